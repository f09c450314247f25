// The rotating camera analyser: steps, ranges, blocked sight and moves, the
// direction pick and the sweep's bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Rotating_Camera_Analyser.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

namespace ZT_Rotating_Camera_Analyser_Test
{
// A world around the origin: sight to points whose world angle atan2(-z, x)
// lies in a blocked sector is cut by the environment, and moves that start
// in a blocked sector stop half way. The moves are recorded.
struct World
{
    // atan2 stays within -pi to pi, so a sector at 100 blocks nothing. A test opens a sector by
    // setting its two ends.
    float fSightFrom = 100.0f, fSightTo = 100.0f;
    float fMoveFrom = 100.0f, fMoveTo = 100.0f;
    std::vector<Tolva_Vector_3> xMoveEnds;
    // -2 means that no move has been recorded. It differs from -1, which a query carries when it
    // ignores no body.
    int iIgnoredHandle = -2;
    Tolva_Vector_3 xFirstCamera;
    bool bSeen = false;
};
// The hooks are plain function pointers with no context argument, so they reach the running test's
// world through this pointer.
World* g_pxWorld = nullptr;

// The minus sign makes the angle grow towards -z: (0, 0, -1) gives pi/2.
float WorldAngle(Tolva_Vector_3 const& v) { return std::atan2(-v.z, v.x); }

bool SightTest(Tolva_LOS_InputData const* pxIn, Tolva_LOS_OutputData* pxOut)
{
    Tolva_Vector_3 const xEnd = pxIn->origin + pxIn->direction * pxIn->fReach;
    // The sweep's target is the origin, so the ray end farther from it is taken as the camera.
    // This works whichever way the ray is cast.
    Tolva_Vector_3 const xCamera = xEnd.MagnitudeSqd() > pxIn->origin.MagnitudeSqd() ? xEnd : pxIn->origin;
    if (!g_pxWorld->bSeen)
    {
        g_pxWorld->xFirstCamera = xCamera;
        g_pxWorld->bSeen = true;
    }
    float const a = WorldAngle(xCamera);
    if (a < g_pxWorld->fSightFrom || a > g_pxWorld->fSightTo)
        return false;
    // Any hit short of the full reach cuts the sight; half way is simply a point between camera
    // and target.
    pxOut->fHitDistance = pxIn->fReach * 0.5f;
    pxOut->ucEnvironmentHit = 1;
    return true;
}

bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

Tolva_Vector_3 Move(Tolva_Physics_MovementQuery const& rxQuery)
{
    Tolva_Vector_3 const xStart(rxQuery.GetStartPosition());
    Tolva_Vector_3 const xMove(rxQuery.GetDisplacement());
    // The requested end is stored, not the shortened one, so tests can check where the analyser
    // meant to go.
    g_pxWorld->xMoveEnds.push_back(xStart + xMove);
    g_pxWorld->iIgnoredHandle = rxQuery.GetHandleToIgnore();
    float const a = WorldAngle(xStart);
    // Only the angle of the starting point decides, with both ends of the sector included. The
    // return value is the displacement achieved, so half of it tells the analyser it was stopped.
    return a >= g_pxWorld->fMoveFrom && a <= g_pxWorld->fMoveTo ? xMove * 0.5f : xMove;
}

// Runs the analyser in an artificial world by replacing its sight and move hooks. The hooks and
// the range lists are static, so they are put back and emptied after each test.
class ZT_RotatingCameraAnalyser : public testing::Test
{
protected:
    void SetUp() override
    {
        g_pxWorld = &m_xWorld;
        // The populations must be saved before the next lines overwrite them, or TearDown would
        // restore the test's own hooks.
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &SightTest;
        Tolva_LOS::s_xPopulations.pfnInstances = &Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &Nothing;
        ZT_Rotating_Camera_Analyser::s_pfnMove = &Move;
        // Analyse adds to the lists, so ranges left by an earlier test would be counted with this
        // one's.
        ZT_Rotating_Camera_Analyser::Shutdown();
    }
    void TearDown() override
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        ZT_Rotating_Camera_Analyser::s_pfnMove = &ZT_Rotating_Camera_Analyser::DefaultMove;
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        g_pxWorld = nullptr;
    }
    static void Sweep(float fAngle, bool bPositive = true, bool bNegative = false, float fStartHeight = 0.0f)
    {
        // The target is the origin and the start direction +x, so angle 0 at height 0 puts the
        // camera at (2, 0, 0). The distance grows from 2 to 4 over the sweep.
        ZT_Rotating_Camera_Analyser::Analyse(Tolva_Vector_3(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), fAngle, 2.0f, 4.0f,
                                             fStartHeight, fStartHeight, 12345u, bPositive, bNegative);
    }

