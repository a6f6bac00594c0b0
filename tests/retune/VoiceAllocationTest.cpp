// Which channel each note goes out on: a free one released longest ago, the
// oldest note stolen when none is free, the pedal holding notes on theirs,
// and the player's own wheel, pressure and controllers routed to the notes.

#include <gtest/gtest.h>

#include "RetuneTestTools.h"

namespace quenbar::retune::test
{
namespace
{
/// The output channel (1..16) of the note-on among Messages.
int NoteOnChannel(const CMessages& vMessages)
{
    for (const CBytes& vMessage : vMessages)
        if ((vMessage[0] & 0xF0) == 0x90)
            return (vMessage[0] & 0x0F) + 1;
    return -1;
}

struct CStealCase
{
    const char* m_pszName;
    CRetuneSettings m_Settings;
    int m_nFirstChannel;
    int m_nChannels;
};

class Stealing : public ::testing::TestWithParam<CStealCase>
{
};

// As many notes as channels each get one of their own in order; one more
// ends the oldest note first and takes its channel.
TEST_P(Stealing, OneNoteMoreThanChannelsStealsTheOldest)
{
    const CStealCase& Case = GetParam();
    CRetuneEngine Engine(Case.m_Settings);
    CRecordingSink Sink;
    Engine.Start(Sink);
    for (int nNote = 0; nNote < Case.m_nChannels; ++nNote)
    {
        const CMessages vOut = Play(Engine, Sink, {0x90, 40 + nNote, 100});
        ASSERT_EQ(vOut.size(), 2u);
        EXPECT_EQ(NoteOnChannel(vOut), Case.m_nFirstChannel + nNote) << "note " << nNote;
    }
    EXPECT_EQ(Engine.SoundingNotes(), Case.m_nChannels);
    const auto nFirst = static_cast<std::uint8_t>(Case.m_nFirstChannel - 1);
    const CMessages vExpected = {{std::uint8_t(0x80 | nFirst), 40, 0x40},
                                 {std::uint8_t(0xE0 | nFirst), 0x00, 0x40},
                                 {std::uint8_t(0x90 | nFirst), 90, 100}};
    EXPECT_EQ(Play(Engine, Sink, {0x90, 90, 100}), vExpected);
    EXPECT_EQ(Engine.SoundingNotes(), Case.m_nChannels);
    // The stolen note's own note-off finds nothing left to end.
    EXPECT_TRUE(Play(Engine, Sink, {0x80, 40, 0}).empty());
    // The next steal takes the second-oldest.
    EXPECT_EQ(Play(Engine, Sink, {0x90, 91, 100}).front(),
              (CBytes{std::uint8_t(0x80 | (nFirst + 1)), 41, 0x40}));
}

INSTANTIATE_TEST_SUITE_P(Methods, Stealing,
                         ::testing::Values(
                             // 15 members: the 16th note steals.
                             CStealCase{"mpe_15_members", MpeSettings(15), 2, 15},
                             // Channels 1-16: the 17th note steals.
                             CStealCase{"bend_16_channels", BendSettings(1, 16), 1, 16},
                             CStealCase{"bend_channels_3_to_5", BendSettings(3, 5), 3, 3}),
                         [](const auto& Info) { return Info.param.m_pszName; });

TEST(Allocation, SixteenNotesInMpeAreFifteenAndOneStolen)
{
    CRetuneEngine Engine(MpeSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    for (int nNote = 0; nNote < 16; ++nNote)
        Play(Engine, Sink, {0x90, 50 + nNote, 100});
    EXPECT_EQ(Engine.SoundingNotes(), 15);
    EXPECT_EQ(Engine.Readout().m_nNotesPassed, 16u);
}

TEST(Allocation, AFreeChannelReleasedLongestAgoIsTakenFirst)
{
    CRetuneEngine Engine(MpeSettings(3));
    CRecordingSink Sink;
    Engine.Start(Sink);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 60, 100})), 2);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 62, 100})), 3);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 64, 100})), 4);
    Play(Engine, Sink, {0x80, 62, 0});
    Play(Engine, Sink, {0x80, 60, 0});
    // Channel 3 was released before channel 2: its tail has sounded longer.
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 65, 100})), 3);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 67, 100})), 2);
}

TEST(Allocation, NeverUsedChannelsComeBeforeReleasedOnes)
{
    CRetuneEngine Engine(BendSettings(1, 4));
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 60, 100});
    Play(Engine, Sink, {0x80, 60, 0});
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 60, 100})), 2);
}

TEST(Allocation, SameKeyTwiceIsTwoNotesReleasedOldestFirst)
{
    CRetuneEngine Engine(MpeSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 60, 100})), 2);
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 60, 90})), 3);
    EXPECT_EQ(Play(Engine, Sink, {0x80, 60, 0}), (CMessages{{0x81, 60, 0}}));
    EXPECT_EQ(Play(Engine, Sink, {0x90, 60, 0}), (CMessages{{0x82, 60, 0x40}}));
    EXPECT_TRUE(Play(Engine, Sink, {0x80, 60, 0}).empty());
}

