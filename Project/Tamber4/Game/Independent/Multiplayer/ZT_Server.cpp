#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

void ZT_Server::RecordPlayersFirstTag(Tolva_Message const& rxMessage)
{
    // Only a whole tag its own player sent, read with the relay's checks
    // (the relay reports and refuses the rest): a tag it drops as damaged
    // records nothing either. The record is the player's first tag of that
    // enemy.
    using Tag = ZT_Message_Tag_Complete;
    Tag xTag;
    if (rxMessage.uTargetGuid != TOLVA_MSGTARGET_SERVER ||
        !xTag.DecodeQuietly(rxMessage.pData, rxMessage.uDataSize, rxMessage.uEntityGuid, false))
        return;
    unsigned char const ucFirstTag = Tag::kucAdd | Tag::kucByPlayer;
    if ((xTag.ucFlags & ucFirstTag) != ucFirstTag || (xTag.ucFlags & (Tag::kucEnvironment | Tag::kucRelayed)))
        return;
    ZT_Server_Neighbours::Get().RecordFirstTag(xTag.uOwner, xTag.uTarget);
}

bool ZT_Server::MessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgPlayerConnected: return ProcessPlayerConnectedMessage(*pxMessage);
    case kusMsgPlayerDisconnected: return ProcessPlayerDisconnectedMessage(*pxMessage);
    case kusMsgPlayerPaused:
    case kusMsgPlayerUnpaused: ProcessPlayerPausedMessage(*pxMessage); return true;
    case kusMsgTeamChangeRequest: ProcessTeamChangeRequest(*pxMessage); return true;
    case kusMsgLoadoutConfirmation:
    {
        // The sender's player info first; its loadout only from a whole stream.
        if (ZT_Server_Neighbours::Get().IsPlayerOnSendersMachine(*pxMessage, pxMessage->uEntityGuid))
            CreatePlayerInfo(pxMessage->uEntityGuid);
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
        bool bFlag = false;
        ProcessLoadoutConfirmationMessage(*pxMessage, xStream, bFlag);
        return true;
    }
    default:
        if (ForwardPassedOnMessage(*pxMessage) || HandleGameMessage(*pxMessage) || HandleDesignerMessage(*pxMessage) ||
            ZT_SpawnSystem::MessageHandler(pxMessage))
            return true;
        break;
    }
    // The area damage requests are the server's own to apply.
    if (ZT_EntityDamage_AreaMessages::ReceiveAndApply(pxMessage))
        return true;
    // A tag claims the message's player as its owner: only that player's
    // own machine may send it.
    if (pxMessage->usMsgID == ZT_Message_Tag_Complete::kusMessage &&
        !ZT_Server_Neighbours::Get().IsPlayerOnSendersMachine(*pxMessage, pxMessage->uEntityGuid))
    {
        Tolva_CommandConsole::Printf("ZT_Server: tag message refused: player %u does not play on machine %d\n",
                                     pxMessage->uEntityGuid, pxMessage->sFromMachine);
        return true;
    }
    if (pxMessage->usMsgID == ZT_Message_Tag_Complete::kusMessage)
        RecordPlayersFirstTag(*pxMessage);
    if (ZT_Actor_Tagging_System::RelayTagMessageOnServer(pxMessage))
        return true;
    // A shot's trail goes on to the other clients.
    if (ZT_BulletTrail_Manager::ForwardTrailMessage(pxMessage))
        return true;
    // Both see every message: a module taking it does not hide it from the
    // statistics.
    bool const bModules = TOLVA_TRACED_CALL(Shared_Modules::MessageHandler(pxMessage));
    bool const bStatistics = TOLVA_TRACED_CALL(ZT_StatTracker::HandleMessage(pxMessage));
    return bModules || bStatistics;
}
