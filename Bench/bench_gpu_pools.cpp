// GPU memory pool churn: 4,000 live blocks of mixed sizes and alignments,
// one free and one allocation per step, on the device layer's first-fit pool
// allocator and on the engine's general allocator (same sequence, same region
// size). The pool allocator also makes a placed buffer object per block.
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstdint>
#include <vector>

#include "StandIn/Metal/MTL_Device.h"
#include "Tolva/Apple/MTL/mtl_MemoryPoolAllocator.h"
#include "Tolva/Independent/Core/Memory/Tolva_MemAllocator.h"

namespace bench_gpu_pools
{
constexpr uint64_t kuPoolBytes = uint64_t{512} << 20;
constexpr size_t kuLive = 4000;
constexpr size_t kuSteps = 1 << 16;

struct Request
{
    uint64_t uSize;
    uint64_t uAlignment;
    size_t uVictim;  // which live block the step frees first
};

// A fixed pseudo-random sequence: sizes 256 B to 64 KiB, alignments 256, 1,024 or 4,096.
std::vector<Request> const& Sequence()
{
    static std::vector<Request> const s_axSequence = [] {
        std::vector<Request> axRequests(kuLive + kuSteps);
        uint64_t uState = 0x9E3779B97F4A7C15ull;
        auto const Next = [&uState] {
            uState = uState * 6364136223846793005ull + 1442695040888963407ull;
            return uState >> 33;
        };
        uint64_t const auAlign[] = {256, 1024, 4096};
        for (Request& x : axRequests)
        {
            x.uSize = 256 + Next() % (64 * 1024 - 256);
            x.uAlignment = auAlign[Next() % 3];
            x.uVictim = Next() % kuLive;
        }
        return axRequests;
    }();
    return s_axSequence;
}

void BM_PoolAllocatorChurn(benchmark::State& xState)
{
    MTL::Device* const pxDevice = MTL::CreateSystemDefaultDevice();
    mtl::MemoryPoolAllocator xPool(pxDevice, kuPoolBytes, MTL::StorageMode::Shared, MTL::HazardTrackingMode::Untracked,
                                   false, "Bench Pool");
    std::vector<Request> const& axSequence = Sequence();
    std::vector<mtl::MemoryPoolAllocator::MemoryPoolBlock> axLive(kuLive);
    for (size_t u = 0; u < kuLive; ++u)
        axLive[u] = xPool.alloc(axSequence[u].uSize, 0, 2, axSequence[u].uAlignment, false);
    size_t uStep = 0;
    for (auto _ : xState)
    {
        Request const& x = axSequence[kuLive + uStep];
        xPool.free(axLive[x.uVictim]);
        axLive[x.uVictim] = xPool.alloc(x.uSize, 0, 2, x.uAlignment, false);
        benchmark::DoNotOptimize(axLive[x.uVictim].m_uOffset);
        uStep = (uStep + 1) % kuSteps;
    }
    for (auto& xBlock : axLive)
        xPool.free(xBlock);
    pxDevice->release();
}
BENCHMARK(BM_PoolAllocatorChurn);

void BM_MemAllocatorChurn(benchmark::State& xState)
{
    void* const pRegion =
        mmap(nullptr, kuPoolBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    {
        Tolva_MemAllocator xAllocator(pRegion, kuPoolBytes, 256, 4 * kuLive, 1);
        std::vector<Request> const& axSequence = Sequence();
        std::vector<void*> apLive(kuLive);
        for (size_t u = 0; u < kuLive; ++u)
            apLive[u] = xAllocator.Allocate(axSequence[u].uSize, axSequence[u].uAlignment);
        size_t uStep = 0;
        for (auto _ : xState)
        {
            Request const& x = axSequence[kuLive + uStep];
            xAllocator.Free(apLive[x.uVictim]);
            apLive[x.uVictim] = xAllocator.Allocate(x.uSize, x.uAlignment);
            benchmark::DoNotOptimize(apLive[x.uVictim]);
            uStep = (uStep + 1) % kuSteps;
        }
    }
    munmap(pRegion, kuPoolBytes);
}
BENCHMARK(BM_MemAllocatorChurn);
}  // namespace bench_gpu_pools

BENCHMARK_MAIN();
