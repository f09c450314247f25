/*
 * Turns touches into action values, with one mapping class per gesture and a factory that builds
 * most of them from a setup. An UpdateValue that can fire starts with BeginUpdate, reads keys and
 * cursors, advances its own timers or phases, and writes 0 or 1. State kept from the previous
 * update supplies the press and release edges, so updates are meant to come once a frame. The
 * coordinate getters only report what the last updates stored. The selected cursor is state shared
 * by all kinds, which is why loops that change it put cursor 0 back.
 */
#include "Tolva/Independent/Input/Tolva_ControlMapping_Cursor.h"

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <cmath>
#include <new>
#include <vector>

namespace
{
// A menu item that takes no touches carries this modifier in this state.
constexpr unsigned int kuNoTouchModifierType = 15;
constexpr unsigned int kuNoTouchModifierState = 2;

void CursorPosition(unsigned int uCursor, float& rfX, float& rfY)
{
    rfX = Tolva_Cursor::GetCursorPosInfo(uCursor).m_fX;
    rfY = Tolva_Cursor::GetCursorPosInfo(uCursor).m_fY;
}

// Changes the selected cursor and leaves it changed, unlike CursorPosition, which reads by index.
// Callers select cursor 0 again after their loop.
void CursorScreen(unsigned int uCursor, int& riX, int& riY)
{
    Tolva_Cursor::SetCursorIndex(uCursor);
    Tolva_Cursor::GetScreenSpaceCoords(riX, riY);
}

bool CursorOnScreen(unsigned int uCursor)
{
    return !Tolva_Cursor::GetCursorPosInfo(uCursor).m_bOffscreen;
}

// Pixels to normalised units by magnitude, keeping the sign.
float PixelsToNormalised(float fPixels, bool bHorizontal)
{
    float fX = 0.0f, fY = 0.0f;
    // The fraction is dropped before the sign is put back: -12.7 is converted as 12 and then
    // negated, and anything under one pixel becomes 0.
    int const iMagnitude = static_cast<int>(std::fabs(fPixels));
    Tolva_Cursor::ConvertCoordsFromScreenSpace(bHorizontal ? iMagnitude : 0, bHorizontal ? 0 : iMagnitude, fX, fY);
    float const fValue = bHorizontal ? fX : fY;
    return fPixels < 0.0f ? -fValue : fValue;
}
} // namespace

// ---- shared --------------------------------------------------------------------------

bool Tolva_ControlMapping_Touch::BeginUpdate(bool bActive, float& rfValue)
{
    rfValue = 0.0f;
    SetArmed(bActive);
    // Only an inactive mapping with the keep-value flag stops here. An inactive one without it
    // still runs its whole update, so its timers and edges keep following the fingers.
    return bActive || !(m_uFlags & kuFlagKeepValue);
}

bool Tolva_ControlMapping_Touch::IsKeyHeld(unsigned int uKey) const
{
    // With key 0 the press and tap kinds depend on the cursor being on screen alone.
    return uKey == 0 || GetNormalisedKeyValue(uKey) > 0.0f;
}

float Tolva_ControlMapping_Touch::FrameTime()
{
    return Tolva_Timers::GetFrameTime();
}

float Tolva_ControlMapping_Touch::HoldOutput(unsigned int uHoldType, bool bNow, bool bBefore)
{
    // The two edge types compare this frame with the last, so the caller must store its state
    // after this call, not before. An unknown hold type gives 0.
    switch (uHoldType)
    {
    case eKEY_HOLD_WHILE_HELD: return bNow ? 1.0f : 0.0f;
    case eKEY_HOLD_INVERTED: return bNow ? 0.0f : 1.0f;
    case eKEY_HOLD_ON_PRESS: return bNow && !bBefore ? 1.0f : 0.0f;
    case eKEY_HOLD_ON_RELEASE: return !bNow && bBefore ? 1.0f : 0.0f;
    default: return 0.0f;
    }
}

// ---- cursor position -----------------------------------------------------------------

unsigned int Tolva_ControlMapping_CursorPosition::s_uTimeStampOfResolutionChange = 0;
// While this is null no cursor is refused.
Tolva_ControlMapping_CursorPosition::MayActivate Tolva_ControlMapping_CursorPosition::s_xMayActivate = nullptr;

namespace
{
// The cursors bound to a menu item, so that a page about to go can unbind them.
std::vector<Tolva_ControlMapping_CursorPosition*>& CursorPositionBoundItems()
{
    // Holds plain pointers and owns nothing. A mapping is listed exactly while its m_pxItem is
    // set; ForgetItemsUnder follows that pointer without a null test, so both must change
    // together.
    static std::vector<Tolva_ControlMapping_CursorPosition*> ls_xBound;
    return ls_xBound;
}
} // namespace

// Both hashes stay 0 here, which keeps UpdateValue from ever replacing the rectangle with a
// looked-up one.
Tolva_ControlMapping_CursorPosition::Tolva_ControlMapping_CursorPosition(Tolva_Bounding_Rectangle const& xRect,
                                                                         unsigned int uHoldType)
    : m_xRect(xRect), m_uHoldType(uHoldType)
{
}

