// Test main for windows on a real X server: it starts an Xvfb of its own on a
// free display, then one QApplication on Qt's xcb platform for all tests, so
// that keys come through the X server and Qt's xcb platform as a user's do.
// When the server cannot start, the application runs offscreen and every
// test that needs the server fails with the reason.

#include <cstdlib>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "XcbTestMain.h"
#include "app/common/AppResources.h"

namespace quenbar::test
{
namespace
{
CXServer* g_pServer = nullptr;
std::string g_strError = "the X server was not started";
} // namespace

CXServer* TestXServer()
{
    return g_pServer;
}

const std::string& XServerError()
{
    return g_strError;
}

void RunEventLoop(int nMs)
{
    QEventLoop Loop;
    QTimer::singleShot(nMs, &Loop, &QEventLoop::quit);
    Loop.exec();
}

bool FocusWindow(QWidget* pWindow, int nTimeoutMs)
{
    g_pServer->FocusWindow(pWindow->winId());
    pWindow->activateWindow();
    return QTest::qWaitFor([pWindow] { return pWindow->isActiveWindow(); }, nTimeoutMs);
}

bool PressChord(std::initializer_list<unsigned long> lstKeysyms)
{
    for (unsigned long nKeysym : lstKeysyms)
        if (!g_pServer->PressKey(nKeysym, 20))
            return false;
    for (auto it = std::rbegin(lstKeysyms); it != std::rend(lstKeysyms); ++it)
        if (!g_pServer->ReleaseKey(*it, 20))
            return false;
    RunEventLoop(150);
    return true;
}
} // namespace quenbar::test

// Under LeakSanitizer: Qt's xcb platform opens a D-Bus connection whose
// library keeps a buffer to the end of the process. No code of ours is there.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // gtest_discover_tests lists the tests at build time: no server for that.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    QTemporaryDir Folder;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && Folder.isValid())
        setenv("XDG_RUNTIME_DIR", Folder.path().toLocal8Bit().constData(), 1);
    quenbar::test::CXServer Server(Folder.path().toStdString());
    if (Folder.isValid() && Server.Start())
    {
        quenbar::test::g_pServer = &Server;
        setenv("DISPLAY", Server.DisplayName().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    else
    {
        quenbar::test::g_strError =
            Folder.isValid() ? Server.Error() : "no temporary folder for the X server's log";
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    int nResult = 1;
    {
        QApplication App(argc, argv);
        quenbar::SetUpAppDisplayName();
        nResult = RUN_ALL_TESTS();
    }
    // The application lets go of its connection before the server ends.
    quenbar::test::g_pServer = nullptr;
    Server.Stop();
    return nResult;
}
