#pragma once
// ZT_Difficulty: how hard one game is. A difficulty is a selected preset
// hash (0 for a custom difficulty), one level per option (itself a
// difficulty hash: the option plays at that preset's level), one switch per
// option, the save type, and the values the game reads that are derived
// from the levels' blueprints (AI factors, hearing and vision multipliers,
// HUD switches, explosion masking, ...).
//
// Presets and their indices: Easy 0, Medium 1, Hard 2, Authentic 3 and
// AuthenticPlus 4 (the preset above Authentic); indices 3 and 4 are the two
// authentic difficulties. The preset hashes are the name hashes of those
// words, except AuthenticPlus (0x1989EDFC).
//
// Blueprints (the blueprint types and parameter names are this class's own
// unless a hash is given; documented in docs/systems/game-modes-and-difficulty.md):
// - type "Difficulty", one blueprint per preset, named by the preset hash:
//   a bool per option (named after the option, `GetOptionName`), "SaveType"
//   (int 0 to 3), "SkillsAllowed" and "LoadoutProgress" (bools).
// - type "Difficulty_<Option>" per level option (AI aggression:
//   "Difficulty_AI_Aggression", ...; explosion volume 0x873A7788), one
//   blueprint per level, named by the level hash, holding that option's
//   derived values.
// A missing blueprint or parameter gives the built-in default of each value.
//
//   ZT_Difficulty xDifficulty;              // Medium
//   xDifficulty.SetDifficulty(ZT_Difficulty::kuHard);
//   xDifficulty.SetFriendlyFire(true);      // a switch of its own
//   xDifficulty.SetDifficulty(0);           // custom: rebuilt from the options
//
// Stored form (WriteToChunkStream / ReadFromChunkStream), little-endian:
//   u32 version (1), u32 selected hash, u32 option count (23),
//   u32 level per option, u8 switch per option (0 or 1), u32 save type.
// 131 bytes; a newer version, another option count, a switch byte above 1
// or a save type above 3 is refused whole (console line, record unchanged).
// The derived values are not stored: reading rebuilds them from the levels.
//
// Threads: one thread at a time per object; blueprints are read on the
// thread that sets a level.

class Tolva_Chunk_Stream;

enum ZT_DIFFICULTY_OPTION : unsigned int
{
    ZT_DIFFICULTY_OPTION_AI_AGGRESSION = 0,
    ZT_DIFFICULTY_OPTION_AI_RESPONSIVENESS = 1,
    ZT_DIFFICULTY_OPTION_AI_SKILL = 2,
    ZT_DIFFICULTY_OPTION_AI_TOUGHNESS = 3,
    ZT_DIFFICULTY_OPTION_AMMO_ABUNDANCE = 4,
    ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION = 5,
    ZT_DIFFICULTY_OPTION_COMBAT_FINESSE = 6,
    ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM = 7,
    ZT_DIFFICULTY_OPTION_EXPLOSION_VOLUME = 8,
    ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE = 9,
    ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO = 10,
    ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL = 11,
    ZT_DIFFICULTY_OPTION_HUD = 12,
    ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND = 13,
    ZT_DIFFICULTY_OPTION_GRAVITY = 14, // bullet drop
    ZT_DIFFICULTY_OPTION_WIND = 15,
    ZT_DIFFICULTY_OPTION_PLAYER_TOUGHNESS = 16,
    ZT_DIFFICULTY_OPTION_REVIVE_HEALTH_GAIN = 17,
    ZT_DIFFICULTY_OPTION_SCOPE_DRIFT = 18,
    ZT_DIFFICULTY_OPTION_TARGET_ASSIST = 19,
    ZT_DIFFICULTY_OPTION_THROW_CLIP = 20,
    ZT_DIFFICULTY_OPTION_SUBTITLED_BARKS = 21,
    ZT_DIFFICULTY_OPTION_MINIMAP = 22,
    ZT_DIFFICULTY_OPTION_COUNT = 23,
};

