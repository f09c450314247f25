// The lobby's game path: starting, playing, ending and returning to the
// lobby, and the joining states of a client.
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>

// ---- commands ----------------------------------------------------------------------------

bool Tolva_Lobby_System::CanStartGame()
{
    // The range test relies on the game path's states being declared in order from
    // WAITINGFORPLAYERS to PLAYINGGAME. A state inserted between them also counts as a game
    // already under way.
    if (s_eLobbyState == TOLVA_LOBBY_STATE_MIGRATING_GAMESTART ||
        (s_eLobbyState >= TOLVA_LOBBY_STATE_WAITINGFORPLAYERS && s_eLobbyState <= TOLVA_LOBBY_STATE_PLAYINGGAME))
        return false;
    if (!s_pxLobby || s_pxLobby->IsAutomatching() || s_eLobbyState != TOLVA_LOBBY_STATE_PREGAME || s_pxLobby->GetNumTeams() == 0)
        return false;
    // Only the total is compared with the number of teams, not how the players are spread. With 2
    // teams, 2 players on the same side are enough, and 1 player is not. A dedicated server may
    // start empty.
    if (IsHost())
        return s_pxLobby->GetNumPlayers() >= s_pxLobby->GetNumTeams() || s_bIsHostingDedicatedServer;
    // A client can't begin a game by itself. It may enter the start path only when joining a game
    // in progress.
    return s_bJoiningGameInProgress;
}

// A refused start is not a harmless no-op: it terminates with reason 1. Callers that want to keep
// the lobby must ask CanStartGame first.
void Tolva_Lobby_System::StartGame()
{
    if (CanStartGame())
        ChangeState(TOLVA_LOBBY_STATE_WAITINGFORPLAYERS);
    else
        Terminate(1);
}

void Tolva_Lobby_System::EndGame()
{
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PLAYINGGAME)
        ChangeState(TOLVA_LOBBY_STATE_ENDINGGAME);
}

// Records how the game ended: 0 for completed, 1 for not completed, while -1 means undecided and
// is set when a game starts. Each call with true raises the completed counter again, so it should
// be called once per game. The counter is only marked as changed here; the store follows on
// entering ENDINGGAME.
void Tolva_Lobby_System::CompletedGame(bool bCompleted)
{
    if (!s_bInitialised)
        return;
    if (bCompleted && s_pxGameCompletionHistory)
    {
        ++s_pxGameCompletionHistory->GetCounters(s_bUseRankedLobbies).uCompleted;
        s_pxGameCompletionHistory->SetChanged(true);
    }
    s_eGameCompletionStatus = bCompleted ? 0 : 1;
}

void Tolva_Lobby_System::LeavePostGameState(bool bStartNextImmediately)
{
    // ExecutePostGame reads this flag and leaves the post-game state no earlier than its other
    // waits allow.
    s_bFinishedPostGameState = true;
    s_bStartNextGameImmediately = bStartNextImmediately && IsHost();
}

bool Tolva_Lobby_System::ReadyToReturnToLobby()
{
    // Holds back only while the lobby is in ENDED with a round different from the local one. With
    // no lobby there is nothing to wait for, so the answer is true.
    return !s_pxLobby || s_pxLobby->GetGameState() != TOLVA_LOBBY_GAMESTATE_ENDED || s_pxLobby->GetRound() == s_ucLocalRound;
}

void Tolva_Lobby_System::SetLocalPlayerReady(bool bReady)
{
    // The changed flag is raised only on a real change, so a caller may repeat the same value
    // every frame without causing an update.
    if (s_bLocalPlayerReady != bReady)
    {
        s_bLocalPlayerReady = bReady;
        s_bLocalPlayerDataChanged = true;
    }
}

void Tolva_Lobby_System::SetLocalPlayerInActiveGameplay(bool bActive)
{
    if (s_bLocalPlayerInActiveGameplay != bActive)
    {
        s_bLocalPlayerInActiveGameplay = bActive;
        s_bLocalPlayerDataChanged = true;
    }
}

void Tolva_Lobby_System::SetLocalPlayersRequestedTeam(unsigned char ucTeam)
{
    // Requests outside PREGAME are dropped, not queued for later.
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PREGAME && ucTeam != s_ucLocalPlayerRequestedTeam)
    {
        s_ucLocalPlayerRequestedTeam = ucTeam;
        s_bLocalPlayerDataChanged = true;
    }
}

