/*
 * Exercises server halves of entities with a local network, so a message sent by a server half
 * arrives at a handler in the same process and can be checked at once. Door stands in for a real
 * entity and logs the blocks its events send, while LoggedDoor and Catcher copy incoming messages
 * into two global lists, one for each side. The fixture empties these logs before a test, and
 * tests clear them again after setup steps that may send something. The last part builds saved
 * records byte by byte for several versions, then checks that reading and skipping consume the
 * same bytes and that damaged input is refused.
 */
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_PeriodicClientUpdateList.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tolva_entity_server_test
{
typedef std::vector<unsigned char> Bytes;

// A server half that records the blocks it sends and writes a create stream
// of m_uCreateSize bytes of m_ucCreateByte.
class Door : public Tolva_Entity_Server
{
public:
    // Class 33 is also what Catcher passes to its bases, so a Door and a Catcher built with one
    // guid form the two halves of the same entity.
    explicit Door(unsigned int uGuid, unsigned short usClassID = 33) : Tolva_Entity_Server(usClassID, uGuid) {}
    // Overrides the real sending, so an event leaves only its block index in s_xSent and tests can
    // compare plain numbers.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { s_xSent.push_back(rxBlock.GetIndex()); }
    bool GetHasCreateMessage() const override { return m_bCreate; }
    bool HasClientEntities() const override { return m_bClient; }
    // Writes one repeated byte, so a payload's length and content identify the door that made it.
    // With the default size of 0 nothing is written.
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override
    {
        for (unsigned int u = 0; u < m_uCreateSize; ++u)
            rxStream << m_ucCreateByte;
    }

    bool m_bCreate = false;
    bool m_bClient = true;
    unsigned int m_uCreateSize = 0;
    unsigned char m_ucCreateByte = 0;
    // Shared by all doors, so the order of entries shows the order in which a chain of entities
    // sent. It outlives the doors and must be cleared between cases.
    static inline std::vector<unsigned short> s_xSent;
};

// One copy of a message as a half received it.
struct Sent
{
    unsigned short usMsgID;
    unsigned int uTarget;
    unsigned int uEntity;
    unsigned short usClass;
    bool bGuaranteed;
    // A copy of the bytes, so checks made after the delivery do not depend on the message's own
    // buffer.
    Bytes xPayload;
};
// Filled by LoggedDoor only; a plain Door handles its messages without leaving a trace here.
inline std::vector<Sent> g_xToServer;
inline std::vector<Sent> g_xToClient;

void Record(std::vector<Sent>& rxInto, Tolva_Message const* pxMessage)
{
    unsigned char const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    // A null pData becomes an empty payload whatever uDataSize says, so the pointer range is built
    // only from a real buffer.
    rxInto.push_back({pxMessage->usMsgID, pxMessage->uTargetGuid, pxMessage->uEntityGuid, pxMessage->usEntityClassification,
                      pxMessage->bGuaranteed, pucData ? Bytes(pucData, pucData + pxMessage->uDataSize) : Bytes()});
}

// The server half as its messages reach it.
class LoggedDoor : public Door
{
public:
    using Door::Door;
    // Records first and then handles as a Door would, so the log shows the message as it arrived,
    // before handling can change anything.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        Record(g_xToServer, pxMessage);
        return Door::HandleMessage(pxMessage);
    }
};

// A client half that keeps what reaches it; m_fnDuring runs during the next
// delivery, before the payload is read.
class Catcher final : public Tolva_Entity_Client
{
public:
    explicit Catcher(unsigned int uGuid) : Tolva_Entity(33, uGuid), Tolva_Entity_Client(33, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Runs the callback before recording, so a message delivered from inside it is logged
        // ahead of this one. CreatePayloadSurvivesANestedCreateMessage relies on that order.
        if (m_fnDuring)
        {
            auto fn = std::move(m_fnDuring);
            // A moved-from std::function has no specified content, so it is emptied explicitly.
            // Doing this before the call also keeps a nested delivery to the same catcher from
            // running the callback again.
            m_fnDuring = nullptr;
            fn();
        }
        Record(g_xToClient, pxMessage);
        return true;
    }
    std::function<void()> m_fnDuring;
};

