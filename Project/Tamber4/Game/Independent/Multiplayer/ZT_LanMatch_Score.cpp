// ZT_LanMatch: the match's scores, its end at the score or time limit and the
// scoreboard both machines print (ZT_LanMatch.h).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZT_LanMatch_Score_Local
{
namespace
{
// A spare row answers once the table is full: what it gathers is not shown.
ZT_LanMatch::ScoreRow g_xSpareRow;

// Damage as whole points: a dealt amount the host applied, never negative.
unsigned int PointsOf(float fDamageDealt)
{
    if (!(fDamageDealt > 0.0f))
        return 0;
    float const fPoints = std::round(fDamageDealt);
    return fPoints >= static_cast<float>(std::numeric_limits<unsigned short>::max()) ? std::numeric_limits<unsigned short>::max()
                                                                                     : static_cast<unsigned int>(fPoints);
}
} // namespace
} // namespace ZT_LanMatch_Score_Local

ZT_LanMatch::ScoreRow& ZT_LanMatch::FindScoreRow(unsigned int uGuid)
{
    for (unsigned int u = 0; u < s_uScoreRows; ++u)
        if (s_axScores[u].uGuid == uGuid)
            return s_axScores[u];
    if (s_uScoreRows >= kuMaxScoreRows)
        return ZT_LanMatch_Score_Local::g_xSpareRow = ScoreRow{};
    ScoreRow& rxRow = s_axScores[s_uScoreRows++];
    rxRow = ScoreRow{};
    rxRow.uGuid = uGuid;
    return rxRow;
}

void ZT_LanMatch::ReportHit(unsigned int uShooter, unsigned int uVictim, float fDamageDealt, float fHealthAfter)
{
    EndMatchAtTimeLimit();
    if (s_bMatchOver || uShooter == uVictim)
        return;
    ScoreRow& rxShooter = FindScoreRow(uShooter);
    ScoreRow& rxVictim = FindScoreRow(uVictim);
    rxShooter.uScore += ZT_LanMatch_Score_Local::PointsOf(fDamageDealt);
    ++rxShooter.uHits;
    if (!(fHealthAfter > 0.0f))
    {
        ++rxShooter.uKills;
        ++rxVictim.uDeaths;
    }
    CreditPlayerInfos();
    unsigned int const uLimit = ZT_Settings::s_xGame.m_uScoreLimit;
    if (uLimit != 0 && rxShooter.uScore >= uLimit)
        EndMatch(uShooter, uLimit);
}

// The host's player infos carry the scores to every machine.
void ZT_LanMatch::CreditPlayerInfos()
{
    if (!Tolva_Network::IsServer())
        return;
    for (unsigned int u = 0; u < s_uScoreRows; ++u)
        if (ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Find(s_axScores[u].uGuid))
            pxInfo->SetMatchScore(s_axScores[u].uScore,
                                  static_cast<unsigned short>(std::min(s_axScores[u].uKills, 0xFFFFu)));
}

void ZT_LanMatch::EndMatch(unsigned int uGuid, unsigned int uLimit)
{
    s_bMatchOver = true;
    s_uPendingShots = 0;
    Tolva_CommandConsole::Printf("Match: the match ended: player %u reached the score limit %u", uGuid, uLimit);
    PrintScoreboard();
}

// The match flow ended the match at its time limit: on the host by its own
// clock, on a joiner by the host's end.
void ZT_LanMatch::EndMatchAtTimeLimit()
{
    if (s_bMatchOver || s_eRole == ROLE_NONE || ZT_Multiplayer_Game::GetEndGameState() != 1)
        return;
    s_bMatchOver = true;
    s_uPendingShots = 0;
    Tolva_CommandConsole::Printf("Match: the match ended: the time limit of %u min was reached", ZT_Settings::s_xGame.m_uTimeLimitMins);
    PrintScoreboard();
}

void ZT_LanMatch::PrintScoreboard()
{
    // At most kuMaxScoreRows rows: each goes in after the rows ahead of it.
    ScoreRow axSorted[kuMaxScoreRows];
    for (unsigned int u = 0; u < s_uScoreRows; ++u)
    {
        ScoreRow const& rxRow = s_axScores[u];
        unsigned int uAt = u;
        for (; uAt > 0; --uAt)
        {
            ScoreRow const& rxAhead = axSorted[uAt - 1];
            if (rxAhead.uScore > rxRow.uScore || (rxAhead.uScore == rxRow.uScore && rxAhead.uGuid < rxRow.uGuid))
                break;
            axSorted[uAt] = rxAhead;
        }
        axSorted[uAt] = rxRow;
    }
    for (unsigned int u = 0; u < s_uScoreRows; ++u)
        Tolva_CommandConsole::Printf("Match: scoreboard: player %u score %u, %u hits, %u kills, %u deaths", axSorted[u].uGuid,
                                     axSorted[u].uScore, axSorted[u].uHits, axSorted[u].uKills, axSorted[u].uDeaths);
}

void ZT_LanMatch::ResetScores()
{
    s_uPendingShots = 0;
    s_uScoreRows = 0;
    s_bMatchOver = false;
}
