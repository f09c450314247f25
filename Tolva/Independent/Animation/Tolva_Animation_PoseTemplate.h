#pragma once
// Tolva_Animation_PoseTemplate: pose templates. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Animation_PoseTemplate
{
public:
    // Once the common data has loaded.
    static void InitialiseFromBlueprints() {}
};
