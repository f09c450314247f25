// The graphics set-up's screen-sized targets, frame constant blocks, clears
// and the final copy to the back buffer, on the Metal device layer.
#include <cstdio>
#include <cstring>
#include <memory>

#include "Tolva/Apple/Decals/Tolva_RUVO_DecalPassHooks.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_BackBufferTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_RenderTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetUAV.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_TargetSetup.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_MetalFX.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DRS.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FrameConstants.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_FullScreenPass.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SharedReflectionsBuffers.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

namespace Tolva_Apple_Graphics_Local
{
namespace
{
constexpr uint32_t kuFrameConstantBytes = 1024;
constexpr uint32_t kuGammaConstantBytes = 512;
constexpr uint32_t kuDepthClearOrder = 4;
constexpr uint32_t kuMRTClearOrder = 7;
constexpr uint32_t kuClearProfile = 4;
constexpr uint32_t kuGammaCopyOrder = 58;
constexpr uint32_t kuGammaCopyProfile = 31;
// Computed from the pipeline's name, so the text must match the name the pipeline is registered
// under, or SwitchToGuiRender finds no pipeline and draws nothing.
constexpr uint32_t kuGammaCopyPipelineHash = Tolva_GetHashID("FullScreenPass_CopyTextureGamma_Pipeline");
constexpr uint32_t kuRefractionCopyProfile = 3;
constexpr uint32_t kuGammaConstantSlot = 8;
constexpr RUVO::Sampler::Setting kxCopySampler{6, 0};
constexpr uint32_t kuDepthFlags = 0x51;
constexpr uint32_t kuHDRFlags = 0x41;

struct EmptyConstants
{
    unsigned char m_aucBytes[256];
};

// A frame constant block: kuFrameConstantBytes of a command buffer's uniform
// memory, of which the frame constants fill the start.
class FrameConstantBlock : public mtl::DynamicConstantBuffer_Base
{
public:
    // The range is marked "Tolva_RUVO_FrameConstants" on its buffer for
    // tools that look at recorded frames.
    Tolva_RUVO_FrameConstants* Allocate(mtl::CommandBuffer& xBuffer)
    {
        // Returns null when the command buffer has no memory to give. BeginFrame then skips the
        // fill, and the binding helpers keep the block's place empty.
        auto* const pxConstants =
            static_cast<Tolva_RUVO_FrameConstants*>(Take(AllocateMemory(xBuffer, kuFrameConstantBytes)));
        if (pxConstants && m_pxBuffer)
            m_pxBuffer->addDebugMarker("Tolva_RUVO_FrameConstants", m_uOffset, sizeof(Tolva_RUVO_FrameConstants));
        return pxConstants;
    }
    // Taking an empty allocation forgets the buffer and offset. The memory belongs to the command
    // buffer, so nothing is freed here.
    void Clear() { Take({}); }
};

// The empty block, the command buffer and the rings live from Initialise to Shutdown and exist
// only with a device. The two frame constant blocks are different: BeginFrame clears and takes
// them anew each frame, so their addresses must not be kept across frames.
struct GraphicsState
{
    std::unique_ptr<mtl::ImmutableConstantBuffer<EmptyConstants>, mtl::DeferredDeleteResource::PtrDeleter> m_pxEmptyCB;
    std::unique_ptr<mtl::CommandBuffer, mtl::DeferredDeleteResource::PtrDeleter> m_pxDecompressMainDepthTarget;
    std::unique_ptr<mtl::CommandBufferRing> m_pxClearDepth;
    std::unique_ptr<mtl::CommandBufferRing> m_pxClearMRT;
    std::unique_ptr<mtl::CommandBufferRing> m_pxBindMRT;
    FrameConstantBlock m_xSSFrameConstants;
    FrameConstantBlock m_xFrameConstants;
};
GraphicsState g_xState;
Tolva_RUVO_BackBufferTarget g_axPostProcessingTargets[2];

// The screen-sized description every target of the set-up starts from.
Tolva_RUVO_SurfaceCreateInfo Surface(Tolva_RUVO_Format xFormat, uint32_t uFlags, uint32_t uWidth, uint32_t uHeight)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = xFormat;
    xInfo.m_uWidth = uWidth;
    xInfo.m_uHeight = uHeight;
    xInfo.m_uDepth = 1;
    // Marks the target as depending on the screen size. Such targets have to be released before
    // Platform_PreBackbufferResize resets their pool and created again afterwards, which is the
    // order ResetBackBuffers follows.
    xInfo.m_bViewportDependent = true;
    xInfo.m_uCreationFlags = uFlags;
    xInfo.m_uMipCount = 1;
    xInfo.m_uDimension = 2;
    xInfo.m_uFaces = 1;
    xInfo.m_uArraySize = 1;
    return xInfo;
}

Tolva_RUVO_Format DepthFormat()
{
    return Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_D32S8, TOLVA_RUVO_NUMERICFORMAT_DEPTH);
}

