// The forward skin context on the Metal device layer: transparent skin
// strips lit forward into the HDR lighting target.
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_ForwardSkinContext.h"

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialConstants.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_ApplyStaticLighting.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_SkinDrawing.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Maths/Tolva_SphericalHarmonics.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_StateBlockManager.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Lighting/Tolva_RUVO_Fog.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

namespace Tolva_RUVO_ForwardSkinContext_Local
{
namespace
{
using Context = Tolva_RUVO_ForwardSkinContext;
using Setting = RUVO::Sampler::Setting;

constexpr uint8_t kuSubResourceType = 4;
constexpr Setting kxSamplerStrip{5, 0};
// The helpers of Tolva_RUVO_SkinDrawing bind the textures for this context, so the two indices
// must stay equal.
static_assert(Context::kuCubemapTextureIndex == Tolva_RUVO_SkinDrawing::kuCubemapTextureIndex);

// The identity dynamic material constants every recording starts with.
mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> g_uIdentityDynamicMaterialCB;

// True only with flag 0x10 set, flag 0x1 clear and a blend mode other than 0: flags 0x10 with mode
// 1 refracts, flags 0x11 or mode 0 does not. Null counts as not refracting.
bool Refracts(Tolva_MaterialResponse const* pxMaterial)
{
    return pxMaterial && (pxMaterial->m_uFlags & 0x10u) && pxMaterial->GetBlendMode() != 0 &&
           !(pxMaterial->m_uFlags & 0x1u);
}
bool HasPrePass(Tolva_MaterialResponse const* pxMaterial) { return pxMaterial && (pxMaterial->m_uFlags & 0x2u); }

// Refraction is tested first and outranks the blend mode, so a refracting material of mode 2 lands
// in the refraction column, not in kuColumnModeA2. Null is treated as mode 0 and gives
// kuColumnOther. The pre-pass column is not chosen here; RenderTransparentStrips names it itself.
uint32_t ColumnOf(Tolva_MaterialResponse const* pxMaterial)
{
    if (Refracts(pxMaterial))
        return Context::kuColumnRefraction;
    uint32_t const uMode = pxMaterial ? pxMaterial->GetBlendMode() : 0;
    return uMode == 2 ? Context::kuColumnModeA2 : uMode == 1 ? Context::kuColumnModeA1 : Context::kuColumnOther;
}

void SetViewportState(mtl::CommandBuffer& rxBuffer, uint32_t uIndex)
{
    if (Tolva_RUVO_ViewportState const* const pxState = Tolva_RUVO_StateBlockManager::GetViewportState(uIndex))
        rxBuffer.CmdSetViewportState(*pxState);
}
} // namespace
}  // namespace Tolva_RUVO_ForwardSkinContext_Local

Tolva_RUVO_ForwardSkinContext::~Tolva_RUVO_ForwardSkinContext() { Shutdown(); }

void Tolva_RUVO_ForwardSkinContext::Initialise(uint32_t uRenderOrder, bool)
{
    using namespace Tolva_RUVO_ForwardSkinContext_Local;
    Shutdown();
    m_uRenderOrder = uRenderOrder;
    for (uint32_t uColumn = 0; uColumn < kuNumColumns; ++uColumn)
        m_apxPipelines[0][uColumn] = Tolva_RUVO::GetPipeline(kauPipelineHashes[uColumn], 0);
    // Without a device the ring stays null; Begin then opens nothing, and End and
    // RenderTransparentStrips return at once because there is no current buffer.
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        m_pxCommandBuffers = new mtl::CommandBufferRing;
        m_pxCommandBuffers->Create("InstancedTransparentSkins", *pxDevice, mtl::g_constantMemorySizes[3],
                                   kuSubResourceType, static_cast<uint8_t>(mtl::CommandType::Render));
    }
}

void Tolva_RUVO_ForwardSkinContext::Shutdown()
{
    // An open recording belongs to the ring deleted below, so it is closed first, without being
    // submitted, and its pointer is dropped.
    if (m_pxCurrentCommandBuffer)
        m_pxCurrentCommandBuffer->EndRecording(false, false, false);
    m_pxCurrentCommandBuffer = nullptr;
    delete m_pxCommandBuffers;
    m_pxCommandBuffers = nullptr;
    for (auto& rapxRow : m_apxPipelines)
        for (mtl::Pipeline*& rpxPipeline : rapxRow)
            rpxPipeline = nullptr;
    m_pxCurrentSkin = nullptr;
    m_pxCurrentMaterial = m_pxCurrentSecondMaterial = nullptr;
    m_pxCurrentPipeline = nullptr;
    // Begin, End and RenderTransparentStrips do not touch this count, so one list of strips can
    // serve many animations and recordings.
    m_uStripCount = 0;
    m_bRefractionConstantsBound = m_bRefractionRequested = m_bHasDrawn = false;
    m_iCurrentCubemapIndex = m_iBoundCubemapIndex = -1;
}

