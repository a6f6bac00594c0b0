#include "scala/CScalaExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"
#include "scala/ScalaImport.h"
#include "scale/CScaleDataset.h"
#include "scale/KeyFrequency.h"
#include "scale/TuningMath.h"
#include "text/IntToString.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
constexpr int LAST_KEY = NOTE_COUNT - 1;
// Cents are rounded to CENTS_DECIMALS places, and shown with at least
// CENTS_MIN_DECIMALS. A degree is then off by 5e-10 cents at most, and a key
// many periods away by that many times as much: far below the tolerance, which
// the export checks key by key anyway.
constexpr int CENTS_MIN_DECIMALS = 6;
constexpr int CENTS_DECIMALS = 9;
// The largest term of a ratio that every Scala reader takes.
constexpr std::int64_t MAX_RATIO_TERM = 2147483647;

bool IsPlayable(double dFreq)
{
    return std::isfinite(dFreq) && dFreq > 0.0;
}

// Fixed notation (Scala numbers have no exponent) with nDecimals places, the
// zeros at the end dropped down to nMinDecimals; without nDecimals, the
// shortest text that reads back to the same double, with at least nMinDecimals.
std::string FixedText(double dValue, int nMinDecimals, int nDecimals = -1)
{
    if (dValue == 0.0)
        dValue = 0.0; // no "-0"
    char szBuffer[400];
    const auto Result = nDecimals < 0 ? std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue,
                                                      std::chars_format::fixed)
                                      : std::to_chars(szBuffer, szBuffer + sizeof(szBuffer), dValue,
                                                      std::chars_format::fixed, nDecimals);
    std::string strText(szBuffer, Result.ptr);
    std::size_t nPoint = strText.find('.');
    if (nPoint == std::string::npos)
    {
        nPoint = strText.size();
        strText += '.';
    }
    const std::size_t nMin = nPoint + 1 + static_cast<std::size_t>(nMinDecimals);
    while (strText.size() > nMin && strText.back() == '0')
        strText.pop_back();
    if (strText.size() < nMin)
        strText.append(nMin - strText.size(), '0');
    return strText;
}

std::string CentsText(double dCents)
{
    return FixedText(dCents, CENTS_MIN_DECIMALS, CENTS_DECIMALS);
}

// A text on one line of its own: line ends would start a new line.
std::string OneLine(std::string strText)
{
    std::replace_if(
        strText.begin(), strText.end(),
        [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; }, ' ');
    return strText;
}

// The cents from dFrom up to dTo, also where their quotient leaves the range
// of doubles.
double CentsBetween(double dTo, double dFrom)
{
    const double dCents = FreqToCents(dTo, dFrom);
    if (std::isfinite(dCents))
        return dCents;
    return 1200.0 * (std::log2(dTo) - std::log2(dFrom));
}

bool IsPeriod(const std::vector<double>& vdFreq, int nPeriod, double dTolerance)
{
    const double dRatio = vdFreq[static_cast<std::size_t>(nPeriod)] / vdFreq[0];
    if (!IsPlayable(dRatio))
        return false;
    for (int k = nPeriod + 1; k <= LAST_KEY; ++k)
    {
        const double dOther =
            vdFreq[static_cast<std::size_t>(k)] / vdFreq[static_cast<std::size_t>(k - nPeriod)];
        if (!(std::fabs(dOther - dRatio) <= dTolerance * dRatio))
            return false;
    }
    return true;
}
bool IsWritable(const CScalaDegrees& Degrees)
{
    return !Degrees.m_vDegrees.empty() && Degrees.m_nBaseKey >= 0 &&
           Degrees.m_nBaseKey <= LAST_KEY && IsPlayable(Degrees.m_dBaseFreq) &&
           std::all_of(Degrees.m_vDegrees.begin(), Degrees.m_vDegrees.end(),
                       [](const CScalaDegrees::CDegree& Degree)
                       { return std::isfinite(Degree.m_dCents); });
}
} // namespace

std::vector<double> CScalaExport::PlayedFrequencies(const CScaleDataset& Dataset)
{
    std::vector<double> vdFreq(static_cast<std::size_t>(NOTE_COUNT), 0.0);
    if (Dataset.m_vdFreq.size() != vdFreq.size() || Dataset.m_vnKeyMap.size() != vdFreq.size())
        return vdFreq;
    // A key that plays nothing gets 0 Hz, which Build refuses to write.
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        vdFreq[static_cast<std::size_t>(nKey)] = KeyFrequency(Dataset, nKey).value_or(0.0);
    return vdFreq;
}

