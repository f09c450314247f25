#pragma once
// Tolva_RUVO_Graphics: the renderer's graphics set-up, owner of the
// screen-sized targets of the deferred renderer: the geometry buffer (seven
// colour slots, TOLVA_RUVO_MRT_INDEX_*) with its depth-stencil target, the
// secondary HDR target, the spare HDR target (refraction copy) and the
// post-processing ping-pong pair. It sizes them from the largest render size
// times the super-sampling multiplier and rebuilds them when the resolution
// changes; fills the two frame constant blocks every pass binds; submits the
// geometry-buffer clears; and at the end of the 3D part of a frame copies the
// final image to the back buffer with the output gamma.
//
// A target that cannot be made stays empty: its views and handles are empty.
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// clear command buffers come from rings handed out atomically.
#include <cstdint>
#include <memory>

#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

class Tolva_RUVO_BackBufferTarget;
class Tolva_RUVO_DepthStencilTarget;
struct Tolva_RUVO_ViewportState;
class Tolva_RUVO_RenderTarget;
struct Tolva_RUVO_Resource_TargetSRV;
struct Tolva_RUVO_Resource_TargetUAV;
struct Tolva_RUVO_TargetSetup;
namespace mtl
{
class ChildCommandBuffer;
class CommandBuffer;
class Device;
}  // namespace mtl

enum TOLVA_RUVO_MRT_INDEX : uint32_t
{
    TOLVA_RUVO_MRT_INDEX_PRELIGHTING = 0,
    TOLVA_RUVO_MRT_INDEX_ALBEDO = 1,
    TOLVA_RUVO_MRT_INDEX_NORMAL = 2,
    TOLVA_RUVO_MRT_INDEX_MATERIAL = 3,
    TOLVA_RUVO_MRT_INDEX_DEPTH = 4,
    TOLVA_RUVO_MRT_INDEX_BRDFROUGHNESS = 5,
    TOLVA_RUVO_MRT_INDEX_PRELIGHTINGSPECULAR = 6,
    TOLVA_RUVO_MRT_INDEX_COUNT = 7,
};

class Tolva_RUVO_Graphics
{
public:
    // Life cycle. Initialise makes the targets, the empty constant buffer and
    // the clear command-buffer rings; Shutdown drains the GPU and drops them.
    static void Initialise();
    static void Shutdown();
    static void Reset() {}
    static bool IsInitialised() { return s_bIsInitialised; }
    // With bSkip true they do nothing.
    static void InitialiseBuffers(bool bSkip);
    static void ShutdownBuffers(bool bSkip);

    // Frame. BeginFrame fills the frame constant blocks (valid for the whole
    // frame); SetupMRT submits the geometry-buffer clears when the
    // dynamic-resolution index changed since they were last recorded;
    // SwitchToGuiRender runs the upscaler and, once a frame and only after
    // SetupMRT, copies the latest post-processed image to the back buffer
    // with the gamma (render order 58).
    static void BeginFrame();
    static void EndFrame() {}
    static void SetupMRT();
    static void SwitchToGuiRender();
    // Copies the lit HDR image (or the blank placeholder) into the spare
    // target at the given render order.
    static void CopyHDRColourToRefractionTexture(uint32_t uRenderOrder);
    static void SubmitGuiTargetSetup(mtl::CommandBuffer& xBuffer, bool bUnused);

    // The post-processing target that is not current (the latest image),
    // its set-up (sRGB or linear view), its nine formats (eight colour slots
    // and depth), and the current one's shader view.
    static Tolva_RUVO_BackBufferTarget* GetPostProcessingTarget();
    static Tolva_RUVO_TargetSetup const& GetPostProcessingTargetSetup(bool bSRGB);
    static Tolva_RUVO_Format const* GetPostProcessingTargetFormat(bool bSRGB);
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetPostProcessingSRVIndex(bool bSRGB);