void Tolva_RUVO_ForwardSkinContext::Begin(char const* szMarker)
{
    using namespace Tolva_RUVO_ForwardSkinContext_Local;
    if (!m_pxCommandBuffers)
        return;
    // A fresh recording holds no bindings. BindSkin and SetPipeline skip their work when the
    // pointer matches, so a value kept from the last recording would leave the new one without its
    // geometry or pipeline.
    m_pxCurrentSkin = nullptr;
    m_pxCurrentMaterial = m_pxCurrentSecondMaterial = nullptr;
    m_pxCurrentPipeline = nullptr;
    mtl::CommandBuffer& rxBuffer = *m_pxCommandBuffers->Next();
    m_pxCurrentCommandBuffer = &rxBuffer;
    rxBuffer.BeginRecording(szMarker, false);
    float const afClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afClear, false, false, false,
                               false);
    if (Tolva_RUVO_DynamicMaterialConstants* const pxIdentity = g_uIdentityDynamicMaterialCB.Update(rxBuffer))
        *pxIdentity = Tolva_RUVO_SkinDrawing::IdentityDynamicMaterialConstants();
    Tolva_RUVO_MaterialResponse_System::SetDualMaterialConstants(rxBuffer, 0, nullptr, nullptr,
                                                                 g_uIdentityDynamicMaterialCB);
    // Starts with the form without depth and cube map index -1. m_iBoundCubemapIndex and
    // m_bRefractionConstantsBound, set just after, must say the same, because
    // RenderTransparentStrips reads them to decide on a rebind.
    BindForwardTableConstants(rxBuffer, false, -1);
    m_iBoundCubemapIndex = -1;
    m_bRefractionConstantsBound = m_bRefractionRequested = m_bHasDrawn = false;
    m_iCurrentCubemapIndex = -1;
    // Recordings at the transparent order use the MRT viewport, others the skybox one; End puts
    // the MRT viewport back before closing.
    SetViewportState(rxBuffer, m_uRenderOrder == kuRenderOrderTransparent
                                   ? Tolva_RUVO_Skin_Renderer::GetMRTObjViewportIndex()
                                   : Tolva_RUVO_Skin_Renderer::GetSkyboxObjViewportIndex());
}

void Tolva_RUVO_ForwardSkinContext::End()
{
    using namespace Tolva_RUVO_ForwardSkinContext_Local;
    mtl::CommandBuffer* const pxBuffer = m_pxCurrentCommandBuffer;
    if (!pxBuffer)
        return;
    SetViewportState(*pxBuffer, Tolva_RUVO_Skin_Renderer::GetMRTObjViewportIndex());
    pxBuffer->EndRecording();
    // The copy is made only when a refracting strip was met in this recording; the request is
    // gathered in RenderTransparentStrips and cleared by Begin.
    if (m_bHasDrawn && m_bRefractionRequested)
        Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture(m_uRenderOrder);
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, m_uRenderOrder, kuGPUProfileIndex);
    m_pxCurrentCommandBuffer = nullptr;
}

// Stores the pointers only, so skin, strip and materials must outlive the draws. When the list is
// full it returns false and changes nothing. A null strip is accepted and takes a place, but both
// drawing loops pass over it.
bool Tolva_RUVO_ForwardSkinContext::AddStrip(Tolva_RUVO_Skin const* pxSkin, Tolva_RUVO_Skin_Strip const* pxStrip,
                                             Material pxMaterial, Material pxSecondMaterial)
{
    if (m_uStripCount >= kuMaxStrips)
        return false;
    m_axStrips[m_uStripCount++] = {pxSkin, pxStrip, pxMaterial, pxSecondMaterial};
    return true;
}

