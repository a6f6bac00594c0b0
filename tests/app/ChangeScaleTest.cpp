// "Change scale" beside the Scale window: degrees, the base, the recipe, the
// changes to the whole scale drawn before they are made, the Scala texts;
// each change one step that undo takes back to the same bytes.

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>

#include "CEditorFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/common/CEditorSession.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CScalaTextEditor.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CWholeScaleChanges.h"
#include "changescale/ScaleChanges.h"
#include "document/CReplaceScaleCommand.h"
#include "makescale/CScaleRecipe.h"
#include "tests/support/ChangeArgumentCases.h"

namespace quenbar::test
{
namespace
{
// The allowed gap when a key's position is compared, in cents; it covers only floating-point
// rounding.
constexpr double TOLERANCE_CENTS = 1e-6;
// Seven degrees above degree 0, the last being the period 2/1, so the degree table has 8 rows.
constexpr const char* JUST_MAJOR = "9/8 5/4 4/3 3/2 5/3 15/8 2/1";

// A recipe that fails to make its scale adds a non-fatal failure carrying its error, and its
// dataset is still returned.
CScaleDataset MadeScale(EGenerator eGenerator, const std::string& strIntervals, int nSteps,
                        const std::string& strName)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = eGenerator;
    Recipe.m_strIntervals = strIntervals;
    Recipe.m_nSteps = nSteps;
    Recipe.m_strName = strName;
    CMadeScale Made = Recipe.Make();
    EXPECT_TRUE(Made.m_bOk) << Made.m_strError;
    return Made.m_Dataset;
}

CScaleDataset JustMajor()
{
    // The intervals alone fix the degrees, so the step count is 0.
    return MadeScale(EGenerator::INTERVALS, JUST_MAJOR, 0, "Just major");
}

// Made by its recipe: 12 degrees in an octave, as the recipe says.
CScaleDataset TwelveEqual()
{
    // An equal scale needs no interval text; 12 steps divide the octave.
    return MadeScale(EGenerator::EQUAL, "", 12, "Twelve");
}

// Cents of a ratio, for example 3/2 gives about 701.955 and 2 gives 1200.
double Cents(double dRatio)
{
    return 1200.0 * std::log2(dRatio);
}

class ChangeScaleTest : public CEditorFixture
{
protected:
    // The scale under test goes second in the list after twelve-equal and is selected, so Scale(1)
    // is always the one being changed. The description and channels set here are what
    // UndoGivesBack checks survive.
    void Open(CScaleDataset Dataset)
    {
        Dataset.m_strDescription = "Kept through every change";
        // An ASSERT here returns from Open only; callers that must stop check HasFailure.
        ASSERT_TRUE(Dataset.SetChannelAssignment("2-3"));
        std::list<CScaleDataset> lstDatasets;
        lstDatasets.push_back(TwelveEqual());
        lstDatasets.push_back(std::move(Dataset));
        SetDatasets(std::move(lstDatasets), 1);
        ShowChangeScale();
    }

    // The Scale window of the selected scale, and "Change scale" beside it.
    void ShowChangeScale()
    {
        m_pDialog->show();
        // Opening the Scale window creates "Change scale" as its child, so the child is looked up
        // only after this call.
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        m_pChange = m_pWindow->findChild<CChangeScaleDialog*>();
        ASSERT_NE(m_pChange, nullptr) << "the Scale window opens \"Change scale\"";
        // Clearing the stack after the list is set up means the counts that tests check start at
        // zero.
        m_pDialog->UndoStack()->clear();
        m_pChange->m_pOpenButton->click();
        ASSERT_TRUE(m_pChange->isVisible());
        // The snapshot is taken once the dialog is open, so UndoGivesBack compares against the
        // list exactly as the test began.
        m_strBefore = SavedBytes();
    }

    // Serializes the whole document. A write error adds a non-fatal failure and returns whatever
    // was written.
    std::string SavedBytes()
    {
        std::ostringstream Stream;
        std::string strError;
        EXPECT_TRUE(m_pDialog->Document().WriteToStream(Stream, strError)) << strError;
        return Stream.str();
    }

    // Cents of key nKey above key nFrom in Scale(1); in just major key 64 is degree 4, so
    // KeyCents(64) is about 701.955. Keys are not bounds-checked.
    double KeyCents(int nKey, int nFrom = 60) const
    {
        const CScaleDataset& Dataset = Scale(1);
        return Cents(Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] /
                     Dataset.m_vdFreq[static_cast<std::size_t>(nFrom)]);
    }

