#include "scalefile/CAbletonScaleExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "makescale/CScaleShape.h"
#include "makescale/RecoveredRatio.h"
#include "scala/CKeyboardMapping.h"
#include "scala/CScalaExport.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/NoteName.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "text/TextDecoding.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
constexpr int LAST_KEY = NOTE_COUNT - 1;
// Cents are written to 9 decimals: a degree is then off by 5e-10 cents, a key
// many periods away by that many times as much, far below the tolerance,
// which the export checks key by key anyway.
constexpr int CENTS_DECIMALS = 9;
// Terms of a ratio every Scala reader takes.
constexpr std::int64_t LARGEST_RATIO_TERM = std::numeric_limits<std::int32_t>::max();

bool IsPlayable(double dFreq)
{
    return std::isfinite(dFreq) && dFreq > 0.0;
}

// The shortest fixed text that reads back as the same double.
std::string ExactText(double dValue)
{
    char szBuffer[400];
    const auto Result =
        std::to_chars(szBuffer, szBuffer + sizeof szBuffer, dValue, std::chars_format::fixed);
    std::string strText(szBuffer, Result.ptr);
    if (strText.find('.') == std::string::npos)
        strText += ".0";
    return strText;
}

std::string PitchText(const CInterval& Degree)
{
    if (Degree.HasRatio() && Degree.m_nNumerator <= LARGEST_RATIO_TERM &&
        Degree.m_nDenominator <= LARGEST_RATIO_TERM)
        return Degree.ToText();
    char szBuffer[400];
    const auto Result = std::to_chars(szBuffer, szBuffer + sizeof szBuffer, Degree.m_dCents,
                                      std::chars_format::fixed, CENTS_DECIMALS);
    std::string strText(szBuffer, Result.ptr);
    if (strText.find_first_not_of("-0.") == std::string::npos)
        strText = "0.0";
    return strText;
}

// A text on one line of its own, in UTF-8.
std::string OneLine(const std::string& strText)
{
    std::string strLine = DecodeText(strText);
    std::replace_if(
        strLine.begin(), strLine.end(),
        [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; }, ' ');
    return strLine;
}

// Live's octave and index of a key, for a scale of nDegrees degrees.
void OctaveAndIndex(int nKey, int nDegrees, int& nOctave, int& nIndex)
{
    const int nFromMiddle = nKey - ABLETON_MIDDLE_KEY;
    int nPeriods = nFromMiddle / nDegrees;
    nIndex = nFromMiddle % nDegrees;
    if (nIndex < 0)
    {
        nIndex += nDegrees;
        --nPeriods;
    }
    nOctave = ABLETON_MIDDLE_OCTAVE + nPeriods;
}

// The range of the 128 keys: by octave and index where Live counts them,
// else by frequency within what Live takes; "" when neither holds them.
std::string RangeLine(const std::vector<double>& vdFreq, int nDegrees)
{
    int nLowOctave = 0;
    int nLowIndex = 0;
    int nHighOctave = 0;
    int nHighIndex = 0;
    OctaveAndIndex(0, nDegrees, nLowOctave, nLowIndex);
    OctaveAndIndex(LAST_KEY, nDegrees, nHighOctave, nHighIndex);
    if (nLowOctave >= ABLETON_LOWEST_OCTAVE && nHighOctave <= ABLETON_HIGHEST_OCTAVE)
        return "! @ABL NOTE_RANGE_BY_INDEX " + IntToString(nLowOctave) + " " +
               IntToString(nLowIndex) + " " + IntToString(nHighOctave) + " " +
               IntToString(nHighIndex) + "\n";
    const auto [itLow, itHigh] = std::minmax_element(vdFreq.begin(), vdFreq.end());
    const double dLow = std::max(*itLow, ABLETON_LOWEST_HZ);
    const double dHigh = std::min(*itHigh, ABLETON_HIGHEST_HZ);
    if (!(dLow < dHigh))
        return std::string();
    return "! @ABL NOTE_RANGE_BY_FREQUENCY " + ExactText(dLow) + " " + ExactText(dHigh) + "\n";
}

// Names of the degrees, where the scale has them: twelve degrees to the
// octave from C are the keys' own pitch classes.
std::string NoteNamesLine(const CPeriodicScale& Scale)
{
    if (Scale.GetDegreeCount() != 12 || std::fabs(Scale.GetPeriod().m_dCents - 1200.0) > 1e-3)
        return std::string();
    std::string strLine = "! @ABL NOTE_NAMES";
    for (int i = 0; i < 12; ++i)
    {
        std::string strName = NoteName(ABLETON_MIDDLE_KEY + i);
        strName.resize(strName.find_first_of("-0123456789"));
        strLine += " \"" + strName + "\"";
    }
    return strLine + "\n";
}

// The scale heard from the degree that key 60 plays: Live puts degree 0 of
// octave 3 there.
CPeriodicScale FromMiddleKey(const CPeriodicScale& Scale, int nBaseKey)
{
    const std::int64_t nFirst = ABLETON_MIDDLE_KEY - nBaseKey;
    const CInterval From = Scale.GetDegree(nFirst);
    CPeriodicScale Result;
    const int nCount = Scale.GetDegreeCount();
    for (int j = 1; j < nCount; ++j)
        Result.m_vDegrees.push_back(Scale.GetDegree(nFirst + j).Minus(From));
    Result.m_vDegrees.push_back(Scale.GetPeriod());
    return Result;
}

