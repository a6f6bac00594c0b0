#pragma once
// Bounds on what a generator makes, so that no typed number can ask for
// memory or time out of proportion to a scale of 128 keys.

namespace quenbar
{
/// Degrees in one period: far beyond any tuning in use (1200 equal steps,
/// harmonics 1 to 4096), small enough to hold at once.
inline constexpr int MAX_PERIOD_DEGREES = 100000;
/// Generator steps up and down a rank-2 chain, each: a chain longer than the
/// keys of a keyboard plays no more notes than one of 128.
inline constexpr int MAX_CHAIN_STEPS = 128;
/// Cents closer than this count as the same pitch when degrees are reduced
/// into a period, so that 12 steps of 100 cents land on the period.
inline constexpr double SAME_PITCH_CENTS = 1e-9;
} // namespace quenbar
