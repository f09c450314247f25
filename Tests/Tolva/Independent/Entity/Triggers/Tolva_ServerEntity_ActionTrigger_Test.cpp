/*
 * Pins down a trigger that is fired by a numeric key and answers on its next update. TriggerAction
 * marks the active triggers holding that key as pending, and their own Update then sends the
 * events and, unless told otherwise, switches the trigger off. The same key can arrive as server
 * message 229, and on a client TriggerAction sends that message instead of marking local triggers.
 * The last test covers the saved record, including a version the reader does not know.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_serverentity_actiontrigger_test
{
using Action = Tolva_ServerEntity_ActionTrigger;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5700;
constexpr unsigned int kuKey = 0xC0FFEEu;

// Event e sends message 100 + e to receiver 7000 (events 1 and 2).
class Fixture : public Tolva_TriggerTestSupport::EventFixture
{
protected:
    void TearDown() override
    {
        // The handler table is reached through static calls and does not belong to the fixture, so
        // a handler a test registered for this message is taken out here, before the base fixture
        // goes.
        Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::SERVER, Action::kusMsgTriggerAction, nullptr);
        Tolva_TriggerTestSupport::EventFixture::TearDown();
    }
};
} // namespace tolva_serverentity_actiontrigger_test

using Tolva_ServerEntityActionTriggerTest = tolva_serverentity_actiontrigger_test::Fixture;

TEST_F(Tolva_ServerEntityActionTriggerTest, AKeyFiresActiveTriggersOnTheirNextUpdate)
{
    using namespace tolva_serverentity_actiontrigger_test;
    Action xOnce(97, kuGuid);
    Action xEvery(97, kuGuid + 1);
    Action xOtherKey(97, kuGuid + 2);
    for (Action* pxAction : {&xOnce, &xEvery, &xOtherKey})
    {
        Tolva_TriggerTestSupport::SetEventTable(*pxAction, {1, 2});
        pxAction->SetActionKey(kuKey);
        pxAction->SetEntityActive(true);
    }
    xEvery.SetDeactivateAfterFiring(false);
    xOtherKey.SetActionKey(kuKey + 1);
    g_xLog.clear();
    Action::TriggerAction(kuKey);
    EXPECT_TRUE(xOnce.IsPending());
    EXPECT_FALSE(xOtherKey.IsPending());
    EXPECT_TRUE(g_xLog.empty());
    // The log was still empty after the key, so what follows comes from these updates. xOnce keeps
    // the constructed setting and sends 102, then 101 as it goes inactive; xEvery stays active and
    // sends 102 alone; xOtherKey holds 0xC0FFEF and adds nothing.
    xOnce.Update();
    xEvery.Update();
    xOtherKey.Update();
    // Event 2, then (switching off) event 1.
    EXPECT_EQ((Log{Got({102}, kuGuid)[0], Got({101}, kuGuid)[0], Got({102}, kuGuid + 1)[0]}), g_xLog);
    EXPECT_FALSE(xOnce.IsEntityActive());
    EXPECT_FALSE(xOnce.IsPending());
    // Fired once: nothing more without another key.
    g_xLog.clear();
    xEvery.Update();
    EXPECT_TRUE(g_xLog.empty());
    // The inactive one ignores the key and, activated later, waits for the next.
    Action::TriggerAction(kuKey);
    EXPECT_FALSE(xOnce.IsPending());
    xEvery.Update();
    EXPECT_EQ(Got({102}, kuGuid + 1), g_xLog);
    xOnce.SetEntityActive(true);
    g_xLog.clear();
    // The key sent while xOnce was inactive must not have been kept, or this update would send 102
    // now.
    xOnce.Update();
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_EQ(&xEvery, Action::s_xList.FindEntity(kuGuid + 1, false));
}

TEST_F(Tolva_ServerEntityActionTriggerTest, TheServerHandlerTakesTheKeyOf229)
{
    using namespace tolva_serverentity_actiontrigger_test;
    Action::RegisterMessageHandlers();
    Action xAction(97, true);
    xAction.SetActionKey(kuKey);
    // Two bytes cannot hold the four-byte key, so the trigger must stay as it is. The short
    // message goes first, while nothing is pending, which lets the later check show that the full
    // message did the work.
    Tolva_Message* pxShort = Make(Action::kusMsgTriggerAction, 0, 999, 2);
    Tolva_Network::ServerMessageHandler(pxShort);
    Tolva_Network::DestroyMessage(pxShort);
    EXPECT_FALSE(xAction.IsPending());
    Tolva_Message* pxMessage = Make(Action::kusMsgTriggerAction, 0, 999, 4);
    *static_cast<unsigned int*>(pxMessage->pData) = kuKey;
    EXPECT_TRUE(Tolva_Network::ServerMessageHandler(pxMessage));
    Tolva_Network::DestroyMessage(pxMessage);
    EXPECT_TRUE(xAction.IsPending());
}

TEST_F(Tolva_ServerEntityActionTriggerTest, AClientSendsTheKeyToTheServer)
{
    using namespace tolva_serverentity_actiontrigger_test;
    StartExternal(false);
    Action xAction(97, true);
    xAction.SetActionKey(kuKey);
    Tolva_TestNetwork::g_xLog.clear();
    Action::TriggerAction(kuKey);
    // The message is buffered until this flush, so the transport list is read after it. The local
    // trigger stays not pending because the key went to the server instead.
    Tolva_Network::FlushBufferedMessages();
    EXPECT_FALSE(xAction.IsPending());
    ASSERT_FALSE(Tolva_TestNetwork::g_xTransported.empty());
    EXPECT_EQ((std::vector<std::string>{"server 229 to 0 about 999"}), Tolva_TestNetwork::g_xLog);
    Tolva_Message const* pxSent = Tolva_TestNetwork::g_xTransported.back();
    ASSERT_EQ(4u, pxSent->uDataSize);
    EXPECT_EQ(kuKey, *static_cast<unsigned int const*>(pxSent->pData));
}

TEST_F(Tolva_ServerEntityActionTriggerTest, RecordsRoundTripAndUnknownVersionsKeepTheConstructedState)
{
    using namespace tolva_serverentity_actiontrigger_test;
    Action xAction(97, kuGuid);
    xAction.SetActionKey(kuKey);
    xAction.SetDeactivateAfterFiring(false);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xAction.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Action xCopy(97, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(kuKey, xCopy.GetActionKey());
        EXPECT_FALSE(xCopy.GetDeactivateAfterFiring());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Action xCopy(97, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    Tolva_Chunk_Memory_Stream xNewer(64u);
    // Version 1 is unknown to the reader, which returns true after the four version bytes and
    // leaves the rest unread. The copy therefore keeps key 0 and stays set to deactivate, although
    // the stream goes on with 0xC0FFEE and 0.
    xNewer << 1u << kuKey << 0u;
    Tolva_Chunk_Memory_Stream xIn(xNewer.GetBuffer(), xNewer.GetPosition());
    Action xCopy(97, kuGuid + 3);
    EXPECT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(4u, xIn.GetPosition());
    EXPECT_EQ(0u, xCopy.GetActionKey());
    EXPECT_TRUE(xCopy.GetDeactivateAfterFiring());
}
