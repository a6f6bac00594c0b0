/*
 * Turns each incoming keyboard message into messages for the synthesizer, so that a note sounds
 * the frequency its input channel and key have in the current channel tables. Every public entry
 * first stores the sink that the private Send helpers write to, and each entry except Stop takes
 * the newest published tables, retuning held notes when they changed. Notes live in a fixed array
 * of voices: with bends each voice owns one output channel, and with MTS just in time each voice
 * owns one output key. A message clock orders strikes and releases, so voice stealing, note-off
 * matching and pedal release pick notes by age. Counters for the readout are atomics written with
 * relaxed order.
 */
#include "retune/CRetuneEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "mts/MidiMessage.h"
#include "retune/BendMath.h"

namespace quenbar::retune
{
namespace
{
// Status bytes of the channel messages, with the channel bits cleared.
constexpr std::uint8_t NOTE_OFF = 0x80;
constexpr std::uint8_t NOTE_ON = 0x90;
constexpr std::uint8_t KEY_PRESSURE = 0xA0;
constexpr std::uint8_t CONTROL = 0xB0;
constexpr std::uint8_t PROGRAM = 0xC0;
constexpr std::uint8_t CHANNEL_PRESSURE = 0xD0;
constexpr std::uint8_t PITCH_BEND = 0xE0;

// Controller numbers; CC_NRPN_LSB + 1 is the NRPN MSB, which ControlChange treats the same way.
constexpr int CC_DATA_ENTRY = 6;
constexpr int CC_DATA_ENTRY_LSB = 38;
constexpr int CC_SUSTAIN = 64;
constexpr int CC_NRPN_LSB = 98;
constexpr int CC_RPN_MSB = 101;
constexpr int CC_DATA_INCREMENT = 96;
constexpr int CC_DATA_DECREMENT = 97;
constexpr int CC_ALL_SOUND_OFF = 120;
constexpr int CC_RESET_CONTROLLERS = 121;
constexpr int CC_ALL_NOTES_OFF = 123;
constexpr int RPN_LSB = 100;
// Registered parameter numbers, selected by CC 101 = 0 and CC 100 = number; RPN_NULL in both
// halves deselects.
constexpr int RPN_BEND_RANGE = 0;
constexpr int RPN_TUNING_PROGRAM = 3;
constexpr int RPN_TUNING_BANK = 4;
constexpr int RPN_MPE_CONFIGURATION = 6;
constexpr int RPN_NULL = 0x7F;
// Velocity of note-offs that have none of their own: a note-on of velocity 0, a stolen note, Stop,
// and the all-notes-off releases.
constexpr int RELEASE_VELOCITY = 0x40;
constexpr int MPE_MASTER = 0;

// Packs four byte values, the first in the high byte, into one word so that a single atomic store
// publishes a whole note. Channels go in 0-based, so a real note never equals NO_NOTE.
std::uint32_t PackNote(int nA, int nB, int nC, int nD)
{
    return static_cast<std::uint32_t>(nA) << 24 | static_cast<std::uint32_t>(nB) << 16 |
           static_cast<std::uint32_t>(nC) << 8 | static_cast<std::uint32_t>(nD);
}

// Reads back the byte at nShift of a word made by PackNote.
int Byte(std::uint32_t nPacked, int nShift)
{
    return static_cast<int>((nPacked >> nShift) & 0xFF);
}
} // namespace

CRetuneEngine::CRetuneEngine(const CRetuneSettings& Settings)
    : m_Settings(Settings), m_dNoteRange(NoteBendRange(Settings))
{
    // MPE uses member channels from 0-based channel 1 on. Channel bend uses the configured range:
    // first 3 and last 10 give m_nFirstOut 2 and 8 voices, on 0-based channels 2 to 9. MTS uses
    // one voice per key.
    switch (m_Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        m_nFirstOut = 1;
        m_nVoiceCount = std::clamp(m_Settings.m_nMembers, 1, MPE_MAX_MEMBERS);
        break;
    case ERetuneMethod::ChannelBend:
        m_nFirstOut = std::clamp(m_Settings.m_nFirstChannel, 1, CHANNELS) - 1;
        m_nVoiceCount =
            std::clamp(m_Settings.m_nLastChannel - m_nFirstOut, 1, CHANNELS - m_nFirstOut);
        break;
    case ERetuneMethod::MtsJustInTime:
        m_nVoiceCount = MAX_VOICES;
        break;
    }
    bool bChanged = false;
    // Acquired here so that m_pTables is set before any message arrives; the changed flag is of no
    // use while no notes are held.
    m_pTables = &m_Exchange.Acquire(bChanged);
    Reset();
}

void CRetuneEngine::PublishTables(const CChannelTables& Tables)
{
    m_Exchange.Publish(Tables);
}

void CRetuneEngine::Reset()
{
    for (int nVoice = 0; nVoice < MAX_VOICES; ++nVoice)
    {
        CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        Voice = CVoice{};
        // The bend methods fix each voice's output channel here and choose its key per note; MTS
        // fixes each voice's output key and chooses its channel per note.
        Voice.m_nOutChannel = UsesBends() ? m_nFirstOut + nVoice : 0;
        Voice.m_nOutKey = UsesBends() ? 0 : nVoice;
    }
    m_vbPedal.fill(false);
    m_vnWheel.fill(BEND_CENTRE);
    m_vbWheelMoved.fill(false);
    m_nClock = 0;
}

void CRetuneEngine::Start(IMidiSink& Sink)
{
    m_pSink = &Sink;
    Reset();
    // Takes the newest tables without retuning, since Reset has just forgotten every note.
    TakeTables(false);
    switch (m_Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        // RPN 6 on the master channel, with data entry m_nVoiceCount, sets the number of member
        // channels in the zone; the bend ranges are sent after it.
        Send3(CONTROL | MPE_MASTER, CC_RPN_MSB, 0);
        Send3(CONTROL | MPE_MASTER, RPN_LSB, RPN_MPE_CONFIGURATION);
        Send3(CONTROL | MPE_MASTER, CC_DATA_ENTRY, m_nVoiceCount);
        SendNullParameter(MPE_MASTER);
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
            SendRangeParameter(m_nFirstOut + nVoice, m_Settings.m_dMemberRange);
        SendRangeParameter(MPE_MASTER, m_Settings.m_dMasterRange);
        break;
    case ERetuneMethod::ChannelBend:
        if (m_Settings.m_bSendBendRange)
            for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
                SendRangeParameter(m_nFirstOut + nVoice, m_Settings.m_dBendRange);
        break;
    case ERetuneMethod::MtsJustInTime:
        if (m_Settings.m_bSelectProgram)
            for (int nChannel = 0; nChannel < CHANNELS; ++nChannel)
            {
                // Selects tuning bank 0 and then the configured tuning program on each channel;
                // this is the program that SendKeyTuning addresses.
                Send3(CONTROL | nChannel, CC_RPN_MSB, 0);
                Send3(CONTROL | nChannel, RPN_LSB, RPN_TUNING_BANK);
                Send3(CONTROL | nChannel, CC_DATA_ENTRY, 0);
                Send3(CONTROL | nChannel, CC_RPN_MSB, 0);
                Send3(CONTROL | nChannel, RPN_LSB, RPN_TUNING_PROGRAM);
                Send3(CONTROL | nChannel, CC_DATA_ENTRY, m_Settings.m_nTuningProgram);
                SendNullParameter(nChannel);
            }
        break;
    }
}

void CRetuneEngine::Stop(IMidiSink& Sink)
{
    m_pSink = &Sink;
    // The sounding voices are released before their bends are centred.
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
    {
        CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        if (Voice.m_bSounding)
            Release(Voice, RELEASE_VELOCITY);
    }
    if (UsesBends())
    {
        if (m_Settings.m_eMethod == ERetuneMethod::Mpe)
            Send3(PITCH_BEND | MPE_MASTER, 0, BEND_CENTRE >> 7);
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
            Send3(PITCH_BEND | (m_nFirstOut + nVoice), 0, BEND_CENTRE >> 7);
    }
    else
    {
        // With MTS the engine only passes the player's wheel through, so only the channels that
        // wheel moved need centring.
        for (int nChannel = 0; nChannel < CHANNELS; ++nChannel)
            if (m_vbWheelMoved[static_cast<std::size_t>(nChannel)])
                Send3(PITCH_BEND | nChannel, 0, BEND_CENTRE >> 7);
    }
    Reset();
}

void CRetuneEngine::Update(IMidiSink& Sink)
{
    m_pSink = &Sink;
    TakeTables(true);
}

void CRetuneEngine::TakeTables(bool bRetune)
{
    bool bChanged = false;
    // Acquire reports in bChanged whether new tables were taken; m_pTables is replaced either way.
    m_pTables = &m_Exchange.Acquire(bChanged);
    // Start passes false because it has just forgotten every note; Process and Update pass true.
    if (!bChanged || !bRetune)
        return;
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
    {
        CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        if (Voice.m_bSounding)
            Retune(Voice);
    }
}

void CRetuneEngine::Process(const std::uint8_t* pBytes, std::size_t nSize, IMidiSink& Sink)
{
    m_pSink = &Sink;
    // Tables are taken before the message is handled, so a note-on in it already uses tables
    // published just before.
    TakeTables(true);
    // An empty message, or one whose first byte is a data byte (running status, which the caller
    // must expand), is dropped.
    if (nSize == 0 || pBytes[0] < 0x80)
        return;
    const std::uint8_t nStatus = pBytes[0];
    if (nStatus >= 0xF0)
    {
        // System messages reach the synthesizer as they are.
        Sink.Write(pBytes, nSize);
        return;
    }
    const std::uint8_t nKind = nStatus & 0xF0;
    const int nChannel = nStatus & 0x0F;
    // Program change and channel pressure carry one data byte; every other channel message carries
    // two. A message that is too short, or that has a data byte of 0x80 or above, is dropped
    // whole.
    const std::size_t nWanted = (nKind == PROGRAM || nKind == CHANNEL_PRESSURE) ? 2 : 3;
    if (nSize < nWanted || pBytes[1] >= 0x80 || (nWanted == 3 && pBytes[2] >= 0x80))
        return;
    const int nData1 = pBytes[1];
    const int nData2 = nWanted == 3 ? pBytes[2] : 0;
    // Each accepted channel message advances the clock that stamps note starts.
    ++m_nClock;
    switch (nKind)
    {
    case NOTE_ON:
        // A note-on of velocity 0 is a note-off and gets the default release velocity.
        if (nData2 == 0)
            NoteOff(nChannel, nData1, RELEASE_VELOCITY);
        else
            NoteOn(nChannel, nData1, nData2);
        break;
    case NOTE_OFF:
        NoteOff(nChannel, nData1, nData2);
        break;
    case KEY_PRESSURE:
        KeyPressure(nChannel, nData1, nData2);
        break;
    case CONTROL:
        ControlChange(nChannel, nData1, nData2);
        break;
    case PROGRAM:
        ProgramChange(nChannel, nData1);
        break;
    case CHANNEL_PRESSURE:
        ChannelPressure(nChannel, nData1);
        break;
    case PITCH_BEND:
        // Joins the wheel's two 7-bit halves: data bytes 0x00 and 0x40 give 0x2000.
        PitchWheel(nChannel, nData1 | nData2 << 7);
        break;
    default:
        break;
    }
}

void CRetuneEngine::NoteOn(int nChannel, int nKey, int nVelocity)
{
    // The input channel is 0-based here while the tables are indexed 1..16, hence the +1.
    const double dFreq =
        m_pTables
            ->m_vTables[static_cast<std::size_t>(nChannel + 1)][static_cast<std::size_t>(nKey)];
    const double dSemitones = SemitonesOfFrequency(dFreq);
    // A key whose table entry is not a number is silenced: the note-on is dropped and nothing is
    // counted, so its later note-off finds no voice.
    if (std::isnan(dSemitones))
        return;

    CVoice* pVoice = nullptr;
    if (!UsesBends())
    {
        // For MTS, a frequency the encoding must clamp is out of reach. Otherwise the note takes
        // the free key nearest its pitch and keeps the player's channel, and its key is retuned by
        // a single-note change before the note-on goes out.
        bool bClamped = false;
        const mts::CFrequencyData Data = mts::EncodeFrequency(dFreq, &bClamped);
        if (bClamped)
        {
            ReportOutOfReach(nChannel, nKey);
            return;
        }
        pVoice = &TakeVoice(std::clamp(static_cast<int>(std::lround(dSemitones)), 0, 127));
        pVoice->m_nOutChannel = nChannel;
        pVoice->m_Tuning = Data;
        pVoice->m_dSemitones = dSemitones;
        pVoice->m_nInChannel = nChannel;
        pVoice->m_nInKey = nKey;
        SendKeyTuning(pVoice->m_nOutKey, Data);
    }
    else
    {
        // For the bend methods, the note goes out as the nearest 12-equal key, bent by the
        // remainder, which must lie within the note bend range. For example, 60.3 semitones with a
        // range of 2 gives key 60 bent by +0.3, while with a range of 0.25 the same note is out of
        // reach.
        const double dNearest = std::round(dSemitones);
        if (dNearest < 0.0 || dNearest > 127.0 || std::abs(dSemitones - dNearest) > m_dNoteRange)
        {
            ReportOutOfReach(nChannel, nKey);
            return;
        }
        pVoice = &TakeVoice(0);
        pVoice->m_nOutKey = static_cast<int>(dNearest);
        pVoice->m_dSemitones = dSemitones;
        pVoice->m_nInChannel = nChannel;
        pVoice->m_nInKey = nKey;
        // Forced, so that the channel gets this note's bend before its note-on whatever value the
        // voice last cached.
        SendBend(*pVoice, true);
    }
    pVoice->m_bSounding = true;
    pVoice->m_bPedalHeld = false;
    Send3(NOTE_ON | pVoice->m_nOutChannel, pVoice->m_nOutKey, nVelocity);
    // Relaxed order is enough here, because Readout needs each value on its own and not an order
    // among them.
    m_nNotesPassed.fetch_add(1, std::memory_order_relaxed);
    m_nLastNote.store(PackNote(nChannel, nKey, pVoice->m_nOutChannel, pVoice->m_nOutKey),
                      std::memory_order_relaxed);
}

CRetuneEngine::CVoice& CRetuneEngine::TakeVoice(int nWantedKey)
{
    CVoice* pChosen = nullptr;
    // Picks the free voice released longest ago; voices never used still have m_nReleased 0 and
    // are picked first.
    if (UsesBends())
    {
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
        {
            CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
            if (!Voice.m_bSounding &&
                (pChosen == nullptr || Voice.m_nReleased < pChosen->m_nReleased))
                pChosen = &Voice;
        }
    }
    else
    {
        // The nearest free key; of two as near, the one released longer ago.
        for (int nDistance = 0; nDistance < MAX_VOICES && pChosen == nullptr; ++nDistance)
            for (const int nKey : {nWantedKey - nDistance, nWantedKey + nDistance})
            {
                if (nKey < 0 || nKey >= MAX_VOICES)
                    continue;
                CVoice& Voice = m_vVoices[static_cast<std::size_t>(nKey)];
                if (!Voice.m_bSounding &&
                    (pChosen == nullptr || Voice.m_nReleased < pChosen->m_nReleased))
                    pChosen = &Voice;
            }
    }
    // When no voice is free, the one started earliest among all voices is stolen: its note is
    // ended with a note-off before it is reused. With MTS this may be a key far from the wanted
    // one.
    if (pChosen == nullptr)
    {
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
        {
            CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
            if (pChosen == nullptr || Voice.m_nStarted < pChosen->m_nStarted)
                pChosen = &Voice;
        }
        Release(*pChosen, RELEASE_VELOCITY);
    }
    pChosen->m_nStarted = m_nClock;
    return *pChosen;
}

void CRetuneEngine::NoteOff(int nChannel, int nKey, int nVelocity)
{
    // Of several voices for the same input channel and key (repeated strikes), the oldest one not
    // yet held by the pedal is released, so note-offs end them in strike order. A note-off that
    // matches nothing, such as one for a dropped or stolen note, does nothing.
    CVoice* pOldest = nullptr;
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
    {
        CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        if (Voice.m_bSounding && !Voice.m_bPedalHeld && Voice.m_nInChannel == nChannel &&
            Voice.m_nInKey == nKey &&
            (pOldest == nullptr || Voice.m_nStarted < pOldest->m_nStarted))
            pOldest = &Voice;
    }
    if (pOldest == nullptr)
        return;
    // With the pedal down, the note keeps sounding and keeps its velocity for when the pedal lets
    // it go.
    if (m_vbPedal[static_cast<std::size_t>(nChannel)])
    {
        pOldest->m_bPedalHeld = true;
        pOldest->m_nReleaseVelocity = nVelocity;
        return;
    }
    Release(*pOldest, nVelocity);
}

void CRetuneEngine::Release(CVoice& Voice, int nVelocity)
{
    Send3(NOTE_OFF | Voice.m_nOutChannel, Voice.m_nOutKey, nVelocity);
    Voice.m_bSounding = false;
    Voice.m_bPedalHeld = false;
    // Every release gets a new, larger stamp, so TakeVoice can tell which free voice was released
    // longest ago.
    Voice.m_nReleased = ++m_nClock;
}

void CRetuneEngine::ReleaseChannel(int nChannel, bool bPedalHeldOnly)
{
    // Oldest first, as the notes were struck.
    for (;;)
    {
        // Each pass releases one note and clears its m_bSounding, so the loop ends once none
        // matches. With bPedalHeldOnly set, only notes the pedal holds are released; otherwise
        // every note of the input channel is.
        CVoice* pOldest = nullptr;
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
        {
            CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
            if (Voice.m_bSounding && Voice.m_nInChannel == nChannel &&
                (Voice.m_bPedalHeld || !bPedalHeldOnly) &&
                (pOldest == nullptr || Voice.m_nStarted < pOldest->m_nStarted))
                pOldest = &Voice;
        }
        if (pOldest == nullptr)
            return;
        // A pedal-held note ends with the velocity of its own note-off; a note still held by its
        // key gets the default.
        Release(*pOldest, pOldest->m_bPedalHeld ? pOldest->m_nReleaseVelocity : RELEASE_VELOCITY);
    }
}

int CRetuneEngine::VoiceBend(const CVoice& Voice) const
{
    // The bend is the pitch's offset from the key the note went out on. Only for channel bend is
    // the player's wheel, scaled by the master range, added; MPE sends the wheel on the master
    // channel instead.
    double dBend = Voice.m_dSemitones - Voice.m_nOutKey;
    if (m_Settings.m_eMethod == ERetuneMethod::ChannelBend)
        dBend += WheelSemitones(m_vnWheel[static_cast<std::size_t>(Voice.m_nInChannel)],
                                m_Settings.m_dMasterRange);
    return BendValue(dBend, m_dNoteRange);
}

void CRetuneEngine::SendBend(CVoice& Voice, bool bForce)
{
    const int nBend = VoiceBend(Voice);
    // m_nBend caches the last value sent for the voice, so an unchanged bend is not written again
    // unless forced.
    if (nBend == Voice.m_nBend && !bForce)
        return;
    Voice.m_nBend = nBend;
    // The low seven bits go first, then the high seven.
    Send3(PITCH_BEND | Voice.m_nOutChannel, nBend & 0x7F, nBend >> 7);
}

void CRetuneEngine::Retune(CVoice& Voice)
{
    const double dFreq = m_pTables->m_vTables[static_cast<std::size_t>(Voice.m_nInChannel + 1)]
                                             [static_cast<std::size_t>(Voice.m_nInKey)];
    const double dSemitones = SemitonesOfFrequency(dFreq);
    // A key the new tables silence keeps sounding as it was until it is let go.
    if (std::isnan(dSemitones))
        return;
    // For MTS, the voice keeps its output key and gets a new single-note change only when the
    // encoded frequency differs, while m_dSemitones always follows the table. A frequency out of
    // reach leaves the key tuned as it was and is counted.
    if (!UsesBends())
    {
        bool bClamped = false;
        const mts::CFrequencyData Data = mts::EncodeFrequency(dFreq, &bClamped);
        if (bClamped)
        {
            ReportOutOfReach(Voice.m_nInChannel, Voice.m_nInKey);
            return;
        }
        Voice.m_dSemitones = dSemitones;
        if (Data == Voice.m_Tuning)
            return;
        Voice.m_Tuning = Data;
        SendKeyTuning(Voice.m_nOutKey, Data);
        return;
    }
    // The note keeps its key: only its bend can move it.
    if (std::abs(dSemitones - Voice.m_nOutKey) > m_dNoteRange)
    {
        ReportOutOfReach(Voice.m_nInChannel, Voice.m_nInKey);
        return;
    }
    Voice.m_dSemitones = dSemitones;
    SendBend(Voice, false);
}

void CRetuneEngine::ReportOutOfReach(int nChannel, int nKey)
{
    m_nOutOfReach.fetch_add(1, std::memory_order_relaxed);
    // Only the channel and key bytes are filled; Readout reads them at shifts 8 and 0.
    m_nLastOutOfReach.store(PackNote(0, 0, nChannel, nKey), std::memory_order_relaxed);
}

void CRetuneEngine::ControlChange(int nChannel, int nController, int nValue)
{
    const auto nIndex = static_cast<std::size_t>(nChannel);
    switch (nController)
    {
    case CC_SUSTAIN:
        // A value of 64 or above means the pedal is down. The sustain controller is never
        // forwarded: the engine sustains notes by delaying their note-offs, and lifting the pedal
        // releases the notes it held on that channel.
        m_vbPedal[nIndex] = nValue >= 64;
        if (!m_vbPedal[nIndex])
            ReleaseChannel(nChannel, true);
        return;
    case CC_DATA_ENTRY:
    case CC_DATA_ENTRY_LSB:
    case CC_DATA_INCREMENT:
    case CC_DATA_DECREMENT:
    case CC_NRPN_LSB:
    case CC_NRPN_LSB + 1:
    case RPN_LSB:
    case CC_RPN_MSB:
        // The registered parameters (bend ranges, the zone, the tuning
        // program) are the retuner's: a player's would undo them.
        return;
    case CC_ALL_SOUND_OFF:
    // All sound off, all notes off and the four mode messages after it (omni off, omni on, mono,
    // poly) end every note of the channel, pedal-held or not, and none of them is forwarded.
    case CC_ALL_NOTES_OFF:
    case CC_ALL_NOTES_OFF + 1:
    case CC_ALL_NOTES_OFF + 2:
    case CC_ALL_NOTES_OFF + 3:
    case CC_ALL_NOTES_OFF + 4:
        m_vbPedal[nIndex] = false;
        ReleaseChannel(nChannel, false);
        return;
    case CC_RESET_CONTROLLERS:
        // The reset lifts the pedal, so the notes it held are released; then the reset goes out
        // where the method plays the channel.
        m_vbPedal[nIndex] = false;
        ReleaseChannel(nChannel, true);
        Forward(CONTROL, nChannel, nController, nValue, 3);
        // The reset centred the bends of the channels the notes sound on.
        m_vnWheel[nIndex] = BEND_CENTRE;
        // Forward sent the reset to every channel of the range, so every sounding voice, whatever
        // its input channel, has its bend resent by force, because the cached m_nBend no longer
        // matches the channel.
        if (m_Settings.m_eMethod == ERetuneMethod::ChannelBend)
            for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
            {
                CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
                if (Voice.m_bSounding)
                    SendBend(Voice, true);
            }
        return;
    default:
        Forward(CONTROL, nChannel, nController, nValue, 3);
        return;
    }
}

void CRetuneEngine::PitchWheel(int nChannel, int nValue)
{
    switch (m_Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        // The wheel goes to the master channel unchanged, whatever the input channel.
        Send3(PITCH_BEND | MPE_MASTER, nValue & 0x7F, nValue >> 7);
        return;
    case ERetuneMethod::MtsJustInTime:
        // Passed through on the input channel and remembered, so that Stop centres it.
        m_vbWheelMoved[static_cast<std::size_t>(nChannel)] = true;
        Send3(PITCH_BEND | nChannel, nValue & 0x7F, nValue >> 7);
        return;
    case ERetuneMethod::ChannelBend:
        // Every channel carries its note's tuning in its bend: the wheel moves
        // the notes of its input channel by adding to their bends.
        m_vnWheel[static_cast<std::size_t>(nChannel)] = nValue;
        // Only the voices of that input channel change, and SendBend skips any whose bend value
        // comes out the same.
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
        {
            CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
            if (Voice.m_bSounding && Voice.m_nInChannel == nChannel)
                SendBend(Voice, false);
        }
        return;
    }
}

void CRetuneEngine::ChannelPressure(int nChannel, int nValue)
{
    // MTS plays notes on the player's channel, so pressure passes through there. The bend methods
    // copy it to every output channel sounding a note of that input channel, and drop it when none
    // does.
    if (!UsesBends())
    {
        Send2(CHANNEL_PRESSURE | nChannel, nValue);
        return;
    }
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
    {
        const CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        if (Voice.m_bSounding && Voice.m_nInChannel == nChannel)
            Send2(CHANNEL_PRESSURE | Voice.m_nOutChannel, nValue);
    }
}

void CRetuneEngine::KeyPressure(int nChannel, int nKey, int nValue)
{
    // Every voice struck from this channel and key gets the pressure, so repeated strikes of one
    // key all follow it.
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
    {
        const CVoice& Voice = m_vVoices[static_cast<std::size_t>(nVoice)];
        if (!Voice.m_bSounding || Voice.m_nInChannel != nChannel || Voice.m_nInKey != nKey)
            continue;
        // An MPE note's pressure is its member channel's.
        if (m_Settings.m_eMethod == ERetuneMethod::Mpe)
            Send2(CHANNEL_PRESSURE | Voice.m_nOutChannel, nValue);
        else
            Send3(KEY_PRESSURE | Voice.m_nOutChannel, Voice.m_nOutKey, nValue);
    }
}

void CRetuneEngine::ProgramChange(int nChannel, int nProgram)
{
    // The second data byte is unused, because the size is 2.
    Forward(PROGRAM, nChannel, nProgram, 0, 2);
}

void CRetuneEngine::Forward(std::uint8_t nKind, int nChannel, int nData1, int nData2, int nSize)
{
    const auto Send = [&](int nOut)
    {
        if (nSize == 2)
            Send2(nKind | nOut, nData1);
        else
            Send3(nKind | nOut, nData1, nData2);
    };
    switch (m_Settings.m_eMethod)
    {
    case ERetuneMethod::Mpe:
        // The master channel speaks for the whole zone.
        Send(MPE_MASTER);
        return;
    case ERetuneMethod::ChannelBend:
        // Any channel of the range may carry a note of the player's channel.
        for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
            Send(m_nFirstOut + nVoice);
        return;
    case ERetuneMethod::MtsJustInTime:
        // MTS just in time plays notes on the player's channel, so the message stays there.
        Send(nChannel);
        return;
    }
}

void CRetuneEngine::Send3(int nStatus, int nData1, int nData2)
{
    // Data bytes are masked to seven bits and the status goes out as given; m_pSink must already
    // have been set by the public call in progress.
    const std::uint8_t vnBytes[3] = {static_cast<std::uint8_t>(nStatus),
                                     static_cast<std::uint8_t>(nData1 & 0x7F),
                                     static_cast<std::uint8_t>(nData2 & 0x7F)};
    m_pSink->Write(vnBytes, 3);
}

void CRetuneEngine::Send2(int nStatus, int nData1)
{
    const std::uint8_t vnBytes[2] = {static_cast<std::uint8_t>(nStatus),
                                     static_cast<std::uint8_t>(nData1 & 0x7F)};
    m_pSink->Write(vnBytes, 2);
}

void CRetuneEngine::SendRangeParameter(int nChannel, double dRange)
{
    // Splits the bend sensitivity into whole semitones and cents: 2.5 gives 2 and 50, while 1.996
    // rounds to 100 cents, which carries over to give 2 and 0.
    int nSemitones = static_cast<int>(std::floor(dRange));
    int nCents = static_cast<int>(std::lround((dRange - nSemitones) * 100.0));
    if (nCents == 100)
    {
        ++nSemitones;
        nCents = 0;
    }
    // Selects RPN 0 and sends the semitones as data entry MSB and the cents as LSB, then deselects
    // it so that later data entry cannot alter it.
    Send3(CONTROL | nChannel, CC_RPN_MSB, 0);
    Send3(CONTROL | nChannel, RPN_LSB, RPN_BEND_RANGE);
    Send3(CONTROL | nChannel, CC_DATA_ENTRY, nSemitones);
    Send3(CONTROL | nChannel, CC_DATA_ENTRY_LSB, nCents);
    SendNullParameter(nChannel);
}

void CRetuneEngine::SendNullParameter(int nChannel)
{
    Send3(CONTROL | nChannel, CC_RPN_MSB, RPN_NULL);
    Send3(CONTROL | nChannel, RPN_LSB, RPN_NULL);
}

void CRetuneEngine::SendKeyTuning(int nKey, const mts::CFrequencyData& Data)
{
    // An MTS real-time single-note tuning change (0x02) in the configured tuning program: the
    // count 0x01 is followed by the key and its three bytes of frequency data.
    const std::uint8_t vnBytes[12] = {mts::SYSEX_START,
                                      mts::UNIVERSAL_REAL_TIME,
                                      static_cast<std::uint8_t>(m_Settings.m_nDevice),
                                      mts::SUB_ID_TUNING,
                                      0x02,
                                      static_cast<std::uint8_t>(m_Settings.m_nTuningProgram),
                                      0x01,
                                      static_cast<std::uint8_t>(nKey),
                                      Data.m_nKey,
                                      Data.m_nHigh,
                                      Data.m_nLow,
                                      mts::SYSEX_END};
    m_pSink->Write(vnBytes, sizeof vnBytes);
}

int CRetuneEngine::SoundingNotes() const
{
    // Counts pedal-held notes too, since they keep m_bSounding.
    int nCount = 0;
    for (int nVoice = 0; nVoice < m_nVoiceCount; ++nVoice)
        nCount += m_vVoices[static_cast<std::size_t>(nVoice)].m_bSounding ? 1 : 0;
    return nCount;
}

CRetuneReadout CRetuneEngine::Readout() const
{
    CRetuneReadout Readout;
    // Each atomic is read separately, so a count and a last note may come from different moments.
    Readout.m_nNotesPassed = m_nNotesPassed.load(std::memory_order_relaxed);
    const std::uint32_t nLast = m_nLastNote.load(std::memory_order_relaxed);
    // NO_NOTE means no note has been packed yet and leaves the -1 defaults; the channels are made
    // 1-based here.
    if (nLast != NO_NOTE)
    {
        Readout.m_nLastInChannel = Byte(nLast, 24) + 1;
        Readout.m_nLastInKey = Byte(nLast, 16);
        Readout.m_nLastOutChannel = Byte(nLast, 8) + 1;
        Readout.m_nLastOutKey = Byte(nLast, 0);
    }
    Readout.m_nOutOfReach = m_nOutOfReach.load(std::memory_order_relaxed);
    const std::uint32_t nReach = m_nLastOutOfReach.load(std::memory_order_relaxed);
    if (nReach != NO_NOTE)
    {
        Readout.m_nOutOfReachChannel = Byte(nReach, 8) + 1;
        Readout.m_nOutOfReachKey = Byte(nReach, 0);
    }
    return Readout;
}
} // namespace quenbar::retune
