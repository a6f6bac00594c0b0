/*
 * Passes events from the editor and MIDI threads to the audio thread through queues and applies
 * them at the start of each Render. New tables are copied on the editor thread, sent as pointers
 * and kept alive in m_lstTables. When the audio thread swaps tables it returns the old pointer
 * through m_RetiredQueue, and the editor thread frees it at its next SendUnsentTables.
 */
#include "sound/CSynthEngine.h"

#include <algorithm>
#include <cstdint>

namespace quenbar
{
namespace
{
CSynthEvent MakeEvent(CSynthEvent::EType eType, int nChannel, int nData1, int nData2)
{
    CSynthEvent Event;
    Event.m_eType = eType;
    // Clamping fits values into the byte fields: a velocity of 200 becomes 127. A channel such as
    // 20 passes through, and CSynth ignores it.
    Event.m_nChannel = static_cast<std::uint8_t>(std::clamp(nChannel, 0, 255));
    Event.m_nData1 = static_cast<std::uint8_t>(std::clamp(nData1, 0, 127));
    Event.m_nData2 = static_cast<std::uint8_t>(std::clamp(nData2, 0, 127));
    return Event;
}
} // namespace

CSynthEngine::CSynthEngine(double dSampleRate) : m_Synth(dSampleRate)
{
    // The first tables are in place before any thread renders.
    m_Synth.SetTables(m_lstTables.emplace_back(std::make_unique<CChannelTables>()).get());
}

CSynthEngine::~CSynthEngine() = default;

bool CSynthEngine::PostEditor(const CSynthEvent& Event)
{
    // Waiting tables go into the queue ahead of this event, so a note posted after SetTables does
    // not overtake them.
    SendUnsentTables();
    return m_EditorQueue.try_enqueue(Event);
}

bool CSynthEngine::NoteOn(int nChannel, int nNote, int nVelocity)
{
    // Checked before MakeEvent, whose clamp would turn note 200 into note 127.
    if (nNote < 0 || nNote >= SYNTH_NOTE_COUNT)
        return false;
    return PostEditor(MakeEvent(CSynthEvent::EType::NoteOn, nChannel, nNote, nVelocity));
}

bool CSynthEngine::NoteOff(int nChannel, int nNote)
{
    if (nNote < 0 || nNote >= SYNTH_NOTE_COUNT)
        return false;
    return PostEditor(MakeEvent(CSynthEvent::EType::NoteOff, nChannel, nNote, 0));
}

bool CSynthEngine::ControlChange(int nChannel, int nController, int nValue)
{
    return PostEditor(MakeEvent(CSynthEvent::EType::Controller, nChannel, nController, nValue));
}

bool CSynthEngine::AllNotesOff()
{
    bool bAll = true;
    for (int nChannel = 0; nChannel < SYNTH_CHANNEL_COUNT; ++nChannel)
    {
        // The call comes first in each &&, so a refused event does not skip the remaining calls.
        bAll = ControlChange(nChannel, CC_SUSTAIN, 0) && bAll;
        bAll = ControlChange(nChannel, CC_ALL_NOTES_OFF, 0) && bAll;
    }
    return bAll;
}

void CSynthEngine::SetTables(const CChannelTables& Tables)
{
    // A waiting copy is overwritten in place, so only the newest tables wait.
    if (m_pUnsent)
        *m_pUnsent = Tables;
    else
        m_pUnsent = std::make_unique<CChannelTables>(Tables);
    SendUnsentTables();
}

void CSynthEngine::SendUnsentTables()
{
    FreeRetiredTables();
    if (!m_pUnsent)
        return;
    CSynthEvent Event;
    Event.m_eType = CSynthEvent::EType::Tables;
    Event.m_pTables = m_pUnsent.get();
    // Every table in the queue comes back at most once, so the retired queue
    // (larger than this one) can always take it without allocating.
    if (m_EditorQueue.try_enqueue(Event))
        m_lstTables.push_back(std::move(m_pUnsent));
}

void CSynthEngine::FreeRetiredTables()
{
    const CChannelTables* pRetired = nullptr;
    // Each returned pointer frees the list entry that owns it.
    while (m_RetiredQueue.try_dequeue(pRetired))
    {
        m_lstTables.remove_if([pRetired](const std::unique_ptr<CChannelTables>& p)
                              { return p.get() == pRetired; });
    }
}

bool CSynthEngine::ReceiveMidi(const unsigned char* pBytes, std::size_t nSize)
{
    CSynthEvent Event;
    if (!CSynthEvent::FromMidi(pBytes, nSize, Event))
        return false;
    return m_MidiQueue.try_enqueue(Event);
}

void CSynthEngine::Apply(const CSynthEvent& Event)
{
    if (Event.m_eType == CSynthEvent::EType::Tables)
    {
        const CChannelTables* pOld = m_Synth.Tables();
        m_Synth.SetTables(Event.m_pTables);
        // The audio thread never frees tables; the old ones go back to the editor thread.
        if (pOld != nullptr && pOld != Event.m_pTables)
            m_RetiredQueue.try_enqueue(pOld);
        return;
    }
    m_Synth.Handle(Event);
}

void CSynthEngine::TakeEvents()
{
    CSynthEvent Event;
    // Within each call, editor events are applied before MIDI events.
    while (m_EditorQueue.try_dequeue(Event))
        Apply(Event);
    while (m_MidiQueue.try_dequeue(Event))
        Apply(Event);
}

void CSynthEngine::Render(float* pOut, std::size_t nFrames)
{
    TakeEvents();
    m_Synth.Render(pOut, nFrames);
}

void CSynthEngine::Reset(double dSampleRate)
{
    // No other thread renders now, so this thread may take the consumer's part.
    TakeEvents();
    // SetSampleRate clears every voice, so notes just applied from the queue end silent.
    m_Synth.SetSampleRate(dSampleRate);
    if (m_pUnsent)
    {
        // Unsent tables are installed directly and the previous ones are freed at once, since no
        // audio thread holds them now.
        const CChannelTables* pOld = m_Synth.Tables();
        m_Synth.SetTables(m_lstTables.emplace_back(std::move(m_pUnsent)).get());
        m_lstTables.remove_if([pOld](const std::unique_ptr<CChannelTables>& p)
                              { return p.get() == pOld; });
    }
    FreeRetiredTables();
}

void CSynthEngine::PrepareStream(double dSampleRate)
{
    // The consumer's side alone: the queues and the tables stay the editor's.
    m_Synth.SetSampleRate(dSampleRate);
}
} // namespace quenbar
