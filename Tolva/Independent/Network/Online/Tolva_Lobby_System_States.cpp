/*
 * Runs a lobby from creation to teardown as a state machine that Tick drives once per frame.
 * Initialise allocates the shared storage and helpers, CreateLobby opens the sockets and the lobby
 * object, and ExecuteState then calls the handler of the current state. ChangeState does the exit
 * and entry work before it stores the new state and fires the event. A host that is not a
 * dedicated server also joins its own lobby as a client over loopback. The whole system is static,
 * so Initialise must come before CreateLobby, and Shutdown releases what both have built.
 */
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"
#include "Tolva/Independent/Network/Online/Tolva_GameCompletionHistory.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Online_NoService.h"
#include "Tolva/Independent/Network/Online/Tolva_MetaMatchmaking.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_Voting_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_IdleTimer.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Client.h"
#include "Tolva/Independent/Network/Stream/Tolva_ReliableSocket_Listener.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"
#include "Tolva/Independent/Network/Tolva_NetPort.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include <new>

namespace Tolva_Lobby_System_States_Local
{
namespace
{
// Seconds each state may last, indexed by the state's value, so the entries must follow the enum's
// order. EnterState loads the entry and TickTimer counts it down. A state with 0 has an expired
// timer from its first frame, so its handler must not take that as a failure.
constexpr float kafStateTimeouts[TOLVA_LOBBY_STATE_COUNT] = {0, 20, 0, 30, 40, 40, 40, 30, 30, 30,
                                                             0, 10, 20, 30, 30, 0, 60, 15, 10, 10};

// The socket classes take plain function pointers, so these functions pass the calls on to the
// static members. The client has a single peer, which is why its connection ID is dropped here
// while the server versions keep theirs.
void OnClientMessage(Tolva_ReliableConnectionID, unsigned short usType, unsigned short usSize, void const* pBody, void*)
{
    Tolva_Lobby_System::ClientMessageHandler(usType, usSize, pBody);
}
void OnServerMessage(Tolva_ReliableConnectionID uID, unsigned short usType, unsigned short usSize, void const* pBody, void*)
{
    Tolva_Lobby_System::ServerMessageHandler(uID, usType, usSize, pBody);
}
int OnServerConnect(Tolva_ReliableConnectionID uID, unsigned int uSize, void const* pData, void*)
{
    return Tolva_Lobby_System::PlayerJoined(uID, uSize, pData);
}
// The first message to a player waits for this callback, which comes after OnServerConnect has
// passed on PlayerJoined's answer.
void OnServerAccepted(Tolva_ReliableConnectionID uID, void*)
{
    Tolva_Lobby_System::SendInitialMessage(uID);
}
void OnServerDisconnect(Tolva_ReliableConnectionID uID, int iReason, void*)
{
    Tolva_Lobby_System::PlayerLeft(uID, iReason);
}
} // namespace
} // namespace Tolva_Lobby_System_States_Local

// ---- life cycle --------------------------------------------------------------------------

