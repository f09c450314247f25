#pragma once
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

// Tolva_Instance_System: instanced static geometry. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Message;

class Tolva_Instance_System
{
public:
    // Its messages from the network; empty until the system is built here.
    static void HandleMessage(Tolva_Message const*) {}
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
    static void RenderDecalTemplates() {}
    static void StartProcessingAfterStage1() {}
    static void FinishedRendering() {}
    // The nearest line-of-sight mesh of a placed instance within the
    // answer's distance; false with no instances placed (always, so far).
    static bool TestLOS(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*) { return false; }
};
