// This platform's light shadow maps: the cube atlases and projector maps,
// the frame's light-shadow command buffer and the shared shadow state.
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetDSV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_ViewportState.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_RUVO_Shadows_Local
{
namespace
{
using S = Tolva_RUVO_Shadows;
// Each map is allocated for faces of this edge whatever the shadow detail option says; the option
// changes the resolution limit, not the allocation.
constexpr unsigned int kuFace = S::s_uCubeMapFaceResolution;
// One 4 x 4 float matrix. Only these bytes are bound, although each upload reserves
// S::kuMatrixBytesReserved.
constexpr uint32_t kuMatrixBytes = 64;
constexpr uint32_t kuMatrixBindGroup = 1;

Tolva_RUVO_DepthStencilTarget g_axShadowCubemapTarget[S::kuCubeAtlasCount];
Tolva_RUVO_DepthStencilTarget g_axShadowProjectorTarget[S::kuProjectorMapCount];
// Set only when the target and its shader view were both made. The render functions test the flag
// before they touch the target at the same index.
bool g_abCubemapMade[S::kuCubeAtlasCount] = {};
bool g_abProjectorMade[S::kuProjectorMapCount] = {};
Tolva_RUVO_ViewportState g_auPhotonFaceViewports[6];
Tolva_RUVO_ViewportState g_uProjViewportIndex;
// The next map to hand out. The count goes up with each request, including refused ones, so it can
// pass the number of maps and must be range checked before it is used as an index.
unsigned int g_uCubemapShadowIndex = 0;
unsigned int g_uProjectorShadowIndex = 0;
// The name counters carry on across Reset, so rebuilt maps get new debug names instead of
// repeating the old ones.
unsigned int g_uCubeNameCounter = 0;
unsigned int g_uProjectorNameCounter = 0;
// Non-null only between BeginPhotonAndProjectorRender and EndPhotonAndProjectorRender. The device
// supplies the buffer and nothing here deletes it.
mtl::CommandBuffer* g_pxPhotonAndCubeContext = nullptr;
bool g_bHaveInited = false;
S::CasterDrawers g_xDrawers;

// The shadow view-projection matrices: each use takes a fresh 512-byte room
// of the recording buffer's uniform memory and keeps it as the current one.
class ShadowCBPool : public mtl::DynamicConstantBuffer_Base
{
public:
    template <class B>
    bool Update(B& rxBuffer, Tolva_AMatrix4x4 const& xMatrix)
    {
        // Reusing the previous room would change the matrix under draws already recorded with it,
        // because the GPU reads the memory later. The six faces of one cube light therefore take
        // six rooms.
        m_xCurrent = AllocateMemory(rxBuffer, S::kuMatrixBytesReserved);
        void* const pBytes = Take(m_xCurrent);
        if (!pBytes)
        {
            Tolva_CommandConsole::Printf("Shadows: out of constant memory for a shadow view\n");
            return false;
        }
        // Laying the elements out by row and column makes the uploaded order independent of how
        // the matrix class stores them; one copy then writes the whole matrix.
        float afMatrix[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                afMatrix[r * 4 + c] = xMatrix(r, c);
        std::memcpy(pBytes, afMatrix, sizeof afMatrix);
        return true;
    }
    template <class B>
    bool UpdateAndBind(B& rxBuffer, Tolva_AMatrix4x4 const& xMatrix)
    {
        // Leaving here keeps a room that could not be allocated from being bound.
        if (!Update(rxBuffer, xMatrix))
            return false;
        rxBuffer.CmdBeginBind(kuMatrixBindGroup, 0);
        rxBuffer.CmdBindConstantBuffer_Unsafe(m_xCurrent, kuMatrixBytes);
        return true;
    }

private:
    mtl::MtlBufferAndOffset m_xCurrent{};
};
// One pool serves primary and child command buffers alike, and an update for either replaces the
// current room, so a bind has to follow its own update directly.
ShadowCBPool g_xShadowCBPool;

Tolva_RUVO_ViewportState Viewport(float fX, float fY)
{
    Tolva_RUVO_ViewportState xState;
    float const afViewport[6] = {fX, fY, float(kuFace), float(kuFace), 0.0f, 1.0f};
    std::copy(afViewport, afViewport + 6, xState.m_afViewport);
    // The scissor covers the same square as the viewport, which stops the casters of one cube face
    // from drawing over its neighbours in the atlas.
    uint32_t const auScissor[4] = {uint32_t(fX), uint32_t(fY), kuFace, kuFace};
    std::copy(auScissor, auScissor + 4, xState.m_auScissor);
    return xState;
}

Tolva_RUVO_SurfaceCreateInfo DepthSurface(uint32_t uWidth, uint32_t uHeight)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R32, TOLVA_RUVO_NUMERICFORMAT_DEPTH);
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    return xInfo;
}

bool MakeTarget(Tolva_RUVO_DepthStencilTarget& rxTarget, uint32_t uWidth, uint32_t uHeight, char const* szFormat,
                unsigned int& ruCounter)
{
    char acName[32];
    // The counter moves on even when the target cannot be made, so a failed map still uses up its
    // number.
    std::snprintf(acName, sizeof acName, szFormat, ruCounter++);
    Tolva_RUVO_SurfaceCreateInfo xInfo = DepthSurface(uWidth, uHeight);
    if (rxTarget.CreateDepthStencil(xInfo, acName) && rxTarget.GetSRV())
        return true;
    // Clears away a half-made target, for example one with a surface but no shader view, so a
    // false answer means nothing is held.
    rxTarget.DestroyTargets();
    return false;
}

unsigned int ShadowDetail()
{
    return Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail;
}

void DrawAnimatedCasters(mtl::CommandBuffer& rxBuffer, Tolva_RenderPhotonData const& rxRecord, uint32_t uFaceBit)
{
    // The walk uses the cursor kept in the record, so a drawer called from this loop must not
    // start another walk over the same record. Each call rewinds first, which lets the six cube
    // faces repeat it.
    for (rxRecord.FirstShadowCaster(); Tolva_RenderPhotonData::ObjectCaster const* pxCaster =
                                           rxRecord.GetCurrentShadowCaster();
         rxRecord.NextShadowCaster())
    {
        // A face bit of 0, as projectors pass, turns the mask test off. For cubes, face 2 passes
        // bit 4, so a caster with mask 5 is drawn into faces 0 and 2 only.
        if (!pxCaster->pxAnimation || (uFaceBit && !(pxCaster->uFaceMask & uFaceBit)))
            continue;
        // The begin hook runs before the draw hook for each caster, and it alone receives the
        // command buffer. Either hook may be unset and is then skipped.
        if (g_xDrawers.m_pfnBeginAnimationShadow)
            g_xDrawers.m_pfnBeginAnimationShadow(rxBuffer, pxCaster->pxAnimation, 0xFFFFFFFFu);
        if (g_xDrawers.m_pfnRenderAnimationShadow)
            g_xDrawers.m_pfnRenderAnimationShadow(pxCaster->pxAnimation);
    }
}

void DrawInstanceCasters(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const& xViewProjection,
                         bool bCube, int iFace)
{
    if (rxRecord.HasInstanceShadows() && g_xDrawers.m_pfnRenderInstancesToShadow)
        g_xDrawers.m_pfnRenderInstancesToShadow(rxRecord, xViewProjection, bCube, iFace);
}
}  // namespace
}  // namespace Tolva_RUVO_Shadows_Local