    ::testing::AssertionResult KeyIs(int nKey, double dCents, int nFrom = 60) const
    {
        const double dActual = KeyCents(nKey, nFrom);
        if (std::abs(dActual - dCents) <= TOLERANCE_CENTS)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "key " << nKey << " lies " << dActual
                                             << " cents above key " << nFrom << ", not " << dCents;
    }

    // The change was one step named strUndo, kept the scale's other fields,
    // and undo gives back the list byte for byte.
    ::testing::AssertionResult UndoGivesBack(const QString& strUndo)
    {
        // This check comes first so that a change that was silently not made cannot pass as a
        // change that undid cleanly.
        if (SavedBytes() == m_strBefore)
            return ::testing::AssertionFailure() << "nothing changed";
        if (Scale(1).m_strDescription != "Kept through every change" ||
            Scale(1).GetChannelAssignmentText() != "2-3")
            return ::testing::AssertionFailure() << "the description or channels were lost";
        const QString strText = m_pDialog->m_pUndoAction->text();
        // The undo action's text names the last step; a different name means another command or a
        // second step came last.
        if (strText != QStringLiteral("&Undo ") + strUndo)
            return ::testing::AssertionFailure() << "undo reads " << strText.toStdString();
        // One trigger undoes one step; a change made as two steps would leave the bytes different.
        m_pDialog->m_pUndoAction->trigger();
        if (SavedBytes() != m_strBefore)
            return ::testing::AssertionFailure() << "undo did not give back the same bytes";
        return ::testing::AssertionSuccess();
    }

    CScaleWindow* m_pWindow = nullptr;
    CChangeScaleDialog* m_pChange = nullptr;
    std::string m_strBefore;
};

TEST_F(ChangeScaleTest, EditingOneDegreeOfJustIntonationChangesEveryKeyThatPlaysIt)
{
    Open(JustMajor());
    QTableWidget* pTable = m_pChange->m_pDegrees->m_pTable;
    ASSERT_EQ(pTable->rowCount(), 8) << "degree 0, six degrees and the period";
    EXPECT_EQ(pTable->item(2, CDegreeEditor::COL_INTERVAL)->text(), QStringLiteral("5/4"));
    EXPECT_EQ(pTable->item(7, CDegreeEditor::COL_INTERVAL)->text(), QStringLiteral("2/1"));

    // The Pythagorean third in place of the just one, typed into its cell.
    pTable->item(2, CDegreeEditor::COL_INTERVAL)->setText(QStringLiteral("81/64"));
    // The cell edit may not be committed at once, so the test waits for the single undo entry.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_pDialog->UndoStack()->count() == 1; }));
    // Key 62 is degree 2; 81/64 is about 407.82 cents above key 60.
    EXPECT_TRUE(KeyIs(62, Cents(81.0 / 64)));
    // Key 69 is key 62 one period (seven keys) up; key 55 below is one period down.
    EXPECT_TRUE(KeyIs(69, 1200.0 + Cents(81.0 / 64)));
    EXPECT_TRUE(KeyIs(55, -1200.0 + Cents(81.0 / 64)));
    // Keys 61 and 63 play other degrees and stay as they were.
    EXPECT_TRUE(KeyIs(61, Cents(9.0 / 8)));
    EXPECT_TRUE(KeyIs(63, Cents(4.0 / 3)));
    EXPECT_EQ(pTable->item(2, CDegreeEditor::COL_INTERVAL)->text(), QStringLiteral("81/64"));
    EXPECT_TRUE(m_pWindow->Dataset() != nullptr &&
                m_pWindow->Dataset()->m_vdFreq == Scale(1).m_vdFreq)
        << "the Scale window shows the change";
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Edit degree 2 of \"Just major\"")));
    // After undo the table shows the old ratio again, not just the list.
    EXPECT_EQ(pTable->item(2, CDegreeEditor::COL_INTERVAL)->text(), QStringLiteral("5/4"));
}

TEST_F(ChangeScaleTest, DegreesAreTypedAsCentsRatiosOrSteps)
{
    struct SCase
    {
        const char* m_szText;
        double m_dCents;
    };
    // "4\12" is four steps of twelve to the octave, 400 cents; "1\3<3>" is one of three equal
    // steps of the ratio 3, about 633.985 cents.
    for (const SCase& Case : {SCase{"390.0", 390.0}, SCase{"5/4", Cents(1.25)},
                              SCase{"4\\12", 400.0}, SCase{"1\\3<3>", Cents(3.0) / 3}})
    {
        // Each case opens just major afresh, so it does not start from the previous case's change.
        Open(JustMajor());
        EXPECT_TRUE(m_pChange->m_pDegrees->SetDegree(2, QString::fromUtf8(Case.m_szText)))
            << Case.m_szText << ": " << m_pChange->m_pDegrees->Message().toStdString();
        EXPECT_TRUE(KeyIs(62, Case.m_dCents)) << Case.m_szText;
    }
}

