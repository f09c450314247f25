#pragma once
// Tolva_Lobby_System: the engine's multiplayer lobby. At most one lobby at a
// time; the machine that creates it hosts it: it listens on a reliable
// stream listener (port 27010 by default) and keeps the authoritative lobby
// data, and every machine (the host too) connects a reliable client to the
// host. The logic is static and portable; what needs an online session
// service is a virtual slot a platform back end supplies (the class below,
// made by the online API manager through GetClassFactory()). This platform
// has no back end: GetInstance() is null and every operation does nothing.
//
// Back-end slots, in order, after the class-factory object's: Initialise,
// Shutdown, LeaveSession, Update, UpdateSecond, CreateLobbyObject,
// OnLobbyCreated, IsLobbySetUpDone, Register, StartGame, EndGame,
// Terminate, BeginEndGame, StartSearch, CancelSearch, IsSearchDone,
// ArePingsDone, StartPings, GetDefaultLocalPlayerName, IsPlayingOnline,
// OnTimeUpdateReceived, PrepareJoining, InviteFriends,
// InitialiseGameConnection, GetNewHostAddress, OnHostMigration,
// IsHostMigrationDone, OnClientMigrationBegins, IsClientMigrationConnected,
// Unused0, ClientMessage, ServerMessage, ReturnToLobby, Unused1,
// GetCurrentLobbyIdentifier, GetLobbyIdentifier, FillConnectData,
// ListAction. Polls answer true once their step is done; the waiting state
// owns the time-out.
//
// Lobby messages (identifier, exact length): 0 lobby data 80, 1 lobby name
// 260, 2 client status 48, 3 player data 576, 4 player status 392, 5 player
// removed 4, 6 teams changed 68, 7 time update 24, 8 latency reply 4, 9
// password 128 (sent empty: a host never hands its password out), 10 round
// skip 0, 11 reset guids 0; 12-15 the remote console; 16-23 chat and voting
// (passed on); 24-3839 the game's project messages. A message of another
// length, without payload, in a state that ignores it, or from a connection
// that is no player is dropped.
//
// Threads: main thread only (the engine's life cycle, its frame steps and
// the connections' callbacks made during Update).

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Search.h"

struct Tolva_NetPlayerID;
class Tolva_ReliableSocket_Client;
class Tolva_ReliableSocket_Listener;
class Tolva_GameCompletionHistory;
class Tolva_Lobby_IdleTimer;
class Tolva_GUIMenu_MessageBox_Lobby;

enum TOLVA_LOBBY_STATE : int
{
    TOLVA_LOBBY_STATE_NONE = 0,
    TOLVA_LOBBY_STATE_CREATING = 1,
    TOLVA_LOBBY_STATE_PREGAME = 2,
    TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD = 3,
    TOLVA_LOBBY_STATE_JOINING_PLATFORMEARLYINIT = 4,
    TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION = 5,
    TOLVA_LOBBY_STATE_JOINING_PLATFORMLATEINIT = 6,
    TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST = 7,
    TOLVA_LOBBY_STATE_MIGRATING_GAMESTART = 8,
    TOLVA_LOBBY_STATE_MIGRATING_ANNOUNCED = 9,
    TOLVA_LOBBY_STATE_MIGRATINGGAME = 10,
    TOLVA_LOBBY_STATE_WAITINGFORPLAYERS = 11,
    TOLVA_LOBBY_STATE_REGISTERING = 12,
    TOLVA_LOBBY_STATE_INITIALISINGGAMECONNECTION = 13,
    TOLVA_LOBBY_STATE_STARTINGGAME = 14,
    TOLVA_LOBBY_STATE_PLAYINGGAME = 15,
    TOLVA_LOBBY_STATE_ENDINGGAME = 16,
    TOLVA_LOBBY_STATE_POSTGAME = 17,
    TOLVA_LOBBY_STATE_RETURNINGTOLOBBY = 18,
    TOLVA_LOBBY_STATE_TERMINATING = 19,
    TOLVA_LOBBY_STATE_COUNT = 20,
};

enum TOLVA_LOBBY_GAMESTATE : int
{
    TOLVA_LOBBY_GAMESTATE_INLOBBY = 0,
    TOLVA_LOBBY_GAMESTATE_MIGRATING_GAMESTART = 1,
    TOLVA_LOBBY_GAMESTATE_MIGRATING_ANNOUNCED = 2,
    TOLVA_LOBBY_GAMESTATE_REGISTERING = 3,
    TOLVA_LOBBY_GAMESTATE_INITIALISINGGAMECONNECTION = 4,
    TOLVA_LOBBY_GAMESTATE_STARTING = 5,
    TOLVA_LOBBY_GAMESTATE_PLAYING = 6,
    TOLVA_LOBBY_GAMESTATE_ENDED = 7,
    TOLVA_LOBBY_GAMESTATE_MIGRATINGGAME = 8,
};

