// Making scales in the editor: "New scale…" shows and plays the scale as its
// fields are typed, names faulty fields and adds the scale as one step;
// "Lay across channels…" adds one copy per channel as one step.

#include <cmath>
#include <list>
#include <set>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QUndoStack>

#include "CEditorFixture.h"
#include "app/newscale/CChannelLayoutDialog.h"
#include "app/newscale/CNewScaleDialog.h"
#include "app/newscale/CScaleMakerMenu.h"
#include "app/newscale/CScalePreview.h"
#include "app/scaleviews/CNoteTableModel.h"
#include "app/scaleviews/CNoteTableView.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scaleviews/CScalePlot.h"
#include "makescale/CScaleRecipe.h"
#include "scale/ExactTuning.h"
#include "sound/CSynthEngine.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar::test
{
namespace
{
// Frequency expected on key 60 when no other reference is set, as the first test's table check
// shows.
constexpr double MIDDLE_C = 261.6255653;
// The name the dialog proposes for the rank-2 scale built in the first test. It is checked as the
// placeholder, as the list line and as the start of the description.
constexpr const char* MEANTONE_NAME = "Rank-2: 696.578 up 8, down 3, period 2/1";

::testing::AssertionResult NearInCents(double dActual, double dExpected, double dCents)
{
    // The difference is the interval in cents, 1200·log2 of the ratio. For example, 441 Hz against
    // 440 Hz gives about 3.93 cents. A non-finite difference, from a zero, negative or infinite
    // input, always fails.
    const double dDiff = 1200.0 * std::log2(dActual / dExpected);
    if (std::isfinite(dDiff) && std::fabs(dDiff) <= dCents)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << dActual << " Hz is " << dDiff << " cents from " << dExpected << " Hz";
}

// The letters after '&' in the texts of the widgets a user sees in pWindow:
// each one may stand for one command only.
::testing::AssertionResult LettersAreDistinct(const QWidget* pWindow)
{
    // The set holds the lower-cased letters seen so far. lstTexts keeps the texts that took them,
    // so a failure can list what was already in use.
    std::set<QChar> setLetters;
    QStringList lstTexts;
    for (const QWidget* pWidget : pWindow->findChildren<QWidget*>())
    {
        // Widgets hidden relative to the window, such as the pages of a stack not shown, are
        // skipped. Each page is therefore judged only with what the user sees on it.
        if (!pWidget->isVisibleTo(pWindow))
            continue;
        QString strText;
        if (const auto* pButton = qobject_cast<const QAbstractButton*>(pWidget))
            strText = pButton->text();
        else if (const auto* pLabel = qobject_cast<const QLabel*>(pWidget))
            strText = pLabel->buddy() != nullptr ? pLabel->text() : QString();
        // Only the first '&' is looked at. A text without one, or ending in one, takes no letter.
        const int nAmp = strText.indexOf(QLatin1Char('&'));
        if (nAmp < 0 || nAmp + 1 >= strText.size())
            continue;
        const QChar chLetter = strText.at(nAmp + 1).toLower();
        // The second member of insert's result is false when the letter is already in the set,
        // which makes this a duplicate.
        if (!setLetters.insert(chLetter).second)
            return ::testing::AssertionFailure()
                   << "'" << QString(chLetter).toStdString() << "' of \"" << strText.toStdString()
                   << "\" is taken (" << lstTexts.join(QStringLiteral(", ")).toStdString() << ")";
        lstTexts.append(strText);
    }
    return ::testing::AssertionSuccess();
}

class NewScaleTest : public CEditorFixture
{
protected:
    // Every test here starts with scales A and B, B selected, and the editor window shown and
    // active. The shortcuts sent below as key presses must reach that window.
    void SetUp() override
    {
        CEditorFixture::SetUp();
        SetScales({"A", "B"}, 1);
        m_pDialog->show();
        m_pDialog->activateWindow();
        // qWaitForWindowActive gives up after its timeout and returns false. The test then stops
        // instead of sending keys to an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    }

    CScaleMakerMenu* Maker() const { return m_pDialog->m_pMakerMenu; }

    // Presses Ctrl+N and returns the dialog that the maker menu keeps. A missing dialog is
    // reported but not asserted, so each caller asserts on the null itself.
    CNewScaleDialog* OpenNewScale()
    {
        PressKey(Qt::Key_N, Qt::ControlModifier);
        CNewScaleDialog* pNew = Maker()->NewScaleDialog();
        EXPECT_NE(pNew, nullptr) << "Ctrl+N opens New scale";
        if (pNew != nullptr)
        {
            EXPECT_TRUE(pNew->isVisible());
            // No sound device is opened by a test.
            pNew->m_pPreview->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
        }
        return pNew;
    }

    static void Type(QLineEdit* pEdit, const QString& strText)
    {
        // Selecting all first makes the typed text replace the content. keyClicks sends real key
        // events, so the handlers that react to typing run.
        pEdit->selectAll();
        QTest::keyClicks(pEdit, strText);
    }

    static double TableFreq(const CNewScaleDialog& Dialog, int nKey)
    {
        const auto& vRows = Dialog.m_pPreview->m_pTableModel->Table().Rows();
        // Frequency of key nKey in the preview table. An empty table, as with faulty fields, gives
        // 0, which NearInCents rejects.
        return vRows.empty() ? 0.0 : vRows[static_cast<std::size_t>(nKey)].m_dFreq;
    }
};

TEST_F(NewScaleTest, RankTwoMeantoneIsSeenPlayedAddedSavedAndTakenBack)
{
    CNewScaleDialog* pNew = OpenNewScale();
    ASSERT_NE(pNew, nullptr);
    // Choosing the page in the generator box also switches the stacked pages, as the next check
    // shows.
    pNew->m_pGeneratorBox->setCurrentIndex(CNewScaleDialog::PAGE_RANK2);
    EXPECT_EQ(pNew->m_pPages->currentIndex(), CNewScaleDialog::PAGE_RANK2);
    Type(pNew->m_pGeneratorEdit, QStringLiteral("696.578"));
    Type(pNew->m_pDownEdit, QStringLiteral("3"));
    // Twelve notes from the sizes offered: Eb to G#.
    const int nTwelve = pNew->m_pMosBox->findData(12);
    ASSERT_GE(nTwelve, 0) << "12 is a size of the meantone chain";
    for (const int nSize : {5, 7, 19, 31})
        EXPECT_GE(pNew->m_pMosBox->findData(nSize), 0) << nSize;
    pNew->m_pMosBox->setCurrentIndex(nTwelve);
    // setCurrentIndex does not emit activated, so the signal is sent by hand. This lets the dialog
    // fill the step fields from the chosen size: 8 up, 3 down and degree 0 make 12 notes.
    emit pNew->m_pMosBox->activated(nTwelve);
    EXPECT_EQ(pNew->m_pUpEdit->text(), "8");
    EXPECT_EQ(pNew->m_pDownEdit->text(), "3");
    ASSERT_TRUE(pNew->IsValid()) << pNew->ErrorText().toStdString();
    EXPECT_TRUE(pNew->m_pAddButton->isEnabled());
    EXPECT_FALSE(pNew->m_pErrorLabel->isVisibleTo(pNew));
    // The name field is left empty, so the placeholder is the name the added scale receives (see
    // the list check after Add).
    EXPECT_EQ(pNew->m_pNameEdit->placeholderText(), MEANTONE_NAME);

    // The table and the picture show the scale as typed: middle C, the
    // tempered fifth and the pure major third of quarter-comma meantone.
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 60), MIDDLE_C, 1e-6));
    // Key 67 is one generator above key 60: 696.578 cents, a ratio of 2^(696.578/1200) ≈ 1.4954.
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 67), MIDDLE_C * std::exp2(696.578 / 1200), 1e-6));
    // Key 64 is four generators up, less two periods: 4 × 696.578 − 2400 = 386.312 cents. That is
    // within 0.01 cent of 5/4 (386.314 cents).
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 64), MIDDLE_C * 5.0 / 4, 0.01));
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 72), MIDDLE_C * 2, 1e-6));
    // The plot is given a full table of 128 rows, one for each key.
    EXPECT_EQ(pNew->m_pPreview->m_pPlot->Table().Rows().size(), 128u);

    // Played: the piano reaches the player, and what the player is given
    // sounds the scale's keys on the editor's channel.
    CPianoKeyboard* pKeyboard = pNew->m_pPreview->m_pKeyboard;
    // Pressing the mouse in the key's rectangle holds exactly that note on the keyboard.
    QTest::mousePress(pKeyboard, Qt::LeftButton, Qt::NoModifier, pKeyboard->KeyRect(64).center());
    EXPECT_EQ(pKeyboard->HeldNotes().count(64), 1u);
    // The device opens on a thread of its own; its failure reaches the status.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return pNew->m_pPreview->m_pStatus->text() == "No audio output"; }, 30000))
        << "the note went to the player, which found no server: "
        << pNew->m_pPreview->m_pStatus->text().toStdString();
    QTest::mouseRelease(pKeyboard, Qt::LeftButton, Qt::NoModifier, pKeyboard->KeyRect(64).center());
    ASSERT_NE(pNew->m_pPreview->Dataset(), nullptr);
    CSynthEngine Engine;
    // The preview's dataset is turned into channel tables on its own, with an empty list of
    // scales. A fresh engine at 48000 Hz then plays it on the editor's channel.
    Engine.SetTables(MakeChannelTables(std::list<CScaleDataset>(), pNew->m_pPreview->Dataset()));
    Engine.Reset(48000.0);
    EXPECT_TRUE(
        NearInCents(Engine.Synth().NoteFrequency(EDITOR_CHANNEL, 64), MIDDLE_C * 5.0 / 4, 0.01));
    // Key 63 is three generators down, raised two periods: 2400 − 3 × 696.578 = 310.266 cents, a
    // ratio of about 1.19628.
    EXPECT_TRUE(
        NearInCents(Engine.Synth().NoteFrequency(EDITOR_CHANNEL, 63), MIDDLE_C * 1.1962790, 0.01))
        << "E flat, three fifths down";

    // Add closes the dialog, appends the scale at index 2, selects it and assigns it to all
    // channels.
    QTest::mouseClick(pNew->m_pAddButton, Qt::LeftButton);
    EXPECT_FALSE(pNew->isVisible());
    ASSERT_EQ(Names(), (QStringList{"A", "B", MEANTONE_NAME}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(ListMatchesCollection());
    EXPECT_EQ(Lines().back(), QStringLiteral("ALL\t") + MEANTONE_NAME) << "for all channels";
    // rfind at position 0 is a prefix test: the description starts with the name.
    EXPECT_EQ(Scale(2).m_strDescription.rfind(MEANTONE_NAME, 0), 0u) << Scale(2).m_strDescription;
    // The whole addition is one undo step, and the step's text names the scale.
    EXPECT_EQ(m_pDialog->m_pUndoAction->text(),
              QStringLiteral("&Undo Add \"") + MEANTONE_NAME + QStringLiteral("\""));

    const QString strPath = PathOf(QStringLiteral("made.msf"));
    m_Prompts.AnswerFile(strPath);
    m_pDialog->OnSaveMsfFile();
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty()) << m_Prompts.Warnings().join("\n").toStdString();
    CScaleCollection Saved;
    // ReadFromFile's result is compared with the number of datasets expected; the reader's error
    // text is printed if they differ.
    ASSERT_EQ(Saved.ReadFromFile(QFile::encodeName(strPath).toStdString()), 3)
        << Saved.m_Error.GetError();
    ASSERT_EQ(Saved.m_lstDatasets.size(), 3u);
    // The recipe is rebuilt from the saved dataset alone. The generator type, the generator text
    // as typed and the steps 8 up and 3 down must all survive the file.
    const std::optional<CScaleRecipe> Recipe = CScaleRecipe::ReadFrom(Saved.m_lstDatasets.back());
    ASSERT_TRUE(Recipe.has_value()) << "the recipe travels in [Editor Specifics]";
    EXPECT_EQ(Recipe->m_eGenerator, EGenerator::RANK2);
    EXPECT_EQ(Recipe->m_strGenerator, "696.578");
    EXPECT_EQ(Recipe->m_nUp, 8);
    EXPECT_EQ(Recipe->m_nDown, 3);
    EXPECT_TRUE(Recipe->Describes(Saved.m_lstDatasets.back()));

    // Back in the list's window, as after New scale closed.
    m_pDialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m_pDialog.get()));
    // A single Ctrl+Z in the list window takes the added scale back.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "B"}));
    EXPECT_TRUE(ListMatchesCollection());
}

