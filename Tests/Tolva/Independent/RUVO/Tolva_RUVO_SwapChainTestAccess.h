#pragma once
// Test-only reach into Tolva_RUVO_SwapChain: a request or state set alone,
// without the rest a real request brings. Tolva_RUVO_SwapChain::Test_Reset
// puts everything back.
#include <cstdint>

#include "Tolva/Independent/RUVO/Tolva_RUVO_SwapChain.h"

class Tolva_RUVO_SwapChainTestAccess
{
public:
    using S = Tolva_RUVO_SwapChain;
    static void SetRequestedSwapChainWidth(uint32_t uWidth) { S::s_uRequestedSwapChainWidth = uWidth; }
    static void SetRequestedMRTSize(uint32_t uWidth, uint32_t uHeight)
    {
        S::s_uRequestedMRTWidth = uWidth;
        S::s_uRequestedMRTHeight = uHeight;
    }
    static void SetRecreateRequested(bool bRequested) { S::s_bRecreateRequested = bRequested; }
    static void SetGraphicsRecreateForced(bool bForced) { S::s_bGraphicsRecreateForced = bForced; }
    // As if a recreation were running (a check from inside one does nothing).
    static void SetRecreating(bool bRecreating) { S::g_bRecreating = bRecreating; }
};
