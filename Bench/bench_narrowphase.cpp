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
//   ConvexHull:     Tolva_ConvexHull::Intersects alone (normal and depth),
//                   the work Bullet's GJK/EPA does;
//   MeshUnion:      the same with the first box as the collision-mesh union
//                   of its eight corners (the shape of a mesh body), against
//                   Bullet's GJK/EPA with the first box as a convex hull of
//                   the same eight points;
//   Bullet box-box: Bullet's box-box detector (normal, depth, up to 4
//                   points);
//   Bullet GJK/EPA: btGjkEpaSolver2::Penetration (normal, depth, one pair),
//                   every margin 0 so that both see the same boxes.
// Sphere sweeps: 1,024 spheres thrown at boxes of the pyramid from 2.5 to 4
// units away, aimed near them (most meet, some stop short or pass by):
//   ConvexSweep: Tolva_ConvexHull::SweptIntersects_NewMethod;
//   Bullet:      btGjkConvexCast, the box's margin 0.001 (as bench_convex_sweep);
//   MeshUnionSweep: the box as the collision-mesh union of its corners,
//                   swept back along the sphere's motion
//                   (Tolva_ConvexHull::SweptIntersects_NewMethod with the
//                   union first), against btGjkConvexCast with the box as a
//                   convex hull of the same points.
// Shapes are made once, outside the timed loops, as callers keep them. Each
// benchmark counts what it found, so the sides can be checked to agree.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CCD.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_RigidBodyPairingTest_Impl.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Bench/bench_BoxPyramid.h"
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
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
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
        x.axBoxes = bench_BoxPyramid::MakeTurnedBoxes(xMaker, 0.5f, 1.0f);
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

// Each box as the collision-mesh union of its eight corners: one cube mesh,
// placed by each box's centre and axes.
struct MeshUnions
{
    Tolva_CollisionMesh xCube;
    std::vector<Tolva_AMatrix3x3> axOrientations;
    std::vector<Tolva_ConvexHullUnion_CollisionMesh> axUnions;
    explicit MeshUnions(const Scene& rxScene)
    {
        const AV& h = rxScene.axBoxes.front().halfExtents;
        std::vector<V> axCorners;
        for (unsigned int u = 0; u < 8; ++u)
            axCorners.emplace_back((u & 1) ? h.x : -h.x, (u & 2) ? h.y : -h.y, (u & 4) ? h.z : -h.z);
        xCube.SetGeometry(std::move(axCorners), {}, {}, {});
        for (const Tolva_OBB& rxBox : rxScene.axBoxes)
            axOrientations.emplace_back(rxBox.axes[0], rxBox.axes[1], rxBox.axes[2]);
        for (size_t u = 0; u < rxScene.axBoxes.size(); ++u)
        {
            Tolva_ConvexHullUnion_CollisionMesh xUnion;
            xUnion.origin = rxScene.axBoxes[u].centre;
            xUnion.halfExtents = rxScene.axBoxes[u].halfExtents;
            xUnion.centre = V(rxScene.axBoxes[u].centre);
            xUnion.pxOrientation = &axOrientations[u];
            xUnion.pxMesh = &xCube;
            axUnions.push_back(xUnion);
        }
    }
};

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
        bench_BoxPyramid::MakeBodies(GetScene().axBoxes);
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

void BM_ConvexHull_PyramidPairs(benchmark::State& state)
{
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(GetScene());
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto&, auto&)
                    {
                        V xNormal;
                        float fDepth = 0.0f;
                        const bool bHit = Tolva_ConvexHull::Intersects(axHulls[a], axHulls[b], xNormal, fDepth);
                        benchmark::DoNotOptimize(xNormal);
                        return bHit ? 1 : -1;
                    });
}

