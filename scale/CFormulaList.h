#pragma once
// The formulas of a dataset in the order they were applied, packed into one
// block of memory. A formula takes room only for the fields in which it differs
// from the identity formula, and the formulas that a table of cents becomes
// (each note from note 0 and its cents, note after note downwards) only for
// their cents: 1 KB in one allocation for 128 of them, where a node each took
// 16 KB in 128.
//
// A sequence container in the manner of std::list for what datasets do with
// their formulas: append, clear, count and walk in order. Elements are handed
// out as values, so they are read, never changed in place.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "scale/CTuningFormula.h"

namespace quenbar
{
class CFormulaList
{
public:
    using value_type = CTuningFormula;
    using size_type = std::size_t;

    /// Walks the formulas in order; dereferencing decodes one into a value.
    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CTuningFormula;
        using difference_type = std::ptrdiff_t;
        using reference = CTuningFormula;
        // "->" hands out the decoded formula held by a small proxy.
        struct pointer
        {
            CTuningFormula m_Formula;
            const CTuningFormula* operator->() const { return &m_Formula; }
        };

        const_iterator() = default;
        CTuningFormula operator*() const;
        pointer operator->() const { return pointer{**this}; }
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator Before = *this;
            ++*this;
            return Before;
        }
        bool operator==(const const_iterator& Other) const
        {
            return m_pWord == Other.m_pWord && m_nInRun == Other.m_nInRun;
        }

    private:
        friend class CFormulaList;
        const_iterator(const std::uint64_t* pWord, std::size_t nInRun)
            : m_pWord(pWord), m_nInRun(nInRun)
        {
        }
        // The record, and the formula's place in it when the record is a run.
        const std::uint64_t* m_pWord = nullptr;
        std::size_t m_nInRun = 0;
    };
    using iterator = const_iterator;

    CFormulaList() = default;
    CFormulaList(std::initializer_list<CTuningFormula> Formulas);
    CFormulaList& operator=(std::initializer_list<CTuningFormula> Formulas);

    void push_back(const CTuningFormula& Formula);
    void clear();
    /// Room for nWords 8-byte words. A formula takes 1 to 10, one of a table of
    /// cents 1 after the first of them, which takes 2.
    void reserve(size_type nWords) { m_vnWords.reserve(nWords); }
    /// Gives back the room that appending or reserving left unused.
    void shrink_to_fit() { m_vnWords.shrink_to_fit(); }
    /// shrink_to_fit when more than a quarter of the room is unused: a list
    /// read whole is kept near its size without copying one that nearly fits.
    void Compact();

    bool empty() const { return m_nCount == 0; }
    size_type size() const { return m_nCount; }
    /// The first and the last formula; the list must not be empty.
    CTuningFormula front() const { return *begin(); }
    CTuningFormula back() const;

    const_iterator begin() const { return const_iterator(m_vnWords.data(), 0); }
    const_iterator end() const { return const_iterator(m_vnWords.data() + m_vnWords.size(), 0); }

    /// Equal when the formulas compare equal one by one, as std::list compares.
    bool operator==(const CFormulaList& Other) const;

    /// Heap bytes the list holds.
    size_type MemoryBytes() const { return m_vnWords.capacity() * sizeof(std::uint64_t); }

private:
    /// Counts a formula of the run shape (its head) into the last record when
    /// they form a run, the caller then appending its cents; false when not.
    bool ExtendRun(std::uint64_t nHead);

    std::vector<std::uint64_t> m_vnWords;
    size_type m_nCount = 0;
    size_type m_nBackWord = 0;
};
} // namespace quenbar
