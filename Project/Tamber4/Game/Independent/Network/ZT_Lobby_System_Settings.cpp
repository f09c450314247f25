// ZT_Lobby_System: settings in the lobby attributes, the match start and
// join-in-progress countdowns, map choice, roles and small services.
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Network/Online/Tolva_Chat_System.h"

#include <cstring>
#include <vector>

namespace ZT_Lobby_System_Settings_Local
{
namespace
{
// Carries the lobby's settings to and from a set of shared attributes, decides when a match
// starts, and picks maps and roles, reaching the session through the one ZT_Lobby_Neighbours
// object that World() returns. A change of settings on the host mostly ends in
// RequestAttributesUpdate; UpdateLobbyAttributes then packs the settings with
// CopyGameSettingsToAttributes, and SetupGameFromLobbyAttributes is the matching unpacking. The
// countdowns share s_fMatchStartTime, an absolute time on the GetTime clock that counts as unset
// at zero or below. UpdateMatchStartCountdown must let the host through its CanStartGame and
// IsFinishingGame checks before UpdateHostCountdown may set or act on that time.
ZT_Lobby_Neighbours& World() { return ZT_Lobby_Neighbours::Get(); }

// A player whose view cannot be read still counts in the total but not as ready, so one such
// player keeps rbAll false. An empty lobby also gives false, which stops a match from being
// started by nobody.
unsigned int CountReady(ZT_Lobby_Neighbours const& rxWorld, bool& rbAll)
{
    unsigned int const uPlayers = rxWorld.GetNumPlayers();
    unsigned int uReady = 0;
    for (unsigned int u = 0; u < uPlayers; ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.bReady)
            ++uReady;
    }
    rbAll = uPlayers > 0 && uReady == uPlayers;
    return uReady;
}

// Level-play states: 10 playing, 13 finishing playing, 14 end game.
bool IsPlayingState(unsigned int uState) { return uState == 10 || uState == 13 || uState == 14; }
} // namespace
} // namespace ZT_Lobby_System_Settings_Local

// The slots are search space, mode, level hash, adversarial flag, and difficulty or preset.
// SetupGameFromLobbyAttributes reads by the same positions, so the two must change together.
void ZT_Lobby_System::CopyGameSettingsToAttributes(unsigned int (&auValues)[5], unsigned char (&aucBinary)[32])
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    ZT_LobbySettings xSettings;
    rxWorld.GetLobbySettings(xSettings);
    // The two low bits are rebuilt from the live state on each call and the rest of the word is
    // kept: bit 0 is a dedicated server, bit 1 a game in progress. A word of 0xF with no dedicated
    // server and a game running becomes 0xC | 2 = 0xE.
    unsigned int const uFlags = (xSettings.m_xBinaryData.GetWord(ZT_Lobby_BinaryData::kuWordB) & ~3u) |
                                (rxWorld.IsHostingDedicatedServer() ? 1u : 0u) | (s_bIsGameInProgress ? 2u : 0u);
    xSettings.m_xBinaryData.SetWord(ZT_Lobby_BinaryData::kuWordB, uFlags);
    auValues[0] = rxWorld.GetSearchSpace();
    auValues[1] = xSettings.m_ucGameMode;
    auValues[2] = xSettings.m_uLevelHash;
    auValues[3] = ZT_GameMode::IsAdversarialMP(xSettings.m_ucGameMode) ? 1u : 0u;
    auValues[4] = xSettings.m_uDifficultyOrPreset;
    // The bytes are written last so that they include the flag word set above.
    xSettings.m_xBinaryData.WriteToBytes(aucBinary);
}

