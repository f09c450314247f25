#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tolva_physics_movementquery_test
{
using Env = Tolva_Physics_Environment;
using Body = Tolva_Physics_RigidBodyInstance;
using Query = Tolva_Physics_MovementQuery;
using Results = Tolva_Physics_MovementQuery_Results;
using V = Tolva_AVector3;
using Scene = Tolva_Physics_QueryTestScene::Scene;

constexpr float kfSKIN = 0.005f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// An environment rectangle centred on c spanning +-t1 and +-t2, facing
// t1 x t2 (one quad: its first face c - t1 - t2, c + t1 - t2, c + t1 + t2).
struct Rect
{
    V c, t1, t2;
    uint16_t usFlags = 0;
};

void AddRectangle(std::vector<Rect>& rxOut, const V& c, const V& t1, const V& t2, uint16_t usFlags = 0)
{
    rxOut.push_back({c, t1, t2, usFlags});
}

// A wall in the plane x = fX facing -x, 40 units each way.
void AddWallFacingMinusX(std::vector<Rect>& rxOut, float fX, uint16_t usFlags = 0)
{
    AddRectangle(rxOut, V(fX, 0, 0), V(0, 0, 40), V(0, 40, 0), usFlags);
}

// A sphere query of radius r: environment only unless told.
Query SphereQuery(const V& xStart, const V& xMove, float fRadius = 0.5f, bool bEnvironment = true,
                  bool bStatics = false)
{
    Tolva_OBB xBox;
    xBox.halfExtents = V(fRadius, fRadius, fRadius);
    return Query(xStart, xMove, xBox, Query::PMQ_PROXY_SPHERE, 0, false, bStatics, false, false, bEnvironment, false,
                 0xFFFFFFFFu, 0xFFFFFFFFu);
}

void ExpectNear(const V& rxGot, const V& rxWanted, float fTolerance, const std::string& rxWhat)
{
    EXPECT_NEAR(rxGot.x, rxWanted.x, fTolerance) << rxWhat;
    EXPECT_NEAR(rxGot.y, rxWanted.y, fTolerance) << rxWhat;
    EXPECT_NEAR(rxGot.z, rxWanted.z, fTolerance) << rxWhat;
}

class Tolva_Physics_MovementQueryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        ResetWorld();
    }
    void TearDown() override
    {
        m_pxScene.reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }
    // An empty world (no environment, no bodies).
    void ResetWorld()
    {
        m_pxScene.reset();
        Tolva_Physics_System::Test_Reset();
        m_pxScene = std::make_unique<Scene>();
    }
    // An empty world with these rectangles as its environment.
    void SetEnvironment(const std::vector<Rect>& rxRects)
    {
        ResetWorld();
        for (const Rect& r : rxRects)
            m_pxScene->AddQuad(Tolva_Vector_3(r.c - r.t1 - r.t2), Tolva_Vector_3(r.c + r.t1 - r.t2),
                               Tolva_Vector_3(r.c + r.t1 + r.t2), Tolva_Vector_3(r.c - r.t1 + r.t2), r.usFlags);
        m_pxScene->InstallEnvironment();
    }

    // A static box body over the given box.
    Body& BoxBody(const Tolva_Bounding_Box& rxBox) { return m_pxScene->AddBox(rxBox.GetCentre(), rxBox.GetHalfExtents()); }
    // A body of a collision mesh whose one poly (corners in the body's
    // frame, which stands at xOrigin) carries the flags.
    Body& MeshBody(const std::vector<Tolva_Vector_3>& rxCorners, uint16_t usFlags, const V& xOrigin)
    {
        Tolva_CollisionMesh_Poly xPoly;
        for (unsigned int u = 0; u < rxCorners.size(); ++u)
            xPoly.ausIndex[u] = static_cast<uint16_t>(u);
        return m_pxScene->AddMesh(Tolva_Vector_3(xOrigin), rxCorners, {xPoly}, {usFlags});
    }
    // The bodies a query over the box lists, in list order.
    static std::vector<Body*> ListOrder(const Tolva_Bounding_Box& rxBox)
    {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(rxBox, true, false, false, false);
        std::vector<Body*> xOrder;
        for (auto* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
            xOrder.push_back(pxEntry->GetBody());
        return xOrder;
    }
    // One object pass of the query's shape at its start swept by xMove.
    static Tolva_Physics_SweepHit ObjectPass(const Query& rxQuery, const V& xMove, bool bCulling = false)
    {
        Tolva_Physics_Broadphase_Query xCandidates;
        xCandidates.MakeQuery(rxQuery.GetSweepBounds(rxQuery.GetStartPosition(), xMove), true, false, false, false);
        Tolva_Physics_SweepHit xHit;
        rxQuery.ProcessConvexHull(Tolva_Physics_Functor_MovementObjectCollision(&rxQuery, &xCandidates, bCulling,
                                                                                Tolva_Vector_3(xMove), &xHit),
                                  rxQuery.GetStartPosition() + xMove);
        return xHit;
    }

    std::unique_ptr<Scene> m_pxScene;
};

