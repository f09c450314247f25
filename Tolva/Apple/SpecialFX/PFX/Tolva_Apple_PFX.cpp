// This platform's half of the particle system: the frame's particle vertex
// buffer (mapped for the update's writers), the shared quad index buffer, the
// 40 particle pipelines, the 16 flag blocks and the lighting blocks, and one
// command buffer per pass from a list of 15 taken in rotation.
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DeferredDeleteResource.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"

namespace Tolva_Apple_PFX_Local
{
namespace
{
using RD = Tolva_PFX_RenderData;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;

// One word for each bit of a flags number: block 5 holds 1, 0, 1, 0.
struct Flags
{
    uint32_t m_auFlags[4];
};
// The block is 24 floats: 16 for the matrix, two colours of 4 and 3, and one float that fills the
// last group of four.
struct Lighting
{
    float m_afShadowMatrix[16];
    // The fourth value is the shadow strength, not an alpha.
    float m_afLightingColour[4];
    float m_afLightingColourNoSun[3];
    float m_fPadding;
};
static_assert(sizeof(Lighting) == 96, "the particle lighting block is 96 bytes");

constexpr uint32_t kuCommandBuffers = 15;
constexpr RUVO::Sampler::Setting kxParticleSampler{5, 0};
constexpr RUVO::Sampler::Setting kxHeatHazeSampler{15, 0};
constexpr RUVO::Sampler::Setting kxLinearSampler{6, 0};

BufferPtr g_pxVertexBuffer;
BufferPtr g_pxIndexBuffer;
std::array<mtl::CommandBuffer*, kuCommandBuffers> g_apxCommandBuffers = {};
// Counts passes; the remainder by kuCommandBuffers picks the slot, so a buffer comes round again
// 15 passes later.
std::atomic<uint32_t> g_uNextCommandBuffer{0};
// The first index is the set: 0 for world and sky particles, 1 for the HUD, and
// RD::kuTrailPipelines for trails. The second comes from RD::GetPipelineIndex. The pointers are
// borrowed from the renderer and may be null.
mtl::Pipeline* g_auPFXPipelines[3][12] = {};
// The index is 2 for the variant plus 1 for a trail, so 3 is the variant's trail pipeline.
mtl::Pipeline* g_uPFXHeatHazePipelines[4] = {};
std::array<std::unique_ptr<mtl::ImmutableConstantBuffer<Flags>>, 16> g_auConstantBuffers;
// An all-zero lighting block, bound where a draw is unlit so that the lighting constants still
// have a buffer.
std::unique_ptr<mtl::ImmutableConstantBuffer<Lighting>> g_auDisabledLightingConstantBuffer;
mtl::DynamicConstantBuffer<Lighting> g_xLightingConstantBuffer;

// The pass being recorded.
struct State
{
    // Null means that no pass is open. The draw calls and Platform_EndRender test this and do
    // nothing then.
    mtl::CommandBuffer* m_pxBuffer = nullptr;
    // The last pipeline set in this pass, kept so that SetPipeline can leave out repeats.
    mtl::Pipeline* m_pxPipeline = nullptr;
    uint32_t m_uRenderType = 0;
    // True for the HUD's ordinary pass alone; its heat haze pass draws to the HDR scene target
    // like the others.
    bool m_bHUD = false;
    bool m_bSkyObjects = false;
    bool m_bHeatHaze = false;
};
State g_xPFXState;
// One sky viewport for each resolution scale, worked out ahead, so that a change of scale during
// play needs just another index.
Tolva_RUVO_ViewportState g_uSkyboxObjViewportIndex[Tolva_RUVO_DRS::kuMaxScales] = {};
bool g_bResolutionCallbackRegistered = false;

// Runs at start-up and again as the renderer's resolution callback, since the viewports depend on
// both the scale sizes and the largest target size.
void ResetScreenSizeDependentResources()
{
    for (uint32_t u = 0; u < Tolva_RUVO_DRS::kuMaxScales; ++u)
        RD::MakeSkyObjectViewport(Tolva_RUVO_DRS::GetScaleWidth(u), Tolva_RUVO_DRS::GetScaleHeight(u),
                                  Tolva_RUVO_Graphics::GetMaxMRTWidth(), Tolva_RUVO_Graphics::GetMaxMRTHeight(),
                                  Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale,
                                  g_uSkyboxObjViewportIndex[u]);
}

// Binding takes no slot number, so a missing texture must still bind something: the blank texture,
// or a null one if there is no blank. Leaving the call out would move the textures bound after it.
void BindTexture(mtl::CommandBuffer& rxBuffer, mtl::Texture const* pxTexture, RUVO::Sampler::Setting xSampler)
{
    if (pxTexture)
        rxBuffer.CmdBindTexture(pxTexture, xSampler);
    else if (Tolva_RUVO_Resource_Texture* const pxBlank = Tolva_RUVO::GetBlankTextureIndex())
        rxBuffer.CmdBindTexture(*pxBlank, xSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

// A negative index means no texture and ends at the blank one, as does an index the renderer finds
// nothing for.
void BindTextureIndex(mtl::CommandBuffer& rxBuffer, int iIndex, RUVO::Sampler::Setting xSampler)
{
    Tolva_RUVO_Resource_Texture* const pxTexture = iIndex >= 0 ? Tolva_RUVO::GetTextureIndex(iIndex, false) : nullptr;
    if (pxTexture)
        rxBuffer.CmdBindTexture(*pxTexture, xSampler);
    else
        BindTexture(rxBuffer, nullptr, xSampler);
}

mtl::Texture const* LinkedTexture(Tolva_RUVO_EnvironmentLinks::TextureGetter pfnGet)
{
    return pfnGet ? pfnGet() : nullptr;
}

// False when the renderer data has no such pipeline: that draw is left
// out, as a device would refuse it.
bool SetPipeline(mtl::Pipeline* pxPipeline)
{
    if (!pxPipeline)
        return false;
    // The remembered pipeline is cleared with the state at the start of a pass, so the first draw
    // in a command buffer does set its pipeline.
    if (pxPipeline != g_xPFXState.m_pxPipeline)
    {
        g_xPFXState.m_pxBuffer->CmdSetPipeline(*pxPipeline);
        g_xPFXState.m_pxPipeline = pxPipeline;
    }
    return true;
}

// The mask keeps the number within the 16 blocks; 18, for example, picks block 2.
void BindFlags(uint32_t uNumber)
{
    if (auto const& pxFlags = g_auConstantBuffers[uNumber & 15u])
        g_xPFXState.m_pxBuffer->CmdBindConstantBuffer(*pxFlags);
}

void BindDisabledLighting()
{
    if (g_auDisabledLightingConstantBuffer)
        g_xPFXState.m_pxBuffer->CmdBindConstantBuffer(*g_auDisabledLightingConstantBuffer);
}

void BindLighting(Tolva_PFX_ParticleDraw const& rxDraw)
{
    mtl::CommandBuffer& rxBuffer = *g_xPFXState.m_pxBuffer;
    Tolva_AMatrix4x4 const* const pxMatrices = Tolva_CSM::GetShadowMatrices();
    Lighting* const pxLighting = g_xLightingConstantBuffer.Update(rxBuffer);
    // Without constant memory or shadow matrices the draw goes on with the zero block instead of
    // being dropped.
    if (!pxLighting || !pxMatrices)
    {
        BindDisabledLighting();
        return;
    }
    // Matrix 3 is the fourth one, used with the last cascade's shadow map that
    // Platform_BeginRender binds.
    std::memcpy(pxLighting->m_afShadowMatrix, &pxMatrices[3], sizeof pxLighting->m_afShadowMatrix);
    for (uint32_t u = 0; u < 3; ++u)
    {
        pxLighting->m_afLightingColour[u] = rxDraw.m_afLightingColour[u];
        pxLighting->m_afLightingColourNoSun[u] = rxDraw.m_afLightingColourNoSun[u];
    }
    pxLighting->m_afLightingColour[3] = Tolva_CSM::GetStrength();
    pxLighting->m_fPadding = 0.0f;
    rxBuffer.CmdBindConstantBuffer(g_xLightingConstantBuffer);
}

// Start-up calls this too, so initialising twice does not leave the first set of buffers behind.
// The resolution callback flag is kept, because that registration outlives a shutdown.
void Release()
{
    g_xPFXState = {};
    g_pxVertexBuffer.reset();
    g_pxIndexBuffer.reset();
    for (mtl::CommandBuffer*& rpxBuffer : g_apxCommandBuffers)
    {
        // The command buffers are raw pointers and go to the device's deletion queue, as frames
        // already submitted may still be using them.
        if (rpxBuffer)
            rpxBuffer->GetDevice().QueueDeletion(rpxBuffer);
        rpxBuffer = nullptr;
    }
    // The pipelines belong to the renderer, so they are forgotten here and not deleted.
    for (auto& rapxSet : g_auPFXPipelines)
        for (mtl::Pipeline*& rpx : rapxSet)
            rpx = nullptr;
    for (mtl::Pipeline*& rpx : g_uPFXHeatHazePipelines)
        rpx = nullptr;
    for (auto& rpxFlags : g_auConstantBuffers)
        rpxFlags.reset();
    g_auDisabledLightingConstantBuffer.reset();
    for (Tolva_RUVO_ViewportState& rxViewport : g_uSkyboxObjViewportIndex)
        rxViewport = {};
    g_uNextCommandBuffer.store(0);
    RD::Reset();
}
} // namespace
} // namespace Tolva_Apple_PFX_Local

void Tolva_Apple_PFX_InstallMeshQueueHooks();

void Tolva_PFX_System::Platform_Initialise()
{
    using namespace Tolva_Apple_PFX_Local;
    Release();
    // The hooks go in before the device check, so the mesh queues have them even when there is no
    // device and the rest of this start-up is left out.
    Tolva_Apple_PFX_InstallMeshQueueHooks();
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    if (!pxDevice)
        return;
    char szName[16];
    for (uint32_t n = 0; n < kuCommandBuffers; ++n)
    {
        // Buffer 7 is named PFX_2_7. The longest name, PFX_4_14, fits the array with room to
        // spare.
        std::snprintf(szName, sizeof szName, "PFX_%u_%u", n % 5, n);
        g_apxCommandBuffers[n] =
            new mtl::CommandBuffer(szName, *pxDevice,
                                   mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                                   mtl::kSubResourceRenderer, mtl::CommandType::Render);
    }
    // Created without contents: the update writes the vertices through Map.
    g_pxVertexBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::VertexBuffer,
                                           mtl::kSubResourceDynamicCommandBuffers,
                                           RD::kuMaxVertices * sizeof(Tolva_PFX_Vertex), nullptr));
    // Six indices draw one quad of four vertices. Sixteen-bit indices reach 65536 vertices, or
    // 16384 quads, so a larger RD::kuMaxQuads would need a wider index type here and in the
    // buffer's size.
    auto pusIndices = std::make_unique<uint16_t[]>(size_t{RD::kuMaxQuads} * 6);
    RD::BuildQuadIndices(pusIndices.get());
    g_pxIndexBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::IndexBuffer, mtl::kSubResourceRenderer,
                                          RD::kuMaxQuads * 6 * sizeof(uint16_t), pusIndices.get()));
    for (uint32_t uSet = 0; uSet < 3; ++uSet)
        for (uint32_t u = 0; u < 12; ++u)
            g_auPFXPipelines[uSet][u] = Tolva_RUVO::GetPipeline(RD::GetPipelineHash(static_cast<RD::PipelineSet>(uSet), u), 0);
    // The order must match the indices the draw calls build: bit 1 is the variant and bit 0 the
    // trail.
    for (uint32_t u = 0; u < 4; ++u)
        g_uPFXHeatHazePipelines[u] = Tolva_RUVO::GetPipeline(RD::GetHeatHazePipelineHash(u >= 2, u & 1u), 0);
    // Bit 0 of the block number goes to the first word and bit 3 to the last, so k = 6 gives 0, 1,
    // 1, 0.
    for (uint32_t k = 0; k < 16; ++k)
        g_auConstantBuffers[k] = std::make_unique<mtl::ImmutableConstantBuffer<Flags>>(
            *pxDevice, Flags{{k & 1u, k >> 1 & 1u, k >> 2 & 1u, k >> 3 & 1u}});
    g_auDisabledLightingConstantBuffer = std::make_unique<mtl::ImmutableConstantBuffer<Lighting>>(*pxDevice, Lighting{});
    ResetScreenSizeDependentResources();
    // The renderer keeps its resolution callbacks for the program's life.
    if (!g_bResolutionCallbackRegistered)
        Tolva_RUVO_Graphics::AddResChangeCallback(&ResetScreenSizeDependentResources);
    g_bResolutionCallbackRegistered = true;
}

