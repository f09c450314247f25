#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace tolva_animationblend_tween_test
{
using Tween = Tolva_AnimationBlend_Tween;
using Messages = std::vector<unsigned int>;
constexpr unsigned int kuActive = Tolva_AnimationController::kuFlagActive;

float CurveValue(float t, unsigned int uCurve)
{
    return Tolva_Interpolate::GetCurveValue(t, static_cast<int>(uCurve));
}

// A tween between two recording leaves, as a group links them: the tween owns
// the next leaf; the previous one stays with the fixture.
class Tolva_AnimationBlend_TweenTest : public ::testing::Test
{
protected:
    ~Tolva_AnimationBlend_TweenTest() override { delete m_pxTween; }
    Tween& Link(Tween* pxTween)
    {
        m_pxTween = pxTween;
        m_pxNext = new Tolva_TestPoseLeaf(2, kuActive, 1, Tolva_Hierarchy_TweenStore_BoneData{});
        pxTween->SetPreviousController(&m_xPrevious);
        pxTween->SetNextController(m_pxNext);
        return *pxTween;
    }

    Tolva_TestPoseLeaf m_xPrevious{1, kuActive, 2, Tolva_Hierarchy_TweenStore_BoneData{}};
    Tolva_TestPoseLeaf* m_pxNext = nullptr;
    Tween* m_pxTween = nullptr;
};

// The delayed tween (in 0.2 s, out 0.3 s, delay 0.1 s) after 0.15 s: the delay
// is used up and a quarter of the tween in is done, for every curve. The
// next controller is stopped on entering the delay and again on tweening in.
TEST_F(Tolva_AnimationBlend_TweenTest, DelayThenTweenInWithinOneUpdate)
{
    for (unsigned int uCurve = 0; uCurve < 4; ++uCurve)
    {
        Tween& rxTween = Link(new Tween(0, 0.2f, 0.3f, 1.0f, 0.1f));
        EXPECT_TRUE(rxTween.IsTweenPaused(true));
        EXPECT_FALSE(rxTween.IsTweenPaused(false));
        rxTween.SetTweenInCurve(uCurve);
        rxTween.Update(0.15f, m_xPrevious);
        EXPECT_NEAR(rxTween.GetWeight(), CurveValue(0.25f, uCurve), 1e-5f) << uCurve;
        EXPECT_TRUE(rxTween.IsTweeningIn(false)) << uCurve;
        EXPECT_NEAR(rxTween.GetElapsed(), 0.05f, 1e-6f);
        EXPECT_EQ(m_pxNext->m_axMessages, (Messages{1, 1})) << uCurve;
        delete m_pxTween;
    }
    m_pxTween = nullptr;
}

// Hold waits for the next controller: 0.1 s before it finishes, an update of
// 0.5 s moves to tween out and spends the other 0.4 s tweening out; with the
// early flag the tween out starts its own duration before the controller
// finishes; with the at-once flag it starts as hold is reached.
TEST_F(Tolva_AnimationBlend_TweenTest, HoldMovesToTweenOut)
{
    struct Case
    {
        unsigned int uFlags;
        float fUntilFinished, fHoldUpdate, fElapsed;
    };
    for (Case const& rxCase : {Case{0, 0.1f, 0.5f, 0.4f}, Case{Tween::kuTweenEarlyTweenOut, 1.5f, 0.8f, 0.3f},
                               Case{Tween::kuTweenOutOnHold, 10.0f, 0.5f, 0.5f}})
    {
        for (unsigned int uCurve = 0; uCurve < 4; ++uCurve)
        {
            Tween& rxTween = Link(new Tween(rxCase.uFlags, 0.1f, 1.0f, 1.0f, 0.0f));
            rxTween.SetTweenOutCurve(uCurve);
            m_pxNext->m_fUntilFinished = rxCase.fUntilFinished;
            rxTween.Update(0.1f, m_xPrevious);
            if (rxCase.uFlags & Tween::kuTweenOutOnHold)
                EXPECT_TRUE(rxTween.IsTweeningOut(false));
            else
                EXPECT_EQ(rxTween.GetState(), Tween::STATE_HOLD);
            EXPECT_FLOAT_EQ(rxTween.GetWeight(), 1.0f);
            rxTween.Update(rxCase.fHoldUpdate, m_xPrevious);
            EXPECT_TRUE(rxTween.IsTweeningOut(false)) << rxCase.uFlags;
            EXPECT_NEAR(rxTween.GetElapsed(), rxCase.fElapsed, 1e-6f) << rxCase.uFlags;
            EXPECT_NEAR(rxTween.GetWeight(), 1.0f - CurveValue(rxCase.fElapsed, uCurve), 1e-5f)
                << rxCase.uFlags << " " << uCurve;
            delete m_pxTween;
        }
    }
    m_pxTween = nullptr;
}

// Without a tween-out duration hold lasts until the tween is told otherwise;
// then tween out is instant and done tells the next controller to finish and
// be destroyed. A tween out with a duration ends on time at weight 0.
TEST_F(Tolva_AnimationBlend_TweenTest, HoldLastsAndTweenOutEnds)
{
    Tween& rxTween = Link(new Tween(0.2f, false));
    for (int i = 0; i < 10; ++i)
        rxTween.Update(1.0f, m_xPrevious);
    EXPECT_EQ(rxTween.GetState(), Tween::STATE_HOLD);
    EXPECT_FLOAT_EQ(rxTween.GetWeight(), 1.0f);
    EXPECT_TRUE(rxTween.ChangeState(Tween::STATE_TWEEN_OUT));
    EXPECT_TRUE(rxTween.IsTweeningOut(true));
    rxTween.Update(0.01f, m_xPrevious);
    EXPECT_EQ(rxTween.GetState(), Tween::STATE_DONE);
    EXPECT_FLOAT_EQ(rxTween.GetWeight(), 0.0f);
    EXPECT_EQ(m_pxNext->m_axMessages, (Messages{1, 3}));
    delete m_pxTween;

    Tween& rxTimed = Link(new Tween(0.2f, 0.5f, false));
    rxTimed.Update(0.2f, m_xPrevious);
    m_pxNext->m_fUntilFinished = 100.0f;
    rxTimed.ChangeState(Tween::STATE_TWEEN_OUT);
    rxTimed.Update(0.3f, m_xPrevious);
    EXPECT_TRUE(rxTimed.IsTweeningOut(false));
    EXPECT_NEAR(rxTimed.GetWeight(), 0.4f, 1e-5f);
    rxTimed.Update(0.3f, m_xPrevious);
    EXPECT_EQ(rxTimed.GetState(), Tween::STATE_DONE);
    EXPECT_FLOAT_EQ(rxTimed.GetWeight(), 0.0f);
}

// A tween in of no length reaches the full weight on the first update, even
// an update of no time.
TEST_F(Tolva_AnimationBlend_TweenTest, NoTweenInJumpsToFullWeight)
{
    for (float fTweenIn : {0.0f, -1.0f})
    {
        Tween& rxTween = Link(new Tween(0, fTweenIn, 0.0f, 0.7f, 0.0f));
        rxTween.Update(0.0f, m_xPrevious);
        EXPECT_FLOAT_EQ(rxTween.GetWeight(), 0.7f);
        EXPECT_EQ(rxTween.GetState(), Tween::STATE_HOLD);
        delete m_pxTween;
    }
    m_pxTween = nullptr;
}

// States past the five are refused rather than left pending for ever, and no
// update gives time back: a frame of negative or undefined length uses none,
// and a hold whose next controller is already past its tween-out point turns
// to tween out at once instead of lengthening the frame.
TEST_F(Tolva_AnimationBlend_TweenTest, BadStatesAndTimesAreRefused)
{
    Tween& rxTween = Link(new Tween(0, 1.0f, 1.0f, 1.0f, 0.0f));
    unsigned int const uWord = rxTween.GetTweenWord();
    for (unsigned int uState : {5u, 6u, 7u, 8u, 0xFFFFFFFFu})
        EXPECT_FALSE(rxTween.ChangeState(uState)) << uState;
    EXPECT_EQ(rxTween.GetTweenWord(), uWord);
    EXPECT_FALSE(rxTween.BeginNewState(static_cast<Tween::State>(6), m_xPrevious));

    for (float fTime : {-1.0f, std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()})
    {
        rxTween.Update(fTime, m_xPrevious);
        EXPECT_TRUE(rxTween.IsTweeningIn(false));
        EXPECT_EQ(rxTween.GetElapsed(), 0.0f) << fTime;
        EXPECT_EQ(rxTween.GetWeight(), 0.0f) << fTime;
    }
    delete m_pxTween;

    Tween& rxEarly = Link(new Tween(Tween::kuTweenEarlyTweenOut, 0.1f, 1.0f, 1.0f, 0.0f));
    m_pxNext->m_fUntilFinished = 0.2f; // 0.8 s past the point to start tweening out
    rxEarly.Update(0.1f, m_xPrevious);
    rxEarly.Update(0.5f, m_xPrevious);
    EXPECT_TRUE(rxEarly.IsTweeningOut(false));
    EXPECT_NEAR(rxEarly.GetElapsed(), 0.5f, 1e-6f);
}

// What the next controller is told on the way to hold: notify and the
// play-on-hold bit start it, the stop-on-hold bit wins over both, and the
// first constructor flag starts it already on tweening in. Notify also
// synchronises it with the previous controller after every state's pass.
TEST_F(Tolva_AnimationBlend_TweenTest, MessagesToTheNextController)
{
    struct Case
    {
        unsigned int uFlags, uWordBits;
        Messages xExpected;
    };
    Case const axCases[] = {
        {0, 0, {1}},
        {Tween::kuTweenPlayOnTweenIn, 0, {0}},
        {0, Tween::kuWordPlayOnHold, {1, 0}},
        {0, Tween::kuWordStopOnHold, {1, 1}},
        {0, Tween::kuWordStopOnHold | Tween::kuWordPlayOnHold, {1, 1}},
        {Tween::kuTweenNotify, 0, {1, 5, 0, 5}},
    };
    for (Case const& rxCase : axCases)
    {
        Tween& rxTween = Link(new Tween(rxCase.uFlags, 0.1f, 0.0f, 1.0f, 0.0f));
        rxTween.SetTweenWordFlags(rxCase.uWordBits, true);
        rxTween.Update(0.1f, m_xPrevious);
        EXPECT_EQ(rxTween.GetState(), Tween::STATE_HOLD);
        EXPECT_EQ(m_pxNext->m_axMessages, rxCase.xExpected) << rxCase.uFlags << " " << rxCase.uWordBits;
        delete m_pxTween;
    }
    m_pxTween = nullptr;
}

// Changing the durations mid-tween keeps the weight: halfway through a linear
// tween in of 1 s, 2 s make the elapsed time 1 s. Cutting a tween in short
// with a tween out carries on from the weight reached, also below a full
// weight of 1, and for eased curves.
TEST_F(Tolva_AnimationBlend_TweenTest, DurationChangesAndCutsKeepTheWeight)
{
    Tween& rxTween = Link(new Tween(0, 1.0f, 0.5f, 1.0f, 0.0f));
    rxTween.Update(0.5f, m_xPrevious);
    rxTween.ChangeTweenDuration(2.0f, 0.5f);
    EXPECT_FLOAT_EQ(rxTween.GetElapsed(), 1.0f);
    EXPECT_FLOAT_EQ(rxTween.GetWeight(), 0.5f);
    rxTween.Update(0.5f, m_xPrevious);
    EXPECT_FLOAT_EQ(rxTween.GetWeight(), 0.75f);
    delete m_pxTween;

    for (unsigned int uCurve = 0; uCurve < 4; ++uCurve)
    {
        Tween& rxCut = Link(new Tween(0, 1.0f, 1.0f, 0.5f, 0.0f));
        rxCut.SetTweenInCurve(uCurve);
        rxCut.SetTweenOutCurve(uCurve);
        rxCut.Update(0.4f, m_xPrevious);
        float const fBefore = rxCut.GetWeight();
        rxCut.ChangeState(Tween::STATE_TWEEN_OUT);
        rxCut.Update(1e-4f, m_xPrevious);
        EXPECT_TRUE(rxCut.IsTweeningOut(false));
        EXPECT_NEAR(rxCut.GetWeight(), fBefore, 1e-3f) << uCurve;
        rxCut.ChangeTweenDuration(1.0f, 3.0f);
        EXPECT_NEAR(rxCut.GetWeight(), fBefore, 1e-3f) << uCurve;
        rxCut.Update(1e-4f, m_xPrevious);
        EXPECT_NEAR(rxCut.GetWeight(), fBefore, 1e-3f) << uCurve;
        delete m_pxTween;
    }
    m_pxTween = nullptr;
}

// A copy keeps the state and values but not the delay, and is unlinked; the
// tween kinds are tweens.
TEST_F(Tolva_AnimationBlend_TweenTest, DuplicateAndKinds)
{
    Tween& rxTween = Link(new Tween(Tween::kuTweenNotify | Tween::kuTweenOutOnHold, 0.2f, 0.3f, 0.8f, 0.1f));
    rxTween.SetTweenInCurve(3);
    rxTween.SetLODRange(5.0f, 15.0f);
    rxTween.Update(0.15f, m_xPrevious);
    Tolva_AnimationBlend* pxCopy = rxTween.Duplicate();
    ASSERT_NE(pxCopy, nullptr);
    ASSERT_TRUE(pxCopy->IsTween());
    auto const& rxCopy = static_cast<Tween const&>(*pxCopy);
    EXPECT_EQ(rxCopy.GetDelay(), 0.0f);
    EXPECT_EQ(rxCopy.GetTweenWord(), rxTween.GetTweenWord());
    EXPECT_EQ(rxCopy.GetElapsed(), rxTween.GetElapsed());
    EXPECT_EQ(rxCopy.GetWeight(), rxTween.GetWeight());
    EXPECT_EQ(rxCopy.GetTweenInDuration(), 0.2f);
    EXPECT_EQ(rxCopy.GetTweenOutDuration(), 0.3f);
    EXPECT_EQ(rxCopy.GetFullWeight(), 0.8f);
    EXPECT_EQ(rxCopy.GetBlendFlags(), Tolva_AnimationBlend::kuFlagNotify);
    EXPECT_EQ(rxCopy.GetLODInverseRange(), 0.1f);
    EXPECT_EQ(rxCopy.GetNextController(), nullptr);
    EXPECT_EQ(rxCopy.GetPreviousController(), nullptr);
    delete pxCopy;

    // Flags 3, 7 and 4 as the callers make them.
    Tween* apxKinds[] = {new Tolva_AnimationBlend_AnimatedTween(3, 0.2f, 0.0f, 1.0f, 0.0f),
                         new Tolva_AnimationBlend_Secondary(7, 0.2f, 0.0f, 1.0f, 0.0f),
                         new Tolva_AnimationBlend_TweenOut(4, 0.0f, 0.5f, 0.6f, 0.0f)};
    EXPECT_EQ(apxKinds[0]->GetTweenWord() & 0x1E000, 0x6000u);
    EXPECT_EQ(apxKinds[1]->GetTweenWord() & 0x1E000, 0xE000u);
    for (Tween* pxKind : apxKinds)
    {
        EXPECT_TRUE(pxKind->IsTween());
        EXPECT_TRUE(pxKind->IsTweeningIn(true));
        delete pxKind;
    }
}

// Tweens in an instance's tree: reaching hold tells the group to destroy the
// children before the next controller, unless that controller writes only
// some bones or the tween keeps them; a tween removed while tweening in does
// the same as if it had reached hold.
class Tolva_AnimationBlend_TweenTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_System::Test_Reset();
        Tolva_Camera::Test_Reset();
    }
    void TearDown() override
    {
        Tolva_Camera::Test_Reset();
        Tolva_Animation_System::Test_Reset();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    Tolva_TestPoseLeaf* AddLeaf(unsigned int uKey, Tolva_AnimationBlend* pxBlend)
    {
        auto* pxLeaf = new Tolva_TestPoseLeaf(uKey, kuActive, uKey, Tolva_Hierarchy_TweenStore_BoneData{});
        pxLeaf->SetAnimation(&m_xAnimation);
        EXPECT_TRUE(m_xAnimation.GetControllerData().GetRootGroup()->AddChildController(*pxLeaf, pxBlend));
        return pxLeaf;
    }
    void PlaceInstance(float fX, float fY, float fZ)
    {
        float* pfPosition = m_xAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
        pfPosition[0] = fX;
        pfPosition[1] = fY;
        pfPosition[2] = fZ;
    }

    Tolva_TestSkin m_xSkin{4};
    Tolva_Animation m_xAnimation{&m_xSkin};
};

