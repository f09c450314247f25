// The skin effect's life: its blueprint, triggers, timed and static updates
// and the particle part's states they drive.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Project/Tamber4/Game/Independent/SpecialFX/Pfx/ZT_PFX_SkinEffect.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/SpecialFX/PFX/Tolva_PFX_TestFrame.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_SkinEffect_Transitions_Test
{
using Skin = ZT_SkinEffect;
constexpr Skin::ZT_SKIN_EFFECT_STATE kComplete = Skin::ZT_SKIN_EFFECT_STATE_COMPLETE;
constexpr Skin::ZT_SKIN_EFFECT_STATE kOff = Skin::ZT_SKIN_EFFECT_STATE_OFF;
constexpr Skin::ZT_SKIN_EFFECT_STATE kForward = Skin::ZT_SKIN_EFFECT_STATE_FORWARD;
constexpr Skin::ZT_SKIN_EFFECT_STATE kReverse = Skin::ZT_SKIN_EFFECT_STATE_REVERSE;
constexpr unsigned int kuBlueprintType = 0xBE07CD4Eu;

class ZT_SkinEffectTransitionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The systems are brought up in this order and shut down in reverse by TearDown.
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        Tolva_Blueprint_System::Initialise();
        // With radius 1 the plane sweep's centres at z -5 and 5 lie clear of the plane, and the
        // one at 0 is cut by it.
        m_xModel.m_fBoundingSphereRadius = 1.0f;
    }
    void TearDown() override
    {
        // The game time set by a test is global and would otherwise carry over into the next one.
        Tolva_Timers::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
    // Every effect made here points at the fixture's one model, so it must be destroyed before the
    // fixture; the tests' local unique_ptrs see to that.
    std::unique_ptr<Skin> Make(ZT_SkinEffect_Parameters const& rxParameters)
    {
        return std::make_unique<Skin>(&m_xModel, 0x15301u, rxParameters);
    }
    // Frames of dt game seconds until the effect leaves its state (at most 1,000).
    static float SecondsUntilDone(Skin& rxEffect, float fDeltaTime)
    {
        // This delta stays in force after the call, so later updates in the same test run with it
        // too.
        Tolva_TimersTestAccess::SetGameTime(fDeltaTime);
        // Remembering the starting state lets the same loop time a forward and a reverse run. An
        // effect that never leaves it stops at the frame limit instead of hanging the test.
        Skin::ZT_SKIN_EFFECT_STATE const eRunning = rxEffect.GetState();
        int iFrames = 0;
        while (rxEffect.GetState() == eRunning && iFrames < 1000)
        {
            rxEffect.UpdateAnimated();
            ++iFrames;
        }
        // With a delta of 0 this is 0 however many frames ran, so callers also check the final
        // state to know that the run ended.
        return static_cast<float>(iFrames) * fDeltaTime;
    }
    static uint32_t ParticleState(Skin const& rxEffect)
    {
        ZT_PFX_SkinEffect const* const pxParticles = rxEffect.GetPFXEffect();
        // 99 stands for an effect without a particle part and matches none of the states the tests
        // expect.
        return pxParticles ? pxParticles->GetState() : 99u;
    }

    Tolva_Animation m_xModel;
};