TEST_F(Tolva_Physics_MovementQueryTest, ConstructorSetsFieldsAndSwitchesTheirOwnBits)
{
    Tolva_OBB xBox;
    xBox.halfExtents = V(1, 2, 3);
    Query xQuery(V(1, 2, 3), V(4, 5, 6), xBox, Query::PMQ_PROXY_CAPSULE, 0x30, true, false, true, false, true, false,
                 7u, 9u);
    EXPECT_EQ(xQuery.GetSwitches(), 0x15);
    EXPECT_EQ(xQuery.GetHandleToIgnore(), -1);
    EXPECT_EQ(xQuery.GetSecondHandleToIgnore(), -1);
    EXPECT_EQ(xQuery.GetFlagsToIgnore(), 0x30);
    EXPECT_EQ(xQuery.GetCollisionGroups(), 7u);
    EXPECT_EQ(xQuery.GetCollisionGroupsToCollideWIth(), 9u);
    EXPECT_TRUE(xQuery.HasObjectPass());   // externally controlled
    xQuery.SetCollideWithExternalControlObjects(false);
    EXPECT_FALSE(xQuery.HasObjectPass());
    xQuery.SetBackFaceCulling(true);
    xQuery.SetAllowCollisionsWithRenderMesh(true);
    xQuery.SetCollideWithDynamicObjects(true);
    xQuery.SetStopAtFirstCollision(false);
    EXPECT_EQ(xQuery.GetSwitches(), 0xF0);
}

// IsFinite answers for every coordinate of the start, the displacement and
// the box: one that is infinite or NaN anywhere makes the query not finite;
// large, tiny and negative-zero values are finite.
TEST_F(Tolva_Physics_MovementQueryTest, EveryCoordinateOfTheQueryIsCheckedForFiniteness)
{
    Tolva_OBB xBox;
    xBox.halfExtents = V(0.5f, 1, 0.5f);
    const Query xFinite(V(-0.0f, std::numeric_limits<float>::max(), 1e-40f), V(0, 0, -std::numeric_limits<float>::max()),
                        xBox, Query::PMQ_PROXY_OBB, 0, false, true, true, true, true, true, 1, 1);
    EXPECT_TRUE(xFinite.IsFinite());
    const float afBad[] = {kNaN, INFINITY, -INFINITY};
    for (int iVector = 0; iVector < 7; ++iVector)
        for (int iAxis = 0; iAxis < 3; ++iAxis)
            for (float fBad : afBad)
            {
                Query xQuery = xFinite;
                V xStart = xQuery.GetStartPosition(), xMove = xQuery.GetDisplacement();
                Tolva_OBB xOBB = xQuery.GetOBB();
                V* const apxVectors[] = {&xStart, &xMove, &xOBB.halfExtents, &xOBB.centre, &xOBB.axes[0], &xOBB.axes[1], &xOBB.axes[2]};
                (iAxis == 0 ? apxVectors[iVector]->x : iAxis == 1 ? apxVectors[iVector]->y : apxVectors[iVector]->z) = fBad;
                xQuery.SetStartPosition(xStart);
                xQuery.SetDisplacement(xMove);
                xQuery.SetOBB(xOBB);
                EXPECT_FALSE(xQuery.IsFinite()) << "vector " << iVector << " axis " << iAxis << " value " << fBad;
            }
}

