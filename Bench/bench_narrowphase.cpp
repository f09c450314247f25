// The narrow phase over the contacts of a pyramid of 1,240 boxes (15 square
// layers, 15 x 15 at the bottom, each box slightly turned and sunk 0.01 into
// its neighbours), every candidate pair whose world boxes overlap:
//   Pairing+CCD:    the pairing's own narrow phase on 1,240 box bodies: the
//                   pair-test functor (Tolva_Physics_Functor_RigidBodyPairingTest
//                   over both bodies' shapes) for normal and depth, then
//                   Tolva_Physics_CCD::FindContactPointsFromSupportFeatures;
//   ConvexHull+CCD: Tolva_ConvexHull::Intersects for normal and depth, then
//                   contact pairs from the two boxes' support features
//                   (Tolva_Physics_CCD::FindContactPointsFromFeatures);
//   SAT+CCD:        the same with Tolva_Physics_CCD::FindPenetration_OBBVsOBB
//                   for normal and depth;
//   Bullet box-box: Bullet's box-box detector (normal, depth, up to 4
//                   points);
//   Bullet GJK/EPA: btGjkEpaSolver2::Penetration (normal, depth, one pair),
//                   every margin 0 so that both see the same boxes.
// Sphere sweeps: 1,024 spheres thrown at boxes of the pyramid from 2.5 to 4
// units away, aimed near them (most meet, some stop short or pass by):
//   ConvexSweep: Tolva_ConvexHull::SweptIntersects_NewMethod;
//   Bullet:      btGjkConvexCast, the box's margin 0.001 (as bench_convex_sweep).
// Shapes are made once, outside the timed loops, as callers keep them. Each
// benchmark counts what it found, so the sides can be checked to agree.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Impl.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Bench/bench_Pyramid.h"
#include "Bench/bench_RandomShapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#endif

