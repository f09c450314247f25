// Ray queries on a static scene of 100k triangles (a 150 x 150 height field
// with 55k loose triangles above it), nearest hit per ray, four ways in one
// run over the same rays:
//   StaticBVH: Tolva_StaticBVH built with item reordering, walked with a
//              functor running the engine's triangle test per item;
//   Environment: the same triangles and tree loaded as the static environment
//              mesh, asked through its line-of-sight query (FindPolyInLOS,
//              every polygon double-sided, as the others count hits);
//   Embree:    Embree's four-wide hierarchy of four-triangle leaves
//              (bvh4.triangle4), rtcIntersect1 per ray;
//   BruteForce: every triangle tested for every ray (a few rays only).
// Each benchmark reports the hits found as a counter, so they can be checked
// to agree. Target: the environment query within 3x of Embree.
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace bench_bvh
{
// Rays traced per iteration by the tree, environment and Embree runs. Items processed are rays, so
// the rates still compare with the brute-force run, which traces fewer.
constexpr unsigned int kuRays = 4096;

// A triangle soup without shared vertices, plus the rays shot at it. Item u is vertices 3u to 3u +
// 2, so item 2 is vertices 6, 7 and 8. Item numbers from a tree index straight into axVertices, so
// a tree is only valid with the scene it was built on.
struct Scene
{
    std::vector<Tolva_Vector_3> axVertices; // three per triangle
    // Parallel arrays: entry u of both makes one ray. ReorderItems leaves them alone, so a
    // reordered copy is queried with the same rays.
    std::vector<Tolva_Vector_3> axRayOrigins, axRayDirections;

    unsigned int GetItemCount() const { return static_cast<unsigned int>(axVertices.size() / 3); }
    Tolva_Bounding_Box GetItemBox(unsigned int u) const
    {
        // Grown over the three corners from a default box, so the result is tight only if a
        // default box starts empty.
        Tolva_Bounding_Box xBox;
        for (int i = 0; i < 3; ++i)
            xBox.Expand(axVertices[3 * u + i]);
        return xBox;
    }
    // puOrder[u] is the old number of the triangle that becomes number u: with the order {2, 0,
    // 1}, new triangle 0 takes old vertices 6 to 8. A second array is filled because copying in
    // place would overwrite triangles still to be read. The scene ends up with exactly uCount
    // triangles.
    void ReorderItems(const unsigned int* puOrder, unsigned int uCount)
    {
        std::vector<Tolva_Vector_3> axNew(3 * uCount);
        for (unsigned int u = 0; u < uCount; ++u)
        {
            for (int i = 0; i < 3; ++i)
                axNew[3 * u + i] = axVertices[3 * puOrder[u] + i];
        }
        axVertices.swap(axNew);
    }

    Scene()
    {
        // The fixed seed gives the same scene on every run of one build. The order in which
        // constructor arguments draw their numbers is up to the compiler, so hit counts should be
        // compared within a build.
        std::mt19937 xRandom(2024u);
        std::uniform_real_distribution<float> xUnit(0.0f, 1.0f);
        constexpr int kiGrid = 150;
        constexpr float kfCell = 2.0f;
        auto height = [](int x, int z) { return 5.0f * std::sin(x * 0.1f) * std::cos(z * 0.13f); };
        for (int z = 0; z < kiGrid; ++z)
        {
            for (int x = 0; x < kiGrid; ++x)
            {
                const Tolva_Vector_3 a(x * kfCell, height(x, z), z * kfCell);
                const Tolva_Vector_3 b((x + 1) * kfCell, height(x + 1, z), z * kfCell);
                const Tolva_Vector_3 c(x * kfCell, height(x, z + 1), (z + 1) * kfCell);
                const Tolva_Vector_3 d((x + 1) * kfCell, height(x + 1, z + 1), (z + 1) * kfCell);
                // Each cell is split along its b-c edge into two triangles of the same winding.
                // Neighbouring cells compute their common corners from the same formula, so the
                // surface has no gaps.
                axVertices.insert(axVertices.end(), {a, b, c, b, d, c});
            }
        }
        const float fSpan = kiGrid * kfCell;
        // The grid gives 150 x 150 x 2 = 45,000 triangles, so this loop adds 55,000, one per pass.
        while (GetItemCount() < 100000)
        {
            const Tolva_Vector_3 centre(xUnit(xRandom) * fSpan, -xUnit(xRandom) * 40.0f, xUnit(xRandom) * fSpan);
            // Each corner lies within 1.5 of the centre on each axis.
            for (int i = 0; i < 3; ++i)
                axVertices.push_back(centre + Tolva_Vector_3(xUnit(xRandom) - 0.5f, xUnit(xRandom) - 0.5f,
                                                             xUnit(xRandom) - 0.5f) * 3.0f);
        }
        for (unsigned int u = 0; u < kuRays; ++u)
        {
            // Origins lie at y from -50 to -10, outside the height field's band of -5 to 5 but
            // partly among the loose triangles.
            const Tolva_Vector_3 o(xUnit(xRandom) * fSpan, -10.0f - xUnit(xRandom) * 40.0f, xUnit(xRandom) * fSpan);
            // Before normalising, y runs from -0.2 to 0.6, so about three quarters of the rays
            // head towards the height field.
            Tolva_Vector_3 d(xUnit(xRandom) - 0.5f, xUnit(xRandom) * 0.8f - 0.2f, xUnit(xRandom) - 0.5f);
            d.Normalise();
            axRayOrigins.push_back(o);
            axRayDirections.push_back(d);
        }
    }
};

// Built on the first call and shared by the benchmarks, so callers must not change it; code that
// reorders triangles works on a copy.
Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// The scene renumbered in leaf order and its tree, built once.
struct TreeScene
{
    // A copy, because the build renumbers the triangles; the brute-force and Embree runs keep the
    // original order.
    Scene xScene = GetScene();
    Tolva_StaticBVH xTree;
    TreeScene() { Tolva_StaticBVH_Creator xBuild(xTree, xScene, true); }
};

TreeScene& GetTreeScene()
{
    static TreeScene s_xTreeScene;
    return s_xTreeScene;
}

// Functor for one ray, used by both the tree walk and the brute-force loop. fHitDistance starts at
// the reach and shrinks to the nearest hit; if it is unchanged afterwards, the ray missed.
// pxVertices is borrowed and must be in the order that the item numbers refer to.
struct NearestTriangle
{
    Tolva_Ray xRay;
    float fHitDistance;
    const Tolva_Vector_3* pxVertices;

    void TestItem(unsigned int uItem)
    {
        const Tolva_Vector_3* p = pxVertices + 3 * uItem;
        bool bFront;
        const float t = Tolva_Maths::RayIntersectsTri(xRay.origin, xRay.direction, p[0], p[1], p[2], bFront);
        // A negative distance is no hit. bFront is not consulted, so neither side of a triangle is
        // rejected here.
        if (t >= 0.0f && t < fHitDistance)
            fHitDistance = t;
    }
};
} // namespace bench_bvh

