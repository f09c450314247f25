// The playback controller: state requests, timers (delays, wraps, targets),
// late destruction, sampling into the tween store, root motion, flags and
// sound triggers by direction, synchronising, copies and frozen poses.
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_AnimationTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestClip.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_animationcontroller_animation_test
{
using Controller = Tolva_AnimationController_Animation;
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;

// An instance that records the one-shot sounds its clips fire.
class RecordingAnimation : public Tolva_Animation
{
public:
    using Tolva_Animation::Tolva_Animation;
    void PlaySound(int iAnimSoundID, Tolva_Hierarchy_Anim const&, Tolva_Vector_3 const&, unsigned int) const override
    {
        m_aiPlayed.push_back(iAnimSoundID);
    }
    mutable std::vector<int> m_aiPlayed;
};

class Tolva_AnimationController_AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // A clip of the animation system from the builder's tracks.
    static Tolva_Hierarchy_Anim* File(char const* szName, Tolva_TestClip& rxBuilder, float fDuration,
                                      bool bMovement = false)
    {
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation(szName, pxClip));
        rxBuilder.BuildInto(*pxClip, bMovement, fDuration);
        return pxClip;
    }
    // A clip of two turning bones and no other data.
    static Tolva_Hierarchy_Anim* TurnClip(char const* szName, float fDuration)
    {
        // The clip copies the keys: the builder need not stay.
        Tolva_TestClip xBuilder;
        Tolva_TestClip& rxBuilder = xBuilder;
        for (int b = 0; b < 2; ++b)
            rxBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.25f)}},
                               {{0, {0.0f, 0.0f, 0.0f}}, {65535, {2.0f, 0.0f, 0.0f}}});
        return File(szName, rxBuilder, fDuration);
    }
    Controller* Make(unsigned int uFlags, Tolva_Hierarchy_Anim const* pxClip, unsigned int uID = 0)
    {
        unsigned int const uHash = pxClip ? pxClip->m_uNameHash : 0u;
        Controller* pxController =
            uID ? m_xAnimation.GetControllerData().CreateControllerAnimation(uID, uFlags | kuActive, 1, uHash,
                                                                              new Tolva_AnimationBlend(1.0f), nullptr,
                                                                              &m_xAnimation)
                : m_xAnimation.GetControllerData().CreateControllerAnimation(uFlags | kuActive, 1, uHash,
                                                                              new Tolva_AnimationBlend(1.0f), nullptr,
                                                                              &m_xAnimation);
        EXPECT_NE(pxController, nullptr);
        return pxController;
    }
    static void Play(Controller& rxController)
    {
        ASSERT_TRUE(rxController.ChangeState(Controller::STATE_PLAYING));
        rxController.UpdateTimers(0.0f);
        ASSERT_EQ(rxController.GetState(), Controller::STATE_PLAYING);
    }
    Tolva_Hierarchy_TweenStore_BoneData const& Bone(unsigned int uBone) const
    {
        return m_xAnimation.GetRootTweenStore()->GetBoneData()[uBone];
    }
    // Timers of the whole instance, then every bone.
    void Pose(float fTime)
    {
        m_xAnimation.UpdateTimers(fTime, true);
        m_xAnimation.UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    }

    Tolva_TestSkin m_xSkin{3};
    RecordingAnimation m_xAnimation{&m_xSkin};
};

