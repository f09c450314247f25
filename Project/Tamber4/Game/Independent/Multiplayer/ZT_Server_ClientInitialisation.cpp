// ZT_Server's client initialisation: the records of the clients being
// brought into a game, from connection to the start-of-match message.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstring>

namespace ZT_Server_ClientInitialisation_Local
{
namespace
{
// Mode filter for PlayerConnected: in a mode not listed here, a new connection gets no
// initialisation record.
bool JoinsRunningGames(unsigned int uMode)
{
    return ZT_GameMode::IsAdversarialMP(uMode) || ZT_GameMode::IsSurvival(uMode) ||
           ZT_GameMode::IsAsymmetricalCoop(uMode) || uMode == GAMEMODE_CAMPAIGN;
}

// Builds a message without payload, aimed at uTarget and carrying uGuid as its entity. When no
// message can be created, nothing is sent and the caller is not told.
void SendNoData(unsigned short usMsgID, unsigned int uTarget, unsigned int uGuid)
{
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = uTarget;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    // Send frees the message, so pxMessage must not be touched after this call.
    ZT_Server_Neighbours::Get().Send(pxMessage);
}
} // namespace
} // namespace ZT_Server_ClientInitialisation_Local

// Linear search by guid, null when there is no record. The pointer leads into the vector, so
// adding or erasing a record can invalidate it: use it at once and don't keep it.
ZT_Server::AwaitingInitialisationData* ZT_Server::FindRecord(unsigned int uGuid)
{
    for (AwaitingInitialisationData& rxRecord : s_axClientsInitialising)
        if (rxRecord.m_uGuid == uGuid)
            return &rxRecord;
    return nullptr;
}

// Adds a fresh record (state 0, unsighted, no time waited) without looking for duplicates; callers
// test FindRecord first so that a guid has one record. Inserting at the front shifts every other
// record by one index.
void ZT_Server::AddClientForInitialisation(unsigned int uGuid)
{
    AwaitingInitialisationData xRecord;
    xRecord.m_uGuid = uGuid;
    s_axClientsInitialising.insert(s_axClientsInitialising.begin(), xRecord);
}

// Adds a record only on a server whose mode and lobby allow joining in progress. A repeated call
// for the same guid keeps the existing record with its state and waiting time.
void ZT_Server::PlayerConnected(unsigned int uGuid)
{
    ZT_Server_Neighbours const& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer() || !ZT_Server_ClientInitialisation_Local::JoinsRunningGames(rxN.GetGameMode()) ||
        !rxN.CanJoinInProgress() || FindRecord(uGuid))
        return;
    AddClientForInitialisation(uGuid);
}

void ZT_Server::PlayerDisconnected(unsigned int uGuid)
{
    std::erase_if(s_axClientsInitialising, [uGuid](AwaitingInitialisationData const& r) { return r.m_uGuid == uGuid; });
}

