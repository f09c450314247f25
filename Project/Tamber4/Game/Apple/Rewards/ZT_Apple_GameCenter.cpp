/*
 * Sends improved leaderboard values to the game service. One board number ties everything
 * together: it is the argument to the installed value source, the index of the stored score in the
 * player profile and the position in the name table. UpdateLeaderboards walks the numbers and
 * keeps no state of its own between calls.
 */
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_GameCenter.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"

namespace ZT_Apple_GameCenter_Local
{
namespace
{
// The order is part of the contract: moving a name would send one board's values to another board.
constexpr char const* aszZT4_APPLE_LEADERBOARD_BOARDNAME[ZT_Apple_GameCenter::kuNumLeaderboards] = {
    "ZT_LB_GENERAL",          "ZT_LB_CAMPAIGN",          "ZT_LB_CAMPAIGN_COOP",        "ZT_LB_OVERWATCH_SNIPER",
    "ZT_LB_OVERWATCH_SPOTTER", "ZT_LB_SURVIVAL",         "ZT_LB_AMP_GENERAL",          "ZT_LB_AMP_DM",
    "ZT_LB_AMP_TDM",          "ZT_LB_AMP_DK",            "ZT_LB_AMP_TDK",              "ZT_LB_AMP_NO_CROSS",
    "ZT_LB_LAST_MAN_STANDING", "ZT_LB_SNUFF_BOX",        "ZT_LB_CAPTURE_THE_FLAG",     "ZT_LB_SHOOTING_RANGE_RIFLE",
    "ZT_LB_SHOOTING_RANGE_SMG", "ZT_LB_SHOOTING_RANGE_PISTOL"};

bool NoValue(unsigned int, unsigned int&) { return false; }

// Never null, since SetBoardValueSource swaps null for NoValue; UpdateLeaderboards calls it
// untested.
ZT_Apple_GameCenter::BoardValueFn g_pfnBoardValue = &NoValue;
} // namespace
} // namespace ZT_Apple_GameCenter_Local

char const* ZT_Apple_GameCenter::GetBoardName(unsigned int uBoard)
{
    return uBoard < kuNumLeaderboards ? ZT_Apple_GameCenter_Local::aszZT4_APPLE_LEADERBOARD_BOARDNAME[uBoard] : nullptr;
}

void ZT_Apple_GameCenter::SetBoardValueSource(BoardValueFn pfnSource)
{
    ZT_Apple_GameCenter_Local::g_pfnBoardValue = pfnSource ? pfnSource : &ZT_Apple_GameCenter_Local::NoValue;
}

void ZT_Apple_GameCenter::UpdateLeaderboards()
{
    ZT_LeaderboardScores& rxScores = ZT_Player::s_xPlayerProfile.GetLeaderboardScores();
    for (unsigned int uBoard = 0; uBoard < kuNumLeaderboards; ++uBoard)
    {
        unsigned int uValue = 0;
        // Only a strict gain passes: with 500 stored, 500 is skipped and 501 is sent. A value of 0
        // is never sent.
        if (!ZT_Apple_GameCenter_Local::g_pfnBoardValue(uBoard, uValue) || uValue <= rxScores.GetScore(uBoard))
            continue;
        // The score is set on both sides of the submission, with the last argument true before it
        // and false after.
        rxScores.SetScore(uBoard, uValue, true);
        SetLeaderboardScoreObjC(static_cast<long long>(uValue), 0u, GetBoardName(uBoard));
        rxScores.SetScore(uBoard, uValue, false);
    }
}
