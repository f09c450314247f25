// The list box's input: keys along the step direction with auto-repeat, the
// scroll controls, touch drags and flings, the scroll bar and the arrows,
// pointer hover and clicks on entries, hot links, clicks and roll-in.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Path.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Interface/Tolva_Cursor.h"

#include <algorithm>
#include <cmath>

namespace Tolva_GUIMenu_ListBox_Input_Local
{
namespace
{
using ListNotify = Tolva_Message_GUIMenu_Notify;

// On a unit direction of exact diagonal both parts are about 0.707, over this limit, so KeysFor
// settles the tie by testing y first.
constexpr float kfListAxisThreshold = 0.7f;
// Measured along the list's direction, in the units of the pointer position. A press that moves
// less than this stays a tap.
constexpr float kfListDragStart = 5.0f;
constexpr float kfListSingleEntryStep = 1.0f / 20.0f;
constexpr unsigned int kuListRootFlagReport = 0x80;
constexpr unsigned int kuListEventScrollStart = 29;
constexpr unsigned int kuListEventScrollEnd = 30;
constexpr unsigned int kuListSoundNavigate = 0;
constexpr unsigned int kuListSoundHotLink = 1;
constexpr unsigned int kuListSoundBlocked = 4;
constexpr unsigned int kuListSoundScrollStart = 6;
constexpr unsigned int kuListSoundScrollEnd = 7;
// What StepBack and StepForward answer for a step they took. The value does not depend on the
// list's direction, unlike uAxisMask.
constexpr unsigned int kuListHandledBack = 0x8000;
constexpr unsigned int kuListHandledForward = 0x10000;

// The list has one owner for the current press, kept in m_uTouchState by both the touch and the
// mouse paths. A new press is taken up only in IDLE. ENDED lasts until the end of the same
// ProcessInputActivity call, which hides the release of a drag, bar or arrow from the entries and
// the hot links.
enum ListTouchState : unsigned int
{
    eLIST_TOUCH_IDLE = 0,
    eLIST_TOUCH_ENDED = 1,
    eLIST_TOUCH_BAR = 2,
    eLIST_TOUCH_INCREMENT = 3,
    eLIST_TOUCH_DECREMENT = 4,
    // Finger down, but not yet moved far enough to scroll. Releasing from here goes straight to
    // IDLE, so the entry under it still gets its tap.
    eLIST_TOUCH_PRESSED = 5,
    eLIST_TOUCH_DRAGGING = 6,
};

// The keys that move the list: pressed and held bits of each end.
struct ListKeys
{
    unsigned int uBackPress = 0;
    unsigned int uBackHeld = 0;
    unsigned int uForwardPress = 0;
    unsigned int uForwardHeld = 0;
    // All four bits of the axis. 0 means the direction picked no axis, and ProcessInputActivity
    // then skips the keys.
    unsigned int uAxisMask = 0;
    bool bHorizontal = false;
};

// Back and forward are relative to the way the list runs. With direction (0, 1) up goes back and
// down goes forward; with (0, -1) the two swap, so a key moves the selection the way it points on
// screen.
ListKeys KeysFor(Tolva_Vector_2 const& rxDirection)
{
    // Up 0x1/0x8000, down 0x2/0x10000, left 0x4/0x20000, right 0x8/0x40000.
    ListKeys xKeys;
    if (std::fabs(rxDirection.y) > kfListAxisThreshold)
    {
        bool const bDown = rxDirection.y > 0.0f;
        xKeys.uBackPress = bDown ? 0x1u : 0x2u;
        xKeys.uBackHeld = bDown ? 0x8000u : 0x10000u;
        xKeys.uForwardPress = bDown ? 0x2u : 0x1u;
        xKeys.uForwardHeld = bDown ? 0x10000u : 0x8000u;
        xKeys.uAxisMask = 0x18003u;
    }
    else if (std::fabs(rxDirection.x) > kfListAxisThreshold)
    {
        bool const bRight = rxDirection.x > 0.0f;
        xKeys.uBackPress = bRight ? 0x4u : 0x8u;
        xKeys.uBackHeld = bRight ? 0x20000u : 0x40000u;
        xKeys.uForwardPress = bRight ? 0x8u : 0x4u;
        xKeys.uForwardHeld = bRight ? 0x40000u : 0x20000u;
        xKeys.uAxisMask = 0x6000Cu;
        xKeys.bHorizontal = true;
    }
    return xKeys;
}

// A position brought into [0, n).
float WrapListPosition(float fValue, float n) { return n > 0.0f ? fValue - std::floor(fValue / n) * n : 0.0f; }

// The entry index at a scroll position: rounded, n meaning 0.
int EntryAtPosition(float fPosition, unsigned int n)
{
    // With n = 5, position 4.4 gives 4, while 4.6 rounds to 5 and comes round to 0. With n = 0 the
    // clamp yields 0, which is also the answer.
    unsigned int uIndex = static_cast<unsigned int>(std::clamp(std::floor(fPosition + 0.5f), 0.0f, static_cast<float>(n)));
    return static_cast<int>(uIndex == n ? 0u : uIndex);
}

bool ContainsPoint(Tolva_GUIMenu_Root const* pxObject, Tolva_Vector_2 const& rxPos) { return pxObject && pxObject->ContainsPos(rxPos); }
} // namespace
} // namespace Tolva_GUIMenu_ListBox_Input_Local

using namespace Tolva_GUIMenu_ListBox_Input_Local;

// ---------------------------------------------------------------- helpers

