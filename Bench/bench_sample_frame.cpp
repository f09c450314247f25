// One frame of the sample level, stage by stage, so that later changes see
// where a frame goes. No baseline and no target yet: the rows are the
// figures to compare against.
//   Placing: the level's 389 box records (a 10-layer pyramid of unit crates
//   and four dropped onto it) made into bodies, as the level load does.
//   Physics step: one fixed step of those bodies on the level's floor, from
//   the level's first frame on (every iteration starts from the same placed
//   state, so the drops are still falling and the pile is awake, as in the
//   run's first second). /0 runs on the program's own worker count (the
//   processors the bench may use, less one), /1 on one worker (the step on
//   its caller), as tamber4 --workers 1 does.
//   Settled step: the same step once the pile has come to rest (300 steps
//   in), the cost of most of the run's frames, /0 and /1 as above.
//   Physics step floor, settled step floor: the same steps, each
//   iteration's time the step's own floor from its clock
//   (Tolva_Physics_StepTimes): its serial part (what it does on its own
//   thread besides the parts its passes share out) plus its largest
//   island's set-up and solve (the pyramid; less its wait for pair tests
//   worked out on the workers), which no number of workers takes below.
//   /0 and /1 as above; counters serial_us, island_us, tests_us (the
//   island's pair tests worked out on the workers), step_us (the whole
//   step). The whole frame's floor beside it (the main thread's own
//   stages too) comes from the program itself: Bench/sample_frame_floor.sh.
//   Entity update: the entity system's update pass over the level's two
//   placed entities (the objective marker over the pyramid and the proxy
//   volume round its foot).
//   Environment recording: the level's opaque environment pass, its 130
//   tiles (floor 10 x 10, three walls of 10) of one material into the
//   deferred pass's child command buffer through the strip hook.
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_StepTimes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Bench/bench_EntityWorld.h"
#include "Bench/bench_EnvironmentPass.h"
#include "Bench/bench_EnvironmentMesh.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Bench/bench_MaterialScene.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace bench_sample_frame
{
using Record = Tolva_Physics_PlacedBodies::Record;

constexpr float kfStep = 1.0f / 30.0f;   // the run's fixed frame (--hash-every)
using Tamber4_LevelSamples::kfPyramidZ;

std::vector<Record> const& LevelBodies()
{
    static std::vector<Record> const ls_axBodies = Tamber4_LevelSamples::PyramidAndDrops();
    return ls_axBodies;
}

bench_EnvironmentMesh::Quads const& LevelFloor()
{
    static bench_EnvironmentMesh::Quads const ls_xFloor = bench_EnvironmentMesh::MakeFloor(20);
    return ls_xFloor;
}

// uHardwareThreads 0: the program's own pool (the processors of the
// process's CPU set, as the program starts it).
void StartWorld(unsigned uHardwareThreads = 0)
{
    if (uHardwareThreads)
        Tolva_Task_System::InitialiseForHardwareThreads(uHardwareThreads);
    else
        Tolva_Task_System::Initialise();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
    Tolva_Physics_System::Initialise();
    bench_EnvironmentMesh::Install(LevelFloor());
}

void PlaceBodies()
{
    for (Record const& rxBody : LevelBodies())
        Tolva_Physics_PlacedBodies::Place(rxBody, nullptr, 0);
}

// The level's reset: the bodies, pairs and broad phase go, and the floor
// is put back for the next placing.
void ClearBodies()
{
    Tolva_Physics_System::Reset();
    bench_EnvironmentMesh::Install(LevelFloor());
}

void StopWorld()
{
    Tolva_Physics_System::Reset();
    Tolva_Physics_System::Shutdown();
    Tolva_Physics_System::Test_Reset();
    Tolva_Task_System::Shutdown();
    Tolva_Task_System::Test_Reset();
}

void Step()
{
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, kfStep);
    Tolva_Physics_System::LateUpdateStart();
    Tolva_Physics_System::LateUpdateEnd();
}

void BM_SampleFrame_Placing(benchmark::State& state)
{
    StartWorld();
    for (auto _ : state)
    {
        PlaceBodies();
        state.PauseTiming();
        ClearBodies();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(LevelBodies().size()));
    StopWorld();
}

void BM_SampleFrame_PhysicsStep(benchmark::State& state)
{
    StartWorld(static_cast<unsigned>(state.range(0)));
    for (auto _ : state)
    {
        state.PauseTiming();
        ClearBodies();
        PlaceBodies();
        state.ResumeTiming();
        Step();
    }
    state.counters["bodies"] = static_cast<double>(Tolva_Physics_PlacedBodies::GetCount());
    state.counters["workers"] = static_cast<double>(Tolva_Task_System::GetNumberOfWorkerThreads());
    StopWorld();
}

void BM_SampleFrame_SettledStep(benchmark::State& state)
{
    StartWorld(static_cast<unsigned>(state.range(0)));
    PlaceBodies();
    for (int i = 0; i < 300; ++i)
        Step();
    for (auto _ : state)
        Step();
    state.counters["bodies"] = static_cast<double>(Tolva_Physics_PlacedBodies::GetCount());
    state.counters["workers"] = static_cast<double>(Tolva_Task_System::GetNumberOfWorkerThreads());
    StopWorld();
}

// One step timed by the step's own clock; the iteration's time is its floor.
struct FloorSums
{
    Tolva_Physics_StepTimes::Totals xSum;