TEST_F(NewScaleTest, NameAndPlacementGoIntoTheAddedScale)
{
    CNewScaleDialog* pNew = OpenNewScale();
    ASSERT_NE(pNew, nullptr);
    pNew->m_pGeneratorBox->setCurrentIndex(CNewScaleDialog::PAGE_EQUAL);
    Type(pNew->m_pStepsEdit, QStringLiteral("19"));
    EXPECT_EQ(pNew->m_pNameEdit->placeholderText(), "19 equal divisions of 2/1");
    // "Key 69 sounds 440 Hz": the frequency field turns to A's.
    pNew->m_pReferenceBox->setChecked(true);
    EXPECT_EQ(pNew->m_pFreqEdit->text(), "440");
    Type(pNew->m_pReferenceKeyEdit, QStringLiteral("69"));
    Type(pNew->m_pNameEdit, QStringLiteral("Nineteen"));
    ASSERT_TRUE(pNew->IsValid()) << pNew->ErrorText().toStdString();
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 69), 440.0, 1e-6));
    // Key 60 is nine steps of 19 below key 69: 440 · 2^(−9/19) ≈ 316.9 Hz.
    EXPECT_TRUE(NearInCents(TableFreq(*pNew, 60), 440.0 * std::exp2(-9.0 / 19), 1e-6));

    // Return in the name field adds the scale, as the Add button does.
    QTest::keyClick(pNew->m_pNameEdit, Qt::Key_Return);
    ASSERT_EQ(Names(), (QStringList{"A", "B", "Nineteen"})) << "Enter adds";
    EXPECT_TRUE(NearInCents(Scale(2).m_vdFreq[69], 440.0, 1e-6));
    EXPECT_EQ(Scale(2).m_strDescription.rfind("19 equal divisions of 2/1", 0), 0u);

    // Opened again, it holds what was typed; Cancel adds nothing.
    PressKey(Qt::Key_N, Qt::ControlModifier);
    // Ctrl+N shows the same dialog object again, so the fields keep what was typed.
    EXPECT_TRUE(pNew->isVisible());
    EXPECT_EQ(pNew->m_pStepsEdit->text(), "19");
    QTest::mouseClick(pNew->m_pCancelButton, Qt::LeftButton);
    EXPECT_FALSE(pNew->isVisible());
    EXPECT_EQ(Names(), (QStringList{"A", "B", "Nineteen"}));
}

