// The location patrol's default world: the actor searches over the server
// actors' box tree, the witnessing camera, the line of sight to an officer
// and the reactions it sets off.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReactionFlowGraph_Nodes.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_patrol_neighbours_test
{
using Actor = ZT_ServerEntity_Actor;

class ZT_Patrol_NeighboursTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        m_xOldCamera = Tolva_Camera::GetCurrentCamera();
        Actor::ResetBVH();
    }
    void TearDown() override
    {
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        for (auto& rpxActor : m_axActors)
            rpxActor->ShutdownAndDestroyBrain();
        m_axActors.clear();
        Actor::ResetBVH();
        Tolva_Camera::GetCurrentCamera() = m_xOldCamera;
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    Actor& Make(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_axActors.back()->TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return *m_axActors.back();
    }

    ZT_Patrol_Neighbours m_xWorld;
    std::vector<std::unique_ptr<Actor>> m_axActors;
    Tolva_CameraData m_xOldCamera;
    bool m_bOldServer = false;
};

// The conversation search's box (55 by 4 by 55 about the caller) finds the
// actors the tree holds inside it, the caller too; nothing outside.
TEST_F(ZT_Patrol_NeighboursTest, ActorSearchAnswersTheActorTreeInsideTheBox)
{
    Make(6001, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Make(6002, Tolva_Vector_3(54.0f, 0.0f, -20.0f));
    Make(6003, Tolva_Vector_3(56.0f, 0.0f, 0.0f));   // past the box's side
    Make(6004, Tolva_Vector_3(0.0f, -5.0f, 0.0f));   // above its 4 m
    Tolva_TimersTestAccess::SetFrameNumber(1);
    Actor::UpdateBVH();
    std::vector<unsigned int> auFound = m_xWorld.FindActorsNear(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(55.0f, 4.0f, 55.0f));
    std::sort(auFound.begin(), auFound.end());
    EXPECT_EQ((std::vector<unsigned int>{6001, 6002}), auFound);
    EXPECT_TRUE(m_xWorld.FindActorsNear(Tolva_Vector_3(200.0f, 0.0f, 0.0f), Tolva_Vector_3(10.0f, 10.0f, 10.0f)).empty());
}

// The camera witnesses a position in front of it and inside both half angles
// of its view (the level here has no environment to block the line).
TEST_F(ZT_Patrol_NeighboursTest, CameraSeesPositionsInFrontInsideItsView)
{
    Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    rxCamera.m_xPosition = Tolva_Vector_3(0.0f, -1.7f, -14.0f);
    rxCamera.m_xOrientation = Tolva_Matrix_3x3();   // looking down +z
    rxCamera.m_fTanHalfHorizontalFOV = 1.0f;
    rxCamera.m_fTanHalfVerticalFOV = 0.5f;
    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bSeen;
        char const* szWhy;
    };
    Case const axCases[] = {
        {Tolva_Vector_3(0.0f, 0.0f, 20.0f), true, "straight ahead"},
        {Tolva_Vector_3(30.0f, -1.7f, 17.0f), true, "just inside the horizontal half angle"},
        {Tolva_Vector_3(32.0f, -1.7f, 17.0f), false, "just outside it"},
        {Tolva_Vector_3(0.0f, -12.0f, 6.0f), false, "above the vertical half angle"},
        {Tolva_Vector_3(0.0f, 0.0f, -20.0f), false, "behind the camera"},
        {Tolva_Vector_3(5.0f, -1.7f, -14.0f), false, "level with it, to the side"},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(rxCase.bSeen, m_xWorld.IsSeenByCamera(rxCase.xAt)) << rxCase.szWhy;
}

// The line of sight to an officer runs from the first active viewpoint of
// the soldier's snapshot record to the officer record's chest and is broken
// by the environment between them; without either record or an active
// viewpoint there is none.
TEST_F(ZT_Patrol_NeighboursTest, LineOfSightToAnOfficerRunsBetweenTheirSnapshotRecords)
{
    constexpr unsigned int kuSoldier = 6101, kuOfficer = 6102;
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    Tolva_LOS_TestWorld::Install();
    ZT_ProxyEntityData* const pxSoldier = rxTable.AllocateProxyEntityData();
    ZT_ProxyEntityData* const pxOfficer = rxTable.AllocateProxyEntityData();
    ASSERT_NE(nullptr, pxSoldier);
    ASSERT_NE(nullptr, pxOfficer);
    pxSoldier->m_uGuid = kuSoldier;
    pxSoldier->m_axViewpoints[1].m_xPosition = Tolva_Vector_3(0.0f, -1.6f, 0.0f);
    pxSoldier->m_axViewpoints[1].m_bActive = true;
    pxSoldier->m_axViewpoints[2].m_xPosition = Tolva_Vector_3(20.0f, -1.6f, 0.0f);   // past the wall: never used
    pxSoldier->m_axViewpoints[2].m_bActive = true;
    pxOfficer->m_uGuid = kuOfficer;
    pxOfficer->m_xChestPosition = Tolva_Vector_3(10.0f, -1.6f, 0.0f);
    rxTable.Publish(*pxSoldier);
    EXPECT_FALSE(m_xWorld.HasLineOfSight(kuSoldier, kuOfficer)) << "the officer is not in the snapshot";
    rxTable.Publish(*pxOfficer);
    struct Case
    {
        float fWall; // < 0: none
        bool bSeen;
    } const kaxCases[] = {{-1.0f, true}, {5.0f, false}, {12.0f, true}};
    for (Case const& c : kaxCases)
    {
        Tolva_LOS_TestWorld::s_axWalls.clear();
        if (c.fWall >= 0.0f)
            Tolva_LOS_TestWorld::s_axWalls.push_back({c.fWall, 0});
        EXPECT_EQ(c.bSeen, m_xWorld.HasLineOfSight(kuSoldier, kuOfficer)) << c.fWall;
    }
    Tolva_LOS_TestWorld::s_axWalls.clear();
    pxSoldier->m_axViewpoints[1].m_bActive = pxSoldier->m_axViewpoints[2].m_bActive = false;
    EXPECT_FALSE(m_xWorld.HasLineOfSight(kuSoldier, kuOfficer)) << "no active viewpoint";
    Tolva_LOS_TestWorld::Uninstall();
    rxTable.Reset();
}

// Without a local player nobody witnesses a conversation.
TEST_F(ZT_Patrol_NeighboursTest, NoLocalPlayerNoPlayerPosition)
{
    Tolva_Vector_3 xPlayer(1.0f, 2.0f, 3.0f);
    EXPECT_FALSE(m_xWorld.GetPlayerPosition(xPlayer));
}

// A paired soldier's brain starts the reaction its map names for the
// conversation event; an actor without a brain, or none, is left alone.
TEST_F(ZT_Patrol_NeighboursTest, ReactionStartsInTheActorsBrain)
{
    Kovo_System::Initialise();
    Actor& rxSoldier = Make(6001, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Make(6002, Tolva_Vector_3(5.0f, 0.0f, 0.0f));
    rxSoldier.CreateAndInitialiseBrain();
    Kovo_Project_Brain* const pxBrain = rxSoldier.GetProjectBrain();
    ASSERT_NE(nullptr, pxBrain);
    constexpr unsigned int kuEvent = 0xDE4B98F3u, kuReaction = 0x51u;
    // The reaction pushes a tree the brain does not have: it keeps asking.
    auto* const pxGraph = new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory());
    Tolva_FlowGraph_Node* const pxStart = pxGraph->GetNode(Tolva_FlowGraph::kiStartHandle);
    pxStart->ClearOutputs();
    Tolva_FlowGraph_Node* const pxPush = pxGraph->GetNode(pxGraph->CreateNode(ZT_AIReactionFlowGraph_PushBTNode::kuTypeHash));
    static_cast<ZT_AIReactionFlowGraph_PushBTNode*>(pxPush)->Set(0xDEADu, true, true);
    pxStart->AddOutput(pxPush);
    pxPush->AddOutput(Tolva_FlowGraph::kiEndHandle);
    auto* const pxReaction = new ZT_AIReaction();
    pxReaction->Set(kuReaction, 60, pxGraph);
    ASSERT_TRUE(Kovo_Project_System::GetReactionRegistry().AddReaction(pxReaction));
    pxBrain->GetReactionMap().SetEventReaction(kuEvent, kuReaction);

    m_xWorld.TriggerReaction(6002, kuEvent);
    m_xWorld.TriggerReaction(6099, kuEvent);
    EXPECT_FALSE(pxBrain->IsRunningReactionOf(kuEvent));
    m_xWorld.TriggerReaction(6001, kuEvent);
    EXPECT_TRUE(pxBrain->IsRunningReactionOf(kuEvent));

    for (auto& rpxActor : m_axActors)
        rpxActor->ShutdownAndDestroyBrain();
    Kovo_Project_System::GetReactionRegistry().Reset();
    Kovo_System::Reset();
    Kovo_System::Shutdown();
}
// The patrol's squad facts come from the actor's squad: threat-confirmed is
// the squad's flag of a best threat once seen with certainty.
TEST_F(ZT_Patrol_NeighboursTest, TheSquadsThreatConfirmedFlagIsItsFullySeenFlag)
{
    using Squad = ZT_ServerEntity_Squad;
    Squad::InitialiseMempools();
    Make(0x6101, Tolva_Vector_3()).SetHealth(100.0f);
    Make(0x6102, Tolva_Vector_3()).SetHealth(100.0f);
    {
        Squad xSquad(Squad::kusClassID, 0x6100);
        xSquad.SetAllegiance(Squad::kuAxisAllegiance);
        m_axActors[0]->SetAllegiance(Squad::kuAxisAllegiance);
        xSquad.AddMember(0x6101);
        ASSERT_EQ(xSquad.GetNumMembers(), 1u);
        struct Case
        {
            unsigned int uFlags;
            bool bConfirmed;
        };
        for (Case const& rxCase : {Case{0u, false}, Case{Squad::kuFlagTargetFullySeen, true},
                                   Case{Squad::kuFlagEscalated | Squad::kuFlagDesignerSwitch, false}})
        {
            xSquad.SetFlags(rxCase.uFlags);
            ZT_Patrol_Neighbours::Squad xFacts;
            ASSERT_TRUE(m_xWorld.GetSquad(0x6101, xFacts));
            EXPECT_EQ(xFacts.bThreatConfirmed, rxCase.bConfirmed) << rxCase.uFlags;
        }
        ZT_Patrol_Neighbours::Squad xNone;
        EXPECT_FALSE(m_xWorld.GetSquad(0x6102, xNone)) << "no squad";
        xSquad.PreDestructionShutdown();
    }
    Squad::ShutdownMempools();
}
} // namespace zt_patrol_neighbours_test
