// Particle-effect commands: 8,192 commands queued from 4 threads, applied by
// Tolva_PFX_System::UpdateDependencies in four rounds of 2,048 (the command
// queue's size), against oneTBB's concurrent_queue carrying the same
// commands to the same effects.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#if TOLVA_BENCH_HAVE_TBB
#include <tbb/concurrent_queue.h>
#endif

namespace
{
// Each round starts four threads that queue commands, joins them, and then applies everything on
// the benchmark's own thread. Both variants start and join threads inside the timed region, so
// that cost is in both figures. Each thread addresses its own effect, through the handle at its
// index in PFXBenchWorld.
constexpr unsigned int kuThreads = 4;
constexpr unsigned int kuCommands = 8192;
// 8,192 / 2,048 gives 4 rounds, and 2,048 / 4 gives 512 commands per thread. Both divisions must
// come out even, or fewer commands would be sent than SetItemsProcessed reports.
constexpr unsigned int kuRounds = kuCommands / Tolva_PFX_System::kuCommandQueueSize;
constexpr unsigned int kuPerThreadRound = Tolva_PFX_System::kuCommandQueueSize / kuThreads;

// Starts the resource system before the effect system and shuts them down in the reverse order.
// Each benchmark call builds its own world, outside the timed loop.
struct PFXBenchWorld
{
    std::vector<unsigned int> xHandles;
    PFXBenchWorld()
    {
        Tolva_Resource_System::Initialise();
        Tolva_PFX_System::Initialise();
        // One source that releases nothing: the effects live without particles.
        auto* pxParticle = new Tolva_PFX_Particle_Template;
        // The templates are linked by hash: effect 1 names source 2, which names particle 3. All
        // three are registered before CreateEffect asks for number 1.
        Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(3, pxParticle);
        auto* pxSource = new Tolva_PFX_Source_Template;
        pxSource->m_uParticleTemplateHash = 3;
        Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(2, pxSource);
        auto* pxTemplate = new Tolva_PFX_Effect_Template;
        pxTemplate->m_xSources.resize(1);
        pxTemplate->m_xSources[0].m_uTemplateHash = 2;
        pxTemplate->m_fDuration = 1.0e9f;
        Tolva_PFX_EffectTemplateStorage::GetResourceSet().AddResource(1, pxTemplate);
        for (unsigned int u = 0; u < kuThreads; ++u)
            xHandles.push_back(Tolva_PFX_System::CreateEffect(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), 1, nullptr, 0xF, 0, nullptr));
    }
    ~PFXBenchWorld()
    {
        Tolva_PFX_System::Shutdown();
        Tolva_Resource_System::Shutdown();
    }
};

void BM_PFX_UpdateDependencies(benchmark::State& state)
{
    PFXBenchWorld xWorld;
    for (auto _ : state)
    {
        for (unsigned int uRound = 0; uRound < kuRounds; ++uRound)
        {
            std::vector<std::thread> xThreads;
            // t is captured by value because the loop goes on changing it while the threads run.
            for (unsigned int t = 0; t < kuThreads; ++t)
                xThreads.emplace_back([&xWorld, t] {
                    for (unsigned int u = 0; u < kuPerThreadRound; ++u)
                        Tolva_PFX_System::SetEffectTimeScaleOverride(xWorld.xHandles[t], static_cast<float>(u));
                });
            // All producers must finish before the queue is applied; a round fills it exactly, so
            // it has to be emptied before the next.
            for (std::thread& rxThread : xThreads)
                rxThread.join();
            Tolva_PFX_System::UpdateDependencies();
        }
        benchmark::DoNotOptimize(Tolva_PFX_System::GetEffect(xWorld.xHandles[0])->GetTimeScale());
    }
    state.SetItemsProcessed(state.iterations() * kuCommands);
}
// The commands are queued on other threads, whose work the main thread's CPU time would miss, so
// wall time is used.
BENCHMARK(BM_PFX_UpdateDependencies)->UseRealTime();

#if TOLVA_BENCH_HAVE_TBB
void BM_TBB_ConcurrentQueue(benchmark::State& state)
{
    PFXBenchWorld xWorld;
    tbb::concurrent_queue<Tolva_PFX_System::Tolva_PFX_Deferred_Command> xQueue;
    for (auto _ : state)
    {
        for (unsigned int uRound = 0; uRound < kuRounds; ++uRound)
        {
            std::vector<std::thread> xThreads;
            for (unsigned int t = 0; t < kuThreads; ++t)
                xThreads.emplace_back([&xWorld, &xQueue, t] {
                    // Builds the command directly, with the same values the engine's variant
                    // sends.
                    for (unsigned int u = 0; u < kuPerThreadRound; ++u)
                        xQueue.push({TOLVA_PFX_COMMAND_SET_TIME_SCALE, xWorld.xHandles[t], static_cast<float>(u)});
                });
            for (std::thread& rxThread : xThreads)
                rxThread.join();
            Tolva_PFX_System::Tolva_PFX_Deferred_Command xCommand;
            // The producers have been joined, so a failed pop really means the queue is empty. A
            // handle that no longer finds an effect is skipped.
            while (xQueue.try_pop(xCommand))
                if (Tolva_PFX_Effect* pxEffect = Tolva_PFX_System::GetEffect(xCommand.m_uHandle))
                    pxEffect->ProcessDeferredCommand(xCommand.m_uCode, xCommand.m_fValue);
        }
        benchmark::DoNotOptimize(Tolva_PFX_System::GetEffect(xWorld.xHandles[0])->GetTimeScale());
    }
    state.SetItemsProcessed(state.iterations() * kuCommands);
}
BENCHMARK(BM_TBB_ConcurrentQueue)->UseRealTime();
#endif
} // namespace

BENCHMARK_MAIN();