class ServerFixture : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        // The base sets up first, so whatever its setup sends is wiped by the clears that follow.
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Door::s_xSent.clear();
        g_xToServer.clear();
        g_xToClient.clear();
    }
};

using Tolva_EntityServerTest = ServerFixture;

// Target 999 and class 0 act as "not given" and are replaced by the sender's own guid and class;
// other values pass through. The entity guid is stamped in every case, although CreateMessage is
// not told it.
TEST_F(Tolva_EntityServerTest, SendStampsTargetClassAndGuid)
{
    struct Case
    {
        unsigned int uTarget;
        unsigned short usClassIn;
        bool bToClient;
        unsigned int uTargetOut;
        unsigned short usClassOut;
    };
    Case const axCases[] = {
        {999, 0, false, 5000, 33},   // own guid, own class
        {2, 0, true, 2, 33},         // the client half of this guid: kept
        {999, 7, false, 5000, 7},    // a classification given is kept
    };
    // Both halves share guid 5000, so the target alone decides which of them receives the message.
    LoggedDoor xDoor(5000);
    Catcher xClient(5000);
    for (Case const& rxCase : axCases)
    {
        g_xToServer.clear();
        g_xToClient.clear();
        Tolva_Message* pxMessage = Tolva_Network::CreateMessage(77, 0, rxCase.usClassIn, nullptr);
        ASSERT_NE(pxMessage, nullptr);
        xDoor.Send(pxMessage, rxCase.uTarget);
        std::vector<Sent> const& rxGot = rxCase.bToClient ? g_xToClient : g_xToServer;
        // The other side must stay empty, which catches a message delivered to both halves.
        EXPECT_TRUE((rxCase.bToClient ? g_xToServer : g_xToClient).empty());
        ASSERT_EQ(rxGot.size(), 1u) << rxCase.uTarget;
        EXPECT_EQ(rxGot[0].uTarget, rxCase.uTargetOut);
        EXPECT_EQ(rxGot[0].usClass, rxCase.usClassOut);
        EXPECT_EQ(rxGot[0].uEntity, 5000u);
    }
}

TEST_F(Tolva_EntityServerTest, ListsAndRunTimeGuids)
{
    // Read before any door exists: building a Door with 999 takes this guid, so a later read would
    // no longer match xRunTime.
    unsigned int const uNext = Tolva_Entity_System::GetNextGameCreatedGuid();
    // Counts are compared with these starting values, so entities already on the lists do not
    // disturb the test.
    unsigned int const uBefore = Tolva_Entity_Server::s_xList.GetCount();
    unsigned int const uUpdatingBefore = Tolva_Entity_Server::s_xUpdateableList.GetCount();
    {
        // The inner block makes the doors go out of scope before the final counts, so those counts
        // test what the destructors remove.
        Door xLevel(700);
        Door xRunTime(999);
        EXPECT_EQ(xRunTime.GetGuid(), uNext);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(700, false), &xLevel);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(uNext, false), &xRunTime);
        EXPECT_TRUE(xLevel.IsOnUpdateableList());
        EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), uUpdatingBefore + 2);
        xLevel.SetNeverUpdates(true);
        EXPECT_FALSE(xLevel.IsOnUpdateableList());
        EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), uUpdatingBefore + 1);

        // A guid held already stays with its first holder.
        Door xClash(700);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(700, false), &xLevel);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    }
    // xClash is destroyed first, then xRunTime and xLevel. Returning to the starting count shows
    // that the door with the clashing guid leaves nothing behind either.
    EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), uBefore);
    EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), uUpdatingBefore);
}

