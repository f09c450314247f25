// The match's life cycle, its frame update, the end rules and the end-of-
// level exchange.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

// The header holds the hash as a plain number; this stops the build if the number and the
// notification's name ever drift apart.
static_assert(ZT_Multiplayer_Game::kuSuddenDeathNotification == Tolva_GetHashID("Notification_AMP_SuddenDeath"));

namespace ZT_Multiplayer_Game_Local
{
namespace
{
ZT_Multiplayer_Neighbours& World() { return ZT_Multiplayer_Neighbours::Get(); }
unsigned int Mode() { return World().GetGameMode(); }
// Survival is not included; the callers that need it test ZT_GameMode::IsSurvival as well.
bool IsCoopMode(unsigned int uMode) { return uMode == GAMEMODE_CAMPAIGN || uMode == GAMEMODE_OVERWATCH; }
// The reasons shown when a co-operative partner died ("Menu" texts).
constexpr unsigned int kuTextYouDied = 0x5A1C0D01u;
constexpr unsigned int kuTextPartnerDied = 0x5A1C0D02u;
// The level-play state index of waiting for a dedicated server.
constexpr unsigned int kuWaitForDedicatedServerState = 2;
} // namespace
} // namespace ZT_Multiplayer_Game_Local

// ---- Life cycle ---------------------------------------------------------------

void ZT_Multiplayer_Game::Initialise()
{
    using namespace ZT_Multiplayer_Game_Local;
    // A negative value means "not running" for this timer: Update counts it down only from zero
    // upwards. The two notification times further down use -1 in the same way.
    s_fEndGameTimer = -1.0f;
    s_uDeadPlayerInfoGuid = kuNoPlayer;
    s_bMultiplayerMatchInProgress = s_bAllPlayersLoadedIntoGame = false;
    s_bEndGameMessageReceived = s_bEndGameMessageForwarded = s_bEndGameStatsCalculated = false;
    s_uEndGameState = kuNotEnded;
    s_bDeathMatchTimerNearlyComplete = false;
    s_uLocalKills = 0;
    s_bIsInSuddenDeathMode = false;
    m_bRequestTeamChangeMsgBoxOpen = false;
    s_bForceSkipMatchEndTimeout = false;
    ResetClientAuthPlayerData();
    ResetServerAuthPlayerData();
    s_bInitialised = true;
    s_fAutoBalanceTime = 0.0f;
    s_bAutoBalanceNotify = false;
    s_fEndGameNotificationTime = s_fGameEndTime = -1.0f;
    // A new level is not ending, whatever the last one did.
    ZT_Settings::SetIsGameEnding(false);
    SetUpTeamIcons();
    // Only the server places flags, and it does so last, after the match state has been cleared.
    if (World().IsServer() && ZT_GameMode::IsFlagBased(ZT_Multiplayer_Game_Local::Mode()))
        World().SpawnMPFlags();
}

void ZT_Multiplayer_Game::Reset()
{
    // Restarts the match without a new level: the end state and respawn queues are cleared and the
    // match is marked as running, while the local kills, the player data and the "all loaded" flag
    // are kept.
    s_fEndGameTimer = -1.0f;
    s_uDeadPlayerInfoGuid = kuNoPlayer;
    s_bMultiplayerMatchInProgress = true;
    s_bEndGameMessageReceived = s_bEndGameMessageForwarded = s_bEndGameStatsCalculated = false;
    s_uEndGameState = kuNotEnded;
    ZT_Settings::SetIsGameEnding(false);
    ClearRespawnQueues();
}

void ZT_Multiplayer_Game::Shutdown()
{
    // Comes first, so that an end already received but not yet passed on still goes out before the
    // state is torn down.
    ForwardEndGameMessages();
    s_uLocalKills = 0;
    ResetClientAuthPlayerData();
    ZT_Multiplayer_ScoreBoard::Shutdown();
    s_bInitialised = m_bMigratingHost = false;
    ClearRespawnQueues();
}