    // The empty buffer, the full-resolution or the screen-space frame
    // constant block at the running uniform bind point (the entry of the
    // binding group that CmdBeginBind began; never buffer index 0, the
    // vertex stream), which then advances. A block that does not exist yet
    // leaves its entry empty.
    static void BindEmptyCB(mtl::CommandBuffer& xBuffer);
    static void BindEmptyCB(mtl::ChildCommandBuffer& xBuffer);
    static void BindFrameConstantsCB(mtl::CommandBuffer& xBuffer);
    static void BindFrameConstantsCB(mtl::ChildCommandBuffer& xBuffer);
    // The game's narrowing of a screen-space pass's scissor (the scope view
    // covers the margins) on a copy of its target's viewport state, for a
    // target uTargetWidth pixels wide; the neutral hook leaves it.
    static void PlatformProject_NarrowScissorToScope(Tolva_RUVO_ViewportState& rxState, unsigned int uTargetWidth);
    static void BindSSFrameConstantsCB(mtl::CommandBuffer& xBuffer);
    static void BindSSFrameConstantsCB(mtl::ChildCommandBuffer& xBuffer);

    // Device memory of every screen-sized target at the current sizes.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice);
    static bool ShouldTessellateAtDistance(float) { return false; }
    static float GetMaxDistanceForTessellation() { return 0.0f; }
    // Before the resolution-dependent targets are made again.
    static void Platform_PreBackbufferResize();

    // The targets (TOLVA_RUVO_MRT_INDEX_* are the geometry buffer's slots).
    static Tolva_RUVO_DepthStencilTarget const& GetDepthStencilTarget() { return s_xDepthStencilTarget; }
    static Tolva_RUVO_RenderTarget const& GetMRTTargets() { return s_xMRTTargets; }
    static Tolva_RUVO_RenderTarget const& GetSecondaryHDRColourTarget() { return s_xSecondary_HDRColourTarget; }
    static Tolva_RUVO_RenderTarget const& GetSpareTarget_R16G16B16A16() { return s_xSpareTarget_R16G16B16A16; }
    // The post-processing pair, u 0 or 1.
    static Tolva_RUVO_BackBufferTarget const& GetPostProcessingTargetSetupAt(uint32_t u);
    // PRELIGHTING and the main depth; the spare target alone (twice).
    static Tolva_RUVO_TargetSetup const& GetHDRLightingTargetSetup() { return s_xHDRLightingTargetSetup; }
    static Tolva_RUVO_TargetSetup const& GetRefractionTargetSetup() { return s_xRefractionTargetSetup; }
    static Tolva_RUVO_TargetSetup const& GetSpareTargetSetup_R16G16B16A16() { return s_xSpareTargetSetup_R16G16B16A16; }
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetHDRLightingTextureIndex() { return s_uHDRLightingTextureIndex; }
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& GetRefractionTextureIndex() { return s_uRefractionTextureIndex; }
    // Stays empty: the secondary HDR target is not shader-written.
    static std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> const& GetApplyStaticLightingUAVIndex() { return s_uApplyStaticLightingUAVIndex; }
    static Tolva_RUVO_Format const s_axMRTFormats[TOLVA_RUVO_MRT_INDEX_COUNT];
    static uint32_t const s_auMRTFlags[TOLVA_RUVO_MRT_INDEX_COUNT];
    static char const* const s_aszMRTIndexNames[TOLVA_RUVO_MRT_INDEX_COUNT];

    // Frame progress: the geometry buffer was cleared this frame; the lit
    // image was copied for refraction this frame.
    static bool HasRenderedMRT() { return s_bHasRenderedMRT; }
    static bool IsPostPFXHDRCopyDone() { return s_bPostPFXHDRCopyDone; }
    // Submissions so far (statistics): depth clears, geometry-buffer clears,
    // copies to the back buffer.
    static uint32_t GetDepthClearsSubmitted() { return s_uDepthClearsSubmitted; }
    static uint32_t GetMRTClearsSubmitted() { return s_uMRTClearsSubmitted; }
    static uint32_t GetGammaCopiesSubmitted() { return s_uGammaCopiesSubmitted; }
    // Gamma 1.3 at 0 and below, 0.7 at 1 and above, linear between.
    static void SetGamma(float fValue);
    static float GetCurrentGamma() { return s_fCurrentGamma; }
    // Callbacks run in the order added on every ResetBackBuffers; null is
    // ignored, as is a full list (with a console line).
    static void AddResChangeCallback(void (*pfnCallback)());
    static void ClearResChangeCallbacks() { s_uNumResChangeCallbacks = 0; }
    // Which of the post-processing pair is current (0 or 1); the
    // post-processing passes flip it.
    static uint32_t GetCurrentPostProcessingSetup() { return s_uCurrentPostProcessingSetup; }
    // Swaps the pair: the latest image becomes the source of the next pass.
    static void TogglePostProcessingSetup() { s_uCurrentPostProcessingSetup ^= 1u; }

