#pragma once
// Changes to a whole scale and to one degree of it. Each is a pure function
// from a dataset to the changed dataset, or to a sentence saying why the
// change cannot be made; the result keeps the dataset's name, channels,
// descriptive fields and everything else but its tuning (see KeyRetuning.h
// for the keyboard map and the formulas). The changes of degrees work on the
// scale as CScaleShape finds it in the keys and leave degree 0 on its key at
// its frequency; the shape-level forms below them change a shape in place.

#include <cstdint>
#include <string>

#include "changescale/CChangeResult.h"
#include "makescale/CInterval.h"
#include "makescale/CScaleShape.h"

namespace quenbar
{
/// Why RetuneScale and SetScaleBase refuse a frequency.
inline constexpr char FREQUENCY_MESSAGE[] =
    "A frequency must be a number of Hz above 0 that a tuning file can hold.";
/// Why ApproximateScale refuses a tolerance.
inline constexpr char TOLERANCE_MESSAGE[] = "The tolerance must be a number of cents above 0.";

/// False, with the sentence why in strError, for a new period that StretchScale
/// refuses: the unison, or no size at all.
bool IsNewPeriod(const CInterval& NewPeriod, std::string& strError);

/// Every key's frequency times the interval.
CChangeResult TransposeScale(const CScaleDataset& Dataset, const CInterval& Interval);
/// Every key moved by one ratio so that key nKey (0..127) sounds dFreq Hz.
CChangeResult RetuneScale(const CScaleDataset& Dataset, int nKey, double dFreq);
/// Every degree's cents times cents(NewPeriod) / cents(period); the new
/// period is NewPeriod itself, exact ratio and all.
CChangeResult StretchScale(const CScaleDataset& Dataset, const CInterval& NewPeriod);
/// The mode on degree nDegree: new degree i = degree(nDegree + i) -
/// degree(nDegree), reduced by the period. Any integer; 0 and N give the
/// scale back.
CChangeResult RotateScale(const CScaleDataset& Dataset, std::int64_t nDegree);
/// Every degree, the period too, becomes the simplest ratio within
/// dToleranceCents (FindSimplestRatio); nOddLimit 0 for no odd limit. A
/// period that would become 1/1 is refused, naming its degree.
CChangeResult ApproximateScale(const CScaleDataset& Dataset, double dToleranceCents,
                               std::int64_t nOddLimit);
/// Every degree snaps to the nearest multiple of cents(period) / nDivisions
/// (ties go up, within 1e-9 of a step); the period stays.
CChangeResult EqualizeScale(const CScaleDataset& Dataset, int nDivisions);
/// Degree nDegree (1..N, N the period) becomes Interval; every key that plays
/// it changes, and only those (all keys when the period changes). The period
/// cannot become 1/1.
CChangeResult SetScaleDegree(const CScaleDataset& Dataset, int nDegree, const CInterval& Interval);
/// Degree 0 moves to key nKey (0..127) at dFreq Hz, the degrees staying.
CChangeResult SetScaleBase(const CScaleDataset& Dataset, int nKey, double dFreq);

/// The same changes on a shape: false, with the reason in strError and the
/// shape untouched, when the change cannot be made.
bool StretchShape(CScaleShape& Shape, const CInterval& NewPeriod, std::string& strError);
bool RotateShape(CScaleShape& Shape, std::int64_t nDegree, std::string& strError);
bool ApproximateShape(CScaleShape& Shape, double dToleranceCents, std::int64_t nOddLimit,
                      std::string& strError);
bool EqualizeShape(CScaleShape& Shape, int nDivisions, std::string& strError);
bool SetShapeDegree(CScaleShape& Shape, int nDegree, const CInterval& Interval,
                    std::string& strError);
bool SetShapeBase(CScaleShape& Shape, int nKey, double dFreq, std::string& strError);
} // namespace quenbar
