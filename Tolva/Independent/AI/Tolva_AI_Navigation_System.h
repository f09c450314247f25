#pragma once
// Tolva_AI_Navigation_System: AI navigation. Life cycle and the waypointing
// settings the level's chunks fill; the waypoint graph is still to be built
// here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_AI_Navigation_System
{
public:
    static void Initialise() {}
    // Back to the defaults of a level with no waypointing settings.
    static void Reset() { s_fMaxWaypointRadius = 0.0f; }
    static void Shutdown() { Reset(); }
    // Frame steps; empty until the system is built.
    static void Update() {}

    // The largest waypoint radius (from the "WPSG" chunk).
    static inline float s_fMaxWaypointRadius = 0.0f;
};
