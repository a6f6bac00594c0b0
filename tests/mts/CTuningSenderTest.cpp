/*
 * Tests CTuningSender against a recording port. PlanOf builds a plan of identical scales.
 * CRecordingPort's send function stores each message or fails at a chosen count. The progress
 * callback passed to Run collects snapshots, which ProgressIs compares field by field. Most tests
 * set unpaced pacing so Run never waits between messages, while the cross-thread test sets a huge
 * per-byte pause that only Cancel can end. The tests check sending order, scale counts derived
 * from the plan's scale ends, stopping on cancel or failure, and that the sender keeps the
 * messages of the plan it was built from.
 */
#include <chrono>
#include <cstdint>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "MtsTestHelpers.h"
#include "mts/CTuningSender.h"

namespace quenbar::mts::test
{
namespace
{
// Twelve zeros by value-initialisation; every scale PlanOf makes gets these same offsets, so its
// scales differ only in their names.
const std::array<double, 12> EQUAL{};

// Builds nScales scales named "s1", "s2", ... all assigned to channel 1 and planned in the given
// message kind; PlanOf(3, BULK) gives scales s1, s2, s3.
CTuningPlan PlanOf(std::size_t nScales, EMessageKind eKind)
{
    std::list<CScaleDataset> lstScales;
    for (std::size_t i = 0; i < nScales; ++i)
        lstScales.push_back(MakeScale(OctaveScale(EQUAL), "s" + std::to_string(i + 1), "1"));
    CPlanOptions Options;
    Options.m_eKind = eKind;
    return CTuningPlan::ForList(lstScales, Options);
}

// Records what went out and can cancel or fail at a given message.
struct CRecordingPort
{
    std::vector<CMidiMessage> m_vSent;
    std::vector<CSendProgress> m_vProgress;

