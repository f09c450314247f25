// Attack scoring end to end: 1,000 attacks, each one kill of an enemy by a
// rifle shot, through ZT_StatTracker::RecordAttack, RecordKill, the node's
// countdown (FinaliseScoreNode, ProcessAttack: the 0x80D8 payload), the
// payload read back and ApplyAttackScore, into a store of 40 statistics on
// the events an attack raises.
//   Baseline: the same events, with the same bags, recorded from one pass
//   and raised straight into the store (Shared_StatTracker::HandleEventImmediate).
//   Floor: what no way of scoring an attack can leave out: the server's
//   records, the node run out into its payload and the payload read back,
//   then the attack's events raised from the recording (bags and keys made
//   beforehand). What the real run adds is the attack's own work: its bag
//   filled and emptied event by event, the statistics it reads and the XP
//   (the events' bags go to the store without keys: it reads them by
//   attribute, and a bag makes its keys only when they are read).
// Run pinned (taskset -c 4-7); other workers share the machine.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
constexpr unsigned int kuAttacks = 1000;
constexpr unsigned int kaiEvents[] = {1, 3, 4, 7, 10, 16, 104, 122, 145, 154};

struct World : ZT_StatTracker_Neighbours
{
    std::vector<unsigned char> aucPayload;
    unsigned int uPayloads = 0;
    AttackerFacts GetAttacker(unsigned int) const override
    {
        AttackerFacts x;
        x.m_uPlayerInfo = 60;
        return x;
    }
    bool GetKillFacts(ZT_EntityDamage_RequestVictim const&, ZT_StatTracker_KillFacts& rxOut) const override
    {
        rxOut.m_xVictim.m_bActive = rxOut.m_xVictim.m_bScoringTarget = rxOut.m_xVictim.m_bHasBlueprint = true;
        rxOut.m_xVictim.m_fHealth = 0.0f;
        rxOut.m_uKillerGuid = rxOut.m_uAttackerGuid = 20;
        rxOut.m_uDamagingCategory = rxOut.m_uFiringCategory = 2;
        rxOut.m_ucEnemyType = 1;
        return true;
    }
    int GetItemCategory(unsigned int) const override { return 2; }
    int GetItemInventorySlot(unsigned int) const override { return 0; }
    void TriggerAction(unsigned int) override {}
    void SendToPlayer(unsigned short, unsigned int, unsigned int, void const* p, unsigned int uSize) override
    {
        auto const* const puc = static_cast<unsigned char const*>(p);
        aucPayload.assign(puc, puc + uSize);
        ++uPayloads;
    }
};

struct Recorded
{
    unsigned int uEvent;
    Tolva_Value xValue;
    Shared_StatTracker_EventAttributeData xBag;
};
std::vector<Recorded>* g_pxRecording = nullptr;

bool Record(unsigned int uEvent, Tolva_Value const& xValue, Shared_StatTracker_EventAttributeData const& xBag)
{
    if (g_pxRecording)
        g_pxRecording->push_back({uEvent, xValue, xBag});
    return true;
}

void BuildStore()
{
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Tolva_GetHashID("stats"));
    pxType->GetBlueprints().AllocateBuckets(64);
    auto* const pxBase = new Tolva_Blueprint();
    pxBase->SetHashIDs(Tolva_GetHashID("base"), 0);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("base"), pxBase);
    unsigned int uIndex = 0;
    for (unsigned int const uEvent : kaiEvents)
        for (unsigned int u = 0; u < 4; ++u, ++uIndex)
        {
            auto* const pxStat = new Tolva_Blueprint();
            unsigned int const uHash = Tolva_ConcatenateHashID(Tolva_GetHashID("Stat"), uIndex, 3);
            pxStat->SetHashIDs(uHash, Tolva_GetHashID("base"));
            Tolva_Value xOn;
            xOn.SetValue(true);
            pxStat->AddParameter(Tolva_GetHashID("Enabled"), xOn);
            Tolva_Value xEvent;
            xEvent.SetValue(static_cast<int>(uEvent));
            pxStat->AddParameter(Tolva_GetHashID("Event"), xEvent);
            pxType->GetBlueprints().Insert(uHash, pxStat);
        }
    Tolva_Blueprint_System::EstablishAllLinkage(Tolva_GetHashID("stats"));
    Shared_StatTracker::Initialise();
    Shared_StatTracker::SetProcessEventsInstantly(true);
}

