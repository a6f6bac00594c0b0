// The list's rules for files: which reader a file goes through, what its
// scales are called, which change it becomes, and how a scale is exported.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "document/CScaleDocument.h"
#include "document/DocumentFiles.h"
#include "scalefile/ScaleFile.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScaleFileTexts.h"
#include "tunfile/TunFile.h"

namespace quenbar
{
namespace
{
namespace fs = std::filesystem;
using test::MultipleScaleText;
using test::TuningFileText;

// Each test writes its files into its own temporary folder and starts from an empty document.
class DocumentFilesTest : public ::testing::Test
{
protected:
    // Returns the full path, which is what the document's file functions take.
    std::string Write(const std::string& strName, const std::string& strBytes)
    {
        const std::string strPath = (m_Folder / strName).string();
        test::WriteFileBytes(strPath, strBytes);
        return strPath;
    }
    // Writes one multiple-scale file holding a scale for each name given.
    std::string WriteList(const std::string& strName, std::initializer_list<const char*> lstNames)
    {
        return Write(strName, MultipleScaleText(lstNames));
    }
    // Names A and B give "A B"; an empty document gives an empty string.
    static std::string Names(const CScaleDocument& Document)
    {
        std::string strNames;
        for (const CScaleDataset& Dataset : Document.GetDatasets())
            strNames += (strNames.empty() ? "" : " ") + Dataset.m_strName;
        return strNames;
    }

