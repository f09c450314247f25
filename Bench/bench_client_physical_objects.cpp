// The game's client physical objects' interpolated poses, once a frame:
// 10,000 objects with an own physics object and a movement system, whose
// interpolators the frame step "ZT Object Poses" asks in one pass over their
// contiguous pose slots, against a std::vector of plain structs that hold the
// same interpolator with the same samples and do the same once-a-frame ask
// and cache.
//   Objects: the frame's pass (every object was read in the frame, so every
//   slot is wanted).
//   ObjectReads: a whole frame as the objects see it: the pass, then each
//   object's first read (a virtual call that takes its slot's answer).
//   Baseline: the structs' once-a-frame ask and cache.
//
//   taskset -c 4-7 build/bench/Bench/bench_client_physical_objects --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_PoseSlots.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_PosAndOriInterpolator.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_client_physical_objects_Local
{
constexpr unsigned int kuObjects = 10000;

Tolva_Vector_3 SamplePosition(unsigned int u, float fTime)
{
    return Tolva_Vector_3(static_cast<float>(u % 100) + fTime, 0.5f * fTime, static_cast<float>(u / 100));
}

// The baseline: what the object keeps for its pose, and nothing else (the
// interpolator on the heap, as the object's is).
struct PlainPose
{
    std::unique_ptr<Tolva_PosAndOriInterpolator> pxInterpolator = std::make_unique<Tolva_PosAndOriInterpolator>();
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xVelocity;
    Tolva_Matrix_3x3 xOrientation;
    uint32_t uFrame = 0xFFFFFFFFu;

    Tolva_Vector_3 const& GetCurrentPosition(uint32_t uNow)
    {
        if (uFrame != uNow)
        {
            uFrame = uNow;
            pxInterpolator->GetCurrentPosition(xPosition, xVelocity);
            pxInterpolator->GetCurrentOrientation(xOrientation);
        }
        return xPosition;
    }
};

using Objects_t = std::vector<std::unique_ptr<ZT_ClientEntity_PhysicalObject>>;

// The objects, read once in frame kuFirstFrame so that the pass wants them.
constexpr uint32_t kuFirstFrame = 1000;
Objects_t MakeObjects()
{
    bench_EntityWorld::Ensure();
    Objects_t xObjects;
    xObjects.reserve(kuObjects);
    Tolva_TimersTestAccess::SetFrameNumber(kuFirstFrame);
    for (unsigned int u = 0; u < kuObjects; ++u)
    {
        auto pxObject = std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, 200000u + u);
        pxObject->CreatePhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC);
        pxObject->InitialiseMovementSystem();
        pxObject->ProcessNewPositionAndOrientationData(SamplePosition(u, 0.0f), Tolva_Quat(), 0.0f);
        pxObject->ProcessNewPositionAndOrientationData(SamplePosition(u, 0.1f), Tolva_Quat(), 0.1f);
        pxObject->GetCurrentPosition();
        xObjects.push_back(std::move(pxObject));
    }
    return xObjects;
}

void ShutDown(Objects_t& rxObjects)
{
    for (auto& pxObject : rxObjects)
        pxObject->PreDestructionShutdown();
}

void Objects(benchmark::State& rxState)
{
    Objects_t xObjects = MakeObjects();
    // The same frame throughout: the pass asks every slot each time, as it
    // would once a frame.
    for (auto _ : rxState)
    {
        ZT_PhysicalObject_PoseSlots::InterpolateAll();
        benchmark::ClobberMemory();
    }
    if (ZT_PhysicalObject_PoseSlots::GetNumAskedLastPass() != kuObjects)
        rxState.SkipWithError("the pass did not ask every object");
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuObjects);
    ShutDown(xObjects);
}

void ObjectReads(benchmark::State& rxState)
{
    Objects_t xObjects = MakeObjects();
    uint32_t uFrame = kuFirstFrame;
    for (auto _ : rxState)
    {
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        ZT_PhysicalObject_PoseSlots::InterpolateAll();
        float fSum = 0.0f;
        for (auto const& pxObject : xObjects)
            fSum += pxObject->GetCurrentPosition().x;
        benchmark::DoNotOptimize(fSum);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuObjects);
    ShutDown(xObjects);
}

void Baseline(benchmark::State& rxState)
{
    std::vector<PlainPose> xPoses(kuObjects);
    for (unsigned int u = 0; u < kuObjects; ++u)
    {
        xPoses[u].pxInterpolator->ProcessNewData(SamplePosition(u, 0.0f), Tolva_Quat(), 0.0f, nullptr);
        xPoses[u].pxInterpolator->ProcessNewData(SamplePosition(u, 0.1f), Tolva_Quat(), 0.1f, nullptr);
    }
    uint32_t uFrame = 1000;
    for (auto _ : rxState)
    {
        ++uFrame;
        float fSum = 0.0f;
        for (PlainPose& rxPose : xPoses)
            fSum += rxPose.GetCurrentPosition(uFrame).x;
        benchmark::DoNotOptimize(fSum);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuObjects);
}
} // namespace bench_client_physical_objects_Local

BENCHMARK(bench_client_physical_objects_Local::Objects)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_client_physical_objects_Local::ObjectReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_client_physical_objects_Local::Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
