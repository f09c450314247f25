#pragma once
// ZT_FrontEnd_SinglePlayer_Difficulty: the difficulty page's screen class
// (page 0xC21A3059): the presets, the custom entry, the shooting range's
// wind strength and the flow on to the next page. Outside play a choice is
// applied at once; during play a change that alters the authentic-level
// options asks to confirm and restarts the level, any other change asks to
// confirm and applies at once (or applies at once in the shooting range or
// when nothing in force changes).
//
// Reached through "Frontend.SinglePlayer.Difficulty.*" and
// "FrontEnd.SinglePlayer.Difficulty.*" (AddCommands, AddVariables, from
// ZT_FrontEnd_SPMenus). What the page asks of other systems goes through
// ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.

class ZT_FrontEnd_SinglePlayer_Difficulty
{
public:
    static constexpr unsigned int kuPage = 0xC21A3059u;
    static constexpr unsigned int kuCustomName = 0xAF968B71u; // "Custom"
    static constexpr unsigned int kuCustomButton = 0x9199E528u;
    static constexpr unsigned int kuRestartText = 0x917A00FCu;
    static constexpr unsigned int kuNoRestartText = 0xFED80385u;
    static constexpr unsigned int kuConfirmFlags = 8;
    static constexpr unsigned int kuWindPage = 0x950CC91Eu;
    static constexpr unsigned int kuOptionButtonBase = 0x51E3F0CAu;

    // What a choice during play leads to.
    enum Outcome
    {
        APPLY_NOW,
        CONFIRM_WITHOUT_RESTART,
        CONFIRM_WITH_RESTART,
    };

    static void AddCommands();
    static void AddVariables();

    // The choice of a difficulty by its name ("Easy" ... "Custom").
    static void Choose(char const* szName);
    // What choosing the difficulty d (named "Custom" or not) during play
    // leads to.
    static Outcome DecideDuringPlay(unsigned int uDifficulty, bool bCustomName);
    // Applies a difficulty by name and hash.
    static void SetDifficulty(char const* szName, unsigned int uDifficulty);
    static void SetRequestedDifficulty();
    static void SetRequestedDifficultyAndRestart();
    // The game settings' wind strength from the page's option (Hard and up).
    static void UpdateWindStrength(unsigned int uDifficulty);
    // The flow-control command: false while the choice only selects.
    static bool SetFlowControl(int iValue, bool bNoArgument, bool bHelp);
    static void FocusCurrentDifficulty();

    static unsigned int GetRequestedDifficulty() { return s_uRequestedDifficulty; }
    static unsigned int GetSelectedDifficulty() { return s_uSelectedDifficulty; }
    static int GetFlowControl() { return s_iFlowControl; }
    static void SetWindStrengthOption(int iStrength) { s_iWindStrength = iStrength; }
    static void SetExitedPageViaEditCustom(bool bExited) { s_bExitedPageViaEditCustom = bExited; }

    static void Test_Reset();

private:
    struct Console;

    static inline unsigned int s_uRequestedDifficulty = 0;
    static inline unsigned int s_uSelectedDifficulty = 0;
    static inline int s_iFlowControl = 0;
    static inline int s_iWindStrength = 0;
    static inline bool s_bExitedPageViaEditCustom = false;
};
