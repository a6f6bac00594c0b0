#include "app/retunewindow/RetuneCommand.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include "app/retunewindow/CRetuneWindow.h"

namespace quenbar
{
void AddRetuneCommand(QMenu* pMenu, QWidget& Window, CScaleDocument& Document)
{
    QAction* pAction = pMenu->addAction(QStringLiteral("Re&tune MIDI through…"));
    pAction->setObjectName(QStringLiteral("retuneAction"));
    QObject::connect(pAction, &QAction::triggered, &Window,
                     [&Window, &Document]
                     {
                         auto* pRetune = Window.findChild<CRetuneWindow*>(
                             QString(), Qt::FindDirectChildrenOnly);
                         if (pRetune == nullptr)
                             pRetune = new CRetuneWindow(Document, &Window);
                         pRetune->show();
                         pRetune->raise();
                         pRetune->activateWindow();
                     });
}
} // namespace quenbar
