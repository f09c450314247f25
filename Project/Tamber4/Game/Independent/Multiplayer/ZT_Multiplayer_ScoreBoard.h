#pragma once
// ZT_Multiplayer_ScoreBoard: the match's two teams of score records
// (ZT_Multiplayer_Team, 8 players each; in modes without teams everybody is
// in team 0), the leading player or team, the winning team (2: none or a
// draw), the holders of the longest shot and the longest total shot
// distance, the wave statistics and the end-game copies. The player infos
// add and remove their players; the match flow updates it every frame.
//
// Threads: main thread (Initialise on the common initialisation's thread,
// before the main thread reads the game's data).
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Team.h"

class ZT_Multiplayer_ScoreBoard
{
public:
    static constexpr unsigned int kuTeams = 2;
    static constexpr unsigned int kuTeamCapacity = 8;
    static constexpr ZT_Team_Index kuNoTeam = 2;

    static void Initialise();
    static void AllocateTeamPlayersLists();
    static void DeallocateTeamPlayersLists();
    static void Shutdown();
    static void Update();
    static void CalculateNewLeader();
    static void CalculateWinningTeam();
    static void CalculateLongestShotPlayer(bool bValidate);
    static void CalculateLongestTotalShotPlayer(bool bValidate);
    static void UpdateEndGameScoreboards();
    static void SortScores();
    static void SetWaveData();

    static void AddPlayerToTeam(ZT_Team_Index eTeam, unsigned int uGuid);
    static void RemovePlayerFromTeam(ZT_Team_Index eTeam, unsigned int uGuid);

    static ZT_Multiplayer_Team* GetTeam(ZT_Team_Index eTeam) { return eTeam < kuTeams ? s_apxZTTeams[eTeam] : nullptr; }
    static unsigned int GetTeamPoints(ZT_Team_Index eTeam);
    static void SetTeamPoints(ZT_Team_Index eTeam, unsigned int uPoints);
    static unsigned int GetTeamColour(ZT_Team_Index eTeam);
    static unsigned int GetTeamPenalty(ZT_Team_Index eTeam);
    static void SetTeamPenalty(ZT_Team_Index eTeam, unsigned int uPenalty);
    static void DataUpdatedForTeam(ZT_Team_Index eTeam);
    static unsigned int GetNumPlayersForTeam(ZT_Team_Index eTeam);
    static bool IsAnyTeamEmpty();
    static unsigned int GetSortedTeamPlayerGuid(ZT_Team_Index eTeam, unsigned int uIndex);
    static unsigned int GetTeamPlayerIndex(ZT_Team_Index eTeam, unsigned int uIndex);
    // Mapping entry i below the live count, else null.
    static ZT_Team_Player_Mapping_Data* GetTeamPlayerMappingData(ZT_Team_Index eTeam, unsigned int uIndex);
    static unsigned int GetIndexInTeam(unsigned int uTeam, unsigned int uGuid);
    // Elimination status i (i at most 7): its player (999 else) and spawn
    // priority (0 else); the team's active elimination players.
    static unsigned int GetPlayerFromEliminationStatus(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetSpawnPriorityFromEliminationStatus(ZT_Team_Index eTeam, unsigned int uIndex);
    static unsigned int GetNumActiveEliminationPlayersForTeam(ZT_Team_Index eTeam);
    static bool GetHasLocalPlayerLeaderScore();
    // Index of the guid in the current array; count - 1 when absent
    // (0xFFFFFFFF for an empty team).
    static unsigned int GetPlayerPositionInScoreBoard(ZT_Team_Index eTeam, unsigned int uGuid);

    // Fields of the current entry at that index (0 / 0.0 / null when the team
    // or entry is missing).
    static int GetScoreFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetXPFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetKillsFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetDeathsFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetLivesUsedFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static float GetLongestShotFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static float GetTotalShotDistanceFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    static int GetCounterFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex, ZT_Team_Player_Score_Data::COUNTER eCounter);
    static wchar_t const* GetNameFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);
    // Counter minus its wave baseline (0 score, 1 experience, 2 kills, 3 deaths).
    static int GetWaveValueFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex, unsigned int uValue);
    static int GetScoreFromScoreBoardThisWave(ZT_Team_Index eTeam, unsigned int uIndex);
    static void ResetDeathsFromScoreBoard(ZT_Team_Index eTeam, unsigned int uIndex);

    static unsigned int GetMostKillsPlayerThisWave();
    static unsigned int GetLeastdeathsPlayerThisWave();
    static unsigned int GetMostXPPlayerThisWave();
    static unsigned int GetMostXPLeader();
    static unsigned int GetMostKillsLeader();
    static unsigned int GetLeastDeathsLeader();

    static unsigned int GetGameLeader() { return s_uGameLeader; }
    static ZT_Team_Index GetLeadingTeam() { return s_eLeadingTeam; }
    static ZT_Team_Index GetWinningTeam() { return s_eWinningTeam; }
    static void SetWinningTeam(ZT_Team_Index eTeam) { s_eWinningTeam = eTeam; }
    static ZT_Team_Index GetEliminationRoundWinningTeam() { return s_eEliminationRoundWinningTeam; }
    static void SetEliminationRoundWinningTeam(ZT_Team_Index eTeam) { s_eEliminationRoundWinningTeam = eTeam; }
    static bool IsLocalHighestScore() { return s_bLocalHighestScore; }
    static unsigned int GetLongestShotPlayer() { return s_uLongerShotPlayerGuid; }
    static float GetLongestShotDistance() { return s_fLongestShotDistance; }
    static unsigned int GetLongestTotalShotPlayer() { return s_uLongestTotalShotDistancePlayerGuid; }
    static float GetLongestTotalShotDistance() { return s_fLongestTotalShotDistance; }

    static inline void (*s_pfnPlayerLeaderChangedCallbackFunction)(unsigned int) = nullptr;
    static inline void (*s_pfnTeamLeaderChangedCallbackFunction)(ZT_Team_Index) = nullptr;
    static inline void (*s_pfnPlayerShotLeaderChangedCallbackFunction)(unsigned int) = nullptr;

    static unsigned int GetInitialisations() { return s_uInitialisations; }
    static void Test_Reset();

private:
    static unsigned int FindLeader(int (*pfnValue)(ZT_Team_Player_Score_Data const&), int iStart, bool bGreater);
    static void CalculateShotRecord(bool bValidate, bool bTotal);

    static inline ZT_Multiplayer_Team* s_apxZTTeams[kuTeams] = {};
    static inline unsigned int s_uGameLeader = 999;
    static inline ZT_Team_Index s_eLeadingTeam = kuNoTeam;
    static inline unsigned int s_uCachedLeadersScore = 0;
    static inline unsigned int s_uLongerShotPlayerGuid = 999;
    static inline float s_fLongestShotDistance = 0.0f;
    static inline unsigned int s_uLongestTotalShotDistancePlayerGuid = 999;
    static inline float s_fLongestTotalShotDistance = 0.0f;
    static inline ZT_Team_Index s_eWinningTeam = kuNoTeam;
    static inline ZT_Team_Index s_eEliminationRoundWinningTeam = kuNoTeam;
    static inline bool s_bLocalHighestScore = false;
    static inline unsigned int s_uInitialisations = 0;
};
