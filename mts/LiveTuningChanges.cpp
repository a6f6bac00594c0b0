/*
 * Turns a change in a list of scales into tuning messages. ListFrequencies records the key
 * frequencies before the change. ChangedScales keeps only the scales that some channel 1..16
 * selects and whose encoded key bytes differ. MakeLiveChangesAs then builds, for each changed
 * scale, the message kind the list was sent in, with scale i on program i % 128 of bank i / 128.
 * MakeKeyChanges packs keys into single-note tuning changes. Any failure discards every message
 * and names the scale.
 */
#include "mts/LiveTuningChanges.h"

#include <algorithm>
#include <optional>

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
    // Device, bank and program each go into one data byte, which must keep its top bit clear. An
    // absent bank is not checked.
    if (!IsSevenBits(nDevice) || !IsSevenBits(nProgram) || (nBank && !IsSevenBits(*nBank)))
    {
        Result.m_bOk = false;
        Result.m_strError = "The device, bank and program must lie from 0 to 127.";
        return Result;
    }
    // Keys are split into groups of at most MAX_NOTE_CHANGES, one message each with the group's
    // own count. An empty key list gives no message and an ok result.
    for (std::size_t nFirst = 0; nFirst < vnKeys.size(); nFirst += MAX_NOTE_CHANGES)
    {
        const std::size_t nCount = std::min<std::size_t>(MAX_NOTE_CHANGES, vnKeys.size() - nFirst);
        // The bank byte follows the sub-ID only in the banked form, which the presence of nBank
        // chooses.
        CMidiMessage Message{SYSEX_START, UNIVERSAL_REAL_TIME, static_cast<std::uint8_t>(nDevice),
                             SUB_ID_TUNING, nBank ? NOTE_CHANGE_BANK : NOTE_CHANGE};
        if (nBank)
            Message.push_back(static_cast<std::uint8_t>(*nBank));
        Message.push_back(static_cast<std::uint8_t>(nProgram));
        Message.push_back(static_cast<std::uint8_t>(nCount));
        for (std::size_t i = nFirst; i < nFirst + nCount; ++i)
        {
            // A key outside 0..127 is clamped before it indexes adFreq. The clamped number is what
            // gets written, so two out-of-range keys can land on the same key.
            const int nKey = std::clamp(vnKeys[i], 0, NOTE_COUNT - 1);
            bool bClamped = false;
            const CFrequencyData Data =
                EncodeFrequency(adFreq[static_cast<std::size_t>(nKey)], &bClamped);
            if (bClamped)
                ++Result.m_nClamped;
            // Each key takes four bytes: its number, then its frequency's key, high and low bytes.
            Message.insert(Message.end(), {static_cast<std::uint8_t>(nKey), Data.m_nKey,
                                           Data.m_nHigh, Data.m_nLow});
        }
        Message.push_back(SYSEX_END);
        Result.m_lstMessages.push_back(std::move(Message));
    }
    return Result;
}

namespace
{
// One scale of the list that a channel 1..16 plays and whose frequency bytes
// changed: where it stands, its keys now, the keys that changed and the
// channels it plays.
struct CChangedScale
{
    std::size_t m_nIndex = 0;
    const CScaleDataset* m_pScale = nullptr;
    std::array<double, NOTE_COUNT> m_adFreq{};
    std::vector<int> m_vnKeys;
    ChannelMask m_Channels = 0;
};

std::vector<CChangedScale> ChangedScales(const ListKeyFrequencies& vBefore,
                                         const std::list<CScaleDataset>& lstAfter)
{
    std::vector<CChangedScale> vChanged;
    // Lists of unequal length yield no changed scales, so every caller then produces no messages
    // and no error.
    if (vBefore.size() != lstAfter.size())
        return vChanged;
    // Only scales a channel plays: the others are selected nowhere.
    std::vector<ChannelMask> vChannels(lstAfter.size(), 0);
    // Each channel belongs to the scale ScaleForChannel names, marked by bit nChannel - 1, so
    // channel 1 is bit 0 and channel 16 is bit 15. A scale may collect several channels.
    for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
    {
        if (const std::optional<std::size_t> optIndex = ScaleForChannel(lstAfter, nChannel))
            vChannels[*optIndex] |= static_cast<ChannelMask>(1u << (nChannel - 1));
    }
    std::size_t nIndex = 0;
    for (const CScaleDataset& Scale : lstAfter)
    {
        if (vChannels[nIndex] != 0)
        {
            CChangedScale Changed;
            Changed.m_nIndex = nIndex;
            // The pointer refers to an element of lstAfter and is used only while that list is
            // still in scope.
            Changed.m_pScale = &Scale;
            Changed.m_adFreq = KeyFrequencies(Scale);
            Changed.m_Channels = vChannels[nIndex];
            for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
            {
                const auto k = static_cast<std::size_t>(nKey);
                // Comparing encoded bytes instead of doubles skips changes too small to alter what
                // would be sent. It also treats two frequencies clamped to the same bytes as
                // unchanged.
                if (!(EncodeFrequency(Changed.m_adFreq[k]) == EncodeFrequency(vBefore[nIndex][k])))
                    Changed.m_vnKeys.push_back(nKey);
            }
            if (!Changed.m_vnKeys.empty())
                vChanged.push_back(std::move(Changed));
        }
        ++nIndex;
    }
    return vChanged;
}
} // namespace