void ZT_Multiplayer_Game::BeginMultiplayerMatch()
{
    using namespace ZT_Multiplayer_Game_Local;
    s_bMultiplayerMatchInProgress = true;
    s_bEndGameMessageReceived = s_bEndGameMessageForwarded = s_bEndGameStatsCalculated = false;
    // Drops a forced end that nobody consumed, which would otherwise stop the new match at its
    // first check.
    s_bForceGameOver = false;
    s_uEndGameState = kuNotEnded;
    // The baseline for CheckOtherPlayerLeftLobby, which compares the later lobby count with it.
    s_uInitialPlayerCount = World().GetLobbyPlayerCount();
    // Only the host picks the VIPs, one for each of the teams 0 and 1.
    if (ZT_Multiplayer_Game_Local::Mode() == GAMEMODE_ELIMINATION && World().IsHost())
        for (unsigned int t = 0; t < 2; ++t)
            AssignVIPForTeam(t);
    s_bIsInSuddenDeathMode = false;
    s_fEndGameTimer = -1.0f;
    s_uDeadPlayerInfoGuid = kuNoPlayer;
}

// ---- Update -------------------------------------------------------------------

void ZT_Multiplayer_Game::Update()
{
    using namespace ZT_Multiplayer_Game_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    s_bChallengePlayer2Present = false;
    // Runs before the countdown below, so an end that the countdown raises in this frame is
    // forwarded by the next Update.
    ForwardEndGameMessages();
    // SetAndRequestEndLevelData starts this timer. Started at 0 it runs out on the next server
    // frame; started at kfMatchEndNotification it holds the end back for that long. Once it has
    // dropped below zero it no longer counts.
    if (rxWorld.IsServer() && s_fEndGameTimer >= 0.0f)
    {
        s_fEndGameTimer -= rxWorld.GetFrameTime();
        if (s_fEndGameTimer <= 0.0f)
            s_bEndGameMessageReceived = true;
    }
    // Solo survival is the one case in which Update itself checks the end rules.
    if (rxWorld.IsSoloSurvival())
    {
        rxWorld.RunModeUpdate();
        CheckMultiplayerMatchStatus();
    }
    // Games on one machine stop here and skip the scoreboard, sudden death and team balancing;
    // s_bChallengePlayer2Present then stays false from the reset above.
    if (rxWorld.IsSinglePlayer() && !IsCOOPGame())
    {
        // A single-machine game still runs its mode's server step (a mode
        // chosen from the console plays its boxes and flags).
        if (!rxWorld.IsSoloSurvival())
            rxWorld.RunModeUpdate();
        return;
    }
    UpdatePlayerLobbyStats();
    UpdateTeamScores();
    rxWorld.RunModeUpdate();
    UpdateRoundTime();
    ZT_Multiplayer_WaveComplete::Update();
    ZT_Multiplayer_ScoreBoard::Update();
    CloseStaleTeamChangeConfirmation();
    // Once an end state is set, the final figures are worked out a single time, after this frame's
    // scoreboard update.
    if (s_uEndGameState != kuNotEnded && !s_bEndGameStatsCalculated)
        CalculateEndGameStats();
    UpdateSuddenDeath();
    if (rxWorld.GetLobbyPlayerCount() >= 2)
        s_bChallengePlayer2Present = true;
    UpdateAutoBalance();
}

void ZT_Multiplayer_Game::UpdateTeamScores()
{
    using namespace ZT_Multiplayer_Game_Local;
    if (ZT_GameMode::IsTeamBased(Mode()))
    {
        ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(Mode());
        // Progress is measured against the mode's default score limit, not the limit chosen for
        // this match. With a default of 50, 20 points give 0.4. A missing mode or a zero limit
        // gives 0 instead of a division by zero.
        unsigned int const uTarget = pxMode ? pxMode->GetDefaultScoreLimit() : 0u;
        for (unsigned int t = 0; t < 2; ++t)
        {
            s_auTeamScore[t] = ZT_Multiplayer_ScoreBoard::GetTeamPoints(t);
            s_afTeamScoreProgress[t] = uTarget ? static_cast<float>(s_auTeamScore[t]) / static_cast<float>(uTarget) : 0.0f;
        }
        return;
    }
    // Without a lobby entry or its server data, the kills come from the local survival scores
    // instead.
    ZT_Multiplayer_LobbyPlayer xLocal;
    if (World().GetLocalLobbyPlayer(xLocal) && xLocal.pxServerData)
        s_uLocalKills = xLocal.pxServerData->m_usKills;
    else
        s_uLocalKills = ZT_Lobby_Server_Data::s_xLocalPlayerSurvivalScores.m_usKills;
    // Keeps the highest kill count seen; it never goes down here when the local kills start again
    // from zero.
    if (s_uLocalKills > s_uMaxKills)
        s_uMaxKills = s_uLocalKills;
}

