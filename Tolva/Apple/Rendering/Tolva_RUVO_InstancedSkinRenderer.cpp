// The instanced skin renderer on the Metal device layer: the frame's instance
// buffer and its blocks, the far-to-near animation list, the opaque draw list
// and its walk into the geometry-buffer child, the transparent strips through
// the forward skin context, the fill tasks and the shadow entry points.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_ForwardSkinContext.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_Platform_Animation_RenderCache.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_RUVO_InstancedSkinRenderer_Local
{
namespace
{
using ISR = Tolva_RUVO_InstancedSkinRenderer;
using Strip = Tolva_RUVO_InstanceSkinRendererStrip;
using Material = Tolva_MaterialResponse const*;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;
using Setting = RUVO::Sampler::Setting;

// The draw-list child gets this sampler once before the walk. A shadow buffer gets it again for
// each animation, because RenderShadow_Internal binds everything it needs itself.
constexpr Setting kxInstanceSampler{5, 0};
// Block offsets are counted in rows. Writing multiplies them by this to step a float pointer,
// while binding multiplies them by kuRowBytes to get bytes.
constexpr uint32_t kuFloatsPerRow = 4;
constexpr char const* kszInstanceBlocksMarker = "Tolva_RUVO_InstancedSkinBlocks";

constexpr auto const& kauOpaqueFamilies = ISR::kauOpaquePipelineHashes;
constexpr auto const& kauDecalHashes = ISR::kauDecalPipelineHashes;
constexpr auto const& kauShadowHashes = ISR::kauShadowPipelineHashes;
constexpr uint32_t kuShadowRows = ISR::kuShadowPipelineRows;
// Views 0 to 4 are cascades. Their pipelines follow the two rows of the light views: opaque in
// rows 2 to 6, alpha-tested in rows 7 to 11.
constexpr int32_t kiCascades = 5;

// These bits are ORed on top of the mask that CombineShaderHashes returns for the two materials.
// Variation sets at most one of the first two and at most one of the last two.
constexpr uint64_t kuVariationDefaultSecond = 1ull << 40;
constexpr uint64_t kuVariationDamageMap = 1ull << 41;
constexpr uint64_t kuVariationModeB4 = 1ull << 42;
constexpr uint64_t kuVariationModeB3 = 1ull << 43;

// The one state shared by the frame steps, the fill tasks and the shadow recorders. BeginFrame
// rewinds it, AddAnimation fills the lists, FillContexts consumes them, and EndFrame fills the
// remaining blocks and clears the counts. Lists keep stale entries past their counts, so the
// counts decide what is valid.
struct State
{
    // Written in the order of adding and then sorted far to near by FillContexts. After that sort,
    // an index here no longer names the same animation as the same index in the streaming list.
    Tolva_RUVO_AnimationSortItem m_axAnimationSortArray[ISR::kuMaxAnimations];
    Tolva_Animation const* m_apxAnimationTextureStreaming[ISR::kuMaxAnimations] = {};
    // Records stay where they were added. Sorting only permutes m_auDrawOrder, so a record's index
    // stays equal to its insertion position.
    Strip m_axOpaqueDrawList[ISR::kuMaxOpaqueStrips];
    // Positions of the draw list's records in draw order.
    uint32_t m_auDrawOrder[ISR::kuMaxOpaqueStrips] = {};
    // The animation that owns each block, in order of allocation. RemoveAnimation nulls an entry
    // instead of closing the gap, so block indices already handed to the fill tasks stay valid.
    Tolva_Animation const* m_apxAnimsInInstanceBuffer[ISR::kuMaxAnimations] = {};
    BufferPtr m_pxInstanceBuffer;
    // Mapped again by each BeginFrame. While it is null, blocks are still allocated but FillBlocks
    // writes nothing.
    float* m_pfMappedStructuredBuffer = nullptr;
    // The next free row of the instance buffer, counted in rows and not in bytes.
    uint32_t m_uInstanceBufferOffset = 0;
    uint32_t m_uNumberOfAnimsRendered = 0;
    uint32_t m_uNumberOfOpaqueStripsRendered = 0;
    // Blocks of the frame; those from m_uFirstUnfilledBlock on are not
    // filled yet (the fill task array takes them in turn).
    uint32_t m_uNumberOfAnimsInInstanceBuffer = 0;
    uint32_t m_uFirstUnfilledBlock = 0;
    // Block index at which the submitted task array starts. The tasks get indices counted from
    // zero and add this to them.
    uint32_t m_uFillTaskFirst = 0;
    // True from the end of BeginFrame until KickOffThreadedProcessing. It gates the sorted list
    // only; skybox animations are handled before it is looked at.
    bool m_bSafeToAddAnimations = false;
    bool m_bFillBufferTaskSubmitted = false;
    // The geometry-buffer child for this frame, fetched in BeginFrame and dropped when
    // FillContexts has recorded into it.
    mtl::ChildCommandBuffer* m_pxInstancedSkinContext = nullptr;
    // The command buffer of the latest BeginShadow. RenderShadow draws into it and does nothing
    // while it is null.
    mtl::CommandBuffer* m_pxInstancedShadowContext = nullptr;
    // The cascade index, or -1 for a light's view, whose matrix is already bound by its pass.
    int32_t m_iShadowView = -1;
    mtl::Pipeline* m_pxOpaqueShadowPipeline = nullptr;
    mtl::Pipeline* m_pxAlphaShadowPipeline = nullptr;
    // The last shadow pipeline set on the current buffer, kept to avoid setting it again.
    // BeginShadow clears it, since a new buffer starts without that pipeline.
    mtl::Pipeline* m_pxCurrentShadowPipeline = nullptr;
    // Indexed by OpaqueEntry, as the decal array is by DecalEntry. The shadow array holds a near
    // and far pair for each row.
    mtl::Pipeline* m_apxOpaquePipelines[16] = {};
    mtl::Pipeline* m_apxDecalPipelines[8] = {};
    mtl::Pipeline* m_apxShadowPipelines[2 * kuShadowRows] = {};
    std::unique_ptr<Tolva_Task_Array> m_pxFillBufferTask;
    Tolva_RUVO_ForwardSkinContext m_xTransparentContext;
    Tolva_RUVO_ForwardSkinContext m_xSkyboxContext;
};
State g_xState;
// Guards the block list and the row offset. Shadow recorders may allocate blocks from several
// threads, and RemoveAnimation takes it to clear entries of the same list.
Tolva_Mutex g_xGetInstanceBufferOffsetMutex;

// Straight-line distance from the current camera to the animation's root, whose translation is row
// 3 of the root transform. A difference of (3, 0, 4) gives 5. The result is never negative, which
// MakeSortKey relies on for its ordering.
float CameraDistance(Tolva_Animation const& rxAnimation)
{
    Tolva_Vector_3 const& rxCamera = Tolva_Camera::GetCurrentCamera().m_xPosition;
    float const* const pfTranslation = rxAnimation.GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
    float const dx = pfTranslation[0] - rxCamera.x;
    float const dy = pfTranslation[1] - rxCamera.y;
    float const dz = pfTranslation[2] - rxCamera.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// No cutscene takes the camera on this platform yet, so the switch alone decides.
bool FarVariant(Tolva_Animation const* pxAnimation) { return pxAnimation && pxAnimation->GetFarShading(); }

Tolva_Hierarchy_Skin const* SlotSkin(Tolva_Animation const& rxAnimation, uint32_t uSlot)
{
    return rxAnimation.GetSkinSlot(uSlot);
}

// The detail level of a skin at a distance: null past its draw distance, else
// the last skin of its chain whose switch distance is not above the distance.
Tolva_Hierarchy_Skin const* DetailSkin(Tolva_Hierarchy_Skin const* pxSkin, float fDistance)
{
    // A draw distance of zero or less means no limit. With a limit of 50, a skin at exactly 50 is
    // still drawn and one at 51 is not. Only the first skin of the chain is tested.
    if (!pxSkin || (pxSkin->m_fDrawDistance > 0.0f && pxSkin->m_fDrawDistance < fDistance))
        return nullptr;
    // The walk stops at the first skin that switches in farther away, so the chain must be ordered
    // by rising switch distance. With switch distances 20 and 60, a distance of 30 picks the skin
    // for 20, and exactly 20 picks it as well.
    while (pxSkin->m_pxNextLOD && !(pxSkin->m_pxNextLOD->m_fLODValue > fDistance))
        pxSkin = pxSkin->m_pxNextLOD;
    return pxSkin;
}

void BindGeometry(mtl::BindingCommands& rxBuffer, Tolva_RUVO_Skin const& rxSkin)
{
    if (mtl::Buffer const* const pxVertices = rxSkin.GetVertexBuffer())
        rxBuffer.CmdSetVertexBuffer(*pxVertices, 0);
    if (mtl::Buffer const* const pxIndices = rxSkin.GetIndexBuffer())
        rxBuffer.CmdSetIndexBuffer(*pxIndices);
}

// Binds at the place the caller's last CmdBeginBind opened: (0, 0) in the draw list, (2, 0) in the
// shadow views.
void BindUnpackConstants(mtl::BindingCommands& rxBuffer, Tolva_RUVO_Skin const& rxSkin)
{
    if (mtl::ImmutableConstantBuffer_Base const* const pxUnpack = rxSkin.GetUnpackConstantBuffer())
        rxBuffer.CmdBindConstantBuffer(*pxUnpack);
}

// Binds the animation's window of the instance buffer.
void BindInstanceWindow(mtl::BindingCommands& rxBuffer, uint32_t uOffset, Tolva_Animation const& rxAnimation)
{
    // The offset arrives in rows and the size follows from the bone count, so the shader sees this
    // animation's block from its start. The caller must have opened the binding with CmdBeginBind
    // first.
    if (mtl::Buffer const* const pxBuffer = g_xState.m_pxInstanceBuffer.get())
        rxBuffer.CmdBindConstantBuffer(*pxBuffer, uOffset * ISR::kuRowBytes, ISR::GetBindBytes(rxAnimation.GetBoneCount()));
}

// Builds the shader variation mask for one record: the combined hashes of both materials, plus
// bits for the second material, damage map and mode word. WalkDrawList hands the result to the
// pipeline.
uint64_t Variation(Strip const& rxStrip)
{
    uint64_t uMask = Tolva_MaterialResponse_System::CombineShaderHashes(rxStrip.m_pxMaterial, rxStrip.m_pxSecondMaterial,
                                                                       false, false);
    bool const bDefaultSecond =
        rxStrip.m_pxSecondMaterial &&
        rxStrip.m_pxSecondMaterial->m_uHash == Tolva_MaterialResponse_System::kuDefaultMaterialHash;
    // The default second material takes precedence: an animation with an active damage map does
    // not get the damage bit while its second material is the default one.
    if (bDefaultSecond)
        uMask |= kuVariationDefaultSecond;
    else if (rxStrip.m_pxAnimation && rxStrip.m_pxAnimation->GetDamageMapActive())
        uMask |= kuVariationDamageMap;
    uint32_t const uModeB = rxStrip.m_pxMaterial ? rxStrip.m_pxMaterial->GetModeWord() : 0;
    if (uModeB == 3)
        uMask |= kuVariationModeB3;
    else if (uModeB == 4)
        uMask |= kuVariationModeB4;
    return uMask;
}

// Draws one record with the state already set on the child, adding only what belongs to the record
// itself: its instance window and its index range.
void DrawRecord(mtl::ChildCommandBuffer& rxChild, Strip const& rxStrip, uint32_t uPosition)
{
    rxChild.CmdBeginBind(3, 0);
    BindInstanceWindow(rxChild, rxStrip.m_uInstanceOffset, *rxStrip.m_pxAnimation);
    rxChild.CmdSetIndexRange(rxStrip.m_pxStrip->m_uFirstIndex, rxStrip.m_pxStrip->m_uIndexCount);
    // The base instance is the position in draw order, not the position at which the record was
    // added.
    rxChild.GetDrawState().m_uBaseInstance = uPosition;
    rxChild.CmdDraw(1);
}

// Records the sorted draw list, changing only the state that differs from
// the previous record's.
void WalkDrawList(mtl::ChildCommandBuffer& rxChild, Strip const* pxRecords, uint32_t const* puOrder, uint32_t uCount)
{
    // Goes through the order array, so the records themselves are never moved.
    auto const Record = [pxRecords, puOrder](uint32_t u) -> Strip const& { return pxRecords[puOrder[u]]; };
    mtl::Pipeline const* pxPipeline = nullptr;
    Tolva_RUVO_Skin const* pxSkin = nullptr;
    MTL::Buffer* pxDynamicBuffer = nullptr;
    // Starts at an offset that no record begins with, so even a null buffer with offset 0 counts
    // as a change on the first record and gets bound.
    uint32_t uDynamicOffset = 0xFFFFFFFFu;
    Material pxMaterial = nullptr;
    Material pxSecond = nullptr;
    // Makes the first record set its material constants whatever the starting null pointers
    // compare equal to.
    bool bMaterialSet = false;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Strip const& rxStrip = Record(u);
        // Each turn first draws the record before it, while the child still holds that record's
        // state, and only then changes state for the current one. Moving this draw below the
        // changes would draw the previous strip with the next one's pipeline and materials.
        if (u)
            DrawRecord(rxChild, Record(u - 1), u - 1);
        bool const bPipelineChanged = rxStrip.m_pxPipeline != pxPipeline;
        if (bPipelineChanged)
        {
            pxPipeline = rxStrip.m_pxPipeline;
            if (pxPipeline)
                rxChild.CmdSetPipeline(*pxPipeline);
        }
        if (rxStrip.m_pxSkin != pxSkin)
        {
            pxSkin = rxStrip.m_pxSkin;
            BindGeometry(rxChild, *pxSkin);
            rxChild.CmdBeginBind(0, 0);
            BindUnpackConstants(rxChild, *pxSkin);
        }
        // Buffer and offset are compared together, because two records may have their constants in
        // one buffer at different offsets.
        if (rxStrip.m_pxDynamicConstantsBuffer != pxDynamicBuffer || rxStrip.m_uDynamicConstantsOffset != uDynamicOffset)
        {
            pxDynamicBuffer = rxStrip.m_pxDynamicConstantsBuffer;
            uDynamicOffset = rxStrip.m_uDynamicConstantsOffset;
            rxChild.CmdBeginBind(1, 0);
            mtl::MtlBufferAndOffset const xMemory{pxDynamicBuffer, uDynamicOffset};
            mtl::DynamicConstantBuffer_Base::Bind(rxChild, xMemory, sizeof(Tolva_RUVO_DynamicMaterialConstants), false,
                                                  false);
        }
        // A new pipeline also enters here, even with unchanged materials, because the shader
        // variation is selected on the pipeline and has to be chosen again.
        if (!bMaterialSet || rxStrip.m_pxMaterial != pxMaterial || rxStrip.m_pxSecondMaterial != pxSecond ||
            bPipelineChanged)
        {
            bMaterialSet = true;
            pxMaterial = rxStrip.m_pxMaterial;
            pxSecond = rxStrip.m_pxSecondMaterial;
            Tolva_RUVO_MaterialResponse_System::SetSkinMaterialConstants(rxChild, pxMaterial, pxSecond, 1u);
            if (pxPipeline)
                pxPipeline->BindShaderVariation(&rxChild, Variation(rxStrip));
        }
    }
    // The loop always lags one draw behind, so the last record is still owed here. With three
    // records the loop draws 0 and 1, and this draws 2.
    if (uCount)
        DrawRecord(rxChild, Record(uCount - 1), uCount - 1);
}

// The opaque pipeline entry of a material.
uint32_t OpaqueEntry(Tolva_MaterialResponse const& rxMaterial, bool bFar, bool bTessellate)
{
    // Each property adds its own bit, so each combination has its own entry. A near, untessellated
    // material without texture 7 and with mode 4 gives 1 + 4 = 5, which Initialise filled from
    // family 5 / 2 = 2 with second argument 1.
    return (rxMaterial.HasTexture(7) ? 0u : 1u) + (bFar ? 2u : 0u) + (rxMaterial.GetModeWord() == 4 ? 4u : 0u) +
           (bTessellate ? 8u : 0u);
}

uint32_t DecalEntry(Tolva_MaterialResponse const& rxMaterial, bool bTessellate)
{
    // A decal with texture 1 and a non-zero blend mode, not tessellated, gives 1 + 2 = 3. Distance
    // plays no part here, unlike in OpaqueEntry.
    return (rxMaterial.HasTexture(1) ? 1u : 0u) + (rxMaterial.GetBlendMode() != 0 ? 2u : 0u) + (bTessellate ? 4u : 0u);
}

// One animation: its opaque strips into the draw list and its transparent
// strips drawn through the transparent context (the skybox form only lights it).
template <bool bSkybox>
void RenderAnimation(Tolva_Animation const& rxAnimation, float fDistance, uint32_t uRenderFlags, uint32_t uFirstSlot,
                     uint32_t uEndSlot)
{
    State& x = g_xState;
    // An empty first slot skips the whole animation, and does so before an instance block is spent
    // on it.
    if (!SlotSkin(rxAnimation, uFirstSlot))
        return;
    uint32_t uInstanceOffset = 0;
    // Takes this frame's block, allocating it on first use. When the blocks or rows have run out,
    // the animation is not drawn at all, since its strips would have no bones to read.
    if (!rxAnimation.m_xRenderCache.GetInstanceBufferOffset(uInstanceOffset, rxAnimation))
        return;
    // The block is filled later by FillBlocks, which reads these flags back from the cache to
    // choose the lighting.
    rxAnimation.m_xRenderCache.SetRenderFlags(uRenderFlags);
    bool bTessellate = false;
    Tolva_RUVO_ForwardSkinContext& rxContext = x.m_xTransparentContext;
    if constexpr (!bSkybox)
    {
        // Measured to the near side of the bounding sphere instead of its centre: a distance of 12
        // with a radius of 2 tests 10. One answer holds for all strips of the animation.
        bTessellate = Tolva_RUVO_Graphics::ShouldTessellateAtDistance(fDistance - rxAnimation.m_fBoundingSphereRadius);
        // The transparent context is shared by all animations, so strips gathered for the previous
        // one have to go before this one adds its own.
        rxContext.ClearStrips();
    }
    // The far variant needs both the animation's switch and a distance beyond the limit. At
    // exactly the limit the near pipelines are still used.
    bool const bFarOpaque = FarVariant(&rxAnimation) && fDistance > ISR::kfFarOpaqueDistance;
    for (uint32_t uSlot = uFirstSlot; uSlot < uEndSlot; ++uSlot)
    {
        // Each slot picks its own detail level, so the slots of one animation can be at different
        // levels at the same distance.
        Tolva_RUVO_Skin* const pxSkin =
            Tolva_RUVO_Skin_Renderer::GetSkin(DetailSkin(SlotSkin(rxAnimation, uSlot), fDistance));
        if (!pxSkin)
            continue;
        // A skin goes in whole or not at all. The test counts every strip it has, including hidden
        // and transparent ones that would take no record, which keeps the write below in range
        // without a check per strip. Later slots are dropped as well, but strips already gathered
        // are still drawn.
        if (x.m_uNumberOfOpaqueStripsRendered + pxSkin->GetStripCount() > ISR::kuMaxOpaqueStrips)
            break;
        for (uint32_t s = 0; s < pxSkin->GetStripCount(); ++s)
        {
            Tolva_RUVO_Skin_Strip& rxStrip = pxSkin->GetStrip(s);
            if (!rxStrip.ShouldRenderStrip(rxAnimation))
                continue;
            Material const pxMaterial = pxSkin->GetStripMaterial(s, 0, rxAnimation);
            if (!pxMaterial || pxMaterial->GetDontRender())
                continue;
            Material const pxSecond = pxSkin->GetStripMaterial(s, 1, rxAnimation);
            // In the skybox form no strip gets past this point. What remains of the call is the
            // instance block and the render flags, which are enough for the fill step to light it.
            if constexpr (bSkybox)
                continue;
            // Bit 0 of the material flags marks a decal. Decals go into the opaque list even when
            // they blend; other blending materials go to the transparent context.
            bool const bDecal = (pxMaterial->m_uFlags & 1u) != 0;
            if (pxMaterial->GetBlendMode() == 0 || bDecal)
            {
                rxStrip.m_fDistance = fDistance;
                uint32_t const uPosition = x.m_uNumberOfOpaqueStripsRendered++;
                Strip& rxRecord = x.m_axOpaqueDrawList[uPosition];
                // Equal to the record's index, which SortStrips needs to turn a sorted tie-break
                // back into an index.
                rxRecord.m_uInsertionPosition = uPosition;
                // Cleared because the slot may hold last frame's values. PrepareRecords fills in
                // the real buffer and offset before the list is walked.
                rxRecord.m_pxDynamicConstantsBuffer = nullptr;
                rxRecord.m_uDynamicConstantsOffset = 0;
                rxRecord.m_pxPipeline = bDecal ? x.m_apxDecalPipelines[DecalEntry(*pxMaterial, bTessellate)]
                                               : x.m_apxOpaquePipelines[OpaqueEntry(*pxMaterial, bFarOpaque, bTessellate)];
                // Keyed by this animation's own distance: the strip's field is
                // shared by every animation of the skin.
                rxRecord.m_uSortKey = ISR::MakeSortKey(bDecal, bTessellate, fDistance);
                rxRecord.m_pxMaterial = pxMaterial;
                rxRecord.m_pxSecondMaterial = pxSecond;
                rxRecord.m_pxStrip = &rxStrip;
                // The record borrows the animation, skin, strip and materials. They have to stay
                // alive until WalkDrawList has recorded it.
                rxRecord.m_pxAnimation = &rxAnimation;
                rxRecord.m_pxSkin = pxSkin;
                rxRecord.m_uInstanceOffset = uInstanceOffset;
                rxRecord.m_fDistance = fDistance;
            }
            else
                rxContext.AddStrip(pxSkin, &rxStrip, pxMaterial, pxSecond);
        }
    }
    if constexpr (!bSkybox)
    {
        // Lighting is only computed when something transparent was gathered. The strips are drawn
        // right here, so their order between animations is the far-to-near order in which
        // FillContexts calls this function.
        if (rxContext.GetStripCount())
        {
            Tolva_SphericalHarmonics_Order2_RGB xDynamic;
            rxAnimation.UpdateDynamicLighting(xDynamic, uRenderFlags);
            Tolva_SphericalHarmonics_Order2_RGB const xStatic = rxAnimation.UpdateStaticLighting(uRenderFlags);
            rxContext.RenderTransparentStrips(&rxAnimation, bTessellate, xStatic, xDynamic);
        }
    }
}

// The records' dynamic material constants in the child's memory.
void PrepareRecords(mtl::ChildCommandBuffer& rxChild)
{
    State& x = g_xState;
    for (uint32_t u = 0; u < x.m_uNumberOfOpaqueStripsRendered; ++u)
    {
        Strip& rxRecord = x.m_axOpaqueDrawList[u];
        // Neutral starting values. The update below gets them by reference and changes what the
        // materials and the animation call for.
        Tolva_RUVO_DynamicMaterialConstants xConstants{{0, 0, 0}, 0, {1, 1, 1}, 1, {1, 1, 0, 0}, {0, 0, 0, 0}};
        Tolva_RUVO_MaterialResponse_System::UpdateDynamicMaterialParameters(
            rxRecord.m_pxMaterial, rxRecord.m_pxSecondMaterial, rxRecord.m_pxAnimation, xConstants);
        mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> xBlock;
        // Update can return null when there is no memory for the block, and then the constants are
        // not written.
        if (Tolva_RUVO_DynamicMaterialConstants* const pxOut = xBlock.Update(rxChild))
            *pxOut = xConstants;
        // Kept in the record, which WalkDrawList compares and binds from. This has to run before
        // the walk, but not before the sort, because the sort does not read these fields.
        rxRecord.m_pxDynamicConstantsBuffer = xBlock.GetBuffer();
        rxRecord.m_uDynamicConstantsOffset = xBlock.GetOffset();
    }
}

// Writes the blocks from uFirst up to but not including uEnd. Used by the fill tasks, by
// SubmitFillBufferTask when there is no task array, and by EndFrame for late blocks. Ranges that
// run at the same time must not overlap.
void FillBlocks(uint32_t uFirst, uint32_t uEnd)
{
    State& x = g_xState;
    if (!x.m_pfMappedStructuredBuffer)
        return;
    // Entries cleared by RemoveAnimation are skipped, so their rows keep whatever was there, and
    // nothing that gets drawn refers to them.
    for (uint32_t u = uFirst; u < uEnd; ++u)
        if (Tolva_Animation const* const pxAnimation = x.m_apxAnimsInInstanceBuffer[u])
        {
            Tolva_Platform_Animation_RenderCache const& rxCache = pxAnimation->m_xRenderCache;
            // Rows become floats here: a block at row 10 starts at float 40.
            rxCache.FillInstanceData(x.m_pfMappedStructuredBuffer + rxCache.GetInstanceOffset() * kuFloatsPerRow,
                                     *pxAnimation, true, rxCache.GetRenderFlags());
        }
}

// Draws the casting strips of one animation into the current shadow buffer. BeginShadow has to
// come first, since it sets the buffer, the view and the two pipelines used here.
void RenderShadow_Internal(Tolva_Animation const& rxAnimation, uint32_t uFirstSlot, uint32_t uEndSlot)
{
    State& x = g_xState;
    mtl::CommandBuffer* const pxBuffer = x.m_pxInstancedShadowContext;
    if (!pxBuffer || !SlotSkin(rxAnimation, uFirstSlot))
        return;
    uint32_t uOffset = 0;
    // May allocate the block here, for instance for a caster outside the camera's view that was
    // never added to the draw list. If that happens after the fill tasks were submitted, EndFrame
    // fills the block.
    if (!rxAnimation.m_xRenderCache.GetInstanceBufferOffset(uOffset, rxAnimation))
        return;
    pxBuffer->CmdBeginBind(2, 1);
    BindInstanceWindow(*pxBuffer, uOffset, rxAnimation);
    pxBuffer->CmdBindSampler(0, kxInstanceSampler);
    // Detail is chosen by distance to the camera, not to the light, so the shadow is cast by the
    // same detail level as the body drawn from that camera.
    float const fDistance = CameraDistance(rxAnimation);
    for (uint32_t uSlot = uFirstSlot; uSlot < uEndSlot; ++uSlot)
    {
        Tolva_RUVO_Skin* const pxSkin =
            Tolva_RUVO_Skin_Renderer::GetSkin(DetailSkin(SlotSkin(rxAnimation, uSlot), fDistance));
        if (!pxSkin)
            continue;
        BindGeometry(*pxBuffer, *pxSkin);
        pxBuffer->CmdBeginBind(2, 0);
        BindUnpackConstants(*pxBuffer, *pxSkin);
        for (uint32_t s = 0; s < pxSkin->GetStripCount(); ++s)
        {
            Tolva_RUVO_Skin_Strip const& rxStrip = pxSkin->GetStrip(s);
            if (!rxAnimation.GetSkinElementVisibility(rxStrip.m_iElement))
                continue;
            Material const pxMaterial = pxSkin->GetStripMaterial(s, 0, rxAnimation);
            if (!pxMaterial || pxMaterial->GetDontCastShadow())
                continue;
            Material const pxSecond = pxSkin->GetStripMaterial(s, 1, rxAnimation);
            // The opaque pipeline is the default. Only a material with texture 3 needs the alpha
            // pipeline, together with the texture and UV animation it samples with.
            mtl::Pipeline* pxPipeline = x.m_pxOpaqueShadowPipeline;
            if (pxMaterial->HasTexture(3))
            {
                pxBuffer->CmdBeginBind(0, 0);
                Tolva_RUVO_MaterialResponse_System::UpdateAndBindUVAnimationParams(
                    *pxBuffer, pxMaterial, pxSecond, &rxAnimation.m_xTextureAnimationController);
                Tolva_RUVO_MaterialResponse_System::BindMaterialTexture(*pxBuffer, pxMaterial, 3);
                pxPipeline = x.m_pxAlphaShadowPipeline;
            }
            // Both pipelines are null for a view past the cascades, so its strips end here without
            // a draw.
            if (!pxPipeline)
                continue;
            // Consecutive strips mostly share a pipeline, so it is set only on a change. The
            // remembered one is also valid across animations in the same view.
            if (pxPipeline != x.m_pxCurrentShadowPipeline)
            {
                pxBuffer->CmdSetPipeline(*pxPipeline);
                x.m_pxCurrentShadowPipeline = pxPipeline;
            }
            pxBuffer->CmdBeginBind(0, 2);
            // A cascade binds its own matrix; a light's view keeps the one its
            // pass bound.
            if (x.m_iShadowView >= 0)
                if (Tolva_AMatrix4x4 const* const pxMatrices = Tolva_CSM::GetShadowMatrices())
                    Tolva_RUVO_Shadows::UpdateAndBindViewProjectionMatrix(*pxBuffer, pxMatrices[x.m_iShadowView]);
            Tolva_RUVO_MaterialResponse_System::UpdateAndBindUVAnimationParams(
                *pxBuffer, pxMaterial, pxSecond, &rxAnimation.m_xTextureAnimationController);
            pxBuffer->CmdSetIndexRange(rxStrip.m_uFirstIndex, rxStrip.m_uIndexCount);
            pxBuffer->CmdDraw(1);
        }
    }
}

// Draws an attachment's animation into the shadow view being recorded.
class AttachmentShadowCaster : public Tolva_AnimationAttachment_RenderCB
{
public:
    // Goes through the public RenderShadow, which visits the attachments of this animation in
    // turn. A rider on a mount that holds a sword therefore casts down to the sword from a single
    // call on the mount. The second argument is not used.
    void RenderAnimation(Tolva_Animation* pxAnimation, unsigned int) override { ISR::RenderShadow(pxAnimation); }
};

// Adapts the shadow system's unsigned view index. 0xFFFFFFFF turns into -1, which BeginShadow
// takes as a light's view.
void BeginShadowDrawer(mtl::CommandBuffer& rxBuffer, Tolva_Animation* pxAnimation, unsigned int uView)
{
    ISR::BeginShadow(rxBuffer, pxAnimation, static_cast<int32_t>(uView));
}

void RenderShadowDrawer(Tolva_Animation* pxAnimation) { ISR::RenderShadow(pxAnimation); }

// What decides between records of equal keys, compared in order: pipeline,
// material, second material and strip by address (one fixed total order),
// then insertion position.
struct Tie
{
    // Filled by TieOf in order of importance. Addresses are held as integers because comparing
    // unrelated pointers with less-than has no guaranteed result.
    uintptr_t m_auIdentity[4];
    uint32_t m_uPosition;

    // The first differing address decides. Positions are unique within a list, so two different
    // records never compare equal and the unstable std::sort still has just one possible result.
    bool operator<(Tie const& rxOther) const
    {
        for (int i = 0; i < 4; ++i)
            if (m_auIdentity[i] != rxOther.m_auIdentity[i])
                return m_auIdentity[i] < rxOther.m_auIdentity[i];
        return m_uPosition < rxOther.m_uPosition;
    }
};

Tie TieOf(Strip const& rxStrip)
{
    return {{reinterpret_cast<uintptr_t>(rxStrip.m_pxPipeline), reinterpret_cast<uintptr_t>(rxStrip.m_pxMaterial),
             reinterpret_cast<uintptr_t>(rxStrip.m_pxSecondMaterial), reinterpret_cast<uintptr_t>(rxStrip.m_pxStrip)},
            rxStrip.m_uInsertionPosition};
}

// Waits on the task array whether or not the submitted flag is set, unlike WaitFillBufferTask.
// Shutdown and RemoveAnimation use it before they take away what the tasks read.
void WaitForTasks()
{
    State& x = g_xState;
    if (x.m_pxFillBufferTask)
        x.m_pxFillBufferTask->YieldUntilTaskFinished(true);
}
}  // namespace
}  // namespace Tolva_RUVO_InstancedSkinRenderer_Local

