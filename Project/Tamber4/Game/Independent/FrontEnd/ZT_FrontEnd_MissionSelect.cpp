// The mission-select page: its data (rows, progress, completion, long shot,
// unlock rule) and its selection. The console names are in
// ZT_FrontEnd_MissionSelect_Console.cpp.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <algorithm>
#include <cstdint>

namespace ZT_FrontEnd_MissionSelect_Local
{
namespace
{
// Keeps the data of the mission at s_iMissionIndex and carries the choice into the game.
// Initialise picks the starting index and fills everything once; Update compares the index and the
// grouping flag with their cached copies and acts on a change. Objective rows are built from the
// profile first, progress counts come from the rows and the catalogue, and overall completion is
// last because it reads those counts. Select stores the chosen level and requests its map;
// ApplySelectedLevel turns the stored level into the game's level file name.
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au; // "Objectives"
constexpr unsigned int kuGroupParameter = 0x88E593F2u;
constexpr unsigned int kuMenusType = 0x062F96F4u; // "menus"
constexpr unsigned int kuWeightsBlueprint = 0x0E2DA322u;
// Same order as s_afWeights: mission completed, optional objectives, challenges, collectibles.
// Changing one order without the other would give a part the wrong weight.
constexpr unsigned int kauWeightParameters[4] = {0xFB9F03ABu, 0xD1C34038u, 0x85C169C2u, 0x6CC6B65Au};
constexpr unsigned int kuLowestDifficulty = 0xE47B11EBu;
constexpr unsigned int kuAsymmetricCoopMode = 3;
constexpr unsigned int kuNumDifficulties = 5;
constexpr unsigned int kuNumCollectibleTypes = 9;
constexpr unsigned int kuProfileSlot = 0;

ZT_FrontEnd_SPMenus_Neighbours& MissionSelectWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
ZT_GeneralGameSettings& MissionSelectProfile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }

// Room for the full row limit is taken up front, so adding rows later does not reallocate;
// Shutdown gives the memory back.
void ReserveRows(std::vector<ZT_FrontEnd_MissionSelect::ObjectiveRow>& rxRows)
{
    rxRows.clear();
    rxRows.reserve(ZT_FrontEnd_MissionSelect::kuMaxRows);
}

// ucHeader is 1 for a group's header row and 0 for a record's row. A header borrows the ID, word
// and best value of the record passed in; only its state is worked out for the group.
void AddRow(std::vector<ZT_FrontEnd_MissionSelect::ObjectiveRow>& rxRows, ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord,
            unsigned int uState, unsigned char ucHeader)
{
    // The lists never grow past their ten rows.
    if (rxRows.size() >= ZT_FrontEnd_MissionSelect::kuMaxRows)
        return;
    rxRows.push_back({uState, rxRecord.m_uObjectiveID, rxRecord.m_uWord, rxRecord.m_fBestValue, ucHeader});
}

// One group's rows: a header first (primary and optional lists), complete
// when every record of the group is; then its records (primary and
// challenge lists).
void AddGroupRows(std::vector<ZT_FrontEnd_MissionSelect::ObjectiveRow>& rxRows, unsigned int uCategory,
                  std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const& rxRecords,
                  std::vector<unsigned int> const& rxRecordGroups, unsigned int uGroup)
{
    // State 2 is the completed state. The whole group is checked before any row is added, because
    // the header goes in first but depends on all the records. rxRecordGroups runs parallel to
    // rxRecords: entry u is the group of record u.
    bool bAllComplete = true;
    for (size_t u = 0; u < rxRecords.size(); ++u)
        if (rxRecordGroups[u] == uGroup && rxRecords[u].m_uState != 2)
            bAllComplete = false;
    bool bFirst = true;
    for (size_t u = 0; u < rxRecords.size(); ++u)
    {
        if (rxRecordGroups[u] != uGroup)
            continue;
        // A group of three records gives four rows in category 0 (header and records), one in
        // category 1 (header only) and three in category 2 (records only).
        if (bFirst && uCategory != 2)
            AddRow(rxRows, rxRecords[u], bAllComplete ? 2u : 0u, 1);
        bFirst = false;
        if (uCategory != 1)
            AddRow(rxRows, rxRecords[u], rxRecords[u].m_uState, 0);
    }
}

// A catalogue count, or 0 for a level or type it does not know.
unsigned int CatalogueCount(unsigned int uCount) { return uCount == ZT_FrontEnd_Collectibles::kuNotInTable ? 0u : uCount; }
} // namespace
} // namespace ZT_FrontEnd_MissionSelect_Local