void Tolva_Lobby_System::Initialise()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!pxInstance)
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_LOBBY);
    if (!pxInstance || s_bInitialised)
        return;
    // Returns with s_bInitialised still false, so a later call can try again once the link is up
    // or connecting.
    if (!Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_FULL) && !Tolva_NetLinkManager::IsConnecting())
        return;
    s_eLobbyState = s_ePendingState = s_ePreviousState = TOLVA_LOBBY_STATE_NONE;
    s_iNetworkDisconnectReason = 0;
    s_pxSearchCriteria = new (std::nothrow) Tolva_Lobby_SearchCriterion[kuMaxSearchCriteria];
    s_pxSearchResults = new (std::nothrow) Tolva_Lobby_ListEntry[kuMaxSearchResults];
    s_pxServerBlacklist = new (std::nothrow) Tolva_Lobby_ServerBlacklist(s_uMaxBlacklistEntries);
    s_pusLocallySortedSearchResults = new (std::nothrow) unsigned short[kuMaxSearchResults];
    // Starts with the identity order, where position 3 holds result 3, until the results are
    // sorted.
    for (unsigned int u = 0; s_pusLocallySortedSearchResults && u < kuMaxSearchResults; ++u)
        s_pusLocallySortedSearchResults[u] = static_cast<unsigned short>(u);
    SetPassword(nullptr);
    s_apxHostCalculatorItems[0] = new (std::nothrow) Tolva_Lobby_HostScoreCalculator_Item_Completion;
    s_apxHostCalculatorItems[1] = new (std::nothrow) Tolva_Lobby_HostScoreCalculator_Item_QoS;
    s_apxHostCalculatorItems[2] = new (std::nothrow) Tolva_Lobby_HostScoreCalculator_Item_NAT;
    // The array closes with a null entry after the three calculators, and Shutdown deletes just
    // those three.
    s_apxHostCalculatorItems[3] = nullptr;
    s_eHostMigrationState = s_eClientMigrationState = 0;
    if (s_apxHostCalculatorItems[0])
    {
        InitialiseHostMigration(s_apxHostCalculatorItems);
        // Must follow InitialiseHostMigration, whose defaults it replaces. Migration after losing
        // the host is on before and during a game, while migration at game start and carrying over
        // a running game are off.
        SetupHostMigration(true, true, false, false);
    }
    s_pxGameCompletionHistory = Tolva_GameCompletionHistory::GetInstance();
    pxInstance->BackendInitialise();
    s_awcLocalPlayerName[0] = 0;
    s_awcLobbyNameInputBuffer[0] = 0;
    pxInstance->GetBackendDefaultLocalPlayerName(s_awcLocalPlayerName, 33);
    // The buffer holds 32 characters and a terminator. Writing the last place ends the string
    // whatever the backend wrote.
    s_awcLocalPlayerName[32] = 0;
    std::memset(s_aucProjectClientData, 0, sizeof s_aucProjectClientData);
    s_bInitialised = true;
    Tolva_Chat_System::Initialise();
    Tolva_Lobby_Browser::Initialise();
    InstallRemoteConsoleLink(true);
    s_eSlotRules = Project_GetSlotRules();
    s_bUsingSlots = Project_IsUsingSlots();
    s_bLocalClientReceivedFirstUpdate = false;
    s_fStateTimer = s_fStateTime = 0.0f;
    Tolva_MP_Voting_System::Initialise();
    s_pxIdleTimer = new (std::nothrow) Tolva_Lobby_IdleTimer;
}

// PreDestruction still sees the lobby through s_pxLobby, but the destructor does not, so code
// reached from the destructor finds no lobby instead of a half destroyed one.
void Tolva_Lobby_System::DestroyLobby()
{
    if (!s_pxLobby)
        return;
    Tolva_Lobby* const pxLobby = s_pxLobby;
    pxLobby->PreDestruction();
    s_pxLobby = nullptr;
    delete pxLobby;
}

// Clears the pointers and counts along with the memory, so a second call, as in Test_Reset after
// Shutdown, does no harm.
void Tolva_Lobby_System::FreeSearchStorage()
{
    delete s_pxServerBlacklist;
    s_pxServerBlacklist = nullptr;
    delete[] s_pxSearchCriteria;
    s_pxSearchCriteria = nullptr;
    delete[] s_pxSearchResults;
    s_pxSearchResults = nullptr;
    delete[] s_pusLocallySortedSearchResults;
    s_pusLocallySortedSearchResults = nullptr;
    s_uNumSearchResults = 0;
    s_uNumSearchCriteria = 0;
}

void Tolva_Lobby_System::Shutdown()
{
    if (!s_bInitialised)
        return;
    Tolva_Lobby_System* const pxInstance = GetInstance();
    Tolva_Lobby_Browser::Shutdown();
    DestroyLobby();
    // Goes through TERMINATING to NONE without ChangeState, because no more frames will come to
    // wait for sockets. Listeners still get both events, and by then the lobby is already gone.
    if (s_eLobbyState != TOLVA_LOBBY_STATE_NONE)
    {
        int iOld = s_eLobbyState;
        s_eLobbyState = TOLVA_LOBBY_STATE_TERMINATING;
        FireEvent(TOLVA_LOBBY_EVENT_STATE_CHANGED, &iOld, nullptr);
        if (pxInstance)
            pxInstance->LeaveSession();
        iOld = s_eLobbyState;
        s_eLobbyState = TOLVA_LOBBY_STATE_NONE;
        FireEvent(TOLVA_LOBBY_EVENT_STATE_CHANGED, &iOld, nullptr);
    }
    FreeSearchStorage();
    ShutdownHostMigration();
    s_eHostMigrationState = s_eClientMigrationState = 0;
    s_eInvitationPending = s_eInviteAccepted = 0;
    s_xInviteLobby = Tolva_Lobby_ListEntry{};
    s_ucLargestPartySize = 1;
    s_eSearchState = TOLVA_LOBBY_SEARCHSTATE_IDLE;
    s_bUseRankedLobbies = s_bJoiningGameInProgress = s_bIsHostingDedicatedServer = false;
    s_eLocalPlayerInGameState = 0;
    Tolva_MP_Voting_System::Shutdown();
    Tolva_Chat_System::Shutdown();
    delete s_pxIdleTimer;
    s_pxIdleTimer = nullptr;
    DeleteGeneralBox();
    // Cleared before the sockets are closed, so that ClientDisconnected takes its early return for
    // the loss that follows.
    s_bInitialised = false;
    InstallRemoteConsoleLink(false);
    if (s_pxClientSocket)
    {
        if (s_pxClientSocket->GetState() == 2)
            s_pxClientSocket->Disconnect(true, TOLVA_RELIABLE_SOCKET_DISCONNECT_REASON_LISTENER_CLOSED);
        delete s_pxClientSocket;
        s_pxClientSocket = nullptr;
    }
    if (s_pxHostSocket)
    {
        if (s_pxHostSocket->GetState() != 0)
            s_pxHostSocket->Close();
        delete s_pxHostSocket;
        s_pxHostSocket = nullptr;
    }
    if (pxInstance)
        pxInstance->BackendShutdown();
    FreeMOTD();
    // Counts 2, 1, 0 and then stops, since the test reads u before lowering it. The items go this
    // late because the lobby was handed the array in CreateLobby, and both the lobby and
    // s_ppxHostCalculatorItems must let go of it first.
    for (unsigned int u = 3; u-- > 0;)
    {
        delete s_apxHostCalculatorItems[u];
        s_apxHostCalculatorItems[u] = nullptr;
    }
    // Only the pointer is dropped, because the object came from GetInstance and was not allocated
    // here.
    s_pxGameCompletionHistory = nullptr;
}

