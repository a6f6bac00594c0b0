#pragma once
// A tuning dataset as a Scala scale (.scl) with a keyboard mapping (.kbm), for
// instruments that read only Scala files. The scale is one period of the keys
// as they sound (in the form the caller knows it by, or the smallest period of
// the keys), the mapping plays it key for key, and importing the pair gives
// the 128 frequencies back within EXPORT_TOLERANCE_CENTS.

#include <string>
#include <vector>

#include "scala/CScalaDegrees.h"
#include "scale/CErrorInfo.h"

namespace quenbar
{
class CScaleDataset;

/// How far a key of an imported pair may lie from the key it was exported from.
inline constexpr double EXPORT_TOLERANCE_CENTS = 1e-6;
/// How far the ratios of the keys N apart may differ for N to count as a
/// period.
inline constexpr double PERIOD_TOLERANCE = 1e-9;
/// The key a periodic scale starts on.
inline constexpr int EXPORT_REFERENCE_KEY = 60;

class CScalaExport
{
public:
    CScalaExport() = default;
    virtual ~CScalaExport() = default;
    CScalaExport(const CScalaExport&) = default;
    CScalaExport& operator=(const CScalaExport&) = default;

    /// The frequencies that keyboard notes 0..127 play: the dataset's
    /// frequencies through its keyboard map, as the older sections write them.
    static std::vector<double> PlayedFrequencies(const CScaleDataset& Dataset);
    /// The smallest N of 1..126 for which f[k] / f[k - N] is one ratio for every
    /// k from N to 127, within dTolerance (a share of the ratio); 0 when there
    /// is none (with N = 127 a single ratio would be compared, which proves
    /// nothing).
    static int FindPeriod(const std::vector<double>& vdFreq, double dTolerance = PERIOD_TOLERANCE);

    /// Builds both texts from a dataset. strSource names the file the scale
    /// came from, for a comment. The scale is pDegrees, when given and the
    /// pair gives every key back with it within the tolerance; else the
    /// smallest period of the keys that does. False, with the reason in
    /// m_Error, when the dataset has a key without a finite positive
    /// frequency. Keys that the pair cannot give back within the tolerance are
    /// listed in m_vnLostKeys.
    bool Build(const CScaleDataset& Dataset, const std::string& strSource,
               const CScalaDegrees* pDegrees = nullptr);

    /// Builds and saves the scale at strScalePath and the mapping beside it
    /// (MappingPathFor), each through the safe save. False with the reason in
    /// m_Error; a scale saved before a failed mapping save stays.
    bool WriteFiles(const CScaleDataset& Dataset, const std::string& strSource,
                    const std::string& strScalePath, const CScalaDegrees* pDegrees = nullptr);

    /// The mapping's path: the scale's path with ".kbm" for its extension.
    static std::string MappingPathFor(const std::string& strScalePath);
    /// A sentence naming the keys in m_vnLostKeys, or "" when there are none.
    std::string LostKeysText() const;

    CErrorInfo m_Error;
    /// The period written, in keys; 0 when the keys have none.
    int m_nPeriod = 0;
    /// The key on scale degree 0: the given degrees' base key, else
    /// EXPORT_REFERENCE_KEY, or 0 without a period.
    int m_nReferenceKey = EXPORT_REFERENCE_KEY;
    /// The frequency of that key, as the mapping gives it.
    double m_dReferenceFreq = 0.0;
    /// The number of degrees written: the period, or 127 without one.
    int m_nDegrees = 0;
    std::string m_strScaleText;
    std::string m_strMappingText;
    /// Keys the pair does not give back within EXPORT_TOLERANCE_CENTS.
    std::vector<int> m_vnLostKeys;

private:
    /// The pitch lines of one period of the keys (m_nPeriod, or every key
    /// from key 0 without one), setting the reference and the degree count.
    std::vector<std::string> PitchesFromKeys(const std::vector<double>& vdFreq);
    /// The pitch lines of the given degrees, setting the period, the
    /// reference and the degree count.
    std::vector<std::string> PitchesOf(const CScalaDegrees& Degrees);
    void MakeTexts(const std::vector<std::string>& vstrPitches, const std::string& strDescription,
                   const std::string& strSource);
    /// Imports the two texts and lists the keys that come back elsewhere than
    /// vdFreq; false when the pair does not import at all.
    bool FindLostKeys(const std::vector<double>& vdFreq);
};
} // namespace quenbar
