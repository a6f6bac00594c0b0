/*
 * Tests the engine that passes notes, control changes, raw MIDI bytes and channel tables from the
 * calling thread to the synthesizer it renders. Events posted between two rendered buffers must
 * take effect in the next buffer, in the order they were posted. Other tests cover what a full
 * queue refuses, what Reset and PrepareStream keep or drop, and which MIDI messages are accepted.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PitchMeter.h"
#include "SynthTestTools.h"
#include "sound/CSynthEngine.h"

namespace quenbar::test
{
namespace
{
// Renders in 256-frame pieces, with a shorter last piece when nFrames is not a multiple of 256, so
// queued events are taken up between pieces as they would be between device buffers.
std::vector<float> RenderEngine(CSynthEngine& Engine, std::size_t nFrames)
{
    std::vector<float> vSamples(nFrames);
    for (std::size_t nDone = 0; nDone < nFrames; nDone += 256)
        Engine.Render(vSamples.data() + nDone, std::min<std::size_t>(256, nFrames - nDone));
    return vSamples;
}

TEST(SynthEngineTest, NoteSoundsInTheNextBuffer)
{
    CSynthEngine Engine(RATE);
    RenderEngine(Engine, 256);
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 69, 100));
    std::vector<float> vBuffer(256);
    Engine.Render(vBuffer.data(), vBuffer.size());
    EXPECT_GT(Peak(vBuffer), 0.001);
    ASSERT_TRUE(Engine.NoteOff(EDITOR_CHANNEL, 69));
    RenderEngine(Engine, 6000);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0);
}

TEST(SynthEngineTest, TablesTravelWithTheEventsInOrder)
{
    CSynthEngine Engine(RATE);
    CChannelTables Tables;
    Tables.m_vTables[EDITOR_CHANNEL][60] = 300.0;
    // Many table changes in a row: only the newest counts, none leaks.
    for (int i = 0; i < 3000; ++i)
    {
        // Only every hundredth change is followed by a render, so up to a hundred tables pile up
        // between two buffers and only the last one may arrive.
        Tables.m_vTables[7][60] = 100.0 + i;
        Engine.SetTables(Tables);
        if (i % 100 == 0)
            RenderEngine(Engine, 256);
    }
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 60, 100));
    ASSERT_TRUE(Engine.NoteOn(7, 60, 100));
    const std::vector<float> vSamples = RenderEngine(Engine, 48000);
    EXPECT_NEAR(ToneFrequency(vSamples, RATE, 300.0), 300.0, 0.01);
    // The last pass sets channel 7's note 60 to 100 + 2999 = 3099 Hz, so any older table still in
    // use would sound a lower tone here.
    EXPECT_NEAR(ToneFrequency(vSamples, RATE, 3099.0), 3099.0, 0.01);
}

TEST(SynthEngineTest, FullQueueRefusesNotesButKeepsTheNewestTables)
{
    CSynthEngine Engine(RATE);
    std::size_t nTaken = 0;
    // NoteOn is called before the bound is checked, so reaching the bound takes one more note than
    // nTaken counts; the loop normally ends on the first refused note.
    while (Engine.NoteOn(EDITOR_CHANNEL, 60, 100) && nTaken < 10 * CSynthEngine::QUEUE_CAPACITY)
        ++nTaken;
    EXPECT_GE(nTaken, CSynthEngine::QUEUE_CAPACITY);
    EXPECT_LT(nTaken, 10 * CSynthEngine::QUEUE_CAPACITY) << "the queue never grows";
    CChannelTables Tables;
    Tables.m_vTables[EDITOR_CHANNEL][62] = 500.0;
    Engine.SetTables(Tables);

    // With no stream running, a reset drops the waiting notes and keeps the tables.
    Engine.Reset(44100.0);
    // Reset adopts the new rate but leaves the tables in place: note 62 still reads 500 Hz and
    // renders at that pitch at 44100 Hz.
    EXPECT_EQ(Engine.SampleRate(), 44100.0);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0);
    EXPECT_EQ(Engine.Synth().NoteFrequency(EDITOR_CHANNEL, 62), 500.0);
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 62, 100));
    std::vector<float> vSamples(44100);
    Engine.Render(vSamples.data(), vSamples.size());
    EXPECT_NEAR(ToneFrequency(vSamples, 44100.0, 500.0), 500.0, 0.01);
}

TEST(SynthEngineTest, NotesPostedWhileAStreamIsPreparedSoundInIt)
{
    CSynthEngine Engine(RATE);
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 60, 100));
    RenderEngine(Engine, 256);
    CChannelTables Tables;
    Tables.m_vTables[EDITOR_CHANNEL][62] = 500.0;
    // The editor's thread plays and hands over tables while the stream opens.
    Engine.SetTables(Tables);
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 62, 100));
    Engine.PrepareStream(44100.0);
    EXPECT_EQ(Engine.SampleRate(), 44100.0);
    // Note 60, struck before the stream was prepared, is gone, while note 62, posted before
    // PrepareStream, becomes the only voice once the first new buffer is rendered.
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0) << "what the last stream played is silenced";
    const std::vector<float> vSamples = RenderEngine(Engine, 44100);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 1);
    EXPECT_NEAR(ToneFrequency(vSamples, 44100.0, 500.0), 500.0, 0.01);
}

TEST(SynthEngineTest, MidiMessagesReachTheirChannels)
{
    CSynthEngine Engine(RATE);
    CChannelTables Tables;
    Tables.m_vTables[1][69] = 440.0;
    Tables.m_vTables[16][69] = 660.0;
    Engine.SetTables(Tables);
    // Status 0x90 is a note-on on channel 1 and 0x9F a note-on on channel 16: the low nibble plus
    // one gives the channel.
    const unsigned char NoteOn1[] = {0x90, 69, 100};
    const unsigned char NoteOn16[] = {0x9F, 69, 100};
    EXPECT_TRUE(Engine.ReceiveMidi(NoteOn1, 3));
    EXPECT_TRUE(Engine.ReceiveMidi(NoteOn16, 3));
    RenderEngine(Engine, 256);
    EXPECT_TRUE(Engine.Synth().Holds(1, 69));
    EXPECT_TRUE(Engine.Synth().Holds(16, 69));

    const unsigned char Pedal16[] = {0xBF, 64, 127};
    const unsigned char Off1[] = {0x80, 69, 0};
    // A note-on with velocity 0 counts as a note-off, and with channel 16's pedal down that key
    // keeps sounding after it.
    const unsigned char Off16[] = {0x9F, 69, 0};
    EXPECT_TRUE(Engine.ReceiveMidi(Pedal16, 3));
    EXPECT_TRUE(Engine.ReceiveMidi(Off1, 3));
    EXPECT_TRUE(Engine.ReceiveMidi(Off16, 3));
    RenderEngine(Engine, 6000);
    EXPECT_FALSE(Engine.Synth().Sounds(1, 69));
    EXPECT_TRUE(Engine.Synth().Sounds(16, 69)) << "held by channel 16's pedal";
    const unsigned char AllOff16[] = {0xBF, 123, 0};
    EXPECT_TRUE(Engine.ReceiveMidi(AllOff16, 3));
    RenderEngine(Engine, 6000);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0);

    // Other messages and broken ones are refused.
    const unsigned char ProgramChange[] = {0xC0, 5};
    const unsigned char PitchBend[] = {0xE0, 0, 64};
    // 0x45 lacks the high bit that a status byte needs, while the 0x80 in BadData has the high bit
    // that a data byte must not have.
    const unsigned char DataByteFirst[] = {0x45, 69, 100};
    const unsigned char BadData[] = {0x90, 0x80, 100};
    const unsigned char SysEx[] = {0xF0, 0x7E, 0x7F, 0xF7};
    EXPECT_FALSE(Engine.ReceiveMidi(ProgramChange, 2));
    EXPECT_FALSE(Engine.ReceiveMidi(PitchBend, 3));
    EXPECT_FALSE(Engine.ReceiveMidi(DataByteFirst, 3));
    EXPECT_FALSE(Engine.ReceiveMidi(BadData, 3));
    EXPECT_FALSE(Engine.ReceiveMidi(SysEx, 4));
    EXPECT_FALSE(Engine.ReceiveMidi(NoteOn1, 2));
    EXPECT_FALSE(Engine.ReceiveMidi(nullptr, 3));
}

TEST(SynthEngineTest, AllNotesOffReachesEveryChannel)
{
    CSynthEngine Engine(RATE);
    // The pedal is down on the editor channel, and the second note arrives through MIDI on channel
    // 9, so AllNotesOff must end a pedal-held note and a note on another channel.
    ASSERT_TRUE(Engine.ControlChange(EDITOR_CHANNEL, CC_SUSTAIN, 127));
    ASSERT_TRUE(Engine.NoteOn(EDITOR_CHANNEL, 60, 100));
    const unsigned char NoteOn9[] = {0x98, 50, 100};
    ASSERT_TRUE(Engine.ReceiveMidi(NoteOn9, 3));
    RenderEngine(Engine, 256);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 2);
    ASSERT_TRUE(Engine.AllNotesOff());
    RenderEngine(Engine, 6000);
    EXPECT_EQ(Engine.Synth().ActiveVoices(), 0);
}
} // namespace
} // namespace quenbar::test