void ZT_Multiplayer_Game::UpdateSuddenDeath()
{
    using namespace ZT_Multiplayer_Game_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    unsigned int const uMode = Mode();
    // Sudden death needs a team-based adversarial mode with players on both sides, the option
    // switched on and the time limit reached. If one of these stops holding, the mode is left, and
    // entering it again sends a new notice.
    bool const bConditions = !ZT_Multiplayer_ScoreBoard::IsAnyTeamEmpty() && ZT_GameMode::IsAdversarialMP(uMode) &&
                             ZT_GameMode::IsTeamBased(uMode) && rxWorld.IsSuddenDeathOn() && rxWorld.CheckMatchTimeLimit();
    if (!bConditions)
    {
        s_bIsInSuddenDeathMode = false;
        return;
    }
    // With a team in the lead, the mode and timer stay as they are, so the delay set at the last
    // tied frame can run out.
    if (ZT_Multiplayer_ScoreBoard::GetWinningTeam() != ZT_Multiplayer_ScoreBoard::kuNoTeam)
        return;
    if (!s_bIsInSuddenDeathMode)
    {
        ++s_uSuddenDeathNotices;
        rxWorld.QueueAMPNotification(kuSuddenDeathNotification);
        s_bIsInSuddenDeathMode = true;
    }
    // While the teams are level, the deadline is pushed ahead on each update. With a delay of 5, a
    // tie broken at about server time 600 lets the match end at about 605. Flag modes use 0, so
    // the first lead is enough.
    s_fSuddenDeathTimer = ZT_GameMode::IsFlagBased(uMode) ? 0.0f : rxWorld.GetServerTime() + kfSuddenDeathDelay;
}

// ---- End rules ----------------------------------------------------------------

void ZT_Multiplayer_Game::CheckMultiplayerMatchStatus()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    // The received flag lets the end be announced only once per match.
    if (!rxWorld.IsServer() || s_bEndGameMessageReceived)
        return;
    if (rxWorld.IsSinglePlayer() && !IsCOOPGame() && !rxWorld.IsSoloSurvival())
        return;
    if (!ShouldEndMultiplayerMatch())
        return;
    ZT_Multiplayer_EndLevel_Data xMessage;
    // States 3 to 9 count as not completed, such as an empty game (3) or a co-operative death (5).
    // The time limit (1) and the score or wave target (2) count as completed.
    xMessage.uCompleted = (s_uEndGameState >= 3 && s_uEndGameState <= 9) ? 0u : 1u;
    xMessage.uEndState = s_uEndGameState;
    xMessage.uDeadPlayerGuid = s_uDeadPlayerInfoGuid;
    rxWorld.SendGameMessage(kuMsgEndLevel, TOLVA_MSGTARGET_SERVER, 0, &xMessage, sizeof(xMessage));
    // Must be set before the call below, because ForwardEndGameMessages does nothing without it.
    s_bEndGameMessageReceived = true;
    // The playing state finishes at once now: the end goes on from here,
    // while the level's network still runs.
    ForwardEndGameMessages();
}

// Gives two answers. The return value says that a rule here has settled the question and no later
// rule should be asked; rbResult says whether the match really ends.
bool ZT_Multiplayer_Game::ShouldEndOnTimeOrWaves(bool& rbResult)
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    if (rxWorld.CheckMatchTimeLimit())
    {
        bool const bLevel = ZT_Multiplayer_ScoreBoard::GetWinningTeam() == ZT_Multiplayer_ScoreBoard::kuNoTeam;
        // Outside sudden death, the time limit ends the match at once. In sudden death, the
        // deadline must have passed and one team must be ahead; otherwise play continues.
        if (!s_bIsInSuddenDeathMode || (rxWorld.GetServerTime() >= s_fSuddenDeathTimer && !bLevel))
        {
            s_uEndGameState = 1;
            rbResult = true;
            return true;
        }
    }
    if (ZT_GameMode::IsSurvival(ZT_Multiplayer_Game_Local::Mode()) && rxWorld.GetWaveCounter() >= ZT_GameMode::s_uMaxWaves)
    {
        s_uEndGameState = 2;
        // The outro is started first and the match held open by answering "settled, but not
        // ended". A later check that finds another cutscene state sends the completion message and
        // ends the match.
        if (rxWorld.GetOutroCutsceneState() == 1)
        {
            rxWorld.StartOutroCutscene();
            rbResult = false;
            return true;
        }
        rxWorld.SendGameMessage(kuMsgSurvivalCompleted, TOLVA_MSGTARGET_ALL_CLIENTS, 999, nullptr, 0);
        rbResult = true;
        return true;
    }
    return false;
}

