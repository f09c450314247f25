// The menu system's drawing side: the frame's render, the widescreen bars
// and wide-screen overlays the drawn pages ask for, and the 1,280 x 720
// render target the render-to-target pages are drawn into.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Page_Neighbours.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_GUIMenu_RenderTargetData.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_Overlay_Quad.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <atomic>
#include <cmath>

namespace Tolva_GUIMenu_System_Render_Local
{
namespace
{
// Draws the menus for a frame, either straight to the screen through Render or into an off-screen
// target through RenderToTarget; both end in RenderGUI. The two passes share static viewport
// sizes, aspect ratio and virtual resolution, so the target pass swaps in its own values and must
// put the screen's back afterwards. BeginGUIRender clears the bar and overlay requests, and
// RenderScreenExtras later draws whichever were raised. The target is made lazily by
// UpdateRenderTargetState once the need flag is set, which has to happen before RenderToTarget has
// any effect.
constexpr float kfWideAspectRatio = 1.7777778f;  // 16:9
// Absorbs rounding and near-16:9 modes: 1366 / 768 is 1.7786, about 0.0009 off, and still counts
// as 16:9.
constexpr float kfAspectTolerance = 0.001f;
constexpr unsigned int kuGUISwitch = 18;         // "Render.Enable.GUI"
constexpr unsigned int kuOpaqueBlack = 0xFF000000u;

// Set by page records on the loading thread, read by the main thread.
std::atomic<bool> g_bNeedToUseRenderTarget{false};

// Clamps before the cast, since -1 turned into an unsigned int would be 4,294,967,295.
unsigned int ViewportSide(int iSide) { return iSide > 0 ? static_cast<unsigned int>(iSide) : 0u; }

void RenderBlackQuad(float fX, float fY, float fW, float fH)
{
    // Bar sizes may come out zero or negative when no bar is needed, and those are dropped here.
    // The negated tests also reject NaN.
    if (!(fW > 0.0f) || !(fH > 0.0f))
        return;
    Tolva_Overlay_Quad xQuad{};
    xQuad.SetRectXY(fX, fY, fW, fH);
    xQuad.SetRectUV(0.0f, 0.0f, 1.0f, 1.0f);
    xQuad.m_auColour[0] = kuOpaqueBlack;
    xQuad.m_iTextureIndex = -1;
    xQuad.m_iTranslucencyMode = 0;
    xQuad.Render(true);
}

// A page nobody references any more still counts while it is transitioning out, but not before it
// has been updated once.
bool IsDrawnEntry(Tolva_GUIMenu_System::RenderUpdateEntry const& rxEntry)
{
    return rxEntry.pxPage && rxEntry.bActive && (rxEntry.uReferenceCount > 0 || rxEntry.bTransitioningOut) && rxEntry.bUpdated;
}
} // namespace
} // namespace Tolva_GUIMenu_System_Render_Local

void Tolva_GUIMenu_System::Render()
{
    s_fStereoscopicXOffset = 0.0f;
    // The old sizes are kept equal to the screen's, because RenderMenusToTarget restores the
    // current sizes from them.
    s_uViewportWidth = s_uOldViewportWidth = Tolva_GUIMenu_System_Render_Local::ViewportSide(Tolva_Viewport::GetWidth());
    s_uViewportHeight = s_uOldViewportHeight = Tolva_GUIMenu_System_Render_Local::ViewportSide(Tolva_Viewport::GetHeight());
    s_fPhysicalAspectRatio = Tolva_Camera::GetPhysicalScreenAspectRatio();
    RenderGUI(false);
}

void Tolva_GUIMenu_System::BeginGUIRender(bool bToTexture)
{
    s_bRenderingToTexture = bToTexture;
    s_bRenderWidescreenBarsThisFrame = false;
    s_bRenderEyefinityOverlaysThisFrame = false;
    // A texture pass leaves this flag alone, so what an earlier pass drew stays recorded until the
    // next screen pass begins.
    if (!bToTexture)
        s_bDidGUIRenderAnythingThisFrame = false;
}

