#pragma once
// The retuner as the filter of a MIDI through connection: started with the
// first message or idle call and stopped with the last, all on the MIDI
// system's thread, so that the engine sees one thread only.

#include <cstddef>
#include <cstdint>

#include "midi/IMidiThrough.h"
#include "retune/CRetuneEngine.h"
#include "retune/IMidiSink.h"

namespace quenbar::retune
{
class CRetuneFilter : public midi::IMidiFilter, private IMidiSink
{
public:
    /// Engine must outlive the filter.
    explicit CRetuneFilter(CRetuneEngine& Engine) : m_Engine(Engine) {}

    void Process(const std::uint8_t* pBytes, std::size_t nSize, midi::IMidiWriter& Writer) override
    {
        Begin(Writer);
        m_Engine.Process(pBytes, nSize, *this);
    }
    void Idle(midi::IMidiWriter& Writer) override
    {
        Begin(Writer);
        m_Engine.Update(*this);
    }
    void Finish(midi::IMidiWriter& Writer) override
    {
        m_pWriter = &Writer;
        if (m_bStarted)
            m_Engine.Stop(*this);
        m_bStarted = false;
    }

private:
    void Begin(midi::IMidiWriter& Writer)
    {
        m_pWriter = &Writer;
        if (!m_bStarted)
            m_Engine.Start(*this);
        m_bStarted = true;
    }
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        m_pWriter->Write(pBytes, nSize);
    }

    CRetuneEngine& m_Engine;
    midi::IMidiWriter* m_pWriter = nullptr;
    bool m_bStarted = false;
};
} // namespace quenbar::retune
