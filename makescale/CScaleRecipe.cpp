/*
 * Turns a recipe's fields into one period of a scale and a placement, puts them on the keys, and
 * names and describes the result. Make runs MakeScale, MakePlacement and PlaceScale in that order
 * and stops at the first error sentence. The recipe travels as prefixed key = value lines that
 * ToLines and WriteTo put into the dataset's editor-specific lines. FromLines reads them back
 * through CRecipeValues, which hands out each key once so that leftovers can be refused. It also
 * refuses any recipe that fails to make its scale and placement.
 */
#include "makescale/CScaleRecipe.h"

#include <charconv>
#include <cmath>
#include <map>

#include "makescale/EqualDivision.h"
#include "makescale/HarmonicSegment.h"
#include "makescale/IntervalList.h"
#include "makescale/Rank2Scale.h"
#include "makescale/ScalePlacing.h"
#include "makescale/TemperamentPresets.h"
#include "scale/ExactTuning.h"
#include "scale/KeyFrequency.h"
#include "text/IntToString.h"
#include "text/NumberText.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/Lexer.h"

namespace quenbar
{
namespace
{
// Pairs each generator with the word for it in a recipe's Generator line; GeneratorName and
// GeneratorNamed search this same table, so writing and reading agree.
struct CGeneratorName
{
    EGenerator m_eGenerator;
    const char* m_pszName;
};

constexpr CGeneratorName GENERATOR_NAMES[] = {
    {EGenerator::EQUAL, "equal"},         {EGenerator::INTERVALS, "intervals"},
    {EGenerator::HARMONICS, "harmonics"}, {EGenerator::SUBHARMONICS, "subharmonics"},
    {EGenerator::RANK2, "rank2"},         {EGenerator::PRESET, "preset"},
};

// Gives "equal" for a value matched by no entry of the table.
const char* GeneratorName(EGenerator eGenerator)
{
    for (const CGeneratorName& Name : GENERATOR_NAMES)
    {
        if (Name.m_eGenerator == eGenerator)
            return Name.m_pszName;
    }
    return "equal";
}

// Strips spaces, tabs and line ends at both ends; text made only of these gives the empty string.
std::string Trimmed(const std::string& strText)
{
    const std::size_t nBegin = strText.find_first_not_of(" \t\r\n");
    if (nBegin == std::string::npos)
        return std::string();
    return strText.substr(nBegin, strText.find_last_not_of(" \t\r\n") - nBegin + 1);
}

// The intervals of a list one space apart.
std::string ListText(const std::string& strText)
{
    std::string strOut;
    std::string strWord;
    // The appended space ends the last word so it is flushed like the others; commas also
    // separate, so "3/2, 2/1" becomes "3/2 2/1".
    for (char c : strText + " ")
    {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',')
        {
            if (!strWord.empty())
                strOut += (strOut.empty() ? "" : " ") + strWord;
            strWord.clear();
        }
        else
            strWord += c;
    }
    return strOut;
}

// Puts the field's name before the parser's sentence, as in "Period: ..."; strError is left
// untouched on success.
std::optional<CInterval> ParseField(const char* pszField, const std::string& strText,
                                    std::string& strError)
{
    std::string strWhy;
    std::optional<CInterval> Interval = CInterval::Parse(strText, strWhy);
    if (!Interval)
        strError = std::string(pszField) + ": " + strWhy;
    return Interval;
}

// The shortest text that reads back as the same double.
std::string ShortFloat(double dValue)
{
    char szBuffer[NUMBER_TEXT_MAX];
    // Without a format argument, std::to_chars writes the shortest form that reads back as the
    // same double, such as "440" for 440.0.
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dValue);
    return std::string(szBuffer, Result.ptr);
}

bool ReadInteger(const std::string& strText, std::int64_t& nValue)
{
    return ParseWholeNumber(strText, nValue) == ENumberRead::OK;
}

bool ReadFloat(const std::string& strText, double& dValue)
{
    return ParseDecimal(strText, dValue, EPlusSign::ALLOWED) == ENumberRead::OK;
}