TEST_F(Tolva_AnimationBlend_TweenTreeTest, HoldDestroysWhatItCovers)
{
    struct Case
    {
        unsigned int uFlags;
        bool bSubset, bDestroys;
    };
    for (Case const& rxCase :
         {Case{0, false, true}, Case{0, true, false}, Case{Tween::kuTweenKeepEarlierOnHold, false, false}})
    {
        Tolva_TestPoseLeaf* pxFirst = AddLeaf(9, new Tolva_AnimationBlend(1.0f));
        Tolva_TestPoseLeaf* pxSecond = AddLeaf(8, new Tolva_AnimationBlend(0.5f));
        auto* pxTween = new Tween(rxCase.uFlags, 0.2f, 0.0f, 1.0f, 0.0f);
        Tolva_TestPoseLeaf* pxLast = AddLeaf(7, pxTween);
        pxLast->m_bSubset = rxCase.bSubset;
        Tolva_AnimationController_Group* pxRoot = m_xAnimation.GetControllerData().GetRootGroup();
        pxRoot->UpdateTimers(0.1f);
        EXPECT_TRUE(pxTween->IsTweeningIn(false));
        EXPECT_TRUE(pxFirst->m_axMessages.empty());
        pxRoot->UpdateTimers(0.1f);
        EXPECT_EQ(pxTween->GetState(), Tween::STATE_HOLD);
        Messages const xExpected = rxCase.bDestroys ? Messages{4} : Messages{};
        EXPECT_EQ(pxFirst->m_axMessages, xExpected) << rxCase.uFlags << rxCase.bSubset;
        EXPECT_EQ(pxSecond->m_axMessages, xExpected) << rxCase.uFlags << rxCase.bSubset;
        EXPECT_EQ(pxLast->m_axMessages, Messages{1});
        pxRoot->DestroyChildController(pxFirst);
        pxRoot->DestroyChildController(pxSecond);
        pxRoot->DestroyChildController(pxLast);
    }
}