Tolva_ControlMapping_CursorPosition::Tolva_ControlMapping_CursorPosition(unsigned int uPageHash,
                                                                         unsigned int uItemHash,
                                                                         unsigned int uHoldType, bool bBindItem)
    : m_uPageHash(uPageHash), m_uItemHash(uItemHash), m_uHoldType(uHoldType),
      m_uResolutionTimeStamp(s_uTimeStampOfResolutionChange)
{
    // Gives the rectangle a defined value that no cursor can be inside, should the item not be
    // found.
    SetEmptyRect();
    if (bBindItem)
    {
        m_pxItem = Tolva_GUIMenu_System::FindRootObjectOnMenuPage(uPageHash, uItemHash);
        // If the search fails the mapping is not listed and behaves like a looked-up one, trying
        // the hashes again after a resolution change.
        if (m_pxItem)
            CursorPositionBoundItems().push_back(this);
        SetRectFromGUIMenuItem(m_pxItem);
    }
    else
    {
        SetRectFromGUIMenuItem(uPageHash, uItemHash);
    }
}

Tolva_ControlMapping_CursorPosition::~Tolva_ControlMapping_CursorPosition()
{
    // A destroyed mapping left in the list would be followed by the next ForgetItemsUnder.
    if (m_pxItem)
        std::erase(CursorPositionBoundItems(), this);
}

void Tolva_ControlMapping_CursorPosition::ForgetItemsUnder(Tolva_GUIMenu_Root const* pxPage)
{
    // Has to run while the page and its items still exist, because the walk below reads their
    // parent pointers.
    std::vector<Tolva_ControlMapping_CursorPosition*>& rxBound = CursorPositionBoundItems();
    std::erase_if(rxBound, [pxPage](Tolva_ControlMapping_CursorPosition* pxCursor) {
        Tolva_GUIMenu_Root const* pxTop = pxCursor->m_pxItem;
        // Climbs from the item until it meets the page or runs out of parents. An item that is the
        // page itself matches at once; one under another page stays bound.
        while (pxTop != pxPage && pxTop->GetParent())
            pxTop = pxTop->GetParent();
        if (pxTop != pxPage)
            return false;
        // With the pointer gone, UpdateValue takes the hash path. The time stamp is not advanced
        // while bound, so a resolution change since construction makes the next updates look the
        // item up again; otherwise the rectangle stays empty until one comes.
        pxCursor->m_pxItem = nullptr;
        pxCursor->SetEmptyRect();
        return true;
    });
}

void Tolva_ControlMapping_CursorPosition::SetEmptyRect()
{
    // Nothing is inside a rectangle whose minimum lies past its maximum.
    m_xRect = Tolva_Bounding_Rectangle(1e30f, 1e30f, -1e30f, -1e30f);
}

void Tolva_ControlMapping_CursorPosition::SetRectFromGUIMenuItem(Tolva_GUIMenu_Root const* pxItem)
{
    SetEmptyRect();
    // Every early return leaves the empty rectangle, so a closed page or a missing item cannot be
    // touched.
    if (!pxItem || !Tolva_GUIMenu_System::IsMenuPageOpen(pxItem->FindOwnerMenu()))
        return;
    // The walk starts at the item itself, so its own hidden flag counts as well as those of its
    // parents.
    for (Tolva_GUIMenu_Root const* pxObject = pxItem; pxObject; pxObject = pxObject->GetParent())
        if (pxObject->GetFlags() & Tolva_GUIMenu_Root::kuFlagHidden)
            return;
    m_xRect = pxItem->GetVirtualScreenRect();
}

void Tolva_ControlMapping_CursorPosition::SetRectFromGUIMenuItem(unsigned int uPageHash, unsigned int uItemHash)
{
    // An item that is not found leaves the rectangle empty. This form takes the rectangle as
    // found, without the open-page and hidden tests of the bound form.
    SetEmptyRect();
    if (Tolva_GUIMenu_Root const* pxObject = Tolva_GUIMenu_System::FindRootObjectOnMenuPage(uPageHash, uItemHash))
        m_xRect = pxObject->GetVirtualScreenRect();
}

void Tolva_ControlMapping_CursorPosition::GUIResolutionChanged()
{
    // Mappings notice the change by comparing their own copy for inequality, so no list of them is
    // needed; two changes within one frame count as one.
    s_uTimeStampOfResolutionChange = Tolva_Timers::GetFrameNumber();
}

void Tolva_ControlMapping_CursorPosition::ResetValue_Internal(bool bClearArmed)
{
    // The timer and last frame's inside state are left alone, so a finger that leaves across a
    // reset still gives a release edge.
    if (bClearArmed)
        SetArmed(false);
}

