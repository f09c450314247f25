#pragma once
// Tolva_RUVO_SwapChain: the platform-independent front of the swap chain.
// Size and full-screen requests only change the requested values and flags;
// CheckForResize, at the start of every frame before anything is recorded,
// applies them all at once: it recreates the platform swap chain, resizes the
// screen-sized targets and publishes the new sizes. Several requests between
// two frames collapse into one recreation with the last values.
//
// Threads: main thread only (requests from menus and platform callbacks, the
// check at frame start). g_bRecreating keeps platform hooks that call back
// into the renderer from starting a nested check.
#include <cstdint>

class Tolva_RUVO_SwapChainTestAccess;

class Tolva_RUVO_SwapChain
{
public:
    // The geometry-buffer size is a multiple of this (the blur tile size).
    static constexpr uint32_t kuMRTGranularity = 8;

    static void Initialise() { s_bIsInitialised = true; }
    static void Shutdown() { s_bIsInitialised = false; }
    static bool IsResizing() { return g_bRecreating; }
    // Sets both the size in use and the requested size.
    static void InitialiseSize(uint32_t uWidth, uint32_t uHeight);
    static void InitialiseFullScreenState(bool bFullScreen);
    // A 0 geometry-buffer side stands for the swap-chain side.
    static void RequestSizeChange(uint32_t uWidth, uint32_t uHeight, uint32_t uMRTWidth, uint32_t uMRTHeight);
    static void RequestFullScreenChange(bool bFullScreen) { s_bRequestedFullScreen = bFullScreen; }
    static void UpdateDisplayDevice() { s_bDisplayDeviceUpdateRequested = true; }
    // Only when initialised and in full-screen.
    static void KillFocus();
    static void SetFocus();
    static void CheckForResize();
    static void Present();

    // Asks for a recreation at the next check; bForceGraphics rebuilds the
    // graphics targets even when the size stays.
    static void RequestRecreate(bool bForceGraphics)
    {
        s_bRecreateRequested = true;
        if (bForceGraphics)
            s_bGraphicsRecreateForced = true;
    }
    // While blocked, checks leave every request waiting.
    static void SetResizeBlocked(bool bBlocked) { s_bResizeBlocked = bBlocked; }

    // The size in use and the size asked for (applied at the next check).
    static uint32_t GetSwapChainWidth() { return s_uSwapChainWidth; }
    static uint32_t GetSwapChainHeight() { return s_uSwapChainHeight; }
    static uint32_t GetRequestedSwapChainWidth() { return s_uRequestedSwapChainWidth; }
    static uint32_t GetRequestedSwapChainHeight() { return s_uRequestedSwapChainHeight; }
    static uint32_t GetRequestedMRTWidth() { return s_uRequestedMRTWidth; }
    static uint32_t GetRequestedMRTHeight() { return s_uRequestedMRTHeight; }
    static bool IsFullScreen() { return s_bFullScreen; }
    static bool IsRequestedFullScreen() { return s_bRequestedFullScreen; }
    static bool IsRecreateRequested() { return s_bRecreateRequested; }
    // Rebuild the targets at the next check even if the size is unchanged.
    static bool IsGraphicsRecreateForced() { return s_bGraphicsRecreateForced; }
    static bool IsInitialised() { return s_bIsInitialised; }
    static bool IsResizeBlocked() { return s_bResizeBlocked; }
    static bool IsDisplayDeviceUpdateRequested() { return s_bDisplayDeviceUpdateRequested; }

    // Tests only: sizes, flags and requests as a fresh process has them (not
    // initialised).
    static void Test_Reset();

    // The platform half.
    static void Platform_InitialiseFullScreenState(bool bFullScreen);
    static void Platform_SetFullScreenState(bool bFullScreen);
    static void Platform_UpdateDisplayDevice();
    static bool Platform_IsSwapChainRecreateRequired();
    static void Platform_AdjustFullScreenResolution(uint32_t& ruWidth, uint32_t& ruHeight);
    static void Platform_RecreateSwapChain();
    static void Platform_Present();

private:
    friend class Tolva_RUVO_SwapChainTestAccess;

    static inline uint32_t s_uSwapChainWidth = 1920;
    static inline uint32_t s_uSwapChainHeight = 1080;
    static inline uint32_t s_uRequestedSwapChainWidth = 1920;
    static inline uint32_t s_uRequestedSwapChainHeight = 1080;
    static inline uint32_t s_uRequestedMRTWidth = 1920;
    static inline uint32_t s_uRequestedMRTHeight = 1080;
    static inline bool s_bFullScreen = false;
    static inline bool s_bRequestedFullScreen = false;
    static inline bool s_bRecreateRequested = false;
    // Rebuild the targets at the next check even if the size is unchanged.
    static inline bool s_bGraphicsRecreateForced = false;
    static inline bool s_bIsInitialised = false;
    static inline bool s_bResizeBlocked = false;
    static inline bool s_bDisplayDeviceUpdateRequested = false;
    static inline bool g_bRecreating = false;
};
