/*
 * Keeps one game's difficulty as a preset hash plus a level and a switch per option, and turns the
 * levels into tuning values read from blueprints. SetDifficulty copies the preset hash into each
 * level slot and takes switches, save type and progress flags from the preset's blueprint;
 * InitialiseFromOptions then runs the levels through their setters, which refresh the derived
 * values. A stored record carries no derived values, so ReadFromChunkStream ends with the same
 * InitialiseFromOptions pass. The overall and long-shot ratings are worked out from the levels on
 * request. One object at a time can be registered with the command console, which is handed
 * addresses inside it.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"

#include "Project/Tamber4/Game/Independent/Blueprint/ZT_Blueprint_Helpers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// Blueprints are looked up by the hash of their name, so these constants must equal the hashes of
// the preset names or FindLevelBlueprint would search for the wrong entry.
static_assert(ZT_Difficulty::kuEasy == Tolva_GetHashID("Easy"));
static_assert(ZT_Difficulty::kuMedium == Tolva_GetHashID("Medium"));
static_assert(ZT_Difficulty::kuHard == Tolva_GetHashID("Hard"));
static_assert(ZT_Difficulty::kuAuthentic == Tolva_GetHashID("Authentic"));

namespace ZT_Difficulty_Local
{
namespace
{
// Ordered from easiest to hardest, and the order carries meaning: GetOverallDifficulty averages
// these indices, GetDifficultyForLongShot steps down by one, and
// CompareDifficultyOptionForAuthenticChange treats index 3 and up as authentic. A preset inserted
// in the middle shifts all three.
constexpr unsigned int kauPresets[ZT_Difficulty::kuNumPresets] = {
    ZT_Difficulty::kuEasy, ZT_Difficulty::kuMedium, ZT_Difficulty::kuHard, ZT_Difficulty::kuAuthentic,
    ZT_Difficulty::kuAuthenticPlus};
// Parallel to kauPresets: GetDifficultyAsString uses the index found there to pick the name here,
// so both tables must change together.
constexpr char const* kaszPresetNames[ZT_Difficulty::kuNumPresets] = {"Easy", "Medium", "Hard", "Authentic",
                                                                     "AuthenticPlus"};

constexpr unsigned int kuPresetType = Tolva_GetHashID("Difficulty");
constexpr unsigned int kuSaveTypeParam = Tolva_GetHashID("SaveType");
constexpr unsigned int kuSkillsAllowedParam = Tolva_GetHashID("SkillsAllowed");
constexpr unsigned int kuLoadoutProgressParam = Tolva_GetHashID("LoadoutProgress");

// One row per option, indexed by the option's enum value.
struct OptionDesc
{
    // Does two jobs: it is the text GetOptionName returns, and its hash is the parameter
    // SetDifficulty reads for the switch. Rewording it for display would also change which
    // blueprint parameter is read.
    char const* szName;
    // The switch a preset without a blueprint gives.
    bool bDefaultSwitch;
};

// Rows must follow the order of the option enum. A row left out at the end still compiles, but
// leaves a null name that SetDifficulty would hash and the console would print.
constexpr OptionDesc kaxOptions[ZT_DIFFICULTY_OPTION_COUNT] = {
    {"AIAggression", false},
    {"AIResponsiveness", false},
    {"AISkill", false},
    {"AIToughness", false},
    {"AmmoAbundance", false},
    {"AuthenticWeaponSuppression", false},
    {"CombatFinesse", false},
    {"EmptyLungZoom", true},
    {"ExplosionVolume", false},
    {"FriendlyFire", false},
    {"FullBinocularsInfo", true},
    {"HealthSegmentAutoHeal", true},
    {"HUD", false},
    {"ReloadRoundByRound", false},
    {"Gravity", false},
    {"Wind", false},
    {"PlayerToughness", false},
    {"ReviveHealthGain", false},
    {"ScopeDrift", false},
    {"TargetAssist", true},
    {"ThrowClip", false},
    {"SubtitledBarks", true},
    {"Minimap", false},
};

// Options whose level counts towards the overall rating.
constexpr unsigned int kauOverallOptions[] = {
    ZT_DIFFICULTY_OPTION_AI_AGGRESSION,  ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS, ZT_DIFFICULTY_OPTION_AI_SKILL,
    ZT_DIFFICULTY_OPTION_AI_TOUGHNESS,   ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE,    ZT_DIFFICULTY_OPTION_COMBAT_FINESSE,
    ZT_DIFFICULTY_OPTION_HUD,            ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS,  ZT_DIFFICULTY_OPTION_SCOPE_DRIFT,
};

// Options with a level (the rest are switches only).
constexpr unsigned int kauLevelOptions[] = {
    ZT_DIFFICULTY_OPTION_AI_AGGRESSION,   ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS, ZT_DIFFICULTY_OPTION_AI_SKILL,
    ZT_DIFFICULTY_OPTION_AI_TOUGHNESS,    ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE,    ZT_DIFFICULTY_OPTION_COMBAT_FINESSE,
    ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME, ZT_DIFFICULTY_OPTION_HUD,              ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS,
    ZT_DIFFICULTY_OPTION_REVIVE_HEALTH_GAIN, ZT_DIFFICULTY_OPTION_SCOPE_DRIFT,    ZT_DIFFICULTY_OPTION_MINIMAP,
};

// Blueprint types of the level options.
constexpr unsigned int kuAIResponsivenessType = Tolva_GetHashID("Difficulty_AI_Responsiveness");
constexpr unsigned int kuAISkillType = Tolva_GetHashID("Difficulty_AI_Skill");
constexpr unsigned int kuAIToughnessType = Tolva_GetHashID("Difficulty_AI_Toughness");
constexpr unsigned int kuCombatFinesseType = Tolva_GetHashID("Difficulty_Combat_Finesse");
constexpr unsigned int kuExplosionVolumeType = 0x873A7788u;
constexpr unsigned int kuHUDType = Tolva_GetHashID("Difficulty_HUD");
constexpr unsigned int kuPlayerToughnessType = Tolva_GetHashID("Difficulty_Player_Toughness");
// Ties the literal to the type name at compile time, so neither can be changed alone.
static_assert(kuExplosionVolumeType == Tolva_GetHashID("Difficulty_Explosion_Volume"));

// Describes how SetHUD fills one entry of m_abHUD: which parameter to read, what to use when there
// is no value, and in which form it is stored.
struct HUDDesc
{
    unsigned int uParam;
    bool bDefault;
    // Set for a parameter that the blueprint holds as a float. SetHUD then reads it as a float and
    // counts every value other than 0.0 as on.
    bool bStoredAsFloat;
};

// Row u fills m_abHUD[u], so the rows must stay in the order of the HUD enum.
constexpr HUDDesc kaxHUD[ZT_DIFFICULTY_HUD_COUNT] = {
    {0x477864CBu, false, false},
    {0xF92F4323u, false, false},
    {0x5B608551u, true, false},
    {0xE011D893u, true, false},
    {0x68961604u, true, false},
    {0x74771CBBu, true, false},
    {0x0D5C9DA8u, true, false},
    {0x065D8ABDu, true, false},
    {0xC61907B1u, true, false},
    {0x74349F97u, true, true},
    {0x5CC01437u, true, false},
    {0xEC9BA7C6u, true, false},
    {Tolva_GetHashID("WarningMessages"), true, false},
    {Tolva_GetHashID("PlayerFeeds"), true, false},
    {Tolva_GetHashID("ShotCallouts"), true, false},
    {Tolva_GetHashID("AIStateText"), true, false},
    {Tolva_GetHashID("VisibilityIndicator"), true, false},
    {Tolva_GetHashID("HealthMeter"), true, false},
    {Tolva_GetHashID("HeartRateIndicator"), true, false},
    {Tolva_GetHashID("Radar"), true, false},
    {Tolva_GetHashID("InventoryDisplay"), true, false},
    {Tolva_GetHashID("SubtitledBarks"), true, false},
    {Tolva_GetHashID("AwarenessMeter"), true, false},
    {Tolva_GetHashID("GhostImages"), true, false},
    {Tolva_GetHashID("WeaponComparison"), true, false},
    {Tolva_GetHashID("MovePrompts"), true, false},
    {Tolva_GetHashID("ContextMovePrompts"), true, false},
};

// Entry u names the parameter behind m_afAIMultipliers[u]; the order must match the multiplier
// enum, or values would land in the wrong slots without any error.
constexpr unsigned int kauAIMultiplierParams[ZT_DIFFICULTY_AI_MULTIPLIER_COUNT] = {
    Tolva_GetHashID("HearingRangeFootsteps"), Tolva_GetHashID("HearingRangeGunfire"),
    Tolva_GetHashID("HearingRangeSniperGunfire"), Tolva_GetHashID("VisionConeRange"),
    Tolva_GetHashID("RousingTime"), Tolva_GetHashID("AcquiringTime"),
    Tolva_GetHashID("VisionRangeSpeed1"), Tolva_GetHashID("VisionRangeSpeed2"),
    Tolva_GetHashID("VisionRangeSpeed3"),
};

constexpr unsigned int kauSniperValueParams[ZT_Difficulty::kuSniperValues] = {
    Tolva_GetHashID("SniperValue0"), Tolva_GetHashID("SniperValue1"), Tolva_GetHashID("SniperValue2"),
    Tolva_GetHashID("SniperValue3")};
// Shared by the constructor and SetAISkill, so a new object starts with the same values that a
// missing parameter gives.
constexpr float kafSniperValueDefaults[ZT_Difficulty::kuSniperValues] = {2.0f, 0.0f, 0.0f, 0.0f};

// Level 0 means no preset level, so it skips the search and gives null. Most setters hand the
// result to ZT_Blueprint_Helpers together with a default; a caller that uses the pointer directly
// has to test it first, as SetExplosionVolume does.
Tolva_Blueprint const* FindLevelBlueprint(unsigned int uType, unsigned int uLevel)
{
    return uLevel ? Tolva_Blueprint_System::GetBlueprintByHashID(uType, uLevel) : nullptr;
}

// With bHelp set it prints only the description and needs no registered difficulty. Otherwise it
// returns false when no object is registered, having printed nothing.
bool ConsoleOverallDifficulty(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints the overall difficulty of the current game's difficulty.");
        return true;
    }
    ZT_Difficulty const* pxDifficulty = ZT_Difficulty::GetConsoleDifficulty();
    if (!pxDifficulty)
        return false;
    // The rating comes from the preset table or is kuMedium, so this prints a preset name and
    // never "Custom" or "Unknown".
    Tolva_CommandConsole::Printf("%s", ZT_Difficulty::GetDifficultyAsString(pxDifficulty->GetOverallDifficulty()));
    return true;
}

bool ConsoleDisplayDifficulty(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Prints the preset, every option level and switch and the save type of the "
                                     "current game's difficulty.");
        return true;
    }
    ZT_Difficulty const* pxDifficulty = ZT_Difficulty::GetConsoleDifficulty();
    if (!pxDifficulty)
        return false;
    // The raw hash is printed beside the name because a hash outside the preset table shows only
    // as "Unknown".
    Tolva_CommandConsole::Printf("Difficulty: %s (0x%08X), overall %s, save type %u",
                                 ZT_Difficulty::GetDifficultyAsString(pxDifficulty->GetActualSelectedDifficulty()),
                                 pxDifficulty->GetActualSelectedDifficulty(),
                                 ZT_Difficulty::GetDifficultyAsString(pxDifficulty->GetOverallDifficulty()),
                                 static_cast<unsigned int>(pxDifficulty->GetSaveType()));
    // Lists a level for switch-only options too, since each option has a level slot and
    // SetDifficulty fills them all.
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
        Tolva_CommandConsole::Printf("  %2u %-26s %-13s %s", u, ZT_Difficulty::GetOptionName(u),
                                     ZT_Difficulty::GetDifficultyAsString(pxDifficulty->GetOptionLevel(u)),
                                     pxDifficulty->GetOptionDifficultyAsBool(u) ? "on" : "off");
    return true;
}
} // namespace
} // namespace ZT_Difficulty_Local


// Starts at Medium levels with the default switches but looks up no blueprint. The tuning values
// for Medium are therefore not applied until SetDifficulty, InitialiseFromOptions or a successful
// ReadFromChunkStream runs.
ZT_Difficulty::ZT_Difficulty()
{
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
    {
        m_auOptionLevels[u] = kuMedium;
        m_abOptionSwitches[u] = ZT_Difficulty_Local::kaxOptions[u].bDefaultSwitch;
    }
    for (unsigned int u = 0; u < ZT_DIFFICULTY_HUD_COUNT; ++u)
        m_abHUD[u] = ZT_Difficulty_Local::kaxHUD[u].bDefault;
    // 1.0 is also the default SetAIResponsiveness uses for a missing parameter.
    for (float& rfMultiplier : m_afAIMultipliers)
        rfMultiplier = 1.0f;
    for (unsigned int u = 0; u < kuSniperValues; ++u)
        m_afSniperValues[u] = ZT_Difficulty_Local::kafSniperValueDefaults[u];
}

// Compares with this first, so destroying a temporary or a copy leaves another object's console
// registration alone.
ZT_Difficulty::~ZT_Difficulty()
{
    // The console must not keep a record that is gone.
    if (s_pxConsoleDifficulty == this)
        RemoveCmdsAndVars();
}

// Gives the position in kauPresets, for example 2 for kuHard, or -1 for a hash that is not in the
// table. The result must be tested before it is used as an index.
int ZT_Difficulty::DifficultyToInt(unsigned int uHash)
{
    for (unsigned int u = 0; u < kuNumPresets; ++u)
        if (ZT_Difficulty_Local::kauPresets[u] == uHash)
            return static_cast<int>(u);
    return -1;
}

// Inverse of DifficultyToInt: 2 gives kuHard. An index past the table gives 0, which
// GetDifficultyAsString shows as "Custom".
unsigned int ZT_Difficulty::IntToDifficulty(unsigned int uIndex)
{
    return uIndex < kuNumPresets ? ZT_Difficulty_Local::kauPresets[uIndex] : 0;
}

// Returns string literals, so the caller never frees the result. Zero is tested before the table
// search, which keeps a custom difficulty apart from a hash the table does not know.
char const* ZT_Difficulty::GetDifficultyAsString(unsigned int uHash)
{
    if (!uHash)
        return "Custom";
    int const iIndex = DifficultyToInt(uHash);
    return iIndex < 0 ? "Unknown" : ZT_Difficulty_Local::kaszPresetNames[iIndex];
}

// An option out of range gives an empty string rather than null, so the result can go straight to
// a %s.
char const* ZT_Difficulty::GetOptionName(unsigned int uOption)
{
    return uOption < ZT_DIFFICULTY_OPTION_COUNT ? ZT_Difficulty_Local::kaxOptions[uOption].szName : "";
}

// A nonzero hash overwrites all levels, switches, the save type and both progress flags. Zero only
// marks the difficulty as custom: what was set before stays, and the derived values are refreshed
// from it.
void ZT_Difficulty::SetDifficulty(unsigned int uHash)
{
    m_uDifficultyHash = uHash;
    if (uHash)
    {
        // The preset hash doubles as the level of each option, which is why the level blueprints
        // are found under the same IDs as the preset.
        for (unsigned int& ruLevel : m_auOptionLevels)
            ruLevel = uHash;
        Tolva_Blueprint const* pxPreset = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuPresetType, uHash);
        for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
            m_abOptionSwitches[u] =
                ZT_Blueprint_Helpers::GetParameterAsBool(pxPreset, Tolva_GetHashID(ZT_Difficulty_Local::kaxOptions[u].szName),
                                                         ZT_Difficulty_Local::kaxOptions[u].bDefaultSwitch);
        // Read as a signed int so that a negative value is caught by the range check below before
        // it is cast to the enum.
        int const iSaveType =
            ZT_Blueprint_Helpers::GetParameterAsInt(pxPreset, ZT_Difficulty_Local::kuSaveTypeParam, ZT_SAVE_TYPE_CHECKPOINTS_AND_MANUAL);
        // A save type the game does not know keeps every way of saving.
        m_eSaveType = iSaveType >= 0 && iSaveType < static_cast<int>(ZT_SAVE_TYPE_COUNT)
                          ? static_cast<ZT_SAVE_TYPE>(iSaveType)
                          : ZT_SAVE_TYPE_CHECKPOINTS_AND_MANUAL;
        m_bSkillsAllowed = ZT_Blueprint_Helpers::GetParameterAsBool(pxPreset, ZT_Difficulty_Local::kuSkillsAllowedParam, true);
        m_bLoadoutProgress = ZT_Blueprint_Helpers::GetParameterAsBool(pxPreset, ZT_Difficulty_Local::kuLoadoutProgressParam, true);
    }
    // Must come after the levels are written, because the setters derive their values from the
    // levels passed here.
    InitialiseFromOptions();
}

// Hands each setter the level already stored for it, so the levels do not change and only the
// derived values are reloaded. The setters write separate fields, so their order is free. A new
// option with derived values needs a call here, or presets and loaded records would leave those
// values stale.
void ZT_Difficulty::InitialiseFromOptions()
{
    SetAIAggression(m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_AGGRESSION]);
    SetAIResponsiveness(m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS]);
    SetAISkill(m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_SKILL]);
    SetAIToughness(m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_TOUGHNESS]);
    SetAmmoAbundance(m_auOptionLevels[ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE]);
    SetCombatFinesse(m_auOptionLevels[ZT_DIFFICULTY_OPTION_COMBAT_FINESSE]);
    SetExplosionVolume(m_auOptionLevels[ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME]);
    SetHUD(m_auOptionLevels[ZT_DIFFICULTY_OPTION_HUD]);
    SetMinimap(m_auOptionLevels[ZT_DIFFICULTY_OPTION_MINIMAP]);
    SetPlayerToughness(m_auOptionLevels[ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS]);
    SetScopeDrift(m_auOptionLevels[ZT_DIFFICULTY_OPTION_SCOPE_DRIFT]);
    SetHealthRevive(m_auOptionLevels[ZT_DIFFICULTY_OPTION_REVIVE_HEALTH_GAIN]);
}

// Averages the preset indices of the options in kauOverallOptions, rounding down. Eight options at
// Authentic (3) and one at Easy (0) give 24 / 9 = 2, which is Hard, so a single lower option is
// enough to lose the top rating.
unsigned int ZT_Difficulty::GetOverallDifficulty() const
{
    unsigned int uSum = 0;
    unsigned int uCount = 0;
    for (unsigned int uOption : ZT_Difficulty_Local::kauOverallOptions)
    {
        int const iIndex = DifficultyToInt(m_auOptionLevels[uOption]);
        // A level outside the preset table has no index. It is left out of both the sum and the
        // count, so it does not pull the average down.
        if (iIndex >= 0)
        {
            uSum += static_cast<unsigned int>(iIndex);
            ++uCount;
        }
    }
    // With no usable level at all the count is zero; Medium stands in and the division is avoided.
    return uCount ? ZT_Difficulty_Local::kauPresets[uSum / uCount] : kuMedium;
}

// Takes the overall rating and lowers it by one step when gravity or wind is off. Hard (2) becomes
// Medium (1), and Easy stays Easy. Having both off still costs a single step.
unsigned int ZT_Difficulty::GetDifficultyForLongShot() const
{
    int iIndex = DifficultyToInt(GetOverallDifficulty());
    if (!m_abOptionSwitches[ZT_DIFFICULTY_OPTION_GRAVITY] || !m_abOptionSwitches[ZT_DIFFICULTY_OPTION_WIND])
        iIndex = iIndex > 0 ? iIndex - 1 : 0;
    // The index is valid here because GetOverallDifficulty returns only hashes found in
    // kauPresets, so DifficultyToInt cannot have given -1.
    return ZT_Difficulty_Local::kauPresets[iIndex];
}

// Tells whether two difficulties differ in which options are at an authentic level, or in their
// save type. Easy against Hard on an option is no difference, while Hard against Authentic is.
// Switches are not compared.
bool ZT_Difficulty::CompareDifficultyOptionForAuthenticChange(ZT_Difficulty const& rxA, ZT_Difficulty const& rxB)
{
    for (unsigned int uOption : ZT_Difficulty_Local::kauLevelOptions)
    {
        // Index 3 is Authentic and the next is AuthenticPlus, so the two count as equal. An
        // unknown level gives -1 and counts as not authentic.
        bool const bA = DifficultyToInt(rxA.m_auOptionLevels[uOption]) >= 3;
        bool const bB = DifficultyToInt(rxB.m_auOptionLevels[uOption]) >= 3;
        if (bA != bB)
            return true;
    }
    return rxA.m_eSaveType != rxB.m_eSaveType;
}

// Stores the level only; this option has no derived values here. Like the other level setters it
// leaves m_uDifficultyHash alone, so changing one option does not by itself turn a preset into a
// custom difficulty.
void ZT_Difficulty::SetAIAggression(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_AGGRESSION] = uLevel;
}

// Stores the level and reloads everything that depends on it. Each value has its own default, so
// nothing from the previous level is left behind.
void ZT_Difficulty::SetAIResponsiveness(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS] = uLevel;
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuAIResponsivenessType, uLevel);
    m_fLKPCoolDownRate = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0x073B28BCu, 1.0f);
    m_iInvestigationRepeatsHigh = ZT_Blueprint_Helpers::GetParameterAsInt(pxBlueprint, 0x92B6562Eu, 1);
    m_iInvestigationRepeatsLow = ZT_Blueprint_Helpers::GetParameterAsInt(pxBlueprint, 0xA4C90072u, 1);
    for (unsigned int u = 0; u < ZT_DIFFICULTY_AI_MULTIPLIER_COUNT; ++u)
        m_afAIMultipliers[u] = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, ZT_Difficulty_Local::kauAIMultiplierParams[u], 1.0f);
}

void ZT_Difficulty::SetAISkill(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_SKILL] = uLevel;
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuAISkillType, uLevel);
    m_fAISpreadMultiplier = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0x436457D4u, 1.0f);
    m_fAIRelocationDistanceScale = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0xBBD2283Cu, 1.0f);
    m_iSniperMisses = ZT_Blueprint_Helpers::GetParameterAsInt(pxBlueprint, Tolva_GetHashID("SniperMisses"), 0);
    m_iSniperMissesAdjustment = ZT_Blueprint_Helpers::GetParameterAsInt(pxBlueprint, Tolva_GetHashID("SniperMissesAdjustment"), 0);
    // Each value falls back to its own default, 2.0 for the first and 0.0 for the others, not to
    // one shared number.
    for (unsigned int u = 0; u < kuSniperValues; ++u)
        m_afSniperValues[u] =
            ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, ZT_Difficulty_Local::kauSniperValueParams[u], ZT_Difficulty_Local::kafSniperValueDefaults[u]);
}

void ZT_Difficulty::SetAIToughness(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_AI_TOUGHNESS] = uLevel;
    m_fAIExplosiveFactor =
        ZT_Blueprint_Helpers::GetParameterAsFloat(ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuAIToughnessType, uLevel), 0x1411C51Du, 1.0f);
}

void ZT_Difficulty::SetAmmoAbundance(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE] = uLevel;
}

void ZT_Difficulty::SetCombatFinesse(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_COMBAT_FINESSE] = uLevel;
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuCombatFinesseType, uLevel);
    m_fPlayerDefuseReachScale = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0xA5B1B316u, 1.0f);
    m_fPlayerTrapTriggerRadiusScale = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0xD10069CAu, 1.0f);
}

// Unlike the other setters, this one can leave its derived values untouched, so the masking in use
// may come from a level set earlier.
void ZT_Difficulty::SetExplosionVolume(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME] = uLevel;
    // The new level is already stored at this point; only the masking values stay as they were.
    if (!Tolva_Blueprint_System::TypeExists(ZT_Difficulty_Local::kuExplosionVolumeType))
        return;
    // A level without a blueprint keeps the masking of the one before.
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuExplosionVolumeType, uLevel);
    if (!pxBlueprint)
        return;
    // Calls the blueprint directly instead of going through the helper, so the null test above
    // must stay in front. The defaults 20.0 and 1.0 apply to a parameter missing from a blueprint
    // that was found.
    m_fTransientMaskRadius = pxBlueprint->GetParameterAsFloat(0x12D0490Au, 20.0f);
    m_fTransientMaskDuration = pxBlueprint->GetParameterAsFloat(0xC6CDF060u, 1.0f);
}

// Rewrites all HUD flags on each call, so a flag changed earlier by other means does not survive a
// change of level.
void ZT_Difficulty::SetHUD(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_HUD] = uLevel;
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuHUDType, uLevel);
    for (unsigned int u = 0; u < ZT_DIFFICULTY_HUD_COUNT; ++u)
    {
        ZT_Difficulty_Local::HUDDesc const& rxDesc = ZT_Difficulty_Local::kaxHUD[u];
        // The bool default is turned into 1.0 or 0.0 for the float read, and the comparison turns
        // the result back into a bool.
        if (rxDesc.bStoredAsFloat)
            m_abHUD[u] =
                ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, rxDesc.uParam, rxDesc.bDefault ? 1.0f : 0.0f) != 0.0f;
        else
            m_abHUD[u] = ZT_Blueprint_Helpers::GetParameterAsBool(pxBlueprint, rxDesc.uParam, rxDesc.bDefault);
    }
}

void ZT_Difficulty::SetMinimap(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_MINIMAP] = uLevel;
}

void ZT_Difficulty::SetPlayerToughness(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS] = uLevel;
    Tolva_Blueprint const* pxBlueprint = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuPlayerToughnessType, uLevel);
    m_fPlayerExplosiveFactorNonPlayers = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0x61E49370u, 1.0f);
    m_fPlayerExplosiveFactorPlayers = ZT_Blueprint_Helpers::GetParameterAsFloat(pxBlueprint, 0xEAF538A5u, 1.0f);
}

void ZT_Difficulty::SetScopeDrift(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_SCOPE_DRIFT] = uLevel;
}

void ZT_Difficulty::SetHealthRevive(unsigned int uLevel)
{
    m_auOptionLevels[ZT_DIFFICULTY_OPTION_REVIVE_HEALTH_GAIN] = uLevel;
}

// Ignores a value out of range without telling the caller; SetSaveTypeDifficultyForCustom does the
// same check on a raw number and reports the outcome.
void ZT_Difficulty::SetSaveTypeOption(ZT_SAVE_TYPE eSaveType)
{
    if (eSaveType < ZT_SAVE_TYPE_COUNT)
        m_eSaveType = eSaveType;
}

// Returns false and keeps the current save type when the number is out of range. The check is made
// before the cast, so m_eSaveType never receives a value the enum does not have.
bool ZT_Difficulty::SetSaveTypeDifficultyForCustom(unsigned int uSaveType)
{
    if (uSaveType >= ZT_SAVE_TYPE_COUNT)
        return false;
    m_eSaveType = static_cast<ZT_SAVE_TYPE>(uSaveType);
    return true;
}

// Field order and widths are the stored format and must match ReadFromChunkStream: version, preset
// hash, option count, all levels, all switches, save type. A change to the layout has to be made
// in both methods.
void ZT_Difficulty::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuStoredVersion << m_uDifficultyHash << static_cast<unsigned int>(ZT_DIFFICULTY_OPTION_COUNT);
    for (unsigned int uLevel : m_auOptionLevels)
        rxStream << uLevel;
    // Written as one byte holding exactly 0 or 1, because the reader rejects any other value.
    for (bool bSwitch : m_abOptionSwitches)
        rxStream << static_cast<unsigned char>(bSwitch ? 1 : 0);
    rxStream << static_cast<unsigned int>(m_eSaveType);
}

// Reads the whole record into locals and checks it before touching any member, so a false return
// leaves the object as it was. The stream itself may already have moved forward by then.
bool ZT_Difficulty::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    unsigned int uHash = 0;
    unsigned int uCount = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uHash) || !xIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("ZT_Difficulty: the difficulty record is cut short; it is not read.");
        return false;
    }
    if (uVersion == 0 || uVersion > kuStoredVersion)
    {
        Tolva_CommandConsole::Printf("ZT_Difficulty: difficulty record version %u is not one this game reads (1 to %u).",
                                     uVersion, kuStoredVersion);
        return false;
    }
    // The count must match exactly, because the levels and switches that follow are read by the
    // current enum order. A record with one option more or fewer would put later fields in the
    // wrong place.
    if (uCount != ZT_DIFFICULTY_OPTION_COUNT)
    {
        Tolva_CommandConsole::Printf("ZT_Difficulty: the difficulty record holds %u options, not %u; it is not read.",
                                     uCount, static_cast<unsigned int>(ZT_DIFFICULTY_OPTION_COUNT));
        return false;
    }
    unsigned int auLevels[ZT_DIFFICULTY_OPTION_COUNT] = {};
    unsigned char aucSwitches[ZT_DIFFICULTY_OPTION_COUNT] = {};
    unsigned int uSaveType = 0;
    // Single reads are not checked here; IsOk below covers the whole run, and the locals start at
    // zero in case a read fails.
    for (unsigned int& ruLevel : auLevels)
        xIn.Read(ruLevel);
    for (unsigned char& rucSwitch : aucSwitches)
        xIn.Read(rucSwitch);
    xIn.Read(uSaveType);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("ZT_Difficulty: the difficulty record is cut short; it is not read.");
        return false;
    }
    // Bytes are checked as numbers first and turned into bool only when stored, so a damaged byte
    // is reported rather than taken as on.
    for (unsigned char ucSwitch : aucSwitches)
    {
        if (ucSwitch > 1)
        {
            Tolva_CommandConsole::Printf("ZT_Difficulty: the difficulty record holds a switch of %u; it is not read.",
                                         static_cast<unsigned int>(ucSwitch));
            return false;
        }
    }
    if (uSaveType >= ZT_SAVE_TYPE_COUNT)
    {
        Tolva_CommandConsole::Printf("ZT_Difficulty: the difficulty record holds save type %u; it is not read.", uSaveType);
        return false;
    }

    // From here on nothing can fail, so the members are replaced together. The preset hash is
    // taken as read, and a hash missing from the preset table shows as "Unknown".
    m_uDifficultyHash = uHash;
    for (unsigned int u = 0; u < ZT_DIFFICULTY_OPTION_COUNT; ++u)
    {
        m_auOptionLevels[u] = auLevels[u];
        m_abOptionSwitches[u] = aucSwitches[u] != 0;
    }
    m_eSaveType = static_cast<ZT_SAVE_TYPE>(uSaveType);
    // The two progress flags are not part of the record, so they are looked up again from the
    // preset. Levels and switches are not reloaded from it, which keeps the recorded ones. For a
    // custom record, with hash 0, both flags keep their present values.
    if (uHash)
    {
        Tolva_Blueprint const* pxPreset = ZT_Difficulty_Local::FindLevelBlueprint(ZT_Difficulty_Local::kuPresetType, uHash);
        m_bSkillsAllowed = ZT_Blueprint_Helpers::GetParameterAsBool(pxPreset, ZT_Difficulty_Local::kuSkillsAllowedParam, true);
        m_bLoadoutProgress = ZT_Blueprint_Helpers::GetParameterAsBool(pxPreset, ZT_Difficulty_Local::kuLoadoutProgressParam, true);
    }
    // Needed because HUD flags, multipliers and the other derived values are not in the record;
    // without it they would still belong to the difficulty in use before.
    InitialiseFromOptions();
    return true;
}

// Makes this object the one the console commands report on, replacing any object registered
// before.
void ZT_Difficulty::AddCmdsAndVars()
{
    // Must run before the pointer is set: it clears the entries of the previous object, whose
    // addresses would otherwise remain under the same names.
    RemoveCmdsAndVars();
    s_pxConsoleDifficulty = this;
    // The console is handed the address of a switch inside this object, so the object must stay in
    // place until RemoveCmdsAndVars has run.
    Tolva_CommandConsole::AddVar(L"Difficulty.CanEnableEmptyLungZoom",
                                 &m_abOptionSwitches[ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM]);
    Tolva_CommandConsole::AddVar(L"Difficulty.CanEnableTargetAssist",
                                 &m_abOptionSwitches[ZT_DIFFICULTY_OPTION_TARGET_ASSIST]);
    // GetDifficultyForLongShot reads the same switch, so a change to it also affects the long-shot
    // rating.
    Tolva_CommandConsole::AddVar(L"Difficulty.BulletDropEnabled", &m_abOptionSwitches[ZT_DIFFICULTY_OPTION_GRAVITY]);
    Tolva_CommandConsole::AddCmd(L"Difficulty.OverallDifficulty", &ZT_Difficulty_Local::ConsoleOverallDifficulty);
    Tolva_CommandConsole::AddCmd(L"Difficulty.DisplayDifficulty", &ZT_Difficulty_Local::ConsoleDisplayDifficulty);
}

// Removes whichever object is registered, not necessarily this one, and does nothing when there is
// none, so repeated calls are harmless. Its names must mirror those in AddCmdsAndVars.
void ZT_Difficulty::RemoveCmdsAndVars()
{
    if (!s_pxConsoleDifficulty)
        return;
    // Cleared before the console is tested, so the pointer is dropped even when the console has
    // already shut down.
    s_pxConsoleDifficulty = nullptr;
    // A console already shut down has no entries left to remove.
    if (!Tolva_CommandConsole::IsInitialised())
        return;
    Tolva_CommandConsole::RemoveVar(L"Difficulty.CanEnableEmptyLungZoom");
    Tolva_CommandConsole::RemoveVar(L"Difficulty.CanEnableTargetAssist");
    Tolva_CommandConsole::RemoveVar(L"Difficulty.BulletDropEnabled");
    Tolva_CommandConsole::RemoveCmd(L"Difficulty.OverallDifficulty");
    Tolva_CommandConsole::RemoveCmd(L"Difficulty.DisplayDifficulty");
}
