#include "app/midimenu/CMidiTuningMenu.h"

#include <iterator>

#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QProgressDialog>

#include "app/common/IUserPrompts.h"
#include "app/common/TextBytes.h"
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

// The bulk dump reaches bank 0 only; a longer list needs the dumps with bank.
mts::CPlanOptions OptionsFor(std::size_t nScales)
{
    mts::CPlanOptions Options;
    Options.m_eKind = nScales > 128 ? mts::EMessageKind::BANK : mts::EMessageKind::BULK;
    return Options;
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
    pOutput->m_nMicrosPerByte = 0;
    if (!pOutput->Open(Port, strError))
        return {};
    return [pOutput](const mts::CMidiMessage& Message, std::string& strSendError)
    { return pOutput->Send({Message}, strSendError); };
}
} // namespace

CMidiTuningMenu::CMidiTuningMenu(QWidget& Window, const CScaleDocument& Document,
                                 std::function<int()> fnSelected, IUserPrompts& Prompts)
    : QObject(&Window), m_Window(Window), m_Document(Document), m_fnSelected(std::move(fnSelected)),
      m_Prompts(Prompts)
{
    Window.installEventFilter(this);
}

CMidiTuningMenu::~CMidiTuningMenu()
{
    // The window's other children may be gone already: only the thread ends here.
    if (m_pSender != nullptr)
        m_pSender->Cancel();
    if (m_Worker.joinable())
        m_Worker.join();
}

bool CMidiTuningMenu::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // A window that is closed (not minimized) stops the send first.
    if (pWatched == &m_Window && pEvent->type() == QEvent::Hide && !pEvent->spontaneous())
        StopSending();
    return QObject::eventFilter(pWatched, pEvent);
}

void CMidiTuningMenu::AddTo(QMenu* pMenu)
{
    m_pPortMenu = pMenu->addMenu(QStringLiteral("Send to &MIDI port"));
    m_pPortMenu->setObjectName(QStringLiteral("midiPortMenu"));
    // Ports come and go: they are looked up each time the submenu opens.
    connect(m_pPortMenu, &QMenu::aboutToShow, this,
            [this]
            {
                midi::CMidiOutput Output("Quenbar");
                FillPorts(Output.ListPorts());
            });
    QAction* pExport = pMenu->addAction(QStringLiteral("E&xport MIDI tuning…"));
    pExport->setObjectName(QStringLiteral("exportMidiTuningAction"));
    connect(pExport, &QAction::triggered, this, [this] { OnExportMidiTuning(); });
}

void CMidiTuningMenu::FillPorts(const std::vector<midi::CMidiPortInfo>& vPorts)
{
    m_pPortMenu->clear();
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
    const int nSelected = m_fnSelected();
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

    const mts::CPlanOptions Options = OptionsFor(lstScales.size());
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
    const mts::CTuningPlan Plan =
        mts::CTuningPlan::ForList(lstScales, OptionsFor(lstScales.size()));
    if (!Plan.m_bOk)
    {
        m_Prompts.ShowWarning(&m_Window, SEND_FAILED + DecodeFileText(Plan.m_strError));
        return;
    }
    m_pSender = std::make_unique<mts::CTuningSender>(Plan);
    m_pSender->m_nMicrosPerByte = m_nMicrosPerByte;
    m_vstrSendNotes = Plan.m_vstrNotes;

    m_pProgress = new QProgressDialog(&m_Window);
    m_pProgress->setObjectName(QStringLiteral("midiSendProgress"));
    m_pProgress->setWindowTitle(QStringLiteral("Send to MIDI port"));
    m_pProgress->setLabelText(
        ProgressText({0, m_pSender->MessageCount(), 0, m_pSender->ScaleCount()}));
    m_pProgress->setAutoClose(false);
    m_pProgress->setAutoReset(false);
    m_pProgress->setRange(0, static_cast<int>(m_pSender->MessageCount()));
    m_pProgress->setValue(0);
    m_pProgress->setMinimumDuration(PROGRESS_DELAY_MS);
    mts::CTuningSender* pSender = m_pSender.get();
    connect(m_pProgress, &QProgressDialog::canceled, this, [pSender] { pSender->Cancel(); });
    m_pPortMenu->menuAction()->setEnabled(false);

    const OpenPortFn fnOpen = m_fnOpenPort ? m_fnOpenPort : OpenMidiPort;
    m_Worker = std::thread(
        [this, pSender, fnOpen, Port]
        {
            mts::CSendResult Result;
            std::string strError;
            mts::CTuningSender::SendOneFn fnSend = fnOpen(Port, strError);
            if (!fnSend)
            {
                Result.m_strError = strError;
                Result.m_Progress.m_nMessages = pSender->MessageCount();
                Result.m_Progress.m_nScales = pSender->ScaleCount();
            }
            else
            {
                Result = pSender->Run(fnSend,
                                      [this](const mts::CSendProgress& Progress)
                                      {
                                          QMetaObject::invokeMethod(
                                              this, [this, Progress] { OnProgress(Progress); },
                                              Qt::QueuedConnection);
                                      });
            }
            // The port closes on this thread, where it was opened.
            fnSend = nullptr;
            QMetaObject::invokeMethod(
                this, [this, Result] { OnSendEnded(Result); }, Qt::QueuedConnection);
        });
}

void CMidiTuningMenu::OnProgress(const mts::CSendProgress& Progress)
{
    if (m_pProgress == nullptr || m_pSender == nullptr || m_pSender->IsCancelled())
        return;
    m_pProgress->setLabelText(ProgressText(Progress));
    m_pProgress->setValue(static_cast<int>(Progress.m_nMessagesSent));
}

void CMidiTuningMenu::StopSending()
{
    if (m_pSender != nullptr)
        m_pSender->Cancel();
    if (m_Worker.joinable())
        m_Worker.join();
    m_pSender.reset();
    if (m_pProgress != nullptr)
    {
        m_pProgress->hide();
        m_pProgress->deleteLater();
        m_pProgress = nullptr;
    }
    if (m_pPortMenu != nullptr)
        m_pPortMenu->menuAction()->setEnabled(true);
}

void CMidiTuningMenu::OnSendEnded(const mts::CSendResult& Result)
{
    // A send stopped with the window reports nothing.
    if (m_pSender == nullptr)
        return;
    StopSending();
    const std::vector<std::string> vstrNotes = std::move(m_vstrSendNotes);
    m_vstrSendNotes.clear();
    if (Result.m_bOk)
        ShowNotes(NOTES_HEAD, vstrNotes);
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
