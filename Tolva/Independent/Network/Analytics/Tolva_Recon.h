#pragma once
// Tolva_Recon: the analytics front. Only the entry points and the vocabulary
// that other systems already call exist so far; the front itself (batches,
// the session layer, the transport) is still to be built here. Until then a
// report is counted and its filler run, and nothing is queued.
//
// Threads: main thread only (the engine's life cycle and frame steps).

struct Tolva_Recon_Identifier
{
    char const* szName;
};

struct Tolva_Recon_Event
{
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT_UNLOCKED{"ACHIEVEMENT_UNLOCKED"};
};
struct Tolva_Recon_Param
{
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT{"ACHIEVEMENT"};
};
struct Tolva_Recon_Value
{
    static constexpr Tolva_Recon_Identifier xUNKNOWN{"UNKNOWN"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IOS{"IOS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IPADOS{"IPADOS"};
};

// The report being filled: each adder appends one field.
class Tolva_Recon_Report
{
public:
    bool AddStaticString(Tolva_Recon_Identifier const&, Tolva_Recon_Identifier const&) { return true; }
    bool AddInt(Tolva_Recon_Identifier const&, unsigned long long) { return true; }
};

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
