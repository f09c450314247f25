// Pickup trees: 2,000 server pickups (the default 0.6 x 1.8 x 0.6 box each)
// scattered over a 400 x 10 x 400 field; per frame a tenth of them move a
// little, then 1,000 box queries of 8 x 8 x 8 units count the pickups they
// touch.
//   PickupTree/Tree: the frame's GetPickupObjectBVH (a full refit; a rebuild
//   every 100 frames), then each query walks the tree.
//   PickupTree/VectorScan: the same boxes in a std::vector, brought up to
//   date for the moved pickups, then each query tests every box.
// Both count the same touches (checked once before timing).
// Run pinned: taskset -c 2-3 build/bench/Bench/bench_pickup_tree --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{
using Pickup = Tolva_ServerEntity_PickupObject;
constexpr unsigned int kuPickups = 2000;
constexpr unsigned int kuQueries = 1000;
constexpr unsigned int kuMovedEachFrame = kuPickups / 10;

struct Scene
{
    std::vector<std::unique_ptr<Pickup>> xPickups;
    std::vector<Tolva_Vector_3> xPositions;
    std::vector<Tolva_Bounding_Box> xQueries;
    std::mt19937 xRandom{1234};
    unsigned int uNextMoved = 0;
    std::vector<bool> xMovedOut = std::vector<bool>(kuPickups, false);

    Scene()
    {
        bench_EntityWorld::Ensure();
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Object::Test_Reset();
        std::uniform_real_distribution<float> xAcross(-200.0f, 200.0f), xUp(-5.0f, 5.0f);
        for (unsigned int u = 0; u < kuPickups; ++u)
        {
            xPickups.emplace_back(new Pickup(Pickup::kusClassID, 20000 + u));
            xPickups.back()->ResetCollisionObject();
            xPositions.emplace_back(xAcross(xRandom), xUp(xRandom), xAcross(xRandom));
            xPickups.back()->SetPosition(xPositions.back());
        }
        if (!xPickups.front()->GetPhysicsObject())
        {
            std::fprintf(stderr, "pickup tree: pickups were made without bodies\n");
            std::abort();
        }
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            const Tolva_Vector_3 xCentre(xAcross(xRandom), xUp(xRandom), xAcross(xRandom));
            xQueries.emplace_back(xCentre - Tolva_Vector_3(4, 4, 4), xCentre + Tolva_Vector_3(4, 4, 4));
        }
    }
    // Moves the next tenth of the pickups half a unit along x and back.
    void MoveSome(std::vector<Tolva_Bounding_Box>* pxBoxes)
    {
        for (unsigned int k = 0; k < kuMovedEachFrame; ++k)
        {
            const unsigned int u = uNextMoved;
            uNextMoved = (uNextMoved + 1) % kuPickups;
            // Out on one visit, back on the next: the field stays as it was.
            xPositions[u].x += xMovedOut[u] ? -0.5f : 0.5f;
            xMovedOut[u] = !xMovedOut[u];
            xPickups[u]->SetPosition(xPositions[u]);
            if (pxBoxes)
                xPickups[u]->GetWorldSpaceBB((*pxBoxes)[u]);
        }
    }
    static void NextFrame() { Tolva_TimersTestAccess::SetFrameNumber(Tolva_Timers::GetFrameNumber() + 1); }

    unsigned int TreeFrame()
    {
        NextFrame();
        MoveSome(nullptr);
        auto const& rxTree = Pickup::GetPickupObjectBVH();
        unsigned int uTouches = 0;
        for (Tolva_Bounding_Box const& rxQuery : xQueries)
            rxTree.QueryBox(rxQuery, [&](Pickup&) { ++uTouches; });
        return uTouches;
    }
    unsigned int ScanFrame(std::vector<Tolva_Bounding_Box>& rxBoxes)
    {
        NextFrame();
        MoveSome(&rxBoxes);
        unsigned int uTouches = 0;
        for (Tolva_Bounding_Box const& rxQuery : xQueries)
            for (Tolva_Bounding_Box const& rxBox : rxBoxes)
                uTouches += rxBox.Intersects(rxQuery) ? 1u : 0u;
        return uTouches;
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

std::vector<Tolva_Bounding_Box> CurrentBoxes(Scene& rxScene)
{
    std::vector<Tolva_Bounding_Box> xBoxes(kuPickups);
    for (unsigned int u = 0; u < kuPickups; ++u)
        rxScene.xPickups[u]->GetWorldSpaceBB(xBoxes[u]);
    return xBoxes;
}

void CheckSameTouches()
{
    Scene& rxScene = GetScene();
    std::vector<Tolva_Bounding_Box> xBoxes = CurrentBoxes(rxScene);
    // Same frame for both: the tree first, then the scan of the moved boxes.
    const unsigned int uTree = rxScene.TreeFrame();
    for (unsigned int u = 0; u < kuPickups; ++u)
        rxScene.xPickups[u]->GetWorldSpaceBB(xBoxes[u]);
    unsigned int uScan = 0;
    for (Tolva_Bounding_Box const& rxQuery : rxScene.xQueries)
        for (Tolva_Bounding_Box const& rxBox : xBoxes)
            uScan += rxBox.Intersects(rxQuery) ? 1u : 0u;
    if (uTree != uScan || uScan == 0)
    {
        std::fprintf(stderr, "pickup tree: %u touches, scan %u\n", uTree, uScan);
        std::abort();
    }
}

void PickupTree_Tree(benchmark::State& rxState)
{
    CheckSameTouches();
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(rxScene.TreeFrame());
}
BENCHMARK(PickupTree_Tree)->Unit(benchmark::kMicrosecond);

void PickupTree_VectorScan(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    std::vector<Tolva_Bounding_Box> xBoxes = CurrentBoxes(rxScene);
    for (auto _ : rxState)
        benchmark::DoNotOptimize(rxScene.ScanFrame(xBoxes));
}
BENCHMARK(PickupTree_VectorScan)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
