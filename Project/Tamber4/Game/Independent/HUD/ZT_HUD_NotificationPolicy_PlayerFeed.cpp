// The player feed: waiting requests made into lines one per feed delay, and
// the list box's commands (entries newest first).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_HUD_PlayerFeed_Local
{
namespace
{
using Feed = ZT_HUD_NotificationPolicy_PlayerFeed;
// Prompts that get a rule of their own. A request stores just the blueprint hash, so to be
// recognised again in MakeLine an id must lie in the range PromptOf searches.
constexpr unsigned int kuPromptPickup = 138;
constexpr unsigned int kuPromptItem = 140;
constexpr unsigned int kuPromptTrap = 141;
constexpr unsigned int kuPromptSubject = 143;
constexpr unsigned int kuPromptReward = 144;
constexpr unsigned int kuPromptContents = 145;
constexpr unsigned int kuPromptMissedShot = 146;
constexpr unsigned int kuTutorialSubsonicAmmo = 73;
constexpr unsigned int kuTutorialTraps = 77;
constexpr unsigned int kuNameParam = Tolva_GetHashID("Name");
constexpr unsigned int kuSmallIconParam = Tolva_GetHashID("SmallIcon");
constexpr wchar_t kwszNewEntry[] = L"ZT.HUD.Notifications.NewPlayerFeedEntry";
constexpr wchar_t kwszPopulate[] = L"ZT.HUD.Notifications.PopulatePlayerFeed";
constexpr wchar_t kwszVisibility[] = L"ZT.HUD.Notifications.VisibilityPlayerFeed";
constexpr wchar_t kwszTemplate[] = L"ZT.HUD.Notifications.PlayerFeed.EntryTemplateLookup";
constexpr wchar_t kwszImages[] = L"ZT.HUD.Notifications.PlayerFeed.PopulateImages";

ZT_HUD_PlayerFeedNeighbours g_xDefaultNeighbours;
// Never null: Set puts the default back when handed null, which lets Get dereference without a
// check. The installed object is not owned here and must outlive its use.
ZT_HUD_PlayerFeedNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The array reference makes the compiler reject a buffer of any size but the 96 passed to the
// formatter. Adding and removing both build names here, so they match: entry 0 gives
// "ZT.HUD.Notifications.PlayerFeed.Entry0.TimerRemaining".
void TimerName(wchar_t (&awcName)[96], unsigned int uEntry)
{
    Tolva_PrintfToBfr(awcName, L"ZT.HUD.Notifications.PlayerFeed.Entry%u.TimerRemaining", 96, Tolva_ForceNul::Yes, uEntry);
}

// Recovers the prompt from its blueprint by trying each feed prompt in ascending order. If two
// prompts shared a blueprint, the lower id would win; with no match the line gets MakeLine's
// default treatment.
unsigned int PromptOf(unsigned int uBlueprintHash)
{
    for (unsigned int u = HUD_PROMPT_FIRST_PLAYER_FEED; u <= HUD_PROMPT_LAST_PLAYER_FEED; ++u)
        if (GetPromptBPFromEnumValue(u) == uBlueprintHash)
            return u;
    return HUD_PROMPT_NONE;
}
} // namespace
} // namespace ZT_HUD_PlayerFeed_Local

ZT_HUD_PlayerFeedNeighbours& ZT_HUD_PlayerFeedNeighbours::Get() { return *ZT_HUD_PlayerFeed_Local::g_pxNeighbours; }

void ZT_HUD_PlayerFeedNeighbours::Set(ZT_HUD_PlayerFeedNeighbours* pxNeighbours)
{
    ZT_HUD_PlayerFeed_Local::g_pxNeighbours = pxNeighbours ? pxNeighbours : &ZT_HUD_PlayerFeed_Local::g_xDefaultNeighbours;
}

