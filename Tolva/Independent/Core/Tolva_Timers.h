#pragma once
// Tolva_Timers: life-cycle entry points; the system itself is still to be built here.

class Tolva_Timers
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
