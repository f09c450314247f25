// Entity lists over 10,000 entities of 16 classes, each next to a plain
// baseline doing the same work on the same entities:
//   Walk: a full walk of a classified list (skipping destroyed entities)
//   reading one field per entity, vs a std::vector of the same pointers.
//   AddRemove: every entity added to a classified list and then removed
//   again by pointer, vs push_back into a std::vector with a
//   std::unordered_map from guid to index and swap-and-pop removal.
//   Find: every guid looked up in an entity table vs a std::unordered_map.
// Run pinned: taskset -c 5-7 build/bench/Bench/bench_entity_lists
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace
{
constexpr unsigned int kCount = 10000;

class BenchEntity : public Tolva_Entity
{
public:
    BenchEntity(unsigned int uGuid, unsigned short usClass) : Tolva_Entity(uGuid) { SetClassID(usClass); }
    int m_iValue = 1;
};

// Holds the entities twice: xOwned owns them, and xPointers lists the same objects in creation
// order for the benchmarks to walk. The raw pointers stay valid while xOwned grows, because only
// the unique_ptrs move, not the entities.
struct Entities
{
    std::vector<std::unique_ptr<BenchEntity>> xOwned;
    std::vector<BenchEntity*> xPointers;
    Entities()
    {
        Tolva_ClassifiedList_System::Initialise();
        for (unsigned int u = 0; u < kCount; ++u)
        {
            // Guids step by 7 from 10,000,000, so they are unique but not consecutive. The classes
            // repeat 0 to 15, giving 625 entities each, and neighbours in creation order differ in
            // class.
            xOwned.push_back(std::make_unique<BenchEntity>(10000000u + u * 7u, static_cast<unsigned short>(u % 16)));
            xPointers.push_back(xOwned.back().get());
        }
    }
};

// Built on the first call and shared by all the benchmarks in this program, so none of them may
// destroy or change an entity.
Entities& GetEntities()
{
    static Entities s_xEntities;
    return s_xEntities;
}

void BM_Walk_ClassifiedList(benchmark::State& state)
{
    Tolva_Classified_List<BenchEntity> xList(10);
    for (BenchEntity* pxEntity : GetEntities().xPointers)
        xList.AddToList(pxEntity);
    for (auto _ : state)
    {
        int iSum = 0;
        // Each walk is bracketed by StartIteration and FinishIteration, and both are inside the
        // timed loop as part of the cost of a walk.
        xList.StartIteration();
        for (Tolva_Classified_List_It<BenchEntity> xIt(xList, true); xIt.GetCurrent(); xIt.Next())
            iSum += xIt.GetCurrent()->m_iValue;
        xList.FinishIteration();
        benchmark::DoNotOptimize(iSum);
    }
    // The entities outlive this local list, so it lets go of them before it is destroyed.
    xList.Reset();
}
BENCHMARK(BM_Walk_ClassifiedList);

void BM_Walk_Vector(benchmark::State& state)
{
    std::vector<BenchEntity*> const xVector = GetEntities().xPointers;
    for (auto _ : state)
    {
        int iSum = 0;
        // Makes the same destroyed check per entity as the list's iterator, so the two walks
        // differ only in how they reach the entities.
        for (BenchEntity* pxEntity : xVector)
            if (!pxEntity->IsDestroyed())
                iSum += pxEntity->m_iValue;
        benchmark::DoNotOptimize(iSum);
    }
}
BENCHMARK(BM_Walk_Vector);

void BM_AddRemove_ClassifiedList(benchmark::State& state)
{
    Tolva_Classified_List<BenchEntity> xList(10);
    auto const& rxPointers = GetEntities().xPointers;
    for (auto _ : state)
    {
        for (BenchEntity* pxEntity : rxPointers)
            xList.AddToList(pxEntity);
        // Removes in the order of adding, so each iteration ends with an empty list and the next
        // starts from the same state.
        for (BenchEntity* pxEntity : rxPointers)
            xList.RemoveFromList(pxEntity);
        benchmark::DoNotOptimize(xList.GetHead());
    }
}
BENCHMARK(BM_AddRemove_ClassifiedList);

void BM_AddRemove_VectorAndMap(benchmark::State& state)
{
    std::vector<BenchEntity*> xVector;
    std::unordered_map<unsigned int, size_t> xIndex;
    // Reserving before the timed loop keeps vector growth and rehashing out of the measurement.
    xVector.reserve(kCount);
    xIndex.reserve(kCount);
    auto const& rxPointers = GetEntities().xPointers;
    for (auto _ : state)
    {
        for (BenchEntity* pxEntity : rxPointers)
        {
            // The current size is the index the entity is about to get. emplace fails for a guid
            // already present, and skipping it then keeps one vector slot per guid.
            if (!xIndex.emplace(pxEntity->GetGuid(), xVector.size()).second)
                continue;
            xVector.push_back(pxEntity);
        }
        for (BenchEntity* pxEntity : rxPointers)
        {
            auto const it = xIndex.find(pxEntity->GetGuid());
            if (it == xIndex.end())
                continue;
            // The index must be read before the erase, which invalidates the iterator.
            size_t const uAt = it->second;
            xIndex.erase(it);
            // Fills the gap with the last element and records its new index: removing A from A, B,
            // C leaves C, B with C at 0. If the entity is itself the last one, this step must be
            // skipped, or the assignment through xIndex would put the guid just erased back into
            // the map.
            if (uAt + 1 != xVector.size())
            {
                xVector[uAt] = xVector.back();
                xIndex[xVector[uAt]->GetGuid()] = uAt;
            }
            xVector.pop_back();
        }
        benchmark::DoNotOptimize(xVector.data());
    }
}
BENCHMARK(BM_AddRemove_VectorAndMap);

void BM_Find_EntityTable(benchmark::State& state)
{
    Tolva_EntityHashTable<BenchEntity> xTable(1024);
    auto const& rxPointers = GetEntities().xPointers;
    for (BenchEntity* pxEntity : rxPointers)
        xTable.AddEntity(pxEntity);
    for (auto _ : state)
    {
        int iSum = 0;
        // The result is used without a null check, which holds because every guid looked up was
        // added to the table above.
        for (BenchEntity* pxEntity : rxPointers)
            iSum += xTable.FindEntity(pxEntity->GetGuid(), true)->m_iValue;
        benchmark::DoNotOptimize(iSum);
    }
}
BENCHMARK(BM_Find_EntityTable);

void BM_Find_UnorderedMap(benchmark::State& state)
{
    std::unordered_map<unsigned int, BenchEntity*> xMap;
    auto const& rxPointers = GetEntities().xPointers;
    for (BenchEntity* pxEntity : rxPointers)
        xMap.emplace(pxEntity->GetGuid(), pxEntity);
    for (auto _ : state)
    {
        int iSum = 0;
        for (BenchEntity* pxEntity : rxPointers)
        {
            // Dereferences the iterator without comparing it to end(), as every guid is in the
            // map. The destroyed check below matches the one the table lookup makes.
            BenchEntity* const pxFound = xMap.find(pxEntity->GetGuid())->second;
            if (!pxFound->IsDestroyed())
                iSum += pxFound->m_iValue;
        }
        benchmark::DoNotOptimize(iSum);
    }
}
BENCHMARK(BM_Find_UnorderedMap);
} // namespace

BENCHMARK_MAIN();
