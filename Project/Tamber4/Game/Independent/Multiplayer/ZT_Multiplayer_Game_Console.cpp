// The match's "ZT.Multiplayer." and "ZT.COOP." names: the menus and the HUD
// read the running match only through them. Row-0 commands answer true at
// once with a flag set and false for any row but 0.
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_GameMessageSystem.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team_Console.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_WaveComplete.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// The callbacks below reach the match's static fields through these accessors, and AddVars binds
// the console variables to such fields directly. For everything else the callbacks call the
// match's public functions.
struct ZT_Multiplayer_Game_Console
{
    using Game = ZT_Multiplayer_Game;
    static void AddVars();
    static void RemoveVars();
    static wchar_t const* MVPName() { return Game::m_aswzPlayerNameMVP; }
    static float MVPRatio() { return Game::m_fMVPRatio; }
    static bool SkipTimeOut() { return Game::s_bForceSkipMatchEndTimeout; }
    // Once set, Cmd_MatchEndTimeOutRemaining prints 0 whatever time is left.
    static void SetSkipTimeOut() { Game::s_bForceSkipMatchEndTimeout = true; }
    static unsigned int LocalKills() { return Game::s_uLocalKills; }
    static void OpenTeamChange() { Game::m_bRequestTeamChangeMsgBoxOpen = true; }
};

