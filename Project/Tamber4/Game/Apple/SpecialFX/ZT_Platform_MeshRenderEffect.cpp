/*
 * Records the x-ray and silhouette effects through the shared slot-drawing helpers. Initialise
 * fills file-level pipeline pointers that every Render reads, so nothing is drawn before it or
 * after Shutdown. The x-ray's Render builds one constant block and hands it to the geometry
 * buffer, shadow and transparent passes in turn; each writes the block into its own buffer's
 * uniform memory and then draws skin slots with it. A pass that lacks its pipeline, buffer or
 * uniform memory draws nothing, and the others still run.
 */
#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_MeshRenderEffect.h"

#include <cmath>
#include <utility>

#include "Project/Tamber4/Game/Apple/SpecialFX/ZT_Platform_EffectDrawing.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace ZT_Platform_MeshRenderEffect_Local
{
namespace
{
using XRay = ZT_Platform_MeshRenderEffect_XRay;

using XRayConstants = XRay::Constants;

// Copied as a whole into uniform memory, so the field order is the layout the pipeline reads: two
// vectors of four floats, 32 bytes.
struct SilhouetteConstants
{
    float m_afColour[4];  // r, g, b, a of the value's 0xAARRGGBB
    float m_afWeights[4]; // the three weights, then the mode
};

// Indexed by XRay::Pipeline. The pointers are borrowed: Shutdown sets them to null and deletes
// nothing. A null entry is allowed, since DrawSkinSlots answers 0 draws for it.
mtl::Pipeline* g_apxXRayPipelines[XRay::kPipelineCount] = {};
mtl::Pipeline* g_pxSilhouettePipeline = nullptr;

void Put(float* pf, Tolva_Vector_3 const& rxV, float fW)
{
    pf[0] = rxV.x;
    pf[1] = rxV.y;
    pf[2] = rxV.z;
    pf[3] = fW;
}

// Splits the victim's slots into the half-open ranges [0, 2), [2, 3) and [3, 4), one pipeline for
// each, and answers the sum of the draws. DrawSkinSlots cuts each range to the animation's slot
// limit: a model with a single skin has limit 1, so only slot 0 is drawn and the muscle and
// skeleton calls add 0.
template <class B>
uint32_t DrawVictimLayers(B& rxBuffer, XRay const& rxEffect, Tolva_Animation const& rxAnimation,
                          mtl::DynamicConstantBuffer_Base const& rxConstants)
{
    using ZT_Platform_EffectDrawing::DrawSkinSlots;
    XRay::Tuning const& rxTuning = XRay::GetTuning();
    uint32_t uDraws = DrawSkinSlots(rxBuffer, g_apxXRayPipelines[XRay::kPipelineSkin], &rxConstants, rxAnimation, 0,
                                    XRay::kuMuscleSlot);
    if (rxTuning.bRenderMuscle)
        uDraws += DrawSkinSlots(rxBuffer, g_apxXRayPipelines[XRay::kPipelineMuscle], &rxConstants, rxAnimation,
                                XRay::kuMuscleSlot, XRay::kuMuscleSlot + 1);
    if (rxTuning.bRenderSkeleton)
        uDraws += DrawSkinSlots(rxBuffer, g_apxXRayPipelines[XRay::kPipelineSkeleton], &rxConstants, rxAnimation,
                                XRay::kuSkeletonSlot, XRay::kuSkeletonSlot + 1);
    // Attached models have no muscle or skeleton layer here: all their slots go through the skin
    // pipeline, whatever the tuning's switches say. Entries of the list may be null.
    for (Tolva_Animation const* const pxAttached : rxEffect.GetAttachedAnimations())
        if (pxAttached)
            uDraws += DrawSkinSlots(rxBuffer, g_apxXRayPipelines[XRay::kPipelineSkin], &rxConstants, *pxAttached, 0,
                                    Tolva_Animation::kuMaxSkinSlots);
    return uDraws;
}

void RenderGeometryBuffer(XRay const& rxEffect, Tolva_Animation const& rxAnimation, XRayConstants const& rxConstants)
{
    // The child buffer belongs to the deferred shading. It is neither begun, ended nor submitted
    // here, and without it this part is skipped.
    mtl::ChildCommandBuffer* const pxChild = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kXRaySkins);
    // One write serves all the layers: the block remembers where the constants went, and each draw
    // call binds it again after setting its own pipeline.
    mtl::DynamicConstantBuffer<XRayConstants> xBlock;
    if (pxChild && ZT_Platform_EffectDrawing::WriteConstants(*pxChild, rxConstants, xBlock))
        DrawVictimLayers(*pxChild, rxEffect, rxAnimation, xBlock);
}

// Rebuilds the matrix from the block's 16 floats, stored row after row: element (1, 2) comes from
// index 4 * 1 + 2 = 6. FillConstants writes with the same indexing, so the two must change
// together.
Tolva_AMatrix4x4 ShadowMatrix(XRayConstants const& rxConstants)
{
    Tolva_AMatrix4x4 xMatrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            xMatrix(r, c) = rxConstants.m_afShadowMatrix[4 * r + c];
    return xMatrix;
}

void RenderShadow(XRay const& rxEffect, Tolva_Animation const& rxAnimation, XRayConstants const& rxConstants)
{
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    mtl::Pipeline const* const pxPipeline = g_apxXRayPipelines[XRay::kPipelineShadow];
    // The pipeline is tested before a buffer is asked for, so a missing pipeline does not use up
    // one of the frame's command buffers.
    mtl::CommandBuffer* const pxBuffer =
        pxInterface && pxPipeline ? pxInterface->GetNextFreeCommandBuffer() : nullptr;
    if (!pxBuffer)
        return;
    // BeginPass is not used here because BeginProjectedShadows sets the target and viewport
    // itself.
    pxBuffer->BeginRecording("XRay Shadows", false);
    // The map, its viewport and clear, and the matrix at group 1 slot 0.
    if (!Tolva_RUVO_Shadows::BeginProjectedShadows(*pxBuffer, ShadowMatrix(rxConstants)))
    {
        // No projector map is left this frame (or none could be made): the
        // victim casts no shadow.
        pxBuffer->EndRecording();
        return;
    }
    mtl::DynamicConstantBuffer<XRayConstants> xBlock;
    if (ZT_Platform_EffectDrawing::WriteConstants(*pxBuffer, rxConstants, xBlock))
    {
        // Every layer casts: the cut-open skin lets the light onto the inside.
        ZT_Platform_EffectDrawing::DrawSkinSlots(*pxBuffer, pxPipeline, &xBlock, rxAnimation, 0,
                                                 XRay::kuSkeletonSlot + 1, XRay::kuShadowConstantsSlot);
        // Attached models cast into the same map, with the same constants and group 1 slot as the
        // victim.
        for (Tolva_Animation const* const pxAttached : rxEffect.GetAttachedAnimations())
            if (pxAttached)
                ZT_Platform_EffectDrawing::DrawSkinSlots(*pxBuffer, pxPipeline, &xBlock, *pxAttached, 0,
                                                         Tolva_Animation::kuMaxSkinSlots,
                                                         XRay::kuShadowConstantsSlot);
    }
    // Reached even when the constants could not be written: the projector map is open by now and
    // has to be closed. The map then simply holds no casters.
    Tolva_RUVO_Shadows::EndAndSubmitProjectedShadows(*pxBuffer, XRay::kuRenderOrder);
    pxInterface->SubmitCommandBuffer(*pxBuffer, XRay::kuRenderOrder, XRay::kuShadowGPUProfileIndex);
}

void RenderTransparent(Tolva_Animation const& rxAnimation, XRayConstants const& rxConstants)
{
    mtl::Pipeline const* const pxPipeline = g_apxXRayPipelines[XRay::kPipelineTransparent];
    mtl::CommandBuffer* const pxBuffer =
        pxPipeline ? ZT_Platform_EffectDrawing::BeginPass("XRay Transparent",
                                                          Tolva_RUVO_Graphics::GetHDRLightingTargetSetup())
                   : nullptr;
    if (!pxBuffer)
        return;
    // The caller's block is const and has its shadow-read fields at zero, so this pass fills them
    // in a copy of its own.
    XRayConstants xConstants = rxConstants;
    xConstants.m_xShadowRead.Setup(Tolva_Shadow_System::s_uMaxShadowTextureSize);
    mtl::DynamicConstantBuffer<XRayConstants> xBlock;
    // Ends at the muscle slot, so only the outer skin in slots 0 and 1 is drawn. EndPass follows
    // whether or not the write succeeded, because BeginPass has already started the recording.
    if (ZT_Platform_EffectDrawing::WriteConstants(*pxBuffer, xConstants, xBlock))
        ZT_Platform_EffectDrawing::DrawSkinSlots(*pxBuffer, pxPipeline, &xBlock, rxAnimation, 0, XRay::kuMuscleSlot);
    ZT_Platform_EffectDrawing::EndPass(*pxBuffer, XRay::kuRenderOrder, XRay::kuTransparentGPUProfileIndex);
}
} // namespace
} // namespace ZT_Platform_MeshRenderEffect_Local