TEST_F(NewScaleTest, KeysATuningFileCannotHoldAreNamedButTheScaleCanBeAdded)
{
    CNewScaleDialog* pNew = OpenNewScale();
    ASSERT_NE(pNew, nullptr);
    pNew->m_pGeneratorBox->setCurrentIndex(CNewScaleDialog::PAGE_EQUAL);
    Type(pNew->m_pStepsEdit, QStringLiteral("1"));
    // A period of a million cents: a few keys above degree 0 lie beyond the
    // numbers of the machine.
    Type(pNew->m_pEqualPeriodEdit, QStringLiteral("1000000.0"));
    ASSERT_TRUE(pNew->IsValid()) << pNew->ErrorText().toStdString();
    // The dialog stays valid. The keys that a tuning file cannot hold are described in a visible
    // note that matches the made scale's note text, and Add stays enabled.
    EXPECT_TRUE(pNew->m_pNoteLabel->isVisibleTo(pNew));
    EXPECT_FALSE(pNew->m_pNoteLabel->text().isEmpty());
    EXPECT_EQ(pNew->m_pNoteLabel->text(), QString::fromStdString(pNew->Made().m_strNote));
    EXPECT_TRUE(pNew->m_pAddButton->isEnabled());
    QTest::mouseClick(pNew->m_pCancelButton, Qt::LeftButton);
}

