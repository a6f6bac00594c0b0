#pragma once
// What one Apply or Revert did to the lines of a scale document, so that a
// view can follow it line by line instead of reading the whole list again.

namespace quenbar
{
class CDocumentChange
{
public:
    enum class EKind
    {
        NONE,     ///< no line came, went, moved or changed
        INSERTED, ///< m_nCount lines came in at m_nFirst
        REMOVED,  ///< m_nCount lines from m_nFirst on went
        MOVED,    ///< line m_nFirst went to line m_nTo
        CHANGED,  ///< lines m_nFirst to m_nFirst + m_nCount - 1 changed in place
        ALL       ///< any line may have changed; read the whole list again
    };

    CDocumentChange() = default;
    CDocumentChange(EKind eKind, int nFirst, int nCount, int nTo = 0)
        : m_eKind(eKind), m_nFirst(nFirst), m_nCount(nCount), m_nTo(nTo)
    {
    }

    /// Takes in a further change of the same step. A step of more than one
    /// change says only that anything may have changed: views need not work
    /// out how the changes compose.
    void Add(const CDocumentChange& Next)
    {
        if (Next.m_eKind == EKind::NONE)
            return;
        *this = m_eKind == EKind::NONE ? Next : CDocumentChange(EKind::ALL, 0, 0);
    }

    bool operator==(const CDocumentChange&) const = default;

    EKind m_eKind = EKind::NONE;
    int m_nFirst = 0;
    int m_nCount = 0;
    int m_nTo = 0;
};
} // namespace quenbar
