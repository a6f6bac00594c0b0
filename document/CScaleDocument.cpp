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
    return &*std::next(m_scales.m_lstDatasets.begin(), nIndex);
}

void CScaleDocument::Apply(CDocumentCommand& Command)
{
    Command.Apply(*this);
    Notify();
}

void CScaleDocument::Revert(CDocumentCommand& Command)
{
    Command.Revert(*this);
    Notify();
}

bool CScaleDocument::WriteToFile(const std::string& strPath, std::string& strError)
{
    const bool bWritten = m_scales.WriteToFile(strPath, FORMAT_VERSION_0, FORMAT_VERSION_2);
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
    m_vObservers.emplace_back(++m_nLastObserver, std::move(fnObserver));
    return m_nLastObserver;
}

void CScaleDocument::RemoveObserver(int nId)
{
    std::erase_if(m_vObservers, [nId](const auto& Entry) { return Entry.first == nId; });
}

void CScaleDocument::Notify()
{
    // A copy: an observer may add or remove observers.
    const auto vObservers = m_vObservers;
    for (const auto& [nId, fnObserver] : vObservers)
        fnObserver();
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
    Entries.m_vnStamps.resize(Entries.m_lstDatasets.size(), 0);
    for (std::uint64_t& nStamp : Entries.m_vnStamps)
    {
        if (nStamp == 0)
            nStamp = NewStamp();
    }
}

void CScaleDocument::InsertEntries(int nIndex, CScaleEntries&& Entries)
{
    const auto itAt = At(nIndex);
    GiveStamps(Entries);
    m_vnStamps.insert(m_vnStamps.begin() + nIndex, Entries.m_vnStamps.begin(),
                      Entries.m_vnStamps.end());
    m_scales.m_lstDatasets.splice(itAt, Entries.m_lstDatasets);
    Entries.m_vnStamps.clear();
}

CScaleEntries CScaleDocument::TakeEntries(int nIndex, int nCount)
{
    if (nCount < 0 || nIndex + nCount > GetCount())
        throw std::out_of_range("scale document: lines out of range");
    CScaleEntries Entries;
    const auto itFirst = At(nIndex);
    Entries.m_lstDatasets.splice(Entries.m_lstDatasets.end(), m_scales.m_lstDatasets, itFirst,
                                 std::next(itFirst, nCount));
    const auto itStamps = m_vnStamps.begin() + nIndex;
    Entries.m_vnStamps.assign(itStamps, itStamps + nCount);
    m_vnStamps.erase(itStamps, itStamps + nCount);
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
    const auto itBefore = nTo > nFrom ? std::next(At(nTo)) : At(nTo);
    lstDatasets.splice(itBefore, lstDatasets, itFrom);
    const auto itStamp = m_vnStamps.begin() + nFrom;
    if (nTo > nFrom)
        std::rotate(itStamp, itStamp + 1, m_vnStamps.begin() + nTo + 1);
    else
        std::rotate(m_vnStamps.begin() + nTo, itStamp, itStamp + 1);
}

void CScaleDocument::SwapEntry(int nIndex, CScaleDataset& Dataset, std::uint64_t& nStamp)
{
    if (!IsValidIndex(nIndex))
        throw std::out_of_range("scale document: line out of range");
    if (nStamp == 0)
        nStamp = NewStamp();
    std::swap(*At(nIndex), Dataset);
    std::swap(m_vnStamps[static_cast<std::size_t>(nIndex)], nStamp);
}

CScaleDataset& CScaleDocument::ChangeEntry(int nIndex, std::uint64_t& nStamp)
{
    if (!IsValidIndex(nIndex))
        throw std::out_of_range("scale document: line out of range");
    if (nStamp == 0)
        nStamp = NewStamp();
    std::swap(m_vnStamps[static_cast<std::size_t>(nIndex)], nStamp);
    return *At(nIndex);
}

void CScaleDocument::SwapAll(CScaleEntries& Entries)
{
    GiveStamps(Entries);
    std::swap(m_scales.m_lstDatasets, Entries.m_lstDatasets);
    std::swap(m_vnStamps, Entries.m_vnStamps);
}
} // namespace quenbar
