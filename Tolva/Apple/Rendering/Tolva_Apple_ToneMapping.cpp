// This platform's half of Tolva_ToneMapping: the luminance chain, the
// adaptation against last frame's luminance and the apply pass into the
// post-processing target, all at one render order, then anti-aliasing.
#include "Tolva/Independent/Rendering/Tolva_ToneMapping.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/Rendering/Tolva_Apple_FSFX_Passes.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_AntiAliasing.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_HDRRenderData.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_Apple_ToneMapping_Local
{
namespace
{
using TM = Tolva_ToneMapping;
constexpr RUVO::Sampler::Setting kxLinearSampler{6, 0};
constexpr RUVO::Sampler::Setting kxGodRaySampler{0, 0};
// Index into TM::kauPipelineHashes. The passes use the table in order: 0 for the first downsample,
// 1 to 4 for the luminance steps, 5 for the adaptation and 6 for the apply pass.
constexpr uint32_t kuApplyPipeline = 6;

// Its presence also stands for "initialised": Platform_Initialise does its work only while this is
// null, and Platform_ApplyToneMapping does nothing until it is set.
std::unique_ptr<mtl::CommandBufferRing> g_pBlitCommandBuffers;
Tolva_RUVO_RenderTarget g_xToneMapSixteenthSizeBuffer;
Tolva_RUVO_RenderTarget g_axToneMapDownscaleBuffers[4];
Tolva_RUVO_RenderTarget g_xLuminanceResultsBuffer;
Tolva_RUVO_RenderTarget g_xLastFrameLuminanceBuffer;
mtl::DynamicConstantBuffer<TM::Constants> g_uToneMapConstantBuffer;
// False until a frame has been tone-mapped since the last initialise, reset or shutdown. It
// reaches the shaders through FillConstants, so that a first frame does not adapt from a luminance
// that no frame has left.
bool g_bUseLastFramesLuminance = false;

// A side of zero is raised to one, so that a very small render size still gives a valid target: a
// width of 3 divided by 4 is 0 and becomes 1.
Tolva_RUVO_SurfaceCreateInfo TargetInfo(uint32_t uChannels, uint32_t uWidth, uint32_t uHeight, bool bViewportDependent)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(uChannels, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
    xInfo.m_uWidth = uWidth ? uWidth : 1u;
    xInfo.m_uHeight = uHeight ? uHeight : 1u;
    xInfo.m_uMipCount = 1;
    xInfo.m_bViewportDependent = bViewportDependent;
    return xInfo;
}

// A quarter of the render size (the largest target times the render scale)
// in each dimension.
Tolva_RUVO_SurfaceCreateInfo SixteenthSizeInfo()
{
    // The division drops the remainder: 1920x1080 gives 480x270, and a width of 1918 gives 479.
    uint32_t uWidth = 0, uHeight = 0;
    Tolva_RUVO_Graphics::GetRenderSize(uWidth, uHeight);
    return TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, uWidth / 4, uHeight / 4, true);
}

// These sides are fixed and do not follow the screen, so the targets are marked independent of the
// viewport and are not remade when the resolution changes.
Tolva_RUVO_SurfaceCreateInfo LuminanceInfo(uint32_t uSide)
{
    return TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R16, uSide, uSide, false);
}

// Serves both the first creation and the resolution-change callback, so it drops the old target
// before making one at the current render size. A failure is only logged; the passes still run
// their course.
void CreateSixteenthSizeBuffer()
{
    g_xToneMapSixteenthSizeBuffer.DestroyTargets();
    if (Tolva_RUVO::GetDevice() &&
        !g_xToneMapSixteenthSizeBuffer.CreateTarget(0, SixteenthSizeInfo(), "g_xToneMapSixteenthSizeBuffer"))
        Tolva_CommandConsole::Printf("Tone mapping: the sixteenth-size target could not be made\n");
}

