// Quenbar: an editor for lists of musical tuning files.

#include <cstring>
#include <memory>

#include <QApplication>
#include <QCommandLineParser>

#include "app/assembly/CEditorApp.h"
#include "app/common/AppResources.h"
#include "app/listwindow/IncomingFiles.h"
#include "app/scaleviews/CScalePlayer.h"

namespace
{
// How long the program waits at its end for an audio device still opening.
constexpr int EXIT_WAIT_FOR_AUDIO_MS = 2000;

void SetUpParser(QCommandLineParser& Parser)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENBAR_VERSION));
    Parser.setApplicationDescription(
        QStringLiteral("Edit lists of musical scales: tuning files (.tun), multiple-scale "
                       "files (.msf) and Scala scales (.scl)."));
    Parser.addHelpOption();
    Parser.addVersionOption();
    Parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("Files to take into the list, in order: a .msf file's scales are "
                       "appended, any other file is added as one scale."),
        QStringLiteral("[FILE...]"));
}

// Help and version are answered without a window system, so that they work
// on a machine without a display too.
bool AsksOnlyForText(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char* pszOption : {"-h", "--help", "-?", "--help-all", "-v", "--version"})
        {
            if (std::strcmp(argv[i], pszOption) == 0)
                return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<QCoreApplication> pApp;
    if (AsksOnlyForText(argc, argv))
        pApp = std::make_unique<QCoreApplication>(argc, argv);
    else
        pApp = std::make_unique<QApplication>(argc, argv);

    QCommandLineParser Parser;
    SetUpParser(Parser);
    // Prints help, version or a usage error and ends the program by itself.
    Parser.process(*pApp);
    if (qobject_cast<QApplication*>(pApp.get()) != nullptr)
        quenbar::SetUpAppDisplayName();

    // The application object runs the main window and says when to stop; it
    // keeps no settings.
    quenbar::theApp.m_lstStartFiles = quenbar::AbsolutePaths(Parser.positionalArguments());
    if (!quenbar::theApp.InitInstance())
        return 0;
    const int nResult = QCoreApplication::exec();
    // A device still opening is given a moment to finish; a hung one is not
    // waited for longer.
    quenbar::CScalePlayer::WaitForOpenings(EXIT_WAIT_FOR_AUDIO_MS);
    return nResult;
}