// On false rxFacts is left untouched, so the caller's defaults stand.
bool ZT_HUD_PlayerFeedNeighbours::GetItemFacts(unsigned int uItemHash, ItemFacts& rxFacts)
{
    ZT_ItemType const* const pxType = ZT_ItemTypeStore::GetItemType(uItemHash);
    if (!pxType)
        return false;
    rxFacts.uNamePage = pxType->GetPresentation().m_uTextPage;
    rxFacts.uNameString = pxType->GetPresentation().m_uLongName;
    rxFacts.uClass = static_cast<unsigned int>(pxType->GetMetaType());
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    // The same hash is looked up a second time, as ammunition. Without a store, or when the hash
    // is no ammunition type, the subsonic fact is simply false.
    ZT_AmmoType const* const pxAmmo = pxStore ? pxStore->GetAmmoType(uItemHash) : nullptr;
    rxFacts.bSubsonicAmmo = pxAmmo && pxAmmo->IsSilenced();
    return true;
}

void ZT_HUD_NotificationPolicy_PlayerFeed::Initialise()
{
    // The base has to run first, since the next line already uses the handler.
    ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_PlayerFeed>::Initialise();
    GetNotificationHandler()->SetUpdateAllTimers(true);
    // The current delay doubles as the default, so a missing blueprint or parameter leaves it as
    // it was. Shutdown does not reset it, so a value read earlier carries over into the next
    // Initialise.
    if (Tolva_Blueprint const* const pxBP =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), kuFeedBlueprint))
        s_fNotificationDelay = pxBP->GetParameterAsFloat(kuDelayParam, s_fNotificationDelay);
}

void ZT_HUD_NotificationPolicy_PlayerFeed::Shutdown()
{
    ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_PlayerFeed>::Shutdown();
    // Requests still waiting are dropped; otherwise they would turn into lines after the next
    // Initialise.
    s_xQueueBuffer.clear();
}

// Only adds a request to the waiting list; the line itself is made later by Update. Requests made
// while feeds are disabled, or whose subject text does not resolve, are discarded and not kept for
// later.
void ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID, unsigned int uStringHash,
                                                                      unsigned int uPageHash, int iValue, unsigned int uExtraHash)
{
    if (!ZT_Actor_HUDHandler::ArePlayerFeedsEnabled() || !Tolva_HashedLocalisedText::IsValidString(uPageHash, uStringHash))
        return;
    // The braces follow QueueEntry's member order, page before string, while the parameters arrive
    // string first. Swapping them would still compile, as both are plain hashes.
    s_xQueueBuffer.push_back({GetPromptBPFromEnumValue(eID), uPageHash, uStringHash, iValue, uExtraHash});
}

// Resolves a hash to a subject text in steps: first as an item type, then, for rewards and
// container contents, as a blueprint. A missed shot needs no subject. For other prompts an unknown
// hash queues nothing.
void ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID, unsigned int uItemHash, int iValue)
{
    using namespace ZT_HUD_PlayerFeed_Local;
    if (!ZT_Actor_HUDHandler::ArePlayerFeedsEnabled())
        return;
    ZT_HUD_PlayerFeedNeighbours::ItemFacts xItem;
    if (ZT_HUD_PlayerFeedNeighbours::Get().GetItemFacts(uItemHash, xItem))
    {
        // Tutorials are requested before the name is checked, so they go out even if the overload
        // below then refuses the line. The else means a subsonic firearm does not also ask for the
        // trap tutorials.
        if (xItem.uClass == kuItemClassFirearm && xItem.bSubsonicAmmo)
            ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorialSubsonicAmmo, false, false);
        else if (eID == kuPromptTrap)
        {
            ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorialTraps, false, false);
            ZT_HUD_TutorialTriggerSystem::RequestTutorial(kuTutorialTraps, true, false);
        }
        // The item hash travels along as the extra hash because MakeLine needs it to find the
        // item's feed icon.
        CreateAndQueueNotification(eID, xItem.uNameString, xItem.uNamePage, iValue, uItemHash);
        return;
    }
    if (eID == kuPromptMissedShot)
    {
        // Pushed directly, since the other overload insists on a valid subject text and this
        // prompt has none. The enabled check was already made above.
        s_xQueueBuffer.push_back({GetPromptBPFromEnumValue(eID), 0, 0, iValue, 0});
        return;
    }
    if (eID != kuPromptReward && eID != kuPromptContents)
        return;
    unsigned int const uType = eID == kuPromptReward ? kuStatsType : kuContainerContentsType;
    // A blueprint without a text page of its own falls back to the rank page. A missing name
    // becomes 0 and is left to the overload's text check.
    if (Tolva_Blueprint const* const pxBP = Tolva_Blueprint_System::GetBlueprintByHashID(uType, uItemHash))
        CreateAndQueueNotification(eID, pxBP->GetParameterAsHash(kuNameParam, 0), pxBP->GetParameterAsHash(kuTextPageParam, kuRankPage),
                                   iValue, uItemHash);
}