void CreateLuminanceTargets()
{
    char szName[48];
    bool bMade = true;
    for (uint32_t u = 0; u < 4; ++u)
    {
        std::snprintf(szName, sizeof szName, "g_axToneMapDownscaleBuffers[%u]", u);
        // The &= does not short-circuit: a target that fails does not stop the later ones from
        // being tried, and one message covers them all.
        bMade &= g_axToneMapDownscaleBuffers[u].CreateTarget(0, LuminanceInfo(TM::kauDownscaleSides[u]), szName);
    }
    bMade &= g_xLuminanceResultsBuffer.CreateTarget(0, LuminanceInfo(1), "g_xLuminanceResultsBuffer");
    bMade &= g_xLastFrameLuminanceBuffer.CreateTarget(0, LuminanceInfo(1), "g_xLastFrameLuminanceBuffer");
    if (!bMade)
        Tolva_CommandConsole::Printf("Tone mapping: the luminance targets could not be made\n");
}

void DestroyTargets()
{
    g_xToneMapSixteenthSizeBuffer.DestroyTargets();
    for (Tolva_RUVO_RenderTarget& rxTarget : g_axToneMapDownscaleBuffers)
        rxTarget.DestroyTargets();
    g_xLuminanceResultsBuffer.DestroyTargets();
    g_xLastFrameLuminanceBuffer.DestroyTargets();
}

// Textures are bound by order of call, with no slot number, so an image that is absent must still
// take its place or those after it would move up by one. The blank texture fills the gap, and a
// null device texture does so when there is no blank either.
void BindImage(mtl::CommandBuffer& rxBuffer, std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxImage,
               RUVO::Sampler::Setting xSampler = kxLinearSampler)
{
    if (pxImage)
        rxBuffer.CmdBindTexture(*pxImage, xSampler);
    else if (Tolva_RUVO_Resource_Texture* const pxBlank = Tolva_RUVO::GetBlankTextureIndex())
        rxBuffer.CmdBindTexture(*pxBlank, xSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

void BindBlank(mtl::CommandBuffer& rxBuffer)
{
    BindImage(rxBuffer, nullptr);
}

// One pass: a fresh buffer targeting rxSetup with the pass's pipeline and
// this frame's constants copied into the buffer's memory, ready for its
// textures. Null when there is no buffer to record into.
mtl::CommandBuffer* BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uPipeline,
                              TM::Constants const& rxConstants)
{
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    mtl::CommandBuffer* const pxBuffer =
        Tolva_Apple_FSFX_Passes::BeginPass(pxInterface ? pxInterface->GetNextFreeCommandBuffer() : nullptr, szLabel, rxSetup,
                                           TM::kauPipelineHashes[uPipeline], 0, 1);
    if (!pxBuffer)
        return nullptr;
    // Each pass copies the constants again, because the block lives in the memory of the pass's
    // own command buffer. The values are the same for all the passes of a frame.
    if (TM::Constants* const pxConstants = g_uToneMapConstantBuffer.Update(*pxBuffer))
        std::memcpy(pxConstants, &rxConstants, sizeof rxConstants);
    // Marked for tools that look at recorded frames (as the frame constants
    // are): the apply pass's are the exposure curve's. Every pass marks its
    // block, so that no mark a buffer kept from an earlier use names it.
    if (MTL::Buffer* const pxMarked = g_uToneMapConstantBuffer.GetBuffer())
        pxMarked->addDebugMarker(uPipeline == kuApplyPipeline ? "Tolva_ToneMapping_ApplyConstants" : "Tolva_ToneMapping_Constants",
                                 g_uToneMapConstantBuffer.GetOffset(), sizeof(TM::Constants));
    pxBuffer->CmdBindConstantBuffer(g_uToneMapConstantBuffer);
    pxBuffer->CmdBeginBind(0, 0);
    return pxBuffer;
}

// One triangle of three vertices; no vertex buffer is bound for it.
void Draw(mtl::CommandBuffer& rxBuffer)
{
    rxBuffer.CmdSetVertexRange(0, 3);
    rxBuffer.CmdDraw(1);
}

// Uses the interface without a test, since Platform_ApplyToneMapping has already returned if there
// is none. All the passes share one render order, so the order of these calls is what keeps each
// pass behind the one whose target it reads.
void EndPass(mtl::CommandBuffer& rxBuffer)
{
    Draw(rxBuffer);
    rxBuffer.EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, TM::kuRenderOrder, TM::kuGPUProfileIndex);
}

// The local reference ends on return, so the raw pointer holds only as long as the target keeps
// its texture. Null when the target has no colour texture.
mtl::Texture* DeviceTexture(Tolva_RUVO_RenderTarget const& rxTarget)
{
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const pxView = rxTarget.GetColourTexture(0);
    return pxView ? pxView->GetDeviceTexture() : nullptr;
}
}  // namespace
}  // namespace Tolva_Apple_ToneMapping_Local

