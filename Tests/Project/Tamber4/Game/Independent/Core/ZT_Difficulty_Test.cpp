/*
 * Checks the difficulty record from outside: preset hashes and names, option levels and switches,
 * the values read from blueprints, the two ratings, the stored form and the console entries. Most
 * tests follow one path, in which blueprints are added, a setter picks a level hash, and getters
 * show what the record made of the two. That order matters, because a setter reads the blueprints
 * present when it runs, and a later one takes effect after a rebuild. The storage tests send the
 * record through a memory stream and compare bytes as well as getters. The console tests need the
 * console set up first and the record unbound before it shuts down.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"

#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ZT_Difficulty_Test
{
using D = ZT_Difficulty;
using ZT_TestBlueprints::Add;
using ZT_TestBlueprints::Set;

// Evaluated at compile time, so Tolva_GetHashID has to stay usable in constant expressions.
constexpr unsigned int kuPresetType = Tolva_GetHashID("Difficulty");

// Returns the bytes the record writes, so two records can be compared in full, including state
// that no getter is asked about.
std::vector<unsigned char> Stored(ZT_Difficulty const& rxDifficulty)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxDifficulty.WriteToChunkStream(xOut);
    // The write position is the length of the record. It has to be taken before the rewind below
    // sets it to 0.
    unsigned int const uSize = xOut.GetPosition();
    std::vector<unsigned char> xBytes(uSize);
    xOut.SetPosition(0);
    xOut.Read(uSize, xBytes.data());
    return xBytes;
}

// Returns the record's own verdict, so callers can check both success and refusal. An empty vector
// is a legal input, and its data() may then be null with a size of 0.
bool ReadInto(ZT_Difficulty& rxDifficulty, std::vector<unsigned char> const& rxBytes)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    return rxDifficulty.ReadFromChunkStream(xIn);
}

TEST(ZT_Difficulty_Presets, IndicesAndNamesOfEveryHash)
{
    struct Case
    {
        unsigned int uHash;
        int iIndex;
        char const* szName;
    };
    // Hash 0 and an unknown hash both give index -1, and only the name tells them apart: "Custom"
    // for 0 and "Unknown" for the others. The way back is therefore checked for indices of 0 and
    // up.
    Case const axCases[] = {
        {D::kuEasy, 0, "Easy"},           {D::kuMedium, 1, "Medium"},     {D::kuHard, 2, "Hard"},
        {D::kuAuthentic, 3, "Authentic"}, {D::kuAuthenticPlus, 4, "AuthenticPlus"}, {0, -1, "Custom"},
        {0xAF968B71u, -1, "Unknown"},     {0xFFFFFFFFu, -1, "Unknown"},
    };
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(D::DifficultyToInt(rxCase.uHash), rxCase.iIndex) << std::hex << rxCase.uHash;
        EXPECT_STREQ(D::GetDifficultyAsString(rxCase.uHash), rxCase.szName);
        if (rxCase.iIndex >= 0)
        {
            EXPECT_EQ(D::IntToDifficulty(static_cast<unsigned int>(rxCase.iIndex)), rxCase.uHash);
            EXPECT_EQ(D::IntToHUDSetting(static_cast<unsigned int>(rxCase.iIndex)), rxCase.uHash);
        }
    }
    // Indices run from 0 to 4, so 5 is the first one outside. It gives hash 0, the same value that
    // stands for a custom difficulty.
    EXPECT_EQ(D::IntToDifficulty(5), 0u);
    EXPECT_EQ(D::IntToDifficulty(0xFFFFFFFFu), 0u);
    EXPECT_EQ(D::IntToHUDSetting(5), 0u);
    // The -1 for an unknown hash turns into 0xFFFFFFFF once a caller holds it as unsigned, and
    // IntToDifficulty answers that index with 0 as well.
    EXPECT_EQ(static_cast<unsigned int>(D::DifficultyToInt(0x12345678u)), 0xFFFFFFFFu);
}

TEST(ZT_Difficulty_Presets, NewRecordIsMediumThroughout)
{
    ZT_Difficulty const xDifficulty;
    EXPECT_EQ(xDifficulty.GetActualSelectedDifficulty(), D::kuMedium);
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
        EXPECT_EQ(xDifficulty.GetOptionLevel(u), D::kuMedium) << u;
    // The count itself is the first index past the options. Getters answer it with 0 and false
    // instead of reading beyond their data.
    EXPECT_EQ(xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_COUNT), 0u);
    EXPECT_FALSE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_COUNT));
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskRadius(), 20.0f);
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_AWARENESS_A));
    EXPECT_TRUE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_RADAR));
}

// TEST_F takes its suite name from the fixture class, so this empty subclass gives the blueprint
// tests a suite name of their own.
class ZT_Difficulty_Blueprints : public ZT_TestBlueprints::Fixture
{
};

// One SetDifficulty call has to reach three places: the level of every option, the switches from
// the preset's own blueprint, and the factors from the blueprint types of the single options, here
// AI toughness.
TEST_F(ZT_Difficulty_Blueprints, HardSetsEveryLevelAndTakesItsPresetSwitches)
{
    Tolva_Blueprint& rxHard = Add(kuPresetType, D::kuHard);
    Set(rxHard, "FriendlyFire", true);
    Set(rxHard, "TargetAssist", false);
    Set(rxHard, "Gravity", true);
    Set(rxHard, "SaveType", 1);
    Set(rxHard, "SkillsAllowed", false);
    // AI toughness has its own blueprint type and is looked up by the option's level, not through
    // the preset. It is found here because SetDifficulty gives that option the level Hard too.
    Set(Add(Tolva_GetHashID("Difficulty_AI_Toughness"), D::kuHard), 0x1411C51Du, 1.75f);

    ZT_Difficulty xDifficulty;
    xDifficulty.SetDifficulty(D::kuHard);
    EXPECT_EQ(xDifficulty.GetActualSelectedDifficulty(), D::kuHard);
    EXPECT_EQ(xDifficulty.GetDifficultyHashID(), D::kuHard);
    // Options that act as switches carry a level as well, so the loop covers all of them and not
    // just the graded ones.
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
        EXPECT_EQ(xDifficulty.GetOptionLevel(u), D::kuHard) << D::GetOptionName(u);
    EXPECT_TRUE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE));
    EXPECT_FALSE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_TARGET_ASSIST));
    EXPECT_TRUE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY));
    // Not in the blueprint: the built-in switch.
    EXPECT_TRUE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM));
    EXPECT_EQ(xDifficulty.GetSaveType(), ZT_SAVE_TYPE_CHECKPOINTS);
    EXPECT_FALSE(xDifficulty.GetSkillsAllowed());
    EXPECT_FLOAT_EQ(xDifficulty.GetAIExplosiveFactor(), 1.75f);
    EXPECT_EQ(xDifficulty.GetOverallDifficulty(), D::kuHard);
}

// Hash 0 marks the record as custom. It must leave levels and switches alone, yet read the
// blueprints again for the values derived from them.
TEST_F(ZT_Difficulty_Blueprints, ZeroKeepsTheOptionsAndRebuildsTheirValues)
{
    ZT_Difficulty xDifficulty;
    xDifficulty.SetDifficulty(D::kuHard);
    xDifficulty.SetFriendlyFire(true);
    xDifficulty.SetAISkill(D::kuAuthentic);
    // A blueprint that arrives later is read when the record is rebuilt.
    Set(Add(Tolva_GetHashID("Difficulty_AI_Skill"), D::kuAuthentic), 0x436457D4u, 0.5f);
    Set(Add(Tolva_GetHashID("Difficulty_Player_Toughness"), D::kuHard), 0x61E49370u, 3.0f);
    // The level was set before its blueprint existed, so the multiplier is still the default 1.
    // Without this check, the 0.5 below would not prove that the rebuild fetched it.
    EXPECT_FLOAT_EQ(xDifficulty.GetAISpreadMultiplier(), 1.0f);

    xDifficulty.SetDifficulty(0);
    EXPECT_EQ(xDifficulty.GetActualSelectedDifficulty(), 0u);
    EXPECT_EQ(xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_AI_SKILL), D::kuAuthentic);
    EXPECT_EQ(xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_AI_AGGRESSION), D::kuHard);
    EXPECT_TRUE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE));
    EXPECT_FLOAT_EQ(xDifficulty.GetAISpreadMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(xDifficulty.GetPlayerExplosiveFactorFromNonPlayers(), 3.0f);
    // The blueprint holds one of the two explosive factors. The other falls back to 1 and does not
    // copy the 3 of its neighbour.
    EXPECT_FLOAT_EQ(xDifficulty.GetPlayerExplosiveFactorFromPlayers(), 1.0f);
    // Nothing stored: the hash in force is the overall rating (mean index 2.1 -> Hard).
    EXPECT_EQ(xDifficulty.GetDifficultyHashID(), D::kuHard);
}

// Separates two kinds of missing data: a level with no blueprint, and a blueprint with no
// parameters. AI toughness goes to 1 in both cases, while explosion volume keeps its old masking
// in the first and takes defaults in the second.
TEST_F(ZT_Difficulty_Blueprints, SettersFallBackToTheirDefaults)
{
    Tolva_Blueprint& rxLoud = Add(0x873A7788u, D::kuEasy);
    Set(rxLoud, 0x12D0490Au, 35.0f);
    Set(rxLoud, 0xC6CDF060u, 4.0f);
    Add(0x873A7788u, D::kuHard); // no parameters
    Set(Add(Tolva_GetHashID("Difficulty_AI_Toughness"), D::kuEasy), 0x1411C51Du, 0.25f);
    Add(Tolva_GetHashID("Difficulty_AI_Toughness"), D::kuHard);

    ZT_Difficulty xDifficulty;
    xDifficulty.SetAIToughness(D::kuEasy);
    xDifficulty.SetExplosionVolume(D::kuEasy);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIExplosiveFactor(), 0.25f);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskRadius(), 35.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskDuration(), 4.0f);

    // A level without a blueprint keeps the masking of the one before ...
    xDifficulty.SetExplosionVolume(D::kuAuthentic);
    // The level moves on to Authentic although the masking stays at Easy's 35 and 4, so level and
    // masking can belong to different presets after this call.
    EXPECT_EQ(xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME), D::kuAuthentic);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskRadius(), 35.0f);
    // ... a blueprint without the parameters gives 1, 20 and 1.
    xDifficulty.SetAIToughness(D::kuHard);
    xDifficulty.SetExplosionVolume(D::kuHard);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIExplosiveFactor(), 1.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskRadius(), 20.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskDuration(), 1.0f);
    // No AI-toughness blueprint for the level at all: 1 too.
    xDifficulty.SetAIToughness(D::kuEasy);
    // Easy has just brought the factor back to 0.25, so a 1 after this step is a real reset and
    // not a leftover from Hard.
    xDifficulty.SetAIToughness(D::kuAuthenticPlus);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIExplosiveFactor(), 1.0f);
}

// Here no blueprint of the masking type exists for any level. The setter must still record the
// level and leave radius and duration at the 20 and 1 of a new record.
TEST_F(ZT_Difficulty_Blueprints, ExplosionVolumeWithoutItsTypeChangesOnlyTheLevel)
{
    ZT_Difficulty xDifficulty;
    xDifficulty.SetExplosionVolume(D::kuEasy);
    EXPECT_EQ(xDifficulty.GetOptionLevel(ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME), D::kuEasy);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskRadius(), 20.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetTransientMaskDuration(), 1.0f);
}

TEST_F(ZT_Difficulty_Blueprints, HUDSettingGivesItsSwitches)
{
    Tolva_Blueprint& rxHUD = Add(Tolva_GetHashID("Difficulty_HUD"), D::kuAuthentic);
    Set(rxHUD, 0x477864CBu, true);
    Set(rxHUD, 0x68961604u, false);
    // A float is accepted for a switch, and 0.0 reads as off. The int further down is not
    // converted in this way.
    Set(rxHUD, 0x74349F97u, 0.0f); // NPC dots, stored as a float
    Set(rxHUD, "Radar", false);
    Set(rxHUD, 0x5CC01437u, 7); // an int where a bool belongs: the default

    ZT_Difficulty xDifficulty;
    xDifficulty.SetHUD(D::kuAuthentic);
    EXPECT_EQ(xDifficulty.GetHUDSetting(), D::kuAuthentic);
    // A new record has awareness A off and radar on. Both come out reversed here, which shows that
    // the values were taken from the blueprint and are not defaults.
    EXPECT_TRUE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_AWARENESS_A));
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_AWARENESS_B));
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_SHOT_TAGGING));
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_NPC_DOTS));
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_RADAR));
    EXPECT_TRUE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_OBJECTIVE_MARKERS));
    EXPECT_TRUE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_TAG_SILHOUETTES));
    // The count is one past the last HUD option and reads as off.
    EXPECT_FALSE(xDifficulty.GetHUDOption(ZT_DIFFICULTY_HUD_COUNT));
    // The minimap is a level of its own.
    EXPECT_EQ(xDifficulty.GetMinimap(), D::kuMedium);
}

// Fills three blueprint types in part, so that each group of getters shows stored values next to
// defaults for what was left out.
TEST_F(ZT_Difficulty_Blueprints, AIValuesFromTheirLevels)
{
    Tolva_Blueprint& rxSkill = Add(Tolva_GetHashID("Difficulty_AI_Skill"), D::kuHard);
    Set(rxSkill, 0xBBD2283Cu, 1.5f);
    Set(rxSkill, "SniperMisses", 3);
    Set(rxSkill, "SniperMissesAdjustment", -1);
    Set(rxSkill, "SniperValue2", 0.75f);
    Tolva_Blueprint& rxResponse = Add(Tolva_GetHashID("Difficulty_AI_Responsiveness"), D::kuHard);
    Set(rxResponse, 0x073B28BCu, 0.5f);
    Set(rxResponse, 0x92B6562Eu, 4);
    Set(rxResponse, "HearingRangeGunfire", 1.25f);
    Set(rxResponse, "VisionRangeSpeed3", 0.0f);
    Tolva_Blueprint& rxFinesse = Add(Tolva_GetHashID("Difficulty_Combat_Finesse"), D::kuHard);
    Set(rxFinesse, 0xD10069CAu, 0.8f);

    ZT_Difficulty xDifficulty;
    // Sets the level of all three options at once, so each one finds its Hard blueprint.
    xDifficulty.SetDifficulty(D::kuHard);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIRelocationDistanceScale(), 1.5f);
    EXPECT_EQ(xDifficulty.GetSniperMisses(), 3);
    EXPECT_EQ(xDifficulty.GetSniperMissesAdjustment(), -1);
    // The digit in the parameter name is the index: SniperValue2 answers index 2 with 0.75. Index
    // 0 has no entry here and gives its default of 2.
    EXPECT_FLOAT_EQ(xDifficulty.GetSniperValue(0), 2.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetSniperValue(2), 0.75f);
    EXPECT_FLOAT_EQ(xDifficulty.GetSniperValue(4), 0.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetLKPCoolDownRate(), 0.5f);
    EXPECT_EQ(xDifficulty.GetInvestigationRepeatsHighEscalation(), 4);
    EXPECT_EQ(xDifficulty.GetInvestigationRepeatsLowEscalation(), 1);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIMultiplier(ZT_DIFFICULTY_AI_HEARING_GUNFIRE), 1.25f);
    EXPECT_FLOAT_EQ(xDifficulty.GetAIMultiplier(ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS), 1.0f);
    // A stored 0 must survive as 0. Treating it as "not set" would give the default of 1.
    EXPECT_FLOAT_EQ(xDifficulty.GetAIMultiplier(ZT_DIFFICULTY_AI_VISION_RANGE_SPEED_3), 0.0f);
    // An index outside the multipliers gives 1, which changes nothing when a caller multiplies by
    // it.
    EXPECT_FLOAT_EQ(xDifficulty.GetAIMultiplier(ZT_DIFFICULTY_AI_MULTIPLIER_COUNT), 1.0f);
    EXPECT_FLOAT_EQ(xDifficulty.GetPlayerTrapTriggerRadiusScale(), 0.8f);
    EXPECT_FLOAT_EQ(xDifficulty.GetPlayerDefuseReachScale(), 1.0f);
}

TEST(ZT_Difficulty_Rating, OverallAndLongShotDifficulty)
{
    struct Case
    {
        // The order has to match the three setter calls in the loop below, which take the entries
        // by index.
        unsigned int auLevels[3]; // AI skill, HUD, scope drift; the rest Medium
        bool bGravity;
        bool bWind;
        unsigned int uOverall;
        unsigned int uLongShot;
    };
    // Three levels at AuthenticPlus with the rest at Medium rate as Hard, so the rating is a blend
    // and not the highest level. The last row is the one where the two ratings part: Medium
    // overall, Easy for the long shot.
    Case const axCases[] = {
        {{D::kuMedium, D::kuMedium, D::kuMedium}, true, true, D::kuMedium, D::kuMedium},
        {{D::kuAuthenticPlus, D::kuAuthenticPlus, D::kuAuthenticPlus}, true, true, D::kuHard, D::kuHard},
        {{D::kuEasy, D::kuEasy, D::kuEasy}, false, true, D::kuEasy, D::kuEasy},
        {{0x12345678u, 0x12345678u, 0x12345678u}, true, false, D::kuMedium, D::kuEasy},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Difficulty xDifficulty;
        xDifficulty.SetAISkill(rxCase.auLevels[0]);
        xDifficulty.SetHUD(rxCase.auLevels[1]);
        xDifficulty.SetScopeDrift(rxCase.auLevels[2]);
        xDifficulty.SetGravity(rxCase.bGravity);
        xDifficulty.SetWind(rxCase.bWind);
        EXPECT_EQ(xDifficulty.GetOverallDifficulty(), rxCase.uOverall) << std::hex << rxCase.auLevels[0];
        EXPECT_EQ(xDifficulty.GetDifficultyForLongShot(), rxCase.uLongShot) << std::hex << rxCase.auLevels[0];
    }

    // Every rated level a preset: their index.
    for (unsigned int uIndex = 0; uIndex < D::kuNumPresets; ++uIndex)
    {
        ZT_Difficulty xDifficulty;
        xDifficulty.SetDifficulty(D::IntToDifficulty(uIndex));
        EXPECT_EQ(xDifficulty.GetOverallDifficulty(), D::IntToDifficulty(uIndex));
    }
    // No rated level a preset: Medium.
    ZT_Difficulty xUnknown;
    // SetDifficulty takes a hash that is no preset, and the rating then has no index to work with.
    xUnknown.SetDifficulty(0x12345678u);
    EXPECT_EQ(xUnknown.GetOverallDifficulty(), D::kuMedium);
}

// A restart is called for when something moves from below the authentic levels into them. Easy to
// Hard stays below and Authentic to AuthenticPlus is already inside, so neither counts.
TEST(ZT_Difficulty_Rating, AuthenticChangeTellsARestart)
{
    struct Case
    {
        unsigned int uFrom;
        unsigned int uTo;
        bool bRestart;
    };
    Case const axCases[] = {
        {D::kuEasy, D::kuMedium, false},         {D::kuEasy, D::kuHard, false},
        {D::kuHard, D::kuAuthentic, true},       {D::kuEasy, D::kuAuthenticPlus, true},
        {D::kuAuthentic, D::kuAuthenticPlus, false}, {D::kuAuthentic, D::kuAuthentic, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Difficulty xFrom;
        ZT_Difficulty xTo;
        xFrom.SetDifficulty(rxCase.uFrom);
        // Both records start from the same preset, so the second one differs just by what the
        // change to uTo does.
        xTo.SetDifficulty(rxCase.uFrom);
        xTo.SetDifficulty(rxCase.uTo);
        EXPECT_EQ(D::CompareDifficultyOptionForAuthenticChange(xFrom, xTo), rxCase.bRestart)
            << D::GetDifficultyAsString(rxCase.uFrom) << " to " << D::GetDifficultyAsString(rxCase.uTo);
    }
    // One option crossing into the authentic levels is enough, and so is the save type.
    ZT_Difficulty xBase;
    ZT_Difficulty xOneOption;
    xOneOption.SetMinimap(D::kuAuthentic);
    EXPECT_TRUE(D::CompareDifficultyOptionForAuthenticChange(xBase, xOneOption));
    ZT_Difficulty xSaveType;
    // Asserted because a refused save type would leave the two records equal, and the comparison
    // after it would then test nothing.
    ASSERT_TRUE(xSaveType.SetSaveTypeDifficultyForCustom(ZT_SAVE_TYPE_NONE));
    EXPECT_TRUE(D::CompareDifficultyOptionForAuthenticChange(xBase, xSaveType));
    // A switch alone does not.
    ZT_Difficulty xSwitch;
    xSwitch.SetFriendlyFire(true);
    EXPECT_FALSE(D::CompareDifficultyOptionForAuthenticChange(xBase, xSwitch));
}

// Valid save types are 0 to 3, so 4 is the first one outside. One setter reports a refusal through
// its result. For the other, the outcome is read back with GetSaveType.
TEST(ZT_Difficulty_Options, SaveTypesOutsideTheFourAreRefused)
{
    ZT_Difficulty xDifficulty;
    EXPECT_TRUE(xDifficulty.SetSaveTypeDifficultyForCustom(2));
    EXPECT_FALSE(xDifficulty.SetSaveTypeDifficultyForCustom(4));
    xDifficulty.SetSaveTypeOption(static_cast<ZT_SAVE_TYPE>(9));
    EXPECT_EQ(xDifficulty.GetSaveType(), ZT_SAVE_TYPE_MANUAL);
    xDifficulty.SetSaveTypeOption(ZT_SAVE_TYPE_NONE);
    EXPECT_EQ(xDifficulty.GetSaveType(), ZT_SAVE_TYPE_NONE);
}

// Guards against a setter that writes the wrong option or more than one. Each setter runs with
// both values, since one of the two may equal the default and would pass even if the setter did
// nothing.
TEST(ZT_Difficulty_Options, SwitchSettersSetTheirOptions)
{
    struct Case
    {
        void (ZT_Difficulty::*pfnSet)(bool);
        unsigned int uOption;
    };
    Case const axCases[] = {
        {&D::SetAuthenticWeaponSuppression, ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION},
        {&D::SetEmptyLungZoom, ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM},
        {&D::SetFriendlyFire, ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE},
        {&D::SetFullBinocularsInfoOption, ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO},
        {&D::SetHealthSegmentAuto, ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL},
        {&D::SetReloadRoundByRound, ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND},
        {&D::SetGravity, ZT_DIFFICULTY_OPTION_GRAVITY},
        {&D::SetWind, ZT_DIFFICULTY_OPTION_WIND},
        {&D::SetTargetAssist, ZT_DIFFICULTY_OPTION_TARGET_ASSIST},
        {&D::SetThrowClipOption, ZT_DIFFICULTY_OPTION_THROW_CLIP},
        {&D::SetSubtitledBarks, ZT_DIFFICULTY_OPTION_SUBTITLED_BARKS},
    };
    for (Case const& rxCase : axCases)
    {
        for (bool bOn : {true, false})
        {
            // A fresh record for every pass keeps an earlier setter's change from being mistaken
            // for a side effect of this one.
            ZT_Difficulty xDifficulty;
            ZT_Difficulty const xBefore;
            (xDifficulty.*rxCase.pfnSet)(bOn);
            // The chosen option must hold the new value, and every other option must match an
            // untouched record.
            for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
                EXPECT_EQ(xDifficulty.GetOptionDifficultyAsBool(u),
                          u == rxCase.uOption ? bOn : xBefore.GetOptionDifficultyAsBool(u))
                    << D::GetOptionName(rxCase.uOption) << " touched " << D::GetOptionName(u);
        }
    }
}

TEST_F(ZT_Difficulty_Blueprints, StoredRecordRoundTrips)
{
    Set(Add(Tolva_GetHashID("Difficulty_AI_Toughness"), D::kuAuthentic), 0x1411C51Du, 2.0f);
    ZT_Difficulty xOut;
    // The preset has to come first, because it sets every level and would overwrite the single
    // choices made after it. The closing call with 0 then marks the record as custom without
    // touching them.
    xOut.SetDifficulty(D::kuEasy);
    xOut.SetAIToughness(D::kuAuthentic);
    xOut.SetMinimap(D::kuHard);
    xOut.SetThrowClipOption(true);
    ASSERT_TRUE(xOut.SetSaveTypeDifficultyForCustom(ZT_SAVE_TYPE_MANUAL));
    xOut.SetDifficulty(0);

    std::vector<unsigned char> const xBytes = Stored(xOut);
    // Asserted, not just expected, because the copy below reads four bytes from the front of the
    // buffer.
    ASSERT_EQ(xBytes.size(), D::kuStoredBytes);
    unsigned int uVersion = 0;
    std::memcpy(&uVersion, xBytes.data(), 4);
    EXPECT_EQ(uVersion, D::kuStoredVersion);

    ZT_Difficulty xIn;
    ASSERT_TRUE(ReadInto(xIn, xBytes));
    EXPECT_EQ(xIn.GetActualSelectedDifficulty(), 0u);
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
    {
        EXPECT_EQ(xIn.GetOptionLevel(u), xOut.GetOptionLevel(u)) << D::GetOptionName(u);
        EXPECT_EQ(xIn.GetOptionDifficultyAsBool(u), xOut.GetOptionDifficultyAsBool(u)) << D::GetOptionName(u);
    }
    EXPECT_EQ(xIn.GetSaveType(), ZT_SAVE_TYPE_MANUAL);
    // Derived values are rebuilt from the levels, not stored.
    EXPECT_FLOAT_EQ(xIn.GetAIExplosiveFactor(), 2.0f);
    // Storing the loaded record again must give the same bytes, which also covers stored fields
    // that the getters above do not compare.
    EXPECT_EQ(Stored(xIn), xBytes);
}

// Reading must be all or nothing: a record that is refused leaves its target exactly as it was,
// even when the damage sits at the very end of the data.
TEST(ZT_Difficulty_Stored, DamagedRecordsAreRefusedWhole)
{
    ZT_Difficulty xSource;
    xSource.SetDifficulty(D::kuHard);
    std::vector<unsigned char> const xGood = Stored(xSource);

    // Copies the good record and overwrites uWidth bytes at uOffset, so each case carries one
    // fault and everything before it still reads well. A width of 1 takes the first byte of uValue
    // in memory, which is the 2 on a little-endian machine.
    auto const Patched = [&xGood](unsigned int uOffset, unsigned int uValue, unsigned int uWidth)
    {
        std::vector<unsigned char> xBytes = xGood;
        std::memcpy(xBytes.data() + uOffset, &uValue, uWidth);
        return xBytes;
    };
    // The switches start after a 12-byte header and one 4-byte level per option. With 10 options,
    // for example, they would start at byte 52. Each switch takes one byte, and the save type
    // fills the last four bytes of the record.
    unsigned int const uSwitches = 12 + 4 * ZT_DIFFICULTY_OPTION_COUNT;
    std::vector<std::vector<unsigned char>> xBad = {
        Patched(0, 0, 4),                         // version 0
        Patched(0, D::kuStoredVersion + 1, 4),    // newer
        Patched(8, ZT_DIFFICULTY_OPTION_COUNT - 1, 4),
        Patched(8, 0xFFFFFFFFu, 4),
        Patched(uSwitches + 3, 2, 1),             // a switch byte of 2
        Patched(D::kuStoredBytes - 4, ZT_SAVE_TYPE_COUNT, 4),
    };
    // Adds every shorter prefix, from no bytes at all up to one byte missing. The full length is
    // left out because that record is valid.
    for (unsigned int uCut = 0; uCut < xGood.size(); ++uCut)
        xBad.emplace_back(xGood.begin(), xGood.begin() + uCut);

    for (std::vector<unsigned char> const& rxBytes : xBad)
    {
        ZT_Difficulty xTarget;
        // The target differs from the Hard source in its levels, so anything copied over before
        // the refusal would show in the byte comparison.
        xTarget.SetDifficulty(D::kuEasy);
        xTarget.SetFriendlyFire(true);
        std::vector<unsigned char> const xBefore = Stored(xTarget);
        EXPECT_FALSE(ReadInto(xTarget, rxBytes)) << rxBytes.size() << " bytes";
        EXPECT_EQ(Stored(xTarget), xBefore) << rxBytes.size() << " bytes";
    }
}

// The console is shared static state, so it is brought up and taken down around each test.
class ZT_Difficulty_Console : public testing::Test
{
protected:
    void SetUp() override { Tolva_CommandConsole::EarlyInitialise(); }
    void TearDown() override
    {
        // Unbinds the entries while the console still exists. GoogleTest also runs TearDown after
        // a failed assertion, so a failing test does not leave its entries to the next one.
        ZT_Difficulty::RemoveCmdsAndVars();
        Tolva_CommandConsole::Shutdown();
    }
};

// Console variables are tied to a living record. When that record is destroyed it must take its
// entries with it, or a later command would write through a pointer to a dead object.
TEST_F(ZT_Difficulty_Console, EntriesBindOneRecordUntilItGoes)
{
    {
        // Lives in an inner scope so that its destructor runs before the checks at the end of the
        // test.
        ZT_Difficulty xDifficulty;
        // Switched on first, so that the command with 0 below makes a visible change.
        xDifficulty.SetGravity(true);
        xDifficulty.AddCmdsAndVars();
        EXPECT_EQ(ZT_Difficulty::GetConsoleDifficulty(), &xDifficulty);
        for (char const* szName : {"Difficulty.CanEnableEmptyLungZoom", "Difficulty.CanEnableTargetAssist",
                                   "Difficulty.BulletDropEnabled"})
            EXPECT_TRUE(Tolva_CommandConsole::VarExists(szName)) << szName;
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Difficulty.OverallDifficulty"));
        EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Difficulty.DisplayDifficulty"));

        bool bResult = false;
        // Execute's return value and bResult are separate answers. The variable is judged by its
        // effect on the record, the display command by bResult too.
        EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Difficulty.BulletDropEnabled 0", &bResult));
        EXPECT_FALSE(xDifficulty.GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_GRAVITY));
        EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Difficulty.DisplayDifficulty", &bResult));
        EXPECT_TRUE(bResult);
    }
    // The record went: nothing of it stays bound.
    EXPECT_EQ(ZT_Difficulty::GetConsoleDifficulty(), nullptr);
    EXPECT_FALSE(Tolva_CommandConsole::VarExists("Difficulty.BulletDropEnabled"));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists("Difficulty.OverallDifficulty"));
}
} // namespace ZT_Difficulty_Test
