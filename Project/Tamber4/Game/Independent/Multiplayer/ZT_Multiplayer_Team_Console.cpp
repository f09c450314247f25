// The scoreboard's console families. A row command's row i is valid when
// its team exists, i is below the current count and the entry has a player
// (guid not 999); out of range means no team or i at or past the count.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team_Console.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <iterator>

namespace ZT_Multiplayer_Team_Console_Local
{
namespace
{
using Score = ZT_Team_Player_Score_Data;
using Command = ZT_Multiplayer_Team_Console::Command;
// How long after its spawn an eliminated-and-back player shows as just spawned.
constexpr float kfJustSpawnedWindow = 3.0f;

// Column commands by team and column, null until InitialiseScoreboardColumnCommands fills them.
// The ".ColumnN.Populate" commands read this table when they run, so a new mode changes what a
// column shows without registering a console command again.
ZT_Multiplayer_Team_Console::Command s_apfnColumns[2][ZT_Multiplayer_Team_Console::kuColumns] = {};
// Text ids handed to GetText, one per column. There is a single set for both teams, because the
// two teams' columns are filled from the same mode.
unsigned int s_auColumnHeaders[ZT_Multiplayer_Team_Console::kuColumns] = {};

// GetNumPlayers switches from the live count to the end-game one when the match is over, so the
// valid rows change with it. A true result also proves that the team exists, which is why callers
// go on to use GetTeam(uTeam) without another null test.
bool InRange(unsigned int uTeam, unsigned int uRow)
{
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(uTeam);
    return pxTeam && uRow < pxTeam->GetNumPlayers();
}

// The row's entry when valid, else null.
Score const* ValidEntry(unsigned int uTeam, unsigned int uRow)
{
    if (!InRange(uTeam, uRow))
        return nullptr;
    // GetCurrentEntry checks only the capacity, not the player count, so InRange has to pass
    // first. Without it a row past the last player could still return a record.
    Score const* const pxEntry = ZT_Multiplayer_ScoreBoard::GetTeam(uTeam)->GetCurrentEntry(uRow);
    // A row below the count can still hold a record without a player, whose guid is 999. Null
    // covers both that case and the out-of-range one; commands that must tell them apart call
    // InRange themselves first.
    return pxEntry && pxEntry->uGuid != 999 ? pxEntry : nullptr;
}

void PrintEmpty() { Tolva_CommandConsole::PrintRaw(L""); }
void PrintNumber(int iValue) { Tolva_CommandConsole::Printf("%d", iValue); }
// The result is true whatever the flag is: the printed 1 or 0 is the answer, and the return value
// says only that the command ran. Callers can therefore end with "return PrintFlag(...)" even when
// the answer is no.
bool PrintFlag(bool bYes)
{
    Tolva_CommandConsole::PrintRaw(bYes ? L"1" : L"0");
    return true;
}

// True means the call was a request for help and is finished, so callers return at once or chain
// the real work behind "||". The team printed is the zero-based number, so team 0 gives "List
// team0 size." although its commands are named Team1.
bool Help(bool bNoArg, bool bHelp, unsigned int uTeam, char const* szHelp, char const* szTail)
{
    if (!bNoArg && !bHelp)
        return false;
    // The help text goes in as a "%s" argument, never as the format itself, so a percent sign in
    // it would print as written. A null text prints nothing but still counts as handled.
    if (szHelp)
        Tolva_CommandConsole::Printf("%s%u%s", szHelp, uTeam, szTail ? szTail : "");
    return true;
}

// A valid row's number, else the empty output and false.
template <unsigned int T, int (*VALUE)(Score const&)>
bool NumberCommand(unsigned int uRow)
{
    // VALUE is called only on an entry that has a player, so the -1 counters of an empty record
    // are not printed as if they were a score.
    Score const* const pxEntry = ValidEntry(T, uRow);
    if (!pxEntry)
    {
        PrintEmpty();
        return false;
    }
    PrintNumber(VALUE(*pxEntry));
    return true;
}

// These accessors exist to be template arguments: NumberCommand and ColumnCommand take the
// function's address at compile time, so a new one needs exactly this signature.
int ScoreOf(Score const& rx) { return rx.iScore; }
int KillsOf(Score const& rx) { return rx.iKills; }
int DeathsOf(Score const& rx) { return rx.iDeaths; }

// The size belongs to the team and not to a row, so only row 0 answers. Other rows return false
// and print nothing.
template <unsigned int T>
bool Cmd_GetTeamSize(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List team", " size."))
        return true;
    if (uRow != 0)
        return false;
    PrintNumber(static_cast<int>(ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(T)));
    return true;
}

// Answers on row 0 only, like the team size, but another row gives the empty output before
// returning false.
template <unsigned int T>
bool Cmd_GetTeamPoints(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List team points", " size."))
        return true;
    if (uRow != 0)
    {
        PrintEmpty();
        return false;
    }
    PrintNumber(static_cast<int>(ZT_Multiplayer_ScoreBoard::GetTeamPoints(T)));
    return true;
}

// Takes no row, so it is registered with the one-argument callback type and has only bHelp to
// test.
template <unsigned int T>
bool Cmd_IsLocalPlayerTeam(bool bHelp)
{
    if (bHelp)
        return Help(true, true, T, "Return true if team", " is local players team.");
    ZT_Multiplayer_LobbyPlayer xLocal;
    // The team is compared only once GetLocalLobbyPlayer has succeeded. Without a local lobby
    // player the answer is 0 for both teams.
    return PrintFlag(ZT_Multiplayer_Neighbours::Get().GetLocalLobbyPlayer(xLocal) && xLocal.uTeam == T);
}

template <unsigned int T>
bool Cmd_GetPlayerName(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player name in team", " of current game"))
        return true;
    Score const* const pxEntry = ValidEntry(T, uRow);
    // GetPlayerName is null until a name was first set, and an empty string after ClearPlayerName.
    // The null test must come before the first character is read, and both cases fall through to
    // the code below.
    if (pxEntry && pxEntry->GetPlayerName() && pxEntry->GetPlayerName()[0])
    {
        Tolva_CommandConsole::PrintRaw(pxEntry->GetPlayerName());
        return true;
    }
    // Without a lobby system the row is this machine's player.
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    // InRange is used here rather than ValidEntry, so a row whose record has no player also gets
    // the profile name, as long as it lies below the count.
    if (InRange(T, uRow) && !rxWorld.IsLobbySystemInitialised())
        return rxWorld.PrintProfilePlayerName();
    PrintEmpty();
    return false;
}

template <unsigned int T>
bool Cmd_GetPlayerScore(unsigned int uRow, bool bNoArg, bool bHelp)
{
    // When Help returns true the "||" stops there, so a help request never prints a number after
    // its text. The kills and deaths commands below work the same way.
    return Help(bNoArg, bHelp, T, "List player score in team", " of current game") || NumberCommand<T, &ScoreOf>(uRow);
}
template <unsigned int T>
bool Cmd_GetPlayerKills(unsigned int uRow, bool bNoArg, bool bHelp)
{
    return Help(bNoArg, bHelp, T, "List player kills in team", " of current game") || NumberCommand<T, &KillsOf>(uRow);
}
template <unsigned int T>
bool Cmd_GetPlayerDeaths(unsigned int uRow, bool bNoArg, bool bHelp)
{
    return Help(bNoArg, bHelp, T, "List player deaths in team", " of current game") || NumberCommand<T, &DeathsOf>(uRow);
}

template <unsigned int T>
bool Cmd_GetPlayerTagsCollected(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player tags collected in team", " of current game"))
        return true;
    if (!ValidEntry(T, uRow))
    {
        PrintEmpty();
        return false;
    }
    // The score record has no field for tags, so a row with a player prints a constant 0. The
    // validity test still matters, since it chooses between that 0 and the empty output with
    // false.
    return PrintFlag(false);
}

template <unsigned int T>
bool Cmd_GetPlayerTagsLost(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player tags lost in team", " of current game"))
        return true;
    if (!ValidEntry(T, uRow))
    {
        PrintEmpty();
        return false;
    }
    return PrintFlag(false);
}

// The lobby player of the row's entry (in range, lobby present).
bool RowLobbyPlayer(unsigned int uTeam, unsigned int uRow, ZT_Multiplayer_LobbyPlayer& rxOut)
{
    // Only the range is tested here, not whether the entry has a player, so the lookup by guid
    // decides. rxOut may be read only after a true result, which is why callers put this call to
    // the left of "&&" or inside an if.
    Score const* const pxEntry = InRange(uTeam, uRow) ? ZT_Multiplayer_ScoreBoard::GetTeam(uTeam)->GetCurrentEntry(uRow) : nullptr;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    return pxEntry && rxWorld.HasLobby() && rxWorld.FindLobbyPlayer(pxEntry->uGuid, rxOut);
}

// Has three outcomes: out of range gives the empty output and false, a row in range without a
// lobby player prints nothing and returns true, and a lobby player prints its latency.
template <unsigned int T>
bool Cmd_GetPlayerLatency(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player latency", " of current game"))
        return true;
    if (!InRange(T, uRow))
    {
        PrintEmpty();
        return false;
    }
    ZT_Multiplayer_LobbyPlayer xPlayer;
    if (RowLobbyPlayer(T, uRow, xPlayer))
        PrintNumber(xPlayer.iLatency < 0 ? 999 : xPlayer.iLatency);
    return true;
}

template <unsigned int T>
bool Cmd_GetPlayerTagAssists(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player tag assist kills in team", " of current game"))
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // The count comes straight from the player's server data, not from the score record, so it is
    // not part of the frozen end-game copy. The server data pointer may be null and is tested
    // last, once the lobby player has been found.
    if (uRow < ZT_Multiplayer_Neighbours::Get().GetLobbyPlayerCount() && RowLobbyPlayer(T, uRow, xPlayer) && xPlayer.pxServerData)
    {
        PrintNumber(xPlayer.pxServerData->m_ucTagAssists);
        return true;
    }
    PrintEmpty();
    return false;
}

// The icon of the mapping row's player, from its client player info, added
// to the list-box entry; false when out of range.
template <unsigned int T>
bool Cmd_PopulatePlayerIcon(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Populate players icon in team", " of current game"))
        return true;
    if (!InRange(T, uRow))
        return false;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    // The row indexes the player mapping here, not the score records. The two are sorted
    // separately, so the same row number can mean one player for this icon and another for
    // GetPlayerName.
    unsigned int const uGuid = ZT_Multiplayer_ScoreBoard::GetTeam(T)->GetPlayerMapping(uRow);
    unsigned int uTexture = 0;
    float afCoords[4] = {};
    // The texture and coordinates are used only if GetPlayerIcon reports success. A missing player
    // or icon adds nothing to the list box, yet the command still returns true because the row was
    // in range.
    if (uGuid != ZT_Multiplayer_Team::kuNoPlayer && rxWorld.GetPlayerIcon(uGuid, uTexture, afCoords))
        rxWorld.AddRowIcon(uTexture, afCoords);
    return true;
}

// The row's rank icon from its lobby data; the rank image blanked (false)
// without data or icon.
template <unsigned int T>
bool Cmd_PopulatePlayerRankIcon(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Lobby_Player_Data const* const pxData = ZT_Multiplayer_Team::GetPlayerDataFromTeam(T, uRow);
    // Ranks are shown from 1 upwards, so a stored rank of 0 is raised to 1 and a rank of 7 stays
    // 7. Missing data and a failed ShowRankIcon both fall through to the blank image, which
    // replaces any icon the image showed before.
    if (pxData && rxWorld.ShowRankIcon(pxData->m_ucRank < 1 ? 1u : pxData->m_ucRank))
        return true;
    rxWorld.ShowBlankImage();
    return false;
}

template <unsigned int T>
bool Cmd_IsPlayerLongestShot(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Return true if players longest shot in team",
             " is the greatest of all players, regardless of teams."))
        return true;
    if (!InRange(T, uRow))
        return false;
    // Without a lobby this returns true and prints nothing, before the two distances are looked
    // up.
    if (!ZT_Multiplayer_Neighbours::Get().HasLobby())
        return true;
    float const fRecord = ZT_Multiplayer_ScoreBoard::GetLongestShotDistance();
    float const fDelta = ZT_Multiplayer_ScoreBoard::GetLongestShotFromScoreBoard(T, uRow) - fRecord;
    // The record must be above zero, or players who have not yet hit anything would all match a
    // record of 0. The tolerance is tiny: from 16 upwards neighbouring floats lie further apart
    // than 0.000001, so a shot of 52.3 has to equal the record exactly. Players who share the
    // record all print 1.
    return PrintFlag(fRecord > 0.0f && fDelta < 0.000001f && fDelta > -0.000001f);
}