namespace ZT_Multiplayer_Game_Console_Local
{
namespace
{
using Console = ZT_Multiplayer_Game_Console;
using Board = ZT_Multiplayer_ScoreBoard;
constexpr unsigned int kuTextBlueWins = 0x3B6E0A01u, kuTextRedWins = 0x3B6E0A02u, kuTextDraw = 0x3B6E0A03u;
constexpr unsigned int kuTextWin = 0x3B6E0A04u, kuTextLose = 0x3B6E0A05u;

ZT_Multiplayer_Neighbours& World() { return ZT_Multiplayer_Neighbours::Get(); }
bool TeamMode() { return ZT_GameMode::IsTeamBased(World().GetGameMode()); }
// The answer goes out twice, as printed text and as the return value, so a menu can use either.
// Callers written as "bHelp || Flag(...)" print nothing for a help request, because the test stops
// at bHelp.
bool Flag(bool bYes)
{
    Tolva_CommandConsole::PrintRaw(bYes ? L"1" : L"0");
    return bYes;
}
void PrintText(unsigned int uText)
{
    // A text that is not found prints as an empty string, so PrintRaw is not handed a null
    // pointer.
    wchar_t const* const wszText = World().GetText(uText);
    Tolva_CommandConsole::PrintRaw(wszText ? wszText : L"");
}
// Row-0 commands: true at once with a flag, false past row 0.
bool RowZero(unsigned int uRow, bool bNoArg, bool bHelp, bool& rbResult)
{
    // The return value tells the caller to stop, and rbResult is what it should then answer. Row 0
    // with an argument returns false, so the caller goes on to print; row 3 returns true with a
    // result of false, which ends the rows.
    if (bNoArg || bHelp)
    {
        rbResult = true;
        return true;
    }
    rbResult = false;
    return uRow != 0;
}

// The local side: its team in team modes (2 without one).
unsigned int LocalTeam() { return World().GetLocalPlayerTeam(); }
bool LocalHasHighest() { return Board::IsLocalHighestScore(); }
// No winning team counts as level. Together with LocalHasHighest this splits the match into
// winning, drawing and losing.
bool ScoresLevel() { return Board::GetWinningTeam() == Board::kuNoTeam; }

bool Cmd_MVPName(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    Tolva_CommandConsole::PrintRaw(Console::MVPName());
    return true;
}

bool Cmd_MVPScore(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    Tolva_CommandConsole::Printf("%.2f", static_cast<double>(Console::MVPRatio()));
    return true;
}

bool Cmd_MatchEndResultsMessage(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    // There is no team result to name outside team modes, so the text is blanked and the row still
    // counts as answered.
    if (!TeamMode())
    {
        Tolva_CommandConsole::PrintRaw(L"");
        return true;
    }
    ZT_Team_Index const eWinner = Board::GetWinningTeam();
    // Team 1 is blue and team 0 is red. Any other index, kuNoTeam included, reads as a draw.
    PrintText(eWinner == 1 ? kuTextBlueWins : (eWinner == 0 ? kuTextRedWins : kuTextDraw));
    return true;
}

bool Cmd_MatchEndTimeOutRemaining(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    // A skipped timeout prints 0 without asking the match. Otherwise the cast drops any fraction,
    // so 4.9 would print as 4.
    Tolva_CommandConsole::Printf("%d", Console::SkipTimeOut() ? 0 : static_cast<int>(ZT_Multiplayer_Game::GetMatchEndTimeOutRemaining()));
    return true;
}

bool Cmd_MatchEndTimeOutSkip(bool)
{
    Console::SetSkipTimeOut();
    return true;
}

// The end-game states read in this file are 1 for the time limit, 2 for the score limit and 4 for
// a match ended by its host.
bool Cmd_IsTimeLimitReached(bool bHelp) { return bHelp || Flag(ZT_Multiplayer_Game::GetEndGameState() == 1); }
bool Cmd_IsScoreLimitReached(bool bHelp) { return bHelp || Flag(ZT_Multiplayer_Game::GetEndGameState() == 2); }

bool Cmd_LocalScore(unsigned int, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    // The local kills are the fallback. They are printed in a team mode when the player has no
    // team yet, and in other modes when the lobby player or its server data cannot be found.
    int iScore = static_cast<int>(Console::LocalKills());
    if (TeamMode())
    {
        if (LocalTeam() < 2)
            iScore = static_cast<int>(Board::GetTeamPoints(LocalTeam()));
    }
    else
    {
        ZT_Multiplayer_LobbyPlayer xLocal;
        // The server data pointer can be null even when the lobby player is found, so it is tested
        // before the score is read.
        if (World().GetLocalLobbyPlayer(xLocal) && xLocal.pxServerData)
            iScore = xLocal.pxServerData->m_iScore;
    }
    Tolva_CommandConsole::Printf("%d", iScore);
    return true;
}

bool Cmd_OpposingScore(unsigned int, bool bNoArg, bool bHelp)
{
    // Outside team modes the command answers true and prints nothing.
    if (bNoArg || bHelp || !TeamMode())
        return true;
    unsigned int const uLocal = LocalTeam();
    // Takes the highest points among the teams other than the local one. With the local player on
    // team 0 and points of 12 and 9, it prints 9. A player without a team gets 0, because the loop
    // is not entered.
    unsigned int uBest = 0;
    if (uLocal < 2)
        for (ZT_Team_Index e = 0; e < 2; ++e)
            if (e != uLocal && Board::GetTeamPoints(e) > uBest)
                uBest = Board::GetTeamPoints(e);
    Tolva_CommandConsole::Printf("%u", uBest);
    return true;
}

// This and the next two commands cover every case without overlap: holding the highest score is a
// win or a draw depending on whether the scores are level, and not holding it is a loss.
bool Cmd_IsLocalWinning(bool bHelp) { return bHelp || Flag(LocalHasHighest() && !ScoresLevel()); }
bool Cmd_IsLocalDrawing(bool bHelp) { return bHelp || Flag(LocalHasHighest() && ScoresLevel()); }
bool Cmd_IsLocalLosing(bool bHelp) { return bHelp || Flag(!LocalHasHighest()); }

// 0 for a blue (team 1) win, 1 for red (team 0), 2 when level.
int WinnerCode(ZT_Team_Index eTeam) { return eTeam == 1 ? 0 : (eTeam == 0 ? 1 : 2); }

bool Cmd_WinningTeam(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints 0 if blue team winning, 1 if red, 2 if equal");
        return true;
    }
    Tolva_CommandConsole::Printf("%d", WinnerCode(Board::GetWinningTeam()));
    return true;
}

bool Cmd_EliminationRoundWinningTeam(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints 0 if blue team winning, 1 if red, 2 if draw");
        return true;
    }
    // Elimination rounds are read only in last man standing. Any other mode prints 2, the same
    // code as a draw.
    bool const bLMS = World().GetGameMode() == GAMEMODE_LAST_MAN_STANDING;
    Tolva_CommandConsole::Printf("%d", bLMS ? WinnerCode(Board::GetEliminationRoundWinningTeam()) : 2);
    return true;
}

bool Cmd_LocalWinLoseState(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    if (!TeamMode())
    {
        Tolva_CommandConsole::PrintRaw(L"");
        return true;
    }
    // Losing is tested first, so the branches after it can take the local side to have the highest
    // score and need only ask whether it is shared.
    if (!LocalHasHighest())
        PrintText(kuTextLose);
    else if (!ScoresLevel())
        PrintText(kuTextWin);
    else if (World().GetServerTime() - World().GetGameStartTime() > 60.0f)
        PrintText(kuTextDraw);
    else
    {
        // A level score in the first 60 seconds shows the game mode's name instead of a draw. At
        // 45 seconds, or at exactly 60, the name is printed; at 61 it is the draw text. When the
        // mode is not found, text 0 is asked for.
        ZT_GameMode const* const pxMode = ZT_GameMode_System::GetGameMode(World().GetGameMode());
        PrintText(pxMode ? pxMode->GetLocalisedNameText() : 0u);
    }
    return true;
}

