#pragma once
// ZT_GeneralGameSettings: the player profile's game options and campaign
// record: the gameplay switches of the options page, the current mission of
// every game mode, the levels completed and at which difficulty, long-shot
// records, objective records, the collectibles found, the tutorial prompts
// 65 to 128, the remembered character skins and the saved option presets.
//
// Game modes are 0 to 16; any query or change with a mode of 17 or above
// (a number that came from lobby data or a menu) is refused: queries answer
// false, 0 or none and changes do nothing. Progress (completion) is kept only
// for the modes that keep it: survival (1), overwatch (3) and the campaign
// (16).
//
// Stored form: the profile's general section, version 1 (little-endian):
//   14 option bytes and words in member order (see WriteToChunkStream),
//   2 bools (stored empty-lung zoom and aim assist defaults),
//   17 x u32 current mission, u32 campaign difficulty, u32 AMP skin,
//   u32 survival/campaign skin,
//   u32 n, n x (u32 mode, u32 level, u32 difficulty)        completions
//   u32 n, n x (u32 mode, u32 level, u8 difficulty index, u8 rank, f32 metres)
//   u32 n, n x (u32 mission, u8 category, u32 m,
//               m x (u32 state, u32 objective, u32 word, f32 best))
//   u32 n, n x (u32 collectible, u32 level, u8 type, bool viewed)
//   64 x (u8 flags: 1 viewed, 2 locked; u16 times shown)    prompts 65-128
//   u32 mode mask (bit m: mode m has a preset), per set bit 41 x i32.
// Every count is checked against the bytes left in the section and against
// its limit below; a mode of 17 or above, a difficulty index above 4, a rank
// above 4 or a collectible type above 8 refuses the section.
//
// Threads: main thread.
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_GeneralGameSettings
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumGameModes = 17;
    static constexpr unsigned int kuFirstTutorialPrompt = 65;
    static constexpr unsigned int kuLastTutorialPrompt = 128;
    static constexpr unsigned int kuNumTutorialPrompts = kuLastTutorialPrompt - kuFirstTutorialPrompt + 1;
    static constexpr unsigned int kuNumPresetValues = 41;
    static constexpr unsigned int kuMaxCollectibleType = 8;
    static constexpr unsigned int kuMaxDifficultyIndex = 4;
    static constexpr unsigned int kuMaxLongShotRank = 4;
    static constexpr unsigned int kuMaxFrequency = 5;
    // The skin both getters answer while none is stored.
    static constexpr unsigned int kuDefaultCharacterSkin = 0x4A8F8301u;
    // Most entries of each stored list.
    static constexpr unsigned int kuMaxRecords = 4096;
    static constexpr unsigned int kuMaxObjectivesPerRecord = 64;
    // Tutorial blueprints: type "Tutorials", the prompt id they stand for and
    // (our names) the viewer page they link to and the page's switch that
    // keeps a shown prompt unlocked.
    static constexpr unsigned int kuTutorialType = 0x652040D5u;
    static constexpr unsigned int kuTutorialIDHash = 0x0B852B5Eu; // "Tutorial"
    static unsigned int GetTutorialViewerPageHash();              // "Tutorial.ViewerPage"
    static unsigned int GetKeepsPromptUnlockedHash();             // "Tutorial.KeepsPromptUnlocked"

    struct ObjectiveRecord
    {
        unsigned int m_uState = 0; // 2: complete
        unsigned int m_uObjectiveID = 0;
        unsigned int m_uWord = 0;
        float m_fBestValue = 0.0f;
        bool operator==(ObjectiveRecord const&) const = default;
    };

    ZT_GeneralGameSettings() { SetLocalToDefaults(); }
    bool operator==(ZT_GeneralGameSettings const&) const = default;

    // Everything to a fresh profile's state (the options to their defaults,
    // every record empty).
    void SetLocalToDefaults();
    // The options page's reset: only the gameplay switches.
    void SetGameplayOptionsToDefault();

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (record unchanged) when cut short, damaged or of a version not known.
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    // Missions.
    unsigned int GetCurrentMission(unsigned int uMode) const { return uMode < kuNumGameModes ? m_auCurrentMission[uMode] : 0; }
    void SetCurrentMission(unsigned int uMode, unsigned int uMission);
    static bool DoesModeKeepProgress(unsigned int uMode);
    // Completed at that difficulty or a harder one (by preset index, Easy 0
    // to AuthenticPlus 4; a custom difficulty, hash 0, ranks below Easy).
    bool IsLevelCompleted(unsigned int uMode, unsigned int uLevel, unsigned int uDifficulty) const;
    // Records the level completed at the difficulty unless a harder one is
    // recorded; bCompleted false forgets it.
    void SetLevelCompleted(unsigned int uMode, unsigned int uLevel, unsigned int uDifficulty, bool bCompleted);
    // The hardest difficulty recorded, 0 when none.
    unsigned int GetHighestLevelDifficulty(unsigned int uMode, unsigned int uLevel) const;
    // The position, in the mode's active level filter, of the furthest
    // mission reached: the one after the furthest completed (at any
    // difficulty), or the last when that is the last. -1 when none is
    // completed, the mode keeps no progress or has no active filter.
    int GetFurthestMissionIndex(unsigned int uMode) const;
    // Whether the current game's base mission is completed in the current
    // game's mode (at any difficulty).
    bool HasCurrentLevelBeenCompleted() const;
    unsigned int GetCampaignDifficulty() const { return m_uCampaignDifficulty; }
    void SetCampaignDifficulty(unsigned int uDifficulty) { m_uCampaignDifficulty = uDifficulty; }

    // Long shots per difficulty index 0 to 4: false (outputs 0) when none.
    bool GetLevelLongShotData(unsigned int uMode, unsigned int uMission, unsigned int uDifficultyIndex, unsigned int& ruRank,
                              float& rfDistance) const;
    void SetLevelLongShotData(unsigned int uMode, unsigned int uMission, unsigned int uDifficultyIndex, unsigned int uRank,
                              float fDistance);

    // Objective records of a mission and category (1 primary, 2 optional),
    // in order; null when none.
    std::vector<ObjectiveRecord> const* GetProfileObjectiveData(unsigned int uMission, unsigned int uCategory) const;
    void SetProfileObjectiveData(unsigned int uMission, unsigned int uCategory, std::vector<ObjectiveRecord> const& rxRecords);

    // Collectibles: the found set with each one's level, type (0 to 8) and viewed flag.
    void SetCollectibleFound(unsigned int uCollectible, unsigned int uLevel, unsigned int uType);
    bool GetCollectibleFound(unsigned int uCollectible) const;
    bool GetCollectibleViewed(unsigned int uCollectible) const;
    void SetCollectibleViewed(unsigned int uCollectible);
    bool IsAnyCollectableNew() const;
    // Per level, or the total over levels for mission 0; 0 for types above 8.
    unsigned int GetNumCollectiblesFound(unsigned int uType, unsigned int uMission) const;
    // How many collectibles of a type a mission holds, or all missions
    // together for mission 0; 0 for types above 8 and for missions without
    // counts. The counts belong to the levels, not to a profile: every
    // profile reads the same ones (SetMaxCollectibles, from the collectible
    // catalogue; none are given yet).
    static unsigned int GetMaxCollectibles(unsigned int uType, unsigned int uMission);
    static void SetMaxCollectibles(unsigned int uType, unsigned int uMission, unsigned int uCount);
    static void ClearMaxCollectibles();
    // Keeps the current level's objective records in the profile. The
    // objectives that give them are not built yet: nothing is kept, the
    // requests are counted (bSave: write the profile afterwards).
    void SaveObjectiveData(bool bSave);
    static unsigned int GetObjectiveSaveRequests() { return s_uObjectiveSaveRequests; }
    // Counts the found set again into the per-type, per-level counts.
    void CalculateNumOfCollectiblesFound();
    void ClearAllCollectibleDataAndStats();
    void ClearCollectibleDataForLevel(unsigned int uLevel);

    // Tutorial prompts 65 to 128; others are ignored (false, 0).
    bool GetTutorialViewed(unsigned int uPrompt) const;
    void SetTutorialViewed(unsigned int uPrompt, bool bViewed);
    bool GetTutorialLocked(unsigned int uPrompt) const;
    unsigned int GetNumTimesTutorialPromptShown(unsigned int uPrompt) const;
    // One more showing; locks the prompt unless its viewer page keeps it unlocked.
    void SetTutorialPromptShown(unsigned int uPrompt);

    // Remembered character skins (kuDefaultCharacterSkin while none).
    unsigned int GetAMPCharacterSkinHash() const { return m_uAMPSkin ? m_uAMPSkin : kuDefaultCharacterSkin; }
    unsigned int GetSurvivalAndCampaignCharacterSkinHash() const { return m_uCampaignSkin ? m_uCampaignSkin : kuDefaultCharacterSkin; }
    void SetAMPCharacterSkinHash(unsigned int uSkin) { m_uAMPSkin = uSkin; }
    void SetSurvivalAndCampaignCharacterSkinHash(unsigned int uSkin) { m_uCampaignSkin = uSkin; }

    // The 41 saved option values of a mode, null when none.
    int const* GetPlayerPresetData(unsigned int uMode) const;
    void SavePlayerPresetData(unsigned int uMode, int const (&aiValues)[kuNumPresetValues]);

    // Gameplay options (the options page's fields, in stored order).
    bool m_bTutorialsEnabled;
    bool m_bTutorialSectionFinished;
    bool m_bShowXPFeed;
    bool m_bEmptyLungZoom;
    bool m_bAimAssist;
    bool m_bShowMPBulletCam;
    bool m_bShowXRayBulletCam;
    bool m_bShowOnlyQuickBulletCam;
    bool m_bShowRemoteExplosionBulletCams;
    bool m_bInitialSetUpCompleted;
    bool m_bShowMPScoreboard;
    unsigned int m_uBulletCamFrequency;    // 0 to 5
    unsigned int m_uMeleeKillCamFrequency; // 0 to 5
    bool m_bToggleWarningCam;
    // The defaults the gameplay reset gives empty-lung zoom and aim assist.
    bool m_bDefaultEmptyLungZoom;
    bool m_bDefaultAimAssist;

