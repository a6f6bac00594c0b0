#pragma once
// The application object: it runs the main window as a modal dialog and ends
// the program when that closes. One global instance, theApp.

#include <QStringList>

namespace quenbar
{
class CEditorApp
{
public:
    CEditorApp() = default;
    virtual ~CEditorApp() = default;
    CEditorApp(const CEditorApp&) = delete;
    CEditorApp& operator=(const CEditorApp&) = delete;

    /// Runs the main dialog to its end. Always false: there is nothing left to
    /// run afterwards. Needs a QApplication.
    virtual bool InitInstance();

    /// Files named on the command line, taken into the list in order once the
    /// main window is up.
    QStringList m_lstStartFiles;
};

extern CEditorApp theApp;
} // namespace quenbar
