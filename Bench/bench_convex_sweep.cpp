// Swept tests of convex pairs, over the same 512 random motions per pair
// kind (A starts 2.5 to 4 units from B and is aimed near it, so some runs
// stop short, some pass by and most meet it):
//   ConvexSweep: Tolva_ConvexHull::SweptIntersects_NewMethod (portal
//                refinement on the swept difference, two stages);
//   Bullet:      Bullet's GJK convex cast (btGjkConvexCast), A cast from its
//                start to its end against B standing still; the box's and
//                triangle's margins set to 0.001 (the smallest at which its
//                cast finds the same box-box hits), so both see nearly the
//                same shapes.
// Pairs: box-box, sphere-box, capsule-triangle. Each benchmark counts the
// hits it found and sums the travelled fractions, so the two sides can be
// checked to agree.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexSweep.h"

#include "Bench/bench_RandomShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#endif

namespace bench_convex_sweep
{
constexpr unsigned int kuMotions = 512;

using V = Tolva_Vector_3;

enum Kind
{
    BOX_BOX,
    SPHERE_BOX,
    CAPSULE_TRIANGLE,
};

// One motion: A (sizes in xSize: box half extents; sphere radius in x;
// capsule radius and half length along its y axis) from xStart by d; B at
// the origin (a box with half extents xSizeB and its own axes, or the
// triangle axCorners).
struct Motion
{
    V xStart, d;
    V axAxesA[3], axAxesB[3];
    V xSizeA, xSizeB;
    V axCorners[3];
};

struct Maker : bench_RandomShapes
{
    Maker() : bench_RandomShapes(55u) {}
    void Axes(V* axAxes)
    {
        axAxes[0] = Unit();
        axAxes[1] = axAxes[0].Cross(Unit()).GetNormalised();
        axAxes[2] = axAxes[0].Cross(axAxes[1]);
    }
    Motion Make(Kind eKind)
    {
        Motion x;
        x.xStart = Unit() * Uniform(2.5f, 4.0f);
        x.d = (Point(1.2f) - x.xStart) * Uniform(0.6f, 1.4f);
        Axes(x.axAxesA);
        Axes(x.axAxesB);
        x.xSizeB = V(Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f));
        if (eKind == BOX_BOX)
            x.xSizeA = V(Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f));
        else if (eKind == SPHERE_BOX)
            x.xSizeA = V(Uniform(0.2f, 0.8f), 0, 0);
        else
            x.xSizeA = V(Uniform(0.2f, 0.5f), Uniform(0.2f, 0.8f), 0);
        for (V& c : x.axCorners)
            c = Point(1.2f);
        return x;
    }
};

std::vector<Motion> MakeMotions(Kind eKind)
{
    Maker xMaker;
    std::vector<Motion> axMotions;
    for (unsigned int u = 0; u < kuMotions; ++u)
        axMotions.push_back(xMaker.Make(eKind));
    return axMotions;
}

const std::vector<Motion>& GetMotions(Kind eKind)
{
    static const std::vector<Motion> ls_axMotions[3] = {MakeMotions(BOX_BOX), MakeMotions(SPHERE_BOX),
                                                         MakeMotions(CAPSULE_TRIANGLE)};
    return ls_axMotions[eKind];
}

Tolva_ConvexHull_OBB Box(const V& c, const V* axAxes, const V& h)
{
    return {c, {axAxes[0] * h.x, axAxes[1] * h.y, axAxes[2] * h.z}};
}

void Report(benchmark::State& state, int iHits, double dTravelled, size_t uCount)
{
    state.counters["hits"] = iHits;
    state.counters["mean_travelled"] = iHits ? dTravelled / iHits : 0.0;
    state.SetItemsProcessed(state.iterations() * uCount);
}

template <class MakeA, class MakeB>
void RunConvexSweep(benchmark::State& state, Kind eKind, MakeA makeA, MakeB makeB)
{
    const std::vector<Motion>& axMotions = GetMotions(eKind);
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (const Motion& x : axMotions)
        {
            V xNormal;
            float fBackOff = 0.0f, fDepth = 0.0f;
            if (Tolva_ConvexHull::SweptIntersects_NewMethod(makeA(x), makeB(x), x.d, xNormal, fBackOff, fDepth))
            {
                ++iHits;
                dTravelled += 1.0f - fBackOff;
            }
            benchmark::DoNotOptimize(fBackOff);
        }
    }
    Report(state, iHits, dTravelled, axMotions.size());
}

Tolva_ConvexHull_OBB BoxB(const Motion& x)
{
    return Box(V(0, 0, 0), x.axAxesB, x.xSizeB);
}

