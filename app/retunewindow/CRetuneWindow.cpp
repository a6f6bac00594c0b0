/*
 * Runs the retuner from a window. RefreshPorts lists the MIDI ports through RunOffThread and
 * FillPorts fills the boxes; OnStartStop opens a CRetuneSession off the window's thread and
 * TakeStart takes it. While a session runs, the document observer republishes its tables and
 * m_Poll calls Poll every POLL_MS, which rewrites the status line and ends the session once a port
 * goes away. Stop, a hide that is not spontaneous and the destructor end the session. ShowState
 * derives the button, the enabled widgets and the port-search line from m_pSession, m_bStarting,
 * m_nListings and m_bListedOnce, so it follows each change of them.
 */
#include "app/retunewindow/CRetuneWindow.h"

#include <exception>
#include <utility>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/retunewindow/CRetuneMethodPanel.h"
#include "app/retunewindow/CRetuneSession.h"
#include "app/retunewindow/OffThread.h"
#include "app/retunewindow/RetuneChoices.h"
#include "document/CScaleDocument.h"
#include "midi/CMidiInput.h"
#include "midi/CMidiOutput.h"
#include "retune/CRetuneSettings.h"
#include "sound/ScaleChannelTables.h"

namespace quenbar
{
namespace
{
// Port names and errors arrive as std::string; fromStdString reads them as UTF-8.
QString FromUtf8(const std::string& strText)
{
    return QString::fromStdString(strText);
}

// Puts the names into the box, choosing strWanted where it is listed and the
// first port otherwise.
void FillBox(QComboBox* pBox, const std::vector<std::string>& vstrNames, const QString& strWanted)
{
    // The box emits nothing while it is emptied and refilled, and the index chosen below is set
    // silently too.
    const QSignalBlocker Blocker(pBox);
    pBox->clear();
    for (const std::string& strName : vstrNames)
        pBox->addItem(FromUtf8(strName));
    const int nWanted = pBox->findText(strWanted);
    // The wanted name is matched exactly. With three ports and the wanted one absent, the first is
    // current; with no ports the index is -1, which OnStartStop refuses. The wanted names are not
    // changed here, so a kept port that comes back is chosen again at a later listing.
    pBox->setCurrentIndex(nWanted >= 0 ? nWanted : (pBox->count() > 0 ? 0 : -1));
}
} // namespace

// A top-level window with a parent, so it is deleted with that parent; the ports are first listed
// only when it is shown.
CRetuneWindow::CRetuneWindow(CScaleDocument& Document, QWidget* pParent)
    : QDialog(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_Document(Document)
{
    setWindowTitle(QStringLiteral("Retune MIDI through"));
    setObjectName(QStringLiteral("retuneWindow"));
    auto* pLayout = new QVBoxLayout(this);

    auto* pIntro = new QLabel(
        QStringLiteral("Plays a MIDI keyboard on a synthesizer that reads no tuning: each note "
                       "goes out in the tuning the list gives its channel."),
        this);
    pIntro->setWordWrap(true);
    pLayout->addWidget(pIntro);

    auto* pPorts = new QFormLayout;
    m_pInBox = new QComboBox(this);
    m_pInBox->setObjectName(QStringLiteral("retuneInPort"));
    m_pOutBox = new QComboBox(this);
    m_pOutBox->setObjectName(QStringLiteral("retuneOutPort"));
    // Sized by 32 characters rather than by the longest name, so long port names do not widen the
    // window.
    for (QComboBox* pBox : {m_pInBox, m_pOutBox})
        pBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pInBox->setMinimumContentsLength(32);
    m_pOutBox->setMinimumContentsLength(32);
    pPorts->addRow(QStringLiteral("MIDI &input:"), m_pInBox);
    pPorts->addRow(QStringLiteral("MIDI &output:"), m_pOutBox);
    m_pRefreshButton = new QPushButton(QStringLiteral("Find &new ports"), this);
    m_pRefreshButton->setObjectName(QStringLiteral("retuneRefresh"));
    // Not auto-default, so Enter with the focus here still presses Start, the default button.
    m_pRefreshButton->setAutoDefault(false);
    pPorts->addRow(QString(), m_pRefreshButton);
    pLayout->addLayout(pPorts);

    m_pMethod = new CRetuneMethodPanel(this);
    pLayout->addWidget(m_pMethod);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("retuneStatus"));
    m_pStatus->setWordWrap(true);
    m_pStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pLayout->addWidget(m_pStatus);

    auto* pButtons = new QHBoxLayout;
    m_pStartButton = new QPushButton(this);
    m_pStartButton->setObjectName(QStringLiteral("retuneStart"));
    m_pStartButton->setDefault(true);
    m_pCloseButton = new QPushButton(QStringLiteral("&Close"), this);
    m_pCloseButton->setAutoDefault(false);
    pButtons->addStretch(1);
    pButtons->addWidget(m_pStartButton);
    pButtons->addWidget(m_pCloseButton);
    pLayout->addLayout(pButtons);

    // The kept port names become the wanted ones, which FillBox chooses once a listing arrives.
    const CRetuneChoices Choices = LoadRetuneChoices();
    m_strWantedIn = Choices.m_strInPort;
    m_strWantedOut = Choices.m_strOutPort;
    m_pMethod->SetSettings(Choices.m_Settings);

    connect(m_pRefreshButton, &QPushButton::clicked, this, [this] { RefreshPorts(); });
    connect(m_pStartButton, &QPushButton::clicked, this, [this] { OnStartStop(); });
    connect(m_pCloseButton, &QPushButton::clicked, this, &QDialog::close);
    // Only a choice by the user sets the wanted name; activated is not emitted when FillBox sets
    // the index.
    connect(m_pInBox, &QComboBox::activated, this,
            [this] { m_strWantedIn = m_pInBox->currentText(); });
    connect(m_pOutBox, &QComboBox::activated, this,
            [this] { m_strWantedOut = m_pOutBox->currentText(); });
    // A QPointer, so that a window deleted before the list leaves no call behind.
    m_Document.AddObserver(
        [pWindow = QPointer<CRetuneWindow>(this)]
        {
            if (pWindow != nullptr)
                pWindow->ListChanged();
        });
    // The timer is started only in TakeStart, once a session is taken.
    m_Poll.setInterval(POLL_MS);
    connect(&m_Poll, &QTimer::timeout, this, [this] { Poll(); });
    ShowState();
}

// Stop ends a running session's notes. A start still opening reaches no TakeStart after this,
// since RunOffThread drops its result once the window is gone.
CRetuneWindow::~CRetuneWindow()
{
    Stop();
}

void CRetuneWindow::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Ports are listed on the first showing only; later showings keep the lists until Find new
    // ports.
    if (!m_bListedOnce)
        RefreshPorts();
}

