#pragma once
// ZT_Core_FrontEndCalls: the places where the game core's and the
// level-play states' life cycles reach the in-game menus (ZT_FrontEnd_InGame)
// and the depth-of-field focus distances the menus and cutscenes set. Each
// state makes one call here; what it passes on is in the function's comment.
//
// Threads: main thread only.

class ZT_Core_FrontEndCalls
{
public:
    // The level-play loading state's enter: the loadout is to be confirmed
    // again, the mission's settings are cached.
    static void OnLevelLoadingEnter();
    // The playing state's enter: the mission's settings are cached.
    static void OnPlayingEnter();
    // The core's in-game state's enter: the loadout is confirmed and the
    // collectible catalogue built.
    static void OnInGameEnter();
    // The core's in-game state's exit, after the game's shut-down: the
    // catalogue goes, the stored widgets and the pause page's state are
    // cleared for the next level.
    static void OnInGameExit();
    // Each in-game frame: while a player is paused and the pause page is
    // shut, the page is asked for (the player input handler's non-game
    // input step opens the frame's page requests).
    static void OnInGameFrame();
    // The level-play end-game state's enter: the frame's page requests go;
    // a failure opens the game-over page, a success the credits (shown only
    // at the campaign's end).
    static void OnEndGameEnter();
    // The start of the game time-scale update.
    static void OnUpdateGameTimeScale();
    // A level ends, the player leaves it by hand, or the next map comes
    // after a level was won: the end-of-game rank and experience start.
    static void OnLevelEnd();
    static void OnManualExit();
    static void OnRotate();

    static void SetDoFFocusDistances(unsigned uEffect, float const (&afDistances)[4]);
    static bool GetDoFFocusDistances(unsigned uEffect, float (&rafDistances)[4]);
    static void Test_Reset();
};
