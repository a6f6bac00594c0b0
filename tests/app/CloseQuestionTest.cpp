// Leaving the editor: Escape, Exit, the close box and Alt+F4 (which reach the
// window as a close request) end it at once while the list is unchanged, and
// ask whether to save a changed list first.

#include <cctype>
#include <functional>
#include <ostream>
#include <string>

#include <QPushButton>
#include <QTest>

#include "CEditorFixture.h"
#include "app/common/FileBoxes.h"

namespace quenbar::test
{
namespace
{
// The exact wording AskedOnce compares the YesNoCancel prompt against. If the dialog's question is
// worded differently, every case that expects a question fails.
const QString CLOSE_QUESTION =
    QStringLiteral("The list of scales has changed. Save it before closing?");

// One way of leaving the dialog, used as the test parameter. pszName also becomes the gtest case
// name once the instantiation below strips its non-alphanumeric characters.
struct CWayOut
{
    const char* pszName;
    // Only performs the leaving action on the dialog under test; each TEST_P checks the outcome
    // itself.
    std::function<void(CMainDialog&)> fnLeave;
};

// Names the case in test output instead of its bytes.
void PrintTo(const CWayOut& Case, std::ostream* pOut)
{
    *pOut << Case.pszName;
}

// Four entries, so every TEST_P in this suite runs four times. "Escape on a button" checks that
// Escape reaching the Save button is handled like Escape in the list.
const CWayOut WAYS_OUT[] = {
    {"Escape in the list",
     [](CMainDialog& Dialog) { QTest::keyClick(Dialog.m_list, Qt::Key_Escape); }},
    {"Escape on a button",
     [](CMainDialog& Dialog) { QTest::keyClick(Dialog.m_pSaveButton, Qt::Key_Escape); }},
    {"Exit", [](CMainDialog& Dialog) { QTest::mouseClick(Dialog.m_pExitButton, Qt::LeftButton); }},
    // The close box, the window menu's Close and Alt+F4 all come from the
    // window manager as a request to close the window.
    {"close request", [](CMainDialog& Dialog) { Dialog.close(); }},
};

class CloseQuestionTest : public CEditorFixture, public ::testing::WithParamInterface<CWayOut>
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        // Selecting index 1 (B) is what lets ChangeTheList's Ctrl+Down move B to index 2.
        SetScales({"A", "B", "C", "D"}, 1);
        m_pDialog->show();
        // Key and mouse clicks need a shown, exposed window. The assert stops the test here if the
        // window never appears.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
        // Without this reset, Closed could be true for a dialog that was never rejected. Closed
        // demands result() == Rejected, and -1 is neither Rejected nor Accepted.
        m_pDialog->setResult(-1);
    }

    /// Moves B below C, as a user would change the list.
    void ChangeTheList()
    {
        // Ctrl+Down on B at index 1 gives A C B D. The asserts end a test early if the move itself
        // failed or did not mark the list changed, so later checks test only the leaving.
        PressKey(Qt::Key_Down, Qt::ControlModifier);
        ASSERT_EQ(Names(), (QStringList{"A", "C", "B", "D"}));
        ASSERT_TRUE(m_pDialog->IsListChanged());
    }

    void Leave() { GetParam().fnLeave(*m_pDialog); }

    bool Closed() const
    {
        // Both conditions are needed: a still-visible dialog, or one hidden with any result other
        // than Rejected, counts as not closed.
        return !m_pDialog->isVisible() && m_pDialog->result() == QDialog::Rejected;
    }

