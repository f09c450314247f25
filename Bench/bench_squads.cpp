// The squads' frame work: 64 squads of 4 members each (the member pool's
// 256 records), each frame every squad's threaded update (members' cached
// actors and positions refreshed, alert counts, mean position, the LKP
// maximum) and its best-threat tally.
//   Squads: ZT_ServerEntity_Squad::ThreadedUpdate and UpdateSquadThreat, the
//   member and brain facts answered by an installed neighbour (a table).
//   Baseline: a hand-written loop over a std::vector of member structs per
//   squad doing the same lookups, counts, sums and tally, the tally in a
//   std::unordered_map cleared per squad.
//
//   taskset -c 2-5 build/bench/Bench/bench_squads --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace bench_squads_Local
{
constexpr unsigned int kuSquads = 64;
constexpr unsigned int kuMembers = 4;
// Actor guids run without a gap from 300000 to 300255. FactsOf depends on that run to turn a guid
// into a table index, and the squad guids start past its end.
constexpr unsigned int kuFirstActor = 300000u;
constexpr unsigned int kuFirstSquad = 310000u;

// Each actor's brain facts by its index.
struct Facts
{
    unsigned int uAlert;
    unsigned int uThreat;
    unsigned int uLKP;
};
std::vector<Facts> g_axFacts;

// The actor must be one created by Get, because the index is its distance from kuFirstActor: guid
// 300009 reads entry 9.
inline Facts const& FactsOf(ZT_ServerEntity_Actor const& rxActor) { return g_axFacts[rxActor.GetGuid() - kuFirstActor]; }

// Answers from g_axFacts alone, so both benchmarks get the same facts for the price of a table
// read. Questions it does not override, such as IsInvestigating, are left to the base class.
class TableNeighbours final : public ZT_Squad_Neighbours
{
public:
    bool HasBrain(ZT_ServerEntity_Actor const&) const override { return true; }
    bool GetAlertState(ZT_ServerEntity_Actor const& rxActor, unsigned int& ruState) const override
    {
        ruState = FactsOf(rxActor).uAlert;
        return true;
    }
    // The stored threats lie between 1000 and 1012, so none of them equals 999, the value the
    // baseline skips as no threat.
    unsigned int GetBestThreat(ZT_ServerEntity_Actor const& rxActor) const override { return FactsOf(rxActor).uThreat; }
    unsigned int GetKnownLKPState(ZT_ServerEntity_Actor const& rxActor, unsigned int) const override { return FactsOf(rxActor).uLKP; }
};

struct World
{
    TableNeighbours xNeighbours;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> apxActors;
    std::vector<std::unique_ptr<ZT_ServerEntity_Squad>> apxSquads;
};

// Builds the world on the first call and hands the same one to both benchmarks. It is not deleted,
// so the actors, the squads and the installed neighbour stay valid until the process ends.
World& Get()
{
    static World* s_pxWorld = nullptr;
    if (!s_pxWorld)
    {
        bench_EntityWorld::Ensure();
        s_pxWorld = new World;
        // The neighbour and the member pools are set up before the first squad is created and
        // AddMember is called.
        ZT_Squad_Neighbours::Install(&s_pxWorld->xNeighbours);
        ZT_ServerEntity_Squad::InitialiseMempools();
        for (unsigned int u = 0; u < kuSquads * kuMembers; ++u)
        {
            s_pxWorld->apxActors.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, kuFirstActor + u));
            s_pxWorld->apxActors.back()->SetPosition(Tolva_Vector_3(static_cast<float>(u % 97), 0.0f, static_cast<float>(u / 7)));
            // Pushed in guid order, which keeps entry u belonging to actor kuFirstActor + u. Actor
            // 9 gets alert 4, threat 1000 + 63 % 13 = 1011 and LKP 1.
            g_axFacts.push_back({u % 5, 1000u + (u * 7u) % 13u, u % 4});
        }
        for (unsigned int s = 0; s < kuSquads; ++s)
        {
            s_pxWorld->apxSquads.emplace_back(new ZT_ServerEntity_Squad(ZT_ServerEntity_Squad::kusClassID, kuFirstSquad + s));
            for (unsigned int m = 0; m < kuMembers; ++m)
                s_pxWorld->apxSquads.back()->AddMember(kuFirstActor + s * kuMembers + m);
        }
    }
    return *s_pxWorld;
}

// The baseline's member.
struct Member
{
    unsigned int uGuid;
    ZT_ServerEntity_Actor* pxActor;
    Tolva_Vector_3 xPosition;
};
struct PlainSquad
{
    std::vector<Member> axMembers;
    unsigned int uRelaxed = 0, uSuspicious = 0, uCombat = 0;
    unsigned char ucHighest = 0;
    Tolva_Vector_3 xPosition;
    unsigned int uBest = 999;
};

