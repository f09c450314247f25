#pragma once
// Tolva_RUVO_Graphics: the renderer's graphics set-up. The render-size
// limits and screen-size parameters (the device sets them from the screen),
// the gamma curve, the resolution-change callbacks and the two
// post-processing targets exist so far; the rest of the set-up is still to be
// built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).
#include <cstdint>

class Tolva_RUVO_RenderTarget;

class Tolva_RUVO_Graphics
{
public:
    // Gamma 1.3 at 0 and below, 0.7 at 1 and above, linear between.
    static void SetGamma(float fValue);
    static float GetCurrentGamma() { return s_fCurrentGamma; }
    // Callbacks run in the order added on every ResetBackBuffers; null is
    // ignored, as is a full list (with a console line).
    static void AddResChangeCallback(void (*pfnCallback)());
    static void ClearResChangeCallbacks() { s_uNumResChangeCallbacks = 0; }
    // The post-processing target holding the latest image (the one that is not
    // current); null until the targets exist.
    static Tolva_RUVO_RenderTarget* GetPostProcessingTarget()
    {
        return s_apxPostProcessingTargets[(s_uCurrentPostProcessingSetup ^ 1u) & 1u];
    }
    static inline Tolva_RUVO_RenderTarget* s_apxPostProcessingTargets[2] = {};
    static inline uint32_t s_uCurrentPostProcessingSetup = 0;

    // Largest render-target size, multiples of the blur tile size (8).
    static inline uint32_t s_uMaxMRTWidth = 0;
    static inline uint32_t s_uMaxMRTHeight = 0;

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
    };
    static ScreenSizeParams s_xScreenSizeParams;
    // The size to return to when a size override ends; an override is active
    // while the width is not 0.
    static inline uint32_t s_uPreOverrideBufferWidth = 0;
    static inline uint32_t s_uPreOverrideBufferHeight = 0;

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
    // Rebuilds after a size or render-scale change (the size-dependent
    // targets' owners rebuild theirs from the resolution-change callbacks).
    static void ResetBackBuffers();
    // Rebuilds so far (statistics).
    static inline uint32_t s_uBackBufferResets = 0;
    // The screen's pixel size, the render size and the physical screen size.
    static inline uint32_t s_uScreenWidth = 0;
    static inline uint32_t s_uScreenHeight = 0;
    static inline uint32_t s_uRenderWidth = 0;
    static inline uint32_t s_uRenderHeight = 0;
    static inline uint32_t s_uPhysicalScreenWidth = 0;
    static inline uint32_t s_uPhysicalScreenHeight = 0;

private:
    static constexpr uint32_t kuMaxResChangeCallbacks = 32;
    static inline float s_fCurrentGamma = 1.0f;
    static inline void (*s_apfnResChangeCallbacks[kuMaxResChangeCallbacks])() = {};
    static inline uint32_t s_uNumResChangeCallbacks = 0;
};