TEST_F(ChangeScaleTest, AFaultyDegreeIsNamedAndChangesNothing)
{
    Open(JustMajor());
    // An empty text, a non-number, a zero denominator and a negative ratio must each be refused
    // with a message.
    for (const char* szText : {"", "abc", "3/0", "-5/4"})
    {
        EXPECT_FALSE(m_pChange->m_pDegrees->SetDegree(2, QString::fromUtf8(szText))) << szText;
        EXPECT_FALSE(m_pChange->m_pDegrees->Message().isEmpty()) << szText;
    }
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0);
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

TEST_F(ChangeScaleTest, TheBaseMovesDegreeZeroKeepingTheDegrees)
{
    Open(JustMajor());
    // Degree 0 moves to key 57 at 220 Hz. Key 59, two keys up, must still lie 5/4 above it.
    m_pChange->m_pDegrees->m_pBaseKey->setValue(57);
    m_pChange->m_pDegrees->m_pBaseFreq->setText(QStringLiteral("220"));
    ASSERT_TRUE(m_pChange->m_pDegrees->SetBase()) << m_pChange->m_pDegrees->Message().toStdString();
    EXPECT_NEAR(Scale(1).m_vdFreq[57], 220.0, 1e-6);
    EXPECT_TRUE(KeyIs(59, Cents(5.0 / 4), 57));
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Set degree 0 of \"Just major\"")));
}

TEST_F(ChangeScaleTest, AScaleWithNoPeriodIsShownAs128Keys)
{
    CScaleDataset Dataset = TwelveEqual();
    // The frequencies grow quadratically (100, 137.5, 176 Hz for keys 0 to 2), so no period
    // repeats and each key becomes its own row.
    for (int nKey = 0; nKey < 128; ++nKey)
        Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] = 100.0 + 37.0 * nKey + nKey * nKey * 0.5;
    Open(Dataset);
    EXPECT_EQ(m_pChange->m_pDegrees->m_pTable->rowCount(), 128);
    EXPECT_TRUE(m_pChange->m_pDegrees->m_pSummary->text().contains(QStringLiteral("128 keys")));
}

TEST_F(ChangeScaleTest, AMadeScaleIsEditedAsItsRecipe)
{
    Open(MadeScale(EGenerator::EQUAL, "", 19, "Nineteen"));
    // Only a scale that carries a recipe shows the recipe box.
    ASSERT_FALSE(m_pChange->m_pDegrees->m_pRecipeBox->isHidden());
    QString strRecipe = m_pChange->m_pDegrees->m_pRecipe->toPlainText();
    ASSERT_TRUE(strRecipe.contains(QStringLiteral("Quenbar.Steps = 19")))
        << strRecipe.toStdString();
    strRecipe.replace(QStringLiteral("Quenbar.Steps = 19"), QStringLiteral("Quenbar.Steps = 22"));
    m_pChange->m_pDegrees->m_pRecipe->setPlainText(strRecipe);
    ASSERT_TRUE(m_pChange->m_pDegrees->ApplyRecipe())
        << m_pChange->m_pDegrees->Message().toStdString();
    // One step of 22 is about 54.55 cents; key 82 is 22 keys up, a full octave.
    EXPECT_TRUE(KeyIs(61, 1200.0 / 22));
    EXPECT_TRUE(KeyIs(82, 1200.0));
    EXPECT_EQ(Scale(1).m_strName, "Nineteen");
    const std::optional<CScaleRecipe> optRecipe = CScaleRecipe::ReadFrom(Scale(1));
    ASSERT_TRUE(optRecipe.has_value()) << "the list keeps the recipe";
    EXPECT_EQ(optRecipe->m_nSteps, 22);
    // 23 rows are degree 0 plus 22 degrees, the last of them the octave.
    EXPECT_EQ(m_pChange->m_pDegrees->m_pTable->rowCount(), 23) << "the degrees follow";
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Edit the recipe of \"Nineteen\"")));

    // This runs after undo, on the 19-step scale; steps that are not a number are refused with a
    // message.
    m_pChange->m_pDegrees->m_pRecipe->setPlainText(QStringLiteral("Quenbar.Steps = many"));
    EXPECT_FALSE(m_pChange->m_pDegrees->ApplyRecipe());
    EXPECT_FALSE(m_pChange->m_pDegrees->Message().isEmpty());
}

