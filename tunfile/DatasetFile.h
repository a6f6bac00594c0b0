#pragma once
// Reading and writing one tuning dataset as tuning-file text: the whole
// dataset from a file or a stream and back, the typed values of its key lines,
// and its single lines as the writer writes them. The dataset's m_Error carries
// the message of a failure, m_nLine the line it was found on.
//
// Where they live:
//   tunfile/DatasetReader.cpp    ReadFromFile, ReadFromStream
//   tunfile/ValueReaders.cpp     ReadStringValue, ReadFloatValue, ReadIntegerValue
//   tunfile/DatasetWriter.cpp    WriteToStream, WriteToFile and the line writers

#include <iosfwd>
#include <list>
#include <string>

#include "scale/CScaleDataset.h"

namespace quenbar
{
class CLineReader;

// Reading.

/// Reads a single tuning file: 1 read, 0 no dataset or not openable, -1 error.
int ReadFromFile(CScaleDataset& Dataset, const std::string& strPath);
/// Reads the next dataset of a stream: 1 read, 0 no further dataset, -1 error.
int ReadFromStream(CScaleDataset& Dataset, std::istream& Stream, CLineReader& Reader);

/// Typed value readers: true on success (error text cleared), false with
/// "Line N: Value type mismatch. ... expected!" in the dataset's m_Error.
bool ReadStringValue(CScaleDataset& Dataset, const std::string& strValue, std::string& strTarget);
bool ReadFloatValue(CScaleDataset& Dataset, const std::string& strValue, double& dTarget);
bool ReadIntegerValue(CScaleDataset& Dataset, const std::string& strValue, int& nTarget);

// Writing.

/// Writes the dataset for the format versions nLowVersion..nHighVersion
/// (FORMAT_VERSION_0, _1, _2) with line feeds; false with a message in m_Error.
bool WriteToStream(CScaleDataset& Dataset, std::ostream& Stream, int nLowVersion, int nHighVersion);
/// Writes a tuning file safely (CR LF line ends, atomic replace).
bool WriteToFile(CScaleDataset& Dataset, const std::string& strPath, int nLowVersion,
                 int nHighVersion);

// Single lines, as WriteToStream writes them; they touch only the stream.
void WriteSection(std::ostream& Stream, int nSection);
void WriteStringKey(std::ostream& Stream, int nKey, const std::string& strText, int nNote = -1);
void WriteStringListKey(std::ostream& Stream, int nKey, const std::list<std::string>& lstTexts);
void WriteFloatKey(std::ostream& Stream, int nKey, double dValue, int nNote = -1);
void WriteIntegerKey(std::ostream& Stream, int nKey, long long nValue, int nNote = -1);
std::string MakeSectionHead(const std::string& strName);
/// The text in double quotes with the format's escapes, as a String value.
std::string QuoteString(const std::string& strText);
} // namespace quenbar
