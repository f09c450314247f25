// Overlap tests of convex pairs with normal and depth, over the same 512
// random placements per pair kind (most of them overlapping):
//   ConvexHull: Tolva_ConvexHull::Intersects (portal refinement);
//   Bullet:     Bullet's GJK with EPA for the depth
//               (btGjkEpaSolver2::Penetration), every margin set to 0 so
//               that both see the same shapes.
// Pairs: box-box, sphere-box, capsule-triangle. Each benchmark counts the
// overlaps it found, so the two sides can be checked to agree.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"

#include "Bench/bench_RandomShapes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#endif

namespace bench_convex
{
// The length of each pair list. One benchmark iteration goes through the whole list, so a time per
// iteration covers 512 tests, while the item rate is per test.
constexpr unsigned int kuPlacements = 512;

using V = Tolva_Vector_3;

// A placed shape: centre, three unit axes (columns of its rotation) and its
// sizes; each kind reads what it needs.
struct Placed
{
    // A triangle is held by its corners alone, which are already in world space; centre and axes
    // do not move it.
    V centre;
    V axes[3];
    V size;        // box half extents; sphere radius in x; capsule radius, half length
    V corners[3];  // triangle
};

struct Pair
{
    Placed a, b;
};

// The values index the table in GetPairs, so their order must match the order of the lists there.
enum Kind
{
    BOX_BOX,
    SPHERE_BOX,
    CAPSULE_TRIANGLE,
};

struct Maker : bench_RandomShapes
{
    Maker() : bench_RandomShapes(55u) {}
    // Draws points in the four-dimensional cube and keeps those inside the unit ball, so that
    // after scaling no direction is favoured, as the cube's corners would be. The lower bound of
    // 0.01 (a length of 0.1) keeps the division below away from zero.
    void Rotation(V* axes)
    {
        // A random unit quaternion's matrix columns.
        float q[4], fLength = 0.0f;
        do
        {
            fLength = 0.0f;
            for (float& f : q)
            {
                f = Uniform(-1.0f, 1.0f);
                fLength += f * f;
            }
        } while (fLength < 0.01f || fLength > 1.0f);
        // fLength is still the squared length here, hence the root: four values of 0.5 sum to 1
        // and stay as they are.
        for (float& f : q)
            f /= std::sqrt(fLength);
        const float x = q[0], y = q[1], z = q[2], w = q[3];
        // With x = y = 0 and z = w = 0.707, a quarter turn about z, axes[0] becomes (0, 1, 0),
        // axes[1] (-1, 0, 0) and axes[2] stays (0, 0, 1).
        axes[0] = V(1 - 2 * (y * y + z * z), 2 * (x * y + w * z), 2 * (x * z - w * y));
        axes[1] = V(2 * (x * y - w * z), 1 - 2 * (x * x + z * z), 2 * (y * z + w * x));
        axes[2] = V(2 * (x * z + w * y), 2 * (y * z - w * x), 1 - 2 * (x * x + y * y));
    }
    // Only the first shape of a pair is moved off V(); bFirst also picks the kind in mixed pairs,
    // sphere or capsule first, box or triangle second. The draws come in a fixed order, so adding
    // or moving one changes the shapes after it.
    Placed Shape(Kind eKind, bool bFirst)
    {
        Placed p;
        p.centre = bFirst ? Point(0.9f) : V();
        Rotation(p.axes);
        // This test takes the box of a sphere-box pair too, which leaves the next branch the
        // sphere alone, and the last two the capsule and the triangle.
        if (eKind == BOX_BOX || (eKind == SPHERE_BOX && !bFirst))
            p.size = V(Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f), Uniform(0.3f, 1.0f));
        else if (eKind == SPHERE_BOX)
            p.size = V(Uniform(0.2f, 0.8f), 0, 0);
        else if (bFirst)
            p.size = V(Uniform(0.2f, 0.5f), Uniform(0.2f, 0.8f), 0);
        else
            for (V& c : p.corners)
                c = Point(1.2f);
        return p;
    }
    std::vector<Pair> Pairs(Kind eKind)
    {
        std::vector<Pair> axPairs(kuPlacements);
        for (Pair& xPair : axPairs)
        {
            xPair.a = Shape(eKind, true);
            xPair.b = Shape(eKind, false);
        }
        return axPairs;
    }
};

