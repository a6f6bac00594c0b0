#include "mts/LiveTuningChanges.h"

#include <algorithm>
#include <optional>
#include <set>

#include "mts/FrequencyData.h"
#include "scale/ChannelRule.h"

namespace quenbar::mts
{
namespace
{
constexpr int PROGRAMS_PER_BANK = 128;
// The sub-IDs of single-note tuning changes, without and with a bank.
constexpr std::uint8_t NOTE_CHANGE = 0x02;
constexpr std::uint8_t NOTE_CHANGE_BANK = 0x07;
} // namespace

ListKeyFrequencies ListFrequencies(const std::list<CScaleDataset>& lstScales)
{
    ListKeyFrequencies vFreq;
    vFreq.reserve(lstScales.size());
    for (const CScaleDataset& Scale : lstScales)
        vFreq.push_back(KeyFrequencies(Scale));
    return vFreq;
}

CMessageResult MakeKeyChanges(const std::array<double, NOTE_COUNT>& adFreq,
                              const std::vector<int>& vnKeys, int nDevice, std::optional<int> nBank,
                              int nProgram)
{
    CMessageResult Result;
    const auto IsSevenBits = [](int nValue) { return nValue >= 0 && nValue <= 0x7F; };
    if (!IsSevenBits(nDevice) || !IsSevenBits(nProgram) || (nBank && !IsSevenBits(*nBank)))
    {
        Result.m_bOk = false;
        Result.m_strError = "The device, bank and program must lie from 0 to 127.";
        return Result;
    }
    for (std::size_t nFirst = 0; nFirst < vnKeys.size(); nFirst += MAX_NOTE_CHANGES)
    {
        const std::size_t nCount = std::min<std::size_t>(MAX_NOTE_CHANGES, vnKeys.size() - nFirst);
        CMidiMessage Message{SYSEX_START, UNIVERSAL_REAL_TIME, static_cast<std::uint8_t>(nDevice),
                             SUB_ID_TUNING, nBank ? NOTE_CHANGE_BANK : NOTE_CHANGE};
        if (nBank)
            Message.push_back(static_cast<std::uint8_t>(*nBank));
        Message.push_back(static_cast<std::uint8_t>(nProgram));
        Message.push_back(static_cast<std::uint8_t>(nCount));
        for (std::size_t i = nFirst; i < nFirst + nCount; ++i)
        {
            const int nKey = std::clamp(vnKeys[i], 0, NOTE_COUNT - 1);
            bool bClamped = false;
            const CFrequencyData Data =
                EncodeFrequency(adFreq[static_cast<std::size_t>(nKey)], &bClamped);
            if (bClamped)
                ++Result.m_nClamped;
            Message.insert(Message.end(), {static_cast<std::uint8_t>(nKey), Data.m_nKey,
                                           Data.m_nHigh, Data.m_nLow});
        }
        Message.push_back(SYSEX_END);
        Result.m_lstMessages.push_back(std::move(Message));
    }
    return Result;
}

std::vector<CMidiMessage> MakeLiveChanges(const ListKeyFrequencies& vBefore,
                                          const std::list<CScaleDataset>& lstAfter, int nDevice)
{
    std::vector<CMidiMessage> vMessages;
    if (vBefore.size() != lstAfter.size())
        return vMessages;
    // Only scales a channel plays: the others are selected nowhere.
    std::set<std::size_t> setServed;
    for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
    {
        if (const std::optional<std::size_t> optIndex = ScaleForChannel(lstAfter, nChannel))
            setServed.insert(*optIndex);
    }
    std::size_t nIndex = 0;
    for (const CScaleDataset& Scale : lstAfter)
    {
        if (setServed.count(nIndex) != 0)
        {
            const std::array<double, NOTE_COUNT> adAfter = KeyFrequencies(Scale);
            std::vector<int> vnChanged;
            for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
            {
                const auto k = static_cast<std::size_t>(nKey);
                if (!(EncodeFrequency(adAfter[k]) == EncodeFrequency(vBefore[nIndex][k])))
                    vnChanged.push_back(nKey);
            }
            const int nBank = static_cast<int>(nIndex / PROGRAMS_PER_BANK);
            // Bank 0 keeps the shorter form, as the plan sends it.
            const CMessageResult Result = MakeKeyChanges(
                adAfter, vnChanged, nDevice, nBank == 0 ? std::nullopt : std::optional<int>(nBank),
                static_cast<int>(nIndex % PROGRAMS_PER_BANK));
            if (Result.m_bOk)
                vMessages.insert(vMessages.end(), Result.m_lstMessages.begin(),
                                 Result.m_lstMessages.end());
        }
        ++nIndex;
    }
    return vMessages;
}
} // namespace quenbar::mts