// ---------------------------------------------------------------------------
// Render cache: the animation's instance block.

bool Tolva_Platform_Animation_RenderCache::GetInstanceBufferOffset(uint32_t& ruOffset,
                                                                   Tolva_Animation const& rxAnimation)
{
    // The fast path without a lock. A stamp equal to the current frame means the block is already
    // allocated, and the acquire load pairs with the release store in AllocateInstanceBlock, so
    // the offset read next is the one written before the stamp.
    if (m_uInstanceFrameStamp.load(std::memory_order_acquire) == GetBoneFrameCount())
    {
        ruOffset = m_uInstanceOffset;
        return true;
    }
    return Tolva_RUVO_InstancedSkinRenderer::AllocateInstanceBlock(rxAnimation, ruOffset);
}

void Tolva_Platform_Animation_RenderCache::FillInstanceData(float* pfBlock, Tolva_Animation const& rxAnimation,
                                                            bool bLit, uint32_t uRenderFlags) const
{
    // Writes one block in the layout the shader reads: lighting in rows 0 to 3, the root transform
    // from row 4 and the bones from row 7. The memory must hold the rows that GetBlockRows gave
    // for this bone count.
    if (!pfBlock)
        return;
    // Rows 0-3: static lighting (per colour channel c1, c2, c3, c0: the
    // shader reads the constant term from the fourth lane) and its brightest
    // direction; zero for a block filled unlit.
    std::memset(pfBlock, 0, 4 * 4 * sizeof(float));
    if (bLit)
    {
        Tolva_SphericalHarmonics_Order2_RGB const xStatic = rxAnimation.UpdateStaticLighting(uRenderFlags);
        for (uint32_t c = 0; c < 3; ++c)
        {
            // Each channel has four coefficients in a row, with the constant term first. Green (c
            // = 1) reads coefficients 4 to 7 and stores them as 5, 6, 7, 4.
            float const* const pfChannel = xStatic.afCoefficients + 4 * c;
            float* const pfRow = pfBlock + 4 * c;
            pfRow[0] = pfChannel[1];
            pfRow[1] = pfChannel[2];
            pfRow[2] = pfChannel[3];
            pfRow[3] = pfChannel[0];
        }
        Tolva_Vector_3 xDirection;
        xStatic.GetBrightestDirection(xDirection);
        // Row 3 holds the direction. Its fourth lane, float 15, stays at the zero from the clear
        // above.
        pfBlock[12] = xDirection.x;
        pfBlock[13] = xDirection.y;
        pfBlock[14] = xDirection.z;
    }
    // Float 16 is row 4 and float 28 is row 7, so the root takes three rows and the bones follow
    // directly.
    Tolva_Animation_ModelSpaceTransforms::WriteRows(rxAnimation.GetModelSpaceTransforms().m_xRoot, pfBlock + 16);
    Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(pfBlock + 28, rxAnimation,
                                                             rxAnimation.GetDamageMapActive());
}