// The list depends on the game mode and on its active grouping, so one index can name different
// missions after either changes. Callers fetch it anew and test it for null.
ZT_Levels_Filter const* ZT_FrontEnd_MissionSelect::ActiveFilter() { return ZT_Levels::GetActiveLevelsFilter(ZT_Settings::GetGameMode()); }

// 0 stands for "no mission" here and in the callers; a negative index or a missing list gives it.
unsigned int ZT_FrontEnd_MissionSelect::ConvertIndexToMissionHash(int iIndex)
{
    ZT_Levels_Filter const* const pxFilter = ActiveFilter();
    return pxFilter && iIndex >= 0 ? pxFilter->GetLevel(static_cast<unsigned int>(iIndex)) : 0;
}

// Works from s_iMissionIndex, not from stored profile data. When the index names no mission, as
// with -1, the list's first level stands in, so the page still has a mission to describe. A
// missing or empty list gives 0.
unsigned int ZT_FrontEnd_MissionSelect::GetMissionHashFromProfile()
{
    ZT_Levels_Filter const* const pxFilter = ActiveFilter();
    if (!pxFilter || pxFilter->GetNumLevels() == 0)
        return 0;
    unsigned int const uAt = ConvertIndexToMissionHash(s_iMissionIndex);
    return uAt ? uAt : pxFilter->GetLevel(0);
}

bool ZT_FrontEnd_MissionSelect::IsMissionUnlocked(int iIndex)
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // The progress rule holds only in single player with grouping type 0; in every other case all
    // missions are open.
    if (ZT_Levels::GetActiveFilterGroupingType(uMode) != 0 || !ZT_Settings::s_bIsSinglePlayer)
        return true;
    if (iIndex == 0)
        return true;
    // The furthest index itself is open: with 3 stored, missions 0 to 3 can be played and 4 is
    // locked.
    return iIndex <= ZT_FrontEnd_MissionSelect_Local::MissionSelectProfile().GetFurthestMissionIndex(uMode);
}

bool ZT_FrontEnd_MissionSelect::SetMissionIndex(int iIndex)
{
    // Stored before the checks, so the index stays at the new value even when false is returned.
    // Update sees the change and refreshes the page's data.
    s_iMissionIndex = iIndex;
    // -1 means nothing is selected, so there are no level files to look for.
    if (iIndex == -1)
        return true;
    // The mission at the new index is checked (the level named in the game
    // settings is the one played last, not the one being chosen).
    ZT_Levels_BP_Wrapper const xLevel(ConvertIndexToMissionHash(iIndex));
    char const* const szFile = xLevel.GetMissionFile();
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_MissionSelect_Local::MissionSelectWorld();
    // An empty file name is handled like a level whose blocks are not there: the box opens and the
    // result is false. Prefetching starts only once the blocks are known to be present.
    if (*szFile && rxWorld.AreBlocksDownloaded(szFile))
    {
        rxWorld.PrefetchLevel(szFile);
        return true;
    }
    rxWorld.OpenLevelFilesNotAvailableBox();
    return false;
}

// An objective without a blueprint, or without the parameter, falls into group 0, so all such
// records share one group.
unsigned int ZT_FrontEnd_MissionSelect::GetGroupIDFromBlueprintID(unsigned int uObjective)
{
    Tolva_Blueprint const* const pxBlueprint =
        Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_MissionSelect_Local::kuObjectivesType, uObjective);
    return pxBlueprint ? pxBlueprint->GetParameterAsHash(ZT_FrontEnd_MissionSelect_Local::kuGroupParameter, 0) : 0;
}

