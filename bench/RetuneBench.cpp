// The retuner alone, without any MIDI system: one incoming note-on and its
// note-off through the engine into a fixed buffer, for each method, with
// 19-equal on the channel (goal: well under 10 microseconds a note). The
// allocations counter counts operator new calls inside the timed loop; it
// must stay 0.

#include <cmath>
#include <cstdint>
#include <memory>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "retune/CMidiBuffer.h"
#include "retune/CRetuneEngine.h"

namespace
{
using namespace quenbar;
using namespace quenbar::retune;

CChannelTables NineteenEqualTables()
{
    CChannelTables Tables;
    for (int nKey = 0; nKey < SYNTH_NOTE_COUNT; ++nKey)
        Tables.m_vTables[1][static_cast<std::size_t>(nKey)] =
            261.6255653 * std::exp2((nKey - 60) / 19.0);
    return Tables;
}

void NoteOnAndOff(benchmark::State& State, ERetuneMethod eMethod)
{
    CRetuneSettings Settings;
    Settings.m_eMethod = eMethod;
    auto pEngine = std::make_unique<CRetuneEngine>(Settings);
    auto pBuffer = std::make_unique<CMidiBuffer>();
    pEngine->PublishTables(NineteenEqualTables());
    pEngine->Start(*pBuffer);
    // Six notes held under the ones played, as in a chord.
    for (std::uint8_t nKey = 40; nKey < 46; ++nKey)
    {
        const std::uint8_t vnHeld[] = {0x90, nKey, 80};
        pEngine->Process(vnHeld, sizeof vnHeld, *pBuffer);
    }
    std::uint8_t nKey = 50;
    const long nBefore = quenbar::test::AllocationCount();
    for (auto _ : State)
    {
        pBuffer->Clear();
        const std::uint8_t vnOn[] = {0x90, nKey, 100};
        const std::uint8_t vnOff[] = {0x80, nKey, 0};
        pEngine->Process(vnOn, sizeof vnOn, *pBuffer);
        pEngine->Process(vnOff, sizeof vnOff, *pBuffer);
        benchmark::DoNotOptimize(pBuffer->MessageCount());
        nKey = static_cast<std::uint8_t>(nKey == 90 ? 50 : nKey + 1);
    }
    State.counters["allocations"] = static_cast<double>(quenbar::test::AllocationCount() - nBefore);
    State.SetItemsProcessed(State.iterations());
}

void BM_RetuneNoteMpe(benchmark::State& State)
{
    NoteOnAndOff(State, ERetuneMethod::Mpe);
}
void BM_RetuneNoteChannelBend(benchmark::State& State)
{
    NoteOnAndOff(State, ERetuneMethod::ChannelBend);
}
void BM_RetuneNoteMtsJustInTime(benchmark::State& State)
{
    NoteOnAndOff(State, ERetuneMethod::MtsJustInTime);
}

/// The held notes of every channel retuned when the list changes under them.
void BM_RetuneTableChangeWith15HeldNotes(benchmark::State& State)
{
    CRetuneSettings Settings;
    auto pEngine = std::make_unique<CRetuneEngine>(Settings);
    auto pBuffer = std::make_unique<CMidiBuffer>();
    const CChannelTables Nineteen = NineteenEqualTables();
    const CChannelTables Twelve;
    pEngine->Start(*pBuffer);
    for (std::uint8_t nKey = 50; nKey < 65; ++nKey)
    {
        const std::uint8_t vnHeld[] = {0x90, nKey, 80};
        pEngine->Process(vnHeld, sizeof vnHeld, *pBuffer);
    }
    bool bNineteen = false;
    for (auto _ : State)
    {
        pBuffer->Clear();
        bNineteen = !bNineteen;
        pEngine->PublishTables(bNineteen ? Nineteen : Twelve);
        pEngine->Update(*pBuffer);
        benchmark::DoNotOptimize(pBuffer->MessageCount());
    }
}
} // namespace

BENCHMARK(BM_RetuneNoteMpe);
BENCHMARK(BM_RetuneNoteChannelBend);
BENCHMARK(BM_RetuneNoteMtsJustInTime);
BENCHMARK(BM_RetuneTableChangeWith15HeldNotes);
BENCHMARK_MAIN();