void ZT_Server::BeginClientInitialisation()
{
    ZT_Server_Neighbours const& rxN = ZT_Server_Neighbours::Get();
    std::vector<unsigned int> auParticipants;
    rxN.GetLobbyParticipants(auParticipants);
    for (unsigned int const uGuid : auParticipants)
        if (!FindRecord(uGuid))
            AddClientForInitialisation(uGuid);
    unsigned int const uLocal = rxN.GetLocalPlayerGuid();
    // The local player is added only when the lobby lists nobody; a non-empty list is taken as
    // complete.
    if (auParticipants.empty() && uLocal != Tolva_Network::kuNoGuid && !FindRecord(uLocal))
        AddClientForInitialisation(uLocal);
    // AnyClientsWaiting answers false while this flag is set, so one left from an earlier match
    // would hide the new records.
    s_bClientsInitialised = false;
    // In the remaining modes the host counts as complete only when the local player's own
    // connected message arrives (ProcessPlayerConnectedMessage).
    if (rxN.IsDedicatedServer() || ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
        s_bHostInitialisationComplete = true;
}

bool ZT_Server::AnyClientsHoldingTheGameStart()
{
    if (!AnyClientsWaiting())
        return false;
    ZT_Server_Neighbours const& rxN = ZT_Server_Neighbours::Get();
    // The two kinds of player are judged differently: a local record in state 1 no longer holds
    // the start, while a remote one in state 2 still does, until its connected message makes it 3.
    return std::any_of(s_axClientsInitialising.begin(), s_axClientsInitialising.end(), [&rxN](AwaitingInitialisationData const& r) {
        if (rxN.IsLocalPlayer(r.m_uGuid))
            return r.m_uState == 0 && !r.m_bSighted;
        return r.m_uState != 3;
    });
}

// Moves a state 0 record on in two steps. The first update that finds the player info only marks
// the record as sighted; a later one spawns the player, or tells it to spectate, and sets the
// client up. Waiting time grows only while the player info is missing.
void ZT_Server::UpdateWaitingRecord(AwaitingInitialisationData& rxRecord, bool bInPlay, float fFrameTime)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    // Called from the wait-for-clients state on, so only the player info is
    // waited for.
    if (rxN.HasPlayerInfo(rxRecord.m_uGuid))
    {
        if (!rxRecord.m_bSighted)
        {
            rxRecord.m_bSighted = true;
            return;
        }
        if (rxN.ShouldSpectateOnJoin(s_bClientsInitialised))
            ZT_Server_ClientInitialisation_Local::SendNoData(kusMsgSpectateOnJoin, TOLVA_MSGTARGET_PLAYER_CLIENT, rxRecord.m_uGuid);
        else
            rxN.SpawnPlayer(rxRecord.m_uGuid, bInPlay);
        SetupClientForInitialisation(rxRecord.m_uGuid);
        return;
    }
    rxRecord.m_fWaitingTime += fFrameTime;
}

void ZT_Server::UpdateClientInitialisation(bool bInPlay, float fFrameTime)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer() || s_axClientsInitialising.empty())
        return;
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(rxN.GetGameMode());
    // Indices: spawning may add records at the front.
    for (unsigned int u = 0; u < s_axClientsInitialising.size(); ++u)
    {
        AwaitingInitialisationData& rxRecord = s_axClientsInitialising[u];
        if (rxRecord.m_uState != 0)
            continue;
        UpdateWaitingRecord(rxRecord, bInPlay, fFrameTime);
    }
    // Guids are collected first and dropped afterwards, because PlayerDisconnected erases from the
    // vector this loop walks.
    std::vector<unsigned int> auDropped;
    for (AwaitingInitialisationData const& rxRecord : s_axClientsInitialising)
        if (bAdversarial && rxRecord.m_uState == 0 && !rxRecord.m_bSighted && rxRecord.m_fWaitingTime > kfDropAfterSeconds &&
            !rxN.IsLocalPlayer(rxRecord.m_uGuid))
            auDropped.push_back(rxRecord.m_uGuid);
    for (unsigned int const uGuid : auDropped)
    {
        PlayerDisconnected(uGuid);
        rxN.RemovePlayerFromNetwork(uGuid, kuDropReason);
    }
    // all_of is true for an empty list, and the drops above may have emptied it; without the first
    // test the match would start with no client.
    bool const bAllConnected =
        !s_axClientsInitialising.empty() &&
        std::all_of(s_axClientsInitialising.begin(), s_axClientsInitialising.end(), [](AwaitingInitialisationData const& r) { return r.m_uState == 3; });
    if (!bAllConnected)
        return;
    // Counts down only in frames where every record is connected. From 1.0 with frames of 0.25 s
    // the match starts in the fourth such frame; from 0 it starts in the first.
    s_fAllClientsInitialisedDelay -= fFrameTime;
    if (s_fAllClientsInitialisedDelay <= 0.0f)
        StartMatchForConnectedClients();
}