// Requests from each (current, pending) pair: what is accepted and what
// becomes pending. A pending 4 or more blocks everything.
TEST_F(Tolva_AnimationController_AnimationTest, StateRequests)
{
    struct Case
    {
        unsigned int uCurrent, uPending;
        bool bDestroyNow;
        int iRequest;
        bool bAccepted;
        unsigned int uPendingAfter;
    } const axCases[] = {
        {1, 0, false, 2, true, 2}, {2, 0, false, 2, true, 0}, {0, 0, false, 2, false, 0}, {3, 0, false, 2, true, 2},
        {1, 3, false, 2, true, 2}, {1, 3, true, 2, true, 3}, {1, 4, false, 2, false, 4}, {2, 0, false, 1, true, 1},
        {1, 0, false, 1, true, 0}, {0, 0, false, 1, false, 0}, {1, 2, false, 1, true, 1}, {1, 3, false, 1, true, 3},
        {2, 0, false, 3, true, 3}, {2, 5, false, 3, false, 5}, {2, 0, false, 0, false, 0}, {2, 0, false, 7, false, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Controller xController(5, kuActive, 0, 0);
        unsigned int uWord = (xController.GetStateWord() & ~0xFFFFu) | rxCase.uCurrent | (rxCase.uPending << 8);
        if (rxCase.bDestroyNow)
            uWord |= Controller::kuStateDestroyNow;
        Tolva_AnimationController_AnimationTestAccess::SetStateWord(xController, uWord);
        EXPECT_EQ(xController.ChangeState(rxCase.iRequest), rxCase.bAccepted)
            << rxCase.uCurrent << " " << rxCase.uPending << " " << rxCase.iRequest;
        EXPECT_EQ(static_cast<unsigned int>(xController.GetPendingState()), rxCase.uPendingAfter)
            << rxCase.uCurrent << " " << rxCase.uPending << " " << rxCase.iRequest;
    }
}

// Timer updates through delays, wraps and targets, one case per row: the
// controller plays from its timer and takes the updates in turn; each
// update's timer (and target) is checked, and whether finishing was asked.
TEST_F(Tolva_AnimationController_AnimationTest, TimersWrapClampAndStopAtTargets)
{
    struct Step
    {
        float fTime, fTimer, fTarget;
        bool bFinishing;
    };
    struct Case
    {
        char const* szName;
        unsigned int uFlags;
        float fDuration, fStart, fEnd, fTimer, fTarget, fDelay;
        std::vector<Step> axSteps;
    };
    unsigned int const kuLoop = Controller::kuFlagLoop;
    float const kfNoTarget = -1.0f;
    Case const axCases[] = {
        {"end clamps", 0, 2.0f, 0.0f, 1.0f, 0.9f, -1.0f, 0.0f, {{0.5f, 1.0f, 0.0f, true}}},
        {"range wraps", kuLoop, 1.0f, 0.2f, 0.8f, 0.7f, -1.0f, 0.0f, {{0.3f, 0.4f, 0.0f, false}}},
        {"target 2.5",
         kuLoop,
         1.0f,
         0.0f,
         1.0f,
         0.0f,
         2.5f,
         0.0f,
         {{0.5f, 0.5f, 2.5f, false},
          {0.5f, 0.0f, 1.5f, false},
          {0.5f, 0.5f, 1.5f, false},
          {0.5f, 0.0f, 0.5f, false},
          {0.25f, 0.25f, 0.5f, false},
          {0.25f, 0.5f, 0.5f, true}}},
        {"target 2.0",
         kuLoop,
         1.0f,
         0.0f,
         1.0f,
         0.0f,
         2.0f,
         0.0f,
         {{0.5f, 0.5f, 2.0f, false}, {0.5f, 0.0f, 1.0f, false}, {0.5f, 0.5f, 1.0f, false}, {0.5f, 1.0f, 1.0f, true}}},
        {"delay 0.25",
         0,
         1.0f,
         0.0f,
         1.0f,
         0.0f,
         -1.0f,
         0.25f,
         {{0.1f, 0.0f, 0.0f, false}, {0.1f, 0.0f, 0.0f, false}, {0.1f, 0.05f, 0.0f, false}}},
        {"negative time", 0, 1.0f, 0.0f, 1.0f, 0.5f, -1.0f, 0.0f, {{-0.25f, 0.5f, 0.0f, false}}},
        // A target behind a looping timer stops it (already as it starts
        // playing) at the target's place in the loop, in [0, 1), played
        // forwards or backwards; a hair below 0 is the loop's start, not 1.
        {"negative target", kuLoop, 1.0f, 0.0f, 1.0f, 0.5f, -0.25f, 0.0f, {{0.1f, 0.75f, 0.75f, false}}},
        {"negative target backwards", kuLoop | Controller::kuFlagReversed, 1.0f, 0.0f, 1.0f, 0.5f, -1.25f, 0.0f,
         {{0.1f, 0.75f, 0.75f, false}}},
        {"a hair below 0", kuLoop, 1.0f, 0.0f, 1.0f, 0.5f, -1e-8f, 0.0f, {{0.1f, 0.0f, 0.0f, false}}},
    };
    for (Case const& rxCase : axCases)
    {
        Controller xController(5, kuActive | rxCase.uFlags, 0, 0);
        xController.SetDuration(rxCase.fDuration);
        xController.SetParametricStartTime(rxCase.fStart);
        xController.SetParametricEndTime(rxCase.fEnd);
        xController.SetParametricTimer(rxCase.fTimer, false);
        if (rxCase.fTarget != kfNoTarget)
            xController.SetParametricTargetTime(rxCase.fTarget);
        xController.SetTimeDelay(rxCase.fDelay);
        Play(xController);
        for (Step const& rxStep : rxCase.axSteps)
        {
            xController.UpdateTimers(rxStep.fTime);
            EXPECT_NEAR(xController.GetParametricTimer(), rxStep.fTimer, 1e-5f) << rxCase.szName;
            if (rxCase.fTarget != kfNoTarget)
            {
                EXPECT_NEAR(xController.GetParametricTargetTime(), rxStep.fTarget, 1e-5f) << rxCase.szName;
            }
            EXPECT_EQ(xController.GetPendingState() == Controller::STATE_FINISHED, rxStep.bFinishing) << rxCase.szName;
        }
    }
}

// A finish is seen in the next update; a controller that destroys itself
// when finished reports ready one update after that.
TEST_F(Tolva_AnimationController_AnimationTest, FinishedControllersAreReadyTwoUpdatesLater)
{
    Controller xController(5, kuActive | Tolva_AnimationController::kuFlagDestroyWhenFinished, 0, 0);
    xController.SetDuration(2.0f);
    xController.SetParametricTimer(0.9f, false);
    Play(xController);
    xController.UpdateTimers(0.5f);
    EXPECT_FALSE(xController.IsFinished());
    EXPECT_FALSE(xController.IsReadyForDestruction());
    xController.UpdateTimers(0.1f);
    EXPECT_TRUE(xController.IsFinished());
    EXPECT_FALSE(xController.IsReadyForDestruction());
    xController.UpdateTimers(0.1f);
    EXPECT_TRUE(xController.IsReadyForDestruction());
    EXPECT_EQ(xController.GetTimeUntilFinished(), 0.0f);
}

// Timers outside [0, 1] are ignored; a jump without keeping the previous
// position moves both.
TEST_F(Tolva_AnimationController_AnimationTest, ParametricTimerJumps)
{
    Controller xController(5, kuActive, 0, 0);
    xController.SetParametricTimer(0.5f, false);
    xController.SetParametricTimer(1.2f, false);
    xController.SetParametricTimer(-0.1f, true);
    EXPECT_EQ(xController.GetParametricTimer(), 0.5f);
    xController.SetParametricTimer(0.75f, true);
    EXPECT_EQ(xController.GetAnimPlayed(), 0.75f);
    EXPECT_EQ(xController.GetPreviousAnimPlayed(), 0.5f);
    xController.SetParametricTimer(0.25f, false);
    EXPECT_EQ(xController.GetPreviousAnimPlayed(), 0.25f);
    // A start past the end, an end before the start and non-finite bounds
    // or targets are ignored.
    xController.SetParametricStartTime(1.5f);
    xController.SetParametricEndTime(std::nanf(""));
    xController.SetParametricTargetTime(std::numeric_limits<float>::infinity());
    EXPECT_EQ(xController.GetParametricStartTime(), 0.0f);
    EXPECT_EQ(xController.GetParametricEndTime(), 1.0f);
    EXPECT_FALSE(xController.HasTarget());
    // Reversed controllers play the mirrored position.
    Controller xReversed(6, kuActive | Controller::kuFlagReversed, 0, 0);
    xReversed.SetParametricTimer(0.2f, false);
    EXPECT_FLOAT_EQ(xReversed.GetAnimPlayed(), 0.8f);
    // Starting 0.5 s into a 2 s loop over [0.5, 1]: 0.5 + 0.25 mod 0.5.
    Controller xLoop(7, kuActive | Controller::kuFlagLoop, 0, 0);
    xLoop.SetDuration(2.0f);
    xLoop.SetParametricStartTime(0.5f);
    xLoop.SetTimeDelay(-1.5f);
    EXPECT_FLOAT_EQ(xLoop.GetParametricTimer(), 0.75f);
    EXPECT_EQ(xLoop.GetTimeDelay(), 0.0f);
}

// Sampling at the played position: the tracks' keys blend, a bone past the
// clip's tracks keeps the rest pose, a missing clip gives the rest pose.
TEST_F(Tolva_AnimationController_AnimationTest, SamplesTheClipIntoTheStore)
{
    Tolva_Hierarchy_Anim const* pxClip = TurnClip("turn", 1.0f);
    Controller* pxController = Make(0, pxClip);
    ASSERT_NE(pxController, nullptr);
    pxController->SetParametricTimer(0.5f, false);
    Pose(0.0f);
    for (unsigned int b = 0; b < 2; ++b)
    {
        EXPECT_NEAR(Bone(b).m_afPosition[0], 1.0f, 1e-3f) << b;
        EXPECT_NEAR(Bone(b).m_afRotation[1], std::sin(3.14159265f / 8.0f), 2e-3f) << b;
    }
    EXPECT_EQ(Bone(2).m_afPosition[0], 2.0f);
    EXPECT_EQ(Bone(2).m_afRotation[3], 1.0f);

    // Played 1.0 after a 2 s pass of a 1 s clip: the last keys.
    ASSERT_TRUE(pxController->ChangeState(Controller::STATE_PLAYING));
    Pose(2.0f);
    EXPECT_NEAR(Bone(1).m_afPosition[0], 2.0f, 1e-5f);

    Tolva_TestSkin xSkin(2);
    RecordingAnimation xBare(&xSkin);
    ASSERT_NE(xBare.GetControllerData().CreateControllerAnimation(kuActive, 1, 0, nullptr, nullptr, &xBare), nullptr);
    xBare.UpdateTimers(0.0f, true);
    xBare.UpdateBones(Tolva_Animation_ControllerData::LOD_ALL);
    EXPECT_EQ(xBare.GetRootTweenStore()->GetBoneData()[1].m_afPosition[0], 1.0f);
}

// Root motion: a movement track of 4 units forward over a 2 s clip gives
// a velocity of 2 per second when the controller extracts it.
TEST_F(Tolva_AnimationController_AnimationTest, ExtractsRootVelocity)
{
    Tolva_TestClip xBuilder;
    xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
    xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.0f)}},
                      {{0, {0.0f, 0.0f, 0.0f}}, {65535, {0.0f, 0.0f, 4.0f}}});
    Tolva_Hierarchy_Anim const* pxClip = File("walk", xBuilder, 2.0f, true);
    Controller* pxController = Make(Controller::kuFlagExtractVelocity, pxClip);
    ASSERT_NE(pxController, nullptr);
    Play(*pxController);
    Pose(0.5f);
    Tolva_Vector_3 xVelocity;
    ASSERT_TRUE(m_xAnimation.GetVelocity(&xVelocity));
    EXPECT_NEAR(xVelocity.z, 2.0f, 1e-3f);
    EXPECT_NEAR(xVelocity.x, 0.0f, 1e-5f);
}