void Tolva_ControlMapping_CursorPosition::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
        return;
    // Cleared before anything can return, so IsCursorInside does not report an earlier frame's
    // cursors when the item takes no touches.
    for (bool& rbInside : m_abInside)
        rbInside = false;
    // The rectangle: a bound item's every frame; a looked-up one a frame after a resolution change.
    if (m_pxItem)
    {
        SetRectFromGUIMenuItem(m_pxItem);
    }
    else
    {
        if (m_uResolutionTimeStamp != s_uTimeStampOfResolutionChange)
        {
            // This frame only notes the change; the lookup waits for the next update in which the
            // stamp has not moved again. A fixed rectangle has hashes of 0 and just takes the new
            // stamp.
            m_uResolutionTimeStamp = s_uTimeStampOfResolutionChange;
            if (m_uPageHash && m_uItemHash)
                m_bRefreshPending = true;
        }
        else if (m_bRefreshPending)
        {
            SetRectFromGUIMenuItem(m_uPageHash, m_uItemHash);
            m_bRefreshPending = false;
        }
    }

    bool bInside = false;
    for (unsigned int uCursor = 0; uCursor < kuNumCursors; ++uCursor)
    {
        // The off-screen, inside and consumed calls below, and the MayActivate hook, work on the
        // selected cursor, so it must be chosen first.
        Tolva_Cursor::SetCursorIndex(uCursor);
        if (Tolva_Cursor::IsCursorOffscreen() || !Tolva_Cursor::InsideScreenSpace(m_xRect))
            continue;
        if (m_pxItem)
        {
            // For an item with contents, the first contained item is the one asked for the
            // modifier.
            Tolva_GUIMenu_Root const* pxTarget = m_pxItem->GetNumContainerItems() ? m_pxItem->GetContainerItem(0) : m_pxItem;
            Tolva_GUIMenu_Modifier const* pxModifier = pxTarget ? pxTarget->FindModifier(kuNoTouchModifierType) : nullptr;
            if (pxModifier && pxModifier->m_uStateMask == kuNoTouchModifierState)
            {
                // This way out must restore cursor 0 too. The output stays at the 0 set by
                // BeginUpdate, while the timer and m_bInsideLastFrame are frozen until touches are
                // taken again.
                Tolva_Cursor::SetCursorIndex(0);
                return;   // the item takes no touches now: nothing changes this frame
            }
        }
        // A refused cursor is neither counted as inside nor marked as consumed.
        if (s_xMayActivate && !s_xMayActivate(m_uHoldType == eKEY_HOLD_WHILE_HELD))
            continue;
        m_abInside[uCursor] = true;
        Tolva_Cursor::SetConsumedByControlMap(true);
        bInside = true;
    }
    Tolva_Cursor::SetCursorIndex(0);

    // The timer also runs on the first frame outside, so the release test below still sees how
    // long the touch lasted. It takes a second frame outside in a row to clear it.
    m_fTimer = bInside || m_bInsideLastFrame ? m_fTimer + FrameTime() : 0.0f;
    // A hold time changes the meaning of the types: while-held fires only after it, on-release
    // only for a shorter touch, and the other types give 0. With a hold time of 1 and frames of
    // 0.25, while-held starts on the fifth frame (1.25 > 1); a touch of two frames fires on
    // leaving, at 0.75.
    if (m_fHoldTime <= 0.0f)
        rfValue = HoldOutput(m_uHoldType, bInside, m_bInsideLastFrame);
    else if (m_uHoldType == eKEY_HOLD_WHILE_HELD)
        rfValue = bInside && m_fTimer > m_fHoldTime ? 1.0f : 0.0f;
    else if (m_uHoldType == eKEY_HOLD_ON_RELEASE)
        rfValue = !bInside && m_bInsideLastFrame && m_fTimer < m_fHoldTime ? 1.0f : 0.0f;
    // Stored last, since the timer and both edge tests above need the previous frame's value.
    m_bInsideLastFrame = bInside;
}

void Tolva_ControlMapping_CursorPosition::GetCoords(float& rfX, float& rfY) const
{
    // Reports the middle of the rectangle, not the finger. It is cut to whole pixels first because
    // the conversion takes integers.
    rfX = (m_xRect.x0 + m_xRect.x1) * 0.5f;
    rfY = (m_xRect.y0 + m_xRect.y1) * 0.5f;
    int const iX = static_cast<int>(rfX);
    int const iY = static_cast<int>(rfY);
    Tolva_Cursor::ConvertCoordsFromScreenSpace(iX, iY, rfX, rfY);
}

void Tolva_ControlMapping_CursorPosition::GetScreenSpaceCoords(int& riX, int& riY) const
{
    // For the empty rectangle the huge limits cancel out and the result is pixel (0, 0).
    riX = static_cast<int>((m_xRect.x0 + m_xRect.x1) * 0.5f);
    riY = static_cast<int>((m_xRect.y0 + m_xRect.y1) * 0.5f);
}

// ---- cursor press --------------------------------------------------------------------