float Tolva_GUIMenu_Widget_ListBox::GetScaledStepExtent() const
{
    // Template 0's extent as drawn: its local extent at the list's scale.
    Tolva_Bounding_Rectangle const& rxLocal = GetUnscaledLocalBounds();
    // The scale is the ratio of world to local extent on the dominant axis, or 1 when the local
    // extent is zero. A template of 40 in a list drawn at half size with spacing 4 gives 40 * 0.5
    // + 4 = 24.
    Tolva_Bounding_Rectangle const xWorld = GetScaledWorldBounds();
    float const fLocal = IsDominantX() ? rxLocal.GetWidth() : rxLocal.GetHeight();
    float const fWorld = IsDominantX() ? xWorld.GetWidth() : xWorld.GetHeight();
    float const fScale = fLocal > 0.0f ? std::fabs(fWorld / fLocal) : 1.0f;
    return GetTemplateExtent(GetTemplate(0)) * fScale + m_fEntrySpacing;
}

bool Tolva_GUIMenu_Widget_ListBox::IsSingleEntryScroll() const
{
    // The masked comparison holds when kuFlagSelectFirst is set and kuFlagWrap is clear. Here the
    // step keys scroll inside the one entry, as there is no other to select.
    return m_uMaxEntries == 1 && m_uEntryCount == 1 && (m_uListFlags & (kuFlagWrap | kuFlagSelectFirst)) == kuFlagSelectFirst;
}

// Returns the lowest index whose entry contains the point, so the earlier one wins where two
// overlap. Entries with rendering disabled are passed over, and -1 means no hit.
int Tolva_GUIMenu_Widget_ListBox::FirstEntryAt(Tolva_Vector_2 const& rxPos) const
{
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        Tolva_GUIMenu_Widget_ListBoxEntry const& rxEntry = *m_axEntries[u];
        if (!rxEntry.GetFlag(kuFlagRenderingDisabled) && rxEntry.ContainsPos(rxPos))
            return static_cast<int>(u);
    }
    return -1;
}

void Tolva_GUIMenu_Widget_ListBox::ReportSelection()
{
    if (m_uFlags & kuListRootFlagReport)
        SendListMessage(ListNotify::kuDataChange, static_cast<unsigned int>(m_iSelected));
}

// Answers whether a step is due this frame for one direction. ProcessInputActivity calls it for
// back and then forward, and both share one timer; m_iRepeatDirection says whose it is. State 0 is
// off, 1 waits out the initial delay and 2 is repeating.
bool Tolva_GUIMenu_Widget_ListBox::HandleInputAutoRepeat(bool bPressed, bool bHeld, int iDirection)
{
    if (bPressed)
    {
        // A press steps at once and takes the timer over from the other direction. If both are
        // pressed in one frame, the later call, forward, owns the repeat.
        m_uRepeatState = 1;
        m_iRepeatDirection = iDirection;
        m_fRepeatTimer = m_fInitialRepeatDelay;
        return true;
    }
    // Without this test the idle direction's call, whose key is not held, would clear the repeat
    // of the key that is.
    if (m_iRepeatDirection != iDirection)
        return false;
    if (!bHeld)
    {
        m_uRepeatState = 0;
        m_fRepeatTimer = 0.0f;
        return false;
    }
    if (m_uRepeatState == 0)
        return false;
    // The overshoot carries into the next interval: 0.02 left, a frame of 0.05 and a repeat delay
    // of 0.1 leave -0.03 + 0.1 = 0.07.
    m_fRepeatTimer -= m_fDeltaTime;
    if (m_fRepeatTimer >= 0.0f)
        return false;
    // One step a frame at most, however long the frame.
    m_fRepeatTimer = std::max(m_fRepeatTimer + m_fRepeatDelay, 0.0f);
    m_uRepeatState = 2;
    return true;
}

// Has to run before the caller changes m_uTouchState and after any fling velocity is set, since it
// reads both. Arrow presses and taps fall out at the first test.
void Tolva_GUIMenu_Widget_ListBox::TriggerScrollEndEventIfRequired()
{
    if (m_uTouchState != eLIST_TOUCH_BAR && m_uTouchState != eLIST_TOUCH_DRAGGING)
        return;
    // Counted in entries from where the grab or drag began. The fling's share is negative because
    // moving along the direction lowers the scroll position: velocity 200 with a step of 40 adds
    // 200 / 40 / -5 = -1 entry.
    float fDistance = m_fScrollTarget - m_fDragStart;
    float const fStep = GetScaledStepExtent();
    // Where the fling will come to rest.
    if (m_uTouchState == eLIST_TOUCH_DRAGGING && m_fFlingVelocity != 0.0f && fStep > 0.0f)
        fDistance += m_fFlingVelocity / fStep / -5.0f;
    // A scroll that comes back to within half an entry of its start ends without event or sound.
    if (std::fabs(fDistance) < 0.5f)
        return;
    ProcessTriggerEvent(kuListEventScrollEnd, false);
    Tolva_GUIMenu_Audio::Play(kuListSoundScrollEnd, this);
}

void Tolva_GUIMenu_Widget_ListBox::SetMouseOverIndex(unsigned int uIndex)
{
    // Set ahead of the early return, so resting on the same entry still marks the hover as set.
    m_bMouseOverSet = true;
    if (m_iMouseOver == static_cast<int>(uIndex))
        return;
    // Clears the old entry first, so the list does not leave two lit. If the index has no entry,
    // m_iMouseOver stays at -1.
    ClearMouseOverIndex();
    if (Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = GetEntry(uIndex))
    {
        pxEntry->SetMouseOver(true);
        m_iMouseOver = static_cast<int>(uIndex);
    }
}

void Tolva_GUIMenu_Widget_ListBox::ClearMouseOverIndex()
{
    if (m_iMouseOver >= 0)
        if (Tolva_GUIMenu_Widget_ListBoxEntry* pxEntry = GetEntry(static_cast<unsigned int>(m_iMouseOver)))
            pxEntry->SetMouseOver(false);
    m_iMouseOver = -1;
}