// Unquotes a copy in place; the result of UnquoteString alone decides success.
bool ReadText(const std::string& strValue, std::string& strText)
{
    strText = strValue;
    return UnquoteString(strText);
}
} // namespace

std::optional<CPeriodicScale> CScaleRecipe::MakeScale(std::string& strError) const
{
    strError.clear();
    switch (m_eGenerator)
    {
    case EGenerator::EQUAL:
    {
        // A blank period field leaves Period empty rather than being an error, since steps may
        // repeat by themselves.
        std::optional<CInterval> Period;
        if (!Trimmed(m_strPeriod).empty())
        {
            Period = ParseField("Period", m_strPeriod, strError);
            if (!Period)
                return std::nullopt;
        }
        // Without a step, m_nSteps divides the period, which is then required; with a step,
        // m_nSteps is ignored and the period, possibly empty, goes along as it is.
        if (Trimmed(m_strStep).empty())
        {
            if (!Period)
            {
                strError = "Equal divisions need a period to divide, such as 2/1.";
                return std::nullopt;
            }
            return MakeEqualDivision(m_nSteps, *Period, strError);
        }
        const std::optional<CInterval> Step = ParseField("Step", m_strStep, strError);
        if (!Step)
            return std::nullopt;
        return MakeEqualSteps(*Step, Period, strError);
    }
    case EGenerator::INTERVALS:
        return MakeIntervalList(m_strIntervals, strError);
    case EGenerator::HARMONICS:
    case EGenerator::SUBHARMONICS:
        return MakeHarmonicSegment(m_nLow, m_nHigh, m_eGenerator == EGenerator::SUBHARMONICS,
                                   strError);
    case EGenerator::RANK2:
    {
        const std::optional<CInterval> Generator =
            ParseField("Generator", m_strGenerator, strError);
        if (!Generator)
            return std::nullopt;
        const std::optional<CInterval> Period = ParseField("Period", m_strPeriod, strError);
        if (!Period)
            return std::nullopt;
        return MakeRank2(*Generator, *Period, m_nUp, m_nDown, strError);
    }
    // Breaks out to the call after the switch, which also serves a value matched by no case.
    case EGenerator::PRESET:
        break;
    }
    return MakePreset(m_strPreset, strError);
}

std::optional<CScalePlacement> CScaleRecipe::MakePlacement(const CPeriodicScale& Scale,
                                                           std::string& strError) const
{
    strError.clear();
    // The base key is checked first, as both ways of placing use it.
    if (m_nBaseKey < 0 || m_nBaseKey >= NOTE_COUNT)
    {
        strError =
            "The base key " + IntToString(m_nBaseKey) + " is no key: keys run from 0 to 127.";
        return std::nullopt;
    }
    // Scale is needed only here, where the base frequency is derived from the reference key.
    if (m_nReferenceKey >= 0)
        return PlaceByReference(Scale, m_nBaseKey, m_nReferenceKey, m_dReferenceFreq, strError);
    // Any negative reference key other than -1 is refused here.
    if (m_nReferenceKey != -1)
    {
        strError = "The reference key " + IntToString(m_nReferenceKey) +
                   " is no key: keys run from 0 to 127.";
        return std::nullopt;
    }
    // The base frequency is checked only when no reference key sets it.
    if (!IsFileFrequency(m_dBaseFreq))
    {
        strError = "The base frequency " + FormatGeneral10(m_dBaseFreq) +
                   " Hz is not a positive frequency that a tuning file can hold.";
        return std::nullopt;
    }
    CScalePlacement Placement;
    Placement.m_nBaseKey = m_nBaseKey;
    Placement.m_dBaseFreq = m_dBaseFreq;
    return Placement;
}