Tolva_RUVO_Format HDRFormat()
{
    return Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT);
}

void RecordAndSubmitClear(mtl::CommandBufferRing& xRing, char const* szLabel, uint32_t uOrder)
{
    mtl::CommandBuffer* const pxBuffer = xRing.Next();
    // Nothing to record on this platform: the passes clear as they open.
    pxBuffer->BeginRecording(szLabel, false);
    pxBuffer->EndRecording();
    // Without an interface the buffer is recorded but goes nowhere. The caller still lowers its
    // rebake flag and counts the clear.
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, uOrder, kuClearProfile);
}

// Constant slot 0 of a binding group is the group's running bind point
// (CmdBeginBind puts it at the group's first buffer index, past the vertex
// stream at index 0); a missing block still takes its place, so the entries
// after it stay where the pipeline expects them.
template <class B>
void BindAtBindPoint(B& xBuffer, mtl::DynamicConstantBuffer_Base const& xBlock)
{
    if (xBlock.GetBuffer())
        xBuffer.CmdBindConstantBuffer(xBlock);
    else
        xBuffer.CmdBindConstantBuffer_Unsafe({}, 0);
}

template <class B>
void BindEmptyAtBindPoint(B& xBuffer)
{
    // There is no empty block before Initialise, after Shutdown or without a device. The place is
    // then bound as empty, so later entries of the group do not move up.
    if (g_xState.m_pxEmptyCB)
        xBuffer.CmdBindConstantBuffer(*g_xState.m_pxEmptyCB);
    else
        xBuffer.CmdBindConstantBuffer_Unsafe({}, 0);
}

// The decal passes bind the screen-space block at their running bind point.
void BindSSFrameConstantsHere(mtl::ChildCommandBuffer& rxChild)
{
    BindAtBindPoint(rxChild, g_xState.m_xSSFrameConstants);
}
}  // namespace
}  // namespace Tolva_Apple_Graphics_Local

// ---------------------------------------------------------------------------
// Targets

Tolva_RUVO_DepthStencilTarget Tolva_RUVO_Graphics::s_xDepthStencilTarget;
Tolva_RUVO_RenderTarget Tolva_RUVO_Graphics::s_xMRTTargets;
Tolva_RUVO_RenderTarget Tolva_RUVO_Graphics::s_xSecondary_HDRColourTarget;
Tolva_RUVO_RenderTarget Tolva_RUVO_Graphics::s_xSpareTarget_R16G16B16A16;
// Points at the file-local pair, so only elements 0 and 1 exist. The accessors below mask their
// index with 1 to stay inside it.
Tolva_RUVO_BackBufferTarget* const Tolva_RUVO_Graphics::s_axPostProcessingTargetSetup =
    Tolva_Apple_Graphics_Local::g_axPostProcessingTargets;
Tolva_RUVO_TargetSetup Tolva_RUVO_Graphics::s_xHDRLightingTargetSetup;
Tolva_RUVO_TargetSetup Tolva_RUVO_Graphics::s_xRefractionTargetSetup;
Tolva_RUVO_TargetSetup Tolva_RUVO_Graphics::s_xSpareTargetSetup_R16G16B16A16;
// In spite of their names, these three hold shared references to views of the targets and not
// indices. They can be null before InitialiseBuffers and after ShutdownBuffers, so users test them
// first, as the refraction copy does.
std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> Tolva_RUVO_Graphics::s_uHDRLightingTextureIndex;
std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> Tolva_RUVO_Graphics::s_uRefractionTextureIndex;
std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> Tolva_RUVO_Graphics::s_uApplyStaticLightingUAVIndex;

// Formats, flags and names are three parallel tables read with the same slot number. A new slot
// needs an entry in each of them and in the creation order in InitialiseBuffers. A forgotten entry
// at the end of a table still compiles, because C++ fills it with a default value, which for a
// name is a null pointer.
Tolva_RUVO_Format const Tolva_RUVO_Graphics::s_axMRTFormats[TOLVA_RUVO_MRT_INDEX_COUNT] = {
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R16G16B16A16, TOLVA_RUVO_NUMERICFORMAT_FLOAT),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM_SRGB),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R10G10B10A2, TOLVA_RUVO_NUMERICFORMAT_UNORM),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R32, TOLVA_RUVO_NUMERICFORMAT_FLOAT),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, TOLVA_RUVO_NUMERICFORMAT_UNORM),
    Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R11G11B10, TOLVA_RUVO_NUMERICFORMAT_FLOAT),
};
uint32_t const Tolva_RUVO_Graphics::s_auMRTFlags[TOLVA_RUVO_MRT_INDEX_COUNT] = {0x51,  0x141, 0x41, 0x141,
                                                                                0x141, 0x41,  0x41};
