/*
 * Tests whether a shape can stand at a point without meeting the environment or a body, and what
 * is named when it cannot. A test fills a Scene with faces and bodies, installs the environment if
 * it has faces, builds a Query and constructs Results from it; the answer is complete once that
 * constructor returns. Positions are chosen a few hundredths or tenths to either side of a
 * surface, so that a wrong radius, turn or offset flips the answer. Where the outcome depends on
 * list order, the expected name is read from the broad phase or a cache instead of being assumed.
 * The last test runs queries from inside the physics step, where they are refused.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_VehicleQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tolva_physics_placementquery_test
{
using Query = Tolva_Physics_PlacementQuery;
using Results = Tolva_Physics_PlacementQuery_Results;
using Proxy = Tolva_Physics_MovementQuery::TOLVA_PMQ_COLLISION_PROXY;
using Tolva_Physics_QueryTestScene::Scene;

constexpr uint16_t kusWALL_FLAGS = 0x120;
// The face index of a result that names no environment face: a free placement, a hit on a body, or
// a query that was refused.
constexpr uint32_t kuNO_FACE = 0xFFFFFFFFu;

Tolva_OBB Box(float fX, float fY, float fZ)
{
    // The centre and axes keep their defaults, which the tests take as centred and unturned. Tests
    // that need an offset or a bad axis change the returned box.
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(fX, fY, fZ);
    return xBox;
}

// A placement at rxAt that tests the environment and static bodies.
Query MakeQuery(const Tolva_AVector3& rxAt, const Tolva_OBB& rxBox, Proxy eProxy = Query::PMQ_PROXY_OBB,
                uint16_t usFlagsToCollideWith = 0xFFFF)
{
    // Handle -1 ignores no body, and the full group masks let no body be left out by its groups.
    // Of the five switches, the first turns on static bodies and the fourth the environment.
    return Query(rxAt, rxBox, eProxy, 0, -1, usFlagsToCollideWith, true, false, false, true, false, 0xFFFFFFFFu,
                 0xFFFFFFFFu);
}

class Tolva_Physics_PlacementQueryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // A wall in the plane x = 1 facing -x; its first face (index 0) holds
    // the points of the plane whose z is at least their y.
    void AddWall(uint16_t usFlags = kusWALL_FLAGS)
    {
        // Keeps the index of the first face of the latest wall; a second call overwrites it. Tests
        // place their boxes at y -2, z 2, where z is at least y, so it is this face they meet.
        // Walls must be added before InstallEnvironment.
        m_uWallFace = m_xScene.AddQuad({1, -5, -5}, {1, -5, 5}, {1, 5, 5}, {1, 5, -5}, usFlags);
    }

    // The handle of the first body the broad phase lists around the query.
    static int FirstListed(const Query& rxQuery)
    {
        // Asks for static bodies only, with the same bounds and no displacement, so the order
        // matches what a query for statics walks through. Ignored handles and groups are not
        // applied here, so it gives the expected name only where no filter removes the first body.
        Tolva_Physics_Broadphase_Query xList;
        xList.MakeQuery(rxQuery.GetSweepBounds(rxQuery.GetStartPosition(), Tolva_AVector3()), true, false, false, false);
        return xList.GetFirst() ? xList.GetFirst()->GetBody()->GetHandle() : -1;
    }

    Scene m_xScene;
    unsigned int m_uWallFace = 0;
};

TEST_F(Tolva_Physics_PlacementQueryTest, ConstructorSetsTheBaseFields)
{
    // Neighbouring arguments of the same type get different values, such as groups 5 and 6 or
    // flags 0x30 and 0x41, so that a swapped pair shows up.
    const Query xQuery(Tolva_AVector3(1, 2, 3), Box(1, 2, 3), Query::PMQ_PROXY_CAPSULE, 0x30, 7, 0x41, false, true,
                       false, true, true, 5u, 6u);
    EXPECT_EQ(xQuery.GetStartPosition(), Tolva_AVector3(1, 2, 3));
    // A placement is a movement query that goes nowhere, so the displacement is zero.
    EXPECT_EQ(xQuery.GetDisplacement(), Tolva_AVector3());
    EXPECT_EQ(xQuery.GetCollisionProxy(), Query::PMQ_PROXY_CAPSULE);
    EXPECT_EQ(xQuery.GetFlagsToIgnore(), 0x30);
    EXPECT_EQ(xQuery.GetHandleToIgnore(), 7);
    EXPECT_EQ(xQuery.GetSecondHandleToIgnore(), -1);
    EXPECT_EQ(xQuery.GetFlagsToCollideWith(), 0x41);
    // Stop at the first collision, externally controlled, environment and
    // dynamic; no render mesh, no culling.
    EXPECT_EQ(xQuery.GetSwitches(), 0x35);
    // 0x35 has four bits set, but only three of the five switches passed in are true. The
    // remaining bit, stopping at the first collision, is set by the constructor itself.
    EXPECT_EQ(xQuery.GetCollisionGroups(), 5u);
    EXPECT_EQ(xQuery.GetCollisionGroupsToCollideWIth(), 6u);
}

TEST_F(Tolva_Physics_PlacementQueryTest, TheEnvironmentIsAskedFirstAndOneObstacleIsNamed)
{
    AddWall();
    m_xScene.InstallEnvironment();
    // The crate spans x from 1 to 2, so its near side lies in the plane of the wall. A box at 0.9
    // with half extent 0.25 reaches 1.15 and overlaps both; at 0.5 it reaches only 0.75 and is
    // clear.
    Tolva_Physics_RigidBodyInstance& rxCrate = m_xScene.AddBox({1.5f, -2, 2}, {0.5f, 0.5f, 0.5f});
    const Tolva_AVector3 xAcrossBoth(0.9f, -2, 2);

    // Over the wall and the crate: the wall, with no body.
    const Results xBoth(MakeQuery(xAcrossBoth, Box(0.25f, 0.25f, 0.25f)));
    EXPECT_FALSE(xBoth.m_bIsFree);
    EXPECT_EQ(xBoth.m_uCollisionFace, m_uWallFace);
    EXPECT_EQ(xBoth.m_uCollisionFlags, kusWALL_FLAGS);
    EXPECT_EQ(xBoth.m_iCollisionHandle, -1);
    // The normal points from the obstacle back towards the placed box, here along -x.
    EXPECT_NEAR(xBoth.m_xCollisionNormal.x, -1.0f, 1e-4f);

    // Without the environment: the crate, with its handle and no face.
    Query xBodiesOnly = MakeQuery(xAcrossBoth, Box(0.25f, 0.25f, 0.25f));
    xBodiesOnly.SetCollideWithEnvironment(false);
    const Results xCrate(xBodiesOnly);
    EXPECT_FALSE(xCrate.m_bIsFree);
    EXPECT_EQ(xCrate.m_iCollisionHandle, rxCrate.GetHandle());
    EXPECT_EQ(xCrate.m_uCollisionFace, kuNO_FACE);
    // A box body has no face flags to report, so the field is 0; a mesh body does give the flags
    // of its triangle, as a later test shows.
    EXPECT_EQ(xCrate.m_uCollisionFlags, 0u);
    EXPECT_NEAR(xCrate.m_xCollisionNormal.x, -1.0f, 1e-4f);

    // Clear of both; and with no collide-with switch nothing is tested.
    EXPECT_TRUE(Results(MakeQuery({0.5f, -2, 2}, Box(0.25f, 0.25f, 0.25f))).m_bIsFree);
    const Results xNothingTested(Query(xAcrossBoth, Box(0.25f, 0.25f, 0.25f), Query::PMQ_PROXY_OBB, 0, -1, 0xFFFF,
                                       false, false, false, false, false, ~0u, ~0u));
    EXPECT_TRUE(xNothingTested.m_bIsFree);
    EXPECT_EQ(xNothingTested.m_uCollisionFace, kuNO_FACE);
}

TEST_F(Tolva_Physics_PlacementQueryTest, FacesCountByTheFlagsToCollideWithAndTheRenderMeshSwitch)
{
    AddWall(0x30);
    m_xScene.AddQuad({-3, 0, -3}, {3, 0, -3}, {3, 0, 3}, {-3, 0, 3}, Tolva_Physics_MovementQuery::kusFACE_RENDER_MESH);
    m_xScene.InstallEnvironment();
    struct Case
    {
        const char* szName;
        Tolva_AVector3 xAt;
        uint16_t usFlagsToCollideWith;
        bool bAllowRenderMesh;
        bool bFree;
    };
    // A face counts if its flags share a bit with the mask. The wall has 0x30: 0x10 & 0x30 is
    // 0x10, a hit, while 0x4F & 0x30 is 0, so the box is free although it cuts the wall. The
    // render-mesh floor is left out even with the mask 0xFFFF, since its switch is tested as well.
    // Neither position touches the other quad, so each row depends on one surface.
    const Case axCases[] = {
        {"every face", {0.9f, -2, 2}, 0xFFFF, false, false},
        {"a shared bit", {0.9f, -2, 2}, 0x10, false, false},
        {"no shared bit, though inside the wall", {0.9f, -2, 2}, 0x4F, false, true},
        {"an empty mask", {0.9f, -2, 2}, 0, false, true},
        {"a render-mesh floor is left out", {0, 0.1f, 0}, 0xFFFF, false, true},
        {"unless render-mesh collisions are allowed", {0, 0.1f, 0}, 0xFFFF, true, false},
    };
    for (const Case& rxCase : axCases)
    {
        Query xQuery = MakeQuery(rxCase.xAt, Box(0.25f, 0.25f, 0.25f), Query::PMQ_PROXY_OBB, rxCase.usFlagsToCollideWith);
        xQuery.SetAllowCollisionsWithRenderMesh(rxCase.bAllowRenderMesh);
        EXPECT_EQ(Results(xQuery).m_bIsFree, rxCase.bFree) << rxCase.szName;
    }
}

// Two coincident walls with different flags, both overlapped: the first
// face of the working cache's list is named.
TEST_F(Tolva_Physics_PlacementQueryTest, OfTwoFacesTheFirstInTheCachesListIsNamed)
{
    // Each quad makes two faces, so the walls get faces 0 and 1, then 2 and 3. The different flags
    // show which wall was named.
    AddWall(0x20);
    AddWall(0x40);
    m_xScene.InstallEnvironment();
    const Query xQuery = MakeQuery({0.9f, -2, 2}, Box(0.25f, 0.25f, 0.25f));
    // A cache of the test's own, filled from the same bounds as the query, gives the order of the
    // faces, so the test does not depend on how the cache happens to sort them.
    Tolva_Physics_EnvironmentCache xCache;
    xCache.SetFacesOnly(true);
    xCache.Update(xQuery.GetSweepBounds(xQuery.GetStartPosition(), Tolva_AVector3()), 0.0f);
    uint32_t uFirst = kuNO_FACE;
    for (auto* pxNode = xCache.GetFirstFace(); pxNode && uFirst == kuNO_FACE; pxNode = pxNode->m_pxNext)
        if (pxNode->m_uFace == 0 || pxNode->m_uFace == 2)   // the first face of each wall holds the box
            uFirst = pxNode->m_uFace;
    xCache.Reset();
    const Results xResults(xQuery);
    // If neither wall face were found, uFirst would still be kuNO_FACE and the comparison below
    // would prove nothing.
    ASSERT_NE(uFirst, kuNO_FACE);
    EXPECT_EQ(xResults.m_uCollisionFace, uFirst);
    EXPECT_EQ(xResults.m_uCollisionFlags, uFirst == 0 ? 0x20u : 0x40u);
}

TEST_F(Tolva_Physics_PlacementQueryTest, EachProxyKindIsTheShapeMadeFromTheBox)
{
    // Long in y: the sphere has radius 1, the capsule and cylinder run along
    // y with radius 0.3, the box reaches 0.2 along x.
    AddWall();
    m_xScene.InstallEnvironment();
    struct Case
    {
        Proxy eProxy;
        float fX;
        bool bFree;
    };
    // The wall is at x = 1, and each pair stops 0.05 short of it or goes past it. The box reaches
    // 0.75 + 0.2 = 0.95 and is free, while a capsule at the same 0.75 reaches 1.05 and is not. The
    // sphere at -0.05 reaches 0.95. The value 7 is no listed proxy kind and is expected to behave
    // like the box.
    const Case axCases[] = {
        {Query::PMQ_PROXY_OBB, 0.75f, true},      {Query::PMQ_PROXY_OBB, 0.85f, false},
        {Query::PMQ_PROXY_SPHERE, -0.05f, true},   {Query::PMQ_PROXY_SPHERE, 0.5f, false},
        {Query::PMQ_PROXY_CAPSULE, 0.65f, true},  {Query::PMQ_PROXY_CAPSULE, 0.75f, false},
        {Query::PMQ_PROXY_CYLINDER, 0.65f, true}, {Query::PMQ_PROXY_CYLINDER, 0.75f, false},
        {static_cast<Proxy>(7), 0.75f, true},     {static_cast<Proxy>(7), 0.85f, false},
    };
    for (const Case& rxCase : axCases)
        EXPECT_EQ(Results(MakeQuery({rxCase.fX, -2, 2}, Box(0.2f, 1.0f, 0.3f), rxCase.eProxy)).m_bIsFree, rxCase.bFree)
            << "proxy " << rxCase.eProxy << " at x " << rxCase.fX;
}

TEST_F(Tolva_Physics_PlacementQueryTest, BodiesAreSkippedByHandleAndGroupsAndTheFirstInTheListIsNamed)
{
    // The boxes span x from -0.5 to 0.5 and from 0.1 to 1.1. The query box, from 0.2 to 0.4, lies
    // inside both, so only the filters decide which one is named.
    Tolva_Physics_RigidBodyInstance& rxFirst = m_xScene.AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Tolva_Physics_RigidBodyInstance& rxSecond = m_xScene.AddBox({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f});
    rxFirst.SetCollisionGroups(0x1);
    rxFirst.SetCollisionGroupsToCollideWith(0x2);
    rxSecond.SetCollisionGroups(0x1);
    rxSecond.SetCollisionGroupsToCollideWith(0x2);
    struct Case
    {
        const char* szName;
        int iHandleToIgnore;
        int iSecondHandleToIgnore;
        uint32_t uGroups, uGroupsToCollideWith;
        int iExpected; // 0 none, 1 first, 2 second
    };
    const int iFirst = rxFirst.GetHandle(), iSecond = rxSecond.GetHandle();
    // Groups must agree both ways: the query's groups with the body's collide-with mask, and the
    // body's groups with the query's. 0x2 & 0x2 and 0x1 & 0x1 both pass; 0x4 & 0x2 fails one way
    // and 0x1 & 0x4 the other. In the last column the loop reads 2 as the second body, -1 as none
    // and 0 as whichever body is listed first.
    const Case axCases[] = {
        {"both overlap", -1, -1, 0x2, 0x1, 0},
        {"first ignored", iFirst, -1, 0x2, 0x1, 2},
        {"both ignored", iFirst, iSecond, 0x2, 0x1, -1},
        {"our groups are not theirs to collide with", -1, -1, 0x4, 0x1, -1},
        {"theirs are not ours to collide with", -1, -1, 0x2, 0x4, -1},
    };
    for (const Case& rxCase : axCases)
    {
        Query xQuery(Tolva_AVector3(0.3f, 0, 0), Box(0.1f, 0.1f, 0.1f), Query::PMQ_PROXY_OBB, 0, rxCase.iHandleToIgnore,
                     0xFFFF, true, false, false, false, false, rxCase.uGroups, rxCase.uGroupsToCollideWith);
        // The constructor takes one handle to ignore and leaves the second at -1, so the second
        // has to be set afterwards.
        xQuery.SetSecondHandleToIgnore(rxCase.iSecondHandleToIgnore);
        const Results xResults(xQuery);
        // Both overlapping: the first of the broad phase's list is named,
        // however deep the other one lies.
        const int iExpected = rxCase.iExpected == 2 ? iSecond : rxCase.iExpected == -1 ? -1 : FirstListed(xQuery);
        EXPECT_EQ(xResults.m_iCollisionHandle, iExpected) << rxCase.szName;
        EXPECT_EQ(xResults.m_bIsFree, iExpected == -1) << rxCase.szName;
    }
}

TEST_F(Tolva_Physics_PlacementQueryTest, MeshTrianglesAndCompoundPartsNameTheirBody)
{
    // A 2 x 2 floor quad in the mesh's frame at (10, 0, 0): its second
    // triangle (corners 2, 3, 0) holds the points whose z exceeds their x.
    Tolva_Physics_RigidBodyInstance& rxMesh =
        m_xScene.AddMesh({10, 0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {{{0, 1, 2, 3}}}, {0x0A});
    // Parts at x = 20: a 2 x 1 x 0.4 box turned 30 degrees about y (its long
    // axis along (0.866, 0, -0.5)) at z = 0, a sphere at z = 3 and a
    // cylinder along x at z = 6.
    const float fCos = std::cos(0.5235988f), fSin = std::sin(0.5235988f);
    Tolva_Physics_RigidBodyInstance& rxProxy = m_xScene.AddCompoundProxy(
        {20, 0, 0}, {-2, 2, -2, 2, -2, 8},
        {{{1.0f, 0.5f, 0.2f}, {0, 0, 0}, Tolva_Matrix_3x3(fCos, 0, fSin, 0, 1, 0, -fSin, 0, fCos)}},
        {{{0, 0, 3}, 0.5f}}, {{{0, 0, 6}, {1, 0, 0}, 0.5f}});
    struct Case
    {
        const char* szName;
        Tolva_AVector3 xAt;
        int iBody; // 0 none, 1 the mesh, 2 the proxy
        uint32_t uFlags;
    };
    // The query is a sphere of radius 0.2. At y -0.3 its lowest point is at -0.1, still above the
    // mesh. At (0.95, -0.55) from the proxy it lies about 1.10 along the turned box's axis, 0.10
    // past the end and so touching; mirrored to +0.55 it is about 0.95 off to the side of a box
    // only 0.2 thick there. The sphere part is met because 0.6 is less than 0.5 + 0.2.
    const Case axCases[] = {
        {"second triangle of the quad", {10.5f, 0, 1.5f}, 1, 0x0A},
        {"first triangle of the quad", {11.5f, 0, 0.5f}, 1, 0x0A},
        {"above the mesh", {11, -0.3f, 1}, 0, 0},
        {"the turned box's far end", {20.95f, 0, -0.55f}, 2, 0},
        {"where it would end turned the other way", {20.95f, 0, 0.55f}, 0, 0},
        {"the sphere", {20, 0, 3.6f}, 2, 0},
        {"the cylinder's far end", {20.9f, 0, 6}, 2, 0},
        {"past the cylinder's end", {21.3f, 0, 6}, 0, 0},
    };
    for (const Case& rxCase : axCases)
    {
        Query xQuery(rxCase.xAt, Box(0.2f, 0.2f, 0.2f), Query::PMQ_PROXY_SPHERE, 0, -1, 0xFFFF, true, false, false,
                     false, false, ~0u, ~0u);
        const Results xResults(xQuery);
        const int iExpected = rxCase.iBody == 1 ? rxMesh.GetHandle() : rxCase.iBody == 2 ? rxProxy.GetHandle() : -1;
        EXPECT_EQ(xResults.m_iCollisionHandle, iExpected) << rxCase.szName;
        EXPECT_EQ(xResults.m_uCollisionFlags, rxCase.uFlags) << rxCase.szName;
        // A face index refers to the environment only. A hit on a mesh body gives the handle and
        // the triangle's flags instead.
        EXPECT_EQ(xResults.m_uCollisionFace, kuNO_FACE) << rxCase.szName;
    }
}

TEST_F(Tolva_Physics_PlacementQueryTest, ATurnedMeshIsMetWhereItStands)
{
    // The 2 x 2 quad of the mesh's x-z plane, turned so that local x points
    // up (-y): a wall in the plane x = 30 over y from -2 to 0, z from 0 to 2.
    const Tolva_AMatrix3x3 xRows(Tolva_AVector3(0, -1, 0), Tolva_AVector3(1, 0, 0), Tolva_AVector3(0, 0, 1));
    Tolva_Physics_RigidBodyInstance& rxWall = m_xScene.AddMesh(
        {30, 0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {{{0, 1, 2, 3}}}, {0x0A}, xRows);
    struct Case
    {
        const char* szName;
        Proxy eProxy;
        Tolva_AVector3 xAt;
        bool bFree;
    };
    // The boxes reach 0.3 along x: from 29.8 to 30.1, through the wall, and from 29.6 to 29.9,
    // short of it. A transposed turn would put the wall at y from 0 to 2 and the first row would
    // miss it; an ignored turn would leave the quad flat at y 0, where the fourth row would hit
    // it.
    const Case axCases[] = {
        {"box through the wall", Query::PMQ_PROXY_OBB, {29.8f, -1, 1}, false},
        {"box short of it", Query::PMQ_PROXY_OBB, {29.6f, -1, 1}, true},
        {"box above its top", Query::PMQ_PROXY_OBB, {29.8f, -2.5f, 1}, true},
        {"box where it would lie unturned", Query::PMQ_PROXY_OBB, {31, 0, 1}, true},
        {"cylinder through the wall", Query::PMQ_PROXY_CYLINDER, {29.8f, -1, 1}, false},
        {"capsule short of it", Query::PMQ_PROXY_CAPSULE, {29.6f, -1, 1}, true},
    };
    for (const Case& rxCase : axCases)
    {
        const Results xResults(Query(rxCase.xAt, Box(0.3f, 0.3f, 0.5f), rxCase.eProxy, 0, -1, 0xFFFF, true, false,
                                     false, false, false, ~0u, ~0u));
        EXPECT_EQ(xResults.m_bIsFree, rxCase.bFree) << rxCase.szName;
        EXPECT_EQ(xResults.m_iCollisionHandle, rxCase.bFree ? -1 : rxWall.GetHandle()) << rxCase.szName;
        if (!rxCase.bFree)
        {
            EXPECT_NEAR(xResults.m_xCollisionNormal.x, -1.0f, 1e-3f) << rxCase.szName;
        }
    }
}

TEST_F(Tolva_Physics_PlacementQueryTest, WhatCannotBeCheckedIsNotFree)
{
    AddWall();
    m_xScene.InstallEnvironment();
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    const float kfInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* szName;
        Tolva_AVector3 xAt;
        Tolva_OBB xBox;
        bool bEnvironment;
        bool bStatics;
        bool bFree;
    };
    // Each bad box has one value broken and is otherwise small and clear of the wall, so a result
    // that is not free can only come from that value.
    Tolva_OBB xNaNAxis = Box(0.2f, 0.2f, 0.2f);
    xNaNAxis.axes[1].y = kfNaN;
    Tolva_OBB xInfCentre = Box(0.2f, 0.2f, 0.2f);
    xInfCentre.centre.z = kfInf;
    // A half extent of 128 is accepted and 130 is not. An oversized box is not free even with
    // nothing near it, because the check cannot be made; across the wall it is also refused, and
    // the wall is not named. With neither the environment nor statics asked there is nothing to
    // check, so the same box is free.
    const Case axCases[] = {
        {"far from anything, too large for the cache", {-400, 0, 0}, Box(130, 1, 1), true, true, false},
        {"too large, across the wall", {0, 0, 0}, Box(130, 1, 1), true, true, false},
        {"too large for the broad phase, environment not asked", {-400, 0, 0}, Box(130, 1, 1), false, true, false},
        {"too large, nothing asked", {-400, 0, 0}, Box(130, 1, 1), false, false, true},
        {"just small enough", {-400, 0, 0}, Box(128, 1, 1), true, true, true},
        {"a NaN position", {kfNaN, 0, 0}, Box(0.2f, 0.2f, 0.2f), true, true, false},
        {"an infinite half extent", {-4, 0, 0}, Box(0.2f, kfInf, 0.2f), true, true, false},
        {"a NaN axis", {-4, 0, 0}, xNaNAxis, true, true, false},
        {"an infinite centre offset", {-4, 0, 0}, xInfCentre, false, true, false},
    };
    for (const Case& rxCase : axCases)
    {
        Query xQuery = MakeQuery(rxCase.xAt, rxCase.xBox);
        xQuery.SetCollideWithEnvironment(rxCase.bEnvironment);
        xQuery.SetCollideWithStaticObjects(rxCase.bStatics);
        // Emptied for each case, so that the lines taken below come from this query alone.
        Tolva_CommandConsole_TestSupport::ClearStore();
        const Results xResults(xQuery);
        EXPECT_EQ(xResults.m_bIsFree, rxCase.bFree) << rxCase.szName;
        EXPECT_EQ(xResults.m_iCollisionHandle, -1) << rxCase.szName;
        EXPECT_EQ(xResults.m_uCollisionFace, kuNO_FACE) << rxCase.szName;
        // A refusal names no body and no face, so the console line is what tells it from an
        // ordinary hit. A free result writes nothing.
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().empty(), rxCase.bFree) << rxCase.szName;
    }
}

// The object pass of an unturned box meets the bodies the query of that box
// meets, in the same order, and names the same first one with the same
// normal and flags; it refuses what the query refuses.
TEST_F(Tolva_Physics_PlacementQueryTest, AnUnturnedBoxsObjectPassAnswersAsItsQuery)
{
    // Two boxes overlapping each other at the origin, the second in groups
    // of its own, a wall-like mesh turned up at x = 30 and a compound proxy
    // (box and sphere parts) at x = 20.
    Tolva_Physics_RigidBodyInstance& rxFirst = m_xScene.AddBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Tolva_Physics_RigidBodyInstance& rxSecond = m_xScene.AddBox({0.6f, 0, 0}, {0.5f, 0.5f, 0.5f});
    rxSecond.SetCollisionGroups(0x1);
    rxSecond.SetCollisionGroupsToCollideWith(0x2);
    const Tolva_AMatrix3x3 xRows(Tolva_AVector3(0, -1, 0), Tolva_AVector3(1, 0, 0), Tolva_AVector3(0, 0, 1));
    Tolva_Physics_RigidBodyInstance& rxWall = m_xScene.AddMesh(
        {30, 0, 0}, {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, {{{0, 1, 2, 3}}}, {0x0A}, xRows);
    Tolva_Physics_RigidBodyInstance& rxProxy =
        m_xScene.AddCompoundProxy({20, 0, 0}, {-2, 2, -2, 2, -2, 8}, {{{1.0f, 0.5f, 0.2f}, {0, 0, 0}, Tolva_Matrix_3x3()}},
                                  {{{0, 0, 3}, 0.5f}}, {});
    const int iFirst = rxFirst.GetHandle(), iSecond = rxSecond.GetHandle();
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    const float kfInf = std::numeric_limits<float>::infinity();
    // FIRST_LISTED stands for whichever of the two overlapping boxes the broad phase gives first,
    // looked up in the loop; NONE covers both a free placement and a refusal.
    enum Named { NONE, FIRST_LISTED, SECOND, WALL, PROXY };
    struct Case
    {
        const char* szName;
        Tolva_AVector3 xAt, xOffset, xHalf;
        int iHandleToIgnore, iSecondHandleToIgnore;
        uint32_t uGroups, uGroupsToCollideWith;
        bool bStatics;
        Named eNamed;
        bool bRefused;
    };
    // The offset row ends at -5 + 5.95 = 0.95 and spans 0.85 to 1.05, past the first box's side at
    // 0.5 and inside the second, so dropping the offset would find nothing. Along z, 0.75 - 0.2 =
    // 0.55 clears the face at 0.5 and 0.65 - 0.2 = 0.45 does not. A negative half extent is not
    // refused and still meets the second box. Between the proxy's parts the box spans z 1.4 to
    // 1.8, while the box part ends at 0.2 and the sphere starts at 2.5.
    const Case axCases[] = {
        {"both boxes met: the first listed", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, -1, -1, ~0u, ~0u, true, FIRST_LISTED, false},
        {"the offset moves it onto the second alone", {-5, 0, 0}, {5.95f, 0, 0}, {0.1f, 0.1f, 0.1f}, -1, -1, ~0u, ~0u, true, SECOND, false},
        {"first ignored by handle", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, iFirst, -1, ~0u, ~0u, true, SECOND, false},
        {"second ignored by the second handle", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, iFirst, iSecond, ~0u, ~0u, true, NONE, false},
        {"our groups are not the second's to collide with", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, iFirst, -1, 0x4, ~0u, true, NONE, false},
        {"the second's are not ours to collide with", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, iFirst, -1, ~0u, 0x4, true, NONE, false},
        {"statics not asked", {0.3f, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, -1, -1, ~0u, ~0u, false, NONE, false},
        {"reaches apart along z only", {0, 0, 0.75f}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, -1, -1, ~0u, ~0u, true, NONE, false},
        {"just over the first's face in z", {0, 0, 0.65f}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, -1, -1, ~0u, ~0u, true, FIRST_LISTED, false},
        {"a negative half extent", {0.3f, 0, 0}, {0, 0, 0}, {-0.1f, 0.1f, 0.1f}, iFirst, -1, ~0u, ~0u, true, SECOND, false},
        {"through the turned mesh", {29.8f, -1, 1}, {0, 0, 0}, {0.3f, 0.3f, 0.5f}, -1, -1, ~0u, ~0u, true, WALL, false},
        {"short of the turned mesh", {29.6f, -1, 1}, {0, 0, 0}, {0.3f, 0.3f, 0.5f}, -1, -1, ~0u, ~0u, true, NONE, false},
        {"the proxy's sphere part", {20, 0, 3.6f}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, -1, -1, ~0u, ~0u, true, PROXY, false},
        {"between the proxy's parts", {20, 0, 1.6f}, {0, 0, 0}, {0.2f, 0.2f, 0.2f}, -1, -1, ~0u, ~0u, true, NONE, false},
        {"a NaN position", {kfNaN, 0, 0}, {0, 0, 0}, {0.1f, 0.1f, 0.1f}, -1, -1, ~0u, ~0u, true, NONE, true},
        {"an infinite offset", {0, 0, 0}, {0, kfInf, 0}, {0.1f, 0.1f, 0.1f}, -1, -1, ~0u, ~0u, true, NONE, true},
        {"a NaN half extent", {0, 0, 0}, {0, 0, 0}, {0.1f, kfNaN, 0.1f}, -1, -1, ~0u, ~0u, true, NONE, true},
        {"too large to check", {0, 0, 0}, {0, 0, 0}, {130, 1, 1}, -1, -1, ~0u, ~0u, true, NONE, true},
        {"too large, nothing asked", {0, 0, 0}, {0, 0, 0}, {130, 1, 1}, -1, -1, ~0u, ~0u, false, NONE, false},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_OBB xBox = Box(rxCase.xHalf.x, rxCase.xHalf.y, rxCase.xHalf.z);
        xBox.centre = rxCase.xOffset;
        Query xQuery(rxCase.xAt, xBox, Query::PMQ_PROXY_OBB, 0, rxCase.iHandleToIgnore, 0xFFFF, rxCase.bStatics, false,
                     false, false, false, rxCase.uGroups, rxCase.uGroupsToCollideWith);
        xQuery.SetSecondHandleToIgnore(rxCase.iSecondHandleToIgnore);
        Tolva_CommandConsole_TestSupport::ClearStore();
        const Results xOfQuery(xQuery);
        // Taken between the two passes, so that each count holds only the lines of its own pass.
        const std::size_t uQueryLines = Tolva_CommandConsole_TestSupport::TakeLines().size();
        // The filter comes from the query itself, so both passes ignore the same handles and use
        // the same groups.
        const Results xOfBox(rxCase.xAt, rxCase.xOffset, rxCase.xHalf, xQuery.GetBodyFilter(), rxCase.bStatics, false,
                             false, false);
        const std::size_t uBoxLines = Tolva_CommandConsole_TestSupport::TakeLines().size();

        const int iNamed = rxCase.eNamed == FIRST_LISTED ? FirstListed(xQuery)
                           : rxCase.eNamed == SECOND     ? iSecond
                           : rxCase.eNamed == WALL       ? rxWall.GetHandle()
                           : rxCase.eNamed == PROXY      ? rxProxy.GetHandle()
                                                         : -1;
        EXPECT_EQ(xOfQuery.m_iCollisionHandle, iNamed) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_iCollisionHandle, iNamed) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_bIsFree, xOfQuery.m_bIsFree) << rxCase.szName;
        // Without a named body the placement is free only if it was not refused; the handle alone
        // cannot tell the two apart.
        EXPECT_EQ(xOfBox.m_bIsFree, iNamed == -1 && !rxCase.bRefused) << rxCase.szName;
        // Bit for bit: the same contact of the same shapes.
        EXPECT_EQ(xOfBox.m_xCollisionNormal.x, xOfQuery.m_xCollisionNormal.x) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_xCollisionNormal.y, xOfQuery.m_xCollisionNormal.y) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_xCollisionNormal.z, xOfQuery.m_xCollisionNormal.z) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_uCollisionFlags, xOfQuery.m_uCollisionFlags) << rxCase.szName;
        EXPECT_EQ(xOfBox.m_uCollisionFace, kuNO_FACE) << rxCase.szName;
        EXPECT_EQ(uBoxLines, uQueryLines) << rxCase.szName;
        EXPECT_EQ(uBoxLines, rxCase.bRefused ? 1u : 0u) << rxCase.szName;
    }
}

// Runs a placement and a vehicle query from inside the physics step.
struct QueriesInTheStep : Tolva_Physics_System::Neighbours
{
    // Must be set before the first run, since SolverBeginFrame dereferences it.
    const Tolva_Physics_EnvironmentCache* pxCache = nullptr;
    int iRuns = 0;
    // The starting values differ from the answers of a refused run (false and 0), so a callback
    // that never ran cannot pass for a refusal.
    bool bFree = true;
    float fDistance = -1.0f;

    void SolverBeginFrame() override
    {
        // The answers are only stored here and are checked by the test after the step has ended.
        // The position is clear of the wall at x = 1, so nothing but the running step can block
        // either query.
        ++iRuns;
        bFree = Results(MakeQuery({-3, 0, 0}, Box(0.25f, 0.25f, 0.25f))).m_bIsFree;
        const Tolva_Physics_VehicleQuery xVehicle(Tolva_AVector3(-3, 0, 0), Tolva_AVector3(0, 0.05f, 0),
                                                  Box(0.25f, 0.25f, 0.25f), Query::PMQ_PROXY_OBB, *pxCache, ~0u, ~0u);
        fDistance = Tolva_Physics_VehicleQuery_Results(xVehicle).m_fDistance;
    }
};

TEST_F(Tolva_Physics_PlacementQueryTest, QueriesMadeWhileTheStepRunsAreRefused)
{
    AddWall();
    m_xScene.InstallEnvironment();
    Tolva_Physics_EnvironmentCache xCache;
    QueriesInTheStep xNeighbours;
    xNeighbours.pxCache = &xCache;
    // Outside the step: free, and the whole push.
    xNeighbours.SolverBeginFrame();
    EXPECT_TRUE(xNeighbours.bFree);
    EXPECT_NEAR(xNeighbours.fDistance, 0.05f, 1e-6f);

    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_System::SetNeighbours(&xNeighbours);
    // Enough time for the callback to run once in this frame, which brings iRuns to 2.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.5f / 90.0f);
    Tolva_CommandConsole_TestSupport::ClearStore();
    Tolva_Physics_System::LateUpdateStart();
    Tolva_Physics_System::LateUpdateEnd();
    // Detached before xNeighbours goes out of scope, so that the system is not left with a pointer
    // to a dead object.
    Tolva_Physics_System::SetNeighbours(nullptr);
    Tolva_Physics_System::Test_Reset();
    EXPECT_EQ(xNeighbours.iRuns, 2);
    EXPECT_FALSE(xNeighbours.bFree);
    // A refused vehicle query allows no movement at all, where the same push gave the whole 0.05
    // outside the step.
    EXPECT_EQ(xNeighbours.fDistance, 0.0f);
    // One line for each refused query, the placement and the vehicle one.
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 2u);
}
} // namespace tolva_physics_placementquery_test
