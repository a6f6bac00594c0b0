#pragma once
// The 12-tone equal-temperament table of CScaleDataset::InitEqualTemperament and
// of the writer, with the powers of two of the usual steps kept, so that reading
// and writing large files do not compute them again per dataset.

#include <cstdint>
#include <vector>

namespace quenbar
{
/// 2 to the power of nSteps twelfths, as the equal-temperament fill computes it.
double EqualTemperedFactor(std::int64_t nSteps);
/// Fills vdFreq with NOTE_COUNT notes, nBaseNote sounding at dBaseFreq.
void FillEqualTemperament(std::vector<double>& vdFreq, int nBaseNote, double dBaseFreq);
} // namespace quenbar