int CScalaExport::FindPeriod(const std::vector<double>& vdFreq, double dTolerance)
{
    if (vdFreq.size() != static_cast<std::size_t>(NOTE_COUNT))
        return 0;
    for (int nPeriod = 1; nPeriod < LAST_KEY; ++nPeriod)
    {
        if (IsPeriod(vdFreq, nPeriod, dTolerance))
            return nPeriod;
    }
    return 0;
}

std::vector<std::string> CScalaExport::PitchesFromKeys(const std::vector<double>& vdFreq)
{
    const auto Freq = [&vdFreq](int nKey) { return vdFreq[static_cast<std::size_t>(nKey)]; };
    m_nReferenceKey = m_nPeriod > 0 ? EXPORT_REFERENCE_KEY : 0;
    m_nDegrees = m_nPeriod > 0 ? m_nPeriod : LAST_KEY;
    m_dReferenceFreq = Freq(m_nReferenceKey);

    // Degrees that reach beyond key 127 are the keys one period below them,
    // raised by the period's ratio, taken from keys that both exist.
    const int nFrom = std::min(m_nReferenceKey, LAST_KEY - m_nDegrees);
    const double dPeriodCents = CentsBetween(Freq(nFrom + m_nDegrees), Freq(nFrom));
    std::vector<std::string> vstrPitches;
    vstrPitches.reserve(static_cast<std::size_t>(m_nDegrees));
    for (int nDegree = 1; nDegree <= m_nDegrees; ++nDegree)
    {
        const int nKey = m_nReferenceKey + nDegree;
        const double dCents =
            nKey <= LAST_KEY
                ? CentsBetween(Freq(nKey), m_dReferenceFreq)
                : CentsBetween(Freq(nKey - m_nDegrees), m_dReferenceFreq) + dPeriodCents;
        vstrPitches.push_back(CentsText(dCents));
    }
    return vstrPitches;
}

std::vector<std::string> CScalaExport::PitchesOf(const CScalaDegrees& Degrees)
{
    m_nDegrees = static_cast<int>(Degrees.m_vDegrees.size());
    m_nPeriod = m_nDegrees;
    m_nReferenceKey = Degrees.m_nBaseKey;
    m_dReferenceFreq = Degrees.m_dBaseFreq;
    std::vector<std::string> vstrPitches;
    vstrPitches.reserve(Degrees.m_vDegrees.size());
    for (const CScalaDegrees::CDegree& Degree : Degrees.m_vDegrees)
    {
        // Ratios as other programs read them: both terms within 32 bits.
        const bool bRatio = Degree.m_nNumerator > 0 && Degree.m_nDenominator > 0 &&
                            Degree.m_nNumerator <= MAX_RATIO_TERM &&
                            Degree.m_nDenominator <= MAX_RATIO_TERM;
        vstrPitches.push_back(bRatio ? IntToString(static_cast<int>(Degree.m_nNumerator)) + "/" +
                                           IntToString(static_cast<int>(Degree.m_nDenominator))
                                     : CentsText(Degree.m_dCents));
    }
    return vstrPitches;
}

void CScalaExport::MakeTexts(const std::vector<std::string>& vstrPitches,
                             const std::string& strDescription, const std::string& strSource)
{
    std::string strLine = OneLine(strDescription);
    // A description beginning with "!" would be read as a comment.
    if (!strLine.empty() && strLine.front() == '!')
        strLine.insert(0, 1, ' ');

    std::string& strScale = m_strScaleText;
    strScale = "! Scale exported by Quenbar from " + OneLine(strSource) + "\n!\n";
    strScale += strLine + "\n";
    strScale += IntToString(m_nDegrees) + "\n!\n";
    for (const std::string& strPitch : vstrPitches)
        strScale += strPitch + "\n";

    const std::string strReference = IntToString(m_nReferenceKey);
    std::string& strMapping = m_strMappingText;
    strMapping =
        "! Keyboard mapping of the scale exported by Quenbar from " + OneLine(strSource) + "\n";
    strMapping += "! Map size: 0, every key plays its own degree\n0\n";
    strMapping += "! First and last key retuned\n0\n" + IntToString(LAST_KEY) + "\n";
    strMapping += "! Middle note, on scale degree 0\n" + strReference + "\n";
    strMapping += "! Reference note and its frequency in Hz\n" + strReference + "\n";
    strMapping += FixedText(m_dReferenceFreq, 1) + "\n";
    strMapping += "! Formal octave: the degrees of one period\n" + IntToString(m_nDegrees) + "\n";
}

