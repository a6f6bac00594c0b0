/*
 * Checks the dump subcommand in both its forms: JSON, parsed with nlohmann::json, and indented
 * text. JSON results are compared field by field with what the library's own readers produce for
 * the same file, so the dump is held to the reader's data rather than only to fixed numbers. The
 * tests also pin the order of keys, the decoding of texts that are not UTF-8, and how editor
 * specifics are shown. For a failed read they require a well-formed object carrying ok false, the
 * error text, and the scales read before the failure.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ToolRunner.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::tool::test
{
namespace
{
using Json = nlohmann::json;

bool Contains(const std::string& strText, const std::string& strPart)
{
    return strText.find(strPart) != std::string::npos;
}

// Runs "dump --json" and parses what it printed.
Json DumpJson(const std::vector<std::string>& vstrArgs, int nExpectedExit)
{
    // The caller's arguments follow --json, so a file and options such as --kbm can be passed in
    // any order the tool accepts.
    std::vector<std::string> vstrAll = {"dump", "--json"};
    vstrAll.insert(vstrAll.end(), vstrArgs.begin(), vstrArgs.end());
    const CToolRun Run = RunTool(vstrAll);
    EXPECT_EQ(Run.m_nExit, nExpectedExit) << Run.m_strErr;
    // Json::parse throws on output that is not JSON, and that fails the calling test through an
    // exception rather than through an assertion message.
    return Json::parse(Run.m_strOut);
}

// The dataset's fields and the JSON object agree, numbers to the last bit.
::testing::AssertionResult SameAsDataset(const Json& Scale, const CScaleDataset& Dataset)
{
    // Vectors of double are compared with !=, so a single rounding difference in printing or
    // parsing fails the check.
    if (Scale.at("frequencies").get<std::vector<double>>() != Dataset.m_vdFreq)
        return ::testing::AssertionFailure() << "frequencies differ";
    if (Scale.at("keyboard_map").get<std::vector<int>>() != Dataset.m_vnKeyMap)
        return ::testing::AssertionFailure() << "keyboard map differs";
    // Base frequency and base note are reported together as one difference.
    if (Scale.at("base_freq").get<double>() != Dataset.m_dBaseFreq ||
        Scale.at("base_note").get<int>() != Dataset.m_nBaseNote)
        return ::testing::AssertionFailure() << "base differs";
    if (Scale.at("loop_size").get<int>() != Dataset.m_nLoopSize)
        return ::testing::AssertionFailure() << "loop size differs";
    // Sizes are compared first, so the paired walk below cannot move the iterator past the end of
    // the formula list.
    if (Scale.at("formulas").size() != Dataset.m_lstFormulas.size())
        return ::testing::AssertionFailure() << "formula count differs";
    // Walks the JSON array and the formula list side by side; each JSON text must equal what
    // ToText gives for the matching formula.
    auto It = Dataset.m_lstFormulas.begin();
    for (const Json& Formula : Scale.at("formulas"))
    {
        if (Formula.at("note").get<int>() != It->m_nNote ||
            Formula.at("text").get<std::string>() != It->ToText())
            return ::testing::AssertionFailure() << "formula " << Formula.dump() << " differs";
        ++It;
    }
    return ::testing::AssertionSuccess();
}

TEST(ToolDumpTest, JsonHasExactlyTheDocumentedKeys)
{
    const CToolRun Run = RunTool({"dump", "--json", DataPath("tools/info.tun")});
    ASSERT_EQ(Run.m_nExit, 0);
    // Parsed keeping the order in which the tool wrote the keys.
    const nlohmann::ordered_json Dump = nlohmann::ordered_json::parse(Run.m_strOut);
    std::vector<std::string> vstrTop;
    for (const auto& Item : Dump.items())
        vstrTop.push_back(Item.key());
    // The top-level keys are fixed in both name and order.
    EXPECT_EQ(vstrTop, (std::vector<std::string>{"file", "ok", "error", "scales"}));
    // A tuning file yields exactly one scale object.
    ASSERT_EQ(Dump.at("scales").size(), 1u);

    std::vector<std::string> vstrKeys;
    for (const auto& Item : Dump.at("scales")[0].items())
        vstrKeys.push_back(Item.key());
    // The texts, then the format and the tuning.
    std::vector<std::string> vstrExpected = {
        "name",      "id",         "filename",     "author",      "location",        "contact",
        "date",      "editor",     "editor_specs", "description", "keywords",        "history",
        "geography", "instrument", "compositions", "comments",    "editor_specifics"};
    const std::vector<std::string> vstrTuning = {
        "format",    "format_version", "format_specs", "channels",     "base_note",
        "base_freq", "frequencies",    "formulas",     "keyboard_map", "loop_size"};
    // The tuning keys follow the text keys, so the expected order is the two lists joined.
    vstrExpected.insert(vstrExpected.end(), vstrTuning.begin(), vstrTuning.end());
    // Comparing whole vectors catches missing, extra and reordered keys at once.
    EXPECT_EQ(vstrKeys, vstrExpected);
}

TEST(ToolDumpTest, JsonOfATuningFile)
{
    const std::string strPath = DataPath("tools/info.tun");
    const Json Dump = DumpJson({strPath}, 0);
    EXPECT_EQ(Dump.at("file"), strPath);
    EXPECT_EQ(Dump.at("ok"), true);
    // A successful read gives ok true and a null error, not an empty string.
    EXPECT_TRUE(Dump.at("error").is_null());

    const Json& Scale = Dump.at("scales")[0];
    EXPECT_EQ(Scale.at("name"), "Caf\xC3\xA9 tuning") << "Latin-1 bytes decoded as Windows-1252";
    EXPECT_EQ(Scale.at("author"), "Ann Example");
    EXPECT_EQ(Scale.at("date"), "2024-01-31");
    // A field the file does not set is still present, as an empty string; the text form leaves it
    // out instead.
    EXPECT_EQ(Scale.at("id"), "");
    EXPECT_EQ(Scale.at("keywords"), Json::array({"test", "small"}));
    // A composition entry stays one string, with its parts joined by bars as in the file.
    EXPECT_EQ(Scale.at("compositions"), Json::array({"Band|Album|Title|1999|"}));
    EXPECT_EQ(Scale.at("format"), "Orvelia-TUN");
    EXPECT_EQ(Scale.at("format_version"), 200);
    EXPECT_EQ(Scale.at("format_specs"), "https://example.org/format");
    // Channels are given as the assignment text, not as an expanded list of numbers.
    EXPECT_EQ(Scale.at("channels"), "1-4,9");
    EXPECT_EQ(Scale.at("base_note"), 69);
    EXPECT_EQ(Scale.at("base_freq"), 440.0);
    EXPECT_EQ(Scale.at("loop_size"), 12);
    EXPECT_EQ(Scale.at("keyboard_map")[1], 2);
    // Only note 61 carries a formula, and it is reported by its text.
    EXPECT_EQ(Scale.at("formulas"), Json::parse(R"([{"note": 61, "text": "#=60 *1.5"}])"));
    ASSERT_EQ(Scale.at("frequencies").size(), 128u);

    CScaleDataset Dataset;
    ASSERT_EQ(ReadFromFile(Dataset, strPath), 1);
    // The fixed values above are spot checks; SameAsDataset compares the rest with the library's
    // reader, bit for bit.
    EXPECT_TRUE(SameAsDataset(Scale, Dataset));
}

TEST(ToolDumpTest, EditorSpecificsInBothForms)
{
    // The lines as the file holds them, decoded as every text is.
    const std::string strPath = DataPath("good/editor-specifics.msf");
    const Json Dump = DumpJson({strPath}, 0);
    ASSERT_EQ(Dump.at("scales").size(), 2u);
    // The last lines' non-ASCII bytes come out converted like every other text, while spaces and
    // tabs stay as they are.
    EXPECT_EQ(
        Dump.at("scales")[0].at("editor_specifics"),
        Json::array({"OtherEditor.Layout = \"hex 5x11\"", "Note 5 = not a number", "no key at all",
                     "  indented\twith a tab  ", "Caf\xC3\xA9 \xC3\xBF\xE2\x82\xAC bytes",
                     "OtherEditor.Second = [section"}));
    // A scale without the section gets an empty array, not a missing key.
    EXPECT_EQ(Dump.at("scales")[1].at("editor_specifics"), Json::array());

    const CToolRun Run = RunTool({"dump", strPath});
    EXPECT_EQ(Run.m_nExit, 0) << Run.m_strErr;
    // In the text form each line of the section is its own "Editor Specifics:" entry, in file
    // order.
    EXPECT_TRUE(Contains(Run.m_strOut, "  Name: first\n"
                                       "  Editor Specifics: OtherEditor.Layout = \"hex 5x11\"\n"
                                       "  Editor Specifics: Note 5 = not a number\n"))
        << Run.m_strOut;
    // The line's leading spaces and its tab survive after the label and its space.
    EXPECT_TRUE(Contains(Run.m_strOut, "  Editor Specifics:   indented\twith a tab  \n"));
    // An empty channel text is printed as ALL in the text form.
    EXPECT_TRUE(Contains(Run.m_strOut, "Scale 2 of 2\n  Name: second\n  Channels: ALL\n"));
}

TEST(ToolDumpTest, JsonTextsKeepValidUtf8)
{
    const Json Dump = DumpJson({DataPath("tools/utf8-name.tun")}, 0);
    // Texts that are already valid UTF-8 pass through unchanged rather than being converted a
    // second time.
    EXPECT_EQ(Dump.at("scales")[0].at("name"), "\xC5\x9Ckalo \xE2\x99\xAF");
    // An empty channel text stays empty in JSON, unlike the ALL of the text form.
    EXPECT_EQ(Dump.at("scales")[0].at("channels"), "");
}

TEST(ToolDumpTest, JsonOfAScalaScaleMatchesTheImport)
{
    const std::string strPath = DataPath("scala/meantone.scl");
    const Json Dump = DumpJson({strPath}, 0);
    CScaleDataset Dataset;
    // This import has no mapping and so matches the dump, which is also run without --kbm.
    ASSERT_EQ(ImportScalaFile(strPath, Dataset), 1);
    ASSERT_EQ(Dump.at("scales").size(), 1u);
    EXPECT_EQ(Dump.at("scales")[0].at("name"), "1/4-comma meantone scale");
    // The import gives each of the 128 notes a formula.
    EXPECT_EQ(Dump.at("scales")[0].at("formulas").size(), 128u);
    EXPECT_TRUE(SameAsDataset(Dump.at("scales")[0], Dataset));
}

TEST(ToolDumpTest, JsonAfterAnErrorKeepsTheScalesBeforeIt)
{
    const std::string strPath = DataPath("tools/three-then-broken.msf");
    const CToolRun Run = RunTool({"dump", "--json", strPath});
    EXPECT_EQ(Run.m_nExit, 1);
    // Standard error carries the path prefix; the JSON error field, checked below, does not.
    EXPECT_EQ(Run.m_strErr, strPath + ": Line 27: Syntax error\n");
    const Json Dump = Json::parse(Run.m_strOut);
    EXPECT_EQ(Dump.at("ok"), false);
    EXPECT_EQ(Dump.at("error"), "Line 27: Syntax error");
    // The two scales that were complete before the broken line are still reported.
    ASSERT_EQ(Dump.at("scales").size(), 2u);
    EXPECT_EQ(Dump.at("scales")[0].at("name"), "First");
    EXPECT_EQ(Dump.at("scales")[1].at("name"), "Second");

    CScaleCollection Collection;
    // The library's reader returns -1 on failure but keeps the scales it finished, which is what
    // the dump reports.
    ASSERT_EQ(Collection.ReadFromFile(strPath), -1);
    ASSERT_EQ(Collection.m_lstDatasets.size(), 2u);
    // The last good scale matches the reader's copy exactly, so nothing was cut short by the
    // failure.
    EXPECT_TRUE(SameAsDataset(Dump.at("scales")[1], Collection.m_lstDatasets.back()));

    // A file that cannot be opened still produces a complete object, with an empty scales array.
    const Json Missing = DumpJson({DataPath("tools/missing.msf")}, 1);
    EXPECT_EQ(Missing.at("ok"), false);
    EXPECT_EQ(Missing.at("error"), "Error opening the file.");
    EXPECT_EQ(Missing.at("scales"), Json::array());
}

// A mapping that cannot be read stops the scale from being read; the JSON form
// still gives the object of a failed input, naming the mapping file's line.
TEST(ToolDumpTest, JsonWithABrokenMappingIsAFailedInput)
{
    const std::string strScale = DataPath("scala/just-major.scl");
    // Each mapping fails in a different way: a bad entry, a reference key that maps to no degree,
    // and a file that does not exist.
    for (const auto& [pszKbm, pszMessage] :
         {std::pair{"tools/bad-entry.kbm", "Line 9: Map entry expected: a scale degree or x."},
          std::pair{"tools/bad-reference.kbm",
                    "Line 5: The reference note maps to no scale degree."},
          std::pair{"tools/missing.kbm", "Error opening the file."}})
    {
        const std::string strKbm = DataPath(pszKbm);
        // The error is prefixed with the mapping's path, not the scale's, and the JSON error field
        // carries that prefix too.
        const std::string strError = strKbm + ": " + pszMessage;
        const CToolRun Run = RunTool({"dump", "--json", strScale, "--kbm", strKbm});
        EXPECT_EQ(Run.m_nExit, 1) << pszKbm;
        EXPECT_EQ(Run.m_strErr, strError + "\n");
        // accept is checked before parse, so broken output fails with the case named instead of
        // with a thrown exception.
        ASSERT_TRUE(Json::accept(Run.m_strOut)) << pszKbm << ": " << Run.m_strOut;
        const Json Dump = Json::parse(Run.m_strOut);
        EXPECT_EQ(Dump.at("file"), strScale);
        EXPECT_EQ(Dump.at("ok"), false);
        EXPECT_EQ(Dump.at("error"), strError);
        EXPECT_EQ(Dump.at("scales"), Json::array());
        // Exactly the four top-level keys, with no partial scale object.
        EXPECT_EQ(Dump.size(), 4u) << Run.m_strOut;

        // The text form prints no scale either.
        const CToolRun Text = RunTool({"dump", strScale, "--kbm", strKbm});
        EXPECT_EQ(Text.m_nExit, 1);
        // In text form a failed input prints nothing, not even the scale heading.
        EXPECT_EQ(Text.m_strOut, "");
        EXPECT_EQ(Text.m_strErr, strError + "\n");
    }
}

TEST(ToolDumpTest, TextForm)
{
    const std::string strPath = DataPath("tools/info.tun");
    const CToolRun Run = RunTool({"dump", strPath});
    EXPECT_EQ(Run.m_nExit, 0);
    EXPECT_EQ(Run.m_strErr, "");
    const std::string& strOut = Run.m_strOut;
    // Each fragment includes its indent and newline, so a field printed under the wrong label or
    // at the wrong depth does not match.
    for (const char* pszLine :
         {"Scale 1 of 1\n", "  Name: Caf\xC3\xA9 tuning\n", "  Author: Ann Example\n",
          "  Date: 2024-01-31\n", "  Keyword: test\n  Keyword: small\n",
          "  Composition: Band|Album|Title|1999|\n", "  Channels: 1-4,9\n",
          "  Format: Orvelia-TUN, version 200\n", "    69  440                     +0.0000\n",
          "     0  8.175798915643707       +0.0000\n"})
        EXPECT_TRUE(Contains(strOut, pszLine)) << pszLine << "\n" << strOut;
    EXPECT_FALSE(Contains(strOut, "  ID:")) << "fields that are not set are left out";

    // Note 61 is 1.5 times note 60: 701.955 cents above it, 601.955 above its own
    // equal-tempered pitch.
    EXPECT_TRUE(Contains(strOut, "    61  392.43834795089793      +601.9550\n")) << strOut;

    // One line per note 0..127, right-aligned numbers.
    for (int nNote = 0; nNote < 128; ++nNote)
    {
        std::string strNumber = std::to_string(nNote);
        // Pads the number to width 4, so 5 becomes three spaces and "5"; with the two-space
        // indent, the pattern also proves each number is right-aligned.
        strNumber.insert(0, 4 - strNumber.size(), ' ');
        EXPECT_TRUE(Contains(strOut, "\n  " + strNumber + "  ")) << nNote;
    }
    // No line is printed for note 128.
    EXPECT_FALSE(Contains(strOut, "\n   128  "));

    const CToolRun Msf = RunTool({"dump", DataPath("tools/two.msf")});
    EXPECT_EQ(Msf.m_nExit, 0);
    // Each scale of a multiple-scale file gets a "Scale N of M" heading.
    EXPECT_TRUE(Contains(Msf.m_strOut, "Scale 1 of 2\n  Name: One\n  Channels: ALL\n"));
    EXPECT_TRUE(Contains(Msf.m_strOut, "Scale 2 of 2\n  Name: Two\n  Channels: ALL\n"));
}
} // namespace
} // namespace quenbar::tool::test
