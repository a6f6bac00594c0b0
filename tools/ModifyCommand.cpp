/*
 * Implements the modify command. Exactly one change option becomes a function over a scale
 * dataset. The input's scales are read, and that function is applied to every scale or only to the
 * one --index picks. The list is then written in the kind the output name implies. Checks that
 * need only the command line run before the input is read, and every change is made before
 * WriteScaleFile is called. ParseRetuneOption and ParseApproximateOption split the KEY=HZ and
 * LIMIT[,CENTS] texts, and --map uses the first as well.
 */
#include "ModifyCommand.h"

#include <functional>
#include <iterator>
#include <list>
#include <ostream>

#include "CToolInputs.h"
#include "changescale/CChangeArguments.h"
#include "changescale/ScaleChanges.h"
#include "makescale/CScaleShape.h"
#include "makescale/SimplestRatio.h"
#include "scalefile/ScaleFile.h"

namespace quenbar::tool
{
namespace
{
using FnChange = std::function<CChangeResult(const CScaleDataset&)>;

std::string ScaleCount(std::size_t nCount)
{
    // For 3 this gives "3 scale(s)", used in the messages below.
    return std::to_string(nCount) + " scale(s)";
}

// --rotate, --approximate or --equalize, or the usage message in strError.
bool ReadCountOption(const CModifyOptions& Options, CChangeRequest& Request, std::string& strError)
{
    std::string strWhy;
    // MakeChange has already ensured exactly one change option is set. If neither rotate nor
    // approximate is present, m_strEqualize must be, so the last branch dereferences it without a
    // check.
    if (Options.m_strRotate)
    {
        Request.m_eChange = EScaleChange::ROTATE;
        const std::optional<std::int64_t> Degree = ReadChangeDegree(*Options.m_strRotate, strWhy);
        // The request gets 0 even on failure, so it always holds a defined value; the caller
        // discards it when false is returned.
        Request.m_nDegree = Degree.value_or(0);
        if (!Degree)
            strError = "--rotate " + *Options.m_strRotate + ": a whole number of degrees expected";
        return Degree.has_value();
    }
    if (Options.m_strApproximate)
    {
        Request.m_eChange = EScaleChange::APPROXIMATE;
        if (ParseApproximateOption(*Options.m_strApproximate, Request.m_nOddLimit,
                                   Request.m_dToleranceCents))
            return true;
        strError = "--approximate " + *Options.m_strApproximate +
                   ": LIMIT[,CENTS] expected, an odd limit of 1-" +
                   std::to_string(SIMPLEST_RATIO_MAX_ODD_LIMIT) +
                   " (0 for none) and a tolerance above 0 cents, such as 7,2.5";
        return false;
    }
    Request.m_eChange = EScaleChange::EQUALIZE;
    const std::optional<int> Steps = ReadChangeSteps(*Options.m_strEqualize, strWhy);
    Request.m_nSteps = Steps.value_or(0);
    if (!Steps)
        strError = "--equalize " + *Options.m_strEqualize +
                   ": a number of equal steps of 1 or more expected";
    return Steps.has_value();
}

// The change that one option asks for (--transpose, --stretch, --retune,
// --rotate, --approximate, --equalize), or the usage message in strError. The
// values are read as the Change scale window reads them; the messages name
// the option and its form.
bool ReadChangeOption(const CModifyOptions& Options, CChangeRequest& Request, std::string& strError)
{
    std::string strWhy;
    if (Options.m_strTranspose || Options.m_strStretch)
    {
        // Only one of the two is set here, so the text, the option name and the change kind all
        // follow the same choice.
        const bool bTranspose = Options.m_strTranspose.has_value();
        const std::string& strText = bTranspose ? *Options.m_strTranspose : *Options.m_strStretch;
        const std::string strOption = bTranspose ? "--transpose " : "--stretch ";
        Request.m_eChange = bTranspose ? EScaleChange::TRANSPOSE : EScaleChange::STRETCH;
        const std::optional<CInterval> Interval = ReadChangeInterval(strText, strWhy);
        if (!Interval)
        {
            strError = strOption + strText + ": " + strWhy;
            return false;
        }
        // A period of 1/1 is no period at all: a bad value, as for "new".
        if (!bTranspose && !IsNewPeriod(*Interval, strWhy))
        {
            strError = strOption + strText +
                       ": a period above or below 1/1 expected, such as 1202.0 or 3/1";
            return false;
        }
        Request.m_Interval = *Interval;
        return true;
    }
    if (Options.m_strRetune)
    {
        Request.m_eChange = EScaleChange::RETUNE;
        // Key and frequency go straight into the request; on failure they hold 0.
        if (ParseRetuneOption(*Options.m_strRetune, Request.m_nKey, Request.m_dFreq))
            return true;
        strError = "--retune " + *Options.m_strRetune +
                   ": KEY=HZ expected, a key 0-127 and a frequency above 0, such as 69=432";
        return false;
    }
    return ReadCountOption(Options, Request, strError);
}

// The one change the options ask for, or the usage message in strError.
bool MakeChange(const CModifyOptions& Options, FnChange& fnChange, std::string& strError)
{
    // Each bool adds 0 or 1, so nGiven counts the options given; --map, --middle and --reference
    // count once together through IsGiven.
    const int nGiven = Options.m_strTranspose.has_value() + Options.m_strRetune.has_value() +
                       Options.m_strStretch.has_value() + Options.m_strRotate.has_value() +
                       Options.m_strApproximate.has_value() + Options.m_strEqualize.has_value() +
                       Options.m_Map.IsGiven();
    // Zero options is refused as well as two or more.
    if (nGiven != 1)
    {
        strError = "modify makes one change: give exactly one of --transpose, --retune, "
                   "--stretch, --rotate, --approximate, --equalize, --map";
        return false;
    }
    if (Options.m_Map.IsGiven())
        return MakeMapChange(Options.m_Map, fnChange, strError);
    CChangeRequest Request;
    if (!ReadChangeOption(Options, Request, strError))
        return false;
    // The request is captured by value, so the function keeps its own copy after Options is gone.
    fnChange = [Request](const CScaleDataset& D) { return Request.Apply(D); };
    return true;
}
} // namespace

bool ParseRetuneOption(const std::string& strText, int& nKey, double& dFreq)
{
    // Splits at the first '='; "69=440" gives key text "69" and frequency text "440". Without '='
    // it fails before reading either part.
    const std::size_t nEquals = strText.find('=');
    if (nEquals == std::string::npos)
        return false;
    std::string strWhy;
    const std::string_view strView = strText;
    const std::optional<int> Key = ReadChangeKey(strView.substr(0, nEquals), strWhy);
    const std::optional<double> Freq = ReadChangeFrequency(strView.substr(nEquals + 1), strWhy);
    // Both outputs are written even on failure, as 0, so callers never see stale values.
    nKey = Key.value_or(0);
    dFreq = Freq.value_or(0.0);
    return Key && Freq;
}

bool ParseApproximateOption(const std::string& strText, std::int64_t& nOddLimit,
                            double& dToleranceCents)
{
    // With no comma, nComma is npos, so substr(0, nComma) takes the whole text as the limit and
    // the tolerance falls back to DEFAULT_APPROXIMATE_CENTS. "7,2.5" gives limit text "7" and
    // tolerance text "2.5".
    const std::size_t nComma = strText.find(',');
    const std::string_view strView = strText;
    std::string strWhy;
    const std::optional<std::int64_t> Limit = ReadChangeOddLimit(strView.substr(0, nComma), strWhy);
    const std::optional<double> Cents =
        nComma == std::string_view::npos ? DEFAULT_APPROXIMATE_CENTS
                                         : ReadChangeTolerance(strView.substr(nComma + 1), strWhy);
    nOddLimit = Limit.value_or(0);
    dToleranceCents = Cents.value_or(0.0);
    return Limit && Cents;
}

int RunModify(const CModifyOptions& Options, const CCommonOptions& Common, std::ostream& Out,
              std::ostream& Err)
{
    // Everything the command line alone decides is checked before any file is read.
    FnChange fnChange;
    std::string strError;
    if (!MakeChange(Options, fnChange, strError))
        return UsageError(Err, strError);
    // 0 means every scale; a positive index counts from 1.
    if (Options.m_nIndex < 0)
        return UsageError(Err, "--index counts from 1");
    // The output kind comes from its name alone, so an unknown suffix is refused before any file
    // is read.
    const EScaleFileKind eOutKind = ScaleFileKindOf(Options.m_strOutput);
    if (eOutKind == EScaleFileKind::UNKNOWN)
        return UsageError(Err, Options.m_strOutput +
                                   ": cannot tell the kind of output from its name; end it "
                                   "in .tun, .msf, .scl, .syx or .mid");

    std::list<CScaleDataset> lstScales;
    // The callback moves the datasets of the single input into lstScales; any status but EXIT_DONE
    // is passed straight back.
    const int nRead = ReadInputs(
        {Options.m_strInput}, Common,
        [&lstScales](const std::string&, CScaleFileReadResult& Read)
        { lstScales = std::move(Read.m_lstDatasets); },
        Out, Err);
    if (nRead != EXIT_DONE)
        return nRead;
    const std::size_t nCount = lstScales.size();
    // Only checkable once the input is read: --index 3 on an input of 2 scales is refused.
    if (Options.m_nIndex > 0 && static_cast<std::size_t>(Options.m_nIndex) > nCount)
        return UsageError(Err, "--index " + std::to_string(Options.m_nIndex) +
                                   ": the input holds " + ScaleCount(nCount));
    // A .tun or .scl output takes one scale, so without --index the input must hold exactly one; 2
    // scales written to x.scl are refused.
    if ((eOutKind == EScaleFileKind::TUN || eOutKind == EScaleFileKind::SCL) &&
        Options.m_nIndex == 0 && nCount != 1)
        return UsageError(Err, "the input holds " + ScaleCount(nCount) + "; a ." +
                                   ScaleFileKindName(eOutKind) +
                                   " file takes one, choose it with --index N");

    // Every change is made before anything is written.
    int nScale = 0;
    // nScale counts from 1 to match --index. Unchosen scales stay unchanged in the list, and the
    // writer picks the chosen one by index.
    for (CScaleDataset& Dataset : lstScales)
    {
        ++nScale;
        if (Options.m_nIndex != 0 && nScale != Options.m_nIndex)
            continue;
        // The first scale whose change fails stops the command with EXIT_FAILED, and nothing is
        // written.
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
    // The writer's index counts from 0, so --index 2 becomes 1.
    if (Options.m_nIndex > 0)
        WriteOptions.m_nIndex = static_cast<std::size_t>(Options.m_nIndex - 1);
    WriteOptions.m_strSource = Options.m_strInput;
    const CScaleFileWriteResult Written =
        WriteScaleFile(Options.m_strOutput, eOutKind, lstScales, WriteOptions);
    // The success line is printed only when the write worked; the notes follow on Err either way.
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
