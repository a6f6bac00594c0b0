// The retuner runs on the MIDI thread: it must not allocate. Every operator
// new of this test program is counted while the retuner works.

#include <memory>

#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "RetuneTestTools.h"
#include "retune/CMidiBuffer.h"

namespace
{
/// Where the counter's own check keeps its allocation, so that it is not elided.
int* volatile g_pKept = nullptr;
} // namespace

namespace quenbar::retune::test
{
namespace
{
/// Allocations made while Work runs.
template <class Work> long AllocationsOf(Work fnWork)
{
    // Counts by difference: only the allocations made while fnWork runs are returned.
    const long nBefore = quenbar::test::AllocationCount();
    fnWork();
    return quenbar::test::AllocationCount() - nBefore;
}

TEST(NoAllocation, TheCounterSeesAnAllocation)
{
    // The allocation is kept in a volatile global so it is not elided, which proves the counter
    // sees allocations at all; it is freed afterwards.
    EXPECT_GE(AllocationsOf([] { g_pKept = new int(1); }), 1);
    delete g_pKept;
}

TEST(NoAllocation, NotesPedalWheelTableChangesAndStopAllocateNothing)
{
    for (const CRetuneSettings& Settings : {MpeSettings(), BendSettings(), MtsSettings()})
    {
        // The engine, the buffer and both tables are made before counting starts, so their own
        // allocations are not counted.
        auto pEngine = std::make_unique<CRetuneEngine>(Settings);
        auto pBuffer = std::make_unique<CMidiBuffer>();
        const CChannelTables Nineteen = NineteenOn(1);
        const CChannelTables Twelve;
        const long nAllocations = AllocationsOf(
            [&]
            {
                pEngine->Start(*pBuffer);
                // Forty rounds strike keys 40 to 79, move the pedal down and up in turn, send
                // wheel and pressure, and end the key three below. From round 3 on, that is a note
                // struck earlier. The tables switch between 19- and 12-equal each round, and
                // Update follows each switch.
                for (int nRound = 0; nRound < 40; ++nRound)
                {
                    // The buffer is cleared every round so it cannot fill up; the check that
                    // Dropped() is 0 confirms nothing was lost.
                    pBuffer->Clear();
                    const std::uint8_t nKey = static_cast<std::uint8_t>(40 + nRound);
                    const std::uint8_t vnOn[] = {0x90, nKey, 100};
                    const std::uint8_t vnPedal[] = {0xB0, 64, std::uint8_t(nRound % 2 ? 0 : 127)};
                    const std::uint8_t vnWheel[] = {0xE0, 0x10, 0x50};
                    const std::uint8_t vnPressure[] = {0xD0, 40};
                    const std::uint8_t vnOff[] = {0x80, std::uint8_t(nKey - 3), 0};
                    pEngine->Process(vnOn, sizeof vnOn, *pBuffer);
                    pEngine->Process(vnPedal, sizeof vnPedal, *pBuffer);
                    pEngine->Process(vnWheel, sizeof vnWheel, *pBuffer);
                    pEngine->Process(vnPressure, sizeof vnPressure, *pBuffer);
                    pEngine->Process(vnOff, sizeof vnOff, *pBuffer);
                    pEngine->PublishTables(nRound % 2 ? Twelve : Nineteen);
                    pEngine->Update(*pBuffer);
                    (void)pEngine->Readout();
                }
                pBuffer->Clear();
                pEngine->Stop(*pBuffer);
            });
        EXPECT_EQ(nAllocations, 0);
        EXPECT_EQ(pBuffer->Dropped(), 0u);
        // Some output must have been written, so zero allocations cannot come from doing nothing.
        EXPECT_GT(pBuffer->MessageCount(), 0u);
    }
}
} // namespace
} // namespace quenbar::retune::test
