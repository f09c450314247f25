// This platform's upscaler: the device framework's spatial scaler, a
// three-buffer command ring and the intermediate target it writes.
#include <memory>

#include "StandIn/MetalFX/MTLFX_SpatialScaler.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Texture.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_MetalFX_Local
{
namespace
{
// Upscales the post-processed image into an intermediate target with MetalFX's spatial scaler.
// Platform_Initialise tests device support, then makes the command ring, the target, the
// descriptor and the scaler, in that order because the descriptor reads the target's pixel format.
// Platform_Render encodes the scaler into the ring's next buffer and submits it. Platform_Resize,
// registered as a resolution callback, rebuilds the scaler and the target, and Platform_Shutdown
// returns everything to the state before initialisation.
constexpr uint32_t kuGPUProfileIndex = 41;
constexpr uint64_t kuRingUniformBytes = 65536;

// Either entry is enough for the ring and the target to be made, but only the spatial one leads to
// a scaler. Both stay false until Platform_Initialise has found a device.
bool g_abMetalFXAvailableForDevice[2] = {false, false};   // spatial, temporal
// Kept after the scaler is made, because Platform_Resize changes its sizes and builds the next
// scaler from it. Owned here and released in Platform_Shutdown.
MTLFX::SpatialScalerDescriptor* g_pMetalFXSpatialScalerDescriptor = nullptr;
// Owned here and replaced through CreateScaler. Null when the device has no spatial support or
// creation failed, so users must test it.
MTLFX::SpatialScaler* g_pMetalFXSpatialScaler = nullptr;
std::unique_ptr<mtl::CommandBufferRing> g_pxMetalFXCommandContext;
std::unique_ptr<Tolva_RUVO_RenderTarget> g_pxMetalFXOutputTarget;

// Used both to make the target and to estimate its memory, so the two cannot drift apart. The size
// is the full output size, without render scale or dynamic resolution.
Tolva_RUVO_SurfaceCreateInfo OutputTargetInfo()
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB);
    xInfo.m_uWidth = Tolva_RUVO_Graphics::GetMaxMRTWidth();
    xInfo.m_uHeight = Tolva_RUVO_Graphics::GetMaxMRTHeight();
    xInfo.m_uDepth = 1;
    xInfo.m_bViewportDependent = false;
    xInfo.m_uCreationFlags = 0x1 | Tolva_RUVO_SurfaceCreateInfo::kuFlagShaderWrite;
    xInfo.m_uMipCount = 1;
    xInfo.m_uDimension = 2;
    xInfo.m_uArraySize = 1;
    return xInfo;
}

// The target object must already exist. A failure is only reported, so ColourTexture may give null
// afterwards.
void CreateOutputTarget()
{
    Tolva_RUVO_SurfaceCreateInfo xInfo = OutputTargetInfo();
    if (!g_pxMetalFXOutputTarget->CreateTarget(0, xInfo, "MetalFX Intermediate Target"))
        Tolva_CommandConsole::Printf("MetalFX: the intermediate target of %ux%u could not be made\n", xInfo.m_uWidth,
                                     xInfo.m_uHeight);
}

// The device texture of a view at the current scale (null when the view or
// its texture is missing).
MTL::Texture* ViewTexture(std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxView)
{
    mtl::Texture const* const pxTexture = pxView ? pxView->GetDeviceTexture() : nullptr;
    return pxTexture ? pxTexture->GetCurrentEntry().m_pxTexture : nullptr;
}

// Slot 0 of a target.
MTL::Texture* ColourTexture(Tolva_RUVO_RenderTarget const* pxTarget)
{
    return pxTarget ? ViewTexture(pxTarget->GetColourTexture(0)) : nullptr;
}

// The post-processed image (the sRGB view of the latest of the pair).
MTL::Texture* PostProcessedTexture()
{
    return ViewTexture(Tolva_RUVO_Graphics::GetPostProcessingTarget()->GetSRGBSRV());
}

// A MetalFX scaler keeps the sizes it was created with, so new values here take effect only when
// CreateScaler runs again.
void SetSizes(MTLFX::SpatialScalerDescriptor& xDesc)
{
    uint32_t uInW = 0, uInH = 0, uOutW = 0, uOutH = 0;
    Tolva_MetalFX::GetScalerSizes(uInW, uInH, uOutW, uOutH);
    xDesc.setInputWidth(uInW);
    xDesc.setInputHeight(uInH);
    xDesc.setOutputWidth(uOutW);
    xDesc.setOutputHeight(uOutH);
}

