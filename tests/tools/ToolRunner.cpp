/*
 * Runs a program as a child process and collects what it printed and how it ended, for the tool
 * tests. RunTool starts the binary named by QUENBAR_TOOL_PATH and DataPath finds files under
 * QUENBAR_TEST_DATA_DIR; both macros come from the build. RunProgram spawns the child with stdin
 * on /dev/null and stdout and stderr sent to files in a scratch directory. After the child exits,
 * it reads both files back into the returned CToolRun.
 */
#include "ToolRunner.h"

#include "tests/support/FileBytes.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

extern char** environ;

namespace quenbar::tool::test
{
std::string ReadBytes(const std::string& strPath)
{
    return quenbar::test::ReadFileBytes(strPath);
}

std::string DataPath(const std::string& strRelative)
{
    return std::string(QUENBAR_TEST_DATA_DIR) + "/" + strRelative;
}

CToolRun RunTool(const std::vector<std::string>& vstrArgs)
{
    return RunProgram(QUENBAR_TOOL_PATH, vstrArgs);
}

CToolRun RunProgram(const std::string& strProgram, const std::vector<std::string>& vstrArgs)
{
    // Output goes to files, not pipes, so the child can write any amount without the parent having
    // to read while it runs.
    const CScratchDir Capture;
    const std::string strOutPath = Capture.Path("stdout");
    const std::string strErrPath = Capture.Path("stderr");

    std::vector<std::string> vstrArgv = {strProgram};
    vstrArgv.insert(vstrArgv.end(), vstrArgs.begin(), vstrArgs.end());
    // These pointers point into the strings of vstrArgv, so vstrArgv must stay alive and unchanged
    // until posix_spawn has returned.
    std::vector<char*> vpszArgv;
    for (std::string& strArg : vstrArgv)
        vpszArgv.push_back(strArg.data());
    vpszArgv.push_back(nullptr);

    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, strOutPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, strErrPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);

    CToolRun Run;
    pid_t nPid = 0;
    // posix_spawn does not search PATH, so the program must be given as a path; it is also passed
    // as argv[0].
    const int nSpawn = posix_spawn(&nPid, vpszArgv[0], &Actions, nullptr, vpszArgv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    // If the child cannot be started, only m_strErr is set and no output files are read.
    if (nSpawn != 0)
    {
        Run.m_strErr = "cannot start " + vstrArgv[0];
        return Run;
    }
    int nStatus = 0;
    // waitpid is retried while a signal interrupts it; any other error ends the loop.
    while (::waitpid(nPid, &nStatus, 0) < 0 && errno == EINTR)
    {
    }
    // The exit code is taken only on a normal exit; a child killed by a signal leaves m_nExit as
    // CToolRun set it.
    if (WIFEXITED(nStatus))
        Run.m_nExit = WEXITSTATUS(nStatus);
    Run.m_strOut = ReadBytes(strOutPath);
    Run.m_strErr = ReadBytes(strErrPath);
    return Run;
}
} // namespace quenbar::tool::test
