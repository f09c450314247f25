// The survival tally's default leaders and wave data: the match's
// scoreboard, compared with the match's local player.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

namespace ZT_StatTracker_SurvivalTallyAnswers_Local
{
namespace
{
// A leader guid names the local player (no leader is 999: nobody).
bool IsLocalLeader(unsigned int uLeader)
{
    // Without the first test, a local guid equal to kuNoPlayer would match a board that has no
    // leader and would claim the lead.
    return uLeader != ZT_Multiplayer_Team::kuNoPlayer && uLeader == ZT_Multiplayer_Neighbours::Get().GetLocalPlayerGuid();
}
} // namespace
} // namespace ZT_StatTracker_SurvivalTallyAnswers_Local

// Compares the scoreboard's leaders of this wave with the local guid. m_bLongestShot is not set
// here and keeps its default; only GetMatchLeads asks the board for the longest shot.
ZT_StatTracker_SurvivalNeighbours::Leads ZT_StatTracker_SurvivalNeighbours::GetWaveLeads() const
{
    using namespace ZT_StatTracker_SurvivalTallyAnswers_Local;
    using Board = ZT_Multiplayer_ScoreBoard;
    Leads xLeads;
    xLeads.m_bMostKills = IsLocalLeader(Board::GetMostKillsPlayerThisWave());
    xLeads.m_bLeastDeaths = IsLocalLeader(Board::GetLeastdeathsPlayerThisWave());
    xLeads.m_bMostXP = IsLocalLeader(Board::GetMostXPPlayerThisWave());
    return xLeads;
}

// The same comparison against the leaders of the whole match, with the longest shot added. Each
// flag is judged by itself, so the local player can hold all four, some or none.
ZT_StatTracker_SurvivalNeighbours::Leads ZT_StatTracker_SurvivalNeighbours::GetMatchLeads() const
{
    using namespace ZT_StatTracker_SurvivalTallyAnswers_Local;
    using Board = ZT_Multiplayer_ScoreBoard;
    Leads xLeads;
    xLeads.m_bMostKills = IsLocalLeader(Board::GetMostKillsLeader());
    xLeads.m_bLeastDeaths = IsLocalLeader(Board::GetLeastDeathsLeader());
    xLeads.m_bMostXP = IsLocalLeader(Board::GetMostXPLeader());
    xLeads.m_bLongestShot = IsLocalLeader(Board::GetLongestShotPlayer());
    return xLeads;
}

void ZT_StatTracker_SurvivalNeighbours::StoreWaveData() { ZT_Multiplayer_ScoreBoard::SetWaveData(); }
