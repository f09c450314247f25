// The AI frame's worker work: the proxy snapshot of 1,000 actors and 2,000
// line-of-sight jobs (each casting one ray into a field of 256 spheres), on
// 1, 2 and 4 workers through the task pool, against a serial loop doing the
// same on one thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent_LOS.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_Queue.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuActors = 1000;
constexpr unsigned int kuJobs = 2000;
constexpr unsigned int kuSpheres = 256;
constexpr unsigned int kuGuidBase = 0x50000000u;

Tolva_Vector_3 g_axSpheres[kuSpheres];

// Nearest sphere of radius 0.5 along the ray.
bool SphereField(Tolva_LOS_InputData const* pxRay, Tolva_LOS_OutputData* pxHit)
{
    bool bHit = false;
    for (Tolva_Vector_3 const& rxCentre : g_axSpheres)
    {
        Tolva_Vector_3 const xTo = rxCentre - pxRay->origin;
        float const fAlong = xTo.Dot(pxRay->direction);
        if (fAlong <= 0.0f || fAlong >= pxHit->fHitDistance || fAlong >= pxRay->fReach)
            continue;
        // Squared distance from centre to ray against 0.5 * 0.5. From (0, -1.5, 3) along +x, the
        // sphere at x = 3 gives 9 - 9 = 0, a hit. The distance stored is 3, the point nearest the
        // centre and not the sphere's surface; the sphere at x = 9 is then skipped.
        if (xTo.MagnitudeSqd() - fAlong * fAlong < 0.25f)
        {
            pxHit->fHitDistance = fAlong;
            pxHit->ucEnvironmentHit = 1;
            bHit = true;
        }
    }
    return bHit;
}
bool Nothing(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }

ZT_Agent* NextAgent(ZT_Agent const* pxAgent) { return pxAgent->GetNext(); }
void RunAgent(ZT_Agent* pxAgent) { pxAgent->Execute(); }

// Owns the actors and jobs for both benchmarks. apxActors holds plain pointers in the form
// PreConstruct takes; they stay valid as axActors grows because each actor is allocated on its
// own.
struct World
{
    std::vector<std::unique_ptr<ZT_ServerEntity_PhysicalObject>> axActors;
    std::vector<ZT_ServerEntity_PhysicalObject const*> apxActors;
    std::vector<std::unique_ptr<ZT_Agent_LOS>> axJobs;

    World()
    {
        for (unsigned int u = 0; u < kuSpheres; ++u)
            g_axSpheres[u] = Tolva_Vector_3(float(u % 16) * 6.0f + 3.0f, -1.5f, float(u / 16) * 6.0f + 3.0f);
        // Only the environment slot can report a hit, so the cost of a ray is one pass over the
        // 256 spheres.
        Tolva_LOS::s_xPopulations.pfnEnvironment = &SphereField;
        Tolva_LOS::s_xPopulations.pfnInstances = &Nothing;
        Tolva_LOS::s_xPopulations.pfnEntities = &Nothing;
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            axActors.push_back(std::make_unique<ZT_ServerEntity_PhysicalObject>(ZT_ServerEntity_PhysicalObject::kusClassID,
                                                                                 kuGuidBase + u));
            apxActors.push_back(axActors.back().get());
        }
        for (unsigned int u = 0; u < kuJobs; ++u)
        {
            axJobs.push_back(std::make_unique<ZT_Agent_LOS>(ZT_Agent_LOS::kusActorClass));
            // Job 0 pairs actors 0 and 3, job 1 pairs 1 and 10. No job pairs an actor with itself:
            // that would need 6u + 3 to be a multiple of 1000, and it is always odd.
            axJobs.back()->SetGuids(kuGuidBase + u % kuActors, kuGuidBase + (u * 7 + 3) % kuActors);
            // Links the jobs in index order for the queue, which follows these links through
            // NextAgent; the serial loop walks the vector instead.
            if (u)
                axJobs[u - 1]->SetNext(axJobs[u].get());
        }
    }
    // The snapshot's records get eyes and chests spread over the field.
    static void Dress()
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        for (unsigned int u = 0; u < rxTable.GetNumRecords(); ++u)
        {
            auto* pxRecord = const_cast<ZT_ProxyEntityData*>(rxTable.GetRecord(u));
            Tolva_Vector_3 const xAt(float(u % 32) * 3.0f, 0.0f, float(u / 32) * 3.0f);
            pxRecord->m_axViewpoints[0] = {Tolva_Vector_3(xAt.x, -1.6f, xAt.z), Tolva_Matrix_3x3(), true};
            pxRecord->m_xChestPosition = Tolva_Vector_3(xAt.x, -1.3f, xAt.z);
            pxRecord->m_xPrimaryMarkerPosition = Tolva_Vector_3(xAt.x, -1.4f, xAt.z);
        }
    }
};

World& GetWorld()
{
    static World s_xWorld;
    return s_xWorld;
}

void BM_AIFrameSerial(benchmark::State& rxState)
{
    World& rxWorld = GetWorld();
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    for (auto _ : rxState)
    {
        rxTable.PreConstruct(rxWorld.apxActors.data(), kuActors);
        rxTable.Construct();
        World::Dress();
        for (auto const& rxJob : rxWorld.axJobs)
            rxJob->Execute();
    }
}
BENCHMARK(BM_AIFrameSerial)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Ignores its arguments: each part makes the same call, and sharing the records out between parts
// is left to Construct.
void ConstructPart(unsigned int, unsigned int, unsigned int, void*) { ZT_Collection_ProxyEntityTable::Get().Construct(); }

void BM_AIFrameWorkers(benchmark::State& rxState)
{
    // The benchmark's argument, 1, 2 or 4; the task system is asked for one hardware thread more
    // than that.
    unsigned int const uWorkers = static_cast<unsigned int>(rxState.range(0));
    World& rxWorld = GetWorld();
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    {
        ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
        unsigned int const uParts = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
        Tolva_Task_Array xConstruct(0, uParts, 1, &ConstructPart, nullptr);
        Tolva_Task_Queue<ZT_Agent, &NextAgent> xQueue(0, &RunAgent);
        for (auto _ : rxState)
        {
            rxTable.PreConstruct(rxWorld.apxActors.data(), kuActors);
            Tolva_Task_System::SubmitTask(&xConstruct);
            // All parts must be done before Dress, which writes to the same records on this
            // thread.
            xConstruct.YieldUntilTaskFinished(true);
            World::Dress();
            xQueue.Run(rxWorld.axJobs.front().get());
        }
    }
    Tolva_Task_System::Shutdown();
    // Follows the shutdown so that the next argument's run can set the system up with another
    // thread count.
    Tolva_Task_System::Test_Reset();
}
// Real time is reported because much of the work runs on other threads, which the main thread's
// CPU time would not show.
BENCHMARK(BM_AIFrameWorkers)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