// ---------------------------------------------------------------------------

uint64_t Tolva_RUVO_InstancedSkinRenderer::MakeSortKey(bool bDecal, bool bTessellated, float fDistance)
{
    // The distance's raw bits form the low half of the key. For non-negative floats these bits
    // sort like the numbers: 1.0 is 0x3F800000 and 2.0 is 0x40000000, so nearer records come first
    // within a group. The flag constants must stay clear of the low 32 bits.
    uint32_t uBits = 0;
    // Copying the bytes is the well-defined way to read a float's bits; a pointer cast would break
    // the aliasing rules.
    std::memcpy(&uBits, &fDistance, sizeof uBits);
    return (bDecal ? kuKeyDecal : 0) | (bTessellated ? 0 : kuKeyNotTessellated) | uBits;
}

bool Tolva_RUVO_InstancedSkinRenderer::StripOrder(Tolva_RUVO_InstanceSkinRendererStrip const& rxA,
                                                  Tolva_RUVO_InstanceSkinRendererStrip const& rxB)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    // The whole order in one comparison: the key first, then the addresses, then the insertion
    // position. SortStrips reaches the same order by another route, so a change to one has to be
    // made in the other too.
    if (rxA.m_uSortKey != rxB.m_uSortKey)
        return rxA.m_uSortKey < rxB.m_uSortKey;
    return TieOf(rxA) < TieOf(rxB);
}

