#include "app/midimenu/CMidiTuningMenu.h"

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>

#include <QActionGroup>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>

#include "app/common/CCommandActions.h"
#include "app/common/CEditorSession.h"
#include "app/common/IUserPrompts.h"
#include "app/common/TextBytes.h"
#include "app/midichoices/MidiMessageKinds.h"
#include "document/CScaleDocument.h"
#include "midi/CMidiOutput.h"
#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"

namespace quenbar
{
namespace
{
const QString EXPORT_LIST_QUESTION =
    QStringLiteral("Export every scale of the list with the channel selects?\r\n\r\n"
                   "No exports only the selected scale.");
const QString EXPORT_FAILED = QStringLiteral("The MIDI tuning could not be written:\r\n\r\n");
const QString SEND_FAILED = QStringLiteral("The MIDI tuning could not be sent:\r\n\r\n");
const QString NOTES_HEAD = QStringLiteral("The MIDI tuning is out, with these notes:\r\n\r\n");
const QString SEND_STOPPED = QStringLiteral("Sending the MIDI tuning was stopped.");
/// Notes beyond this many wait behind "Show Details…", so the box fits the screen.
constexpr std::size_t NOTES_IN_TEXT = 3;
/// The progress box shows itself once a send has taken this long.
constexpr int PROGRESS_DELAY_MS = 200;

const CFileBox& MidiTuningFileBox()
{
    static const CFileBox Box{true,
                              QStringLiteral("syx"),
                              {QStringLiteral("MIDI system-exclusive files (*.syx)"),
                               QStringLiteral("Standard MIDI files (*.mid)")},
                              {QStringLiteral("*.syx"), QStringLiteral("*.mid")}};
    return Box;
}

QString NotesLines(const std::vector<std::string>& vstrNotes)
{
    QString strText;
    for (const std::string& strNote : vstrNotes)
        strText += DecodeFileText(strNote) + QStringLiteral("\r\n");
    return strText;
}

// "11 of 300 scales and 11 of 316 messages went out."
QString SentText(const mts::CSendProgress& Progress)
{
    return QStringLiteral("%1 of %2 scales and %3 of %4 messages went out.")
        .arg(Progress.m_nScalesSent)
        .arg(Progress.m_nScales)
        .arg(Progress.m_nMessagesSent)
        .arg(Progress.m_nMessages);
}

QString ProgressText(const mts::CSendProgress& Progress)
{
    if (Progress.m_nScalesSent < Progress.m_nScales)
        return QStringLiteral("Sending scale %1 of %2…")
            .arg(Progress.m_nScalesSent + 1)
            .arg(Progress.m_nScales);
    return QStringLiteral("Selecting the tunings on the channels…");
}

mts::CTuningSender::SendOneFn OpenMidiPort(const midi::CMidiPortInfo& Port, std::string& strError)
{
    auto pOutput = std::make_shared<midi::CMidiOutput>("Quenbar");
    // The sender paces the messages itself, so that a cancel ends a pause.
    pOutput->m_Pacing = mts::CSendPacing::Unpaced();
    if (!pOutput->Open(Port, strError))
        return {};
    return [pOutput](const mts::CMidiMessage& Message, std::string& strSendError)
    { return pOutput->Send({Message}, strSendError); };
}
} // namespace

// What a sending thread shares with the menu. The thread keeps it alive, so
// the menu can let go of a thread that hangs in a MIDI library and go away.
class CMidiTuningMenu::CSendJob
{
public:
    explicit CSendJob(const mts::CTuningPlan& Plan, CMidiTuningMenu& Menu)
        : m_Sender(Plan), m_pMenu(&Menu)
    {
    }

