// The skin effect's portable side: the transition values handed to the
// renderer, coverage by state and by the plane sweep, and the queue of
// models for the late transparent passes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_SkinEffect_Test
{
using State = ZT_SkinEffect::ZT_SKIN_EFFECT_STATE;

// The tables below use type 0 and 1 for timed transitions, 2 for the plane sweep and 3 for a
// static effect with particles.
ZT_SkinEffect_Parameters Parameters(int32_t iTransitionType, int32_t iDistortionType = 0)
{
    ZT_SkinEffect_Parameters xParameters;
    xParameters.m_iTransitionType = iTransitionType;
    xParameters.m_iDistortionType = iDistortionType;
    return xParameters;
}

class ZT_SkinEffectTest : public ::testing::Test
{
protected:
    // The current camera is global and the queue's reach is measured from it, so each test starts
    // from a default one.
    void SetUp() override { Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{}; }
    void TearDown() override
    {
        // Runs after the test's own effects are destroyed and clears what is static. Without this
        // Shutdown a pool would survive into the test that expects none, and it must also work for
        // tests that never called Initialise.
        ZT_SkinEffect::Shutdown();
        Tolva_PFX_System::ClearAllEffects();  // the effects' particle parts
        Tolva_SortedRender::SetTransparentPass(false);
        Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    }
};

TEST_F(ZT_SkinEffectTest, ANewEffectIsOffWithItsParametersAndThinsItsModel)
{
    // The effect keeps a pointer to its model, so the model is declared first and outlives it.
    Tolva_Animation xModel;
    ZT_SkinEffect_Parameters xParameters;
    xParameters.m_fTransitionTime = 4.0f;
    ZT_SkinEffect const xEffect(&xModel, 0x1234u, xParameters);
    EXPECT_EQ(xEffect.GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_EQ(xEffect.GetProgress(), 0.0f);
    EXPECT_EQ(xEffect.GetIdentifier(), 0x1234u);
    // Only the bound is checked, since the test does not fix which variation a new effect gets.
    EXPECT_LT(xEffect.GetVariation(), ZT_SkinEffect::kuVariations);
    EXPECT_EQ(xEffect.GetTextureIndex(), -1);  // no texture
    EXPECT_EQ(xEffect.GetParameters().m_fTransitionTime, 4.0f);
    // The constructor itself writes to the model, leaving its alpha just under 1.
    EXPECT_FLOAT_EQ(xModel.GetAlpha(), 0.9999f);
    // The blueprint's defaults.
    ZT_SkinEffect_Parameters const xDefaults;
    EXPECT_EQ(xDefaults.m_fTransitionTime, 2.5f);
    EXPECT_EQ(xDefaults.m_fRenderDistance, 300.0f);
    EXPECT_FALSE(xDefaults.m_bFlagA);
    EXPECT_TRUE(xDefaults.m_bFlagC);
    EXPECT_EQ(xDefaults.m_afPlaneNormal[2], 1.0f);
}

TEST_F(ZT_SkinEffectTest, TransitionValuesFollowTheProgressAndTheTransitionScale)
{
    struct Case
    {
        float fScale, fProgress;
        float fForward, fReverse;
    };
    // Each value has its own half of the progress. The forward one climbs from the bottom to the
    // top between 0 and 0.5 and then stays; the reverse one stays at the bottom until 0.5 and
    // reaches the top at 1. With scale 0 the ends are about -1 and 1: at progress 0.4 the forward
    // value is 0.8 of the way, -1 + 2 * 0.8 = 0.6, and at 0.6 the reverse value is 0.2 of the way,
    // -0.6. Scale 1 widens the ends to about -2 and 2.
    Case const axCases[] = {
        {1.0f, 0.0f, -2.0001f, -2.0001f},
        {1.0f, 0.5f, 2.0001f, -2.0001f},
        {1.0f, 1.0f, 2.0001f, 2.0001f},
        {0.0f, 0.5f, 1.0001f, -1.0001f},
        {0.0f, 0.6f, 1.0001f, -0.59996f * 1.0001f},
        {0.0f, 0.4f, 0.59996f * 1.0001f, -1.0001f},
        {0.0f, 1.5f, 1.0001f, 1.0001f},  // the progress stops at 1
    };
    for (Case const& rxCase : axCases)
    {
        ZT_SkinEffect_Parameters xParameters;
        xParameters.m_fTransitionScale = rxCase.fScale;
        // No model is needed here: the transition values come from the parameters and the
        // progress.
        ZT_SkinEffect xEffect(nullptr, 0, xParameters);
        xEffect.SetProgress(rxCase.fProgress);
        xEffect.UpdateTransition();
        EXPECT_NEAR(xEffect.GetTransitionValue(false), rxCase.fForward, 1e-5f) << rxCase.fScale << " " << rxCase.fProgress;
        EXPECT_NEAR(xEffect.GetTransitionValue(true), rxCase.fReverse, 1e-5f) << rxCase.fScale << " " << rxCase.fProgress;
    }
}

TEST_F(ZT_SkinEffectTest, CoverageByStateAndByThePlaneSweep)
{
    struct Case
    {
        char const* szName;
        int32_t iType;
        State eState;
        float fCentreZ;  // a model of radius 1
        bool bEffected, bCompletely;
    };
    // For a sweep the state is ignored and only the bounding sphere counts. With radius 1, a
    // centre at z -5 reaches up to -4 and is wholly covered, one at 0 spans -1 to 1 and is partly
    // covered, and one at 5 starts at 4 and is untouched even in the complete state. A static
    // effect is never "effected", yet counts as completely effected once complete.
    Case const axCases[] = {
        {"timed, off", 0, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF, 0.0f, false, false},
        {"timed, spreading", 0, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, 0.0f, true, false},
        {"timed, receding", 1, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_REVERSE, 0.0f, true, false},
        {"timed, complete", 0, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE, 0.0f, true, true},
        {"static with particles", 3, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, 0.0f, false, false},
        {"static with particles, complete", 3, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE, 0.0f, false, true},
        {"sweep: below the plane", 2, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF, -5.0f, true, true},
        {"sweep: across the plane", 2, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF, 0.0f, true, false},
        {"sweep: above the plane", 2, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE, 5.0f, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation xModel;
        xModel.m_xBoundingSphereCentre = Tolva_Vector_3(3.0f, -2.0f, rxCase.fCentreZ);
        xModel.m_fBoundingSphereRadius = 1.0f;
        ZT_SkinEffect xEffect(&xModel, 0, Parameters(rxCase.iType));
        // Set directly, so each state can be tested without running the updates that lead to it.
        xEffect.SetState(rxCase.eState);
        EXPECT_EQ(xEffect.IsEffected(), rxCase.bEffected) << rxCase.szName;
        EXPECT_EQ(xEffect.IsCompletelyEffected(), rxCase.bCompletely) << rxCase.szName;
    }
}

TEST_F(ZT_SkinEffectTest, OnlyEffectsWithLatePassesQueueTheirModelsWithinReachOutsideTheTransparentPass)
{
    struct Case
    {
        char const* szName;
        int32_t iType, iDistortion;
        float fDistance;  // of a model of radius 2
        bool bTransparentPass;
        uint32_t uQueued;
    };
    // A late pass is needed by type 1 or by any distortion listed here. The reach is the default
    // render distance plus the model's radius, 300 + 2 = 302, and the limit itself still queues.
    Case const axCases[] = {
        {"timed type 0, no distortion", 0, 0, 10.0f, false, 0},
        {"timed type 1", 1, 0, 10.0f, false, 1},
        {"distortion", 0, 1, 10.0f, false, 1},
        {"at the reach", 1, 0, 302.0f, false, 1},
        {"beyond the reach", 1, 0, 302.5f, false, 0},
        {"in the transparent pass", 1, 1, 10.0f, true, 0},
    };
    // One pool serves all cases, so each case has to leave the queue empty for the next.
    ZT_SkinEffect::Initialise();
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation xModel;
        xModel.m_xBoundingSphereCentre = Tolva_Vector_3(0.0f, rxCase.fDistance, 0.0f);
        xModel.m_fBoundingSphereRadius = 2.0f;
        ZT_SkinEffect xEffect(&xModel, 0, Parameters(rxCase.iType, rxCase.iDistortion));
        Tolva_SortedRender::SetTransparentPass(rxCase.bTransparentPass);
        xEffect.Render(xModel, 0, 0);
        EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), rxCase.uQueued) << rxCase.szName;
        // The flag is global and is lowered before the late passes run and before the next case.
        Tolva_SortedRender::SetTransparentPass(false);
        // Drains the queue while this case's model and effect are still alive.
        ZT_SkinEffect::RenderTransparentPasses();
        EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u) << rxCase.szName;
        EXPECT_FALSE(ZT_SkinEffect::IsFinalPass());
    }
}