void Tolva_GUIMenu_System::NotePageDrawn(Tolva_GUIMenu_Menu_Page const& rxPage)
{
    s_bDidGUIRenderAnythingThisFrame = true;
    // Holds for the page being drawn, until EndPageDrawn clears it.
    s_bRenderingBrightnessScreen = rxPage.GetNameHash() == kuBrightnessPageHash;
}

void Tolva_GUIMenu_System::EndPageDrawn() { s_bRenderingBrightnessScreen = false; }

void Tolva_GUIMenu_System::RenderScreenExtras()
{
    if (s_bRenderWidescreenBarsThisFrame)
        RenderWidescreenBars();
    // The overlays black out the outer thirds, so they are limited to screens wide enough to be
    // three side by side. The bars need no such test because RenderWidescreenBars picks its own
    // case.
    if (s_bRenderEyefinityOverlaysThisFrame && s_fPhysicalAspectRatio > Tolva_Viewport::s_fMinEyefinityAspectRatio)
        RenderEyefinityOverlays();
}

// Masks whatever lies outside a 16:9 picture: outer thirds plus top and bottom on very wide
// screens, top and bottom on narrow ones, left and right on those in between.
void Tolva_GUIMenu_System::RenderWidescreenBars()
{
    using namespace Tolva_GUIMenu_System_Render_Local;
    float const fAspect = s_fPhysicalAspectRatio;
    if (!HasVirtualResolution() || std::fabs(fAspect - kfWideAspectRatio) <= kfAspectTolerance)
        return;
    auto const fW = static_cast<float>(s_uViewportWidth);
    auto const fH = static_cast<float>(s_uViewportHeight);
    if (fAspect > Tolva_Viewport::s_fMinEyefinityAspectRatio)
    {
        RenderBlackQuad(0.0f, 0.0f, fW / 3.0f, fH);
        // The width is taken as the remainder, so the quad ends at the right edge whatever the
        // division rounds to.
        RenderBlackQuad(2.0f * fW / 3.0f, 0.0f, fW - 2.0f * fW / 3.0f, fH);
        // Fits 16:9 into the middle third. At aspect 4.8 and height 1200 that third is 1.6 wide to
        // 1 high, so each bar is (1 - 0.9) * 1200 / 2 = 60 high. An aspect above 5.33 gives a
        // negative bar, which RenderBlackQuad skips.
        float const fBar = (1.0f - (fAspect / 3.0f) / kfWideAspectRatio) * fH * 0.5f;
        RenderBlackQuad(0.0f, 0.0f, fW, fBar);
        RenderBlackQuad(0.0f, fH - fBar, fW, fBar);
    }
    else if (fAspect < kfWideAspectRatio + kfAspectTolerance)
    {
        // At 1024 x 768 this is (1 - 0.75) * 768 / 2 = 96, which leaves 1024 x 576 between the
        // bars.
        float const fBar = (1.0f - fAspect / kfWideAspectRatio) * fH * 0.5f;
        RenderBlackQuad(0.0f, 0.0f, fW, fBar);
        RenderBlackQuad(0.0f, fH - fBar, fW, fBar);
    }
    else
    {
        // At 2560 x 1080 this is (1 - 0.75) * 2560 / 2 = 320, which leaves 1920 x 1080 in the
        // middle.
        float const fBar = (1.0f - kfWideAspectRatio / fAspect) * fW * 0.5f;
        RenderBlackQuad(0.0f, 0.0f, fBar, fH);
        RenderBlackQuad(fW - fBar, 0.0f, fBar, fH);
    }
}

// Covers the outer thirds without top and bottom bars: at a width of 5760, 0 to 1920 and 3840 to
// 5760.
void Tolva_GUIMenu_System::RenderEyefinityOverlays()
{
    using namespace Tolva_GUIMenu_System_Render_Local;
    if (!HasVirtualResolution())
        return;
    auto const fW = static_cast<float>(s_uViewportWidth);
    auto const fH = static_cast<float>(s_uViewportHeight);
    RenderBlackQuad(0.0f, 0.0f, fW / 3.0f, fH);
    RenderBlackQuad(2.0f * fW / 3.0f, 0.0f, fW - 2.0f * fW / 3.0f, fH);
}

// The render target.