// Going inactive sets a flag that remembers the membership, and coming back uses it to rejoin. An
// entity that was off the list beforehand therefore stays off.
TEST_F(Tolva_EntityServerTest, DeactivationLeavesTheUpdateableListAndActivationRejoins)
{
    Door xDoor(700);
    xDoor.SetEntityActive(true);
    EXPECT_TRUE(xDoor.IsOnUpdateableList());
    xDoor.SetEntityActive(false);
    EXPECT_FALSE(xDoor.IsOnUpdateableList());
    EXPECT_TRUE(xDoor.GetServerFlags() & Tolva_Entity_Server::kServerFlagWasUpdateable);
    xDoor.SetEntityActive(true);
    EXPECT_TRUE(xDoor.IsOnUpdateableList());

    // One that never updates stays off.
    xDoor.SetNeverUpdates(true);
    xDoor.SetEntityActive(false);
    xDoor.SetEntityActive(true);
    EXPECT_FALSE(xDoor.IsOnUpdateableList());
}

// Client-update entries: every server half starts in always mode; going off
// takes the entry away and coming on gives it back in the mode it had.
TEST_F(Tolva_EntityServerTest, ClientUpdateEntrySurvivesDeactivation)
{
    struct Case
    {
        char const* szName;
        // Selects the setter called before deactivation. Value 1 needs no call, because a new half
        // already starts in always mode.
        int iSetUp;   // 0 none, 1 always, 2 count-down, 3 every frame
        // The mode after coming back: 0 is always, 1 is count-down and -1 means no periodic entry.
        int iModeBack;
        bool bInListsBack;
    };
    Case const axCases[] = {
        {"always", 1, 0, true},
        {"count-down", 2, 1, true},
        {"no entry", 0, -1, false},
        {"every frame, given a count-down entry on coming back", 3, 1, true},
    };
    // Taken before the loop, so the check at the end covers the doors of all cases together.
    unsigned int const uEntriesBefore = Tolva_Entity::GetPeriodicClientUpdateList().GetNumEntries();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Door xDoor(700);
        xDoor.SetEntityActive(true);
        EXPECT_EQ(xDoor.GetClientUpdateMode(), 0);
        switch (rxCase.iSetUp)
        {
        case 0: xDoor.SetNeverUpdateClient(); break;
        case 2: xDoor.SetAlwaysUpdateClient(false); break;
        case 3: xDoor.SetUpdateClientEveryFrame(true); break;
        default: break;
        }
        // Every-frame updating reports -1 like having no entry, yet the next check finds it in the
        // client update lists. The mode alone therefore does not tell whether a half updates its
        // client.
        EXPECT_EQ(xDoor.GetClientUpdateMode(), rxCase.iSetUp == 1 ? 0 : rxCase.iSetUp == 2 ? 1 : -1);
        EXPECT_EQ(xDoor.IsInClientUpdateLists(), rxCase.iSetUp != 0);
        xDoor.SetEntityActive(false);
        EXPECT_EQ(xDoor.GetClientUpdateMode(), -1);
        xDoor.SetEntityActive(true);
        EXPECT_EQ(xDoor.GetClientUpdateMode(), rxCase.iModeBack);
        EXPECT_EQ(xDoor.IsInClientUpdateLists(), rxCase.bInListsBack);
    }
    // Gone from both lists with the entity.
    EXPECT_EQ(Tolva_Entity_System::GetConstantClientUpdateList().FindEntity(700, false), nullptr);
    EXPECT_EQ(Tolva_Entity::GetPeriodicClientUpdateList().GetNumEntries(), uEntriesBefore);
}

