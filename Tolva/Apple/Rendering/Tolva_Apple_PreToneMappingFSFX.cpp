// This platform's half of Tolva_PreToneMappingFSFX: the bloom and god-ray
// targets and passes, and the images they hand to tone mapping.
#include "Tolva/Independent/Rendering/Tolva_PreToneMappingFSFX.h"

#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/Rendering/Tolva_Apple_FSFX_Passes.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_Apple_PreToneMappingFSFX_Local
{
namespace
{
using PTM = Tolva_PreToneMappingFSFX;
// These settings are compile-time constants passed by value to the binds. Bloom reads its sources
// through kxLinearSampler, the god-ray passes read theirs through kxPointSampler, and the radial
// blur binds kxRadialBlurSampler as a separate sampler besides.
constexpr RUVO::Sampler::Setting kxLinearSampler{6, 0};
constexpr RUVO::Sampler::Setting kxPointSampler{0, 0};
constexpr RUVO::Sampler::Setting kxRadialBlurSampler{14, 0};

Tolva_RUVO_RenderTarget g_xBloomDownsampleRT;
Tolva_RUVO_RenderTarget g_xBloomAuxiliaryRT;
Tolva_RUVO_RenderTarget g_xHDRGodRays_DownsampleRT;
Tolva_RUVO_RenderTarget g_xHDRGodRays_FinalRT;
// Unscaled width of the bloom targets, cached by CreateTargets. SetNarrowedViewport multiplies it
// by the current resolution scale, so it must be refreshed whenever the targets are remade.
uint32_t g_uBloomDownsampleWidth = 0;
// Besides supplying command buffers, this ring marks the effect as initialised:
// Platform_Initialise does nothing while it exists, and Platform_Render does nothing while it is
// null. The radial blur ring is made and released along with it, so testing one stands for both.
std::unique_ptr<mtl::CommandBufferRing> g_pGodRaysDownsampleBuffers;
std::unique_ptr<mtl::CommandBufferRing> g_pGodRaysRadialBlurBuffers;
mtl::DynamicConstantBuffer<PTM::Constants> g_uHDRBloomAndGodRaysConstantBuffer;
// The hand-over to tone mapping. Platform_Render fills it and Platform_GetRenderData returns its
// address, so it has to outlive the call and is rewritten in place each frame.
Tolva_RUVO_HDRRenderData g_xPreTMRenderData;

// Shared description of a half-float RGBA target with a single mip. Float channels keep values
// above 1.0, which bloom and god rays need because they run before tone mapping.
// bViewportDependent is passed on as the viewport-dependent mark.
Tolva_RUVO_SurfaceCreateInfo TargetInfo(uint32_t uWidth, uint32_t uHeight, bool bViewportDependent)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uMipCount = 1;
    xInfo.m_bViewportDependent = bViewportDependent;
    return xInfo;
}

Tolva_RUVO_SurfaceCreateInfo QuarterInfo()
{
    uint32_t uWidth = 0, uHeight = 0;
    Tolva_RUVO_Graphics::GetRenderSize(uWidth, uHeight);
    return TargetInfo(PTM::GetQuarterSide(uWidth), PTM::GetQuarterSide(uHeight), true);
}

// The final god-ray size is derived from the quarter size, not from the render size directly, so a
// change to GetQuarterSide moves this target too. It is not viewport dependent, which is why
// FillFrameConstants passes its dimensions on unscaled.
Tolva_RUVO_SurfaceCreateInfo GodRayFinalInfo()
{
    Tolva_RUVO_SurfaceCreateInfo const xQuarter = QuarterInfo();
    return TargetInfo(PTM::GetGodRayFinalSide(xQuarter.m_uWidth), PTM::GetGodRayFinalSide(xQuarter.m_uHeight), false);
}

void DestroyTargets()
{
    g_xBloomDownsampleRT.DestroyTargets();
    g_xBloomAuxiliaryRT.DestroyTargets();
    g_xHDRGodRays_DownsampleRT.DestroyTargets();
    g_xHDRGodRays_FinalRT.DestroyTargets();
}

// Runs at initialisation and again as the resolution-change callback, so it first drops whatever
// targets exist. Without a device it returns after that, leaving no targets.
void CreateTargets()
{
    DestroyTargets();
    if (!Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo const xQuarter = QuarterInfo();
    g_uBloomDownsampleWidth = xQuarter.m_uWidth;
    // The results are gathered with &=, which does not short-circuit: if the first target fails,
    // the other three are still attempted, and one message covers any failure.
    bool bMade = g_xBloomDownsampleRT.CreateTarget(0, xQuarter, "g_xBloomDownsampleRT");
    bMade &= g_xBloomAuxiliaryRT.CreateTarget(0, xQuarter, "g_xBloomAuxiliaryRT");
    bMade &= g_xHDRGodRays_DownsampleRT.CreateTarget(0, xQuarter, "g_xHDRGodRays_DownsampleRT");
    bMade &= g_xHDRGodRays_FinalRT.CreateTarget(0, GodRayFinalInfo(), "g_xHDRGodRays_FinalRT");
    if (!bMade)
        Tolva_CommandConsole::Printf("Bloom and god rays: the targets could not be made\n");
}

// The target's viewport state at the current resolution scale.
Tolva_RUVO_ViewportState const* CurrentViewport(Tolva_RUVO_RenderTarget const& rxTarget)
{
    // The colour view is null until the target has been created, so callers must accept a null
    // result. The index picks the state that matches the present resolution scale.
    Tolva_RUVO_TargetView const* const pxView = rxTarget.GetTargetSetup().m_apxColour[0].get();
    return pxView ? pxView->GetViewport(Tolva_RUVO_DRS::GetCurrentIndex()) : nullptr;
}

// That state with the scissor narrowed for the scope view.
void SetNarrowedViewport(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_RenderTarget const& rxTarget)
{
    Tolva_RUVO_ViewportState const* const pxState = CurrentViewport(rxTarget);
    if (!pxState)
        return;
    // Works on a copy, so the narrowing never reaches the state stored in the target. RenderBloom
    // relies on this when it sets the target's own state again after its draw.
    Tolva_RUVO_ViewportState xState = *pxState;
    // The width is scaled and then truncated to whole pixels: a target 480 wide at scale 0.75
    // gives 360, and one 482 wide gives 361 from 361.5.
    auto const uWidth = static_cast<uint32_t>(static_cast<float>(g_uBloomDownsampleWidth) *
                                              Tolva_RUVO_DRS::GetScaleWidth());
    Tolva_RUVO_Graphics::PlatformProject_NarrowScissorToScope(xState, uWidth);
    rxBuffer.CmdSetViewportState(xState);
}

// One pass into rxTarget with pipeline uPipeline, the constants bound
// after its textures by the caller's bind block.
mtl::CommandBuffer* BeginPass(mtl::CommandBuffer* pxBuffer, char const* szLabel, Tolva_RUVO_RenderTarget const& rxTarget,
                              uint32_t uPipeline)
{
    // uPipeline is an index into PTM::kauPipelineHashes: 0 bloom downsample, 1 and 2 the blur
    // directions, 3 god-ray downsample, 4 radial blur. It must stay in step with the order of that
    // table. Callers skip their pass when the result is null.
    return Tolva_Apple_FSFX_Passes::BeginPass(pxBuffer, szLabel, rxTarget.GetTargetSetup(), PTM::kauPipelineHashes[uPipeline],
                                              0, 0);
}

void BindTexture(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView,
                 RUVO::Sampler::Setting xSampler)
{
    // A missing view still issues a bind, with a null texture. The calls carry no slot number, so
    // their sequence is what tells one texture from the next.
    if (pxView)
        rxBuffer.CmdBindTexture(*pxView, xSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

void BindConstants(mtl::CommandBuffer& rxBuffer, PTM::Constants const& rxConstants)
{
    // Update is called for each pass with that pass's own command buffer, though the values are
    // the same all frame. If it yields no memory the copy is skipped, but the bind below is still
    // made.
    if (PTM::Constants* const pxConstants = g_uHDRBloomAndGodRaysConstantBuffer.Update(rxBuffer))
        std::memcpy(pxConstants, &rxConstants, sizeof rxConstants);
    rxBuffer.CmdBindConstantBuffer(g_uHDRBloomAndGodRaysConstantBuffer);
}

void DrawAndSubmit(mtl::CommandBuffer& rxBuffer, uint32_t uProfile)
{
    // Three vertices and one draw make a single triangle. No vertex buffer is bound in these
    // passes, so the positions do not come from one.
    rxBuffer.CmdSetVertexRange(0, 3);
    rxBuffer.CmdDraw(1);
    rxBuffer.EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, PTM::kuRenderOrder, uProfile);
}

void FillFrameConstants(Tolva_HDRBloomSettings const& rxBloom, Tolva_HDRGodRaysSettings const& rxGodRays,
                        PTM::Constants& rxOut)
{
    uint32_t uWidth = 0, uHeight = 0;
    Tolva_RUVO_Graphics::GetRenderSize(uWidth, uHeight);
    uint32_t const uScale = Tolva_RUVO_DRS::GetCurrentIndex();
    // Both scales are read with the same index, so width and height belong to one resolution step.
    float const fScaleW = Tolva_RUVO_DRS::GetScaleWidth(uScale), fScaleH = Tolva_RUVO_DRS::GetScaleHeight(uScale);
    float fQuarterW = static_cast<float>(g_xBloomDownsampleRT.GetMipWidth(0));
    float fQuarterH = static_cast<float>(g_xBloomDownsampleRT.GetMipHeight(0));
    // The quarter size is scaled only when the target follows dynamic resolution and both factors
    // are non-zero, so a zero factor cannot shrink it to nothing. A target of 480 by 270 at 0.5 is
    // then described as 240 by 135.
    if (g_xBloomDownsampleRT.FollowsDynamicResolution() && fScaleW != 0.0f && fScaleH != 0.0f)
    {
        fQuarterW *= fScaleW;
        fQuarterH *= fScaleH;
    }
    PTM::FillConstants(rxBloom, rxGodRays, Tolva_Camera::GetCurrentCamera().m_fFarClipDistance,
                       static_cast<float>(uWidth) * fScaleW, static_cast<float>(uHeight) * fScaleH, fQuarterW, fQuarterH,
                       g_xHDRGodRays_FinalRT.GetMipWidth(0), g_xHDRGodRays_FinalRT.GetMipHeight(0), rxOut);
}

// One blur direction: rxSource into rxTarget inside the scope scissor.
void BlurPass(char const* szLabel, Tolva_RUVO_RenderTarget const& rxTarget, uint32_t uPipeline,
              Tolva_RUVO_RenderTarget const& rxSource, PTM::Constants const& rxConstants)
{
    // Each direction takes its own command buffer. When none can be begun, that direction is left
    // out and its target keeps its earlier contents.
    mtl::CommandBuffer* const pxBuffer =
        BeginPass(Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer(), szLabel, rxTarget, uPipeline);
    if (!pxBuffer)
        return;
    SetNarrowedViewport(*pxBuffer, rxTarget);
    BindTexture(*pxBuffer, rxSource.GetColourTexture(0), kxLinearSampler);
    BindConstants(*pxBuffer, rxConstants);
    DrawAndSubmit(*pxBuffer, PTM::kuBloomGPUProfileIndex);
}

void RenderBloom(Tolva_HDRBloomSettings const& rxBloom, PTM::Constants const& rxConstants)
{
    mtl::RUVOInterface& rxInterface = *Tolva_RUVO::GetInterface();
    // Downsamples the lit HDR image into g_xBloomDownsampleRT, the starting point for the blur
    // pairs. DrawAndSubmit is not used because a viewport change has to go between the draw and
    // the end of recording.
    if (mtl::CommandBuffer* const pxBuffer =
            BeginPass(rxInterface.GetNextFreeCommandBuffer(), "HDRBloom_Downsample", g_xBloomDownsampleRT, 0))
    {
        SetNarrowedViewport(*pxBuffer, g_xBloomDownsampleRT);
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetHDRLightingTextureIndex(), kxLinearSampler);
        BindConstants(*pxBuffer, rxConstants);
        pxBuffer->CmdSetVertexRange(0, 3);
        pxBuffer->CmdDraw(1);
        // Puts back the target's full viewport state after the narrowed draw, before recording
        // ends.
        if (Tolva_RUVO_ViewportState const* const pxOwn = CurrentViewport(g_xBloomDownsampleRT))
            pxBuffer->CmdSetViewportState(*pxOwn);
        pxBuffer->EndRecording();
        rxInterface.SubmitCommandBuffer(*pxBuffer, PTM::kuRenderOrder, PTM::kuBloomGPUProfileIndex);
    }
    uint32_t const uPairs = PTM::GetBlurPairCount(rxBloom.m_iBlurPassCount);
    // Each pair goes from the downsample target to the auxiliary one and back, so two pairs are
    // four passes. The result therefore ends in g_xBloomDownsampleRT for any count, zero included,
    // and the line after the loop needs no choice of target.
    for (uint32_t u = 0; u < uPairs; ++u)
    {
        BlurPass("HDRBloom_GaussianBlurH", g_xBloomAuxiliaryRT, 2, g_xBloomDownsampleRT, rxConstants);
        BlurPass("HDRBloom_GaussianBlurV", g_xBloomDownsampleRT, 1, g_xBloomAuxiliaryRT, rxConstants);
    }
    g_xPreTMRenderData.m_pxBloomTexture = g_xBloomDownsampleRT.GetColourTexture(0);
}

void RenderGodRays(Tolva_HDRGodRaysSettings const& rxGodRays, PTM::Constants const& rxConstants)
{
    if (mtl::CommandBuffer* const pxBuffer = BeginPass(g_pGodRaysDownsampleBuffers->Next(), "HDR_GodRays Downsample",
                                                       g_xHDRGodRays_DownsampleRT, 3))
    {
        // Colour first, depth second, constants last: the shader's inputs are filled in this
        // order. The frame constants follow under a new CmdBeginBind, separate from those three.
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetHDRLightingTextureIndex(), kxPointSampler);
        BindTexture(*pxBuffer, Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV(), kxPointSampler);
        BindConstants(*pxBuffer, rxConstants);
        pxBuffer->CmdBeginBind(1, 0);
        Tolva_RUVO_Graphics::BindFrameConstantsCB(*pxBuffer);
        DrawAndSubmit(*pxBuffer, PTM::kuGodRaysGPUProfileIndex);
    }
    // Reads what the pass above wrote, so it has to be submitted after it. Both passes use the
    // same render order.
    if (mtl::CommandBuffer* const pxBuffer = BeginPass(g_pGodRaysRadialBlurBuffers->Next(), "HDR_GodRays Radial Blur",
                                                       g_xHDRGodRays_FinalRT, 4))
    {
        BindTexture(*pxBuffer, g_xHDRGodRays_DownsampleRT.GetColourTexture(0), kxPointSampler);
        pxBuffer->CmdBindSampler(0, kxRadialBlurSampler);
        BindConstants(*pxBuffer, rxConstants);
        DrawAndSubmit(*pxBuffer, PTM::kuGodRaysGPUProfileIndex);
    }
    // The strength setting is multiplied by 8 for tone mapping, so 0.25 becomes 2.0. It is written
    // only while god rays are rendered; switching them off clears the texture and leaves this
    // number as it was.
    g_xPreTMRenderData.m_fGodRayIntensity = rxGodRays.m_fStrength * 8.0f;
    g_xPreTMRenderData.m_pxGodRayTexture = g_xHDRGodRays_FinalRT.GetColourTexture(0);
}

std::unique_ptr<mtl::CommandBufferRing> MakeRing(char const* szName)
{
    // Dereferences the device without a test, so the caller must have checked it, as
    // Platform_Initialise does.
    auto pRing = std::make_unique<mtl::CommandBufferRing>();
    pRing->Create(szName, *Tolva_RUVO::GetDevice(),
                  mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                  mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
    return pRing;
}
}  // namespace
}  // namespace Tolva_Apple_PreToneMappingFSFX_Local

