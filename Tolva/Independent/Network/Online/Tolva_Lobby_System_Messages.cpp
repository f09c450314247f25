/*
 * Runs the lobby's message protocol and its lobby search. Incoming messages are length-checked,
 * then applied to the shared s_pxLobby or handed on to the voting, console, instance or project
 * handlers; the host acts only on client messages and a client only on host messages. The host's
 * join and reconnect code flags players as new, and the per-frame GenerateDataUpdates turns those
 * flags and other changes into outgoing messages. Search is a separate state machine: searching,
 * then filtering and sorting, then pings, then complete, with UpdateSearch moving it along. All of
 * it works on static state, so the order of these calls matters.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Remote.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <algorithm>
#include <cmath>

// Gives the exact payload size of protocol messages 0 to 11, or -1 for higher IDs, whose length is
// not checked here and travels on with the message.
int Tolva_Lobby_System::GetMessageLength(unsigned short usID)
{
    // These sizes have to equal the sizeof of the structs copied in the handlers. If
    // Tolva_Lobby_PlayerData grew, for instance, the host would send the new size for message 3
    // and clients still expecting 576 would drop every player record.
    static constexpr int kaiLengths[12] = {80, 260, 48, 576, 392, 4, 68, 24, 4, 128, 0, 0};
    return usID < 12 ? kaiLengths[usID] : -1;
}

// The instance gets the first chance at the message; the project's handler sees it only if there
// is no instance or the instance returns false.
void Tolva_Lobby_System::PassOnServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID,
                                             unsigned short usLength, void const* pData)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (pxInstance && pxInstance->ServerMessage(uConnection, usID, usLength, pData))
        return;
    if (s_pfnProjectServerMessageHandler)
        s_pfnProjectServerMessageHandler(uConnection, usID, usLength, pData);
}

void Tolva_Lobby_System::PassOnClientMessage(unsigned short usID, unsigned short usLength, void const* pData)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (pxInstance && pxInstance->ClientMessage(usID, usLength, pData))
        return;
    if (s_pfnProjectClientMessageHandler)
        s_pfnProjectClientMessageHandler(usID, usLength, pData);
}

// Gatekeeper for HandleServerMessage, which relies on these checks: it uses s_pxLobby without
// testing it and copies fixed sizes out of pData. Messages that arrive during a host migration are
// dropped, not queued.
void Tolva_Lobby_System::ServerMessageHandler(Tolva_ReliableConnectionID uConnection, unsigned short usID,
                                              unsigned short usLength, void const* pData)
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_NONE || IsMigrationState(s_eLobbyState) || !IsHost() || !s_pxLobby)
        return;
    int const iLength = GetMessageLength(usID);
    // Messages 10 and 11 have length 0, so a null pData is accepted for them but not for any
    // longer protocol message.
    if (iLength >= 0 && (usLength != iLength || (iLength > 0 && !pData)))
        return;   // a protocol message of the wrong length is dropped
    HandleServerMessage(uConnection, usID, usLength, pData);
}

void Tolva_Lobby_System::HandleServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID,
                                             unsigned short usLength, void const* pData)
{
    switch (usID)
    {
    case 2:
        if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByID(uConnection))
        {
            Tolva_Lobby_ClientStatusMsg xStatus;
            std::memcpy(&xStatus, pData, sizeof xStatus);
            pxPlayer->UpdateData(xStatus);
        }
        return;
    case 8:
        // The client returns the server time it was sent in message 7, so the difference from the
        // present server time is the full round trip. With an echo of 12.437 at server time 12.5
        // the latency becomes about 63 ms.
        if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByID(uConnection))
        {
            float fEchoed = 0.0f;
            std::memcpy(&fEchoed, pData, sizeof fEchoed);
            // A damaged echo gives no latency beyond the 16-bit range (and none below 0).
            double const dMs = (static_cast<double>(Tolva_Timers::GetServerAbsoluteTime()) - fEchoed) * 1000.0;
            // NaN and infinity are replaced before the comparisons below, because converting such
            // a value to short is undefined behaviour.
            double const dRounded = std::isfinite(dMs) ? std::round(dMs) : 32767.0;
            pxPlayer->SetLatency(static_cast<short>(dRounded < 0.0 ? 0.0 : dRounded > 32767.0 ? 32767.0 : dRounded));
        }
        return;
    case 10:
        // The list holds eight connections; once it is full, further requests are ignored.
        if (s_uRoundSkipCount < 8)
            s_auRoundSkipList[s_uRoundSkipCount++] = uConnection;
        return;
    case Tolva_CommandConsole_Remote::eMSG_NONCE_REQUEST:
    case Tolva_CommandConsole_Remote::eMSG_PROVED_LINE:
        Tolva_CommandConsole_Remote::ProcessMessageOnServer(uConnection, usID, usLength, static_cast<char const*>(pData));
        return;
    default:
        if (usID < 12)
            return;   // the other protocol messages go the other way
        if (usID == 17 || usID == 18 || usID == 20)
            return Tolva_MP_Voting_System::ServerMessageHandler(usID, usLength, pData, uConnection);
        PassOnServerMessage(uConnection, usID, usLength, pData);
        return;
    }
}

// Mirror image of ServerMessageHandler. A host's own client connection ends here, because the host
// already edits s_pxLobby directly and would otherwise apply its own broadcasts twice. Migration
// does not block messages at this point; HandleClientMessage decides that for each message.
void Tolva_Lobby_System::ClientMessageHandler(unsigned short usID, unsigned short usLength, void const* pData)
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_NONE || !s_pxLobby || IsHost())
        return;
    int const iLength = GetMessageLength(usID);
    if (iLength >= 0 && (usLength != iLength || (iLength > 0 && !pData)))
        return;
    HandleClientMessage(usID, usLength, pData);
}

void Tolva_Lobby_System::HandleClientMessage(unsigned short usID, unsigned short usLength, void const* pData)
{
    bool const bMigrating = IsMigrationState(s_eLobbyState);
    switch (usID)
    {
    case 0:
    {
        Tolva_Lobby_LobbyData xData;
        std::memcpy(&xData, pData, sizeof xData);
        // Lobby data with an impossible player or team count is rejected whole, so the previous
        // data stays in place.
        if (xData.ucMaxPlayers == 0 || xData.ucMaxPlayers > Tolva_Lobby::kuMaxPlayers || xData.ucNumTeams > 2)
            return;
        s_pxLobby->SetData(xData);
        // A client never sends on what it was given.
        s_pxLobby->SetDataChanged(false);
        // The first lobby data also opens the gate in GenerateDataUpdates that holds back this
        // client's status messages. The round is taken over only at that moment, when the game is
        // in state 5 or 6, and not while migrating, when the local round is kept.
        if (!s_bLocalClientReceivedFirstUpdate)
        {
            s_bLocalClientReceivedFirstUpdate = true;
            if ((xData.ucGameState == 5 || xData.ucGameState == 6) && !s_bMigratingGame)
                s_ucLocalRound = xData.ucRound;
        }
        return;
    }
    case 1:
    {
        wchar_t awcName[65] = {};
        // Only 64 of the 65 characters are copied, so the last one stays zero and the name is
        // terminated whatever the sender put there.
        std::memcpy(awcName, pData, 64 * sizeof(wchar_t));
        s_pxLobby->SetName(awcName);
        return;
    }
    case 3:
    {
        Tolva_Lobby_PlayerData xData;
        std::memcpy(&xData, pData, sizeof xData);
        xData.awcName[32] = 0;
        // Connection IDs change when a new host takes over, so a player already in the list is
        // recognised by net ID and refreshed in place. Adding the record as usual would create a
        // second entry for the same player.
        if (bMigrating)
        {
            if (Tolva_Lobby_Player* const pxKnown = s_pxLobby->FindPlayerByNetID(xData.aucPlayerID))
            {
                pxKnown->Initialise(xData);
                return;
            }
        }
        s_pxLobby->AddPlayer(xData);
        return;
    }
    case 4:
        // Status changes, like the removals in the next case, are ignored during migration, so the
        // player list stays as it was until the new host sends full records.
        if (!bMigrating)
        {
            Tolva_Lobby_PlayerStatusMsg xStatus;
            std::memcpy(&xStatus, pData, sizeof xStatus);
            s_pxLobby->UpdatePlayer(xStatus);
        }
        return;
    case 5:
        if (!bMigrating)
        {
            Tolva_ReliableConnectionID uID = 0;
            std::memcpy(&uID, pData, sizeof uID);
            s_pxLobby->RemovePlayer(uID, 0);
        }
        return;
    case 6:
    {
        Tolva_Lobby_TeamsChangedMsg xMsg;
        std::memcpy(&xMsg, pData, sizeof xMsg);
        ApplyTeamsChanged(xMsg);
        return;
    }
    case 7:
    {
        Tolva_Lobby_TimeUpdateMsg xMsg;
        std::memcpy(&xMsg, pData, sizeof xMsg);
        ApplyTimeUpdate(xMsg);
        Tolva_Lobby_System* const pxInstance = GetInstance();
        // The first four bytes of the payload go back untouched as message 8. The host reads them
        // as its own fServerTime, so that field has to stay first in Tolva_Lobby_TimeUpdateMsg.
        if (pxInstance && pxInstance->OnTimeUpdateReceived() && s_pxClientSocket)
            s_pxClientSocket->SendMessage(8, 4, pData);
        return;
    }
    case 9:
        return;   // a client keeps no host's password
    case 11:
        s_pxLobby->ResetAllClientGuids();
        return;
    case Tolva_CommandConsole_Remote::eMSG_NONCE:
    case Tolva_CommandConsole_Remote::eMSG_OUTPUT_LINE:
        Tolva_CommandConsole_Remote::ProcessMessageOnClient(usID, usLength, static_cast<char const*>(pData));
        return;
    default:
        if (usID < 12)
            return;
        // The voting IDs differ by direction: 18, 19, 21, 22 and 23 are taken here, while the
        // server side takes 17, 18 and 20.
        if (usID >= 18 && usID <= 23 && usID != 20)
            return Tolva_MP_Voting_System::ClientMessageHandler(usID, usLength, pData, 0);
        PassOnClientMessage(usID, usLength, pData);
        return;
    }
}

// Latencies are matched by position in the player list, not by connection ID, so they mean
// something only while host and client hold the players in the same order.
void Tolva_Lobby_System::ApplyTimeUpdate(Tolva_Lobby_TimeUpdateMsg const& rxMsg)
{
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
        s_pxLobby->FindPlayerByIndex(u)->SetLatency(rxMsg.asLatencies[u]);
}

void Tolva_Lobby_System::ApplyTeamsChanged(Tolva_Lobby_TeamsChangedMsg const& rxMsg)
{
    if (rxMsg.ucNumTeams > 2)
        return;
    s_pxLobby->SetNumTeams(rxMsg.ucNumTeams);
    for (Tolva_Lobby_TeamsChangedMsg::Entry const& rxEntry : rxMsg.axEntries)
    {
        // The entry list has no count; a connection ID of 0 ends it. An ID that is not in the
        // lobby is skipped and the rest still apply.
        if (rxEntry.uConnectionID == 0)
            break;
        if (Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByID(rxEntry.uConnectionID))
            pxPlayer->SetTeam(rxEntry.ucTeam);
    }
    // The value 2 stands for no requested team, since team numbers are below it. A team change
    // from the host therefore cancels a request that has not been sent yet.
    if (s_pxLobby->GetLocalPlayer())
        s_ucLocalPlayerRequestedTeam = 2;
}

// ---- sending -------------------------------------------------------------------------------

bool Tolva_Lobby_System::SendProjectMessage(unsigned short usID, void const* pData, unsigned short usLength,
                                            Tolva_ReliableConnectionID const* puConnection)
{
    // Only IDs in the project range may pass, which keeps project code from sending lobby protocol
    // messages through this call.
    if (usID < kusFirstProjectMessage || usID > kusLastProjectMessage || !s_pxLobby)
        return false;
    if (IsHost())
    {
        if (puConnection)
            return s_pxHostSocket->SendMessage(*puConnection, usID, usLength, pData);
        // The host's own connection is left out, so a host that sends to everyone does not get its
        // own message back.
        return s_pxHostSocket->SendMessageToAllExcept(usID, usLength, pData, s_pxLobby->GetData().uHostConnectionID);
    }
    // A client has a connection to the host alone, so a request to reach one particular player
    // fails instead of going to the host by mistake.
    if (puConnection || !s_pxClientSocket || s_pxClientSocket->GetState() == 0)
        return false;
    return s_pxClientSocket->SendMessage(usID, usLength, pData);
}

// Lengths above 65535 are dropped, because the cast would shorten them: 65537 would go out as a
// 1-byte message. Called on a client, this reaches only the host.
void Tolva_Lobby_System::SendProjectMessageToAll(unsigned short usID, void const* pData, unsigned int uLength)
{
    if (uLength <= 0xFFFF)
        SendProjectMessage(usID, pData, static_cast<unsigned short>(uLength), nullptr);
}

void Tolva_Lobby_System::FillConnectData(Tolva_Lobby_ConnectData& rxData, bool bHosting)
{
    rxData = Tolva_Lobby_ConnectData{};
    std::memcpy(rxData.awcName, s_awcLocalPlayerName, sizeof rxData.awcName);
    rxData.awcName[32] = 0;
    if (s_pxLobby)
        rxData.ucHostScore = s_pxLobby->GetHostScoreCalculator().GetScore();
    std::memcpy(rxData.aucClientData, s_aucProjectClientData, sizeof rxData.aucClientData);
    // The join kind is 1 for the host's own connection, 3 when s_eInviteAccepted is 1, and 2 for
    // any other join.
    rxData.uJoinKind = bHosting ? 1u : s_eInviteAccepted == 1 ? 3u : 2u;
    Tolva_Lobby_PasswordBlock::Write(s_wszPassword, rxData.aucPassword);
    if (Tolva_NetPlayerID const* const pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
        std::memcpy(rxData.aucPlayerID, pxLocal->aucBytes, sizeof rxData.aucPlayerID);
    // The instance's overload runs last, so it can add to or replace anything filled in above.
    if (Tolva_Lobby_System* const pxInstance = GetInstance())
        pxInstance->FillConnectData(rxData);
}

// Decides on the host whether a connection may enter: 0 accepts it and any other value is the
// reason for refusal. The cheap checks on state, size and room come first, and the player is added
// only after all of them pass.
int Tolva_Lobby_System::PlayerJoined(Tolva_ReliableConnectionID uConnection, unsigned int uLength, void const* pData)
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_NONE || !s_pxLobby || !IsHost())
        return 3;
    // A host never handles message 0, because ClientMessageHandler returns early for it. The flag
    // is set here instead, or its own client status would never be sent.
    s_bLocalClientReceivedFirstUpdate = true;
    // The payload size alone tells a reconnect from a fresh join, so the two structs must never
    // have the same size.
    if (uLength == sizeof(Tolva_Lobby_ReconnectData))
        return PlayerReconnected(uConnection, pData);
    if (uLength != sizeof(Tolva_Lobby_ConnectData) || !pData)
        return 7;
    Tolva_Lobby_ConnectData xConnect;
    std::memcpy(&xConnect, pData, sizeof xConnect);
    xConnect.awcName[32] = 0;
    // Once the game state has left 0, a join needs the lobby's join-in-progress setting and is
    // refused in any ranked lobby.
    if (s_pxLobby->GetGameState() != 0 && (!s_pxLobby->GetData().ucJoinInProgress || s_bUseRankedLobbies))
        return 9;
    unsigned int const uTaken = s_pxLobby->GetNumPlayers() + s_pxLobby->GetNumPartySlotsReserved();
    // Clamped to 0 because the unsigned subtraction would wrap to a huge number if more places
    // were taken than the maximum allows.
    unsigned int const uRoom = uTaken >= s_pxLobby->GetData().ucMaxPlayers ? 0u : s_pxLobby->GetData().ucMaxPlayers - uTaken;
    // The joiner needs a place as well as its reserved slots, hence <= and not <. With 8 places, 5
    // players and 1 reserved slot, 2 are free: a request for 1 extra slot fits, a request for 2 is
    // refused.
    if (uRoom <= xConnect.ucPartySlotsRequested)
        return 6;
    unsigned char const ucTeam = AllocateTeam(xConnect.ucPartySlotsRequested + 1u, false);
    // AllocateTeam answers 2 when no team can take the whole party, and the joiner is told the
    // same as for a full lobby.
    if (ucTeam == 2)
        return 6;
    Tolva_Lobby_PlayerData xData;
    std::memcpy(xData.aucPlayerID, xConnect.aucPlayerID, sizeof xData.aucPlayerID);
    std::memcpy(xData.awcName, xConnect.awcName, sizeof xData.awcName);
    // The score comes from the joining machine, so it is capped at 10 before the lobby uses it.
    xData.ucHostScore = xConnect.ucHostScore > 10 ? 10 : xConnect.ucHostScore;
    xData.ucPartySlotsReserved = xConnect.ucPartySlotsRequested;
    // The sum cannot overflow a byte: the room check above has already limited the request to less
    // than the number of free places.
    xData.ucPartySize = static_cast<unsigned char>(xConnect.ucPartySlotsRequested + 1u);
    std::memcpy(xData.aucChatData, xConnect.aucChatData, sizeof xData.aucChatData);
    xData.aucMicrophone[0] = xConnect.ucMicrophone;
    std::memcpy(xData.aucClientData, xConnect.aucClientData, sizeof xData.aucClientData);
    std::memcpy(xData.aucBackendData, xConnect.aucBackendData, sizeof xData.aucBackendData);
    xData.uConnectionID = uConnection;
    xData.ucTeam = ucTeam;
    xData.uJoinKind = xConnect.uJoinKind;
    if (s_wszPassword[0])
    {
        wchar_t awcGiven[Tolva_Lobby_PasswordBlock::kuMaxChars];
        Tolva_Lobby_PasswordBlock::Read(xConnect.aucPassword, awcGiven);
        if (!Tolva_Lobby_PasswordBlock::Matches(awcGiven, s_wszPassword))
            return 11;
    }
    Tolva_Lobby_Player* const pxPlayer = s_pxLobby->AddPlayer(xData);
    // Reason 17 is given only when a private slot is free but no public one is; every other
    // failure to add the player counts as a full lobby.
    if (!pxPlayer)
        return s_pxLobby->GetEmptySlot(TOLVA_LOBBY_SLOT_TYPE_PRIVATE) < 0 ||
                       s_pxLobby->GetNumEmptySlots(TOLVA_LOBBY_SLOT_TYPE_PUBLIC) > 0
                   ? 6
                   : 17;
    s_ucLargestPartySize = 1;
    // The host's own client joins like any other player, and this is where its connection ID
    // becomes the host ID that SendProjectMessage leaves out of its broadcasts.
    if (pxPlayer->IsLocal())
        s_pxLobby->SetHostID(uConnection);
    return 0;
}

int Tolva_Lobby_System::PlayerReconnected(Tolva_ReliableConnectionID uConnection, void const* pData)
{
    // Only a new host that is taking over accepts reconnections.
    if (!pData || s_eHostMigrationState != 1)
        return 3;
    Tolva_Lobby_ReconnectData xData;
    std::memcpy(&xData, pData, sizeof xData);
    // The connection is new, so the net ID is the only link to the player kept from before the
    // migration. A player who was not in the lobby cannot enter this way.
    Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByNetID(xData.aucPlayerID);
    if (!pxPlayer)
        return 3;
    pxPlayer->GetData().uInGameState = xData.uInGameState > 2 ? 0 : xData.uInGameState;
    pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, false);
    // The ID is stored twice: the player's own copy is used to address messages, and the one in
    // its data is what the other clients receive.
    pxPlayer->SetConnectionID(uConnection);
    pxPlayer->GetData().uConnectionID = uConnection;
    // Marking the player as new makes the next GenerateDataUpdates send its full record to
    // everyone and the whole lobby to it, as for a fresh join.
    pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_NEW, true);
    if (pxPlayer->IsLocal())
        s_pxLobby->SetHostID(uConnection);
    return 0;
}

// Departures during a migration are ignored, so players who lost the old host stay listed until
// they reconnect.
void Tolva_Lobby_System::PlayerLeft(Tolva_ReliableConnectionID uConnection, int iSocketReason)
{
    if (!IsHost() || !s_pxLobby || IsMigrationState(s_eLobbyState))
        return;
    s_ucLargestPartySize = 1;
    // The others are told only if the player really was in the lobby, so a connection refused in
    // PlayerJoined causes no message 5.
    if (s_pxLobby->RemovePlayer(uConnection, iSocketReason))
        s_pxHostSocket->SendMessageToAllExcept(5, 4, &uConnection, uConnection);
}

void Tolva_Lobby_System::SendInitialMessage(Tolva_ReliableConnectionID uConnection)
{
    if (!IsHost())
        return;
    Tolva_Lobby_TimeUpdateMsg xTime;
    xTime.fServerTime = Tolva_Timers::GetServerAbsoluteTime();
    for (unsigned int u = 0; s_pxLobby && u < s_pxLobby->GetNumPlayers(); ++u)
        xTime.asLatencies[u] = s_pxLobby->FindPlayerByIndex(u)->GetLatencyRaw();
    s_pxHostSocket->SendMessage(uConnection, 7, sizeof xTime, &xTime);
    if (!s_bIsHostingDedicatedServer && s_wszPassword[0])
    {
        // The block goes out empty: a host never hands its password to a connection it has not checked.
        unsigned char aucBlock[Tolva_Lobby_PasswordBlock::kuSize];
        Tolva_Lobby_PasswordBlock::Write(nullptr, aucBlock);
        s_pxHostSocket->SendMessage(uConnection, 9, sizeof aucBlock, aucBlock);
    }
}

void Tolva_Lobby_System::SendClientUpdateToServer()
{
    Tolva_Lobby_ClientStatusMsg xStatus;
    xStatus.ucReady = s_bLocalPlayerReady ? 1 : 0;
    xStatus.uInGameState = s_eLocalPlayerInGameState;
    xStatus.ucRequestedTeam = s_ucLocalPlayerRequestedTeam;
    xStatus.ucRegistered = s_bRegistered ? 1 : 0;
    std::memcpy(xStatus.aucClientData, s_aucProjectClientData, sizeof xStatus.aucClientData);
    xStatus.ucHostScore = s_pxLobby ? s_pxLobby->GetHostScoreCalculator().GetScore() : 0;
    xStatus.ucInActiveGameplay = s_bLocalPlayerInActiveGameplay ? 1 : 0;
    // The status is sent only in socket state 2, a stricter test than in SendProjectMessage, which
    // refuses only state 0.
    if (s_pxClientSocket && s_pxClientSocket->GetState() == 2)
        s_pxClientSocket->SendMessage(2, sizeof xStatus, &xStatus);
    // Cleared so that one request for a team is sent once and not repeated with every later
    // status.
    s_ucLocalPlayerRequestedTeam = 2;
}

// Introduces one new player to the lobby and the lobby to that player. It depends on the FLAG_NEW
// of all new players staying set until the caller has finished its whole pass.
void Tolva_Lobby_System::SendNewPlayerData(Tolva_Lobby_Player& rxPlayer)
{
    // Fired before anything is sent, so changes a handler makes to the player still go out in its
    // record.
    FireEvent(TOLVA_LOBBY_EVENT_SENDING_NEW_PLAYER, &rxPlayer, nullptr);
    Tolva_ReliableConnectionID const uID = rxPlayer.GetConnectionID();
    s_pxHostSocket->SendMessageToAllExcept(3, sizeof(Tolva_Lobby_PlayerData), &rxPlayer.GetData(), uID);
    if (!rxPlayer.IsLocal())
    {
        for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
        {
            Tolva_Lobby_Player const* const pxOther = s_pxLobby->FindPlayerByIndex(u);
            // Other new players are skipped because their own call broadcasts them. With A present
            // and B and C new, B is sent A and B here and receives C from C's broadcast, so each
            // record arrives once.
            if (pxOther == &rxPlayer || !pxOther->HasFlag(Tolva_Lobby_Player::FLAG_NEW))
                s_pxHostSocket->SendMessage(uID, 3, sizeof(Tolva_Lobby_PlayerData), &pxOther->GetData());
        }
        if (s_pxLobby->GetName()[0] && !IsMigrationState(s_eLobbyState))
        {
            wchar_t awcName[65] = {};
            std::memcpy(awcName, s_pxLobby->GetName(), sizeof awcName);
            s_pxHostSocket->SendMessage(uID, 1, 260, awcName);
        }
        // Sent after the player records, since its arrival is what lets the client start sending
        // status updates.
        s_pxHostSocket->SendMessage(uID, 0, sizeof(Tolva_Lobby_LobbyData), &s_pxLobby->GetData());
        SendMOTD(uID);
    }
    rxPlayer.SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, false);
    FireEvent(TOLVA_LOBBY_EVENT_PLAYER_ADDED, &rxPlayer, nullptr);
}

// The message of the day reaches a joining player as a chat text record,
// its header and used characters only (a text that makes no valid record,
// such as an empty one, is not sent).
void Tolva_Lobby_System::SendMOTD(Tolva_ReliableConnectionID uConnection)
{
    if (!s_pwcMOTD)
        return;
    Tolva_Chat_Text_Data xRecord;
    if (!xRecord.Set(s_pwcMOTD, s_ucMOTDChannel))
        return;
    // Only the used part of the record is sent, at four bytes per character: a text of 5 gives the
    // header plus 20 bytes.
    unsigned int const uBytes = Tolva_Chat_Text_Data::kuHeaderBytes + 4 * xRecord.uUsedLength;
    s_pxHostSocket->SendMessage(uConnection, 16, static_cast<unsigned short>(uBytes), &xRecord);
}

// Called with the frame time in seconds. The first part runs on clients and on a host's own
// client; everything after the IsHost test is the host passing on changes.
void Tolva_Lobby_System::GenerateDataUpdates(float fFrameTime)
{
    s_fUpdateMessageTimer += fFrameTime;
    // The timer keeps running while nothing changes, so the first change after a quiet second goes
    // out at once and later ones at most once a second.
    if (s_bLocalPlayerDataChanged && s_fUpdateMessageTimer >= 1.0f && s_bLocalClientReceivedFirstUpdate)
    {
        SendClientUpdateToServer();
        s_fUpdateMessageTimer = 0.0f;
        s_bLocalPlayerDataChanged = false;
    }
    if (!IsHost() || !s_pxLobby)
        return;
    bool bAnyNew = false;
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player& rxPlayer = *s_pxLobby->FindPlayerByIndex(u);
        if (rxPlayer.HasFlag(Tolva_Lobby_Player::FLAG_NEW))
        {
            SendNewPlayerData(rxPlayer);
            bAnyNew = true;
        }
        else if (rxPlayer.HasFlag(Tolva_Lobby_Player::FLAG_CHANGED))
        {
            Tolva_Lobby_PlayerStatusMsg xStatus;
            Tolva_Lobby_PlayerData const& rxData = rxPlayer.GetData();
            xStatus.uGuid = rxData.uGuid;
            xStatus.ucGuidAssigned = rxData.ucGuidAssigned;
            xStatus.ucReady = rxPlayer.GetReadyStatus() ? 1 : 0;
            xStatus.ucInActiveGameplay = rxPlayer.GetInActiveGameplay() ? 1 : 0;
            xStatus.uInGameState = rxData.uInGameState;
            xStatus.ucRegistered = rxData.ucRegistered;
            xStatus.ucTeam = rxData.ucTeam;
            std::memcpy(xStatus.aucClientData, rxData.aucClientData, sizeof xStatus.aucClientData);
            std::memcpy(xStatus.aucServerData, rxData.aucServerData, sizeof xStatus.aucServerData);
            std::memcpy(xStatus.aucChatData, rxData.aucChatData, sizeof xStatus.aucChatData);
            xStatus.aucMicrophone[0] = rxData.aucMicrophone[0];
            xStatus.uConnectionID = rxData.uConnectionID;
            xStatus.ucHostScore = rxData.ucHostScore;
            xStatus.ucPartySlotsReserved = rxData.ucPartySlotsReserved;
            xStatus.ucPartySize = static_cast<unsigned char>(rxData.ucPartySlotsReserved + 1);
            for (unsigned int v = 0; v < s_pxLobby->GetNumPlayers(); ++v)
            {
                Tolva_Lobby_Player const* const pxTo = s_pxLobby->FindPlayerByIndex(v);
                // New players are left out because SendNewPlayerData gives them the full record in
                // this same pass, with the current values already in it.
                if (!pxTo->HasFlag(Tolva_Lobby_Player::FLAG_NEW))
                    s_pxHostSocket->SendMessage(pxTo->GetConnectionID(), 4, sizeof xStatus, &xStatus);
            }
            rxPlayer.SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, false);
        }
    }
    // The new flags are cleared only after the loop. Clearing each one as it was handled would
    // make players later in the list count it as old and send its record a second time.
    for (unsigned int u = 0; bAnyNew && u < s_pxLobby->GetNumPlayers(); ++u)
        s_pxLobby->FindPlayerByIndex(u)->SetFlag(Tolva_Lobby_Player::FLAG_NEW, false);
    if (s_pxLobby->IsDataChanged())
    {
        s_pxHostSocket->SendMessageToAll(0, sizeof(Tolva_Lobby_LobbyData), &s_pxLobby->GetData());
        s_pxLobby->SetDataChanged(false);
    }
    // Clients answer these time updates with the echo that HandleServerMessage turns into a
    // latency, and the next update shares that figure with everyone. This periodic sending happens
    // only in the pregame state.
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PREGAME)
    {
        s_fTimeSyncTimer -= fFrameTime;
        if (s_fTimeSyncTimer <= 0.0f)
        {
            s_fTimeSyncTimer = 5.0f;
            Tolva_Lobby_TimeUpdateMsg xTime;
            xTime.fServerTime = Tolva_Timers::GetServerAbsoluteTime();
            for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
                xTime.asLatencies[u] = s_pxLobby->FindPlayerByIndex(u)->GetLatencyRaw();
            s_pxHostSocket->SendMessageToAll(7, sizeof xTime, &xTime);
        }
    }
}

// ---- search ----------------------------------------------------------------------------------

void Tolva_Lobby_System::SearchForLobby(Tolva_Lobby_SearchCriterion const* pxCriteria, unsigned int uCount,
                                        unsigned int uOptions)
{
    // A running search is stopped first, since the criteria and options it was started with are
    // about to be overwritten. Criteria beyond kuMaxSearchCriteria are dropped.
    CancelSearch();
    s_uLobbySearchOptionFlags = uOptions;
    s_uNumSearchCriteria = 0;
    for (unsigned int u = 0; s_pxSearchCriteria && pxCriteria && u < uCount && u < kuMaxSearchCriteria; ++u)
        s_pxSearchCriteria[s_uNumSearchCriteria++] = pxCriteria[u];
    ChangeSearchState(TOLVA_LOBBY_SEARCHSTATE_SEARCHING);
}

// Sets the idle state directly, so no state-changed event is fired, unlike a change through
// ChangeSearchState. Results already found are kept.
void Tolva_Lobby_System::CancelSearch()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (pxInstance && (s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_SEARCHING || s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS))
        pxInstance->BackendCancelSearch();
    s_eSearchState = TOLVA_LOBBY_SEARCHSTATE_IDLE;
}

// Any requested state becomes idle if the system is not ready to search. The work of the new state
// starts before that state is stored, and the event fires last, so a handler already sees the new
// state and gets the old one through a pointer that is valid only during the call.
void Tolva_Lobby_System::ChangeSearchState(TOLVA_LOBBY_SEARCHSTATE eNew)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!s_bInitialised || !s_pxSearchResults || !pxInstance)
        eNew = TOLVA_LOBBY_SEARCHSTATE_IDLE;
    if (eNew == TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS)
        pxInstance->StartPings();
    if (eNew == TOLVA_LOBBY_SEARCHSTATE_SEARCHING)
    {
        // The join target is dropped together with the old results, so it cannot outlast the list
        // it was chosen from.
        s_uNumSearchResults = 0;
        s_pxLobbyToJoin = nullptr;
        for (unsigned int u = 0; u < kuMaxSearchResults; ++u)
            s_pxSearchResults[u].ClearStatus();
        pxInstance->StartSearch(s_uLobbySearchTypeFlags, s_uLobbySearchOptionFlags);
    }
    int iOld = s_eSearchState;
    s_eSearchState = eNew;
    FireEvent(TOLVA_LOBBY_EVENT_SEARCHSTATE_CHANGED, &iOld, nullptr);
}

void Tolva_Lobby_System::SetNumSearchResults(unsigned int uCount)
{
    s_uNumSearchResults = s_pxSearchResults ? std::min(uCount, kuMaxSearchResults) : 0;
}

// The last entry fills the gap: removing index 1 of 5 moves entry 4 there and leaves 4. bKeepOrder
// only skips the re-sort, which suits ProcessSearchResults because UpdateSearch sorts afterwards.
void Tolva_Lobby_System::RemoveSearchResult(unsigned int uIndex, bool bKeepOrder)
{
    if (uIndex >= s_uNumSearchResults)
        return;
    s_pxSearchResults[uIndex] = s_pxSearchResults[--s_uNumSearchResults];
    if (!bKeepOrder)
        ResortSearchResults();
}

void Tolva_Lobby_System::ProcessSearchResults()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    // The index does not advance after a removal, because the entry moved into that place has not
    // been examined yet.
    for (unsigned int u = 0; pxInstance && u < s_uNumSearchResults;)
    {
        Tolva_Lobby_ListEntry& rxEntry = s_pxSearchResults[u];
        if (Tolva_Lobby_FilterSearchResult(rxEntry, s_pxSearchCriteria, s_uNumSearchCriteria, s_uLobbySearchOptionFlags))
        {
            RemoveSearchResult(u, true);
            continue;
        }
        Tolva_Lobby_ServerBlacklist::Entry const* const pxListed =
            s_pxServerBlacklist ? s_pxServerBlacklist->FindEntry(pxInstance->GetLobbyIdentifier(rxEntry)) : nullptr;
        if (pxListed && pxListed->eType == Tolva_Lobby_ServerBlacklist::BLACKLIST_HARD)
        {
            RemoveSearchResult(u, true);
            continue;
        }
        rxEntry.ucRanked = s_bUseRankedLobbies ? 1 : 0;
        // A listed server whose type is not hard stays in the results and is only marked.
        rxEntry.ucMarked = pxListed ? 1 : 0;
        ++u;
    }
}

void Tolva_Lobby_System::ResetSortedSearchResults()
{
    for (unsigned int u = 0; s_pusLocallySortedSearchResults && u < kuMaxSearchResults; ++u)
        s_pusLocallySortedSearchResults[u] = static_cast<unsigned short>(u);
}

int Tolva_Lobby_System::LocalSortComparator(unsigned short usA, unsigned short usB)
{
    if (!s_pfnLocalSearchResultComparator || usA >= s_uNumSearchResults || usB >= s_uNumSearchResults)
        return 0;
    return s_pfnLocalSearchResultComparator(s_pxSearchResults[usA], s_pxSearchResults[usB]);
}

// Sorts a list of indices and leaves the results where they are, so pointers to entries stay
// valid. The comparator must return a negative value only when the first entry belongs before the
// second.
void Tolva_Lobby_System::ResortSearchResults()
{
    if (!s_pfnLocalSearchResultComparator || !s_pusLocallySortedSearchResults)
        return;
    // The indices must be rebuilt first. After an order of 2, 0, 1 and a drop to two results, the
    // first two indices would still name entry 2 and miss entry 1.
    ResetSortedSearchResults();
    std::sort(s_pusLocallySortedSearchResults, s_pusLocallySortedSearchResults + s_uNumSearchResults,
              [](unsigned short usA, unsigned short usB) { return LocalSortComparator(usA, usB) < 0; });
}

// Turns a position in the sorted view into an index into the results. On false the argument is
// unchanged, either because no sorting is in use or because it is out of range.
bool Tolva_Lobby_System::GetUnsortedSearchResultIndex(unsigned int& ruIndex)
{
    if (!s_pfnLocalSearchResultComparator || !s_pusLocallySortedSearchResults || ruIndex >= s_uNumSearchResults)
        return false;
    ruIndex = s_pusLocallySortedSearchResults[ruIndex];
    return true;
}

// Keeps the low 16 bits of the version and uses bit 16 for ranked play: version 0x30007 gives
// 0x0007, or 0x10007 when ranked.
unsigned int Tolva_Lobby_System::GetSearchSpace()
{
    return (Tolva_NetTransport_System::Project_GetVersionID() & 0xFFFFu) | (s_bUseRankedLobbies ? 0x10000u : 0u);
}

// The index is a position in the sorted view if a comparator is set. An index past the end yields
// entry 0, not null, so a caller who needs to know must compare with the result count first.
Tolva_Lobby_ListEntry* Tolva_Lobby_System::GetSearchResultByIndex(unsigned int uIndex)
{
    if (!s_pxSearchResults)
        return nullptr;
    if (uIndex >= s_uNumSearchResults)
        return &s_pxSearchResults[0];
    if (s_pfnLocalSearchResultComparator && s_pusLocallySortedSearchResults)
        uIndex = s_pusLocallySortedSearchResults[uIndex];
    return &s_pxSearchResults[uIndex];
}

void Tolva_Lobby_System::UpdateSearch()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS && pxInstance->ArePingsDone())
        ChangeSearchState(TOLVA_LOBBY_SEARCHSTATE_COMPLETE);
    else if (s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_SEARCHING && pxInstance->IsSearchDone())
    {
        // Filtering and sorting come before the state change, so pings start only once unwanted
        // servers are gone. At most one step is taken per call.
        ProcessSearchResults();
        ResortSearchResults();
        ChangeSearchState(TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS);
    }
}

void Tolva_Lobby_System::BlacklistServerIfRequired(int iReason)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!pxInstance || IsHost() || !s_pxLobbyToJoin || iReason >= 27 || !s_pxServerBlacklist || s_uNumSearchResults == 0)
        return;
    Tolva_Lobby_ServerBlacklist::BlacklistType eType = Tolva_Lobby_ServerBlacklist::BLACKLIST_NONE;
    // Reasons 3, 25 and 26 hide the server from later searches. Reasons 1 and 11 only mark it, and
    // only if they came while joining; any other reason below 27 is passed on as BLACKLIST_NONE.
    if (iReason == 3 || iReason == 25 || iReason == 26)
        eType = Tolva_Lobby_ServerBlacklist::BLACKLIST_HARD;
    else if ((iReason == 1 || iReason == 11) && IsJoining())
        eType = Tolva_Lobby_ServerBlacklist::BLACKLIST_SOFT;
    s_pxServerBlacklist->AddEntry(pxInstance->GetLobbyIdentifier(*s_pxLobbyToJoin), eType);
}

// Accepts 1 to 4999; anything else returns false and keeps the earlier limit.
bool Tolva_Lobby_System::SetServerBlacklistSize(unsigned int uSize)
{
    if (uSize < 1 || uSize > 4999)
        return false;
    s_uMaxBlacklistEntries = uSize;
    return true;
}

// The request is silently ignored while a lobby or search is active, because the flag feeds the
// search space, the marking of results and the join rules, which would otherwise change halfway
// through.
void Tolva_Lobby_System::SetUseRankedLobbies(bool bRanked)
{
    if ((s_eLobbyState == TOLVA_LOBBY_STATE_NONE || s_eLobbyState == TOLVA_LOBBY_STATE_TERMINATING) &&
        (s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_IDLE || s_eSearchState == TOLVA_LOBBY_SEARCHSTATE_COMPLETE))
        s_bUseRankedLobbies = bRanked;
}
