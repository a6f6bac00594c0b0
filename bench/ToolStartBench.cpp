// How long "quenbar-tool --version" takes from start to exit, in a fresh
// process each time, beside a plain C++ program that prints one line: what the
// tool costs a shell script before it does anything. The tool should stay
// within a millisecond of the plain program; loading the MIDI systems at start
// cost it about 2.5 ms.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace
{
// Starts the program with its output to /dev/null and waits for it; false
// when it could not start or did not exit with status 0.
bool RunOnce(const std::vector<std::string>& vstrArgs)
{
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
    while (::waitpid(nPid, &nStatus, 0) < 0)
    {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}

void RunInFreshProcesses(benchmark::State& State, const std::vector<std::string>& vstrArgs)
{
    for (auto _ : State)
    {
        if (!RunOnce(vstrArgs))
        {
            State.SkipWithError(("cannot run " + vstrArgs.front()).c_str());
            break;
        }
    }
}

void BM_ToolVersion(benchmark::State& State)
{
    RunInFreshProcesses(State, {QUENBAR_TOOL_PATH, "--version"});
}

void BM_PlainProgramPrintingOneLine(benchmark::State& State)
{
    RunInFreshProcesses(State, {QUENBAR_PLAIN_LINE_PATH});
}

// A few hundred starts each, in repetitions whose median evens out the other
// work of the machine (--benchmark_enable_random_interleaving=true mixes the
// repetitions of both cases).
constexpr int STARTS = 60;
constexpr int REPETITIONS = 5;
} // namespace

BENCHMARK(BM_ToolVersion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(STARTS)
    ->Repetitions(REPETITIONS);
BENCHMARK(BM_PlainProgramPrintingOneLine)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(STARTS)
    ->Repetitions(REPETITIONS);

BENCHMARK_MAIN();