bool ZT_Multiplayer_Game::ShouldEndCoop(bool& rbResult)
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    bool const bCoop = IsCOOPGame() || rxWorld.IsCampaignCoop() || rxWorld.IsSoloSurvival();
    if (!bCoop)
        return false;
    // Survival goes on as long as one player is still up, while the other co-operative games end
    // with the first player who dies.
    if (ZT_GameMode::IsSurvival(ZT_Multiplayer_Game_Local::Mode()))
    {
        if (CheckAllPlayersDeadOrIncapacitated())
        {
            s_uEndGameState = 5;
            rxWorld.SendGameMessage(kuMsgSurvivalFailed, TOLVA_MSGTARGET_ALL_CLIENTS, 999, nullptr, 0);
            rbResult = true;
            return true;
        }
    }
    else if (unsigned int const uDead = CheckAnyPlayerDied(); uDead != kuNoPlayer)
    {
        // Shares state 5 with the survival failure, but also records who died, so that the
        // receiving side can choose between the two death texts.
        s_uEndGameState = 5;
        s_uDeadPlayerInfoGuid = uDead;
        rbResult = true;
        return true;
    }
    // Survival has already ended above in this situation, since the earlier test also accepts
    // incapacitated players. State 6 is therefore the result for the other co-operative games.
    if (CheckAllPlayersIncapacitated())
    {
        s_uEndGameState = 6;
        rbResult = true;
        return true;
    }
    return false;
}

bool ZT_Multiplayer_Game::ShouldEndMultiplayerMatch()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    // Latches once as many human players as the lobby holds have reached the server; bots are left
    // out, as they would fill the count too early. It is not taken back when someone leaves, which
    // is what lets CheckEmptyGame notice it.
    if (!s_bAllPlayersLoadedIntoGame && rxWorld.HasLobby())
    {
        unsigned int uCount = 0;
        ZT_Multiplayer_PlayerState xPlayer;
        for (unsigned int u = 0; u < rxWorld.GetNumServerPlayers(); ++u)
            if (rxWorld.GetServerPlayer(u, xPlayer) && !xPlayer.bBot)
                ++uCount;
        s_bAllPlayersLoadedIntoGame = uCount >= rxWorld.GetLobbyPlayerCount();
    }
    // Each check starts afresh, so after a false answer the state normally reads "not ended". The
    // outro case is the exception and leaves 2 behind.
    s_uEndGameState = kuNotEnded;
    if (!rxWorld.IsServer())
        return false;
    // A forced end comes before all the other rules and is used up by the check that sees it.
    if (s_bForceGameOver)
    {
        s_bForceGameOver = false;
        s_uEndGameState = 4;
        return true;
    }
    bool bResult = false;
    // The order of the rules sets the reported state: a match that reaches its time and score
    // limits together ends with state 1, not 2.
    if (ShouldEndOnTimeOrWaves(bResult))
        return bResult;
    if (rxWorld.CheckMatchScoreLimit())
    {
        s_uEndGameState = 2;
        return true;
    }
    // A dedicated server does not end a match for lack of players.
    if (!rxWorld.IsDedicatedServer() && CheckEmptyGame())
    {
        s_uEndGameState = 3;
        return true;
    }
    return ShouldEndCoop(bResult) && bResult;
}

void ZT_Multiplayer_Game::EndMultiplayerMatch(bool bForce)
{
    using namespace ZT_Multiplayer_Game_Local;
    // Makes a second call harmless, because the flag is cleared further down.
    if (!s_bMultiplayerMatchInProgress)
        return;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    float const fLimit = static_cast<float>(rxWorld.GetTimeLimitMins()) * 60.0f;
    float fTotal = rxWorld.GetServerTime() - rxWorld.GetGameStartTime();
    fTotal = fTotal < 0.0f ? 0.0f : fTotal;
    // Held between 0 and the time limit. With 10 minutes, a start at 100 and a server time of 750,
    // the 650 seconds played are stored as 600.
    s_fTotalMatchTime = fTotal > fLimit ? fLimit : fTotal;
    s_fEndGameNotificationTime = -1.0f;
    unsigned int const uMode = Mode();
    if (s_bInitialised && (ZT_GameMode::IsAdversarialMP(uMode) || ZT_GameMode::IsSurvival(uMode)))
    {
        // The scores must be in order before the end-of-game boards are filled from them.
        ZT_Multiplayer_ScoreBoard::SortScores();
        ZT_Multiplayer_ScoreBoard::UpdateEndGameScoreboards();
    }
    s_bMultiplayerMatchInProgress = false;
    // A single-player level ends with the state still 10 as well; its local
    // player info stays for the game core to remove.
    if (s_uEndGameState == kuNotEnded && !rxWorld.IsSinglePlayer())
    {
        // Reached when the match stops without an end rule having fired; the message is addressed
        // to the local player's own guid.
        unsigned int const uLocal = rxWorld.GetLocalPlayerGuid();
        rxWorld.SendGameMessage(2, uLocal, uLocal, nullptr, 0);
    }
    // The lobby game ends here only when forced or in the listed modes. The argument tells the
    // lobby whether an end rule stopped the match.
    if (rxWorld.HasLobby() && (bForce || uMode == GAMEMODE_SURVIVAL || uMode == GAMEMODE_BOMBING_RUN || (uMode == GAMEMODE_CAMPAIGN && !IsCOOPGame())))
        rxWorld.EndLobbyGame(s_uEndGameState != kuNotEnded);
}