TEST_F(ZT_SkinEffectTransitionsTest, ATimedTransitionLastsTwiceItsTimeOverTheSpeed)
{
    struct Case
    {
        float fTime, fSpeed, fDeltaTime;
        float fSeconds;
    };
    // The duration is 2 * time / speed: 2 * 2.5 / 1 = 5 seconds and 2 * 1 / 0.5 = 4. In the first
    // row a frame of 0.25 adds 0.25 / 5 = 0.05 of progress, so about 20 frames are needed. A
    // negative time behaves like none.
    Case const axCases[] = {
        {2.5f, 1.0f, 0.25f, 5.0f},
        {2.5f, 2.0f, 0.25f, 2.5f},
        {1.0f, 0.5f, 0.5f, 4.0f},
        {0.0f, 1.0f, 0.25f, 0.25f}, // no time: the first frame completes it
        {0.0f, 1.0f, 0.0f, 0.0f},   // even a paused one (no NaN progress)
        {-1.0f, 1.0f, 0.0f, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_SkinEffect_Parameters xParameters;
        xParameters.m_fTransitionTime = rxCase.fTime;
        auto pxEffect = Make(xParameters);
        ASSERT_TRUE(pxEffect->Trigger(rxCase.fSpeed, true));
        EXPECT_EQ(pxEffect->GetSpeed(), rxCase.fSpeed);
        // Within a frame: the steps' sum lands on either side of 1.
        EXPECT_NEAR(SecondsUntilDone(*pxEffect, rxCase.fDeltaTime), rxCase.fSeconds, rxCase.fDeltaTime + 1e-4f)
            << rxCase.fTime << " " << rxCase.fSpeed;
        EXPECT_EQ(pxEffect->GetState(), kComplete);
        // The last step may overshoot, so an exact 1 shows that the progress is held at its end;
        // the 0 after the way back shows the same for the other end.
        EXPECT_EQ(pxEffect->GetProgress(), 1.0f);
        // The top of the range for a transition scale of 1, which is what the default parameters
        // give.
        EXPECT_FLOAT_EQ(pxEffect->GetTransitionValue(false), 2.0001f);
        // Back again over the same time.
        ASSERT_TRUE(pxEffect->TriggerReverse(rxCase.fSpeed, true));
        // Within a frame: the steps' sum lands on either side of 1.
        EXPECT_NEAR(SecondsUntilDone(*pxEffect, rxCase.fDeltaTime), rxCase.fSeconds, rxCase.fDeltaTime + 1e-4f)
            << rxCase.fTime << " " << rxCase.fSpeed;
        EXPECT_EQ(pxEffect->GetState(), kOff);
        EXPECT_EQ(pxEffect->GetProgress(), 0.0f);
    }
}

TEST_F(ZT_SkinEffectTransitionsTest, ALoopNeverCompletesAndAReverseHalfWayRecedesFromThere)
{
    ZT_SkinEffect_Parameters xLooping;
    xLooping.m_bLoop = true;
    auto pxLoop = Make(xLooping);
    pxLoop->Trigger(1.0f, true);
    Tolva_TimersTestAccess::SetGameTime(0.25f);
    // Starts at the highest progress, so that the first value read replaces it.
    float fLowest = 1.0f;
    // 60 frames of 0.05 cover the whole range about three times, more than enough to pass the end.
    for (int i = 0; i < 60; ++i)
    {
        pxLoop->UpdateAnimated();
        // Read after each update, the first value is already 0.05, so a 0 can only come from the
        // wrap.
        fLowest = std::min(fLowest, pxLoop->GetProgress());
    }
    EXPECT_EQ(pxLoop->GetState(), kForward);
    EXPECT_EQ(fLowest, 0.0f) << "wrapped to 0";

    auto pxEffect = Make(ZT_SkinEffect_Parameters{});
    pxEffect->Trigger(1.0f, true);
    // The delta of 0.25 set above still applies: 10 frames of 0.05 give a progress of 0.5.
    for (int i = 0; i < 10; ++i) // 2.5 of the 5 seconds
        pxEffect->UpdateAnimated();
    EXPECT_NEAR(pxEffect->GetProgress(), 0.5f, 1e-5f);
    pxEffect->TriggerReverse(1.0f, true);
    EXPECT_NEAR(pxEffect->GetProgress(), 0.5f, 1e-5f) << "a trigger keeps the progress";
    // Only half the range is left, so the way back takes 2.5 seconds and not 5.
    EXPECT_NEAR(SecondsUntilDone(*pxEffect, 0.25f), 2.5f, 0.25f + 1e-4f);
    EXPECT_EQ(pxEffect->GetState(), kOff);
}

TEST_F(ZT_SkinEffectTransitionsTest, TriggersMoveOnlyFromTheStatesTheyLeave)
{
    struct Case
    {
        Skin::ZT_SKIN_EFFECT_STATE eFrom;
        bool bReverse;
        Skin::ZT_SKIN_EFFECT_STATE eTo;
        bool bTakesArguments;
    };
    // A forward trigger acts from off and reverse, a reverse trigger from complete and forward. In
    // the other four cases the state, the speed and the particle choice must stay as they were.
    Case const axCases[] = {
        {kOff, false, kForward, true},     {kReverse, false, kForward, true}, {kComplete, false, kComplete, false},
        {kForward, false, kForward, false}, {kComplete, true, kReverse, true}, {kForward, true, kReverse, true},
        {kOff, true, kOff, false},          {kReverse, true, kReverse, false},
    };
    for (Case const& rxCase : axCases)
    {
        auto pxEffect = Make(ZT_SkinEffect_Parameters{});
        pxEffect->SetState(rxCase.eFrom);
        bool const bAnswer = rxCase.bReverse ? pxEffect->TriggerReverse(3.0f, false) : pxEffect->Trigger(3.0f, false);
        // The answer is true even when the trigger was ignored, so a caller cannot tell the two
        // apart by it.
        EXPECT_TRUE(bAnswer);
        EXPECT_EQ(pxEffect->GetState(), rxCase.eTo) << rxCase.eFrom << " " << rxCase.bReverse;
        // An ignored trigger leaves the initial speed of 1, not the 3 that was passed.
        EXPECT_EQ(pxEffect->GetSpeed(), rxCase.bTakesArguments ? 3.0f : 1.0f) << rxCase.eFrom << " " << rxCase.bReverse;
        // The triggers pass false and a new effect starts with true, so true here means that the
        // argument was not taken.
        EXPECT_EQ(pxEffect->GetWithParticles(), !rxCase.bTakesArguments) << rxCase.eFrom << " " << rxCase.bReverse;
    }
    // Reset ends a running transition where it was heading.
    auto pxEffect = Make(ZT_SkinEffect_Parameters{});
    // A new effect is off, so there is no transition to end and the answer is false.
    EXPECT_FALSE(pxEffect->Reset());
    pxEffect->Trigger(1.0f, true);
    EXPECT_TRUE(pxEffect->Reset());
    EXPECT_EQ(pxEffect->GetState(), kComplete);
    pxEffect->TriggerReverse(1.0f, true);
    EXPECT_TRUE(pxEffect->Reset());
    EXPECT_EQ(pxEffect->GetState(), kOff);
}

TEST_F(ZT_SkinEffectTransitionsTest, TheBlueprintGivesTheParametersAndDrawsTheThresholdsOnce)
{
    Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(kuBlueprintType, 0x15302u);
    tolva_testblueprints::Set(rxBlueprint, Tolva_GetHashID("Transition.Time"), 4.0f);
    tolva_testblueprints::Set(rxBlueprint, Tolva_GetHashID("Transition.Type"), 2);
    tolva_testblueprints::Set(rxBlueprint, Tolva_GetHashID("Distortion.Type"), 1);
    tolva_testblueprints::Set(rxBlueprint, Tolva_GetHashID("Texture"), 0xAB12u);
    // The blueprint holds the opposite of the flag: false here becomes true in the parameters.
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamNotFlagA, false);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamLoop, true);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamPlaneNormal[0], 1.0f);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamPlaneNormal[2], 0.0f);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamPlaneOffset, -3.0f);
    // The stop threshold is drawn between these two ends, so the checks below can only bound it.
    // The start threshold's ends are not set and are equal by default, which makes its draw
    // exactly 0.5.
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamParticleStopMin, 0.6f);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamParticleStopMax, 0.7f);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamParticleBoneVolume, 0.25f);
    tolva_testblueprints::Set(rxBlueprint, Skin::kuParamRendererValues[1], 7.0f);
    // This also sets up the particle part, whereas effects from Make have none until
    // SetupPFXEffect is called.
    std::unique_ptr<Skin> const pxEffect = Skin::CreateFromBlueprint(&rxBlueprint, &m_xModel);
    ASSERT_NE(pxEffect, nullptr);
    // A reference into the effect, valid only as long as pxEffect lives.
    ZT_SkinEffect_Parameters const& rx = pxEffect->GetParameters();
    EXPECT_EQ(pxEffect->GetIdentifier(), 0x15302u);
    EXPECT_EQ(rx.m_fTransitionTime, 4.0f);
    EXPECT_EQ(rx.m_iTransitionType, 2);
    EXPECT_EQ(rx.m_iDistortionType, 1);
    EXPECT_EQ(rx.m_uTextureHash, 0xAB12u);
    EXPECT_TRUE(rx.m_bFlagA) << "the negation of its parameter";
    EXPECT_TRUE(rx.m_bLoop);
    EXPECT_EQ(rx.m_afPlaneNormal[0], 1.0f);
    EXPECT_EQ(rx.m_afPlaneNormal[2], 0.0f);
    EXPECT_EQ(rx.m_fPlaneOffset, -3.0f);
    EXPECT_EQ(rx.m_fParticleBoneVolume, 0.25f);
    EXPECT_EQ(rx.m_afRendererValues[1], 7.0f);
    EXPECT_GE(rx.m_fParticleStopThreshold, 0.6f);
    EXPECT_LE(rx.m_fParticleStopThreshold, 0.7f);
    EXPECT_EQ(rx.m_fParticleStartThreshold, 0.5f) << "both ends at their default";
    // Unnamed values keep their defaults.
    EXPECT_EQ(rx.m_fRenderDistance, 300.0f);
    EXPECT_EQ(rx.m_fNoiseSpeed, 0.05f);
    EXPECT_TRUE(rx.m_bFlagC);
    // The particle part waits dormant.
    EXPECT_EQ(ParticleState(*pxEffect), Tolva_PFX_Effect::STATE_DORMANT);

    // Both the blueprint and the model are required; without either one no effect is made.
    EXPECT_EQ(Skin::CreateFromBlueprint(&rxBlueprint, nullptr), nullptr);
    EXPECT_EQ(Skin::CreateFromBlueprint(nullptr, &m_xModel), nullptr);
}