// Shutdown returns at once when the system is not initialised, so the storage and sockets are
// freed here again to cover that case. The rest restores settings that Shutdown keeps, such as
// callbacks, the port and the message handlers.
void Tolva_Lobby_System::Test_Reset()
{
    Shutdown();
    Tolva_MP_Voting_System::Test_Reset();
    DeleteGeneralBox();
    DestroyLobby();
    FreeSearchStorage();
    delete s_pxClientSocket;
    s_pxClientSocket = nullptr;
    delete s_pxHostSocket;
    s_pxHostSocket = nullptr;
    s_bInitialised = s_bMigratingGame = s_bPlayingOnline = false;
    s_uHighestPlayerGuid = s_uLocalPlayerGuid = 999;
    s_eLobbyState = s_ePendingState = s_ePreviousState = TOLVA_LOBBY_STATE_NONE;
    s_iNetworkDisconnectReason = 0;
    s_uNumEventCallbacks = 0;
    s_uListenTCPPort = kusDefaultPort;
    s_uMaxBlacklistEntries = kuDefaultBlacklistEntries;
    s_pfnLocalSearchResultComparator = nullptr;
    s_pfnProjectServerMessageHandler = nullptr;
    s_pfnProjectClientMessageHandler = nullptr;
    s_bLocalPlayerDataChanged = s_bLocalClientReceivedFirstUpdate = false;
    s_uRoundSkipCount = 0;
    ResetGuidTable();
}

// ---- sessions ----------------------------------------------------------------------------

void Tolva_Lobby_System::CreateClientSocket()
{
    // Each new lobby starts with a fresh socket, so no connection state carries over from the last
    // one.
    delete s_pxClientSocket;
    s_pxClientSocket = Tolva_ReliableSocket_Client::Create(false);
    if (s_pxClientSocket)
        s_pxClientSocket->SetHandlers(&Tolva_Lobby_System_States_Local::OnClientMessage, nullptr, &OnClientSocketDisconnect,
                                      nullptr);
}

bool Tolva_Lobby_System::SetUpHostPort()
{
    using namespace Tolva_Lobby_System_States_Local;
    // The listener is created once and then reused, since ending a lobby closes it without
    // deleting it. Its handlers are therefore set only at creation. Both CreateLobby and a client
    // that becomes host during a migration come through here.
    if (!s_pxHostSocket)
    {
        s_pxHostSocket = Tolva_ReliableSocket_Listener::Create(false);
        if (s_pxHostSocket)
        {
            s_pxHostSocket->SetHandlers(&OnServerMessage, &OnServerConnect, &OnServerDisconnect, nullptr);
            s_pxHostSocket->SetAcceptedHandler(&OnServerAccepted);
        }
    }
    return s_pxHostSocket && s_pxHostSocket->Listen(s_uListenTCPPort);
}

