/*
 * Checks the collision mesh queries (face lookup, rays, penetration lists, overlap with boxes,
 * triangle support features) and the caches that collect the faces, edges and corners near a box.
 * Small hand-made meshes give exact expectations, while random meshes compare the fast queries
 * with a plain loop over the polygons. The mesh is static state shared by all queries and caches,
 * so a test sets it before it queries or fills a cache, and the fixture shuts it down afterwards.
 * Faces are numbered two to a polygon: polygon p owns faces 2p and 2p + 1, and the second exists
 * only for a quad.
 */
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Tri.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_physics_environment_test
{
using Env = Tolva_Physics_Environment;
using Cache = Tolva_Physics_EnvironmentCache;

using tolva_test::MakePoly;
using tolva_test::SetMesh;

// A 4 x 4 quad on y = 0 whose first face's normal points up (-y), and a
// triangle standing above it at y = -2 (vertices 4 to 6) facing the same way.
void SetFloorAndShelf(uint16_t usFloorFlags = 0, uint8_t uFloorEdges = 0xFF, uint8_t uShelfEdges = 0xFF)
{
    // The floor is polygon 0 with faces 0 and 1, and the shelf is polygon 1 with face 2 only. The
    // last list holds one byte of edge and corner bits per polygon.
    SetMesh({0, 0, 0, 4, 0, 0, 4, 0, 4, 0, 0, 4, 0, -2, 0, 2, -2, 0, 2, -2, 2},
            {MakePoly(0, 1, 2, 3, usFloorFlags, 0xF100Fu), MakePoly(4, 5, 6, Env::kuNoCorner, 0, 0x5E1Fu)},
            {uFloorEdges, uShelfEdges});
}

// Polygons scattered over a 40-unit cube, each within fSpread of its centre;
// every third double-sided; with bQuads every second one a (rough) quad.
void SetRandomMesh(std::mt19937& rxRandom, unsigned int uPolys, float fSpread, bool bQuads)
{
    std::uniform_real_distribution<float> xCoord(-20.0f, 20.0f), xSmall(-fSpread, fSpread);
    std::vector<float> xVertices;
    std::vector<Env::Poly> xPolys;
    for (unsigned int u = 0; u < uPolys; ++u)
    {
        const float afCentre[3] = {xCoord(rxRandom), xCoord(rxRandom), xCoord(rxRandom)};
        // Four vertices are stored even for a triangle, whose fourth stays unused. Polygon u thus
        // always starts at vertex 4u, and no running index is needed.
        for (unsigned int c = 0; c < 4; ++c)
            for (unsigned int a = 0; a < 3; ++a)
                xVertices.push_back(afCentre[a] + xSmall(rxRandom));
        const unsigned int uFourth = (bQuads && (u & 1)) ? 4 * u + 3 : Env::kuNoCorner;
        // Bit 0 of the surface flags makes a polygon double-sided, so the comparison sets it for u
        // = 0, 3, 6 and so on.
        xPolys.push_back(MakePoly(4 * u, 4 * u + 1, 4 * u + 2, uFourth, static_cast<uint16_t>(u % 3 == 0)));
    }
    SetMesh(xVertices, xPolys, {});
}

// Works for face, edge and vertex nodes alike, since they are all linked by m_pxNext. A null head
// counts as 0.
template <class Node>
unsigned int Count(const Node* p)
{
    unsigned int u = 0;
    for (; p; p = p->m_pxNext)
        ++u;
    return u;
}

class Tolva_Physics_EnvironmentTest : public ::testing::Test
{
protected:
    // The ceiling is a setting of the shared node pool, so it would outlive the test that lowered
    // it; 0 means no limit.
    void TearDown() override
    {
        Env::Shutdown();
        Env::s_pfnGetBaseMissionHash = nullptr;
        Cache::GetFacePool().SetCeiling(0);
    }
};

TEST_F(Tolva_Physics_EnvironmentTest, FacesOfTrianglesAndQuads)
{
    SetFloorAndShelf(0x40);
    EXPECT_TRUE(Env::FaceExists(0));
    EXPECT_TRUE(Env::FaceExists(1));
    EXPECT_TRUE(Env::FaceExists(2));
    EXPECT_FALSE(Env::FaceExists(3)); // a triangle has one face
    EXPECT_FALSE(Env::FaceExists(4));
    // The quad's second face starts at its corner 2.
    EXPECT_EQ(Env::GetFaceCorner(1, 0), Tolva_AVector3(4, 0, 4));
    EXPECT_EQ(Env::GetFaceCorner(1, 1), Tolva_AVector3(0, 0, 4));
    EXPECT_EQ(Env::GetFaceCorner(1, 2), Tolva_AVector3(0, 0, 0));
    EXPECT_EQ(Env::GetFaceMinY(2), -2.0f);
    // Both faces of a quad report the flags of their polygon.
    EXPECT_EQ(Env::GetFaceFlags(1), 0x40u);
    uint16_t uFlags = 0;
    unsigned int uSurface = 0;
    Tolva_Vector_3 xNormal;
    Env::GetPolySurface(1, xNormal, uFlags, uSurface);
    EXPECT_EQ(xNormal, Tolva_Vector_3(0, -1, 0));
    EXPECT_EQ(uSurface, 0xF100Fu);
    // The outputs still hold the shelf's values from the call before, so this also shows that they
    // are cleared for an unknown polygon instead of being left alone.
    Env::GetPolySurface(9, xNormal, uFlags, uSurface); // no such polygon
    EXPECT_EQ(xNormal, Tolva_Vector_3());
    EXPECT_EQ(uSurface, 0u);
}

TEST_F(Tolva_Physics_EnvironmentTest, VertexIndicesOfFacesCarryTheHighNibbles)
{
    // Indices beyond 16 bits in every corner, each with a different nibble,
    // so a nibble read from the wrong place of the high word shows.
    Env::s_xPolys = {MakePoly(0x1FFFFu, 0x20001u, 0xE0002u, 0xF0003u, 0), MakePoly(5, 0x30006u, 7, Env::kuNoCorner, 0)};
    // The polygons are assigned directly, without SetMesh, so the count has to be set by hand. No
    // vertices are needed, because only indices are read here.
    Env::s_uTotalNumberOfPolys = 2;
    struct Case
    {
        unsigned int uFace;
        unsigned int auExpect[3];
    };
    const Case axCases[] = {
        {0, {0x1FFFFu, 0x20001u, 0xE0002u}}, // corners 0, 1, 2
        {1, {0xE0002u, 0xF0003u, 0x1FFFFu}}, // corners 2, 3, 0
        {2, {5u, 0x30006u, 7u}},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.uFace);
        unsigned int au[3] = {};
        Env::GetVertexIndices(c.uFace, au);
        EXPECT_EQ(au[0], c.auExpect[0]);
        EXPECT_EQ(au[1], c.auExpect[1]);
        EXPECT_EQ(au[2], c.auExpect[2]);
    }
}

