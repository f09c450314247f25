// The menu system's screen: the virtual resolution menus are authored for,
// its scale to the viewport and the auto-sized menu area.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"

namespace Tolva_GUIMenu_System_Screen_Local
{
namespace
{
// Keeps the resolution menus are laid out in and the factor that maps it to the viewport. The
// factor is worked out on demand by GetVirtualScreenScale and cached, with {0, 0} meaning "not
// known"; code that changes a size resets it to that. The auto-sized menu area is held beside it,
// and its offsets are accepted only after a size has been set. All of it is static state shared
// with the drawing side, which changes it temporarily for the render target.
constexpr float kfWideAspectRatio = 1.7777778f;   // 16:9
} // namespace
}  // namespace Tolva_GUIMenu_System_Screen_Local

void Tolva_GUIMenu_System::ResolutionChanged()
{
    // Zero marks the scale as stale; the next GetVirtualScreenScale works it out again.
    s_xVirtualScreenScale = {0.0f, 0.0f};
    Tolva_ControlMapping_CursorPosition::GUIResolutionChanged();
}

void Tolva_GUIMenu_System::Test_Reset()
{
    // Written directly, so the cursor mapping is not told of this change as it is by
    // ResolutionChanged.
    s_xVirtualResolution = s_xVirtualScreenScale = {0.0f, 0.0f};
    s_bAutoMenuSizesSet = false;
    s_xAutoMenuSizeDims = s_xAutoMenuOffsetDims = {0.0f, 0.0f};
    s_uViewportWidth = s_uViewportHeight = 0;
    s_pfMessageCallback = nullptr;
    s_uOldViewportWidth = s_uOldViewportHeight = 0;
    s_fPhysicalAspectRatio = Tolva_GUIMenu_System_Screen_Local::kfWideAspectRatio;
    s_fStereoscopicXOffset = 0.0f;
    s_bRenderWidescreenBarsThisFrame = s_bRenderEyefinityOverlaysThisFrame = false;
    s_bDidGUIRenderAnythingThisFrame = s_bRenderingBrightnessScreen = false;
    s_bRenderingMultithreaded = s_bIsCurrentlyRenderingToTarget = false;
    DestroyRenderTarget();
    ClearNeedToUseRenderTarget();
}

// Passing {0, 0} makes the next GetVirtualScreenScale compute the scale afresh.
void Tolva_GUIMenu_System::Test_SetCachedVirtualScreenScale(Tolva_Vector_2 const& xScale) { s_xVirtualScreenScale = xScale; }
void Tolva_GUIMenu_System::Test_SetAutoMenuOffsetDims(Tolva_Vector_2 const& xOffset) { s_xAutoMenuOffsetDims = xOffset; }

// Starts at zero, so HasVirtualResolution is false and the scale is 1 until a resolution is set.
Tolva_Vector_2 Tolva_GUIMenu_System::s_xVirtualResolution{0.0f, 0.0f};
Tolva_Vector_2 Tolva_GUIMenu_System::s_xVirtualScreenScale{0.0f, 0.0f};
Tolva_Vector_2 Tolva_GUIMenu_System::s_xAutoMenuSizeDims{0.0f, 0.0f};
Tolva_Vector_2 Tolva_GUIMenu_System::s_xAutoMenuOffsetDims{0.0f, 0.0f};

bool Tolva_GUIMenu_System::HasVirtualResolution()
{
    // Requiring at least 1 on both axes also keeps GetVirtualScreenScale from dividing by zero.
    return s_xVirtualResolution.x >= 1.0f && s_xVirtualResolution.y >= 1.0f;
}

// A 1920 x 1080 viewport with a 1280 x 720 virtual resolution gives 1.5 on both axes. A viewport
// of 0 x 0 gives {0, 0}, which reads as stale and is worked out again on each call.
Tolva_Vector_2 Tolva_GUIMenu_System::GetVirtualScreenScale()
{
    if (s_xVirtualScreenScale.x == 0.0f && s_xVirtualScreenScale.y == 0.0f)
    {
        if (HasVirtualResolution())
            s_xVirtualScreenScale = {static_cast<float>(Tolva_Viewport::GetWidth()) / s_xVirtualResolution.x,
                                     static_cast<float>(Tolva_Viewport::GetHeight()) / s_xVirtualResolution.y};
        else
            s_xVirtualScreenScale = {1.0f, 1.0f};
    }
    return s_xVirtualScreenScale;
}

