#pragma once
// Tolva_Render: the static render front end. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Render
{
public:
    static void Initialise() {}
    static void LateInitialise() {}
    static void Reset() {}
    static void EarlyShutdown() {}
    static void LateShutdown() {}
    // Submits what has been drawn so far.
    static void FlushDisplay() {}
};