// Fills group 1 with the frame constants, the fog constants and the table textures. Only the
// refraction form hands over the depth view; the other passes null there. It does not note what it
// bound, so callers must update m_bRefractionConstantsBound and m_iBoundCubemapIndex, as BindTable
// does.
void Tolva_RUVO_ForwardSkinContext::BindForwardTableConstants(mtl::CommandBuffer& rxBuffer, bool bRefraction,
                                                              int32_t iCubemapIndex)
{
    using namespace Tolva_RUVO_ForwardSkinContext_Local;
    namespace Drawing = Tolva_RUVO_SkinDrawing;
    rxBuffer.CmdBeginBind(1, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
    rxBuffer.CmdBindConstantBuffer(Tolva_RUVO_Fog::GetPSConstantBuffer());
    Drawing::BindTableTextures(rxBuffer, bRefraction ? Drawing::DepthView() : nullptr, Drawing::RefractionTexture(),
                               Drawing::CubemapTexture(iCubemapIndex));
}

// Rebinds group 1 for the current animation's cube map and notes what was bound, which lets later
// strips skip the bind. It needs an open recording, as the buffer pointer is not tested.
void Tolva_RUVO_ForwardSkinContext::BindTable(bool bRefraction)
{
    BindForwardTableConstants(*m_pxCurrentCommandBuffer, bRefraction, m_iCurrentCubemapIndex);
    m_bRefractionConstantsBound = bRefraction;
    m_iBoundCubemapIndex = m_iCurrentCubemapIndex;
}

// Null and the skin already bound are both ignored, so neighbouring strips of one skin share one
// bind of geometry and of group 2.
void Tolva_RUVO_ForwardSkinContext::BindSkin(Tolva_RUVO_Skin const* pxSkin)
{
    if (!pxSkin || pxSkin == m_pxCurrentSkin)
        return;
    m_pxCurrentSkin = pxSkin;
    mtl::CommandBuffer& rxBuffer = *m_pxCurrentCommandBuffer;
    Tolva_RUVO_SkinDrawing::BindGeometry(rxBuffer, *pxSkin);
    rxBuffer.CmdBeginBind(2, 0);
    if (pxSkin->GetUnpackConstantBuffer())
        rxBuffer.CmdBindConstantBuffer(*pxSkin->GetUnpackConstantBuffer());
}

// A null pipeline is ignored and the last one stays, so m_pxCurrentPipeline names what the buffer
// really holds.
void Tolva_RUVO_ForwardSkinContext::SetPipeline(mtl::Pipeline* pxPipeline)
{
    if (!pxPipeline || pxPipeline == m_pxCurrentPipeline)
        return;
    m_pxCurrentCommandBuffer->CmdSetPipeline(*pxPipeline);
    m_pxCurrentPipeline = pxPipeline;
}

// Draws the whole strip list for one animation, between Begin and End: first the strips with a
// pre-pass, then all strips in the order they were added. Group 3 is set once per call, materials
// and pipelines as the strips change.
void Tolva_RUVO_ForwardSkinContext::RenderTransparentStrips(Tolva_Animation const* pxAnimation, bool bTessellate,
                                                            Tolva_SphericalHarmonics_Order2_RGB const& rxStaticSH,
                                                            Tolva_SphericalHarmonics_Order2_RGB const& rxDynamicSH)
{
    using namespace Tolva_RUVO_ForwardSkinContext_Local;
    using Materials = Tolva_RUVO_MaterialResponse_System;
    mtl::CommandBuffer* const pxBuffer = m_pxCurrentCommandBuffer;
    if (!pxBuffer || !pxAnimation)
        return;
    mtl::CommandBuffer& rxBuffer = *pxBuffer;
    m_bHasDrawn = true;

    // Row 3 of the root transform is its translation, which picks one cube map for the whole
    // animation.
    float const* const pfPosition = pxAnimation->GetModelSpaceTransforms().m_xRoot.m_aafRows[3];
    m_iCurrentCubemapIndex = Tolva_PBRCubemapVolume_System::GetCubeMapIndexForPosition(
        Tolva_Vector_3(pfPosition[0], pfPosition[1], pfPosition[2]));
    Tolva_Vector_3 xStaticDirection, xDynamicDirection;
    rxStaticSH.GetBrightestDirection(xStaticDirection);
    rxDynamicSH.GetBrightestDirection(xDynamicDirection);

    bool bAnyPrePass = false;
    for (uint32_t u = 0; u < m_uStripCount; ++u)
    {
        m_bRefractionRequested |= Refracts(m_axStrips[u].m_pxMaterial);
        bAnyPrePass |= HasPrePass(m_axStrips[u].m_pxMaterial);
    }

    rxBuffer.CmdBeginBind(3, 0);
    pxAnimation->m_xRenderCache.UpdateAndBind(rxBuffer, *pxAnimation, true);
    Materials::UpdateAndBindSHParams(rxBuffer, rxStaticSH, rxDynamicSH, xStaticDirection, xDynamicDirection,
                                     m_iCurrentCubemapIndex);

    // The table carries the cube map of the animation's place: an animation
    // elsewhere rebinds it in the form bound last, even when none of its
    // strips asks for the other form.
    if (m_iBoundCubemapIndex != m_iCurrentCubemapIndex)
        BindTable(m_bRefractionConstantsBound);

    uint32_t const uRow = bTessellate ? 1u : 0u;
    if (bAnyPrePass)
    {
        SetPipeline(m_apxPipelines[uRow][kuColumnPrePass]);
        // The pre-pass runs on the form without depth. If an earlier animation ended on the
        // refraction form, the plain one is bound back here, and the first refracting strip below
        // switches over again.
        if (m_bRefractionConstantsBound)
            BindTable(false);
        for (uint32_t u = 0; u < m_uStripCount; ++u)
        {
            StripEntry const& rxEntry = m_axStrips[u];
            if (!HasPrePass(rxEntry.m_pxMaterial) || !rxEntry.m_pxStrip)
                continue;
            BindSkin(rxEntry.m_pxSkin);
            rxBuffer.CmdSetIndexRange(rxEntry.m_pxStrip->m_uFirstIndex, rxEntry.m_pxStrip->m_uIndexCount);
            rxBuffer.CmdDraw(1);
        }
    }

    // The dynamic constants depend on the animation, so a material left from the previous one must
    // not count as already set.
    m_pxCurrentMaterial = m_pxCurrentSecondMaterial = nullptr;
    Material const pxDefault = Tolva_RUVO_SkinDrawing::DefaultMaterial();
    for (uint32_t u = 0; u < m_uStripCount; ++u)
    {
        StripEntry const& rxEntry = m_axStrips[u];
        if (!rxEntry.m_pxStrip)
            continue;
        BindSkin(rxEntry.m_pxSkin);
        // The block is rebuilt only when either material differs from the strip before: the pairs
        // (A, B), (A, B), (A, C) make two blocks.
        if (rxEntry.m_pxMaterial != m_pxCurrentMaterial || rxEntry.m_pxSecondMaterial != m_pxCurrentSecondMaterial)
        {
            m_pxCurrentMaterial = rxEntry.m_pxMaterial;
            m_pxCurrentSecondMaterial = rxEntry.m_pxSecondMaterial;
            // Each change takes new memory from the command buffer, so draws already recorded keep
            // the values they were given.
            mtl::DynamicConstantBuffer<Tolva_RUVO_DynamicMaterialConstants> xBlock;
            if (Tolva_RUVO_DynamicMaterialConstants* const pxConstants = xBlock.Update(rxBuffer))
            {
                *pxConstants = Tolva_RUVO_SkinDrawing::IdentityDynamicMaterialConstants();
                Materials::UpdateDynamicMaterialParameters(m_pxCurrentMaterial, m_pxCurrentSecondMaterial,
                                                           pxAnimation, *pxConstants);
            }
            Materials::SetDualMaterialConstants(rxBuffer, 0, m_pxCurrentMaterial, m_pxCurrentSecondMaterial, xBlock);
        }
        uint32_t const uColumn = ColumnOf(rxEntry.m_pxMaterial);
        // Switches one way only: strips after a refracting one keep the depth form, so a mixed
        // list costs at most one bind in this loop.
        if (uColumn == kuColumnRefraction && !m_bRefractionConstantsBound)
            BindTable(true);
        SetPipeline(m_apxPipelines[uRow][uColumn]);
        // The key depends on both materials, so the variation is bound for each strip even when
        // the pipeline stays the same, and after SetPipeline, since it acts on the current one.
        if (m_pxCurrentPipeline)
            m_pxCurrentPipeline->BindShaderVariation(
                &rxBuffer, Tolva_RUVO_SkinDrawing::VariationKey(rxEntry.m_pxMaterial, rxEntry.m_pxSecondMaterial,
                                                               pxDefault));
        rxBuffer.CmdBindSampler(0, kxSamplerStrip);
        rxBuffer.CmdSetIndexRange(rxEntry.m_pxStrip->m_uFirstIndex, rxEntry.m_pxStrip->m_uIndexCount);
        rxBuffer.CmdDraw(1);
    }
}