// How a game may be saved; the custom difficulty page offers all four.
enum ZT_SAVE_TYPE : unsigned int
{
    ZT_SAVE_TYPE_NONE = 0,
    ZT_SAVE_TYPE_CHECKPOINTS = 1,
    ZT_SAVE_TYPE_MANUAL = 2,
    ZT_SAVE_TYPE_CHECKPOINTS_AND_MANUAL = 3,
    ZT_SAVE_TYPE_COUNT = 4,
};

// The HUD switches a HUD setting blueprint gives (SetHUD).
enum ZT_DIFFICULTY_HUD : unsigned int
{
    ZT_DIFFICULTY_HUD_AWARENESS_A = 0, // 0x477864CB, default false
    ZT_DIFFICULTY_HUD_AWARENESS_B,     // 0xF92F4323, default false
    ZT_DIFFICULTY_HUD_TAG_INFORMATION, // 0x5B608551
    ZT_DIFFICULTY_HUD_TAG_SILHOUETTES, // 0xE011D893
    ZT_DIFFICULTY_HUD_SHOT_TAGGING,    // 0x68961604
    ZT_DIFFICULTY_HUD_PROJECTILE_MARKERS, // 0x74771CBB
    ZT_DIFFICULTY_HUD_SNIPER_GLINT,       // 0x0D5C9DA8
    ZT_DIFFICULTY_HUD_SOUND_MASKING,      // 0x065D8ABD
    ZT_DIFFICULTY_HUD_OBJECTIVE_NOTIFICATIONS, // 0xC61907B1
    ZT_DIFFICULTY_HUD_NPC_DOTS,                // 0x74349F97, stored as a float
    ZT_DIFFICULTY_HUD_OBJECTIVE_MARKERS,       // 0x5CC01437
    ZT_DIFFICULTY_HUD_RADAR_INNER_RANGE,       // 0xEC9BA7C6
    ZT_DIFFICULTY_HUD_WARNING_MESSAGES,        // the rest by name, default true
    ZT_DIFFICULTY_HUD_PLAYER_FEEDS,
    ZT_DIFFICULTY_HUD_SHOT_CALLOUTS,
    ZT_DIFFICULTY_HUD_AI_STATE_TEXT,
    ZT_DIFFICULTY_HUD_VISIBILITY_INDICATOR,
    ZT_DIFFICULTY_HUD_HEALTH_METER,
    ZT_DIFFICULTY_HUD_HEART_RATE_INDICATOR,
    ZT_DIFFICULTY_HUD_RADAR,
    ZT_DIFFICULTY_HUD_INVENTORY_DISPLAY,
    ZT_DIFFICULTY_HUD_SUBTITLED_BARKS,
    ZT_DIFFICULTY_HUD_AWARENESS_METER,
    ZT_DIFFICULTY_HUD_GHOST_IMAGES,
    ZT_DIFFICULTY_HUD_WEAPON_COMPARISON,
    ZT_DIFFICULTY_HUD_MOVE_PROMPTS,
    ZT_DIFFICULTY_HUD_CONTEXT_MOVE_PROMPTS,
    ZT_DIFFICULTY_HUD_COUNT,
};

// The AI-responsiveness multipliers the knowledge settings read (each 1
// when the blueprint gives none). The last three are vision range scales
// for movement speeds 1 to 3, where a stored 0 is read as 1 by the reader.
enum ZT_DIFFICULTY_AI_MULTIPLIER : unsigned int
{
    ZT_DIFFICULTY_AI_HEARING_FOOTSTEPS = 0, // hearing range A
    ZT_DIFFICULTY_AI_HEARING_GUNFIRE,       // hearing range B
    ZT_DIFFICULTY_AI_HEARING_SNIPER_GUNFIRE, // hearing range C
    ZT_DIFFICULTY_AI_VISION_CONE_RANGE,
    ZT_DIFFICULTY_AI_ROUSING_TIME,
    ZT_DIFFICULTY_AI_ACQUIRING_TIME, // acquiring and reacquiring
    ZT_DIFFICULTY_AI_VISION_RANGE_SPEED_1,
    ZT_DIFFICULTY_AI_VISION_RANGE_SPEED_2,
    ZT_DIFFICULTY_AI_VISION_RANGE_SPEED_3,
    ZT_DIFFICULTY_AI_MULTIPLIER_COUNT,
};