void BM_ConvexSweep_BoxBox(benchmark::State& state)
{
    RunConvexSweep(
        state, BOX_BOX, [](const Motion& x) { return Box(x.xStart + x.d, x.axAxesA, x.xSizeA); }, BoxB);
}
void BM_ConvexSweep_SphereBox(benchmark::State& state)
{
    RunConvexSweep(
        state, SPHERE_BOX, [](const Motion& x) { return Tolva_ConvexHull_Sphere{x.xStart + x.d, x.xSizeA.x}; }, BoxB);
}
void BM_ConvexSweep_CapsuleTriangle(benchmark::State& state)
{
    RunConvexSweep(
        state, CAPSULE_TRIANGLE,
        [](const Motion& x) {
            return Tolva_ConvexHull_Capsule{x.xStart + x.d, x.axAxesA[1], x.xSizeA.x, x.xSizeA.y};
        },
        [](const Motion& x) { return Tolva_ConvexHull_Triangle(x.axCorners[0], x.axCorners[1], x.axCorners[2]); });
}
BENCHMARK(BM_ConvexSweep_BoxBox);
BENCHMARK(BM_ConvexSweep_SphereBox);
BENCHMARK(BM_ConvexSweep_CapsuleTriangle);

#if TOLVA_BENCH_HAVE_BULLET
// Bullet's cast needs some margin on flat shapes: with none it loses most
// box-box contacts. A millimetre rounds the box and triangle edges by that
// much and no more.
constexpr float fBULLET_MARGIN = 0.001f;

btVector3 Bt(const V& v) { return btVector3(v.x, v.y, v.z); }

btMatrix3x3 Basis(const V* axAxes)
{
    // Columns are the local axes.
    return btMatrix3x3(axAxes[0].x, axAxes[1].x, axAxes[2].x, axAxes[0].y, axAxes[1].y, axAxes[2].y, axAxes[0].z,
                       axAxes[1].z, axAxes[2].z);
}

// The shapes are made once, outside the timed loop, as a caller keeps them.
template <class MakeA, class MakeB>
void RunBullet(benchmark::State& state, Kind eKind, MakeA makeA, MakeB makeB)
{
    const std::vector<Motion>& axMotions = GetMotions(eKind);
    std::vector<std::unique_ptr<btConvexShape>> apxA, apxB;
    for (const Motion& x : axMotions)
    {
        apxA.emplace_back(makeA(x));
        apxB.emplace_back(makeB(x));
    }
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (size_t u = 0; u < axMotions.size(); ++u)
        {
            const Motion& x = axMotions[u];
            const btMatrix3x3 xBasisA = Basis(x.axAxesA);
            const btTransform xFromA(xBasisA, Bt(x.xStart)), xToA(xBasisA, Bt(x.xStart + x.d));
            const btTransform xB = eKind == CAPSULE_TRIANGLE ? btTransform::getIdentity()
                                                             : btTransform(Basis(x.axAxesB), btVector3(0, 0, 0));
            btVoronoiSimplexSolver xSimplex;
            btGjkConvexCast xCast(apxA[u].get(), apxB[u].get(), &xSimplex);
            btConvexCast::CastResult xResult;
            if (xCast.calcTimeOfImpact(xFromA, xToA, xB, xB, xResult))
            {
                ++iHits;
                dTravelled += xResult.m_fraction;
            }
            benchmark::DoNotOptimize(xResult.m_fraction);
        }
    }
    Report(state, iHits, dTravelled, axMotions.size());
}

btConvexShape* BtBox(const V& h)
{
    btBoxShape* p = new btBoxShape(Bt(h));
    p->setMargin(fBULLET_MARGIN); // keeps the outer size
    return p;
}
btConvexShape* BtBoxB(const Motion& x)
{
    return BtBox(x.xSizeB);
}

void BM_Bullet_BoxBox(benchmark::State& state)
{
    RunBullet(state, BOX_BOX, [](const Motion& x) { return BtBox(x.xSizeA); }, BtBoxB);
}
void BM_Bullet_SphereBox(benchmark::State& state)
{
    // A sphere's and a capsule's margin is their radius; they keep it.
    RunBullet(
        state, SPHERE_BOX, [](const Motion& x) -> btConvexShape* { return new btSphereShape(x.xSizeA.x); }, BtBoxB);
}
void BM_Bullet_CapsuleTriangle(benchmark::State& state)
{
    RunBullet(
        state, CAPSULE_TRIANGLE,
        // Along local y, as the capsule records' axis is axes[1].
        [](const Motion& x) -> btConvexShape* { return new btCapsuleShape(x.xSizeA.x, 2.0f * x.xSizeA.y); },
        [](const Motion& x) -> btConvexShape* {
            btTriangleShape* p = new btTriangleShape(Bt(x.axCorners[0]), Bt(x.axCorners[1]), Bt(x.axCorners[2]));
            p->setMargin(fBULLET_MARGIN);
            return p;
        });
}
BENCHMARK(BM_Bullet_BoxBox);
BENCHMARK(BM_Bullet_SphereBox);
BENCHMARK(BM_Bullet_CapsuleTriangle);
#endif
} // namespace bench_convex_sweep

BENCHMARK_MAIN();
