#pragma once
// A dataset as an Ableton Live scale (.ascl): a Scala scale in UTF-8 whose
// comment lines carry "! @ABL" directives, which other Scala readers skip.
// Live counts a scale's notes by octave and index, octave 3 index 0 being key
// 60 and the octaves running from -2 to 8; the file's degree 0 is therefore
// the degree key 60 plays, and REFERENCE_PITCH gives that key's frequency.
// Degrees keep the exact ratios the scale has. Read back by a Scala reader
// with key 60 at that frequency, the file gives the 128 keys within
// EXPORT_TOLERANCE_CENTS.

#include <string>
#include <vector>

#include "scale/CErrorInfo.h"

namespace quenbar
{
class CScaleDataset;
class CKeyboardMapping;

/// The key of octave 3, index 0 in Live's counting.
inline constexpr int ABLETON_MIDDLE_KEY = 60;
inline constexpr int ABLETON_MIDDLE_OCTAVE = 3;
/// The octaves Live counts, and the frequencies NOTE_RANGE_BY_FREQUENCY takes.
inline constexpr int ABLETON_LOWEST_OCTAVE = -2;
inline constexpr int ABLETON_HIGHEST_OCTAVE = 8;
inline constexpr double ABLETON_LOWEST_HZ = 4.0;
inline constexpr double ABLETON_HIGHEST_HZ = 21000.0;

class CAbletonScaleExport
{
public:
    CAbletonScaleExport() = default;
    virtual ~CAbletonScaleExport() = default;
    CAbletonScaleExport(const CAbletonScaleExport&) = default;
    CAbletonScaleExport& operator=(const CAbletonScaleExport&) = default;

    /// Builds the text. strSource names the file the scale came from. False,
    /// with the reason in m_Error, when a key plays no finite positive
    /// frequency. Keys the file does not give back are in m_vnLostKeys.
    bool Build(const CScaleDataset& Dataset, const std::string& strSource);
    /// Builds and saves the text at strPath through the safe save.
    bool WriteFile(const CScaleDataset& Dataset, const std::string& strSource,
                   const std::string& strPath);

    /// The mapping a reader that knows only Scala files takes the text with:
    /// key for key, key ABLETON_MIDDLE_KEY on degree 0 at dReferenceFreq.
    static CKeyboardMapping MappingFor(double dReferenceFreq);
    /// A sentence naming the keys in m_vnLostKeys, or "" when there are none.
    std::string LostKeysText() const;

    CErrorInfo m_Error;
    std::string m_strText;
    /// The degrees written, the period counted.
    int m_nDegrees = 0;
    /// Key 60's frequency, as REFERENCE_PITCH gives it.
    double m_dReferenceFreq = 0.0;
    std::vector<int> m_vnLostKeys;
};
} // namespace quenbar
