// Shape queries against a static environment of 100,352 triangles (a rolling
// 224 x 224 heightfield of one-unit quads), over the same seeded queries on
// both sides:
//   Ours:   Tolva_Physics_MovementQuery_Results (environment only, stopping
//           at the first collision: one environment pass, which fills its
//           working cache from the environment's tree and sweeps the shape
//           against each cached face) for a sphere and a turned box, and
//           Tolva_Physics_PlacementQuery_Results (environment only) for a
//           turned box; and actor movement's environment pass for the
//           sphere (its cache filled per query, entry or plain test);
//   Bullet: a collision world holding the same triangles in a
//           btBvhTriangleMeshShape: btCollisionWorld::convexSweepTest with
//           the closest-hit callback for the sweeps, contactTest (any point
//           of negative distance counts as an overlap) for the placements.
//           Box margins 0.001, so both sides see nearly the same shapes.
// 512 queries per run. Each benchmark counts the hits or overlaps it found
// (and the sweeps sum their travelled fractions) so the sides can be checked
// to agree.
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Functor_ActorSweep.h"
#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacementQuery.h"

#include "Bench/bench_EnvironmentMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace bench_shape_queries
{
constexpr unsigned int kuGrid = 224;   // quads per side: 2 x 224² triangles
constexpr unsigned int kuQueries = 512;
constexpr float kfBULLET_MARGIN = 0.001f;

float Height(float x, float z)
{
    return 0.8f * std::sin(0.3f * x) * std::cos(0.23f * z) + 0.3f * std::sin(1.1f * x + 0.7f * z);
}

// The heightfield's corners (three floats each) and its quads as corner
// indices in the environment's winding (face normals up, along -y).
struct Terrain : bench_EnvironmentMesh::Quads
{
    Terrain()
    {
        for (unsigned int z = 0; z <= kuGrid; ++z)
            for (unsigned int x = 0; x <= kuGrid; ++x)
                afVertices.insert(afVertices.end(), {float(x), Height(float(x), float(z)), float(z)});
        for (unsigned int z = 0; z < kuGrid; ++z)
            for (unsigned int x = 0; x < kuGrid; ++x)
            {
                const unsigned int a = z * (kuGrid + 1) + x;
                auQuads.insert(auQuads.end(), {a, a + 1, a + kuGrid + 2, a + kuGrid + 1});
            }
    }
};

const Terrain& GetTerrain()
{
    static const Terrain ls_xTerrain;
    return ls_xTerrain;
}

// One query: a shape (half extents, axes) at xStart moved by xMove (zero for
// placements).
struct Query
{
    Tolva_AVector3 xStart, xMove, xHalf;
    Tolva_AVector3 axAxes[3];
};

enum Kind
{
    SPHERE_SWEEP,
    BOX_SWEEP,
    BOX_PLACEMENT,
};

std::vector<Query> MakeQueries(Kind eKind)
{
    std::mt19937 xEngine(56u + eKind);
    auto U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(xEngine); };
    std::vector<Query> axQueries(kuQueries);
    for (Query& x : axQueries)
    {
        const float fX = U(10, kuGrid - 10.0f), fZ = U(10, kuGrid - 10.0f);
        const Tolva_Matrix_3x3 xTurn = Tolva_Euler_3(U(-1, 1), U(-3, 3), U(-1, 1)).GetMatrix();
        for (int i = 0; i < 3; ++i)
            x.axAxes[i] = Tolva_AVector3(xTurn.GetColumn(i));
        if (eKind == BOX_PLACEMENT)
        {
            x.xHalf = Tolva_AVector3(0.6f, 0.4f, 0.8f);
            x.xStart = Tolva_AVector3(fX, Height(fX, fZ) + U(-1.5f, 0.5f), fZ);
            continue;
        }
        x.xHalf = eKind == SPHERE_SWEEP ? Tolva_AVector3(0.5f, 0.5f, 0.5f) : Tolva_AVector3(0.6f, 0.4f, 0.8f);
        x.xStart = Tolva_AVector3(fX, Height(fX, fZ) - U(1.5f, 3.0f), fZ);
        x.xMove = Tolva_AVector3(U(-2, 2), U(0.5f, 5), U(-2, 2));
    }
    return axQueries;
}

