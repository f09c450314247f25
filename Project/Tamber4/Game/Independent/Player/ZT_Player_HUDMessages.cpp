// ZT_Player: the HUD messages addressed to the player: a survival wave's
// description and the round statistics, shown by the live HUD handler.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

bool ZT_Player::HandleHUDMessage(Tolva_Message const& rxMessage)
{
    if (rxMessage.usMsgID == kusMsgDisplayRoundStats)
    {
        if (ZT_Actor_HUDHandler::GetLive())
            ZT_Actor_HUDEventDisplays::DisplayRoundStats();
        return true;
    }
    ZT_Message_Incoming_Wave_Description xDescription;
    if (!Tolva_PhysicalObject_MessagePayload::HasPayload(&rxMessage, sizeof(xDescription)))
    {
        Tolva_CommandConsole::Printf("Player: wave description of %u bytes is too short; ignored", rxMessage.uDataSize);
        return false;
    }
    std::memcpy(static_cast<void*>(&xDescription), rxMessage.pData, sizeof(xDescription));
    ZT_Actor_HUDEventDisplays::ProcessAndDisplayWaveDescription(xDescription);
    return true;
}