// ---------------------------------------------------------------- the steps

void Tolva_GUIMenu_Widget_ListBox::GrabScrollBar(Tolva_Vector_2 const& rxPos)
{
    // A press on one of the bar's container items keeps its distance from the current value, and
    // DragScrollBar adds it back. At value 0.40 pressed at 0.45 the grab is -0.05, so a pointer at
    // 0.65 gives 0.60. A press elsewhere on the bar gives 0, and the value jumps to the pointer.
    // The caller must have checked m_pxScrollBar for null.
    bool bOnChild = false;
    for (unsigned int u = 0; u < m_pxScrollBar->GetNumContainerItems() && !bOnChild; ++u)
        bOnChild = ContainsPoint(m_pxScrollBar->GetContainerItem(u), rxPos);
    m_fScrollBarGrab = bOnChild ? m_pxScrollBar->GetCurrentPathValue() - m_pxScrollBar->GetPathValueNearestPosition(rxPos, true) : 0.0f;
    ProcessTriggerEvent(kuListEventScrollStart, false);
    Tolva_GUIMenu_Audio::Play(kuListSoundScrollStart, this);
    // TriggerScrollEndEventIfRequired measures the distance scrolled from here.
    m_fDragStart = m_fScrollTarget;
    m_uTouchState = eLIST_TOUCH_BAR;
}

void Tolva_GUIMenu_Widget_ListBox::DragList(Tolva_GUIMenu_Input const& rxInput)
{
    float const fStep = GetScaledStepExtent();
    // A finger on the list stops a running fling. TouchInput sets a new velocity only on release.
    m_fFlingVelocity = 0.0f;
    if (!rxInput.bHeldLastFrame)
    {
        m_fDragStart = m_fScrollTarget;
        m_uTouchState = eLIST_TOUCH_PRESSED;
    }
    Tolva_Vector_2 const xMoved(rxInput.xPosition.x - rxInput.xPressStart.x, rxInput.xPosition.y - rxInput.xPressStart.y);
    // Projected on the list's direction, so movement across the list counts for nothing and cannot
    // start a drag.
    float const d = m_xDirection.x * xMoved.x + m_xDirection.y * xMoved.y;
    if (m_uTouchState == eLIST_TOUCH_PRESSED && std::fabs(d) >= kfListDragStart)
    {
        m_uTouchState = eLIST_TOUCH_DRAGGING;
        ProcessTriggerEvent(kuListEventScrollStart, false);
        Tolva_GUIMenu_Audio::Play(kuListSoundScrollStart, this);
    }
    if (m_uTouchState != eLIST_TOUCH_DRAGGING || m_uEntryCount == 0 || fStep <= 0.0f)
        return;
    // Worked out from the start of the press each frame instead of added up, so no error builds
    // up. Starting at 3 with a step of 40, a move of 80 along the direction gives 3 - 2 = 1.
    float const p = m_fDragStart - d / fStep;
    float const n = static_cast<float>(m_uEntryCount);
    if (!(m_uListFlags & kuFlagCarousel))
        m_fScrollTarget = m_fScrollCurrent = std::clamp(p, 0.0f, std::max(CalculateMaxDisplayListOffset(), 0.0f));
    else
    {
        // With wrap and n = 5, a position of -0.5 becomes 4.5, which EntryAtPosition rounds to 5
        // and turns into entry 0.
        m_fScrollCurrent = (m_uListFlags & kuFlagWrap) ? WrapListPosition(p, n) : std::clamp(p, 0.0f, n - 1.0f);
        int const iIndex = EntryAtPosition(m_fScrollCurrent, m_uEntryCount);
        if (iIndex != m_iSelected)
            SetSelectedIndex(iIndex, true);
        // Written after SetSelectedIndex, so the finger's position has the last word on the target
        // while the drag lasts.
        m_fScrollTarget = m_fScrollCurrent;
    }
    UpdateDisplayScrollOffset();
    UpdateMoveDir();
}

void Tolva_GUIMenu_Widget_ListBox::TouchInput(Tolva_GUIMenu_Input const& rxInput, bool& rbBack, bool& rbForward)
{
    // The parts are tried in order: bar, decrement arrow, increment arrow, and last the whole
    // surface of a one-entry list without button settings, which acts as a forward arrow. The
    // arrows only set rbBack or rbForward, so they step through the same StepBack and StepForward
    // as the keys.
    if (rxInput.bHeld && !rxInput.bHeldLastFrame && m_uTouchState == eLIST_TOUCH_IDLE)
    {
        if (m_pxScrollBar && !(m_uListFlags & kuFlagScrollBarNoPointer) && m_pxScrollBar->ContainsPos(rxInput.xPosition))
            GrabScrollBar(rxInput.xPosition);
        else if (ContainsPoint(m_pxDecrement, rxInput.xPosition))
        {
            m_uTouchState = eLIST_TOUCH_DECREMENT;
            rbBack = true;
        }
        else if (ContainsPoint(m_pxIncrement, rxInput.xPosition))
        {
            m_uTouchState = eLIST_TOUCH_INCREMENT;
            rbForward = true;
        }
        else if (m_uMaxEntries == 1 && m_xButtonSettings.GetButtonSettingsCount() == 0)
        {
            m_uTouchState = eLIST_TOUCH_INCREMENT;
            rbForward = true;
        }
    }
    // Tested after the press is assigned, so a press that went to the bar or an arrow cannot also
    // drag the list.
    bool const bDragState =
        m_uTouchState == eLIST_TOUCH_IDLE || m_uTouchState == eLIST_TOUCH_PRESSED || m_uTouchState == eLIST_TOUCH_DRAGGING;
    if (rxInput.bHeld && bDragState && !IsSingleItemListBox() && !AllEntriesVisible())
        DragList(rxInput);
    if (!rxInput.bReleased)
        return;
    // A carousel drops the velocity unless kuFlagKeepFling is set, and then settles below on its
    // selected entry: released at 2.3 with entry 2 selected, its target becomes 2.
    if (m_uTouchState == eLIST_TOUCH_DRAGGING && (!(m_uListFlags & kuFlagCarousel) || (m_uListFlags & kuFlagKeepFling)))
        m_fFlingVelocity = m_xDirection.x * rxInput.xVelocity.x + m_xDirection.y * rxInput.xVelocity.y;
    if ((m_uListFlags & kuFlagCarousel) && m_uEntryCount > 0 && m_fFlingVelocity == 0.0f)
        m_fScrollTarget = static_cast<float>(m_iSelected);
    // EntryPointerInput runs later in the same frame. IDLE lets it treat this release as a tap,
    // while ENDED keeps the end of a scroll from clicking the entry under the finger.
    if (m_uTouchState == eLIST_TOUCH_PRESSED)
        m_uTouchState = eLIST_TOUCH_IDLE;
    else if (m_uTouchState != eLIST_TOUCH_IDLE)
    {
        TriggerScrollEndEventIfRequired();
        m_uTouchState = eLIST_TOUCH_ENDED;
    }
}

