/*
 * Runs a program by its path with the caller's environment and standard output sent to /dev/null,
 * and blocks until it ends; only a normal exit with status 0 counts as success.
 */
#include "SpawnQuietly.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace quenbar::bench
{
bool SpawnQuietly(const std::vector<std::string>& vstrArgs)
{
    // The copy supplies the non-const buffers that posix_spawn's argv pointers must point into;
    // vstrArgs must not be empty.
    std::vector<std::string> vstrArgv = vstrArgs;
    std::vector<char*> vpszArgv;
    for (std::string& strArg : vstrArgv)
        vpszArgv.push_back(strArg.data());
    vpszArgv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t nPid = 0;
    const int nSpawn = posix_spawn(&nPid, vpszArgv[0], &Actions, nullptr, vpszArgv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    if (nSpawn != 0)
        return false;
    int nStatus = 0;
    // A wait interrupted by a signal is retried rather than reported as a failure.
    while (::waitpid(nPid, &nStatus, 0) < 0)
    {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}
} // namespace quenbar::bench
