// Vision's worker pass: 256 registered targets seen by 200 observers, each
// observer holding a line-of-sight job on every target, on 1, 2 and 4
// workers through the task pool, against a serial loop doing the same
// per-target work on one thread.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Knowledge/Kovo_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Neighbours.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// With these counts World makes 200 * 256 = 51200 line-of-sight jobs, one for each observer and
// target pair.
constexpr unsigned int kuTargets = 256;
constexpr unsigned int kuObservers = 200;
// The two bases keep the guid ranges apart: targets end at 0x400000FF, observers start at
// 0x50000000.
constexpr unsigned int kuTargetBase = 0x40000000u;
constexpr unsigned int kuObserverBase = 0x50000000u;

class Owner : public Kovo_Brain_OwnerInterface
{
public:
    explicit Owner(unsigned int uGuid) : m_uGuid(uGuid) {}
    unsigned int GetOwnerGuid() const override { return m_uGuid; }
    unsigned int m_uGuid;
};

class Actors : public ZT_Knowledge_Neighbours
{
public:
    // Answers for any guid with the same class the records carry in m_usClassID, so the lookup
    // can't fail here.
    bool FindPhysicalObjectClass(unsigned int, unsigned short& rusClass) const override
    {
        rusClass = 0x8001;
        return true;
    }
};

// Member order matters: destruction runs backwards, so each knowledge system goes before the brain
// it was built on, and each brain before its owner. The unique_ptrs keep those objects at fixed
// addresses while the vectors grow.
struct World
{
    Actors xActors;
    std::vector<std::unique_ptr<Owner>> axOwners;
    std::vector<std::unique_ptr<Kovo_Brain>> axBrains;
    std::vector<std::unique_ptr<ZT_Knowledge_System_Actor>> axKnowledge;

    World()
    {
        // Installs a pointer to a member, so this World has to stay where it is for as long as the
        // lookup is used.
        ZT_Knowledge_Neighbours::Install(&xActors);
        Kovo_Knowledge_System<ZT_Knowledge>::CreateStorage();
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        rxTable.Reset();
        ZT_Knowledge_Vision::Reset();
        for (unsigned int u = 0; u < kuTargets; ++u)
        {
            ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
            pxRecord->m_uGuid = kuTargetBase + u;
            pxRecord->m_usClassID = 0x8001;
            pxRecord->m_uAllegiance = 1;
            pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
            // A 16 by 16 grid, 4 apart, starting at z = 30: target 17 has column 1 and row 1, so
            // it stands at (4, 0, 34).
            pxRecord->m_xPosition = Tolva_Vector_3(float(u % 16) * 4.0f, 0.0f, float(u / 16) * 4.0f + 30.0f);
            pxRecord->m_xChestPosition = pxRecord->m_xPosition;
            rxTable.Publish(*pxRecord);
            ZT_Knowledge_Vision::RegisterTarget(pxRecord->m_uGuid);
        }
        for (unsigned int u = 0; u < kuObservers; ++u)
        {
            axOwners.push_back(std::make_unique<Owner>(kuObserverBase + u));
            axBrains.push_back(std::make_unique<Kovo_Brain>(axOwners.back().get()));
            axKnowledge.push_back(std::make_unique<ZT_Knowledge_System_Actor>(*axBrains.back()));
            // The guids must be the ones registered above, or the jobs would name no registered
            // target.
            for (unsigned int uTarget = 0; uTarget < kuTargets; ++uTarget)
                axKnowledge.back()->CreateLOSAgent(kuTargetBase + uTarget);
            ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
            pxRecord->m_uGuid = kuObserverBase + u;
            pxRecord->m_usClassID = 0x8001;
            pxRecord->m_uAllegiance = 2;
            pxRecord->m_pxKnowledgeSystem = axKnowledge.back().get();
            pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagVisionUpdate;
            // Rows of 20, 3 apart: observer 199 stands at (57, 0, 27), so every observer stays
            // below the targets' nearest z of 30.
            pxRecord->m_xPosition = Tolva_Vector_3(float(u % 20) * 3.0f, 0.0f, float(u / 20) * 3.0f);
            for (unsigned int uView = 0; uView < ZT_ProxyEntityData::kuNumViewpoints; ++uView)
                pxRecord->m_axViewpoints[uView] = {pxRecord->m_xPosition, Tolva_Matrix_3x3(), true};
            rxTable.Publish(*pxRecord);
        }
    }
};

World& GetWorld()
{
    // Built on the first call and shared by both benchmarks, which call this before their timed
    // loops so that the setup isn't measured.
    static World s_xWorld;
    return s_xWorld;
}

// Runs inside the timed loops, so its cost counts in the serial and the worker rows alike. Each
// pass then starts without the previous one's vision data.
void ClearEntries()
{
    for (unsigned int u = 0; u < ZT_Knowledge_Vision::GetNumTargets(); ++u)
        ZT_Knowledge_Vision::GetTarget(u)->ClearVisionData();
}

void BM_VisionPassSerial(benchmark::State& rxState)
{
    GetWorld();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < ZT_Knowledge_Vision::GetNumTargets(); ++u)
            ZT_Knowledge_Vision::GetTarget(u)->ThreadedUpdateThis();
        // Reads a result before it is cleared, so that the compiler must produce it.
        benchmark::DoNotOptimize(ZT_Knowledge_Vision::GetTarget(0)->GetNumVisionData(0));
        ClearEntries();
    }
}
BENCHMARK(BM_VisionPassSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_VisionPassWorkers(benchmark::State& rxState)
{
    unsigned int const uWorkers = static_cast<unsigned int>(rxState.range(0));
    GetWorld();
    // The count passed is one above the benchmark's argument: 1, 2 and 4 become 2, 3 and 5.
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    for (auto _ : rxState)
    {
        ZT_Knowledge_Vision::ThreadedUpdate();
        benchmark::DoNotOptimize(ZT_Knowledge_Vision::GetTarget(0)->GetNumVisionData(0));
        ClearEntries();
    }
    // The pool is taken down after each run, so the next argument can set it up with another
    // count.
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
// Wall time is the measure, as the main thread's CPU time would leave out work done on the
// workers.
BENCHMARK(BM_VisionPassWorkers)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
