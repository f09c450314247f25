// The gamescene attractors' pulse: 200 attractors of radius 3 over 1,000 AI
// actors (each with its brain) on a 40 x 25 grid one unit apart, every
// actor facing +z and every attractor 0.5 units ahead of a grid point, so
// that each pulse finds a handful of eligible actors and keeps the nearest.
// One iteration is one pulse of every attractor (the pulse period is the
// frame's step; the chance is 0, so nothing is pulled and every iteration
// does the same work).
//   Tolva:  ZT_ServerNode_GS2Attractor::SendAttractionPulse: the box query
//           over the server actors' tree (ZT_ServerEntity_Actor::GetBVH),
//           the selection test per actor found and the chance draw.
//   Bullet: the same boxes over Bullet's dynamic tree (btDbvt) of the
//           actors' boxes (collideTV), the same selection test
//           (IsEligible), nearest kept, and the same draw.
// Counter: actors picked per iteration (both sides pick the same).
//
//   taskset -c 2-5 build/bench/Bench/bench_gamescene_attractors --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#endif

namespace bench_gamescene_attractors_Local
{
constexpr unsigned int kuActors = 1000;
constexpr unsigned int kuAttractors = 200;
constexpr float kfRadius = 3.0f;

Tolva_Vector_3 ActorAt(unsigned int u) { return Tolva_Vector_3(static_cast<float>(u % 40), 0.0f, static_cast<float>(u / 40)); }

// Attractor a sits ahead of every fifth actor.
Tolva_Vector_3 AttractorAt(unsigned int a) { return ActorAt(a * 5u) + Tolva_Vector_3(0.0f, 0.0f, 0.5f); }

struct World
{
    std::vector<std::unique_ptr<Tolva_Entity_Server>> axActors;
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Attractor>> axAttractors;

    World()
    {
        bench_EntityWorld::Ensure();
        ZT_Settings::s_bIsServer = true;
        for (unsigned int u = 0; u < kuActors; ++u)
        {
            axActors.emplace_back(ZT_ServerEntity_Actor::Create(320000u + u));
            auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*axActors.back());
            rxActor.SetEntityActive(true);
            rxActor.TeleportTo(ActorAt(u), Tolva_Matrix_3x3(), false);
        }
        for (unsigned int a = 0; a < kuAttractors; ++a)
        {
            axAttractors.emplace_back(std::make_unique<ZT_ServerNode_GS2Attractor>(ZT_ServerNode_GS2Attractor::kusClassID, 330000u + a));
            axAttractors.back()->SetPosition(AttractorAt(a));
            axAttractors.back()->SetAttractionRadius(kfRadius);
            axAttractors.back()->SetChancePercent(0.0f);
            axAttractors.back()->SetEntityActive(true);
        }
        ZT_ServerEntity_Actor::UpdateBVH();
        // Every call is a pulse.
        Tolva_TimersTestAccess::SetGameTime(ZT_ServerNode_GS2Attractor::kfPulsePeriod);
    }
    ~World()
    {
        axAttractors.clear();
        axActors.clear();
        ZT_ServerEntity_Actor::ResetBVH();
    }
};

// The actor a pulse of the attractor would pick, searched by fnQuery.
template <class Query>
ZT_ServerEntity_Actor* Pick(ZT_ServerNode_GS2Attractor const& rxAttractor, Query&& fnQuery)
{
    ZT_ServerEntity_Actor* pxNearest = nullptr;
    float fNearestSq = ZT_ServerNode_GS2Attractor::kfNoneNearer;
    Tolva_Vector_3 const xAt = rxAttractor.GetPosition();
    fnQuery(rxAttractor.GetSearchBox(), [&](ZT_ServerEntity_Actor& rxActor) {
        if (!rxAttractor.IsEligible(rxActor))
            return;
        float const fSq = (rxActor.GetPosition() - xAt).MagnitudeSqd();
        if (fSq < fNearestSq)
        {
            fNearestSq = fSq;
            pxNearest = &rxActor;
        }
    });
    return pxNearest;
}

void BM_Tolva(benchmark::State& state)
{
    World xWorld;
    long long llPicked = 0;
    for (auto _ : state)
        for (auto const& pxAttractor : xWorld.axAttractors)
            pxAttractor->SendAttractionPulse();
    // The picks, counted once outside the timing.
    for (auto const& pxAttractor : xWorld.axAttractors)
        llPicked += Pick(*pxAttractor, [](Tolva_Bounding_Box const& rxBox, auto&& fn) { ZT_ServerEntity_Actor::GetBVH().QueryBox(rxBox, fn); })
                        ? 1
                        : 0;
    state.counters["picked"] = static_cast<double>(llPicked);
}
BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
btDbvtVolume Volume(Tolva_Bounding_Box const& rxBox)
{
    return btDbvtVolume::FromMM(btVector3(rxBox.minX, rxBox.minY, rxBox.minZ), btVector3(rxBox.maxX, rxBox.maxY, rxBox.maxZ));
}

template <class Fn>
struct Visit : btDbvt::ICollide
{
    explicit Visit(Fn& rfn) : m_rfn(rfn) {}
    void Process(const btDbvtNode* pxLeaf) override { m_rfn(*static_cast<ZT_ServerEntity_Actor*>(pxLeaf->data)); }
    Fn& m_rfn;
};

void BM_Bullet(benchmark::State& state)
{
    World xWorld;
    btDbvt xTree;
    for (auto const& pxEntity : xWorld.axActors)
    {
        auto* pxActor = dynamic_cast<ZT_ServerEntity_Actor*>(pxEntity.get());
        Tolva_Vector_3 const xAt = pxActor->GetPosition();
        xTree.insert(Volume(Tolva_Bounding_Box(xAt, xAt)), pxActor);
    }
    auto const fnQuery = [&xTree](Tolva_Bounding_Box const& rxBox, auto&& fn) {
        Visit<std::remove_reference_t<decltype(fn)>> xVisit(fn);
        xTree.collideTV(xTree.m_root, Volume(rxBox), xVisit);
    };
    long long llPicked = 0;
    float fDraw = 0.0f;
    for (auto _ : state)
        for (auto const& pxAttractor : xWorld.axAttractors)
            if (Pick(*pxAttractor, fnQuery))
                fDraw += Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    benchmark::DoNotOptimize(fDraw);
    for (auto const& pxAttractor : xWorld.axAttractors)
        llPicked += Pick(*pxAttractor, fnQuery) ? 1 : 0;
    state.counters["picked"] = static_cast<double>(llPicked);
}
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_gamescene_attractors_Local

BENCHMARK_MAIN();