void Tolva_Lobby_System::CreateLobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, unsigned int uNumTeams,
                                     bool bAllowJoinInProgress, Tolva_Lobby_Attributes const* pxAttributes)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    if (!pxInstance)
        Tolva_Online_NoService::Say(Tolva_Online_NoService::SERVICE_LOBBY);
    // A lobby can be created only from NONE, so an existing one has to be left completely first.
    if (!s_bInitialised || !pxInstance || s_eLobbyState != TOLVA_LOBBY_STATE_NONE)
        return;
    s_bConnectedToDedicatedServer = false;
    s_iNetworkDisconnectReason = 0;
    s_bLocalPlayerReady = s_bLocalPlayerInActiveGameplay = s_bRegistered = false;
    s_ucLocalRound = 0;
    s_ucLocalPlayerRequestedTeam = 2;
    // A dedicated server has no local player and therefore needs no client connection.
    if (s_bIsHostingDedicatedServer)
    {
        delete s_pxClientSocket;
        s_pxClientSocket = nullptr;
    }
    else
    {
        CreateClientSocket();
    }
    // The port is opened before the lobby object is made, so a port that is in use costs no lobby.
    if (!SetUpHostPort())
    {
        Tolva_CommandConsole::Printf("Lobby: cannot listen on port %u", static_cast<unsigned int>(s_uListenTCPPort));
        s_iNetworkDisconnectReason = 20;
        ChangeState(TOLVA_LOBBY_STATE_NONE);
        return;
    }
    Tolva_Chat_System::ClearHistory();
    s_pxLobby = pxInstance->CreateLobbyObject(uMaxPlayers, uPrivateSlots, pxAttributes, s_ppxHostCalculatorItems,
                                              bAllowJoinInProgress);
    if (!s_pxLobby)
    {
        s_iNetworkDisconnectReason = 1;
        ChangeState(TOLVA_LOBBY_STATE_NONE);
        return;
    }
    s_pxLobby->PostCreate();
    s_pxLobby->SetName(s_awcLobbyNameInputBuffer);
    s_pxLobby->SetNumTeams(uNumTeams);
    // Setting the name and teams above is part of creation, so the change flags are cleared and
    // the backend time is stamped from now.
    s_pxLobby->SetDataChanged(false);
    s_pxLobby->ClearBackendUpdateFlag();
    s_pxLobby->StampBackendTime(Tolva_Timers::GetMilliSecondsSinceStart());
    pxInstance->OnLobbyCreated(true);
    // The lobby is not usable yet. ExecuteCreating waits for the platform and for the local
    // player's own connection.
    ChangeState(TOLVA_LOBBY_STATE_CREATING);
}

bool Tolva_Lobby_System::LeaveLobby(int iReason)
{
    // A pending disconnect reason also refuses the call, for example when Terminate has already
    // recorded one during a game and the teardown is still to come. True means that leaving was
    // requested, not that it is complete.
    if (!s_bInitialised || s_eLobbyState == TOLVA_LOBBY_STATE_NONE || s_eLobbyState == TOLVA_LOBBY_STATE_TERMINATING ||
        IsMigrationState(s_eLobbyState) || s_iNetworkDisconnectReason != 0)
        return false;
    Terminate(iReason);
    return true;
}

void Tolva_Lobby_System::Terminate(int iReason)
{
    // A repeated call with the same reason is ignored. A different reason gets through and
    // replaces the recorded one.
    if (s_eLobbyState == TOLVA_LOBBY_STATE_TERMINATING && s_iNetworkDisconnectReason == iReason)
        return;
    s_iNetworkDisconnectReason = iReason;
    Tolva_Chat_System::ClearHistory();
    if (!s_bIsHostingDedicatedServer)
        SetPassword(nullptr);
    // While a game runs with the link up, only the reason is kept, and the sockets and the lobby
    // stay alive for the game.
    if (s_eLobbyState == TOLVA_LOBBY_STATE_PLAYINGGAME && Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_FULL))
        return;   // torn down once the game has ended
    if (s_pxLobby)
    {
        BlacklistServerIfRequired(iReason);
        // The state changes before the sockets are disconnected, so that ClientDisconnected
        // ignores the loss caused here.
        ChangeState(TOLVA_LOBBY_STATE_TERMINATING);
        // Needs the local player's entry, so it has to come before DestroyLobby.
        int const iSocketReason = ConvertNDRtoRSDR(iReason, s_pxLobby->GetLocalPlayer());
        // The host disconnects each player but leaves the listener open. ExitState closes it once
        // ExecuteTerminating has seen the connections go or the time run out.
        if (IsHost())
        {
            for (unsigned int u = 0; u < s_pxLobby->GetNumPlayers(); ++u)
                s_pxHostSocket->Disconnect(s_pxLobby->FindPlayerByIndex(u)->GetConnectionID(), iSocketReason);
        }
        else if (s_pxClientSocket && s_pxClientSocket->GetState() != 0)
        {
            s_pxClientSocket->Disconnect(false, iSocketReason);
        }
        DestroyLobby();
    }
    else
    {
        // With no lobby there is nothing to wait for, so TERMINATING is skipped. ExitState calls
        // LeaveSession only when leaving that state, hence the call here.
        if (Tolva_Lobby_System* const pxInstance = GetInstance())
            pxInstance->LeaveSession();
        ChangeState(TOLVA_LOBBY_STATE_NONE);
    }
    s_bJoiningGameInProgress = s_bConnectedToDedicatedServer = s_bMigratingGame = false;
    s_eInviteAccepted = 0;
    s_bStartNextGameImmediately = false;
    s_eLocalPlayerInGameState = 0;
}

