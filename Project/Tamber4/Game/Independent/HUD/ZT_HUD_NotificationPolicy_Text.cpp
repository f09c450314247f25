// The one-line text policies: warnings, central messages and info prompts
// (alerts need nothing beyond the template).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

namespace
{
// The text page parameter is shared by the three policies, while each has its own parameter for
// the string. They are looked up in the notification's blueprint, so the text is chosen by data.
constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
constexpr unsigned int kuWarningTextParam = Tolva_GetHashID("WarningText");
constexpr unsigned int kuCentralMessageTextParam = Tolva_GetHashID("CentralMessageText");
constexpr unsigned int kuInfoPromptTextParam = Tolva_GetHashID("InfoPromptText");
constexpr wchar_t kwszIsCentralActive[] = L"ZT.HUD.CentralNotifications.IsCentralNotificationActive";

// Returns null where the page and string pair is not valid text, so a caller has to settle what a
// missing string means.
wchar_t const* LocalisedOrNull(unsigned int uPage, unsigned int uString)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uString) ? Tolva_HashedLocalisedText::GetString(uPage, uString)
                                                                     : nullptr;
}
} // namespace

// -- Warning -------------------------------------------------------------------

void ZT_HUD_NotificationPolicy_Warning::CreateAndQueueNotification(unsigned int uBlueprintHash, bool bResetIfQueued)
{
    // Blueprints marked as always valid get through even while warnings are switched off.
    if (!IsNotificationAlwaysValid(uBlueprintHash) && !AreWarningsEnabled())
        return;
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    // A true result from the timer reset means that the warning is already queued and has been
    // refreshed, so no second one is made. With bResetIfQueued false that test is skipped and the
    // same warning can be queued twice.
    if (!pxHandler || (bResetIfQueued && pxHandler->ResetEntryTimer_Internal(uBlueprintHash)))
        return;
    ZT_HUD_Notification* pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuWarningTextParam);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Doesn't look at AreWarningsEnabled, so a warning queued earlier can still be taken down after
// warnings are switched off.
void ZT_HUD_NotificationPolicy_Warning::RemoveNotification(unsigned int uBlueprintHash)
{
    if (ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler())
        pxHandler->RemoveAllNotificationsByType_Internal(uBlueprintHash);
}

// -- Central message -----------------------------------------------------------

void ZT_HUD_NotificationPolicy_CentralMessage::CreateAndQueueNotification(unsigned int uPage, unsigned int uString,
                                                                          float fDisplayTime)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    // Zero for either hash means that there is no text to show, and the call is dropped before
    // anything is created.
    if (!uPage || !uString || !pxHandler)
        return;
    // Every message given by text uses this one blueprint, so the type can't tell them apart. That
    // is why RemoveNotification of this policy goes by page and string.
    ZT_HUD_Notification* pxNotification = CreateNotification_Internal(*pxHandler, kuTextIDBlueprint);
    if (!pxNotification)
        return;
    pxNotification->CreateTextField(0, uPage, uString);
    // Zero or a negative time leaves the timer as creation set it.
    if (fDisplayTime > 0.0f)
        pxNotification->SetTimer(fDisplayTime);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// Here the text comes from the blueprint's own page and string parameters, and the display time is
// not overridden.
void ZT_HUD_NotificationPolicy_CentralMessage::CreateAndQueueNotification(unsigned int uBlueprintHash)
{
    ZT_HUD_Notification* pxNotification = CreateNotification(uBlueprintHash);
    if (!pxNotification)
        return;
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuCentralMessageTextParam);
    QueueNotification(pxNotification, -1);
}

void ZT_HUD_NotificationPolicy_CentralMessage::RemoveNotification(unsigned int uPage, unsigned int uString)
{
    if (ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler())
        pxHandler->RemoveNotificationByTextID_Internal(uPage, uString);
}

void ZT_HUD_NotificationPolicy_CentralMessage::AddCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(kwszIsCentralActive, &Cmd_IsCentralNotificationActive);
}

void ZT_HUD_NotificationPolicy_CentralMessage::RemoveCmdsAndVars()
{
    // The check makes it harmless to call this twice, or without AddCmdsAndVars before it.
    if (Tolva_CommandConsole::CmdExists(kwszIsCentralActive))
        Tolva_CommandConsole::RemoveCmd(kwszIsCentralActive);
}

// Asks about the notification at index 0 only and matches the string hash without its page. Either
// help flag prints the description followed by 0, and no query is made.
bool ZT_HUD_NotificationPolicy_CentralMessage::Cmd_IsCentralNotificationActive(unsigned int uString, bool bHelp1, bool bHelp2)
{
    if (bHelp1 || bHelp2)
    {
        Tolva_CommandConsole::Printf(L"Command to query if the central notification is active by text ID");
        Tolva_CommandConsole::Printf(L"0");
        return true;
    }
    ZT_HUD_NotificationHandler const* pxHandler = GetNotificationHandler();
    ZT_HUD_Notification const* pxFront = pxHandler ? pxHandler->GetNotificationByIndex(0) : nullptr;
    Tolva_CommandConsole::Printf(pxFront && pxFront->HasTextField(uString) ? L"1" : L"0");
    return true;
}

// -- Info prompt ---------------------------------------------------------------

