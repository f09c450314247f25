#pragma once
// Tolva_FileAccess: life-cycle entry points; the system itself is still to be built here.

class Tolva_FileAccess
{
public:
    static void Initialise() {}
    static void Shutdown() {}
    static bool IsInitialised() { return false; }
};