// Works in two passes: the first finds each record's group and the order in which groups first
// appear, the second writes the rows group by group. Records of groups A, B, A therefore come out
// as both A records, then B.
void ZT_FrontEnd_MissionSelect::BuildObjectiveList(unsigned int uCategory)
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    if (uCategory >= kuNumCategories)
        return;
    std::vector<ObjectiveRow>& rxRows = s_axObjectiveData[uCategory];
    // Emptied before the early return below, so a mission without records shows an empty list and
    // not the previous mission's rows. The reserved memory is kept.
    rxRows.clear();
    std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* const pxRecords =
        MissionSelectProfile().GetProfileObjectiveData(GetMissionHashFromProfile(), uCategory);
    if (!pxRecords || pxRecords->empty())
        return;
    std::vector<unsigned int> xGroups;
    std::vector<unsigned int> xRecordGroups;
    xRecordGroups.reserve(pxRecords->size());
    for (ZT_GeneralGameSettings::ObjectiveRecord const& rxRecord : *pxRecords)
    {
        unsigned int const uGroup = GetGroupIDFromBlueprintID(rxRecord.m_uObjectiveID);
        xRecordGroups.push_back(uGroup);
        // Each group is listed once; a repeat here would write all its rows again.
        if (std::find(xGroups.begin(), xGroups.end(), uGroup) == xGroups.end())
            xGroups.push_back(uGroup);
    }
    for (unsigned int const uGroup : xGroups)
        AddGroupRows(rxRows, uCategory, *pxRecords, xRecordGroups, uGroup);
}

// Counts rows, so BuildObjectiveList must have run for the mission. In the optional list a row is
// a whole group: five records in two groups, one of them finished, count as 1 of 2.
void ZT_FrontEnd_MissionSelect::CalculateObjectiveProgress()
{
    Progress* const apxProgress[2] = {&s_xOptionalObjectiveProgress, &s_xChallengeObjectiveProgress};
    // Category 0 has no progress of its own, hence the start at 1 and the index less 1. The array
    // has two places, so a further category would need a further entry.
    for (unsigned int uCategory = 1; uCategory < kuNumCategories; ++uCategory)
    {
        std::vector<ObjectiveRow> const& rxRows = s_axObjectiveData[uCategory];
        Progress& rxProgress = *apxProgress[uCategory - 1];
        rxProgress.m_iTotal = static_cast<int>(rxRows.size());
        rxProgress.m_iCompleted = static_cast<int>(
            std::count_if(rxRows.begin(), rxRows.end(), [](ObjectiveRow const& rxRow) { return rxRow.m_uState == 2; }));
    }
}

void ZT_FrontEnd_MissionSelect::CalculateCollectibleProgress()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    // A level the catalogue does not know counts no collectibles; the sums
    // are kept wide so that no level's counts wrap.
    unsigned int const uMission = GetMissionHashFromProfile();
    std::uint64_t uTotal = 0;
    std::uint64_t uFound = 0;
    for (unsigned int uType = 0; uType < kuNumCollectibleTypes; ++uType)
    {
        unsigned int const uTypeTotal = CatalogueCount(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(uMission, uType));
        unsigned int const uTypeFound = CatalogueCount(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(uMission, uType));
        uTotal += uTypeTotal;
        // Capped for each type, so a surplus in one type cannot hide a lack in another: 5 of 3 and
        // 0 of 2 count as 3 of 5.
        uFound += std::min(uTypeFound, uTypeTotal);
    }
    // The largest value an int holds; both sums are cut to it before the casts.
    constexpr std::uint64_t kuMaxCount = 0x7FFFFFFFu;
    s_xCollectibleProgress.m_iTotal = static_cast<int>(std::min(uTotal, kuMaxCount));
    s_xCollectibleProgress.m_iCompleted = static_cast<int>(std::min(uFound, kuMaxCount));
}

// Adds up weighted parts, so the three progress counts must be up to date. With weights 0.5, 0.25,
// 0.1 and 0.15, a completed mission with 1 of 2 optional objectives, no challenges done and 3 of
// 10 collectibles gives 0.5 + 0.125 + 0 + 0.045 = 0.67.
void ZT_FrontEnd_MissionSelect::CalculateOverallMissionProgress()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    bool const bCompleted =
        MissionSelectProfile().IsLevelCompleted(ZT_Settings::GetGameMode(), GetMissionHashFromProfile(), kuLowestDifficulty);
    float fCompletion = s_afWeights[0] * (bCompleted ? 1.0f : 0.0f);
    Progress const axParts[3] = {s_xOptionalObjectiveProgress, s_xChallengeObjectiveProgress, s_xCollectibleProgress};
    // A part with a total of 0 is skipped, which also avoids a division by zero.
    for (unsigned int u = 0; u < 3; ++u)
        if (axParts[u].m_iTotal > 0 && axParts[u].m_iCompleted > 0)
            fCompletion += s_afWeights[u + 1] * static_cast<float>(axParts[u].m_iCompleted) / static_cast<float>(axParts[u].m_iTotal);
    // The weights can come from a blueprint and need not add up to 1, so the sum is held within 0
    // to 1.
    s_fOverallMissionCompletion = std::clamp(fCompletion, 0.0f, 1.0f);
}

