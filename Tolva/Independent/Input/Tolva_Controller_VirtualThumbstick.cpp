/*
 * Internal_Update drives the stick through two paths. While idle it scans the cursors for a newly
 * landed touch, places the origin and calls Activate; while active it selects the captured cursor
 * again and turns its offset into key values. GetRenderQuads later reads those keys back to place
 * the knob, so it shows the result of the last update. The cursor queries act on whichever cursor
 * is selected in Tolva_Cursor, so selecting comes before asking. Size, dead zone, origin behaviour
 * and the activation callback are static and shared by every stick.
 */
#include "Tolva/Independent/Input/Tolva_Controller_VirtualThumbstick.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"
#include "Tolva/Independent/RUVO/Tolva_Viewport.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <cmath>

// In pixels, and used as a radius: GetRenderQuads draws the base twice this wide and high.
float Tolva_Controller_VirtualThumbstick::s_fVirtualStickSize = 96.0f;
// Only reported through GetDeadZoneForKey. Internal_Update stores key values without applying it,
// so small offsets remain visible in GetKeyValue.
float Tolva_Controller_VirtualThumbstick::s_fDeadZone = 0.25f;
Tolva_Controller_VirtualThumbstick::ORIGIN_BEHAVIOUR Tolva_Controller_VirtualThumbstick::s_eOriginBehaviour =
    ORIGIN_AT_TOUCH_AND_DRAGGED;
Tolva_Controller_VirtualThumbstick::MayActivate Tolva_Controller_VirtualThumbstick::s_xMayActivate = nullptr;

Tolva_Controller_VirtualThumbstick::Tolva_Controller_VirtualThumbstick(unsigned int uControllerIndex,
                                                                       unsigned int uDeviceType)
    : Tolva_Controller(uControllerIndex, kuNumKeys, uDeviceType)
{
    // The area is worked out from the viewport size at this moment and is not recomputed by
    // updates; after a resize one of the SetActiveArea methods has to be called again.
    SetActiveAreaToLeftHalf();
}

bool Tolva_Controller_VirtualThumbstick::GetRelatedAxisPair(unsigned int uKey, unsigned int& ruFirst,
                                                             unsigned int& ruSecond) const
{
    if (uKey == 1 || uKey == 2)
    {
        // Vertical keys answer with the horizontal pair and the other way round, with the half for
        // negative screen offsets first: left before right here, up before down below.
        ruFirst = 4;
        ruSecond = 3;
        return true;
    }
    if (uKey == 3 || uKey == 4)
    {
        ruFirst = 2;
        ruSecond = 1;
        return true;
    }
    // Key 0 and keys from 5 up belong to no axis; the two outputs are left unwritten.
    return false;
}

void Tolva_Controller_VirtualThumbstick::SetActiveAreaToLeftHalf()
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    m_xActiveArea = Tolva_Bounding_Rectangle(1.0f, 1.0f, fWidth * 0.5f - 2.0f, fHeight - 2.0f);
}

void Tolva_Controller_VirtualThumbstick::SetActiveAreaToRightHalf()
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    // At 1920 by 1080 this spans x 961 to 1919, while the left half ends at 958, so two sticks
    // using the halves do not compete for a touch.
    m_xActiveArea = Tolva_Bounding_Rectangle(fWidth * 0.5f + 1.0f, 1.0f, fWidth - 1.0f, fHeight - 2.0f);
}

void Tolva_Controller_VirtualThumbstick::SetActiveAreaToWholeScreen()
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    m_xActiveArea = Tolva_Bounding_Rectangle(1.0f, 1.0f, fWidth - 2.0f, fHeight - 2.0f);
}

void Tolva_Controller_VirtualThumbstick::SetActiveAreaToQuadrant(bool bTop, bool bLeft)
{
    float const fWidth = static_cast<float>(Tolva_Viewport::GetWidth());
    float const fHeight = static_cast<float>(Tolva_Viewport::GetHeight());
    float const fSize = s_fVirtualStickSize;
    // The edges facing the screen centre are pulled back by the stick size, so a base opened at a
    // touch does not cross the middle. With width 1920 and size 96 the left area ends at 863, and
    // 863 + 96 = 959 stays below 960.
    m_xActiveArea.x0 = bLeft ? 1.0f : fWidth * 0.5f + fSize + 1.0f;
    m_xActiveArea.y0 = bTop ? 1.0f : fHeight * 0.5f + fSize + 1.0f;
    m_xActiveArea.x1 = (bLeft ? fWidth * 0.5f - fSize : fWidth) - 1.0f;
    m_xActiveArea.y1 = (bTop ? fHeight * 0.5f - fSize : fHeight) - 1.0f;
}

