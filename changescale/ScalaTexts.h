#pragma once
// A scale as the texts of a Scala scale (.scl) and keyboard mapping (.kbm),
// for editing by hand, and those texts applied back to the dataset. Applying
// a scale's own texts gives every key back within EXPORT_TOLERANCE_CENTS.

#include <string>

#include "changescale/CChangeResult.h"

namespace quenbar
{
/// The two texts CScalaExport builds: one period of the keys as they sound,
/// in the form the Scale window shows it (CScaleShape) where the texts give
/// every key back with it, played key for key. strSource names where the scale came from, for a
/// comment line. False, with the reason in strError, when a key has no
/// finite positive frequency.
bool MakeScalaTexts(const CScaleDataset& Dataset, const std::string& strSource,
                    std::string& strScale, std::string& strMapping, std::string& strError);

/// Which of the two texts an error lies in.
enum class EScalaText
{
    NONE,
    SCALE,
    MAPPING
};

class CScalaTextsResult : public CChangeResult
{
public:
    EScalaText m_eFaultyText = EScalaText::NONE;
};

/// The dataset tuned by a scale text and a mapping text, read by the Scala
/// readers; a mapping text of nothing but white space stands for the default
/// mapping. The keys are laid out flat (key k on note k), as a Scala import
/// lays them; name, channels and descriptive fields stay. On an error in a
/// text, the reader's own message ("Line N: ...") and which text it is in.
CScalaTextsResult ApplyScalaTexts(const CScaleDataset& Dataset, const std::string& strScale,
                                  const std::string& strMapping);
} // namespace quenbar
