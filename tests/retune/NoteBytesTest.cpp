// The bytes the retuner writes for single notes, for its start and for its
// stop, worked out by hand for each method.

#include <gtest/gtest.h>

#include "RetuneTestTools.h"
#include "retune/BendMath.h"

namespace quenbar::retune::test
{
namespace
{
// One bend case: the input key, the key the note is expected on, and the 14-bit bend expected
// before it.
struct CBendCase
{
    const char* m_pszName;
    CRetuneSettings m_Settings;
    int m_nKey;
    int m_nOutKey;
    int m_nBend;
};

class BendNoteBytes : public ::testing::TestWithParam<CBendCase>
{
};

// 19-equal from key 60 at 261.6255653 Hz on input channel 1; the first note
// of an MPE zone goes to member channel 2 (status 1), of channels 1-16 to 1.
TEST_P(BendNoteBytes, NearestKeyAfterItsBend)
{
    const CBendCase& Case = GetParam();
    CRetuneEngine Engine(Case.m_Settings);
    Engine.PublishTables(NineteenOn(1));
    CRecordingSink Sink;
    Engine.Start(Sink);
    // An MPE zone puts the first note on member channel 2 (status low nibble 1); channel bend uses
    // channel 1 (nibble 0).
    const int nOut = Case.m_Settings.m_eMethod == ERetuneMethod::Mpe ? 1 : 0;
    // The bend is sent before its note-on as two 7-bit bytes, low first: 8192 + 45 = 8237 gives 2D
    // 40.
    const CMessages vExpected = {{std::uint8_t(0xE0 | nOut), std::uint8_t(Case.m_nBend & 0x7F),
                                  std::uint8_t(Case.m_nBend >> 7)},
                                 {std::uint8_t(0x90 | nOut), std::uint8_t(Case.m_nOutKey), 100}};
    EXPECT_EQ(Play(Engine, Sink, {0x90, Case.m_nKey, 100}), vExpected);
    const CMessages vOff = {{std::uint8_t(0x80 | nOut), std::uint8_t(Case.m_nOutKey), 0x20}};
    // The note-off goes to the same channel and output key, and keeps its velocity 0x20.
    EXPECT_EQ(Play(Engine, Sink, {0x80, Case.m_nKey, 0x20}), vOff);
}

// A 19-equal step is 63.158 cents. A bend step is 4800/8192 = 0.5859 cents for a 48-semitone range
// and 200/8192 = 0.02441 cents for 2 semitones. So +26.316 cents gives 45 or 1078 steps above
// 8192, and -36.842 cents gives -63 or -1509 steps.
INSTANTIATE_TEST_SUITE_P(NineteenEqual, BendNoteBytes,
                         ::testing::Values(
                             // 126.316 cents above key 60: key 61 and +26.316 cents.
                             CBendCase{"key62_mpe48", MpeSettings(), 62, 61, 8192 + 45},
                             CBendCase{"key62_bend2", BendSettings(), 62, 61, 8192 + 1078},
                             // 63.158 cents: key 61 and -36.842 cents.
                             CBendCase{"key61_mpe48", MpeSettings(), 61, 61, 8129},
                             CBendCase{"key61_bend2", BendSettings(), 61, 61, 6683},
                             // 10 steps down, -631.579 cents: key 54 and -31.579 cents.
                             CBendCase{"key50_mpe48", MpeSettings(), 50, 54, 8138},
                             CBendCase{"key50_bend2", BendSettings(), 50, 54, 6899},
                             // The octave above is key 72 exactly, so the bend is the centre.
                             CBendCase{"key79_mpe48", MpeSettings(), 79, 72, 8192},
                             CBendCase{"key60_bend2", BendSettings(), 60, 60, 8192}),
                         [](const auto& Info) { return Info.param.m_pszName; });

// The input is on channel 3, where NineteenOn(3) puts the tables. A note-on with velocity 0
// becomes a note-off on the tuned key with velocity 0x40.
TEST(MtsJustInTime, TunesTheOutgoingKeyRightBeforeItsNoteOn)
{
    CRetuneEngine Engine(MtsSettings());
    Engine.PublishTables(NineteenOn(3));
    CRecordingSink Sink;
    Engine.Start(Sink);
    // 61.26316 semitones: key byte 61, 0.26316 * 16384 = 4312 = 21 58.
    const CMessages vExpected = {
        {0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 0x3D, 0x3D, 0x21, 0x58, 0xF7},
        {0x92, 0x3D, 0x64}};
    EXPECT_EQ(Play(Engine, Sink, {0x92, 62, 100}), vExpected);
    EXPECT_EQ(Play(Engine, Sink, {0x92, 62, 0}), (CMessages{{0x82, 0x3D, 0x40}}));
}

TEST(MtsJustInTime, DeviceAndProgramComeFromTheSettings)
{
    CRetuneSettings Settings = MtsSettings();
    Settings.m_nDevice = 0x10;
    Settings.m_nTuningProgram = 5;
    CRetuneEngine Engine(Settings);
    CRecordingSink Sink;
    Engine.Start(Sink);
    // The start messages are taken first so that the later Play sees only the note's own messages.
    const CMessages vStart = Sink.Take();
    // Bank 0 and program 5 on each of the 16 channels, then the null parameter.
    ASSERT_EQ(vStart.size(), 16u * 8u);
    const CMessages vChannel16 = {{0xBF, 0x65, 0x00}, {0xBF, 0x64, 0x04}, {0xBF, 0x06, 0x00},
                                  {0xBF, 0x65, 0x00}, {0xBF, 0x64, 0x03}, {0xBF, 0x06, 0x05},
                                  {0xBF, 0x65, 0x7F}, {0xBF, 0x64, 0x7F}};
    EXPECT_EQ(CMessages(vStart.end() - 8, vStart.end()), vChannel16);
    // 12-equal key 69 is 440 Hz: 45 00 00 on program 5 for device 10.
    const CMessages vExpected = {
        {0xF0, 0x7F, 0x10, 0x08, 0x02, 0x05, 0x01, 0x45, 0x45, 0x00, 0x00, 0xF7},
        {0x90, 0x45, 0x50}};
    EXPECT_EQ(Play(Engine, Sink, {0x90, 69, 0x50}), vExpected);
}

// Both notes want key 61 at different pitches, so the second is moved to the free key 60. The same
// key struck again on one channel goes to key 62. The note-offs end these two notes in the order
// they were struck, key 60 first.
TEST(MtsJustInTime, TwoNotesWantingOneKeyAtDifferentPitchesGetTwoKeys)
{
    CRetuneEngine Engine(MtsSettings());
    Engine.PublishTables(NineteenOn(2));
    CRecordingSink Sink;
    Engine.Start(Sink);
    // Channel 1 key 61 (12-equal) and channel 2 key 62 (19-equal) are both
    // nearest to key 61; the second is tuned on the free key 60.
    ASSERT_EQ(Play(Engine, Sink, {0x90, 61, 100}).back(), (CBytes{0x90, 0x3D, 100}));
    const CMessages vExpected = {
        {0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 0x3C, 0x3D, 0x21, 0x58, 0xF7},
        {0x91, 0x3C, 0x64}};
    EXPECT_EQ(Play(Engine, Sink, {0x91, 62, 100}), vExpected);
    // The same key struck again on one channel is a second note on another key.
    EXPECT_EQ(Play(Engine, Sink, {0x91, 62, 100}).back(), (CBytes{0x91, 0x3E, 100}));
    EXPECT_EQ(Play(Engine, Sink, {0x81, 62, 0}), (CMessages{{0x81, 0x3C, 0x00}}));
    EXPECT_EQ(Play(Engine, Sink, {0x81, 62, 0}), (CMessages{{0x81, 0x3E, 0x00}}));
}

// The zone is announced on the master channel through parameter 0/6 with three members. Each
// member gets a 24.5-semitone range, sent as 24 semitones and 50 cents, and the master gets 2
// semitones.
TEST(RetuneStart, MpeAnnouncesTheZoneAndEveryBendRange)
{
    CRetuneSettings Settings = MpeSettings(3);
    Settings.m_dMemberRange = 24.5;
    CRetuneEngine Engine(Settings);
    CRecordingSink Sink;
    Engine.Start(Sink);
    const auto Range = [](std::uint8_t nStatus, std::uint8_t nSemitones, std::uint8_t nCents)
    {
        return CMessages{{nStatus, 0x65, 0x00},       {nStatus, 0x64, 0x00},
                         {nStatus, 0x06, nSemitones}, {nStatus, 0x26, nCents},
                         {nStatus, 0x65, 0x7F},       {nStatus, 0x64, 0x7F}};
    };
    CMessages vExpected = {{0xB0, 0x65, 0x00},
                           {0xB0, 0x64, 0x06},
                           {0xB0, 0x06, 0x03},
                           {0xB0, 0x65, 0x7F},
                           {0xB0, 0x64, 0x7F}};
    for (std::uint8_t nStatus : {0xB1, 0xB2, 0xB3})
    {
        const CMessages vRange = Range(nStatus, 24, 50);
        vExpected.insert(vExpected.end(), vRange.begin(), vRange.end());
    }
    const CMessages vMaster = Range(0xB0, 2, 0);
    vExpected.insert(vExpected.end(), vMaster.begin(), vMaster.end());
    EXPECT_EQ(Sink.Take(), vExpected);
}

TEST(RetuneStart, ChannelBendSetsTheRangeOfItsChannelsOnly)
{
    // Channels 4 and 5 (status B3 and B4) get 12 semitones, 0x0C; no other channel is sent
    // anything.
    CRetuneEngine Engine(BendSettings(4, 5, 12.0));
    CRecordingSink Sink;
    Engine.Start(Sink);
    const CMessages vExpected = {{0xB3, 0x65, 0x00}, {0xB3, 0x64, 0x00}, {0xB3, 0x06, 0x0C},
                                 {0xB3, 0x26, 0x00}, {0xB3, 0x65, 0x7F}, {0xB3, 0x64, 0x7F},
                                 {0xB4, 0x65, 0x00}, {0xB4, 0x64, 0x00}, {0xB4, 0x06, 0x0C},
                                 {0xB4, 0x26, 0x00}, {0xB4, 0x65, 0x7F}, {0xB4, 0x64, 0x7F}};
    EXPECT_EQ(Sink.Take(), vExpected);
}

TEST(RetuneStart, ARangeThatCannotBeSetIsOnlyArithmetic)
{
    CRetuneSettings Settings = BendSettings(1, 16, 12.0);
    Settings.m_bSendBendRange = false;
    CRetuneEngine Engine(Settings);
    Engine.PublishTables(NineteenOn(1));
    CRecordingSink Sink;
    Engine.Start(Sink);
    // With m_bSendBendRange off, Start sends nothing, but bends are still worked out for the
    // 12-semitone range. 26.316 cents at 1200/8192 = 0.1465 cents a step is 180, and 8372 gives 34
    // 41.
    EXPECT_TRUE(Sink.Take().empty());
    // +0.26316 semitones of 12: 8192 + 180 = 8372 = 34 41.
    EXPECT_EQ(Play(Engine, Sink, {0x90, 62, 1}).front(), (CBytes{0xE0, 0x34, 0x41}));
}

TEST(RetuneStop, EndsEveryNoteAndCentresEveryBend)
{
    CRetuneEngine Engine(MpeSettings(3));
    Engine.PublishTables(NineteenOn(1));
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 62, 100});
    Play(Engine, Sink, {0x90, 64, 100});
    Play(Engine, Sink, {0xB0, 64, 127});
    // The pedal is down, so this note-off is held, not sent.
    Play(Engine, Sink, {0x80, 64, 0}); // held by the pedal
    Sink.Take();
    // Stop ends both sounding notes, the one held by the pedal too, and then centres the bend of
    // the master and of the three members.
    Engine.Stop(Sink);
    const CMessages vExpected = {{0x81, 0x3D, 0x40}, {0x82, 0x3F, 0x40}, {0xE0, 0x00, 0x40},
                                 {0xE1, 0x00, 0x40}, {0xE2, 0x00, 0x40}, {0xE3, 0x00, 0x40}};
    EXPECT_EQ(Sink.Take(), vExpected);
    EXPECT_EQ(Engine.SoundingNotes(), 0);
    // Nothing is left to end, and the pedal is up again.
    EXPECT_TRUE(Play(Engine, Sink, {0x80, 62, 0}).empty());
    Play(Engine, Sink, {0x90, 60, 100});
    EXPECT_EQ(Play(Engine, Sink, {0x80, 60, 0}).size(), 1u);
}

