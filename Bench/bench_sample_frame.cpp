// One frame of the sample level, stage by stage, so that later changes see
// where a frame goes. No baseline and no target yet: the rows are the
// figures to compare against.
//   Placing: the level's 389 box records (a 10-layer pyramid of unit crates
//   and four dropped onto it) made into bodies, as the level load does.
//   Physics step: one fixed step of those bodies on the level's floor, on
//   the default worker count, from the level's first frame on (every
//   iteration starts from the same placed state, so the drops are still
//   falling and the pile is awake, as in the run's first second).
//   Settled step: the same step once the pile has come to rest (300 steps
//   in), the cost of most of the run's frames.
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include "Bench/bench_EnvironmentMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>
#include <vector>

namespace bench_sample_frame
{
using Record = Tolva_Physics_PlacedBodies::Record;

constexpr float kfStep = 1.0f / 30.0f;   // the run's fixed frame (--hash-every)
constexpr unsigned int kuLayers = 10;
constexpr float kfPyramidZ = 6.0f;

// The sample level's box records, in the order the level stores them.
std::vector<Record> const& LevelBodies()
{
    static std::vector<Record> const ls_axBodies = [] {
        std::vector<Record> axBodies;
        for (unsigned int uLayer = 0; uLayer < kuLayers; ++uLayer)
        {
            unsigned int const uSide = kuLayers - uLayer;
            float const fOrigin = -0.5f * static_cast<float>(uSide - 1);
            for (unsigned int i = 0; i < uSide; ++i)
                for (unsigned int j = 0; j < uSide; ++j)
                {
                    Record xBox;
                    xBox.m_afPosition[0] = fOrigin + static_cast<float>(i);
                    xBox.m_afPosition[1] = -0.5f - static_cast<float>(uLayer);
                    xBox.m_afPosition[2] = kfPyramidZ + fOrigin + static_cast<float>(j);
                    xBox.m_fMass = 10.0f;
                    axBodies.push_back(xBox);
                }
        }
        float const afDrops[4][3] = {{0.2f, -13.0f, kfPyramidZ}, {-1.4f, -15.0f, kfPyramidZ + 0.6f},
                                     {1.1f, -17.0f, kfPyramidZ - 0.8f}, {0.0f, -19.0f, kfPyramidZ + 0.3f}};
        for (unsigned int u = 0; u < 4; ++u)
        {
            Record xBox;
            for (int k = 0; k < 3; ++k)
                xBox.m_afPosition[k] = afDrops[u][k];
            float const fAngle = 0.3f + 0.4f * static_cast<float>(u);
            float const fAxis = 1.0f / std::sqrt(2.0f);
            xBox.m_afRotation[0] = xBox.m_afRotation[2] = fAxis * std::sin(0.5f * fAngle);
            xBox.m_afRotation[3] = std::cos(0.5f * fAngle);
            xBox.m_afVelocity[1] = 2.0f;
            xBox.m_fMass = 10.0f;
            axBodies.push_back(xBox);
        }
        return axBodies;
    }();
    return ls_axBodies;
}

bench_EnvironmentMesh::Quads const& LevelFloor()
{
    static bench_EnvironmentMesh::Quads const ls_xFloor = bench_EnvironmentMesh::MakeFloor(20);
    return ls_xFloor;
}

void StartWorld()
{
    Tolva_Task_System::InitialiseForHardwareThreads(std::thread::hardware_concurrency());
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

void ClearBodies()
{
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_PlacedBodies::Reset();
    Tolva_Physics_RigidBodyInstance::Test_Reset();
    Tolva_Physics_Broadphase_System::Test_Reset();
}

void StopWorld()
{
    ClearBodies();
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
    StartWorld();
    for (auto _ : state)
    {
        state.PauseTiming();
        ClearBodies();
        PlaceBodies();
        state.ResumeTiming();
        Step();
    }
    state.counters["bodies"] = static_cast<double>(Tolva_Physics_PlacedBodies::GetCount());
    StopWorld();
}

void BM_SampleFrame_SettledStep(benchmark::State& state)
{
    StartWorld();
    PlaceBodies();
    for (int i = 0; i < 300; ++i)
        Step();
    for (auto _ : state)
        Step();
    state.counters["bodies"] = static_cast<double>(Tolva_Physics_PlacedBodies::GetCount());
    StopWorld();
}
}  // namespace bench_sample_frame

BENCHMARK(bench_sample_frame::BM_SampleFrame_Placing)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_sample_frame::BM_SampleFrame_PhysicsStep)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(bench_sample_frame::BM_SampleFrame_SettledStep)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