// The degrees of CScalaExport's scale, which gives every key back wherever
// the keys allow: its cents, placed on its reference key.
bool ScalaExportScale(const CScaleDataset& Dataset, CPeriodicScale& Scale, int& nBaseKey)
{
    CScalaExport Export;
    CScalaScale Read;
    if (!Export.Build(Dataset, "") || Read.ReadFromText(Export.m_strScaleText) != 1)
        return false;
    Scale.m_vDegrees.clear();
    for (double dCents : Read.m_vdCents)
        Scale.m_vDegrees.push_back(CInterval::FromCents(dCents));
    nBaseKey = Export.m_nReferenceKey;
    return Scale.GetDegreeCount() > 0;
}
} // namespace

CKeyboardMapping CAbletonScaleExport::MappingFor(double dReferenceFreq)
{
    CKeyboardMapping Mapping;
    Mapping.m_nMiddleNote = ABLETON_MIDDLE_KEY;
    Mapping.m_nReferenceNote = ABLETON_MIDDLE_KEY;
    Mapping.m_dReferenceFreq = dReferenceFreq;
    return Mapping;
}

bool CAbletonScaleExport::Build(const CScaleDataset& Dataset, const std::string& strSource)
{
    m_strText.clear();
    m_vnLostKeys.clear();
    m_nDegrees = 0;
    const std::vector<double> vdFreq = CScalaExport::PlayedFrequencies(Dataset);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        if (!IsPlayable(vdFreq[static_cast<std::size_t>(nKey)]))
            return m_Error.SetError("Frequency of note " + IntToString(nKey) +
                                    " cannot be written - file not written.");
    }
    m_dReferenceFreq = vdFreq[ABLETON_MIDDLE_KEY];

    const auto MakeText = [&](const CPeriodicScale& Scale)
    {
        m_nDegrees = Scale.GetDegreeCount();
        std::string strDescription = OneLine(Dataset.m_strName);
        // A description beginning with "!" would be read as a comment.
        if (!strDescription.empty() && strDescription.front() == '!')
            strDescription.insert(0, 1, ' ');
        const std::string strFrom = OneLine(strSource);
        std::string& strText = m_strText;
        strText = "! Ableton Live scale exported by Quenbar from " + strFrom + "\n!\n";
        strText += "! @ABL REFERENCE_PITCH " + IntToString(ABLETON_MIDDLE_OCTAVE) + " 0 " +
                   ExactText(m_dReferenceFreq) + "\n";
        strText += NoteNamesLine(Scale);
        strText += RangeLine(vdFreq, m_nDegrees);
        strText += "! @ABL SOURCE Quenbar, from " + strFrom + "\n!\n";
        strText += strDescription + "\n" + IntToString(m_nDegrees) + "\n!\n";
        for (const CInterval& Degree : Scale.m_vDegrees)
            strText += PitchText(Degree) + "\n";
    };
    // Keys the text gives elsewhere than the dataset plays them; false when
    // it does not read at all.
    const auto FindLostKeys = [&]()
    {
        m_vnLostKeys.clear();
        CScalaScale Scale;
        CScaleDataset Imported;
        if (Scale.ReadFromText(m_strText) != 1 ||
            !BuildScalaDataset(Scale, MappingFor(m_dReferenceFreq), "", Imported))
            return false;
        for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        {
            const std::size_t i = static_cast<std::size_t>(nKey);
            if (!(std::fabs(FreqToCents(Imported.m_vdFreq[i], vdFreq[i])) <=
                  EXPORT_TOLERANCE_CENTS))
                m_vnLostKeys.push_back(nKey);
        }
        return true;
    };

    // The scale as musicians think of it, with its exact ratios; where the
    // keys stray from it (found from keys rounded in a file), the degrees the
    // Scala export finds for every key.
    const CScaleShape Shape = CScaleShape::FromDataset(Dataset);
    MakeText(FromMiddleKey(WithRecoveredRatios(Shape.m_Scale), Shape.m_Placement.m_nBaseKey));
    if (FindLostKeys() && m_vnLostKeys.empty())
        return m_Error.SetError();
    CPeriodicScale Keys;
    int nBaseKey = 0;
    if (ScalaExportScale(Dataset, Keys, nBaseKey))
    {
        MakeText(FromMiddleKey(Keys, nBaseKey));
        if (!FindLostKeys())
        {
            m_vnLostKeys.clear();
            for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
                m_vnLostKeys.push_back(nKey);
        }
    }
    return m_Error.SetError();
}

bool CAbletonScaleExport::WriteFile(const CScaleDataset& Dataset, const std::string& strSource,
                                    const std::string& strPath)
{
    if (!Build(Dataset, strSource))
        return false;
    return SaveFileSafely(
        strPath,
        [this](std::ostream& Stream)
        {
            Stream.write(m_strText.data(), static_cast<std::streamsize>(m_strText.size()));
            return true;
        },
        m_Error);
}

std::string CAbletonScaleExport::LostKeysText() const
{
    if (m_vnLostKeys.empty())
        return std::string();
    std::string strKeys;
    for (int nKey : m_vnLostKeys)
    {
        if (!strKeys.empty())
            strKeys += ", ";
        strKeys += IntToString(nKey);
    }
    return "The Ableton scale does not give back key(s) " + strKeys + " within 0.000001 cents.";
}
} // namespace quenbar