void Tolva_Lobby_System::GetLocalPlayersProjectData(unsigned char (&aucOut)[20])
{
    std::memcpy(aucOut, s_aucProjectClientData, sizeof aucOut);
}

void Tolva_Lobby_System::SetLocalPlayersProjectData(unsigned char const (&aucData)[20])
{
    // Comparing all 20 bytes first keeps an identical block from raising the changed flag.
    if (std::memcmp(s_aucProjectClientData, aucData, sizeof aucData) == 0)
        return;
    std::memcpy(s_aucProjectClientData, aucData, sizeof aucData);
    s_bLocalPlayerDataChanged = true;
}

// ---- entry actions of the game path -------------------------------------------------------

void Tolva_Lobby_System::StoreHistory()
{
    if (s_pxGameCompletionHistory)
        s_pxGameCompletionHistory->Store();
}

// Runs the one-off work of entering a state, while the Execute methods do the per-frame work. The
// lobby's game state is written by the host alone, and clients follow it through GetGameState.
void Tolva_Lobby_System::EnterGameState(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld)
{
    bool const bHost = IsHost() && s_pxLobby;
    switch (eNew)
    {
    case TOLVA_LOBBY_STATE_REGISTERING:
        if (bHost)
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_REGISTERING);
        break;
    case TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION:
        // Without a UDP connection the platform step counts as done from the start, so
        // ExecuteInitialisingGameConnection never calls InitialiseGameConnection.
        s_bPlatformInitialisingGameConnectionDone = !s_bNeedUDPConnection;
        if (bHost)
        {
            // Guids from an earlier round must be gone before the wait begins. Otherwise the host
            // would find every player already assigned and go on at once.
            s_pxLobby->ResetAllClientGuids();
            s_pxHostSocket->SendMessageToAll(11, 0, nullptr);
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION);
        }
        break;
    case TOLVA_LOBBY_STATE_STARTINGGAME:
        if (bHost)
        {
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_STARTING);
            if (s_pxGameCompletionHistory)
                ++s_pxGameCompletionHistory->GetCounters(s_bUseRankedLobbies).uHosted;
        }
        // Clears the previous game's result, so that an old 0 or 1 can't be taken for this game's.
        s_eGameCompletionStatus = -1;
        if (s_pxGameCompletionHistory)
        {
            // Hosts and clients both count a started game, while uHosted above is raised on the
            // host only. The SetChanged call below covers both counters and has to come before
            // StoreHistory.
            ++s_pxGameCompletionHistory->GetCounters(s_bUseRankedLobbies).uStarted;
            s_pxGameCompletionHistory->SetChanged(true);
        }
        StoreHistory();
        break;
    case TOLVA_LOBBY_STATE_PLAYINGGAME:
        s_fUpdateMessageTimer = 0.0f;
        if (bHost)
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_PLAYING);
        s_bFinishedPostGameState = false;
        s_bMigratingGame = false;
        // 1 means the local player is in the game, and ExecutePostGame turns it into 2. The host's
        // post-game wait looks for players still reporting 1.
        s_eLocalPlayerInGameState = 1;
        SetLocalPlayerReady(false);
        // Set explicitly because SetLocalPlayerReady raises the flag only if the ready state
        // differed, and the new in-game state has to be reported either way.
        s_bLocalPlayerDataChanged = true;
        break;
    case TOLVA_LOBBY_STATE_ENDINGGAME:
        s_bMigratingGame = false;
        // A game that ends because the host was lost gets 0, the same status as a completed one.
        if (eOld == TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST)
            s_eGameCompletionStatus = 0;
        if (bHost)
        {
            // The round is advanced before ENDED is set, so that the ended state goes with the new
            // round number. ReadyToReturnToLobby and the client's post-game wait both compare that
            // round with the local one.
            s_pxLobby->SetNextRound();
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_ENDED);
        }
        if (Tolva_Lobby_System* const pxInstance = GetInstance())
            pxInstance->BeginEndGame();
        StoreHistory();
        s_bPlatformInitialisingGameConnectionDone = false;
        break;
    case TOLVA_LOBBY_STATE_RETURNINGTOLOBBY:
        s_bJoiningGameInProgress = false;
        SetLocalPlayerReady(false);
        break;
    default:
        break;
    }
}

