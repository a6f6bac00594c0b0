#include "tunfile/CScaleCollection.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

#include "text/IntToString.h"
#include "tunfile/CLineReader.h"
#include "tunfile/DatasetFile.h"
#include "tunfile/FormatRules.h"
#include "tunfile/SafeFile.h"

namespace quenbar
{
namespace
{
constexpr int SEPARATOR_WIDTH = 70;
constexpr std::size_t FILE_BUFFER_SIZE = 65536;

std::string MultipleScaleHeader()
{
    std::string strHeader;
    for (const char* pszLine : {";", "; This is an Orvelia multiple scales file",
                                "; (based on Orvelia tuning map file V2.00)", ";", CREDIT_COMMENT,
                                ";", SPECS_ANNOUNCE_COMMENT, SPECS_ADDRESS_COMMENT, ";"})
    {
        strHeader += pszLine;
        strHeader += '\n';
    }
    return strHeader;
}

// Three empty lines, three rules of "=" and one empty line before every dataset.
std::string DatasetSeparator()
{
    const std::string strRule = ";" + std::string(SEPARATOR_WIDTH, '=') + "\n";
    return "\n\n\n" + strRule + strRule + strRule + "\n";
}
// Names the scale at a position of the list (counted from 1, as the list shows
// it), so that a message says which of many scales stopped the save.
std::string ScaleLabel(int nPosition, const CScaleDataset& Dataset)
{
    return "Scale " + IntToString(nPosition) + " \"" + Dataset.m_strName + "\": ";
}
} // namespace

int CScaleCollection::ReadFromFile(const std::string& strPath)
{
    // Multiple-scale files run to megabytes: a buffer eight times the stream's
    // own saves most of the system calls of reading them. It outlives the stream.
    std::vector<char> vchBuffer(FILE_BUFFER_SIZE);
    std::ifstream Stream;
    Stream.rdbuf()->pubsetbuf(vchBuffer.data(), static_cast<std::streamsize>(vchBuffer.size()));
    if (!OpenRegularFileForReading(strPath, Stream))
    {
        m_Error.SetError(ERROR_OPENING_FILE);
        return 0;
    }
    CLineReader Reader;
    return ReadFromStream(Stream, Reader);
}

int CScaleCollection::ReadFromStream(std::istream& Stream, CLineReader& Reader)
{
    int nCount = 0;
    const CScaleDataset Blank;
    while (true)
    {
        // Read in place at the end of the list; a dataset that fails is taken out again.
        m_lstDatasets.push_back(Blank);
        CScaleDataset& Dataset = m_lstDatasets.back();
        const int nResult = quenbar::ReadFromStream(Dataset, Stream, Reader);
        if (nResult == 1)
        {
            ++nCount;
            continue;
        }
        const std::string strError = Dataset.m_Error.GetError();
        m_lstDatasets.pop_back();
        if (nResult < 0 || nCount == 0)
        {
            m_Error.SetError(strError);
            return nResult < 0 ? -1 : 0;
        }
        m_Error.SetError();
        return nCount;
    }
}

bool CScaleCollection::WriteToStream(std::ostream& Stream, int nLowVersion, int nHighVersion)
{
    const std::string strHeader = MultipleScaleHeader();
    Stream.write(strHeader.data(), static_cast<std::streamsize>(strHeader.size()));
    const std::string strSeparator = DatasetSeparator();
    int nPosition = 0;
    for (CScaleDataset& Dataset : m_lstDatasets)
    {
        ++nPosition;
        Stream.write(strSeparator.data(), static_cast<std::streamsize>(strSeparator.size()));
        if (!quenbar::WriteToStream(Dataset, Stream, nLowVersion, nHighVersion))
        {
            // A stream that failed or a range without versions is no fault of
            // the scale being written.
            const std::string& strError = Dataset.m_Error.GetError();
            if (strError == ERROR_WRITING_FILE || strError == VERSION_SETTINGS_ERROR)
                return m_Error.SetError(strError);
            return m_Error.SetError(ScaleLabel(nPosition, Dataset) + strError);
        }
    }
    Stream.flush();
    if (Stream.fail())
        return m_Error.SetError(ERROR_WRITING_FILE);
    return m_Error.SetError();
}

bool CScaleCollection::WriteToFile(const std::string& strPath, int nLowVersion, int nHighVersion)
{
    return SaveFileSafely(
        strPath,
        [&](std::ostream& Stream) { return WriteToStream(Stream, nLowVersion, nHighVersion); },
        m_Error);
}
} // namespace quenbar