namespace
{
// Negative identifiers are none.
unsigned int PromptBlueprint(int iPromptID)
{
    // Without the sign test, -1 would convert to 4294967295 and be looked up as a prompt. Callers
    // take 0 as "no blueprint" and do nothing.
    return iPromptID < 0 ? 0u : GetPromptBPFromEnumValue(static_cast<unsigned int>(iPromptID));
}
} // namespace

// Two prompt values count as a pickup, and likewise two as full in the function below. A new
// variant must be added to the matching test, or it gets the plain text without the item's name.
bool ZT_HUD_NotificationPolicy_InfoPrompt::IsPickupNotification(unsigned int uBlueprintHash)
{
    return uBlueprintHash == GetPromptBPFromEnumValue(HUD_PROMPT_INFO_PICKUP) ||
           uBlueprintHash == GetPromptBPFromEnumValue(HUD_PROMPT_INFO_PICKUP_2);
}

bool ZT_HUD_NotificationPolicy_InfoPrompt::IsFullNotification(unsigned int uBlueprintHash)
{
    return uBlueprintHash == GetPromptBPFromEnumValue(HUD_PROMPT_INFO_FULL) ||
           uBlueprintHash == GetPromptBPFromEnumValue(HUD_PROMPT_INFO_FULL_2);
}

// Pickup and full prompts put the item's name into their text; for other prompts uItemType and
// uCount are ignored and the blueprint's text is used as it is.
void ZT_HUD_NotificationPolicy_InfoPrompt::CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uItemType,
                                                                      unsigned int uCount)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    if (!pxHandler)
        return;
    ZT_HUD_Notification* pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return;
    bool const bPickup = IsPickupNotification(uBlueprintHash);
    if (bPickup || IsFullNotification(uBlueprintHash))
    {
        Tolva_Blueprint const* pxItem = Tolva_Blueprint_System::GetBlueprintByHashID(kuItemTypesBlueprintType, uItemType);
        Tolva_Blueprint const* pxHUD =
            Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uBlueprintHash);
        if (!pxItem || !pxHUD)
        {
            // Not queued yet, so it must be deleted on this exit.
            delete pxNotification;
            return;
        }
        wchar_t const* wszFormat = LocalisedOrNull(pxHUD->GetParameterAsHash(kuTextPageParam, 0),
                                                   pxHUD->GetParameterAsHash(kuInfoPromptTextParam, 0));
        wchar_t const* wszName = LocalisedOrNull(pxItem->GetParameterAsHash(kuItemNamePageParam, 0),
                                                 pxItem->GetParameterAsHash(kuItemNameStringParam, 0));
        // An item without a valid name still gets its prompt, with an empty name in the line.
        if (!wszName)
            wszName = L"";
        wchar_t awcLine[ZT_HUD_NotificationField_LocalisedTextString::kuCapacity];
        // The type string has to agree with the arguments after it: "is" is the count and then the
        // name, "s" the name alone. Localised pickup texts therefore need a place for both, full
        // texts only for the name.
        if (bPickup)
            ZT_HUD_CheckedFormat(awcLine, ZT_HUD_NotificationField_LocalisedTextString::kuCapacity, wszFormat, "is",
                                 static_cast<int>(uCount), wszName);
        else
            ZT_HUD_CheckedFormat(awcLine, ZT_HUD_NotificationField_LocalisedTextString::kuCapacity, wszFormat, "s", wszName);
        pxNotification->CreateTextStringField(0, awcLine);
    }
    else
    {
        pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuInfoPromptTextParam);
    }
    pxHandler->QueueNotification_Internal(pxNotification, -1);
}

// The type of the first argument picks the overload: an int is a prompt number, an unsigned int a
// blueprint hash. uBlueprint is unsigned, so the inner call reaches the version above and does not
// recurse.
void ZT_HUD_NotificationPolicy_InfoPrompt::CreateAndQueueNotification(int iPromptID, unsigned int uItemType, unsigned int uCount)
{
    if (unsigned int const uBlueprint = PromptBlueprint(iPromptID))
        CreateAndQueueNotification(uBlueprint, uItemType, uCount);
}

void ZT_HUD_NotificationPolicy_InfoPrompt::RemoveNotification(int iPromptID)
{
    ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler();
    // Both are needed: a negative prompt gives blueprint 0, and then nothing is removed.
    if (unsigned int const uBlueprint = PromptBlueprint(iPromptID); pxHandler && uBlueprint)
        pxHandler->RemoveAllNotificationsByType_Internal(uBlueprint);
}

void ZT_HUD_NotificationPolicy_InfoPrompt::RemoveAllNotifications()
{
    if (ZT_HUD_NotificationHandler* pxHandler = GetNotificationHandler())
        pxHandler->RemoveAllNotifications_Internal();
}

bool ZT_HUD_NotificationPolicy_Warning::AreWarningsEnabled() { return ZT_Actor_HUDHandler::AreWarningMessagesEnabled(); }

// Changes only the setting held by ZT_Actor_HUDHandler. CreateAndQueueNotification reads it on
// each call, so the new value counts from the next warning, and this function removes none already
// queued.
void ZT_HUD_NotificationPolicy_Warning::SetWarningsEnabled(bool bEnabled) { ZT_Actor_HUDHandler::SetWarningMessagesEnabled(bEnabled); }