// ---- End of level ---------------------------------------------------------------

void ZT_Multiplayer_Game::SetAndRequestEndLevelData(ZT_Multiplayer_EndLevel_Data const& rxMessage)
{
    using namespace ZT_Multiplayer_Game_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    bool const bLost = rxMessage.uEndState == 5 || rxMessage.uEndState == 6;
    // Zero, not -1, starts the countdown: the server's next Update runs it out and marks the end
    // as received. Adversarial modes with a lobby need no more than this.
    s_fEndGameTimer = 0.0f;
    // Without a lobby there is no project message to send, so the end is marked as received
    // without waiting for the timer.
    if (!rxWorld.HasLobby())
    {
        s_bEndGameMessageReceived = true;
        return;
    }
    unsigned int const uMode = Mode();
    if (!IsCoopMode(uMode) && !ZT_GameMode::IsSurvival(uMode))
        return;
    // While the level is still being played, the end is delayed so that the result can be shown,
    // and the lobby is told at once whether the players lost.
    if (rxWorld.IsLevelPlaying())
    {
        s_fEndGameTimer = kfMatchEndNotification;
        unsigned char const ucLost = bLost ? 1 : 0;
        rxWorld.SendLobbyProjectMessage(kuLobbyMsgEndLevelLost, &ucLost, 1);
    }
    SendEndLevelStats(bLost, true);
}

// Packs the mode's figures into a fixed block, 28 bytes for survival and 24 for the campaign.
// LobbyClientMessageCallback accepts exactly these sizes, so both places must change together.
void ZT_Multiplayer_Game::SendEndLevelStats(bool bLost, bool bToFrontEnd)
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    if (ZT_GameMode::IsSurvival(ZT_Multiplayer_Game_Local::Mode()))
    {
        unsigned char aucStats[28] = {};
        rxWorld.FillSurvivalStats(aucStats, bLost);
        rxWorld.SendLobbyProjectMessage(kuLobbyMsgSurvivalStats, aucStats, sizeof(aucStats));
        // The same block is also handed to the local receiver directly when the caller asks for
        // it.
        if (bToFrontEnd)
            rxWorld.ReceiveEndLevelStats(kuLobbyMsgSurvivalStats, aucStats, sizeof(aucStats));
        return;
    }
    unsigned char aucStats[24] = {};
    rxWorld.FillCampaignStats(aucStats);
    rxWorld.SendLobbyProjectMessage(kuLobbyMsgCampaignStats, aucStats, sizeof(aucStats));
    if (bToFrontEnd)
        rxWorld.ReceiveEndLevelStats(kuLobbyMsgCampaignStats, aucStats, sizeof(aucStats));
}