    World m_xWorld;
    Tolva_LOS::Populations m_xSavedLOS{};
};

TEST_F(ZT_RotatingCameraAnalyser, AngleZeroIsOneClearStepWithNoMove)
{
    Sweep(0.0f, true, false, 1.0f);
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    ASSERT_NE(pxRange, nullptr);
    EXPECT_EQ(pxRange->m_fStartAngle, 0.0f);
    EXPECT_EQ(pxRange->m_fEndAngle, 0.0f);
    EXPECT_EQ(pxRange->m_fStartDistance, 2.0f);
    EXPECT_EQ(pxRange->m_fEndDistance, 2.0f);
    // A range counts one more than its clear steps, so a single step gives 2.
    EXPECT_EQ(pxRange->m_uClearCount, 2u);
    EXPECT_TRUE(m_xWorld.xMoveEnds.empty());
    // The height lifts the camera: up is -y.
    EXPECT_NEAR(m_xWorld.xFirstCamera.y, -1.0f, 1e-6f);
    EXPECT_NEAR(m_xWorld.xFirstCamera.x, 2.0f, 1e-6f);
}

TEST_F(ZT_RotatingCameraAnalyser, StepsEvery005AndTheLastMoveReachesTheTotal)
{
    Sweep(0.12f);
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    ASSERT_NE(pxRange, nullptr);
    EXPECT_NEAR(pxRange->m_fEndAngle, 0.10f, 1e-6f);
    EXPECT_EQ(pxRange->m_uClearCount, 4u); // steps 0, 0.05, 0.10
    // Distance follows the share of the total angle covered: 2 + 2 * 0.10 / 0.12 is about 3.67 at
    // the last step.
    EXPECT_NEAR(pxRange->m_fEndDistance, 2.0f + 2.0f * 0.10f / 0.12f, 1e-5f);
    ASSERT_EQ(m_xWorld.xMoveEnds.size(), 6u); // there and back per step
    // Moves are stored there, back, there, back, so index 4 is the third step's outward move. It
    // starts at 0.10 and ends at the total of 0.12, not at 0.15.
    Tolva_Vector_3 const xLast = m_xWorld.xMoveEnds[4];
    EXPECT_NEAR(WorldAngle(xLast), 0.12f, 1e-5f);
    EXPECT_NEAR(xLast.Magnitude(), 4.0f, 1e-5f);
}

