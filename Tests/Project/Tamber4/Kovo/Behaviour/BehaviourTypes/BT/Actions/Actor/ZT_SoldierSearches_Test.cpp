// The searches the patrol's and close combat's default worlds hold for a
// soldier on a waypoint grid: the patrol's route to its node is the
// movement's path with the route copy of the test parameters, close
// combat's cover search is the navigation's (finding the cover the
// navigation offers, counting close combat's lock kinds), its route to an attractor
// keeps the position, and letting any go leaves the movement holding nothing.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierSearches.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_LocationDefend_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Patrol_Neighbours.h"
#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace zt_soldier_searches_test
{
namespace
{
using namespace Tolva_Navigation;

// Each test drives one of the behaviours' neighbours singletons with the brain of the fixture's
// soldier. It starts a search, lets RunNavigation carry it forward, then reads the outcome through
// the same singleton and, for routes, from the movement behaviour underneath. The singletons and
// the installed navigation neighbours are shared by the whole process, so the teardowns stop what
// a test left running while the brain and the navigation still exist. The cover tests put a stub
// with a single cover point in place of the navigation's own answers, and that stub must be
// uninstalled before its node is destroyed.
class SoldierSearchesTest : public ZT_SoldierOnGridTestFixture
{
protected:
    // Runs even when a fatal assertion ended SetUp early, hence the check for a null brain. The
    // searches are let go first because the base teardown ends the session and shuts the
    // navigation down.
    void TearDown() override
    {
        if (m_pxBrain)
        {
            ZT_Patrol_Neighbours::Get().StopRoute(*m_pxBrain);
            ZT_CloseCombat_Neighbours::Get().StopCoverSearch(*m_pxBrain);
            // An empty functor set is enough here: releasing it also clears the movement's search,
            // as the attractor test checks.
            ZT_CloseCombat_Neighbours::Functors xNone;
            ZT_CloseCombat_Neighbours::Get().ReleaseFunctors(*m_pxBrain, xNone);
        }
        ZT_Navigation_Neighbours::Install(nullptr);
        ZT_SoldierOnGridTestFixture::TearDown();
    }
};

// The route must carry the game's own parameter type into both of the movement's functors, and
// must overwrite what the movement was set to before.
TEST_F(SoldierSearchesTest, ThePatrolRouteIsTheMovementsPathWithWeightsAsCostAndTheNodeUnresolved)
{
    ZT_Patrol_Neighbours& rxWorld = ZT_Patrol_Neighbours::Get();
    ZT_Patrol_Neighbours::Node xNode;
    xNode.xPosition = Tolva_Vector_3(8.45f, 0.0f, 8.0f); // resolving would pull it 0.1 m in
    // Stance and speed get different values, so that mixing them up would fail the checks below.
    xNode.uEndStance = 1;
    xNode.uEndSpeed = 2;
    ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
    // Follow mode is switched on first, so finding it off afterwards proves that StartRoute
    // cleared it and not that it was off by default.
    rxMove.SetFollowMode(true);
    rxWorld.StartRoute(*m_pxBrain, xNode);

    // The cast gives null for a missing functor as well as for one of another type, so the
    // assertion covers both.
    auto const* const pxPath = dynamic_cast<FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr) << "the movement searches with the world's path";
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    // The search and refine functors each have their own parameters, so both are checked. Had a
    // copy kept only the TestParams base, the cast to ZT_TestParams would give null.
    for (TestParams const* pxParams : {&pxPath->GetTestParams(), &rxMove.GetRefineFunctor()->GetTestParams()})
    {
        auto const* const pxGame = dynamic_cast<ZT_TestParams const*>(pxParams);
        ASSERT_NE(pxGame, nullptr) << "a copy of the game's parameters";
        EXPECT_TRUE(pxGame->m_bWeightsAsCost);
        EXPECT_FALSE(pxGame->m_bResolveDestination);
    }
    EXPECT_FLOAT_EQ(rxMove.GetArrivalRange(), 0.15f);
    EXPECT_EQ(rxMove.GetEndStance(), 1);
    EXPECT_EQ(rxMove.GetEndSpeed(), 2);
    EXPECT_FALSE(rxMove.IsFollowMode());

    RunNavigation();
    ZT_Patrol_Neighbours::Movement xMovement;
    ASSERT_TRUE(rxWorld.GetMovement(*m_pxBrain, xMovement));
    EXPECT_EQ(xMovement.iSearchStatus, 1) << "found: the patrol goes on to the walk";

    // A second route replaces the first; stopping lets it go.
    rxWorld.StartRoute(*m_pxBrain, xNode);
    // The first route's path has been replaced by now, so the test asks the movement again and no
    // longer reads pxPath.
    EXPECT_NE(rxMove.GetSearchFunctor(), nullptr);
    rxWorld.StopRoute(*m_pxBrain);
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "the movement holds none of them";
    EXPECT_EQ(rxMove.GetRefineFunctor(), nullptr);
}

// Offers its cover point node, giving full cover, wherever the search looks.
struct OneCover : ZT_Navigation_Neighbours, ZT_CoverCandidate
{
    // Not owned. It must be set before the stub is installed, because the guid and position
    // getters use it unchecked.
    ZT_ServerNode_Coverpoint const* pxNode = nullptr;
    // The guid last passed to FindCurrentCover; zero means that no search has asked.
    unsigned int uAskedCurrent = 0;
    bool WaypointHasCover(unsigned int) override { return true; }
    // The current cover scores as the offered one (an equal score is taken).
    void FindCurrentCover(unsigned int uGuid, ZT_BreadthFirst_Cover_Functor& rxSearch) override
    {
        uAskedCurrent = uGuid;
        // The stub hands over itself whatever guid was asked for, so the current cover also
        // reports the node's guid.
        rxSearch.SetCurrentCover(*this);
    }
    // Position and radius are ignored, so the one candidate is put forward on every call.
    void FindCoverPoints(Tolva_Vector_3 const&, float, ZT_BreadthFirst_Cover_Functor& rxSearch) override { rxSearch.ConsiderCover(*this); }
    unsigned int GetGuid() const override { return pxNode->GetGuid(); }
    Tolva_Vector_3 GetPosition() const override { return pxNode->GetPosition(); }
    unsigned int GetNearestWaypoint() const override { return 999; }
    // This and the two answers below accept everything, so the candidate itself never gives a
    // reason to be turned down.
    bool CanUse(unsigned int) const override { return true; }
    bool ProvidesCoverFrom(Tolva_Vector_3 const&, bool) const override { return true; }
    bool ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const&) const override { return true; }
};

