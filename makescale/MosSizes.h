#pragma once
// Moment-of-symmetry sizes: the numbers of notes at which a chain of one
// generator in a period has steps of exactly two sizes.

#include <vector>

#include "makescale/CInterval.h"

namespace quenbar
{
/// The denominators, 2 to nLimit and ascending, of the convergents and
/// semiconvergents of the continued fraction of cents(Generator) /
/// cents(Period): 5, 7, 12, 19, 31, ... for a fifth of 696.6 cents in 2/1.
/// A generator that divides the period evenly (700 cents in 1200) ends the
/// list at its closing size (12). Empty for a period of 0 cents or below.
std::vector<int> MosSizes(const CInterval& Generator, const CInterval& Period, int nLimit);
} // namespace quenbar
