// The scale window: how it is opened and closed, how it follows the list, its
// description, the values of its note table for several kinds of scale, the
// rows it copies, and the picture it saves.

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>
#include <vector>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QXmlStreamReader>

#include "CEditorFixture.h"
#include "app/assembly/EditorAssembly.h"
#include "app/scaleviews/CNoteTableModel.h"
#include "app/scaleviews/CNoteTableView.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/ScaleDescription.h"
#include "makescale/CScaleRecipe.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::test
{
namespace
{
// Equal-tempered C4, which is 440 Hz times 2^(-9/12): the frequency key 60 has when key 69 (A4) is
// 440 Hz. The helper scales below are built up from it.
constexpr double MIDDLE_C = 261.6255653005986;

// Just intonation from C: unison, minor second, ..., major seventh.
constexpr std::array<double, 12> JUST_RATIOS = {1.0,     16.0 / 15, 9.0 / 8,   6.0 / 5,
                                                5.0 / 4, 4.0 / 3,   45.0 / 32, 3.0 / 2,
                                                8.0 / 5, 5.0 / 3,   9.0 / 5,   15.0 / 8};

// Integer division rounded toward minus infinity, where C++ '/' truncates toward zero. For n = -1
// and d = 12, -1/12 is 0 and -1%12 is -1, so the result is -1. It is used here only with d = 12.
int FloorDiv(int n, int d)
{
    // Worked case: n = -13 (key 47, B2) gives -13/12 = -1 and a remainder of -1, so the result is
    // -2. Key 47 then sounds 15/8 × C4 / 4 ≈ 122.6 Hz.
    return n / d - (n % d < 0 ? 1 : 0);
}

// Only the name is set. Every frequency, map entry and loop size is whatever a default
// CScaleDataset holds, so this case checks the table against those defaults.
CScaleDataset EqualScale()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "12 equal";
    return Dataset;
}

// A 5-limit just scale on C whose black keys repeat the white key below,
// through a keyboard map that loops every 12 keys.
CScaleDataset JustScaleWithMap()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "5-limit just, white keys";
    // Key n gets C4 times the ratio of its pitch class, times 2 to the number of whole octaves
    // from C4. Key 64 (E4) is 261.626 × 5/4 = 327.03 Hz, and key 48 (C3) is half of C4. Since 60
    // is a multiple of 12, n % 12 is also the pitch class counted from C4.
    for (int n = 0; n < 128; ++n)
    {
        const int nFromC = n - 60;
        Dataset.m_vdFreq[n] = MIDDLE_C * JUST_RATIOS[static_cast<std::size_t>(n % 12)] *
                              std::pow(2.0, FloorDiv(nFromC, 12));
    }
    // For each pitch class, the nearest white key at or below it: C# (1) maps to C (0), F# (6) to
    // F (5) and A# (10) to A (9).
    const int WHITE_BELOW[12] = {0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11};
    // Only the first 12 map entries are set. With a loop size of 12 the map is meant to repeat
    // them in every octave, and JustKeyPlays gives the key the table is then expected to show for
    // each key.
    for (int r = 0; r < 12; ++r)
        Dataset.m_vnKeyMap[r] = WHITE_BELOW[r];
    Dataset.m_nLoopSize = 12;
    return Dataset;
}

// The key whose frequency a key of JustScaleWithMap sounds. A black key plays the white key one
// below it, so 61 (C#4) plays 60 and 70 (A#4) plays 69. White keys play themselves.
int JustKeyPlays(int nKey)
{
    const int nClass = nKey % 12;
    // Pitch classes 1, 3, 6, 8 and 10 are the black keys. Each of them lies exactly one semitone
    // above a white key, which the "- 1" below relies on.
    const bool bBlack = nClass == 1 || nClass == 3 || nClass == 6 || nClass == 8 || nClass == 10;
    return bBlack ? nKey - 1 : nKey;
}

// 19 equal steps to the octave from middle C; a loop of 19 keys whose map
// holds only its first 19 entries (the rest are 0, and must not matter).
CScaleDataset NineteenWithLoop()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "19 equal";
    // Key 60 is C4 and each key is a 19th of an octave above the one before. Key 79 is exactly 2 ×
    // C4, and key 61 is 1200/19 ≈ 63.16 cents above C4.
    for (int n = 0; n < 128; ++n)
        Dataset.m_vdFreq[n] = MIDDLE_C * std::pow(2.0, (n - 60) / 19.0);
    // Map entries from 19 on are zeroed. Any Plays value the table took from them would show 0
    // instead of the key, and the table test expects each key's own number.
    for (int k = 19; k < 128; ++k)
        Dataset.m_vnKeyMap[k] = 0;
    Dataset.m_nLoopSize = 19;
    return Dataset;
}

// Octaves stretched to 1440 cents: the top keys lie above 20 kHz, the bottom
// ones below 20 Hz.
CScaleDataset StretchedScale()
{
    CScaleDataset Dataset;
    Dataset.m_strName = "stretched";
    for (int n = 0; n < 128; ++n)
        Dataset.m_vdFreq[n] = 440.0 * std::pow(2.0, (n - 69) * 1.2 / 12.0);
    return Dataset;
}

