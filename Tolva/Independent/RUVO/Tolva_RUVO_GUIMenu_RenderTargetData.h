#pragma once
// Tolva_RUVO_GUIMenu_RenderTargetData: the menus' render target as the menu
// system uses it: begun with a size, cleared with a colour, ended, and its
// frame ended; released when destroyed. It keeps what it was last asked
// (the menu system's tests read it); the platform's hooks do the device
// work (this platform: none, the GUI target "g_xGUIRenderTarget" and the
// quad renderer's order 3 carry the drawing).
//
//   pxTarget->Begin(1280, 720);
//   pxTarget->Clear(xColour);
//   ... draw ...
//   pxTarget->End();
//
// Threads: main (render) thread only.

#include "Tolva/Independent/Core/Tolva_Colour.h"

class Tolva_RUVO_GUIMenu_RenderTargetData
{
public:
    Tolva_RUVO_GUIMenu_RenderTargetData() = default;
    Tolva_RUVO_GUIMenu_RenderTargetData(Tolva_RUVO_GUIMenu_RenderTargetData const&) = delete;
    Tolva_RUVO_GUIMenu_RenderTargetData& operator=(Tolva_RUVO_GUIMenu_RenderTargetData const&) = delete;
    ~Tolva_RUVO_GUIMenu_RenderTargetData() { Platform_Shutdown(); }

    void Begin(unsigned int uWidth, unsigned int uHeight)
    {
        m_uBeganWidth = uWidth;
        m_uBeganHeight = uHeight;
        m_bBegun = true;
        ++m_uBeginCount;
        Platform_SwitchToUsingRenderTarget();
    }
    void Clear(Tolva_RGBA const& rxColour)
    {
        m_xClearColour = rxColour;
        Tolva_RGBA xColour = rxColour;
        Platform_SetRenderTarget(xColour);
    }
    void End()
    {
        m_bBegun = false;
        Platform_ResolveRenderTarget();
    }
    void EndFrame()
    {
        ++m_uFramesEnded;
        Platform_SwitchToUsingPlaceHolderTexture();
    }

    bool IsBegun() const { return m_bBegun; }
    unsigned int GetBeganWidth() const { return m_uBeganWidth; }
    unsigned int GetBeganHeight() const { return m_uBeganHeight; }
    unsigned int GetBeginCount() const { return m_uBeginCount; }
    unsigned int GetFramesEnded() const { return m_uFramesEnded; }
    Tolva_RGBA const& GetClearColour() const { return m_xClearColour; }

    // Platform half.
    void Platform_SwitchToUsingRenderTarget();
    void Platform_SwitchToUsingPlaceHolderTexture();
    void Platform_SetRenderTarget(Tolva_RGBA& rxClearColour);
    void Platform_ResolveRenderTarget();
    void Platform_Shutdown();

private:
    Tolva_RGBA m_xClearColour{0.0f, 0.0f, 0.0f, 1.0f};
    unsigned int m_uBeganWidth = 0;
    unsigned int m_uBeganHeight = 0;
    unsigned int m_uBeginCount = 0;
    unsigned int m_uFramesEnded = 0;
    bool m_bBegun = false;
};
