#include "app/assembly/CEditorApp.h"

#include <QGuiApplication>
#include <QTimer>

#include "app/assembly/EditorAssembly.h"
#include "app/common/CNoSettingsScope.h"
#include "app/common/CQtUserPrompts.h"
#include "app/listwindow/CMainDialog.h"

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
    const std::unique_ptr<CMainDialog> pDialog = AssembleEditor(Prompts);
    CMainDialog& Dialog = *pDialog;
    // Once the window is up, so that a message about a file has it as parent.
    if (!m_lstStartFiles.isEmpty())
        QTimer::singleShot(0, &Dialog, [&Dialog, this] { Dialog.OpenStartFiles(m_lstStartFiles); });
    Dialog.exec();
    return false;
}
} // namespace quenbar
