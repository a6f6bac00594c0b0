#pragma once
// The list of scales the editor works on. It changes only through commands
// (CDocumentCommand), so that every change can be taken back, and it knows
// whether it differs from the list last opened or saved.
//
// Each dataset carries a stamp that names its contents: a command that makes
// new contents gives them a new stamp, and a command that is reverted puts
// the old stamps back. The list counts as changed exactly when its sequence
// of stamps differs from the one it had when it was marked saved; so moving a
// scale down and back up is no change, while undoing past a save is.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "document/CDocumentChange.h"
#include "document/CScaleEntries.h"
#include "scale/Scale.h"
#include "tunfile/TunFile.h"

namespace quenbar
{
class CDocumentCommand;

class CScaleDocument
{
public:
    using FnObserver = std::function<void()>;

    CScaleDocument() = default;
    virtual ~CScaleDocument() = default;
    CScaleDocument(const CScaleDocument&) = delete;
    CScaleDocument& operator=(const CScaleDocument&) = delete;

    // Reading.
    int GetCount() const { return static_cast<int>(m_scales.m_lstDatasets.size()); }
    bool IsValidIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
    /// The dataset on line nIndex; nullptr outside the list.
    const CScaleDataset* GetDataset(int nIndex) const;
    const std::list<CScaleDataset>& GetDatasets() const { return m_scales.m_lstDatasets; }
    /// The stamp of line nIndex's contents, for views that cache per scale.
    std::uint64_t GetStamp(int nIndex) const
    {
        return m_vnStamps.at(static_cast<std::size_t>(nIndex));
    }

    // Changing: the only ways in.
    void Apply(CDocumentCommand& Command);
    void Revert(CDocumentCommand& Command);

    /// Whether the list differs from its state at the last MarkSaved (a new
    /// document is saved empty).
    bool IsChanged() const { return m_vnStamps != m_vnSavedStamps; }
    /// Takes the present list as the one last opened or saved.
    void MarkSaved() { m_vnSavedStamps = m_vnStamps; }

    /// Writes the whole list as a multiple-scale file (safe save); false with
    /// the writer's message in strError. Does not mark the list saved.
    bool WriteToFile(const std::string& strPath, std::string& strError);

    /// The same bytes to a stream, with line feeds.
    bool WriteToStream(std::ostream& Stream, std::string& strError);

    /// Called after every Apply and Revert. Observers must outlive the
    /// document or be removed first.
    int AddObserver(FnObserver fnObserver);
    /// What the last Apply or Revert did to the lines; observers read it to
    /// follow the change without reading the whole list.
    const CDocumentChange& GetLastChange() const { return m_LastChange; }
    void RemoveObserver(int nId);

    // The primitives commands are made of. Indices must be valid (an insert
    // may go at GetCount()).
    void InsertEntries(int nIndex, CScaleEntries&& Entries);
    CScaleEntries TakeEntries(int nIndex, int nCount);
    /// Moves line nFrom so that it ends up on line nTo; no dataset is copied.
    void MoveEntry(int nFrom, int nTo);
    /// Exchanges line nIndex's dataset and stamp with the given ones.
    void SwapEntry(int nIndex, CScaleDataset& Dataset, std::uint64_t& nStamp);
    /// Exchanges line nIndex's stamp with nStamp (a fresh one when 0) and
    /// hands out its dataset for a change in place.
    CScaleDataset& ChangeEntry(int nIndex, std::uint64_t& nStamp);
    /// Exchanges the whole list with Entries.
    void SwapAll(CScaleEntries& Entries);
    /// A stamp no content of this document has had yet.
    std::uint64_t NewStamp() { return ++m_nLastStamp; }

private:
    std::list<CScaleDataset>::iterator At(int nIndex);
    void GiveStamps(CScaleEntries& Entries);
    void Notify();
    void Record(CDocumentChange::EKind eKind, int nFirst, int nCount, int nTo = 0);

    CScaleCollection m_scales;
    std::vector<std::uint64_t> m_vnStamps;
    std::vector<std::uint64_t> m_vnSavedStamps;
    std::uint64_t m_nLastStamp = 0;
    CDocumentChange m_LastChange;
    std::vector<std::pair<int, FnObserver>> m_vObservers;
    int m_nLastObserver = 0;
};
} // namespace quenbar