// ---- the game path's frames ---------------------------------------------------------------

void Tolva_Lobby_System::ExecuteWaitingForPlayers()
{
    // Clients don't wait for players or pick the route; they go straight to the connection step.
    // Joining a running game is refused in ranked lobbies with reason 3.
    if (!IsHost())
    {
        if (s_bJoiningGameInProgress && s_bUseRankedLobbies)
            Terminate(3);
        else
            ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
        return;
    }
    // Reserved party places keep the start back for the whole wait.
    if (s_pxLobby && s_pxLobby->GetNumPartySlotsReserved() > 0 && s_fStateTimer > 0.0f)
        return;
    // The state is WAITINGFORPLAYERS here, so the unforced call is governed by the pre-game
    // balancing setting. It has to run before the state changes, or the in-game setting would
    // apply.
    if (!s_bIsHostingDedicatedServer)
        RebalanceTeams(false);
    // Migration takes precedence over registration: a ranked lobby with both conditions met goes
    // to MIGRATING_GAMESTART, not REGISTERING.
    if (s_bMigrateOnGameStart && s_ppxHostCalculatorItems)
        ChangeState(TOLVA_LOBBY_STATE_MIGRATING_GAMESTART);
    else if (s_bUseRankedLobbies)
        ChangeState(TOLVA_LOBBY_STATE_REGISTERING);
    else
        ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
}

void Tolva_Lobby_System::ExecuteInitialisingGameConnection()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!s_bPlatformInitialisingGameConnectionDone)
    {
        // Polled once per frame until it returns true. The call can itself end in TERMINATING, and
        // then the method must return before a later ChangeState overrides that.
        s_bPlatformInitialisingGameConnectionDone = pxInstance->InitialiseGameConnection();
        if (s_eLobbyState == TOLVA_LOBBY_STATE_TERMINATING)
            return;
    }
    bool const bDone = s_bPlatformInitialisingGameConnectionDone;
    bool const bExpired = s_fStateTimer <= 0.0f;
    // A migrated game is already running, so it resumes in PLAYINGGAME. Going through STARTINGGAME
    // would count it as started a second time and reset its completion status.
    TOLVA_LOBBY_STATE const eNext = s_bMigratingGame ? TOLVA_LOBBY_STATE_PLAYINGGAME : TOLVA_LOBBY_STATE_STARTINGGAME;
    if (!IsHost())
    {
        unsigned int const uHostState = GetGameState();
        // PLAYING is accepted as well as STARTING, because the host may already have moved on by
        // the time this client's connection is ready.
        if (bDone && (uHostState == TOLVA_LOBBY_GAMESTATE_STARTING || uHostState == TOLVA_LOBBY_GAMESTATE_PLAYING))
            ChangeState(eNext);
        else if (bExpired)
            Terminate(11);
        return;
    }
    if (s_bNeedUDPConnection && s_pxLobby && s_pxLobby->GetNumPlayers() > 0)
    {
        unsigned int uWithoutGuid = 0;
        for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
        {
            Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
            // Players who sit out this round need no guid, so they neither hold up the start nor
            // get kicked below.
            uWithoutGuid += !pxPlayer->GetData().ucGuidAssigned && !IsPlayerSkippingRound(pxPlayer) ? 1u : 0u;
        }
        // One missing guid is enough to wait while time remains. After expiry the platform step
        // decides: if it is done, the stragglers are kicked and the game goes on, otherwise the
        // method falls through to Terminate(11).
        if (uWithoutGuid > 0 && !bExpired)
            return;
        if (bDone)
        {
            // Whoever never got a game guid is left behind.
            for (unsigned int u = s_pxLobby->GetNumPlayers(); u-- > 0;)
            {
                // The loop runs from the highest index down, so removing a player can't shift one
                // that has not been looked at yet.
                Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
                if (!pxPlayer->GetData().ucGuidAssigned && !IsPlayerSkippingRound(pxPlayer))
                    KickWithSocketReason(pxPlayer, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_TIMED_OUT);
            }
            ChangeState(eNext);
            return;
        }
    }
    else if (bDone)
    {
        ChangeState(eNext);
        return;
    }
    if (bExpired)
        Terminate(11);
}

