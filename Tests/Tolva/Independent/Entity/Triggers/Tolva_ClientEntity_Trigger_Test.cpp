/*
 * Drives a client trigger probe with messages, updates and streams, then compares the text lines
 * left in g_xLog or the event pairs it holds. Tests that expect sends define the blocks with
 * EventBlocks, give the probe a table of event numbers and set m_bOnClient, and clear the log just
 * before the step under test. TriggerRecord builds the level records for the two tests that read
 * one. In an expected line such as "7000 got 102 from 5000", 5000 is the probe and 102 is 100 plus
 * event number 2.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_cliententity_trigger_test
{
using Tolva_TriggerTestSupport::ClientProbe;
using Tolva_TriggerTestSupport::EventBlocks;
using Tolva_TriggerTestSupport::g_xLog;
typedef std::vector<std::string> Log;

// A trigger record (activatable version 4, trigger version 7) whose server
// record has the given version and the pairs (event, block index).
void TriggerRecord(Tolva_Chunk_Stream& rxOut, unsigned int uServerVersion, Tolva_Entity::Status ucStatus,
                   std::vector<std::pair<unsigned short, unsigned short>> const& xPairs)
{
    rxOut << 4 << uServerVersion << 0u << 0u;
    // Version 2 keeps only the lowest status bit, as an int; any other version gets the whole
    // status, a byte and a bool. The two layouts must match what the reader expects for that
    // version, or every later field is read from the wrong place.
    if (uServerVersion == 2)
        rxOut << static_cast<int>(ucStatus & 1);
    else
        rxOut << ucStatus << static_cast<unsigned char>(1) << true;
    // The count is a signed int ahead of the pairs, and each pair is two shorts with the event
    // first: {{2, 5}, {119, 6}} gives 2, then 2, 5, 119, 6.
    rxOut << static_cast<int>(xPairs.size());
    for (auto const& rxPair : xPairs)
        rxOut << rxPair.first << rxPair.second;
    rxOut << 7;
}

using Fixture = Tolva_TriggerTestSupport::Fixture;
} // namespace tolva_cliententity_trigger_test

using Tolva_ClientEntityTriggerTest = tolva_cliententity_trigger_test::Fixture;

// Runs each case on a new probe twice, with sending allowed and then gated, so the two logs differ
// only through m_bOnClient. "client reset" stays in the gated activate log because the gate holds
// back event blocks, not the reset.
TEST_F(Tolva_ClientEntityTriggerTest, HooksSendTheEventBlocksOnlyWhenTheClientIsAllowedTo)
{
    using namespace tolva_cliententity_trigger_test;
    EventBlocks({0, 1, 2, 4, 119});
    struct Case
    {
        char const* szName;
        // A new probe is active, so only the cases with false here need a step to deactivate it.
        bool bStartActive;
        unsigned short usMsg;
        Log xAllowed;   // with SendMessagesOnClient true
        Log xGated;     // with it false
    };
    Case const axCases[] = {
        {"activate", false, 3, {"7000 got 100 from 5000", "client reset"}, {"client reset"}},
        {"deactivate", true, 4, {"7000 got 101 from 5000"}, {}},
        {"trigger", true, 5, {"7000 got 102 from 5000"}, {}},
        {"trigger while inactive", false, 5, {}, {}},
        {"untrigger", true, 10, {"7000 got 104 from 5000"}, {}},
        {"destroy an active trigger: 119, then 1", true, 2, {"7000 got 219 from 5000", "7000 got 101 from 5000"}, {}},
        {"destroy an inactive trigger: 119", false, 2, {"7000 got 219 from 5000"}, {}},
    };
    for (Case const& c : axCases)
    {
        for (bool bAllowed : {true, false})
        {
            SCOPED_TRACE(std::string(c.szName) + (bAllowed ? ", allowed" : ", gated"));
            ClientProbe xClient(5000);
            Tolva_TriggerTestSupport::SetEventTableOnClient(xClient, {0, 1, 2, 4, 119});
            xClient.m_bOnClient = bAllowed;
            if (!c.bStartActive)
                xClient.SetEntityActive(false);
            // Clearing comes after the set-up, so that anything logged while the probe was being
            // deactivated does not count towards the case.
            g_xLog.clear();
            Tolva_Message* pxMessage = Make(c.usMsg, 5000, 5000);
            EXPECT_TRUE(xClient.HandleMessage(pxMessage));
            Tolva_Network::DestroyMessage(pxMessage);
            EXPECT_EQ(bAllowed ? c.xAllowed : c.xGated, g_xLog);
            // Message 2 has to destroy the probe in the gated run too: the gate affects what is
            // sent, not the change of state.
            EXPECT_EQ(c.usMsg == 2, xClient.IsDestroyed());
        }
    }
    // Swallowed while destroyed, or while every entity is destroyed.
    for (bool bDestroyed : {true, false})
    {
        // The first pass marks only this probe destroyed and the second sets only the system-wide
        // flag, which shows that either one is enough to silence it.
        ClientProbe xClient(5000);
        Tolva_TriggerTestSupport::SetEventTableOnClient(xClient, {2});
        xClient.m_bOnClient = true;
        xClient.SetDestroyed(bDestroyed);
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(!bDestroyed);
        g_xLog.clear();
        // On an active probe message 5 raises event 2, as in the "trigger" case above. Here
        // nothing is sent, yet HandleMessage must still answer true.
        Tolva_Message* pxMessage = Make(5, 5000, 5000);
        EXPECT_TRUE(xClient.HandleMessage(pxMessage));
        Tolva_Network::DestroyMessage(pxMessage);
        // The flag is shared by all entities, so it is put back before the next pass or test can
        // see it.
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
        EXPECT_EQ(Log(), g_xLog);
        xClient.SetDestroyed(false);
    }
}

// Two updates stand for two frames. A trigger that keeps saying yes sends event 2 in both, so 102
// appears twice; with one yes frame the second update asks for the untrigger and sends event 4,
// seen as 104.
TEST_F(Tolva_ClientEntityTriggerTest, UpdateAsksLikeTheServerHalf)
{
    using namespace tolva_cliententity_trigger_test;
    EventBlocks({2, 4});
    struct Case
    {
        char const* szName;
        bool bActive;
        int iTriggerFrames;
        bool bUnTrigger;
        Log xSent;   // over two frames
    };
    Case const axCases[] = {
        {"no latch", true, 2, false, {"7000 got 102 from 5000", "7000 got 102 from 5000"}},
        {"untrigger when trigger says no", true, 1, true, {"7000 got 102 from 5000", "7000 got 104 from 5000"}},
        {"inactive", false, 2, true, {}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        ClientProbe xClient(5000);
        EXPECT_TRUE(xClient.IsOnUpdateableList());
        Tolva_TriggerTestSupport::SetEventTableOnClient(xClient, {2, 4});
        xClient.m_bOnClient = true;
        // The inactive case would have both a trigger and an untrigger to report, so its empty log
        // comes from the inactive state alone.
        xClient.SetEntityActive(c.bActive);
        xClient.m_iTriggerFrames = c.iTriggerFrames;
        xClient.m_bUnTrigger = c.bUnTrigger;
        g_xLog.clear();
        xClient.Update();
        xClient.Update();
        EXPECT_EQ(c.xSent, g_xLog);
    }
}

// Reads two pairs from a level record, then offers the same probe a series of create streams.
// Event 119 must come back at index 1 with block 6, so the order of the pairs is kept.
TEST_F(Tolva_ClientEntityTriggerTest, LevelDataGivesThePairsAndCreateDataReplacesThem)
{
    using namespace tolva_cliententity_trigger_test;
    Tolva_Chunk_Memory_Stream xRecord(64u);
    TriggerRecord(xRecord, 6, 0, {{2, 5}, {119, 6}});
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    ClientProbe xClient(5000);
    ASSERT_TRUE(xClient.ReadFromChunkStream(xIn));
    // Equal positions show that the reader used the whole record, with no field left over.
    EXPECT_EQ(xRecord.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(0, xClient.GetStatus());
    EXPECT_FALSE(xClient.IsStatusInitialised());
    ASSERT_EQ(2, xClient.GetEventCount());
    EXPECT_EQ(119, xClient.GetEvents()[1].usEventID);
    EXPECT_EQ(6, xClient.GetEvents()[1].xBlock.GetIndex());

    struct Case
    {
        char const* szName;
        std::vector<int> xWords;   // the count, then each pair as one word (event | block << 16)
        unsigned int uCut;         // bytes left off the end
        bool bOk;
        int iCountAfter;
    };
    // The order matters because the cases share one probe: refused data must leave the level's two
    // pairs, so the accepted cases come last. The second case claims three pairs, 12 bytes, but
    // supplies 4; the third needs 8 bytes for its pairs and has 7 after the cut. The word
    // 0x00070002 is event 2 with block 7.
    Case const axCases[] = {
        {"negative count refused", {-1}, 0, false, 2},
        {"count past the data refused", {3, 0x00070002}, 0, false, 2},
        {"pairs cut short refused", {2, 0x00070002, 0x00080004}, 1, false, 2},
        {"empty data refused", {}, 0, false, 2},
        {"one pair replaces the level's", {1, 0x00070002}, 0, true, 1},
        {"count 0 leaves no pairs", {0}, 0, true, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        for (int iWord : c.xWords)
            xOut << iWord;
        Tolva_Chunk_Memory_Stream xCreate(xOut.GetBuffer(), xOut.GetPosition() - c.uCut);
        EXPECT_EQ(c.bOk, xClient.ReadFromClientCreateStream(xCreate));
        EXPECT_EQ(c.iCountAfter, xClient.GetEventCount());
    }
}

TEST_F(Tolva_ClientEntityTriggerTest, ServerRecordsWithoutBlockIndicesLeaveNoPairs)
{
    using namespace tolva_cliententity_trigger_test;
    EventBlocks({2});
    // Server records before version 3 count their entries but hold no block indices.
    Tolva_Chunk_Memory_Stream xRecord(64u);
    TriggerRecord(xRecord, 2, 1, {{2, 0}, {2, 0}});
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    ClientProbe xClient(5000);
    ASSERT_TRUE(xClient.ReadFromChunkStream(xIn));
    EXPECT_EQ(0, xClient.GetEventCount());
    xClient.m_bOnClient = true;
    g_xLog.clear();
    // Block 2 exists and sending is allowed, so the empty log can only come from the probe having
    // no pairs.
    xClient.SendMessages(2);
    EXPECT_EQ(Log(), g_xLog);
}