// ---- ZT_Platform_MeshRenderEffect_XRay -------------------------------------

void ZT_Platform_MeshRenderEffect_XRay::Initialise()
{
    using namespace ZT_Platform_MeshRenderEffect_Local;
    // The hash table and the pointer array share the enum's order, so a new pipeline needs its
    // enum value and its hash at the same position.
    for (uint32_t u = 0; u < kPipelineCount; ++u)
        g_apxXRayPipelines[u] = Tolva_RUVO::GetPipeline(kauPipelineHashes[u], 0);
}

void ZT_Platform_MeshRenderEffect_XRay::Shutdown()
{
    using namespace ZT_Platform_MeshRenderEffect_Local;
    for (mtl::Pipeline*& rpxPipeline : g_apxXRayPipelines)
        rpxPipeline = nullptr;
}

bool ZT_Platform_MeshRenderEffect_XRay::HasPipeline(Pipeline ePipeline)
{
    // The range is tested before the array is read, so kPipelineCount itself answers false.
    return ePipeline < kPipelineCount && ZT_Platform_MeshRenderEffect_Local::g_apxXRayPipelines[ePipeline] != nullptr;
}

namespace ZT_Platform_MeshRenderEffect_Local
{
namespace
{
void Put(float* pf, float fA, float fB, float fC, float fD)
{
    pf[0] = fA;
    pf[1] = fB;
    pf[2] = fC;
    pf[3] = fD;
}

// Packs the switches into one word for the shaders. With only bRenderMuscle (bit 2) and bSoftEdge
// (bit 5) set, the result is 4 | 32 = 36.
uint32_t SwitchBits(XRay::Tuning const& rxTuning, bool bInnerEnabled)
{
    // Each switch is paired with its own bit, so the order of the rows does not matter; only the
    // enum's values do.
    std::pair<bool, uint32_t> const axSwitches[] = {
        {rxTuning.bStencilToSkin, XRay::kuSwitchStencilToSkin},
        {rxTuning.bIntersectInnerCapsule, XRay::kuSwitchIntersectInnerCapsule},
        {rxTuning.bRenderMuscle, XRay::kuSwitchRenderMuscle},
        {rxTuning.bRenderSkeleton, XRay::kuSwitchRenderSkeleton},
        {rxTuning.bBulletRespectsDepth, XRay::kuSwitchBulletRespectsDepth},
        {rxTuning.bSoftEdge, XRay::kuSwitchSoftEdge},
        {rxTuning.bRenderInnerCapsule, XRay::kuSwitchRenderInnerCapsule},
        {rxTuning.bRenderInnerOrgans, XRay::kuSwitchRenderInnerOrgans},
        {rxTuning.bIntersectCapsuleToSkin, XRay::kuSwitchIntersectCapsuleToSkin},
        {rxTuning.bResetDepthToOuterskin, XRay::kuSwitchResetDepthToOuterskin},
        {bInnerEnabled, XRay::kuSwitchInnerEnabled},
    };
    uint32_t uBits = 0;
    for (auto const& rxSwitch : axSwitches)
        uBits |= rxSwitch.first ? rxSwitch.second : 0u;
    return uBits;
}
} // namespace
} // namespace ZT_Platform_MeshRenderEffect_Local