char const* const Tolva_RUVO_Graphics::s_aszMRTIndexNames[TOLVA_RUVO_MRT_INDEX_COUNT] = {
    "TOLVA_RUVO_MRT_INDEX_PRELIGHTING", "TOLVA_RUVO_MRT_INDEX_ALBEDO",        "TOLVA_RUVO_MRT_INDEX_NORMAL",
    "TOLVA_RUVO_MRT_INDEX_MATERIAL",    "TOLVA_RUVO_MRT_INDEX_DEPTH",         "TOLVA_RUVO_MRT_INDEX_BRDFROUGHNESS",
    "TOLVA_RUVO_MRT_INDEX_PRELIGHTINGSPECULAR",
};

void Tolva_RUVO_Graphics::InitialiseBuffers(bool bSkip)
{
    using namespace Tolva_Apple_Graphics_Local;
    if (bSkip)
        return;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    // The targets are made at the full super-sampled size. Dynamic resolution does not resize
    // them; it only changes the size that BeginFrame writes into the screen-space constants.
    GetRenderSize(uWidth, uHeight);

    Tolva_RUVO_SurfaceCreateInfo xDepth = Surface(DepthFormat(), kuDepthFlags, uWidth, uHeight);
    s_xDepthStencilTarget.CreateDepthStencil(xDepth, "s_xDepthStencilTarget");

    // Decides only the order of creation; format, flags and name follow the slot number. Each slot
    // must appear exactly once, otherwise one of them is left without a target.
    static constexpr uint32_t kauOrder[TOLVA_RUVO_MRT_INDEX_COUNT] = {0, 2, 1, 3, 4, 5, 6};
    for (uint32_t const uSlot : kauOrder)
    {
        // The longest name, the one for PRELIGHTINGSPECULAR, takes 55 characters and a terminator.
        // Should a longer one be added, snprintf cuts it at 95 characters and does not write past
        // the array.
        char acName[96];
        std::snprintf(acName, sizeof(acName), "s_xMRTTargets[%s]", s_aszMRTIndexNames[uSlot]);
        s_xMRTTargets.CreateTarget(uSlot, Surface(s_axMRTFormats[uSlot], s_auMRTFlags[uSlot], uWidth, uHeight),
                                   acName);
    }
    // The MRT set and the secondary HDR target share this one depth-stencil target, so it has to
    // be created before either of them. The spare target gets none.
    s_xMRTTargets.AssignDepthStencil(s_xDepthStencilTarget);

    s_xSecondary_HDRColourTarget.CreateTarget(0, Surface(HDRFormat(), kuHDRFlags, uWidth, uHeight),
                                              "s_xSecondary_HDRColourTarget");
    s_xSecondary_HDRColourTarget.AssignDepthStencil(s_xDepthStencilTarget);
    s_xSpareTarget_R16G16B16A16.CreateTarget(0, Surface(HDRFormat(), kuHDRFlags, uWidth, uHeight),
                                             "s_xSpareTarget_R16G16B16A16");

    // Built only now because the entries are taken from the targets created above. HDR lighting
    // draws into the prelighting slot of the MRT set together with the shared depth, so it has no
    // colour image of its own.
    s_xHDRLightingTargetSetup = {};
    s_xHDRLightingTargetSetup.m_apxColour[0] = s_xMRTTargets.GetTargetSetup().m_apxColour[TOLVA_RUVO_MRT_INDEX_PRELIGHTING];
    s_xHDRLightingTargetSetup.m_pxDepthStencil = s_xDepthStencilTarget.GetTargetSetup().m_pxDepthStencil;
    s_xRefractionTargetSetup = {};
    s_xRefractionTargetSetup.m_apxColour[0] = s_xSpareTarget_R16G16B16A16.GetTargetSetup().m_apxColour[0];
    // The spare and refraction setups name the same image. Drawing through one replaces what the
    // other shows, so a refraction copy lasts only until the spare target is next drawn to.
    s_xSpareTargetSetup_R16G16B16A16 = s_xRefractionTargetSetup;
    s_uHDRLightingTextureIndex = s_xMRTTargets.GetColourTexture(TOLVA_RUVO_MRT_INDEX_PRELIGHTING);
    s_uRefractionTextureIndex = s_xSpareTarget_R16G16B16A16.GetColourTexture(0);
    s_uApplyStaticLightingUAVIndex = s_xSecondary_HDRColourTarget.GetUAV(0);

    for (uint32_t u = 0; u < 2; ++u)
        s_axPostProcessingTargetSetup[u].Initialise(uWidth, uHeight, TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, nullptr, true);
}

void Tolva_RUVO_Graphics::ShutdownBuffers(bool bSkip)
{
    if (bSkip)
        return;
    // The reflection targets share the resolution-dependent pool: they go
    // before it is resized.
    Tolva_RUVO_SharedReflectionsBuffers::ReleaseAllBuffers();
    s_axPostProcessingTargetSetup[0].Shutdown();
    s_axPostProcessingTargetSetup[1].Shutdown();
    // The setups and views refer to the targets, so they are emptied before the targets are
    // destroyed. Anything added to InitialiseBuffers that refers to a target belongs in this group
    // too.
    s_xHDRLightingTargetSetup = {};
    s_xRefractionTargetSetup = {};
    s_xSpareTargetSetup_R16G16B16A16 = {};
    s_uHDRLightingTextureIndex.reset();
    s_uRefractionTextureIndex.reset();
    s_uApplyStaticLightingUAVIndex.reset();
    s_xMRTTargets.DestroyTargets();
    s_xSecondary_HDRColourTarget.DestroyTargets();
    s_xSpareTarget_R16G16B16A16.DestroyTargets();
    s_xDepthStencilTarget.DestroyTargets();
}