TEST(RetuneStop, MtsCentresOnlyTheWheelsThePlayerMoved)
{
    CRetuneEngine Engine(MtsSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 60, 100});
    // The MTS method passes the wheel through unchanged. At stop it centres only channel 5, the
    // one the wheel moved, after ending the note.
    EXPECT_EQ(Play(Engine, Sink, {0xE4, 0x10, 0x50}), (CMessages{{0xE4, 0x10, 0x50}}));
    Engine.Stop(Sink);
    EXPECT_EQ(Sink.Take(), (CMessages{{0x80, 0x3C, 0x40}, {0xE4, 0x00, 0x40}}));
}

TEST(RetuneReach, SilentKeySendsNothingAndItsNoteOffNothing)
{
    CChannelTables Tables;
    // The table index is the channel counted from 1, as OutOfReach shows: input status 0x94 and
    // index 5 are both channel 5.
    Tables.m_vTables[1][61] = SILENT;
    for (const ERetuneMethod eMethod :
         {ERetuneMethod::Mpe, ERetuneMethod::ChannelBend, ERetuneMethod::MtsJustInTime})
    {
        CRetuneSettings Settings;
        Settings.m_eMethod = eMethod;
        CRetuneEngine Engine(Settings);
        Engine.PublishTables(Tables);
        CRecordingSink Sink;
        Engine.Start(Sink);
        EXPECT_TRUE(Play(Engine, Sink, {0x90, 61, 100}).empty());
        EXPECT_TRUE(Play(Engine, Sink, {0x80, 61, 0}).empty());
        // A silent key counts neither as passed nor as out of reach.
        EXPECT_EQ(Engine.Readout().m_nNotesPassed, 0u);
        EXPECT_EQ(Engine.Readout().m_nOutOfReach, 0u);
    }
}