// Slots 0 and 3 are not read back; slot 3 can be worked out again from the mode. The settings are
// applied to rxWorld before anything else, because the mode and map used further down are read
// from rxWorld and not from xSettings.
void ZT_Lobby_System::SetupGameFromLobbyAttributes(unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32])
{
    ZT_LobbySettings xSettings;
    xSettings.m_ucGameMode = static_cast<unsigned char>(auValues[1]);
    xSettings.m_uLevelHash = auValues[2];
    xSettings.m_uDifficultyOrPreset = auValues[4];
    xSettings.m_xBinaryData.ReadFromBytes(aucBinary, sizeof(aucBinary));
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    rxWorld.ApplyLobbySettings(xSettings);
    // Bit 1 is the one CopyGameSettingsToAttributes sets from this same flag, so the host's
    // progress state crosses over here.
    s_bIsGameInProgress = (xSettings.m_xBinaryData.GetWord(ZT_Lobby_BinaryData::kuWordB) & 2u) != 0;
    // The team asked for: the local lobby player's in a team mode, else none (2).
    int iTeam = 2;
    bool const bTeamBased = rxWorld.IsTeamBased(rxWorld.GetGameMode());
    if (bTeamBased)
    {
        ZT_Lobby_PlayerView xPlayer;
        for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
        {
            if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.bLocal)
            {
                iTeam = static_cast<int>(xPlayer.uTeam);
                break;
            }
        }
    }
    // This is written outside team modes too, with 2, so that a team asked for under an earlier
    // mode does not linger.
    rxWorld.SetRequestedMultiplayerTeam(iTeam);
    if (bTeamBased)
        SetupTeamNames();
    if (char const* const szMission = rxWorld.GetMissionFileName(rxWorld.GetMapHash()))
        rxWorld.SetLevelName(szMission);
    rxWorld.SetSinglePlayer(false);
}

// The host pushes its settings out and a client pulls them in, so which way the data flows depends
// only on IsHost. Nothing happens until the lobby is both present and connected.
void ZT_Lobby_System::UpdateLobbySettings()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!rxWorld.HasLobby() || !rxWorld.IsLobbyConnected())
        return;
    rxWorld.UpdateScoreboardRanks();
    if (rxWorld.IsHost())
        RequestAttributesUpdate();
    else
    {
        ApplyLobbyAttributes();
        rxWorld.ApplyServerSettingsForClient();
    }
    rxWorld.SelectLobbyScreenGameMode(rxWorld.GetGameMode());
}

// Without a lobby this returns before the request flag is cleared, so a pending update stays
// pending and the last update time is not moved.
bool ZT_Lobby_System::UpdateLobbyAttributes()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!rxWorld.HasLobby())
        return false;
    unsigned int auValues[5] = {};
    unsigned char aucBinary[32] = {};
    CopyGameSettingsToAttributes(auValues, aucBinary);
    rxWorld.SetLobbyAttributes(auValues, aucBinary);
    s_bRequestLobbyAttributesUpdate = false;
    s_fLastLobbyAttributesUpdateTime = rxWorld.GetTime();
    return true;
}

void ZT_Lobby_System::RequestGameMode(unsigned int uMode)
{
    if (uMode > GAMEMODE_CAMPAIGN)
        return;
    ZT_Lobby_System_Settings_Local::World().SetGameMode(uMode);
    RequestAttributesUpdate();
}

// Before initialisation the hash is only stored in s_uDedicatedMapHash, with no call on the lobby.
// Both paths return true, so the result does not tell a caller which was taken.
bool ZT_Lobby_System::RequestMap(unsigned int uMapHash)
{
    if (!s_bIsInitialised)
    {
        s_uDedicatedMapHash = uMapHash;
        return true;
    }
    ZT_Lobby_System_Settings_Local::World().SetMapHash(uMapHash);
    RequestAttributesUpdate();
    return true;
}

void ZT_Lobby_System::RequestDifficulty(unsigned int uIndex)
{
    ZT_Lobby_System_Settings_Local::World().SetDifficulty(uIndex);
    UpdateLobbyDifficulty(uIndex);
}

// ---- countdowns ---------------------------------------------------------------------

bool ZT_Lobby_System::ProposeStart(float fTime)
{
    // A start time that is set can only move earlier: with 100 set, 105 is refused and 95 is
    // taken. The host proposes "now plus a delay" on every update, so without this test the start
    // would keep sliding away. True means the time changed and needs publishing.
    if (fTime < s_fMatchStartTime || s_fMatchStartTime <= 0.0f)
    {
        s_fMatchStartTime = fTime;
        return true;
    }
    return false;
}