    // Largest render-target size, multiples of the blur tile size (8); set by
    // the device from the screen and by the swap chain on a recreation.
    static uint32_t GetMaxMRTWidth() { return s_uMaxMRTWidth; }
    static uint32_t GetMaxMRTHeight() { return s_uMaxMRTHeight; }
    // The render size: the largest render-target size times the render
    // scale of the current graphics options, each side truncated. Every
    // screen-sized target is made at this size; the spatial upscaler
    // enlarges the finished frame back to the largest size.
    static void GetRenderSize(uint32_t& ruWidth, uint32_t& ruHeight);
    static void SetMaxMRTSize(uint32_t uWidth, uint32_t uHeight)
    {
        s_uMaxMRTWidth = uWidth;
        s_uMaxMRTHeight = uHeight;
    }

    // The back-buffer sizes: physical (set by the platform hook; on this
    // platform the requested size), requested, and scaled (requested times
    // the super-sampling multiplier, truncated).
    struct ScreenSizeParams
    {
        uint32_t m_uPhysicalWidth = 1920;
        uint32_t m_uPhysicalHeight = 1080;
        uint32_t m_uRequestedWidth = 1920;
        uint32_t m_uRequestedHeight = 1080;
        uint32_t m_uScaledWidth = 1920;
        uint32_t m_uScaledHeight = 1080;
        float m_fSSMultiplier = 1.0f;

        // False, changing nothing, when the multiplier or the scaled size it
        // gives is already the stored one.
        bool SetSSMultiplier(float fMultiplier);
        void SetRequestedSize(uint32_t uWidth, uint32_t uHeight);
        void Plaform_SetPhysicalScreenSize();
        // A side scaled by a super-sampling multiplier (rounded down).
        static uint32_t Scaled(uint32_t uSide, float fMultiplier)
        {
            return static_cast<uint32_t>(static_cast<float>(uSide) * fMultiplier);
        }
    };
    static ScreenSizeParams const& GetScreenSizeParams() { return s_xScreenSizeParams; }
    // The swap chain's size after a recreation: the requested size, the
    // scaled size from the largest render-target size, then the physical size.
    static void TakeSwapChainSize(uint32_t uWidth, uint32_t uHeight);
    // The size to return to when a size override ends; an override is active
    // while the width is not 0.
    static uint32_t GetPreOverrideBufferWidth() { return s_uPreOverrideBufferWidth; }
    static uint32_t GetPreOverrideBufferHeight() { return s_uPreOverrideBufferHeight; }

    // Resolution entry points. The two middle arguments are not used.
    static void RequestInitialResolution(uint32_t uWidth, uint32_t uHeight, uint32_t, uint32_t,
                                         bool bInitialiseSwapChain);
    // During a size override only remembers the size to return to.
    static void ResizeBuffers(uint32_t uWidth, uint32_t uHeight);
    static void SetBufferSizeOverride(uint32_t uWidth, uint32_t uHeight);
    // False when no override is active.
    static bool ClearBufferSizeOverride();
    // Nothing happens for the requested size unless the swap chain forces a
    // graphics recreation.
    static void ResizeBuffersInternal(uint32_t uWidth, uint32_t uHeight);
    static float GetSupersamplingRatio() { return s_xScreenSizeParams.m_fSSMultiplier; }
    static void SetSupersamplingRatio(float fMultiplier);
    // Rebuilds after a size or render-scale change: the targets are made
    // again at the new size (once initialised, with a device), then the
    // resolution-change callbacks run.
    static void ResetBackBuffers();
    // Rebuilds so far (statistics).
    static uint32_t GetBackBufferResets() { return s_uBackBufferResets; }
    // The screen's pixel size, the render size and the physical screen size,
    // set by the device from the screen.
    static uint32_t GetScreenWidth() { return s_uScreenWidth; }
    static uint32_t GetScreenHeight() { return s_uScreenHeight; }
    static uint32_t GetRenderWidth() { return s_uRenderWidth; }
    static uint32_t GetRenderHeight() { return s_uRenderHeight; }
    static uint32_t GetPhysicalScreenWidth() { return s_uPhysicalScreenWidth; }
    static uint32_t GetPhysicalScreenHeight() { return s_uPhysicalScreenHeight; }
    // The physical screen size is the screen size on this platform.
    static void SetScreenAndRenderSize(uint32_t uScreenWidth, uint32_t uScreenHeight, uint32_t uRenderWidth,
                                       uint32_t uRenderHeight);

