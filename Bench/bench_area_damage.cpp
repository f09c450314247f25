// A blast over 64 bodies: ZT_EntityDamage_RequestRadial::Apply (the broad
// phase, the checks of each body, the falloff, the victim hit and its delay)
// vs a hand-written loop doing the least of that work on the same bodies:
// the same broad-phase query, each body's entity facts and target facts
// (object, sphere) asked of the same neighbours, the falloff, a victim hit
// and its random delay handed to the same sink (through the neighbours'
// interface, as the blast does).
//
// A third row, the floor, is the work every blast must do on these bodies
// and nothing else, written out by hand: per blast the server check, the
// request's soundness, the recorded attack, the environment hit, the damage
// type's and the bullet camera's switches, the actor and flock lists, the
// server time and the broad-phase query; per body the gathering's question
// and the collected result (guid, part, centre of mass, largest half
// extent), then the target's question, the falloff,
// the direct-hit, difficulty and resistance factors, the clamp, a whole
// victim request, its random delay, its sending and the stamped time of
// probable death. These bodies are all game objects with no renderable, so
// the floor leaves out the paths they never take (actors, flocks,
// containers, weak spots, line tests).
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tests/Tolva/Independent/Physics/Tolva_Physics_QueryTestScene.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr unsigned int kuBodies = 64;
constexpr unsigned int kuFirstGuid = 1000;
constexpr float kfInner = 2.0f;
constexpr float kfOuter = 8.0f;

// The bodies' table, as the game's lookups would answer from it.
struct BenchNeighbours : ZT_EntityDamage_AreaNeighbours
{
    bool Has(unsigned int uGuid) const { return uGuid >= kuFirstGuid && uGuid < kuFirstGuid + kuBodies; }
    void SendVictim(ZT_EntityDamage_RequestVictim const& rxVictim, unsigned int, unsigned int, float fDelay) override
    {
        m_fSum += rxVictim.m_fDamage + fDelay;
    }
    void SendEnvironment(ZT_EntityDamage_AreaEnvironment const&) override {}
    bool IsActiveServerEntity(unsigned int uGuid) override { return Has(uGuid); }
    bool IsGameServerPhysicalObject(unsigned int uGuid) override { return Has(uGuid); }
    unsigned int GetPhysicalObjectFlags(unsigned int) override { return 0; }
    bool GetBoundingSphere(unsigned int uGuid, Tolva_Vector_3& rxCentre, float& rfRadius) override
    {
        rxCentre = m_axCentres[uGuid - kuFirstGuid];
        rfRadius = 0.5f;
        return true;
    }
    bool HasClientRenderable(unsigned int) override { return false; }
    // The table knows each body's facts at once.
    void GetFoundEntity(unsigned int uGuid, ZT_EntityDamage_FoundEntity& rxOut) override
    {
        rxOut.bActive = Has(uGuid);
        rxOut.bGameObject = rxOut.bActive;
        rxOut.bSpared = false;
    }
    void GetTargetFacts(unsigned int uGuid, unsigned int, ZT_EntityDamage_TargetFacts& rxOut) override
    {
        rxOut.bHasSphere = Has(uGuid) && GetBoundingSphere(uGuid, rxOut.xCentre, rxOut.fRadius);
        rxOut.eKind = ZT_DAMAGE_TARGET_OTHER;
        rxOut.bRenderable = false;
        rxOut.fResistance = 1.0f;
    }

    std::vector<Tolva_Vector_3> m_axCentres;
    float m_fSum = 0.0f;
};

bool AnyMessage(Tolva_Message const*) { return true; }

struct Scene
{
    Scene()
    {
        for (unsigned int u = 0; u < kuBodies; ++u)
        {
            Tolva_Vector_3 const xAt(static_cast<float>(u % 8) - 3.5f, 0.0f, static_cast<float>(u / 8) - 3.5f);
            m_xScene.AddBox(xAt, Tolva_Vector_3(0.4f, 0.4f, 0.4f)).SetAssociatedEntityGuid(kuFirstGuid + u);
            m_xNeighbours.m_axCentres.push_back(xAt);
        }
        ZT_EntityDamage_RequestSpatial::SetNeighbours(&m_xNeighbours);
        Tolva_Network::SetProjectServerMessageHandler(&AnyMessage);
    }
    ~Scene()
    {
        ZT_EntityDamage_RequestSpatial::SetNeighbours(nullptr);
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
    }
    Tolva_Physics_QueryTestScene::Scene m_xScene;
    BenchNeighbours m_xNeighbours;
};

