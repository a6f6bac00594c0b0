#pragma once
// The arguments of a change to a whole scale as a musician types them, in the
// fields of the Change scale window or on the command line of "quenbar-tool
// modify": each field's text read and checked against the limits of the
// changes, giving the change to make or the sentence that says why not. A
// field may have blanks around it and a "+" before a number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "changescale/CChangeResult.h"
#include "makescale/CInterval.h"

namespace quenbar
{
/// The changes to a whole scale, in the order the Change scale window lists them.
enum class EScaleChange
{
    TRANSPOSE,
    RETUNE,
    STRETCH,
    ROTATE,
    APPROXIMATE,
    EQUALIZE
};

/// One change to a whole scale with its arguments checked; only the members
/// of its kind count.
class CChangeRequest
{
public:
    virtual ~CChangeRequest() = default;

    /// The change made on Dataset (ScaleChanges.h).
    CChangeResult Apply(const CScaleDataset& Dataset) const;

    EScaleChange m_eChange = EScaleChange::TRANSPOSE;
    /// The interval of TRANSPOSE, the new period of STRETCH.
    CInterval m_Interval;
    /// RETUNE: the key, 0..127, and the frequency a tuning file can hold.
    int m_nKey = 0;
    double m_dFreq = 0.0;
    /// ROTATE: the degree the mode starts on.
    std::int64_t m_nDegree = 0;
    /// APPROXIMATE: the tolerance above 0 cents, the odd limit (0 for none).
    double m_dToleranceCents = 0.0;
    std::int64_t m_nOddLimit = 0;
    /// EQUALIZE: the number of equal steps of the period, 1 or more.
    int m_nSteps = 0;
};

/// The readers of the fields: the value, or nothing with the sentence why in strError.
/// An interval in the notation of scale files (CInterval::Parse).
std::optional<CInterval> ReadChangeInterval(std::string_view strText, std::string& strError);
/// A key 0..127.
std::optional<int> ReadChangeKey(std::string_view strText, std::string& strError);
/// A frequency in Hz above 0 that a tuning file can hold.
std::optional<double> ReadChangeFrequency(std::string_view strText, std::string& strError);
/// A whole number of degrees, any sign.
std::optional<std::int64_t> ReadChangeDegree(std::string_view strText, std::string& strError);
/// A number of cents above 0.
std::optional<double> ReadChangeTolerance(std::string_view strText, std::string& strError);
/// An odd limit, 0 (none) to SIMPLEST_RATIO_MAX_ODD_LIMIT.
std::optional<std::int64_t> ReadChangeOddLimit(std::string_view strText, std::string& strError);
/// A number of equal steps, 1 or more.
std::optional<int> ReadChangeSteps(std::string_view strText, std::string& strError);

/// The change eChange from the texts of the Change scale window's two fields:
/// the interval, the new period, the key, the degree, the tolerance or the
/// number of steps first; the frequency of RETUNE or the odd limit of
/// APPROXIMATE second (an empty odd limit is none). The second is ignored by
/// the changes of one value.
std::optional<CChangeRequest> ParseChangeArguments(EScaleChange eChange, std::string_view strFirst,
                                                   std::string_view strSecond,
                                                   std::string& strError);
} // namespace quenbar
