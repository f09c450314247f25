#pragma once
// Tolva_Random: life-cycle entry points; the system itself is still to be built here.

class Tolva_Random
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
