/*
 * Exercises collision report storage, the triangle iterators for meshes and oriented boxes, and
 * the contact cluster pool through GoogleTest cases. Reports and clusters come from pools reached
 * through static calls, so the fixture starts and stops the report system around each test and
 * resets both pool ceilings afterwards. Report tests add entries, then read them back through a
 * helper that walks the list into a vector of pointers. Those pointers refer to live pool nodes,
 * so anything needed after a clear has to be copied out first. The iterator tests instead build
 * their geometry locally and step through it until no current triangle is left.
 */
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionMesh_Iterator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_physics_collisionfx_report_test
{
using Reports = Tolva_Physics_CollisionFX_Report_System;

std::vector<const Tolva_Physics_CollisionFX_Report*> Walk()
{
    std::vector<const Tolva_Physics_CollisionFX_Report*> xOut;
    Tolva_Physics_CollisionFX_Report_Iterator xIt;
    for (xIt.Start(); xIt.NotFinished(); xIt.Next())
        xOut.push_back(xIt.GetCurrentReport());
    return xOut;
}

class Tolva_Physics_CollisionFXReportTest : public ::testing::Test
{
protected:
    void SetUp() override { Reports::Initialise(); }
    void TearDown() override
    {
        // Ceilings belong to the pools, not to the fixture, so a limit set in one test could carry
        // over and make allocations fail in the next. Both are put back to 0 even when a test ends
        // early on an ASSERT.
        Reports::GetPool().SetCeiling(0);
        Reports::Shutdown();
        Tolva_Physics_ContactCluster::GetPool().SetCeiling(0);
    }
};

TEST_F(Tolva_Physics_CollisionFXReportTest, ReportsCarryTheirFieldsAndAFullPoolAddsNothing)
{
    const Tolva_Physics_CollisionFX_Report xDefault;
    EXPECT_EQ(xDefault.normal, Tolva_AVector3(0, -1, 0));
    EXPECT_EQ(xDefault.uFirstGuid, 999u);
    EXPECT_EQ(xDefault.uSecondGuid, 0u);
    EXPECT_EQ(xDefault.iFirstHandle, -1);
    EXPECT_EQ(xDefault.iSecondHandle, -1);
    EXPECT_EQ(xDefault.uEnvironmentFace, 0u);
    EXPECT_EQ(xDefault.pxNext, nullptr);

    // The two AddReport overloads order their arguments differently: with two bodies the normal
    // comes last, while against the environment it is third and a face number ends the list. The
    // fields an overload has no argument for must keep their defaults, such as face 0 here and
    // second handle -1 below.
    const Tolva_Physics_CollisionFX_Report* pxBodies =
        Reports::AddReport({1, 2, 3}, {4, 5, 6}, 1001u, 7, 1002u, 8, {0, 0, 1});
    const Tolva_Physics_CollisionFX_Report* pxWorld = Reports::AddReport({1, 1, 1}, {0, 9, 0}, {0, -1, 0}, 1003u, 9, 42u);
    ASSERT_NE(pxBodies, nullptr);
    ASSERT_NE(pxWorld, nullptr);
    EXPECT_EQ(pxBodies->velocity, Tolva_AVector3(4, 5, 6));
    EXPECT_EQ(pxBodies->normal, Tolva_AVector3(0, 0, 1));
    EXPECT_EQ(pxBodies->uSecondGuid, 1002u);
    EXPECT_EQ(pxBodies->iSecondHandle, 8);
    EXPECT_EQ(pxBodies->uEnvironmentFace, 0u);
    EXPECT_EQ(pxWorld->uFirstGuid, 1003u);
    EXPECT_EQ(pxWorld->iFirstHandle, 9);
    EXPECT_EQ(pxWorld->uSecondGuid, 0u);
    EXPECT_EQ(pxWorld->iSecondHandle, -1);
    EXPECT_EQ(pxWorld->uEnvironmentFace, 42u);
    EXPECT_EQ(Walk().size(), 2u);

    // With the ceiling equal to the current count, 2, the next allocation has to fail. Both
    // overloads must then return null and leave the list head and length as they were.
    Reports::GetPool().SetCeiling(Reports::GetPool().GetNumAllocated());
    const Tolva_Physics_CollisionFX_Report* pxHead = Reports::GetFirstReport();
    EXPECT_EQ(Reports::AddReport({}, {}, 1u, 1, 2u, 2, {}), nullptr);
    EXPECT_EQ(Reports::AddReport({}, {}, {}, 1u, 1, 3u), nullptr);
    EXPECT_EQ(Reports::GetFirstReport(), pxHead);
    EXPECT_EQ(Walk().size(), 2u);

    Reports::ClearAllReports();
    EXPECT_TRUE(Walk().empty());
    EXPECT_EQ(Reports::GetPool().GetNumAllocated(), 0u);
}

TEST_F(Tolva_Physics_CollisionFXReportTest, ReportsAddedOnManyThreadsAreAllThereInOneOrder)
{
    constexpr int kiThreads = 6;
    constexpr int kiEach = 400;
    // Position x holds the report number and the first handle holds the thread number, so the pair
    // identifies a report whichever overload made it. Odd numbers take the two-body form and even
    // ones the environment form; values up to 399 convert to float and back exactly.
    auto fnAdd = [](int iThread, int iReport) {
        if (iReport % 2)
            Reports::AddReport({static_cast<float>(iReport), 0, 0}, {}, 1000u + iThread, iThread, 2000u, iReport, {});
        else
            Reports::AddReport({static_cast<float>(iReport), 0, 0}, {}, {}, 1000u + iThread, iThread,
                               static_cast<unsigned int>(iReport));
    };
    std::vector<std::thread> xThreads;
    // The thread index is captured by value because the loop changes it while threads run. The
    // lambda can be captured by reference since it outlives the joins below.
    for (int t = 0; t < kiThreads; ++t)
        xThreads.emplace_back([t, &fnAdd] {
            for (int i = 0; i < kiEach; ++i)
                fnAdd(t, i);
        });
    for (std::thread& rxThread : xThreads)
        rxThread.join();

    const std::vector<const Tolva_Physics_CollisionFX_Report*> xFirst = Walk();
    ASSERT_EQ(xFirst.size(), static_cast<size_t>(kiThreads * kiEach));
    std::set<std::pair<int, int>> xSeen;
    // Insertion reports false for a pair already present, so a report listed twice fails here, and
    // the size check then confirms all 6 * 400 = 2400 distinct pairs.
    for (const Tolva_Physics_CollisionFX_Report* p : xFirst)
        EXPECT_TRUE(xSeen.insert({p->iFirstHandle, static_cast<int>(p->position.x)}).second);
    EXPECT_EQ(xSeen.size(), static_cast<size_t>(kiThreads * kiEach));

    // The same reports added on one thread in the opposite order come out
    // the same way: the order is the contents', not the threads'.
    std::vector<std::pair<int, int>> xOrder;
    // Keys are copied out before ClearAllReports, because the pointers in xFirst must not be read
    // once their nodes have been released.
    for (const Tolva_Physics_CollisionFX_Report* p : xFirst)
        xOrder.push_back({p->iFirstHandle, static_cast<int>(p->position.x)});
    Reports::ClearAllReports();
    for (int t = kiThreads - 1; t >= 0; --t)
        for (int i = kiEach - 1; i >= 0; --i)
            fnAdd(t, i);
    std::vector<std::pair<int, int>> xSecond;
    for (const Tolva_Physics_CollisionFX_Report* p : Walk())
        xSecond.push_back({p->iFirstHandle, static_cast<int>(p->position.x)});
    EXPECT_EQ(xSecond, xOrder);
}

TEST_F(Tolva_Physics_CollisionFXReportTest, MeshIteratorHandsOutTrianglesThenQuadHalves)
{
    Tolva_CollisionMesh xMesh;
    Tolva_CollisionMesh_Poly xTri, xQuad;
    // Only three indices are set, leaving the fourth at its default; this polygon must yield one
    // triangle, whereas the quad with indices 3 to 6 yields two.
    xTri.ausIndex[0] = 0;
    xTri.ausIndex[1] = 1;
    xTri.ausIndex[2] = 2;
    for (uint16_t u = 0; u < 4; ++u)
        xQuad.ausIndex[u] = static_cast<uint16_t>(3 + u);
    xMesh.SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}, {xTri, xQuad},
                      {0x11, 0x22}, {});
    // The quad splits into vertices 3, 4, 5 and then 5, 6, 3, so both halves share the diagonal
    // and keep the same winding. Flags are per polygon, hence 0x22 appears twice.
    const Tolva_AVector3 axExpect[3][3] = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                           {{10, 0, 0}, {11, 0, 0}, {11, 1, 0}},
                                           {{11, 1, 0}, {10, 1, 0}, {10, 0, 0}}};
    const uint16_t auFlags[3] = {0x11, 0x22, 0x22};
    Tolva_Physics_CollisionMesh_Iterator xIt(&xMesh);
    Tolva_Physics_Tri xOut;
    unsigned int uCount = 0;
    for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xOut); xIt.AccessNextTri(), ++uCount)
    {
        // Stops the test before a fourth triangle could index past the expected arrays.
        ASSERT_LT(uCount, 3u);
        for (unsigned int c = 0; c < 3; ++c)
            EXPECT_EQ(xOut.corners[c], axExpect[uCount][c]) << uCount << " " << c;
        EXPECT_EQ(xIt.GetFlagsOfCurrentTri(), auFlags[uCount]);
    }
    EXPECT_EQ(uCount, 3u);
    EXPECT_EQ(xIt.GetFlagsOfCurrentTri(), 0u);
    xIt.AccessNextTri(); // stays past the end
    EXPECT_FALSE(xIt.GetCurrentTri(xOut));
    Tolva_Physics_CollisionMesh_Iterator xNone(nullptr);
    xNone.AccessFirstTri();
    EXPECT_FALSE(xNone.GetCurrentTri(xOut));
}