void Tolva_PreToneMappingFSFX::Platform_Initialise()
{
    using namespace Tolva_Apple_PreToneMappingFSFX_Local;
    if (g_pGodRaysDownsampleBuffers || !Tolva_RUVO::GetDevice())
        return;
    g_pGodRaysDownsampleBuffers = MakeRing("HDR_GodRays Downsample");
    g_pGodRaysRadialBlurBuffers = MakeRing("HDR_GodRays Radial Blur");
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateTargets);
    CreateTargets();
}

void Tolva_PreToneMappingFSFX::Platform_Reset()
{
    // Only the hand-over data is reset; the targets and the command buffer rings stay ready for
    // the next frame.
    Tolva_Apple_PreToneMappingFSFX_Local::g_xPreTMRenderData.Reset();
}

void Tolva_PreToneMappingFSFX::Platform_Shutdown()
{
    using namespace Tolva_Apple_PreToneMappingFSFX_Local;
    // The hand-over data is reset before the targets go, so it does not still refer to their
    // textures afterwards.
    g_xPreTMRenderData.Reset();
    DestroyTargets();
    g_pGodRaysDownsampleBuffers.reset();
    g_pGodRaysRadialBlurBuffers.reset();
}

void Tolva_PreToneMappingFSFX::Platform_Render(Tolva_HDRBloomSettings const& rxBloom,
                                               Tolva_HDRGodRaysSettings const& rxGodRays)
{
    using namespace Tolva_Apple_PreToneMappingFSFX_Local;
    if (!g_pGodRaysDownsampleBuffers || !Tolva_RUVO::GetInterface())
        return;
    // The constants are zeroed, filled once and shared by both effects, so bloom and god rays work
    // from the same sizes and settings in a frame.
    Constants xConstants = {};
    FillFrameConstants(rxBloom, rxGodRays, xConstants);
    if (m_bBloomEnabled)
        RenderBloom(rxBloom, xConstants);
    else
        g_xPreTMRenderData.m_pxBloomTexture.reset();
    // A disabled effect has its texture cleared instead of being skipped silently; otherwise tone
    // mapping would go on receiving the last image rendered.
    if (m_bGodRaysEnabled)
        RenderGodRays(rxGodRays, xConstants);
    else
        g_xPreTMRenderData.m_pxGodRayTexture.reset();
}

