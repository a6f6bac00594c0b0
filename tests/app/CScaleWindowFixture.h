#pragma once
// The Scale window open on two scales to play: channel 1 equal temperament,
// channel 2 seven equal steps, which the window shows; its player plays
// through JACK. With the hands a user plays it with, and its status line.

#include <QString>

#include <gtest/gtest.h>

#include "CEditorFixture.h"

namespace quenbar
{
class CScalePlayPanel;
class CScaleWindow;
} // namespace quenbar

namespace quenbar::test
{
class CScaleWindowFixture : public CEditorFixture
{
protected:
    /// Fills the list, opens the Scale window and finds its playing part.
    void OpenScaleWindow();

    void PressPianoKey(int nNote);
    void ReleasePianoKey(int nNote);
    /// Clicks the row of a key in the window's note table.
    void ClickRow(int nKey);
    QString StatusLine() const;
    /// Waits until the player is done opening the audio device, then
    /// compares the status line.
    ::testing::AssertionResult StatusOnceOpened(const QString& strExpected) const;

    CScaleWindow* m_pWindow = nullptr;
    CScalePlayPanel* m_pPanel = nullptr;
};
} // namespace quenbar::test