// Flag ranges count only in the direction they are enabled for.
TEST_F(Tolva_AnimationController_AnimationTest, FlagRangesByDirection)
{
    Tolva_Hierarchy_Anim* pxClip = TurnClip("flags", 1.0f);
    pxClip->m_uNumFlagRanges = 2;
    pxClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[2]{{0x1, 0.1f, 0.6f, 2u}, {0x2, 0.1f, 0.6f, 4u}};
    struct Case
    {
        unsigned int uFlags;
        uint64_t uExpected;
    } const axCases[] = {{0, 0x1}, {Controller::kuFlagReversed, 0x2}};
    for (Case const& rxCase : axCases)
    {
        Controller xController(5, kuActive | rxCase.uFlags, 0, pxClip->m_uNameHash);
        Play(xController);
        xController.UpdateTimers(0.5f);
        EXPECT_EQ(xController.GetFlagsForLastFrame(), rxCase.uExpected) << rxCase.uFlags;
    }
}

// A one-shot at the parametric end fires once as a non-looping clip
// reaches it; a jump fires nothing.
TEST_F(Tolva_AnimationController_AnimationTest, SoundTriggersFireOncePerCrossing)
{
    Tolva_Hierarchy_Anim* pxClip = TurnClip("steps", 1.0f);
    pxClip->m_uNumSounds = 2;
    pxClip->m_pxSounds = new Tolva_Hierarchy_Anim_Sound[2]{{1.0f, 7, 1.0f, 2u, 0u}, {0.2f, 8, 0.2f, 2u, 0u}};
    Controller* pxController = Make(0, pxClip);
    ASSERT_NE(pxController, nullptr);
    pxController->SetParametricTimer(0.3f, false);
    pxController->PlaySoundsForLastFrame();
    EXPECT_TRUE(m_xAnimation.m_aiPlayed.empty());
    Play(*pxController);
    for (float fTime : {0.5f, 0.6f, 0.1f})
    {
        pxController->UpdateTimers(fTime);
        pxController->PlaySoundsForLastFrame();
    }
    EXPECT_EQ(m_xAnimation.m_aiPlayed, std::vector<int>{7});
}