bool Cmd_CurrentLeaderName(unsigned int uRow, bool bNoArg, bool bHelp)
{
    bool bResult = false;
    if (RowZero(uRow, bNoArg, bHelp, bResult))
        return bResult;
    ZT_Multiplayer_LobbyPlayer xLeader;
    // In a team mode the leader is a team, and the level test keeps kuNoTeam from being passed to
    // GetTeamName. In other modes it is the first player of sorted list 0, with a blank for a
    // player who is not found or has no name.
    if (TeamMode())
        Tolva_CommandConsole::PrintRaw(ScoresLevel() ? L"" : World().GetTeamName(Board::GetWinningTeam()));
    else if (World().FindLobbyPlayer(Board::GetSortedTeamPlayerGuid(0, 0), xLeader) && xLeader.wszName)
        Tolva_CommandConsole::PrintRaw(xLeader.wszName);
    else
        Tolva_CommandConsole::PrintRaw(L"");
    return true;
}

bool Cmd_CanChangeTeam(bool bHelp) { return bHelp || Flag(ZT_Multiplayer_Game::CanChangeTeam(World().GetLocalPlayerGuid(), 2)); }

bool Cmd_ChangeTeam(bool bHelp)
{
    if (bHelp)
        return true;
    // The same test as Cmd_CanChangeTeam is made again here, so running the command by itself
    // cannot open the box when a change is not allowed. It still answers true in that case.
    if (ZT_Multiplayer_Game::CanChangeTeam(World().GetLocalPlayerGuid(), 2))
    {
        // The request flag is raised before the box opens. The change itself is left to
        // RequestTeamChange, which is handed over as the confirmation's callback.
        Console::OpenTeamChange();
        World().OpenTeamChangeConfirmation(&ZT_Multiplayer_Game::RequestTeamChange);
    }
    return true;
}

bool Cmd_IsCOOPGame(bool bHelp) { return bHelp || Flag(ZT_Multiplayer_Game::IsCOOPGame()); }
// Answers through the return value alone and prints no flag. It is true for a player in a
// co-operative lobby who is not the host.
bool Cmd_ShowCOOPReady(bool bHelp) { return bHelp || (ZT_Multiplayer_Game::IsCOOPGame() && World().HasLobby() && !World().IsHost()); }

// The callback signature has no room for a team, so the team is a template argument: 0 serves the
// Team1 name and 1 the Team2 name. The row is the player's place in that team's sorted list, so
// rows past 0 are valid here.
template <unsigned int T>
bool Cmd_PopulateRivalryStatus(unsigned int uRow, bool bNoArg, bool bHelp)
{
    if (bNoArg || bHelp)
        return true;
    World().PrintRivalryStatus(Board::GetSortedTeamPlayerGuid(T, uRow));
    return true;
}

bool Cmd_VoteKickPlayer(unsigned int, bool, bool) { return true; }

// The head of the local team's respawn queue (999 without one).
unsigned int LocalQueueHead()
{
    // Calling front() on an empty vector is undefined, so the empty test must come first. The
    // commands below depend on 999 meaning that nobody is waiting.
    std::vector<unsigned int> const& rxQueue = ZT_Multiplayer_Game::GetRespawnQueue(LocalTeam());
    return rxQueue.empty() ? 999u : rxQueue.front();
}

bool Cmd_LMSPopulateNextSpawn(bool bHelp)
{
    ZT_Multiplayer_LobbyPlayer xPlayer;
    // An empty queue looks up 999. A failed lookup, a missing name and a help request all print an
    // empty string, which clears the name shown before.
    if (!bHelp && World().FindLobbyPlayer(LocalQueueHead(), xPlayer) && xPlayer.wszName)
        Tolva_CommandConsole::PrintRaw(xPlayer.wszName);
    else
        Tolva_CommandConsole::PrintRaw(L"");
    return true;
}