void Tolva_GUIMenu_System::SetNeedToUseRenderTarget() { Tolva_GUIMenu_System_Render_Local::g_bNeedToUseRenderTarget = true; }

void Tolva_GUIMenu_System::ClearNeedToUseRenderTarget() { Tolva_GUIMenu_System_Render_Local::g_bNeedToUseRenderTarget = false; }

bool Tolva_GUIMenu_System::NeedsRenderTarget() { return Tolva_GUIMenu_System_Render_Local::g_bNeedToUseRenderTarget; }

void Tolva_GUIMenu_System::CreateRenderTarget()
{
    using namespace Tolva_GUIMenu_System_Render_Local;
    if (s_pxRenderTarget)
        return;
    s_uViewportWidth = s_uOldViewportWidth = ViewportSide(Tolva_Viewport::GetWidth());
    s_uViewportHeight = s_uOldViewportHeight = ViewportSide(Tolva_Viewport::GetHeight());
    NotifyVideoModeChange(true);
    int const iTexture = Tolva_Texture_Management::AddTextureWithResetGroup("\\GUIMenu_Output2.bmp", 2);
    // Success needs both a true result and a target in s_pxRenderTarget.
    if (!Platform_InitialiseRenderTarget(iTexture, kuRenderTargetWidth, kuRenderTargetHeight) || !s_pxRenderTarget)
    {
        // The pages stay on the screen.
        g_bNeedToUseRenderTarget = false;
        // Also clears up a target that was set before the failure. With the need flag down,
        // UpdateRenderTargetState does not try again until the flag is raised anew.
        DestroyRenderTarget();
    }
}

void Tolva_GUIMenu_System::DestroyRenderTarget()
{
    delete s_pxRenderTarget;
    // The other methods test this pointer to learn whether a target exists, and a second call then
    // deletes null, which does nothing.
    s_pxRenderTarget = nullptr;
}

// Has two separate jobs: before the pages it creates the target if needed and refreshes the
// viewport sizes, after them it only refreshes the multithreading answer that RenderToTarget
// tests.
void Tolva_GUIMenu_System::UpdateRenderTargetState(bool bNoRenderThreadQuery, bool bAfterPages)
{
    using namespace Tolva_GUIMenu_System_Render_Local;
    if (bAfterPages)
    {
        if (!bNoRenderThreadQuery)
            s_bRenderingMultithreaded = Platform_RenderToTargetMultithreaded();
        return;
    }
    if (g_bNeedToUseRenderTarget && !s_pxRenderTarget)
        CreateRenderTarget();
    s_uViewportWidth = s_uOldViewportWidth = ViewportSide(Tolva_Viewport::GetWidth());
    s_uViewportHeight = s_uOldViewportHeight = ViewportSide(Tolva_Viewport::GetHeight());
}

// Searches from the last entry to the first, so the match with the highest index wins. The loop
// test also copes with a count of 0, where the unsigned index must not be used.
Tolva_GUIMenu_Menu_Page* Tolva_GUIMenu_System::FindFirstActiveRenderToTexturePage()
{
    Tolva_GUIMenu_Page_Neighbours& rxCalls = Tolva_GUIMenu_Page_Neighbours::Get();
    for (unsigned int u = GetRenderUpdateEntryCount(); u-- > 0;)
    {
        RenderUpdateEntry const* const pxEntry = GetRenderUpdateEntry(u);
        // IsDrawnEntry comes first because it rules out a null page before the page is
        // dereferenced.
        if (Tolva_GUIMenu_System_Render_Local::IsDrawnEntry(*pxEntry) && rxCalls.RendersToTarget(*pxEntry->pxPage) &&
            rxCalls.WillRender(*pxEntry->pxPage))
            return pxEntry->pxPage;
    }
    return nullptr;
}

