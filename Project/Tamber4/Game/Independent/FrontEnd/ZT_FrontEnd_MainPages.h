#pragma once
// The main menu (ZT_FrontEnd_Main), the start page (ZT_FrontEnd_Start), the
// network error page (ZT_FrontEnd_NetworkError) and the co-op page's choices
// (ZT_FrontEnd_Coop), which the lobby's co-op game creation reads. Each
// registers the console names its page's widgets call (from
// ZT_FrontEnd_SPMenus); what they ask of other systems goes through
// ZT_FrontEnd_SPMenus_Neighbours.
//
// Threads: main thread.

class ZT_FrontEnd_Main
{
public:
    static constexpr unsigned int kuHighestGameMode = 16;
    static constexpr unsigned int kuConnectionPage = 0x67526701u;

    static void AddCommands();
    // The main menu opens: single-player campaign settings.
    static void Initialise();
    static void OnSurvivalModeSelected();
    static bool IsCoopMultiplayer() { return s_bCoopMultiplayer; }
    static void Test_Reset() { s_bCoopMultiplayer = false; }

private:
    struct Console;
    static inline bool s_bCoopMultiplayer = false;
};

class ZT_FrontEnd_Start
{
public:
    static void AddConsoleCmdsAndVars();
    // Cleared each time the title state is entered.
    static void ClearControllerSelected() { s_bIsControllerSelected = false; }

private:
    static inline bool s_bIsControllerSelected = false;
};

class ZT_FrontEnd_NetworkError
{
public:
    static constexpr unsigned int kuOfflineMultiplayerPage = 0xC0D6DF5Au;
    static constexpr unsigned int kuTitlePage = 0x42F0E8A4u;

    static void AddCommands();
    static void OnContinuePressed();
};

class ZT_FrontEnd_Coop
{
public:
    static void AddCommands();
    static void AddVars();
    static void Initialise();
    // Back to the first mission, the variable's upper bound kept within a
    // list of that many missions.
    static void ResetMapIndex(unsigned int uMissions);

    static int GetGameModeIndex() { return s_iGameModeIndex; }
    static int GetMapIndex() { return s_iMapIndex; }
    static int GetDifficultyIndex() { return s_iDifficultyIndex; }
    static bool IsPrivateLobby() { return s_bPrivateLobby; }
    static void Test_Reset();

private:
    friend class ZT_FrontEnd_Lobby_Create; // keeps the page's selections in step
    friend class ZT_FrontEnd_Lobby2; // the co-op continue refresh sets the map and difficulty rows
    struct Console;
    static inline int s_iGameModeIndex = 0;
    static inline bool s_bGameModeChanged = false;
    static inline int s_iMapIndex = 0;
    static inline int s_iDifficultyIndex = 0;
    static inline bool s_bPrivateLobby = false;
};
