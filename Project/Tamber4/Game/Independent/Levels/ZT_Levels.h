#pragma once
// ZT_Levels: the level lists of each game mode, built from the level
// blueprints (type DLC_Levels). Each game mode with levels has a filter
// group: one ZT_Levels_Filter per grouping of its levels (main missions,
// epilogue, ...), each a list of level hashes sorted by mission name
// (ignoring case), one of them active for the mode.
//
//   ZT_Levels::Initialise();                                   // after the blueprints load
//   ZT_Levels_Filter const* pxMain = ZT_Levels::GetActiveLevelsFilter(GAMEMODE_CAMPAIGN);
//   ZT_Levels_BP_Wrapper xLevel(pxMain->GetLevel(0));
//   xLevel.GetMissionFile();                                   // "Envs/Levels\M01\Name.pc"
//
// SetActiveLevelsFilter puts a caller's filter (not owned) in place of a
// mode's active filter, for tools and tests that have no level blueprints.
// The running level is the level blueprint named by the base mission hash
// (ZT_Settings): its intro and outro movies come from it; no level plays
// its movies in a language of its own, so the game's language stands.
//
// Threads: Initialise on the common-initialisation thread before the front
// end starts; the rest main thread.
#include <initializer_list>
#include <vector>

class Tolva_Blueprint;
class Tolva_Vector_2;
template <class T>
class Tolva_Graph;

// An accessor over one level blueprint (null when no level has the hash).
class ZT_Levels_BP_Wrapper
{
public:
    static constexpr unsigned int kuPathBytes = 256;

    explicit ZT_Levels_BP_Wrapper(unsigned int uLevel);

    Tolva_Blueprint const* GetBlueprint() const { return m_pxBlueprint; }
    // "Envs/" + the blueprint's path with its "/" turned into "\" + ".pc";
    // empty without a blueprint or when the path does not fit.
    char const* GetMissionFile() const { return m_acMissionFile; }
    // The mission name ("" without one) and its hash (0 without a blueprint).
    char const* GetMissionName() const;
    unsigned int GetMissionHash() const;
    unsigned int GetVisibleName() const;
    // The level's texts on its text page; null unless the page holds them.
    wchar_t const* GetLocalisedStringName() const;
    wchar_t const* GetLocalisedStringDescription() const;
    wchar_t const* GetLocalisedStringDescriptionShort() const;
    unsigned int GetGameModeHash() const;
    // 17 without a blueprint or for a mode hash of no mode.
    unsigned int GetGameMode() const;
    // 0 when absent; 17 without a blueprint.
    unsigned int GetFilterGroupHash() const;
    // The grouping index of the level's grouping hash; 3 when not listed.
    unsigned int FindLevelFilterGroup() const;
    bool GetAllowCheckpointSave() const;
    bool GetIsDLC() const;
    // Texture indices of the level's images; -1 without a blueprint or
    // for a texture that is not loaded.
    int GetLoadingImageIndex() const;
    int GetVoteSelectedImageIndex() const;
    int GetVoteSelectorImageIndex() const;
    int GetMissionImage1Index() const;
    int GetMissionImage2Index() const;
    int GetMissionEndImageIndex() const;
    // The level's place on the campaign map (0.5, 0.5 when the blueprint
    // gives none); the vector is left as it is without a blueprint.
    void GetMapPosition(Tolva_Vector_2& rxPosition) const;
    float GetLightLevelMax() const;
    float GetRadarAlphaOverride() const;
    // The movie names; null when the level names none.
    char const* GetIntroFMV() const;
    char const* GetOutroFMV() const;
    // The level's lighting curve in the level blueprints' curve store; null when none.
    Tolva_Graph<float>* GetLightingGraph() const;
    // The partisans' actor blueprint; null when none.
    Tolva_Blueprint const* GetPartisanInfo() const;

private:
    int TextureIndex(unsigned int uParameter) const;

    Tolva_Blueprint const* m_pxBlueprint = nullptr;
    char m_acMissionFile[kuPathBytes] = {};
};

class ZT_Levels_Filter
{
public:
    ZT_Levels_Filter() = default;
    explicit ZT_Levels_Filter(unsigned int uGroupingHash) : m_uGroupingHash(uGroupingHash) { m_xLevels.reserve(32); }
    ZT_Levels_Filter(std::initializer_list<unsigned int> xLevels) : m_xLevels(xLevels) {}

    unsigned int GetGroupingHash() const { return m_uGroupingHash; }
    unsigned int GetNumLevels() const { return static_cast<unsigned int>(m_xLevels.size()); }
    // 0 past the end.
    unsigned int GetLevel(unsigned int uIndex) const { return uIndex < m_xLevels.size() ? m_xLevels[uIndex] : 0; }
    // The index of a level by its level hash or its mission hash; -1 when none.
    int Find(unsigned int uKey) const;
    int FindByVisibleName(unsigned int uVisibleName) const;
    // Inserts the level in mission-name order when its grouping is this filter's.
    void ClassifyLevel(unsigned int uLevel);
    void OutputToDebugger() const {}

