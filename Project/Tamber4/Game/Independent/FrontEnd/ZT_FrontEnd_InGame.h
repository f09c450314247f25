#pragma once
// ZT_FrontEnd_InGame: the menus over a running level (pause page, loadout
// confirmation, end-of-game rank and experience). Placeholder until the
// in-game pages are built: the game core and the level-play states call
// these at their places and nothing happens yet; no page is ever open.
// Its console registration already runs the HUD's.
//
// Threads: main thread only.
class ZT_FrontEnd_InGame
{
public:
    // Every frame while a player is paused and the pause page is shut.
    static void RequestPauseMenu() {}
    static bool IsPauseMenuOpen() { return false; }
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

    // The in-game pages' console names: for now the HUD's, which the pages
    // read (registered once at late initialisation, removed at shut-down).
    static void AddCommands();
    static void AddVariables() {}
    static void RemoveCommandsAndVariables();

private:
    static inline int s_iPauseMenuPage = kiDefaultPauseMenuPage;
};
