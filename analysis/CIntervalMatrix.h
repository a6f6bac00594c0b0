#pragma once
// The interval matrix of a scale: row i lists the intervals from degree i up
// to each of the other degrees of the period, j steps higher (wrapping into
// the next period). An entry keeps its exact ratio where both degrees have
// one, and otherwise names the simplest ratio within a tolerance and how far
// the interval lies from it.

#include <optional>
#include <string>
#include <vector>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
/// How far a tempered interval may lie from the simple ratio named for it.
inline constexpr double DEFAULT_MATRIX_TOLERANCE_CENTS = 5.0;

class CMatrixEntry
{
public:
    virtual ~CMatrixEntry() = default;

    /// "294.135 (32/27)", or "300.000 (~19/16 +2.487)", or "300.000".
    std::string ToText() const;

    /// The interval, with its ratio when it is exact.
    CInterval m_Interval;
    /// For an interval without ratio: the simplest ratio within the
    /// tolerance, and the cents of the interval above it.
    std::optional<CInterval> m_Nearest;
    double m_dError = 0.0;
};

class CIntervalMatrix
{
public:
    virtual ~CIntervalMatrix() = default;

    /// The matrix of a scale of at most MAX_ANALYSED_DEGREES degrees; a
    /// larger one gives an empty matrix with m_strNote saying so.
    static CIntervalMatrix Make(const CPeriodicScale& Scale,
                                double dToleranceCents = DEFAULT_MATRIX_TOLERANCE_CENTS);

    /// The entry from degree nFrom (0..N-1) nSteps (1..N-1) degrees up.
    const CMatrixEntry& At(int nFrom, int nSteps) const;

    /// Tab-separated, one line a row: a head "Degree", "+1" .. "+(N-1)",
    /// then the degree and its entries.
    std::string ToText() const;

    /// N: degrees of the period, the period counted.
    int m_nDegrees = 0;
    double m_dToleranceCents = DEFAULT_MATRIX_TOLERANCE_CENTS;
    /// Row i holds the entries for 1 .. N-1 steps up from degree i.
    std::vector<std::vector<CMatrixEntry>> m_vvRows;
    /// Why the matrix is empty, or "".
    std::string m_strNote;
};
} // namespace quenbar
