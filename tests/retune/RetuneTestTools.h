#pragma once
// What the retuner tests share: tables with 19-equal on a channel, a sink
// that keeps every message, and a short way to play bytes in.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

#include "retune/CRetuneEngine.h"
#include "retune/IMidiSink.h"
#include "sound/CChannelTables.h"

namespace quenbar::retune::test
{
using CBytes = std::vector<std::uint8_t>;
using CMessages = std::vector<CBytes>;

/// 19 equal steps to the octave with key 60 at 261.6255653 Hz.
inline CChannelTables::CNoteTable NineteenEqual()
{
    CChannelTables::CNoteTable Table{};
    for (int nKey = 0; nKey < 128; ++nKey)
        Table[static_cast<std::size_t>(nKey)] = 261.6255653 * std::exp2((nKey - 60) / 19.0);
    return Table;
}

/// 12-equal on every channel but nChannel (1..16), which plays 19-equal.
inline CChannelTables NineteenOn(int nChannel)
{
    CChannelTables Tables;
    Tables.m_vTables[static_cast<std::size_t>(nChannel)] = NineteenEqual();
    return Tables;
}

inline constexpr double SILENT = std::numeric_limits<double>::quiet_NaN();

class CRecordingSink : public IMidiSink
{
public:
    void Write(const std::uint8_t* pBytes, std::size_t nSize) override
    {
        m_vMessages.emplace_back(pBytes, pBytes + nSize);
    }
    /// The messages written since the last call.
    CMessages Take()
    {
        CMessages vTaken;
        vTaken.swap(m_vMessages);
        return vTaken;
    }

    CMessages m_vMessages;
};

/// Feeds one message in and returns what came out of it.
inline CMessages Play(CRetuneEngine& Engine, CRecordingSink& Sink,
                      std::initializer_list<int> lstBytes)
{
    CBytes vBytes;
    for (const int nByte : lstBytes)
        vBytes.push_back(static_cast<std::uint8_t>(nByte));
    Sink.Take();
    Engine.Process(vBytes.data(), vBytes.size(), Sink);
    return Sink.Take();
}

inline CRetuneSettings MpeSettings(int nMembers = 15)
{
    CRetuneSettings Settings;
    Settings.m_eMethod = ERetuneMethod::Mpe;
    Settings.m_nMembers = nMembers;
    return Settings;
}

inline CRetuneSettings BendSettings(int nFirst = 1, int nLast = 16, double dRange = 2.0)
{
    CRetuneSettings Settings;
    Settings.m_eMethod = ERetuneMethod::ChannelBend;
    Settings.m_nFirstChannel = nFirst;
    Settings.m_nLastChannel = nLast;
    Settings.m_dBendRange = dRange;
    return Settings;
}

inline CRetuneSettings MtsSettings()
{
    CRetuneSettings Settings;
    Settings.m_eMethod = ERetuneMethod::MtsJustInTime;
    return Settings;
}
} // namespace quenbar::retune::test
