/*
 * Draws a model's skin effect in the phases of the frame and keeps the state those draws share.
 * Render picks the passes by the current phase, packs the effect's parameters into one constant
 * block and draws the skin slots with pipelines from a table. Opaque draws go into a
 * deferred-shading child buffer, while the final passes open up to two buffers on first need and
 * keep them in globals for later models. SubmitContexts has to follow the last model of the frame,
 * since it closes those buffers and clears the globals.
 */
#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_SkinEffect_CustomMeshRenderer.h"

#include <cmath>
#include <initializer_list>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_EffectDrawing.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_SortedRender.h"

namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local
{
namespace
{
using Renderer = ZT_Platform_SkinEffect_CustomMeshRenderer;

struct SkinEffectConstants
{
    float m_afTransition[4];      // forward value, reverse value, texture scale, transition scale
    float m_afNoise[4];           // sin(t s), cos(1.53 t s), cos(1.17 t s), 0
    float m_afNoiseOffset[4];     // the variation's offset, 0
    float m_afRendererValues[4];  // the three values and the constant
    float m_afPlane[4];           // normal, offset
    float m_afFlags[4];           // flag A, flag C, transition type, distortion type
};

// Eight places in the noise, one per variation, far enough apart that two
// models of one effect never show the same pattern.
constexpr float kaafNoiseOffsets[Renderer::kuNoiseOffsets][3] = {
    {0.0f, 0.0f, 0.0f},    {0.37f, 0.11f, 0.73f}, {0.61f, 0.89f, 0.17f}, {0.13f, 0.53f, 0.41f},
    {0.83f, 0.29f, 0.59f}, {0.47f, 0.71f, 0.97f}, {0.23f, 0.07f, 0.31f}, {0.91f, 0.43f, 0.67f},
};

// Indexed by Renderer::Pipeline. The table does not own its entries, and a null one means the
// pipeline was not found or is not looked up at present.
mtl::Pipeline* g_apxPipelines[Renderer::kPipelineCount] = {};
// The frame's buffers, begun by the first model that needs them.
mtl::CommandBuffer* g_pxContext = nullptr;
mtl::CommandBuffer* g_pxLateContext = nullptr;

SkinEffectConstants MakeConstants(ZT_SkinEffect const& rxEffect)
{
    ZT_SkinEffect_Parameters const& rxParameters = rxEffect.GetParameters();
    // Zeroing the block matters: nothing below writes the fourth noise value or the fourth noise
    // offset.
    SkinEffectConstants xOut = {};
    xOut.m_afTransition[0] = rxEffect.GetTransitionValue(false);
    xOut.m_afTransition[1] = rxEffect.GetTransitionValue(true);
    xOut.m_afTransition[2] = rxParameters.m_fTextureScale;
    xOut.m_afTransition[3] = rxParameters.m_fTransitionScale;
    // The factors 1, 1.53 and 1.17 keep the three noise values out of step, so together they
    // repeat only after about 100 turns of the first. At time 10 and speed 0.5 the phase is 5,
    // giving sin(5), cos(7.65) and cos(5.85).
    float const fPhase = Tolva_Timers::GetLocalScaledTime() * rxParameters.m_fNoiseSpeed;
    xOut.m_afNoise[0] = std::sin(fPhase);
    xOut.m_afNoise[1] = std::cos(fPhase * 1.53f);
    xOut.m_afNoise[2] = std::cos(fPhase * 1.17f);
    float const* const pfOffset = Renderer::GetNoiseOffset(rxEffect.GetVariation());
    for (int i = 0; i < 3; ++i)
    {
        xOut.m_afNoiseOffset[i] = pfOffset[i];
        xOut.m_afRendererValues[i] = rxParameters.m_afRendererValues[i];
        xOut.m_afPlane[i] = rxParameters.m_afPlaneNormal[i];
    }
    xOut.m_afRendererValues[3] = static_cast<float>(rxParameters.m_iRendererConstant);
    xOut.m_afPlane[3] = rxParameters.m_fPlaneOffset;
    xOut.m_afFlags[0] = rxParameters.m_bFlagA ? 1.0f : 0.0f;
    xOut.m_afFlags[1] = rxParameters.m_bFlagC ? 1.0f : 0.0f;
    xOut.m_afFlags[2] = static_cast<float>(rxParameters.m_iTransitionType);
    xOut.m_afFlags[3] = static_cast<float>(rxParameters.m_iDistortionType);
    return xOut;
}

// The buffer, begun over the lit frame when it is not yet.
mtl::CommandBuffer* Begin(mtl::CommandBuffer*& rpxContext, char const* szLabel)
{
    // The pointer is taken by reference, so the new buffer lands in the global and later models
    // record into the same one. If it stays null, the next model tries again.
    if (!rpxContext)
        rpxContext = ZT_Platform_EffectDrawing::BeginPass(szLabel, Tolva_RUVO_Graphics::GetHDRLightingTargetSetup());
    return rpxContext;
}

void RenderOpaque(ZT_SkinEffect const& rxEffect, Tolva_Animation const& rxAnimation)
{
    mtl::ChildCommandBuffer* const pxChild =
        Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kOpaqueSkinEffects);
    mtl::DynamicConstantBuffer<SkinEffectConstants> xBlock;
    // The order counts: the child is tested before it is dereferenced, and no constants are
    // written for a pipeline that is absent.
    if (!pxChild || !g_apxPipelines[Renderer::kPipelineOpaque] ||
        !ZT_Platform_EffectDrawing::WriteConstants(*pxChild, MakeConstants(rxEffect), xBlock))
        return;
    ZT_Platform_EffectDrawing::DrawSkinSlots(*pxChild, g_apxPipelines[Renderer::kPipelineOpaque], &xBlock, rxAnimation,
                                             0, Tolva_Animation::kuMaxSkinSlots);
}

void RenderFinalPasses(ZT_SkinEffect const& rxEffect, Tolva_Animation const& rxAnimation)
{
    using ZT_Platform_EffectDrawing::DrawSkinSlots;
    using ZT_Platform_EffectDrawing::WriteConstants;
    // One set of constants serves both buffers, so the distortion uses the same noise phase as the
    // transparent passes.
    SkinEffectConstants const xConstants = MakeConstants(rxEffect);
    constexpr uint32_t kuAll = Tolva_Animation::kuMaxSkinSlots;
    // Asked before Begin, so that no empty buffer is opened when both pipelines are absent.
    bool const bTransparent =
        g_apxPipelines[Renderer::kPipelineTransparentPrePass] || g_apxPipelines[Renderer::kPipelineTransparent];
    if (mtl::CommandBuffer* const pxBuffer = bTransparent ? Begin(g_pxContext, "SkinEffects") : nullptr)
    {
        mtl::DynamicConstantBuffer<SkinEffectConstants> xBlock;
        if (WriteConstants(*pxBuffer, xConstants, xBlock))
        {
            // The depth pre-pass has to be recorded first: after the blended surfaces it would
            // come too late to hide the layers behind the front one.
            DrawSkinSlots(*pxBuffer, g_apxPipelines[Renderer::kPipelineTransparentPrePass], &xBlock, rxAnimation, 0,
                          kuAll);
            DrawSkinSlots(*pxBuffer, g_apxPipelines[Renderer::kPipelineTransparent], &xBlock, rxAnimation, 0, kuAll);
        }
    }
    mtl::Pipeline const* const pxDistortion = g_apxPipelines[Renderer::kPipelineDistortion];
    if (rxEffect.GetParameters().m_iDistortionType == 0 || !pxDistortion)
        return;
    if (mtl::CommandBuffer* const pxBuffer = Begin(g_pxLateContext, "SkinEffects Late"))
    {
        mtl::DynamicConstantBuffer<SkinEffectConstants> xBlock;
        if (WriteConstants(*pxBuffer, xConstants, xBlock))
            DrawSkinSlots(*pxBuffer, pxDistortion, &xBlock, rxAnimation, 0, kuAll);
    }
}

// Ends any buffer still open without submitting it.
void DropContexts()
{
    // The loop takes the addresses of the globals, so that the null reaches them and Begin cannot
    // hand out an ended buffer.
    for (mtl::CommandBuffer** ppxContext : {&g_pxContext, &g_pxLateContext})
    {
        if (*ppxContext)
            (*ppxContext)->EndRecording(false, false, false);
        *ppxContext = nullptr;
    }
}

void Submit(mtl::CommandBuffer*& rpxContext, uint32_t uRenderOrder)
{
    if (!rpxContext)
        return;
    ZT_Platform_EffectDrawing::EndPass(*rpxContext, uRenderOrder, Renderer::kuGPUProfileIndex);
    rpxContext = nullptr;
}
} // namespace
} // namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local

