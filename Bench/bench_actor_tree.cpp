// The server actors' box tree: 1,000 server actors on a 40 x 25 grid, one
// unit apart, each moving by a small step every frame. One frame is the
// tree brought up to date and one 1.5-unit box query (half size 1.5) around
// every actor, the in-range query of the footsteps' path.
//   Tolva:  ZT_ServerEntity_Actor::UpdateBVH (refit in place, rebuilt after
//           100 refits) and GetBVH().QueryBox; the actors' moves are not
//           timed.
//   Bullet: Bullet's dynamic tree (btDbvt) over the same boxes, every leaf
//           updated to its new box (btDbvt::update), then the same queries
//           (collideTV). The new boxes are made before the timing.
// Counter: hits per frame (both sides find the same actors).
//
//   taskset -c 8-11 build/bench/Bench/bench_actor_tree --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#endif

namespace bench_actor_tree_Local
{
constexpr unsigned int kuActors = 1000;
constexpr float kfRange = 1.5f;

// Where actor u stands in frame parity p: its grid place, a step of 0.05
// to one side or the other.
Tolva_Vector_3 Place(unsigned int u, unsigned int p)
{
    float const fStep = (p & 1u) ? 0.05f : -0.05f;
    return Tolva_Vector_3(static_cast<float>(u % 40) + fStep, 0.0f, static_cast<float>(u / 40) - fStep);
}

Tolva_Bounding_Box RangeBox(Tolva_Vector_3 const& rxAt)
{
    Tolva_Vector_3 const xHalf(kfRange, kfRange, kfRange);
    return Tolva_Bounding_Box(rxAt - xHalf, rxAt + xHalf);
}

void BM_Tolva(benchmark::State& state)
{
    bench_EntityWorld::Ensure();
    ZT_Settings::s_bIsServer = true;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> axActors;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        axActors.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, 310000u + u));
        axActors.back()->TeleportTo(Place(u, 0), Tolva_Matrix_3x3(), false);
    }
    uint32_t uFrame = 100;
    long long llHits = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        ++uFrame;
        Tolva_TimersTestAccess::SetFrameNumber(uFrame);
        for (unsigned int u = 0; u < kuActors; ++u)
            axActors[u]->SetPosition(Place(u, uFrame));
        state.ResumeTiming();
        ZT_ServerEntity_Actor::UpdateBVH();
        Tolva_DynamicBVH<ZT_ServerEntity_Actor> const& rxTree = ZT_ServerEntity_Actor::GetBVH();
        for (unsigned int u = 0; u < kuActors; ++u)
            rxTree.QueryBox(RangeBox(Place(u, uFrame)), [&llHits](ZT_ServerEntity_Actor&) { ++llHits; });
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(llHits), benchmark::Counter::kAvgIterations);
    axActors.clear();
    ZT_ServerEntity_Actor::ResetBVH();
}
BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
struct CountHits : btDbvt::ICollide
{
    long long* pllHits = nullptr;
    void Process(const btDbvtNode*) override { ++*pllHits; }
};

btDbvtVolume Volume(Tolva_Bounding_Box const& rxBox)
{
    return btDbvtVolume::FromMM(btVector3(rxBox.minX, rxBox.minY, rxBox.minZ), btVector3(rxBox.maxX, rxBox.maxY, rxBox.maxZ));
}

void BM_Bullet(benchmark::State& state)
{
    // The actors' boxes as the tree takes them: points where they stand.
    std::vector<btDbvtVolume> axBoxes[2];
    std::vector<btDbvtVolume> axRanges[2];
    for (unsigned int p = 0; p < 2; ++p)
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            axBoxes[p].push_back(Volume(Tolva_Bounding_Box(Place(u, p), Place(u, p))));
            axRanges[p].push_back(Volume(RangeBox(Place(u, p))));
        }
    btDbvt xTree;
    std::vector<btDbvtNode*> apxLeaves;
    for (unsigned int u = 0; u < kuActors; ++u)
        apxLeaves.push_back(xTree.insert(axBoxes[0][u], nullptr));
    uint32_t uFrame = 100;
    long long llHits = 0;
    CountHits xCount;
    xCount.pllHits = &llHits;
    for (auto _ : state)
    {
        ++uFrame;
        unsigned int const p = uFrame & 1u;
        for (unsigned int u = 0; u < kuActors; ++u)
            xTree.update(apxLeaves[u], axBoxes[p][u]);
        for (unsigned int u = 0; u < kuActors; ++u)
            xTree.collideTV(xTree.m_root, axRanges[p][u], xCount);
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(llHits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_actor_tree_Local

BENCHMARK_MAIN();