    void TimedStep(benchmark::State& state)
    {
        Tolva_Physics_StepTimes::Reset();
        Step();
        Tolva_Physics_StepTimes::Totals const xStep = Tolva_Physics_StepTimes::Get();
        state.SetIterationTime(static_cast<double>(Tolva_Physics_StepTimes::GetFloorNanoseconds(xStep)) * 1e-9);
        xSum.iUpdateNanoseconds += xStep.iUpdateNanoseconds;
        xSum.iSharedNanoseconds += xStep.iSharedNanoseconds;
        xSum.iLargestIslandNanoseconds += xStep.iLargestIslandNanoseconds;
        xSum.iLargestIslandTestsNanoseconds += xStep.iLargestIslandTestsNanoseconds;
    }
    void Report(benchmark::State& state) const
    {
        double const dPerStep = 1e-3 / static_cast<double>(state.iterations() ? state.iterations() : 1);
        state.counters["serial_us"] = static_cast<double>(Tolva_Physics_StepTimes::GetSerialNanoseconds(xSum)) * dPerStep;
        state.counters["island_us"] = static_cast<double>(xSum.iLargestIslandNanoseconds) * dPerStep;
        state.counters["tests_us"] = static_cast<double>(xSum.iLargestIslandTestsNanoseconds) * dPerStep;
        state.counters["step_us"] = static_cast<double>(xSum.iUpdateNanoseconds) * dPerStep;
        state.counters["workers"] = static_cast<double>(Tolva_Task_System::GetNumberOfWorkerThreads());
    }
};

void BM_SampleFrame_PhysicsStepFloor(benchmark::State& state)
{
    StartWorld(static_cast<unsigned>(state.range(0)));
    Tolva_Physics_StepTimes::SetOn(true);
    FloorSums xSums;
    for (auto _ : state)
    {
        ClearBodies();
        PlaceBodies();
        xSums.TimedStep(state);
    }
    xSums.Report(state);
    Tolva_Physics_StepTimes::SetOn(false);
    StopWorld();
}

void BM_SampleFrame_SettledStepFloor(benchmark::State& state)
{
    StartWorld(static_cast<unsigned>(state.range(0)));
    PlaceBodies();
    for (int i = 0; i < 300; ++i)
        Step();
    Tolva_Physics_StepTimes::SetOn(true);
    FloorSums xSums;
    for (auto _ : state)
        xSums.TimedStep(state);
    xSums.Report(state);
    Tolva_Physics_StepTimes::SetOn(false);
    StopWorld();
}

void BM_SampleFrame_EntityUpdate(benchmark::State& state)
{
    bench_EntityWorld::Ensure();
    auto* pxMarker = new Tolva_ServerEntity_ObjectiveMarker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, 5001u);
    pxMarker->SetPosition(Tolva_Vector_3(0.0f, -11.0f, kfPyramidZ));
    pxMarker->SetRange(30.0f);
    auto* pxVolume = new Tolva_ServerEntity_ProxyVolume(5002u);
    pxVolume->SetClassID(Tolva_ServerEntity_ProxyVolume::kusClassID);
    pxVolume->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(
        Tolva_Bounding_Box(-6.0f, 6.0f, -3.0f, 0.0f, kfPyramidZ - 6.0f, kfPyramidZ + 6.0f), Tolva_Quat()));
    pxMarker->SetEntityActive(true);
    pxVolume->SetEntityActive(true);
    for (auto _ : state)
        Tolva_Entity_System::Update();
    Tolva_Entity_System::DestroyAllEntities();
}

// The level's environment: one material, one vertex and one index buffer
// with a strip of two triangles per tile.
constexpr uint32_t kuTiles = 130;

struct EnvironmentScene : bench_MaterialScene
{
    EnvironmentScene() : bench_MaterialScene(1) { bench_EnvironmentPass::MakeStrips(*this, kuTiles); }
    ~EnvironmentScene() { Tolva_RUVO_Environment_Renderer::Shutdown(); }
};

void BM_SampleFrame_EnvironmentRecording(benchmark::State& state)
{
    using Front = Tolva_Environment_Renderer;
    EnvironmentScene xScene;
    mtl::CommandBuffer xParent("Deferred", xScene.m_xDevice, mtl::CommandBufferSize::Huge, mtl::kSubResourceRenderer,
                               mtl::CommandType::Render);
    size_t uCommands = 0;
    for (auto _ : state)
    {
        uCommands = bench_EnvironmentPass::Record(xParent, xScene, [&](mtl::ChildCommandBuffer&) {
            Tolva_MaterialResponse const* pxLastFirst = nullptr;
            Tolva_MaterialResponse const* pxLastSecond = nullptr;
            for (uint32_t u = 0; u < kuTiles; ++u)
                Front::Platform_RenderOpaqueStrip(&Front::s_axStrips[u], &xScene.m_axMaterials[0], nullptr, pxLastFirst,
                                                  pxLastSecond, u);
        });
        benchmark::DoNotOptimize(uCommands);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kuTiles);
    state.counters["commands"] = static_cast<double>(uCommands);
}
}  // namespace bench_sample_frame

BENCHMARK(bench_sample_frame::BM_SampleFrame_Placing)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_sample_frame::BM_SampleFrame_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_sample_frame::BM_SampleFrame_SettledStep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_sample_frame::BM_SampleFrame_PhysicsStepFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(bench_sample_frame::BM_SampleFrame_SettledStepFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK(bench_sample_frame::BM_SampleFrame_EntityUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_sample_frame::BM_SampleFrame_EnvironmentRecording)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