class ZT_Difficulty
{
public:
    static constexpr unsigned int kuEasy = 0x002F6402u;
    static constexpr unsigned int kuMedium = 0xBFBE8F75u;
    static constexpr unsigned int kuHard = 0x0030C0EBu;
    static constexpr unsigned int kuAuthentic = 0x5765729Du;
    static constexpr unsigned int kuAuthenticPlus = 0x1989EDFCu;
    static constexpr unsigned int kuNumPresets = 5;

    static constexpr unsigned int kuStoredVersion = 1;
    static constexpr unsigned int kuStoredBytes = 4 + 4 + 4 + 4 * ZT_DIFFICULTY_OPTION_COUNT + ZT_DIFFICULTY_OPTION_COUNT + 4;

    static constexpr unsigned int kuSniperValues = 4;

    // Medium: every level Medium, the built-in switches, no blueprint read.
    ZT_Difficulty();
    ZT_Difficulty(ZT_Difficulty const&) = default;
    ZT_Difficulty& operator=(ZT_Difficulty const&) = default;
    ~ZT_Difficulty();

    // -- Presets and indices -----------------------------------------------
    // Easy 0 ... AuthenticPlus 4; -1 for any other hash (0 included).
    static int DifficultyToInt(unsigned int uHash);
    // The preset hash of index 0 to 4, 0 above 4.
    static unsigned int IntToDifficulty(unsigned int uIndex);
    // HUD setting blueprints are named by the preset hashes in the same order.
    static unsigned int IntToHUDSetting(unsigned int uIndex) { return IntToDifficulty(uIndex); }
    // "Easy" ... "AuthenticPlus"; "Custom" for 0; "Unknown" for other hashes.
    static char const* GetDifficultyAsString(unsigned int uHash);
    // The option's name: its bool in a preset blueprint, its console leaf.
    static char const* GetOptionName(unsigned int uOption);

    // -- The preset ----------------------------------------------------------
    // Stores the hash; a non-zero hash sets every option level to it and
    // takes the switches and the save type from its blueprint; 0 (custom)
    // keeps the options. The derived values are then rebuilt from the levels.
    void SetDifficulty(unsigned int uHash);
    // Rebuilds every derived value from the option levels (after reading or
    // after the levels were set one by one).
    void InitialiseFromOptions();
    // The stored hash, or the overall difficulty when none is stored.
    unsigned int GetDifficultyHashID() const { return m_uDifficultyHash ? m_uDifficultyHash : GetOverallDifficulty(); }
    // The stored hash only (0: custom).
    unsigned int GetActualSelectedDifficulty() const { return m_uDifficultyHash; }
    // The preset of the mean index (rounded down) of the levels that make up
    // the overall rating: AI aggression, responsiveness, skill and toughness,
    // ammunition, combat finesse, HUD, player toughness and scope drift.
    // Levels that are no preset are left out; Medium when none is one.
    unsigned int GetOverallDifficulty() const;
    // The rating long shots are recorded under: the overall difficulty,
    // one preset lower when bullet drop or wind is off (never below Easy).
    unsigned int GetDifficultyForLongShot() const;
    // True when a and b differ in whether an option plays at an authentic
    // level (index 3 or 4), or in the save type: such a change restarts a
    // level in progress.
    static bool CompareDifficultyOptionForAuthenticChange(ZT_Difficulty const& rxA, ZT_Difficulty const& rxB);