bool Cmd_LMSShowNextSpawn(bool bHelp)
{
    // Flag stands on the left here, so a help request prints "0" and then answers true, unlike the
    // commands that test bHelp first.
    return Flag(!bHelp && LocalQueueHead() != 999) || bHelp;
}
bool Cmd_LMSIsLocalPlayerNextSpawn(bool bHelp)
{
    // The test against 999 keeps an empty queue from matching a local player whose identifier is
    // also 999.
    return Flag(!bHelp && LocalQueueHead() == World().GetLocalPlayerGuid() && LocalQueueHead() != 999) || bHelp;
}
bool Cmd_LMSIsLocalPlayerAwaitingInitialSpawn(bool bHelp)
{
    ZT_Multiplayer_Neighbours::ClientPlayer xLocal;
    // The lookup has to succeed before bInitialSpawn is read, so a local player with no client
    // record is not reported as waiting.
    return Flag(!bHelp && World().GetClientPlayer(World().GetLocalPlayerGuid(), xLocal) && !xLocal.bInitialSpawn) || bHelp;
}

bool Cmd_ShowHostEndedGameMessage(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Returns true if the game was ended by the host quiting the match.");
        return true;
    }
    // The server itself gets false, so the message appears on the other machines only.
    return Flag(!World().IsServer() && ZT_Multiplayer_Game::GetEndGameState() == 4);
}

// The team icons go into the image being populated; a team icon's
// texture must be loaded.
bool Cmd_PopulateLocalTeamIcon(unsigned int, bool, bool bHelp)
{
    if (bHelp)
        return true;
    ZT_Multiplayer_Neighbours& rxWorld = World();
    if (TeamMode())
    {
        unsigned int const uTeam = LocalTeam();
        // A player without a team leaves the image as it was, and the command still answers true.
        if (uTeam < 2)
            rxWorld.ShowTextureImage(ZT_Multiplayer_Game::GetTeamIconHash(uTeam));
        return true;
    }
    // Outside team modes the local player's rank icon stands in for a team icon. If it cannot be
    // shown, the image is blanked so that no earlier picture stays up, and the answer is false.
    if (rxWorld.ShowRankIcon(rxWorld.GetLocalRank()))
        return true;
    rxWorld.ShowBlankImage();
    return false;
}

bool Cmd_PopulateOpposingTeamIcon(unsigned int, bool, bool bHelp)
{
    if (bHelp)
        return true;
    unsigned int const uTeam = LocalTeam();
    // With the team below 2, 1u - uTeam swaps 0 and 1. For a player on team 2 the unsigned
    // subtraction would wrap to a huge index, so the range test must stay in front of it.
    if (TeamMode() && uTeam < 2)
        World().ShowTextureImage(ZT_Multiplayer_Game::GetOpposingTeamIconHash(1u - uTeam));
    return true;
}

// The first argument is a team number here, not a list row. Without an argument, or with a number
// above 1, the image is left alone.
bool Cmd_PopulateTeamIcon(unsigned int uTeam, bool bNoArg, bool bHelp)
{
    if (bHelp)
        return true;
    if (TeamMode() && !bNoArg && uTeam < 2)
        World().ShowTextureImage(ZT_Multiplayer_Game::GetTeamIconHash(uTeam));
    return true;
}