// Each case makes one field faulty in a fresh dialog: the sentence is shown
// under the fields, the field is marked, Add is disabled and the preview empty.
struct CBadField
{
    // Index of the generator page to show before typing.
    int m_nPage;
    // A pointer to a member chooses which line edit to fill in a dialog that ShowsFault builds
    // later, so one table can name any field.
    QLineEdit* CNewScaleDialog::*m_pField;
    // Text put into the field to make it faulty.
    const char* m_pszText;
    // Part of the sentence that the error label must contain.
    const char* m_pszMessagePart;
};

::testing::AssertionResult ShowsFault(const CBadField& Case)
{
    // A fresh dialog for each case, so no faulty text carries over from one case to the next. Its
    // audio is set as in OpenNewScale.
    CNewScaleDialog Dialog;
    Dialog.m_pPreview->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
    Dialog.show();
    Dialog.m_pGeneratorBox->setCurrentIndex(Case.m_nPage);
    // The reference key field is used only with the reference box checked, so the box is checked
    // for that case.
    if (Case.m_pField == &CNewScaleDialog::m_pReferenceKeyEdit)
        Dialog.m_pReferenceBox->setChecked(true);
    // The defaults must be valid first; otherwise a failure below could not be blamed on the typed
    // text.
    if (!Dialog.IsValid())
        return ::testing::AssertionFailure()
               << "faulty before typing: " << Dialog.ErrorText().toStdString();
    QLineEdit* pField = Dialog.*Case.m_pField;
    const QString strGood = pField->text();
    // setText rather than typing: the dialog must also react to changes made in code.
    pField->setText(QString::fromUtf8(Case.m_pszText));
    const QString strShown = Dialog.m_pErrorLabel->text();
    if (Dialog.IsValid() || Dialog.m_pAddButton->isEnabled())
        return ::testing::AssertionFailure() << "\"" << Case.m_pszText << "\" is taken";
    if (!Dialog.m_pErrorLabel->isVisible() ||
        !strShown.contains(QString::fromUtf8(Case.m_pszMessagePart)))
        return ::testing::AssertionFailure() << "shown: \"" << strShown.toStdString() << "\"";
    // FaultyField must return this very field, and the field must carry a "faulty" property that
    // is true.
    if (Dialog.FaultyField() != pField || !pField->property("faulty").toBool())
        return ::testing::AssertionFailure() << "the field is not marked";
    // A faulty dialog shows no table rows and offers no dataset, so nothing can be played or
    // added.
    if (!Dialog.m_pPreview->m_pTableModel->Table().Rows().empty() ||
        Dialog.m_pPreview->Dataset() != nullptr)
        return ::testing::AssertionFailure() << "the preview still shows a scale";
    // Put right, the mark and the sentence go.
    pField->setText(strGood);
    if (!Dialog.IsValid() || Dialog.m_pErrorLabel->isVisible() ||
        pField->property("faulty").toBool())
        return ::testing::AssertionFailure()
               << "still faulty after undoing the typing: " << Dialog.ErrorText().toStdString();
    return ::testing::AssertionSuccess();
}

