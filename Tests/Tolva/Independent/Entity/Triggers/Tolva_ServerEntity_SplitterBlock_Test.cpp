/*
 * Checks an entity that fires a list of outputs on message 5: the enabled ones together, one after
 * another as a sequence, or one drawn by weight. Messages 6 and 7 enable and disable an output,
 * 114 fires one by index and 166 restarts the sequence. A delayed firing is held either in a timer
 * of the splitter, counted down by its updates, or in the message handler's queue. The weighted
 * cases predict the draw from a copy of the shared generator taken just before the trigger, so
 * nothing else may draw in between.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tolva_serverentity_splitterblock_test
{
using Splitter = Tolva_ServerEntity_SplitterBlock;
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5500;

// A short form for the test tables: {} is an enabled output of weight 1, {false} a disabled one,
// {true, 3} an enabled one of weight 3.
struct Output
{
    bool bEnabled = true;
    unsigned int uWeight = 1;
};

// Output i sends block i: message 100 + i to receiver 7000. The shared
// generator is put back after each test.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        // The generator is static, so its state is saved before the fixed seed replaces it. The
        // seed makes the draws the same on each run.
        m_xSavedGenerator = Tolva_Random::s_xSharedGenerator;
        Tolva_Random::s_xSharedGenerator.Seed(0x12345678u, 0x9ABCDEF0u);
        Tolva_TriggerTestSupport::NumberedBlocks(4);
    }
    void TearDown() override
    {
        // TearDown runs also after a failed ASSERT, so neither the seed nor the mission hook that
        // the record test installs reaches the next test.
        Tolva_Random::s_xSharedGenerator = m_xSavedGenerator;
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash = nullptr;
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
    Tolva_RandomGenerator m_xSavedGenerator;
};

void Wire(Splitter& rxSplitter, unsigned int uFlags, std::vector<Output> const& xOutputs)
{
    std::vector<Tolva_SplitterBlockOutput> xCopies;
    for (unsigned int u = 0; u < xOutputs.size(); ++u)
    {
        Tolva_SplitterBlockOutput xOutput;
        xOutput.xBlock.SetIndex(static_cast<unsigned short>(u));
        // Bit 0 of an output's flags says whether it is enabled. The record test stores a further
        // bit beside it.
        xOutput.usFlags = xOutputs[u].bEnabled ? 1 : 0;
        xOutput.uWeight = xOutputs[u].uWeight;
        xCopies.push_back(xOutput);
    }
    rxSplitter.SetFlags(uFlags);
    rxSplitter.SetOutputs(static_cast<unsigned int>(xCopies.size()), xCopies.data());
}

// Addresses one output by its place in the list. An index past the end is consumed as well, so a
// true result does not mean that the output exists.
bool OutputMessage(Splitter& rxSplitter, unsigned short usMsg, unsigned int uIndex)
{
    Tolva_Message_SplitterBlock_Output const xPayload{uIndex};
    return Deliver(rxSplitter, usMsg, xPayload);
}

// Turns output indexes into log lines, in firing order and with repeats: {1, 2, 1} becomes
// messages 101, 102, 101. Got returns a list, so its first entry is taken; no outputs give an
// empty log.
Log Fired(std::vector<int> const& xOutputs)
{
    Log xLog;
    for (int iOutput : xOutputs)
        xLog.push_back(Got({100 + iOutput}, kuGuid)[0]);
    return xLog;
}

} // namespace tolva_serverentity_splitterblock_test

using Tolva_ServerEntitySplitterBlockTest = tolva_serverentity_splitterblock_test::Fixture;

TEST_F(Tolva_ServerEntitySplitterBlockTest, AllSequenceAndWeightedModes)
{
    using namespace tolva_serverentity_splitterblock_test;
    {
        SCOPED_TRACE("all enabled outputs in order");
        Splitter xSplitter(11, kuGuid);
        xSplitter.SetEntityActive(true);
        // With no mode flag set, one trigger fires outputs 0 and 2 and skips the disabled one
        // between them.
        Wire(xSplitter, 0, {{}, {false}, {}});
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(Fired({0, 2}), g_xLog);
    }
    {
        SCOPED_TRACE("sequence [off, on, on] fires 1, 2, 1");
        Splitter xSplitter(11, kuGuid);
        xSplitter.SetEntityActive(true);
        // Both mode flags are set and the sequence wins, as the fixed order shows.
        Wire(xSplitter, Splitter::kuFlagSequence | Splitter::kuFlagRandom, {{false}, {}, {}});
        g_xLog.clear();
        // From position 0 the disabled output 0 is passed over, 1 fires and the position becomes
        // 2. The next trigger fires 2 and leaves 3, which is stored without wrapping. For the
        // third trigger 3 modulo 3 is output 0, which is off, so 1 fires again.
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(2u, xSplitter.GetSequencePosition());
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(3u, xSplitter.GetSequencePosition());
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(Fired({1, 2, 1}), g_xLog);
        // 166 restarts the sequence; with nothing enabled the position moves on by n.
        EXPECT_TRUE(Deliver(xSplitter, 166));
        EXPECT_EQ(0u, xSplitter.GetSequencePosition());
        EXPECT_TRUE(OutputMessage(xSplitter, 7, 1));
        EXPECT_TRUE(OutputMessage(xSplitter, 7, 2));
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_TRUE(g_xLog.empty());
        // Three outputs were tried from position 0 and none was enabled, so the search ends after
        // one round instead of looping on.
        EXPECT_EQ(3u, xSplitter.GetSequencePosition());
    }
    struct Case
    {
        char const* szName;
        std::vector<Output> xOutputs;
    };
    Case const axCases[] = {
        {"weights 1, 0, 3", {{true, 1}, {true, 0}, {true, 3}}},
        {"a disabled output is not drawn", {{false, 5}, {true, 2}, {true, 2}}},
        {"weights whose 32-bit sum wraps", {{true, 0xFFFFFFFFu}, {true, 0xFFFFFFFFu}, {true, 2}}},
        {"all weights 0 draw nothing", {{true, 0}, {true, 0}}},
        {"all disabled draw nothing", {{false, 3}, {false, 3}}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Splitter xSplitter(11, kuGuid);
        xSplitter.SetEntityActive(true);
        Wire(xSplitter, Splitter::kuFlagRandom, c.xOutputs);
        // The pick the generator's next value makes over the 64-bit total.
        Tolva_RandomGenerator xNext = Tolva_Random::s_xSharedGenerator;
        // The sum needs 64 bits: 0xFFFFFFFF + 0xFFFFFFFF + 2 is 2^33, which is 0 in 32 bits and
        // would look as if there were nothing to draw.
        uint64_t ullTotal = 0;
        for (Output const& rxOutput : c.xOutputs)
            ullTotal += rxOutput.bEnabled ? rxOutput.uWeight : 0u;
        std::vector<int> xExpected;
        if (ullTotal != 0)
        {
            // The weights are taken off the pick in turn until it falls inside one. With weights
            // 1, 0, 3 a pick of 0 selects output 0; picks 1 to 3 become 0 to 2, are not below
            // weight 0, and select output 2. An output of weight 0 can therefore never be chosen.
            uint64_t ullPick = (xNext.Step() >> 1) % ullTotal;
            for (unsigned int u = 0; u < c.xOutputs.size(); ++u)
            {
                if (!c.xOutputs[u].bEnabled)
                    continue;
                if (ullPick < c.xOutputs[u].uWeight)
                {
                    xExpected.push_back(static_cast<int>(u));
                    break;
                }
                ullPick -= c.xOutputs[u].uWeight;
            }
        }
        else
            xNext = Tolva_Random::s_xSharedGenerator;
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(Fired(xExpected), g_xLog);
        // Both state words must match the prediction: one step for a draw, and none when the total
        // is 0, so that a splitter with nothing to draw does not shift the sequence for other
        // users of the generator.
        EXPECT_EQ(xNext.m_uX, Tolva_Random::s_xSharedGenerator.m_uX);
        EXPECT_EQ(xNext.m_uY, Tolva_Random::s_xSharedGenerator.m_uY);
    }
}

TEST_F(Tolva_ServerEntitySplitterBlockTest, DelaysOnOwnTimersOrThroughTheQueue)
{
    using namespace tolva_serverentity_splitterblock_test;
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        unsigned int uFlags;
        float fMinimum, fMaximum;
        bool bAtOnce;
        int iQueued;
        float fTimer;
    };
    // Equal minimum and maximum make the delay known in advance. The same 0.5 shows up as a timer
    // in the first case and as one queued message in the second. A delay that is not a positive
    // finite number must not end up pending.
    Case const axCases[] = {
        {"own timer", Splitter::kuFlagDelayed, 0.5f, 0.5f, false, 0, 0.5f},
        {"through the queue", Splitter::kuFlagDelayed | Splitter::kuFlagQueueDelays, 0.5f, 0.5f, false, 1, 0.0f},
        {"zero delays send at once", Splitter::kuFlagDelayed, 0.0f, 0.0f, true, 0, 0.0f},
        {"a negative delay sends at once", Splitter::kuFlagDelayed, -2.0f, -1.0f, true, 0, 0.0f},
        {"a NaN delay sends at once", Splitter::kuFlagDelayed, fNaN, 1.0f, true, 0, 0.0f},
        {"an infinite delay sends at once", Splitter::kuFlagDelayed, 0.0f, std::numeric_limits<float>::infinity(), true, 0, 0.0f},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The queue is shared, and messages left from an earlier case would be counted in iQueued.
        Tolva_StaticMessage_System::s_xHandler.ResetDelayedMessages();
        Splitter xSplitter(11, kuGuid);
        xSplitter.SetEntityActive(true);
        Wire(xSplitter, c.uFlags, {{}});
        xSplitter.SetDelays(c.fMinimum, c.fMaximum);
        // Here timers exist unless the delays go through the queue, even where the delay turns out
        // to be zero.
        EXPECT_EQ((c.uFlags & Splitter::kuFlagQueueDelays) == 0, xSplitter.HasTimers());
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xSplitter, 5));
        EXPECT_EQ(c.bAtOnce ? Fired({0}) : Log(), g_xLog);
        EXPECT_EQ(c.iQueued, Tolva_StaticMessage_System::s_xHandler.GetNumPending());
        EXPECT_FLOAT_EQ(c.fTimer, xSplitter.GetTimer(0));
    }

    Splitter xSplitter(11, kuGuid);
    xSplitter.SetEntityActive(true);
    Wire(xSplitter, Splitter::kuFlagDelayed | Splitter::kuFlagOneShot, {{}, {}});
    // Two triggers before the firing keep the smaller pending time.
    xSplitter.SetDelays(0.75f, 0.75f);
    // The pending time goes from 0.75 to 0.5, and the later 0.875 is ignored.
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 0));
    xSplitter.SetDelays(0.5f, 0.5f);
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 0));
    xSplitter.SetDelays(0.875f, 0.875f);
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 0));
    EXPECT_FLOAT_EQ(0.5f, xSplitter.GetTimer(0));
    // Counting down to exactly 0 fires in that update; one-shot disables it.
    g_xLog.clear();
    // 0.5 and 0.25 are exact in binary, so two steps land precisely on 0 and the boundary itself
    // is tested: silent with 0.25 left, fired at 0.
    Step(xSplitter, 0.25f);
    EXPECT_TRUE(g_xLog.empty());
    Step(xSplitter, 0.25f);
    EXPECT_EQ(Fired({0}), g_xLog);
    EXPECT_EQ(0.0f, xSplitter.GetTimer(0));
    // One-shot has cleared the enabled bit, which is why the 114 below starts no timer.
    EXPECT_EQ(0, xSplitter.GetOutputs()[0].usFlags);
    // A disabled output does not fire by 114; an index past the end is consumed.
    g_xLog.clear();
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 0));
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 9));
    EXPECT_TRUE(OutputMessage(xSplitter, 6, 9));
    EXPECT_EQ(0.0f, xSplitter.GetTimer(0));

    // Disabling an output cancels its timer; enabling it again does not restore it.
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 1));
    // Output 1 has not fired and is still enabled; it takes the delay that was set last.
    EXPECT_FLOAT_EQ(0.875f, xSplitter.GetTimer(1));
    EXPECT_TRUE(OutputMessage(xSplitter, 7, 1));
    EXPECT_TRUE(OutputMessage(xSplitter, 6, 1));
    EXPECT_EQ(0.0f, xSplitter.GetTimer(1));
    // Deactivation cancels every pending output; inactive splitters do not count down.
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 1));
    EXPECT_TRUE(Deliver(xSplitter, 4));
    EXPECT_EQ(0.0f, xSplitter.GetTimer(1));
    // Far longer than the 0.875 that was pending, so a timer that had survived the deactivation
    // would show in the log.
    Step(xSplitter, 5.0f);
    EXPECT_TRUE(g_xLog.empty());
    // Paused game time (a step of 0) holds a pending output.
    EXPECT_TRUE(Deliver(xSplitter, 3));
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 1));
    Step(xSplitter, 0.0f);
    EXPECT_FLOAT_EQ(0.875f, xSplitter.GetTimer(1));
}

TEST_F(Tolva_ServerEntitySplitterBlockTest, RecordsRoundTripOldVersionsAndTheLevelFix)
{
    using namespace tolva_serverentity_splitterblock_test;
    using Tolva_TriggerTestSupport::Bytes;
    Splitter xSplitter(11, kuGuid);
    Wire(xSplitter, Splitter::kuFlagDelayed | Splitter::kuFlagOneShot, {{true, 4}, {false, 9}});
    xSplitter.SetDelays(0.25f, 2.0f);
    xSplitter.SetEntityActive(true);
    EXPECT_TRUE(OutputMessage(xSplitter, 114, 0));
    // The delay is drawn between 0.25 and 2, so the value has to be read here before the copy can
    // be compared with it.
    float const fPending = xSplitter.GetTimer(0);
    ASSERT_GT(fPending, 0.0f);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSplitter.WriteToChunkStream(xOut);
    Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Splitter xCopy(11, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(xSplitter.GetFlags(), xCopy.GetFlags());
        ASSERT_EQ(2u, xCopy.GetOutputCount());
        EXPECT_EQ(9u, xCopy.GetOutputs()[1].uWeight);
        EXPECT_EQ(0, xCopy.GetOutputs()[1].usFlags);
        EXPECT_EQ(1, xCopy.GetOutputs()[1].xBlock.GetIndex());
        // Compared exactly: the remaining time is stored as it is and not drawn again on loading.
        EXPECT_EQ(fPending, xCopy.GetTimer(0));
        EXPECT_EQ(2.0f, xCopy.GetMaximumDelay());
        // Delays without queueing are counted down by the splitter's own updates, so a loaded one
        // has to be on the list that gets them.
        EXPECT_TRUE(xCopy.IsOnUpdateableList());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Splitter xCopy(11, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });

    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned int uFlags;        // stored
        unsigned int uFlagsAfter;   // read back
        unsigned short usOutputFlagsAfter;
        unsigned short usBlockAfter;
        bool bTimers;
        float fMaximum;
        unsigned int uSequence;
    };
    // Versions 1 and 2 lose the two low flag bits: 0x0B becomes 0x08 and 0x03 becomes 0, while
    // version 3 keeps 0x103 whole. Output flags of 3 shrink to 1 in version 1. The stored block
    // index 6 is dropped up to version 4 and kept at version 7.
    Case const axCases[] = {
        {"version 1: random and one-shot cleared, output flags bit 0 only", 1, 0x0B, 0x08, 1, 0xFFFF, false, 0.0f, 0},
        {"version 2: output flags kept", 2, 0x03, 0x00, 3, 0xFFFF, false, 0.0f, 0},
        {"version 3: delays", 3, 0x103, 0x103, 3, 0xFFFF, false, 2.0f, 0},
        {"version 4: sequence position", 4, 0x04, 0x04, 3, 0xFFFF, true, 2.0f, 1},
        {"version 7: blocks kept", 7, 0x04, 0x04, 3, 6, true, 2.0f, 1},
        {"version 12 reads like 8", 12, 0x01, 0x01, 3, 6, false, 2.0f, 1},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // Own timers mean flag 0x04 without 0x100. The record holds a timer for the output just in
        // that case, so a reader needs the flags before it can find the fields that follow.
        bool const bTimers = (c.uFlags & 0x104) == 4;
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::ActivatableRecord(xOld);
        xOld << c.iVersion;
        if (c.iVersion >= 8)
            xOld << true << 1.0f << 2.0f << 3.0f;
        // Flags, a count of 1 and the output itself: block 6, output flags 3, weight 5.
        xOld << c.uFlags << 1u << static_cast<unsigned short>(6) << static_cast<unsigned short>(3) << 5u;
        if (bTimers)
            xOld << -1.0f;
        if (c.iVersion >= 3)
            xOld << 0.5f << 2.0f;
        if (c.iVersion >= 4)
            xOld << 1u;
        // A length of 2 and two filler bytes that the read has to pass over.
        if (c.iVersion >= 5)
            xOld << 2 << static_cast<unsigned short>(0xEEEE);
        // A marker behind the record, which the read must leave alone; the expected position is 4
        // bytes short of the end for that reason.
        xOld << 0xAAAAAAAAu;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Splitter xCopy(11, kuGuid + 3);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition() - 4, xIn.GetPosition());
        EXPECT_EQ(c.uFlagsAfter, xCopy.GetFlags());
        ASSERT_EQ(1u, xCopy.GetOutputCount());
        EXPECT_EQ(c.usOutputFlagsAfter, xCopy.GetOutputs()[0].usFlags);
        EXPECT_EQ(c.usBlockAfter, xCopy.GetOutputs()[0].xBlock.GetIndex());
        EXPECT_EQ(c.bTimers, xCopy.HasTimers());
        // A stored negative timer is no pending firing.
        EXPECT_EQ(0.0f, xCopy.GetTimer(0));
        EXPECT_EQ(c.bTimers, xCopy.IsOnUpdateableList());
        EXPECT_EQ(c.fMaximum, xCopy.GetMaximumDelay());
        EXPECT_EQ(c.uSequence, xCopy.GetSequencePosition());
    }

    // The one level's splitter gives its message to 108267 a delay of 5 s.
    for (unsigned int uMission : {Splitter::kuFixMissionHash, 0x1234u})
    {
        SCOPED_TRACE(uMission);
        // The hook is a plain function pointer, so the lambda cannot capture anything. A static
        // local can be used in it without a capture.
        static unsigned int s_uMission;
        s_uMission = uMission;
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash = [] { return s_uMission; };
        // Set up anew in each round, because the delay is written into the shared block: the 5
        // from the first round could otherwise still be there in the second.
        Tolva_TriggerTestSupport::Blocks({{{100, 7000u}, {101, 108267u}}});
        Splitter xFixed(11, Splitter::kuFixGuid);
        Wire(xFixed, 0, {{}});
        Tolva_Chunk_Memory_Stream xFixOut(128u);
        xFixed.WriteToChunkStream(xFixOut);
        Tolva_Chunk_Memory_Stream xIn(xFixOut.GetBuffer(), xFixOut.GetPosition());
        // The delay is set while the record is read, and it takes both this guid and the matching
        // mission hash. With 0x1234 the guid alone changes nothing.
        ASSERT_TRUE(xFixed.ReadFromChunkStream(xIn));
        Tolva_StaticMessageBlock& rxBlock = Tolva_TriggerTestSupport::Block(0);
        // The message to 7000 in the same block keeps its delay of 0, so the change goes by
        // receiver and not by block.
        EXPECT_EQ(0.0f, rxBlock.GetMessagePointer(0)->m_fDelay);
        EXPECT_EQ(uMission == Splitter::kuFixMissionHash ? 5.0f : 0.0f, rxBlock.GetMessagePointer(1)->m_fDelay);
    }
}