// Events: the entity's own blocks, then those of each active proxy in turn.
TEST_F(Tolva_EntityServerTest, EventsFollowTheProxyChainAndStopAtALoop)
{
    struct Case
    {
        char const* szName;
        // The value 999 means no proxy, while 799 in the table is a guid that no entity here
        // holds.
        unsigned int uProxyOfA, uProxyOfB, uProxyOfC;
        bool bBActive;
        std::vector<unsigned short> xExpected;
        // A loop is reported with one console line; a missing or inactive proxy ends the chain
        // silently.
        size_t uConsoleLines;
    };
    Case const axCases[] = {
        {"no proxy", 999, 999, 999, true, {10}, 0},
        {"chain of three", 701, 702, 999, true, {10, 20, 30}, 0},
        {"inactive proxy sends only its own", 701, 702, 999, false, {10}, 0},
        {"missing proxy", 799, 999, 999, true, {10}, 0},
        {"loop of two", 701, 700, 999, true, {10, 20}, 1},
        {"loop back into the chain", 701, 702, 701, true, {10, 20, 30}, 1},
        {"proxy of itself", 700, 999, 999, true, {10}, 1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Door::s_xSent.clear();
        Door xA(700), xB(701), xC(702);
        // Blocks come out as 10 and 11 for xA, 20 and 21 for xB, 30 and 31 for xC. The first of
        // each pair belongs to event 2 and the second to event 4, so an odd tens value such as 21
        // in the result would mean the wrong event was sent.
        unsigned short usBlock = 10;
        for (Door* pxDoor : {&xA, &xB, &xC})
        {
            Tolva_EventAndMessage axEvents[2];
            axEvents[0].usEventID = 2;
            axEvents[0].xBlock.SetIndex(usBlock);
            axEvents[1].usEventID = 4;
            axEvents[1].xBlock.SetIndex(static_cast<unsigned short>(usBlock + 1));
            pxDoor->SetEvents(2, axEvents);
            usBlock = static_cast<unsigned short>(usBlock + 10);
        }
        xA.AddProxyTriggerGuid(rxCase.uProxyOfA);
        xB.AddProxyTriggerGuid(rxCase.uProxyOfB);
        xC.AddProxyTriggerGuid(rxCase.uProxyOfC);
        // With xB inactive the walk ends there, so xC is not reached although it is active: only
        // block 10 is expected.
        if (!rxCase.bBActive)
            xB.SetEntityActive(false);
        // Deactivating xB and the setup above may send blocks or write lines, so both logs are
        // emptied to leave only what SendMessagesForEvent produces.
        Door::s_xSent.clear();
        Tolva_CommandConsole_TestSupport::ClearStore();
        xA.SendMessagesForEvent(2);
        EXPECT_EQ(Door::s_xSent, rxCase.xExpected);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), rxCase.uConsoleLines);
    }
}

// Adding 999 does not use up the slot, so 800 is still accepted afterwards. Then 801 is ignored
// because a proxy is set, and removing 801 changes nothing because it is not the one held.
TEST_F(Tolva_EntityServerTest, ProxyIsTakenOnceAndClearedOnlyByItsGuid)
{
    Door xDoor(700);
    xDoor.AddProxyTriggerGuid(999);
    EXPECT_EQ(xDoor.GetProxyTriggerGuid(), 999u);
    xDoor.AddProxyTriggerGuid(800);
    xDoor.AddProxyTriggerGuid(801);
    EXPECT_EQ(xDoor.GetProxyTriggerGuid(), 800u);
    xDoor.RemoveProxyTriggerGuid(801);
    EXPECT_EQ(xDoor.GetProxyTriggerGuid(), 800u);
    xDoor.RemoveProxyTriggerGuid(800);
    EXPECT_EQ(xDoor.GetProxyTriggerGuid(), 999u);
}