// Which shape each proxy kind builds from a box of half extents (1, 3, 2)
// turned a quarter about z, and the candidate bounds of each.
TEST_F(Tolva_Physics_MovementQueryTest, ProxyKindsBuildTheirShapesAndBounds)
{
    struct Recorder
    {
        mutable std::string xKind;
        mutable Tolva_Vector_3 xCentre, xAxis;
        mutable float fRadius = 0, fLength = 0;
        void Execute(const Tolva_ConvexHull_Sphere& s) const { xKind = "sphere"; xCentre = s.centre; fRadius = s.fRadius; }
        void Execute(const Tolva_ConvexHull_Capsule& s) const
        {
            xKind = "capsule", xCentre = s.centre, xAxis = s.axis, fRadius = s.fRadius, fLength = s.fHalfLength;
        }
        void Execute(const Tolva_ConvexHull_Cylinder& s) const
        {
            xKind = "cylinder", xCentre = s.centre, xAxis = s.axis, fRadius = s.fRadius, fLength = s.fHalfHeight;
        }
        void Execute(const Tolva_ConvexHull_OBB& s) const { xKind = "box", xCentre = s.centre, xAxis = s.axes[1]; }
    };
    struct Case
    {
        int iKind;
        const char* pszKind;
        float fRadius, fLength;
        Tolva_Vector_3 xAxis;
        Tolva_Bounding_Box xBounds;   // centre (10, 0, 0) moved by (0, 0, 4)
    };
    // Local y (half 3) lies along world -x; local x (half 1) along world y.
    const Case axCases[] = {
        {0, "box", 0, 0, {-3, 0, 0}, {7, 13, -1, 1, -2, 6}},
        {9, "box", 0, 0, {-3, 0, 0}, {7, 13, -1, 1, -2, 6}},
        {1, "sphere", 3, 0, {}, {7, 13, -3, 3, -3, 7}},
        {2, "capsule", 2, 1, {-1, 0, 0}, {7, 13, -3, 3, -3, 7}},
        {3, "cylinder", 2, 3, {-1, 0, 0}, {7, 13, -2, 2, -2, 6}},
    };
    for (const Case& rxCase : axCases)
    {
        Tolva_OBB xBox;
        xBox.halfExtents = V(1, 3, 2);
        xBox.axes[0] = V(0, 1, 0);
        xBox.axes[1] = V(-1, 0, 0);
        Query xQuery(V(), V(), xBox, static_cast<Query::TOLVA_PMQ_COLLISION_PROXY>(rxCase.iKind), 0, false, false,
                     false, false, false, false, 1, 1);
        Recorder xRecorder;
        xQuery.ProcessConvexHull(xRecorder, V(10, 0, 0));
        const std::string xWhat = rxCase.pszKind + std::to_string(rxCase.iKind);
        EXPECT_EQ(xRecorder.xKind, rxCase.pszKind) << xWhat;
        ExpectNear(V(xRecorder.xCentre), V(10, 0, 0), 0, xWhat);
        EXPECT_FLOAT_EQ(xRecorder.fRadius, rxCase.fRadius) << xWhat;
        EXPECT_FLOAT_EQ(xRecorder.fLength, rxCase.fLength) << xWhat;
        if (rxCase.iKind != 1)
            ExpectNear(V(xRecorder.xAxis), V(rxCase.xAxis), 1e-6f, xWhat);
        const Tolva_Bounding_Box xBounds = xQuery.GetSweepBounds(V(10, 0, 0), V(0, 0, 4));
        ExpectNear(V(xBounds.GetMin()), V(rxCase.xBounds.GetMin()), 1e-5f, xWhat + " min");
        ExpectNear(V(xBounds.GetMax()), V(rxCase.xBounds.GetMax()), 1e-5f, xWhat + " max");
    }
}

// Sweeps of a sphere of radius 0.5 from the origin against walls and floors.
TEST_F(Tolva_Physics_MovementQueryTest, StopsShortSlidesAndEndsAsTheSurfacesSay)
{
    const float s = std::sqrt(0.5f);
    const V xNoNormal;
    struct Case
    {
        const char* pszName;
        std::vector<Rect> xScene;
        V xMove;
        bool bEnvironment;
        V xFinal;           // where it ends
        float fTolerance;
        V xNormal;
        uint32_t uFaceFlags;
    };
    std::vector<Rect> xWall, xWall20, xWalkableWall, xFloor, xSlope30, xSlope60, xWalkable60;
    AddWallFacingMinusX(xWall, 5.0f);
    AddWallFacingMinusX(xWall20, 2.0f, 0x20);
    AddWallFacingMinusX(xWalkableWall, 2.0f, 0x10);
    AddRectangle(xFloor, V(0, 3, 0), V(40, 0, 0), V(0, 0, 40));
    const auto Slope = [](std::vector<Rect>& rxOut, float fDegrees, uint16_t usFlags) {
        const float a = fDegrees * 3.14159265f / 180.0f;
        // Through (0, 3, 0), normal (sin a, -cos a, 0).
        AddRectangle(rxOut, V(0, 3, 0), V(40 * std::cos(a), 40 * std::sin(a), 0), V(0, 0, 40), usFlags);
    };
    Slope(xSlope30, 30, 0);
    Slope(xSlope60, 60, 0);
    Slope(xWalkable60, 60, 0x10);
    const float fReach45 = 1.5f * std::sqrt(2.0f) - kfSKIN;   // along the 45-degree path to the wall
    const float fLeft45 = 8.0f - fReach45;
    const Case axCases[] = {
        {"no switches: the whole move", xWall, V(10, 0, 0), false, V(10, 0, 0), 0, xNoNormal, 0},
        {"head-on: 0.005 short, no slide", xWall, V(10, 0, 0), true, V(4.5f - kfSKIN, 0, 0), 1e-4f, V(-1, 0, 0), 0},
        // Slid direction (-0.01, 0, 1) normalised, for the rest of the distance;
        // the last iteration met nothing, so no face flags.
        {"45 degrees: slides the rest", xWall20, V(8 * s, 0, 8 * s), true,
         V(fReach45 * s - fLeft45 * 0.0099995f, 0, fReach45 * s + fLeft45 * 0.99995f), 1e-3f, V(-1, 0, 0), 0},
        {"drop on a floor", xFloor, V(0, 10, 0), true, V(0, 2.5f - kfSKIN, 0), 1e-4f, V(0, -1, 0), 0},
        {"drop on a 30-degree slope stays", xSlope30, V(0, 10, 0), true, V(0, 3 - 0.5f / 0.8660254f - kfSKIN, 0),
         1e-3f, V(0.5f, -0.8660254f, 0), 0},
        {"drop on a walkable 60-degree slope stays", xWalkable60, V(0, 10, 0), true,
         V(0, 3 - 0.5f / 0.5f - kfSKIN, 0), 1e-3f, V(0.8660254f, -0.5f, 0), 0x10},
    };
    for (const Case& rxCase : axCases)
    {
        SetEnvironment(rxCase.xScene);
        const Results xResults(SphereQuery(V(), rxCase.xMove, 0.5f, rxCase.bEnvironment));
        ExpectNear(xResults.m_xFinalPosition, rxCase.xFinal, rxCase.fTolerance, rxCase.pszName);
        ExpectNear(xResults.m_xMovement, rxCase.xFinal, rxCase.fTolerance, rxCase.pszName);
        ExpectNear(xResults.m_xCollisionNormal, rxCase.xNormal, 1e-3f, rxCase.pszName);
        EXPECT_EQ(xResults.m_uCollisionFaceFlags, rxCase.uFaceFlags) << rxCase.pszName;
        EXPECT_EQ(xResults.m_iCollisionHandle, -1) << rxCase.pszName;
    }

    // The same drop onto a 60-degree slope without the walkable flag slides
    // down it (+x, further down), the whole distance.
    SetEnvironment(xSlope60);
    const Results xSlid(SphereQuery(V(), V(0, 10, 0)));
    EXPECT_GT(xSlid.m_xFinalPosition.x, 3.0f);
    EXPECT_GT(xSlid.m_xFinalPosition.y, 3.0f);
    EXPECT_NEAR(xSlid.m_xFinalPosition.z, 0.0f, 1e-4f);

    // A horizontal move into a walkable wall turns upwards (-y) and climbs.
    SetEnvironment(xWalkableWall);
    const Results xClimbed(SphereQuery(V(), V(6, 0, 0)));
    EXPECT_LT(xClimbed.m_xFinalPosition.y, -4.0f);
    EXPECT_LT(xClimbed.m_xFinalPosition.x, 1.5f);
    EXPECT_EQ(xClimbed.m_uCollisionFaceFlags, 0u);   // the climb itself met nothing

    // Stop at first collision: the 45-degree move ends at the wall.
    SetEnvironment(xWall20);
    Query xOnce = SphereQuery(V(), V(8 * s, 0, 8 * s));
    xOnce.SetStopAtFirstCollision(true);
    const Results xStopped(xOnce);
    ExpectNear(xStopped.m_xFinalPosition, V(fReach45 * s, 0, fReach45 * s), 1e-3f, "stopped");
    EXPECT_EQ(xStopped.m_uCollisionFaceFlags, 0x20u);
}