void Tolva_RUVO_InstancedSkinRenderer::SortStrips(Tolva_RUVO_InstanceSkinRendererStrip* pxStrips, uint32_t uCount,
                                                  uint32_t* puOrder)
{
    // An animation adds its records together, all with its one distance: the
    // list is cut into runs of equal keys in the order they were added, the
    // runs are sorted by key (and first position), and the records of each
    // key (one run, unless two animations stand at the same distance) are
    // sorted by the whole order while they sit close together.
    struct Run
    {
        uint64_t m_uKey;
        uint32_t m_uFirst;
        uint32_t m_uCount;
    };
    // Scratch memory for each thread, kept between calls and grown only when a longer list
    // arrives. Old contents are not copied, since each call writes the runs afresh before reading
    // them.
    static thread_local std::unique_ptr<Run[]> s_pxRuns;
    static thread_local uint32_t s_uCapacity = 0;
    if (s_uCapacity < uCount)
    {
        s_pxRuns.reset(new Run[uCount]);
        s_uCapacity = uCount;
    }
    Run* const pxRuns = s_pxRuns.get();
    static thread_local std::unique_ptr<Tolva_RUVO_InstancedSkinRenderer_Local::Tie[]> s_pxTies;
    static thread_local uint32_t s_uTieCapacity = 0;
    uint32_t uRuns = 0;
    // Cuts the list into runs. Keys 5, 5, 3, 5 give the runs (5, first 0, count 2), (3, first 2,
    // count 1) and (5, first 3, count 1). At worst there is one run per record, which is why
    // uCount entries are enough.
    for (uint32_t u = 0; u < uCount; ++u)
    {
        // Records made this frame carry their position already: a store
        // only where one does not (it would dirty every record's line).
        if (pxStrips[u].m_uInsertionPosition != u)
            pxStrips[u].m_uInsertionPosition = u;
        if (uRuns && pxRuns[uRuns - 1].m_uKey == pxStrips[u].m_uSortKey)
            ++pxRuns[uRuns - 1].m_uCount;
        else
            pxRuns[uRuns++] = {pxStrips[u].m_uSortKey, u, 1};
    }
    // Sorts the short list of runs instead of all records. In the example the order becomes key 3
    // at 2, then key 5 at 0, then key 5 at 3.
    std::sort(pxRuns, pxRuns + uRuns, [](Run const& rxA, Run const& rxB) {
        return rxA.m_uKey != rxB.m_uKey ? rxA.m_uKey < rxB.m_uKey : rxA.m_uFirst < rxB.m_uFirst;
    });
    uint32_t uOut = 0;
    for (uint32_t r = 0; r < uRuns;)
    {
        uint32_t const uFirstOut = uOut;
        uint64_t const uKey = pxRuns[r].m_uKey;
        // Moves r past all runs with this key, which is why the outer loop has no step of its own.
        // The example writes 2 for key 3, then 0, 1, 3 for key 5, and those last three are tied
        // and sorted below.
        for (; r < uRuns && pxRuns[r].m_uKey == uKey; ++r)
            for (uint32_t u = 0; u < pxRuns[r].m_uCount; ++u)
                puOrder[uOut++] = pxRuns[r].m_uFirst + u;
        uint32_t const uTied = uOut - uFirstOut;
        // A single record with its key is already in its place.
        if (uTied < 2)
            continue;
        // The tie-breaks side by side, so that sorting them reads no record.
        if (s_uTieCapacity < uTied)
        {
            s_pxTies.reset(new Tolva_RUVO_InstancedSkinRenderer_Local::Tie[uTied]);
            s_uTieCapacity = uTied;
        }
        for (uint32_t u = 0; u < uTied; ++u)
            s_pxTies[u] = Tolva_RUVO_InstancedSkinRenderer_Local::TieOf(pxStrips[puOrder[uFirstOut + u]]);
        std::sort(s_pxTies.get(), s_pxTies.get() + uTied);
        // The position stored in a tie is the record's index, as the first loop made sure, so it
        // can be written straight back into the order.
        for (uint32_t u = 0; u < uTied; ++u)
            puOrder[uFirstOut + u] = s_pxTies[u].m_uPosition;
    }
}

