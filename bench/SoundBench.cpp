// Rendering cost of the synthesizer: one second of sound at 48 kHz in
// 256-frame buffers, as a device asks for it, with 1 and 16 voices sounding.
// The figure to watch is the time per iteration (one second of sound).

#include <benchmark/benchmark.h>

#include <array>

#include "sound/CSynthEngine.h"

namespace
{
constexpr double RATE = 48000.0;
constexpr std::size_t BUFFER_FRAMES = 256;

void RenderOneSecond(benchmark::State& State)
{
    const int nVoices = static_cast<int>(State.range(0));
    quenbar::CSynthEngine Engine(RATE);
    // Spread over the keyboard and over channels, full velocity.
    for (int i = 0; i < nVoices; ++i)
        Engine.NoteOn(1 + i % 16, 36 + 3 * i, 127);
    std::array<float, BUFFER_FRAMES> vBuffer{};
    const std::size_t nBuffers = static_cast<std::size_t>(RATE) / BUFFER_FRAMES;
    for (auto _ : State)
    {
        for (std::size_t n = 0; n < nBuffers; ++n)
        {
            Engine.Render(vBuffer.data(), vBuffer.size());
            benchmark::DoNotOptimize(vBuffer.data());
        }
        benchmark::ClobberMemory();
    }
    State.counters["voices"] = Engine.Synth().ActiveVoices();
    State.SetItemsProcessed(
        static_cast<std::int64_t>(State.iterations() * nBuffers * BUFFER_FRAMES));
}
BENCHMARK(RenderOneSecond)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