TEST_F(ChangeScaleTest, StretchingTwelveEqualIsDrawnFirstThenMade)
{
    Open(TwelveEqual());
    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pWhole);
    CWholeScaleChanges* pWhole = m_pChange->m_pWhole;
    // Choosing the change draws it over all 128 keys in the plot but makes nothing until Apply.
    pWhole->Choose(CWholeScaleChanges::STRETCH, QStringLiteral("1202.0"));
    EXPECT_EQ(pWhole->Message(), QString());
    ASSERT_EQ(m_pWindow->m_pPlot->Preview().Rows().size(), 128u) << "the change is drawn";
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0) << "drawing it changes nothing";
    ASSERT_TRUE(pWhole->m_pApply->isEnabled());
    pWhole->m_pApply->click();
    // Key 72 is twelve keys up, so the octave is now 1202 cents; each step is 1202/12, about
    // 100.17 cents.
    EXPECT_TRUE(KeyIs(72, 1202.0));
    EXPECT_TRUE(KeyIs(61, 1202.0 / 12));
    EXPECT_TRUE(KeyIs(48, -1202.0));
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Stretch \"Twelve\"")));

    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pDegrees);
    // Leaving the whole-scale page clears the drawn change.
    EXPECT_TRUE(m_pWindow->m_pPlot->Preview().Rows().empty()) << "only its page draws";
}

// A change belongs to the scale it was typed for: once another scale is
// selected it is neither drawn nor applied there; a change made stays typed
// for the scale it was made to.
TEST_F(ChangeScaleTest, ATypedChangeDoesNotFollowTheSelectionToAnotherScale)
{
    Open(JustMajor());
    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pWhole);
    CWholeScaleChanges* pWhole = m_pChange->m_pWhole;
    // The value is typed key by key as a user would type it, and the change is then picked in the
    // combo box.
    QTest::keyClicks(pWhole->m_pFirst, QStringLiteral("1203.0"));
    pWhole->m_pChange->setCurrentIndex(CWholeScaleChanges::STRETCH);
    ASSERT_EQ(m_pWindow->m_pPlot->Preview().Rows().size(), 128u) << "the change is drawn";
    ASSERT_TRUE(pWhole->Apply());
    EXPECT_TRUE(KeyIs(67, 1203.0));
    // Key 64 is 3/2 stretched in proportion: 701.955 × 1203/1200 gives about 703.71 cents.
    EXPECT_TRUE(KeyIs(64, Cents(1.5) * 1203.0 / 1200.0));
    EXPECT_EQ(pWhole->m_pFirst->text(), QStringLiteral("1203.0")) << "kept for its own scale";
    const std::string strAfter = SavedBytes();

    // The other scale, selected in the list as a user does.
    List()->setFocus();
    // With the list focused, Up moves the selection from index 1 to index 0.
    PressKey(Qt::Key_Up);
    ASSERT_EQ(Selected(), 0);
    EXPECT_EQ(m_pWindow->Dataset()->m_strName, "Twelve");
    EXPECT_TRUE(m_pWindow->m_pPlot->Preview().Rows().empty())
        << "the stretch is drawn over another scale";
    // The typed change stays on the page but cannot be applied to the newly selected scale.
    EXPECT_FALSE(pWhole->m_pApply->isEnabled());
    EXPECT_FALSE(pWhole->Apply());
    EXPECT_EQ(SavedBytes(), strAfter) << "Apply changed another scale";
    EXPECT_EQ(pWhole->m_pChange->currentIndex(), CWholeScaleChanges::STRETCH);
}