// The mouse's counterpart of TouchInput, driven by the click bit in uButtons instead of bHeld.
// Returns kuActionClick when the bar or an arrow takes the click, and 0 otherwise; a click left in
// IDLE is then up for the entries.
unsigned int Tolva_GUIMenu_Widget_ListBox::PointerInput(Tolva_GUIMenu_Input const& rxInput, bool& rbBack, bool& rbForward)
{
    if (!rxInput.bPointerMode)
        return 0;
    if (!(rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick))
    {
        if (m_uTouchState != eLIST_TOUCH_IDLE)
        {
            TriggerScrollEndEventIfRequired();
            m_uTouchState = eLIST_TOUCH_ENDED;
        }
        return 0;
    }
    // While the button stays down its owner is kept, so an arrow steps once per click.
    if (m_uTouchState != eLIST_TOUCH_IDLE)
        return 0;
    if (m_pxScrollBar && !(m_uListFlags & kuFlagScrollBarNoPointer) && m_pxScrollBar->ContainsPos(rxInput.xPosition))
        GrabScrollBar(rxInput.xPosition);
    else if (ContainsPoint(m_pxDecrement, rxInput.xPosition))
    {
        m_uTouchState = eLIST_TOUCH_DECREMENT;
        rbBack = true;
    }
    else if (ContainsPoint(m_pxIncrement, rxInput.xPosition))
    {
        m_uTouchState = eLIST_TOUCH_INCREMENT;
        rbForward = true;
    }
    else if (m_uMaxEntries == 1 && m_xButtonSettings.GetButtonSettingsCount() == 0)
    {
        m_uTouchState = eLIST_TOUCH_INCREMENT;
        rbForward = true;
    }
    else
        return 0;
    return Tolva_GUIMenu_Input::kuActionClick;
}

void Tolva_GUIMenu_Widget_ListBox::DragScrollBar(Tolva_GUIMenu_Input const& rxInput)
{
    // The grab offset can push the sum past either end of the bar, hence the clamp.
    float const fValue = std::clamp(m_pxScrollBar->GetPathValueNearestPosition(rxInput.xPosition, true) + m_fScrollBarGrab, 0.0f, 1.0f);
    if ((m_uListFlags & kuFlagCarousel) && m_uEntryCount > 0)
    {
        // The cast cuts the fraction off: with 5 entries, 0.6 * 4 = 2.4 selects entry 2, and the
        // last one is reached only at the very end of the bar.
        unsigned int uIndex = static_cast<unsigned int>(std::clamp(fValue * static_cast<float>(m_uEntryCount - 1), 0.0f,
                                                                   static_cast<float>(m_uEntryCount)));
        if (uIndex == m_uEntryCount)
            uIndex = 0;
        if (static_cast<int>(uIndex) != m_iSelected)
            SetSelectedIndex(static_cast<int>(uIndex), true);
        m_fScrollTarget = static_cast<float>(m_iSelected);
    }
    else
        m_fScrollTarget = fValue * CalculateMaxDisplayListOffset();
    UpdateMoveDir();
}