namespace bench_narrowphase
{
using V = Tolva_Vector_3;
using AV = Tolva_AVector3;

constexpr unsigned int kuSweeps = 1024;

struct Scene
{
    std::vector<Tolva_OBB> axBoxes;
    std::vector<std::pair<unsigned int, unsigned int>> axPairs; // world boxes overlap
    struct Sweep
    {
        unsigned int uBox;
        V xStart, d;
        float fRadius;
    };
    std::vector<Sweep> axSweeps;
};

const Scene& GetScene()
{
    static const Scene ls_xScene = []
    {
        Scene x;
        bench_RandomShapes xMaker(57u);
        x.axBoxes = bench_Pyramid::MakeBoxes(xMaker, 0.5f, 1.0f);
        for (size_t a = 0; a < x.axBoxes.size(); ++a)
        {
            float afMin[3], afMax[3];
            const AV axUnit[3] = {AV(1, 0, 0), AV(0, 1, 0), AV(0, 0, 1)};
            for (int k = 0; k < 3; ++k)
                x.axBoxes[a].GetExtentsAlongAxis(axUnit[k], afMin[k], afMax[k]);
            for (size_t b = 0; b < a; ++b)
            {
                float afMinB[3], afMaxB[3];
                for (int k = 0; k < 3; ++k)
                    x.axBoxes[b].GetExtentsAlongAxis(axUnit[k], afMinB[k], afMaxB[k]);
                bool bOverlap = true;
                for (int k = 0; k < 3; ++k)
                    bOverlap = bOverlap && afMin[k] <= afMaxB[k] && afMinB[k] <= afMax[k];
                if (bOverlap)
                    x.axPairs.emplace_back(static_cast<unsigned int>(a), static_cast<unsigned int>(b));
            }
        }
        for (unsigned int u = 0; u < kuSweeps; ++u)
        {
            Scene::Sweep xSweep;
            xSweep.uBox = static_cast<unsigned int>(xMaker.Uniform(0.0f, float(x.axBoxes.size()) - 0.01f));
            const V xTarget(x.axBoxes[xSweep.uBox].centre);
            xSweep.xStart = xTarget + xMaker.Unit() * xMaker.Uniform(2.5f, 4.0f);
            xSweep.d = (xTarget + xMaker.Point(1.2f) - xSweep.xStart) * xMaker.Uniform(0.6f, 1.4f);
            xSweep.fRadius = xMaker.Uniform(0.2f, 0.5f);
            x.axSweeps.push_back(xSweep);
        }
        return x;
    }();
    return ls_xScene;
}

void Report(benchmark::State& state, int iHits, int iPoints, size_t uCount)
{
    state.counters["overlaps"] = iHits;
    state.counters["points"] = iPoints;
    state.SetItemsProcessed(state.iterations() * uCount);
}

std::vector<Tolva_ConvexHull_OBB> MakeHulls(const Scene& rxScene)
{
    std::vector<Tolva_ConvexHull_OBB> axHulls;
    for (const Tolva_OBB& rxBox : rxScene.axBoxes)
        axHulls.push_back(rxBox.ToConvexHull());
    return axHulls;
}

// Contact pairs between two boxes along n (from B towards A).
unsigned int ContactPoints(const Tolva_ConvexHull_OBB& rxA, const Tolva_ConvexHull_OBB& rxB, const AV& n,
                           Tolva_Physics_CCD::ContactPoints& rxPointsA, Tolva_Physics_CCD::ContactPoints& rxPointsB)
{
    AV axFeatureA[4], axFeatureB[4];
    const unsigned int uCountA = Tolva_ConvexHull::GetSupportFeature(axFeatureA, rxA, n);
    const unsigned int uCountB = Tolva_ConvexHull::GetSupportFeature(axFeatureB, rxB, -n);
    return Tolva_Physics_CCD::FindContactPointsFromFeatures(rxPointsA, rxPointsB, axFeatureA, uCountA, axFeatureB,
                                                            uCountB);
}

// The pyramid as box bodies, made once.
const std::vector<Tolva_Physics_RigidBodyInstance*>& GetBodies()
{
    static const std::vector<Tolva_Physics_RigidBodyInstance*> ls_apxBodies =
        bench_Pyramid::MakeBodies(GetScene().axBoxes);
    return ls_apxBodies;
}

// Runs rxTest(first, second, pointsA, pointsB) over every candidate pair;
// it answers -1 for no overlap, else the number of contact pairs.
template <class Test> void RunPyramidPairs(benchmark::State& state, Test&& rxTest)
{
    const Scene& rxScene = GetScene();
    int iHits = 0, iPoints = 0;
    for (auto _ : state)
    {
        iHits = iPoints = 0;
        for (const auto& rxPair : rxScene.axPairs)
        {
            Tolva_Physics_CCD::ContactPoints axA, axB;
            const int iCount = rxTest(rxPair.first, rxPair.second, axA, axB);
            if (iCount < 0)
                continue;
            ++iHits;
            iPoints += iCount;
            benchmark::DoNotOptimize(axA);
            benchmark::DoNotOptimize(axB);
        }
    }
    Report(state, iHits, iPoints, rxScene.axPairs.size());
}

void BM_PairingTestAndCCD_PyramidPairs(benchmark::State& state)
{
    const std::vector<Tolva_Physics_RigidBodyInstance*>& apxBodies = GetBodies();
    RunPyramidPairs(
        state,
        [&](unsigned int a, unsigned int b, auto& rxPointsA, auto& rxPointsB)
        {
            Tolva_Physics_IntersectionResult xResult;
            Tolva_Physics_Functor_RigidBodyPairingTest<false> xTest{nullptr, apxBodies[a], apxBodies[b], &xResult, {}};
            apxBodies[a]->ProcessConvexHull(xTest, AV());
            if (!xResult.bHit)
                return -1;
            return static_cast<int>(Tolva_Physics_CCD::FindContactPointsFromSupportFeatures(
                rxPointsA, rxPointsB, *apxBodies[a], *apxBodies[b], xResult.normal));
        });
}

void BM_ConvexHullAndCCD_PyramidPairs(benchmark::State& state)
{
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(GetScene());
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto& rxPointsA, auto& rxPointsB)
                    {
                        V xNormal;
                        float fDepth = 0.0f;
                        if (!Tolva_ConvexHull::Intersects(axHulls[a], axHulls[b], xNormal, fDepth))
                            return -1;
                        return static_cast<int>(
                            ContactPoints(axHulls[a], axHulls[b], AV(xNormal), rxPointsA, rxPointsB));
                    });
}

void BM_SATAndCCD_PyramidPairs(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(rxScene);
    RunPyramidPairs(
        state,
        [&](unsigned int a, unsigned int b, auto& rxPointsA, auto& rxPointsB)
        {
            AV xAxis;
            float fDepth = 0.0f;
            if (!Tolva_Physics_CCD::FindPenetration_OBBVsOBB(rxScene.axBoxes[a], rxScene.axBoxes[b], fDepth, xAxis))
                return -1;
            return static_cast<int>(ContactPoints(axHulls[a], axHulls[b], xAxis, rxPointsA, rxPointsB));
        });
}

void BM_ConvexSweep_SpheresAtPyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(rxScene);
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (const Scene::Sweep& x : rxScene.axSweeps)
        {
            V xNormal;
            float fBackOff = 0.0f, fDepth = 0.0f;
            if (Tolva_ConvexHull::SweptIntersects_NewMethod(Tolva_ConvexHull_Sphere{x.xStart + x.d, x.fRadius},
                                                            axHulls[x.uBox], x.d, xNormal, fBackOff, fDepth))
            {
                ++iHits;
                dTravelled += 1.0f - fBackOff;
            }
            benchmark::DoNotOptimize(fBackOff);
        }
    }
    state.counters["hits"] = iHits;
    state.counters["mean_travelled"] = iHits ? dTravelled / iHits : 0.0;
    state.SetItemsProcessed(state.iterations() * rxScene.axSweeps.size());
}

