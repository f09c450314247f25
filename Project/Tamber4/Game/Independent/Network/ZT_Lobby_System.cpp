// ZT_Lobby_System: life cycle, the frame step and the lobby events.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Records.h"

#include <cstring>

namespace ZT_Lobby_System_Local
{
namespace
{
constexpr unsigned int kuTuningType = 0xBDAD96AEu;
constexpr unsigned int kuTuningBlueprint = 0xC5BD7888u;
// Why a player is taken out of the lobby or a wait is given up. UpdateWaitingForPlayers picks 100
// or 11 by role when the network itself reports no reason.
constexpr int kiReasonHostFailed = 100;
constexpr int kiReasonClientFailed = 11;
constexpr int kiReasonContentMismatch = 22;
// The network removal of a player who left the lobby.
constexpr unsigned int kuNetworkRemoveReasonLeftLobby = 1;
constexpr int kiReasonLeaving = 27;
constexpr unsigned int kuEndStatePartnerReturned = 8;
ZT_Lobby_Neighbours& World() { return ZT_Lobby_Neighbours::Get(); }
constexpr unsigned int kuLobbyGameStateInGame = 6;

// A player joining a game in progress starts from zeroed server data that
// carries the match's two team scores (lobby player 0's, unless it is the
// joiner); in rifle against machine gun it joins team 0. The team balance
// counts again from now.
void GiveJoinerServerData(ZT_Lobby_Neighbours& rxWorld, ZT_Lobby_PlayerView const& rxPlayer)
{
    ZT_Lobby_Server_Data xData;
    ZT_Lobby_PlayerView xFirst;
    ZT_Lobby_Server_Data xFirstData;
    // When the joiner is itself lobby player 0 there is no one to copy from, and the scores stay
    // at zero. The same happens if player 0 or its server data cannot be read.
    if (rxWorld.GetPlayer(0, xFirst) && xFirst.uConnection != rxPlayer.uConnection && rxWorld.GetPlayerServerData(0, xFirstData))
        std::memcpy(xData.m_aiTeamScores, xFirstData.m_aiTeamScores, sizeof xData.m_aiTeamScores);
    if (rxWorld.GetGameMode() == GAMEMODE_RIFLE_VS_MG)
        rxWorld.SetPlayerTeam(rxPlayer.uConnection, 0);
    rxWorld.GivePlayerServerData(rxPlayer.uConnection, xData);
    rxWorld.RestartAutoBalanceTimer();
}
} // namespace
} // namespace ZT_Lobby_System_Local

bool ZT_Lobby_System::Initialise()
{
    using namespace ZT_Lobby_System_Local;
    // A second call changes nothing and still reports success, so the lobby's running state is not
    // reset by it.
    if (s_bIsInitialised)
        return true;
    Reset();
    ClearTimers();
    ZT_Lobby_Neighbours& rxWorld = World();
    // The engine's lobby system may already be up, so it is started only when needed.
    // Configuration and callbacks follow in either case, because both need it running.
    if (!rxWorld.IsLobbySystemInitialised())
        rxWorld.InitialiseLobbySystem();
    rxWorld.ConfigureEngineLobby();
    rxWorld.InstallCallbacks(true);
    s_bIsInitialised = true;
    if (Tolva_Blueprint_System::TypeExists(kuTuningType))
    {
        // Tuning is optional. A parameter missing from the blueprint falls back to 0.5 or 40
        // seconds, while a missing type or blueprint leaves both values as they were.
        if (Tolva_Blueprint const* const pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningBlueprint))
        {
            s_fMostPlayersReadyRatio = pxTuning->GetParameterAsFloat(Tolva_GetHashID("MostPlayersReadyRatio"), 0.5f);
            s_fMostPlayersReadyCountdown = pxTuning->GetParameterAsFloat(Tolva_GetHashID("MostPlayersReadyCountdown"), 40.0f);
        }
    }
    return s_bIsInitialised;
}

// Zero means "due now" for the times compared with the clock: the host sends its next timer update
// on the next frame, and a join in progress is no longer held back by a match start time.
void ZT_Lobby_System::ClearTimers()
{
    s_fMostPlayersReadyTimer = 0.0f;
    s_fPlayerJoinedTimer = 0.0f;
    s_fNextTimerUpdate = 0.0f;
    s_fMatchStartTime = 0.0f;
}

