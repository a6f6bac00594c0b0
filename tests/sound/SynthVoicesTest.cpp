/*
 * Checks how the synthesizer assigns, steals and frees voices. The tests cover the voice taken
 * when all are busy and the fade of a stolen voice. They also cover the per-channel sustain pedal
 * and all-notes-off, a table swap during a note, and a key struck again while it sounds. Most
 * tests render SETTLE_FRAMES after an event, so that releases and fades have ended before voices
 * are counted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <vector>

#include "PitchMeter.h"
#include "SynthTestTools.h"
#include "sound/CSynth.h"

namespace quenbar::test
{
namespace
{
// Long enough for any release or fade to end.
constexpr std::size_t SETTLE_FRAMES = 6000;

TEST(SynthVoicesTest, OldestVoiceIsTakenWhenAllAreBusy)
{
    CSynth Synth(RATE);
    for (int i = 0; i < CSynth::VOICE_COUNT; ++i)
    {
        Synth.NoteOn(EDITOR_CHANNEL, 30 + i, 90);
        // 64 frames between notes give each voice a distinct start, so the voice of note 30 is the
        // oldest.
        RenderFrames(Synth, 64);
    }
    EXPECT_EQ(Synth.ActiveVoices(), CSynth::VOICE_COUNT);
    // With every voice busy, note 100 must take the voice of note 30, the oldest, and the count
    // must stay at VOICE_COUNT.
    Synth.NoteOn(EDITOR_CHANNEL, 100, 90);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_FALSE(Synth.Sounds(EDITOR_CHANNEL, 30)) << "the oldest note made way";
    EXPECT_TRUE(Synth.Holds(EDITOR_CHANNEL, 31));
    EXPECT_TRUE(Synth.Holds(EDITOR_CHANNEL, 30 + CSynth::VOICE_COUNT - 1));
    EXPECT_TRUE(Synth.Holds(EDITOR_CHANNEL, 100));
    EXPECT_EQ(Synth.ActiveVoices(), CSynth::VOICE_COUNT);

    // A released voice goes before an older held one.
    Synth.NoteOff(EDITOR_CHANNEL, 40);
    // Note 40 has just been released, while note 31 is older but still held; the new note must
    // take note 40's voice and leave note 31 sounding.
    Synth.NoteOn(EDITOR_CHANNEL, 101, 90);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_TRUE(Synth.Holds(EDITOR_CHANNEL, 31));
    EXPECT_TRUE(Synth.Holds(EDITOR_CHANNEL, 101));
}

TEST(SynthVoicesTest, TakenVoiceFadesBeforeTheNewNoteStarts)
{
    const std::size_t nFade = static_cast<std::size_t>(CSynthVoice::FADE_SECONDS * RATE);
    const std::size_t nAttack = static_cast<std::size_t>(CSynthVoice::ATTACK_SECONDS * RATE);
    CSynthVoice Voice;
    Voice.Start(EDITOR_CHANNEL, 24, 32.7, 127, RATE, 1);
    std::vector<double> vOld(24000, 0.0);
    Voice.Render(vOld.data(), vOld.size());
    double dToneStep = 0.0;
    double dPeak = 0.0;
    // The second half of the first 24000 samples is steady tone, and its steepest step and peak
    // set the scale for the checks below.
    for (std::size_t i = 12000; i < vOld.size(); ++i)
    {
        dToneStep = std::max(dToneStep, std::fabs(vOld[i] - vOld[i - 1]));
        dPeak = std::max(dPeak, std::fabs(vOld[i]));
    }
    // Take the voice over near the crest of its wave, where a cut would jump most.
    double dLast = 0.0;
    // Renders one sample at a time until the output reaches 90 % of the peak; at 32.7 Hz one
    // period is about 1468 samples, well inside the 48000 allowed.
    for (int i = 0; i < 48000 && std::fabs(dLast) < 0.9 * dPeak; ++i)
    {
        dLast = 0.0;
        Voice.Render(&dLast, 1);
    }
    ASSERT_GE(std::fabs(dLast), 0.9 * dPeak);
    Voice.Start(EDITOR_CHANNEL, 100, 2637.0, 127, RATE, 2);
    std::vector<double> vNew(2000, 0.0);
    Voice.Render(vNew.data(), vNew.size());

    const double dFadeLimit = dToneStep + CSynthVoice::VOICE_GAIN / nFade * 1.01 + 1e-9;
    // vNew[0] is compared with dLast, the old note's last sample, so even the take-over itself may
    // move by no more than one fade step.
    EXPECT_LE(std::fabs(vNew[0] - dLast), dFadeLimit);
    for (std::size_t i = 1; i < nFade; ++i)
        ASSERT_LE(std::fabs(vNew[i] - vNew[i - 1]), dFadeLimit) << "sample " << i;
    // Then the new note rises along its attack.
    for (std::size_t i = 0; i < nAttack; ++i)
        ASSERT_LE(std::fabs(vNew[nFade + 1 + i]), CSynthVoice::VOICE_GAIN * (i + 2.0) / nAttack)
            << "sample " << i;
    EXPECT_EQ(Voice.Note(), 100);
}

TEST(SynthVoicesTest, SustainPedalHoldsReleasedKeysUntilItGoesUp)
{
    CSynth Synth(RATE);
    // Only channel 3's pedal goes down; the note on channel 4 shows that pedals act per channel.
    Synth.ControlChange(3, CC_SUSTAIN, 127);
    Synth.NoteOn(3, 60, 100);
    Synth.NoteOn(4, 62, 100);
    RenderFrames(Synth, 1000);
    Synth.NoteOff(3, 60);
    Synth.NoteOff(4, 62);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_TRUE(Synth.Sounds(3, 60)) << "held by the pedal";
    EXPECT_FALSE(Synth.Sounds(4, 62)) << "another channel's pedal is up";

    // A key held down when the pedal goes up keeps sounding.
    Synth.NoteOn(3, 64, 100);
    // Note 64 is struck after the pedal went down and is still held when it lifts, so only the
    // released note 60 ends.
    Synth.ControlChange(3, CC_SUSTAIN, 0);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_FALSE(Synth.Sounds(3, 60));
    EXPECT_TRUE(Synth.Holds(3, 64));
    Synth.NoteOff(3, 64);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_EQ(Synth.ActiveVoices(), 0);
}

TEST(SynthVoicesTest, AllNotesOffReleasesOneChannel)
{
    CSynth Synth(RATE);
    Synth.ControlChange(2, CC_SUSTAIN, 127);
    for (int nNote : {60, 64, 67})
        Synth.NoteOn(2, nNote, 100);
    Synth.NoteOn(5, 48, 100);
    RenderFrames(Synth, 1000);
    // Channel 2's pedal is still down, yet all notes off ends its three notes, while channel 5's
    // note is untouched.
    Synth.ControlChange(2, CC_ALL_NOTES_OFF, 0);
    RenderFrames(Synth, SETTLE_FRAMES);
    for (int nNote : {60, 64, 67})
        EXPECT_FALSE(Synth.Sounds(2, nNote)) << nNote;
    EXPECT_TRUE(Synth.Holds(5, 48));

    Synth.AllNotesOff();
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_EQ(Synth.ActiveVoices(), 0);
}

TEST(SynthVoicesTest, NewTablesWhileNotesSoundLeaveNoNoteHanging)
{
    CSynth Synth(RATE);
    CChannelTables Low;
    CChannelTables High;
    High.m_vTables[EDITOR_CHANNEL][60] = 2000.0;
    // Low keeps its default tables, under which the test expects note 60 at 261.6255653 Hz.
    Synth.SetTables(&Low);
    Synth.NoteOn(EDITOR_CHANNEL, 60, 100);
    RenderFrames(Synth, 1000);
    Synth.SetTables(&High);
    // The sounding note keeps its pitch; striking it again takes the new one.
    std::vector<float> vSamples = RenderFrames(Synth, 24000);
    EXPECT_NEAR(ToneFrequency(std::span<const float>(vSamples).subspan(0, 24000), RATE, 261.6),
                261.6255653, 0.01);
    Synth.NoteOn(EDITOR_CHANNEL, 60, 100);
    RenderFrames(Synth, SETTLE_FRAMES);
    vSamples = RenderFrames(Synth, 24000);
    EXPECT_NEAR(ToneFrequency(vSamples, RATE, 2000.0), 2000.0, 0.01);
    Synth.NoteOff(EDITOR_CHANNEL, 60);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_EQ(Synth.ActiveVoices(), 0) << "one note-off ends both strikes of the key";
}

TEST(SynthVoicesTest, KeyStruckAgainWhileItSoundsGoesOnInItsVoice)
{
    // A key repeat may end and strike a held key in one buffer or a few apart.
    const std::size_t nAttack = static_cast<std::size_t>(CSynthVoice::ATTACK_SECONDS * RATE);
    // Gaps of 0, 1, 64, 256 and 2000 frames between release and restrike cover the same buffer,
    // the next sample, a gap within one buffer and a gap across several buffers.
    for (std::size_t nGap : {0, 1, 64, 256, 2000})
    {
        CSynth Held(RATE);
        CSynth Struck(RATE);
        for (CSynth* pSynth : {&Held, &Struck})
        {
            pSynth->NoteOn(EDITOR_CHANNEL, 60, 100);
            RenderFrames(*pSynth, 4800);
        }
        Struck.NoteOff(EDITOR_CHANNEL, 60);
        RenderFrames(Held, nGap);
        RenderFrames(Struck, nGap);
        Struck.NoteOn(EDITOR_CHANNEL, 60, 100);
        EXPECT_EQ(Struck.ActiveVoices(), 1) << "gap " << nGap;
        const std::vector<float> vHeld = RenderFrames(Held, 9600);
        const std::vector<float> vStruck = RenderFrames(Struck, 9600);
        // Back at full level, it is the held tone sample for sample: no new
        // phase, no second voice beating against it.
        double dWorst = 0.0;
        // From 2 * nAttack on, the restruck note must match the never-released note to within
        // 1e-6, so its phase was kept through release and restrike.
        for (std::size_t i = 2 * nAttack; i < vHeld.size(); ++i)
            dWorst = std::max(dWorst, static_cast<double>(std::fabs(vHeld[i] - vStruck[i])));
        EXPECT_LT(dWorst, 1e-6) << "gap " << nGap;
        Struck.NoteOff(EDITOR_CHANNEL, 60);
        RenderFrames(Struck, SETTLE_FRAMES);
        EXPECT_EQ(Struck.ActiveVoices(), 0) << "gap " << nGap;
    }
}

TEST(SynthVoicesTest, KeyStruckAgainAtAnotherVelocityStartsAnewInItsVoice)
{
    CSynth Synth(RATE);
    CSynth Fresh(RATE);
    Synth.NoteOn(EDITOR_CHANNEL, 60, 120);
    RenderFrames(Synth, 4800);
    Synth.NoteOn(EDITOR_CHANNEL, 60, 40);
    Fresh.NoteOn(EDITOR_CHANNEL, 60, 40);
    // Well within the release the old strike would take in a voice of its own.
    RenderFrames(Synth, 960);
    RenderFrames(Fresh, 960);
    EXPECT_EQ(Synth.ActiveVoices(), 1);
    EXPECT_NEAR(Peak(RenderFrames(Synth, 4800)), Peak(RenderFrames(Fresh, 4800)), 1e-4);
    Synth.NoteOff(EDITOR_CHANNEL, 60);
    RenderFrames(Synth, SETTLE_FRAMES);
    EXPECT_EQ(Synth.ActiveVoices(), 0);
}

TEST(SynthVoicesTest, StrayEventsAreIgnored)
{
    CSynth Synth(RATE);
    Synth.NoteOn(-1, 60, 100);
    // Channel SYNTH_CHANNEL_COUNT is refused just like -1, and notes 128 and -1 lie outside 0 to
    // 127. A note-off for a key that was never struck starts nothing.
    Synth.NoteOn(SYNTH_CHANNEL_COUNT, 60, 100);
    Synth.NoteOn(1, 128, 100);
    Synth.NoteOn(1, -1, 100);
    Synth.NoteOff(1, 60);
    Synth.ControlChange(99, CC_SUSTAIN, 127);
    EXPECT_EQ(Synth.ActiveVoices(), 0);
    Synth.NoteOn(1, 60, 0);
    EXPECT_EQ(Synth.ActiveVoices(), 0) << "velocity 0 is a note-off";
}
} // namespace
} // namespace quenbar::test
