/*
 * Drives the multiplayer front-end pages (scoreboard, end of game, wave complete, spam box, chat
 * entry, lobby) and answers console commands about the match. Game mode, players, pages and sounds
 * are reached through the ZT_FrontEnd_Multiplayer_Neighbours singleton, which is asked again on
 * each call. Several request and release pairs first ask a menu ID function whether the current
 * mode has the page, with 0 meaning it has none. State that must outlast a call sits in static
 * members, some of them also exposed as console variables. The Console handlers print their
 * results as text, and AddCommands and AddVariables must run before the console knows any of these
 * names.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>

namespace ZT_FrontEnd_Multiplayer_Local
{
namespace
{
// The mode OnInit selects whenever the menu is initialised.
constexpr unsigned int kuMPTDM = 4;
constexpr int kiMPPrivateConnection = 1;
constexpr unsigned int kuMPWinnerText = 0x92056882u;
// While the local lobby is in this state, RestartOptionValid prints 0.
constexpr unsigned int kuMPLobbyEndingGame = 16;
// Counted in wide characters, not bytes, as it sizes a wchar_t array and is passed on as that
// array's length.
constexpr unsigned int kuMPTextChars = 256;

ZT_FrontEnd_Multiplayer_Neighbours& MPWorld() { return ZT_FrontEnd_Multiplayer_Neighbours::Get(); }
// Read anew on each call, so the helpers below follow a mode change such as the one OnInit makes.
unsigned int Mode() { return MPWorld().GetGameMode(); }
bool IsAdversarial() { return ZT_GameMode::IsAdversarialMP(Mode()); }
bool IsTeamMode() { return ZT_GameMode::IsTeamBased(Mode()); }

// Hands bHelp back unchanged so that a handler can use the call as its early exit test. A null
// help text prints nothing but still returns true.
bool MPHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Yes or no answers leave the console as the text 1 or 0; a handler's own return value is separate
// from that answer.
void PrintMPFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
void PrintMPEmpty() { Tolva_CommandConsole::Printf("%s", ""); }

// Seconds left of the match-end countdown, rounded up, never below 0.
int MatchEndSecondsLeft()
{
    float const fLeft = static_cast<float>(ZT_FrontEnd_Multiplayer::kuMatchEndCountdown) - MPWorld().GetTimeSinceEndGameNotification();
    // Rounding up keeps the display from reaching 0 early: 2.1 seconds left gives 3, and 0.1 gives
    // 1. Only when the whole countdown has passed does this give 0, which is what
    // EndMatchCountdownZero tests for.
    return fLeft > 0.0f ? static_cast<int>(std::ceil(fLeft)) : 0;
}

// The local side won the match: the leader (non-team), or the team that won
// or a draw.
bool LocalSideWon()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = MPWorld();
    if (!IsTeamMode())
        return rxWorld.GetGameLeader() == rxWorld.GetLocalPlayerGuid();
    unsigned int const uWinner = rxWorld.GetWinningTeam();
    // A draw counts as a win here because it picks the shared won-or-drawn music. IsTeamVictorious
    // compares the two teams without this draw case, so the two can answer differently for the
    // same match.
    return uWinner == ZT_FrontEnd_Multiplayer::kuDrawTeam || uWinner == rxWorld.GetLocalPlayerTeam();
}
} // namespace
} // namespace ZT_FrontEnd_Multiplayer_Local

// ---- Scoreboard ------------------------------------------------------------------------

unsigned int ZT_FrontEnd_Multiplayer::GetScoreboardMenuID()
{
    using namespace ZT_FrontEnd_Multiplayer_Local;
    // Survival has a scoreboard only in coop; solo survival gets 0. The || below binds tighter
    // than the ?:, so both conditions together choose the page.
    bool const bCoopSurvival = MPWorld().IsCoop() && ZT_GameMode::IsSurvival(Mode());
    return IsAdversarial() || bCoopSurvival ? kuScoreboardPage : 0u;
}

bool ZT_FrontEnd_Multiplayer::IsScoreboardOpen() { return ZT_FrontEnd_Multiplayer_Local::MPWorld().IsPageOpen(kuScoreboardPage); }

void ZT_FrontEnd_Multiplayer::PlayEndOfMatchMusic()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    rxWorld.PlaySoundOnce(kuScoreboardOnceSound);
    // The handle lives in a static member because EndScoreboardMenuMusic needs it later to find
    // and stop this loop.
    rxWorld.StartSound(kuScoreboardLoopSound, s_iScoreBoardLoopSoundHandle);
    // RequestScoreboardMenu comes through here on every request while the game is ending, so the
    // check keeps the preset from being queued again.
    if (!rxWorld.IsPresetQueued(kuScoreboardMixerPreset))
        rxWorld.QueuePreset(kuScoreboardMixerPreset);
    // Deciding who won needs the local player's guid or team, so without player info the sounds
    // start but no music trigger is chosen.
    if (rxWorld.HasLocalPlayerInfo())
        rxWorld.ActivateMusicTrigger(ZT_FrontEnd_Multiplayer_Local::LocalSideWon() ? kuMusicWonOrDrawn : kuMusicLost);
}

void ZT_FrontEnd_Multiplayer::MoveScoreboardSelection(unsigned int uInputMapping)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    int iSelected = 0;
    unsigned int uRows = 0;
    if (!rxWorld.GetActiveListBox(kuScoreboardPage, iSelected, uRows))
        return;
    int iRow = iSelected;
    // The selection stops at both ends and does not wrap. With 4 rows and row 3 selected, Down
    // tests 3 + 1 < 4, fails, and row 3 is selected again; Up from row 0 likewise stays at 0. Any
    // other input reselects the current row.
    if (uInputMapping == kuMappingDown && iSelected + 1 < static_cast<int>(uRows))
        iRow = iSelected + 1;
    else if (uInputMapping == kuMappingUp && iSelected > 0)
        iRow = iSelected - 1;
    rxWorld.SelectListRow(kuScoreboardPage, iRow);
}

void ZT_FrontEnd_Multiplayer::RequestScoreboardMenu(bool bInteractive, unsigned int uInputMapping)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    // Comes before the mode check below, so the end-of-match music does not depend on which mode
    // was played.
    if (rxWorld.IsGameEnding())
        PlayEndOfMatchMusic();
    unsigned int const uLastMode = rxWorld.GetLastPlayedGameMode();
    // The last played mode is tested here, whereas ReleaseScoreboardMenu goes by the current one.
    // Adversarial modes pass, survival passes only if it was not played solo, and everything else
    // stops here.
    if (!ZT_GameMode::IsAdversarialMP(uLastMode) && !(ZT_GameMode::IsSurvival(uLastMode) && !rxWorld.WasLastPlayedSolo()))
        return;
    // The && means OpenPage is tried only if the page is not already open, and loading is told it
    // can continue only if that attempt fails.
    if (!rxWorld.IsPageOpen(kuScoreboardPage) && !rxWorld.OpenPage(kuScoreboardPage, bInteractive, true))
        rxWorld.SetCanContinueToLoading();
    // Page state is read again because the open above may have failed; focus and selection need a
    // page that is really there.
    if (!bInteractive || !rxWorld.IsPageOpen(kuScoreboardPage))
        return;
    rxWorld.FocusPage(kuScoreboardPage);
    // Stays set until ReleaseScoreboardMenu clears it; a later non-interactive request leaves it
    // alone. ScoreboardIsInteractive reports it to the console.
    s_bIsScoreboardInteractive = true;
    MoveScoreboardSelection(uInputMapping);
}

void ZT_FrontEnd_Multiplayer::ReleaseScoreboardMenu(bool bInstant)
{
    // Cleared ahead of the test below, so interaction ends even when the page itself is kept open
    // because the game is ending.
    s_bIsScoreboardInteractive = false;
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    if (GetScoreboardMenuID() != 0 && !rxWorld.IsGameEnding())
        rxWorld.ClosePage(kuScoreboardPage, bInstant);
}

void ZT_FrontEnd_Multiplayer::EndScoreboardMenuMusic()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    // The sound and the mixer preset are checked separately, so either can be undone when the
    // other is already gone and a second call does no harm.
    if (rxWorld.IsSoundPlaying(s_iScoreBoardLoopSoundHandle))
        rxWorld.StopSound(s_iScoreBoardLoopSoundHandle);
    if (rxWorld.IsPresetQueued(kuScoreboardMixerPreset))
        rxWorld.UnqueuePreset(kuScoreboardMixerPreset);
}

// ---- End of game, wave complete, spam box, chat ------------------------------------------

unsigned int ZT_FrontEnd_Multiplayer::GetEndGameMenuID()
{
    unsigned int const uMode = ZT_FrontEnd_Multiplayer_Local::Mode();
    // Adversarial modes reuse the scoreboard page as their end-of-game page, so in those modes
    // IsEndGameMenuOpen is also true while the ordinary scoreboard is up.
    if (ZT_GameMode::IsAdversarialMP(uMode))
        return kuScoreboardPage;
    return ZT_GameMode::IsSurvival(uMode) ? kuSurvivalEndGamePage : 0u;
}

void ZT_FrontEnd_Multiplayer::RequestEndGameMenu()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    unsigned int const uPage = GetEndGameMenuID();
    if (uPage == 0 || rxWorld.IsPageOpen(uPage))
        return;
    rxWorld.OpenPage(uPage, true, false);
    // A negative index is taken to mean that the local player has no lobby entry to flag. Survival
    // ends without setting this flag.
    if (ZT_FrontEnd_Multiplayer_Local::IsAdversarial() && rxWorld.GetLocalLobbyPlayerIndex() >= 0)
        rxWorld.SetLocalPlayerDataFlags(ZT_Lobby_Player_Data::kuFlagFinishingGame);
}

void ZT_FrontEnd_Multiplayer::ReleaseEndGameMenu(bool bInstant)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    if (rxWorld.IsSinglePlayerWithoutCoop())
        return;
    // Page ID 0 makes the condition false, so modes with no end-of-game page close nothing.
    if (unsigned int const uPage = GetEndGameMenuID())
        rxWorld.ClosePage(uPage, bInstant);
}

bool ZT_FrontEnd_Multiplayer::IsEndGameMenuOpen()
{
    unsigned int const uPage = GetEndGameMenuID();
    return uPage != 0 && ZT_FrontEnd_Multiplayer_Local::MPWorld().IsPageOpen(uPage);
}

unsigned int ZT_FrontEnd_Multiplayer::GetWaveCompleteMenuID()
{
    return ZT_GameMode::IsSurvival(ZT_FrontEnd_Multiplayer_Local::Mode()) ? kuWaveCompletePage : 0u;
}

void ZT_FrontEnd_Multiplayer::RequestWaveCompleteMenu()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    // The second argument is the one RequestScoreboardMenu fills with bInteractive, so this page
    // opens as a non-interactive one, unlike the end-of-game page.
    if (GetWaveCompleteMenuID() != 0 && !rxWorld.IsPageOpen(kuWaveCompletePage))
        rxWorld.OpenPage(kuWaveCompletePage, false, false);
}

void ZT_FrontEnd_Multiplayer::ReleaseWaveCompleteMenu(bool bInstant)
{
    if (GetWaveCompleteMenuID() != 0)
        ZT_FrontEnd_Multiplayer_Local::MPWorld().ClosePage(kuWaveCompletePage, bInstant);
}

void ZT_FrontEnd_Multiplayer::RequestSpamBox()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    if (!rxWorld.IsPageActive(kuSpamBoxPage))
        rxWorld.OpenPage(kuSpamBoxPage, false, false);
}

void ZT_FrontEnd_Multiplayer::ReleaseSpamBox(bool bInstant)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    if (rxWorld.IsPageOpen(kuSpamBoxPage))
        rxWorld.ClosePage(kuSpamBoxPage, bInstant);
}

void ZT_FrontEnd_Multiplayer::RequestChatEntry(bool bTeamOnly)
{
    using namespace ZT_FrontEnd_Multiplayer_Local;
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = MPWorld();
    // With no lobby the local player counts as the only one.
    unsigned int const uPlayers = rxWorld.HasLobby() ? rxWorld.GetLobbyPlayerCount() : 1u;
    // Team chat needs a team mode. Outside adversarial modes there must also be someone to talk
    // to: a coop lobby of 2 passes, while a solo game counts 1 and returns.
    if ((bTeamOnly && !IsTeamMode()) || (!IsAdversarial() && uPlayers <= 1))
        return;
    if (!rxWorld.IsPageActive(kuChatEntryPage))
    {
        // Channel 0 is the one for everybody, so team channels are shifted up by one: team 0 uses
        // channel 1 and team 1 uses channel 2. A team request without local player info falls back
        // to channel 0.
        unsigned int const uChannel = bTeamOnly && rxWorld.HasLocalPlayerInfo() ? rxWorld.GetLocalPlayerTeam() + 1 : 0u;
        rxWorld.SetActiveChatChannel(uChannel);
        rxWorld.OpenPage(kuChatEntryPage, true, false);
    }
    // Outside the block above on purpose of order: a request made while the entry page is already
    // active still restarts the spam display from the current server time.
    rxWorld.StartSpamDisplay(rxWorld.GetServerTime());
}

void ZT_FrontEnd_Multiplayer::ReleaseChatEntry()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    if (!rxWorld.IsPageActive(kuChatEntryPage))
        return;
    rxWorld.ClosePage(kuChatEntryPage, false);
    // Returning to channel 0 keeps a team channel from outlasting the entry page it was chosen
    // for.
    rxWorld.SetActiveChatChannel(0);
}

ZT_Lobby_Server_Data const* ZT_FrontEnd_Multiplayer::GetLobbyServerDataForPlayer(unsigned int uIndex)
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    // Valid indices run from 0 to the player count minus 1. Callers must expect null when there is
    // no lobby, no connection or no such player.
    if (!rxWorld.HasLobby() || !rxWorld.IsLobbyConnected() || uIndex >= rxWorld.GetLobbyPlayerCount())
        return nullptr;
    return rxWorld.GetLobbyServerData(uIndex);
}

void ZT_FrontEnd_Multiplayer::OpenLobbyMenu()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    // Closing has to come first, or the page opened next would be closed along with the rest.
    rxWorld.CloseAllPages();
    rxWorld.OpenPage(kuLobbyPage, true, true);
}

void ZT_FrontEnd_Multiplayer::OpenMainMPMenu()
{
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    rxWorld.CloseAllPages();
    rxWorld.OpenPage(kuMainMPPage, true, true);
}

void ZT_FrontEnd_Multiplayer::ApplyOnlineConfigData()
{
    // The lookup writes to a local, so the member keeps its earlier value when GetBlueprintBool
    // returns false.
    bool bShow = true;
    if (ZT_FrontEnd_Multiplayer_Local::MPWorld().GetBlueprintBool(kuOnlineConfigType, kuOnlineConfigName, kuShowPingsParam, true, bShow))
        s_bShouldShowLobbyPings = bShow;
    // Set whether or not the lookup succeeded, so it records that the step has run, not that a
    // value was found.
    s_bOnlineConfigDataApplied = true;
}

// ---- Ranks -------------------------------------------------------------------------------

bool ZT_FrontEnd_Multiplayer::DisplayLobbyPlayerRank(unsigned int uRank)
{
    // Ranks 1 to 250 are printed with at least two digits, so 7 gives 07 and 120 gives 120. Rank 0
    // or 251 prints empty text and returns false.
    if (uRank < 1 || uRank > 250)
    {
        ZT_FrontEnd_Multiplayer_Local::PrintMPEmpty();
        return false;
    }
    Tolva_CommandConsole::Printf("%02d", static_cast<int>(uRank));
    return true;
}

bool ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(unsigned int uRank)
{
    // Rank 0 is shown with the icon of rank 1, although DisplayLobbyPlayerRank prints no number
    // for it.
    unsigned int const uClamped = uRank < 1 ? 1u : uRank;
    unsigned int uParam = kuRankIconAbove50;
    // Ranks up to 50 have an icon each, found by hashing a built name: rank 7 becomes
    // SmallIcon.07. The two-digit padding is part of the key. From 51 upwards all ranks share one
    // icon.
    if (uClamped <= 50)
    {
        char acName[24];
        std::snprintf(acName, sizeof(acName), "SmallIcon.%02u", uClamped);
        uParam = Tolva_GetHashID(acName);
    }
    ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = ZT_FrontEnd_Multiplayer_Local::MPWorld();
    unsigned int uTile = 0;
    // If the icon is not found, the function returns before touching the displayed image.
    if (!rxWorld.GetBlueprintHash(kuStatsType, kuRankIconsBlueprint, uParam, uTile))
        return false;
    return rxWorld.ShowTile(uTile);
}

void ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank() { ZT_FrontEnd_Multiplayer_Local::MPWorld().ShowBlankImage(); }

void ZT_FrontEnd_Multiplayer::Test_Reset()
{
    // Resets only this class's static members. Open pages, playing sounds and queued presets are
    // held behind MPWorld() and stay as they are.
    s_bPrivateLobby = false;
    s_bShouldShowLobbyPings = true;
    s_bOnlineConfigDataApplied = false;
    s_iScoreBoardLoopSoundHandle = -1;
    s_uPlayerCardVersion = 0;
    s_uFriends_SelectedPlayerIndex = 0;
    s_iGameModeIndex = 0;
    s_bGameModeChanged = false;
    s_iPresetIndex = 0;
    s_iMapIndex = 0;
    s_bIsScoreboardInteractive = false;
    s_fDownloadCheckTimer = 0.0f;
    s_bMultiplayerDownloaded = false;
}

// ---- Console -------------------------------------------------------------------------------

struct ZT_FrontEnd_Multiplayer::Console
{
    // All handlers in this struct return true for a help request and change no state. Otherwise
    // true means the command was handled, while false, with nothing printed, means it does not
    // apply to the current mode, row or player.
    static bool OnInit(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (MPHelp(bHelp, "Initialise the front end multiplayer menu"))
            return true;
        MPWorld().ResetLobbyGameModeRow();
        MPWorld().SetGameMode(kuMPTDM);
        // Taken once at initialisation; the value is also exposed as the console variable
        // Frontend.MP.PrivateLobby.
        s_bPrivateLobby = MPWorld().GetRequestedConnectionType() == kiMPPrivateConnection;
        return true;
    }
    static bool OnUpdate(bool bHelp)
    {
        ZT_FrontEnd_Multiplayer_Local::MPHelp(bHelp, "Update the front end multiplayer menu");
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        ZT_FrontEnd_Multiplayer_Local::MPHelp(bHelp, "Shutdown the front end multiplayer menu");
        return true;
    }
    static bool HasDownloadedAll(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (MPHelp(bHelp, "Queries if multiplayer levels have been stream installed yet (on supported platforms)"))
            return true;
        // Time only builds up when this command is called, so the query below runs at most about
        // once per second of game time. With a step of 0.05 that is roughly every 20 calls; the
        // calls between print the remembered answer.
        s_fDownloadCheckTimer += MPWorld().GetGameTimeStep();
        // Once the download is known to be complete, the block query is skipped.
        if (!s_bMultiplayerDownloaded && s_fDownloadCheckTimer >= 1.0f)
        {
            s_fDownloadCheckTimer = 0.0f;
            s_bMultiplayerDownloaded = MPWorld().AreBlocksDownloaded("_multiplayer");
        }
        PrintMPFlag(s_bMultiplayerDownloaded);
        return true;
    }
    static bool EndMatchCountdownZero(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Multiplayer_Local::PrintMPFlag(ZT_FrontEnd_Multiplayer_Local::MatchEndSecondsLeft() <= 0);
        return true;
    }
    static bool PopulateMatchEndTimer(unsigned int uRow, bool /*bNoArgument*/, bool bHelp)
    {
        if (bHelp)
            return true;
        // The timer has a single row; any other row is refused.
        if (uRow != 0)
            return false;
        int const iLeft = ZT_FrontEnd_Multiplayer_Local::MatchEndSecondsLeft();
        // 125 seconds prints as 02:05 and an expired countdown as 00:00.
        Tolva_CommandConsole::Printf("%02d:%02d", iLeft / 60, iLeft % 60);
        return true;
    }
    static bool IsTeamVictorious(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (bHelp)
            return true;
        // Returning false without printing sets "no such question in this mode" apart from a
        // printed 0, which means the team did not win.
        if (!IsTeamMode() || !MPWorld().HasLocalPlayerInfo())
            return false;
        PrintMPFlag(MPWorld().GetWinningTeam() == MPWorld().GetLocalPlayerTeam());
        return true;
    }
    static bool IsLocalPlayerVictorious(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (bHelp)
            return true;
        // The reverse of IsTeamVictorious: a single leader decides only non-team games.
        if (IsTeamMode())
            return false;
        PrintMPFlag(MPWorld().GetGameLeader() == MPWorld().GetLocalPlayerGuid());
        return true;
    }
    static bool IsTeamMatchADraw(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (bHelp)
            return true;
        if (!IsTeamMode())
            return false;
        PrintMPFlag(MPWorld().GetWinningTeam() == kuDrawTeam);
        return true;
    }
    static bool MatchEndPosition(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        // One return serves both exits: true for a help request, false for a team mode, where no
        // individual position is given.
        if (bHelp || IsTeamMode())
            return bHelp;
        unsigned int const uLocal = MPWorld().GetLocalPlayerGuid();
        // The scoreboard holds at most the lobby's players; the bound keeps
        // a damaged list from running on.
        for (unsigned int u = 0; u < 64; ++u)
        {
            // In non-team games the players are read from the list of team 0, in scoreboard order.
            // kuNoLeader doubles as the end-of-list mark.
            unsigned int const uGuid = MPWorld().GetTeam0PlayerGuid(u);
            if (uGuid == kuNoLeader)
                break;
            if (uGuid == uLocal)
            {
                // The list counts from 0 and positions from 1, so the first entry prints 1.
                Tolva_CommandConsole::Printf("%d", static_cast<int>(u + 1));
                return true;
            }
        }
        return false;
    }
    static bool PopulateMatchEndWinner(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (MPHelp(bHelp, "Populates the name of the player who won the non-team game."))
            return true;
        // A null here in team mode, or for a missing text, carries over to the name below, so
        // every failure ends in the same empty output.
        wchar_t const* const wszFormat = IsTeamMode() ? nullptr : MPWorld().GetMenuText(kuMPWinnerText);
        wchar_t const* const wszName = wszFormat ? MPWorld().GetScoreboardName(MPWorld().GetGameLeader()) : nullptr;
        if (!wszName)
        {
            PrintMPEmpty();
            return true;
        }
        wchar_t awcText[kuMPTextChars];
        // The format is menu text rather than a literal, so it goes through the checked formatter,
        // with "s" accompanying the one string argument.
        ZT_HUD_CheckedFormat(awcText, kuMPTextChars, wszFormat, "s", wszName);
        // Printed through %ls so that a percent sign in a player's name is not read as a format.
        Tolva_CommandConsole::Printf(L"%ls", awcText);
        return true;
    }
    static bool MatchHasLeader(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        // Team modes print 0 here instead of refusing the command as IsLocalPlayerVictorious does.
        if (!MPHelp(bHelp, "Returns true if the non-team game has a lead player."))
            PrintMPFlag(!IsTeamMode() && MPWorld().GetGameLeader() != kuNoLeader);
        return true;
    }
    static bool PopulateGameModeDescription(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (MPHelp(bHelp, "Returns the descriptive string associated with the current game mode."))
            return true;
        // A local copy, so the page and text identifiers used together come from the same read of
        // the rules.
        ZT_FrontEnd_Multiplayer_Neighbours::Rules const xRules = MPWorld().GetRules();
        if (wchar_t const* const wszText = MPWorld().GetText(xRules.uStartMessagePage, xRules.uStartMessageText))
            Tolva_CommandConsole::Printf(L"%ls", wszText);
        return true;
    }
    static bool ShouldDisplayMatchStartInfo(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (!MPHelp(bHelp, "Returns true if the multiplayer game should display the match start information."))
            PrintMPFlag(MPWorld().GetRules().bShouldDisplayMatchStartInfo);
        return true;
    }
    static bool RestartOptionValid(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        if (bHelp)
            return true;
        ZT_FrontEnd_Multiplayer_Neighbours& rxWorld = MPWorld();
        if (rxWorld.IsSinglePlayerWithoutCoop())
            return false;
        unsigned int const uOther = rxWorld.GetOtherPlayerLobbyState();
        // Three things must hold: the local lobby is not in state 16, the other player is
        // finishing, and that player's state is 15 or 17. If the other player is in state 16, the
        // answer is 0.
        PrintMPFlag(rxWorld.GetLobbyState() != kuMPLobbyEndingGame && rxWorld.IsOtherPlayerFinishingPlaying() && (uOther == 15 || uOther == 17));
        return true;
    }
    // Lets commands that need no work here be registered and succeed; AddCommands uses it for two
    // names.
    static bool Nothing(bool /*bHelp*/) { return true; }
    static bool PartyRankIcon(unsigned int /*uRow*/, bool /*bNoArgument*/, bool bHelp)
    {
        // The row is ignored: every party row gets a blank icon, matching the empty rank text
        // printed by PartyRankText.
        if (!bHelp)
            PopulateGUIRankImageWithBlank();
        return true;
    }
    static bool PartyRankText(unsigned int /*uRow*/, bool /*bNoArgument*/, bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Multiplayer_Local::PrintMPEmpty();
        return true;
    }
    static bool PartyOpenPlayerCard(bool bHelp)
    {
        // Records which way the player card was opened: 0 from the party, 2 from the friends list.
        if (!bHelp)
            s_uPlayerCardVersion = 0;
        return true;
    }
    static bool FriendsOpenPlayerCard(bool bHelp)
    {
        if (!bHelp)
            s_uPlayerCardVersion = 2;
        return true;
    }
    static bool ScoreboardIsInteractive(bool bHelp)
    {
        using namespace ZT_FrontEnd_Multiplayer_Local;
        // The end of the game counts as interactive by itself, even after ReleaseScoreboardMenu
        // has cleared the flag.
        if (!MPHelp(bHelp, "Returns true if the in-game multiplayer scoreboard is in an interactive state."))
            PrintMPFlag(s_bIsScoreboardInteractive || MPWorld().IsGameEnding());
        return true;
    }
};

