// Actor damage: 10,000 non-fatal bullet hits spread over 100 AI actors,
// each through both halves of the actor in the process that runs both
// (as a local game does): the server half's TakeDamageExtended (its
// client's gates, the damage computation, the health change, knowledge and
// barks, the result message), the result delivered at once to the client
// half (HandleDamageResult: the health update, then OnApplyDamage: the
// gates, the effects, the impact, the flinch, bone damage), and the flinch
// handler (the actor's situation, the reaction and damage-type lookups,
// weight, direction, the layer start). The neighbours that are not built
// yet answer with fakes; the layer fake takes every trigger.
//   Full: ZT_ServerEntity_Actor::TakeDamageExtended per hit.
//   Baseline: a hand-written loop over plain structs with the same gates,
//   the same damage-type and reaction lookups, the same health change on
//   both halves, the same weight and direction maths and the same flinch
//   bookkeeping.
//   Floor: the work every hit must do when the two halves speak through the
//   result message, by hand on the real actors: the client half found by
//   guid, the damage type looked up, the server's health change, the result
//   written into an engine message, the client found by the message's guid,
//   the result read back and checked, the client's health change, the
//   reaction looked up, weight, direction and angle, the layer started, the
//   message freed.
//
//   taskset -c 12 build/bench/Bench/bench_actor_damage --benchmark_repetitions=3
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_FlinchHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace bench_actor_damage_Local
{
constexpr unsigned int kuActors = 100;
constexpr unsigned int kuHits = 10000;
constexpr float kfHealth = 1000000.0f;
constexpr float kfDamage = 1.0f;
constexpr unsigned int kuBullet = 0xB0110002u;
constexpr unsigned int kuStandIdle = 0x356E8B61u;
constexpr unsigned int kuStandWalk = 0xDBE8B3E7u;
constexpr unsigned int kuParamWeight = 0x838F0F5Fu;

class Layers final : public ZT_Actor_FlinchNeighbours
{
public:
    Tolva_Animation_Layer_Handler* FindLayer(ZT_ClientEntity_Actor const&, unsigned int) override
    {
        return reinterpret_cast<Tolva_Animation_Layer_Handler*>(this);
    }
    bool IsLayerPlaying(ZT_ClientEntity_Actor const&, unsigned int) override { return false; }
    bool TriggerLayer(ZT_ClientEntity_Actor&, unsigned int, float fWeight) override
    {
        m_fWeights += fWeight;
        return true;
    }
    void AbortLayer(ZT_ClientEntity_Actor&, unsigned int, float) override {}
    float m_fWeights = 0.0f;
};
Layers g_xLayers;

bool AnyMessage(Tolva_Message const*) { return true; }

void MakeContent()
{
    static bool s_bMade = false;
    if (s_bMade)
        return;
    s_bMade = true;
    // Both halves in one process: a server network whose client side
    // delivers to the client entities at once.
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Entity_System::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_Network::SetReadyForMessages(true);
    ZT_Settings::s_bIsServer = true;
    Tolva_Blueprint_System::Initialise();
    Tolva_Blueprint& rxBullet = tolva_testblueprints::Add(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, kuBullet);
    tolva_testblueprints::Set(rxBullet, ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage, true);
    tolva_testblueprints::Set(rxBullet, kuParamWeight, 0.5f);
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
    // The client's damage neighbours are the built ones: they hand the
    // flinch to the actor's own handler.
    ZT_ClientActor_DamageNeighbours::Set(nullptr);
}

ZT_EntityDamage_RequestVictim MakeHit(unsigned int u, unsigned int uVictim)
{
    ZT_EntityDamage_RequestVictim xHit;
    xHit.m_uDamageTypeHash = kuBullet;
    xHit.m_uAttackID = u + 1;
    xHit.m_fDamage = kfDamage;
    xHit.m_uVictimGuid = uVictim;
    xHit.m_xPosition = Tolva_Vector_3(0.0f, -1.2f, 0.0f);
    xHit.m_xDirection = Tolva_Vector_3(1.0f, -0.1f * static_cast<float>(u % 3), 0.5f);
    xHit.m_xNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    xHit.m_fImpulse = 10.0f;
    xHit.m_iHitElement = static_cast<int>(u % 40);
    return xHit;
}

// A client actor whose damage is on (its create message's flag).
class ClientActor final : public ZT_ClientEntity_Actor
{
public:
    explicit ClientActor(unsigned int uGuid)
        : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Actor(kusClassID, uGuid)
    {
        SetState(kusStateDamageEnabled, true);
    }
};

struct Pairs
{
    ~Pairs()
    {
        axClients.clear();
        axServers.clear();
    }
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> axServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> axClients;
    std::vector<ZT_Actor_FlinchHandler*> apxFlinches;
};

void ResetHealth(Pairs& rxPairs)
{
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        rxPairs.axServers[u]->SetHealth(kfHealth);
        rxPairs.axClients[u]->InitialiseHealth(kfHealth);
        rxPairs.apxFlinches[u]->SetFlinchType(ZT_Actor_FlinchHandler::TYPE_IDLE);
    }
}

