#pragma once
// The synthesizer as the audio callback uses it: the editor thread and one
// MIDI thread each hand it events through their own lock-free single-producer
// queue, and new channel tables travel the same way as pointers. Render, on
// the audio thread, never allocates, frees or waits.

#include <cstddef>
#include <list>
#include <memory>

#include <readerwriterqueue/readerwriterqueue.h>

#include "sound/CChannelTables.h"
#include "sound/CSynth.h"
#include "sound/CSynthEvent.h"

namespace quenbar
{
class CSynthEngine
{
public:
    /// Events that may wait in each queue; more are refused until the audio thread catches up.
    static constexpr std::size_t QUEUE_CAPACITY = 1024;

    explicit CSynthEngine(double dSampleRate = 48000.0);
    ~CSynthEngine();
    CSynthEngine(const CSynthEngine&) = delete;
    CSynthEngine& operator=(const CSynthEngine&) = delete;

    // Editor thread. False when the queue is full (no audio thread takes events).

    bool NoteOn(int nChannel, int nNote, int nVelocity);
    bool NoteOff(int nChannel, int nNote);
    bool ControlChange(int nChannel, int nController, int nValue);
    /// Releases every note on every channel, the editor's and the MIDI ones.
    bool AllNotesOff();
    /// Hands over new tables; notes struck after the audio thread takes them use them.
    /// The newest tables are never lost: when the queue is full they wait for the next call.
    void SetTables(const CChannelTables& Tables);

    // MIDI thread (one at a time).

    /// A raw MIDI channel message: note on/off and control change on channels 1..16.
    /// False when it is not one or the queue is full.
    bool ReceiveMidi(const unsigned char* pBytes, std::size_t nSize);

    // Audio thread.

    /// Takes the waiting events, then writes nFrames mono samples to pOut.
    void Render(float* pOut, std::size_t nFrames);

    // Only while no thread renders (before a stream starts, after it stopped).

    /// Applies the waiting tables, drops waiting notes, silences every voice and
    /// sets the rate the next stream renders at. On the editor thread.
    void Reset(double dSampleRate);
    /// Silences every voice and sets the rate the next stream renders at;
    /// waiting events stay for that stream. Safe on a thread that opens the
    /// stream while the editor thread goes on handing over notes and tables.
    void PrepareStream(double dSampleRate);
    double SampleRate() const { return m_Synth.SampleRate(); }
    /// The synthesizer behind the queues, for inspection.
    const CSynth& Synth() const { return m_Synth; }

private:
    bool PostEditor(const CSynthEvent& Event);
    void SendUnsentTables();
    void FreeRetiredTables();
    void TakeEvents();
    void Apply(const CSynthEvent& Event);

    CSynth m_Synth;
    moodycamel::ReaderWriterQueue<CSynthEvent> m_EditorQueue{QUEUE_CAPACITY};
    moodycamel::ReaderWriterQueue<CSynthEvent> m_MidiQueue{QUEUE_CAPACITY};
    // Tables the audio thread has let go of, back to the editor thread to free.
    moodycamel::ReaderWriterQueue<const CChannelTables*> m_RetiredQueue{QUEUE_CAPACITY + 2};

    // Editor thread: every table handed over and not yet returned.
    std::list<std::unique_ptr<CChannelTables>> m_lstTables;
    std::unique_ptr<CChannelTables> m_pUnsent;
};
} // namespace quenbar
