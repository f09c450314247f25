// The lobby's player card: the shown player, their rank, mute and the kick
// and vote-kick actions.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_Lobby2_PlayerCard_Local
{
namespace
{
// A vote needs at least three players: with two in the lobby the option is withheld, with three it
// can be offered.
constexpr unsigned int kuCardMinVoteKickPlayers = 3;
ZT_FrontEnd_Lobby2_Neighbours& CardWorld() { return ZT_FrontEnd_Lobby2_Neighbours::Get(); }

// Fetches a player by lobby index, and is the common check behind the card's actions. It fails
// without a lobby, for a negative index such as the -1 that means no selection, and for an index
// at or past the player count. rxOut may be relied on only when this returns true.
bool SelectedPlayer(int iIndex, ZT_FrontEnd_Lobby2_Player& rxOut)
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = CardWorld();
    return rxWorld.HasLobby() && iIndex >= 0 && static_cast<unsigned int>(iIndex) < rxWorld.GetPlayerCount() &&
           rxWorld.GetPlayer(static_cast<unsigned int>(iIndex), rxOut);
}

void PrintCardFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
} // namespace
} // namespace ZT_FrontEnd_Lobby2_PlayerCard_Local

bool ZT_FrontEnd_Lobby2_Neighbours::IsGameServer() const { return ZT_Multiplayer_Neighbours::Get().IsServer(); }
void ZT_FrontEnd_Lobby2_Neighbours::OpenPlayerCardPage() { Tolva_GUIMenu_System::OpenMenuPage(Tolva_GetHashID("PlayerCard"), true, true); }

// Turns a slot of the player list into a lobby index, stores it as the selection and opens the
// card page. If the slot holds no player it returns false, leaving the earlier selection alone and
// opening nothing.
bool ZT_FrontEnd_Lobby2::OpenPlayerCard(unsigned int uSlot)
{
    using namespace ZT_FrontEnd_Lobby2_PlayerCard_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = CardWorld();
    if (!rxWorld.HasLobby())
        return false;
    int iIndex = -1;
    ZT_FrontEnd_Lobby2_Player xShown;
    // With one team the slot is the lobby index itself. A slot within the maximum but past the
    // present player count is empty and gives -1: with 4 players of 8, slot 3 works and slot 5
    // does not.
    if (rxWorld.GetTeamCount() == 1)
        iIndex = uSlot < rxWorld.GetMaxPlayers() && SelectedPlayer(static_cast<int>(uSlot), xShown) ? static_cast<int>(uSlot) : -1;
    else
    {
        unsigned int uTeam = 0, uInTeam = 0;
        RetrievePlayerForPlayerList(uSlot, uTeam, uInTeam);
        // The team lookup gives a player record but not its lobby index, so the lobby is searched
        // for the same guid. The loop ends at the first match because its condition requires
        // iIndex to be negative.
        if (GetTeamPlayerByIndex(uTeam, uInTeam, xShown))
            for (unsigned int u = 0; u < rxWorld.GetPlayerCount() && iIndex < 0; ++u)
            {
                ZT_FrontEnd_Lobby2_Player xPlayer;
                if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.uGuid == xShown.uGuid)
                    iIndex = static_cast<int>(u);
            }
    }
    if (iIndex < 0)
        return false;
    // The index has to be stored before the page opens, since the card's OnInit handler reads the
    // player through it.
    s_iSelectedPlayerIndex = iIndex;
    rxWorld.OpenPlayerCardPage();
    return true;
}

// Refuses without a lobby, with too few players, with no valid selection, or when the selected
// player is the local one.
bool ZT_FrontEnd_Lobby2::CanVoteKickSelectedPlayer()
{
    using namespace ZT_FrontEnd_Lobby2_PlayerCard_Local;
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = CardWorld();
    ZT_FrontEnd_Lobby2_Player xPlayer;
    if (!rxWorld.HasLobby() || rxWorld.GetPlayerCount() < kuCardMinVoteKickPlayers || !SelectedPlayer(s_iSelectedPlayerIndex, xPlayer) ||
        xPlayer.bLocal)
        return false;
    // Players other than the host pass at this point. The host can be voted out only in the
    // pre-game state and when the visibility is not 1.
    return !xPlayer.bHost || (rxWorld.GetVisibility() != 1 && rxWorld.GetLobbyState() == kuStatePreGame);
}