template <unsigned int T>
bool Cmd_GetPlayerLongestShot(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "List player longest shot in team", " of current game"))
        return true;
    Score const* const pxEntry = ValidEntry(T, uRow);
    if (!pxEntry)
    {
        PrintEmpty();
        return false;
    }
    // Prints one decimal, so 52.37 becomes 52.4. The cast spells out the promotion to double that
    // a variadic call makes anyway.
    Tolva_CommandConsole::Printf("%.1f", static_cast<double>(pxEntry->fLongestShot));
    return true;
}

template <unsigned int T>
bool Cmd_IsPlayerEliminated(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf("Is the player of team %u eliminated?", T);
        return true;
    }
    if (!InRange(T, uRow))
        return PrintFlag(false);
    // The limit is cast to int because lives used is signed and starts at -1. With three lives,
    // three used prints 1 and two used prints 0; an unset -1 does not match.
    int const iLives = static_cast<int>(ZT_Multiplayer_Neighbours::Get().GetNumberOfLMSLives());
    return PrintFlag(ZT_Multiplayer_ScoreBoard::GetLivesUsedFromScoreBoard(T, uRow) == iLives);
}

template <unsigned int T>
bool Cmd_IsPlayerHost(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Return true if the player of team ", " is hosting the game"))
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    if (RowLobbyPlayer(T, uRow, xPlayer))
        return PrintFlag(xPlayer.bHost);
    // Unlike the other flag commands, a row without a lobby player prints 0 and also returns
    // false, so the return value of PrintFlag is dropped here.
    PrintFlag(false);
    return false;
}

