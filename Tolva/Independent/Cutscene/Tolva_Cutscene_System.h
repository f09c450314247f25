#pragma once
// Tolva_Cutscene_System: in-engine cutscenes. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Cutscene_System
{
public:
    // Asks the running cutscenes to skip; empty until the system is built here.
    static void RequestSkipCutscenes() {}
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Update() {}
};
