// Host migration: the lobby moves to another host when the host's
// connection is lost, or before a game starts so that the best host runs it.
// The host migration state says whether this machine starts (1) or stops
// (2) hosting; the client migration state follows this machine's own client
// connection: disconnecting (1), finding the new host (2), connecting (3).
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"

#include <new>
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

// Keeps the caller's array pointer and copies nothing, so the array and its items must live until
// ShutdownHostMigration. Null leaves the settings as they were. A non-null
// s_ppxHostCalculatorItems also serves as the sign that migration is configured:
// SetupHostMigration and ExecutePreGame both test it.
void Tolva_Lobby_System::InitialiseHostMigration(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems)
{
    if (!ppxItems)
        return;
    s_ppxHostCalculatorItems = ppxItems;
    s_bMigrateOnDeadHost = true;
    s_bMigrateOnGameStart = true;
}

// Must run after InitialiseHostMigration, because without calculator items the call is ignored. It
// overwrites the defaults set there.
void Tolva_Lobby_System::SetupHostMigration(bool bDeadHost, bool bDeadHostInGame, bool bGameStart, bool bMigrateGame)
{
    if (!s_ppxHostCalculatorItems)
        return;
    s_bMigrateOnDeadHost = bDeadHost;
    s_bMigrateOnDeadHostInGame = bDeadHostInGame;
    s_bMigrateOnGameStart = bGameStart;
    s_bMigrateGame = bMigrateGame;
}

// Drops the array without deleting its items, which stay with whoever allocated them.
void Tolva_Lobby_System::ShutdownHostMigration()
{
    s_ppxHostCalculatorItems = nullptr;
    s_bMigrateOnDeadHost = s_bMigrateOnDeadHostInGame = s_bMigrateOnGameStart = s_bMigrateGame = false;
}

// The lobby phase and the game phase have separate switches. A client in PREGAME that is only
// waiting for a running game to end does not migrate, and states outside these three refuse.
bool Tolva_Lobby_System::CanMigrateOnDeadHost()
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PREGAME)
        return s_bMigrateOnDeadHost && !s_bConnectedToDedicatedServer && !s_bJoiningGameInProgress;
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PLAYINGGAME || s_eLobbyState == TOLVA_LOBBY_STATE_POSTGAME)
        return !s_bConnectedToDedicatedServer && s_bMigrateOnDeadHostInGame;
    return false;
}

// Runs from EnterState, so s_eLobbyState still holds the old state and only eNew tells which
// migration begins. It decides the hosting role first and then starts closing this machine's own
// client connection.
void Tolva_Lobby_System::EnterMigrating(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld)
{
    s_ePreMigrationState = eOld;
    // Fixed here because the lobby's game state changes later. It is true only when a running game
    // is to be carried over to the new host.
    s_bMigratingGame = s_pxLobby && s_bMigrateGame && s_pxLobby->GetGameState() == TOLVA_LOBBY_GAMESTATE_PLAYING;
    if (!s_pxLobby)
        return;
    Tolva_Lobby_Player* const pxLocal = s_pxLobby->GetLocalPlayer();
    if (IsHost())
    {
        if (pxLocal && pxLocal->IsABestHost())
            return;   // this host is as good as any: it keeps hosting
        // Clients in PREGAME read this game state in ExecutePreGame and enter the matching
        // migration themselves.
        s_pxLobby->SetGameState(eNew == TOLVA_LOBBY_STATE_MIGRATING_ANNOUNCED ? TOLVA_LOBBY_GAMESTATE_MIGRATING_ANNOUNCED
                                                                             : TOLVA_LOBBY_GAMESTATE_MIGRATING_GAMESTART);
        // Tick skips data updates in migration states, so the changed game state needs this
        // explicit call before hosting stops.
        GenerateDataUpdates(0.0f);
        ChangeHostMigrationState(2);
    }
    else
    {
        // FindUniqueBestHost has to name this machine. On any other result it stays a plain client
        // and later looks for the new host's address.
        ChangeHostMigrationState(pxLocal && s_pxLobby->FindUniqueBestHost() == pxLocal ? 1 : 0);
    }
    if (s_eClientMigrationState != 1)
    {
        if (Tolva_Lobby_System* const pxInstance = GetInstance())
            pxInstance->OnClientMigrationBegins();
        Tolva_MP_Voting_System::CancelAllVotes();
        // ClientDisconnected treats a loss in state 1 during a migration as expected instead of
        // ending the lobby.
        s_eClientMigrationState = 1;
        if (s_pxClientSocket && s_pxClientSocket->GetState() == 2)
            s_pxClientSocket->Disconnect(false, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_LISTENER_CLOSED);
    }
}

