#pragma once
// Turns a Scala scale and a keyboard mapping into a tuning dataset: 128
// frequencies, and the formula list that the tuning reader builds for an
// exact tuning, so that a tuning file written from it carries all three
// generations and reads back to the same frequencies.
//
// Results follow the readers of tuning files: 1 imported, 0 the file cannot be
// opened, -1 an error in the file; the reason, "Line N: ..." for a line of the
// scale file, is in the dataset's m_Error. Only 1 leaves a usable dataset.

#include <iosfwd>
#include <string>

namespace quenbar
{
class CKeyboardMapping;
class CScalaScale;
class CScaleDataset;

/// Fills the dataset from a scale that was read and a mapping. False, with the
/// reason in Dataset.m_Error, when some key's frequency leaves the range of
/// finite positive numbers. The scale's description line is the dataset's
/// description and its name; strFallbackName names a scale without one.
bool BuildScalaDataset(const CScalaScale& Scale, const CKeyboardMapping& Mapping,
                       const std::string& strFallbackName, CScaleDataset& Dataset);

/// Reads a scale from a stream or a text and imports it with the mapping.
int ImportScalaStream(std::istream& Stream, const CKeyboardMapping& Mapping,
                      const std::string& strFallbackName, CScaleDataset& Dataset);
int ImportScalaText(const std::string& strText, const CKeyboardMapping& Mapping,
                    const std::string& strFallbackName, CScaleDataset& Dataset);

/// Imports a scale file with the default mapping (the editor's "Add scale").
int ImportScalaFile(const std::string& strPath, CScaleDataset& Dataset);
/// Imports a scale file with a mapping read before (see CKeyboardMapping).
int ImportScalaFile(const std::string& strPath, const CKeyboardMapping& Mapping,
                    CScaleDataset& Dataset);

/// The name a scale file gives a scale without description: its file name
/// without folder and without its last extension ("/a/meantone.scl" -> "meantone").
std::string ScalaFallbackName(const std::string& strPath);
} // namespace quenbar