template <unsigned int T>
bool Cmd_PopulatePlayerRankNumber(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Lobby_Player_Data const* const pxData = ZT_Multiplayer_Team::GetPlayerDataFromTeam(T, uRow);
    // Both tests are needed: the number is read from the lobby data, while ValidEntry makes sure
    // that the row itself has a player.
    if (!ValidEntry(T, uRow) || !pxData)
    {
        PrintEmpty();
        return false;
    }
    // At least two digits, with the same floor of 1 as the rank icon: 0 prints "01", 7 prints "07"
    // and 12 prints "12".
    Tolva_CommandConsole::Printf("%02d", pxData->m_ucRank < 1 ? 1 : pxData->m_ucRank);
    return true;
}

template <unsigned int T>
bool Cmd_GetIsPartyMember(unsigned int, bool, bool bHelp)
{
    return bHelp || PrintFlag(false);
}

template <unsigned int T>
bool Cmd_GetIsMicAttached(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // The microphone, talking and muted commands share this pattern. The field is read only after
    // RowLobbyPlayer has filled xPlayer, and an out-of-range row or a missing lobby player prints
    // 0 and returns true.
    return PrintFlag(RowLobbyPlayer(T, uRow, xPlayer) && xPlayer.bMicAttached);
}

template <unsigned int T>
bool Cmd_GetIsPlayerTalking(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    return PrintFlag(RowLobbyPlayer(T, uRow, xPlayer) && xPlayer.bTalking);
}

template <unsigned int T>
bool Cmd_GetIsPlayerMuted(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    return PrintFlag(RowLobbyPlayer(T, uRow, xPlayer) && xPlayer.bMuted);
}

// The row's player as a client player info sees it, in range (an empty
// row has no player); false without one.
bool RangeClient(unsigned int uTeam, unsigned int uRow, ZT_Multiplayer_Neighbours::ClientPlayer& rxOut)
{
    // The guid is compared with 999 before the lookup, so GetClientPlayer is never asked here for
    // the guid that means no player. rxOut holds a player only when the result is true.
    Score const* const pxEntry = InRange(uTeam, uRow) ? ZT_Multiplayer_ScoreBoard::GetTeam(uTeam)->GetCurrentEntry(uRow) : nullptr;
    return pxEntry && pxEntry->uGuid != 999 && ZT_Multiplayer_Neighbours::Get().GetClientPlayer(pxEntry->uGuid, rxOut);
}

// The comparisons are strictly greater, so a streak counts from the fifth kill: 4 is not enough
// and 5 is. The kill-streak flag and icon 3 of SpecialIconVisibility share this limit and so
// switch together.
constexpr unsigned int kuKillStreakAbove = 4;

template <unsigned int T>
bool Cmd_GetIsPlayerInKillStreak(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    // The tests run from left to right, and xPlayer is read only once RangeClient has filled it. A
    // player without an actor is never shown on a streak, whatever the streak count says.
    return PrintFlag(ZT_Multiplayer_Neighbours::Get().HasLobby() && RangeClient(T, uRow, xPlayer) && xPlayer.bHasActor &&
                     xPlayer.uKillStreak > kuKillStreakAbove);
}

// 1 rival, 2 victim, 3 on a kill streak, else 0; false without output when
// out of range.
template <unsigned int T>
bool Cmd_SpecialIconVisibility(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function prints different numbers if the player is a rival/victim/on-killstreak");
        return true;
    }
    if (!InRange(T, uRow))
        return false;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer, xLocal;
    int iIcon = 0;
    // The local player's info has to exist for an icon to be chosen, although none of its fields
    // is read afterwards; if the lookup fails the row prints 0.
    if (rxWorld.HasLobby() && RangeClient(T, uRow, xPlayer) && xPlayer.bHasActor && rxWorld.GetClientPlayer(rxWorld.GetLocalPlayerGuid(), xLocal))
    {
        // The order sets the priority, since only one icon can be shown: a rival who is also on a
        // streak of 6 prints 1, and the streak shows only for a player who is neither rival nor
        // victim.
        if (xPlayer.bRival)
            iIcon = 1;
        else if (xPlayer.bVictim)
            iIcon = 2;
        else if (xPlayer.uKillStreak > kuKillStreakAbove)
            iIcon = 3;
    }
    PrintNumber(iIcon);
    return true;
}

// The lobby player's ping band (0 without a lobby player); false without
// output when out of range.
template <unsigned int T>
bool Cmd_PingIconVisibility(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints different numbers depending on the play ping");
        return true;
    }
    if (!InRange(T, uRow))
        return false;
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // Prints the band the lobby player already carries, not the latency in figures. In contrast to
    // GetPlayerLatency, a row in range without a lobby player still prints something here.
    PrintNumber(RowLobbyPlayer(T, uRow, xPlayer) ? xPlayer.iLatencyQuantised : 0);
    return true;
}

template <unsigned int T>
bool Cmd_GetIsPlayerInGame(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf("Get the in-game status of player in team %u", T);
        return true;
    }
    ZT_Lobby_Player_Data const* const pxData = ZT_Multiplayer_Team::GetPlayerDataFromTeam(T, uRow);
    unsigned int const uState = pxData ? pxData->m_ucLevelPlayState : 0u;
    // A row without lobby data counts as in the game and prints 1; the 0 given to uState in that
    // case decides nothing, as !pxData is tested first. With data, only the states 10, 13 and 14
    // print 1.
    return PrintFlag(!pxData || uState == 10 || uState == 13 || uState == 14);
}

// The row's player as a client player info sees it; false without one.
bool RowClient(unsigned int uTeam, unsigned int uRow, ZT_Multiplayer_Neighbours::ClientPlayer& rxOut)
{
    // Applies the same tests as RangeClient, through ValidEntry, so both helpers give the same
    // answer for the same row.
    Score const* const pxEntry = ValidEntry(uTeam, uRow);
    return pxEntry && ZT_Multiplayer_Neighbours::Get().GetClientPlayer(pxEntry->uGuid, rxOut);
}

template <unsigned int T>
bool Cmd_IsPlayerDead(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Is the player dead ", " of current game"))
        return true;
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    // Death is judged by the actor's health, so a player without an actor prints 0 and not 1.
    // Outside a match in progress the answer is 0 for any row.
    return PrintFlag(ZT_Multiplayer_Game::IsMatchInProgress() && RowClient(T, uRow, xPlayer) && xPlayer.bHasActor && xPlayer.fHealth <= 0.0f);
}

