#pragma once
// Tolva_NetMsg_System: replicated network message types. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_NetMsg_System
{
public:
    static void Reset() {}
};
