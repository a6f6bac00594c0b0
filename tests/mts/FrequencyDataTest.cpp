/*
 * Tests the three-byte frequency encoding: a key number, then a fraction of a semitone in 14 bits
 * split into a high and a low 7-bit byte, so one step is 1/16384 semitone. EncodeFrequency reports
 * through an optional flag when it had to clamp. DecodeFrequency turns the bytes back into hertz.
 * KeyFrequencies reads a scale's frequencies through its keyboard map before they are encoded. The
 * cases pin rounding at key boundaries, clamping at both ends, the reserved no-change pattern and
 * round-trip accuracy.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/FrequencyData.h"

namespace quenbar::mts::test
{
namespace
{
// Puts the three bytes in sending order so they can be compared against the hex strings of the
// cases.
std::vector<std::uint8_t> Bytes(const CFrequencyData& Data)
{
    return {Data.m_nKey, Data.m_nHigh, Data.m_nLow};
}

TEST(FrequencyDataTest, EncodesHandWorkedFrequencies)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    // Each case gives a frequency, the bytes expected and whether a clamp must be reported. For 50
    // cents above A440, key 69 is 0x45 and half a semitone is 8192 of 16384 steps, which is 0x40
    // shifted left by 7, so the bytes are 45 40 00. At 16383.6 steps the fraction rounds to 16384
    // and carries into key 0x46.
    const struct
    {
        const char* pszWhat;
        double dFreq;
        const char* pszBytes;
        bool bClamped;
    } Cases[] = {
        {"A440, key 69", 440.0, "45 00 00", false},
        {"key 0", NOTE0_FREQ, "00 00 00", false},
        {"middle C", 261.6255653005986, "3C 00 00", false},
        {"50 cents above A440", 440.0 * std::exp2(50.0 / 1200.0), "45 40 00", false},
        {"one step above A440", AtSemitones(69 + 1.0 / 16384), "45 00 01", false},
        {"128 steps above A440", AtSemitones(69 + 128.0 / 16384), "45 01 00", false},
        {"just under the next key, rounding down", AtSemitones(69 + 16383.4 / 16384), "45 7F 7F",
         false},
        {"just under the next key, rounding up into it", AtSemitones(69 + 16383.6 / 16384),
         "46 00 00", false},
        {"a rounding error below key 0", NOTE0_FREQ * (1 - 1e-13), "00 00 00", false},
        {"one step below the top", AtSemitones(127 + 16381.0 / 16384), "7F 7F 7D", false},
        {"the top", AtSemitones(127 + 16382.0 / 16384), "7F 7F 7E", false},
        {"where no change would stand", AtSemitones(127 + 16383.0 / 16384), "7F 7F 7E", true},
        {"above the top", 20000.0, "7F 7F 7E", true},
        {"infinite", dInf, "7F 7F 7E", true},
        {"below key 0", 8.0, "00 00 00", true},
        {"zero", 0.0, "00 00 00", true},
        {"negative", -440.0, "00 00 00", true},
        {"not a number", dNaN, "00 00 00", true},
    };
    for (const auto& Case : Cases)
    {
        // The flag starts at the opposite of the expected value, so the check passes only if
        // EncodeFrequency actually writes it.
        bool bClamped = !Case.bClamped;
        const CFrequencyData Data = EncodeFrequency(Case.dFreq, &bClamped);
        EXPECT_TRUE(SameBytes(Bytes(Data), Case.pszBytes)) << Case.pszWhat;
        EXPECT_EQ(bClamped, Case.bClamped) << Case.pszWhat;
        // No input, however clamped, may encode as 7F 7F 7F, the no-change pattern; that is why
        // the top of the range is 7F 7F 7E.
        EXPECT_FALSE(Data.IsNoChange()) << Case.pszWhat;
    }
}

TEST(FrequencyDataTest, DecodesBytesBackToFrequencies)
{
    EXPECT_DOUBLE_EQ(DecodeFrequency(EncodeFrequency(440.0)), 440.0);
    // A default CFrequencyData decodes to the frequency of key 0, matching the 00 00 00 case
    // above.
    EXPECT_DOUBLE_EQ(DecodeFrequency(CFrequencyData{}), NOTE0_FREQ);
    CFrequencyData Half;
    Half.m_nKey = 0x45;
    Half.m_nHigh = 0x40;
    // Key 0x45 with high byte 0x40 is 8192 of 16384 steps, half a semitone, so 50 cents above 440
    // Hz.
    EXPECT_NEAR(FreqToCents(DecodeFrequency(Half), 440.0), 50.0, 1e-9);
    CFrequencyData NoChange;
    NoChange.m_nKey = NoChange.m_nHigh = NoChange.m_nLow = 0x7F;
    EXPECT_TRUE(NoChange.IsNoChange());
    // The no-change pattern decodes to 0.0 rather than to any frequency.
    EXPECT_EQ(DecodeFrequency(NoChange), 0.0);
}

// Every frequency within range comes back within one step (0.0061 cents).
TEST(FrequencyDataTest, RoundTripStaysWithinOneStep)
{
    // The loop stays below the top step at 127 + 16382/16384 semitones, so no sample should be
    // clamped.
    for (double dSemitones = 0.0; dSemitones < 127.99; dSemitones += 0.0137)
    {
        const double dFreq = AtSemitones(dSemitones);
        bool bClamped = true;
        const double dBack = DecodeFrequency(EncodeFrequency(dFreq, &bClamped));
        ASSERT_FALSE(bClamped) << dSemitones;
        // The bound is half of one step (100/16384 cents, about 0.0061), which is all that
        // rounding to the nearest step can lose.
        ASSERT_LE(std::abs(FreqToCents(dBack, dFreq)), 0.0031) << dSemitones;
    }
}

TEST(FrequencyDataTest, KeyFrequenciesFollowTheKeyboardMap)
{
    CScaleDataset Scale;
    // Key 60 plays note 72 of the scale's table, so its frequency is read from index 72.
    Scale.m_vnKeyMap[60] = 72;
    Scale.m_vnKeyMap[61] = 500; // out of range: clamped to the top note
    const auto adFreq = KeyFrequencies(Scale);
    EXPECT_EQ(adFreq[60], Scale.m_vdFreq[72]);
    EXPECT_EQ(adFreq[61], Scale.m_vdFreq[127]);
    // Key 69, left unmapped here, keeps the 440 Hz of a default scale.
    EXPECT_EQ(adFreq[69], 440.0);

    // A key that plays nothing is sent at 0 Hz, clamped to the lowest key and
    // reported; an infinite frequency too, rather than at the top.
    for (const double dSilent : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity()})
    {
        CScaleDataset Silent;
        Silent.m_vdFreq[64] = dSilent;
        // Zero, negative, NaN and infinity all come out of KeyFrequencies as 0 Hz.
        EXPECT_EQ(KeyFrequencies(Silent)[64], 0.0) << dSilent;
        bool bClamped = false;
        // That 0 Hz then encodes as 00 00 00 with the clamp flag set.
        EXPECT_EQ(EncodeFrequency(KeyFrequencies(Silent)[64], &bClamped), CFrequencyData());
        EXPECT_TRUE(bClamped) << dSilent;
    }

    // A damaged table gives 0 Hz (clamped later), never a read past its end.
    Scale.m_vdFreq.resize(10);
    // With only ten entries, key 69 maps past the end and gives 0 Hz, while key 9 is still read
    // from the table.
    EXPECT_EQ(KeyFrequencies(Scale)[69], 0.0);
    EXPECT_EQ(KeyFrequencies(Scale)[9], Scale.m_vdFreq[9]);
}
} // namespace
} // namespace quenbar::mts::test
