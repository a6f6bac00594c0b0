/*
 * Builds one copy of a scale dataset for each MIDI channel of a layout. LayOutChannels checks the
 * layout with CheckLayout. When the shift goes by keys (the block form or a step in degrees), it
 * gets a function that gives the cents of any key of an endless keyboard, either from a recipe
 * that still describes the base (RecipeKeys) or from the period the played keys repeat by
 * (RepeatingKeys). For each channel, CopyCents turns the channel's key or cents shift into 128
 * cents values above one shared base. The copy is then tuned, named, assigned its channel and
 * described by ShiftText, and it gets the base's recipe moved by ShiftedRecipe or loses it.
 */
#include "makescale/ChannelLayout.h"

#include <array>
#include <cmath>
#include <functional>

#include "makescale/CScaleRecipe.h"
#include "scala/CScalaExport.h"
#include "scale/CChannelRange.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/IntegerListText.h"

namespace quenbar
{
namespace
{
// Cents of every key of the endless keyboard that the scale's keys repeat
// along, above NOTE0_FREQ; empty where a key plays nothing.
using FKeyCents = std::function<std::optional<double>(std::int64_t)>;

// Returns an empty string for a usable layout, else the first sentence that refuses it. The checks
// run in order: channel range, channel count, block width, center, step.
std::string CheckLayout(const CChannelLayout& Layout)
{
    if (Layout.m_nFirst < 1 || Layout.m_nLast > MAX_MIDI_CHANNEL ||
        Layout.m_nFirst > Layout.m_nLast)
        return "The channels " + IntToString(Layout.m_nFirst) + "-" + IntToString(Layout.m_nLast) +
               " are no range of channels from 1 to " + IntToString(MAX_MIDI_CHANNEL) + ".";
    // The count of channels is m_nLast - m_nFirst + 1, so channels 1-256 pass and channels 1-257
    // are refused.
    if (Layout.m_nLast - Layout.m_nFirst >= MAX_LAYOUT_CHANNELS)
        return "A layout fills at most " + IntToString(MAX_LAYOUT_CHANNELS) + " channels.";
    // The block form ignores center and step, so it returns before they are checked; a negative
    // width also reaches this branch and is refused.
    if (Layout.m_nBlockWidth != 0)
    {
        if (Layout.m_nBlockWidth < 1 || Layout.m_nBlockWidth > NOTE_COUNT)
            return "A block of " + IntToString(Layout.m_nBlockWidth) +
                   " keys: each channel holds 1 to 128 keys.";
        return std::string();
    }
    const int nCenter = Layout.m_nCenter == 0 ? Layout.m_nFirst : Layout.m_nCenter;
    if (nCenter < Layout.m_nFirst || nCenter > Layout.m_nLast)
        return "The center channel " + IntToString(nCenter) + " lies outside the channels " +
               IntToString(Layout.m_nFirst) + "-" + IntToString(Layout.m_nLast) + ".";
    // An interval step must have finite, nonzero cents, and a NaN fails the first test. Without an
    // interval, the degree count must be nonzero.
    if (Layout.m_Step
            ? !(std::fabs(Layout.m_Step->m_dCents) > 0.0) || !std::isfinite(Layout.m_Step->m_dCents)
            : Layout.m_nStepDegrees == 0)
        return "A step of 0 gives every channel the same pitches: give a step up or down.";
    return std::string();
}

// The keys as the scale plays them, extended by the period they repeat by.
std::optional<FKeyCents> RepeatingKeys(const CScaleDataset& Base)
{
    // FindPeriod gives 0 for keys that repeat by no period; the copies then have no degrees beyond
    // key 127 to borrow.
    std::vector<double> vdFreq = CScalaExport::PlayedFrequencies(Base);
    const int nPeriod = CScalaExport::FindPeriod(vdFreq);
    if (nPeriod == 0)
        return std::nullopt;
    std::vector<double> vdCents;
    for (double dFreq : vdFreq)
        vdCents.push_back(FreqToCents(dFreq, NOTE0_FREQ));
    // The period is measured between key 0 and key nPeriod, and every key outside 0..127 is built
    // from these two.
    const double dPeriodCents = vdCents[static_cast<std::size_t>(nPeriod)] - vdCents[0];
    return FKeyCents(
        [vdCents, nPeriod, dPeriodCents](std::int64_t nKey) -> std::optional<double>
        {
            // The 128 played keys keep their own cents; only keys outside them are extended.
            if (nKey >= 0 && nKey < NOTE_COUNT)
                return vdCents[static_cast<std::size_t>(nKey)];
            // This is a floor modulo. With period 12, key -1 gives remainder 11 and quotient -1,
            // so it plays key 11 one period lower; key 130 plays key 10 raised by 10 periods.
            std::int64_t nWithin = nKey % nPeriod;
            if (nWithin < 0)
                nWithin += nPeriod;
            return vdCents[static_cast<std::size_t>(nWithin)] +
                   static_cast<double>((nKey - nWithin) / nPeriod) * dPeriodCents;
        });
}
// What a copy is: "Channel 3 of a layout: 2 steps of 3/2 up."
std::string ShiftText(const CChannelLayout& Layout, int nChannel, std::int64_t nShift)
{
    // In the block form the text names the first long-keyboard key of the channel, for example
    // channel 3 with first channel 1 and width 128 starts at key 256.
    std::string strText = "Channel " + IntToString(nChannel) + " of a layout: ";
    if (Layout.m_nBlockWidth > 0)
        return strText + "keys from " +
               IntToString(static_cast<std::int64_t>(nChannel - Layout.m_nFirst) *
                           Layout.m_nBlockWidth) +
               " of the long keyboard, " + IntToString(Layout.m_nBlockWidth) + " per channel.";
    if (nShift == 0)
        return strText + "the scale as it is.";
    // The size of the shift is written without its sign, and the sign picks "up" or "down".
    const std::int64_t nSteps = nShift < 0 ? -nShift : nShift;
    strText += IntToString(nSteps) + (nSteps == 1 ? " step of " : " steps of ");
    strText +=
        Layout.m_Step ? Layout.m_Step->ToText() : IntToString(Layout.m_nStepDegrees) + " degree(s)";
    return strText + (nShift < 0 ? " down." : " up.");
}

// The keys a recipe makes, on and beyond the 128.
FKeyCents RecipeKeys(const CMadeScale& Made)
{
    // The base frequency is turned into cents above NOTE0_FREQ once. Each key is that value plus
    // the degree cents at its distance from the base key, so no key is ever empty.
    const double dBaseCents = FreqToCents(Made.m_Placement.m_dBaseFreq, NOTE0_FREQ);
    const CPeriodicScale Scale = Made.m_Scale;
    const std::int64_t nBaseKey = Made.m_Placement.m_nBaseKey;
    return [dBaseCents, Scale, nBaseKey](std::int64_t nKey) -> std::optional<double>
    { return dBaseCents + Scale.GetDegreeCents(nKey - nBaseKey); };
}

// The recipe of a copy shifted by nKeys keys or by dCents: the base key (or
// the reference key) moves down by the keys, the frequency up by the cents.
// Empty when the keys leave 0..127 or the frequency a file.
std::optional<CScaleRecipe> ShiftedRecipe(CScaleRecipe Recipe, std::int64_t nKeys, double dCents)
{
    // Key k of the copy plays key k + nKeys of the base, so the anchoring key moves down. For
    // example, base key 60 with a shift of 12 becomes 48. Outside 0..127 the whole recipe is
    // dropped.
    const auto Move = [nKeys](int& nKey)
    {
        const std::int64_t nMoved = nKey - nKeys;
        nKey = static_cast<int>(nMoved);
        return nMoved >= 0 && nMoved < NOTE_COUNT;
    };
    // The reference key moves only when the recipe sets one (0 or above).
    if (!Move(Recipe.m_nBaseKey) || (Recipe.m_nReferenceKey >= 0 && !Move(Recipe.m_nReferenceKey)))
        return std::nullopt;
    // The cents shift raises whichever frequency anchors the recipe: the reference frequency when
    // there is a reference key, else the base frequency.
    double& dFreq = Recipe.m_nReferenceKey >= 0 ? Recipe.m_dReferenceFreq : Recipe.m_dBaseFreq;
    dFreq *= CentsToRatio(dCents);
    if (!IsFileFrequency(dFreq))
        return std::nullopt;
    return Recipe;
}
// The keys of one copy in cents above dBase: shifted by nKeyShift keys of
// KeyCents where it is given, else the base's keys moved by dCentsShift. A key
// that a tuning file cannot hold keeps its 12-tone equal-tempered pitch and is
// added to vnUnheld.
std::array<double, NOTE_COUNT> CopyCents(const CScaleDataset& Base,
                                         const std::optional<FKeyCents>& KeyCents,
                                         std::int64_t nKeyShift, double dCentsShift, double dBase,
                                         std::vector<int>& vnUnheld)
{
    // Cents above NOTE0_FREQ become cents above dBase by adding this offset.
    const double dBaseOffset = RatioToCents(NOTE0_FREQ / dBase);
    std::array<double, NOTE_COUNT> adCents{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        std::optional<double> Cents;
        // With a key function, key nKey plays long-keyboard key nKey + nKeyShift; without one, it
        // plays the base's own key raised by dCentsShift. A base key that plays nothing leaves
        // Cents empty.
        if (KeyCents)
            Cents = (*KeyCents)(nKey + nKeyShift);
        else if (const std::optional<double> Freq = KeyFrequency(Base, nKey))
            Cents = FreqToCents(*Freq, NOTE0_FREQ) + dCentsShift;
        // Overflowing sums or ratios and frequencies outside a tuning file's range all count as
        // unheld, and so does a key that plays nothing.
        if (Cents && std::isfinite(*Cents + dBaseOffset) &&
            std::isfinite(CentsToRatio(*Cents + dBaseOffset)) &&
            IsFileFrequency(CentsToFreq(*Cents + dBaseOffset, dBase)))
        {
            adCents[static_cast<std::size_t>(nKey)] = *Cents + dBaseOffset;
            continue;
        }
        vnUnheld.push_back(nKey);
        adCents[static_cast<std::size_t>(nKey)] = FreqToCents(StandardPitch(nKey), dBase);
    }
    return adCents;
}
} // namespace

std::string LayoutCopyName(const std::string& strBase, int nChannel)
{
    return "ch " + IntToString(nChannel) + ": " + strBase;
}

CChannelLayoutResult LayOutChannels(const CScaleDataset& Base, const CChannelLayout& Layout)
{
    CChannelLayoutResult Result;
    // The first error ends the call with m_bOk still false and no datasets.
    Result.m_strError = CheckLayout(Layout);
    if (!Result.m_strError.empty())
        return Result;

    // A recipe that still makes the keys gives the degrees beyond them even
    // for a scale whose period is longer than the keys.
    std::optional<CScaleRecipe> Recipe = CScaleRecipe::ReadFrom(Base);
    // A recipe that no longer gives the base's keys is neither used for keys beyond them nor
    // carried to the copies.
    if (Recipe && !Recipe->Describes(Base))
        Recipe.reset();
    // Only a step given as an interval shifts by cents; every other layout shifts by keys.
    const bool bByKeys = Layout.m_nBlockWidth > 0 || !Layout.m_Step;
    std::optional<FKeyCents> KeyCents;
    if (bByKeys)
    {
        KeyCents = Recipe ? RecipeKeys(Recipe->Make()) : RepeatingKeys(Base);
        if (!KeyCents)
        {
            Result.m_strError = "The keys of \"" + Base.m_strName +
                                "\" do not repeat by a period, so there are no degrees beyond "
                                "them to shift by: give the step as an interval instead.";
            return Result;
        }
    }
    // Same default as in CheckLayout: center 0 means the first channel.
    const int nCenter = Layout.m_nCenter == 0 ? Layout.m_nFirst : Layout.m_nCenter;
    // Every copy is written above this one base frequency.
    const double dBase = WritableBase(NOTE0_FREQ);

    for (int nChannel = Layout.m_nFirst; nChannel <= Layout.m_nLast; ++nChannel)
    {
        // Signed distance from the center: with center 5, channel 3 is shifted -2 steps.
        const std::int64_t nShift = nChannel - nCenter;
        // Block form: with first channel 1 and width 128, channel 3 starts at long-keyboard key
        // 256; otherwise the shift is the channel's steps times the degrees per step.
        const std::int64_t nKeyShift =
            Layout.m_nBlockWidth > 0
                ? static_cast<std::int64_t>(nChannel - Layout.m_nFirst) * Layout.m_nBlockWidth
                : nShift * Layout.m_nStepDegrees;
        const double dCentsShift =
            Layout.m_Step ? static_cast<double>(nShift) * Layout.m_Step->m_dCents : 0.0;
        std::vector<int> vnUnheld;
        const std::array<double, NOTE_COUNT> adCents =
            CopyCents(Base, KeyCents, nKeyShift, dCentsShift, dBase, vnUnheld);
        // The copy keeps the base's other fields; its keyboard mapping is reset before the 128
        // computed cents are written as its tuning.
        CScaleDataset Copy = Base;
        Copy.ResetKeyboardMapping();
        SetExactTuning(Copy, adCents, dBase);
        Copy.m_strName = LayoutCopyName(Base.m_strName, nChannel);
        Copy.SetChannelAssignment(IntToString(nChannel));
        Copy.m_strDescription += std::string(Copy.m_strDescription.empty() ? "" : " ") +
                                 ShiftText(Layout, nChannel, nShift);
        std::optional<CScaleRecipe> CopyRecipe;
        // With an interval step the recipe moves only in frequency; by keys it moves its keys and
        // takes a cents shift of 0.
        if (Recipe)
            CopyRecipe = ShiftedRecipe(*Recipe, bByKeys ? nKeyShift : 0, dCentsShift);
        // Without a shifted recipe, any recipe lines copied from the base are removed, so the copy
        // does not carry the base's unshifted recipe.
        if (CopyRecipe)
        {
            CopyRecipe->m_strName = Copy.m_strName;
            CopyRecipe->WriteTo(Copy);
        }
        else
            CScaleRecipe::RemoveFrom(Copy);
        if (!vnUnheld.empty())
            Result.m_vstrNotes.push_back("Channel " + IntToString(nChannel) + ": keys " +
                                         IntegerListText(vnUnheld) +
                                         " fall outside the frequencies a tuning file can hold; "
                                         "they keep their 12-tone equal-tempered pitch.");
        Result.m_lstDatasets.push_back(std::move(Copy));
    }
    // Success is set only once every channel has its copy.
    Result.m_bOk = true;
    return Result;
}
} // namespace quenbar