// Activation sends event 0 and the client's create (with a create message)
// or activate; deactivation event 1 and destroy or deactivate.
TEST_F(Tolva_EntityServerTest, ClientMessagesOnActivationAndDeactivation)
{
    struct Case
    {
        bool bCreate;
        bool bClient;
        // With a client half, activation sends 169 (create) or 3 (activate), and deactivation
        // sends 2 (destroy) or 4 (deactivate). The zeros in the row without a client half are not
        // compared.
        unsigned short usOnMsg;
        unsigned short usOffMsg;
    };
    Case const axCases[] = {
        {true, true, 169, 2},
        {false, true, 3, 4},
        {true, false, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.bCreate * 2 + rxCase.bClient);
        Door xDoor(700);
        xDoor.m_bCreate = rxCase.bCreate;
        xDoor.m_bClient = rxCase.bClient;
        xDoor.m_uCreateSize = 3;
        xDoor.m_ucCreateByte = 0x5A;
        Tolva_EventAndMessage axEvents[2];
        axEvents[0].usEventID = 0;
        axEvents[0].xBlock.SetIndex(40);
        axEvents[1].usEventID = 1;
        axEvents[1].xBlock.SetIndex(41);
        xDoor.SetEvents(2, axEvents);
        // This has to come before the logs are cleared: the next activation is then a real change
        // of state and sends its event and message.
        xDoor.SetEntityActive(false);   // the first report: list membership only
        Catcher xClient(700);
        Door::s_xSent.clear();
        g_xToClient.clear();

        xDoor.SetEntityActive(true);
        xDoor.SetEntityActive(false);
        // Checked ahead of the early continue, because an entity's events are sent whether or not
        // it has client halves.
        EXPECT_EQ(Door::s_xSent, (std::vector<unsigned short>{40, 41}));
        if (!rxCase.bClient)
        {
            EXPECT_TRUE(g_xToClient.empty());
            continue;
        }
        ASSERT_EQ(g_xToClient.size(), 2u);
        Sent const& rxOn = g_xToClient[0];
        EXPECT_EQ(rxOn.usMsgID, rxCase.usOnMsg);
        EXPECT_EQ(rxOn.uTarget, 2u);
        EXPECT_EQ(rxOn.uEntity, 700u);
        EXPECT_EQ(rxOn.usClass, 33u);
        // A create message is guaranteed only for a half without a periodic
        // entry (periodic updates repeat it); activate always is.
        EXPECT_EQ(rxOn.bGuaranteed, !rxCase.bCreate);
        EXPECT_EQ(rxOn.xPayload, rxCase.bCreate ? Bytes(3, 0x5A) : Bytes());
        EXPECT_EQ(g_xToClient[1].usMsgID, rxCase.usOffMsg);
        EXPECT_EQ(g_xToClient[1].uTarget, 2u);
    }
}

// A create message's payload stays its own while it is delivered, even when
// the delivery makes another create message that grows the shared stream.
TEST_F(Tolva_EntityServerTest, CreatePayloadSurvivesANestedCreateMessage)
{
    Door xFirst(700), xSecond(701);
    Catcher xFirstClient(700), xSecondClient(701);
    xFirst.m_bCreate = xSecond.m_bCreate = true;
    xFirst.m_uCreateSize = 16;
    xFirst.m_ucCreateByte = 0xAA;
    // Three times the shared stream's starting size, so writing this payload forces the stream to
    // grow while the first message is still being delivered.
    xSecond.m_uCreateSize = 3 * Tolva_Entity_Server::kuClientCreateStreamSize;
    xSecond.m_ucCreateByte = 0xBB;
    xFirstClient.m_fnDuring = [&] { xSecond.MakeCreateMessage(999, true); };
    xFirst.MakeCreateMessage(999, true);
    ASSERT_EQ(g_xToClient.size(), 2u);
    // The nested message is logged first, since Catcher runs its callback before recording. The
    // outer one follows with its 16 bytes of 0xAA, which would be wrong if its data still pointed
    // into the stream that was rewritten.
    EXPECT_EQ(g_xToClient[0].xPayload, Bytes(xSecond.m_uCreateSize, 0xBB));
    EXPECT_EQ(g_xToClient[1].uEntity, 700u);
    EXPECT_EQ(g_xToClient[1].xPayload, Bytes(16, 0xAA));
}