void ZT_FrontEnd_Multiplayer::AddCommands()
{
    // Handlers come in two shapes: most take only the help flag, while PopulateMatchEndTimer,
    // PartyRankIcon and PartyRankText also take a row and a no-argument flag.
    Tolva_CommandConsole::AddCmd(L"Frontend.Multiplayer.OnInit", &Console::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Multiplayer.OnUpdate", &Console::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.Multiplayer.OnDeInit", &Console::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Multiplayer.HasDownloadedAll", &Console::HasDownloadedAll);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.EndMatchCountdownZero", &Console::EndMatchCountdownZero);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.PopulateMatchEndTimer", &Console::PopulateMatchEndTimer);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.IsTeamVictorious", &Console::IsTeamVictorious);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.IsLocalPlayerVictorious", &Console::IsLocalPlayerVictorious);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.IsTeamMatchADraw", &Console::IsTeamMatchADraw);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.MatchEndPosition", &Console::MatchEndPosition);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.PopulateMatchEndWinner", &Console::PopulateMatchEndWinner);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.MatchHasLeader", &Console::MatchHasLeader);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.PopulateGameModeDescription", &Console::PopulateGameModeDescription);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.ShouldDisplayMatchStartInfo", &Console::ShouldDisplayMatchStartInfo);
    Tolva_CommandConsole::AddCmd(L"Frontend.MP.Command.RestartOptionValid", &Console::RestartOptionValid);
    Tolva_CommandConsole::AddCmd(L"ZT.Scoreboard.ModeAndMap", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"ZT.Party.PopulatePlayerRankIcon", &Console::PartyRankIcon);
    Tolva_CommandConsole::AddCmd(L"ZT.Party.PopulatePlayerRankText", &Console::PartyRankText);
    Tolva_CommandConsole::AddCmd(L"ZT.Party.SetupProjectClientData", &Console::Nothing);
    Tolva_CommandConsole::AddCmd(L"ZT.Party.OpenPlayerCard", &Console::PartyOpenPlayerCard);
    Tolva_CommandConsole::AddCmd(L"ZT.Friends.OpenPlayerCard", &Console::FriendsOpenPlayerCard);
    Tolva_CommandConsole::AddCmd(L"ZT.Scoreboard.IsInteractive", &Console::ScoreboardIsInteractive);
    AddSurvivalCommands();
}