void BM_Full(benchmark::State& rxState)
{
    MakeContent();
    Pairs xPairs;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        unsigned int const uGuid = 520000u + u;
        xPairs.axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        xPairs.axServers.back()->SetMaxHealth(kfHealth);
        xPairs.axServers.back()->SetDestructible(true);
        xPairs.axClients.emplace_back(new ClientActor(uGuid));
        xPairs.axClients.back()->MakeAI(999);
        xPairs.axClients.back()->SetMovementSpeed(u & 1u);
        xPairs.apxFlinches.push_back(ZT_Actor_FlinchHandler::Find(*xPairs.axClients.back()));
    }
    std::vector<ZT_EntityDamage_RequestVictim> axHits;
    for (unsigned int u = 0; u < kuHits; ++u)
        axHits.push_back(MakeHit(u, 520000u + u % kuActors));

    // The path must do what the baseline does: health off both halves, a
    // flinch started per hit.
    ResetHealth(xPairs);
    xPairs.axServers[0]->TakeDamageExtended(axHits[0], false, false);
    if (xPairs.axServers[0]->GetHealth() != kfHealth - kfDamage || xPairs.axClients[0]->GetHealth() != kfHealth - kfDamage ||
        !xPairs.apxFlinches[0]->IsPlayingFlinch())
    {
        rxState.SkipWithError("a hit did not take health off both halves and start a flinch");
        return;
    }

    for (auto _ : rxState)
    {
        ResetHealth(xPairs);
        for (unsigned int u = 0; u < kuHits; ++u)
            xPairs.axServers[u % kuActors]->TakeDamageExtended(axHits[u], false, false);
        benchmark::DoNotOptimize(g_xLayers.m_fWeights);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuHits);
}
BENCHMARK(BM_Full)->Unit(benchmark::kMicrosecond);

