/*
 * Turns each word of a typed list into an interval and keeps the intervals in the order given as
 * the degrees of one scale. It stops at the first word that fails to parse or once the limit is
 * reached, and the last interval must lie above 1/1 because it serves as the period.
 */
#include "makescale/IntervalList.h"

#include "makescale/GenerateLimits.h"
#include "text/IntToString.h"
#include "text/ListWords.h"

namespace quenbar
{
std::optional<CPeriodicScale> MakeIntervalList(std::string_view strText, std::string& strError)
{
    strError.clear();
    CPeriodicScale Scale;
    const bool bAll = ForEachListWord(
        strText,
        [&](std::string_view strWord)
        {
            // The check runs before the push, so exactly MAX_PERIOD_DEGREES intervals pass and one
            // more fails.
            if (Scale.m_vDegrees.size() >= static_cast<std::size_t>(MAX_PERIOD_DEGREES))
            {
                strError =
                    "The list holds more than " + IntToString(MAX_PERIOD_DEGREES) + " intervals.";
                return false;
            }
            std::string strWhy;
            const std::optional<CInterval> Interval = CInterval::Parse(strWord, strWhy);
            if (!Interval)
            {
                // The size counts the intervals already accepted, so the failing word is number
                // size + 1.
                strError = "Interval " +
                           IntToString(static_cast<std::int64_t>(Scale.m_vDegrees.size()) + 1) +
                           ": " + strWhy;
                return false;
            }
            Scale.m_vDegrees.push_back(*Interval);
            return true;
        });
    if (!bAll)
        return std::nullopt;
    if (Scale.m_vDegrees.empty())
    {
        strError = "The list of intervals is empty: give at least the period, such as 2/1.";
        return std::nullopt;
    }
    // The negated test also rejects a period whose cents are NaN.
    if (!(Scale.GetPeriod().m_dCents > 0.0))
    {
        strError = "The last interval, the period, is " + Scale.GetPeriod().ToText() +
                   ": it must be above 1/1.";
        return std::nullopt;
    }
    return Scale;
}
} // namespace quenbar
