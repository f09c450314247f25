#pragma once
// ZT_FrontEnd_InGame_GameOver: the console commands behind the game-over
// page (0x69E3FCCF) that opens when a level ends in failure.
//
// Threads: main thread only.

class ZT_FrontEnd_InGame_GameOver
{
public:
    static constexpr unsigned int kuQuitConfirmText = 0x82F836B2u;
    static constexpr unsigned int kuQuitConfirmFlags = 8;

    static void AddCommands();
    static void RemoveCommands();
    // The quit confirmation's action: back to the front end, and not as a
    // manual exit.
    static void GameOverGameExit();

    // The game-over subtitle's text id (0: none).
    static inline unsigned int s_uGameOverSubtitleTextHashID = 0;
};