// Picks the one long shot to show from all difficulties: the highest rank wins, and only when no
// difficulty has a rank does the longest distance decide.
void ZT_FrontEnd_MissionSelect::UpdateLongShotData()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int const uMission = GetMissionHashFromProfile();
    s_eLongShotRank = 0;
    s_fLongShotDistance = 0.0f;
    s_uLongShotDifficultyShown = ZT_Difficulty::kuEasy;
    float fUnrankedDistance = 0.0f;
    unsigned int uUnrankedDifficulty = ZT_Difficulty::kuEasy;
    for (unsigned int u = 0; u < kuNumDifficulties; ++u)
    {
        // Declared inside the loop, so one difficulty's result cannot carry over to the next.
        unsigned int uRank = 0;
        float fDistance = 0.0f;
        MissionSelectProfile().GetLevelLongShotData(uMode, uMission, u, uRank, fDistance);
        unsigned int const uDifficulty = ZT_Difficulty::IntToDifficulty(u);
        // The best unranked shot is tracked on the side. The strict comparison keeps the earlier
        // difficulty when two distances are equal.
        if (uRank == 0 && fDistance > fUnrankedDistance)
        {
            fUnrankedDistance = fDistance;
            uUnrankedDifficulty = uDifficulty;
        }
        // With >=, the later difficulty wins a tie: ranks 0, 2, 2, 1, 0 end on the third entry
        // with its distance, even if the second shot was longer.
        if (uRank >= s_eLongShotRank)
        {
            s_eLongShotRank = static_cast<unsigned char>(std::min(uRank, ZT_GeneralGameSettings::kuMaxLongShotRank));
            s_uLongShotDifficultyShown = uDifficulty;
            s_fLongShotDistance = fDistance;
        }
    }
    // Rank 0 also passes the >= test above, so without any rank the loop ends on the last
    // difficulty. This puts the longest unranked shot in its place: distances 10, 40, 25, 0, 0
    // show 40 from the second entry.
    if (s_eLongShotRank == 0)
    {
        s_uLongShotDifficultyShown = uUnrankedDifficulty;
        s_fLongShotDistance = fUnrankedDistance;
    }
}

// Each weight is its own fallback: a missing blueprint or parameter leaves the value already in
// s_afWeights.
void ZT_FrontEnd_MissionSelect::ReadWeights()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuMenusType, kuWeightsBlueprint);
    if (!pxBlueprint)
        return;
    for (unsigned int u = 0; u < 4; ++u)
        s_afWeights[u] = pxBlueprint->GetParameterAsFloat(kauWeightParameters[u], s_afWeights[u]);
}