void BM_MeshUnion_PyramidPairs(benchmark::State& state)
{
    const MeshUnions xUnions(GetScene());
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(GetScene());
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto&, auto&)
                    {
                        V xNormal;
                        float fDepth = 0.0f;
                        const bool bHit = Tolva_ConvexHull::Intersects(xUnions.axUnions[a], axHulls[b], xNormal, fDepth);
                        benchmark::DoNotOptimize(xNormal);
                        return bHit ? 1 : -1;
                    });
}

// Runs rxSweep(index, sweep, fraction travelled) over every sphere sweep;
// it answers whether the sphere met its box. Counts the hits and the mean
// fraction of the motion travelled before contact.
template <class Sweep> void RunSpheresAtPyramid(benchmark::State& state, Sweep&& rxSweep)
{
    const Scene& rxScene = GetScene();
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (size_t u = 0; u < rxScene.axSweeps.size(); ++u)
        {
            float fTravelled = 0.0f;
            if (rxSweep(u, rxScene.axSweeps[u], fTravelled))
            {
                ++iHits;
                dTravelled += fTravelled;
            }
            benchmark::DoNotOptimize(fTravelled);
        }
    }
    state.counters["hits"] = iHits;
    state.counters["mean_travelled"] = iHits ? dTravelled / iHits : 0.0;
    state.SetItemsProcessed(state.iterations() * rxScene.axSweeps.size());
}

void BM_MeshUnionSweep_SpheresAtPyramid(benchmark::State& state)
{
    const MeshUnions xUnions(GetScene());
    RunSpheresAtPyramid(state,
                        [&](size_t, const Scene::Sweep& x, float& rfTravelled)
                        {
                            // The union moves back along the sphere's motion to
                            // where it stands, the sphere waiting at its end:
                            // the same relative sweep.
                            V xNormal;
                            float fBackOff = 0.0f, fDepth = 0.0f;
                            if (!Tolva_ConvexHull::SweptIntersects_NewMethod(
                                    xUnions.axUnions[x.uBox], Tolva_ConvexHull_Sphere{x.xStart + x.d, x.fRadius}, -x.d,
                                    xNormal, fBackOff, fDepth))
                                return false;
                            rfTravelled = 1.0f - fBackOff;
                            return true;
                        });
}

void BM_ConvexSweep_SpheresAtPyramid(benchmark::State& state)
{
    const std::vector<Tolva_ConvexHull_OBB> axHulls = MakeHulls(GetScene());
    RunSpheresAtPyramid(state,
                        [&](size_t, const Scene::Sweep& x, float& rfTravelled)
                        {
                            V xNormal;
                            float fBackOff = 0.0f, fDepth = 0.0f;
                            if (!Tolva_ConvexHull::SweptIntersects_NewMethod(
                                    Tolva_ConvexHull_Sphere{x.xStart + x.d, x.fRadius}, axHulls[x.uBox], x.d, xNormal,
                                    fBackOff, fDepth))
                                return false;
                            rfTravelled = 1.0f - fBackOff;
                            return true;
                        });
}

BENCHMARK(BM_PairingTestAndCCD_PyramidPairs);
BENCHMARK(BM_ConvexHullAndCCD_PyramidPairs);
BENCHMARK(BM_SATAndCCD_PyramidPairs);
BENCHMARK(BM_ConvexSweep_SpheresAtPyramid);
BENCHMARK(BM_ConvexHull_PyramidPairs);
BENCHMARK(BM_MeshUnion_PyramidPairs);
BENCHMARK(BM_MeshUnionSweep_SpheresAtPyramid);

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

// The boxes as convex hulls of their eight corners, margin 0 (the mesh
// unions' counterpart).
struct BulletHulls
{
    std::vector<std::unique_ptr<btConvexHullShape>> apxShapes;
    explicit BulletHulls(const Scene& rxScene, float fMargin)
    {
        for (const Tolva_OBB& rxBox : rxScene.axBoxes)
        {
            const AV& h = rxBox.halfExtents;
            apxShapes.emplace_back(new btConvexHullShape());
            for (unsigned int u = 0; u < 8; ++u)
                apxShapes.back()->addPoint(
                    btVector3((u & 1) ? h.x : -h.x, (u & 2) ? h.y : -h.y, (u & 4) ? h.z : -h.z), false);
            apxShapes.back()->recalcLocalAabb();
            apxShapes.back()->setMargin(fMargin);
        }
    }
};

