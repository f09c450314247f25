// The per-animation rendering hook: it stands in for the skin renderer only
// while the skin effect is in effect, and draws the model through it in the
// opaque and transparent steps.
#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace ZT_Animation_ProjectData_Test
{
TEST(ZT_Animation_ProjectData, TheSkinEffectInEffectReplacesTheSkinRendererAndQueuesItsLatePasses)
{
    Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    ZT_SkinEffect::Initialise();
    Tolva_Animation xModel;
    xModel.m_fBoundingSphereRadius = 1.0f;
    ZT_Animation_ProjectData xData;
    xData.SetAnimation(&xModel);
    EXPECT_FALSE(xData.ShouldReplaceTolvaRender(&xModel)) << "no skin effect";
    EXPECT_FALSE(xData.RenderUsingSkinEffect());

    ZT_SkinEffect_Parameters xParameters;
    xParameters.m_iTransitionType = 1; // timed, with late passes
    ZT_SkinEffect xEffect(&xModel, 0x15330u, xParameters);
    xData.SetSkinEffect(&xEffect);
    EXPECT_FALSE(xData.ShouldReplaceTolvaRender(&xModel)) << "off: the skin renderer draws";
    xEffect.Trigger(1.0f, true);
    EXPECT_TRUE(xData.ShouldReplaceTolvaRender(&xModel));
    xData.RenderOpaque();
    EXPECT_FALSE(Tolva_SortedRender::IsTransparentPass());
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 1u);
    xData.RenderTransparent();
    EXPECT_TRUE(Tolva_SortedRender::IsTransparentPass());
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 1u) << "the transparent step queues nothing";
    ZT_SkinEffect::RenderTransparentPasses();
    EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), 0u);

    Tolva_SortedRender::SetTransparentPass(false);
    ZT_SkinEffect::Shutdown();
    Tolva_PFX_System::ClearAllEffects();
}

// At most one mesh-render effect: a new one in use for a type that makes
// one, the one held for its own type, another type's replaced; removal by
// matching type or by type 3 (any).
TEST(ZT_Animation_ProjectData, MeshRenderEffectsByType)
{
    ZT_Animation_ProjectData xData;
    EXPECT_EQ(xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_ANY), nullptr) << "type 3 makes none";
    ZT_MeshRenderEffect* const pxXRay = xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY);
    ASSERT_NE(pxXRay, nullptr);
    EXPECT_TRUE(pxXRay->IsInUse());
    EXPECT_EQ(xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY), pxXRay) << "the one held";
    ZT_MeshRenderEffect* const pxSilhouette = xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE);
    ASSERT_NE(pxSilhouette, nullptr);
    EXPECT_EQ(pxSilhouette->GetType(), ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE);
    EXPECT_EQ(xData.GetMeshRenderEffect(), pxSilhouette);

    struct Case
    {
        ZT_MESHRENDEREFFECT_TYPE eRemove;
        bool bKept;
    };
    Case const axCases[] = {
        {ZT_MESHRENDEREFFECT_TYPE_XRAY, true},
        {ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE, false},
        {ZT_MESHRENDEREFFECT_TYPE_ANY, false},
    };
    for (Case const& rxCase : axCases)
    {
        xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_SILHOUETTE);
        xData.RemoveMeshRenderEffect(rxCase.eRemove);
        EXPECT_EQ(xData.GetMeshRenderEffect() != nullptr, rxCase.bKept) << rxCase.eRemove;
    }
    xData.RemoveMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_ANY); // nothing held: nothing done
    xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY); // released with the project data
}