void Tolva_GUIMenu_System::RenderToTarget()
{
    using namespace Tolva_GUIMenu_System_Render_Local;
    if (s_bRenderingMultithreaded || !s_pxRenderTarget || !Tolva_Render::IsSystemEnabled(kuGUISwitch))
        return;
    Platform_BeginRenderToTarget();
    int const iOldWidth = Tolva_Viewport::GetWidth();
    int const iOldHeight = Tolva_Viewport::GetHeight();
    // Must be read before SetSize, so that a real mode change is still reported after the pass.
    bool const bWasChanged = Tolva_Viewport::HasChanged();
    bool const bForceViewport = iOldWidth != static_cast<int>(kuRenderTargetWidth) || iOldHeight != static_cast<int>(kuRenderTargetHeight);
    if (bForceViewport)
        Tolva_Viewport::SetSize(static_cast<int>(kuRenderTargetWidth), static_cast<int>(kuRenderTargetHeight));
    // Runs with the viewport already at the target's size: GetVirtualScreenScale divides viewport
    // by virtual resolution, which gives 1 here.
    RenderMenusToTarget();
    if (bForceViewport)
    {
        Tolva_Viewport::SetSize(iOldWidth, iOldHeight);
        // The screen did not change size: the renderer must not take the
        // target's pass for a new video mode.
        if (!bWasChanged)
            Tolva_Viewport::ClearChanged();
    }
    Platform_EndRenderToTarget();
}

void Tolva_GUIMenu_System::RenderMenusToTarget()
{
    // Opaque black is the clear colour when no page qualifies to supply its own.
    Tolva_RGBA xClear(0.0f, 0.0f, 0.0f, 1.0f);
    if (Tolva_GUIMenu_Menu_Page const* pxFirst = FindFirstActiveRenderToTexturePage())
    {
        float const* pfColour = pxFirst->GetRenderTargetClearColour();
        xClear = Tolva_RGBA(pfColour[0], pfColour[1], pfColour[2], pfColour[3]);
    }
    s_bIsCurrentlyRenderingToTarget = true;
    s_uViewportWidth = kuRenderTargetWidth;
    s_uViewportHeight = kuRenderTargetHeight;
    s_fPhysicalAspectRatio = static_cast<float>(kuRenderTargetWidth) / static_cast<float>(kuRenderTargetHeight);
    Tolva_Vector_2 const xPreviousResolution = s_xVirtualResolution;
    s_xVirtualResolution = {static_cast<float>(kuRenderTargetWidth), static_cast<float>(kuRenderTargetHeight)};
    // Drops the scale cached for the screen; without this, menus in the target would be drawn at
    // the screen's scale.
    ResolutionChanged();
    s_pxRenderTarget->Begin(kuRenderTargetWidth, kuRenderTargetHeight);
    s_pxRenderTarget->Clear(xClear);
    NotifyVideoModeChange(true);
    bool const bFontSRGB = Tolva_Font_System::IsFontSRGB();
    // The target holds sRGB values: its text is drawn for it.
    Tolva_Font_System::SetIsFontSRGB(true);
    Tolva_Render::FlushDisplay();
    RenderGUI(true);
    // BeginGUIRender sets this from its argument, so it is lowered here instead of staying up
    // until the next screen pass.
    s_bRenderingToTexture = false;
    Tolva_Render::FlushDisplay();
    Tolva_Font_System::SetIsFontSRGB(bFontSRGB);
    s_pxRenderTarget->End();
    s_uViewportWidth = s_uOldViewportWidth;
    s_uViewportHeight = s_uOldViewportHeight;
    s_fPhysicalAspectRatio = Tolva_Camera::GetPhysicalScreenAspectRatio();
    s_xVirtualResolution = xPreviousResolution;
    // Drops the cached scale again, this time the one worked out for the target.
    ResolutionChanged();
    // Written directly, so the offsets and the "sizes set" flag stay as they were.
    s_xAutoMenuSizeDims = {static_cast<float>(s_uOldViewportWidth), static_cast<float>(s_uOldViewportHeight)};
    s_bIsCurrentlyRenderingToTarget = false;
}

// Does not test s_bRenderingMultithreaded, so it also runs in frames where RenderToTarget returned
// early because of it.
void Tolva_GUIMenu_System::EndFrame()
{
    if (s_pxRenderTarget && Tolva_Render::IsSystemEnabled(Tolva_GUIMenu_System_Render_Local::kuGUISwitch))
        s_pxRenderTarget->EndFrame();
}
