#pragma once
// Tolva_Recon: the analytics front. Engine and game code report an event
// (an identifier, a category 0-6, and a filler that adds the event's own
// fields to a Tolva_Recon_Report); the front asks the session layer
// (Tolva_Recon_Base) whether it may, writes the event into the open batch of
// a double buffer of two 16384-byte halves and flushes the batch to the
// HTTP transport when the session layer asks for it or the buffer is full.
// Tolva_Recon_Meta keeps the delivery counts the session reports back.
//
//   Tolva_Recon::Report(Tolva_Recon_Event::xACHIEVEMENT_UNLOCKED, 0,
//                       [&](Tolva_Recon_Report& rxReport) { rxReport.AddInt(Tolva_Recon_Param::xACHIEVEMENT, uId); });
//
// A batch is: header, array start, the static-parameters object, the event
// objects, array end, scrambled. An event that does not fit is taken out
// again whole; the batch is flushed and the event tried once more.
//
// Threads: main thread only (the engine's life cycle and frame steps).

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

#include <cstdint>

class Tolva_Recon_DoubleBuffer;
class Tolva_Recon_Transport_HTTP;
class Tolva_Recon_Writer_UBJSON;

// The categories (TOLVA_RECON_CATEGORY).
enum TOLVA_RECON_CATEGORY : unsigned int
{
    TOLVA_RECON_CATEGORY_CORE = 0,
    TOLVA_RECON_CATEGORY_GAME = 1,
    TOLVA_RECON_CATEGORY_LOBBY = 2,
    TOLVA_RECON_CATEGORY_COMM = 3,
    TOLVA_RECON_CATEGORY_META = 4,
    TOLVA_RECON_CATEGORY_AI = 5,
    TOLVA_RECON_CATEGORY_GAME_STATE = 6,
};

// Sixteen delivery counts: 1-7 since the last meta report, 8-14 since
// creation, 0 the creation time and 15 the events of the open batch.
class Tolva_Recon_Meta
{
public:
    enum WORD
    {
        WORD_CREATED = 0,
        WORD_REPORTED = 1,
        WORD_LOST = 2,
        WORD_NOT_READY = 3,
        WORD_BATCHES = 4,
        WORD_BATCHES_LOST = 5,
        WORD_BYTES = 6,
        WORD_RATE = 7,
        WORD_TOTAL_OFFSET = 7,
        WORD_IN_BATCH = 15,
    };

    explicit Tolva_Recon_Meta(unsigned int uCreationTime);
    ~Tolva_Recon_Meta();
    Tolva_Recon_Meta(Tolva_Recon_Meta const&) = delete;
    Tolva_Recon_Meta& operator=(Tolva_Recon_Meta const&) = delete;

    // A windowed word (1-6) and its since-creation twin (8-13) together.
    void Count(WORD eWord, uint32_t uAmount = 1);
    uint32_t Get(unsigned int uWord) const { return uWord < 16 ? m_auWords[uWord] : 0; }
    void Set(unsigned int uWord, uint32_t uValue)
    {
        if (uWord < 16)
            m_auWords[uWord] = uValue;
    }

    static void ReportEventSize(Tolva_Recon_Report& rxReport, unsigned int uSize);
    static void Report(Tolva_Recon_Report& rxReport);
    void UpdateDebugOutput() {}

    static inline Tolva_Recon_Meta* s_pxThis = nullptr;
    static inline bool s_bReportingEnabled = false;

private:
    uint32_t m_auWords[16] = {};
};

class Tolva_Recon
{
public:
    static constexpr unsigned int kuBufferSize = 16384;
    static constexpr unsigned int kuMaxRetries = 3;

    // Life cycle, run by the online link manager.
    static bool Initialise();
    static void Update();
    static void Shutdown();
    static void AddConsoleCmdsAndVars();
    static void UpdateDebugOutput() {}
    // Sends the open batch before the process ends.
    static void PreShutdown();

    // Queues a report of the event in the category; xFiller(Tolva_Recon_Report&)
    // adds its fields. True when the event is in the buffer.
    template <class F>
    static bool Report(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, F xFiller)
    {
        ++s_uStubReportCount;
        return ReportWith(rxEvent, uCategory, &RunFiller<F>, &xFiller);
    }
    static bool Report(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, decltype(nullptr))
    {
        ++s_uStubReportCount;
        return ReportWith(rxEvent, uCategory, nullptr, nullptr);
    }

    static bool CanReport(unsigned int uEventHash, unsigned int uCategory);
    static bool Flush();
    static bool StartBatch();
    static bool EndBatch();
    static bool AbortBatch();
    static void OnBaseStatusChange(int iState);
    static void OnBufferFlip();
    static void OnBufferUnlocked();

    static bool IsInitialised() { return s_bInitialised; }
    static unsigned int GetBatchRetries() { return s_uBatchRetries; }
    static Tolva_Recon_DoubleBuffer& GetBuffers();
    static Tolva_Recon_Writer_UBJSON& GetWriter();
    static Tolva_Recon_Transport_HTTP* GetTransport() { return s_pxTransport; }

    // Tests: drops the front without shutting it down (as a process that
    // ends) and empties both halves, unlocked.
    static void Test_Reset();

    // Calls of Report (whatever became of them).
    static inline unsigned s_uStubReportCount = 0;

private:
    using FillerFn = void (*)(void const* pFiller, Tolva_Recon_Report& rxReport);
    template <class F>
    static void RunFiller(void const* pFiller, Tolva_Recon_Report& rxReport)
    {
        // A fresh copy for each attempt, as the caller handed it over.
        F xCopy = *static_cast<F const*>(pFiller);
        xCopy(rxReport);
    }
    static bool ReportWith(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, FillerFn pfnFiller, void const* pFiller);
    static bool Internal_Report(Tolva_Recon_Identifier const& rxEvent, unsigned int uCategory, FillerFn pfnFiller,
                                void const* pFiller);
    static void CountReported();

    static inline bool s_bInitialised = false;
    static inline unsigned int s_uBatchRetries = 0;
    static inline Tolva_Recon_Transport_HTTP* s_pxTransport = nullptr;
};
