#include "CBoxAnswerer.h"

#include <QApplication>
#include <QDialog>

namespace quenbar::test
{
CBoxAnswerer::CBoxAnswerer()
{
    m_Timer.setInterval(10);
    QObject::connect(&m_Timer, &QTimer::timeout, [this] { Tick(); });
    m_Timer.start();
}

CBoxAnswerer::~CBoxAnswerer()
{
    m_Timer.stop();
}

void CBoxAnswerer::Later(QObject* pContext, std::function<void()> fn)
{
    QMetaObject::invokeMethod(pContext, std::move(fn), Qt::QueuedConnection);
}

void CBoxAnswerer::Tick()
{
    QWidget* pBox = QApplication::activeModalWidget();
    // A box answered before and still open is closing; a destroyed box
    // leaves the pointer null, so a new box at the same address counts as new.
    if (pBox == nullptr || !pBox->isVisible() || pBox == m_pAnswered)
    {
        m_pCandidate = nullptr;
        return;
    }
    // A box that got an answer before and is on top again (after a box it
    // opened itself has closed) is answered again only when it stays there:
    // it may merely be closing.
    m_nStableTicks = pBox == m_pCandidate ? m_nStableTicks + 1 : 0;
    m_pCandidate = pBox;
    if (m_lstAnsweredBefore.contains(pBox) && m_nStableTicks < 3)
        return;
    m_pAnswered = pBox;
    m_lstAnsweredBefore.append(pBox);
    if (m_dqAnswers.empty())
    {
        m_lstUnexpected.append(QString::fromLatin1(pBox->metaObject()->className()) +
                               QStringLiteral(" '") + pBox->windowTitle() + QLatin1Char('\''));
        if (auto* pDialog = qobject_cast<QDialog*>(pBox))
            Later(pDialog, [pDialog] { pDialog->reject(); });
        else
            Later(pBox, [pBox] { pBox->close(); });
        return;
    }
    const FnAnswer fnAnswer = std::move(m_dqAnswers.front());
    m_dqAnswers.pop_front();
    ++m_nAnswered;
    fnAnswer(pBox);
}
} // namespace quenbar::test