// One message object is reused throughout, so each step changes only the fields it needs and the
// payload fields are reset before the destroy step.
TEST_F(Tolva_EntityServerTest, ServerMessages)
{
    Door xDoor(700);
    Catcher xClient(700);
    xDoor.m_bCreate = true;
    Tolva_Message xMessage;

    // 173: a create message to the asking machine; without create messages
    // the base does not know 173.
    xMessage.usMsgID = 173;
    xMessage.uEntityGuid = 999;
    EXPECT_TRUE(xDoor.HandleMessage(&xMessage));
    ASSERT_EQ(g_xToClient.size(), 1u);
    EXPECT_EQ(g_xToClient[0].usMsgID, 169u);
    xDoor.m_bCreate = false;
    // The same message is now refused, so the answer depends on GetHasCreateMessage at the time of
    // handling and not on an earlier success.
    EXPECT_FALSE(xDoor.HandleMessage(&xMessage));

    // 150 without a payload, and with one that is no expression: handled, nothing done.
    xMessage.usMsgID = 150;
    EXPECT_TRUE(xDoor.HandleMessage(&xMessage));
    unsigned char aucJunk[3] = {1, 2, 3};
    xMessage.pData = aucJunk;
    xMessage.uDataSize = sizeof aucJunk;
    EXPECT_TRUE(xDoor.HandleMessage(&xMessage));
    xMessage.pData = nullptr;
    xMessage.uDataSize = 0;

    // 2: destroyed, and destroy to the client halves.
    g_xToClient.clear();
    xMessage.usMsgID = 2;
    EXPECT_TRUE(xDoor.HandleMessage(&xMessage));
    // Handling message 2 both marks the server half destroyed and passes the destroy on,
    // guaranteed, to target 2.
    EXPECT_TRUE(xDoor.IsDestroyed());
    ASSERT_EQ(g_xToClient.size(), 1u);
    EXPECT_EQ(g_xToClient[0].usMsgID, 2u);
    EXPECT_EQ(g_xToClient[0].uTarget, 2u);
    EXPECT_TRUE(g_xToClient[0].bGuaranteed);
}

// ---------------------------------------------------------------------------
// Records.

struct RecordWriter
{
    Bytes xBytes;
    template <class T>
    RecordWriter& operator<<(T xValue)
    {
        unsigned char auc[sizeof(T)];
        std::memcpy(auc, &xValue, sizeof(T));
        xBytes.insert(xBytes.end(), auc, auc + sizeof(T));
        return *this;
    }
};

// The record of each version with blueprint hash 0x11, type hash 0x22 and one entry
// (event 5, second word 9).
Bytes RecordOfVersion(unsigned int uVersion, unsigned char ucStatus, unsigned char ucTemplate, bool bFreezable)
{
    RecordWriter x;
    x << uVersion;
    // Versions 0 and 1 consist of the version word alone, four bytes in total.
    if (uVersion < 2)
        return x.xBytes;
    x << 0x11u << 0x22u;
    // Version 2 holds the active bit as a four-byte word and has no template status, so only bit 0
    // of the status survives.
    if (uVersion == 2)
        x << static_cast<int>(ucStatus & 1);
    else
    {
        x << ucStatus << ucTemplate;
        // Versions 3 and 4 carry two extra bytes here, version 5 has none, and from version 6 a
        // single byte holds the freezable flag. With one entry that gives 24, 22 and 23 bytes.
        if (uVersion <= 4)
            x << static_cast<unsigned char>(1) << static_cast<unsigned char>(1);
        else if (uVersion >= 6)
            x << static_cast<unsigned char>(bFreezable ? 1 : 0);
    }
    // The entry count is a four-byte int, followed by two-byte halves of the entry. From version 6
    // the count starts at offset 15: 4 + 4 + 4 + 1 + 1 + 1.
    x << 1 << static_cast<unsigned short>(5) << static_cast<unsigned short>(9);
    return x.xBytes;
}

struct VersionCase
{
    unsigned int uVersion;
    unsigned int uBlueprint;
    unsigned char ucStatus, ucTemplate;
    bool bFreezable;
    int iEvents;
    // 0xFFFF is the index of a block that was not set. It is compared only when the record yields
    // an entry.
    unsigned short usBlock;
};