void CRetuneWindow::hideEvent(QHideEvent* pEvent)
{
    QDialog::hideEvent(pEvent);
    // The close box, Close and Escape hide the window; the window manager
    // hiding a minimised window does not stop the notes.
    if (pEvent->spontaneous())
        return;
    // The choices are kept on each such hide, whether or not anything was started; Stop then
    // withdraws a pending start.
    SaveChoices();
    Stop();
}

void CRetuneWindow::RefreshPorts()
{
    m_bListedOnce = true;
    // Counts listings still running. The Refresh button stays enabled while idle, so two presses
    // run two listings, and the count is back to zero only after both results arrive.
    ++m_nListings;
    ShowState();
    RunOffThread<CPortLists>(
        this,
        []
        {
            CPortLists Lists;
            // Listed as the same client the session opens with.
            const std::string strClient = CRetuneSession::CLIENT_NAME;
            try
            {
                for (const midi::CMidiPortInfo& Port : midi::CMidiInput::ListPorts(strClient))
                    Lists.m_vstrIn.push_back(Port.DisplayName());
                midi::CMidiOutput Lister(strClient);
                for (const midi::CMidiPortInfo& Port : Lister.ListPorts())
                    Lists.m_vstrOut.push_back(Port.DisplayName());
            }
            catch (const std::exception&)
            {
                // A MIDI system that throws while listing offers what it
                // listed so far; the lists stay usable.
            }
            return Lists;
        },
        [this](CPortLists Lists)
        {
            // Counted down before FillPorts, so its ShowState sees the count after this listing;
            // with one listing it reaches 0 and a Looking line is replaced by a hint or cleared.
            --m_nListings;
            FillPorts(Lists);
        });
}

void CRetuneWindow::FillPorts(const CPortLists& Lists)
{
    FillBox(m_pInBox, Lists.m_vstrIn, m_strWantedIn);
    FillBox(m_pOutBox, Lists.m_vstrOut, m_strWantedOut);
    ShowState();
    emit PortsListed();
}