void ZT_Lobby_System::Reset()
{
    using namespace ZT_Lobby_System_Local;
    s_bForceStart = false;
    s_bQuitRequested = false;
    s_bSetupComplete = false;
    s_bIsGameInProgress = false;
    s_bRequestLobbyAttributesUpdate = false;
    s_fLastLobbyAttributesUpdateTime = 0.0f;
    ClearTimers();
    SetupLobbyChatChannels();
    ZT_Lobby_Neighbours& rxWorld = World();
    if (rxWorld.HasLobby())
    {
        // The local data is copied, changed and published whole, so fields not touched here keep
        // their values. The flag from the last game is taken off and the checksum renewed, since
        // OnPlayerAdded compares that checksum.
        ZT_Lobby_Player_Data xData = rxWorld.GetLocalProjectData();
        xData.m_uFlags &= ~ZT_Lobby_Player_Data::kuFlagFinishingGame;
        xData.m_uContentsChecksum = rxWorld.GetContentsChecksum();
        rxWorld.PublishLocalProjectData(xData);
    }
    s_uStatSyncClients = 0;
}

void ZT_Lobby_System::Shutdown(bool bLeave)
{
    using namespace ZT_Lobby_System_Local;
    if (!s_bIsInitialised)
        return;
    // Lowered before anything else, so a Shutdown that arrives while this one is leaving the lobby
    // returns at the test above.
    s_bIsInitialised = false;
    ZT_Multiplayer_Game::SetEndGameState(10);
    ZT_Lobby_Neighbours& rxWorld = World();
    // The lobby is kept unless the player asked to quit or the caller says to leave. The callbacks
    // come off only afterwards, so events raised by leaving can still arrive.
    if ((s_bQuitRequested || bLeave) && rxWorld.HasLobby())
        rxWorld.LeaveLobby(kiReasonLeaving);
    rxWorld.InstallCallbacks(false);
}

// Gives up the wait and puts this machine back on a working network of its own. The old network
// goes down first, the flags are changed while it is down, and the new one starts from them.
void ZT_Lobby_System::FailWaitingForPlayers(int iReason)
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    rxWorld.ShutdownNetwork();
    s_bSetupComplete = false;
    s_fTimeWaitingForPlayers = 0.0f;
    s_bWaitingForPlayers = false;
    // Whatever went wrong, this machine goes on as its own server.
    if (rxWorld.LinkHasError())
        rxWorld.SetExternalNetwork(false);
    // The role is read before this machine is declared a server, so the choice below rests on the
    // part it played in the game that failed.
    bool const bHost = rxWorld.IsHost();
    rxWorld.SetGameServer(true);
    rxWorld.InitialiseNetwork(true);
    if (bHost)
    {
        // Having no lobby is treated like state 2, and in states 2 and 13 the host has no game to
        // end. In another state, a host that timed out ends its game with 100. A client leaves the
        // lobby instead, but only for a reason other than 0.
        int const iState = rxWorld.HasLobby() ? rxWorld.GetLobbyState() : 2;
        if (iState != 2 && iState != 13)
            rxWorld.EndCompletedGame(iReason);
    }
    else if (iReason != 0 && rxWorld.HasLobby())
        rxWorld.LeaveLobby(iReason);
}

bool ZT_Lobby_System::FinishWaitingStep(bool bResult)
{
    // Each way out of the waiting step passes through here, so buffered messages are flushed on
    // every waiting frame, including the one on which the wait fails or succeeds.
    ZT_Lobby_System_Local::World().FlushBufferedMessages();
    return bResult;
}

// One frame of the wait for the game's players. All paths return false, even success: that one
// sets s_bSetupComplete, and the next Update, no longer waiting, reports it by returning true.
bool ZT_Lobby_System::UpdateWaitingForPlayers()
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    s_fTimeWaitingForPlayers += rxWorld.GetFrameTime();
    int const iFailure = rxWorld.IsHost() ? kiReasonHostFailed : kiReasonClientFailed;
    // A reason reported by the network comes before the time-out and is passed on as it is.
    if (int const iReason = rxWorld.GetNetworkDisconnectReason(); iReason != 0)
    {
        FailWaitingForPlayers(iReason);
        return FinishWaitingStep(false);
    }
    // While the lobby is not ready to load, the wait just goes on until the time-out. If the
    // engine's lobby system is not running, this step is skipped and the player count below
    // decides.
    if (rxWorld.IsLobbySystemInitialised() && !rxWorld.IsReadyToLoadGame())
    {
        if (s_fTimeWaitingForPlayers > kfWaitForPlayersTimeOut)
            FailWaitingForPlayers(iFailure);
        return FinishWaitingStep(false);
    }
    // A dedicated server goes on however few players there are. Other machines need the mode's
    // minimum.
    if (rxWorld.GetNumPlayers() >= rxWorld.GetMinPlayers(rxWorld.GetGameMode()) || rxWorld.IsHostingDedicatedServer())
    {
        s_fTimeWaitingForPlayers = 0.0f;
        s_bWaitingForPlayers = false;
        s_bSetupComplete = true;
        return FinishWaitingStep(false);
    }
    // Too few players is a failure only once the lobby state is stable. While it is still
    // changing, the count is simply tried again next frame.
    if (!s_bSetupComplete && rxWorld.IsStableState())
        FailWaitingForPlayers(iFailure);
    return FinishWaitingStep(false);
}