    // Posts fnCall(menu) to the menu's thread, unless the menu let go of the
    // job; a menu destroyed before it runs drops it.
    template <class Call> void Tell(Call fnCall)
    {
        const std::lock_guard<std::mutex> Lock(m_Mutex);
        if (m_pMenu == nullptr)
            return;
        CMidiTuningMenu* pMenu = m_pMenu;
        QMetaObject::invokeMethod(
            pMenu, [pMenu, fnCall = std::move(fnCall)] { fnCall(*pMenu); }, Qt::QueuedConnection);
    }
    void End()
    {
        {
            const std::lock_guard<std::mutex> Lock(m_Mutex);
            m_bEnded = true;
        }
        m_Ended.notify_all();
    }
    // Waits up to nLimitMs for the end; otherwise the menu lets go.
    bool WaitOrLetGo(int nLimitMs)
    {
        std::unique_lock<std::mutex> Lock(m_Mutex);
        if (m_Ended.wait_for(Lock, std::chrono::milliseconds(nLimitMs),
                             [this] { return m_bEnded; }))
            return true;
        m_pMenu = nullptr;
        return false;
    }

    mts::CTuningSender m_Sender;

private:
    std::mutex m_Mutex;
    std::condition_variable m_Ended;
    // Under the mutex: null once the menu let go.
    CMidiTuningMenu* m_pMenu;
    bool m_bEnded = false;
};

CMidiTuningMenu::CMidiTuningMenu(QWidget& Window, const CEditorSession& Session)
    : QObject(&Window), m_Window(Window), m_Session(Session), m_Document(Session.Document()),
      m_Prompts(Session.Prompts())
{
    Window.installEventFilter(this);
    // The session's port submenu is filled each time it opens.
    m_pPortMenu = Session.Commands().m_pSendToPortMenu;
    connect(m_pPortMenu, &QMenu::aboutToShow, this,
            [this]
            {
                midi::CMidiOutput Output("Quenbar");
                FillPorts(Output.ListPorts());
            });
    connect(Session.Commands().m_pExportMidi, &QAction::triggered, this,
            [this] { OnExportMidiTuning(); });
}

CMidiTuningMenu::~CMidiTuningMenu()
{
    // The window's other children may be gone already: only the thread ends here.
    EndThread();
}

bool CMidiTuningMenu::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A window that is closed (not minimized) stops the send first.
    if (pWatched == &m_Window && pEvent->type() == QEvent::Hide && !pEvent->spontaneous())
        StopSending();
    return QObject::eventFilter(pWatched, pEvent);
}

void CMidiTuningMenu::AddMessageKinds()
{
    auto* pGroup = new QActionGroup(m_pPortMenu);
    const mts::EMessageKind eChosen = ChosenMessageKind();
    for (const CMessageKindText& Text : MessageKindTexts())
    {
        QAction* pAction = m_pPortMenu->addAction(Text.m_strMenu);
        pAction->setCheckable(true);
        pAction->setChecked(Text.m_eKind == eChosen);
        pAction->setData(static_cast<int>(Text.m_eKind));
        pGroup->addAction(pAction);
        const mts::EMessageKind eKind = Text.m_eKind;
        connect(pAction, &QAction::triggered, this, [eKind] { ChooseMessageKind(eKind); });
    }
    m_pPortMenu->addSeparator();
}

void CMidiTuningMenu::FillPorts(const std::vector<midi::CMidiPortInfo>& vPorts)
{
    // clear() deletes the menu's actions but not the group that held the kinds.
    qDeleteAll(m_pPortMenu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly));
    m_pPortMenu->clear();
    // The kind of message is chosen beside the port, and kept for the next send.
    AddMessageKinds();
    if (vPorts.empty())
    {
        m_pPortMenu->addAction(QStringLiteral("No MIDI output ports"))->setEnabled(false);
        return;
    }
    for (const midi::CMidiPortInfo& Port : vPorts)
    {
        QAction* pAction = m_pPortMenu->addAction(DecodeFileText(Port.DisplayName()));
        connect(pAction, &QAction::triggered, this, [this, Port] { OnSendToPort(Port); });
    }
}

