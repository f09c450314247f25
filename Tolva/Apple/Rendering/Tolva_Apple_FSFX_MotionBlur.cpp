// This platform's half of the camera motion-blur component: the view
// history, the half-screen targets and the six passes of a blurred frame.
#include "Tolva/Independent/FSFX/Tolva_FSFX_MotionBlur.h"

#include "Tolva/Apple/Rendering/Tolva_Apple_FSFX_Passes.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Components.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_FSFX_MotionBlur_Local
{
namespace
{
using MB = Tolva_FSFX_Component_SM30_MotionBlur;
using Tolva_Apple_FSFX_Passes::BindView;
using Tolva_Apple_FSFX_Passes::EndPass;
using Tolva_Apple_FSFX_Passes::RenderSize;
using SRVPtr = std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>;

struct MainBlock
{
    float m_af[MB::kuMainConstants];
};
// One blur pass's own constants: its index and a factor that halves each time, so the three passes
// get (0, 1), (1, 0.5) and (2, 0.25).
struct IterationBlock
{
    float m_af[2];
};

// One history serves all components of this class; Platform_Render passes its own this pointer to
// Step along with the frame.
Tolva_FSFX_MotionBlur g_xHistory;
Tolva_RUVO_RenderTarget g_axHalfScreenBlurRTs[2];
Tolva_RUVO_RenderTarget g_xVelocityMap;
Tolva_RUVO::TexturePtr g_pxNoise;
// Index of the half-screen target the next pass writes, while g_uLastRenderedBlurRT is the one it
// reads. The two must stay different, or a pass would sample the target it is rendering into.
uint32_t g_uCurrentBlurRT = 0;
uint32_t g_uLastRenderedBlurRT = 1;
uint32_t g_uLastBlurFrame = 0;
mtl::DynamicConstantBuffer<MainBlock> g_xMainConstants;
// One buffer per blur iteration, so filling in the values of one pass does not touch those of
// another.
mtl::DynamicConstantBuffer<IterationBlock> g_axIterationConstants[3];

Tolva_RUVO_SurfaceCreateInfo HalfInfo(uint32_t uNumeric)
{
    return Tolva_Apple_FSFX_Passes::TargetInfo(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, uNumeric, 1);
}

// Runs at start-up and again as the resolution-change callback, so it drops the old targets before
// making new ones from the current render size. Without a device they stay destroyed.
void CreateTargets()
{
    for (Tolva_RUVO_RenderTarget& rxTarget : g_axHalfScreenBlurRTs)
        rxTarget.DestroyTargets();
    g_xVelocityMap.DestroyTargets();
    if (!Tolva_RUVO::GetDevice())
        return;
    // The results are joined with &= rather than &&, so one failure does not keep the remaining
    // targets from being tried. The colour targets are sRGB; the velocity map is plain UNORM
    // because it holds data, which must not pass through a gamma curve.
    bool bMade = g_axHalfScreenBlurRTs[0].CreateTarget(0, HalfInfo(TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB),
                                                       "g_axHalfScreenBlurRTs[0]");
    bMade &= g_axHalfScreenBlurRTs[1].CreateTarget(0, HalfInfo(TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB),
                                                   "g_axHalfScreenBlurRTs[1]");
    bMade &= g_xVelocityMap.CreateTarget(0, HalfInfo(TOLVA_RUVO_NUMERICFORMAT_UNORM), "g_xVelocityMap");
    if (!bMade)
        Tolva_CommandConsole::Printf("Motion blur: its targets could not be made\n");
}

void CreateNoise()
{
    g_pxNoise.reset();
    std::vector<unsigned char> aucNoise(MB::kuNoiseSide * MB::kuNoiseSide);
    // The shift drops the generator's lowest bit and the cast keeps the next eight: a step of
    // 0x1FE gives 0xFF. The bytes are drawn before the device check below, so the shared generator
    // advances equally far with or without a device.
    for (unsigned char& ruc : aucNoise)
        ruc = static_cast<unsigned char>(Tolva_Random::s_xSharedGenerator.Step() >> 1);
    if (!Tolva_RUVO::GetDevice())
        return;
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8, TOLVA_RUVO_NUMERICFORMAT_UNORM);
    xInfo.m_uWidth = xInfo.m_uHeight = MB::kuNoiseSide;
    g_pxNoise = Tolva_RUVO::CreateTexture(xInfo, aucNoise.data(), static_cast<uint32_t>(aucNoise.size()));
}

void SwapRoles()
{
    uint32_t const u = g_uCurrentBlurRT;
    g_uCurrentBlurRT = g_uLastRenderedBlurRT;
    g_uLastRenderedBlurRT = u;
}

Tolva_FSFX_MotionBlur::Frame CurrentFrame()
{
    Tolva_FSFX_MotionBlur::Frame xFrame;
    Tolva_Camera::GetViewMatrix(xFrame.m_xView);
    Tolva_Camera::GetProjectionMatrix(xFrame.m_xProjection);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    xFrame.m_xPosition = Tolva_AVector3(rxCamera.m_xPosition);
    xFrame.m_xOrientation = Tolva_Quat(rxCamera.m_xOrientation);
    xFrame.m_fSmoothedFrameRate = Tolva_Timers::GetSmoothedFrameRate();
    xFrame.m_fTanHalfVerticalFOV = rxCamera.m_fTanHalfVerticalFOV;
    xFrame.m_fAspect = rxCamera.m_fAspectRatio;
    uint32_t uWidth = 0, uHeight = 0;
    RenderSize(uWidth, uHeight);
    xFrame.m_fRenderWidth = static_cast<float>(uWidth);
    xFrame.m_fRenderHeight = static_cast<float>(uHeight);
    xFrame.m_fScreenHeight = static_cast<float>(Tolva_RUVO_Graphics::GetScreenSizeParams().m_uScaledHeight);
    return xFrame;
}
// uPipeline is an index into kauPipelineHashes: 0 downsamples, 1 makes the velocity map, 2 blurs
// and 3 applies the result.
mtl::CommandBuffer* BeginPass(char const* szLabel, Tolva_RUVO_TargetSetup const& rxSetup, uint32_t uPipeline)
{
    return Tolva_Apple_FSFX_Passes::BeginPass(szLabel, rxSetup, MB::kauPipelineHashes[uPipeline], 0);
}
} // namespace
} // namespace Tolva_Apple_FSFX_MotionBlur_Local

