// ZT_Client's messages for the HUD, the player's progress, the round and
// the game mode, and ZT_Client_Neighbours' default answers for them.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AI_State.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Client_GameMessages_Local
{
namespace
{
// Sorts incoming messages by id and turns them into calls on the installed ZT_Client_Neighbours.
// HandleGameMessage offers a message to the HUD and progress switch first, and to the mode switch
// only if that one does not know the id. True means the id was recognised, even when its payload
// was refused or the call had nothing to act on; false leaves the message to the caller. Payloads
// are untyped bytes, so the handlers that read them here check the size first.
constexpr unsigned short kusCollectible = 0x8038, kusAddCentreScreen = 0x8039, kusRemoveCentreScreen = 0x803A,
                         kusClearWaveChallenge = 0x803D, kusRoundEnd = 0x8053, kusUnlockWeapon = 0x8069,
                         kusUnlockSkin = 0x806A, kusGrantAchievement = 0x8070, kusTutorialsOn = 0x8072,
                         kusTutorialsOff = 0x8073, kusPartisanBattleWon = 0x8079, kusTutorialSectionIn = 0x807E,
                         kusTutorialSectionOut = 0x807F, kusBulletCamA = 0x80DF, kusBulletCamB = 0x80E0,
                         kusDedicatedServerReply = 0x80E7, kusPlayerNotification = 0x811A, kusRespawnQueue = 0x811B,
                         kusRadarPing = 0x811C, kusAIState = 0x813D, kusSurvivalEventA = 0x814A, kusSurvivalEventB = 0x814B,
                         kusSurvivalEventC = 0x814C, kusSpectateOnJoin = 0x814F, kusWavePreparation = 0x815A;
constexpr unsigned int kuPartisanEvent = 129, kuPartisanAttribute = 126;

// False, with a console line, when the payload holds fewer bytes.
bool ClientPayloadHolds(Tolva_Message const& rxMessage, unsigned int uBytes)
{
    if (rxMessage.pData && rxMessage.uDataSize >= uBytes)
        return true;
    Tolva_CommandConsole::Printf("ZT_Client: message 0x%04X refused: payload of %u bytes, %u needed\n", rxMessage.usMsgID,
                                 rxMessage.pData ? rxMessage.uDataSize : 0u, uBytes);
    return false;
}

// Does no bounds check: word n needs 4 * n + 4 bytes, so reading word 1 requires a prior
// ClientPayloadHolds of 8. The memcpy avoids an unaligned read, as the payload pointer has no
// promised alignment.
unsigned int ClientPayloadWord(Tolva_Message const& rxMessage, unsigned int uIndex)
{
    unsigned int uWord = 0;
    std::memcpy(&uWord, static_cast<unsigned char const*>(rxMessage.pData) + 4 * uIndex, 4);
    return uWord;
}

// The HUD's and the player's progress's messages; false for any other.
bool HandleHUDAndProgressMessage(Tolva_Message const& rxMessage)
{
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    switch (rxMessage.usMsgID)
    {
    case kusCollectible: rxN.LocalPlayerActorHandleMessage(rxMessage); return true;
    case kusAddCentreScreen:
        // No size check here because AddCentreScreenMessage makes its own; when messages are not
        // shown, the payload is not looked at.
        if (rxN.IsCentreScreenMessageShown())
            rxN.AddCentreScreenMessage(rxMessage);
        return true;
    case kusRemoveCentreScreen:
        // The words go in swapped: a payload of words 5, 9 calls RemoveCentreScreenMessage(9, 5),
        // the same order in which AddCentreScreenMessage queues them.
        if (ClientPayloadHolds(rxMessage, 8))
            rxN.RemoveCentreScreenMessage(ClientPayloadWord(rxMessage, 1), ClientPayloadWord(rxMessage, 0));
        return true;
    case kusClearWaveChallenge: rxN.ClearWaveChallenge(); return true;
    case kusUnlockWeapon:
    case kusUnlockSkin:
    case kusGrantAchievement:
    {
        // One check serves all three ids, since each carries a single hash in word 0.
        if (!ClientPayloadHolds(rxMessage, 4))
            return true;
        unsigned int const uHash = ClientPayloadWord(rxMessage, 0);
        if (rxMessage.usMsgID == kusUnlockWeapon)
            rxN.UnlockWeapon(uHash);
        else if (rxMessage.usMsgID == kusUnlockSkin)
            rxN.UnlockSkin(uHash);
        else
            rxN.GrantAchievement(uHash);
        return true;
    }
    case kusTutorialsOn:
    case kusTutorialsOff: rxN.SetSystemicTutorialsEnabled(rxMessage.usMsgID == kusTutorialsOn); return true;
    case kusPartisanBattleWon:
        if (ClientPayloadHolds(rxMessage, 1))
            rxN.RaiseStatisticsEvent(kuPartisanEvent, kuPartisanAttribute, *static_cast<unsigned char const*>(rxMessage.pData));
        return true;
    case kusTutorialSectionIn:
    case kusTutorialSectionOut:
        // SetInTutorialSection must stay the left operand: it has to run for both ids, and with
        // the id test first the entering message would skip it. The section counts as finished
        // only on leaving, and only if that call returned true.
        if (rxN.SetInTutorialSection(rxMessage.usMsgID == kusTutorialSectionIn) && rxMessage.usMsgID == kusTutorialSectionOut)
            rxN.SetTutorialSectionFinished();
        return true;
    case kusPlayerNotification:
    {
        unsigned int uTeam = 0;
        // The size check must precede both reads of word 0. A guid with no client info queues
        // nothing; without that test uTeam's initial 0 would pass for team 0.
        if (ClientPayloadHolds(rxMessage, 4) && rxN.GetClientInfoTeam(ClientPayloadWord(rxMessage, 0), uTeam))
            rxN.QueueHUDNotification(uTeam == 0 ? ZT_Client::kuNotificationTeam0 : ZT_Client::kuNotificationOtherTeam,
                                     ClientPayloadWord(rxMessage, 0));
        return true;
    }
    case kusAIState:
        if (ClientPayloadHolds(rxMessage, 1))
            rxN.HandleAIStateEvent(*static_cast<unsigned char const*>(rxMessage.pData));
        return true;
    default: return false;
    }
}

// The game mode's and the match's messages; false for any other.
bool HandleModeMessage(Tolva_Message const& rxMessage)
{
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    switch (rxMessage.usMsgID)
    {
    case kusRoundEnd: return ZT_Client::HandleRoundEnd(rxMessage);
    case ZT_Client::kusMsgEnvironmentDamage:
    case ZT_Client::kusMsgEnvironmentDamage + 1: return ZT_Client::HandleEnvironmentDamage(rxMessage);
    case kusBulletCamA:
    case kusBulletCamB:
    case kusSpectateOnJoin: rxN.LocalPlayerHandleMessage(rxMessage); return true;
    case kusDedicatedServerReply:
        rxN.DedicatedServerReplied();
        // Only a machine without a server message handler takes its server time from this stamp;
        // the reply itself is noted on either kind.
        if (rxN.IsPureClient())
            rxN.UpdateServerTime(rxMessage.fTime);
        return true;
    // A null payload goes on with size 0, so the receiver is not told of bytes that do not exist.
    case kusRespawnQueue: rxN.ReceiveRespawnQueue(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u); return true;
    case kusRadarPing: rxN.EnableRadarPing(); return true;
    case kusSurvivalEventA:
    case kusSurvivalEventB:
    case kusSurvivalEventC:
        // All three events may fire music; the first also queues a notification and the second
        // applies the bonus on death, while the third has nothing more to do.
        rxN.FireMusicTrigger(rxMessage.usMsgID);
        if (rxMessage.usMsgID == kusSurvivalEventA)
            rxN.QueueHUDNotification(ZT_Client::kuNotificationSurvivalEvent, 999);
        else if (rxMessage.usMsgID == kusSurvivalEventB)
            rxN.ApplySurvivalBonusOnDeath();
        return true;
    case kusWavePreparation:
    {
        // The client test comes first, so a machine that also serves skips the message without a
        // console line, whatever its size.
        if (!rxN.IsPureClient() || !ClientPayloadHolds(rxMessage, ZT_Client::kuWavePreparationBytes))
            return true;
        unsigned char aucPayload[ZT_Client::kuWavePreparationBytes];
        std::memcpy(aucPayload, rxMessage.pData, sizeof aucPayload);
        rxN.HandleWavePreparation(aucPayload);
        return true;
    }
    default: return false;
    }
}
} // namespace
} // namespace ZT_Client_GameMessages_Local

