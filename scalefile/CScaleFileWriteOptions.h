#pragma once
// What a write of scales takes beside the scales and the kind of file: which
// scale a file of one scale takes, the format versions of tuning files, the
// source named in Scala files, and the messages of MIDI tuning files.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "mts/CTuningPlan.h"
#include "scala/CScalaDegrees.h"
#include "tunfile/FormatRules.h"

namespace quenbar
{
class CScaleDataset;

class CScaleFileWriteOptions
{
public:
    virtual ~CScaleFileWriteOptions() = default;

    /// The scale of the list to write, counted from 0: a .tun or .scl file
    /// takes it (and needs it when the list holds more than one scale); a .syx
    /// or .mid file sends it alone, as m_Plan's program and bank. Without it a
    /// .syx or .mid file sends the whole list. An .msf file takes every scale.
    std::optional<std::size_t> m_nIndex;
    /// The format versions written into .tun and .msf files (FORMAT_VERSION_0,
    /// _1, _2); all of them by default.
    int m_nLowVersion = FORMAT_VERSION_0;
    int m_nHighVersion = FORMAT_VERSION_2;
    /// The file the scale came from, named in the comments of a Scala scale and
    /// its mapping.
    std::string m_strSource;
    /// The period of degrees a Scala scale is written in when its pair gives
    /// every key back with it (CScaleShape::ScalaDegreesOf: the one a musician
    /// knows the scale by); without it, or where it gives nothing, the
    /// smallest period of the keys.
    std::function<std::optional<CScalaDegrees>(const CScaleDataset&)> m_fnScalaDegrees;
    /// The messages of .syx and .mid files: their kind, the device ID, and the
    /// program and bank of the one scale of m_nIndex.
    mts::CPlanOptions m_Plan;
};
} // namespace quenbar
