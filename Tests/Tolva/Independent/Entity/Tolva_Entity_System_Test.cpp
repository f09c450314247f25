/*
 * Runs the entity system through gtest and compares what it does with tables of expected results.
 * Small entity classes record their own treatment, in the shared g_xEvents log or in counters and
 * lists of their own, and the tests read those records back after a flush, a delivery or a frame.
 * Two fixtures bring up the classified lists, the entity system and the class registry in that
 * order, the second adding a network session and the console; both destroy the entities first when
 * they tear down. Most entities are made with a bare new and belong to the entity system, which
 * deletes them through its destroy list or DestroyAllEntities; the rest live on the stack or are
 * deleted by the test.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Player.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_RecentlyDestroyedEntity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolva_Entity_System_Test
{
// Lines read "shutdown N", "delete N" or "update N", the last with " reference" added at times.
// The log outlives a single test, so both fixtures clear it in SetUp, and tests that loop over
// cases clear it again where they count lines.
std::vector<std::string> g_xEvents;

bool AnyMessage(Tolva_Message const*) { return true; }

// Logs its shutdown and deletion; on a message with id 50 delivers the same
// message again (to itself), so that deliveries nest.
class Server final : public Tolva_Entity_Server
{
public:
    // A uDestroyOnShutdown of 0 means none; otherwise it is the guid of another server half to
    // queue while this one shuts down.
    Server(unsigned int uGuid, unsigned int uDestroyOnShutdown = 0) : Tolva_Entity_Server(7, uGuid), m_uDestroyOnShutdown(uDestroyOnShutdown) {}
    ~Server() override { g_xEvents.push_back("delete " + std::to_string(GetGuid())); }
    void PreDestructionShutdown() override
    {
        g_xEvents.push_back("shutdown " + std::to_string(GetGuid()));
        // Queues the other entity while the destroy list is already being worked through. A guid
        // that isn't in the table is passed over.
        if (m_uDestroyOnShutdown)
            if (Tolva_Entity_Server* const pxOther = Tolva_Entity_Server::s_xList.FindEntity(m_uDestroyOnShutdown, true))
                pxOther->SetAsDestroyed();
        Tolva_Entity_Server::PreDestructionShutdown();
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Counted before the nested delivery, so each level that gets this far adds one, whatever
        // happens to the delivery inside it.
        ++m_iHandled;
        // Nothing here ends the recursion; it stops when the system refuses a further level. The
        // nested result is ignored, so the outermost handler still answers true.
        if (pxMessage->usMsgID == 50)
            Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
        return true;
    }
    int m_iHandled = 0;

private:
    unsigned int m_uDestroyOnShutdown;
};

// Client counterpart of Server with the same nesting on id 50. It writes nothing to g_xEvents.
class Client final : public Tolva_Entity_Client
{
public:
    explicit Client(unsigned int uGuid) : Tolva_Entity_Client(7, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        ++m_iHandled;
        if (pxMessage->usMsgID == 50)
            Tolva_Entity_System::DeliverMessageToClientEntity(pxMessage);
        return true;
    }
    int m_iHandled = 0;
};

// Leaves the guid open instead of taking it from the message. The test looks the new half up under
// the message's guid, so the system has to supply it.
Tolva_Entity* CreateClientFromMessage(Tolva_Message const*)
{
    return new Client(Tolva_Entity_System::kuNoGuid);
}

class Tolva_Entity_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_xEvents.clear();
        Tolva_ClassifiedList_System::Initialise();
        // Guid counter and lists are static and carry over from earlier tests in the process, so
        // they are reset before anything registers.
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityClass_Registry::Initialise();
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
        Tolva_Network::SetReadyForMessages(true);
    }
    void TearDown() override
    {
        // Entities go while the registry and the lists they stand in still exist; the list system,
        // first up in SetUp, is last down.
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Entity_System::Test_Reset();
        Tolva_Network::Test_Reset();
        Tolva_ClassifiedList_System::Shutdown();
    }
    // Builds a message without payload whose target and subject are the same guid. The default
    // class 7 is that of Server and Client; the time matters only to tests that compare it with a
    // destruction time.
    static Tolva_Message Message(unsigned short usMsgID, unsigned int uGuid, unsigned short usClassID = 7, float fTime = 0.0f)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uTargetGuid = uGuid;
        xMessage.uEntityGuid = uGuid;
        xMessage.usEntityClassification = usClassID;
        xMessage.fTime = fTime;
        return xMessage;
    }
};

// Run-time guids continue past the highest one a level or save holds; the
// highest guid of all would wrap the counter onto level guids and is refused.
TEST_F(Tolva_Entity_SystemTest, RunTimeGuidsContinuePastStoredOnes)
{
    struct Case
    {
        unsigned int uRegistered;
        unsigned int uNextAfter;
    };
    // The rows share one counter, so their order matters. 500 and 9999999 lie below the first
    // run-time guid 10000000 and leave it there; 10000041 moves it to 10000042, and the lower
    // 10000001 then doesn't pull it back. 0xFFFFFFFE is the highest guid that still moves it.
    Case const axCases[] = {
        {500u, 10000000u},        {9999999u, 10000000u},   {10000041u, 10000042u},
        {10000001u, 10000042u},   {20000000u, 20000001u},  {0xFFFFFFFEu, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uRegistered);
        Tolva_Entity_System::RegisterGameCreatedGuid(rxCase.uRegistered);
        // Reading the next guid doesn't use it up: the first two rows both see 10000000.
        EXPECT_EQ(Tolva_Entity_System::GetNextGameCreatedGuid(), rxCase.uNextAfter);
    }
    // The rows above left the counter at 0xFFFFFFFF. Registering 10000041 can only lead to
    // 10000042 if this reset has brought it back down.
    Tolva_Entity_System::ResetBeforeLoad();
    Tolva_Entity_System::RegisterGameCreatedGuid(10000041u);
    // Passing kuNoGuid asks the system to pick a run-time guid, here one past the registered
    // 10000041.
    Server* const pxServer = new Server(Tolva_Entity_System::kuNoGuid);
    EXPECT_EQ(pxServer->GetGuid(), 10000042u);
    EXPECT_EQ(Tolva_Entity_System::GetCreatedByGameGuid(), 10000043u);
    // A guid given explicitly comes back unchanged and doesn't go through the counter.
    EXPECT_EQ(Tolva_Entity_System::RegisterServerEntity(77u), 77u);
}

// Every queued entity is shut down, then deleted, however many are queued in
// one frame and whatever their shutdowns queue.
TEST_F(Tolva_Entity_SystemTest, FlushDestroysEveryQueuedEntity)
{
    unsigned int const auCounts[] = {1, 16, 17, 40};
    for (unsigned int const uCount : auCounts)
    {
        SCOPED_TRACE(uCount);
        g_xEvents.clear();
        for (unsigned int u = 0; u < uCount; ++u)
            new Server(100 + u);
        // Never queued before the flush, so it must be the one entity left afterwards, still at
        // the same address.
        Server* const pxKeep = new Server(99);
        for (unsigned int u = 0; u < uCount; ++u)
            Tolva_Entity_Server::s_xList.FindEntity(100 + u, true)->SetAsDestroyed();
        Tolva_Entity_System::FlushDestroyList();
        unsigned int uDeleted = 0;
        // rfind with position 0 matches only at the start of the line, so this counts the "delete"
        // lines and skips the "shutdown" ones.
        for (std::string const& rxEvent : g_xEvents)
            uDeleted += rxEvent.rfind("delete ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(uDeleted, uCount);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), 1u);
        EXPECT_EQ(Tolva_Entity_System::GetDestroyListLength(), 0u);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(99, true), pxKeep);
        // Empties the table before the next round, which uses guid 99 and those from 100 up again.
        pxKeep->SetAsDestroyed();
        Tolva_Entity_System::FlushDestroyList();
    }
}

TEST_F(Tolva_Entity_SystemTest, FlushShutsAllDownBeforeDeletingAndTakesWhatShutdownsQueue)
{
    new Server(1);
    // Shutting down 2 queues 3, which nobody has queued before the flush.
    new Server(2, 3);
    new Server(3);
    Tolva_Entity_Server::s_xList.FindEntity(1, true)->SetAsDestroyed();
    Tolva_Entity_Server::s_xList.FindEntity(2, true)->SetAsDestroyed();
    Tolva_Entity_System::FlushDestroyList();
    // The queue is taken newest first: 2 then 1 are shut down, and 3, queued by 2 on the way, gets
    // its shutdown in a further pass. Deletion starts only then and runs from the newest entry
    // back: 3, 2, 1.
    std::vector<std::string> const xExpected = {"shutdown 2", "shutdown 1", "shutdown 3", "delete 3", "delete 2", "delete 1"};
    EXPECT_EQ(g_xEvents, xExpected);
    EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), 0u);
}

// Destroying everything shuts every entity down before deleting any and
// leaves both the entity table and the updateable list empty.
TEST_F(Tolva_Entity_SystemTest, DestroyAllShutsDownThenDeletesUpdateableEntities)
{
    for (unsigned int u = 0; u < 300; ++u)
        new Server(100 + u);
    // The entities get onto the updateable list by being constructed; the test doesn't add them.
    EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), 300u);
    Tolva_Entity_System::DestroyAllEntities();
    // An assert rather than an expect, because the loops below index the log up to 599. 300
    // entities give one shutdown and one delete line each.
    ASSERT_EQ(g_xEvents.size(), 600u);
    // Only the split is checked, shutdowns in the first half and deletions in the second; the
    // order inside each half is left open.
    for (unsigned int u = 0; u < 300; ++u)
        EXPECT_EQ(g_xEvents[u].rfind("shutdown ", 0), 0u) << u;
    for (unsigned int u = 300; u < 600; ++u)
        EXPECT_EQ(g_xEvents[u].rfind("delete ", 0), 0u) << u;
    EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), 0u);
    EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), 0u);
    // A fresh entity shows that the emptied list still takes entries and counts from zero.
    new Server(5);
    EXPECT_EQ(Tolva_Entity_Server::s_xUpdateableList.GetCount(), 1u);
}

// The server halves' update order is read in the frame's order and put back
// as given: the named halves on the list stand in that order, one not found
// or off the list is passed over (and stays off), the rest keep theirs.
TEST_F(Tolva_Entity_SystemTest, ServerUpdateOrderIsPutBackAsGiven)
{
    for (unsigned int u = 1; u <= 5; ++u)
        new Server(u);
    // Entity 5 leaves the update order but stays in the entity table, so it can still be found by
    // guid.
    Tolva_Entity_Server::s_xList.FindEntity(5, true)->RemoveFromUpdateableList();
    // Asks twice: with no buffer to learn the count, then with a vector of that size to fill. The
    // round brackets matter, since braces would make a vector holding the count as its single
    // element.
    auto Order = [] {
        std::vector<unsigned int> xGuids(Tolva_Entity_System::GetServerUpdateOrder(nullptr, 0));
        EXPECT_EQ(Tolva_Entity_System::GetServerUpdateOrder(xGuids.data(), static_cast<unsigned int>(xGuids.size())), xGuids.size());
        return xGuids;
    };
    // Created 1 to 5 with 5 taken off, the list reads newest first.
    EXPECT_EQ(Order(), (std::vector<unsigned int>{4, 3, 2, 1}));
    unsigned int auFirstTwo[2] = {};
    // The result is the full count of 4 even though the buffer takes just two guids, here 4 and 3,
    // so a caller can tell that its buffer was too short.
    EXPECT_EQ(Tolva_Entity_System::GetServerUpdateOrder(auFirstTwo, 2), 4u);
    EXPECT_EQ(auFirstTwo[1], 3u);
    // No entity has guid 99, and 5 is off the list, so 2, 4 and 1 are what remains of the request.
    // They move to the front in that order, and 3, which isn't named, follows them.
    unsigned int const auGiven[] = {2, 99, 5, 4, 1};
    Tolva_Entity_System::PutServerUpdateOrder(auGiven, 5);
    EXPECT_EQ(Order(), (std::vector<unsigned int>{2, 4, 1, 3}));
    EXPECT_FALSE(Tolva_Entity_Server::s_xList.FindEntity(5, true)->IsOnUpdateableList());
    unsigned int const auAll[] = {3, 1, 2, 4};
    Tolva_Entity_System::PutServerUpdateOrder(auAll, 4);
    EXPECT_EQ(Order(), (std::vector<unsigned int>{3, 1, 2, 4}));
    // A null array leaves the order alone even with a count that isn't zero.
    Tolva_Entity_System::PutServerUpdateOrder(nullptr, 4);
    EXPECT_EQ(Order(), (std::vector<unsigned int>{3, 1, 2, 4}));
}

// Deliveries nest 21 deep; the 22nd is dropped and the depth is restored.
TEST_F(Tolva_Entity_SystemTest, DeliveriesNestTwentyOneDeep)
{
    Server* const pxServer = new Server(5000);
    Client* const pxClient = new Client(5000);
    // Id 50 makes both test classes deliver again from inside their handler; id 51 is just
    // counted.
    Tolva_Message const xNested = Message(50, 5000);
    Tolva_Message const xPlain = Message(51, 5000);
    struct Case
    {
        char const* szName;
        bool (*pfnDeliver)(Tolva_Message const*);
        // Points into the entity itself, so both entities must live until the loop has ended.
        int* piHandled;
    };
    Case const axCases[] = {
        {"server", &Tolva_Entity_System::DeliverMessageToServerEntity, &pxServer->m_iHandled},
        {"client", &Tolva_Entity_System::DeliverMessageToClientEntity, &pxClient->m_iHandled},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        *rxCase.piHandled = 0;
        EXPECT_TRUE(rxCase.pfnDeliver(&xNested));
        // The 22nd delivery never reaches HandleMessage, so the count stops at 21.
        EXPECT_EQ(*rxCase.piHandled, 21);
        // A depth left raised by the nested run would get this plain message dropped; being
        // handled, it takes the count from 21 to 22.
        EXPECT_TRUE(rxCase.pfnDeliver(&xPlain));
        EXPECT_EQ(*rxCase.piHandled, 22);
    }
}

// While an external network is active, messages for a guid destroyed a
// moment ago are dropped unless they create it anew after its destruction;
// the guid is forgotten after two table swaps.
TEST_F(Tolva_Entity_SystemTest, RecentlyDestroyedGuidsDropLateMessages)
{
    // A game class of its own: the engine's classes (7 among them) may be
    // registered by an earlier test of the process.
    unsigned short const usClass = 0x80F7;
    ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(usClass, "client", nullptr, &CreateClientFromMessage, nullptr, false));
    struct Case
    {
        bool bExternal;
        unsigned short usMsgID;
        float fTime;
        bool bDelivered;
        bool bCreated;
    };
    // The destruction is recorded at time 10.0. A 169 from 9.0 or 10.0 is dropped and one from
    // 10.5 creates, so equal times count as late; 170 creates too. A 3 is dropped even at 12.0,
    // because it doesn't create. Without an external network the 169 from 9.0 gets through, while
    // the 3 in the last row still fails, having no entity to go to and no power to make one.
    Case const axCases[] = {
        {true, 3, 12.0f, false, false},   {true, 169, 9.0f, false, false}, {true, 169, 10.0f, false, false},
        {true, 169, 10.5f, true, true},   {true, 170, 11.0f, true, true},  {false, 169, 9.0f, true, true},
        {false, 3, 12.0f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usMsgID * 100 + static_cast<int>(rxCase.fTime));
        Tolva_NetworkTestAccess::SetExternalNetworkActive(rxCase.bExternal);
        Tolva_RecentlyDestroyedEntity_System::Reset();
        // Records the destruction although no entity with this guid exists, so the rows don't have
        // to make and destroy one first.
        Tolva_Entity_System::UnhandledDestroyMessage(6000, 10.0f);
        Tolva_Message const xMessage = Message(rxCase.usMsgID, 6000, usClass, rxCase.fTime);
        EXPECT_EQ(Tolva_Entity_System::DeliverMessageToClientEntity(&xMessage), rxCase.bDelivered);
        EXPECT_EQ(Tolva_Entity_Client::s_xList.FindEntity(6000, true) != nullptr, rxCase.bCreated);
        // Removes the client a row may have created; otherwise the next row would find 6000 in the
        // table and its bCreated check would mean nothing.
        Tolva_Entity_System::DestroyAllEntities();
    }
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_RecentlyDestroyedEntity_System::Reset();
    Tolva_Entity_System::UnhandledDestroyMessage(6000, 10.0f);
    float fTime = 0.0f;
    // Each step of 5.1 brings on one swap. After the first the guid is still found, along with its
    // time of 10.0 written to fTime; after the second it is gone.
    Tolva_RecentlyDestroyedEntity_System::UpdateLists(5.1f);
    EXPECT_TRUE(Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(6000, fTime));
    EXPECT_EQ(fTime, 10.0f);
    Tolva_RecentlyDestroyedEntity_System::UpdateLists(5.1f);
    EXPECT_FALSE(Tolva_RecentlyDestroyedEntity_System::HasRecentlyBeenDestroyed(6000, fTime));
}

// A message for a guid without a client half, by identifier and class.
TEST_F(Tolva_Entity_SystemTest, ClientCreateWithoutRegistration)
{
    struct Case
    {
        unsigned short usMsgID;
        unsigned short usClassID;
        unsigned int uGuid;
        bool bResult;
        unsigned int uRequests;
    };
    // The result and the create request are separate: 168 with class 83 returns true and counts
    // one request for guid 7000, while 211 with the same class for guid 500 returns true and
    // counts none. Class 12 is refused under each identifier it is tried with.
    Case const axCases[] = {
        {168, 83, 7000, true, 1},  {209, 35, 7000, true, 1}, {211, 83, 500, true, 0}, {168, 12, 7000, false, 0},
        {210, 12, 7000, false, 0}, {3, 33, 7000, true, 0},   {4, 10, 7000, true, 0},  {3, 12, 7000, false, 0},
        {27, 0, 7000, true, 0},    {181, 0, 7000, true, 0},  {2, 0, 7000, true, 0},   {169, 12, 7000, false, 0},
        {99, 0, 7000, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usMsgID * 1000 + rxCase.usClassID);
        // The counter isn't reset between rows, so each row checks the difference.
        unsigned int const uBefore = Tolva_Entity_System::GetRequestCreateCount();
        Tolva_Message const xMessage = Message(rxCase.usMsgID, rxCase.uGuid, rxCase.usClassID);
        EXPECT_EQ(Tolva_Entity_System::ClientCreateEntity(&xMessage), rxCase.bResult);
        EXPECT_EQ(Tolva_Entity_System::GetRequestCreateCount() - uBefore, rxCase.uRequests);
    }
}

// Threaded updates reach every entity in the array once, in slices.
class Threaded final : public Tolva_Entity_Server
{
public:
    // The constructor enters the entity in the threaded array and the destructor takes it out.
    // Tolva_Entity_MultiThreadSystem must therefore be initialised before the first one is made
    // and shut down after the last one is deleted.
    explicit Threaded(unsigned int uGuid) : Tolva_Entity_Server(8, uGuid) { Tolva_Entity_MultiThreadSystem::AddToList(this); }
    ~Threaded() override { Tolva_Entity_MultiThreadSystem::RemoveFromList(this); }
    void ThreadedUpdate() override { ++m_iUpdates; }
    // A plain int is enough: one thread at a time updates an entity within a frame, and the tests
    // read the count after waiting for the frame to finish.
    int m_iUpdates = 0;
};

TEST_F(Tolva_Entity_SystemTest, ThreadedUpdateReachesEveryEntityOnce)
{
    Tolva_Entity_MultiThreadSystem::Initialise();
    std::vector<Threaded*> xEntities;
    for (unsigned int u = 0; u < 37; ++u)
        xEntities.push_back(new Threaded(200 + u));
    // Takes one out of the middle of the array, so the update must also reach the entities around
    // the place it held.
    xEntities[3]->SetAsDestroyed();
    Tolva_Entity_System::FlushDestroyList();
    // The flush has deleted this entity, so its pointer must go before the loop below reads the
    // counters.
    xEntities.erase(xEntities.begin() + 3);
    EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), 36u);
    Tolva_Entity_System::UpdateThreadedFunctions();
    Tolva_Entity_System::WaitForThreadedFunctions();
    for (Threaded const* pxEntity : xEntities)
        EXPECT_EQ(pxEntity->m_iUpdates, 1);
    // Done here rather than left to TearDown, because the destructors still call RemoveFromList
    // and the system is shut down right after.
    Tolva_Entity_System::DestroyAllEntities();
    EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), 0u);
    Tolva_Entity_MultiThreadSystem::Shutdown();
}

// On a pool of workers (the waiting main thread helping, slices claimed and
// stolen), each frame still updates every entity once.
TEST_F(Tolva_Entity_SystemTest, ThreadedUpdateOnWorkersReachesEveryEntityOncePerFrame)
{
    Tolva_Task_System::InitialiseForHardwareThreads(4);
    Tolva_Entity_MultiThreadSystem::Initialise();
    std::vector<Threaded*> xEntities;
    for (unsigned int u = 0; u < 301; ++u)
        xEntities.push_back(new Threaded(200 + u));
    // With one update per frame, m_iUpdates equals the frame number. A skipped entity falls behind
    // and one updated twice runs ahead, and either stays wrong in later frames unless the two
    // cancel out.
    for (int iFrame = 1; iFrame <= 6; ++iFrame)
    {
        Tolva_Entity_System::UpdateThreadedFunctions();
        Tolva_Entity_System::WaitForThreadedFunctions();
        // Counts the mismatches first, so a bad frame gives one failure instead of up to 301.
        unsigned int uWrong = 0;
        for (Threaded const* pxEntity : xEntities)
            uWrong += pxEntity->m_iUpdates != iFrame ? 1u : 0u;
        EXPECT_EQ(uWrong, 0u) << "frame " << iFrame;
    }
    // Taken down in reverse: the entities leave the array, then the array's system goes, then the
    // pool that ran its slices.
    Tolva_Entity_System::DestroyAllEntities();
    Tolva_Entity_MultiThreadSystem::Shutdown();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

// Client create data of level records, and the client halves of inactive
// server halves. A lamp's client create data is its blueprint hash.
typedef std::vector<unsigned char> Bytes;
constexpr unsigned short kusLampClass = 60;      // stores client create data
constexpr unsigned short kusPlainLampClass = 61; // does not
constexpr unsigned short kusBareLampClass = 62;  // no registration: activation sends 3, not a create

// Server half whose two flags let a test decide whether it claims client entities and whether its
// client update produces a client half.
class Lamp final : public Tolva_Entity_Server
{
public:
    Lamp(unsigned int uGuid, unsigned short usClassID = kusLampClass) : Tolva_Entity_Server(usClassID, uGuid) {}
    bool HasClientEntities() const override { return m_bClient; }
    // Writes the hash and nothing else, so HashBytes can give the expected bytes.
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override { rxStream << GetBlueprintHash(); }
    // Defined after LampClient, which it constructs.
    void MakeClientUpdateMessage() override;
    bool m_bClient = true;
    bool m_bUpdateMakesClient = false;
};

// Keeps the identifiers and payloads of the messages that reach it; the
// rest goes to the client half's own handling.
class LampClient final : public Tolva_Entity_Client
{
public:
    // Tolva_Entity is a virtual base, so the most derived class initialises it here. The class is
    // kusLampClass even when the server half is of the plain or bare kind.
    explicit LampClient(unsigned int uGuid) : Tolva_Entity(kusLampClass, uGuid), Tolva_Entity_Client(kusLampClass, uGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
        // Recorded before the base handles the message, because handling a 170 brings a 169 back
        // into this method; the list then reads 170, 169 in order of arrival. The payload is
        // copied so that it outlasts the message, and a null pData gives an empty one.
        m_xReceived.push_back({pxMessage->usMsgID, pxMessage->usEntityClassification, pxMessage->fTime,
                               pucData ? Bytes(pucData, pucData + pxMessage->uDataSize) : Bytes()});
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    }
    struct Received
    {
        unsigned short usMsgID;
        unsigned short usClassID;
        float fTime;
        Bytes xPayload;
    };
    std::vector<Received> m_xReceived;
};

void Lamp::MakeClientUpdateMessage()
{
    // The network's flag is read during the call, so the log shows whether this update was meant
    // to become the guid's reference state.
    g_xEvents.push_back("update " + std::to_string(GetGuid()) +
                        (Tolva_Network::IsNextClientUpdateMessageForNetMsgReference() ? " reference" : ""));
    if (m_bUpdateMakesClient)
        new LampClient(GetGuid());
}

Tolva_Entity_Server* CreateLamp(unsigned int uGuid)
{
    return new Lamp(uGuid);
}

Tolva_Entity_Server* CreatePlainLamp(unsigned int uGuid)
{
    return new Lamp(uGuid, kusPlainLampClass);
}

Tolva_Entity* CreateLampClient(Tolva_Message const* pxMessage)
{
    return new LampClient(pxMessage->uEntityGuid);
}

// Uses the same stream and operator as Lamp::WriteToClientCreateStream, so the expected bytes have
// the same layout. GetPosition gives the number of bytes written.
Bytes HashBytes(unsigned int uHash)
{
    Tolva_Chunk_Memory_Stream xOut(16u);
    xOut << uHash;
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The level record of a lamp with the given blueprint hash.
Bytes LampRecord(unsigned int uHash)
{
    // A temporary lamp on the stack, gone when the function returns. Its guid 1 doesn't clash with
    // those under test, and the guid a record is processed for comes from the chunk header, so the
    // same record suits different guids.
    Lamp xLamp(1);
    xLamp.SetBlueprint(0, uHash);
    xLamp.SetEntityActive(true);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xLamp.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

Bytes StoredBytes(unsigned int uGuid)
{
    Tolva_Entity_ClientCreateData const* const pxData = Tolva_Entity_System::GetClientCreateFromChunkData(uGuid);
    // The single byte 0xEE marks that nothing is stored. It can't equal a four-byte hash, and it
    // differs from data that is stored but empty.
    return pxData ? Bytes(pxData->GetData(), pxData->GetData() + pxData->GetSize()) : Bytes{0xEE};
}

class Tolva_Entity_ClientCreateDataTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void SetUp() override
    {
        g_xEvents.clear();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_TestNetwork::NetworkFixture::SetUp();
        Tolva_CommandConsole::EarlyInitialise();
        // Tests here check whether a console line was written, so lines left by earlier ones must
        // go.
        Tolva_CommandConsole_TestSupport::ClearStore();
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityClass_Registry::Initialise();
        Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusLampClass, "lamp", &CreateLamp, nullptr);
        // The last argument is what sets the two registered lamp classes apart: true asks for
        // client create data to be kept from level records, false doesn't.
        Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusLampClass, "lamp", nullptr, &CreateLampClient, nullptr, true);
        Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusPlainLampClass, "plain lamp", &CreatePlainLamp, nullptr);
        Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusPlainLampClass, "plain lamp", nullptr, &CreateLampClient, nullptr, false);
        // Create data is kept only while an external network is active, so this is the starting
        // state for the tests.
        StartExternal(true);
    }
    void TearDown() override
    {
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Entity_System::Test_Reset();
        Tolva_CommandConsole::Shutdown();
        Tolva_Network::FlushBufferedMessages(); // before the recorder frees what it kept
        Tolva_TestNetwork::NetworkFixture::TearDown();
        Tolva_ClassifiedList_System::Shutdown();
    }
    // An entity chunk that makes neither half, so that only the store step runs.
    static bool ProcessChunk(unsigned int uGuid, unsigned short usClassID, Bytes const& rxRecord)
    {
        Tolva_Chunk_Header xHeader;
        xHeader.m_uFlags = Tolva_Chunk_Entity::kuFlagNoServerHalf | Tolva_Chunk_Entity::kuFlagNoClientHalf;
        // The guid and the class travel in the first two extra words of the header, not in the
        // record.
        xHeader.m_auExtraWords[0] = uGuid;
        xHeader.m_auExtraWords[1] = usClassID;
        return Tolva_Chunk_Entity::Process(xHeader, reinterpret_cast<char const*>(rxRecord.data()),
                                           static_cast<unsigned int>(rxRecord.size()));
    }
    static unsigned int ServerHalves()
    {
        unsigned int uCount = 0;
        Tolva_Entity_Server::s_xList.ForEach([&uCount](Tolva_Entity_Server*) { ++uCount; });
        return uCount;
    }
};

// Entity chunks keep the client create data of their guid, written by a
// temporary server half that is gone again afterwards; a live half of the
// guid is left alone, and damaged records store nothing.
TEST_F(Tolva_Entity_ClientCreateDataTest, EntityChunksStoreTheCreateDataOfTheirGuid)
{
    struct Case
    {
        char const* szName;
        bool bExternal;
        unsigned int uGuid;
        unsigned short usClassID;
        unsigned int uCutTo; // record bytes kept; ~0u: all
        bool bLiveHalf;
        bool bStored;
        bool bConsoleLine;
    };
    // The four rows that store nothing without a console line are ones where nothing is due: the
    // class doesn't ask, no external network, guid 10000005 in the run-time range, and 999. The
    // last three, with a short record, an empty one and a live half, store nothing and leave a
    // line.
    Case const axCases[] = {
        {"stored", true, 500, kusLampClass, ~0u, false, true, false},
        {"class does not ask", true, 501, kusPlainLampClass, ~0u, false, false, false},
        {"no external network", false, 502, kusLampClass, ~0u, false, false, false},
        {"run-time guid", true, 10000005, kusLampClass, ~0u, false, false, false},
        {"no entity guid", true, 999, kusLampClass, ~0u, false, false, false},
        {"record cut short", true, 503, kusLampClass, 3, false, false, true},
        {"empty record", true, 504, kusLampClass, 0, false, false, true},
        {"live server half", true, 505, kusLampClass, ~0u, true, false, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // Lets each row start its own kind of session. The stored create data is not reset here,
        // which is why the rows use different guids and why the first row's data can be checked
        // again after the loop.
        Tolva_Network::Test_Reset();
        if (rxCase.bExternal)
            StartExternal(true);
        else
            StartLocal(true);
        Tolva_CommandConsole_TestSupport::ClearStore();
        g_xEvents.clear();
        Lamp* pxLive = nullptr;
        if (rxCase.bLiveHalf)
        {
            pxLive = new Lamp(rxCase.uGuid);
            // Differs from the record's 0xC0FFEE, so reading the record into the live half would
            // show in the hash check below.
            pxLive->SetBlueprint(0, 0x1111);
        }
        Bytes xRecord = LampRecord(0xC0FFEE);
        // ~0u is never below the size and keeps the whole record; 3 and 0 cut it.
        if (rxCase.uCutTo < xRecord.size())
            xRecord.resize(rxCase.uCutTo);

        ProcessChunk(rxCase.uGuid, rxCase.usClassID, xRecord);
        EXPECT_EQ(Tolva_Entity_System::GetClientCreateFromChunkData(rxCase.uGuid) != nullptr, rxCase.bStored);
        if (rxCase.bStored)
        {
            EXPECT_EQ(StoredBytes(rxCase.uGuid), HashBytes(0xC0FFEE));
            // The temporary half was in the periodic list: its update became
            // the guid's reference state.
            EXPECT_EQ(g_xEvents, (std::vector<std::string>{"update 500 reference"}));
            EXPECT_FALSE(Tolva_Network::IsNextClientUpdateMessageForNetMsgReference());
        }
        EXPECT_EQ(!Tolva_CommandConsole_TestSupport::StoredLines().empty(), rxCase.bConsoleLine);
        if (pxLive)
        {
            EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(rxCase.uGuid, true), pxLive);
            EXPECT_EQ(pxLive->GetBlueprintHash(), 0x1111u);
            EXPECT_FALSE(pxLive->IsDestroyed());
            delete pxLive;
        }
        // Neither the temporary half, the lamp behind LampRecord nor the live one may still be
        // listed.
        EXPECT_EQ(ServerHalves(), 0u);
    }

    // The first record of a guid is kept; Reset frees them all.
    ProcessChunk(500, kusLampClass, LampRecord(0xBAD));
    EXPECT_EQ(StoredBytes(500), HashBytes(0xC0FFEE));
    Tolva_Entity_System::Reset();
    EXPECT_EQ(Tolva_Entity_System::GetClientCreateFromChunkData(500), nullptr);
}

// Activation sends 170 when the create stream equals the level's data and
// 169 otherwise; the client half replays a 170 as a 169 of the stored bytes.
TEST_F(Tolva_Entity_ClientCreateDataTest, ActivationRefersToTheLevelDataAndTheClientReplaysIt)
{
    ASSERT_TRUE(ProcessChunk(600, kusLampClass, LampRecord(0xC0FFEE)));
    struct Case
    {
        unsigned int uHash;
        std::vector<unsigned short> xExpected;
        Bytes xPayload; // of the 169 the client half handled
    };
    // The level data of guid 600 holds 0xC0FFEE. An equal hash is sent as a 170, and the client
    // half then gets a 169 with the stored bytes. 0xC0FFEF differs by one, so its own bytes arrive
    // directly in a 169.
    Case const axCases[] = {
        {0xC0FFEE, {170, 169}, HashBytes(0xC0FFEE)},
        {0xC0FFEF, {169}, HashBytes(0xC0FFEF)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uHash);
        Lamp xLamp(600);
        xLamp.SetBlueprint(0, rxCase.uHash);
        // Switched off first, then the client half is made, so that the activation below happens
        // with someone there to receive its message. The hash has to be set by then, as activation
        // compares it with the level data.
        xLamp.SetEntityActive(false);
        LampClient xClient(600);
        xLamp.SetEntityActive(true);
        std::vector<unsigned short> xGot;
        for (LampClient::Received const& rxReceived : xClient.m_xReceived)
            xGot.push_back(rxReceived.usMsgID);
        EXPECT_EQ(xGot, rxCase.xExpected);
        ASSERT_FALSE(xClient.m_xReceived.empty());
        // The 169 is last in both rows, after the 170 or on its own.
        LampClient::Received const& rxCreate = xClient.m_xReceived.back();
        EXPECT_EQ(rxCreate.xPayload, rxCase.xPayload);
        EXPECT_EQ(rxCreate.usClassID, kusLampClass);
        // The replayed 169 keeps the time of the 170 that caused it. In the second row both ends
        // of the list are the same message.
        EXPECT_EQ(rxCreate.fTime, xClient.m_xReceived.front().fTime);
    }
}

// At the end of a frame that asked for it, the client halves of inactive
// server halves (that went off with client updates) are switched off, made
// from a client update first when missing.
TEST_F(Tolva_Entity_ClientCreateDataTest, InactiveServerHalvesBringTheirClientHalvesIntoLine)
{
    struct Case
    {
        char const* szName;
        unsigned short usClassID;
        bool bActive;
        bool bUpdatesClient;   // in the client-update lists when switched off
        bool bClientEntities;
        int iClient;           // 0 none, 1 live, 2 destroyed
        bool bUpdateMakesClient;
        bool bClientActiveAfter;
        bool bUpdated;
    };
    // The first four rows qualify for switching off and differ in the client half they start with.
    // Each of the other four breaks one condition, and its client half must stay active without an
    // update.
    Case const axCases[] = {
        {"switched off", kusBareLampClass, false, true, true, 1, false, false, false},
        {"made then switched off", kusBareLampClass, false, true, true, 0, true, false, true},
        {"destroyed one is none", kusBareLampClass, false, true, true, 2, false, false, true},
        {"update makes none", kusBareLampClass, false, true, true, 0, false, false, true},
        {"never updated its client", kusBareLampClass, false, false, true, 1, false, true, false},
        {"active", kusBareLampClass, true, true, true, 1, false, true, false},
        {"objective", 79, false, true, true, 1, false, true, false},
        {"no client entities", kusBareLampClass, false, true, false, 1, false, true, false},
    };
    unsigned int const uCases = sizeof(axCases) / sizeof(axCases[0]);
    for (unsigned int u = 0; u < uCases; ++u)
    {
        Case const& rxCase = axCases[u];
        unsigned int const uGuid = 700 + u;
        Lamp* const pxLamp = new Lamp(uGuid, rxCase.usClassID);
        pxLamp->m_bClient = rxCase.bClientEntities;
        pxLamp->m_bUpdateMakesClient = rxCase.bUpdateMakesClient;
        if (!rxCase.bUpdatesClient)
            pxLamp->SetNeverUpdateClient();
        // On and then off, because what counts is whether the half was in the client-update lists
        // at the moment it went off; SetNeverUpdateClient above keeps it out of them.
        pxLamp->SetEntityActive(true);
        pxLamp->SetEntityActive(false);
        if (rxCase.bActive)
        {
            pxLamp->SetEntityActive(true);
            pxLamp->SetNeverUpdateClient(); // keeps it out of the periodic updates
        }
        if (rxCase.iClient)
        {
            // Made after the server half went off, so it starts active and has seen none of the
            // switching.
            LampClient* const pxClient = new LampClient(uGuid);
            // Marked destroyed but not flushed: it must count as missing, so an update is asked
            // for.
            if (rxCase.iClient == 2)
                pxClient->SetAsDestroyed();
        }
    }
    auto const fnUpdated = [](unsigned int uGuid) {
        std::string const xLine = "update " + std::to_string(uGuid);
        unsigned int uCount = 0;
        for (std::string const& rxEvent : g_xEvents)
            uCount += rxEvent == xLine;
        return uCount;
    };

    // Not asked for: nothing changes.
    g_xEvents.clear();
    Tolva_Entity_System::GetClientUpdates(true);
    for (unsigned int u = 0; u < uCases; ++u)
    {
        if (Tolva_Entity_Client* const pxClient = Tolva_Entity_Client::s_xList.FindEntity(700 + u, true))
        {
            EXPECT_TRUE(pxClient->IsEntityActive()) << axCases[u].szName;
        }
    }

    // Only leaves a request; the next GetClientUpdates acts on it.
    Tolva_Entity_System::UpdateInactiveClientEntitiesAtEndOfFrame();
    Tolva_Entity_System::GetClientUpdates(true);
    for (unsigned int u = 0; u < uCases; ++u)
    {
        Case const& rxCase = axCases[u];
        SCOPED_TRACE(rxCase.szName);
        Tolva_Entity_Client* const pxClient = Tolva_Entity_Client::s_xList.FindEntity(700 + u, true);
        // A client half is expected if a live one was there or the update made one. The rows
        // "destroyed one is none" and "update makes none" end without one.
        bool const bExpectClient = rxCase.iClient == 1 || rxCase.bUpdateMakesClient;
        ASSERT_EQ(pxClient != nullptr, bExpectClient);
        if (pxClient)
        {
            EXPECT_EQ(pxClient->IsEntityActive(), rxCase.bClientActiveAfter);
        }
        // The log wasn't cleared between the two GetClientUpdates calls, so an update made too
        // early in the first would count here as well.
        EXPECT_EQ(fnUpdated(700 + u), rxCase.bUpdated ? 1u : 0u);
    }

    // The request is used up.
    Tolva_Entity_Client* const pxFirst = Tolva_Entity_Client::s_xList.FindEntity(700, true);
    // Guid 700 is the "switched off" row, and its server half is still inactive. A request that
    // lingered would switch the client half off again.
    pxFirst->SetEntityActive(true);
    Tolva_Entity_System::GetClientUpdates(true);
    EXPECT_TRUE(pxFirst->IsEntityActive());
}
} // namespace Tolva_Entity_System_Test
