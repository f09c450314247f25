// The mission-complete page's frame step (the epilogue partner's row, the
// rows of players who left, the results list's scrolling), its continue
// request, the survival's command posts defended and the adversarial end
// state.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ZT_FrontEnd_InGame_MissionComplete_UpdateLocal
{
namespace
{
constexpr unsigned int kuUpdateMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuCommandPostFormat = 0xA5752DFFu;
// Marks a row that holds nobody; DropDepartedPlayers passes over rows with this guid instead of
// looking them up in the lobby.
constexpr unsigned int kuNoPlayerGuid = 999;

ZT_FrontEnd_SPMenus_Neighbours& UpdateWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }

// Tries each lobby slot. A slot that yields no guid is skipped and does not end the search, so a
// gap between players hides nobody behind it.
bool IsLobbyPlayer(unsigned int uGuid)
{
    for (unsigned int u = 0; u < ZT_FrontEnd_InGame_MissionComplete::kuNumLobbyPlayers; ++u)
    {
        unsigned int uPlayer = 0;
        if (UpdateWorld().GetLobbyPlayerGuid(u, uPlayer) && uPlayer == uGuid)
            return true;
    }
    return false;
}

// Hands bHelp back so that a command can print its help and leave in a single test.
bool UpdateHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_UpdateLocal

// Turns a guid into a row index. Without a lobby the answer is row 0 for whatever guid is asked,
// since only the local player has a row. With a lobby the slot number is the row number, and an
// unknown guid gives kuNumPlayerRows, which is not a row: callers must test for it before they
// index the table.
unsigned int ZT_FrontEnd_InGame_MissionComplete::GetPlayerIndexFromGuid(unsigned int uGuid)
{
    ZT_FrontEnd_SPMenus_Neighbours const& rxWorld = ZT_FrontEnd_InGame_MissionComplete_UpdateLocal::UpdateWorld();
    if (!rxWorld.HasLobby())
        return 0;
    for (unsigned int u = 0; u < kuNumLobbyPlayers; ++u)
    {
        unsigned int uPlayer = 0;
        if (rxWorld.GetLobbyPlayerGuid(u, uPlayer) && uPlayer == uGuid)
            return u;
    }
    return kuNumPlayerRows;
}

// Fills the sender's row from a survival message; a sender without a row is ignored. Ghost kills,
// explosive kills and total XP are not in the message, so those fields keep what they held.
void ZT_FrontEnd_InGame_MissionComplete::SetPlayerSurvivalData(ZT_StatTracker::LobbySurvivalStatData const& rxMessage)
{
    unsigned int const uIndex = GetPlayerIndexFromGuid(rxMessage.m_uPlayerGuid);
    if (uIndex >= kuNumPlayerRows)
        return;
    ZT_MissionCompleteData& rxRow = s_axMissionCompleteData[uIndex];
    rxRow.m_ucAccuracy = rxMessage.m_ucAccuracy;
    rxRow.m_ucDowns = rxMessage.m_ucIncapacitations;
    rxRow.m_ucDeaths = rxMessage.m_ucDeaths;
    rxRow.m_ucRevives = rxMessage.m_ucResuscitations;
    rxRow.m_usRank = rxMessage.m_ucRank;
    rxRow.m_usHeadShotKills = rxMessage.m_usHeadShots;
    rxRow.m_usKills = rxMessage.m_usKills;
    rxRow.m_uScore = rxMessage.m_uSurvivalXP;
    rxRow.m_uBestSurvivalScore = rxMessage.m_uPreviousBest;
    rxRow.m_fLongestKill = rxMessage.m_fLongestShot;
    rxRow.m_uGuid = rxMessage.m_uPlayerGuid;
}

// Reads a packed little-endian block: accuracy in byte 0, then 16-bit kills at 2, ghost kills at
// 4, rank at 6, headshots at 8 and explosive kills at 10, then 32-bit total XP at 12, guid at 16
// and longest kill at 20. Bytes 2C 01 at offset 2, for instance, are 0x012C, or 300 kills. Returns
// true only when a row was written.
bool ZT_FrontEnd_InGame_MissionComplete::SetPlayerCampaignData(void const* pData, unsigned int uSize)
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_UpdateLocal;
    // The reads below use fixed offsets up to byte 23, so a block of a different size is refused
    // before anything is read from it.
    if (!pData || uSize != ZT_StatTracker::kuCampaignStatBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    auto const Load = [puc](unsigned int uAt, unsigned int uBytes) {
        return static_cast<unsigned int>(Tolva_ByteOrder::LoadLittleEndian(puc + uAt, uBytes));
    };
    // Guid and rank are decoded ahead of the rest because the epilogue test needs both before a
    // row may be touched.
    unsigned int const uGuid = Load(16, 4);
    unsigned short const usRank = static_cast<unsigned short>(Load(6, 2));
    if (IsCurrentMissionEpilogue())
    {
        ZT_FrontEnd_SPMenus_Neighbours const& rxWorld = UpdateWorld();
        // On the host, or with no lobby at all, the local player's own block must not take the
        // single place meant for the partner. A client lets its own guid through this test.
        bool const bOwnOnHost = (rxWorld.IsHost() || !rxWorld.HasLobby()) && uGuid == rxWorld.GetLocalPlayerGuid();
        // In the epilogue one block is taken and later ones are refused. A rank of 0 is refused
        // here too, though in other missions it is stored like any other rank.
        if (s_bReceivedOtherPlayerCampaignDataForLastMission || usRank == 0 || bOwnOnHost)
            return false;
        s_bReceivedOtherPlayerCampaignDataForLastMission = true;
    }
    unsigned int const uIndex = GetPlayerIndexFromGuid(uGuid);
    if (uIndex >= kuNumPlayerRows)
        return false;
    ZT_MissionCompleteData& rxRow = s_axMissionCompleteData[uIndex];
    rxRow.m_ucAccuracy = puc[0];
    rxRow.m_usKills = static_cast<unsigned short>(Load(2, 2));
    rxRow.m_usGhostKills = static_cast<unsigned short>(Load(4, 2));
    rxRow.m_usRank = usRank;
    rxRow.m_usHeadShotKills = static_cast<unsigned short>(Load(8, 2));
    rxRow.m_usExplosiveKills = static_cast<unsigned short>(Load(10, 2));
    rxRow.m_uTotalXP = Load(12, 4);
    rxRow.m_uGuid = uGuid;
    // The float travels as its 32-bit pattern. It is assembled as an integer first, so the host's
    // byte order does not matter, and then copied bit for bit: 0x42C80000 becomes 100.0. A plain
    // cast would convert the number instead.
    unsigned int const uLongest = Load(20, 4);
    std::memcpy(&rxRow.m_fLongestKill, &uLongest, sizeof(float));
    return true;
}

// The order matters: the partner's row gets its current guid before departed players are dropped.
// The other way round, a row still carrying an old guid would be wiped with its statistics, and
// only then given the new guid.
void ZT_FrontEnd_InGame_MissionComplete::Update()
{
    FollowEpiloguePartner();
    DropDepartedPlayers();
    ScrollResultsList();
}

// Ties row 1 to whoever is in lobby slot 1 during the epilogue. When that slot gives no guid the
// row is left as it is, and DropDepartedPlayers decides whether it stays.
void ZT_FrontEnd_InGame_MissionComplete::FollowEpiloguePartner()
{
    unsigned int uGuid = 0;
    if (IsCurrentMissionEpilogue() && ZT_FrontEnd_InGame_MissionComplete_UpdateLocal::UpdateWorld().GetLobbyPlayerGuid(1, uGuid))
        s_axMissionCompleteData[1].m_uGuid = uGuid;
}

void ZT_FrontEnd_InGame_MissionComplete::DropDepartedPlayers()
{
    using namespace ZT_FrontEnd_InGame_MissionComplete_UpdateLocal;
    // Without a lobby nobody can leave: the local player's row stays.
    if (!UpdateWorld().HasLobby())
        return;
    // Resets the whole row, not just the guid, so no figures of a departed player remain for the
    // next one to use it.
    for (ZT_MissionCompleteData& rxRow : s_axMissionCompleteData)
        if (rxRow.m_uGuid != kuNoPlayerGuid && !IsLobbyPlayer(rxRow.m_uGuid))
            rxRow.Reset();
}

void ZT_FrontEnd_InGame_MissionComplete::ScrollResultsList()
{
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_InGame_MissionComplete_UpdateLocal::UpdateWorld();
    float fOffset = 0.0f, fMaxOffset = 0.0f;
    if (!rxWorld.GetResultsListScroll(fOffset, fMaxOffset))
        return;
    // Scaling by the frame time makes the speed the same at different frame rates. With a largest
    // offset of 120, a move to 130 is stored as 120 and a move to -5 as 0.
    float const fMoved = fOffset + rxWorld.GetMenuScrollAxis() * rxWorld.GetFrameTime() * kfScrollSpeed;
    // A list that fits shows from its start; a value that is not a number stays put.
    float const fLimit = std::max(fMaxOffset, 0.0f);
    // std::clamp passes a NaN straight through, and once stored it would spoil the offset of each
    // later frame. The limit was raised to at least 0 because std::clamp is undefined when its
    // lower bound exceeds its upper one.
    if (std::isfinite(fMoved))
        rxWorld.SetResultsListScroll(std::clamp(fMoved, 0.0f, fLimit));
}

struct ZT_FrontEnd_InGame_MissionComplete_UpdateCommands
{
    static bool OnUpdate(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_InGame_MissionComplete::Update();
        return true;
    }
    static bool OnContinue(bool bHelp)
    {
        if (!bHelp)
            ZT_Multiplayer_Game::SetForceSkipMatchEndTimeout();
        return true;
    }
    // Prints defended and total posts: with 5 posts of which 2 are breached, the format receives 3
    // and 5.
    static bool CommandPostDefended(bool bHelp)
    {
        using namespace ZT_FrontEnd_InGame_MissionComplete_UpdateLocal;
        if (UpdateHelp(bHelp, "This function populates the number of command post defended"))
            return true;
        unsigned int uTotal = 0, uBreached = 0;
        UpdateWorld().GetCommandPosts(uTotal, uBreached);
        wchar_t const* const wszFormat = Tolva_HashedLocalisedText::IsValidString(kuUpdateMenuPage, kuCommandPostFormat)
                                             ? Tolva_HashedLocalisedText::GetString(kuUpdateMenuPage, kuCommandPostFormat)
                                             : nullptr;
        // The format is localised text, so its conversions are checked before it reaches Printf;
        // one that expected a string would misread the integers. A missing or mismatched text
        // prints nothing, and the command still returns true.
        if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
            Tolva_CommandConsole::Printf(wszFormat, static_cast<int>(uTotal - uBreached), static_cast<int>(uTotal));
        return true;
    }
};

void ZT_FrontEnd_InGame_MissionComplete::AddUpdateCommands()
{
    using C = ZT_FrontEnd_InGame_MissionComplete_UpdateCommands;
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.OnUpdate", &C::OnUpdate);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.OnContinue", &C::OnContinue);
    Tolva_CommandConsole::AddCmd(L"Frontend.InGame.MissionComplete.PopulateCommandPostDefended", &C::CommandPostDefended);
}