enum TOLVA_LOBBY_EVENT : int
{
    TOLVA_LOBBY_EVENT_STATE_CHANGED = 0,
    TOLVA_LOBBY_EVENT_GAMESTATE_CHANGED = 1,
    TOLVA_LOBBY_EVENT_SEARCHSTATE_CHANGED = 2,
    TOLVA_LOBBY_EVENT_ENTERED = 3,
    TOLVA_LOBBY_EVENT_SENDING_NEW_PLAYER = 4,
    TOLVA_LOBBY_EVENT_PLAYER_ADDED = 5,
    TOLVA_LOBBY_EVENT_PLAYER_REMOVING = 6,
    TOLVA_LOBBY_EVENT_PLAYER_REMOVED = 7,
    TOLVA_LOBBY_EVENT_AUTOMATCH_AWAITED_CHANGED = 8,
    TOLVA_LOBBY_EVENT_ATTRIBUTES_CHANGED = 9,
};

enum TOLVA_LOBBY_SEARCHSTATE : int
{
    TOLVA_LOBBY_SEARCHSTATE_IDLE = 0,
    TOLVA_LOBBY_SEARCHSTATE_SEARCHING = 1,
    TOLVA_LOBBY_SEARCHSTATE_GETTING_PINGS = 2,
    TOLVA_LOBBY_SEARCHSTATE_COMPLETE = 3,
};

// What the lobby asked its message boxes to show (the boxes come with the
// network message boxes): identifier, text hash, display time in ms and how
// many were asked for.
struct Tolva_Lobby_MessageBoxRequest
{
    unsigned int uID = 0;
    unsigned int uTextHash = 0;
    unsigned int uDisplayMs = 0;
    unsigned int uCount = 0;
};

class Tolva_Lobby_System : public Tolva_NetAPIObject<Tolva_Lobby_System>
{
public:
    static constexpr unsigned short kusDefaultPort = 27010;
    static constexpr unsigned int kuMaxSearchCriteria = 7;
    static constexpr unsigned int kuMaxSearchResults = 512;
    static constexpr unsigned int kuDefaultBlacklistEntries = 32;
    static constexpr unsigned short kusFirstProjectMessage = 24;
    static constexpr unsigned short kusLastProjectMessage = 3839;

    using EventCallback = void (*)(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond);
    using ProjectServerHandler = void (*)(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                          void const* pData);
    using ProjectClientHandler = void (*)(unsigned short usID, unsigned short usLength, void const* pData);
    using SearchComparator = int (*)(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB);

