// The entity system over 10,000 server entities of 16 classes, each next to
// a plain baseline doing the same work on a std::vector of structs:
//   Create: every entity constructed (it joins the server table and the
//   updateable list) vs push_back of 10,000 structs.
//   UpdateSerial: one Update pass (each entity adds its step to a float) vs
//   a loop over the vector doing the same addition.
//   UpdateThreaded: one threaded update of the same entities on the worker
//   pool in slices of 16 vs a loop over the vector.
//   Destroy: every entity marked destroyed and flushed vs clearing the vector.
// Run pinned: taskset -c 5-7 build/bench/Bench/bench_entity_system
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned int kCount = 10000;

class BenchEntity final : public Tolva_Entity_Server
{
public:
    BenchEntity(unsigned short usClass, bool bThreaded) : Tolva_Entity_Server(usClass, Tolva_Entity_System::kuNoGuid), m_bThreaded(bThreaded)
    {
        if (m_bThreaded)
            Tolva_Entity_MultiThreadSystem::AddToList(this);
    }
    ~BenchEntity() override
    {
        if (m_bThreaded)
            Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    }
    void Update() override { m_fValue += 0.5f; }
    void ThreadedUpdate() override { m_fValue += 0.5f; }
    float m_fValue = 0.0f;

private:
    bool m_bThreaded;
};

struct PlainEntity
{
    unsigned int uGuid;
    unsigned short usClass;
    float fValue;
};

bool AnyMessage(Tolva_Message const*) { return true; }

struct World
{
    World()
    {
        Tolva_Task_System::Initialise();
        Tolva_ClassifiedList_System::Initialise();
        Tolva_Entity_System::Initialise();
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    }
};

void EnsureWorld()
{
    static World s_xWorld;
}

std::vector<BenchEntity*> MakeEntities(bool bThreaded)
{
    std::vector<BenchEntity*> xEntities;
    xEntities.reserve(kCount);
    for (unsigned int u = 0; u < kCount; ++u)
    {
        xEntities.push_back(new BenchEntity(static_cast<unsigned short>(u % 16), bThreaded));
        xEntities.back()->SetEntityActive(true);
    }
    return xEntities;
}

void DestroyEntities()
{
    Tolva_Entity_System::DestroyAllEntities();
}

void BM_Create_EntitySystem(benchmark::State& state)
{
    EnsureWorld();
    for (auto _ : state)
    {
        std::vector<BenchEntity*> const xEntities = MakeEntities(false);
        benchmark::DoNotOptimize(xEntities.data());
        state.PauseTiming();
        DestroyEntities();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Create_EntitySystem);

void BM_Create_Vector(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<PlainEntity> xEntities;
        for (unsigned int u = 0; u < kCount; ++u)
            xEntities.push_back(PlainEntity{10000000u + u, static_cast<unsigned short>(u % 16), 0.0f});
        benchmark::DoNotOptimize(xEntities.data());
    }
}
BENCHMARK(BM_Create_Vector);

void BM_UpdateSerial_EntitySystem(benchmark::State& state)
{
    EnsureWorld();
    std::vector<BenchEntity*> const xEntities = MakeEntities(false);
    for (auto _ : state)
        Tolva_Entity_System::Update();
    benchmark::DoNotOptimize(xEntities.front()->m_fValue);
    DestroyEntities();
}
BENCHMARK(BM_UpdateSerial_EntitySystem);

std::vector<PlainEntity> MakePlain()
{
    std::vector<PlainEntity> xEntities;
    for (unsigned int u = 0; u < kCount; ++u)
        xEntities.push_back(PlainEntity{10000000u + u, static_cast<unsigned short>(u % 16), 0.0f});
    return xEntities;
}

void BM_Update_Vector(benchmark::State& state)
{
    std::vector<PlainEntity> xEntities = MakePlain();
    for (auto _ : state)
    {
        for (PlainEntity& rxEntity : xEntities)
            rxEntity.fValue += 0.5f;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(xEntities.front().fValue);
}
BENCHMARK(BM_Update_Vector);

void BM_UpdateThreaded_EntitySystem(benchmark::State& state)
{
    EnsureWorld();
    std::vector<BenchEntity*> const xEntities = MakeEntities(true);
    for (auto _ : state)
    {
        Tolva_Entity_System::UpdateThreadedFunctions();
        Tolva_Entity_System::WaitForThreadedFunctions();
    }
    benchmark::DoNotOptimize(xEntities.front()->m_fValue);
    DestroyEntities();
}
BENCHMARK(BM_UpdateThreaded_EntitySystem)->UseRealTime();

void BM_Destroy_EntitySystem(benchmark::State& state)
{
    EnsureWorld();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<BenchEntity*> const xEntities = MakeEntities(false);
        state.ResumeTiming();
        for (BenchEntity* pxEntity : xEntities)
            pxEntity->SetAsDestroyed();
        Tolva_Entity_System::FlushDestroyList();
    }
}
BENCHMARK(BM_Destroy_EntitySystem);

void BM_Destroy_Vector(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<PlainEntity> xEntities = MakePlain();
        state.ResumeTiming();
        for (PlainEntity& rxEntity : xEntities)
            rxEntity.uGuid = 999;
        xEntities.clear();
        xEntities.shrink_to_fit();
        benchmark::DoNotOptimize(xEntities.data());
    }
}
BENCHMARK(BM_Destroy_Vector);
} // namespace

BENCHMARK_MAIN();