Tolva_RUVO_HDRRenderData const* Tolva_PreToneMappingFSFX::Platform_GetRenderData()
{
    using namespace Tolva_Apple_PreToneMappingFSFX_Local;
    // Wireframe and the enable flags are tested again here because they can change after
    // Platform_Render ran. This clears the stored pointers themselves, so an image returns only
    // once Platform_Render has run again. The returned address is never null, but the textures
    // inside may be.
    bool const bWireframe = Tolva_Render::IsWireframe();
    if (!m_bBloomEnabled || bWireframe)
        g_xPreTMRenderData.m_pxBloomTexture.reset();
    if (!m_bGodRaysEnabled || bWireframe)
        g_xPreTMRenderData.m_pxGodRayTexture.reset();
    return &g_xPreTMRenderData;
}

uint32_t Tolva_PreToneMappingFSFX::CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    using namespace Tolva_Apple_PreToneMappingFSFX_Local;
    Tolva_RUVO_SurfaceCreateInfo xQuarter = QuarterInfo();
    Tolva_RUVO_SurfaceCreateInfo xFinal = GodRayFinalInfo();
    // Three quarter-size targets and one final god-ray target. The first product is widened to 64
    // bits so the sum cannot wrap: three targets of 1,500,000,000 bytes make 4,500,000,000, which
    // is then clamped to UINT32_MAX.
    uint64_t const uTotal = 3u * uint64_t{rxDevice.RenderTargetSize(xQuarter)} + rxDevice.RenderTargetSize(xFinal);
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}
