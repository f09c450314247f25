// The default tactical route search over placed tactical nodes: the nearest
// node in a direction and the direct route of fewest links; a route that
// cannot be found leaves the caller's as it was.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Five nodes: a line 8600-8601-8602-8603 along x (10 m apart) and 8604 off
// the line, linked to 8600 and 8603, so 8600 to 8603 is three links along
// the line or two through 8604.
class TacticalRouteSearchTest : public testing::Test
{
protected:
    static constexpr unsigned int kuFirst = 8600u;
    void SetUp() override
    {
        Tolva_Vector_3 const axAt[5] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {15, 0, 20}};
        std::vector<unsigned int> const aauLinks[5] = {{8601, 8604}, {8600, 8602}, {8601, 8603}, {8602, 8604}, {8600, 8603}};
        for (unsigned int u = 0; u < 5; ++u)
        {
            m_apxNodes[u] = std::make_unique<ZT_ServerEntity_TacticalNode>(ZT_ServerEntity_TacticalNode::kusClassID, kuFirst + u);
            m_apxNodes[u]->SetEntityActive(true);
            m_apxNodes[u]->SetPosition(axAt[u]);
            m_apxNodes[u]->SetLinkedNodeGuids(aauLinks[u]);
        }
    }
    ZT_TacticalNavData Route(unsigned int uStart, unsigned int uEnd, int iType = ZT_TacticalRoute_Neighbours::ROUTE_DIRECT,
                             bool* pbFound = nullptr) const
    {
        ZT_TacticalNavData xData;
        xData.uStartNode = uStart;
        xData.uEndNode = uEnd;
        xData.xRoute = {1u};
        xData.iCount = 1;
        bool const bFound = ZT_TacticalRoute_Neighbours::Get().GetRouteTo(xData, Tolva_Vector_3(), Tolva_Vector_3(), iType);
        if (pbFound)
            *pbFound = bFound;
        return xData;
    }
    std::unique_ptr<ZT_ServerEntity_TacticalNode> m_apxNodes[5];
};

TEST_F(TacticalRouteSearchTest, TheNearestNodeInADirectionWeighsDistanceByHowFarOffTheDirectionItLies)
{
    struct Case
    {
        Tolva_Vector_3 xFrom, xDirection;
        unsigned int uExpected;
    };
    Case const axCases[] = {
        {{-5, 0, 0}, {1, 0, 0}, 8600u},   // straight ahead, nearest
        {{35, 0, 0}, {-1, 0, 0}, 8603u},  // from the far end, back along the line
        {{15, 0, 5}, {0, 0, 1}, 8604u},   // ahead of the line only the side node
        {{31, 0, 0}, {1, 0, 0}, 999u},    // nothing in front: left as it was
        {{0, 0, 0}, {1, 0, 0}, 8601u},    // a node at the position itself is not in front
    };
    for (Case const& rxCase : axCases)
    {
        unsigned int uGuid = 999u;
        ZT_TacticalRoute_Neighbours::Get().GetNearestTacticalPointInDirection(rxCase.xFrom, rxCase.xDirection, uGuid);
        EXPECT_EQ(uGuid, rxCase.uExpected) << rxCase.xFrom.x << " " << rxCase.xFrom.z;
    }
    // An inactive node is passed over.
    m_apxNodes[0]->SetEntityActive(false);
    unsigned int uGuid = 999u;
    ZT_TacticalRoute_Neighbours::Get().GetNearestTacticalPointInDirection(Tolva_Vector_3(-5, 0, 0), Tolva_Vector_3(1, 0, 0), uGuid);
    EXPECT_EQ(uGuid, 8601u);
}

TEST_F(TacticalRouteSearchTest, TheDirectRouteTakesTheFewestLinksThroughLiveNodesAndALostSearchKeepsTheOldRoute)
{
    bool bFound = false;
    ZT_TacticalNavData xData = Route(8600u, 8603u, ZT_TacticalRoute_Neighbours::ROUTE_DIRECT, &bFound);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8600u, 8604u, 8603u}));
    EXPECT_EQ(xData.iCount, 3);
    // Start and end the same: that one node.
    xData = Route(8602u, 8602u, ZT_TacticalRoute_Neighbours::ROUTE_DIRECT, &bFound);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8602u}));
    // With the side node off, the line.
    m_apxNodes[4]->SetEntityActive(false);
    xData = Route(8600u, 8603u, ZT_TacticalRoute_Neighbours::ROUTE_DIRECT, &bFound);
    EXPECT_TRUE(bFound);
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8600u, 8601u, 8602u, 8603u}));
    // No way through (either kind of route) or a missing start: false, the route untouched.
    m_apxNodes[2]->SetEntityActive(false);
    for (auto const& [uStart, iType] : {std::pair{8600u, 0}, std::pair{8699u, 0}, std::pair{8600u, 1}, std::pair{8699u, 1}})
    {
        xData = Route(uStart, 8603u, iType, &bFound);
        EXPECT_FALSE(bFound) << uStart << " " << iType;
        EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{1u}));
        EXPECT_EQ(xData.iCount, 1);
    }
}
} // namespace