// Which effect replaces the skin renderer: a mesh-render effect in use
// before the skin effect, and while a cutscene holds the camera only a mesh
// effect allowed in cutscenes. The mesh effect in use draws in place of the
// skin effect (whose late passes are then not queued), even while hidden.
TEST(ZT_Animation_ProjectData, AMeshRenderEffectInUseComesFirstAndCutscenesAdmitOnlyTheAllowedOne)
{
    Tolva_Camera::GetCurrentCamera() = Tolva_CameraData{};
    ZT_SkinEffect::Initialise();
    Tolva_Animation xModel;
    xModel.m_fBoundingSphereRadius = 1.0f;
    ZT_SkinEffect_Parameters xParameters;
    xParameters.m_iTransitionType = 1;
    ZT_SkinEffect xEffect(&xModel, 0x15331u, xParameters);
    xEffect.Trigger(1.0f, true); // in effect
    struct Case
    {
        char const* szName;
        bool bMesh;
        bool bInUse;
        bool bAllowed;
        unsigned int uCutscenes;
        bool bActive;
        bool bMeshDraws; // RenderUsingMeshRenderEffect's answer
    };
    Case const axCases[] = {
        {"skin effect only", false, false, false, 0, true, false},
        {"skin effect only, in a cutscene", false, false, false, 1, false, false},
        {"mesh effect in use", true, true, false, 0, true, true},
        {"mesh effect not in use", true, false, false, 0, true, false},
        {"mesh effect in a cutscene", true, true, false, 1, false, true},
        {"allowed mesh effect in a cutscene", true, true, true, 1, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Animation_ProjectData xData;
        xData.SetAnimation(&xModel);
        xData.SetSkinEffect(&xEffect);
        if (rxCase.bMesh)
        {
            ZT_MeshRenderEffect* const pxMesh = xData.GetOrCreateMeshRenderEffect(ZT_MESHRENDEREFFECT_TYPE_XRAY);
            pxMesh->SetInUse(rxCase.bInUse);
            pxMesh->SetAllowedInCutscenes(rxCase.bAllowed);
            pxMesh->SetVisible(false); // hidden: replaces the drawing, draws nothing
        }
        Tolva_Render::Test_SetNumCutscenesControllingCamera(rxCase.uCutscenes);
        EXPECT_EQ(xData.HasAnyCustomRendersActive(), rxCase.bActive) << rxCase.szName;
        EXPECT_EQ(xData.RenderUsingMeshRenderEffect(xModel, 0, 0), rxCase.bMeshDraws) << rxCase.szName;
        xData.RenderOpaque();
        EXPECT_EQ(ZT_SkinEffect::GetQueuedCount(), rxCase.bMeshDraws ? 0u : 1u) << rxCase.szName;
        ZT_SkinEffect::RenderTransparentPasses();
    }
    Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    Tolva_SortedRender::SetTransparentPass(false);
    ZT_SkinEffect::Shutdown();
    Tolva_PFX_System::ClearAllEffects();
}

// Triggering starts from the far end of the transition (off forward,
// complete in reverse) whatever the effect was doing; a reset turns it off.
// Without a skin effect both do nothing.
TEST(ZT_Animation_ProjectData, TriggerAndResetDriveTheSkinEffect)
{
    Tolva_Animation xModel;
    ZT_Animation_ProjectData xData;
    xData.TriggerSkinEffect(true, 1.0f);
    xData.ResetSkinEffect();
    ZT_SkinEffect xEffect(&xModel, 0x15332u, ZT_SkinEffect_Parameters());
    xData.SetSkinEffect(&xEffect, true); // borrowed: never deleted here
    struct Case
    {
        bool bReverse;
        ZT_SkinEffect::ZT_SKIN_EFFECT_STATE eBefore;
        float fProgressBefore;
        ZT_SkinEffect::ZT_SKIN_EFFECT_STATE eAfter;
        float fProgress;
    };
    Case const axCases[] = {
        {false, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_COMPLETE, 1.0f, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, 0.0f},
        {true, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF, 0.0f, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_REVERSE, 1.0f},
        {true, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_FORWARD, 0.3f, ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_REVERSE, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        xEffect.SetState(rxCase.eBefore);
        xEffect.SetProgress(rxCase.fProgressBefore);
        xData.TriggerSkinEffect(rxCase.bReverse, 2.0f);
        EXPECT_EQ(xEffect.GetState(), rxCase.eAfter) << rxCase.bReverse;
        EXPECT_EQ(xEffect.GetProgress(), rxCase.fProgress) << rxCase.bReverse;
        EXPECT_EQ(xEffect.GetSpeed(), 2.0f);
        EXPECT_TRUE(xEffect.GetWithParticles());
    }
    xData.ResetSkinEffect();
    EXPECT_EQ(xEffect.GetState(), ZT_SkinEffect::ZT_SKIN_EFFECT_STATE_OFF);
    EXPECT_EQ(xEffect.GetProgress(), 0.0f);
    xData.SetSkinEffect(nullptr, true);
    EXPECT_EQ(xData.GetSkinEffect(), nullptr);
    Tolva_PFX_System::ClearAllEffects();
}
} // namespace ZT_Animation_ProjectData_Test