// Formats with a fixed count of decimals in the classic locale, so the decimal point is '.' on any
// machine. For example, Fixed(261.6255653, 3) gives "261.626", which is how the Hz column is
// expected to read.
std::string Fixed(double dValue, int nDecimals)
{
    std::ostringstream Stream;
    Stream.imbue(std::locale::classic());
    Stream << std::fixed << std::setprecision(nDecimals) << dValue;
    return Stream.str();
}

std::string ExpectedName(int nKey)
{
    static const char* const NAMES[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                          "F#", "G",  "G#", "A",  "A#", "B"};
    // Pitch-class name plus octave nKey/12 - 1. Key 60 is C4, key 0 is C-1 and key 127 is G9.
    return std::string(NAMES[nKey % 12]) + std::to_string(nKey / 12 - 1);
}

// A shown number of cents matches the value to its last decimal, with a plus
// sign on positive values when bSigned.
::testing::AssertionResult ShowsCents(const QString& strShown, double dExpected, bool bSigned)
{
    bool bOk = false;
    const double dShown = strShown.toDouble(&bOk);
    // The tolerance is half a unit in the second decimal, with a little slack for rounding in the
    // expected value. An expected -13.686 passes as "-13.69", but "-13.70" fails.
    if (!bOk || std::abs(dShown - dExpected) > 0.005 + 1e-9)
        return ::testing::AssertionFailure()
               << "'" << strShown.toStdString() << "' for " << dExpected;
    // Only positive values need the '+'. Zero and negative values are checked just by their
    // number.
    if (bSigned && dShown > 0 && !strShown.startsWith(QLatin1Char('+')))
        return ::testing::AssertionFailure() << "'" << strShown.toStdString() << "' lacks +";
    // Counts the characters after the first '.', so "203.91" passes while "203.9" or "204" fail.
    if (strShown.section(QLatin1Char('.'), 1).size() != 2)
        return ::testing::AssertionFailure() << "'" << strShown.toStdString() << "' decimals";
    return ::testing::AssertionSuccess();
}

// Adds scale-window helpers to CEditorFixture. Each helper looks the window up anew under the
// editor dialog and reads the window's model directly rather than its painted cells.
class ScaleWindowTest : public CEditorFixture
{
protected:
    // Turns the vector into the container the base fixture takes. nSelected is the list row to
    // select.
    void SetDatasets(std::vector<CScaleDataset> vDatasets, int nSelected)
    {
        CEditorFixture::SetDatasets({vDatasets.begin(), vDatasets.end()}, nSelected);
    }
    // Stays nullptr until the window is first opened. The helpers below dereference it, so they
    // may only be called after the window exists.
    CScaleWindow* Window() const { return FindScaleWindow(*m_pDialog); }
    QString ShownName() const
    {
        const CScaleDataset* pDataset = Window()->Dataset();
        return pDataset == nullptr ? QStringLiteral("<none>")
                                   : QString::fromStdString(pDataset->m_strName);
    }
    // Returns display text by default; other roles can be asked for through nRole.
    QString Cell(int nRow, int nColumn, int nRole = Qt::DisplayRole) const
    {
        const CNoteTableModel* pModel = Window()->m_pTableModel;
        return pModel->data(pModel->index(nRow, nColumn), nRole).toString();
    }
    bool Greyed(int nRow) const
    {
        const CNoteTableModel* pModel = Window()->m_pTableModel;
        // A row counts as greyed when the model returns any foreground value for it. The table
        // test expects this exactly for frequencies outside 20 Hz to 20 kHz.
        return pModel->data(pModel->index(nRow, 0), Qt::ForegroundRole).isValid();
    }
    void OpenWithF3()
    {
        // The dialog has to be shown before it can take the F3 key. A failed ASSERT below leaves
        // only this helper, not the test that called it.
        m_pDialog->show();
        PressKey(Qt::Key_F3);
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(Window()->isVisible());
    }
};

TEST_F(ScaleWindowTest, F3OpensTheWindowOnTheSelectedScaleWithoutBlockingTheList)
{
    SetScales({"A", "B", "C", "D"}, 1);
    EXPECT_EQ(Window(), nullptr);
    OpenWithF3();
    // The title names the scale shown, and the window lies on the screen.
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("B \u2014 Scale"));
    // availableGeometry leaves out the screen's reserved areas, so the window's whole rectangle
    // has to fit in the usable part.
    EXPECT_TRUE(Window()->screen()->availableGeometry().contains(Window()->geometry()));
    EXPECT_EQ(ShownName(), QStringLiteral("B"));
    // The table opens on the middle of the keyboard.
    EXPECT_EQ(Window()->m_pTable->rowAt(0), 57);
    EXPECT_FALSE(Window()->isModal());
    EXPECT_EQ(Window()->windowModality(), Qt::NonModal);
    // F3 is taken by the window: the list neither moves nor changes.
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Names(), (QStringList{"A", "B", "C", "D"}));

    // A second F3 keeps the one window.
    CScaleWindow* pFirst = Window();
    // findChildren counts CScaleWindow objects under the dialog. A count of one means F3 reuses
    // the window rather than making another.
    PressKey(Qt::Key_F3);
    EXPECT_EQ(Window(), pFirst);
    EXPECT_EQ(m_pDialog->findChildren<CScaleWindow*>().size(), 1);
}