void Tolva_RUVO_InstancedSkinRenderer::Initialise()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    // Can be called again: an existing buffer, its contents and the task array are kept, while the
    // pipelines are looked up anew.
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice(); pxDevice && !x.m_pxInstanceBuffer)
    {
        x.m_pxInstanceBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::PlainBuffer, kuSubResourceType,
                                                   kuInstanceBufferBytes, nullptr));
        // The wrapper object can exist without Metal memory behind it. It is dropped then, so that
        // a null m_pxInstanceBuffer is the one sign of failure that BeginFrame and
        // BindInstanceWindow have to check.
        if (!x.m_pxInstanceBuffer->GetMTLBuffer())
        {
            Tolva_CommandConsole::Printf("Instanced skins: no memory for the instance buffer\n");
            x.m_pxInstanceBuffer.reset();
        }
    }
    // Two entries for each family, matching bit 0 of OpaqueEntry: entries 4 and 5 come from family
    // 2, with second argument 0 and 1.
    for (uint32_t u = 0; u < 8; ++u)
        x.m_apxOpaquePipelines[u] = Tolva_RUVO::GetPipeline(kauOpaqueFamilies[u / 2], u % 2);
    for (uint32_t u = 0; u < 4; ++u)
        x.m_apxDecalPipelines[u] = Tolva_RUVO::GetPipeline(kauDecalHashes[u], 0);
    // Near and far lie side by side in each row, so BeginShadow finds an entry as twice the row
    // plus the far flag.
    for (uint32_t uRow = 0; uRow < kuShadowRows; ++uRow)
        for (uint32_t uFar = 0; uFar < 2; ++uFar)
            x.m_apxShadowPipelines[2 * uRow + uFar] = Tolva_RUVO::GetPipeline(kauShadowHashes[uRow][uFar], 0);
    if (!x.m_pxFillBufferTask)
        x.m_pxFillBufferTask =
            std::make_unique<Tolva_Task_Array>(kuCPUProfileIndex, 0, kuFillBatch, &FillInstanceBufferTask, nullptr);
    x.m_xTransparentContext.Initialise(Tolva_RUVO_ForwardSkinContext::kuRenderOrderTransparent, false);
    x.m_xSkyboxContext.Initialise(Tolva_RUVO_ForwardSkinContext::kuRenderOrderSkybox, false);
    // The drawers are read, changed and written back, so that entries set by other renderers
    // survive.
    Tolva_RUVO_Shadows::CasterDrawers xDrawers = Tolva_RUVO_Shadows::GetCasterDrawers();
    xDrawers.m_pfnBeginAnimationShadow = &BeginShadowDrawer;
    xDrawers.m_pfnRenderAnimationShadow = &RenderShadowDrawer;
    Tolva_RUVO_Shadows::SetCasterDrawers(xDrawers);
}