TEST_F(Tolva_Physics_CollisionFXReportTest, BoxIteratorHandsOutTwelveOutwardTriangles)
{
    const float s = std::sqrt(0.5f);
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(1, 2, 3);
    xBox.centre = Tolva_AVector3(5, -1, 2);
    xBox.axes[0] = Tolva_AVector3(s, s, 0);
    xBox.axes[1] = Tolva_AVector3(-s, s, 0);
    xBox.axes[2] = Tolva_AVector3(0, 0, 1);
    Tolva_Physics_CollisionOBB_Iterator xIt(xBox);
    Tolva_Physics_Tri xTri;
    // An iterator that has not been started has no current triangle, and advancing it does not
    // start it; AccessFirstTri must come first.
    EXPECT_FALSE(xIt.GetCurrentTri(xTri));
    xIt.AccessNextTri();
    EXPECT_FALSE(xIt.GetCurrentTri(xTri));
    float fArea = 0.0f;
    int iCount = 0;
    for (xIt.AccessFirstTri(); xIt.GetCurrentTri(xTri); xIt.AccessNextTri(), ++iCount)
    {
        // The cross product follows the winding and its length is twice the triangle's area. Since
        // the centre lies inside a convex box, a positive dot product with the offset from centre
        // to triangle means the face points outward.
        const Tolva_AVector3 n = (xTri.corners[1] - xTri.corners[0]).Cross(xTri.corners[2] - xTri.corners[0]);
        const Tolva_AVector3 xMid = (xTri.corners[0] + xTri.corners[1] + xTri.corners[2]) * (1.0f / 3.0f);
        EXPECT_GT(n.Dot(xMid - xBox.centre), 0.0f) << iCount;
        fArea += 0.5f * n.Magnitude();
    }
    EXPECT_EQ(iCount, 12);
    // Half extents 1, 2, 3 give sides 2, 4, 6, so the surface is 2 * (8 + 12 + 24) = 88. Rotation
    // and offset do not change it, and a missing or doubled triangle would.
    EXPECT_NEAR(fArea, 2.0f * (2 * 4 + 2 * 6 + 4 * 6), 1e-3f);
    xIt.AccessNextTri();
    EXPECT_FALSE(xIt.GetCurrentTri(xTri));
}

