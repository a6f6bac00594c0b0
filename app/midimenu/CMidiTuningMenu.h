#pragma once
// What the MIDI commands do: "Send to MIDI port",
// a submenu with the kind of tuning message and the output ports found when
// it opens, which sends the whole list with its channel selects; and "Export
// MIDI tuning…", which writes the list or the selected scale to a .syx or
// Standard MIDI File in the same kind. A send runs on a thread of its own
// behind a progress box with Cancel, so the window goes on answering, and
// says at its end what went out. Closing the window cancels the send; a send
// that does not end soon after (a port layer that hangs) is left behind.

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "midi/CMidiPortInfo.h"
#include "mts/CTuningSender.h"

class QAction;
class QMenu;
class QProgressDialog;
class QWidget;

namespace quenbar
{
class CEditorSession;
class CScaleDocument;
class IUserPrompts;

class CMidiTuningMenu : public QObject
{
    Q_OBJECT

public:
    /// Window parents the boxes; sends and exports the session's list or its
    /// selected scale. Session must outlive the menu.
    CMidiTuningMenu(QWidget& Window, const CEditorSession& Session);
    ~CMidiTuningMenu() override;
    CMidiTuningMenu(const CMidiTuningMenu&) = delete;
    CMidiTuningMenu& operator=(const CMidiTuningMenu&) = delete;

    /// Replaces the entries of the port submenu by these ports.
    void FillPorts(const std::vector<midi::CMidiPortInfo>& vPorts);

    void OnExportMidiTuning();
    /// Starts sending the list as it is now; returns at once.
    void OnSendToPort(const midi::CMidiPortInfo& Port);
    bool IsSending() const { return m_pJob != nullptr; }
    /// Cancels a send and waits a moment for its thread; a thread that has not
    /// ended by then is left to end by itself. Its report is not shown.
    void StopSending();

    /// How long a cancelled send is waited for before it is left behind.
    static constexpr int SEND_END_WAIT_MS = 500;

    /// Opens the port on the sending thread and gives the function that sends
    /// one message there, or an empty one and strError. Tests replace it.
    using OpenPortFn = std::function<mts::CTuningSender::SendOneFn(const midi::CMidiPortInfo& Port,
                                                                   std::string& strError)>;
    OpenPortFn m_fnOpenPort;
    /// The pause after each message; a cable's speed unless a test changes it.
    mts::CSendPacing m_Pacing;

    QMenu* m_pPortMenu = nullptr;
    /// The progress box of the send under way, else null.
    QProgressDialog* m_pProgress = nullptr;

signals:
    /// A send ended and its report, if any, was shown.
    void SendFinished();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    class CSendJob;

    void AddMessageKinds();
    void OnProgress(const CSendJob* pJob, const mts::CSendProgress& Progress);
    void OnSendEnded(const CSendJob* pJob, const mts::CSendResult& Result);
    /// Ends the sending thread (or leaves it behind); touches no widget.
    void EndThread();
    void ShowNotes(const QString& strHead, const std::vector<std::string>& vstrNotes);

    std::shared_ptr<CSendJob> m_pJob;
    std::thread m_Worker;
    std::vector<std::string> m_vstrSendNotes;
    QString m_strSendPort;
    mts::EMessageKind m_eSendKind = mts::EMessageKind::BULK;
    QWidget& m_Window;
    const CEditorSession& m_Session;
    const CScaleDocument& m_Document;
    IUserPrompts& m_Prompts;
};
} // namespace quenbar
