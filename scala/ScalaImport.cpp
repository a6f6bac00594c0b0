/*
 * Builds a 128-key dataset from a scale that was read and a keyboard mapping, and wraps this for
 * streams, texts and files. BuildScalaDataset works out every key's cents above a writable base
 * frequency, checks each resulting frequency, and only then hands all the cents to SetExactTuning
 * at once. The import functions read the scale first and copy its error into the dataset when
 * reading fails, so on every failure the reason is in Dataset.m_Error.
 */
#include "scala/ScalaImport.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "scala/CKeyboardMapping.h"
#include "scala/CScalaScale.h"
#include "scale/CScaleDataset.h"
#include "scale/ExactTuning.h"
#include "scale/TuningMath.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
bool BuildScalaDataset(const CScalaScale& Scale, const CKeyboardMapping& Mapping,
                       const std::string& strFallbackName, CScaleDataset& Dataset)
{
    Dataset.Reset();

    // The base is a writable form of the reference frequency. The offset is the distance in cents
    // between the two, so the reference key still lands on the reference frequency itself.
    const double dBase = WritableBase(Mapping.m_dReferenceFreq);
    const double dBaseOffset = RatioToCents(Mapping.m_dReferenceFreq / dBase);
    std::int64_t nReferenceDegree = 0;
    if (!Mapping.MapKey(Mapping.m_nReferenceNote, Scale.GetNoteCount(), nReferenceDegree))
        return Dataset.m_Error.SetError("The reference note maps to no scale degree.");
    // Every retuned key is measured from this degree, so the reference key gets exactly the offset
    // above the base.
    const double dReferenceCents = Scale.GetDegreeCents(nReferenceDegree);

    // Cents of every key above the base; the frequencies follow from them
    // exactly as the formulas written below recompute them.
    std::array<double, NOTE_COUNT> adCents{};
    for (int nKey = 0; nKey < NOTE_COUNT; ++nKey)
    {
        std::int64_t nDegree = 0;
        double dCents = 0.0;
        // Silent and unretuned keys keep their standard pitch, expressed against the same base. A
        // mapped key gets its degree's cents relative to the reference degree; for example, a
        // degree 700 cents above the reference degree lies 700 cents plus the offset above the
        // base.
        if (Mapping.RetunesKey(nKey) && Mapping.MapKey(nKey, Scale.GetNoteCount(), nDegree))
            dCents = (Scale.GetDegreeCents(nDegree) - dReferenceCents) + dBaseOffset;
        else
            dCents = FreqToCents(StandardPitch(nKey), dBase);

        const double dFreq = CentsToFreq(dCents, dBase);
        // One bad key resets the whole dataset, so no partial tuning remains. The error carries
        // the line of the pitch the degree falls on.
        if (!std::isfinite(dCents) || !IsFileFrequency(dFreq))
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

    SetExactTuning(Dataset, adCents, dBase);

    // A scale with an empty description line takes its name from the fallback.
    Dataset.m_strName = Scale.m_strDescription.empty() ? strFallbackName : Scale.m_strDescription;
    Dataset.m_strDescription = Scale.m_strDescription;
    return Dataset.m_Error.SetError();
}

int ImportScalaStream(std::istream& Stream, const CKeyboardMapping& Mapping,
                      const std::string& strFallbackName, CScaleDataset& Dataset)
{
    CScalaScale Scale;
    // Any reading error is copied into the dataset after a reset, so callers look only at
    // Dataset.m_Error.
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
    // For example, "a.b.scl" becomes "a.b". A name like ".hidden", whose only dot is at position
    // 0, is kept whole.
    const std::size_t nSlash = strName.find_last_of("/\\");
    if (nSlash != std::string::npos)
        strName.erase(0, nSlash + 1);
    const std::size_t nDot = strName.rfind('.');
    if (nDot != std::string::npos && nDot > 0)
        strName.erase(nDot);
    return strName;
}
} // namespace quenbar
