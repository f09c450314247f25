// The swap chain's platform half. The view owns its drawables and follows
// the screen, so there is nothing to recreate, no full-screen state to change
// and no display device to query; presentation happens when the renderer's
// interface ends its frame.
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

void Tolva_RUVO_SwapChain::Platform_InitialiseFullScreenState(bool) {}
void Tolva_RUVO_SwapChain::Platform_SetFullScreenState(bool) {}
void Tolva_RUVO_SwapChain::Platform_UpdateDisplayDevice() {}
bool Tolva_RUVO_SwapChain::Platform_IsSwapChainRecreateRequired() { return false; }
void Tolva_RUVO_SwapChain::Platform_AdjustFullScreenResolution(uint32_t&, uint32_t&) {}
void Tolva_RUVO_SwapChain::Platform_RecreateSwapChain() {}
void Tolva_RUVO_SwapChain::Platform_Present() {}

void Tolva_RUVO_Graphics::ScreenSizeParams::Plaform_SetPhysicalScreenSize()
{
    m_uPhysicalWidth = m_uRequestedWidth;
    m_uPhysicalHeight = m_uRequestedHeight;
}