// Synchronising: a controller follows another's timer and stops running
// its own; when the other is gone, a stopped controller plays again.
TEST_F(Tolva_AnimationController_AnimationTest, SynchroniseFollowsOrRestarts)
{
    Tolva_Hierarchy_Anim const* pxClip = TurnClip("sync", 1.0f);
    Controller* pxLeader = Make(0, pxClip, 10);
    Controller* pxFollower = Make(0, pxClip, 11);
    ASSERT_TRUE(pxLeader && pxFollower);
    pxLeader->SetParametricTimer(0.4f, false);
    Play(*pxFollower);
    Tolva_AnimationController_SyncMessage xMessage{10, 0.0f};
    EXPECT_TRUE(pxFollower->HandleMessage(Tolva_AnimationController::MESSAGE_SYNCHRONISE, &xMessage));
    EXPECT_EQ(pxFollower->GetParametricTimer(), 0.4f);
    EXPECT_EQ(pxFollower->GetPendingState(), Controller::STATE_STOPPED);
    pxFollower->UpdateTimers(0.0f);
    xMessage.m_uControllerID = 99;
    EXPECT_TRUE(pxFollower->HandleMessage(Tolva_AnimationController::MESSAGE_SYNCHRONISE, &xMessage));
    EXPECT_EQ(pxFollower->GetPendingState(), Controller::STATE_PLAYING);
}