void Tolva_Lobby_System::ExecuteRegistering()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    bool const bExpired = s_fStateTimer <= 0.0f;
    if (IsHost())
    {
        // Local players are left out of the count, so a host alone in its lobby has nobody to wait
        // for.
        unsigned int uUnregistered = 0;
        for (unsigned int u = 0; s_pxLobby && u < s_pxLobby->GetNumPlayers(); ++u)
        {
            Tolva_Lobby_Player const* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
            uUnregistered += !pxPlayer->IsLocal() && !pxPlayer->GetData().ucRegistered ? 1u : 0u;
        }
        if (uUnregistered > 0)
        {
            // Clients are given until 10.0 is left on the timer. At 12.0 the host still waits; at
            // 9.5 it kicks whoever is unregistered and uses the remaining time for its own
            // registration.
            if (s_fStateTimer > 10.0f)
                return;
            for (unsigned int u = s_pxLobby->GetNumPlayers(); u-- > 0;)
            {
                Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
                if (!pxPlayer->IsLocal() && !pxPlayer->GetData().ucRegistered)
                    KickWithSocketReason(pxPlayer, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_PROTOCOL_VIOLATION);
            }
        }
        pxInstance->BackendRegister();
        // The host goes by s_bRegistered and not by the return value, so the call is repeated each
        // frame until the flag is set or the time runs out.
        if (s_bRegistered)
            ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
        else if (bExpired)
            Terminate(11);
        return;
    }
    // For a client, a true return means the attempt is over, and s_bRegistered then tells whether
    // it succeeded. The changed flag is raised so that the result is reported, as the host waits
    // on each client's ucRegistered.
    if (pxInstance->BackendRegister())
    {
        if (!s_bRegistered)
        {
            Terminate(11);
            return;
        }
        s_bLocalPlayerDataChanged = true;
    }
    if (GetGameState() == TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION)
        ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
    else if (bExpired)
        Terminate(11);
}

void Tolva_Lobby_System::ExecuteStartingAndEnding()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    // Without a history object there is nothing to wait for, so a null pointer counts as ready.
    bool const bHistoryReady = !s_pxGameCompletionHistory || s_pxGameCompletionHistory->IsReady();
    if (s_eLobbyState == TOLVA_LOBBY_STATE_STARTINGGAME)
    {
        // The order of the test matters: BackendStartGame is not called until the history is
        // ready.
        if (bHistoryReady && pxInstance->BackendStartGame())
            ChangeState(TOLVA_LOBBY_STATE_PLAYINGGAME);
        else if (s_fStateTimer <= 0.0f)
            Terminate(11);
        return;
    }
    if (bHistoryReady && pxInstance->BackendEndGame())
    {
        s_eGameCompletionStatus = -1;
        ChangeState(TOLVA_LOBBY_STATE_POSTGAME);
    }
    else if (s_fStateTimer <= 0.0f)
    {
        // A time-out while ending doesn't terminate at once. The player still gets the post-game
        // state, and the stored reason 11 later makes ExecutePostGame terminate instead of
        // returning to the lobby.
        s_iNetworkDisconnectReason = 11;
        s_eGameCompletionStatus = -1;
        ChangeState(TOLVA_LOBBY_STATE_POSTGAME);
    }
}

void Tolva_Lobby_System::ExecutePlayingGame()
{
    bool const bActive = Project_IsLocalPlayerInActiveGameplay();
    SetLocalPlayerInActiveGameplay(bActive);
}