std::vector<CMidiMessage> MakeLiveChanges(const ListKeyFrequencies& vBefore,
                                          const std::list<CScaleDataset>& lstAfter, int nDevice)
{
    const CMessageResult Result =
        MakeLiveChangesAs(EMessageKind::NOTES, vBefore, lstAfter, nDevice);
    // A failed result becomes an empty vector, and its error text is dropped.
    return Result.m_bOk ? Result.m_lstMessages : std::vector<CMidiMessage>();
}

CMessageResult MakeLiveChangesAs(EMessageKind eKind, const ListKeyFrequencies& vBefore,
                                 const std::list<CScaleDataset>& lstAfter, int nDevice)
{
    CMessageResult All;
    for (const CChangedScale& Changed : ChangedScales(vBefore, lstAfter))
    {
        // Index 130 gives bank 1 and program 2. Index 5 gives bank 0 and program 5.
        const int nBank = static_cast<int>(Changed.m_nIndex / PROGRAMS_PER_BANK);
        const int nProgram = static_cast<int>(Changed.m_nIndex % PROGRAMS_PER_BANK);
        CMessageResult Result;
        switch (eKind)
        {
        case EMessageKind::NOTES:
            // Bank 0 keeps the shorter form, as the plan sends it.
            Result =
                MakeKeyChanges(Changed.m_adFreq, Changed.m_vnKeys, nDevice,
                               nBank == 0 ? std::nullopt : std::optional<int>(nBank), nProgram);
            break;
        case EMessageKind::BULK:
        case EMessageKind::BANK:
            // A list past 128 scales was sent with the banks of the dumps.
            Result =
                eKind == EMessageKind::BULK && nBank == 0
                    ? MakeBulkDump(Changed.m_adFreq, Changed.m_pScale->m_strName, nDevice, nProgram)
                    : MakeBankDump(Changed.m_adFreq, Changed.m_pScale->m_strName, nDevice, nBank,
                                   nProgram);
            break;
        case EMessageKind::OCTAVE1:
        case EMessageKind::OCTAVE2:
            // The octave forms address channels instead of a program, so the scale's channel mask
            // is passed, along with 1 or 2 for the byte form.
            Result = MakeOctaveTuning(Changed.m_adFreq, eKind == EMessageKind::OCTAVE1 ? 1 : 2,
                                      Changed.m_Channels, nDevice, true);
            break;
        }
        // The first failure clears what was gathered from earlier scales, so the caller gets every
        // change or none. The scale number in the text counts from 1.
        if (!Result.m_bOk)
        {
            All.m_bOk = false;
            All.m_strError = "Scale " + std::to_string(Changed.m_nIndex + 1) + " \"" +
                             Changed.m_pScale->m_strName + "\": " + Result.m_strError;
            All.m_lstMessages.clear();
            return All;
        }
        All.m_nClamped += Result.m_nClamped;
        All.m_lstMessages.insert(All.m_lstMessages.end(), Result.m_lstMessages.begin(),
                                 Result.m_lstMessages.end());
    }
    return All;
}
} // namespace quenbar::mts