bool ZT_Platform_MeshRenderEffect_XRay::FillConstants(ZT_MeshRenderEffect_XRay const& rxEffect, Constants& rxOut)
{
    using namespace ZT_Platform_MeshRenderEffect_Local;
    // Clearing first gives zero to all that is not written below: the last three switch words, the
    // eighth float of each light, and the shadow-read constants with their padding.
    rxOut = {};
    Tuning const& rxTuning = GetTuning();
    // The first three vectors each carry a scale factor in the fourth float, which saves separate
    // fields; the order must stay as the Constants struct lists it.
    Put(rxOut.m_afCapsuleStart, rxEffect.GetCapsuleStart(), rxEffect.GetSphereScaleFactor());
    Put(rxOut.m_afCapsuleEnd, rxEffect.GetCapsuleEnd(), rxEffect.GetMuscleSphereScaleFactor());
    Put(rxOut.m_afInnerPosition, rxEffect.GetInnerPosition(), rxEffect.GetInnerSphereScaleFactor());
    Put(rxOut.m_afMuscleScales, rxEffect.GetMuscle2SphereScaleFactor(), rxEffect.GetMuscle3SphereScaleFactor(),
        rxTuning.fBlackSphereScaleFactor, 0.0f);
    Put(rxOut.m_afCameraPosition, rxEffect.GetCameraPosition(), 0.0f);
    Put(rxOut.m_afSphereFade, rxTuning.fSphereFadeWidth, rxTuning.fSphereFadePower, rxTuning.fSphereFadeOffset, 0.0f);
    Put(rxOut.m_afInnerSphereFade, rxTuning.fInnerSphereFadeWidth, rxTuning.fInnerSphereFadePower,
        rxTuning.fInnerSphereFadeGradient, rxTuning.fInnerSphereFadeOffset);
    Put(rxOut.m_afInnerSphereColour, rxTuning.afInnerSphereColour[0], rxTuning.afInnerSphereColour[1],
        rxTuning.afInnerSphereColour[2], 0.0f);
    Put(rxOut.m_afLighting, rxTuning.fSHCameraMultiplier, rxTuning.fSHMultiplier, rxTuning.fSHOffset, 0.0f);
    // The classification comes from the shared victim state, not from rxEffect, and picks which
    // pair of level values is sent: vehicle or actor.
    bool const bVehicle = IsVehicleClassification(GetVictimClassification());
    Put(rxOut.m_afLevelLighting, bVehicle ? GetLevelSHMultiplierVehicle() : GetLevelSHMultiplierActor(),
        bVehicle ? GetLevelSHOffsetVehicle() : GetLevelSHOffsetActor(), 0.0f, 0.0f);
    // The inner capsule's bit is the only one taken from the effect itself; the other ten come
    // from the shared tuning.
    rxOut.m_auSwitches[0] = SwitchBits(rxTuning, rxEffect.IsInnerEnabled());
    Tolva_Matrix_3x3 const& rxViewer = Tolva_Camera::GetCurrentCamera().m_xOrientation;
    // Each light takes eight floats: direction in 0 to 2, specular in 3, colour in 4 to 6. The rig
    // is relative to the viewer, so the directions change with the current camera and the block
    // has to be filled anew for each draw.
    for (uint32_t u = 0; u < kuLights; ++u)
    {
        Light const& rxLight = GetCurrentLight(u);
        Put(rxOut.m_aafLights[u], GetLightDirection(rxLight, rxViewer), rxLight.m_fSpecular);
        for (uint32_t c = 0; c < 3; ++c)
            rxOut.m_aafLights[u][4 + c] = rxLight.m_afColour[c];
    }
    // The first light casts the victim's shadow, into a projector map.
    Tolva_AMatrix4x4 xShadow;
    // The answer is kept and returned, and the matrix is copied into the block either way; Render
    // uses the answer to decide whether the shadow pass runs at all.
    bool const bShadow =
        rxEffect.CalculateShadowMatrix(GetLightDirection(GetCurrentLight(0), rxViewer), kuShadowMapSize, xShadow);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rxOut.m_afShadowMatrix[4 * r + c] = xShadow(r, c);
    return bShadow;
}