// 12-equal as another program writes it, without the recipe the editor
// adds: its keys repeat by one step, and it is still an octave of 12 degrees.
TEST_F(ChangeScaleTest, TwelveEqualAddedFromAPlainFileIsStretchedAsAnOctave)
{
    // The file gives only notes 0 and 12 with no recipe, so the editor has to find the period from
    // the keys themselves.
    const QString strPath =
        WriteFile(QStringLiteral("twelve.tun"),
                  "[Scale Begin]\nFormat = \"Orvelia-TUN\"\nFormatVersion = 200\n[Info]\n"
                  "Name = \"Plain twelve\"\nDescription = \"Kept through every change\"\n"
                  "[Assignment]\nMIDIChannel = \"2-3\"\n[Exact Tuning]\nBaseFreq = 8.175798916\n"
                  "Note 0 = 0\nNote 12 = 1200\n[Scale End]\n");
    SetDatasets({JustMajor()}, 0);
    // Answers are queued in the order the add flow meets its boxes: the file path, then two text
    // boxes that are cancelled.
    m_Prompts.AnswerFile(strPath);
    m_Prompts.CancelText();
    m_Prompts.CancelText();
    m_pDialog->OnAddScale();
    ASSERT_EQ(Names(), (QStringList{"Just major", "Plain twelve"}));
    ASSERT_EQ(Selected(), 1);
    ASSERT_FALSE(CScaleRecipe::ReadFrom(Scale(1)).has_value()) << "the file carries no recipe";
    ShowChangeScale();
    // ASSERTs inside ShowChangeScale return only from it, so the test stops here if any of them
    // failed.
    ASSERT_FALSE(HasFailure());

    EXPECT_EQ(m_pChange->m_pDegrees->m_pTable->rowCount(), 13)
        << "degree 0, eleven degrees and the octave";
    EXPECT_TRUE(m_pChange->m_pDegrees->m_pSummary->text().startsWith(
        QStringLiteral("12 degrees in a period of")))
        << m_pChange->m_pDegrees->m_pSummary->text().toStdString();
    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pWhole);
    m_pChange->m_pWhole->Choose(CWholeScaleChanges::STRETCH, QStringLiteral("1202.0"));
    ASSERT_TRUE(m_pChange->m_pWhole->Apply()) << m_pChange->m_pWhole->Message().toStdString();
    EXPECT_TRUE(KeyIs(72, 1202.0));
    EXPECT_TRUE(KeyIs(61, 1202.0 / 12));
    EXPECT_TRUE(KeyIs(48, -1202.0));
    // Key 127 is 67 steps above key 60, so it lies 67 × 1202/12 cents up.
    EXPECT_TRUE(KeyIs(127, 67 * 1202.0 / 12));
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Stretch \"Plain twelve\"")));
    EXPECT_TRUE(KeyIs(72, 1200.0));
}

TEST_F(ChangeScaleTest, RotatingAMajorScaleGivesItsDorianMode)
{
    Open(JustMajor());
    // Rotating by one makes degree 1 (9/8) the new degree 0, dividing every ratio by 9/8: 5/4
    // gives 10/9, 4/3 gives 32/27, and 9/4 gives 2.
    m_pChange->m_pWhole->Choose(CWholeScaleChanges::ROTATE, QStringLiteral("1"));
    ASSERT_TRUE(m_pChange->m_pWhole->Apply()) << m_pChange->m_pWhole->Message().toStdString();
    const double adDorian[] = {10.0 / 9, 32.0 / 27, 4.0 / 3, 40.0 / 27, 5.0 / 3, 16.0 / 9, 2.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(KeyIs(61 + i, Cents(adDorian[i])));
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Rotate \"Just major\"")));
}

TEST_F(ChangeScaleTest, AChangeATuningFileCannotHoldIsRefusedNamingTheKey)
{
    Open(TwelveEqual());
    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pWhole);
    // 1,300,000 cents is over a thousand octaves, more than a tuning file can hold. The message
    // names the first key that cannot be stored.
    m_pChange->m_pWhole->Choose(CWholeScaleChanges::TRANSPOSE, QStringLiteral("1300000.0"));
    EXPECT_TRUE(m_pChange->m_pWhole->Message().startsWith(QStringLiteral("Key ")))
        << m_pChange->m_pWhole->Message().toStdString();
    EXPECT_FALSE(m_pChange->m_pWhole->m_pApply->isEnabled());
    // A refused change is not drawn either.
    EXPECT_TRUE(m_pWindow->m_pPlot->Preview().Rows().empty());
    EXPECT_FALSE(m_pChange->m_pWhole->Apply());
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