void CRetuneWindow::OnStartStop()
{
    // A second press while a session opens is ignored; ShowState disables the button then as well.
    if (m_bStarting)
        return;
    if (m_pSession)
    {
        Stop();
        return;
    }
    const retune::CRetuneSettings Settings = m_pMethod->Settings();
    // A value in the optional is the reason the settings are unusable; nothing is saved or opened
    // then.
    if (const std::optional<std::string> Error = retune::SettingsError(Settings))
    {
        m_pStatus->setText(QStringLiteral("Cannot start: %1.").arg(FromUtf8(*Error)));
        return;
    }
    // An empty box has index -1 after FillBox.
    if (m_pInBox->currentIndex() < 0 || m_pOutBox->currentIndex() < 0)
    {
        m_pStatus->setText(
            QStringLiteral("Cannot start: choose a MIDI input and a MIDI output port."));
        return;
    }
    // The shown ports become the wanted ones and are kept before the ports open, so a failing
    // start keeps them too.
    m_strWantedIn = m_pInBox->currentText();
    m_strWantedOut = m_pOutBox->currentText();
    SaveChoices();
    m_bStarting = true;
    // Cleared so that a Stop made during an earlier start does not drop this one.
    m_bStartWithdrawn = false;
    ShowState();
    // CurrentTables runs in the capture, on the window's thread; the worker gets copies of the
    // tables and of the names as std::string.
    RunOffThread<CStartResult>(
        this,
        [Settings, Tables = CurrentTables(), strIn = m_strWantedIn.toStdString(),
         strOut = m_strWantedOut.toStdString()]
        {
            CStartResult Result;
            Result.m_pSession =
                CRetuneSession::Open(Settings, Tables, strIn, strOut, Result.m_strError);
            return Result;
        },
        [this](CStartResult Result) { TakeStart(std::move(Result)); });
}

void CRetuneWindow::TakeStart(CStartResult Result)
{
    m_bStarting = false;
    // A refusal puts its reason on the line; a start withdrawn by Stop or a hide drops the opened
    // session without showing or polling it; otherwise the session runs. StartEnded is emitted in
    // each case.
    if (!Result.m_pSession)
        m_pStatus->setText(QStringLiteral("Cannot start: %1.").arg(FromUtf8(Result.m_strError)));
    else if (m_bStartWithdrawn)
        Result.m_pSession.reset();
    else
    {
        m_pSession = std::move(Result.m_pSession);
        // The list may have changed while the ports opened.
        m_pSession->Publish(CurrentTables());
        m_pStatus->setText(
            QStringLiteral("Retuning %1 to %2.")
                .arg(FromUtf8(m_pSession->InName()), FromUtf8(m_pSession->OutName())));
        // Poll first runs one interval later, so the Retuning line stays until then.
        m_Poll.start();
    }
    ShowState();
    emit StartEnded();
}

void CRetuneWindow::Stop()
{
    // A Stop during a start marks it withdrawn for TakeStart; a Stop with no start pending clears
    // the mark.
    m_bStartWithdrawn = m_bStarting;
    m_Poll.stop();
    if (!m_pSession)
        return;
    // Brings the line to the latest counts before the stop is appended to it.
    Poll();
    std::string strError;
    // Finish waits up to STOP_SECONDS, one second, on the window's thread.
    const bool bSent = m_pSession->Finish(STOP_SECONDS, strError);
    m_pSession.reset();
    // The stop is appended to the polled line, giving for example: Retuning A to B: 3 notes
    // through. Stopped: every note ended.
    const QString strLine = m_pStatus->text();
    m_pStatus->setText(bSent ? strLine + QStringLiteral(" Stopped: every note ended.")
                             : strLine + QStringLiteral(" Stopped, but the last note-offs may "
                                                        "not have arrived: %1.")
                                             .arg(FromUtf8(strError)));
    ShowState();
}

void CRetuneWindow::ListChanged()
{
    // While a start is pending there is no session yet; TakeStart publishes the tables again once
    // it takes one, which covers changes made meanwhile.
    if (m_pSession)
        m_pSession->Publish(CurrentTables());
}

CChannelTables CRetuneWindow::CurrentTables() const
{
    // The retuner plays MIDI channels only: no scale is shown on the editor's own.
    return MakeChannelTables(m_Document.GetDatasets(), nullptr);
}

