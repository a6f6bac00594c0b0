#pragma once
// Paths of the test data and a folder of scratch files for the tests of the
// scale file front door.

#include <string>

#include "tests/support/CTempFolder.h"

namespace quenbar::test
{
/// strName under tests/data.
std::string DataPath(const std::string& strName);

/// A fresh empty folder, removed with everything in it at the end of the test.
class CScratchDir
{
public:
    /// strName inside the folder.
    std::string Path(const std::string& strName) const { return (m_Folder / strName).string(); }

private:
    CTempFolder m_Folder{"quenbar-scalefile"};
};
} // namespace quenbar::test
