/*
 * Holds the one keyboard object and its connected flag, and passes key changes to the handler.
 */
#include "StandIn/GameController/GC_Keyboard.h"

namespace
{
GC::Keyboard s_xKeyboard;
bool s_bConnected = true;
}  // namespace

GC::Keyboard* GC::Keyboard::coalescedKeyboard()
{
    return s_bConnected ? &s_xKeyboard : nullptr;
}

void GC::Keyboard::StandIn_SetConnected(bool bConnected)
{
    s_bConnected = bConnected;
    // The handler does not survive a disconnect; install it again after reconnecting.
    if (!bConnected)
        s_xKeyboard.m_pfnHandler = nullptr;
}

void GC::Keyboard::StandIn_KeyChanged(uint32_t uKeyCode, bool bPressed)
{
    if (s_bConnected && s_xKeyboard.m_pfnHandler)
        s_xKeyboard.m_pfnHandler(uKeyCode, bPressed);
}
