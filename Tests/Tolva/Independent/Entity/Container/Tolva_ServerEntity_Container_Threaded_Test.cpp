#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"

#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Threads/Tolva_Thread_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace tolva_server_entity_container_threaded_test
{
using E = Tolva_ServerEntity_Container;
using M = Tolva_Container_Mesh;
using NotingClient = tolva_server_container_entity_test_support::NotingClient;

inline constexpr unsigned int kuFirstGuid = 5200u;
// Enough for several slices of the threaded update, so that workers take some.
inline constexpr unsigned int kuNumContainers = 5u * Tolva_Entity_MultiThreadSystem::kuSliceSize;

// Containers of one dynamic mesh with its own body (root 0x700 "on"), made
// in a shuffled guid order, their client halves built, and taken off the
// server update list as a sleeping container would be. The pool's size is
// the test's choice.
class ThreadedTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    void SetUp() override
    {
        EntityFixture::SetUp();
        // Which thread changes the update list at once depends on the
        // activity thread: none recorded, as the cases below assume.
        Tolva_Thread_System::Test_Reset();
        E::InstallServerSeam();
        Tolva_Entity_MultiThreadSystem::Initialise();
        Tolva_ContainerMeshAnimation::Set(&m_xModels);
        Tolva_Container_Collection* const pxRoot = AddCollection(0x700u, {0x701u});
        AddState(*pxRoot, Tolva_ContainerStateHash::kuOn, {0x701u});
        AddMesh(0x701u, 0x8000u | M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock);
    }
    void TearDown() override
    {
        m_xClients.clear();
        m_xEntities.clear();
        Tolva_Entity_MultiThreadSystem::Shutdown();
        Tolva_Thread_System::Test_Reset();
        StopWorkers();
        Tolva_Container_System::Test_Reset();
        EntityFixture::TearDown();
    }
    void StartWorkers(unsigned int uHardwareThreads)
    {
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
        m_bWorkers = true;
    }
    void StopWorkers()
    {
        if (!m_bWorkers)
            return;
        Tolva_Task_System::Shutdown();
        Tolva_Task_System::Test_Reset();
        m_bWorkers = false;
    }
    void MakeContainers()
    {
        for (unsigned int u = 0; u < kuNumContainers; ++u)
        {
            // 0, 37, 74, ... modulo the count: every guid once, out of order.
            unsigned int const uGuid = kuFirstGuid + (u * 37u) % kuNumContainers;
            auto pxEntity = std::make_unique<E>(uGuid);
            pxEntity->SetContainerHash(0x700u);
            pxEntity->ChangeState(State(Tolva_ContainerStateHash::kuOn), false);
            pxEntity->CreateInstance(true);
            auto pxClient = std::make_unique<NotingClient>(uGuid);
            pxClient->SetContainerHash(0x700u);
            pxClient->SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
            ASSERT_NE(pxClient->GetPhysicsObject_Internal(1u), nullptr) << uGuid;
            pxEntity->SetNeverUpdates(true);
            m_xEntities.push_back(std::move(pxEntity));
            m_xClients.push_back(std::move(pxClient));
        }
    }
    static unsigned int CountOnList()
    {
        unsigned int uCount = 0;
        for (Tolva_Classified_List_It<Tolva_Entity_Server> xIt(Tolva_Entity_Server::s_xUpdateableList, true); xIt.GetCurrent(); xIt.Next())
            ++uCount;
        return uCount;
    }
    // The containers' guids in the server update list's order.
    static std::vector<unsigned int> ListOrder()
    {
        std::vector<unsigned int> xGuids;
        for (Tolva_Classified_List_It<Tolva_Entity_Server> xIt(Tolva_Entity_Server::s_xUpdateableList, true); xIt.GetCurrent(); xIt.Next())
            if (xIt.GetCurrent()->GetClassID() == E::kusClassID)
                xGuids.push_back(xIt.GetCurrent()->GetGuid());
        return xGuids;
    }
    // One frame of the threaded update (waited for) and of the container
    // system; what the list looked like in between is handed back.
    struct Frame
    {
        unsigned int uOnListAfterThreaded = 0;
        unsigned int uRequestedAfterThreaded = 0;
        unsigned int uQueuedAfterThreaded = 0;
    };
    Frame RunFrame() const
    {
        Frame xFrame;
        Tolva_Entity_System::UpdateThreadedFunctions();
        Tolva_Entity_System::WaitForThreadedFunctions();
        xFrame.uOnListAfterThreaded = CountOnList();
        for (std::unique_ptr<E> const& rxEntity : m_xEntities)
            if (rxEntity->GetFlags() & E::kuFlagRequestUpdates)
                ++xFrame.uRequestedAfterThreaded;
        xFrame.uQueuedAfterThreaded = Tolva_Container_System::GetNumServerUpdateRequests();
        Tolva_Container_System::Update();
        return xFrame;
    }

    std::vector<std::unique_ptr<E>> m_xEntities;
    std::vector<std::unique_ptr<NotingClient>> m_xClients;
    tolva_container_test_support::RecordingMeshAnimation m_xModels;
    bool m_bWorkers = false;
};
} // namespace tolva_server_entity_container_threaded_test