// Runs first in ChangeState, while s_eLobbyState still holds eOld.
void Tolva_Lobby_System::ExitState(TOLVA_LOBBY_STATE eOld, TOLVA_LOBBY_STATE eNew)
{
    // Remembers the round this machine takes part in. If it comes back to PREGAME while the lobby
    // is still in that round, say 3 and 3, EnterState marks it as joining a game in progress. An
    // announced migration starts no round and is left out.
    if (eOld == TOLVA_LOBBY_STATE_PREGAME && s_pxLobby &&
        (s_pxLobby->GetGameState() != 0 || eNew == TOLVA_LOBBY_STATE_WAITINGFORPLAYERS) &&
        eNew != TOLVA_LOBBY_STATE_MIGRATING_ANNOUNCED)
        s_ucLocalRound = static_cast<unsigned char>(s_pxLobby->GetRound());
    if (IsMigrationState(eOld))
        s_ePreMigrationState = TOLVA_LOBBY_STATE_NONE;
    if (eOld == TOLVA_LOBBY_STATE_PLAYINGGAME)
        SetLocalPlayerInActiveGameplay(false);
    if (eOld == TOLVA_LOBBY_STATE_PLAYINGGAME && s_pxIdleTimer)
        s_pxIdleTimer->Stop();
    // Marks the player data as changed so that the reset value is also sent to the others.
    if (eOld == TOLVA_LOBBY_STATE_POSTGAME && s_eLocalPlayerInGameState == 2)
    {
        s_eLocalPlayerInGameState = 0;
        s_bLocalPlayerDataChanged = true;
    }
    if (eOld == TOLVA_LOBBY_STATE_TERMINATING)
    {
        // Reached when all connections are gone or the timeout has passed, so any that are left
        // are cut off here.
        if (s_pxHostSocket && s_pxHostSocket->GetState() != 0)
            s_pxHostSocket->Close();
        if (Tolva_Lobby_System* const pxInstance = GetInstance())
            pxInstance->LeaveSession();
        // Reason 27 is wiped on the way out, while other reasons remain readable until CreateLobby
        // resets them.
        if (s_iNetworkDisconnectReason == 27)
            s_iNetworkDisconnectReason = 0;
    }
}

// Runs after ExitState and before s_eLobbyState changes, so code called from here must use eNew to
// learn the new state.
void Tolva_Lobby_System::EnterState(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld)
{
    s_fStateTimer = Tolva_Lobby_System_States_Local::kafStateTimeouts[eNew];
    // Restarts the two stages of ExecuteCreating.
    if (eNew == TOLVA_LOBBY_STATE_CREATING)
        s_bPlatformCreateDone = false;
    if (eNew == TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT)
        s_iEarlyInitNDRReason = 11;
    if (eNew >= TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT && eNew <= TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT)
        s_fUpdateMessageTimer = 0.0f;
    if (eNew == TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT && GetInstance())
        GetInstance()->OnLobbyCreated(false);
    EnterGameState(eNew, eOld);
    if (s_pxIdleTimer && eNew == TOLVA_LOBBY_STATE_PLAYINGGAME)
        s_pxIdleTimer->Start();
    if (s_pxIdleTimer && eNew == TOLVA_LOBBY_STATE_TERMINATING)
        s_pxIdleTimer->ResetAccumulatedTime();
    // Comes after ExitState, which clears the state before the migration when one ends, so the
    // value that EnterMigrating stores is kept.
    if (IsMigrationState(eNew))
        EnterMigrating(eNew, eOld);
    if (eNew == TOLVA_LOBBY_STATE_PREGAME)
    {
        s_fUpdateMessageTimer = s_fTimeSyncTimer = 0.0f;
        s_uRoundSkipCount = 0;
        // Clients in PREGAME read INLOBBY as the end of the round and stop waiting for it.
        if (s_pxLobby && IsHost())
            s_pxLobby->SetGameState(TOLVA_LOBBY_GAMESTATE_INLOBBY);
        s_bJoiningGameInProgress = s_pxLobby && s_pxLobby->GetRound() == s_ucLocalRound;
        s_bMigratingGame = false;
        Tolva_NetLinkManager::RequestNewBandwidthTest();
    }
}

