// Memory hot paths, each next to its baseline in the same run.
//   Small blocks (1 to 80 bytes): Tolva_MemHeap Alloc/Free vs the C runtime's
//   malloc/free vs mimalloc's mi_malloc/mi_free. Each iteration allocates a
//   batch of 256 blocks of mixed sizes and frees them (every other one first,
//   then the rest), so the free lists see interleaved reuse.
//   Hash lookup: Tolva_HashTable::Find (safe against a writer) and
//   Find_NonThreadSafe vs std::unordered_map::find keyed by the same hashes,
//   over present keys (name hashes) in a shuffled order, for several table
//   sizes (2300: the console's registry). The paged heap row runs the same
//   batch through a thread-safe Tolva_Paged_MemHeap on one thread.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Memory/Tolva_MemHeap.h"
#include "Tolva/Independent/Core/Memory/Tolva_Paged_MemHeap.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
constexpr int kBatch = 256;

std::vector<unsigned long> const& SmallSizes()
{
    static std::vector<unsigned long> const ls_sizes = [] {
        std::mt19937 random(42);
        std::vector<unsigned long> sizes(kBatch);
        for (unsigned long& size : sizes)
            size = 1 + random() % 80;
        return sizes;
    }();
    return ls_sizes;
}

// mimalloc, loaded so that it cannot replace malloc for the rest of the process.
struct Mimalloc
{
    void* (*pfnMalloc)(size_t) = nullptr;
    void (*pfnFree)(void*) = nullptr;
    bool (*pfnIsInHeapRegion)(void const*) = nullptr;

    Mimalloc()
    {
#ifdef TOLVA_BENCH_MIMALLOC_PATH
        if (void* const library = dlopen(TOLVA_BENCH_MIMALLOC_PATH, RTLD_NOW | RTLD_LOCAL))
        {
            pfnMalloc = reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc"));
            pfnFree = reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"));
            pfnIsInHeapRegion = reinterpret_cast<bool (*)(void const*)>(dlsym(library, "mi_is_in_heap_region"));
        }
#endif
    }
    bool IsLoaded() const { return pfnMalloc && pfnFree; }

    static Mimalloc& Get()
    {
        static Mimalloc ls_xInstance;
        return ls_xInstance;
    }
};

// The baseline must be the C runtime's own malloc: refuse to run if a
// malloc'd block lives in mimalloc's heap.
bool MallocIsTheCRuntimes()
{
    Mimalloc const& mi = Mimalloc::Get();
    if (!mi.pfnIsInHeapRegion)
        return true;
    void* const block = std::malloc(48);
    bool const inMimalloc = mi.pfnIsInHeapRegion(block);
    std::free(block);
    return !inMimalloc;
}

