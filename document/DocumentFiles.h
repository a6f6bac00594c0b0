#pragma once
// The list's rules for files: which reader a file goes through when it is
// added or opened, what the scales it gives are called, which change of the
// list it becomes, and how one scale or the whole list is written. Views ask
// for the file names and show the messages; everything else happens here.

#include <memory>
#include <string>
#include <vector>

#include "document/CDocumentCommand.h"

namespace quenbar
{
class CScaleDocument;

/// A file read for the list: the change it makes (none when nothing came),
/// and the reader's message when it did not read to its end.
class CFileChange
{
public:
    CFileChange() = default;
    virtual ~CFileChange() = default;
    CFileChange(CFileChange&&) = default;
    CFileChange& operator=(CFileChange&&) = default;
    std::unique_ptr<CDocumentCommand> m_pCommand;
    bool m_bOk = false;
    std::string m_strError;
    /// Whether the list will hold just what the file holds, so that it counts
    /// as opened, not changed.
    bool m_bWholeList = false;
};

/// A file written from the list: the writer's message when it failed, and
/// what the user should know about what was written (keys a Scala pair does
/// not give back).
class CFileWrite
{
public:
    virtual ~CFileWrite() = default;
    bool m_bOk = false;
    std::string m_strError;
    std::vector<std::string> m_vstrNotes;
};

/// Adds one scale from a file at the end of the list: a Scala scale (".scl")
/// with the default keyboard mapping, any other file as a tuning file. A scale
/// without a name is named by strPath.
CFileChange AddScaleFile(const CScaleDocument& Document, const std::string& strPath);
/// Appends the scales of a multiple-scale file, or puts them in place of the
/// list with bReplace. After an error in the file, the scales before it still
/// come in.
CFileChange OpenListFile(const CScaleDocument& Document, const std::string& strPath, bool bReplace);
/// Adds a file named from outside the editor (command line, drop): a
/// multiple-scale file is appended as OpenListFile does, any other file is
/// added as AddScaleFile does.
CFileChange AddOutsideFile(const CScaleDocument& Document, const std::string& strPath);
/// The name the export of scale nIndex suggests for its file, without
/// extension: the scale's name as the user sees it (UTF-8), with every
/// character that file names cannot hold on common systems made "_"; for a
/// scale named by the path it was added from, that file's own name. "" when
/// there is no such scale or nothing of its name is left.
std::string ExportFileName(const CScaleDocument& Document, int nIndex);
/// Writes scale nIndex as a Scala scale with its mapping (".scl"), an Ableton
/// Live scale (".ascl"), a table of its keys (".txt") or else as a tuning
/// file with every format generation.
CFileWrite ExportScaleFile(const CScaleDocument& Document, int nIndex, const std::string& strPath);
} // namespace quenbar