// True means that the message type belongs to this class, even when its data is missing or has the
// wrong size and is dropped. False leaves the message to others.
bool ZT_Multiplayer_Game::LobbyClientMessageCallback(unsigned int uType, unsigned int uSize, void const* pData)
{
    using namespace ZT_Multiplayer_Game_Local;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    switch (uType)
    {
    case kuLobbyMsgEndOfGame:
    {
        if (!pData || uSize != sizeof(ZT_Multiplayer_EndLevel_Data))
            return true;
        ZT_Multiplayer_EndLevel_Data xMessage;
        // Copied out because the incoming bytes need not be aligned for the struct, and because
        // the reason is changed below.
        std::memcpy(&xMessage, pData, sizeof(xMessage));
        s_uEndGameState = xMessage.uEndState;
        // Starts the countdown that GetMatchEndNotificationTimeRemaining reports, on this
        // machine's own clock.
        s_fGameEndTime = rxWorld.GetLocalTime();
        rxWorld.SetGameEnding();
        // Each machine chooses its own text: the one whose player is down or dead says so, and the
        // other names the partner.
        if (xMessage.uEndState == 5 && (rxWorld.IsCampaignCoop() || Mode() == GAMEMODE_OVERWATCH))
            xMessage.uReason = rxWorld.IsLocalPlayerDownOrDead(xMessage.uDeadPlayerGuid) ? kuTextYouDied : kuTextPartnerDied;
        // Stored after the reason is filled in; this copy is what ForwardEndGameMessages sends.
        s_xEndMessage = xMessage;
        return true;
    }
    case kuLobbyMsgCampaignStats:
    case kuLobbyMsgSurvivalStats:
        if (pData && uSize == (uType == kuLobbyMsgCampaignStats ? 24u : 28u))
            rxWorld.ReceiveEndLevelStats(uType, pData, uSize);
        return true;
    default:
        return false;
    }
}

void ZT_Multiplayer_Game::ForwardEndGameMessages()
{
    // Sends at most once per match. Both flags are cleared together when a match is set up or
    // begins.
    if (!s_bEndGameMessageReceived || s_bEndGameMessageForwarded)
        return;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    if (rxWorld.HasLobby())
        rxWorld.SendLobbyProjectMessage(kuLobbyMsgEndOfGame, &s_xEndMessage, sizeof(s_xEndMessage));
    else if (rxWorld.IsServer() && !rxWorld.IsSinglePlayer())
    {
        // Without a lobby the host's link to its clients carries the end
        // instead, after every message of the match that came before it,
        // and at once: once play ends no frame sends the clients anything.
        rxWorld.SendGameMessage(kuMsgEndLevel, TOLVA_MSGTARGET_ALL_CLIENTS, kuNoPlayer, &s_xEndMessage, sizeof(s_xEndMessage));
        rxWorld.SendGameMessagesNow();
    }
    // Set even when neither branch sent anything, as in a single-player game without a lobby, so
    // the question is not asked again each frame.
    s_bEndGameMessageForwarded = true;
}

void ZT_Multiplayer_Game::CalculateEndGameStats()
{
    if (s_bEndGameStatsCalculated)
        return;
    // The lobby figures are refreshed before the winner is worked out, and the mission state is
    // updated only after that.
    UpdatePlayerLobbyStats();
    ZT_Multiplayer_ScoreBoard::CalculateWinningTeam();
    ZT_Multiplayer_Game_Local::World().UpdateMissionEndGameState();
    s_bEndGameStatsCalculated = true;
}

void ZT_Multiplayer_Game::BeginMatchEndTimer()
{
    // Only the first call sets the time; repeated calls cannot push the end further away.
    if (s_fEndGameNotificationTime < 0.0f)
        s_fEndGameNotificationTime = ZT_Multiplayer_Game_Local::World().GetLocalTime() + kfMatchEndNotification;
}

// ---- Timers ---------------------------------------------------------------------

float ZT_Multiplayer_Game::GetMatchTimeRemaining()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    float const fLimit = static_cast<float>(rxWorld.GetTimeLimitMins()) * 60.0f;
    float const fStart = rxWorld.GetGameStartTime();
    // Before the match has a start time, the full limit is shown.
    if (fStart <= 0.0f)
        return fLimit;
    float fRoundsLeft = 0.0f;
    // In a game played in timed rounds, the rounds' own figure replaces the match clock.
    if (GetTimedRoundsRemaining(fRoundsLeft))
        return fRoundsLeft;
    float const fLeft = fStart + fLimit - rxWorld.GetServerTime();
    // With a limit of 600, a start at 50 and a server time of 200, 450 seconds are left. The upper
    // bound covers a server time that is still before the start.
    return fLeft < 0.0f ? 0.0f : (fLeft > fLimit ? fLimit : fLeft);
}

float ZT_Multiplayer_Game::GetMatchEndTimeElapsed()
{
    // Counts from the end of the notification, so it is negative while the notification is still
    // showing.
    return s_fEndGameNotificationTime < 0.0f ? 0.0f : ZT_Multiplayer_Game_Local::World().GetLocalTime() - s_fEndGameNotificationTime;
}

float ZT_Multiplayer_Game::GetMatchEndTimeOutRemaining()
{
    if (s_fEndGameNotificationTime < 0.0f)
        return kfMatchEndTimeOut;
    // Right after BeginMatchEndTimer this is the notification time plus the timeout. It is not
    // held at zero and turns negative once the timeout has passed.
    return s_fEndGameNotificationTime - ZT_Multiplayer_Game_Local::World().GetLocalTime() + kfMatchEndTimeOut;
}

