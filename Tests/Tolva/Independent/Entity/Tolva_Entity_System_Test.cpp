#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_String.h"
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
std::vector<std::string> g_xEvents;

bool AnyMessage(Tolva_Message const*) { return true; }

// Logs its shutdown and deletion; on a message with id 50 delivers the same
// message again (to itself), so that deliveries nest.
class Server final : public Tolva_Entity_Server
{
public:
    Server(unsigned int uGuid, unsigned int uDestroyOnShutdown = 0) : Tolva_Entity_Server(7, uGuid), m_uDestroyOnShutdown(uDestroyOnShutdown) {}
    ~Server() override { g_xEvents.push_back("delete " + std::to_string(GetGuid())); }
    void PreDestructionShutdown() override
    {
        g_xEvents.push_back("shutdown " + std::to_string(GetGuid()));
        if (m_uDestroyOnShutdown)
            if (Tolva_Entity_Server* const pxOther = Tolva_Entity_Server::s_xList.FindEntity(m_uDestroyOnShutdown, true))
                pxOther->SetAsDestroyed();
        Tolva_Entity_Server::PreDestructionShutdown();
    }
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        ++m_iHandled;
        if (pxMessage->usMsgID == 50)
            Tolva_Entity_System::DeliverMessageToServerEntity(pxMessage);
        return true;
    }
    int m_iHandled = 0;

private:
    unsigned int m_uDestroyOnShutdown;
};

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
        Tolva_Entity_System::Test_Reset();
        Tolva_EntityClass_Registry::Initialise();
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
        Tolva_Network::SetReadyForMessages(true);
    }
    void TearDown() override
    {
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Entity_System::Test_Reset();
        Tolva_Network::Test_Reset();
        Tolva_ClassifiedList_System::Shutdown();
    }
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
    Case const axCases[] = {
        {500u, 10000000u},        {9999999u, 10000000u},   {10000041u, 10000042u},
        {10000001u, 10000042u},   {20000000u, 20000001u},  {0xFFFFFFFEu, 0xFFFFFFFFu},
        {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uRegistered);
        Tolva_Entity_System::RegisterGameCreatedGuid(rxCase.uRegistered);
        EXPECT_EQ(Tolva_Entity_System::GetNextGameCreatedGuid(), rxCase.uNextAfter);
    }
    Tolva_Entity_System::ResetBeforeLoad();
    Tolva_Entity_System::RegisterGameCreatedGuid(10000041u);
    Server* const pxServer = new Server(Tolva_Entity_System::kuNoGuid);
    EXPECT_EQ(pxServer->GetGuid(), 10000042u);
    EXPECT_EQ(Tolva_Entity_System::GetCreatedByGameGuid(), 10000043u);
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
        Server* const pxKeep = new Server(99);
        for (unsigned int u = 0; u < uCount; ++u)
            Tolva_Entity_Server::s_xList.FindEntity(100 + u, true)->SetAsDestroyed();
        Tolva_Entity_System::FlushDestroyList();
        unsigned int uDeleted = 0;
        for (std::string const& rxEvent : g_xEvents)
            uDeleted += rxEvent.rfind("delete ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(uDeleted, uCount);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), 1u);
        EXPECT_EQ(Tolva_Entity_System::GetDestroyListLength(), 0u);
        EXPECT_EQ(Tolva_Entity_Server::s_xList.FindEntity(99, true), pxKeep);
        pxKeep->SetAsDestroyed();
        Tolva_Entity_System::FlushDestroyList();
    }
}

TEST_F(Tolva_Entity_SystemTest, FlushShutsAllDownBeforeDeletingAndTakesWhatShutdownsQueue)
{
    new Server(1);
    new Server(2, 3);
    new Server(3);
    Tolva_Entity_Server::s_xList.FindEntity(1, true)->SetAsDestroyed();
    Tolva_Entity_Server::s_xList.FindEntity(2, true)->SetAsDestroyed();
    Tolva_Entity_System::FlushDestroyList();
    std::vector<std::string> const xExpected = {"shutdown 2", "shutdown 1", "shutdown 3", "delete 3", "delete 2", "delete 1"};
    EXPECT_EQ(g_xEvents, xExpected);
    EXPECT_EQ(Tolva_Entity_Server::s_xList.GetCount(), 0u);
}