void ZT_Server::StartMatchForConnectedClients()
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    bool const bAdversarial = ZT_GameMode::IsAdversarialMP(rxN.GetGameMode());
    s_bClientsInitialised = true;
    // A start time of 0 means none is set yet. Clients that join later find it set and are sent
    // the running game's time. Example: at server time 50 with a warm-up of 10, adversarial play
    // sets both round and game start to 60; other modes set only the game start, to 50.
    if (rxN.GetGameStartTime() == 0.0f)
    {
        float fStart = rxN.GetServerTime();
        if (bAdversarial)
        {
            fStart += rxN.GetWarmupTime();
            rxN.SetRoundStartTime(fStart);
        }
        rxN.SetGameStartTime(fStart);
    }
    std::vector<AwaitingInitialisationData> axRecords;
    // The records move to a local list, so calls made in the loop can add new ones to the member
    // list without disturbing the iteration.
    axRecords.swap(s_axClientsInitialising);
    for (AwaitingInitialisationData const& rxRecord : axRecords)
    {
        if (rxRecord.m_uState != 3)
        {
            s_axClientsInitialising.push_back(rxRecord);
            continue;
        }
        SendStartMultiplayerMatchMessage(rxRecord.m_uGuid);
        if (rxN.UsesRespawnQueue())
            rxN.UpdateRespawnQueue();
        // Undoes the SetIgnoreUpdates(true) of SetupClientForInitialisation, under the same mode
        // test; the two conditions must stay matched.
        if (!bAdversarial)
            rxN.SetIgnoreUpdates(rxRecord.m_uGuid, false);
    }
}

void ZT_Server::SetupClientForInitialisation(unsigned int uGuid)
{
    AwaitingInitialisationData* pxRecord = FindRecord(uGuid);
    if (!pxRecord)
        return;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    // Leaving state 0 keeps UpdateClientInitialisation from spawning and setting up this client
    // again.
    pxRecord->m_uState = 1;
    rxN.RegisterClientForCreateMessages(uGuid);
    if (!ZT_GameMode::IsAdversarialMP(rxN.GetGameMode()))
        rxN.SetIgnoreUpdates(uGuid, true);
}

void ZT_Server::ClientCreateMessagesSent(unsigned int uGuid)
{
    AwaitingInitialisationData* pxRecord = FindRecord(uGuid);
    // A connected record must not fall back to 2: it would hold up the start until another
    // connected message came.
    if (!pxRecord || pxRecord->m_uState == 3)
        return;
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    pxRecord->m_uState = 2;
    // Each client reaching this point restarts the settle delay, so it runs in full after the last
    // one.
    s_fAllClientsInitialisedDelay = rxN.UsesExternalNetwork() ? 1.0f : 0.0f;
    SendJoinRequestConfirmedMessage(uGuid);
    if (rxN.IsLocalPlayer(uGuid))
        rxN.EndPlayerInitialisation();
}

// Leaves s_bClientsInitialised and the settle delay as they are; BeginClientInitialisation and
// ClientCreateMessagesSent set those again.
void ZT_Server::ClearInitialisationData()
{
    ZT_Server_Neighbours const& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return;
    s_axClientsInitialising.clear();
    s_bHostInitialisationComplete = rxN.IsDedicatedServer();
}

bool ZT_Server::ProcessPlayerConnectedMessage(Tolva_Message const& rxMessage)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return false;
    // The payload names the connected player (the message's guid without
    // one); only a player of the machine that sent it counts.
    unsigned int uGuid = rxMessage.uEntityGuid;
    // A payload shorter than a guid is ignored and the message's own guid stands. The copy avoids
    // reading the bytes through a possibly misaligned pointer.
    if (rxMessage.pData && rxMessage.uDataSize >= sizeof(uGuid))
        std::memcpy(&uGuid, rxMessage.pData, sizeof(uGuid));
    // True means the message is used up, though nothing was changed.
    if (!rxN.IsPlayerOnSendersMachine(rxMessage, uGuid))
        return true;
    ++s_uPlayerConnectedTaken;
    // Any earlier state jumps straight to 3. A player without a record is still counted and
    // announced below.
    if (AwaitingInitialisationData* pxRecord = FindRecord(uGuid))
        pxRecord->m_uState = 3;
    if (rxN.IsLocalPlayer(uGuid))
        s_bHostInitialisationComplete = true;
    rxN.OnPlayerConnected();
    return true;
}