TEST_F(ZT_RotatingCameraAnalyser, BlockedStepsSplitRangesAndTheWidestWins)
{
    struct Case
    {
        float fSightFrom, fSightTo, fMoveFrom, fMoveTo;
        unsigned int uRanges;
        float fBestStart, fBestEnd;
    };
    // In the positive direction the world angle is the sweep angle.
    Case const axCases[] = {
        {0.43f, 0.47f, 100.0f, 100.0f, 2, 0.50f, 1.00f}, // sight cut at 0.45: [0, 0.40] and [0.50, 1]
        {0.73f, 0.77f, 100.0f, 100.0f, 2, 0.00f, 0.70f}, // cut at 0.75: the earlier is wider
        {100.0f, 100.0f, 0.28f, 0.32f, 2, 0.35f, 1.00f}, // the move from 0.30 is stopped
        {-10.0f, 10.0f, 100.0f, 100.0f, 0, 0.0f, 0.0f},    // nothing usable
    };
    for (Case const& rxCase : axCases)
    {
        // Assigning in place keeps the address, so g_pxWorld still points at the fresh world.
        m_xWorld = World();
        m_xWorld.fSightFrom = rxCase.fSightFrom;
        m_xWorld.fSightTo = rxCase.fSightTo;
        m_xWorld.fMoveFrom = rxCase.fMoveFrom;
        m_xWorld.fMoveTo = rxCase.fMoveTo;
        ZT_Rotating_Camera_Analyser::Shutdown();
        // The extra 0.02 keeps the step at 1.00 inside the sweep even if repeated additions of
        // 0.05 round slightly upwards.
        Sweep(1.02f); // steps 0 .. 1.00
        ASSERT_EQ(ZT_Rotating_Camera_Analyser::GetPositiveRanges().GetCount(), rxCase.uRanges);
        ZT_Rotating_Camera_Range const* const pxBest = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
        // With every sight cut there is no range at all, and the best one is null, so it must not
        // be read.
        if (rxCase.uRanges == 0)
        {
            EXPECT_EQ(pxBest, nullptr);
            continue;
        }
        ASSERT_NE(pxBest, nullptr);
        EXPECT_NEAR(pxBest->m_fStartAngle, rxCase.fBestStart, 1e-4f);
        EXPECT_NEAR(pxBest->m_fEndAngle, rxCase.fBestEnd, 1e-4f);
    }
}

TEST_F(ZT_RotatingCameraAnalyser, MoreClearStepsPickTheDirectionAndTiesFollowTheDraw)
{
    // A wall over two steps on the positive side only: the negative sweep is
    // clearer (one blocked step alone splits a range and costs no count).
    m_xWorld.fSightFrom = 0.43f;
    // Steps 0.45 and 0.50 are blocked. The positive side keeps 9 and 10 clear steps in two ranges,
    // 10 + 11 = 21, against 22 for the negative side's 21 steps in one range. With one step
    // blocked it would be 20 clear steps in two ranges, also 22, and so a tie.
    m_xWorld.fSightTo = 0.52f;
    Sweep(1.02f, true, true);
    EXPECT_EQ(ZT_Rotating_Camera_Analyser::GetBestRanges(), &ZT_Rotating_Camera_Analyser::GetNegativeRanges());
    ASSERT_EQ(ZT_Rotating_Camera_Analyser::GetNegativeRanges().GetCount(), 1u);
    EXPECT_NEAR(ZT_Rotating_Camera_Analyser::GetEndAngle(ZT_Rotating_Camera_Analyser::GetNegativeRanges()), 1.0f,
                1e-4f); // a magnitude
    EXPECT_EQ(ZT_Rotating_Camera_Analyser::GetTotalClearLSInList(ZT_Rotating_Camera_Analyser::GetNegativeRanges()),
              22u);

    // Equal counts: bit 1 of one draw from the shared generator decides.
    m_xWorld = World();
    for (unsigned int uSeed = 0; uSeed < 4; ++uSeed)
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        Tolva_Random::s_xSharedGenerator.Seed(uSeed, 7u);
        // The copy has the same seed, so its first draw equals the one the analyser makes. This
        // holds only while nothing else draws from the shared generator in between.
        Tolva_RandomGenerator xCopy(uSeed, 7u);
        bool const bNegative = (xCopy.Step() & 2u) != 0;
        Sweep(0.5f, true, true);
        EXPECT_EQ(ZT_Rotating_Camera_Analyser::GetBestRanges(),
                  bNegative ? &ZT_Rotating_Camera_Analyser::GetNegativeRanges()
                            : &ZT_Rotating_Camera_Analyser::GetPositiveRanges());
    }
    // Without Shutdown a second analysis adds to the lists.
    Sweep(0.5f, true, false);
    // The loop's last pass left one positive range in the list, and this sweep adds the second.
    EXPECT_EQ(ZT_Rotating_Camera_Analyser::GetPositiveRanges().GetCount(), 2u);
}

