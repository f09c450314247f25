#pragma once
// ZT_FrontEnd_MissionSelect: the mission-select page's screen class. It lists
// the missions of the current game mode's active level filter (the campaign's
// main list, grouping 0, or its additional missions, grouping 2), tells which
// are unlocked and new, and shows for the selected mission its texts and
// images, its objective rows (primary, optional, challenge, at most 10 each)
// with the states the profile records, the collectibles found, an overall
// completion, the best long shot and the highest difficulty completed.
// Choosing a mission ("OnSelect") makes it the front end's selected level,
// which "Core.StartGame" starts.
//
// Everything is reached through the console names "ZT.Frontend.MissionSelect.*"
// (AddCmdsAndVars, from ZT_FrontEnd::AddCommands), which the page's menu
// data runs. Commands with a row argument print the row's content and answer
// true, or answer false (nothing printed) for a row that does not exist.
// What the page asks of other systems goes through
// ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.
#include <vector>

class ZT_Levels_Filter;

class ZT_FrontEnd_MissionSelect
{
public:
    static constexpr unsigned int kuMaxRows = 10;
    static constexpr unsigned int kuNumCategories = 3;
    static constexpr unsigned int kuCampaignMode = 16;
    static constexpr unsigned int kuDLCGrouping = 2;
    static constexpr unsigned int kuDifficultyPage = 0xC21A3059u;
    static constexpr unsigned int kuDefaultSkin = 0x4A8F8301u;
    static constexpr unsigned int kuGuestSkin = 0x34356834u;

    // One row of an objective list.
    struct ObjectiveRow
    {
        unsigned int m_uState = 0; // 2 complete, 1 failed
        unsigned int m_uObjectiveID = 0;
        unsigned int m_uWord = 0;
        float m_fBest = 0.0f;
        unsigned char m_ucHeader = 0; // 1: a group's header row
    };
    struct Progress
    {
        int m_iTotal;
        int m_iCompleted;
    };

    static void AddCmdsAndVars();
    static void Initialise();
    static void UpdateData();
    static void Shutdown();
    // The page's per-frame step ("OnUpdate").
    static void Update();
    // "OnSelect": the selected level, the lobby's map, the skin, the profile saved.
    static void Select();

    // The active filter's mission at the index (0 outside it or without one).
    static unsigned int ConvertIndexToMissionHash(int iIndex);
    // The selected mission: the one at the index, the filter's first when
    // the index is outside it, 0 without missions.
    static unsigned int GetMissionHashFromProfile();
    static bool IsMissionUnlocked(int iIndex);
    // Stores the index; true, or false (the level-files box opened) when the
    // mission's data is not available. -1 stores and answers true.
    static bool SetMissionIndex(int iIndex);
    static void BuildObjectiveList(unsigned int uCategory);
    static unsigned int GetGroupIDFromBlueprintID(unsigned int uObjective);
    static void CalculateObjectiveProgress();
    static void CalculateCollectibleProgress();
    static void CalculateOverallMissionProgress();
    static void UpdateLongShotData();
    // "Core.StartGame"'s level: the front end's selected level, else (when
    // no level file is named yet) the profile's current mission of the
    // current game mode, becomes the level file (in the campaign the
    // selected loadout becomes the campaign's); with neither (or a level
    // without a file) the level file stays.
    static void ApplySelectedLevel();
    // Whether the opening tutorial section needs a choice screen first.
    static bool IsTutorialSectionChoiceRequired();

    // Read-only views.
    static int GetMissionIndex() { return s_iMissionIndex; }
    static std::vector<ObjectiveRow> const& GetRows(unsigned int uCategory) { return s_axObjectiveData[uCategory % kuNumCategories]; }
    static Progress GetOptionalProgress() { return s_xOptionalObjectiveProgress; }
    static Progress GetChallengeProgress() { return s_xChallengeObjectiveProgress; }
    static Progress GetCollectibleProgress() { return s_xCollectibleProgress; }
    static float GetOverallCompletion() { return s_fOverallMissionCompletion; }
    static unsigned int GetLongShotRank() { return s_eLongShotRank; }
    static float GetLongShotDistance() { return s_fLongShotDistance; }
    static unsigned int GetLongShotDifficulty() { return s_uLongShotDifficultyShown; }
    static bool IsSelectedLevelCompletedBefore() { return s_bSelectedLevelCompletedBefore; }
    static bool IsContinuingCampaignInCoop() { return s_bIsContinuingCampaignInCoop; }
    static void SetContinuingCampaignInCoop(bool bContinuing) { s_bIsContinuingCampaignInCoop = bContinuing; }
    // The completion weights: mission, optional, challenge, collectibles.
    static float GetWeight(unsigned int uIndex) { return uIndex < 4 ? s_afWeights[uIndex] : 0.0f; }

    static void Test_Reset();

private:
    friend class ZT_FrontEnd_Lobby_Create; // ends the co-op continue choice
    friend class ZT_FrontEnd_Lobby2; // the co-op continue refresh follows the mission's grouping
    struct Console;
    static ZT_Levels_Filter const* ActiveFilter();
    static void ReadWeights();
    static void ApplyGroupingChange();

    static inline int s_iMissionIndex = 0;
    static inline int s_iPreviousMissionIndex = 0;
    static inline int s_iSelectedChallengeIndex = -1;
    static inline bool s_bSelectDLCGrouping = false;
    static inline bool s_bCachedGrouping = false;
    static inline std::vector<ObjectiveRow> s_axObjectiveData[kuNumCategories];
    static inline bool s_bSelectedLevelCompletedBefore = false;
    static inline Progress s_xOptionalObjectiveProgress = {0, 0};
    static inline Progress s_xChallengeObjectiveProgress = {0, 0};
    static inline Progress s_xCollectibleProgress = {0, 0};
    static inline float s_fOverallMissionCompletion = 0.0f;
    static inline unsigned char s_eLongShotRank = 0;
    static inline float s_fLongShotDistance = 0.0f;
    static inline unsigned int s_uLongShotDifficultyShown = 0x002F6402u;
    static inline bool s_bIsContinuingCampaignInCoop = false;
    static inline float s_afWeights[4] = {0.5f, 0.25f, 0.1f, 0.15f};
};