TEST_F(ZT_SkinEffectTransitionsTest, TheThresholdsPlayAndStopTheParticlesAndTheEndPutsThemToSleep)
{
    ZT_SkinEffect_Parameters xParameters;
    // The whole transition lasts 2 * 2 = 4 seconds, so a frame of 0.5 adds 0.125.
    xParameters.m_fTransitionTime = 2.0f;
    xParameters.m_fParticleStartThreshold = 0.3f;
    xParameters.m_fParticleStopThreshold = 0.7f;
    auto pxEffect = Make(xParameters);
    pxEffect->SetupPFXEffect();
    pxEffect->Trigger(1.0f, true);
    Tolva_TimersTestAccess::SetGameTime(0.5f); // 0.125 of progress a frame
    uint32_t auStates[8] = {};
    for (uint32_t& ruState : auStates)
    {
        pxEffect->UpdateAnimated();
        ruState = ParticleState(*pxEffect);
    }
    // The progress runs 0.125, 0.25, 0.375 and so on up to 1. The part is dormant (2) until the
    // progress passes 0.3 at 0.375, plays (0) until it passes 0.7 at 0.75, is stopping (1) at 0.75
    // and 0.875, and is dormant again when the transition completes at 1.
    uint32_t const auExpected[8] = {2, 2, 0, 0, 0, 1, 1, 2}; // the last frame completes it
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(auStates[i], auExpected[i]) << "frame " << i;

    // Without particles the part is stopping from the first update.
    auto pxQuiet = Make(xParameters);
    pxQuiet->SetupPFXEffect();
    // The progress of 0.125 is still below the start threshold, so the stopping state comes from
    // the missing particles and not from a threshold.
    pxQuiet->Trigger(1.0f, false);
    pxQuiet->UpdateAnimated();
    EXPECT_EQ(ParticleState(*pxQuiet), Tolva_PFX_Effect::STATE_STOPPING);

    // Destroyed, the effect takes its particle part with it.
    unsigned int const uHandle = pxQuiet->GetPFXHandle();
    pxQuiet.reset();
    // Removal takes two passes, so a single call would not be enough before the lookup.
    Tolva_PFX_System::UpdateDependencies();  // dead
    Tolva_PFX_System::UpdateDependencies();  // deleted
    EXPECT_EQ(Tolva_PFX_System::GetEffect(uHandle), nullptr);
}