// Leaves the post-game state in two stages. First the host waits for players still in the game,
// and a client for its round to match; then both wait for LeavePostGameState to have been called.
// The timer bounds both stages.
void Tolva_Lobby_System::ExecutePostGame()
{
    if (s_eLocalPlayerInGameState == 1)
    {
        s_eLocalPlayerInGameState = 2;
        s_bLocalPlayerDataChanged = true;
    }
    // The timer keeps running below zero. At 5.0 the wait goes on even if the local player has
    // finished; at -0.5 it is over for one who has finished; at -90.0 it is over for everybody.
    bool const bWaitOver = s_fStateTimer <= -90.0f || (s_fStateTimer <= 0.0f && s_bFinishedPostGameState);
    if (!bWaitOver)
    {
        if (IsHost())
        {
            for (unsigned int u = 0; s_pxLobby && u < s_pxLobby->GetNumPlayers(); ++u)
                if (s_pxLobby->FindPlayerByIndex(u)->GetData().uInGameState == 1)
                    return;
        }
        else if (GetGameState() == TOLVA_LOBBY_GAMESTATE_ENDED && s_pxLobby && s_pxLobby->GetRound() != s_ucLocalRound)
        {
            return;
        }
    }
    // The host opens the lobby even if its own player is still in the post-game state. Clients
    // then no longer see ENDED, which lets ReadyToReturnToLobby succeed for them.
    if (IsHost() && s_pxLobby && s_pxLobby->GetGameState() != TOLVA_LOBBY_GAMESTATE_INLOBBY)
        s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_INLOBBY);
    if (!s_bFinishedPostGameState && s_fStateTimer > -90.0f)
        return;
    int const iNetworkReason = Tolva_Network::GetReasonForDisconnection();
    // Every condition must hold for a return, so ranked lobbies always terminate here. Network
    // reasons 0 and 2 both allow the return. After a normal game without a return, Terminate
    // receives 0.
    if (s_pxLobby && !s_bDontReturnToLobbyOnce && s_bAllowReturnToLobbyAfterGame && !s_bUseRankedLobbies &&
        s_iNetworkDisconnectReason == 0 && (iNetworkReason == 0 || iNetworkReason == 2))
        ChangeState(TOLVA_LOBBY_STATE_RETURNINGTOLOBBY);
    else
        Terminate(s_iNetworkDisconnectReason);
}

void Tolva_Lobby_System::ExecuteReturningToLobby()
{
    // The wait's own time-out counts, also on the frame that reaches PreGame
    // (whose entry clears the timer: read afterwards it would always have run out).
    bool const bExpired = s_fStateTimer <= 0.0f;
    // BackendReturnToLobby is not called until the rounds agree or the lobby has left ENDED.
    if (ReadyToReturnToLobby() && GetInstance()->BackendReturnToLobby())
    {
        if (IsHost() && s_pxLobby)
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_INLOBBY);
        ChangeState(TOLVA_LOBBY_STATE_PREGAME);
    }
    if (bExpired)
        Terminate(11);
}

// ---- joining -------------------------------------------------------------------------------

void Tolva_Lobby_System::ExecuteJoining()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    bool const bExpired = s_fStateTimer <= 0.0f;
    switch (s_eLobbyState)
    {
    case TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD:
        // Once a password is present, the join starts over with the remembered entry.
        // JoinLobbyInternal doesn't ask again, because the state is still WAITFORPASSWORD.
        if (s_wszPassword[0])
        {
            if (s_pxLobbyToJoin)
                JoinLobbyInternal(*s_pxLobbyToJoin);
            else
                Terminate(1);
        }
        else if (bExpired)
            Terminate(9);
        return;
    case TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT:
    {
        if (!s_pxLobbyToJoin)
        {
            Terminate(1);
            return;
        }
        if (!s_pxClientSocket)
        {
            Terminate(20);
            return;
        }
        unsigned int uAddress = 0;
        unsigned short usPort = 0;
        // Polled until it supplies the address and port. It is also handed the variable for the
        // failure reason, which is what Terminate reports if the time runs out.
        if (pxInstance->PrepareJoining(*s_pxLobbyToJoin, uAddress, usPort, s_iEarlyInitNDRReason))
        {
            Tolva_Lobby_ConnectData xData;
            FillConnectData(xData, false);
            s_pxClientSocket->Connect(uAddress, usPort, &xData, sizeof xData);
            // Whatever was marked as changed before connecting is dropped as a pending update;
            // only changes made from here on raise the flag again.
            s_bLocalPlayerDataChanged = false;
            ChangeState(TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION);
        }
        else if (bExpired)
            Terminate(s_iEarlyInitNDRReason);
        return;
    }
    case TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION:
        // A connected socket alone is not enough. The first update must have arrived too, so the
        // later states don't work on a lobby that has not been filled in.
        if (s_pxClientSocket && s_pxClientSocket->GetState() == 2 && s_bLocalClientReceivedFirstUpdate)
            ChangeState(TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT);
        else if (bExpired)
            Terminate(11);
        return;
    default:
        if (pxInstance->IsLobbySetUpDone())
            ChangeState(TOLVA_LOBBY_STATE_PREGAME);
        else if (bExpired)
            Terminate(11);
        return;
    }
}

