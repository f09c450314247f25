/*
 * Drives a rigid body through its collision response and checks the resulting velocities,
 * positions and turns against numbers worked out by hand. The fixture builds a box body and hangs
 * hand-made contact clusters on its list, so the response runs on known points without contact
 * generation. The early tests cover the velocity response through its one-cluster and all-clusters
 * entries; later ones cover the position projection and the relaxation that repeats it. The last
 * test lays a real floor and runs whole steps in order: move, find contacts, respond, relax, check
 * sleep. Bodies and physics settings are global, so the fixture resets them around each test.
 */
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_RigidBodyTestAccess.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestPhysicsWorld.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace tolva_physics_rigidbodyinstance_response_test
{
using Body = Tolva_Physics_RigidBodyInstance;
using Access = Tolva_Physics_RigidBodyInstanceTestAccess;
using tolva_test::ExpectNear;

// The floor's normal: gravity is +y, so it points -y into the bodies.
const Tolva_AVector3 g_xUp(0.0f, -1.0f, 0.0f);

// Several tests return with bodies still alive, so the resets here are what keeps their records
// and handles from reaching the next test. The console fixture is set up first and torn down last,
// which keeps its captured lines available while bodies are reset.
class Tolva_Physics_RigidBodyResponseTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
    }
    void TearDown() override
    {
        Body::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        // The floor some tests lay would otherwise catch the next suite's bodies.
        Tolva_Physics_Environment::Shutdown();
        Fixture::TearDown();
    }

    // An awake dynamic unit-mass box, half extents 0.5 unless told, its
    // centre of mass at the origin: its inverse inertia is 6 about each axis.
    static Body& CreateBox(uint32_t uExtraFlags = 0, const Tolva_AVector3& rxHalf = {0.5f, 0.5f, 0.5f})
    {
        // The extra flags are in place before the definition is initialised, so an actor or
        // vehicle already counts as one when its first values are worked out.
        Body& rxBody = *Body::GetInstance(Body::CreateDynamicInstance());
        rxBody.SetFlags(rxBody.GetFlags() | uExtraFlags);
        // The box is symmetric about zero, so its centre, and with it the centre of mass, lands on
        // the origin. With sides of 1 and a mass of 1 the inertia is (1 + 1) / 12 = 1/6 about each
        // axis, hence the inverse of 6.
        rxBody.SetDefinition(Tolva_Physics_RigidBodyDefinitionTestAccess::CreateFromBox(
            {-rxHalf.x, rxHalf.x, -rxHalf.y, rxHalf.y, -rxHalf.z, rxHalf.z}));
        rxBody.InitialiseFromDefinition();
        rxBody.WakeUp();
        return rxBody;
    }

    // A cluster at the end of the body's list.
    static Tolva_Physics_ContactCluster& AddCluster(Body& rxBody, const Tolva_AVector3& rxNormal,
                                                    std::initializer_list<Tolva_AVector3> xPoints,
                                                    float fPlaneOffset = 0.0f)
    {
        // The cluster comes from the shared pool and belongs to the body once linked. The returned
        // reference is good until the body is destroyed or its cluster list is emptied.
        Tolva_Physics_ContactCluster* const pxCluster = Tolva_Physics_ContactCluster::Create();
        pxCluster->normal = rxNormal;
        // This is the offset d of the contact plane, and the relaxation compares it with n .
        // centre. A positive value on a body at the origin puts it that deep in the plane; a
        // negative one puts it outside.
        pxCluster->fDeepest = fPlaneOffset;
        // The count serves as write index and as total, so this relies on a new cluster starting
        // with a count of 0.
        for (const Tolva_AVector3& rxPoint : xPoints)
            pxCluster->axContactPositions[pxCluster->uContactCount++] = rxPoint;
        // Walking the address of the link rather than the node lets an empty list take the same
        // path as a filled one. Appending, rather than linking at the head, keeps the order of the
        // calls, on which the fifty-point limit and the projection order depend.
        Tolva_Physics_ContactCluster** ppxEnd = &rxBody.GetContactClusterList().m_pxHead;
        while (*ppxEnd)
            ppxEnd = &(*ppxEnd)->pxNext;
        *ppxEnd = pxCluster;
        return *pxCluster;
    }

    // The sign tells the cases apart: negative means the point approaches the surface, positive
    // that it leaves. A box falling at 0.5 along +y against the normal (0, -1, 0) gives -0.5.
    static float NormalVelocityAt(const Body& rxBody, const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal)
    {
        return rxBody.CalculateVelocityOfPointOnBody(rxPoint).Dot(rxNormal);
    }
};

