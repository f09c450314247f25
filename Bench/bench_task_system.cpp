// Worker pool costs, side by side with oneTBB in the same run.
//
// Pool rows ("Pool_<case>_<pool>/threads:N") give both pools the same number
// of threads N, the waiting thread included: Tolva gets N − 1 workers,
// oneTBB a global_control limit of N. Each thread count's rows stand next to
// each other. Cases:
//   - EmptyTasks: submitting and completing 1000 empty tasks (cost per task);
//   - ParallelFor1M: a memory-bound parallel for over 1M floats;
//   - ParallelForCompute: a compute-bound parallel for (64K items, a few
//     hundred cycles each).
// Floor rows ("Pool_<case>_Floor/threads:N") run the two parallel fors with
// the least any pool could spend on them: N − 1 threads that spin between
// rounds, a fixed split into N contiguous runs of batches, a spinning join.
// Shared rows ("Shared_<case>_<pool>/threads:N", N the number of pinned
// cores) run the same cases while a busy thread of the program spins on one
// of those cores, as another program (or the system, on a phone) would: it
// starts before the timed loop and stops after it. Next to them,
// "Shared_EmptyTasks_Inline/threads:1" runs the empty tasks on the waiting
// thread alone beside the same busy thread: the floor for a pool that hands
// none of that work over. "Shared_EmptyTasks_Floor/threads:1" is the least
// any queue of entries costs there: the waiting thread pushes the 1000
// entries into a ring with one atomic add each, then takes each back with
// one compare-and-swap and runs it (no completion state, no other thread).
// With at most one worker the engine runs every task on its submitter; those
// configurations are reported apart ("Inline_<case>/threads:N") as the cost
// of running inline, next to a plain serial loop, and not set against a pool
// that hands work to other threads.
//
// The program pins itself (and so every thread it starts) to a core set
// before any pool starts: --cores=LIST (for example 0-3 or 2,4,6-7), or
// else the first eight processors it may run on. The "cores" counter and the
// context give the set's size; rows with more threads than cores share them.
// Allocations made while submitting are counted (replaced operator new) and
// must stay at zero.
#include "Tolva/Independent/Core/Threads/Tolva_CpuPause.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#if TOLVA_BENCH_HAVE_TBB
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>
#endif

namespace bench_task_system
{
std::atomic<uint64_t> g_uAllocations{0};

// Out of line, so that the compiler does not pair the inlined free with the
// replaced operator new and warn about a mismatch.
[[gnu::noinline]] void Release(void* p) { std::free(p); }
}