private:
    // The parts of ReadFromRecord, in their stored order, each read into
    // this (a fresh record) and false when it does not read.
    bool ReadOptions(Tolva_RecordReader& rxIn);
    bool ReadCompletions(Tolva_RecordReader& rxIn);
    bool ReadLongShots(Tolva_RecordReader& rxIn);
    bool ReadObjectiveLists(Tolva_RecordReader& rxIn);
    bool ReadCollectibles(Tolva_RecordReader& rxIn);
    bool ReadTutorialsAndPresets(Tolva_RecordReader& rxIn);

    struct Completion
    {
        unsigned int m_uMode, m_uLevel, m_uDifficulty;
        bool operator==(Completion const&) const = default;
    };
    struct LongShot
    {
        unsigned int m_uMode, m_uMission;
        unsigned char m_ucDifficultyIndex, m_ucRank;
        float m_fDistance;
        bool operator==(LongShot const&) const = default;
    };
    struct Objectives
    {
        unsigned int m_uMission;
        unsigned char m_ucCategory;
        std::vector<ObjectiveRecord> m_xRecords;
        bool operator==(Objectives const&) const = default;
    };
    struct Collectible
    {
        unsigned int m_uHash, m_uLevel;
        unsigned char m_ucType;
        bool m_bViewed;
        bool operator==(Collectible const&) const = default;
    };
    struct CollectibleCount
    {
        unsigned int m_uLevel;
        unsigned int m_auCount[kuMaxCollectibleType + 1];
        bool operator==(CollectibleCount const&) const = default;
    };
    struct Tutorial
    {
        unsigned char m_ucFlags;
        unsigned short m_usShown;
        bool operator==(Tutorial const&) const = default;
    };
    struct Preset
    {
        bool m_bSet;
        int m_aiValues[kuNumPresetValues];
        bool operator==(Preset const&) const = default;
    };

    Completion const* FindCompletion(unsigned int uMode, unsigned int uLevel) const;
    Collectible* FindCollectible(unsigned int uCollectible);
    Collectible const* FindCollectible(unsigned int uCollectible) const
    {
        return const_cast<ZT_GeneralGameSettings*>(this)->FindCollectible(uCollectible);
    }
    Tutorial* FindTutorial(unsigned int uPrompt)
    {
        return uPrompt >= kuFirstTutorialPrompt && uPrompt <= kuLastTutorialPrompt ? &m_axTutorials[uPrompt - kuFirstTutorialPrompt] : nullptr;
    }
    Tutorial const* FindTutorial(unsigned int uPrompt) const { return const_cast<ZT_GeneralGameSettings*>(this)->FindTutorial(uPrompt); }

    unsigned int m_auCurrentMission[kuNumGameModes];
    unsigned int m_uCampaignDifficulty;
    unsigned int m_uAMPSkin;
    unsigned int m_uCampaignSkin;
    std::vector<Completion> m_xCompletions;
    std::vector<LongShot> m_xLongShots;
    std::vector<Objectives> m_xObjectives;
    std::vector<Collectible> m_xCollectibles;
    std::vector<CollectibleCount> m_xCollectibleCounts; // rebuilt from m_xCollectibles
    Tutorial m_axTutorials[kuNumTutorialPrompts];
    Preset m_axPresets[kuNumGameModes];

    static inline std::vector<CollectibleCount> s_xMaxCollectibles;
    static inline unsigned int s_uObjectiveSaveRequests = 0;
};
