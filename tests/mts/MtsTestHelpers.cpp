/*
 * Test helpers for the tuning-message tests. Hex reads blank-separated hexadecimal pairs into
 * bytes and ToHex prints bytes back the same way; SameBytes uses both to compare a built message
 * with an expected text and to show the two in hexadecimal when they differ. OctaveScale builds
 * the 128 key frequencies through AtSemitones, moving each key of 12-tone equal temperament by the
 * cents of its pitch class. MakeScale wraps such an array in a named dataset with a channel text.
 */
#include "MtsTestHelpers.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace quenbar::mts::test
{
std::vector<std::uint8_t> Hex(const std::string& strText)
{
    std::vector<std::uint8_t> Bytes;
    std::istringstream In(strText);
    std::string strPair;
    while (In >> strPair)
        Bytes.push_back(static_cast<std::uint8_t>(std::stoul(strPair, nullptr, 16)));
    return Bytes;
}

std::string ToHex(const std::vector<std::uint8_t>& Bytes)
{
    std::string strText;
    // Room for two hexadecimal digits and the terminator.
    char szPair[4];
    for (std::uint8_t nByte : Bytes)
    {
        std::snprintf(szPair, sizeof(szPair), "%02X", nByte);
        // The blank goes only between pairs, so the text has no leading or trailing blank and
        // matches the expected texts.
        if (!strText.empty())
            strText += ' ';
        strText += szPair;
    }
    return strText;
}

::testing::AssertionResult SameBytes(const std::vector<std::uint8_t>& Actual,
                                     const std::string& strExpected)
{
    const std::vector<std::uint8_t> Expected = Hex(strExpected);
    if (Actual == Expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\n  got      " << ToHex(Actual) << "\n  expected " << ToHex(Expected);
}

std::array<double, NOTE_COUNT> OctaveScale(const std::array<double, 12>& adCents)
{
    std::array<double, NOTE_COUNT> adFreq{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        adFreq[static_cast<std::size_t>(nKey)] =
            AtSemitones(nKey + adCents[static_cast<std::size_t>(nKey % 12)] / 100.0);
    return adFreq;
}

CScaleDataset MakeScale(const std::array<double, NOTE_COUNT>& adFreq, const std::string& strName,
                        const std::string& strChannels)
{
    CScaleDataset Scale;
    Scale.m_vdFreq.assign(adFreq.begin(), adFreq.end());
    Scale.m_strName = strName;
    // EXPECT rather than ASSERT, so a rejected channel text fails the test but the scale is still
    // returned.
    EXPECT_TRUE(Scale.SetChannelAssignment(strChannels)) << strChannels;
    return Scale;
}

double AtSemitones(double dSemitones)
{
    // Each 12 semitones doubles the frequency: AtSemitones(12) is twice NOTE0_FREQ.
    return NOTE0_FREQ * std::exp2(dSemitones / 12.0);
}
} // namespace quenbar::mts::test
