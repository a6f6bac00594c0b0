#pragma once
// Paths of the test data and a folder of scratch files for the tests of the
// scale file front door.

#include <string>

namespace quenbar::test
{
/// strName under tests/data.
std::string DataPath(const std::string& strName);

/// A fresh empty folder, removed with everything in it at the end of the test.
class CScratchDir
{
public:
    CScratchDir();
    virtual ~CScratchDir();
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;

    /// strName inside the folder.
    std::string Path(const std::string& strName) const;

private:
    std::string m_strDir;
};
} // namespace quenbar::test