void CMidiTuningMenu::OnExportMidiTuning()
{
    const std::list<CScaleDataset>& lstScales = m_Document.GetDatasets();
    if (lstScales.empty())
        return;
    const int nSelected = m_Session.Selected();
    bool bList = true;
    if (lstScales.size() > 1 && nSelected >= 0)
    {
        const EAnswer eAnswer = m_Prompts.AskYesNoCancel(&m_Window, EXPORT_LIST_QUESTION);
        if (eAnswer == EAnswer::Cancel)
            return;
        bList = eAnswer == EAnswer::Yes;
    }
    const std::optional<QString> optPath = m_Prompts.AskFileName(&m_Window, MidiTuningFileBox());
    if (!optPath)
        return;

    const mts::CPlanOptions Options = ListPlanOptions(ChosenMessageKind(), lstScales.size());
    const mts::CTuningPlan Plan =
        bList ? mts::CTuningPlan::ForList(lstScales, Options)
              : mts::CTuningPlan::ForScale(lstScales, static_cast<std::size_t>(nSelected), Options);
    std::string strError = Plan.m_strError;
    if (Plan.m_bOk)
    {
        const bool bMidiFile = optPath->endsWith(QStringLiteral(".mid"), Qt::CaseInsensitive);
        const mts::CByteBuffer Bytes = bMidiFile ? mts::MidiFileBytes(Plan.AllMessages())
                                                 : mts::SysexFileBytes(Plan.m_lstSysex);
        if (mts::SaveBytesToFile(QFile::encodeName(*optPath).toStdString(), Bytes, strError))
        {
            ShowNotes(NOTES_HEAD, Plan.m_vstrNotes);
            return;
        }
    }
    m_Prompts.ShowWarning(&m_Window, EXPORT_FAILED + DecodeFileText(strError));
}

void CMidiTuningMenu::ShowNotes(const QString& strHead, const std::vector<std::string>& vstrNotes)
{
    if (vstrNotes.empty())
        return;
    if (vstrNotes.size() <= NOTES_IN_TEXT)
    {
        m_Prompts.ShowWarning(&m_Window, strHead + NotesLines(vstrNotes));
        return;
    }
    const QString strText = strHead + DecodeFileText(vstrNotes.front()) +
                            QStringLiteral("\r\n… and %1 more, listed under \"Show Details…\".")
                                .arg(vstrNotes.size() - 1);
    m_Prompts.ShowWarningDetails(&m_Window, strText, NotesLines(vstrNotes));
}

void CMidiTuningMenu::OnSendToPort(const midi::CMidiPortInfo& Port)
{
    if (IsSending())
        return;
    // The messages are made here, from the list as it is now: the sending
    // thread works on its own copy while the list goes on changing.
    const std::list<CScaleDataset>& lstScales = m_Document.GetDatasets();
    const mts::CPlanOptions Options = ListPlanOptions(ChosenMessageKind(), lstScales.size());
    const mts::CTuningPlan Plan = mts::CTuningPlan::ForList(lstScales, Options);
    if (!Plan.m_bOk)
    {
        m_Prompts.ShowWarning(&m_Window, SEND_FAILED + DecodeFileText(Plan.m_strError));
        return;
    }
    m_pJob = std::make_shared<CSendJob>(Plan, *this);
    m_pJob->m_Sender.m_Pacing = m_Pacing;
    m_vstrSendNotes = Plan.m_vstrNotes;
    m_strSendPort = DecodeFileText(Port.DisplayName());
    m_eSendKind = Options.m_eKind;

    m_pProgress = new QProgressDialog(&m_Window);
    m_pProgress->setObjectName(QStringLiteral("midiSendProgress"));
    m_pProgress->setWindowTitle(QStringLiteral("Send to MIDI port"));
    m_pProgress->setLabelText(
        ProgressText({0, m_pJob->m_Sender.MessageCount(), 0, m_pJob->m_Sender.ScaleCount()}));
    m_pProgress->setAutoClose(false);
    m_pProgress->setAutoReset(false);
    m_pProgress->setRange(0, static_cast<int>(m_pJob->m_Sender.MessageCount()));
    m_pProgress->setValue(0);
    m_pProgress->setMinimumDuration(PROGRESS_DELAY_MS);
    CSendJob* pJob = m_pJob.get();
    connect(m_pProgress, &QProgressDialog::canceled, this, [pJob] { pJob->m_Sender.Cancel(); });
    m_pPortMenu->menuAction()->setEnabled(false);

    const OpenPortFn fnOpen = m_fnOpenPort ? m_fnOpenPort : OpenMidiPort;
    // The thread holds the job, the port and the opening function itself:
    // nothing of the window, which may be gone before a hung send returns.
    m_Worker = std::thread(
        [pShared = m_pJob, fnOpen, Port]
        {
            CSendJob* pJob = pShared.get();
            mts::CSendResult Result;
            std::string strError;
            mts::CTuningSender::SendOneFn fnSend = fnOpen(Port, strError);
            if (!fnSend)
            {
                Result.m_strError = strError;
                Result.m_Progress.m_nMessages = pJob->m_Sender.MessageCount();
                Result.m_Progress.m_nScales = pJob->m_Sender.ScaleCount();
            }
            else
            {
                Result = pJob->m_Sender.Run(fnSend,
                                            [pShared](const mts::CSendProgress& Progress)
                                            {
                                                pShared->Tell(
                                                    [pShared, Progress](CMidiTuningMenu& Menu)
                                                    { Menu.OnProgress(pShared.get(), Progress); });
                                            });
            }
            // The port closes on this thread, where it was opened.
            fnSend = nullptr;
            pJob->Tell([pShared, Result](CMidiTuningMenu& Menu)
                       { Menu.OnSendEnded(pShared.get(), Result); });
            pJob->End();
        });
}