TEST_F(Tolva_EntityServerTest, RecordsOfEveryVersion)
{
    // Written with status 3 (active, frozen), template status 0 and freezable
    // clear; the entity starts non-freezable with template status 1.
    VersionCase const axCases[] = {
        {0, 0, 1, 1, false, 0, 0xFFFF},   // constructor values
        {1, 0, 1, 1, false, 0, 0xFFFF},
        {2, 0x11, 1, 1, false, 1, 0xFFFF},   // active word only; template left alone; block dropped
        {3, 0x11, 1, 0, false, 1, 0xFFFF},   // bools; block dropped
        {4, 0x11, 1, 0, false, 1, 9},
        {5, 0x11, 3, 0, true, 1, 9},         // freezable set
        {6, 0x11, 3, 0, false, 1, 9},
        {7, 0x11, 3, 0, false, 1, 9},        // read as 6
    };
    for (VersionCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes xRecord = RecordOfVersion(rxCase.uVersion, 3, 0, false);
        size_t const uLength = xRecord.size();
        // Without these bytes an over-long read would simply hit the end of the stream; with them
        // it succeeds and shows up as a wrong position.
        xRecord.insert(xRecord.end(), {0xEE, 0xEE, 0xEE, 0xEE});   // the next record
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        Door xDoor(700);
        // Starts from false so that version 5, which stores no flag, can be seen to set it, while
        // versions 2 to 4 leave it alone.
        xDoor.SetFreezable(false);
        ASSERT_TRUE(xDoor.ReadFromChunkStream(xIn));
        EXPECT_EQ(xIn.GetPosition(), uLength);
        EXPECT_EQ(xDoor.GetBlueprintHash(), rxCase.uBlueprint);
        EXPECT_EQ(xDoor.GetBlueprintTypeHash(), rxCase.uBlueprint ? 0x22u : 0u);
        EXPECT_EQ(xDoor.GetStatus(), rxCase.ucStatus);
        EXPECT_EQ(xDoor.GetTemplateInstanceStatus(), rxCase.ucTemplate);
        EXPECT_EQ(xDoor.IsFreezable(), rxCase.bFreezable);
        ASSERT_EQ(xDoor.GetEventCount(), rxCase.iEvents);
        if (rxCase.iEvents)
        {
            EXPECT_EQ(xDoor.GetEvents()[0].usEventID, 5u);
            EXPECT_EQ(xDoor.GetEvents()[0].xBlock.GetIndex(), rxCase.usBlock);
        }

        // Skipping reads the same bytes and reports what it read.
        Tolva_Chunk_Memory_Stream xSkip(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        Tolva_Entity_Server::SkippedServerData xSkipped;
        // Asks for the entries as well as the count; the pointer check below depends on it.
        xSkipped.bReadEvents = true;
        ASSERT_TRUE(Tolva_Entity_Server::SkipDataInChunkStream(xSkip, &xSkipped));
        EXPECT_EQ(xSkip.GetPosition(), uLength);
        EXPECT_EQ(xSkipped.uBlueprintHash, rxCase.uBlueprint);
        // A field the record does not hold keeps its default in the skipped data: status 1,
        // template status 1 and freezable true. That is why freezable is true below version 6,
        // unlike in the entity, which was set to false beforehand.
        EXPECT_EQ(xSkipped.ucStatus, rxCase.uVersion >= 2 ? rxCase.ucStatus : 1);
        EXPECT_EQ(xSkipped.ucTemplateInstanceStatus, rxCase.uVersion >= 3 ? rxCase.ucTemplate : 1);
        EXPECT_EQ(xSkipped.bFreezable, rxCase.uVersion < 6);
        EXPECT_EQ(xSkipped.iEventCount, rxCase.iEvents);
        // Version 2 still reports a count of 1 but gives no entries, so a caller must test the
        // pointer and not rely on iEventCount.
        EXPECT_EQ(xSkipped.pxEvents != nullptr, rxCase.uVersion >= 3);
    }
}

TEST_F(Tolva_EntityServerTest, RecordRoundTripAndStatusReportedAgainAfterLoading)
{
    Door xSaved(700);
    xSaved.SetBlueprint(0x11, 0x22);
    xSaved.SetEntityActive(false);
    xSaved.SetFreezable(false);
    Tolva_EventAndMessage axEvents[3];
    for (unsigned short u = 0; u < 3; ++u)
    {
        axEvents[u].usEventID = static_cast<unsigned short>(u + 2);
        axEvents[u].xBlock.SetIndex(static_cast<unsigned short>(u * 7));
    }
    xSaved.SetEvents(3, axEvents);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xSaved.WriteToChunkStream(xOut);
    // The fixed part takes 19 bytes, the count included, and each entry adds 4, so three entries
    // make 31.
    EXPECT_EQ(xOut.GetPosition(), 19u + 3 * 4);

    Door xLoaded(701);
    // Made active first, so the status of 0 below must come from the record and not from the state
    // the door already had.
    xLoaded.SetEntityActive(true);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    // Loading stores the status but leaves it unreported. PostLoadInitialise does the reporting,
    // and only then is the entity off the updateable list for certain.
    EXPECT_FALSE(xLoaded.IsStatusInitialised());
    EXPECT_EQ(xLoaded.GetStatus(), 0u);
    EXPECT_FALSE(xLoaded.IsFreezable());
    EXPECT_EQ(xLoaded.GetBlueprintHash(), 0x22u);
    ASSERT_EQ(xLoaded.GetEventCount(), 3);
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Expected ids are 2, 3 and 4 with blocks 0, 7 and 14, so swapped or shifted entries would
        // show.
        EXPECT_EQ(xLoaded.GetEvents()[u].usEventID, u + 2);
        EXPECT_EQ(xLoaded.GetEvents()[u].xBlock.GetIndex(), u * 7);
    }
    xLoaded.PostLoadInitialise();
    EXPECT_TRUE(xLoaded.IsStatusInitialised());
    EXPECT_FALSE(xLoaded.IsOnUpdateableList());
}

