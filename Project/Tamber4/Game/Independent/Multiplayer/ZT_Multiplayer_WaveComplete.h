#pragma once
// ZT_Multiplayer_WaveComplete: the score list shown when a survival wave is
// complete. Placeholder until the match flow and scoreboard are built: the
// game mode starts the list afresh when a wave starts ending, which does
// nothing yet beyond counting the requests.
//
// Threads: main thread only.
class ZT_Multiplayer_WaveComplete
{
public:
    static void Clear() { ++s_uClears; }
    static unsigned int GetClearCount() { return s_uClears; }
    static void Test_Reset() { s_uClears = 0; }

private:
    static inline unsigned int s_uClears = 0;
};
