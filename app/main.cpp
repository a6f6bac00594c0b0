// Quenbar: an editor for lists of musical tuning files.

#include <QApplication>

#include "app/CEditorApp.h"

int main(int argc, char** argv)
{
    QApplication App(argc, argv);
    // The program takes no arguments of its own and keeps no settings; the
    // application object runs the main window and says when to stop.
    if (!quenbar::theApp.InitInstance())
        return 0;
    return QApplication::exec();
}