CMadeScale CScaleRecipe::Make() const
{
    // Made keeps m_bOk false and carries only the error sentence until every step has succeeded.
    CMadeScale Made;
    const std::optional<CPeriodicScale> Scale = MakeScale(Made.m_strError);
    if (!Scale)
        return Made;
    const std::optional<CScalePlacement> Placement = MakePlacement(*Scale, Made.m_strError);
    if (!Placement)
        return Made;
    CPlacedScale Placed = PlaceScale(*Scale, *Placement);
    if (!Placed.m_bOk)
    {
        Made.m_strError = Placed.m_strError;
        return Made;
    }
    Made.m_Scale = *Scale;
    Made.m_Placement = *Placement;
    Made.m_Dataset = std::move(Placed.m_Dataset);
    // An empty m_strName falls back to the generated name.
    Made.m_Dataset.m_strName = m_strName.empty() ? MakeName() : m_strName;
    Made.m_Dataset.m_strDescription = MakeDescription();
    // WriteTo puts this recipe's lines into the new dataset, in place of any recipe lines the
    // dataset carries there.
    WriteTo(Made.m_Dataset);
    Made.m_vnUnheldKeys = std::move(Placed.m_vnUnheldKeys);
    Made.m_strNote = std::move(Placed.m_strNote);
    Made.m_bOk = true;
    return Made;
}

std::string CScaleRecipe::MakeName() const
{
    const std::string strPeriod = Trimmed(m_strPeriod);
    switch (m_eGenerator)
    {
    case EGenerator::EQUAL:
        if (!Trimmed(m_strStep).empty())
            return "Equal steps of " + Trimmed(m_strStep) +
                   (strPeriod.empty() ? std::string() : ", period " + strPeriod);
        return IntToString(m_nSteps) +
               (m_nSteps == 1 ? " equal division of " : " equal divisions of ") + strPeriod;
    case EGenerator::INTERVALS:
    {
        std::string strList = ListText(m_strIntervals);
        // A list longer than 60 characters is cut before the last space at or below index 57 and
        // gets " ...", which keeps the name at most 61 characters long.
        if (strList.size() > 60)
            strList = strList.substr(0, strList.rfind(' ', 57)) + " ...";
        return "Intervals " + strList;
    }
    case EGenerator::HARMONICS:
        return "Harmonics " + IntToString(m_nLow) + " to " + IntToString(m_nHigh);
    case EGenerator::SUBHARMONICS:
        return "Subharmonics " + IntToString(m_nLow) + " to " + IntToString(m_nHigh);
    case EGenerator::RANK2:
        return "Rank-2: " + Trimmed(m_strGenerator) + " up " + IntToString(m_nUp) + ", down " +
               IntToString(m_nDown) + ", period " + strPeriod;
    case EGenerator::PRESET:
        break;
    }
    // A preset's name is its description up to the first colon, or the whole description when
    // there is none; a name found in no preset is returned as it stands.
    for (const CTemperamentPreset& Preset : TemperamentPresets())
    {
        if (m_strPreset == Preset.m_pszName)
        {
            const std::string strDescription = Preset.m_pszDescription;
            return strDescription.substr(0, strDescription.find(':'));
        }
    }
    return m_strPreset;
}

std::string CScaleRecipe::MakeDescription() const
{
    std::string strText;
    switch (m_eGenerator)
    {
    case EGenerator::INTERVALS:
        strText = "Intervals " + ListText(m_strIntervals) + ", the last one the period.";
        break;
    case EGenerator::HARMONICS:
        // The period is written unreduced: harmonics 8 to 16 give "Harmonics 8 to 16 of the
        // harmonic series, period 16/8."
        strText = MakeName() + " of the harmonic series, period " + IntToString(m_nHigh) + "/" +
                  IntToString(m_nLow) + ".";
        break;
    case EGenerator::SUBHARMONICS:
        strText = MakeName() + " of the subharmonic series, period " + IntToString(m_nHigh) + "/" +
                  IntToString(m_nLow) + ".";
        break;
    case EGenerator::PRESET:
        strText = MakeName() + ".";
        // A matching preset replaces the short text with its full description.
        for (const CTemperamentPreset& Preset : TemperamentPresets())
        {
            if (m_strPreset == Preset.m_pszName)
                strText = std::string(Preset.m_pszDescription) + "; C on degree 0.";
        }
        break;
    case EGenerator::EQUAL:
    case EGenerator::RANK2:
        strText = MakeName() + ".";
        break;
    }
    strText += " Degree 0 on key " + IntToString(m_nBaseKey);
    // With a reference key, only that key and its frequency are described, since the base
    // frequency is derived from them.
    if (m_nReferenceKey >= 0)
        strText += ", key " + IntToString(m_nReferenceKey) + " at " +
                   FormatGeneral10(m_dReferenceFreq) + " Hz.";
    else
        strText += " at " + FormatGeneral10(m_dBaseFreq) + " Hz.";
    return strText;
}