// Turns one request into a notification with the fields the list box commands read: 0 the text, 1
// the template number, 2 an optional icon. These indices must stay in step with the Listbox
// functions. If no notification can be created the request is lost, as Update removes it
// regardless.
void ZT_HUD_NotificationPolicy_PlayerFeed::MakeLine(QueueEntry const& rxEntry)
{
    using namespace ZT_HUD_PlayerFeed_Local;
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification* const pxNotification = pxHandler ? CreateNotification_Internal(*pxHandler, rxEntry.uBlueprintHash) : nullptr;
    if (!pxNotification)
        return;
    Tolva_Blueprint const* const pxBP =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), rxEntry.uBlueprintHash);
    unsigned int const uFormatPage = pxBP ? pxBP->GetParameterAsHash(kuTextPageParam, 0) : 0;
    unsigned int const uFormatString = pxBP ? pxBP->GetParameterAsHash(kuFormatParam, 0) : 0;
    unsigned int const uPrompt = PromptOf(rxEntry.uBlueprintHash);
    // Starts out empty, so a blueprint without a valid format still gets a text field, holding an
    // empty string.
    wchar_t awcLine[kuLineChars] = {};
    if (Tolva_HashedLocalisedText::IsValidString(uFormatPage, uFormatString))
    {
        wchar_t const* const wszFormat = Tolva_HashedLocalisedText::GetString(uFormatPage, uFormatString);
        // Checked again here because missed-shot entries carry zero hashes. With the fallback
        // below, the formatter is never handed a null subject.
        wchar_t const* wszSubject = Tolva_HashedLocalisedText::IsValidString(rxEntry.uPageHash, rxEntry.uStringHash)
                                        ? Tolva_HashedLocalisedText::GetString(rxEntry.uPageHash, rxEntry.uStringHash)
                                        : nullptr;
        if (!wszSubject)
            wszSubject = L"";
        // The type string must agree with the order of placeholders in the localised format:
        // subject then value, subject alone, or, by default, value then subject.
        switch (uPrompt)
        {
        case kuPromptPickup:
        case kuPromptReward:
        case kuPromptContents:
            ZT_HUD_CheckedFormat(awcLine, kuLineChars, wszFormat, "si", wszSubject, rxEntry.iValue);
            break;
        case kuPromptItem:
        case kuPromptSubject:
            ZT_HUD_CheckedFormat(awcLine, kuLineChars, wszFormat, "s", wszSubject);
            break;
        default:
            // A value of -1 means there is no number to show, so the format text is copied as it
            // stands, cut to 63 characters plus the terminator.
            if (rxEntry.iValue == -1)
            {
                unsigned int u = 0;
                for (; wszFormat[u] && u + 1 < kuLineChars; ++u)
                    awcLine[u] = wszFormat[u];
                awcLine[u] = 0;
            }
            else
                ZT_HUD_CheckedFormat(awcLine, kuLineChars, wszFormat, "is", rxEntry.iValue, wszSubject);
            break;
        }
    }
    pxNotification->CreateTextStringField(0, awcLine);
    // Template 1 is an item, 2 a reward, 3 a missed shot and 0 everything else.
    // Listbox_EntryTemplateLookup prints this number.
    int const iTemplate = uPrompt == kuPromptItem ? 1 : uPrompt == kuPromptReward ? 2 : uPrompt == kuPromptMissedShot ? 3 : 0;
    pxNotification->CreateIntField(1, iTemplate);
    if (uPrompt == kuPromptItem)
        pxNotification->CreateTiledTextureFieldFromBPParams(2, kuItemTypesType, rxEntry.uExtraHash, kuFeedIconParam);
    else if (uPrompt == kuPromptReward)
    {
        Tolva_Blueprint const* const pxStats = Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, rxEntry.uExtraHash);
        // The icon field is made only when the stat names an icon; a reward without one has no
        // field 2.
        if (pxStats && pxStats->GetParameterAsHash(kuSmallIconParam, 0) != 0)
            pxNotification->CreateTiledTextureFieldFromBPParams(2, kuStatsType, rxEntry.uExtraHash, kuSmallIconParam);
    }
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Makes at most one line per call, however many requests wait. After a line the timer restarts at
// the full delay: with 0.2 s and steps of 0.08 s it runs 0.12, 0.04, -0.04, so the third update
// makes the next line. After a quiet spell a new request is handled at the next update.
void ZT_HUD_NotificationPolicy_PlayerFeed::Update()
{
    // Cleared first, so the console variable stays true for one update per request taken.
    s_bNewEntryAddedToQueue = false;
    UpdateTimerVars();
    if (s_fNotificationDelayTimer > 0.0f)
        s_fNotificationDelayTimer -= Tolva_Timers::GetGameTime();
    if (s_xQueueBuffer.empty() || s_fNotificationDelayTimer > 0.0f)
        return;
    // MakeLine reads the front entry by reference, so it has to finish before the pop.
    MakeLine(s_xQueueBuffer.front());
    s_xQueueBuffer.pop_front();
    ResetDelayTimer();
    s_bNewEntryAddedToQueue = true;
}