// Sets the starting mission and fills the data in the order the calculations need: rows, weights,
// progress counts, overall completion.
void ZT_FrontEnd_MissionSelect::Initialise()
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // The campaign does not open with grouping type 1 here; it goes back to 0 before the list is
    // searched.
    if (ZT_Levels::GetActiveFilterGroupingType(kuCampaignMode) == 1)
        ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, 0);
    // Both flags get the same value, so the next Update does not take the opening state for a
    // change of grouping.
    s_bSelectDLCGrouping = s_bCachedGrouping =
        uMode == kuCampaignMode && ZT_Levels::GetActiveFilterGroupingType(kuCampaignMode) == kuDLCGrouping;
    unsigned int uMission = ZT_FrontEnd::GetSelectedLevelHash();
    // The level already selected comes first and the profile's current mission second. Outside
    // single player the level in the game settings replaces both.
    if (uMission == 0)
        uMission = ZT_FrontEnd_MissionSelect_Local::MissionSelectProfile().GetCurrentMission(uMode);
    if (!ZT_Settings::s_bIsSinglePlayer)
        uMission = ZT_Settings::s_xGame.m_uLevelHash;
    ZT_Levels_Filter const* const pxFilter = ActiveFilter();
    int const iFound = pxFilter && uMission ? pxFilter->Find(uMission) : -1;
    // A mission that is not in the active list, or no mission at all, starts the page at the first
    // entry.
    s_iMissionIndex = iFound < 0 ? 0 : iFound;
    for (unsigned int uCategory = 0; uCategory < kuNumCategories; ++uCategory)
    {
        // Needed at every opening, because Shutdown releases the rows' memory.
        ZT_FrontEnd_MissionSelect_Local::ReserveRows(s_axObjectiveData[uCategory]);
        BuildObjectiveList(uCategory);
    }
    ReadWeights();
    CalculateObjectiveProgress();
    CalculateCollectibleProgress();
    CalculateOverallMissionProgress();
    UpdateLongShotData();
}

// Refreshes everything that depends on the selected mission. The weights are not read again, as
// they do not change with the mission.
void ZT_FrontEnd_MissionSelect::UpdateData()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    unsigned int const uMission = ConvertIndexToMissionHash(s_iMissionIndex);
    ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetLevelViewed(uMission);
    s_bSelectedLevelCompletedBefore =
        MissionSelectProfile().IsLevelCompleted(ZT_Settings::GetGameMode(), GetMissionHashFromProfile(), kuLowestDifficulty);
    for (unsigned int uCategory = 0; uCategory < kuNumCategories; ++uCategory)
        BuildObjectiveList(uCategory);
    CalculateCollectibleProgress();
    CalculateObjectiveProgress();
    // Must follow both progress calculations, whose counts it reads; those two may run in either
    // order.
    CalculateOverallMissionProgress();
    UpdateLongShotData();
}

// The new grouping is made active first, so the mission count handed to the co-op page is that of
// the new list, or 0 without a list.
void ZT_FrontEnd_MissionSelect::ApplyGroupingChange()
{
    ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, s_bSelectDLCGrouping ? kuDLCGrouping : 0);
    // Ends the difference that Update tests; without it the change would be applied again on every
    // call.
    s_bCachedGrouping = s_bSelectDLCGrouping;
    // The co-op map index is left alone while a campaign is being continued in co-op, and in modes
    // other than the campaign.
    if (!s_bIsContinuingCampaignInCoop && ZT_Settings::GetGameMode() == kuCampaignMode)
    {
        ZT_Levels_Filter const* const pxFilter = ActiveFilter();
        ZT_FrontEnd_MissionSelect_Local::MissionSelectWorld().ResetCoopMapIndex(pxFilter ? pxFilter->GetNumLevels() : 0);
    }
}

void ZT_FrontEnd_MissionSelect::Update()
{
    if (s_iMissionIndex != s_iPreviousMissionIndex)
    {
        // Recorded before the refresh, so the data is rebuilt once for each change and not on
        // every call.
        s_iPreviousMissionIndex = s_iMissionIndex;
        UpdateData();
    }
    if (s_bSelectDLCGrouping != s_bCachedGrouping)
        ApplyGroupingChange();
}

void ZT_FrontEnd_MissionSelect::Shutdown()
{
    // Swapping with an empty vector frees the memory; clear() alone would keep the capacity.
    for (std::vector<ObjectiveRow>& rxRows : s_axObjectiveData)
        std::vector<ObjectiveRow>().swap(rxRows);
}

