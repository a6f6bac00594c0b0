#pragma once
// What "Retune MIDI through…" does: opens the retuning window (made the
// first time, then brought back as it was).

class QAction;
class QWidget;

namespace quenbar
{
class CScaleDocument;

/// Carries out the command's action; the window is a child of Window and
/// follows Document.
void ConnectRetuneCommand(QAction* pAction, QWidget& Window, CScaleDocument& Document);
} // namespace quenbar
