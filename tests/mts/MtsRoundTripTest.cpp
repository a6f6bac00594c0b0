// Decoding the messages of real scales gives back every key's frequency
// within one step of the 14-bit fraction (0.0061 cents).

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/FrequencyData.h"
#include "mts/MtsDecoder.h"
#include "mts/TuningMessages.h"
#include "scala/ScalaImport.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::mts::test
{
namespace
{
// One step of the 14-bit fraction is 100/16384 = 0.0061 cents, so 0.0062 admits one step plus
// floating-point rounding.
constexpr double TOLERANCE_CENTS = 0.0062;

// Puts the QUENBAR_TEST_DATA_DIR directory and a slash before a relative name such as
// "scala/meantone.scl".
std::string DataFile(const std::string& strName)
{
    return std::string(QUENBAR_TEST_DATA_DIR) + "/" + strName;
}

// Key 69 stays at 440 Hz and each key adds dPeriodCents / nSteps cents. For 19 steps of 1200
// cents, key 70 lies 63.158 cents above 440 Hz; for 13 steps of 1901.955 cents, each key adds
// 146.304 cents.
CScaleDataset EqualDivisions(int nSteps, double dPeriodCents, const char* pszName)
{
    std::array<double, NOTE_COUNT> adFreq{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        adFreq[static_cast<std::size_t>(nKey)] =
            440.0 * std::exp2((nKey - 69) * dPeriodCents / nSteps / 1200.0);
    return MakeScale(adFreq, pszName);
}

// Real scales: files the editor reads, Scala scales it imports, and a few
// tunings computed here that do not repeat at the octave.
std::vector<CScaleDataset> RealScales()
{
    std::vector<CScaleDataset> vScales;
    for (const char* pszFile :
         {"scala/meantone.scl", "scala/just-major.scl", "scala/crlf-pythagorean.scl"})
    {
        CScaleDataset Scale;
        // EXPECT rather than ASSERT: a file that fails to read is reported, its scale is still
        // added, and the other files are still tested.
        EXPECT_EQ(ImportScalaFile(DataFile(pszFile), Scale), 1) << pszFile;
        vScales.push_back(Scale);
    }
    for (const char* pszFile :
         {"good/exact-periodic.tun", "good/full-version2.tun", "good/version1-tuning.tun"})
    {
        CScaleDataset Scale;
        EXPECT_EQ(ReadFromFile(Scale, DataFile(pszFile)), 1) << pszFile;
        vScales.push_back(Scale);
    }
    CScaleCollection Collection;
    EXPECT_GT(Collection.ReadFromFile(DataFile("good/three-scales.msf")), 0);
    for (const CScaleDataset& Scale : Collection.m_lstDatasets)
        vScales.push_back(Scale);
    // Their steps are not 100 cents, so none of these repeats every 12 keys; the Bohlen-Pierce
    // period is not an octave at all.
    vScales.push_back(EqualDivisions(19, 1200.0, "19-EDO"));
    vScales.push_back(EqualDivisions(31, 1200.0, "31-EDO"));
    vScales.push_back(EqualDivisions(13, 1901.955, "Bohlen-Pierce"));
    return vScales;
}

// Every key of every message comes back within the tolerance, or was clamped.
void ExpectRoundTrip(const CScaleDataset& Scale, const CMessageResult& Result)
{
    // An ASSERT in a void helper returns only from this helper, so the caller goes on with the
    // next form.
    ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
    const CDecodeResult Decoded = DecodeMessages(Result.m_lstMessages);
    ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
    const auto adFreq = KeyFrequencies(Scale);
    int nKeys = 0;
    int nClamped = 0;
    for (const CDecodedMessage& Message : Decoded.m_lstMessages)
    {
        for (const auto& [nKey, dFreq] : Message.m_lstKeys)
        {
            ++nKeys;
            const double dWanted = adFreq[static_cast<std::size_t>(nKey)];
            bool bClamped = false;
            // The frequency is encoded only to read the clamp flag. A key the encoding cannot hold
            // is counted instead of compared.
            EncodeFrequency(dWanted, &bClamped);
            if (bClamped)
            {
                ++nClamped;
                continue;
            }
            EXPECT_LE(std::abs(FreqToCents(dFreq, dWanted)), TOLERANCE_CENTS)
                << Scale.m_strName << " key " << nKey;
        }
    }
    // The count is summed over all messages, so a form that splits the keys over several messages
    // must still give NOTE_COUNT entries in total.
    EXPECT_EQ(nKeys, NOTE_COUNT) << Scale.m_strName;
    // The decoded keys found clamped must match the count the builder reported.
    EXPECT_EQ(nClamped, Result.m_nClamped) << Scale.m_strName;
}

TEST(MtsRoundTripTest, RealScalesComeBackWithinOneStep)
{
    const std::vector<CScaleDataset> vScales = RealScales();
    // Three Scala files, three tuning files, the collection's scales and three computed tunings;
    // ten holds if the collection gives at least one scale.
    ASSERT_GE(vScales.size(), 10u);
    for (const CScaleDataset& Scale : vScales)
    {
        const auto adFreq = KeyFrequencies(Scale);
        // There are four per-key forms. The bulk dump uses program 1 and the bank dump bank 4 with
        // program 1. The single-note changes come once without a bank in real time and once with
        // bank 2 outside real time.
        ExpectRoundTrip(Scale, MakeBulkDump(adFreq, Scale.m_strName, 0x7F, 1));
        ExpectRoundTrip(Scale, MakeBankDump(adFreq, Scale.m_strName, 0x7F, 4, 1));
        ExpectRoundTrip(Scale, MakeNoteChanges(adFreq, 0x7F, std::nullopt, 1));
        ExpectRoundTrip(Scale, MakeNoteChanges(adFreq, 0x7F, 2, 1, false));
    }
}

// The octave forms hold less: a step of 1 cent, or of 100/8192 cents.
TEST(MtsRoundTripTest, OctaveFormsOfARealScale)
{
    CScaleDataset Meantone;
    ASSERT_EQ(ImportScalaFile(DataFile("scala/meantone.scl"), Meantone), 1);
    const auto adFreq = KeyFrequencies(Meantone);
    for (int nBytes : {1, 2})
    {
        const CMessageResult Result = MakeOctaveTuning(adFreq, nBytes, ALL_PORT_CHANNELS, 0x7F);
        ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
        const CDecodeResult Decoded = DecodeMessages(Result.m_lstMessages);
        ASSERT_TRUE(Decoded.m_bOk) << Decoded.m_strError;
        const CDecodedMessage& Message = Decoded.m_lstMessages.at(0);
        EXPECT_EQ(Message.m_eKind, nBytes == 1 ? EDecodedKind::OCTAVE_1 : EDecodedKind::OCTAVE_2);
        EXPECT_EQ(Message.m_nChannels, ALL_PORT_CHANNELS);
        for (int nClass = 0; nClass < 12; ++nClass)
        {
            // The offset of each pitch class from equal temperament is read off keys 60 to 71: the
            // cents above key 0 minus 100 per key. For key 60 that is its cents minus 6000.
            const double dCents =
                FreqToCents(adFreq[static_cast<std::size_t>(60 + nClass)], NOTE0_FREQ) -
                100.0 * (60 + nClass);
            // The 1-byte form rounds to whole cents, so it may miss by up to half a cent. The
            // 2-byte form steps by 100/8192 cents, half of which is about 0.0061.
            EXPECT_NEAR(Message.m_adCents[static_cast<std::size_t>(nClass)], dCents,
                        nBytes == 1 ? 0.5 : 0.0062)
                << nClass;
        }
    }
}
} // namespace
} // namespace quenbar::mts::test