    // Ascending by mission name ignoring case; a missing blueprint counts as less.
    static bool LessThanMissionName(unsigned int uLeft, unsigned int uRight);

private:
    unsigned int m_uGroupingHash = 0;
    std::vector<unsigned int> m_xLevels;
};

class ZT_Levels_Filter_Group
{
public:
    explicit ZT_Levels_Filter_Group(unsigned int uModeBPHash) : m_uModeBPHash(uModeBPHash) {}

    unsigned int GetModeBPHash() const { return m_uModeBPHash; }
    void ClassifyLevel(unsigned int uLevel);
    // The active filter: the first of its table (32 buckets by grouping hash).
    void PostCreateInitialise();
    bool IsEmpty() const { return m_xFilters.empty(); }
    ZT_Levels_Filter const* GetLevelsFilterByHash(unsigned int uGroupingHash) const;
    ZT_Levels_Filter const* GetActiveLevelsFilter() const
    {
        return m_iActive >= 0 ? &m_xFilters[static_cast<unsigned int>(m_iActive)] : nullptr;
    }
    bool SetActiveFilter(unsigned int uGroupingHash);
    void OutputToDebugger() const {}

private:
    unsigned int m_uModeBPHash;
    std::vector<ZT_Levels_Filter> m_xFilters;
    int m_iActive = -1;
};

// The levels that take part in the lists: published ones and the patch levels.
class ZT_Levels_RawList
{
public:
    void InitialiseFromBlueprints();
    static bool IsPublishedByPatch(unsigned int uLevel);
    std::vector<unsigned int> const& GetLevels() const { return m_xLevels; }

private:
    std::vector<unsigned int> m_xLevels;
};

class ZT_Levels
{
public:
    static constexpr unsigned int kuNumGameModes = 17;
    static constexpr unsigned int kuLevelBlueprintType = 0x85253153u; // "DLC_Levels"
    static constexpr unsigned int kuNumGroupings = 4;
    static constexpr unsigned int s_uLevelFilterGroupHashes[kuNumGroupings] = {0x3F8AE788u, 0x03C7CCC5u, 0xB1581DDEu, 0};

    static void Initialise();
    static void Shutdown();

    static ZT_Levels_Filter_Group* GetLevelFilterGroupByGameMode(unsigned int uMode);
    static ZT_Levels_Filter_Group* GetLevelFilterGroupByHash(unsigned int uModeBPHash);
    // Null when the mode has no active filter (and for a mode of 17 or more).
    static ZT_Levels_Filter const* GetActiveLevelsFilter(unsigned int uMode);
    static ZT_Levels_Filter const* GetActiveLevelsFilterByHash(unsigned int uModeBPHash);
    static ZT_Levels_Filter const* GetLevelsFilterByGrouping(unsigned int uMode, unsigned int uGrouping);
    static ZT_Levels_Filter const* GetLevelsFilterByGroupingHash(unsigned int uMode, unsigned int uGroupingHash);
    static bool SetActiveFilterGrouping(unsigned int uMode, unsigned int uGrouping);
    static unsigned int GetActiveFilterGroupingType(unsigned int uMode);
    static unsigned int GetActiveFilterGroupingTypeHash(unsigned int uMode);
    static unsigned int FindFilterGroupTypeByHash(unsigned int uGroupingHash);
    static unsigned int GetFilterGroupTypeHash(unsigned int uGrouping);
    static void SetActiveFilterFromCurrentLevel();
    static void ResetActiveFilters();
    // The first level of the mode's active filter whose localised name
    // equals the text ignoring case; 0 when none.
    static unsigned int GetLevelFromName(wchar_t const* wszName, unsigned int uMode);
    static unsigned int GetLevelFromMission(unsigned int uKey, unsigned int uMode);
    static unsigned int GetLevelFromMission(unsigned int uKey, unsigned int uMode, unsigned int uGrouping);
    // The partisans' actor blueprint of a level (the mode is not needed to
    // find it); null when none.
    static Tolva_Blueprint const* GetLevelPartisanInfo(unsigned int uLevel, unsigned int uMode);

    static char const* Platform_GetLevelDir() { return "Envs/"; }
    static char const* Platform_GetLevelExt() { return ".pc"; }

    // The filter is the caller's and must outlive its use; null takes it away.
    static void SetActiveLevelsFilter(unsigned int uMode, ZT_Levels_Filter const* pxFilter)
    {
        if (uMode < kuNumGameModes)
            s_apxOverrides[uMode] = pxFilter;
    }
    // The running level's movies ("" when it names none or is no level
    // blueprint), and whether it plays them in a language of its own: never.
    static char const* GetCurrentLevelIntroFMV();
    static char const* GetCurrentLevelOutroFMV();
    static bool DoesCurrentLevelOverrideLanguage() { return false; }
    static void Test_Reset();

private:
    static inline ZT_Levels_Filter const* s_apxOverrides[kuNumGameModes] = {};
};
