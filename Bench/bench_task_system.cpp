// Worker pool costs, side by side with oneTBB in the same run:
//   - submitting and completing many empty tasks (cost per task);
//   - a parallel for over 1M small items.
// Allocations made while submitting are counted (replaced operator new) and
// must stay at zero once the pipe has grown.
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#if TOLVA_BENCH_HAVE_TBB
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_group.h>
#endif

namespace
{
std::atomic<uint64_t> g_uAllocations{0};

// Out of line, so that the compiler does not pair the inlined free with the
// replaced operator new and warn about a mismatch.
[[gnu::noinline]] void Release(void* p) { std::free(p); }
}

void* operator new(std::size_t uSize)
{
    g_uAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(uSize ? uSize : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t uSize) { return operator new(uSize); }
void* operator new(std::size_t uSize, std::nothrow_t const&) noexcept
{
    g_uAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(uSize ? uSize : 1);
}
void* operator new[](std::size_t uSize, std::nothrow_t const& xTag) noexcept { return operator new(uSize, xTag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace
{
constexpr int kTasksPerRound = 1000;
constexpr unsigned kItems = 1u << 20;
constexpr unsigned kBatch = 4096;

void EmptyFunction() {}

// Both pools get the same number of threads, the waiting thread included:
// the argument (0: the whole machine). Rows name it ("threads:2") and report
// the number the pool actually runs in the "threads" counter.
double TolvaThreadCount()
{
    return static_cast<double>(Tolva_Task_System::GetNumberOfWorkerThreads() + 1);
}

struct PoolScope
{
    explicit PoolScope(benchmark::State const& xState)
    {
        if (xState.range(0) > 0)
            Tolva_Task_System::InitialiseForHardwareThreads(static_cast<unsigned>(xState.range(0)));
        else
            Tolva_Task_System::Initialise();
    }
    ~PoolScope() { Tolva_Task_System::Shutdown(); }
};

#if TOLVA_BENCH_HAVE_TBB
struct TBBScope
{
    explicit TBBScope(benchmark::State const& xState)
        : m_xControl(oneapi::tbb::global_control::max_allowed_parallelism,
                     xState.range(0) > 0 ? static_cast<size_t>(xState.range(0))
                                         : oneapi::tbb::info::default_concurrency())
    {
    }
    oneapi::tbb::global_control m_xControl;
};

double TBBThreadCount()
{
    return static_cast<double>(
        oneapi::tbb::global_control::active_value(oneapi::tbb::global_control::max_allowed_parallelism));
}
#endif

void BM_Tolva_EmptyTasks(benchmark::State& xState)
{
    PoolScope xPool(xState);
    std::vector<std::unique_ptr<Tolva_Task_Function>> axTasks;
    for (int i = 0; i < kTasksPerRound; ++i)
        axTasks.push_back(std::make_unique<Tolva_Task_Function>(0, &EmptyFunction));
    // One warm-up round lets the pipe's queues reach their size.
    for (auto& pxTask : axTasks)
        Tolva_Task_System::SubmitTask(pxTask.get());
    for (auto& pxTask : axTasks)
        pxTask->YieldUntilTaskFinished(true);

    // Counted around the pool's own calls only (the benchmark library may
    // allocate between iterations).
    uint64_t uAllocations = 0;
    for (auto _ : xState)
    {
        uint64_t const uBefore = g_uAllocations.load(std::memory_order_relaxed);
        for (auto& pxTask : axTasks)
            Tolva_Task_System::SubmitTask(pxTask.get());
        for (auto& pxTask : axTasks)
            pxTask->YieldUntilTaskFinished(true);
        uAllocations += g_uAllocations.load(std::memory_order_relaxed) - uBefore;
    }
    xState.SetItemsProcessed(xState.iterations() * kTasksPerRound);
    xState.counters["threads"] = TolvaThreadCount();
    xState.counters["workers"] = Tolva_Task_System::GetNumberOfWorkerThreads();
    xState.counters["allocs_per_task"] =
        static_cast<double>(uAllocations) / static_cast<double>(xState.iterations() * kTasksPerRound);
    if (uAllocations)
        xState.SkipWithError("submitting tasks allocated memory");
}
BENCHMARK(BM_Tolva_EmptyTasks)->Arg(2)->Arg(4)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMicrosecond);

struct ArrayData
{
    std::vector<float> afIn;
    std::vector<float> afOut;
};

void ScaleBatch(unsigned uStart, unsigned uCount, unsigned, void* pUser)
{
    ArrayData* pxData = static_cast<ArrayData*>(pUser);
    float const* pfIn = pxData->afIn.data();
    float* pfOut = pxData->afOut.data();
    for (unsigned i = uStart; i < uStart + uCount; ++i)
        pfOut[i] = pfIn[i] * 1.5f + 0.25f;
}

ArrayData& Data()
{
    static ArrayData ls_xData{std::vector<float>(kItems, 1.0f), std::vector<float>(kItems, 0.0f)};
    return ls_xData;
}

void BM_Tolva_ParallelFor1M(benchmark::State& xState)
{
    PoolScope xPool(xState);
    Tolva_Task_Array xTask(0, kItems, kBatch, &ScaleBatch, &Data());
    for (auto _ : xState)
    {
        Tolva_Task_System::SubmitTask(&xTask);
        xTask.YieldUntilTaskFinished(true);
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * kItems);
    xState.counters["threads"] = TolvaThreadCount();
}
BENCHMARK(BM_Tolva_ParallelFor1M)->Arg(2)->Arg(4)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_Serial_For1M(benchmark::State& xState)
{
    for (auto _ : xState)
    {
        ScaleBatch(0, kItems, kItems, &Data());
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * kItems);
}
BENCHMARK(BM_Serial_For1M)->UseRealTime()->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_TBB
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
    xState.counters["threads"] = TBBThreadCount();
}
BENCHMARK(BM_TBB_EmptyTasks)->Arg(2)->Arg(4)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_TBB_ParallelFor1M(benchmark::State& xState)
{
    TBBScope xScope(xState);
    for (auto _ : xState)
    {
        oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<unsigned>(0, kItems),
                                  [](oneapi::tbb::blocked_range<unsigned> const& xRange) {
                                      ScaleBatch(xRange.begin(), xRange.end() - xRange.begin(), kItems, &Data());
                                  });
        benchmark::DoNotOptimize(Data().afOut.data());
    }
    xState.SetItemsProcessed(xState.iterations() * kItems);
    xState.counters["threads"] = TBBThreadCount();
}
BENCHMARK(BM_TBB_ParallelFor1M)->Arg(2)->Arg(4)->Arg(0)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMicrosecond);
#endif
}

BENCHMARK_MAIN();
