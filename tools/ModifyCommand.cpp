#include "ModifyCommand.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <list>
#include <ostream>
#include <type_traits>

#include "CToolInputs.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CScaleShape.h"
#include "makescale/SimplestRatio.h"
#include "scale/ExactTuning.h"
#include "scalefile/ScaleFile.h"
#include "text/NumberText.h"

namespace quenbar::tool
{
namespace
{
using FnChange = std::function<CChangeResult(const CScaleDataset&)>;

// A whole text as one number: no blanks, no "+", no trailing characters.
template <typename TNumber> bool ParseWhole(const std::string& strText, TNumber& Value)
{
    if constexpr (std::is_floating_point_v<TNumber>)
        return ParseDecimal(strText, Value) == ENumberRead::OK;
    else
        return ParseWholeNumber(strText, Value) == ENumberRead::OK;
}

std::string ScaleCount(std::size_t nCount)
{
    return std::to_string(nCount) + " scale(s)";
}

// A change by an interval (--transpose, --stretch), or the usage message in strError.
bool MakeIntervalChange(const CModifyOptions& Options, FnChange& fnChange, std::string& strError)
{
    const auto ParseInterval = [&strError](const char* pszOption, const std::string& strText)
    {
        std::string strParseError;
        std::optional<CInterval> Interval = CInterval::Parse(strText, strParseError);
        if (!Interval)
            strError = std::string(pszOption) + " " + strText + ": " + strParseError;
        return Interval;
    };
    if (Options.m_strTranspose)
    {
        const std::optional<CInterval> Interval =
            ParseInterval("--transpose", *Options.m_strTranspose);
        if (!Interval)
            return false;
        fnChange = [Interval](const CScaleDataset& D) { return TransposeScale(D, *Interval); };
    }
    else if (Options.m_strStretch)
    {
        const std::optional<CInterval> Period = ParseInterval("--stretch", *Options.m_strStretch);
        if (!Period)
            return false;
        // A period of 1/1 is no period at all: a bad value, as for "new".
        if (Period->m_dCents == 0.0)
        {
            strError = "--stretch " + *Options.m_strStretch +
                       ": a period above or below 1/1 expected, such as 1202.0 or 3/1";
            return false;
        }
        fnChange = [Period](const CScaleDataset& D) { return StretchScale(D, *Period); };
    }
    return true;
}

// A change by a key, a degree or a count (--retune, --rotate, --approximate,
// --equalize), or the usage message in strError.
bool MakeNumberChange(const CModifyOptions& Options, FnChange& fnChange, std::string& strError)
{
    if (Options.m_strRetune)
    {
        int nKey = 0;
        double dFreq = 0.0;
        if (!ParseRetuneOption(*Options.m_strRetune, nKey, dFreq))
        {
            strError = "--retune " + *Options.m_strRetune +
                       ": KEY=HZ expected, a key 0-127 and a frequency above 0, such as 69=432";
            return false;
        }
        fnChange = [nKey, dFreq](const CScaleDataset& D) { return RetuneScale(D, nKey, dFreq); };
    }
    else if (Options.m_strRotate)
    {
        std::int64_t nDegree = 0;
        if (!ParseWhole(*Options.m_strRotate, nDegree))
        {
            strError = "--rotate " + *Options.m_strRotate + ": a whole number of degrees expected";
            return false;
        }
        fnChange = [nDegree](const CScaleDataset& D) { return RotateScale(D, nDegree); };
    }
    else if (Options.m_strApproximate)
    {
        std::int64_t nOddLimit = 0;
        double dCents = 0.0;
        if (!ParseApproximateOption(*Options.m_strApproximate, nOddLimit, dCents))
        {
            strError = "--approximate " + *Options.m_strApproximate +
                       ": LIMIT[,CENTS] expected, an odd limit of 1-" +
                       std::to_string(SIMPLEST_RATIO_MAX_ODD_LIMIT) +
                       " (0 for none) and a tolerance above 0 cents, such as 7,2.5";
            return false;
        }
        fnChange = [nOddLimit, dCents](const CScaleDataset& D)
        { return ApproximateScale(D, dCents, nOddLimit); };
    }
    else
    {
        int nDivisions = 0;
        if (!ParseWhole(*Options.m_strEqualize, nDivisions) || nDivisions < 1)
        {
            strError = "--equalize " + *Options.m_strEqualize +
                       ": a number of equal steps of 1 or more expected";
            return false;
        }
        fnChange = [nDivisions](const CScaleDataset& D) { return EqualizeScale(D, nDivisions); };
    }
    return true;
}

// The one change the options ask for, or the usage message in strError.
bool MakeChange(const CModifyOptions& Options, FnChange& fnChange, std::string& strError)
{
    const int nGiven = Options.m_strTranspose.has_value() + Options.m_strRetune.has_value() +
                       Options.m_strStretch.has_value() + Options.m_strRotate.has_value() +
                       Options.m_strApproximate.has_value() + Options.m_strEqualize.has_value() +
                       Options.m_Map.IsGiven();
    if (nGiven != 1)
    {
        strError = "modify makes one change: give exactly one of --transpose, --retune, "
                   "--stretch, --rotate, --approximate, --equalize, --map";
        return false;
    }
    if (Options.m_Map.IsGiven())
        return MakeMapChange(Options.m_Map, fnChange, strError);
    if (Options.m_strTranspose || Options.m_strStretch)
        return MakeIntervalChange(Options, fnChange, strError);
    return MakeNumberChange(Options, fnChange, strError);
}
} // namespace

bool ParseRetuneOption(const std::string& strText, int& nKey, double& dFreq)
{
    const std::size_t nEquals = strText.find('=');
    if (nEquals == std::string::npos)
        return false;
    return ParseWhole(strText.substr(0, nEquals), nKey) && nKey >= 0 && nKey <= 127 &&
           ParseWhole(strText.substr(nEquals + 1), dFreq) && IsFileFrequency(dFreq);
}

bool ParseApproximateOption(const std::string& strText, std::int64_t& nOddLimit,
                            double& dToleranceCents)
{
    const std::size_t nComma = strText.find(',');
    dToleranceCents = DEFAULT_APPROXIMATE_CENTS;
    if (!ParseWhole(strText.substr(0, nComma), nOddLimit) || nOddLimit < 0 ||
        nOddLimit > SIMPLEST_RATIO_MAX_ODD_LIMIT)
        return false;
    if (nComma == std::string::npos)
        return true;
    return ParseWhole(strText.substr(nComma + 1), dToleranceCents) &&
           std::isfinite(dToleranceCents) && dToleranceCents > 0.0;
}

int RunModify(const CModifyOptions& Options, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err)
{
    // Everything the command line alone decides is checked before any file is read.
    FnChange fnChange;
    std::string strError;
    if (!MakeChange(Options, fnChange, strError))
        return UsageError(Err, strError);
    if (Options.m_nIndex < 0)
        return UsageError(Err, "--index counts from 1");
    const EScaleFileKind eOutKind = ScaleFileKindOf(Options.m_strOutput);
    if (eOutKind == EScaleFileKind::UNKNOWN)
        return UsageError(Err, Options.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it "
                                   "in .tun, .msf, .scl, .syx or .mid");

    std::list<CScaleDataset> lstScales;
    const int nRead = ReadInputs(
        {Options.m_strInput}, Common,
        [&lstScales](const std::string&, CScaleFileReadResult& Read)
        { lstScales = std::move(Read.m_lstDatasets); },
        Out, Err);
    if (nRead != EXIT_DONE)
        return nRead;
    const std::size_t nCount = lstScales.size();
    if (Options.m_nIndex > 0 && static_cast<std::size_t>(Options.m_nIndex) > nCount)
        return UsageError(Err, "--index " + std::to_string(Options.m_nIndex) +
                                   ": the input holds " + ScaleCount(nCount));
    if ((eOutKind == EScaleFileKind::TUN || eOutKind == EScaleFileKind::SCL) &&
        Options.m_nIndex == 0 && nCount != 1)
        return UsageError(Err, "the input holds " + ScaleCount(nCount) + "; a ." +
                                   ScaleFileKindName(eOutKind) +
                                   " file takes one, choose it with --index N");

    // Every change is made before anything is written.
    int nScale = 0;
    for (CScaleDataset& Dataset : lstScales)
    {
        ++nScale;
        if (Options.m_nIndex != 0 && nScale != Options.m_nIndex)
            continue;
        CChangeResult Result = fnChange(Dataset);
        if (!Result.IsOk())
        {
            Err << Options.m_strInput << ": scale " << nScale << ": " << Result.m_strError << '\n';
            return EXIT_FAILED;
        }
        Dataset = std::move(Result.m_Dataset);
    }

    CScaleFileWriteOptions WriteOptions;
    // A Scala file in the period a musician knows the scale by.
    WriteOptions.m_fnScalaDegrees = CScaleShape::ScalaDegreesOf;
    if (Options.m_nIndex > 0)
        WriteOptions.m_nIndex = static_cast<std::size_t>(Options.m_nIndex - 1);
    WriteOptions.m_strSource = Options.m_strInput;
    const CScaleFileWriteResult Written =
        WriteScaleFile(Options.m_strOutput, eOutKind, lstScales, WriteOptions);
    if (Written.m_bOk)
        Out << Options.m_strOutput << ": " << ScaleCount(Written.m_nScales) << " written\n";
    // Keep the order of the lines when both streams go to one terminal.
    Out.flush();
    for (const std::string& strNote : Written.m_vstrNotes)
        Err << Options.m_strOutput << ": " << strNote << '\n';
    if (!Written.m_bOk)
    {
        Err << Options.m_strOutput << ": " << Written.m_strError << '\n';
        return EXIT_FAILED;
    }
    return EXIT_DONE;
}
} // namespace quenbar::tool