    /// The close question was asked exactly once.
    ::testing::AssertionResult AskedOnce() const
    {
        // Counts only YesNoCancel prompts, so warnings and file prompts recorded in m_Prompts do
        // not affect the count.
        const auto vQuestions = m_Prompts.CallsOf(EPrompt::YesNoCancel);
        // Zero means the question was skipped; two means it was asked twice during one Leave.
        if (vQuestions.size() != 1)
            return ::testing::AssertionFailure() << vQuestions.size() << " questions";
        if (vQuestions[0].m_strText != CLOSE_QUESTION)
            return ::testing::AssertionFailure()
                   << "asked '" << vQuestions[0].m_strText.toStdString() << "'";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(CloseQuestionTest, AnUnchangedListEndsAtOnce)
{
    Leave();
    EXPECT_TRUE(Closed());
    // An empty m_vCalls means no prompt of any kind was shown, not just no save question.
    EXPECT_TRUE(m_Prompts.m_vCalls.empty());
}

TEST_P(CloseQuestionTest, NoEndsWithoutSaving)
{
    ChangeTheList();
    // The answer is set before Leave, because the question is asked during Leave.
    m_Prompts.Answer(EAnswer::No);
    Leave();
    EXPECT_TRUE(AskedOnce());
    EXPECT_TRUE(Closed());
    // No must end without showing the save box at all.
    EXPECT_TRUE(m_Prompts.CallsOf(EPrompt::FileName).empty());
}

TEST_P(CloseQuestionTest, CancelStaysWithTheList)
{
    ChangeTheList();
    m_Prompts.Answer(EAnswer::Cancel);
    Leave();
    EXPECT_TRUE(AskedOnce());
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "D"}));
    // 2 is the moved B: Cancel keeps the selection as well as the order and the changed flag.
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

TEST_P(CloseQuestionTest, YesSavesTheListThenEnds)
{
    ChangeTheList();
    const QString strPath = PathOf(QStringLiteral("kept.msf"));
    m_Prompts.Answer(EAnswer::Yes);
    // Two queued answers: Yes to the question, then this path for the save box that follows.
    m_Prompts.AnswerFile(strPath);
    Leave();
    EXPECT_TRUE(AskedOnce());
    const auto vFiles = m_Prompts.CallsOf(EPrompt::FileName);
    ASSERT_EQ(vFiles.size(), 1u);
    // Compared by address: the close question must open the same box object that Save MSF-file
    // uses.
    EXPECT_EQ(vFiles[0].m_pBox, &SaveMsfFileBox());
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(m_pDialog->IsListChanged());
    // The file holds the changed list, written as Save MSF-file writes it.
    std::string strExpected = MultipleScaleText({"A", "C", "B", "D"});
    std::string strWritten = ReadFileBytes(strPath);
    // Removing '\r' lets the comparison hold whether the writer ends lines with "\r\n" or "\n".
    std::erase(strWritten, '\r');
    EXPECT_EQ(strWritten, strExpected);
}

// Cancelling the save box after Yes counts as not saved: the dialog stays open and the list stays
// changed.
TEST_P(CloseQuestionTest, YesWithTheSaveBoxCancelledStays)
{
    ChangeTheList();
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.CancelFile();
    Leave();
    EXPECT_TRUE(AskedOnce());
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_TRUE(m_pDialog->IsListChanged());
}

TEST_P(CloseQuestionTest, YesWithASaveThatFailsShowsWhyAndStays)
{
    ChangeTheList();
    // The folder is never created, so opening the file for writing fails.
    const QString strPath = PathOf(QStringLiteral("no-such-folder/kept.msf"));
    m_Prompts.Answer(EAnswer::Yes);
    m_Prompts.AnswerFile(strPath);
    Leave();
    EXPECT_TRUE(AskedOnce());
    // The failure reaches the user as one warning, with the "\r\n" between the two texts as shown.
    EXPECT_EQ(m_Prompts.Warnings(),
              QStringList{QStringLiteral(
                  "An error occured while writing the file:\r\nError opening the file.")});
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(m_pDialog->isVisible());
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B", "D"}));
    EXPECT_TRUE(m_pDialog->IsListChanged());

    // Asked again next time, and No then ends it.
    m_Prompts.Answer(EAnswer::No);
    Leave();
    // The count is cumulative over the test: 2 means exactly one more question for the second
    // Leave.
    EXPECT_EQ(m_Prompts.CallsOf(EPrompt::YesNoCancel).size(), 2u);
    EXPECT_TRUE(Closed());
}

// Each case is named after its pszName with every non-alphanumeric character dropped, e.g. "close
// request" becomes "closerequest", since gtest accepts only letters, digits and underscores in
// names.
INSTANTIATE_TEST_SUITE_P(EachWayOut, CloseQuestionTest, ::testing::ValuesIn(WAYS_OUT),
                         [](const ::testing::TestParamInfo<CWayOut>& Info)
                         {
                             std::string strName = Info.param.pszName;
                             std::erase_if(strName, [](char ch) { return !std::isalnum(ch); });
                             return strName;
                         });

// Which commands change the list and which bring it back to a file's state.
using ListChangeTest = CEditorFixture;