void Tolva_PFX_System::Platform_Shutdown()
{
    Tolva_Apple_PFX_Local::Release();
}

// Clears the shared particle render data and keeps the device objects, unlike Platform_Shutdown.
void Tolva_PFX_System::Platform_Reset()
{
    Tolva_PFX_RenderData::Reset();
}

void Tolva_PFX_System::Platform_BeginUpdate()
{
    using namespace Tolva_Apple_PFX_Local;
    // While the buffers are locked, the writers are given the write pointer already in use, and
    // the vertex buffer is not mapped again.
    if (RD::GetBuffersLocked())
    {
        RD::Map(RD::GetVertexWriteBuffer());
        return;
    }
    // With no vertex buffer the update is handed a null pointer, and Platform_BeginRender later
    // opens no pass.
    RD::Map(g_pxVertexBuffer ? static_cast<Tolva_PFX_Vertex*>(g_pxVertexBuffer->Map()) : nullptr);
}

// Opens one pass, which runs until Platform_EndRender. The targets, shared textures, frame
// constants and geometry buffers are bound once here, and the draws between add what differs
// between them.
void Tolva_PFX_System::Platform_BeginRender(uint32_t uRenderType, bool bHeatHaze)
{
    using namespace Tolva_Apple_PFX_Local;
    // The update's writing ends here, before any draw that reads the vertices is recorded.
    RD::Unmap();
    // Clearing first means that the early returns below leave no pass open, so the draws that
    // follow do nothing.
    g_xPFXState = {};
    if (!g_pxVertexBuffer || !g_pxIndexBuffer)
        return;
    mtl::CommandBuffer* const pxBuffer = g_apxCommandBuffers[g_uNextCommandBuffer.fetch_add(1) % kuCommandBuffers];
    if (!pxBuffer)
        return;
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    pxBuffer->BeginRecording("PFX", false);
    float const afNoClear[4] = {};
    bool const bHUD = uRenderType == RD::kuHUD && !bHeatHaze;
    if (bHUD)
        Tolva_RUVO_Graphics::SubmitGuiTargetSetup(*pxBuffer, false);
    else
    {
        // Platform_EndRender tests the same condition to end the caching. Change both together, or
        // a begin is left without its end.
        if (uRenderType == RD::kuWorld && !bHeatHaze)
            Tolva_SpecialFX_System::BeginTiledCaching(*pxBuffer);
        pxBuffer->SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afNoClear, false, false,
                                    false, true);
    }
    pxBuffer->CmdBindSampler(0, kxParticleSampler);
    pxBuffer->CmdBindSampler(1, kxHeatHazeSampler);
    // Sky objects use their own viewport for the current resolution scale.
    if (uRenderType == RD::kuSkyObjects)
        pxBuffer->CmdSetViewportState(g_uSkyboxObjViewportIndex[Tolva_RUVO_DRS::GetCurrentIndex() %
                                                                Tolva_RUVO_DRS::kuMaxScales]);

    g_xPFXState.m_pxBuffer = pxBuffer;
    g_xPFXState.m_uRenderType = uRenderType;
    g_xPFXState.m_bHUD = bHUD;
    g_xPFXState.m_bSkyObjects = uRenderType == RD::kuSkyObjects;
    g_xPFXState.m_bHeatHaze = bHeatHaze;
    // The haze draws sample the refraction texture, so the scene's colour is copied to it under
    // this pass's own render order before they use it.
    if (bHeatHaze)
        Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture(RD::GetRenderOrder(uRenderType, true));

    pxBuffer->CmdBeginBind(1, 0);
    // From texture slot 2 come scene depth, fog and shadow map, in that order. A draw binds two
    // textures of its own, the number of slots left below.
    pxBuffer->SetTextureBindPoint(2);
    // Sky objects get the blank texture in place of the scene's depth.
    BindTexture(*pxBuffer, g_xPFXState.m_bSkyObjects ? nullptr : LinkedTexture(rxLinks.m_pfnSceneDepthTexture),
                kxLinearSampler);
    BindTexture(*pxBuffer, LinkedTexture(rxLinks.m_pfnFogTexture), kxLinearSampler);
    // With no active sun the blank texture fills the shadow map's place. The draws test the sun as
    // well and then use the unlit block.
    BindTexture(*pxBuffer, Tolva_CSM::GetActiveSun() ? LinkedTexture(rxLinks.m_pfnLastCascadeShadowMap) : nullptr,
                kxHeatHazeSampler);
    if (rxLinks.m_pfnBindFogConstants)
        rxLinks.m_pfnBindFogConstants({pxBuffer, nullptr});
    // The HUD's ordinary pass takes a different set of frame constants from the passes drawn into
    // the scene.
    if (bHUD)
        Tolva_RUVO_Graphics::BindFrameConstantsCB(*pxBuffer);
    else
        Tolva_RUVO_Graphics::BindSSFrameConstantsCB(*pxBuffer);
    pxBuffer->CmdSetVertexBuffer(*g_pxVertexBuffer, 0);
    pxBuffer->CmdSetIndexBuffer(*g_pxIndexBuffer);
}

