// Entity line of sight: 1,024 rays through 10,000 renderable entities (boxes
// of 1 to 4 units scattered over a 1,000 x 50 x 1,000 field), each ray
// answering the nearest entity within 300 units.
//   EntityLOS/Tree: Tolva_Entity_System::FindEntityInLOS, walking the frame's
//   renderable tree front to back; each leaf's entity runs its own box test.
//   EntityLOS/VectorScan: the same box test over a std::vector of
//   {box, guid} structs, every entry tested and the nearest kept.
// Both use the same slab test (Tolva_RaySlab) and give the same hits
// (checked once before timing).
// Run pinned: taskset -c 11-12 build/bench/Bench/bench_entity_los --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_RaySlab.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr unsigned int kEntities = 10000;
constexpr unsigned int kRays = 1024;
constexpr float kReach = 300.0f;

class Crate final : public Tolva_Entity_Renderable
{
public:
    // Tolva_Entity is a virtual base, so Crate, as the most derived class, has to construct it
    // itself; the guid that counts is the one passed here directly.
    Crate(unsigned int uGuid, Tolva_Bounding_Box const& rxBox) : Tolva_Entity(5, uGuid), Tolva_Entity_Renderable(5, uGuid), m_xBox(rxBox) {}
    void Render() override {}
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override { rxBox = m_xBox; }
    // Here fHitDistance is both limit and result: it comes in as the nearest hit so far and is
    // lowered only by a strictly nearer one. On a tie the earlier hit stays. As the limit shrinks,
    // later boxes are rejected sooner.
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override
    {
        float fT = 0.0f;
        if (!Tolva_RaySlab(pxInput->origin, pxInput->direction).Hits(m_xBox, pxOutput->fHitDistance, fT) || fT >= pxOutput->fHitDistance)
            return false;
        pxOutput->fHitDistance = fT;
        pxOutput->uHitGuid = GetGuid();
        return true;
    }

private:
    Tolva_Bounding_Box m_xBox;
};

struct PlainCrate
{
    Tolva_Bounding_Box xBox;
    unsigned int uGuid;
};

struct Ray
{
    Tolva_Vector_3 xFrom;
    Tolva_Vector_3 xDirection;
};

struct Scene
{
    std::vector<std::unique_ptr<Crate>> xCrates;
    std::vector<PlainCrate> xPlain;
    std::vector<Ray> xRays;
};

// Returns the guid of the nearest box within kReach, or 0 for a miss, which cannot clash with a
// crate because their guids start at 20000. The slab is set up once per ray, and fBest narrows
// with each hit; between equal distances the earlier entry wins.
unsigned int ScanNearest(std::vector<PlainCrate> const& rxPlain, Ray const& rxRay)
{
    Tolva_RaySlab const xRay(rxRay.xFrom, rxRay.xDirection);
    float fBest = kReach;
    unsigned int uHit = 0;
    for (PlainCrate const& rxCrate : rxPlain)
    {
        float fT = 0.0f;
        if (xRay.Hits(rxCrate.xBox, fBest, fT) && fT < fBest)
        {
            fBest = fT;
            uHit = rxCrate.uGuid;
        }
    }
    return uHit;
}

// Runs one ray through the engine's query. The output is reset to the full reach for each ray,
// because LOSTest narrows it and a leftover distance would hide farther hits of the next ray.
unsigned int TreeNearest(Ray const& rxRay)
{
    Tolva_LOS_InputData xIn;
    xIn.Initialise(rxRay.xFrom, rxRay.xDirection, 0, kReach);
    Tolva_LOS_OutputData xOut;
    xOut.Reset(kReach);
    Tolva_Entity_System::FindEntityInLOS(&xIn, &xOut);
    return xOut.uHitGuid;
}