void* operator new(std::size_t uSize)
{
    bench_task_system::g_uAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(uSize ? uSize : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t uSize) { return operator new(uSize); }
void* operator new(std::size_t uSize, std::nothrow_t const&) noexcept
{
    bench_task_system::g_uAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(uSize ? uSize : 1);
}
void* operator new[](std::size_t uSize, std::nothrow_t const& xTag) noexcept { return operator new(uSize, xTag); }
void operator delete(void* p) noexcept { bench_task_system::Release(p); }
void operator delete[](void* p) noexcept { bench_task_system::Release(p); }
void operator delete(void* p, std::size_t) noexcept { bench_task_system::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { bench_task_system::Release(p); }

namespace bench_task_system
{
constexpr int kTasksPerRound = 1000;
constexpr unsigned kItems = 1u << 20;
constexpr unsigned kBatch = 4096;
constexpr unsigned kComputeItems = 1u << 16;
constexpr unsigned kComputeBatch = 256;
constexpr unsigned kComputeSteps = 48;

unsigned g_uCores = 0;
int g_iBusyCore = -1;   // the last pinned core: where a Shared row's busy thread runs

// Empty tasks that ran on the thread that submitted and waits for them (the
// rest ran on workers): a pool whose workers do not keep up shows a high share.
thread_local bool tl_bWaiter = false;
std::atomic<uint64_t> g_uRunOnWaiter{0};
void EmptyFunction()
{
    if (tl_bWaiter)
        g_uRunOnWaiter.fetch_add(1, std::memory_order_relaxed);
}

void Describe(benchmark::State& xState, double fThreads)
{
    xState.counters["threads"] = fThreads;
    xState.counters["cores"] = static_cast<double>(g_uCores);
}

struct PoolScope
{
    explicit PoolScope(benchmark::State const& xState)
    {
        Tolva_Task_System::InitialiseForHardwareThreads(static_cast<unsigned>(xState.range(0)));
    }
    ~PoolScope() { Tolva_Task_System::Shutdown(); }
    static double Threads() { return static_cast<double>(Tolva_Task_System::GetNumberOfWorkerThreads() + 1); }
};

// A thread that keeps one pinned core busy for its lifetime, at the same
// scheduling class as the pool's threads.
class BusyThread
{
public:
    BusyThread()
    {
        m_xThread = std::thread([this] {
            cpu_set_t xSet;
            CPU_ZERO(&xSet);
            CPU_SET(g_iBusyCore, &xSet);
            pthread_setaffinity_np(pthread_self(), sizeof xSet, &xSet);
            m_bRunning.store(true, std::memory_order_release);
            uint64_t uSpins = 0;
            while (!m_bStop.load(std::memory_order_relaxed))
                benchmark::DoNotOptimize(++uSpins);
        });
        while (!m_bRunning.load(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~BusyThread()
    {
        m_bStop.store(true, std::memory_order_relaxed);
        m_xThread.join();
    }

private:
    std::atomic<bool> m_bRunning{false};
    std::atomic<bool> m_bStop{false};
    std::thread m_xThread;
};

// A case run with a busy thread on one of the cores.
template <void (*pfnCase)(benchmark::State&)>
void Shared(benchmark::State& xState)
{
    BusyThread xBusy;
    pfnCase(xState);
}

// ---------------------------------------------------------------------------
// Bodies

struct ArrayData
{
    std::vector<float> afIn;
    std::vector<float> afOut;
};

ArrayData& Data()
{
    static ArrayData ls_xData{std::vector<float>(kItems, 1.0f), std::vector<float>(kItems, 0.0f)};
    return ls_xData;
}

// Memory-bound: one multiply-add per float read and written.
void ScaleBatch(unsigned uStart, unsigned uCount, unsigned, void* pUser)
{
    ArrayData* pxData = static_cast<ArrayData*>(pUser);
    float const* pfIn = pxData->afIn.data();
    float* pfOut = pxData->afOut.data();
    for (unsigned i = uStart; i < uStart + uCount; ++i)
        pfOut[i] = pfIn[i] * 1.5f + 0.25f;
}

// Compute-bound: a chain of dependent divisions and square roots per item.
void ComputeBatch(unsigned uStart, unsigned uCount, unsigned, void* pUser)
{
    ArrayData* pxData = static_cast<ArrayData*>(pUser);
    float const* pfIn = pxData->afIn.data();
    float* pfOut = pxData->afOut.data();
    for (unsigned i = uStart; i < uStart + uCount; ++i)
    {
        float fValue = pfIn[i] + static_cast<float>(i & 255) * 0.01f;
        for (unsigned uStep = 0; uStep < kComputeSteps; ++uStep)
            fValue = std::sqrt(fValue * fValue + 1.0f) / (1.0f + 0.001f * fValue);
        pfOut[i] = fValue;
    }
}

// ---------------------------------------------------------------------------
// Tolva

void RunEmptyTasks(benchmark::State& xState)
{
    std::vector<std::unique_ptr<Tolva_Task_Function>> axTasks;
    for (int i = 0; i < kTasksPerRound; ++i)
        axTasks.push_back(std::make_unique<Tolva_Task_Function>(0, &EmptyFunction));
    for (auto& pxTask : axTasks)   // one warm-up round
        Tolva_Task_System::SubmitTask(pxTask.get());
    for (auto& pxTask : axTasks)
        pxTask->YieldUntilTaskFinished(true);

    // Counted around the pool's own calls only (the benchmark library may
    // allocate between iterations).
    uint64_t uAllocations = 0;
    tl_bWaiter = true;
    g_uRunOnWaiter.store(0, std::memory_order_relaxed);
    for (auto _ : xState)
    {
        uint64_t const uBefore = g_uAllocations.load(std::memory_order_relaxed);
        for (auto& pxTask : axTasks)
            Tolva_Task_System::SubmitTask(pxTask.get());
        for (auto& pxTask : axTasks)
            pxTask->YieldUntilTaskFinished(true);
        uAllocations += g_uAllocations.load(std::memory_order_relaxed) - uBefore;
    }
    tl_bWaiter = false;
    xState.SetItemsProcessed(xState.iterations() * kTasksPerRound);
    xState.counters["on_waiter"] = static_cast<double>(g_uRunOnWaiter.load(std::memory_order_relaxed)) /
                                   static_cast<double>(xState.iterations() * kTasksPerRound);
    xState.counters["allocs_per_task"] =
        static_cast<double>(uAllocations) / static_cast<double>(xState.iterations() * kTasksPerRound);
    if (uAllocations)
        xState.SkipWithError("submitting tasks allocated memory");
}

void RunArray(benchmark::State& xState, unsigned uItems, unsigned uBatch, Tolva_Task_Array::BatchFunction pfnBatch)
{
    Tolva_Task_Array xTask(0, uItems, uBatch, pfnBatch, &Data());
    for (auto _ : xState)
    {
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(true);
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * uItems);
}

void BM_Tolva_EmptyTasks(benchmark::State& xState)
{
    PoolScope xPool(xState);
    RunEmptyTasks(xState);
    Describe(xState, PoolScope::Threads());
}

void BM_Tolva_ParallelFor1M(benchmark::State& xState)
{
    PoolScope xPool(xState);
    RunArray(xState, kItems, kBatch, &ScaleBatch);
    Describe(xState, PoolScope::Threads());
}

void BM_Tolva_ParallelForCompute(benchmark::State& xState)
{
    PoolScope xPool(xState);
    RunArray(xState, kComputeItems, kComputeBatch, &ComputeBatch);
    Describe(xState, PoolScope::Threads());
}

// The floor's ring: the atomic push and pop of a shared queue and nothing else
// (a cost model for one thread: it is not safe for concurrent producers).
struct FloorRing
{
    static constexpr unsigned kCapacity = 1024;
    alignas(64) std::atomic<uint64_t> m_uTail{0};
    alignas(64) std::atomic<uint64_t> m_uHead{0};
    alignas(64) std::atomic<void (*)()> m_apfnEntries[kCapacity] = {};

    void Push(void (*pfnEntry)())
    {
        uint64_t const uPosition = m_uTail.fetch_add(1, std::memory_order_seq_cst);
        m_apfnEntries[uPosition & (kCapacity - 1)].store(pfnEntry, std::memory_order_release);
    }
    void (*Pop())()
    {
        uint64_t uHead = m_uHead.load(std::memory_order_relaxed);
        while (uHead != m_uTail.load(std::memory_order_acquire))
        {
            void (*pfnEntry)() = m_apfnEntries[uHead & (kCapacity - 1)].load(std::memory_order_acquire);
            if (m_uHead.compare_exchange_weak(uHead, uHead + 1, std::memory_order_seq_cst))
                return pfnEntry;
        }
        return nullptr;
    }
};

void BM_Floor_EmptyTasks(benchmark::State& xState)
{
    static_assert(kTasksPerRound <= static_cast<int>(FloorRing::kCapacity), "one round fits the ring");
    auto pxRing = std::make_unique<FloorRing>();
    tl_bWaiter = true;
    g_uRunOnWaiter.store(0, std::memory_order_relaxed);
    for (auto _ : xState)
    {
        for (int i = 0; i < kTasksPerRound; ++i)
            pxRing->Push(&EmptyFunction);
        while (void (*pfnEntry)() = pxRing->Pop())
            pfnEntry();
    }
    tl_bWaiter = false;
    xState.SetItemsProcessed(xState.iterations() * kTasksPerRound);
    xState.counters["on_waiter"] = static_cast<double>(g_uRunOnWaiter.load(std::memory_order_relaxed)) /
                                   static_cast<double>(xState.iterations() * kTasksPerRound);
    Describe(xState, 1.0);
}

// The least a parallel for over N threads costs: N − 1 helper threads that
// spin on a round counter (they never sleep while the row runs), a fixed
// split of the batches into N contiguous runs, one per thread (the waiting
// thread takes the first), each batch called with its own bounds as the
// pool calls it, and a join that spins on a count. No queue, no claims, no
// balancing: the work itself and the least hand-over any pool needs. (Waits
// that last long give the processor up, so that a preempted helper can run.)
class FloorFor
{
public:
    FloorFor(unsigned uThreads, unsigned uItems, unsigned uBatch, Tolva_Task_Array::BatchFunction pfnBatch)
        : m_uThreads(uThreads ? uThreads : 1), m_uItems(uItems), m_uBatch(uBatch), m_pfnBatch(pfnBatch)
    {
        for (unsigned i = 1; i < m_uThreads; ++i)
            m_axHelpers.emplace_back([this, i] { HelperLoop(i); });
    }
    ~FloorFor()
    {
        m_bStop.store(true, std::memory_order_release);
        for (std::thread& xHelper : m_axHelpers)
            xHelper.join();
    }
    void Run()
    {
        m_uDone.store(0, std::memory_order_relaxed);
        m_uRound.fetch_add(1, std::memory_order_release);
        RunShare(0);
        for (unsigned uLooks = 0; m_uDone.load(std::memory_order_acquire) != m_uThreads - 1; ++uLooks)
            Pause(uLooks);
    }

private:
    // Spins; after a long wait (a thread it waits for was preempted, on a
    // machine shared with other programs) it lets the others on its core run.
    static void Pause(unsigned uLooks)
    {
        if (uLooks < 4096)
            Tolva_CpuPause();
        else
            std::this_thread::yield();
    }
    void HelperLoop(unsigned uIndex)
    {
        uint64_t uSeen = 0;
        for (;;)
        {
            uint64_t uRound = m_uRound.load(std::memory_order_acquire);
            for (unsigned uLooks = 0; uRound == uSeen; ++uLooks)
            {
                if (m_bStop.load(std::memory_order_acquire))
                    return;
                Pause(uLooks);
                uRound = m_uRound.load(std::memory_order_acquire);
            }
            uSeen = uRound;
            RunShare(uIndex);
            m_uDone.fetch_add(1, std::memory_order_release);
        }
    }
    void RunShare(unsigned uIndex)
    {
        uint64_t const uBatches = (uint64_t(m_uItems) + m_uBatch - 1) / m_uBatch;
        uint64_t const uEnd = uBatches * (uIndex + 1) / m_uThreads;
        for (uint64_t uBatch = uBatches * uIndex / m_uThreads; uBatch < uEnd; ++uBatch)
        {
            unsigned const uStart = static_cast<unsigned>(uBatch * m_uBatch);
            unsigned const uLeft = m_uItems - uStart;
            m_pfnBatch(uStart, uLeft < m_uBatch ? uLeft : m_uBatch, m_uItems, &Data());
        }
    }

    unsigned const m_uThreads;
    unsigned const m_uItems;
    unsigned const m_uBatch;
    Tolva_Task_Array::BatchFunction const m_pfnBatch;
    alignas(64) std::atomic<uint64_t> m_uRound{0};
    alignas(64) std::atomic<unsigned> m_uDone{0};
    std::atomic<bool> m_bStop{false};
    std::vector<std::thread> m_axHelpers;
};

void RunFloorFor(benchmark::State& xState, unsigned uItems, unsigned uBatch, Tolva_Task_Array::BatchFunction pfnBatch)
{
    unsigned const uThreads = static_cast<unsigned>(xState.range(0));
    FloorFor xFloor(uThreads, uItems, uBatch, pfnBatch);
    for (auto _ : xState)
    {
        xFloor.Run();
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * uItems);
    Describe(xState, static_cast<double>(uThreads));
}

void BM_Floor_ParallelFor1M(benchmark::State& xState) { RunFloorFor(xState, kItems, kBatch, &ScaleBatch); }
void BM_Floor_ParallelForCompute(benchmark::State& xState)
{
    RunFloorFor(xState, kComputeItems, kComputeBatch, &ComputeBatch);
}

void BM_Serial_For1M(benchmark::State& xState)
{
    for (auto _ : xState)
    {
        ScaleBatch(0, kItems, kItems, &Data());
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * kItems);
    Describe(xState, 1.0);
}

void BM_Serial_ForCompute(benchmark::State& xState)
{
    for (auto _ : xState)
    {
        ComputeBatch(0, kComputeItems, kComputeItems, &Data());
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * kComputeItems);
    Describe(xState, 1.0);
}

// ---------------------------------------------------------------------------
// oneTBB

#if TOLVA_BENCH_HAVE_TBB
struct TBBScope
{
    explicit TBBScope(benchmark::State const& xState)
        : m_xControl(oneapi::tbb::global_control::max_allowed_parallelism, static_cast<size_t>(xState.range(0)))
    {
    }
    static double Threads()
    {
        return static_cast<double>(
            oneapi::tbb::global_control::active_value(oneapi::tbb::global_control::max_allowed_parallelism));
    }
    oneapi::tbb::global_control m_xControl;
};

void BM_TBB_EmptyTasks(benchmark::State& xState)
{
    TBBScope xScope(xState);
    oneapi::tbb::task_group xGroup;
    for (auto _ : xState)
    {
        for (int i = 0; i < kTasksPerRound; ++i)
            xGroup.run([] {});
        xGroup.wait();
    }
    xState.SetItemsProcessed(xState.iterations() * kTasksPerRound);
    Describe(xState, TBBScope::Threads());
}

template <void (*pfnBatch)(unsigned, unsigned, unsigned, void*)>
void RunTBBFor(benchmark::State& xState, unsigned uItems)
{
    TBBScope xScope(xState);
    for (auto _ : xState)
    {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<unsigned>(0, uItems),
                                  [uItems](oneapi::tbb::blocked_range<unsigned> const& xRange) {
                                      pfnBatch(xRange.begin(), xRange.end() - xRange.begin(), uItems, &Data());
                                  });
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * uItems);
    Describe(xState, TBBScope::Threads());
}

void BM_TBB_ParallelFor1M(benchmark::State& xState) { RunTBBFor<&ScaleBatch>(xState, kItems); }
void BM_TBB_ParallelForCompute(benchmark::State& xState) { RunTBBFor<&ComputeBatch>(xState, kComputeItems); }
#endif

// ---------------------------------------------------------------------------
// Pinning and registration

// "0-3,6" → CPU numbers; false on anything else.
bool ParseCores(char const* szList, cpu_set_t& xSet)
{
    CPU_ZERO(&xSet);
    char const* p = szList;
    while (*p)
    {
        char* pEnd = nullptr;
        long const iFirst = std::strtol(p, &pEnd, 10);
        if (pEnd == p || iFirst < 0 || iFirst >= CPU_SETSIZE)
            return false;
        long iLast = iFirst;
        p = pEnd;
        if (*p == '-')
        {
            iLast = std::strtol(p + 1, &pEnd, 10);
            if (pEnd == p + 1 || iLast < iFirst || iLast >= CPU_SETSIZE)
                return false;
            p = pEnd;
        }
        for (long i = iFirst; i <= iLast; ++i)
            CPU_SET(static_cast<int>(i), &xSet);
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
    return CPU_COUNT(&xSet) > 0;
}

// Pins the process to the cores asked for (or the first eight it may use);
// false when the list is bad or refused.
bool PinToCores(char const* szList)
{
    cpu_set_t xSet;
    if (szList)
    {
        if (!ParseCores(szList, xSet))
            return false;
    }
    else
    {
        cpu_set_t xAllowed;
        if (sched_getaffinity(0, sizeof xAllowed, &xAllowed) != 0)
            return false;
        CPU_ZERO(&xSet);
        for (int i = 0, iTaken = 0; i < CPU_SETSIZE && iTaken < 8; ++i)
            if (CPU_ISSET(i, &xAllowed))
            {
                CPU_SET(i, &xSet);
                ++iTaken;
            }
    }
    if (sched_setaffinity(0, sizeof xSet, &xSet) != 0)
        return false;
    g_uCores = static_cast<unsigned>(CPU_COUNT(&xSet));
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &xSet))
            g_iBusyCore = i;
    std::string sCores;
    for (int i = 0; i < CPU_SETSIZE; ++i)
        if (CPU_ISSET(i, &xSet))
        {
            if (!sCores.empty())
                sCores += ',';
            sCores += std::to_string(i);
        }
    benchmark::AddCustomContext("pinned_cores", sCores);
    return true;
}

void Register(char const* szName, void (*pfnRun)(benchmark::State&), int iThreads)
{
    benchmark::RegisterBenchmark(szName, pfnRun)
        ->Arg(iThreads)
        ->ArgName("threads")
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

void RegisterAll()
{
    // Inline: no worker, or one (which never receives work).
    for (int iThreads : {1, 2})
    {
        Register("Inline_EmptyTasks_Tolva", &BM_Tolva_EmptyTasks, iThreads);
        Register("Inline_ParallelFor1M_Tolva", &BM_Tolva_ParallelFor1M, iThreads);
        Register("Inline_ParallelForCompute_Tolva", &BM_Tolva_ParallelForCompute, iThreads);
    }
    benchmark::RegisterBenchmark("Serial_For1M", &BM_Serial_For1M)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Serial_ForCompute", &BM_Serial_ForCompute)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);

    // Pools handing work to other threads, the same thread count side by side.
    for (int iThreads : {2, 3, 4, 6, 8})
    {
        if (iThreads > 2)
        {
            Register("Pool_EmptyTasks_Tolva", &BM_Tolva_EmptyTasks, iThreads);
            Register("Pool_ParallelFor1M_Tolva", &BM_Tolva_ParallelFor1M, iThreads);
            Register("Pool_ParallelForCompute_Tolva", &BM_Tolva_ParallelForCompute, iThreads);
        }
        Register("Pool_ParallelFor1M_Floor", &BM_Floor_ParallelFor1M, iThreads);
        Register("Pool_ParallelForCompute_Floor", &BM_Floor_ParallelForCompute, iThreads);
#if TOLVA_BENCH_HAVE_TBB
        Register("Pool_EmptyTasks_TBB", &BM_TBB_EmptyTasks, iThreads);
        Register("Pool_ParallelFor1M_TBB", &BM_TBB_ParallelFor1M, iThreads);
        Register("Pool_ParallelForCompute_TBB", &BM_TBB_ParallelForCompute, iThreads);
#endif
    }

    // The pool as wide as the cores, one of which another thread keeps busy.
    int const iShared = static_cast<int>(g_uCores);
    if (iShared > 2)
    {
        Register("Shared_EmptyTasks_Floor", &Shared<&BM_Floor_EmptyTasks>, 1);
        Register("Shared_EmptyTasks_Inline", &Shared<&BM_Tolva_EmptyTasks>, 1);
        Register("Shared_EmptyTasks_Tolva", &Shared<&BM_Tolva_EmptyTasks>, iShared);
        Register("Shared_ParallelFor1M_Tolva", &Shared<&BM_Tolva_ParallelFor1M>, iShared);
        Register("Shared_ParallelForCompute_Tolva", &Shared<&BM_Tolva_ParallelForCompute>, iShared);
#if TOLVA_BENCH_HAVE_TBB
        Register("Shared_EmptyTasks_TBB", &Shared<&BM_TBB_EmptyTasks>, iShared);
        Register("Shared_ParallelFor1M_TBB", &Shared<&BM_TBB_ParallelFor1M>, iShared);
        Register("Shared_ParallelForCompute_TBB", &Shared<&BM_TBB_ParallelForCompute>, iShared);
#endif
    }
}
}

int main(int argc, char** argv)
{
    // Our own option comes out before the library reads the rest.
    char const* szCores = nullptr;
    int iKept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], "--cores=", 8) == 0)
            szCores = argv[i] + 8;
        else
            argv[iKept++] = argv[i];
    }
    argc = iKept;
    if (!bench_task_system::PinToCores(szCores))
    {
        std::fprintf(stderr, "bench_task_system: cannot pin to cores '%s'\n", szCores ? szCores : "(default)");
        return 1;
    }
    bench_task_system::RegisterAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