void Tolva_GUIMenu_Widget_ListBox::ScrollControls()
{
    // Up wins when both are requested in one frame.
    bool const bBack = Tolva_GUIMenu_System::IsActionRequested(Tolva_GUIMenu_System::eMENU_WHEEL_UP);
    bool const bForward = !bBack && Tolva_GUIMenu_System::IsActionRequested(Tolva_GUIMenu_System::eMENU_WHEEL_DOWN);
    if ((!bBack && !bForward) || m_uEntryCount == 0)
        return;
    bool const bWrap = (m_uListFlags & kuFlagWrap) != 0;
    bool const bCarousel = (m_uListFlags & kuFlagCarousel) != 0;
    float const n = static_cast<float>(m_uEntryCount);
    float const fMax = CalculateMaxDisplayListOffset();
    float fStep = 0.0f;
    float fNew = m_fScrollTarget;
    // At an end of its range the list stands still, with no flash or sound, unless it is a
    // carousel that wraps.
    if (bBack && (m_fScrollTarget > 0.0f || (bWrap && bCarousel)))
    {
        fStep = -static_cast<float>(m_iPageStep);
        m_fFlingVelocity = 0.0f;
        // Rounding against the movement lands on a whole entry without overshooting: from 2.5 with
        // a page step of 1, back goes to 2 and forward to 3. With wrap and 5 entries, going back
        // from 0 gives -1 and comes round to 4.
        fNew = std::ceil(m_fScrollTarget + fStep);
        fNew = bWrap ? WrapListPosition(fNew, n) : std::max(fNew, 0.0f);
        StartDecrementFlash();
    }
    else if (bForward && (m_fScrollTarget < fMax || (bWrap && bCarousel)))
    {
        fStep = static_cast<float>(m_iPageStep);
        fNew = std::floor(m_fScrollTarget + fStep);
        fNew = bWrap ? WrapListPosition(fNew, n) : std::min(fNew, fMax);
        StartIncrementFlash();
    }
    else
        return;
    if (fNew != m_fScrollTarget)
        Tolva_GUIMenu_Audio::Play(kuListSoundNavigate, this);
    m_fScrollTarget = fNew;
    m_fMoveDir = fStep;
    // In other lists these controls move the view and leave the selection alone.
    if (IsSingleItemListBox() || bCarousel)
        SetSelectedIndex(std::clamp(static_cast<int>(fNew), 0, static_cast<int>(m_uEntryCount) - 1), true);
}

// Returns the bits it used up. 0 lets the input go on, and ProcessInputActivity then offers it to
// the base class if nothing else handled it.
unsigned int Tolva_GUIMenu_Widget_ListBox::StepBack(unsigned int uAxisMask, bool bHorizontal)
{
    if (IsSingleEntryScroll())
    {
        // The one entry's overflow, a twentieth a step.
        StartDecrementFlash();
        // An overflow of 200 moves 10 per step, so twenty steps cross it. The key counts as
        // handled even at the top.
        float const fStep = CalculateFitOffset() * kfListSingleEntryStep;
        if (m_fScrollTarget > 0.0f)
        {
            m_fScrollTarget = std::max(m_fScrollTarget - fStep, 0.0f);
            m_fMoveDir = -fStep;
        }
        return kuListHandledBack;
    }
    int iNew = -1;
    if (m_iSelected >= 1)
        iNew = m_iSelected - 1;
    else if ((m_uListFlags & kuFlagWrap) && m_iSelected == 0 && m_uEntryCount > 0)
        iNew = static_cast<int>(m_uEntryCount) - 1;
    // ReportSelection sends m_iSelected, so it must follow SetSelectedIndex.
    if (iNew >= 0)
    {
        StartDecrementFlash();
        SetSelectedIndex(iNew, true);
        FocusOnSelected(true);
        Tolva_GUIMenu_Audio::Play(kuListSoundNavigate, this);
        ReportSelection();
        return kuListHandledBack;
    }
    // At the start: the exit that way takes the focus, or the list keeps it.
    if (GetNavExitID(bHorizontal ? eEXIT_LEFT : eEXIT_UP) != 0)
        return 0;
    // Returning the whole axis mask marks the blocked key as used, so the base class is not
    // offered it.
    Tolva_GUIMenu_Audio::Play(kuListSoundBlocked, this);
    return uAxisMask;
}

unsigned int Tolva_GUIMenu_Widget_ListBox::StepForward(unsigned int uAxisMask, bool bHorizontal)
{
    unsigned int const n = m_uEntryCount;
    // n > 0 comes first because n - 1 would wrap round to a huge unsigned number for an empty
    // list. kuFlagSelectFirst lets the step through for the single scrolling entry, which is index
    // 0 of 1 and has no next one.
    bool const bPossible =
        n > 0 && (static_cast<unsigned int>(m_iSelected) < n - 1 || (m_uListFlags & (kuFlagWrap | kuFlagSelectFirst)) != 0);
    if (!bPossible)
    {
        if (GetNavExitID(bHorizontal ? eEXIT_RIGHT : eEXIT_DOWN) != 0)
            return 0;
        Tolva_GUIMenu_Audio::Play(kuListSoundBlocked, this);
        return uAxisMask;
    }
    StartIncrementFlash();
    if (IsSingleEntryScroll())
    {
        float const m = CalculateFitOffset();
        if (m_fScrollTarget < m)
        {
            m_fScrollTarget = std::min(m_fScrollTarget + m * kfListSingleEntryStep, m);
            m_fMoveDir = m * kfListSingleEntryStep;
        }
    }
    else if (m_iSelected + 1 < static_cast<int>(n))
    {
        SetSelectedIndex(m_iSelected + 1, true);
        FocusOnSelected(true);
    }
    else if (m_uListFlags & kuFlagWrap)
    {
        // Wrapping from the last entry sets the scroll target to the start directly, in place of
        // the FocusOnSelected used for an ordinary step.
        SetSelectedIndex(0, true);
        m_fScrollTarget = 0.0f;
        UpdateMoveDir();
    }
    Tolva_GUIMenu_Audio::Play(kuListSoundNavigate, this);
    ReportSelection();
    return kuListHandledForward;
}

