// Flinches: 10,000 non-fatal hits spread over 100 client AI actors, each
// through the actor's flinch handler (the actor's situation, the gates, the
// reaction and damage-type lookups, weight, direction, the layer start and
// the flinch type), with layer neighbours that take every trigger.
//   Handler: ZT_Actor_FlinchHandler::HandleFlinch per hit.
//   Baseline: a hand-written loop over plain structs with the same gates,
//   the same reaction-table and blueprint lookups, the same weight and
//   direction maths and the same bookkeeping.
//
//   taskset -c 4 build/bench/Bench/bench_flinch --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench_flinch_Local
{
// Hit u goes to actor u % 100, so one iteration gives each actor 100 hits, and two hits on the
// same actor lie 100 apart.
constexpr unsigned int kuActors = 100;
constexpr unsigned int kuHits = 10000;
constexpr unsigned int kuBullet = 0xB0110001u;
constexpr unsigned int kuStandIdle = 0x356E8B61u;
constexpr unsigned int kuStandWalk = 0xDBE8B3E7u;

// Stands in for the animation layers: it finds a layer for any request, reports none as playing
// and accepts each trigger, so no hit is turned away by a busy or missing layer.
class Layers final : public ZT_Actor_FlinchNeighbours
{
public:
    Tolva_Animation_Layer_Handler* FindLayer(ZT_ClientEntity_Actor const&, unsigned int) override
    {
        // A non-null token, not a real layer handler. It must not be dereferenced as one; the
        // other methods here ignore which layer is meant.
        return reinterpret_cast<Tolva_Animation_Layer_Handler*>(this);
    }
    bool IsLayerPlaying(ZT_ClientEntity_Actor const&, unsigned int) override { return false; }
    bool TriggerLayer(ZT_ClientEntity_Actor&, unsigned int, float fWeight) override
    {
        // Runs on over all iterations without a reset. BM_Baseline adds to the same sum, so both
        // sides pay for this write.
        m_fWeights += fWeight;
        return true;
    }
    void AbortLayer(ZT_ClientEntity_Actor&, unsigned int, float) override {}
    float m_fWeights = 0.0f;
};
// Registered by address in MakeContent, so it needs static storage that outlasts both benchmarks.
Layers g_xLayers;

// Called by both benchmarks, whichever runs first, and again whenever the library reruns one to
// settle the iteration count or for repetitions. The guard keeps the blueprints from being added
// twice.
void MakeContent()
{
    static bool s_bMade = false;
    if (s_bMade)
        return;
    s_bMade = true;
    bench_EntityWorld::Ensure();
    ZT_Settings::s_bIsServer = true;
    Tolva_Blueprint_System::Initialise();
    // BM_Baseline reads this same key as the factor on the reaction's weight.
    tolva_testblueprints::Set(tolva_testblueprints::Add(ZT_Actor_FlinchHandler::kuDamageTypeBlueprintType, kuBullet), 0x838F0F5Fu, 0.5f);
    // Idle and walking reactions get identical settings, so the two halves of the actors differ in
    // the entry looked up, not in the values set here.
    for (unsigned int const uHash : {kuStandIdle, kuStandWalk})
    {
        Tolva_Blueprint& rxReaction = tolva_testblueprints::Add(ZT_Actor_FlinchHandler::kuHitReactionType, uHash);
        tolva_testblueprints::Set(rxReaction, 0x5B655F8Du, true);
        tolva_testblueprints::Set(rxReaction, 0xECA17E59u, 0.8f);
        // The hit's own direction also while flinching (no random draw).
        tolva_testblueprints::Set(rxReaction, 0x07B9ED29u, true);
    }
    ZT_Actor_FlinchHandler::Initialise(false);
    ZT_Actor_FlinchNeighbours::Set(&g_xLayers);
}

// Builds hit u without randomness, so both benchmarks process the same sequence. The y component
// cycles through 0, -0.1 and -0.2, x stays 1 so the direction is never zero, and the hit element
// runs from 0 to 39.
ZT_EntityDamage_ApplyToEntity MakeHit(unsigned int u)
{
    ZT_EntityDamage_ApplyToEntity xHit;
    xHit.m_uDamageTypeHash = kuBullet;
    xHit.m_xDirection = Tolva_Vector_3(1.0f, -0.1f * static_cast<float>(u % 3), 0.5f);
    xHit.m_fImpulse = 10.0f;
    xHit.m_iHitElement = static_cast<int>(u % 40);
    return xHit;
}

void BM_Handler(benchmark::State& rxState)
{
    MakeContent();
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> axActors;
    // Plain pointers to the handlers found for the actors above; axActors owns the actors and has
    // to live as long as these are used.
    std::vector<ZT_Actor_FlinchHandler*> apxHandlers;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        axActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, 500000u + u));
        axActors.back()->MakeAI(999);
        // Even actors stand at speed 0, odd ones move at speed 1, the same split as in
        // BM_Baseline.
        axActors.back()->SetMovementSpeed(u & 1u);
        apxHandlers.push_back(ZT_Actor_FlinchHandler::Find(*axActors.back()));
    }
    std::vector<ZT_EntityDamage_ApplyToEntity> axHits;
    for (unsigned int u = 0; u < kuHits; ++u)
        axHits.push_back(MakeHit(u));
    for (auto _ : rxState)
    {
        unsigned int uStarted = 0;
        for (unsigned int u = 0; u < kuHits; ++u)
        {
            ZT_Actor_FlinchHandler& rxHandler = *apxHandlers[u % kuActors];
            // Undoes the type left by this actor's previous hit, so each hit meets the gates in
            // the same state. The baseline's counterpart is setting uType to 8.
            rxHandler.SetFlinchType(ZT_Actor_FlinchHandler::TYPE_IDLE);
            uStarted += rxHandler.HandleFlinch(axHits[u], false, false, false) ? 1u : 0u;
        }
        benchmark::DoNotOptimize(uStarted);
    }
    // Items are hits, while the reported time covers a whole pass: 1,000 microseconds per
    // iteration would be 100 ns per hit.
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuHits);
}
BENCHMARK(BM_Handler)->Unit(benchmark::kMicrosecond);

