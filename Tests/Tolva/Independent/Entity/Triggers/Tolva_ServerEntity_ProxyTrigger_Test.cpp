/*
 * Checks an entity that passes the messages it receives on to a list of target guids. Messages 54,
 * 55 and 56 edit that list and 52 and 53 switch the proxy on and off; these act on the proxy
 * itself, while others go to the targets when it is active. In event-proxy mode it also registers
 * its guid on its targets, so that a target's event sends the proxy's block for the same event
 * too. Log entries name receiver, message and sender, which shows the path a message took.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ProxyTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_serverentity_proxytrigger_test
{
using Proxy = Tolva_ServerEntity_ProxyTrigger;
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::SendTo;
typedef std::vector<std::string> Log;

constexpr unsigned int kuProxy = 5600;
constexpr unsigned int kuOtherProxy = 5601;

// Copies the guids out of the linked list from head to tail, so that a comparison covers order as
// well as content. An empty list has a null head and gives an empty vector.
std::vector<unsigned int> Targets(Proxy const& rxProxy)
{
    std::vector<unsigned int> xGuids;
    for (Tolva_ListElt<unsigned int>* pxElt = rxProxy.GetTargets().GetHead(); pxElt; pxElt = pxElt->m_pNext)
        xGuids.push_back(pxElt->m_xData);
    return xGuids;
}

// Delivers one of the list messages: 54 adds the guid, 55 removes it, 56 makes it the sole target.
// The result is true also when the guid is refused, so the tests look at Targets afterwards.
bool Target(Proxy& rxProxy, unsigned short usMsg, unsigned int uGuid)
{
    Tolva_Message_ProxyTrigger_Target const xPayload{uGuid};
    return Deliver(rxProxy, usMsg, xPayload);
}

using Fixture = Tolva_TriggerTestSupport::Fixture;
} // namespace tolva_serverentity_proxytrigger_test

using Tolva_ServerEntityProxyTriggerTest = tolva_serverentity_proxytrigger_test::Fixture;

TEST_F(Tolva_ServerEntityProxyTriggerTest, ForwardsEveryOtherMessageWhileActive)
{
    using namespace tolva_serverentity_proxytrigger_test;
    Proxy xProxy(52, kuProxy);
    EXPECT_FALSE(xProxy.IsOnUpdateableList());
    EXPECT_EQ(-1, xProxy.GetClientUpdateMode());
    // 7001 is added before 7000, which makes the list order differ from the numeric order; the log
    // below must follow the list.
    EXPECT_TRUE(Target(xProxy, 54, 7001));
    EXPECT_TRUE(Target(xProxy, 54, 7000));
    xProxy.SetEntityActive(false);
    g_xLog.clear();
    // Neither target may log this, as the proxy is inactive.
    SendTo(kuProxy, 5);
    EXPECT_TRUE(g_xLog.empty());
    // 52 switches the proxy itself; then 5, 3, 4 and 2 all go to the targets, in list order.
    EXPECT_TRUE(Deliver(xProxy, 52));
    EXPECT_TRUE(xProxy.IsEntityActive());
    // Messages 4 and 2 are meant for the targets. The proxy is still active and not destroyed
    // afterwards, so it has not applied them to itself.
    for (unsigned short usMsg : {5, 4, 2})
        SendTo(kuProxy, usMsg);
    EXPECT_EQ((Log{Got(7001, 5, kuProxy), Got(7000, 5, kuProxy), Got(7001, 4, kuProxy), Got(7000, 4, kuProxy), Got(7001, 2, kuProxy),
                   Got(7000, 2, kuProxy)}),
              g_xLog);
    EXPECT_TRUE(xProxy.IsEntityActive());
    EXPECT_FALSE(xProxy.IsDestroyed());
    EXPECT_TRUE(Deliver(xProxy, 53));
    EXPECT_FALSE(xProxy.IsEntityActive());
    // Destroyed: dropped even while active.
    EXPECT_TRUE(Deliver(xProxy, 52));
    // The proxy was switched on just before, so the drop below is due to its destroyed state
    // alone.
    xProxy.SetDestroyed(true);
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xProxy, 5));
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_FALSE(xProxy.HandleMessage(nullptr));
}

TEST_F(Tolva_ServerEntityProxyTriggerTest, TargetMessagesFilterAndRefuseItself)
{
    using namespace tolva_serverentity_proxytrigger_test;
    Proxy xProxy(52, kuProxy);
    // From here on a target must be of class 7. The receivers pass, while another proxy, built
    // with class 52, does not.
    xProxy.SetClassFilter(7);
    Proxy xWrongClass(52, kuOtherProxy);
    struct Step
    {
        char const* szName;
        unsigned short usMsg;
        unsigned int uGuid;
        std::vector<unsigned int> xAfter;
    };
    // The steps work on one list, so xAfter depends on the steps before it and they cannot be
    // reordered.
    Step const axSteps[] = {
        {"add", 54, 7000, {7000}},
        {"add another", 54, 7002, {7000, 7002}},
        {"a listed guid is not added twice", 54, 7000, {7000, 7002}},
        {"the no-entity guid", 54, 999, {7000, 7002}},
        {"an absent entity", 54, 8888, {7000, 7002}},
        {"the wrong class", 54, kuOtherProxy, {7000, 7002}},
        {"itself", 54, kuProxy, {7000, 7002}},
        {"remove", 55, 7000, {7002}},
        {"remove an unlisted guid", 55, 7003, {7002}},
        {"replace", 56, 7003, {7003}},
        {"replace by the wrong class empties the list", 56, kuOtherProxy, {}},
    };
    // A replace empties the list even when the new guid is then refused, whereas a refused add
    // leaves the list as it was. The last two steps show the difference: {7003}, then nothing.
    for (Step const& s : axSteps)
    {
        SCOPED_TRACE(s.szName);
        EXPECT_TRUE(Target(xProxy, s.usMsg, s.uGuid));
        EXPECT_EQ(s.xAfter, Targets(xProxy));
    }
    // Without a filter any class is taken, but never the proxy itself.
    xProxy.SetClassFilter(0);
    EXPECT_TRUE(Target(xProxy, 56, kuProxy));
    EXPECT_TRUE(Targets(xProxy).empty());
    EXPECT_TRUE(Target(xProxy, 54, kuOtherProxy));
    EXPECT_EQ(std::vector<unsigned int>{kuOtherProxy}, Targets(xProxy));
    // A short payload is refused.
    unsigned char const ucShort = 1;
    // One byte is too short for a guid. The list still holds its old target, so a replace with a
    // short payload is turned away before anything is emptied.
    EXPECT_TRUE(Deliver(xProxy, 56, ucShort));
    EXPECT_EQ(std::vector<unsigned int>{kuOtherProxy}, Targets(xProxy));
}

TEST_F(Tolva_ServerEntityProxyTriggerTest, ProxiesListingEachOtherDeliverOnceInsteadOfBouncing)
{
    using namespace tolva_serverentity_proxytrigger_test;
    Proxy xFirst(52, kuProxy);
    Proxy xSecond(52, kuOtherProxy);
    xFirst.SetEntityActive(true);
    xSecond.SetEntityActive(true);
    EXPECT_TRUE(Target(xFirst, 54, 7000));
    EXPECT_TRUE(Target(xFirst, 54, kuOtherProxy));
    EXPECT_TRUE(Target(xSecond, 54, kuProxy));
    EXPECT_TRUE(Target(xSecond, 54, 7001));
    Tolva_CommandConsole_TestSupport::ClearStore();
    g_xLog.clear();
    // The first proxy sends 77 to 7000 and then to the second, which sends it back to the first.
    // That one is still forwarding and drops it, so the second goes on to 7001. Without this guard
    // the two would pass the message back and forth without end.
    SendTo(kuProxy, 77);
    EXPECT_EQ((Log{Got(7000, 77, kuProxy), Got(7001, 77, kuOtherProxy)}), g_xLog);
    // Once the forwarding is over, the proxy takes messages again.
    g_xLog.clear();
    // Now the second proxy starts. The first is at the head of its list, so 7000 is reached
    // through the first before the second gets to its own 7001.
    SendTo(kuOtherProxy, 78);
    EXPECT_EQ((Log{Got(7000, 78, kuProxy), Got(7001, 78, kuOtherProxy)}), g_xLog);
}

TEST_F(Tolva_ServerEntityProxyTriggerTest, EventProxiesChainTheirBlocksToTheirTargets)
{
    using namespace tolva_serverentity_proxytrigger_test;
    // Block 0: the target's own event 2 (message 102); blocks 1 and 2: the
    // proxies' event 2 (messages 120, 121); block 3: event 0 (message 130).
    Tolva_TriggerTestSupport::Blocks({{{102, 7001u}}, {{120, 7001u}}, {{121, 7001u}}, {{130, 7001u}}});
    Tolva_Entity_Server& rxTarget = *Tolva_Entity_Server::s_xList.FindEntity(7000, true);
    Tolva_TriggerTestSupport::SetEventTable(rxTarget, {2});
    Proxy xFirst(52, kuProxy);
    Proxy xSecond(52, kuOtherProxy);
    xFirst.SetMode(Proxy::kuModeEventProxy);
    xSecond.SetMode(Proxy::kuModeEventProxy);
    // The last argument is the block for the first event in the list: 1 gives the first proxy
    // message 120 for event 2, and 2 gives the second proxy message 121.
    Tolva_TriggerTestSupport::SetEventTable(xFirst, {2, 0}, 1);
    Tolva_TriggerTestSupport::SetEventTable(xSecond, {2}, 2);
    // The event proxy's own activation sends nothing of its event 0.
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xFirst, 52));
    EXPECT_TRUE(Deliver(xSecond, 52));
    EXPECT_TRUE(g_xLog.empty());
    // Both list the target; only the first to register is chained.
    EXPECT_TRUE(Target(xFirst, 54, 7000));
    EXPECT_TRUE(Target(xSecond, 54, 7000));
    // A target has room for one proxy guid, and the second proxy does not displace the first.
    EXPECT_EQ(kuProxy, rxTarget.GetProxyTriggerGuid());
    // The target sends its own 102 first, then the registered proxy's 120. The sender is 7000 in
    // both entries, not the proxy, and 121 is missing because the second proxy is not registered.
    rxTarget.SendMessagesForEvent(2);
    EXPECT_EQ((Log{Got(7001, 102, 7000), Got(7001, 120, 7000)}), g_xLog);
    // Removing the second leaves the first in place; an inactive proxy adds nothing.
    EXPECT_TRUE(Target(xSecond, 55, 7000));
    EXPECT_EQ(kuProxy, rxTarget.GetProxyTriggerGuid());
    EXPECT_TRUE(Deliver(xFirst, 53));
    g_xLog.clear();
    rxTarget.SendMessagesForEvent(2);
    EXPECT_EQ((Log{Got(7001, 102, 7000)}), g_xLog);
    // Replacing unregisters from the old targets.
    EXPECT_TRUE(Target(xFirst, 56, 7002));
    EXPECT_EQ(TOLVA_GUID_NONE, rxTarget.GetProxyTriggerGuid());
    // 7002 takes the registration although the proxy was switched off above: registering does not
    // depend on being active, sending does.
    EXPECT_EQ(kuProxy, Tolva_Entity_Server::s_xList.FindEntity(7002, true)->GetProxyTriggerGuid());

    // Outside event-proxy mode the proxy's activation sends its event 0 and registers nowhere.
    Proxy xPlain(52, kuProxy + 10);
    Tolva_TriggerTestSupport::SetEventTable(xPlain, {0}, 3);
    // Switched off first, so that 52 is a real change. The activation then sends event 0 through
    // block 3, message 130.
    xPlain.SetEntityActive(false);
    g_xLog.clear();
    EXPECT_TRUE(Deliver(xPlain, 52));
    EXPECT_EQ((Log{Got(7001, 130, kuProxy + 10)}), g_xLog);
    EXPECT_TRUE(Target(xPlain, 54, 7003));
    EXPECT_EQ(TOLVA_GUID_NONE, Tolva_Entity_Server::s_xList.FindEntity(7003, true)->GetProxyTriggerGuid());
}

TEST_F(Tolva_ServerEntityProxyTriggerTest, RecordsRoundTripAndOldVersionsRead)
{
    using namespace tolva_serverentity_proxytrigger_test;
    using Tolva_TriggerTestSupport::Bytes;
    // The mode is set before the targets are added, so this proxy registers on 7002. The load
    // check further down has to take that registration away before the copy can get the place.
    Proxy xProxy(52, kuProxy);
    xProxy.SetMode(Proxy::kuModeEventProxy);
    xProxy.SetClassFilter(7);
    Tolva_TriggerTestSupport::SetEventTable(xProxy, {2});
    EXPECT_TRUE(Target(xProxy, 54, 7000));
    EXPECT_TRUE(Target(xProxy, 54, 7002));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xProxy.WriteToChunkStream(xOut);
    Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Proxy xCopy(52, kuOtherProxy);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(Proxy::kuModeEventProxy, xCopy.GetMode());
        EXPECT_EQ(7, xCopy.GetClassFilter());
        EXPECT_EQ((std::vector<unsigned int>{7000, 7002}), Targets(xCopy));
        // After loading it registers on the listed targets that exist (the
        // writer, registered first, steps aside).
        Tolva_Entity_Server::s_xList.FindEntity(7002, true)->RemoveProxyTriggerGuid(kuProxy);
        // Reading fills the target list; the registration is made by this call, which must
        // therefore follow the read.
        xCopy.PostLoadInitialise();
        EXPECT_EQ(kuOtherProxy, Tolva_Entity_Server::s_xList.FindEntity(7002, true)->GetProxyTriggerGuid());
    }
    // A new proxy on each call, so that targets from one read cannot be left over in the next.
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Proxy xCopy(52, kuOtherProxy + 1);
        return xCopy.ReadFromChunkStream(rxIn);
    });

    // Versions 0 and 1: the mode word is the active flag; version 0 has no server record.
    for (int iVersion : {0, 1})
    {
        // 5 stands for a flag that is neither 0 nor 1: a word other than zero has to count as
        // active.
        for (unsigned int uActive : {0u, 5u})
        {
            // The trace number packs both loops: 15 is version 1 with active word 5.
            SCOPED_TRACE(iVersion * 10 + static_cast<int>(uActive));
            Tolva_Chunk_Memory_Stream xOld(128u);
            xOld << iVersion;
            // Version 1 has the server record between the version and the active word. In version
            // 0 the active word follows the version directly.
            if (iVersion == 1)
                xOld << 6u << 0u << 0u << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << true << 0;
            // The record lists the proxy itself: that target is dropped.
            xOld << uActive << 0 << 3u << 7000u << kuOtherProxy + 2 << 7001u;
            Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
            Proxy xCopy(52, kuOtherProxy + 2);
            ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
            EXPECT_EQ(xOld.GetPosition(), xIn.GetPosition());
            // The word 5 is not taken as a mode: the mode is 0 in these versions.
            EXPECT_EQ(0u, xCopy.GetMode());
            EXPECT_EQ(uActive != 0, xCopy.IsEntityActive());
            EXPECT_FALSE(xCopy.IsStatusInitialised());
            // Three guids are stored, 7000, 5603 and 7001, and 5603 is the reading proxy. The
            // other two keep their stored order.
            EXPECT_EQ((std::vector<unsigned int>{7000, 7001}), Targets(xCopy));
        }
    }
    // A target count past the bytes left is refused.
    Tolva_Chunk_Memory_Stream xBad(64u);
    // The count claims 0x10000000 guids, which is 0x40000000 bytes, but a single guid of 4 bytes
    // follows. After the refusal that one is not in the list either.
    xBad << 0 << 1u << 0 << 0x10000000u << 7000u;
    Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
    Proxy xCopy(52, kuOtherProxy + 3);
    EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(0u, xCopy.GetTargetCount());
}