template <unsigned int T>
bool Cmd_IsPlayerAwaitingInitialSpawn(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Is the player awaiting their initial spawn ", " of current game"))
        return true;
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    // bInitialSpawn is false until the first spawn, hence the negation. RowClient has to succeed
    // first, so a row without client info prints 0 and is not reported as waiting.
    return PrintFlag(ZT_Multiplayer_Game::IsMatchInProgress() && RowClient(T, uRow, xPlayer) && !xPlayer.bInitialSpawn);
}

template <unsigned int T>
bool Cmd_IsPlayerIncapacitated(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf("Is the player of team %u incapacitated?", T);
        return true;
    }
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    // There is no test for a match in progress here, unlike IsPlayerDead, so the flag is reported
    // as long as the player has an actor.
    return PrintFlag(RowClient(T, uRow, xPlayer) && xPlayer.bHasActor && xPlayer.bIncapacitated);
}

template <unsigned int T>
bool Cmd_IsPlayerIncapacitatedAndAlive(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf("Is the player of team %u incapacitated but still alive?", T);
        return true;
    }
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    // The health test is the only difference from IsPlayerIncapacitated: an incapacitated actor at
    // health 0 prints 1 there and 0 here.
    return PrintFlag(RowClient(T, uRow, xPlayer) && xPlayer.bHasActor && xPlayer.bIncapacitated && xPlayer.fHealth > 0.0f);
}

// ".IsLocalPlayer" (bDefault false) and ".IsDefault": nothing (true)
// without a lobby, player info or actor; "0" for an empty row.
template <unsigned int T, bool DEFAULT>
bool Cmd_IsLocalOrDefault(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, DEFAULT ? "Is the player neither dead or local " : "Is the player local ", " of current game"))
        return true;
    if (!InRange(T, uRow))
        return false;
    // The empty row is handled before the lookup so that it prints 0. Left to the next test, it
    // would fail in RowClient and end up printing nothing.
    if (!ValidEntry(T, uRow))
        return PrintFlag(false);
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    if (!ZT_Multiplayer_Neighbours::Get().HasLobby() || !RowClient(T, uRow, xPlayer) || !xPlayer.bHasActor)
        return true;
    // No player gets 1 from both commands, because IsDefault demands a player who is not local.
    // Another player who is dead gets 0 from both.
    return PrintFlag(DEFAULT ? (!xPlayer.bLocal && xPlayer.fHealth > 0.0f) : xPlayer.bLocal);
}

// Prints which row layout to use: 2 for the local player, 1 for another player in play state 10
// who is not alive in the level at the moment, and 0 for the remaining cases, among them an empty
// row or no lobby.
template <unsigned int T>
bool Cmd_Scoreboard_TemplateLookup(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, "Template look up for local team ", " of current game"))
        return true;
    if (!InRange(T, uRow))
        return false;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    Score const* const pxEntry = ValidEntry(T, uRow);
    ZT_Lobby_Player_Data const* const pxData = ZT_Multiplayer_Team::GetPlayerDataFromTeam(T, uRow);
    unsigned int uTemplate = 0;
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    if (!rxWorld.HasLobby() || !pxEntry)
        uTemplate = 0;
    else if (pxEntry->uGuid == rxWorld.GetLocalPlayerGuid())
        uTemplate = 2;
    else if (pxData && pxData->m_ucLevelPlayState == 10 &&
             (!rxWorld.GetClientPlayer(pxEntry->uGuid, xPlayer) || !xPlayer.bHasActor || xPlayer.fHealth <= 0.0f || !xPlayer.bInitialSpawn))
        uTemplate = 1;
    PrintNumber(static_cast<int>(uTemplate));
    return true;
}

template <unsigned int T, unsigned int K>
bool Cmd_Listbox_PopulateScoreboardColumn(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function populates the scoreboard by column");
        return true;
    }
    if (!InRange(T, uRow))
    {
        PrintEmpty();
        return false;
    }
    // The column's command is called as an ordinary row request, with both help flags false, so it
    // prints its value and not its help text. Its return value is dropped: a row in range returns
    // true even if the column is null or had nothing to print.
    if (Command const pfnColumn = s_apfnColumns[T][K])
        pfnColumn(uRow, false, false);
    return true;
}

template <unsigned int T>
bool Cmd_ScoreboardIsEvenVisibility(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf(L"Function which populates one for even entries, zero for odd");
        return true;
    }
    if (!InRange(T, uRow))
        return false;
    // Rows count from zero, so the first row prints 1, the second 0 and the third 1.
    PrintNumber(uRow % 2 == 0 ? 1 : 0);
    return true;
}

template <unsigned int T>
bool Cmd_ShouldUpdateListbox(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf(L"Prints true if the listbox should be updated");
        return true;
    }
    // Only reads the timer and never resets it, so several list boxes can ask in turn and get the
    // same answer. The timer is shared by both teams, so T makes no difference to the result.
    PrintNumber(ZT_Multiplayer_Team::s_fGUIUpdateTimer < 0.0f ? 1 : 0);
    return true;
}

template <unsigned int T>
bool Cmd_Elimination_PlayerLivesRemaining(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    int const iLives = static_cast<int>(ZT_Multiplayer_Neighbours::Get().GetNumberOfLMSLives());
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(T);
    if (!pxTeam || !InRange(T, uRow))
    {
        // Without a team or a row in range the full number of lives is printed, as for a player
        // who has used none.
        PrintNumber(iLives);
        return true;
    }
    // The row counts elimination statuses, which are sorted differently from the scores. The
    // status gives the guid and the guid gives the score row, where the lives used are kept. With
    // 5 lives and 2 used this prints 3.
    unsigned int const uIndex = pxTeam->GetIndexOf(pxTeam->GetPlayerFromEliminationStatus(uRow));
    PrintNumber(iLives - ZT_Multiplayer_ScoreBoard::GetLivesUsedFromScoreBoard(T, uIndex));
    return true;
}

template <unsigned int T>
bool Cmd_Elimination_NumActivePlayers(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(T);
    // A team that does not exist prints 0 players.
    PrintNumber(pxTeam ? static_cast<int>(pxTeam->GetNumActiveEliminationPlayers()) : 0);
    return true;
}

// ".IsPlayerMarkerInScreen" and ".IsLocalPlayerLookingAtPlayer": the flag
// of the live mapping's row; false without output when out of range.
template <unsigned int T, bool LOOKING>
bool Cmd_MarkerFlag(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (Help(bNoArg, bHelp, T, LOOKING ? "List if local player is in looking at the player on team " : "List if player is in local players view on team ",
             " of current game"))
        return true;
    if (!InRange(T, uRow))
        return false;
    // The row is an index into the mapping, as for the player icon, so it follows the mapping's
    // order and not the order of the scores. A null mapping entry prints 0.
    ZT_Team_Player_Mapping_Data const* const pxMapping = ZT_Multiplayer_ScoreBoard::GetTeam(T)->GetPlayerMappingData(uRow);
    return PrintFlag(pxMapping && (LOOKING ? pxMapping->ucLookingAt : pxMapping->ucMarkerOnScreen) != 0);
}

