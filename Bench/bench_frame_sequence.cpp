// The frame sequence runs once a frame with about 150 steps; the engine's
// containers sit under most per-frame lookups.
//   Frame sequence: Tolva_FunctionSequencer::Execute over 150 steps (every
//   tenth disabled) vs a plain array of function pointers with the same
//   enabled test.
//   Step lookup: the sequence's search by identifier (what AddAfter and
//   SetEnabled do) over 150 steps.
//   Keyed lookups: Tolva_Collection_HashTable (1024 buckets) vs
//   std::unordered_map, and Tolva_Collection_BinaryTree vs std::map, each
//   finding 1024 present keys among 1024.
#include "Tolva/Independent/Collections/Tolva_Collection_BinaryTree.h"
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"
#include "Tolva/Independent/Core/Tolva_MainLoop.h"

#include <benchmark/benchmark.h>

#include <map>
#include <unordered_map>
#include <vector>

namespace
{
constexpr unsigned kuSteps = 150;
constexpr unsigned kuKeys = 1024;

unsigned g_uWork = 0;
// Steps of a real frame each do far more; this one only has to be observable.
void Step() { benchmark::DoNotOptimize(++g_uWork); }

unsigned StepID(unsigned u) { return 0x9E3779B9u * (u + 1); }

void BM_FrameSequence_Execute(benchmark::State& state)
{
    Tolva_FunctionSequencer xSequence;
    for (unsigned u = 0; u < kuSteps; ++u)
        xSequence.Add(StepID(u), Tolva_Callback_Void<void>(&Step));
    for (unsigned u = 0; u < kuSteps; u += 10)
        xSequence.SetEnabled(StepID(u), false);
    for (auto _ : state)
        xSequence.Execute(1);
    state.SetItemsProcessed(state.iterations() * kuSteps);
}

void BM_FrameSequence_Execute_Baseline(benchmark::State& state)
{
    struct PlainStep
    {
        void (*pfnStep)();
        unsigned uFlags;
        bool bEnabled;
    };
    std::vector<PlainStep> axSteps;
    for (unsigned u = 0; u < kuSteps; ++u)
        axSteps.push_back({&Step, 1u, u % 10 != 0});
    for (auto _ : state)
    {
        for (PlainStep const& xStep : axSteps)
            if (xStep.bEnabled && (xStep.uFlags & 1u))
                xStep.pfnStep();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kuSteps);
}

void BM_FrameSequence_FindLastStep(benchmark::State& state)
{
    Tolva_FunctionSequencer xSequence;
    for (unsigned u = 0; u < kuSteps; ++u)
        xSequence.Add(StepID(u), Tolva_Callback_Void<void>(&Step));
    for (auto _ : state)
        benchmark::DoNotOptimize(xSequence.Find(StepID(kuSteps - 1)));
}

std::vector<unsigned> const& Keys()
{
    static std::vector<unsigned> const ls_auKeys = [] {
        std::vector<unsigned> auKeys;
        for (unsigned u = 0; u < kuKeys; ++u)
            auKeys.push_back(StepID(u));
        return auKeys;
    }();
    return ls_auKeys;
}

void BM_HashTable_Find(benchmark::State& state)
{
    Tolva_Collection_HashTable<unsigned, unsigned> xTable(kuKeys);
    for (unsigned uKey : Keys())
        xTable.Insert(uKey, uKey);
    for (auto _ : state)
        for (unsigned uKey : Keys())
            benchmark::DoNotOptimize(xTable.Find(uKey));
    state.SetItemsProcessed(state.iterations() * kuKeys);
}

void BM_HashTable_Find_Baseline(benchmark::State& state)
{
    std::unordered_map<unsigned, unsigned> xTable;
    xTable.reserve(kuKeys);
    for (unsigned uKey : Keys())
        xTable.emplace(uKey, uKey);
    for (auto _ : state)
        for (unsigned uKey : Keys())
            benchmark::DoNotOptimize(xTable.find(uKey));
    state.SetItemsProcessed(state.iterations() * kuKeys);
}

void BM_BinaryTree_Find(benchmark::State& state)
{
    Tolva_Collection_BinaryTree<unsigned, unsigned> xTree;
    for (unsigned uKey : Keys())
        xTree.Insert(uKey, uKey);
    for (auto _ : state)
        for (unsigned uKey : Keys())
            benchmark::DoNotOptimize(xTree.Find(uKey));
    state.SetItemsProcessed(state.iterations() * kuKeys);
}

void BM_BinaryTree_Find_Baseline(benchmark::State& state)
{
    std::map<unsigned, unsigned> xTree;
    for (unsigned uKey : Keys())
        xTree.emplace(uKey, uKey);
    for (auto _ : state)
        for (unsigned uKey : Keys())
            benchmark::DoNotOptimize(xTree.find(uKey));
    state.SetItemsProcessed(state.iterations() * kuKeys);
}
}  // namespace

BENCHMARK(BM_FrameSequence_Execute);
BENCHMARK(BM_FrameSequence_Execute_Baseline);
BENCHMARK(BM_FrameSequence_FindLastStep);
BENCHMARK(BM_HashTable_Find);
BENCHMARK(BM_HashTable_Find_Baseline);
BENCHMARK(BM_BinaryTree_Find);
BENCHMARK(BM_BinaryTree_Find_Baseline);

BENCHMARK_MAIN();