// Takes the values unchecked: a side below 1 switches the virtual resolution off, and the scale
// becomes 1.
void Tolva_GUIMenu_System::SetVirtualResolution(float fWidth, float fHeight)
{
    s_xVirtualResolution = {fWidth, fHeight};
    ResolutionChanged();
}

Tolva_Vector_2 Tolva_GUIMenu_System::GetAppropriateVirtualResolutionForWidescreen(float fWidth, float fHeight)
{
    using namespace Tolva_GUIMenu_System_Screen_Local;
    // A screen without a size has no shape: keep what there is.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
        return s_xVirtualResolution;
    float const fAspect = fWidth / fHeight;
    // Up to 16:9 the width is fixed and the height grows: 1024 x 768 gives 1280 x 960.
    if (fAspect <= kfWideAspectRatio)
        return {1280.0f, 1280.0f * fHeight / fWidth};
    // Three screens of 1280 side by side: 5760 x 1080 gives 3840 x 720.
    if (fAspect > Tolva_Viewport::s_fMinEyefinityAspectRatio)
        return {3840.0f, 3840.0f / fAspect};
    // Between the two, the height is fixed and the width grows: 2560 x 1080 gives about 1707 x
    // 720.
    return {720.0f * fWidth / fHeight, 720.0f};
}

void Tolva_GUIMenu_System::CalcWidescreenVirtualResolution(float fWidth, float fHeight)
{
    // Leaves early so that a screen without a size does not drop the cached scale or notify the
    // cursor.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
        return;
    s_xVirtualResolution = GetAppropriateVirtualResolutionForWidescreen(fWidth, fHeight);
    ResolutionChanged();
}

void Tolva_GUIMenu_System::SetAutoMenuSizes(float fWidth, float fHeight)
{
    // Written as negated tests so that NaN is refused along with zero and negative sizes.
    if (!(fWidth > 0.0f) || !(fHeight > 0.0f))
        return;
    s_xAutoMenuSizeDims = {fWidth, fHeight};
    s_bAutoMenuSizesSet = true;
    s_xVirtualScreenScale = {0.0f, 0.0f};
}

void Tolva_GUIMenu_System::SetAutoMenuOffsets(float fX, float fY)
{
    // Offsets are checked against the area's size, so they are ignored until a size has been set.
    // A refused pair leaves the old offsets in force.
    if (!(fX >= 0.0f) || !(fY >= 0.0f) || !s_bAutoMenuSizesSet)
        return;
    // The shifted area must stay inside the viewport: 1280 wide in a viewport of 1920 allows an
    // offset of at most 640.
    if (s_xAutoMenuSizeDims.x + fX > static_cast<float>(Tolva_Viewport::GetWidth()) ||
        s_xAutoMenuSizeDims.y + fY > static_cast<float>(Tolva_Viewport::GetHeight()))
        return;
    s_xAutoMenuOffsetDims = {fX, fY};
}

void Tolva_GUIMenu_System::NotifyVideoModeChange(bool bRenderTarget)
{
    auto const uWidth = static_cast<unsigned int>(Tolva_Viewport::GetWidth() > 0 ? Tolva_Viewport::GetWidth() : 0);
    auto const uHeight = static_cast<unsigned int>(Tolva_Viewport::GetHeight() > 0 ? Tolva_Viewport::GetHeight() : 0);
    if (uWidth == s_uViewportWidth && uHeight == s_uViewportHeight)
        return;
    // For a render target the recorded size is left as the caller set it, and the area below is
    // sized from that record instead of the viewport.
    if (!bRenderTarget)
    {
        s_uViewportWidth = uWidth;
        s_uViewportHeight = uHeight;
    }
    auto const fWidth = static_cast<float>(s_uViewportWidth);
    auto const fHeight = static_cast<float>(s_uViewportHeight);
    // A viewport without a size keeps the last good area, so the menus still have one.
    if (s_uViewportWidth > 0 && s_uViewportHeight > 0)
    {
        s_xAutoMenuSizeDims = {fWidth, fHeight};
        s_bAutoMenuSizesSet = true;
        s_xVirtualScreenScale = {0.0f, 0.0f};
    }
    // Offsets are dropped once the area fits the recorded size, which is certain after it has just
    // been set to that size.
    if (s_xAutoMenuSizeDims.x <= fWidth && s_xAutoMenuSizeDims.y <= fHeight)
        s_xAutoMenuOffsetDims = {0.0f, 0.0f};
    // Pages that fill the auto-sized area follow it once pages are built.
    Tolva_ControlMapping_CursorPosition::GUIResolutionChanged();
}