// Turns the two angles into a unit vector in the viewer's frame, then rotates it by the viewer's
// orientation. Longitude 90 with latitude 0 gives about (-1, 0, 0), shining to the viewer's left;
// latitude 90 gives about (0, 1, 0), straight down because y points down.
Tolva_Vector_3 ZT_Platform_MeshRenderEffect_XRay::GetLightDirection(Light const& rxLight,
                                                                   Tolva_Matrix_3x3 const& rxViewer)
{
    constexpr float kfDegrees = 3.14159265358979f / 180.0f;
    float const fLongitude = rxLight.m_fLongitude * kfDegrees;
    float const fLatitude = rxLight.m_fLatitude * kfDegrees;
    // In the viewer's frame (x right, y down, z forward): from the right
    // shines left, from above shines down.
    Tolva_Vector_3 const xLocal(-std::sin(fLongitude) * std::cos(fLatitude), std::sin(fLatitude),
                                std::cos(fLongitude) * std::cos(fLatitude));
    return rxViewer.Transform(xLocal);
}

// Fills the constants once so that all three passes agree on camera, lights and switches. The two
// unnamed arguments are not used.
void ZT_Platform_MeshRenderEffect_XRay::Render(Tolva_Animation const& rxAnimation, unsigned int, unsigned int) const
{
    using namespace ZT_Platform_MeshRenderEffect_Local;
    XRayConstants xConstants;
    // FillConstants has to run first: it also answers whether there is a shadow matrix to draw
    // with.
    bool const bShadow = XRay::FillConstants(*this, xConstants);
    RenderGeometryBuffer(*this, rxAnimation, xConstants);
    if (bShadow)
        RenderShadow(*this, rxAnimation, xConstants);
    RenderTransparent(rxAnimation, xConstants);
}