void ZT_SkinEffect::Platform_Initialise()
{
    using namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local;
    for (uint32_t u = 0; u < Renderer::kPipelineCount; ++u)
        g_apxPipelines[u] = Tolva_RUVO::GetPipeline(Renderer::kauPipelineHashes[u], 0);
}

void ZT_SkinEffect::Platform_Shutdown()
{
    using namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local;
    // Open buffers go first, so none is left holding draws made with pipelines that the table has
    // let go.
    DropContexts();
    for (mtl::Pipeline*& rpxPipeline : g_apxPipelines)
        rpxPipeline = nullptr;
}

void ZT_Platform_SkinEffect_CustomMeshRenderer::Render(ZT_SkinEffect const& rxEffect,
                                                       Tolva_Animation const& rxAnimation, bool bSkin, bool bShadow)
{
    using namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local;
    if (bShadow || !bSkin)
        return;
    // Complete coverage stops just the opaque draw; the final passes are still recorded for such a
    // model.
    if (ZT_SkinEffect::IsFinalPass())
        RenderFinalPasses(rxEffect, rxAnimation);
    else if (!Tolva_SortedRender::IsTransparentPass() && !rxEffect.IsCompletelyEffected())
        RenderOpaque(rxEffect, rxAnimation);
}

void ZT_Platform_SkinEffect_CustomMeshRenderer::SubmitContexts()
{
    using namespace ZT_Platform_SkinEffect_CustomMeshRenderer_Local;
    Submit(g_pxContext, kuRenderOrder);
    Submit(g_pxLateContext, kuLateRenderOrder);
}

bool ZT_Platform_SkinEffect_CustomMeshRenderer::HasPipeline(Pipeline ePipeline)
{
    // The range test comes first and keeps kPipelineCount or a larger value from reading past the
    // table.
    return ePipeline < kPipelineCount &&
           ZT_Platform_SkinEffect_CustomMeshRenderer_Local::g_apxPipelines[ePipeline] != nullptr;
}

float const* ZT_Platform_SkinEffect_CustomMeshRenderer::GetNoiseOffset(uint32_t uVariation)
{
    // Variation 11 gives 11 % 8 = 3, the offset {0.13, 0.53, 0.41}. The pointer leads into a
    // static table and stays valid.
    return ZT_Platform_SkinEffect_CustomMeshRenderer_Local::kaafNoiseOffsets[uVariation % kuNoiseOffsets];
}

// The pipelines stay in the table, so drawing can go on without a new Platform_Initialise.
void ZT_Platform_SkinEffect_CustomMeshRenderer::Test_Reset() { ZT_Platform_SkinEffect_CustomMeshRenderer_Local::DropContexts(); }
