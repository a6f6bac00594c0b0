#pragma once
// The scales the analysis tests look at, typed as musicians write them.

#include <string>

#include <gtest/gtest.h>

#include "makescale/CPeriodicScale.h"
#include "makescale/IntervalList.h"

namespace quenbar::test
{
inline constexpr char JUST_MAJOR[] = "9/8 5/4 4/3 3/2 5/3 15/8 2/1";
// Quarter-comma meantone C D E F G A B: fifths of 5^(1/4), the major third 5/4.
inline constexpr char MEANTONE_DIATONIC[] =
    "193.156856 5/4 503.421571 696.578428 889.735285 1082.892142 2/1";
inline constexpr char TWELVE_EQUAL[] =
    "100. 200. 300. 400. 500. 600. 700. 800. 900. 1000. 1100. 1200.";

inline CPeriodicScale ScaleOf(const std::string& strIntervals)
{
    std::string strError;
    const std::optional<CPeriodicScale> Scale = MakeIntervalList(strIntervals, strError);
    EXPECT_TRUE(Scale.has_value()) << strIntervals << ": " << strError;
    return Scale.value_or(CPeriodicScale());
}
} // namespace quenbar::test
