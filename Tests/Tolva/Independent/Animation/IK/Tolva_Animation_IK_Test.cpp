/*
 * Runs IK chains and the solver over a small hand-made skeleton and compares the poses with values
 * worked out by geometry. A chain is driven in a fixed order: GetBoneDataFromAnim loads the pose,
 * GetTarget or Solve works on it, and PushBoneDataToAnim writes rotations back into the tween; the
 * solver's UpdateBones does this for its listed chains and also moves the root. Throughout, y
 * points down, so a smaller y is higher. The code under test reads global state (camera, timers,
 * ground query, neighbour hooks), much of which the fixtures set up and put back. The later tests
 * replace the fixed target with chains that follow the ground or a marker, or swing as a tail.
 */
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Chain.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Solver.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Template_Chain.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_Neighbours.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace tolva_animation_ik_test
{
// A chain whose target the test sets.
class FixedTargetChain : public Tolva_Animation_IK_Chain
{
public:
    FixedTargetChain(int const* piBones, unsigned int uCount) : Tolva_Animation_IK_Chain(piBones, nullptr, uCount) {}
    // Called by the base class while it looks for a target, so m_xWanted has to be set before
    // GetTarget or Solve. The target is handed over as it stands; the distance fade, the pull
    // towards the animated end and the smoothing come from the base class.
    bool CalculateTarget() override
    {
        m_xTargetPosition = m_xWanted;
        m_xTargetRotation = m_xWantedRotation;
        return m_bHasTarget;
    }
    Tolva_AVector3 m_xWanted;
    // A turn applied on top of the end's animated rotation (end = wanted * animated), not the
    // final orientation.
    Tolva_Quat m_xWantedRotation;
    bool m_bHasTarget = true;
};

// A model-space pose: a leg of bones 1 (hip), 2 (knee) and 3 (ankle), each
// bone turned so that its forward axis (x) points at the next one, the knee
// bent forward (+z). Bone 0 is the root.
class Tolva_Animation_IKTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_xSavedCamera = Tolva_Camera::GetCurrentCamera();
        // One unit from the hip, well inside the distance at which chains begin to fade, so tests
        // that do not move the camera get full strength.
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(0.0f, -2.0f, 0.0f);
        Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
        // Chain blends move once per frame number, so a test that wants another step has to change
        // it.
        Tolva_TimersTestAccess::SetFrameNumber(100);
        ASSERT_TRUE(m_xTween.SetNumberOfBones(6));
        // With the world-space bit the stored bones are taken as model-space; without it they are
        // relative to their parents, as one test below sets up.
        m_xTween.SetStatusBits(Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID | Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE);
        // Both bones are sqrt(1.01) = 1.005 long, but the knee is bent by 0.1, so hip and ankle
        // are exactly 2 apart.
        SetLeg(Tolva_AVector3(0.0f, -3.0f, 0.0f), Tolva_AVector3(0.0f, -2.0f, 0.1f), Tolva_AVector3(0.0f, -1.0f, 0.0f));
        SetBone(0, Tolva_AVector3(0.0f, -2.5f, 0.0f), Tolva_Quat());
    }
    void TearDown() override
    {
        Tolva_Camera::GetCurrentCamera() = m_xSavedCamera;
        Tolva_Timers::Test_Reset();
        Tolva_Animation_IK_Template_System::Shutdown();
    }
    // Writes straight into the tween's store, so uBone must be below the 6 bones made in SetUp.
    // Rotations are stored as x, y, z, w.
    void SetBone(unsigned int uBone, Tolva_AVector3 const& rxPosition, Tolva_Quat const& rxRotation)
    {
        Tolva_Hierarchy_TweenStore_BoneData& rxBone = m_xTween.GetBoneData()[uBone];
        for (int i = 0; i < 3; ++i)
            rxBone.m_afPosition[i] = rxPosition[i];
        rxBone.m_afRotation[0] = rxRotation.x;
        rxBone.m_afRotation[1] = rxRotation.y;
        rxBone.m_afRotation[2] = rxRotation.z;
        rxBone.m_afRotation[3] = rxRotation.w;
    }
    // Hip and knee are turned from +x onto the direction to the next joint, so neighbouring joints
    // must not coincide, or there is no direction to normalise. The ankle has no next joint and
    // keeps the default rotation.
    void SetLeg(Tolva_AVector3 const& rxHip, Tolva_AVector3 const& rxKnee, Tolva_AVector3 const& rxAnkle)
    {
        Tolva_AVector3 const xX(1.0f, 0.0f, 0.0f);
        SetBone(1, rxHip, Tolva_Quat::RotationFromAToB(xX, (rxKnee - rxHip).GetNormalised()));
        SetBone(2, rxKnee, Tolva_Quat::RotationFromAToB(xX, (rxAnkle - rxKnee).GetNormalised()));
        SetBone(3, rxAnkle, Tolva_Quat());
    }
    Tolva_Quat BoneRotation(unsigned int uBone) const
    {
        float const* pf = m_xTween.GetBoneData()[uBone].m_afRotation;
        return {pf[0], pf[1], pf[2], pf[3]};
    }
    static void ExpectNear(Tolva_AVector3 const& rxA, Tolva_AVector3 const& rxB, float fTolerance)
    {
        EXPECT_NEAR(rxA.x, rxB.x, fTolerance);
        EXPECT_NEAR(rxA.y, rxB.y, fTolerance);
        EXPECT_NEAR(rxA.z, rxB.z, fTolerance);
    }

    int const m_aiLeg[3] = {1, 2, 3};
    Tolva_Animation m_xAnimation;
    Tolva_Hierarchy_Tween m_xTween;
    Tolva_CameraData m_xSavedCamera;
};