bool ZT_Client::HandleGameMessage(Tolva_Message const& rxMessage)
{
    using namespace ZT_Client_GameMessages_Local;
    return HandleHUDAndProgressMessage(rxMessage) || HandleModeMessage(rxMessage);
}

bool ZT_Client::HandleRoundEnd(Tolva_Message const& rxMessage)
{
    ZT_Client_Neighbours& rxN = ZT_Client_Neighbours::Get();
    // The winner needs the payload; the round ends without it too.
    if (rxMessage.pData && rxMessage.uDataSize >= 1)
    {
        unsigned int const uWinner = *static_cast<unsigned char const*>(rxMessage.pData);
        // The winner is recorded and the award made before SetRoundOver. AwardRoundEnd's result is
        // not used: with no local client info there is no award, yet the round still ends.
        rxN.SetEliminationRoundWinner(uWinner);
        rxN.AwardRoundEnd(uWinner);
    }
    else
        Tolva_CommandConsole::Printf("ZT_Client: round end without its winning team\n");
    // Passes on the message's time stamp rather than the time of arrival.
    rxN.SetRoundOver(rxMessage.fTime);
    rxN.RemoveLocalPlayerTags();
    return true;
}

// False when there is no local player; HandleModeMessage ignores the result and still counts the
// message as handled.
bool ZT_Client_Neighbours::LocalPlayerHandleMessage(Tolva_Message const& rxMessage)
{
    ZT_Player* pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer && pxPlayer->HandleMessage(&rxMessage);
}

// With no local actor the message is dropped, not kept for a later one.
void ZT_Client_Neighbours::LocalPlayerActorHandleMessage(Tolva_Message const& rxMessage)
{
    if (ZT_ClientEntity_Actor* pxActor = ZT_Game_Core::GetPlayerActor())
        pxActor->HandleMessage(&rxMessage);
}

void ZT_Client_Neighbours::HandleAIStateEvent(unsigned int uEvent)
{
    if (ZT_HUD_AI_State* pxState = ZT_HUD_Manager::GetAIHUDState())
        pxState->HandleNewLKPEvent(uEvent);
}

void ZT_Client_Neighbours::GrantAchievement(unsigned int uRewardHash) { ZT_StatTracker::CheckAndGrantAchievement(uRewardHash); }

void ZT_Client_Neighbours::ReceiveRespawnQueue(void const* pData, unsigned int uSize)
{
    ZT_Multiplayer_Game::ReceiveUpdateRespawnQueueMessage(pData, uSize);
}