TEST_F(ChangeScaleTest, FaultyValuesOfWholeScaleChangesAreNamed)
{
    Open(TwelveEqual());
    struct SCase
    {
        CWholeScaleChanges::EChange m_eChange;
        const char* m_szFirst;
        const char* m_szSecond;
    };
    // Each case pairs an invalid first or second value with its change. Each must show a message
    // and be refused, and the list must stay as it was.
    for (const SCase& Case : {SCase{CWholeScaleChanges::RETUNE, "128", "440"},
                              SCase{CWholeScaleChanges::RETUNE, "69", "-1"},
                              SCase{CWholeScaleChanges::ROTATE, "one", ""},
                              SCase{CWholeScaleChanges::APPROXIMATE, "0", ""},
                              SCase{CWholeScaleChanges::APPROXIMATE, "5", "1000"},
                              SCase{CWholeScaleChanges::EQUALIZE, "0", ""},
                              SCase{CWholeScaleChanges::STRETCH, "x", ""}})
    {
        m_pChange->m_pWhole->Choose(Case.m_eChange, QString::fromUtf8(Case.m_szFirst),
                                    QString::fromUtf8(Case.m_szSecond));
        EXPECT_FALSE(m_pChange->m_pWhole->Message().isEmpty()) << Case.m_szFirst;
        EXPECT_FALSE(m_pChange->m_pWhole->Apply()) << Case.m_szFirst;
    }
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

// The values typed into the fields of whole-scale changes, key by key: the
// sentence shown and whether the change can be applied are those of the one
// reader of change values, and quenbar-tool modify takes and refuses the same
// values (tests/tools).
TEST_F(ChangeScaleTest, TypedValuesAreTakenOrRefusedAsByTheTool)
{
    Open(TwelveEqual());
    CWholeScaleChanges* pWhole = m_pChange->m_pWhole;
    m_pChange->m_pTabs->setCurrentWidget(pWhole);
    for (const SChangeArgumentCase& Case : ChangeArgumentCases())
    {
        SCOPED_TRACE(std::string(Case.m_pszFirst) + " | " + Case.m_pszSecond);
        // The combo index is cast straight from the shared case's change, so both enums must list
        // the changes in the same order.
        pWhole->m_pChange->setCurrentIndex(static_cast<int>(Case.m_eChange));
        // The fields are cleared first, so typed text does not join the previous case's text.
        pWhole->ClearValues();
        QTest::keyClicks(pWhole->m_pFirst, QString::fromUtf8(Case.m_pszFirst));
        // The second field is typed into only when the change shows it.
        if (!pWhole->m_pSecond->isHidden())
            QTest::keyClicks(pWhole->m_pSecond, QString::fromUtf8(Case.m_pszSecond));
        EXPECT_EQ(pWhole->Message().toStdString(), Case.m_pszMessage);
        // Apply is enabled exactly when the expected message is empty.
        EXPECT_EQ(pWhole->m_pApply->isEnabled(), *Case.m_pszMessage == '\0');
    }
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

// Undo after any change gives back the list byte for byte.
TEST_F(ChangeScaleTest, UndoAfterEveryChangeGivesBackTheSameBytes)
{
    struct SCase
    {
        CWholeScaleChanges::EChange m_eChange;
        const char* m_szFirst;
        const char* m_szSecond;
        const char* m_szUndo;
    };
    for (const SCase& Case : {
             // Every change runs on two scales, just major and one given in cents without simple
             // ratios.
             SCase{CWholeScaleChanges::TRANSPOSE, "3/2", "", "Transpose"},
             SCase{CWholeScaleChanges::RETUNE, "69", "432", "Retune"},
             SCase{CWholeScaleChanges::STRETCH, "1203.5", "", "Stretch"},
             SCase{CWholeScaleChanges::ROTATE, "2", "", "Rotate"},
             SCase{CWholeScaleChanges::APPROXIMATE, "6", "", "Approximate"},
             SCase{CWholeScaleChanges::APPROXIMATE, "6", "15", "Approximate"},
             SCase{CWholeScaleChanges::EQUALIZE, "12", "", "Equalize"},
         })
    {
        for (const CScaleDataset& Start :
             {JustMajor(), MadeScale(EGenerator::INTERVALS, "110.0 250.0 498.0 1200.0", 0, "Odd")})
        {
            Open(Start);
            m_pChange->m_pWhole->Choose(Case.m_eChange, QString::fromUtf8(Case.m_szFirst),
                                        QString::fromUtf8(Case.m_szSecond));
            ASSERT_TRUE(m_pChange->m_pWhole->Apply())
                << Case.m_szUndo << ": " << m_pChange->m_pWhole->Message().toStdString();
            // Simple ratios approximated stay as they are.
            if (SavedBytes() == m_strBefore)
                continue;
            // The expected undo name is the change followed by the scale's quoted name, for
            // example Transpose "Just major".
            EXPECT_TRUE(UndoGivesBack(QString::fromUtf8(Case.m_szUndo) + QStringLiteral(" \"") +
                                      QString::fromStdString(Start.m_strName) +
                                      QStringLiteral("\"")))
                << Case.m_szUndo << " " << Case.m_szFirst;
        }
    }
}

TEST_F(ChangeScaleTest, ScalaTextsWithAnErrorChangeNothing)
{
    Open(JustMajor());
    CScalaTextEditor* pScala = m_pChange->m_pScala;
    const QString strOwn = pScala->m_pScaleText->toPlainText();
    ASSERT_TRUE(strOwn.contains(QStringLiteral("5/4")) || strOwn.contains(QStringLiteral("386.")))
        << strOwn.toStdString();
    // A text equal to what the scale already gives has nothing to apply.
    EXPECT_FALSE(pScala->m_pApply->isEnabled()) << "its own texts change nothing";
    EXPECT_FALSE(pScala->Apply());

    // The note count "many" is not a number, so the message names the .scl text and its line.
    pScala->m_pScaleText->setPlainText(QStringLiteral("! broken\nbroken\nmany\n5/4\n"));
    EXPECT_TRUE(pScala->Message().startsWith(QStringLiteral("Scale (.scl): Line ")))
        << pScala->Message().toStdString();
    EXPECT_FALSE(pScala->m_pApply->isEnabled());
    EXPECT_FALSE(pScala->Apply());
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0);
    EXPECT_TRUE(SavedBytes() == m_strBefore);

    // Restoring the original text clears the message but still leaves nothing to apply.
    pScala->m_pScaleText->setPlainText(strOwn);
    EXPECT_EQ(pScala->Message(), QString());
    EXPECT_FALSE(pScala->Apply());
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0);
}