// Draws one batch of quads already written to the vertex buffer. Nothing is recorded when no pass
// is open, the batch is not drawable or its pipeline is missing.
void Tolva_PFX_System::Platform_RenderParticles(Tolva_PFX_ParticleDraw const& rxDraw)
{
    using namespace Tolva_Apple_PFX_Local;
    if (!g_xPFXState.m_pxBuffer || !RD::IsDrawable(rxDraw.m_bHasTemplate, rxDraw.m_uNumParticles, rxDraw.m_iFirstVertex))
        return;
    mtl::CommandBuffer& rxBuffer = *g_xPFXState.m_pxBuffer;
    Tolva_RUVO_EnvironmentLinks const& rxLinks = Tolva_RUVO_Environment_Renderer::GetLinks();
    if (g_xPFXState.m_bHeatHaze)
    {
        if (!SetPipeline(g_uPFXHeatHazePipelines[(rxDraw.m_bVariant ? 2u : 0u)]))
            return;
        BindTextureIndex(rxBuffer, rxDraw.m_iTextureIndex, kxHeatHazeSampler);
        BindTexture(rxBuffer, LinkedTexture(rxLinks.m_pfnRefractionTexture), kxLinearSampler);
        BindFlags(rxDraw.m_uFlagsNumber);
        // The haze is unlit, but a lighting block is still bound after the flags, as in the other
        // branch.
        BindDisabledLighting();
    }
    else
    {
        uint32_t const uSet = g_xPFXState.m_bHUD ? 1u : 0u;
        if (!SetPipeline(g_auPFXPipelines[uSet][RD::GetPipelineIndex(rxDraw.m_bVariant, rxDraw.m_uTranslucencyMode)]))
            return;
        BindTextureIndex(rxBuffer, rxDraw.m_iTextureIndex, kxParticleSampler);
        // Ordinary particles have no second texture; the blank one stands where the haze binds the
        // refraction texture.
        BindTexture(rxBuffer, nullptr, kxParticleSampler);
        BindFlags(rxDraw.m_uFlagsNumber);
        // Lighting needs both a lit draw and an active sun, since its block holds the sun's shadow
        // matrix and strength.
        if (rxDraw.m_bLit && Tolva_CSM::GetActiveSun())
            BindLighting(rxDraw);
        else
            BindDisabledLighting();
    }
    // The indices start at 0 for any batch, and the vertex range moves the base. Ten particles
    // from vertex 400 use indices 0 to 59 and vertices 400 to 439.
    rxBuffer.CmdSetIndexRange(0, rxDraw.m_uNumParticles * 6);
    rxBuffer.CmdSetVertexRange(static_cast<uint32_t>(rxDraw.m_iFirstVertex), rxDraw.m_uNumParticles * 4);
    rxBuffer.CmdDraw(1);
}

