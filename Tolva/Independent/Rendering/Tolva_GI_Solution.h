#pragma once
// Tolva_GI_Solution: the irradiance solution. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GI_Solution
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
