// A blast over 64 bodies: ZT_EntityDamage_RequestRadial::Apply (the broad
// phase, the checks of each body, the falloff, the victim hit and its delay)
// vs a hand-written loop doing the least of that work on the same bodies:
// the same broad-phase query, each body's entity facts and target facts
// (object, sphere) asked of the same neighbours, the falloff, a victim hit
// and its random delay handed to the same sink (through the neighbours'
// interface, as the blast does).
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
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

void BM_RadialApply64(benchmark::State& rxState)
{
    Scene xScene;
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_fDamage = 100.0f;
    xBlast.m_fImpulse = 10.0f;
    xBlast.m_fInnerRadius = kfInner;
    xBlast.m_fOuterRadius = kfOuter;
    xBlast.m_xCentre = Tolva_Vector_3(0.25f, 0.0f, 0.25f);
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
} // namespace

BENCHMARK_MAIN();