TEST_F(Tolva_Animation_IKTest, ALegInReachBendsInItsPlaneAndTheEndTakesTheTargetRotation)
{
    FixedTargetChain xLeg(m_aiLeg, 3);
    // Smoothing limits how far a chain moves in a frame; without it one Solve reaches the target.
    xLeg.SetFlag(Tolva_Animation_IK_Chain::NO_POSITION_SMOOTHING | Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, true);
    // 1.715 from the hip (reach 2) and 0.374 from the animated ankle, so neither the reach nor the
    // maximum offset of 0.5 changes this target.
    Tolva_AVector3 const xTarget(0.1f, -1.3f, 0.2f);
    xLeg.m_xWanted = xTarget;
    xLeg.m_xWantedRotation = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 0.0f, 1.0f), 0.2f);
    ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    EXPECT_NEAR(xLeg.GetTotalLength(), 2.0f * std::sqrt(1.01f), 1e-5f);
    // Measured from the model origin at y = 0: the ankle's y of -1 gives 1. Bone 0 lies at -2.5
    // and plays no part.
    EXPECT_NEAR(xLeg.GetEndHeight(), 1.0f, 1e-6f); // the ankle is a unit above the root
    ASSERT_TRUE(xLeg.Solve());

    Tolva_AVector3 const xHip(0.0f, -3.0f, 0.0f);
    Tolva_AVector3 const xKnee = xLeg.GetFirstLink()->m_pxChild->m_xPosition;
    ExpectNear(xLeg.GetEndPosition(), xTarget, 1e-4f);
    ExpectNear(xLeg.GetBasePosition(), xHip, 1e-6f);
    // Joints may turn but not stretch. With the target 1.715 away, half of which squared is 0.735,
    // the knee stands sqrt(1.01 - 0.735) = 0.524 off the line from hip to ankle.
    EXPECT_NEAR((xKnee - xHip).Magnitude(), std::sqrt(1.01f), 1e-4f);
    // The knee stays in the plane of the reach and the old bend, on the bend's side.
    Tolva_AVector3 const xReach = (xTarget - xHip).GetNormalised();
    // The old bend (+z) carried along by the turn from the old reach onto the new.
    Tolva_AVector3 const xBend =
        Tolva_Quat::RotationFromAToB(Tolva_AVector3(0.0f, 1.0f, 0.0f), xReach).Rotate(Tolva_AVector3(0.0f, 0.0f, 1.0f));
    // A zero dot with the plane's normal puts the knee in the plane; the next check picks the
    // side, since a knee mirrored across the reach line would pass this one too.
    EXPECT_NEAR((xKnee - xHip).Dot(xReach.Cross(xBend).GetNormalised()), 0.0f, 1e-4f);
    EXPECT_GT((xKnee - xHip).Dot(xBend), 0.0f);
    Tolva_Quat const xEnd = xLeg.GetLastLink()->m_xRotation;
    // q and -q are the same rotation, hence the absolute value of the dot product here and in the
    // later rotation checks.
    EXPECT_NEAR(std::fabs(xEnd.Dot(xLeg.m_xWantedRotation * xLeg.GetLastLink()->m_xAnimatedRotation)), 1.0f, 1e-5f);

    // Written at full weight the tween holds the solved rotations.
    ASSERT_TRUE(xLeg.PushBoneDataToAnim(m_xAnimation, m_xTween, 1.0f));
    EXPECT_NEAR(std::fabs(BoneRotation(1).Dot(xLeg.GetFirstLink()->m_xRotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(BoneRotation(3).Dot(xEnd)), 1.0f, 1e-5f);
}

// In reach is decided on squared lengths: the hip to the target against
// the legs' reach (2, the hip to the animated ankle; its square 4). Targets
// 2.3 and 2.5 from the hip (the most the target may pull from the ankle) are
// out of reach though nearer than the reach's square; 1.9 is in.
TEST_F(Tolva_Animation_IKTest, SolveAnswersWhetherTheTargetIsInTheLegsReach)
{
    struct Case
    {
        float fPastTheAnkle;   // along the leg, beyond the animated ankle
        bool bInReach;
    } const axCases[] = {{-0.1f, true}, {0.3f, false}, {1.0f, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.fPastTheAnkle);
        FixedTargetChain xLeg(m_aiLeg, 3);
        xLeg.SetFlag(Tolva_Animation_IK_Chain::NO_POSITION_SMOOTHING | Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, true);
        // The hip at y = -3, the ankle a unit above the root at -1 (up is -y).
        xLeg.m_xWanted = Tolva_AVector3(0.0f, -1.0f + rxCase.fPastTheAnkle, 0.0f);
        ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        // In the last row the target lies at y = 0, 3 from the hip; pulled to 0.5 from the ankle
        // it ends at -0.5, which is 2.5 from the hip and still too far.
        EXPECT_EQ(xLeg.Solve(), rxCase.bInReach);
    }
}

TEST_F(Tolva_Animation_IKTest, ATargetFarFromTheAnimatedEndIsPulledToTheMaximumOffset)
{
    FixedTargetChain xLeg(m_aiLeg, 3);
    xLeg.SetFlag(Tolva_Animation_IK_Chain::NO_POSITION_SMOOTHING | Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, true);
    xLeg.m_xWanted = Tolva_AVector3(0.0f, -3.0f, 0.0f); // 2 units above the ankle
    ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    xLeg.Solve();
    // The ankle is at -1 and the target 2 above it; with the default maximum offset of 0.5 the end
    // stops at -1 - 0.5 = -1.5.
    ExpectNear(xLeg.GetEndPosition(), Tolva_AVector3(0.0f, -1.5f, 0.0f), 1e-4f);
}

TEST_F(Tolva_Animation_IKTest, DistanceFadeScalesWithTheFieldOfView)
{
    struct Case
    {
        float fHalfFOV;
        float fDistance;
        float fFade;
        bool bTarget;
    };
    float const fReference = 0.81507f;
    // Distance is scaled by the full view angle over the reference before the fade is worked out;
    // the camera stores half the angle, so reference / 2 means a ratio of 1. At half the angle 45
    // counts as 45 * 0.5 = 22.5, which gives a fade of 0.5, and 60 counts as 30, where the fade
    // reaches 0 and the target is lost.
    Case const axCases[] = {
        {fReference / 2.0f, 10.0f, 1.0f, true},  {fReference / 2.0f, 22.5f, 0.5f, true},
        {fReference / 2.0f, 30.0f, 0.0f, false}, {fReference / 2.0f, 40.0f, 0.0f, false},
        {fReference / 4.0f, 45.0f, 0.5f, true},  {fReference / 4.0f, 60.0f, 0.0f, false},
    };
    for (Case const& rxCase : axCases)
    {
        FixedTargetChain xLeg(m_aiLeg, 3);
        xLeg.m_xWanted = Tolva_AVector3(0.0f, -1.2f, 0.0f);
        ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        Tolva_Camera::GetCurrentCamera().m_fHalfVerticalFOV = rxCase.fHalfFOV;
        // At the hip's height, so that the distance to the chain's base is exactly fDistance.
        Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3(rxCase.fDistance, -3.0f, 0.0f);
        EXPECT_EQ(xLeg.GetTarget(nullptr, nullptr, false), rxCase.bTarget) << rxCase.fDistance;
        EXPECT_NEAR(xLeg.GetDistanceFade(), rxCase.fFade, 1e-4f) << rxCase.fDistance;
    }
}

TEST_F(Tolva_Animation_IKTest, BlendsFadeAtTenASecondAndSwitchAtOnce)
{
    FixedTargetChain xLeg(m_aiLeg, 3);
    Tolva_TimersTestAccess::SetGameTime(0.05f);
    // The first argument chooses between switching at once (true) and fading (false).
    xLeg.Disable(false, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    xLeg.UpdateLerpTimer();
    // 10 per second * 0.05 s = 0.5, taken off the starting blend of 1.
    EXPECT_FLOAT_EQ(xLeg.GetCurrentBlend(), 0.5f);
    xLeg.UpdateLerpTimer(); // once a frame
    EXPECT_FLOAT_EQ(xLeg.GetCurrentBlend(), 0.5f);
    Tolva_TimersTestAccess::SetFrameNumber(101);
    xLeg.UpdateLerpTimer();
    EXPECT_FLOAT_EQ(xLeg.GetCurrentBlend(), 0.0f);
    EXPECT_FALSE(xLeg.IsActive());
    xLeg.Enable(true, Tolva_Animation_IK_Chain::DISABLE_BY_OWNER);
    EXPECT_FLOAT_EQ(xLeg.GetCurrentBlend(), 1.0f);
    EXPECT_TRUE(xLeg.IsActive());
}

TEST_F(Tolva_Animation_IKTest, PositionalSmoothingLimitsTheOffsetChangeToMaxSpeedPerFrame)
{
    // Long bones, so that the unit step is nearly straight along the knee's turn.
    SetLeg(Tolva_AVector3(0.0f, -30.0f, 0.0f), Tolva_AVector3(0.0f, -20.0f, 1.0f), Tolva_AVector3(0.0f, -10.0f, 0.0f));
    FixedTargetChain xLeg(m_aiLeg, 3);
    xLeg.SetFlag(Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, true);
    ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    // This first init and end pair gives the smoothing a previous offset of zero to compare the
    // next one with.
    xLeg.SolveInitFunction();
    xLeg.SolveEndFunction(); // no offset this frame
    Tolva_Animation_IK_Link& rxAnkle = *xLeg.GetLastLink();
    Tolva_AVector3 const xStart = rxAnkle.m_xPosition;
    // The knee would turn the ankle a unit sideways in one 1/30 s frame.
    Tolva_Animation_IK_Link& rxKnee = *rxAnkle.m_pxParent;
    // Scaling the direction back to the knee's m_fLength keeps the bone rigid, so the ankle moves
    // along an arc round the knee.
    rxAnkle.SetPosition(rxKnee.m_xPosition + (xStart + Tolva_AVector3(1.0f, 0.0f, 0.0f) - rxKnee.m_xPosition).GetNormalised() * rxKnee.m_fLength, true);
    ASSERT_NEAR((rxAnkle.m_xPosition - xStart).Magnitude(), 1.0f, 0.01f);
    xLeg.SolveEndFunction();
    // The default speed of 2 units a second allows 2 / 30 = 0.067 in this frame, out of the wanted
    // 1.
    EXPECT_NEAR((rxAnkle.m_xPosition - xStart).Magnitude(), 2.0f / 30.0f, 1e-3f);
}

TEST_F(Tolva_Animation_IKTest, BadPosesAndBonesAreNotSolvedOrWritten)
{
    // A bone that reads a zero position disables the chain for the frame.
    {
        FixedTargetChain xLeg(m_aiLeg, 3);
        // The default vector is zero, which is treated as a bone without usable data.
        SetBone(2, Tolva_AVector3(), Tolva_Quat());
        EXPECT_FALSE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        EXPECT_EQ(xLeg.GetFlags() & Tolva_Animation_IK_Chain::DISABLE_NO_TARGET, Tolva_Animation_IK_Chain::DISABLE_NO_TARGET);
        // The blend drops to 0 at once instead of fading, so the bad pose gets no share in the
        // frames that follow.
        EXPECT_EQ(xLeg.GetCurrentBlend(), 0.0f);
        SetLeg(Tolva_AVector3(0.0f, -3.0f, 0.0f), Tolva_AVector3(0.0f, -2.0f, 0.1f), Tolva_AVector3(0.0f, -1.0f, 0.0f));
    }
    // A hip and knee in one place: no angle to solve for, and no NaN in the pose.
    {
        FixedTargetChain xLeg(m_aiLeg, 3);
        SetBone(2, Tolva_AVector3(0.0f, -3.0f, 0.0f), Tolva_Quat());
        xLeg.m_xWanted = Tolva_AVector3(0.0f, -1.2f, 0.2f);
        ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        // The upper bone now has length 0, which leaves a triangle without a defined angle; the
        // answer is false, and the push that follows must still leave valid numbers in the tween.
        EXPECT_FALSE(xLeg.Solve());
        xLeg.PushBoneDataToAnim(m_xAnimation, m_xTween, 1.0f);
        for (unsigned int uBone = 0; uBone < m_xTween.GetNumBones(); ++uBone)
            for (float fValue : m_xTween.GetBoneData()[uBone].m_afRotation)
                EXPECT_FALSE(std::isnan(fValue));
        SetLeg(Tolva_AVector3(0.0f, -3.0f, 0.0f), Tolva_AVector3(0.0f, -2.0f, 0.1f), Tolva_AVector3(0.0f, -1.0f, 0.0f));
    }
    // Bone numbers outside the store are read as bone 0 and never written.
    {
        int const aiBones[3] = {1, 2, 4000};
        int const aiSecondary[3] = {-1, 9000, -7};
        FixedTargetChain xLeg(aiBones, 3);
        xLeg.SetBonesArrays(aiBones, aiSecondary, 3);
        xLeg.m_xWanted = Tolva_AVector3(0.0f, -1.2f, 0.2f);
        ASSERT_TRUE(xLeg.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        xLeg.Solve();
        EXPECT_TRUE(xLeg.PushBoneDataToAnim(m_xAnimation, m_xTween, 1.0f));
        // The right-hand side is the hip's rotation from SetLeg; a difference shows that valid
        // bones are still written when another bone of the chain is skipped.
        EXPECT_NE(BoneRotation(1), Tolva_Quat::RotationFromAToB(Tolva_AVector3(1, 0, 0), Tolva_AVector3(0.0f, 1.0f, 0.1f).GetNormalised()));
    }
}

TEST(Tolva_Animation_IK_SoftLimit, TheRootNeedIsGivenBackPastTheAllowedRange)
{
    struct Case
    {
        float fNeed, fDown, fUp, fResult;
    };
    // Positive is down. Up to the limit the need is returned as it is; past it the result is 2 *
    // limit - need, so 1.5 against 1 gives 0.5, 2 gives 0 and 3 stays at 0. Upward it mirrors:
    // -0.7 against 0.5 gives -0.3. An upward range of 0 turns -0.2 into 0.
    Case const axCases[] = {
        {0.3f, 1.0f, 0.0f, 0.3f},  {1.0f, 1.0f, 0.0f, 1.0f},  {1.5f, 1.0f, 0.0f, 0.5f},  {2.0f, 1.0f, 0.0f, 0.0f},
        {3.0f, 1.0f, 0.0f, 0.0f},  {-0.2f, 1.0f, 0.0f, 0.0f}, {-0.2f, 1.0f, 0.5f, -0.2f}, {-0.7f, 1.0f, 0.5f, -0.3f},
        {-1.0f, 1.0f, 0.5f, 0.0f},
    };
    for (Case const& rxCase : axCases)
        EXPECT_FLOAT_EQ(Tolva_Animation_IK_Solver::ApplySoftLimit(rxCase.fNeed, rxCase.fDown, rxCase.fUp), rxCase.fResult)
            << rxCase.fNeed;
}

TEST_F(Tolva_Animation_IKTest, TheRootFollowsTheLowestNeedByAFifthAFrame)
{
    int const aiOther[3] = {1, 2, 3};
    FixedTargetChain xLeft(m_aiLeg, 3), xRight(aiOther, 3);
    xLeft.SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, true);
    xRight.SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, true);
    // Both feet want to go down, by 0.3 and by 0.1. The root follows the larger drop, so that the
    // leg that needs most can reach.
    xLeft.m_xWanted = Tolva_AVector3(0.0f, -1.0f + 0.3f, 0.0f);
    xRight.m_xWanted = Tolva_AVector3(0.0f, -1.0f + 0.1f, 0.0f);
    Tolva_Animation_IK_Solver xSolver;
    // The chains remain the test's own; the number is the hash under which FindChain looks them
    // up.
    xSolver.AddChain(xLeft, 1);
    xSolver.AddChain(xRight, 2);
    xSolver.AddChain(xLeft, 3); // already listed: nothing happens
    EXPECT_EQ(xSolver.FindChain(3), nullptr);
    float const fRootY = m_xTween.GetBoneData()[0].m_afPosition[1];
    xSolver.UpdateBones(m_xAnimation, m_xTween);
    // One frame covers a fifth of the way from 0 to 0.3, which is 0.06.
    EXPECT_NEAR(xSolver.GetRootOffset().y, 0.3f * 0.2f, 1e-5f);
    EXPECT_NEAR(m_xTween.GetBoneData()[0].m_afPosition[1], fRootY + 0.06f, 1e-5f);

    // Paused, the offset stays where it is.
    Tolva_Timers::SetSystemPause(true);
    xSolver.UpdateBones(m_xAnimation, m_xTween);
    Tolva_Timers::SetSystemPause(false);
    EXPECT_NEAR(xSolver.GetRootOffset().y, 0.06f, 1e-5f);

    EXPECT_TRUE(xSolver.SetChainEnabled(2, false));
    EXPECT_FALSE(xSolver.SetChainEnabled(7, false));
    xSolver.RemoveChain(1u);
    EXPECT_EQ(xSolver.FindChain(1), nullptr);
    EXPECT_EQ(xSolver.GetFirstChain(), &xRight);
    xSolver.Clear(); // chains of other code are shut down, not deleted
    EXPECT_EQ(xRight.GetLinkCount(), 0u);
}

TEST_F(Tolva_Animation_IKTest, RootMovementBlendsOverItsTime)
{
    Tolva_Animation_IK_Solver xSolver;
    EXPECT_EQ(xSolver.GetRootState(), Tolva_Animation_IK_Solver::ROOT_ON);
    xSolver.DisableRootBoneMovement(0.5f);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    xSolver.UpdateRootBoneLerp();
    EXPECT_FLOAT_EQ(xSolver.GetRootBlend(), 0.5f);
    // Unlike the chains' UpdateLerpTimer, this one steps at every call, even within one frame
    // number. One more step of 0.25 s out of 0.5 s brings the blend from 0.5 to 0.
    xSolver.UpdateRootBoneLerp();
    xSolver.UpdateRootBoneLerp();
    EXPECT_EQ(xSolver.GetRootState(), Tolva_Animation_IK_Solver::ROOT_OFF);
    EXPECT_FLOAT_EQ(xSolver.GetRootBlend(), 0.0f);
    // A blend time of 0 is allowed and is complete after the next update.
    xSolver.EnableRootBoneMovement(0.0f);
    xSolver.UpdateRootBoneLerp();
    EXPECT_EQ(xSolver.GetRootState(), Tolva_Animation_IK_Solver::ROOT_ON);
    EXPECT_FLOAT_EQ(xSolver.GetRootBlend(), 1.0f);
}
TEST_F(Tolva_Animation_IKTest, ParentRelativePosesSolveAsModelSpaceOnesAndWriteRelativeRotations)
{
    // The same leg, each bone relative to its skin parent (0 <- 1 <- 2 <- 3).
    Tolva_Hierarchy_Skin xSkin;
    xSkin.m_iNumBones = 6;
    xSkin.m_piParents = new int[6]{-1, 0, 1, 2, 0, 0};
    Tolva_Animation xAnimation(&xSkin);
    Tolva_Hierarchy_Tween xRelative;
    ASSERT_TRUE(xRelative.SetNumberOfBones(6));
    // No world-space bit: this is what makes the chain compose the bones through their skin
    // parents.
    xRelative.SetStatusBits(Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID);
    std::memcpy(xRelative.GetBoneData(), m_xTween.GetBoneData(), 6 * sizeof(Tolva_Hierarchy_TweenStore_BoneData));
    // Reads come from m_xTween and writes go to xRelative, so a converted bone is not read again.
    // The loop stops at 1 because bone 0 has no parent.
    for (unsigned int uBone = 3; uBone >= 1; --uBone)
    {
        float const* pfParent = m_xTween.GetBoneData()[uBone - 1].m_afPosition;
        Tolva_Quat const xParent = BoneRotation(uBone - 1);
        // Undoing the parent's rotation turns the offset into the parent's frame. The hip's x axis
        // points at the knee, so the knee's offset of (0, 1, 0.1) becomes (1.005, 0, 0).
        Tolva_AVector3 const xLocal = xParent.RotateByInverse(
            Tolva_AVector3(m_xTween.GetBoneData()[uBone].m_afPosition[0], m_xTween.GetBoneData()[uBone].m_afPosition[1],
                           m_xTween.GetBoneData()[uBone].m_afPosition[2]) -
            Tolva_AVector3(pfParent[0], pfParent[1], pfParent[2]));
        Tolva_Quat const xRotation = xParent.GetConjugate() * BoneRotation(uBone);
        Tolva_Hierarchy_TweenStore_BoneData& rxBone = xRelative.GetBoneData()[uBone];
        for (int i = 0; i < 3; ++i)
            rxBone.m_afPosition[i] = xLocal[i];
        rxBone.m_afRotation[0] = xRotation.x;
        rxBone.m_afRotation[1] = xRotation.y;
        rxBone.m_afRotation[2] = xRotation.z;
        rxBone.m_afRotation[3] = xRotation.w;
    }
    Tolva_AVector3 const xTarget(0.1f, -1.3f, 0.2f);
    FixedTargetChain xModel(m_aiLeg, 3), xParentRelative(m_aiLeg, 3);
    for (FixedTargetChain* pxLeg : {&xModel, &xParentRelative})
    {
        pxLeg->SetFlag(Tolva_Animation_IK_Chain::NO_POSITION_SMOOTHING | Tolva_Animation_IK_Chain::NO_ROTATION_SMOOTHING, true);
        pxLeg->m_xWanted = xTarget;
    }
    ASSERT_TRUE(xModel.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    ASSERT_TRUE(xParentRelative.GetBoneDataFromAnim(xAnimation, xRelative));
    for (Tolva_Animation_IK_Link *pxA = xModel.GetFirstLink(), *pxB = xParentRelative.GetFirstLink(); pxA;
         pxA = pxA->m_pxChild, pxB = pxB->m_pxChild)
        ExpectNear(pxA->m_xAnimatedPosition, pxB->m_xAnimatedPosition, 1e-5f);
    ASSERT_TRUE(xModel.Solve());
    ASSERT_TRUE(xParentRelative.Solve());
    ExpectNear(xParentRelative.GetEndPosition(), xTarget, 1e-4f);
    xModel.PushBoneDataToAnim(m_xAnimation, m_xTween, 1.0f);
    xParentRelative.PushBoneDataToAnim(xAnimation, xRelative, 1.0f);
    // Composed down from the root, the relative writes give the model-space ones.
    Tolva_Quat xComposed = BoneRotation(0);
    for (unsigned int uBone = 1; uBone <= 3; ++uBone)
    {
        float const* pf = xRelative.GetBoneData()[uBone].m_afRotation;
        xComposed = xComposed * Tolva_Quat(pf[0], pf[1], pf[2], pf[3]);
        EXPECT_NEAR(std::fabs(xComposed.Dot(BoneRotation(uBone))), 1.0f, 1e-4f) << uBone;
    }
}

TEST_F(Tolva_Animation_IKTest, SmallCharactersAndZeroWeightGetNoIK)
{
    FixedTargetChain xLeg(m_aiLeg, 3);
    xLeg.SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, true);
    // 0.3 below the ankle, so the first update gives the root an offset that the next one can be
    // seen to drop.
    xLeg.m_xWanted = Tolva_AVector3(0.0f, -0.7f, 0.0f);
    // Declared after the chain, so it is destroyed first, while the chain it lists still exists.
    Tolva_Animation_IK_Solver xSolver;
    xSolver.AddChain(xLeg, 1);
    xSolver.UpdateBones(m_xAnimation, m_xTween);
    ASSERT_GT(xSolver.GetRootOffset().y, 0.0f);
    Tolva_Quat const xHip = BoneRotation(1);
    // The hook is a plain function pointer, so the lambda captures nothing. A projected size of 99
    // counts as too small for IK.
    Tolva_Animation_IK_Neighbours::s_xInstalled.pfnGetProjectedScreenSize = [](Tolva_Animation const&) { return 99.0f; };
    xSolver.UpdateBones(m_xAnimation, m_xTween);
    // Put back here because this fixture's TearDown does not reset the hooks.
    Tolva_Animation_IK_Neighbours::s_xInstalled = Tolva_Animation_IK_Neighbours::kxDefaults;
    EXPECT_EQ(xSolver.GetRootOffset(), Tolva_AVector3()); // dropped at once
    EXPECT_EQ(BoneRotation(1), xHip);                     // no chain touched
    xSolver.m_fWeight = 0.0f;
    xSolver.UpdateBones(m_xAnimation, m_xTween);
    EXPECT_EQ(BoneRotation(1), xHip);
}

// An animation runs its attached solver once per bone-data version, only
// while IK is enabled; a new instance starts without one.
TEST_F(Tolva_Animation_IKTest, TheAnimationRunsItsSolverOncePerVersionWhileEnabled)
{
    FixedTargetChain xLeg(m_aiLeg, 3);
    xLeg.SetFlag(Tolva_Animation_IK_Chain::ROOT_MOVEMENT, true);
    xLeg.m_xWanted = Tolva_AVector3(0.0f, -0.7f, 0.0f);
    Tolva_Animation_IK_Solver xSolver;
    xSolver.AddChain(xLeg, 1);
    EXPECT_EQ(nullptr, m_xAnimation.GetIKSolver());
    EXPECT_TRUE(m_xAnimation.IsIKEnabled());
    m_xAnimation.RunIKSolver(20, m_xTween);   // detached: nothing
    EXPECT_EQ(0.0f, xSolver.GetRootOffset().y);
    m_xAnimation.SetIKSolver(&xSolver);
    m_xAnimation.RunIKSolver(20, m_xTween);
    float const fFirst = xSolver.GetRootOffset().y;
    EXPECT_GT(fFirst, 0.0f);
    EXPECT_EQ(20u, m_xAnimation.GetIKStamp());
    m_xAnimation.RunIKSolver(20, m_xTween);   // same version: not again
    EXPECT_EQ(fFirst, xSolver.GetRootOffset().y);
    m_xAnimation.SetIKEnabled(false);
    m_xAnimation.RunIKSolver(21, m_xTween);
    EXPECT_EQ(fFirst, xSolver.GetRootOffset().y);
    m_xAnimation.SetIKEnabled(true);
    // The call made while disabled did not use up version 21, so the solver still runs for it now.
    m_xAnimation.RunIKSolver(21, m_xTween);
    EXPECT_GT(xSolver.GetRootOffset().y, fFirst);

    // The model box follows the moved root while the solver has weight.
    Tolva_Hierarchy_Skin xSkin;
    xSkin.Initialise(0, 2);
    xSkin.m_piParents[0] = -1;
    xSkin.m_piParents[1] = 0;
    xSkin.m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    xSkin.m_pxRestPose[1] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    xSkin.CalculateRestPose();
    xSkin.m_xBB = Tolva_Bounding_Box(-1, 1, -2, 0, -1, 1);
    m_xAnimation.SetSkinSlot(0, &xSkin);
    m_xAnimation.DeprecatedAnimationUpdate(0.0f, false);
    EXPECT_FLOAT_EQ(-2.0f + xSolver.GetRootOffset().y, m_xAnimation.GetBoundsData().GetBox().minY);
    // The full pose's bone update runs the solver at its version.
    ASSERT_NE(m_xAnimation.GetIKStamp(), m_xAnimation.GetControllerData().GetBoneDataVersion());
    m_xAnimation.UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    EXPECT_EQ(m_xAnimation.GetControllerData().GetBoneDataVersion(), m_xAnimation.GetIKStamp());
    xSolver.m_fWeight = 0.0f;
    m_xAnimation.DeprecatedAnimationUpdate(0.0f, false);
    EXPECT_FLOAT_EQ(-2.0f, m_xAnimation.GetBoundsData().GetBox().minY);
    // xSkin and xSolver are locals, while m_xAnimation belongs to the fixture and outlives them;
    // the skin is detached here and Initialise drops the solver.
    m_xAnimation.SetSkinSlot(0, nullptr);
    m_xAnimation.Initialise();
    EXPECT_EQ(nullptr, m_xAnimation.GetIKSolver());
    EXPECT_EQ(0u, m_xAnimation.GetIKStamp());
}

// Ground: a plane through the origin with an upward unit normal (y is down).
struct Ground
{
    static inline Tolva_Vector_3 s_xNormal{0.0f, -1.0f, 0.0f};
    static inline int s_iCalls = 0;
    static inline Tolva_Vector_3 s_xLastOrigin;
    // The distance along the ray is -(origin . n) / (direction . n): from (0, -2, 0) straight down
    // onto level ground, -2 / -1 = 2. It is a true distance for a direction of unit length. On a
    // miss the answer is left untouched.
    static bool Test(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
    {
        ++s_iCalls;
        s_xLastOrigin = pxQuery->origin;
        float const fAlong = pxQuery->direction.Dot(s_xNormal);
        // Rays that run along the plane or leave it miss; this also keeps the division below from
        // dividing by 0.
        if (fAlong >= 0.0f)
            return false;
        float const fT = -pxQuery->origin.Dot(s_xNormal) / fAlong;
        if (fT < 0.0f || fT > pxQuery->fReach)
            return false;
        pxAnswer->fHitDistance = fT;
        pxAnswer->normal = s_xNormal;
        return true;
    }
};

class Tolva_Animation_IK_KindsTest : public Tolva_Animation_IKTest
{
protected:
    void SetUp() override
    {
        Tolva_Animation_IKTest::SetUp();
        // The whole set is saved but just the environment entry is replaced, so the other entries
        // keep their handlers.
        m_xSavedPopulations = Tolva_LOS::s_xPopulations;
        Tolva_LOS::s_xPopulations.pfnEnvironment = &Ground::Test;
        // Statics outlive a test, and the slope test leaves its own normal behind.
        Ground::s_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        Ground::s_iCalls = 0;
    }
    void TearDown() override
    {
        Tolva_LOS::s_xPopulations = m_xSavedPopulations;
        Tolva_Animation_IK_Neighbours::s_xInstalled = Tolva_Animation_IK_Neighbours::kxDefaults;
        Tolva_Animation_IKTest::TearDown();
    }
    Tolva_LOS::Populations m_xSavedPopulations;
};

TEST_F(Tolva_Animation_IK_KindsTest, AFootOverFlatGroundKeepsItsHeightAndReusesTheRay)
{
    Tolva_Animation_IK_Chain_LOS xFoot(m_aiLeg, nullptr, 3, Tolva_AVector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(xFoot.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    Tolva_AVector3 xTarget;
    // Starts with w = 0.5, so the w of 1 below shows that it was overwritten.
    Tolva_Quat xRotation(0.5f, 0.5f, 0.5f, 0.5f);
    ASSERT_TRUE(xFoot.GetTarget(&xTarget, &xRotation, true));
    EXPECT_EQ(Ground::s_iCalls, 1);
    ExpectNear(Tolva_AVector3(Ground::s_xLastOrigin), Tolva_AVector3(0.0f, -2.0f, 0.0f), 1e-6f); // a unit above the foot
    // The ray starts at -2 and meets the ground after 2, at y = 0; the animated height of 1 puts
    // the target at -1.
    ExpectNear(xTarget, Tolva_AVector3(0.0f, -1.0f, 0.0f), 1e-5f); // ground plus the animated height
    EXPECT_NEAR(std::fabs(xRotation.w), 1.0f, 1e-6f);

    // The same ray start: the last answer is reused.
    ASSERT_TRUE(xFoot.GetTarget(&xTarget, nullptr, true));
    EXPECT_EQ(Ground::s_iCalls, 1);
    // Moves along the probe line keep the target; others ask again.
    EXPECT_FALSE(xFoot.ShouldUpdateTargetForMove(Tolva_AVector3(0.0f, 0.5f, 0.0f)));
    EXPECT_FALSE(xFoot.ShouldUpdateTargetForMove(Tolva_AVector3(0.0005f, 0.0f, 0.0f)));
    EXPECT_TRUE(xFoot.ShouldUpdateTargetForMove(Tolva_AVector3(0.01f, 0.0f, 0.0f)));
}

TEST_F(Tolva_Animation_IK_KindsTest, SlopesRaiseTheTargetAlongTheProbeUpToSixtyDegrees)
{
    struct Case
    {
        float fDegrees;
        float fMinCosine;
        bool bAcceptSteep;
        bool bTarget;
        float fHeightOverSurface; // along the probe
    };
    // On a slope the height is divided by the cosine: 1 / cos 30 = 1.155. At 70 degrees that would
    // be 2.92, but it is held to 2, the value at 60. With a minimum cosine of 0.5, cos 70 = 0.342
    // is too steep and gives either level ground or no target.
    Case const axCases[] = {
        {0.0f, -1.0f, true, true, 1.0f},
        {30.0f, -1.0f, true, true, 1.0f / std::cos(30.0f * 3.14159265f / 180.0f)},
        {70.0f, -1.0f, true, true, 2.0f},
        {70.0f, 0.5f, true, true, 1.0f}, // too steep: taken as level
        {70.0f, 0.5f, false, false, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        float const fAngle = rxCase.fDegrees * 3.14159265f / 180.0f;
        Ground::s_xNormal = Tolva_Vector_3(std::sin(fAngle), -std::cos(fAngle), 0.0f);
        Tolva_Animation_IK_Chain_LOS xFoot(m_aiLeg, nullptr, 3, Tolva_AVector3(0.0f, 1.0f, 0.0f));
        xFoot.m_fMinSurfaceCosine = rxCase.fMinCosine;
        xFoot.m_bAcceptSteepAsLevel = rxCase.bAcceptSteep;
        ASSERT_TRUE(xFoot.GetBoneDataFromAnim(m_xAnimation, m_xTween));
        Tolva_AVector3 xTarget;
        Tolva_Quat xRotation;
        ASSERT_EQ(xFoot.GetTarget(&xTarget, &xRotation, true), rxCase.bTarget) << rxCase.fDegrees;
        if (!rxCase.bTarget)
            continue;
        // The ankle sits straight above the plane's point at x = 0, which is the origin.
        EXPECT_NEAR(-xTarget.y, rxCase.fHeightOverSurface, 1e-4f) << rxCase.fDegrees;
        EXPECT_NEAR(xTarget.x, 0.0f, 1e-6f);
    }
}

TEST_F(Tolva_Animation_IK_KindsTest, AMarkerChainFollowsItsMarkerAndHasNoTargetWithoutOne)
{
    Tolva_Animation_IK_Chain_MarkerPoint xHand(m_aiLeg, nullptr, 3, 0x6A1Fu, &m_xAnimation, true);
    ASSERT_TRUE(xHand.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    EXPECT_FALSE(xHand.GetTarget(nullptr, nullptr, true)); // no marker of that name

    Tolva_Animation_IK_Neighbours::s_xInstalled.pfnGetMarkerLocationInWorldSpace =
        [](Tolva_Animation const&, unsigned int uHash, int iAttachment, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) {
            rxPosition = Tolva_Vector_3(0.2f, -1.1f, 0.3f);
            Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.4f).ToMatrix(rxOrientation);
            // True for just this hash with attachment -1, so the test also checks what the chain
            // asks for.
            return uHash == 0x6A1Fu && iAttachment == -1;
        };
    Tolva_AVector3 xTarget;
    Tolva_Quat xRotation;
    ASSERT_TRUE(xHand.GetTarget(&xTarget, &xRotation, true));
    ExpectNear(xTarget, Tolva_AVector3(0.2f, -1.1f, 0.3f), 1e-6f);
    // The end, which takes target x animated rotation, takes the marker's orientation.
    Tolva_Quat const xEnd = xRotation * xHand.GetLastLink()->m_xAnimatedRotation;
    EXPECT_NEAR(std::fabs(xEnd.Dot(Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.4f))), 1.0f, 1e-5f);
}

TEST_F(Tolva_Animation_IK_KindsTest, ATailWithFullDampingKeepsNoVelocity)
{
    int const aiTail[4] = {1, 2, 3, 4};
    // SetUp places bones 0 to 3, so the fourth link's bone gets its position here.
    SetBone(4, Tolva_AVector3(0.0f, 0.0f, 0.5f), Tolva_Quat());
    Tolva_Animation_IK_Chain_Tail xTail(aiTail, nullptr, 4);
    xTail.m_fDamping = 1.0f;
    Tolva_TimersTestAccess::SetFrameRate(30.0f);
    ASSERT_TRUE(xTail.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    EXPECT_TRUE(xTail.GetTarget(nullptr, nullptr, true)); // no target, never fails
    xTail.Solve();
    // The second pass starts from the velocity and positions the first one left, where remaining
    // motion would show.
    xTail.Solve();
    for (Tolva_Animation_IK_Link* pxLink = xTail.GetFirstLink(); pxLink; pxLink = pxLink->m_pxChild)
    {
        EXPECT_EQ(pxLink->m_xVelocity, Tolva_AVector3());
        EXPECT_EQ(pxLink->m_xPosition, pxLink->m_xPreviousPosition); // the frame's end parks it where it was
    }
}
TEST_F(Tolva_Animation_IK_KindsTest, ATailLinkBelowTheFloorIsTurnedBackAboveIt)
{
    // A floor at y = 0 facing up (-y), one triangle around the tail.
    using Env = Tolva_Physics_Environment;
    // The triangle covers the half of the square where x <= z, and the tail lies in it, with x
    // from -1 to -0.2 at z = 1.
    tolva_test::SetMesh({-50.0f, 0.0f, -50.0f, 50.0f, 0.0f, 50.0f, -50.0f, 0.0f, 50.0f},
                        {tolva_test::MakePoly(0, 1, 2, Env::kuNoCorner, 0)}, {0});
    int const aiTail[3] = {1, 2, 3};
    SetBone(1, Tolva_AVector3(-1.0f, -1.0f, 1.0f), Tolva_Quat());
    SetBone(2, Tolva_AVector3(-1.0f, -0.5f, 1.0f), Tolva_Quat());
    // 0.8 across and 0.6 down from bone 2, so the last bone is exactly 1 long, the length checked
    // below.
    SetBone(3, Tolva_AVector3(-0.2f, 0.1f, 1.0f), Tolva_Quat()); // 0.1 under the floor
    Tolva_Animation_IK_Chain_Tail xTail(aiTail, nullptr, 3);
    ASSERT_TRUE(xTail.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    xTail.SolveInitFunction();
    EXPECT_FALSE(xTail.CollideNodes()); // collision is off
    xTail.SetFlag(Tolva_Animation_IK_Chain::COLLISION, true);
    EXPECT_TRUE(xTail.CollideNodes());
    Tolva_AVector3 const xEnd = xTail.GetEndPosition();
    EXPECT_LT(xEnd.y, 0.0f);
    EXPECT_NEAR((xEnd - xTail.GetLastLink()->m_pxParent->m_xPosition).Magnitude(), 1.0f, 1e-4f); // turned, not stretched
    // Still within the collision radius of the floor: the next pass lifts it further.
    EXPECT_TRUE(xTail.CollideNodes());
    EXPECT_LT(xTail.GetEndPosition().y, xEnd.y);
    // The mesh is global and the fixtures do not remove it, so it is dropped here before the next
    // test.
    Env::Shutdown();
}
TEST_F(Tolva_Animation_IK_KindsTest, AnEntityHitTakesThePlaceOfTheGround)
{
    // A crate top 0.4 above the ground, found by the custom tester.
    struct Crate : Tolva_Animation_IK_Chain_LOS::CustomTester
    {
        bool Test(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer) override
        {
            float const fT = (-0.4f - rxQuery.origin.y) / rxQuery.direction.y;
            // The answer comes in with the ground's distance of 2; the crate top is (-0.4 + 2) / 1
            // = 1.6 away and replaces it. A hit that is not nearer has to leave the answer alone.
            if (fT < 0.0f || fT >= rxAnswer.fHitDistance)
                return false;
            rxAnswer.fHitDistance = fT;
            rxAnswer.normal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
            return true;
        }
    };
    Tolva_Animation_IK_Chain_LOS xFoot(m_aiLeg, nullptr, 3, Tolva_AVector3(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(xFoot.GetBoneDataFromAnim(m_xAnimation, m_xTween));
    Tolva_AVector3 xTarget;
    xFoot.m_bTestEntities = true;
    xFoot.SetCustomTester(new Crate);
    Tolva_LOS_OutputData xAnswer;
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(Tolva_Vector_3(0.0f, -2.0f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0, 4.0f);
    EXPECT_TRUE(xFoot.DoLOSTest(xQuery, xAnswer));
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 0); // the entity was nearer
    EXPECT_NEAR(xAnswer.fHitDistance, 1.6f, 1e-5f);
    ASSERT_TRUE(xFoot.GetTarget(&xTarget, nullptr, true));
    EXPECT_NEAR(xTarget.y, -1.4f, 1e-5f); // the crate top plus the foot's height
    xFoot.SetCustomTester(nullptr);
    xFoot.m_bTestEntities = false;
    EXPECT_TRUE(xFoot.DoLOSTest(xQuery, xAnswer));
    EXPECT_EQ(xAnswer.ucEnvironmentHit, 1);
    // xAnswer still held the crate's 1.6; the query starts afresh and finds the ground at 2.
    EXPECT_NEAR(xAnswer.fHitDistance, 2.0f, 1e-5f);
}
} // namespace tolva_animation_ik_test
