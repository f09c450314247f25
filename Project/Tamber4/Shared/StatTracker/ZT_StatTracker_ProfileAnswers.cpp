// The broken-achievement check's default answers from the player profile:
// its collectibles over the campaign and overwatch levels, the campaign
// levels' highest completed difficulties and its objective records.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <vector>

namespace ZT_StatTracker_ProfileAnswers_Local
{
namespace
{
typedef ZT_StatTracker_RewardNeighbours::AchievementFacts Facts;
typedef ZT_GeneralGameSettings::ObjectiveRecord Record;
constexpr unsigned int kuCampaignGrouping = 0;
constexpr unsigned int kuOverwatchGrouping = 3;
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;     // "Objectives"
constexpr unsigned int kuGroupParameter = 0x88E593F2u;     // the objective an entry belongs to
constexpr unsigned int kuOptionalTypeParameter = 0x28BF3493u; // "OptionalObjectiveType"
// The values 1 and 2 of kuPrimary and kuOptional choose which list GetProfileObjectiveData
// returns, while kuComplete is compared with a record's m_uState. That two of them equal 2 has no
// meaning.
constexpr unsigned int kuPrimary = 1, kuOptional = 2, kuComplete = 2;
constexpr unsigned int kuFiveOptional = 5;

Tolva_Blueprint const* ObjectiveBlueprint(unsigned int uEntry)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectivesType, uEntry);
}

// A level's primary objectives (the entries grouped by the objective they
// belong to) whose entries are all complete, counted with their optional
// type 1 and 2 among them.
void CountCompleteObjectives(std::vector<Record> const& rxRecords, Facts& rxFacts)
{
    // Three parallel lists: one index stands for the same group in all of them, so they have to
    // grow together.
    std::vector<unsigned int> xGroups;
    std::vector<bool> xComplete;
    std::vector<int> xTypes;
    for (Record const& rxRecord : rxRecords)
    {
        Tolva_Blueprint const* const pxBlueprint = ObjectiveBlueprint(rxRecord.m_uObjectiveID);
        // An entry without a blueprint falls into group 0, along with those whose blueprint lacks
        // the parameter, and together they count as one objective.
        unsigned int const uGroup = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuGroupParameter, 0) : 0;
        size_t u = 0;
        while (u < xGroups.size() && xGroups[u] != uGroup)
            ++u;
        if (u == xGroups.size())
        {
            xGroups.push_back(uGroup);
            xComplete.push_back(true);
            // The optional type is taken from the first entry met in a group; later entries of
            // that group don't change it.
            xTypes.push_back(pxBlueprint ? pxBlueprint->GetParameterAsInt(kuOptionalTypeParameter, 0) : 0);
        }
        // One unfinished entry rules out its whole group, and nothing sets the flag back: states
        // 2, 2, 1 in a group leave it uncounted.
        if (rxRecord.m_uState != kuComplete)
            xComplete[u] = false;
    }
    for (size_t u = 0; u < xGroups.size(); ++u)
    {
        if (!xComplete[u])
            continue;
        ++rxFacts.m_uCompleteObjectives;
        rxFacts.m_uCompleteOptionalType1 += xTypes[u] == 1 ? 1u : 0u;
        rxFacts.m_uCompleteOptionalType2 += xTypes[u] == 2 ? 1u : 0u;
    }
}

// Adds one level to the running facts, so the caller has to clear them before the first level. The
// collectible counters are single bytes, which is why sizeof gives their number.
void AddLevel(ZT_GeneralGameSettings const& rxProfile, unsigned int uLevel, Facts& rxFacts)
{
    for (unsigned int uType = 0; uType < sizeof(rxFacts.m_aucCollectibles); ++uType)
        rxFacts.m_aucCollectibles[uType] =
            static_cast<unsigned char>(rxFacts.m_aucCollectibles[uType] + rxProfile.GetNumCollectiblesFound(uType, uLevel));
    if (std::vector<Record> const* pxPrimary = rxProfile.GetProfileObjectiveData(uLevel, kuPrimary))
        CountCompleteObjectives(*pxPrimary, rxFacts);
    // Counted afresh for each level: three complete optional records in one level and two in the
    // next don't set the flag, five in one level do. Once set it stays set for the levels that
    // follow.
    unsigned int uOptionalComplete = 0;
    if (std::vector<Record> const* pxOptional = rxProfile.GetProfileObjectiveData(uLevel, kuOptional))
        for (Record const& rxRecord : *pxOptional)
            uOptionalComplete += rxRecord.m_uState == kuComplete ? 1u : 0u;
    rxFacts.m_bFiveOptionalInALevel = rxFacts.m_bFiveOptionalInALevel || uOptionalComplete >= kuFiveOptional;
}
} // namespace
} // namespace ZT_StatTracker_ProfileAnswers_Local

// Clears the result, lets AddLevel sum up each campaign and overwatch level, then fills in the
// campaign difficulties by level position. A grouping without a filter adds nothing, and the
// answer is true even then.
bool ZT_StatTracker_RewardNeighbours::GetAchievementFacts(AchievementFacts& rxOut)
{
    using namespace ZT_StatTracker_ProfileAnswers_Local;
    ZT_GeneralGameSettings& rxProfile = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    // Has to come before the AddLevel calls, which read the collectible counts from this profile.
    rxProfile.CalculateNumOfCollectiblesFound();
    rxOut = AchievementFacts();
    ZT_Levels_Filter const* const pxCampaign = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_CAMPAIGN, kuCampaignGrouping);
    ZT_Levels_Filter const* const pxOverwatch = ZT_Levels::GetLevelsFilterByGrouping(GAMEMODE_OVERWATCH, kuOverwatchGrouping);
    for (ZT_Levels_Filter const* pxFilter : {pxCampaign, pxOverwatch})
        for (unsigned int u = 0; pxFilter && u < pxFilter->GetNumLevels(); ++u)
            AddLevel(rxProfile, pxFilter->GetLevel(u), rxOut);
    unsigned int const uCampaignLevels = pxCampaign ? pxCampaign->GetNumLevels() : 0;
    // Only the difficulties stop at eight levels; with ten campaign levels the loop above still
    // adds the collectibles and objectives of all ten. Without a campaign filter the count is 0,
    // so the loop below doesn't touch pxCampaign.
    rxOut.m_uNumCampaignLevels = uCampaignLevels < 8 ? uCampaignLevels : 8;
    for (unsigned int u = 0; u < rxOut.m_uNumCampaignLevels; ++u)
        rxOut.m_aiHighestDifficulty[u] =
            ZT_Difficulty::DifficultyToInt(rxProfile.GetHighestLevelDifficulty(GAMEMODE_CAMPAIGN, pxCampaign->GetLevel(u)));
    return true;
}

void ZT_StatTracker_RewardNeighbours::ResetBrokenStatistics() { ZT_StatTracker::AddGlobalAttributes(); }