bool ZT_Lobby_System::AreMostPlayersReady()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    unsigned int const uPlayers = rxWorld.GetNumPlayers();
    if (!rxWorld.HasLobby() || uPlayers == 0 || !CanStartGame())
        return false;
    bool bAll = false;
    unsigned int const uReady = ZT_Lobby_System_Settings_Local::CountReady(rxWorld, bAll);
    // Truncating and adding one asks for strictly more than the ratio: at 0.5, four players need 2
    // + 1 = 3 and five need 2 + 1 = 3 as well. The ratio has to stay below 1, since at 1 the count
    // needed would exceed the number of players.
    unsigned int const uNeeded = static_cast<unsigned int>(s_fMostPlayersReadyRatio * static_cast<float>(uPlayers)) + 1;
    return uReady >= uNeeded;
}

// The cases are tried in order of strength: everyone ready, a forced start, then a majority, which
// counts only in the adversarial front end. They merely propose a time; the block after them is
// what starts the game, in the same call if the time has already come.
void ZT_Lobby_System::UpdateHostCountdown()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    float const fNow = rxWorld.GetTime();
    bool bChanged = false;
    bool bAll = false;
    ZT_Lobby_System_Settings_Local::CountReady(rxWorld, bAll);
    if (bAll)
    {
        bChanged = ProposeStart(fNow + kfAllReadyDelay);
        s_fPlayerJoinedTimer = 0.0f;
    }
    else
    {
        bool const bMost = AreMostPlayersReady();
        if (s_bForceStart)
        {
            bChanged = ProposeStart(fNow + kfAllReadyDelay);
            s_fPlayerJoinedTimer = 0.0f;
        }
        else if (!rxWorld.IsInAdversarialFE())
        {
            // Outside the adversarial front end a start needs everyone or a force, so a player who
            // stops being ready cancels it. Returning here also skips the start check below.
            s_fMatchStartTime = 0.0f;
            s_bForceStart = false;
            RequestAttributesUpdate();
            return;
        }
        else if (bMost)
        {
            // The first call with a majority sets a deadline, and the majority has to hold until
            // it has passed. Losing it clears the deadline, so the wait begins afresh, but a match
            // start already set is left standing.
            if (s_fMostPlayersReadyTimer <= 0.0f)
                s_fMostPlayersReadyTimer = fNow + kfAllReadyDelay;
            // The joined timer must have passed as well. With a delay of 5 and a countdown of 30,
            // a majority held from time 100 proposes a start just after 105, at about 135. The
            // deadline is then set again on later calls, but ProposeStart refuses the later times
            // that follow from it.
            if (fNow > s_fMostPlayersReadyTimer && fNow > s_fPlayerJoinedTimer)
            {
                bChanged = ProposeStart(fNow + s_fMostPlayersReadyCountdown);
                s_fMostPlayersReadyTimer = 0.0f;
                s_fPlayerJoinedTimer = 0.0f;
            }
        }
        else
            s_fMostPlayersReadyTimer = 0.0f;
    }
    // The start time is not cleared once it is reached, so it is the IsLobbyStartingGame test that
    // keeps later updates from starting the game again.
    if (s_fMatchStartTime > 0.0f && fNow >= s_fMatchStartTime && !rxWorld.IsLobbyStartingGame())
    {
        rxWorld.StartLobbyGame();
        bChanged = bChanged || rxWorld.GetGameMode() == GAMEMODE_CAMPAIGN;
        if (rxWorld.IsCoop() || rxWorld.IsSoloSurvival())
            rxWorld.ClearCheckpointBlock();
    }
    if (bChanged)
        RequestAttributesUpdate();
}