// Clearing the pointer lets this run twice in a row, as happens on a resize, where CreateScaler
// calls it again.
void ReleaseScaler()
{
    if (g_pMetalFXSpatialScaler)
        g_pMetalFXSpatialScaler->release();
    g_pMetalFXSpatialScaler = nullptr;
}

// Any earlier scaler is released first, so a failure leaves none at all rather than one with old
// sizes.
void CreateScaler()
{
    ReleaseScaler();
    if (g_pMetalFXSpatialScalerDescriptor && Tolva_RUVO::GetDevice())
        g_pMetalFXSpatialScaler =
            g_pMetalFXSpatialScalerDescriptor->newSpatialScaler(Tolva_RUVO::GetDevice()->GetMTLDevice());
    if (!g_pMetalFXSpatialScaler)
        Tolva_CommandConsole::Printf("MetalFX: the spatial scaler could not be made\n");
}
} // namespace
}  // namespace Tolva_Apple_MetalFX_Local

bool Tolva_MetalFX::Enabled()
{
    return Tolva_GraphicsOptions::s_xCurrentOptions.m_bMetalFX;
}

Tolva_RUVO_RenderTarget* Tolva_MetalFX::GetMetalFXOutputTarget()
{
    return Tolva_Apple_MetalFX_Local::g_pxMetalFXOutputTarget.get();
}

MTLFX::SpatialScaler* Tolva_MetalFX::Platform_GetSpatialScaler()
{
    return Tolva_Apple_MetalFX_Local::g_pMetalFXSpatialScaler;
}

// The input is the maximum size times the render scale, then times the dynamic resolution scale,
// cut to a whole number after each step. A width of 1003 at 0.5 gives 501, and at 0.75 then 375; a
// single cut at the end would give 376. The output is the maximum size.
void Tolva_MetalFX::GetScalerSizes(uint32_t& ruInputWidth, uint32_t& ruInputHeight, uint32_t& ruOutputWidth,
                                   uint32_t& ruOutputHeight)
{
    float const fRenderScale = Tolva_GraphicsOptions::s_xCurrentOptions.m_fRenderScale;
    auto const uScaledWidth =
        static_cast<uint32_t>(fRenderScale * static_cast<float>(Tolva_RUVO_Graphics::GetMaxMRTWidth()));
    auto const uScaledHeight =
        static_cast<uint32_t>(fRenderScale * static_cast<float>(Tolva_RUVO_Graphics::GetMaxMRTHeight()));
    ruInputWidth = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleWidth() * static_cast<float>(uScaledWidth));
    ruInputHeight = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleHeight() * static_cast<float>(uScaledHeight));
    ruOutputWidth = Tolva_RUVO_Graphics::GetMaxMRTWidth();
    ruOutputHeight = Tolva_RUVO_Graphics::GetMaxMRTHeight();
}

// Applies the same support test as Platform_Initialise, so a device that would get no target
// counts 0. It needs no target to exist yet.
uint32_t Tolva_MetalFX::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    MTL::Device* const pxMTLDevice = xDevice.GetMTLDevice();
    if (!MTLFX::SpatialScalerDescriptor::supportsDevice(pxMTLDevice) &&
        !MTLFX::TemporalScalerDescriptor::supportsDevice(pxMTLDevice))
        return 0;
    Tolva_RUVO_SurfaceCreateInfo xInfo = Tolva_Apple_MetalFX_Local::OutputTargetInfo();
    return xDevice.RenderTargetSize(xInfo);
}

