#pragma once
// "Change scale": a window beside the Scale window that changes the scale it
// shows, with a page for its degrees (and its recipe), one for changes to the
// whole scale drawn in the picture before they are made, and one for its
// Scala texts. Every change goes to the list as one step that undo takes back.

#include <functional>
#include <list>
#include <memory>
#include <vector>

#include <QDialog>

#include "app/scalewindow/IScaleChangeTarget.h"
#include "midi/CMidiPortInfo.h"
#include "mts/LiveTuningChanges.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quenbar
{
class CDocumentCommand;
class CEditorSession;
class CDegreeEditor;
class CLiveTuningSender;
class CMappingPage;
class CScalaTextEditor;
class CScaleWindow;
class CWholeScaleChanges;

class CChangeScaleDialog : public QDialog, public IScaleChangeTarget
{
    Q_OBJECT

public:
    /// Changes the session's selected scale (Session must outlive the
    /// dialog), each change one undoable step. Adds "Change scale…" to the
    /// window's buttons.
    CChangeScaleDialog(CScaleWindow& Window, CEditorSession& Session);
    ~CChangeScaleDialog() override;
    CChangeScaleDialog(const CChangeScaleDialog&) = delete;
    CChangeScaleDialog& operator=(const CChangeScaleDialog&) = delete;

    const CScaleDataset* Current() const override;
    void Commit(const CScaleDataset& Changed, const std::string& strVerb) override;
    void Preview(const CScaleDataset* pChanged) override;

    /// Opens the window (or brings it to the front) on the shown scale.
    void Open();

    /// Called after every change of the list: with "Send changes live" on,
    /// sends what changed to the chosen port, without waiting.
    void ListChanged();
    /// Sends the whole list to Port in the kind chosen for sending, then the
    /// changes from now on; false with the reason shown.
    bool SendLiveTo(const midi::CMidiPortInfo& Port);
    /// Stops sending changes.
    void StopLive();
    /// The sender while changes are sent live, else nullptr.
    CLiveTuningSender* LiveSender() const { return m_bLive ? m_pSender.get() : nullptr; }

    QTabWidget* m_pTabs = nullptr;
    CDegreeEditor* m_pDegrees = nullptr;
    CWholeScaleChanges* m_pWhole = nullptr;
    CScalaTextEditor* m_pScala = nullptr;
    CMappingPage* m_pMapping = nullptr;
    QPushButton* m_pOpenButton = nullptr;
    QPushButton* m_pCloseButton = nullptr;
    QCheckBox* m_pSendLive = nullptr;
    QComboBox* m_pLivePort = nullptr;
    QLabel* m_pLiveStatus = nullptr;

protected:
    void hideEvent(QHideEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Refresh();
    /// Beside the Scale window, whole on its screen, by the rule the Scale
    /// window is placed beside the main window with.
    void PlaceBesideScaleWindow();
    void EnsureSender();
    void OnSendLiveToggled(bool bOn);
    void OnLivePortChosen(int nIndex);

    CScaleWindow& m_Window;
    CEditorSession& m_Session;
    const std::list<CScaleDataset>& m_Scales;
    std::unique_ptr<CLiveTuningSender> m_pSender;
    std::vector<midi::CMidiPortInfo> m_vPorts;
    bool m_bLive = false;
    /// Placed once, at its first opening; after that where the user left it.
    bool m_bPlaced = false;
    /// The line shown and the length of the list when the values on the
    /// page of whole-scale changes were typed: they belong to that scale.
    int m_nShownIndex = -1;
    std::size_t m_nShownCount = 0;
};
} // namespace quenbar
