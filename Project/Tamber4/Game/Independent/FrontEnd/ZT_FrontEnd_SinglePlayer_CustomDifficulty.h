#pragma once
// ZT_FrontEnd_SinglePlayer_CustomDifficulty: the custom difficulty page,
// where each option of the profile's custom difficulty is set to a level
// (0 Easy to 4 the highest preset; -1 for a stored level that is no preset),
// the save type (0 to 3) and eight switches. One shared level selector edits
// the option the current multi-option names (0 to 9).
//
// Reached through "FrontEnd.SinglePlayer.CustomDifficulty.*" (AddCommands,
// AddVariables, from ZT_FrontEnd_SPMenus). What the page asks of other
// systems goes through ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.

class ZT_Difficulty;

class ZT_FrontEnd_SinglePlayer_CustomDifficulty
{
public:
    static constexpr unsigned int kuNumLevelOptions = 12;
    static constexpr unsigned int kuNumMultiOptions = 10;
    static constexpr unsigned int kuNumSwitches = 8;
    static constexpr unsigned int kuResetText = 0xE49867BEu;
    static constexpr unsigned int kuRestartText = 0x917A00FCu;
    static constexpr unsigned int kuConfirmFlags = 8;

    static void AddCommands();
    static void AddVariables();

    // The options from the profile's custom difficulty.
    static void Initialise();
    // The options into the profile's custom difficulty; the profile saved.
    static void Save();
    static void CreateDifficultyFromOptions(ZT_Difficulty& rxDifficulty);
    static void ResetToDefault();
    static void OnDeInit();
    static void SetCustomDifficultyAndRestart();

    static void SetCurrentMultiOption(int iOption) { s_iCurrentMultiOption = iOption; }
    static void SetDifficultyOption(int iLevel);
    // -1 for a multi-option outside 0 to 9.
    static int GetDifficultyOption();
    static int GetLevelOption(unsigned int uIndex) { return uIndex < kuNumLevelOptions ? s_aiLevels[uIndex] : -1; }
    static int GetSaveType() { return s_iSaveType; }

    static void Test_Reset();

private:
    struct Console;
    // The page's names, use strings and multi-option focus commands.
    static void AddTextCommands();
    static void BringIntoForce();

    // In the order of their variables: AI aggression, AI responsiveness, AI
    // skill, AI toughness, ammunition, combat finesse, explosion volume,
    // HUD, minimap, player toughness, scope drift, revive health gain.
    static inline int s_aiLevels[kuNumLevelOptions] = {};
    static inline int s_iSaveType = 0;
    // Authentic weapon suppression, friendly fire, full binoculars info,
    // health segment auto-heal, reload round by round, gravity, wind, throw clip.
    static inline bool s_abSwitches[kuNumSwitches] = {};
    static inline int s_iCurrentMultiOption = 0;
};
