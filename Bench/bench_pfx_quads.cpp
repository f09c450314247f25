// A frame's particle quads, 16,384 of them (64 sources of 256 particles, one
// camera), written into the shared vertex buffer by 4 workers against the
// same work on 1 worker. The benchmark's thread is the first worker, the
// others are persistent threads; each is pinned to its own core of the
// process's affinity set (run under taskset -c 4-7), and they take sources
// one at a time from a shared counter as the update tasks do.
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderData.h"

namespace bench_pfx_quads
{
using RD = Tolva_PFX_RenderData;
constexpr uint32_t kuSources = 64;
constexpr uint32_t kuParticlesPerSource = 256;

struct Frame
{
    std::vector<Tolva_PFX_Vertex> m_axBuffer = std::vector<Tolva_PFX_Vertex>(RD::kuMaxVertices);
    std::vector<Tolva_PFX_Particle> m_axParticles = std::vector<Tolva_PFX_Particle>(kuSources * kuParticlesPerSource);
    std::vector<Tolva_PFX_SourceQuads> m_axSources = std::vector<Tolva_PFX_SourceQuads>(kuSources);
    Tolva_PFX_CameraView m_xCamera;
    std::atomic<uint32_t> m_uNext{0};

    Frame()
    {
        m_xCamera.m_bActive = true;
        for (uint32_t u = 0; u < m_axParticles.size(); ++u)
        {
            Tolva_PFX_Particle& rx = m_axParticles[u];
            rx.m_xPosition = Tolva_Vector_3(static_cast<float>(u % 97), static_cast<float>(u % 13), 5.0f);
            rx.m_fAngle = 0.01f * static_cast<float>(u % 300);
            rx.m_afColour[3] = 0.5f;
        }
        for (uint32_t s = 0; s < kuSources; ++s)
        {
            Tolva_PFX_SourceQuads& rx = m_axSources[s];
            rx.m_pxParticles = &m_axParticles[s * kuParticlesPerSource];
            rx.m_uNumParticles = kuParticlesPerSource;
            rx.m_bHasTemplate = true;
            rx.m_fSoftFactor = 0.5f;
            rx.m_uCameraMask = 1;
        }
    }
    void Work()
    {
        for (uint32_t s = m_uNext.fetch_add(1); s < kuSources; s = m_uNext.fetch_add(1))
            RD::PrepareSourceQuads(m_axSources[s], &m_xCamera, 1);
    }
};

void PinToNthAllowedCore(pthread_t xThread, cpu_set_t const& xAllowed, uint32_t uIndex)
{
    uint32_t uSeen = 0;
    for (int iCpu = 0; iCpu < CPU_SETSIZE; ++iCpu)
    {
        if (!CPU_ISSET(iCpu, &xAllowed))
            continue;
        if (uSeen++ == uIndex % static_cast<uint32_t>(CPU_COUNT(&xAllowed)))
        {
            cpu_set_t xOne;
            CPU_ZERO(&xOne);
            CPU_SET(iCpu, &xOne);
            pthread_setaffinity_np(xThread, sizeof xOne, &xOne);
            return;
        }
    }
}

void BM_PFX_16384Quads(benchmark::State& rxState)
{
    auto const uWorkers = static_cast<uint32_t>(rxState.range(0));
    Frame xFrame;
    std::atomic<bool> bStop{false};
    // Start and end of each frame: the workers, this thread among them.
    std::barrier<> xStart(uWorkers);
    std::barrier<> xEnd(uWorkers);
    std::vector<std::thread> axThreads;
    cpu_set_t xOriginal;
    bool const bHaveOriginal = sched_getaffinity(0, sizeof xOriginal, &xOriginal) == 0;
    if (bHaveOriginal)
        PinToNthAllowedCore(pthread_self(), xOriginal, 0);
    for (uint32_t u = 1; u < uWorkers; ++u)
    {
        axThreads.emplace_back([&] {
            for (;;)
            {
                xStart.arrive_and_wait();
                if (bStop.load())
                    return;
                xFrame.Work();
                xEnd.arrive_and_wait();
            }
        });
        if (bHaveOriginal)
            PinToNthAllowedCore(axThreads.back().native_handle(), xOriginal, u);
    }
    for (auto _ : rxState)
    {
        RD::Map(xFrame.m_axBuffer.data());
        xFrame.m_uNext.store(0);
        xStart.arrive_and_wait();
        xFrame.Work();
        xEnd.arrive_and_wait();
        benchmark::DoNotOptimize(xFrame.m_axBuffer.data());
        benchmark::ClobberMemory();
        if (RD::GetCurrentVertex() != RD::kuMaxVertices)
            rxState.SkipWithError("not every quad was written");
        RD::Unmap();
    }
    bStop.store(true);
    xStart.arrive_and_wait();
    for (std::thread& rxThread : axThreads)
        rxThread.join();
    if (bHaveOriginal)
        pthread_setaffinity_np(pthread_self(), sizeof xOriginal, &xOriginal);
    rxState.SetItemsProcessed(rxState.iterations() * RD::kuMaxQuads);
}
BENCHMARK(BM_PFX_16384Quads)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMicrosecond);
} // namespace bench_pfx_quads

BENCHMARK_MAIN();
