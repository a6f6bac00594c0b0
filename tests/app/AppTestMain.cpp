// Test main for the editor: one QApplication for all tests, on the offscreen
// platform unless a display is chosen explicitly.

#include <cstdlib>
#include <cstring>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "app/common/AppResources.h"

namespace
{
QtMessageHandler g_fnPreviousHandler = nullptr;

// The offscreen platform says these once per window; they are no fault of ours.
void FilterQtMessages(QtMsgType eType, const QMessageLogContext& Context, const QString& strText)
{
    if (strText == QStringLiteral("This plugin does not support propagateSizeHints()") ||
        strText == QStringLiteral("This plugin does not support raise()"))
        return;
    if (g_fnPreviousHandler != nullptr)
        g_fnPreviousHandler(eType, Context, strText);
}
} // namespace

int main(int argc, char** argv)
{
    // gtest_discover_tests runs this program at build time, where no display
    // and none of ctest's environment settings exist.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir RuntimeDir;
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr && RuntimeDir.isValid())
        setenv("XDG_RUNTIME_DIR", RuntimeDir.path().toLocal8Bit().constData(), 1);
    g_fnPreviousHandler = qInstallMessageHandler(FilterQtMessages);

    // Like the editor, the tests run in the locale of the environment (Qt
    // adopts it at start-up); a run with LC_ALL=de_DE.UTF-8 checks that the
    // files written do not depend on it.
    QApplication App(argc, argv);
    quenbar::SetUpAppDisplayName();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