// Commands come in two callback shapes: this one takes a row or number, a no-argument flag and a
// help flag, while BoolName takes the help flag alone. Each shape needs its own table.
struct UnsignedName
{
    wchar_t const* wszName;
    bool (*pfnCallback)(unsigned int, bool, bool);
};
struct BoolName
{
    wchar_t const* wszName;
    bool (*pfnCallback)(bool);
};
// Registration and removal both walk this table, so a new entry needs no other change. The first
// entry has a second use: AddConsoleCmdsAndVars looks for its name to tell whether the commands
// are already registered.
constexpr UnsignedName kaxUnsigned[] = {
    {L"ZT.Multiplayer.MVPName", &Cmd_MVPName},
    {L"ZT.Multiplayer.MVPScore", &Cmd_MVPScore},
    {L"ZT.Multiplayer.MatchEndResultsMessage", &Cmd_MatchEndResultsMessage},
    {L"ZT.Multiplayer.MatchEndTimeOutRemaining", &Cmd_MatchEndTimeOutRemaining},
    {L"ZT.Multiplayer.CMD.LocalScore", &Cmd_LocalScore},
    {L"ZT.Multiplayer.CMD.RedTeamScore", &Cmd_LocalScore},
    {L"ZT.Multiplayer.CMD.BlueTeamScore", &Cmd_LocalScore},
    {L"ZT.Multiplayer.CMD.GreenTeamScore", &Cmd_LocalScore},
    {L"ZT.Multiplayer.CMD.YellowTeamScore", &Cmd_LocalScore},
    {L"ZT.Multiplayer.CMD.OpposingScore", &Cmd_OpposingScore},
    {L"ZT.Multiplayer.Pop.LocalWinLoseState", &Cmd_LocalWinLoseState},
    {L"ZT.Multiplayer.Pop.CurrentLeaderName", &Cmd_CurrentLeaderName},
    {L"ZT.Multiplayer.PopulateTeam1RivalryStatus", &Cmd_PopulateRivalryStatus<0>},
    {L"ZT.Multiplayer.PopulateTeam2RivalryStatus", &Cmd_PopulateRivalryStatus<1>},
    {L"ZT.Multiplayer.VoteKickPlayer", &Cmd_VoteKickPlayer},
    {L"ZT.Multiplayer.PopulateLocalTeamIcon", &Cmd_PopulateLocalTeamIcon},
    {L"ZT.Multiplayer.PopulateOpposingTeamIcon", &Cmd_PopulateOpposingTeamIcon},
    {L"ZT.Multiplayer.PopulateTeamIcon", &Cmd_PopulateTeamIcon},
};
constexpr BoolName kaxBool[] = {
    {L"ZT.Multiplayer.MatchEndTimeOutSkip", &Cmd_MatchEndTimeOutSkip},
    {L"ZT.Multiplayer.IsTimeLimitReached", &Cmd_IsTimeLimitReached},
    {L"ZT.Multiplayer.IsScoreLimitReached", &Cmd_IsScoreLimitReached},
    {L"ZT.Multiplayer.Vis.IsLocalWinning", &Cmd_IsLocalWinning},
    {L"ZT.Multiplayer.Vis.IsLocalDrawing", &Cmd_IsLocalDrawing},
    {L"ZT.Multiplayer.Vis.IsLocalLosing", &Cmd_IsLocalLosing},
    {L"ZT.Multiplayer.Pop.WinningTeam", &Cmd_WinningTeam},
    {L"ZT.Multiplayer.Pop.EliminationRoundWinningTeam", &Cmd_EliminationRoundWinningTeam},
    {L"ZT.Multiplayer.CanChangeTeam", &Cmd_CanChangeTeam},
    {L"ZT.Multiplayer.ChangeTeam", &Cmd_ChangeTeam},
    {L"ZT.COOP.IsCOOPGame", &Cmd_IsCOOPGame},
    {L"ZT.COOP.ShowCOOPReady", &Cmd_ShowCOOPReady},
    {L"ZT.Multiplayer.LMS.PopulateNextSpawn", &Cmd_LMSPopulateNextSpawn},
    {L"ZT.Multiplayer.LMS.ShowNextSpawn", &Cmd_LMSShowNextSpawn},
    {L"ZT.Multiplayer.LMS.IsLocalPlayerNextSpawn", &Cmd_LMSIsLocalPlayerNextSpawn},
    {L"ZT.Multiplayer.LMS.IsLocalPlayerAwaitingInitialSpawn", &Cmd_LMSIsLocalPlayerAwaitingInitialSpawn},
    {L"ZT.Multiplayer.ShowHostEndedGameMessage", &Cmd_ShowHostEndedGameMessage},
};
// AddVars picks these names by position, so the order is part of the binding: moving a name ties
// it to another field. A name added here also needs its own AddVar line, while RemoveVars picks it
// up by itself.
constexpr wchar_t const* kawszVariables[] = {
    L"ZT.Multiplayer.ChallengePlayer2Present",   L"ZT.Multiplayer.EndGameStatsCalculated",
    L"ZT.Multiplayer.DeathMatchTimerNearlyComplete", L"ZT.Multiplayer.VAR.LocalScore",
    L"ZT.Multiplayer.VAR.OpposingScore",         L"ZT.Multiplayer.VAR.LocalScoreProgress",
    L"ZT.Multiplayer.VAR.OpposingScoreProgress", L"ZT.Multiplayer.VAR.RedTeamScore",
    L"ZT.Multiplayer.VAR.RedTeamScoreProgress",  L"ZT.Multiplayer.VAR.BlueTeamScore",
    L"ZT.Multiplayer.VAR.BlueTeamScoreProgress",
};
} // namespace
} // namespace ZT_Multiplayer_Game_Console_Local

