// The player infos' default HUD answers for the local player: tutorial
// prompts asked for and taken back by designer messages, the player-feed line
// of a special item received, and another player's priority objective marker.
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

void ZT_PlayerInfo_Neighbours::RequestTutorial(ZT_Message_Add_Tutorial_Prompt const& rxPrompt)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorialFromMessage(rxPrompt.GetEnumValue(), rxPrompt.m_abFlags[0], false);
}

void ZT_PlayerInfo_Neighbours::RemoveHUDNotification(unsigned int uPrompt)
{
    // A hash that names no prompt has no blueprint, and removes nothing.
    if (unsigned int const uBlueprint = GetPromptBPFromEnumValue(uPrompt))
        ZT_HUD_NotificationPolicy_Tutorial::RemoveNotification(uBlueprint);
}

void ZT_PlayerInfo_Neighbours::QueueHUDNotification(unsigned int uNotification, unsigned int uValue)
{
    ZT_HUD_NotificationPolicy_PlayerFeed::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(uNotification), uValue, -1);
}

void ZT_PlayerInfo_Neighbours::SetPriorityObjectiveMarker(unsigned int uObjectiveGuid, unsigned int uMarkerGuid, bool bMake)
{
    ZT_Actor_HUDHandler::MakeObjectiveMarkerPriority(uObjectiveGuid, uMarkerGuid, bMake, false);
}