TEST(Pedal, HoldsNotesOnTheirChannelsUntilItIsLifted)
{
    CRetuneEngine Engine(MpeSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    EXPECT_TRUE(Play(Engine, Sink, {0xB0, 64, 127}).empty());
    Play(Engine, Sink, {0x90, 60, 100});
    EXPECT_TRUE(Play(Engine, Sink, {0x80, 60, 0x11}).empty());
    // Struck again under the pedal: a second note beside the held one.
    EXPECT_EQ(NoteOnChannel(Play(Engine, Sink, {0x90, 60, 100})), 3);
    EXPECT_TRUE(Play(Engine, Sink, {0x80, 60, 0x22}).empty());
    // Another input channel's pedal is its own.
    Play(Engine, Sink, {0x91, 70, 100});
    EXPECT_EQ(Play(Engine, Sink, {0x81, 70, 0}), (CMessages{{0x83, 70, 0}}));
    EXPECT_EQ(Engine.SoundingNotes(), 2);
    const CMessages vExpected = {{0x81, 60, 0x11}, {0x82, 60, 0x22}};
    EXPECT_EQ(Play(Engine, Sink, {0xB0, 64, 0}), vExpected);
    EXPECT_EQ(Engine.SoundingNotes(), 0);
}

TEST(Pedal, AKeyStillDownIsNotReleasedByThePedal)
{
    CRetuneEngine Engine(BendSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0xB0, 64, 127});
    Play(Engine, Sink, {0x90, 60, 100});
    EXPECT_TRUE(Play(Engine, Sink, {0xB0, 64, 0}).empty());
    EXPECT_EQ(Play(Engine, Sink, {0x80, 60, 0}), (CMessages{{0x80, 60, 0}}));
}

TEST(PlayerGestures, MpeWheelGoesToTheMasterChannel)
{
    CRetuneEngine Engine(MpeSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 60, 100});
    EXPECT_EQ(Play(Engine, Sink, {0xE5, 0x12, 0x60}), (CMessages{{0xE0, 0x12, 0x60}}));
    EXPECT_EQ(Play(Engine, Sink, {0xB5, 1, 77}), (CMessages{{0xB0, 1, 77}}));
    EXPECT_EQ(Play(Engine, Sink, {0xC5, 9}), (CMessages{{0xC0, 9}}));
}

TEST(PlayerGestures, BendMethodAddsTheWheelToEachNoteOfItsChannel)
{
    CRetuneEngine Engine(BendSettings(1, 16, 2.0));
    Engine.PublishTables(NineteenOn(1));
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 62, 100}); // channel 1: +0.26316
    Play(Engine, Sink, {0x91, 62, 100}); // channel 2: 12-equal, centre
    // Half the wheel up is +1 semitone of the player's range of 2: the 19-equal
    // note goes to +1.26316 of 2 (8192 + 5174) and no other channel moves.
    EXPECT_EQ(Play(Engine, Sink, {0xE0, 0x00, 0x60}), (CMessages{{0xE0, 0x36, 0x68}}));
    EXPECT_TRUE(Play(Engine, Sink, {0xE0, 0x00, 0x60}).empty());
    // Back to the centre: the tuning bend alone again.
    EXPECT_EQ(Play(Engine, Sink, {0xE0, 0x00, 0x40}), (CMessages{{0xE0, 0x36, 0x48}}));
    // A note struck with the wheel moved starts bent by it.
    Play(Engine, Sink, {0xE1, 0x00, 0x20});
    EXPECT_EQ(Play(Engine, Sink, {0x91, 64, 100}).front(), (CBytes{0xE2, 0x00, 0x20}));
}

TEST(PlayerGestures, PressureGoesToTheNotesChannels)
{
    CRetuneEngine Engine(MpeSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 60, 100});
    Play(Engine, Sink, {0x90, 64, 100});
    Play(Engine, Sink, {0x91, 64, 100});
    EXPECT_EQ(Play(Engine, Sink, {0xD0, 33}), (CMessages{{0xD1, 33}, {0xD2, 33}}));
    EXPECT_EQ(Play(Engine, Sink, {0xA1, 64, 44}), (CMessages{{0xD3, 44}}));

    CRetuneEngine Bend(BendSettings(5, 8));
    Bend.Start(Sink);
    Play(Bend, Sink, {0x90, 60, 100});
    EXPECT_EQ(Play(Bend, Sink, {0xA0, 60, 55}), (CMessages{{0xA4, 60, 55}}));
}

TEST(PlayerGestures, BendMethodSendsControllersToEveryChannelOfItsRange)
{
    CRetuneEngine Engine(BendSettings(2, 4));
    CRecordingSink Sink;
    Engine.Start(Sink);
    EXPECT_EQ(Play(Engine, Sink, {0xB7, 7, 90}),
              (CMessages{{0xB1, 7, 90}, {0xB2, 7, 90}, {0xB3, 7, 90}}));
}

TEST(PlayerGestures, RegisteredParametersOfThePlayerAreKeptOut)
{
    for (const CRetuneSettings& Settings : {MpeSettings(), BendSettings(), MtsSettings()})
    {
        CRetuneEngine Engine(Settings);
        CRecordingSink Sink;
        Engine.Start(Sink);
        for (const int nController : {101, 100, 99, 98, 6, 38, 96, 97})
            EXPECT_TRUE(Play(Engine, Sink, {0xB0, nController, 0}).empty()) << nController;
    }
}

TEST(PlayerGestures, AllNotesOffEndsTheChannelsNotesEvenUnderThePedal)
{
    CRetuneEngine Engine(MtsSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0xB0, 64, 127});
    Play(Engine, Sink, {0x90, 60, 100});
    Play(Engine, Sink, {0x80, 60, 0});
    Play(Engine, Sink, {0x91, 62, 100});
    // The held note ends with the release velocity of its own note-off.
    EXPECT_EQ(Play(Engine, Sink, {0xB0, 123, 0}), (CMessages{{0x80, 60, 0}}));
    EXPECT_EQ(Engine.SoundingNotes(), 1);
}
} // namespace
} // namespace quenbar::retune::test