std::list<std::string> CScaleRecipe::ToLines() const
{
    std::list<std::string> lstLines;
    // Each line is RECIPE_PREFIX, the key, " = " and the value: text quoted, integers in decimal,
    // floats in their shortest form, as in "Quenbar.BaseKey = 60".
    const auto Text = [&lstLines](const char* pszKey, const std::string& strValue)
    { lstLines.push_back(std::string(RECIPE_PREFIX) + pszKey + " = " + QuoteString(strValue)); };
    const auto Integer = [&lstLines](const char* pszKey, std::int64_t nValue)
    { lstLines.push_back(std::string(RECIPE_PREFIX) + pszKey + " = " + IntToString(nValue)); };
    const auto Float = [&lstLines](const char* pszKey, double dValue)
    { lstLines.push_back(std::string(RECIPE_PREFIX) + pszKey + " = " + ShortFloat(dValue)); };

    Text("Generator", GeneratorName(m_eGenerator));
    switch (m_eGenerator)
    {
    case EGenerator::EQUAL:
        // Steps is written only when no step is set, as MakeScale ignores m_nSteps once there is a
        // step; a blank period is left out.
        if (Trimmed(m_strStep).empty())
            Integer("Steps", m_nSteps);
        else
            Text("Step", m_strStep);
        if (!Trimmed(m_strPeriod).empty())
            Text("Period", m_strPeriod);
        break;
    case EGenerator::INTERVALS:
        Text("Intervals", m_strIntervals);
        break;
    case EGenerator::HARMONICS:
    case EGenerator::SUBHARMONICS:
        Integer("Low", m_nLow);
        Integer("High", m_nHigh);
        break;
    case EGenerator::RANK2:
        Text("RankGenerator", m_strGenerator);
        Integer("Up", m_nUp);
        Integer("Down", m_nDown);
        Text("Period", m_strPeriod);
        break;
    case EGenerator::PRESET:
        Text("Preset", m_strPreset);
        break;
    }
    Integer("BaseKey", m_nBaseKey);
    // Only one placement is written, so on reading back the frequency field not written keeps its
    // default.
    if (m_nReferenceKey >= 0)
    {
        Integer("ReferenceKey", m_nReferenceKey);
        Float("ReferenceFreq", m_dReferenceFreq);
    }
    else
        Float("BaseFreq", m_dBaseFreq);
    // The name is written only when set, so an empty one goes on following MakeName.
    if (!m_strName.empty())
        Text("Name", m_strName);
    return lstLines;
}

bool CScaleRecipe::IsRecipeLine(const std::string& strLine)
{
    std::string strKey;
    std::string strValue;
    std::string strPrefix = RECIPE_PREFIX;
    // The prefix is lower-cased in ASCII before being compared with the key, so it matches only
    // keys that SplitKeyValue gives in lower case, the form that the lower-case lookups of
    // CRecipeValues also use.
    for (char& c : strPrefix)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // rfind(strPrefix, 0) == 0 tests that the key begins with the prefix; a line that does not
    // split as key and value is no recipe line.
    return SplitKeyValue(Trimmed(strLine), strKey, strValue) && strKey.rfind(strPrefix, 0) == 0;
}

namespace
{
// The recipe keys of a dataset's lines, lower-cased without the prefix, taken
// one by one as the recipe is read back: a key left over at the end is one
// this program does not know, or one of another generator.
class CRecipeValues
{
public:
    /// False when a key is given twice.
    bool Collect(const std::list<std::string>& lstLines)
    {
        // IsRecipeLine has already matched the prefix at the key's start, so cutting nPrefix
        // characters leaves keys such as "basekey".
        const std::size_t nPrefix = std::string(RECIPE_PREFIX).size();
        for (const std::string& strLine : lstLines)
        {
            if (!CScaleRecipe::IsRecipeLine(strLine))
                continue;
            std::string strKey;
            std::string strValue;
            SplitKeyValue(Trimmed(strLine), strKey, strValue);
            // emplace leaves an existing key alone and reports false, which turns a repeated key
            // into a failed Collect.
            if (!m_mapValues.emplace(strKey.substr(nPrefix), strValue).second)
                return false;
        }
        return true;
    }

