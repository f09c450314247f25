// The flanking route over placed tactical nodes and the cost of its links.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalAStarSearch.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using R = ZT_TacticalRoute_Neighbours;

TEST(TacticalFlankingCost, TurnsHeadingsAndDoublingBackCostTheirShare)
{
    struct Case
    {
        Tolva_Vector_3 xP, xA, xB, xG, xS;
        float fCost;
        char const* szWhat;
    };
    Tolva_Vector_3 const o(0, 0, 0);
    Case const axCases[] = {
        {{0, 0, -10}, {0, 0, 40}, {0, 0, 50}, {0, 0, 60}, o, 0.0f, "straight on past half way: free"},
        {o, o, {0, 0, 10}, {0, 0, 30}, o, 100.0f, "straight at the goal from the start"},
        {{-10, 0, 0}, o, {10, 0, 10}, {100, 0, 0}, {-100, 0, 0}, 0.7071f * 5.0f, "a turn of 45 degrees"},
        {{-10, 0, 0}, o, {1, 0, 10}, {100, 0, 0}, {-100, 0, 0}, 0.0995f * 20.0f, "a sharp turn"},
        {{-10, 0, 0}, o, {-10, 0, 1}, {0, 0, 50}, {0, 0, -100}, 0.995f * 50.0f, "doubling back on the last link"},
        {{0, 0, -10}, o, {10, 0, 0}, {0, 0, 10}, {0, 0, -100}, 0.0f, "a right angle, across the goal"},
        {{0, 0, -10}, o, {10, 0, -10}, {0, 0, 50}, {0, 0, -100}, 0.7071f * (50.0f + 100.0f + 40.0f), "turning away from the goal, back toward the start"},
        {{20, 0, 0}, {20, 0, 30}, {40, 0, 30}, {40, 0, 30}, {40, 0, 0}, 0.5547f * 40.0f, "toward the start, at the goal from past half way"},
    };
    for (Case const& c : axCases)
        EXPECT_NEAR(R::FlankingCost(c.xP, c.xA, c.xB, c.xG, c.xS), c.fCost, 0.01f) << c.szWhat;
}

// From 8650 at the origin to 8653 30 m ahead: a straight chain through 8651
// (two links) and a side chain out to 8654 and 8655, 20 m off the line
// (three links).
class TacticalFlankingRouteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        struct Node
        {
            unsigned int uGuid;
            Tolva_Vector_3 xAt;
            std::vector<unsigned int> auLinks;
        };
        Node const axNodes[] = {{8650, {0, 0, 0}, {8651, 8654}},   {8651, {0, 0, 15}, {8650, 8653}}, {8653, {0, 0, 30}, {8651, 8655}},
                                {8654, {-20, 0, 0}, {8650, 8655}}, {8655, {-20, 0, 30}, {8654, 8653}}};
        for (Node const& n : axNodes)
        {
            m_axNodes.push_back(std::make_unique<ZT_ServerEntity_TacticalNode>(ZT_ServerEntity_TacticalNode::kusClassID, n.uGuid));
            m_axNodes.back()->SetEntityActive(true);
            m_axNodes.back()->SetPosition(n.xAt);
            m_axNodes.back()->SetLinkedNodeGuids(n.auLinks);
        }
    }
    bool Route(ZT_TacticalNavData& rxData, unsigned int uStart, unsigned int uEnd, int iType) const
    {
        rxData.uStartNode = uStart;
        rxData.uEndNode = uEnd;
        return R::Get().GetRouteTo(rxData, Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(0, 0, 30), iType);
    }
    std::vector<std::unique_ptr<ZT_ServerEntity_TacticalNode>> m_axNodes;
};

TEST_F(TacticalFlankingRouteTest, TheSideChainWinsAFlankAndTheDirectRouteTakesTheLine)
{
    ZT_TacticalNavData xData;
    ASSERT_TRUE(Route(xData, 8650, 8653, R::ROUTE_FLANKING));
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8650, 8654, 8655, 8653}));
    EXPECT_EQ(xData.iCount, 4);
    ASSERT_TRUE(Route(xData, 8650, 8653, R::ROUTE_DIRECT));
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8650, 8651, 8653}));
    // The start node as the destination: that node alone.
    ASSERT_TRUE(Route(xData, 8654, 8654, R::ROUTE_FLANKING));
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8654}));
    // A dead side node leaves the flank the line.
    m_axNodes[3]->SetEntityActive(false);
    ASSERT_TRUE(Route(xData, 8650, 8653, R::ROUTE_FLANKING));
    EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8650, 8651, 8653}));
    // No way at all, or a destination that does not exist: false, the route kept.
    m_axNodes[1]->SetEntityActive(false);
    for (unsigned int uEnd : {8653u, 8699u})
    {
        EXPECT_FALSE(Route(xData, 8650, uEnd, R::ROUTE_FLANKING)) << uEnd;
        EXPECT_EQ(xData.xRoute, (std::vector<unsigned int>{8650, 8651, 8653})) << uEnd;
    }
}

// Brains route from worker threads: each search keeps its own start
// position and destination, so two made side by side do not disturb each
// other. From the origin the flank takes the side chain; from the side
// node's place the side chain doubles back and the line wins.
TEST_F(TacticalFlankingRouteTest, SearchesMadeSideBySideKeepTheirOwnStartAndDestination)
{
    ZT_TacticalAStarSearch xFromTheOrigin(ZT_TacticalAStarSearch::ROUTE_FLANKING, Tolva_Vector_3(0, 0, 0));
    ZT_TacticalAStarSearch xFromTheSide(ZT_TacticalAStarSearch::ROUTE_FLANKING, Tolva_Vector_3(-20, 0, 0));
    std::vector<unsigned int> xOrigin, xSide;
    ASSERT_TRUE(xFromTheSide.FindRoute(8650, 8653, xSide));
    ASSERT_TRUE(xFromTheOrigin.FindRoute(8650, 8653, xOrigin));
    EXPECT_EQ(xOrigin, (std::vector<unsigned int>{8650, 8654, 8655, 8653}));
    EXPECT_EQ(xSide, (std::vector<unsigned int>{8650, 8651, 8653}));
    // One search object asked twice: each answer has its own destination.
    ASSERT_TRUE(xFromTheOrigin.FindRoute(8650, 8655, xOrigin));
    EXPECT_EQ(xOrigin.back(), 8655u);
    ASSERT_TRUE(xFromTheSide.FindRoute(8650, 8653, xSide));
    EXPECT_EQ(xSide, (std::vector<unsigned int>{8650, 8651, 8653}));
}
} // namespace