void Tolva_Controller_VirtualThumbstick::SetDeadZone(float fDeadZone)
{
    s_fDeadZone = fDeadZone < 0.0f ? 0.0f : fDeadZone > 0.5f ? 0.5f : fDeadZone;
}

void Tolva_Controller_VirtualThumbstick::ClearKeys()
{
    for (unsigned int uKey = 1; uKey < kuNumKeys; ++uKey)
        SetKeyValue(uKey, 0.0f);
}

void Tolva_Controller_VirtualThumbstick::Activate()
{
    // Takes the cursor selected at the time of the call, so an outside caller must select the
    // wanted one first.
    m_iCapturedCursor = static_cast<int>(Tolva_Cursor::GetCursorIndex());
    m_bActive = true;
    m_bActivatedThisFrame = true;
}

void Tolva_Controller_VirtualThumbstick::Deactivate()
{
    // A finger still down is not captured again by the next update, because its seen flag from the
    // last update is still set.
    m_bActive = false;
    m_iCapturedCursor = -1;
    ClearKeys();
}

void Tolva_Controller_VirtualThumbstick::Internal_Update()
{
    // Returns before any cursor is selected, and the seen flags keep the values of the last
    // enabled update.
    if (!m_bEnabled)
    {
        ClearKeys();
        m_bActive = false;
        return;
    }
    float const fSize = s_fVirtualStickSize;
    if (m_bActive)
    {
        m_bActivatedThisFrame = false;
        // A missing capture (-1) falls back to cursor 0; cast directly it would become a huge
        // index.
        unsigned int const uCursor = static_cast<unsigned int>(m_iCapturedCursor < 0 ? 0 : m_iCapturedCursor);
        Tolva_Cursor::SetCursorIndex(uCursor);
        if (Tolva_Cursor::IsConsumedByControlMap() || Tolva_Cursor::IsCursorOffscreen() ||
            Tolva_CommandConsole::IsHandlingInput())
        {
            // Losing the touch zeroes the keys in this same update. The captured index is reset to
            // -1 by the next idle update.
            m_bActive = false;
            ClearKeys();
        }
        else
        {
            float fX, fY;
            Tolva_Cursor::GetScreenSpaceCoords(fX, fY);
            float fDX = fX - m_fOriginX;
            float fDY = fY - m_fOriginY;
            float fLength = std::sqrt(fDX * fDX + fDY * fDY);
            if (s_eOriginBehaviour == ORIGIN_AT_TOUCH_AND_DRAGGED && fLength > fSize)
            {
                // The origin follows a finger that went past the stick's edge.
                float const fMove = (fLength - fSize) / fLength;
                // With size 96 and a touch 144 pixels to the right, fMove is 48 / 144, the origin
                // moves 48 pixels and the remaining offset is 96, which is full deflection.
                m_fOriginX += fDX * fMove;
                m_fOriginY += fDY * fMove;
                fDX = fX - m_fOriginX;
                fDY = fY - m_fOriginY;
                fLength = std::sqrt(fDX * fDX + fDY * fDY);
            }
            // A touch exactly on the origin has no direction; skipping the division keeps the
            // offset at 0 instead of producing NaN.
            float const fNX = fLength > 0.0f ? fDX / fLength : fDX;
            float const fNY = fLength > 0.0f ? fDY / fLength : fDY;
            // Deflection from 0 to 1. An offset of (48, -36) has length 60, so fT is 0.625 and the
            // output (0.5, -0.375): key 3 gets 0.5 and key 2 gets 0.375.
            float const fT = (fLength < fSize ? fLength : fSize) / (fSize > 0.0f ? fSize : 1.0f);
            float const fOutX = fNX * fT;
            float const fOutY = fNY * fT;
            // All four halves are written each time, so reversing direction clears the half that
            // was held before.
            SetKeyValue(1, fOutY > 0.0f ? fOutY : 0.0f);
            SetKeyValue(2, fOutY < 0.0f ? -fOutY : 0.0f);
            SetKeyValue(3, fOutX > 0.0f ? fOutX : 0.0f);
            SetKeyValue(4, fOutX < 0.0f ? -fOutX : 0.0f);
        }
    }
    else
    {
        m_iCapturedCursor = -1;
        ClearKeys();
        for (unsigned int uCursor = 0; uCursor < Tolva_Cursor::kuNumCursors; ++uCursor)
        {
            Tolva_Cursor::SetCursorIndex(uCursor);
            // The seen flag rejects a finger that was already down, so sliding into the area does
            // not capture it.
            if (m_abCursorSeenOnScreen[uCursor] || Tolva_Cursor::IsConsumedByControlMap() ||
                Tolva_Cursor::IsCursorOffscreen() || Tolva_CommandConsole::IsHandlingInput() ||
                !Tolva_Cursor::InsideScreenSpace(m_xActiveArea))
                continue;
            float fX, fY;
            Tolva_Cursor::GetScreenSpaceCoords(fX, fY);
            if (s_eOriginBehaviour != ORIGIN_FIXED)
                SetOrigin(fX, fY);
            Tolva_Cursor_PosInfo const& rxInfo = Tolva_Cursor::GetCursorPosInfo(uCursor);
            if (!s_xMayActivate || s_xMayActivate(rxInfo.m_fX, rxInfo.m_fY))
                Activate();
            // Only the first cursor that passes the tests is considered. One refused by the
            // callback also ends the scan and is marked as seen below, so holding it down does not
            // ask again.
            break;
        }
    }
    // Has to follow the scan, which compares against the previous update; refreshed earlier, every
    // new touch would already look old. The array has five entries, which bounds kuNumCursors.
    for (unsigned int uCursor = 0; uCursor < Tolva_Cursor::kuNumCursors; ++uCursor)
        m_abCursorSeenOnScreen[uCursor] = !Tolva_Cursor::GetCursorPosInfo(uCursor).m_bOffscreen;
    Tolva_Cursor::SetCursorIndex(0);
}

