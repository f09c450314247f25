#include "Project/Kovo/Core/Kovo_System.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_Move_Registry.h"
#include "Project/Kovo/Core/Kovo_Scheduler.h"
#include "Project/Kovo/Core/Kovo_Sound_Registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace kovo_system_test
{

class Kovo_SystemTest : public testing::Test
{
protected:
    void TearDown() override { Kovo_System::Shutdown(); }
};

TEST_F(Kovo_SystemTest, InitialiseMakesTheRegistriesSchedulersAndTreeSystem)
{
    EXPECT_EQ(nullptr, Kovo_System::GetBehaviourUpdateScheduler());
    Kovo_System::Initialise();
    ASSERT_NE(nullptr, Kovo_System::GetInstance()) << "the framework's own object without the game's";
    EXPECT_NE(nullptr, Kovo_System::GetMoveRegistry());
    EXPECT_NE(nullptr, Kovo_System::GetSoundRegistry());
    EXPECT_NE(nullptr, Kovo_System::GetBehaviourUpdateScheduler());
    EXPECT_NE(nullptr, Kovo_System::GetKnowledgeUpdateScheduler());
    EXPECT_NE(nullptr, Kovo_BehaviourTree_System::GetInstance());

    // The sound registry ages its entries with the framework's update.
    Kovo_Sound_Registry* pxSounds = Kovo_System::GetSoundRegistry();
    EXPECT_FALSE(pxSounds->RegisterSound(5u, {}, 0u, 1.0f)) << "kind 0 is no sound";
    EXPECT_TRUE(pxSounds->RegisterSound(5u, {}, 2u, 1.0f));
    EXPECT_TRUE(pxSounds->RegisterSound(6u, {}, 2u, 1.0f));
    EXPECT_EQ(6u, pxSounds->GetEntries().front().m_uOwnerGuid) << "newest first";
    pxSounds->Update(0.3f);
    EXPECT_EQ(2u, pxSounds->GetEntries().size());
    pxSounds->Update(0.3f);
    EXPECT_TRUE(pxSounds->GetEntries().empty());
    pxSounds->RegisterSound(5u, {}, 2u, 1.0f);
    Kovo_System::Reset();
    EXPECT_TRUE(pxSounds->GetEntries().empty()) << "reset clears the sounds";

    Kovo_System::Shutdown();
    EXPECT_EQ(nullptr, Kovo_System::GetInstance());
    EXPECT_EQ(nullptr, Kovo_System::GetBehaviourUpdateScheduler());
    EXPECT_EQ(nullptr, Kovo_BehaviourTree_System::GetInstance());
}

TEST_F(Kovo_SystemTest, MoveRegistryOwnsItsDescriptions)
{
    static unsigned int s_uDestroyed = 0;
    struct Desc : Kovo_Move_DescNode
    {
        ~Desc() override { ++s_uDestroyed; }
    };
    s_uDestroyed = 0;
    Kovo_Move_Registry xRegistry;
    EXPECT_TRUE(xRegistry.AddMoveDescNode(0x10u, new Desc()));
    EXPECT_FALSE(xRegistry.AddMoveDescNode(0x10u, new Desc())) << "a hash held already";
    EXPECT_FALSE(xRegistry.AddMoveDescNode(0u, new Desc())) << "hash 0";
    EXPECT_EQ(2u, s_uDestroyed);
    EXPECT_NE(nullptr, xRegistry.GetMoveDescNodeByHash(0x10u));
    EXPECT_EQ(nullptr, xRegistry.GetMoveDescNodeByHash(0u));
    xRegistry.AddMoves();
    EXPECT_EQ(3u, s_uDestroyed);
    EXPECT_EQ(0u, xRegistry.GetNumMoves());
}

TEST_F(Kovo_SystemTest, SchedulerRunsInSlotOrderAndRefusesStaleHandles)
{
    struct Log
    {
        std::vector<int> m_aiCalls;
    } xLog;
    static int s_aiIDs[3] = {0, 1, 2};
    struct Context
    {
        Log* m_pxLog;
        int m_iID;
    };
    Context axContexts[3] = {{&xLog, s_aiIDs[0]}, {&xLog, s_aiIDs[1]}, {&xLog, s_aiIDs[2]}};
    auto const pfnCallback = [](void* pUser, float)
    {
        Context* pxContext = static_cast<Context*>(pUser);
        pxContext->m_pxLog->m_aiCalls.push_back(pxContext->m_iID);
    };
    Kovo_Scheduler xScheduler;
    int const iA = xScheduler.Register(pfnCallback, &axContexts[0], 0.1f);
    int const iB = xScheduler.Register(pfnCallback, &axContexts[1], 0.3f);
    xScheduler.Update(0.1f);
    EXPECT_EQ((std::vector<int>{0}), xLog.m_aiCalls);
    xScheduler.RequestUpdate(iB);
    xScheduler.Update(0.01f);
    EXPECT_EQ((std::vector<int>{0, 1}), xLog.m_aiCalls);
    // A slot freed and taken again: the old handle no longer reaches it.
    EXPECT_TRUE(xScheduler.Unregister(iA));
    int const iC = xScheduler.Register(pfnCallback, &axContexts[2], 0.1f);
    EXPECT_NE(iA, iC);
    EXPECT_FALSE(xScheduler.RequestUpdate(iA));
    EXPECT_FALSE(xScheduler.Unregister(iA));
    EXPECT_TRUE(xScheduler.IsRegistered(iC));
    EXPECT_FALSE(xScheduler.RequestUpdate(-1));
    EXPECT_EQ(2u, xScheduler.GetNumRegistrations());
}

} // namespace kovo_system_test