// ---------------------------------------------------------------------------

void Tolva_RUVO_ShadowReadConstants::Setup(unsigned int uSize)
{
    // Size 512 gives a texel of 1 / 512 and half a texel of 1 / 1024. Size 0 would divide by zero,
    // so the first three values then stay as they were.
    if (uSize)
    {
        float const fInverse = 1.0f / float(uSize);
        m_afValues[0] = fInverse;
        m_afValues[1] = fInverse;
        m_afValues[2] = 0.5f * fInverse;
    }
    m_afValues[3] = 3.0f;
    // The share of a face's edge that the chosen resolution covers: 1 at the full face size, 0.5
    // at half of it and 0 without a map.
    m_afValues[4] = float(uSize) / float(Tolva_RUVO_Shadows::s_uCubeMapFaceResolution);
}

void Tolva_RUVO_Shadows::SetCasterDrawers(CasterDrawers const& xDrawers)
{
    // The struct is copied, so the caller need not keep its own, but the functions it points to
    // must stay callable while shadows are drawn.
    Tolva_RUVO_Shadows_Local::g_xDrawers = xDrawers;
}

Tolva_RUVO_Shadows::CasterDrawers const& Tolva_RUVO_Shadows::GetCasterDrawers()
{
    return Tolva_RUVO_Shadows_Local::g_xDrawers;
}

// ---------------------------------------------------------------------------
// Life cycle.