TEST_F(Tolva_Physics_RigidBodyResponseTest, ApproachingPointsBounceAtTheElasticityOnlyAboveTheRestitutionSpeed)
{
    // One point under the centre of mass: the whole body answers, unturned.
    struct Case
    {
        const char* pszName;
        float fFallingSpeed;   // per step, along gravity
        bool bNoRestitution;
        // For a point that bounces this is the elasticity times the approach speed: 0.5 * 0.5 =
        // 0.25. Without a bounce the approach is just stopped, at 0.
        float fNormalVelocityAfter;
    };
    // The rows at 0.005 and 0.0101 lie on either side of the restitution speed. The last one falls
    // at -0.3, which is already +0.3 along the normal, so no impulse may be applied.
    const Case axCases[] = {
        {"approaching at 0.5", 0.5f, false, 0.25f},
        {"restitution off", 0.5f, true, 0.0f},
        {"approaching at 0.005 does not bounce", 0.005f, false, 0.0f},
        {"approaching at 0.0101 bounces", 0.0101f, false, 0.00505f},
        {"separating keeps its speed", -0.3f, false, 0.3f},
    };
    for (bool bOneCluster : {false, true})
        for (const Case& rxCase : axCases)
        {
            SCOPED_TRACE(std::string(rxCase.pszName) + (bOneCluster ? ", one cluster" : ", all clusters"));
            Body& rxBody = CreateBox();
            rxBody.SetElasticity(0.5f);
            // The arm from the centre of mass to this point is parallel to the normal, so the
            // impulse has no moment and the spin can be compared with exactly zero below.
            const Tolva_AVector3 xPoint(0.0f, 0.5f, 0.0f);
            const Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxBody, g_xUp, {xPoint});
            rxBody.SetLinearVelocityOfBody(Tolva_AVector3(0.0f, rxCase.fFallingSpeed, 0.0f));
            if (bOneCluster)
                rxBody.CalculateCollisionResponses(&rxCluster, rxCase.bNoRestitution);
            else
                rxBody.CalculateAllCollisionResponses(rxCase.bNoRestitution);
            EXPECT_NEAR(NormalVelocityAt(rxBody, xPoint, g_xUp), rxCase.fNormalVelocityAfter, 1e-6f);
            ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, Tolva_AVector3(), 0.0f);
            // The cluster goes with the body, so rxCluster must not be used after this.
            Body::Destroy(rxBody.GetHandle());
        }
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, OnePointIsAnsweredInOnePassAndSeveralConvergeOverTen)
{
    // Off-centre points also turn the body; a single point reaches its
    // target exactly, two corners together to well within 1e-3 (without
    // friction, which would also change the normal velocities).
    for (bool bOneCluster : {false, true})
    {
        SCOPED_TRACE(bOneCluster ? "one cluster" : "all clusters");
        Body& rxCorner = CreateBox();
        // A sliding impulse at a corner has a moment too and would shift the normal velocity away
        // from the target being checked.
        rxCorner.SetFriction(0.0f);
        const Tolva_AVector3 xCorner(0.5f, 0.5f, 0.5f);
        const Tolva_Physics_ContactCluster& rxOne = AddCluster(rxCorner, g_xUp, {xCorner});
        rxCorner.SetLinearVelocityOfBody(Tolva_AVector3(0.0f, 0.5f, 0.0f));
        bOneCluster ? rxCorner.CalculateCollisionResponses(&rxOne, false) : rxCorner.CalculateAllCollisionResponses(false);
        // With the arm (0.5, 0.5, 0.5) the inverse effective mass is 1 + 6 * 0.5 = 4, so going
        // from -0.5 to 0.25 takes an impulse of 0.75 / 4 = 0.1875. The elasticity is the initial
        // 0.5, which this test does not set.
        EXPECT_NEAR(NormalVelocityAt(rxCorner, xCorner, g_xUp), 0.25f, 1e-6f);
        EXPECT_NE(rxCorner.GetBodyState().m_xAngularVelocity.MagnitudeSqd(), 0.0f);

        Body& rxEdge = CreateBox();
        rxEdge.SetFriction(0.0f);
        // The two corners are coupled: a unit impulse at xA also changes the normal velocity at xB
        // by 1 + 6 * (0.1 - 0.25) = 0.1. Answering one therefore disturbs the other, and only
        // repeated passes bring both to 0.25.
        const Tolva_AVector3 xA(0.5f, 0.5f, 0.5f), xB(-0.5f, 0.5f, 0.2f);
        const Tolva_Physics_ContactCluster& rxTwo = AddCluster(rxEdge, g_xUp, {xA, xB});
        rxEdge.SetLinearVelocityOfBody(Tolva_AVector3(0.0f, 0.5f, 0.0f));
        bOneCluster ? rxEdge.CalculateCollisionResponses(&rxTwo, false) : rxEdge.CalculateAllCollisionResponses(false);
        EXPECT_NEAR(NormalVelocityAt(rxEdge, xA, g_xUp), 0.25f, 1e-3f);
        EXPECT_NEAR(NormalVelocityAt(rxEdge, xB, g_xUp), 0.25f, 1e-3f);
        Body::Destroy(rxCorner.GetHandle());
        Body::Destroy(rxEdge.GetHandle());
    }
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, OnlyTheFirstFiftyPointsOfAllClustersAnswer)
{
    // Three floor clusters of 15 points, then a wall cluster: of its points
    // only the first 5 count.
    auto Respond = [&](unsigned int uWallPoints) {
        Body& rxBody = CreateBox();
        for (int iCluster = 0; iCluster < 3; ++iCluster)
        {
            // The cluster starts without points and is filled in place. The three floor clusters
            // use 3 * 15 = 45 of the fifty places.
            Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxBody, g_xUp, {});
            for (unsigned int u = 0; u < 15; ++u)
                rxCluster.axContactPositions[rxCluster.uContactCount++] =
                    Tolva_AVector3(-0.5f + 0.07f * u, 0.5f, -0.4f + 0.3f * iCluster);
        }
        // Being last in the list, the wall is the cluster the limit cuts short. Its normal differs
        // from the floor's, so a wall point more or less shows in the velocities.
        Tolva_Physics_ContactCluster& rxWall = AddCluster(rxBody, Tolva_AVector3(1, 0, 0), {});
        for (unsigned int u = 0; u < uWallPoints; ++u)
            rxWall.axContactPositions[rxWall.uContactCount++] = Tolva_AVector3(-0.5f, 0.4f - 0.05f * u, 0.1f * u);
        // The body closes on the floor at 0.5 and on the wall at 0.3, with too little spin to turn
        // either approach into a separation. Otherwise a counted point could go unanswered and
        // hide the limit.
        rxBody.SetVelocitiesOfBody(Tolva_AVector3(-0.3f, 0.5f, 0.0f), Tolva_AVector3(0.01f, 0.0f, 0.02f));
        rxBody.CalculateAllCollisionResponses(false);
        Tolva_AVector3 xLinear, xAngular;
        // The velocities are copied out before the destroy, since the record is then free for the
        // next body.
        rxBody.GetVelocitiesOfBody(xLinear, xAngular);
        Body::Destroy(rxBody.GetHandle());
        return std::make_pair(xLinear, xAngular);
    };
    const auto xSixty = Respond(15);
    const auto xFifty = Respond(5);
    const auto xFortyNine = Respond(4);
    // Exact equality is meant: the ten points past the limit must not affect even the last bit.
    EXPECT_TRUE(xSixty.first == xFifty.first && xSixty.second == xFifty.second);
    // The 50th point still counts.
    EXPECT_FALSE(xFortyNine.first == xFifty.first && xFortyNine.second == xFifty.second);
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, VehiclesTurnAboutTheirUndersideTowardsTheFrontAndPlainActorsTakeNoResponse)
{
    // Rows are the world directions of the local axes, so local z, the long side of the vehicle,
    // points along world +x.
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(0, 0, -1), Tolva_AVector3(0, 1, 0), Tolva_AVector3(1, 0, 0));
    Body& rxVehicle = CreateBox(Body::uFLAG_ACTOR | Body::uFLAG_ACTOR_MOVES_AS_VEHICLE, {1.0f, 0.5f, 2.0f});
    Access::SetOrientation(rxVehicle, xTurned);
    Access::SetCentresOfMass(rxVehicle, Tolva_AVector3(10, 0, 0), Tolva_AVector3(10, 0, 0));
    Tolva_AVector3 xCentre;
    rxVehicle.CalculateCollisionResponseCentreOfMass(xCentre);
    // The response centre lies three quarters of the half length ahead, 0.75 * 2 = 1.5 along world
    // x, and the half height of 0.5 down, which is +y here.
    ExpectNear(xCentre, Tolva_AVector3(10.0f + 0.75f * 2.0f, 0.5f, 0.0f), 1e-6f);
    // Working out the response centre also leaves the rendering position up to date, a side effect
    // that callers can see.
    EXPECT_TRUE(rxVehicle.IsRenderingPositionValid());

    // The same shape and turn without the vehicle flags must give the plain centre of mass,
    // unchanged to the bit.
    Body& rxBox = CreateBox(0, {1.0f, 0.5f, 2.0f});
    Access::SetOrientation(rxBox, xTurned);
    rxBox.CalculateCollisionResponseCentreOfMass(xCentre);
    ExpectNear(xCentre, rxBox.GetCentreOfMass(), 0.0f);

    // An actor without the vehicle flag is skipped by both entries, so its approach speed of 0.5
    // survives untouched.
    Body& rxActor = CreateBox(Body::uFLAG_ACTOR);
    const Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxActor, g_xUp, {Tolva_AVector3(0, 0.5f, 0)});
    rxActor.SetLinearVelocityOfBody(Tolva_AVector3(0, 0.5f, 0));
    rxActor.CalculateAllCollisionResponses(false);
    rxActor.CalculateCollisionResponses(&rxCluster, false);
    ExpectNear(rxActor.GetBodyState().m_xLinearVelocity, Tolva_AVector3(0, 0.5f, 0), 0.0f);
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, FrictionAtTheApproachingPointsIsHeldToTheNormalImpulseAndDampsTheSpin)
{
    // One point under the centre, falling at 0.5 and sliding at 0.1 along x
    // at elasticity 0.5: the normal impulse estimate is 0.75; along x the
    // point's effective mass is 1 / (1 + 6 * 0.25) = 0.4, so stopping the
    // slide takes 0.04.
    struct Case
    {
        const char* pszName;
        float fFriction;
        Tolva_AVector3 xVelocity;
        Tolva_AVector3 xSpin;
        Tolva_AVector3 xVelocityAfter;
        Tolva_AVector3 xSpinAfter;
    };
    // In the first row friction may use at most 0.01 * 0.75 = 0.0075, less than the 0.04 needed,
    // so the slide goes on. In the second the 0.04 fits: the body keeps 0.06 while the spin of
    // 0.12 carries the point back at 0.12 * 0.5 = 0.06, so the point stands still. The two spin
    // rows lose a tenth of the spin times the friction: 0.2 to 0.18 and to 0.19.
    const Case axCases[] = {
        {"held to the normal impulse", 0.01f, {0.1f, 0.5f, 0}, {}, {0.1f - 0.0075f, -0.25f, 0}, {0, 0, 6 * 0.5f * 0.0075f}},
        {"the slide stopped", 1.0f, {0.1f, 0.5f, 0}, {}, {0.06f, -0.25f, 0}, {0, 0, 0.12f}},
        {"no friction", 0.0f, {0.1f, 0.5f, 0}, {}, {0.1f, -0.25f, 0}, {}},
        {"spin about the normal damped", 1.0f, {0, 0.5f, 0}, {0, 0.2f, 0}, {0, -0.25f, 0}, {0, 0.18f, 0}},
        {"spin damped by half as much", 0.5f, {0, 0.5f, 0}, {0, 0.2f, 0}, {0, -0.25f, 0}, {0, 0.19f, 0}},
        {"separating: neither", 1.0f, {0.1f, -0.3f, 0}, {0, 0.2f, 0}, {0.1f, -0.3f, 0}, {0, 0.2f, 0}},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Body& rxBody = CreateBox();
        rxBody.SetElasticity(0.5f);
        rxBody.SetFriction(rxCase.fFriction);
        const Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxBody, g_xUp, {Tolva_AVector3(0, 0.5f, 0)});
        rxBody.SetVelocitiesOfBody(rxCase.xVelocity, rxCase.xSpin);
        rxBody.CalculateCollisionResponses(&rxCluster, false);
        ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, rxCase.xVelocityAfter, 1e-6f);
        ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, rxCase.xSpinAfter, 1e-6f);
        Body::Destroy(rxBody.GetHandle());
    }

    // Velocities left below 1e-4 are zeroed.
    Body& rxBody = CreateBox();
    const Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxBody, g_xUp, {Tolva_AVector3(0, 0.5f, 0)});
    // Falling at 0.005 is too slow to bounce, so the normal response leaves no fall. Friction
    // alone would still leave some of the slide and of the spin, so the exact zeros below come
    // from the cut-off.
    rxBody.SetVelocitiesOfBody(Tolva_AVector3(0.00005f, 0.005f, 0), Tolva_AVector3(0, 0.00005f, 0));
    rxBody.CalculateCollisionResponses(&rxCluster, false);
    ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, Tolva_AVector3(), 0.0f);
    ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, Tolva_AVector3(), 0.0f);
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, ImpulsesThatAreNotFiniteNumbersAreRefused)
{
    // An elasticity of no finite size makes a bounce of none.
    Body& rxBody = CreateBox();
    rxBody.SetElasticity(INFINITY);
    Tolva_Physics_ContactCluster& rxCluster = AddCluster(rxBody, g_xUp, {Tolva_AVector3(0, 0.5f, 0)});
    rxBody.SetVelocitiesOfBody(Tolva_AVector3(0.1f, 0.5f, 0), Tolva_AVector3(0, 0.2f, 0));
    // Both entries run on the same body, which works because a refused response must leave the
    // starting velocities in place for the second round.
    for (bool bOneCluster : {false, true})
    {
        bOneCluster ? rxBody.CalculateCollisionResponses(&rxCluster, false) : rxBody.CalculateAllCollisionResponses(false);
        bool bPrinted = false;
        for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bPrinted = bPrinted || rxLine.find(L"collision impulse is not a finite number") != std::wstring::npos;
        EXPECT_TRUE(bPrinted);
        // The refusal covers the whole response: had friction or spin damping still run, the slide
        // of 0.1 or the spin of 0.2 would have changed.
        ExpectNear(rxBody.GetBodyState().m_xLinearVelocity, Tolva_AVector3(0.1f, 0.5f, 0), 0.0f);
        ExpectNear(rxBody.GetBodyState().m_xAngularVelocity, Tolva_AVector3(0, 0.2f, 0), 0.0f);
    }
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, ProjectionMovesPlainActorsAllTheWayAndTurnsOtherBodiesAboutThePoints)
{
    const Tolva_AVector3 xMove(0, -0.1f, 0);
    const Tolva_AVector3 xPoint(0.5f, 0.5f, 0);
    // d x (0.1 move) = (0, 0, -0.005), times the inverse inertia of 6 per
    // unit inverse mass.
    const float fTurn = -0.03f;
    // The turn is added to the orientation as a small step, which lengthens two of its rows to
    // sqrt(1.0009). They are expected back at unit length, hence the division.
    const float fLength = std::sqrt(1.0f + fTurn * fTurn);
    const Tolva_AMatrix3x3 xTurned(Tolva_AVector3(1.0f / fLength, fTurn / fLength, 0),
                                   Tolva_AVector3(-fTurn / fLength, 1.0f / fLength, 0), Tolva_AVector3(0, 0, 1));
    struct Case
    {
        const char* pszName;
        uint32_t uFlags;
        uint32_t eProxy;
        float fInvMass;
        Tolva_AVector3 xMoved;
        Tolva_AMatrix3x3 xOrientation;
    };
    // Bodies that turn move only half of the way. The heavier body turns as much because its
    // inverse inertia shrinks along with its inverse mass: 1.5 / 0.25 is again 6.
    const Case axCases[] = {
        {"plain actor", Body::uFLAG_ACTOR, COLLISION_PROXY_BOX, 1.0f, xMove, Tolva_AMatrix3x3()},
        {"capsule vehicle", Body::uFLAG_ACTOR | Body::uFLAG_ACTOR_MOVES_AS_VEHICLE, COLLISION_PROXY_CAPSULE, 1.0f, xMove,
         Tolva_AMatrix3x3()},
        {"box vehicle", Body::uFLAG_ACTOR | Body::uFLAG_ACTOR_MOVES_AS_VEHICLE, COLLISION_PROXY_BOX, 1.0f, xMove * 0.5f,
         xTurned},
        {"dynamic body", 0, COLLISION_PROXY_BOX, 1.0f, xMove * 0.5f, xTurned},
        {"heavier dynamic body turns as much", 0, COLLISION_PROXY_BOX, 0.25f, xMove * 0.5f, xTurned},
        // Nothing to divide by: moved, not turned, and nothing becomes NaN.
        {"no inverse mass", 0, COLLISION_PROXY_BOX, 0.0f, xMove * 0.5f, Tolva_AMatrix3x3()},
    };
    for (const Case& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.pszName);
        Body& rxBody = CreateBox(rxCase.uFlags);
        rxBody.SetCollisionProxy(rxCase.eProxy);
        rxBody.SetInvMass(rxCase.fInvMass);
        // Marked valid by hand, so that the check after the projection proves that the projection
        // itself cleared it.
        Access::SetRenderingPositionValid(rxBody, true);
        rxBody.PositionProjection(xMove, &xPoint, 1);
        ExpectNear(rxBody.GetCentreOfMass(), rxCase.xMoved, 1e-7f);
        for (int i = 0; i < 3; ++i)
            ExpectNear(rxBody.GetOrientation().row[i], rxCase.xOrientation.row[i], 1e-6f);
        EXPECT_FALSE(rxBody.IsRenderingPositionValid());
        // One sum is enough, as a NaN or an infinity in a diagonal entry makes the whole sum not
        // finite.
        const Tolva_AMatrix3x3& rxTensor = rxBody.GetInvInertiaTensorDiagonal();
        EXPECT_TRUE(std::isfinite(rxTensor.row[0].x + rxTensor.row[1].y + rxTensor.row[2].z));
        Body::Destroy(rxBody.GetHandle());
    }

    Body& rxBody = CreateBox();
    // A move that is not finite is dropped before it reaches the centre, which would otherwise
    // stay infinite for good.
    rxBody.PositionProjection(Tolva_AVector3(0, INFINITY, 0), &xPoint, 1);
    ExpectNear(rxBody.GetCentreOfMass(), Tolva_AVector3(), 0.0f);
    bool bPrinted = false;
    for (const std::wstring& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
        bPrinted = bPrinted || rxLine.find(L"projection is not a finite number") != std::wstring::npos;
    EXPECT_TRUE(bPrinted);
}

