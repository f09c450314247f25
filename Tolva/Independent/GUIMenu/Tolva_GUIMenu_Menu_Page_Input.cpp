// The menu page's input: the frame's input record from the menu system goes
// to the page, which selects with the pointer, handles the back key, hands
// the record to its active widget, selects a widget when none is, and drags,
// flicks and eases its page-turn content; and the selection a page opens with.
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <algorithm>
#include <cmath>

namespace Tolva_GUIMenu_Menu_Page_Input_Local
{
namespace
{
constexpr unsigned int kuBitAccept = 0x10u;
constexpr unsigned int kuBitBack = 0x4000u;
constexpr unsigned int kuBitPointerClick = Tolva_GUIMenu_Input::kuActionClick;
// Pointer selection tests this bit beside the record's own held flag; the page-turn code looks at
// the flag alone.
constexpr unsigned int kuBitPointerHeld = 0x80000000u;
constexpr unsigned int kuTypeButton = 2001;
constexpr unsigned int kuTypeGroup = 2006;
constexpr unsigned int kuSoundSelect = 5;
constexpr unsigned int kuEventInitialSelection = 24;
// A flick of more than this many pixels in the last frame turns a page.
constexpr float kfFlickPixels = 10.0f;

// The message is addressed by the widget's own id and carries the page id as sender, then starts
// at the widget itself rather than at the page.
void Notify(Tolva_GUIMenu_Root& rxWidget, unsigned int uType, unsigned int uPageID)
{
    Tolva_Message_GUIMenu_Notify xNotify;
    xNotify.uType = uType;
    xNotify.uTargetID = rxWidget.GetID();
    xNotify.uSenderID = uPageID;
    rxWidget.Whisper(&xNotify);
}

// Shown and usable: visible by its conditions, enabled and drawn.
bool IsShownAndEnabled(Tolva_GUIMenu_Root const& rxWidget)
{
    // An object that is not a widget base has no condition or enabled state, so only the rendering
    // flag can rule it out.
    auto const* pxBase = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(&rxWidget);
    return !rxWidget.GetFlag(Tolva_GUIMenu_Root::kuFlagRenderingDisabled) &&
           (!pxBase || (pxBase->m_bVisibleByCondition && pxBase->m_bEnabled));
}

bool IsAlwaysSelectable(Tolva_GUIMenu_Root const& rxWidget)
{
    auto const* pxBase = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(&rxWidget);
    return pxBase && pxBase->m_bAlwaysSelectable;
}

// Children are tried in container order and a group is searched to its full depth before its next
// sibling, so the first match wins. A hidden group cuts off everything below it. The parent passed
// in is not itself tested.
Tolva_GUIMenu_Root* FindTrapBackButton(Tolva_GUIMenu_Root const& rxParent)
{
    for (unsigned int u = 0; u < rxParent.GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* const pxChild = rxParent.GetContainerItem(u);
        bool const bHidden = pxChild->GetFlag(Tolva_GUIMenu_Root::kuFlagHiddenByCondition);
        if (pxChild->GetType() == kuTypeButton && pxChild->TrapsBackKeyPress() && !bHidden &&
            (IsAlwaysSelectable(*pxChild) || IsShownAndEnabled(*pxChild)))
            return pxChild;
        if (pxChild->GetType() == kuTypeGroup && !bHidden)
            if (Tolva_GUIMenu_Root* const pxFound = FindTrapBackButton(*pxChild))
                return pxFound;
    }
    return nullptr;
}
} // namespace
} // namespace Tolva_GUIMenu_Menu_Page_Input_Local

using namespace Tolva_GUIMenu_Menu_Page_Input_Local;

Tolva_GUIMenu_Root* Tolva_GUIMenu_Menu_Page::GetTrapBackKeyPressButton() const { return FindTrapBackButton(*this); }