void ZT_Lobby_System::UpdateHostAttributes()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    if (!rxWorld.IsHost())
        return;
    float const fNow = rxWorld.GetTime();
    // Requests are held to one update per interval. One that is blocked or too early is not
    // dropped: its flag stays up and it is tested again next frame.
    if (s_bRequestLobbyAttributesUpdate && !s_bBlockAttributeUpdate && fNow - s_fLastLobbyAttributesUpdateTime > kfAttributeUpdateInterval)
        UpdateLobbyAttributes();
    if (rxWorld.HasLobby() && fNow > s_fNextTimerUpdate)
    {
        SendTimerUpdateMessage();
        // The next send is counted from this one, so a long frame delays the messages instead of
        // causing a burst of them.
        s_fNextTimerUpdate = fNow + kfTimerUpdateInterval;
    }
}

void ZT_Lobby_System::UpdateJoiningGame()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    if (rxWorld.GetNetworkDisconnectReason() != 0)
        return;
    if (IsJoiningInProgress())
    {
        // A join in progress waits for its start time. With the start at 30.0, a clock of 30.0
        // still waits and 30.1 goes on.
        if (rxWorld.GetTime() <= s_fMatchStartTime)
            return;
        // The join takes more than one frame. From state 2 it only starts the lobby's game; a
        // later frame, once the lobby is ready to join, does the setup below.
        if (rxWorld.GetLobbyState() == 2)
            rxWorld.StartLobbyGame();
        else if (rxWorld.IsReadyToJoinGame())
        {
            // The settings are initialised before the network, as in the normal start below. The
            // game is already running, so there is no wait for players and the setup is complete
            // at once.
            ClearTimers();
            InitialiseGameSettings();
            rxWorld.InitialiseNetwork(rxWorld.IsGameServer());
            s_bWaitingForPlayers = false;
            s_fTimeWaitingForPlayers = 0.0f;
            s_bSetupComplete = true;
        }
        return;
    }
    // In the normal start the lobby must have been in its state for more than a second. The wait
    // for players begins here, and later frames run UpdateWaitingForPlayers instead of the rest of
    // Update.
    if (rxWorld.IsReadyToJoinGame() && rxWorld.GetLobbyStateTime() > 1.0f)
    {
        InitialiseGameSettings();
        s_bWaitingForPlayers = true;
        s_fTimeWaitingForPlayers = 0.0f;
        rxWorld.InitialiseNetwork(rxWorld.IsGameServer());
    }
}

// The lobby's step for one frame. True means it has finished: the setup is complete, a quit was
// asked for, or the link and matchmaking step stopped it. False means call again next frame.
bool ZT_Lobby_System::Update()
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (s_bWaitingForPlayers)
        return UpdateWaitingForPlayers();
    rxWorld.UpdateScoreboardRanks();
    if (!UpdateLinkAndMatchmaking())
        return true;
    // Without a lobby there is nothing to count down or to join.
    if (rxWorld.IsLobbySystemInitialised() && rxWorld.HasLobby() && !UpdateWithLobby())
        return false;
    rxWorld.RunSaveGameExternalUpdate();
    rxWorld.LimitLobbyPlayerList(rxWorld.GetSettingsMaxPlayers());
    return s_bSetupComplete || s_bQuitRequested;
}

// The lobby's countdowns, roles, attributes and the join of its game; false
// when this frame began the wait for the game's players.
bool ZT_Lobby_System::UpdateWithLobby()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    UpdateLobbySettings();
    UpdateJoinInProgressCountdown();
    UpdateRoleSelection();
    UpdateChallengesAvailability();
    UpdateMatchStartCountdown();
    UpdateHostAttributes();
    // Remembered so that only a wait begun by UpdateJoiningGame ends the frame early. Update then
    // returns false and skips its remaining steps.
    bool const bWasWaiting = s_bWaitingForPlayers;
    UpdateJoiningGame();
    if (s_bWaitingForPlayers && !bWasWaiting)
        return false;
    if (s_bSetupComplete && rxWorld.IsHost())
    {
        // The flag goes up before the update, so the attributes are worked out with the game
        // already marked as running.
        s_bIsGameInProgress = true;
        UpdateLobbyAttributes();
    }
    return true;
}