void CRetuneWindow::Poll()
{
    if (!m_pSession)
        return;
    const retune::CRetuneReadout Readout = m_pSession->Readout();
    // The plural s is added for every count but 1: 1 note through, 2 notes through, 0 notes
    // through.
    QString strLine = QStringLiteral("Retuning %1 to %2: %3 note%4 through")
                          .arg(FromUtf8(m_pSession->InName()), FromUtf8(m_pSession->OutName()))
                          .arg(Readout.m_nNotesPassed)
                          .arg(Readout.m_nNotesPassed == 1 ? QString() : QStringLiteral("s"));
    // A negative last key means no note has come through yet, and that part is left out.
    if (Readout.m_nLastInKey >= 0)
        strLine += QStringLiteral(", the last channel %1 key %2 as channel %3 key %4")
                       .arg(Readout.m_nLastInChannel)
                       .arg(Readout.m_nLastInKey)
                       .arg(Readout.m_nLastOutChannel)
                       .arg(Readout.m_nLastOutKey);
    strLine += QLatin1Char('.');
    // Notes counted in m_nOutOfReach are reported apart, with the channel and key of the last of
    // them.
    if (Readout.m_nOutOfReach > 0)
        strLine += QStringLiteral(" Out of reach, not played: %1 note%2, the last channel %3 "
                                  "key %4.")
                       .arg(Readout.m_nOutOfReach)
                       .arg(Readout.m_nOutOfReach == 1 ? QString() : QStringLiteral("s"))
                       .arg(Readout.m_nOutOfReachChannel)
                       .arg(Readout.m_nOutOfReachKey);
    if (!m_pSession->InputThere() || !m_pSession->OutputThere())
    {
        // The output is named when the input is still there; when both are gone the input is
        // named.
        const QString strGone = m_pSession->InputThere() ? FromUtf8(m_pSession->OutName())
                                                         : FromUtf8(m_pSession->InName());
        m_pStatus->setText(strLine + QStringLiteral(" %1 went away.").arg(strGone));
        m_Poll.stop();
        std::string strError;
        // The error from Finish is not shown here; the line ends with Stopped.
        m_pSession->Finish(STOP_SECONDS, strError);
        m_pSession.reset();
        m_pStatus->setText(m_pStatus->text() + QStringLiteral(" Stopped."));
        ShowState();
        return;
    }
    m_pStatus->setText(strLine);
}

void CRetuneWindow::SaveChoices() const
{
    CRetuneChoices Choices;
    // The wanted names are kept rather than the boxes' text, so a kept port missing from this
    // listing is still kept.
    Choices.m_strInPort = m_strWantedIn;
    Choices.m_strOutPort = m_strWantedOut;
    Choices.m_Settings = m_pMethod->Settings();
    SaveRetuneChoices(Choices);
}

void CRetuneWindow::ShowState()
{
    // Idle means neither running nor starting; only then may the ports, Refresh and the method be
    // changed.
    const bool bIdle = !m_pSession && !m_bStarting;
    m_pStartButton->setText(m_bStarting  ? QStringLiteral("Starting…")
                            : m_pSession ? QStringLiteral("S&top")
                                         : QStringLiteral("&Start"));
    m_pStartButton->setEnabled(!m_bStarting);
    for (QWidget* pWidget :
         std::initializer_list<QWidget*>{m_pInBox, m_pOutBox, m_pRefreshButton, m_pMethod})
        pWidget->setEnabled(bIdle);
    // Looking is shown only while a listing runs and the input box is empty. After the last
    // listing, a Looking line becomes a hint naming the input if its box is empty and otherwise
    // the output, or is cleared when both boxes have ports; any other line, such as a refusal,
    // stays. Example: 2 inputs and 0 outputs give No MIDI output port found.
    if (bIdle && m_nListings > 0 && m_pInBox->count() == 0)
        m_pStatus->setText(QStringLiteral("Looking for MIDI ports…"));
    else if (bIdle && m_bListedOnce && m_nListings == 0 &&
             (m_pInBox->count() == 0 || m_pOutBox->count() == 0) &&
             m_pStatus->text().startsWith(QStringLiteral("Looking")))
        m_pStatus->setText(
            QStringLiteral("No MIDI %1 port found: start a synthesizer or plug a "
                           "keyboard in, then Find new ports.")
                .arg(m_pInBox->count() == 0 ? QStringLiteral("input") : QStringLiteral("output")));
    else if (bIdle && m_nListings == 0 && m_pStatus->text().startsWith(QStringLiteral("Looking")))
        m_pStatus->setText(QString());
}
} // namespace quenbar