void Tolva_Lobby_System::ChangeState(TOLVA_LOBBY_STATE eNew)
{
    // Entering the current state again does nothing: its timer is not restarted and no event is
    // fired.
    if (eNew == s_eLobbyState)
        return;
    s_ePendingState = eNew;
    TOLVA_LOBBY_STATE const eOld = s_eLobbyState;
    // The order matters: both calls still see the old s_eLobbyState, and the new one is stored
    // before the event, so listeners that ask for the state get the new one and receive the old
    // one as the argument.
    ExitState(eOld, eNew);
    EnterState(eNew, eOld);
    s_fStateTime = 0.0f;
    s_ePreviousState = eOld;
    s_eLobbyState = eNew;
    int iOld = eOld;
    FireEvent(TOLVA_LOBBY_EVENT_STATE_CHANGED, &iOld, nullptr);
    // Fires only for the first arrival after creating or joining. Coming back to PREGAME from a
    // game or a migration does not count as entering.
    if ((eOld == TOLVA_LOBBY_STATE_CREATING || eOld == TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT) &&
        eNew == TOLVA_LOBBY_STATE_PREGAME)
        FireEvent(TOLVA_LOBBY_EVENT_ENTERED, nullptr, nullptr);
}

// The host connects to its own listener, so its player takes the same path as any remote one. The
// port is read from the listener itself.
void Tolva_Lobby_System::AddLocalPlayerToLobby()
{
    if (!IsHost() || !s_pxLobby || !s_pxClientSocket)
        return;
    unsigned short usPort = s_pxHostSocket->GetListenPort();
    unsigned int const uLoopback = Tolva_NetworkUtilities::GetLoopbackAddress().uAddress;
    // During a migration the player is already listed in the lobby, so the player ID and in-game
    // state are enough. A first connection sends the full connect data.
    if (IsMigrationState(s_eLobbyState))
    {
        Tolva_Lobby_ReconnectData xData;
        if (Tolva_NetPlayerID const* const pxLocal = Tolva_NetworkUtilities::GetLocalPlayerID())
            std::memcpy(xData.aucPlayerID, pxLocal->aucBytes, sizeof xData.aucPlayerID);
        xData.uInGameState = s_eLocalPlayerInGameState;
        s_pxClientSocket->Connect(uLoopback, usPort, &xData, sizeof xData);
        return;
    }
    Tolva_Lobby_ConnectData xData;
    FillConnectData(xData, true);
    s_pxClientSocket->Connect(uLoopback, usPort, &xData, sizeof xData);
}

void Tolva_Lobby_System::ClientDisconnected(int iSocketReason)
{
    // A migration that is disconnecting expects the loss.
    if (!s_bInitialised || s_eLobbyState == TOLVA_LOBBY_STATE_TERMINATING ||
        (IsMigrationState(s_eLobbyState) && s_eClientMigrationState == 1))
    {
        s_bLocalClientReceivedFirstUpdate = false;
        return;
    }
    bool bMayMigrate = false;
    int iReason = ConvertRSDRtoNDR(iSocketReason, bMayMigrate);
    // Reasons 27 and 29, recorded before the loss, rule out a migration even if the socket's
    // reason would allow one.
    if (s_iNetworkDisconnectReason == 27 || s_iNetworkDisconnectReason == 29)
        bMayMigrate = false;
    if (!IsHost() && bMayMigrate && CanMigrateOnDeadHost() && s_pxLobby)
    {
        // The lost host is removed and the host ID cleared before the state changes, because
        // EnterMigrating searches the remaining players for the best host.
        if (Tolva_Lobby_Player* const pxHost = s_pxLobby->FindCurrentHost())
            s_pxLobby->RemovePlayer(pxHost->GetConnectionID(), iSocketReason);
        s_pxLobby->SetHostID(0);
        ChangeState(TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST);
        s_bLocalClientReceivedFirstUpdate = false;
        return;
    }
    // A later reason 20 does not replace a reason that is already recorded, so the first cause is
    // kept.
    if (!(s_iNetworkDisconnectReason != 0 && iReason == 20))
    {
        if (IsHost())
            iReason = 16;
        // In ENDINGGAME the teardown is left to the ending that is already under way, and only the
        // reason is stored.
        if (s_eLobbyState == TOLVA_LOBBY_STATE_ENDINGGAME)
            s_iNetworkDisconnectReason = iReason;
        else
            Terminate(iReason);
    }
    s_bLocalClientReceivedFirstUpdate = false;
}

