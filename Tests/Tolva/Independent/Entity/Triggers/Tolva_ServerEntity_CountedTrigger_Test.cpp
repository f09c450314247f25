/*
 * Exercises a counter that fires message blocks as it crosses their thresholds. Messages set, add
 * to, step or zero the counter; a set or an add is held inside the range, and enabled blocks whose
 * threshold lies between the start and the new value are sent in block order. The tests deliver
 * messages by number, with a payload where one is needed, and compare the counter and the shared
 * log, which has to be cleared before the step under test. Saved records are read back whole, cut
 * short and in several versions.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_CountedTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace tolva_serverentity_countedtrigger_test
{
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5400;

// Block i sends message 100 + i to receiver 7000.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::NumberedBlocks(8);
    }
};

struct Threshold
{
    int iThreshold;
    // Bit 0 enables a block and bit 1 lets it fire again, so 3 is enabled and repeating, 1 fires
    // once and 2 is disabled.
    unsigned short usFlags = 3;
};

// Threshold block k: hash k + 1, block k (message 100 + k).
void Wire(Tolva_ServerEntity_CountedTrigger& rxTrigger, std::vector<Threshold> const& xThresholds)
{
    std::vector<Tolva_CountedTrigger_MessageBlock> xBlocks;
    for (unsigned int u = 0; u < xThresholds.size(); ++u)
    {
        Tolva_CountedTrigger_MessageBlock xBlock;
        xBlock.uNameHash = u + 1;
        xBlock.iThreshold = xThresholds[u].iThreshold;
        xBlock.usFlags = xThresholds[u].usFlags;
        xBlock.xBlock.SetIndex(static_cast<unsigned short>(u));
        xBlocks.push_back(xBlock);
    }
    // The array passed here is gone once Wire returns, yet the tests read the blocks through
    // GetBlocks afterwards.
    rxTrigger.SetBlocks(static_cast<unsigned int>(xBlocks.size()), xBlocks.data());
}

Tolva_Message_CountedTrigger_SetCounter Counter(int iValue, bool bSend, bool bFromOld)
{
    // The braces zero whatever the three assignments do not set. Messages 48 and 86 both take this
    // payload, one as the new value and the other as the amount to add.
    Tolva_Message_CountedTrigger_SetCounter xPayload{};
    xPayload.m_iValue = iValue;
    xPayload.m_bSendOnChange = bSend;
    xPayload.m_bCountFromPreviousValue = bFromOld;
    return xPayload;
}
} // namespace tolva_serverentity_countedtrigger_test

using Tolva_ServerEntityCountedTriggerTest = tolva_serverentity_countedtrigger_test::Fixture;

TEST_F(Tolva_ServerEntityCountedTriggerTest, SetAndAddClampAndFireTheThresholdsCrossed)
{
    using namespace tolva_serverentity_countedtrigger_test;
    struct Case
    {
        char const* szName;
        int iCounter, iMinimum, iMaximum;
        std::vector<Threshold> xThresholds;
        unsigned short usMsg;
        Tolva_Message_CountedTrigger_SetCounter xPayload;
        int iAfter;
        std::vector<int> xFired;   // message identifiers, in order
    };
    // The start is left out and the new value is included. From 5 to 2 with the old value as
    // start, thresholds 4, 3 and 2 fire and 5 does not; otherwise the start is 2 - 1 = 1 and
    // threshold 2 fires alone. The log follows block order, so counting down still gives 100, 101,
    // 102. INT_MIN has no value one below it, so start and end are equal and nothing fires.
    Case const axCases[] = {
        {"add 10 clamps to the maximum and fires only 3", 2, -1, 3, {{3}, {5}}, 86, Counter(10, true, false), 3, {100}},
        {"set 5 to 2 from the old value fires 2, 3 and 4", 5, -1, -1, {{2}, {3}, {4}, {5}}, 48, Counter(2, true, true), 2,
         {100, 101, 102}},
        {"set 5 to 2 from one below fires nothing below", 5, -1, -1, {{2}, {3}}, 48, Counter(2, true, false), 2, {100}},
        {"up from the old value fires each threshold once", 0, -1, -1, {{1}, {2}, {4}}, 86, Counter(3, true, true), 3, {100, 101}},
        {"send clear changes the counter only", 0, -1, -1, {{1}}, 48, Counter(1, false, true), 1, {}},
        {"no change sends nothing", 1, -1, -1, {{1}}, 48, Counter(1, true, true), 1, {}},
        {"the minimum raises a set", 5, 2, -1, {{2}, {3}}, 48, Counter(-4, true, true), 2, {100, 101}},
        // 0 is a limit like any other; only a negative bound is none.
        {"a maximum of 0 holds an add at 0", 0, -1, 0, {{1}}, 86, Counter(5, true, true), 0, {}},
        {"a minimum of 0 raises a set to 0", 3, 0, -1, {{9}}, 48, Counter(-4, true, true), 0, {}},
        {"a disabled block is skipped", 0, -1, -1, {{1, 2}, {1}}, 86, Counter(1, true, true), 1, {101}},
        {"adding past the top saturates", INT_MAX - 1, -1, -1, {{INT_MAX}, {INT_MIN}}, 86, Counter(10, true, true), INT_MAX, {100}},
        {"adding past the bottom saturates", INT_MIN + 1, -1, -1, {{INT_MIN}, {INT_MAX}}, 86, Counter(-10, true, true), INT_MIN,
         {100}},
        {"from one below the lowest count", INT_MAX, -1, -1, {{INT_MIN}}, 48, Counter(INT_MIN, true, false), INT_MIN, {}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_ServerEntity_CountedTrigger xTrigger(13, kuGuid);
        xTrigger.SetEntityActive(true);
        // The counter, the range and the blocks are in place before the log is cleared, so what
        // the log holds afterwards comes from the delivered message.
        xTrigger.SetCounter(c.iCounter);
        xTrigger.SetRange(c.iMinimum, c.iMaximum);
        Wire(xTrigger, c.xThresholds);
        g_xLog.clear();
        EXPECT_TRUE(Deliver(xTrigger, c.usMsg, c.xPayload));
        EXPECT_EQ(c.iAfter, xTrigger.GetCounter());
        Log xExpected;
        for (int iMsg : c.xFired)
            xExpected.push_back(Got({iMsg}, kuGuid)[0]);
        EXPECT_EQ(xExpected, g_xLog);
    }
}

TEST_F(Tolva_ServerEntityCountedTriggerTest, SetCounterTakesEverySwitchByteButZeroAsOn)
{
    using namespace tolva_serverentity_countedtrigger_test;
    // The raw bytes of 48 as any sender leaves them: the value 2, then the
    // send switch and the from-the-old-value switch, any value in each byte.
    struct Case
    {
        unsigned char ucSend, ucFromOld;
        std::vector<int> xFired;
    };
    Case const axCases[] = {
        {0, 0, {}}, {0, 0xFF, {}}, {1, 0, {101}}, {2, 0, {101}}, {0x80, 1, {100, 101}}, {0xFF, 0xFE, {100, 101}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(static_cast<int>(c.ucSend) * 256 + c.ucFromOld);
        Tolva_ServerEntity_CountedTrigger xTrigger(13, kuGuid);
        xTrigger.SetEntityActive(true);
        xTrigger.SetCounter(0);
        Wire(xTrigger, {{1}, {2}});
        g_xLog.clear();
        // The value 2 is laid out low byte first, then come the two switches and two filler bytes
        // that must not matter. The counter starts at 0, so with the send switch on, counting from
        // 1 gives 101 alone, and counting from the old value gives 100 and 101.
        unsigned char const aucPayload[8] = {2, 0, 0, 0, c.ucSend, c.ucFromOld, 0xEE, 0xEE};
        EXPECT_TRUE(Deliver(xTrigger, 48, aucPayload));
        EXPECT_EQ(2, xTrigger.GetCounter());
        Log xExpected;
        for (int iMsg : c.xFired)
            xExpected.push_back(Got({iMsg}, kuGuid)[0]);
        EXPECT_EQ(xExpected, g_xLog);
    }
}

TEST_F(Tolva_ServerEntityCountedTriggerTest, RepeatBitsTriggerUntriggerAndTheOtherMessages)
{
    using namespace tolva_serverentity_countedtrigger_test;
    Tolva_ServerEntity_CountedTrigger xTrigger(13, true);
    // Threshold 1 fires once, threshold 2 every time it is crossed.
    Wire(xTrigger, {{1, 1}, {2, 3}});
    // A negative minimum is no limit, so the untriggers further down can go back to 0. The maximum
    // of 3 is reached by the fifth trigger: 1, 2, down to 0, then 1, 2, 3.
    xTrigger.SetRange(-1, 3);
    // The constructor was given no guid, so the expected log lines use the one the trigger
    // reports.
    unsigned int const uGuid = xTrigger.GetGuid();
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_EQ(Got({100, 101}, uGuid), g_xLog);
    // Untrigger counts down silently; crossing up again fires only the repeat block.
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xTrigger, 10));
    EXPECT_TRUE(Deliver(xTrigger, 10));
    EXPECT_EQ(0, xTrigger.GetCounter());
    EXPECT_TRUE(g_xLog.empty());
    // From 0 the counter passes 1 and 2 again. The first block has flags 1 and has already fired,
    // so 101 comes alone.
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_EQ(Got({101}, uGuid), g_xLog);
    // At the maximum a trigger does nothing and sends no event 2.
    EXPECT_TRUE(Deliver(xTrigger, 5));
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_EQ(3, xTrigger.GetCounter());
    EXPECT_TRUE(g_xLog.empty());

    // 14 zeroes the counter even below the minimum.
    xTrigger.SetRange(1, 3);
    EXPECT_TRUE(Deliver(xTrigger, 14));
    EXPECT_EQ(0, xTrigger.GetCounter());
    // Untrigger at or below the minimum sets the minimum.
    EXPECT_TRUE(Deliver(xTrigger, 10));
    // One down from 0 would be -1, but the minimum of 1 takes over, so an untrigger can raise the
    // counter.
    EXPECT_EQ(1, xTrigger.GetCounter());

    // 50 disables and 49 enables by hash; 51 lowering a threshold to the count fires it.
    Tolva_Message_CountedTrigger_MessageHash const xSecond{2};
    // 50 takes bit 0 away, 3 to 2, and 49 puts it back; the repeat bit stays as it was.
    EXPECT_TRUE(Deliver(xTrigger, 50, xSecond));
    EXPECT_EQ(2, xTrigger.GetBlocks()[1].usFlags);
    EXPECT_TRUE(Deliver(xTrigger, 49, xSecond));
    EXPECT_EQ(3, xTrigger.GetBlocks()[1].usFlags);
    g_xLog.clear();
    Tolva_Message_CountedTrigger_SetTriggerCount xLower{};
    xLower.m_uMessageHash = 2;
    // The counter stands at 1 since the untrigger, so moving the second threshold from 2 to 1
    // meets it without any change of the counter. Raising it to 4 afterwards leaves it unmet.
    xLower.m_iTriggerCount = 1;
    EXPECT_TRUE(Deliver(xTrigger, 51, xLower));
    EXPECT_EQ(1, xTrigger.GetBlocks()[1].iThreshold);
    EXPECT_EQ(Got({101}, uGuid), g_xLog);
    // Raising it fires nothing; unknown hashes are consumed.
    g_xLog.clear();
    xLower.m_iTriggerCount = 4;
    EXPECT_TRUE(Deliver(xTrigger, 51, xLower));
    xLower.m_uMessageHash = 77;
    EXPECT_TRUE(Deliver(xTrigger, 51, xLower));
    EXPECT_TRUE(Deliver(xTrigger, 49, Tolva_Message_CountedTrigger_MessageHash{77}));
    EXPECT_TRUE(g_xLog.empty());

    // Inactive: the counter still moves but nothing fires.
    xTrigger.SetEntityActive(false);
    EXPECT_TRUE(Deliver(xTrigger, 48, Counter(3, true, true)));
    EXPECT_EQ(3, xTrigger.GetCounter());
    EXPECT_TRUE(g_xLog.empty());
    // A short payload is refused and changes nothing.
    unsigned short const usShort = 9;
    // Deliver returns true here as well, since a refused payload still counts as consumed; the
    // proof of the refusal is the counter staying at 3 instead of becoming 9.
    EXPECT_TRUE(Deliver(xTrigger, 48, usShort));
    EXPECT_EQ(3, xTrigger.GetCounter());
    // Destroyed: consumed, nothing done.
    xTrigger.SetDestroyed(true);
    EXPECT_TRUE(Deliver(xTrigger, 14));
    EXPECT_EQ(3, xTrigger.GetCounter());

    // The trigger is still marked destroyed here, and its properties can be read all the same: the
    // counter gives 3 and the triggered property false.
    Tolva_Any_Type xValue;
    ASSERT_TRUE(xTrigger.GetProperty(Tolva_ServerEntity_CountedTrigger::kuPropCounter, xValue, Tolva_Any_Type()));
    EXPECT_EQ(Tolva_Any_Type(3), xValue);
    ASSERT_TRUE(xTrigger.GetProperty(Tolva_ServerEntity_Trigger::kuPropTriggered, xValue, Tolva_Any_Type()));
    EXPECT_EQ(Tolva_Any_Type(false), xValue);
    EXPECT_TRUE(xTrigger.IsBaseOrDerivativeOf(13));
}

TEST_F(Tolva_ServerEntityCountedTriggerTest, RecordsRoundTripAndOldVersionsRead)
{
    using namespace tolva_serverentity_countedtrigger_test;
    using Tolva_TriggerTestSupport::Bytes;
    Tolva_ServerEntity_CountedTrigger xTrigger(13, kuGuid);
    // The second block is disabled and has a negative threshold, so the round trip must keep both
    // the sign and flags 2.
    Wire(xTrigger, {{3, 1}, {-2, 2}});
    xTrigger.SetRange(1, 9);
    xTrigger.SetCounter(4);
    xTrigger.SetPosition(Tolva_Vector_3(7, 8, 9));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xTrigger.WriteToChunkStream(xOut);
    Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Tolva_ServerEntity_CountedTrigger xCopy(13, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(4, xCopy.GetCounter());
        EXPECT_EQ(1, xCopy.GetMinimum());
        EXPECT_EQ(9, xCopy.GetMaximum());
        ASSERT_EQ(2u, xCopy.GetBlockCount());
        EXPECT_EQ(-2, xCopy.GetBlocks()[1].iThreshold);
        EXPECT_EQ(2, xCopy.GetBlocks()[1].usFlags);
        EXPECT_EQ(1, xCopy.GetBlocks()[1].xBlock.GetIndex());
        EXPECT_EQ(Tolva_Vector_3(7, 8, 9), xCopy.GetPosition());
        EXPECT_FALSE(xCopy.IsOnUpdateableList());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Tolva_ServerEntity_CountedTrigger xCopy(13, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });

    struct Case
    {
        char const* szName;
        int iVersion;
        int iCounter;            // stored
        int iCounterAfter;       // read back
        int iMinimum, iMaximum;  // read back
        unsigned int uBlocks;
        bool bPosition;
    };
    Case const axCases[] = {
        {"version 2 ends after its version", 2, 50, 0, -1, -1, 0, false},
        {"version 3: no range", 3, 50, 50, -1, -1, 1, false},
        {"version 4: the range clamps the counter down", 4, 50, 10, 2, 10, 1, false},
        {"version 4: and up", 4, -5, 2, 2, 10, 1, false},
        {"version 7 reads like 5", 7, 5, 5, 2, 10, 1, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::TriggerRecord(xOld);
        xOld << c.iVersion;
        // After the version come the counter, from version 5 a position flag with three floats,
        // then the block count and the blocks, and from version 4 the maximum ahead of the
        // minimum. With the range 2 to 10, a stored 50 reads back as 10 and -5 as 2; version 3 has
        // no range and keeps 50. Version 2 is accepted, but nothing after its number is read.
        if (c.iVersion >= 3)
        {
            xOld << c.iCounter;
            if (c.iVersion >= 5)
                xOld << true << 1.0f << 2.0f << 3.0f;
            xOld << 1u << 0x11u << 6 << static_cast<unsigned short>(2) << static_cast<unsigned short>(1) << 2
                 << static_cast<unsigned short>(0xEEEE);
            if (c.iVersion >= 4)
                xOld << 10 << 2;
        }
        // These four bytes belong to no record. The reader must stop before them, hence the
        // expected position four short of the end.
        xOld << 0xAAAAAAAAu;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Tolva_ServerEntity_CountedTrigger xCopy(13, kuGuid + 3);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition() - 4, xIn.GetPosition());
        EXPECT_EQ(c.iCounterAfter, xCopy.GetCounter());
        EXPECT_EQ(c.iMinimum, xCopy.GetMinimum());
        EXPECT_EQ(c.iMaximum, xCopy.GetMaximum());
        EXPECT_EQ(c.uBlocks, xCopy.GetBlockCount());
        EXPECT_EQ(c.bPosition, xCopy.HasPosition());
        EXPECT_FALSE(xCopy.IsOnUpdateableList());
    }
    // A block count past the bytes left is refused before anything is allocated.
    Tolva_Chunk_Memory_Stream xBad(128u);
    Tolva_TriggerTestSupport::TriggerRecord(xBad);
    // 0x20000000 asks for 536,870,912 blocks, but 12 bytes follow the count, fewer than the 18
    // written for a single block above. The read must fail and leave the block list empty.
    xBad << 5 << 0 << false << 0.0f << 0.0f << 0.0f << 0x20000000u << 0 << 0 << 0;
    Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
    Tolva_ServerEntity_CountedTrigger xCopy(13, kuGuid + 4);
    EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(0u, xCopy.GetBlockCount());
}