const std::vector<Query>& GetQueries(Kind eKind)
{
    static const std::vector<Query> ls_aaxQueries[3] = {MakeQueries(SPHERE_SWEEP), MakeQueries(BOX_SWEEP),
                                                        MakeQueries(BOX_PLACEMENT)};
    return ls_aaxQueries[eKind];
}

void Report(benchmark::State& state, int iHits, double dTravelled)
{
    state.counters["hits"] = iHits;
    state.counters["mean_travelled"] = iHits ? dTravelled / iHits : 0.0;
    state.SetItemsProcessed(int64_t(state.iterations()) * kuQueries);
}

// Installs the heightfield as the static environment (once).
void InstallEnvironment()
{
    static bool ls_bInstalled = false;
    if (ls_bInstalled)
        return;
    ls_bInstalled = true;
    bench_EnvironmentMesh::Install(GetTerrain());
}

Tolva_OBB MakeBox(const Query& x)
{
    Tolva_OBB xBox;
    xBox.halfExtents = x.xHalf;
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = x.axAxes[i];
    return xBox;
}

void RunOurSweeps(benchmark::State& state, Kind eKind)
{
    InstallEnvironment();
    const std::vector<Query>& axQueries = GetQueries(eKind);
    const auto eProxy =
        eKind == SPHERE_SWEEP ? Tolva_Physics_MovementQuery::PMQ_PROXY_SPHERE : Tolva_Physics_MovementQuery::PMQ_PROXY_OBB;
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (const Query& x : axQueries)
        {
            const Tolva_Physics_MovementQuery xQuery(x.xStart, x.xMove, MakeBox(x), eProxy, 0, true, false, false, false,
                                                     true, false, ~0u, ~0u);
            const Tolva_Physics_MovementQuery_Results xResults(xQuery);
            const float fMoved = xResults.m_xMovement.Magnitude(), fLength = x.xMove.Magnitude();
            if (fMoved < fLength - 1e-4f)
            {
                ++iHits;
                // The skin the query keeps, given back for the comparison.
                dTravelled += (fMoved + Tolva_Physics_MovementQuery_Results::kfSKIN) / fLength;
            }
            benchmark::DoNotOptimize(xResults.m_xFinalPosition);
        }
    }
    Report(state, iHits, dTravelled);
}

void BM_Ours_SphereSweep(benchmark::State& state) { RunOurSweeps(state, SPHERE_SWEEP); }
void BM_Ours_BoxSweep(benchmark::State& state) { RunOurSweeps(state, BOX_SWEEP); }

void BM_Ours_BoxPlacement(benchmark::State& state)
{
    InstallEnvironment();
    const std::vector<Query>& axQueries = GetQueries(BOX_PLACEMENT);
    int iOverlaps = 0;
    for (auto _ : state)
    {
        iOverlaps = 0;
        for (const Query& x : axQueries)
        {
            const Tolva_Physics_PlacementQuery xQuery(x.xStart, MakeBox(x), Tolva_Physics_MovementQuery::PMQ_PROXY_OBB, 0,
                                                      -1, 0xFFFF, false, false, false, true, false, ~0u, ~0u);
            const Tolva_Physics_PlacementQuery_Results xResults(xQuery);
            iOverlaps += xResults.m_bIsFree ? 0 : 1;
            benchmark::DoNotOptimize(xResults.m_xCollisionNormal);
        }
    }
    Report(state, iOverlaps, 0.0);
}

