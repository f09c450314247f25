#pragma once
// Tolva_Recon: the analytics front. Life-cycle entry points only; the system itself is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps).

class Tolva_Recon
{
public:
    // Prepares the analytics transport for the end of the process.
    static void PreShutdown() {}
};
