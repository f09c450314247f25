/*
 * Draws each deferred decal as a cube recorded into the decal pass's child command buffer.
 * Platform_Initialise creates the cube's buffers and looks up the pipelines, and
 * Platform_BeginRender takes the child buffer and binds what the decals of a pass share.
 * Platform_RenderDecal then rebinds the material only when it changes and gives each accepted
 * decal its own parameter block. The recording state lives in globals, so Platform_BeginRender has
 * to run in each pass before its decals.
 */
#include "Tolva/Apple/Decals/Tolva_Apple_DeferredDecals.h"

#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

namespace
{
namespace D = Tolva_Apple_DeferredDecals;

// One decal's parameters as raw words. FillParameterBlock alone decides which word means what.
struct DecalParams
{
    float m_afWords[32];
};
static_assert(sizeof(DecalParams) == 128);

mtl::DynamicConstantBuffer<DecalParams> g_xParamsBufferPool;
}  // namespace

uint64_t Tolva_Apple_DeferredDecals::GetShaderVariation(Tolva_MaterialResponse const& rxMaterial)
{
    uint64_t uKey = Tolva_MaterialResponse_System::CombineShaderHashes(&rxMaterial, nullptr, false, false);
    // The constant is 64 bits wide because the shift goes past bit 31. A hash of 0x10 in mode 3
    // becomes 0x80000000010.
    if (rxMaterial.GetModeWord() == 3)
        uKey |= uint64_t{1} << 43;
    return uKey;
}

void Tolva_DeferredDecals_System::Platform_Initialise()
{
    // A repeated start first hands the old buffers over for deletion, which would otherwise leak
    // when the pointers are overwritten.
    Platform_Shutdown();
    if (Tolva_RUVO::GetDevice())
    {
        D::g_pxVertexBuffer = new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                              mtl::kSubResourceRenderer, sizeof D::kafCubeVertices, D::kafCubeVertices);
        D::g_pxIndexBuffer = new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::IndexBuffer,
                                             mtl::kSubResourceRenderer, sizeof D::kauCubeIndices, D::kauCubeIndices);
    }
    // A null entry is accepted here; Platform_RenderDecal tests for it before use.
    for (uint32_t u = 0; u < 4; ++u)
        D::g_apxPipelines[u] = Tolva_RUVO::GetPipeline(D::kauPipelineHashes[u], 0);
}

void Tolva_DeferredDecals_System::Platform_Shutdown()
{
    // The GPU may still read them for up to three frames.
    for (mtl::Buffer* const pxBuffer : {D::g_pxVertexBuffer, D::g_pxIndexBuffer})
        if (pxBuffer)
            mtl::DeferredDeleteResource::DeleteResource(pxBuffer);
    // Cleared so that a second shutdown does not hand the same buffers over again.
    D::g_pxVertexBuffer = D::g_pxIndexBuffer = nullptr;
    // The pipelines belong to the pipeline manager, which may go before the next start.
    for (mtl::Pipeline*& rpxPipeline : D::g_apxPipelines)
        rpxPipeline = nullptr;
    // With no context, a decal that arrives after shutdown is refused instead of being recorded
    // into an old command buffer.
    D::g_pxContext = nullptr;
    D::g_pxLastMaterialDrawn = nullptr;
}

void Tolva_DeferredDecals_System::Platform_BeginRender()
{
    D::g_pxContext = Tolva_RUVO_DecalPassHooks::s_pxDeferredDecalsChild;
    // A new pass has no material bound yet, so even the material that ended the last pass must be
    // bound again.
    D::g_pxLastMaterialDrawn = nullptr;
    mtl::ChildCommandBuffer* const pxChild = D::g_pxContext;
    if (!pxChild)
        return;
    pxChild->CmdBindSampler(0, {5, 0});
    // The frame constants go into group 2 once per pass; the parameter blocks of the decals use
    // group 0 and leave them in place.
    pxChild->CmdBeginBind(2, 0);
    Tolva_RUVO_DecalPassHooks::BindScreenSpaceFrameConstants(*pxChild);
    if (D::g_pxVertexBuffer)
        pxChild->CmdSetVertexBuffer(*D::g_pxVertexBuffer, 0);
    if (D::g_pxIndexBuffer)
        pxChild->CmdSetIndexBuffer(*D::g_pxIndexBuffer);
    // The cube's six faces have two triangles each, so 6 x 2 x 3 gives 36 indices.
    pxChild->CmdSetIndexRange(0, 36);
    pxChild->CmdSetVertexRange(0, 0);
}

