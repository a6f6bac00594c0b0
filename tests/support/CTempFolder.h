#pragma once
// A folder of a test's own under the system's temporary folder, made with a
// fresh name and removed with everything in it when the object goes away,
// also after a test took its permissions away.

#include <filesystem>
#include <string>

namespace quenbar::test
{
class CTempFolder
{
public:
    /// strPrefix starts the folder's name ("quenbar-collection" gives
    /// /tmp/quenbar-collection-XXXXXX); aborts the test program when no
    /// folder can be made, since nothing after it could run.
    explicit CTempFolder(const std::string& strPrefix = "quenbar-test");
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    /// The path of an entry of the folder.
    std::filesystem::path operator/(const std::string& strName) const { return m_Path / strName; }

private:
    std::filesystem::path m_Path;
};
} // namespace quenbar::test
