// The player card's co-op and scoreboard openings, the rank name, the
// in-game list action and the lobby vote's caller and kick-target texts.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_MP_VoteDescriptor_Kick.h"

#include <string>

namespace ZT_FrontEnd_Lobby2_PlayerCardExtras_Local
{
namespace
{
// The GUID that stands for "no player" here: the scoreboard lookup's result is tested against it
// before a card is opened, and the co-op opening starts its local GUID from it.
constexpr unsigned int kuCardExtrasNoGuid = 999;
constexpr unsigned int kuCardExtrasRankBlueprint = 0x5b09dc96u;
constexpr unsigned int kuCardExtrasRankTextPage = 0x9372777fu;
constexpr unsigned int kuCardExtrasCallerText = 0x06820c29u;
constexpr unsigned int kuCardExtrasKickTargetText = 0x87ed2d96u;

// Looks up the kick descriptor's category alone, so a vote that is active only under another
// category reaches neither the caller text nor the kick-target text.
Tolva_MP_ActiveVote const* CardExtrasLobbyVote()
{
    return Tolva_MP_Voting_System::GetActiveVote(Tolva_MP_VoteDescriptor_Kick::kuCategory);
}

// A "Menu" text whose first "%s" (or "%ls") is the name; an empty text when
// either is missing. The text is data: nothing else in it is a format.
void CardExtrasPrintNamed(unsigned int uText, wchar_t const* wszName)
{
    // A null name skips the text lookup as well, so a missing name and a missing text both end as
    // the same empty print.
    wchar_t const* const wszFormat = wszName ? ZT_FrontEnd_Lobby2_Neighbours::Get().GetMenuText(uText) : nullptr;
    std::wstring xOut;
    if (wszFormat)
    {
        std::wstring const xFormat = wszFormat;
        // "%ls" does not contain "%s", so the two searches never find the same placeholder. The
        // earlier of the two wins, and its length decides how many characters are cut out: in "%ls
        // against %s" the wide one at 0 is replaced and the later "%s" stays as written.
        std::size_t uAt = xFormat.find(L"%s");
        std::size_t uLength = 2;
        std::size_t const uWide = xFormat.find(L"%ls");
        if (uWide != std::wstring::npos && (uAt == std::wstring::npos || uWide < uAt))
        {
            uAt = uWide;
            uLength = 3;
        }
        // With "Vote by %s!" and the name "Ann", uAt is 8 and uLength 2, so "Vote by " and "!" are
        // joined around the name to give "Vote by Ann!". A text without a placeholder is printed
        // whole, without the name. Joining strings instead of formatting means that a percent sign
        // in the name or the text is never interpreted.
        xOut = uAt == std::wstring::npos ? xFormat : xFormat.substr(0, uAt) + wszName + xFormat.substr(uAt + uLength);
    }
    Tolva_CommandConsole::PrintRaw(xOut.c_str());
}
} // namespace
} // namespace ZT_FrontEnd_Lobby2_PlayerCardExtras_Local

// uRow counts in the scoreboard's sorted order, not in the lobby's player order. The GUID is
// therefore what links a row to a lobby player, and OpenCardOfGuid turns it back into a player
// index.
unsigned int ZT_FrontEnd_Lobby2_Neighbours::GetScoreboardPlayerGuid(unsigned int uTeam, unsigned int uRow) const
{
    return ZT_Multiplayer_ScoreBoard::GetSortedTeamPlayerGuid(uTeam, uRow);
}

// Does nothing without a lobby or when the lobby finds no player at uIndex. The lookup is made
// again on each call, so no player pointer is kept between calls.
void ZT_FrontEnd_Lobby2_Neighbours::DoPlayerListAction(unsigned int uIndex)
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (Tolva_Lobby_Player* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr)
        pxPlayer->DoPlayerListAction();
}

// An empty caller name is returned as null, so callers have a single "nobody" case to test and the
// printed text does not come out with a gap where the name belongs.
wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetLobbyVoteCallerName() const
{
    Tolva_MP_ActiveVote const* const pxVote = ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::CardExtrasLobbyVote();
    return pxVote && pxVote->GetCurrentVote_CallerName()[0] ? pxVote->GetCurrentVote_CallerName() : nullptr;
}