void Tolva_RUVO_Graphics::GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight)
{
    // Reads the option itself and not the multiplier stored in s_xScreenSizeParams, so a changed
    // option shows in the next call, while the existing targets keep their size until they are
    // rebuilt.
    float const fMultiplier = Tolva_GraphicsOptions::GetSuperSamplingMultiplier();
    ruWidth = ScreenSizeParams::Scaled(s_uMaxMRTWidth, fMultiplier);
    ruHeight = ScreenSizeParams::Scaled(s_uMaxMRTHeight, fMultiplier);
}

uint32_t Tolva_RUVO_Graphics::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    using namespace Tolva_Apple_Graphics_Local;
    uint32_t uWidth = 0;
    uint32_t uHeight = 0;
    GetRenderSize(uWidth, uHeight);
    // Entry 0 is depth, 1 to 7 are the MRT slots, 8 and 9 the secondary and spare HDR targets, 10
    // and 11 the post-processing pair. The fixed indices rely on there being seven MRT slots and
    // have to move if that count changes.
    Tolva_RUVO_Format axFormats[TOLVA_RUVO_MRT_INDEX_COUNT + 5] = {DepthFormat()};
    for (uint32_t u = 0; u < TOLVA_RUVO_MRT_INDEX_COUNT; ++u)
        axFormats[1 + u] = s_axMRTFormats[u];
    axFormats[8] = axFormats[9] = HDRFormat();
    axFormats[10] = axFormats[11] = Tolva_RUVO_Format::Make(TOLVA_RUVO_CHANNELFORMAT_R8G8B8A8, 0);
    uint64_t uTotal = 0;
    for (Tolva_RUVO_Format const xFormat : axFormats)
    {
        Tolva_RUVO_SurfaceCreateInfo xInfo = Surface(xFormat, kuDepthFlags, uWidth, uHeight);
        uTotal += xDevice.RenderTargetSize(xInfo);
    }
    uTotal += Tolva_RUVO_SharedReflectionsBuffers::CalculateRenderTargetMemoryUsage(xDevice);
    // Summed in 64 bits and capped, because the result has only 32. A total of 5 GiB is reported
    // as 4294967295 bytes, where a plain cast would wrap round to 1 GiB.
    return uTotal > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(uTotal);
}

// ---------------------------------------------------------------------------
// Life cycle

void Tolva_RUVO_Graphics::FitViewportToBackBuffer()
{
    int const iWidth = static_cast<int>(s_xScreenSizeParams.m_uRequestedWidth);
    int const iHeight = static_cast<int>(s_xScreenSizeParams.m_uRequestedHeight);
    // SetSize is called only for a real difference, so calling this again with the same size
    // leaves the viewport untouched.
    if (Tolva_Viewport::GetWidth() == iWidth && Tolva_Viewport::GetHeight() == iHeight)
        return;
    Tolva_Viewport::SetSize(iWidth, iHeight);
}

void Tolva_RUVO_Graphics::SetPhysicalAspectRatio()
{
    // With a physical height of 0 the camera keeps the aspect ratio it had, which avoids a
    // division by zero.
    if (s_xScreenSizeParams.m_uPhysicalHeight)
        Tolva_Camera::SetPhysicalScreenAspectRatio(static_cast<float>(s_xScreenSizeParams.m_uPhysicalWidth) /
                                                   static_cast<float>(s_xScreenSizeParams.m_uPhysicalHeight));
}

void Tolva_RUVO_Graphics::FitMenusToScreen(bool bClearViewportChange)
{
    // The virtual resolution is worked out before the menus are notified, so that they lay
    // themselves out with the new values.
    Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(static_cast<float>(s_xScreenSizeParams.m_uPhysicalWidth),
                                                          static_cast<float>(s_xScreenSizeParams.m_uPhysicalHeight));
    // Initialise passes true, so the first sizing of the viewport does not count as a change.
    // ResetBackBuffers passes false and leaves the change visible to code that checks for it.
    if (bClearViewportChange)
        Tolva_Viewport::ClearChanged();
    Tolva_GUIMenu_System::NotifyVideoModeChange(false);
}