TEST_F(ZT_SkinEffectTest, TheQueueHoldsAHundredModelsNoneBeforeInitialiseAndLosesADestroyedEffect)
{
    Tolva_Animation xModel;
    auto pxEffect = std::make_unique<ZT_SkinEffect>(&xModel, 0, Parameters(1));
    // No pool yet: nothing queues.
    pxEffect->Render(xModel, 0, 0);
    // Relies on the previous test's TearDown having shut the pool down.
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);

    ZT_SkinEffect::Initialise();
    // The same effect may queue again and again, as nothing is merged. The last five calls find
    // the queue full and are dropped without disturbing the items already there.
    for (uint32_t u = 0; u < ZT_SkinEffect::kuQueueItems + 5; ++u)
        pxEffect->Render(xModel, 0, 0);
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), ZT_SkinEffect::kuQueueItems);

    // Another effect's items stay; the destroyed effect's leave with it, so
    // the late passes never reach it.
    ZT_SkinEffect xOther(&xModel, 0, Parameters(0, 2));
    // Empties the full queue so that the counts below start from 0. xOther has type 0 and queues
    // because of its distortion.
    ZT_SkinEffect::RenderTransparentPasses();
    xOther.Render(xModel, 0, 0);
    pxEffect->Render(xModel, 0, 0);
    xOther.Render(xModel, 0, 0);
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 3u);
    // The destroyed effect's item lies between the two of xOther, so removal has to work from the
    // middle of the queue: 3 items become 2.
    pxEffect.reset();
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 2u);
    ZT_SkinEffect::RenderTransparentPasses();
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);

    // Shut down, the pool is gone with whatever was queued.
    xOther.Render(xModel, 0, 0);
    // Render is again without effect, as before Initialise. xOther is destroyed only after this,
    // so its destructor must cope with the missing pool, and TearDown's second Shutdown must do so
    // too.
    ZT_SkinEffect::Shutdown();
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);
    xOther.Render(xModel, 0, 0);
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);
}
}  // namespace ZT_SkinEffect_Test
