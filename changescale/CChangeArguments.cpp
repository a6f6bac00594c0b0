/*
 * Turns the texts typed for a scale change into a checked CChangeRequest, and applies that request
 * to a dataset. ParseChangeArguments clears strError and stores the kind of change. It then reads
 * the first field with ReadFirst and, only when that succeeds, the second with ReadSecond. Each
 * public ReadChange reader trims blanks, parses one field and checks its range, leaving its own
 * sentence in strError when it refuses. Apply then sends the request to the matching function of
 * ScaleChanges.h, passing only the members that kind of change filled.
 */
#include "changescale/CChangeArguments.h"

#include <climits>

#include "changescale/ScaleChanges.h"
#include "makescale/SimplestRatio.h"
#include "scale/ExactTuning.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "text/TextUtil.h"

namespace quenbar
{
namespace
{
// A typed field's blanks are no part of its value.
std::string_view TrimBlanks(std::string_view strText)
{
    // Peels blanks from the front and then from the back, so a field of nothing but blanks ends up
    // empty.
    while (!strText.empty() && IsSpaceChar(strText.front()))
        strText.remove_prefix(1);
    while (!strText.empty() && IsSpaceChar(strText.back()))
        strText.remove_suffix(1);
    return strText;
}

// The whole number of the field within nLow..nHigh, or nothing with strMessage.
template <typename TInt>
std::optional<TInt> ReadWholeIn(std::string_view strText, TInt nLow, TInt nHigh,
                                const std::string& strMessage, std::string& strError)
{
    TInt nValue = 0;
    // A text that fails to parse and one that parses outside nLow..nHigh get the same strMessage.
    // For example, a key of "128" parses but fails nValue <= 127.
    if (ParseWholeNumber(TrimBlanks(strText), nValue, EPlusSign::ALLOWED) == ENumberRead::OK &&
        nValue >= nLow && nValue <= nHigh)
        return nValue;
    strError = strMessage;
    return std::nullopt;
}

// The decimal number of the field when it is above 0.
std::optional<double> ReadPositive(std::string_view strText)
{
    double dValue = 0.0;
    // Zero, negative numbers and text that does not parse all give nothing. No message is set
    // here: each caller chooses its own.
    if (ParseDecimal(TrimBlanks(strText), dValue, EPlusSign::ALLOWED) == ENumberRead::OK &&
        dValue > 0.0)
        return dValue;
    return std::nullopt;
}

// Puts the value read into Target (its default when none was); false when none was.
template <typename TValue> bool Take(const std::optional<TValue>& Value, TValue& Target)
{
    // Target is written even on refusal, with TValue{} (0 for numbers), so the request never keeps
    // a value from before. The returned bool decides whether parsing goes on.
    Target = Value.value_or(TValue{});
    return Value.has_value();
}

// The second value of the changes that take two; false with strError when it is refused.
bool ReadSecond(CChangeRequest& Request, std::string_view strSecond, std::string& strError)
{
    // Only RETUNE requires the second field, so an empty frequency is refused by ReadPositive.
    // APPROXIMATE reads an odd limit only when the trimmed field has text, so an empty field
    // leaves m_nOddLimit at 0, meaning none. Every other change ignores strSecond.
    if (Request.m_eChange == EScaleChange::RETUNE)
        return Take(ReadChangeFrequency(strSecond, strError), Request.m_dFreq);
    if (Request.m_eChange == EScaleChange::APPROXIMATE && !TrimBlanks(strSecond).empty())
        return Take(ReadChangeOddLimit(strSecond, strError), Request.m_nOddLimit);
    return true;
}

// The first value; false with strError when it is refused.
bool ReadFirst(CChangeRequest& Request, std::string_view strFirst, std::string& strError)
{
    switch (Request.m_eChange)
    {
    case EScaleChange::TRANSPOSE:
    case EScaleChange::STRETCH:
    {
        // TRANSPOSE and STRETCH share the interval reader; STRETCH must also pass IsNewPeriod,
        // which writes its own refusal into strError. m_Interval is set only when both checks
        // pass.
        const std::optional<CInterval> Interval = ReadChangeInterval(strFirst, strError);
        if (!Interval ||
            (Request.m_eChange == EScaleChange::STRETCH && !IsNewPeriod(*Interval, strError)))
            return false;
        Request.m_Interval = *Interval;
        return true;
    }
    case EScaleChange::RETUNE:
        return Take(ReadChangeKey(strFirst, strError), Request.m_nKey);
    case EScaleChange::ROTATE:
        return Take(ReadChangeDegree(strFirst, strError), Request.m_nDegree);
    case EScaleChange::APPROXIMATE:
        return Take(ReadChangeTolerance(strFirst, strError), Request.m_dToleranceCents);
    case EScaleChange::EQUALIZE:
        return Take(ReadChangeSteps(strFirst, strError), Request.m_nSteps);
    }
    // Reached only for a value outside the listed enumerators, since every case above returns.
    strError = "No change chosen.";
    return false;
}
} // namespace

std::optional<CInterval> ReadChangeInterval(std::string_view strText, std::string& strError)
{
    return CInterval::Parse(strText, strError);
}

std::optional<int> ReadChangeKey(std::string_view strText, std::string& strError)
{
    return ReadWholeIn(strText, 0, 127, "The key must be a whole number from 0 to 127.", strError);
}

std::optional<double> ReadChangeFrequency(std::string_view strText, std::string& strError)
{
    // A number above 0 may still be refused by IsFileFrequency, and then gets the shared
    // FREQUENCY_MESSAGE instead of the parse message.
    const std::optional<double> Freq = ReadPositive(strText);
    if (!Freq)
        strError = "The frequency must be a number of Hz above 0.";
    else if (!IsFileFrequency(*Freq))
        strError = FREQUENCY_MESSAGE;
    else
        return Freq;
    return std::nullopt;
}

std::optional<std::int64_t> ReadChangeDegree(std::string_view strText, std::string& strError)
{
    // With the full int64 range this is only a parse check: both "+5" and "-3" pass.
    return ReadWholeIn<std::int64_t>(strText, INT64_MIN, INT64_MAX,
                                     "The degree must be a whole number.", strError);
}

std::optional<double> ReadChangeTolerance(std::string_view strText, std::string& strError)
{
    const std::optional<double> Cents = ReadPositive(strText);
    if (!Cents)
        strError = TOLERANCE_MESSAGE;
    return Cents;
}

std::optional<std::int64_t> ReadChangeOddLimit(std::string_view strText, std::string& strError)
{
    // The message is built from the constant on each call, so it always names the current upper
    // limit.
    return ReadWholeIn<std::int64_t>(strText, 0, SIMPLEST_RATIO_MAX_ODD_LIMIT,
                                     "The odd limit must be a whole number from 0 (none) to " +
                                         IntToString(SIMPLEST_RATIO_MAX_ODD_LIMIT) + ".",
                                     strError);
}

std::optional<int> ReadChangeSteps(std::string_view strText, std::string& strError)
{
    // 0 and negative numbers get the message.
    return ReadWholeIn(strText, 1, INT_MAX, "The number of steps must be a whole number above 0.",
                       strError);
}

std::optional<CChangeRequest> ParseChangeArguments(EScaleChange eChange, std::string_view strFirst,
                                                   std::string_view strSecond,
                                                   std::string& strError)
{
    // Cleared first so that a successful parse never returns with a message left from an earlier
    // call.
    strError.clear();
    CChangeRequest Request;
    Request.m_eChange = eChange;
    // The || stops at a refused first field, so the second is never read and strError names the
    // first fault.
    if (!ReadFirst(Request, strFirst, strError) || !ReadSecond(Request, strSecond, strError))
        return std::nullopt;
    return Request;
}

CChangeResult CChangeRequest::Apply(const CScaleDataset& Dataset) const
{
    // Each case passes just the members its kind reads; the other members keep the defaults they
    // had in the request.
    switch (m_eChange)
    {
    case EScaleChange::TRANSPOSE:
        return TransposeScale(Dataset, m_Interval);
    case EScaleChange::RETUNE:
        return RetuneScale(Dataset, m_nKey, m_dFreq);
    case EScaleChange::STRETCH:
        return StretchScale(Dataset, m_Interval);
    case EScaleChange::ROTATE:
        return RotateScale(Dataset, m_nDegree);
    case EScaleChange::APPROXIMATE:
        return ApproximateScale(Dataset, m_dToleranceCents, m_nOddLimit);
    case EScaleChange::EQUALIZE:
        return EqualizeScale(Dataset, m_nSteps);
    }
    return CChangeResult::Refused("No change chosen.");
}
} // namespace quenbar
