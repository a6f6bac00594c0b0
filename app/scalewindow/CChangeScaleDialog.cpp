#include "app/scalewindow/CChangeScaleDialog.h"

#include <algorithm>
#include <iterator>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/common/CEditorSession.h"
#include "app/common/WindowPlacement.h"
#include "app/midichoices/MidiMessageKinds.h"
#include "app/scaleviews/CScalePlot.h"
#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CLiveTuningSender.h"
#include "app/scalewindow/CMappingPage.h"
#include "app/scalewindow/CScalaTextEditor.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CWholeScaleChanges.h"
#include "document/CReplaceScaleCommand.h"
#include "document/CommandText.h"
#include "scale/Scale.h"

namespace quenbar
{
namespace
{
// Pixels between the Scale window and this one, as between the main window
// and the Scale window.
constexpr int PLACEMENT_GAP = 8;
} // namespace

CChangeScaleDialog::CChangeScaleDialog(CScaleWindow& Window, CEditorSession& Session)
    : QDialog(&Window, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_Window(Window), m_Session(Session), m_Scales(Session.Document().GetDatasets())
{
    setObjectName(QStringLiteral("changeScaleDialog"));
    setWindowTitle(QStringLiteral("Change scale"));
    setModal(false);
    setSizeGripEnabled(true);

    m_pTabs = new QTabWidget(this);
    m_pTabs->setObjectName(QStringLiteral("changeTabs"));
    m_pDegrees = new CDegreeEditor(*this, m_pTabs);
    m_pWhole = new CWholeScaleChanges(*this, m_pTabs);
    m_pScala = new CScalaTextEditor(*this, m_pTabs);
    m_pTabs->addTab(m_pDegrees, QStringLiteral("&Notes"));
    m_pTabs->addTab(m_pWhole, QStringLiteral("&Whole scale"));
    m_pTabs->addTab(m_pScala, QStringLiteral("Scala &text"));
    m_pMapping = new CMappingPage(*this, m_pTabs);
    m_pTabs->addTab(m_pMapping, QStringLiteral("Mappin&g"));
    // Only the page of whole-scale changes draws what it would do.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] { Refresh(); });

    m_pCloseButton = new QPushButton(QStringLiteral("&Close"), this);
    m_pCloseButton->setObjectName(QStringLiteral("changeCloseButton"));
    m_pCloseButton->setAutoDefault(false);
    connect(m_pCloseButton, &QPushButton::clicked, this, &QDialog::reject);

    // A synthesizer that was sent the list hears each change at once, as
    // single-note tuning changes of the keys that changed.
    m_pSendLive = new QCheckBox(QStringLiteral("Send changes &live to:"), this);
    m_pSendLive->setObjectName(QStringLiteral("sendLiveBox"));
    m_pLivePort = new QComboBox(this);
    m_pLivePort->setObjectName(QStringLiteral("livePortBox"));
    m_pLivePort->setEnabled(false);
    m_pLivePort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_pLivePort->setMinimumContentsLength(24);
    m_pLiveStatus = new QLabel(this);
    m_pLiveStatus->setObjectName(QStringLiteral("liveStatus"));
    connect(m_pSendLive, &QCheckBox::toggled, this, &CChangeScaleDialog::OnSendLiveToggled);
    connect(m_pLivePort, &QComboBox::activated, this, &CChangeScaleDialog::OnLivePortChosen);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs, 1);
    auto* pButtons = new QHBoxLayout();
    pButtons->addWidget(m_pSendLive);
    pButtons->addWidget(m_pLivePort);
    pButtons->addWidget(m_pLiveStatus, 1);
    pButtons->addWidget(m_pCloseButton);
    pLayout->addLayout(pButtons);

    const QFontMetrics Metrics(font());
    QSize Size(Metrics.horizontalAdvance(QLatin1Char('M')) * 64, Metrics.height() * 34);
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
        Size = Size.boundedTo(pScreen->availableSize() * 0.9);
    resize(Size);

    // Before "Close", which stays last.
    m_pOpenButton = new QPushButton(QStringLiteral("C&hange scale…"), &Window);
    m_pOpenButton->setObjectName(QStringLiteral("changeScaleButton"));
    m_pOpenButton->setAutoDefault(false);
    QHBoxLayout* pRow = Window.ButtonRow();
    pRow->insertWidget(std::max(0, pRow->count() - 1), m_pOpenButton);
    connect(m_pOpenButton, &QPushButton::clicked, this, &CChangeScaleDialog::Open);
    connect(&Window, &CScaleWindow::DatasetShown, this, &CChangeScaleDialog::Refresh);
    // The Scale window stops following the list while it is hidden, and so
    // would this one.
    Window.installEventFilter(this);
    connect(&Session, &CEditorSession::ListChanged, this, &CChangeScaleDialog::ListChanged);
    Refresh();
}

bool CChangeScaleDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched == &m_Window && pEvent->type() == QEvent::Hide)
        hide();
    return QDialog::eventFilter(pWatched, pEvent);
}