TEST_F(ChangeScaleTest, EditedScalaTextsAreApplied)
{
    Open(TwelveEqual());
    CScalaTextEditor* pScala = m_pChange->m_pScala;
    // Five steps of 240 cents with an empty mapping: key 61 plays 240 cents and key 65, five keys
    // up, plays 2/1.
    pScala->m_pScaleText->setPlainText(QStringLiteral("! five\nFive\n5\n240.0\n480.0\n720.0\n"
                                                      "960.0\n2/1\n"));
    pScala->m_pMappingText->setPlainText(QString());
    EXPECT_EQ(pScala->Message(), QString());
    ASSERT_TRUE(pScala->Apply());
    EXPECT_TRUE(KeyIs(61, 240.0));
    EXPECT_TRUE(KeyIs(65, 1200.0));
    EXPECT_TRUE(UndoGivesBack(QStringLiteral("Apply Scala texts to \"Twelve\"")));
}

TEST_F(ChangeScaleTest, TheWindowFitsAScreenOf1600By1000)
{
    Open(JustMajor());
    for (int nTab = 0; nTab < m_pChange->m_pTabs->count(); ++nTab)
    {
        // Each tab is made current in turn, because the size hint follows the visible page.
        m_pChange->m_pTabs->setCurrentIndex(nTab);
        const QSize Needed = m_pChange->minimumSizeHint();
        EXPECT_LE(Needed.width(), 1600) << nTab;
        EXPECT_LE(Needed.height(), 1000) << nTab;
    }
    EXPECT_LE(m_pChange->width(), 1600);
    EXPECT_LE(m_pChange->height(), 1000);
    EXPECT_LE(m_pWindow->minimumSizeHint().width(), 1600) << "the Scale window's buttons";
}

TEST_F(ChangeScaleTest, ThePlayerFollowsTheListWhileTheScaleWindowIsHidden)
{
    Open(JustMajor());
    auto* pPanel = m_pWindow->findChild<CScalePlayPanel*>();
    ASSERT_NE(pPanel, nullptr);
    m_pWindow->hide();
    // Hiding the Scale window must hide "Change scale" too.
    EXPECT_FALSE(m_pChange->isVisible()) << "Change scale goes with the Scale window";

    // The change is made through the document alone, bypassing both windows, to show that the
    // player follows the list.
    const CChangeResult Result = TransposeScale(Scale(1), CInterval::FromRatio(3, 2));
    ASSERT_TRUE(Result.IsOk()) << Result.m_strError;
    m_pDialog->Execute(
        std::make_unique<CReplaceScaleCommand>(1, Result.m_Dataset, "Transpose \"Just major\""));
    // Channels 2 and 3 play the changed scale from the next note on.
    for (const int nChannel : {2, 3})
    {
        // Both channels of the "2-3" assignment must have the list's key 60.
        EXPECT_DOUBLE_EQ(pPanel->m_pPlayer->Tables().m_vTables[nChannel][60], Scale(1).m_vdFreq[60])
            << "channel " << nChannel;
    }
    EXPECT_NEAR(KeyCents(60, 60), 0.0, 1e-9);
    // Channel 2's key 60 lies a fifth above 261.6255653 Hz, within 1e-4 cents.
    EXPECT_NEAR(Cents(pPanel->m_pPlayer->Tables().m_vTables[2][60] / 261.6255653), Cents(1.5),
                1e-4);
}