void BM_Floor(benchmark::State& rxState)
{
    MakeContent();
    Pairs xPairs;
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        unsigned int const uGuid = 530000u + u;
        xPairs.axServers.emplace_back(new ZT_ServerEntity_Actor(ZT_ServerEntity_Actor::kusClassID, uGuid));
        xPairs.axClients.emplace_back(new ClientActor(uGuid));
        xPairs.axClients.back()->MakeAI(999);
        xPairs.axClients.back()->SetMovementSpeed(u & 1u);
        xPairs.apxFlinches.push_back(ZT_Actor_FlinchHandler::Find(*xPairs.axClients.back()));
    }
    std::vector<ZT_EntityDamage_RequestVictim> axHits;
    for (unsigned int u = 0; u < kuHits; ++u)
        axHits.push_back(MakeHit(u, 530000u + u % kuActors));
    std::vector<float> afEndTimes(kuActors, 0.0f);
    for (auto _ : rxState)
    {
        ResetHealth(xPairs);
        unsigned int uStarted = 0;
        for (unsigned int u = 0; u < kuHits; ++u)
        {
            ZT_ServerEntity_Actor& rxServer = *xPairs.axServers[u % kuActors];
            ZT_EntityDamage_RequestVictim const& h = axHits[u];
            // The server half: its client, the damage type, the health.
            ZT_ClientEntity_PhysicalObject* const pxClientHalf = ZT_ClientEntity_PhysicalObject::Find(rxServer.GetGuid());
            Tolva_Blueprint const* const pxType =
                Tolva_Blueprint_System::GetBlueprintByHashID(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, h.m_uDamageTypeHash);
            if (!pxClientHalf || !pxType || pxType->GetParameterAsBool(ZT_EntityDamage_RequestVictim::kuParamIsExplosive, false))
                continue;
            rxServer.SetHealth(rxServer.GetHealth() - h.m_fDamage);
            // The result message.
            ZT_EntityDamage_ApplyToEntity xResult;
            static_cast<ZT_EntityDamage&>(xResult) = h;
            xResult.m_xPosition = h.m_xPosition;
            xResult.m_xDirection = h.m_xDirection;
            xResult.m_xNormal = h.m_xNormal;
            xResult.m_uVictimGuid = rxServer.GetGuid();
            xResult.m_fHealthAfter = rxServer.GetHealth();
            xResult.m_fDamageDealt = h.m_fDamage;
            xResult.m_fImpulse = h.m_fImpulse;
            xResult.m_iHitElement = h.m_iHitElement;
            Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Message_EntityDamage_ApplyToEntity::kusPlainID,
                                                                          ZT_EntityDamage_Form<ZT_EntityDamage_ApplyToEntity>::kuPlainBytes, 0, nullptr);
            if (!pxMessage)
                continue;
            ZT_EntityDamage_Messages::WritePlain(static_cast<unsigned char*>(pxMessage->pData), xResult);
            pxMessage->uEntityGuid = rxServer.GetGuid();
            // The client half.
            ZT_ClientEntity_Actor* const pxClient = ZT_ClientEntity_Actor::FindActor(pxMessage->uEntityGuid);
            ZT_EntityDamage_ApplyToEntity xRead;
            bool const bRead = pxClient && ZT_EntityDamage_Messages::ReadPlain(pxMessage->pData, pxMessage->uDataSize, xRead) &&
                               ZT_EntityDamage_Messages::IsSound(xRead);
            Tolva_Network::DestroyMessage(pxMessage);
            if (!bRead)
                continue;
            pxClient->InitialiseHealth(xRead.m_fHealthAfter);
            if (!(xRead.m_fDamageDealt > 0.0f))
                continue;
            unsigned int const uName = (u % kuActors) & 1u ? kuStandWalk : kuStandIdle;
            ZT_Actor_FlinchHandler::HitReaction const* const pxReaction = ZT_Actor_FlinchHandler::FindHitReaction(uName);
            if (!pxReaction)
                continue;
            float& rfEnd = afEndTimes[u % kuActors];
            bool const bFlinching = Tolva_Timers::GetLocalScaledTime() < rfEnd;
            float fWeight = pxType->GetParameterAsFloat(kuParamWeight, 1.0f) * pxReaction->fWeight;
            if (bFlinching)
                fWeight *= pxReaction->fAlreadyFlinchingMultiplier;
            Tolva_Vector_3 xDirection = xRead.m_xDirection;
            xDirection = xDirection * (1.0f / std::sqrt(xDirection.MagnitudeSqd()));
            if (xDirection.y > 0.0f)
                xDirection.y = 0.0f;
            Tolva_Matrix_3x3 const& rxOrientation = pxClient->GetCurrentOrientation();
            benchmark::DoNotOptimize(std::atan2(xDirection.Dot(rxOrientation.GetColumn(0)), xDirection.Dot(rxOrientation.GetColumn(2))));
            if (pxReaction->bSecondaryLayer && fWeight > 0.0f && g_xLayers.TriggerLayer(*pxClient, ZT_Actor_FlinchHandler::kuSecondaryLayer, fWeight))
            {
                rfEnd = Tolva_Timers::GetLocalScaledTime() + 0.1f;
                ++uStarted;
            }
        }
        benchmark::DoNotOptimize(uStarted);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuHits);
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMicrosecond);

