#pragma once
// Tolva_Instance_System: instanced static geometry. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Instance_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void RenderDecalTemplates() {}
    static void StartProcessingAfterStage1() {}
    static void FinishedRendering() {}
};
