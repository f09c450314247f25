/*
 * Carries a requested size or screen mode through to the swap chain and the graphics targets.
 * Requests leave values and flags for CheckForResize, while focus changes also switch the
 * platform's full-screen state at once. CheckForResize settles the final size first, then waits
 * for the GPUs, recreates the swap chain and only then resizes the targets that depend on it.
 */
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

#include <algorithm>

#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"

void Tolva_RUVO_SwapChain::InitialiseSize(uint32_t uWidth, uint32_t uHeight)
{
    s_uSwapChainWidth = s_uRequestedSwapChainWidth = uWidth;
    s_uSwapChainHeight = s_uRequestedSwapChainHeight = uHeight;
}

void Tolva_RUVO_SwapChain::InitialiseFullScreenState(bool bFullScreen)
{
    s_bFullScreen = s_bRequestedFullScreen = bFullScreen;
    Platform_InitialiseFullScreenState(bFullScreen);
}

void Tolva_RUVO_SwapChain::RequestSizeChange(uint32_t uWidth, uint32_t uHeight, uint32_t uMRTWidth,
                                             uint32_t uMRTHeight)
{
    s_uRequestedSwapChainWidth = uWidth;
    s_uRequestedSwapChainHeight = uHeight;
    // Each side falls back alone: 1280 x 720 with 0 x 600 asks for 1280 x 600.
    s_uRequestedMRTWidth = uMRTWidth ? uMRTWidth : uWidth;
    s_uRequestedMRTHeight = uMRTHeight ? uMRTHeight : uHeight;
    s_bRecreateRequested = true;
}

void Tolva_RUVO_SwapChain::KillFocus()
{
    if (!s_bIsInitialised || !s_bFullScreen)
        return;
    // s_bFullScreen stays true, which is how SetFocus knows to return to full-screen.
    Platform_SetFullScreenState(false);
    s_bRecreateRequested = true;
}

void Tolva_RUVO_SwapChain::SetFocus()
{
    if (!s_bIsInitialised || !s_bFullScreen)
        return;
    Platform_SetFullScreenState(true);
    s_bRecreateRequested = true;
}

void Tolva_RUVO_SwapChain::CheckForResize()
{
    if (s_bResizeBlocked || g_bRecreating)
        return;
    g_bRecreating = true;

    if (s_bDisplayDeviceUpdateRequested)
    {
        Platform_UpdateDisplayDevice();
        s_bDisplayDeviceUpdateRequested = false;
        // Keeps the check from taking the early exit below when nothing else has changed.
        s_bRecreateRequested = true;
    }

    if (s_bRequestedFullScreen != s_bFullScreen)
    {
        s_bFullScreen = s_bRequestedFullScreen;
        Platform_SetFullScreenState(s_bFullScreen);
    }
    else if (!s_bRecreateRequested && !Platform_IsSwapChainRecreateRequired())
    {
        // Every exit past the raising of this flag must lower it, or all later checks would return
        // at once.
        g_bRecreating = false;
        s_bGraphicsRecreateForced = false;
        return;
    }

    // Rounded down to whole blur tiles; a request below one tile gets one
    // tile, never an empty buffer.
    auto const RoundToTiles = [](uint32_t uSide)
    { return std::max(uSide, kuMRTGranularity) / kuMRTGranularity * kuMRTGranularity; };
    // For example, 1083 becomes 1080 and 5 becomes 8.
    Tolva_RUVO_Graphics::SetMaxMRTSize(RoundToTiles(s_uRequestedMRTWidth), RoundToTiles(s_uRequestedMRTHeight));

    // Cleared before the platform calls below, so a recreation requested during them waits for the
    // next check.
    s_bRecreateRequested = false;
    // The platform may change the requested values in place; the adjusted size is what the
    // following lines put in use.
    if (s_bFullScreen)
        Platform_AdjustFullScreenResolution(s_uRequestedSwapChainWidth, s_uRequestedSwapChainHeight);
    s_uSwapChainWidth = s_uRequestedSwapChainWidth;
    s_uSwapChainHeight = s_uRequestedSwapChainHeight;

    Tolva_RUVO::FlushAllAndWaitForGPUs();
    Platform_RecreateSwapChain();

    Tolva_RUVO_Graphics::ScreenSizeParams const& rxParams = Tolva_RUVO_Graphics::GetScreenSizeParams();
    // A recreation at an unchanged size, such as after a focus change, keeps the graphics targets
    // unless a rebuild is forced.
    if (s_bGraphicsRecreateForced || s_uSwapChainWidth != rxParams.m_uRequestedWidth ||
        s_uSwapChainHeight != rxParams.m_uRequestedHeight)
        Tolva_RUVO_Graphics::ResizeBuffers(s_uSwapChainWidth, s_uSwapChainHeight);
    Tolva_RUVO_Graphics::TakeSwapChainSize(s_uSwapChainWidth, s_uSwapChainHeight);

    g_bRecreating = false;
    s_bGraphicsRecreateForced = false;
}

void Tolva_RUVO_SwapChain::Present() { Platform_Present(); }

void Tolva_RUVO_SwapChain::Test_Reset()
{
    // These values repeat the initialisers in the class and must change with them.
    s_uSwapChainWidth = s_uRequestedSwapChainWidth = s_uRequestedMRTWidth = 1920;
    s_uSwapChainHeight = s_uRequestedSwapChainHeight = s_uRequestedMRTHeight = 1080;
    s_bFullScreen = s_bRequestedFullScreen = false;
    s_bRecreateRequested = s_bGraphicsRecreateForced = false;
    s_bIsInitialised = s_bResizeBlocked = s_bDisplayDeviceUpdateRequested = g_bRecreating = false;
}