// The blast both the engine row and the floor apply.
ZT_EntityDamage_RequestRadial MakeBlast()
{
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_fDamage = 100.0f;
    xBlast.m_fImpulse = 10.0f;
    xBlast.m_fInnerRadius = kfInner;
    xBlast.m_fOuterRadius = kfOuter;
    xBlast.m_xCentre = Tolva_Vector_3(0.25f, 0.0f, 0.25f);
    return xBlast;
}

bool IsFinite(Tolva_Vector_3 const& x) { return std::isfinite(x.x) && std::isfinite(x.y) && std::isfinite(x.z); }

// The request's soundness, its recorded attack and its environment hit.
bool StartBlast(ZT_EntityDamage_RequestRadial const& rxBlast, ZT_EntityDamage_AreaNeighbours& rxSink)
{
    if (!Tolva_Network::GetProjectServerMessageHandler())
        return false;
    if (!(std::isfinite(rxBlast.m_fInnerRadius) && std::isfinite(rxBlast.m_fOuterRadius) && rxBlast.m_fInnerRadius >= 0.0f &&
          rxBlast.m_fOuterRadius >= 0.0f && std::isfinite(rxBlast.m_fImpulse) && rxBlast.m_fImpulse >= 0.0f &&
          std::isfinite(rxBlast.m_fDamage) && std::isfinite(rxBlast.m_fDirectHitDamage) && IsFinite(rxBlast.m_xCentre)))
        return false;
    rxSink.RecordAttack(rxBlast, rxBlast.m_xCentre, rxBlast.m_bStatisticsFlag);
    if (rxBlast.m_fOuterRadius < rxBlast.m_fInnerRadius)
        return false;
    ZT_EntityDamage_AreaEnvironment xEnvironment;
    static_cast<ZT_EntityDamage&>(xEnvironment) = rxBlast;
    xEnvironment.m_uEffectHash = rxBlast.m_uEffectHash;
    xEnvironment.m_xPosition = rxBlast.m_xCentre;
    xEnvironment.m_xDirection = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    xEnvironment.m_xNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
    xEnvironment.m_uCameraShakeHash = rxBlast.m_uCameraShakeHash;
    xEnvironment.m_auHeader[1] = rxBlast.m_uInstigatorGuid;
    rxSink.SendEnvironment(xEnvironment);
    return true;
}

struct FloorFacts
{
    bool bEnvironmental = false;
    bool bExplosive = false;
    bool bApplyAtOnce = false;
};

// The damage type's two switches (one look-up) and the bullet camera's.
FloorFacts LookUpFloorFacts(unsigned int uDamageType)
{
    FloorFacts xFacts;
    if (Tolva_Blueprint const* pxType = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, uDamageType))
    {
        xFacts.bEnvironmental = pxType->GetParameterAsBool(ZT_EntityDamage_RequestVictim::kuParamIsEnvironmentalDamage, false);
        xFacts.bExplosive = pxType->IsChildOf(ZT_EntityDamage_RequestVictim::kuDamageTypeBlueprintType, 0x04D778E2u, false);
    }
    ZT_Player const* pxPlayer = ZT_Game_Core::GetLocalPlayer();
    xFacts.bApplyAtOnce = ZT_Game_Core::IsBulletCamActive() && pxPlayer && pxPlayer->GetBulletCamShotPathNodeCount() != 1;
    return xFacts;
}

// One collected body: its entity, its part, its centre of mass and its
// largest half extent (the collected result's fields).
struct FloorFound
{
    unsigned int uGuid;
    int iPart;
    Tolva_Vector_3 xPosition;
    float fRadius;
};

unsigned int GatherFloor(Tolva_Bounding_Box const& rxBox, unsigned int uIgnored, ZT_EntityDamage_AreaNeighbours& rxSink, FloorFound* pxFound)
{
    if (Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return 0;
    unsigned int uFound = 0;
    Tolva_Physics_Broadphase_Query xQuery;
    xQuery.MakeQuery(rxBox, true, true, true, true);
    for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry && uFound < kuBodies; pxEntry = pxEntry->GetNext())
    {
        unsigned int const uGuid = pxEntry->GetBody()->GetAssociatedEntityGuid();
        if (uGuid == ZT_EntityDamage::kuNoGuid || uGuid == uIgnored)
            continue;
        ZT_EntityDamage_FoundEntity xFound;
        rxSink.GetFoundEntity(uGuid, xFound);
        if (!xFound.bActive || xFound.bSpared || !xFound.bGameObject)
            continue;
        Tolva_Physics_RigidBodyInstance const& rxBody = *pxEntry->GetBody();
        Tolva_Vector_3 const xHalf(rxBody.GetDefinition()->GetHalfExtents());
        pxFound[uFound++] = FloorFound{uGuid, -1, Tolva_Vector_3(rxBody.GetCentreOfMass()), std::max(xHalf.x, std::max(xHalf.y, xHalf.z))};
    }
    return uFound;
}

