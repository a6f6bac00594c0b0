/*
 * Tests LayOutChannels, which turns one scale dataset into one copy per channel from m_nFirst to
 * m_nLast. Each copy is shifted by its distance from the center channel, or, with a block width,
 * takes its own block of keys from one long keyboard. Builders set the range and center and then
 * either a step interval or a step in degrees. ChannelsSound checks chosen keys of chosen copies
 * through KeyFrequency to a relative 1e-9. The other tests check copy names, descriptions and
 * channel assignments, notes on keys a tuning file cannot hold, refusal sentences, and the recipe
 * each copy carries.
 */
#include <cmath>
#include <utility>

#include <gtest/gtest.h>

#include "makescale/CScaleRecipe.h"
#include "makescale/ChannelLayout.h"
#include "scale/KeyFrequency.h"

namespace quenbar::test
{
namespace
{
// The frequency of key 60 in these default scales, 261.6255653 Hz as their descriptions show.
const double C = DEFAULT_PLACEMENT_FREQ;

CScaleDataset Equal(int nSteps)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = nSteps;
    // Only the step count is set, so the recipe divides 2/1 with degree 0 on key 60.
    return Recipe.Make().m_Dataset;
}

CChannelLayout Layout(int nFirst, int nLast, int nCenter)
{
    CChannelLayout Layout_;
    Layout_.m_nFirst = nFirst;
    Layout_.m_nLast = nLast;
    Layout_.m_nCenter = nCenter;
    return Layout_;
}

CChannelLayout ByInterval(CChannelLayout Layout_, CInterval Step)
{
    // A step is given either as an interval here or as a count of degrees below, and each builder
    // sets one of them.
    Layout_.m_Step = Step;
    return Layout_;
}

CChannelLayout ByDegrees(CChannelLayout Layout_, int nDegrees)
{
    Layout_.m_nStepDegrees = nDegrees;
    return Layout_;
}

// (channel index in the result, key, Hz) to 1e-9 of the frequency.
::testing::AssertionResult ChannelsSound(const CChannelLayoutResult& Result,
                                         const std::vector<std::tuple<int, int, double>>& vKeys)
{
    if (!Result.m_bOk)
        return ::testing::AssertionFailure() << Result.m_strError;
    for (const auto& [nIndex, nKey, dFreq] : vKeys)
    {
        // The list has no random access, so the iterator is advanced nIndex places; callers pass
        // indexes below the number of copies.
        auto it = Result.m_lstDatasets.begin();
        std::advance(it, nIndex);
        // A key with no frequency reads as -1 Hz, which no expected value matches, and the negated
        // comparison also fails on NaN.
        const double dGot = KeyFrequency(*it, nKey).value_or(-1.0);
        if (!(std::fabs(dGot - dFreq) <= 1e-9 * dFreq))
            return ::testing::AssertionFailure() << "copy " << nIndex << " key " << nKey
                                                 << " sounds " << dGot << " Hz, not " << dFreq;
    }
    return ::testing::AssertionSuccess();
}

TEST(ChannelLayoutTest, EachChannelIsShiftedByItsDistanceFromTheCenter)
{
    // Channels 1 to 4 around center 2 are shifted by fifths. Channel 1 is one fifth down (C /
    // 1.5), channel 4 is two up (C * 2.25), and key 69 of channel 2 stays at 440 Hz.
    const CChannelLayoutResult Fifths =
        LayOutChannels(Equal(12), ByInterval(Layout(1, 4, 2), CInterval::FromRatio(3, 2)));
    EXPECT_TRUE(ChannelsSound(Fifths, {{0, 60, C / 1.5},
                                       {1, 60, C},
                                       {1, 69, 440.0},
                                       {2, 60, C * 1.5},
                                       {3, 60, C * 2.25},
                                       {3, 0, 8.175798916 * 2.25}}));
    ASSERT_EQ(Fifths.m_lstDatasets.size(), 4u);
    int nChannel = 1;
    for (const CScaleDataset& Copy : Fifths.m_lstDatasets)
    {
        // Each copy's name gets the prefix "ch n: ", and its channel assignment is that channel's
        // number.
        EXPECT_EQ(Copy.m_strName, "ch " + std::to_string(nChannel) + ": 12 equal divisions of 2/1");
        EXPECT_EQ(Copy.GetChannelAssignmentText(), std::to_string(nChannel));
        ++nChannel;
    }
    const char* const apszShifts[] = {"1 step of 3/2 down.", "the scale as it is.",
                                      "1 step of 3/2 up.", "2 steps of 3/2 up."};
    nChannel = 1;
    for (const CScaleDataset& Copy : Fifths.m_lstDatasets)
    {
        EXPECT_EQ(Copy.m_strDescription,
                  "12 equal divisions of 2/1. Degree 0 on key 60 at 261.6255653 Hz. Channel " +
                      std::to_string(nChannel) + " of a layout: " + apszShifts[nChannel - 1]);
        ++nChannel;
    }
    // No notes are given, because every shifted key stays within what a tuning file can hold.
    EXPECT_TRUE(Fifths.m_vstrNotes.empty());

    // 19 degrees of 19 steps is an octave, and with center 0 channel 1 sounds unshifted. Channel 3
    // key 127 is therefore two octaves up plus 67 steps above key 60.
    const CChannelLayoutResult Octaves = LayOutChannels(Equal(19), ByDegrees(Layout(1, 3, 0), 19));
    EXPECT_TRUE(ChannelsSound(
        Octaves,
        {{0, 60, C}, {1, 60, 2 * C}, {2, 60, 4 * C}, {2, 127, 4 * C * std::exp2(67.0 / 19)}}));
    // Center 7, the last channel, shifts channels 5 and 6 down by two and one degree. Channel 5
    // key 60 is C * 2^(-2/19), and channel 6 key 0 lies 60 keys plus one degree below C.
    const CChannelLayoutResult Down = LayOutChannels(Equal(19), ByDegrees(Layout(5, 7, 7), 1));
    EXPECT_TRUE(ChannelsSound(
        Down, {{0, 60, C * std::exp2(-2.0 / 19)}, {1, 0, C * std::exp2(-61.0 / 19)}, {2, 60, C}}));
    EXPECT_EQ(Down.m_lstDatasets.front().GetChannelAssignmentText(), "5");
    EXPECT_NE(Down.m_lstDatasets.front().m_strDescription.find(
                  "Channel 5 of a layout: 2 steps of 1 degree(s) down."),
              std::string::npos);
    // A negative step in cents turns the shift of channels above the center downward, so channel 2
    // key 69 sounds 50 cents below 440 Hz.
    EXPECT_TRUE(ChannelsSound(
        LayOutChannels(Equal(12), ByInterval(Layout(1, 2, 1), CInterval::FromCents(-50.0))),
        {{1, 69, 440.0 * std::exp2(-50.0 / 1200)}}));
}

TEST(ChannelLayoutTest, BlocksOfKeysFollowOneLongKeyboard)
{
    // With blocks of 56, key k of channel n stands for long-keyboard key 56(n-1)+k. Channel 2 key
    // 4 is therefore key 60 (C), channel 3 key 0 is key 112, and channel 5 key 127 is key 351, all
    // counted from key 0 at 8.1758 Hz.
    CChannelLayout Blocks = Layout(1, 5, 0);
    Blocks.m_nBlockWidth = 56;
    const CChannelLayoutResult Result = LayOutChannels(Equal(12), Blocks);
    EXPECT_TRUE(ChannelsSound(Result, {{0, 0, 8.175798916},
                                       {0, 60, C},
                                       {1, 4, C},
                                       {1, 13, 440.0},
                                       {2, 0, 8.175798916 * std::exp2(112.0 / 12)},
                                       {4, 127, 8.175798916 * std::exp2(351.0 / 12)}}));
    EXPECT_EQ(Result.m_lstDatasets.back().m_strName, "ch 5: 12 equal divisions of 2/1");
    EXPECT_EQ(Result.m_lstDatasets.back().m_strDescription,
              "12 equal divisions of 2/1. Degree 0 on key 60 at 261.6255653 Hz. Channel 5 of a "
              "layout: keys from 224 of the long keyboard, 56 per channel.");
}

TEST(ChannelLayoutTest, KeysBeyondAFileAreNamed)
{
    // A shift of 1015 octaves brings key 72 of channel 2 to about 2^1024 times 1 Hz, past the
    // range of a double. Keys 72 to 127 keep their 12-tone pitch, while lower keys, such as key 0,
    // keep the shifted frequency.
    const CChannelLayoutResult Result =
        LayOutChannels(Equal(12), ByInterval(Layout(1, 2, 1), CInterval::FromCents(1200.0 * 1015)));
    ASSERT_TRUE(Result.m_bOk) << Result.m_strError;
    EXPECT_EQ(Result.m_vstrNotes,
              std::vector<std::string>{"Channel 2: keys 72-127 fall outside the frequencies a "
                                       "tuning file can hold; they keep their 12-tone "
                                       "equal-tempered pitch."});
    EXPECT_TRUE(ChannelsSound(
        Result, {{1, 127, 12543.853951415975}, {1, 0, 8.175798916 * std::exp2(1015.0)}}));
}

TEST(ChannelLayoutTest, RefusesLayoutsThatCannotBeMade)
{
    const auto Fails = [](const CScaleDataset& Base, const CChannelLayout& Layout_)
    { return LayOutChannels(Base, Layout_).m_strError; };
    const CScaleDataset Base = Equal(12);
    const CInterval Fifth = CInterval::FromRatio(3, 2);
    // A unison interval and a step of 0 degrees are both refused with the same sentence.
    EXPECT_EQ(Fails(Base, ByInterval(Layout(1, 16, 1), CInterval::FromRatio(1, 1))),
              "A step of 0 gives every channel the same pitches: give a step up or down.");
    EXPECT_EQ(Fails(Base, ByDegrees(Layout(1, 16, 1), 0)),
              "A step of 0 gives every channel the same pitches: give a step up or down.");
    // Channels run from 1 to 65535, the last not below the first, and one layout holds at most 256
    // of them.
    EXPECT_EQ(Fails(Base, ByInterval(Layout(0, 16, 1), Fifth)),
              "The channels 0-16 are no range of channels from 1 to 65535.");
    EXPECT_EQ(Fails(Base, ByInterval(Layout(5, 3, 0), Fifth)),
              "The channels 5-3 are no range of channels from 1 to 65535.");
    EXPECT_EQ(Fails(Base, ByInterval(Layout(1, 300, 0), Fifth)),
              "A layout fills at most 256 channels.");
    // A nonzero center must lie within the range.
    EXPECT_EQ(Fails(Base, ByInterval(Layout(1, 16, 17), Fifth)),
              "The center channel 17 lies outside the channels 1-16.");
    CChannelLayout Wide = Layout(1, 4, 0);
    Wide.m_nBlockWidth = 129;
    // A block must fit the 128 keys of one channel.
    EXPECT_EQ(Fails(Base, Wide), "A block of 129 keys: each channel holds 1 to 128 keys.");

    // Frequencies of 100 + k² never repeat by a period, so a step in degrees has nothing to count
    // in and is refused, while a step interval still works.
    CScaleDataset Uneven = Base;
    Uneven.m_strName = "uneven";
    for (int nKey = 0; nKey < 128; ++nKey)
        Uneven.m_vdFreq[static_cast<std::size_t>(nKey)] = 100.0 + nKey * nKey;
    EXPECT_EQ(Fails(Uneven, ByDegrees(Layout(1, 2, 1), 1)),
              "The keys of \"uneven\" do not repeat by a period, so there are no degrees beyond "
              "them to shift by: give the step as an interval instead.");
    EXPECT_TRUE(LayOutChannels(Uneven, ByInterval(Layout(1, 2, 1), Fifth)).m_bOk);
}

// Each copy carries the recipe that makes it, where its base key stays a key.
TEST(ChannelLayoutTest, CopiesCarryTheirRecipe)
{
    CScaleRecipe Recipe;
    Recipe.m_nSteps = 31;
    Recipe.m_strName = "Huygens";
    const CScaleDataset Base = Recipe.Make().m_Dataset;
    // Copies shifted by an interval carry a recipe with a scaled base frequency, so channel 3, a
    // fifth up, has C * 1.5.
    const CChannelLayoutResult ByFifths =
        LayOutChannels(Base, ByInterval(Layout(1, 3, 2), CInterval::FromRatio(3, 2)));
    ASSERT_TRUE(ByFifths.m_bOk) << ByFifths.m_strError;
    for (const CScaleDataset& Copy : ByFifths.m_lstDatasets)
    {
        const std::optional<CScaleRecipe> CopyRecipe = CScaleRecipe::ReadFrom(Copy);
        ASSERT_TRUE(CopyRecipe) << Copy.m_strName;
        EXPECT_TRUE(CopyRecipe->Describes(Copy)) << Copy.m_strName;
        EXPECT_EQ(CopyRecipe->m_strName, Copy.m_strName);
    }
    EXPECT_NEAR(CScaleRecipe::ReadFrom(ByFifths.m_lstDatasets.back())->m_dBaseFreq, C * 1.5, 1e-9);

    // A step of 31 degrees is an octave, and the copies keep the base frequency while degree 0
    // moves 31 keys against the shift. Channel 1, an octave down, puts it on key 91.
    const CChannelLayoutResult ByOctaves = LayOutChannels(Base, ByDegrees(Layout(1, 4, 2), 31));
    ASSERT_TRUE(ByOctaves.m_bOk) << ByOctaves.m_strError;
    std::vector<int> vnBaseKeys;
    for (const CScaleDataset& Copy : ByOctaves.m_lstDatasets)
    {
        const std::optional<CScaleRecipe> CopyRecipe = CScaleRecipe::ReadFrom(Copy);
        vnBaseKeys.push_back(CopyRecipe ? CopyRecipe->m_nBaseKey : -1);
        if (CopyRecipe)
        {
            EXPECT_TRUE(CopyRecipe->Describes(Copy)) << Copy.m_strName;
        }
    }
    // Channel 4 would need degree 0 on key -2.
    EXPECT_EQ(vnBaseKeys, (std::vector<int>{91, 60, 29, -1}));
}

// A scale whose period is longer than the keys is shifted by degrees through
// its recipe; once its keys are changed by other means, the recipe is stale.
TEST(ChannelLayoutTest, TheRecipeGivesDegreesBeyondTheKeys)
{
    // Harmonics 1 to 300 on key 0 at 20 Hz have a period of 300/1, longer than the 128 keys, so
    // degrees past key 127 come from the recipe. Key 5 is harmonic 6 (120 Hz), and 128 degrees up,
    // channel 2 key 0 is harmonic 129 and key 127 is harmonic 256.
    CScaleRecipe Harmonics;
    Harmonics.m_eGenerator = EGenerator::HARMONICS;
    Harmonics.m_nLow = 1;
    Harmonics.m_nHigh = 300;
    Harmonics.m_nBaseKey = 0;
    Harmonics.m_dBaseFreq = 20.0;
    CScaleDataset Base = Harmonics.Make().m_Dataset;
    const CChannelLayoutResult Result = LayOutChannels(Base, ByDegrees(Layout(1, 2, 1), 128));
    EXPECT_TRUE(ChannelsSound(Result, {{0, 5, 120.0}, {1, 0, 20.0 * 129}, {1, 127, 20.0 * 256}}));

    // With one key detuned, the recipe no longer describes the dataset, and the keys alone show no
    // period, so the step in degrees is refused.
    Base.m_vdFreq[5] *= 1.01;
    EXPECT_FALSE(Harmonics.Describes(Base));
    EXPECT_EQ(LayOutChannels(Base, ByDegrees(Layout(1, 2, 1), 128)).m_strError,
              "The keys of \"Harmonics 1 to 300\" do not repeat by a period, so there are no "
              "degrees beyond them to shift by: give the step as an interval instead.");
}
} // namespace
} // namespace quenbar::test
