// The instance frame update (cull, fade, level of detail, sway, texture
// priority, sort, stream writes, draw lists) over 100,000 instances of 1,000
// templates (each growing in 10 m patches), all in view: one Update and its
// wait per iteration.
//
// Rows "Stages/workers:N": N = 1 runs the whole chain on the calling thread
// (the pool runs inline with one worker or fewer); N = 4 gives the pool four
// workers, the calling thread helping while it waits. The baseline is the
// 1-worker row of the same run. Pin the program to the cores it may use
// (taskset -c 4-7 for the 4-worker row) and take the median of repeats:
//   taskset -c 4-7 bench_instance_stages --benchmark_repetitions=3
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace bench_instance_stages
{
constexpr unsigned int kuInstances = 100000;
constexpr unsigned int kuTemplates = 1000;
constexpr unsigned int kuSide = 320; // instances on a grid, 1 m apart

struct Items
{
    unsigned int GetItemCount() const { return static_cast<unsigned int>(Tolva_Instance_System::s_xInstances.size()); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        float const* p = Tolva_Instance_System::s_xInstances[u].m_afPosition;
        return Tolva_Bounding_Box(p[0] - 0.4f, p[0] + 0.4f, p[1], p[1] + 1.0f, p[2] - 0.4f, p[2] + 0.4f);
    }
};

// The level, written as its chunk body and loaded through Load.
bool LoadLevel()
{
    Tolva_Instance_System::Reset();
    std::vector<Tolva_Instance_Template> xTemplates(kuTemplates, Tolva_Instance_Template{});
    for (unsigned int t = 0; t < kuTemplates; ++t)
    {
        xTemplates[t].m_uFirstPacket = t * 2;
        xTemplates[t].m_uNumPackets = 2;
        xTemplates[t].m_uFlags = (t % 2) ? Tolva_Instance_Template::kuFlag_Sway : 0u;
        xTemplates[t].m_fDrawDistance = 1e15f;
        xTemplates[t].m_fFadeStartDistance = 200.0f;
        xTemplates[t].m_fSwayResponse = 1.0f;
    }
    for (unsigned int i = 0; i < kuInstances; ++i)
    {
        Tolva_Instance x = {};
        x.m_afTransform[0][0] = x.m_afTransform[1][1] = x.m_afTransform[2][2] = 1.0f;
        x.m_afPosition[0] = static_cast<float>(i % kuSide) - kuSide / 2.0f;
        x.m_afPosition[2] = static_cast<float>(i / kuSide);
        // Templates grow in patches of 10 m x 10 m, as props of one kind do.
        unsigned int const uTemplate = ((i / kuSide) / 10 * (kuSide / 10) + (i % kuSide) / 10) % kuTemplates;
        x.m_uFlags = uTemplate;
        ++xTemplates[uTemplate].m_uInstanceCapacity;
        Tolva_Instance_System::s_xInstances.push_back(x);
    }
    Tolva_Instance_System::s_xTemplates = xTemplates;
    Tolva_Instance_System::s_auTemplateRanges[0] = kuTemplates;
    Tolva_Instance_System::s_xPackets.assign(kuTemplates * 2, Tolva_Instance_RenderMeshPacket{});
    for (unsigned int p = 0; p < kuTemplates * 2; ++p)
    {
        Tolva_Instance_System::s_xPackets[p].m_uMaterialHash = p + 1;
        Tolva_Instance_System::s_xPackets[p].m_uLODEndKey = (p % 2) ? 0x80000000u : 128u * 40u;
    }
    Items xItems;
    Tolva_StaticBVH_Creator xBuild(Tolva_Instance_System::s_xBVH, xItems, false);
    Tolva_Chunk_Memory_Stream xOut(1u << 20);
    Tolva_Instance_System::Write(xOut);
    std::vector<unsigned char> const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Tolva_Instance_System::Reset();
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    return Tolva_Instance_System::Load(xIn, Tolva_Instance_System::kiVersion);
}

void Stages(benchmark::State& rxState)
{
    unsigned int const uWorkers = static_cast<unsigned int>(rxState.range(0));
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    Tolva_Instance_System::Initialise();
    Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier = 1.0f;
    Tolva_CameraData xCamera;
    xCamera.m_xPosition = Tolva_Vector_3(0.0f, 0.5f, -170.0f);
    xCamera.UpdateFrustumPlanes();
    Tolva_Render::Test_SetFrameCamera(xCamera);
    Tolva_Instance_SystemTestAccess::SetTimeSlice(1.0f / 60.0f); // instances within 40 m sway
    if (!LoadLevel())
    {
        rxState.SkipWithError("level not loaded");
        return;
    }
    for (auto _ : rxState)
    {
        Tolva_Instance_System::Update();
        Tolva_Instance_System::FinishedRendering();
        benchmark::DoNotOptimize(Tolva_Instance_System::GetNumberOfInstancesToRender());
    }
    rxState.counters["drawn"] = static_cast<double>(Tolva_Instance_System::GetNumberOfInstancesToRender());
    rxState.counters["draws"] = static_cast<double>(Tolva_Instance_System::GetTemplateRenderOrder_Opaque_Opt().size());
    Tolva_Instance_System::Shutdown();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
BENCHMARK(Stages)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// Floor: the chain's irreducible memory traffic alone. Every instance record
// is read once and its 128-byte stream entry written once, in batches taken
// by the same task array, with no culling, sorting or lists. How this row
// scales from 1 to 4 workers bounds how the whole chain can scale on the
// machine's memory bus.
std::vector<Tolva_Instance> g_xFloorInstances;
std::vector<Tolva_Instance_StreamEntry> g_xFloorStream;

void FloorBatch(unsigned uStart, unsigned uCount, unsigned, void*)
{
    for (unsigned u = uStart; u < uStart + uCount; ++u)
    {
        std::memcpy(&g_xFloorStream[u], &g_xFloorInstances[u], sizeof(Tolva_Instance_StreamEntry));
        g_xFloorInstances[u].m_fFade = 1.0f;
    }
}

void StreamCopyFloor(benchmark::State& rxState)
{
    unsigned int const uWorkers = static_cast<unsigned int>(rxState.range(0));
    Tolva_Task_System::InitialiseForHardwareThreads(uWorkers + 1);
    g_xFloorInstances.assign(kuInstances, Tolva_Instance{});
    g_xFloorStream.assign(kuInstances + 256000, Tolva_Instance_StreamEntry{});
    {
        Tolva_Task_Array xCopy(0, kuInstances, 32 * 100, &FloorBatch, nullptr);
        for (auto _ : rxState)
        {
            Tolva_Task_System::SubmitTask(&xCopy);
            xCopy.YieldUntilTaskFinished(true);
            benchmark::DoNotOptimize(g_xFloorStream.data());
        }
    }
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}
BENCHMARK(StreamCopyFloor)->ArgName("workers")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace bench_instance_stages

BENCHMARK_MAIN();