TEST_F(Tolva_Physics_RigidBodyResponseTest, RelaxationProjectsOutOfThePlanesUntilSettledOrNinePasses)
{
    // The plane's offset d against n . centre: the depth. A point under the
    // centre keeps the bodies unturned.
    const Tolva_AVector3 xPoint(0, 0.5f, 0);
    // Positive while the centre is inside the plane, zero or negative once out. With the floor's
    // normal this is the offset plus the centre's y, so moving up, towards -y, lessens it.
    auto Depth = [&](const Body& rxBody, float fPlaneOffset) { return fPlaneOffset - g_xUp.Dot(rxBody.GetCentreOfMass()); };
    // Each pass takes a plain actor (depth + 2e-4) / 2 out.
    auto ActorDepthAfter = [](float fDepth, int iPasses) {
        // Each pass halves depth + 2e-4. From 0.01 that gives 0.0102 / 64 - 0.0002, just below
        // zero, after six passes, where the loop stops before its limit of nine.
        for (int i = 0; i < iPasses && fDepth > 0.0f; ++i)
            fDepth -= (fDepth + 2e-4f) * 0.5f;
        return fDepth;
    };

    // A body that is not an actor, 0.01 deep: one projection of 0.0051, of
    // which it moves half, and it has settled.
    Body& rxBody = CreateBox();
    AddCluster(rxBody, g_xUp, {xPoint}, 0.01f);
    rxBody.RelaxPositionConstraints();
    EXPECT_NEAR(rxBody.GetCentreOfMass().y, -0.00255f, 1e-7f);

    // An actor goes on until no depth is left...
    Body& rxActor = CreateBox(Body::uFLAG_ACTOR);
    AddCluster(rxActor, g_xUp, {xPoint}, 0.01f);
    rxActor.RelaxPositionConstraints();
    EXPECT_NEAR(Depth(rxActor, 0.01f), ActorDepthAfter(0.01f, 9), 1e-7f);
    EXPECT_LE(Depth(rxActor, 0.01f), 0.0f);

    // ...or nine passes.
    Body& rxDeep = CreateBox(Body::uFLAG_ACTOR);
    // Nine halvings leave 10.0002 / 512 - 0.0002, about 0.0193, so here the pass limit ends the
    // work and not the depth.
    AddCluster(rxDeep, g_xUp, {xPoint}, 10.0f);
    rxDeep.RelaxPositionConstraints();
    EXPECT_NEAR(Depth(rxDeep, 10.0f), ActorDepthAfter(10.0f, 9), 1e-5f);
    EXPECT_GT(Depth(rxDeep, 10.0f), 0.0f);

    // Every cluster of a pass is projected, in list order; one already out
    // of its plane is not.
    Body& rxTwo = CreateBox(Body::uFLAG_ACTOR);
    // The three normals are at right angles, so moving out of one plane leaves the depth in the
    // others alone and each axis can be checked by itself. The y plane is left after six passes
    // and the x plane after seven; the offset of -0.5 puts the z plane out of reach from the
    // start.
    AddCluster(rxTwo, g_xUp, {xPoint}, 0.01f);
    AddCluster(rxTwo, Tolva_AVector3(1, 0, 0), {Tolva_AVector3(-0.5f, 0, 0)}, 0.02f);
    AddCluster(rxTwo, Tolva_AVector3(0, 0, 1), {Tolva_AVector3(0, 0, -0.5f)}, -0.5f);
    rxTwo.RelaxPositionConstraints();
    EXPECT_NEAR(rxTwo.GetCentreOfMass().y, -0.01f + ActorDepthAfter(0.01f, 9), 1e-7f);
    EXPECT_NEAR(rxTwo.GetCentreOfMass().x, 0.02f - ActorDepthAfter(0.02f, 9), 1e-7f);
    EXPECT_EQ(rxTwo.GetCentreOfMass().z, 0.0f);

    // No clusters: nothing moves.
    Body& rxFree = CreateBox();
    rxFree.RelaxPositionConstraints();
    ExpectNear(rxFree.GetCentreOfMass(), Tolva_AVector3(), 0.0f);
}
// Motion, contact generation against the floor, the velocity response and
// the projection, step after step, with nothing else: a dropped box bounces,
// settles on the floor and goes to sleep.
TEST_F(Tolva_Physics_RigidBodyResponseTest, ADroppedBoxSettlesOnTheFloorAndSleeps)
{
    tolva_test::SetFloor();
    Body& rxBody = CreateBox(0, {0.5f, 0.5f, 0.5f});
    Access::SetCentresOfMass(rxBody, Tolva_AVector3(0.3f, -2.0f, -0.2f), Tolva_AVector3(0.3f, -2.0f, -0.2f));
    rxBody.SetAngularVelocityOfBody(Tolva_AVector3(0.01f, 0.0f, 0.02f));
    // Velocities are per step, so an acceleration of 10 per second squared becomes 10 / 8100 for a
    // step of 1/90 s. The limit of 900 steps is then ten seconds.
    const Tolva_AVector3 xGravity(0.0f, 10.0f / (90.0f * 90.0f), 0.0f);
    int iStep = 0;
    bool bBounced = false;
    for (; iStep < 900 && !rxBody.IsAsleep(); ++iStep)
    {
        // Gravity is handed over for the move alone and set back to zero right after it, before
        // contacts are looked for.
        rxBody.SetVelocityChange(xGravity);
        rxBody.MoveBase();
        rxBody.SetVelocityChange(Tolva_AVector3());
        // The clusters of the last step go first; otherwise their old points would be answered
        // again along with the new ones.
        rxBody.GetContactClusterList().DestroyAll();
        rxBody.TestForNewContacts();
        rxBody.CalculateAllCollisionResponses(false);
        rxBody.RelaxPositionConstraints();
        // Up is -y. From 1.5 above the floor the box lands at about sqrt(2 * 1.5 * 10 / 8100) =
        // 0.06 per step, and at an elasticity of 0.5 it leaves at about 0.03, well past this mark.
        bBounced = bBounced || rxBody.GetBodyState().m_xLinearVelocity.y < -0.01f;
        rxBody.CheckSleepStatus();
    }
    EXPECT_TRUE(bBounced);
    EXPECT_TRUE(rxBody.IsAsleep()) << iStep << " steps";
    // Resting on a face, within a few hundredths of the floor.
    EXPECT_NEAR(rxBody.GetCentreOfMass().y, -0.5f, 0.02f);
    // On one of its faces: one local axis upright.
    float fUpright = 0.0f;
    // The y part of each row says how upright that local axis stands. The largest size is taken,
    // since the box may come to rest on whichever face it likes.
    for (const Tolva_AVector3& rxRow : rxBody.GetOrientation().row)
        fUpright = std::fmax(fUpright, std::fabs(rxRow.y));
    EXPECT_NEAR(fUpright, 1.0f, 1e-3f);
}
} // namespace tolva_physics_rigidbodyinstance_response_test