bool Tolva_Controller_VirtualThumbstick::GetRenderQuads(unsigned int uInactiveColour, RenderQuads& rxQuads) const
{
    if (!m_bEnabled || Tolva_Render::GetNumCutscenesControllingCamera() != 0)
        return false;
    unsigned int uColour = 0xFFFFFFFFu;
    if (!m_bActive)
    {
        // Colour 0 hides an idle stick whose origin moves with the touch, but a fixed stick is
        // still drawn, in white.
        if (uInactiveColour == 0 && s_eOriginBehaviour != ORIGIN_FIXED)
            return false;
        uColour = uInactiveColour == 0 ? 0xFFFFFFFFu : uInactiveColour;
    }
    float const fSize = s_fVirtualStickSize;
    rxQuads.afBase[0] = m_fOriginX - fSize;
    rxQuads.afBase[1] = m_fOriginY - fSize;
    rxQuads.afBase[2] = rxQuads.afBase[3] = 2.0f * fSize;
    // The knob is half as wide as the base, and its centre lies at the origin plus size times axis
    // value. Origin x 200, size 96 and right 0.5 give a left edge of 200 and a centre of 248.
    rxQuads.afKnob[0] = m_fOriginX - fSize * 0.5f + fSize * (GetKeyValue(3) - GetKeyValue(4));
    rxQuads.afKnob[1] = m_fOriginY - fSize * 0.5f + fSize * (GetKeyValue(1) - GetKeyValue(2));
    rxQuads.afKnob[2] = rxQuads.afKnob[3] = fSize;
    rxQuads.uColour = uColour;
    return true;
}

void Tolva_Controller_VirtualThumbstick::Render(unsigned int, unsigned int, unsigned int uInactiveColour) const
{
    RenderQuads xQuads;
    if (!GetRenderQuads(uInactiveColour, xQuads))
        return;
    // Both tiles come from the tiled-texture atlases, which are not loaded on
    // this build yet: a missing tile is skipped, so nothing is drawn.
}

void Tolva_Controller_VirtualThumbstick::AddConsoleCmdsAndVars()
{
    // The console gets the variable's address, so its limits repeat the range that SetDeadZone
    // clamps to.
    Tolva_CommandConsole::AddVar(L"Input.VirtualThumbstickDeadzone", &s_fDeadZone, 0.0f, 0.5f);
}