BENCHMARK(BM_PairingTestAndCCD_PyramidPairs);
BENCHMARK(BM_ConvexHullAndCCD_PyramidPairs);
BENCHMARK(BM_SATAndCCD_PyramidPairs);
BENCHMARK(BM_ConvexSweep_SpheresAtPyramid);

#if TOLVA_BENCH_HAVE_BULLET
btVector3 Bt(const V& v)
{
    return btVector3(v.x, v.y, v.z);
}
btVector3 Bt(const AV& v)
{
    return btVector3(v.x, v.y, v.z);
}

btTransform Transform(const Tolva_OBB& rxBox)
{
    // Columns are the box's axes.
    const AV* a = rxBox.axes;
    return btTransform(btMatrix3x3(a[0].x, a[1].x, a[2].x, a[0].y, a[1].y, a[2].y, a[0].z, a[1].z, a[2].z),
                       Bt(rxBox.centre));
}

struct BulletBoxes
{
    std::vector<std::unique_ptr<btBoxShape>> apxShapes;
    std::vector<btTransform> axTransforms;
    explicit BulletBoxes(const Scene& rxScene, float fMargin)
    {
        for (const Tolva_OBB& rxBox : rxScene.axBoxes)
        {
            apxShapes.emplace_back(new btBoxShape(Bt(rxBox.halfExtents)));
            apxShapes.back()->setMargin(fMargin); // keeps the outer size
            axTransforms.push_back(Transform(rxBox));
        }
    }
};

struct CountingResult : btDiscreteCollisionDetectorInterface::Result
{
    int iPoints = 0;
    btScalar fDeepest = 0;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3&, const btVector3& rxPoint, btScalar fDepth) override
    {
        ++iPoints;
        fDeepest = std::min(fDeepest, fDepth);
        benchmark::DoNotOptimize(rxPoint);
    }
};

void BM_Bullet_BoxBox_PyramidPairs(benchmark::State& state)
{
    const BulletBoxes xBoxes(GetScene(), 0.0f);
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto&, auto&)
                    {
                        btBoxBoxDetector xDetector(xBoxes.apxShapes[a].get(), xBoxes.apxShapes[b].get());
                        btDiscreteCollisionDetectorInterface::ClosestPointInput xInput;
                        xInput.m_transformA = xBoxes.axTransforms[a];
                        xInput.m_transformB = xBoxes.axTransforms[b];
                        CountingResult xResult;
                        xDetector.getClosestPoints(xInput, xResult, nullptr);
                        return xResult.iPoints > 0 ? xResult.iPoints : -1;
                    });
}

void BM_Bullet_GjkEpa_PyramidPairs(benchmark::State& state)
{
    const BulletBoxes xBoxes(GetScene(), 0.0f);
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto&, auto&)
                    {
                        const btTransform& rxA = xBoxes.axTransforms[a];
                        const btTransform& rxB = xBoxes.axTransforms[b];
                        btGjkEpaSolver2::sResults xResults;
                        const bool bHit =
                            btGjkEpaSolver2::Penetration(xBoxes.apxShapes[a].get(), rxA, xBoxes.apxShapes[b].get(), rxB,
                                                         rxB.getOrigin() - rxA.getOrigin(), xResults);
                        benchmark::DoNotOptimize(xResults.witnesses[0]);
                        return bHit ? 1 : -1;
                    });
}

void BM_Bullet_ConvexCast_SpheresAtPyramid(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const BulletBoxes xBoxes(rxScene, 0.001f);
    std::vector<std::unique_ptr<btSphereShape>> apxSpheres;
    for (const Scene::Sweep& x : rxScene.axSweeps)
        apxSpheres.emplace_back(new btSphereShape(x.fRadius));
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (size_t u = 0; u < rxScene.axSweeps.size(); ++u)
        {
            const Scene::Sweep& x = rxScene.axSweeps[u];
            const btTransform xFrom(btMatrix3x3::getIdentity(), Bt(x.xStart));
            const btTransform xTo(btMatrix3x3::getIdentity(), Bt(x.xStart + x.d));
            const btTransform& rxB = xBoxes.axTransforms[x.uBox];
            btVoronoiSimplexSolver xSimplex;
            btGjkConvexCast xCast(apxSpheres[u].get(), xBoxes.apxShapes[x.uBox].get(), &xSimplex);
            btConvexCast::CastResult xResult;
            if (xCast.calcTimeOfImpact(xFrom, xTo, rxB, rxB, xResult))
            {
                ++iHits;
                dTravelled += xResult.m_fraction;
            }
            benchmark::DoNotOptimize(xResult.m_fraction);
        }
    }
    state.counters["hits"] = iHits;
    state.counters["mean_travelled"] = iHits ? dTravelled / iHits : 0.0;
    state.SetItemsProcessed(state.iterations() * rxScene.axSweeps.size());
}

BENCHMARK(BM_Bullet_BoxBox_PyramidPairs);
BENCHMARK(BM_Bullet_GjkEpa_PyramidPairs);
BENCHMARK(BM_Bullet_ConvexCast_SpheresAtPyramid);
#endif
} // namespace bench_narrowphase

BENCHMARK_MAIN();