    // ---- back-end slots ----------------------------------------------------------
    virtual void BackendInitialise() = 0;
    virtual void BackendShutdown() = 0;
    virtual void LeaveSession() = 0;
    virtual void BackendUpdate() {}
    virtual void BackendUpdateSecond() {}
    virtual Tolva_Lobby* CreateLobbyObject(unsigned int uMaxPlayers, unsigned int uPrivateSlots,
                                           Tolva_Lobby_Attributes const* pxAttributes,
                                           Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems, bool bJoinInProgress) = 0;
    virtual void OnLobbyCreated(bool bIsHost) = 0;
    virtual bool IsLobbySetUpDone() = 0;
    virtual bool BackendRegister() = 0;
    virtual bool BackendStartGame() = 0;
    virtual bool BackendEndGame() = 0;
    virtual bool BackendTerminate() = 0;
    virtual void BeginEndGame() = 0;
    virtual void StartSearch(unsigned int uTypeFlags, unsigned int uOptionFlags) = 0;
    virtual void BackendCancelSearch() = 0;
    virtual bool IsSearchDone() = 0;
    virtual bool ArePingsDone() = 0;
    virtual void StartPings() = 0;
    virtual void GetBackendDefaultLocalPlayerName(wchar_t* pwcBuffer, unsigned int uCapacity) = 0;
    virtual bool BackendIsPlayingOnline() = 0;
    virtual bool OnTimeUpdateReceived() { return true; }
    virtual bool PrepareJoining(Tolva_Lobby_ListEntry const& rxEntry, unsigned int& ruAddress, unsigned short& rusPort,
                                int& riReason) = 0;
    virtual void InviteFriends() = 0;
    virtual bool InitialiseGameConnection() = 0;
    virtual bool GetNewHostAddress(unsigned int& ruAddress, unsigned short& rusPort) = 0;
    virtual void OnHostMigration(bool bBecomingHost) = 0;
    virtual bool IsHostMigrationDone() = 0;
    virtual void OnClientMigrationBegins() {}
    virtual bool IsClientMigrationConnected() = 0;
    virtual void Unused0() = 0;
    virtual bool ClientMessage(unsigned short usID, unsigned short usLength, void const* pData) = 0;
    virtual bool ServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                               void const* pData) = 0;
    virtual bool BackendReturnToLobby() = 0;
    virtual void Unused1() = 0;
    virtual unsigned long long GetCurrentLobbyIdentifier() = 0;
    virtual unsigned long long GetLobbyIdentifier(Tolva_Lobby_ListEntry const& rxEntry) = 0;
    virtual void FillConnectData(Tolva_Lobby_ConnectData& rxData) = 0;
    virtual void ListAction(Tolva_Lobby_ListEntry const& rxEntry) = 0;

    // ---- life cycle ---------------------------------------------------------------
    static void AddConsoleCmdsAndVars();
    static void Initialise();
    static void Update();
    // One frame of the given length (Update passes the frame time).
    static void Tick(float fFrameTime);
    static void Shutdown();
    static void SetInstance(Tolva_Lobby_System* pxInstance) { SetInstancePointer(pxInstance); }
    static Tolva_Lobby* GetLobby() { return s_pxLobby; }
    // The idle timer, from initialisation to shut-down (null otherwise).
    static Tolva_Lobby_IdleTimer* GetIdleTimer() { return s_pxIdleTimer; }
    static bool IsHostingDedicatedServer() { return s_bIsHostingDedicatedServer; }
    static float GetStateTimer() { return s_fStateTimer; }
    // Seconds spent in the current state (from its last change).
    static float GetStateTime() { return s_fStateTime; }
    static bool IsInvitationPending() { return s_eInvitationPending != 0; }

    // ---- sessions -----------------------------------------------------------------
    static void CreateLobby(unsigned int uMaxPlayers, unsigned int uPrivateSlots, unsigned int uNumTeams,
                            bool bAllowJoinInProgress, Tolva_Lobby_Attributes const* pxAttributes);
    static bool LeaveLobby(int iReason);
    static void Terminate(int iReason);
    static void ChangeState(TOLVA_LOBBY_STATE eNew);
    static TOLVA_LOBBY_STATE GetState() { return s_eLobbyState; }
    static TOLVA_LOBBY_STATE GetPreviousState() { return s_ePreviousState; }
    static int GetErrorCode() { return s_iNetworkDisconnectReason; }
    // Clears the disconnect reason only with no lobby active.
    static void ClearErrorCode();
    static void ClearInvitePending() { s_eInvitationPending = 0; }
    static bool IsInvitePending() { return s_eInvitationPending != 0; }
    // A join invitation to the entry's lobby (copied); a running search is cancelled.
    static void SetInvitation(Tolva_Lobby_ListEntry const& rxEntry);
    // A host invitation: the game creates the lobby when it is consumed.
    static void SetHostInvitation();
    static bool ShouldConsumeInvite();
    static int GetInviteAccepted() { return s_eInviteAccepted; }
    static bool SetPassword(wchar_t const* wszPassword);
    static void SetListenPort(unsigned short usPort) { s_uListenTCPPort = usPort; }
    static unsigned short GetBoundTCPPort();

    // ---- queries ------------------------------------------------------------------
    static bool IsInitialised() { return s_bInitialised; }
    // A lobby is connected: states 2 and 7 to 18.
    static bool IsConnected();
    // This machine's listener exists and listens.
    static bool IsHost();
    static bool IsJoining() { return s_eLobbyState >= 3 && s_eLobbyState <= 6; }
    static bool IsMigrating() { return IsMigrationState(s_eLobbyState); }
    static bool IsMigrationState(int iState) { return iState >= 7 && iState <= 9; }
    static bool IsMigratingGame() { return s_bMigratingGame; }
    static bool IsPlayingOnline();
    static bool IsUsingRankedLobbies() { return s_bUseRankedLobbies; }
    static unsigned int GetGameState() { return s_pxLobby ? s_pxLobby->GetGameState() : 0; }
    static bool GetAllowJoinInProgress() { return s_pxLobby && s_pxLobby->GetData().ucJoinInProgress; }
    static bool IsCreating() { return s_eLobbyState == TOLVA_LOBBY_STATE_CREATING; }
    static bool IsWaitingForPassword() { return s_eLobbyState == TOLVA_LOBBY_STATE_JOINING_WAITFORPASSWORD; }
    // 0, 2 and 15 (null: the current state).
    static bool IsStableState(TOLVA_LOBBY_STATE const* peState);
    static bool IsStartingGame();
    static bool IsEndingGame();
    static bool IsReadyToLoadGame();
    static bool IsReadyToJoinGame();
    static bool CanShowLobbyName() { return true; }
    // In PreGame: this machine does not join the running round.
    static bool IsJoiningGameInProgress() { return s_bJoiningGameInProgress; }
    static char const* GetStateDebugText(TOLVA_LOBBY_STATE) { return ""; }
    // "[misc (%d)]" in a buffer of 32 characters, kept until the next call.
    static char const* GetMessageDebugText(unsigned int uID);
    static unsigned long long GetLobbyID();
    static unsigned long long GetCurrentLobbyId() { return GetLobbyID(); }
    static void GetDefaultLocalPlayerName(wchar_t* pwcBuffer, unsigned int uCapacity);
    // The message of the day for joining players (128 characters).
    static bool SetMOTD(wchar_t const* wszText, unsigned char ucChannel);
    static wchar_t const* GetMOTD() { return s_pwcMOTD; }
    static void ClearLocalPlayerReady() { SetLocalPlayerReady(false); }
    static unsigned int GetMaxPlayers();
    static unsigned int GetNumPlayers();
    static bool IsFull();
    static bool ChangeMaxPlayers(unsigned int uMax);
    // -1 without a lobby.
    static int GetVisibility();
    static int ToggleVisibility();
    static Tolva_Lobby_Player* FindPlayerForUI(unsigned int uIndex);
    static bool IsLastPlayerForUI(unsigned int uIndex);
    static wchar_t const* GetLobbyName();
    static void SetPlayersProjectServerData(unsigned char const (&aucData)[336], unsigned int uIndex);
    static void SetPlayerTeamByGuid(unsigned int uGuid, unsigned char ucTeam);
    static bool PlayerIsInLobby(Tolva_NetPlayerID const& rxPlayer);
    static void RemovePlayerByIndex(unsigned int uIndex, int iReason);
    static void RemoveLocalPlayer();
    static void SetNumPlayersBeingWaitedFor(unsigned int uCount);
    static unsigned int GetNumPlayersBeingWaitedFor();
    static short GetQuantisedLatency(int iLatency) { return Tolva_Lobby_QuantiseLatency(iLatency); }
    static unsigned int GetNumLatencyDisplayThresholds() { return 3; }
    static void RefreshPartySizes() { s_ucLargestPartySize = 1; }
    static unsigned int GetLargestPartySize() { return s_ucLargestPartySize; }
    // The local player's skill the matchmaking compares lobbies with.
    static int GetPlayerSkillForMatchmaking() { return s_iPlayerSkillForMatchmaking; }
    static void SetPlayerSkillForMatchmaking(int iSkill) { s_iPlayerSkillForMatchmaking = iSkill; }

    // ---- the game path ------------------------------------------------------------
    static bool CanStartGame();
    // WaitingForPlayers when the game may start, else Terminate(1).
    static void StartGame();
    static void EndGame();
    static void CompletedGame(bool bCompleted);
    static void LeavePostGameState(bool bStartNextImmediately);
    static bool ReadyToReturnToLobby();
    static bool IsGameInProgress() { return s_pxLobby && s_pxLobby->GetGameState() != 0; }
    static void SetLocalPlayerReady(bool bReady);
    static void SetLocalPlayerInActiveGameplay(bool bActive);
    static void SetLocalPlayersRequestedTeam(unsigned char ucTeam);
    static unsigned char GetLocalPlayersRequestedTeam() { return s_ucLocalPlayerRequestedTeam; }
    static void SetLocalPlayersProjectData(unsigned char const (&aucData)[20]);
    // This machine's current project client data (what the next status carries).
    static void GetLocalPlayersProjectData(unsigned char (&aucOut)[20]);
    static void SetRegistered(bool bRegistered) { s_bRegistered = bRegistered; }
    static void SetAllowReturnToLobbyAfterGame(bool bAllow) { s_bAllowReturnToLobbyAfterGame = bAllow; }
    static bool IsReturnToLobbyAfterGameAllowed() { return s_bAllowReturnToLobbyAfterGame; }
    static int GetGameCompletionStatus() { return s_eGameCompletionStatus; }
    static void JoinLobby(unsigned int uIndex);
    static void JoinLobbyInternal(Tolva_Lobby_ListEntry const& rxEntry);
    static bool IsPlayerSkippingRound(Tolva_Lobby_Player const* pxPlayer);
    static void RebalanceTeams(bool bForce);
    // Whether RebalanceTeams balances before the game and during it.
    static void SetForceTeamBalancing(bool bPreGame, bool bInGame)
    {
        s_bForceTeamBalancingPreGame = bPreGame;
        s_bForceTeamBalancingInGame = bInGame;
    }
    static bool TeamsAreUnbalanced();
    static void ChangeNumberOfTeams(unsigned int uTeams);
    static void SetTeamName(unsigned int uTeam, wchar_t const* wszName);

    // The game's answers (neutral hooks answer 0, false, nothing and true).
    static int Project_GetSlotRules();
    static bool Project_IsUsingSlots();
    static void Project_CreateLobby(int iCreateType, Tolva_Lobby_Attributes const* pxAttributes);
    static bool Project_ShouldSkipRound();
    static bool Project_IsLocalPlayerInActiveGameplay();
    static bool Project_IsTeamChangeAllowed(unsigned int uTeam);
    static bool Project_OpenPlayerCard(unsigned int uSlot);

    // ---- host migration ----------------------------------------------------------
    static void InitialiseHostMigration(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems);
    static void SetupHostMigration(bool bDeadHost, bool bDeadHostInGame, bool bGameStart, bool bMigrateGame);
    static void ShutdownHostMigration();
    static bool CanMigrateOnDeadHost();
    static int GetHostMigrationState() { return s_eHostMigrationState; }
    static int GetClientMigrationState() { return s_eClientMigrationState; }
    static void SetAutomatching(bool bOn);

    static void OpenMessageBox(unsigned int uID, unsigned int uTextHash, bool bTimed);
    static Tolva_Lobby_MessageBoxRequest const& GetLastMessageBox() { return s_xLastMessageBox; }

    // ---- reasons ------------------------------------------------------------------
    static int ConvertRSDRtoNDR(int iSocketReason, bool& rbMayMigrate);
    static int ConvertNDRtoRSDR(int iReason, Tolva_Lobby_Player const* pxPlayer);

    // ---- players and guids (the network and the transport read these) ------------
    static unsigned int FindHighestPlayerGuid();
    static unsigned int GetLocalPlayerGuid();
    static void SetLocalPlayerGuid(unsigned int uGuid);
    // Without a lobby a small table of the guids set here answers (the
    // transport's own record; at most kuMaxPlayerGuids identities).
    static constexpr unsigned int kuMaxPlayerGuids = 16;
    static unsigned int GetPlayerGuid(Tolva_NetPlayerID const& rxPlayer);
    static void SetPlayerGuid(Tolva_NetPlayerID const& rxPlayer, unsigned int uGuid);
    static void SetPlayerLatencyByGuid(unsigned int uGuid, unsigned int uLatency);
    static void RemovePlayer(Tolva_Lobby_Player* pxPlayer, int iReason);
    static unsigned char AllocateTeam(unsigned int uPartySize, bool bFlag);
    static bool IsLocalPlayerDataChanged() { return s_bLocalPlayerDataChanged; }

    // ---- messages -----------------------------------------------------------------
    // The exact length of a lobby protocol message (0-11), -1 for others.
    static int GetMessageLength(unsigned short usID);
    static void ServerMessageHandler(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                     void const* pData);
    static void ClientMessageHandler(unsigned short usID, unsigned short usLength, void const* pData);
    static bool SendProjectMessage(unsigned short usID, void const* pData, unsigned short usLength,
                                   Tolva_ReliableConnectionID const* puConnection);
    // A game message to every lobby member.
    static void SendProjectMessageToAll(unsigned short usID, void const* pData, unsigned int uLength);
    // The remote console's messages (12 to 15) on the lobby's connections.
    static void SendRemoteConsoleToHost(unsigned short usID, unsigned short usSize, void const* pData);
    static void SendRemoteConsoleToClient(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usSize,
                                          void const* pData);
    static void SetProjectServerMessageHandler(ProjectServerHandler pfn) { s_pfnProjectServerMessageHandler = pfn; }
    static void SetProjectClientMessageHandler(ProjectClientHandler pfn) { s_pfnProjectClientMessageHandler = pfn; }
    static void FillConnectData(Tolva_Lobby_ConnectData& rxData, bool bHosting);
    static int PlayerJoined(Tolva_ReliableConnectionID uConnection, unsigned int uLength, void const* pData);
    static void PlayerLeft(Tolva_ReliableConnectionID uConnection, int iSocketReason);
    // A client's 48-byte reconnect record during a host migration.
    static int PlayerReconnected(Tolva_ReliableConnectionID uConnection, void const* pData);
    static void SendInitialMessage(Tolva_ReliableConnectionID uConnection);
    static void GenerateDataUpdates(float fFrameTime);
    static void AddLobbyEventCallback(EventCallback pfn);
    static void SetProjectCallback(EventCallback pfn) { AddLobbyEventCallback(pfn); }
    // Chat tells the lobby that the local chat data changed.
    static void ChatLocalPlayerDataChangedCallback(void const*) { s_bLocalPlayerDataChanged = true; }
    static void UpdateLobby() {}
    static void UpdateDebugOutput() {}
    static void RemoveLobbyEventCallback(EventCallback pfn);
    static void FireEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond);

    // ---- search -------------------------------------------------------------------
    static void SearchForLobby(Tolva_Lobby_SearchCriterion const* pxCriteria, unsigned int uCount, unsigned int uOptions);
    static void CancelSearch();
    static void ChangeSearchState(TOLVA_LOBBY_SEARCHSTATE eNew);
    static TOLVA_LOBBY_SEARCHSTATE GetSearchState() { return s_eSearchState; }
    static void ProcessSearchResults();
    static void ResortSearchResults();
    static void SetLocalSearchResultComparator(SearchComparator pfn) { s_pfnLocalSearchResultComparator = pfn; }
    static void SetLobbySearchType(unsigned int uFlags) { s_uLobbySearchTypeFlags = uFlags; }
    static char const* GetSearchTypeString(unsigned int uFlag) { return Tolva_Lobby_GetSearchTypeString(uFlag); }
    static char const* GetSearchOptionString(unsigned int uFlag) { return Tolva_Lobby_GetSearchOptionString(uFlag); }
    // With a comparator installed and the index in range: the result's own index.
    static bool GetUnsortedSearchResultIndex(unsigned int& ruIndex);
    static void ResetSortedSearchResults();
    // The installed comparator on two result indices; indices outside the results compare equal.
    static int LocalSortComparator(unsigned short usA, unsigned short usB);
    // The last result takes the removed one's place; re-sorted unless bKeepOrder.
    static void RemoveSearchResult(unsigned int uIndex, bool bKeepOrder);
    // Bits 0-15 the game's network version, bit 16 ranked play.
    static unsigned int GetSearchSpace();
    static unsigned int GetNumSearchResults() { return s_uNumSearchResults; }
    // Through the sorted order when a comparator is installed; out of range: the first.
    static Tolva_Lobby_ListEntry* GetSearchResultByIndex(unsigned int uIndex);
    // The back end fills results during a search.
    static Tolva_Lobby_ListEntry* GetSearchResultStorage() { return s_pxSearchResults; }
    // While a local sort is in place, the storage index of each listed result
    // (GetSearchResultByIndex(i) is the storage's entry at order[i]); null otherwise.
    static unsigned short const* GetLocalSearchResultOrder()
    {
        return s_pfnLocalSearchResultComparator ? s_pusLocallySortedSearchResults : nullptr;
    }
    static void SetNumSearchResults(unsigned int uCount);
    static void BlacklistServerIfRequired(int iReason);
    static bool SetServerBlacklistSize(unsigned int uSize);
    static Tolva_Lobby_ServerBlacklist* GetServerBlacklist() { return s_pxServerBlacklist; }
    static void SetUseRankedLobbies(bool bRanked);

    // The host-score items made at initialisation (null-terminated, or null).
    static Tolva_Lobby_HostScoreCalculator_Item* const* GetHostScoreItems() { return s_ppxHostCalculatorItems; }

    // Back to the start (tests): shuts down and clears everything.
    static void Test_Reset();
    // The values the network reads without a lobby; tests set them.
    static inline bool s_bInitialised = false;
    static inline bool s_bMigratingGame = false;
    static inline bool s_bPlayingOnline = false;
    static inline unsigned int s_uHighestPlayerGuid = 999;
    static inline unsigned int s_uLocalPlayerGuid = 999;
    static inline int s_iPlayerSkillForMatchmaking = 0;