    // Tests only: the sizes, the override, the statistics, the frame progress
    // and the current post-processing target as a fresh process has them
    // (the targets themselves are left to Shutdown).
    static void Test_Reset();
    // Tests only: the back-buffer sizes to set up a case, the current
    // post-processing target, and the lit image's view (to take it away).
    static ScreenSizeParams& Test_ScreenSizeParams() { return s_xScreenSizeParams; }
    static void Test_SetCurrentPostProcessingSetup(uint32_t u) { s_uCurrentPostProcessingSetup = u; }
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV>& Test_HDRLightingTextureIndex() { return s_uHDRLightingTextureIndex; }
    // Tests only: a post-processing target to make or drop at a given size.
    static Tolva_RUVO_BackBufferTarget& Test_PostProcessingTargetSetupAt(uint32_t u);

private:
    static Tolva_RUVO_DepthStencilTarget s_xDepthStencilTarget;
    static Tolva_RUVO_RenderTarget s_xMRTTargets;
    static Tolva_RUVO_RenderTarget s_xSecondary_HDRColourTarget;
    static Tolva_RUVO_RenderTarget s_xSpareTarget_R16G16B16A16;
    // The pair (two targets from here on).
    static Tolva_RUVO_BackBufferTarget* const s_axPostProcessingTargetSetup;
    static Tolva_RUVO_TargetSetup s_xHDRLightingTargetSetup;
    static Tolva_RUVO_TargetSetup s_xRefractionTargetSetup;
    static Tolva_RUVO_TargetSetup s_xSpareTargetSetup_R16G16B16A16;
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> s_uHDRLightingTextureIndex;
    static std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> s_uRefractionTextureIndex;
    static std::shared_ptr<Tolva_RUVO_Resource_TargetUAV> s_uApplyStaticLightingUAVIndex;

    static inline bool s_bHasRenderedMRT = false;
    static inline bool s_bPostPFXHDRCopyDone = false;
    static inline bool g_bPostSuperSampling = false;
    // The clears were recorded for this dynamic-resolution index.
    static inline uint32_t g_uLastDRSIndex = 0;
    static inline bool g_bRebakeClearDepthContext = true;
    static inline bool g_bRebakeClearMRTContext = true;
    static inline uint32_t s_uDepthClearsSubmitted = 0;
    static inline uint32_t s_uMRTClearsSubmitted = 0;
    static inline uint32_t s_uGammaCopiesSubmitted = 0;
    static inline uint32_t s_uCurrentPostProcessingSetup = 0;
    static inline uint32_t s_uMaxMRTWidth = 0;
    static inline uint32_t s_uMaxMRTHeight = 0;
    static ScreenSizeParams s_xScreenSizeParams;
    static inline uint32_t s_uPreOverrideBufferWidth = 0;
    static inline uint32_t s_uPreOverrideBufferHeight = 0;
    static inline uint32_t s_uBackBufferResets = 0;
    static inline uint32_t s_uScreenWidth = 0;
    static inline uint32_t s_uScreenHeight = 0;
    static inline uint32_t s_uRenderWidth = 0;
    static inline uint32_t s_uRenderHeight = 0;
    static inline uint32_t s_uPhysicalScreenWidth = 0;
    static inline uint32_t s_uPhysicalScreenHeight = 0;

    static void FitViewportToBackBuffer();
    static void SetPhysicalAspectRatio();
    // The menus' virtual resolution for the physical screen, then the menus
    // are told of the video mode (the viewport's change flag cleared first
    // when asked).
    static void FitMenusToScreen(bool bClearViewportChange);
    static inline bool s_bIsInitialised = false;
    static constexpr uint32_t kuMaxResChangeCallbacks = 32;
    static inline float s_fCurrentGamma = 1.0f;
    static inline void (*s_apfnResChangeCallbacks[kuMaxResChangeCallbacks])() = {};
    static inline uint32_t s_uNumResChangeCallbacks = 0;
};