template <class Alloc, class Free>
void RunSmallBlocks(benchmark::State& state, Alloc&& alloc, Free&& free)
{
    std::vector<unsigned long> const& sizes = SmallSizes();
    void* blocks[kBatch];
    for (auto _ : state)
    {
        for (int i = 0; i < kBatch; ++i)
        {
            blocks[i] = alloc(sizes[size_t(i)]);
            benchmark::DoNotOptimize(blocks[i]);
        }
        for (int i = 0; i < kBatch; i += 2)
            free(blocks[i]);
        for (int i = 1; i < kBatch; i += 2)
            free(blocks[i]);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_SmallBlocks_TolvaMemHeap(benchmark::State& state)
{
    static Tolva_MemHeap ls_xHeap(16ul << 20);
    RunSmallBlocks(
        state, [](unsigned long size) { return ls_xHeap.Alloc(size); }, [](void* p) { ls_xHeap.Free(p); });
}

void BM_SmallBlocks_TolvaPagedHeapThreadSafe(benchmark::State& state)
{
    static Tolva_Paged_MemHeap ls_xHeap(0x80000, 32, true);
    RunSmallBlocks(
        state, [](unsigned long size) { return ls_xHeap.Alloc(size); }, [](void* p) { ls_xHeap.Free(p); });
}

void BM_SmallBlocks_TolvaPagedHeap(benchmark::State& state)
{
    static Tolva_Paged_MemHeap ls_xHeap(0x80000, 32, false);
    RunSmallBlocks(
        state, [](unsigned long size) { return ls_xHeap.Alloc(size); }, [](void* p) { ls_xHeap.Free(p); });
}

void BM_SmallBlocks_GlibcMalloc(benchmark::State& state)
{
    if (!MallocIsTheCRuntimes())
    {
        state.SkipWithError("malloc has been replaced: no C runtime baseline");
        return;
    }
    RunSmallBlocks(
        state, [](unsigned long size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}

void BM_SmallBlocks_Mimalloc(benchmark::State& state)
{
    Mimalloc const& mi = Mimalloc::Get();
    if (!mi.IsLoaded())
    {
        state.SkipWithError("mimalloc not available");
        return;
    }
    RunSmallBlocks(
        state, [&mi](unsigned long size) { return mi.pfnMalloc(size); }, [&mi](void* p) { mi.pfnFree(p); });
}

BENCHMARK(BM_SmallBlocks_TolvaMemHeap);
BENCHMARK(BM_SmallBlocks_GlibcMalloc);
BENCHMARK(BM_SmallBlocks_Mimalloc);
BENCHMARK(BM_SmallBlocks_TolvaPagedHeapThreadSafe);
BENCHMARK(BM_SmallBlocks_TolvaPagedHeap);

// ---------------------------------------------------------------------------

struct Item
{
    int iValue;
};

// Keys are real name hashes: those of console-style names
// ("Sys07.Group03.Name0042", the shape of the game's 2,300 console names),
// looked up in a shuffled order.
struct HashInputs
{
    std::vector<uint32_t> keys;
    std::vector<uint32_t> lookups;   // the same keys, shuffled
    std::vector<Item> items;

    explicit HashInputs(size_t count) : items(count)
    {
        std::unordered_set<uint32_t> used;
        char name[64];
        for (unsigned int i = 0; keys.size() < count; ++i)
        {
            std::snprintf(name, sizeof name, "Sys%02u.Group%02u.Name%04u", i % 37, i % 11, i);
            uint32_t const key = Tolva_GetHashID(name);
            if (used.insert(key).second)
                keys.push_back(key);
        }
        lookups = keys;
        std::mt19937 random{uint32_t(count)};
        std::shuffle(lookups.begin(), lookups.end(), random);
    }
};

template <class Find>
void RunLookups(benchmark::State& state, HashInputs const& inputs, Find&& find)
{
    for (auto _ : state)
        for (uint32_t key : inputs.lookups)
            benchmark::DoNotOptimize(find(key));
    state.SetItemsProcessed(state.iterations() * int64_t(inputs.lookups.size()));
}

void BM_HashFind_TolvaHashTable(benchmark::State& state)
{
    HashInputs const inputs(size_t(state.range(0)));
    Tolva_HashTable<Item> table;
    for (size_t i = 0; i < inputs.keys.size(); ++i)
        table.Insert(inputs.keys[i], const_cast<Item*>(&inputs.items[i]));
    RunLookups(state, inputs, [&table](uint32_t key) { return table.Find(key); });
}

void BM_HashFind_TolvaHashTableNonThreadSafe(benchmark::State& state)
{
    HashInputs const inputs(size_t(state.range(0)));
    Tolva_HashTable<Item> table;
    for (size_t i = 0; i < inputs.keys.size(); ++i)
        table.Insert(inputs.keys[i], const_cast<Item*>(&inputs.items[i]));
    RunLookups(state, inputs, [&table](uint32_t key) { return table.Find_NonThreadSafe(key); });
}

void BM_HashFind_StdUnorderedMap(benchmark::State& state)
{
    HashInputs const inputs(size_t(state.range(0)));
    std::unordered_map<uint32_t, Item*> map;
    for (size_t i = 0; i < inputs.keys.size(); ++i)
        map.emplace(inputs.keys[i], const_cast<Item*>(&inputs.items[i]));
    RunLookups(state, inputs, [&map](uint32_t key) {
        auto const it = map.find(key);
        return it == map.end() ? nullptr : it->second;
    });
}

BENCHMARK(BM_HashFind_TolvaHashTable)->Arg(8)->Arg(64)->Arg(1024)->Arg(2300)->Arg(65536);
BENCHMARK(BM_HashFind_TolvaHashTableNonThreadSafe)->Arg(8)->Arg(64)->Arg(1024)->Arg(2300)->Arg(65536);
BENCHMARK(BM_HashFind_StdUnorderedMap)->Arg(8)->Arg(64)->Arg(1024)->Arg(2300)->Arg(65536);
}

BENCHMARK_MAIN();
