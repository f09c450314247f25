#pragma once
// Tolva_NetLinkManager: the online link manager (the host initialises it after late initialisation). Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_NetLinkManager
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