void ZT_FrontEnd_Multiplayer::AddVariables()
{
    // The console is given the addresses of the variables, which therefore must outlive it; static
    // members do.
    Tolva_CommandConsole::AddVar(L"Frontend.MP.PrivateLobby", &s_bPrivateLobby);
    Tolva_CommandConsole::AddVar(L"Frontend.Lobby.Browser.ShowPings", &s_bShouldShowLobbyPings);
    // The limits 0 to 2 must keep covering the values the two OpenPlayerCard handlers write.
    Tolva_CommandConsole::AddVar(L"ZT.PlayerCard.PlayerCardVersion", &s_uPlayerCardVersion, 0u, 2u);
    // The upper limit is the largest signed 32-bit value, although the variable is unsigned.
    Tolva_CommandConsole::AddVar(L"ZT.Friends.SelectedPlayer", &s_uFriends_SelectedPlayerIndex, 0u, 2147483647u);
    // Of the three indices, only the game mode is tied to a changed flag; preset and map changes
    // are not signalled this way.
    Tolva_CommandConsole::AddVar(L"Frontend.MP.GameModeIndex", &s_iGameModeIndex, 0, 100)->m_pbChanged = &s_bGameModeChanged;
    Tolva_CommandConsole::AddVar(L"Frontend.MP.PresetIndex", &s_iPresetIndex, 0, 100);
    Tolva_CommandConsole::AddVar(L"Frontend.MP.MapIndex", &s_iMapIndex, 0, 100);
}