// The cover point at (9, 0, 2), offered to the cover search.
class CoverOfferedTest : public SoldierSearchesTest
{
protected:
    static constexpr unsigned int kuCover = 8762;
    // The node is placed before the tree of nodes is built, and the stub gets its node before it
    // is installed, so no search can meet a half-made cover.
    void SetUp() override
    {
        SoldierSearchesTest::SetUp();
        m_pxNode = std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, kuCover);
        m_pxNode->SetPosition(Tolva_Vector_3(9.0f, 0.0f, 2.0f));
        m_pxNode->SetOrientation(Tolva_Quat());
        Tolva_ServerEntity_Node::BuildKDTree();
        m_xCovers.pxNode = m_pxNode.get();
        ZT_Navigation_Neighbours::Install(&m_xCovers);
    }
    // The stub is uninstalled before the node goes because it keeps a raw pointer to it. The
    // location defend searches need the brain, so they are reset before the base teardown.
    void TearDown() override
    {
        if (m_pxBrain)
            ZT_LocationDefend_Neighbours::Get().ResetSearches(*m_pxBrain);
        ZT_Navigation_Neighbours::Install(nullptr);
        m_pxNode.reset();
        SoldierSearchesTest::TearDown();
    }
    std::unique_ptr<ZT_ServerNode_Coverpoint> m_pxNode;
    OneCover m_xCovers;
};

TEST_F(CoverOfferedTest, LocationDefendsCoverSearchTakesTheCurrentCover)
{
    ZT_LocationDefend_Neighbours& rxWorld = ZT_LocationDefend_Neighbours::Get();
    for (unsigned int const uCurrent : {999u, 8763u})
    {
        // Cleared on each pass, so the check below sees only what this search asked.
        m_xCovers.uAskedCurrent = 0;
        ZT_LocationDefend_Neighbours::CoverSearch xSearch;
        xSearch.xCentre = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
        xSearch.xThreat = Tolva_Vector_3(6.0f, 0.0f, 10.0f);
        xSearch.fRadius = 75.0f;
        xSearch.uCurrentCover = uCurrent;
        ASSERT_TRUE(rxWorld.StartCoverSearch(*m_pxBrain, xSearch));
        // Checked before the navigation runs, so the current cover must be asked for within
        // StartCoverSearch. Guid 999 leaves the field at 0, while 8763 is recorded as it is.
        EXPECT_EQ(m_xCovers.uAskedCurrent, uCurrent == 999u ? 0u : uCurrent) << "999: no current cover to score";
        RunNavigation();
        ZT_LocationDefend_Neighbours::CoverResult xResult;
        rxWorld.GetCoverResult(*m_pxBrain, xResult);
        // Both passes end at the same guid: with 8763 the current cover is the stub as well, and
        // it reports kuCover.
        EXPECT_EQ(xResult.uCover, kuCover) << uCurrent;
    }
}

