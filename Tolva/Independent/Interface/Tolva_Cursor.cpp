/*
 * Keeps five pointer records in normalised view coordinates and turns them into pixels, view
 * directions and an overlay quad. Update and UpdateAbs move a record and add the clamped movement
 * to its accumulators; OncePerFrameUpdate then turns those sums into the frame's delta and derives
 * idle time and velocity from it, so it belongs once in each frame. The pixel queries, the
 * line-of-sight direction and Render read the record chosen by SetCursorIndex. Images sit in a
 * hash table, and the selected image is a pointer obtained from it, so both have to be dropped
 * together.
 */
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Tolva_DisplayLimits.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <climits>
#include <cmath>

namespace Tolva_Cursor_Local
{
namespace
{
// Image slots at first, and images per storage block.
constexpr unsigned int kuImageTableCapacity = 8;
} // namespace
}  // namespace Tolva_Cursor_Local

Tolva_Cursor_PosInfo Tolva_Cursor::s_axCursorPosInfo[Tolva_Cursor::kuNumCursors];
unsigned int Tolva_Cursor::s_uCurrentCursorIndex = 0;
unsigned int Tolva_Cursor::s_uCurrentCursorHash = 0;
// Comes from a lookup in s_xCursorTree and is not a copy, so it must not outlive the table's
// content.
Tolva_Cursor_RenderInfo const* Tolva_Cursor::s_pxCurrentCursor = nullptr;
Tolva_ManagedHashTable<Tolva_Cursor_RenderInfo> Tolva_Cursor::s_xCursorTree(Tolva_Cursor_Local::kuImageTableCapacity,
                                                                        Tolva_Cursor_Local::kuImageTableCapacity);
bool Tolva_Cursor::s_bHideCursor = false;
bool Tolva_Cursor::s_bTouchScreen = false;
bool Tolva_Cursor::s_bTouchScreenEmulation = false;