// Returns the answer of the back key or of the active widget, never both; pointer selection and
// page turning add nothing to it.
unsigned int Tolva_GUIMenu_Menu_Page::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    if (Tolva_Core::Platform_IsInputIntercepted())
        return 0;
    if (m_uSuppressInputPageID)
    {
        if (IsSuppressingInputWhileMenuCloses())
            return 0;
        m_uSuppressInputPageID = 0;
    }
    // Runs before the click test and the widget's input, so both see the selection made by this
    // frame's pointer.
    if (rxInput.bPointerMode)
        ProcessPointerSelection(rxInput);
    if (rxInput.uButtons & kuBitPointerClick)
    {
        Tolva_GUIMenu_Root const* const pxUnder = FindSelectableWidgetAtPos(rxInput.xPosition);
        if (m_pxActiveWidget && pxUnder == m_pxActiveWidget)
            Tolva_GUIMenu_System::GetConsoleVars().iLastClickedWidget = static_cast<int>(m_uActiveWidgetID);
        // Zero means no widget is taking text. A click on the taking widget leaves the entry
        // running; a click anywhere else ends it.
        unsigned int const uTaking = Tolva_GUIMenu_System::GetTextInputID();
        if (uTaking && (!pxUnder || pxUnder->GetID() != uTaking))
            Tolva_GUIMenu_System::EndTextInput(true);
    }
    unsigned int uAnswer = 0;
    // The back bit is a pressed bit: it is set only in the frame the key goes down.
    if (CanKeyPressBackOutOfThisMenu() && Tolva_GUIMenu_System::Platform_ProcessMenuBackControls(rxInput.uButtons, 0))
        uAnswer = ProcessBackKey(rxInput);
    else if (m_pxActiveWidget && IsNextWidgetInput(m_pxActiveWidget) && !GetFlag(kuFlagHiddenByCondition))
        uAnswer = m_pxActiveWidget->ProcessInputActivity(rxInput);
    if (!m_pxActiveWidget && !m_bIsLayer && !rxInput.bPointerMode &&
        !Tolva_Input::Platform_IsTouch(Tolva_Input::GetLastInputDeviceType()))
    {
        // While guided steps remain, no best widget is picked, as that could select one out of
        // turn.
        if (m_uGuidedInputPosition < m_axGuidedInput.size())
            m_uActiveWidgetID = 0;
        else
            SelectBestWidget();
    }
    // Runs even when the back key or a widget has consumed the input, so a drag or an easing turn
    // never stalls.
    ProcessPageTurnInput(rxInput);
    return uAnswer;
}

void Tolva_GUIMenu_Menu_Page::ProcessPointerSelection(Tolva_GUIMenu_Input const& rxInput)
{
    bool const bPressBegins = ((rxInput.uButtons & kuBitPointerHeld) || rxInput.bHeld) && !rxInput.bHeldLastFrame &&
                              !(rxInput.uButtons & kuBitPointerClick);
    // A press on page-turn content may become a drag, so it leaves the selection alone.
    if (bPressBegins && PageTurnElementExistsAtPos(rxInput.xPosition))
        return;
    bool const bDragged = rxInput.bHeld && rxInput.bHeldLastFrame;
    if (bDragged || (rxInput.uButtons & kuBitPointerHeld) || Tolva_Input::Platform_IsGamepad(Tolva_Input::GetLastInputDeviceType()))
        return;
    Tolva_GUIMenu_Root* const pxUnder = FindSelectableWidgetAtPos(rxInput.xPosition);
    Tolva_GUIMenu_Root* const pxOld = m_pxActiveWidget;
    // Also covers nothing before and nothing now: no messages and no sound while the pointer
    // rests.
    if (pxUnder == pxOld)
        return;
    // Set before the messages go out, so both handlers find the new widget already active. A null
    // here clears the selection when the pointer leaves every widget.
    SetActiveWidget(pxUnder);
    if (pxUnder)
        Notify(*pxUnder, Tolva_Message_GUIMenu_Notify::kuRollIn, GetPageID());
    if (pxOld)
        Notify(*pxOld, Tolva_Message_GUIMenu_Notify::kuRollOut, GetPageID());
    // At most one sound plays per change: the old widget has first call, and the new one is used
    // only when there was no old one or it is muted.
    if (pxOld && !pxOld->IsMuted())
        Tolva_GUIMenu_Audio::Play(kuSoundSelect, pxOld);
    else if (pxUnder && !pxUnder->IsMuted())
        Tolva_GUIMenu_Audio::Play(kuSoundSelect, pxUnder);
}

unsigned int Tolva_GUIMenu_Menu_Page::ProcessBackKey(Tolva_GUIMenu_Input const& rxInput)
{
    Tolva_GUIMenu_Root* const pxTrap = GetTrapBackKeyPressButton();
    // A trapping button without settings is passed over, and the page backs out itself.
    if (pxTrap && pxTrap->GetButtonSettingsCount() > 0)
    {
        if (!IsNextWidgetInput(m_pxActiveWidget))
            return 0;
        // The trapping button takes the back key as its accept.
        Tolva_GUIMenu_Input xAccept = rxInput;
        // Replaces the whole mask, so the button sees neither the back bit nor any other press of
        // this frame.
        xAccept.uButtons = kuBitAccept;
        pxTrap->ProcessInputActivity(xAccept);
        return kuBitBack;
    }
    if (!CanBackOutOfThisMenu())
        return 0;
    BackOut(false, true);
    return kuBitBack;
}