TEST(NewScaleDialogTest, FaultyFieldsAreShownAndAddIsDisabled)
{
    using D = CNewScaleDialog;
    // The messages name each field and its range. For example, steps up take 0 to 128, and the key
    // for degree 0 takes 0 to 127. "1e999" is outside double range and is rejected like a negative
    // frequency.
    const CBadField CASES[] = {
        {D::PAGE_EQUAL, &D::m_pStepsEdit, "0", "Steps: 0 is not within 1"},
        {D::PAGE_EQUAL, &D::m_pStepsEdit, "twelve", "Steps: \"twelve\" is not a whole number"},
        {D::PAGE_EQUAL, &D::m_pEqualPeriodEdit, "1/1", "period"},
        {D::PAGE_EQUAL, &D::m_pEqualPeriodEdit, "3/0", "Period"},
        {D::PAGE_EQUAL, &D::m_pStepSizeEdit, "-5.0", "step"},
        {D::PAGE_INTERVALS, &D::m_pIntervalsEdit, "9/8 abc 2/1", "abc"},
        {D::PAGE_INTERVALS, &D::m_pIntervalsEdit, "", "empty"},
        {D::PAGE_HARMONICS, &D::m_pLowEdit, "0", "Lowest harmonic: 0 is not within 1"},
        {D::PAGE_HARMONICS, &D::m_pHighEdit, "8", "Highest harmonic: 8 is not within 9"},
        {D::PAGE_RANK2, &D::m_pGeneratorEdit, "x", "Generator"},
        {D::PAGE_RANK2, &D::m_pGeneratorEdit, "1/1", "1/1"},
        {D::PAGE_RANK2, &D::m_pRank2PeriodEdit, "-2", "Period"},
        {D::PAGE_RANK2, &D::m_pUpEdit, "200", "Steps up: 200 is not within 0 to 128"},
        {D::PAGE_RANK2, &D::m_pDownEdit, "-1", "Steps down"},
        {D::PAGE_PRESET, &D::m_pBaseKeyEdit, "128", "Degree 0 on key: 128 is not within 0 to 127"},
        {D::PAGE_PRESET, &D::m_pFreqEdit, "-440", "Frequency"},
        {D::PAGE_PRESET, &D::m_pFreqEdit, "1e999", "Frequency"},
        // The grammar of quenbar-tool's options: no group separator, no infinity.
        {D::PAGE_PRESET, &D::m_pFreqEdit, "1,000", "Frequency: \"1,000\" is not a frequency"},
        {D::PAGE_PRESET, &D::m_pFreqEdit, "inf", "Frequency: \"inf\" is not a frequency"},
        {D::PAGE_EQUAL, &D::m_pStepsEdit, "+-12", "Steps: \"+-12\" is not a whole number"},
        {D::PAGE_EQUAL, &D::m_pReferenceKeyEdit, "300", "Reference key: 300"},
    };
    for (const CBadField& Case : CASES)
        EXPECT_TRUE(ShowsFault(Case))
            << "page " << Case.m_nPage << ", \"" << Case.m_pszText << "\"";
}