Tolva_ControlMapping_CursorPress_DefaultImpl::Tolva_ControlMapping_CursorPress_DefaultImpl(
    Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping_Touch(rxSetup.m_fScale), m_uHoldType(rxSetup.m_uHoldType),
      m_uRequiredCount(rxSetup.m_uCursorCount), m_fHoldTime(rxSetup.m_fHoldTime),
      m_uMovementLimit(rxSetup.m_uPressMovementLimit)
{
    for (unsigned int i = 0; i < kuNumCursors; ++i)
        m_auKeys[i] = rxSetup.m_auKeys[i];
    if (rxSetup.m_bIgnoreDeadZone)
        m_uFlags |= kuFlagIgnoreDeadZone;
}

// Averages the positions of the cursors that were held, either in this frame or in the last one.
// The release case needs the last one, as the lifted fingers no longer count as held now.
void Tolva_ControlMapping_CursorPress_DefaultImpl::Resultant(bool bLastFrame)
{
    float afSum[2] = {};
    int aiSum[2] = {};
    int iCount = 0;
    for (CursorData const& xCursor : m_axCursors)
    {
        if (!(bLastFrame ? xCursor.bHeldLastFrame : xCursor.bHeld))
            continue;
        afSum[0] += xCursor.afPosition[0];
        afSum[1] += xCursor.afPosition[1];
        aiSum[0] += xCursor.aiScreen[0];
        aiSum[1] += xCursor.aiScreen[1];
        ++iCount;
    }
    // Keeps the earlier result and avoids dividing by zero.
    if (iCount == 0)
        return;
    m_afResultant[0] = afSum[0] / static_cast<float>(iCount);
    m_afResultant[1] = afSum[1] / static_cast<float>(iCount);
    // Integer division drops the fraction: 101 and 104 average to 102.
    m_aiResultantScreen[0] = aiSum[0] / iCount;
    m_aiResultantScreen[1] = aiSum[1] / iCount;
}

void Tolva_ControlMapping_CursorPress_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
    {
        // Without this, the first update after a pause could report a release for a match made
        // before it.
        m_bMatchedLastFrame = false;
        return;
    }
    float const fDeltaTime = FrameTime();
    unsigned int uCounting = 0;
    for (unsigned int i = 0; i < kuNumCursors; ++i)
    {
        CursorData& rxCursor = m_axCursors[i];
        // Sliding off screen counts as lifting the finger, even if the key is still down.
        rxCursor.bDown = IsKeyHeld(m_auKeys[i]) && CursorOnScreen(i);
        rxCursor.bHeld = false;
        if (rxCursor.bDown)
        {
            // Positions are refreshed only while down, so after lifting they keep the last touched
            // point, which Resultant(true) then uses.
            CursorPosition(i, rxCursor.afPosition[0], rxCursor.afPosition[1]);
            CursorScreen(i, rxCursor.aiScreen[0], rxCursor.aiScreen[1]);
            if (!rxCursor.bDownLastFrame)
            {
                // Movement is measured from where the finger landed, and this point stays put for
                // the whole touch.
                rxCursor.aiStart[0] = rxCursor.aiScreen[0];
                rxCursor.aiStart[1] = rxCursor.aiScreen[1];
            }
            int const iDX = rxCursor.aiScreen[0] - rxCursor.aiStart[0];
            int const iDY = rxCursor.aiScreen[1] - rxCursor.aiStart[1];
            // The limit itself is allowed: with a limit of 10, a move of (6, 8) is exactly 10 and
            // still counts, while (9, 8) is about 12 and does not. Coming back within the limit
            // starts the timing from 0 again.
            if (std::sqrt(static_cast<float>(iDX * iDX + iDY * iDY)) > static_cast<float>(m_uMovementLimit))
            {
                rxCursor.fTimer = 0.0f;   // a moving finger is no press
            }
            else
            {
                rxCursor.fTimer += fDeltaTime;
                // With a hold time of 0 the finger counts from its first frame.
                rxCursor.bHeld = rxCursor.fTimer >= m_fHoldTime;
            }
        }
        else
        {
            rxCursor.fTimer = 0.0f;
        }
        uCounting += rxCursor.bHeld ? 1u : 0u;
    }
    // CursorScreen has moved the selection to the last finger that was down.
    Tolva_Cursor::SetCursorIndex(0);

    // The count must be exact, so an extra held finger breaks the match. A required count of 0
    // never matches, which makes the inverted type give 1 on each full update.
    bool const bMatched = m_uRequiredCount != 0 && uCounting == m_uRequiredCount;
    rfValue = HoldOutput(m_uHoldType, bMatched, m_bMatchedLastFrame);
    // The position is renewed only when the mapping fires; in between, the getters keep answering
    // with the last one.
    if (rfValue > 0.0f)
    {
        if (m_uHoldType == eKEY_HOLD_WHILE_HELD || m_uHoldType == eKEY_HOLD_ON_PRESS)
            Resultant(false);
        else if (m_uHoldType == eKEY_HOLD_ON_RELEASE)
            Resultant(true);
        else if (m_uHoldType == eKEY_HOLD_INVERTED)
        {
            // The inverted type fires when there is no match, so there is no touch point to
            // report.
            m_afResultant[0] = m_afResultant[1] = 0.0f;
            m_aiResultantScreen[0] = m_aiResultantScreen[1] = 0;
        }
    }
    // Must follow Resultant(true), which reads last frame's held flags.
    for (CursorData& rxCursor : m_axCursors)
    {
        rxCursor.bDownLastFrame = rxCursor.bDown;
        rxCursor.bHeldLastFrame = rxCursor.bHeld;
    }
    m_bMatchedLastFrame = bMatched;
}

