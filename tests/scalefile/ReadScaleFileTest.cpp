// Reading every kind of file of scales through the front door: the datasets,
// the flag and the readers' own error texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ScaleFileTestTools.h"
#include "scala/Scala.h"
#include "scalefile/CScaleFileReadResult.h"

namespace quenbar::test
{
namespace
{
// What a read should give: the flag, the names of the datasets in order, and
// the error text (exact, or its start when it ends in "...").
struct CWantedRead
{
    bool bOk;
    std::vector<std::string> vstrNames;
    std::string strError;
};

::testing::AssertionResult ReadGives(const CScaleFileReadResult& Read, const CWantedRead& Wanted)
{
    std::vector<std::string> vstrNames;
    for (const CScaleDataset& Dataset : Read.m_lstDatasets)
        vstrNames.push_back(Dataset.m_strName);
    const std::string strWantedError = Wanted.strError;
    const bool bPrefix = strWantedError.size() >= 3 &&
                         strWantedError.compare(strWantedError.size() - 3, 3, "...") == 0;
    const bool bErrorMatches =
        bPrefix ? Read.m_strError.rfind(strWantedError.substr(0, strWantedError.size() - 3), 0) == 0
                : Read.m_strError == strWantedError;
    if (Read.m_bOk == Wanted.bOk && vstrNames == Wanted.vstrNames && bErrorMatches)
        return ::testing::AssertionSuccess();
    std::string strNames;
    for (const std::string& strName : vstrNames)
        strNames += "\"" + strName + "\" ";
    return ::testing::AssertionFailure() << "ok " << Read.m_bOk << ", scales " << strNames
                                         << "error \"" << Read.m_strError << "\"";
}

TEST(ReadScaleFileTest, EveryKindWithGoodAndBadFiles)
{
    using enum EScaleFileKind;
    const struct
    {
        const char* pszFile;
        EScaleFileKind eKind;
        CWantedRead Wanted;
    } Cases[] = {
        // Multiple-scale files: every dataset; after an error the datasets
        // before it stay, with the reader's "Line N: ..." text.
        {"tools/two.msf", MSF, {true, {"One", "Two"}, ""}},
        {"tools/three-then-broken.msf", MSF, {false, {"First", "Second"}, "Line 27: Syntax error"}},
        {"bad/header-only.msf", MSF, {false, {}, "..."}},
        {"tools/missing.msf", MSF, {false, {}, "Error opening the file."}},
        // Tuning files, also under another suffix.
        {"tools/info.tun", TUN, {true, {"Caf\xE9 tuning"}, ""}},
        {"tools/vaz.tun.bak", TUN, {true, {""}, ""}},
        {"tools/broken.tun", TUN, {false, {}, "Line 2: Value type mismatch. Integer expected!"}},
        {"tools/missing.tun", TUN, {false, {}, "Error opening the file."}},
        // Scala scales with the default mapping.
        {"scala/meantone.scl", SCL, {true, {"1/4-comma meantone scale"}, ""}},
        {"scalefile/Five.SCL", SCL, {true, {"Five equal steps"}, ""}},
        {"scala/bad-ratio.scl", SCL, {false, {}, "Line 4: ..."}},
        {"tools/missing.scl", SCL, {false, {}, "Error opening the file."}},
        // The kind given counts, not the name: the tuning file reader takes
        // the first dataset of a multiple-scale file.
        {"tools/two.msf", TUN, {true, {"One"}, ""}},
        {"scalefile/Five.SCL", TUN, {false, {}, "..."}},
        // Kinds that hold no scales.
        {"tools/two.msf",
         SYX,
         {false, {}, "MIDI tuning messages are written, not read as scales."}},
        {"tools/two.msf",
         MID,
         {false, {}, "MIDI tuning messages are written, not read as scales."}},
        {"tools/two.msf", UNKNOWN, {false, {}, "Unknown kind of file."}},
    };
    for (const auto& Case : Cases)
    {
        const CScaleFileReadResult Read = ReadScaleFile(DataPath(Case.pszFile), Case.eKind);
        EXPECT_TRUE(ReadGives(Read, Case.Wanted))
            << Case.pszFile << " as " << ScaleFileKindName(Case.eKind);
        EXPECT_EQ(Read.m_bOk, Read.m_strError.empty()) << Case.pszFile;
    }
}

TEST(ReadScaleFileTest, ErrorTextsAreTheReadersOwn)
{
    CScaleCollection Collection;
    ASSERT_EQ(Collection.ReadFromFile(DataPath("tools/three-then-broken.msf")), -1);
    EXPECT_EQ(
        ReadScaleFile(DataPath("tools/three-then-broken.msf"), EScaleFileKind::MSF).m_strError,
        Collection.m_Error.GetError());

    CScaleDataset Scala;
    ASSERT_EQ(ImportScalaFile(DataPath("scala/bad-ratio.scl"), Scala), -1);
    EXPECT_EQ(ReadScaleFile(DataPath("scala/bad-ratio.scl"), EScaleFileKind::SCL).m_strError,
              Scala.m_Error.GetError());
}

TEST(ReadScaleFileTest, AScalaScaleTakesTheKeyboardMapping)
{
    CKeyboardMapping WhiteKeys;
    ASSERT_EQ(WhiteKeys.ReadFromFile(DataPath("scala/white-keys.kbm")), 1)
        << WhiteKeys.m_Error.GetError();
    const std::string strScale = DataPath("scala/just-major.scl");
    const CScaleFileReadResult Mapped = ReadScaleFile(strScale, EScaleFileKind::SCL, WhiteKeys);
    ASSERT_TRUE(Mapped.m_bOk) << Mapped.m_strError;
    CScaleDataset Wanted;
    ASSERT_EQ(ImportScalaFile(strScale, WhiteKeys, Wanted), 1);
    EXPECT_EQ(Mapped.m_lstDatasets.front(), Wanted);

    // Without a mapping, degree 0 sits on middle C: a different tuning.
    const CScaleFileReadResult Plain = ReadScaleFile(strScale, EScaleFileKind::SCL);
    ASSERT_TRUE(Plain.m_bOk) << Plain.m_strError;
    EXPECT_EQ(Mapped.m_lstDatasets.front().m_vdFreq[69], 440.0);
    EXPECT_NE(Plain.m_lstDatasets.front().m_vdFreq, Mapped.m_lstDatasets.front().m_vdFreq);
}

TEST(ReadScaleFileTest, AFolderNamedLikeAScaleFileIsNoFile)
{
    const CScratchDir Dir;
    using enum EScaleFileKind;
    for (const char* pszName : {"folder.msf", "folder.tun", "folder.scl"})
    {
        const std::string strPath = Dir.Path(pszName);
        ASSERT_TRUE(std::filesystem::create_directory(strPath));
        const CScaleFileReadResult Read = ReadScaleFile(strPath, ScaleFileKindOf(strPath));
        EXPECT_TRUE(ReadGives(Read, {false, {}, "Error opening the file."})) << pszName;
    }
}
} // namespace
} // namespace quenbar::test