// GJK/EPA of shape a of rxShapesA against box b, both placed as the boxes.
template <class Shapes>
void RunBulletGjkEpa(benchmark::State& state, const Shapes& rxShapesA)
{
    const BulletBoxes xBoxes(GetScene(), 0.0f);
    RunPyramidPairs(state,
                    [&](unsigned int a, unsigned int b, auto&, auto&)
                    {
                        const btTransform& rxA = xBoxes.axTransforms[a];
                        const btTransform& rxB = xBoxes.axTransforms[b];
                        btGjkEpaSolver2::sResults xResults;
                        const bool bHit =
                            btGjkEpaSolver2::Penetration(rxShapesA.apxShapes[a].get(), rxA, xBoxes.apxShapes[b].get(), rxB,
                                                         rxB.getOrigin() - rxA.getOrigin(), xResults);
                        benchmark::DoNotOptimize(xResults.witnesses[0]);
                        return bHit ? 1 : -1;
                    });
}

void BM_Bullet_GjkEpa_PyramidPairs(benchmark::State& state)
{
    RunBulletGjkEpa(state, BulletBoxes(GetScene(), 0.0f));
}

void BM_Bullet_GjkEpaHull_PyramidPairs(benchmark::State& state)
{
    RunBulletGjkEpa(state, BulletHulls(GetScene(), 0.0f));
}

// Spheres cast at the boxes of the pyramid given as rxShapes.
template <class Shapes>
void RunBulletConvexCast(benchmark::State& state, const Shapes& rxShapes)
{
    const Scene& rxScene = GetScene();
    std::vector<btTransform> axTransforms;
    for (const Tolva_OBB& rxBox : rxScene.axBoxes)
        axTransforms.push_back(Transform(rxBox));
    std::vector<std::unique_ptr<btSphereShape>> apxSpheres;
    for (const Scene::Sweep& x : rxScene.axSweeps)
        apxSpheres.emplace_back(new btSphereShape(x.fRadius));
    RunSpheresAtPyramid(state,
                        [&](size_t u, const Scene::Sweep& x, float& rfTravelled)
                        {
                            const btTransform xFrom(btMatrix3x3::getIdentity(), Bt(x.xStart));
                            const btTransform xTo(btMatrix3x3::getIdentity(), Bt(x.xStart + x.d));
                            const btTransform& rxB = axTransforms[x.uBox];
                            btVoronoiSimplexSolver xSimplex;
                            btGjkConvexCast xCast(apxSpheres[u].get(), rxShapes.apxShapes[x.uBox].get(), &xSimplex);
                            btConvexCast::CastResult xResult;
                            if (!xCast.calcTimeOfImpact(xFrom, xTo, rxB, rxB, xResult))
                                return false;
                            rfTravelled = float(xResult.m_fraction);
                            return true;
                        });
}

void BM_Bullet_ConvexCast_SpheresAtPyramid(benchmark::State& state)
{
    RunBulletConvexCast(state, BulletBoxes(GetScene(), 0.001f));
}

void BM_Bullet_ConvexCastHull_SpheresAtPyramid(benchmark::State& state)
{
    RunBulletConvexCast(state, BulletHulls(GetScene(), 0.0f));
}

BENCHMARK(BM_Bullet_BoxBox_PyramidPairs);
BENCHMARK(BM_Bullet_GjkEpa_PyramidPairs);
BENCHMARK(BM_Bullet_ConvexCast_SpheresAtPyramid);
BENCHMARK(BM_Bullet_GjkEpaHull_PyramidPairs);
BENCHMARK(BM_Bullet_ConvexCastHull_SpheresAtPyramid);
#endif
} // namespace bench_narrowphase

BENCHMARK_MAIN();