// Works out the local player's result from the lobby scores and the scoreboard. In team modes only
// the winning side matters, and the player count keeps its starting value.
void ZT_FrontEnd_InGame_MissionComplete::UpdateEndGameState()
{
    ZT_FrontEnd_SPMenus_Neighbours const& rxNeighbours = ZT_FrontEnd_SPMenus_Neighbours::Get();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int uTeam = 0;
    // These values stand when the mode is not adversarial or the local player has no team. 8 means
    // no known place, as places count from 0.
    s_uLocalPlayerFinishPosition = s_uLocalPlayerNumPlayersInTeam = 8;
    s_uLocalPlayerScore = s_uHighestPlayerScore = 0;
    if (!ZT_GameMode::IsAdversarialMP(uMode) || !rxNeighbours.GetLocalPlayerInfoTeam(uTeam))
        return;
    // A negative score (suicides) counts as none: the page prints these unsigned.
    unsigned int const uLocalGuid = rxNeighbours.GetLocalPlayerGuid();
    int iScore = 0;
    unsigned int uGuid = 999;
    // Ends at the first index that yields no score, so entries behind a gap would not be seen.
    for (unsigned int u = 0; rxNeighbours.GetLobbyPlayerScore(u, iScore, uGuid); ++u)
    {
        // Cast directly, a score of -2 would become 4294967294 and win the highest score.
        unsigned int const uScore = iScore > 0 ? static_cast<unsigned int>(iScore) : 0u;
        s_uHighestPlayerScore = std::max(s_uHighestPlayerScore, uScore);
        if (uGuid == uLocalGuid)
            s_uLocalPlayerScore = uScore;
    }
    if (ZT_GameMode::IsTeamBased(uMode))
    {
        // 0 is a win and 1 is everything else, including a winning-team value that matches neither
        // side.
        s_uLocalPlayerFinishPosition = uTeam == ZT_Multiplayer_ScoreBoard::GetWinningTeam() ? 0u : 1u;
        return;
    }
    // The place in team 0's sorted rows; an empty board has none to give.
    s_uLocalPlayerNumPlayersInTeam = ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(0);
    if (s_uLocalPlayerNumPlayersInTeam != 0)
        s_uLocalPlayerFinishPosition = ZT_Multiplayer_ScoreBoard::GetPlayerPositionInScoreBoard(0, uLocalGuid);
}
