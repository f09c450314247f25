#pragma once
// ZT_FrontEnd_InGame: the menus over a running level (pause page, loadout
// confirmation, end-of-game rank and experience). Placeholder until the
// in-game pages are built: the game core and the level-play states call
// these at their places and nothing happens yet; no page is ever open.
// Its console registration already runs the HUD's.
//
// The HUD's overlay pages (scope, binoculars, radial menu, HUD, the common
// overlay page, the map and objectives) are only kept as open or shut: each
// request or release is recorded (GetOverlayCalls) and answers as a page
// that opens and closes at once. Stored widgets come from a table that
// tests fill (SetGUIMenuElement); the live program has none.
//
// Threads: main thread only.
#include <vector>

class Tolva_GUIMenu_Element_Base;
class Tolva_GUIMenu_Root;

enum STORED_WIDGETS : int
{
};
enum GUIMENU_ID : int
{
};

class ZT_FrontEnd_InGame
{
public:
    enum OverlayPage : int
    {
        PAGE_SCOPE = 0,
        PAGE_BINOCULARS,
        PAGE_RADIAL,
        PAGE_HUD,
        PAGE_OVERLAY_COMMON,
        PAGE_MAP_AND_OBJECTIVES,
        PAGE_COUNT
    };
    struct OverlayCall
    {
        OverlayPage ePage;
        bool bRequest;   // false: a release
        bool bImmediate; // releases only
    };

    // Every frame while a player is paused and the pause page is shut.
    static void RequestPauseMenu() {}
    static bool IsPauseMenuOpen() { return false; }
    static bool IsPauseMenuOpen(bool, bool) { return false; }

    // Overlay pages. Releases answer whether the page is gone (always, here).
    static void RequestScopeScreen(bool) { Request(PAGE_SCOPE); }
    static void RequestBinocularsScreen(bool) { Request(PAGE_BINOCULARS); }
    static void RequestRadialScreen(bool) { Request(PAGE_RADIAL); }
    // The HUD overlay also opens the level's HUD page ("HUDSample") when the
    // level has one.
    static void RequestHUDScreen(bool bImmediate);
    static void RequestOverlayCommonMenu() { Request(PAGE_OVERLAY_COMMON); }
    static bool ReleaseScopeScreen(bool bImmediate) { return Release(PAGE_SCOPE, bImmediate); }
    static bool ReleaseBinocularsScreen(bool bImmediate) { return Release(PAGE_BINOCULARS, bImmediate); }
    static bool ReleaseRadialScreen(bool bImmediate) { return Release(PAGE_RADIAL, bImmediate); }
    static bool ReleaseHUDScreen(bool bImmediate, bool);
    static bool ReleaseOverlayCommonMenu(bool bImmediate) { return Release(PAGE_OVERLAY_COMMON, bImmediate); }
    static bool ReleaseMapAndObjectivesScreen(bool bImmediate) { return Release(PAGE_MAP_AND_OBJECTIVES, bImmediate); }
    static bool IsScopeMenuOpen(bool, bool) { return s_abOpen[PAGE_SCOPE]; }
    static bool IsBinocularsMenuOpen(bool, bool) { return s_abOpen[PAGE_BINOCULARS]; }
    static bool IsRadialMenuOpen(bool, bool) { return s_abOpen[PAGE_RADIAL]; }
    static bool IsHUDOpen(bool, bool) { return s_abOpen[PAGE_HUD]; }
    static bool IsOverlayCommonMenuOpen() { return s_abOpen[PAGE_OVERLAY_COMMON]; }
    static bool IsMapAndObjectivesScreenOpen(bool, bool) { return s_abOpen[PAGE_MAP_AND_OBJECTIVES]; }
    static std::vector<OverlayCall> const& GetOverlayCalls() { return s_axOverlayCalls; }

    // A stored widget of an in-game page, or null.
    static Tolva_GUIMenu_Element_Base* GetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, bool bRequireOpen = false,
                                                        bool = false, bool bForceLookup = false);
    static void SetGUIMenuElement(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Element_Base* pxElement);
    // Any stored widget (a widget group, an element), or null.
    static Tolva_GUIMenu_Root* GetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage);
    static void SetGUIMenuWidget(STORED_WIDGETS eWidget, GUIMENU_ID ePage, Tolva_GUIMenu_Root* pxWidget);

    // Every page shut, no call recorded, no widget (tests only).
    static void Test_Reset();
    // The page the pause menu opens on; a loaded checkpoint sets the default.
    static constexpr int kiDefaultPauseMenuPage = 4;
    static void SetPauseMenuPage(int iPage) { s_iPauseMenuPage = iPage; }
    static int GetPauseMenuPage() { return s_iPauseMenuPage; }
    // At the start of the game time-scale update.
    static void UpdatePauseMenuState() {}
    // On entering the level-play loading and playing states.
    static void CacheCurrentMissionSettings() {}
    // On entering in game, and when a level starts loading.
    static void ConfirmLoadout() {}
    static void ClearLoadoutConfirmed() {}
    // At level end, a manual exit and a rotation after success.
    static void InitaliseEndGameRankAndXP() {}

    // The in-game pages' console names: for now the HUD's commands and
    // variables, which the pages read (registered once at late
    // initialisation, removed at shut-down).
    static void AddCommands();
    static void AddVariables();
    static void RemoveCommandsAndVariables();

private:
    static void Request(OverlayPage ePage)
    {
        s_abOpen[ePage] = true;
        s_axOverlayCalls.push_back({ePage, true, false});
    }
    static bool Release(OverlayPage ePage, bool bImmediate)
    {
        s_abOpen[ePage] = false;
        s_axOverlayCalls.push_back({ePage, false, bImmediate});
        return true;
    }

    static inline int s_iPauseMenuPage = kiDefaultPauseMenuPage;
    static inline bool s_abOpen[PAGE_COUNT] = {};
    static inline std::vector<OverlayCall> s_axOverlayCalls;
};