TEST_F(ScaleWindowTest, ClicksAndDoubleClicksOnTheListNeverOpenIt)
{
    SetScales({"A", "B", "C", "D"}, 0);
    m_pDialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.get()));
    // Uses the centre of the third row, so both the click and the double-click land on item 2.
    const QPoint Line = List()->visualItemRect(List()->item(2)).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, Line);
    QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, Line);
    // The click selects row 2. The double-click must neither open the window nor change the
    // selection.
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Window(), nullptr);
    // Space and Enter are the list's own (Enter edits), not the window's.
    PressKey(Qt::Key_Space);
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(ScaleWindowTest, ContextMenuEntryAboveAboutOpensIt)
{
    SetScales({"A", "B", "C", "D"}, 2);
    // Reads the context menu's actions in order, to check where the Show scale entry sits among
    // them.
    const QList<QAction*> lstActions = m_pDialog->m_pSystemMenu->actions();
    const auto itShow =
        std::find_if(lstActions.begin(), lstActions.end(),
                     [](QAction* pAction) { return pAction->text().startsWith("Show &scale…"); });
    ASSERT_NE(itShow, lstActions.end());
    // Undo, Redo and New scale come first, then a separator.
    ASSERT_GE(lstActions.size(), 5);
    EXPECT_EQ(lstActions[0]->objectName(), QStringLiteral("undoAction"));
    EXPECT_EQ(lstActions[1]->objectName(), QStringLiteral("redoAction"));
    EXPECT_EQ(lstActions[2]->objectName(), QStringLiteral("newScaleAction"));
    EXPECT_TRUE(lstActions[3]->isSeparator());
    // The entry comes fifth, directly after the separator.
    EXPECT_EQ(itShow, lstActions.begin() + 4);
    EXPECT_EQ(lstActions.back()->data().toUInt(), 0x0010u); // About stays last
    (*itShow)->trigger();
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(ShownName(), QStringLiteral("C"));
}

