#pragma once
// Tolva_Recon: the analytics front. Only the entry points, the vocabulary
// that other systems already use and the report's field writers exist so
// far; the front itself (batches, the session layer, the transport) is still
// to be built here. Until then a report is counted and its filler run on a
// report with nowhere to write (each field counts as failed), and nothing is
// queued.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

class Tolva_Recon
{
public:
    // Life cycle, run by the online link manager (the front is still to come).
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
    static void AddConsoleCmdsAndVars() {}

    // Prepares the analytics transport for the end of the process.
    static void PreShutdown() {}

    // Queues a report of the event in the category; xFiller(Tolva_Recon_Report&)
    // adds its fields. True when the event is in the buffer.
    template <class F>
    static bool Report(Tolva_Recon_Identifier const&, unsigned, F xFiller)
    {
        ++s_uStubReportCount;
        Tolva_Recon_Report xReport;
        xFiller(xReport);
        return false;
    }

    static inline unsigned s_uStubReportCount = 0;
};
