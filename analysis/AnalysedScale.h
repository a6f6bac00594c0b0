#pragma once
// The scale an analysis looks at: one period of degrees as CScaleShape finds
// it in a dataset, each degree carrying the exact ratio the recipe gave it, or
// the ratio its cents were made from (a Scala scale's "5/4" comes back from
// the keys as 386.3137... cents and is known again as 5/4).

#include <string>

#include "makescale/CPeriodicScale.h"
#include "makescale/RecoveredRatio.h"

namespace quenbar
{
class CScaleDataset;

/// Degrees up to which the matrix and the modes are made (N x N entries).
inline constexpr int MAX_ANALYSED_DEGREES = 128;
/// Step sizes closer than this are one size; the keys of a tuning file keep
/// degrees to about 1e-4 cents.
inline constexpr double SAME_STEP_CENTS = 1e-3;

/// Why an analysis of nDegrees degrees is not made, when they are more than
/// MAX_ANALYSED_DEGREES; strWhat is what is not made ("the matrix is"), and
/// the text is empty for a scale small enough.
std::string TooManyDegreesNote(int nDegrees, const std::string& strWhat);

/// The dataset's scale (CScaleShape::FromDataset) with its ratios recovered.
CPeriodicScale AnalysedScale(const CScaleDataset& Dataset);

/// Cents as the tables show them: three decimals, no "-0.000".
std::string CentsText(double dCents);
/// Cents with their sign: "+1.955", "-0.001", "0.000".
std::string SignedCentsText(double dCents);
/// A degree as the tables show it: "294.135 (32/27)", or the cents alone.
std::string DegreeText(const CInterval& Interval);
} // namespace quenbar
