/*
 * Holds one profile's gameplay options and progress (completed levels, long shots, objectives,
 * collectibles, tutorial prompts, mode presets) and turns them into a stored stream and back. The
 * setters refuse or cut down values outside the limits, and the readers check the same limits,
 * because one bad record makes ReadFromRecord refuse the whole section. Loading fills a separate
 * object and replaces the live one only after the last field has been read. The found counts per
 * level are derived from the collectible list and are rebuilt when it changes, never stored. The
 * stream carries no field names, so the write order and the read order must stay identical.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_GeneralGameSettings_Local
{
namespace
{
// Bits of Tutorial::m_ucFlags. They are written to the profile as they stand, so their values are
// part of the stored form.
constexpr unsigned char kucTutorialViewed = 1;
constexpr unsigned char kucTutorialLocked = 2;

// Reads a list count and checks it against its limit and the bytes left.
bool ReadCount(Tolva_RecordReader& rxIn, unsigned int uMinBytesEach, unsigned int uLimit, unsigned int& ruCount,
               char const* szWhat)
{
    // The count comes from stored data, so it is checked before a caller loops or resizes by it.
    // With 12 bytes each, a count of 100 is refused unless 1200 bytes are left. A refusal also
    // marks the reader as failed, so it shows in IsOk and not only in the result.
    if (!rxIn.Read(ruCount))
        return false;
    if (ruCount > uLimit || !rxIn.HasRoomFor(ruCount, uMinBytesEach))
    {
        Tolva_CommandConsole::Printf("Profile: %u %s do not fit the general section\n", ruCount, szWhat);
        rxIn.Fail();
        return false;
    }
    return true;
}

// A mode is checked on reading because the setters promise the same range and modes serve as
// indices into the per-mode arrays.
bool ReadMode(Tolva_RecordReader& rxIn, unsigned int& ruMode)
{
    if (!rxIn.Read(ruMode))
        return false;
    if (ruMode >= ZT_GeneralGameSettings::kuNumGameModes)
    {
        Tolva_CommandConsole::Printf("Profile: game mode %u in the general section is not known\n", ruMode);
        rxIn.Fail();
        return false;
    }
    return true;
}
} // namespace
} // namespace ZT_GeneralGameSettings_Local

// Names the parameter in which a prompt's tutorial blueprint holds the hash of its viewer page.
// SetTutorialPromptShown follows it.
unsigned int ZT_GeneralGameSettings::GetTutorialViewerPageHash()
{
    return Tolva_GetHashID("Tutorial.ViewerPage");
}

// Names the switch on the viewer page, not on the prompt's own blueprint.
unsigned int ZT_GeneralGameSettings::GetKeepsPromptUnlockedHash()
{
    return Tolva_GetHashID("Tutorial.KeepsPromptUnlocked");
}

// Resets the menu options only; progress, skins, presets and tutorial records stay. Lung zoom and
// aim assist go back to this profile's own stored defaults, which therefore have to be set before
// the call.
void ZT_GeneralGameSettings::SetGameplayOptionsToDefault()
{
    m_bTutorialsEnabled = true;
    m_bShowXPFeed = false;
    m_bShowMPBulletCam = true;
    m_bShowXRayBulletCam = true;
    m_bShowOnlyQuickBulletCam = false;
    m_bShowRemoteExplosionBulletCams = true;
    m_uBulletCamFrequency = 3;
    m_uMeleeKillCamFrequency = 3;
    m_bToggleWarningCam = true;
    m_bShowMPScoreboard = true;
    m_bEmptyLungZoom = m_bDefaultEmptyLungZoom;
    m_bAimAssist = m_bDefaultAimAssist;
}

void ZT_GeneralGameSettings::SetLocalToDefaults()
{
    // These two come first because SetGameplayOptionsToDefault copies them into the live options.
    m_bDefaultEmptyLungZoom = true;
    m_bDefaultAimAssist = true;
    SetGameplayOptionsToDefault();
    m_bTutorialSectionFinished = false;
    m_bInitialSetUpCompleted = false;
    for (unsigned int& ruMission : m_auCurrentMission)
        ruMission = 0;
    m_uCampaignDifficulty = 0;
    m_uAMPSkin = 0;
    m_uCampaignSkin = 0;
    // The collectible list and its derived counts are emptied together, so no recount is needed.
    // The maximum counts are not part of the profile and are left alone.
    m_xCompletions.clear();
    m_xLongShots.clear();
    m_xObjectives.clear();
    m_xCollectibles.clear();
    m_xCollectibleCounts.clear();
    for (Tutorial& rxTutorial : m_axTutorials)
        rxTutorial = Tutorial{0, 0};
    for (Preset& rxPreset : m_axPresets)
        rxPreset = Preset{};
}

// ---------------------------------------------------------------------------
// Missions and completion

void ZT_GeneralGameSettings::SetCurrentMission(unsigned int uMode, unsigned int uMission)
{
    if (uMode < kuNumGameModes)
        m_auCurrentMission[uMode] = uMission;
}

// The gate for completion records: in other modes SetLevelCompleted stores nothing and
// IsLevelCompleted answers false.
bool ZT_GeneralGameSettings::DoesModeKeepProgress(unsigned int uMode)
{
    return uMode == 1 || uMode == 3 || uMode == 16;
}

// Returns the first match or null. The pointer leads into m_xCompletions, so it must not be kept
// across a change of that list.
ZT_GeneralGameSettings::Completion const* ZT_GeneralGameSettings::FindCompletion(unsigned int uMode, unsigned int uLevel) const
{
    for (Completion const& rxCompletion : m_xCompletions)
        if (rxCompletion.m_uMode == uMode && rxCompletion.m_uLevel == uLevel)
            return &rxCompletion;
    return nullptr;
}

// A completion counts for its own difficulty and the easier ones. The hashes themselves have no
// order, so both sides go through DifficultyToInt: a level finished at rank 3 answers true for
// ranks 0 to 3 and false for rank 4.
bool ZT_GeneralGameSettings::IsLevelCompleted(unsigned int uMode, unsigned int uLevel, unsigned int uDifficulty) const
{
    if (uMode >= kuNumGameModes || !DoesModeKeepProgress(uMode))
        return false;
    Completion const* pxCompletion = FindCompletion(uMode, uLevel);
    return pxCompletion && ZT_Difficulty::DifficultyToInt(pxCompletion->m_uDifficulty) >= ZT_Difficulty::DifficultyToInt(uDifficulty);
}

// Keeps one record for each mode and level, holding the hardest difficulty finished; finishing
// again on an easier one changes nothing. Passing bCompleted as false removes the record whatever
// its difficulty. Once the list holds kuMaxRecords, a new level is dropped silently, while records
// already there can still be raised.
void ZT_GeneralGameSettings::SetLevelCompleted(unsigned int uMode, unsigned int uLevel, unsigned int uDifficulty, bool bCompleted)
{
    if (uMode >= kuNumGameModes || !DoesModeKeepProgress(uMode))
        return;
    auto itCompletion = std::find_if(m_xCompletions.begin(), m_xCompletions.end(), [&](Completion const& rxCompletion) {
        return rxCompletion.m_uMode == uMode && rxCompletion.m_uLevel == uLevel;
    });
    if (!bCompleted)
    {
        if (itCompletion != m_xCompletions.end())
            m_xCompletions.erase(itCompletion);
        return;
    }
    if (itCompletion == m_xCompletions.end())
    {
        if (m_xCompletions.size() < kuMaxRecords)
            m_xCompletions.push_back(Completion{uMode, uLevel, uDifficulty});
    }
    else if (ZT_Difficulty::DifficultyToInt(uDifficulty) > ZT_Difficulty::DifficultyToInt(itCompletion->m_uDifficulty))
        itCompletion->m_uDifficulty = uDifficulty;
}

// Gives the difficulty's hash, not its rank; 0 means there is no completion record.
unsigned int ZT_GeneralGameSettings::GetHighestLevelDifficulty(unsigned int uMode, unsigned int uLevel) const
{
    Completion const* pxCompletion = uMode < kuNumGameModes ? FindCompletion(uMode, uLevel) : nullptr;
    return pxCompletion ? pxCompletion->m_uDifficulty : 0;
}

// Gives the index of the mission after the furthest completed one, held at the last level, or -1
// when nothing is completed or the mode has no filter or keeps no progress. Gaps do not matter: in
// a list of 10 with levels 0 and 4 completed the answer is 5, and with level 9 completed it stays
// 9.
int ZT_GeneralGameSettings::GetFurthestMissionIndex(unsigned int uMode) const
{
    ZT_Levels_Filter const* pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode);
    if (!pxFilter || uMode >= kuNumGameModes || !DoesModeKeepProgress(uMode))
        return -1;
    int iFurthestCompleted = -1;
    // Runs through the whole filter without stopping early, so the last hit is the highest index.
    for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
        if (FindCompletion(uMode, pxFilter->GetLevel(u)))
            iFurthestCompleted = static_cast<int>(u);
    if (iFurthestCompleted < 0)
        return -1;
    int const iLast = static_cast<int>(pxFilter->GetNumLevels()) - 1;
    return iFurthestCompleted < iLast ? iFurthestCompleted + 1 : iLast;
}

// Any difficulty counts here, unlike in IsLevelCompleted. A mission hash of 0 is taken as no
// mission and answers false.
bool ZT_GeneralGameSettings::HasCurrentLevelBeenCompleted() const
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    return uMission != 0 && uMode < kuNumGameModes && DoesModeKeepProgress(uMode) && FindCompletion(uMode, uMission);
}

// ---------------------------------------------------------------------------
// Long shots and objectives

bool ZT_GeneralGameSettings::GetLevelLongShotData(unsigned int uMode, unsigned int uMission, unsigned int uDifficultyIndex,
                                                  unsigned int& ruRank, float& rfDistance) const
{
    // Both outputs are cleared first, so a caller that ignores the result reads rank 0 and
    // distance 0 rather than old values.
    ruRank = 0;
    rfDistance = 0.0f;
    for (LongShot const& rxShot : m_xLongShots)
        if (rxShot.m_uMode == uMode && rxShot.m_uMission == uMission && rxShot.m_ucDifficultyIndex == uDifficultyIndex)
        {
            ruRank = rxShot.m_ucRank;
            rfDistance = rxShot.m_fDistance;
            return true;
        }
    return false;
}

// Overwrites the stored shot without comparing, so a caller that wants to keep the best one must
// read it first with GetLevelLongShotData.
void ZT_GeneralGameSettings::SetLevelLongShotData(unsigned int uMode, unsigned int uMission, unsigned int uDifficultyIndex,
                                                  unsigned int uRank, float fDistance)
{
    // ReadLongShots refuses the same values. A record let through here would be saved and then
    // make the whole section fail to load.
    if (uMode >= kuNumGameModes || uDifficultyIndex > kuMaxDifficultyIndex || uRank > kuMaxLongShotRank ||
        !std::isfinite(fDistance))
        return;
    for (LongShot& rxShot : m_xLongShots)
        if (rxShot.m_uMode == uMode && rxShot.m_uMission == uMission && rxShot.m_ucDifficultyIndex == uDifficultyIndex)
        {
            rxShot.m_ucRank = static_cast<unsigned char>(uRank);
            rxShot.m_fDistance = fDistance;
            return;
        }
    if (m_xLongShots.size() < kuMaxRecords)
        m_xLongShots.push_back(LongShot{uMode, uMission, static_cast<unsigned char>(uDifficultyIndex),
                                        static_cast<unsigned char>(uRank), fDistance});
}

std::vector<ZT_GeneralGameSettings::ObjectiveRecord> const* ZT_GeneralGameSettings::GetProfileObjectiveData(
    unsigned int uMission, unsigned int uCategory) const
{
    // Null means that nothing was stored for the pair, which differs from a stored but empty list.
    // The pointer leads into m_xObjectives and may go stale when a list is added or the profile is
    // loaded or reset.
    for (Objectives const& rxObjectives : m_xObjectives)
        if (rxObjectives.m_uMission == uMission && rxObjectives.m_ucCategory == uCategory)
            return &rxObjectives.m_xRecords;
    return nullptr;
}

void ZT_GeneralGameSettings::SetProfileObjectiveData(unsigned int uMission, unsigned int uCategory,
                                                     std::vector<ObjectiveRecord> const& rxRecords)
{
    // The category is kept in one byte; without this test 256 would be stored as category 0.
    if (uCategory > 0xFF)
        return;
    // Records past the limit are cut off, since ReadObjectiveLists would refuse a longer list. The
    // copy is made before m_xObjectives is touched, so the caller may pass a list it got from
    // GetProfileObjectiveData.
    std::vector<ObjectiveRecord> xRecords(rxRecords.begin(),
                                          rxRecords.begin() + std::min<size_t>(rxRecords.size(), kuMaxObjectivesPerRecord));
    for (Objectives& rxObjectives : m_xObjectives)
        if (rxObjectives.m_uMission == uMission && rxObjectives.m_ucCategory == uCategory)
        {
            rxObjectives.m_xRecords = std::move(xRecords);
            return;
        }
    if (m_xObjectives.size() < kuMaxRecords)
        m_xObjectives.push_back(Objectives{uMission, static_cast<unsigned char>(uCategory), std::move(xRecords)});
}

// ---------------------------------------------------------------------------
// Collectibles

ZT_GeneralGameSettings::Collectible* ZT_GeneralGameSettings::FindCollectible(unsigned int uCollectible)
{
    for (Collectible& rxCollectible : m_xCollectibles)
        if (rxCollectible.m_uHash == uCollectible)
            return &rxCollectible;
    return nullptr;
}

// The first find wins: a repeated call changes neither the level, the type nor the viewed mark.
// The type is checked because the recount uses it as an index into m_auCount.
void ZT_GeneralGameSettings::SetCollectibleFound(unsigned int uCollectible, unsigned int uLevel, unsigned int uType)
{
    if (uType > kuMaxCollectibleType || FindCollectible(uCollectible) || m_xCollectibles.size() >= kuMaxRecords)
        return;
    m_xCollectibles.push_back(Collectible{uCollectible, uLevel, static_cast<unsigned char>(uType), false});
    CalculateNumOfCollectiblesFound();
}

bool ZT_GeneralGameSettings::GetCollectibleFound(unsigned int uCollectible) const
{
    return FindCollectible(uCollectible) != nullptr;
}

bool ZT_GeneralGameSettings::GetCollectibleViewed(unsigned int uCollectible) const
{
    Collectible const* pxCollectible = FindCollectible(uCollectible);
    return pxCollectible && pxCollectible->m_bViewed;
}

// Needs no recount, since the counts do not depend on the viewed mark. A collectible that was not
// found is ignored.
void ZT_GeneralGameSettings::SetCollectibleViewed(unsigned int uCollectible)
{
    if (Collectible* pxCollectible = FindCollectible(uCollectible))
        pxCollectible->m_bViewed = true;
}

bool ZT_GeneralGameSettings::IsAnyCollectableNew() const
{
    return std::any_of(m_xCollectibles.begin(), m_xCollectibles.end(), [](Collectible const& rxCollectible) { return !rxCollectible.m_bViewed; });
}

// Mission 0 adds up the levels. With 2 of a type found in one level and 3 in another, mission 0
// gives 5 and either level's hash gives its own number.
unsigned int ZT_GeneralGameSettings::GetNumCollectiblesFound(unsigned int uType, unsigned int uMission) const
{
    if (uType > kuMaxCollectibleType)
        return 0;
    unsigned int uCount = 0;
    for (CollectibleCount const& rxCount : m_xCollectibleCounts)
        if (!uMission || rxCount.m_uLevel == uMission)
            uCount += rxCount.m_auCount[uType];
    return uCount;
}

// The counterpart of GetNumCollectiblesFound, with the same meaning of mission 0, but read from
// the numbers set through SetMaxCollectibles.
unsigned int ZT_GeneralGameSettings::GetMaxCollectibles(unsigned int uType, unsigned int uMission)
{
    if (uType > kuMaxCollectibleType)
        return 0;
    unsigned int uCount = 0;
    for (CollectibleCount const& rxCount : s_xMaxCollectibles)
        if (!uMission || rxCount.m_uLevel == uMission)
            uCount += rxCount.m_auCount[uType];
    return uCount;
}

void ZT_GeneralGameSettings::SetMaxCollectibles(unsigned int uType, unsigned int uMission, unsigned int uCount)
{
    // Mission 0 stands for the totals: it holds no counts of its own.
    if (uType > kuMaxCollectibleType || uMission == 0)
        return;
    auto itCount = std::find_if(s_xMaxCollectibles.begin(), s_xMaxCollectibles.end(),
                                [&](CollectibleCount const& rxCount) { return rxCount.m_uLevel == uMission; });
    // A new entry starts with its counts at 0, so types that have not been set for the mission
    // read as 0.
    if (itCount == s_xMaxCollectibles.end())
        itCount = s_xMaxCollectibles.insert(s_xMaxCollectibles.end(), CollectibleCount{uMission, {}});
    itCount->m_auCount[uType] = uCount;
}

// Also restarts the count of objective save requests.
void ZT_GeneralGameSettings::ClearMaxCollectibles()
{
    s_xMaxCollectibles.clear();
    s_uObjectiveSaveRequests = 0;
}

// Only counts the request; nothing is written here and the argument is not used.
void ZT_GeneralGameSettings::SaveObjectiveData(bool) { ++s_uObjectiveSaveRequests; }

// Rebuilds the counts from nothing, so it can be repeated without counting twice. It must follow
// each change to the list's members, levels or types, or GetNumCollectiblesFound answers from the
// old list. Two finds of type 1 in one level and one of type 0 in another give two entries, the
// first with 2 at index 1, the second with 1 at index 0.
void ZT_GeneralGameSettings::CalculateNumOfCollectiblesFound()
{
    m_xCollectibleCounts.clear();
    for (Collectible const& rxCollectible : m_xCollectibles)
    {
        auto itCount = std::find_if(m_xCollectibleCounts.begin(), m_xCollectibleCounts.end(),
                                    [&](CollectibleCount const& rxCount) { return rxCount.m_uLevel == rxCollectible.m_uLevel; });
        if (itCount == m_xCollectibleCounts.end())
            itCount = m_xCollectibleCounts.insert(m_xCollectibleCounts.end(), CollectibleCount{rxCollectible.m_uLevel, {}});
        ++itCount->m_auCount[rxCollectible.m_ucType];
    }
}

void ZT_GeneralGameSettings::ClearAllCollectibleDataAndStats()
{
    m_xCollectibles.clear();
    m_xCollectibleCounts.clear();
}

// The recount drops the level's entry altogether, because entries exist only for levels with a
// find.
void ZT_GeneralGameSettings::ClearCollectibleDataForLevel(unsigned int uLevel)
{
    m_xCollectibles.erase(std::remove_if(m_xCollectibles.begin(), m_xCollectibles.end(),
                                         [&](Collectible const& rxCollectible) { return rxCollectible.m_uLevel == uLevel; }),
                          m_xCollectibles.end());
    CalculateNumOfCollectiblesFound();
}

// ---------------------------------------------------------------------------
// Tutorial prompts

bool ZT_GeneralGameSettings::GetTutorialViewed(unsigned int uPrompt) const
{
    // A prompt without a record reads as not viewed, not locked and shown 0 times.
    Tutorial const* pxTutorial = FindTutorial(uPrompt);
    return pxTutorial && (pxTutorial->m_ucFlags & ZT_GeneralGameSettings_Local::kucTutorialViewed);
}

void ZT_GeneralGameSettings::SetTutorialViewed(unsigned int uPrompt, bool bViewed)
{
    // Touches the viewed bit alone; a lock set by SetTutorialPromptShown survives.
    if (Tutorial* pxTutorial = FindTutorial(uPrompt))
        pxTutorial->m_ucFlags = bViewed ? pxTutorial->m_ucFlags | ZT_GeneralGameSettings_Local::kucTutorialViewed
                                        : pxTutorial->m_ucFlags & ~ZT_GeneralGameSettings_Local::kucTutorialViewed;
}

bool ZT_GeneralGameSettings::GetTutorialLocked(unsigned int uPrompt) const
{
    Tutorial const* pxTutorial = FindTutorial(uPrompt);
    return pxTutorial && (pxTutorial->m_ucFlags & ZT_GeneralGameSettings_Local::kucTutorialLocked);
}

unsigned int ZT_GeneralGameSettings::GetNumTimesTutorialPromptShown(unsigned int uPrompt) const
{
    Tutorial const* pxTutorial = FindTutorial(uPrompt);
    return pxTutorial ? pxTutorial->m_usShown : 0;
}

// Counts one showing and then locks the prompt, unless a linked viewer page keeps it free. A
// prompt with no matching blueprint, or whose page is not found, is locked. The lock is set on the
// first such showing, and a free page does not lift a lock set earlier.
void ZT_GeneralGameSettings::SetTutorialPromptShown(unsigned int uPrompt)
{
    Tutorial* pxTutorial = FindTutorial(uPrompt);
    if (!pxTutorial)
        return;
    // The count stops at 65535 instead of wrapping to 0, which would make the prompt look never
    // shown.
    if (pxTutorial->m_usShown < 0xFFFF)
        ++pxTutorial->m_usShown;
    // The prompt's tutorial blueprint names the viewer page it links to; a
    // page with the switch set leaves the prompt free to show again.
    bool bKeepUnlocked = false;
    // The blueprints are searched by their ID parameter, as the prompt number is not their hash.
    // Several may carry the same ID; the search ends at the first whose page has the switch set.
    unsigned int const uCount = Tolva_Blueprint_System::GetNumBlueprintsInType(kuTutorialType);
    for (unsigned int u = 0; u < uCount && !bKeepUnlocked; ++u)
    {
        Tolva_Blueprint const* pxTutorialBP = Tolva_Blueprint_System::GetBlueprintByIndex(kuTutorialType, u);
        if (!pxTutorialBP || pxTutorialBP->GetParameterAsInt(kuTutorialIDHash, -1) != static_cast<int>(uPrompt))
            continue;
        Tolva_Blueprint const* pxPage = Tolva_Blueprint_System::GetBlueprintByHashID(
            kuTutorialType, pxTutorialBP->GetParameterAsHash(GetTutorialViewerPageHash(), 0));
        bKeepUnlocked = pxPage && pxPage->GetParameterAsBool(GetKeepsPromptUnlockedHash(), false);
    }
    if (!bKeepUnlocked)
        pxTutorial->m_ucFlags |= ZT_GeneralGameSettings_Local::kucTutorialLocked;
}

// ---------------------------------------------------------------------------
// Presets

int const* ZT_GeneralGameSettings::GetPlayerPresetData(unsigned int uMode) const
{
    // Null until SavePlayerPresetData has run for the mode or a load has brought its values, so
    // unset values are not mistaken for a preset of defaults.
    return uMode < kuNumGameModes && m_axPresets[uMode].m_bSet ? m_axPresets[uMode].m_aiValues : nullptr;
}

void ZT_GeneralGameSettings::SavePlayerPresetData(unsigned int uMode, int const (&aiValues)[kuNumPresetValues])
{
    if (uMode >= kuNumGameModes)
        return;
    // The set mark also decides whether WriteToChunkStream stores the values.
    m_axPresets[uMode].m_bSet = true;
    std::copy(aiValues, aiValues + kuNumPresetValues, m_axPresets[uMode].m_aiValues);
}

// ---------------------------------------------------------------------------
// Stored form

void ZT_GeneralGameSettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order here is the format: ReadOptions and the list readers take the fields back in this
    // sequence. A field added, removed or moved needs the same change there and a new kuVersion,
    // or older data would be read into the wrong fields.
    rxStream << m_bTutorialsEnabled << m_bTutorialSectionFinished << m_bShowXPFeed << m_bEmptyLungZoom << m_bAimAssist
             << m_bShowMPBulletCam << m_bShowXRayBulletCam << m_bShowOnlyQuickBulletCam << m_bShowRemoteExplosionBulletCams
             << m_bInitialSetUpCompleted << m_bShowMPScoreboard << m_uBulletCamFrequency << m_uMeleeKillCamFrequency
             << m_bToggleWarningCam << m_bDefaultEmptyLungZoom << m_bDefaultAimAssist;
    for (unsigned int uMission : m_auCurrentMission)
        rxStream << uMission;
    rxStream << m_uCampaignDifficulty << m_uAMPSkin << m_uCampaignSkin;

    // Each variable list is preceded by its length, which ReadCount checks. The missions,
    // tutorials and presets have fixed array sizes and carry none, so changing those sizes changes
    // the format too.
    rxStream << static_cast<unsigned int>(m_xCompletions.size());
    for (Completion const& rxCompletion : m_xCompletions)
        rxStream << rxCompletion.m_uMode << rxCompletion.m_uLevel << rxCompletion.m_uDifficulty;
    rxStream << static_cast<unsigned int>(m_xLongShots.size());
    for (LongShot const& rxShot : m_xLongShots)
        rxStream << rxShot.m_uMode << rxShot.m_uMission << rxShot.m_ucDifficultyIndex << rxShot.m_ucRank << rxShot.m_fDistance;
    rxStream << static_cast<unsigned int>(m_xObjectives.size());
    for (Objectives const& rxObjectives : m_xObjectives)
    {
        rxStream << rxObjectives.m_uMission << rxObjectives.m_ucCategory << static_cast<unsigned int>(rxObjectives.m_xRecords.size());
        for (ObjectiveRecord const& rxRecord : rxObjectives.m_xRecords)
            rxStream << rxRecord.m_uState << rxRecord.m_uObjectiveID << rxRecord.m_uWord << rxRecord.m_fBestValue;
    }
    rxStream << static_cast<unsigned int>(m_xCollectibles.size());
    for (Collectible const& rxCollectible : m_xCollectibles)
        rxStream << rxCollectible.m_uHash << rxCollectible.m_uLevel << rxCollectible.m_ucType << rxCollectible.m_bViewed;
    for (Tutorial const& rxTutorial : m_axTutorials)
        rxStream << rxTutorial.m_ucFlags << rxTutorial.m_usShown;
    // One bit for each mode with a preset, so that unset ones take no room. With presets for modes
    // 0 and 3 the mask is 1 + 8 = 9, and the values of mode 0 and then of mode 3 follow.
    unsigned int uPresetMask = 0;
    for (unsigned int u = 0; u < kuNumGameModes; ++u)
        uPresetMask |= m_axPresets[u].m_bSet ? 1u << u : 0;
    rxStream << uPresetMask;
    for (Preset const& rxPreset : m_axPresets)
        if (rxPreset.m_bSet)
            for (int iValue : rxPreset.m_aiValues)
                rxStream << iValue;
}

// On false this object is unchanged, though the reader may have moved on. Only the exact current
// version is taken; for another, nothing is read.
bool ZT_GeneralGameSettings::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion != kuVersion)
        return false;
    // Read into a fresh record, taken only when all of it reads.
    ZT_GeneralGameSettings xRead;
    // The readers must run in the order of writing, as each starts where the one before it
    // stopped.
    if (!xRead.ReadOptions(rxIn) || !xRead.ReadCompletions(rxIn) || !xRead.ReadLongShots(rxIn) ||
        !xRead.ReadObjectiveLists(rxIn) || !xRead.ReadCollectibles(rxIn) || !xRead.ReadTutorialsAndPresets(rxIn))
        return false;
    // The counts are not in the stream, so they are made from the list just read before the new
    // record replaces this one.
    xRead.CalculateNumOfCollectiblesFound();
    *this = std::move(xRead);
    return true;
}

// The options, the current missions, the campaign's difficulty and skins.
bool ZT_GeneralGameSettings::ReadOptions(Tolva_RecordReader& rxIn)
{
    // The single reads go unchecked; one IsOk after the last of them decides for the whole run,
    // before the values are used.
    rxIn.ReadBool(m_bTutorialsEnabled);
    rxIn.ReadBool(m_bTutorialSectionFinished);
    rxIn.ReadBool(m_bShowXPFeed);
    rxIn.ReadBool(m_bEmptyLungZoom);
    rxIn.ReadBool(m_bAimAssist);
    rxIn.ReadBool(m_bShowMPBulletCam);
    rxIn.ReadBool(m_bShowXRayBulletCam);
    rxIn.ReadBool(m_bShowOnlyQuickBulletCam);
    rxIn.ReadBool(m_bShowRemoteExplosionBulletCams);
    rxIn.ReadBool(m_bInitialSetUpCompleted);
    rxIn.ReadBool(m_bShowMPScoreboard);
    rxIn.Read(m_uBulletCamFrequency);
    rxIn.Read(m_uMeleeKillCamFrequency);
    rxIn.ReadBool(m_bToggleWarningCam);
    rxIn.ReadBool(m_bDefaultEmptyLungZoom);
    rxIn.ReadBool(m_bDefaultAimAssist);
    for (unsigned int& ruMission : m_auCurrentMission)
        rxIn.Read(ruMission);
    rxIn.Read(m_uCampaignDifficulty);
    rxIn.Read(m_uAMPSkin);
    rxIn.Read(m_uCampaignSkin);
    if (!rxIn.IsOk())
        return false;
    // A frequency past the menu's list reads as the default.
    if (m_uBulletCamFrequency > kuMaxFrequency)
        m_uBulletCamFrequency = 3;
    // Only values above the limit are replaced. A 0 is kept, as it is a valid choice: for the
    // bullet camera it means off in CanActivateBulletCam.
    if (m_uMeleeKillCamFrequency > kuMaxFrequency)
        m_uMeleeKillCamFrequency = 3;
    return true;
}

bool ZT_GeneralGameSettings::ReadCompletions(Tolva_RecordReader& rxIn)
{
    using namespace ZT_GeneralGameSettings_Local;
    unsigned int uCount = 0;
    // 12 bytes are three 4-byte words: mode, level and difficulty.
    if (!ReadCount(rxIn, 12, kuMaxRecords, uCount, "level completions"))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Completion xCompletion{};
        if (!ReadMode(rxIn, xCompletion.m_uMode) || !rxIn.Read(xCompletion.m_uLevel) || !rxIn.Read(xCompletion.m_uDifficulty))
            return false;
        m_xCompletions.push_back(xCompletion);
    }
    return true;
}

bool ZT_GeneralGameSettings::ReadLongShots(Tolva_RecordReader& rxIn)
{
    using namespace ZT_GeneralGameSettings_Local;
    unsigned int uCount = 0;
    // 14 bytes: mode and mission at 4 each, one byte each for difficulty index and rank, and 4 for
    // the distance.
    if (!ReadCount(rxIn, 14, kuMaxRecords, uCount, "long shots"))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        LongShot xShot{};
        if (!ReadMode(rxIn, xShot.m_uMode) || !rxIn.Read(xShot.m_uMission) || !rxIn.Read(xShot.m_ucDifficultyIndex) ||
            !rxIn.Read(xShot.m_ucRank) || !rxIn.Read(xShot.m_fDistance))
            return false;
        // The limits of SetLevelLongShotData. A distance that is not a finite number is treated as
        // damage, since it would upset later comparisons.
        if (xShot.m_ucDifficultyIndex > kuMaxDifficultyIndex || xShot.m_ucRank > kuMaxLongShotRank || !std::isfinite(xShot.m_fDistance))
        {
            Tolva_CommandConsole::Printf("Profile: a long-shot record of the general section is damaged\n");
            return false;
        }
        m_xLongShots.push_back(xShot);
    }
    return true;
}

bool ZT_GeneralGameSettings::ReadObjectiveLists(Tolva_RecordReader& rxIn)
{
    using namespace ZT_GeneralGameSettings_Local;
    unsigned int uCount = 0;
    // 9 bytes is the least a list can take: 4 for the mission, 1 for the category and 4 for a
    // record count of 0. The records are checked on their own below, at 16 bytes each.
    if (!ReadCount(rxIn, 9, kuMaxRecords, uCount, "objective lists"))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Objectives xObjectives{};
        unsigned int uRecords = 0;
        if (!rxIn.Read(xObjectives.m_uMission) || !rxIn.Read(xObjectives.m_ucCategory) ||
            !ReadCount(rxIn, 16, kuMaxObjectivesPerRecord, uRecords, "objective records"))
            return false;
        // Sized only after ReadCount has accepted the number, so a damaged count cannot ask for a
        // huge block of memory.
        xObjectives.m_xRecords.resize(uRecords);
        for (ObjectiveRecord& rxRecord : xObjectives.m_xRecords)
            if (!rxIn.Read(rxRecord.m_uState) || !rxIn.Read(rxRecord.m_uObjectiveID) || !rxIn.Read(rxRecord.m_uWord) ||
                !rxIn.Read(rxRecord.m_fBestValue))
                return false;
        m_xObjectives.push_back(std::move(xObjectives));
    }
    return true;
}

bool ZT_GeneralGameSettings::ReadCollectibles(Tolva_RecordReader& rxIn)
{
    using namespace ZT_GeneralGameSettings_Local;
    unsigned int uCount = 0;
    // 10 bytes: hash and level at 4 each, then one byte each for the type and the viewed mark.
    if (!ReadCount(rxIn, 10, kuMaxRecords, uCount, "collectibles"))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Collectible xCollectible{};
        if (!rxIn.Read(xCollectible.m_uHash) || !rxIn.Read(xCollectible.m_uLevel) || !rxIn.Read(xCollectible.m_ucType) ||
            !rxIn.ReadBool(xCollectible.m_bViewed))
            return false;
        // Must be refused before the recount in ReadFromRecord, which would otherwise index past
        // the end of m_auCount.
        if (xCollectible.m_ucType > kuMaxCollectibleType)
        {
            Tolva_CommandConsole::Printf("Profile: collectible type %u in the general section is not known\n",
                                         static_cast<unsigned int>(xCollectible.m_ucType));
            return false;
        }
        m_xCollectibles.push_back(xCollectible);
    }
    return true;
}

// The tutorials' flags and counts, then the modes' presets (a mask of the
// modes that have one).
bool ZT_GeneralGameSettings::ReadTutorialsAndPresets(Tolva_RecordReader& rxIn)
{
    using namespace ZT_GeneralGameSettings_Local;
    for (Tutorial& rxTutorial : m_axTutorials)
    {
        rxIn.Read(rxTutorial.m_ucFlags);
        rxIn.Read(rxTutorial.m_usShown);
        // Bits without a meaning here are dropped, so they are not carried into the next save.
        rxTutorial.m_ucFlags &= kucTutorialViewed | kucTutorialLocked;
    }
    unsigned int uPresetMask = 0;
    if (!rxIn.Read(uPresetMask))
        return false;
    // The shift leaves only the bits of modes beyond the array. They are refused because their
    // values would follow in the stream with no place to go.
    if (uPresetMask >> kuNumGameModes)
    {
        Tolva_CommandConsole::Printf("Profile: presets of game modes past 16 in the general section\n");
        return false;
    }
    // Walks the modes upwards, as the writer does, since the values carry no mode of their own. A
    // mode without its bit keeps the unset preset of the fresh record.
    for (unsigned int uMode = 0; uMode < kuNumGameModes; ++uMode)
        if (uPresetMask & (1u << uMode))
        {
            m_axPresets[uMode].m_bSet = true;
            for (int& riValue : m_axPresets[uMode].m_aiValues)
                rxIn.Read(riValue);
        }
    // Covers the preset values, which are read above without a check of their own.
    return rxIn.IsOk();
}