TEST_F(CoverOfferedTest, CloseCombatsCoverSearchFindsTheNavigationsCoverAndCountsItsOwnLockKinds)
{
    ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
    ZT_CloseCombat_Neighbours::CoverResult xResult;
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1) << "none asked";
    ZT_CloseCombat_Neighbours::CoverSearch xSearch;
    xSearch.xCentre = Tolva_Vector_3(2.0f, 0.0f, 2.0f);
    xSearch.xThreat = Tolva_Vector_3(6.0f, 0.0f, 10.0f); // 8.5 m from the cover
    xSearch.fRadius = 15.0f;
    // Compared as a square: 7.5 squared is 56.25, and the cover at (9, 2) is 3 squared plus 8
    // squared, or 73, from the threat at (6, 10), so it is far enough.
    xSearch.fMinThreatDistanceSq = 7.5f * 7.5f;
    ASSERT_TRUE(rxWorld.StartCoverSearch(*m_pxBrain, xSearch));
    RunNavigation();
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, 1);
    EXPECT_EQ(xResult.uCover, kuCover);
    EXPECT_FALSE(xResult.bLocked);

    // Another actor's lock there counts when close combat's kinds hold it.
    struct Lock
    {
        uint16_t usKind;
        bool bLocked;
    };
    for (Lock const l : {Lock{3, false}, Lock{0, true}})
    {
        // The lock belongs to guid 8761, not to the soldier. No new search is started, so
        // GetCoverResult has to look at the locks anew on each call.
        unsigned int uLock = ZT_LockSpace::RegisterLock(m_pxNode->GetPosition(), kuSoldier + 1, l.usKind, ZT_LockSpace::GetLockSizeCover());
        rxWorld.GetCoverResult(*m_pxBrain, xResult);
        EXPECT_EQ(xResult.bLocked, l.bLocked) << l.usKind;
        // Removed on each pass, so that the next result comes from its own lock kind alone.
        ZT_LockSpace::RemoveLock(uLock);
    }

    rxWorld.StopCoverSearch(*m_pxBrain);
    rxWorld.GetCoverResult(*m_pxBrain, xResult);
    EXPECT_EQ(xResult.iStatus, -1) << "let go";
}

TEST_F(SoldierSearchesTest, CloseCombatsRouteToAnAttractorKeepsItsPositionUntilReleased)
{
    ZT_CloseCombat_Neighbours& rxWorld = ZT_CloseCombat_Neighbours::Get();
    ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
    rxWorld.StartRouteTo(*m_pxBrain, Tolva_Vector_3(8.45f, 0.0f, 8.0f), true);
    auto const* const pxPath = dynamic_cast<FromToPathFindFunctor const*>(rxMove.GetSearchFunctor());
    ASSERT_NE(pxPath, nullptr);
    EXPECT_FLOAT_EQ(pxPath->GetDestinationPosition().x, 8.45f) << "not resolved onto its waypoint";
    EXPECT_FALSE(pxPath->GetTestParams().m_bResolveDestination);
    ASSERT_NE(rxMove.GetRefineFunctor(), nullptr);
    EXPECT_FALSE(rxMove.GetRefineFunctor()->GetTestParams().m_bResolveDestination);
    RunNavigation();
    ZT_CloseCombat_Neighbours::Route xRoute;
    rxWorld.GetRoute(*m_pxBrain, xRoute);
    EXPECT_EQ(xRoute.iStatus, 1);
    // A found route needs more than its end point, since the soldier starts at (2, 0, 2).
    EXPECT_GT(xRoute.uPoints, 1u);

    // Started again so that the release below has a live search to drop.
    rxWorld.StartRouteTo(*m_pxBrain, Tolva_Vector_3(8.45f, 0.0f, 8.0f), true);
    ZT_CloseCombat_Neighbours::Functors xNone;
    rxWorld.ReleaseFunctors(*m_pxBrain, xNone);
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr) << "released with the node's functors";
}
} // namespace
} // namespace zt_soldier_searches_test
