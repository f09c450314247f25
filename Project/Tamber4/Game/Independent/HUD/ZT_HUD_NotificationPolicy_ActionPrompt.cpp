/*
 * Raises the context button prompts and answers which contextual controls the player may use
 * because their prompt is on screen. A frame starts with RemoveAllNotifications, which empties the
 * queue and flips the two display lists. Each prompt raised after that is created, optionally
 * validated against the buttons already claimed, given its text, entered in the current list and
 * queued. The control queries read the previous list, which is complete, while the current one is
 * still filling. The key map, both lists and the latched action are file-level state shared by all
 * of these steps, and the key map must be built by Initialise first.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ActionPrompt_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"

#include <algorithm>

using AP = ZT_HUD_NotificationPolicy_ActionPrompt;

namespace
{

// The array's length is deduced, so a table can grow without a count to keep in step.
template <unsigned int N>
bool APContains(unsigned int const (&auSet)[N], unsigned int uValue)
{
    for (unsigned int uEntry : auSet)
        if (uEntry == uValue)
            return true;
    return false;
}

// The contextual controls: these compete for a button in ValidateNotification and can be blocked
// by IsContextualControlBlocked. Other controls do neither.
constexpr unsigned int kauActionPromptMappings[] = {45, 49, 50, 62, 78, 88, 90, 95, 99, 100, 107, 108, 109};
// Neither table contains the other: 49 is only in the one above, 12 only in this one. A new
// control must be considered for each separately.
constexpr unsigned int kauButtonPressControls[] = {12, 13, 33, 34, 37, 44, 45, 50, 62, 64, 78, 88, 100, 107, 108, 109};
} // namespace


// Several moves can share a prompt: moves 34 and 39 both give prompt 11. A move without a case
// keeps HUD_PROMPT_NONE.
unsigned int AP::GetPromptBPFromMoveType(unsigned int uMoveType)
{
    unsigned int uPrompt = HUD_PROMPT_NONE;
    switch (uMoveType)
    {
    case 1: case 46: case 47: case 48: uPrompt = HUD_PROMPT_VAULT; break;
    case 2: uPrompt = 17; break;  // mantle
    case 3: uPrompt = 18; break;  // climb
    case 5: uPrompt = 60; break;  // vault to hang
    case 11: uPrompt = 8; break;  // emerge from cover
    case 14: uPrompt = 7; break;  // resuscitate
    case 15: uPrompt = 23; break; // use turret
    case 16: uPrompt = 38; break; // dismount turret
    // Prompt 0 is a real prompt, so it cannot serve as the mark for "no prompt".
    case 17: uPrompt = 0; break;  // pick up body
    case 21: uPrompt = 13; break; // drop body
    case 27: uPrompt = 24; break; // on a ladder
    case 30: uPrompt = 25; break; // off a ladder
    case 31: uPrompt = 16; break; // jump
    case 33: uPrompt = 10; break; // stealth kill
    case 34: case 39: case 40: case 41: case 42: case 43: uPrompt = 11; break; // melee kill
    case 35: uPrompt = 50; break; // drop down
    case 37: uPrompt = 14; break; // throw body
    default: break;
    }
    return GetPromptBPFromEnumValue(uPrompt);
}

bool AP::IsActionPromptMapping(unsigned int uControl) { return APContains(kauActionPromptMappings, uControl); }

bool AP::IsButtonPressPromptControl(unsigned int uControl) { return APContains(kauButtonPressControls, uControl); }

// The first glyph in the text wins and later ones are ignored. U+E847 gives 0xE847 - 0xE81A = 45,
// and the last glyph, U+E8B0, gives 150, which is kuLastControl.
unsigned int AP::GetControlIDFromText(wchar_t const* wszText)
{
    if (!wszText)
        return 0xFFFFFFFFu;
    for (; *wszText; ++wszText)
        if (*wszText >= kwcFirstGlyph && *wszText <= kwcLastGlyph)
            return static_cast<unsigned int>(*wszText - kwcFirstGlyph);
    return 0xFFFFFFFFu;
}

bool AP::Platform_CheckControlMapping(unsigned int uControlA, unsigned int uControlB)
{
    // Both sides are mapped first, so 150 matches 45 in either order and also matches itself.
    auto Canonical = [](unsigned int uControl) { return uControl == 150 ? 45u : uControl; };
    return Canonical(uControlA) == Canonical(uControlB);
}

// -- Key-map information and display lists ----------------------------------------------

namespace
{
using APNeighbours = ZT_HUD_ActionPrompt_Neighbours;

constexpr unsigned int kuAPTextPageParam = Tolva_GetHashID("TextPage");
constexpr unsigned int kuActionPromptTextParam = Tolva_GetHashID("ActionPromptText");
constexpr unsigned int kuActionPromptItemTextParam = Tolva_GetHashID("ActionPromptItemText");
constexpr unsigned int kuSnuffboxTutorialText = 0xECA5CC0Au;
constexpr unsigned int kuSnuffboxTutorial = 89;
// Lines are built in a buffer of the text field's own capacity, so the two limits stay equal.
constexpr unsigned int kuAPLineCapacity = ZT_HUD_NotificationField_LocalisedTextString::kuCapacity;

// Sorted by prompt, and each prompt's texts by string hash. The lookups are binary searches, so an
// insertion that broke the order would make entries impossible to find.
AP::KeyMapInfo s_xActionPromptKeyMapInfo;
AP::DisplayList s_xPrimaryDisplayList;
AP::DisplayList s_xSecondaryDisplayList;
// Either 0 or 1: 0 makes the primary list the current one, 1 the secondary.
unsigned int s_eCurrentDisplayListBuffer = 0;
// The control whose press was latched by IsActionAvailable, or kuNoControl. It outlives the
// display lists, so an action can go on while its prompt is gone.
unsigned int s_uActionOnPressedInProgress = AP::kuNoControl;

// This and APPreviousList must stay mirror images, so that the list being filled is never the list
// being read.
AP::DisplayList& APCurrentList() { return s_eCurrentDisplayListBuffer == 0 ? s_xPrimaryDisplayList : s_xSecondaryDisplayList; }
AP::DisplayList& APPreviousList() { return s_eCurrentDisplayListBuffer == 0 ? s_xSecondaryDisplayList : s_xPrimaryDisplayList; }

// Gives the first entry whose key is not below uKey, which is also where a new key has to be
// inserted to keep the order. Works for the display lists and both levels of the key map.
template <typename Map>
auto APLowerBound(Map& rxMap, unsigned int uKey)
{
    return std::lower_bound(rxMap.begin(), rxMap.end(), uKey, [](auto const& rxEntry, unsigned int u) { return rxEntry.first < u; });
}

// A lower bound may land on a larger key, so the key is compared before the entry counts as found.
template <typename Map>
auto APFind(Map& rxMap, unsigned int uKey)
{
    auto it = APLowerBound(rxMap, uKey);
    return it != rxMap.end() && it->first == uKey ? it : rxMap.end();
}

Tolva_Blueprint const* APHUDBlueprint(unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uBlueprintHash);
}

wchar_t const* APLocalisedOrNull(unsigned int uPage, unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                     : nullptr;
}

// A text that is missing or holds no glyph gives 0xFFFFFFFF, stored as -1. Casting it back to
// unsigned restores a value above kuLastControl, which the range checks rely on.
int APControlOfText(unsigned int uPage, unsigned int uString)
{
    return static_cast<int>(AP::GetControlIDFromText(APLocalisedOrNull(uPage, uString)));
}

// The item type's localised name; null without a blueprint, "" without a text.
wchar_t const* APItemName(unsigned int uItemType)
{
    using IP = ZT_HUD_NotificationPolicy_InfoPrompt;
    Tolva_Blueprint const* pxItem = Tolva_Blueprint_System::GetBlueprintByHashID(IP::kuItemTypesBlueprintType, uItemType);
    if (!pxItem)
        return nullptr;
    wchar_t const* wszName =
        APLocalisedOrNull(pxItem->GetParameterAsHash(IP::kuItemNamePageParam, 0), pxItem->GetParameterAsHash(IP::kuItemNameStringParam, 0));
    // Callers tell the two results apart: null makes a swap prompt be refused, while an empty name
    // still lets its line be built.
    return wszName ? wszName : L"";
}

// Mapping types 1 and 2 count as the same, other types must be equal. The hold type matters only
// on request and only when both are type 1: two type 1 bindings on one key with different hold
// types match without bCompareHold and differ with it, while a type 1 and a type 2 match either
// way.
bool APSameBinding(APNeighbours::Binding const& rxA, APNeighbours::Binding const& rxB, bool bCompareHold)
{
    auto const Compatible = [](unsigned int uA, unsigned int uB) { return uA == uB || ((uA == 1 || uA == 2) && (uB == 1 || uB == 2)); };
    if (rxA.uKeyOrAxis != rxB.uKeyOrAxis || !Compatible(rxA.uMappingType, rxB.uMappingType) || rxA.bAnalogue != rxB.bAnalogue)
        return false;
    return !bCompareHold || rxA.uMappingType != 1 || rxB.uMappingType != 1 || rxA.uHoldType == rxB.uHoldType;
}

// The key-map entry of the string hash (the first entry for 0); null for none.
std::pair<unsigned int, int> const* APKeyMapEntry(unsigned int uPromptID, unsigned int uString)
{
    // The returned pointer goes into the prompt's text vector. An insertion by UpdateKeyMapInfo
    // can move the entries, so the pointer must not be kept across one.
    auto itPrompt = APFind(s_xActionPromptKeyMapInfo, uPromptID);
    if (itPrompt == s_xActionPromptKeyMapInfo.end() || itPrompt->second.empty())
        return nullptr;
    if (uString == 0)
        return &itPrompt->second.front();
    auto itText = APFind(itPrompt->second, uString);
    return itText == itPrompt->second.end() ? nullptr : &*itText;
}

bool APIsPlayerAlive()
{
    APNeighbours const& rxN = APNeighbours::Get();
    return rxN.HasPlayerActor() && rxN.GetPlayerHealth() > 0.0f;
}
} // namespace

// Blueprints and localised texts must be available by now: a prompt whose blueprint is not found
// gets no key-map entry, and a text that is not found gets no control.
void AP::Initialise()
{
    ZT_HUD_NotificationPolicy_Base<AP>::Initialise();
    InitialiseKeyMapInfo();
}

void AP::Shutdown()
{
    ZT_HUD_NotificationPolicy_Base<AP>::Shutdown();
    s_xActionPromptKeyMapInfo.clear();
}

void AP::InitialiseKeyMapInfo()
{
    s_xActionPromptKeyMapInfo.clear();
    s_xActionPromptKeyMapInfo.reserve(kuNumActionPrompts);
    for (unsigned int uID = 0; uID < kuNumActionPrompts; ++uID)
    {
        Tolva_Blueprint const* pxBP = APHUDBlueprint(GetPromptBPFromEnumValue(uID));
        // A prompt left out here is not an error later: ValidateNotification lets it through and
        // AddToDisplayList claims nothing for it.
        if (!pxBP)
            continue;
        unsigned int const uPage = pxBP->GetParameterAsHash(kuAPTextPageParam, 0);
        unsigned int const uString = pxBP->GetParameterAsHash(kuActionPromptTextParam, 0);
        TextControls xTexts;
        // This is room and not a limit; a further text would only make the vector reallocate.
        xTexts.reserve(s_uMAX_OVERRIDDEN_PROMPT_TEXTS_PER_PROMPT_ID);
        xTexts.emplace_back(uString, APControlOfText(uPage, uString));
        s_xActionPromptKeyMapInfo.emplace_back(uID, std::move(xTexts));   // identifiers rise: stays sorted
    }
}

AP::KeyMapInfo const& AP::GetKeyMapInfo() { return s_xActionPromptKeyMapInfo; }

// Gives a text supplied by the caller its own key-map entry, which AddToDisplayList can then find.
// Prompts that use their blueprint's text pass zero hashes and change nothing.
void AP::UpdateKeyMapInfo(ZT_HUD_Notification const& rxNotification, unsigned int uPage, unsigned int uString)
{
    if (!uPage || !uString)
        return;
    auto itPrompt = APFind(s_xActionPromptKeyMapInfo, FindNotificationIDFromBPHash(rxNotification.GetBlueprintHash()));
    if (itPrompt == s_xActionPromptKeyMapInfo.end())
        return;
    TextControls& rxTexts = itPrompt->second;
    auto itText = APLowerBound(rxTexts, uString);
    if (itText != rxTexts.end() && itText->first == uString)
        return;
    // The lower bound is the sorted position. The glyph is searched for only when a text is new to
    // the prompt; later raises return above.
    rxTexts.emplace(itText, uString, APControlOfText(uPage, uString));
}

// Reverse lookup by linear search; if two prompts shared a blueprint the lower identifier would be
// returned.
unsigned int AP::FindNotificationIDFromBPHash(unsigned int uBlueprintHash)
{
    for (unsigned int uID = 0; uID < kuNumActionPrompts; ++uID)
        if (GetPromptBPFromEnumValue(uID) == uBlueprintHash)
            return uID;
    return HUD_PROMPT_NONE;
}

AP::DisplayList const& AP::GetCurrentDisplayList() { return APCurrentList(); }
AP::DisplayList const& AP::GetPreviousDisplayList() { return APPreviousList(); }

void AP::FlipDisplayLists()
{
    // The order matters. With buffer 0 the secondary list is cleared, then the index becomes 1:
    // the empty secondary is now current and the just filled primary is previous. Toggling first
    // would clear the list that was just completed.
    APPreviousList().clear();
    s_eCurrentDisplayListBuffer ^= 1u;
    APCurrentList().reserve(kuDisplayListRoom);
}

void AP::AddToDisplayList(ZT_HUD_Notification const& rxNotification, unsigned int uString)
{
    std::pair<unsigned int, int> const* pxEntry =
        APKeyMapEntry(FindNotificationIDFromBPHash(rxNotification.GetBlueprintHash()), uString);
    if (!pxEntry)
        return;
    DisplayList& rxList = APCurrentList();
    auto it = APLowerBound(rxList, pxEntry->first);
    // The list is keyed by the text's hash, so a text raised twice in a frame keeps its first
    // entry, with that entry's prompt and priority.
    if (it != rxList.end() && it->first == pxEntry->first)
        return;
    DisplayedNotification const xShown{FindNotificationIDFromBPHash(rxNotification.GetBlueprintHash()),
                                       static_cast<unsigned int>(pxEntry->second), rxNotification.GetPriority()};
    rxList.emplace(it, pxEntry->first, xShown);
}

bool AP::ValidateNotification(ZT_HUD_Notification const& rxNotification, unsigned int uPage, unsigned int uString)
{
    // This must come before the lookup below, or a caller's text seen for the first time would
    // have no entry.
    UpdateKeyMapInfo(rxNotification, uPage, uString);
    APNeighbours const& rxN = APNeighbours::Get();
    // Without these two there is nothing to compare with, so the prompt passes. IsControlEnabled
    // would refuse it, since it answers false when either is missing.
    if (!rxN.HasPlayerActor() || !rxN.HasInputHandler())
        return true;
    std::pair<unsigned int, int> const* pxEntry =
        APKeyMapEntry(FindNotificationIDFromBPHash(rxNotification.GetBlueprintHash()), uString);
    if (!pxEntry)
        return true;
    unsigned int const uControl = static_cast<unsigned int>(pxEntry->second);
    // A text without a glyph is refused here as well, because its control, 0xFFFFFFFF, is above
    // kuLastControl.
    if (!IsControlEnabled(uControl))
        return false;
    if (!IsActionPromptMapping(uControl))
        return true;
    APNeighbours::Binding xMine;
    if (!rxN.GetBinding(uControl, xMine) || xMine.uMappingType == 6)
        return true;
    DisplayList& rxList = APCurrentList();
    // Two prompts clash when their controls have the same binding, not just the same control
    // number. Hold types are left out, so a press and a hold on one key also compete.
    for (auto it = rxList.begin(); it != rxList.end(); ++it)
    {
        APNeighbours::Binding xTheirs;
        if (!rxN.GetBinding(it->second.uControlID, xTheirs) || !APSameBinding(xMine, xTheirs, false))
            continue;
        // On a tie the earlier prompt stays: 3 against 3 is refused, 4 against 3 takes the button
        // over.
        if (rxNotification.GetPriority() <= it->second.iPriority)
            return false;
        // RemoveNotification works on the queue only, so the list entry is erased separately. The
        // new prompt is not queued yet and cannot be removed along with the old one. The erase
        // invalidates the iterator, hence the return straight after it.
        RemoveNotification(static_cast<int>(it->second.uPromptID));
        rxList.erase(it);
        return true;
    }
    return true;
}

// -- Raising prompts ---------------------------------------------------------------------

void AP::CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uVariantOrItem, bool bValidate)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    if (!APIsPlayerAlive() || !pxHandler)
        return;
    ZT_HUD_Notification* pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    if (bValidate && !ValidateNotification(*pxNotification, 0, 0))
    {
        delete pxNotification;
        return;
    }
    // The display list takes the prompt once its text is settled: a prompt
    // refused for a missing item or blueprint claims no button.
    auto const Refuse = [&] { delete pxNotification; };
    Tolva_Blueprint const* pxBP = APHUDBlueprint(uBlueprintHash);
    auto const Format = [](Tolva_Blueprint const* pxFrom, unsigned int uStringParam) {
        return APLocalisedOrNull(pxFrom->GetParameterAsHash(kuAPTextPageParam, 0), pxFrom->GetParameterAsHash(uStringParam, 0));
    };
    wchar_t awcLine[kuAPLineCapacity];
    // The last argument carries either one of these two prompt identifiers or an item type. The
    // identifiers are tested first, so they are never looked up as items.
    if (uVariantOrItem == HUD_PROMPT_KNOCK_OUT || uVariantOrItem == HUD_PROMPT_KNOCKED_OUT)
    {
        Tolva_Blueprint const* pxText =
            APHUDBlueprint(uVariantOrItem == HUD_PROMPT_KNOCK_OUT ? kuKnockOutTextBlueprint : kuKnockedOutTextBlueprint);
        if (wchar_t const* wszText = pxText ? Format(pxText, kuActionPromptTextParam) : nullptr)
            pxNotification->CreateTextStringField(0, wszText);
    }
    else if (IsCrateUseNotification(uBlueprintHash))
    {
        if (!pxBP)
            return Refuse();
        wchar_t const* wszFormat = Format(pxBP, uVariantOrItem ? kuActionPromptItemTextParam : kuActionPromptTextParam);
        if (wchar_t const* wszName = APItemName(uVariantOrItem))
            ZT_HUD_CheckedFormat(awcLine, kuAPLineCapacity, wszFormat, "s", wszName);
        else
            ZT_HUD_CheckedFormat(awcLine, kuAPLineCapacity, wszFormat, "");
        pxNotification->CreateTextStringField(0, awcLine);
    }
    else if (IsSwapNotification(uBlueprintHash) && uVariantOrItem)
    {
        wchar_t const* wszOffered = APItemName(uVariantOrItem);
        unsigned int const uCarried = APNeighbours::Get().GetCarriedItemInSlotOf(uVariantOrItem);
        wchar_t const* wszCarried = uCarried ? APItemName(uCarried) : nullptr;
        // The line names both items, carried first and offered second, so the prompt is dropped
        // when either is unknown or the slot is empty.
        if (!wszOffered || !pxBP || !APNeighbours::Get().HasPlayerActor() || !wszCarried)
            return Refuse();
        ZT_HUD_CheckedFormat(awcLine, kuAPLineCapacity, Format(pxBP, kuActionPromptTextParam), "ss", wszCarried, wszOffered);
        pxNotification->CreateTextStringField(0, awcLine);
    }
    else if (uBlueprintHash == kuBoobyTrapBodyBlueprint && uVariantOrItem)
    {
        wchar_t const* wszName = APItemName(uVariantOrItem);
        if (!wszName || !pxBP)
            return Refuse();
        ZT_HUD_CheckedFormat(awcLine, kuAPLineCapacity, Format(pxBP, kuActionPromptTextParam), "s", wszName);
        pxNotification->CreateTextStringField(0, awcLine);
    }
    else if (uVariantOrItem == 0)
    {
        pxNotification->CreateTextFieldFromBPParams(0, kuAPTextPageParam, kuActionPromptTextParam);
    }
    // This has to come before queueing: after that the notification belongs to the handler and
    // must not be touched here. A hash of 0 selects the prompt's first key-map entry.
    AddToDisplayList(*pxNotification, 0);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

void AP::CreateAndQueueNotification(int iPromptID, unsigned int uVariantOrItem, bool bValidate)
{
    // The sign is tested before the cast, which would turn -1 into a huge identifier.
    if (iPromptID >= 0 && static_cast<unsigned int>(iPromptID) < HUD_PROMPT_COUNT)
        CreateAndQueueNotification(GetPromptBPFromEnumValue(static_cast<unsigned int>(iPromptID)), uVariantOrItem, bValidate);
}

// The text is fixed by the caller here, so its hash, and not 0, selects the key-map entry that
// gives the control. No item names are filled in.
void AP::CreateAndQueueNotification(int iPromptID, unsigned int uPage, unsigned int uString, bool bValidate)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    if (!APIsPlayerAlive() || !uPage || !uString || !pxHandler || iPromptID < 0 ||
        static_cast<unsigned int>(iPromptID) >= HUD_PROMPT_COUNT)
        return;
    ZT_HUD_Notification* pxNotification =
        CreateNotification_Internal(*pxHandler, GetPromptBPFromEnumValue(static_cast<unsigned int>(iPromptID)));
    if (!pxNotification)
        return;
    if (bValidate && !ValidateNotification(*pxNotification, uPage, uString))
    {
        delete pxNotification;
        return;
    }
    AddToDisplayList(*pxNotification, uString);
    pxNotification->CreateTextField(0, uPage, uString);
    if (uString == kuSnuffboxTutorialText)
        APNeighbours::Get().RequestTutorial(kuSnuffboxTutorial, true, false);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

void AP::RemoveNotification(int iPromptID)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    if (pxHandler && iPromptID >= 0 && static_cast<unsigned int>(iPromptID) < HUD_PROMPT_COUNT)
        pxHandler->RemoveAllNotificationsByType_Internal(GetPromptBPFromEnumValue(static_cast<unsigned int>(iPromptID)));
}

// Meant to run once a frame, before any prompt is raised. A second call with nothing raised in
// between would leave the previous list empty, and the contextual controls would then find no
// prompt. The flip happens even without a queue.
void AP::RemoveAllNotifications()
{
    if (ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler())
        pxHandler->RemoveAllNotifications_Internal();
    UpdateDisplayedActionsInfo();
}

void AP::UpdateDisplayedActionsInfo()
{
    APNeighbours const& rxN = APNeighbours::Get();
    // The latch is released only once the control reads exactly 0; without an input handler it
    // cannot be read and is kept.
    if (rxN.HasInputHandler() && s_uActionOnPressedInProgress != kuNoControl &&
        rxN.GetControlValue(s_uActionOnPressedInProgress) == 0.0f)
        s_uActionOnPressedInProgress = kuNoControl;
    FlipDisplayLists();
}

// Asks the queue and not the display lists, so it sees what has been raised since the queue was
// last emptied.
bool AP::IsNotificationActive(unsigned int uPromptID, unsigned int uString)
{
    ZT_HUD_NotificationHandler const* pxHandler = GetNotificationHandler();
    if (uPromptID >= HUD_PROMPT_COUNT || !pxHandler)
        return false;
    return pxHandler->QueueContainsNotificationOfType(GetPromptBPFromEnumValue(uPromptID), uString);
}

// -- Controls ------------------------------------------------------------------------------

bool AP::IsControlEnabled(unsigned int uControl)
{
    APNeighbours const& rxN = APNeighbours::Get();
    // The range test comes first, so kuNoControl and the 0xFFFFFFFF of a text without a glyph are
    // never passed on to the input side.
    return uControl <= kuLastControl && rxN.HasPlayerActor() && rxN.HasInputHandler() && !rxN.IsControlDisabled(uControl);
}

bool AP::CanRenderPromptForButtonPress(unsigned int uControl)
{
    return IsButtonPressPromptControl(uControl) && IsControlEnabled(uControl);
}

// One entry without a usable control makes the whole list invalid. An empty list is valid.
bool AP::AreDisplayedActionPromptsValid()
{
    for (auto const& rxEntry : APPreviousList())
        if (rxEntry.second.uControlID > kuLastControl)
            return false;
    return true;
}

bool AP::IsActionAvailable(unsigned int uControl)
{
    // Tested before the list, so a held action stays available after its prompt has left the
    // screen.
    if (uControl == s_uActionOnPressedInProgress)
        return true;
    DisplayList const& rxList = APPreviousList();
    auto it = std::find_if(rxList.begin(), rxList.end(),
                           [&](auto const& rxEntry) { return Platform_CheckControlMapping(rxEntry.second.uControlID, uControl); });
    if (it == rxList.end())
        return false;
    APNeighbours const& rxN = APNeighbours::Get();
    APNeighbours::Binding xBinding;
    // Only a control with mapping type 1 and hold type 0 is latched, and only while it is pressed.
    // The call therefore has a side effect: asking about a control can make it the action in
    // progress, replacing the earlier one.
    if (rxN.HasInputHandler() && rxN.GetBinding(it->second.uControlID, xBinding) && xBinding.uMappingType == 1 &&
        xBinding.uHoldType == 0 && rxN.GetControlValue(uControl) > 0.0f)
        s_uActionOnPressedInProgress = uControl;
    return true;
}

bool AP::IsControlMapButtonDisplayed(unsigned int uControl)
{
    APNeighbours const& rxN = APNeighbours::Get();
    APNeighbours::Binding xMine;
    if (!rxN.HasPlayerActor() || !rxN.HasInputHandler() || !rxN.GetBinding(uControl, xMine))
        return false;
    for (auto const& rxEntry : APPreviousList())
    {
        APNeighbours::Binding xTheirs;
        // Hold types are compared here, unlike in ValidateNotification, so a prompt for holding a
        // key does not count as showing a control that is pressed.
        if (rxN.GetBinding(rxEntry.second.uControlID, xTheirs) && APSameBinding(xMine, xTheirs, true))
            return true;
    }
    return false;
}

bool AP::IsContextualControlBlocked(unsigned int uControl)
{
    // Control 12 is not contextual and is never blocked. Control 45 is blocked when the previous
    // list is valid, shows no prompt for 45 or 150, and 45 is not latched. IsActionAvailable comes
    // last because it may set the latch, so it runs only for contextual controls with a valid
    // list.
    return IsActionPromptMapping(uControl) && AreDisplayedActionPromptsValid() && !IsActionAvailable(uControl);
}

unsigned int AP::GetActionOnPressedInProgress() { return s_uActionOnPressedInProgress; }

// The queue and the key map are left as they are.
void AP::Test_ResetDisplayState()
{
    s_xPrimaryDisplayList.clear();
    s_xSecondaryDisplayList.clear();
    s_eCurrentDisplayListBuffer = 0;
    s_uActionOnPressedInProgress = kuNoControl;
}
