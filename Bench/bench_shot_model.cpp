// Shot models through the sample level's environment (its floor, three
// walls and the thin sheet behind the far wall): 1,000 fully simulated,
// 32-segment shots from points inside the walls in seeded directions, each
// run through ZT_Ballistics_Model::ModelShot with a counting node handler,
// against the same rays (every segment and penetration probe the models
// cast, recorded once) cast at the same triangles by Embree
// (bvh4.triangle4, rtcIntersect1 per ray, one thread). Both report the rays
// cast as a counter. Target: the shot model within 3x of Embree's time.
#include "Bench/bench_EnvironmentMesh.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_Model.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#if TOLVA_BENCH_HAVE_EMBREE
#include <embree3/rtcore.h>
#endif

namespace bench_shot_model
{
constexpr unsigned int kuShots = 1000;

struct Ray
{
    Tolva_Vector_3 xOrigin, xDirection;
    float fReach;
    bool bBothFaces;
};

struct Counter : ZT_Ballistics_NodeHandler
{
    void HandleNode(ZT_Ballistics_PathNode const&, bool, unsigned int, Tolva_Vector_3 const&,
                    ZT_Ballistics_DetailedLOSTest const&) override
    {
        ++uNodes;
    }
    unsigned int uNodes = 0;
};

std::vector<Ray> g_axRecorded;
bool NoHit(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*) { return false; }
bool Recording(Tolva_LOS_InputData const* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    g_axRecorded.push_back({pxQuery->origin, pxQuery->direction, pxAnswer->fHitDistance,
                            (pxQuery->ucOptions & Tolva_LOS_InputData::kucOptionBothFaces) != 0});
    return Tolva_Physics_Environment::FindPolyInLOS(pxQuery, pxAnswer);
}
unsigned int NoPolys(Tolva_LOS_InputData const*, Tolva_LOS_PolyCrossing*, unsigned int) { return 0; }
void NoSurface(unsigned int, Tolva_Vector_3&, uint16_t&, unsigned int&) {}
void NoEntities(Tolva_LOS::EntityVisitor, void*) {}

// The sample level's environment: a 40 x 40 floor facing up (-y), walls 4
// high at z = 20, x = -20 and x = 20 facing in, and a 2 x 4 sheet at z = 22.
bench_EnvironmentMesh::Quads SampleLevel()
{
    bench_EnvironmentMesh::Quads x;
    float const s = 20.0f, h = -4.0f;
    auto Quad = [&x](std::initializer_list<float> afCorners) {
        unsigned int const uFirst = static_cast<unsigned int>(x.afVertices.size() / 3);
        x.afVertices.insert(x.afVertices.end(), afCorners);
        x.auQuads.insert(x.auQuads.end(), {uFirst, uFirst + 1, uFirst + 2, uFirst + 3});
    };
    Quad({-s, 0, -s, -s, 0, s, s, 0, s, s, 0, -s});
    Quad({-s, 0, s, -s, h, s, s, h, s, s, 0, s});
    Quad({-s, 0, -s, -s, h, -s, -s, h, s, -s, 0, s});
    Quad({s, 0, -s, s, 0, s, s, h, s, s, h, -s});
    Quad({-1, 0, s + 2, -1, h, s + 2, 1, h, s + 2, 1, 0, s + 2});
    return x;
}

struct Shots
{
    std::vector<Tolva_Vector_3> axOrigins, axDirections;
};

Shots const& GetShots()
{
    static Shots const s_xShots = [] {
        Shots x;
        std::mt19937 xRandom(119);
        std::uniform_real_distribution<float> xUnit(-1.0f, 1.0f);
        for (unsigned int u = 0; u < kuShots; ++u)
        {
            x.axOrigins.emplace_back(15.0f * xUnit(xRandom), -1.5f - 0.5f * xUnit(xRandom), 15.0f * xUnit(xRandom));
            // Mostly level, a little up or down: many fly out of the open
            // side for all 32 segments, some meet a wall or the floor.
            Tolva_Vector_3 xDirection(xUnit(xRandom), -0.1f * std::fabs(xUnit(xRandom)) + 0.02f, xUnit(xRandom));
            xDirection.Normalise();
            x.axDirections.push_back(xDirection);
        }
        return x;
    }();
    return s_xShots;
}

void Install(bool bRecording)
{
    static bench_EnvironmentMesh::Quads const s_xLevel = SampleLevel();
    static bool s_bInstalled = false;
    if (!s_bInstalled)
    {
        Tolva_MaterialResponse_System::Test_Reset();
        bench_EnvironmentMesh::Install(s_xLevel);
        s_bInstalled = true;
    }
    Tolva_LOS::s_xPopulations = {bRecording ? &Recording : &Tolva_Physics_Environment::FindPolyInLOS, &NoHit, &NoHit,
                                 &NoPolys, &NoSurface, &NoEntities};
}

unsigned int RunShots(Counter& rxCounter)
{
    Shots const& rxShots = GetShots();
    ZT_Ballistics_Model xModel;
    unsigned int uNodes = 0;
    for (unsigned int u = 0; u < kuShots; ++u)
    {
        xModel.InitShot(&rxCounter, 7, rxShots.axDirections[u], rxShots.axOrigins[u], rxShots.axOrigins[u], true, true,
                        false, false, false, 900.0f, 320.0f, 100.0f, nullptr, -9.8f, 1.0f, 5.0f, 32);
        xModel.ModelShot();
        uNodes += xModel.GetNodeCount();
    }
    return uNodes;
}

std::vector<Ray> const& GetRays()
{
    static std::vector<Ray> const s_axRays = [] {
        Install(true);
        g_axRecorded.clear();
        Counter xCounter;
        RunShots(xCounter);
        Install(false);
        return g_axRecorded;
    }();
    return s_axRays;
}
} // namespace bench_shot_model