void Tolva_FSFX_Component_SM30_MotionBlur::Platform_Initialise()
{
    using namespace Tolva_Apple_FSFX_MotionBlur_Local;
    Tolva_RUVO_Graphics::AddResChangeCallback(&CreateTargets);
    CreateTargets();
    CreateNoise();
    g_uCurrentBlurRT = 0;
    g_uLastRenderedBlurRT = 1;
    g_xHistory = Tolva_FSFX_MotionBlur();
}

// Only the view history is dropped. The targets and the noise do not depend on it and stay as they
// are.
void Tolva_FSFX_Component_SM30_MotionBlur::Platform_Reset()
{
    Tolva_Apple_FSFX_MotionBlur_Local::g_xHistory.Reset();
}

void Tolva_FSFX_Component_SM30_MotionBlur::Platform_Shutdown()
{
    using namespace Tolva_Apple_FSFX_MotionBlur_Local;
    for (Tolva_RUVO_RenderTarget& rxTarget : g_axHalfScreenBlurRTs)
        rxTarget.DestroyTargets();
    g_xVelocityMap.DestroyTargets();
    g_pxNoise.reset();
}

void Tolva_FSFX_Component_SM30_MotionBlur::Platform_Render(float fIntensity, unsigned int) const
{
    using namespace Tolva_Apple_FSFX_MotionBlur_Local;
    if (!Tolva_GraphicsOptions::s_xCurrentOptions.m_bMotionBlur)
        return;
    Tolva_FSFX_MotionBlur::Frame const xFrame = CurrentFrame();
    // The history must step before its view is read for the constants. When Step answers false the
    // frame is left before the post-processing setup is toggled, so the chain stays as the
    // previous effect left it.
    if (!g_xHistory.Step(this, m_xParams, xFrame))
        return;
    g_uLastBlurFrame = Tolva_Timers::GetFrameNumber();
    Tolva_RUVO_Graphics::TogglePostProcessingSetup();
    float afMain[kuMainConstants];
    FillMainConstants(m_xParams, xFrame, g_xHistory.GetHistoryView(), fIntensity, afMain);
    // Each pass records into its own buffer, so each one binds the main constants again from the
    // single array filled above. The array is captured by reference, which keeps sizeof at its
    // full length. If Update gives no block the copy is skipped.
    auto const BindMain = [&afMain](mtl::CommandBuffer& rxBuffer) {
        if (MainBlock* const pxBlock = g_xMainConstants.Update(rxBuffer))
            std::memcpy(pxBlock->m_af, afMain, sizeof afMain);
        rxBuffer.CmdBindConstantBuffer(g_xMainConstants);
    };
    constexpr RUVO::Sampler::Setting kxLinear{6, 0};
    SRVPtr const& pxScene = Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(true);
    SRVPtr const pxVelocity = g_xVelocityMap.GetColourTexture(0);

    // The velocity map is made first, from the depth buffer and the noise, because the downsample
    // and blur passes sample it.
    if (mtl::CommandBuffer* const pxBuffer =
            BeginPass("Tolva_RUVO_FSFX_MotionBlur_RenderVelocityMap", g_xVelocityMap.GetTargetSetup(), 1))
    {
        BindView(*pxBuffer, Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV(), RUVO::Sampler::Setting{2, 0});
        // Without the noise the blank texture takes its place, so the pass still makes the same
        // number of texture binds in the same order.
        if (g_pxNoise)
            pxBuffer->CmdBindTexture(*g_pxNoise, kxLinear);
        else
            BindView(*pxBuffer, nullptr, kxLinear);
        BindMain(*pxBuffer);
        pxBuffer->CmdBindSampler(0, RUVO::Sampler::Setting{5, 0});
        EndPass(*pxBuffer, true);
    }
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_FSFX_MotionBlur_RenderDownsamplePass",
                                                       g_axHalfScreenBlurRTs[g_uCurrentBlurRT].GetTargetSetup(), 0))
    {
        BindView(*pxBuffer, pxScene, kxLinear);
        BindView(*pxBuffer, pxVelocity, kxLinear);
        BindMain(*pxBuffer);
        EndPass(*pxBuffer, false);
    }
    // From here each pass reads what the last one wrote. Starting with current 0, the downsample
    // fills target 0, the blurs write 1, 0 and 1, and the apply pass reads 1. That makes four
    // swaps, an even number, so the next frame starts with the same roles.
    SwapRoles();
    for (uint32_t j = 0; j < 3; ++j)
    {
        if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_FSFX_MotionBlur_RenderBlurPasses",
                                                           g_axHalfScreenBlurRTs[g_uCurrentBlurRT].GetTargetSetup(), 2))
        {
            BindView(*pxBuffer, g_axHalfScreenBlurRTs[g_uLastRenderedBlurRT].GetColourTexture(0), kxLinear);
            BindView(*pxBuffer, pxVelocity, RUVO::Sampler::Setting{0, 0});
            BindMain(*pxBuffer);
            if (IterationBlock* const pxBlock = g_axIterationConstants[j].Update(*pxBuffer))
            {
                pxBlock->m_af[0] = static_cast<float>(j);
                pxBlock->m_af[1] = 1.0f / static_cast<float>(1u << j);
            }
            pxBuffer->CmdBindConstantBuffer(g_axIterationConstants[j]);
            EndPass(*pxBuffer, true);
        }
        // Outside the if, so the roles move on even when no buffer was available and the count of
        // swaps stays fixed.
        SwapRoles();
    }
    // Combines the full-size scene with the last blurred half-screen target and writes to the
    // post-processing target.
    if (mtl::CommandBuffer* const pxBuffer = BeginPass("Tolva_RUVO_FSFX_MotionBlur_Apply",
                                                       Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(true), 3))
    {
        BindView(*pxBuffer, pxScene, RUVO::Sampler::Setting{2, 0});
        BindView(*pxBuffer, g_axHalfScreenBlurRTs[g_uLastRenderedBlurRT].GetColourTexture(0), kxLinear);
        BindMain(*pxBuffer);
        EndPass(*pxBuffer, true);
    }
}

uint32_t Tolva_FSFX_Component_SM30_MotionBlur::CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice)
{
    using namespace Tolva_Apple_FSFX_MotionBlur_Local;
    Tolva_RUVO_SurfaceCreateInfo xBlur = HalfInfo(TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    Tolva_RUVO_SurfaceCreateInfo xVelocity = HalfInfo(TOLVA_RUVO_NUMERICFORMAT_UNORM);
    // Two blur targets and one velocity map, described by the same HalfInfo calls as in
    // CreateTargets; a target added there must be added here too. The sum is made in 64 bits and
    // held at UINT32_MAX instead of wrapping.
    uint64_t const uTotal = 2u * uint64_t{rxDevice.RenderTargetSize(xBlur)} + rxDevice.RenderTargetSize(xVelocity);
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}
