// Tolva_RUVO_Graphics: the back-buffer size, its overrides and super-sampling.
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"

Tolva_RUVO_Graphics::ScreenSizeParams Tolva_RUVO_Graphics::s_xScreenSizeParams;

bool Tolva_RUVO_Graphics::ScreenSizeParams::SetSSMultiplier(float fMultiplier)
{
    if (fMultiplier == m_fSSMultiplier)
        return false;
    uint32_t const uWidth = Scaled(m_uRequestedWidth, fMultiplier);
    uint32_t const uHeight = Scaled(m_uRequestedHeight, fMultiplier);
    // Truncation can hide a small change: 1920 x 1080 at 1.0001 still scales to 1920 x 1080, so
    // the old multiplier is kept and the caller skips a rebuild.
    if (uWidth == m_uScaledWidth && uHeight == m_uScaledHeight)
        return false;
    m_fSSMultiplier = fMultiplier;
    m_uScaledWidth = uWidth;
    m_uScaledHeight = uHeight;
    return true;
}

void Tolva_RUVO_Graphics::TakeSwapChainSize(uint32_t uWidth, uint32_t uHeight)
{
    ScreenSizeParams& rxParams = s_xScreenSizeParams;
    rxParams.m_uRequestedWidth = uWidth;
    rxParams.m_uRequestedHeight = uHeight;
    // The targets' size: the render scale of the current options.
    float const fMultiplier = Tolva_GraphicsOptions::GetSuperSamplingMultiplier();
    // Unlike SetRequestedSize, this scales the largest render-target size, not the requested one,
    // and takes the multiplier from the options rather than m_fSSMultiplier.
    rxParams.m_uScaledWidth = ScreenSizeParams::Scaled(s_uMaxMRTWidth, fMultiplier);
    rxParams.m_uScaledHeight = ScreenSizeParams::Scaled(s_uMaxMRTHeight, fMultiplier);
    // Runs last because the physical size follows the requested size stored above.
    rxParams.Plaform_SetPhysicalScreenSize();
}

void Tolva_RUVO_Graphics::SetScreenAndRenderSize(uint32_t uScreenWidth, uint32_t uScreenHeight, uint32_t uRenderWidth,
                                                 uint32_t uRenderHeight)
{
    s_uScreenWidth = uScreenWidth;
    s_uScreenHeight = uScreenHeight;
    s_uRenderWidth = uRenderWidth;
    s_uRenderHeight = uRenderHeight;
    s_uPhysicalScreenWidth = uScreenWidth;
    s_uPhysicalScreenHeight = uScreenHeight;
}

// Registered callbacks, the gamma and the initialised flag keep their values.
void Tolva_RUVO_Graphics::Test_Reset()
{
    s_bHasRenderedMRT = false;
    s_bPostPFXHDRCopyDone = false;
    s_uDepthClearsSubmitted = s_uMRTClearsSubmitted = s_uGammaCopiesSubmitted = 0;
    s_uCurrentPostProcessingSetup = 0;
    s_uMaxMRTWidth = s_uMaxMRTHeight = 0;
    // Restores the member initialisers: 1920 x 1080 for the three sizes and a multiplier of 1.
    s_xScreenSizeParams = ScreenSizeParams{};
    s_uPreOverrideBufferWidth = s_uPreOverrideBufferHeight = 0;
    s_uBackBufferResets = 0;
    s_uScreenWidth = s_uScreenHeight = s_uRenderWidth = s_uRenderHeight = 0;
    s_uPhysicalScreenWidth = s_uPhysicalScreenHeight = 0;
}

void Tolva_RUVO_Graphics::ScreenSizeParams::SetRequestedSize(uint32_t uWidth, uint32_t uHeight)
{
    m_uRequestedWidth = uWidth;
    m_uRequestedHeight = uHeight;
    // A request of 1280 x 720 with a multiplier of 1.5 gives 1920 x 1080.
    m_uScaledWidth = Scaled(uWidth, m_fSSMultiplier);
    m_uScaledHeight = Scaled(uHeight, m_fSSMultiplier);
    Plaform_SetPhysicalScreenSize();
}

void Tolva_RUVO_Graphics::RequestInitialResolution(uint32_t uWidth, uint32_t uHeight, uint32_t, uint32_t,
                                                   bool bInitialiseSwapChain)
{
    // Stores the size without going through ResetBackBuffers, so no targets are rebuilt and no
    // callbacks run here.
    s_xScreenSizeParams.SetRequestedSize(uWidth, uHeight);
    if (bInitialiseSwapChain)
        Tolva_RUVO_SwapChain::InitialiseSize(uWidth, uHeight);
}

void Tolva_RUVO_Graphics::ResizeBuffers(uint32_t uWidth, uint32_t uHeight)
{
    // The saved width doubles as the override flag. While it is set, the new size replaces the
    // saved one and takes effect when ClearBufferSizeOverride runs.
    if (s_uPreOverrideBufferWidth != 0)
    {
        s_uPreOverrideBufferWidth = uWidth;
        s_uPreOverrideBufferHeight = uHeight;
        return;
    }
    ResizeBuffersInternal(uWidth, uHeight);
}

void Tolva_RUVO_Graphics::SetBufferSizeOverride(uint32_t uWidth, uint32_t uHeight)
{
    // Only the first override saves the size. Going from 1920 x 1080 to an override of 1280 x 720
    // and then 800 x 600 still returns to 1920 x 1080.
    if (s_uPreOverrideBufferWidth == 0)
    {
        s_uPreOverrideBufferWidth = s_xScreenSizeParams.m_uRequestedWidth;
        s_uPreOverrideBufferHeight = s_xScreenSizeParams.m_uRequestedHeight;
    }
    ResizeBuffersInternal(uWidth, uHeight);
}

bool Tolva_RUVO_Graphics::ClearBufferSizeOverride()
{
    if (s_uPreOverrideBufferWidth == 0)
        return false;
    // Copied out first because the override is ended before the resize. Callbacks run by the
    // rebuild then find no override active, and a ResizeBuffers call from one of them would be
    // applied rather than just remembered.
    uint32_t const uWidth = s_uPreOverrideBufferWidth;
    uint32_t const uHeight = s_uPreOverrideBufferHeight;
    s_uPreOverrideBufferWidth = 0;
    s_uPreOverrideBufferHeight = 0;
    ResizeBuffersInternal(uWidth, uHeight);
    return true;
}

void Tolva_RUVO_Graphics::ResizeBuffersInternal(uint32_t uWidth, uint32_t uHeight)
{
    // A forced recreation must go through even at an unchanged size, so it bypasses the
    // comparison.
    if (!Tolva_RUVO_SwapChain::IsGraphicsRecreateForced() && uWidth == s_xScreenSizeParams.m_uRequestedWidth &&
        uHeight == s_xScreenSizeParams.m_uRequestedHeight)
        return;
    // ResetBackBuffers takes no size, so the new one has to be stored before it is called.
    s_xScreenSizeParams.SetRequestedSize(uWidth, uHeight);
    ResetBackBuffers();
}

void Tolva_RUVO_Graphics::SetSupersamplingRatio(float fMultiplier)
{
    // Rebuilds only when the scaled size really changed, as a rebuild remakes the targets and runs
    // the callbacks.
    if (s_xScreenSizeParams.SetSSMultiplier(fMultiplier))
        ResetBackBuffers();
}