    // -- Options -------------------------------------------------------------
    // The option's level (a difficulty hash); 0 for an option past the last.
    unsigned int GetOptionLevel(unsigned int uOption) const
    {
        return uOption < ZT_DIFFICULTY_OPTION_COUNT ? m_auOptionLevels[uOption] : 0;
    }
    // The option's switch; false for an option past the last.
    bool GetOptionDifficultyAsBool(unsigned int uOption) const
    {
        return uOption < ZT_DIFFICULTY_OPTION_COUNT && m_abOptionSwitches[uOption];
    }
    ZT_SAVE_TYPE GetSaveType() const { return m_eSaveType; }
    unsigned int GetHUDSetting() const { return m_auOptionLevels[ZT_DIFFICULTY_OPTION_HUD]; }
    unsigned int GetMinimap() const { return m_auOptionLevels[ZT_DIFFICULTY_OPTION_MINIMAP]; }
    bool GetSkillsAllowed() const { return m_bSkillsAllowed; }
    bool GetLoadoutProgress() const { return m_bLoadoutProgress; }

    // Level setters: store the level and read that option's values from the
    // blueprint of the level.
    void SetAIAggression(unsigned int uLevel);
    void SetAIResponsiveness(unsigned int uLevel);
    void SetAISkill(unsigned int uLevel);
    void SetAIToughness(unsigned int uLevel);
    void SetAmmoAbundance(unsigned int uLevel);
    void SetCombatFinesse(unsigned int uLevel);
    // Keeps the previous values when the level names no blueprint; changes
    // nothing but the level when the explosion-volume type does not exist.
    void SetExplosionVolume(unsigned int uLevel);
    void SetHUD(unsigned int uLevel);
    void SetMinimap(unsigned int uLevel);
    void SetPlayerToughness(unsigned int uLevel);
    void SetScopeDrift(unsigned int uLevel);
    void SetHealthRevive(unsigned int uLevel);
    void SetSaveTypeOption(ZT_SAVE_TYPE eSaveType);
    // The custom page's 0 to 3; other values are refused (false).
    bool SetSaveTypeDifficultyForCustom(unsigned int uSaveType);

    // Switch setters.
    void SetAuthenticWeaponSuppression(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_AUTHENTIC_WEAPON_SUPPRESSION] = bOn; }
    void SetEmptyLungZoom(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_EMPTY_LUNG_ZOOM] = bOn; }
    void SetFriendlyFire(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_FRIENDLY_FIRE] = bOn; }
    void SetFullBinocularsInfoOption(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_FULL_BINOCULARS_INFO] = bOn; }
    void SetHealthSegmentAuto(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_HEALTH_SEGMENT_AUTO_HEAL] = bOn; }
    void SetReloadRoundByRound(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_RELOAD_ROUND_BY_ROUND] = bOn; }
    void SetGravity(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_GRAVITY] = bOn; }
    void SetWind(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_WIND] = bOn; }
    void SetTargetAssist(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_TARGET_ASSIST] = bOn; }
    void SetThrowClipOption(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_THROW_CLIP] = bOn; }
    void SetSubtitledBarks(bool bOn) { m_abOptionSwitches[ZT_DIFFICULTY_OPTION_SUBTITLED_BARKS] = bOn; }

    // -- Derived values ------------------------------------------------------
    bool GetHUDOption(ZT_DIFFICULTY_HUD eOption) const { return eOption < ZT_DIFFICULTY_HUD_COUNT && m_abHUD[eOption]; }
    float GetAIMultiplier(ZT_DIFFICULTY_AI_MULTIPLIER eWhich) const
    {
        return eWhich < ZT_DIFFICULTY_AI_MULTIPLIER_COUNT ? m_afAIMultipliers[eWhich] : 1.0f;
    }
    // AI toughness: the factor on explosive damage to AI (0x1411C51D).
    float GetAIExplosiveFactor() const { return m_fAIExplosiveFactor; }
    // AI skill: spread multiplier (0x436457D4), relocation distance scale
    // (0xBBD2283C), and the sniper values the actor brain reads: misses and
    // their adjustment ("SniperMisses", "SniperMissesAdjustment", added by
    // the reader) and "SniperValue0" to "SniperValue3".
    float GetAISpreadMultiplier() const { return m_fAISpreadMultiplier; }
    float GetAIRelocationDistanceScale() const { return m_fAIRelocationDistanceScale; }
    int GetSniperMisses() const { return m_iSniperMisses; }
    int GetSniperMissesAdjustment() const { return m_iSniperMissesAdjustment; }
    float GetSniperValue(unsigned int uIndex) const { return uIndex < kuSniperValues ? m_afSniperValues[uIndex] : 0.0f; }
    // AI responsiveness: LKP cool-down rate (0x073B28BC) and the investigation
    // repeat thresholds above escalation 1 (0x92B6562E) and at most 1 (0xA4C90072).
    float GetLKPCoolDownRate() const { return m_fLKPCoolDownRate; }
    int GetInvestigationRepeatsHighEscalation() const { return m_iInvestigationRepeatsHigh; }
    int GetInvestigationRepeatsLowEscalation() const { return m_iInvestigationRepeatsLow; }
    // Combat finesse: defuse reach (0xA5B1B316) and trap trigger radius (0xD10069CA) scales.
    float GetPlayerDefuseReachScale() const { return m_fPlayerDefuseReachScale; }
    float GetPlayerTrapTriggerRadiusScale() const { return m_fPlayerTrapTriggerRadiusScale; }
    // Player toughness: explosive damage factors from non-players
    // (0x61E49370) and from players (0xEAF538A5).
    float GetPlayerExplosiveFactorFromNonPlayers() const { return m_fPlayerExplosiveFactorNonPlayers; }
    float GetPlayerExplosiveFactorFromPlayers() const { return m_fPlayerExplosiveFactorPlayers; }
    // Explosion volume: transient sound mask radius (0x12D0490A) and
    // duration in seconds (0xC6CDF060).
    float GetTransientMaskRadius() const { return m_fTransientMaskRadius; }
    float GetTransientMaskDuration() const { return m_fTransientMaskDuration; }

    // -- Stored form ---------------------------------------------------------
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (console line, this record unchanged) when refused.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    // -- Console ---------------------------------------------------------------
    // Binds "Difficulty.CanEnableEmptyLungZoom", "Difficulty.CanEnableTargetAssist"
    // and "Difficulty.BulletDropEnabled" (switches 7, 19 and 14 of this
    // record) and the commands "Difficulty.OverallDifficulty" and
    // "Difficulty.DisplayDifficulty" (they print this record). One record
    // at a time is bound; RemoveCmdsAndVars unbinds it.
    void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static ZT_Difficulty const* GetConsoleDifficulty() { return s_pxConsoleDifficulty; }

