#include "scala/ScalaImport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"
#include "scale/CScaleDataset.h"
#include "scale/TuningMath.h"
#include "text/NumberText.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
// The writer stores the base frequency of InitEqual with 10 significant
// digits. A base that those digits hold exactly makes the written formulas
// replay to the very same doubles; the reference's own rounding residue goes
// into the cents instead, where 17 digits keep it.
double WritableBase(double dFreq)
{
    const std::string strText = FormatGeneral10(dFreq);
    int nCursor = 0;
    double dBase = 0.0;
    if (ScanFloat(strText, nCursor, dBase) && nCursor == static_cast<int>(strText.size()) &&
        std::isfinite(dBase) && dBase > 0.0)
        return dBase;
    return dFreq;
}

// The standard pitch of a key: 12-tone equal temperament, note 69 at 440 Hz,
// computed as the dataset computes its default grid.
double StandardPitch(int nKey)
{
    return std::pow(2.0, static_cast<double>(nKey - DEFAULT_BASE_NOTE) * TWELFTH) *
           DEFAULT_BASE_FREQ;
}
} // namespace

bool BuildScalaDataset(const CScalaScale& Scale, const CKeyboardMapping& Mapping,
                       const std::string& strFallbackName, CScaleDataset& Dataset)
{
    Dataset.Reset();

    const double dBase = WritableBase(Mapping.m_dReferenceFreq);
    const double dBaseOffset = RatioToCents(Mapping.m_dReferenceFreq / dBase);
    std::int64_t nReferenceDegree = 0;
    if (!Mapping.MapKey(Mapping.m_nReferenceNote, Scale.GetNoteCount(), nReferenceDegree))
        return Dataset.m_Error.SetError("The reference note maps to no scale degree.");
    const double dReferenceCents = Scale.GetDegreeCents(nReferenceDegree);

    // Cents of every key above the base; the frequencies follow from them
    // exactly as the formulas written below recompute them.
    std::array<double, NOTE_COUNT> adCents{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        std::int64_t nDegree = 0;
        double dCents = 0.0;
        if (Mapping.RetunesKey(nKey) && Mapping.MapKey(nKey, Scale.GetNoteCount(), nDegree))
            dCents = (Scale.GetDegreeCents(nDegree) - dReferenceCents) + dBaseOffset;
        else
            dCents = FreqToCents(StandardPitch(nKey), dBase);

        const double dFreq = CentsToFreq(dCents, dBase);
        if (!std::isfinite(dCents) || !std::isfinite(dFreq) || !(dFreq > 0.0))
        {
            Dataset.Reset();
            return Dataset.m_Error.SetError("Note " + std::to_string(nKey) +
                                                " falls outside the range of frequencies: scale "
                                                "degree " +
                                                std::to_string(nDegree) +
                                                " lies too far from the reference.",
                                            Scale.GetDegreeLine(nDegree));
        }
        adCents[static_cast<std::size_t>(nKey)] = dCents;
    }

    Dataset.InitEqualTemperament(0, dBase);
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
        Dataset.m_vdFreq[static_cast<std::size_t>(nKey)] =
            CentsToFreq(adCents[static_cast<std::size_t>(nKey)], dBase);

    // The formula list of an exact tuning: note 127 first, note 0 last, each
    // "note 0 times its cents", so that a replay from the equal-temperament
    // grid with note 0 at the base sees note 0 untouched until the end.
    for (int nNote = NOTE_COUNT - 1; nNote >= 0; --nNote)
    {
        CTuningFormula Formula;
        Formula.m_nNote = nNote;
        Formula.Reset();
        Formula.m_Param1 = CFormulaParam(PARAM_ABS_NOTE, 0, 0.0);
        Formula.m_dCents = adCents[static_cast<std::size_t>(nNote)];
        Dataset.m_lstFormulas.push_back(Formula);
    }

    Dataset.m_strName = Scale.m_strDescription.empty() ? strFallbackName : Scale.m_strDescription;
    return Dataset.m_Error.SetError();
}

int ImportScalaStream(std::istream& Stream, const CKeyboardMapping& Mapping,
                      const std::string& strFallbackName, CScaleDataset& Dataset)
{
    CScalaScale Scale;
    if (Scale.ReadFromStream(Stream) != 1)
    {
        Dataset.Reset();
        Dataset.m_Error = Scale.m_Error;
        return -1;
    }
    return BuildScalaDataset(Scale, Mapping, strFallbackName, Dataset) ? 1 : -1;
}

int ImportScalaText(const std::string& strText, const CKeyboardMapping& Mapping,
                    const std::string& strFallbackName, CScaleDataset& Dataset)
{
    std::istringstream Stream(strText);
    return ImportScalaStream(Stream, Mapping, strFallbackName, Dataset);
}

int ImportScalaFile(const std::string& strPath, CScaleDataset& Dataset)
{
    return ImportScalaFile(strPath, CKeyboardMapping(), Dataset);
}

int ImportScalaFile(const std::string& strPath, const CKeyboardMapping& Mapping,
                    CScaleDataset& Dataset)
{
    std::ifstream Stream;
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        Dataset.m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    return ImportScalaStream(Stream, Mapping, ScalaFallbackName(strPath), Dataset);
}

std::string ScalaFallbackName(const std::string& strPath)
{
    std::string strName = strPath;
    const std::size_t nSlash = strName.find_last_of("/\\");
    if (nSlash != std::string::npos)
        strName.erase(0, nSlash + 1);
    const std::size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos && nDot > 0)
        strName.erase(nDot);
    return strName;
}
} // namespace quenbar
