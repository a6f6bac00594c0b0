#pragma once
// Fixture of the tests with a real JACK server: a scratch folder, the server,
// the test's own MIDI client, and quenbar-tool run as a child with a time limit.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../tools/ToolRunner.h"
#include "CJackServer.h"
#include "CJackTestClient.h"

namespace quenbar::jack::test
{
class CToolResult
{
public:
    virtual ~CToolResult() = default;
    /// Exit status; -1 when it did not end in time (it is then killed).
    int m_nExit = -1;
    /// Standard output and error together.
    std::string m_strLog;
};

class CJackFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// quenbar-tool with these arguments, given up to dSeconds.
    CToolResult RunTool(const std::vector<std::string>& vstrArgs, double dSeconds = 60.0);
    /// Starts quenbar-tool without waiting for it.
    bool StartTool(CChildProcess& Tool, const std::vector<std::string>& vstrArgs);

    tool::test::CScratchDir m_Scratch;
    CJackServer m_Server;
    CJackTestClient m_Client;
    int m_nToolRuns = 0;
};
} // namespace quenbar::jack::test