// Turns the newest-first list order into the queue's oldest-first order: with three queued, entry
// 0 is position 2 and entry 2 is position 0. A missing handler counts as an empty queue, so after
// true callers may use the handler without checking it.
bool ZT_HUD_NotificationPolicy_PlayerFeed::EntryPosition(unsigned int uEntry, unsigned int& ruPosition)
{
    ZT_HUD_NotificationHandler const* const pxHandler = GetNotificationHandler();
    unsigned int const uCount = pxHandler ? pxHandler->GetCount() : 0;
    // Must precede the subtraction, which is unsigned and would wrap for an entry past the count.
    if (uEntry >= uCount)
        return false;
    ruPosition = uCount - 1 - uEntry;
    return true;
}

// Copies the remaining times into the fixed array behind the console variables, newest entry
// first. Slots without an entry read 0, and entries past the tenth have no variable.
void ZT_HUD_NotificationPolicy_PlayerFeed::UpdateTimerVars()
{
    for (unsigned int u = 0; u < kuNumTimers; ++u)
    {
        unsigned int uPosition = 0;
        ZT_HUD_Notification const* const pxNotification =
            EntryPosition(u, uPosition) ? GetNotificationHandler()->GetNotificationByIndex(uPosition) : nullptr;
        s_xNotificationTimers[u] = pxNotification ? pxNotification->GetTimer() : 0.0f;
    }
}

bool ZT_HUD_NotificationPolicy_PlayerFeed::Listbox_PopulatePlayerFeedEntry(unsigned int uEntry, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        Tolva_CommandConsole::Printf(L"This function populates the player feed queue.");
        return true;
    }
    unsigned int uPosition = 0;
    return EntryPosition(uEntry, uPosition) && PopulateNotificationField(uPosition, 0);
}

// Answers through the return value and also prints "1" when visible; a hidden entry prints
// nothing.
bool ZT_HUD_NotificationPolicy_PlayerFeed::Listbox_VisibilityPlayerFeedEntry(unsigned int uEntry, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        Tolva_CommandConsole::Printf(L"Visibility function for the player feed queue.");
        return true;
    }
    unsigned int uPosition = 0;
    if (!EntryPosition(uEntry, uPosition))
        return false;
    ZT_HUD_NotificationField const* const pxField = GetNotificationHandler()->GetNotificationByIndex(uPosition)->GetField(0);
    bool bVisible = false;
    if (pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedText::kiType)
    {
        auto const* pxText = static_cast<ZT_HUD_NotificationField_LocalisedText const*>(pxField);
        // A page and string pair counts only if it resolves. Text strings and floats, below, count
        // by their type alone.
        bVisible = Tolva_HashedLocalisedText::IsValidString(pxText->GetPageHash(), pxText->GetStringHash());
    }
    else if (pxField)
        bVisible = pxField->GetFieldType() == ZT_HUD_NotificationField_LocalisedTextString::kiType ||
                   pxField->GetFieldType() == ZT_HUD_NotificationField_Float::kiType;
    if (bVisible)
        Tolva_CommandConsole::Printf(L"1");
    return bVisible;
}