bool CScalaExport::FindLostKeys(const std::vector<double>& vdFreq)
{
    m_vnLostKeys.clear();
    CScalaScale Scale;
    CKeyboardMapping Mapping;
    CScaleDataset Imported;
    if (Scale.ReadFromText(m_strScaleText) != 1 || Mapping.ReadFromText(m_strMappingText) != 1 ||
        !BuildScalaDataset(Scale, Mapping, "", Imported))
        return false;
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        const std::size_t i = static_cast<std::size_t>(nKey);
        const double dOff = FreqToCents(Imported.m_vdFreq[i], vdFreq[i]);
        if (!(std::fabs(dOff) <= EXPORT_TOLERANCE_CENTS))
            m_vnLostKeys.push_back(nKey);
    }
    return true;
}

bool CScalaExport::Build(const CScaleDataset& Dataset, const std::string& strSource,
                         const CScalaDegrees* pDegrees)
{
    m_strScaleText.clear();
    m_strMappingText.clear();
    m_vnLostKeys.clear();
    const std::vector<double> vdFreq = PlayedFrequencies(Dataset);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        if (!IsPlayable(vdFreq[static_cast<std::size_t>(nKey)]))
            return m_Error.SetError("Frequency of note " + IntToString(nKey) +
                                    " cannot be written - file not written.");
    }
    // The description line carries the scale's description, which the import
    // reads back into the same field; a scale without one is described by its
    // name, so that other programs show what the scale is.
    const std::string& strDescription =
        Dataset.m_strDescription.empty() ? Dataset.m_strName : Dataset.m_strDescription;

    // The period the musician knows, where the pair gives every key back with it.
    if (pDegrees != nullptr && IsWritable(*pDegrees))
    {
        MakeTexts(PitchesOf(*pDegrees), strDescription, strSource);
        if (FindLostKeys(vdFreq) && m_vnLostKeys.empty())
            return m_Error.SetError();
    }

    // The smallest period whose pair gives every key back; rounding at the
    // edges of the range of doubles can spoil one that the ratios allow.
    for (int nPeriod = 1; nPeriod < LAST_KEY; ++nPeriod)
    {
        if (!IsPeriod(vdFreq, nPeriod, PERIOD_TOLERANCE))
            continue;
        m_nPeriod = nPeriod;
        MakeTexts(PitchesFromKeys(vdFreq), strDescription, strSource);
        if (FindLostKeys(vdFreq) && m_vnLostKeys.empty())
            return m_Error.SetError();
    }

    // Every key its own degree, from key 0: nothing repeats, nothing wraps.
    m_nPeriod = 0;
    MakeTexts(PitchesFromKeys(vdFreq), strDescription, strSource);
    if (!FindLostKeys(vdFreq))
    {
        m_vnLostKeys.clear();
        for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
            m_vnLostKeys.push_back(nKey);
    }
    return m_Error.SetError();
}

bool CScalaExport::WriteFiles(const CScaleDataset& Dataset, const std::string& strSource,
                              const std::string& strScalePath, const CScalaDegrees* pDegrees)
{
    if (!Build(Dataset, strSource, pDegrees))
        return false;
    const auto Writer = [](const std::string& strText)
    {
        return [&strText](std::ostream& Stream)
        {
            Stream.write(strText.data(), static_cast<std::streamsize>(strText.size()));
            return true;
        };
    };
    if (!SaveFileSafely(strScalePath, Writer(m_strScaleText), m_Error))
        return false;
    const std::string strMappingPath = MappingPathFor(strScalePath);
    std::string strError;
    if (!SaveFileSafely(strMappingPath, Writer(m_strMappingText), strError))
        return m_Error.SetError(strMappingPath + ": " + strError);
    return m_Error.SetError();
}

std::string CScalaExport::MappingPathFor(const std::string& strScalePath)
{
    const std::size_t nSlash = strScalePath.find_last_of('/');
    const std::size_t nDot = strScalePath.rfind('.');
    const bool bExtension =
        nDot != std::string::npos && (nSlash == std::string::npos || nDot > nSlash + 1);
    return (bExtension ? strScalePath.substr(0, nDot) : strScalePath) + ".kbm";
}

std::string CScalaExport::LostKeysText() const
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
    return "The Scala files do not give back key(s) " + strKeys + " within " +
           FixedText(EXPORT_TOLERANCE_CENTS, 6, 6) + " cents.";
}
} // namespace quenbar
