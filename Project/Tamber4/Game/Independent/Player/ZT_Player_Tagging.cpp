// ZT_Player: a tag or untag the server relayed to this player. The live
// tagging system takes it (it leaves alone a tag of this player's own
// actor), the tagged client object or container gets its copy, and a tag
// this player made of an object that exists here, not a relayed copy, is
// scored by the statistics.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

bool ZT_Player::HandleTagMessage(Tolva_Message const& rxMessage) const
{
    typedef ZT_Message_Tag_Complete Msg;
    Msg xMsg;
    // A refused payload is reported by the reader and changes nothing.
    if (!xMsg.Decode(rxMessage.pData, rxMessage.uDataSize, rxMessage.uEntityGuid, true))
        return true;
    if (ZT_Actor_Tagging_System* const pxSystem = ZT_Actor_Tagging_System::GetLive())
        pxSystem->HandleTagMessage(rxMessage.pData, rxMessage.uDataSize, rxMessage.uEntityGuid, true);
    if (xMsg.Has(Msg::kucEnvironment) || xMsg.uTarget == Msg::kuServerGuid)
        return true;
    // Only an object already here takes its copy: a tag creates nothing.
    if (!Tolva_Entity_Client::s_xList.FindEntity(xMsg.uTarget, true))
        return true;
    Tolva_Message xCopy = rxMessage;
    xCopy.uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    xCopy.uEntityGuid = xMsg.uTarget;
    Tolva_Entity_System::DeliverMessageToClientEntity(&xCopy);
    if (xMsg.Has(Msg::kucAdd) && !xMsg.Has(Msg::kucRelayed) && xMsg.uOwner == GetPlayerGuid())
        ZT_StatTracker::HandleMessage(&rxMessage);
    return true;
}