void Tolva_Lobby_System::JoinLobbyInternal(Tolva_Lobby_ListEntry const& rxEntry)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!s_bInitialised || !pxInstance)
        return;
    CancelSearch();
    s_iNetworkDisconnectReason = 0;
    s_ucLocalRound = 0;
    // Only the address is kept, so the entry must stay alive and unchanged until the join is over.
    // The callers pass elements of the search results or the stored invitation, never a temporary.
    s_pxLobbyToJoin = &rxEntry;
    // The detour for the password comes before DestroyLobby and the resets, so nothing has been
    // torn down while the player is still typing.
    if (rxEntry.ucPasswordRequired && s_eLobbyState != TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD)
    {
        ChangeState(TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD);
        return;
    }
    s_bLocalPlayerReady = s_bLocalPlayerInActiveGameplay = s_bRegistered = false;
    // 2 is no valid team index, as teams are 0 and 1, so it stands for no particular request.
    s_ucLocalPlayerRequestedTeam = 2;
    s_bDontReturnToLobbyOnce = false;
    Tolva_Chat_System::ClearHistory();
    DestroyLobby();
    s_pxLobby = pxInstance->CreateLobbyObject(rxEntry.uMaxPlayers, 0, &rxEntry.xAttributes, s_ppxHostCalculatorItems, false);
    if (!s_pxLobby)
    {
        Terminate(1);
        return;
    }
    s_pxLobby->PostCreate();
    // The socket has to exist before the state changes: PLATFORMEARLYINIT terminates with reason
    // 20 if it finds none.
    CreateClientSocket();
    ChangeState(TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT);
}

void Tolva_Lobby_System::JoinLobby(unsigned int uIndex)
{
    if (s_eLobbyState != TOLVA_LOBBY_STATE_NONE && s_eLobbyState != TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD)
        return;
    CancelSearch();
    if (s_pfnLocalSearchResultComparator && s_pusLocallySortedSearchResults)
    {
        if (uIndex >= kuMaxSearchResults)
            return;
        // Turns a position in the sorted list into an index into the results. With a sorted list
        // of 2, 0, 1, choosing position 0 joins result 2. The mapped index is then checked against
        // the number of results like an unsorted one.
        uIndex = s_pusLocallySortedSearchResults[uIndex];
    }
    if (uIndex >= s_uNumSearchResults || !s_pxSearchResults)
    {
        Terminate(1);
        return;
    }
    JoinLobbyInternal(s_pxSearchResults[uIndex]);
}

// ---- teams and kicks -------------------------------------------------------------------------

void Tolva_Lobby_System::KickWithSocketReason(Tolva_Lobby_Player* pxPlayer, int iSocketReason)
{
    // The ID is copied first because pxPlayer must not be used once RemovePlayer has run. If the
    // removal fails, nobody is notified and the connection stays.
    Tolva_ReliableConnectionID const uID = pxPlayer->GetConnectionID();
    if (!s_pxLobby->RemovePlayer(uID, iSocketReason))
        return;
    // The other clients are told about the removal before the player's own connection is closed.
    s_pxHostSocket->SendMessageToAllExcept(5, 4, &uID, uID);
    s_pxHostSocket->Disconnect(uID, iSocketReason);
}

bool Tolva_Lobby_System::IsPlayerSkippingRound(Tolva_Lobby_Player const* pxPlayer)
{
    // The skip list counts only while joining in progress is enabled for the lobby; otherwise its
    // entries are ignored.
    if (!pxPlayer || !s_pxLobby || !s_pxLobby->GetData().ucJoinInProgress)
        return false;
    for (unsigned int u = 0; u < s_uRoundSkipCount; ++u)
        if (s_auRoundSkipList[u] == pxPlayer->GetConnectionID())
            return true;
    return false;
}

