/*
 * Builds a CTuningPlan, the MIDI tuning messages for a port's channels from a list of scales.
 * ForList gives each scale a tuning program by its list position and finds, for each channel, the
 * scale ScaleForChannel picks for it. It then adds each scale's messages through AddScaleMessages
 * and one tuning select per served channel. ForScale does this for one chosen scale, at the
 * options' bank and program, on the channels that scale is assigned to. Notes for the user gather
 * along the way. A refusal sets m_bOk to false with m_strError, and Finish then drops the messages
 * built so far.
 */
#include "mts/CTuningPlan.h"

#include <iterator>

#include "mts/FrequencyData.h"
#include "mts/TuningMessages.h"
#include "scale/ChannelRule.h"
#include "text/IntegerListText.h"

namespace quenbar::mts
{
namespace
{
// The scale at list index i becomes program i % 128 in bank i / 128, so index 129 gives bank 1,
// program 1.
constexpr int PROGRAMS_PER_BANK = 128;

std::string ScaleLabel(std::size_t nIndex, const CScaleDataset& Scale)
{
    return "Scale " + std::to_string(nIndex + 1) + " \"" + Scale.m_strName + "\"";
}

// Lists only the part of each range above PORT_CHANNELS. With PORT_CHANNELS at 16, a range from 10
// to 20 is cut to 17 to 20.
void NoteFarChannels(CTuningPlan& Plan, std::size_t nIndex, const CScaleDataset& Scale)
{
    std::vector<std::string> vstrFar;
    for (const CChannelRange& Range : Scale.m_lstChannelRanges)
    {
        if (Range.m_nLast <= PORT_CHANNELS)
            continue;
        CChannelRange Far(std::max(Range.m_nFirst, PORT_CHANNELS + 1), Range.m_nLast);
        vstrFar.push_back(Far.ToText());
    }
    if (vstrFar.empty())
        return;
    std::string strList;
    for (const std::string& strRange : vstrFar)
        strList += (strList.empty() ? "" : ", ") + strRange;
    Plan.m_vstrNotes.push_back(ScaleLabel(nIndex, Scale) + " is assigned to channels above 16 (" +
                               strList + "), which one MIDI port does not reach.");
}

// The tuning messages of one scale, added to the plan; false when refused.
bool AddScaleMessages(CTuningPlan& Plan, std::size_t nIndex, const CScaleDataset& Scale,
                      EMessageKind eKind, int nDevice, std::optional<int> nBank, int nProgram,
                      ChannelMask Channels)
{
    const auto adFreq = KeyFrequencies(Scale);
    CMessageResult Result;
    switch (eKind)
    {
    case EMessageKind::BULK:
        // Bank 0 or no bank passes; any other bank is refused with a pointer to the key-based
        // dump.
        if (nBank && *nBank != 0)
        {
            Plan.m_bOk = false;
            Plan.m_strError = ScaleLabel(nIndex, Scale) + " needs tuning bank " +
                              std::to_string(*nBank) +
                              ", and the bulk tuning dump reaches bank 0 only: use the "
                              "key-based dump with bank.";
            return false;
        }
        Result = MakeBulkDump(adFreq, Scale.m_strName, nDevice, nProgram);
        break;
    case EMessageKind::BANK:
        // With no bank, the bank dump goes to bank 0.
        Result = MakeBankDump(adFreq, Scale.m_strName, nDevice, nBank.value_or(0), nProgram);
        break;
    case EMessageKind::NOTES:
        Result = MakeNoteChanges(adFreq, nDevice, nBank, nProgram);
        break;
    case EMessageKind::OCTAVE1:
    case EMessageKind::OCTAVE2:
        // The octave forms take the channel mask instead of a bank and program.
        Result =
            MakeOctaveTuning(adFreq, eKind == EMessageKind::OCTAVE1 ? 1 : 2, Channels, nDevice);
        break;
    }
    if (!Result.m_bOk)
    {
        Plan.m_bOk = false;
        Plan.m_strError = ScaleLabel(nIndex, Scale) + ": " + Result.m_strError;
        return false;
    }
    Plan.m_lstSysex.insert(Plan.m_lstSysex.end(), Result.m_lstMessages.begin(),
                           Result.m_lstMessages.end());
    // Records the size of m_lstSysex after each scale whose messages were added: two scales of 1
    // and 3 messages give ends 1 and 4.
    Plan.m_vnScaleEnds.push_back(Plan.m_lstSysex.size());
    // The total counts every scale, while the note names this scale's share.
    Plan.m_nClamped += Result.m_nClamped;
    if (Result.m_nClamped > 0)
        Plan.m_vstrNotes.push_back(
            ScaleLabel(nIndex, Scale) + ": " + std::to_string(Result.m_nClamped) +
            " key(s) outside 8.1758 Hz to 13289.75 Hz, clamped to the nearest end.");
    return true;
}

// The select's error text is passed on without a scale label.
bool AddSelect(CTuningPlan& Plan, int nChannel, std::optional<int> nBank, int nProgram)
{
    CMessageResult Result = MakeTuningSelect(nChannel, nBank, nProgram);
    if (!Result.m_bOk)
    {
        Plan.m_bOk = false;
        Plan.m_strError = Result.m_strError;
        return false;
    }
    Plan.m_lstSelects.insert(Plan.m_lstSelects.end(), Result.m_lstMessages.begin(),
                             Result.m_lstMessages.end());
    return true;
}

bool IsOctaveForm(EMessageKind eKind)
{
    return eKind == EMessageKind::OCTAVE1 || eKind == EMessageKind::OCTAVE2;
}

// A failed plan built before any message exists.
CTuningPlan Failed(std::string strError)
{
    CTuningPlan Plan;
    Plan.m_bOk = false;
    Plan.m_strError = std::move(strError);
    return Plan;
}

// A plan that failed keeps no half-built messages.
CTuningPlan& Finish(CTuningPlan& Plan)
{
    // Notes, the error and the clamped count stay as they are.
    if (!Plan.m_bOk)
    {
        Plan.m_lstSysex.clear();
        Plan.m_lstSelects.clear();
        Plan.m_vnScaleEnds.clear();
    }
    return Plan;
}
} // namespace

// Names must match exactly, in lower case; anything else gives nullopt.
std::optional<EMessageKind> MessageKindFromName(const std::string& strName)
{
    if (strName == "bulk")
        return EMessageKind::BULK;
    if (strName == "bank")
        return EMessageKind::BANK;
    if (strName == "notes")
        return EMessageKind::NOTES;
    if (strName == "octave1")
        return EMessageKind::OCTAVE1;
    if (strName == "octave2")
        return EMessageKind::OCTAVE2;
    return std::nullopt;
}

CTuningPlan CTuningPlan::ForList(const std::list<CScaleDataset>& lstScales,
                                 const CPlanOptions& Options)
{
    if (lstScales.empty())
        return Failed("The list holds no scale.");
    CTuningPlan Plan;

    // The scale each channel of the port gets, by the channel rule.
    std::vector<std::optional<std::size_t>> vnScaleOf(PORT_CHANNELS + 1);
    std::vector<int> vnUnserved;
    for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
    {
        vnScaleOf[static_cast<std::size_t>(nChannel)] = ScaleForChannel(lstScales, nChannel);
        if (!vnScaleOf[static_cast<std::size_t>(nChannel)])
            vnUnserved.push_back(nChannel);
    }

    std::size_t nIndex = 0;
    for (const CScaleDataset& Scale : lstScales)
    {
        const int nProgram = static_cast<int>(nIndex % PROGRAMS_PER_BANK);
        const int nBank = static_cast<int>(nIndex / PROGRAMS_PER_BANK);
        ChannelMask Channels = 0;
        for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
        {
            // An empty optional never equals nIndex. Channel n sets bit n - 1, so channels 1 and 3
            // give 0b101.
            if (vnScaleOf[static_cast<std::size_t>(nChannel)] == nIndex)
                Channels |= static_cast<ChannelMask>(1u << (nChannel - 1));
        }
        NoteFarChannels(Plan, nIndex, Scale);
        // A scale skipped here still advances nIndex, so the scales after it keep their banks and
        // programs.
        if (IsOctaveForm(Options.m_eKind) && Channels == 0)
        {
            Plan.m_vstrNotes.push_back(ScaleLabel(nIndex, Scale) +
                                       " tunes no channel from 1 to 16, so no octave tuning "
                                       "is sent for it.");
        }
        else
        {
            // Bank 0 keeps the shorter forms that every receiver knows.
            const std::optional<int> nBankOfScale =
                Options.m_eKind == EMessageKind::NOTES && nBank == 0 ? std::nullopt
                                                                     : std::optional<int>(nBank);
            if (!AddScaleMessages(Plan, nIndex, Scale, Options.m_eKind, Options.m_nDevice,
                                  nBankOfScale, nProgram, Channels))
                return Finish(Plan);
        }
        ++nIndex;
    }

    // The octave forms tune channels directly; the others need selects.
    if (!IsOctaveForm(Options.m_eKind))
    {
        for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
        {
            const auto nScale = vnScaleOf[static_cast<std::size_t>(nChannel)];
            // The bank and program are derived from the scale's index as above, so each select
            // points at the program its scale was tuned into.
            if (nScale && !AddSelect(Plan, nChannel, static_cast<int>(*nScale / PROGRAMS_PER_BANK),
                                     static_cast<int>(*nScale % PROGRAMS_PER_BANK)))
                return Finish(Plan);
        }
    }
    // One note names every channel that no scale serves.
    if (!vnUnserved.empty())
        Plan.m_vstrNotes.push_back("No scale serves channel(s) " + IntegerListText(vnUnserved) +
                                   ": they keep their own tuning.");
    return Finish(Plan);
}

CTuningPlan CTuningPlan::ForScale(const std::list<CScaleDataset>& lstScales, std::size_t nIndex,
                                  const CPlanOptions& Options)
{
    if (nIndex >= lstScales.size())
        return Failed("There is no scale " + std::to_string(nIndex + 1) + "; the list holds " +
                      std::to_string(lstScales.size()) + ".");
    // std::next walks the list from the front, one element at a time.
    const CScaleDataset& Scale = *std::next(lstScales.begin(), static_cast<long>(nIndex));
    CTuningPlan Plan;
    NoteFarChannels(Plan, nIndex, Scale);

    std::vector<int> vnChannels;
    ChannelMask Channels = 0;
    for (int nChannel = 1; nChannel <= PORT_CHANNELS; ++nChannel)
    {
        // A scale with no channel ranges counts as assigned to every port channel.
        if (Scale.m_lstChannelRanges.empty() || AssignsChannel(Scale, nChannel))
        {
            vnChannels.push_back(nChannel);
            Channels |= static_cast<ChannelMask>(1u << (nChannel - 1));
        }
    }
    if (vnChannels.empty())
    {
        // The octave forms tune channels themselves; the tuning of the other
        // forms stands on its own, and only its selects need a channel.
        if (IsOctaveForm(Options.m_eKind))
            return Failed(ScaleLabel(nIndex, Scale) + " is assigned to no channel from 1 to 16.");
        Plan.m_vstrNotes.push_back(ScaleLabel(nIndex, Scale) +
                                   " is assigned to no channel from 1 to 16, so no channel "
                                   "select goes with its tuning.");
    }

    // ForScale uses the bank and program from the options, not from the scale's position.
    if (!AddScaleMessages(Plan, nIndex, Scale, Options.m_eKind, Options.m_nDevice, Options.m_nBank,
                          Options.m_nProgram, Channels))
        return Finish(Plan);
    if (!IsOctaveForm(Options.m_eKind))
    {
        for (int nChannel : vnChannels)
        {
            // With no bank, the selects name bank 0.
            if (!AddSelect(Plan, nChannel, Options.m_nBank.value_or(0), Options.m_nProgram))
                return Finish(Plan);
        }
    }
    return Finish(Plan);
}

std::vector<CMidiMessage> CTuningPlan::AllMessages() const
{
    // Returns a copy of the tuning messages followed by the selects.
    std::vector<CMidiMessage> lstAll = m_lstSysex;
    lstAll.insert(lstAll.end(), m_lstSelects.begin(), m_lstSelects.end());
    return lstAll;
}
} // namespace quenbar::mts
