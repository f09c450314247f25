// The shared reflection targets on the Metal device layer, and the pass that
// fills the water reflections' depth-stencil from the scene depth.
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetRTV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_SharedReflectionsBuffers_Local
{
namespace
{
using Buffers = Tolva_RUVO_SharedReflectionsBuffers;
// Holds one reflection colour target for each dynamic-resolution scale, and a reflection depth, a
// previous frame and a water depth-stencil that the scales share. ResizeBuffersIfRequired rebuilds
// the whole set at start-up and on each resolution change, and SelectScale then picks the active
// colour target without making anything. s_uNumMips doubles as the sign that targets exist:
// release sets it to zero, selection sets it again, and GetReflectionBuffer and the water pass go
// by it. The memory estimate and the rebuild walk the same list of descriptions, so they cannot
// disagree on what is made.
constexpr uint32_t kuTargetFlags = 0x01;
constexpr uint32_t kuDepthFlags = 0x11;
constexpr uint32_t kuWaterDepthPipelineHash = Tolva_GetHashID("SSReflections_DownsampleWaterDepth");
constexpr RUVO::Sampler::Setting kxDepthSampler{2, 0};

// Both elements get the same resolution divisor, one for each axis.
struct WaterDepthConstants
{
    float m_afDivisor[2];
};

// A rebuild fills the entries below s_uNumScales; s_uCurrentScale says which of them is in use.
Tolva_RUVO_RenderTarget g_axReflectionBuffers[Buffers::kuMaxScales];
Tolva_RUVO_RenderTarget g_xReflectionsDepthBuffer;
Tolva_RUVO_RenderTarget g_xPreviousFrameBuffer;
Tolva_RUVO_DepthStencilTarget g_xWaterReflectionsDepthStencil;
// The current reflection target's colour with the water depth-stencil.
Tolva_RUVO_TargetSetup g_xWaterReflectionTargetSetup;
// Stays null when there is no device, and the water depth pass then does nothing.
std::unique_ptr<mtl::CommandBufferRing> g_pxDownsampleDepthContext;
mtl::DynamicConstantBuffer<WaterDepthConstants> g_xWaterDepthConstants;

Tolva_RUVO_SurfaceCreateInfo Surface(Tolva_RUVO_Format xFormat, uint32_t uFlags, uint32_t uWidth, uint32_t uHeight,
                                     uint32_t uMips)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = xFormat;
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uCreationFlags = uFlags;
    xInfo.m_uMipCount = uMips;
    // Sized by the geometry buffer: counted in, and made from, the
    // resolution-dependent target pool.
    xInfo.m_bViewportDependent = true;
    return xInfo;
}

Tolva_RUVO_Format ColourFormat()
{
    // Half floats keep lit values above 1, which a normalised 8-bit format would clamp. The
    // reflections and the previous frame both use this format.
    return Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
}
Tolva_RUVO_Format DepthFormat()
{
    return Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
}
Tolva_RUVO_Format WaterDepthFormat()
{
    return Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_D32S8, TOLVA_RUVO_NUMERICFORMAT_DEPTH);
}

void CurrentSizes(Buffers::Sizes& rxOut)
{
    // Takes the largest geometry-buffer size and not the current dynamic one, so moving between
    // scales needs no rebuild.
    Buffers::CalculateSizes(Tolva_RUVO_Graphics::GetMaxMRTWidth(), Tolva_RUVO_Graphics::GetMaxMRTHeight(),
                            Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale, rxOut);
}

// Every target of a rebuild, as its description.
template <class F>
void ForEachTarget(Buffers::Sizes const& rxSizes, F&& f)
{
    // The order is a contract with ResizeBuffersIfRequired, which tells targets apart by position
    // alone. With three scales, 0 to 2 are the reflection targets, 3 the depth, 4 the previous
    // frame and 5 the water depth-stencil.
    for (uint32_t u = 0; u < rxSizes.m_uScaleCount; ++u)
        f(Surface(ColourFormat(), kuTargetFlags, rxSizes.m_auWidths[u], rxSizes.m_auHeights[u], rxSizes.m_auMips[u]));
    // A base size of zero becomes 1, as a texture cannot be made with a zero dimension.
    uint32_t const uW = rxSizes.m_uBaseWidth ? rxSizes.m_uBaseWidth : 1;
    uint32_t const uH = rxSizes.m_uBaseHeight ? rxSizes.m_uBaseHeight : 1;
    f(Surface(DepthFormat(), kuTargetFlags, uW, uH, 1));
    f(Surface(ColourFormat(), kuTargetFlags, uW, uH, 1));
    f(Surface(WaterDepthFormat(), kuDepthFlags, uW, uH, 1));
}
}  // namespace
}  // namespace Tolva_Apple_SharedReflectionsBuffers_Local

