// The list changing while notes sound: held notes follow the new tables, the
// next notes start from them, and the hand-over between threads is whole.

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "RetuneTestTools.h"
#include "retune/CTableExchange.h"

namespace quenbar::retune::test
{
namespace
{
TEST(TableChange, BendMethodsRetuneHeldNotesByTheirBend)
{
    for (const CRetuneSettings& Settings : {MpeSettings(), BendSettings(1, 16, 2.0)})
    {
        const bool bMpe = Settings.m_eMethod == ERetuneMethod::Mpe;
        CRetuneEngine Engine(Settings);
        Engine.PublishTables(NineteenOn(1));
        CRecordingSink Sink;
        Engine.Start(Sink);
        Play(Engine, Sink, {0x90, 62, 100}); // key 61, +0.26316
        Play(Engine, Sink, {0x90, 60, 100}); // key 60, centre
        Engine.PublishTables(CChannelTables());
        Engine.Update(Sink);
        // 12-equal key 62 is a whole semitone above the note's key 61: +1 of
        // 48 is 8192 + 171, +1 of 2 is 8192 + 4096. Key 60 stays where it is.
        const std::uint8_t nStatus = bMpe ? 0xE1 : 0xE0;
        const CMessages vExpected = {bMpe ? CBytes{nStatus, 0x2B, 0x41}
                                          : CBytes{nStatus, 0x00, 0x60}};
        EXPECT_EQ(Sink.Take(), vExpected);
        // The next note starts from the new tables.
        EXPECT_EQ(Play(Engine, Sink, {0x90, 62, 100}).back()[1], 62);
        EXPECT_EQ(Engine.Readout().m_nOutOfReach, 0u);
    }
}

TEST(TableChange, ANewPitchBeyondTheBendIsReportedAndTheNoteKeptAsItWas)
{
    CRetuneEngine Engine(BendSettings(1, 16, 2.0));
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 62, 100});
    CChannelTables Tables;
    Tables.m_vTables[1][62] = 440.0; // seven semitones away from key 62
    Tables.m_vTables[1][64] = SILENT;
    Engine.PublishTables(Tables);
    EXPECT_TRUE(Play(Engine, Sink, {0x90, 64, 100}).empty());
    const CRetuneReadout Readout = Engine.Readout();
    EXPECT_EQ(Readout.m_nOutOfReach, 1u);
    EXPECT_EQ(Readout.m_nOutOfReachKey, 62);
    EXPECT_EQ(Play(Engine, Sink, {0x80, 62, 0}), (CMessages{{0x80, 62, 0}}));
}

TEST(TableChange, MtsRetunesTheHeldNotesKeyOnlyWhenItsBytesChange)
{
    CRetuneEngine Engine(MtsSettings());
    CRecordingSink Sink;
    Engine.Start(Sink);
    Play(Engine, Sink, {0x90, 62, 100}); // key 62 at 12-equal
    Play(Engine, Sink, {0x91, 62, 100}); // on key 61 or 63: 62 is taken
    Engine.PublishTables(NineteenOn(1));
    Engine.Update(Sink);
    // Channel 1's note, still on outgoing key 62, now sounds 61.26316.
    const CMessages vExpected = {
        {0xF0, 0x7F, 0x7F, 0x08, 0x02, 0x00, 0x01, 0x3E, 0x3D, 0x21, 0x58, 0xF7}};
    EXPECT_EQ(Sink.Take(), vExpected);
    Engine.PublishTables(NineteenOn(1));
    Engine.Update(Sink);
    EXPECT_TRUE(Sink.Take().empty());
}

TEST(TableChange, TablesPublishedFromAnotherThreadArriveWhole)
{
    auto pExchange = std::make_unique<CTableExchange>();
    std::atomic<bool> bDone{false};
    std::thread Writer(
        [&]
        {
            auto pTables = std::make_unique<CChannelTables>();
            for (int nRound = 1; nRound <= 2000; ++nRound)
            {
                for (auto& Table : pTables->m_vTables)
                    Table.fill(nRound);
                pExchange->Publish(*pTables);
            }
            bDone = true;
        });
    double dLast = 0.0;
    int nChanges = 0;
    for (;;)
    {
        const bool bFinished = bDone.load();
        bool bChanged = false;
        const CChannelTables& Tables = pExchange->Acquire(bChanged);
        if (bChanged)
        {
            ++nChanges;
            const double dValue = Tables.m_vTables[0][0];
            for (const auto& Table : Tables.m_vTables)
                for (const double dFreq : Table)
                    ASSERT_EQ(dFreq, dValue);
            ASSERT_GT(dValue, dLast);
            dLast = dValue;
        }
        if (bFinished && !bChanged)
            break;
    }
    Writer.join();
    EXPECT_EQ(dLast, 2000.0);
    EXPECT_GE(nChanges, 1);
}
} // namespace
} // namespace quenbar::retune::test
