#pragma once
// Files that reach the editor from outside its own boxes: named on the command
// line or dropped from a file manager. Says which of them to take and how.

#include <QString>
#include <QStringList>

class QMimeData;
class QUrl;

namespace quenbar
{
/// The local files of a drop, in the order given, as absolute paths; URLs
/// that are not local files are left out.
QStringList LocalFilesOf(const QMimeData* pData);

/// File arguments as absolute paths, in order, so that messages and scales
/// named after their file show the full path as the file boxes give it.
QStringList AbsolutePaths(const QStringList& lstArguments);
} // namespace quenbar