// Works out hover, click and activation separately, because a click may select without activating.
// It runs after the bar, the arrows and the steps, and apart from the case of a touch device
// neither held nor released it wants m_uTouchState back in IDLE. Returns kuActionClick only when
// the accept settings were executed.
unsigned int Tolva_GUIMenu_Widget_ListBox::EntryPointerInput(Tolva_GUIMenu_Input const& rxInput, bool bTouch)
{
    bool const bClickBit = (rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick) != 0;
    bool const bCarousel = (m_uListFlags & kuFlagCarousel) != 0;
    bool bHover = false;
    bool bClick = false;
    if (bTouch)
    {
        if (m_uTouchState == eLIST_TOUCH_IDLE && !rxInput.bHeld)
            bClick = rxInput.bReleased;
        if (!rxInput.bHeld && !rxInput.bReleased)
            bClick = Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType());
    }
    else
    {
        bHover = m_uTouchState == eLIST_TOUCH_IDLE;
        // Without kuFlagClickSelects a mouse merely resting on an entry counts as a click here, so
        // the selection follows the pointer. Activation still needs the click bit.
        bClick = m_uTouchState == eLIST_TOUCH_IDLE && (!(m_uListFlags & kuFlagClickSelects) || bClickBit);
    }
    // A press that activates: the click bit, or a tap's release.
    bool const bActivate = bClick && (bClickBit || (bTouch && rxInput.bReleased));
    if (!rxInput.bPointerMode || !ContainsPos(rxInput.xPosition) || (!bHover && !bClick))
        return 0;
    int const i = FirstEntryAt(rxInput.xPosition);
    if (i < 0)
        return 0;
    // A carousel's click on another entry only brings that one round.
    bool const bWasSelected = i == m_iSelected;
    if (bCarousel && bClick && m_uTouchState == eLIST_TOUCH_IDLE)
    {
        if (i != m_iSelected)
        {
            SetSelectedIndex(i, true);
            ProcessTriggerEvent(kuListEventScrollEnd, false);
            Tolva_GUIMenu_Audio::Play(kuListSoundScrollEnd, this);
        }
        m_fScrollTarget = static_cast<float>(m_iSelected);
        UpdateMoveDir();
    }
    if (m_bClickActivates)
    {
        if (!bCarousel && i != m_iSelected)
            SetSelectedIndex(i, true);
        // Checked again after SetSelectedIndex, so nothing is executed unless the entry really
        // became the selected one.
        if (m_iSelected != i || !bActivate)
            return 0;
        m_xButtonSettings.Execute(Tolva_GUIMenu_ButtonSettings::kuKeyAccept, i, true, this);
        return Tolva_GUIMenu_Input::kuActionClick;
    }
    if (IsSingleItemListBox())
        return 0;
    if (bHover)
        SetMouseOverIndex(static_cast<unsigned int>(i));
    if (!bClick)
        return 0;
    // A tap, or a mouse without 0x400, selects and acts in one go; with
    // 0x400 the first click only selects.
    bool const bSelectAndAct = !((m_uListFlags & kuFlagClickSelects) && !bTouch) && !bCarousel;
    // With entry 1 selected and kuFlagClickSelects set, a mouse click on entry 3 selects it and
    // leaves at the next test. A second click finds bWasSelected true and goes on to execute.
    if (!bWasSelected && !bCarousel)
    {
        SetSelectedIndex(i, true);
        FocusOnSelected(true);
        Tolva_GUIMenu_Audio::Play(kuListSoundNavigate, this);
    }
    if (m_iSelected != i || (!bWasSelected && (!bSelectAndAct || bCarousel)))
        return 0;
    unsigned int uHandled = 0;
    if (bActivate)
    {
        uHandled = Tolva_GUIMenu_Input::kuActionClick;
        m_xButtonSettings.Execute(Tolva_GUIMenu_ButtonSettings::kuKeyAccept, i, true, this);
    }
    // Reached without bActivate as well, so the selected entry also gets the input while it is
    // only pointed at.
    m_axEntries[static_cast<unsigned int>(i)]->ProcessInputActivity(rxInput);
    return uHandled;
}

void Tolva_GUIMenu_Widget_ListBox::HotLinkInput(Tolva_GUIMenu_Input const& rxInput)
{
    // A click is looked up as the accept key; otherwise the whole button word serves as the key,
    // and no buttons means no lookup.
    unsigned int const uKey =
        (rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick) ? Tolva_GUIMenu_ButtonSettings::kuKeyAccept : rxInput.uButtons;
    Tolva_GUIMenu_ButtonSettings const* pxSettings = uKey ? m_xButtonSettings.GetButtonSettingsDataFromKeyPress(uKey) : nullptr;
    if (!pxSettings || (!pxSettings->GetHotLink() && !m_bCloseOnHotLink && !m_bBackOutOnAccept))
        return;
    EnterState(eSTATE_CLICKED);
    bool bPlayed = false;
    int const iAnswer = UseHotLink(pxSettings, bPlayed);
    Tolva_GUIMenu_Menu_Page* pxPage = FindOwnerPage();
    // The page hears of the input whatever UseHotLink answered. An answer of 1 asks for the page
    // to be closed, which is done last.
    if (pxPage)
        pxPage->NotifyInputProcessed(this);
    if (iAnswer == 1 && pxPage)
        Tolva_GUIMenu_System::CloseMenuPage(pxPage->GetPageID(), false);
}

// ---------------------------------------------------------------- input

