/*
 * Builds each scale change as a function from a dataset to a CChangeResult, which holds either the
 * changed dataset or a sentence saying why the change was refused. Transposing and retuning go
 * through MultiplyKeys. It scales every mapped key's frequency by one ratio and hands the new
 * frequencies to RetuneKeys, with a shape whose degree-0 frequency moved by the same ratio. Degree
 * changes go through ChangeShape, which reads a CScaleShape from the dataset's keys, lets one
 * *Shape function edit it, and passes the edited shape to ApplyShape. The *Shape functions check
 * their inputs before writing to the shape, and report a refusal through Fail.
 */
#include "changescale/ScaleChanges.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "changescale/KeyRetuning.h"
#include "makescale/SimplestRatio.h"
#include "scale/CScaleDataset.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"

namespace quenbar
{
namespace
{
// Cents with 3 decimals, as musicians read them: "701.955"; a small amount
// that 3 decimals would show as 0 with all the decimals it needs.
std::string CentsText(double dCents)
{
    // 400 chars hold any finite double in fixed notation, which near the double maximum runs past
    // 300 digits; if the text still did not fit, to_chars reports an error and the result is "?".
    char szBuffer[400];
    // Below 0.0005 in size, a value would print as 0.000 at 3 decimals, so it gets the shortest
    // exact fixed form instead: 0.0001 gives "0.0001" rather than "0.000". Exact 0 still gives
    // "0.000".
    const bool bSmall = dCents != 0.0 && std::fabs(dCents) < 0.0005;
    const auto Result = bSmall ? std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dCents,
                                               std::chars_format::fixed)
                               : std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dCents,
                                               std::chars_format::fixed, 3);
    if (Result.ec != std::errc())
        return "?";
    return std::string(szBuffer, Result.ptr);
}

// Lets a check store its sentence for the caller and return false in one statement.
bool Fail(std::string& strError, std::string strMessage)
{
    strError = std::move(strMessage);
    return false;
}

// An empty scale is refused first, since it has no period to read. A non-finite or zero period is
// refused because StretchShape divides by the period's cents.
bool IsUsablePeriod(const CScaleShape& Shape, std::string& strError)
{
    if (Shape.GetDegreeCount() == 0)
        return Fail(strError, "The scale has no degrees.");
    const double dPeriod = Shape.m_Scale.GetPeriod().m_dCents;
    if (!std::isfinite(dPeriod) || dPeriod == 0.0)
        return Fail(strError, "The period is " + CentsText(dPeriod) +
                                  " cents: a scale needs a period above or below the unison "
                                  "for this change.");
    return true;
}

// A change that makes the period the unison leaves the scale no period: every
// key of a degree would sound the same pitch in every period.
bool KeepsAPeriod(const CInterval& NewPeriod, int nDegree, double dOldCents, std::string& strError)
{
    // dOldCents only names the period's present size in the sentence; the test is on the new
    // period alone.
    if (std::isfinite(NewPeriod.m_dCents) && NewPeriod.m_dCents != 0.0)
        return true;
    return Fail(strError, "Degree " + IntToString(nDegree) + " is the period (" +
                              CentsText(dOldCents) +
                              " cents): it would become 1/1, which leaves "
                              "the scale no period.");
}

// A shape change applied to the shape the dataset's keys make.
template <typename TChange> CChangeResult ChangeShape(const CScaleDataset& Dataset, TChange Change)
{
    // The shape is read from the keys on every call, so a change acts on what the keys play now.
    // On refusal, only the sentence reaches the result.
    CScaleShape Shape = CScaleShape::FromDataset(Dataset);
    std::string strError;
    if (!Change(Shape, strError))
        return CChangeResult::Refused(strError);
    return ApplyShape(Dataset, Shape);
}

bool IsKey(int nKey)
{
    return nKey >= 0 && nKey < NOTE_COUNT;
}

std::string KeyRangeMessage(int nKey)
{
    return "Key " + IntToString(nKey) + " does not exist: keys are numbered 0 to 127.";
}

// A degree this share of a step short of half a step still goes up.
constexpr double TIE_SHARE = 1e-9;

