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
// goes through ZT_FrontEnd_SPMenus_Neighbours. Initialise makes the
// optional-objective and challenge rows from the HUD objective tracker's
// lists (FillOptionalObjectiveData, FillChallengeData). The players'
// statistics rows are found by the lobby's players (the local player's
// without a lobby); nothing fills them until the end-of-level statistics
// reach the page. Each frame (Update) rows of players who left are emptied
// and the results list scrolls by the additional menu control map.
//
// Threads: main thread.

#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include <vector>

struct ZT_FrontEnd_InGame_MissionComplete_TextCommands;
struct ZT_FrontEnd_InGame_MissionComplete_PlayerCommands;
struct ZT_FrontEnd_InGame_MissionComplete_RowCommands;

// One player's statistics on the results page; guid 999 is an empty row.
struct ZT_MissionCompleteData
{
    unsigned char m_ucAccuracy = 0;
    unsigned char m_ucDowns = 0;
    unsigned char m_ucDeaths = 0;
    unsigned char m_ucRevives = 0;
    unsigned short m_usRank = 0;
    unsigned short m_usGhostKills = 0;
    unsigned short m_usHeadShotKills = 0;
    unsigned short m_usExplosiveKills = 0;
    unsigned short m_usKills = 0;
    unsigned int m_uTotalXP = 0;
    unsigned int m_uScore = 0;
    unsigned int m_uBestSurvivalScore = 0;
    float m_fLongestKill = 0.0f;
    unsigned int m_uGuid = 999;

    void Reset() { *this = ZT_MissionCompleteData(); }
};

class ZT_FrontEnd_InGame_MissionComplete
{
public:
    static constexpr unsigned int kuPage = 0xED30C1FCu;
    static constexpr unsigned int kuNoGameMode = 17;
    // The page's results list box and how fast the menu axis scrolls it
    // (list units a second at full deflection).
    static constexpr unsigned int kuResultsList = 0x7E4964A8u;
    static constexpr float kfScrollSpeed = 5.0f;
    static constexpr unsigned int kuNumLobbyPlayers = 8;

    // One line of the optional-objective list: template 0 an objective's
    // title, 1 one of its parts, 2 the objective's closing row.
    struct OptionalObjectiveRow
    {
        unsigned char m_ucTemplate = 0;
        bool m_bDone = false;
        bool m_bPartCompleted = false;
        unsigned int m_uTextTable = 0;
        unsigned int m_uTextID = 0;
        unsigned int m_uValue = 0;
    };
    // One line of the challenge list; state 0 never completed, 1 completed
    // without beating the best, 2 new, 3 best beaten or equalled (or newly
    // completed), 4 not completed now but before.
    struct ChallengeRow
    {
        unsigned char m_ucState = 0;
        bool m_bPreviousBestBeaten = false;
        bool m_bHasBestValue = false;
        unsigned int m_uTextTable = 0;
        unsigned int m_uTextID = 0;
        unsigned int m_uValue = 0;
        float m_fThreshold = 0.0f;
        float m_fCurrent = 0.0f;
        float m_fBest = 0.0f;
        unsigned char m_ucValueKind = 4;
    };
    // What a challenge's row is made from (the objective tracker's entry
    // and the objective entity with the profile's record).
    struct ChallengeFacts
    {
        bool bHasObjective = false;
        bool bCompletedNow = false;
        bool bHigherIsBetter = false;
        bool bHasBlueprint = false;
        float fCurrent = 0.0f;
        bool bHasRecord = false;
        bool bRecordComplete = false;
        float fRecordBest = 0.0f;
    };

    static void AddCommands();
    static void AddVariables();

    static void Initialise();
    static void Reset();
    static void Shutdown();
    // The page's frame step: the epilogue partner's row, rows of players
    // who left the lobby emptied, the results list scrolled.
    static void Update();
    // When a level loads and when play starts.
    static void CacheCurrentMissionSettings();
    static bool IsCurrentMissionEpilogue();
    static bool GetMissionIncomplete(unsigned int uEndReason);
    static void CalculateCollectibleProgress();
    static void CalculateOverallMissionProgress();
    static float CalculateOptionalObjectivesCompletionProportion();
    static float CalculateChallengesCompletionProportion();

    // The optional-objective rows: a title (bTitle) or a part of the
    // objective last titled; a title closes the objective before it.
    static void FillOptionalObjectiveData(bool bTitle, bool bPartCompleted, unsigned int uTextTable, unsigned int uTextID,
                                          unsigned int uValue, unsigned char& rucCounter);
    // Closes the last objective: its closing row, done when every part is
    // (counted once).
    static void CalculateOptionalObjectiveCompleted(unsigned char& rucCounter);
    static void FillChallengeData(ChallengeFacts const& rxFacts, ChallengeRow xRow);
    static std::vector<OptionalObjectiveRow> const& GetOptionalObjectiveRows() { return s_xOptionalObjectiveListboxEntries; }
    static std::vector<ChallengeRow> const& GetChallengeRows() { return s_xChallengeListboxEntries; }
    static unsigned int GetOptionalObjectivesCompleted() { return s_ucNumOptionalObjectivesCompleted; }
    static unsigned int GetTotalOptionalObjectives() { return s_ucTotalOptionalObjectives; }
    static unsigned int GetChallengesCompleted() { return s_ucNumChallengesCompleted; }

