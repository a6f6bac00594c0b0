#pragma once
// One period of a scale in the form a musician knows it (the degrees its
// recipe made, or the octave its keys repeat in), with the key and frequency
// of degree 0: what the Scala export writes in place of the smallest period it
// finds in the keys, as long as the pair gives every key back.

#include <cstdint>
#include <vector>

namespace quenbar
{
class CScalaDegrees
{
public:
    CScalaDegrees() = default;
    virtual ~CScalaDegrees() = default;
    CScalaDegrees(const CScalaDegrees&) = default;
    CScalaDegrees& operator=(const CScalaDegrees&) = default;

    /// One degree above 1/1: its cents, and its exact ratio when it has one.
    class CDegree
    {
    public:
        virtual ~CDegree() = default;
        double m_dCents = 0.0;
        /// The ratio m_nNumerator/m_nDenominator; both 0 when there is none.
        std::int64_t m_nNumerator = 0;
        std::int64_t m_nDenominator = 0;
    };

    /// Degrees 1..N in the order played up the keys, the last one the period.
    std::vector<CDegree> m_vDegrees;
    /// The key that plays degree 0, and its frequency in Hz.
    int m_nBaseKey = 0;
    double m_dBaseFreq = 0.0;
};
} // namespace quenbar