// ---- the frame ---------------------------------------------------------------------------

bool Tolva_Lobby_System::TickTimer(float fFrameTime)
{
    // The timer goes on below zero. ExecuteState ignores the result, and the handlers test
    // s_fStateTimer themselves.
    s_fStateTimer -= fFrameTime;
    return s_fStateTimer <= 0.0f;
}

void Tolva_Lobby_System::ExecuteCreating()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    // One timeout covers both stages below.
    if (s_fStateTimer < 0.0f)
    {
        Terminate(11);
        return;
    }
    // First stage: wait for the platform, then connect the local player. The second stage can
    // begin on the next frame at the earliest.
    if (!s_bPlatformCreateDone)
    {
        if (!pxInstance->IsLobbySetUpDone())
            return;
        s_bPlatformCreateDone = true;
        if (!s_bIsHostingDedicatedServer)
            AddLocalPlayerToLobby();
        return;
    }
    // Second stage: PREGAME starts only when the local client has received the lobby's data
    // through its own connection.
    if (s_bLocalClientReceivedFirstUpdate)
        ChangeState(TOLVA_LOBBY_STATE_PREGAME);
}

void Tolva_Lobby_System::ExecuteTerminating()
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    bool const bExpired = s_fStateTimer <= 0.0f;
    // The tests stop at the first one that is true, so BackendTerminate is asked only when neither
    // socket has anything left to close. It is then asked again each frame until it agrees or the
    // time is up.
    bool const bWaiting = (s_pxHostSocket && s_pxHostSocket->GetNumConnections() > 0) ||
                          (s_pxClientSocket && s_pxClientSocket->GetState() != 0) || !pxInstance->BackendTerminate();
    if (bExpired || !bWaiting)
        ChangeState(TOLVA_LOBBY_STATE_NONE);
}

void Tolva_Lobby_System::ExecuteState(float fFrameTime)
{
    // Counts down before the handler runs, so the handler sees the time left after this frame.
    TickTimer(fFrameTime);
    switch (s_eLobbyState)
    {
    case TOLVA_LOBBY_STATE_CREATING:
        ExecuteCreating();
        break;
    case TOLVA_LOBBY_STATE_PREGAME:
        ExecutePreGame();
        break;
    case TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD:
    case TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT:
    case TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION:
    case TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT:
        ExecuteJoining();
        break;
    case TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST:
    case TOLVA_LOBBY_STATE_MIGRATING_GAMESTART:
    case TOLVA_LOBBY_STATE_MIGRATING_ANNOUNCED:
        ExecuteMigrating();
        break;
    case TOLVA_LOBBY_STATE_MIGRATINGGAME:
        // Only a passing state: listeners get its event, and the next frame moves on to the game
        // connection.
        ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
        break;
    case TOLVA_LOBBY_STATE_WAITINGFORPLAYERS:
        ExecuteWaitingForPlayers();
        break;
    case TOLVA_LOBBY_STATE_REGISTERING:
        ExecuteRegistering();
        break;
    case TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION:
        ExecuteInitialisingGameConnection();
        break;
    case TOLVA_LOBBY_STATE_STARTINGGAME:
    case TOLVA_LOBBY_STATE_ENDINGGAME:
        ExecuteStartingAndEnding();
        break;
    case TOLVA_LOBBY_STATE_PLAYINGGAME:
        ExecutePlayingGame();
        break;
    case TOLVA_LOBBY_STATE_POSTGAME:
        ExecutePostGame();
        break;
    case TOLVA_LOBBY_STATE_RETURNINGTOLOBBY:
        ExecuteReturningToLobby();
        break;
    case TOLVA_LOBBY_STATE_TERMINATING:
        ExecuteTerminating();
        break;
    default:
        break;
    }
}

