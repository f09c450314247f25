// One step of 200 multi-damage volumes (4 m cubes) over 1,000 actors and 100
// vehicles scattered over a 100 x 100 m floor, every volume applying its
// damage (interval 0, so each step is an application):
//   Trees:  ZT_ServerEntity_MultiDamageVolume::ApplyDamage, the actors and
//           the vehicles found through box trees (Tolva_DynamicBVH, built
//           before the timing) with each volume's encompassing box, as the
//           game's neighbours find them.
//   Scan:   the same ApplyDamage with neighbours that walk a std::vector of
//           the same boxes and hand over those meeting the volume's box.
// Both hand every candidate to the same occupancy test and damage request,
// so they send the same requests. Counter: requests per step.
//
//   taskset -c 2-5 build/bench/Bench/bench_damage_volumes --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_MultiDamageVolume_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ServerEntity_MultiDamageVolume.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace bench_damage_volumes_Local
{
constexpr unsigned int kuVolumes = 200, kuActors = 1000, kuVehicles = 100;
constexpr float kfFloor = 100.0f;

// The box is what the searches test; the victim is what they hand to the visitor.
struct Thing
{
    ZT_MultiDamageVolume_Victim xVictim;
    Tolva_Bounding_Box xBox;
};

// A fixed scatter (a linear congruential sequence), the same every run.
class Scatter
{
public:
    // The state wraps modulo 2^32 by unsigned arithmetic. Its top 24 bits fit a float exactly, so
    // the quotient stays below 1 and the result runs from 0 up to, but not including, kfFloor.
    float Next()
    {
        m_uState = m_uState * 1664525u + 1013904223u;
        return static_cast<float>(m_uState >> 8) / static_cast<float>(1u << 24) * kfFloor;
    }

private:
    unsigned int m_uState = 12345u;
};

// Guids run up from uFirstGuid. With 1,000 actors from 10000 and 100 vehicles from 20000 the two
// ranges don't meet; larger counts must keep them apart.
std::vector<Thing> MakeThings(Scatter& rxScatter, unsigned int uCount, unsigned int uFirstGuid, Tolva_Vector_3 const& xHalf, bool bPlayers)
{
    std::vector<Thing> xThings(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // The centre sits half a height up, so the box stands on y = 0.
        Tolva_Vector_3 const xAt(rxScatter.Next(), xHalf.y, rxScatter.Next());
        Thing& rxThing = xThings[u];
        rxThing.xBox = Tolva_Bounding_Box(xAt - xHalf, xAt + xHalf);
        ZT_MultiDamageVolume_Victim& rxVictim = rxThing.xVictim;
        rxVictim.uGuid = uFirstGuid + u;
        rxVictim.bActive = true;
        rxVictim.fHealth = 100.0f;
        // With bPlayers set, one Thing in 50 is a player: 20 of the 1,000 actors.
        rxVictim.bPlayer = bPlayers && u % 50 == 0;
        rxVictim.xPosition = xAt;
        rxVictim.bHasBox = true;
        // Made from the search box, so the oriented box covers the same space as the one the
        // neighbours test.
        rxVictim.xBox = Tolva_OBB::FromBoundingBox(rxThing.xBox);
    }
    return xThings;
}

// What both sides share: the clock, the damage and its sink.
class Common : public ZT_MultiDamageVolume_Neighbours
{
public:
    bool IsGameRunning() const override { return true; }
    float GetGameTimeStep() const override { return 1.0f / 30.0f; }
    bool IsDestroyingAllEntities() const override { return false; }
    // Nothing is visited here or in ForEachPlayerActor: candidates reach a volume only through
    // QueryActors and QueryVehicles.
    void ForEachActor(ZT_MultiDamageVolume_Visitor&) const override {}
    void ForEachPlayerActor(ZT_MultiDamageVolume_Visitor&) const override {}
    bool IsFlagMode() const override { return false; }
    float GetDamageResistance(unsigned int, unsigned int) const override { return 1.0f; }
    unsigned int TakeShotTicket() override { return ++m_uTicket; }
    // Counts the request in place of sending it. Summing the damage gives Run a value that depends
    // on the requests' contents.
    void SendVictim(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int) override
    {
        ++m_uSent;
        m_fSum += rxRequest.m_fDamage;
    }
    bool IsAIActor(unsigned int) const override { return false; }

    // TreeNeighbours::Build takes pointers into these two vectors, so they must not be resized or
    // reassigned after it.
    std::vector<Thing> m_xActors, m_xVehicles;
    unsigned int m_uTicket = 0, m_uSent = 0;
    float m_fSum = 0.0f;
};

class TreeNeighbours final : public Common
{
public:
    // Call once the vectors are filled. The trees are given pointers to the Things, not copies,
    // and a box for each through the second argument.
    void Build()
    {
        auto Gather = [](std::vector<Thing>& rxThings) {
            std::vector<Thing*> apx;
            for (Thing& rxThing : rxThings)
                apx.push_back(&rxThing);
            return apx;
        };
        m_xActorTree.Build(Gather(m_xActors), [](Thing& rxThing) { return rxThing.xBox; });
        m_xVehicleTree.Build(Gather(m_xVehicles), [](Thing& rxThing) { return rxThing.xBox; });
    }
    void QueryActors(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const override
    {
        // The lambda turns the tree's callback on a Thing into a visit of its victim, the same
        // call Scan makes.
        m_xActorTree.QueryBox(xBox, [&rxVisitor](Thing& rxThing) { rxVisitor.Visit(rxThing.xVictim); });
    }
    void QueryVehicles(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const override
    {
        m_xVehicleTree.QueryBox(xBox, [&rxVisitor](Thing& rxThing) { rxVisitor.Visit(rxThing.xVictim); });
    }

private:
    Tolva_DynamicBVH<Thing> m_xActorTree, m_xVehicleTree;
};

class ScanNeighbours final : public Common
{
public:
    void QueryActors(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const override { Scan(m_xActors, xBox, rxVisitor); }
    void QueryVehicles(Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor) const override
    {
        Scan(m_xVehicles, xBox, rxVisitor);
    }

private:
    // Tests all the boxes whatever the query's size: 1,000 for the actors, 100 for the vehicles.
    // The visiting order is the vector's.
    static void Scan(std::vector<Thing> const& rxThings, Tolva_Bounding_Box const& xBox, ZT_MultiDamageVolume_Visitor& rxVisitor)
    {
        for (Thing const& rxThing : rxThings)
            if (rxThing.xBox.Intersects(xBox))
                rxVisitor.Visit(rxThing.xVictim);
    }
};

struct World
{
    // One Scatter feeds the volumes, then the actors, then the vehicles, so changing a count or
    // this order moves everything drawn later.
    World()
    {
        // Comes before the first volume is constructed; keep it ahead of the loop.
        bench_EntityWorld::Ensure();
        Scatter xScatter;
        for (unsigned int u = 0; u < kuVolumes; ++u)
        {
            // A centre at y = 2 with half size 2 makes a cube from the floor to y = 4, tall enough
            // to take in the 1.8 m actors and 2 m vehicles standing there.
            Tolva_Vector_3 const xAt(xScatter.Next(), 2.0f, xScatter.Next());
            auto pxVolume = std::make_unique<ZT_ServerEntity_MultiDamageVolume>(
                Tolva_Bounding_Box(xAt - Tolva_Vector_3(2.0f, 2.0f, 2.0f), xAt + Tolva_Vector_3(2.0f, 2.0f, 2.0f)), true);
            pxVolume->SetFlags(ZT_ServerEntity_MultiDamageVolume::kuFlagKill);
            pxVolume->SetDamageInterval(0.0f);
            m_xVolumes.push_back(std::move(pxVolume));
        }
        std::vector<Thing> const xActors = MakeThings(xScatter, kuActors, 10000u, Tolva_Vector_3(0.3f, 0.9f, 0.3f), true);
        std::vector<Thing> const xVehicles = MakeThings(xScatter, kuVehicles, 20000u, Tolva_Vector_3(2.0f, 1.0f, 1.0f), false);
        // Both sides get their own copy of the same Things. Build has to come after this, because
        // its pointers must go to m_xTree's vectors and not to the locals, which end with the
        // constructor.
        m_xTree.m_xActors = m_xScan.m_xActors = xActors;
        m_xTree.m_xVehicles = m_xScan.m_xVehicles = xVehicles;
        m_xTree.Build();
    }
    // ApplyDamage takes no argument, so the neighbours to use are installed globally around the
    // loop. Setting null afterwards leaves nothing installed between steps; both sides pay for the
    // two calls.
    void Step(Common& rxNeighbours)
    {
        ZT_MultiDamageVolume_Neighbours::Install(&rxNeighbours);
        for (auto const& rxVolume : m_xVolumes)
            rxVolume->ApplyDamage();
        ZT_MultiDamageVolume_Neighbours::Install(nullptr);
    }
    std::vector<std::unique_ptr<ZT_ServerEntity_MultiDamageVolume>> m_xVolumes;
    TreeNeighbours m_xTree;
    ScanNeighbours m_xScan;
};

// Built on the first call and shared by both benchmarks, so they run over the same volumes. Run
// calls it before its timed loop, which keeps the building out of the measurement.
World& TheWorld()
{
    static World s_xWorld;
    return s_xWorld;
}

void Run(benchmark::State& rxState, bool bTrees)
{
    World& rxWorld = TheWorld();
    Common& rxNeighbours = bTrees ? static_cast<Common&>(rxWorld.m_xTree) : static_cast<Common&>(rxWorld.m_xScan);
    // m_uSent is never reset and the library may call a benchmark several times, so only the
    // difference belongs to this run. The unsigned subtraction holds even if the count wraps once
    // in between.
    unsigned int const uBefore = rxNeighbours.m_uSent;
    unsigned int uSteps = 0;
    for (auto _ : rxState)
    {
        rxWorld.Step(rxNeighbours);
        ++uSteps;
    }
    benchmark::DoNotOptimize(rxNeighbours.m_fSum);
    // An average over the steps: 6,000 more requests after 20 steps shows as 300. The test avoids
    // dividing by zero when no step ran.
    rxState.counters["requests"] = uSteps ? static_cast<double>(rxNeighbours.m_uSent - uBefore) / uSteps : 0.0;
}

void BM_DamageVolumes_Trees(benchmark::State& rxState) { Run(rxState, true); }
void BM_DamageVolumes_Scan(benchmark::State& rxState) { Run(rxState, false); }
} // namespace bench_damage_volumes_Local

// Registered from outside the namespace, hence the qualified names, which also appear in the
// results.
BENCHMARK(bench_damage_volumes_Local::BM_DamageVolumes_Trees);
BENCHMARK(bench_damage_volumes_Local::BM_DamageVolumes_Scan);
BENCHMARK_MAIN();