// A copied instance gets the controllers with their timers and states.
TEST_F(Tolva_AnimationController_AnimationTest, CopiesCarryTheTimers)
{
    Tolva_Hierarchy_Anim const* pxClip = TurnClip("copy", 2.0f);
    Controller* pxController = Make(Controller::kuFlagLoop, pxClip, 12);
    ASSERT_NE(pxController, nullptr);
    pxController->SetParametricTimer(0.6f, false);
    Play(*pxController);
    RecordingAnimation xCopy(&m_xSkin);
    xCopy.Copy(&m_xAnimation, false, false, false);
    Controller const* pxCopied = xCopy.GetControllerData().FindControllerAnimation(12);
    ASSERT_NE(pxCopied, nullptr);
    EXPECT_NE(pxCopied, pxController);
    EXPECT_EQ(pxCopied->GetParametricTimer(), 0.6f);
    EXPECT_EQ(pxCopied->GetState(), Controller::STATE_PLAYING);
    EXPECT_EQ(pxCopied->GetDuration(), 2.0f);
    EXPECT_EQ(pxCopied->GetFlags(), pxController->GetFlags());
}

// A pose frozen from the store plays back as it was.
TEST_F(Tolva_AnimationController_AnimationTest, FrozenPosePlaysBack)
{
    Tolva_Hierarchy_Anim const* pxClip = TurnClip("pose", 1.0f);
    Controller* pxController = Make(0, pxClip);
    ASSERT_NE(pxController, nullptr);
    pxController->SetParametricTimer(0.5f, false);
    Pose(0.0f);
    Tolva_Hierarchy_TweenStore_BoneData const xBefore = Bone(1);
    Tolva_Vector_3 xRoot;
    auto* pxFrozen = m_xAnimation.GetControllerData().CreateControllerAnimationFromCurrentPose(
        77, kuActive, 1, nullptr, m_xAnimation, &xRoot, nullptr, nullptr, nullptr);
    ASSERT_NE(pxFrozen, nullptr);
    EXPECT_EQ(m_xAnimation.GetControllerData().FindControllerAnimation(77), pxFrozen);
    EXPECT_EQ(m_xAnimation.GetControllerData().GetRootGroup()->GetFirstChild(), pxFrozen);
    Pose(0.1f);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(Bone(1).m_afPosition[c], xBefore.m_afPosition[c], 1e-5f);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(Bone(1).m_afRotation[c], xBefore.m_afRotation[c], 2e-3f);
}