// The same work by hand: plain actor records, the same lookups.
struct PlainActor
{
    unsigned int uGuid = 0;
    unsigned int uStance = 2;
    unsigned int uSpeed = 0;
    unsigned int uAllegiance = 0;
    unsigned int uParent = 999;
    bool bAI = true;
    bool bBlocked = false;
    float fServerHealth = 0.0f;
    float fClientHealth = 0.0f;
    float fLastDamageTime = 0.0f;
    unsigned int uType = 8;
    float fEndTime = 0.0f;
    float fAngle = 0.0f;
    Tolva_Vector_3 xLastImpact;
    Tolva_Vector_3 xImpulse;
    Tolva_Vector_3 xRight{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 xFacing{0.0f, 0.0f, 1.0f};
};

void BM_Baseline(benchmark::State& rxState)
{
    MakeContent();
    std::vector<PlainActor> axActors(kuActors);
    for (unsigned int u = 0; u < kuActors; ++u)
    {
        axActors[u].uGuid = 520000u + u;
        axActors[u].uSpeed = u & 1u;
    }
    std::vector<ZT_EntityDamage_RequestVictim> axHits;
    for (unsigned int u = 0; u < kuHits; ++u)
        axHits.push_back(MakeHit(u, 520000u + u % kuActors));
    for (auto _ : rxState)
    {
        for (PlainActor& a : axActors)
        {
            a.fServerHealth = kfHealth;
            a.fClientHealth = kfHealth;
            a.uType = 8;
        }
        unsigned int uStarted = 0;
        for (unsigned int u = 0; u < kuHits; ++u)
        {
            PlainActor& a = axActors[u % kuActors];
            ZT_EntityDamage_RequestVictim const& h = axHits[u];
            // The gates: an AI actor, no parent, no vehicle; a source of
            // another allegiance (none here).
            if (!a.bAI || a.uParent == h.m_uSourceGuid)
                continue;
            Tolva_Blueprint const* const pxType =
                Tolva_Blueprint_System::GetBlueprintByHashID(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, h.m_uDamageTypeHash);
            // The health change on both halves.
            float const fBefore = a.fServerHealth;
            a.fServerHealth = fBefore - h.m_fDamage;
            a.fClientHealth = a.fServerHealth;
            if (!(a.fServerHealth > 0.0f) || !pxType)
                continue;
            bool const bBullet = pxType->GetParameterAsBool(ZT_EntityDamage_RequestVictim::kuParamIsBulletDamage, false);
            a.xLastImpact = h.m_xDirection * h.m_fImpulse;
            a.fLastDamageTime = Tolva_Timers::GetLocalUnscaledTime();
            // The flinch.
            if (a.bBlocked || !(a.uType == 0 || a.uType == 7 || a.uType == 8))
                continue;
            unsigned int const uName = a.uStance == 2 ? (a.uSpeed == 0 ? kuStandIdle : kuStandWalk) : ZT_Actor_FlinchHandler::kuDefaultReaction;
            ZT_Actor_FlinchHandler::HitReaction const* const pxReaction = ZT_Actor_FlinchHandler::FindHitReaction(uName);
            if (!pxReaction)
                continue;
            bool const bFlinching = Tolva_Timers::GetLocalScaledTime() < a.fEndTime;
            bool const bHeavy = pxType->GetParameterAsBool(0xE2AF55FBu, false);
            float fWeight = bHeavy ? 1.0f : pxType->GetParameterAsFloat(kuParamWeight, 1.0f) * pxReaction->fWeight;
            if (bFlinching)
                fWeight *= pxReaction->fAlreadyFlinchingMultiplier;
            Tolva_Vector_3 xDirection = h.m_xDirection;
            xDirection = xDirection * (1.0f / std::sqrt(xDirection.MagnitudeSqd()));
            if (xDirection.y > 0.0f)
                xDirection.y = 0.0f;
            a.xImpulse = xDirection * (h.m_fImpulse * pxReaction->fImpulseScale);
            a.fAngle = std::atan2(xDirection.Dot(a.xRight), xDirection.Dot(a.xFacing));
            a.uType = bBullet ? 0 : 1;
            if (pxReaction->bSecondaryLayer && fWeight > 0.0f)
            {
                g_xLayers.m_fWeights += fWeight;
                a.fEndTime = Tolva_Timers::GetLocalScaledTime() + 0.1f;
                ++uStarted;
            }
        }
        benchmark::DoNotOptimize(uStarted);
        benchmark::DoNotOptimize(axActors.data());
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuHits);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);
} // namespace bench_actor_damage_Local

BENCHMARK_MAIN();
