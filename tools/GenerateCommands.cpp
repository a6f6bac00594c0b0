/*
 * Implements the new and layout subcommands. AddNewCommand registers new with five generator
 * subcommands; each one's callback records which generator ran. RunNew checks the raw option
 * strings, moves them into CScaleRecipe through TakeGeneratorOptions and TakePlacementOptions,
 * makes the scale and writes it with WriteScales. RunLayout reads one scale from an input file,
 * requires exactly one of three layout forms, spreads copies across MIDI channels with
 * LayOutChannels and writes them through the same WriteScales. Keeping values as strings until run
 * time lets a given-but-empty value and a parse error each get their own message.
 */
#include "GenerateCommands.h"

#include <iterator>
#include <ostream>
#include <utility>

#include <CLI/CLI.hpp>

#include "makescale/CScaleShape.h"
#include "makescale/ChannelLayout.h"
#include "makescale/MosSizes.h"
#include "makescale/TemperamentPresets.h"
#include "scala/CKeyboardMapping.h"
#include "scalefile/ScaleFile.h"
#include "text/NumberText.h"

namespace quenbar::tool
{
namespace
{
// Registered on every generator subcommand, each time bound to the same CNewOptions members, so
// whichever subcommand runs fills them. Except for the output, each is an optional string, so an
// absent option and one given empty can be told apart.
void AddPlacementOptions(CLI::App& Command, CNewOptions& Options)
{
    Command
        .add_option("-o,--output", Options.m_strOutput,
                    "Output file: .tun, .msf, or .scl (with its keyboard mapping beside it, "
                    ".kbm)")
        ->type_name("OUT");
    Command
        .add_option("--base-key", Options.m_strBaseKey, "The key of degree 0, 0-127 (default 60)")
        ->type_name("K");
    Command
        .add_option("--base-freq", Options.m_strFreq,
                    "The frequency of degree 0 in Hz (default 261.6255653, middle C with A at "
                    "440 Hz); with --reference-key, the frequency of that key instead")
        ->type_name("F");
    Command
        .add_option("--reference-key", Options.m_strReferenceKey,
                    "The key, 0-127, that sounds --base-freq (or its default), such as 69 for "
                    "\"A 440 Hz\"; degree 0 stays on --base-key")
        ->type_name("R");
    Command.add_option("--name", Options.m_strName,
                       "The scale's name (default: how it was made, such as \"19 equal "
                       "divisions of 2/1\")");
}

// The whole text as a decimal integer within nLow..nHigh.
bool ParseCount(const std::string& strText, int nLow, int nHigh, int& nValue)
{
    // Both bounds are inclusive: with 0..127, "127" passes, while "128" fails although it parses.
    return ParseWholeNumber(strText, nValue) == ENumberRead::OK && nValue >= nLow &&
           nValue <= nHigh;
}

// The whole text as a decimal number, such as 440 or 415.3.
bool ParseNumber(const std::string& strText, double& dValue)
{
    return ParseDecimal(strText, dValue) == ENumberRead::OK;
}

// Joins the sizes with ", ", e.g. {5, 7, 12} gives "5, 7, 12"; an empty list gives "none".
std::string SizesText(const std::vector<int>& vnSizes)
{
    std::string strText;
    for (int nSize : vnSizes)
        strText += (strText.empty() ? "" : ", ") + std::to_string(nSize);
    return strText.empty() ? "none" : strText;
}

// Writes the datasets through WriteScaleFile and reports on the streams. The writer's notes go to
// Err even when writing fails, before the error itself. On success one scale is reported by name,
// several by count, with the mapping path added when one was written.
int WriteScales(const std::string& strOutput, EScaleFileKind eKind,
                std::list<CScaleDataset>& lstScales, std::ostream& Out, std::ostream& Err)
{
    CScaleFileWriteOptions Options;
    // A Scala file in the period a musician knows the scale by.
    Options.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    Options.m_strSource = "quenbar-tool";
    const CScaleFileWriteResult Result = WriteScaleFile(strOutput, eKind, lstScales, Options);
    // Out is flushed first so that, on a shared terminal, these Err lines follow what Out already
    // printed.
    Out.flush();
    for (const std::string& strNote : Result.m_vstrNotes)
        Err << strOutput << ": " << strNote << '\n';
    if (!Result.m_bOk)
    {
        Err << strOutput << ": " << Result.m_strError << '\n';
        return EXIT_FAILED;
    }
    if (lstScales.size() == 1)
        Out << strOutput << ": \"" << lstScales.front().m_strName << "\" written";
    else
        Out << strOutput << ": " << lstScales.size() << " scale(s) written";
    if (!Result.m_strMappingPath.empty())
        Out << "; mapping " << Result.m_strMappingPath;
    Out << '\n';
    return EXIT_DONE;
}
} // namespace

CLI::App* AddNewCommand(CLI::App& App, CNewOptions& Options)
{
    CLI::App* pNew = App.add_subcommand(
        "new", "Make a scale and write it: equal divisions, a list of intervals, harmonics, a "
               "rank-2 chain or a historical tuning, placed with degree 0 on --base-key at "
               "--base-freq, repeating by its period over all 128 keys");
    // Exactly one generator subcommand must be given; without one, or with two, parsing reports an
    // error.
    pNew->require_subcommand(1);
    CScaleRecipe& Recipe = Options.m_Recipe;

    CLI::App* pEqual = pNew->add_subcommand(
        "equal", "N equal steps of the period (2/1 unless --period), or steps of the size "
                 "--step up to --period (or repeating by themselves without one)");
    pEqual->add_option("N", Options.m_strSteps, "The number of steps in the period");
    pEqual
        ->add_option("--period", Options.m_strPeriod,
                     "The period: cents with a dot (1200.0), a ratio (3/1), n\\m steps")
        ->type_name("P");
    pEqual
        ->add_option("--step", Options.m_strStep,
                     "The size of a step instead of N, such as 88.0; without --period the "
                     "step alone repeats")
        ->type_name("S");
    AddPlacementOptions(*pEqual, Options);
    // CLI11 runs a subcommand's callback only when that subcommand was used, after its options are
    // parsed, so m_eGenerator ends up naming the one given. The lambdas capture by reference, so
    // Options must outlive parsing.
    pEqual->callback([&Recipe] { Recipe.m_eGenerator = EGenerator::EQUAL; });

    CLI::App* pIntervals = pNew->add_subcommand(
        "intervals", "The intervals given, in the notation of Scala files, the last one the "
                     "period: \"9/8 5/4 4/3 3/2 5/3 15/8 2/1\"");
    pIntervals
        ->add_option("INTERVAL", Options.m_vstrIntervals,
                     "Intervals separated by spaces or commas, in one argument or many")
        ->required();
    AddPlacementOptions(*pIntervals, Options);
    pIntervals->callback([&Recipe] { Recipe.m_eGenerator = EGenerator::INTERVALS; });

    CLI::App* pHarmonics = pNew->add_subcommand(
        "harmonics", "Harmonics M to N: (M+1)/M ... N/M, period N/M; --sub for subharmonics "
                     "N/(N-1) ... N/M");
    pHarmonics->add_option("M", Recipe.m_nLow, "The lowest harmonic, 1 or more")->required();
    pHarmonics->add_option("N", Recipe.m_nHigh, "The highest harmonic, above M")->required();
    pHarmonics->add_flag("--sub", Options.m_bSub, "The subharmonic series instead");
    AddPlacementOptions(*pHarmonics, Options);
    // m_bSub is already set when the callback runs, so the harmonics and subharmonics generators
    // are told apart here.
    pHarmonics->callback(
        [&Options]
        {
            Options.m_Recipe.m_eGenerator =
                Options.m_bSub ? EGenerator::SUBHARMONICS : EGenerator::HARMONICS;
        });

    CLI::App* pRank2 = pNew->add_subcommand(
        "rank2", "A chain of a generator, --up steps up and --down steps down, reduced into the "
                 "period and sorted");
    // Zeroed at registration, so an absent --down stays 0, as its help text says.
    Recipe.m_nUp = 0;
    Recipe.m_nDown = 0;
    pRank2
        ->add_option("--generator", Recipe.m_strGenerator, "The generator, such as 3/2 or 696.578")
        ->required()
        ->type_name("G");
    pRank2->add_option("--up", Recipe.m_nUp, "Generator steps up, 0-128")
        ->required()
        ->type_name("U");
    pRank2->add_option("--down", Recipe.m_nDown, "Generator steps down, 0-128 (default 0)")
        ->type_name("D");
    // Shares m_strPeriod with equal's --period; only the subcommand that runs fills it.
    pRank2->add_option("--period", Options.m_strPeriod, "The period (default 2/1)")->type_name("P");
    pRank2->add_flag("--mos", Options.m_bMos,
                     "Also print the sizes (up to 200 notes) at which the chain has steps of "
                     "two sizes only");
    AddPlacementOptions(*pRank2, Options);
    pRank2->callback([&Recipe] { Recipe.m_eGenerator = EGenerator::RANK2; });

    CLI::App* pPreset =
        pNew->add_subcommand("preset", "A historical tuning of twelve notes, C on degree 0");
    pPreset->add_option("NAME", Recipe.m_strPreset, "The tuning's name; --list names them all");
    pPreset->add_flag("--list", Options.m_bList, "List the presets, one a line, and stop");
    AddPlacementOptions(*pPreset, Options);
    pPreset->callback([&Recipe] { Recipe.m_eGenerator = EGenerator::PRESET; });
    return pNew;
}

namespace
{
// Puts the generator's options into the recipe; EXIT_DONE or the usage error.
int TakeGeneratorOptions(CNewOptions& Options, std::ostream& Err)
{
    CScaleRecipe& Recipe = Options.m_Recipe;
    // The recipe's name changes only when --name was given.
    if (Options.m_strName)
        Recipe.m_strName = *Options.m_strName;
    const std::string strPeriod = Options.m_strPeriod.value_or(std::string());
    if (Recipe.m_eGenerator == EGenerator::EQUAL)
    {
        Recipe.m_strStep = Options.m_strStep.value_or(std::string());
        // Exactly one of N and --step is required: both empty or both set makes the two empty()
        // results equal and gives the usage error.
        if (Options.m_strSteps.empty() == Recipe.m_strStep.empty())
            return UsageError(Err, "give either the number of steps N or --step S");
        if (!Options.m_strSteps.empty() &&
            !ParseCount(Options.m_strSteps, INT32_MIN, INT32_MAX, Recipe.m_nSteps))
            return UsageError(Err, "the number of steps \"" + Options.m_strSteps +
                                       "\" is not a whole number");
        // Steps of a size repeat by themselves unless a period is given.
        Recipe.m_strPeriod = strPeriod.empty() && Options.m_strSteps.empty() ? std::string()
                             : strPeriod.empty()                             ? std::string("2/1")
                                                                             : strPeriod;
    }
    // rank2 falls back to 2/1 when no period is given.
    if (Recipe.m_eGenerator == EGenerator::RANK2)
        Recipe.m_strPeriod = strPeriod.empty() ? "2/1" : strPeriod;
    if (Recipe.m_eGenerator == EGenerator::INTERVALS)
    {
        Recipe.m_strIntervals.clear();
        // Arguments are joined with single spaces, so "9/8 5/4" and "2/1" as two arguments give
        // "9/8 5/4 2/1".
        for (const std::string& strPart : Options.m_vstrIntervals)
            Recipe.m_strIntervals += (Recipe.m_strIntervals.empty() ? "" : " ") + strPart;
    }
    // --list with no name never reaches here, since RunNew answers it first.
    if (Recipe.m_eGenerator == EGenerator::PRESET && Recipe.m_strPreset.empty())
        return UsageError(Err, "name the preset; --list names them all");
    return EXIT_DONE;
}

// Puts the options that place the scale on the keys into the recipe; EXIT_DONE
// or the usage error.
int TakePlacementOptions(CNewOptions& Options, std::ostream& Err)
{
    CScaleRecipe& Recipe = Options.m_Recipe;
    if (Options.m_strBaseKey &&
        !ParseCount(*Options.m_strBaseKey, INT32_MIN, INT32_MAX, Recipe.m_nBaseKey))
        return UsageError(Err,
                          "--base-key " + *Options.m_strBaseKey + ": a key from 0 to 127 expected");
    // Without --base-freq the default frequency is used, whether for degree 0 or for the reference
    // key.
    double dFreq = DEFAULT_PLACEMENT_FREQ;
    if (Options.m_strFreq && !ParseNumber(*Options.m_strFreq, dFreq))
        return UsageError(Err, "--base-freq " + *Options.m_strFreq +
                                   ": a frequency in Hz expected, such as 440 or 415.3");
    // Exactly one of m_dReferenceFreq and m_dBaseFreq is set here. Example: --reference-key 69
    // without --base-freq makes key 69 sound the default frequency, while degree 0 stays on
    // --base-key.
    if (Options.m_strReferenceKey)
    {
        // Without --base-freq the reference key sounds the default frequency.
        int nReferenceKey = -1;
        if (!ParseCount(*Options.m_strReferenceKey, 0, 127, nReferenceKey))
            return UsageError(Err, "--reference-key " + *Options.m_strReferenceKey +
                                       " is no key: keys run from 0 to 127");
        Recipe.m_nReferenceKey = nReferenceKey;
        Recipe.m_dReferenceFreq = dFreq;
    }
    else
        Recipe.m_dBaseFreq = dFreq;
    return EXIT_DONE;
}

} // namespace

// Options is taken by value, so filling its recipe leaves the caller's object untouched.
int RunNew(CNewOptions Options, std::ostream& Out, std::ostream& Err)
{
    CScaleRecipe& Recipe = Options.m_Recipe;
    // --list is handled before -o is checked, so listing needs no output file.
    if (Recipe.m_eGenerator == EGenerator::PRESET && Options.m_bList)
    {
        for (const CTemperamentPreset& Preset : TemperamentPresets())
            Out << Preset.m_pszName << std::string(16 - std::string(Preset.m_pszName).size(), ' ')
                << Preset.m_pszDescription << '\n';
        return EXIT_DONE;
    }
    if (Options.m_strOutput.empty())
        return UsageError(Err, "-o OUT is required: the file to write");
    const EScaleFileKind eKind = ScaleFileKindOf(Options.m_strOutput);
    if (eKind == EScaleFileKind::UNKNOWN)
        return UsageError(Err, Options.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it in "
                                   ".tun, .msf or .scl");

    // A value given empty is a mistake, never the default.
    for (const auto& [pszOption, strValue] :
         {std::pair{"--period", &Options.m_strPeriod}, std::pair{"--step", &Options.m_strStep},
          std::pair{"--base-key", &Options.m_strBaseKey},
          std::pair{"--base-freq", &Options.m_strFreq},
          std::pair{"--reference-key", &Options.m_strReferenceKey},
          std::pair{"--name", &Options.m_strName}})
    {
        if (strValue->has_value() && (*strValue)->empty())
            return UsageError(Err, std::string(pszOption) + " is given no value");
    }
    if (const int nStatus = TakeGeneratorOptions(Options, Err); nStatus != EXIT_DONE)
        return nStatus;
    if (const int nStatus = TakePlacementOptions(Options, Err); nStatus != EXIT_DONE)
        return nStatus;

    // A failure from Make is reported as a usage error with its own message.
    const CMadeScale Made = Recipe.Make();
    if (!Made.m_bOk)
        return UsageError(Err, Made.m_strError);
    // The moment-of-symmetry sizes, up to 200 notes, are printed only for rank2 with --mos, before
    // the file is written.
    if (Options.m_bMos && Recipe.m_eGenerator == EGenerator::RANK2)
    {
        std::string strError;
        const CInterval Generator = CInterval::Parse(Recipe.m_strGenerator, strError).value();
        const CInterval Period = CInterval::Parse(Recipe.m_strPeriod, strError).value();
        Out << "Moment-of-symmetry sizes: " << SizesText(MosSizes(Generator, Period, 200)) << '\n';
    }
    // A note from Make goes to Err, after Out is flushed, and the scale is still written.
    if (!Made.m_strNote.empty())
    {
        Out.flush();
        Err << Options.m_strOutput << ": " << Made.m_strNote << '\n';
    }
    // The single made dataset is wrapped in a one-element list, the form WriteScales takes.
    std::list<CScaleDataset> lstScales{Made.m_Dataset};
    return WriteScales(Options.m_strOutput, eKind, lstScales, Out, Err);
}

CLI::App* AddLayoutCommand(CLI::App& App, CLayoutOptions& Layout, CCommonOptions& Common)
{
    CLI::App* pLayout = App.add_subcommand(
        "layout", "Lay one scale across MIDI channels: channel c gets a copy shifted by (c - "
                  "center) steps, named \"ch c: NAME\" and assigned to channel c; or, with "
                  "--block W, channel c plays W keys of one long keyboard from (c - first) * W "
                  "on. Writes the copies as an .msf file (or .syx/.mid tuning messages)");
    pLayout->add_option("IN", Layout.m_strInput, "The file holding the scale")->required();
    pLayout->add_option("-o,--output", Layout.m_strOutput, "Output file, .msf, .syx or .mid")
        ->required()
        ->type_name("OUT");
    pLayout
        ->add_option("--index", Layout.m_nIndex,
                     "The scale of the input, counted from 1 (needed when it holds several)")
        ->type_name("N");
    // capture_default_str shows the member's initial value as the default in the help text.
    pLayout->add_option("--channels", Layout.m_strChannels, "The channels A-B to fill")
        ->capture_default_str()
        ->type_name("A-B");
    pLayout
        ->add_option("--center", Layout.m_nCenter,
                     "The channel that plays the scale as it is (default: the first)")
        ->type_name("C");
    pLayout
        ->add_option("--step", Layout.m_strStep,
                     "The step from channel to channel as an interval: 3/2, 1200.0, 5\\31")
        ->type_name("S");
    pLayout
        ->add_option("--degrees", Layout.m_nDegrees,
                     "The step as a number of the scale's own degrees (keys) instead")
        ->type_name("N");
    pLayout
        ->add_option("--block", Layout.m_nBlock,
                     "Block form for many-key controllers: W keys per channel, 1-128")
        ->type_name("W");
    pLayout
        ->add_option("--as", Common.m_strAs, "Read the input as this kind, whatever its name says")
        ->check(CLI::IsMember({"tun", "msf", "scl"}))
        ->type_name("KIND");
    pLayout->add_option("--kbm", Common.m_strKbm, "Scala keyboard mapping (.kbm) for a .scl input")
        ->type_name("FILE");
    return pLayout;
}

int RunLayout(const CLayoutOptions& Layout, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err)
{
    const EScaleFileKind eOutKind = ScaleFileKindOf(Layout.m_strOutput);
    // Only output kinds that hold several scales are accepted: an .msf file, or tuning messages in
    // .syx or .mid.
    if (eOutKind != EScaleFileKind::MSF && eOutKind != EScaleFileKind::SYX &&
        eOutKind != EScaleFileKind::MID)
        return UsageError(Err, Layout.m_strOutput +
                                   ": a layout is a list of scales; write it to an .msf file, "
                                   "or as tuning messages to .syx or .mid");
    CChannelLayout ChannelLayout;
    // Splits at the first '-': "1-16" gives 1 and 16; "16" has no dash, and "1-2-3" leaves "2-3",
    // which fails to parse.
    const std::size_t nDash = Layout.m_strChannels.find('-');
    if (nDash == std::string::npos ||
        !ParseCount(Layout.m_strChannels.substr(0, nDash), 1, 65535, ChannelLayout.m_nFirst) ||
        !ParseCount(Layout.m_strChannels.substr(nDash + 1), 1, 65535, ChannelLayout.m_nLast))
        return UsageError(Err, "--channels " + Layout.m_strChannels +
                                   ": A-B expected, channels from 1 to 65535, such as 1-16");
    ChannelLayout.m_nCenter = Layout.m_nCenter;
    // Counts the layout forms given; exactly one is allowed. A value of 0 for --degrees or --block
    // counts as not given.
    const int nForms = (Layout.m_strStep.empty() ? 0 : 1) + (Layout.m_nDegrees != 0 ? 1 : 0) +
                       (Layout.m_nBlock != 0 ? 1 : 0);
    if (nForms != 1)
        return UsageError(Err, "give one of --step S, --degrees N or --block W");
    if (!Layout.m_strStep.empty())
    {
        std::string strError;
        // Parse returns an empty optional on failure, with its reason in strError.
        ChannelLayout.m_Step = CInterval::Parse(Layout.m_strStep, strError);
        if (!ChannelLayout.m_Step)
            return UsageError(Err, "--step: " + strError);
    }
    ChannelLayout.m_nStepDegrees = Layout.m_nDegrees;
    ChannelLayout.m_nBlockWidth = Layout.m_nBlock;
    // A negative --block is rejected here, after its value was copied into the layout.
    if (Layout.m_nBlock < 0)
        return UsageError(Err, "--block " + std::to_string(Layout.m_nBlock) +
                                   ": each channel holds 1 to 128 keys");

    // --as overrides the kind the input's name would give.
    EScaleFileKind eInKind = Common.m_strAs.empty() ? ScaleFileKindOf(Layout.m_strInput)
                                                    : ScaleFileKindFromName(Common.m_strAs);
    if (!IsScaleKind(eInKind))
        return UsageError(Err, Layout.m_strInput +
                                   ": cannot tell the kind of file from its name (.tun, *.tun.*, "
                                   ".msf, .scl); name it with --as tun|msf|scl");
    CKeyboardMapping Mapping;
    // The mapping is read only when --kbm is given; otherwise the default-constructed mapping is
    // passed to the reader.
    if (!Common.m_strKbm.empty() && Mapping.ReadFromFile(Common.m_strKbm) != 1)
    {
        Err << Common.m_strKbm << ": " << Mapping.m_Error.GetError() << '\n';
        return EXIT_FAILED;
    }
    const CScaleFileReadResult Read = ReadScaleFile(Layout.m_strInput, eInKind, Mapping);
    if (!Read.m_bOk)
    {
        Err << Layout.m_strInput << ": " << Read.m_strError << '\n';
        return EXIT_FAILED;
    }
    const int nCount = static_cast<int>(Read.m_lstDatasets.size());
    // With several scales --index must choose one; a single scale is taken as number 1.
    if (Layout.m_nIndex == 0 && nCount != 1)
        return UsageError(Err, Layout.m_strInput + " holds " + std::to_string(nCount) +
                                   " scale(s); choose one with --index N");
    const int nIndex = Layout.m_nIndex == 0 ? 1 : Layout.m_nIndex;
    // A negative or too large --index is rejected, e.g. --index 4 of a file with 3 scales.
    if (nIndex < 1 || nIndex > nCount)
        return UsageError(Err, "--index " + std::to_string(nIndex) + ": " + Layout.m_strInput +
                                   " holds " + std::to_string(nCount) + " scale(s)");

    CChannelLayoutResult Result =
        LayOutChannels(*std::next(Read.m_lstDatasets.begin(), nIndex - 1), ChannelLayout);
    if (!Result.m_bOk)
        return UsageError(Err, Result.m_strError);
    // The layout's notes go to Err before the copies are written.
    for (const std::string& strNote : Result.m_vstrNotes)
        Err << Layout.m_strOutput << ": " << strNote << '\n';
    return WriteScales(Layout.m_strOutput, eOutKind, Result.m_lstDatasets, Out, Err);
}
} // namespace quenbar::tool