bool ZT_HUD_NotificationPolicy_PlayerFeed::Listbox_EntryTemplateLookup(unsigned int uEntry, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        Tolva_CommandConsole::Printf(L"Entry template lookup for the player feed queue.");
        return true;
    }
    unsigned int uPosition = 0;
    if (!EntryPosition(uEntry, uPosition))
        return false;
    ZT_HUD_NotificationField const* const pxField = GetNotificationHandler()->GetNotificationByIndex(uPosition)->GetField(1);
    if (pxField && pxField->GetFieldType() == ZT_HUD_NotificationField_Int::kiType)
        Tolva_CommandConsole::Printf("%d", static_cast<ZT_HUD_NotificationField_Int const*>(pxField)->GetValue());
    return true;
}

// Field 2 exists just for items and for rewards with an icon; lines of the other templates are
// queued without it.
bool ZT_HUD_NotificationPolicy_PlayerFeed::Listbox_PopulatePlayerFeedImage(unsigned int uEntry, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        Tolva_CommandConsole::Printf(L"Population function for the player feed queue images.");
        return true;
    }
    unsigned int uPosition = 0;
    return EntryPosition(uEntry, uPosition) && PopulateNotificationField(uPosition, 2);
}

void ZT_HUD_NotificationPolicy_PlayerFeed::AddCmdsAndVars()
{
    using namespace ZT_HUD_PlayerFeed_Local;
    // Clearing first lets this be called repeatedly without registering a name twice.
    RemoveCmdsAndVars();
    ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_PlayerFeed>::AddCmdsAndVars();
    Tolva_CommandConsole::AddVar(kwszNewEntry, &s_bNewEntryAddedToQueue);
    Tolva_CommandConsole::AddCmd(kwszPopulate, &Listbox_PopulatePlayerFeedEntry);
    Tolva_CommandConsole::AddCmd(kwszVisibility, &Listbox_VisibilityPlayerFeedEntry);
    Tolva_CommandConsole::AddCmd(kwszTemplate, &Listbox_EntryTemplateLookup);
    Tolva_CommandConsole::AddCmd(kwszImages, &Listbox_PopulatePlayerFeedImage);
    for (unsigned int u = 0; u < kuNumTimers; ++u)
    {
        wchar_t awcName[96];
        TimerName(awcName, u);
        // The variable is tied to the array element itself, so UpdateTimerVars only has to write
        // the array.
        Tolva_CommandConsole::AddVar(awcName, &s_xNotificationTimers[u], 0.0f, 30.0f);
    }
}

// Has to mirror AddCmdsAndVars name for name. It also runs before anything was registered, through
// the call at the top of that function, so commands are tested for existence first.
void ZT_HUD_NotificationPolicy_PlayerFeed::RemoveCmdsAndVars()
{
    using namespace ZT_HUD_PlayerFeed_Local;
    ZT_HUD_NotificationHandlerTemplate<ZT_HUD_NotificationPolicy_PlayerFeed>::RemoveCmdsAndVars();
    for (wchar_t const* wszName : {kwszPopulate, kwszVisibility, kwszTemplate, kwszImages})
        if (Tolva_CommandConsole::CmdExists(wszName))
            Tolva_CommandConsole::RemoveCmd(wszName);
    Tolva_CommandConsole::RemoveVar(kwszNewEntry);
    for (unsigned int u = 0; u < kuNumTimers; ++u)
    {
        wchar_t awcName[96];
        TimerName(awcName, u);
        Tolva_CommandConsole::RemoveVar(awcName);
    }
}