// Deliveries nest 21 deep; the 22nd is dropped and the depth is restored.
TEST_F(Tolva_Entity_SystemTest, DeliveriesNestTwentyOneDeep)
{
    Server* const pxServer = new Server(5000);
    Client* const pxClient = new Client(5000);
    Tolva_Message const xNested = Message(50, 5000);
    Tolva_Message const xPlain = Message(51, 5000);
    struct Case
    {
        char const* szName;
        bool (*pfnDeliver)(Tolva_Message const*);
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
        EXPECT_EQ(*rxCase.piHandled, 21);
        EXPECT_TRUE(rxCase.pfnDeliver(&xPlain));
        EXPECT_EQ(*rxCase.piHandled, 22);
    }
}

// While an external network is active, messages for a guid destroyed a
// moment ago are dropped unless they create it anew after its destruction;
// the guid is forgotten after two table swaps.
TEST_F(Tolva_Entity_SystemTest, RecentlyDestroyedGuidsDropLateMessages)
{
    ASSERT_TRUE(Tolva_EntityClass_Registry::RegisterEntityClass_Client(7, "client", nullptr, &CreateClientFromMessage, nullptr, false));
    struct Case
    {
        bool bExternal;
        unsigned short usMsgID;
        float fTime;
        bool bDelivered;
        bool bCreated;
    };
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
        Tolva_Entity_System::UnhandledDestroyMessage(6000, 10.0f);
        Tolva_Message const xMessage = Message(rxCase.usMsgID, 6000, 7, rxCase.fTime);
        EXPECT_EQ(Tolva_Entity_System::DeliverMessageToClientEntity(&xMessage), rxCase.bDelivered);
        EXPECT_EQ(Tolva_Entity_Client::s_xList.FindEntity(6000, true) != nullptr, rxCase.bCreated);
        Tolva_Entity_System::DestroyAllEntities();
    }
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    Tolva_RecentlyDestroyedEntity_System::Reset();
    Tolva_Entity_System::UnhandledDestroyMessage(6000, 10.0f);
    float fTime = 0.0f;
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
    Case const axCases[] = {
        {168, 83, 7000, true, 1},  {209, 35, 7000, true, 1}, {211, 83, 500, true, 0}, {168, 12, 7000, false, 0},
        {210, 12, 7000, false, 0}, {3, 33, 7000, true, 0},   {4, 10, 7000, true, 0},  {3, 12, 7000, false, 0},
        {27, 0, 7000, true, 0},    {181, 0, 7000, true, 0},  {2, 0, 7000, true, 0},   {169, 12, 7000, false, 0},
        {99, 0, 7000, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usMsgID * 1000 + rxCase.usClassID);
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
    explicit Threaded(unsigned int uGuid) : Tolva_Entity_Server(8, uGuid) { Tolva_Entity_MultiThreadSystem::AddToList(this); }
    ~Threaded() override { Tolva_Entity_MultiThreadSystem::RemoveFromList(this); }
    void ThreadedUpdate() override { ++m_iUpdates; }
    int m_iUpdates = 0;
};

TEST_F(Tolva_Entity_SystemTest, ThreadedUpdateReachesEveryEntityOnce)
{
    Tolva_Entity_MultiThreadSystem::Initialise();
    std::vector<Threaded*> xEntities;
    for (unsigned int u = 0; u < 37; ++u)
        xEntities.push_back(new Threaded(200 + u));
    xEntities[3]->SetAsDestroyed();
    Tolva_Entity_System::FlushDestroyList();
    xEntities.erase(xEntities.begin() + 3);
    EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), 36u);
    Tolva_Entity_System::UpdateThreadedFunctions();
    Tolva_Entity_System::WaitForThreadedFunctions();
    for (Threaded const* pxEntity : xEntities)
        EXPECT_EQ(pxEntity->m_iUpdates, 1);
    Tolva_Entity_System::DestroyAllEntities();
    EXPECT_EQ(Tolva_Entity_MultiThreadSystem::GetNumEntities(), 0u);
    Tolva_Entity_MultiThreadSystem::Shutdown();
}
} // namespace Tolva_Entity_System_Test