bool Tolva_DeferredDecals_System::Platform_RenderDecal(Tolva_DeferredDecal const& rxDecal,
                                                       Tolva_MaterialResponse const* pxMaterial)
{
    mtl::ChildCommandBuffer* const pxChild = D::g_pxContext;
    if (!pxChild)
        return false;
    // Checked before anything is bound, so a refused decal leaves the last material valid for the
    // next one.
    if (!HasExtent(rxDecal))
    {
        Tolva_CommandConsole::Printf(L"Deferred decals: refused a decal box without extent (%g x %g x %g)",
                                     double(rxDecal.m_afExtents[0]), double(rxDecal.m_afExtents[1]),
                                     double(rxDecal.m_afExtents[2]));
        return false;
    }

    // A null material is always bound: the last material is also null at the start of a pass, and
    // comparing alone would take it as already bound.
    if (pxMaterial != D::g_pxLastMaterialDrawn || !pxMaterial)
    {
        // An index of -1 marks an empty texture slot.
        bool const bSlot1Filled = pxMaterial && pxMaterial->m_aiTextureSlots[1] != -1;
        int const iBlendMode = pxMaterial ? int(pxMaterial->GetBlendMode()) : 0;
        // The chosen entry counts from 1, so entry 3 uses g_apxPipelines[2].
        mtl::Pipeline const* const pxPipeline = D::g_apxPipelines[ChoosePipelineEntry(bSlot1Filled, iBlendMode) - 1];
        if (pxPipeline)
            pxChild->CmdSetPipeline(*pxPipeline);
        Tolva_RUVO_MaterialResponse_System::SetDeferredDecalMaterialConstants(*pxChild, 1, pxMaterial);
        D::g_pxLastMaterialDrawn = pxMaterial;
        if (pxPipeline && pxMaterial)
            pxPipeline->BindShaderVariation(pxChild, D::GetShaderVariation(*pxMaterial));
    }

    float afRect[4];
    GetTemplateRect(rxDecal, afRect);
    Tolva_RUVO_Resource_Texture const* const pxAlbedo =
        Tolva_RUVO::GetTextureIndex(pxMaterial ? pxMaterial->m_aiTextureSlots[0] : -1, false);
    // A missing texture or a zero size counts as one texel, so the level calculation does not get
    // a zero dimension.
    uint32_t const uWidth = pxAlbedo && pxAlbedo->GetInfo().m_uWidth ? pxAlbedo->GetInfo().m_uWidth : 1u;
    uint32_t const uHeight = pxAlbedo && pxAlbedo->GetInfo().m_uHeight ? pxAlbedo->GetInfo().m_uHeight : 1u;
    float const fLevel = CalculateTextureLevel(Tolva_Camera::GetCurrentCamera(), float(Tolva_Viewport::GetHeight()),
                                               rxDecal, uWidth, uHeight);
    DecalParams* const pxParams = g_xParamsBufferPool.Update(*pxChild);
    if (!pxParams)
        return false;   // no uniform memory left: reported by the command buffer
    FillParameterBlock(rxDecal, afRect, fLevel, pxParams->m_afWords);
    pxChild->CmdBeginBind(0, 0);
    pxChild->CmdBindConstantBuffer(g_xParamsBufferPool);
    // Uses the cube buffers and index range set in Platform_BeginRender, so nothing recorded
    // between decals may change them.
    pxChild->CmdDraw(1);
    return true;
}