static void StaticBVH_Rays(benchmark::State& state)
{
    using namespace bench_bvh;
    // Fetched before the timed loop, so building the scene and the tree is not measured.
    const Scene& rxReordered = GetTreeScene().xScene;
    const Tolva_StaticBVH& rxTree = GetTreeScene().xTree;
    double dHits = 0;
    for (auto _ : state)
    {
        unsigned int uHits = 0;
        for (unsigned int u = 0; u < kuRays; ++u)
        {
            NearestTriangle xTest{Tolva_Ray(rxReordered.axRayOrigins[u], rxReordered.axRayDirections[u]), 1e30f,
                                  rxReordered.axVertices.data()};
            rxTree.TestRay(xTest);
            uHits += xTest.fHitDistance < 1e30f;
        }
        // Overwritten, not summed: the rays are the same in every iteration, so the counter is the
        // hits of one pass.
        dHits = uHits;
        benchmark::DoNotOptimize(uHits);
    }
    state.counters["hits"] = dHits;
    state.SetItemsProcessed(state.iterations() * kuRays);
}
BENCHMARK(StaticBVH_Rays)->Unit(benchmark::kMillisecond);

static void Environment_FindPolyInLOS(benchmark::State& state)
{
    using namespace bench_bvh;
    using Env = Tolva_Physics_Environment;
    const TreeScene& rxTreeScene = GetTreeScene();
    const Scene& rxScene = rxTreeScene.xScene;
    // The environment is static state shared by the whole program, so it is shut down before it is
    // filled here and again after the run.
    Env::Shutdown();
    const unsigned int uTris = rxScene.GetItemCount();
    Env::s_xVertices.resize(static_cast<size_t>(uTris) * 9);
    Env::s_xPolys.resize(uTris);
    Env::s_xEdgeFlags.assign(uTris, 0);
    for (unsigned int u = 0; u < 3 * uTris; ++u)
    {
        Env::s_xVertices[3 * u] = rxScene.axVertices[u].x;
        Env::s_xVertices[3 * u + 1] = rxScene.axVertices[u].y;
        Env::s_xVertices[3 * u + 2] = rxScene.axVertices[u].z;
    }
    for (unsigned int u = 0; u < uTris; ++u)
    {
        Env::Poly& rxPoly = Env::s_xPolys[u];
        // Cleared first because the high bits below are combined with OR.
        rxPoly = {};
        const unsigned int auIndex[4] = {3 * u, 3 * u + 1, 3 * u + 2, Env::kuNoCorner};
        for (unsigned int c = 0; c < 4; ++c)
        {
            rxPoly.m_ausCorners[c] = static_cast<uint16_t>(auIndex[c] & 0xFFFFu);
            // An index is stored as 16 low bits per corner plus four high bits packed in a shared
            // field, 20 bits in all; the largest here is 299,999. Triangle 30,000 starts at vertex
            // 90,000 (0x15F90): corner 0 stores 0x5F90 and puts 1 in bits 0 to 3, while corner 1
            // uses bits 4 to 7.
            rxPoly.m_usHighBits = static_cast<uint16_t>(rxPoly.m_usHighBits | ((auIndex[c] >> 16) & 0xFu) << (4 * c));
        }
    }
    Env::s_uTotalNumberOfPolys = uTris;
    Env::s_uTotalNumberOfVertices = 3 * uTris;
    // The tree's item numbers now select polygons, which is why the polygons were filled from the
    // reordered scene and not from GetScene().
    Env::GetPolyBVH() = rxTreeScene.xTree;
    double dHits = 0;
    for (auto _ : state)
    {
        unsigned int uHits = 0;
        for (unsigned int u = 0; u < kuRays; ++u)
        {
            Tolva_LOS_InputData xQuery;
            xQuery.Initialise(rxScene.axRayOrigins[u], rxScene.axRayDirections[u], 0, 1e30f, false, 0);
            // Set after Initialise so that the call cannot overwrite it.
            xQuery.ucOptions = 8; // every polygon double-sided
            Tolva_LOS_OutputData xHit;
            // A fresh result per ray, starting at the full reach, so one ray's hit cannot shorten
            // the next.
            xHit.Reset(xQuery.fReach);
            uHits += Env::FindPolyInLOS(&xQuery, &xHit);
        }
        dHits = uHits;
        benchmark::DoNotOptimize(uHits);
    }
    state.counters["hits"] = dHits;
    state.SetItemsProcessed(state.iterations() * kuRays);
    Env::Shutdown();
}
BENCHMARK(Environment_FindPolyInLOS)->Unit(benchmark::kMillisecond);

