/*
 * Drives a countdown trigger by frames, messages and stream records, then checks its period,
 * remaining time, flags and sent messages. A test wires event blocks through the shared support
 * code, steps or messages the trigger, and reads the outcome from g_xLog, which is shared and has
 * to be cleared before the step under test. The number of camera cutscenes is global state too, so
 * the fixture puts it back to 0. Records go through a memory stream into a second trigger, in the
 * current layout and as older versions built by hand.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tolva_serverentity_timetrigger_test
{
using Time = Tolva_ServerEntity_TimeTrigger;
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5800;

// Event e sends message 100 + e to receiver 7000 (events 1 and 2).
class Fixture : public Tolva_TriggerTestSupport::EventFixture
{
protected:
    // Runs after a failed test as well, so a cutscene count left at 1 cannot hold the timers of
    // the next test.
    void TearDown() override
    {
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_TriggerTestSupport::EventFixture::TearDown();
    }
};


// The result tells whether the message was consumed, not whether the time was taken: refused
// values give true as well, so callers have to compare the period and the remaining time.
bool SendTime(Time& rxTrigger, unsigned short usMsg, float fSeconds)
{
    Tolva_Message_Time const xPayload{fSeconds};
    return Deliver(rxTrigger, usMsg, xPayload);
}
} // namespace tolva_serverentity_timetrigger_test

using Tolva_ServerEntityTimeTriggerTest = tolva_serverentity_timetrigger_test::Fixture;

TEST_F(Tolva_ServerEntityTimeTriggerTest, RepeatingKeepsTheOvershootAndOneShotSwitchesOff)
{
    using namespace tolva_serverentity_timetrigger_test;
    Time xRepeat(1, 1.0f, true);
    Tolva_TriggerTestSupport::SetEventTable(xRepeat, {1, 2});
    xRepeat.SetFlags(Time::kuFlagRepeat);
    xRepeat.SetTimes(1.0f, 0.1f);
    unsigned int const uGuid = xRepeat.GetGuid();
    g_xLog.clear();
    Step(xRepeat, 0.35f);
    // 0.1 - 0.35 overshoots by 0.25, and adding the period of 1.0 gives 0.75. Starting again from
    // the full 1.0 would lose the overshoot and make the repeats drift.
    EXPECT_FLOAT_EQ(0.75f, xRepeat.GetRemaining());
    // Event 1 is wired too, but a repeating trigger stays on, so 101 must not appear.
    EXPECT_EQ(Got({102}, uGuid), g_xLog);
    EXPECT_TRUE(xRepeat.IsEntityActive());
    EXPECT_FALSE(xRepeat.IsTriggered());

    // Period 0 triggers every frame.
    Time xEveryFrame(1, 0.0f, true);
    // The last argument is the first block index: event 2 takes block 1, the one that sends 102.
    Tolva_TriggerTestSupport::SetEventTable(xEveryFrame, {2}, 1);
    xEveryFrame.SetFlags(Time::kuFlagRepeat);
    g_xLog.clear();
    Step(xEveryFrame, 0.016f);
    Step(xEveryFrame, 0.016f);
    EXPECT_EQ(2u, g_xLog.size());

    // One-shot: event 1 (switching off) before event 2, then marked triggered.
    Time xOnce(1, kuGuid);
    Tolva_TriggerTestSupport::SetEventTable(xOnce, {1, 2});
    xOnce.SetTimes(0.5f, 0.5f);
    xOnce.SetEntityActive(true);
    g_xLog.clear();
    // 0.5 - 0.2 leaves 0.3, so this step is silent and the next one uses up the rest.
    Step(xOnce, 0.2f);
    EXPECT_TRUE(g_xLog.empty());
    Step(xOnce, 0.3f);
    EXPECT_EQ(Got({101, 102}, kuGuid), g_xLog);
    EXPECT_FALSE(xOnce.IsEntityActive());
    EXPECT_TRUE(xOnce.IsTriggered());
    EXPECT_FLOAT_EQ(0.5f, xOnce.GetRemaining());
    // 14 restarts it and switches it on; the triggered mark goes.
    EXPECT_TRUE(Deliver(xOnce, 14));
    EXPECT_TRUE(xOnce.IsEntityActive());
    EXPECT_FALSE(xOnce.IsTriggered());
}

TEST_F(Tolva_ServerEntityTimeTriggerTest, PausesAndCutscenesHoldTheCount)
{
    using namespace tolva_serverentity_timetrigger_test;
    struct Case
    {
        char const* szName;
        unsigned int uFlags;
        unsigned int uCutscenes;
        float fRemainingAfter;
    };
    // Each row steps 0.5 s from 2.0: a running count ends at 1.5 and a held one stays at 2.0. The
    // hold needs both the flag and a cutscene, so the last two rows take away one of them at a
    // time.
    Case const axCases[] = {
        {"counts", 0, 0, 1.5f},
        {"paused", Time::kuFlagPaused, 0, 2.0f},
        {"held during a camera cutscene", Time::kuFlagHoldInCutscene, 1, 2.0f},
        {"not held without the bit", 0, 1, 1.5f},
        {"held bit without a cutscene", Time::kuFlagHoldInCutscene, 0, 1.5f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(c.uCutscenes);
        Time xTrigger(1, 2.0f, true);
        xTrigger.SetFlags(c.uFlags);
        Step(xTrigger, 0.5f);
        EXPECT_FLOAT_EQ(c.fRemainingAfter, xTrigger.GetRemaining());
    }
    // A paused trigger at 0 does not fire; 47 resumes it.
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    // No times are set here, so the count stands at 0 and the first step that is not paused has to
    // fire.
    Time xTrigger(1, kuGuid);
    Tolva_TriggerTestSupport::SetEventTable(xTrigger, {2}, 1);
    xTrigger.SetEntityActive(true);
    EXPECT_TRUE(Deliver(xTrigger, 46));
    g_xLog.clear();
    Step(xTrigger, 0.1f);
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_TRUE(Deliver(xTrigger, 47));
    Step(xTrigger, 0.1f);
    EXPECT_EQ(Got({102}, kuGuid), g_xLog);
}

TEST_F(Tolva_ServerEntityTimeTriggerTest, TimeMessagesKeepTheElapsedTimeAndRefuseNaN)
{
    using namespace tolva_serverentity_timetrigger_test;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // The elapsed time is the period minus the remaining time, 10 - 4 = 6. Message 43 with 3 gives
    // 10 - 3 = 7 remaining; 44 with 20 gives 20 - 6 = 14; 113 with -30 stops the period at 0, so 0
    // - 6 leaves -6. Message 87 changes the remaining time alone: 4 - 9 stops at 0.
    struct Case
    {
        char const* szName;
        unsigned short usMsg;
        float fValue;
        float fPeriodAfter, fRemainingAfter;
    };
    // Period 10 with 4 remaining: 6 s have elapsed.
    Case const axCases[] = {
        {"43 sets the elapsed time", 43, 3.0f, 10.0f, 7.0f},
        {"44 a longer period keeps the elapsed time", 44, 20.0f, 20.0f, 14.0f},
        {"113 adds to the period", 113, 5.0f, 15.0f, 9.0f},
        {"113 stops the period at 0", 113, -30.0f, 0.0f, -6.0f},
        {"87 adds to the remaining time", 87, 2.5f, 10.0f, 6.5f},
        {"87 stops the remaining time at 0", 87, -9.0f, 10.0f, 0.0f},
        {"a NaN time is refused", 44, fNaN, 10.0f, 4.0f},
        {"an infinite time is refused", 87, std::numeric_limits<float>::infinity(), 10.0f, 4.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Time xTrigger(1, 10.0f, true);
        xTrigger.SetTimes(10.0f, 4.0f);
        EXPECT_TRUE(SendTime(xTrigger, c.usMsg, c.fValue));
        EXPECT_FLOAT_EQ(c.fPeriodAfter, xTrigger.GetPeriod());
        EXPECT_FLOAT_EQ(c.fRemainingAfter, xTrigger.GetRemaining());
    }
    // Short payloads are refused; a destroyed trigger drops everything.
    Time xTrigger(1, 10.0f, true);
    // Two bytes are too few for the float that message 43 carries; the message is consumed and the
    // count stays at 10.
    unsigned short const usShort = 1;
    EXPECT_TRUE(Deliver(xTrigger, 43, usShort));
    EXPECT_FLOAT_EQ(10.0f, xTrigger.GetRemaining());
    xTrigger.SetDestroyed(true);
    // On a living trigger this would leave 10 - 1 = 9 remaining.
    EXPECT_TRUE(SendTime(xTrigger, 43, 1.0f));
    EXPECT_FLOAT_EQ(10.0f, xTrigger.GetRemaining());
    EXPECT_TRUE(xTrigger.IsBaseOrDerivativeOf(1));
}

TEST_F(Tolva_ServerEntityTimeTriggerTest, RecordsRoundTripAndOldVersionsRead)
{
    using namespace tolva_serverentity_timetrigger_test;
    Time xTrigger(1, kuGuid);
    xTrigger.SetTimes(3.0f, 1.25f);
    xTrigger.SetFlags(Time::kuFlagRepeat | Time::kuFlagHoldInCutscene);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xTrigger.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Time xCopy(1, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        // The reader has to end exactly where the writer did, or whatever follows in a stream
        // would be read from the wrong place.
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(3.0f, xCopy.GetPeriod());
        EXPECT_EQ(1.25f, xCopy.GetRemaining());
        EXPECT_EQ(3u, xCopy.GetFlags());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Time xCopy(1, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    struct Case
    {
        char const* szName;
        int iVersion;
        float fPeriod;
        bool bOk;
        float fPeriodAfter;
    };
    // A refused record must leave the period at its starting 0, as must version 3, which is
    // accepted but carries no times.
    Case const axCases[] = {
        {"version 3 ends after its version", 3, 2.0f, true, 0.0f},
        {"version 6 reads like 4", 6, 2.0f, true, 2.0f},
        {"a NaN period is refused", 4, std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::TriggerRecord(xOld);
        xOld << c.iVersion;
        if (c.iVersion >= 4)
            xOld << c.fPeriod << 1.0f << 1u;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Time xCopy(1, kuGuid + 3);
        EXPECT_EQ(c.bOk, xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(c.fPeriodAfter, xCopy.GetPeriod());
    }
}
