#include "app/assembly/EditorAssembly.h"

#include <QAction>

#include "app/common/CCommandActions.h"
#include "app/common/CEditorSession.h"
#include "app/listwindow/CMainDialog.h"
#include "app/midimenu/CMidiTuningMenu.h"
#include "app/newscale/CScaleMakerMenu.h"
#include "app/retunewindow/RetuneCommand.h"
#include "app/scaleviews/CScalePlayer.h"
#include "app/scalewindow/CAnalysisPanel.h"
#include "app/scalewindow/CChangeScaleDialog.h"
#include "app/scalewindow/CScalePlayPanel.h"
#include "app/scalewindow/CScaleWindow.h"

namespace quenbar
{
namespace
{
// The Scale window with its pages, its player and "Change scale", each
// following the session by itself.
CScaleWindow* MakeScaleWindow(CMainDialog& Main, CEditorSession& Session)
{
    auto* pWindow = new CScaleWindow(Session, &Main);
    new CAnalysisPanel(*pWindow, Session.Document().GetDatasets());
    auto* pPanel = new CScalePlayPanel(*pWindow, Session);
    auto* pChange = new CChangeScaleDialog(*pWindow, Session);
    const CCommandActions& Commands = Session.Commands();
    // Ctrl+Z and Ctrl+Y take back and redo there too.
    pChange->addAction(Commands.m_pUndo);
    pChange->addAction(Commands.m_pRedo);
    QObject::connect(Commands.m_pChangeScale, &QAction::triggered, pChange,
                     &CChangeScaleDialog::Open);
    QObject::connect(Commands.m_pPlayScale, &QAction::triggered, pPanel->m_pPlayer,
                     &CScalePlayer::PlayScale);
    return pWindow;
}

// "Show scale": the Scale window, made the first time and placed beside the
// main window, brought to the front on the selected scale.
void ShowScaleWindow(CMainDialog& Main, CEditorSession& Session)
{
    CScaleWindow* pWindow = FindScaleWindow(Main);
    const bool bFirst = pWindow == nullptr;
    if (bFirst)
        pWindow = MakeScaleWindow(Main, Session);
    pWindow->ShowDataset(Session.SelectedDataset());
    if (bFirst)
        Main.PlaceBeside(*pWindow);
    pWindow->show();
    pWindow->raise();
    pWindow->activateWindow();
}
} // namespace

CScaleWindow* FindScaleWindow(const CMainDialog& Main)
{
    // Made as a child of the main window, so that it closes with it.
    return Main.findChild<CScaleWindow*>(QString(), Qt::FindDirectChildrenOnly);
}

std::unique_ptr<CMainDialog> AssembleEditor(IUserPrompts& Prompts)
{
    auto pMain = std::make_unique<CMainDialog>(std::make_unique<CEditorSession>(Prompts));
    CMainDialog& Main = *pMain;
    CEditorSession& Session = Main.Session();
    const CCommandActions& Commands = Session.Commands();
    Main.m_pMakerMenu = new CScaleMakerMenu(Session, Main);
    // Every add gives the list the focus, so that its keys work on what came in.
    QObject::connect(Main.m_pMakerMenu, &CScaleMakerMenu::ScalesAdded, &Main,
                     &CMainDialog::FocusList);
    Main.m_pMidiMenu = new CMidiTuningMenu(Main, Session);
    ConnectRetuneCommand(Commands.m_pRetune, Main, Session.Document());
    QObject::connect(Commands.m_pShowScale, &QAction::triggered, &Main,
                     [&Main, &Session]
                     { Main.RunGuarded([&Main, &Session] { ShowScaleWindow(Main, Session); }); });
    return pMain;
}
} // namespace quenbar