// One game object's hit: false when it is out of reach or takes nothing.
bool HitFloor(ZT_EntityDamage_RequestRadial const& rxBlast, FloorFacts const& rxFacts, unsigned int uGuid, ZT_EntityDamage_AreaNeighbours& rxSink)
{
    ZT_EntityDamage_TargetFacts xTarget;
    rxSink.GetTargetFacts(uGuid, rxBlast.m_uDamageTypeHash, xTarget);
    if (!xTarget.bHasSphere)
        return false;
    Tolva_Vector_3 const xTo = xTarget.xCentre - rxBlast.m_xCentre;
    float const fDistance = xTo.Magnitude();
    float const fReach = fDistance - xTarget.fRadius;
    if (!(rxBlast.m_fOuterRadius > fReach))
        return false;
    float const fFalloff = rxBlast.Falloff(fReach);
    // (No player here: the instigator's side of a player's factor is left out.)
    float fDifficulty = 1.0f;
    if (xTarget.eKind == ZT_DAMAGE_TARGET_PLAYER)
        fDifficulty = ZT_Settings::GetDifficulty().GetPlayerExplosiveFactorFromPlayers();
    else if ((xTarget.eKind == ZT_DAMAGE_TARGET_AI_ACTOR || xTarget.eKind == ZT_DAMAGE_TARGET_VEHICLE) && rxFacts.bExplosive)
        fDifficulty = ZT_Settings::GetDifficulty().GetAIExplosiveFactor();
    float const fDamage = fFalloff * (uGuid == rxBlast.m_uDirectHitVictim ? rxBlast.m_fDirectHitDamage : rxBlast.m_fDamage) * fDifficulty *
                          xTarget.fResistance;
    if (!(fDamage > 0.0f))
        return true;
    ZT_EntityDamage_RequestVictim xVictim;
    static_cast<ZT_EntityDamage_Request&>(xVictim) = rxBlast;
    xVictim.m_fDamage = std::min(65535.0f, fDamage);
    xVictim.m_uVictimGuid = uGuid;
    xVictim.m_xPosition = xTarget.xCentre;
    xVictim.m_xDirection = fDistance > 0.0f ? xTo / fDistance : xTo;
    xVictim.m_xNormal = -xVictim.m_xDirection;
    xVictim.m_fImpulse = fFalloff * rxBlast.m_fImpulse;
    xVictim.m_bScoped = rxBlast.m_bScoped;
    xVictim.m_ucAttackType = rxFacts.bEnvironmental ? ZT_ATTACK_TYPE_ENVIRONMENT : ZT_ATTACK_TYPE_EXPLOSIVE;
    xVictim.m_bForced = rxFacts.bEnvironmental;
    float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    rxSink.SendVictim(xVictim, rxBlast.m_uSourceGuid, uGuid, ZT_EntityDamage_RequestRadial::ComputeDelay(1.0f, fDistance, fUnit));
    return true;
}

bool ApplyFloor(ZT_EntityDamage_RequestRadial const& rxBlast, Tolva_Bounding_Box const& rxBox)
{
    ZT_EntityDamage_AreaNeighbours& rxSink = ZT_EntityDamage_RequestSpatial::Neighbours();
    if (!StartBlast(rxBlast, rxSink))
        return false;
    FloorFacts const xFacts = LookUpFloorFacts(rxBlast.m_uDamageTypeHash);
    ZT_EntityDamage_ActorFacts axActors[ZT_EntityDamage_AreaNeighbours::kuMaxActors];
    benchmark::DoNotOptimize(rxSink.GetServerActors(axActors, ZT_EntityDamage_AreaNeighbours::kuMaxActors, 0));
    ZT_EntityDamage_FlockFacts axFlocks[ZT_EntityDamage_AreaNeighbours::kuMaxFlocks];
    benchmark::DoNotOptimize(rxSink.GetServerFlocks(axFlocks, ZT_EntityDamage_AreaNeighbours::kuMaxFlocks));
    FloorFound axFound[kuBodies];
    unsigned int const uFound = GatherFloor(rxBox, rxBlast.m_uIgnoredGuid, rxSink, axFound);
    bool const bSpare = !ZT_Settings::s_bIsSinglePlayer;
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    bool bDamaged = false;
    for (unsigned int u = 0; u < uFound; ++u)
    {
        unsigned int const uGuid = axFound[u].uGuid;
        if (bSpare && !(rxSink.GetTimeProbablyKilled(uGuid) < 0.0f))
            continue;
        if (HitFloor(rxBlast, xFacts, uGuid, rxSink))
        {
            rxSink.SetTimeProbablyKilled(uGuid, fNow);
            bDamaged = true;
        }
    }
    return bDamaged;
}

