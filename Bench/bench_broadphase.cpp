// The dynamic broad phase of a square pyramid of 1,240 unit boxes (15 layers,
// 15 x 15 at the bottom, faces touching) that moves by a small step every
// iteration, as a fixed step sees it:
//   Tolva:          the boxes' broad-phase boxes recomputed, the dynamic hash
//                   emptied and every box tested then inserted; candidate
//                   pairs counted.
//   Bullet:         Bullet's dynamic-tree broad phase (btDbvtBroadphase) with
//                   its proxies kept: every proxy moved (setAabb), then its
//                   overlapping pairs computed.
//   BulletRebuild:  the same broad phase built from nothing every iteration
//                   (the way the hash is filled), proxies then pairs.
// Counters: candidate pairs per iteration (the hash reports cell neighbours
// without comparing boxes; Bullet reports overlapping boxes).
#include "Bench/bench_BoxPyramid.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_BodyState.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <benchmark/benchmark.h>

#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#endif

namespace bench_broadphase
{
using bench_BoxPyramid::kfHalf;
using bench_BoxPyramid::Centres;

// The step's drift: the whole pyramid moves up and down by 0.01.
float Drift(long long llIteration)
{
    return (llIteration & 1) ? 0.01f : -0.01f;
}

struct CountingNeighbours : Tolva_Physics_Broadphase_System::Neighbours
{
    long long llPairs = 0;
    void GetOrCreatePairing(Tolva_Physics_RigidBodyInstance*, Tolva_Physics_RigidBodyInstance*, bool) override
    {
        ++llPairs;
    }
};

void BM_Tolva(benchmark::State& rxState)
{
    Tolva_Physics_RigidBodyInstance::Initialise();
    Tolva_Physics_Broadphase_System::Initialise();
    CountingNeighbours xNeighbours;
    Tolva_Physics_Broadphase_System::SetNeighbours(&xNeighbours);
    const Tolva_Collision_Box xShape(Tolva_Bounding_Box(-kfHalf, kfHalf, -kfHalf, kfHalf, -kfHalf, kfHalf));
    std::vector<Tolva_Physics_RigidBodyInstance*> xBodies;
    for (const Tolva_Vector_3& rxCentre : Centres())
    {
        Tolva_Physics_RigidBodyInstance* pxBody =
            Tolva_Physics_RigidBodyInstance::GetInstance(Tolva_Physics_RigidBodyInstance::CreateDynamicInstance());
        pxBody->SetDefinition(new Tolva_Physics_RigidBodyDefinition(&xShape));
        pxBody->InitialiseFromDefinition();
        pxBody->GetBodyState().m_xCentreOfMass = Tolva_AVector3(rxCentre);
        pxBody->GetBodyState().m_xPreviousCentreOfMass = Tolva_AVector3(rxCentre);
        xBodies.push_back(pxBody);
    }
    long long llIteration = 0;
    for (auto _ : rxState)
    {
        const Tolva_AVector3 xMove(0.0f, Drift(llIteration++), 0.0f);
        xNeighbours.llPairs = 0;
        Tolva_Physics_Broadphase_System::ResetDynamicBroadphase();
        for (Tolva_Physics_RigidBodyInstance* pxBody : xBodies)
        {
            Tolva_Physics_BodyState& rxBodyState = pxBody->GetBodyState();
            rxBodyState.m_xPreviousCentreOfMass = rxBodyState.m_xCentreOfMass;
            rxBodyState.m_xCentreOfMass += xMove;
            pxBody->SetCollisionTestAABB(false);
            Tolva_Physics_Broadphase_System::AddObjectToDynamicBroadphase(pxBody, true, true);
        }
        benchmark::DoNotOptimize(xNeighbours.llPairs);
    }
    rxState.counters["pairs"] = static_cast<double>(xNeighbours.llPairs);
    Tolva_Physics_Broadphase_System::SetNeighbours(nullptr);
    Tolva_Physics_Broadphase_System::Reset();
    Tolva_Physics_RigidBodyInstance::Reset();
}
BENCHMARK(BM_Tolva)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_BULLET
btVector3 ToBullet(const Tolva_Vector_3& rx)
{
    return btVector3(rx.x, rx.y, rx.z);
}

// Moves a box's centre by fMove in y and gives the box covering the previous
// and the new placement, as the hash's boxes cover the last move.
void MoveBox(Tolva_Vector_3& rxCentre, float fMove, btVector3& rxMin, btVector3& rxMax)
{
    const btVector3 xHalf(kfHalf, kfHalf, kfHalf);
    const btVector3 xBefore = ToBullet(rxCentre);
    rxCentre.y += fMove;
    const btVector3 xNow = ToBullet(rxCentre);
    rxMin = xBefore;
    rxMax = xBefore;
    rxMin.setMin(xNow);
    rxMax.setMax(xNow);
    rxMin -= xHalf;
    rxMax += xHalf;
}

void BM_Bullet(benchmark::State& rxState)
{
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    btDbvtBroadphase xBroadphase;
    std::vector<Tolva_Vector_3> xCentres = Centres();
    const btVector3 xHalf(kfHalf, kfHalf, kfHalf);
    std::vector<btBroadphaseProxy*> xProxies;
    for (const Tolva_Vector_3& rxCentre : xCentres)
    {
        const btVector3 xCentre = ToBullet(rxCentre);
        xProxies.push_back(xBroadphase.createProxy(xCentre - xHalf, xCentre + xHalf, BOX_SHAPE_PROXYTYPE, nullptr,
                                                   btBroadphaseProxy::DefaultFilter,
                                                   btBroadphaseProxy::AllFilter, &xDispatcher));
    }
    xBroadphase.calculateOverlappingPairs(&xDispatcher);
    long long llIteration = 0;
    for (auto _ : rxState)
    {
        const float fMove = Drift(llIteration++);
        for (size_t u = 0; u < xProxies.size(); ++u)
        {
            btVector3 xMin, xMax;
            MoveBox(xCentres[u], fMove, xMin, xMax);
            xBroadphase.setAabb(xProxies[u], xMin, xMax, &xDispatcher);
        }
        xBroadphase.calculateOverlappingPairs(&xDispatcher);
        benchmark::DoNotOptimize(xBroadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    }
    rxState.counters["pairs"] = static_cast<double>(xBroadphase.getOverlappingPairCache()->getNumOverlappingPairs());
    for (btBroadphaseProxy* pxProxy : xProxies)
        xBroadphase.destroyProxy(pxProxy, &xDispatcher);
}
BENCHMARK(BM_Bullet)->Unit(benchmark::kMicrosecond);

void BM_BulletRebuild(benchmark::State& rxState)
{
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher(&xConfiguration);
    std::vector<Tolva_Vector_3> xCentres = Centres();
    std::vector<btBroadphaseProxy*> xProxies(xCentres.size());
    long long llIteration = 0;
    int iPairs = 0;
    for (auto _ : rxState)
    {
        const float fMove = Drift(llIteration++);
        btDbvtBroadphase xBroadphase;
        for (size_t u = 0; u < xCentres.size(); ++u)
        {
            btVector3 xMin, xMax;
            MoveBox(xCentres[u], fMove, xMin, xMax);
            xProxies[u] = xBroadphase.createProxy(xMin, xMax, BOX_SHAPE_PROXYTYPE, nullptr,
                                                  btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                  &xDispatcher);
        }
        xBroadphase.calculateOverlappingPairs(&xDispatcher);
        iPairs = xBroadphase.getOverlappingPairCache()->getNumOverlappingPairs();
        benchmark::DoNotOptimize(iPairs);
        for (btBroadphaseProxy* pxProxy : xProxies)
            xBroadphase.destroyProxy(pxProxy, &xDispatcher);
    }
    rxState.counters["pairs"] = static_cast<double>(iPairs);
}
BENCHMARK(BM_BulletRebuild)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_broadphase

BENCHMARK_MAIN();
