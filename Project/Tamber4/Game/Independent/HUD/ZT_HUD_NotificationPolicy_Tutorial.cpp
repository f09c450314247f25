// The tutorial prompt policy: its queue's notifications, the shown count
// kept as tutorials leave the front, and the hand-over to the tutorial viewer.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

namespace
{
// The settings belong to the player's profile, so shown counts and viewed flags set through this
// reference go into the profile.
ZT_GeneralGameSettings& TutorialSettings() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
} // namespace

// Reverses GetPromptBPFromEnumValue by trying the tutorial IDs in turn, both ends of the range
// included. A hash that matches none of them gives HUD_PROMPT_NONE.
unsigned int ZT_HUD_NotificationPolicy_Tutorial::FindNotificationIDFromBPHash(unsigned int uBlueprintHash)
{
    for (unsigned int u = HUD_PROMPT_FIRST_TUTORIAL; u <= HUD_PROMPT_LAST_TUTORIAL; ++u)
        if (GetPromptBPFromEnumValue(u) == uBlueprintHash)
            return u;
    return HUD_PROMPT_NONE;
}

bool ZT_HUD_NotificationPolicy_Tutorial::CreateAndQueueNotification(unsigned int uBlueprintHash)
{
    ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler();
    if (!pxHandler)
        return false;
    ZT_HUD_Notification* const pxNotification = CreateNotification_Internal(*pxHandler, uBlueprintHash);
    if (!pxNotification)
        return false;
    pxNotification->CreateTextFieldFromBPParams(0, kuTextPageParam, kuTutorialTextParam);
    // Recorded after the null check, so a tutorial whose notification could not be created is not
    // listed as a recent reward.
    ZT_StatTracker::AddNewToRecentReward(uBlueprintHash, kuRewardTypeTutorial);
    pxHandler->QueueNotification_Internal(pxNotification, -1);
    return true;
}

bool ZT_HUD_NotificationPolicy_Tutorial::CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID)
{
    return CreateAndQueueNotification(GetPromptBPFromEnumValue(eID));
}

void ZT_HUD_NotificationPolicy_Tutorial::RemoveNotification(unsigned int uBlueprintHash)
{
    if (ZT_HUD_NotificationHandler* const pxHandler = GetNotificationHandler())
        pxHandler->RemoveAllNotificationsByType_Internal(uBlueprintHash);
}

// Returns 0 both without a handler and with an empty queue; Update relies on 0 meaning that
// nothing is at the front.
unsigned int ZT_HUD_NotificationPolicy_Tutorial::FrontBlueprintHash()
{
    ZT_HUD_NotificationHandler const* const pxHandler = GetNotificationHandler();
    ZT_HUD_Notification const* const pxFront = pxHandler ? pxHandler->GetNotificationByIndex(0) : nullptr;
    return pxFront ? pxFront->GetBlueprintHash() : 0;
}

// Finds a departure by comparing the front's hash with the one stored by the previous call. With A
// in front, then B, then nothing, the second call counts A and the third counts B.
void ZT_HUD_NotificationPolicy_Tutorial::Update()
{
    unsigned int const uFront = FrontBlueprintHash();
    if (uFront != s_uFrontBPHash && s_uFrontBPHash != 0)
        TutorialSettings().SetTutorialPromptShown(FindNotificationIDFromBPHash(s_uFrontBPHash));
    s_uFrontBPHash = uFront;
}

bool ZT_HUD_NotificationPolicy_Tutorial::IsTutorialNotificationShowing()
{
    ZT_HUD_NotificationHandler const* const pxHandler = GetNotificationHandler();
    return pxHandler && pxHandler->GetNotificationByIndex(0);
}

void ZT_HUD_NotificationPolicy_Tutorial::OnUserRequestTutorial()
{
    unsigned int const uFront = FrontBlueprintHash();
    Tolva_Blueprint const* const pxPrompt =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_HUD_Notification::GetBlueprintTypeHash(), uFront);
    // A missing prompt blueprint or link parameter gives 0. If no tutorial is found for the link,
    // the function returns before it changes the stored request.
    unsigned int const uLink = pxPrompt ? pxPrompt->GetParameterAsHash(kuViewerLinkParam, 0) : 0;
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(kuTutorialsType, uLink))
        return;
    // Stored before the viewer is requested, because HandleJumpToTutorialViewer reads this ID to
    // know which tutorial to mark and remove.
    s_uUserRequestedTutorialID = uFront;
    ZT_HUD_TutorialNeighbours::Get().RequestTutorialViewer();
}

void ZT_HUD_NotificationPolicy_Tutorial::HandleJumpToTutorialViewer()
{
    if (GetNotificationHandler())
    {
        TutorialSettings().SetTutorialViewed(FindNotificationIDFromBPHash(s_uUserRequestedTutorialID), true);
        RemoveNotification(s_uUserRequestedTutorialID);
    }
    // Cleared even without a handler, so a request does not carry over to a later jump.
    s_uUserRequestedTutorialID = 0;
}

void ZT_HUD_NotificationPolicy_Tutorial::SetInstantTutorialID(unsigned int uBlueprintHash)
{
    // Changing from an ID to 0 counts that ID as shown. Replacing one ID directly with another
    // just stores the new one.
    if (uBlueprintHash == 0 && s_uInstantTutorialID != 0)
        TutorialSettings().SetTutorialPromptShown(FindNotificationIDFromBPHash(s_uInstantTutorialID));
    s_uInstantTutorialID = uBlueprintHash;
}