// Null at any step (no active vote, no descriptor, a descriptor of another class, no target
// player) gives null, which CardExtrasPrintNamed prints as an empty text.
wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetKickVoteTargetName() const
{
    Tolva_MP_ActiveVote const* const pxVote = ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::CardExtrasLobbyVote();
    Tolva_MP_VoteDescriptor const* const pxDescriptor = pxVote ? pxVote->GetDescriptor() : nullptr;
    // The static_cast below checks nothing at run time, so the class hash has to prove the type
    // first. Without this test, a descriptor of another class in the same category would be read
    // as a kick descriptor.
    if (!pxDescriptor || pxDescriptor->GetClassHash() != Tolva_MP_VoteDescriptor_Kick::kuClassHash)
        return nullptr;
    Tolva_Lobby_Player const* const pxTarget = static_cast<Tolva_MP_VoteDescriptor_Kick const*>(pxDescriptor)->GetTargetLobbyPlayer();
    return pxTarget ? pxTarget->GetData().awcName : nullptr;
}

// Returns null when the stats blueprint is absent or the rank has no text, so callers must test
// the result before printing it.
wchar_t const* ZT_FrontEnd_Lobby2_Neighbours::GetRankName(unsigned int uRank) const
{
    using namespace ZT_FrontEnd_Lobby2_PlayerCardExtras_Local;
    // Tested before the stat tracker is asked for the rank's text hash, so no rank is looked up
    // while the blueprint is absent.
    if (!Tolva_Blueprint_System::GetBlueprintByHashID(Tolva_GetHashID("Stats"), kuCardExtrasRankBlueprint))
        return nullptr;
    // Only the low byte of the rank counts: 256 is looked up as 0 and 300 as 44.
    unsigned int const uText = ZT_StatTracker::GetRankNameHash(static_cast<unsigned char>(uRank));
    return Tolva_HashedLocalisedText::IsValidString(kuCardExtrasRankTextPage, uText)
               ? Tolva_HashedLocalisedText::GetString(kuCardExtrasRankTextPage, uText)
               : nullptr;
}

// ---- Opening the card ---------------------------------------------------------------------

bool ZT_FrontEnd_Lobby2::OpenCardOfGuid(unsigned int uGuid, bool bOther)
{
    // Walks the lobby's players in index order and opens the card of the first match. With no
    // match it returns false and leaves the current selection as it was.
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    for (unsigned int u = 0; u < rxWorld.GetPlayerCount(); ++u)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        // bOther inverts the match: false takes the player with uGuid, true the first player
        // without it. For the GUIDs 4 and 9, a call with 4 and true skips index 0 (true != true is
        // false) and opens index 1 (false != true is true). An index whose GetPlayer fails is
        // skipped.
        if (rxWorld.GetPlayer(u, xPlayer) && (xPlayer.uGuid == uGuid) != bOther)
        {
            // Set before the page opens, so that the page comes up with the new selection in
            // place. The index remains afterwards and is the one the list action command uses.
            s_iSelectedPlayerIndex = static_cast<int>(u);
            rxWorld.OpenPlayerCardPage();
            return true;
        }
    }
    return false;
}

// Finds the partner by exclusion: it takes the local player's GUID and opens the card of the
// player who has a different one.
bool ZT_FrontEnd_Lobby2::OpenCoopPlayerCard()
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    // Exclusion names one partner only when there are exactly two players, hence the strict count.
    // The single team and the survival test keep the other modes out even when they hold two
    // players.
    if (!rxWorld.HasLobby() || rxWorld.GetTeamCount() != 1 || ZT_GameMode::IsSurvival(rxWorld.GetGameMode()) ||
        rxWorld.GetPlayerCount() != 2)
        return false;
    unsigned int uLocalGuid = ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::kuCardExtrasNoGuid;
    for (unsigned int u = 0; u < rxWorld.GetPlayerCount(); ++u)
    {
        ZT_FrontEnd_Lobby2_Player xPlayer;
        if (rxWorld.GetPlayer(u, xPlayer) && xPlayer.bLocal)
            uLocalGuid = xPlayer.uGuid;
    }
    return OpenCardOfGuid(uLocalGuid, true);
}

// Takes a zero-based team and row. Returns false without a lobby, for a negative row, for a row
// without a player, and for a GUID that no lobby player has.
bool ZT_FrontEnd_Lobby2::OpenPlayerCardFromScoreboard(unsigned int uTeam, int iRow)
{
    ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
    // The sign is tested before the cast below, which would turn -1 into a huge row number.
    if (!rxWorld.HasLobby() || iRow < 0)
        return false;
    unsigned int const uGuid = rxWorld.GetScoreboardPlayerGuid(uTeam, static_cast<unsigned int>(iRow));
    return uGuid != ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::kuCardExtrasNoGuid && OpenCardOfGuid(uGuid, false);
}

