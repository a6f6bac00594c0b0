// Undo and redo in the list window: every change comes back with Ctrl+Z and
// goes again with Ctrl+Shift+Z or Ctrl+Y, the menu names the change, and the
// question on leaving follows what the list holds, not how it got there.

#include <QAction>
#include <QTest>
#include <QUndoStack>

#include "CEditorFixture.h"

namespace quenbar::test
{
namespace
{
class UndoTest : public CEditorFixture
{
protected:
    void SetUp() override
    {
        CEditorFixture::SetUp();
        SetScales({"A", "B", "C", "D", "E"}, 2);
        m_pDialog->show();
        m_pDialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
        m_pDialog->setResult(-1);
    }

    void Undo() { PressKey(Qt::Key_Z, Qt::ControlModifier); }
    void RedoShiftZ() { PressKey(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }
    void RedoY() { PressKey(Qt::Key_Y, Qt::ControlModifier); }

    // Escape with no answer scripted: a question would fail the test.
    void LeaveWithoutQuestion()
    {
        PressKey(Qt::Key_Escape);
        EXPECT_EQ(m_pDialog->result(), QDialog::Rejected) << "the window stayed";
    }
    // Escape with Cancel ready for the close question: whether it was asked.
    bool EscapeAsks()
    {
        const std::size_t nBefore = m_Prompts.CallsOf(EPrompt::YesNoCancel).size();
        m_Prompts.Answer(EAnswer::Cancel);
        PressKey(Qt::Key_Escape);
        return m_Prompts.CallsOf(EPrompt::YesNoCancel).size() == nBefore + 1;
    }
};

TEST_F(UndoTest, RemovedScaleComesBackInItsPlaceAndGoesAgain)
{
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Names(), (QStringList{"A", "B", "D", "E"}));
    EXPECT_EQ(m_pDialog->m_pUndoAction->text(), QStringLiteral("&Undo Remove \"C\""));

    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(ListMatchesCollection());
    EXPECT_EQ(m_pDialog->m_pRedoAction->text(), QStringLiteral("&Redo Remove \"C\""));
    EXPECT_FALSE(m_pDialog->IsListChanged());

    RedoShiftZ();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "D", "E"}));
    Undo();
    RedoY();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "D", "E"}));
    EXPECT_TRUE(ListMatchesCollection());
}

TEST_F(UndoTest, EveryStepUndoesInTurnBackToTheStart)
{
    PressKey(Qt::Key_Down, Qt::ControlModifier);   // A B D C E
    PressKey(Qt::Key_Down, Qt::ControlModifier);   // A B D E C
    PressKey(Qt::Key_Delete, Qt::ControlModifier); // A B D E
    m_Prompts.AnswerText(QStringLiteral("Bee"));
    m_Prompts.AnswerText(QStringLiteral("3-4"));
    List()->SetCurSel(1);
    m_pDialog->OnEditScale(); // A Bee(3-4) D E
    ASSERT_EQ(Lines(), (QStringList{"ALL\tA", "3-4\tBee", "ALL\tD", "ALL\tE"}));
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 4);

    Undo();
    EXPECT_EQ(Lines(), (QStringList{"ALL\tA", "ALL\tB", "ALL\tD", "ALL\tE"}));
    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "D", "E", "C"}));
    Undo();
    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_FALSE(m_pDialog->IsListChanged());
    // Nothing left to undo: the keys do nothing.
    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_FALSE(m_pDialog->m_pUndoAction->isEnabled());
}

TEST_F(UndoTest, MovingDownAndBackUpLeavesWithoutAQuestion)
{
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(m_pDialog->IsListChanged());
    PressKey(Qt::Key_Up, Qt::ControlModifier);
    ASSERT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    LeaveWithoutQuestion();
}

TEST_F(UndoTest, UndoAfterASaveAsksOnLeaving)
{
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    m_Prompts.AnswerFile(PathOf(QStringLiteral("saved.msf")));
    m_pDialog->OnSaveMsfFile();
    ASSERT_FALSE(m_pDialog->IsListChanged());
    Undo();
    EXPECT_TRUE(m_pDialog->IsListChanged());
    EXPECT_TRUE(EscapeAsks());
    EXPECT_NE(m_pDialog->result(), QDialog::Rejected);
    // Redone, the list is the saved one again.
    RedoY();
    LeaveWithoutQuestion();
}

TEST_F(UndoTest, OpeningAFileInPlaceOfTheListIsOneStep)
{
    m_Prompts.AnswerFile(WriteFile(QStringLiteral("xy.msf"), MultipleScaleText({"X", "Y"})));
    m_Prompts.Answer(EAnswer::Yes);
    m_pDialog->OnOpenMsfFile();
    ASSERT_EQ(Names(), (QStringList{"X", "Y"}));
    EXPECT_FALSE(m_pDialog->IsListChanged());
    EXPECT_EQ(m_pDialog->m_pUndoAction->text(), QStringLiteral("&Undo Open \"xy.msf\""));

    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
    EXPECT_TRUE(m_pDialog->IsListChanged());
    RedoShiftZ();
    EXPECT_EQ(Names(), (QStringList{"X", "Y"}));
    EXPECT_FALSE(m_pDialog->IsListChanged());
}

TEST_F(UndoTest, AnAddedFileIsOneStepAndItsEditAnother)
{
    m_Prompts.AnswerFile(WriteFile(QStringLiteral("f.tun"), TuningFileText("Fifths")));
    m_Prompts.AnswerText(QStringLiteral("Renamed"));
    m_Prompts.CancelText();
    m_pDialog->OnAddScale();
    ASSERT_EQ(Names().back(), QStringLiteral("Renamed"));
    Undo();
    EXPECT_EQ(Names().back(), QStringLiteral("Fifths"));
    EXPECT_EQ(m_pDialog->m_pUndoAction->text(), QStringLiteral("&Undo Add \"Fifths\""));
    Undo();
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D", "E"}));
}
} // namespace
} // namespace quenbar::test
