// Location defend's default world on a waypoint grid: the searches it holds
// for a soldier are the navigation's (the route toward the threat, the
// movement's route to a cover point with its status, the cover search),
// and letting them go leaves nothing held; the cover search is offered the
// live cover points near a waypoint; a movement that was never asked to
// start has no start pending; the threat record, and what the actor brain
// learns from, are vision's own last-known-position record; the stance and
// the dressings reach the soldier, and his facts show the dressing he was
// asked for, whether his client half plays it, and his facing.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_location_defend_neighbours_test
{
namespace
{
using World = ZT_LocationDefend_Neighbours;
constexpr unsigned int kuCover = 8761;

class LocationDefendWorldTest : public ZT_SoldierOnGridTestFixture
{
protected:
    void TearDown() override
    {
        if (m_pxBrain)
            World::Get().ResetSearches(*m_pxBrain);
        m_pxCover.reset();
        ZT_SoldierOnGridTestFixture::TearDown();
    }

    std::unique_ptr<ZT_ServerNode_Coverpoint> m_pxCover;
};

TEST_F(LocationDefendWorldTest, TheRoutesAreTheNavigationsAndTheirStatusReachesTheNode)
{
    World& rxWorld = World::Get();
    float fLength = -1.0f;
    EXPECT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), -1) << "no route asked";
    rxWorld.StartRouteToThreat(*m_pxBrain, Tolva_Vector_3(9.0f, 0.0f, 2.0f));
    RunNavigation();
    ASSERT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), 1);
    EXPECT_GE(fLength, 6.9f) << "at least the straight way along the grid";

    m_pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
    // 0.45 m off its waypoint: resolving would pull it 0.1 m in.
    m_pxCover->SetPosition(Tolva_Vector_3(8.45f, 0.0f, 8.0f));
    m_pxCover->SetOrientation(Tolva_Quat());
    Tolva_ServerEntity_Node::BuildKDTree();
    rxWorld.StartRouteToCover(*m_pxBrain, kuCover);
    ZT_Behaviour_Movement const& rxMove = *m_pxBrain->GetMovementBehaviour();
    auto const* const pxPath = dynamic_cast<Tolva_Navigation::FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr) << "the movement searches with the world's path";
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f) << "the ends are placed with the destination unresolved";
    auto const* const pxSearchParams = dynamic_cast<Tolva_Navigation::ZT_TestParams const*>(&pxPath->GetTestParams());
    ASSERT_NE(pxSearchParams, nullptr) << "a copy of the game's parameters";
    EXPECT_FALSE(pxSearchParams->m_bWeightsAsCost) << "then the pair is swapped for the search";
    EXPECT_TRUE(pxSearchParams->m_bResolveDestination);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    EXPECT_EQ(dynamic_cast<Tolva_Navigation::ZT_TestParams const*>(&rxMove.GetRefineFunctor()->GetTestParams()), nullptr)
        << "the refinement takes the brain's own";
    RunNavigation();
    World::Movement xMove;
    rxWorld.GetMovement(*m_pxBrain, xMove);
    EXPECT_EQ(xMove.iPathStatus, 1) << "found: the node's route to cover goes on to the walk";
    EXPECT_GE(xMove.fPathLength, 8.8f) << "the found path, no shorter than the straight 8.8 m (a short walk crouches)";

    rxWorld.ResetSearches(*m_pxBrain);
    EXPECT_EQ(rxWorld.GetThreatRoute(*m_pxBrain, fLength), -1) << "let go";
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "the movement holds none of them";
}