// A repeated call only forgets the last luminance; the buffers and targets stay as they are. With
// no device nothing is made, and tone mapping stays off because the blit ring is still null.
void Tolva_ToneMapping::Platform_Initialise()
{
    using namespace Tolva_Apple_ToneMapping_Local;
    g_bUseLastFramesLuminance = false;
    if (g_pBlitCommandBuffers || !Tolva_RUVO::GetDevice())
        return;
    g_pBlitCommandBuffers = std::make_unique<mtl::CommandBufferRing>();
    g_pBlitCommandBuffers->Create("Tonemap Blit", *Tolva_RUVO::GetDevice(),
                                  mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                                  mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Blit));
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateSixteenthSizeBuffer);
    // The callback answers later changes of resolution; the target for the current one is made
    // here.
    CreateSixteenthSizeBuffer();
    CreateLuminanceTargets();
}

// Only the flag is cleared. The old luminance stays in its texture, but the next frame's constants
// say not to use it.
void Tolva_ToneMapping::Platform_Reset()
{
    Tolva_Apple_ToneMapping_Local::g_bUseLastFramesLuminance = false;
}

void Tolva_ToneMapping::Platform_Shutdown()
{
    using namespace Tolva_Apple_ToneMapping_Local;
    g_pBlitCommandBuffers.reset();
    DestroyTargets();
    g_bUseLastFramesLuminance = false;
}

bool Tolva_ToneMapping::GetUseLastFramesLuminance()
{
    return Tolva_Apple_ToneMapping_Local::g_bUseLastFramesLuminance;
}

