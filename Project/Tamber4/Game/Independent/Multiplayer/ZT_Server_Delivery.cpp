// ZT_Server's delivery hook for messages to server entities (the reserved
// targets 500, 504 and 505), the restart and rotate notices sent through the
// lobby, and ZT_Server_Neighbours' default answers for both.
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

// Hooks the entity system's project delivery pointer, so that a message addressed to a reserved
// target reaches the player or entity behind it. A message for a slot player is copied and sent on
// to clients, while one for an interaction trigger's user is resolved from trigger to occupier to
// player, and ends as an experience award or in the occupier's own handler. The lobby notices pass
// one common gate before anything is sent. The delivery and notice functions reach game state
// through ZT_Server_Neighbours, whose lookups by guid treat a missing entity as an ordinary
// result.
void ZT_Server::OnGameCoreInitialise() { Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = &DeliverMessageToServerEntity; }

void ZT_Server::OnGameCoreShutdown()
{
    s_axClientsInitialising.clear();
    // Clears the hook only while it still points here, so a handler installed by someone else in
    // the meantime survives this shutdown.
    if (Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity == &DeliverMessageToServerEntity)
        Tolva_Entity_System::s_pfnProjectDeliverMessageToServerEntity = nullptr;
}

// True means the message is used up here. False hands it back to normal delivery, which is also
// the answer for null and for ordinary targets.
bool ZT_Server::DeliverMessageToServerEntity(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    if (pxMessage->uTargetGuid == kuTargetInteractionUser)
        return DeliverToInteractionUser(*pxMessage);
    if (pxMessage->uTargetGuid != kuTargetSlot0Player && pxMessage->uTargetGuid != kuTargetSlot1Player)
        return false;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    unsigned int uSlot = 0;
    // A failed slot lookup gives false through the short circuit, so the starting value 0 is never
    // mistaken for slot 0. With the local player in slot 1, a message to kuTargetSlot1Player goes
    // to TOLVA_MSGTARGET_CLIENT, and one to kuTargetSlot0Player to TOLVA_MSGTARGET_REMOTE_CLIENTS.
    bool const bLocalSlot = rxN.GetPlayerSlot(rxN.GetLocalPlayerGuid(), uSlot) &&
                            uSlot == (pxMessage->uTargetGuid == kuTargetSlot1Player ? 1u : 0u);
    // The original is const and still has its normal delivery ahead, so the retargeting is done on
    // a copy; if no copy can be had, only the send is skipped.
    Tolva_Message* pxCopy = Tolva_Network::DuplicateMessage(pxMessage, false);
    if (pxCopy)
    {
        pxCopy->uTargetGuid = bLocalSlot ? TOLVA_MSGTARGET_CLIENT : TOLVA_MSGTARGET_REMOTE_CLIENTS;
        pxCopy->uEntityGuid = 0;
        pxCopy->bGuaranteed = true;
        rxN.Send(pxCopy);
    }
    // Normal delivery goes on.
    return false;
}

bool ZT_Server::DeliverToInteractionUser(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    unsigned int uUser = Tolva_Network::kuNoGuid;
    // Two separate failures end here: no such trigger, or a trigger whose occupier is kuNoGuid.
    if (!rxN.GetInteractionTriggerUser(rxMessage.uEntityGuid, uUser) || uUser == Tolva_Network::kuNoGuid)
        return false;
    unsigned int const uPlayer = rxN.GetActorPlayerGuid(uUser);
    // An occupier without a player info, or any message other than the experience award, falls
    // through to the occupier's own handler below.
    if (uPlayer != Tolva_Network::kuNoGuid && rxMessage.usMsgID == kusMsgAwardXP)
    {
        // The amount is the payload's first word; a payload without one
        // awards nothing, but the player's machine still hears of it.
        int iExperience = 0;
        if (rxMessage.pData && rxMessage.uDataSize >= sizeof(iExperience))
            std::memcpy(&iExperience, rxMessage.pData, sizeof(iExperience));
        rxN.AwardExperience(uPlayer, iExperience);
        rxN.Forward(rxMessage, TOLVA_MSGTARGET_PLAYER_CLIENT, uPlayer, true);
        return true;
    }
    return rxN.DeliverToServerEntity(uUser, rxMessage);
}

