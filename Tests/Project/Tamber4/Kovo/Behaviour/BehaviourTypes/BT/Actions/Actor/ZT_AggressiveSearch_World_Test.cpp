// What the aggressive search's world answers from the built systems: the
// threat's vision record and the brain's known state, the squad's tracked
// search, the investigation query and the walk on a waypoint grid, and the
// soldier's stance and aim; the suspicious search's locks, which are the
// aggressive search's; the body's path following and the look processing,
// which are the walk's; the look handler's job; and what a squad asks of its
// members' brains.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_LookHandler.h"
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_LookProcessing.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_SuspiciousSearch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_Behaviour_BTA_SquadSearch.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Squad.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Squad/ZT_SquadActionTestFixture.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace zt_aggressive_search_world_test
{
using World = ZT_AggressiveSearch_World;
using Board = ZT_Behaviour_BTA_SquadSearch;

constexpr unsigned int kuSoldier = 8620;
constexpr unsigned int kuThreat = 8629;
constexpr unsigned int kuSquad = 8630;

// The built world, with the brain's best threat named (the knowledge that
// would name it is not what is under test).
class ThreatNamed final : public World
{
public:
    unsigned int GetBestThreatGuid(unsigned int) const override { return m_uThreat; }
    unsigned int m_uThreat = kuThreat;
};

// Every squad's investigation lies at the origin (the board's search centre).
class AtOrigin final : public ZT_SquadSearch_Neighbours
{
public:
    bool GetInvestigationPositionForSquad(unsigned int, Tolva_Vector_3& rxCentre) const override
    {
        rxCentre = Tolva_Vector_3();
        return true;
    }
};

class ZT_AggressiveSearchWorldTest : public ZT_SquadActionTestFixture
{
protected:
    void SetUp() override
    {
        ZT_SquadActionTestFixture::SetUp();
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(12, 12);
        World::Install(&m_xWorld);
        ZT_SquadSearch_Neighbours::Install(&m_xOrigin);
        Tolva_TimersTestAccess::SetLocalScaledTime(50.0f);
        ZT_ServerEntity_Squad& rxSquad = MakeSquad(kuSquad, {});
        MakeActor(kuSoldier, Tolva_Vector_3(2.0f, 0.0f, 2.0f)).SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
        rxSquad.AddMember(kuSoldier);
        Refresh(rxSquad);
        m_pxBrain = ZT_ServerEntity_Actor::FindActor(kuSoldier)->GetProjectBrain();
        ASSERT_NE(m_pxBrain, nullptr);
        if (!m_pxBrain->GetMovementBehaviour())
            m_pxBrain->CreateStaticBehaviours();
        ASSERT_NE(m_pxBrain->GetMovementBehaviour(), nullptr);
        m_pxSquad = &rxSquad;
    }
    void TearDown() override
    {
        World::Get().ClearQueries(kuSoldier);
        m_pxBoard.reset();
        ZT_Knowledge_Vision::UnregisterTarget(kuThreat);
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        ZT_SquadSearch_Neighbours::Install(nullptr);
        World::Install(nullptr);
        ZT_SquadActionTestFixture::TearDown();
        Tolva_AI_Navigation_System::Shutdown();
    }
    ZT_Knowledge_RelocationData& RegisterThreat()
    {
        ZT_Knowledge_Vision::RegisterTarget(kuThreat);
        return ZT_Knowledge_Vision::Find(kuThreat)->GetRelocationData();
    }
    // The squad's search board, tracked by the squad as its current behaviour.
    Board& StartBoard()
    {
        m_pxBoard = std::make_unique<Board>(*m_pxSquad->GetBrain());
        m_pxBoard->Activate();
        return *m_pxBoard;
    }
    // Runs the navigation update and the movement's search until neither works.
    void RunNavigation(int iSteps = 64)
    {
        for (int i = 0; i < iSteps; ++i)
        {
            Tolva_AI_Navigation_System::Update();
            m_pxBrain->GetMovementBehaviour()->ThreadedUpdate(0.0f);
        }
    }

    // The soldier set walking toward the point along a found path.
    void StartWalk(Tolva_Vector_3 const& rxTarget)
    {
        World& rxWorld = World::Get();
        ASSERT_NE(rxWorld.RequestPath(kuSoldier, rxTarget, false, false), 0);
        RunNavigation();
        rxWorld.ClearQueries(kuSoldier);
        rxWorld.BeginTraversal(kuSoldier, 0.0f, Tolva_Vector_3());
        ZT_Behaviour_Movement& rxMovement = *m_pxBrain->GetMovementBehaviour();
        for (int i = 0; i < 4 && !rxMovement.IsTraversing(); ++i)
            rxMovement.ThreadedUpdate(0.1f);
        ASSERT_TRUE(rxMovement.IsTraversing());
    }

    ThreatNamed m_xWorld;
    AtOrigin m_xOrigin;
    Kovo_Project_Brain* m_pxBrain = nullptr;
    ZT_ServerEntity_Squad* m_pxSquad = nullptr;
    std::unique_ptr<Board> m_pxBoard;
};

TEST_F(ZT_AggressiveSearchWorldTest, TheThreatIsItsVisionRecordAndTheBrainsKnownStateAndTheSearchStartsOnThem)
{
    World& rxWorld = World::Get();
    EXPECT_FALSE(rxWorld.HasThreatVisionRecord(kuSoldier));
    EXPECT_EQ(rxWorld.GetThreatLastKnownState(kuSoldier), -1) << "no record: no state";
    EXPECT_EQ(rxWorld.GetThreatVisionLevel(kuSoldier), 0.0f);

    ZT_Knowledge_RelocationData& rxRecord = RegisterThreat();
    rxRecord.m_fDetectionRatio = 0.4f;
    rxRecord.m_xLKP = Tolva_Vector_3(9.0f, 0.0f, 9.0f);
    EXPECT_TRUE(rxWorld.HasThreatVisionRecord(kuSoldier));
    EXPECT_EQ(rxWorld.GetThreatLastKnownState(kuSoldier), -1) << "none known yet";
    m_pxBrain->SetKnownLKPState(kuThreat, 2);
    EXPECT_EQ(rxWorld.GetThreatLastKnownState(kuSoldier), 2);
    EXPECT_FLOAT_EQ(rxWorld.GetThreatVisionLevel(kuSoldier), 0.4f);
    EXPECT_EQ(rxWorld.GetThreatVisionPosition(kuSoldier).x, 9.0f);

    // The soldier's own sighting: its time is the sighting, and one handled
    // this frame is a threat seen.
    EXPECT_EQ(rxWorld.GetThreatSighting(kuSoldier), 0.0f);
    EXPECT_FALSE(rxWorld.CanSeeAnyThreat(kuSoldier));
    ZT_Knowledge_Vision& rxVision = *ZT_Knowledge_Vision::Find(kuThreat);
    rxVision.UpdateSighting(kuSoldier, rxRecord.m_xLKP, true, false, false, 0.0f);
    EXPECT_EQ(rxWorld.GetThreatSighting(kuSoldier), 50.0f);
    EXPECT_FALSE(rxWorld.CanSeeAnyThreat(kuSoldier)) << "an aided sighting is not seeing";
    rxVision.UpdateSighting(kuSoldier, rxRecord.m_xLKP, false, false, false, 51.0f);
    rxVision.GetSighting(kuSoldier)->fLastHandledTime = 51.0f;
    EXPECT_TRUE(rxWorld.CanSeeAnyThreat(kuSoldier));

    // The squad search found through the squad's tracked behaviour; the
    // search passes its record and state test and starts.
    Board& rxBoard = StartBoard();
    EXPECT_EQ(rxWorld.GetSquadSearch(kuSoldier), &rxBoard);
    rxVision.GetSighting(kuSoldier)->fLastHandledTime = 60.0f;
    ZT_BehaviourParams_BTA_Aggressive_Search xParams;
    ZT_Behaviour_BTA_Aggressive_Search xSearch(*m_pxBrain);
    xSearch.HandleParams(&xParams);
    xSearch.Activate();
    EXPECT_FALSE(xSearch.HasFailed());
    EXPECT_EQ(xSearch.GetState(), ZT_Behaviour_BTA_Aggressive_Search::AGGRESSIVE_SEARCH_START);
    EXPECT_EQ(xSearch.GetThreatPosition().x, m_pxBrain->GetBestThreatPosition(false).x);
    rxBoard.Deactivate();
    EXPECT_EQ(rxWorld.GetSquadSearch(kuSoldier), nullptr) << "a search no longer tracked is no board";
    xSearch.Deactivate();
}

TEST_F(ZT_AggressiveSearchWorldTest, TheQueryRunsOnTheNavigationUpdateAndTheWalkIsTheMovements)
{
    World& rxWorld = World::Get();
    World::Query xQuery;
    xQuery.xStart = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    xQuery.fMinTravel = 4.0f;
    xQuery.fRange = 8.0f;
    ASSERT_TRUE(rxWorld.StartQuery(kuSoldier, xQuery));
    Tolva_Vector_3 xFound;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAttractor;
    int iStatus = rxWorld.PollQuery(kuSoldier, xFound, xAttractor);
    for (int i = 0; i < 64 && iStatus == World::QUERY_SEARCHING; ++i)
    {
        Tolva_AI_Navigation_System::Update();
        iStatus = rxWorld.PollQuery(kuSoldier, xFound, xAttractor);
    }
    ASSERT_EQ(iStatus, World::QUERY_FOUND);
    // A waypoint of the grid at least the minimum travel away along it.
    EXPECT_GE(std::fabs(xFound.x - 2.0f) + std::fabs(xFound.z - 2.0f), 4.0f - 1e-3f);
    EXPECT_EQ(xFound.x, std::round(xFound.x));
    rxWorld.ClearQueries(kuSoldier);
    EXPECT_EQ(rxWorld.PollQuery(kuSoldier, xFound, xAttractor), World::QUERY_NONE) << "the query went back";

    // The walk there: the movement's search with the world's functors.
    ZT_Behaviour_Movement& rxMovement = *m_pxBrain->GetMovementBehaviour();
    int const iPath = rxWorld.RequestPath(kuSoldier, xFound, false, true);
    ASSERT_TRUE(iPath == 1 || iPath == 2) << iPath;
    EXPECT_TRUE(rxWorld.HasPathFunctor(kuSoldier));
    EXPECT_EQ(rxMovement.GetArrivalRange(), 0.2f);
    RunNavigation();
    EXPECT_EQ(rxWorld.PollPath(kuSoldier), 1);
    EXPECT_GT(rxWorld.GetPathLength(kuSoldier), 2.0f);
    rxWorld.ClearQueries(kuSoldier);
    EXPECT_FALSE(rxWorld.HasPathFunctor(kuSoldier));
    EXPECT_TRUE(rxWorld.IsMovementFinished(kuSoldier)) << "nothing started yet";
    rxWorld.BeginTraversal(kuSoldier, 0.0f, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(rxWorld.IsMovementFinished(kuSoldier)) << "a start is pending";
    EXPECT_TRUE(rxMovement.HasStopOrientation());

    // A new path while the movement still searches with the old functors
    // stops that search before they go.
    ASSERT_TRUE(rxWorld.RequestPath(kuSoldier, Tolva_Vector_3(10.0f, 0.0f, 10.0f), false, false) != 0);
    ASSERT_TRUE(rxWorld.RequestPath(kuSoldier, Tolva_Vector_3(9.0f, 0.0f, 2.0f), false, false) != 0);
    rxWorld.ClearQueries(kuSoldier);
    EXPECT_EQ(rxMovement.GetSearchFunctor(), nullptr);
    EXPECT_EQ(rxMovement.GetRefineFunctor(), nullptr);
}

TEST_F(ZT_AggressiveSearchWorldTest, StanceAimAndDressingAreTheActorsAndTheBrains)
{
    World& rxWorld = World::Get();
    ZT_ServerEntity_Actor& rxActor = *ZT_ServerEntity_Actor::FindActor(kuSoldier);
    rxActor.SetStance(0, false, true);
    EXPECT_FALSE(rxWorld.IsStanding(kuSoldier));
    rxWorld.StandUp(kuSoldier);
    EXPECT_TRUE(rxWorld.IsStanding(kuSoldier));

    ZT_Behaviour_BTA_FireWeapon* const pxFire = m_pxBrain->GetFireWeaponBehaviour();
    ASSERT_NE(pxFire, nullptr);
    pxFire->RequestStartAiming(false);
    ASSERT_TRUE(pxFire->IsAimingRequested());
    rxWorld.StopAiming(kuSoldier);
    EXPECT_FALSE(pxFire->IsAimingRequested());

    rxWorld.PlayDressing(kuSoldier, 18, 0.0f);
    EXPECT_EQ(rxActor.GetBehaviourDressingAnimation(), 18);
    unsigned int uFlags = 0;
    EXPECT_FALSE(rxWorld.GetClientAnimationFlags(kuSoldier, uFlags)) << "no client half here";
    EXPECT_FALSE(rxWorld.IsSequencePlaying(kuSoldier));
}

// The soldier's body follows the path its movement walks: the physics
// handler reads the walk and the nearest point on it.
TEST_F(ZT_AggressiveSearchWorldTest, TheBodyFollowsThePathTheMovementWalks)
{
    ZT_Actor_PhysicsObjectHandler_Neighbours const& rxBody = ZT_Actor_PhysicsObjectHandler_Neighbours::Get();
    Tolva_Vector_3 xOnPath;
    Tolva_EntityFindCache xLookup;
    EXPECT_FALSE(rxBody.IsFollowingPath(kuSoldier, xLookup));
    EXPECT_FALSE(rxBody.GetNearestPointOnPath(kuSoldier, Tolva_Vector_3(), xOnPath));
    StartWalk(Tolva_Vector_3(9.0f, 0.0f, 2.0f));
    ZT_Behaviour_Movement& rxMovement = *m_pxBrain->GetMovementBehaviour();
    EXPECT_TRUE(rxBody.IsFollowingPath(kuSoldier, xLookup)) << "the kept lookup sees the walk start";
    ASSERT_TRUE(rxBody.GetNearestPointOnPath(kuSoldier, Tolva_Vector_3(), xOnPath));
    EXPECT_EQ(xOnPath.x, rxMovement.GetNearestPointOnPath().x);
    EXPECT_FALSE(rxBody.IsFollowingPath(kuSoldier + 1, xLookup)) << "nobody";
}

// Look processing measures beside the path the movement walks, and the look
// handler makes the job that does it.
TEST_F(ZT_AggressiveSearchWorldTest, TheLookJobMeasuresBesideThePathTheMovementWalks)
{
    // The soldier's record stands in for the AI snapshot; the path is the walk's.
    class Owner final : public ZT_LookProcessingNeighbours
    {
    public:
        bool GetOwner(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
        {
            rxPosition = ZT_ServerEntity_Actor::FindActor(uGuid)->GetPosition();
            return true;
        }
    } xOwner;
    ZT_LookProcessingNeighbours::Install(&xOwner);
    ZT_Agent_LookProcessing xJob(kuSoldier);
    ZT_LookProcessingNeighbours::PathFacts xFacts;
    EXPECT_FALSE(xOwner.GetPathFacts(kuSoldier, ZT_Agent_LookProcessing::kfPathSearchRange, xFacts));
    xJob.Execute();
    EXPECT_EQ(xJob.GetSideClearance(0), 0.0f) << "measured only along a path";

    StartWalk(Tolva_Vector_3(9.0f, 0.0f, 2.0f));
    ASSERT_TRUE(xOwner.GetPathFacts(kuSoldier, ZT_Agent_LookProcessing::kfPathSearchRange, xFacts));
    EXPECT_TRUE(xFacts.bFollowing);
    EXPECT_TRUE(xFacts.bLinkKind1) << "the standard traverser walks it";
    EXPECT_LT((xFacts.xNearestOnPath - Tolva_Vector_3(2.0f, 0.0f, 2.0f)).Magnitude(), 1.0f);
    xJob.Execute();
    EXPECT_EQ(xJob.GetSideClearance(0), ZT_Agent_LookProcessing::kfProbeLength) << "nothing beside the path";
    EXPECT_EQ(xJob.GetLookFromPosition().y, xFacts.xNearestOnPath.y - ZT_Agent_LookProcessing::kfPathPointRaise);
    ZT_LookProcessingNeighbours::Install(nullptr);

    // Each activation of the look handler makes its job afresh.
    auto* const pxLook = static_cast<ZT_Behaviour_BTA_LookHandler*>(m_pxBrain->GetLookHandler());
    ASSERT_NE(pxLook, nullptr);
    pxLook->Activate();
    unsigned int const uJobs = Kovo_Project_System::GetNumAgents();
    ASSERT_NE(pxLook->GetLookAgent(), nullptr);
    EXPECT_EQ(pxLook->GetLookAgent()->GetOwnerGuid(), kuSoldier);
    pxLook->Activate();
    EXPECT_EQ(Kovo_Project_System::GetNumAgents(), uJobs) << "the old job went";
    ASSERT_NE(pxLook->GetLookAgent(), nullptr);
}

// A squad's members answer from their brains: the squad's alerted flag is
// mirrored into a joining member's brain, a new best threat restarts an idle
// member's tree, and a walking member moves the squad.
TEST_F(ZT_AggressiveSearchWorldTest, TheSquadAsksItsMembersBrains)
{
    ZT_Squad_Neighbours& rxSquads = ZT_Squad_Neighbours::Get();
    ZT_ServerEntity_Actor& rxJoiner = MakeActor(kuSoldier + 1, Tolva_Vector_3(4.0f, 0.0f, 2.0f));
    rxJoiner.SetAllegiance(ZT_ServerEntity_Squad::kuAxisAllegiance);
    Kovo_Project_Brain& rxJoinerBrain = *rxJoiner.GetProjectBrain();
    ASSERT_FALSE(rxJoinerBrain.WasAlerted());
    m_pxSquad->SetFlags(m_pxSquad->GetFlags() | ZT_ServerEntity_Squad::kuFlagMirrorToBrain);
    unsigned char aucPayload[8] = {1, 0, 0, 0};
    unsigned int const uJoiner = kuSoldier + 1;
    std::memcpy(aucPayload + 4, &uJoiner, sizeof uJoiner);
    Tolva_Message xJoin;
    xJoin.usMsgID = ZT_ServerEntity_Squad::kusMsgAddRemoveMember;
    xJoin.uDataSize = sizeof aucPayload;
    xJoin.pData = aucPayload;
    m_pxSquad->HandleMessage(&xJoin);
    ASSERT_TRUE(m_pxSquad->IsMemberOfSquad(uJoiner));
    EXPECT_TRUE(rxJoinerBrain.WasAlerted());
    // A member's brain takes it again after a load.
    ASSERT_FALSE(m_pxBrain->WasAlerted());
    m_pxBrain->PostLoadInitialise();
    EXPECT_TRUE(m_pxBrain->WasAlerted());
    m_pxBrain->ClearWasAlerted();

    // The restart takes the tree the member runs; a busy member keeps it.
    Kovo_Behaviour* const pxRoot = m_pxBrain->CreateBehaviour(ZT_Behaviour_BTA_Aggressive_Search::kuTypeID);
    ASSERT_NE(pxRoot, nullptr);
    pxRoot->SetBTHashID(0x7E5Eu);
    ASSERT_TRUE(m_pxBrain->PushBehaviour(pxRoot, false));
    ZT_ServerEntity_Actor& rxSoldier = *ZT_ServerEntity_Actor::FindActor(kuSoldier);
    m_pxBrain->SetBusyCount(1);
    rxSquads.RestartTree(rxSoldier);
    EXPECT_EQ(m_pxBrain->GetPendingTree(), 0u);
    m_pxBrain->SetBusyCount(0);
    rxSquads.RestartTree(rxSoldier);
    EXPECT_EQ(m_pxBrain->GetPendingTree(), 0x7E5Eu);
    m_pxBrain->SetPendingTree(0, false);

    // Walking members move the squad.
    Tolva_Any_Type xMoving;
    ASSERT_TRUE(m_pxSquad->GetProperty(0xE025056Eu, xMoving, Tolva_Any_Type()));
    bool bMoving = true;
    ASSERT_TRUE(xMoving.GetValue(bMoving));
    EXPECT_FALSE(bMoving);
    StartWalk(Tolva_Vector_3(9.0f, 0.0f, 2.0f));
    EXPECT_TRUE(rxSquads.IsMoving(rxSoldier));
    ASSERT_TRUE(m_pxSquad->GetProperty(0xE025056Eu, xMoving, Tolva_Any_Type()));
    ASSERT_TRUE(xMoving.GetValue(bMoving));
    EXPECT_TRUE(bMoving);
    EXPECT_FALSE(rxSquads.IsAwareOfTarget(rxSoldier)) << "no threat known";
}

// The suspicious search locks the free cover points ahead of the soldier as
// the aggressive search does.
TEST_F(ZT_AggressiveSearchWorldTest, TheSuspiciousSearchLocksAsTheAggressiveSearchLocks)
{
    class OneCoverPoint final : public World
    {
    public:
        void VisitCoverPoints(Tolva_Vector_3 const&, float, void* pContext, bool (*pfVisit)(void*, CoverPoint const&)) const override
        {
            pfVisit(pContext, CoverPoint{Tolva_Vector_3(2.0f, 0.0f, 6.0f), true, false, false});
        }
        bool IsAttractorNear(Tolva_Vector_3 const&, float) const override { return false; }
        void LockAttractors(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) override {}
    } xCover;
    World::Install(&xCover);
    Tolva_Vector_3 const xPoint(2.0f, 0.0f, 6.0f);
    ASSERT_FALSE(ZT_LockSpace::IsLocked(xPoint, ZT_LockSpace::kuNoOwner, 247, ZT_LockSpace::GetLockSizeStandard()));
    ZT_SuspiciousSearch_Neighbours::Get().LockNearbySearchPoints(kuSoldier);
    EXPECT_TRUE(ZT_LockSpace::IsLocked(xPoint, ZT_LockSpace::kuNoOwner, 247, ZT_LockSpace::GetLockSizeStandard()));
    World::Install(&m_xWorld);
}
} // namespace zt_aggressive_search_world_test