    static float GetOverallCompletion() { return s_fOverallMissionCompletion; }
    static unsigned int GetTotalCollectibles() { return s_ucTotalCollectible; }
    static unsigned int GetCollectiblesCollected() { return s_ucNumCollectibleCollected; }
    static unsigned int GetLastPlayedGameMode() { return s_eLastPlayedGameMode; }
    static unsigned int GetMissionBlueprintHash() { return s_uMissionBPID; }
    static bool WasLastPlayedSolo() { return s_bLastPlayedIsSoloPlay; }
    static bool WasDLCMission() { return s_bWasDLCMission; }
    // The weights: mission, optional objectives, challenges, collectibles.
    static float GetWeight(unsigned int uIndex);

    // The in-game front end's requests: the credits' subtitle, the loading
    // that may follow the page, a manual exit of the game.
    static void SetSubtitleTextHash(unsigned int uText) { s_uMissionCompleteSubtitleTextHashID = uText; }
    static unsigned int GetSubtitleTextHash() { return s_uMissionCompleteSubtitleTextHashID; }
    static void SetCanContinueToLoading() { s_bCanContinueToLoading = true; }
    static bool CanContinueToLoading() { return s_bCanContinueToLoading; }
    static void SetManualExit(bool bManual) { s_bWasManualExit = bManual; }
    static bool WasManualExit() { return s_bWasManualExit; }

    // The player's row: without a lobby row 0 for player 0, else none; with
    // a lobby the row of the lobby player at that index.
    static ZT_MissionCompleteData* FindPlayerDataByIndex(unsigned int uIndex);
    // The row of a player's guid: 0 without a lobby, else the lobby player's
    // index with that guid (4 when none has it).
    static unsigned int GetPlayerIndexFromGuid(unsigned int uGuid);
    // A player's end-of-level survival statistics into the row of his guid
    // (ignored for a guid with no row); ghost kills, explosive kills and
    // total experience are left as they are.
    static void SetPlayerSurvivalData(ZT_StatTracker::LobbySurvivalStatData const& rxMessage);
    // A player's end-of-level campaign statistics, the 24 bytes as they
    // travel (accuracy; kills, ghost kills, rank, head-shot kills, explosive
    // kills; experience, guid; longest kill), into the row of his guid:
    // downs, deaths, revives and the scores are left as they are. In an
    // epilogue mission only one other player's is taken, never a rank of 0
    // nor, on the host or without a lobby, the local player's own. False
    // when not taken (a size other than 24 included).
    static bool SetPlayerCampaignData(void const* pData, unsigned int uSize);
    static bool HasOtherPlayerCampaignData() { return s_bReceivedOtherPlayerCampaignDataForLastMission; }
    // The adversarial results once the match has its winner: the local
    // player's score and the highest from the lobby players' server data,
    // and its finish place (team modes: 0 on the winning team, else 1;
    // free-for-all: its place on team 0's scoreboard among that team's
    // players). Outside adversarial play or without the local player info:
    // place and players 8, scores 0.
    static void UpdateEndGameState();
    static unsigned int GetLocalPlayerFinishPosition() { return s_uLocalPlayerFinishPosition; }
    static unsigned int GetLocalPlayerNumPlayersInTeam() { return s_uLocalPlayerNumPlayersInTeam; }
    static unsigned int GetLocalPlayerScore() { return s_uLocalPlayerScore; }
    static unsigned int GetHighestPlayerScore() { return s_uHighestPlayerScore; }
    static constexpr unsigned int kuNumPlayerRows = 4;

    static void Test_Reset();

private:
    friend struct ZT_FrontEnd_InGame_MissionComplete_TextCommands;
    friend struct ZT_FrontEnd_InGame_MissionComplete_PlayerCommands;
    friend struct ZT_FrontEnd_InGame_MissionComplete_RowCommands;
    static void AddPlayerCommands();
    static void AddRowTextCommands();
    static void AddUpdateCommands();
    static void FollowEpiloguePartner();
    static void DropDepartedPlayers();
    static void ScrollResultsList();
    static void EmptyPlayerRows();
    struct Console;
    static void ReadWeights();
    // The rows from the HUD objective tracker's lists (Initialise).
    static void FillFromObjectiveTracker();
    static void FillChallengesFromTracker();
    static void FillChallengesFromObjectives();
    // The subtitle by the last mode played, the page's image commands.
    static void PrintSubtitle();
    static void PrintAdversarialSubtitle();
    static void AddSubtitleAndImageCommands();

    static inline std::vector<OptionalObjectiveRow> s_xOptionalObjectiveListboxEntries;
    static inline std::vector<ChallengeRow> s_xChallengeListboxEntries;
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
    static inline bool s_bReceivedOtherPlayerCampaignDataForLastMission = false;
    static inline int s_iFirstOptionalObjectiveIndex = -1;
    static inline unsigned int s_uMissionCompleteSubtitleTextHashID = 0;
    static inline ZT_MissionCompleteData s_axMissionCompleteData[kuNumPlayerRows];
    static inline unsigned int s_uLocalPlayerScore = 0;
    static inline unsigned int s_uHighestPlayerScore = 0;
    static inline unsigned int s_uHighestTotalScore = 0;
    static inline unsigned int s_uHighestTotalXP = 0;
    // The local player's place and the ranked players, for adversarial
    // results (8: none).
    static inline unsigned int s_uLocalPlayerFinishPosition = 8;
    static inline unsigned int s_uLocalPlayerNumPlayersInTeam = 8;
};