// Setting the current state again does nothing, so a repeated call cannot restart the countdown.
// State 2 gives connected clients 5 seconds to go, and state 1 gives the players 20 seconds to
// arrive.
void Tolva_Lobby_System::ChangeHostMigrationState(int iNew)
{
    if (iNew == s_eHostMigrationState)
        return;
    s_eHostMigrationState = iNew;
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (iNew == 2)
    {
        s_fHostMigrationTimeout = 5.0f;
        if (pxInstance)
            pxInstance->OnHostMigration(false);
    }
    else if (iNew == 1)
    {
        s_fHostMigrationTimeout = 20.0f;
        if (pxInstance)
            pxInstance->OnHostMigration(true);
        // The port must be open before the other players look for their new host. If listening
        // fails, the lobby ends with reason 20, the same one CreateLobby uses.
        if (!SetUpHostPort())
        {
            s_iNetworkDisconnectReason = 20;
            ChangeState(TOLVA_LOBBY_STATE_NONE);
            return;
        }
        // From here StepHostMigration counts players whose connection ID is 0 as not yet back.
        if (s_pxLobby)
            s_pxLobby->InvalidateAllPlayers();
    }
}

void Tolva_Lobby_System::DeadMigrationFailed()
{
    // Terminate looks for PLAYINGGAME in s_eLobbyState, which holds a migration state by now, so
    // the state before the migration is tested here. A running game then goes through ENDINGGAME,
    // while a lobby without one is torn down at once.
    if (s_ePreMigrationState == TOLVA_LOBBY_STATE_PLAYINGGAME)
    {
        s_iNetworkDisconnectReason = 2;
        ChangeState(TOLVA_LOBBY_STATE_ENDINGGAME);
    }
    else
    {
        Terminate(2);
    }
}

// Advances the hosting side by one frame. False means that the lobby was terminated and the caller
// must stop.
bool Tolva_Lobby_System::StepHostMigration(float fFrameTime)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (s_eHostMigrationState == 2)
    {
        s_fHostMigrationTimeout -= fFrameTime;
        // Waits until the last client has gone or the 5 seconds are over, whichever comes first,
        // and only then closes the listener.
        if (s_fHostMigrationTimeout > 0.0f && s_pxHostSocket && s_pxHostSocket->GetNumConnections() > 0)
            return true;
        if (s_pxHostSocket && s_pxHostSocket->GetState() != 0)
            s_pxHostSocket->Close();
        s_eHostMigrationState = 0;
        return true;
    }
    if (s_eHostMigrationState != 1)
        return true;
    s_fHostMigrationTimeout -= fFrameTime;
    bool bWaitingForReconnects = false;
    for (unsigned int u = 0; s_pxLobby && u < s_pxLobby->GetNumPlayers(); ++u)
        bWaitingForReconnects = bWaitingForReconnects || s_pxLobby->FindPlayerByIndex(u)->GetConnectionID() == 0;
    // Getting past this test with players still absent means the time is up, so the removal below
    // drops only those who never came back.
    if (bWaitingForReconnects && s_fHostMigrationTimeout > 0.0f)
        return true;
    if (bWaitingForReconnects && s_pxLobby)
        s_pxLobby->RemoveInvalidPlayers();   // 20 s without a reconnection
    // All players may be back while the backend is still busy. The step then repeats each frame
    // until the same 20 second countdown runs out.
    if (pxInstance->IsHostMigrationDone())
    {
        // LeaveMigrating looks for this game state. Without it, a migration out of a running game
        // leads to ENDINGGAME.
        if (s_bMigrateGame && !s_bConnectedToDedicatedServer && s_bMigratingGame && s_pxLobby)
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_MIGRATINGGAME);
        GenerateDataUpdates(0.0f);
        s_eHostMigrationState = 0;
        OpenMessageBox(512, 0x16CB9D3Fu, true);
        return true;
    }
    if (s_fHostMigrationTimeout <= 0.0f)
    {
        Terminate(11);
        return false;
    }
    return true;
}