// Every key's frequency times dRatio; key nExactKey, when it is a key, at
// exactly dExactFreq.
CChangeResult MultiplyKeys(const CScaleDataset& Dataset, double dRatio, int nExactKey,
                           double dExactFreq)
{
    // One slot per key. A slot stays empty when its mapped note is outside m_vdFreq; a negative
    // note becomes a huge size_t after the cast and fails the same size test.
    std::vector<std::optional<double>> vNewFreq(static_cast<std::size_t>(NOTE_COUNT));
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::size_t nNote = static_cast<std::size_t>(Dataset.MapKeyboardNote(nKey));
        if (nNote < Dataset.m_vdFreq.size())
            vNewFreq[static_cast<std::size_t>(nKey)] =
                nKey == nExactKey ? dExactFreq : Dataset.m_vdFreq[nNote] * dRatio;
    }
    // The same degrees, degree 0 moved by the ratio.
    CScaleShape Shape = CScaleShape::FromDataset(Dataset);
    Shape.m_Placement.m_dBaseFreq *= dRatio;
    return RetuneKeys(Dataset, vNewFreq, &Shape);
}
} // namespace

CChangeResult TransposeScale(const CScaleDataset& Dataset, const CInterval& Interval)
{
    // -1 is never a key in the loop, so no key is pinned and the 0.0 is never read; every key is
    // multiplied by the interval's ratio.
    return MultiplyKeys(Dataset, Interval.GetRatio(), -1, 0.0);
}

// Key and frequency are checked before the old frequency is read. The ratio is new over old: a key
// at 220 Hz retuned to 330 Hz gives 1.5, and every other key rises by that same 3/2.
CChangeResult RetuneScale(const CScaleDataset& Dataset, int nKey, double dFreq)
{
    if (!IsKey(nKey))
        return CChangeResult::Refused(KeyRangeMessage(nKey));
    if (!IsFileFrequency(dFreq))
        return CChangeResult::Refused(FREQUENCY_MESSAGE);
    const std::optional<double> Old = KeyFrequency(Dataset, nKey);
    // A key with no frequency gives nothing to divide by.
    if (!Old)
        return CChangeResult::Refused("Key " + IntToString(nKey) +
                                      " plays nothing, so it cannot be tuned to a frequency.");
    return MultiplyKeys(Dataset, dFreq / *Old, nKey, dFreq);
}

// NaN and infinities fail the finite test, and 0 cents is the unison. A negative period passes,
// since a period may lie below the unison.
bool IsNewPeriod(const CInterval& NewPeriod, std::string& strError)
{
    if (std::isfinite(NewPeriod.m_dCents) && NewPeriod.m_dCents != 0.0)
        return true;
    return Fail(strError, "The new period is " + CentsText(NewPeriod.m_dCents) +
                              " cents: a period must lie above or below the unison.");
}

// Both periods are checked before any degree is written, so a refusal leaves the shape as it was.
// back() relies on IsUsablePeriod refusing a scale with no degrees. Stretching a 1200-cent period
// to 1210 cents makes dFactor 1210/1200, so a 700-cent degree becomes about 705.833 cents.
bool StretchShape(CScaleShape& Shape, const CInterval& NewPeriod, std::string& strError)
{
    if (!IsUsablePeriod(Shape, strError) || !IsNewPeriod(NewPeriod, strError))
        return false;
    const double dFactor = NewPeriod.m_dCents / Shape.m_Scale.GetPeriod().m_dCents;
    std::vector<CInterval>& vDegrees = Shape.m_Scale.m_vDegrees;
    // The loop stops before the last entry, which is set to NewPeriod itself rather than rescaled,
    // so it keeps NewPeriod's exact form.
    for (std::size_t i = 0; i + 1 < vDegrees.size(); ++i)
        vDegrees[i] = CInterval::FromCents(vDegrees[i].m_dCents * dFactor);
    vDegrees.back() = NewPeriod;
    return true;
}

