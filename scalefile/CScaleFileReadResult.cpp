/*
 * Reads a scale file of a given kind into a CScaleFileReadResult. It uses the collection reader
 * for .msf, the dataset reader for .tun and the Scala import with the given mapping for .scl. The
 * MIDI kinds and unknown kinds fail with a fixed message. A failed result always has a non-empty
 * error text.
 */
#include "scalefile/CScaleFileReadResult.h"

#include "scala/Scala.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
constexpr char MIDI_KIND[] = "MIDI tuning messages are written, not read as scales.";
} // namespace

CScaleFileReadResult ReadScaleFile(const std::string& strPath, EScaleFileKind eKind,
                                   const CKeyboardMapping& Mapping)
{
    CScaleFileReadResult Result;
    switch (eKind)
    {
    case EScaleFileKind::MSF:
    {
        CScaleCollection Collection;
        // Datasets are moved out even when the read fails, so the ones read before the error are
        // kept.
        Result.m_bOk = Collection.ReadFromFile(strPath) > 0;
        Result.m_lstDatasets = std::move(Collection.m_lstDatasets);
        if (!Result.m_bOk)
            Result.m_strError = Collection.m_Error.GetError();
        break;
    }
    case EScaleFileKind::TUN:
    case EScaleFileKind::SCL:
    {
        CScaleDataset Dataset;
        const int nRead = eKind == EScaleFileKind::TUN ? ReadFromFile(Dataset, strPath)
                                                       : ImportScalaFile(strPath, Mapping, Dataset);
        // Both readers report success as exactly 1; any other value leaves the list empty and
        // takes the dataset's error text.
        Result.m_bOk = nRead == 1;
        if (Result.m_bOk)
            Result.m_lstDatasets.push_back(std::move(Dataset));
        else
            Result.m_strError = Dataset.m_Error.GetError();
        break;
    }
    case EScaleFileKind::SYX:
    case EScaleFileKind::MID:
        Result.m_strError = MIDI_KIND;
        break;
    case EScaleFileKind::UNKNOWN:
    default:
        Result.m_strError = UNKNOWN_KIND_ERROR;
        break;
    }
    // Every failure names a reason, even one a reader left without text.
    if (!Result.m_bOk && Result.m_strError.empty())
        Result.m_strError = ERROR_READING_FILE;
    return Result;
}

CScaleFileReadResult ReadScaleFile(const std::string& strPath, EScaleFileKind eKind)
{
    return ReadScaleFile(strPath, eKind, CKeyboardMapping());
}
} // namespace quenbar
