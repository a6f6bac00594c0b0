// The page "Mapping" of "Change scale": a just major scale laid on the white
// keys as a musician sets it up, the strip of keys following the fields as
// they are typed, faulty fields named, and each mapping one step of undo.

#include <cmath>
#include <sstream>
#include <string>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include "CEditorFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CKeyboardStrip.h"
#include "app/scalewindow/CMappingPage.h"
#include "app/scalewindow/CScaleWindow.h"
#include "makescale/CScaleRecipe.h"
#include "scale/ExactTuning.h"

namespace quenbar::test
{
namespace
{
// The tolerance allowed between a key's pitch and its expected ratio, in cents.
constexpr double TOLERANCE_CENTS = 1e-6;

double Cents(double dRatio)
{
    // A ratio of 2 is 1200 cents, and 3/2 is about 701.955 cents.
    return 1200.0 * std::log2(dRatio);
}

CScaleDataset Made(EGenerator eGenerator, const std::string& strIntervals, const char* pszName)
{
    CScaleRecipe Recipe;
    Recipe.m_eGenerator = eGenerator;
    Recipe.m_strIntervals = strIntervals;
    Recipe.m_strName = pszName;
    CMadeScale Scale = Recipe.Make();
    // A failed recipe is reported through EXPECT_TRUE, yet its dataset is still returned.
    EXPECT_TRUE(Scale.m_bOk) << Scale.m_strError;
    return Scale.m_Dataset;
}

class MappingPageTest : public CEditorFixture
{
protected:
    // Just major key for key (degree 0 on key 60 at middle C) after 12-equal
    // in the list, shown, with "Change scale" open on its page "Mapping".
    void SetUp() override
    {
        CEditorFixture::SetUp();
        std::list<CScaleDataset> lstDatasets;
        lstDatasets.push_back(Made(EGenerator::EQUAL, "", "Twelve"));
        CScaleDataset Major =
            Made(EGenerator::INTERVALS, "9/8 5/4 4/3 3/2 5/3 15/8 2/1", "Just major");
        Major.m_strDescription = "Kept through the mapping";
        // The description and channel assignment "2-3" are set here so the tests can check that a
        // mapping keeps them.
        ASSERT_TRUE(Major.SetChannelAssignment("2-3"));
        lstDatasets.push_back(std::move(Major));
        // Index 1 selects "Just major", after "Twelve", and every check that uses Scale(1) reads
        // it.
        SetDatasets(std::move(lstDatasets), 1);
        m_pDialog->show();
        m_pDialog->OnShowScale();
        m_pWindow = FindScaleWindow(*m_pDialog);
        ASSERT_NE(m_pWindow, nullptr);
        m_pChange = m_pWindow->findChild<CChangeScaleDialog*>();
        ASSERT_NE(m_pChange, nullptr);
        // The undo stack is cleared after the window opens, so its count reflects only the
        // mappings applied by the tests.
        m_pDialog->UndoStack()->clear();
        m_pChange->m_pOpenButton->click();
        ASSERT_TRUE(m_pChange->isVisible());
        m_pPage = m_pChange->m_pMapping;
        ASSERT_NE(m_pPage, nullptr);
        m_pChange->m_pTabs->setCurrentWidget(m_pPage);
        // A snapshot of the whole document as written, taken so that undo can be checked byte for
        // byte.
        m_strBefore = SavedBytes();
    }

    std::string SavedBytes()
    {
        std::ostringstream Stream;
        std::string strError;
        EXPECT_TRUE(m_pDialog->Document().WriteToStream(Stream, strError)) << strError;
        return Stream.str();
    }

    // The frequency of MIDI key nKey in "Just major", the dataset at index 1.
    double KeyFreq(int nKey) const { return Scale(1).m_vdFreq[static_cast<std::size_t>(nKey)]; }

    // Key nKey sounds dRatio over key nFrom.
    ::testing::AssertionResult KeyIs(int nKey, double dRatio, int nFrom = 60) const
    {
        // The difference in cents between the real ratio of two keys and the expected one. For key
        // 72 over key 60 with a ratio of 2, the result is 1200 - 1200 = 0.
        const double dOff = Cents(KeyFreq(nKey) / KeyFreq(nFrom)) - Cents(dRatio);
        if (std::fabs(dOff) <= TOLERANCE_CENTS)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "key " << nKey << " lies " << dOff << " cents off "
                                             << dRatio << " over key " << nFrom;
    }

    // The texts the strip shows for keys nFirst.. in order.
    std::string StripText(int nFirst, int nCount) const
    {
        std::string strText;
        for (int nKey = nFirst; nKey < nFirst + nCount; ++nKey)
            strText +=
                (strText.empty() ? "" : " ") + m_pPage->m_pStrip->KeyText(nKey).toStdString();
        return strText;
    }

    void TypePattern(const QString& strText)
    {
        // The field is cleared and the new text typed as real key presses rather than set with
        // setText. The typed test relies on this to see the preset switch to TYPED_PATTERN.
        m_pPage->m_pPattern->setFocus();
        m_pPage->m_pPattern->selectAll();
        QTest::keyClick(m_pPage->m_pPattern, Qt::Key_Delete);
        QTest::keyClicks(m_pPage->m_pPattern, strText);
    }

