#pragma once
// ZT_MapRotation: the maps a multiplayer host plays in turn: up to 64
// slots, each a level of a game mode with optional time and score limits
// (-1: keep the previous map's). Driven through the "MapRotation." console
// commands (typed, or run by menu data to fill list boxes); choosing a slot
// asks the lobby logic (ZT_Settings_Neighbours) for map, mode and limits.
// It also owns the game modes' abbreviations ("TDM", "CTF", ...).
//
//   ZT_MapRotation::AddMapToRotation(L"Harbour", GAMEMODE_TEAM_DEATHMATCH, -1, -1, 2);
//   Tolva_CommandConsole::Execute(L"MapRotation.AddMap \"Harbour\" TDM TL=10");
//
// Threads: main thread only.
class ZT_MapRotation
{
public:
    static constexpr unsigned int kuMaxSlots = 64;
    static constexpr unsigned int kuNameChars = 128;

    struct Slot
    {
        unsigned char ucGameMode = 0;
        int iTimeLimit = 0;
        int iScoreLimit = 0;
        unsigned char ucNumOfTeams = 0;
        wchar_t awcLevelName[kuNameChars] = {};
    };

    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();

    static bool AddMapToRotation(wchar_t const* wszName, unsigned char ucMode, unsigned int uTimeLimit, unsigned int uScoreLimit,
                                 unsigned char ucTeams);
    static void RotateMap();
    // Selects the slot (as "MapRotation.RotateMapIndex" with an argument).
    static bool RotateMapIndex(unsigned int uIndex);
    static void RemoveMapRotationSlot(unsigned int uIndex);
    static void ResetMapRotations() { s_uNumMapsInRotation = 0; }

    static wchar_t const* GetMapRotationLocalisedName(unsigned int uIndex);
    static unsigned int GetMapRotationGameMode(unsigned int uIndex);
    static int GetMapRotationTimeLimit(unsigned int uIndex);
    static int GetMapRotationScoreLimit(unsigned int uIndex);
    static unsigned int GetMapRotationNumOfTeams(unsigned int uIndex);
    static unsigned int GetMapRotationLevelHash(unsigned int uIndex);

    // "" above 16.
    static char const* GetGameModeAbbreviatedName(unsigned int uMode);
    // A prefix match ignoring case; an unavailable mode or no match gives 14.
    static unsigned int GetGameModeFromAbbreviatedName(char const* szText);

    static unsigned int GetNumMapsInRotation() { return s_uNumMapsInRotation; }
    static unsigned int GetCurrentMapInRotation() { return s_uCurrentMapInRotation; }
    static inline bool s_bMapIndexSetByUser = false;

    static void Test_Reset();

private:
    static Slot s_axMapRotationSlots[kuMaxSlots];
    static inline unsigned int s_uNumMapsInRotation = 0;
    static inline unsigned int s_uCurrentMapInRotation = 0;
};
