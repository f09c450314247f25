#pragma once
// Tolva_Physics_System: the rigid-body simulation. Its life cycle runs the
// ragdoll system's and the collision-effect reports'; the simulation itself
// is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Physics_System
{
public:
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Frame steps; empty until the system is built.
    static void Update() {}
    static void LateUpdateStart() {}
    static void LateUpdateEnd() {}
    static void DebuggingRender() {}
};