struct CReachCase
{
    const char* m_pszName;
    CRetuneSettings m_Settings;
    double m_dFreq;
};

class OutOfReach : public ::testing::TestWithParam<CReachCase>
{
};

TEST_P(OutOfReach, IsReportedOnceAndNotBentWrong)
{
    const CReachCase& Case = GetParam();
    CChannelTables Tables;
    Tables.m_vTables[5][70] = Case.m_dFreq;
    CRetuneEngine Engine(Case.m_Settings);
    Engine.PublishTables(Tables);
    CRecordingSink Sink;
    Engine.Start(Sink);
    // A note out of reach is dropped together with its note-off. It is counted once, and its
    // channel and key are kept for the readout.
    EXPECT_TRUE(Play(Engine, Sink, {0x94, 70, 100}).empty());
    EXPECT_TRUE(Play(Engine, Sink, {0x84, 70, 0}).empty());
    const CRetuneReadout Readout = Engine.Readout();
    EXPECT_EQ(Readout.m_nOutOfReach, 1u);
    EXPECT_EQ(Readout.m_nOutOfReachChannel, 5);
    EXPECT_EQ(Readout.m_nOutOfReachKey, 70);
    EXPECT_EQ(Readout.m_nNotesPassed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, OutOfReach,
                         ::testing::Values(
                             // 30 cents above key 69 with bends of only 0.25 semitones.
                             CReachCase{"beyond_range", BendSettings(1, 16, 0.25),
                                        440.0 * std::exp2(0.3 / 12)},
                             // Above key 127 and below key 0 of 12-equal.
                             CReachCase{"above_key_127", MpeSettings(), 14000.0},
                             CReachCase{"below_key_0", BendSettings(), 7.0},
                             // Beyond what a single-note tuning change can carry.
                             CReachCase{"above_mts", MtsSettings(), 14000.0}),
                         [](const auto& Info) { return Info.param.m_pszName; });

TEST(RetuneReadout, TellsTheLastNoteInAndOut)
{
    CRetuneEngine Engine(MpeSettings());
    Engine.PublishTables(NineteenOn(1));
    CRecordingSink Sink;
    // Before any note, the readout shows -1 for the last key.
    EXPECT_EQ(Engine.Readout().m_nLastInKey, -1);
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 60, 100});
    Play(Engine, Sink, {0x90, 62, 100});
    const CRetuneReadout Readout = Engine.Readout();
    EXPECT_EQ(Readout.m_nNotesPassed, 2u);
    EXPECT_EQ(Readout.m_nLastInChannel, 1);
    EXPECT_EQ(Readout.m_nLastInKey, 62);
    // The second MPE note goes to member channel 3, after channel 2, and lands on key 61 with its
    // bend.
    EXPECT_EQ(Readout.m_nLastOutChannel, 3);
    EXPECT_EQ(Readout.m_nLastOutKey, 61);
}

