#pragma once
// Files that reach the editor from outside its own boxes: named on the command
// line or dropped from a file manager. Says which of them to take and how.

#include <QString>
#include <QStringList>

class QMimeData;
class QUrl;

namespace quenbar
{
/// How a file from outside enters the list.
enum class EIncomingKind
{
    MultipleScales, ///< appended as Open MSF-file does into an empty list
    SingleScale     ///< added as Add scale does, without its prompts
};

/// By the file's own name, without regard to case: ".msf" is a list of
/// scales; everything else (".tun", "*.tun.*", ".scl" or any other name) is
/// one scale, as Add scale reads it with its "All files" filter.
EIncomingKind IncomingKindOf(const QString& strPath);

/// The local files of a drop, in the order given, as absolute paths; URLs
/// that are not local files are left out.
QStringList LocalFilesOf(const QMimeData* pData);

/// File arguments as absolute paths, in order, so that messages and scales
/// named after their file show the full path as the file boxes give it.
QStringList AbsolutePaths(const QStringList& lstArguments);
} // namespace quenbar