// The guid of elimination status i; no player past the eight statuses.
unsigned int EliminationPlayer(unsigned int uTeam, unsigned int uIndex)
{
    // The limit of 7 is checked here because InRange only knows the player count.
    // Cmd_Elimination_PopulateRankIcon calls this without InRange and relies on the null and limit
    // tests for any row it is given.
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(uTeam);
    return pxTeam && uIndex <= 7 ? pxTeam->GetPlayerFromEliminationStatus(uIndex) : ZT_Multiplayer_Team::kuNoPlayer;
}

template <unsigned int T>
bool Cmd_Elimination_TemplateLookup(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    if (!InRange(T, uRow))
        return PrintFlag(false);
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    unsigned int const uGuid = EliminationPlayer(T, uRow);
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    int iTemplate = 0;
    // Prints 2 for the local player, 1 for another player, and 0 while the status has no player,
    // the lookup fails or the player has not yet spawned for the first time. The guid is compared
    // last, once the player is known to be in play.
    if (uGuid != ZT_Multiplayer_Team::kuNoPlayer && rxWorld.GetClientPlayer(uGuid, xPlayer) && xPlayer.bInitialSpawn)
        iTemplate = uGuid == rxWorld.GetLocalPlayerGuid() ? 2 : 1;
    PrintNumber(iTemplate);
    return true;
}

// The rank icon of elimination status i's player; the default image when
// there is no player, no lobby data or no icon.
template <unsigned int T>
bool Cmd_Elimination_PopulateRankIcon(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    unsigned int const uGuid = EliminationPlayer(T, uRow);
    // An empty status names no row (the row lookup would answer row 0).
    ZT_Lobby_Player_Data const* const pxData =
        uGuid == ZT_Multiplayer_Team::kuNoPlayer
            ? nullptr
            : ZT_Multiplayer_Team::GetPlayerDataFromTeam(T, ZT_Multiplayer_ScoreBoard::GetIndexInTeam(T, uGuid));
    // The "||" keeps pxData from being read when it is null. In contrast to the scoreboard's rank
    // icon, a failure shows the default image and not a blank one, and the command returns true
    // either way.
    if (!pxData || !rxWorld.ShowRankIcon(pxData->m_ucRank < 1 ? 1u : pxData->m_ucRank))
        rxWorld.ShowDefaultImage();
    return true;
}

// 0 eliminated, 1 waiting to respawn with a spawn priority, else 2.
template <unsigned int T>
bool Cmd_Elimination_PlayerStatus(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    if (!InRange(T, uRow))
    {
        PrintNumber(2);
        return true;
    }
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(T);
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    unsigned int const uGuid = EliminationPlayer(T, uRow);
    // Rows past the eight statuses get priority 0, so they can never print 1 below.
    int const iPriority = uRow <= 7 ? pxTeam->GetSpawnPriorityFromEliminationStatus(uRow) : 0;
    int const iLives = static_cast<int>(rxWorld.GetNumberOfLMSLives());
    ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
    bool const bHasInfo = rxWorld.GetClientPlayer(uGuid, xPlayer);
    int iStatus = 2;
    // The lives are compared first, so a player with none left prints 0 whatever the actor is
    // doing. With 3 lives, 3 used gives 0; 2 used, dead and with priority 1 gives 1; 2 used and
    // alive gives 2.
    if (ZT_Multiplayer_ScoreBoard::GetLivesUsedFromScoreBoard(T, pxTeam->GetIndexOf(uGuid)) == iLives)
        iStatus = 0;
    else if (!bHasInfo || (xPlayer.bInitialSpawn && (!xPlayer.bHasActor || xPlayer.fHealth <= 0.0f)))
        iStatus = iPriority != 0 ? 1 : 2;
    PrintNumber(iStatus);
    return true;
}

// 1 for a player of elimination status i whose actor spawned again (a life
// already used) no more than 3 s ago on the server's clock.
template <unsigned int T>
bool Cmd_Elimination_PlayerJustSpawned(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(T);
    bool bJustSpawned = false;
    if (pxTeam && InRange(T, uRow))
    {
        ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
        unsigned int const uGuid = EliminationPlayer(T, uRow);
        ZT_Multiplayer_Neighbours::ClientPlayer xPlayer;
        // A negative spawn time is ignored, and at least one life must have been used, so the
        // first spawn of the match does not show as a return.
        if (uGuid != ZT_Multiplayer_Team::kuNoPlayer && rxWorld.GetClientPlayer(uGuid, xPlayer) && xPlayer.bHasActor &&
            xPlayer.fSpawnTime >= 0.0f && ZT_Multiplayer_ScoreBoard::GetLivesUsedFromScoreBoard(T, pxTeam->GetIndexOf(uGuid)) != 0)
            bJustSpawned = rxWorld.GetServerTime() - xPlayer.fSpawnTime <= kfJustSpawnedWindow;
    }
    PrintNumber(bJustSpawned ? 1 : 0);
    return true;
}

// Column-only commands: false without output when out of range, true
// without output for an empty row.
template <unsigned int T, int (*VALUE)(Score const&)>
bool ColumnCommand(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    if (!InRange(T, uRow))
        return false;
    // An empty row prints nothing at all, where NumberCommand would give the empty output and
    // return false.
    if (Score const* const pxEntry = ValidEntry(T, uRow))
        PrintNumber(VALUE(*pxEntry));
    return true;
}

template <unsigned int T>
bool Cmd_GetPlayerKillDeathRatio(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    if (!InRange(T, uRow))
        return false;
    if (Score const* const pxEntry = ValidEntry(T, uRow))
    {
        // Fewer than two deaths divide by 1, which avoids a division by zero and also covers the
        // -1 of an unset counter. 5 kills with 0 deaths print 5.0, and 7 kills with 2 deaths print
        // 3.5.
        float const fDeaths = pxEntry->iDeaths < 2 ? 1.0f : static_cast<float>(pxEntry->iDeaths);
        Tolva_CommandConsole::Printf("%.1f", static_cast<double>(static_cast<float>(pxEntry->iKills) / fDeaths));
    }
    return true;
}

int ExperienceOf(Score const& rx) { return rx.iExperience; }
// Yields a separate function for each counter index, so that one template can serve as the VALUE
// argument for all of them. The index is not checked and has to stay below kuCounters.
template <unsigned int C>
int CounterOf(Score const& rx)
{
    return rx.aiCounters[C];
}

// A command that takes a row. It is kept apart from BoolCommand because the callbacks have
// different signatures, and AddCmd is handed the one or the other.
struct UnsignedCommand
{
    wchar_t const* wszSuffix;
    Command pfnCallback;
};
// A command without a row, whose callback gets only the help flag. In kaxSizing the name field
// holds the complete console name and not just an ending.
struct BoolCommand
{
    wchar_t const* wszSuffix;
    bool (*pfnCallback)(bool);
};