bool RotateShape(CScaleShape& Shape, std::int64_t nDegree, std::string& strError)
{
    const std::int64_t nCount = Shape.GetDegreeCount();
    if (nCount == 0)
        return Fail(strError, "The scale has no degrees.");
    // Brings any integer, negative too, into 0..nCount-1; the second % is needed because C++ %
    // keeps the dividend's sign. With 7 degrees, -1 gives ((-1 % 7) + 7) % 7 = 6, and 9 gives 2.
    const std::int64_t nStart = ((nDegree % nCount) + nCount) % nCount;
    // 0 and every multiple of the count give the scale itself, so the shape is left as it is.
    if (nStart == 0)
        return true;
    // A copy, because the loop reads old degrees while it overwrites the shape's entries.
    const CPeriodicScale Old = Shape.m_Scale;
    const CInterval& Period = Old.GetPeriod();
    const CInterval Start = Old.GetDegree(nStart);
    // The period stays what it is; the degrees below it are reduced into one
    // period above degree 0, which an ascending scale needs no reduction for.
    for (std::int64_t i = 1; i < nCount; ++i)
    {
        CInterval Degree = Old.GetDegree(nStart + i).Minus(Start);
        // Only a period above 0 cents and a finite degree are reduced; otherwise the degree stays
        // as the subtraction gave it.
        if (Period.m_dCents > 0.0 && std::isfinite(Degree.m_dCents) &&
            (Degree.m_dCents < 0.0 || Degree.m_dCents >= Period.m_dCents))
        {
            // With a 1200-cent period, -100 cents gives floor(-100 / 1200) = -1, so one period is
            // added back, giving 1100 cents; 1300 cents gives 1 and becomes 100 cents.
            const double dPeriods = std::floor(Degree.m_dCents / Period.m_dCents);
            // Keeps the cast well inside the int64 range; a degree that many periods out is left
            // unreduced.
            if (std::fabs(dPeriods) < 1e15)
                Degree = Degree.Minus(Period.Times(static_cast<std::int64_t>(dPeriods)));
        }
        // Entry i - 1 holds degree i, so entries 0..nCount-2 get the new degrees 1..nCount-1, and
        // the last entry, the period, is not written.
        Shape.m_Scale.m_vDegrees[static_cast<std::size_t>(i - 1)] = Degree;
    }
    return true;
}

// Works on a copy of the degrees and writes it back only after every degree and the period check
// have passed, so a refusal at any degree leaves the shape unchanged.
bool ApproximateShape(CScaleShape& Shape, double dToleranceCents, std::int64_t nOddLimit,
                      std::string& strError)
{
    if (!std::isfinite(dToleranceCents) || !(dToleranceCents > 0.0))
        return Fail(strError, TOLERANCE_MESSAGE);
    // 0 is accepted and means no odd limit; negative values and values above
    // SIMPLEST_RATIO_MAX_ODD_LIMIT are refused.
    if (nOddLimit < 0 || nOddLimit > SIMPLEST_RATIO_MAX_ODD_LIMIT)
        return Fail(strError, "The odd limit must lie between 1 and " +
                                  IntToString(static_cast<int>(SIMPLEST_RATIO_MAX_ODD_LIMIT)) +
                                  " (0 for none).");
    std::vector<CInterval> vDegrees = Shape.m_Scale.m_vDegrees;
    for (std::size_t i = 0; i < vDegrees.size(); ++i)
    {
        // Every entry, the period included, is replaced. The first entry with no ratio in range
        // stops the whole change and is named by its 1-based degree number.
        const std::optional<CInterval> Ratio =
            FindSimplestRatio(vDegrees[i].m_dCents, dToleranceCents, nOddLimit);
        if (!Ratio)
            return Fail(strError, "No ratio" +
                                      (nOddLimit > 0 ? " within the odd limit " +
                                                           IntToString(static_cast<int>(nOddLimit))
                                                     : std::string()) +
                                      " lies within " + CentsText(dToleranceCents) +
                                      " cents of degree " + IntToString(static_cast<int>(i + 1)) +
                                      " (" + CentsText(vDegrees[i].m_dCents) + " cents).");
        vDegrees[i] = *Ratio;
    }
    // The check runs on the approximated period, because a small period within the tolerance of 0
    // cents could come back as 1/1. With no degrees there is nothing to check, and the empty list
    // is written back.
    if (!vDegrees.empty() && !KeepsAPeriod(vDegrees.back(), static_cast<int>(vDegrees.size()),
                                           Shape.m_Scale.GetPeriod().m_dCents, strError))
        return false;
    Shape.m_Scale.m_vDegrees = std::move(vDegrees);
    return true;
}

