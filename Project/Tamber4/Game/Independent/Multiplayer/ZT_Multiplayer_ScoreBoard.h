#pragma once
// ZT_Multiplayer_ScoreBoard: the match's two teams of scores, the leaders
// and the longest shots. Placeholder until the match flow is built: the
// game core initialises it once the game's data is in (its columns follow
// the current game mode); the match flow's shut-down shuts it down. Neither
// does anything yet beyond counting.
//
// Threads: main thread (Initialise on the common initialisation's thread,
// before the main thread reads the game's data).
class ZT_Multiplayer_ScoreBoard
{
public:
    static void Initialise() { ++s_uInitialisations; }
    static void Shutdown() {}
    static unsigned int GetInitialisations() { return s_uInitialisations; }
    static void Test_Reset() { s_uInitialisations = 0; }

private:
    static inline unsigned int s_uInitialisations = 0;
};
