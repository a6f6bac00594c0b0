/*
 * Opens a Scale window on a prepared two-scale list and drives its playing panel: piano keys are
 * pressed and released by mouse at a key's centre, table rows are clicked after scrolling them
 * into view, and the status line is read or awaited until audio has opened. OpenScaleWindow must
 * run first, since every other helper uses the window and panel it stores.
 */
#include "CScaleWindowFixture.h"

#include <cmath>

#include <QLabel>
#include <QTest>

#include "app/assembly/EditorAssembly.h"
#include "app/scaleviews/CNoteTableView.h"
#include "app/scaleviews/CPianoKeyboard.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar::test
{
void CScaleWindowFixture::OpenScaleWindow()
{
    SetScales({"Equal", "Seven"}, 1);
    AlterScale(0, [](CScaleDataset& Dataset) { ASSERT_TRUE(Dataset.SetChannelAssignment("1")); });
    AlterScale(1,
               [](CScaleDataset& Dataset)
               {
                   ASSERT_TRUE(Dataset.SetChannelAssignment("2"));
                   // Scale "Seven" becomes 7-equal anchored at note 69 = 440 Hz: each note is a
                   // seventh of an octave, so note 76 is 880 Hz and note 62 is 220 Hz.
                   for (int nNote = 0; nNote < 128; ++nNote)
                       Dataset.m_vdFreq[static_cast<std::size_t>(nNote)] =
                           440.0 * std::exp2((nNote - 69) / 7.0);
               });
    // AlterScale rebuilds the list, so the second scale is selected again before the window opens
    // on it.
    List()->SetCurSel(1);
    m_pDialog->show();
    m_pDialog->OnShowScale();
    m_pWindow = FindScaleWindow(*m_pDialog);
    ASSERT_NE(m_pWindow, nullptr);
    m_pPanel = m_pWindow->findChild<CScalePlayPanel*>();
    ASSERT_NE(m_pPanel, nullptr) << "the scale window has its playing part";
    m_pPanel->m_pPlayer->UseAudio(CScalePlayer::EAudio::Jack);
}

void CScaleWindowFixture::PressPianoKey(int nNote)
{
    QTest::mousePress(m_pPanel->m_pKeyboard, Qt::LeftButton, Qt::NoModifier,
                      m_pPanel->m_pKeyboard->KeyRect(nNote).center());
}

void CScaleWindowFixture::ReleasePianoKey(int nNote)
{
    QTest::mouseRelease(m_pPanel->m_pKeyboard, Qt::LeftButton, Qt::NoModifier,
                        m_pPanel->m_pKeyboard->KeyRect(nNote).center());
}

void CScaleWindowFixture::ClickRow(int nKey)
{
    CNoteTableView* pTable = m_pWindow->m_pTable;
    const QModelIndex Row = pTable->model()->index(nKey, 0);
    // The row is scrolled into view first, since the visual rect of a row off screen lies outside
    // the viewport and the click would miss.
    pTable->scrollTo(Row);
    QTest::mouseClick(pTable->viewport(), Qt::LeftButton, Qt::NoModifier,
                      pTable->visualRect(Row).center());
}

QString CScaleWindowFixture::StatusLine() const
{
    return m_pPanel->m_pStatus->text();
}

::testing::AssertionResult CScaleWindowFixture::StatusOnceOpened(const QString& strExpected) const
{
    // Up to 30 seconds are allowed for the audio device to open; only then is the status line
    // final.
    if (!QTest::qWaitFor([&] { return !m_pPanel->m_pPlayer->IsOpeningAudio(); }, 30000))
        return ::testing::AssertionFailure() << "the audio device is still being opened";
    if (StatusLine() != strExpected)
        return ::testing::AssertionFailure()
               << "the status line says \"" << StatusLine().toStdString() << "\", not \""
               << strExpected.toStdString() << "\"";
    return ::testing::AssertionSuccess();
}
} // namespace quenbar::test