Scene& GetScene()
{
    // The lambda runs once, on the first call, and both benchmarks then share the scene. It is
    // allocated with new and not deleted, so no crate destructor runs at program exit.
    static Scene* const s_pxScene = [] {
        bench_EntityWorld::Ensure();
        Tolva_Network::SetProjectClientMessageHandler(&bench_EntityWorld::AnyMessage);
        auto* const pxScene = new Scene;
        // A fixed seed gives the same boxes and rays on each run of the program.
        std::mt19937 xRandom(61u);
        std::uniform_real_distribution<float> xField(0.0f, 1000.0f), xHeight(0.0f, 50.0f), xSize(0.5f, 2.0f), xUnit(-1.0f, 1.0f);
        for (unsigned int u = 0; u < kEntities; ++u)
        {
            Tolva_Vector_3 const xCentre(xField(xRandom), xHeight(xRandom), xField(xRandom));
            // These are half sizes, so 0.5 to 2 gives boxes 1 to 4 units wide.
            Tolva_Vector_3 const xHalf(xSize(xRandom), xSize(xRandom), xSize(xRandom));
            Tolva_Bounding_Box const xBox(xCentre - xHalf, xCentre + xHalf);
            pxScene->xCrates.push_back(std::make_unique<Crate>(20000u + u, xBox));
            // The same box and guid go into both lists, so the two searches can be compared by
            // guid.
            pxScene->xPlain.push_back({xBox, 20000u + u});
        }
        for (unsigned int u = 0; u < kRays; ++u)
        {
            // The vertical part is cut to a fifth, which keeps most rays inside the flat field, 50
            // units high, for longer.
            Tolva_Vector_3 xDirection(xUnit(xRandom), xUnit(xRandom) * 0.2f, xUnit(xRandom));
            // Every eighth ray runs along an axis.
            if (u % 8 == 0)
                xDirection = Tolva_Vector_3(u % 16 ? 1.0f : 0.0f, 0.0f, u % 16 ? 0.0f : -1.0f);
            // Hit distances are in units only for a direction of length 1, and both searches
            // compare them with kReach.
            xDirection = xDirection * (1.0f / xDirection.Magnitude());
            pxScene->xRays.push_back({Tolva_Vector_3(xField(xRandom), xHeight(xRandom), xField(xRandom)), xDirection});
        }
        // Has to follow the creation of all crates and precede the first tree query. One build is
        // enough, since the crates do not move.
        Tolva_Entity_Renderable::UpdateRenderableBVH();
        unsigned int uHits = 0;
        for (Ray const& rxRay : pxScene->xRays)
        {
            unsigned int const uScan = ScanNearest(pxScene->xPlain, rxRay);
            // Compares the two answers for every ray before anything is timed and aborts on a
            // difference, so the timings are for equal results.
            if (TreeNearest(rxRay) != uScan)
            {
                std::fprintf(stderr, "bench_entity_los: the tree and the scan disagree\n");
                std::abort();
            }
            uHits += uScan != 0;
        }
        std::fprintf(stderr, "bench_entity_los: %u of %u rays hit\n", uHits, kRays);
        return pxScene;
    }();
    return *s_pxScene;
}

void EntityLOS_Tree(benchmark::State& rxState)
{
    // Fetched before the timed loop, so building and checking the scene is not measured. One
    // iteration casts all 1,024 rays; the item count turns that into a rate per ray.
    Scene& rxScene = GetScene();
    for (auto _ : rxState)
        for (Ray const& rxRay : rxScene.xRays)
            benchmark::DoNotOptimize(TreeNearest(rxRay));
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kRays);
}
BENCHMARK(EntityLOS_Tree)->Name("EntityLOS/Tree")->Unit(benchmark::kMicrosecond);

void EntityLOS_VectorScan(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    // Without a tree each ray tests all 10,000 boxes, so one iteration makes 10,240,000 slab
    // tests.
    for (auto _ : rxState)
        for (Ray const& rxRay : rxScene.xRays)
            benchmark::DoNotOptimize(ScanNearest(rxScene.xPlain, rxRay));
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kRays);
}
BENCHMARK(EntityLOS_VectorScan)->Name("EntityLOS/VectorScan")->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
