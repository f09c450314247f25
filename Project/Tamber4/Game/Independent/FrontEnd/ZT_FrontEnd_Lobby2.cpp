/*
 * Answers the front end's console commands about a multiplayer lobby by reading the installed
 * ZT_FrontEnd_Lobby2_Neighbours object afresh on each query. AddConsoleCmdsAndVars binds command
 * names to the static functions of the nested Console struct, which print an answer and return
 * whether the command counts as handled. Those functions lean on the public rules in the middle:
 * slot to player, seconds to the start, and whether a match may start or be readied. The shared
 * state here is the installed source pointer and the selected game-mode index, which the console
 * also reaches as a variable. Two slot mappings live side by side and size their teams
 * differently, so a change to one does not carry over to the other.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2_Voting.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_FrontEnd_Lobby2_Local
{
namespace
{
constexpr unsigned int kuLobbyMenuTextPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuLobbyPlayersJoinedText = 0x6F7F5272u;
// Size in wide characters, not bytes, of the stack buffer the joined-players text is formatted
// into.
constexpr unsigned int kuLobbyTextChars = 256;
// The lobby holds at most this many players: loops over its players stop there.
constexpr unsigned int kuLobbyPlayerBound = 64;
// Null selects the built-in default inside Get. The pointer is not owned: nothing here deletes it.
ZT_FrontEnd_Lobby2_Neighbours* g_pxLobby2Neighbours = nullptr;

// Looked up on each call rather than cached, so a source installed through Set takes effect with
// the next query.
ZT_FrontEnd_Lobby2_Neighbours& LobbyWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }
bool IsAdversarialLobby() { return ZT_GameMode::IsAdversarialMP(LobbyWorld().GetGameMode()); }
unsigned int LobbyPlayerCount()
{
    // Without a lobby the count is 0, so loops over the players do not run and index checks
    // against it fail. With one, a reported 70 players becomes 64.
    unsigned int const uCount = LobbyWorld().HasLobby() ? LobbyWorld().GetPlayerCount() : 0u;
    return uCount < kuLobbyPlayerBound ? uCount : kuLobbyPlayerBound;
}

void PrintLobbyEmpty() { Tolva_CommandConsole::Printf("%s", ""); }
void PrintLobbyFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
// Returns bHelp unchanged, so a command can print its help and leave early in one test. A null
// help text prints nothing but still counts as a help request.
bool LobbyHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// The status line's text of a lobby state; 0 for none.
unsigned int StatusText(unsigned int uState)
{
    // States 2 (kuStatePreGame) and anything above 10 match no branch and fall through to 0, which
    // makes PopulateStatusText return false. State 4, for example, takes the 3 to 6 branch.
    if (uState == 0)
        return 0xFC96016Bu;
    if (uState == 1)
        return 0x17D9FED0u;
    if (uState >= 3 && uState <= 6)
        return 0x855A374Fu;
    if (uState >= 7 && uState <= 10)
        return 0x2FCADA29u;
    return 0;
}

// True for an empty lobby, since no player contradicts it. A player whose record cannot be read is
// passed over, and post game (2) blocks just as being in a game (1) does.
bool AllPlayersOutOfGame()
{
    for (unsigned int u = 0; u < LobbyPlayerCount(); ++u)
    {
        // Declared inside the loop so each pass starts from the default field values and nothing
        // carries over from the previous player.
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (LobbyWorld().GetPlayer(u, xPlayer) && xPlayer.uInGameStatus != 0)
            return false;
    }
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_Local

ZT_FrontEnd_Lobby2_Neighbours& ZT_FrontEnd_Lobby2_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid when no other source is installed.
    static ZT_FrontEnd_Lobby2_Neighbours s_xDefault;
    return ZT_FrontEnd_Lobby2_Local::g_pxLobby2Neighbours ? *ZT_FrontEnd_Lobby2_Local::g_pxLobby2Neighbours : s_xDefault;
}

// Stores the pointer only, so the caller must keep the object alive until another one, or null, is
// set.
void ZT_FrontEnd_Lobby2_Neighbours::Set(ZT_FrontEnd_Lobby2_Neighbours* pxNeighbours) { ZT_FrontEnd_Lobby2_Local::g_pxLobby2Neighbours = pxNeighbours; }

// Without a lobby the local player keeps the first role.
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetLocalOverwatchRole() const
{
    // The array must be exactly 20 bytes, because GetLocalProjectData takes it by reference to an
    // array of that size.
    unsigned char aucData[20] = {};
    return GetLocalProjectData(aucData) ? aucData[0] : 0u;
}
float ZT_FrontEnd_Lobby2_Neighbours::GetServerTime() const { return ZT_Multiplayer_Neighbours::Get().GetServerTime(); }
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetTimeLimitMins() const { return ZT_Settings::s_xGame.m_uTimeLimitMins; }

wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetMenuText(unsigned int uText) const
{
    using ZT_FrontEnd_Lobby2_Local::kuLobbyMenuTextPage;
    // The text is checked before it is fetched, so a missing one comes back as null. The status
    // and joined-players commands rely on that null to return false.
    return Tolva_HashedLocalisedText::IsValidString(kuLobbyMenuTextPage, uText) ? Tolva_HashedLocalisedText::GetString(kuLobbyMenuTextPage, uText)
                                                                                : nullptr;
}

// ---- Slot model ------------------------------------------------------------------------

unsigned int ZT_FrontEnd_Lobby2::GetNumSlotsPerTeamInLobbyPlayerList()
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = LobbyWorld();
    if (!rxWorld.HasLobby())
        return kuNoLobbySlotsPerTeam;
    unsigned int const uTeams = rxWorld.GetTeamCount();
    // Rounds up so that the teams' shares cover the whole list: two teams give (8 + 1) / 2 = 4
    // slots each, three give (8 + 2) / 3 = 3.
    if (IsAdversarialLobby() && uTeams >= 2)
        return (kuAdversarialListSize + uTeams - 1) / uTeams;
    // Rounds down here: 12 players in two teams give 6 slots each. The test for more than one team
    // also keeps a team count of 0 from becoming a divisor.
    return uTeams > 1 ? rxWorld.GetMaxPlayers() / uTeams : rxWorld.GetMaxPlayers();
}

unsigned int ZT_FrontEnd_Lobby2::GetLobbyMaxPlayers()
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = LobbyWorld();
    if (!rxWorld.HasLobby())
        return 0;
    // Uses the same adversarial condition as GetNumSlotsPerTeamInLobbyPlayerList; keep the two in
    // step, or the list's length and its split by team disagree.
    return IsAdversarialLobby() && rxWorld.GetTeamCount() >= 2 ? kuAdversarialListSize : rxWorld.GetMaxPlayers();
}

// Writes both outputs whatever the slot. With 4 slots per team, slot 3 gives team 0, index 3, and
// slot 4 gives team 1, index 0. Only teams 0 and 1 come out, and nothing checks that a player is
// actually there.
void ZT_FrontEnd_Lobby2::RetrievePlayerForPlayerList(unsigned int uSlot, unsigned int& ruTeam, unsigned int& ruIndex)
{
    unsigned int const uPerTeam = GetNumSlotsPerTeamInLobbyPlayerList();
    ruTeam = 0;
    ruIndex = uSlot;
    // With a single team, or a share of 0 slots, the defaults stand: team 0 and the slot itself as
    // index.
    if (ZT_FrontEnd_Lobby2_Local::LobbyWorld().GetTeamCount() > 1 && uPerTeam > 0 && uSlot >= uPerTeam)
    {
        ruTeam = 1;
        ruIndex = uSlot - uPerTeam;
    }
}

void ZT_FrontEnd_Lobby2::RetrieveTeamForPlayerList(unsigned int uSlot, unsigned int& ruTeam)
{
    unsigned int uIndex = 0;
    RetrievePlayerForPlayerList(uSlot, ruTeam, uIndex);
}

// Walks the lobby in its own order and counts only members of the team, so an index is a position
// within the team, not in the lobby. rxOut is left untouched when the function returns false.
bool ZT_FrontEnd_Lobby2::GetTeamPlayerByIndex(unsigned int uTeam, unsigned int uIndex, ZT_FrontEnd_Lobby2_Player& rxOut)
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    unsigned int uInTeam = 0;
    for (unsigned int u = 0; u < LobbyPlayerCount(); ++u)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (!LobbyWorld().GetPlayer(u, xPlayer) || xPlayer.uTeam != uTeam)
            continue;
        // Compares the count before raising it, so index 0 matches the team's first member.
        if (uInTeam++ == uIndex)
        {
            rxOut = xPlayer;
            return true;
        }
    }
    return false;
}

int ZT_FrontEnd_Lobby2::GetPlayerIndexOfSlot(unsigned int uSlot)
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = LobbyWorld();
    unsigned int const uTeams = rxWorld.GetTeamCount();
    if (LobbyPlayerCount() == 0)
        return -1;
    // With no teams or just one, the slot is already the lobby index and only needs its bound
    // checked.
    if (uTeams < 2)
        return uSlot < LobbyPlayerCount() ? static_cast<int>(uSlot) : -1;
    // At least 1, because the group size divides the slot below. It comes from the lobby's maximum
    // even in adversarial modes, unlike GetNumSlotsPerTeamInLobbyPlayerList. With 8 players and
    // two teams the group is 4, so slot 6 means team 1, index 2: that team's third member.
    unsigned int const uGroup = rxWorld.GetMaxPlayers() / uTeams > 1 ? rxWorld.GetMaxPlayers() / uTeams : 1u;
    unsigned int const uTeam = uSlot / uGroup;
    unsigned int const uIndex = uSlot % uGroup;
    unsigned int uInTeam = 0;
    for (unsigned int u = 0; u < LobbyPlayerCount(); ++u)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // The order of the tests matters: uInTeam rises only once the player is read and known to
        // be on the team, so others do not shift the index.
        if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.uTeam == uTeam && uInTeam++ == uIndex)
            return static_cast<int>(u);
    }
    return -1;
}

bool ZT_FrontEnd_Lobby2::GetPlayerOfSlot(unsigned int uSlot, ZT_FrontEnd_Lobby2_Player& rxOut)
{
    int const iPlayer = GetPlayerIndexOfSlot(uSlot);
    // The sign is tested first; otherwise -1 would turn into a huge unsigned index in the cast.
    return iPlayer >= 0 && ZT_FrontEnd_Lobby2_Local::LobbyWorld().GetPlayer(static_cast<unsigned int>(iPlayer), rxOut);
}

// ---- Countdown, start and ready --------------------------------------------------------

unsigned int ZT_FrontEnd_Lobby2::GetMatchCountdownTime()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Local::LobbyWorld();
    float const fStart = rxWorld.GetMatchStartTime();
    // A start time of exactly 0 means none is set. This case is kept apart from 0 seconds left,
    // which is still a countdown and is shown as 00:00.
    if (!rxWorld.HasLobby() || rxWorld.GetLobbyState() != kuStatePreGame || fStart == 0.0f)
        return kuNoCountdown;
    float const fLeft = fStart - rxWorld.GetServerTime();
    // A broken or far-off start time counts as no time left rather than a
    // conversion out of range.
    if (!std::isfinite(fLeft) || fLeft <= 0.0f || fLeft > 1.0e6f)
        return 0;
    // Rounding up keeps the display from reaching 0 before the start: 12.6 seconds left shows 13,
    // and 0.2 shows 1. The bounds above make the cast representable.
    return static_cast<unsigned int>(std::ceil(fLeft));
}

bool ZT_FrontEnd_Lobby2::HasEnoughPlayersToStart()
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = LobbyWorld();
    unsigned int const uMode = rxWorld.GetGameMode();
    unsigned int const uPlayers = LobbyPlayerCount();
    // The count must satisfy both the mode's limits and the lobby's own maximum, whichever is
    // tighter.
    if (!rxWorld.HasLobby() || uPlayers < ZT_GameMode::GetMinPlayers(uMode) || uPlayers > ZT_GameMode::GetMaxPlayers(uMode) ||
        uPlayers > rxWorld.GetMaxPlayers())
        return false;
    // Asking for index 0 of each team tests that no team is empty; the sizes need not be equal.
    if (ZT_GameMode::IsTeamBased(uMode))
        for (unsigned int uTeam = 0; uTeam < rxWorld.GetTeamCount(); ++uTeam)
        {
            ZT_FrontEnd_Lobby2_Player xPlayer;
            if (!GetTeamPlayerByIndex(uTeam, 0, xPlayer))
                return false;
        }
    return AllPlayersOutOfGame();
}

bool ZT_FrontEnd_Lobby2::CanReadyUp()
{
    using namespace ZT_FrontEnd_Lobby2_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = LobbyWorld();
    bool bReady = AllPlayersOutOfGame();
    // Continuing a co-op campaign withholds readiness only while the mode is the campaign itself.
    // Joining a game in progress overrides both this and players still in a game.
    if (rxWorld.IsContinuingCampaignInCoop() && rxWorld.GetGameMode() == GAMEMODE_CAMPAIGN)
        bReady = false;
    return bReady || rxWorld.IsJoiningGameInProgress();
}

// ---- Console -----------------------------------------------------------------------------

struct ZT_FrontEnd_Lobby2::Console
{
    static bool GetLocalPlayerTeam(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_Local;
        if (bHelp)
            return true;
        if (!LobbyWorld().HasLobby())
            return false;
        unsigned int uTeam = 0;
        for (unsigned int u = 0; u < LobbyPlayerCount(); ++u)
        {
            ZT_FrontEnd_Lobby2_Player xPlayer;
            // The search does not stop at a match, so the last local player decides if there are
            // several. With none, team 0 is printed.
            if (LobbyWorld().GetPlayer(u, xPlayer) && xPlayer.bLocal)
                uTeam = xPlayer.uTeam;
        }
        Tolva_CommandConsole::Printf("%d", static_cast<int>(uTeam));
        return true;
    }
    static bool GetPlayerName(unsigned int uIndex, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_Local;
        if (LobbyHelp(bHelp, "Project version of GetPlayerName, updating always"))
            return true;
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // The row is a plain lobby index, not a slot grouped by team as in the rank commands. The
        // bound uses the capped count, and a player without a name is treated like a missing one.
        if (uIndex < LobbyPlayerCount() && LobbyWorld().GetPlayer(uIndex, xPlayer) && xPlayer.wszName)
            Tolva_CommandConsole::Printf(L"%ls", xPlayer.wszName);
        else
            PrintLobbyEmpty();
        return true;
    }
    static bool PopulateStatusText(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_Local;
        if (LobbyHelp(bHelp, "Populate the state of the lobby (joining, searching, etc.)."))
            return true;
        unsigned int const uText = StatusText(LobbyWorld().GetLobbyState());
        wchar_t const* const wszText = uText ? LobbyWorld().GetMenuText(uText) : nullptr;
        if (!wszText)
        {
            PrintLobbyEmpty();
            return false;
        }
        Tolva_CommandConsole::Printf(L"%ls", wszText);
        return true;
    }
    static bool TemplateLookupPlayerList(unsigned int uSlot, bool, bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_Local;
        if (bHelp)
            return true;
        if (!LobbyWorld().HasLobby() || uSlot >= LobbyWorld().GetMaxPlayers())
            return false;
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // Three answers for a row within the lobby's maximum: 2 when the slot has no player, 1 for
        // the local player, 0 for another player.
        Tolva_CommandConsole::Printf("%s", !GetPlayerOfSlot(uSlot, xPlayer) ? "2" : xPlayer.bLocal ? "1" : "0");
        return true;
    }
    static bool IsPlayerConnecting(unsigned int, bool, bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Lobby2_Local::PrintLobbyFlag(false);
        return true;
    }
    static bool PopulateRankNumber(unsigned int uSlot, bool, bool bHelp)
    {
        if (ZT_FrontEnd_Lobby2_Local::LobbyHelp(bHelp, "Prints player list rank."))
            return true;
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (GetPlayerOfSlot(uSlot, xPlayer))
            Tolva_CommandConsole::Printf("%02d", static_cast<int>(xPlayer.uRank));
        else
            ZT_FrontEnd_Lobby2_Local::PrintLobbyEmpty();
        return true;
    }
    static bool PopulateRankIcon(unsigned int uSlot, bool, bool bHelp)
    {
        if (ZT_FrontEnd_Lobby2_Local::LobbyHelp(bHelp, "Prints player list rank."))
            return true;
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // With a player, the command's result is whatever the icon call returns; an empty slot
        // shows the blank image and counts as handled.
        if (GetPlayerOfSlot(uSlot, xPlayer))
            return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(xPlayer.uRank);
        ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank();
        return true;
    }
    static bool IsFinishingGame(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Lobby2_Local::PrintLobbyFlag(ZT_FrontEnd_Lobby2_Local::LobbyWorld().IsFinishingGame());
        return true;
    }
    static bool PopulateCountdownTime(unsigned int uRow, bool, bool bHelp)
    {
        // One return serves two cases: a help request gives true, and a row other than 0 gives
        // false with nothing printed.
        if (bHelp || uRow != 0)
            return bHelp;
        unsigned int const uLeft = GetMatchCountdownTime();
        if (uLeft == kuNoCountdown)
            ZT_FrontEnd_Lobby2_Local::PrintLobbyEmpty();
        else
            Tolva_CommandConsole::Printf("%02u:%02u", uLeft / 60, uLeft % 60);
        return true;
    }
    static bool VisibilityCountdownTime(unsigned int uRow, bool, bool bHelp)
    {
        if (bHelp || uRow != 0)
            return bHelp;
        // Must test the same value as PopulateCountdownTime, so the element is visible exactly
        // when there is a time to print, 00:00 included.
        ZT_FrontEnd_Lobby2_Local::PrintLobbyFlag(GetMatchCountdownTime() != kuNoCountdown);
        return true;
    }
    static bool PopulateMatchTimeLimit(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%02u:00", ZT_FrontEnd_Lobby2_Local::LobbyWorld().GetTimeLimitMins());
        return true;
    }
    static bool PopulateNumPlayersJoined(bool bHelp)
    {
        using namespace ZT_FrontEnd_Lobby2_Local;
        if (bHelp)
            return true;
        wchar_t const* const wszFormat = LobbyWorld().HasLobby() ? LobbyWorld().GetMenuText(kuLobbyPlayersJoinedText) : nullptr;
        if (!wszFormat)
            return false;
        wchar_t awcText[kuLobbyTextChars];
        // The format is localised text, not a literal, so the argument types are stated separately
        // as "ii". Both counts are cast to int to match.
        ZT_HUD_CheckedFormat(awcText, kuLobbyTextChars, wszFormat, "ii", static_cast<int>(LobbyPlayerCount()),
                             static_cast<int>(LobbyWorld().GetMaxPlayers()));
        Tolva_CommandConsole::Printf(L"%ls", awcText);
        return true;
    }
    static bool IsPublicGameFlow(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_Lobby2_Local::PrintLobbyFlag(ZT_FrontEnd_Lobby2_Local::LobbyWorld().IsUsingPublicGameFlow());
        return true;
    }
    static bool OverwatchRoleType(bool bHelp)
    {
        // LobbyHelp returns true for a help request, so the role is printed only when it returns
        // false.
        if (!ZT_FrontEnd_Lobby2_Local::LobbyHelp(bHelp, "Prints the overwatch role of the player"))
            Tolva_CommandConsole::Printf("%d", static_cast<int>(ZT_FrontEnd_Lobby2_Local::LobbyWorld().GetLocalOverwatchRole()));
        return true;
    }
    static bool EnoughPlayersToStart(bool bHelp)
    {
        if (bHelp)
            return true;
        bool const bStart = HasEnoughPlayersToStart();
        Tolva_CommandConsole::Printf("%d", bStart ? 1 : 0);
        // Without a lobby the command still prints 0 but returns false, so a caller can tell that
        // apart from a lobby that cannot start yet.
        return ZT_FrontEnd_Lobby2_Local::LobbyWorld().HasLobby();
    }
    static bool ReadyUp(bool bHelp)
    {
        if (!bHelp)
            Tolva_CommandConsole::Printf("%d", CanReadyUp() ? 1 : 0);
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddConsoleCmdsAndVars()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.GetLocalPlayerTeam", &Console::GetLocalPlayerTeam);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.GetPlayerName", &Console::GetPlayerName);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateStatusText", &Console::PopulateStatusText);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.TemplateLookupPlayerList", &Console::TemplateLookupPlayerList);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsPlayerConnecting", &Console::IsPlayerConnecting);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateRankNumber", &Console::PopulateRankNumber);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateRankIcon", &Console::PopulateRankIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsFinishingGame", &Console::IsFinishingGame);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateCountdownTime", &Console::PopulateCountdownTime);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.VisibilityCountdownTime", &Console::VisibilityCountdownTime);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateMatchTimeLimit", &Console::PopulateMatchTimeLimit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PopulateNumPlayersJoined", &Console::PopulateNumPlayersJoined);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.IsPublicGameFlow", &Console::IsPublicGameFlow);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.OverwatchRoleType", &Console::OverwatchRoleType);
    // The handler's name differs from the command's because a Console member called
    // HasEnoughPlayersToStart would hide the outer rule that it calls. The same holds for ReadyUp
    // and CanReadyUp.
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.HasEnoughPlayersToStart", &Console::EnoughPlayersToStart);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.CanReadyUp", &Console::ReadyUp);
    AddModeNameCmds();
    AddNewModeCmds();
    AddCoopContinueCmds();
    AddLeaveCmds();
    AddRoleCmds();
    AddPlayerCardCmdsAndVars();
    // Registers the static itself by address, so it must keep its storage for as long as the
    // variable is registered. ResetSelectedGameModeIndex writes the same integer.
    Tolva_CommandConsole::AddVar(L"Frontend.Lobby.GameModeIndex", &s_iSelectedGameModeIndex, 0, 17);
    ZT_FrontEnd_Lobby2_Voting::AddConsoleCmdsAndVars();
}
