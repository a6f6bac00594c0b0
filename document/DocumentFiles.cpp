#include "document/DocumentFiles.h"

#include <list>
#include <string_view>

#include "document/CAddScalesCommand.h"
#include "document/CReplaceListCommand.h"
#include "document/CScaleDocument.h"
#include "document/CommandText.h"
#include "makescale/CScaleShape.h"
#include "scalefile/ScaleFile.h"
#include "text/Text.h"

namespace quenbar
{
namespace
{
// The file's own name, for the texts of the changes it makes.
std::string FileNameOf(const std::string& strPath)
{
    const std::size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}
// File names longer than this many bytes are refused by common file systems,
// with room left for an extension.
constexpr std::size_t MAX_FILE_NAME_BYTES = 240;

bool IsForbiddenInFileName(unsigned char ch)
{
    // Control characters, and what one system or another reserves.
    return ch < 0x20 || ch == 0x7F ||
           std::string_view("/\\:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos;
}
} // namespace

std::string ExportFileName(const CScaleDocument& Document, int nIndex)
{
    const CScaleDataset* pDataset = Document.GetDataset(nIndex);
    if (pDataset == nullptr)
        return std::string();
    std::string strName = DecodeText(pDataset->m_strName);
    // A scale added without a name of its own is named by its full path.
    if (!strName.empty() && strName.front() == '/')
    {
        strName = FileNameOf(strName);
        const std::size_t nDot = strName.rfind('.');
        if (nDot != std::string::npos && nDot > 0)
            strName.erase(nDot);
    }
    for (char& ch : strName)
    {
        if (IsForbiddenInFileName(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    // Blanks and dots at the ends make names that some systems refuse or hide.
    const std::size_t nFirst = strName.find_first_not_of(" .");
    if (nFirst == std::string::npos)
        return std::string();
    strName.erase(0, nFirst);
    strName.erase(strName.find_last_not_of(" .") + 1);
    if (strName.size() > MAX_FILE_NAME_BYTES)
    {
        // Cut before a character, not inside one.
        std::size_t nCut = MAX_FILE_NAME_BYTES;
        while (nCut > 0 && (static_cast<unsigned char>(strName[nCut]) & 0xC0) == 0x80)
            --nCut;
        strName.erase(nCut);
    }
    return strName;
}

CFileChange AddScaleFile(const CScaleDocument& Document, const std::string& strPath)
{
    // Add scale reads every name that is not a Scala scale as a tuning file,
    // as its "All files" filter promises.
    const EScaleFileKind eKind =
        ScaleFileKindOf(strPath) == EScaleFileKind::SCL ? EScaleFileKind::SCL : EScaleFileKind::TUN;
    CScaleFileReadResult Read = ReadScaleFile(strPath, eKind);
    CFileChange Change;
    Change.m_bOk = Read.m_bOk;
    Change.m_strError = Read.m_strError;
    if (!Read.m_bOk || Read.m_lstDatasets.empty())
        return Change;
    CScaleDataset& Dataset = Read.m_lstDatasets.front();
    if (Dataset.m_strName.empty())
        Dataset.m_strName = strPath;
    std::string strText = NamedCommandText("Add", Dataset);
    Change.m_pCommand = std::make_unique<CAddScalesCommand>(
        Document.GetCount(), std::move(Read.m_lstDatasets), std::move(strText));
    return Change;
}

CFileChange OpenListFile(const CScaleDocument& Document, const std::string& strPath, bool bReplace)
{
    CScaleFileReadResult Read = ReadScaleFile(strPath, EScaleFileKind::MSF);
    CFileChange Change;
    Change.m_bOk = Read.m_bOk;
    Change.m_strError = Read.m_strError;
    // Read into an empty list, the list holds what the file holds: nothing to
    // lose. Appended behind other scales, it is a new list.
    Change.m_bWholeList = bReplace || Document.GetCount() == 0;
    std::string strText = "Open \"" + DecodeText(FileNameOf(strPath)) + "\"";
    if (bReplace)
        Change.m_pCommand = std::make_unique<CReplaceListCommand>(std::move(Read.m_lstDatasets),
                                                                  std::move(strText));
    else if (!Read.m_lstDatasets.empty())
        Change.m_pCommand = std::make_unique<CAddScalesCommand>(
            Document.GetCount(), std::move(Read.m_lstDatasets), std::move(strText), false);
    return Change;
}

CFileChange AddOutsideFile(const CScaleDocument& Document, const std::string& strPath)
{
    if (ScaleFileKindOf(strPath) == EScaleFileKind::MSF)
        return OpenListFile(Document, strPath, false);
    return AddScaleFile(Document, strPath);
}

CFileWrite ExportScaleFile(const CScaleDocument& Document, int nIndex, const std::string& strPath)
{
    CFileWrite Write;
    const CScaleDataset* pDataset = Document.GetDataset(nIndex);
    if (pDataset == nullptr)
    {
        Write.m_strError = "There is no scale to write.";
        return Write;
    }
    // A copy: the writers keep their error texts in the dataset.
    std::list<CScaleDataset> lstOne{*pDataset};
    CScaleFileWriteOptions Options;
    // A Scala file in the period a musician knows the scale by.
    Options.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    Options.m_nIndex = 0;
    // The list does not remember the files its scales came from; the scale's
    // own file name, or its name (a scale added without one is named by its
    // path), stands in.
    Options.m_strSource =
        pDataset->m_strFilename.empty() ? pDataset->m_strName : pDataset->m_strFilename;
    // A Scala pair, an Ableton scale or a table of keys by their names; any
    // other name is a tuning file.
    const EScaleFileKind eNamed = ScaleFileKindOf(strPath);
    const EScaleFileKind eKind = IsOneScaleKind(eNamed) ? eNamed : EScaleFileKind::TUN;
    const CScaleFileWriteResult Result = WriteScaleFile(strPath, eKind, lstOne, Options);
    Write.m_bOk = Result.m_bOk;
    Write.m_strError = Result.m_strError;
    Write.m_vstrNotes = Result.m_vstrNotes;
    return Write;
}
} // namespace quenbar
