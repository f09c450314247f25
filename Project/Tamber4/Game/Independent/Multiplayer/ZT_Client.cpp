/*
 * Routes each client message by its identifier to the checkpoint save, the HUD, the game mode or
 * the game core, after the statistics have seen it. A true result means the message is dealt with,
 * even when it was refused; false leaves it to the caller. Two counters record join confirmations
 * and match starts as they pass through the switch.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace ZT_Client_Local
{
namespace
{
bool HandleSaveCheckpoint(Tolva_Message const& rxMessage)
{
    // The size is tested before the first byte is read; bytes after it are ignored. A null payload
    // is refused whatever size it claims.
    if (rxMessage.uDataSize < 1 || !rxMessage.pData)
    {
        Tolva_CommandConsole::Printf("ZT_Client: checkpoint save message refused: payload of %u bytes, 1 needed\n",
                                     rxMessage.uDataSize);
        // Still true: the identifier is the game's, so a damaged request must not be passed on as
        // unknown.
        return true;
    }
    // Any non-zero byte counts as set: 0 gives false, 1 and 2 both give true.
    ZT_Game_Core::RequestCheckPointSave(*static_cast<unsigned char const*>(rxMessage.pData) != 0);
    return true;
}
}  // namespace
}  // namespace ZT_Client_Local

bool ZT_Client::MessageHandler(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // Runs ahead of the switch because most cases return at once. The result matters only in the
    // default case; a listed identifier ignores it.
    bool const bStatistics = TOLVA_TRACED_CALL(ZT_StatTracker::HandleMessage(pxMessage));
    switch (pxMessage->usMsgID)
    {
    case kusMsgSaveCheckpoint: return ZT_Client_Local::HandleSaveCheckpoint(*pxMessage);
    case kusMsgRivalryUpdate: ZT_Actor_HUDEventDisplays::HandleRivalryUpdateMessage(pxMessage); return true;
    case kusMsgJoinRequestConfirmed:
        ++s_uJoinConfirmationsTaken;
        ZT_Client_Neighbours::Get().JoinRequestConfirmed();
        return true;
    // Counted before the handler runs, so the count does not depend on its result.
    case kusMsgStartMultiplayerMatch: ++s_uMatchStartsTaken; return HandleStartOfMatch(*pxMessage);
    case kusMsgEndOfGame: return HandleEndOfGame(*pxMessage);
    case kusMsgWaveStarted:
    case kusMsgWaveEnding: return HandleWaveMessage(*pxMessage);
    case kusMsgRoundStart: ZT_Client_Neighbours::Get().RoundStarted(); return true;
    case kusMsgFullScreenEffect: ZT_Core::SetFSFXValue(kuFullScreenEffectHash, 1.0f, 0.0f); return true;
    case ZT_Game_Core::kusMsgAudioAIInvestigatingDeadBody:
    case ZT_Game_Core::kusMsgAudioAIInvestigatingSound:
    case ZT_Game_Core::kusMsgAudioAIAttackGoalAssigned:
    case ZT_Game_Core::kusMsgAudioAISearchingLKP:
        return ZT_Game_Core::HandleAudioAIMessage(*pxMessage);
    case ZT_HUD_AwarenessSystem::kusMsgTargetFocus: return ZT_HUD_AwarenessSystem::HandleTargetFocusMessage(*pxMessage);
    case ZT_Message_Tag_Complete::kusMessage: return ZT_Actor_Tagging_System::RouteTagMessageOnClient(pxMessage);
    case ZT_Actor_FocusInfoHandler::kusMsgFocusRevealed: return ZT_Actor_Tagging_System::RouteFocusMessageOnClient(pxMessage);
    default:
        // The trail manager is asked first, and a message it takes never reaches
        // HandleGameMessage.
        if (ZT_BulletTrail_Manager::ReceiveTrailMessage(pxMessage) || HandleGameMessage(*pxMessage))
            return true;
        return bStatistics;
    }
}

void ZT_Client::Test_Reset()
{
    // Clears the counters only; installed neighbours stay in place.
    s_uJoinConfirmationsTaken = 0;
    s_uMatchStartsTaken = 0;
}
