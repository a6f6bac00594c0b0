#pragma once
// The modes of a scale: the scale heard from each of its degrees, with the
// pattern of its steps. Steps of two sizes are named L (large) and s (small),
// of three sizes L, M and s, so that the diatonic scale reads "LLsLLLs", a
// scale of 5 large and 2 small steps "5L 2s".

#include <string>
#include <vector>

#include "makescale/CInterval.h"
#include "makescale/CPeriodicScale.h"

namespace quenbar
{
class CScaleMode
{
public:
    virtual ~CScaleMode() = default;

    /// The degree of the scale the mode starts on.
    int m_nDegree = 0;
    /// Its degrees 1 .. N above its first, the last one the period.
    std::vector<CInterval> m_vDegrees;
    /// Its steps in letters ("LLsLLLs"); "" when the scale has one step size
    /// or more than three.
    std::string m_strPattern;
};

class CScaleModes
{
public:
    virtual ~CScaleModes() = default;

    /// The modes of a scale of at most MAX_ANALYSED_DEGREES degrees; a larger
    /// one gives none, with m_strNote saying so.
    static CScaleModes Make(const CPeriodicScale& Scale);

    /// Tab-separated: the steps line, then one line a mode: the degree it
    /// starts on, its pattern and its degrees.
    std::string ToText() const;

    /// The steps of the scale from degree 0, each with its ratio when exact.
    std::vector<CInterval> m_vSteps;
    /// The distinct step sizes in cents, largest first (sizes within
    /// SAME_STEP_CENTS count as one).
    std::vector<double> m_vdStepSizes;
    /// How many steps have each size, parallel to m_vdStepSizes.
    std::vector<int> m_vnStepCounts;
    /// The pattern of the scale from degree 0 ("LLsLLLs"), as in m_vModes[0].
    std::string m_strPattern;
    /// "5L 2s", "3L 2M 2s", "12 equal steps", "4 step sizes".
    std::string m_strSignature;
    std::vector<CScaleMode> m_vModes;
    /// Why there are no modes, or "".
    std::string m_strNote;
};
} // namespace quenbar
