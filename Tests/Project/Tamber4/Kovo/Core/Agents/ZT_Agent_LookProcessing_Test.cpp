// Look processing: the side clearances along a followed path, the look-from
// position and the nearest look-at node and cover point.
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_LookProcessing.h"

#include "Tolva/Independent/AI/Tolva_KDTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_agent_look_processing_test
{
// The soldier 20 at the origin; a wall 3 m to its left (+x) and none to
// its right; the path facts as the test sets them.
class World : public ZT_LookProcessingNeighbours
{
public:
    bool GetOwner(unsigned int uGuid, Tolva_Vector_3& rxPosition) override
    {
        rxPosition = Tolva_Vector_3();
        return uGuid == 20;
    }
    bool GetPathFacts(unsigned int, float fSearchRange, PathFacts& rxFacts) override
    {
        EXPECT_FLOAT_EQ(fSearchRange, 3.0f);
        rxFacts = m_xPath;
        return true;
    }
    float Probe(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength, unsigned int) override
    {
        m_axFrom.push_back(rxFrom);
        return rxDirection.x > 0.5f ? 3.0f : fLength;
    }
    Tolva_KDTree const& GetNodeTree() override { return m_xTree; }

    PathFacts m_xPath;
    std::vector<Tolva_Vector_3> m_axFrom;
    Tolva_KDTree m_xTree;
};

class ZT_Agent_LookProcessingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZT_LookProcessingNeighbours::Install(&m_xWorld);
        m_xWorld.m_xTree.Build({{Tolva_Vector_3(0, 0, 6), 100, 0x8007},
                                {Tolva_Vector_3(5, -9, 0), 101, 0x8007},   // nearer across the ground, high up
                                {Tolva_Vector_3(0, 0, 20), 102, 0x8007},   // past 15 m
                                {Tolva_Vector_3(0, 0, 8), 200, 0x8005},
                                {Tolva_Vector_3(-8, 0, 0), 201, 0x8005},
                                {Tolva_Vector_3(0, 0, 1), 300, 0x8001}});
    }
    void TearDown() override { ZT_LookProcessingNeighbours::Install(nullptr); }
    World m_xWorld;
};

TEST_F(ZT_Agent_LookProcessingTest, NearestNodesAcrossTheGroundWithin15m)
{
    ZT_Agent_LookProcessing xJob(20);
    xJob.Execute();
    EXPECT_EQ(xJob.GetNearestLookAtNode(), 101u);
    EXPECT_EQ(xJob.GetNearestCoverPoint(), 200u) << "8 m ahead against 8 m aside: the first found";
    EXPECT_TRUE(m_xWorld.m_axFrom.empty()) << "no path, no probes";
    EXPECT_FLOAT_EQ(xJob.GetSideClearance(0), 0.0f);
    // A soldier that is gone keeps what was found.
    ZT_Agent_LookProcessing xGone(21);
    xGone.Execute();
    EXPECT_EQ(xGone.GetNearestLookAtNode(), 999u);
}

TEST_F(ZT_Agent_LookProcessingTest, AFollowedPathIsProbedToBothSides)
{
    m_xWorld.m_xPath.bFollowing = true;
    m_xWorld.m_xPath.xMovementDirection = Tolva_Vector_3(0, 0, 2);
    m_xWorld.m_xPath.xNearestOnPath = Tolva_Vector_3(4, 0, 0);
    ZT_Agent_LookProcessing xJob(20);
    xJob.Execute();
    EXPECT_FLOAT_EQ(xJob.GetSideClearance(0), 12.0f) << "(-z, 0, x): the right, open";
    EXPECT_FLOAT_EQ(xJob.GetSideClearance(1), 3.0f);
    ASSERT_EQ(m_xWorld.m_axFrom.size(), 2u);
    EXPECT_FLOAT_EQ(m_xWorld.m_axFrom[0].y, -1.5f) << "1.5 m up from the path";
    EXPECT_FLOAT_EQ(xJob.GetLookFromPosition().x, 0.0f) << "the soldier's own position off a kind-1 link";
    m_xWorld.m_xPath.bLinkKind1 = true;
    xJob.Execute();
    EXPECT_FLOAT_EQ(xJob.GetLookFromPosition().x, 4.0f);
    EXPECT_EQ(xJob.GetNearestLookAtNode(), 101u) << "(5, 0) is nearest to (4, 0) across the ground";
}
} // namespace zt_agent_look_processing_test