// The steps run in order on one dialog, and each step starts from the state the previous one left.
// After each step the changed flag must equal bChanged.
TEST_F(ListChangeTest, CommandsThatChangeTheListAndThoseThatDoNot)
{
    // A two-scale list (A, B) to open twice, and a tuning file naming C for the last step.
    const QString strList = WriteFile(QStringLiteral("abcd.msf"), MultipleScaleText({"A", "B"}));
    const QString strTun = WriteFile(QStringLiteral("c.tun"), TuningFileText("C"));
    struct
    {
        const char* pszStep;
        std::function<void()> fnStep;
        // The IsListChanged value expected right after this step.
        bool bChanged;
    } const vSteps[] = {
        {"start", [] {}, false},
        {"open into the empty list",
         [&]
         {
             m_Prompts.AnswerFile(strList);
             m_pDialog->OnOpenMsfFile();
         },
         false},
        {"Ctrl+Up on the first line",
         [&]
         {
             List()->SetCurSel(0);
             PressKey(Qt::Key_Up, Qt::ControlModifier);
         },
         false},
        {"edit, both prompts cancelled",
         [&]
         {
             m_Prompts.CancelText();
             m_Prompts.CancelText();
             m_pDialog->OnEditScale();
         },
         false},
        {"edit, same name and channels confirmed",
         [&]
         {
             m_Prompts.AnswerText(QStringLiteral("A"));
             // A repeated name together with an empty channel answer must not count as a change.
             m_Prompts.AnswerText(QString());
             m_pDialog->OnEditScale();
         },
         false},
        {"export",
         [&]
         {
             m_Prompts.AnswerFile(PathOf(QStringLiteral("a.tun")));
             m_pDialog->OnExportScale();
         },
         false},
        {"edit of the channels",
         [&]
         {
             m_Prompts.CancelText();
             // Cancelling the name prompt and then giving channels "1-4" is a change.
             m_Prompts.AnswerText(QStringLiteral("1-4"));
             m_pDialog->OnEditScale();
         },
         true},
        {"save",
         [&]
         {
             m_Prompts.AnswerFile(PathOf(QStringLiteral("saved.msf")));
             // Saving takes the list back to an unchanged state.
             m_pDialog->OnSaveMsfFile();
         },
         false},
        {"edit of the name",
         [&]
         {
             m_Prompts.AnswerText(QStringLiteral("Alpha"));
             m_Prompts.CancelText();
             m_pDialog->OnEditScale();
         },
         true},
        {"open with Yes to clearing the list",
         [&]
         {
             m_Prompts.AnswerFile(strList);
             m_Prompts.Answer(EAnswer::Yes);
             // Yes to clearing replaces the list with the file's A, B, which is its file state
             // again.
             m_pDialog->OnOpenMsfFile();
         },
         false},
        {"open with No to clearing the list",
         [&]
         {
             m_Prompts.AnswerFile(strList);
             m_Prompts.Answer(EAnswer::No);
             // No to clearing appends the file to the list, giving A, Alpha… plus A, B, which
             // counts as a change.
             m_pDialog->OnOpenMsfFile();
         },
         true},
        {"save again",
         [&]
         {
             m_Prompts.AnswerFile(PathOf(QStringLiteral("saved.msf")));
             m_pDialog->OnSaveMsfFile();
         },
         false},
        {"Ctrl+Del",
         [&]
         {
             List()->SetCurSel(3);
             PressKey(Qt::Key_Delete, Qt::ControlModifier);
         },
         true},
        {"open with Yes to clearing, the file does not open",
         [&]
         {
             m_Prompts.AnswerFile(PathOf(QStringLiteral("none.msf")));
             m_Prompts.Answer(EAnswer::Yes);
             m_pDialog->OnOpenMsfFile();
         },
         false},
        {"add scale",
         [&]
         {
             m_Prompts.AnswerFile(strTun);
             m_Prompts.CancelText();
             m_Prompts.CancelText();
             // Both name and channel prompts are cancelled, yet adding C is a change. The final
             // list holds only C.
             m_pDialog->OnAddScale();
         },
         true},
    };
    for (const auto& Step : vSteps)
    {
        Step.fnStep();
        EXPECT_EQ(m_pDialog->IsListChanged(), Step.bChanged) << Step.pszStep;
    }
    EXPECT_EQ(Names(), (QStringList{"C"}));
}
} // namespace
} // namespace quenbar::test