float ZT_Multiplayer_Game::GetMatchEndNotificationTimeRemaining()
{
    // Uses the moment the end message arrived, not the timer of BeginMatchEndTimer; before that
    // moment it gives the full notification time.
    if (s_fGameEndTime < 0.0f)
        return kfMatchEndNotification;
    return s_fGameEndTime - ZT_Multiplayer_Game_Local::World().GetLocalTime() + kfMatchEndNotification;
}

float ZT_Multiplayer_Game::GetSuddenDeathTimeRemaining()
{
    float const fLeft = s_fSuddenDeathTimer - ZT_Multiplayer_Game_Local::World().GetServerTime();
    return fLeft > 0.0f ? fLeft : 0.0f;
}

// ---- Player queries ---------------------------------------------------------------

bool ZT_Multiplayer_Game::CheckEmptyGame()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    // The "all loaded" flag keeps a match from being called empty while its players are still
    // arriving.
    return !rxWorld.IsSoloSurvival() && s_bAllPlayersLoadedIntoGame &&
           rxWorld.GetLobbyPlayerCount() < ZT_GameMode::GetMinPlayers(ZT_Multiplayer_Game_Local::Mode());
}

namespace ZT_Multiplayer_Game_Local
{
namespace
{
// Whether every server player passes the test; false when there is none
// (an empty list is no game that everybody lost).
template <class TEST>
bool EveryServerPlayer(TEST const& rxTest)
{
    ZT_Multiplayer_Neighbours& rxWorld = World();
    unsigned int const uCount = rxWorld.GetNumServerPlayers();
    ZT_Multiplayer_PlayerState xPlayer;
    unsigned int uSeen = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // A slot that cannot be read is skipped and not counted, so a list of only unreadable
        // slots also answers false.
        if (!rxWorld.GetServerPlayer(u, xPlayer))
            continue;
        ++uSeen;
        if (!rxTest(xPlayer))
            return false;
    }
    return uSeen > 0;
}
} // namespace
} // namespace ZT_Multiplayer_Game_Local

bool ZT_Multiplayer_Game::CheckAllPlayersDeadOrIncapacitated()
{
    return ZT_Multiplayer_Game_Local::EveryServerPlayer([](ZT_Multiplayer_PlayerState const& rx) {
        // A player without an actor counts as out, the same as one with no health left.
        return !rx.bHasActor || rx.fHealth <= 0.0f || rx.bIncapacitated;
    });
}

bool ZT_Multiplayer_Game::CheckAllPlayersIncapacitated()
{
    // Health is not tested, so a player who is dead but neither incapacitated nor without an actor
    // makes this false.
    return ZT_Multiplayer_Game_Local::EveryServerPlayer(
        [](ZT_Multiplayer_PlayerState const& rx) { return !rx.bHasActor || rx.bIncapacitated; });
}

unsigned int ZT_Multiplayer_Game::CheckAnyPlayerDied()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    ZT_Multiplayer_PlayerState xPlayer;
    // bSpawnedOnce leaves out players who have not entered the level yet and are not alive for
    // that reason. If several have died, the first in list order is reported.
    for (unsigned int u = 0; u < rxWorld.GetNumServerPlayers(); ++u)
        if (rxWorld.GetServerPlayer(u, xPlayer) && xPlayer.bSpawnedOnce && !xPlayer.bAlive)
            return xPlayer.uGuid;
    return kuNoPlayer;
}

bool ZT_Multiplayer_Game::CheckOtherPlayerLeftLobby()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    // Compares head counts only: 2 at the start and 1 now answers true.
    return rxWorld.HasLobby() && rxWorld.GetLobbyPlayerCount() < s_uInitialPlayerCount;
}

namespace ZT_Multiplayer_Game_Local
{
namespace
{
// Looks for a remote player whose lobby data passes the test. Players whose data has not arrived
// are skipped, and without a lobby the answer is false.
template <class TEST>
bool AnyOtherLobbyPlayer(TEST const& rxTest)
{
    ZT_Multiplayer_Neighbours& rxWorld = World();
    if (!rxWorld.HasLobby())
        return false;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    for (unsigned int u = 0; u < rxWorld.GetLobbyPlayerCount(); ++u)
        if (rxWorld.GetLobbyPlayer(u, xPlayer) && !xPlayer.bLocal && xPlayer.pxPlayerData && rxTest(*xPlayer.pxPlayerData))
            return true;
    return false;
}
} // namespace
} // namespace ZT_Multiplayer_Game_Local