CChangeScaleDialog::~CChangeScaleDialog() = default;

void CChangeScaleDialog::ListChanged()
{
    if (m_bLive && m_pSender != nullptr)
        m_pSender->SendChanges(m_Scales);
}

bool CChangeScaleDialog::SendLiveTo(const midi::CMidiPortInfo& Port)
{
    EnsureSender();
    // The output opens ports of its own last list.
    m_pSender->ListPorts();
    std::string strError;
    if (!m_pSender->Open(Port, strError))
    {
        m_bLive = false;
        m_pLiveStatus->setText(QString::fromStdString(strError));
        return false;
    }
    // The synthesizer first gets every key, so that it and the list agree.
    if (!m_pSender->SendWholeList(m_Scales, ChosenMessageKind(), Port.DisplayName(), strError))
    {
        m_pSender->Close();
        m_bLive = false;
        m_pLiveStatus->setText(QString::fromStdString(strError));
        return false;
    }
    m_bLive = true;
    m_pLiveStatus->clear();
    return true;
}

void CChangeScaleDialog::EnsureSender()
{
    if (m_pSender != nullptr)
        return;
    // Reported on the sending thread, shown on the window's.
    m_pSender = std::make_unique<CLiveTuningSender>(
        [this](const std::string& strError)
        {
            const QString strText = QString::fromStdString(strError);
            QMetaObject::invokeMethod(
                this, [this, strText] { m_pLiveStatus->setText(strText); }, Qt::QueuedConnection);
        });
}

void CChangeScaleDialog::StopLive()
{
    m_bLive = false;
    if (m_pSender != nullptr)
        m_pSender->Close();
}

void CChangeScaleDialog::OnSendLiveToggled(bool bOn)
{
    m_pLivePort->clear();
    m_vPorts.clear();
    m_pLivePort->setEnabled(bOn);
    if (!bOn)
    {
        StopLive();
        m_pLiveStatus->clear();
        return;
    }
    EnsureSender();
    m_vPorts = m_pSender->ListPorts();
    for (const midi::CMidiPortInfo& Port : m_vPorts)
        m_pLivePort->addItem(QString::fromStdString(Port.DisplayName()));
    if (m_vPorts.empty())
    {
        m_pLiveStatus->setText(QStringLiteral("No MIDI output port"));
        return;
    }
    OnLivePortChosen(0);
}

void CChangeScaleDialog::OnLivePortChosen(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_vPorts.size()))
        return;
    SendLiveTo(m_vPorts[static_cast<std::size_t>(nIndex)]);
}

const CScaleDataset* CChangeScaleDialog::Current() const
{
    return m_Window.Dataset();
}

