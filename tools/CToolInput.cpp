/*
 * Reads one input file into CToolInput's fields, dispatching on the given kind to the
 * multiple-scale collection reader, the single-dataset reader or the Scala importer.
 */
#include "CToolInput.h"

#include "scala/Scala.h"

namespace quenbar::tool
{
bool CToolInput::Read(const std::string& strPath, EFileKind eKind, const CKeyboardMapping& Mapping)
{
    // Every result field is reset first, so a reused object keeps nothing from an earlier read.
    m_strPath = strPath;
    m_eKind = eKind;
    m_bOk = false;
    m_strError.clear();
    m_lstDatasets.clear();

    switch (eKind)
    {
    case EFileKind::MSF:
    {
        CScaleCollection Collection;
        const int nResult = Collection.ReadFromFile(strPath);
        // The datasets are moved out even when reading fails, so those read before the error stay
        // available.
        m_lstDatasets = std::move(Collection.m_lstDatasets);
        m_bOk = nResult > 0;
        if (!m_bOk)
            m_strError = Collection.m_Error.GetError();
        break;
    }
    case EFileKind::TUN:
    {
        CScaleDataset Dataset;
        // A single-dataset read counts as success only when the reader returns exactly 1.
        m_bOk = Dataset.ReadFromFile(strPath) == 1;
        if (m_bOk)
            m_lstDatasets.push_back(Dataset);
        else
            m_strError = Dataset.m_Error.GetError();
        break;
    }
    case EFileKind::SCL:
    {
        CScaleDataset Dataset;
        m_bOk = ImportScalaFile(strPath, Mapping, Dataset) == 1;
        if (m_bOk)
            m_lstDatasets.push_back(Dataset);
        else
            m_strError = Dataset.m_Error.GetError();
        break;
    }
    case EFileKind::UNKNOWN:
    default:
        m_strError = "Unknown kind of file.";
        break;
    }
    // Every failure names a reason, even one a reader left without text.
    if (!m_bOk && m_strError.empty())
        m_strError = "Error reading the file.";
    return m_bOk;
}
} // namespace quenbar::tool
