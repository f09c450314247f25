/*
 * Checks what a player profile remembers between games: completed levels, missions, skins,
 * presets, long shots, tutorial prompts, collectibles and objectives. Most tests fill a fresh
 * settings object through its setters and ask its getters, and one also sends it through a chunk
 * stream and back. Per-mode data covers modes 0 to 16, so 17 serves throughout as the first mode
 * to be refused. Level filters, current game settings, blueprints, collectible maximums and the
 * local player's profile live outside that object, and the tests that set them clear them again at
 * their end.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_generalgamesettings_test
{
// Completed at Hard in the campaign: equal or easier asks answer true,
// harder ones false; modes that keep no progress, and mode numbers past 16,
// answer false.
TEST(ZT_GeneralGameSettings, IsLevelCompleted)
{
    ZT_GeneralGameSettings xSettings;
    xSettings.SetLevelCompleted(16, 0xAAu, ZT_Difficulty::kuHard, true);
    xSettings.SetLevelCompleted(16, 0xAAu, ZT_Difficulty::kuEasy, true); // an easier run keeps Hard
    xSettings.SetLevelCompleted(5, 0xAAu, ZT_Difficulty::kuHard, true);  // no progress in mode 5
    struct Case
    {
        unsigned int uMode;
        unsigned int uLevel;
        unsigned int uDifficulty;
        bool bCompleted;
    };
    // Mode 5 lies inside the table but keeps no progress, while 17 is the first mode past it. The
    // largest unsigned value is there to catch a range check that lets it wrap or turn negative.
    Case const axCases[] = {
        {16, 0xAAu, ZT_Difficulty::kuEasy, true},
        {16, 0xAAu, ZT_Difficulty::kuMedium, true},
        {16, 0xAAu, ZT_Difficulty::kuHard, true},
        {16, 0xAAu, ZT_Difficulty::kuAuthentic, false},
        {16, 0xAAu, ZT_Difficulty::kuAuthenticPlus, false},
        {16, 0xAAu, 0, true}, // custom ranks below Easy
        {16, 0xBBu, ZT_Difficulty::kuEasy, false},
        {5, 0xAAu, ZT_Difficulty::kuEasy, false},
        {17, 0xAAu, ZT_Difficulty::kuEasy, false},
        {0xFFFFFFFFu, 0xAAu, ZT_Difficulty::kuEasy, false},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(xSettings.IsLevelCompleted(rxCase.uMode, rxCase.uLevel, rxCase.uDifficulty), rxCase.bCompleted)
            << rxCase.uMode << " " << std::hex << rxCase.uDifficulty;
    EXPECT_EQ(xSettings.GetHighestLevelDifficulty(16, 0xAAu), ZT_Difficulty::kuHard);
    // A level never completed answers 0, which is also the number custom difficulty goes by, so 0
    // alone does not tell that a level was completed.
    EXPECT_EQ(xSettings.GetHighestLevelDifficulty(16, 0xBBu), 0u);
    // The stored difficulty only moves up: the Easy run above left Hard in place, and this harder
    // run replaces it.
    xSettings.SetLevelCompleted(16, 0xAAu, ZT_Difficulty::kuAuthentic, true);
    EXPECT_TRUE(xSettings.IsLevelCompleted(16, 0xAAu, ZT_Difficulty::kuAuthentic));
}

// Per-mode tables refuse modes past 16; skins answer the default while none
// is stored.
// The furthest mission reached, as a position in the mode's active filter:
// the one after the furthest completed, the last when the last is done.
TEST(ZT_GeneralGameSettings, FurthestMissionIndex)
{
    // Declared ahead of the loop so that it outlives every row that hands its address to
    // ZT_Levels.
    ZT_Levels_Filter const xFilter({0xA1u, 0xA2u, 0xA3u});
    struct Case
    {
        char const* szName;
        std::vector<unsigned int> xCompleted;
        unsigned int uMode;
        bool bFilter;
        int iFurthest;
    };
    // The answer is the position after the furthest completed level, held to the last position.
    // With only 0xA2 done, at position 1, it is 2, although 0xA1 was skipped. With 0xA3 done, at
    // position 2, it stays 2 and not 3. Where nothing counts it is -1, not 0.
    Case const axCases[] = {
        {"none completed", {}, 16, true, -1},
        {"the first completed", {0xA1u}, 16, true, 1},
        {"only the second completed", {0xA2u}, 16, true, 2},
        {"all completed", {0xA1u, 0xA2u, 0xA3u}, 16, true, 2},
        {"a level outside the filter", {0xB9u}, 16, true, -1},
        {"no active filter", {0xA1u}, 16, false, -1},
        {"a mode without progress", {0xA1u}, 5, true, -1},
        {"a mode past the table", {0xA1u}, 17, true, -1},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // The active filters are global. Without this reset the row with no active filter would
        // still find the one set by an earlier row.
        ZT_Levels::Test_Reset();
        if (rxCase.bFilter)
            ZT_Levels::SetActiveLevelsFilter(rxCase.uMode, &xFilter);
        ZT_GeneralGameSettings xSettings;
        for (unsigned int uLevel : rxCase.xCompleted)
            xSettings.SetLevelCompleted(rxCase.uMode, uLevel, ZT_Difficulty::kuEasy, true);
        EXPECT_EQ(xSettings.GetFurthestMissionIndex(rxCase.uMode), rxCase.iFurthest);
    }
    // Drops the pointer to xFilter before that local goes out of scope.
    ZT_Levels::Test_Reset();
}

// The running level: the current game's mode and base mission.
TEST(ZT_GeneralGameSettings, CurrentLevelCompleted)
{
    ZT_GeneralGameSettings xSettings;
    xSettings.SetLevelCompleted(16, 0xC1u, ZT_Difficulty::kuHard, true);
    struct Case
    {
        unsigned int uMode;
        unsigned int uMission;
        bool bCompleted;
    };
    // Mode and mission must both match: 0xC1 was completed in mode 16, so the same mission in mode
    // 1 is not. Mission 0 and a mode past the table answer false as well.
    Case const axCases[] = {{16, 0xC1u, true}, {16, 0xC2u, false}, {1, 0xC1u, false}, {16, 0, false}, {40, 0xC1u, false}};
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        ZT_Settings::SetBaseMissionHashID(rxCase.uMission);
        EXPECT_EQ(xSettings.HasCurrentLevelBeenCompleted(), rxCase.bCompleted) << rxCase.uMode << " " << rxCase.uMission;
    }
    ZT_Settings::Test_Reset();
}

TEST(ZT_GeneralGameSettings, ModesSkinsAndPresets)
{
    ZT_GeneralGameSettings xSettings;
    xSettings.SetCurrentMission(16, 0x11u);
    // The write for mode 17 is dropped without an error, and reading that mode gives 0 and not a
    // neighbouring entry.
    xSettings.SetCurrentMission(17, 0x22u);
    EXPECT_EQ(xSettings.GetCurrentMission(16), 0x11u);
    EXPECT_EQ(xSettings.GetCurrentMission(17), 0u);
    EXPECT_EQ(xSettings.GetAMPCharacterSkinHash(), 0x4A8F8301u);
    EXPECT_EQ(xSettings.GetSurvivalAndCampaignCharacterSkinHash(), 0x4A8F8301u);
    xSettings.SetAMPCharacterSkinHash(0x33u);
    EXPECT_EQ(xSettings.GetAMPCharacterSkinHash(), 0x33u);
    int aiValues[ZT_GeneralGameSettings::kuNumPresetValues] = {};
    aiValues[0] = 4;
    // Null means that no preset was saved for the mode, so callers have to test the pointer before
    // they index it.
    EXPECT_EQ(xSettings.GetPlayerPresetData(4), nullptr);
    xSettings.SavePlayerPresetData(4, aiValues);
    xSettings.SavePlayerPresetData(17, aiValues);
    ASSERT_NE(xSettings.GetPlayerPresetData(4), nullptr);
    EXPECT_EQ(xSettings.GetPlayerPresetData(4)[0], 4);
    EXPECT_EQ(xSettings.GetPlayerPresetData(17), nullptr);
    // Both start at 9 so that a failed lookup can be seen to write its outputs: it returns false
    // and still sets the rank to 0.
    unsigned int uRank = 9;
    float fDistance = 9.0f;
    EXPECT_FALSE(xSettings.GetLevelLongShotData(16, 0x11u, 2, uRank, fDistance));
    EXPECT_EQ(uRank, 0u);
    xSettings.SetLevelLongShotData(16, 0x11u, 2, 4, 350.0f);
    xSettings.SetLevelLongShotData(16, 0x11u, 5, 4, 350.0f); // no difficulty index 5
    EXPECT_TRUE(xSettings.GetLevelLongShotData(16, 0x11u, 2, uRank, fDistance));
    EXPECT_EQ(uRank, 4u);
    EXPECT_FLOAT_EQ(fDistance, 350.0f);
    EXPECT_FALSE(xSettings.GetLevelLongShotData(16, 0x11u, 5, uRank, fDistance));
}

// Prompts 65 to 128 only; showing one locks it unless its viewer page keeps
// it unlocked.
TEST(ZT_GeneralGameSettings, TutorialPrompts)
{
    unsigned int const uType = ZT_GeneralGameSettings::kuTutorialType;
    // Prompt 66 gets a blueprint that names viewer page 0x901, and that page carries the flag that
    // keeps the prompt unlocked. The other prompts have no blueprint here and so lock when shown.
    Tolva_Blueprint& rxPrompt = tolva_testblueprints::Add(uType, 0x900u);
    tolva_testblueprints::Set(rxPrompt, ZT_GeneralGameSettings::kuTutorialIDHash, 66);
    tolva_testblueprints::Set(rxPrompt, ZT_GeneralGameSettings::GetTutorialViewerPageHash(), 0x901u);
    tolva_testblueprints::Set(tolva_testblueprints::Add(uType, 0x901u), ZT_GeneralGameSettings::GetKeepsPromptUnlockedHash(), true);

    ZT_GeneralGameSettings xSettings;
    struct Case
    {
        unsigned int uPrompt;
        unsigned int uShown;
        bool bLocked;
    };
    // 65 and 128 are the two ends of the accepted range, and 64 and 129 lie just outside it, where
    // neither a count nor a lock is stored.
    Case const axCases[] = {{64, 0, false}, {65, 1, true}, {66, 1, false}, {128, 1, true}, {129, 0, false}};
    for (Case const& rxCase : axCases)
    {
        xSettings.SetTutorialPromptShown(rxCase.uPrompt);
        xSettings.SetTutorialViewed(rxCase.uPrompt, true);
        EXPECT_EQ(xSettings.GetNumTimesTutorialPromptShown(rxCase.uPrompt), rxCase.uShown) << rxCase.uPrompt;
        EXPECT_EQ(xSettings.GetTutorialLocked(rxCase.uPrompt), rxCase.bLocked) << rxCase.uPrompt;
        // Viewing is refused for the same prompts as showing, so the expected count also tells
        // whether the viewed mark was kept.
        EXPECT_EQ(xSettings.GetTutorialViewed(rxCase.uPrompt), rxCase.uShown != 0) << rxCase.uPrompt;
    }
    Tolva_Blueprint_System::Reset();
}

TEST(ZT_GeneralGameSettings, Collectibles)
{
    ZT_GeneralGameSettings xSettings;
    EXPECT_FALSE(xSettings.GetCollectibleFound(0x1u));
    // The arguments are the collectible, its level and its type. The getters below take the type
    // before the level.
    xSettings.SetCollectibleFound(0x1u, 0xA0u, 2);
    xSettings.SetCollectibleFound(0x2u, 0xA0u, 2);
    xSettings.SetCollectibleFound(0x3u, 0xB0u, 2);
    xSettings.SetCollectibleFound(0x4u, 0xB0u, 9); // no type 9
    EXPECT_EQ(xSettings.GetNumCollectiblesFound(2, 0xA0u), 2u);
    // Level 0 asks for all levels together: two in 0xA0 and one in 0xB0 make 3.
    EXPECT_EQ(xSettings.GetNumCollectiblesFound(2, 0), 3u);
    EXPECT_EQ(xSettings.GetNumCollectiblesFound(9, 0), 0u);
    EXPECT_FALSE(xSettings.GetCollectibleFound(0x4u));
    // New means found and not yet viewed, and nothing has been viewed at this point.
    EXPECT_TRUE(xSettings.IsAnyCollectableNew());
    xSettings.SetCollectibleViewed(0x1u);
    xSettings.SetCollectibleViewed(0x9u); // not found: nothing
    EXPECT_TRUE(xSettings.GetCollectibleViewed(0x1u));
    EXPECT_FALSE(xSettings.GetCollectibleViewed(0x9u));
    // Takes out 0x1 and 0x2, which belong to this level, and leaves 0x3 of 0xB0, so the total
    // falls from 3 to 1.
    xSettings.ClearCollectibleDataForLevel(0xA0u);
    EXPECT_EQ(xSettings.GetNumCollectiblesFound(2, 0), 1u);
    EXPECT_FALSE(xSettings.GetCollectibleFound(0x1u));
    xSettings.ClearAllCollectibleDataAndStats();
    EXPECT_FALSE(xSettings.IsAnyCollectableNew());
}

// Written and read back; a mode past 16 or a count past the section refuses it.
TEST(ZT_GeneralGameSettings, RecordRoundTripAndRefusals)
{
    ZT_GeneralGameSettings xSettings;
    xSettings.SetLevelCompleted(1, 0xAAu, ZT_Difficulty::kuMedium, true);
    xSettings.SetProfileObjectiveData(0xAAu, 2, {{2, 1, 2, 3.0f}, {0, 4, 5, 6.0f}});
    xSettings.SetCollectibleFound(0x1u, 0xA0u, 8);
    xSettings.SetTutorialPromptShown(100);
    xSettings.m_uMeleeKillCamFrequency = 1;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSettings.WriteToChunkStream(xOut);

    {
        // The stream covers only the bytes written, up to the write position, so a read that runs
        // past the record fails instead of finding spare buffer.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        Tolva_RecordReader xReader(xIn);
        ZT_GeneralGameSettings xRead;
        ASSERT_TRUE(xRead.ReadFromRecord(xReader, ZT_GeneralGameSettings::kuVersion));
        EXPECT_TRUE(xRead == xSettings);
        ASSERT_NE(xRead.GetProfileObjectiveData(0xAAu, 2), nullptr);
        EXPECT_EQ(xRead.GetProfileObjectiveData(0xAAu, 2)->size(), 2u);
        EXPECT_EQ(xRead.GetNumCollectiblesFound(8, 0xA0u), 1u);
    }
    // The completion list starts after the options (14 bools and 2 words)
    // and 20 words.
    unsigned int const uCompletions = 14 + 2 * 4 + 20 * 4;
    struct Case
    {
        unsigned int uOffset;
        unsigned int uWord;
    };
    Case const axCases[] = {
        {uCompletions, 0x10000u},    // count past the section
        {uCompletions + 4, 17u},     // mode 17
        {uCompletions, 0xFFFFFFFFu}, // count past the limit
    };
    for (Case const& rxCase : axCases)
    {
        // Every row damages its own copy, so the good record in xOut stays as written for the next
        // one.
        std::vector<unsigned char> xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        // Copied bytewise because offsets 102 and 106 are not multiples of four, so a word there
        // cannot be written through a plain pointer.
        std::memcpy(&xBytes[rxCase.uOffset], &rxCase.uWord, 4);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        Tolva_RecordReader xReader(xIn);
        ZT_GeneralGameSettings xRead;
        // The record holds no mission for mode 3, so a refused read that had already replaced part
        // of the object would lose this 0x5. The reader must change nothing until the whole record
        // has been accepted.
        xRead.SetCurrentMission(3, 0x5u);
        EXPECT_FALSE(xRead.ReadFromRecord(xReader, ZT_GeneralGameSettings::kuVersion)) << rxCase.uOffset;
        EXPECT_EQ(xRead.GetCurrentMission(3), 0x5u); // unchanged
    }
}

TEST(ZT_GeneralGameSettings, MaxCollectiblesPerMissionAndInAll)
{
    // The maximums are static and shared, so the test starts by emptying them.
    ZT_GeneralGameSettings::ClearMaxCollectibles();
    ZT_GeneralGameSettings::SetMaxCollectibles(2, 0xA0u, 5);
    ZT_GeneralGameSettings::SetMaxCollectibles(2, 0xB0u, 3);
    ZT_GeneralGameSettings::SetMaxCollectibles(8, 0xA0u, 1);
    ZT_GeneralGameSettings::SetMaxCollectibles(2, 0xA0u, 6);  // given again: replaced
    ZT_GeneralGameSettings::SetMaxCollectibles(9, 0xA0u, 4);  // no such type
    ZT_GeneralGameSettings::SetMaxCollectibles(2, 0, 4);      // 0 is the totals
    struct Case
    {
        unsigned int uType, uMission, uExpected;
    };
    // The total for type 2 is 6 + 3 = 9: the second count for 0xA0 replaces the 5 in the total
    // too, where plain adding would give 14. A mission or type with no count answers 0.
    for (Case const& rxCase : {Case{2, 0xA0u, 6}, Case{2, 0xB0u, 3}, Case{2, 0, 9}, Case{8, 0xA0u, 1}, Case{8, 0xB0u, 0},
                               Case{2, 0xC0u, 0}, Case{9, 0xA0u, 0}, Case{9, 0, 0}, Case{0, 0, 0}})
        EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(rxCase.uType, rxCase.uMission), rxCase.uExpected)
            << rxCase.uType << " " << rxCase.uMission;
    // Profiles share the counts: a default profile reads them too, and
    // saving the objectives only asks.
    ZT_GeneralGameSettings xSettings;
    xSettings.SaveObjectiveData(false);
    EXPECT_EQ(ZT_GeneralGameSettings::GetObjectiveSaveRequests(), 1u);
    // Still equal to a default profile: neither the shared maximums nor the save request is part
    // of what is compared.
    EXPECT_EQ(xSettings, ZT_GeneralGameSettings());
    ZT_GeneralGameSettings::ClearMaxCollectibles();
    EXPECT_EQ(ZT_GeneralGameSettings::GetMaxCollectibles(2, 0), 0u);
}
} // namespace zt_generalgamesettings_test

// The statistics read the base mission's records of every objective
// category: none of the mission's gives no answer; any record short of
// complete (state 2) in any category makes the answer "not all".
TEST(ZT_GeneralGameSettings, TheStatisticsReadTheBaseMissionsObjectiveRecords)
{
    using Record = ZT_GeneralGameSettings::ObjectiveRecord;
    // A reference to the local player's static profile, since that is where the statistics look. A
    // separate settings object would not be seen by them.
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    rxSettings = ZT_GeneralGameSettings();
    ZT_Settings::s_xBaseMissionHashID = 0xB45Eu;
    ZT_StatTracker_SurvivalNeighbours const xStatistics;
    bool bAll = true;
    // This mission is not the base mission 0xB45E, so its complete record must not count as an
    // answer.
    rxSettings.SetProfileObjectiveData(0x07E4u, 0, {Record{2, 1, 0, 0.0f}});   // another mission's
    EXPECT_FALSE(xStatistics.GetMissionObjectivesComplete(bAll));
    rxSettings.SetProfileObjectiveData(0xB45Eu, 0, {Record{2, 1, 0, 0.0f}, Record{2, 2, 0, 0.0f}});
    ASSERT_TRUE(xStatistics.GetMissionObjectivesComplete(bAll));
    EXPECT_TRUE(bAll);
    // Category 2 is added beside category 0, whose two records stay complete. The single record in
    // state 1 is enough to turn the answer to false, so the search cannot stop at the first
    // category.
    rxSettings.SetProfileObjectiveData(0xB45Eu, 2, {Record{2, 3, 0, 0.0f}, Record{1, 4, 0, 0.0f}});
    ASSERT_TRUE(xStatistics.GetMissionObjectivesComplete(bAll));
    EXPECT_FALSE(bAll);
    // The profile and the base mission are static, so both are emptied for the tests that follow.
    rxSettings = ZT_GeneralGameSettings();
    ZT_Settings::s_xBaseMissionHashID = 0;
}