// Only opens the kick box, and only on the server; the removal itself is done by ConfirmKick.
void ZT_FrontEnd_Lobby2::KickSelectedPlayer()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_PlayerCard_Local::CardWorld();
    if (rxWorld.IsGameServer())
        rxWorld.OpenKickBox(s_iSelectedPlayerIndex);
}

// Checks the server role and the index again, because the lobby can change while the box is open.
// An index that has since fallen past the player count removes nobody.
void ZT_FrontEnd_Lobby2::ConfirmKick(int iPlayer)
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_PlayerCard_Local::CardWorld();
    ZT_FrontEnd_Lobby2_Player xPlayer;
    if (rxWorld.IsGameServer() && ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(iPlayer, xPlayer))
        rxWorld.RemovePlayer(static_cast<unsigned int>(iPlayer), kuKickReason);
}

// With -1, SelectedPlayer fails for the index, and RankIcon turns the rank into 0.
void ZT_FrontEnd_Lobby2::ResetSelectedPlayerIndices()
{
    s_iSelectedPlayerIndex = -1;
    s_iSelectedPlayerRank = -1;
}

void ZT_FrontEnd_Lobby2::Test_Reset()
{
    s_iSelectedGameModeIndex = 0;
    ResetSelectedPlayerIndices();
    // The same value OnDeinit writes to mark that no player is shown.
    s_uSelectedPlayerGuid = 999;
    s_bIsSelectedPlayerLocalPlayer = false;
    s_bIsSelectedPlayerInLobby = false;
    s_uCachedMissionHash = 0;
    s_uCachedDifficultyHash = 0;
}