void Tolva_RUVO_InstancedSkinRenderer::Shutdown()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    // Comes before anything is released: running fill tasks write into the mapped buffer and read
    // the block list.
    WaitForTasks();
    Tolva_RUVO_Shadows::CasterDrawers xDrawers = Tolva_RUVO_Shadows::GetCasterDrawers();
    // The drawers are only taken out while they are still this renderer's own; if another has
    // replaced them since, its entries stay.
    if (xDrawers.m_pfnBeginAnimationShadow == &BeginShadowDrawer)
    {
        xDrawers.m_pfnBeginAnimationShadow = nullptr;
        xDrawers.m_pfnRenderAnimationShadow = nullptr;
        Tolva_RUVO_Shadows::SetCasterDrawers(xDrawers);
    }
    x.m_xTransparentContext.Shutdown();
    x.m_xSkyboxContext.Shutdown();
    x.m_pxFillBufferTask.reset();
    x.m_pxInstanceBuffer.reset();
    // Pointed into the buffer released just above. Null makes FillBlocks a no-op until the next
    // BeginFrame maps again.
    x.m_pfMappedStructuredBuffer = nullptr;
    std::fill(std::begin(x.m_apxOpaquePipelines), std::end(x.m_apxOpaquePipelines), nullptr);
    std::fill(std::begin(x.m_apxDecalPipelines), std::end(x.m_apxDecalPipelines), nullptr);
    std::fill(std::begin(x.m_apxShadowPipelines), std::end(x.m_apxShadowPipelines), nullptr);
    x.m_bSafeToAddAnimations = false;
    x.m_bFillBufferTaskSubmitted = false;
}

void Tolva_RUVO_InstancedSkinRenderer::BeginFrame()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    Tolva_RUVO_Skin_Renderer::UpdateViewportStates();
    x.m_uNumberOfAnimsRendered = 0;
    x.m_uNumberOfOpaqueStripsRendered = 0;
    // Rewinds the blocks to row 0. This relies on GetBoneFrameCount having moved on since the last
    // frame: a cache that still carries the current stamp would keep its old offset and not take a
    // new block.
    x.m_uNumberOfAnimsInInstanceBuffer = 0;
    x.m_uFirstUnfilledBlock = 0;
    x.m_uInstanceBufferOffset = 0;
    x.m_pxInstancedSkinContext = Tolva_RUVO_DeferredShading::GetChild(Tolva_RUVO_DeferredShading::kInstancedSkin);
    // Stays null without a buffer, and then the frame goes on without instance data being written.
    x.m_pfMappedStructuredBuffer =
        x.m_pxInstanceBuffer ? static_cast<float*>(x.m_pxInstanceBuffer->Map()) : nullptr;
    // Each frame's copy is marked for tools that look at recorded frames, as
    // the frame constants are.
    if (MTL::Buffer* const pxCopy = x.m_pfMappedStructuredBuffer ? x.m_pxInstanceBuffer->GetMTLBuffer() : nullptr)
        pxCopy->addDebugMarker(kszInstanceBlocksMarker, 0, std::min<uint64_t>(kuInstanceBufferBytes, pxCopy->length()));
    // Opened here so that FillContexts can draw transparent strips into it; FillContexts also ends
    // it.
    x.m_xTransparentContext.Begin(kszTransparentMarker);
    // Set last, when the counts are back at zero and the contexts are ready.
    x.m_bSafeToAddAnimations = true;
}

// Queues an animation for this frame, or handles it at once for the skybox. Nothing is drawn for
// queued ones until FillContexts, so the pointer has to stay valid until then or be withdrawn with
// RemoveAnimation.
void Tolva_RUVO_InstancedSkinRenderer::AddAnimation(Tolva_Animation const* pxAnimation, bool bSkybox,
                                                    uint32_t uRenderFlags, uint32_t uFirstSlot, uint32_t uSlotCount)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    if (!pxAnimation)
        return;
    // The end is exclusive: first slot 2 with count 3 gives 5. The count is capped at the slots an
    // animation can have, and the end at 0xFFFF so that it fits the 16-bit field of the sort item.
    uint32_t const uEndSlot = std::min(uFirstSlot + std::min(uSlotCount, kuMultiSkinSlots), 0xFFFFu);
    // Taken before the checks below, so the skybox neither needs the gate open nor uses a place in
    // the sorted list. The distance of 0 selects its nearest detail.
    if (bSkybox)
    {
        RenderAnimation<true>(*pxAnimation, 0.0f, uRenderFlags, uFirstSlot, uEndSlot);
        return;
    }
    // Animations that come too late or find the list full are dropped without a message.
    if (!x.m_bSafeToAddAnimations || x.m_uNumberOfAnimsRendered >= kuMaxAnimations)
        return;
    x.m_apxAnimationTextureStreaming[x.m_uNumberOfAnimsRendered] = pxAnimation;
    Tolva_RUVO_AnimationSortItem& rxItem = x.m_axAnimationSortArray[x.m_uNumberOfAnimsRendered++];
    rxItem.m_pxAnimation = pxAnimation;
    // Measured once, now. The same value later decides the draw order, the detail level and the
    // sort key, even if the camera moves in between.
    rxItem.m_fCameraDistance = CameraDistance(*pxAnimation);
    rxItem.m_uRenderFlags = uRenderFlags;
    // A first slot past the end is pulled back to it, which leaves an empty range.
    rxItem.m_uFirstSlot = static_cast<uint16_t>(std::min(uFirstSlot, uEndSlot));
    rxItem.m_uEndSlot = static_cast<uint16_t>(uEndSlot);
}

void Tolva_RUVO_InstancedSkinRenderer::KickOffThreadedProcessing()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    // Closed before FillContexts sorts and reads the list, so that nothing is added under it.
    x.m_bSafeToAddAnimations = false;
    // On this thread: the frame's physics step has just started on the
    // workers, and the steps up to SubmitFillBufferTask leave this thread
    // little to do beside it, so a task here only took a worker from the
    // step and left this thread waiting for it.
    FillContexts();
}