// Commits the selection: the level is stored and its map requested, then a skin is set by one of
// two routes, and the profile slot is saved at the end.
void ZT_FrontEnd_MissionSelect::Select()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = MissionSelectWorld();
    unsigned int const uMission = ConvertIndexToMissionHash(s_iMissionIndex);
    ZT_FrontEnd::SetSelectedLevelHash(uMission);
    rxWorld.RequestMap(uMission);
    unsigned int const uMode = ZT_Settings::GetGameMode();
    if (ZT_Settings::GetGameModeRules().SupportsSkinSelection(999))
    {
        ZT_GeneralGameSettings const& rxProfile = MissionSelectProfile();
        // Adversarial modes have their own skin in the profile; survival and campaign share one. A
        // stored 0 means none was chosen, and the default skin is used.
        unsigned int const uSkin = ZT_GameMode::IsAdversarialMP(uMode) ? rxProfile.GetAMPCharacterSkinHash()
                                                                       : rxProfile.GetSurvivalAndCampaignCharacterSkinHash();
        rxWorld.SelectCharacterSkin(uSkin ? uSkin : kuDefaultSkin);
    }
    else
    {
        // The mode decides how a guest is told apart: by a local role other than 0 in
        // kuAsymmetricCoopMode, by being a guest of the lobby elsewhere.
        bool const bGuest = uMode == kuAsymmetricCoopMode ? rxWorld.GetLocalRole() != 0 : rxWorld.IsLobbyGuest();
        rxWorld.SetActorSkin(bGuest ? kuGuestSkin : kuDefaultSkin);
    }
    rxWorld.SaveSlot(kuProfileSlot);
}

void ZT_FrontEnd_MissionSelect::ApplySelectedLevel()
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int uLevel = ZT_FrontEnd::GetSelectedLevelHash();
    // The profile's current mission stands in only when no level is named
    // at all (a level the command line names is kept).
    if (uLevel == 0 && !*ZT_Game::GetLevelFileName())
        uLevel = ZT_FrontEnd_MissionSelect_Local::MissionSelectProfile().GetCurrentMission(uMode);
    // Reached when neither source names a level, or when a level file name is already set; that
    // name then stays as it is.
    if (uLevel == 0)
        return;
    ZT_Levels_BP_Wrapper const xLevel(uLevel);
    // A level without a mission file leaves both the current file name and the loadout untouched.
    if (!*xLevel.GetMissionFile())
        return;
    ZT_Game::SetLevelFileName(xLevel.GetMissionFile());
    if (uMode == kuCampaignMode)
        ZT_Player::s_xPlayerProfile.GetItems().SetCampaignLoadoutToSelected();
}

// True when the player has to choose about the tutorial section. It must apply and have been
// finished before; in the campaign the chosen level must also be the first mission.
bool ZT_FrontEnd_MissionSelect::IsTutorialSectionChoiceRequired()
{
    using namespace ZT_FrontEnd_MissionSelect_Local;
    if (!MissionSelectWorld().IsInitialTutorialSectionApplicable() || !MissionSelectProfile().m_bTutorialSectionFinished)
        return false;
    if (ZT_Settings::GetGameMode() != kuCampaignMode)
        return true;
    unsigned int uLevel = ZT_FrontEnd::GetSelectedLevelHash();
    // The same fallback as in Initialise, so with nothing selected yet the test uses the profile's
    // current mission.
    if (uLevel == 0)
        uLevel = MissionSelectProfile().GetCurrentMission(kuCampaignMode);
    // Asks for grouping 0 by number, not the active list, so the answer does not change while the
    // DLC grouping is shown.
    ZT_Levels_Filter const* const pxMain = ZT_Levels::GetLevelsFilterByGrouping(kuCampaignMode, 0);
    return uLevel == (pxMain ? pxMain->GetLevel(0) : 0);
}

void ZT_FrontEnd_MissionSelect::Test_Reset()
{
    Shutdown();
    s_iMissionIndex = 0;
    s_iPreviousMissionIndex = 0;
    s_iSelectedChallengeIndex = -1;
    s_bSelectDLCGrouping = false;
    s_bCachedGrouping = false;
    s_bSelectedLevelCompletedBefore = false;
    s_xOptionalObjectiveProgress = {};
    s_xChallengeObjectiveProgress = {};
    s_xCollectibleProgress = {};
    s_fOverallMissionCompletion = 0.0f;
    s_eLongShotRank = 0;
    s_fLongShotDistance = 0.0f;
    s_uLongShotDifficultyShown = ZT_Difficulty::kuEasy;
    s_bIsContinuingCampaignInCoop = false;
    // ReadWeights overwrites these in place and falls back on what it finds, so values from an
    // earlier run would stay without this.
    s_afWeights[0] = 0.5f;
    s_afWeights[1] = 0.25f;
    s_afWeights[2] = 0.1f;
    s_afWeights[3] = 0.15f;
}