static void ShotModel_1000Shots(benchmark::State& state)
{
    using namespace bench_shot_model;
    double const dRays = static_cast<double>(GetRays().size());
    Install(false);
    Counter xCounter;
    unsigned int uNodes = 0;
    for (auto _ : state)
    {
        uNodes = RunShots(xCounter);
        benchmark::DoNotOptimize(uNodes);
    }
    state.counters["rays"] = dRays;
    state.counters["nodes"] = uNodes;
    state.SetItemsProcessed(state.iterations() * kuShots);
}
BENCHMARK(ShotModel_1000Shots)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_HAVE_EMBREE
static void Embree_SameRays(benchmark::State& state)
{
    using namespace bench_shot_model;
    std::vector<Ray> const& rxRays = GetRays();
    bench_EnvironmentMesh::Quads const xLevel = SampleLevel();
    RTCDevice xDevice = rtcNewDevice("tri_accel=bvh4.triangle4,threads=1");
    RTCScene xScene = rtcNewScene(xDevice);
    rtcSetSceneBuildQuality(xScene, RTC_BUILD_QUALITY_HIGH);
    RTCGeometry xGeometry = rtcNewGeometry(xDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
    unsigned int const uCorners = static_cast<unsigned int>(xLevel.afVertices.size() / 3);
    unsigned int const uTris = static_cast<unsigned int>(xLevel.auQuads.size() / 4 * 2);
    auto* pfVertices = static_cast<float*>(
        rtcSetNewGeometryBuffer(xGeometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), uCorners));
    auto* puIndices = static_cast<unsigned int*>(
        rtcSetNewGeometryBuffer(xGeometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned int), uTris));
    for (unsigned int u = 0; u < 3 * uCorners; ++u)
        pfVertices[u] = xLevel.afVertices[u];
    for (size_t q = 0; q < xLevel.auQuads.size(); q += 4)
    {
        unsigned int const* pu = &xLevel.auQuads[q];
        unsigned int* puOut = puIndices + (q / 4) * 6;
        puOut[0] = pu[0], puOut[1] = pu[1], puOut[2] = pu[2], puOut[3] = pu[2], puOut[4] = pu[3], puOut[5] = pu[0];
    }
    rtcCommitGeometry(xGeometry);
    rtcAttachGeometry(xScene, xGeometry);
    rtcReleaseGeometry(xGeometry);
    rtcCommitScene(xScene);
    RTCIntersectContext xContext;
    rtcInitIntersectContext(&xContext);
    unsigned int uHits = 0;
    for (auto _ : state)
    {
        uHits = 0;
        for (Ray const& rxRay : rxRays)
        {
            RTCRayHit xRayHit{};
            xRayHit.ray.org_x = rxRay.xOrigin.x;
            xRayHit.ray.org_y = rxRay.xOrigin.y;
            xRayHit.ray.org_z = rxRay.xOrigin.z;
            xRayHit.ray.dir_x = rxRay.xDirection.x;
            xRayHit.ray.dir_y = rxRay.xDirection.y;
            xRayHit.ray.dir_z = rxRay.xDirection.z;
            xRayHit.ray.tnear = 0.0f;
            xRayHit.ray.tfar = rxRay.fReach;
            xRayHit.ray.mask = ~0u;
            xRayHit.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(xScene, &xContext, &xRayHit);
            uHits += xRayHit.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
        benchmark::DoNotOptimize(uHits);
    }
    state.counters["rays"] = static_cast<double>(rxRays.size());
    state.counters["hits"] = uHits;
    state.SetItemsProcessed(state.iterations() * kuShots);
    rtcReleaseScene(xScene);
    rtcReleaseDevice(xDevice);
}
BENCHMARK(Embree_SameRays)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK_MAIN();
