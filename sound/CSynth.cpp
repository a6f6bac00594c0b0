/*
 * Plays note events on a fixed array of voices and mixes them to mono. NoteOn looks up a pitch in
 * the current channel tables, or in equal temperament when none are set. It reuses a voice already
 * on that key or takes one from PickVoice, and stamps it with a rising age. NoteOff and each
 * channel's pedal state decide when voices let go. Render sums the active voices block by block
 * and passes each sample through the soft limiter.
 */
#include "sound/CSynth.h"

#include <algorithm>
#include <cmath>

namespace quenbar
{
namespace
{
// Built once. The constructor calls it so that the first use during rendering finds it already
// made.
const CChannelTables& DefaultTables()
{
    static const CChannelTables Tables;
    return Tables;
}

bool ValidChannel(int nChannel)
{
    return nChannel >= 0 && nChannel < SYNTH_CHANNEL_COUNT;
}

bool ValidNote(int nNote)
{
    return nNote >= 0 && nNote < SYNTH_NOTE_COUNT;
}
} // namespace

CSynth::CSynth(double dSampleRate) : m_dSampleRate(dSampleRate)
{
    DefaultTables();
}

void CSynth::SetSampleRate(double dSampleRate)
{
    // Voices are cleared before the rate changes, since they were started at the old rate.
    Clear();
    m_dSampleRate = dSampleRate;
}

void CSynth::SetTables(const CChannelTables* pTables)
{
    m_pTables = pTables;
}

void CSynth::Handle(const CSynthEvent& Event)
{
    switch (Event.m_eType)
    {
    case CSynthEvent::EType::NoteOn:
        NoteOn(Event.m_nChannel, Event.m_nData1, Event.m_nData2);
        break;
    case CSynthEvent::EType::NoteOff:
        NoteOff(Event.m_nChannel, Event.m_nData1);
        break;
    case CSynthEvent::EType::Controller:
        ControlChange(Event.m_nChannel, Event.m_nData1, Event.m_nData2);
        break;
    case CSynthEvent::EType::Tables:
        SetTables(Event.m_pTables);
        break;
    }
}

double CSynth::NoteFrequency(int nChannel, int nNote) const
{
    if (!ValidChannel(nChannel) || !ValidNote(nNote))
        return 0.0;
    const CChannelTables& Tables = m_pTables != nullptr ? *m_pTables : DefaultTables();
    const double dFreq =
        Tables.m_vTables[static_cast<std::size_t>(nChannel)][static_cast<std::size_t>(nNote)];
    // Also returns 0 when CSynthVoice::HarmonicCount gives none for this frequency at the current
    // rate; NoteOn then treats the note as unplayable.
    return CSynthVoice::HarmonicCount(dFreq, m_dSampleRate) > 0 ? dFreq : 0.0;
}

// Ages come from m_nNextAge, so a smaller age means struck earlier. With equal ages the first
// voice in the array wins, since only a strictly smaller age replaces the pick.
CSynthVoice& CSynth::PickVoice()
{
    // A free voice; else the oldest released one; else the oldest of all.
    CSynthVoice* pOldestReleased = nullptr;
    CSynthVoice* pOldest = nullptr;
    for (CSynthVoice& Voice : m_vVoices)
    {
        if (Voice.IsIdle())
            return Voice;
        if (Voice.IsReleasing() &&
            (pOldestReleased == nullptr || Voice.Age() < pOldestReleased->Age()))
            pOldestReleased = &Voice;
        if (pOldest == nullptr || Voice.Age() < pOldest->Age())
            pOldest = &Voice;
    }
    return pOldestReleased != nullptr ? *pOldestReleased : *pOldest;
}

void CSynth::NoteOn(int nChannel, int nNote, int nVelocity)
{
    if (!ValidChannel(nChannel) || !ValidNote(nNote))
        return;
    // A velocity of 0 counts as a key release, as in MIDI.
    if (nVelocity <= 0)
    {
        NoteOff(nChannel, nNote);
        return;
    }
    // A key struck again while it still sounds goes on in its voice (a key
    // repeat may end and strike a held key many times a second): a second
    // voice at the same pitch would beat against the first.
    CSynthVoice* pSounding = nullptr;
    // Of all voices on this channel and note, the one with the highest age is kept and every other
    // one is released. With ages 3 and 7, the voice of age 3 releases and the voice of age 7 is
    // restruck.
    for (CSynthVoice& Voice : m_vVoices)
    {
        if (!Voice.IsOnChannel(nChannel) || Voice.Note() != nNote)
            continue;
        if (pSounding != nullptr && pSounding->Age() > Voice.Age())
        {
            Voice.Release();
            continue;
        }
        if (pSounding != nullptr)
            pSounding->Release();
        pSounding = &Voice;
    }
    const double dFreq = NoteFrequency(nChannel, nNote);
    // An unplayable pitch releases the held voice rather than leaving it sounding at its old
    // frequency.
    if (dFreq <= 0.0)
    {
        if (pSounding != nullptr)
            pSounding->Release();
        return;
    }
    if (pSounding != nullptr)
        pSounding->Restrike(dFreq, nVelocity, m_dSampleRate, m_nNextAge++);
    else
        PickVoice().Start(nChannel, nNote, dFreq, nVelocity, m_dSampleRate, m_nNextAge++);
}

void CSynth::NoteOff(int nChannel, int nNote)
{
    if (!ValidChannel(nChannel))
        return;
    // Voices get the pedal state at key-up; lifting the pedal later reaches them through PedalUp
    // in ControlChange.
    const bool bPedal = m_vbPedalDown[static_cast<std::size_t>(nChannel)];
    for (CSynthVoice& Voice : m_vVoices)
    {
        if (Voice.Holds(nChannel, nNote))
            Voice.KeyUp(bPedal);
    }
}

void CSynth::ControlChange(int nChannel, int nController, int nValue)
{
    if (!ValidChannel(nChannel))
        return;
    bool& bPedal = m_vbPedalDown[static_cast<std::size_t>(nChannel)];
    switch (nController)
    {
    case CC_SUSTAIN:
        // Values of 64 and up press the pedal. Lower values act only when the pedal was down, so
        // repeated pedal-up messages do nothing.
        if (nValue >= 64)
        {
            bPedal = true;
        }
        else if (bPedal)
        {
            bPedal = false;
            for (CSynthVoice& Voice : m_vVoices)
                if (Voice.IsOnChannel(nChannel))
                    Voice.PedalUp();
        }
        break;
    case CC_RESET_CONTROLLERS:
        // Resetting controllers here only lifts the sustain pedal.
        ControlChange(nChannel, CC_SUSTAIN, 0);
        break;
    case CC_ALL_NOTES_OFF:
        for (CSynthVoice& Voice : m_vVoices)
            if (Voice.IsOnChannel(nChannel))
                Voice.Release();
        break;
    case CC_ALL_SOUND_OFF:
        for (CSynthVoice& Voice : m_vVoices)
            if (Voice.IsOnChannel(nChannel))
                Voice.Silence();
        break;
    default:
        break;
    }
}

void CSynth::AllNotesOff()
{
    // Release is called directly, so a held pedal keeps no voice sounding.
    m_vbPedalDown.fill(false);
    for (CSynthVoice& Voice : m_vVoices)
        Voice.Release();
}

void CSynth::Clear()
{
    m_vbPedalDown.fill(false);
    for (CSynthVoice& Voice : m_vVoices)
        Voice.Clear();
}

double CSynth::Limit(double dValue)
{
    const double dMagnitude = std::fabs(dValue);
    if (dMagnitude <= LIMIT_KNEE)
        return dValue;
    // tanh keeps the slope continuous at the knee and approaches the ceiling.
    constexpr double ROOM = LIMIT_CEILING - LIMIT_KNEE;
    // For an input of 0.8: ROOM is 0.45 and tanh(0.667) ≈ 0.583, giving 0.5 + 0.45 × 0.583 ≈
    // 0.762. The min keeps rounding from going past the ceiling, and copysign restores the sign.
    const double dLimited = LIMIT_KNEE + ROOM * std::tanh((dMagnitude - LIMIT_KNEE) / ROOM);
    return std::copysign(std::min(dLimited, LIMIT_CEILING), dValue);
}

void CSynth::Render(float* pOut, std::size_t nFrames)
{
    while (nFrames > 0)
    {
        // m_vdMix holds BLOCK_FRAMES samples, so 600 frames render as 256, 256 and 88, each block
        // mixed from zero.
        const std::size_t nBlock = std::min(nFrames, BLOCK_FRAMES);
        std::fill_n(m_vdMix.begin(), nBlock, 0.0);
        for (CSynthVoice& Voice : m_vVoices)
            if (!Voice.IsIdle())
                Voice.Render(m_vdMix.data(), nBlock);
        for (std::size_t i = 0; i < nBlock; ++i)
            pOut[i] = static_cast<float>(Limit(m_vdMix[i]));
        pOut += nBlock;
        nFrames -= nBlock;
    }
}

int CSynth::ActiveVoices() const
{
    return static_cast<int>(std::count_if(m_vVoices.begin(), m_vVoices.end(),
                                          [](const CSynthVoice& Voice)
                                          { return !Voice.IsIdle(); }));
}

bool CSynth::Holds(int nChannel, int nNote) const
{
    return std::any_of(m_vVoices.begin(), m_vVoices.end(),
                       [&](const CSynthVoice& Voice) { return Voice.Holds(nChannel, nNote); });
}

bool CSynth::Sounds(int nChannel, int nNote) const
{
    return std::any_of(m_vVoices.begin(), m_vVoices.end(),
                       [&](const CSynthVoice& Voice)
                       { return Voice.IsOnChannel(nChannel) && Voice.Note() == nNote; });
}
} // namespace quenbar