// Advances this machine's client connection by one frame. False means that the migration failed
// and the lobby state was already changed.
bool Tolva_Lobby_System::StepClientMigration()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    switch (s_eClientMigrationState)
    {
    case 1:
        if (!s_pxClientSocket || s_pxClientSocket->GetState() == 0)
            s_eClientMigrationState = 2;
        return true;
    case 2:
    {
        // This machine is the host or is becoming it, so it joins through loopback and needs no
        // address lookup.
        if ((IsHost() && s_eHostMigrationState != 2) || s_eHostMigrationState == 1)
        {
            AddLocalPlayerToLobby();
            s_eClientMigrationState = 3;
            return true;
        }
        // A host that is giving up must finish closing its listener before it looks for its
        // successor.
        if (s_eHostMigrationState == 2)
            return true;
        unsigned int uAddress = 0;
        unsigned short usPort = 0;
        // The new host may not be known yet, so the lookup repeats each frame until the state's
        // timeout.
        if (!pxInstance->GetNewHostAddress(uAddress, usPort))
            return true;
        if (s_pxLobby)
            s_pxLobby->InvalidateAllPlayers();
        Tolva_Lobby_ReconnectData xData;
        if (Tolva_NetPlayerID const* const pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
            std::memcpy(xData.aucPlayerID, pxLocal->aucBytes, sizeof xData.aucPlayerID);
        xData.uInGameState = s_bMigratingGame ? 1u : 0u;
        if (s_pxClientSocket)
            s_pxClientSocket->Connect(uAddress, usPort, &xData, sizeof xData);
        s_eClientMigrationState = 3;
        return true;
    }
    case 3:
        // A connected socket is not enough. The first update flag is cleared on a disconnection,
        // so seeing it set here means that the new host has sent its data.
        if (s_pxClientSocket && s_pxClientSocket->GetState() == 2 && pxInstance->IsClientMigrationConnected() &&
            s_bLocalClientReceivedFirstUpdate)
        {
            // Players who are still invalid after the new host's first update are dropped. A
            // machine that is becoming host skips this, because StepHostMigration gives them the
            // full 20 seconds.
            if (s_eHostMigrationState != 1 && s_pxLobby)
                s_pxLobby->RemoveInvalidPlayers();
            s_eClientMigrationState = 0;
        }
        else if (!s_pxClientSocket || s_pxClientSocket->GetState() == 0)
        {
            if (s_eLobbyState == TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST)
                DeadMigrationFailed();
            else
                Terminate(11);
            return false;
        }
        return true;
    default:
        return true;
    }
}

