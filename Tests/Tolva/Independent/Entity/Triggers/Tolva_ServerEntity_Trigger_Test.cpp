/*
 * Checks the base behaviour of activatables and triggers: which messages reach which hooks, in
 * what order event blocks go out, and how records of different versions are read. Small probe
 * classes answer the trigger's questions from plain fields and write hooks into g_xLog, where
 * received messages land too, so one list shows the order of both. SendTo drives the message path
 * and Update the frame path. The log, the message blocks and the destroying-all flag are shared
 * state, so tests set or clear them before they look. Stream tests append marker bytes or cut
 * records short to pin down how far a reader goes.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ClientEntity_Trigger.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActivatableWithPosition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace tolva_serverentity_trigger_test
{
using Tolva_TriggerTestSupport::Block;
using Tolva_TriggerTestSupport::EventBlocks;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::SendTo;
using Tolva_TriggerTestSupport::SetEventTable;
typedef std::vector<std::string> Log;

// A trigger whose answers a test sets and whose hooks it can see.
class Probe : public Tolva_ServerEntity_Trigger
{
public:
    explicit Probe(unsigned int uGuid) : Tolva_ServerEntity_Trigger(kusClass, uGuid) {}
    // The unnamed int sets this constructor apart from the one that takes a guid and has no other
    // use. The guid is not passed in here but assigned, above the level range.
    Probe(bool bActive, int) : Tolva_ServerEntity_Trigger(kusClass, bActive) {}
    // Answers yes as many times as the count says, using up one per call. With 1 it is true once;
    // then the count goes to 0 and below, and the answer stays no.
    bool ShouldTrigger() override { return m_iTriggerFrames-- > 0; }
    bool ShouldUnTrigger() override { return m_bUnTrigger; }
    void Reset() override { g_xLog.push_back("reset"); }
    bool IsTriggered() const override { return m_bTriggered; }
    unsigned int GetTriggeringEntity() const override { return m_uTriggering; }
    void OnDeactivation() override { g_xLog.push_back("deactivation"); }
    bool HasClientEntities() const override { return false; }

    static constexpr unsigned short kusClass = 38;
    int m_iTriggerFrames = 0;
    bool m_bUnTrigger = false;
    bool m_bTriggered = false;
    unsigned int m_uTriggering = TOLVA_GUID_NONE;
};

// An activatable that shows which hook ran.
class Switch : public Tolva_ServerEntity_Activatable
{
public:
    explicit Switch(unsigned int uGuid) : Tolva_ServerEntity_Activatable(11, uGuid) {}
    void OnActivation() override { g_xLog.push_back("activation"); }
    void OnDeactivation() override { g_xLog.push_back("deactivation"); }
    void OnTrigger() override { g_xLog.push_back("trigger"); }
    void OnUnTrigger() override { g_xLog.push_back("untrigger"); }
    // Logs before calling the base, so whatever the base sets off appears after this entry.
    void OnDestruction() override
    {
        g_xLog.push_back("destruction");
        Tolva_ServerEntity_Activatable::OnDestruction();
    }
    bool HasClientEntities() const override { return false; }
};

class Placed : public Tolva_ServerEntity_ActivatableWithPosition
{
public:
    explicit Placed(unsigned int uGuid) : Tolva_ServerEntity_ActivatableWithPosition(72, uGuid) {}
    bool HasClientEntities() const override { return false; }
};

// The server half's record version 6 as the server half writes it, with no events.
void ServerRecord(Tolva_Chunk_Stream& rxOut, Tolva_Entity::Status ucStatus, Tolva_Entity::Status ucTemplate = 1)
{
    // Two words after the version, then the entity's own status, the template's status, a bool and
    // an event count of 0. That is 4 + 4 + 4 + 1 + 1 + 1 + 4 = 19 bytes, on which the byte counts
    // in the tests below rest.
    rxOut << 6u << 0u << 0u << ucStatus << ucTemplate << true << 0;
}

using Fixture = Tolva_TriggerTestSupport::Fixture;
} // namespace tolva_serverentity_trigger_test

using Tolva_ServerEntityTriggerTest = tolva_serverentity_trigger_test::Fixture;

TEST_F(Tolva_ServerEntityTriggerTest, MessagesCallTheHooksOnlyWhileActiveAndAlive)
{
    using namespace tolva_serverentity_trigger_test;
    // The order matters: the last check in the loop takes everything below kDestroyed as a state
    // in which message 2 takes effect.
    enum State { kActive, kInactive, kDestroyed, kDestroyingAll };
    struct Case
    {
        char const* szName;
        State eState;
        unsigned short usMsg;
        // A dropped message counts as handled: the rows for destroyed entities expect true with no
        // hook run.
        bool bHandled;
        Log xHooks;
        bool bActiveAfter;
    };
    Case const axCases[] = {
        {"trigger while active", kActive, 5, true, {"trigger"}, true},
        {"trigger while inactive", kInactive, 5, true, {}, false},
        {"untrigger while active", kActive, 10, true, {"untrigger"}, true},
        {"untrigger while inactive", kInactive, 10, true, {}, false},
        {"destroy while active", kActive, 2, true, {"destruction", "deactivation"}, false},
        {"destroy while inactive", kInactive, 2, true, {"destruction"}, false},
        {"activate", kInactive, 3, true, {"activation"}, true},
        {"deactivate", kActive, 4, true, {"deactivation"}, false},
        {"unknown message goes to the base", kActive, 77, false, {}, true},
        {"anything to a destroyed entity", kDestroyed, 5, true, {}, true},
        {"anything while every entity is destroyed", kDestroyingAll, 2, true, {}, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Switch xSwitch(5100);
        xSwitch.SetEntityActive(c.eState != kInactive);
        if (c.eState == kDestroyed)
            xSwitch.SetDestroyed(true);
        // This flag is global and would silence the entities of later tests, so it is set for one
        // message and cleared right after.
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(c.eState == kDestroyingAll);
        g_xLog.clear();
        // The message is made by hand and passed straight to the entity, so that the return value
        // can be seen. The test owns it and destroys it afterwards.
        Tolva_Message* pxMessage = Make(c.usMsg, 5100, 5100);
        EXPECT_EQ(c.bHandled, xSwitch.HandleMessage(pxMessage));
        Tolva_Network::DestroyMessage(pxMessage);
        Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
        EXPECT_EQ(c.xHooks, g_xLog);
        EXPECT_EQ(c.bActiveAfter, xSwitch.IsEntityActive());
        // Destroyed either by message 2 reaching a living entity or by the setup. While all
        // entities are being destroyed, message 2 is dropped and the mark stays off.
        EXPECT_EQ((c.usMsg == 2 && c.eState < kDestroyed) || c.eState == kDestroyed, xSwitch.IsDestroyed());
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, EventBlocksGoBeforeTheHooksAndNotAtLoad)
{
    using namespace tolva_serverentity_trigger_test;
    // Event e sends message 100 + e to the receiver.
    EventBlocks({0, 1, 2, 4, 119});
    Probe xTrigger(5000);
    SetEventTable(xTrigger, {0, 1, 2, 4, 119});

    // A record that starts active reports its status with no event 0 and no Reset.
    Tolva_Chunk_Memory_Stream xRecord(64u);
    xRecord << 4;
    ServerRecord(xRecord, 1);
    xRecord << 7;
    Tolva_Chunk_Memory_Stream xIn(xRecord.GetBuffer(), xRecord.GetPosition());
    Probe xLoaded(5001);
    SetEventTable(xLoaded, {0, 1});
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    // Cleared between reading and PostLoadInitialise, so the log shows the latter alone.
    g_xLog.clear();
    xLoaded.PostLoadInitialise();
    EXPECT_TRUE(xLoaded.IsEntityActive());
    EXPECT_EQ(Log(), g_xLog);

    // Starts off and already initialised, so message 3 below is a real change from inactive to
    // active.
    xTrigger.SetEntityActive(false);
    xTrigger.PostLoadInitialise();
    g_xLog.clear();
    SendTo(5000, 3);
    SendTo(5000, 5);
    SendTo(5000, 10);
    SendTo(5000, 4);
    // Messages 3, 5, 10 and 4 send events 0, 2, 4 and 1. Where the probe logs a hook, the event
    // comes first: 100 before reset and 101 before deactivation.
    EXPECT_EQ((Log{"7000 got 100 from 5000", "reset", "7000 got 102 from 5000", "7000 got 104 from 5000",
                   "7000 got 101 from 5000", "deactivation"}),
              g_xLog);
}

TEST_F(Tolva_ServerEntityTriggerTest, DestroyingAnActiveTriggerSends119Then1)
{
    using namespace tolva_serverentity_trigger_test;
    EventBlocks({1, 119});
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        // Made with new because the entity system disposes of a destroyed entity in EndUpdate; the
        // test must not delete it or touch it after that.
        auto* pxTrigger = new Probe(5000);
        SetEventTable(*pxTrigger, {1, 119});
        pxTrigger->SetEntityActive(bActive);
        g_xLog.clear();
        SendTo(5000, 2);
        // Event 119 goes out in both cases, as 100 + 119 = 219. Event 1 and the deactivation hook
        // need a trigger that was still on, and they come after it.
        EXPECT_EQ(bActive ? (Log{"7000 got 219 from 5000", "7000 got 101 from 5000", "deactivation"})
                          : (Log{"7000 got 219 from 5000"}),
                  g_xLog);
        EXPECT_TRUE(pxTrigger->IsDestroyed());
        EXPECT_FALSE(pxTrigger->IsEntityActive());
        Tolva_Entity_System::EndUpdate();
        EXPECT_EQ(nullptr, Tolva_ServerEntity_Trigger::s_xList.FindEntity(5000, false));
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, UpdateFiresEveryFrameShouldTriggerSaysSoWithoutALatch)
{
    using namespace tolva_serverentity_trigger_test;
    EventBlocks({2, 4});
    struct Case
    {
        char const* szName;
        bool bActive;
        bool bDestroyed;
        int iTriggerFrames;
        bool bUnTrigger;
        Log xSent;   // over three frames
    };
    // In the second row the first frame answers yes and sends 102. The next two answer no, so
    // ShouldUnTrigger decides, which gives 104 twice.
    Case const axCases[] = {
        {"true three frames running fires three times", true, false, 3, false,
         {"7000 got 102 from 5000", "7000 got 102 from 5000", "7000 got 102 from 5000"}},
        {"untrigger only when trigger says no", true, false, 1, true,
         {"7000 got 102 from 5000", "7000 got 104 from 5000", "7000 got 104 from 5000"}},
        {"inactive asks nothing", false, false, 3, true, {}},
        {"destroyed asks nothing", true, true, 3, true, {}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Probe xTrigger(5000);
        SetEventTable(xTrigger, {2, 4});
        xTrigger.SetEntityActive(c.bActive);
        xTrigger.SetDestroyed(c.bDestroyed);
        xTrigger.m_iTriggerFrames = c.iTriggerFrames;
        xTrigger.m_bUnTrigger = c.bUnTrigger;
        g_xLog.clear();
        for (int i = 0; i < 3; ++i)
            xTrigger.Update();
        EXPECT_EQ(c.xSent, g_xLog);
        xTrigger.SetDestroyed(false);
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, GuidThirteenGoesToTheTriggeringEntityAndTheBlockKeepsItsOverride)
{
    using namespace tolva_serverentity_trigger_test;
    // Block 0: one message to 13, one to 50; the level gave it the override 50 -> 7003.
    Tolva_TriggerTestSupport::Blocks({{{201, 13}, {202, 50}}});
    Block(0).SetDestinationOverride(50, 7003);
    Probe xTrigger(5000);
    SetEventTable(xTrigger, {2}, 0);
    xTrigger.SetEntityActive(true);
    struct Case
    {
        char const* szName;
        unsigned int uTriggering;
        Log xSent;
    };
    // A block has one override. With 7001 as the triggering entity, 13 -> 7001 takes its place for
    // this send, so the message to 50 arrives at 50 and not at 7003. The third row depends on the
    // second having put 50 -> 7003 back, since all rows share one block.
    Case const axCases[] = {
        {"no triggering entity: 13 stays, the level's override applies", TOLVA_GUID_NONE,
         {"13 got 201 from 5000", "7003 got 202 from 5000"}},
        {"triggering entity: 13 goes to it", 7001, {"7001 got 201 from 5000", "50 got 202 from 5000"}},
        {"the level's override still applies on a later send", TOLVA_GUID_NONE,
         {"13 got 201 from 5000", "7003 got 202 from 5000"}},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        xTrigger.m_uTriggering = c.uTriggering;
        g_xLog.clear();
        SendTo(5000, 5);
        EXPECT_EQ(c.xSent, g_xLog);
        EXPECT_EQ(50u, Block(0).GetOverrideSourceGuid());
        EXPECT_EQ(7003u, Block(0).GetOverrideDestinationGuid());
        // The message's own target is 13 again after the send; a target left at 7001 would send
        // later messages to the wrong entity.
        EXPECT_EQ(13u, Block(0).GetMessagePointer(0)->m_uTargetGuid);
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, AReceiverSettingOffTheSameTriggerLeavesTheOuterOverride)
{
    using namespace tolva_serverentity_trigger_test;
    Tolva_TriggerTestSupport::Blocks({{{201, 13}, {202, 13}}});
    Probe xTrigger(5000);
    SetEventTable(xTrigger, {2}, 0);
    xTrigger.SetEntityActive(true);
    xTrigger.m_uTriggering = 7001;
    // The first message to 7001 sets the trigger off again for 7002; each
    // receipt notes the override the block holds at that moment.
    static Probe* s_pxTrigger;
    // The callback has no captures, so it reaches the trigger and this count as statics. Statics
    // keep their values between runs, hence the assignments below.
    static int s_iNested;
    s_pxTrigger = &xTrigger;
    s_iNested = 0;
    Tolva_TriggerTestSupport::g_pfnOnReceive = [](unsigned int uGuid, unsigned short usMsg) {
        Tolva_StaticMessageBlock& rxBlock = *Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(0);
        g_xLog.push_back("  override " + std::to_string(rxBlock.GetOverrideSourceGuid()) + " -> " +
                         std::to_string(rxBlock.GetOverrideDestinationGuid()));
        // The count goes up only when 201 arrives at 7001, and the first such receipt starts the
        // inner send. The inner 201 arrives at 7001 as well and would otherwise start another send
        // without end.
        if (uGuid == 7001 && usMsg == 201 && s_iNested++ == 0)
        {
            // The inner send works for 7002; 7001 is put back before the outer send goes on to its
            // second message.
            s_pxTrigger->m_uTriggering = 7002;
            Tolva_TriggerTestSupport::SendTo(5000, 5);
            s_pxTrigger->m_uTriggering = 7001;
        }
    };
    g_xLog.clear();
    // The outer 201 reaches 7001, and the inner send runs within that receipt. It sets 13 -> 7002,
    // which its 202 follows, and puts 13 -> 7001 back, so the outer 202 still goes to 7001.
    SendTo(5000, 5);
    // The inner send meets message 201 still aimed at 7001 by the outer one.
    EXPECT_EQ((Log{"7001 got 201 from 5000", "  override 13 -> 7001",
                   "7001 got 201 from 5000", "  override 13 -> 7002",
                   "7002 got 202 from 5000", "  override 13 -> 7002",
                   "7001 got 202 from 5000", "  override 13 -> 7001"}),
              g_xLog);
    // The test set no override on this block, so after the outer send neither side may still hold
    // 13, 7001 or 7002.
    EXPECT_EQ(999u, Block(0).GetOverrideSourceGuid());
    EXPECT_EQ(999u, Block(0).GetOverrideDestinationGuid());
}

TEST_F(Tolva_ServerEntityTriggerTest, ConstructionTakesAGuidAndLeavesThePeriodicList)
{
    using namespace tolva_serverentity_trigger_test;
    for (bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        Probe xTrigger(bActive, 0);
        // No guid was given, so the assigned one has to lie above the range used by levels.
        EXPECT_GE(xTrigger.GetGuid(), Tolva_Entity_System::kuHighestLevelGuid + 1);
        EXPECT_EQ(bActive ? 1 : 0, xTrigger.GetStatus());
        EXPECT_FALSE(xTrigger.IsStatusInitialised());
        EXPECT_EQ(-1, xTrigger.GetClientUpdateMode());
        EXPECT_EQ(&xTrigger, Tolva_ServerEntity_Trigger::s_xList.FindEntity(xTrigger.GetGuid(), false));
        Probe xLevel(5002);
        EXPECT_EQ(5002u, xLevel.GetGuid());
        EXPECT_EQ(-1, xLevel.GetClientUpdateMode());
    }
    // Both probes leave scope with each pass; their destructors have to take them out of the list,
    // or it would hold pointers to dead objects.
    EXPECT_EQ(0u, Tolva_ServerEntity_Trigger::s_xList.GetCount());
}

TEST_F(Tolva_ServerEntityTriggerTest, ActivatableRecordsByVersion)
{
    using namespace tolva_serverentity_trigger_test;
    // Each record is followed by 4 bytes that must stay unread.
    struct Case
    {
        char const* szName;
        int iVersion;
        bool bServerRecord;   // status byte 0 in it
        bool bFlag;           // the active word 1
        bool bOk;
        bool bActive;
        unsigned int uConsumed;
    };
    // Version 4 takes 4 + 19 = 23 bytes, and version 3 adds the word for 27. Versions 1 and 2 have
    // the version and the word, 8 in all. A negative version is refused after its own 4 bytes.
    Case const axCases[] = {
        {"version 4 reads no active word", 4, true, false, true, false, 23},
        {"version 3: server record, then the word, which wins", 3, true, true, true, true, 27},
        {"version 2: the word alone", 2, false, true, true, true, 8},
        {"version 1: the version and the word", 1, false, true, true, true, 8},
        {"version 9 reads like 4", 9, true, false, true, false, 23},
        {"negative version refused", -1, false, false, false, true, 4},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << c.iVersion;
        if (c.bServerRecord)
            ServerRecord(xOut, 0);
        if (c.bFlag)
            xOut << 1u;
        xOut << 0xDDDDDDDDu;
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Switch xSwitch(5100);
        // Starts active, so an inactive result has to come from the record, and a refused record
        // shows that it left the status alone.
        xSwitch.SetEntityActive(true);
        EXPECT_EQ(c.bOk, xSwitch.ReadFromChunkStream(xIn));
        EXPECT_EQ(c.uConsumed, xIn.GetPosition());
        EXPECT_EQ(c.bActive, (xSwitch.GetStatus() & 1) != 0);
        // A record that was read leaves the new status still to be reported; a refused one leaves
        // the mark as it was.
        EXPECT_EQ(!c.bOk, xSwitch.IsStatusInitialised());
    }
    // Every cut of a version 3 record is refused and reads nothing past it.
    Tolva_Chunk_Memory_Stream xWhole(64u);
    xWhole << 3;
    ServerRecord(xWhole, 0);
    xWhole << 1u;
    for (unsigned int uCut = 0; uCut < xWhole.GetPosition(); ++uCut)
    {
        Tolva_Chunk_Memory_Stream xIn(xWhole.GetBuffer(), uCut);
        Switch xSwitch(5100);
        EXPECT_FALSE(xSwitch.ReadFromChunkStream(xIn)) << uCut;
        EXPECT_LE(xIn.GetPosition(), uCut);
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, ParsingWithoutAServerEntity)
{
    using namespace tolva_serverentity_trigger_test;
    struct Case
    {
        char const* szName;
        int iVersion;
        Tolva_Entity::Status ucOwn, ucTemplate;   // in the server record (version 3 and up)
        bool bFlag;                                // the active word, versions up to 3
        Tolva_Entity::Status ucStatusAfter;        // from 0xF0
        unsigned int uConsumed;
    };
    // The starting 0xF0 shows which bits a version touches. Version 2 sets bit 0 alone, giving
    // 0xF1, while versions 3 and 4 replace the whole byte. In the last row 1 and 3 are both
    // active, and the template's frozen bit is enough, so the result is 1 + 2 = 3.
    Case const axCases[] = {
        {"version 1 stops after its version", 1, 0, 0, true, 0xF0, 4},
        {"version 2: the word sets the active bit", 2, 0, 0, true, 0xF1, 8},
        {"version 3: the word wins over the record", 3, 0, 1, true, 1, 27},
        {"version 4: active when both bytes are", 4, 1, 1, false, 1, 23},
        {"version 4: inactive when the template is not", 4, 1, 0, false, 0, 23},
        {"version 4: frozen when either is", 4, 1, 3, false, 3, 23},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << c.iVersion;
        if (c.iVersion >= 3)
            ServerRecord(xOut, c.ucOwn, c.ucTemplate);
        if (c.iVersion <= 3)
            xOut << (c.bFlag ? 1u : 0u);
        // The skipped-data argument is optional; status and position have to be the same with and
        // without it.
        for (bool bSkippedGiven : {false, true})
        {
            Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
            Tolva_Entity::Status ucStatus = 0xF0;
            Tolva_Entity_Server::SkippedServerData xSkipped;
            EXPECT_TRUE(Tolva_ServerEntity_Activatable::ParseChunkStream(xIn, ucStatus, nullptr, bSkippedGiven ? &xSkipped : nullptr));
            EXPECT_EQ(c.ucStatusAfter, ucStatus);
            EXPECT_EQ(c.uConsumed, xIn.GetPosition());
            if (bSkippedGiven && c.iVersion >= 3)
            {
                EXPECT_EQ(c.ucTemplate, xSkipped.ucTemplateInstanceStatus);
            }
        }
        // Into a server entity: its own status, not yet reported.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Switch xSwitch(5100);
        Tolva_Entity::Status ucStatus = 0xF0;
        EXPECT_TRUE(Tolva_ServerEntity_Activatable::ParseChunkStream(xIn, ucStatus, &xSwitch, nullptr));
        if (c.iVersion >= 2)
        {
            // The low two bits are compared because ucStatus can still carry its starting 0xF0, as
            // with version 2.
            EXPECT_EQ(ucStatus & 3, xSwitch.GetStatus() & 3);
            EXPECT_FALSE(xSwitch.IsStatusInitialised());
        }
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, TriggerRecordsSkipOldReferencesThenPad)
{
    using namespace tolva_serverentity_trigger_test;
    // Activatable record version 4 with the server record: 23 bytes; then the trigger version.
    struct Case
    {
        char const* szName;
        int iTriggerVersion;
        unsigned int uExtra;   // bytes stored after the version
        bool bOk;
        unsigned int uConsumed;
    };
    // The trigger version ends at 23 + 4 = 27. Version 5 skips 10 bytes to 37 and pads to 40, so
    // 13 bytes are stored after the version. Version 6 pads 27 to 28 with one byte, and version 7
    // adds nothing.
    Case const axCases[] = {
        {"version 5 skips 10 bytes then pads to 40", 5, 13, true, 40},
        {"version 4 reads like 5", 4, 13, true, 40},
        {"version 6 pads only", 6, 1, true, 28},
        {"version 7 ends after its version", 7, 0, true, 27},
        {"version 8 reads like 7", 8, 0, true, 27},
        {"version 5 cut short in its references", 5, 9, false, 27},
        {"version 6 cut short in its padding", 6, 0, false, 27},
        {"negative version refused", -3, 13, false, 27},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 4;
        ServerRecord(xOut, 1);
        xOut << c.iTriggerVersion;
        for (unsigned int u = 0; u < c.uExtra; ++u)
            xOut << static_cast<unsigned char>(0xEE);
        xOut << 0xDDDDDDDDu;
        // Refused rows lose the marker bytes as well. Otherwise a reader short of references or
        // padding would take them from the marker and succeed.
        unsigned int const uSize = xOut.GetPosition() - (c.bOk ? 0u : 4u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), uSize);
        Probe xTrigger(5000);
        EXPECT_EQ(c.bOk, xTrigger.ReadFromChunkStream(xIn));
        EXPECT_LE(xIn.GetPosition(), uSize);
        if (c.bOk)
        {
            EXPECT_EQ(c.uConsumed, xIn.GetPosition());
        }
        // The client half reads the same record to the same place.
        Tolva_Chunk_Memory_Stream xClientIn(xOut.GetBuffer(), uSize);
        // Client and server halves read one record, so a layout change in one has to be made in
        // the other.
        Tolva_TriggerTestSupport::ClientProbe xClient(5000);
        EXPECT_EQ(c.bOk, xClient.ReadFromChunkStream(xClientIn));
        if (c.bOk)
        {
            EXPECT_EQ(c.uConsumed, xClientIn.GetPosition());
        }
    }
}

TEST_F(Tolva_ServerEntityTriggerTest, RecordsRoundTrip)
{
    using namespace tolva_serverentity_trigger_test;
    Probe xTrigger(5000);
    // Blocks start at 3, so event 119, the second, gets block 4.
    SetEventTable(xTrigger, {2, 119}, 3);
    xTrigger.SetEntityActive(false);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xTrigger.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Probe xCopy(5001);
    // Set the other way round from the original, so that a status of 0 has to come from the
    // record.
    xCopy.SetEntityActive(true);
    ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
    EXPECT_EQ(0, xCopy.GetStatus());
    ASSERT_EQ(2, xCopy.GetEventCount());
    EXPECT_EQ(119, xCopy.GetEvents()[1].usEventID);
    EXPECT_EQ(4, xCopy.GetEvents()[1].xBlock.GetIndex());

    Placed xPlaced(5200);
    // A quarter turn about z. Its transpose differs, so mixing up rows and columns would fail the
    // comparison.
    Tolva_Matrix_3x3 const xTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(1, 2, 3), xTurn);
    Tolva_Chunk_Memory_Stream xPlacedOut(128u);
    xPlaced.WriteToChunkStream(xPlacedOut);
    Tolva_Chunk_Memory_Stream xPlacedIn(xPlacedOut.GetBuffer(), xPlacedOut.GetPosition());
    Placed xPlacedCopy(5201);
    ASSERT_TRUE(xPlacedCopy.ReadFromChunkStream(xPlacedIn));
    EXPECT_EQ(Tolva_Vector_3(1, 2, 3), xPlacedCopy.GetPosition());
    EXPECT_EQ(0, std::memcmp(xTurn.m, xPlacedCopy.GetOrientation().m, sizeof(xTurn.m)));
    // A placement cut short changes nothing.
    Tolva_Chunk_Memory_Stream xShort(xPlacedOut.GetBuffer(), xPlacedOut.GetPosition() - 1);
    Placed xUntouched(5202);
    EXPECT_FALSE(xUntouched.ReadFromChunkStream(xShort));
    // Position 0 and a 1 at the start of the matrix are the values of a new entity, so nothing was
    // stored before the read failed.
    EXPECT_EQ(Tolva_Vector_3(0, 0, 0), xUntouched.GetPosition());
    EXPECT_EQ(1.0f, xUntouched.GetOrientation().m[0]);
}

TEST_F(Tolva_ServerEntityTriggerTest, PropertiesAndLists)
{
    using namespace tolva_serverentity_trigger_test;
    Placed xPlaced(5200);
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(4, 5, 6), Tolva_Matrix_3x3(1, 2, 3, 4, 5, 6, 7, 8, 9));
    struct Case
    {
        unsigned int uHash;
        Tolva_Vector_3 xValue;
    };
    // Filled row by row, the matrix has the columns (1, 4, 7), (2, 5, 8) and (3, 6, 9). The second
    // to fourth properties return these columns, the middle one negated.
    Case const axCases[] = {
        {0x02A6AF24u, {4, 5, 6}},
        {0x8EECF456u, {1, 4, 7}},
        {0x288598ABu, {-2, -5, -8}},
        {0xEDF9833Fu, {3, 6, 9}},
    };
    for (Case const& c : axCases)
    {
        Tolva_Any_Type xOut;
        ASSERT_TRUE(xPlaced.GetProperty(c.uHash, xOut, Tolva_Any_Type::s_xEmpty)) << std::hex << c.uHash;
        ASSERT_NE(nullptr, xOut.GetValuePointer<Tolva_Vector_3>());
        EXPECT_EQ(c.xValue, *xOut.GetValuePointer<Tolva_Vector_3>()) << std::hex << c.uHash;
    }
    Tolva_Matrix_3x3 const xTurn(0, -1, 0, 1, 0, 0, 0, 0, 1);
    // The quaternion needs a real rotation, which the numbers 1 to 9 are not.
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(), xTurn);
    Tolva_Any_Type xQuat;
    ASSERT_TRUE(xPlaced.GetProperty(0x359CD9F5u, xQuat, Tolva_Any_Type::s_xEmpty));
    ASSERT_NE(nullptr, xQuat.GetValuePointer<Tolva_Quat>());
    Tolva_Quat const xExpected(xTurn);
    // For a turn about z, x and y are 0, so w and z carry the whole rotation.
    EXPECT_FLOAT_EQ(xExpected.w, xQuat.GetValuePointer<Tolva_Quat>()->w);
    EXPECT_FLOAT_EQ(xExpected.z, xQuat.GetValuePointer<Tolva_Quat>()->z);
    Tolva_Any_Type xClass;
    ASSERT_TRUE(xPlaced.GetProperty(Tolva_Entity::kuPropClassID, xClass, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(72, *xClass.GetValuePointer<int>());
    EXPECT_EQ(&xPlaced, Tolva_ServerEntity_ActivatableWithPosition::s_xList.FindEntity(5200, false));

    Probe xTrigger(5000);
    for (bool bTriggered : {false, true})
    {
        xTrigger.m_bTriggered = bTriggered;
        Tolva_Any_Type xOut;
        ASSERT_TRUE(xTrigger.GetProperty(0x6D018FFDu, xOut, Tolva_Any_Type::s_xEmpty));
        EXPECT_EQ(bTriggered, *xOut.GetValuePointer<bool>());
    }
    // This is the position hash from the table above: a plain trigger has no placement and has to
    // turn it down.
    EXPECT_FALSE(xTrigger.GetProperty(0x02A6AF24u, xClass, Tolva_Any_Type::s_xEmpty));
}

TEST_F(Tolva_ServerEntityTriggerTest, CreateDataCarriesThePairsToTheClient)
{
    using namespace tolva_serverentity_trigger_test;
    Probe xTrigger(5000);
    SetEventTable(xTrigger, {2, 4, 119}, 1);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xTrigger.WriteToClientCreateStream(xOut);
    EXPECT_EQ(16u, xOut.GetPosition());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_TriggerTestSupport::ClientProbe xClient(5000);
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn));
    ASSERT_EQ(3, xClient.GetEventCount());
    // Blocks start at 1, so the second event, 4, has block 2.
    EXPECT_EQ(4, xClient.GetEvents()[1].usEventID);
    EXPECT_EQ(2, xClient.GetEvents()[1].xBlock.GetIndex());

    Placed xPlaced(5200);
    xPlaced.SetPositionAndOrientation(Tolva_Vector_3(7, 8, 9), Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0));
    Tolva_Chunk_Memory_Stream xPlacement(64u);
    xPlaced.WriteToClientCreateStream(xPlacement);
    EXPECT_EQ(52u, xPlacement.GetPosition());
    Tolva_Chunk_Memory_Stream xPlacementIn(xPlacement.GetBuffer(), xPlacement.GetPosition());
    Tolva_ClientEntity_ActivatableWithPosition xClientPlaced(72, 5200);
    ASSERT_TRUE(xClientPlaced.ReadFromClientCreateStream(xPlacementIn));
    EXPECT_EQ(Tolva_Vector_3(7, 8, 9), xClientPlaced.GetPosition());
    // The matrix has 1 at index 2 and -1 at index 6. Transposed, index 6 would hold 1, so this one
    // element shows that the order was kept.
    EXPECT_EQ(-1.0f, xClientPlaced.GetOrientation().m[6]);
}