void Tolva_Shadow_System::Platform_Initialise()
{
    Tolva_RUVO_Shadows::Initialise();
}

void Tolva_Shadow_System::Platform_Shutdown()
{
    Tolva_RUVO_Shadows::Shutdown();
}

void Tolva_RUVO_Shadows::Initialise()
{
    // The flag has to be set first, because InitialiseBuffers returns before making any map while
    // it is false.
    Tolva_RUVO_Shadows_Local::g_bHaveInited = true;
    InitialiseBuffers();
}

void Tolva_RUVO_Shadows::Shutdown()
{
    using namespace Tolva_RUVO_Shadows_Local;
    if (!g_bHaveInited)
        return;
    DestroyBuffers();
    g_bHaveInited = false;
}

void Tolva_RUVO_Shadows::Reset()
{
    // Rebuilds the maps and reads the shadow detail again. Before Initialise it makes no maps and
    // only refreshes the size limit and the enable switch.
    DestroyBuffers();
    InitialiseBuffers();
}

void Tolva_RUVO_Shadows::InitialiseBuffers()
{
    using namespace Tolva_RUVO_Shadows_Local;
    unsigned int const uDetail = ShadowDetail();
    // Detail 0 gives 256, 1 gives 512, and 2 or more gives 1024. This and the enable switch are
    // set ahead of the initialised test, so the option takes effect even when no maps are made.
    Tolva_Shadow_System::s_uMaxShadowTextureSize = 256u << std::min(uDetail, 2u);
    Tolva_Shadow_System::s_bRenderEnable = uDetail != 0;
    if (!g_bHaveInited)
        return;
    unsigned int uMissing = 0;
    for (unsigned int u = 0; u < kuCubeAtlasCount; ++u)
    {
        // The atlas is two faces wide and three high, matching the viewports laid out below.
        g_abCubemapMade[u] = MakeTarget(g_axShadowCubemapTarget[u], 2 * kuFace, 3 * kuFace, "cubeMap[%d]",
                                        g_uCubeNameCounter);
        uMissing += g_abCubemapMade[u] ? 0 : 1;
    }
    for (unsigned int u = 0; u < kuProjectorMapCount; ++u)
    {
        g_abProjectorMade[u] = MakeTarget(g_axShadowProjectorTarget[u], kuFace, kuFace, "projMap[%d]",
                                          g_uProjectorNameCounter);
        uMissing += g_abProjectorMade[u] ? 0 : 1;
    }
    // A missing map does not stop start-up. Its flag stays false, and the light that is given that
    // index gets a null map.
    if (uMissing)
        Tolva_CommandConsole::Printf("Shadows: %u of 18 light shadow maps could not be made; their lights draw "
                                     "unshadowed\n",
                                     uMissing);
    for (unsigned int u = 0; u < 6; ++u)
        g_auPhotonFaceViewports[u] = Viewport(float((u % 2) * kuFace), float((u / 2) * kuFace));
    g_uProjViewportIndex = Viewport(0.0f, 0.0f);
}

void Tolva_RUVO_Shadows::DestroyBuffers()
{
    using namespace Tolva_RUVO_Shadows_Local;
    for (unsigned int u = 0; u < kuCubeAtlasCount; ++u)
    {
        g_axShadowCubemapTarget[u].DestroyTargets();
        g_abCubemapMade[u] = false;
    }
    for (unsigned int u = 0; u < kuProjectorMapCount; ++u)
    {
        g_axShadowProjectorTarget[u].DestroyTargets();
        g_abProjectorMade[u] = false;
    }
}

unsigned int Tolva_RUVO_Shadows::CalculateShadowSize()
{
    // Reads the option at the time of the call, so it can differ from s_uMaxShadowTextureSize
    // until InitialiseBuffers runs again.
    return 256u << std::min(Tolva_RUVO_Shadows_Local::ShadowDetail(), 2u);
}

uint32_t Tolva_RUVO_Shadows::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    using namespace Tolva_RUVO_Shadows_Local;
    // Uses the highest detail the hardware allows rather than the current option, so the estimate
    // does not change with the user's setting.
    uint32_t const uEdge = 256u << std::min(Tolva_GraphicsOptions::Platform_GetHardwareMaxShadowDetail(), 2u);
    Tolva_RUVO_SurfaceCreateInfo xAtlas = DepthSurface(2 * uEdge, 3 * uEdge);
    Tolva_RUVO_SurfaceCreateInfo xProjector = DepthSurface(uEdge, uEdge);
    // The sum is kept in 64 bits because many large targets could overflow 32; a total that is too
    // large is reported as UINT32_MAX instead of wrapping to a small number.
    uint64_t const uTotal = uint64_t(kuCubeAtlasCount) * xDevice.RenderTargetSize(xAtlas) +
                            uint64_t(kuProjectorMapCount) * xDevice.RenderTargetSize(xProjector);
    return uTotal > UINT32_MAX ? UINT32_MAX : uint32_t(uTotal);
}