// Damaged records are refused with a console line, leave the entity as it
// was and are never read past.
TEST_F(Tolva_EntityServerTest, DamagedRecordsAreRefused)
{
    Bytes const xWhole = RecordOfVersion(6, 1, 1, true);
    std::vector<Bytes> xDamaged;
    // Cuts the 23-byte record at every length from 0 to 22, so the data ends inside each field
    // once.
    for (size_t u = 0; u < xWhole.size(); ++u)
        xDamaged.emplace_back(xWhole.begin(), xWhole.begin() + static_cast<std::ptrdiff_t>(u));
    // The record holds one entry, so 2 is the smallest count that is too large. In 32-bit
    // arithmetic 0x40000000 entries of 4 bytes wrap to 0, and -0x7FFFFFFF wraps to 4, exactly the
    // bytes present, so a check on the product alone would accept both.
    for (int iCount : {2, 1000, 0x40000000, -1, -0x7FFFFFFF})
    {
        Bytes xBad = xWhole;
        // Offset 15 is where a version 6 record keeps its count; a change to the fields before it
        // must move this too.
        std::memcpy(xBad.data() + 15, &iCount, 4);
        xDamaged.push_back(xBad);
    }
    for (Bytes const& rxBad : xDamaged)
    {
        SCOPED_TRACE(rxBad.size());
        Door xDoor(700);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBad.data()), static_cast<unsigned int>(rxBad.size()));
        EXPECT_FALSE(xDoor.ReadFromChunkStream(xIn));
        EXPECT_LE(xIn.GetPosition(), rxBad.size());
        // A hash of 0 shows that nothing was applied, even when the damage lies after the hashes
        // and these could be read.
        EXPECT_EQ(xDoor.GetBlueprintHash(), 0u);
        EXPECT_EQ(xDoor.GetEventCount(), 0);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);

        Tolva_Chunk_Memory_Stream xSkip(static_cast<void const*>(rxBad.data()), static_cast<unsigned int>(rxBad.size()));
        Tolva_Entity_Server::SkippedServerData xSkipped;
        xSkipped.bReadEvents = true;
        EXPECT_FALSE(Tolva_Entity_Server::SkipDataInChunkStream(xSkip, &xSkipped));
        // A failed skip hands back no entries, even when some of them could be read before the
        // data ran out.
        EXPECT_EQ(xSkipped.pxEvents, nullptr);
        // Drops what the skip wrote, so the next record's count of one line covers its
        // ReadFromChunkStream alone.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
}
} // namespace tolva_entity_server_test