void BM_SquadFrame(benchmark::State& rxState)
{
    World& rxWorld = Get();
    unsigned int uFrame = 1;
    for (auto _ : rxState)
    {
        // Each timed pass runs under a new frame number, beginning at 2, so no two passes of a run
        // look like the same frame to the squads.
        Tolva_TimersTestAccess::SetFrameNumber(++uFrame);
        unsigned int uBest = 0;
        for (std::unique_ptr<ZT_ServerEntity_Squad> const& rpxSquad : rxWorld.apxSquads)
        {
            rpxSquad->ThreadedUpdate();
            rpxSquad->UpdateSquadThreat();
            uBest += rpxSquad->GetBestThreatGuid();
        }
        benchmark::DoNotOptimize(uBest);
    }
    rxState.SetItemsProcessed(rxState.iterations() * kuSquads * kuMembers);
}
BENCHMARK(BM_SquadFrame);

void BM_Baseline(benchmark::State& rxState)
{
    World& rxWorld = Get();
    std::vector<PlainSquad> axSquads(kuSquads);
    for (unsigned int s = 0; s < kuSquads; ++s)
        for (unsigned int m = 0; m < kuMembers; ++m)
            axSquads[s].axMembers.push_back({kuFirstActor + s * kuMembers + m, nullptr, Tolva_Vector_3()});
    // Bound to the base type, so the baseline asks its questions through the same interface the
    // squads are given.
    ZT_Squad_Neighbours const& rxNeighbours = rxWorld.xNeighbours;
    std::unordered_map<unsigned int, unsigned int> xTally;
    for (auto _ : rxState)
    {
        unsigned int uBest = 0;
        for (PlainSquad& rxSquad : axSquads)
        {
            // The counts start again each frame, but uBest must keep its old value here: the LKP
            // question below is asked about the threat chosen in the previous frame, or 999 in the
            // first.
            rxSquad.uRelaxed = rxSquad.uSuspicious = rxSquad.uCombat = 0;
            Tolva_Vector_3 xSum;
            unsigned int uCount = 0, uHighest = 0;
            for (Member& rxMember : rxSquad.axMembers)
            {
                // Looked up again every frame. A member whose actor is gone keeps a null pointer,
                // which the tally loop further down reads as no threat.
                rxMember.pxActor = ZT_ServerEntity_Actor::GetList().FindEntity(rxMember.uGuid, true);
                if (!rxMember.pxActor)
                    continue;
                rxMember.xPosition = rxMember.pxActor->GetPosition();
                unsigned int uAlert = 0;
                rxNeighbours.GetAlertState(*rxMember.pxActor, uAlert);
                // States 0 and 4 count as relaxed and 2 as combat. State 1 is suspicious if the
                // member is investigating and relaxed otherwise, and state 3 is counted nowhere.
                // Squad 0 has states 0, 1, 2 and 3, so three of its members are counted.
                rxSquad.uRelaxed += (uAlert == 0 || uAlert == 4) ? 1u : 0u;
                rxSquad.uCombat += uAlert == 2 ? 1u : 0u;
                if (uAlert == 1)
                    (rxNeighbours.IsInvestigating(rxMember.uGuid) ? rxSquad.uSuspicious : rxSquad.uRelaxed) += 1u;
                // The mean position takes active actors, while the LKP maximum below takes those
                // with health left, so one member may count for one and not the other.
                if (rxMember.pxActor->IsEntityActive())
                {
                    xSum = xSum + rxMember.xPosition;
                    ++uCount;
                }
                if (rxMember.pxActor->GetHealth() > 0.0f)
                {
                    unsigned int const uLKP = rxNeighbours.GetKnownLKPState(*rxMember.pxActor, rxSquad.uBest);
                    uHighest = uLKP > uHighest ? uLKP : uHighest;
                }
            }
            // The division is left out for a single position, which is its own mean, and for none,
            // where dividing would be by zero.
            rxSquad.xPosition = uCount > 1 ? xSum * (1.0f / static_cast<float>(uCount)) : xSum;
            rxSquad.ucHighest = static_cast<unsigned char>(uHighest);
            // One map serves all squads, so it is emptied here to keep one squad's votes out of
            // the next one's tally.
            xTally.clear();
            for (Member const& rxMember : rxSquad.axMembers)
            {
                unsigned int const uThreat = rxMember.pxActor ? rxNeighbours.GetBestThreat(*rxMember.pxActor) : 999u;
                if (uThreat != 999u)
                    ++xTally[uThreat];
            }
            unsigned int uTop = 0;
            // Reset after the LKP questions have used the old value; it stays 999 if nobody names
            // a threat. The strict comparison keeps the entry visited first when votes tie, as
            // they do here: squad 0 names 1000, 1007, 1001 and 1008 once each.
            rxSquad.uBest = 999;
            for (auto const& rxEntry : xTally)
                if (rxEntry.second > uTop)
                {
                    uTop = rxEntry.second;
                    rxSquad.uBest = rxEntry.first;
                }
            uBest += rxSquad.uBest;
        }
        benchmark::DoNotOptimize(uBest);
    }
    // Counts members rather than squads, 256 to an iteration, so the rates of the two benchmarks
    // compare directly.
    rxState.SetItemsProcessed(rxState.iterations() * kuSquads * kuMembers);
}
BENCHMARK(BM_Baseline);
} // namespace bench_squads_Local

BENCHMARK_MAIN();