    bool Empty() const { return m_mapValues.empty(); }
    /// False once a value that was there could not be read.
    bool AllRead() const { return m_bOk; }

    // Each Take… is false when the key is missing; a value that is there but
    // cannot be read makes AllRead false.
    bool Take(const char* pszKey, std::string& strValue)
    {
        const auto it = m_mapValues.find(pszKey);
        if (it == m_mapValues.end())
            return false;
        strValue = it->second;
        // Erasing each taken key is what lets FromLines find unknown keys: whatever stays in the
        // map was never asked for.
        m_mapValues.erase(it);
        return true;
    }
    bool TakeText(const char* pszKey, std::string& strText)
    {
        std::string strValue;
        if (!Take(pszKey, strValue))
            return false;
        // Once m_bOk is false it stays false, and the && skips the read, leaving strText as it
        // was.
        m_bOk = m_bOk && ReadText(strValue, strText);
        return true;
    }
    bool TakeInteger(const char* pszKey, std::int64_t nLow, std::int64_t nHigh,
                     std::int64_t& nTarget)
    {
        std::string strValue;
        if (!Take(pszKey, strValue))
            return false;
        std::int64_t nValue = 0;
        // A value outside nLow to nHigh counts as unreadable; nTarget is assigned even then, and
        // FromLines drops the whole recipe once AllRead is false.
        m_bOk = m_bOk && ReadInteger(strValue, nValue) && nValue >= nLow && nValue <= nHigh;
        nTarget = nValue;
        return true;
    }
    bool TakeInt(const char* pszKey, int& nTarget)
    {
        std::int64_t nValue = 0;
        // The 32-bit bounds keep the cast to int below from changing any value that AllRead
        // accepts.
        const bool bFound = TakeInteger(pszKey, INT32_MIN, INT32_MAX, nValue);
        if (bFound)
            nTarget = static_cast<int>(nValue);
        return bFound;
    }
    bool TakeFloat(const char* pszKey, double& dTarget)
    {
        std::string strValue;
        if (!Take(pszKey, strValue))
            return false;
        m_bOk = m_bOk && ReadFloat(strValue, dTarget);
        return true;
    }

private:
    std::map<std::string, std::string> m_mapValues;
    bool m_bOk = true;
};

// The generator a recipe names; std::nullopt for a name this program does not know.
std::optional<EGenerator> GeneratorNamed(const std::string& strName)
{
    for (const CGeneratorName& Name : GENERATOR_NAMES)
    {
        if (strName == Name.m_pszName)
            return Name.m_eGenerator;
    }
    return std::nullopt;
}

// The keys of Recipe's generator; false when one it needs is missing.
bool TakeGeneratorKeys(CRecipeValues& Values, CScaleRecipe& Recipe)
{
    switch (Recipe.m_eGenerator)
    {
    case EGenerator::EQUAL:
    {
        // Period is cleared first so that a missing period means steps repeating by themselves
        // rather than the default 2/1.
        Recipe.m_strPeriod.clear();
        // The period is taken before the step test so that it never stays in the map as a
        // leftover.
        const bool bPeriod = Values.TakeText("period", Recipe.m_strPeriod);
        if (!Values.TakeText("step", Recipe.m_strStep))
            return Values.TakeInt("steps", Recipe.m_nSteps) && bPeriod;
        return true;
    }
    case EGenerator::INTERVALS:
        return Values.TakeText("intervals", Recipe.m_strIntervals);
    case EGenerator::HARMONICS:
    case EGenerator::SUBHARMONICS:
        // The && stops at the first missing key, leaving later keys in the map, but the recipe
        // fails either way.
        return Values.TakeInteger("low", INT64_MIN, INT64_MAX, Recipe.m_nLow) &&
               Values.TakeInteger("high", INT64_MIN, INT64_MAX, Recipe.m_nHigh);
    case EGenerator::RANK2:
        return Values.TakeText("rankgenerator", Recipe.m_strGenerator) &&
               Values.TakeInt("up", Recipe.m_nUp) && Values.TakeInt("down", Recipe.m_nDown) &&
               Values.TakeText("period", Recipe.m_strPeriod);
    case EGenerator::PRESET:
        return Values.TakeText("preset", Recipe.m_strPreset);
    }
    // Reached only for a value matched by no case.
    return false;
}
} // namespace