// Runs the whole chain for one frame: the lit image is shrunk, reduced in four steps to the
// average luminance, adapted against the last frame's, and used to expose the image. The adapted
// value is then copied for the next frame and anti-aliasing runs on the result. Each pass reads
// what an earlier one wrote, so the sequence must hold. A pass that gets no command buffer is left
// out and the rest go on.
void Tolva_ToneMapping::Platform_ApplyToneMapping(Tolva_HDRRenderData_Base const* pxData)
{
    using namespace Tolva_Apple_ToneMapping_Local;
    if (!g_pBlitCommandBuffers || !Tolva_RUVO::GetInterface())
        return;
    Tolva_CameraData::HDRSettings const xSettings = Tolva_Render::GetFrameRenderData().m_xCamera.m_xHDRSettings;
    Tolva_RUVO_HDRRenderData const xDefault;
    // A null pxData takes the defaults. Otherwise the object must really be a
    // Tolva_RUVO_HDRRenderData, as the cast does not check it. Both arms are lvalues of the same
    // type, so the reference binds without a copy and xDefault lives as long as it.
    Tolva_RUVO_HDRRenderData const& rxData = pxData ? static_cast<Tolva_RUVO_HDRRenderData const&>(*pxData) : xDefault;
    Constants xConstants = {};
    // The frame time is scaled by the game's time scale, so adaptation follows game time: 16 ms at
    // a scale of 0.5 counts as 8, and a scale of 0 gives no time at all. The flag passed here is
    // still the previous frame's, as it is set only at the end.
    FillConstants(xSettings, Tolva_Camera::GetPhysicalScreenAspectRatio(),
                  Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale(), rxData, g_bUseLastFramesLuminance,
                  xConstants);

    // The lit image with the bloom and god rays, a sixteenth of its size.
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_ToneMapping_Downsample",
                                                       g_xToneMapSixteenthSizeBuffer.GetTargetSetup(), 0, xConstants))
    {
        BindImage(*pxBuffer, Tolva_RUVO_Graphics::GetHDRLightingTextureIndex());
        BindImage(*pxBuffer, rxData.m_pxBloomTexture);
        // The god rays are the last texture of this pass, so leaving them out moves no other.
        if (rxData.m_pxGodRayTexture)
            BindImage(*pxBuffer, rxData.m_pxGodRayTexture);
        EndPass(*pxBuffer);
    }
    // Down to the one-texel average.
    Tolva_RUVO_RenderTarget const* pxCurrent = &g_xToneMapSixteenthSizeBuffer;
    // s picks both the pipeline and the target: step 1 reads the sixteenth-size buffer and writes
    // target 0, and step 4 reads target 2 and writes target 3.
    for (uint32_t s = 1; s <= 4; ++s)
    {
        Tolva_RUVO_RenderTarget const& rxTarget = g_axToneMapDownscaleBuffers[s - 1];
        if (mtl::CommandBuffer* const pxBuffer =
                BeginPass("Tolva_RUVO_ToneMapping_DownsampleForLum", rxTarget.GetTargetSetup(), s, xConstants))
        {
            BindImage(*pxBuffer, pxCurrent->GetColourTexture(0));
            EndPass(*pxBuffer);
        }
        // Moves on even if the pass was not recorded, so after the loop pxCurrent is target 3 in
        // every case.
        pxCurrent = &rxTarget;
    }
    // Adapted against last frame's.
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_ToneMapping_AdaptLuminance",
                                                       g_xLuminanceResultsBuffer.GetTargetSetup(), 5, xConstants))
    {
        // Three blanks hold the first three places, so that the new luminance lands in the fourth
        // and last frame's in the fifth. The apply pass likewise has its luminance fourth.
        BindBlank(*pxBuffer);
        BindBlank(*pxBuffer);
        BindBlank(*pxBuffer);
        BindImage(*pxBuffer, pxCurrent->GetColourTexture(0));
        BindImage(*pxBuffer, g_xLastFrameLuminanceBuffer.GetColourTexture(0));
        EndPass(*pxBuffer);
    }
    // The exposure applied into the post-processing target.
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_ToneMapping_Apply",
                                                       Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true), kuApplyPipeline, xConstants))
    {
        BindImage(*pxBuffer, Tolva_RUVO_Graphics::GetHDRLightingTextureIndex());
        BindImage(*pxBuffer, rxData.m_pxBloomTexture);
        // Bound even when absent, unlike in the downsample: the luminance follows it and must stay
        // in the fourth place.
        BindImage(*pxBuffer, rxData.m_pxGodRayTexture, kxGodRaySampler);
        BindImage(*pxBuffer, g_xLuminanceResultsBuffer.GetColourTexture(0));
        EndPass(*pxBuffer);
    }
    // This frame's luminance kept for the next; submitted after the apply
    // pass, at the same order, so that the next frame adapts from it.
    mtl::CommandBuffer& rxBlit = *g_pBlitCommandBuffers->Next();
    rxBlit.BeginRecording("Tonemap Blit", false);
    mtl::Texture* const pxSource = DeviceTexture(g_xLuminanceResultsBuffer);
    mtl::Texture* const pxDestination = DeviceTexture(g_xLastFrameLuminanceBuffer);
    // Both targets come from LuminanceInfo(1), so size and format agree, as a texture-to-texture
    // copy needs. If either is missing, the buffer is still ended and submitted, just without the
    // copy.
    if (pxSource && pxDestination)
        rxBlit.CmdCopyTarget(pxSource->GetCurrentEntry().m_pxTexture, pxDestination->GetCurrentEntry().m_pxTexture);
    rxBlit.EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBlit, kuRenderOrder, kuGPUProfileIndex);

    g_bUseLastFramesLuminance = true;
    Tolva_Camera::MarkCameraChanged();
    // Comes last because it reads the image that the apply pass has just written.
    Tolva_RUVO_AntiAliasing::Render();
}

// Built from the same description as the real target, so the figure follows the render size and
// any change to the format.
uint32_t Tolva_ToneMapping::CalculateViewportDependentRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo = Tolva_Apple_ToneMapping_Local::SixteenthSizeInfo();
    return rxDevice.RenderTargetSize(xInfo);
}

uint32_t Tolva_ToneMapping::CalculateViewportIndependentRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    using namespace Tolva_Apple_ToneMapping_Local;
    uint64_t uTotal = 0;
    for (uint32_t const uSide : kauDownscaleSides)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo = LuminanceInfo(uSide);
        uTotal += rxDevice.RenderTargetSize(xInfo);
    }
    Tolva_RUVO_SurfaceCreateInfo xOneTexel = LuminanceInfo(1);
    // The two one-texel targets are the adapted result and last frame's copy.
    uTotal += 2u * uint64_t{rxDevice.RenderTargetSize(xOneTexel)};
    // The sum is kept in 64 bits and held at the limit: 5000000000 is reported as 4294967295,
    // where a plain cast would give 705032704.
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}