unsigned int Tolva_GUIMenu_Widget_ListBox::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    bool const bBusy = m_uTouchState == eLIST_TOUCH_BAR || m_uTouchState == eLIST_TOUCH_INCREMENT || m_uTouchState == eLIST_TOUCH_DECREMENT;
    // A hold that began outside the list is left to others. The bar and the arrows are let through
    // because they may lie outside the list's own bounds, and their press would otherwise be lost
    // on its second frame.
    if (rxInput.bHeld && rxInput.bHeldLastFrame && !ContainsPos(rxInput.xPressStart) && !bBusy)
        return 0;
    ListKeys const xKeys = KeysFor(m_xDirection);
    unsigned int const uButtons = rxInput.uButtons;
    bool bBack = false;
    bool bForward = false;
    if (xKeys.uAxisMask)
    {
        // Both directions are called each frame, since a release is noticed only by the call for
        // its own direction.
        bBack = HandleInputAutoRepeat((uButtons & xKeys.uBackPress) != 0, (uButtons & xKeys.uBackHeld) != 0, -1);
        bForward = HandleInputAutoRepeat((uButtons & xKeys.uForwardPress) != 0, (uButtons & xKeys.uForwardHeld) != 0, 1);
    }
    bool const bTouch = Tolva_Cursor::IsTouchScreen() || Tolva_Cursor::IsTouchScreenEmulation();
    unsigned int uHandled = 0;
    if (bTouch)
        TouchInput(rxInput, bBack, bForward);
    else
        uHandled |= PointerInput(rxInput, bBack, bForward);
    // Uses the state just set above, so a bar grabbed this frame follows the pointer at once. The
    // scroll controls are not read while the bar is held.
    if (m_uTouchState == eLIST_TOUCH_BAR && rxInput.bPointerMode && m_pxScrollBar)
        DragScrollBar(rxInput);
    else
        ScrollControls();
    // Keys and arrows meet here, and back wins if both are due.
    if (bBack)
        uHandled |= StepBack(xKeys.uAxisMask, xKeys.bHorizontal);
    else if (bForward)
        uHandled |= StepForward(xKeys.uAxisMask, xKeys.bHorizontal);
    uHandled |= EntryPointerInput(rxInput, bTouch);
    if (m_uTouchState == eLIST_TOUCH_IDLE)
        HotLinkInput(rxInput);
    unsigned int uAnswer = uHandled;
    // The base class gets the input only if nothing here used it and no press or scroll is going
    // on or has just ended.
    if (!uAnswer && m_uTouchState == eLIST_TOUCH_IDLE)
        uAnswer = Tolva_GUIMenu_Widget_Base::ProcessInputActivity(rxInput);
    if (m_uTouchState == eLIST_TOUCH_ENDED)
        m_uTouchState = eLIST_TOUCH_IDLE;
    return uAnswer;
}

// ---------------------------------------------------------------- hot links

int Tolva_GUIMenu_Widget_ListBox::UseHotLink(Tolva_GUIMenu_ButtonSettings const* pxSettings, bool& rbSoundPlayed)
{
    rbSoundPlayed = false;
    Tolva_GUIMenu_Menu_Page* pxOwn = FindOwnerPage();
    unsigned int const uHotLink = pxSettings ? pxSettings->GetHotLink() : 0;
    if (uHotLink)
    {
        Tolva_GUIMenu_Root* pxTarget = Tolva_GUIMenu_System::FindRootObjectByID(uHotLink);
        // An own page that cannot receive input now blocks the link, so it opens nothing and
        // closes nothing.
        if (!pxTarget || (pxOwn && !pxOwn->CanRecieveInput()))
            return 0;
        Tolva_GUIMenu_Menu_Page* pxOpened = nullptr;
        if (pxTarget->GetType() == kuTypeMenuPage)
        {
            // A link to the page the list is already on does nothing and plays no sound.
            if (pxTarget != pxOwn)
            {
                PlayHotLinkSoundEffect();
                rbSoundPlayed = true;
                Tolva_GUIMenu_System::OpenMenuPage(uHotLink, true, true);
                pxOpened = static_cast<Tolva_GUIMenu_Menu_Page*>(pxTarget);
            }
        }
        else if (Tolva_GUIMenu_Menu_Page* pxTargetPage = Tolva_GUIMenu_System::FindParentMenuOfObjectID(uHotLink))
        {
            if (pxTargetPage == pxOwn)
            {
                // The target is on the same page, so the focus is passed by hand: roll-in to it,
                // roll-out to the list. The roll-out is skipped if the list has no ID or links to
                // itself.
                Tolva_GUIMenu_System::DispatchMessage(uHotLink, GetID(), ListNotify::kuRollIn, GetType(), 0);
                if (GetID() != 0 && GetID() != uHotLink)
                    Tolva_GUIMenu_System::DispatchMessage(this, GetID(), ListNotify::kuRollOut, GetType(), 0);
            }
            PlayHotLinkSoundEffect();
            rbSoundPlayed = true;
            Tolva_GUIMenu_System::OpenMenuPageOnWidget(pxTargetPage->GetPageID(), uHotLink, true, !m_bNoTransition);
            pxOpened = pxTargetPage;
        }
        // Closing needs another page to have been opened. A link to a widget on the own page
        // returns 0, or the page would close under its own target.
        if (!m_bCloseOnHotLink || !pxOpened || !pxOwn || pxOpened == pxOwn)
            return 0;
        Tolva_GUIMenu_System::DeferOpeningMenuPage(pxOpened, pxOwn, false);
        return 1;
    }
    if (m_bBackOutOnAccept)
    {
        if (!pxOwn || !pxOwn->CanBackOutOfThisMenu())
            return 0;
        pxOwn->SetOpenedByBack(true);
        pxOwn->BackOut(false, !IsMenuSoundSuppressed(Tolva_GUIMenu_Modifier::kiNoBackSound));
        return 1;
    }
    if (!m_bCloseOnHotLink)
        return 0;
    PlayHotLinkSoundEffect();
    rbSoundPlayed = true;
    return 1;
}

void Tolva_GUIMenu_Widget_ListBox::PlayHotLinkSoundEffect()
{
    if (!IsMenuSoundSuppressed(Tolva_GUIMenu_Modifier::kiNoClickSound))
        Tolva_GUIMenu_Audio::Play(kuListSoundHotLink, this);
}

// ---------------------------------------------------------------- messages and helpers