// The actor environment pass on the sphere sweeps: the working cache filled
// over the sweep's box (every terrain edge flagged, as actors' caches hold
// edges for the edge refinement), then one pass with the entry test or the
// plain one. One pass, no skin and no slide: the travelled fraction is the
// pass's own.
void RunActorEnvPass(benchmark::State& state, bool bAccurate)
{
    InstallEnvironment();
    using Env = Tolva_Physics_Environment;
    const std::vector<uint8_t> axNoEdges = Env::s_xEdgeFlags;
    Env::s_xEdgeFlags.assign(Env::s_uTotalNumberOfPolys, 0x0F);
    const std::vector<Query>& axQueries = GetQueries(SPHERE_SWEEP);
    Tolva_Physics_EnvironmentCache xCache;
    int iHits = 0;
    double dTravelled = 0.0;
    int iEdges = 0;
    for (auto _ : state)
    {
        iHits = 0;
        iEdges = 0;
        dTravelled = 0.0;
        for (const Query& x : axQueries)
        {
            Tolva_ConvexHull_Sphere xSphere;
            xSphere.centre = Tolva_Vector_3(x.xStart + x.xMove);
            xSphere.fRadius = x.xHalf.x;
            Tolva_Bounding_Box xBox;
            xBox.Expand(Tolva_Vector_3(x.xStart));
            xBox.Expand(xSphere.centre);
            xBox.Grow(xSphere.fRadius);
            xCache.Reset();
            xCache.Update(xBox, 0.0f);
            Tolva_Physics_SweepHit xHit;
            Tolva_Physics_Functor_MoveActorEnvCollision(&xCache, true, x.xMove, &xHit, bAccurate).Execute(xSphere);
            if (xHit.m_fTravelledFraction < 1.0f)
            {
                ++iHits;
                iEdges += xHit.m_bEdgeContact ? 1 : 0;
                dTravelled += xHit.m_fTravelledFraction;
            }
            benchmark::DoNotOptimize(xHit.m_xContactNormal);
        }
    }
    Env::s_xEdgeFlags = axNoEdges;
    Report(state, iHits, dTravelled);
    state.counters["edge_contacts"] = iEdges;
}

void BM_Ours_ActorSphereEnvPass_Accurate(benchmark::State& state) { RunActorEnvPass(state, true); }
void BM_Ours_ActorSphereEnvPass_Plain(benchmark::State& state) { RunActorEnvPass(state, false); }

BENCHMARK(BM_Ours_SphereSweep);
BENCHMARK(BM_Ours_BoxSweep);
BENCHMARK(BM_Ours_BoxPlacement);
BENCHMARK(BM_Ours_ActorSphereEnvPass_Accurate);
BENCHMARK(BM_Ours_ActorSphereEnvPass_Plain);

#if TOLVA_BENCH_HAVE_BULLET
btVector3 Bt(const Tolva_AVector3& v) { return btVector3(v.x, v.y, v.z); }

btTransform At(const Query& x, const Tolva_AVector3& rxWhere)
{
    // Columns are the local axes.
    const btMatrix3x3 xBasis(x.axAxes[0].x, x.axAxes[1].x, x.axAxes[2].x, x.axAxes[0].y, x.axAxes[1].y, x.axAxes[2].y,
                             x.axAxes[0].z, x.axAxes[1].z, x.axAxes[2].z);
    return btTransform(xBasis, Bt(rxWhere));
}

// The heightfield in a Bullet collision world, built once.
struct BulletWorld
{
    bench_EnvironmentMesh::BulletMesh xMesh{GetTerrain()};
    btCollisionObject xTerrain;
    btDefaultCollisionConfiguration xConfiguration;
    btCollisionDispatcher xDispatcher{&xConfiguration};
    btDbvtBroadphase xBroadphase;
    btCollisionWorld xWorld{&xDispatcher, &xBroadphase, &xConfiguration};

