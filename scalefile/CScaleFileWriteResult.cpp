/*
 * Writes a list of scales to a file of a given kind and reports the outcome in a
 * CScaleFileWriteResult. WriteScaleFile dispatches by kind: .msf takes the whole list, the
 * one-scale kinds (.tun, .scl, .ascl, .txt) first pick a dataset through ChosenScale, and .syx and
 * .mid build an mts::CTuningPlan for WriteTuningPlan. Counts are filled only on success. Each path
 * ends in Failed or Finished, so any failure carries text, falling back to ERROR_WRITING_FILE.
 * Lost-key notes from the Scala and Ableton exports are added whether or not the save succeeds.
 */
#include "scalefile/CScaleFileWriteResult.h"

#include <iterator>
#include <optional>

#include "mts/CTuningPlan.h"
#include "mts/MidiFiles.h"
#include "scala/Scala.h"
#include "scalefile/CAbletonScaleExport.h"
#include "scalefile/KeyTableText.h"
#include "tunfile/DatasetFile.h"

namespace quenbar
{
namespace
{
CScaleFileWriteResult Failed(std::string strError)
{
    CScaleFileWriteResult Result;
    Result.m_strError = std::move(strError);
    return Result;
}

// Success clears any error text handed in, so a leftover message from a writer never reaches a
// successful result.
CScaleFileWriteResult Finished(CScaleFileWriteResult Result, bool bOk, std::string strError)
{
    Result.m_bOk = bOk;
    Result.m_strError = bOk ? std::string() : std::move(strError);
    // Every failure names a reason, even one a writer left without text.
    if (!bOk && Result.m_strError.empty())
        Result.m_strError = ERROR_WRITING_FILE;
    return Result;
}

std::string ScaleCountText(std::size_t nCount)
{
    // 1 gives "1 scale", 3 gives "3 scales".
    return std::to_string(nCount) + (nCount == 1 ? " scale" : " scales");
}

// The one scale a file of one scale takes; nullptr with the reason in strError.
CScaleDataset* ChosenScale(std::list<CScaleDataset>& lstScales,
                           const CScaleFileWriteOptions& Options, std::string& strError)
{
    if (lstScales.empty())
    {
        strError = "There is no scale to write.";
        return nullptr;
    }
    // Without an index, only a one-scale list is unambiguous; that list then takes index 0.
    if (!Options.m_nIndex && lstScales.size() > 1)
    {
        strError = "The list holds " + ScaleCountText(lstScales.size()) +
                   "; a file of one scale needs the one to write.";
        return nullptr;
    }
    const std::size_t nIndex = Options.m_nIndex.value_or(0);
    if (nIndex >= lstScales.size())
    {
        // The message counts from 1: index 2 in a list of 2 reads "There is no scale 3; the list
        // holds 2 scales."
        strError = "There is no scale " + std::to_string(nIndex + 1) + "; the list holds " +
                   ScaleCountText(lstScales.size()) + ".";
        return nullptr;
    }
    // The pointer refers to a node of lstScales and stays valid while the caller leaves that node
    // in the list.
    return &*std::next(lstScales.begin(), static_cast<std::ptrdiff_t>(nIndex));
}

CScaleFileWriteResult WriteTun(const std::string& strPath, CScaleDataset& Dataset,
                               const CScaleFileWriteOptions& Options)
{
    CScaleFileWriteResult Result;
    const bool bOk = WriteToFile(Dataset, strPath, Options.m_nLowVersion, Options.m_nHighVersion);
    Result.m_nScales = bOk ? 1 : 0;
    return Finished(std::move(Result), bOk, Dataset.m_Error.GetError());
}

CScaleFileWriteResult WriteScala(const std::string& strPath, const CScaleDataset& Dataset,
                                 const CScaleFileWriteOptions& Options)
{
    CScalaExport Export;
    // Without a chooser, or when it yields nothing, the export is given a null pointer instead of
    // degrees.
    const std::optional<CScalaDegrees> Degrees =
        Options.m_fnScalaDegrees ? Options.m_fnScalaDegrees(Dataset) : std::nullopt;
    const bool bOk =
        Export.WriteFiles(Dataset, Options.m_strSource, strPath, Degrees ? &*Degrees : nullptr);
    CScaleFileWriteResult Result;
    // Keys that the files cannot carry are never dropped without a word.
    if (!Export.m_vnLostKeys.empty())
        Result.m_vstrNotes.push_back(Export.LostKeysText());
    if (bOk)
    {
        Result.m_nScales = 1;
        // The mapping file's path comes from strPath through CScalaExport::MappingPathFor and is
        // reported only on success.
        Result.m_strMappingPath = CScalaExport::MappingPathFor(strPath);
        Result.m_nDegrees = Export.m_nDegrees;
        Result.m_nPeriod = Export.m_nPeriod;
    }
    return Finished(std::move(Result), bOk, Export.m_Error.GetError());
}

CScaleFileWriteResult WriteAbleton(const std::string& strPath, const CScaleDataset& Dataset,
                                   const CScaleFileWriteOptions& Options)
{
    CAbletonScaleExport Export;
    const bool bOk = Export.WriteFile(Dataset, Options.m_strSource, strPath);
    CScaleFileWriteResult Result;
    // Lost keys are reported even when the save then fails.
    if (!Export.m_vnLostKeys.empty())
        Result.m_vstrNotes.push_back(Export.LostKeysText());
    if (bOk)
    {
        Result.m_nScales = 1;
        Result.m_nDegrees = Export.m_nDegrees;
    }
    return Finished(std::move(Result), bOk, Export.m_Error.GetError());
}

CScaleFileWriteResult WriteKeyTable(const std::string& strPath, const CScaleDataset& Dataset,
                                    const CScaleFileWriteOptions& Options)
{
    std::string strError;
    const bool bOk = WriteKeyTableFile(Dataset, Options.m_strSource, strPath, strError);
    CScaleFileWriteResult Result;
    Result.m_nScales = bOk ? 1 : 0;
    return Finished(std::move(Result), bOk, strError);
}

CScaleFileWriteResult WriteMsf(const std::string& strPath, std::list<CScaleDataset>& lstScales,
                               const CScaleFileWriteOptions& Options)
{
    // The collection borrows the datasets for the save and gives them back,
    // in their order, however the save ends.
    struct CLoan
    {
        std::list<CScaleDataset>& m_lstOwner;
        CScaleCollection m_Collection;
        explicit CLoan(std::list<CScaleDataset>& lstOwner) : m_lstOwner(lstOwner)
        {
            // splice moves the list nodes without copying the datasets and leaves lstOwner empty.
            m_Collection.m_lstDatasets.splice(m_Collection.m_lstDatasets.end(), m_lstOwner);
        }
        // Splicing back at the front of the emptied owner restores the original order, also when
        // WriteToFile exits by an exception.
        ~CLoan() { m_lstOwner.splice(m_lstOwner.begin(), m_Collection.m_lstDatasets); }
        CLoan(const CLoan&) = delete;
        CLoan& operator=(const CLoan&) = delete;
    } Loan(lstScales);
    CScaleFileWriteResult Result;
    const bool bOk =
        Loan.m_Collection.WriteToFile(strPath, Options.m_nLowVersion, Options.m_nHighVersion);
    // The count is taken here, before Loan's destructor hands the datasets back to lstScales.
    Result.m_nScales = bOk ? Loan.m_Collection.m_lstDatasets.size() : 0;
    return Finished(std::move(Result), bOk, Loan.m_Collection.m_Error.GetError());
}

bool IsTuningMessageKind(EScaleFileKind eKind)
{
    return eKind == EScaleFileKind::SYX || eKind == EScaleFileKind::MID;
}
} // namespace

CScaleFileWriteResult WriteScaleFile(const std::string& strPath, EScaleFileKind eKind,
                                     std::list<CScaleDataset>& lstScales,
                                     const CScaleFileWriteOptions& Options)
{
    switch (eKind)
    {
    case EScaleFileKind::MSF:
        return WriteMsf(strPath, lstScales, Options);
    case EScaleFileKind::TUN:
    case EScaleFileKind::SCL:
    case EScaleFileKind::ASCL:
    case EScaleFileKind::TXT:
    {
        std::string strError;
        CScaleDataset* pDataset = ChosenScale(lstScales, Options, strError);
        if (pDataset == nullptr)
            return Failed(strError);
        if (eKind == EScaleFileKind::ASCL)
            return WriteAbleton(strPath, *pDataset, Options);
        if (eKind == EScaleFileKind::TXT)
            return WriteKeyTable(strPath, *pDataset, Options);
        return eKind == EScaleFileKind::TUN ? WriteTun(strPath, *pDataset, Options)
                                            : WriteScala(strPath, *pDataset, Options);
    }
    case EScaleFileKind::SYX:
    case EScaleFileKind::MID:
    {
        // With an index, the plan sends that one scale with m_Plan's program and bank; without
        // one, it sends the whole list.
        const mts::CTuningPlan Plan =
            Options.m_nIndex
                ? mts::CTuningPlan::ForScale(lstScales, *Options.m_nIndex, Options.m_Plan)
                : mts::CTuningPlan::ForList(lstScales, Options.m_Plan);
        CScaleFileWriteResult Result = WriteTuningPlan(strPath, eKind, Plan);
        if (Result.m_bOk)
            Result.m_nScales = Options.m_nIndex ? 1 : lstScales.size();
        return Result;
    }
    case EScaleFileKind::UNKNOWN:
    default:
        return Failed(UNKNOWN_KIND_ERROR);
    }
}

CScaleFileWriteResult WriteTuningPlan(const std::string& strPath, EScaleFileKind eKind,
                                      const mts::CTuningPlan& Plan)
{
    // This function is public, so the kind is checked here as well as in WriteScaleFile.
    if (!IsTuningMessageKind(eKind))
        return Failed(UNKNOWN_KIND_ERROR);
    if (!Plan.m_bOk)
        return Failed(Plan.m_strError);
    CScaleFileWriteResult Result;
    // Plan notes are copied before the save, so they stay in the result when the save fails.
    Result.m_vstrNotes = Plan.m_vstrNotes;
    // A .syx file holds the tunings alone; a Standard MIDI File also selects
    // them on the channels, for a sequencer to send before a song.
    const bool bSysex = eKind == EScaleFileKind::SYX;
    std::vector<mts::CMidiMessage> lstAll;
    if (!bSysex)
        lstAll = Plan.AllMessages();
    const std::vector<mts::CMidiMessage>& lstMessages = bSysex ? Plan.m_lstSysex : lstAll;
    const mts::CByteBuffer Bytes =
        bSysex ? mts::SysexFileBytes(lstMessages) : mts::MidiFileBytes(lstMessages);
    std::string strError;
    const bool bOk = mts::SaveBytesToFile(strPath, Bytes, strError);
    if (bOk)
    {
        // Message and byte counts keep their defaults when the save fails.
        Result.m_nMessages = lstMessages.size();
        Result.m_nBytes = Bytes.size();
    }
    return Finished(std::move(Result), bOk, strError);
}
} // namespace quenbar