TEST_F(LocationDefendWorldTest, ACoverSearchRunsToAnEndAndIsLetGo)
{
    World& rxWorld = World::Get();
    World::CoverResult xResult;
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1);
    World::CoverSearch xSearch;
    xSearch.xCentre = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    xSearch.xThreat = Tolva_Vector_3(11.0f, 0.0f, 11.0f);
    xSearch.fRadius = 75.0f;
    xSearch.fMinThreatDistanceSq = 100.0f;
    ASSERT_TRUE(rxWorld.StartCoverSearch(*m_pxBrain, xSearch));
    RunNavigation();
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_TRUE(xResult.iStatus == 0 || xResult.iStatus == 1) << "finished, found or not";
    EXPECT_EQ(xResult.uCover, 999u) << "the grid holds no cover point";
    rxWorld.ResetSearches(*m_pxBrain);
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1);
}

// The navigation's default offers the cover search every live, active cover
// point within the radius of the visited waypoint: one that covers from the
// threat and has an emerge point is taken; one switched off, or beyond the
// radius, is never scored.
TEST_F(LocationDefendWorldTest, TheCoverSearchIsOfferedTheLiveCoverPointsNearAWaypoint)
{
    using Tolva_Navigation::ZT_BreadthFirst_Cover_Functor;
    Tolva_Vector_3 const xThreat(11.0f, 0.0f, 2.0f);
    auto const MakeCover = [](unsigned int uGuid, Tolva_Vector_3 const& rxAt, bool bActive) {
        auto pxCover = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, uGuid);
        pxCover->SetPosition(rxAt);
        // Facing +x, toward the threat.
        pxCover->SetOrientation(Tolva_Quat(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        Tolva_Vector_3 const axEmerge[1] = {rxAt + Tolva_Vector_3(0.0f, 0.0f, 0.8f)};
        Tolva_Vector_3 const axAngles[1] = {Tolva_Vector_3()};
        pxCover->SetEmergePoints(axEmerge, axAngles, 1);
        pxCover->SetEntityActive(bActive);
        return pxCover;
    };
    struct Case
    {
        Tolva_Vector_3 xCover;
        bool bActive;
        float fRadius;
        unsigned int uFound;
    };
    for (Case const& rxCase : {Case{Tolva_Vector_3(1.2f, 0.0f, 1.0f), true, 0.6f, kuCover}, Case{Tolva_Vector_3(1.2f, 0.0f, 1.0f), false, 0.6f, 999u},
                               Case{Tolva_Vector_3(2.5f, 0.0f, 1.0f), true, 0.6f, 999u}})
    {
        m_pxCover = MakeCover(kuCover, rxCase.xCover, rxCase.bActive);
        Tolva_ServerNode_Coverpoint::BuildKDTree();
        ZT_BreadthFirst_Cover_Functor xSearch;
        xSearch.Initialise(Tolva_Vector_3(1.0f, 0.0f, 1.0f), &xThreat, 1, kuSoldier, 75.0f);
        ZT_Navigation_Neighbours::Get().FindCoverPoints(Tolva_Vector_3(1.0f, 0.0f, 1.0f), rxCase.fRadius, xSearch);
        EXPECT_EQ(xSearch.m_uBestCoverGuid, rxCase.uFound) << rxCase.xCover.x << (rxCase.bActive ? " on" : " off");
        EXPECT_EQ(xSearch.HasFoundPosition(), rxCase.uFound != 999u) << "covers from the threat and sees it from an emerge point";
        m_pxCover.reset();
    }
    Tolva_ServerNode_Coverpoint::BuildKDTree();
}

TEST_F(LocationDefendWorldTest, AMovementNeverAskedToStartHasNoStartPending)
{
    World::Movement xMove;
    World::Get().GetMovement(*m_pxBrain, xMove);
    ASSERT_TRUE(xMove.bExists);
    EXPECT_FALSE(xMove.bStartPending) << "the start animation's flag is not a start asked for";
    EXPECT_TRUE(xMove.bFinished);
    m_pxBrain->GetMovementBehaviour()->StartPathTraversal();
    World::Get().GetMovement(*m_pxBrain, xMove);
    EXPECT_TRUE(xMove.bStartPending || xMove.bMovingOnPath) << "asked: pending until it sets out";
    EXPECT_FALSE(xMove.bFinished);
}

TEST_F(LocationDefendWorldTest, TheThreatRecordAndTheLearnedStateAreVisionsOwnRecord)
{
    constexpr unsigned int kuThreat = 8762;
    Kovo_Project_BrainNeighbours const& rxBrainWorld = Kovo_Project_BrainNeighbours::Get();
    World::ThreatRecord xRecord;
    Kovo_Project_BrainNeighbours::LKPFacts xFacts;
    EXPECT_FALSE(World::Get().GetThreatRecord(*m_pxBrain, kuThreat, xRecord)) << "no vision record";
    EXPECT_FALSE(rxBrainWorld.GetLKPFacts(kuThreat, kuSoldier, xFacts));
    ZT_Knowledge_Vision::RegisterTarget(kuThreat);
    ZT_Knowledge_RelocationData& rxLKP = ZT_Knowledge_Vision::Find(kuThreat)->GetRelocationData();
    rxLKP.m_eState = LKP_STATE_COMBAT;
    rxLKP.m_fDetectionRatio = 0.75f;
    rxLKP.m_fTriangulationRatio = 0.5f;
    rxLKP.m_uAssociatedGuid = 8763;
    rxLKP.m_uOfficerWhistleGuid = 8764;
    ASSERT_TRUE(World::Get().GetThreatRecord(*m_pxBrain, kuThreat, xRecord));
    EXPECT_EQ(xRecord.iValidation, 4);
    EXPECT_EQ(xRecord.fDetection, 0.75f);
    EXPECT_EQ(xRecord.fConfirmed, 0.5f);
    EXPECT_EQ(xRecord.uValidator, 8763u);
    EXPECT_EQ(xRecord.uWhistler, 8764u);
    ASSERT_TRUE(rxBrainWorld.GetLKPFacts(kuThreat, kuSoldier, xFacts));
    EXPECT_EQ(xFacts.uState, 4u);
    EXPECT_FALSE(xFacts.bSawSinceLastSighting) << "the soldier has no sighting of it";
    // An officer's whistle goes on the record, by him and now.
    Tolva_TimersTestAccess::SetLocalScaledTime(12.5f);
    World::Get().RegisterWhistle(*m_pxBrain, kuThreat);
    EXPECT_EQ(rxLKP.m_uOfficerWhistleGuid, kuSoldier);
    EXPECT_FLOAT_EQ(rxLKP.m_fOfficerWhistleTime, 12.5f);
    Tolva_Timers::Test_Reset();
    World::Get().RegisterWhistle(*m_pxBrain, kuThreat + 1);   // no record: nothing
    rxLKP.m_bActive = false;
    EXPECT_FALSE(rxBrainWorld.GetLKPFacts(kuThreat, kuSoldier, xFacts)) << "a record no longer active teaches nothing";
    ZT_Knowledge_Vision::UnregisterTarget(kuThreat);
    // The soldier learns while it lives.
    ZT_ServerEntity_Actor& rxSoldier = *ZT_ServerEntity_Actor::FindActor(kuSoldier);
    rxSoldier.SetHealth(1.0f);
    EXPECT_TRUE(rxBrainWorld.CanLearn(kuSoldier));
    rxSoldier.SetHealth(0.0f);
    EXPECT_FALSE(rxBrainWorld.CanLearn(kuSoldier));
    EXPECT_FALSE(rxBrainWorld.CanLearn(kuThreat)) << "no actor";
    EXPECT_FALSE(rxBrainWorld.IsAware(kuSoldier)) << "its brain knows of nobody";
}

// The soldier's reaction facts are its brain's reaction map's and its
// investigation facts the AI system's investigation manager's.
TEST_F(LocationDefendWorldTest, TheSoldiersReactionAndInvestigationFactsAreItsBrainsAndTheManagers)
{
    ZT_Investigation_Manager& rxManager = Kovo_Project_System::GetInvestigationManager();
    rxManager.Reset();
    World::Actor xOwn;
    ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
    EXPECT_FALSE(xOwn.bReacting || xOwn.bInvestigating || xOwn.bAnyInvestigation);
    EXPECT_EQ(xOwn.uReactionEvent, 0u);
    rxManager.MapSoldier(kuSoldier + 1, 4);
    ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
    EXPECT_FALSE(xOwn.bInvestigating) << "another soldier's investigation";
    rxManager.MapSoldier(kuSoldier, 4);
    ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
    EXPECT_TRUE(xOwn.bInvestigating);
    World::Get().StopReaction(*m_pxBrain);   // nothing running: nothing to stop
    EXPECT_EQ(m_pxBrain->GetReactionMap().GetNumRunningReactions(), 0u);
    rxManager.Reset();
}

// The cover search knows the searching actor's waypoint (for its zone) and
// side (for the cover points it may use), and avoids heavy waypoints unless
// the actor stands on one; an unknown actor leaves the defaults.
TEST_F(LocationDefendWorldTest, TheCoverSearchKnowsTheSearchingActorsWaypointAndSide)
{
    using Tolva_Navigation::ZT_BreadthFirst_Cover_Functor;
    ZT_ServerEntity_Actor* const pxActor = ZT_ServerEntity_Actor::FindActor(kuSoldier);
    ASSERT_NE(pxActor, nullptr);
    constexpr unsigned int kuWaypoint = 5;
    pxActor->SetCurrentWaypoint(kuWaypoint);
    Tolva_Vector_3 const xThreat(11.0f, 0.0f, 2.0f);
    struct Case
    {
        unsigned int uActor, uWeight;
        unsigned int uWaypoint, uAllegiance;
        bool bAvoidHeavy;
    };
    for (Case const& rxCase : {Case{kuSoldier, 0, kuWaypoint, pxActor->GetAllegianceID(), true},
                               Case{kuSoldier, 30, kuWaypoint, pxActor->GetAllegianceID(), false},
                               Case{kuSoldier + 1, 0, Tolva_Navigation::kusNoWaypoint, 0, true}})
    {
        Tolva_AI_Navigation_System::ResetWaypointWeight(kuWaypoint);
        Tolva_AI_Navigation_System::AddWaypointWeight(kuWaypoint, rxCase.uWeight);
        ZT_BreadthFirst_Cover_Functor xSearch;
        xSearch.Initialise(Tolva_Vector_3(2.0f, 0.0f, 2.0f), &xThreat, 1, rxCase.uActor, 75.0f);
        EXPECT_EQ(xSearch.m_uActorWaypoint, rxCase.uWaypoint) << rxCase.uActor << " weight " << rxCase.uWeight;
        EXPECT_EQ(xSearch.m_uActorAllegiance, rxCase.uAllegiance) << rxCase.uActor;
        EXPECT_EQ(xSearch.m_bAvoidHeavyWaypoints, rxCase.bAvoidHeavy) << rxCase.uActor << " weight " << rxCase.uWeight;
    }
    Tolva_AI_Navigation_System::ResetWaypointWeight(kuWaypoint);
}
// A soldier's client half with a layer handler the test sets.
class LayeredClient final : public ZT_ClientEntity_Actor
{
public:
    explicit LayeredClient(unsigned int uGuid)
        : Tolva_ClientEntity_PhysicalObject(ZT_ServerEntity_Actor::kusClassID, uGuid), ZT_ClientEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid)
    {
        SetLayerHandler(&m_xLayers);
    }
    ~LayeredClient() override { SetLayerHandler(nullptr); }
    Tolva_Animation_Layer_Handler m_xLayers;
};