// Every proxy kind stops its own half width short of a wall and of a body
// (box, capsule and cylinder 0.5 across x, the sphere 1).
TEST_F(Tolva_Physics_MovementQueryTest, EveryProxyKindStopsShort)
{
    for (bool bBody : {false, true})
    {
        std::vector<Rect> xScene;
        if (!bBody)
            AddWallFacingMinusX(xScene, 5.0f);
        SetEnvironment(xScene);
        if (bBody)
            BoxBody({5, 7, -3, 3, -3, 3});
        for (int iKind = 0; iKind < 4; ++iKind)
        {
            Tolva_OBB xBox;
            xBox.halfExtents = V(0.5f, 1.0f, 0.5f);
            const Query xQuery(V(), V(10, 0, 0), xBox, static_cast<Query::TOLVA_PMQ_COLLISION_PROXY>(iKind), 0, false,
                               bBody, false, false, !bBody, false, 1, 1);
            const float fHalf = iKind == Query::PMQ_PROXY_SPHERE ? 1.0f : 0.5f;
            EXPECT_NEAR(Results(xQuery).m_xFinalPosition.x, 5.0f - fHalf - kfSKIN, 1e-4f) << iKind << " " << bBody;
        }
    }
}

// Render-mesh faces (0x4) unless allowed, faces with a flag to ignore, and
// faces behind a culled sweep are passed through.
TEST_F(Tolva_Physics_MovementQueryTest, FacesLeftOutArePassedThrough)
{
    struct Case
    {
        const char* pszName;
        uint16_t usWallFlags;
        uint16_t usFlagsToIgnore;
        bool bAllowRenderMesh;
        bool bFacingAway;
        bool bCulling;
        bool bStops;
    };
    const Case axCases[] = {
        {"render mesh", 0x4, 0, false, false, false, false},
        {"render mesh allowed", 0x4, 0, true, false, false, true},
        {"ignored flag", 0x22, 0x20, false, false, false, false},
        {"other flag", 0x22, 0x40, false, false, false, true},
        {"facing along the sweep, culled", 0, 0, false, true, true, false},
        {"facing along the sweep, not culled", 0, 0, false, true, false, true},
        {"facing the sweep, culled", 0, 0, false, false, true, true},
    };
    for (const Case& rxCase : axCases)
    {
        std::vector<Rect> xScene;
        if (rxCase.bFacingAway)
            AddRectangle(xScene, V(5, 0, 0), V(0, 40, 0), V(0, 0, 40), rxCase.usWallFlags);
        else
            AddWallFacingMinusX(xScene, 5.0f, rxCase.usWallFlags);
        SetEnvironment(xScene);
        Query xQuery = SphereQuery(V(), V(10, 0, 0));
        xQuery.SetFlagsToIgnore(rxCase.usFlagsToIgnore);
        xQuery.SetAllowCollisionsWithRenderMesh(rxCase.bAllowRenderMesh);
        xQuery.SetBackFaceCulling(rxCase.bCulling);
        const Results xResults(xQuery);
        EXPECT_NEAR(xResults.m_xFinalPosition.x, rxCase.bStops ? 4.5f - kfSKIN : 10.0f, 1e-4f) << rxCase.pszName;
        EXPECT_EQ(xResults.m_uCollisionFaceFlags, rxCase.bStops ? rxCase.usWallFlags : 0u) << rxCase.pszName;
    }
}