void Tolva_ControlMapping_CursorPress_DefaultImpl::GetCoords(float& rfX, float& rfY) const
{
    rfX = m_afResultant[0];
    rfY = m_afResultant[1];
}

void Tolva_ControlMapping_CursorPress_DefaultImpl::GetScreenSpaceCoords(int& riX, int& riY) const
{
    riX = m_aiResultantScreen[0];
    riY = m_aiResultantScreen[1];
}

// ---- cursor tap ------------------------------------------------------------------------

Tolva_ControlMapping_CursorTap_DefaultImpl::Tolva_ControlMapping_CursorTap_DefaultImpl(
    Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping_Touch(rxSetup.m_fScale), m_uTapCount(rxSetup.m_uTapCount),
      m_uRequiredCount(rxSetup.m_uCursorCount), m_fMaxPressTime(rxSetup.m_fMaxPressTime),
      m_fMaxGapTime(rxSetup.m_fMaxGapTime)
{
    for (unsigned int i = 0; i < kuNumCursors; ++i)
        m_auKeys[i] = rxSetup.m_auKeys[i];
    if (rxSetup.m_bIgnoreDeadZone)
        m_uFlags |= kuFlagIgnoreDeadZone;
}

// The flags it counts last from one full update to the next, so the getters see the same count
// UpdateValue fired on.
unsigned int Tolva_ControlMapping_CursorTap_DefaultImpl::CountTapped() const
{
    unsigned int uCount = 0;
    for (CursorData const& xCursor : m_axCursors)
        uCount += xCursor.bTapped ? 1u : 0u;
    return uCount;
}

void Tolva_ControlMapping_CursorTap_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
        return;
    float const fDeltaTime = FrameTime();
    for (unsigned int i = 0; i < kuNumCursors; ++i)
    {
        CursorData& rxCursor = m_axCursors[i];
        bool const bDown = IsKeyHeld(m_auKeys[i]) && CursorOnScreen(i);
        // A tap is true for one update only, so fingers tapping together must complete their taps
        // on the same frame to be counted together.
        rxCursor.bTapped = false;
        if (bDown)
        {
            // Skipped on the frame of lifting, so a completed tap reports the last point touched.
            CursorPosition(i, rxCursor.afPosition[0], rxCursor.afPosition[1]);
            CursorScreen(i, rxCursor.aiScreen[0], rxCursor.aiScreen[1]);
        }
        // Each cursor runs its own cycle. For a double tap: down (phase 1, one tap), up in time
        // (phase 2, no result yet), down again within the gap (phase 1, two taps), up in time, and
        // bTapped is set.
        switch (rxCursor.uPhase)
        {
        case 0:
            if (bDown)
            {
                rxCursor.uPhase = 1;
                rxCursor.uTaps = 1;
                // The timer starts with this frame's time, so it already covers the frame in which
                // the phase began.
                rxCursor.fTimer = fDeltaTime;
            }
            break;
        case 1:
            if (bDown)
            {
                rxCursor.fTimer += fDeltaTime;
            }
            else if (rxCursor.fTimer <= m_fMaxPressTime)
            {
                rxCursor.uPhase = 2;
                rxCursor.fTimer = fDeltaTime;
                // A tap count of 0 acts like 1, since one tap is already recorded here.
                rxCursor.bTapped = rxCursor.uTaps >= m_uTapCount;
            }
            else
            {
                // A press that was too long ends the sequence; phase 0 sets the count back to 1 on
                // the next touch.
                rxCursor.uPhase = 0;
            }
            break;
        default:
            if (!bDown)
            {
                rxCursor.fTimer += fDeltaTime;
            }
            else
            {
                // Too long a gap, or a sequence already complete, starts a new one. A third quick
                // tap on a double-tap mapping is therefore tap one of the next pair, not another
                // hit.
                if (rxCursor.fTimer > m_fMaxGapTime || rxCursor.uTaps >= m_uTapCount)
                    rxCursor.uTaps = 1;
                else
                    ++rxCursor.uTaps;
                rxCursor.uPhase = 1;
                rxCursor.fTimer = fDeltaTime;
            }
            break;
        }
    }
    Tolva_Cursor::SetCursorIndex(0);
    // The number must match exactly, and a required count of 0 never fires.
    if (CountTapped() == m_uRequiredCount && m_uRequiredCount != 0)
    {
        rfValue = 1.0f;
        // All cursors are marked as consumed, including those that took no part in the tap.
        for (unsigned int i = 0; i < kuNumCursors; ++i)
        {
            Tolva_Cursor::SetCursorIndex(i);
            Tolva_Cursor::SetConsumedByControlMap(true);
        }
        Tolva_Cursor::SetCursorIndex(0);
    }
}