TEST_F(ScaleWindowTest, FollowsSelectionEditMovesAndRemovals)
{
    SetScales({"A", "B", "C", "D", "E"}, 1);
    OpenWithF3();
    // Counts DatasetShown emissions from this point on.
    QSignalSpy Shown(Window(), &CScaleWindow::DatasetShown);

    PressKey(Qt::Key_Down);
    EXPECT_EQ(ShownName(), QStringLiteral("C"));
    PressKey(Qt::Key_Up);
    EXPECT_EQ(ShownName(), QStringLiteral("B"));
    // At least two, one for each move. Further emissions are allowed.
    EXPECT_GE(Shown.count(), 2);

    // Edit changes the dataset in place; the window shows the new name and
    // channels.
    m_Prompts.AnswerText(QStringLiteral("B renamed"));
    // Answers are queued in the order OnEditScale asks for them: the name first, then the channel
    // text.
    m_Prompts.AnswerText(QStringLiteral("1-4,9"));
    m_pDialog->OnEditScale();
    EXPECT_EQ(ShownName(), QStringLiteral("B renamed"));
    EXPECT_EQ(Window()->Dataset()->GetChannelAssignmentText(), "1-4,9");

    // The moved scale stays selected and shown.
    PressKey(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(Names(), (QStringList{"A", "C", "B renamed", "D", "E"}));
    EXPECT_EQ(ShownName(), QStringLiteral("B renamed"));

    // Removed: the window shows the scale now on that line, and keeps no
    // reference to the removed one.
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ShownName(), QStringLiteral("D"));
    PressKey(Qt::Key_End);
    EXPECT_EQ(ShownName(), QStringLiteral("E"));
    // Deleting the last row selects the new last row, D.
    PressKey(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(ShownName(), QStringLiteral("D"));

    // The remaining A, C and D go one after another, which leaves an empty list.
    for (int i = 0; i < 3; ++i)
        PressKey(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(List()->count(), 0);
    EXPECT_EQ(Window()->Dataset(), nullptr);
    EXPECT_EQ(Window()->m_pDescription->toPlainText(), QStringLiteral("No scale selected"));
    EXPECT_EQ(Window()->m_pTableModel->rowCount(), 0);
    EXPECT_TRUE(Window()->m_pPlot->Table().Rows().empty());
    // With nothing shown, the save button is disabled along with an empty description, table and
    // plot.
    EXPECT_FALSE(Window()->m_pSavePictureButton->isEnabled());
}

TEST_F(ScaleWindowTest, OpeningAMultipleScaleFileShowsItsFirstScale)
{
    // An empty list with no row selected.
    SetScales({}, -1);
    OpenWithF3();
    EXPECT_EQ(Window()->m_pDescription->toPlainText(), QStringLiteral("No scale selected"));
    m_Prompts.AnswerFile(
        WriteFile(QStringLiteral("three.msf"), MultipleScaleText({"X", "Y", "Z"})));
    m_pDialog->OnOpenMsfFile();
    EXPECT_EQ(ShownName(), QStringLiteral("X"));
    // One row for each of the 128 keys of the first scale.
    EXPECT_EQ(Window()->m_pTableModel->rowCount(), 128);
}

TEST_F(ScaleWindowTest, EscapeAndTheCloseButtonCloseItAndItCatchesUpWhenOpenedAgain)
{
    SetScales({"A", "B", "C", "D"}, 0);
    OpenWithF3();
    // Focus goes into the window, so Escape is handled there rather than by the dialog.
    Window()->m_pTable->setFocus();
    QTest::keyClick(Window()->m_pTable, Qt::Key_Escape);
    EXPECT_FALSE(Window()->isVisible());
    EXPECT_TRUE(m_pDialog->isVisible());

    // Closed, it does not follow; opened again, it shows the selection.
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(ShownName(), QStringLiteral("A"));
    PressKey(Qt::Key_F3);
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_EQ(ShownName(), QStringLiteral("C"));

    QTest::mouseClick(Window()->m_pCloseButton, Qt::LeftButton);
    EXPECT_FALSE(Window()->isVisible());
    PressKey(Qt::Key_F3);
    ASSERT_TRUE(Window()->isVisible());
    // The window system's close box.
    EXPECT_TRUE(Window()->close());
    EXPECT_FALSE(Window()->isVisible());
}

TEST_F(ScaleWindowTest, TabReachesDescriptionTableAndButtons)
{
    SetScales({"A"}, 0);
    OpenWithF3();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    Window()->m_pDescription->setFocus();
    std::vector<QWidget*> vReached;
    // Records the focused widget before each Tab, so the four entries start with the description.
    for (int i = 0; i < 4; ++i)
    {
        vReached.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const std::vector<QWidget*> vExpected = {Window()->m_pDescription, Window()->m_pTable,
                                             Window()->m_pSavePictureButton,
                                             Window()->m_pCloseButton};
    EXPECT_EQ(vReached, vExpected);
}

TEST_F(ScaleWindowTest, DescriptionShowsEverySetFieldDecodedAndTheTuningFacts)
{
    CScaleDataset Dataset;
    Dataset.m_strName = "Gr\xfc\xdf"
                        "e"; // Windows-1252
    Dataset.m_strAuthor = "J\xc3\xb6rg";
    Dataset.m_strDate = "2024-03-01";
    Dataset.m_lstKeyword = {"just", "5-limit"};
    Dataset.m_lstComposition = {"a|b|c|d|e", "f|g|h|i|j"};
    Dataset.m_strComments = "first line\nsecond <line>";
    Dataset.m_strFormat = "TUN";
    // Version 200 is expected to read as "2.00" in the Read as line.
    Dataset.m_nFormatVersion = 200;
    // Puts key 60 at 261.6255653 Hz, which gives the "Degree 0: key 60 (C4) at 261.626 Hz" line.
    Dataset.InitEqualTemperament(60, 261.6255653);
    Dataset.m_nLoopSize = 12;
    // The expected list shows set text fields in a fixed order, with keywords joined by ", " and
    // compositions by newlines.
    const std::vector<CDescriptionField> vFields = DescribeScale(Dataset);
    QStringList lstShown;
    for (const CDescriptionField& Field : vFields)
        lstShown.append(Field.m_strLabel + QStringLiteral(": ") + Field.m_strValue);
    EXPECT_EQ(lstShown,
              (QStringList{"Name: Grüße", "Author: Jörg", "Date: 2024-03-01",
                           "Keywords: just, 5-limit", "Compositions: a|b|c|d|e\nf|g|h|i|j",
                           "Comments: first line\nsecond <line>", "Channels: All channels",
                           "Read as: TUN version 2.00", "Written as: Orvelia-TUN version 2.00",
                           "Degree 0: key 60 (C4) at 261.626 Hz", "Loop size: 12"}));

    // A default dataset with only its channels set. Unset text fields and the Read as line drop
    // out, while Channels, Written as, Degree 0 and "Loop size: none" are still shown.
    CScaleDataset Bare;
    ASSERT_TRUE(Bare.SetChannelAssignment("1-4,9"));
    QStringList lstBare;
    for (const CDescriptionField& Field : DescribeScale(Bare))
        lstBare.append(Field.m_strLabel + QStringLiteral(": ") + Field.m_strValue);
    EXPECT_EQ(lstBare, (QStringList{"Channels: 1-4,9", "Written as: Orvelia-TUN version 2.00",
                                    "Degree 0: key 60 (C4) at 261.626 Hz", "Loop size: none"}));

    // In the window, markup in a text stays text.
    SetDatasets({Dataset}, 0);
    OpenWithF3();
    const QString strShown = Window()->m_pDescription->toPlainText();
    EXPECT_TRUE(strShown.contains(QStringLiteral("second <line>"))) << strShown.toStdString();
    EXPECT_TRUE(strShown.contains(QStringLiteral("Grüße")));
}

TEST_F(ScaleWindowTest, VeryLongTextsAreShownShortened)
{
    CScaleDataset Dataset;
    // One million characters, far beyond what the description shows.
    Dataset.m_strDescription = std::string(1000000, 'x');
    const std::vector<CDescriptionField> vFields = DescribeScale(Dataset);
    ASSERT_EQ(vFields.front().m_strLabel, QStringLiteral("Description"));
    // 10001 characters ending in U+2026: the first 10000 characters followed by one ellipsis.
    EXPECT_EQ(vFields.front().m_strValue.size(), 10001);
    EXPECT_TRUE(vFields.front().m_strValue.endsWith(QChar(0x2026)));
}

// One case of the table test: its label, the factory that builds the scale, whether the table has
// a Plays column, and which key's frequency each key sounds.
struct SScaleCase
{
    const char* m_pszWhat;
    CScaleDataset (*m_fnMake)();
    bool m_bMapped;
    int (*m_fnPlays)(int nKey); ///< nullptr: every key plays its own note
};

// Identity: for scales where every key is expected to sound its own frequency.
int OwnNote(int nKey)
{
    return nKey;
}

TEST_F(ScaleWindowTest, TableShowsWhatEachKeyPlaysForEveryKindOfScale)
{
    const SScaleCase Cases[] = {
        {"12 equal", &EqualScale, false, &OwnNote},
        {"just with keyboard map", &JustScaleWithMap, true, &JustKeyPlays},
        {"19 equal with loop", &NineteenWithLoop, true, &OwnNote},
        {"stretched above 20 kHz", &StretchedScale, false, &OwnNote},
    };
    for (const SScaleCase& Case : Cases)
    {
        SCOPED_TRACE(Case.m_pszWhat);
        const CScaleDataset Dataset = Case.m_fnMake();
        // A default dataset sits first and row 1 is selected. Each pass replaces the list, and the
        // window, opened only on the first pass, follows the selection.
        SetDatasets({CScaleDataset(), Dataset}, 1);
        if (Window() == nullptr)
            OpenWithF3();
        const CNoteTableModel* pModel = Window()->m_pTableModel;
        ASSERT_EQ(pModel->rowCount(), 128);
        // A mapped scale adds a sixth column, Plays.
        ASSERT_EQ(pModel->columnCount(), Case.m_bMapped ? 6 : 5);
        QStringList lstHeader;
        for (int c = 0; c < pModel->columnCount(); ++c)
            lstHeader.append(pModel->headerData(c, Qt::Horizontal).toString());
        EXPECT_EQ(lstHeader.join(QLatin1Char(' ')),
                  Case.m_bMapped ? "Note Name Hz Cents Step Plays" : "Note Name Hz Cents Step");
        // Frequency of the key before, for the Step column. Key 0 has none.
        double dPrevious = 0.0;
        for (int nKey = 0; nKey < 128; ++nKey)
        {
            SCOPED_TRACE(nKey);
            const int nPlays = Case.m_fnPlays(nKey);
            // The Hz, Cents and Step columns use the frequency of the key that is played, not of
            // the key's own row.
            const double dFreq = Dataset.m_vdFreq[static_cast<std::size_t>(nPlays)];
            // The 12-equal reference with A4 = 440 Hz. Cents is the deviation from it, e.g. just
            // E4: 1200·log2(327.03/329.63) ≈ -13.69.
            const double dEqual = 440.0 * std::pow(2.0, (nKey - 69) / 12.0);
            EXPECT_EQ(Cell(nKey, 0), QString::number(nKey));
            EXPECT_EQ(Cell(nKey, 1).toStdString(), ExpectedName(nKey));
            EXPECT_EQ(Cell(nKey, 2).toStdString(), Fixed(dFreq, 3));
            // Cents are signed, so a positive deviation has to show its '+'.
            EXPECT_TRUE(ShowsCents(Cell(nKey, 3), 1200.0 * std::log2(dFreq / dEqual), true));
            if (nKey == 0)
            {
                EXPECT_EQ(Cell(nKey, 4), QString());
            }
            else
            {
                EXPECT_TRUE(
                    ShowsCents(Cell(nKey, 4), 1200.0 * std::log2(dFreq / dPrevious), false));
            }
            if (Case.m_bMapped)
            {
                EXPECT_EQ(Cell(nKey, 5), QString::number(nPlays));
            }
            // Greying marks frequencies outside the 20 Hz to 20 kHz band.
            EXPECT_EQ(Greyed(nKey), dFreq < 20.0 || dFreq > 20000.0);
            dPrevious = dFreq;
        }
    }
}

TEST_F(ScaleWindowTest, KnownValuesOfTheJustAndNineteenStepScales)
{
    SetDatasets({JustScaleWithMap(), NineteenWithLoop(), StretchedScale()}, 0);
    OpenWithF3();
    // E4 = 5/4, A4 = 5/3 and G4 = 3/2 above C4; C#4 repeats C4.
    EXPECT_EQ(Cell(64, 3), QStringLiteral("-13.69"));
    EXPECT_EQ(Cell(69, 3), QStringLiteral("-15.64"));
    // A4 is 5/3 × 261.626 = 436.043 Hz.
    EXPECT_EQ(Cell(69, 2), QStringLiteral("436.043"));
    EXPECT_EQ(Cell(67, 3), QStringLiteral("+1.96"));
    // C#4 sounds C4: 100 cents below its 12-equal pitch, and no step from the key before.
    EXPECT_EQ(Cell(61, 3), QStringLiteral("-100.00"));
    EXPECT_EQ(Cell(61, 4), QStringLiteral("0.00"));
    // The step of D4 is measured from C#4, which sounds C4: log2(9/8) × 1200 = 203.91 cents.
    EXPECT_EQ(Cell(62, 4), QStringLiteral("203.91"));
    EXPECT_EQ(Cell(61, 5), QStringLiteral("60"));

    // Moves to the 19-equal scale. Key 61 is 63.16 cents above C4, which is 36.84 below 12-equal
    // C#4.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(Cell(61, 3), QStringLiteral("-36.84"));
    EXPECT_EQ(Cell(61, 4), QStringLiteral("63.16"));
    // Key 127 plays itself, although the map entries from 19 on are 0.
    EXPECT_EQ(Cell(127, 5), QStringLiteral("127"));

    // In the stretched scale key 124 is about 19.91 kHz and key 125 about 21.3 kHz. Key 24 is
    // about 19.5 Hz and key 25 about 20.8 Hz.
    PressKey(Qt::Key_Down);
    EXPECT_FALSE(Greyed(124));
    EXPECT_TRUE(Greyed(125));
    EXPECT_TRUE(Greyed(24));
    EXPECT_FALSE(Greyed(25));
    // Every step in the stretched scale is 120 cents.
    EXPECT_EQ(Cell(70, 4), QStringLiteral("120.00"));
}

TEST_F(ScaleWindowTest, CtrlCCopiesTheSelectedRowsWithAHeader)
{
    SetDatasets({JustScaleWithMap()}, 0);
    OpenWithF3();
    CNoteTableView* pTable = Window()->m_pTable;
    pTable->setFocus();
    // A known text beforehand shows whether Ctrl+C wrote to the clipboard at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const auto Select = [&](int nFirst, int nLast)
    {
        // Selects whole rows nFirst through nLast and drops any earlier selection.
        const QItemSelection Rows(Window()->m_pTableModel->index(nFirst, 0),
                                  Window()->m_pTableModel->index(nLast, 0));
        pTable->selectionModel()->select(Rows, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    };
    Select(60, 62);
    QTest::keyClick(pTable, Qt::Key_C, Qt::ControlModifier);
    // Tab-separated, with the header first and a newline after each row. The step of key 60 is C4
    // over B3 (15/16 of C4), which is 111.73 cents. Zero shows as "0.00" without a sign.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("Note\tName\tHz\tCents\tStep\tPlays\n"
                             "60\tC4\t261.626\t0.00\t111.73\t60\n"
                             "61\tC#4\t261.626\t-100.00\t0.00\t60\n"
                             "62\tD4\t294.329\t+3.91\t203.91\t62\n"));

    // Every row, after Ctrl+A.
    QTest::keyClick(pTable, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(pTable, Qt::Key_C, Qt::ControlModifier);
    const QStringList lstLines =
        QGuiApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header plus all 128 rows.
    ASSERT_EQ(lstLines.size(), 129);
    EXPECT_TRUE(lstLines[128].startsWith(QStringLiteral("127\tG9\t")));

    // Nothing selected: the clipboard keeps what it had.
    pTable->clearSelection();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(pTable, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ScaleWindowTest, SelectedRowsStayWhileTheListBringsScalesWithTheSameColumns)
{
    SetDatasets({EqualScale(), StretchedScale(), JustScaleWithMap()}, 0);
    OpenWithF3();
    CNoteTableView* pTable = Window()->m_pTable;
    const CNoteTableModel* pModel = Window()->m_pTableModel;
    pTable->selectionModel()->select(QItemSelection(pModel->index(60, 0), pModel->index(62, 0)),
                                     QItemSelectionModel::ClearAndSelect |
                                         QItemSelectionModel::Rows);
    // Kept to prove the next scale really changes the cells.
    const QString strEqual = Cell(62, CNoteTable::COL_FREQ);

    // The stretched scale has the same five columns, so rows 60 to 62 stay selected.
    PressKey(Qt::Key_Down);
    ASSERT_EQ(ShownName(), QStringLiteral("stretched"));
    EXPECT_NE(Cell(62, CNoteTable::COL_FREQ), strEqual);
    EXPECT_TRUE(SelectsRows(*pTable, 60, 62));

    // The keyboard map brings its column, with its header and width.
    PressKey(Qt::Key_Down);
    ASSERT_EQ(pModel->columnCount(), CNoteTable::COLUMN_COUNT);
    EXPECT_EQ(pTable->model()->headerData(CNoteTable::COL_PLAYS, Qt::Horizontal).toString(),
              QStringLiteral("Plays"));
    EXPECT_EQ(Cell(61, CNoteTable::COL_PLAYS), QStringLiteral("60"));
    // The step column keeps the width the view's own ColumnWidth gives it after the column count
    // changes.
    EXPECT_EQ(pTable->columnWidth(CNoteTable::COL_STEP), pTable->ColumnWidth(CNoteTable::COL_STEP));
}

TEST_F(ScaleWindowTest, ClickOnARowReportsItsKey)
{
    SetDatasets({JustScaleWithMap()}, 0);
    OpenWithF3();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    QSignalSpy Clicked(Window(), &CScaleWindow::NoteClicked);
    CNoteTableView* pTable = Window()->m_pTable;
    // Row 69, column 2 (Hz).
    const QModelIndex Index = Window()->m_pTableModel->index(69, 2);
    // The table opens near row 57, so the row is scrolled into view before it is clicked.
    pTable->scrollTo(Index);
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pTable->visualRect(Index).center());
    ASSERT_EQ(Clicked.count(), 1);
    // The signal's first argument is the clicked row's key, 69.
    EXPECT_EQ(Clicked[0][0].toInt(), 69);
}

// The dots of the deviation line, read back from an SVG file.
std::vector<QPointF> DotsIn(const QString& strPath)
{
    QFile File(strPath);
    EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << strPath.toStdString();
    QXmlStreamReader Reader(&File);
    std::vector<QPointF> vDots;
    // Each circle or ellipse start element counts as a dot, with cx and cy as its centre. Other
    // shapes are skipped.
    while (!Reader.atEnd())
    {
        if (Reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (Reader.name() != QLatin1String("circle") && Reader.name() != QLatin1String("ellipse"))
            continue;
        const QXmlStreamAttributes Attributes = Reader.attributes();
        vDots.emplace_back(Attributes.value(QLatin1String("cx")).toDouble(),
                           Attributes.value(QLatin1String("cy")).toDouble());
    }
    // A parse error fails the test, but the dots found up to that point are still returned.
    EXPECT_FALSE(Reader.hasError()) << Reader.errorString().toStdString();
    return vDots;
}

TEST_F(ScaleWindowTest, SavedSvgHoldsADotPerKeyAtTheHeightOfItsDeviation)
{
    const CScaleDataset Dataset = JustScaleWithMap();
    SetDatasets({Dataset}, 0);
    OpenWithF3();
    const QString strPath = PathOf(QStringLiteral("just.svg"));
    m_Prompts.AnswerFile(strPath);
    QTest::mouseClick(Window()->m_pSavePictureButton, Qt::LeftButton);
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());

    std::vector<QPointF> vDots = DotsIn(strPath);
    // One dot for each of the 128 keys.
    ASSERT_EQ(vDots.size(), 128u);
    // After sorting by x, the index of a dot equals its key.
    std::sort(vDots.begin(), vDots.end(),
              [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    // Keys evenly across, left to right.
    const double dSpacing = (vDots.back().x() - vDots.front().x()) / 127;
    EXPECT_GT(dSpacing, 0.5);
    // Heights: one straight line from cents to y, higher cents further up.
    std::vector<double> vdCents;
    for (int nKey = 0; nKey < 128; ++nKey)
    {
        const double dFreq = Dataset.m_vdFreq[static_cast<std::size_t>(JustKeyPlays(nKey))];
        // The deviation from 12-equal that each dot stands for, as in the table test.
        vdCents.push_back(1200.0 * std::log2(dFreq / (440.0 * std::pow(2.0, (nKey - 69) / 12.0))));
    }
    const auto [itLow, itHigh] = std::minmax_element(vdCents.begin(), vdCents.end());
    const auto nLow = itLow - vdCents.begin();
    const auto nHigh = itHigh - vdCents.begin();
    // Pixels per cent, taken from the lowest and highest deviations. It is positive because SVG y
    // grows downward, so higher cents have smaller y.
    const double dScale = (vDots[nLow].y() - vDots[nHigh].y()) / (*itHigh - *itLow);
    ASSERT_GT(dScale, 0.0);
    for (int nKey = 0; nKey < 128; ++nKey)
    {
        EXPECT_NEAR(vDots[nKey].x(), vDots.front().x() + nKey * dSpacing, 0.01) << nKey;
        // Every dot has to lie on the straight line through those two extremes, to within 0.01.
        EXPECT_NEAR(vDots[nKey].y(), vDots[nLow].y() - (vdCents[nKey] - *itLow) * dScale, 0.01)
            << nKey;
    }
}

// A changed scale drawn over the present one has a dot on every key that
// plays, also before keys that play nothing.
TEST_F(ScaleWindowTest, PreviewHasADotOnEveryKeyThatPlays)
{
    const CScaleDataset Dataset = JustScaleWithMap();
    SetDatasets({Dataset}, 0);
    OpenWithF3();
    CScaleDataset WithGap = Dataset;
    // The preview copy drops the keyboard map, so each key sounds its own frequency.
    WithGap.ResetKeyboardMapping();
    // Five keys get frequency 0. Their cents are not finite, which leaves 128 - 5 = 123 keys that
    // play.
    for (int nKey = 41; nKey <= 45; ++nKey)
        WithGap.m_vdFreq[static_cast<std::size_t>(nKey)] = 0.0;
    const CNoteTable Preview(WithGap);
    const auto nPlaying =
        std::count_if(Preview.Rows().begin(), Preview.Rows().end(),
                      [](const CNoteRow& Row) { return std::isfinite(Row.m_dCents); });
    ASSERT_EQ(nPlaying, 123);
    Window()->m_pPlot->SetPreview(Preview);

    const QString strPath = PathOf(QStringLiteral("preview.svg"));
    QString strError;
    ASSERT_TRUE(Window()->m_pPlot->WritePicture(strPath, strError)) << strError.toStdString();
    // The present scale's 128 dots plus the preview's 123.
    EXPECT_EQ(DotsIn(strPath).size(), 128u + 123u);
}

TEST_F(ScaleWindowTest, SavedPngHasThePictureSizeAndAFailedSaveIsReported)
{
    SetDatasets({NineteenWithLoop()}, 0);
    OpenWithF3();
    // Gives the plot a definite size before saving.
    Window()->resize(900, 600);
    const QString strPath = PathOf(QStringLiteral("nineteen.png"));
    m_Prompts.AnswerFile(strPath);
    Window()->OnSavePicture();
    EXPECT_TRUE(m_Prompts.Warnings().isEmpty());
    QImage Image;
    ASSERT_TRUE(Image.load(strPath, "PNG"));
    // The PNG holds the plot's pixels at the device pixel ratio, taken as at least 1.
    const double dRatio = std::max(1.0, Window()->m_pPlot->devicePixelRatioF());
    EXPECT_EQ(Image.size(), Window()->m_pPlot->size() * dRatio);

    // A path into a folder that does not exist. It must give exactly one warning with the error
    // text after a CRLF.
    m_Prompts.AnswerFile(PathOf(QStringLiteral("no-such-folder/x.svg")));
    Window()->OnSavePicture();
    ASSERT_EQ(m_Prompts.Warnings().size(), 1);
    EXPECT_TRUE(
        m_Prompts.Warnings()[0].startsWith(QStringLiteral("The picture could not be saved:\r\n")));

    // A cancelled file prompt saves nothing and adds no warning.
    m_Prompts.CancelFile();
    Window()->OnSavePicture();
    EXPECT_EQ(m_Prompts.Warnings().size(), 1);
}

TEST(ScalePlotTest, TickStepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    // The cases expect the smallest value 1, 2 or 5 × 10^k at or above span/5. For example, 2600/5
    // = 520 gives 1000, and 7/5 = 1.4 gives 2. A span of zero or below gives 1.
    const std::pair<double, double> Cases[] = {{100.0, 20.0}, {20.0, 5.0}, {2600.0, 1000.0},
                                               {7.0, 2.0},    {0.3, 0.1},  {3e300, 1e300},
                                               {0.0, 1.0},    {-5.0, 1.0}};
    for (const auto& [dSpan, dStep] : Cases)
        EXPECT_DOUBLE_EQ(CScalePlot::NiceTickStep(dSpan, 5), dStep) << dSpan;
}

// Degree 0 is where the scale starts as a musician sees it, whatever grid the
// file's formulas start from; and the format readouts say which version is
// which.
TEST_F(ScaleWindowTest, ReadoutsSayWhereDegreeZeroIsAndWhichVersionIsWritten)
{
    // Builds a dataset the way CScaleRecipe::Make does, from a step count, base key and base
    // frequency.
    const auto fnMade = [](int nSteps, int nBaseKey, double dBaseFreq)
    {
        CScaleRecipe Recipe;
        Recipe.m_nSteps = nSteps;
        Recipe.m_nBaseKey = nBaseKey;
        Recipe.m_dBaseFreq = dBaseFreq;
        return Recipe.Make().m_Dataset;
    };
    CScaleDataset ReadV1;
    // A one-line tuning text read as a version 1.00 file.
    std::istringstream Stream("[Tuning]\nNote 69 = 6900\n");
    CLineReader Reader;
    ASSERT_EQ(ReadFromStream(ReadV1, Stream, Reader), 1);
    const struct
    {
        const char* pszCase;
        CScaleDataset Dataset;
        const char* pszDegree0;
        const char* pszReadAs; // nullptr: no such line
    } CASES[] = {
        {"31-equal as New scale makes it", fnMade(31, 60, 261.6255653), "key 60 (C4) at 261.626 Hz",
         nullptr},
        {"31-equal on D4 at 300 Hz", fnMade(31, 62, 300.0), "key 62 (D4) at 300.000 Hz", nullptr},
        {"19-equal on A3 at 220 Hz", fnMade(19, 57, 220.0), "key 57 (A3) at 220.000 Hz", nullptr},
        {"a version 1.00 file", ReadV1, "key 60 (C4) at 261.626 Hz", "Orvelia-TUN version 1.00"},
    };
    for (const auto& Case : CASES)
    {
        // Fields keyed by label. A label that is missing reads as "(none)" below, so a Read as
        // line that should not appear can be checked.
        QMap<QString, QString> mapFields;
        for (const CDescriptionField& Field : DescribeScale(Case.Dataset))
            mapFields.insert(Field.m_strLabel, Field.m_strValue);
        EXPECT_EQ(mapFields.value(QStringLiteral("Degree 0")), QString::fromLatin1(Case.pszDegree0))
            << Case.pszCase;
        EXPECT_EQ(mapFields.value(QStringLiteral("Written as")),
                  QStringLiteral("Orvelia-TUN version 2.00"))
            << Case.pszCase;
        EXPECT_EQ(mapFields.value(QStringLiteral("Read as"), QStringLiteral("(none)")),
                  Case.pszReadAs ? QString::fromLatin1(Case.pszReadAs) : QStringLiteral("(none)"))
            << Case.pszCase;
        // No field labelled "Base note" appears in any case.
        EXPECT_FALSE(mapFields.contains(QStringLiteral("Base note"))) << Case.pszCase;
    }

    // And in the window, as the scale is shown.
    SetDatasets({fnMade(31, 62, 300.0)}, 0);
    OpenWithF3();
    const QString strShown = Window()->m_pDescription->toPlainText();
    EXPECT_TRUE(strShown.contains(QStringLiteral("key 62 (D4) at 300.000 Hz")))
        << strShown.toStdString();
    EXPECT_TRUE(strShown.contains(QStringLiteral("Orvelia-TUN version 2.00")));
}
} // namespace
} // namespace quenbar::test
