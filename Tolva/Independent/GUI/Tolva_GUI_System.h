#pragma once
// Tolva_GUI_System: the light GUI layer. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_GUI_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void Render() {}
};
