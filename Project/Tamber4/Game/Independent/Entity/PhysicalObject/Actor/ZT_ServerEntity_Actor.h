#pragma once
// ZT_ServerEntity_Actor: the server half of an actor. Placeholder until the
// actor pair is built: the actors' box tree (refreshed by a frame step
// before the AI agents run, reset when a level ends) and the players' light
// values (a frame step) do nothing yet.
//
// Threads: main thread only (frame steps, the level-play states).
class ZT_ServerEntity_Actor
{
public:
    static void UpdateBVH() {}
    static void ResetBVH() {}
    static void UpdatePlayerLightValue() {}
};
