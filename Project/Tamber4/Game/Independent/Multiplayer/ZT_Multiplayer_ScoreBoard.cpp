/*
 * Keeps one player list per team and works out from them who leads the match, which team is
 * winning and who holds the shot records. Initialise creates the teams and clears the leaders;
 * each Update then refreshes the teams first and derives the leaders from them, calling the
 * registered callbacks when a leader changes. The remaining calls pass a team index through to
 * that team's list or read single fields of a score entry, and answer with a neutral value when
 * the team is absent. 999 stands for no player throughout, and all state is static, so there is
 * one board for the whole game.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_ScoreBoard.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team_Console.h"

namespace ZT_Multiplayer_ScoreBoard_Local
{
namespace
{
bool IsTeamMode() { return ZT_GameMode::IsTeamBased(ZT_Multiplayer_Neighbours::Get().GetGameMode()); }
// The modes in which shot records and the per-player leaders are kept: adversarial multiplayer and
// survival.
bool IsLeaderMode()
{
    unsigned int const uMode = ZT_Multiplayer_Neighbours::Get().GetGameMode();
    return ZT_GameMode::IsAdversarialMP(uMode) || ZT_GameMode::IsSurvival(uMode);
}
} // namespace
} // namespace ZT_Multiplayer_ScoreBoard_Local

// Starts a fresh match: no leader, no records, column commands for the current mode and new, empty
// teams. The registered callbacks are kept; only Shutdown clears those.
void ZT_Multiplayer_ScoreBoard::Initialise()
{
    ++s_uInitialisations;
    s_uGameLeader = 999;
    s_eLeadingTeam = kuNoTeam;
    s_uCachedLeadersScore = 0;
    s_uLongerShotPlayerGuid = s_uLongestTotalShotDistancePlayerGuid = 999;
    s_fLongestShotDistance = s_fLongestTotalShotDistance = 0.0f;
    ZT_Multiplayer_Team_Console::InitialiseScoreboardColumnCommands(ZT_Multiplayer_Neighbours::Get().GetGameMode());
    AllocateTeamPlayersLists();
}

void ZT_Multiplayer_ScoreBoard::AllocateTeamPlayersLists()
{
    // Frees the teams of an earlier match first, so calling Initialise twice does not leak them.
    DeallocateTeamPlayersLists();
    for (ZT_Team_Index e = 0; e < kuTeams; ++e)
        s_apxZTTeams[e] = new ZT_Multiplayer_Team(e, kuTeamCapacity);
}

void ZT_Multiplayer_ScoreBoard::DeallocateTeamPlayersLists()
{
    for (ZT_Multiplayer_Team*& rpxTeam : s_apxZTTeams)
    {
        delete rpxTeam;
        // Clearing the slot makes a second call harmless and lets the loops elsewhere skip the
        // missing team.
        rpxTeam = nullptr;
    }
}

// Drops the callbacks and the teams. The leaders and records keep their last values until
// Initialise resets them.
void ZT_Multiplayer_ScoreBoard::Shutdown()
{
    s_pfnPlayerLeaderChangedCallbackFunction = nullptr;
    s_pfnTeamLeaderChangedCallbackFunction = nullptr;
    s_pfnPlayerShotLeaderChangedCallbackFunction = nullptr;
    DeallocateTeamPlayersLists();
}

void ZT_Multiplayer_ScoreBoard::Update()
{
    // The teams go first because everything calculated below reads their points and entries.
    for (ZT_Multiplayer_Team* pxTeam : s_apxZTTeams)
        if (pxTeam)
            pxTeam->Update();
    CalculateNewLeader();
    CalculateWinningTeam();
    CalculateLongestShotPlayer(true);
    CalculateLongestTotalShotPlayer(true);
}

// Tracks the leader against s_uCachedLeadersScore, the score at which the lead was last taken.
// Team modes compare team points; other modes look only at the top entry of team 0, which holds
// all the players the leader is picked from.
void ZT_Multiplayer_ScoreBoard::CalculateNewLeader()
{
    if (ZT_Multiplayer_ScoreBoard_Local::IsTeamMode())
    {
        ZT_Team_Index const eBefore = s_eLeadingTeam;
        // Only a strictly higher score takes the lead, so a tie keeps the current team. With 10
        // cached and teams on 12 and 15, the lead passes to team 0 and then team 1, but the
        // callback runs once, after the loop, with team 1.
        for (ZT_Team_Index e = 0; e < kuTeams; ++e)
            if (s_apxZTTeams[e] && s_apxZTTeams[e]->GetPoints() > s_uCachedLeadersScore)
            {
                s_eLeadingTeam = e;
                s_uCachedLeadersScore = s_apxZTTeams[e]->GetPoints();
            }
        if (s_eLeadingTeam != eBefore && s_pfnTeamLeaderChangedCallbackFunction)
            s_pfnTeamLeaderChangedCallbackFunction(s_eLeadingTeam);
        return;
    }
    ZT_Multiplayer_Team const* const pxTeam = s_apxZTTeams[0];
    if (!pxTeam)
        return;
    ZT_Team_Player_Score_Data const* const pxTop = pxTeam->GetCurrentEntry(0);
    unsigned int const uGuid = pxTeam->GetNumPlayers() ? pxTop->uGuid : 999u;
    int const iScore = pxTop->iScore;
    // A score of 0 never makes a leader. Unlike the team case, an equal score is let through: if
    // the cached score is 50 and another player is now top with 50, that player becomes leader.
    if (iScore == 0 || static_cast<unsigned int>(iScore) < s_uCachedLeadersScore)
        return;
    unsigned int const uBefore = s_uGameLeader;
    s_uGameLeader = uGuid;
    s_uCachedLeadersScore = static_cast<unsigned int>(iScore);
    // The cached score is refreshed whenever the top score gets this far, but the callback runs
    // only when the player changes.
    if (uBefore != s_uGameLeader && s_pfnPlayerLeaderChangedCallbackFunction)
        s_pfnPlayerLeaderChangedCallbackFunction(s_uGameLeader);
}

// Recomputed from nothing on each call, unlike the leading team, so a team that loses points can
// lose its win here. kuNoTeam means a draw or a mode without teams.
void ZT_Multiplayer_ScoreBoard::CalculateWinningTeam()
{
    s_bLocalHighestScore = false;
    s_eWinningTeam = kuNoTeam;
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    // In this mode team 0 is the winner whatever the points are, and the local highest-score mark
    // stays false.
    if (rxWorld.GetGameMode() == GAMEMODE_RIFLE_VS_MG)
    {
        s_eWinningTeam = 0;
        return;
    }
    if (!ZT_Multiplayer_ScoreBoard_Local::IsTeamMode())
        return;
    ZT_Team_Index const eLocal = rxWorld.GetLocalPlayerTeam();
    unsigned int uBest = 0;
    // One pass finds the best team and spots ties. Points of 30 and 50 make team 0 and then team 1
    // the winner, and the mark is set afresh for team 1. Points of 50 and 50 end with no winner,
    // while the mark stays true for a local player on either team.
    for (ZT_Team_Index e = 0; e < kuTeams; ++e)
    {
        unsigned int const uPoints = s_apxZTTeams[e] ? s_apxZTTeams[e]->GetPoints() : 0u;
        if (uPoints > uBest)
        {
            uBest = uPoints;
            s_eWinningTeam = e;
            s_bLocalHighestScore = e == eLocal;
        }
        else if (uPoints == uBest)
        {
            s_eWinningTeam = kuNoTeam;
            s_bLocalHighestScore = s_bLocalHighestScore || e == eLocal;
        }
    }
    // A local player who is on none of the board's teams never has the highest score.
    if (eLocal >= kuTeams)
        s_bLocalHighestScore = false;
}

// Shared by both shot records: bTotal selects the summed distance, otherwise the longest single
// shot counts. bValidate first drops a record whose holder no longer backs it up. Nothing changes
// outside the leader modes or without a lobby.
void ZT_Multiplayer_ScoreBoard::CalculateShotRecord(bool bValidate, bool bTotal)
{
    ZT_Multiplayer_Neighbours const& rxWorld = ZT_Multiplayer_Neighbours::Get();
    if (!ZT_Multiplayer_ScoreBoard_Local::IsLeaderMode() || !rxWorld.HasLobby())
        return;
    // References to the chosen pair of statics, so the code below updates the right holder and
    // distance without further branching.
    unsigned int& ruHolder = bTotal ? s_uLongestTotalShotDistancePlayerGuid : s_uLongerShotPlayerGuid;
    float& rfBest = bTotal ? s_fLongestTotalShotDistance : s_fLongestShotDistance;
    if (bValidate)
    {
        ZT_Multiplayer_LobbyPlayer xHolder;
        bool const bFound = rxWorld.FindLobbyPlayer(ruHolder, xHolder) && xHolder.pxServerData;
        // The record falls when its holder has left the lobby, carries no server data or has a
        // distance of 0 there. The scan below then picks the best of the players still on the
        // board.
        if (!bFound || (bTotal ? xHolder.pxServerData->m_uTotalShotTenths : xHolder.pxServerData->m_uLongestShotTenths) == 0)
        {
            ruHolder = 999;
            rfBest = 0.0f;
        }
    }
    // Taken after the validation, so a new holder is reported even with a shorter shot: if a
    // player with 120 leaves and the next best has 80, the distance goes from 0 to 80 and the
    // callback runs. If nobody has a shot, it stays 0 and no call is made.
    float const fBefore = rfBest;
    for (ZT_Multiplayer_Team const* pxTeam : s_apxZTTeams)
    {
        if (!pxTeam)
            continue;
        unsigned int const uCount = pxTeam->GetNumPlayers();
        for (unsigned int u = 0; u < uCount; ++u)
        {
            ZT_Team_Player_Score_Data const* const pxEntry = pxTeam->GetCurrentEntry(u);
            float const fValue = pxEntry ? (bTotal ? pxEntry->fTotalShotDistance : pxEntry->fLongestShot) : 0.0f;
            // Strictly greater, so the first to reach a distance keeps the record. A missing entry
            // counts as 0 and cannot beat a record that starts at 0, so pxEntry is not null
            // inside.
            if (fValue > rfBest)
            {
                rfBest = fValue;
                ruHolder = pxEntry->uGuid;
            }
        }
    }
    // Only the single-shot record has a callback; a change of the total is silent.
    if (!bTotal && rfBest != fBefore && s_pfnPlayerShotLeaderChangedCallbackFunction)
        s_pfnPlayerShotLeaderChangedCallbackFunction(ruHolder);
}

void ZT_Multiplayer_ScoreBoard::CalculateLongestShotPlayer(bool bValidate) { CalculateShotRecord(bValidate, false); }
void ZT_Multiplayer_ScoreBoard::CalculateLongestTotalShotPlayer(bool bValidate) { CalculateShotRecord(bValidate, true); }

void ZT_Multiplayer_ScoreBoard::UpdateEndGameScoreboards()
{
    for (ZT_Multiplayer_Team* pxTeam : s_apxZTTeams)
        if (pxTeam)
            pxTeam->UpdateEndGameScoreboards();
    // Without validation, so a record survives here even if its holder has already left the lobby.
    CalculateLongestShotPlayer(false);
    CalculateLongestTotalShotPlayer(false);
}

void ZT_Multiplayer_ScoreBoard::SortScores()
{
    for (ZT_Multiplayer_Team* pxTeam : s_apxZTTeams)
        if (pxTeam)
            pxTeam->SortScores();
}

void ZT_Multiplayer_ScoreBoard::SetWaveData()
{
    if (!ZT_GameMode::IsAdversarialMP(ZT_Multiplayer_Neighbours::Get().GetGameMode()))
        return;
    for (ZT_Multiplayer_Team* pxTeam : s_apxZTTeams)
        if (pxTeam)
            pxTeam->SetWaveData();
}

void ZT_Multiplayer_ScoreBoard::AddPlayerToTeam(ZT_Team_Index eTeam, unsigned int uGuid)
{
    if (ZT_Multiplayer_Team* const pxTeam = GetTeam(eTeam))
        pxTeam->AddPlayer(uGuid);
}

// Takes the player off the team and closes the player card if it was showing that player, which
// would otherwise stay open for someone no longer listed.
void ZT_Multiplayer_ScoreBoard::RemovePlayerFromTeam(ZT_Team_Index eTeam, unsigned int uGuid)
{
    unsigned int const uEnd = ZT_Multiplayer_Game::GetEndGameState();
    ZT_Multiplayer_Neighbours& rxWorld = ZT_Multiplayer_Neighbours::Get();
    ZT_Multiplayer_Team* const pxTeam = GetTeam(eTeam);
    // A lobby that is going away keeps its players on the board.
    if (uEnd == 4 || uEnd == 8 || !pxTeam || rxWorld.GetLobbyDisconnectReason() == 2)
        return;
    pxTeam->RemovePlayer(uGuid);
    if (rxWorld.GetLobbySelectedPlayer() == uGuid)
        rxWorld.ClosePlayerCard();
}

unsigned int ZT_Multiplayer_ScoreBoard::GetTeamPoints(ZT_Team_Index eTeam) { return GetTeam(eTeam) ? GetTeam(eTeam)->GetPoints() : 0u; }
void ZT_Multiplayer_ScoreBoard::SetTeamPoints(ZT_Team_Index eTeam, unsigned int uPoints)
{
    if (ZT_Multiplayer_Team* const pxTeam = GetTeam(eTeam))
        pxTeam->SetPoints(uPoints);
}
// Without a team the colour is all bits set, where points and penalty fall back to 0.
unsigned int ZT_Multiplayer_ScoreBoard::GetTeamColour(ZT_Team_Index eTeam) { return GetTeam(eTeam) ? GetTeam(eTeam)->GetColour() : 0xFFFFFFFFu; }
unsigned int ZT_Multiplayer_ScoreBoard::GetTeamPenalty(ZT_Team_Index eTeam) { return GetTeam(eTeam) ? GetTeam(eTeam)->GetPenalty() : 0u; }
void ZT_Multiplayer_ScoreBoard::SetTeamPenalty(ZT_Team_Index eTeam, unsigned int uPenalty)
{
    if (ZT_Multiplayer_Team* const pxTeam = GetTeam(eTeam))
        pxTeam->SetPenalty(uPenalty);
}
void ZT_Multiplayer_ScoreBoard::DataUpdatedForTeam(ZT_Team_Index eTeam)
{
    if (ZT_Multiplayer_Team* const pxTeam = GetTeam(eTeam))
        pxTeam->DataUpdated();
}
unsigned int ZT_Multiplayer_ScoreBoard::GetNumPlayersForTeam(ZT_Team_Index eTeam) { return GetTeam(eTeam) ? GetTeam(eTeam)->GetNumPlayers() : 0u; }

// A slot without a team object is not an empty team, so before Initialise or after Shutdown the
// answer is false.
bool ZT_Multiplayer_ScoreBoard::IsAnyTeamEmpty()
{
    for (ZT_Multiplayer_Team const* pxTeam : s_apxZTTeams)
        if (pxTeam && pxTeam->GetNumPlayers() == 0)
            return true;
    return false;
}

// Takes a place in score order and returns the guid there, whereas GetTeamPlayerIndex goes through
// the team's other, separate mapping. Both give 999 without a team.
unsigned int ZT_Multiplayer_ScoreBoard::GetSortedTeamPlayerGuid(ZT_Team_Index eTeam, unsigned int uIndex)
{
    return GetTeam(eTeam) ? GetTeam(eTeam)->GetSortedPlayerMapping(uIndex) : 999u;
}
unsigned int ZT_Multiplayer_ScoreBoard::GetTeamPlayerIndex(ZT_Team_Index eTeam, unsigned int uIndex)
{
    return GetTeam(eTeam) ? GetTeam(eTeam)->GetPlayerMapping(uIndex) : 999u;
}
ZT_Team_Player_Mapping_Data* ZT_Multiplayer_ScoreBoard::GetTeamPlayerMappingData(ZT_Team_Index eTeam, unsigned int uIndex)
{
    return GetTeam(eTeam) ? GetTeam(eTeam)->GetPlayerMappingData(uIndex) : nullptr;
}
unsigned int ZT_Multiplayer_ScoreBoard::GetPlayerFromEliminationStatus(ZT_Team_Index eTeam, unsigned int uIndex)
{
    // Only indices 0 to 7 reach the team; 8 and above give 999 here, and 0 in the spawn priority
    // call below.
    return GetTeam(eTeam) && uIndex <= 7 ? GetTeam(eTeam)->GetPlayerFromEliminationStatus(uIndex) : 999u;
}
int ZT_Multiplayer_ScoreBoard::GetSpawnPriorityFromEliminationStatus(ZT_Team_Index eTeam, unsigned int uIndex)
{
    return GetTeam(eTeam) && uIndex <= 7 ? GetTeam(eTeam)->GetSpawnPriorityFromEliminationStatus(uIndex) : 0;
}
unsigned int ZT_Multiplayer_ScoreBoard::GetNumActiveEliminationPlayersForTeam(ZT_Team_Index eTeam)
{
    return GetTeam(eTeam) ? GetTeam(eTeam)->GetNumActiveEliminationPlayers() : 0u;
}
// Returns 0 without a team, which is also the index of a first player, so the result alone does
// not show that the player was found.
unsigned int ZT_Multiplayer_ScoreBoard::GetIndexInTeam(unsigned int uTeam, unsigned int uGuid)
{
    return GetTeam(uTeam) ? GetTeam(uTeam)->GetIndexOf(uGuid) : 0u;
}

// True when the local player's score equals the cached leading score. Scores are compared, not
// guids, so players who share the top score each see themselves as leading. A score of 0 does not
// count, in line with CalculateNewLeader.
bool ZT_Multiplayer_ScoreBoard::GetHasLocalPlayerLeaderScore()
{
    if (ZT_Multiplayer_ScoreBoard_Local::IsTeamMode() || !s_apxZTTeams[0])
        return false;
    unsigned int const uIndex = GetIndexInTeam(0, ZT_Multiplayer_Neighbours::Get().GetLocalPlayerGuid());
    int const iScore = GetScoreFromScoreBoard(0, uIndex);
    return iScore != 0 && static_cast<unsigned int>(iScore) == s_uCachedLeadersScore;
}

unsigned int ZT_Multiplayer_ScoreBoard::GetPlayerPositionInScoreBoard(ZT_Team_Index eTeam, unsigned int uGuid)
{
    ZT_Multiplayer_Team const* const pxTeam = GetTeam(eTeam);
    unsigned int const uCount = pxTeam ? pxTeam->GetNumPlayers() : 0u;
    // Looks the guid up in score order, so 0 is the best place; this is not the entry index the
    // field getters take.
    for (unsigned int u = 0; u < uCount; ++u)
        if (pxTeam->GetSortedPlayerMapping(u) == uGuid)
            return u;
    return uCount - 1;
}

namespace ZT_Multiplayer_ScoreBoard_Local
{
namespace
{
// The common way to a score entry for all the getters below; null when the team does not exist.
ZT_Team_Player_Score_Data const* Entry(ZT_Team_Index eTeam, unsigned int uIndex)
{
    ZT_Multiplayer_Team const* const pxTeam = ZT_Multiplayer_ScoreBoard::GetTeam(eTeam);
    return pxTeam ? pxTeam->GetCurrentEntry(uIndex) : nullptr;
}
} // namespace
} // namespace ZT_Multiplayer_ScoreBoard_Local

// Generates a getter that returns one field of an entry. TYPE{} makes the missing-entry answer 0
// for int and 0.0f for float, so callers cannot tell a missing entry from a real zero.
#define ZT_SCOREBOARD_FIELD(TYPE, NAME, FIELD)                                                                                   \
    TYPE ZT_Multiplayer_ScoreBoard::NAME(ZT_Team_Index eTeam, unsigned int uIndex)                                                    \
    {                                                                                                                          \
        ZT_Team_Player_Score_Data const* const pxEntry = ZT_Multiplayer_ScoreBoard_Local::Entry(eTeam, uIndex);                  \
        return pxEntry ? pxEntry->FIELD : TYPE{};                                                                              \
    }
ZT_SCOREBOARD_FIELD(int, GetScoreFromScoreBoard, iScore)
ZT_SCOREBOARD_FIELD(int, GetXPFromScoreBoard, iExperience)
ZT_SCOREBOARD_FIELD(int, GetKillsFromScoreBoard, iKills)
ZT_SCOREBOARD_FIELD(int, GetDeathsFromScoreBoard, iDeaths)
ZT_SCOREBOARD_FIELD(int, GetLivesUsedFromScoreBoard, iLivesUsed)
ZT_SCOREBOARD_FIELD(float, GetLongestShotFromScoreBoard, fLongestShot)
ZT_SCOREBOARD_FIELD(float, GetTotalShotDistanceFromScoreBoard, fTotalShotDistance)
#undef ZT_SCOREBOARD_FIELD

wchar_t const* ZT_Multiplayer_ScoreBoard::GetNameFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex)
{
    ZT_Team_Player_Score_Data const* const pxEntry = ZT_Multiplayer_ScoreBoard_Local::Entry(eTeam, uIndex);
    // Null, not an empty string, for a missing entry, so callers must test it before printing.
    return pxEntry ? pxEntry->GetPlayerName() : nullptr;
}

int ZT_Multiplayer_ScoreBoard::GetCounterFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex, ZT_Team_Player_Score_Data::COUNTER eCounter)
{
    ZT_Team_Player_Score_Data const* const pxEntry = ZT_Multiplayer_ScoreBoard_Local::Entry(eTeam, uIndex);
    // eCounter indexes a fixed array, so values from kuCounters up are answered with 0 and never
    // reach it.
    return pxEntry && eCounter < ZT_Team_Player_Score_Data::kuCounters ? pxEntry->aiCounters[eCounter] : 0;
}

// What a player gained since the wave baseline was taken. uValue picks score, experience, kills or
// deaths as 0 to 3. With 14 kills now and a baseline of 9, value 2 gives 5.
int ZT_Multiplayer_ScoreBoard::GetWaveValueFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex, unsigned int uValue)
{
    ZT_Team_Player_Score_Data const* const pxEntry = ZT_Multiplayer_ScoreBoard_Local::Entry(eTeam, uIndex);
    if (!pxEntry || uValue > 3)
        return 0;
    // Must keep the order of aiWaveBaseline, as one index reads both; the this-wave leaders
    // further down use the same positions.
    int const aiNow[4] = {pxEntry->iScore, pxEntry->iExperience, pxEntry->iKills, pxEntry->iDeaths};
    return aiNow[uValue] - pxEntry->aiWaveBaseline[uValue];
}

int ZT_Multiplayer_ScoreBoard::GetScoreFromScoreBoardThisWave(ZT_Team_Index eTeam, unsigned int uIndex)
{
    // Answers only for the entries 0 and 1; any other index gives 0.
    return uIndex <= 1 ? GetWaveValueFromScoreBoard(eTeam, uIndex, 0) : 0;
}

void ZT_Multiplayer_ScoreBoard::ResetDeathsFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex)
{
    // Entry hands out const data for the getters; this is the one place here that writes to an
    // entry through it.
    ZT_Team_Player_Score_Data* const pxEntry = const_cast<ZT_Team_Player_Score_Data*>(ZT_Multiplayer_ScoreBoard_Local::Entry(eTeam, uIndex));
    if (pxEntry && ZT_Multiplayer_Game::IsMatchInProgress())
        pxEntry->iDeaths = 0;
}

// Scans all teams for the player with the highest or lowest pfnValue. iStart is a bar to be
// beaten, not just a starting value: with 0 and bGreater, players who all have 0 give 999. With
// 1000 and lowest, deaths of 3, 1 and 1 name the second player, since a tie keeps the earlier one.
unsigned int ZT_Multiplayer_ScoreBoard::FindLeader(int (*pfnValue)(ZT_Team_Player_Score_Data const&), int iStart, bool bGreater)
{
    if (!ZT_Multiplayer_ScoreBoard_Local::IsLeaderMode())
        return 999;
    int iBest = iStart;
    unsigned int uLeader = 999;
    for (ZT_Multiplayer_Team const* pxTeam : s_apxZTTeams)
    {
        unsigned int const uCount = pxTeam ? pxTeam->GetNumPlayers() : 0u;
        for (unsigned int u = 0; u < uCount; ++u)
        {
            ZT_Team_Player_Score_Data const* const pxEntry = pxTeam->GetCurrentEntry(u);
            // A missing entry must be skipped, not read as 0, or it would win every search for the
            // lowest value.
            if (!pxEntry)
                continue;
            int const iValue = pfnValue(*pxEntry);
            if (bGreater ? iValue > iBest : iValue < iBest)
            {
                iBest = iValue;
                uLeader = pxEntry->uGuid;
            }
        }
    }
    return uLeader;
}

unsigned int ZT_Multiplayer_ScoreBoard::GetMostKillsPlayerThisWave()
{
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iKills - rx.aiWaveBaseline[2]; }, 0, true);
}
unsigned int ZT_Multiplayer_ScoreBoard::GetLeastdeathsPlayerThisWave()
{
    // The bar of 1000 lies above ordinary death counts, so a player with no deaths this wave can
    // win; one with 1000 or more is never named.
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iDeaths - rx.aiWaveBaseline[3]; }, 1000, false);
}
unsigned int ZT_Multiplayer_ScoreBoard::GetMostXPPlayerThisWave()
{
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iExperience - rx.aiWaveBaseline[1]; }, 1000, true);
}
unsigned int ZT_Multiplayer_ScoreBoard::GetMostXPLeader()
{
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iExperience; }, 0, true);
}
unsigned int ZT_Multiplayer_ScoreBoard::GetMostKillsLeader()
{
    // Counts the whole match, without the baseline that the this-wave version subtracts.
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iKills; }, 0, true);
}
unsigned int ZT_Multiplayer_ScoreBoard::GetLeastDeathsLeader()
{
    return FindLeader([](ZT_Team_Player_Score_Data const& rx) { return rx.iDeaths; }, 1000, false);
}

// Goes further than Initialise: it also clears the callbacks, the winning teams, the local mark
// and the initialisation count, and leaves the board without teams, so a test must call Initialise
// before using it.
void ZT_Multiplayer_ScoreBoard::Test_Reset()
{
    Shutdown();
    s_uInitialisations = 0;
    s_uGameLeader = 999;
    s_eLeadingTeam = s_eWinningTeam = s_eEliminationRoundWinningTeam = kuNoTeam;
    s_uCachedLeadersScore = 0;
    s_uLongerShotPlayerGuid = s_uLongestTotalShotDistancePlayerGuid = 999;
    s_fLongestShotDistance = s_fLongestTotalShotDistance = 0.0f;
    s_bLocalHighestScore = false;
}
