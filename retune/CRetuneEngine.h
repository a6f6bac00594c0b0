#pragma once
// The retuner: MIDI messages of a keyboard in, MIDI messages for a
// synthesizer that reads no tuning out, so that every note sounds the
// frequency the channel tables give its input channel and key. A note goes
// out as the nearest 12-equal key with a pitch bend on a channel of its own
// (MPE or per-channel bend), or as a key retuned by a single-note tuning
// change just before it sounds (MTS just in time).
//
// Start, Process, Update and Stop run on one thread (the MIDI thread) and
// never allocate or lock; PublishTables and Readout may be called from any
// other one thread at the same time.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "mts/FrequencyData.h"
#include "retune/CRetuneReadout.h"
#include "retune/CRetuneSettings.h"
#include "retune/CTableExchange.h"
#include "retune/IMidiSink.h"
#include "sound/CChannelTables.h"

namespace quenbar::retune
{
class CRetuneEngine
{
public:
    /// Settings must be usable (SettingsError gives none). Tables start as
    /// 12-tone equal temperament on every channel.
    explicit CRetuneEngine(const CRetuneSettings& Settings);

    const CRetuneSettings& Settings() const { return m_Settings; }

    /// From the thread that follows the list: the tables notes are tuned from
    /// (input channel c uses m_vTables[c], c = 1..16). Held notes are retuned
    /// at the next Process or Update; not a number in a table silences a key.
    void PublishTables(const CChannelTables& Tables);

    /// Forgets every note and writes what the synthesizer needs first: the
    /// MPE zone and bend ranges, the bend ranges of the channels, or the
    /// tuning program on every channel.
    void Start(IMidiSink& Sink);
    /// One complete incoming message (a status byte and its data, or a whole
    /// system-exclusive message); running status is the caller's to expand.
    void Process(const std::uint8_t* pBytes, std::size_t nSize, IMidiSink& Sink);
    /// Takes tables published since and retunes the held notes to them; for a
    /// caller that has no incoming message to process (each audio cycle).
    void Update(IMidiSink& Sink);
    /// A note-off for every sounding note, every bend back to centre, pedals up.
    void Stop(IMidiSink& Sink);

    /// Notes sounding now (held by a key or by the pedal).
    int SoundingNotes() const;
    /// From any thread.
    CRetuneReadout Readout() const;

private:
    /// Up to 128 voices: one per output channel for the bend methods, one per
    /// outgoing key for MTS just in time (a key retuned for one note is
    /// retuned for every channel).
    static constexpr int MAX_VOICES = 128;
    static constexpr int CHANNELS = 16;

    struct CVoice
    {
        bool m_bSounding = false;
        bool m_bPedalHeld = false;
        int m_nInChannel = 0;
        int m_nInKey = 0;
        int m_nOutChannel = 0;
        int m_nOutKey = 0;
        int m_nReleaseVelocity = 0;
        std::uint64_t m_nStarted = 0;
        std::uint64_t m_nReleased = 0;
        /// The pitch it sounds, in semitones above key 0 of 12-equal.
        double m_dSemitones = 0.0;
        int m_nBend = 0;
        mts::CFrequencyData m_Tuning;
    };

    bool UsesBends() const { return m_Settings.m_eMethod != ERetuneMethod::MtsJustInTime; }
    void Reset();
    void TakeTables(bool bRetune);

    void NoteOn(int nChannel, int nKey, int nVelocity);
    void NoteOff(int nChannel, int nKey, int nVelocity);
    void ControlChange(int nChannel, int nController, int nValue);
    void PitchWheel(int nChannel, int nValue);
    void ChannelPressure(int nChannel, int nValue);
    void KeyPressure(int nChannel, int nKey, int nValue);
    void ProgramChange(int nChannel, int nProgram);

    /// A free voice (the one released longest ago; for MTS the free key
    /// nearest nWantedKey), stealing the oldest note when none is free.
    CVoice& TakeVoice(int nWantedKey);
    void Release(CVoice& Voice, int nVelocity);
    void ReleaseChannel(int nChannel, bool bPedalHeldOnly);
    int VoiceBend(const CVoice& Voice) const;
    void SendBend(CVoice& Voice, bool bForce);
    void Retune(CVoice& Voice);
    void ReportOutOfReach(int nChannel, int nKey);

    /// Forwards a channel message of the player to where the method plays it.
    void Forward(std::uint8_t nKind, int nChannel, int nData1, int nData2, int nSize);
    void Send3(int nStatus, int nData1, int nData2);
    void Send2(int nStatus, int nData1);
    void SendRangeParameter(int nChannel, double dRange);
    void SendNullParameter(int nChannel);
    void SendKeyTuning(int nKey, const mts::CFrequencyData& Data);

    CRetuneSettings m_Settings;
    double m_dNoteRange = 0.0;
    int m_nVoiceCount = 0;
    /// The first output channel of the voices (0-based) for the bend methods.
    int m_nFirstOut = 0;

    CTableExchange m_Exchange;
    const CChannelTables* m_pTables = nullptr;
    IMidiSink* m_pSink = nullptr;

    std::array<CVoice, MAX_VOICES> m_vVoices{};
    std::array<bool, CHANNELS> m_vbPedal{};
    std::array<int, CHANNELS> m_vnWheel{};
    /// MTS just in time: channels whose bend the player moved.
    std::array<bool, CHANNELS> m_vbWheelMoved{};
    std::uint64_t m_nClock = 0;

    static constexpr std::uint32_t NO_NOTE = 0xFFFFFFFF;
    std::atomic<std::uint64_t> m_nNotesPassed{0};
    std::atomic<std::uint32_t> m_nLastNote{NO_NOTE};
    std::atomic<std::uint64_t> m_nOutOfReach{0};
    std::atomic<std::uint32_t> m_nLastOutOfReach{NO_NOTE};
};
} // namespace quenbar::retune