TEST(NewScaleDialogTest, AChangedFieldKeepsTheRowsSelectedInTheTableAndWhereItIsScrolled)
{
    CNewScaleDialog Dialog;
    Dialog.m_pGeneratorBox->setCurrentIndex(CNewScaleDialog::PAGE_RANK2);
    Dialog.m_pGeneratorEdit->setText(QStringLiteral("696.578"));
    Dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Dialog));
    CNoteTableView* pTable = Dialog.m_pPreview->m_pTable;
    const CNoteTableModel* pModel = Dialog.m_pPreview->m_pTableModel;
    // Row 40 is scrolled to the top, rows 41 to 43 are selected, and the current cell is on row 42
    // in the frequency column. All of this must survive a change that alters the frequencies.
    pTable->scrollTo(pModel->index(40, 0), QAbstractItemView::PositionAtTop);
    pTable->selectionModel()->select(QItemSelection(pModel->index(41, 0), pModel->index(43, 0)),
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows);
    pTable->selectionModel()->setCurrentIndex(pModel->index(42, CNoteTable::COL_FREQ),
                                              QItemSelectionModel::NoUpdate);
    // A frequency inside the selection, kept to prove later that the generator change took effect.
    const QString strBefore = pModel->index(43, CNoteTable::COL_FREQ).data().toString();

    Dialog.m_pGeneratorEdit->setText(QStringLiteral("3/2"));
    ASSERT_TRUE(Dialog.IsValid()) << Dialog.ErrorText().toStdString();
    EXPECT_NE(pModel->index(43, CNoteTable::COL_FREQ).data().toString(), strBefore);
    EXPECT_TRUE(SelectsRows(*pTable, 41, 43));
    EXPECT_EQ(pTable->currentIndex().row(), 42);
    EXPECT_EQ(pTable->currentIndex().column(), CNoteTable::COL_FREQ);
    // rowAt(0) is the row at the top of the viewport, still 40 after the change.
    EXPECT_EQ(pTable->rowAt(0), 40);

    // A faulty field empties the table; right again, it is where it was.
    Dialog.m_pGeneratorEdit->setText(QStringLiteral("x"));
    // An invalid generator empties the model. Restoring 696.578 brings back the same frequency and
    // the same top row.
    ASSERT_EQ(pModel->rowCount(), 0);
    Dialog.m_pGeneratorEdit->setText(QStringLiteral("696.578"));
    EXPECT_EQ(pModel->index(43, CNoteTable::COL_FREQ).data().toString(), strBefore);
    EXPECT_EQ(pTable->rowAt(0), 40);
}

TEST(NewScaleDialogTest, EveryCommandHasItsOwnLetterOnEveryPage)
{
    CNewScaleDialog Dialog;
    Dialog.show();
    // Pages are switched one by one, because LettersAreDistinct ignores widgets on hidden pages.
    for (int nPage = 0; nPage < Dialog.m_pGeneratorBox->count(); ++nPage)
    {
        Dialog.m_pGeneratorBox->setCurrentIndex(nPage);
        EXPECT_TRUE(LettersAreDistinct(&Dialog)) << "page " << nPage;
    }
    CChannelLayoutDialog Layout;
    Layout.show();
    EXPECT_TRUE(LettersAreDistinct(&Layout));
}

