#pragma once
// Tolva_Font_System: fonts and text drawing. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Font_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