// All three lists are built on the first call, whichever kind is asked for, and live until the
// program ends. Both runners call this before their timed loop, so the building is not measured.
const std::vector<Pair>& GetPairs(Kind eKind)
{
    static const std::vector<Pair> ls_axPairs[3] = {Maker().Pairs(BOX_BOX), Maker().Pairs(SPHERE_BOX),
                                                     Maker().Pairs(CAPSULE_TRIANGLE)};
    return ls_axPairs[eKind];
}

// The record takes half-extent vectors, not unit axes: an axis (0, 1, 0) with size 0.5 gives (0,
// 0.5, 0).
Tolva_ConvexHull_OBB Box(const Placed& p)
{
    return {p.centre, {p.axes[0] * p.size.x, p.axes[1] * p.size.y, p.axes[2] * p.size.z}};
}

// makeA and makeB run inside the timed loop, so building the small shape records is part of the
// measured time.
template <class MakeA, class MakeB>
void RunConvexHull(benchmark::State& state, Kind eKind, MakeA makeA, MakeB makeB)
{
    const std::vector<Pair>& axPairs = GetPairs(eKind);
    int iHits = 0;
    for (auto _ : state)
    {
        // Reset on each pass, so the counter holds the overlaps of one pass whatever number of
        // iterations the library chooses.
        iHits = 0;
        for (const Pair& xPair : axPairs)
        {
            V xNormal;
            float fDepth = 0.0f;
            iHits += Tolva_ConvexHull::Intersects(makeA(xPair.a), makeB(xPair.b), xNormal, fDepth);
            benchmark::DoNotOptimize(fDepth);
        }
    }
    state.counters["overlaps"] = iHits;
    state.SetItemsProcessed(state.iterations() * axPairs.size());
}

void BM_ConvexHull_BoxBox(benchmark::State& state)
{
    RunConvexHull(state, BOX_BOX, Box, Box);
}
void BM_ConvexHull_SphereBox(benchmark::State& state)
{
    RunConvexHull(
        state, SPHERE_BOX, [](const Placed& p) { return Tolva_ConvexHull_Sphere{p.centre, p.size.x}; }, Box);
}
void BM_ConvexHull_CapsuleTriangle(benchmark::State& state)
{
    RunConvexHull(
        state, CAPSULE_TRIANGLE,
        [](const Placed& p) { return Tolva_ConvexHull_Capsule{p.centre, p.axes[1], p.size.x, p.size.y}; },
        [](const Placed& p) { return Tolva_ConvexHull_Triangle(p.corners[0], p.corners[1], p.corners[2]); });
}
BENCHMARK(BM_ConvexHull_BoxBox);
BENCHMARK(BM_ConvexHull_SphereBox);
BENCHMARK(BM_ConvexHull_CapsuleTriangle);

#if TOLVA_BENCH_HAVE_BULLET
btVector3 Bt(const V& v) { return btVector3(v.x, v.y, v.z); }

btTransform Transform(const Placed& p)
{
    // btMatrix3x3 takes its elements row by row, so the axes' x components go first to make the
    // axes its columns.
    const btMatrix3x3 xBasis(p.axes[0].x, p.axes[1].x, p.axes[2].x, p.axes[0].y, p.axes[1].y, p.axes[2].y,
                             p.axes[0].z, p.axes[1].z, p.axes[2].z);
    return btTransform(xBasis, Bt(p.centre));
}

// The shapes are made once, outside the timed loop, as a caller keeps them.
template <class Shape>
struct Owned
{
    // Holds the raw pointers and deletes them at the end; a copy would delete them twice.
    std::vector<Shape*> apxShapes;
    ~Owned()
    {
        for (Shape* p : apxShapes)
            delete p;
    }
};