TEST_F(ZT_RotatingCameraAnalyser, SweepsPastAFullTurnAndNaNAngleAreBounded)
{
    Sweep(1000.0f);
    float const fEnd = ZT_Rotating_Camera_Analyser::GetEndAngle(ZT_Rotating_Camera_Analyser::GetPositiveRanges());
    EXPECT_LE(fEnd, ZT_Rotating_Camera_Analyser::kfMaxAngle);
    EXPECT_GT(fEnd, ZT_Rotating_Camera_Analyser::kfMaxAngle - 0.05f);
    // A full turn holds 126 steps of 0.05, from 0 to 6.25, with at most two moves each.
    EXPECT_LE(m_xWorld.xMoveEnds.size(), 2u * 126u);

    ZT_Rotating_Camera_Analyser::Shutdown();
    // A NaN total has to end like a total of 0, with one clear step at angle 0, and must not loop
    // on a comparison that is never true.
    Sweep(std::nanf(""));
    ZT_Rotating_Camera_Range const* const pxRange = ZT_Rotating_Camera_Analyser::GetGreatestValidRange();
    ASSERT_NE(pxRange, nullptr);
    EXPECT_EQ(pxRange->m_fEndAngle, 0.0f);
    EXPECT_EQ(pxRange->m_uClearCount, 2u);
}
// The probe passes over the hit object's body: the client half's, else its
// server half's, named as the movement query compares bodies (the rigid-body
// instance, numbered apart from the physics object once a stray instance
// was made first).
class ZT_RotatingCameraAnalyserBodies : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base fixture starts first and is torn down last, so physics exists for as long as
        // the hooks and entities need it.
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        g_pxWorld = &m_xWorld;
        m_xSavedLOS = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &Nothing;
        Tolva_LOS::s_xPopulations.pfnInstances = &Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &Nothing;
        ZT_Rotating_Camera_Analyser::s_pfnMove = &Move;
    }
    void TearDown() override
    {
        ZT_Rotating_Camera_Analyser::Shutdown();
        ZT_Rotating_Camera_Analyser::s_pfnMove = &ZT_Rotating_Camera_Analyser::DefaultMove;
        Tolva_LOS::s_xPopulations = m_xSavedLOS;
        g_pxWorld = nullptr;
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    int IgnoredFor(unsigned int uGuid)
    {
        // Clearing the handle first keeps an earlier call's result from passing as this one's; -2
        // comes back if no move was made.
        m_xWorld.iIgnoredHandle = -2;
        // The angle is 0.1 because a sweep of 0 makes no move, and the handle is only seen in a
        // move.
        ZT_Rotating_Camera_Analyser::Analyse(Tolva_Vector_3(), Tolva_Vector_3(1.0f, 0.0f, 0.0f), 0.1f, 2.0f, 4.0f, 0.0f, 0.0f,
                                             uGuid, true, false);
        ZT_Rotating_Camera_Analyser::Shutdown();
        return m_xWorld.iIgnoredHandle;
    }

    World m_xWorld;
    Tolva_LOS::Populations m_xSavedLOS{};
};

TEST_F(ZT_RotatingCameraAnalyserBodies, TheHitObjectWithoutABodyOfItsOwnLendsItsServerHalfsBody)
{
    constexpr unsigned int kuGuid = 6201;
    EXPECT_EQ(-1, IgnoredFor(kuGuid));
    // This spare instance takes a number of its own, so the server body's object handle and
    // instance handle differ. Without that, the final check could not tell which one was used.
    Tolva_Physics_RigidBodyInstance::CreateDynamicInstance();
    ZT_ClientEntity_PhysicalObject xClient(ZT_ClientEntity_PhysicalObject::kusClassID, kuGuid);
    // A client half with no body still gives -1 while no server half with the same guid exists.
    EXPECT_EQ(-1, IgnoredFor(kuGuid));
    Tolva_ServerEntity_PhysicalObject xServer(Tolva_ServerEntity_PhysicalObject::kusClassID, kuGuid);
    xServer.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    Tolva_Physics_Object const* const pxBody = xServer.GetPhysicsObject();
    ASSERT_NE(pxBody, nullptr);
    ASSERT_NE(pxBody->GetHandle(), pxBody->GetInstanceHandle());
    EXPECT_EQ(pxBody->GetInstanceHandle(), IgnoredFor(kuGuid));
}
} // namespace ZT_Rotating_Camera_Analyser_Test
