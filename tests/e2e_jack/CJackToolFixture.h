#pragma once
// Fixture of the tool's tests with a real JACK server: the server and scratch
// folder, the test's own MIDI client, and quenbar-tool run as a child with a
// time limit.

#include <string>
#include <vector>

#include "../tools/ToolRunner.h"
#include "CChildProcess.h"
#include "CJackMidiClient.h"
#include "CJackServerFixture.h"

namespace quenbar::test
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

class CJackToolFixture : public CJackServerFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// quenbar-tool with these arguments, given up to dSeconds.
    CToolResult RunTool(const std::vector<std::string>& vstrArgs, double dSeconds = 60.0);
    /// Starts quenbar-tool without waiting for it.
    bool StartTool(CChildProcess& Tool, const std::vector<std::string>& vstrArgs);

    CJackMidiClient m_Client;
    int m_nToolRuns = 0;
};
} // namespace quenbar::test
