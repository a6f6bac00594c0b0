/*
 * Builds the interval matrix by measuring every degree of a period from each degree in turn, then
 * writes it as tab-separated text. Make fills all the rows; At and ToText only read them. Entries
 * without an exact ratio get a nearest simple ratio from FindSimplestRatio, and each size is
 * looked up once through a local cache.
 */
#include "analysis/CIntervalMatrix.h"

#include <cmath>
#include <map>

#include "analysis/AnalysedScale.h"
#include "makescale/SimplestRatio.h"

namespace quenbar
{
std::string CMatrixEntry::ToText() const
{
    // An exact ratio, or an inexact interval with no simple ratio inside the tolerance, is shown
    // plainly; only a tempered interval that has a nearest ratio gets the "~" form.
    if (m_Interval.HasRatio() || !m_Nearest)
        return DegreeText(m_Interval);
    return CentsText(m_Interval.m_dCents) + " (~" + m_Nearest->ToText() + " " +
           SignedCentsText(m_dError) + ")";
}

CIntervalMatrix CIntervalMatrix::Make(const CPeriodicScale& Scale, double dToleranceCents)
{
    CIntervalMatrix Matrix;
    Matrix.m_nDegrees = Scale.GetDegreeCount();
    Matrix.m_dToleranceCents = dToleranceCents;
    Matrix.m_strNote = TooManyDegreesNote(Matrix.m_nDegrees, "the matrix is");
    if (!Matrix.m_strNote.empty())
    {
        // Zeroing the count keeps it consistent with the rows that are left empty.
        Matrix.m_nDegrees = 0;
        return Matrix;
    }
    // Equal and near-equal scales repeat one interval along many rows: each
    // size is looked up once, to the thousandth of a cent shown.
    std::map<long long, std::optional<CInterval>> mapNearest;
    const auto Nearest = [&](double dCents)
    {
        // The key is in thousandths of a cent: 386.3137 and 386.3141 both round to 386314 and
        // share one lookup, the same rounding CentsText shows.
        const long long nKey = std::llround(dCents * 1000.0);
        auto It = mapNearest.find(nKey);
        if (It == mapNearest.end())
            It = mapNearest.emplace(nKey, FindSimplestRatio(dCents, dToleranceCents)).first;
        return It->second;
    };
    const int nCount = Matrix.m_nDegrees;
    Matrix.m_vvRows.resize(static_cast<std::size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
    {
        const CInterval From = Scale.GetDegree(i);
        std::vector<CMatrixEntry>& vRow = Matrix.m_vvRows[static_cast<std::size_t>(i)];
        // Each row holds N-1 entries, for 1 .. N-1 steps up; a one-degree scale gets empty rows.
        vRow.reserve(static_cast<std::size_t>(nCount > 0 ? nCount - 1 : 0));
        for (int j = 1; j < nCount; ++j)
        {
            CMatrixEntry Entry;
            // Degree i + j may be N or more, a degree of the next period, so every entry is an
            // upward interval below one period.
            Entry.m_Interval = Scale.GetDegree(i + j).Minus(From);
            // A non-finite interval gets no lookup, because llround of it gives no usable key.
            if (!Entry.m_Interval.HasRatio() && std::isfinite(Entry.m_Interval.m_dCents))
            {
                Entry.m_Nearest = Nearest(Entry.m_Interval.m_dCents);
                if (Entry.m_Nearest)
                    Entry.m_dError = Entry.m_Interval.m_dCents - Entry.m_Nearest->m_dCents;
            }
            vRow.push_back(std::move(Entry));
        }
    }
    return Matrix;
}

const CMatrixEntry& CIntervalMatrix::At(int nFrom, int nSteps) const
{
    // Steps start at 1, so the column is nSteps - 1; .at throws std::out_of_range for an index
    // outside the rows.
    return m_vvRows.at(static_cast<std::size_t>(nFrom)).at(static_cast<std::size_t>(nSteps - 1));
}

std::string CIntervalMatrix::ToText() const
{
    if (!m_strNote.empty())
        return m_strNote + "\n";
    std::string strText = "Degree";
    for (int j = 1; j < m_nDegrees; ++j)
        strText += "\t+" + std::to_string(j);
    strText += '\n';
    for (int i = 0; i < m_nDegrees; ++i)
    {
        strText += std::to_string(i);
        for (const CMatrixEntry& Entry : m_vvRows[static_cast<std::size_t>(i)])
            strText += '\t' + Entry.ToText();
        strText += '\n';
    }
    return strText;
}
} // namespace quenbar
