#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_Client::MessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case ZT_Game_Core::kusMsgAudioAIInvestigatingDeadBody:
    case ZT_Game_Core::kusMsgAudioAIInvestigatingSound:
    case ZT_Game_Core::kusMsgAudioAIAttackGoalAssigned:
    case ZT_Game_Core::kusMsgAudioAISearchingLKP:
        return ZT_Game_Core::HandleAudioAIMessage(*pxMessage);
    default:
        return false;
    }
}