    CScaleWindow* m_pWindow = nullptr;
    CChangeScaleDialog* m_pChange = nullptr;
    CMappingPage* m_pPage = nullptr;
    std::string m_strBefore;
};

TEST_F(MappingPageTest, WhiteKeysChangeTheScaleAndCtrlZTakesThemBack)
{
    // Key for key, the seven degrees repeat every seven keys starting at key 60, so key 67 plays
    // degree 0 again.
    EXPECT_EQ(StripText(60, 13), "0 1 2 3 4 5 6 0 1 2 3 4 5") << "key for key at first";
    // The white-key pattern covers twelve keys and treats degree 7 as the octave. Key 72 is
    // therefore degree 0 again, and the pattern repeats downward as well, so key 48 is degree 0.
    m_pPage->m_pPreset->setCurrentIndex(CMappingPage::WHITE_KEYS);
    EXPECT_EQ(m_pPage->m_pPattern->text(), QStringLiteral("0 x 1 x 2 3 x 4 x 5 x 6"));
    EXPECT_EQ(m_pPage->m_pOctaveDegree->value(), 7);
    EXPECT_EQ(StripText(60, 13), "0 x 1 x 2 3 x 4 x 5 x 6 0");
    EXPECT_EQ(StripText(48, 2), "0 x");
    EXPECT_FALSE(m_pPage->m_pStrip->DegreeOfKey(61).has_value());
    EXPECT_EQ(m_pPage->Message(), QString());
    // The preview holds one row for each of the 128 MIDI keys, but only Apply puts a step on the
    // undo stack.
    EXPECT_EQ(m_pWindow->m_pPlot->Preview().Rows().size(), 128u) << "the mapping is drawn";
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0) << "drawing it changes nothing";

    // A pattern typed key by key shows at once, and makes the preset "typed".
    TypePattern(QStringLiteral("0 1 x"));
    EXPECT_EQ(m_pPage->m_pPreset->currentIndex(), CMappingPage::TYPED_PATTERN);
    // With "0 1 x" starting at key 60, every key k with k mod 3 = 2 is silent. Those are keys 2,
    // 5, ... 125, which is 42 keys, so 86 of the 128 keys play.
    EXPECT_EQ(StripText(60, 6), "0 1 x 0 1 x");
    EXPECT_EQ(m_pPage->m_pPatternSize->text(),
              QStringLiteral("3 keys in the pattern; 86 of the 128 keys play."));
    TypePattern(QStringLiteral("0 x 1 x 2 3 x 4 x 5 x 6"));
    EXPECT_EQ(StripText(60, 13), "0 x 1 x 2 3 x 4 x 5 x 6 0");

    ASSERT_TRUE(m_pPage->m_pApply->isEnabled()) << m_pPage->Message().toStdString();
    m_pPage->m_pApply->click();
    ASSERT_EQ(m_pDialog->UndoStack()->count(), 1);
    // 261.6255653 Hz is key 60 at standard pitch. Degree 0 stays there, and the other degrees are
    // placed by ratio from it.
    EXPECT_NEAR(KeyFreq(60), 261.6255653, 1e-6) << "degree 0 keeps its pitch";
    EXPECT_TRUE(KeyIs(62, 9.0 / 8));
    EXPECT_TRUE(KeyIs(64, 5.0 / 4));
    EXPECT_TRUE(KeyIs(71, 15.0 / 8));
    EXPECT_TRUE(KeyIs(72, 2.0));
    EXPECT_TRUE(KeyIs(48, 0.5));
    EXPECT_NEAR(KeyFreq(61), StandardPitch(61), 1e-9) << "a silent key keeps its standard pitch";
    EXPECT_EQ(Scale(1).m_strDescription, "Kept through the mapping");
    EXPECT_EQ(Scale(1).GetChannelAssignmentText(), "2-3");
    EXPECT_EQ(m_pDialog->m_pUndoAction->text(), QStringLiteral("&Undo Map keys of \"Just major\""));
    ASSERT_NE(m_pWindow->Dataset(), nullptr);
    EXPECT_TRUE(m_pWindow->Dataset()->m_vdFreq == Scale(1).m_vdFreq)
        << "the Scale window, and its player, have the mapped keys";
    // Apply is disabled again because mapping the same way once more would change nothing.
    EXPECT_FALSE(m_pPage->m_pApply->isEnabled()) << "the same mapping again changes nothing";

    // The Change scale dialog is made active so that Ctrl+Z reaches the undo shortcut from there.
    m_pChange->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_pChange));
    QTest::keyClick(m_pChange, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(SavedBytes() == m_strBefore) << "Ctrl+Z gives back the scale byte for byte";
    // After undo the keys are back to key for key, so key 61 is degree 1 again at 9/8.
    EXPECT_TRUE(KeyIs(61, 9.0 / 8));
}

