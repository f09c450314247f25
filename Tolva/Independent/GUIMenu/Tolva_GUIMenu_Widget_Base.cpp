/*
 * Runs the behaviour common to menu widgets: it turns notifications and input into state changes,
 * trigger events, console commands and messages to other widgets. Input is tried as navigation
 * first, and what navigation does not consume may become a clicked notification that the widget
 * sends to itself. Messages arrive through Whisper, which passes them down the child tree, and
 * HandleMessage picks the handler. The current state drives both the trigger events and which
 * children are drawn, so events fire before the new state is stored. Reading a record also enters
 * the widget in the system's search cache, and the destructor takes it out again.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <algorithm>

namespace Tolva_GUIMenu_Widget_Base_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;

// The states with their entering event (leaving: one more).
struct StateEvent
{
    unsigned int uState;
    unsigned int uEnterEvent;
};
// Rows are matched by equality, so a combination such as 34 (2 + 32) finds no event.
constexpr StateEvent kaxStateEvents[] = {{1, 1}, {2, 3}, {4, 5}, {8, 7}, {16, 9}, {32, 11}, {1024, 13}};

// The direction bits, first set wins: up, down, left, right.
struct Direction
{
    unsigned int uBit;
    unsigned int uExit;
};
// The table order settles presses of several directions at once: 0x5 (up and left) goes up. The
// input bit order differs from the stored exit order, so a bit position cannot serve as an exit
// index.
constexpr Direction kaxDirections[] = {{0x1, Tolva_GUIMenu_Widget_Base::eEXIT_UP},
                                       {0x2, Tolva_GUIMenu_Widget_Base::eEXIT_DOWN},
                                       {0x4, Tolva_GUIMenu_Widget_Base::eEXIT_LEFT},
                                       {0x8, Tolva_GUIMenu_Widget_Base::eEXIT_RIGHT}};

constexpr unsigned int kuActionBits = 0x3FFFu; // bits 0 to 13

// The menu system's widget with that id, or null.
Tolva_GUIMenu_Widget_Base const* FindWidget(unsigned int uID)
{
    // The fast search is tried first and the search by ID covers a miss. The cast also gives null
    // for an object that is not a widget.
    Tolva_GUIMenu_Root* pxFound = Tolva_GUIMenu_System::FastSearchForWidget(uID);
    if (!pxFound)
        pxFound = Tolva_GUIMenu_System::FindWidgetObjectByID(uID);
    return dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxFound);
}

void RunCommand(Tolva_GUIMenu_ConsoleCmd const& rxCommand)
{
    // A zero name hash means no command is set.
    if (rxCommand.m_uNameHash)
        Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(rxCommand, rxCommand.m_xArgument.c_str(), nullptr);
}
} // namespace
} // namespace Tolva_GUIMenu_Widget_Base_Local

using namespace Tolva_GUIMenu_Widget_Base_Local;

// The ID comes from the base object, which still exists while this destructor body runs.
Tolva_GUIMenu_Widget_Base::~Tolva_GUIMenu_Widget_Base() { Tolva_GUIMenu_System::RemoveWidgetFromSearchCache(GetID(), this); }

unsigned int Tolva_GUIMenu_Widget_Base::GetEnterEvent(unsigned int uState)
{
    for (StateEvent const& rxRow : kaxStateEvents)
        if (rxRow.uState == uState)
            return rxRow.uEnterEvent;
    return 0;
}

unsigned int Tolva_GUIMenu_Widget_Base::GetLeaveEvent(unsigned int uState)
{
    unsigned int const uEnter = GetEnterEvent(uState);
    // Zero has to stay zero: adding one to it would give 1, the event of entering the disabled
    // state. For roll-on (8) the result is 7 + 1 = 8.
    return uEnter ? uEnter + 1 : 0;
}

void Tolva_GUIMenu_Widget_Base::ProcessStateChangeTrigger(unsigned int uOld, unsigned int uNew)
{
    if (uOld == uNew)
        return;
    // m_uState is not touched here, so it still holds the caller's old value while both events
    // run. Going from default to highlighted fires 4, then 11.
    ProcessTriggerEvent(GetLeaveEvent(uOld), true);
    ProcessTriggerEvent(GetEnterEvent(uNew), true);
}

void Tolva_GUIMenu_Widget_Base::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    // The state value doubles as a mask on the child's flags. A child with flags 0x22 is drawn in
    // default (2) and highlighted (32), and one with neither bit is skipped in both.
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (m_apxChildren[u]->GetFlags() & m_uState)
            m_apxChildren[u]->Render(uFlags | m_uState);
}

void Tolva_GUIMenu_Widget_Base::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    // One step per update: the else keeps a single call from chaining two changes. The new state
    // is stored last, so it replaces a state set while the triggers ran.
    if (m_uState == eSTATE_ROLL_ON)
    {
        ProcessTriggerEvent(GetLeaveEvent(eSTATE_ROLL_ON), true);
        ProcessTriggerEvent(GetEnterEvent(eSTATE_HIGHLIGHTED), true);
        m_uState = eSTATE_HIGHLIGHTED;
    }
    else if (m_uState == eSTATE_ROLL_OFF)
    {
        ProcessTriggerEvent(GetLeaveEvent(eSTATE_ROLL_OFF), true);
        ProcessTriggerEvent(GetEnterEvent(eSTATE_DEFAULT), true);
        m_uState = eSTATE_DEFAULT;
    }
}

void Tolva_GUIMenu_Widget_Base::Copy(Tolva_GUIMenu_Root const* pxSource)
{
    Tolva_GUIMenu_Root::Copy(pxSource);
    // The exits, the current state and the rolled-in flag are not copied at this level. Copying
    // from itself or from an object that is not a widget ends with the base copy.
    if (Tolva_GUIMenu_Widget_Base const* pxWidget = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxSource); pxWidget && pxWidget != this)
    {
        m_xRollInCommand = pxWidget->m_xRollInCommand;
        m_xRollOutCommand = pxWidget->m_xRollOutCommand;
        m_bEnabled = pxWidget->m_bEnabled;
        m_bAlwaysSelectable = pxWidget->m_bAlwaysSelectable;
    }
}

void Tolva_GUIMenu_Widget_Base::CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind)
{
    Tolva_GUIMenu_Root::CopySpecial(pxSource, uKind);
    Tolva_GUIMenu_Widget_Base const* pxWidget = dynamic_cast<Tolva_GUIMenu_Widget_Base const*>(pxSource);
    // The base has already handled its part for every kind; the widget fields follow for kind 5
    // alone.
    if (uKind != 5 || !pxWidget || pxWidget == this)
        return;
    m_xRollInCommand = pxWidget->m_xRollInCommand;
    m_xRollOutCommand = pxWidget->m_xRollOutCommand;
    m_bEnabled = pxWidget->m_bEnabled;
    m_bAlwaysSelectable = pxWidget->m_bAlwaysSelectable;
}

// Notifications.

bool Tolva_GUIMenu_Widget_Base::HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify)
        return false;
    // A disabled widget refuses clicks and rolls, but still gets enable, data, init and de-init
    // messages. Without the enable message it could not be switched on again this way.
    bool const bDisabled = m_uState == eSTATE_DISABLED;
    switch (pxNotify->GetType())
    {
    case Notify::kuDataChange:
        return OnDataChange(pxNotify);
    case Notify::kuDataRequest:
        return OnDataRequest(pxNotify);
    case Notify::kuClicked:
        return !bDisabled && OnClicked(pxNotify);
    case Notify::kuRollIn:
        // Recorded even while disabled, so that EnterEnableState can choose highlighted over
        // default if the selection is on the widget when it is enabled.
        m_bRolledIn = true;
        return !bDisabled && OnRollIn(pxNotify);
    case Notify::kuRollOut:
        m_bRolledIn = false;
        return !bDisabled && OnRollOut(pxNotify);
    case Notify::kuEnable:
        return OnEnable(pxNotify);
    case Notify::kuInit:
        return OnInit(pxNotify);
    case Notify::kuDeInit:
        return OnDeInit(pxNotify);
    default:
        return false;
    }
}

bool Tolva_GUIMenu_Widget_Base::Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    if (!pxNotify)
        return false;
    unsigned int const uTarget = pxNotify->uTargetID;
    bool bAnswer = false;
    if (uTarget == 0 || uTarget == GetID())
    {
        bAnswer = HandleMessage(pxNotify);
        // A targeted message stops at the first true answer. One sent to everybody (0) goes on to
        // all children whatever they answer.
        if (bAnswer && uTarget != 0)
            return true;
    }
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        bAnswer = m_apxChildren[u]->Whisper(pxNotify);
        if (bAnswer && uTarget != 0)
            return true;
    }
    // For a message to everybody this is the last child's answer, or the widget's own when it has
    // no children; earlier answers are lost. For a targeted message it is false here.
    return bAnswer;
}

void Tolva_GUIMenu_Widget_Base::SendToChildWidgets(unsigned int uType)
{
    // Direct children that are widgets get the message; deeper levels depend on each child's
    // handler sending it on, as OnInit and OnDeInit do here.
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        if (m_apxChildren[u]->IsWidget())
            Tolva_GUIMenu_System::DispatchMessage(m_apxChildren[u], GetID(), uType, GetType(), 0);
}

bool Tolva_GUIMenu_Widget_Base::OnInit(Tolva_Message_GUIMenu_Notify const*)
{
    SendToChildWidgets(Notify::kuInit);
    // A new widget already holds the default state, so ProcessStateChangeTrigger would see no
    // change and fire nothing. The first init therefore fires the entering event (3) directly. A
    // later init from highlighted fires 12, then 3.
    if (!m_bInitialised)
    {
        ProcessTriggerEvent(GetEnterEvent(eSTATE_DEFAULT), true);
        m_bInitialised = true;
    }
    else
        ProcessStateChangeTrigger(m_uState, eSTATE_DEFAULT);
    m_uState = eSTATE_DEFAULT;
    return false;
}

bool Tolva_GUIMenu_Widget_Base::OnDeInit(Tolva_Message_GUIMenu_Notify const*)
{
    // m_bInitialised stays set, so an init after this takes the path for a state change, and fires
    // nothing if the state is still default.
    SendToChildWidgets(Notify::kuDeInit);
    return true;
}

bool Tolva_GUIMenu_Widget_Base::OnRollIn(Tolva_Message_GUIMenu_Notify const*)
{
    // Runs the command without changing m_uState; HandleMessage has already set m_bRolledIn.
    RunCommand(m_xRollInCommand);
    return true;
}

bool Tolva_GUIMenu_Widget_Base::OnRollOut(Tolva_Message_GUIMenu_Notify const*)
{
    RunCommand(m_xRollOutCommand);
    return true;
}

// Navigation and input.

bool Tolva_GUIMenu_Widget_Base::IsSelectableHere() const
{
    // The always-selectable flag overrides the widget's own condition, enabled and rendering
    // flags, but not a hidden parent, which IsSelectable checks separately.
    return m_bAlwaysSelectable || (m_bVisibleByCondition && m_bEnabled && !(m_uFlags & kuFlagRenderingDisabled));
}

bool Tolva_GUIMenu_Widget_Base::IsSelectable() const { return IsSelectableHere() && !IsAnyParentHiddenByConditionVar(); }

void Tolva_GUIMenu_Widget_Base::SetNavExitIDs(unsigned int uUp, unsigned int uDown, unsigned int uLeft, unsigned int uRight)
{
    // The parameters come as up, down, left, right while the array is stored left, right, up,
    // down, so each is placed by its index.
    m_auNavExits[eEXIT_LEFT] = uLeft;
    m_auNavExits[eEXIT_RIGHT] = uRight;
    m_auNavExits[eEXIT_UP] = uUp;
    m_auNavExits[eEXIT_DOWN] = uDown;
}

unsigned int Tolva_GUIMenu_Widget_Base::GetNavExitID(unsigned int uExit) const
{
    // The widgets passed over; a second visit is a loop.
    unsigned int auVisited[kuMaxSkippedWidgets];
    unsigned int uVisited = 0;
    // The mask keeps the index within the four exits.
    unsigned int uID = m_auNavExits[uExit & 3];
    while (uID)
    {
        // With B and C not selectable and exits B to C to B, the second B ends the walk with 0.
        // The starting widget is not in the list, so a chain may lead back to it and return its
        // own ID.
        if (std::find(auVisited, auVisited + uVisited, uID) != auVisited + uVisited)
            return 0;
        Tolva_GUIMenu_Widget_Base const* pxWidget = FindWidget(uID);
        // An ID that names no widget is returned as it is. After 64 skipped widgets the next ID is
        // returned unchecked, which also keeps the write below inside the array.
        if (!pxWidget || pxWidget->IsSelectable() || uVisited == kuMaxSkippedWidgets)
            return uID;
        auVisited[uVisited++] = uID;
        uID = pxWidget->m_auNavExits[uExit & 3];
    }
    return 0;
}

unsigned int Tolva_GUIMenu_Widget_Base::ProcessNavigationInput(unsigned int uActions)
{
    Direction const* pxDirection = nullptr;
    for (Direction const& rxDirection : kaxDirections)
        if (uActions & rxDirection.uBit)
        {
            pxDirection = &rxDirection;
            break;
        }
    if (!pxDirection)
        return 0;
    unsigned int const uSoundBits = Tolva_GUIMenu_CommandManager::GetMenuSoundModifierBits(this);
    unsigned int const uTarget = GetNavExitID(pxDirection->uExit);
    if (!uTarget)
    {
        bool const bHasExit = std::any_of(m_auNavExits, m_auNavExits + 4, [](unsigned int uID) { return uID != 0; });
        // The modifier bits that silence a sound are 1 shifted by its number: 0x10 for blocked
        // (4), 0x1 for navigate (0). A widget with no exits at all makes no blocked sound.
        if (bHasExit && !(uSoundBits & 0x10u))
            Tolva_GUIMenu_Audio::Play(kuSoundBlocked, this);
        return 0;
    }
    unsigned int const uAnswer = pxDirection->uBit;
    if (uTarget == GetID())
        HandleSelfNavigation(uAnswer);
    else
    {
        // The target is told to roll in before this widget is told to roll out. Both messages
        // carry the direction bit as their value.
        Tolva_GUIMenu_System::DispatchMessage(uTarget, GetID(), Notify::kuRollIn, GetType(), uAnswer);
        Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuRollOut, GetType(), uAnswer);
    }
    if (!(uSoundBits & 0x1u))
        Tolva_GUIMenu_Audio::Play(kuSoundNavigate, this);
    return uAnswer;
}

unsigned int Tolva_GUIMenu_Widget_Base::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    unsigned int uAnswer = ProcessNavigationInput(rxInput.uButtons);
    unsigned int uCopied = 0;
    if (!uAnswer)
    {
        // Bits 0 to 13 include the directions, so a direction that led nowhere is sent on as a
        // click value: up with no exit gives 0x1 here.
        uCopied = rxInput.uButtons & kuActionBits;
        uAnswer |= uCopied;
    }
    // The click bit lies above the action mask and has to be added on its own. It can join a
    // direction that has just moved the selection; with neither a click nor copied bits, the
    // method returns before any notification.
    if (rxInput.bPointerMode && (rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick) && ContainsPos(rxInput.xPosition))
        uAnswer |= Tolva_GUIMenu_Input::kuActionClick;
    else if (!uCopied)
        return uAnswer;
    // A text entry in progress is ended before the clicked notification goes out.
    if (Tolva_GUIMenu_System::IsTextInputActive())
        Tolva_GUIMenu_System::EndTextInput(false);
    Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuClicked, GetType(), uAnswer);
    return uAnswer;
}

void Tolva_GUIMenu_Widget_Base::PassHighlightToFirstExit()
{
    for (unsigned int uExit = 0; uExit < 4; ++uExit)
    {
        // Exits are taken in stored order (left, right, up, down) and, unlike in GetNavExitID,
        // without checking that the widget can be selected. An ID that finds no object is passed
        // over.
        unsigned int const uID = m_auNavExits[uExit];
        if (uID && Tolva_GUIMenu_System::FindWidgetObjectByID(uID))
        {
            Tolva_GUIMenu_System::DispatchMessage(uID, GetID(), Notify::kuRollIn, GetType(), 0);
            break;
        }
    }
    // Sent even when no exit qualified, so the highlight is given up without a successor.
    Tolva_GUIMenu_System::DispatchMessage(this, GetID(), Notify::kuRollOut, GetType(), 0);
}

Tolva_GUIMenu_Root* Tolva_GUIMenu_Widget_Base::FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const
{
    // The widget is hit through its direct children, not its own bounds. Elements count if they
    // are hit-testable, other children always. The check covers this widget alone, not hidden
    // parents.
    if (IsSelectableHere())
        for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
        {
            Tolva_GUIMenu_Root const* pxChild = m_apxChildren[u];
            bool const bCounts = !pxChild->IsElement() || static_cast<Tolva_GUIMenu_Element_Base const*>(pxChild)->m_bHitTestable;
            if (bCounts && pxChild->ContainsPos(rxPos))
                return const_cast<Tolva_GUIMenu_Widget_Base*>(this);
        }
    // Reached when no direct child counted as a hit, so this widget takes precedence over widgets
    // nested inside it.
    return Tolva_GUIMenu_Root::FindSelectableWidgetAtPos(rxPos);
}

bool Tolva_GUIMenu_Widget_Base::GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const
{
    Tolva_Bounding_Rectangle const xOwn = GetScaledWorldBounds();
    Tolva_Bounding_Rectangle xParent;
    if (!m_pxParent || !m_pxParent->GetCropRectForChildren(xParent))
    {
        rxRect = xOwn;
        return true;
    }
    float const fX0 = std::max(xParent.x0, xOwn.x0);
    float const fY0 = std::max(xParent.y0, xOwn.y0);
    float const fX1 = std::min(xParent.x1, xOwn.x1);
    float const fY1 = std::min(xParent.y1, xOwn.y1);
    // Parent (0, 0, 100, 100) and own (50, 20, 150, 80) give (50, 20, 100, 80). With own x0 at 200
    // the result is the empty (0, 0, 0, 0). Rectangles that just touch take the other branch and
    // have no width or height.
    if (fX0 > fX1 || fY0 > fY1)
        rxRect = Tolva_Bounding_Rectangle(xParent.x0, xParent.y0, xParent.x0, xParent.y0);
    else
        rxRect = Tolva_Bounding_Rectangle(fX0, fY0, fX1, fY1);
    return true;
}

void Tolva_GUIMenu_Widget_Base::SetHiddenByConditionVar(bool bHidden)
{
    Tolva_GUIMenu_Root::SetHiddenByConditionVar(bHidden);
    // Kept as a separate flag because IsSelectableHere reads it.
    m_bVisibleByCondition = !bHidden;
}

// Records.

bool Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    if (!Tolva_GUIMenu_Root::ReadFromChunkStream(rxIn, pxParent, uVersion))
        return false;
    unsigned int uOwnVersion = kuNewestVersion + 1;
    if (!rxIn.Read(uOwnVersion) || !CheckVersionNumber(uOwnVersion, kuRecordType))
        return false;
    for (unsigned int& ruExit : m_auNavExits)
        if (!rxIn.Read(ruExit))
            return false;
    // The commands come before the enabled flag although they need a later version, so this order
    // must stay. A version 1 record goes from the exits straight to the flag; a version 0 record
    // ends after the exits and leaves the flags as they were.
    if (uOwnVersion >= 2 && (!m_xRollInCommand.ReadFromChunkStream(rxIn) || !m_xRollOutCommand.ReadFromChunkStream(rxIn)))
        return false;
    if (uOwnVersion >= 1 && !rxIn.ReadBool(m_bEnabled))
        return false;
    if (uOwnVersion >= 3 && !rxIn.ReadBool(m_bAlwaysSelectable))
        return false;
    // Entered once the whole record has been read, so a failed read does not register the widget
    // here. Fields read before a failure keep their new values.
    Tolva_GUIMenu_System::AddLoadingWidgetToSearchCache(this);
    return true;
}

void Tolva_GUIMenu_Widget_Base::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Root::WriteToChunkStream(rxStream, szName);
    // The fields below must match the order ReadFromChunkStream expects for this version. A new
    // field needs a higher version number and a matching check there.
    rxStream << kuNewestVersion;
    for (unsigned int uExit : m_auNavExits)
        rxStream << uExit;
    m_xRollInCommand.WriteToChunkStream(rxStream);
    m_xRollOutCommand.WriteToChunkStream(rxStream);
    rxStream << m_bEnabled << m_bAlwaysSelectable;
}
