#pragma once
// Tolva_Movement_System: moves of physical objects. Frame step only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Movement_System
{
public:
    // Frame step; empty until the system is built.
    static void DeferredUpdate() {}
};