void StopStore()
{
    Shared_StatTracker::SetPreEventCallback(nullptr);
    Shared_StatTracker::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}

// The server's half of one attack: the shot, the kill, the node run out
// and its payload read back.
bool ServerAttack(World& rxWorld, unsigned int uShot, ZT_Message_ApplyAttackScore& rxScore)
{
    ZT_StatTracker::AttackRecord xShot;
    xShot.m_uShot = uShot;
    xShot.m_fSettleTime = 0.5f;
    xShot.m_uAttackerGuid = 20;
    xShot.m_uItemHash = 0x1234u;
    ZT_StatTracker::RecordAttack(xShot);
    ZT_EntityDamage_RequestVictim xKill;
    xKill.m_uAttackID = uShot;
    xKill.m_uVictimGuid = 30;
    xKill.m_uSourceGuid = xKill.m_uInstigatorGuid = 20;
    xKill.m_fShotDistance = 80.0f;
    xKill.m_cShotLocation = ZT_SHOT_LOCATION_HEAD;
    float fDistance = 0.0f;
    ZT_StatTracker::RecordKill(xKill, fDistance);
    ZT_StatTracker::UpdateScoreNodes(1.0f);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxWorld.aucPayload.data()),
                                  static_cast<unsigned int>(rxWorld.aucPayload.size()));
    rxScore.m_uPlayerInfo = 60;
    return ZT_StatTracker::UnPackStreamToApplyAttackScore(xIn, rxScore);
}

// One attack: the server's half and its score applied.
void Attack(World& rxWorld, unsigned int uShot)
{
    ZT_Message_ApplyAttackScore xScore;
    if (ServerAttack(rxWorld, uShot, xScore))
        ZT_StatTracker::ApplyAttackScore(xScore);
}

std::vector<Recorded> RecordEvents(World& rxWorld)
{
    std::vector<Recorded> axEvents;
    g_pxRecording = &axEvents;
    Shared_StatTracker::SetPreEventCallback(Record);
    for (unsigned int u = 0; u < kuAttacks; ++u)
        Attack(rxWorld, u + 1);
    Shared_StatTracker::SetPreEventCallback(nullptr);
    g_pxRecording = nullptr;
    return axEvents;
}

void BM_AttackScoring(benchmark::State& rxState)
{
    World xWorld;
    ZT_StatTracker_Neighbours::Set(&xWorld);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    BuildStore();
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuAttacks; ++u)
            Attack(xWorld, u + 1);
    benchmark::DoNotOptimize(xWorld.uPayloads);
    StopStore();
    ZT_StatTracker_Neighbours::Set(nullptr);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuAttacks);
}

void BM_RecordedEventsBaseline(benchmark::State& rxState)
{
    World xWorld;
    ZT_StatTracker_Neighbours::Set(&xWorld);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    BuildStore();
    std::vector<Recorded> const axEvents = RecordEvents(xWorld);
    for (auto _ : rxState)
        for (Recorded const& rxEvent : axEvents)
            Shared_StatTracker::HandleEventImmediate(rxEvent.uEvent, rxEvent.xValue, rxEvent.xBag);
    StopStore();
    ZT_StatTracker_Neighbours::Set(nullptr);
    rxState.counters["events"] = static_cast<double>(axEvents.size());
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuAttacks);
}

void BM_Floor(benchmark::State& rxState)
{
    World xWorld;
    ZT_StatTracker_Neighbours::Set(&xWorld);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    BuildStore();
    std::vector<Recorded> const axEvents = RecordEvents(xWorld);
    size_t const uPerAttack = axEvents.size() / kuAttacks;
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuAttacks; ++u)
        {
            ZT_Message_ApplyAttackScore xScore;
            benchmark::DoNotOptimize(ServerAttack(xWorld, u + 1, xScore));
            for (size_t e = u * uPerAttack; e < (u + 1) * uPerAttack; ++e)
                Shared_StatTracker::HandleEventImmediate(axEvents[e].uEvent, axEvents[e].xValue, axEvents[e].xBag);
        }
    StopStore();
    ZT_StatTracker_Neighbours::Set(nullptr);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuAttacks);
}
} // namespace

BENCHMARK(BM_AttackScoring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordedEventsBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
