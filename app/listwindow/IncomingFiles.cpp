/*
 * Turns dropped URLs and command-line arguments into absolute file paths, keeping their order;
 * relative paths resolve against the current working directory.
 */
#include "app/listwindow/IncomingFiles.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace quenbar
{
QStringList LocalFilesOf(const QMimeData* pData)
{
    QStringList lstFiles;
    // A null drop or one without URLs gives an empty list.
    if (pData == nullptr || !pData->hasUrls())
        return lstFiles;
    for (const QUrl& Url : pData->urls())
    {
        if (!Url.isLocalFile())
            continue;
        const QString strPath = Url.toLocalFile();
        // A local URL whose path comes out empty adds nothing.
        if (!strPath.isEmpty())
            lstFiles.append(QFileInfo(strPath).absoluteFilePath());
    }
    return lstFiles;
}

QStringList AbsolutePaths(const QStringList& lstArguments)
{
    QStringList lstPaths;
    lstPaths.reserve(lstArguments.size());
    for (const QString& strArgument : lstArguments)
        lstPaths.append(QFileInfo(strArgument).absoluteFilePath());
    return lstPaths;
}
} // namespace quenbar