// ---- lobby events -----------------------------------------------------------------

void ZT_Lobby_System::RepublishLocalData(int iLobbyState)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    ZT_Lobby_Player_Data xData = rxWorld.GetLocalProjectData();
    // A negative state leaves the published state byte alone and only renews the checksum.
    if (iLobbyState >= 0)
        xData.m_ucLobbyState = static_cast<unsigned char>(iLobbyState);
    xData.m_uContentsChecksum = rxWorld.GetContentsChecksum();
    rxWorld.PublishLocalProjectData(xData);
}

void ZT_Lobby_System::OnLobbyStateChanged(int iPrevious, bool bHasPrevious)
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    // Read once, so a handler below that moves the lobby on does not change which of the later
    // tests apply.
    int const iState = rxWorld.GetLobbyState();
    if (iState == 2)
        OnLobbyPreGame(iPrevious, bHasPrevious);
    if (iState == 18)
        OnReturningToLobby();
    if (iState == 19)
        OnLobbyTerminating();
    // State 7 is host migration. A running game is left first, and then the mode and map are taken
    // over from the lobby's attributes 1 and 2, so the lobby goes on with the same match settings.
    if (iState == 7 && rxWorld.HasLobby())
    {
        if (rxWorld.IsInGame())
            rxWorld.ExitGameForHostMigration();
        rxWorld.SetGameMode(rxWorld.GetLobbyAttribute(1));
        rxWorld.SetMapHash(rxWorld.GetLobbyAttribute(2));
        rxWorld.PublishLocalProjectData(rxWorld.GetLocalProjectData());
    }
    // Comes after the handlers, so the other players see the new state together with whatever the
    // handlers changed in the local data.
    RepublishLocalData(iState);
    // The callback passes 0 when it has no previous state, so the flag is tested along with the
    // number. Leaving state 7 while in a game ends that game for the partner's return.
    if (bHasPrevious && rxWorld.IsInGame() && iPrevious == 7)
    {
        ZT_Multiplayer_Game::SetForceGameOver();
        ZT_Multiplayer_Game::SetEndGameState(kuEndStatePartnerReturned);
        rxWorld.EndGameOnPartnersReturn();
    }
}

void ZT_Lobby_System::OnPlayerAdded(ZT_Lobby_PlayerView const* pxPlayer)
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (!pxPlayer)
        return;
    // A player with other contents is removed with reason 22, and nothing more is done: no server
    // data, no join timer and no chat message. A dedicated server's host does not compare.
    if (!rxWorld.IsHostingDedicatedServer() && pxPlayer->xData.m_uContentsChecksum != rxWorld.GetContentsChecksum())
    {
        rxWorld.RemovePlayerByConnection(pxPlayer->uConnection, kiReasonContentMismatch);
        return;
    }
    if (pxPlayer->bLocal && rxWorld.HasLobby())
    {
        ZT_Lobby_Player_Data xData = rxWorld.GetLocalProjectData();
        xData.m_uFlags &= ~ZT_Lobby_Player_Data::kuFlagFinishingGame;
        rxWorld.PublishLocalProjectData(xData);
    }
    if (pxPlayer->bLocal)
    {
        rxWorld.ForceTeamBalancing(true, false);
        SetPlayerSkin();
    }
    // Only the machine with the server handler gives out the data, and only when the match is
    // already running. Players who join before it starts get nothing here.
    if (rxWorld.GetLobbyGameState() == kuLobbyGameStateInGame && rxWorld.HasProjectServerHandler())
        GiveJoinerServerData(rxWorld, *pxPlayer);
    // Holds a moment in the future, not a duration: a player added at 100 sets it to 100 plus the
    // guard time, and each further join pushes it back.
    s_fPlayerJoinedTimer = rxWorld.GetTime() + kfPlayerJoinedGuard;
    rxWorld.AddPlayerConnectedMessage(pxPlayer->awcName, pxPlayer->bLocal);
}