private:
    friend class Tolva_Lobby;
    friend class Tolva_Lobby_Player;
    friend struct Tolva_Lobby_SystemTestAccess;
    friend struct Tolva_ReconLobbyTestAccess;
    friend struct Tolva_MP_Voting_LobbyLink;
    friend struct Tolva_LobbyBoxTestAccess;
    friend struct ZT_LobbyBoxTestAccess;
    friend struct ZT_LobbyAnswersTestAccess;
    friend class Tolva_Lobby_System_Console;

    static void EnterState(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld);
    static void ExitState(TOLVA_LOBBY_STATE eOld, TOLVA_LOBBY_STATE eNew);
    static void ExecuteState(float fFrameTime);
    static void ExecuteCreating();
    static void ExecutePreGame();
    static void ExecuteTerminating();
    static void ExecuteJoining();
    static void ExecuteWaitingForPlayers();
    static void ExecuteRegistering();
    static void ExecuteInitialisingGameConnection();
    static void ExecuteStartingAndEnding();
    static void ExecutePlayingGame();
    static void ExecutePostGame();
    static void ExecuteReturningToLobby();
    static void EnterGameState(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld);
    static void StoreHistory();
    static void ConsumeInvite();
    static void EnterMigrating(TOLVA_LOBBY_STATE eNew, TOLVA_LOBBY_STATE eOld);
    static void ChangeHostMigrationState(int iNew);
    static void DeadMigrationFailed();
    static bool StepHostMigration(float fFrameTime);
    static bool StepClientMigration();
    static void LeaveMigrating();
    static void ExecuteMigrating();
    static void CreateClientSocket();
    // Removes the player, tells the others and disconnects it with the socket reason.
    static void KickWithSocketReason(Tolva_Lobby_Player* pxPlayer, int iSocketReason);
    static bool TickTimer(float fFrameTime);
    static bool SetUpHostPort();
    static void AddLocalPlayerToLobby();
    static void DestroyLobby();
    static void ClientDisconnected(int iSocketReason);
    static void SendToAllPlayers(unsigned short usID, unsigned short usLength, void const* pData);
    static void SendNewPlayerData(Tolva_Lobby_Player& rxPlayer);
    static void HandleServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                    void const* pData);
    static void HandleClientMessage(unsigned short usID, unsigned short usLength, void const* pData);
    static void ApplyTimeUpdate(Tolva_Lobby_TimeUpdateMsg const& rxMsg);
    static void ApplyTeamsChanged(Tolva_Lobby_TeamsChangedMsg const& rxMsg);
    static void PassOnServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength,
                                    void const* pData);
    static void PassOnClientMessage(unsigned short usID, unsigned short usLength, void const* pData);
    static void SendClientUpdateToServer();
    static void UpdateSearch();
    static void FreeSearchStorage();
    static void ResetGuidTable();
    static void FreeMOTD();
    static void SendMOTD(Tolva_ReliableConnectionID uConnection);
    static void InstallRemoteConsoleLink(bool bInstall);
    static void OnClientSocketDisconnect(Tolva_ReliableConnectionID uID, int iReason, void* pUser);

    static inline TOLVA_LOBBY_STATE s_eLobbyState = TOLVA_LOBBY_STATE_NONE;
    static inline TOLVA_LOBBY_STATE s_ePendingState = TOLVA_LOBBY_STATE_NONE;
    static inline TOLVA_LOBBY_STATE s_ePreviousState = TOLVA_LOBBY_STATE_NONE;
    static inline float s_fStateTimer = 0.0f;
    static inline float s_fStateTime = 0.0f;
    static inline int s_iNetworkDisconnectReason = 0;
    static inline Tolva_Lobby* s_pxLobby = nullptr;
    static inline Tolva_ReliableSocket_Listener* s_pxHostSocket = nullptr;
    static inline Tolva_ReliableSocket_Client* s_pxClientSocket = nullptr;
    static inline int s_eInvitationPending = 0;
    static inline int s_eInviteAccepted = 0;
    static inline Tolva_Lobby_ListEntry s_xInviteLobby;
    static inline bool s_bLocalPlayerReady = false;
    static inline bool s_bLocalPlayerInActiveGameplay = false;
    static inline unsigned int s_eLocalPlayerInGameState = 0;
    static inline unsigned char s_ucLocalPlayerRequestedTeam = 2;
    static inline bool s_bRegistered = false;
    static inline bool s_bLocalPlayerDataChanged = false;
    static inline bool s_bLocalClientReceivedFirstUpdate = false;
    static inline unsigned char s_ucLocalRound = 0;
    static inline bool s_bJoiningGameInProgress = false;
    static inline bool s_bPlatformCreateDone = false;
    static inline bool s_bPlatformInitialisingGameConnectionDone = false;
    static inline bool s_bNeedUDPConnection = true;
    static inline bool s_bFinishedPostGameState = true;
    static inline bool s_bStartNextGameImmediately = false;
    static inline bool s_bDontReturnToLobbyOnce = false;
    static inline bool s_bAllowReturnToLobbyAfterGame = false;
    static inline int s_eGameCompletionStatus = -1;
    static inline int s_iEarlyInitNDRReason = 11;
    static inline Tolva_GameCompletionHistory* s_pxGameCompletionHistory = nullptr;
    static inline wchar_t s_wszPassword[32] = {};
    static inline wchar_t* s_pwcMOTD = nullptr;
    static inline unsigned char s_ucMOTDChannel = 0;
    static inline wchar_t s_awcLocalPlayerName[33] = {};
    static inline wchar_t s_awcLobbyNameInputBuffer[25] = {};
    static inline unsigned char s_aucProjectClientData[20] = {};
    static inline bool s_bIsHostingDedicatedServer = false;
    static inline bool s_bConnectedToDedicatedServer = false;
    static inline bool s_bUseRankedLobbies = false;
    static inline int s_eSlotRules = 0;
    static inline bool s_bForceTeamBalancingPreGame = false;
    static inline bool s_bForceTeamBalancingInGame = false;
    static inline bool s_bUsingSlots = false;
    static inline unsigned short s_uListenTCPPort = kusDefaultPort;
    static inline unsigned char s_ucLargestPartySize = 1;
    static inline Tolva_ReliableConnectionID s_auRoundSkipList[8] = {};
    static inline unsigned int s_uRoundSkipCount = 0;
    static inline float s_fUpdateMessageTimer = 0.0f;
    static inline float s_fTimeSyncTimer = 0.0f;
    static inline ProjectServerHandler s_pfnProjectServerMessageHandler = nullptr;
    static inline ProjectClientHandler s_pfnProjectClientMessageHandler = nullptr;
    static inline EventCallback s_apfnEventCallbacks[16] = {};
    static inline unsigned int s_uNumEventCallbacks = 0;
    static inline Tolva_Lobby_HostScoreCalculator_Item* s_apxHostCalculatorItems[4] = {};
    static inline Tolva_Lobby_HostScoreCalculator_Item* const* s_ppxHostCalculatorItems = nullptr;
    static inline bool s_bMigrateOnDeadHost = false;
    static inline bool s_bMigrateOnDeadHostInGame = false;
    static inline bool s_bMigrateOnGameStart = false;
    static inline bool s_bMigrateGame = false;
    static inline TOLVA_LOBBY_STATE s_ePreMigrationState = TOLVA_LOBBY_STATE_NONE;
    static inline int s_eHostMigrationState = 0;
    static inline int s_eClientMigrationState = 0;
    static inline float s_fHostMigrationTimeout = 0.0f;
    static inline float s_fLastFrameTime = 0.0f;
    static inline Tolva_Lobby_MessageBoxRequest s_xLastMessageBox;
    static inline Tolva_Lobby_IdleTimer* s_pxIdleTimer = nullptr;
    static inline Tolva_GUIMenu_MessageBox_Lobby* s_pxGeneralBox = nullptr;   // the last one asked for
    static void DeleteGeneralBox();

    static inline TOLVA_LOBBY_SEARCHSTATE s_eSearchState = TOLVA_LOBBY_SEARCHSTATE_IDLE;
    static inline Tolva_Lobby_SearchCriterion* s_pxSearchCriteria = nullptr;
    static inline unsigned int s_uNumSearchCriteria = 0;
    static inline Tolva_Lobby_ListEntry* s_pxSearchResults = nullptr;
    static inline unsigned int s_uNumSearchResults = 0;
    static inline unsigned short* s_pusLocallySortedSearchResults = nullptr;
    static inline SearchComparator s_pfnLocalSearchResultComparator = nullptr;
    static inline unsigned int s_uLobbySearchTypeFlags = 1;
    static inline unsigned int s_uLobbySearchOptionFlags = 1;
    static inline Tolva_Lobby_ServerBlacklist* s_pxServerBlacklist = nullptr;
    static inline unsigned int s_uMaxBlacklistEntries = kuDefaultBlacklistEntries;
    static inline Tolva_Lobby_ListEntry const* s_pxLobbyToJoin = nullptr;
};
