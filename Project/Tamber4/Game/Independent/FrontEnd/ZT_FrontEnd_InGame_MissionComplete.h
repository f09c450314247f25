#pragma once
// ZT_FrontEnd_InGame_MissionComplete: the mission-complete page's screen
// class (page 0xED30C1FC, opened after a success): it caches what the page
// shows before the level is torn down (the outcome, the objective and
// challenge counts, the collectibles found, the mission completion and the
// time spent) and remembers the settings of the mission played (game mode,
// solo play, an additional mission) so that the page can still describe
// them after the level has ended.
//
// Reached through "Frontend.InGame.MissionComplete.*" (AddCommands,
// AddVariables, from ZT_FrontEnd_SPMenus). What it asks of other systems
// goes through ZT_FrontEnd_SPMenus_Neighbours. The objective tracker's rows
// (optional objectives and challenges of the level just played) and the
// players' statistics rows are not kept yet: their lists stay empty.
//
// Threads: main thread.

class ZT_FrontEnd_InGame_MissionComplete
{
public:
    static constexpr unsigned int kuPage = 0xED30C1FCu;
    static constexpr unsigned int kuNoGameMode = 17;

    static void AddCommands();
    static void AddVariables();

    static void Initialise();
    static void Reset();
    static void Shutdown();
    // When a level loads and when play starts.
    static void CacheCurrentMissionSettings();
    static bool IsCurrentMissionEpilogue();
    static bool GetMissionIncomplete(unsigned int uEndReason);
    static void CalculateCollectibleProgress();
    static void CalculateOverallMissionProgress();
    static float CalculateOptionalObjectivesCompletionProportion();
    static float CalculateChallengesCompletionProportion();

    static float GetOverallCompletion() { return s_fOverallMissionCompletion; }
    static unsigned int GetTotalCollectibles() { return s_ucTotalCollectible; }
    static unsigned int GetCollectiblesCollected() { return s_ucNumCollectibleCollected; }
    static unsigned int GetLastPlayedGameMode() { return s_eLastPlayedGameMode; }
    static bool WasLastPlayedSolo() { return s_bLastPlayedIsSoloPlay; }
    static bool WasDLCMission() { return s_bWasDLCMission; }
    // The weights: mission, optional objectives, challenges, collectibles.
    static float GetWeight(unsigned int uIndex);

    static void Test_Reset();

private:
    struct Console;
    static void ReadWeights();

    static inline unsigned char s_ucTotalOptionalObjectives = 0;
    static inline unsigned char s_ucNumOptionalObjectivesCompleted = 0;
    static inline unsigned char s_ucTotalChallenges = 0;
    static inline unsigned char s_ucNumChallengesCompleted = 0;
    static inline unsigned char s_ucTotalCollectible = 0;
    static inline unsigned char s_ucNumCollectibleCollected = 0;
    static inline unsigned char s_ucSeconds = 0;
    static inline unsigned char s_ucMinutes = 0;
    static inline unsigned char s_ucHours = 0;
    static inline unsigned int s_uMissionBPID = 0;
    static inline float s_fOverallMissionCompletion = 0.0f;
    static inline float s_fMissionCompletionWeight = 0.5f;
    static inline float s_fOptionalObjectiveWeight = 0.25f;
    static inline float s_fChallengeWeight = 0.1f;
    static inline float s_fCollectiblesWeight = 0.15f;
    static inline unsigned int s_eLastPlayedGameMode = kuNoGameMode;
    static inline bool s_bLastPlayedIsSoloPlay = false;
    static inline bool s_bWasManualExit = false;
    static inline bool s_bWasDLCMission = false;
    static inline bool s_bWasMissionIncomplete = false;
    static inline bool s_bCanContinueToLoading = false;
    static inline int s_iFirstOptionalObjectiveIndex = -1;
};
