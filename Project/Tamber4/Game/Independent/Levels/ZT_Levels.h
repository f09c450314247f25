#pragma once
// ZT_Levels: the level list and the level filters of each game mode.
// Placeholder until the level list is built: the start-up's common
// initialisation builds the list (nothing yet), and the level-play states
// make the running level's grouping the mode's active filter when playing
// starts (nothing yet).
//
// Threads: Initialise on the common-initialisation thread before the front
// end starts; the rest main thread.
class ZT_Levels
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static void SetActiveFilterFromCurrentLevel() {}
};