void CChangeScaleDialog::Commit(const CScaleDataset& Changed, const std::string& strVerb)
{
    const CScaleDataset* pCurrent = Current();
    const int nIndex = m_Session.Selected();
    // A change that changes nothing (a just scale approximated by ratios)
    // is no step to undo; and a change is made only to the scale it was
    // worked out from.
    if (pCurrent == nullptr || nIndex < 0 || nIndex >= static_cast<int>(m_Scales.size()) ||
        Changed == *pCurrent || !(*std::next(m_Scales.begin(), nIndex) == *pCurrent))
        return;
    m_Session.Execute(std::make_unique<CReplaceScaleCommand>(nIndex, Changed,
                                                             NamedCommandText(strVerb, *pCurrent)));
}

void CChangeScaleDialog::Preview(const CScaleDataset* pChanged)
{
    if (pChanged == nullptr)
        m_Window.m_pPlot->ClearPreview();
    else
        m_Window.m_pPlot->SetPreview(CNoteTable(*pChanged));
}

void CChangeScaleDialog::PlaceBesideScaleWindow()
{
    QScreen* pScreen = m_Window.screen();
    if (pScreen == nullptr)
        return;
    const QRect Screen = pScreen->availableGeometry();
    const QRect ScaleFrame = m_Window.frameGeometry();
    // Before the first show this window has no frame yet; the Scale
    // window's frame stands in for the window manager's decoration.
    const QMargins Frame(m_Window.geometry().left() - ScaleFrame.left(),
                         m_Window.geometry().top() - ScaleFrame.top(),
                         ScaleFrame.right() - m_Window.geometry().right(),
                         ScaleFrame.bottom() - m_Window.geometry().bottom());
    QSize FrameSize = size().grownBy(Frame);
    // Narrower, down to what its pages need, rather than over the Scale
    // window's table and picture.
    const int nRoom = Screen.width() - ScaleFrame.width() - PLACEMENT_GAP;
    const int nNeeded = minimumSizeHint().width() + Frame.left() + Frame.right();
    if (FrameSize.width() > nRoom)
        FrameSize.setWidth(std::max(nRoom, nNeeded));
    const CWindowPlacement Placement = PlaceBeside(ScaleFrame, FrameSize, Screen, PLACEMENT_GAP);
    if (Placement.m_FirstTopLeft != ScaleFrame.topLeft())
        m_Window.move(Placement.m_FirstTopLeft);
    resize(Placement.m_Second.size().shrunkBy(Frame));
    move(Placement.m_Second.topLeft());
}

void CChangeScaleDialog::Open()
{
    if (!m_bPlaced)
    {
        PlaceBesideScaleWindow();
        m_bPlaced = true;
    }
    show();
    raise();
    activateWindow();
    Refresh();
}

void CChangeScaleDialog::Refresh()
{
    const bool bShown = Current() != nullptr;
    // A change typed for one scale is not made to another: once another line
    // is shown, or lines came or went, its values are cleared. Changes of the
    // scale itself (applied, undone) keep them.
    const int nIndex = m_Session.Selected();
    if (nIndex != m_nShownIndex || m_Scales.size() != m_nShownCount)
    {
        m_nShownIndex = nIndex;
        m_nShownCount = m_Scales.size();
        m_pWhole->ClearValues();
    }
    m_pOpenButton->setEnabled(bShown);
    m_pTabs->setEnabled(bShown);
    m_pDegrees->ShowScale();
    m_pScala->ShowScale();
    // Drawn only while this window is open on the page of whole-scale changes.
    m_pWhole->ShowScale(isVisible() && m_pTabs->currentWidget() == m_pWhole);
    // After the page above, which takes the drawing away on the other pages.
    m_pMapping->ShowScale(isVisible() && m_pTabs->currentWidget() == m_pMapping);
}

void CChangeScaleDialog::hideEvent(QHideEvent* pEvent)
{
    Preview(nullptr);
    QDialog::hideEvent(pEvent);
}
} // namespace quenbar
