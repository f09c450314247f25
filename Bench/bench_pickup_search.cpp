// The local player's pickup search: 2,000 pickups, 200 traps, 100 crates and
// 50 bodies over a 100 x 100 m field; each frame the actor stands somewhere
// else among them (64 places in turn) and runs UpdatePickups.
//   PickupSearch/Trees: pickups and traps through box trees queried with the
//   box enclosing the pickup search box (crates and bodies are lists).
//   PickupSearch/BruteForce: every pickup and trap offered to the same
//   functors, which make the same box tests.
// Both find the same best pickup and trap in every place (checked once
// before timing).
// Run pinned: taskset -c 4-7 build/bench/Bench/bench_pickup_search --benchmark_repetitions=3
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Pickups.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace
{
constexpr unsigned int kuPickups = 2000, kuTraps = 200, kuCrates = 100, kuBodies = 50, kuPlaces = 64;

Tolva_Bounding_Box TrapBox(ZT_PickupTrap const& rxTrap)
{
    Tolva_Vector_3 const xHalf(0.1f, 0.1f, 0.1f);
    return Tolva_Bounding_Box(rxTrap.xPosition - xHalf, rxTrap.xPosition + xHalf);
}

struct Field
{
    std::vector<ZT_PickupCandidate> axPickups;
    std::vector<ZT_PickupTrap> axTraps;
    std::vector<ZT_PickupCrate> axCrates;
    std::vector<ZT_PickupBody> axBodies;
    std::vector<Tolva_Vector_3> axPlaces;
    Tolva_DynamicBVH<ZT_PickupCandidate> xPickupTree;
    Tolva_DynamicBVH<ZT_PickupTrap> xTrapTree;

    Field()
    {
        std::mt19937 xRandom(4321);
        std::uniform_real_distribution<float> xAcross(-50.0f, 50.0f);
        auto const Place = [&]() { return Tolva_Vector_3(xAcross(xRandom), -1.0f, xAcross(xRandom)); };
        for (unsigned int u = 0; u < kuPickups; ++u)
        {
            ZT_PickupCandidate xPickup;
            xPickup.uGuid = 10000 + u;
            xPickup.uKind = 1 + u % 3;
            xPickup.uItemHash = 0x100u + u;
            xPickup.usFlags = ZT_PickupCandidate::kusFlagManual;
            xPickup.xPosition = Place();
            xPickup.xBox.halfExtents = Tolva_AVector3(0.2f, 0.1f, 0.2f);
            xPickup.xBox.centre = Tolva_AVector3(xPickup.xPosition);
            axPickups.push_back(xPickup);
        }
        for (unsigned int u = 0; u < kuTraps; ++u)
            axTraps.push_back({20000 + u, Place(), true, true});
        for (unsigned int u = 0; u < kuCrates; ++u)
        {
            ZT_PickupCrate xCrate;
            xCrate.uGuid = 30000 + u;
            xCrate.uType = ZT_PickupCrate::kuSearchable;
            xCrate.xPosition = Place();
            axCrates.push_back(xCrate);
        }
        for (unsigned int u = 0; u < kuBodies; ++u)
        {
            ZT_PickupBody xBody;
            xBody.uGuid = 40000 + u;
            xBody.xPosition = Place();
            axBodies.push_back(xBody);
        }
        // Half the places stand on a pickup, so the search finds something.
        for (unsigned int u = 0; u < kuPlaces; ++u)
            axPlaces.push_back(u % 2 ? axPickups[u * 7].xPosition + Tolva_Vector_3(0.0f, 1.0f, -0.3f) : Place());
        std::vector<ZT_PickupCandidate*> apxPickups;
        for (ZT_PickupCandidate& rxPickup : axPickups)
            apxPickups.push_back(&rxPickup);
        xPickupTree.Build(apxPickups, [](ZT_PickupCandidate& rxPickup) {
            Tolva_Bounding_Box xBox;
            rxPickup.xBox.CalculateEnclosingAABB(xBox);
            return xBox;
        });
        std::vector<ZT_PickupTrap*> apxTraps;
        for (ZT_PickupTrap& rxTrap : axTraps)
            apxTraps.push_back(&rxTrap);
        xTrapTree.Build(apxTraps, [](ZT_PickupTrap& rxTrap) { return TrapBox(rxTrap); });
    }
};

Field& GetField()
{
    static Field s_xField;
    return s_xField;
}

// The world as the search sees it; bTrees chooses the trees or every object.
class World final : public ZT_Actor_Pickups_Neighbours
{
public:
    World(Field& rxField, bool bTrees) : m_rxField(rxField), m_bTrees(bTrees) {}
    Facts GetFacts() const override
    {
        Facts xFacts;
        xFacts.uGuid = 7;
        xFacts.xPosition = m_rxField.axPlaces[m_uPlace];
        return xFacts;
    }
    void QueryPickups(Tolva_Bounding_Box const& rxBox, PickupVisitor& rxVisitor) override
    {
        if (m_bTrees)
            m_rxField.xPickupTree.QueryBox(rxBox, [&](ZT_PickupCandidate& rxPickup) { rxVisitor.Visit(rxPickup); });
        else
            for (ZT_PickupCandidate& rxPickup : m_rxField.axPickups)
                rxVisitor.Visit(rxPickup);
    }
    // Traps carry no box of their own: the brute force tests the same small
    // box the tree holds.
    void QueryTraps(Tolva_Bounding_Box const& rxBox, TrapVisitor& rxVisitor) override
    {
        if (m_bTrees)
        {
            m_rxField.xTrapTree.QueryBox(rxBox, [&](ZT_PickupTrap& rxTrap) { rxVisitor.Visit(rxTrap); });
            return;
        }
        for (ZT_PickupTrap const& rxTrap : m_rxField.axTraps)
            if (TrapBox(rxTrap).Intersects(rxBox))
                rxVisitor.Visit(rxTrap);
    }
    unsigned int GetCrateCount() const override { return kuCrates; }
    ZT_PickupCrate* GetCrate(unsigned int u) override { return &m_rxField.axCrates[u]; }
    unsigned int GetRagdolledCount() const override { return kuBodies; }
    ZT_PickupBody const* GetRagdolled(unsigned int u) const override { return &m_rxField.axBodies[u]; }
    unsigned int FirstHit(Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int) const override { return 999; }
    void Next() { m_uPlace = (m_uPlace + 1) % kuPlaces; }

private:
    Field& m_rxField;
    bool m_bTrees;
    unsigned int m_uPlace = 0;
};

void CheckSameChoices()
{
    World xTrees(GetField(), true), xBrute(GetField(), false);
    ZT_PickupSearch_Settings const xSettings;
    ZT_Actor_Pickups xA(xTrees, xSettings), xB(xBrute, xSettings);
    unsigned int uFound = 0;
    for (unsigned int u = 0; u < kuPlaces; ++u, xTrees.Next(), xBrute.Next())
    {
        xA.UpdatePickups(0.016f);
        xB.UpdatePickups(0.016f);
        if (xA.GetBestPickup() != xB.GetBestPickup() || xA.GetBestTrap() != xB.GetBestTrap() || xA.GetChosenCrate() != xB.GetChosenCrate())
        {
            std::fprintf(stderr, "pickup search: place %u: %u/%u, %u/%u\n", u, xA.GetBestPickup(), xB.GetBestPickup(), xA.GetBestTrap(),
                         xB.GetBestTrap());
            std::abort();
        }
        uFound += xA.GetBestPickup() != 999 ? 1u : 0u;
    }
    if (uFound == 0)
    {
        std::fprintf(stderr, "pickup search: nothing found anywhere\n");
        std::abort();
    }
}

void Run(benchmark::State& rxState, bool bTrees)
{
    CheckSameChoices();
    World xWorld(GetField(), bTrees);
    ZT_PickupSearch_Settings const xSettings;
    ZT_Actor_Pickups xPickups(xWorld, xSettings);
    for (auto _ : rxState)
    {
        xPickups.UpdatePickups(0.016f);
        benchmark::DoNotOptimize(xPickups.GetBestPickup());
        xWorld.Next();
    }
}

void PickupSearch_Trees(benchmark::State& rxState) { Run(rxState, true); }
BENCHMARK(PickupSearch_Trees)->Unit(benchmark::kMicrosecond);
void PickupSearch_BruteForce(benchmark::State& rxState) { Run(rxState, false); }
BENCHMARK(PickupSearch_BruteForce)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
