#pragma once
// Tolva_MaterialResponse_TextureLineManager: texture lines of the material responses. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_MaterialResponse_TextureLineManager
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