// Here the payload is required: without a whole guid the answer is false and no record changes. If
// the message to the player can't be created, its record is still removed.
bool ZT_Server::ProcessPlayerDisconnectedMessage(Tolva_Message const& rxMessage)
{
    if (!ZT_Server_Neighbours::Get().IsServer() || rxMessage.uDataSize < sizeof(unsigned int) || !rxMessage.pData)
        return false;
    unsigned int uGuid = 0;
    std::memcpy(&uGuid, rxMessage.pData, sizeof(uGuid));
    Tolva_Message* pxDestroyed = Tolva_Network::CreateMessage(2, 0, 0, nullptr);
    if (pxDestroyed)
    {
        pxDestroyed->uTargetGuid = uGuid;
        pxDestroyed->uEntityGuid = 0;
        pxDestroyed->bGuaranteed = true;
        ZT_Server_Neighbours::Get().Send(pxDestroyed);
    }
    PlayerDisconnected(uGuid);
    return true;
}

// kuNoGuid addresses all remote clients at once, with entity guid 0.
void ZT_Server::SendJoinRequestConfirmedMessage(unsigned int uGuid)
{
    if (uGuid == Tolva_Network::kuNoGuid)
        ZT_Server_ClientInitialisation_Local::SendNoData(kusMsgJoinRequestConfirmed, TOLVA_MSGTARGET_REMOTE_CLIENTS, 0);
    else
        ZT_Server_ClientInitialisation_Local::SendNoData(kusMsgJoinRequestConfirmed, TOLVA_MSGTARGET_PLAYER_CLIENT, uGuid);
}

void ZT_Server::SendStartMultiplayerMatchMessage(unsigned int uGuid)
{
    ZT_Server_Neighbours& rxN = ZT_Server_Neighbours::Get();
    if (!rxN.IsServer())
        return;
    // Zeroed first, so bytes 13 to 15 go out as 0 although nothing below writes them.
    unsigned char aucPayload[kuStartOfMatchBytes] = {};
    float const fStart = rxN.GetGameStartTime();
    float const fRoundStart = rxN.GetRoundStartTime();
    unsigned char aucRules[4] = {};
    rxN.GetStartOfMatchRules(aucRules);
    std::memcpy(aucPayload, &fStart, 4);
    std::memcpy(aucPayload + 4, &fRoundStart, 4);
    std::memcpy(aucPayload + 8, aucRules, 4);
    aucPayload[12] = rxN.IsHostInFinalCampaignCutscene() ? 1 : 0;
    Tolva_Message* pxMessage = Tolva_Network::CreateMessage(kusMsgStartMultiplayerMatch, kuStartOfMatchBytes, 0, nullptr);
    if (!pxMessage)
        return;
    std::memcpy(pxMessage->pData, aucPayload, kuStartOfMatchBytes);
    pxMessage->uTargetGuid = uGuid;
    pxMessage->uEntityGuid = 0;
    pxMessage->bGuaranteed = true;
    rxN.Send(pxMessage);
}

void ZT_Server::SendRotateMapMessage()
{
    if (ZT_Server_Neighbours::Get().IsServer())
        ZT_Server_ClientInitialisation_Local::SendNoData(kusMsgRotateMap, TOLVA_MSGTARGET_ALL_PLAYERS, 0);
}

void ZT_Server::SendClearWaveChallengeMessage()
{
    if (ZT_Server_Neighbours::Get().IsServer())
        ZT_Server_ClientInitialisation_Local::SendNoData(kusMsgClearWaveChallenge, TOLVA_MSGTARGET_SERVER, 0);
}

// Restores the initial values given in the header; a new static member needs its line here too.
void ZT_Server::Test_Reset()
{
    s_axClientsInitialising.clear();
    s_bClientsInitialised = false;
    s_bHostInitialisationComplete = false;
    s_fAllClientsInitialisedDelay = 1.0f;
    s_uPlayerConnectedTaken = 0;
}