void Tolva_RUVO_Graphics::Initialise()
{
    using namespace Tolva_Apple_Graphics_Local;
    // SwitchToGuiRender later tests this stored multiplier to see whether the scene was drawn at
    // another size, so it has to agree with the option that GetRenderSize uses for the targets.
    s_xScreenSizeParams.SetSSMultiplier(Tolva_GraphicsOptions::GetSuperSamplingMultiplier());
    InitialiseBuffers(false);
    Tolva_RUVO_SharedReflectionsBuffers::Initialise();

    FitViewportToBackBuffer();
    SetPhysicalAspectRatio();
    FitMenusToScreen(true);
    SetGamma(Tolva_GraphicsOptions::s_xCurrentOptions.m_fBrightness);
    Tolva_RUVO_DRS::InitialiseTiming();

    // Without a device none of these objects are made and the rest still runs: SetupMRT returns
    // early when the depth ring is missing, and the binding helpers bind empty places.
    if (mtl::Device* const pxDevice = Tolva_RUVO::GetDevice())
    {
        g_xState.m_pxEmptyCB.reset(new mtl::ImmutableConstantBuffer<EmptyConstants>(*pxDevice, EmptyConstants{}));
        g_xState.m_pxDecompressMainDepthTarget.reset(
            new mtl::CommandBuffer("DecompressMainDepthTarget", *pxDevice, mtl::CommandBufferSize::Small,
                                   mtl::kSubResourceRenderer, mtl::CommandType::Render));
        auto const uRender = static_cast<uint8_t>(mtl::CommandType::Render);
        uint64_t const uBytes = mtl::g_constantMemorySizes[0];
        g_xState.m_pxClearDepth = std::make_unique<mtl::CommandBufferRing>();
        g_xState.m_pxClearDepth->Create("Clear MRT Depth", *pxDevice, uBytes, mtl::kSubResourceRenderer, uRender);
        g_xState.m_pxClearMRT = std::make_unique<mtl::CommandBufferRing>();
        g_xState.m_pxClearMRT->Create("ClearMRT", *pxDevice, uBytes, mtl::kSubResourceRenderer, uRender);
        g_xState.m_pxBindMRT = std::make_unique<mtl::CommandBufferRing>();
        g_xState.m_pxBindMRT->Create("BindMRT", *pxDevice, uBytes, mtl::kSubResourceRenderer, uRender);
    }
    // Makes the first SetupMRT record its clears. Storing the current resolution index with the
    // flags keeps that first call from also seeing a resolution change.
    g_bRebakeClearDepthContext = true;
    g_bRebakeClearMRTContext = true;
    g_uLastDRSIndex = Tolva_RUVO_DRS::GetCurrentIndex();
    s_bHasRenderedMRT = false;
    // The decal passes reach the screen-space block through this pointer, because the block is
    // private to this file.
    Tolva_RUVO_DecalPassHooks::s_pfnBindScreenSpaceFrameConstants = &BindSSFrameConstantsHere;
    s_bIsInitialised = true;
}

void Tolva_RUVO_Graphics::Shutdown()
{
    using namespace Tolva_Apple_Graphics_Local;
    if (!s_bIsInitialised)
        return;
    s_bIsInitialised = false;
    // The hook is removed only if it is still the one set by Initialise, so a function installed
    // by other code since then stays in place.
    if (Tolva_RUVO_DecalPassHooks::s_pfnBindScreenSpaceFrameConstants == &BindSSFrameConstantsHere)
        Tolva_RUVO_DecalPassHooks::s_pfnBindScreenSpaceFrameConstants = nullptr;
    // The GPU may still be reading the command buffers, constants and targets released below, so
    // all submitted work has to finish first.
    Tolva_RUVO::FlushAllAndWaitForGPUs();
    g_xState.m_pxEmptyCB.reset();
    g_xState.m_pxDecompressMainDepthTarget.reset();
    g_xState.m_pxClearDepth.reset();
    g_xState.m_pxClearMRT.reset();
    g_xState.m_pxBindMRT.reset();
    g_xState.m_xSSFrameConstants.Clear();
    g_xState.m_xFrameConstants.Clear();
    Tolva_RUVO_SharedReflectionsBuffers::Shutdown();
    ShutdownBuffers(false);
    Tolva_RUVO_DRS::ShutdownTiming();
}

void Tolva_RUVO_Graphics::ResetBackBuffers()
{
    // Counts every call, including those that find nothing to rebuild because the graphics are not
    // initialised or there is no device.
    ++s_uBackBufferResets;
    if (s_bIsInitialised && Tolva_RUVO::GetDevice())
    {
        ShutdownBuffers(false);
        FitViewportToBackBuffer();
        SetPhysicalAspectRatio();
        // The same horizontal view on the new screen shape.
        if (float const fFOV = Tolva_Camera::GetHorizontalFieldOfView(); fFOV > 0.0f)
            Tolva_Camera::SetHorizontalFieldOfView(fFOV, 1.0f);
        FitMenusToScreen(false);
        // The order matters from here on. The old targets are already released, the GPU finishes
        // its work, the pool is reset, and only then are new targets created. Targets created
        // before the reset would belong to the pool that is being reset.
        Tolva_RUVO::FlushAllAndWaitForGPUs();
        Platform_PreBackbufferResize();
        InitialiseBuffers(false);
    }
    // The callbacks come last so that they find the new targets and sizes. They also run when
    // nothing was rebuilt, so a callback cannot take for granted that targets exist.
    for (uint32_t u = 0; u < s_uNumResChangeCallbacks; ++u)
        s_apfnResChangeCallbacks[u]();
}

