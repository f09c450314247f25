#pragma once
// Tolva_Backend: chooses, starts and owns the online backend.
//
// EarlyInitialise (the engine's early initialisation) tries the class hashes
// of the priority list in order; the first backend that the factory makes,
// that gets its single-instance lock (when it needs one) and whose
// Initialise answers true is kept. None: false, and the engine shuts down.
// The list holds the platform backend and the development backend (first
// with the command-line switch "lan").
//
// Threads: EarlyInitialise on the early-initialisation task, everything else
// on the main thread; never two at once.
class Tolva_Backend_API;

class Tolva_Backend
{
public:
    static constexpr unsigned kuPlatformBackendHash = 0xCAFBB734u;
    // Name hash of "development".
    static constexpr unsigned kuDevelopmentBackendHash = 0xF2999D3Bu;

    struct BackendPriorityList
    {
        static constexpr unsigned kuCapacity = 6;
        unsigned uCount = 0;
        unsigned auHashes[kuCapacity] = {};

        // Ignored when the list is full.
        void Add(unsigned uHash);
        // 0 outside the list.
        unsigned Get(unsigned uIndex) const;
    };

    static bool EarlyInitialise();
    // Fills the list unless it has entries already.
    static void GeneratePriorityList();
    static bool CreateBackend(unsigned uClassHash);
    static void DestroyBackend();
    static void LateInitialise();
    static void Update();
    static void Shutdown();
    static bool IsInitialised() { return s_bInitialised; }
    static bool IsOverlayActive();
    static char const* GetBackendName() { return ""; }
    static char const* GetBackendIdentifier();
    // 0 without a backend.
    static unsigned GetBackendHash();
    static void AddConsoleCmdsAndVars() {}
    static void UpdateDebugOutput() {}

    class Restricted
    {
    public:
        // 0 without a backend.
        static unsigned GetNetworkAPI();
    };

    // Platform half.
    static bool Platform_CreateSingleInstanceMutex();
    static void Platform_DestroySingleInstanceMutex();

    static BackendPriorityList s_xBackendPriorityList;
    static Tolva_Backend_API* s_pxBackend;
    static bool s_bInitialised;
};
