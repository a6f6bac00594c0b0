/*
 * Gives each JACK test a temporary folder made by mkdtemp and removed recursively afterwards, and
 * starts the test's server in SetUp and stops it in TearDown.
 */
#include "CJackServerFixture.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quenbar::test
{
CScratchFolder::CScratchFolder()
{
    std::string strTemplate =
        (std::filesystem::temp_directory_path() / "quenbar-jack-XXXXXX").string();
    if (::mkdtemp(strTemplate.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_Path = strTemplate;
}

CScratchFolder::~CScratchFolder()
{
    std::error_code Ignored;
    std::filesystem::remove_all(m_Path, Ignored);
}

void CJackServerFixture::SetUp()
{
    // A failing assertion in SetUp fails the test, and the server's own error is shown.
    ASSERT_TRUE(m_Server.Start()) << "The JACK server for this test could not start: "
                                  << m_Server.Error();
}

void CJackServerFixture::TearDown()
{
    m_Server.Stop();
}

std::string CJackServerFixture::ClientName(const std::string& strRole) const
{
    // The process id keeps names of parallel test runs apart.
    return "quenbar-" + std::to_string(::getpid()) + "-" + strRole;
}
} // namespace quenbar::test