    BulletWorld()
    {
        xTerrain.setCollisionShape(xMesh.pxShape.get());
        xWorld.addCollisionObject(&xTerrain);
        xWorld.updateAabbs();
    }
};

BulletWorld& GetBulletWorld()
{
    static BulletWorld ls_xWorld;
    return ls_xWorld;
}

std::unique_ptr<btConvexShape> BtShape(Kind eKind, const Query& x)
{
    if (eKind == SPHERE_SWEEP)
        return std::make_unique<btSphereShape>(x.xHalf.x);
    auto pxBox = std::make_unique<btBoxShape>(Bt(x.xHalf));
    pxBox->setMargin(kfBULLET_MARGIN);
    return pxBox;
}

void RunBulletSweeps(benchmark::State& state, Kind eKind)
{
    BulletWorld& rxWorld = GetBulletWorld();
    const std::vector<Query>& axQueries = GetQueries(eKind);
    std::vector<std::unique_ptr<btConvexShape>> apxShapes;
    for (const Query& x : axQueries)
        apxShapes.push_back(BtShape(eKind, x));
    int iHits = 0;
    double dTravelled = 0.0;
    for (auto _ : state)
    {
        iHits = 0;
        dTravelled = 0.0;
        for (size_t u = 0; u < axQueries.size(); ++u)
        {
            const Query& x = axQueries[u];
            const btTransform xFrom = At(x, x.xStart), xTo = At(x, x.xStart + x.xMove);
            btCollisionWorld::ClosestConvexResultCallback xCallback(xFrom.getOrigin(), xTo.getOrigin());
            rxWorld.xWorld.convexSweepTest(apxShapes[u].get(), xFrom, xTo, xCallback);
            if (xCallback.hasHit())
            {
                ++iHits;
                dTravelled += xCallback.m_closestHitFraction;
            }
            benchmark::DoNotOptimize(xCallback.m_closestHitFraction);
        }
    }
    Report(state, iHits, dTravelled);
}

void BM_Bullet_SphereSweep(benchmark::State& state) { RunBulletSweeps(state, SPHERE_SWEEP); }
void BM_Bullet_BoxSweep(benchmark::State& state) { RunBulletSweeps(state, BOX_SWEEP); }

struct OverlapCallback : btCollisionWorld::ContactResultCallback
{
    bool bOverlaps = false;
    btScalar addSingleResult(btManifoldPoint& rxPoint, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override
    {
        bOverlaps = bOverlaps || rxPoint.getDistance() < 0;
        return 0;
    }
};

void BM_Bullet_BoxPlacement(benchmark::State& state)
{
    BulletWorld& rxWorld = GetBulletWorld();
    const std::vector<Query>& axQueries = GetQueries(BOX_PLACEMENT);
    std::vector<std::unique_ptr<btConvexShape>> apxShapes;
    std::vector<std::unique_ptr<btCollisionObject>> apxObjects;
    for (const Query& x : axQueries)
    {
        apxShapes.push_back(BtShape(BOX_PLACEMENT, x));
        apxObjects.push_back(std::make_unique<btCollisionObject>());
        apxObjects.back()->setCollisionShape(apxShapes.back().get());
        apxObjects.back()->setWorldTransform(At(x, x.xStart));
    }
    int iOverlaps = 0;
    for (auto _ : state)
    {
        iOverlaps = 0;
        for (const auto& pxObject : apxObjects)
        {
            OverlapCallback xCallback;
            rxWorld.xWorld.contactTest(pxObject.get(), xCallback);
            iOverlaps += xCallback.bOverlaps ? 1 : 0;
            benchmark::DoNotOptimize(xCallback.bOverlaps);
        }
    }
    Report(state, iOverlaps, 0.0);
}
BENCHMARK(BM_Bullet_SphereSweep);
BENCHMARK(BM_Bullet_BoxSweep);
BENCHMARK(BM_Bullet_BoxPlacement);
#endif
} // namespace bench_shape_queries
BENCHMARK_MAIN();