    // m_Folder is initialized from m_Temp, and members initialize in declaration order, so m_Temp
    // must stay declared first.
    test::CTempFolder m_Temp{"quenbar-document-files"};
    const fs::path m_Folder = m_Temp.Path();
    CScaleDocument m_Document;
};

TEST(OutsideFileKindTest, OnlyAMultipleScaleFileNameIsTakenAsAList)
{
    struct
    {
        const char* pszPath;
        bool bList;
    } const vCases[] = {
        {"/home/a/live.msf", true},
        {"/home/a/LIVE.MSF", true},
        {"/home/a/meantone.tun", false},
        {"/home/a/meantone.tun.bak", false},
        {"/home/a/just.scl", false},
        {"/home/a/notes.txt", false},
        {"/home/a/list.msf/meantone.tun", false},
        {"/home/a/live.msf.tun", false},
    };
    // On failure the output names the path so the failing case can be told apart.
    for (const auto& Case : vCases)
        EXPECT_EQ(ScaleFileKindOf(Case.pszPath) == EScaleFileKind::MSF, Case.bList) << Case.pszPath;
}

TEST_F(DocumentFilesTest, AnyNameButScalaIsReadAsATuningFileNamedByItsPathWhenNameless)
{
    const std::string strNamed = Write("fifths.txt", TuningFileText("Fifths"));
    // AddScaleFile only builds the command; the document changes when it is applied. The command
    // text uses the scale's name.
    CFileChange Change = AddScaleFile(m_Document, strNamed);
    ASSERT_TRUE(Change.m_bOk) << Change.m_strError;
    ASSERT_NE(Change.m_pCommand, nullptr);
    EXPECT_EQ(Change.m_pCommand->GetText(), "Add \"Fifths\"");
    m_Document.Apply(*Change.m_pCommand);

    const std::string strNameless = Write("nameless.tun", TuningFileText(""));
    CFileChange Nameless = AddScaleFile(m_Document, strNameless);
    ASSERT_TRUE(Nameless.m_bOk) << Nameless.m_strError;
    m_Document.Apply(*Nameless.m_pCommand);
    // The nameless file was named by its full path.
    EXPECT_EQ(Names(m_Document), "Fifths " + strNameless);
}

TEST_F(DocumentFilesTest, AScalaScaleIsImportedAndABadFileGivesItsLineAndNoChange)
{
    // An upper-case .SCL extension is still read as Scala.
    CFileChange Scala = AddScaleFile(m_Document, Write("x.SCL", "! x.scl\nFifth\n 1\n3/2\n"));
    ASSERT_TRUE(Scala.m_bOk) << Scala.m_strError;
    ASSERT_NE(Scala.m_pCommand, nullptr);

    CFileChange Bad =
        AddScaleFile(m_Document, Write("bad.tun", "[Exact Tuning]\r\nNote 0 = x\r\n"));
    EXPECT_FALSE(Bad.m_bOk);
    EXPECT_EQ(Bad.m_pCommand, nullptr);
    // rfind with position 0 is true only if the error starts with "Line ".
    EXPECT_EQ(Bad.m_strError.rfind("Line ", 0), 0u) << Bad.m_strError;

    CFileChange Missing = AddScaleFile(m_Document, (m_Folder / "missing.tun").string());
    EXPECT_FALSE(Missing.m_bOk);
    EXPECT_FALSE(Missing.m_strError.empty());
}

TEST_F(DocumentFilesTest, AListIsAppendedOrReplacesAndCountsAsOpenedOnlyWhenWhole)
{
    const std::string strList = WriteList("ab.msf", {"A", "B"});
    // false appends. Into an empty document that is the whole list, and the text uses the file
    // name, not the path.
    CFileChange Into = OpenListFile(m_Document, strList, false);
    ASSERT_TRUE(Into.m_bOk) << Into.m_strError;
    EXPECT_TRUE(Into.m_bWholeList);
    EXPECT_EQ(Into.m_pCommand->GetText(), "Open \"ab.msf\"");
    m_Document.Apply(*Into.m_pCommand);

    // Appending the same list behind A B no longer counts as the whole list.
    CFileChange Behind = OpenListFile(m_Document, strList, false);
    EXPECT_FALSE(Behind.m_bWholeList);
    m_Document.Apply(*Behind.m_pCommand);
    EXPECT_EQ(Names(m_Document), "A B A B");

    CFileChange Instead = OpenListFile(m_Document, WriteList("c.msf", {"C"}), true);
    EXPECT_TRUE(Instead.m_bWholeList);
    m_Document.Apply(*Instead.m_pCommand);
    EXPECT_EQ(Names(m_Document), "C");

    // Appending what holds no scale changes nothing; replacing by it empties.
    CFileChange Empty = OpenListFile(m_Document, Write("empty.msf", ""), false);
    EXPECT_FALSE(Empty.m_bOk);
    EXPECT_EQ(Empty.m_pCommand, nullptr);
}

TEST_F(DocumentFilesTest, TheScalesBeforeAnErrorInAListStillComeIn)
{
    std::string strText = MultipleScaleText({"A", "B"});
    // The second dataset's name is a number, which the reader refuses.
    const std::size_t nSecond = strText.find("Name = \"B\"");
    ASSERT_NE(nSecond, std::string::npos);
    // 10 is the length of Name = "B".
    strText.replace(nSecond, 10, "Name = 5");
    const std::string strList = Write("broken.msf", strText);
    CFileChange Change = AddOutsideFile(m_Document, strList);
    EXPECT_FALSE(Change.m_bOk);
    EXPECT_EQ(Change.m_strError.rfind("Line ", 0), 0u) << Change.m_strError;
    // The read failed, yet a command is still given, carrying the scales read before the error.
    ASSERT_NE(Change.m_pCommand, nullptr);
    m_Document.Apply(*Change.m_pCommand);
    EXPECT_EQ(Names(m_Document), "A");
}

TEST_F(DocumentFilesTest, ExportWritesATuningFileOrAScalaPairThatReadBack)
{
    CFileChange Add = AddScaleFile(m_Document, Write("f.tun", TuningFileText("Fifths")));
    m_Document.Apply(*Add.m_pCommand);

    const std::string strTun = (m_Folder / "out.tun").string();
    const CFileWrite Tun = ExportScaleFile(m_Document, 0, strTun);
    ASSERT_TRUE(Tun.m_bOk) << Tun.m_strError;
    const CScaleFileReadResult Back = ReadScaleFile(strTun, EScaleFileKind::TUN);
    ASSERT_TRUE(Back.m_bOk) << Back.m_strError;
    EXPECT_EQ(Back.m_lstDatasets.front().m_vdFreq, m_Document.GetDataset(0)->m_vdFreq);

    const std::string strScl = (m_Folder / "out.scl").string();
    const CFileWrite Scl = ExportScaleFile(m_Document, 0, strScl);
    ASSERT_TRUE(Scl.m_bOk) << Scl.m_strError;
    // A Scala export also writes a .kbm file with the same stem beside it.
    EXPECT_TRUE(fs::exists(m_Folder / "out.kbm"));

    // Index 1 does not exist; the document holds one scale.
    const CFileWrite Nothing = ExportScaleFile(m_Document, 1, strTun);
    EXPECT_FALSE(Nothing.m_bOk);
    // The missing folder is not created, so the write fails with a message.
    const CFileWrite NoFolder = ExportScaleFile(m_Document, 0, (m_Folder / "no/x.tun").string());
    EXPECT_FALSE(NoFolder.m_bOk);
    EXPECT_FALSE(NoFolder.m_strError.empty());
}
} // namespace
} // namespace quenbar