void Tolva_RUVO_Graphics::Platform_PreBackbufferResize()
{
    if (Tolva_RUVO::GetDevice())
        Tolva_RUVO::GetDevice()->ResetViewportDependentRenderTargetPool();
}

// ---------------------------------------------------------------------------
// Frame

void Tolva_RUVO_Graphics::BeginFrame()
{
    using namespace Tolva_Apple_Graphics_Local;
    // Opens the new frame for SwitchToGuiRender, which raises this flag on its first call and
    // ignores further calls until the next BeginFrame.
    g_bPostSuperSampling = false;
    s_bPostPFXHDRCopyDone = false;
    // Last frame's blocks are dropped before the early return below. A frame that gets no command
    // buffer then binds empty places and not old memory.
    g_xState.m_xSSFrameConstants.Clear();
    g_xState.m_xFrameConstants.Clear();
    mtl::CommandBuffer* const pxBuffer =
        Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer() : nullptr;
    if (!pxBuffer)
        return;
    // Has to come before the two allocations, which take their memory from this buffer. Nothing is
    // recorded into it here; it only supplies the uniform memory.
    pxBuffer->ResetUniformBuffer();
    uint32_t uRenderWidth = 0;
    uint32_t uRenderHeight = 0;
    GetRenderSize(uRenderWidth, uRenderHeight);
    // The cast drops the fraction: a render width of 1921 at a scale of 0.75 gives 1440.75 and is
    // stored as 1440.
    auto const uSSWidth = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleWidth() * static_cast<float>(uRenderWidth));
    auto const uSSHeight = static_cast<uint32_t>(Tolva_RUVO_DRS::GetScaleHeight() * static_cast<float>(uRenderHeight));
    // The two blocks differ in the size they describe. This one has the scaled size the scene is
    // drawn at, the next one the requested output size. A pass that binds the wrong one computes
    // its screen positions for another resolution.
    if (Tolva_RUVO_FrameConstants* const pxSS = g_xState.m_xSSFrameConstants.Allocate(*pxBuffer))
        Tolva_RUVO_FrameConstants::Fill(*pxSS, uSSWidth, uSSHeight);
    if (Tolva_RUVO_FrameConstants* const pxFull = g_xState.m_xFrameConstants.Allocate(*pxBuffer))
        Tolva_RUVO_FrameConstants::Fill(*pxFull, s_xScreenSizeParams.m_uRequestedWidth,
                                        s_xScreenSizeParams.m_uRequestedHeight);
}

void Tolva_RUVO_Graphics::SetupMRT()
{
    using namespace Tolva_Apple_Graphics_Local;
    uint32_t const uIndex = Tolva_RUVO_DRS::GetCurrentIndex();
    // A new resolution index makes both recorded clears out of date, so they are recorded and
    // submitted again. While the index stays the same, neither is repeated.
    if (uIndex != g_uLastDRSIndex)
    {
        g_uLastDRSIndex = uIndex;
        g_bRebakeClearDepthContext = true;
        g_bRebakeClearMRTContext = true;
    }
    // Set even when there are no rings, because SwitchToGuiRender copies the scene to the back
    // buffer only if this is true.
    s_bHasRenderedMRT = true;
    // Initialise creates the three rings together, so testing the first one covers the others.
    if (!g_xState.m_pxClearDepth)
        return;
    if (g_bRebakeClearDepthContext)
    {
        RecordAndSubmitClear(*g_xState.m_pxClearDepth, "Clear MRT Depth", kuDepthClearOrder);
        g_bRebakeClearDepthContext = false;
        ++s_uDepthClearsSubmitted;
    }
    // While no full clear is required the flag stays raised, so the first frame that does require
    // one still gets it.
    if (Tolva_RUVO::RequiresFullMRTClear() && g_bRebakeClearMRTContext)
    {
        RecordAndSubmitClear(*g_xState.m_pxClearMRT, "ClearMRT", kuMRTClearOrder);
        g_bRebakeClearMRTContext = false;
        ++s_uMRTClearsSubmitted;
    }
}

void Tolva_RUVO_Graphics::SubmitGuiTargetSetup(mtl::CommandBuffer& xBuffer, bool bUnused)
{
    // The flag is handed on to the swap chain in spite of its name. Without a device or swap chain
    // no target is bound.
    if (Tolva_RUVO::GetDevice() && Tolva_RUVO::GetDevice()->GetSwapChain())
        Tolva_RUVO::GetDevice()->GetSwapChain()->BindAsTarget(xBuffer, bUnused);
}