// Only the host runs the countdown. A client changes the start time in just two cases, putting it
// off to kfNever: when the map has no visible name here, or for one particular map while the
// lobby's game is in progress.
void ZT_Lobby_System::UpdateMatchStartCountdown()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!rxWorld.IsHost())
    {
        unsigned int const uMap = rxWorld.GetMapHash();
        if ((uMap == 0x7527B95Fu && rxWorld.IsLobbyGameInProgress()) || rxWorld.GetLevelVisibleName(uMap) == 0)
            s_fMatchStartTime = kfNever;
        return;
    }
    // While a start is not allowed, the adversarial front end keeps its start time and the other
    // modes drop it. A kept time that passes meanwhile takes effect once UpdateHostCountdown is
    // reached again.
    if (!CanStartGame() || IsFinishingGame())
    {
        if (!rxWorld.IsInAdversarialFE())
            s_fMatchStartTime = 0.0f;
        s_fMostPlayersReadyTimer = 0.0f;
        RequestAttributesUpdate();
        return;
    }
    // In co-op the force flag is worked out anew on each update from the two players' readiness,
    // which replaces whatever Lobby_ForceStartGame left in it.
    if (rxWorld.IsCoopGame())
        s_bForceStart = IsLocalPlayerReady() && LobbyCOOPClientReady();
    UpdateHostCountdown();
}

bool ZT_Lobby_System::IsJoiningInProgress()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    return rxWorld.HasLobby() && !rxWorld.IsHost() && rxWorld.AllowsJoinInProgress() && rxWorld.IsJoiningGameInProgress() &&
           rxWorld.IsLobbyGameInProgress() && !rxWorld.IsLobbyEndingGame() && rxWorld.GetLobbyGameState() != 4;
}

void ZT_Lobby_System::UpdateJoinInProgressCountdown()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!IsJoiningInProgress())
    {
        // The flag makes the clean-up run once, on leaving the joining state. Clearing on every
        // call would wipe the timers that the ordinary match countdown uses.
        if (s_bJoinInProgressCountdownStarted)
        {
            ClearTimers();
            s_bJoinInProgressCountdownStarted = false;
        }
        return;
    }
    float const fNow = rxWorld.GetTime();
    if (!s_bJoinInProgressCountdownStarted)
    {
        s_fMatchStartTime = fNow + kfJoinInProgressCountdown;
        s_bJoinInProgressCountdownStarted = true;
    }
    // Being ready can only shorten the wait. With a delay of 5, a start at 130 seen at time 100
    // becomes 105; at 101 the test is 105 > 106, so the time is left alone and does not creep
    // forward.
    if (IsLocalPlayerReady() && s_fMatchStartTime > fNow + kfAllReadyDelay)
        s_fMatchStartTime = fNow + kfAllReadyDelay;
}

// The time is written directly and not through ProposeStart, so it may also move a start later.
// With one player or none the timers are untouched, and the returned count tells the caller which
// happened.
unsigned int ZT_Lobby_System::BeginCountdownTimer()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    unsigned int const uPlayers = rxWorld.GetNumPlayers();
    if (uPlayers > 1)
    {
        ClearTimers();
        s_fMatchStartTime = rxWorld.GetTime() + kfJoinInProgressCountdown;
        RequestAttributesUpdate();
    }
    return uPlayers;
}

// With bHelp set nothing is changed. Otherwise the flag is only raised here, and
// UpdateHostCountdown turns it into a start time.
bool ZT_Lobby_System::Lobby_ForceStartGame(bool bHelp)
{
    if (!bHelp)
        s_bForceStart = true;
    return true;
}

// A campaign outside co-op passes at once, with no lobby needed. Any other mode must have at least
// one level, a lobby with enough players, and roles that do not clash.
bool ZT_Lobby_System::CanStartGame()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (rxWorld.GetGameMode() == GAMEMODE_CAMPAIGN && !rxWorld.IsCoopGame())
        return true;
    // The server-settings screen, while open, holds the mode being set up.
    unsigned int uMode = 0;
    if (!rxWorld.GetServerSettingsGameMode(uMode))
        uMode = rxWorld.GetGameMode();
    std::vector<unsigned int> axLevels;
    if (!rxWorld.GetLevelFilter(uMode, axLevels) || axLevels.empty())
        return false;
    if (!rxWorld.HasLobby() || rxWorld.GetNumPlayers() < rxWorld.GetMinPlayers(uMode))
        return false;
    // Only the host asks the engine, so a client can get true here while the host is still held
    // back.
    if (rxWorld.IsHost() && !rxWorld.EngineCanStartGame())
        return false;
    return ValidateRoleSelection();
}