// Without a clip: a plain controller gives the rest pose; a delta one adds
// identities, only onto bones still delta and only in an additive merge.
TEST_F(Tolva_AnimationController_AnimationTest, EmptyControllersGiveRestOrIdentity)
{
    struct Case
    {
        bool bDelta, bAdditive;
        bool bBone0Valid;
        float fBone1X;
    } const axCases[] = {
        {false, false, true, 1.0f}, // rest pose: bone 1 rests at x = 1
        {true, true, false, 2.0f},  // half way to the identity from the stored delta of 4
        {true, false, false, 4.0f}, // not additive: nothing
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_AnimationController_Group xGroup(9, kuActive, 0, nullptr);
        Tolva_Hierarchy_Tween& rxStore = *xGroup.GetTweenStore();
        ASSERT_TRUE(rxStore.SetNumberOfBones(3));
        rxStore.GetBoneData()[1] = Tolva_Hierarchy_TweenStore_BoneData{{4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        rxStore.SetBoneValid(1, true);
        Controller xController(5, kuActive, 0, 0);
        if (rxCase.bDelta)
            xController.SetEmptyAnimationAsDelta();
        EXPECT_EQ(xController.AreAllBonesUsingDeltas(), rxCase.bDelta);
        xController.TweenBoneData(m_xSkin, 0, 2, 2, rxCase.bDelta ? 0.5f : 1.0f, rxCase.bAdditive, &xGroup);
        EXPECT_FLOAT_EQ(rxStore.GetBoneData()[1].m_afPosition[0], rxCase.fBone1X) << rxCase.bDelta << rxCase.bAdditive;
        EXPECT_EQ(rxStore.IsBoneValid(0), rxCase.bBone0Valid) << rxCase.bDelta << rxCase.bAdditive;
    }
}
} // namespace tolva_animationcontroller_animation_test