TEST_F(Tolva_Physics_EnvironmentTest, RaysFindTheNearestFaceBySidesAndMasks)
{
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* szName;
        uint16_t usFloorFlags;
        Tolva_Vector_3 xOrigin, xDirection;
        unsigned char ucOptions;
        unsigned int uExclude, uInclude;
        float fExpectT; // negative: no hit
        float fExpectNormalY;
    };
    // Up is -y, so a ray from y = -5 along +y meets the floor at 5 and the shelf at 3. Points with
    // x > z lie on the floor's first face, the others on its second. From below, a double-sided
    // polygon returns its normal turned towards the ray, while the option lets the ray hit but
    // leaves the normal as stored.
    const Case axCases[] = {
        {"from above, first face", 0, {3, -5, 1}, {0, 1, 0}, 0, 0, ~0u, 5.0f, -1.0f},
        {"from above, second face", 0, {1, -5, 3}, {0, 1, 0}, 0, 0, ~0u, 5.0f, -1.0f},
        {"shelf is nearer", 0, {1, -5, 0.5f}, {0, 1, 0}, 0, 0, ~0u, 3.0f, -1.0f},
        {"from below, single-sided", 0, {3, 5, 1}, {0, -1, 0}, 0, 0, ~0u, -1.0f, 0.0f},
        {"from below, second face single-sided", 0, {1, 5, 3}, {0, -1, 0}, 0, 0, ~0u, -1.0f, 0.0f},
        {"from below, double-sided polygon", 1, {3, 5, 1}, {0, -1, 0}, 0, 0, ~0u, 5.0f, 1.0f},
        {"from below, option makes it double-sided", 0, {3, 5, 1}, {0, -1, 0}, 8, 0, ~0u, 5.0f, -1.0f},
        {"excluded", 0x20, {3, -5, 1}, {0, 1, 0}, 0, 0x20, ~0u, -1.0f, 0.0f},
        {"not included", 0x20, {3, -5, 1}, {0, 1, 0}, 0, 0, 0x40, -1.0f, 0.0f},
        {"included", 0x20, {3, -5, 1}, {0, 1, 0}, 0, 0, 0x60, 5.0f, -1.0f},
        {"beyond reach", 0, {3, -50, 1}, {0, 1, 0}, 0, 0, ~0u, -1.0f, 0.0f},
        {"pointing away", 0, {3, -5, 1}, {0, -1, 0}, 0, 0, ~0u, -1.0f, 0.0f},
        {"NaN origin", 0, {kfNaN, -5, 1}, {0, 1, 0}, 0, 0, ~0u, -1.0f, 0.0f},
        {"NaN direction", 0, {3, -5, 1}, {0, kfNaN, 0}, 0, 0, ~0u, -1.0f, 0.0f},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // The mesh is rebuilt for each case, because the floor flags are part of its polygons.
        SetFloorAndShelf(c.usFloorFlags);
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(c.xOrigin, c.xDirection, 0, 20.0f, false, c.uExclude, c.uInclude);
        // Set after Initialise, which is not given the options and might otherwise overwrite them.
        xQuery.ucOptions = c.ucOptions;
        Tolva_LOS_OutputData xHit;
        // The hit distance starts at the reach, so a miss must leave it at 20.
        xHit.Reset(xQuery.fReach);
        const bool bHit = Env::FindPolyInLOS(&xQuery, &xHit);
        ASSERT_EQ(bHit, c.fExpectT >= 0.0f);
        if (!bHit)
        {
            EXPECT_EQ(xHit.fHitDistance, 20.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(xHit.fHitDistance, c.fExpectT);
        EXPECT_FLOAT_EQ(xHit.normal.y, c.fExpectNormalY);
        EXPECT_EQ(xHit.uSurfaceFlags, c.usFloorFlags);
    }
}

TEST_F(Tolva_Physics_EnvironmentTest, RaysMatchEveryPolygonTestedInTurn)
{
    // A fixed seed gives the same scene and rays for a given standard library, so a failing ray
    // number can be looked up again.
    std::mt19937 xRandom(7);
    std::uniform_real_distribution<float> xCoord(-20.0f, 20.0f), xSmall(-2.0f, 2.0f);
    // Triangles only: the loop below tests face 2p of each polygon and would overlook the second
    // half of a quad.
    SetRandomMesh(xRandom, 1500, 3.0f, false);
    unsigned int uHits = 0;
    for (unsigned int r = 0; r < 200; ++r)
    {
        const Tolva_Vector_3 xOrigin(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        const Tolva_Vector_3 xDirection = Tolva_Vector_3(xSmall(xRandom), xSmall(xRandom), xSmall(xRandom)).GetNormalised();
        Tolva_LOS_InputData xQuery;
        xQuery.Initialise(xOrigin, xDirection, 0, 60.0f, false, 0);
        Tolva_LOS_OutputData xHit;
        xHit.Reset(60.0f);
        const bool bHit = Env::FindPolyInLOS(&xQuery, &xHit);
        // Every polygon in turn: front faces, and back faces of double-sided ones.
        float fBest = 60.0f;
        for (unsigned int p = 0; p < Env::s_uTotalNumberOfPolys; ++p)
        {
            bool bFront = false;
            const float t = Tolva_Maths::RayIntersectsTri(Tolva_AVector3(xOrigin), Tolva_AVector3(xDirection),
                                                          Env::GetFaceCorner(2 * p, 0), Env::GetFaceCorner(2 * p, 1),
                                                          Env::GetFaceCorner(2 * p, 2), bFront);
            // Back faces count only when bit 0 marks the polygon as double-sided. The strict
            // comparison against a start of 60 also leaves out hits at or beyond the reach.
            if (t >= 0.0f && t < fBest && (bFront || (Env::s_xPolys[p].m_usSurfaceFlags & 1u)))
                fBest = t;
        }
        ASSERT_EQ(bHit, fBest < 60.0f) << "ray " << r;
        if (bHit)
        {
            // Compared exactly, not within a tolerance, so the search has to arrive at the very
            // same float as RayIntersectsTri does here.
            EXPECT_EQ(xHit.fHitDistance, fBest) << "ray " << r;
            ++uHits;
        }
    }
    // Without this, a scene that no ray meets would pass, since both sides would agree on finding
    // nothing.
    EXPECT_GT(uHits, 50u); // the rays do meet the scene
}

TEST_F(Tolva_Physics_EnvironmentTest, PenetrationKeepsTheNearestCrossingsInOrder)
{
    // Registering directly: capacity 2 fed 0.5, 0.2, 0.7 keeps 0.2 then 0.5;
    // an equal distance goes first.
    struct Case
    {
        unsigned int uCapacity;
        std::vector<float> xFed;
        std::vector<std::pair<float, unsigned int>> xExpect;
    };
    // The reference is the index in the feeding order. In {0.5, 0.5} there is room, so the later
    // equal distance goes in front. In {0.3, 0.4, 0.4} with capacity 2, the third value takes the
    // place of neither: the list is full and it is not nearer than the last entry, or it goes in
    // and the outcome is checked by its reference.
    const Case axCases[] = {
        {2, {0.5f, 0.2f, 0.7f}, {{0.2f, 1}, {0.5f, 0}}},
        {3, {0.5f, 0.2f, 0.7f}, {{0.2f, 1}, {0.5f, 0}, {0.7f, 2}}},
        {2, {0.5f, 0.5f}, {{0.5f, 1}, {0.5f, 0}}},
        {2, {0.3f, 0.4f, 0.4f}, {{0.3f, 0}, {0.4f, 1}}},
        {1, {0.9f, 0.1f}, {{0.1f, 1}}},
    };
    for (const Case& c : axCases)
    {
        // The array is longer than any capacity in the table, so the limit tested is the one
        // passed in, not the size of the storage.
        Tolva_LOS_PolyCrossing axList[4] = {};
        unsigned int uCount = 0;
        for (unsigned int u = 0; u < c.xFed.size(); ++u)
            Env::RegisterPenetrationHit(axList, uCount, c.uCapacity, c.xFed[u], u);
        ASSERT_EQ(uCount, c.xExpect.size());
        for (unsigned int u = 0; u < uCount; ++u)
        {
            EXPECT_EQ(axList[u].fDistance, c.xExpect[u].first);
            EXPECT_EQ(axList[u].uPolyRef, c.xExpect[u].second);
        }
    }

    // Through the mesh: three walls crossed at 0.5, 0.2 and 0.7 (walls in
    // that order), one double-sided so the ray passes its back too.
    SetMesh({0.5f, -1, -1, 0.5f, 1, -1, 0.5f, 1, 1, 0.2f, -1, -1, 0.2f, 1, -1, 0.2f, 1, 1, 0.7f, -1, -1, 0.7f, 1, -1,
             0.7f, 1, 1},
            {MakePoly(0, 2, 1, Env::kuNoCorner, 1), MakePoly(3, 5, 4, Env::kuNoCorner, 1),
             MakePoly(6, 8, 7, Env::kuNoCorner, 1)},
            {});
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(Tolva_Vector_3(0, 0.5f, -0.5f), Tolva_Vector_3(1, 0, 0), 0, 10.0f, false, 0);
    Tolva_LOS_PolyCrossing axOut[4] = {};
    // The references are face numbers: the wall at 0.2 is polygon 1, hence face 2, and the wall at
    // 0.5 is polygon 0, hence face 0. The wall at 0.7 falls off because only two entries fit.
    ASSERT_EQ(Env::FindALLPolysInLOSPenetration(&xQuery, axOut, 2), 2u);
    EXPECT_FLOAT_EQ(axOut[0].fDistance, 0.2f);
    EXPECT_EQ(axOut[0].uPolyRef, 2u);
    EXPECT_FLOAT_EQ(axOut[1].fDistance, 0.5f);
    EXPECT_EQ(axOut[1].uPolyRef, 0u);
    EXPECT_EQ(Env::FindALLPolysInLOSPenetration(&xQuery, axOut, 4), 3u);
    // The shorter reach drops the wall at 0.7 even though the list has room for it.
    xQuery.fReach = 0.6f;
    EXPECT_EQ(Env::FindALLPolysInLOSPenetration(&xQuery, axOut, 4), 2u);
}

TEST_F(Tolva_Physics_EnvironmentTest, TriangleBoxOverlapCases)
{
    struct Case
    {
        const char* szName;
        Tolva_AVector3 a, b, c;
        bool bExpect;
    };
    const Tolva_Bounding_Box xBox(-1, 1, -1, 1, -1, 1);
    // The cases go through the ways a triangle can be separated from a box: by the box sides, by
    // its own plane, or only by an axis made from two edges. Mere touching, as at x = 1, counts as
    // an overlap.
    const Case axCases[] = {
        {"inside", {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, true},
        {"far off", {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, false},
        {"corners outside, plane through the box", {-5, 0, -5}, {5, 0, -5}, {0, 0, 5}, true},
        {"touching a face", {1, -3, -3}, {1, 3, -3}, {1, 0, 3}, true},
        {"plane misses the box", {-5, 2, -5}, {5, 2, -5}, {0, 2, 5}, false},
        {"only an edge axis separates", {2, 0.5f, 1}, {-2, 3, 2}, {-2.5f, -1, 1.5f}, false},
        {"slanted through a corner region", {0.9f, 0.9f, 0.9f}, {3, 0.9f, 0.9f}, {0.9f, 3, 0.9f}, true},
    };
    for (const Case& c : axCases)
    {
        EXPECT_EQ(Env::DoesFaceIntersectAABB(c.a, c.b, c.c, xBox), c.bExpect) << c.szName;
        // A default box is empty, so nothing may overlap it, not even a triangle around the
        // origin.
        EXPECT_EQ(Env::DoesFaceIntersectAABB(c.a, c.b, c.c, Tolva_Bounding_Box()), false) << c.szName;
    }
    // Edges against the same box.
    EXPECT_TRUE(Env::DoesEdgeIntersectAABB({-3, 0, 0}, {3, 0, 0}, xBox));
    EXPECT_FALSE(Env::DoesEdgeIntersectAABB({-3, 2.5f, 0}, {3, 2.5f, 0}, xBox));
    EXPECT_FALSE(Env::DoesEdgeIntersectAABB({0, 2.5f, 0}, {2.5f, 0, 0}, xBox)); // only the cross axis separates
    // The box reaches x + y = 2 at its corner edge. A segment on x + y = 2.5 misses it, although
    // their extents overlap on every box axis, and one on 1.9 cuts through.
    EXPECT_TRUE(Env::DoesEdgeIntersectAABB({0, 1.9f, 0}, {1.9f, 0, 0}, xBox));

    // A face against a box turned 45 degrees about y: its corner reaches
    // sqrt(2) along x, past a face at x = 1.3 that the unturned box misses.
    SetMesh({1.3f, -1, -1, 1.3f, 1, -1, 1.3f, 0, 1}, {MakePoly(0, 1, 2, Env::kuNoCorner, 0)}, {});
    const float s = std::sqrt(0.5f);
    const Tolva_Matrix_3x3 xTurned(s, 0, s, 0, 1, 0, -s, 0, s);
    EXPECT_TRUE(Env::DoesFaceIntersectOBB(0, xBox, Tolva_Vector_3(), xTurned));
    EXPECT_FALSE(Env::DoesFaceIntersectOBB(0, xBox, Tolva_Vector_3(), Tolva_Matrix_3x3()));
    // Without a turn the box ends at x = 1, short of the face at 1.3; the offset of 0.4 brings it
    // to 1.4.
    EXPECT_TRUE(Env::DoesFaceIntersectOBB(0, xBox, Tolva_Vector_3(0.4f, 0, 0), Tolva_Matrix_3x3()));
    // The same offset in x, but this box spans z from 2 to 4 while the face ends at z = 1.
    EXPECT_FALSE(Env::DoesFaceIntersectOBB(0, Tolva_Bounding_Box(-1, 1, -1, 1, 2, 4), Tolva_Vector_3(0.4f, 0, 0),
                                           Tolva_Matrix_3x3()));
}

TEST_F(Tolva_Physics_EnvironmentTest, TriangleSupportFeatures)
{
    const Tolva_AVector3 a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    const Tolva_Physics_Tri xTri(a, b, c);
    struct Case
    {
        Tolva_AVector3 d;
        std::vector<Tolva_AVector3> xExpect;
    };
    const float s = std::sqrt(0.5f);
    // A direction square to an edge yields that edge before corners are compared: for (s, 0, s), A
    // projects to 0 and both B and C to about 1.41, yet B-C is expected. Otherwise the corner with
    // the least projection wins: (-0.6, 0, -0.8) gives 0, -1.2 and -1.6, hence C.
    const Case axCases[] = {
        {{0, 1, 0}, {a, b, c}},             // along the normal: the face
        {{0, -1, 0}, {a, b, c}},            // against it too
        {{0, s, s}, {a, b}},                // square to A-B
        {{s, s, 0}, {c, a}},                // square to C-A, tried first
        {{s, 0, s}, {b, c}},                // square to B-C
        {{-0.6f, 0.0f, -0.8f}, {c}},        // C projects least
        {{0.6f, 0.0f, 0.8f}, {a}},
        // A projects between the other two: the least of them, not A.
        {{-0.8f, 0.0f, 0.6f}, {b}},
        {{0.8f, 0.0f, -0.6f}, {c}},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_AVector3 axOut[3];
        const int iCount = xTri.GetSupportFeature(axOut, rxCase.d);
        ASSERT_EQ(iCount, static_cast<int>(rxCase.xExpect.size())) << rxCase.d.x << " " << rxCase.d.y << " " << rxCase.d.z;
        for (int i = 0; i < iCount; ++i)
            EXPECT_EQ(axOut[i], rxCase.xExpect[i]) << i;
    }
    // From an environment face.
    SetFloorAndShelf();
    // Built from a face number, so 1 is the second half of the floor and starts at the quad's
    // corner 2.
    const Tolva_Physics_Tri xFace(1);
    EXPECT_EQ(xFace.corners[0], Tolva_AVector3(4, 0, 4));
    const Tolva_ConvexHull_Triangle xHull = Tolva_Physics_Tri(2).GetConvexHullTriangle();
    EXPECT_EQ(xHull.p1, Tolva_Vector_3(2, -2, 0));
    // The shelf's corners have x = 0, 2 and 2, so the mean is 4/3.
    EXPECT_FLOAT_EQ(xHull.centroid.x, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(xHull.centroid.y, -2.0f);
}

TEST_F(Tolva_Physics_EnvironmentTest, CachesTakeFacesEdgesAndCornersByTheirFilters)
{
    // The floor flagged 4 (left out by default); every edge and corner flagged,
    // and on the triangle also the bits of a fourth edge and corner it lacks.
    SetFloorAndShelf(4, 0xFF, 0xFF);
    const Tolva_Bounding_Box xAll(-1, 5, -3, 1, -1, 5);
    Cache xCache;
    xCache.Update(xAll, 0.0f);
    // A fresh cache leaves out polygons flagged 4, so only the shelf remains, with one face, three
    // edges and three corners.
    EXPECT_EQ(Count(xCache.GetFirstFace()), 1u);
    EXPECT_EQ(xCache.GetFirstFace()->m_uFace, 2u);
    EXPECT_EQ(xCache.GetFirstFace()->m_fMinY, -2.0f);
    EXPECT_EQ(Count(xCache.GetFirstEdge()), 3u);
    EXPECT_EQ(Count(xCache.GetFirstVertex()), 3u);
    // Had the triangle's fourth corner bit been followed, its index would be the no-corner marker
    // and not a vertex of the mesh.
    for (const auto* p = xCache.GetFirstVertex(); p; p = p->m_pxNext)
        EXPECT_LT(p->m_uVertex, Env::s_uTotalNumberOfVertices);

    struct Case
    {
        const char* szName;
        uint16_t uIgnore;
        unsigned int uMaterial;
        bool bFacesOnly;
        unsigned int uFaces, uEdges, uVertices;
    };
    // With nothing ignored there are 2 + 1 faces, 4 + 3 edges and 4 + 3 corners. The quad's
    // diagonal is not counted as an edge, though two faces share it.
    const Case axCases[] = {
        {"nothing ignored", 0, 0, false, 3, 7, 7},
        {"faces only", 0, 0, true, 3, 0, 0},
        {"floor material", 0, 0xF100Fu, false, 2, 4, 4},
        {"unknown material", 0, 0xBADu, false, 0, 0, 0},
        {"default ignore", 4, 0, false, 1, 3, 3},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // Needed because the box is the same in each case: it lies inside the cached region, so
        // Update would keep the old contents and the new filters would not show.
        xCache.Flush();
        xCache.SetFlagsToIgnore(c.uIgnore);
        xCache.SetMaterialFilter(c.uMaterial);
        xCache.SetFacesOnly(c.bFacesOnly);
        xCache.Update(xAll, 0.0f);
        EXPECT_EQ(Count(xCache.GetFirstFace()), c.uFaces);
        EXPECT_EQ(Count(xCache.GetFirstEdge()), c.uEdges);
        EXPECT_EQ(Count(xCache.GetFirstVertex()), c.uVertices);
    }
    xCache.Reset();
    EXPECT_EQ(xCache.GetFlagsToIgnore(), 4u);
    EXPECT_EQ(xCache.GetMaterialFilter(), 0u);
    EXPECT_FALSE(xCache.IsFacesOnly());
    EXPECT_TRUE(xCache.GetBox().IsEmpty());
    EXPECT_EQ(xCache.GetFirstFace(), nullptr);

    // Only faces meeting the box, only edges meeting it; an edge once either way.
    xCache.SetFlagsToIgnore(0);
    // Near corner 1, at (4, 0, 0), this box meets only the half of the floor where x > z.
    xCache.Update(Tolva_Bounding_Box(3.5f, 5, -0.5f, 0.5f, -0.5f, 0.5f), 0.0f);
    EXPECT_EQ(Count(xCache.GetFirstFace()), 1u);
    EXPECT_EQ(xCache.GetFirstFace()->m_uFace, 0u);
    const unsigned int uEdges = Count(xCache.GetFirstEdge());
    EXPECT_EQ(uEdges, 2u); // 0-1 and 1-2 meet the box near corner 1
    // The edge is held already, and both directions must be recognised as the same one.
    xCache.AddEdgeToCache(1, 0);
    xCache.AddEdgeToCache(0, 1);
    EXPECT_EQ(Count(xCache.GetFirstEdge()), uEdges);
    xCache.AddVertexToCache(1);
    xCache.AddVertexToCache(1);
    // Only corner 1 lies in the box, yet four are held: flagged corners come along with their
    // polygon, while edges are tested against the box.
    EXPECT_EQ(Count(xCache.GetFirstVertex()), 4u);
}

TEST_F(Tolva_Physics_EnvironmentTest, CacheUpdatesRefillOnlyForFillableRegionsOutsideTheCachedOne)
{
    SetFloorAndShelf(0);
    const float kfNaN = std::numeric_limits<float>::quiet_NaN();
    const float kfInf = std::numeric_limits<float>::infinity();
    Cache xCache;
    // The margin of 1 is added on each side: x from 0.5..1.5 becomes -0.5..2.5, and that grown
    // region is what later boxes are compared with.
    xCache.Update(Tolva_Bounding_Box(0.5f, 1.5f, -0.5f, 0.5f, 0.5f, 1.5f), 1.0f);
    const Tolva_Bounding_Box xCached = xCache.GetBox();
    EXPECT_EQ(xCached, Tolva_Bounding_Box(-0.5f, 2.5f, -1.5f, 1.5f, -0.5f, 2.5f));
    // The first node and the box are kept as witnesses; if either differs after an update, the
    // cache was touched.
    const auto* pxFirst = xCache.GetFirstFace();
    ASSERT_NE(pxFirst, nullptr);
    struct Case
    {
        const char* szName;
        Tolva_Bounding_Box xBox;
        float fTime;
        Tolva_AVector3 xMotion;
        bool bStretched;
    };
    // The boxes either lie inside the cached region or describe one that cannot be filled: too
    // large, infinite or not a number. In both situations the old contents must stay. The motion
    // of 1e6 is multiplied by min(10 x 0.05, 0.5) = 0.5 and so stretches the box by 500000 units.
    const Case axCases[] = {
        {"inside", Tolva_Bounding_Box(0, 2, -1, 1, 0, 2), 0, {}, false},
        {"300 units", Tolva_Bounding_Box(-150, 150, -1, 1, 0, 2), 0, {}, false},
        {"NaN", Tolva_Bounding_Box(kfNaN, 5, -1, 1, 0, 2), 0, {}, false},
        {"infinite", Tolva_Bounding_Box(-kfInf, 5, -1, 1, 0, 2), 0, {}, false},
        {"stretched inside", Tolva_Bounding_Box(0, 2, -1, 1, 0, 2), 0.05f, {1e6f, 0, 0}, true},
        {"stretched past 257", Tolva_Bounding_Box(0, 3, -1, 1, 0, 2), 0.05f, {1e6f, 0, 0}, true},
        {"stretched by NaN motion", Tolva_Bounding_Box(0, 3, -1, 1, 0, 2), 0.05f, {kfNaN, 0, 0}, true},
        {"stretched far away", Tolva_Bounding_Box(1e38f, 3e38f, -1, 1, 0, 2), 0.05f, {0, 0, 0}, true},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        if (c.bStretched)
            xCache.Update(c.xBox, c.fTime, c.xMotion);
        else
            xCache.Update(c.xBox, 0.5f);
        EXPECT_EQ(xCache.GetBox(), xCached);
        EXPECT_EQ(xCache.GetFirstFace(), pxFirst);
    }
    // A fillable stretch: grown by 0.1, then min(10 s, 0.5) x motion on its side.
    xCache.Update(Tolva_Bounding_Box(3, 4, -1, 0, 0, 1), 0.02f, {5, 0, -10});
    const Tolva_Bounding_Box xWant(2.9f, 5.1f, -1.1f, 0.1f, -2.1f, 1.1f);
    const Tolva_Bounding_Box& xGot = xCache.GetBox();
    // Compared side by side with a tolerance, since the stretched sums need not be exact in floats
    // as the first box was.
    const float afGot[6] = {xGot.minX, xGot.maxX, xGot.minY, xGot.maxY, xGot.minZ, xGot.maxZ};
    const float afWant[6] = {xWant.minX, xWant.maxX, xWant.minY, xWant.maxY, xWant.minZ, xWant.maxZ};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(afGot[i], afWant[i], 1e-5f) << i;
    EXPECT_GT(Count(xCache.GetFirstFace()), 0u);
}

TEST_F(Tolva_Physics_EnvironmentTest, AnExhaustedNodePoolLeavesTheFaceOut)
{
    SetFloorAndShelf(0);
    Cache xCache;
    xCache.SetFlagsToIgnore(0);
    // Allows two more nodes than are in use, while the mesh has three faces in the box.
    Cache::GetFacePool().SetCeiling(Cache::GetFacePool().GetNumAllocated() + 2);
    xCache.Update(Tolva_Bounding_Box(-1, 5, -3, 1, -1, 5), 0.0f);
    EXPECT_EQ(Count(xCache.GetFirstFace()), 2u);
    // A refill reuses its own nodes before asking the pool.
    xCache.Update(Tolva_Bounding_Box(-1, 5, -3, 1, -1, 6), 0.0f);
    EXPECT_EQ(Count(xCache.GetFirstFace()), 2u);
    Cache::GetFacePool().SetCeiling(0);
    // The box lies inside the region cached last, so without the flush Update would keep the two
    // faces although the pool is free again.
    xCache.Flush();
    xCache.Update(Tolva_Bounding_Box(-1, 5, -3, 1, -1, 5), 0.0f);
    EXPECT_EQ(Count(xCache.GetFirstFace()), 3u);
}

TEST_F(Tolva_Physics_EnvironmentTest, CacheFacesMatchEveryFaceTestedInTurn)
{
    std::mt19937 xRandom(11);
    std::uniform_real_distribution<float> xCoord(-20.0f, 20.0f);
    SetRandomMesh(xRandom, 200, 3.0f, true);
    for (unsigned int r = 0; r < 30; ++r)
    {
        const Tolva_Vector_3 xCentre(xCoord(xRandom), xCoord(xRandom), xCoord(xRandom));
        const Tolva_Bounding_Box xBox(xCentre.x - 4, xCentre.x + 4, xCentre.y - 2, xCentre.y + 2, xCentre.z - 6,
                                      xCentre.z + 6);
        Cache xCache;
        // The default filter ignores flag 4, but the random mesh uses only flags 0 and 1, so
        // nothing is left out for its flags.
        xCache.Update(xBox, 0.0f);
        std::set<unsigned int> xGot, xWant;
        for (const auto* p = xCache.GetFirstFace(); p; p = p->m_pxNext)
            EXPECT_TRUE(xGot.insert(p->m_uFace).second);
        // The range includes the missing second faces of triangles, hence the existence check
        // before the overlap test.
        for (unsigned int f = 0; f < Env::GetFaceCount(); ++f)
            if (Env::FaceExists(f) && Env::DoesFaceIntersectAABB(f, xBox))
                xWant.insert(f);
        EXPECT_EQ(xGot, xWant) << "box " << r;
    }
}
TEST_F(Tolva_Physics_EnvironmentTest, CachesFilledOnSeveralThreadsAtOnceHoldWhatOneThreadFinds)
{
    std::mt19937 xRandom(5);
    SetRandomMesh(xRandom, 400, 3.0f, true);
    // The multiset keeps duplicates, so a face cached twice would differ from the reference
    // instead of being merged away.
    auto fnFaces = [](Cache& rxCache, float fShift) {
        rxCache.Update(Tolva_Bounding_Box(-10 + fShift, 10 + fShift, -10, 10, -10, 10), 0.0f);
        std::multiset<unsigned int> xFaces;
        for (const auto* p = rxCache.GetFirstFace(); p; p = p->m_pxNext)
            xFaces.insert(p->m_uFace);
        return xFaces;
    };
    constexpr unsigned int kuThreads = 4;
    std::vector<std::multiset<unsigned int>> axWant(kuThreads), axGot(kuThreads);
    for (unsigned int t = 0; t < kuThreads; ++t)
    {
        Cache xCache;
        // The references are computed on one thread beforehand. Each index shifts the box by
        // another 2 units, so the threads do not all ask for the same region.
        axWant[t] = fnFaces(xCache, 2.0f * t);
        ASSERT_FALSE(axWant[t].empty());
    }
    std::vector<std::thread> xThreads;
    for (unsigned int t = 0; t < kuThreads; ++t)
        xThreads.emplace_back([t, &axGot, &fnFaces] {
            Cache xCache;
            for (unsigned int uRound = 0; uRound < 20; ++uRound)
            {
                // Makes every round fill the cache anew; otherwise the later rounds would find
                // their box cached and the threads would hardly meet. Only the last round's result
                // is kept for the comparison.
                xCache.Flush();
                axGot[t] = fnFaces(xCache, 2.0f * t);
            }
        });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    EXPECT_EQ(axGot, axWant);
}

} // namespace tolva_physics_environment_test