// Console handlers for the card's life: Open selects a player, OnInit copies their details into
// the lobby's static members, Update refreshes whether they are still present, and OnDeinit drops
// the selection. All return true whether or not they acted, except RankIcon, which passes on the
// result of the image call.
struct ZT_FrontEnd_Lobby2::CardConsole
{
    // Expects a real help text, as it is printed without a null test. OnInit and OnDeinit have
    // none and test bHelp themselves.
    static bool Help(bool bHelp, char const* szHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        return bHelp;
    }
    static bool Open(unsigned int uSlot, bool, bool bHelp)
    {
        if (!Help(bHelp, "This Command opens the player card in lobby and non AMP games if the uPlayer index is valid"))
            OpenPlayerCard(uSlot);
        return true;
    }
    static bool CanVoteKick(bool bHelp)
    {
        if (!Help(bHelp, "Print whether the selected player may be vote kicked"))
            ZT_FrontEnd_Lobby2_PlayerCard_Local::PrintCardFlag(CanVoteKickSelectedPlayer());
        return true;
    }
    // Takes a snapshot of the selected player. If the index resolves to nobody, the static members
    // keep their values and the scoreboard call is skipped.
    static bool OnInit(bool bHelp)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (bHelp || !ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(s_iSelectedPlayerIndex, xPlayer))
            return true;
        s_uSelectedPlayerGuid = xPlayer.uGuid;
        s_bIsSelectedPlayerLocalPlayer = xPlayer.bLocal;
        s_bIsSelectedPlayerInLobby = true;
        // Ranks are raised to at least 1, so 0 and 1 both give 1 while 25 stays 25. This keeps a
        // shown player's rank distinct from the -1 of no selection.
        s_iSelectedPlayerRank = xPlayer.uRank > 1 ? static_cast<int>(xPlayer.uRank) : 1;
        ZT_FrontEnd_Multiplayer::ClearScoreboardInteractive();
        return true;
    }
    static bool OnDeinit(bool bHelp)
    {
        if (bHelp)
            return true;
        ResetSelectedPlayerIndices();
        s_uSelectedPlayerGuid = 999;
        // The scoreboard is requested again only if it has a menu and is open, so closing the card
        // does not bring up a scoreboard that was not showing.
        if (ZT_FrontEnd_Multiplayer::GetScoreboardMenuID() != 0 && ZT_FrontEnd_Multiplayer::IsScoreboardOpen())
            ZT_FrontEnd_Multiplayer::RequestScoreboardMenu(true, ZT_FrontEnd_Multiplayer::kuMappingNone);
        return true;
    }
    // Refreshes only the presence flag, which turns false once the index no longer resolves. The
    // guid, rank and local flag stay as OnInit took them.
    static bool Update(bool bHelp)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (!Help(bHelp, "Update function for player card"))
            s_bIsSelectedPlayerInLobby = ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(s_iSelectedPlayerIndex, xPlayer);
        return true;
    }
    static bool Rank(bool bHelp)
    {
        // Prints the rank cached by OnInit, or -1 when there is no selection.
        if (!Help(bHelp, "This Command populates the rank of the selected player"))
            Tolva_CommandConsole::Printf("%d", s_iSelectedPlayerRank);
        return true;
    }
    static bool RankIcon(bool bHelp)
    {
        if (Help(bHelp, "This Command populates the rank icon of the selected player"))
            return true;
        // The sign is tested before the cast, because -1 would otherwise become 4294967295; no
        // selection is passed as rank 0.
        return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(s_iSelectedPlayerRank > 0 ? static_cast<unsigned int>(s_iSelectedPlayerRank) : 0u);
    }
    static bool ToggleMute(bool bHelp)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // Reads the player afresh so that the toggle inverts the present mute state, not one saved
        // when the card opened.
        if (!Help(bHelp, "This toggles the mute status of the player ingame") &&
            ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(s_iSelectedPlayerIndex, xPlayer))
            ZT_FrontEnd_Lobby2_PlayerCard_Local::CardWorld().SetMuted(static_cast<unsigned int>(s_iSelectedPlayerIndex), !xPlayer.bMuted);
        return true;
    }
    static bool PlayerName(bool bHelp)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (!Help(bHelp, "This populates the selected player name ingame") &&
            ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(s_iSelectedPlayerIndex, xPlayer) && xPlayer.wszName)
            Tolva_CommandConsole::Printf(L"%ls", xPlayer.wszName);
        return true;
    }
    // Prints 0 or 1 for a valid selection and nothing at all without one.
    static bool IsMuted(bool bHelp)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (!Help(bHelp, "This populates 1 if the selected player is muted by us in game") &&
            ZT_FrontEnd_Lobby2_PlayerCard_Local::SelectedPlayer(s_iSelectedPlayerIndex, xPlayer))
            ZT_FrontEnd_Lobby2_PlayerCard_Local::PrintCardFlag(xPlayer.bMuted);
        return true;
    }
    // The host is taken to be the machine acting as game server, the same test that guards
    // kicking.
    static bool IsLocalPlayerHost(bool bHelp)
    {
        if (!Help(bHelp, "This populates 1 if the local player is the host"))
            ZT_FrontEnd_Lobby2_PlayerCard_Local::PrintCardFlag(ZT_FrontEnd_Lobby2_PlayerCard_Local::CardWorld().IsGameServer());
        return true;
    }
    static bool Kick(bool bHelp)
    {
        if (!Help(bHelp, "this functions is used in game to kick player if you are the host"))
            KickSelectedPlayer();
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddPlayerCardCmdsAndVars()
{
    using C = CardConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.OpenPlayerCard", &C::Open);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.CanVoteKickSelectedPlayer", &C::CanVoteKick);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.OnDeinit", &C::OnDeinit);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.Update", &C::Update);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.PopulateSelectedPlayerRank", &C::Rank);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.PopulateSelectedPlayerRankIcon", &C::RankIcon);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.ToggleMute", &C::ToggleMute);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.PopulatePlayerName", &C::PlayerName);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.IsPlayerMuted", &C::IsMuted);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.IsLocalPlayerHost", &C::IsLocalPlayerHost);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.KickPlayer", &C::Kick);
    AddPlayerCardExtraCmds();
    // The lower limit of -1 lets the variable hold "no selection". The upper limit is not tied to
    // the player count, so users of the index must still go through SelectedPlayer.
    Tolva_CommandConsole::AddVar(L"Frontend.Lobby.SelectedPlayerIndex", &s_iSelectedPlayerIndex, -1, 2147483647);
    // AddVar returns the variable it registered, which is then marked read-only: the console can
    // show the flag, but only the card's code sets it.
    Tolva_CommandConsole::AddVar(L"Frontend.Lobby.PlayerCard.IsSelectedPlayerLocalPlayer", &s_bIsSelectedPlayerLocalPlayer)->m_bReadOnly = true;
    Tolva_CommandConsole::AddVar(L"Frontend.Lobby.PlayerCars.IsSelectedPlayerInLobby", &s_bIsSelectedPlayerInLobby)->m_bReadOnly = true;
}