bool ZT_Lobby_System::IsFinishingGame()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (rxWorld.GetPlayer(u, xPlayer) && (xPlayer.xData.m_uFlags & ZT_Lobby_Player_Data::kuFlagFinishingGame))
            return true;
    }
    return false;
}

// The first local player found decides the answer; with none in the lobby it is false.
bool ZT_Lobby_System::IsLocalPlayerReady()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.bLocal)
            return xPlayer.bReady;
    }
    return false;
}

// Readiness is taken from the player who is not local, so a local player alone in the lobby gives
// false and cannot set off the co-op start in UpdateMatchStartCountdown. More than two players
// also give false.
bool ZT_Lobby_System::LobbyCOOPClientReady()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    unsigned int const uPlayers = rxWorld.GetNumPlayers();
    if (uPlayers != 1 && uPlayers != 2)
        return false;
    bool bReady = false;
    for (unsigned int u = 0; u < uPlayers; ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (rxWorld.GetPlayer(u, xPlayer) && !xPlayer.bLocal)
            bReady = xPlayer.bReady;
    }
    return bReady;
}

bool ZT_Lobby_System::MoreThanOnePlayer()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    return rxWorld.HasLobby() && rxWorld.GetNumPlayers() > 1;
}

bool ZT_Lobby_System::IsUsingPublicGameFlow()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    return rxWorld.HasLobby() && rxWorld.IsHost() && rxWorld.GetVisibility() == 0;
}

// ---- maps -------------------------------------------------------------------------

unsigned int ZT_Lobby_System::GetNextMapHash()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    std::vector<unsigned int> axLevels;
    if (!rxWorld.GetLevelFilter(rxWorld.GetGameMode(), axLevels) || axLevels.empty())
        return 0;
    unsigned int const uCurrent = rxWorld.GetMapHash();
    // The order is the filter's own and does not wrap. For levels A, B, C, a current map of A
    // gives B and C gives 0, while a map outside the list gives A. Zero therefore means either the
    // end of the list or no levels at all.
    for (std::size_t u = 0; u < axLevels.size(); ++u)
        if (axLevels[u] == uCurrent)
            return u + 1 < axLevels.size() ? axLevels[u + 1] : 0u;
    return axLevels.front();
}

unsigned int ZT_Lobby_System::GetRandomMapHash()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    std::vector<unsigned int> axLevels;
    if (!rxWorld.GetLevelFilter(rxWorld.GetGameMode(), axLevels))
        return 0;
    std::size_t const uCount = axLevels.size();
    if (uCount <= 1)
        return uCount ? axLevels.front() : 0u;
    unsigned int const uRandom = rxWorld.DrawRandom();
    // With two levels, leaving out the current and the next could leave nothing, so one random bit
    // picks between them and the current map may come up again.
    if (uCount == 2)
        return axLevels[(uRandom >> 1) & 1u];
    unsigned int const uCurrent = rxWorld.GetMapHash();
    unsigned int const uNext = GetNextMapHash();
    std::vector<unsigned int> axOthers;
    for (unsigned int const uLevel : axLevels)
        if (uLevel != uCurrent && uLevel != uNext)
            axOthers.push_back(uLevel);
    // Three or more different levels leave at least one after two exclusions, so this is reached
    // only when the filter repeats a hash.
    if (axOthers.empty())
        return axLevels.front();
    // The candidates are n - 2 when the current and next maps are both in the
    // filter; fewer exclusions leave more, and the index stays inside them.
    std::size_t const uPick = (uRandom >> 1) % (uCount - 2);
    // With five levels and both exclusions found, three remain; a random value of 14 gives 7 % 3 =
    // 1, the second of them. The clamp matters when hashes repeat: for A, B, B, C with A current
    // and B next, only C remains, yet the index can be 1.
    return axOthers[uPick < axOthers.size() ? uPick : axOthers.size() - 1];
}

// This is the map selected now; no earlier one is remembered here.
unsigned int ZT_Lobby_System::GetPrevMapHash() { return ZT_Lobby_System_Settings_Local::World().GetMapHash(); }

