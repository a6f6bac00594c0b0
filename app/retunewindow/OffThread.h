#pragma once
// Runs work that may wait on something outside the program (a MIDI system
// listing or opening its ports) on a thread of its own and hands its result
// to the window's thread. When the receiving object is gone by then, the
// result is dropped there, with the thread's object once it has ended.

#include <memory>
#include <utility>

#include <QObject>
#include <QThread>

namespace quenbar
{
/// fnWork() runs on a new thread; fnDone(Result&&) runs later on pContext's
/// thread, unless pContext was deleted first.
template <class Result, class Work, class Done>
void RunOffThread(QObject* pContext, Work fnWork, Done fnDone)
{
    auto pResult = std::make_shared<Result>();
    QThread* pThread =
        QThread::create([pResult, fnWork = std::move(fnWork)]() mutable { *pResult = fnWork(); });
    QObject::connect(pThread, &QThread::finished, pContext,
                     [pResult, fnDone = std::move(fnDone)]() mutable
                     { fnDone(std::move(*pResult)); });
    QObject::connect(pThread, &QThread::finished, pThread, &QObject::deleteLater);
    pThread->start();
}
} // namespace quenbar