// Removing the controller of a tween that is still tweening in, or one still
// delayed, does what reaching hold does; a tween that already holds sends
// nothing more.
TEST_F(Tolva_AnimationBlend_TweenTreeTest, RemovalWhileTweeningInActsAsHold)
{
    for (float fDelay : {0.0f, 0.5f, -1.0f})
    {
        Tolva_TestPoseLeaf* pxFirst = AddLeaf(9, new Tolva_AnimationBlend(1.0f));
        auto* pxTween = new Tween(0, 0.2f, 0.0f, 1.0f, fDelay < 0.0f ? 0.0f : fDelay);
        Tolva_TestPoseLeaf* pxLast = AddLeaf(7, pxTween);
        Tolva_AnimationController_Group* pxRoot = m_xAnimation.GetControllerData().GetRootGroup();
        pxRoot->UpdateTimers(fDelay < 0.0f ? 0.3f : 0.1f);
        pxFirst->m_axMessages.clear();
        pxRoot->DestroyChildController(pxLast);
        EXPECT_EQ(pxFirst->m_axMessages, fDelay < 0.0f ? Messages{} : Messages{4}) << fDelay;
        pxRoot->DestroyChildController(pxFirst);
    }
}

// A controller faded out as the callers do it: its incoming blend replaced by
// a tween-out kind that starts at the effective weight, keeps the controllers
// before it, tweens out over a duration scaled by that weight and finally
// tells the controller to finish and be destroyed.
TEST_F(Tolva_AnimationBlend_TweenTreeTest, TweenOutReplacesTheIncomingBlend)
{
    Tolva_TestPoseLeaf* pxFirst = AddLeaf(9, new Tolva_AnimationBlend(1.0f));
    Tolva_TestPoseLeaf* pxLast = AddLeaf(7, new Tolva_AnimationBlend(0.6f));
    float const fWeight = pxLast->GetPreviousBlend()->GetEffectiveWeight();
    auto* pxOut = new Tolva_AnimationBlend_TweenOut(4, 0.0f, 0.5f * fWeight, fWeight, 0.0f);
    pxOut->SetWeight(fWeight);
    pxOut->SetTweenWordFlags(Tween::kuWordTweenOutOnHold, true);
    pxLast->ReplaceBlendToPreviousController(pxOut);
    ASSERT_EQ(pxLast->GetPreviousBlend(), pxOut);
    ASSERT_EQ(pxFirst->GetNextBlend(), pxOut);

    Tolva_AnimationController_Group* pxRoot = m_xAnimation.GetControllerData().GetRootGroup();
    pxRoot->UpdateTimers(0.15f);
    EXPECT_TRUE(pxOut->IsTweeningOut(false));
    EXPECT_NEAR(pxOut->GetWeight(), 0.3f, 1e-5f); // half way down from 0.6 over 0.3 s
    pxRoot->UpdateTimers(0.2f);
    EXPECT_EQ(pxOut->GetState(), Tween::STATE_DONE);
    EXPECT_EQ(pxOut->GetWeight(), 0.0f);
    EXPECT_TRUE(pxFirst->m_axMessages.empty());
    EXPECT_EQ(pxLast->m_axMessages, (Messages{1, 3}));
    pxLast->m_bReady = true; // as a controller told to finish and be destroyed becomes
    pxRoot->UpdateTimers(0.1f);
    EXPECT_EQ(pxRoot->GetNumChildren(), 1u);
    EXPECT_EQ(pxFirst->GetNextBlend(), nullptr);
}

