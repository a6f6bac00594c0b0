// Prints the MIME type of each file named, one per line, as Qt's MIME
// database (which reads the shared-mime-info data) decides it.

#include <cstdio>

#include <QCoreApplication>
#include <QMimeDatabase>

int main(int argc, char** argv)
{
    const QCoreApplication App(argc, argv);
    const QMimeDatabase Database;
    for (const QString& strPath : QCoreApplication::arguments().mid(1))
        std::printf("%s\n", qPrintable(Database.mimeTypeForFile(strPath).name()));
    return 0;
}
