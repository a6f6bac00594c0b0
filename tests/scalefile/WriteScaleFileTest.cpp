// Writing scales as every kind of file through the front door, each file read
// back; and the writes that are refused, which leave no file behind.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "ScaleFileTestTools.h"
#include "mts/MidiFiles.h"
#include "mts/MtsDecoder.h"
#include "scala/Scala.h"
#include "scalefile/ScaleFile.h"

namespace quenbar::test
{
namespace
{
// The scales of tools/two.msf ("One", "Two") and scala/meantone.scl.
std::list<CScaleDataset> ThreeScales()
{
    // The .msf scales come first and the meantone last, so option index 1 picks "Two" and index 2
    // the meantone in the tests below.
    CScaleFileReadResult Two = ReadScaleFile(DataPath("tools/two.msf"), EScaleFileKind::MSF);
    CScaleFileReadResult Meantone =
        ReadScaleFile(DataPath("scala/meantone.scl"), EScaleFileKind::SCL);
    // EXPECT rather than ASSERT, since ASSERT cannot leave a function that returns a value; a
    // failed read is reported and the test carries on.
    EXPECT_TRUE(Two.m_bOk && Meantone.m_bOk) << Two.m_strError << Meantone.m_strError;
    // splice moves the meantone's node across without copying, leaving the order One, Two,
    // meantone.
    Two.m_lstDatasets.splice(Two.m_lstDatasets.end(), Meantone.m_lstDatasets);
    // A member of a local is not moved implicitly on return, so without the move the list would be
    // copied.
    return std::move(Two.m_lstDatasets);
}

// The scale of scala/just-major.scl, which repeats every 7 keys.
std::list<CScaleDataset> JustMajor()
{
    CScaleFileReadResult Read =
        ReadScaleFile(DataPath("scala/just-major.scl"), EScaleFileKind::SCL);
    EXPECT_TRUE(Read.m_bOk) << Read.m_strError;
    return std::move(Read.m_lstDatasets);
}

// Binary mode keeps carriage returns and MIDI bytes untranslated; a file that cannot be opened
// gives an empty vector, as the iterator over a failed stream starts at its end.
std::vector<std::uint8_t> FileBytes(const std::string& strPath)
{
    std::ifstream Stream(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
}

std::string FileText(const std::string& strPath)
{
    const std::vector<std::uint8_t> Bytes = FileBytes(strPath);
    return {Bytes.begin(), Bytes.end()};
}

// Every key of Read within dCents (1e-6 by default) of the same key of Wanted.
::testing::AssertionResult SameKeys(const CScaleDataset& Read, const CScaleDataset& Wanted,
                                    double dCents = 1e-6)
{
    // Loops over Wanted's keys and reads Read through at, so a Read with fewer keys throws instead
    // of reading past its end.
    for (std::size_t i = 0; i < Wanted.m_vdFreq.size(); ++i)
    {
        const double dOff = FreqToCents(Read.m_vdFreq.at(i), Wanted.m_vdFreq[i]);
        // Negated so that a NaN offset, for which every comparison is false, fails rather than
        // passes.
        if (!(std::fabs(dOff) <= dCents))
            return ::testing::AssertionFailure() << "key " << i << " is " << dOff << " cents off";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Written(const CScaleFileWriteResult& Result, std::size_t nScales)
{
    // A write counts only when it succeeded, left no error text and wrote exactly nScales scales;
    // an ok result that wrote 2 of 3 still fails.
    if (!Result.m_bOk)
        return ::testing::AssertionFailure() << "not written: " << Result.m_strError;
    if (!Result.m_strError.empty() || Result.m_nScales != nScales)
        return ::testing::AssertionFailure()
               << Result.m_nScales << " scale(s) written, error \"" << Result.m_strError << "\"";
    return ::testing::AssertionSuccess();
}

TEST(WriteScaleFileTest, MultipleScaleFileTakesEveryScaleAndReadsBack)
{
    const CScratchDir Dir;
    const std::string strPath = Dir.Path("all.msf");
    std::list<CScaleDataset> lstScales = ThreeScales();
    // Taken before the write, to show afterwards that writing leaves the caller's list unchanged
    // in size, order and keys.
    const std::list<CScaleDataset> lstBefore = lstScales;
    ASSERT_TRUE(Written(WriteScaleFile(strPath, EScaleFileKind::MSF, lstScales), 3));
    EXPECT_EQ(lstScales.size(), 3u) << "the list is given back";

    const CScaleFileReadResult Read = ReadScaleFile(strPath, ScaleFileKindOf(strPath));
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    ASSERT_EQ(Read.m_lstDatasets.size(), 3u);
    auto itBefore = lstBefore.begin();
    auto itAfter = lstScales.begin();
    for (const CScaleDataset& Dataset : Read.m_lstDatasets)
    {
        EXPECT_EQ(Dataset.m_strName, itBefore->m_strName);
        // Read-back keys must match within the default millionth of a cent, while the list given
        // back must match exactly below.
        EXPECT_TRUE(SameKeys(Dataset, *itBefore)) << itBefore->m_strName;
        EXPECT_EQ(itAfter->m_strName, itBefore->m_strName) << "in its order";
        EXPECT_EQ(itAfter->m_vdFreq, itBefore->m_vdFreq);
        ++itBefore;
        ++itAfter;
    }
    // Every generation of tuning data by default.
    const std::string strText = FileText(strPath);
    for (const char* pszHead : {"[Functional Tuning]", "[Exact Tuning]", "[Tuning]"})
        EXPECT_NE(strText.find(pszHead), std::string::npos) << pszHead;
}

// Read together, the cases show version 0 writes [Tuning], 1 [Exact Tuning] and 2 [Functional
// Tuning]; the range 0 to 1 gives the first two sections and no functional one.
TEST(WriteScaleFileTest, TuningFileTakesTheChosenScaleInTheVersionsAsked)
{
    const struct
    {
        int nLow;
        int nHigh;
        bool bFunctional;
        bool bExact;
        bool bWhole;
    } Cases[] = {
        {FORMAT_VERSION_0, FORMAT_VERSION_2, true, true, true},
        {FORMAT_VERSION_0, FORMAT_VERSION_1, false, true, true},
        {FORMAT_VERSION_2, FORMAT_VERSION_2, true, false, false},
        {FORMAT_VERSION_0, FORMAT_VERSION_0, false, false, true},
    };
    const CScratchDir Dir;
    for (const auto& Case : Cases)
    {
        std::list<CScaleDataset> lstScales = ThreeScales();
        CScaleFileWriteOptions Options;
        // Counted from 0, so the scale "Two", which the check below finds by std::next.
        Options.m_nIndex = 1;
        Options.m_nLowVersion = Case.nLow;
        Options.m_nHighVersion = Case.nHigh;
        // Each range gets its own file, and the upper-case suffix checks that ScaleFileKindOf
        // below still takes it as a tuning file.
        const std::string strPath = Dir.Path("two-" + std::to_string(Case.nLow) + "-" +
                                             std::to_string(Case.nHigh) + ".TUN");
        ASSERT_TRUE(Written(WriteScaleFile(strPath, EScaleFileKind::TUN, lstScales, Options), 1));

        const CScaleFileReadResult Read = ReadScaleFile(strPath, ScaleFileKindOf(strPath));
        ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
        ASSERT_EQ(Read.m_lstDatasets.size(), 1u);
        // Whole cents alone hold every key within half a cent.
        EXPECT_TRUE(SameKeys(Read.m_lstDatasets.front(), *std::next(lstScales.begin()),
                             Case.bExact || Case.bFunctional ? 1e-6 : 0.5));
        const std::string strText = FileText(strPath);
        EXPECT_EQ(strText.find("[Functional Tuning]") != std::string::npos, Case.bFunctional);
        EXPECT_EQ(strText.find("[Exact Tuning]") != std::string::npos, Case.bExact);
        EXPECT_EQ(strText.find("[Tuning]") != std::string::npos, Case.bWhole);
    }
}

TEST(WriteScaleFileTest, ScalaPairReadsBackWithItsMapping)
{
    const CScratchDir Dir;
    std::list<CScaleDataset> lstScales = ThreeScales();
    CScaleFileWriteOptions Options;
    // The meantone, last in the list, which the read-back below compares with.
    Options.m_nIndex = 2;
    // Written into the .scl, where the check below finds it as "from meantone.scl".
    Options.m_strSource = "meantone.scl";
    const std::string strPath = Dir.Path("meantone.scl");
    const CScaleFileWriteResult Result =
        WriteScaleFile(strPath, EScaleFileKind::SCL, lstScales, Options);
    ASSERT_TRUE(Written(Result, 1));
    // The mapping goes beside the scale under the same stem with a .kbm suffix.
    EXPECT_EQ(Result.m_strMappingPath, Dir.Path("meantone.kbm"));
    // Meantone repeats every 12 keys with 12 degrees, so nothing is lost and no note is left.
    EXPECT_EQ(Result.m_nPeriod, 12);
    EXPECT_EQ(Result.m_nDegrees, 12);
    EXPECT_TRUE(Result.m_vstrNotes.empty());
    EXPECT_NE(FileText(strPath).find("from meantone.scl"), std::string::npos);

    CKeyboardMapping Mapping;
    ASSERT_EQ(Mapping.ReadFromFile(Result.m_strMappingPath), 1) << Mapping.m_Error.GetError();
    const CScaleFileReadResult Read = ReadScaleFile(strPath, EScaleFileKind::SCL, Mapping);
    ASSERT_TRUE(Read.m_bOk) << Read.m_strError;
    EXPECT_TRUE(SameKeys(Read.m_lstDatasets.front(), lstScales.back()));
}

TEST(WriteScaleFileTest, KeysAScalaPairCannotGiveBackAreANote)
{
    // 2000 octaves between two keys: no import reaches from one to the other.
    CScaleDataset Far;
    // Keys 0 to 63 at 1e-300 Hz and the rest at 1e300 Hz, a ratio of 1e600 between the halves.
    for (std::size_t i = 0; i < Far.m_vdFreq.size(); ++i)
        Far.m_vdFreq[i] = i < 64 ? 1e-300 : 1e300;
    const CScratchDir Dir;
    std::list<CScaleDataset> lstScales = {Far};
    const CScaleFileWriteResult Result =
        WriteScaleFile(Dir.Path("far.scl"), EScaleFileKind::SCL, lstScales);
    // The write still succeeds; keys it cannot give back are a note, not an error.
    ASSERT_TRUE(Written(Result, 1));
    ASSERT_EQ(Result.m_vstrNotes.size(), 1u);
    // rfind at position 0 is a starts-with test; the named keys begin 0, 1, 2, so the low half is
    // among them.
    EXPECT_EQ(Result.m_vstrNotes[0].rfind("The Scala files do not give back key(s) 0, 1, 2, ", 0),
              0u)
        << Result.m_vstrNotes[0];
    EXPECT_TRUE(std::filesystem::exists(Dir.Path("far.kbm")));
}

TEST(WriteScaleFileTest, TuningMessagesOfTheListOrOfOneScale)
{
    const CScratchDir Dir;
    std::list<CScaleDataset> lstScales = ThreeScales();
    // Built from the same list with default options, as the reference the .syx and .mid writes
    // must match in notes and messages.
    const mts::CTuningPlan Plan = mts::CTuningPlan::ForList(lstScales, mts::CPlanOptions());
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;

    // .syx: the three bulk dumps; the clamped key of "Two" is a note.
    const std::string strSyx = Dir.Path("all.syx");
    const CScaleFileWriteResult Syx = WriteScaleFile(strSyx, EScaleFileKind::SYX, lstScales);
    ASSERT_TRUE(Written(Syx, 3));
    // One bulk dump per scale, and the reported byte count equals the file's size on disk.
    EXPECT_EQ(Syx.m_nMessages, 3u);
    EXPECT_EQ(Syx.m_nBytes, FileBytes(strSyx).size());
    EXPECT_EQ(Syx.m_vstrNotes, Plan.m_vstrNotes);
    ASSERT_FALSE(Syx.m_vstrNotes.empty());
    const mts::CDecodeResult Dumps = mts::DecodeMidiStream(FileBytes(strSyx));
    ASSERT_TRUE(Dumps.m_bOk) << Dumps.m_strError;
    ASSERT_EQ(Dumps.m_lstMessages.size(), 3u);
    // The third dump carries program 2, the scale's place in the list counted from 0.
    EXPECT_EQ(Dumps.m_lstMessages[2].m_eKind, mts::EDecodedKind::BULK_DUMP);
    EXPECT_EQ(Dumps.m_lstMessages[2].m_nProgram, 2);

    // .mid: the dumps and the channel selects.
    const std::string strMid = Dir.Path("all.mid");
    const CScaleFileWriteResult Mid = WriteScaleFile(strMid, EScaleFileKind::MID, lstScales);
    ASSERT_TRUE(Written(Mid, 3));
    const mts::CMidiFileContents Contents = mts::ReadMidiFileBytes(FileBytes(strMid));
    ASSERT_TRUE(Contents.m_bOk) << Contents.m_strError;
    // The events are the plan's messages exactly and in order, dumps and channel selects alike.
    EXPECT_EQ(Contents.m_lstEvents, Plan.AllMessages());
    EXPECT_EQ(Mid.m_nMessages, Plan.AllMessages().size());

    // One scale with its message kind, device, program and bank.
    CScaleFileWriteOptions Options;
    // The meantone alone as a bank dump to device 16, program 5, bank 2, each field checked after
    // decoding.
    Options.m_nIndex = 2;
    Options.m_Plan.m_eKind = mts::EMessageKind::BANK;
    Options.m_Plan.m_nDevice = 16;
    Options.m_Plan.m_nProgram = 5;
    Options.m_Plan.m_nBank = 2;
    const std::string strOne = Dir.Path("one.syx");
    ASSERT_TRUE(Written(WriteScaleFile(strOne, EScaleFileKind::SYX, lstScales, Options), 1));
    const mts::CDecodeResult One = mts::DecodeMidiStream(FileBytes(strOne));
    ASSERT_TRUE(One.m_bOk) << One.m_strError;
    ASSERT_EQ(One.m_lstMessages.size(), 1u);
    EXPECT_EQ(One.m_lstMessages[0].m_eKind, mts::EDecodedKind::BANK_DUMP);
    EXPECT_EQ(One.m_lstMessages[0].m_nDevice, 16);
    EXPECT_EQ(One.m_lstMessages[0].m_nProgram, 5);
    EXPECT_EQ(One.m_lstMessages[0].m_nBank, 2);

    // A plan made already, as a caller that also sends it has one.
    const std::string strPlan = Dir.Path("plan.syx");
    // A plan given directly must write the same bytes as the default write of the list, so the two
    // routes agree.
    const CScaleFileWriteResult FromPlan = WriteTuningPlan(strPlan, EScaleFileKind::SYX, Plan);
    ASSERT_TRUE(FromPlan.m_bOk) << FromPlan.m_strError;
    EXPECT_EQ(FileBytes(strPlan), FileBytes(strSyx));
}

TEST(WriteScaleFileTest, RefusedWritesSayWhyAndLeaveNoFile)
{
    using enum EScaleFileKind;
    // Key 64 silenced at 0 Hz, which every write below refuses, naming note 64.
    CScaleDataset Silent;
    Silent.m_vdFreq[64] = 0.0;
    CScaleFileWriteOptions Second;
    Second.m_nIndex = 1;
    // Index 4 is the fifth scale; errors count from 1, so the message says scale 5 of 3.
    CScaleFileWriteOptions Fifth;
    Fifth.m_nIndex = 4;
    CScaleFileWriteOptions Octave;
    // An octave message for the just major scale, which repeats every 7 keys; the refusal names
    // key 12.
    Octave.m_Plan.m_eKind = mts::EMessageKind::OCTAVE1;
    const struct
    {
        const char* pszName;
        EScaleFileKind eKind;
        std::list<CScaleDataset> lstScales;
        CScaleFileWriteOptions Options;
        const char* pszError;
    } Cases[] = {
        {"x.tun", TUN, ThreeScales(), {}, "The list holds 3 scales; a file of one scale needs"},
        {"x.scl", SCL, ThreeScales(), {}, "The list holds 3 scales; a file of one scale needs"},
        {"x.tun", TUN, ThreeScales(), Fifth, "There is no scale 5; the list holds 3 scales."},
        {"x.tun", TUN, {}, {}, "There is no scale to write."},
        {"x.tun", TUN, {Silent}, {}, "Frequency of note 64 cannot be written"},
        {"x.msf", MSF, {CScaleDataset(), Silent}, {}, "Scale 2"},
        {"x.scl", SCL, {Silent}, {}, "Frequency of note 64 cannot be written"},
        {"x.ascl", ASCL, {Silent}, {}, "Frequency of note 64 cannot be written"},
        {"x.txt", TXT, {Silent}, {}, "Frequency of note 64 cannot be written"},
        {"x.ascl", ASCL, ThreeScales(), {}, "The list holds 3 scales; a file of one scale needs"},
        {"x.txt", TXT, ThreeScales(), Fifth, "There is no scale 5; the list holds 3 scales."},
        {"x.syx", SYX, ThreeScales(), Fifth, "There is no scale 5; the list holds 3."},
        {"x.syx", SYX, JustMajor(), Octave, "Scale 1 \"Just major scale\": Key 12 lies "},
        {"x.txt", UNKNOWN, ThreeScales(), {}, "Unknown kind of file."},
        {"missing/x.msf", MSF, ThreeScales(), {}, ""},
        {"missing/x.tun", TUN, ThreeScales(), Second, ""},
        {"missing/x.scl", SCL, ThreeScales(), Second, ""},
        {"missing/x.mid", MID, ThreeScales(), {}, ""},
    };
    // An empty expected error, as in the writes into a folder that does not exist, accepts any
    // text; the UNKNOWN case shows the kind argument, not the .txt name, decides, and the .msf
    // case names its bad scale as "Scale 2".
    for (const auto& Case : Cases)
    {
        // A fresh folder each case, so the emptiness check sees only this case's write.
        const CScratchDir Dir;
        // A copy, so the table's list is left as made and its size can be compared after the
        // refusal.
        std::list<CScaleDataset> lstScales = Case.lstScales;
        const CScaleFileWriteResult Result =
            WriteScaleFile(Dir.Path(Case.pszName), Case.eKind, lstScales, Case.Options);
        EXPECT_FALSE(Result.m_bOk) << Case.pszName;
        EXPECT_FALSE(Result.m_strError.empty()) << Case.pszName;
        // A starts-with test; the table gives only the opening of each message.
        EXPECT_EQ(Result.m_strError.rfind(Case.pszError, 0), 0u)
            << Case.pszName << ": " << Result.m_strError;
        EXPECT_EQ(Result.m_nScales, 0u) << Case.pszName;
        // Path of an empty name is the folder itself; it must hold nothing, so a refusal leaves no
        // file, no .kbm and no missing subfolder made.
        EXPECT_TRUE(std::filesystem::is_empty(Dir.Path(""))) << Case.pszName;
        EXPECT_EQ(lstScales.size(), Case.lstScales.size()) << Case.pszName;
    }
}
} // namespace
} // namespace quenbar::test
