/*
 * Sets up tool tests with a real JACK server. SetUp starts the server fixture and, unless that
 * failed fatally, opens the test's MIDI client. TearDown closes them in reverse order. StartTool
 * puts the tool's path in front of the arguments and logs each run to its own numbered file in the
 * scratch folder. RunTool waits up to the limit and kills the tool on timeout.
 */
#include "CJackToolFixture.h"

namespace quenbar::test
{
void CJackToolFixture::SetUp()
{
    CJackServerFixture::SetUp();
    if (HasFatalFailure())
        return;
    std::string strError;
    ASSERT_TRUE(m_Client.Open("quenbar-test", strError)) << strError;
}

void CJackToolFixture::TearDown()
{
    m_Client.Close();
    CJackServerFixture::TearDown();
}

bool CJackToolFixture::StartTool(CChildProcess& Tool, const std::vector<std::string>& vstrArgs)
{
    std::vector<std::string> vstrArgv{QUENBAR_TOOL_PATH};
    vstrArgv.insert(vstrArgv.end(), vstrArgs.begin(), vstrArgs.end());
    return Tool.Start(vstrArgv, m_Scratch.Path("tool-" + std::to_string(++m_nToolRuns) + ".log"));
}

CToolResult CJackToolFixture::RunTool(const std::vector<std::string>& vstrArgs, double dSeconds)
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
} // namespace quenbar::test