bool ZT_Multiplayer_Game::CheckOtherPlayerLobbyState(unsigned int uState)
{
    return ZT_Multiplayer_Game_Local::AnyOtherLobbyPlayer([uState](ZT_Lobby_Player_Data const& rx) { return rx.m_ucLobbyState == uState; });
}

bool ZT_Multiplayer_Game::CheckOtherPlayerGameState(unsigned int uState)
{
    return ZT_Multiplayer_Game_Local::AnyOtherLobbyPlayer([uState](ZT_Lobby_Player_Data const& rx) { return rx.m_ucLevelPlayState == uState; });
}

bool ZT_Multiplayer_Game::CheckAllClientsReady()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    if (!rxWorld.HasLobby())
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // Covers the local player too. Missing data counts as not ready, and a play state of 2 or less
    // is still waiting, so each player must report 3 or more.
    for (unsigned int u = 0; u < rxWorld.GetLobbyPlayerCount(); ++u)
        if (rxWorld.GetLobbyPlayer(u, xPlayer) && (!xPlayer.pxPlayerData || xPlayer.pxPlayerData->m_ucLevelPlayState <= ZT_Multiplayer_Game_Local::kuWaitForDedicatedServerState))
            return false;
    return true;
}

bool ZT_Multiplayer_Game::GetLocalPlayerWon()
{
    using namespace ZT_Multiplayer_Game_Local;
    unsigned int const uMode = Mode();
    if (!ZT_GameMode::IsAdversarialMP(uMode))
        return false;
    // In team modes, a draw has no winning team, so nobody has won even if the local side shares
    // the highest score.
    if (ZT_GameMode::IsTeamBased(uMode))
        return ZT_Multiplayer_ScoreBoard::IsLocalHighestScore() && ZT_Multiplayer_ScoreBoard::GetWinningTeam() != ZT_Multiplayer_ScoreBoard::kuNoTeam;
    // 999 is "no leader" on the scoreboard and "no local player" on the
    // lobby: the two matching means nobody has won.
    unsigned int const uLeader = ZT_Multiplayer_ScoreBoard::GetGameLeader();
    return uLeader != kuNoPlayer && uLeader == World().GetLocalPlayerGuid();
}

void ZT_Multiplayer_Game::SetUpTeamIcons()
{
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Game_Local::World();
    // For each team, fetches its own icon and the one shown for its opponent.
    for (unsigned int t = 0; t < 2; ++t)
        rxWorld.GetTeamIconHashes(t, s_auTeamIconHash[t], s_auOpposingTeamIconHash[t]);
}

void ZT_Multiplayer_Game::Test_Reset()
{
    // Assigns the starting values directly and, unlike Initialise, neither sets up the team icons
    // nor spawns flags.
    s_bInitialised = s_bMultiplayerMatchInProgress = s_bAllPlayersLoadedIntoGame = false;
    s_uInitialPlayerCount = 0;
    s_uEndGameState = kuNotEnded;
    s_uDeadPlayerInfoGuid = kuNoPlayer;
    s_bEndGameMessageReceived = s_bEndGameMessageForwarded = s_bEndGameStatsCalculated = false;
    s_fEndGameTimer = s_fEndGameNotificationTime = s_fGameEndTime = -1.0f;
    s_bForceGameOver = s_bIsInSuddenDeathMode = s_bForceSkipMatchEndTimeout = s_bDeathMatchTimerNearlyComplete = false;
    s_fSuddenDeathTimer = 0.0f;
    s_auTeamScore[0] = s_auTeamScore[1] = 0;
    s_uLocalKills = s_uMaxKills = 0;
    m_bResetLocalPlayerLobbyStats = false;
    s_fAutoBalanceTime = s_fForceAutoBalanceTime = 0.0f;
    s_bAutoBalanceNotify = s_bChallengePlayer2Present = false;
    s_fTotalMatchTime = 0.0f;
    s_auVIPTeamIndex[0] = s_auVIPTeamIndex[1] = s_auVIPTeamIndex[2] = 0;
    ClearRespawnQueues();
    m_bRequestTeamChangeMsgBoxOpen = m_bMigratingHost = false;
    s_xEndMessage = ZT_Multiplayer_EndLevel_Data{};
    s_bCOOPGame = false;
    s_uSuddenDeathNotices = 0;
}
