// The narrow phase over the contacts of a pyramid of 1,240 boxes (15 square
// layers, 15 x 15 at the bottom, each box slightly turned and sunk 0.01 into
// its neighbours), every candidate pair whose world boxes overlap:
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
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"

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

constexpr int kiLayers = 15; // 15^2 + 14^2 + ... + 1 = 1,240 boxes
constexpr float kfSunk = 0.01f;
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

struct Maker
{
    std::mt19937 xEngine{57u};
    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(xEngine); }
    V Point(float f) { return V(Uniform(-f, f), Uniform(-f, f), Uniform(-f, f)); }
    V Unit()
    {
        for (;;)
        {
            const V v = Point(1.0f);
            const float f = v.Magnitude();
            if (f > 0.1f && f <= 1.0f)
                return v / f;
        }
    }
    // Unit axes turned by up to fAngle about a random axis.
    void Turn(AV* axAxes, float fAngle)
    {
        const V k = Unit();
        const float a = Uniform(-fAngle, fAngle);
        const V axWorld[3] = {V(1, 0, 0), V(0, 1, 0), V(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
        {
            const V& v = axWorld[i];
            axAxes[i] = AV(v * std::cos(a) + k.Cross(v) * std::sin(a) + k * (k.Dot(v) * (1.0f - std::cos(a))));
        }
    }
};

const Scene& GetScene()
{
    static const Scene ls_xScene = []
    {
        Scene x;
        Maker xMaker;
        const float fStep = 1.0f - kfSunk;
        for (int iLayer = 0; iLayer < kiLayers; ++iLayer)
        {
            const int iSide = kiLayers - iLayer;
            const float fOrigin = -0.5f * fStep * float(iSide - 1);
            for (int i = 0; i < iSide; ++i)
                for (int j = 0; j < iSide; ++j)
                {
                    Tolva_OBB xBox;
                    xBox.halfExtents = AV(0.5f, 0.5f, 0.5f);
                    xBox.centre =
                        AV(fOrigin + fStep * float(i), 0.5f + fStep * float(iLayer), fOrigin + fStep * float(j));
                    xMaker.Turn(xBox.axes, 0.02f);
                    x.axBoxes.push_back(xBox);
                }
        }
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

void BM_ConvexHullAndCCD_PyramidPairs(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(rxScene);
    int iHits = 0, iPoints = 0;
    for (auto _ : state)
    {
        iHits = iPoints = 0;
        for (const auto& rxPair : rxScene.axPairs)
        {
            const Tolva_ConvexHull_OBB& rxA = axHulls[rxPair.first];
            const Tolva_ConvexHull_OBB& rxB = axHulls[rxPair.second];
            V xNormal;
            float fDepth = 0.0f;
            if (!Tolva_ConvexHull::Intersects(rxA, rxB, xNormal, fDepth))
                continue;
            ++iHits;
            Tolva_Physics_CCD::ContactPoints axA, axB;
            iPoints += static_cast<int>(ContactPoints(rxA, rxB, AV(xNormal), axA, axB));
            benchmark::DoNotOptimize(axA);
            benchmark::DoNotOptimize(axB);
        }
    }
    Report(state, iHits, iPoints, rxScene.axPairs.size());
}

void BM_SATAndCCD_PyramidPairs(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(rxScene);
    int iHits = 0, iPoints = 0;
    for (auto _ : state)
    {
        iHits = iPoints = 0;
        for (const auto& rxPair : rxScene.axPairs)
        {
            AV xAxis;
            float fDepth = 0.0f;
            if (!Tolva_Physics_CCD::FindPenetration_OBBVsOBB(rxScene.axBoxes[rxPair.first],
                                                             rxScene.axBoxes[rxPair.second], fDepth, xAxis))
                continue;
            ++iHits;
            Tolva_Physics_CCD::ContactPoints axA, axB;
            iPoints += static_cast<int>(ContactPoints(axHulls[rxPair.first], axHulls[rxPair.second], xAxis, axA, axB));
            benchmark::DoNotOptimize(axA);
            benchmark::DoNotOptimize(axB);
        }
    }
    Report(state, iHits, iPoints, rxScene.axPairs.size());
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
    const Scene& rxScene = GetScene();
    const BulletBoxes xBoxes(rxScene, 0.0f);
    int iHits = 0, iPoints = 0;
    for (auto _ : state)
    {
        iHits = iPoints = 0;
        for (const auto& rxPair : rxScene.axPairs)
        {
            btBoxBoxDetector xDetector(xBoxes.apxShapes[rxPair.first].get(), xBoxes.apxShapes[rxPair.second].get());
            btDiscreteCollisionDetectorInterface::ClosestPointInput xInput;
            xInput.m_transformA = xBoxes.axTransforms[rxPair.first];
            xInput.m_transformB = xBoxes.axTransforms[rxPair.second];
            CountingResult xResult;
            xDetector.getClosestPoints(xInput, xResult, nullptr);
            iHits += xResult.iPoints > 0;
            iPoints += xResult.iPoints;
        }
    }
    Report(state, iHits, iPoints, rxScene.axPairs.size());
}

void BM_Bullet_GjkEpa_PyramidPairs(benchmark::State& state)
{
    const Scene& rxScene = GetScene();
    const BulletBoxes xBoxes(rxScene, 0.0f);
    int iHits = 0;
    for (auto _ : state)
    {
        iHits = 0;
        for (const auto& rxPair : rxScene.axPairs)
        {
            const btTransform& rxA = xBoxes.axTransforms[rxPair.first];
            const btTransform& rxB = xBoxes.axTransforms[rxPair.second];
            btGjkEpaSolver2::sResults xResults;
            iHits += btGjkEpaSolver2::Penetration(xBoxes.apxShapes[rxPair.first].get(), rxA,
                                                  xBoxes.apxShapes[rxPair.second].get(), rxB,
                                                  rxB.getOrigin() - rxA.getOrigin(), xResults);
            benchmark::DoNotOptimize(xResults.witnesses[0]);
        }
    }
    Report(state, iHits, iHits, rxScene.axPairs.size());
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