bool EqualizeShape(CScaleShape& Shape, int nDivisions, std::string& strError)
{
    if (nDivisions < 1)
        return Fail(strError, "The number of equal steps must be at least 1.");
    if (!IsUsablePeriod(Shape, strError))
        return false;
    std::vector<CInterval>& vDegrees = Shape.m_Scale.m_vDegrees;
    // The step is the last entry's cents over nDivisions: a 1200-cent period and 12 divisions give
    // 100-cent steps.
    const double dStep = vDegrees.back().m_dCents / nDivisions;
    for (std::size_t i = 0; i + 1 < vDegrees.size(); ++i)
    {
        // Half a step goes up, also where the degree lies a rounding error
        // below the half, as cents found from frequencies do.
        const double dSteps = std::floor(vDegrees[i].m_dCents / dStep + 0.5 + TIE_SHARE);
        // The loop skips the last entry, so the period keeps its size and every other degree
        // becomes a whole number of its steps.
        vDegrees[i] = CInterval::FromCents(dSteps * dStep);
    }
    return true;
}

bool SetShapeDegree(CScaleShape& Shape, int nDegree, const CInterval& Interval,
                    std::string& strError)
{
    const int nCount = Shape.GetDegreeCount();
    // Degree 0 is not an entry of the shape, so valid degrees start at 1; a degree equal to the
    // count is the period.
    if (nDegree < 1 || nDegree > nCount)
        return Fail(strError, "Degree " + IntToString(nDegree) +
                                  " does not exist: the scale has degrees 1 to " +
                                  IntToString(nCount) +
                                  " above its degree 0, which stays 1/1 (move it by placing "
                                  "the scale).");
    if (!std::isfinite(Interval.m_dCents))
        return Fail(strError, "A degree must be a finite number of cents.");
    // Only the period can leave the scale without one, so only it gets the unison check; a middle
    // degree may become 0 cents.
    if (nDegree == nCount &&
        !KeepsAPeriod(Interval, nDegree, Shape.m_Scale.GetPeriod().m_dCents, strError))
        return false;
    // Degree n lives in entry n - 1.
    Shape.m_Scale.m_vDegrees[static_cast<std::size_t>(nDegree - 1)] = Interval;
    return true;
}

bool SetShapeBase(CScaleShape& Shape, int nKey, double dFreq, std::string& strError)
{
    if (!IsKey(nKey))
        return Fail(strError, KeyRangeMessage(nKey));
    if (!IsFileFrequency(dFreq))
        return Fail(strError, FREQUENCY_MESSAGE);
    // Both checks come before either field is written, so a refusal leaves the old placement
    // whole. Only degree 0's key and frequency change; the intervals stay.
    Shape.m_Placement.m_nBaseKey = nKey;
    Shape.m_Placement.m_dBaseFreq = dFreq;
    return true;
}

CChangeResult StretchScale(const CScaleDataset& Dataset, const CInterval& NewPeriod)
{
    // The lambda holds NewPeriod by reference; ChangeShape calls it before returning, while the
    // caller's interval is still alive.
    return ChangeShape(Dataset, [&NewPeriod](CScaleShape& Shape, std::string& strError)
                       { return StretchShape(Shape, NewPeriod, strError); });
}

CChangeResult RotateScale(const CScaleDataset& Dataset, std::int64_t nDegree)
{
    return ChangeShape(Dataset, [nDegree](CScaleShape& Shape, std::string& strError)
                       { return RotateShape(Shape, nDegree, strError); });
}

CChangeResult ApproximateScale(const CScaleDataset& Dataset, double dToleranceCents,
                               std::int64_t nOddLimit)
{
    return ChangeShape(Dataset,
                       [dToleranceCents, nOddLimit](CScaleShape& Shape, std::string& strError)
                       { return ApproximateShape(Shape, dToleranceCents, nOddLimit, strError); });
}

CChangeResult EqualizeScale(const CScaleDataset& Dataset, int nDivisions)
{
    return ChangeShape(Dataset, [nDivisions](CScaleShape& Shape, std::string& strError)
                       { return EqualizeShape(Shape, nDivisions, strError); });
}

CChangeResult SetScaleDegree(const CScaleDataset& Dataset, int nDegree, const CInterval& Interval)
{
    // Interval is captured by reference and nDegree by value; both are used only within this call.
    return ChangeShape(Dataset, [nDegree, &Interval](CScaleShape& Shape, std::string& strError)
                       { return SetShapeDegree(Shape, nDegree, Interval, strError); });
}

CChangeResult SetScaleBase(const CScaleDataset& Dataset, int nKey, double dFreq)
{
    return ChangeShape(Dataset, [nKey, dFreq](CScaleShape& Shape, std::string& strError)
                       { return SetShapeBase(Shape, nKey, dFreq, strError); });
}
} // namespace quenbar