void Tolva_GUIMenu_Menu_Page::ProcessPageTurnInput(Tolva_GUIMenu_Input const& rxInput)
{
    bool const bPressBegins = rxInput.bPointerMode && rxInput.bHeld && !rxInput.bHeldLastFrame;
    if (bPressBegins && PageTurnElementExistsAtPos(rxInput.xPosition) && !FindSelectableWidgetAtPos(rxInput.xPosition))
    {
        // Cleared so that the test below does not cancel the drag that starts here.
        m_bPageTurnByCode = false;
        m_bDragging = true;
        // Keeps the distance still to ease, so content caught in motion does not jump. With target
        // -1000 and offset -950 this is 50, and an unmoved pointer gives 50 - 1000 = -950 again.
        m_fDragStartOffset = m_fPageTurnOffset - m_fPageTurnTarget;
        m_fPageTurnOffset = 0.0f;
    }
    // A turn by code ends the drag.
    if (m_bPageTurnByCode)
        m_bDragging = false;
    if (m_bDragging && rxInput.bHeld)
    {
        float const fDX = rxInput.xPosition.x - rxInput.xPressStart.x + m_fDragStartOffset;
        // Where no turn is allowed, the content follows for a tenth of a page only. With width
        // 1000, a pull of -120 leaves the offset where it was.
        bool const bPastLeft = !m_bCanTurnLeft && fDX < -0.1f * m_fPageWidth;
        bool const bPastRight = !m_bCanTurnRight && fDX > 0.1f * m_fPageWidth;
        if (!bPastLeft && !bPastRight)
            m_fPageTurnOffset = fDX + m_fPageTurnTarget;
        return;
    }
    if (m_bDragging)
    {
        // The press ended: a flick or a drag past half a page turns one page.
        float const fApart = m_fPageTurnOffset - m_fPageTurnTarget;
        float const fMove = rxInput.xDelta.x;
        // The last movement must agree with the side the content was dragged to; flicking back
        // against the drag turns nothing.
        bool const bFlick = (fMove < 0.0f && fApart < 0.0f && m_bCanTurnLeft) || (fMove > 0.0f && fApart > 0.0f && m_bCanTurnRight);
        bool const bTurn = std::fabs(fApart) > 0.5f * m_fPageWidth || (bFlick && std::fabs(fMove) > kfFlickPixels);
        // With width 1000 and target 0, releasing at -600 makes the target -1000; releasing at
        // -300 without a flick keeps 0. The offset stays put and eases over from the next frame.
        if (bTurn && rxInput.bHeldLastFrame)
            m_fPageTurnTarget += fApart < 0.0f ? -m_fPageWidth : m_fPageWidth;
        m_bDragging = false;
        UpdateAllowPageTurn();
        return;
    }
    if (std::fabs(m_fPageTurnOffset - m_fPageTurnTarget) < 1e-6f)
        return;
    // The share of the remaining way covered this frame: 0.02 s gives 0.2, so 0 towards -1000 goes
    // to -200, then -360. The cap stops a long frame from overshooting.
    float const fK = std::min(Tolva_Timers::GetFrameTime() * 10.0f, 1.0f);
    m_fPageTurnOffset = fK >= 1.0f ? m_fPageTurnTarget : m_fPageTurnOffset * (1.0f - fK) + m_fPageTurnTarget * fK;
    // Easing by shares only creeps closer, so the last step snaps and later frames return early.
    if (std::fabs(m_fPageTurnOffset - m_fPageTurnTarget) < 1e-6f)
        m_fPageTurnOffset = m_fPageTurnTarget;
    UpdateAllowPageTurn();
}

void Tolva_GUIMenu_Menu_Page::ChooseInitialSelection()
{
    if (m_bIsLayer)
        return;
    if (!Tolva_GUIMenu_System::IsUsingNavLinkNavigation())
    {
        // The pointer selects: nothing is selected until it points.
        SetActiveWidget(nullptr);
        // Dropped as well, so it cannot surface at a later opening.
        m_uStartupOverrideWidgetID = 0;
        return;
    }
    if (m_uStartupOverrideWidgetID)
    {
        // Only the id is set here; the widget is looked up and checked below, like a kept one.
        m_uActiveWidgetID = m_uStartupOverrideWidgetID;
        m_uStartupOverrideWidgetID = 0;
    }
    else
    {
        if (m_uPageFlags & kuFlagForgetSelection)
            SetActiveWidget(nullptr);
        if (!m_uActiveWidgetID || !IsWidgetOnMenu(m_uActiveWidgetID))
            SetActiveWidget(FindBestWidget(false));
    }
    if (!m_uActiveWidgetID)
        return;
    Tolva_GUIMenu_Root* pxKept = FindWidget(m_uActiveWidgetID);
    // The widget may have been hidden or disabled since it was chosen, so it must pass again or
    // give way to the best one.
    if (!pxKept || !(IsAlwaysSelectable(*pxKept) || IsShownAndEnabled(*pxKept)))
        pxKept = FindBestWidget(false);
    SetActiveWidget(pxKept);
    if (!pxKept)
        return;
    pxKept->ProcessTriggerEvent(kuEventInitialSelection, true);
    Notify(*pxKept, Tolva_Message_GUIMenu_Notify::kuRollIn, GetPageID());
}