TEST_F(NewScaleTest, MenuOffersNewScaleAfterUndoAndRedoAndLayoutWithTheSelectedScale)
{
    // The system menu begins with Undo, Redo and New scale, in that order; the layout action
    // appears somewhere later.
    const QList<QAction*> lstActions = m_pDialog->m_pSystemMenu->actions();
    ASSERT_GE(lstActions.size(), 3);
    EXPECT_EQ(lstActions[0], m_pDialog->m_pUndoAction);
    EXPECT_EQ(lstActions[1], m_pDialog->m_pRedoAction);
    EXPECT_EQ(lstActions[2], Maker()->m_pNewScaleAction);
    EXPECT_EQ(Maker()->m_pNewScaleAction->text(), QStringLiteral("&New scale…"));
    EXPECT_TRUE(lstActions.contains(Maker()->m_pLayoutAction));
    std::set<QChar> setLetters;
    // Letters must also be distinct among the menu's actions. Actions without '&' take no letter.
    for (const QAction* pAction : lstActions)
    {
        const QString strText = pAction->text();
        const int nAmp = strText.indexOf(QLatin1Char('&'));
        if (nAmp >= 0)
        {
            EXPECT_TRUE(setLetters.insert(strText.at(nAmp + 1).toLower()).second)
                << strText.toStdString();
        }
    }

    // Without a selected scale there is nothing to lay out.
    SetScales({}, -1);
    // With no scales and no selection, Ctrl+L creates no layout dialog.
    PressKey(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(Maker()->LayoutDialog(), nullptr);
}

TEST_F(NewScaleTest, FortyOneStepsOverEightChannelsByAnOctaveComeAndGoInOneStep)
{
    // Only the step count is set; the recipe's other defaults make an equal scale of 41 steps.
    CScaleRecipe Recipe;
    Recipe.m_nSteps = 41;
    const CMadeScale Made = Recipe.Make();
    ASSERT_TRUE(Made.m_bOk) << Made.m_strError;
    SetDatasets({Made.m_Dataset}, 0);
    const CScaleDataset Base = Scale(0);

    PressKey(Qt::Key_L, Qt::ControlModifier);
    CChannelLayoutDialog* pLayout = Maker()->LayoutDialog();
    ASSERT_NE(pLayout, nullptr) << "Ctrl+L opens Lay across channels";
    EXPECT_TRUE(pLayout->isVisible());
    // Eight copies, centred on channel 4 and shifted by 2/1 per channel: copy n is 2^(n−4) times
    // the base. Channel 1 lies three octaves down, channel 8 four octaves up.
    Type(pLayout->m_pLastEdit, QStringLiteral("8"));
    Type(pLayout->m_pCenterEdit, QStringLiteral("4"));
    pLayout->m_pIntervalRadio->setChecked(true);
    Type(pLayout->m_pIntervalEdit, QStringLiteral("2/1"));
    ASSERT_TRUE(pLayout->IsValid()) << pLayout->ErrorText().toStdString();
    EXPECT_TRUE(pLayout->m_pSummaryLabel->text().startsWith(QStringLiteral("8 copies")));
    QTest::mouseClick(pLayout->m_pAddButton, Qt::LeftButton);
    EXPECT_FALSE(pLayout->isVisible());

    // The base plus eight copies makes nine datasets.
    ASSERT_EQ(Scales().size(), 9u);
    EXPECT_TRUE(ListMatchesCollection());
    for (int nChannel = 1; nChannel <= 8; ++nChannel)
    {
        const CScaleDataset& Copy = Scale(nChannel);
        // Each copy is named "ch <n>: " followed by the base name, and is assigned to its own
        // single channel.
        EXPECT_EQ(Copy.m_strName, "ch " + std::to_string(nChannel) + ": " + Base.m_strName);
        EXPECT_EQ(Copy.GetChannelAssignmentText(), std::to_string(nChannel));
        const double dShift = std::exp2(nChannel - 4);
        int nChecked = 0;
        for (std::size_t nKey = 0; nKey < 128; ++nKey)
        {
            const double dExpected = Base.m_vdFreq[nKey] * dShift;
            // Keys whose shifted frequency is beyond what a file can hold are skipped. More than
            // 60 keys must still be compared on every channel.
            if (!IsFileFrequency(dExpected))
                continue;
            ++nChecked;
            EXPECT_TRUE(NearInCents(Copy.m_vdFreq[nKey], dExpected, 1e-6))
                << "channel " << nChannel << ", key " << nKey;
        }
        EXPECT_GT(nChecked, 60) << "channel " << nChannel;
    }

    // Ctrl+Z removes all eight copies in one step, leaving the base.
    PressKey(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Scales().size(), 1u) << "one Ctrl+Z takes every copy back";
    EXPECT_TRUE(ListMatchesCollection());
}

TEST_F(NewScaleTest, FaultyLayoutFieldsAreShownAndAddIsDisabled)
{
    SetScales({"Plain"}, 0);
    // The slot is called directly rather than through Ctrl+L; the dialog is opened either way.
    m_pDialog->m_pMakerMenu->OnLayAcrossChannels();
    CChannelLayoutDialog* pLayout = Maker()->LayoutDialog();
    ASSERT_NE(pLayout, nullptr);
    EXPECT_TRUE(pLayout->IsValid()) << pLayout->ErrorText().toStdString();
    const struct
    {
        QLineEdit* pEdit;
        const char* pszText;
        const char* pszPart;
    } CASES[] = {
        {pLayout->m_pFirstEdit, "0", "First channel: 0 is not within 1"},
        {pLayout->m_pLastEdit, "x", "Last channel: \"x\""},
        {pLayout->m_pCenterEdit, "17", "enter"},
        {pLayout->m_pIntervalEdit, "1/0", "Interval"},
    };
    // Each case makes one field faulty, expects Add disabled and the message part shown, then
    // restores the old text and expects the dialog to be valid again.
    for (const auto& Case : CASES)
    {
        const QString strOld = Case.pEdit->text();
        Case.pEdit->setText(QString::fromUtf8(Case.pszText));
        EXPECT_FALSE(pLayout->m_pAddButton->isEnabled()) << Case.pszText;
        EXPECT_TRUE(pLayout->m_pErrorLabel->text().contains(QString::fromUtf8(Case.pszPart)))
            << pLayout->m_pErrorLabel->text().toStdString();
        Case.pEdit->setText(strOld);
        EXPECT_TRUE(pLayout->IsValid()) << pLayout->ErrorText().toStdString();
    }
    QTest::mouseClick(pLayout->m_pCancelButton, Qt::LeftButton);
    // Cancel adds nothing: the one scale remains.
    EXPECT_EQ(Scales().size(), 1u);
}

// Sixteen copies of 31-equal, laid by one period of its own degrees: in the
// list, without hovering, each copy's line shows what sets it apart.
TEST_F(NewScaleTest, CopiesOfALongNameAreToldApartInTheList)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = 31;
    // Longer than the list's column in any font, so that its end is cut off.
    Recipe.m_strName = "31 equal divisions of 2/1 as the organ of the Haarlem church was tuned";
    const CMadeScale Made = Recipe.Make();
    ASSERT_TRUE(Made.m_bOk) << Made.m_strError;
    SetDatasets({Made.m_Dataset}, 0);

    PressKey(Qt::Key_L, Qt::ControlModifier);
    CChannelLayoutDialog* pLayout = Maker()->LayoutDialog();
    ASSERT_NE(pLayout, nullptr);
    // The degree step starts at 31, the scale's own step count, which is one period of degrees.
    EXPECT_EQ(pLayout->m_pDegreesEdit->text(), QStringLiteral("31"))
        << "a step of degrees starts at one period of the scale";
    // Laying by degrees with the default fields gives 16 copies, 17 datasets with the base.
    pLayout->m_pDegreesRadio->setChecked(true);
    ASSERT_TRUE(pLayout->IsValid()) << pLayout->ErrorText().toStdString();
    QTest::mouseClick(pLayout->m_pAddButton, Qt::LeftButton);
    ASSERT_EQ(Scales().size(), 17u);

    std::set<QString> setShown;
    for (int nChannel = 1; nChannel <= 16; ++nChannel)
    {
        const QString strShown = List()->ShownText(nChannel);
        // Each shown line, cut short as it may be, must still contain its "ch n:" prefix.
        EXPECT_TRUE(strShown.contains(QStringLiteral("ch %1:").arg(nChannel)))
            << strShown.toStdString();
        // The name's part of the line: the channel column before it differs anyway.
        setShown.insert(strShown.section(QLatin1Char('\t'), 1));
    }
    // Sixteen distinct name parts mean that no two copies are cut to the same visible text.
    EXPECT_EQ(setShown.size(), 16u) << "names cut short alike";
    // One period of each copy's own degrees lies between neighbouring channels.
    EXPECT_NEAR(Scale(2).m_vdFreq[60] / Scale(1).m_vdFreq[60], 2.0, 1e-9);
}