void Tolva_RUVO_InstancedSkinRenderer::FillContexts()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    uint32_t const uCount = x.m_uNumberOfAnimsRendered;
    // Farthest first, because transparent strips are drawn as the list is gone through and have to
    // blend back to front. Equal distances keep the order of adding. Opaque records get their own
    // order from SortStrips.
    std::stable_sort(x.m_axAnimationSortArray, x.m_axAnimationSortArray + uCount,
                     [](Tolva_RUVO_AnimationSortItem const& rxA, Tolva_RUVO_AnimationSortItem const& rxB) {
                         return rxA.m_fCameraDistance > rxB.m_fCameraDistance;
                     });
    SetTextureStreamingPriorities();
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Tolva_RUVO_AnimationSortItem const& rxItem = x.m_axAnimationSortArray[u];
        // Null for animations taken out by RemoveAnimation after they were added.
        if (rxItem.m_pxAnimation)
            RenderAnimation<false>(*rxItem.m_pxAnimation, rxItem.m_fCameraDistance, rxItem.m_uRenderFlags,
                                   rxItem.m_uFirstSlot, rxItem.m_uEndSlot);
    }
    // Without a child nothing opaque is recorded, yet the sort below still runs, so GetOpaqueStrip
    // returns records in draw order either way.
    mtl::ChildCommandBuffer* const pxChild = x.m_pxInstancedSkinContext;
    if (pxChild)
        PrepareRecords(*pxChild);
    SortStrips(x.m_axOpaqueDrawList, x.m_uNumberOfOpaqueStripsRendered, x.m_auDrawOrder);
    if (pxChild)
    {
        // Frame constants and sampler are bound once for the whole walk. WalkDrawList opens groups
        // 0, 1 and 3 only, so they stay in place for each draw.
        pxChild->CmdBeginBind(2, 0);
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(*pxChild);
        pxChild->CmdBindSampler(0, kxInstanceSampler);
        WalkDrawList(*pxChild, x.m_axOpaqueDrawList, x.m_auDrawOrder, x.m_uNumberOfOpaqueStripsRendered);
    }
    x.m_xTransparentContext.End();
    // The child belongs to this frame. BeginFrame fetches the next one.
    x.m_pxInstancedSkinContext = nullptr;
}

void Tolva_RUVO_InstancedSkinRenderer::SetTextureStreamingPriorities()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State const& x = g_xState;
    // The priorities look materials up by hash: the table stays as it is.
    Tolva_ReaderGate::ReadScope const xMaterials(Tolva_MaterialResponse_System::GetTableGate(), false);
    for (uint32_t u = 0; u < x.m_uNumberOfAnimsRendered; ++u)
        if (Tolva_Animation const* const pxAnimation = x.m_apxAnimationTextureStreaming[u])
            Tolva_Texture_Streaming_System::SetTexturePriority(pxAnimation, 1.0f);
}

void Tolva_RUVO_InstancedSkinRenderer::FillInstanceBufferTask(unsigned uFirst, unsigned uCount, unsigned, void*)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    // The array counts its items from zero. With m_uFillTaskFirst at 3, a batch with first 4 and
    // count 2 fills blocks 7 and 8.
    uint32_t const uStart = g_xState.m_uFillTaskFirst + uFirst;
    FillBlocks(uStart, uStart + uCount);
}

// Hands the blocks allocated so far to the workers. To be called after FillContexts, which
// allocates most of them and stores the render flags that the fill reads.
void Tolva_RUVO_InstancedSkinRenderer::SubmitFillBufferTask()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    uint32_t const uEnd = x.m_uNumberOfAnimsInInstanceBuffer;
    if (uEnd == x.m_uFirstUnfilledBlock)
        return;
    // Set before the submit, because the tasks read it as soon as they start, and it must not
    // change while they run. Moving the mark past these blocks leaves later ones to EndFrame: with
    // 5 blocks now and 7 at the end, EndFrame fills blocks 5 and 6.
    x.m_uFillTaskFirst = x.m_uFirstUnfilledBlock;
    x.m_uFirstUnfilledBlock = uEnd;
    if (x.m_pxFillBufferTask)
    {
        x.m_pxFillBufferTask->SetTotal(uEnd - x.m_uFillTaskFirst);
        Tolva_Task_System::SubmitTask(x.m_pxFillBufferTask.get());
        x.m_bFillBufferTaskSubmitted = true;
    }
    else
        FillBlocks(x.m_uFillTaskFirst, uEnd);
}

// Returns at once when nothing was submitted. The flag stays set, so waiting again is allowed;
// EndFrame is what clears it.
void Tolva_RUVO_InstancedSkinRenderer::WaitFillBufferTask()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    if (g_xState.m_bFillBufferTaskSubmitted && g_xState.m_pxFillBufferTask)
        g_xState.m_pxFillBufferTask->YieldUntilTaskFinished(true);
}

void Tolva_RUVO_InstancedSkinRenderer::EndFrame()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    x.m_xSkyboxContext.End();
    if (x.m_bFillBufferTaskSubmitted)
    {
        // The tasks have to finish before the frame is committed, or the GPU could read blocks
        // that are half written.
        WaitFillBufferTask();
        x.m_bFillBufferTaskSubmitted = false;
    }
    // Blocks that shadow views allocated after the fill task array went out
    // would reach the GPU with another frame's bones: fill them here, before
    // the frame is committed.
    FillBlocks(x.m_uFirstUnfilledBlock, x.m_uNumberOfAnimsInInstanceBuffer);
    x.m_uFirstUnfilledBlock = x.m_uNumberOfAnimsInInstanceBuffer;
    // The lists are emptied here, but the block count stays until BeginFrame, so
    // GetNumberOfAnimsInInstanceBuffer still tells this frame's number afterwards.
    x.m_uNumberOfAnimsRendered = 0;
    x.m_uNumberOfOpaqueStripsRendered = 0;
}

// Takes an animation out of the queued lists and the block list, so that later steps do not follow
// its pointer. Entries become null and the counts stay, and the steps that go through these lists
// skip the nulls.
void Tolva_RUVO_InstancedSkinRenderer::RemoveAnimation(Tolva_Animation const* pxAnimation)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    if (!pxAnimation)
        return;
    // The tasks read the lists: they are done with them before the entries go.
    WaitForTasks();
    // Both lists are checked at each index on their own, since sorting one of them may have put
    // the animation at different places.
    for (uint32_t u = 0; u < x.m_uNumberOfAnimsRendered; ++u)
    {
        if (x.m_axAnimationSortArray[u].m_pxAnimation == pxAnimation)
            x.m_axAnimationSortArray[u].m_pxAnimation = nullptr;
        if (x.m_apxAnimationTextureStreaming[u] == pxAnimation)
            x.m_apxAnimationTextureStreaming[u] = nullptr;
    }
    // Shadow recorders may be adding to the block list at the same time. The two lists above are
    // not covered by this lock.
    Tolva_ScopedMutex xLock(g_xGetInstanceBufferOffsetMutex);
    for (uint32_t u = 0; u < x.m_uNumberOfAnimsInInstanceBuffer; ++u)
        if (x.m_apxAnimsInInstanceBuffer[u] == pxAnimation)
            x.m_apxAnimsInInstanceBuffer[u] = nullptr;
}

// Gives the animation one block for this frame, however many recorders ask for it. Returns false
// when there is no place left, and the caller then leaves the animation out.
bool Tolva_RUVO_InstancedSkinRenderer::AllocateInstanceBlock(Tolva_Animation const& rxAnimation, uint32_t& ruOffset)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    Tolva_Platform_Animation_RenderCache& rxCache = rxAnimation.m_xRenderCache;
    Tolva_ScopedMutex xLock(g_xGetInstanceBufferOffsetMutex);
    uint32_t const uFrame = Tolva_Platform_Animation_RenderCache::GetBoneFrameCount();
    // Checked again under the lock: another recorder may have allocated the block after this one's
    // unlocked check failed. Without it the animation would take two blocks, and draws recorded
    // earlier would use a different offset.
    if (rxCache.m_uInstanceFrameStamp.load(std::memory_order_acquire) == uFrame)
    {
        ruOffset = rxCache.m_uInstanceOffset;
        return true;
    }
    if (x.m_uNumberOfAnimsInInstanceBuffer >= kuMaxAnimations)
        return false;
    // With 100 rows in use and a block of 50, the block starts at row 100 and the next one at 150.
    // When it does not fit, nothing has been changed yet, so a smaller animation can still find
    // room.
    uint32_t const uEnd = x.m_uInstanceBufferOffset + GetBlockRows(rxAnimation.GetBoneCount());
    if (uEnd > kuInstanceBufferRows)
        return false;
    rxCache.m_uInstanceOffset = x.m_uInstanceBufferOffset;
    x.m_apxAnimsInInstanceBuffer[x.m_uNumberOfAnimsInInstanceBuffer++] = &rxAnimation;
    x.m_uInstanceBufferOffset = uEnd;
    // Published last: recorders that skip the lock see the offset.
    rxCache.m_uInstanceFrameStamp.store(uFrame, std::memory_order_release);
    ruOffset = rxCache.m_uInstanceOffset;
    return true;
}

