#pragma once
// Tolva_Physics_System: the rigid-body simulation. Its life cycle runs the
// rigid-body instances' and the ragdoll system's; the step itself is still to
// be built here. Gravity pulls along its direction (default (0, 1, 0)); the
// game time scale physics applies is at most 1 and 0 while paused.
//
// Threads: main thread only (the engine's life cycle and frame steps); the
// getters may be read from the physics tasks.

class Tolva_AVector3;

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

    // The unit direction gravity pulls in.
    static const Tolva_AVector3& GetGravityDirection();
    static float GetGameTimeScale() { return s_fGameTimeScale; }
    // Values that are not finite are ignored; others are kept within 0..1.
    static void SetGameTimeScale(float fScale);
    // A vehicle-style actor may take only its vertical inverse inertia.
    static bool GetUseNewVehicleMethod() { return true; }

    static void Test_Reset() { s_fGameTimeScale = 1.0f; }

private:
    static inline float s_fGameTimeScale = 1.0f;
};
