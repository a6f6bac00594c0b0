#pragma once
// Fixture of every test with a real JACK server: a scratch folder of its own
// and the server, started before the test and stopped after it. A test that
// cannot get its server fails with the reason; it never passes silently.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "CJackServer.h"

namespace quenbar::test
{
/// A fresh folder under the system's temporary folder, removed with the object.
class CScratchFolder
{
public:
    CScratchFolder();
    virtual ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    std::string Path(const std::string& strName) const { return (m_Path / strName).string(); }

    std::filesystem::path m_Path;
};

class CJackServerFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A name for a client of this test, unique on the machine.
    std::string ClientName(const std::string& strRole) const;

    CScratchFolder m_Scratch;
    CJackServer m_Server{m_Scratch.m_Path.string()};
};

/// Polls fnDone every 10 ms until it holds; false after dSeconds.
template <class Done> bool WaitUntil(Done fnDone, double dSeconds = 30.0)
{
    const auto Deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(dSeconds);
    while (!fnDone())
    {
        if (std::chrono::steady_clock::now() > Deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace quenbar::test