void Tolva_RUVO_SharedReflectionsBuffers::Initialise()
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        g_pxDownsampleDepthContext = std::make_unique<mtl::CommandBufferRing>();
        g_pxDownsampleDepthContext->Create("Downsample Depth Context", *pxDevice, mtl::g_constantMemorySizes[0],
                                           mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
    }
    // Must be set before the resize below, which otherwise returns without making any target.
    s_bInited = true;
    Tolva_RUVO_Graphics::AddResChangeCallback(&ResizeBuffersIfRequired);
    ResizeBuffersIfRequired();
}

void Tolva_RUVO_SharedReflectionsBuffers::Shutdown()
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    ReleaseAllBuffers();
    g_pxDownsampleDepthContext.reset();
    // After this a resolution change only records the quality setting and makes no targets.
    s_bInited = false;
}

void Tolva_RUVO_SharedReflectionsBuffers::ReleaseAllBuffers()
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    // No mips means there is nothing to release, so a repeated call does no work.
    if (s_uNumMips == 0)
        return;
    // The setup refers to views of the targets destroyed below, so it is emptied first.
    g_xWaterReflectionTargetSetup = {};
    for (Tolva_RUVO_RenderTarget& rxTarget : g_axReflectionBuffers)
        rxTarget.DestroyTargets();
    g_xReflectionsDepthBuffer.DestroyTargets();
    g_xPreviousFrameBuffer.DestroyTargets();
    g_xWaterReflectionsDepthStencil.DestroyTargets();
    s_uNumMips = 0;
    s_uNumScales = 0;
}

void Tolva_RUVO_SharedReflectionsBuffers::ResizeBuffersIfRequired()
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    // Recorded even before initialisation, so it always tells the quality seen by the latest call.
    s_uSizedForQuality = Tolva_GraphicsOptions::s_xCurrentOptions.m_uSSReflectionsQuality;
    if (!s_bInited)
        return;
    // The old targets' memory must be back in the pool before the new ones
    // are made from it.
    bool const bHadTargets = s_uNumMips != 0;
    ReleaseAllBuffers();
    // The release has just zeroed s_uNumMips, which is why its state was noted beforehand. On a
    // first build there is nothing to wait for.
    if (bHadTargets)
        Tolva_RUVO::FlushAllAndWaitForGPUs();
    Sizes xSizes;
    CurrentSizes(xSizes);
    s_fResolutionDivisor = xSizes.m_fDivisor;
    // Raised even when no device is found and no targets follow. SelectScale raises it once more
    // when they do.
    RaiseBuffersChanged();
    if (!Tolva_RUVO::GetDevice())
        return;
    s_uNumScales = xSizes.m_uScaleCount;
    uint32_t uTarget = 0;
    ForEachTarget(xSizes, [&](Tolva_RUVO_SurfaceCreateInfo xInfo) {
        uint32_t const u = uTarget++;
        if (u < xSizes.m_uScaleCount)
        {
            // Kept for each scale, so that SelectScale can restore the right mip count without
            // asking the target.
            s_uNumMipsDRS[u] = xInfo.m_uMipCount;
            g_axReflectionBuffers[u].CreateTarget(0, xInfo, "s_xReflectionBuffer");
        }
        else if (u == xSizes.m_uScaleCount)
            g_xReflectionsDepthBuffer.CreateTarget(0, xInfo, "s_xReflectionsDepthBuffer");
        else if (u == xSizes.m_uScaleCount + 1)
            g_xPreviousFrameBuffer.CreateTarget(0, xInfo, "s_xPreviousFrameBuffer");
        else
            g_xWaterReflectionsDepthStencil.CreateDepthStencil(xInfo, "s_xWaterReflectionsDepthStencil");
    });
    // With no scales there is nothing to select; s_uNumMips stays zero and GetReflectionBuffer
    // goes on returning null.
    if (s_uNumScales == 0)
        return;
    // The dynamic-resolution index can lie beyond the targets just made: index 3 with three
    // targets falls back to 0.
    uint32_t const uScale = Tolva_RUVO_DRS::GetCurrentIndex() < s_uNumScales ? Tolva_RUVO_DRS::GetCurrentIndex() : 0;
    SelectScale(uScale);
}