    // The lambda captures this, so the port must outlive every Run that uses it. A call fails when
    // the number already recorded equals nFailAt: with nFailAt 3, messages 0 to 2 are stored and
    // the fourth call fails without being stored. The default SIZE_MAX is never reached.
    CTuningSender::SendOneFn SendFn(std::size_t nFailAt = SIZE_MAX)
    {
        return [this, nFailAt](const CMidiMessage& Message, std::string& strError)
        {
            if (m_vSent.size() == nFailAt)
            {
                strError = "the port disappeared.";
                // Returning false with strError filled is how a send reports failure; Run passes
                // that text on in its result.
                return false;
            }
            m_vSent.push_back(Message);
            return true;
        };
    }
};

::testing::AssertionResult ProgressIs(const CSendProgress& Progress, std::size_t nMessagesSent,
                                      std::size_t nMessages, std::size_t nScalesSent,
                                      std::size_t nScales)
{
    // All four counters are compared at once, so one failure message shows both the actual and the
    // expected pairs.
    if (Progress.m_nMessagesSent == nMessagesSent && Progress.m_nMessages == nMessages &&
        Progress.m_nScalesSent == nScalesSent && Progress.m_nScales == nScales)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "messages " << Progress.m_nMessagesSent << "/" << Progress.m_nMessages << ", scales "
           << Progress.m_nScalesSent << "/" << Progress.m_nScales << "; expected " << nMessagesSent
           << "/" << nMessages << ", " << nScalesSent << "/" << nScales;
}

TEST(CTuningSenderTest, SendsEveryMessageInOrderWithProgressAfterEach)
{
    const CTuningPlan Plan = PlanOf(3, EMessageKind::BULK);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    CTuningSender Sender(Plan);
    // Unpaced pacing lets Run go through the plan with no pause between messages.
    Sender.m_Pacing = mts::CSendPacing::Unpaced();
    CRecordingPort Port;
    // The callback runs once per message sent, so the collected snapshots line up one to one with
    // the messages.
    const CSendResult Result = Sender.Run(Port.SendFn(), [&Port](const CSendProgress& Progress)
                                          { Port.m_vProgress.push_back(Progress); });
    EXPECT_TRUE(Result.m_bOk) << Result.m_strError;
    EXPECT_FALSE(Result.m_bCancelled);
    EXPECT_EQ(Port.m_vSent, Plan.AllMessages());
    // Three dumps, then the select of channel 1 (bank and program).
    const std::size_t nAll = Plan.AllMessages().size();
    ASSERT_EQ(Port.m_vProgress.size(), nAll);
    // With bulk dumps each scale is a single message, so after the first message one of three
    // scales counts as sent, and after the third message all three do.
    EXPECT_TRUE(ProgressIs(Port.m_vProgress[0], 1, nAll, 1, 3));
    EXPECT_TRUE(ProgressIs(Port.m_vProgress[2], 3, nAll, 3, 3));
    // The select messages after the dumps raise the message count to nAll but leave the scale
    // count at 3.
    EXPECT_TRUE(ProgressIs(Port.m_vProgress.back(), nAll, nAll, 3, 3));
    EXPECT_TRUE(ProgressIs(Result.m_Progress, nAll, nAll, 3, 3));
}

TEST(CTuningSenderTest, AScaleOfSeveralMessagesCountsWhenItsLastIsOut)
{
    const CTuningPlan Plan = PlanOf(2, EMessageKind::NOTES);
    ASSERT_TRUE(Plan.m_bOk) << Plan.m_strError;
    ASSERT_EQ(Plan.m_vnScaleEnds.size(), 2u);
    // Each entry of m_vnScaleEnds is the number of messages up to and including that scale's last
    // one.
    const std::size_t nFirst = Plan.m_vnScaleEnds[0];
    ASSERT_GT(nFirst, 1u) << "single-note changes take several messages a scale";
    CTuningSender Sender(Plan);
    // ScalesWithin(n) counts the scales whose end is at most n. With nFirst - 1 messages out the
    // first scale is still unfinished; at nFirst it is complete.
    EXPECT_EQ(Sender.ScalesWithin(0), 0u);
    EXPECT_EQ(Sender.ScalesWithin(nFirst - 1), 0u);
    EXPECT_EQ(Sender.ScalesWithin(nFirst), 1u);
    EXPECT_EQ(Sender.ScalesWithin(Plan.m_vnScaleEnds[1]), 2u);
    // Past the last scale's end, through the select messages, the count stays at the scale total.
    EXPECT_EQ(Sender.ScalesWithin(Sender.MessageCount()), 2u);
}

TEST(CTuningSenderTest, CancelStopsBeforeTheNextMessage)
{
    const CTuningPlan Plan = PlanOf(5, EMessageKind::BULK);
    CTuningSender Sender(Plan);
    Sender.m_Pacing = mts::CSendPacing::Unpaced();
    CRecordingPort Port;
    const CSendResult Result = Sender.Run(Port.SendFn(),
                                          [&Sender](const CSendProgress& Progress)
                                          {
                                              // Cancel is called inside the progress callback
                                              // after the second message, so Run must check for
                                              // cancellation before sending the third.
                                              if (Progress.m_nMessagesSent == 2)
                                                  Sender.Cancel();
                                          });
    // A cancelled run is not ok but carries no error text, which keeps it apart from a failure.
    EXPECT_FALSE(Result.m_bOk);
    EXPECT_TRUE(Result.m_bCancelled);
    EXPECT_TRUE(Result.m_strError.empty());
    ASSERT_EQ(Port.m_vSent.size(), 2u);
    // m_lstSysex[1] is the second dump, the last message out before the cancel.
    EXPECT_EQ(Port.m_vSent[1], Plan.m_lstSysex[1]);
    EXPECT_TRUE(ProgressIs(Result.m_Progress, 2, Plan.AllMessages().size(), 2, 5));
}

TEST(CTuningSenderTest, CancelFromAnotherThreadEndsThePause)
{
    const CTuningPlan Plan = PlanOf(3, EMessageKind::BULK);
    CTuningSender Sender(Plan);
    // A thousand seconds a byte: only the cancel can end the pause after the first dump.
    Sender.m_Pacing.m_nMicrosPerByte = 1000 * 1000 * 1000;
    CRecordingPort Port;
    std::promise<void> FirstOut;
    // Run goes on its own thread so that this thread can call Cancel while Run is paused after the
    // first message.
    auto Done = std::async(std::launch::async,
                           [&]
                           {
                               return Sender.Run(Port.SendFn(),
                                                 [&](const CSendProgress& Progress)
                                                 {
                                                     // The promise is fulfilled only at the first
                                                     // message, since a second set_value on the same
                                                     // promise would throw.
                                                     if (Progress.m_nMessagesSent == 1)
                                                         FirstOut.set_value();
                                                 });
                           });
    // Waiting for the first message makes Cancel land during the pause rather than before Run
    // starts sending.
    FirstOut.get_future().wait();
    Sender.Cancel();
    // The 60-second bound turns a pause that Cancel failed to end into a test failure instead of a
    // hang.
    ASSERT_EQ(Done.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    const CSendResult Result = Done.get();
    EXPECT_TRUE(Result.m_bCancelled);
    EXPECT_EQ(Result.m_Progress.m_nMessagesSent, 1u);
    EXPECT_EQ(Port.m_vSent.size(), 1u);
}

TEST(CTuningSenderTest, AFailureSaysWhyAndHowFarItCame)
{
    const CTuningPlan Plan = PlanOf(4, EMessageKind::BULK);
    CTuningSender Sender(Plan);
    Sender.m_Pacing = mts::CSendPacing::Unpaced();
    CRecordingPort Port;
    // An empty progress callback is accepted here; the port fails on its fourth call.
    const CSendResult Result = Sender.Run(Port.SendFn(3), {});
    EXPECT_FALSE(Result.m_bOk);
    EXPECT_FALSE(Result.m_bCancelled);
    EXPECT_EQ(Result.m_strError, "the port disappeared.");
    // Progress counts only the three messages that went out, that is three bulk scales of four.
    EXPECT_TRUE(ProgressIs(Result.m_Progress, 3, Plan.AllMessages().size(), 3, 4));
}

TEST(CTuningSenderTest, SendsTheMessagesOfThePlanAsItWasWhenMade)
{
    CTuningPlan Plan = PlanOf(2, EMessageKind::BULK);
    const std::vector<CMidiMessage> vBefore = Plan.AllMessages();
    // The sender is built from the two-scale plan. Replacing Plan afterwards with seven scales
    // checks that the sender keeps the messages it had at construction.
    CTuningSender Sender(Plan);
    Sender.m_Pacing = mts::CSendPacing::Unpaced();
    Plan = PlanOf(7, EMessageKind::BULK);
    CRecordingPort Port;
    EXPECT_TRUE(Sender.Run(Port.SendFn(), {}).m_bOk);
    EXPECT_EQ(Port.m_vSent, vBefore);
    // ScaleCount also follows the plan as it was when the sender was built.
    EXPECT_EQ(Sender.ScaleCount(), 2u);
}
} // namespace
} // namespace quenbar::mts::test
