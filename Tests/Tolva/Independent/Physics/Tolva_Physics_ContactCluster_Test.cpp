/*
 * Checks how contact points are grouped into clusters that share a normal, how a cluster tracks
 * its deepest plane, and what happens when clusters run out. Points enter through the list, which
 * looks for a cluster with a matching normal and room, and otherwise puts a new one at its front.
 * Clusters come from a shared pool, so the fixture empties its list and lifts the pool ceiling
 * after each test.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tolva_physics_contactcluster_test
{
using Cluster = Tolva_Physics_ContactCluster;

std::vector<const Cluster*> InOrder(const Tolva_Physics_ContactCluster_List& rxList)
{
    std::vector<const Cluster*> xClusters;
    for (const Cluster* pxCluster = rxList.m_pxHead; pxCluster; pxCluster = pxCluster->pxNext)
        xClusters.push_back(pxCluster);
    return xClusters;
}

class Tolva_Physics_ContactClusterTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The clusters go back to the shared pool before the base fixture is torn down, and the
    // ceiling of 0 removes the limit that one test sets.
    void TearDown() override
    {
        m_xList.DestroyAll();
        Cluster::GetPool().SetCeiling(0);
        Fixture::TearDown();
    }
    // With the default position at the origin, the plane value is just the depth, so tests that do
    // not care about position can leave it out.
    bool Add(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal, float fDepth = 0.0f,
             const Tolva_AVector3& rxPosition = Tolva_AVector3())
    {
        return m_xList.AddContactPosition(rxPosition, rxPoint, rxNormal, fDepth);
    }
    Tolva_Physics_ContactCluster_List m_xList;
    const Tolva_AVector3 m_xUp{0.0f, 1.0f, 0.0f};
};

TEST_F(Tolva_Physics_ContactClusterTest, TheSixteenthPointOpensAClusterAtTheFrontAndLaterOnesFillIt)
{
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(Add(Tolva_AVector3(static_cast<float>(i), 0.0f, 0.0f), m_xUp));
    ASSERT_EQ(InOrder(m_xList).size(), 1u);
    const Cluster* const pxFirst = m_xList.m_pxHead;
    EXPECT_EQ(pxFirst->uContactCount, 15u);

    EXPECT_TRUE(Add(Tolva_AVector3(15.0f, 0.0f, 0.0f), m_xUp));
    const std::vector<const Cluster*> xClusters = InOrder(m_xList);
    ASSERT_EQ(xClusters.size(), 2u);
    EXPECT_EQ(xClusters[1], pxFirst) << "the new cluster is at the front";
    EXPECT_EQ(xClusters[0]->uContactCount, 1u);
    EXPECT_EQ(xClusters[0]->axContactPositions[0].x, 15.0f);

    // The older cluster has the same normal but is full at 15, so the point must land in the newer
    // one.
    EXPECT_TRUE(Add(Tolva_AVector3(16.0f, 0.0f, 0.0f), m_xUp));
    EXPECT_EQ(InOrder(m_xList).size(), 2u);
    EXPECT_EQ(xClusters[0]->uContactCount, 2u);
    EXPECT_EQ(pxFirst->uContactCount, 15u);
}

TEST_F(Tolva_Physics_ContactClusterTest, NormalsJoinOnlyWithinASquaredDistanceBelowOneMillionth)
{
    struct Case
    {
        const char* pszName;
        Tolva_AVector3 xSecondNormal;
        size_t uClusters;
    };
    const Case axCases[] = {
        {"the same normal", {0.0f, 1.0f, 0.0f}, 1},
        {"0.0009 away (8.1e-7)", {0.0009f, 1.0f, 0.0f}, 1},
        {"0.0011 away (1.21e-6)", {0.0011f, 1.0f, 0.0f}, 2},
        {"opposite", {0.0f, -1.0f, 0.0f}, 2},
        {"not a number", {NAN, 1.0f, 0.0f}, 2},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        // Each case starts from an empty list, because a cluster left by the case before could
        // take the points.
        m_xList.DestroyAll();
        ASSERT_TRUE(Add(Tolva_AVector3(0, 0, 0), m_xUp));
        EXPECT_EQ(m_xList.m_pxHead->normal.y, 1.0f) << "a new cluster takes its first point's normal";
        ASSERT_TRUE(Add(Tolva_AVector3(1, 0, 0), rxCase.xSecondNormal));
        EXPECT_EQ(InOrder(m_xList).size(), rxCase.uClusters);
        // A third point with the first normal goes to the cluster that has it.
        ASSERT_TRUE(Add(Tolva_AVector3(2, 0, 0), m_xUp));
        EXPECT_EQ(InOrder(m_xList).size(), rxCase.uClusters);
    }
}

TEST_F(Tolva_Physics_ContactClusterTest, APointHeldAlreadyIsNotStoredAgainButCanDeepenThePlane)
{
    const Tolva_AVector3 xOwner(0.0f, 2.0f, 0.0f);   // owner . up = 2
    ASSERT_TRUE(Add(Tolva_AVector3(1, 0, 0), m_xUp, 0.25f, xOwner));
    const Cluster& rxCluster = *m_xList.m_pxHead;
    EXPECT_FLOAT_EQ(rxCluster.fDeepest, 2.25f) << "from -1e30 to position . normal + depth";
    // The points are 0.0005 apart, 2.5e-7 squared, so this one is not stored. Its depth still
    // counts: 2 + 0.75 = 2.75 replaces 2.25, while the 2.5 of the next call does not.
    EXPECT_TRUE(Add(Tolva_AVector3(1.0005f, 0, 0), m_xUp, 0.75f, xOwner)) << "within 1e-6 squared";
    EXPECT_EQ(rxCluster.uContactCount, 1u);
    EXPECT_FLOAT_EQ(rxCluster.fDeepest, 2.75f);
    EXPECT_TRUE(Add(Tolva_AVector3(1, 0, 0), m_xUp, 0.5f, xOwner));
    EXPECT_FLOAT_EQ(rxCluster.fDeepest, 2.75f) << "the deepest is kept";
    EXPECT_TRUE(Add(Tolva_AVector3(1.002f, 0, 0), m_xUp, 0.0f, xOwner));
    EXPECT_EQ(rxCluster.uContactCount, 2u) << "4e-6 squared apart: a second point";

    // A full cluster refuses even a point it holds.
    Cluster* const pxFull = Cluster::Create();
    ASSERT_NE(pxFull, nullptr);
    for (int i = 0; i < 15; ++i)
        ASSERT_TRUE(pxFull->AddContactPosition(Tolva_AVector3(), Tolva_AVector3(static_cast<float>(i), 0, 0), m_xUp, 0));
    // Refused before the depth is considered: 9 would otherwise have replaced the deepest value of
    // 0.
    EXPECT_FALSE(pxFull->AddContactPosition(Tolva_AVector3(), Tolva_AVector3(0, 0, 0), m_xUp, 9.0f));
    EXPECT_EQ(pxFull->fDeepest, 0.0f);
    Cluster::Destroy(pxFull);
}

TEST_F(Tolva_Physics_ContactClusterTest, NoClusterLeftDropsTheContactWithAConsoleLine)
{
    // Leaves room for exactly one more cluster, relative to what the pool has already handed out.
    // The second contact has another normal and so needs a cluster it cannot get.
    Cluster::GetPool().SetCeiling(Cluster::GetPool().GetNumAllocated() + 1);
    EXPECT_TRUE(Add(Tolva_AVector3(0, 0, 0), m_xUp));
    EXPECT_FALSE(Add(Tolva_AVector3(0, 0, 0), Tolva_AVector3(1, 0, 0)));
    EXPECT_EQ(InOrder(m_xList).size(), 1u);
    bool bPrinted = false;
    // Other console lines may be present, so it is enough that one of them holds the text.
    for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bPrinted = bPrinted || rxLine.find(L"no contact cluster left") != std::wstring::npos;
    EXPECT_TRUE(bPrinted);
}
} // namespace tolva_physics_contactcluster_test