void BM_RadialApply64(benchmark::State& rxState)
{
    Scene xScene;
    ZT_EntityDamage_RequestRadial xBlast = MakeBlast();
    for (auto _ : rxState)
        benchmark::DoNotOptimize(xBlast.Apply());
    benchmark::DoNotOptimize(xScene.m_xNeighbours.m_fSum);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuBodies);
}
BENCHMARK(BM_RadialApply64);

void BM_Baseline_FalloffLoop64(benchmark::State& rxState)
{
    Scene xScene;
    ZT_EntityDamage_AreaNeighbours& rxSink = ZT_EntityDamage_RequestSpatial::Neighbours();
    Tolva_Vector_3 const xCentre(0.25f, 0.0f, 0.25f);
    Tolva_Bounding_Box const xBox(xCentre - Tolva_Vector_3(kfOuter, kfOuter, kfOuter), xCentre + Tolva_Vector_3(kfOuter, kfOuter, kfOuter));
    for (auto _ : rxState)
    {
        Tolva_Physics_Broadphase_Query xQuery;
        xQuery.MakeQuery(xBox, true, true, true, true);
        for (Tolva_Physics_Broadphase_Entry const* pxEntry = xQuery.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
        {
            unsigned int const uGuid = pxEntry->GetBody()->GetAssociatedEntityGuid();
            ZT_EntityDamage_FoundEntity xFound;
            rxSink.GetFoundEntity(uGuid, xFound);
            ZT_EntityDamage_TargetFacts xTarget;
            if (!xFound.bGameObject || (rxSink.GetTargetFacts(uGuid, 0u, xTarget), !xTarget.bHasSphere))
                continue;
            Tolva_Vector_3 const xSphere = xTarget.xCentre;
            float const fRadius = xTarget.fRadius;
            Tolva_Vector_3 const xTo = xSphere - xCentre;
            float const fDistance = xTo.Magnitude();
            float const fReach = fDistance - fRadius;
            if (fReach >= kfOuter)
                continue;
            float const fFalloff = fReach <= kfInner ? 1.0f : (kfOuter - fReach) / (kfOuter - kfInner);
            ZT_EntityDamage_RequestVictim xVictim;
            xVictim.m_fDamage = std::min(65535.0f, 100.0f * fFalloff);
            xVictim.m_fImpulse = 10.0f * fFalloff;
            xVictim.m_uVictimGuid = uGuid;
            xVictim.m_xDirection = fDistance > 0.0f ? xTo / fDistance : xTo;
            xVictim.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;
            float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
            rxSink.SendVictim(xVictim, 0, uGuid, std::min(1.0f, fDistance * fDistance * 0.01f * (0.8f + 1.2f * fUnit)));
        }
    }
    benchmark::DoNotOptimize(xScene.m_xNeighbours.m_fSum);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuBodies);
}
BENCHMARK(BM_Baseline_FalloffLoop64);

void BM_Floor_RequiredWork64(benchmark::State& rxState)
{
    Scene xScene;
    ZT_EntityDamage_RequestRadial const xBlast = MakeBlast();
    Tolva_Vector_3 const xReach(kfOuter, kfOuter, kfOuter);
    Tolva_Bounding_Box const xBox(xBlast.m_xCentre - xReach, xBlast.m_xCentre + xReach);
    for (auto _ : rxState)
        benchmark::DoNotOptimize(ApplyFloor(xBlast, xBox));
    benchmark::DoNotOptimize(xScene.m_xNeighbours.m_fSum);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuBodies);
}
BENCHMARK(BM_Floor_RequiredWork64);
} // namespace

BENCHMARK_MAIN();