// ---------------------------------------------------------------------------
// The frame's light-shadow command buffer.

void Tolva_RUVO_Shadows::BeginPhotonAndProjectorRender()
{
    using namespace Tolva_RUVO_Shadows_Local;
    // Lights take maps in the order they ask, starting from 0 again here, so a light may get a
    // different map from one frame to the next.
    g_uCubemapShadowIndex = 0;
    g_uProjectorShadowIndex = 0;
    // Taking a second buffer would lose the only pointer to the one still recording, and its
    // shadows would never be submitted.
    if (g_pxPhotonAndCubeContext)
    {
        Tolva_CommandConsole::Printf("Shadows: light shadows begun again before they ended; the open buffer is kept\n");
        return;
    }
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO::GetDevice() ? Tolva_RUVO::GetDevice()->GetNextFreeCommandBuffer()
                                                                 : nullptr;
    if (!pxBuffer)
    {
        Tolva_CommandConsole::Printf("Shadows: no command buffer for light shadows; lights draw unshadowed\n");
        return;
    }
    pxBuffer->BeginRecording("Projector Photon Shadows", false);
    g_pxPhotonAndCubeContext = pxBuffer;
}

void Tolva_RUVO_Shadows::EndPhotonAndProjectorRender()
{
    using namespace Tolva_RUVO_Shadows_Local;
    mtl::CommandBuffer* const pxBuffer = g_pxPhotonAndCubeContext;
    g_pxPhotonAndCubeContext = nullptr;
    // BeginProjectedShadows leaves its buffer as the current shadow context, and this ends that.
    // The comparison keeps a context that belongs to another buffer.
    if (g_pxCurrentShadowContext == pxBuffer)
        g_pxCurrentShadowContext = nullptr;
    if (!pxBuffer)
        return;
    pxBuffer->EndRecording();
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, kuRenderOrder, kuGPUProfileIndex);
}

void Tolva_DeferredShading::Platform_BeginPhotonAndProjectorRender()
{
    Tolva_RUVO_Shadows::BeginPhotonAndProjectorRender();
}

void Tolva_DeferredShading::Platform_EndPhotonAndProjectorRender()
{
    Tolva_RUVO_Shadows::EndPhotonAndProjectorRender();
}