TEST_F(ZT_SkinEffectTransitionsTest, APlaneSweepFollowsTheModelAndAStaticEffectEndsWithItsParticles)
{
    struct Case
    {
        float fCentreZ;
        Skin::ZT_SKIN_EFFECT_STATE eState;
        bool bEffected;
    };
    Case const axCases[] = {{-5.0f, kComplete, true}, {0.0f, kForward, true}, {5.0f, kOff, false}};
    ZT_SkinEffect_Parameters xSweep;
    xSweep.m_iTransitionType = 2;
    for (Case const& rxCase : axCases)
    {
        m_xModel.m_xBoundingSphereCentre = Tolva_Vector_3(0.0f, 0.0f, rxCase.fCentreZ);
        auto pxEffect = Make(xSweep);
        // No trigger is used: the update itself sets the state from where the model lies, complete
        // below the plane, forward across it and off above it.
        EXPECT_EQ(pxEffect->UpdateStatic(), rxCase.bEffected) << rxCase.fCentreZ;
        EXPECT_EQ(pxEffect->GetState(), rxCase.eState) << rxCase.fCentreZ;
        EXPECT_EQ(pxEffect->UpdateAnimated(), rxCase.bEffected) << "the owners choose the update; coverage is the plane's";
    }

    ZT_SkinEffect_Parameters xStatic;
    xStatic.m_iTransitionType = 3;
    auto pxEffect = Make(xStatic);
    pxEffect->SetupPFXEffect();
    // For a static effect the trigger itself starts the particles, with no update and no threshold
    // in between.
    pxEffect->Trigger(1.0f, true);
    EXPECT_EQ(ParticleState(*pxEffect), Tolva_PFX_Effect::STATE_PLAYING) << "forward from off plays them";
    // While the particles play, an update leaves the effect in its forward state.
    pxEffect->UpdateStatic();
    EXPECT_EQ(pxEffect->GetState(), kForward);
    pxEffect->TriggerReverse(1.0f, true);
    EXPECT_EQ(ParticleState(*pxEffect), Tolva_PFX_Effect::STATE_STOPPING);
    // No source runs (the part has no template): it finishes dormant, and the effect goes off.
    Tolva_PFX_TestFrame(0.1f);
    EXPECT_EQ(ParticleState(*pxEffect), Tolva_PFX_Effect::STATE_DORMANT);
    pxEffect->UpdateStatic();
    EXPECT_EQ(pxEffect->GetState(), kOff);
}
} // namespace ZT_SkinEffect_Transitions_Test