TEST_F(MappingPageTest, MappedAgainTheScaleKeepsItsOwnDegrees)
{
    m_pPage->m_pPreset->setCurrentIndex(CMappingPage::WHITE_KEYS);
    ASSERT_TRUE(m_pPage->Apply()) << m_pPage->Message().toStdString();
    // Degree 0 to key 62 (D), which keeps the pitch it has: the degrees are
    // those of just major still, not of the twelve keys the first mapping left.
    m_pPage->m_pMiddleKey->setValue(62);
    EXPECT_EQ(m_pPage->m_pReferenceKey->value(), 62);
    EXPECT_EQ(StripText(60, 5), "x 6 0 x 1");
    ASSERT_TRUE(m_pPage->Apply()) << m_pPage->Message().toStdString();
    // Key 62 keeps the 9/8 it received from the first mapping, and the other degrees are placed
    // from it.
    EXPECT_NEAR(KeyFreq(62), 261.6255653 * 9 / 8, 1e-6);
    EXPECT_TRUE(KeyIs(64, 9.0 / 8, 62));
    EXPECT_TRUE(KeyIs(66, 5.0 / 4, 62));
    EXPECT_TRUE(KeyIs(67, 4.0 / 3, 62));
    EXPECT_TRUE(KeyIs(74, 2.0, 62));
    // Each Apply is its own undo step, so triggering undo twice brings back the original bytes.
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 2);
    m_pDialog->m_pUndoAction->trigger();
    m_pDialog->m_pUndoAction->trigger();
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}

TEST_F(MappingPageTest, AReferenceKeyApartFromDegreeZero)
{
    m_pPage->m_pPreset->setCurrentIndex(CMappingPage::WHITE_KEYS);
    // Degree 0 stays on key 60. Key 69 is index 9 of the pattern, degree 5 (5/3). Setting key 69
    // to 440 Hz puts key 60 at 440 × 3/5 = 264 Hz and key 62 at 264 × 9/8 = 297 Hz.
    m_pPage->m_pReferenceKey->setValue(69);
    m_pPage->m_pReferenceFreq->setText(QStringLiteral("440"));
    ASSERT_TRUE(m_pPage->Apply()) << m_pPage->Message().toStdString();
    EXPECT_NEAR(KeyFreq(69), 440.0, 1e-9);
    EXPECT_NEAR(KeyFreq(60), 264.0, 1e-9);
    EXPECT_NEAR(KeyFreq(62), 297.0, 1e-9);
}

TEST_F(MappingPageTest, FaultyFieldsAreNamedAndChangeNothing)
{
    struct SCase
    {
        const char* m_pszWhat;
        std::function<void(CMappingPage&)> m_fnType;
        const char* m_pszMessage;
    };
    const SCase CASES[] = {
        {"reference on a black key", [](CMappingPage& Page) { Page.m_pReferenceKey->setValue(61); },
         "The reference key 61 plays no degree: its key in the pattern is x."},
        {"a word that is no degree",
         [](CMappingPage& Page) { Page.m_pPattern->setText(QStringLiteral("0 y 1")); },
         "\"y\" in the pattern is neither a degree nor x."},
        {"no pattern", [](CMappingPage& Page) { Page.m_pPattern->setText(QStringLiteral("  ")); },
         "The pattern is empty: give each of its keys a degree or x, such as "
         "0 x 1 x 2 3 x 4 x 5 x 6."},
        {"only silent keys",
         [](CMappingPage& Page) { Page.m_pPattern->setText(QStringLiteral("x x")); },
         "The pattern is empty: give each of its keys a degree or x, such as "
         "0 x 1 x 2 3 x 4 x 5 x 6."},
        {"a frequency that is no number",
         [](CMappingPage& Page) { Page.m_pReferenceFreq->setText(QStringLiteral("440 Hz")); },
         "The reference frequency must be a number of Hz above 0 that a tuning file can hold."},
        {"the range upside down",
         [](CMappingPage& Page)
         {
             Page.m_pFirstKey->setValue(100);
             Page.m_pLastKey->setValue(20);
         },
         "The last key 20 lies below the first key 100."},
    };
    for (const SCase& Case : CASES)
    {
        // SCOPED_TRACE names the case in any failure that is reported inside this loop.
        SCOPED_TRACE(Case.m_pszWhat);
        // The range and the preset are reset in each round so that no fault from the previous case
        // lingers. The message must be empty before the new fault is typed.
        m_pPage->m_pFirstKey->setValue(0);
        m_pPage->m_pLastKey->setValue(127);
        m_pPage->ChoosePreset(CMappingPage::WHITE_KEYS);
        ASSERT_EQ(m_pPage->Message(), QString());
        Case.m_fnType(*m_pPage);
        EXPECT_EQ(m_pPage->Message().toStdString(), Case.m_pszMessage);
        EXPECT_FALSE(m_pPage->m_pApply->isEnabled());
        EXPECT_FALSE(m_pPage->Apply());
    }
    // None of the faulty fields reached the undo stack or changed the document.
    EXPECT_EQ(m_pDialog->UndoStack()->count(), 0);
    EXPECT_TRUE(SavedBytes() == m_strBefore);
}
} // namespace
} // namespace quenbar::test
