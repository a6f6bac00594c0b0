#include "app/scalewindow/CChangeScaleDialog.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/scalewindow/CDegreeEditor.h"
#include "app/scalewindow/CScalaTextEditor.h"
#include "app/scalewindow/CScalePlot.h"
#include "app/scalewindow/CScaleWindow.h"
#include "app/scalewindow/CWholeScaleChanges.h"
#include "document/CReplaceScaleCommand.h"
#include "document/CommandText.h"
#include "scale/Scale.h"

namespace quenbar
{
CChangeScaleDialog::CChangeScaleDialog(CScaleWindow& Window, FnIndex fnIndex, FnExecute fnExecute)
    : QDialog(&Window, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      m_Window(Window), m_fnIndex(std::move(fnIndex)), m_fnExecute(std::move(fnExecute))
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
    // Only the page of whole-scale changes draws what it would do.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this] { Refresh(); });

    m_pCloseButton = new QPushButton(QStringLiteral("&Close"), this);
    m_pCloseButton->setObjectName(QStringLiteral("changeCloseButton"));
    m_pCloseButton->setAutoDefault(false);
    connect(m_pCloseButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTabs, 1);
    auto* pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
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
    Refresh();
}

const CScaleDataset* CChangeScaleDialog::Current() const
{
    return m_Window.Dataset();
}

void CChangeScaleDialog::Commit(const CScaleDataset& Changed, const std::string& strVerb)
{
    const CScaleDataset* pCurrent = Current();
    const int nIndex = m_fnIndex();
    // A change that changes nothing (a just scale approximated by ratios)
    // is no step to undo.
    if (pCurrent == nullptr || nIndex < 0 || Changed == *pCurrent)
        return;
    m_fnExecute(std::make_unique<CReplaceScaleCommand>(nIndex, Changed,
                                                       NamedCommandText(strVerb, *pCurrent)));
}

void CChangeScaleDialog::Preview(const CScaleDataset* pChanged)
{
    if (pChanged == nullptr)
        m_Window.m_pPlot->ClearPreview();
    else
        m_Window.m_pPlot->SetPreview(CNoteTable(*pChanged));
}

void CChangeScaleDialog::Open()
{
    show();
    raise();
    activateWindow();
    Refresh();
}

void CChangeScaleDialog::Refresh()
{
    const bool bShown = Current() != nullptr;
    m_pOpenButton->setEnabled(bShown);
    m_pTabs->setEnabled(bShown);
    m_pDegrees->ShowScale();
    m_pScala->ShowScale();
    // Drawn only while this window is open on the page of whole-scale changes.
    m_pWhole->ShowScale(isVisible() && m_pTabs->currentWidget() == m_pWhole);
}

void CChangeScaleDialog::hideEvent(QHideEvent* pEvent)
{
    Preview(nullptr);
    QDialog::hideEvent(pEvent);
}
} // namespace quenbar