// A slide along a wall crosses a face ahead of it: from the second iteration
// on faces turned away from the sweep are culled, those facing it still stop
// it.
TEST_F(Tolva_Physics_MovementQueryTest, CullingStartsWithTheSecondIteration)
{
    const float s = std::sqrt(0.5f);
    for (bool bFacingTheSlide : {true, false})
    {
        std::vector<Rect> xScene;
        AddWallFacingMinusX(xScene, 2.0f);
        if (bFacingTheSlide)
            AddRectangle(xScene, V(0, 0, 4), V(0, 40, 0), V(40, 0, 0));   // faces -z
        else
            AddRectangle(xScene, V(0, 0, 4), V(40, 0, 0), V(0, 40, 0));   // faces +z
        SetEnvironment(xScene);
        const Results xResults(SphereQuery(V(), V(8 * s, 0, 8 * s)));
        if (bFacingTheSlide)
            EXPECT_NEAR(xResults.m_xFinalPosition.z, 4.0f - 0.5f - kfSKIN, 1e-3f);
        else
            EXPECT_GT(xResults.m_xFinalPosition.z, 5.0f);
    }
}

// Inside a twelve-sided room a sweep along the walls meets one wall per
// iteration (each corner turns it 30 degrees): after ten iterations the run
// ends with distance left, ten walls round.
TEST_F(Tolva_Physics_MovementQueryTest, RunEndsAfterTenIterations)
{
    std::vector<Rect> xScene;
    const float fStep = 2.0f * 3.14159265f / 12.0f;
    const float fHalfSide = 5.0f * std::tan(fStep * 0.5f);
    for (int i = 0; i < 12; ++i)
    {
        // Wall i faces the centre from (5 cos, 0, 5 sin) of angle i x 30 degrees.
        const V xOut(std::cos(i * fStep), 0, std::sin(i * fStep));
        const V xAlong(-xOut.z, 0, xOut.x);
        AddRectangle(xScene, xOut * 5.0f, xAlong * fHalfSide, V(0, 40, 0));
    }
    SetEnvironment(xScene);
    // Against the wall at 270 degrees: the first iteration meets it, each
    // later one ends in the next corner (285, 315, ... degrees), the tenth in
    // the corner at 165 degrees.
    const Results xResults(SphereQuery(V(0, 0, -4.4f), V(100, 0, -20)));
    const V& P = xResults.m_xFinalPosition;
    EXPECT_NEAR(std::atan2(P.z, P.x) * 180.0f / 3.14159265f, 165.0f, 2.0f);
    EXPECT_NEAR(std::sqrt(P.x * P.x + P.z * P.z), 4.5f / std::cos(fStep * 0.5f), 0.02f);
    EXPECT_LT(xResults.m_xMovement.Magnitude(), 20.0f);
}

TEST_F(Tolva_Physics_MovementQueryTest, TiesKeepTheFirstFaceInTheCachesList)
{
    // Two coincident walls with different flags.
    std::vector<Rect> xScene;
    AddWallFacingMinusX(xScene, 5.0f, 0x20);
    AddWallFacingMinusX(xScene, 5.0f, 0x40);
    SetEnvironment(xScene);
    // The path (y < z) crosses the first triangle of each wall: faces 0 and 2.
    const Query xQuery = SphereQuery(V(0, -10, 10), V(10, 0, 0));
    Tolva_Physics_EnvironmentCache xCache;
    xCache.Update(xQuery.GetSweepBounds(V(0, -10, 10), V(10, 0, 0)), 0.0f);
    uint16_t usFirst = 0;
    for (auto* pxNode = xCache.GetFirstFace(); pxNode && !usFirst; pxNode = pxNode->m_pxNext)
        if (pxNode->m_uFace == 0 || pxNode->m_uFace == 2)
            usFirst = Env::GetFaceFlags(pxNode->m_uFace);
    const Results xResults(xQuery);
    EXPECT_NE(usFirst, 0);
    EXPECT_EQ(xResults.m_uCollisionFaceFlags, usFirst);
}