TEST(BendMath, StepSizeForARange)
{
    // The step is the range in cents over 8192: 4800/8192 = 0.5859. BendValue clamps at 0 and
    // 16383, so -60 semitones on a 48-semitone range gives 0.
    EXPECT_NEAR(BendStepCents(48.0), 0.5859, 1e-4);
    EXPECT_NEAR(BendStepCents(2.0), 0.02441, 1e-5);
    EXPECT_EQ(BendValue(48.0, 48.0), 16383);
    EXPECT_EQ(BendValue(-48.0, 48.0), 0);
    EXPECT_EQ(BendValue(-60.0, 48.0), 0);
}

TEST(RetuneSettings, UnusableSettingsAreNamed)
{
    // Applies one change to default settings and returns the error text, or "" when SettingsError
    // finds none.
    const auto Error = [](auto fnChange)
    {
        CRetuneSettings Settings;
        fnChange(Settings);
        return SettingsError(Settings).value_or("");
    };
    EXPECT_EQ(Error([](CRetuneSettings&) {}), "");
    EXPECT_NE(Error([](CRetuneSettings& S) { S.m_nMembers = 16; }), "");
    EXPECT_NE(Error([](CRetuneSettings& S) { S.m_nMembers = 0; }), "");
    EXPECT_NE(Error([](CRetuneSettings& S) { S.m_dMemberRange = 0.0; }), "");
    // The first bend channel must not lie above the last, and channel 0 is refused.
    EXPECT_NE(Error([](CRetuneSettings& S) { S = BendSettings(9, 8); }), "");
    EXPECT_NE(Error([](CRetuneSettings& S) { S = BendSettings(0, 8); }), "");
    EXPECT_NE(Error([](CRetuneSettings& S) { S = BendSettings(1, 16, 200.0); }), "");
    EXPECT_NE(Error(
                  [](CRetuneSettings& S)
                  {
                      S = MtsSettings();
                      S.m_nTuningProgram = 128;
                  }),
              "");
}
} // namespace
} // namespace quenbar::retune::test