void CMidiTuningMenu::OnProgress(const CSendJob* pJob, const mts::CSendProgress& Progress)
{
    if (m_pProgress == nullptr || pJob != m_pJob.get() || m_pJob->m_Sender.IsCancelled())
        return;
    m_pProgress->setLabelText(ProgressText(Progress));
    m_pProgress->setValue(static_cast<int>(Progress.m_nMessagesSent));
}

void CMidiTuningMenu::EndThread()
{
    if (m_pJob == nullptr)
        return;
    m_pJob->m_Sender.Cancel();
    // A cancel ends a send within one message; a thread that is still inside
    // the MIDI library after that may never come back (a JACK server's lock
    // left by a client that was killed), so it is let go.
    if (m_pJob->WaitOrLetGo(SEND_END_WAIT_MS))
        m_Worker.join();
    else
        m_Worker.detach();
    m_pJob.reset();
}

void CMidiTuningMenu::StopSending()
{
    EndThread();
    if (m_pProgress != nullptr)
    {
        m_pProgress->hide();
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
    if (m_pPortMenu != nullptr)
        m_pPortMenu->menuAction()->setEnabled(true);
}

void CMidiTuningMenu::OnSendEnded(const CSendJob* pJob, const mts::CSendResult& Result)
{
    // A send stopped with the window reports nothing.
    if (pJob != m_pJob.get())
        return;
    StopSending();
    const std::vector<std::string> vstrNotes = std::move(m_vstrSendNotes);
    m_vstrSendNotes.clear();
    if (Result.m_bOk)
    {
        const QString strDone = SentReport(
            Result.m_Progress.m_nScales, Result.m_Progress.m_nMessages, m_strSendPort, m_eSendKind);
        if (vstrNotes.empty())
            m_Prompts.ShowInformation(&m_Window, strDone);
        else
            ShowNotes(strDone.chopped(1) + QStringLiteral(", with these notes:\r\n\r\n"),
                      vstrNotes);
    }
    else
    {
        const QString strSent = SentText(Result.m_Progress);
        const QString strHead = Result.m_bCancelled
                                    ? SEND_STOPPED + QStringLiteral(" ") + strSent
                                    : SEND_FAILED + DecodeFileText(Result.m_strError) +
                                          QStringLiteral("\r\n\r\n") + strSent;
        if (vstrNotes.empty())
            m_Prompts.ShowWarning(&m_Window, strHead);
        else
            ShowNotes(strHead + QStringLiteral("\r\n\r\n"), vstrNotes);
    }
    emit SendFinished();
}
} // namespace quenbar