TEST_F(LocationDefendWorldTest, TheStanceAndTheDressingsReachTheSoldierAndHisFactsShowThem)
{
    World& rxWorld = World::Get();
    ZT_ServerEntity_Actor& rxSoldier = *ZT_ServerEntity_Actor::FindActor(kuSoldier);
    World::Actor xOwn;
    ASSERT_TRUE(rxWorld.GetActor(*m_pxBrain, kuSoldier, xOwn));
    EXPECT_EQ(xOwn.iDressing, 0) << "none asked for";
    EXPECT_FALSE(xOwn.bDressingPlaying) << "no client half";

    rxWorld.SetStance(*m_pxBrain, 0);
    EXPECT_EQ(rxSoldier.GetCurrentStance(), 0) << "crouching, as in cover";
    rxWorld.PlayDressing(*m_pxBrain, 16, 0.5f);
    EXPECT_EQ(rxSoldier.GetBehaviourDressingAnimation(), 16);
    EXPECT_FLOAT_EQ(rxSoldier.GetDressingParameter(), 0.5f) << "the angle travels with it";
    rxWorld.GetActor(*m_pxBrain, kuSoldier, xOwn);
    EXPECT_EQ(xOwn.iDressing, 16) << "a deactivation keeps only dressing 30";
    rxWorld.CancelDressing(*m_pxBrain);
    EXPECT_EQ(rxSoldier.GetBehaviourDressingAnimation(), 0);
    rxWorld.SetDressingAngle(*m_pxBrain, -1.5707964f);
    EXPECT_FLOAT_EQ(m_pxBrain->GetDressingAngle(), -1.5707964f) << "a left peek's angle";

    // Turned to face +x: the forward axis the hiding dressing's angle is measured from.
    rxSoldier.TeleportTo(rxSoldier.GetPosition(), Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f), false);
    rxWorld.GetActor(*m_pxBrain, kuSoldier, xOwn);
    EXPECT_NEAR(xOwn.xForward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xOwn.xForward.z, 0.0f, 1e-5f);
}