TEST_F(Tolva_Physics_CollisionFXReportTest, ContactClustersStartEmptyAndComeFromTheirPool)
{
    Tolva_Physics_ContactCluster* pxCluster = Tolva_Physics_ContactCluster::Create();
    ASSERT_NE(pxCluster, nullptr);
    EXPECT_EQ(pxCluster->pxNext, nullptr);
    EXPECT_EQ(pxCluster->uContactCount, 0u);
    EXPECT_EQ(pxCluster->fDeepest, -1e30f);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pxCluster) % 16, 0u);
    // One cluster is live, so the ceiling becomes 1 and a second Create fails. Destroying the
    // first makes room again under the same ceiling.
    Tolva_Physics_ContactCluster::GetPool().SetCeiling(Tolva_Physics_ContactCluster::GetPool().GetNumAllocated());
    EXPECT_EQ(Tolva_Physics_ContactCluster::Create(), nullptr);
    Tolva_Physics_ContactCluster::Destroy(pxCluster);
    pxCluster = Tolva_Physics_ContactCluster::Create();
    EXPECT_NE(pxCluster, nullptr);
    Tolva_Physics_ContactCluster::Destroy(pxCluster);
    Tolva_Physics_ContactCluster::Destroy(nullptr);
}
} // namespace tolva_physics_collisionfx_report_test
