#pragma once
// The "Retune MIDI through…" entry of the main window's context menu: opens
// the retuning window (made the first time, then brought back as it was).

class QMenu;
class QWidget;

namespace quenbar
{
class CScaleDocument;

/// Adds the entry to pMenu; the window is a child of Window and follows Document.
void AddRetuneCommand(QMenu* pMenu, QWidget& Window, CScaleDocument& Document);
} // namespace quenbar
