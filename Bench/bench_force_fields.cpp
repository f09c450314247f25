// Conveyor force fields over the shared box pyramid (1,240 dynamic boxes):
// eight slab-shaped conveyors, each a 1.8-unit-wide slice through the
// pyramid, carry every box they meet along z, the direction flipping every
// step so the boxes stay put.
//
//   Tolva:    Tolva_Physics_ForceField::UpdateAll: each conveyor asks the
//             dynamic broad phase for the bodies near it, tests their boxes
//             against its own and moves and wakes those it meets.
//   Baseline: the same work over a plain array of the boxes: every conveyor
//             tests every box (enclosing boxes first, then the oriented
//             boxes) and moves those it meets.
#include "Bench/bench_BoxPyramid.h"
#include "Bench/bench_RandomShapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/ForceFields/Tolva_Physics_ForceField.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_force_fields
{
constexpr int kiConveyors = 8;

std::vector<Tolva_OBB> ConveyorBoxes()
{
    std::vector<Tolva_OBB> axBoxes;
    for (int k = 0; k < kiConveyors; ++k)
    {
        Tolva_OBB xBox;
        xBox.centre = Tolva_AVector3(-7.0f + 2.0f * float(k), 7.0f, 0.0f);
        xBox.halfExtents = Tolva_AVector3(0.9f, 8.0f, 8.0f);
        axBoxes.push_back(xBox);
    }
    return axBoxes;
}

void BM_Tolva_ConveyorStep(benchmark::State& rxState)
{
    bench_RandomShapes xRandom(57u);
    const std::vector<Tolva_OBB> axBoxes = bench_BoxPyramid::MakeTurnedBoxes(xRandom, 0.5f, 1.0f);
    const std::vector<Tolva_Physics_RigidBodyInstance*> apxBodies = bench_BoxPyramid::MakeBodies(axBoxes);
    Tolva_Physics_Broadphase_System::Initialise();
    Tolva_Physics_Broadphase_System::ResetDynamicBroadphase();
    for (Tolva_Physics_RigidBodyInstance* pxBody : apxBodies)
    {
        pxBody->SetCollisionTestAABB(false);
        Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(pxBody, false, true);
    }
    Tolva_Physics_Broadphase_System::SetIsDynamicBroadphaseValid(true);
    std::vector<Tolva_Physics_ForceField_Conveyor*> apxConveyors;
    for (const Tolva_OBB& rxBox : ConveyorBoxes())
        apxConveyors.push_back(new Tolva_Physics_ForceField_Conveyor(Tolva_AVector3(0.0f, 0.0f, 1.0f), rxBox));
    float fDirection = 1.0f;
    for (auto _ : rxState)
    {
        Tolva_Physics_ForceField::UpdateAll();
        fDirection = -fDirection;
        for (Tolva_Physics_ForceField_Conveyor* pxConveyor : apxConveyors)
            pxConveyor->SetVelocity(Tolva_AVector3(0.0f, 0.0f, fDirection));
    }
    benchmark::DoNotOptimize(apxBodies.front()->GetPosition());
    rxState.counters["bodies"] = static_cast<double>(apxBodies.size());
    Tolva_Physics_ForceField::ResetAll();
    Tolva_Physics_Broadphase_System::Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}
BENCHMARK(BM_Tolva_ConveyorStep)->Unit(benchmark::kMicrosecond);

void BM_Baseline_ConveyorStep(benchmark::State& rxState)
{
    bench_RandomShapes xRandom(57u);
    std::vector<Tolva_OBB> axBoxes = bench_BoxPyramid::MakeTurnedBoxes(xRandom, 0.5f, 1.0f);
    const std::vector<Tolva_OBB> axConveyors = ConveyorBoxes();
    std::vector<Tolva_Bounding_Box> axConveyorBounds(axConveyors.size());
    for (size_t u = 0; u < axConveyors.size(); ++u)
        axConveyors[u].CalculateEnclosingAABB(axConveyorBounds[u]);
    const float fStep = Tolva_Physics_System::GetTimeStep();
    float fDirection = 1.0f;
    for (auto _ : rxState)
    {
        const Tolva_AVector3 xDelta(0.0f, 0.0f, fDirection * fStep);
        for (size_t u = 0; u < axConveyors.size(); ++u)
            for (Tolva_OBB& rxBox : axBoxes)
            {
                Tolva_Bounding_Box xBounds;
                rxBox.CalculateEnclosingAABB(xBounds);
                if (xBounds.Intersects(axConveyorBounds[u]) && axConveyors[u].Intersects(rxBox))
                    rxBox.centre += xDelta;
            }
        fDirection = -fDirection;
    }
    benchmark::DoNotOptimize(axBoxes.front().centre);
    rxState.counters["bodies"] = static_cast<double>(axBoxes.size());
}
BENCHMARK(BM_Baseline_ConveyorStep)->Unit(benchmark::kMicrosecond);
} // namespace bench_force_fields

BENCHMARK_MAIN();