void ZT_Multiplayer_Game_Console::AddVars()
{
    using namespace ZT_Multiplayer_Game_Console_Local;
    // The console is given the addresses of static fields, which last as long as the program, so
    // the pointers stay valid.
    Tolva_CommandConsole::AddVar(kawszVariables[0], &Game::s_bChallengePlayer2Present);
    Tolva_CommandConsole::AddVar(kawszVariables[1], &Game::s_bEndGameStatsCalculated);
    Tolva_CommandConsole::AddVar(kawszVariables[2], &Game::s_bDeathMatchTimerNearlyComplete);
    // Each score is bound with limits of 0 to 9999 and each progress value with 0 to 1. Entries 3
    // and 7 share one field, as do 4 and 9, 5 and 8, and 6 and 10, so both names of a pair read
    // the same value.
    Tolva_CommandConsole::AddVar(kawszVariables[3], &Game::s_auTeamScore[0], 0u, 9999u);
    Tolva_CommandConsole::AddVar(kawszVariables[4], &Game::s_auTeamScore[1], 0u, 9999u);
    Tolva_CommandConsole::AddVar(kawszVariables[5], &Game::s_afTeamScoreProgress[0], 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[6], &Game::s_afTeamScoreProgress[1], 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[7], &Game::s_auTeamScore[0], 0u, 9999u);
    Tolva_CommandConsole::AddVar(kawszVariables[8], &Game::s_afTeamScoreProgress[0], 0.0f, 1.0f);
    Tolva_CommandConsole::AddVar(kawszVariables[9], &Game::s_auTeamScore[1], 0u, 9999u);
    Tolva_CommandConsole::AddVar(kawszVariables[10], &Game::s_afTeamScoreProgress[1], 0.0f, 1.0f);
}

void ZT_Multiplayer_Game_Console::RemoveVars()
{
    for (wchar_t const* wszName : ZT_Multiplayer_Game_Console_Local::kawszVariables)
        Tolva_CommandConsole::RemoveVar(wszName);
}

// The match's own names, then the scoreboard's, the kill feed's, the
// wave-complete list's and the game modes' own.
void ZT_Multiplayer_Game::AddConsoleCmdsAndVars()
{
    using namespace ZT_Multiplayer_Game_Console_Local;
    // One name stands for the whole set, so a repeated call does not register the commands and
    // variables twice. This holds as long as they are added and removed together.
    if (!Tolva_CommandConsole::CmdExists(kaxUnsigned[0].wszName))
    {
        for (UnsignedName const& rx : kaxUnsigned)
            Tolva_CommandConsole::AddCmd(rx.wszName, rx.pfnCallback);
        for (BoolName const& rx : kaxBool)
            Tolva_CommandConsole::AddCmd(rx.wszName, rx.pfnCallback);
        ZT_Multiplayer_Game_Console::AddVars();
        ZT_Multiplayer_Team_Console::AddCmdsAndVars();
        ZT_Multiplayer_Team_Console::AddTeamConsoleCmdsAndVars(0);
        ZT_Multiplayer_Team_Console::AddTeamConsoleCmdsAndVars(1);
        ZT_Multiplayer_GameMessageSystem::AddConsoleCmdsAndVars();
        ZT_Multiplayer_WaveComplete::AddCommands();
    }
    // This is outside the guard, so the game modes are asked to add their names on every call,
    // even when the match's own names are already there.
    TOLVA_TRACED_CALL(ZT_GameMode_System::AddConsoleCmdsAndVars());
}

// Undoes each step of AddConsoleCmdsAndVars, the game modes' names included. With the first
// command name gone, the guard there lets the next call register everything again, so whatever is
// added there must also be removed here.
void ZT_Multiplayer_Game::RemoveConsoleCmdsAndVars()
{
    using namespace ZT_Multiplayer_Game_Console_Local;
    for (UnsignedName const& rx : kaxUnsigned)
        Tolva_CommandConsole::RemoveCmd(rx.wszName);
    for (BoolName const& rx : kaxBool)
        Tolva_CommandConsole::RemoveCmd(rx.wszName);
    ZT_Multiplayer_Game_Console::RemoveVars();
    ZT_Multiplayer_Team_Console::RemoveCmdsAndVars();
    ZT_Multiplayer_Team_Console::RemoveTeamConsoleCmdsAndVars(0);
    ZT_Multiplayer_Team_Console::RemoveTeamConsoleCmdsAndVars(1);
    ZT_Multiplayer_GameMessageSystem::RemoveConsoleCmdsAndVars();
    ZT_Multiplayer_WaveComplete::RemoveCommands();
    ZT_GameMode_System::RemoveConsoleCmdsAndVars();
}