static void StaticBVH_Build(benchmark::State& state)
{
    using namespace bench_bvh;
    for (auto _ : state)
    {
        // Building reorders the scene, so each iteration starts from a new copy in the original
        // order. The copy is part of the measured time.
        Scene xScene = GetScene();
        Tolva_StaticBVH xTree;
        Tolva_StaticBVH_Creator xBuild(xTree, xScene, true);
        benchmark::DoNotOptimize(xTree.GetNodeCount());
    }
}
BENCHMARK(StaticBVH_Build)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BruteForce_Rays(benchmark::State& state)
{
    using namespace bench_bvh;
    const Scene& xScene = GetScene();
    // The first 16 rays against 100,000 triangles already make 1.6 million tests per iteration.
    constexpr unsigned int kuFewRays = 16;
    for (auto _ : state)
    {
        unsigned int uHits = 0;
        for (unsigned int u = 0; u < kuFewRays; ++u)
        {
            NearestTriangle xTest{Tolva_Ray(xScene.axRayOrigins[u], xScene.axRayDirections[u]), 1e30f,
                                  xScene.axVertices.data()};
            for (unsigned int uItem = 0; uItem < xScene.GetItemCount(); ++uItem)
                xTest.TestItem(uItem);
            uHits += xTest.fHitDistance < 1e30f;
        }
        benchmark::DoNotOptimize(uHits);
    }
    state.SetItemsProcessed(state.iterations() * kuFewRays);
}
BENCHMARK(BruteForce_Rays)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_HAVE_EMBREE
static void Embree_BVH4_Rays(benchmark::State& state)
{
    using namespace bench_bvh;
    const Scene& xScene = GetScene();
    RTCDevice xDevice = rtcNewDevice("tri_accel=bvh4.triangle4,threads=1");
    RTCScene xRtcScene = rtcNewScene(xDevice);
    rtcSetSceneBuildQuality(xRtcScene, RTC_BUILD_QUALITY_HIGH);
    RTCGeometry xGeometry = rtcNewGeometry(xDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
    const unsigned int uTris = xScene.GetItemCount();
    float* pfVertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        xGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), 3 * uTris));
    unsigned int* puIndices = static_cast<unsigned int*>(rtcSetNewGeometryBuffer(
        xGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned int), uTris));
    for (unsigned int u = 0; u < 3 * uTris; ++u)
    {
        pfVertices[3 * u] = xScene.axVertices[u].x;
        pfVertices[3 * u + 1] = xScene.axVertices[u].y;
        pfVertices[3 * u + 2] = xScene.axVertices[u].z;
        // Vertices are not shared, so the index buffer simply counts up.
        puIndices[u] = u;
    }
    rtcCommitGeometry(xGeometry);
    rtcAttachGeometry(xRtcScene, xGeometry);
    // The scene holds its own reference after attaching, so this one can be dropped. The geometry
    // has to be committed before the scene, whose commit builds the hierarchy.
    rtcReleaseGeometry(xGeometry);
    rtcCommitScene(xRtcScene);

    RTCIntersectContext xContext;
    rtcInitIntersectContext(&xContext);
    double dHits = 0;
    for (auto _ : state)
    {
        unsigned int uHits = 0;
        for (unsigned int u = 0; u < kuRays; ++u)
        {
            // Built anew for each ray because a hit overwrites tfar and the hit fields.
            RTCRayHit xRayHit{};
            xRayHit.ray.org_x = xScene.axRayOrigins[u].x;
            xRayHit.ray.org_y = xScene.axRayOrigins[u].y;
            xRayHit.ray.org_z = xScene.axRayOrigins[u].z;
            xRayHit.ray.dir_x = xScene.axRayDirections[u].x;
            xRayHit.ray.dir_y = xScene.axRayDirections[u].y;
            xRayHit.ray.dir_z = xScene.axRayDirections[u].z;
            xRayHit.ray.tnear = 0.0f;
            xRayHit.ray.tfar = 1e30f;
            xRayHit.ray.mask = ~0u;
            // Embree leaves geomID untouched on a miss, so this preset value is what tells a miss
            // from a hit below.
            xRayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(xRtcScene, &xContext, &xRayHit);
            uHits += xRayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
        dHits = uHits;
        benchmark::DoNotOptimize(uHits);
    }
    state.counters["hits"] = dHits;
    state.SetItemsProcessed(state.iterations() * kuRays);
    rtcReleaseScene(xRtcScene);
    rtcReleaseDevice(xDevice);
}
BENCHMARK(Embree_BVH4_Rays)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
