#pragma once
// What the commands that make scales do: "New scale…" (Ctrl+N) and "Lay
// across channels…" (Ctrl+L) for the selected scale. Each opens its dialog
// over the window; what the dialog makes comes at the end of the list as one
// step on the undo stack.

#include <QObject>

class QAction;

namespace quenbar
{
class CChannelLayoutDialog;
class CMainDialog;
class CNewScaleDialog;

class CScaleMakerMenu : public QObject
{
    Q_OBJECT

public:
    /// Window must outlive the maker (it owns it); the two actions are the
    /// commands' own.
    CScaleMakerMenu(CMainDialog& Window, QAction* pNewScale, QAction* pLayout);
    CScaleMakerMenu(const CScaleMakerMenu&) = delete;
    CScaleMakerMenu& operator=(const CScaleMakerMenu&) = delete;

    /// Opens "New scale" (not waiting for it); Add appends its scale.
    void OnNewScale();
    /// Opens "Lay across channels" on the selected scale; nothing without one.
    void OnLayAcrossChannels();

    /// The dialogs, nullptr until first opened.
    CNewScaleDialog* NewScaleDialog() const { return m_pNewScaleDialog; }
    CChannelLayoutDialog* LayoutDialog() const { return m_pLayoutDialog; }

    QAction* m_pNewScaleAction = nullptr;
    QAction* m_pLayoutAction = nullptr;

private:
    void AddNewScale();
    void AddLayout();

    CMainDialog& m_Window;
    CNewScaleDialog* m_pNewScaleDialog = nullptr;
    CChannelLayoutDialog* m_pLayoutDialog = nullptr;
};
} // namespace quenbar