TEST_F(ChangeScaleTest, AChangeWorkedOutFromAnotherScaleThanTheListHoldsIsNotMade)
{
    Open(JustMajor());
    CScaleDataset Other = TwelveEqual();
    // The list moved on while the hidden window kept the old scale.
    m_pWindow->hide();
    // Key 60 is raised by a factor of 1.001 behind the hidden window, and the snapshot is retaken
    // after it.
    AlterScale(1, [](CScaleDataset& Dataset) { Dataset.m_vdFreq[60] *= 1.001; });
    m_strBefore = SavedBytes();
    // Other was not worked out from the scale the list now holds, so Commit must add no step and
    // change no byte.
    m_pChange->Commit(Other, "Replace");
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0);
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

TEST_F(ChangeScaleTest, CtrlZInChangeScaleTakesTheChangeBack)
{
    Open(JustMajor());
    m_pChange->activateWindow();
    // Keyboard shortcuts reach the dialog only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pChange));
    ASSERT_TRUE(m_pChange->m_pDegrees->SetDegree(1, QStringLiteral("10/9")));
    ASSERT_TRUE(KeyIs(61, Cents(10.0 / 9)));
    QTest::keyClick(m_pChange, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SavedBytes() == m_strBefore);
    // Ctrl+Y redoes the step that Ctrl+Z took back.
    QTest::keyClick(m_pChange, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(KeyIs(61, Cents(10.0 / 9)));
}

// One change walked from "Change scale" to the document and back by undo: the
// document tells the session once per change, the session tells each of its
// listeners once, and the synthesizer gets new tables once, made from the
// document's copy of the scale, not from a window's older one.
TEST_F(ChangeScaleTest, OneChangeReachesEachListenerOnceAndTheSynthesizerOnce)
{
    Open(TwelveEqual());
    auto* pPanel = m_pWindow->findChild<CScalePlayPanel*>();
    ASSERT_NE(pPanel, nullptr);
    CEditorSession& Session = m_pDialog->Session();
    int nDocumentCalls = 0;
    // Counts the document's notifications directly; the observer is removed at the end by its id.
    const int nObserver = Session.Document().AddObserver([&] { ++nDocumentCalls; });
    QSignalSpy Changed(&Session, &CEditorSession::ListChanged);
    QSignalSpy Selected(&Session, &CEditorSession::SelectionChanged);
    QSignalSpy Shown(m_pWindow, &CScaleWindow::DatasetShown);
    QSignalSpy Tables(pPanel->m_pPlayer, &CScalePlayer::TablesChanged);
    // Key 72 of the editor's keys as the synthesizer has it, and as the
    // document has it, at each refresh of the tables.
    std::vector<std::pair<double, double>> vKey72;
    // At each table refresh, records what the synthesizer plays and what the document holds for
    // key 72.
    QObject::connect(pPanel->m_pPlayer, &CScalePlayer::TablesChanged,
                     [&]
                     {
                         vKey72.emplace_back(
                             pPanel->m_pPlayer->Tables().m_vTables[EDITOR_CHANNEL][72],
                             Session.SelectedDataset()->m_vdFreq[72]);
                     });

    m_pChange->m_pTabs->setCurrentWidget(m_pChange->m_pWhole);
    m_pChange->m_pWhole->Choose(CWholeScaleChanges::STRETCH, QStringLiteral("1202.0"));
    ASSERT_TRUE(m_pChange->m_pWhole->Apply()) << m_pChange->m_pWhole->Message().toStdString();
    EXPECT_TRUE(KeyIs(72, 1202.0));
    m_pDialog->m_pUndoAction->trigger();
    EXPECT_TRUE(KeyIs(72, 1200.0));

    // Two calls and two list signals come from one apply and one undo.
    EXPECT_EQ(nDocumentCalls, 2);
    EXPECT_EQ(Changed.count(), 2);
    EXPECT_EQ(Selected.count(), 0) << "the selection stayed on the changed scale";
    EXPECT_EQ(Shown.count(), 2) << "the Scale window showed each change once";
    ASSERT_EQ(Tables.count(), 2) << "the synthesizer's tables came once per change";
    ASSERT_EQ(vKey72.size(), 2u);
    for (const auto& [dPlayed, dListed] : vKey72)
        EXPECT_EQ(dPlayed, dListed);
    // The first refresh came from the stretch to 1202 cents, so key 72 was higher then than after
    // undo.
    EXPECT_GT(vKey72[0].first, vKey72[1].first) << "stretched first, then as it was";
    Session.Document().RemoveObserver(nObserver);
}
} // namespace
} // namespace quenbar::test