// ---------------------------------------------------------------------------
// Drawing the maps.

Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_Shadows::RenderCubeMapShadows(
    Tolva_RenderPhotonData const& rxRecord, Tolva_RUVO_ShadowReadConstants& rxConstants)
{
    using namespace Tolva_RUVO_Shadows_Local;
    // The index is taken before the tests, so a refused light still uses up its number and the
    // next light moves on to the following atlas.
    unsigned int const uIndex = g_uCubemapShadowIndex++;
    mtl::CommandBuffer* const pxBuffer = g_pxPhotonAndCubeContext;
    if (uIndex >= kuCubeAtlasCount || !pxBuffer || !g_abCubemapMade[uIndex])
        return nullptr;
    Tolva_RUVO_DepthStencilTarget const& rxAtlas = g_axShadowCubemapTarget[uIndex];
    // Reached only once an atlas is certain; on a null return the caller's constants are
    // untouched.
    rxConstants.Setup(Tolva_Shadow_System::GetShadowScreenSizeResolution(rxRecord, kuFace));

    Tolva_AMatrix4x4 xProjection;
    // The six faces share one projection, and only the view changes inside the loop.
    rxRecord.GetProjMatrixForFace(xProjection);
    UpdateRasterState(kuLightShadowRasterIndex);
    pxBuffer->SubmitTargetSetup(rxAtlas.GetTargetSetup(), mtl::CommandBuffer::kuClearDepth, nullptr, false, false,
                                false, true);
    // One clear to the far depth, 1, covers the whole atlas. It has to stay ahead of the loop,
    // since the faces share the target.
    pxBuffer->CmdClear(1.0f);
    // The environment and instance drawers called below are not handed the command buffer, so it
    // is published here for as long as the faces are drawn.
    g_pxCurrentShadowContext = pxBuffer;
    for (unsigned int uFace = 0; uFace < 6; ++uFace)
    {
        pxBuffer->CmdSetViewportState(g_auPhotonFaceViewports[uFace]);
        Tolva_AMatrix4x4 xView;
        rxRecord.GetViewMatrixForFace(uFace, xView);
        Tolva_AMatrix4x4 xViewProjection = xView * xProjection;
        // Each face needs its own matrix bound before its casters are recorded.
        UpdateAndBindViewProjectionMatrix(*pxBuffer, xViewProjection);
        if (rxRecord.HasEnvironmentShadows())
            Tolva_Environment_Renderer::RenderToShadowCubemap(rxRecord, &xViewProjection, int(uFace));
        DrawAnimatedCasters(*pxBuffer, rxRecord, 1u << uFace);
        DrawInstanceCasters(rxRecord, xViewProjection, true, int(uFace));
    }
    g_pxCurrentShadowContext = nullptr;
    // The target keeps ownership of the view, so the pointer must not be held across Reset or
    // Shutdown.
    return rxAtlas.GetSRV().get();
}

Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_Shadows::RenderProjectedShadows(
    Tolva_RenderPhotonData const& rxRecord, unsigned int& ruResolution)
{
    using namespace Tolva_RUVO_Shadows_Local;
    // Written before any test, so the caller gets a resolution even with a null map and must go by
    // the returned pointer.
    ruResolution = Tolva_Shadow_System::GetShadowScreenSizeResolution(rxRecord, kuFace);
    mtl::CommandBuffer* const pxBuffer = g_pxPhotonAndCubeContext;
    // Without a buffer no map number is used up, as the counter moves only in
    // BeginProjectedShadows.
    if (!pxBuffer)
        return nullptr;
    Tolva_AMatrix4x4 xViewProjection;
    rxRecord.GetViewProjMatrix(xViewProjection);
    Tolva_RUVO_Resource_TargetSRV const* const pxMap = BeginProjectedShadows(*pxBuffer, xViewProjection);
    if (!pxMap)
        return nullptr;
    if (rxRecord.HasEnvironmentShadows())
        Tolva_Environment_Renderer::RenderToShadowProjector(rxRecord, &xViewProjection);
    if (rxRecord.HasObjectShadows())
        DrawAnimatedCasters(*pxBuffer, rxRecord, 0);
    // A projector has a single view, so the cube argument is false and the face is 0.
    DrawInstanceCasters(rxRecord, xViewProjection, false, 0);
    return pxMap;
}

Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_Shadows::BeginProjectedShadows(mtl::CommandBuffer& rxBuffer,
                                                                             Tolva_AMatrix4x4 const& xViewProjection)
{
    using namespace Tolva_RUVO_Shadows_Local;
    // The counter is shared by whoever calls this, with the light-shadow buffer or one of their
    // own, so they all draw on the same set of maps.
    unsigned int const uIndex = g_uProjectorShadowIndex++;
    if (uIndex >= kuProjectorMapCount || !g_abProjectorMade[uIndex])
        return nullptr;
    Tolva_RUVO_DepthStencilTarget const& rxMap = g_axShadowProjectorTarget[uIndex];
    UpdateRasterState(kuLightShadowRasterIndex);
    rxBuffer.SubmitTargetSetup(rxMap.GetTargetSetup(), mtl::CommandBuffer::kuClearDepth, nullptr, false, false, false,
                               true);
    rxBuffer.CmdSetViewportState(g_uProjViewportIndex);
    rxBuffer.CmdClear(1.0f);
    UpdateAndBindViewProjectionMatrix(rxBuffer, xViewProjection);
    // Stays set on return so that the caller's drawers can find the buffer.
    // EndPhotonAndProjectorRender or EndAndSubmitProjectedShadows clears it.
    g_pxCurrentShadowContext = &rxBuffer;
    return rxMap.GetSRV().get();
}

void Tolva_RUVO_Shadows::EndAndSubmitProjectedShadows(mtl::CommandBuffer& rxBuffer, uint32_t)
{
    // Closes the context and ends the recording; handing the buffer to the interface is not done
    // here, and the second argument is ignored.
    g_pxCurrentShadowContext = nullptr;
    rxBuffer.EndRecording();
}

// ---------------------------------------------------------------------------
// The view-projection upload.