// Fits the host's chosen map to a mode by visible name and not by hash, so the same place is kept
// even where the mode has its own level for it. Failing a match the mode's first level is
// requested, or 0 if it has none.
void ZT_Lobby_System::ValidateMapSelection(unsigned int uMode)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    unsigned int const uCurrent = rxWorld.GetMapHash();
    if (!rxWorld.HasLobby() || !rxWorld.IsHost() || uCurrent == 0)
        return;
    std::vector<unsigned int> axLevels;
    if (!rxWorld.GetLevelFilter(uMode, axLevels))
        return;
    unsigned int const uName = rxWorld.GetLevelVisibleName(uCurrent);
    unsigned int uChosen = axLevels.empty() ? 0u : axLevels.front();
    // A name of 0 means the current map has none, and it must not match, or two unnamed levels
    // would pass for the same map.
    for (unsigned int const uLevel : axLevels)
        if (uName != 0 && rxWorld.GetLevelVisibleName(uLevel) == uName)
        {
            uChosen = uLevel;
            break;
        }
    RequestMap(uChosen);
}

// ---- roles and services -----------------------------------------------------------

void ZT_Lobby_System::UpdateRoleSelection()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    ZT_Lobby_Player_Data xLocal = rxWorld.GetLocalProjectData();
    unsigned int const uOld = xLocal.m_ucRole;
    // Only the client gives way in a clash. If both sides did, two players with role 1 would both
    // switch to 0 and clash again.
    if (ZT_GameMode::IsAsymmetricalCoop(rxWorld.GetGameMode()) && rxWorld.HasLobby() && !rxWorld.IsHost())
    {
        for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
        {
            ZT_Lobby_PlayerView xPlayer;
            if (rxWorld.GetPlayer(u, xPlayer) && !xPlayer.bLocal && xPlayer.xData.m_ucRole == xLocal.m_ucRole)
                xLocal.m_ucRole = static_cast<unsigned char>(xPlayer.xData.GetRole() == 0 ? 1 : 0);
        }
    }
    else if (rxWorld.IsCampaignCoop())
        xLocal.m_ucRole = rxWorld.IsHost() ? 0 : 1;
    // Publishing only on a change keeps repeated calls from sending the same data each time.
    if (xLocal.m_ucRole == uOld)
        return;
    if (!rxWorld.SupportsSkinSelection())
        rxWorld.SetActorSkin(xLocal.m_ucRole == 0 ? kuSkinRole0 : kuSkinRole1);
    rxWorld.PublishLocalProjectData(xLocal);
}

bool ZT_Lobby_System::ValidateRoleSelection()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!rxWorld.HasLobby() || rxWorld.GetGameMode() != GAMEMODE_OVERWATCH)
        return true;
    // Starts at 2 so that a first player with role 0 or 1 has nothing to clash with. Each player
    // is compared with the one read before, which settles the matter for two players: 0 and 1
    // pass, 1 and 1 fail.
    unsigned int uPrevious = 2;
    for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (!rxWorld.GetPlayer(u, xPlayer))
            continue;
        if (xPlayer.xData.m_ucRole == uPrevious)
            return false;
        uPrevious = xPlayer.xData.m_ucRole;
    }
    return true;
}

// With no lobby there is nobody to wait for. Otherwise each player that can be read must agree
// with the first such player.
bool ZT_Lobby_System::CanLoadCheckpoint()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (!rxWorld.HasLobby())
        return true;
    if (rxWorld.GetNumPlayers() < rxWorld.GetMinPlayers(rxWorld.GetGameMode()))
        return false;
    bool bFirst = true;
    unsigned int uFirstState = 0;
    for (unsigned int u = 0; u < rxWorld.GetNumPlayers(); ++u)
    {
        ZT_Lobby_PlayerView xPlayer;
        if (!rxWorld.GetPlayer(u, xPlayer))
            continue;
        unsigned int const uState = xPlayer.xData.m_ucLevelPlayState;
        if (bFirst)
        {
            uFirstState = uState;
            bFirst = false;
            continue;
        }
        // The three playing states count as one, so players at 10 and 14 agree, while any other
        // state has to be equal: 9 and 10 do not agree.
        bool const bMatch = ZT_Lobby_System_Settings_Local::IsPlayingState(uFirstState)
                                ? ZT_Lobby_System_Settings_Local::IsPlayingState(uState)
                                : uState == uFirstState;
        if (!bMatch)
            return false;
    }
    return true;
}