private:
    static inline ZT_Difficulty* s_pxConsoleDifficulty = nullptr;

    unsigned int m_uDifficultyHash = kuMedium;
    unsigned int m_auOptionLevels[ZT_DIFFICULTY_OPTION_COUNT] = {};
    bool m_abOptionSwitches[ZT_DIFFICULTY_OPTION_COUNT] = {};
    ZT_SAVE_TYPE m_eSaveType = ZT_SAVE_TYPE_CHECKPOINTS_AND_MANUAL;
    bool m_bSkillsAllowed = true;
    bool m_bLoadoutProgress = true;

    bool m_abHUD[ZT_DIFFICULTY_HUD_COUNT] = {};
    float m_afAIMultipliers[ZT_DIFFICULTY_AI_MULTIPLIER_COUNT] = {};
    float m_fAIExplosiveFactor = 1.0f;
    float m_fAISpreadMultiplier = 1.0f;
    float m_fAIRelocationDistanceScale = 1.0f;
    int m_iSniperMisses = 0;
    int m_iSniperMissesAdjustment = 0;
    float m_afSniperValues[kuSniperValues] = {};
    float m_fLKPCoolDownRate = 1.0f;
    int m_iInvestigationRepeatsHigh = 1;
    int m_iInvestigationRepeatsLow = 1;
    float m_fPlayerDefuseReachScale = 1.0f;
    float m_fPlayerTrapTriggerRadiusScale = 1.0f;
    float m_fPlayerExplosiveFactorNonPlayers = 1.0f;
    float m_fPlayerExplosiveFactorPlayers = 1.0f;
    float m_fTransientMaskRadius = 20.0f;
    float m_fTransientMaskDuration = 1.0f;
};
