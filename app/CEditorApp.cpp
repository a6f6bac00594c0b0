#include "app/CEditorApp.h"

#include <QGuiApplication>

#include "app/CMainDialog.h"
#include "app/CNoSettingsScope.h"
#include "app/CQtUserPrompts.h"

namespace quenbar
{
CEditorApp theApp;

bool CEditorApp::InitInstance()
{
    QGuiApplication::setDesktopFileName(QStringLiteral("quenbar"));
    // Qt's file box would remember folders and views across runs; the editor
    // keeps nothing between runs.
    const CNoSettingsScope NoSettings;
    CQtUserPrompts Prompts;
    CMainDialog Dialog(Prompts);
    Dialog.exec();
    return false;
}
} // namespace quenbar