// Answers fixed animation flags for every client actor.
class FixedAnimFlags final : public ZT_ClientActor_AnimFlagNeighbours
{
public:
    bool GetAnimationFlags(ZT_ClientEntity_Actor const&, uint64_t& ruFlags) override
    {
        ruFlags = m_uFlags;
        return true;
    }
    uint64_t m_uFlags = 0;
};

// The dressing plays while the client half's layers hold the dressing
// sequence, never for another sequence; any sequence holds the AI; the
// client half's animation flags are its last frame's.
TEST_F(LocationDefendWorldTest, TheDressingPlaysWhileTheClientHalfHoldsTheDressingSequence)
{
    struct Case
    {
        char const* szWhat;
        unsigned int uSequence;
        bool bPlaying;
        bool bSequence;
    };
    constexpr Case kaxCases[] = {
        {"no sequence", 0u, false, false},
        {"the dressing sequence", ZT_ServerEntity_Actor::kuDressingSequence, true, true},
        {"another sequence", 0x376BEB7Eu, false, true},
    };
    for (Case const& rxCase : kaxCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        LayeredClient xClient(kuSoldier);
        if (rxCase.uSequence != 0u)
            Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xClient.m_xLayers, rxCase.uSequence, 0);
        World::Actor xOwn;
        ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
        EXPECT_TRUE(xOwn.bClient);
        EXPECT_EQ(xOwn.bDressingPlaying, rxCase.bPlaying);
        EXPECT_EQ(xOwn.bClientSequence, rxCase.bSequence);
    }
    World::Actor xOwn;
    ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
    EXPECT_FALSE(xOwn.bClient) << "its client half is gone";
    EXPECT_EQ(xOwn.uAnimationFlags, 0u);

    FixedAnimFlags xFlags;
    xFlags.m_uFlags = 0x1000u;   // cover ready
    ZT_ClientActor_AnimFlagNeighbours::Set(&xFlags);
    {
        LayeredClient xClient(kuSoldier);
        ASSERT_TRUE(World::Get().GetActor(*m_pxBrain, kuSoldier, xOwn));
        EXPECT_EQ(xOwn.uAnimationFlags, 0x1000u);
    }
    ZT_ClientActor_AnimFlagNeighbours::Set(nullptr);
}
} // namespace
} // namespace zt_location_defend_neighbours_test