namespace Tolva_Cursor_Local
{
namespace
{
// Movement below this (normalised, per axis) counts as standing still.
constexpr float kfStillThreshold = 0.001f;
// Velocity is measured over at least one 60 Hz frame, and forgotten when the
// pointer has stood still for longer than that.
constexpr float kfVelocityInterval = 1.0f / 60.0f;

// Guards the divisions by the viewport size; callers test it before normalising pixels or calling
// ClampToDisplay.
bool HasView() { return Tolva_Viewport::GetWidth() > 0 && Tolva_Viewport::GetHeight() > 0; }

// Half away from zero; values beyond the int range (or not numbers) end at
// its limits rather than in undefined conversions.
int RoundToPixel(float fValue)
{
    // The negated test is also true for a value that is not a number, which therefore ends at
    // INT_MIN.
    if (!(fValue > static_cast<float>(INT_MIN)))
        return INT_MIN;
    // INT_MAX has no exact float and becomes 2147483648.0f, one past the int range. The largest
    // float that passes is 2147483520, which still fits.
    if (!(fValue < static_cast<float>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(std::lround(fValue));
}

// Clamps into [fLow, fHigh]; a value that is not a number goes to fLow.
float Clamp(float fValue, float fLow, float fHigh)
{
    if (!(fValue >= fLow))
        fValue = fLow;
    // The upper limit is applied last, so fHigh wins if the limits ever cross.
    if (!(fValue <= fHigh))
        fValue = fHigh;
    return fValue;
}

// Keeps a normalised position inside the usable display rectangle. Only
// called while the view has a size.
void ClampToDisplay(float& fX, float& fY)
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    Tolva_Bounding_Rectangle const xLimits = Tolva_DisplayLimits::Platform_GetBoundingRectangle();
    // The limits are in pixels and the position is not, hence the division: limits of 64 and 1216
    // in a 1280 pixel view keep x within 0.05 to 0.95.
    fX = Clamp(fX, xLimits.x0 / fWidth, xLimits.x1 / fWidth);
    fY = Clamp(fY, xLimits.y0 / fHeight, xLimits.y1 / fHeight);
}

// The end of an update: clamp, gather this frame's movement, and take the
// move as a real one.
void FinishMove(Tolva_Cursor_PosInfo& xCursor, float fOldX, float fOldY)
{
    // Clamping comes before the movement is measured, so pushing against an edge counts only the
    // distance really covered. From 0.98, a move of 0.05 with the limit at 1.0 ends at 1.0 and
    // adds 0.02.
    ClampToDisplay(xCursor.m_fX, xCursor.m_fY);
    // Added, not assigned, because several input events can arrive between two frame steps.
    xCursor.m_fAccumulatedX += xCursor.m_fX - fOldX;
    xCursor.m_fAccumulatedY += xCursor.m_fY - fOldY;
    xCursor.m_bWarped = false;
}

} // namespace
}  // namespace Tolva_Cursor_Local

void Tolva_Cursor::Initialise()
{
    s_uCurrentCursorHash = 0;
    s_pxCurrentCursor = nullptr;
}

// Clears the selected image before the table is reset, so the pointer never refers to a dropped
// record.
void Tolva_Cursor::Shutdown()
{
    s_uCurrentCursorHash = 0;
    s_pxCurrentCursor = nullptr;
    s_xCursorTree.Reset();
}

// Touches neither the image table nor the selected image; a fresh record brings back the default
// centre position and the scale of 1.
void Tolva_Cursor::Test_Reset(bool bOffscreen)
{
    for (Tolva_Cursor_PosInfo& xCursor : s_axCursorPosInfo)
    {
        xCursor = Tolva_Cursor_PosInfo();
        xCursor.m_bOffscreen = bOffscreen;
    }
    s_uCurrentCursorIndex = 0;
    s_bHideCursor = false;
    s_bTouchScreen = false;
    s_bTouchScreenEmulation = false;
}

void Tolva_Cursor::OncePerFrameUpdate()
{
    using namespace Tolva_Cursor_Local;
    float const fFrameTime = Tolva_Timers::GetFrameTime();
    for (Tolva_Cursor_PosInfo& xCursor : s_axCursorPosInfo)
    {
        // An inactive pointer is skipped whole: its delta, idle time, velocity and any gathered
        // movement stay as they are until it is active again.
        if (!xCursor.m_bActive)
            continue;
        xCursor.m_fDeltaX = xCursor.m_fAccumulatedX;
        xCursor.m_fDeltaY = xCursor.m_fAccumulatedY;
        // Zeroed once handed over, so input arriving after this step counts for the next frame.
        xCursor.m_fAccumulatedX = 0.0f;
        xCursor.m_fAccumulatedY = 0.0f;

        // Both axes must be below the threshold, which is 1.92 pixels across a 1920 pixel view.
        // The button test is not tied to one pointer, so a press restarts the idle time of every
        // active one.
        if (std::fabs(xCursor.m_fDeltaX) < kfStillThreshold && std::fabs(xCursor.m_fDeltaY) < kfStillThreshold)
            xCursor.m_fIdleTime = Platform_IsAnyCursorButtonPressed() ? 0.0f : xCursor.m_fIdleTime + fFrameTime;
        else
            xCursor.m_fIdleTime = 0.0f;

        xCursor.m_fVelocityTime += fFrameTime;
        // Compares with exact zero, not the stillness threshold, so a slow drift still yields a
        // velocity while idle time keeps growing.
        if (xCursor.m_fDeltaX != 0.0f || xCursor.m_fDeltaY != 0.0f)
        {
            // Over the time since the last measurement, but never less than
            // this frame (a move in a short frame is not a faster move).
            float fInterval = xCursor.m_fVelocityTime < kfVelocityInterval ? xCursor.m_fVelocityTime : kfVelocityInterval;
            // The interval is the time since the last measurement, capped at 1/60 s so that a long
            // pause does not dilute a new move, then raised to the frame time. A delta of 0.01
            // after two 1/120 s frames gives 0.6 per second; at 30 Hz the cap of 1/60 is raised to
            // 1/30, giving 0.3.
            if (fInterval < fFrameTime)
                fInterval = fFrameTime;
            // Before the clock has run (no time at all) there is nothing to
            // measure over; the last velocity stands.
            if (fInterval > 0.0f)
            {
                xCursor.m_fVelocityX = xCursor.m_fDeltaX / fInterval;
                xCursor.m_fVelocityY = xCursor.m_fDeltaY / fInterval;
                xCursor.m_fVelocityTime = 0.0f;
            }
        }
        else if (xCursor.m_fVelocityTime > kfVelocityInterval)
        {
            // One still frame at 120 Hz (about 0.008 s) keeps the last velocity, which bridges
            // gaps between input events; at 30 Hz the first still frame already clears it.
            xCursor.m_fVelocityX = 0.0f;
            xCursor.m_fVelocityY = 0.0f;
        }
    }
}

void Tolva_Cursor::Update(float fDeltaX, float fDeltaY, unsigned int uIndex)
{
    using namespace Tolva_Cursor_Local;
    if (uIndex >= kuNumCursors || !HasView())
        return;
    Tolva_Cursor_PosInfo& xCursor = s_axCursorPosInfo[uIndex];
    float const fOldX = xCursor.m_fX;
    float const fOldY = xCursor.m_fY;
    // An inactive pointer skips the addition but still passes through FinishMove, which clamps it
    // and clears its warped flag.
    if (xCursor.m_bActive)
    {
        // 96 pixels in a 1920 pixel view at scale 2 move the pointer by 0.1.
        xCursor.m_fX += fDeltaX / GetViewWidth() * xCursor.m_fScale;
        xCursor.m_fY += fDeltaY / GetViewHeight() * xCursor.m_fScale;
    }
    FinishMove(xCursor, fOldX, fOldY);
}

void Tolva_Cursor::UpdateAbs(float fX, float fY, unsigned int uIndex)
{
    using namespace Tolva_Cursor_Local;
    if (uIndex >= kuNumCursors || !HasView())
        return;
    Tolva_Cursor_PosInfo& xCursor = s_axCursorPosInfo[uIndex];
    float const fOldX = xCursor.m_fX;
    float const fOldY = xCursor.m_fY;
    // Neither the scale nor the active flag plays a part here; pixel 480 of 1920 becomes 0.25.
    xCursor.m_fX = fX / GetViewWidth();
    xCursor.m_fY = fY / GetViewHeight();
    FinishMove(xCursor, fOldX, fOldY);
}

// Needs no range check because SetCursorIndex limits the index and Test_Reset sets it to 0.
Tolva_Cursor_PosInfo& Tolva_Cursor::Selected() { return s_axCursorPosInfo[s_uCurrentCursorIndex]; }

void Tolva_Cursor::SetCursorActive(bool bActive, unsigned int uIndex)
{
    if (uIndex < kuNumCursors)
        s_axCursorPosInfo[uIndex].m_bActive = bActive;
}

void Tolva_Cursor::SetCursorPosition(float fX, float fY, unsigned int uIndex)
{
    if (uIndex >= kuNumCursors)
        return;
    s_axCursorPosInfo[uIndex].m_fX = fX;
    s_axCursorPosInfo[uIndex].m_fY = fY;
}

void Tolva_Cursor::SetCursorIndex(unsigned int uIndex)
{
    s_uCurrentCursorIndex = uIndex < kuNumCursors ? uIndex : kuNumCursors - 1;
}

void Tolva_Cursor::GetScreenSpaceCoords(int& iX, int& iY)
{
    Tolva_Cursor_PosInfo const& xCursor = Selected();
    ConvertCoordsToScreenSpace(xCursor.m_fX, xCursor.m_fY, iX, iY);
}

void Tolva_Cursor::GetScreenSpaceCoords(float& fX, float& fY)
{
    int iX = 0;
    int iY = 0;
    GetScreenSpaceCoords(iX, iY);
    fX = static_cast<float>(iX);
    fY = static_cast<float>(iY);
}

void Tolva_Cursor::ConvertCoordsToScreenSpace(float fX, float fY, int& iX, int& iY)
{
    // Serves positions and movements alike, so nothing is clamped and negative results are valid.
    // 0.5 of a 1365 pixel view is 682.5 and gives 683.
    iX = Tolva_Cursor_Local::RoundToPixel(fX * GetViewWidth());
    iY = Tolva_Cursor_Local::RoundToPixel(fY * GetViewHeight());
}

void Tolva_Cursor::ConvertCoordsFromScreenSpace(int iX, int iY, float& fX, float& fY)
{
    using namespace Tolva_Cursor_Local;
    if (!HasView())
    {
        fX = 0.0f;
        fY = 0.0f;
        return;
    }
    fX = static_cast<float>(iX) / GetViewWidth();
    fY = static_cast<float>(iY) / GetViewHeight();
    ClampToDisplay(fX, fY);
}

void Tolva_Cursor::SetScreenSpaceCoords(int iX, int iY)
{
    using namespace Tolva_Cursor_Local;
    // Tested here as well because the conversion answers 0, 0 without a view, which would throw
    // the pointer into the corner.
    if (!HasView())
        return;
    float fX = 0.0f;
    float fY = 0.0f;
    ConvertCoordsFromScreenSpace(iX, iY, fX, fY);
    Tolva_Cursor_PosInfo& xCursor = Selected();
    // Compares with the old position, so it must precede the writes below. Placing the pointer on
    // the same spot again leaves its idle time running.
    if (std::fabs(fX - xCursor.m_fX) > kfStillThreshold || std::fabs(fY - xCursor.m_fY) > kfStillThreshold)
        xCursor.m_fIdleTime = 0.0f;
    // The accumulators are left alone, so this jump appears in neither the delta nor the velocity.
    // The warped flag stays set until the next Update or UpdateAbs for this pointer.
    xCursor.m_fX = fX;
    xCursor.m_fY = fY;
    xCursor.m_bWarped = true;
}

void Tolva_Cursor::GetScreenSpaceDeltas(int& iDeltaX, int& iDeltaY)
{
    Tolva_Cursor_PosInfo const& xCursor = Selected();
    // A movement of less than half a pixel reads as 0; -0.01 across 1920 pixels is -19.2 and reads
    // as -19.
    ConvertCoordsToScreenSpace(xCursor.m_fDeltaX, xCursor.m_fDeltaY, iDeltaX, iDeltaY);
}

void Tolva_Cursor::GetScreenSpaceVelocity(float& fVelocityX, float& fVelocityY)
{
    Tolva_Cursor_PosInfo const& xCursor = Selected();
    fVelocityX = xCursor.m_fVelocityX * GetViewWidth();
    fVelocityY = xCursor.m_fVelocityY * GetViewHeight();
}

bool Tolva_Cursor::InsideScreenSpace(Tolva_Vector_2 const& xPosition, float fWidth, float fHeight)
{
    return InsideScreenSpace(
        Tolva_Bounding_Rectangle(xPosition.x, xPosition.y, xPosition.x + fWidth, xPosition.y + fHeight));
}

bool Tolva_Cursor::InsideScreenSpace(Tolva_Bounding_Rectangle const& xRectangle)
{
    int iX = 0;
    int iY = 0;
    GetScreenSpaceCoords(iX, iY);
    float const fX = static_cast<float>(iX);
    float const fY = static_cast<float>(iY);
    // With every edge included, two rectangles that share an edge both contain a pointer on it.
    return xRectangle.x0 <= fX && fX <= xRectangle.x1 && xRectangle.y0 <= fY && fY <= xRectangle.y1;
}

void Tolva_Cursor::SetCursorOffscreen(bool bOffscreen, unsigned int uIndex)
{
    if (uIndex >= kuNumCursors)
        return;
    Tolva_Cursor_PosInfo& xCursor = s_axCursorPosInfo[uIndex];
    // Coming back: the jump to wherever it reappears is not a drag.
    if (xCursor.m_bOffscreen && !bOffscreen)
        xCursor.m_bWarped = true;
    xCursor.m_bOffscreen = bOffscreen;
}

bool Tolva_Cursor::IsCursorOffscreen() { return Selected().m_bOffscreen; }

void Tolva_Cursor::SetConsumedByControlMap(bool bConsumed)
{
    Selected().m_bConsumedByControlMap = bConsumed;
}

bool Tolva_Cursor::IsConsumedByControlMap() { return Selected().m_bConsumedByControlMap; }

void Tolva_Cursor::ResetConsumedByControlMap()
{
    for (Tolva_Cursor_PosInfo& xCursor : s_axCursorPosInfo)
        xCursor.m_bConsumedByControlMap = false;
}

// Zero while there is no viewport, so code that divides by it checks HasView first.
float Tolva_Cursor::GetViewWidth() { return static_cast<float>(Tolva_Viewport::GetWidth()); }
float Tolva_Cursor::GetViewHeight() { return static_cast<float>(Tolva_Viewport::GetHeight()); }

Tolva_Cursor_RenderInfo const* Tolva_Cursor::AddCursorType(unsigned int uHash, Tolva_Cursor_RenderInfo const& xInfo)
{
    Tolva_Cursor_RenderInfo* pxStored = s_xCursorTree.Insert(uHash);
    if (pxStored)
        *pxStored = xInfo;
    return pxStored;
}

void Tolva_Cursor::SetTypeByHash(unsigned int uHash)
{
    // Zero is handled before the lookup, so an image stored under hash 0 cannot be selected.
    if (uHash == 0)
    {
        s_uCurrentCursorHash = 0;
        s_pxCurrentCursor = nullptr;
        return;
    }
    if (Tolva_Cursor_RenderInfo const* pxInfo = s_xCursorTree.Find(uHash))
    {
        // Hash and record change together, so the two getters agree.
        s_uCurrentCursorHash = uHash;
        s_pxCurrentCursor = pxInfo;
    }
}

void Tolva_Cursor::GetLOSDirection(Tolva_Vector_3& xDirection)
{
    Tolva_Cursor_PosInfo const& xCursor = Selected();
    GetLOSDirectionFromCoords(xCursor.m_fX, xCursor.m_fY, xDirection);
}

void Tolva_Cursor::GetLOSDirectionFromCoords(float fX, float fY, Tolva_Vector_3& xDirection)
{
    Tolva_CameraData const* pxCamera = &Tolva_Camera::GetCurrentCamera();
    // The negated comparisons also catch values that are not numbers and keep the divisions below
    // away from zero.
    if (!pxCamera || !(pxCamera->m_xViewingArea.m_fWidthScale > 0.0f) ||
        !(pxCamera->m_xViewingArea.m_fHeightScale > 0.0f))
    {
        xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return;
    }
    Tolva_ViewingArea const& xArea = pxCamera->m_xViewingArea;
    // Maps the position to -0.5..0.5 within the camera's viewing area, then scales by the
    // half-angle tangent. With z at 0.5 the edges lie exactly on the field of view: offset 0,
    // scale 1 and tangent 1 put x = 1 at 0.5, which is 45 degrees to the right.
    float const fGX = ((fX - xArea.m_fXOffset) / xArea.m_fWidthScale - 0.5f) * pxCamera->m_fTanHalfHorizontalFOV;
    float const fGY = ((fY - xArea.m_fYOffset) / xArea.m_fHeightScale - 0.5f) * pxCamera->m_fTanHalfVerticalFOV;
    xDirection = Tolva_Vector_3(fGX, fGY, 0.5f);
    xDirection.Normalise();
}

void Tolva_Cursor::Render()
{
    if (!s_pxCurrentCursor || s_bHideCursor)
        return;
    Tolva_Cursor_RenderInfo const& xImage = *s_pxCurrentCursor;
    // This quad is shared, so each value the draw relies on is set anew; colour and texture are
    // written even when the off-screen test then ends the call.
    Tolva_Overlay_Quad& xQuad = Tolva_Render::Overlay;
    xQuad.m_auColour[0] = 0xFFFFFFFF;
    xQuad.m_iTextureIndex = xImage.m_iTextureHandle;
    Tolva_Cursor_PosInfo const& xCursor = Selected();
    if (xCursor.m_bOffscreen)
        return;
    // The last two arguments are extents, hence the differences of the texture edges.
    xQuad.SetRectUV(xImage.m_fTextureLeft, xImage.m_fTextureTop, xImage.m_fTextureRight - xImage.m_fTextureLeft,
                    xImage.m_fTextureBottom - xImage.m_fTextureTop);
    // The pointed pixel, truncated, less the hot spot.
    float const fLeft = static_cast<float>(static_cast<int>(xCursor.m_fX * GetViewWidth())) - xImage.m_fHotSpotX;
    // Truncation can differ by one from the rounded pixel queries: 0.25 of 1050 is 262.5, drawn
    // from 262 but reported as 263. A hot spot of 4 then puts the top edge at 258.
    float const fTop = static_cast<float>(static_cast<int>(xCursor.m_fY * GetViewHeight())) - xImage.m_fHotSpotY;
    xQuad.SetRectXY(fLeft, fTop, xImage.m_fWidth, xImage.m_fHeight);
    xQuad.Render(true);
}