bool ZT_Server::MaySendLobbyNotice()
{
    ZT_Server_Neighbours const& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return false;
    // A campaign co-op with a client overrides both exclusions; without one, either single player
    // or pausable co-op is enough to hold the notice back.
    if (!rxN.IsCampaignCoopWithClient() && (rxN.IsSinglePlayer() || rxN.IsPausableCoop()))
        return false;
    return rxN.HasLobby();
}

void ZT_Server::SendRestartMessage()
{
    if (MaySendLobbyNotice())
        ZT_Server_Neighbours::Get().SendLobbyProjectMessage(kuLobbyMsgRestart, nullptr, 0);
}

void ZT_Server::SendTerminatedRotateMessage()
{
    if (!MaySendLobbyNotice())
        return;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    // Zeroing the buffer gives bytes 1 to 3 a defined value, since only byte 0 and the hash from
    // byte 4 on are written.
    unsigned char aucPayload[kuTerminatedRotateBytes] = {};
    aucPayload[0] = rxN.IsContinuingFromCheckpoint() ? 1 : 0;
    unsigned int const uMission = rxN.GetBaseMissionHash();
    std::memcpy(aucPayload + 4, &uMission, sizeof(uMission));
    rxN.SendLobbyProjectMessage(kuLobbyMsgTerminatedRotate, aucPayload, kuTerminatedRotateBytes);
}

// True says only that the trigger exists, so callers must still test the guid against kuNoGuid. On
// false ruUserGuid keeps its old value.
bool ZT_Server_Neighbours::GetInteractionTriggerUser(unsigned int uTriggerGuid, unsigned int& ruUserGuid) const
{
    ZT_ServerEntity_InteractionTrigger const* const pxTrigger =
        ZT_ServerEntity_InteractionTrigger::GetList().FindEntity(uTriggerGuid, true);
    if (!pxTrigger)
        return false;
    ruUserGuid = pxTrigger->GetOccupierGuid();
    return true;
}

unsigned int ZT_Server_Neighbours::GetActorPlayerGuid(unsigned int uActorGuid) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    return pxActor ? pxActor->GetPlayerInfoGuid() : Tolva_Network::kuNoGuid;
}

void ZT_Server_Neighbours::AwardExperience(unsigned int uPlayerGuid, int iExperience)
{
    ZT_StatTracker::AwardXP(uPlayerGuid, iExperience);
}

bool ZT_Server_Neighbours::DeliverToServerEntity(unsigned int uGuid, Tolva_Message const& rxMessage)
{
    Tolva_Entity_Server* const pxEntity = Tolva_Entity_Server::s_xList.FindEntity(uGuid, true);
    if (!pxEntity)
        return false;
    return pxEntity->HandleMessage(&rxMessage);
}

bool ZT_Server_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }
bool ZT_Server_Neighbours::IsCampaignCoopWithClient() const { return ZT_Settings::IsCampaignCOOPWithClient(); }
bool ZT_Server_Neighbours::IsPausableCoop() const { return ZT_Settings::IsPausableCOOP(); }
bool ZT_Server_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }
bool ZT_Server_Neighbours::IsContinuingFromCheckpoint() const { return ZT_Game::IsContinueFromCheckPoint(); }
unsigned int ZT_Server_Neighbours::GetBaseMissionHash() const { return ZT_Settings::GetBaseMissionHashID(); }
void ZT_Server_Neighbours::SendLobbyProjectMessage(unsigned int uID, void const* pData, unsigned int uSize)
{
    // The lobby takes 16-bit IDs, so uID must fit: 0x18006 would go out as 0x8006.
    Tolva_Lobby_System::SendProjectMessageToAll(static_cast<unsigned short>(uID), pData, uSize);
}
void ZT_Server_Neighbours::RecordFirstTag(unsigned int uPlayerGuid, unsigned int uEnemyGuid)
{
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(uPlayerGuid);
    // Only the first tag of an enemy by this player is recorded; repeats and unknown players
    // change nothing.
    if (pxInfo && !pxInfo->HasEnemyEverBeenTagged(uEnemyGuid))
        pxInfo->RecordEnemyTagged(uEnemyGuid);
}
