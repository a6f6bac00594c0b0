#pragma once
// The formulas of a dataset in the order they were applied, packed into one
// block of memory. A formula takes room only for the fields in which it differs
// from the identity formula: the 128 formulas that a table of cents becomes
// fill about 3 KB in one allocation, where a node each took 16 KB in 128.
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
        bool operator==(const const_iterator& Other) const { return m_pWord == Other.m_pWord; }

    private:
        friend class CFormulaList;
        explicit const_iterator(const std::uint64_t* pWord) : m_pWord(pWord) {}
        const std::uint64_t* m_pWord = nullptr;
    };
    using iterator = const_iterator;

    CFormulaList() = default;
    CFormulaList(std::initializer_list<CTuningFormula> Formulas);
    CFormulaList& operator=(std::initializer_list<CTuningFormula> Formulas);

    void push_back(const CTuningFormula& Formula);
    void clear();
    /// Room for nCount formulas of nWordsEach 8-byte words (a formula takes 1 to
    /// 10; one that sets an operand note and cents, as a table of cents gives, 2).
    void reserve(size_type nCount, size_type nWordsEach = 2);
    /// Gives back the room that appending or reserving left unused.
    void shrink_to_fit() { m_vnWords.shrink_to_fit(); }
    /// shrink_to_fit when more than a quarter of the room is unused: a list
    /// read whole is kept near its size without copying one that nearly fits.
    void Compact();

    bool empty() const { return m_nCount == 0; }
    size_type size() const { return m_nCount; }
    /// The first and the last formula; the list must not be empty.
    CTuningFormula front() const { return *begin(); }
    CTuningFormula back() const { return *const_iterator(m_vnWords.data() + m_nBackWord); }

    const_iterator begin() const { return const_iterator(m_vnWords.data()); }
    const_iterator end() const { return const_iterator(m_vnWords.data() + m_vnWords.size()); }

    /// Equal when the formulas compare equal one by one, as std::list compares.
    bool operator==(const CFormulaList& Other) const;

    /// Heap bytes the list holds.
    size_type MemoryBytes() const { return m_vnWords.capacity() * sizeof(std::uint64_t); }

private:
    std::vector<std::uint64_t> m_vnWords;
    size_type m_nCount = 0;
    size_type m_nBackWord = 0;
};
} // namespace quenbar
