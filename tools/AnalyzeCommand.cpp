/*
 * Implements the analyze subcommand. AddAnalyzeCommand binds the command-line options into
 * CAnalyzeOptions and CCommonOptions. RunAnalyze reads the single input through ReadAllInputs and
 * picks either every scale or only the one of --index. It turns each chosen dataset into a
 * CPeriodicScale with AnalysedScale and builds its interval matrix, modes and lattice, either
 * writing them at once as tab-separated text blocks or collecting them as JSON objects. With
 * --compare it adds a degree-by-degree comparison of two scales; in JSON mode nothing reaches Out
 * until one object holding file, comparison and scales is dumped at the end.
 */
#include "AnalyzeCommand.h"

#include <cmath>
#include <iterator>
#include <list>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "ToolCommands.h"
#include "analysis/AnalysedScale.h"
#include "analysis/AnalysisJson.h"
#include "analysis/CIntervalMatrix.h"
#include "analysis/CScaleComparison.h"
#include "analysis/CScaleLattice.h"
#include "analysis/CScaleModes.h"
#include "scale/CScaleDataset.h"
#include "text/TextDecoding.h"

namespace quenbar::tool
{
namespace
{
using Json = nlohmann::ordered_json;

// Gives text such as "3 scale(s)" for the error message that says how many scales the file holds.
std::string ScaleCount(std::size_t nCount)
{
    return std::to_string(nCount) + " scale(s)";
}

// A name as one line of a table.
std::string NameText(const CScaleDataset& Dataset)
{
    std::string strName = DecodeText(Dataset.m_strName);
    // A tab would split a table column and CR or LF would break the row, so each becomes a space;
    // other characters stay as DecodeText returned them.
    for (char& ch : strName)
    {
        if (ch == '\t' || ch == '\r' || ch == '\n')
            ch = ' ';
    }
    return strName;
}

// Writes one scale's block: a header with its number and name, the degree count, one numbered
// tab-separated row per degree, then the interval matrix, modes and lattice, each after a blank
// line and a title.
void WriteText(std::ostream& Out, int nNumber, const CScaleDataset& Dataset,
               const CPeriodicScale& Scale, double dTolerance)
{
    Out << "Scale " << nNumber << ": " << NameText(Dataset) << "\n";
    Out << "Degrees\t" << Scale.GetDegreeCount() << "\n";
    // Degrees run from 1 through GetDegreeCount, both ends included, matching the row numbers
    // printed.
    for (int i = 1; i <= Scale.GetDegreeCount(); ++i)
        Out << i << '\t' << DegreeText(Scale.GetDegree(i)) << '\n';
    Out << "\nInterval matrix\n" << CIntervalMatrix::Make(Scale, dTolerance).ToText();
    Out << "\nModes\n" << CScaleModes::Make(Scale).ToText();
    Out << "\nLattice\n" << CScaleLattice::Make(Scale).ToText();
}

// JSON counterpart of WriteText. ordered_json keeps insertion order, so keys come out as index,
// name, degrees, matrix, modes, lattice. The name is not flattened as in NameText because the JSON
// serializer escapes control characters itself.
Json ScaleJson(int nNumber, const CScaleDataset& Dataset, const CPeriodicScale& Scale,
               double dTolerance)
{
    Json Object = Json::object();
    Object["index"] = nNumber;
    Object["name"] = DecodeText(Dataset.m_strName);
    Json Degrees = Json::array();
    for (int i = 1; i <= Scale.GetDegreeCount(); ++i)
        Degrees.push_back(IntervalToJson(Scale.GetDegree(i)));
    Object["degrees"] = std::move(Degrees);
    Object["matrix"] = MatrixToJson(CIntervalMatrix::Make(Scale, dTolerance));
    Object["modes"] = ModesToJson(CScaleModes::Make(Scale));
    Object["lattice"] = LatticeToJson(CScaleLattice::Make(Scale));
    return Object;
}
} // namespace

// Each option writes straight into the caller's Options and Common, so both must outlive parsing.
// --index and --compare keep their default 0, meaning none, unless given, and when given only
// positive numbers pass the check.
CLI::App* AddAnalyzeCommand(CLI::App& App, CAnalyzeOptions& Options, CCommonOptions& Common)
{
    CLI::App* pAnalyze = App.add_subcommand(
        "analyze", "Show the structure of the scales of a file (or of the one of --index): the "
                   "interval matrix with exact or nearest simple ratios, the modes and step "
                   "pattern, the lattice of 3, 5 and 7 of a just scale; tab-separated tables "
                   "for copying, or JSON");
    pAnalyze->add_option("IN", Options.m_strInput, "Input file")->required();
    pAnalyze
        ->add_option("--index", Options.m_nIndex,
                     "The scale to analyse, counted from 1 (default: every scale)")
        ->check(CLI::PositiveNumber)
        ->type_name("N");
    pAnalyze
        ->add_option("--compare", Options.m_nCompare,
                     "Compare the scale of --index degree by degree with scale M of the file")
        ->check(CLI::PositiveNumber)
        ->type_name("M");
    // Accepts 1e-6 to 100 cents; capture_default_str shows the member's initial value as the
    // default in the help text.
    pAnalyze
        ->add_option("--tolerance", Options.m_dToleranceCents,
                     "How far a tempered interval may lie from the simple ratio named for it")
        ->check(CLI::Range(1e-6, 100.0))
        ->capture_default_str()
        ->type_name("CENTS");
    pAnalyze->add_flag("--json", Options.m_bJson, "Write one JSON object instead of tables");
    // The value is restricted to the three readable kinds, so a later name-to-kind lookup sees
    // only tun, msf or scl.
    pAnalyze
        ->add_option("--as", Common.m_strAs, "Read the input as this kind, whatever its name says")
        ->check(CLI::IsMember({"tun", "msf", "scl"}))
        ->type_name("KIND");
    pAnalyze->add_option("--kbm", Common.m_strKbm, "Scala keyboard mapping (.kbm) for a .scl input")
        ->type_name("FILE");
    return pAnalyze;
}

int RunAnalyze(const CAnalyzeOptions& Options, const CCommonOptions& Common, std::ostream& Out,
               std::ostream& Err)
{
    // A comparison always sets the scale of --index against scale M, so --compare without --index
    // has no first scale and is a usage error.
    if (Options.m_nCompare > 0 && Options.m_nIndex == 0)
        return UsageError(Err, "--compare M compares the scale of --index N with scale M");
    std::list<CScaleDataset> lstDatasets;
    // The single input goes through the shared reader; any status other than EXIT_DONE is returned
    // unchanged, before anything is analysed.
    if (const int nStatus = ReadAllInputs({Options.m_strInput}, Common, lstDatasets, Out, Err);
        nStatus != EXIT_DONE)
        return nStatus;
    const int nCount = static_cast<int>(lstDatasets.size());
    // Both numbers are checked against the count; an absent option is 0 and never exceeds it.
    // Example: a file of 3 scales with --index 5 gives "IN: there is no scale 5; the file holds 3
    // scale(s)".
    for (const int nWanted : {Options.m_nIndex, Options.m_nCompare})
    {
        if (nWanted > nCount)
            return UsageError(Err, Options.m_strInput + ": there is no scale " +
                                       std::to_string(nWanted) + "; the file holds " +
                                       ScaleCount(static_cast<std::size_t>(nCount)));
    }
    // A list has no random access, so std::next walks nNumber - 1 nodes; numbers are 1-based and
    // were checked to lie within 1..nCount.
    const auto DatasetAt = [&lstDatasets](int nNumber) -> const CScaleDataset&
    { return *std::next(lstDatasets.begin(), nNumber - 1); };

    std::vector<int> vnShown;
    // With --index 0 every number 1..nCount is shown; otherwise only the chosen one, e.g. --index
    // 2 of 4 gives {2}.
    for (int i = 1; i <= nCount; ++i)
    {
        if (Options.m_nIndex == 0 || i == Options.m_nIndex)
            vnShown.push_back(i);
    }

    // The object is built in both modes but only written in JSON mode; "file" is set first so it
    // leads the output.
    Json Object = Json::object();
    Object["file"] = DecodeText(Options.m_strInput);
    Json Scales = Json::array();
    // Text blocks are separated by one blank line, with none before the first block.
    bool bFirst = true;
    for (int nNumber : vnShown)
    {
        const CScaleDataset& Dataset = DatasetAt(nNumber);
        const CPeriodicScale Scale = AnalysedScale(Dataset);
        if (Options.m_bJson)
        {
            Scales.push_back(ScaleJson(nNumber, Dataset, Scale, Options.m_dToleranceCents));
            continue;
        }
        if (!bFirst)
            Out << '\n';
        bFirst = false;
        WriteText(Out, nNumber, Dataset, Scale, Options.m_dToleranceCents);
    }
    if (Options.m_nCompare > 0)
    {
        // The scale of --index is always the first side of the comparison and scale M the second.
        const CScaleComparison Comparison =
            CScaleComparison::Make(AnalysedScale(DatasetAt(Options.m_nIndex)),
                                   AnalysedScale(DatasetAt(Options.m_nCompare)));
        if (Options.m_bJson)
        {
            Json Compared = ComparisonToJson(Comparison);
            // The scale numbers are added after ComparisonToJson, so they come last in the
            // comparison object.
            Compared["first"] = Options.m_nIndex;
            Compared["second"] = Options.m_nCompare;
            Object["comparison"] = std::move(Compared);
        }
        else
            Out << "\nCompared with scale " << Options.m_nCompare << ": "
                << NameText(DatasetAt(Options.m_nCompare)) << "\n"
                << Comparison.ToText("Scale " + std::to_string(Options.m_nIndex),
                                     "Scale " + std::to_string(Options.m_nCompare));
    }
    if (Options.m_bJson)
    {
        Object["scales"] = std::move(Scales);
        // Two-space indent; ensure_ascii false keeps UTF-8 as is, and error_handler_t::replace
        // writes invalid UTF-8 as U+FFFD instead of throwing.
        Out << Object.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    }
    return EXIT_DONE;
}
} // namespace quenbar::tool