// The degree step follows the scale laid out, until the user types one.
TEST_F(NewScaleTest, DegreeStepFollowsTheScaleUntilTyped)
{
    std::list<CScaleDataset> lstScales;
    // Three equal scales of 31, 19 and 22 steps, one per line.
    for (const int nSteps : {31, 19, 22})
    {
        CScaleRecipe Recipe;
        Recipe.m_nSteps = nSteps;
        const CMadeScale Made = Recipe.Make();
        ASSERT_TRUE(Made.m_bOk) << Made.m_strError;
        lstScales.push_back(Made.m_Dataset);
    }
    SetDatasets(std::move(lstScales), 0);
    // Selects a line, opens the layout dialog on it and returns the degree field's text, or an
    // empty string when no dialog appears.
    const auto fnOpenOn = [&](int nLine)
    {
        List()->SetCurSel(nLine);
        m_pDialog->m_pMakerMenu->OnLayAcrossChannels();
        CChannelLayoutDialog* pLayout = Maker()->LayoutDialog();
        return pLayout == nullptr ? QString() : pLayout->m_pDegreesEdit->text();
    };
    EXPECT_EQ(fnOpenOn(0), QStringLiteral("31"));
    // reject closes the dialog, so the next open starts from the new selection.
    Maker()->LayoutDialog()->reject();
    EXPECT_EQ(fnOpenOn(1), QStringLiteral("19"));
    Maker()->LayoutDialog()->m_pDegreesRadio->setChecked(true);
    // Once 38 is typed, reopening on the 22-step scale keeps 38 instead of following the scale.
    Type(Maker()->LayoutDialog()->m_pDegreesEdit, QStringLiteral("38"));
    Maker()->LayoutDialog()->reject();
    EXPECT_EQ(fnOpenOn(2), QStringLiteral("38"));
    Maker()->LayoutDialog()->reject();
}
} // namespace
} // namespace quenbar::test
