/*
 * Shows one held choice through text and image children and opens a child list box to change it.
 * m_iHeldIndex is the committed choice: Update fills it from the list or the list's variable, an
 * accepted click in ProcessInputActivity replaces it, and backing out restores the list from it.
 * Input goes to the open list first and reaches the drop-down's own handling only if the list
 * leaves it unanswered. Each full Update turns the held index into content by running the
 * children's population commands, then settles the roll and click states.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_DropDown.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Input.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Notify.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Text.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstdio>

namespace Tolva_GUIMenu_DropDown_Local
{
namespace
{
using Notify = Tolva_Message_GUIMenu_Notify;

constexpr unsigned int kuDropDownKeyAccept = 0x10;
constexpr unsigned int kuDropDownKeyBack = 0x4000;
// Covers both keys above: accept is bit 4 and back is bit 14, the highest bit kept.
constexpr unsigned int kuDropDownKeyBits = 0x7FFF; // bits 0 to 14
constexpr unsigned int kuDropDownListShownFlag = 0x1;

// The smallest rectangle holding both, any gap between them included: (0, 0, 10, 2) and (0, 4, 10,
// 8) give (0, 0, 10, 8).
Tolva_Bounding_Rectangle Union(Tolva_Bounding_Rectangle const& rxA, Tolva_Bounding_Rectangle const& rxB)
{
    return Tolva_Bounding_Rectangle(std::min(rxA.x0, rxB.x0), std::min(rxA.y0, rxB.y0), std::max(rxA.x1, rxB.x1),
                                    std::max(rxA.y1, rxB.y1));
}
} // namespace
} // namespace Tolva_GUIMenu_DropDown_Local

using namespace Tolva_GUIMenu_DropDown_Local;

// ---------------------------------------------------------------- the list

Tolva_GUIMenu_Widget_ListBox* Tolva_GUIMenu_Widget_DropDown::GetListBox() const
{
    // The first list box among the children is the one used. Null means the drop-down has none,
    // and callers must allow for that.
    for (Tolva_GUIMenu_Root* pxChild : m_apxChildren)
        if (pxChild->GetType() == Tolva_GUIMenu_Widget_ListBox::kuType)
            return static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxChild);
    return nullptr;
}

// Apart from the list's enabled switch, work is done only on a real change of state. A second open
// would otherwise save the already widened bounds as the closed ones, and closing could no longer
// shrink them.
void Tolva_GUIMenu_Widget_DropDown::ShowDropDown(bool bOpen)
{
    Tolva_GUIMenu_Widget_ListBox* pxList = GetListBox();
    if (!pxList)
        return;
    pxList->m_bEnabled = bOpen;
    if (bOpen && !m_bOpen)
    {
        // Browsing the open list touches its variable only as far as m_bWriteWhileOpen allows;
        // closing sets the switch back to true.
        pxList->m_bWriteCurrentValue = m_bWriteWhileOpen;
        m_xClosedWorldBounds = m_xScaledWorldBounds;
        m_xScaledWorldBounds = Union(m_xScaledWorldBounds, pxList->GetScaledWorldBounds());
        // Each opening starts from the held choice, whatever was selected in the list before.
        pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(m_iHeldIndex));
        pxList->SetRenderingDisabledFlag(false, false);
        Tolva_GUIMenu_System::DispatchMessage(pxList, GetID(), Notify::kuRollIn, GetType(), 0);
        m_bOpen = true;
    }
    else if (!bOpen && m_bOpen)
    {
        m_xScaledWorldBounds = m_xClosedWorldBounds;
        pxList->SetRenderingDisabledFlag(true, false);
        Tolva_GUIMenu_System::DispatchMessage(pxList, GetID(), Notify::kuRollOut, GetType(), 0);
        pxList->m_bWriteCurrentValue = true;
        m_bOpen = false;
    }
}

// A click counts as accept. Accept only opens here; with the list open, choosing is handled in
// ProcessInputActivity. On back, the variable must be restored along with the list, since Update
// polls it again once closed and would take a browsed value as the new choice.
void Tolva_GUIMenu_Widget_DropDown::DoClickActions(unsigned int uBits)
{
    if (uBits & Tolva_GUIMenu_Input::kuActionClick)
        uBits |= kuDropDownKeyAccept;
    Tolva_GUIMenu_Widget_ListBox* pxList = GetListBox();
    if ((uBits & kuDropDownKeyAccept) && !m_bOpen)
    {
        if (!pxList)
            return;
        ShowDropDown(true);
        Tolva_GUIMenu_Audio::Play(kuSoundOpen, this);
    }
    else if ((uBits & kuDropDownKeyBack) && m_bOpen && pxList)
    {
        // Backing out cancels: the list and its variable return to the held
        // choice.
        if (pxList->m_xCurrentValueVar.m_uNameHash)
            pxList->m_xCurrentValueVar.SetIntValue(m_iHeldIndex);
        pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(m_iHeldIndex));
        ShowDropDown(false);
        Tolva_GUIMenu_Audio::Play(kuSoundCancel, this);
    }
}

// ---------------------------------------------------------------- frame

void Tolva_GUIMenu_Widget_DropDown::Render(unsigned int uFlags)
{
    if (m_uFlags & kuFlagRenderingDisabled)
        return;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        // Elements get the drop-down's state added to their flags; child widgets, the list box
        // among them, get the caller's flags unchanged.
        pxChild->Render(pxChild->IsElement() ? uFlags | m_uState : uFlags);
    }
}

void Tolva_GUIMenu_Widget_DropDown::Update(float fDeltaTime)
{
    Tolva_GUIMenu_Widget_ListBox* pxList = GetListBox();
    // The first update after OnInit takes the starting choice from the list. The flag is set even
    // without a list, so this happens once per initialisation.
    if (pxList && !m_bFirstUpdateDone)
        m_iHeldIndex = pxList->GetSelectedIndex();
    m_bFirstUpdateDone = true;
    // The variable is followed only while closed, because an open list may be writing browsed
    // values to it. With 2 held and the variable changed to 5 elsewhere, the held index and the
    // list's selection both become 5.
    if (pxList && !m_bOpen && pxList->m_xCurrentValueVar.m_uNameHash)
    {
        // Starting from the held index means that a read which leaves iValue untouched counts as
        // no change.
        int iValue = m_iHeldIndex;
        pxList->m_xCurrentValueVar.GetIntValue(iValue);
        if (iValue != m_iHeldIndex)
        {
            m_iHeldIndex = iValue;
            pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(iValue));
        }
    }
    // Without an owner page the choice still follows the variable, but children, population and
    // states are left alone.
    if (!FindOwnerPage())
        return;
    Tolva_GUIMenu_Root::Update(fDeltaTime);
    // Tested after the base update, so a change to the flag made there counts in this same frame.
    if (m_uFlags & kuFlagHiddenByCondition)
        return;
    PopulateChildren();
    FollowUpState();
}

// Runs the population command of each text or image child with the held index as its argument, for
// example "3". The callbacks receive no drop-down, so two statics tell them which drop-down and
// child to fill. They serve one population at a time and must be set before pfnExecute.
void Tolva_GUIMenu_Widget_DropDown::PopulateChildren()
{
    char szArgument[16];
    // The longest unsigned value has ten digits, so it fits in the 16 characters with its
    // terminator.
    std::snprintf(szArgument, sizeof(szArgument), "%u", static_cast<unsigned int>(m_iHeldIndex));
    auto const& rxBinding = Tolva_GUIMenu_Binding_Neighbours::Get();
    s_pxPopulationDropDown = this;
    for (unsigned int u = 0; u < GetNumContainerItems(); ++u)
    {
        Tolva_GUIMenu_Root* pxChild = m_apxChildren[u];
        unsigned int const uType = pxChild->GetType();
        bool const bText = uType == Tolva_GUIMenu_Element_Text::kuType;
        if (!bText && uType != Tolva_GUIMenu_Element_Image::kuType)
            continue;
        Tolva_GUIMenu_ConsoleCmd const* pxCommand = GetPopulationFunctionForItem(pxChild->GetID());
        if (!pxCommand || !ShouldUsePopulationFunction(*pxCommand))
            continue;
        s_uPopulationElementIndex = u;
        rxBinding.pfnExecute(*pxCommand, szArgument, bText ? &AddTextElementCallback : &AddImageElementCallback);
    }
    // From here on a late text callback finds no drop-down and does nothing.
    s_pxPopulationDropDown = nullptr;
}

void Tolva_GUIMenu_Widget_DropDown::AddTextElementCallback(char const* szText)
{
    // The child is looked up by index and its type checked again before the cast, in case the
    // command changed the children. Null text becomes an empty string.
    Tolva_GUIMenu_Root* pxChild =
        s_pxPopulationDropDown ? s_pxPopulationDropDown->GetContainerItem(s_uPopulationElementIndex) : nullptr;
    if (!pxChild || pxChild->GetType() != Tolva_GUIMenu_Element_Text::kuType)
        return;
    static_cast<Tolva_GUIMenu_Element_Text*>(pxChild)->SetText(Tolva_String(szText ? szText : ""));
}

// Clicked and roll-on last until this step and then become highlighted; roll-off becomes default
// and closes the list. Unlike an accepted click, that close does not take the list's selection
// into m_iHeldIndex.
void Tolva_GUIMenu_Widget_DropDown::FollowUpState()
{
    if (m_uState == eSTATE_CLICKED || m_uState == eSTATE_ROLL_ON)
        EnterState(eSTATE_HIGHLIGHTED);
    else if (m_uState == eSTATE_ROLL_OFF)
    {
        EnterState(eSTATE_DEFAULT);
        ShowDropDown(false);
    }
    // Tested separately from the step above, so a drop-down that has just become highlighted but
    // is not selectable passes the highlight on in the same update.
    if (m_uState == eSTATE_HIGHLIGHTED && !IsSelectable())
        PassHighlightToFirstExit();
}

unsigned int Tolva_GUIMenu_Widget_DropDown::ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput)
{
    if (m_uFlags & kuFlagHiddenByCondition)
        return 0;
    Tolva_GUIMenu_Widget_ListBox* pxList = GetListBox();
    if (m_bOpen && pxList)
    {
        pxList->m_bClickActivates = true;
        // Any non-zero answer ends the handling here, so input the list has used does not also act
        // on the drop-down. Input it answers with 0 falls through, which lets a back press reach
        // DoClickActions.
        unsigned int const uListAnswer = pxList->ProcessInputActivity(rxInput);
        if (uListAnswer & (Tolva_GUIMenu_Input::kuActionClick | kuDropDownKeyAccept))
        {
            // A click that is dragging the scroll bar neither chooses nor closes, yet is still
            // reported as used.
            if (!pxList->IsDraggingScrollBar())
            {
                ShowDropDown(false);
                // The list's selection becomes the held choice, and the variable must get it too.
                // With 1 held and 4 picked, an unwritten variable still at 1 would make the next
                // Update return the choice to 1.
                m_iHeldIndex = pxList->GetSelectedIndex();
                if (pxList->m_xCurrentValueVar.m_uNameHash)
                    pxList->m_xCurrentValueVar.SetIntValue(m_iHeldIndex);
                pxList->SetSelectedIndexAndFocus(static_cast<unsigned int>(m_iHeldIndex));
            }
            return uListAnswer;
        }
        if (uListAnswer)
            return uListAnswer;
    }
    unsigned int uAnswer = ProcessNavigationInput(rxInput.uButtons);
    // Raw buttons count only when navigation gave no answer, and only bits 0 to 14 pass: 0x8010
    // becomes 0x10.
    if (!uAnswer)
        uAnswer = rxInput.uButtons & kuDropDownKeyBits;
    // A pointer click needs pointer mode and a position inside the drop-down. Without one, an
    // answer holding no key bits is returned with no further action.
    if (rxInput.bPointerMode && (rxInput.uButtons & Tolva_GUIMenu_Input::kuActionClick) && ContainsPos(rxInput.xPosition))
        uAnswer |= Tolva_GUIMenu_Input::kuActionClick;
    else if (!(uAnswer & kuDropDownKeyBits))
        return uAnswer;
    // When not selectable the drop-down does nothing, but the input is still returned as answered.
    if (IsSelectable())
        DoClickActions(uAnswer);
    return uAnswer;
}

// ---------------------------------------------------------------- messages

bool Tolva_GUIMenu_Widget_DropDown::OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnInit(pxNotify);
    m_bOpen = false;
    // A list whose own flags carry the shown bit stays as it is; any other starts hidden and
    // disabled to match the closed state.
    if (Tolva_GUIMenu_Widget_ListBox* pxList = GetListBox(); pxList && !(pxList->GetFlags() & kuDropDownListShownFlag))
    {
        pxList->SetRenderingDisabledFlag(true, true);
        pxList->m_bEnabled = false;
    }
    // Makes the next Update take the held choice from the list again.
    m_bFirstUpdateDone = false;
    return true;
}

bool Tolva_GUIMenu_Widget_DropDown::OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollIn(pxNotify);
    EnterState(eSTATE_ROLL_ON);
    return true;
}

bool Tolva_GUIMenu_Widget_DropDown::OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    Tolva_GUIMenu_Widget_Base::OnRollOut(pxNotify);
    // The list is not closed here: FollowUpState does that in the next Update that gets so far.
    EnterState(eSTATE_ROLL_OFF);
    return true;
}

bool Tolva_GUIMenu_Widget_DropDown::OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify)
{
    EnterEnableState(pxNotify ? pxNotify->uValue : 0);
    return true;
}

// ---------------------------------------------------------------- slots

bool Tolva_GUIMenu_Widget_DropDown::AddToThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    if (!Tolva_GUIMenu_Widget_Base::AddToThisContainer(pxObject))
        return false;
    // Every child except a list box gets a command slot, though PopulateChildren runs only those
    // of texts and images.
    if (pxObject->GetType() != Tolva_GUIMenu_Widget_ListBox::kuType)
        AddPopulationFunction(pxObject->GetID());
    return true;
}

bool Tolva_GUIMenu_Widget_DropDown::RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject)
{
    if (!Tolva_GUIMenu_Widget_Base::RemoveFromThisContainer(pxObject))
        return false;
    // pxObject is still read after the base has removed it. A list box has no slot, so nothing is
    // erased for it.
    RemovePopulationFunction(pxObject->GetID());
    return true;
}

void Tolva_GUIMenu_Widget_DropDown::AddPopulationFunction(unsigned int uID)
{
    // One slot per id: adding an id again keeps the existing slot and its command.
    if (!GetPopulationFunctionForItem(uID))
        m_axSlots.emplace_back().uID = uID;
}

void Tolva_GUIMenu_Widget_DropDown::RemovePopulationFunction(unsigned int uID)
{
    m_axSlots.erase(std::remove_if(m_axSlots.begin(), m_axSlots.end(), [uID](PopulationSlot const& rx) { return rx.uID == uID; }),
                    m_axSlots.end());
}

// The command stays with its slot under the new id. uNew should not have a slot already, because
// lookups stop at the first match.
void Tolva_GUIMenu_Widget_DropDown::RemapPopulationFunction(unsigned int uOld, unsigned int uNew)
{
    for (PopulationSlot& rxSlot : m_axSlots)
        if (rxSlot.uID == uOld)
        {
            rxSlot.uID = uNew;
            return;
        }
}

// The pointer leads into m_axSlots, so do not keep it across adding or removing a slot.
Tolva_GUIMenu_ConsoleCmd* Tolva_GUIMenu_Widget_DropDown::GetPopulationFunctionForItem(unsigned int uID)
{
    for (PopulationSlot& rxSlot : m_axSlots)
        if (rxSlot.uID == uID)
            return &rxSlot.xCommand;
    return nullptr;
}

// ---------------------------------------------------------------- records

bool Tolva_GUIMenu_Widget_DropDown::ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion)
{
    // The children must be read before the commands, which are stored only in slots that exist by
    // then.
    if (uVersion > kuNewestVersion || !Tolva_GUIMenu_Widget_Base::ReadFromChunkStream(rxIn, pxParent, uVersion) ||
        !ReadAllChildObjects(rxIn, this))
        return false;
    // The count is checked against the room left before the loop, so a damaged count fails at
    // once; three commands need at least 48 bytes.
    unsigned int uCount = 0;
    // Each is at least an id and an empty command (version, name, argument).
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, 16))
    {
        Tolva_CommandConsole::Printf("GUIMenu: drop-down %08X: %u population commands past the record", GetID(), uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uID = 0;
        // Read into a temporary first, so a command whose id has no slot is still consumed and the
        // next one starts at the right place.
        Tolva_GUIMenu_ConsoleCmd xCommand;
        if (!rxIn.Read(uID) || !xCommand.ReadFromChunkStream(rxIn))
            return false;
        // Only the children's slots exist.
        if (Tolva_GUIMenu_ConsoleCmd* pxSlot = GetPopulationFunctionForItem(uID))
            pxSlot->Copy(&xCommand);
    }
    // Version 0 records end before this switch, and m_bWriteWhileOpen keeps its value; from
    // version 1 a missing switch fails the read.
    return uVersion < 1 || rxIn.ReadBool(m_bWriteWhileOpen);
}

// The order must match ReadFromChunkStream: base, children, command count, id and command pairs,
// then the switch.
void Tolva_GUIMenu_Widget_DropDown::WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const
{
    Tolva_GUIMenu_Widget_Base::WriteToChunkStream(rxStream, szName);
    WriteAllChildObjects(rxStream);
    // The slots of the children written (a reader keeps no others).
    auto const Written = [this](PopulationSlot const& rxSlot) {
        for (Tolva_GUIMenu_Root const* pxChild : m_apxChildren)
            if (pxChild->GetID() == rxSlot.uID && pxChild->HasRecordWriter())
                return true;
        return false;
    };
    // Counted with the same test as the loop below; a different count would make the reader
    // misplace everything after it.
    rxStream << static_cast<unsigned int>(std::count_if(m_axSlots.begin(), m_axSlots.end(), Written));
    for (PopulationSlot const& rxSlot : m_axSlots)
        if (Written(rxSlot))
        {
            rxStream << rxSlot.uID;
            rxSlot.xCommand.WriteToChunkStream(rxStream);
        }
    rxStream << m_bWriteWhileOpen;
}

void Tolva_GUIMenu_Widget_DropDown::WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const { WriteToChunkStream(rxStream, ""); }