void Tolva_RUVO_Graphics::SwitchToGuiRender()
{
    using namespace Tolva_Apple_Graphics_Local;
    // The first call in a frame does the switch and later ones return here, so each piece of GUI
    // code may call this without causing a second copy.
    if (g_bPostSuperSampling)
        return;
    g_bPostSuperSampling = true;
    // The viewport needs fitting only if super sampling or dynamic resolution made the scene's
    // size differ from the output. The exact comparison means that even a scale of 0.99 counts as
    // different.
    if (s_xScreenSizeParams.m_fSSMultiplier != 1.0f || Tolva_RUVO_DRS::GetScaleWidth() != 1.0f ||
        Tolva_RUVO_DRS::GetScaleHeight() != 1.0f)
        FitViewportToBackBuffer();
    // Hides the size change made just above, so it is not taken for a real change of the screen.
    Tolva_Viewport::ClearChanged();
    // Runs before the copy is recorded because its output may be the copy's source. It also runs
    // in frames without a scene, which end at the next test.
    Tolva_MetalFX::Platform_Render();
    if (!s_bHasRenderedMRT)
        return;

    mtl::CommandBuffer* const pxBuffer =
        Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer() : nullptr;
    if (!pxBuffer)
        return;
    pxBuffer->BeginRecording("xSwitchFromSSContext", false);
    SubmitGuiTargetSetup(*pxBuffer, false);
    mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(kuGammaCopyPipelineHash, 0);
    if (pxPipeline)
        pxBuffer->CmdSetPipeline(*pxPipeline);
    pxBuffer->SetTextureBindPoint(0);
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> pxSource;
    // The MetalFX image is used only when the feature is on and its target exists. Otherwise the
    // source is the post-processing target, read through its sRGB view.
    if (Tolva_MetalFX::Enabled() && Tolva_MetalFX::GetMetalFXOutputTarget())
        pxSource = Tolva_MetalFX::GetMetalFXOutputTarget()->GetColourTexture(0);
    else
        pxSource = GetPostProcessingTarget()->GetSRGBSRV();
    if (pxSource)
        pxBuffer->CmdBindTexture(*pxSource, kxCopySampler);
    mtl::MtlBufferAndOffset const xGamma = pxBuffer->AllocateUniformMemory(kuGammaConstantBytes);
    // If the allocation fails, the gamma block is neither written nor bound and the recording
    // carries on. Only the first two floats are filled, the gamma value and a zero, although 512
    // bytes are taken.
    if (void* const pContents = xGamma.m_pxBuffer ? xGamma.m_pxBuffer->contents() : nullptr)
    {
        float const afGamma[2] = {GetCurrentGamma(), 0.0f};
        std::memcpy(static_cast<unsigned char*>(pContents) + xGamma.m_uOffset, afGamma, sizeof(afGamma));
        // Marked for tools that look at recorded frames, which then read no
        // mark an earlier use of this memory left.
        xGamma.m_pxBuffer->addDebugMarker("Tolva_RUVO_GammaCopyConstants", xGamma.m_uOffset, kuGammaConstantBytes);
        // The slot is set explicitly because the bind functions otherwise use the running bind
        // point.
        pxBuffer->SetUniformBindPoint(kuGammaConstantSlot);
        pxBuffer->CmdBindConstantBuffer_Unsafe(xGamma, kuGammaConstantBytes);
    }
    pxBuffer->CmdBindSampler(0, kxCopySampler);
    // Without its pipeline (a data file without it) the copy draws nothing.
    if (pxPipeline)
    {
        pxBuffer->CmdSetVertexRange(0, 3);
        pxBuffer->CmdDraw(1);
    }
    // The buffer is submitted and counted even if the pipeline was missing, so the counter shows
    // submitted copies and does not prove that one was drawn.
    pxBuffer->EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, kuGammaCopyOrder, kuGammaCopyProfile);
    ++s_uGammaCopiesSubmitted;
    // A later frame that never calls SetupMRT then makes no copy of an old scene.
    s_bHasRenderedMRT = false;
}

void Tolva_RUVO_Graphics::CopyHDRColourToRefractionTexture(uint32_t uRenderOrder)
{
    using namespace Tolva_Apple_Graphics_Local;
    mtl::CommandBuffer* const pxBuffer =
        Tolva_RUVO::GetInterface() ? Tolva_RUVO::GetInterface()->GetNextFreeCommandBuffer() : nullptr;
    if (!pxBuffer)
        return;
    pxBuffer->BeginRecording("CopyHDRColourToRefractionTexture", false);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    pxBuffer->SubmitTargetSetup(s_xRefractionTargetSetup, 0, afNoClear, false, false, false, false);
    // The lit image (the blank placeholder while it is missing) drawn over
    // the spare target; both are HDR images.
    if (s_uHDRLightingTextureIndex)
        Tolva_RUVO_FullScreenPass::RenderTexture(*pxBuffer, s_uHDRLightingTextureIndex, true);
    else
        Tolva_RUVO_FullScreenPass::RenderTexture(*pxBuffer, Tolva_RUVO::GetBlankTextureIndex(), true);
    pxBuffer->EndRecording();
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(*pxBuffer, uRenderOrder, kuRefractionCopyProfile);
    // Tells later passes that the refraction texture holds this frame's image. It stays false if
    // no command buffer was available, and BeginFrame lowers it again.
    s_bPostPFXHDRCopyDone = true;
}

