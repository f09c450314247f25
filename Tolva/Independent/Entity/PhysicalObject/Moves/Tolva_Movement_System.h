#pragma once
// Tolva_Movement_System: moves of physical objects. Frame step only; the system itself is still to be built here.

class Tolva_Movement_System
{
public:
    // Frame step; empty until the system is built.
    static void DeferredUpdate() {}
};