// Does not check the index; both callers make sure it is below s_uNumScales. Only references and
// numbers change here, so it is cheap enough for switching scale at run time.
void Tolva_RUVO_SharedReflectionsBuffers::SelectScale(uint32_t uScaleIndex)
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    s_uCurrentScale = uScaleIndex;
    s_uNumMips = s_uNumMipsDRS[uScaleIndex];
    Tolva_RUVO_RenderTarget const& rxTarget = g_axReflectionBuffers[uScaleIndex];
    g_xWaterReflectionTargetSetup = {};
    g_xWaterReflectionTargetSetup.m_apxColour[0] = rxTarget.GetTargetSetup().m_apxColour[0];
    // The one depth-stencil, made at the base size, is paired with whichever colour target is
    // active.
    g_xWaterReflectionTargetSetup.m_pxDepthStencil = g_xWaterReflectionsDepthStencil.GetTargetSetup().m_pxDepthStencil;
    Tolva_RUVO_EnvironmentLinks& rxLinks = Tolva_RUVO_Environment_Renderer::EditLinks();
    // The water renderer is given the size of the chosen target itself, so it has to be refreshed
    // at each switch.
    rxLinks.m_uWaterReflectionWidth = rxTarget.GetMipWidth(0);
    rxLinks.m_uWaterReflectionHeight = rxTarget.GetMipHeight(0);
    rxLinks.m_bWaterReflectionFollowsDRS = false;
    // The size of mip 0 may have changed, so the trace starts again from a cleared previous frame.
    RaiseBuffersChanged();
}

// A refusal leaves the current scale as it was. With three targets, index 3 is refused; before any
// have been made, every index is.
bool Tolva_RUVO_SharedReflectionsBuffers::ChangeReflectionBufferForDRS(uint32_t uScaleIndex)
{
    if (uScaleIndex >= s_uNumScales)
    {
        Tolva_CommandConsole::Printf("Reflections: scale %u refused, %u reflection targets\n", uScaleIndex, s_uNumScales);
        return false;
    }
    SelectScale(uScaleIndex);
    return true;
}

// Besides measuring, this stores the divisor and the mip count of each scale, so it is not a pure
// query. It makes no targets.
uint32_t Tolva_RUVO_SharedReflectionsBuffers::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    Sizes xSizes;
    CurrentSizes(xSizes);
    s_fResolutionDivisor = xSizes.m_fDivisor;
    for (uint32_t u = 0; u < xSizes.m_uScaleCount; ++u)
        s_uNumMipsDRS[u] = xSizes.m_auMips[u];
    uint64_t uTotal = 0;
    // Each target may start at its own alignment past where the pool stands
    // (the depth-stencil's is larger than its size at these sizes).
    ForEachTarget(xSizes, [&](Tolva_RUVO_SurfaceCreateInfo xInfo) {
        // Adding a whole alignment covers the worst start. With size 1000 and alignment 256, a
        // pool standing at 10 moves on to 256 and ends at 1256: 1246 bytes used, 1256 counted.
        uTotal += xDevice.RenderTargetSize(xInfo) + xDevice.TextureSizeAndAlign(xInfo).align;
    });
    // Summed in 64 bits and capped: a total of 5 GiB is reported as 4294967295 instead of wrapping
    // round to 1 GiB.
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}

void Tolva_RUVO_SharedReflectionsBuffers::UpdateWaterReflectionsDepthStencilBuffer()
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    // With no mips the depth-stencil has been released or was never made, so there is nothing to
    // draw into.
    if (!g_pxDownsampleDepthContext || !Tolva_RUVO::GetInterface() || s_uNumMips == 0)
        return;
    // Looked up at each use: the pipeline manager may have loaded its data again.
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(kuWaterDepthPipelineHash, 0);
    mtl::CommandBuffer& rxBuffer = *g_pxDownsampleDepthContext->Next();
    rxBuffer.BeginRecording("Update Environment Water Reflections Depth Stencil Buffer", false);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Only the depth-stencil is attached, with no colour. The clear flags are 0, so the values in
    // afNoClear are not applied.
    rxBuffer.SubmitTargetSetup(g_xWaterReflectionsDepthStencil.GetTargetSetup(), 0, afNoClear, false, false, false, true);
    if (pxPipeline)
        rxBuffer.CmdSetPipeline(*pxPipeline);
    rxBuffer.CmdBeginBind(0, 0);
    // The divisor is the one stored by the latest rebuild or memory estimate.
    if (WaterDepthConstants* const pxConstants = g_xWaterDepthConstants.Update(rxBuffer))
        *pxConstants = WaterDepthConstants{{s_fResolutionDivisor, s_fResolutionDivisor}};
    rxBuffer.CmdBindConstantBuffer(g_xWaterDepthConstants);
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxDepth = Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV();
    rxBuffer.CmdBindTexture(pxDepth ? pxDepth->GetDeviceTexture() : nullptr, kxDepthSampler);
    rxBuffer.CmdBindSampler(0, kxDepthSampler);
    // Without its pipeline (a data file that lacks it) nothing is drawn.
    if (pxPipeline)
    {
        rxBuffer.CmdSetVertexRange(0, 3);
        rxBuffer.CmdDraw(1);
    }
    // Ended and submitted even when the draw was skipped, so a recording that was begun is never
    // left open.
    rxBuffer.EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, kuWaterDepthRenderOrder, kuWaterDepthProfileIndex);
}