// The fade from the near to the far distance, measured from the camera and
// scaled by its vertical field of view (here 1 radian); an empty range is a
// step at the far distance.
TEST_F(Tolva_AnimationBlend_TweenTreeTest, CameraDistanceFade)
{
    Tolva_Camera::GetCurrentCamera().m_fHalfVerticalFOV = 0.5f;
    Tolva_Camera::GetCurrentCamera().m_xPosition = Tolva_Vector_3{1.0f, 2.0f, 3.0f};
    auto* pxBlend = new Tolva_AnimationBlend(0.5f);
    AddLeaf(9, new Tolva_AnimationBlend(1.0f));
    AddLeaf(7, pxBlend);
    Tolva_AnimationController_Group* pxRoot = m_xAnimation.GetControllerData().GetRootGroup();
    pxRoot->UpdateTimers(0.1f);
    EXPECT_EQ(pxBlend->GetLODWeight(), 1.0f); // no range: never faded

    struct Case
    {
        float fNear, fFar, fDistance, fWeight;
    };
    for (Case const& rxCase : {Case{10.0f, 30.0f, 15.0f, 0.75f}, Case{10.0f, 30.0f, 5.0f, 1.0f},
                               Case{10.0f, 30.0f, 40.0f, 0.0f}, Case{10.0f, 10.0f, 9.5f, 1.0f},
                               Case{10.0f, 10.0f, 10.5f, 0.0f}, Case{20.0f, 10.0f, 1.0f, 1.0f}})
    {
        pxBlend->SetLODRange(rxCase.fNear, rxCase.fFar);
        PlaceInstance(1.0f, 2.0f + rxCase.fDistance, 3.0f);
        pxRoot->UpdateTimers(0.1f);
        EXPECT_NEAR(pxBlend->GetLODWeight(), rxCase.fWeight, 1e-5f) << rxCase.fNear << " " << rxCase.fDistance;
        EXPECT_NEAR(pxBlend->GetEffectiveWeight(), 0.5f * rxCase.fWeight, 1e-5f);
    }
    pxBlend->SetLODRange(10.0f, 10.0f);
    EXPECT_EQ(pxBlend->GetLODInverseRange(), 1e30f);
    EXPECT_EQ(pxBlend->GetLODFarDistance(), 10.0f);
}
} // namespace tolva_animationblend_tween_test
