#pragma once
// Answers real modal boxes as they appear, one scripted answer per box, from a
// timer; a box that comes without an answer left is rejected and counted, so
// a test never hangs on it.

#include <deque>
#include <functional>

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace quenbar::test
{
class CBoxAnswerer
{
public:
    using FnAnswer = std::function<void(QWidget* pBox)>;

    CBoxAnswerer();
    ~CBoxAnswerer();
    CBoxAnswerer(const CBoxAnswerer&) = delete;
    CBoxAnswerer& operator=(const CBoxAnswerer&) = delete;

    /// The answer for the next box. It must not block: close the box with a
    /// queued call (Later) so the timer keeps running for boxes that follow.
    void Then(FnAnswer fnAnswer) { m_dqAnswers.push_back(std::move(fnAnswer)); }

    /// Runs fn from the event loop, after the current timer call has returned.
    static void Later(QObject* pContext, std::function<void()> fn);

    int Answered() const { return m_nAnswered; }
    int Unexpected() const { return static_cast<int>(m_lstUnexpected.size()); }
    /// Class names and titles of the boxes that came without an answer.
    QStringList UnexpectedBoxes() const { return m_lstUnexpected; }
    bool AllUsed() const { return m_dqAnswers.empty(); }

private:
    void Tick();

    QTimer m_Timer;
    std::deque<FnAnswer> m_dqAnswers;
    QPointer<QWidget> m_pAnswered;
    QList<QPointer<QWidget>> m_lstAnsweredBefore;
    QPointer<QWidget> m_pCandidate;
    int m_nStableTicks = 0;
    int m_nAnswered = 0;
    QStringList m_lstUnexpected;
};
} // namespace quenbar::test