std::optional<CScaleRecipe> CScaleRecipe::FromLines(const std::list<std::string>& lstLines)
{
    CRecipeValues Values;
    // No recipe lines at all gives no recipe, as does a repeated key.
    if (!Values.Collect(lstLines) || Values.Empty())
        return std::nullopt;

    CScaleRecipe Recipe;
    std::string strGenerator;
    if (!Values.TakeText("generator", strGenerator))
        return std::nullopt;
    const std::optional<EGenerator> Generator = GeneratorNamed(strGenerator);
    if (!Generator)
        return std::nullopt;
    Recipe.m_eGenerator = *Generator;

    bool bComplete = TakeGeneratorKeys(Values, Recipe);
    // Each Take stands left of bComplete, so it runs and takes its key out even after an earlier
    // key was missing.
    bComplete = Values.TakeInt("basekey", Recipe.m_nBaseKey) && bComplete;
    // A reference key makes referencefreq required; a basefreq given as well then stays in the map
    // and makes the recipe fail.
    if (Values.TakeInt("referencekey", Recipe.m_nReferenceKey))
        bComplete = Values.TakeFloat("referencefreq", Recipe.m_dReferenceFreq) && bComplete;
    else
        bComplete = Values.TakeFloat("basefreq", Recipe.m_dBaseFreq) && bComplete;
    // The name is optional, so its absence leaves bComplete alone.
    Values.TakeText("name", Recipe.m_strName);
    // Three tests: every value present was read, every needed key was present, and no key is left
    // over, whether unknown or of another generator.
    if (!Values.AllRead() || !bComplete || !Values.Empty())
        return std::nullopt;

    std::string strError;
    // A recipe must also make its scale and placement, so one with an unparseable period is
    // refused; the sentence is dropped.
    const std::optional<CPeriodicScale> Scale = Recipe.MakeScale(strError);
    if (!Scale || !Recipe.MakePlacement(*Scale, strError))
        return std::nullopt;
    return Recipe;
}

void CScaleRecipe::WriteTo(CScaleDataset& Dataset) const
{
    // Removing first keeps each key once, so writing twice does not repeat lines; splice moves the
    // fresh list's nodes to the end.
    RemoveFrom(Dataset);
    Dataset.m_lstEditorSpecifics.splice(Dataset.m_lstEditorSpecifics.end(), ToLines());
}

std::optional<CScaleRecipe> CScaleRecipe::ReadFrom(const CScaleDataset& Dataset)
{
    return FromLines(Dataset.m_lstEditorSpecifics);
}

void CScaleRecipe::RemoveFrom(CScaleDataset& Dataset)
{
    // Drops only lines whose key begins with the prefix; every other line keeps its place and
    // order.
    Dataset.m_lstEditorSpecifics.remove_if(&CScaleRecipe::IsRecipeLine);
}

bool CScaleRecipe::Describes(const CScaleDataset& Dataset) const
{
    // Makes the whole scale again on each call, placement included.
    const CMadeScale Made = Make();
    if (!Made.m_bOk)
        return false;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::optional<double> Played = KeyFrequency(Dataset, nKey);
        const double dMade = Made.m_Dataset.m_vdFreq[static_cast<std::size_t>(nKey)];
        // The tolerance is relative to the made frequency: at 440 Hz the played one must lie
        // within 0.00000044 Hz. A key KeyFrequency gives nothing for, or a NaN difference, fails
        // the negated test.
        if (!Played || !(std::fabs(*Played - dMade) <= 1e-9 * dMade))
            return false;
    }
    return true;
}
} // namespace quenbar