bool Tolva_RUVO_Shadows::UpdateViewProjectionMatrix(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix)
{
    // Uploads without binding. The room becomes the pool's current one, and the next update of any
    // kind replaces it.
    return Tolva_RUVO_Shadows_Local::g_xShadowCBPool.Update(rxBuffer, xMatrix);
}

bool Tolva_RUVO_Shadows::GetViewProjMatrixUpdatedCB(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& xMatrix)
{
    return Tolva_RUVO_Shadows_Local::g_xShadowCBPool.Update(rxBuffer, xMatrix);
}

bool Tolva_RUVO_Shadows::GetViewProjMatrixUpdatedCB(mtl::ChildCommandBuffer& rxBuffer,
                                                    Tolva_AMatrix4x4 const& xMatrix)
{
    return Tolva_RUVO_Shadows_Local::g_xShadowCBPool.Update(rxBuffer, xMatrix);
}

bool Tolva_RUVO_Shadows::UpdateAndBindViewProjectionMatrix(mtl::CommandBuffer& rxBuffer,
                                                           Tolva_AMatrix4x4 const& xMatrix)
{
    return Tolva_RUVO_Shadows_Local::g_xShadowCBPool.UpdateAndBind(rxBuffer, xMatrix);
}

bool Tolva_RUVO_Shadows::UpdateAndBindViewProjectionMatrix(mtl::ChildCommandBuffer& rxBuffer,
                                                           Tolva_AMatrix4x4 const& xMatrix)
{
    return Tolva_RUVO_Shadows_Local::g_xShadowCBPool.UpdateAndBind(rxBuffer, xMatrix);
}

// ---------------------------------------------------------------------------
// Getters.

unsigned int Tolva_RUVO_Shadows::GetCubemapShadowIndex() { return Tolva_RUVO_Shadows_Local::g_uCubemapShadowIndex; }
// Counts the requests of the frame rather than the maps drawn, so it can exceed
// kuProjectorMapCount.
unsigned int Tolva_RUVO_Shadows::GetProjectorShadowIndex() { return Tolva_RUVO_Shadows_Local::g_uProjectorShadowIndex; }
mtl::CommandBuffer* Tolva_RUVO_Shadows::GetPhotonAndCubeContext()
{
    return Tolva_RUVO_Shadows_Local::g_pxPhotonAndCubeContext;
}
bool Tolva_RUVO_Shadows::HaveInited() { return Tolva_RUVO_Shadows_Local::g_bHaveInited; }

Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_Shadows::GetCubeMapTexture(unsigned int uIndex)
{
    using namespace Tolva_RUVO_Shadows_Local;
    return uIndex < kuCubeAtlasCount ? g_axShadowCubemapTarget[uIndex].GetSRV().get() : nullptr;
}

Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_Shadows::GetProjectorTexture(unsigned int uIndex)
{
    using namespace Tolva_RUVO_Shadows_Local;
    return uIndex < kuProjectorMapCount ? g_axShadowProjectorTarget[uIndex].GetSRV().get() : nullptr;
}

Tolva_RUVO_ViewportState const& Tolva_RUVO_Shadows::GetPhotonFaceViewport(unsigned int uFace)
{
    // A face past the last is clamped rather than refused, so face 9 gives the viewport of face 5.
    return Tolva_RUVO_Shadows_Local::g_auPhotonFaceViewports[std::min(uFace, 5u)];
}

Tolva_RUVO_ViewportState const& Tolva_RUVO_Shadows::GetProjectorViewport()
{
    return Tolva_RUVO_Shadows_Local::g_uProjViewportIndex;
}

void Tolva_RUVO_Shadows::Test_Reset()
{
    using namespace Tolva_RUVO_Shadows_Local;
    // Called directly because Shutdown does nothing when the initialised flag is false, while this
    // has to clear the state in either case.
    DestroyBuffers();
    g_bHaveInited = false;
    g_uCubemapShadowIndex = 0;
    g_uProjectorShadowIndex = 0;
    g_uCubeNameCounter = 0;
    g_uProjectorNameCounter = 0;
    // The pointer is only forgotten: the buffer is neither ended nor submitted here.
    g_pxPhotonAndCubeContext = nullptr;
    g_pxCurrentShadowContext = nullptr;
    g_uPipelineRasterOffset = 0;
    g_xDrawers = {};
    for (Tolva_RUVO_ViewportState& rxState : g_auPhotonFaceViewports)
        rxState = {};
    g_uProjViewportIndex = {};
}