// ---------------------------------------------------------------------------
// Shadows.

void Tolva_RUVO_InstancedSkinRenderer::BeginShadow(mtl::CommandBuffer& rxBuffer, Tolva_Animation* pxAnimation,
                                                   int32_t iView)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    State& x = g_xState;
    rxBuffer.CmdSetVertexRange(0, 0);
    // Kept by address and used by each RenderShadow until the next BeginShadow, so the buffer has
    // to outlive those calls.
    x.m_pxInstancedShadowContext = &rxBuffer;
    x.m_iShadowView = iView < 0 ? -1 : iView;
    rxBuffer.CmdBeginBind(0, 0);
    if (mtl::ImmutableConstantBuffer_Base const* const pxEmpty = Tolva_RUVO_MaterialResponse_System::GetEmptyBlock())
        rxBuffer.CmdBindConstantBuffer(*pxEmpty);
    if (Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex())
        rxBuffer.CmdBindTexture(*pxBlank, Tolva_RUVO_MaterialResponse_System::GetSampler(3));
    // Decided once from the animation passed here. It holds for everything drawn until the next
    // BeginShadow, attachments included.
    uint32_t const uFar = FarVariant(pxAnimation) ? 1u : 0u;
    // A view past the cascades has no pipelines: its casters draw nothing.
    bool const bKnownView = iView < kiCascades;
    // A light's view uses rows 0 and 1, cascade 0 rows 2 and 7, cascade 4 rows 6 and 11. The far
    // alpha pipeline of cascade 4 is therefore entry 2 * 11 + 1 = 23.
    uint32_t const uOpaqueRow = iView < 0 ? 0u : static_cast<uint32_t>(iView) + 2u;
    uint32_t const uAlphaRow = iView < 0 ? 1u : static_cast<uint32_t>(iView) + 7u;
    x.m_pxOpaqueShadowPipeline = bKnownView ? x.m_apxShadowPipelines[2 * uOpaqueRow + uFar] : nullptr;
    x.m_pxAlphaShadowPipeline = bKnownView ? x.m_apxShadowPipelines[2 * uAlphaRow + uFar] : nullptr;
    x.m_pxCurrentShadowPipeline = nullptr;
}

// With more than one skin all slots are offered, not just the number of skins. The draw loops pass
// over those that yield no skin.
uint32_t Tolva_RUVO_InstancedSkinRenderer::GetSlotCount(Tolva_Animation const& rxAnimation)
{
    uint32_t const uSkins = rxAnimation.GetSkinCount();
    return uSkins <= 1 ? uSkins : kuMultiSkinSlots;
}

void Tolva_RUVO_InstancedSkinRenderer::RenderShadow(Tolva_Animation const* pxAnimation)
{
    if (pxAnimation)
        RenderShadow(pxAnimation, 0, GetSlotCount(*pxAnimation));
}

void Tolva_RUVO_InstancedSkinRenderer::RenderShadow(Tolva_Animation const* pxAnimation, uint32_t uFirstSlot,
                                                    uint32_t uSlotCount)
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    if (!pxAnimation)
        return;
    // Draws the animation's own slots first. The slot range applies to them alone, not to what the
    // animation carries.
    RenderShadow_Internal(*pxAnimation, uFirstSlot, uFirstSlot + std::min(uSlotCount, kuMultiSkinSlots));
    // What the animation carries casts with it, each with all its slots (and
    // what that carries in turn).
    AttachmentShadowCaster xCaster;
    pxAnimation->RenderAttachmentsWithCallback(xCaster, true);
}

// ---------------------------------------------------------------------------
// State.

bool Tolva_RUVO_InstancedSkinRenderer::IsSafeToAddAnimations()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_bSafeToAddAnimations;
}
bool Tolva_RUVO_InstancedSkinRenderer::IsFillBufferTaskSubmitted()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_bFillBufferTaskSubmitted;
}
uint32_t Tolva_RUVO_InstancedSkinRenderer::GetNumberOfAnimsRendered()
{
    // Zero again after EndFrame, so it has to be read within the frame.
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_uNumberOfAnimsRendered;
}
uint32_t Tolva_RUVO_InstancedSkinRenderer::GetNumberOfOpaqueStripsRendered()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_uNumberOfOpaqueStripsRendered;
}
uint32_t Tolva_RUVO_InstancedSkinRenderer::GetNumberOfAnimsInInstanceBuffer()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_uNumberOfAnimsInInstanceBuffer;
}
uint32_t Tolva_RUVO_InstancedSkinRenderer::GetInstanceBufferOffset()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_uInstanceBufferOffset;
}
Tolva_RUVO_AnimationSortItem const& Tolva_RUVO_InstancedSkinRenderer::GetSortItem(uint32_t uIndex)
{
    // The remainder keeps the index inside the array, but an index at or past the count yields a
    // stale item. The items are in far-to-near order only after FillContexts.
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_axAnimationSortArray[uIndex % kuMaxAnimations];
}
Tolva_RUVO_InstanceSkinRendererStrip const& Tolva_RUVO_InstancedSkinRenderer::GetOpaqueStrip(uint32_t uIndex)
{
    auto const& x = Tolva_RUVO_InstancedSkinRenderer_Local::g_xState;
    // The index is a place in draw order, looked up through the order array, and is meaningful
    // once SortStrips has run this frame.
    return x.m_axOpaqueDrawList[x.m_auDrawOrder[uIndex % kuMaxOpaqueStrips] % kuMaxOpaqueStrips];
}
mtl::Buffer* Tolva_RUVO_InstancedSkinRenderer::GetInstanceBuffer()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_pxInstanceBuffer.get();
}
float const* Tolva_RUVO_InstancedSkinRenderer::GetMappedInstanceBuffer()
{
    // Null before the first BeginFrame, after Shutdown, and when the buffer could not be made.
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_pfMappedStructuredBuffer;
}
mtl::Pipeline* Tolva_RUVO_InstancedSkinRenderer::GetOpaquePipeline(uint32_t uEntry)
{
    return uEntry < 16 ? Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_apxOpaquePipelines[uEntry] : nullptr;
}
mtl::Pipeline* Tolva_RUVO_InstancedSkinRenderer::GetDecalPipeline(uint32_t uEntry)
{
    return uEntry < 8 ? Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_apxDecalPipelines[uEntry] : nullptr;
}
mtl::Pipeline* Tolva_RUVO_InstancedSkinRenderer::GetShadowPipeline(uint32_t uEntry)
{
    // 24 entries are twelve rows of two: two rows for light views and ten for the five cascades.
    return uEntry < 24 ? Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_apxShadowPipelines[uEntry] : nullptr;
}
Tolva_RUVO_ForwardSkinContext& Tolva_RUVO_InstancedSkinRenderer::GetTransparentContext()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_xTransparentContext;
}
Tolva_RUVO_ForwardSkinContext& Tolva_RUVO_InstancedSkinRenderer::GetSkyboxContext()
{
    return Tolva_RUVO_InstancedSkinRenderer_Local::g_xState.m_xSkyboxContext;
}

void Tolva_RUVO_InstancedSkinRenderer::Test_Reset()
{
    using namespace Tolva_RUVO_InstancedSkinRenderer_Local;
    // Shutdown waits for the tasks and releases the resources but leaves the counts and the
    // recording pointers, which are cleared here. Initialise is needed before the renderer can be
    // used again.
    Shutdown();
    State& x = g_xState;
    x.m_uNumberOfAnimsRendered = 0;
    x.m_uNumberOfOpaqueStripsRendered = 0;
    x.m_uNumberOfAnimsInInstanceBuffer = 0;
    x.m_uFirstUnfilledBlock = 0;
    x.m_uInstanceBufferOffset = 0;
    x.m_pxInstancedSkinContext = nullptr;
    x.m_pxInstancedShadowContext = nullptr;
    x.m_pxOpaqueShadowPipeline = x.m_pxAlphaShadowPipeline = x.m_pxCurrentShadowPipeline = nullptr;
}