// Bodies: filters, ties, start contacts, then a body and a wall in one run.
TEST_F(Tolva_Physics_MovementQueryTest, BodiesAreFilteredAndTheRightOneIsNamed)
{
    Body& rxBox = BoxBody({4.5f, 6.5f, -2, 2, -2, 2});
    struct Case
    {
        const char* pszName;
        int iIgnore, iSecondIgnore;
        uint32_t uGroups, uCollideWith, uBodyGroups, uBodyCollideWith;
        bool bHit;
    };
    const int h = rxBox.GetHandle();
    const Case axCases[] = {
        {"all match", -1, -1, 1, 1, 1, 1, true},
        {"ignored handle", h, -1, 1, 1, 1, 1, false},
        {"second ignored handle", -1, h, 1, 1, 1, 1, false},
        {"body not in the groups collided with", -1, -1, 1, 2, 1, 1, false},
        {"query not in the groups the body collides with", -1, -1, 2, 1, 1, 1, false},
    };
    for (const Case& rxCase : axCases)
    {
        Query xQuery = SphereQuery(V(), V(10, 0, 0), 0.5f, false, true);
        xQuery.SetHandleToIgnore(rxCase.iIgnore);
        xQuery.SetSecondHandleToIgnore(rxCase.iSecondIgnore);
        xQuery.SetCollisionGroups(rxCase.uGroups);
        xQuery.SetCollisionGroupsToCollideWith(rxCase.uCollideWith);
        rxBox.SetCollisionGroups(rxCase.uBodyGroups);
        rxBox.SetCollisionGroupsToCollideWith(rxCase.uBodyCollideWith);
        const Results xResults(xQuery);
        EXPECT_NEAR(xResults.m_xFinalPosition.x, rxCase.bHit ? 4.0f - kfSKIN : 10.0f, 1e-4f) << rxCase.pszName;
        EXPECT_EQ(xResults.m_iCollisionHandle, rxCase.bHit ? h : -1) << rxCase.pszName;
        if (rxCase.bHit)
            ExpectNear(xResults.m_xCollisionNormal, V(-1, 0, 0), 1e-4f, rxCase.pszName);
    }
}

TEST_F(Tolva_Physics_MovementQueryTest, TiesKeepTheFirstBodyAndTheLastStartContact)
{
    // Two equal boxes ahead, met at the same fraction.
    BoxBody({4.5f, 6.5f, -2, 2, -2, 2});
    BoxBody({4.5f, 6.5f, -2, 2, -2, 2});
    const Query xAhead = SphereQuery(V(), V(10, 0, 0), 0.5f, false, true);
    std::vector<Body*> xOrder = ListOrder(xAhead.GetSweepBounds(V(), V(10, 0, 0)));
    ASSERT_EQ(xOrder.size(), 2u);
    EXPECT_EQ(Results(xAhead).m_iCollisionHandle, xOrder[0]->GetHandle());

    // Two boxes the sphere already touches: the last one listed is named,
    // and it does not move.
    ResetWorld();
    BoxBody({-3, 3, 0.4f, 2, -3, 3});
    BoxBody({-3, 3, -2, -0.4f, -3, 3});
    const Query xBetween = SphereQuery(V(), V(10, 0, 0), 0.5f, false, true);
    xOrder = ListOrder(xBetween.GetSweepBounds(V(), V(10, 0, 0)));
    ASSERT_EQ(xOrder.size(), 2u);
    const Tolva_Physics_SweepHit xHit = ObjectPass(xBetween, V(10, 0, 0));
    EXPECT_EQ(xHit.m_pxHitBody, xOrder[1]);
    EXPECT_EQ(xHit.m_fTravelledFraction, 0.0f);
    EXPECT_EQ(xHit.m_uFaceIndex, Tolva_Physics_SweepHit::kuNO_FACE);
}

