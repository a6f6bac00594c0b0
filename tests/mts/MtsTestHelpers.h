#pragma once
// Hexadecimal byte texts for tables of expected messages, and scales built
// from cents for the tests of the tuning messages.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"

namespace quenbar::mts::test
{
/// "F0 7E 7f" -> bytes; blanks separate the pairs.
std::vector<std::uint8_t> Hex(const std::string& strText);
/// Bytes -> "F0 7E 7F".
std::string ToHex(const std::vector<std::uint8_t>& Bytes);
/// Equal bytes, or a message showing both in hexadecimal.
::testing::AssertionResult SameBytes(const std::vector<std::uint8_t>& Actual,
                                     const std::string& strExpected);

/// 128 frequencies of 12-tone equal temperament (A440) moved by the cents of
/// each pitch class, C first.
std::array<double, NOTE_COUNT> OctaveScale(const std::array<double, 12>& adCents);

/// A dataset with these frequencies, a name and a channel text.
CScaleDataset MakeScale(const std::array<double, NOTE_COUNT>& adFreq, const std::string& strName,
                        const std::string& strChannels = "");

/// The frequency that sits dSemitones above key 0.
double AtSemitones(double dSemitones);
} // namespace quenbar::mts::test
