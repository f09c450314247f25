#pragma once
// ZT_GameMode_System: the 17 game modes (s_axGameModes, indexed by GameMode):
// each with its availability, its name (at most 32 bytes with the NUL) and
// its blueprint hash, and the rules read from that blueprint.
//
// The table is filled with the built-in rules at static start-up, so every
// lookup answers before Initialise; Initialise (the common-initialisation
// thread, after the shared archive's blueprints loaded) reads each mode's
// blueprint over them. Mode numbers come from lobby data and menus: every
// lookup refuses 17 and up.
//
//   ZT_GameMode const* pxRules = ZT_GameMode_System::GetGameMode(uMode); // null for 17 and up
//   unsigned int uMode = ZT_GameMode_System::FindGameModeByBPHash(uHash);  // 17 for none
//
// Threads: Initialise on the common-initialisation thread before the front
// end starts; everything else on the main thread.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

class ZT_GameMode_System
{
public:
    static constexpr unsigned int kuMenuTextPage = 0x0033155Fu; // "Menu"

    static void Initialise();
    // Built-in rules again (blueprints are gone with their archive).
    static void Shutdown();
    static void AddConsoleCmdsAndVars();
    static void RemoveConsoleCmdsAndVars();
    static bool IsInitialised() { return s_bInitialised; }

    // The mode's rules; null (with a console line) for 17 and up.
    static ZT_GameMode* GetGameMode(unsigned int uMode);
    // The mode whose blueprint hash matches; GAMEMODE_COUNT (17) for none and for 0.
    static unsigned int FindGameModeByBPHash(unsigned int uHash);
    // The mode's blueprint hash; 0 for 17 and up.
    static unsigned int GetGameModeBPHash(unsigned int uMode);
    // The mode's 32-byte name; "" for 17 and up.
    static char const* GetGameModeName(unsigned int uMode);
    // The "Menu" texts the blueprint names; "" when absent or for 17 and up.
    static wchar_t const* GetGameModeLocalisedName(unsigned int uMode);
    static wchar_t const* GetGameModeLocalisedNameShort(unsigned int uMode);
    static wchar_t const* GetGameModeLocalisedDescription(unsigned int uMode);
    // The available modes in mode order into pauModes (at most uCapacity);
    // answers how many there are.
    static unsigned int GetVisibleGameModes(unsigned int* pauModes, unsigned int uCapacity);

    static void Test_Reset();

private:
    static void SetUpBuiltIn();

    static ZT_GameMode s_axGameModes[GAMEMODE_COUNT];
    static bool const s_bBuiltInSetUp;
    static inline bool s_bInitialised = false;
};
