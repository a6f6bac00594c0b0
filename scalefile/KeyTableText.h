#pragma once
// The 128 keys of a dataset as a plain table of text (.txt), for any program
// that takes a list of frequencies: a line a key with its number, its note
// name, its frequency in Hz and its cents from 12-tone equal temperament (A4
// at 440 Hz), tab-separated, under comment lines that begin with "#".

#include <string>

namespace quenbar
{
class CScaleDataset;

/// The table of the keys the dataset plays; strSource names the file the
/// scale came from. False, with the reason in strError and no text, when a
/// key plays no finite positive frequency.
bool MakeKeyTableText(const CScaleDataset& Dataset, const std::string& strSource,
                      std::string& strText, std::string& strError);

/// Writes the table to strPath through the safe save; false with the reason.
bool WriteKeyTableFile(const CScaleDataset& Dataset, const std::string& strSource,
                       const std::string& strPath, std::string& strError);
} // namespace quenbar
