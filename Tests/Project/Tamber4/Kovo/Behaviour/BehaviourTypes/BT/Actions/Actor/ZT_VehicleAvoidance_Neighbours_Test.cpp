// The vehicle avoidance's default world on a waypoint grid: its route to a
// point keeps off the waypoints near the vehicle (and without a keep-away
// distance takes the straight line through them), its away-from search
// leaves the vehicle in the preferred direction, and the searches are the
// caller's until it lets them go, the movement holding nothing after.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_VehicleAvoidance_Neighbours.h"

#include "Tests/Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_SoldierOnGridTestFixture.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zt_vehicle_avoidance_neighbours_test
{
namespace
{
using namespace Tolva_Navigation;

class VehicleAvoidanceNeighboursTest : public ZT_SoldierOnGridTestFixture
{
protected:
    void TearDown() override
    {
        if (m_pxBrain)
        {
            m_xWorld.ReleaseSearch(*m_pxBrain, m_pxHeld);
            m_xWorld.ReleaseSearch(*m_pxBrain, m_pxOther);
        }
        ZT_SoldierOnGridTestFixture::TearDown();
    }
    // The nearest the found path comes to the place, its end left out.
    float NearestApproach(Tolva_Vector_3 const& rxTo) const
    {
        float fNearest = 1e30f;
        for (PathElt const* pxElt = m_pxBrain->GetMovementBehaviour()->GetRawPath().GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
            fNearest = std::fmin(fNearest, (pxElt->m_xData.m_xPosition - rxTo).Magnitude());
        return fNearest;
    }

    ZT_VehicleAvoidance_Neighbours m_xWorld;
    SearchFunctor* m_pxHeld = nullptr;
    SearchFunctor* m_pxOther = nullptr;
};

// The soldier at (2, 0, 2) goes to (9, 0, 2) past a vehicle at (5, 0, 2).
TEST_F(VehicleAvoidanceNeighboursTest, TheRouteToThePointKeepsTheSafeDistanceFromTheVehicle)
{
    Tolva_Vector_3 const xTo(9.0f, 0.0f, 2.0f), xVehicle(5.0f, 0.0f, 2.0f);
    struct Case
    {
        float fDistance;
        float fAtLeast;
        float fAtMost;
    };
    // Without a distance the straight line runs over the vehicle's waypoint.
    Case const axCases[] = {{0.0f, 0.0f, 0.0f}, {2.5f, 2.5f, 1e30f}};
    for (Case const& rxCase : axCases)
    {
        ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
        ASSERT_TRUE(m_xWorld.StartRoute(*m_pxBrain, xTo, xVehicle, rxCase.fDistance, m_pxHeld)) << rxCase.fDistance;
        auto const* const pxRoute = dynamic_cast<FromToCombinedPathFindFunctor const*>(m_pxHeld);
        ASSERT_NE(pxRoute, nullptr) << "a from-to search keeping away";
        EXPECT_EQ(rxMove.GetRefineFunctor(), nullptr);
        EXPECT_FLOAT_EQ(pxRoute->m_fKeepAwayDistance, rxCase.fDistance);
        EXPECT_FLOAT_EQ(rxMove.GetArrivalRange(), 1.0f);
        EXPECT_NE(rxMove.GetMovementFlags() & ZT_Behaviour_Movement::kuFlagKeepVelocityOnStop, 0u);
        RunNavigation();
        ASSERT_EQ(rxMove.GetSearchStatus(), kiStatusDone) << rxCase.fDistance;
        EXPECT_GE(NearestApproach(xVehicle), rxCase.fAtLeast) << rxCase.fDistance;
        EXPECT_LE(NearestApproach(xVehicle), rxCase.fAtMost) << rxCase.fDistance;
        EXPECT_FLOAT_EQ(rxMove.GetRawPath().GetTail()->m_xData.m_xPosition.x, 9.0f);
    }
    // A place no waypoint is near fails the route: the movement says so,
    // never the last route's "found".
    m_xWorld.StartRoute(*m_pxBrain, Tolva_Vector_3(500.0f, 0.0f, 500.0f), xVehicle, 2.5f, m_pxHeld);
    RunNavigation();
    EXPECT_EQ(m_pxBrain->GetMovementBehaviour()->GetSearchStatus(), kiStatusFailed);
    // Letting it go leaves the slot empty; again, nothing happens.
    m_xWorld.ReleaseSearch(*m_pxBrain, m_pxHeld);
    EXPECT_EQ(m_pxHeld, nullptr);
    m_xWorld.ReleaseSearch(*m_pxBrain, m_pxHeld);
}

TEST_F(VehicleAvoidanceNeighboursTest, TheAwaySearchLeavesTheVehicleInThePreferredDirection)
{
    // The vehicle at (0, 0, 2), 2 m from the soldier: he goes at least 2 + 3 m
    // beyond it, towards +x.
    Tolva_Vector_3 const xFrom(2.0f, 0.0f, 2.0f), xVehicle(0.0f, 0.0f, 2.0f);
    ZT_Behaviour_Movement& rxMove = *m_pxBrain->GetMovementBehaviour();
    ASSERT_TRUE(m_xWorld.StartAwaySearch(*m_pxBrain, xFrom, xVehicle, 3.0f, m_pxHeld));
    auto const* const pxAway = dynamic_cast<AwayFromInDirectionPathFindFunctor const*>(m_pxHeld);
    ASSERT_NE(pxAway, nullptr);
    EXPECT_FLOAT_EQ(pxAway->m_xPreferredDirection.x, 1.0f);
    EXPECT_FLOAT_EQ(pxAway->m_xPreferredDirection.z, 0.0f);
    RunNavigation();
    ASSERT_EQ(rxMove.GetSearchStatus(), kiStatusDone);
    Tolva_Vector_3 const xEnd = rxMove.GetRawPath().GetTail()->m_xData.m_xPosition;
    EXPECT_GE((xEnd - xVehicle).Magnitude(), 5.0f - 1e-4f);
    EXPECT_GT(xEnd.x, xFrom.x);

    // A search let go while the movement may still run it is taken back
    // from the movement first.
    ASSERT_TRUE(m_xWorld.StartAwaySearch(*m_pxBrain, xFrom, xVehicle, 3.0f, m_pxOther));
    m_xWorld.ReleaseSearch(*m_pxBrain, m_pxOther);
    EXPECT_EQ(rxMove.GetSearchFunctor(), nullptr);
    EXPECT_EQ(m_pxOther, nullptr);
}
} // namespace
} // namespace zt_vehicle_avoidance_neighbours_test