// A negative reason means the network's current one. The hash of the last key tried is returned
// even when no text was found, and *pwszOut is then left as it was, so the caller should give it a
// value beforehand.
unsigned int ZT_Lobby_System::GetNDRText(int iReason, wchar_t const** pwszOut)
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (iReason < 0)
        iReason = rxWorld.GetNetworkDisconnectReason();
    // The longer prefix takes 14 characters, which leaves room for five digits and the terminator.
    char acKey[20];
    unsigned int uHash = 0;
    wchar_t const* wszText = nullptr;
    // The second pass falls back to the text for reason 1. In the adversarial front end a reason
    // of 7 tries AMP_7, 7, AMP_1 and 1 in turn, stopping at the first with text; a reason of 1 has
    // no second pass, as it would repeat the first.
    for (int iTry = 0; iTry < 2 && !wszText; ++iTry)
    {
        int const iUse = iTry == 0 ? iReason : 1;
        if (iTry == 1 && iReason == 1)
            break;
        if (rxWorld.IsInAdversarialFE())
        {
            Tolva_PrintfToBfr(acKey, "Lobby_NDR_AMP_%d", sizeof(acKey), Tolva_ForceNul::Yes, iUse);
            uHash = Tolva_GetHashID(acKey);
            wszText = rxWorld.GetMenuText(uHash);
        }
        if (!wszText)
        {
            Tolva_PrintfToBfr(acKey, "Lobby_NDR_%d", sizeof(acKey), Tolva_ForceNul::Yes, iUse);
            uHash = Tolva_GetHashID(acKey);
            wszText = rxWorld.GetMenuText(uHash);
        }
    }
    if (pwszOut && wszText)
        *pwszOut = wszText;
    return uHash;
}

void ZT_Lobby_System::SetupTeamNames()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    if (rxWorld.GetNumTeams() < 2)
        return;
    rxWorld.SetTeamName(0, rxWorld.GetMenuText(0x0584D555u));
    rxWorld.SetTeamName(1, rxWorld.GetMenuText(0xF558E5DEu));
}

void ZT_Lobby_System::SetupLobbyChatChannels()
{
    // The other channels are left before channel 0 is joined and made active, so lobby talk does
    // not stay tied to channels 1 to 4.
    for (unsigned int uChannel = 1; uChannel <= 4; ++uChannel)
        Tolva_Chat_System::DisconnectLocalPlayerFromChannel(TOLVA_CHAT_TYPE_BOTH, uChannel);
    Tolva_Chat_System::ConnectLocalPlayerToChannel(TOLVA_CHAT_TYPE_BOTH, 0);
    Tolva_Chat_System::SetLocalPlayersActiveChannel(TOLVA_CHAT_TYPE_BOTH, 0);
}

void ZT_Lobby_System::UpdateChallengesAvailability()
{
    ZT_Lobby_Neighbours& rxWorld = ZT_Lobby_System_Settings_Local::World();
    std::vector<unsigned int> axLevels;
    bool bCompleted = false;
    // The level counts as completed only if the current map is also in the mode's filter, so a
    // finished map that the mode does not offer leaves the flag off.
    if (rxWorld.GetLevelFilter(rxWorld.GetGameMode(), axLevels))
        for (unsigned int const uLevel : axLevels)
            bCompleted = bCompleted || (uLevel == rxWorld.GetMapHash() && rxWorld.IsCurrentLevelCompleted());
    ZT_Lobby_Player_Data xLocal = rxWorld.GetLocalProjectData();
    bool const bFlag = (xLocal.m_uFlags & ZT_Lobby_Player_Data::kuFlagLevelCompleted) != 0;
    if (bFlag == bCompleted)
        return;
    // The flag is known to differ from the wanted value here, so flipping it sets it right and
    // leaves the other flags alone.
    xLocal.m_uFlags ^= ZT_Lobby_Player_Data::kuFlagLevelCompleted;
    rxWorld.PublishLocalProjectData(xLocal);
}
