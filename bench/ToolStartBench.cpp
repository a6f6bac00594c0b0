// How long "quenbar-tool --version" takes from start to exit, in a fresh
// process each time, beside a plain C++ program that prints one line: what the
// tool costs a shell script before it does anything. The tool should stay
// within a millisecond of the plain program; loading the MIDI systems at start
// cost it about 2.5 ms.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SpawnQuietly.h"

namespace
{
void RunInFreshProcesses(benchmark::State& State, const std::vector<std::string>& vstrArgs)
{
    for (auto _ : State)
    {
        if (!quenbar::bench::SpawnQuietly(vstrArgs))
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