// The team is a template argument because a console callback receives no team number: each team
// needs functions of its own with the number built in. Both instances have the same suffixes in
// the same order, and GetNumTeamCommands and GetTeamCommandName depend on that, since they read
// only Family<0>.
template <unsigned int T>
struct Family
{
    // Each suffix becomes part of a console name, so changing its text renames the command. The
    // position counts too: AddFamily looks up entry 0 to see whether the family is registered, and
    // GetTeamCommandName numbers the commands in this order.
    static constexpr UnsignedCommand kaxUnsigned[] = {
        {L".GetTeamSize", &Cmd_GetTeamSize<T>},
        {L".GetTeamPoints", &Cmd_GetTeamPoints<T>},
        {L".GetPlayerName", &Cmd_GetPlayerName<T>},
        {L".GetPlayerScore", &Cmd_GetPlayerScore<T>},
        {L".GetPlayerKills", &Cmd_GetPlayerKills<T>},
        {L".GetPlayerDeaths", &Cmd_GetPlayerDeaths<T>},
        {L".GetPlayerTagsCollected", &Cmd_GetPlayerTagsCollected<T>},
        {L".GetPlayerTagsLost", &Cmd_GetPlayerTagsLost<T>},
        {L".GetPlayerLatency", &Cmd_GetPlayerLatency<T>},
        {L".GetPlayerTagAssists", &Cmd_GetPlayerTagAssists<T>},
        {L".PopulatePlayerIcon", &Cmd_PopulatePlayerIcon<T>},
        {L".IsPlayerLongestShot", &Cmd_IsPlayerLongestShot<T>},
        {L".GetPlayerLongestShot", &Cmd_GetPlayerLongestShot<T>},
        {L".IsPlayerMarkerInScreen", &Cmd_MarkerFlag<T, false>},
        {L".IsLocalPlayerLookingAtPlayer", &Cmd_MarkerFlag<T, true>},
        {L".IsPlayerDead", &Cmd_IsPlayerDead<T>},
        {L".IsPlayerAwaitingInitialSpawn", &Cmd_IsPlayerAwaitingInitialSpawn<T>},
        {L".IsPlayerIncapacitated", &Cmd_IsPlayerIncapacitated<T>},
        {L".IsPlayerIncapacitatedAndAlive", &Cmd_IsPlayerIncapacitatedAndAlive<T>},
        {L".IsPlayerEliminated", &Cmd_IsPlayerEliminated<T>},
        {L".IsPlayerHost", &Cmd_IsPlayerHost<T>},
        {L".IsLocalPlayer", &Cmd_IsLocalOrDefault<T, false>},
        {L".IsDefault", &Cmd_IsLocalOrDefault<T, true>},
        {L".ScoreboardTemplateLookup", &Cmd_Scoreboard_TemplateLookup<T>},
        {L".PopulatePlayerRankIcon", &Cmd_PopulatePlayerRankIcon<T>},
        {L".PopulatePlayerRankNumber", &Cmd_PopulatePlayerRankNumber<T>},
        {L".GetIsPartyMemeber", &Cmd_GetIsPartyMember<T>},
        {L".GetIsMicAttached", &Cmd_GetIsMicAttached<T>},
        {L".GetIsPlayerTalking", &Cmd_GetIsPlayerTalking<T>},
        {L".GetIsPlayerMuted", &Cmd_GetIsPlayerMuted<T>},
        {L".GetIsPlayerInKillStreak", &Cmd_GetIsPlayerInKillStreak<T>},
        {L".GetIsPlayerInGame", &Cmd_GetIsPlayerInGame<T>},
        {L".Column0.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 0>},
        {L".Column1.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 1>},
        {L".Column2.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 2>},
        {L".Column3.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 3>},
        {L".Column4.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 4>},
        {L".Column5.Populate", &Cmd_Listbox_PopulateScoreboardColumn<T, 5>},
        {L".SpecialIconVisibility", &Cmd_SpecialIconVisibility<T>},
        {L".PingIconVisibility", &Cmd_PingIconVisibility<T>},
        {L".IsEven", &Cmd_ScoreboardIsEvenVisibility<T>},
        {L".EliminationTemplateLookup", &Cmd_Elimination_TemplateLookup<T>},
        {L".EliminationPopulationRankIcon", &Cmd_Elimination_PopulateRankIcon<T>},
        {L".EliminationPlayerStatus", &Cmd_Elimination_PlayerStatus<T>},
        {L".EliminationPlayerLivesRemaining", &Cmd_Elimination_PlayerLivesRemaining<T>},
        {L".EliminationPlayerJustSpawned", &Cmd_Elimination_PlayerJustSpawned<T>},
    };
    // GetTeamCommandName numbers these after the row commands, so a new row command moves their
    // indices up by one.
    static constexpr BoolCommand kaxBool[] = {
        {L".IsLocalPlayerTeam", &Cmd_IsLocalPlayerTeam<T>},
        {L".ShouldUpdate", &Cmd_ShouldUpdateListbox<T>},
        {L".EliminationNumActivePlayers", &Cmd_Elimination_NumActivePlayers<T>},
    };

    // The order is repeated in the array in Column and in the constants kuKills to kuLongest. A
    // new kind has to take the same position in all three, or a column prints another statistic
    // than its mode asks for.
    enum COLUMN : unsigned int
    {
        KILLS,
        DEATHS,
        SCORE,
        XP,
        ASSISTS,
        KD,
        DOWNS,
        REVIVES,
        CAPTURES,
        RETURNS,
        CONTROLS,
        DEFENDS,
        ELIMINATIONS,
        RESPAWNS,
        LONGEST,
    };
    // The kind is not checked against the array, so it must be one of the 15 listed values. The
    // callers pass only the constants kuKills to kuLongest, directly or through kaxModeColumns.
    static Command Column(unsigned int uKind)
    {
        static constexpr Command kapfn[] = {
            &Cmd_GetPlayerKills<T>,
            &Cmd_GetPlayerDeaths<T>,
            &Cmd_GetPlayerScore<T>,
            &ColumnCommand<T, &ExperienceOf>,
            &ColumnCommand<T, &CounterOf<Score::ASSISTS>>,
            &Cmd_GetPlayerKillDeathRatio<T>,
            &ColumnCommand<T, &CounterOf<Score::DOWNS>>,
            &ColumnCommand<T, &CounterOf<Score::REVIVES>>,
            &ColumnCommand<T, &CounterOf<Score::CAPTURES>>,
            &ColumnCommand<T, &CounterOf<Score::RETURNS>>,
            &ColumnCommand<T, &CounterOf<Score::CONTROLS>>,
            &ColumnCommand<T, &CounterOf<Score::DEFENDS>>,
            &ColumnCommand<T, &CounterOf<Score::ELIMINATIONS>>,
            &ColumnCommand<T, &CounterOf<Score::RESPAWNS>>,
            &Cmd_GetPlayerLongestShot<T>,
        };
        return kapfn[uKind];
    }
};

// Columns 1 to 4 (kinds of Family::COLUMN) and their headers, per mode.
struct ModeColumns
{
    unsigned int uMode;
    // Entry k goes to column k + 1; columns 0 and 5 are the same in all modes and are not listed.
    unsigned int auKinds[4];
    // Matched to auKinds by position. The id cannot be worked out from the kind: kuScore goes with
    // 0xCA61FC15 in mode 1 and with 0x44B26CBD in mode 4, so both arrays have to be edited
    // together.
    unsigned int auHeaders[4];
};
// The values of Family::COLUMN again, outside the template, so that the mode table need not name a
// team. They have to stay equal to that enum.
constexpr unsigned int kuKills = 0, kuDeaths = 1, kuScore = 2, kuXP = 3, kuAssists = 4, kuKD = 5, kuDowns = 6, kuRevives = 7;
constexpr unsigned int kuCaptures = 8, kuReturns = 9, kuControls = 10, kuDefends = 11, kuEliminations = 12, kuRespawns = 13;
constexpr unsigned int kuLongest = 14;
// For mode 10, columns 0 to 5 become kills, deaths, experience, captures, returns and longest
// shot. The rows are searched by mode number, so their order has no effect.
constexpr ModeColumns kaxModeColumns[] = {
    {1, {kuDowns, kuDeaths, kuRevives, kuScore}, {0x849C264Fu, 0x11746EA1u, 0x1F8868C2u, 0xCA61FC15u}},
    {4, {kuDeaths, kuScore, kuXP, kuAssists}, {0x11746EA1u, 0x44B26CBDu, 0xCA61FC15u, 0xC63BD2D6u}},
    {6, {kuDeaths, kuScore, kuXP, kuAssists}, {0x11746EA1u, 0x44B26CBDu, 0xCA61FC15u, 0xC63BD2D6u}},
    {8, {kuDeaths, kuScore, kuXP, kuAssists}, {0x11746EA1u, 0x44B26CBDu, 0xCA61FC15u, 0xC63BD2D6u}},
    {5, {kuDeaths, kuScore, kuXP, kuKD}, {0x11746EA1u, 0x44B26CBDu, 0xCA61FC15u, 0xF1F09874u}},
    {7, {kuDeaths, kuScore, kuXP, kuKD}, {0x11746EA1u, 0x44B26CBDu, 0xCA61FC15u, 0xF1F09874u}},
    {10, {kuDeaths, kuXP, kuCaptures, kuReturns}, {0x11746EA1u, 0xCA61FC15u, 0xAA593DF3u, 0x66BE1C5Du}},
    {11, {kuDeaths, kuXP, kuCaptures, kuControls}, {0x11746EA1u, 0xCA61FC15u, 0xAA593DF3u, 0x6A21AECAu}},
    {12, {kuDeaths, kuXP, kuCaptures, kuDefends}, {0x11746EA1u, 0xCA61FC15u, 0xAA593DF3u, 0xAA38ED63u}},
    {13, {kuDeaths, kuXP, kuEliminations, kuRespawns}, {0x11746EA1u, 0xCA61FC15u, 0xA04549F2u, 0x6953D319u}},
};

// Fills one team's commands together with the shared headers. Running it for the second team with
// the same mode writes the same headers again, which changes nothing.
template <unsigned int T>
void InitialiseTeamScoreBoardColumnCommands(unsigned int uMode)
{
    // The fixed columns are written before the mode table is searched, so a mode can replace
    // column 1: mode 1 turns deaths into downs there and moves deaths to column 2. A mode that is
    // not in the table sets only columns 0, 1 and 5.
    s_apfnColumns[T][0] = Family<T>::Column(kuKills);
    s_apfnColumns[T][1] = Family<T>::Column(kuDeaths);
    s_apfnColumns[T][5] = Family<T>::Column(kuLongest);
    s_auColumnHeaders[0] = 0xD88A400Bu;
    s_auColumnHeaders[1] = 0x11746EA1u;
    s_auColumnHeaders[5] = 0x1B61FB03u;
    for (ModeColumns const& rxMode : kaxModeColumns)
    {
        if (rxMode.uMode != uMode)
            continue;
        for (unsigned int k = 0; k < 4; ++k)
        {
            s_apfnColumns[T][k + 1] = Family<T>::Column(rxMode.auKinds[k]);
            s_auColumnHeaders[k + 1] = rxMode.auHeaders[k];
        }
    }
}

// Console names count teams from 1: team 0 with ".GetTeamSize" gives
// "ZT.Multiplayer.Team1.GetTeamSize". The array reference makes the compiler reject a buffer of
// another size, so the 256 passed on is always its true length.
void MakeName(unsigned int uTeam, wchar_t const* wszSuffix, wchar_t (&awcOut)[256])
{
    Tolva_PrintfToBfr(awcOut, L"%s%d%s", 256, Tolva_ForceNul::Yes, L"ZT.Multiplayer.Team", static_cast<int>(uTeam + 1), wszSuffix);
}

template <unsigned int T>
void AddFamily()
{
    wchar_t awcName[256];
    MakeName(T, Family<T>::kaxUnsigned[0].wszSuffix, awcName);
    // The first command stands for the whole family, so a second call for the same team adds
    // nothing. This works because the commands are added and removed only as a complete set.
    if (Tolva_CommandConsole::CmdExists(awcName))
        return;
    for (UnsignedCommand const& rx : Family<T>::kaxUnsigned)
    {
        MakeName(T, rx.wszSuffix, awcName);
        Tolva_CommandConsole::AddCmd(awcName, rx.pfnCallback);
    }
    for (BoolCommand const& rx : Family<T>::kaxBool)
    {
        MakeName(T, rx.wszSuffix, awcName);
        Tolva_CommandConsole::AddCmd(awcName, rx.pfnCallback);
    }
}

// Builds the names from the same tables as AddFamily, so a command added to a table is also
// removed without further changes here.
template <unsigned int T>
void RemoveFamily()
{
    wchar_t awcName[256];
    for (UnsignedCommand const& rx : Family<T>::kaxUnsigned)
    {
        MakeName(T, rx.wszSuffix, awcName);
        Tolva_CommandConsole::RemoveCmd(awcName);
    }
    for (BoolCommand const& rx : Family<T>::kaxBool)
    {
        MakeName(T, rx.wszSuffix, awcName);
        Tolva_CommandConsole::RemoveCmd(awcName);
    }
}

bool Cmd_HeadersPopulate(unsigned int uColumn, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
    {
        Tolva_CommandConsole::Printf(L"This function populates the column headers");
        return true;
    }
    // The row argument is the column number here. A column past the last returns false without
    // output, and the test also guards the array access on the next line.
    if (uColumn >= ZT_Multiplayer_Team_Console::kuColumns)
        return false;
    // A null text prints nothing, but the command still returns true because the column exists.
    if (wchar_t const* const wszText = ZT_Multiplayer_Neighbours::Get().GetText(s_auColumnHeaders[uColumn]))
        Tolva_CommandConsole::PrintRaw(wszText);
    return true;
}

// WIDGET is the list box's name hash. DIVISOR is 1 for a list of all players and 2 for a list of
// one team, so a mode for 8 players gives 8 or 4 entries. The division drops any remainder.
template <unsigned int WIDGET, unsigned int DIVISOR>
bool Cmd_SetMaxEntries(bool bHelp)
{
    if (bHelp)
        return true;
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    rxWorld.SetListBoxMaxEntries(WIDGET, ZT_GameMode::GetMaxPlayers(rxWorld.GetGameMode()) / DIVISOR);
    return true;
}

// The hash and the divisor are fixed per entry, which gives each list box a callback of its own.
// The four names with Team1 or Team2 divide by 2, the other two by 1.
constexpr BoolCommand kaxSizing[] = {
    {L"ZT.Multiplayer.Scoreboard.SetHUDScoreboardMaxEntries", &Cmd_SetMaxEntries<0xD092BE8Eu, 1>},
    {L"ZT.Multiplayer.Scoreboard.SetInGamePauseScoreboardMaxEntries", &Cmd_SetMaxEntries<0xE5440AE3u, 1>},
    {L"ZT.Multiplayer.Scoreboard.SetHUDTeam1ScoreboardMaxEntries", &Cmd_SetMaxEntries<0x95417E40u, 2>},
    {L"ZT.Multiplayer.Scoreboard.SetInGamePauseTeam1ScoreboardMaxEntries", &Cmd_SetMaxEntries<0xE28A374Eu, 2>},
    {L"ZT.Multiplayer.Scoreboard.SetHUDTeam2ScoreboardMaxEntries", &Cmd_SetMaxEntries<0xC3FC490Cu, 2>},
    {L"ZT.Multiplayer.Scoreboard.SetInGamePauseTeam2ScoreboardMaxEntries", &Cmd_SetMaxEntries<0xB0349910u, 2>},
};
// Shared by AddCmdsAndVars and RemoveCmdsAndVars, so that the name removed is the one that was
// added.
constexpr wchar_t const* kwszHeaders = L"ZT.Multiplayer.Scoreboard.Headers.Populate";
} // namespace
} // namespace ZT_Multiplayer_Team_Console_Local

// The branch turns the run-time number into the compile-time one that the templates need. Teams
// above 1 are ignored without any message, and a repeated call is harmless because AddFamily
// checks first.
void ZT_Multiplayer_Team_Console::AddTeamConsoleCmdsAndVars(unsigned int uTeam)
{
    if (uTeam == 0)
        ZT_Multiplayer_Team_Console_Local::AddFamily<0>();
    else if (uTeam == 1)
        ZT_Multiplayer_Team_Console_Local::AddFamily<1>();
}

// Undoes AddTeamConsoleCmdsAndVars for one team and leaves the other team's commands and the
// shared scoreboard commands in place.
void ZT_Multiplayer_Team_Console::RemoveTeamConsoleCmdsAndVars(unsigned int uTeam)
{
    if (uTeam == 0)
        ZT_Multiplayer_Team_Console_Local::RemoveFamily<0>();
    else if (uTeam == 1)
        ZT_Multiplayer_Team_Console_Local::RemoveFamily<1>();
}

// Adds the commands that belong to no single team. There is no CmdExists test here, unlike in
// AddFamily, so pair each call with RemoveCmdsAndVars.
void ZT_Multiplayer_Team_Console::AddCmdsAndVars()
{
    using namespace ZT_Multiplayer_Team_Console_Local;
    Tolva_CommandConsole::AddCmd(kwszHeaders, &Cmd_HeadersPopulate);
    for (BoolCommand const& rx : kaxSizing)
        Tolva_CommandConsole::AddCmd(rx.wszSuffix, rx.pfnCallback);
}

void ZT_Multiplayer_Team_Console::RemoveCmdsAndVars()
{
    using namespace ZT_Multiplayer_Team_Console_Local;
    Tolva_CommandConsole::RemoveCmd(kwszHeaders);
    for (BoolCommand const& rx : kaxSizing)
        Tolva_CommandConsole::RemoveCmd(rx.wszSuffix);
}

// Has to run before the column and header commands have anything to show, and again whenever the
// mode changes. Both teams get the same mode, which the shared headers depend on.
void ZT_Multiplayer_Team_Console::InitialiseScoreboardColumnCommands(unsigned int uMode)
{
    ZT_Multiplayer_Team_Console_Local::InitialiseTeamScoreBoardColumnCommands<0>(uMode);
    ZT_Multiplayer_Team_Console_Local::InitialiseTeamScoreBoardColumnCommands<1>(uMode);
}

// Null means either an index out of range or a column that has not been set up yet, so test the
// result before calling it.
ZT_Multiplayer_Team_Console::Command ZT_Multiplayer_Team_Console::GetColumnCommand(unsigned int uTeam, unsigned int uColumn)
{
    return uTeam < 2 && uColumn < kuColumns ? ZT_Multiplayer_Team_Console_Local::s_apfnColumns[uTeam][uColumn] : nullptr;
}

// Gives 0 for a column out of range and also for one not yet initialised, so the two cases look
// alike to the caller.
unsigned int ZT_Multiplayer_Team_Console::GetColumnHeader(unsigned int uColumn)
{
    return uColumn < kuColumns ? ZT_Multiplayer_Team_Console_Local::s_auColumnHeaders[uColumn] : 0u;
}

// The count for one team, 46 row commands and 3 without a row, so 49. Family<0> can speak for both
// teams because the tables have the same length.
unsigned int ZT_Multiplayer_Team_Console::GetNumTeamCommands()
{
    using namespace ZT_Multiplayer_Team_Console_Local;
    return static_cast<unsigned int>(std::size(Family<0>::kaxUnsigned) + std::size(Family<0>::kaxBool));
}

// Row commands come first: index 0 is ".GetTeamSize" and index 46 is ".IsLocalPlayerTeam". The
// remainder keeps larger indices inside the second table, so 49 gives ".IsLocalPlayerTeam" again.
// The team number only goes into the text and is not checked.
void ZT_Multiplayer_Team_Console::GetTeamCommandName(unsigned int uTeam, unsigned int uCommand, wchar_t (&awcOut)[256])
{
    using namespace ZT_Multiplayer_Team_Console_Local;
    unsigned int const uUnsigned = static_cast<unsigned int>(std::size(Family<0>::kaxUnsigned));
    wchar_t const* const wszSuffix = uCommand < uUnsigned ? Family<0>::kaxUnsigned[uCommand].wszSuffix
                                                          : Family<0>::kaxBool[(uCommand - uUnsigned) % std::size(Family<0>::kaxBool)].wszSuffix;
    MakeName(uTeam, wszSuffix, awcOut);
}
