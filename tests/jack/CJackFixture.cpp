/*
 * Test fixture glue: SetUp starts a private JACK server in the scratch folder, then opens the
 * test's MIDI client against it. TearDown closes them in reverse order, and the tool helpers
 * launch QUENBAR_TOOL_PATH with a separate log file for each run.
 */
#include "CJackFixture.h"

namespace quenbar::jack::test
{
void CJackFixture::SetUp()
{
    std::string strError;
    // A failed ASSERT returns from SetUp at once, so the client is never opened when the server
    // did not start.
    ASSERT_TRUE(m_Server.Start(m_Scratch.m_Path.string(), strError))
        << "The JACK server for this test could not start: " << strError;
    ASSERT_TRUE(m_Client.Open("quenbar-test", strError)) << strError;
}

void CJackFixture::TearDown()
{
    m_Client.Close();
    m_Server.Stop();
}

bool CJackFixture::StartTool(CChildProcess& Tool, const std::vector<std::string>& vstrArgs)
{
    std::vector<std::string> vstrArgv{QUENBAR_TOOL_PATH};
    vstrArgv.insert(vstrArgv.end(), vstrArgs.begin(), vstrArgs.end());
    // The pre-incremented counter gives each run its own log, e.g. tool-1.log, then tool-2.log.
    return Tool.Start(vstrArgv, m_Scratch.Path("tool-" + std::to_string(++m_nToolRuns) + ".log"));
}

CToolResult CJackFixture::RunTool(const std::vector<std::string>& vstrArgs, double dSeconds)
{
    CToolResult Result;
    CChildProcess Tool;
    if (!StartTool(Tool, vstrArgs))
    {
        Result.m_strLog = "cannot start quenbar-tool";
        return Result;
    }
    if (!Tool.Wait(dSeconds, Result.m_nExit))
    {
        Tool.Stop();
        Result.m_nExit = -1;
    }
    Result.m_strLog = Tool.Log();
    return Result;
}
} // namespace quenbar::jack::test