// The same work by hand: plain actor records, the same lookups.
struct PlainActor
{
    unsigned int uStance = 2;
    unsigned int uSpeed = 0;
    bool bAI = true;
    bool bBlocked = false;
    // 8 before a hit, 0 once a hit has passed the gates and lookups.
    unsigned int uType = 8;
    // The actor counts as flinching while the local scaled time is below this value.
    float fEndTime = 0.0f;
    float fAngle = 0.0f;
    Tolva_Vector_3 xImpulse;
    // Fixed unit axes in the ground plane, the reference for fAngle: 0 points along xFacing,
    // positive angles turn towards xRight.
    Tolva_Vector_3 xRight{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};
};

// Calls the real blueprint and reaction lookups, so the difference to BM_Handler lies in the code
// around them and not in the tables.
void BM_Baseline(benchmark::State& rxState)
{
    MakeContent();
    std::vector<PlainActor> axActors(kuActors);
    for (unsigned int u = 0; u < kuActors; ++u)
        axActors[u].uSpeed = u & 1u;
    std::vector<ZT_EntityDamage_ApplyToEntity> axHits;
    for (unsigned int u = 0; u < kuHits; ++u)
        axHits.push_back(MakeHit(u));
    for (auto _ : rxState)
    {
        unsigned int uStarted = 0;
        for (unsigned int u = 0; u < kuHits; ++u)
        {
            PlainActor& a = axActors[u % kuActors];
            ZT_EntityDamage_ApplyToEntity const& h = axHits[u];
            a.uType = 8;
            // A refused hit adds nothing to uStarted but still counts as a processed item.
            if (a.bBlocked || !(a.uType == 0 || a.uType == 7 || a.uType == 8))
                continue;
            // Stance 2 picks the reaction by speed: actor 0 gets the idle one, actor 1 the walking
            // one. Another stance would fall back to the default reaction.
            unsigned int const uName = a.uStance == 2 ? (a.uSpeed == 0 ? kuStandIdle : kuStandWalk) : ZT_Actor_FlinchHandler::kuDefaultReaction;
            Tolva_Blueprint const* const pxType = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_Actor_FlinchHandler::kuDamageTypeBlueprintType,
                                                                                               h.m_uDamageTypeHash);
            ZT_Actor_FlinchHandler::HitReaction const* const pxReaction = ZT_Actor_FlinchHandler::FindHitReaction(uName);
            if (!pxType || !pxReaction)
                continue;
            // Has to be read before fEndTime is moved on below, or each hit would see its own
            // flinch as one already running.
            bool const bFlinching = Tolva_Timers::GetLocalScaledTime() < a.fEndTime;
            bool const bHeavy = pxType->GetParameterAsBool(0xE2AF55FBu, false);
            // A heavy damage type takes full weight and ignores both factors. MakeContent does not
            // set this flag, so the default of false leads to the product.
            float fWeight = bHeavy ? 1.0f : pxType->GetParameterAsFloat(0x838F0F5Fu, 1.0f) * pxReaction->fWeight;
            if (bFlinching)
                fWeight *= pxReaction->fAlreadyFlinchingMultiplier;
            // Works on a copy, because the hits are reused in every iteration.
            Tolva_Vector_3 xDirection = h.m_xDirection;
            xDirection = xDirection * (1.0f / std::sqrt(xDirection.MagnitudeSqd()));
            // Flattens upward hits after normalising, without restoring unit length. The hits from
            // MakeHit have no upward part, so they pass unchanged: (1, -0.1, 0.5) becomes about
            // (0.891, -0.089, 0.445).
            if (xDirection.y > 0.0f)
                xDirection.y = 0.0f;
            a.xImpulse = xDirection * (h.m_fImpulse * pxReaction->fImpulseScale);
            // Both axes have y = 0 and atan2 depends only on the ratio, so all hits here give
            // atan2(1, 0.5), about 1.107 radians or 63 degrees to the right.
            a.fAngle = std::atan2(xDirection.Dot(a.xRight), xDirection.Dot(a.xFacing));
            // Set before the layer test, so the type changes even when no layer starts.
            a.uType = 0;
            if (pxReaction->bSecondaryLayer && fWeight > 0.0f)
            {
                g_xLayers.m_fWeights += fWeight;
                a.fEndTime = Tolva_Timers::GetLocalScaledTime() + 0.1f;
                ++uStarted;
            }
        }
        benchmark::DoNotOptimize(uStarted);
        // Nothing reads the actors' impulse and angle afterwards; letting the array's address
        // escape keeps the compiler from dropping those writes.
        benchmark::DoNotOptimize(axActors.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuHits);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);
} // namespace bench_flinch_Local

BENCHMARK_MAIN();