void Tolva_Lobby_System::ExecutePreGame()
{
    if (s_pxLobby && s_pxLobby->GetHostScoreCalculator().Update())
        s_bLocalPlayerDataChanged = true;
    // The host leaves PREGAME by its own decision, whereas a client follows the lobby's game state
    // in the switch below.
    if (IsHost())
    {
        // The request stays set until the game can start, so the test repeats each frame.
        if (s_bStartNextGameImmediately && CanStartGame())
        {
            StartGame();
            s_bStartNextGameImmediately = false;
        }
        return;
    }
    switch (GetGameState())
    {
    case TOLVA_LOBBY_GAMESTATE_MIGRATING_GAMESTART:
        // A client that has migration at game start switched off cannot follow the host, so it
        // leaves with reason 3.
        if (s_bMigrateOnGameStart && s_ppxHostCalculatorItems)
            ChangeState(TOLVA_LOBBY_STATE_MIGRATING_GAMESTART);
        else
            Terminate(3);
        break;
    case TOLVA_LOBBY_GAMESTATE_MIGRATING_ANNOUNCED:
        ChangeState(TOLVA_LOBBY_STATE_MIGRATING_ANNOUNCED);
        break;
    case TOLVA_LOBBY_GAMESTATE_REGISTERING:
        ChangeState(TOLVA_LOBBY_STATE_REGISTERING);
        break;
    case TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION:
    case TOLVA_LOBBY_GAMESTATE_STARTING:
    case TOLVA_LOBBY_GAMESTATE_PLAYING:
        // In a ranked lobby these states come after REGISTERING, so a client that is still in
        // PREGAME has missed that step and leaves.
        if (s_bUseRankedLobbies)
        {
            Terminate(3);
            break;
        }
        // Sitting out a round is handled like joining late: the flag keeps the client in PREGAME,
        // and setting it also means that message 10 goes to the host once per round.
        if (!s_bJoiningGameInProgress && Project_ShouldSkipRound())
        {
            s_bJoiningGameInProgress = true;
            if (s_pxClientSocket && s_pxClientSocket->GetState() == 2)
                s_pxClientSocket->SendMessage(10, 0, nullptr);
        }
        if (!s_bJoiningGameInProgress)
            ChangeState(TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION);
        break;
    case TOLVA_LOBBY_GAMESTATE_INLOBBY:
    case TOLVA_LOBBY_GAMESTATE_ENDED:
        // The game is over, so the next one will take this client along.
        s_bJoiningGameInProgress = false;
        break;
    default:
        break;
    }
}

void Tolva_Lobby_System::Update()
{
    Tick(Tolva_Timers::GetFrameTime());
}

void Tolva_Lobby_System::Tick(float fFrameTime)
{
    Tolva_Lobby_System* const pxInstance = GetInstance();
    // Without a full link the whole frame is skipped, including the state timers.
    if (!s_bInitialised || !pxInstance || !Tolva_NetLinkManager::IsConnected(TOLVA_NETLINK_LEVEL_FULL))
        return;
    pxInstance->BackendUpdate();
    Tolva_Chat_System::Update();
    pxInstance->BackendUpdateSecond();
    ConsumeInvite();
    if (s_eLobbyState != TOLVA_LOBBY_STATE_NONE)
    {
        unsigned int const uLinkError = Tolva_NetLinkManager::GetError();
        // An error in this range ends the lobby. It is tested before the sockets are updated, and
        // TERMINATING is left out so that a teardown under way goes on.
        if (uLinkError >= 200 && uLinkError <= 399 && s_eLobbyState != TOLVA_LOBBY_STATE_TERMINATING)
        {
            Terminate(16);
            return;
        }
        // Runs before the sockets are updated, so new data can leave in the same frame. Migrations
        // call it themselves at the points where it is needed.
        if (!IsMigrationState(s_eLobbyState) && s_eLobbyState != TOLVA_LOBBY_STATE_TERMINATING)
            GenerateDataUpdates(fFrameTime);
        if (IsHost())
            s_pxHostSocket->Update();
        // Also runs while terminating, because ExecuteTerminating waits for this socket to reach
        // state 0.
        if (s_pxClientSocket && s_pxClientSocket->GetState() != 0)
            s_pxClientSocket->Update();
    }
    s_fStateTime += fFrameTime;
    // ExecuteMigrating takes no argument and reads the frame time from here, so this has to be set
    // before ExecuteState.
    s_fLastFrameTime = fFrameTime;
    ExecuteState(fFrameTime);
    UpdateSearch();
    Tolva_MP_Voting_System::Update();
    // Goes through LeaveLobby and not Terminate, so an idle player is not thrown out in the middle
    // of a migration or a teardown.
    if (s_pxIdleTimer && s_pxIdleTimer->Update(fFrameTime))
        LeaveLobby(Tolva_Lobby_IdleTimer::kiIdleReason);
    // The state handlers above may have destroyed the lobby in this frame, hence the test at this
    // point.
    if (s_pxLobby)
        s_pxLobby->UpdateBackend(Tolva_Timers::GetMilliSecondsSinceStart());
}