// ---- ZT_Platform_MeshRenderEffect_Silhouette -------------------------------

void ZT_Platform_MeshRenderEffect_Silhouette::Initialise()
{
    ZT_Platform_MeshRenderEffect_Local::g_pxSilhouettePipeline = Tolva_RUVO::GetPipeline(kuPipelineHash, 0);
}

void ZT_Platform_MeshRenderEffect_Silhouette::Shutdown()
{
    // Only the pointer is dropped; HasPipeline answers false and Render returns early until
    // Initialise runs again.
    ZT_Platform_MeshRenderEffect_Local::g_pxSilhouettePipeline = nullptr;
}

bool ZT_Platform_MeshRenderEffect_Silhouette::HasPipeline()
{
    return ZT_Platform_MeshRenderEffect_Local::g_pxSilhouettePipeline != nullptr;
}

void ZT_Platform_MeshRenderEffect_Silhouette::Render(Tolva_Animation const& rxAnimation, unsigned int,
                                                     unsigned int) const
{
    using namespace ZT_Platform_MeshRenderEffect_Local;
    mtl::Pipeline const* const pxPipeline = g_pxSilhouettePipeline;
    // Both tests come before BeginPass, so a missing pipeline or a model without skins does not
    // take and submit an empty command buffer.
    if (!pxPipeline || ZT_Platform_EffectDrawing::SlotLimit(rxAnimation) == 0)
        return;
    mtl::CommandBuffer* const pxBuffer =
        ZT_Platform_EffectDrawing::BeginPass("Silhouette", Tolva_RUVO_Graphics::GetHDRLightingTargetSetup());
    if (!pxBuffer)
        return;
    SilhouetteConstants xConstants = {};
    unsigned int const uValue = GetValue();
    // 0xAARRGGBB: red from bit 16, green 8, blue 0, alpha 24.
    constexpr uint32_t kauShifts[4] = {16, 8, 0, 24};
    // Each byte is scaled from 0-255 to 0-1. For 0x80FF4000, red is 0xFF = 1.0, green 0x40 = 64 /
    // 255, about 0.25, blue 0, and alpha 0x80 = 128 / 255, about 0.5.
    for (uint32_t c = 0; c < 4; ++c)
        xConstants.m_afColour[c] = static_cast<float>((uValue >> kauShifts[c]) & 0xFFu) / 255.0f;
    for (uint32_t u = 0; u < 3; ++u)
        xConstants.m_afWeights[u] = GetWeight(u);
    // The mode travels as a float in the spare fourth component, so the block stays at two
    // vectors.
    xConstants.m_afWeights[3] = static_cast<float>(GetMode());
    mtl::DynamicConstantBuffer<SilhouetteConstants> xBlock;
    // The range names every slot; DrawSkinSlots trims it to the model's limit and skips slots that
    // have no record or lack a vertex or index buffer.
    if (ZT_Platform_EffectDrawing::WriteConstants(*pxBuffer, xConstants, xBlock))
        ZT_Platform_EffectDrawing::DrawSkinSlots(*pxBuffer, pxPipeline, &xBlock, rxAnimation, 0,
                                                 Tolva_Animation::kuMaxSkinSlots);
    // Runs even when no constants could be written, since the buffer is already recording and must
    // be ended and submitted.
    ZT_Platform_EffectDrawing::EndPass(*pxBuffer, kuRenderOrder, kuGPUProfileIndex);
}
