#pragma once
// Tolva_EntityClass_Registry: entity class identifiers and their factories. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_EntityClass_Registry
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