// ---- Console ------------------------------------------------------------------------------

struct ZT_FrontEnd_Lobby2::CardExtrasConsole
{
    // Returns bHelp itself, so a command can print its help and decide whether to act in one
    // condition. The help text is passed as an argument to "%s", so it is never read as a format.
    static bool Help(bool bHelp, char const* szHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", szHelp);
        return bHelp;
    }
    static bool OpenCoop(bool bHelp)
    {
        if (!Help(bHelp, "This Command opens the player card of the coop player."))
            OpenCoopPlayerCard();
        return true;
    }
    // The team is a template argument because the command's own arguments carry only the row. Each
    // team therefore gets its own instantiation, which can be registered under its own name.
    template <unsigned int TEAM>
    static bool OpenFromScoreboard(int iRow, bool, bool bHelp)
    {
        if (!Help(bHelp, "Call this command from the in game score board to open the player card"))
            OpenPlayerCardFromScoreboard(TEAM, iRow);
        return true;
    }
    static bool RankName(bool bHelp)
    {
        if (Help(bHelp, "This Command populates the rank name of the selected player"))
            return true;
        // The mask keeps the signed selected rank within a byte, so -1 asks for rank 255. A rank
        // without a name prints nothing.
        if (wchar_t const* const wszName = ZT_FrontEnd_Lobby2_Neighbours::Get().GetRankName(static_cast<unsigned int>(s_iSelectedPlayerRank) & 0xFFu))
            Tolva_CommandConsole::PrintRaw(wszName);
        return true;
    }
    static bool ListAction(bool bHelp)
    {
        if (Help(bHelp, "This is the do list action command for the selected plaeyr ingame"))
            return true;
        ZT_FrontEnd_Lobby2_Neighbours& rxWorld = ZT_FrontEnd_Lobby2_Neighbours::Get();
        // The selection may be negative or older than the current player list, so it is checked
        // against both ends. The sign goes first, because the cast would hide a negative index.
        if (rxWorld.HasLobby() && s_iSelectedPlayerIndex >= 0 && static_cast<unsigned int>(s_iSelectedPlayerIndex) < rxWorld.GetPlayerCount())
            rxWorld.DoPlayerListAction(static_cast<unsigned int>(s_iSelectedPlayerIndex));
        return true;
    }
    // Unlike the rank command, this prints even when there is no name: the null goes to
    // CardExtrasPrintNamed, which then prints an empty text.
    static bool VoteCaller(bool bHelp)
    {
        if (!Help(bHelp, "print the player who called a vote"))
            ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::CardExtrasPrintNamed(ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::kuCardExtrasCallerText,
                                                                            ZT_FrontEnd_Lobby2_Neighbours::Get().GetLobbyVoteCallerName());
        return true;
    }
    static bool KickTarget(bool bHelp)
    {
        if (!Help(bHelp, "print the player who is the target of the kick vote"))
            ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::CardExtrasPrintNamed(ZT_FrontEnd_Lobby2_PlayerCardExtras_Local::kuCardExtrasKickTargetText,
                                                                            ZT_FrontEnd_Lobby2_Neighbours::Get().GetKickVoteTargetName());
        return true;
    }
};

void ZT_FrontEnd_Lobby2::AddPlayerCardExtraCmds()
{
    using C = CardExtrasConsole;
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.OpenCoopPlayerCard", &C::OpenCoop);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.PlayerCard.PopulateSelectedPlayerRankName", &C::RankName);
    // The command names count teams from 1 and the code from 0, so Team1 is bound to team 0 and
    // Team2 to team 1.
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.OpenPlayerCardFromScoreBoardTeam1", &C::OpenFromScoreboard<0>);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.OpenPlayerCardFromScoreBoardTeam2", &C::OpenFromScoreboard<1>);
    Tolva_CommandConsole::AddCmd(L"InGame.Lobby.PlayerCard.DoPlayerListAction", &C::ListAction);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Voting.PrintVoteCaller", &C::VoteCaller);
    Tolva_CommandConsole::AddCmd(L"Frontend.Lobby.Voting.PrintKickTarget", &C::KickTarget);
}
