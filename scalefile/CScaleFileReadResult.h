#pragma once
// Reading any file of scales into datasets, whatever its kind: what the read
// gave, and ReadScaleFile, the one place that picks the reader for a kind.

#include <list>
#include <string>

#include "scale/CScaleDataset.h"
#include "scalefile/ScaleFileKind.h"

namespace quenbar
{
class CKeyboardMapping;

/// What a file of scales gave when it was read.
class CScaleFileReadResult
{
public:
    virtual ~CScaleFileReadResult() = default;

    /// True when the file was read to its end without error.
    bool m_bOk = false;
    /// The reader's error text, unchanged ("Line N: ..." for an error in the
    /// file); never empty when m_bOk is false.
    std::string m_strError;
    /// The datasets read. After an error in a multiple-scale file it keeps the
    /// datasets read before the error.
    std::list<CScaleDataset> m_lstDatasets;
};

/// Reads strPath as eKind with the core's readers: every dataset of an .msf
/// file, the one dataset of a .tun file, a Scala scale imported with Mapping.
/// Kinds that hold no scales (UNKNOWN, SYX, MID) give an error.
CScaleFileReadResult ReadScaleFile(const std::string& strPath, EScaleFileKind eKind,
                                   const CKeyboardMapping& Mapping);
/// The same, a Scala scale imported with the default keyboard mapping: degree
/// 0 on middle C at its usual pitch, repeating by the scale's period.
CScaleFileReadResult ReadScaleFile(const std::string& strPath, EScaleFileKind eKind);
} // namespace quenbar
