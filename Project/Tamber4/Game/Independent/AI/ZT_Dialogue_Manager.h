#pragma once
// ZT_Dialogue_Manager: the AI's spoken lines of a mission. Placeholder until
// AI dialogue is built: the level-play states start it with a level's
// players, reset it with the level and shut it down when the level ends;
// none of it does anything yet.
//
// Threads: main thread only.
class ZT_Dialogue_Manager
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