bool Tolva_Lobby_System::TeamsAreUnbalanced()
{
    // No lobby or no teams is reported as unbalanced, so callers can't read false as proof that
    // teams exist. It also guarantees at least one pass below, which replaces the starting value
    // of uSmallest.
    if (!s_pxLobby || s_pxLobby->GetNumTeams() == 0)
        return true;
    unsigned int const uTeams = s_pxLobby->GetNumTeams() < 2 ? s_pxLobby->GetNumTeams() : 2;
    unsigned int uLargest = 0, uSmallest = ~0u;
    for (unsigned int u = 0; u < uTeams; ++u)
    {
        uLargest = std::max(uLargest, s_pxLobby->GetNumPlayersForTeam(u));
        uSmallest = std::min(uSmallest, s_pxLobby->GetNumPlayersForTeam(u));
    }
    // A difference of one is accepted, since an odd number of players can't be split evenly: 3
    // against 2 is balanced, 3 against 1 is not. A single team is compared with itself and always
    // passes.
    return uLargest - uSmallest >= 2;
}

void Tolva_Lobby_System::RebalanceTeams(bool bForce)
{
    if (!s_pxLobby || s_pxLobby->GetNumTeams() < 2)
        return;
    // Forcing skips both the dedicated-server exclusion and the balancing settings, but not the
    // ranked party rule below.
    if (!bForce)
    {
        bool const bPreGame = s_eLobbyState == TOLVA_LOBBY_STATE_PREGAME || s_eLobbyState == TOLVA_LOBBY_STATE_WAITINGFORPLAYERS;
        if (s_bIsHostingDedicatedServer || s_bConnectedToDedicatedServer ||
            !(bPreGame ? s_bForceTeamBalancingPreGame : s_bForceTeamBalancingInGame))
            return;
    }
    // Each pass moves one player from a team 2 larger than another; at most one pass per player.
    for (unsigned int uPass = 0; uPass < Tolva_Lobby::kuMaxPlayers; ++uPass)
    {
        unsigned int const uCount0 = s_pxLobby->GetNumPlayersForTeam(0), uCount1 = s_pxLobby->GetNumPlayersForTeam(1);
        // 2 means no team has to give up a player. Starting from 5 against 1, the passes give 4
        // against 2, then 3 against 3, and the next one returns here.
        unsigned int uFrom = 2;
        if (uCount1 >= uCount0 + 2)
            uFrom = 1;
        else if (uCount0 >= uCount1 + 2)
            uFrom = 0;
        if (uFrom == 2)
            return;
        Tolva_Lobby_Player* pxMove = nullptr;
        for (unsigned int u = 0; !pxMove && u < s_pxLobby->GetNumPlayersForTeam(uFrom); ++u)
        {
            Tolva_Lobby_Player* const pxMember = s_pxLobby->GetTeamPlayerByIndex(uFrom, u);
            // In ranked lobbies, members of a party larger than one are not moved, so parties stay
            // together. If nobody else is on the larger team, the teams stay uneven.
            if (pxMember && (!s_bUseRankedLobbies || pxMember->GetData().ucPartySize <= 1))
                pxMove = pxMember;
        }
        if (!pxMove)
            return;
        pxMove->SetTeam(static_cast<unsigned char>(1 - uFrom));
    }
}

