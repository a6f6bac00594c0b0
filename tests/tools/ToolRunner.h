#pragma once
// Runs the real quenbar-tool binary as a child process and collects its exit
// status, standard output and standard error; and a scratch folder per test.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"

namespace quenbar::tool::test
{
class CToolRun
{
public:
    virtual ~CToolRun() = default;
    /// Exit status, or -1 when the child did not exit normally.
    int m_nExit = -1;
    std::string m_strOut;
    std::string m_strErr;
};

/// quenbar-tool with these arguments, standard input empty.
CToolRun RunTool(const std::vector<std::string>& vstrArgs);
/// Another program (a copy of quenbar-tool, say) the same way.
CToolRun RunProgram(const std::string& strProgram, const std::vector<std::string>& vstrArgs);

/// A fresh folder under the system's temporary folder, removed with the object.
class CScratchDir
{
public:
    std::string Path(const std::string& strName) const { return (m_Path / strName).string(); }

    quenbar::test::CTempFolder m_Temp{"quenbar-tool"};
    const std::filesystem::path m_Path = m_Temp.Path();
};

/// The whole file as bytes; "" when it cannot be read.
std::string ReadBytes(const std::string& strPath);
/// A fixture file under tests/data.
std::string DataPath(const std::string& strRelative);
} // namespace quenbar::tool::test