// A start contact with a mesh triangle is -1 (the run ends where it
// started), with a primitive 0 (no move, then a slide).
TEST_F(Tolva_Physics_MovementQueryTest, StartContactsAreMinusOneForMeshesAndZeroForPrimitives)
{
    // A floor quad 0.4 below the sphere's centre, its upper face towards -y.
    Body& rxMesh = MeshBody({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, 0x40, V(0, 0.4f, 0));
    const Query xQuery = SphereQuery(V(), V(4, 4, 0), 0.5f, false, true);
    const Tolva_Physics_SweepHit xMeshHit = ObjectPass(xQuery, V(4, 4, 0));
    EXPECT_EQ(xMeshHit.m_fTravelledFraction, -1.0f);
    EXPECT_EQ(xMeshHit.m_pxHitBody, &rxMesh);
    EXPECT_EQ(xMeshHit.m_uFlags, 0x40u);
    const Results xEnded(xQuery);
    ExpectNear(xEnded.m_xFinalPosition, V(), 0, "mesh start contact");
    EXPECT_EQ(xEnded.m_iCollisionHandle, rxMesh.GetHandle());

    ResetWorld();
    Body& rxBox = BoxBody({-5, 5, 0.4f, 1.4f, -5, 5});
    const Tolva_Physics_SweepHit xBoxHit = ObjectPass(xQuery, V(4, 4, 0));
    EXPECT_EQ(xBoxHit.m_fTravelledFraction, 0.0f);
    EXPECT_EQ(xBoxHit.m_pxHitBody, &rxBox);
    // No move against it, then a slide along it (+x).
    const Results xSlid(xQuery);
    EXPECT_GT(xSlid.m_xFinalPosition.x, 3.0f);
    EXPECT_LT(xSlid.m_xFinalPosition.y, 0.1f);
    EXPECT_EQ(xSlid.m_iCollisionHandle, rxBox.GetHandle());
}

// A sweep into a mesh quad's second triangle names the body and the poly's
// flags; the body's rendering position is worked out, not written.
TEST_F(Tolva_Physics_MovementQueryTest, MeshTrianglesNameTheirBodyAndPolyFlags)
{
    // A wall quad in the body's y-z plane, its frame at x = 5, the rendering
    // position out of date.
    Body& rxMesh = MeshBody({{0, -5, -5}, {0, -5, 5}, {0, 5, 5}, {0, 5, -5}}, 0x48, V(5, 0, 0));
    Tolva_Physics_RigidBodyInstanceTestAccess::SetRenderingPositionValid(rxMesh, false);
    // y > z: the quad's second triangle (corners 2, 3, 0).
    const Query xQuery = SphereQuery(V(0, 3, -3), V(10, 0, 0), 0.5f, false, true);
    const Tolva_Physics_SweepHit xHit = ObjectPass(xQuery, V(10, 0, 0));
    EXPECT_EQ(xHit.m_pxHitBody, &rxMesh);
    EXPECT_EQ(xHit.m_uFlags, 0x48u);
    EXPECT_NEAR(xHit.m_fTravelledFraction, 0.45f, 1e-4f);
    const Results xResults(xQuery);
    EXPECT_NEAR(xResults.m_xFinalPosition.x, 4.5f - kfSKIN, 1e-4f);
    EXPECT_EQ(xResults.m_iCollisionHandle, rxMesh.GetHandle());
    EXPECT_FALSE(rxMesh.IsRenderingPositionValid());
}

// Parts of a compound proxy both touching the start (back-off 1 each): the
// one whose normal opposes the sweep more is kept, in either order.
TEST_F(Tolva_Physics_MovementQueryTest, EqualBackOffPartsKeepTheMoreOpposingNormal)
{
    Tolva_Matrix_3x3 xIdentity;
    const Tolva_Collision_CompoundProxy::BoxPart xBelow = {{2, 0.5f, 2}, {0, 0.9f, 0}, xIdentity};
    const Tolva_Collision_CompoundProxy::BoxPart xAhead = {{1, 3, 3}, {1.4f, 0, 0}, xIdentity};
    for (bool bAheadFirst : {false, true})
    {
        ResetWorld();
        m_pxScene->AddCompoundProxy({}, {-2, 2.4f, -3, 3, -3, 3},
                                    bAheadFirst ? std::vector{xAhead, xBelow} : std::vector{xBelow, xAhead}, {}, {});
        const Tolva_Physics_SweepHit xHit = ObjectPass(SphereQuery(V(), V(2, 0, 0), 0.5f, false, true), V(2, 0, 0));
        ASSERT_TRUE(xHit.m_pxHitBody) << bAheadFirst;
        EXPECT_EQ(xHit.m_fTravelledFraction, 0.0f);
        ExpectNear(xHit.m_xContactNormal, V(-1, 0, 0), 1e-3f, bAheadFirst ? "ahead first" : "below first");
    }
}

// A body met first, then a wall after the slide: the wall's normal and
// flags with the body's handle.
TEST_F(Tolva_Physics_MovementQueryTest, BodyThenWallReportsTheWallWithTheBodysHandle)
{
    std::vector<Rect> xScene;
    AddRectangle(xScene, V(0, 0, 5), V(0, 40, 0), V(40, 0, 0), 0x20);   // z = 5 facing -z
    SetEnvironment(xScene);
    Body& rxBox = BoxBody({2, 4, -5, 5, -20, 3});
    const float s = std::sqrt(0.5f);
    const Results xResults(SphereQuery(V(), V(10 * s, 0, 10 * s), 0.5f, true, true));
    EXPECT_EQ(xResults.m_iCollisionHandle, rxBox.GetHandle());
    ExpectNear(xResults.m_xCollisionNormal, V(0, 0, -1), 1e-3f, "wall normal");
    EXPECT_EQ(xResults.m_uCollisionFaceFlags, 0x20u);
    EXPECT_NEAR(xResults.m_xFinalPosition.z, 4.5f - kfSKIN, 1e-3f);
    EXPECT_LT(xResults.m_xFinalPosition.x, 1.5f);
}

// A sweep longer than one candidate box may be still meets what lies at its
// far end.
TEST_F(Tolva_Physics_MovementQueryTest, LongSweepsMeetWhatLiesFarAway)
{
    for (float fWall : {20.0f, 300.0f, 1000.0f})
    {
        std::vector<Rect> xScene;
        AddWallFacingMinusX(xScene, fWall);
        SetEnvironment(xScene);
        const Results xEnvironment(SphereQuery(V(), V(fWall + 200, 0, 0)));
        EXPECT_NEAR(xEnvironment.m_xFinalPosition.x, fWall - 0.5f - kfSKIN, 1e-3f) << fWall;

        ResetWorld();
        Body& rxBox = BoxBody({fWall, fWall + 2, -2, 2, -2, 2});
        const Results xBody(SphereQuery(V(), V(fWall + 200, 0, 0), 0.5f, false, true));
        EXPECT_NEAR(xBody.m_xFinalPosition.x, fWall - 0.5f - kfSKIN, 1e-3f) << fWall;
        EXPECT_EQ(xBody.m_iCollisionHandle, rxBox.GetHandle()) << fWall;
        ResetWorld();
    }
    // A displacement far beyond any world ends after a bounded number of
    // pieces (about a million units) instead of sweeping on.
    const Results xFar(SphereQuery(V(), V(1e30f, 0, 0)));
    EXPECT_GT(xFar.m_xFinalPosition.x, 1e5f);
    EXPECT_LT(xFar.m_xFinalPosition.x, 2e6f);
}

// Queries on several threads over the same world answer as one thread does,
// and leave the bodies as they were.
TEST_F(Tolva_Physics_MovementQueryTest, QueriesOnSeveralThreadsShareTheWorld)
{
    std::vector<Rect> xScene;
    AddWallFacingMinusX(xScene, 9.0f);
    SetEnvironment(xScene);
    Body& rxMesh = MeshBody({{0, -5, -5}, {0, -5, 5}, {0, 5, 5}, {0, 5, -5}}, 0x40, V(5, 0, 0));
    Tolva_Physics_RigidBodyInstanceTestAccess::SetRenderingPositionValid(rxMesh, false);
    // Every other query leaves the environment out (the first on each thread
    // goes straight to the broad phase).
    const auto Run = [](int i) {
        return Results(SphereQuery(V(0, 0, -8.0f + i), V(12, 0, 1), 0.5f, i % 2 == 1, true)).m_xFinalPosition;
    };
    std::vector<V> xWanted;
    for (int i = 0; i < 16; ++i)
        xWanted.push_back(Run(i));   // some meet the mesh, some the wall, the rest nothing
    // A static body changed since: the threads' first queries find the
    // static hash out of date, and it is rebuilt once for all of them.
    Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
    std::vector<std::vector<V>> xGot(4);
    std::vector<std::thread> xThreads;
    for (std::vector<V>& rxGot : xGot)
        xThreads.emplace_back([&rxGot, &Run] {
            for (int iRound = 0; iRound < 8; ++iRound)
                for (int i = 0; i < 16; ++i)
                    rxGot.push_back(Run(i));
        });
    for (std::thread& rxThread : xThreads)
        rxThread.join();
    for (const std::vector<V>& rxGot : xGot)
        for (size_t u = 0; u < rxGot.size(); ++u)
            EXPECT_EQ(rxGot[u], xWanted[u % 16]) << u;
    EXPECT_FALSE(rxMesh.IsRenderingPositionValid());
}

// Refused: what is not finite, and any query while the step runs. Neither
// moves nor finds anything, and each says so.
TEST_F(Tolva_Physics_MovementQueryTest, BadQueriesAndQueriesDuringTheStepAreRefused)
{
    std::vector<Rect> xScene;
    AddWallFacingMinusX(xScene, 5.0f);
    SetEnvironment(xScene);
    Tolva_OBB xNaNBox;
    xNaNBox.halfExtents = V(0.5f, kNaN, 0.5f);
    const Query axQueries[] = {
        SphereQuery(V(), V(kNaN, 0, 0)),
        SphereQuery(V(), V(INFINITY, 0, 0)),
        Query(V(), V(10, 0, 0), xNaNBox, Query::PMQ_PROXY_OBB, 0, false, true, true, true, true, true, 1, 1),
    };
    for (const Query& rxQuery : axQueries)
    {
        const Results xResults(rxQuery);
        ExpectNear(xResults.m_xFinalPosition, V(), 0, "not finite");
        ExpectNear(xResults.m_xMovement, V(), 0, "not finite");
        EXPECT_EQ(xResults.m_iCollisionHandle, -1);
        EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    }
    const Results xStart(SphereQuery(V(kNaN, 0, 0), V(1, 0, 0)));
    EXPECT_TRUE(std::isnan(xStart.m_xFinalPosition.x));
    EXPECT_EQ(xStart.m_xMovement.x, 0.0f);
    Tolva_CommandConsole_TestSupport::TakeLines();

    Tolva_Physics_System::UpdateThread();   // the step has started
    const Results xDuring(SphereQuery(V(), V(10, 0, 0)));
    ExpectNear(xDuring.m_xFinalPosition, V(), 0, "during the step");
    EXPECT_EQ(Tolva_CommandConsole_TestSupport::TakeLines().size(), 1u);
    Tolva_Physics_System::Test_Reset();
    EXPECT_NEAR(Results(SphereQuery(V(), V(10, 0, 0))).m_xFinalPosition.x, 4.5f - kfSKIN, 1e-4f);
}
} // namespace tolva_physics_movementquery_test