// A lobby player about to go: its network player leaves the game server
// (reason 1) and the team balance starts over; the chat box tells of a
// remote player leaving, with the engine's disconnect reason.
void ZT_Lobby_System::OnPlayerRemoving(ZT_Lobby_PlayerView const* pxPlayer, int const* piReason)
{
    using namespace ZT_Lobby_System_Local;
    ZT_Lobby_Neighbours& rxWorld = World();
    if (!pxPlayer)
        return;
    if (rxWorld.CanRemoveNetworkPlayers())
    {
        rxWorld.RemoveNetworkPlayer(pxPlayer->uGuid, kuNetworkRemoveReasonLeftLobby);
        rxWorld.RestartAutoBalanceTimer();
    }
    // A missing reason and one of 0 or less are both passed as 0. So -1 becomes 0 instead of a
    // huge unsigned number, and 22 stays 22.
    if (!pxPlayer->bLocal)
        rxWorld.AddPlayerDisconnectedMessage(pxPlayer->awcName, piReason && *piReason > 0 ? static_cast<unsigned int>(*piReason) : 0u);
}

void ZT_Lobby_System::OnPlayerRemoved(unsigned int const* puGuid)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    if (!rxWorld.IsHost())
        return;
    // Sent before the player count is looked at, so the server hears of each departure. A null
    // guid is passed on as 999.
    rxWorld.TellServerPlayerDisconnected(puGuid ? *puGuid : 999u);
    // In the public game flow a host with fewer than two players stops its countdowns. The
    // attributes are only requested here; UpdateHostAttributes sends them once its interval
    // allows.
    if (rxWorld.GetNumPlayers() < 2 && IsUsingPublicGameFlow())
    {
        ClearTimers();
        RequestAttributesUpdate();
    }
}

void ZT_Lobby_System::OnAttributesSet(Tolva_Lobby_Attributes const* pxAttributes)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    // Only a client of a dedicated server whose game state is not 0 sets itself up from the
    // attributes. Other machines ignore the event.
    if (pxAttributes && rxWorld.IsConnectedToDedicatedServer() && rxWorld.GetLobbyGameState() != 0)
    {
        unsigned int auValues[5];
        unsigned char aucBinary[32];
        // The setup works on local copies. The sizes come from the local arrays, five values and
        // 32 bytes, so the attribute record must hold at least that much.
        std::memcpy(auValues, pxAttributes->auValues, sizeof(auValues));
        std::memcpy(aucBinary, pxAttributes->aucBinaryData, sizeof(aucBinary));
        SetupGameFromLobbyAttributes(auValues, aucBinary);
    }
}

// The lobby's pre-game after creating or joining it, seen from the front end.
void ZT_Lobby_System::OnPreGameEntered()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Local::World();
    if (!rxWorld.IsInFrontEnd())
        return;
    // The settings are brought up to date first, so the front end finds them ready when it handles
    // the event.
    UpdateLobbySettings();
    rxWorld.RaiseFrontEndEvent(ZT_Lobby_Neighbours::kuFrontEndEnterLobby);
}

// Receives the engine lobby's events. The event number alone decides what the two pointers are
// cast to, so each case must match what the engine passes. The handlers for 5, 6, 7 and 9 accept
// null, and event 0 turns null into "no previous state".
void ZT_Lobby_System::LobbyEventCallback(int iEvent, void* pFirst, void* pSecond)
{
    switch (iEvent)
    {
    case 0:
        OnLobbyStateChanged(pFirst ? *static_cast<int const*>(pFirst) : 0, pFirst != nullptr);
        break;
    case 3:
        OnPreGameEntered();
        break;
    case 5:
        OnPlayerAdded(static_cast<ZT_Lobby_PlayerView const*>(pFirst));
        break;
    case 6:
        OnPlayerRemoving(static_cast<ZT_Lobby_PlayerView const*>(pFirst), static_cast<int const*>(pSecond));
        break;
    case 7:
        OnPlayerRemoved(static_cast<unsigned int const*>(pFirst));
        break;
    case 9:
        OnAttributesSet(static_cast<Tolva_Lobby_Attributes const*>(pFirst));
        break;
    default:
        break;
    }
}

void ZT_Lobby_System::Test_Reset()
{
    // Lets the next Initialise run in full. No lobby is left and no callbacks are taken off here,
    // as Shutdown would do.
    s_bIsInitialised = false;
    Reset();
    s_bJoinInProgressCountdownStarted = false;
    s_bBlockAttributeUpdate = false;
    s_bWaitingForPlayers = false;
    s_fTimeWaitingForPlayers = 0.0f;
    s_uDedicatedMapHash = 0;
    s_uStatSyncClients = 0;
    // The tuning goes back to the defaults by hand, because Initialise leaves both values alone
    // when the blueprint is missing.
    s_fMostPlayersReadyRatio = 0.5f;
    s_fMostPlayersReadyCountdown = 40.0f;
}