void Tolva_MetalFX::Platform_Initialise()
{
    using namespace Tolva_Apple_MetalFX_Local;
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    if (!pxDevice)
        return;   // no device yet: nothing is known about support
    MTL::Device* const pxMTLDevice = pxDevice->GetMTLDevice();
    g_abMetalFXAvailableForDevice[0] = MTLFX::SpatialScalerDescriptor::supportsDevice(pxMTLDevice);
    g_abMetalFXAvailableForDevice[1] = MTLFX::TemporalScalerDescriptor::supportsDevice(pxMTLDevice);
    // With neither scaler supported the option is switched off, and the return leaves the ring
    // null, which also stops Platform_Render.
    if (!g_abMetalFXAvailableForDevice[0] && !g_abMetalFXAvailableForDevice[1])
    {
        Tolva_GraphicsOptions::SetUseMetalFX(false);
        return;
    }

    g_pxMetalFXCommandContext = std::make_unique<mtl::CommandBufferRing>();
    g_pxMetalFXCommandContext->Create("Metal FX", *pxDevice, kuRingUniformBytes, mtl::kSubResourceRenderer,
                                      static_cast<uint8_t>(mtl::CommandType::Render));
    // The target comes before the descriptor, which copies its pixel format below.
    g_pxMetalFXOutputTarget = std::make_unique<Tolva_RUVO_RenderTarget>();
    CreateOutputTarget();

    if (g_abMetalFXAvailableForDevice[0])
    {
        MTL::Texture const* const pxColour = PostProcessedTexture();
        MTL::Texture const* const pxOutput = ColourTexture(g_pxMetalFXOutputTarget.get());
        g_pMetalFXSpatialScalerDescriptor = new MTLFX::SpatialScalerDescriptor;
        // A missing texture gives the Invalid format instead of a null access.
        g_pMetalFXSpatialScalerDescriptor->setColorTextureFormat(pxColour ? pxColour->pixelFormat()
                                                                          : MTL::PixelFormat::Invalid);
        g_pMetalFXSpatialScalerDescriptor->setOutputTextureFormat(pxOutput ? pxOutput->pixelFormat()
                                                                           : MTL::PixelFormat::Invalid);
        SetSizes(*g_pMetalFXSpatialScalerDescriptor);
        // Perceptual is MetalFX's mode for sRGB colour, as opposed to its linear and HDR modes.
        g_pMetalFXSpatialScalerDescriptor->setColorProcessingMode(MTLFX::SpatialScalerColorProcessingMode::Perceptual);
        CreateScaler();
    }
    // Registered last, and only when some MetalFX support was found.
    Tolva_RUVO_Graphics::AddResChangeCallback(&Platform_Resize);
}

// The target keeps its format across a resize, so the descriptor needs only new sizes. After
// Platform_Shutdown both tests fail and a resize does nothing.
void Tolva_MetalFX::Platform_Resize()
{
    using namespace Tolva_Apple_MetalFX_Local;
    if (g_abMetalFXAvailableForDevice[0] && g_pMetalFXSpatialScalerDescriptor)
    {
        ReleaseScaler();
        SetSizes(*g_pMetalFXSpatialScalerDescriptor);
        CreateScaler();
    }
    if (g_pxMetalFXOutputTarget)
    {
        g_pxMetalFXOutputTarget->DestroyTargets();
        CreateOutputTarget();
    }
}

void Tolva_MetalFX::Platform_Render()
{
    using namespace Tolva_Apple_MetalFX_Local;
    if (!Enabled() || !g_pxMetalFXCommandContext || !Tolva_RUVO::GetInterface())
        return;
    // Both textures are looked up on each call, because the latest of the post-processing pair can
    // change and a resize replaces the output.
    MTL::Texture* const pxColour = PostProcessedTexture();
    MTL::Texture* const pxOutput = ColourTexture(g_pxMetalFXOutputTarget.get());
    mtl::CommandBuffer* const pxBuffer = g_pxMetalFXCommandContext->Next();
    pxBuffer->BeginRecording("MetalFX Spatial Scaler", false);
    // Without spatial support (temporal only) there is no scaler to run.
    if (g_pMetalFXSpatialScaler)
    {
        g_pMetalFXSpatialScaler->setColorTexture(pxColour);
        g_pMetalFXSpatialScaler->setOutputTexture(pxOutput);
        g_pMetalFXSpatialScaler->encodeToCommandBuffer(pxBuffer->GetMTLCommandBuffer());
    }
    // Recording ends before the submit. The buffer is submitted even when no scaler was encoded
    // into it.
    pxBuffer->EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, mtl::TOLVA_RENDER_ORDER_UPSCALE, kuGPUProfileIndex);
}

void Tolva_MetalFX::Platform_Reset() {}

// With the ring gone Platform_Render returns early, and with the flags cleared Platform_Initialise
// can start afresh.
void Tolva_MetalFX::Platform_Shutdown()
{
    using namespace Tolva_Apple_MetalFX_Local;
    ReleaseScaler();
    if (g_pMetalFXSpatialScalerDescriptor)
        g_pMetalFXSpatialScalerDescriptor->release();
    g_pMetalFXSpatialScalerDescriptor = nullptr;
    g_pxMetalFXOutputTarget.reset();
    g_pxMetalFXCommandContext.reset();
    g_abMetalFXAvailableForDevice[0] = false;
    g_abMetalFXAvailableForDevice[1] = false;
}
