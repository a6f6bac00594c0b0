/*
 * Holds the scale list alongside a vector of stamps, one per line, and gives commands the edits
 * they need: insert, take, move, swap one line, change one line in place and swap all. Every edit
 * moves stamps together with their datasets and records a CDocumentChange. Apply and Revert clear
 * that record, run the command and then call each observer, so m_LastChange holds only that step
 * when observers run. A stamp of 0 means none has been given yet.
 */
#include "document/CScaleDocument.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "document/CDocumentCommand.h"

namespace quenbar
{
const CScaleDataset* CScaleDocument::GetDataset(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return nullptr;
    // std::next walks the list, so this is linear in nIndex.
    return &*std::next(m_scales.m_lstDatasets.begin(), nIndex);
}

void CScaleDocument::Apply(CDocumentCommand& Command)
{
    m_LastChange = {};
    Command.Apply(*this);
    Notify();
}

void CScaleDocument::Revert(CDocumentCommand& Command)
{
    m_LastChange = {};
    Command.Revert(*this);
    Notify();
}

bool CScaleDocument::WriteToFile(const std::string& strPath, std::string& strError)
{
    const bool bWritten = m_scales.WriteToFile(strPath, FORMAT_VERSION_0, FORMAT_VERSION_2);
    // strError is set on success too, from whatever the error holder then holds.
    strError = m_scales.m_Error.GetError();
    return bWritten;
}

bool CScaleDocument::WriteToStream(std::ostream& Stream, std::string& strError)
{
    const bool bWritten = m_scales.WriteToStream(Stream, FORMAT_VERSION_0, FORMAT_VERSION_2);
    strError = m_scales.m_Error.GetError();
    return bWritten;
}

int CScaleDocument::AddObserver(FnObserver fnObserver)
{
    // Ids start at 1 and only grow, so a removed observer's id is never handed out again.
    m_vObservers.emplace_back(++m_nLastObserver, std::move(fnObserver));
    return m_nLastObserver;
}

void CScaleDocument::RemoveObserver(int nId)
{
    // An unknown id removes nothing.
    std::erase_if(m_vObservers, [nId](const auto& Entry) { return Entry.first == nId; });
}

void CScaleDocument::Notify()
{
    // A copy: an observer may add or remove observers.
    const auto vObservers = m_vObservers;
    for (const auto& [nId, fnObserver] : vObservers)
        fnObserver();
}

void CScaleDocument::Record(CDocumentChange::EKind eKind, int nFirst, int nCount, int nTo)
{
    m_LastChange.Add(CDocumentChange(eKind, nFirst, nCount, nTo));
}

std::list<CScaleDataset>::iterator CScaleDocument::At(int nIndex)
{
    // An index past the list here is a fault in a command, not in the user's
    // data: stop before a list node is dereferenced.
    if (nIndex < 0 || nIndex > GetCount())
        throw std::out_of_range("scale document: line out of range");
    return std::next(m_scales.m_lstDatasets.begin(), nIndex);
}

void CScaleDocument::GiveStamps(CScaleEntries& Entries)
{
    // Entries with fewer stamps than datasets are padded with zeros, which then get new stamps.
    // Stamps brought back from an earlier take are kept, so a reverted removal returns with its
    // old stamp.
    Entries.m_vnStamps.resize(Entries.m_lstDatasets.size(), 0);
    for (std::uint64_t& nStamp : Entries.m_vnStamps)
    {
        if (nStamp == 0)
            nStamp = NewStamp();
    }
}

void CScaleDocument::InsertEntries(int nIndex, CScaleEntries&& Entries)
{
    // At is called first, so a bad index throws before any stamp is inserted.
    const auto itAt = At(nIndex);
    GiveStamps(Entries);
    m_vnStamps.insert(m_vnStamps.begin() + nIndex, Entries.m_vnStamps.begin(),
                      Entries.m_vnStamps.end());
    const int nCount = Entries.GetCount();
    // splice relinks the nodes and leaves Entries' list empty; clearing the stamps leaves Entries
    // fully empty.
    m_scales.m_lstDatasets.splice(itAt, Entries.m_lstDatasets);
    Entries.m_vnStamps.clear();
    if (nCount > 0)
        Record(CDocumentChange::EKind::INSERTED, nIndex, nCount);
}

CScaleEntries CScaleDocument::TakeEntries(int nIndex, int nCount)
{
    // Checked before At, which alone accepts nIndex up to the count and so would let the splice
    // range run past the end.
    if (nCount < 0 || nIndex + nCount > GetCount())
        throw std::out_of_range("scale document: lines out of range");
    CScaleEntries Entries;
    const auto itFirst = At(nIndex);
    Entries.m_lstDatasets.splice(Entries.m_lstDatasets.end(), m_scales.m_lstDatasets, itFirst,
                                 std::next(itFirst, nCount));
    const auto itStamps = m_vnStamps.begin() + nIndex;
    Entries.m_vnStamps.assign(itStamps, itStamps + nCount);
    m_vnStamps.erase(itStamps, itStamps + nCount);
    if (nCount > 0)
        Record(CDocumentChange::EKind::REMOVED, nIndex, nCount);
    return Entries;
}

void CScaleDocument::MoveEntry(int nFrom, int nTo)
{
    if (!IsValidIndex(nFrom) || !IsValidIndex(nTo))
        throw std::out_of_range("scale document: move out of range");
    if (nFrom == nTo)
        return;
    auto& lstDatasets = m_scales.m_lstDatasets;
    // Relinking the node: no dataset is copied, and nothing can fail halfway.
    const auto itFrom = At(nFrom);
    // splice inserts before its position. Moving B from 1 to 3 in A B C D must land after D, so
    // next(D), which is end(), is used, giving A C D B. Moving up inserts before line nTo itself.
    const auto itBefore = nTo > nFrom ? std::next(At(nTo)) : At(nTo);
    lstDatasets.splice(itBefore, lstDatasets, itFrom);
    const auto itStamp = m_vnStamps.begin() + nFrom;
    // Stamps follow by rotation: moving down shifts nFrom+1..nTo up one and puts nFrom's stamp at
    // nTo, and moving up does the reverse.
    if (nTo > nFrom)
        std::rotate(itStamp, itStamp + 1, m_vnStamps.begin() + nTo + 1);
    else
        std::rotate(m_vnStamps.begin() + nTo, itStamp, itStamp + 1);
    Record(CDocumentChange::EKind::MOVED, nFrom, 1, nTo);
}

void CScaleDocument::SwapEntry(int nIndex, CScaleDataset& Dataset, std::uint64_t& nStamp)
{
    if (!IsValidIndex(nIndex))
        throw std::out_of_range("scale document: line out of range");
    // A command's first swap gives its held version a fresh stamp; later swaps only trade the two
    // stamps.
    if (nStamp == 0)
        nStamp = NewStamp();
    std::swap(*At(nIndex), Dataset);
    std::swap(m_vnStamps[static_cast<std::size_t>(nIndex)], nStamp);
    Record(CDocumentChange::EKind::CHANGED, nIndex, 1);
}

CScaleDataset& CScaleDocument::ChangeEntry(int nIndex, std::uint64_t& nStamp)
{
    if (!IsValidIndex(nIndex))
        throw std::out_of_range("scale document: line out of range");
    if (nStamp == 0)
        nStamp = NewStamp();
    std::swap(m_vnStamps[static_cast<std::size_t>(nIndex)], nStamp);
    // Taken as changed now: the caller changes the dataset in place after.
    Record(CDocumentChange::EKind::CHANGED, nIndex, 1);
    return *At(nIndex);
}

void CScaleDocument::SwapAll(CScaleEntries& Entries)
{
    GiveStamps(Entries);
    std::swap(m_scales.m_lstDatasets, Entries.m_lstDatasets);
    std::swap(m_vnStamps, Entries.m_vnStamps);
    // Every line may differ after a whole-list exchange, so the change is recorded as ALL.
    Record(CDocumentChange::EKind::ALL, 0, 0);
}
} // namespace quenbar
