#pragma once
// The bytes of small scale files as the writer makes them, for tests that
// open, add or drop files.

#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "scale/CScaleDataset.h"
#include "tunfile/CScaleCollection.h"
#include "tunfile/DatasetFile.h"

namespace quenbar::test
{
/// A version-2.00 tuning file for one scale; channels as the dataset takes
/// them ("" for every channel).
inline std::string TuningFileText(const std::string& strName, const std::string& strChannels = "")
{
    CScaleDataset Dataset;
    Dataset.m_strName = strName;
    EXPECT_TRUE(Dataset.SetChannelAssignment(strChannels)) << strChannels;
    std::ostringstream Stream;
    EXPECT_TRUE(WriteToStream(Dataset, Stream, 0, 200)) << Dataset.m_Error.GetError();
    return Stream.str();
}

/// A multiple-scale file with one scale per name.
inline std::string MultipleScaleText(std::initializer_list<const char*> lstNames)
{
    CScaleCollection Collection;
    for (const char* pszName : lstNames)
    {
        Collection.m_lstDatasets.emplace_back();
        Collection.m_lstDatasets.back().m_strName = pszName;
    }
    std::ostringstream Stream;
    EXPECT_TRUE(Collection.WriteToStream(Stream, 0, 200)) << Collection.m_Error.GetError();
    return Stream.str();
}
} // namespace quenbar::test