void Tolva_ControlMapping_CursorTap_DefaultImpl::GetCoords(float& rfX, float& rfY) const
{
    rfX = rfY = 0.0f;
    unsigned int const uCount = CountTapped();
    // The same test as the one that sets the output, so outside a firing update the answer is (0,
    // 0) rather than a partial average.
    if (uCount == 0 || uCount != m_uRequiredCount)
        return;
    for (CursorData const& xCursor : m_axCursors)
        if (xCursor.bTapped)
        {
            rfX += xCursor.afPosition[0];
            rfY += xCursor.afPosition[1];
        }
    rfX /= static_cast<float>(uCount);
    rfY /= static_cast<float>(uCount);
}

void Tolva_ControlMapping_CursorTap_DefaultImpl::GetScreenSpaceCoords(int& riX, int& riY) const
{
    riX = riY = 0;
    unsigned int const uCount = CountTapped();
    if (uCount == 0 || uCount != m_uRequiredCount)
        return;
    float fX = 0.0f, fY = 0.0f;
    for (CursorData const& xCursor : m_axCursors)
        if (xCursor.bTapped)
        {
            fX += static_cast<float>(xCursor.aiScreen[0]);
            fY += static_cast<float>(xCursor.aiScreen[1]);
        }
    // Rounds to the nearest pixel, where the press kind cuts off: 101 and 104 average to 102.5 and
    // give 103.
    riX = static_cast<int>(std::lround(fX / static_cast<float>(uCount)));
    riY = static_cast<int>(std::lround(fY / static_cast<float>(uCount)));
}

// ---- swipe -------------------------------------------------------------------------------

