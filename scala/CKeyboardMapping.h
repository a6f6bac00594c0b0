#pragma once
// A Scala keyboard mapping (.kbm): which scale degree each MIDI key plays, and
// which key sounds at which frequency. Without a file the default mapping
// holds: every key retuned, scale degree 0 on middle C at its usual pitch.

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <vector>

#include "scale/CErrorInfo.h"

namespace quenbar
{
/// A map entry "x": the key plays no scale degree and keeps its standard pitch.
inline constexpr int KEY_UNMAPPED = std::numeric_limits<int>::min();

/// Middle C of 12-tone equal temperament with A (note 69) at 440 Hz.
inline constexpr double MIDDLE_C_FREQ = 261.6255653005986;

class CKeyboardMapping
{
public:
    CKeyboardMapping() = default;
    virtual ~CKeyboardMapping() = default;
    CKeyboardMapping(const CKeyboardMapping&) = default;
    CKeyboardMapping& operator=(const CKeyboardMapping&) = default;

    /// The default mapping: linear, keys 0..127, middle and reference note 60
    /// at MIDDLE_C_FREQ. Clears the error text.
    void SetDefault();

    /// Reads a mapping file: 1 read, 0 the file cannot be opened ("Error opening
    /// the file."), -1 an error in the file ("Line N: ..." in m_Error). On 0 or
    /// -1 the mapping is the default one again.
    int ReadFromFile(const std::string& strPath);
    /// Reads a mapping from a stream or a text: 1 read, -1 an error in m_Error.
    int ReadFromStream(std::istream& Stream);
    int ReadFromText(const std::string& strText);

    /// Whether key nKey lies in the retuned range first..last.
    bool RetunesKey(int nKey) const { return nKey >= m_nFirstNote && nKey <= m_nLastNote; }
    /// The scale degree that key nKey plays by the pattern, regardless of the
    /// retuned range, for a scale of nScaleSize notes; false for a key on an
    /// "x" entry.
    bool MapKey(int nKey, int nScaleSize, std::int64_t& nDegree) const;
    /// Scale degrees one repetition of the pattern moves: the formal octave, or
    /// the scale's own size when the formal octave is 0.
    std::int64_t GetRepeatDegrees(int nScaleSize) const;

    CErrorInfo m_Error;
    /// Keys in one repetition of the pattern; 0 for a linear mapping.
    int m_nMapSize = 0;
    int m_nFirstNote = 0;
    int m_nLastNote = 127;
    /// The key on which scale degree 0 (the first map entry) lies.
    int m_nMiddleNote = 60;
    int m_nReferenceNote = 60;
    double m_dReferenceFreq = MIDDLE_C_FREQ;
    /// Scale degrees one repetition of the pattern moves; 0 stands for the
    /// size of whatever scale the mapping is used with.
    int m_nFormalOctave = 0;
    /// The map entries given (at most m_nMapSize): a degree or KEY_UNMAPPED.
    /// Entries left out at the end count as unmapped.
    std::vector<int> m_vnMap;

private:
    int Fail(const char* pszMessage, int nLine);
};
} // namespace quenbar
