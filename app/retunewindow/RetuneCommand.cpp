/*
 * Connects the action so that each trigger shows, raises and activates the retune window among
 * Window's direct children, making one for Document the first time.
 */
#include "app/retunewindow/RetuneCommand.h"

#include <QAction>
#include <QWidget>

#include "app/retunewindow/CRetuneWindow.h"

namespace quenbar
{
void ConnectRetuneCommand(QAction* pAction, QWidget& Window, CScaleDocument& Document)
{
    QObject::connect(pAction, &QAction::triggered, &Window,
                     [&Window, &Document]
                     {
                         auto* pRetune = Window.findChild<CRetuneWindow*>(
                             QString(), Qt::FindDirectChildrenOnly);
                         // Made only when absent, so the same window returns with its ports,
                         // settings and any running session.
                         if (pRetune == nullptr)
                             pRetune = new CRetuneWindow(Document, &Window);
                         pRetune->show();
                         pRetune->raise();
                         pRetune->activateWindow();
                     });
}
} // namespace quenbar