bool Tolva_GUIMenu_Widget_ListBox::OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    // Any other message is answered with true, whether or not the settings had something to
    // execute for its value.
    if (!pxNotify)
        return false;
    unsigned int const uValue = pxNotify->uValue;
    if ((m_uFlags & kuListRootFlagReport) && uValue == Tolva_GUIMenu_ButtonSettings::kuKeyAccept)
    {
        ReportSelection();
        Tolva_GUIMenu_Audio::Play(kuListSoundNavigate, this);
    }
    if (uValue == Tolva_GUIMenu_Input::kuActionClick)
        Tolva_GUIMenu_Audio::Play(kuListSoundHotLink, this);
    m_xButtonSettings.Execute(uValue, m_iSelected, true, this);
    return true;
}

bool Tolva_GUIMenu_Widget_ListBox::OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    // The notify's value is read as navigation bits, so the selection starts at the end the focus
    // came in from.
    if ((m_uListFlags & kuFlagRollInSelect) && pxNotify)
        SetSelectionBasedOnNavigationDirection(pxNotify->uValue);
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_ListBox::OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

void Tolva_GUIMenu_Widget_ListBox::HandleSelfNavigation(unsigned int uBits) { SetSelectionBasedOnNavigationDirection(uBits); }

void Tolva_GUIMenu_Widget_ListBox::SetSelectionBasedOnNavigationDirection(unsigned int uBits)
{
    int const n = static_cast<int>(m_uEntryCount);
    if (n == 0)
        return;
    // Entry 0 lies at the top or left in a normal list and at the bottom or right in a reversed
    // one.
    bool const bReversed = IsDominantX() ? m_xDirection.x < 0.0f : m_xDirection.y < 0.0f;
    unsigned int const uNearBit = IsDominantX() ? 0x4u : 0x1u; // left, up
    unsigned int const uFarBit = IsDominantX() ? 0x8u : 0x2u;  // right, down
    int iIndex = -1;
    // Moving up or left enters from the far side. With 5 entries running down, arriving by up
    // selects 4 and by down selects 0; a reversed list swaps them. Bits of the other axis leave
    // the selection as it was.
    if (uBits & uNearBit)
        iIndex = bReversed ? 0 : n - 1;
    else if (uBits & uFarBit)
        iIndex = bReversed ? n - 1 : 0;
    if (iIndex < 0)
        return;
    SetSelectedIndex(iIndex, true);
    FocusOnSelected(false);
}

void Tolva_GUIMenu_Widget_ListBox::AutoScrollIncrement()
{
    // The list does not advance by itself while it is rolled in.
    if (m_bRolledIn || m_uEntryCount == 0)
        return;
    StartIncrementFlash();
    // With no selection, -1 + 1 selects entry 0. On the last entry without wrap the selection
    // stays, but it is still reported.
    if (m_iSelected + 1 != static_cast<int>(m_uEntryCount))
    {
        SetSelectedIndex(m_iSelected + 1, true);
        FocusOnSelected(true);
    }
    else if (m_uListFlags & kuFlagWrap)
    {
        SetSelectedIndex(0, true);
        m_fScrollTarget = 0.0f;
    }
    ReportSelection();
}

void Tolva_GUIMenu_Widget_ListBox::FixForScrollbar()
{
    // Needs both arrows and a bar whose path has exactly two samples; otherwise the bounds are
    // left alone.
    if (!m_pxDecrement || !m_pxIncrement || !m_pxScrollBar || !m_pxScrollBar->GetActiveGraphPointer() ||
        m_pxScrollBar->GetActiveGraphPointer()->GetNumDiscreteSamples() != 2)
        return;
    Tolva_Bounding_Rectangle xBar = m_pxScrollBar->GetUnscaledLocalBounds();
    // Stretches the bar between the arrows with 14 units of overlap at each: a decrement y1 of 40
    // and an increment y0 of 300 give 26 to 314. The x range is kept.
    xBar.y0 = m_pxDecrement->GetUnscaledLocalBounds().y1 - 14.0f;
    xBar.y1 = m_pxIncrement->GetUnscaledLocalBounds().y0 + 14.0f;
    m_pxScrollBar->SetUnscaledLocalBounds(xBar);
    m_pxScrollBar->FixUpForScrollbar();
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_ListBox::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    // A point on a visible entry picks the list even if the entry reaches beyond the list's
    // bounds. Other points are left to the base class.
    if (IsSelectable() && FirstEntryAt(rxPos) >= 0)
        return const_cast<Tolva_GUIMenu_Widget_ListBox*>(this);
    return Tolva_GUIMenu_Widget_Base::FindSelectableWidgetAtPos(rxPos);
}

Tolva_Bounding_Rectangle Tolva_GUIMenu_Widget_ListBox::CalculateDisplayArea()
{
    // Serves only an empty list. Otherwise the first entry replaces it, so the area is the union
    // of the entries and may be smaller or larger than the list's own bounds. The margin is added
    // on all sides either way.
    Tolva_Bounding_Rectangle xArea = GetScaledWorldBounds();
    for (unsigned int u = 0; u < m_uEntryCount; ++u)
    {
        Tolva_Bounding_Rectangle const& rxEntry = m_axEntries[u]->CalculateDisplayArea();
        if (u == 0)
            xArea = rxEntry;
        else
            xArea = Tolva_Bounding_Rectangle(std::min(xArea.x0, rxEntry.x0), std::min(xArea.y0, rxEntry.y0), std::max(xArea.x1, rxEntry.x1),
                                             std::max(xArea.y1, rxEntry.y1));
    }
    return Tolva_Bounding_Rectangle(xArea.x0 - m_xListMargin.x, xArea.y0 - m_xListMargin.y, xArea.x1 + m_xListMargin.x,
                                    xArea.y1 + m_xListMargin.y);
}