// The shape and transform vectors run parallel to axPairs: index u means the same pair in all of
// them.
template <class A, class B, class MakeA, class MakeB>
void RunBullet(benchmark::State& state, Kind eKind, MakeA makeA, MakeB makeB)
{
    const std::vector<Pair>& axPairs = GetPairs(eKind);
    Owned<A> xA;
    Owned<B> xB;
    std::vector<btTransform> axTransformA, axTransformB;
    for (const Pair& xPair : axPairs)
    {
        xA.apxShapes.push_back(makeA(xPair.a));
        xB.apxShapes.push_back(makeB(xPair.b));
        // A Bullet box takes its margin out of its stored extents and setMargin puts the
        // difference back, so the box keeps its full size with sharp corners.
        xA.apxShapes.back()->setMargin(0.0f);
        xB.apxShapes.back()->setMargin(0.0f);
        axTransformA.push_back(Transform(xPair.a));
        // Triangle corners are in world space already; the pair's own transform would turn them a
        // second time.
        axTransformB.push_back(eKind == CAPSULE_TRIANGLE ? btTransform::getIdentity() : Transform(xPair.b));
    }
    int iHits = 0;
    for (auto _ : state)
    {
        iHits = 0;
        for (size_t u = 0; u < axPairs.size(); ++u)
        {
            btGjkEpaSolver2::sResults xResults;
            // The starting direction for GJK, from A's origin to B's; for a triangle, B's origin
            // is the world's.
            const btVector3 xGuess = axTransformB[u].getOrigin() - axTransformA[u].getOrigin();
            // Penetration also returns false when EPA fails on an overlapping pair, which would
            // show as a lower count than the other side's.
            iHits += btGjkEpaSolver2::Penetration(xA.apxShapes[u], axTransformA[u], xB.apxShapes[u], axTransformB[u],
                                                  xGuess, xResults);
            benchmark::DoNotOptimize(xResults.distance);
        }
    }
    state.counters["overlaps"] = iHits;
    state.SetItemsProcessed(state.iterations() * axPairs.size());
}

btBoxShape* BtBox(const Placed& p) { return new btBoxShape(Bt(p.size)); }

// Spheres and capsules keep their margin: it is their radius.
template <class Shape>
struct KeepMargin : Shape
{
    using Shape::Shape;
    // setMargin is virtual, so RunBullet's call through btConvexInternalShape ends here and
    // changes nothing.
    void setMargin(btScalar) override {}
};

void BM_Bullet_BoxBox(benchmark::State& state)
{
    RunBullet<btBoxShape, btBoxShape>(state, BOX_BOX, BtBox, BtBox);
}
void BM_Bullet_SphereBox(benchmark::State& state)
{
    RunBullet<btConvexInternalShape, btBoxShape>(
        state, SPHERE_BOX,
        [](const Placed& p) -> btConvexInternalShape* { return new KeepMargin<btSphereShape>(p.size.x); },
        BtBox);
}
void BM_Bullet_CapsuleTriangle(benchmark::State& state)
{
    RunBullet<btConvexInternalShape, btTriangleShape>(
        state, CAPSULE_TRIANGLE,
        // Along local y, as the capsule record's axis is axes[1].
        [](const Placed& p) -> btConvexInternalShape* {
            // Bullet's height is the distance between the cap centres, without the caps: a half
            // length of 0.5 gives 1.0.
            return new KeepMargin<btCapsuleShape>(p.size.x, 2.0f * p.size.y);
        },
        [](const Placed& p) { return new btTriangleShape(Bt(p.corners[0]), Bt(p.corners[1]), Bt(p.corners[2])); });
}
BENCHMARK(BM_Bullet_BoxBox);
BENCHMARK(BM_Bullet_SphereBox);
BENCHMARK(BM_Bullet_CapsuleTriangle);
#endif
} // namespace bench_convex

BENCHMARK_MAIN();