Tolva_ControlMapping_CursorSwipe_DefaultImpl::Tolva_ControlMapping_CursorSwipe_DefaultImpl(
    Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping_Touch(rxSetup.m_fScale), m_uKey(rxSetup.m_auKeys[0]),
      m_uCursorCount(rxSetup.m_uCursorCount ? rxSetup.m_uCursorCount : 1), m_uDirection(rxSetup.m_uSwipeDirection)
{
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::SwipeBegan(float fX, float fY)
{
    m_bSwiping = true;
    // Start and end are equal at first, so a touch with no further movement has length 0 and fails
    // in SwipeEnded.
    m_afStart[0] = m_afEnd[0] = fX;
    m_afStart[1] = m_afEnd[1] = fY;
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::SwipeChanged(float fX, float fY)
{
    // Only the end moves; the start must stay where the swipe began for the length and direction
    // to be right.
    m_bSwiping = true;
    m_afEnd[0] = fX;
    m_afEnd[1] = fY;
}

bool Tolva_ControlMapping_CursorSwipe_DefaultImpl::SwipeEnded()
{
    // Cleared before the tests, so a rejected swipe is over as well and is not judged again.
    m_bSwiping = false;
    float const fDX = m_afEnd[0] - m_afStart[0];
    float const fDY = m_afEnd[1] - m_afStart[1];
    float const fLength = std::sqrt(fDX * fDX + fDY * fDY);
    // Rejecting short swipes also keeps fLength above zero for the division below.
    if (!(fLength > kfMinimumLength))
        return false;
    // Screen orientation: y grows downwards.
    static float const s_aafDirections[4][2] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
    // Protects the table lookup: only directions 0 to 3, which are right, left, down and up, have
    // a row.
    if (m_uDirection >= 4)
        return false;
    // This is the cosine of the angle between the swipe and the wanted direction, and the limit
    // allows about 38 degrees either way. For right, (0.3, 0.2) gives 0.83 and passes; the
    // diagonal (0.3, 0.3) gives 0.71 and fits no direction.
    float const fDot = (fDX * s_aafDirections[m_uDirection][0] + fDY * s_aafDirections[m_uDirection][1]) / fLength;
    return fDot > kfMinimumDot;
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
        return;
    // One key drives the whole swipe, whatever the number of cursors averaged.
    if (Tolva_Input::IsKeyPressed(GetControllerIndex(), m_uKey))
    {
        float fX = 0.0f, fY = 0.0f;
        // Capped at the number of cursors. The constructor turns a count of 0 into 1, so the
        // average never divides by zero.
        unsigned int const uCount = m_uCursorCount < kuNumCursors ? m_uCursorCount : kuNumCursors;
        for (unsigned int i = 0; i < uCount; ++i)
        {
            float fCX, fCY;
            CursorPosition(i, fCX, fCY);
            fX += fCX;
            fY += fCY;
        }
        fX /= static_cast<float>(uCount);
        fY /= static_cast<float>(uCount);
        if (!m_bSwiping)
            SwipeBegan(fX, fY);
        else
            SwipeChanged(fX, fY);
    }
    else if (m_bSwiping)
    {
        // Judged once, on the first update with the key up, using the end point of the last update
        // with it down. The output is thus 1 for a single update.
        rfValue = SwipeEnded() ? 1.0f : 0.0f;
    }
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::ResetValue_Internal(bool bClearArmed)
{
    // Drops a swipe under way without judging it. If the key is still down, the next update begins
    // a new swipe from the current position.
    m_bSwiping = false;
    m_afStart[0] = m_afStart[1] = m_afEnd[0] = m_afEnd[1] = 0.0f;
    if (bClearArmed)
        SetArmed(false);
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::GetCoords(float& rfX, float& rfY) const
{
    // The end point stays readable after the swipe, until the next one begins or a reset clears
    // it.
    rfX = m_afEnd[0];
    rfY = m_afEnd[1];
}

void Tolva_ControlMapping_CursorSwipe_DefaultImpl::GetScreenSpaceCoords(int& riX, int& riY) const
{
    Tolva_Cursor::ConvertCoordsToScreenSpace(m_afEnd[0], m_afEnd[1], riX, riY);
}

// ---- pinch -------------------------------------------------------------------------------

Tolva_ControlMapping_CursorPinch_DefaultImpl::Tolva_ControlMapping_CursorPinch_DefaultImpl(
    Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping_Touch(rxSetup.m_fScale), m_uHoldType(rxSetup.m_uHoldType), m_uKey(rxSetup.m_auKeys[0])
{
}

void Tolva_ControlMapping_CursorPinch_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
        return;
    // Taken before the state changes below, since HoldOutput needs both values to find the edges.
    bool const bWasActive = m_bPinchActive;
    if (Tolva_Input::IsKeyPressed(GetControllerIndex(), m_uKey))
    {
        float fX0, fY0, fX1, fY1;
        // The pinch is measured between cursors 0 and 1 only, with one key deciding whether it is
        // on.
        CursorPosition(0, fX0, fY0);
        CursorPosition(1, fX1, fY1);
        m_afCentre[0] = (fX0 + fX1) * 0.5f;
        m_afCentre[1] = (fY0 + fY1) * 0.5f;
        float const fDistance = std::sqrt((fX0 - fX1) * (fX0 - fX1) + (fY0 - fY1) * (fY0 - fY1));
        if (m_bPinching)
        {
            // The scale is relative to the start: 0.2 apart at first and 0.3 now gives 1.5. Above
            // 1 the fingers have moved apart, below 1 together.
            m_fScaleValue = std::fabs(m_fStartDistance) < 1e-6f ? 1.0f : fDistance / m_fStartDistance;
        }
        else
        {
            m_bPinchActive = true;
            m_fScaleValue = 1.0f;
            // The floor keeps later divisions away from zero when the fingers start almost
            // touching. A start of 0.05 is stored as 0.1, so 0.15 apart then reads as 1.5.
            m_fStartDistance = fDistance > kfMinimumStartDistance ? fDistance : kfMinimumStartDistance;
        }
    }
    else if (m_bPinching)
    {
        // Centre and scale are left as they were, so whoever reacts to the release can still read
        // the final values.
        m_bPinchActive = false;
    }
    rfValue = HoldOutput(m_uHoldType, m_bPinchActive, bWasActive);
    // Carries the state to the next update, where it separates the first frame of a pinch from the
    // following ones.
    m_bPinching = m_bPinchActive;
}

void Tolva_ControlMapping_CursorPinch_DefaultImpl::GetCoords(float& rfX, float& rfY) const
{
    rfX = m_afCentre[0];
    rfY = m_afCentre[1];
}

void Tolva_ControlMapping_CursorPinch_DefaultImpl::GetScreenSpaceCoords(int& riX, int& riY) const
{
    Tolva_Cursor::ConvertCoordsToScreenSpace(m_afCentre[0], m_afCentre[1], riX, riY);
}

// ---- pan ---------------------------------------------------------------------------------

Tolva_ControlMapping_CursorPan_DefaultImpl::Tolva_ControlMapping_CursorPan_DefaultImpl(
    Tolva_ControlMappingSetup const& rxSetup)
    : Tolva_ControlMapping_Touch(rxSetup.m_fScale), m_uHoldType(rxSetup.m_uHoldType),
      m_uRequiredCount(rxSetup.m_uCursorCount)
{
    for (unsigned int i = 0; i < kuNumCursors; ++i)
        m_auKeys[i] = rxSetup.m_auKeys[i];
    if (rxSetup.m_bIgnoreDeadZone)
        m_uFlags |= kuFlagIgnoreDeadZone;
}

void Tolva_ControlMapping_CursorPan_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    if (!BeginUpdate(bActive, rfValue))
        return;
    unsigned int uCount = 0;
    // Key 0 does not count here, unlike in IsKeyHeld; otherwise unused entries would add to the
    // number of fingers.
    for (unsigned int uKey : m_auKeys)
        uCount += uKey != 0 && GetNormalisedKeyValue(uKey) > 0.0f ? 1u : 0u;
    m_bIsPanning = uCount == m_uRequiredCount;
    // Evaluated before m_bWasPanning is changed on either path below, or the press and release
    // edges would be lost.
    rfValue = HoldOutput(m_uHoldType, m_bIsPanning, m_bWasPanning);
    if (!m_bIsPanning)
    {
        // Start, translation and velocity are kept, so they can still be read when the release
        // fires.
        m_bWasPanning = false;
        return;
    }
    float fX, fY;
    // Reads the selected cursor without choosing one, so it depends on the other kinds leaving
    // cursor 0 selected. Further fingers count towards the match but do not move the pan.
    Tolva_Cursor::GetScreenSpaceCoords(fX, fY);
    if (!m_bWasPanning)
    {
        // The first frame only sets the origin; there is no earlier position in this pan to take a
        // velocity from.
        m_afStart[0] = fX;
        m_afStart[1] = fY;
        m_afTranslation[0] = m_afTranslation[1] = 0.0f;
        m_afVelocity[0] = m_afVelocity[1] = 0.0f;
    }
    else
    {
        float const fDeltaTime = FrameTime();
        m_afTranslation[0] = fX - m_afStart[0];
        m_afTranslation[1] = fY - m_afStart[1];
        // Pixels per second since the previous update: from 100 to 110 in 0.02 seconds is 500. A
        // frame time of 0 gives 0 instead of a division by zero.
        m_afVelocity[0] = fDeltaTime > 0.0f ? (fX - m_afCurrent[0]) / fDeltaTime : 0.0f;
        m_afVelocity[1] = fDeltaTime > 0.0f ? (fY - m_afCurrent[1]) / fDeltaTime : 0.0f;
    }
    // Must come after the velocity, which needs the previous position still in m_afCurrent.
    m_afCurrent[0] = fX;
    m_afCurrent[1] = fY;
    m_bWasPanning = m_bIsPanning;
}

void Tolva_ControlMapping_CursorPan_DefaultImpl::GetCoords(float& rfX, float& rfY) const
{
    Tolva_Cursor::ConvertCoordsFromScreenSpace(static_cast<int>(m_afCurrent[0]), static_cast<int>(m_afCurrent[1]), rfX,
                                               rfY);
}

void Tolva_ControlMapping_CursorPan_DefaultImpl::GetScreenSpaceCoords(int& riX, int& riY) const
{
    riX = static_cast<int>(m_afCurrent[0]);
    riY = static_cast<int>(m_afCurrent[1]);
}

void Tolva_ControlMapping_CursorPan_DefaultImpl::GetTranslationCoords(float& rfX, float& rfY) const
{
    // Each axis is converted on its own. The conversion helper takes the size without its sign and
    // restores the sign afterwards, so leftward and upward moves stay negative.
    rfX = PixelsToNormalised(m_afTranslation[0], true);
    rfY = PixelsToNormalised(m_afTranslation[1], false);
}

void Tolva_ControlMapping_CursorPan_DefaultImpl::GetVelocity(float& rfX, float& rfY) const
{
    // Still a rate per second, only in normalised units; speeds below one pixel per second come
    // out as 0.
    rfX = PixelsToNormalised(m_afVelocity[0], true);
    rfY = PixelsToNormalised(m_afVelocity[1], false);
}

// ---- inert kinds -------------------------------------------------------------------------

void Tolva_ControlMapping_CursorRotation_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    // The armed state still follows bActive, although the output never leaves 0.
    SetArmed(bActive);
    rfValue = 0.0f;
}

void Tolva_ControlMapping_DeviceShake_DefaultImpl::UpdateValue(bool bActive, float& rfValue)
{
    SetArmed(bActive);
    rfValue = 0.0f;
}

// The caller receives a new object to own. Null means either a type not listed here, which
// includes the cursor position kind with its own constructors, or a failed allocation, since the
// nothrow form does not throw; callers must test for it.
Tolva_ControlMapping* Tolva_CreateTouchControlMapping(Tolva_ControlMappingSetup const& rxSetup)
{
    switch (rxSetup.m_uType)
    {
    case TOLVA_CONTROL_MAPPING_CURSOR_TAP: return new (std::nothrow) Tolva_ControlMapping_CursorTap_DefaultImpl(rxSetup);
    case TOLVA_CONTROL_MAPPING_CURSOR_PRESS: return new (std::nothrow) Tolva_ControlMapping_CursorPress_DefaultImpl(rxSetup);
    case TOLVA_CONTROL_MAPPING_CURSOR_PINCH: return new (std::nothrow) Tolva_ControlMapping_CursorPinch_DefaultImpl(rxSetup);
    case TOLVA_CONTROL_MAPPING_CURSOR_PAN: return new (std::nothrow) Tolva_ControlMapping_CursorPan_DefaultImpl(rxSetup);
    case TOLVA_CONTROL_MAPPING_CURSOR_SWIPE: return new (std::nothrow) Tolva_ControlMapping_CursorSwipe_DefaultImpl(rxSetup);
    case TOLVA_CONTROL_MAPPING_CURSOR_ROTATION:
        return new (std::nothrow) Tolva_ControlMapping_CursorRotation_DefaultImpl(rxSetup.m_fScale);
    case TOLVA_CONTROL_MAPPING_DEVICE_SHAKE:
        return new (std::nothrow) Tolva_ControlMapping_DeviceShake_DefaultImpl(rxSetup.m_fScale);
    default: return nullptr;
    }
}