using Tolva_ServerEntityContainerThreadedTest = tolva_server_entity_container_threaded_test::ThreadedTest;
namespace SECTT = tolva_server_entity_container_threaded_test;

// Containers off the server update list whose bodies the threaded update
// finds only ask to join it there, on whichever thread their slice ran (the
// main thread runs slices too, and with one worker all of them); the
// container system's update puts every one of them on the list, in guid
// order, so the list comes out the same on one worker and on four, with or
// without an activity thread recorded.
TEST_F(Tolva_ServerEntityContainerThreadedTest, ARequestFromTheThreadedUpdateJoinsTheListOnTheMainThread)
{
    struct Case
    {
        unsigned int uHardwareThreads;
        bool bMainIsActivityThread;
    };
    std::vector<unsigned int> xFirstOrder;
    for (Case const& rxCase : {Case{2u, false}, Case{5u, false}, Case{2u, true}, Case{5u, true}})
    {
        StartWorkers(rxCase.uHardwareThreads);
        ASSERT_EQ(Tolva_Task_System::GetNumberOfWorkerThreads(), rxCase.uHardwareThreads - 1u);
        Tolva_Thread_System::s_xActivityThread.store(rxCase.bMainIsActivityThread ? Tolva_Thread_System::Platform_GetCurrentThreadID()
                                                                                  : Tolva_Thread_System::Platform_GetInvalidThreadID());
        MakeContainers();
        unsigned int const uListBefore = CountOnList();
        ASSERT_TRUE(ListOrder().empty());

        SECTT::ThreadedTest::Frame const xFrame = RunFrame();
        EXPECT_EQ(xFrame.uOnListAfterThreaded, uListBefore) << rxCase.uHardwareThreads;
        EXPECT_EQ(xFrame.uRequestedAfterThreaded, SECTT::kuNumContainers);
        EXPECT_EQ(xFrame.uQueuedAfterThreaded, SECTT::kuNumContainers);
        EXPECT_EQ(Tolva_Container_System::GetNumServerUpdateRequests(), 0u);
        std::vector<unsigned int> const xOrder = ListOrder();
        ASSERT_EQ(xOrder.size(), SECTT::kuNumContainers);
        for (std::unique_ptr<SECTT::E> const& rxEntity : m_xEntities)
        {
            EXPECT_TRUE(rxEntity->IsOnUpdateableList());
            EXPECT_FALSE(rxEntity->GetFlags() & (SECTT::E::kuFlagRequestUpdates | SECTT::E::kuFlagRequestNoUpdates));
        }
        // Joined in ascending guid order, and the newest of a class leads.
        EXPECT_TRUE(std::is_sorted(xOrder.rbegin(), xOrder.rend()));
        if (xFirstOrder.empty())
            xFirstOrder = xOrder;
        EXPECT_EQ(xOrder, xFirstOrder) << rxCase.uHardwareThreads;

        // Listed containers ask nothing more of the threaded update.
        SECTT::ThreadedTest::Frame const xNext = RunFrame();
        EXPECT_EQ(xNext.uRequestedAfterThreaded, 0u);
        EXPECT_EQ(xNext.uQueuedAfterThreaded, 0u);
        EXPECT_EQ(ListOrder(), xFirstOrder);

        m_xClients.clear();
        m_xEntities.clear();
        StopWorkers();
    }
}

// Requests of containers gone before the pass, asked twice, or already
// applied by the container's own Update leave the list as it is; outside
// the threaded update the main thread changes the list at once.
TEST_F(Tolva_ServerEntityContainerThreadedTest, StaleAndRepeatedRequestsChangeNothing)
{
    MakeContainers();
    SECTT::E& rxFirst = *m_xEntities[0];
    SECTT::E& rxSecond = *m_xEntities[1];
    rxFirst.SetNeverUpdatesRequest(false);
    rxFirst.SetNeverUpdatesRequest(false);
    // Its own Update applies the request (and, nothing gathered yet, takes
    // it off the list again at once).
    rxSecond.SetNeverUpdatesRequest(false);
    rxSecond.Update();
    EXPECT_FALSE(rxSecond.GetFlags() & SECTT::E::kuFlagRequestUpdates);
    Tolva_Container_System::AddServerUpdateRequest(SECTT::kuFirstGuid + 1000u);
    EXPECT_EQ(Tolva_Container_System::GetNumServerUpdateRequests(), 4u);

    Tolva_Container_System::Update();
    EXPECT_TRUE(rxFirst.IsOnUpdateableList());
    EXPECT_FALSE(rxSecond.IsOnUpdateableList());
    EXPECT_EQ(ListOrder().size(), 1u);

    // On the main thread, outside the threaded update, gathering puts the
    // container on the list at once and queues nothing.
    rxSecond.UpdateDynamicPhysicsData(true);
    EXPECT_TRUE(rxSecond.IsOnUpdateableList());
    EXPECT_EQ(Tolva_Container_System::GetNumServerUpdateRequests(), 0u);
}
