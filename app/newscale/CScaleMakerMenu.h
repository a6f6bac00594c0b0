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
class CEditorSession;
class CNewScaleDialog;

class CScaleMakerMenu : public QObject
{
    Q_OBJECT

public:
    /// Carries out the session's two commands, with the dialogs over
    /// Window, which owns the maker; Session must outlive it.
    CScaleMakerMenu(CEditorSession& Session, QWidget& Window);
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

signals:
    /// Scales a dialog made came at the end of the list.
    void ScalesAdded();

private:
    void AddNewScale();
    void AddLayout();

    CEditorSession& m_Session;
    QWidget& m_Window;
    CNewScaleDialog* m_pNewScaleDialog = nullptr;
    CChannelLayoutDialog* m_pLayoutDialog = nullptr;
};
} // namespace quenbar