// Follows Platform_RenderParticles, but a trail has two vertices for each element and sets no
// index range.
void Tolva_PFX_System::Platform_RenderTrail(Tolva_PFX_TrailDraw const& rxDraw)
{
    using namespace Tolva_Apple_PFX_Local;
    if (!g_xPFXState.m_pxBuffer || !RD::IsDrawable(rxDraw.m_bHasTemplate, rxDraw.m_uNumElements, rxDraw.m_iFirstVertex))
        return;
    mtl::CommandBuffer& rxBuffer = *g_xPFXState.m_pxBuffer;
    if (g_xPFXState.m_bHeatHaze)
    {
        if (!SetPipeline(g_uPFXHeatHazePipelines[(rxDraw.m_bVariant ? 2u : 0u) + 1u]))
            return;
        BindTextureIndex(rxBuffer, rxDraw.m_iTextureIndex, kxHeatHazeSampler);
        BindTexture(rxBuffer, LinkedTexture(Tolva_RUVO_Environment_Renderer::GetLinks().m_pfnRefractionTexture),
                    kxLinearSampler);
    }
    else
    {
        // Trails have one set of pipelines for all ordinary passes, the HUD's included.
        if (!SetPipeline(g_auPFXPipelines[RD::kuTrailPipelines][RD::GetPipelineIndex(rxDraw.m_bVariant, rxDraw.m_uTranslucencyMode)]))
            return;
        BindTextureIndex(rxBuffer, rxDraw.m_iTextureIndex, kxParticleSampler);
        BindTexture(rxBuffer, nullptr, kxParticleSampler);
    }
    // Trails use flags block 0, with its four words zero, and are not lit.
    BindFlags(0);
    BindDisabledLighting();
    // Five elements make ten vertices.
    rxBuffer.CmdSetVertexRange(static_cast<uint32_t>(rxDraw.m_iFirstVertex), rxDraw.m_uNumElements * 2);
    rxBuffer.CmdDraw(1);
}

void Tolva_PFX_System::Platform_EndRender()
{
    using namespace Tolva_Apple_PFX_Local;
    mtl::CommandBuffer* const pxBuffer = g_xPFXState.m_pxBuffer;
    if (!pxBuffer)
        return;
    bool const bHeatHaze = g_xPFXState.m_bHeatHaze;
    // The caching must end while the buffer is still recording, so this comes before EndRecording.
    if (g_xPFXState.m_uRenderType == RD::kuWorld && !bHeatHaze)
        Tolva_SpecialFX_System::EndTiledCaching(*pxBuffer);
    pxBuffer->EndRecording(false, true, true);
    // Without an interface the buffer is closed but not submitted, and the pass is not shown.
    if (mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface())
        pxInterface->SubmitCommandBuffer(*pxBuffer, RD::GetRenderOrder(g_xPFXState.m_uRenderType, bHeatHaze),
                                         RD::GetGPUProfile(bHeatHaze));
    // Closes the pass: a draw made before the next Platform_BeginRender finds no buffer and
    // returns.
    g_xPFXState = {};
}