void Tolva_Lobby_System::ChangeNumberOfTeams(unsigned int uTeams)
{
    if (!IsHost() || !s_pxLobby || uTeams > 2 || uTeams == s_pxLobby->GetNumTeams() ||
        (s_eLobbyState != TOLVA_LOBBY_STATE_CREATING && s_eLobbyState != TOLVA_LOBBY_STATE_PREGAME))
        return;
    // Pending changes are processed under the old number of teams first. The changed flags are
    // cleared further down, so anything still waiting would otherwise be lost.
    GenerateDataUpdates(0.0f);
    s_pxLobby->SetNumTeams(uTeams);
    unsigned int uNext = 0;
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
        if (pxPlayer->GetData().ucTeam < 2 && pxPlayer->GetData().ucTeam >= uTeams)
        {
            // Only players whose team disappears are dealt out again, in turn. Going from 2 teams
            // to 1 puts team 1's players into team 0, and going to 0 gives everyone 2. Going from
            // 1 to 2 displaces nobody; the forced rebalance then turns 4 against 0 into 2 against
            // 2.
            unsigned char const ucTeam = static_cast<unsigned char>(uTeams ? uNext++ % uTeams : 2);
            pxPlayer->SetTeam(ucTeam);
            if (pxPlayer->IsLocal())
                s_ucLocalPlayerRequestedTeam = ucTeam;
        }
    }
    RebalanceTeams(true);
    // The message below carries the team count and every player's team, so the lobby's and
    // players' changed flags are cleared to avoid sending the same change twice.
    s_pxLobby->SetDataChanged(false);
    Tolva_Lobby_TeamsChangedMsg xMsg;
    xMsg.ucNumTeams = static_cast<unsigned char>(uTeams);
    for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
    {
        Tolva_Lobby_Player* const pxPlayer = s_pxLobby->FindPlayerByIndex(u);
        pxPlayer->SetFlag(Tolva_Lobby_Player::FLAG_CHANGED, false);
        xMsg.axEntries[u].uConnectionID = pxPlayer->GetConnectionID();
        xMsg.axEntries[u].ucTeam = pxPlayer->GetData().ucTeam;
    }
    s_pxHostSocket->SendMessageToAll(6, sizeof xMsg, &xMsg);
}

void Tolva_Lobby_System::SetTeamName(unsigned int uTeam, wchar_t const* wszName)
{
    if (s_pxLobby)
        s_pxLobby->SetTeamName(uTeam, wszName);
}

// ---- invitations ------------------------------------------------------------------------------

void Tolva_Lobby_System::SetInvitation(Tolva_Lobby_ListEntry const& rxEntry)
{
    CancelSearch();
    if (!s_bInitialised)
        return;
    s_eInvitationPending = 1;
    // A copy is needed because the invitation may be taken up many frames later, when the caller's
    // entry could be gone.
    s_xInviteLobby = rxEntry;
}

void Tolva_Lobby_System::SetHostInvitation()
{
    CancelSearch();
    if (s_bInitialised)
        s_eInvitationPending = 2;
}

bool Tolva_Lobby_System::ShouldConsumeInvite()
{
    // An invitation is not lost when these tests fail; it stays pending and can be consumed once a
    // recorded disconnect reason has been cleared.
    return s_bInitialised && s_eInvitationPending != 0 && s_iNetworkDisconnectReason == 0 &&
           s_eLobbyState != TOLVA_LOBBY_STATE_TERMINATING && Tolva_NetLinkManager::CanConsumeInvites();
}

void Tolva_Lobby_System::ConsumeInvite()
{
    if (!ShouldConsumeInvite())
        return;
    // A running matchmaking is stopped first and the invitation taken up on a
    // later frame. A cancelled or failed one holds nothing: it stays in its
    // state until matchmaking is initialised again, and waiting on it would
    // keep the invitation pending for good.
    TOLVA_MATCHMAKING_STATE const eMatchmaking = Tolva_Matchmaking_System::GetState();
    if (eMatchmaking != TOLVA_MATCHMAKING_STATE_NONE && eMatchmaking != TOLVA_MATCHMAKING_STATE_FINISHED &&
        eMatchmaking != TOLVA_MATCHMAKING_STATE_CANCELLED && eMatchmaking != TOLVA_MATCHMAKING_STATE_ERROR)
    {
        Tolva_Matchmaking_System::Cancel();
        return;
    }
    if (s_eLobbyState != TOLVA_LOBBY_STATE_NONE)
    {
        if (s_pxLobby)
            Terminate(27);   // the invitation is taken up from state 0 on a later frame
        return;
    }
    int const iKind = s_eInvitationPending;
    // Cleared before acting, so one invitation leads to one attempt even if the join or creation
    // fails. The kind lives on in s_eInviteAccepted.
    s_eInvitationPending = 0;
    s_eInviteAccepted = iKind;
    s_bJoiningGameInProgress = false;
    // Kind 2 means hosting: an unranked lobby is created instead of joining one, and
    // s_xInviteLobby is not used.
    if (iKind == 2)
    {
        s_bUseRankedLobbies = false;
        Project_CreateLobby(1, nullptr);
        return;
    }
    // The lobby being joined is described by the invitation's own entry.
    s_bUseRankedLobbies = s_xInviteLobby.ucRanked != 0;
    JoinLobbyInternal(s_xInviteLobby);
}