// Picks the next state from the state before the migration and the lobby's game state. For
// example, a migration out of PLAYINGGAME goes on to MIGRATINGGAME if the game state says so, and
// otherwise to ENDINGGAME.
void Tolva_Lobby_System::LeaveMigrating()
{
    TOLVA_LOBBY_STATE const ePre = s_ePreMigrationState;
    unsigned int const uGameState = GetGameState();
    TOLVA_LOBBY_STATE const eFromGame =
        uGameState == TOLVA_LOBBY_GAMESTATE_MIGRATINGGAME ? TOLVA_LOBBY_STATE_MIGRATINGGAME : TOLVA_LOBBY_STATE_ENDINGGAME;
    if (IsHost())
    {
        if (s_eLobbyState == TOLVA_LOBBY_STATE_MIGRATING_GAMESTART)
            ChangeState(s_bUseRankedLobbies ? TOLVA_LOBBY_STATE_REGISTERING : TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
        else if (ePre == TOLVA_LOBBY_STATE_POSTGAME)
            ChangeState(TOLVA_LOBBY_STATE_RETURNINGTOLOBBY);
        else if (ePre == TOLVA_LOBBY_STATE_PLAYINGGAME)
            ChangeState(eFromGame);
        else if (ePre == TOLVA_LOBBY_STATE_PREGAME)
            ChangeState(TOLVA_LOBBY_STATE_PREGAME);
        else
            Terminate(1);
        return;
    }
    if (ePre == TOLVA_LOBBY_STATE_POSTGAME)
        ChangeState(TOLVA_LOBBY_STATE_POSTGAME);
    else if (ePre == TOLVA_LOBBY_STATE_PLAYINGGAME)
        ChangeState(eFromGame);
    else if (s_eLobbyState != TOLVA_LOBBY_STATE_MIGRATING_GAMESTART)
        ChangeState(TOLVA_LOBBY_STATE_PREGAME);
    else if (uGameState == TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION)
        ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
    else if (uGameState == TOLVA_LOBBY_GAMESTATE_REGISTERING)
        ChangeState(TOLVA_LOBBY_STATE_REGISTERING);
}

void Tolva_Lobby_System::ExecuteMigrating()
{
    float const fFrameTime = s_fLastFrameTime;
    // Either step can move the lobby out of its migration state, so the state is tested again
    // after each one.
    if (!StepHostMigration(fFrameTime) || !IsMigrationState(s_eLobbyState))
        return;
    if (!StepClientMigration() || !IsMigrationState(s_eLobbyState))
        return;
    // Both sides must be back at 0 before the migration counts as finished. The state timer covers
    // the time they take together.
    if (s_eHostMigrationState != 0 || s_eClientMigrationState != 0)
    {
        if (s_fStateTimer <= 0.0f)
        {
            if (s_eLobbyState == TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST)
                DeadMigrationFailed();
            else
                Terminate(11);
        }
        return;
    }
    LeaveMigrating();
}

// A timed box shows for 3000 ms, and 0 is passed for an untimed one. The request is recorded even
// if the box cannot be allocated.
void Tolva_Lobby_System::OpenMessageBox(unsigned int uID, unsigned int uTextHash, bool bTimed)
{
    // uID is the box's flags; a new request replaces the last box.
    s_xLastMessageBox = Tolva_Lobby_MessageBoxRequest{uID, uTextHash, bTimed ? 3000u : 0u, s_xLastMessageBox.uCount + 1};
    DeleteGeneralBox();
    s_pxGeneralBox = new (std::nothrow)
        Tolva_GUIMenu_MessageBox_Lobby(uID, 0, uTextHash, kuTolva_LobbyBox_TextTable, "Lobby", s_xLastMessageBox.uDisplayMs);
    if (s_pxGeneralBox)
        s_pxGeneralBox->Open(false);
}

void Tolva_Lobby_System::DeleteGeneralBox()
{
    delete s_pxGeneralBox;
    s_pxGeneralBox = nullptr;
}

void Tolva_Lobby_System::SetAutomatching(bool bOn)
{
    // The box below appears only when the lobby accepted the change, and only for a host that
    // turns automatching off.
    if (!s_pxLobby || !s_pxLobby->SetAutomatching(bOn))
        return;
    if (!bOn && IsHost())
        OpenMessageBox(512, 0x80F3142Eu, true);
}