// The links hold functions and the address of a global setup instead of textures, so they need not
// be filled again after a rebuild or a change of scale: each call looks up what is current.
void Tolva_RUVO_SharedReflectionsBuffers::FillEnvironmentLinks(Tolva_RUVO_EnvironmentLinks& rxLinks)
{
    using namespace Tolva_Apple_SharedReflectionsBuffers_Local;
    rxLinks.m_pfnRefreshWaterReflectionDepth = &UpdateWaterReflectionsDepthStencilBuffer;
    rxLinks.m_pxWaterReflectionTargetSetup = &g_xWaterReflectionTargetSetup;
    rxLinks.m_pfnReflectionColourTexture = []() -> mtl::Texture const* {
        Tolva_RUVO_RenderTarget const* const pxTarget = GetReflectionBuffer();
        // The copy keeps the view alive while its texture is read. The plain pointer returned
        // carries no ownership, so it should be fetched anew and not kept across a rebuild.
        std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxView = pxTarget ? pxTarget->GetColourTexture(0) : nullptr;
        return pxView ? pxView->GetDeviceTexture() : nullptr;
    };
    rxLinks.m_pfnWaterReflectionDepthTexture = []() -> mtl::Texture const* {
        auto const& pxView = g_xWaterReflectionsDepthStencil.GetSRV();
        return pxView ? pxView->GetDeviceTexture() : nullptr;
    };
}

uint32_t Tolva_RUVO_SharedReflectionsBuffers::GetWaterDepthPipelineHash()
{
    return Tolva_Apple_SharedReflectionsBuffers_Local::kuWaterDepthPipelineHash;
}

Tolva_RUVO_RenderTarget const* Tolva_RUVO_SharedReflectionsBuffers::GetReflectionBuffer()
{
    // The scale index is only used when mips exist, so a stale index left by a release is never
    // followed.
    return s_uNumMips ? &Tolva_Apple_SharedReflectionsBuffers_Local::g_axReflectionBuffers[s_uCurrentScale] : nullptr;
}

Tolva_RUVO_RenderTarget const& Tolva_RUVO_SharedReflectionsBuffers::GetReflectionsDepthBuffer()
{
    // Returns a reference even when no target has been made; GetReflectionBuffer returning null is
    // how callers learn that.
    return Tolva_Apple_SharedReflectionsBuffers_Local::g_xReflectionsDepthBuffer;
}

Tolva_RUVO_RenderTarget const& Tolva_RUVO_SharedReflectionsBuffers::GetPreviousFrameBuffer()
{
    return Tolva_Apple_SharedReflectionsBuffers_Local::g_xPreviousFrameBuffer;
}

Tolva_RUVO_DepthStencilTarget const& Tolva_RUVO_SharedReflectionsBuffers::GetWaterReflectionsDepthStencil()
{
    return Tolva_Apple_SharedReflectionsBuffers_Local::g_xWaterReflectionsDepthStencil;
}

void Tolva_RUVO_SharedReflectionsBuffers::Test_Reset()
{
    // Comes first because the release inside it depends on s_uNumMips and the other state still
    // being intact.
    Shutdown();
    s_fResolutionDivisor = 2.0f;
    s_uCurrentScale = 0;
    // Forgets the registered flag, so its owner must register again before it can hear of buffer
    // changes.
    s_pbBuffersChangedFlag = nullptr;
    s_uSizedForQuality = 0;
    for (uint32_t& ruMips : s_uNumMipsDRS)
        ruMips = 0;
}
