#pragma once
// Tolva_Task_System: life-cycle entry points; the system itself is still to be built here.

class Tolva_Task_System
{
public:
    static void Reset() {}
    static void Shutdown() {}
};