// ---------------------------------------------------------------------------
// Post-processing pair and constant blocks

Tolva_RUVO_BackBufferTarget const& Tolva_RUVO_Graphics::GetPostProcessingTargetSetupAt(uint32_t u)
{
    // Only the lowest bit of the index counts, so 0 and 2 give the first target, 1 and 3 the
    // second.
    return s_axPostProcessingTargetSetup[u & 1u];
}

Tolva_RUVO_BackBufferTarget& Tolva_RUVO_Graphics::Test_PostProcessingTargetSetupAt(uint32_t u)
{
    return s_axPostProcessingTargetSetup[u & 1u];
}

Tolva_RUVO_BackBufferTarget* Tolva_RUVO_Graphics::GetPostProcessingTarget()
{
    // Gives the member of the pair that is drawn to, which is the one the current index does not
    // name. With index 0 this is target 1, while GetPostProcessingSRVIndex reads target 0; with
    // index 1 they change places. A pass that uses both functions therefore never samples the
    // image it is drawing into.
    return &s_axPostProcessingTargetSetup[(s_uCurrentPostProcessingSetup ^ 1u) & 1u];
}

Tolva_RUVO_TargetSetup const& Tolva_RUVO_Graphics::GetPostProcessingTargetSetup(bool bSRGB)
{
    Tolva_RUVO_BackBufferTarget const* const pxTarget = GetPostProcessingTarget();
    return bSRGB ? pxTarget->GetTargetSetupA() : pxTarget->GetTargetSetupB();
}

Tolva_RUVO_Format const* Tolva_RUVO_Graphics::GetPostProcessingTargetFormat(bool bSRGB)
{
    // Must be asked with the same bSRGB as GetPostProcessingTargetSetup, because a pipeline built
    // for one set of formats does not fit a pass opened with the other.
    Tolva_RUVO_BackBufferTarget const* const pxTarget = GetPostProcessingTarget();
    return bSRGB ? pxTarget->GetFormatsA() : pxTarget->GetFormatsB();
}

std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& Tolva_RUVO_Graphics::GetPostProcessingSRVIndex(bool bSRGB)
{
    // Uses the index without the flip, so it gives the image that the previous pass finished, in
    // its sRGB or linear view.
    Tolva_RUVO_BackBufferTarget const& xTarget = s_axPostProcessingTargetSetup[s_uCurrentPostProcessingSetup & 1u];
    return bSRGB ? xTarget.GetSRGBSRV() : xTarget.GetLinearSRV();
}

void Tolva_RUVO_Graphics::BindEmptyCB(mtl::CommandBuffer& xBuffer)
{
    Tolva_Apple_Graphics_Local::BindEmptyAtBindPoint(xBuffer);
}

void Tolva_RUVO_Graphics::BindEmptyCB(mtl::ChildCommandBuffer& xBuffer)
{
    // The templates are private to this file, so each kind of command buffer has its own overload
    // that forwards to them.
    Tolva_Apple_Graphics_Local::BindEmptyAtBindPoint(xBuffer);
}

void Tolva_RUVO_Graphics::BindFrameConstantsCB(mtl::CommandBuffer& xBuffer)
{
    // The block lands at the group's running bind point, so the order of the bind calls decides
    // its slot. It describes the full output size and is there only after BeginFrame has filled it
    // for the current frame.
    Tolva_Apple_Graphics_Local::BindAtBindPoint(xBuffer, Tolva_Apple_Graphics_Local::g_xState.m_xFrameConstants);
}

void Tolva_RUVO_Graphics::BindFrameConstantsCB(mtl::ChildCommandBuffer& xBuffer)
{
    Tolva_Apple_Graphics_Local::BindAtBindPoint(xBuffer, Tolva_Apple_Graphics_Local::g_xState.m_xFrameConstants);
}

void Tolva_RUVO_Graphics::BindSSFrameConstantsCB(mtl::CommandBuffer& xBuffer)
{
    // Takes up one place just like BindFrameConstantsCB, so a pass can use either without moving
    // its later entries. This block describes the scaled scene size.
    Tolva_Apple_Graphics_Local::BindAtBindPoint(xBuffer, Tolva_Apple_Graphics_Local::g_xState.m_xSSFrameConstants);
}

void Tolva_RUVO_Graphics::BindSSFrameConstantsCB(mtl::ChildCommandBuffer& xBuffer)
{
    Tolva_Apple_Graphics_Local::BindAtBindPoint(xBuffer, Tolva_Apple_Graphics_Local::g_xState.m_xSSFrameConstants);
}
