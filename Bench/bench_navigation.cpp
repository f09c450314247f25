// Waypoint path finds: 1,000 from-to searches (the engine's from-to functor,
// kind 10) between fixed random pairs of a 64 x 64 four-connected grid of
// 4,096 waypoints 1 m apart with 5% of its links blocked and 5% of its
// waypoints heavily weighted (25), four ways in one run over the same pairs:
//   OneShot: FromToPathFindFunctor::Search per pair, the path written to a
//            list of path points;
//   Sliced:  the same functor started with AsynchSearchWaypoints and run by
//            the navigation update's slices until done;
//   Game:    the game's from-to functor (2011) with the game's shared test
//            params and weights as cost (a heavy waypoint costs its weight
//            x 5 more; the engine's own weight factor is the game's 0, so
//            OneShot, Sliced and Detour ignore weights and take other routes);
//   OneShotWeighted: functor 10 with the engine's weight factor at 5, so it
//            costs links as Game does and finds the same routes;
//   Detour:  dtNavMeshQuery::findPath over the same cells as a navigation
//            mesh (one square polygon per cell, a blocked link an edge with
//            no neighbour), path written to a polygon array.
// One thread. Each reports the summed path point count (the Detour side its
// polygon count); they agree to a few hundredths of a percent (Detour costs
// its steps between edge midpoints, so a few routes take other cells). Detour
// also expands fewer cells: its midpoint costs suit the straight-line
// estimate better than the grid's unit links do. Targets:
// OneShot within 1.0x of Detour; Sliced within 1.2x of OneShot; Game within
// 1.1x of OneShotWeighted (the weights make both search wider than OneShot).
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"

#include <benchmark/benchmark.h>

#include <random>
#include <utility>
#include <vector>

#if TOLVA_BENCH_HAVE_DETOUR
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#endif

namespace bench_navigation
{
constexpr unsigned int kuSide = 64;
constexpr unsigned int kuPairs = 1000;

struct Scene
{
    std::vector<std::pair<uint16_t, uint16_t>> xPairs;
    Scene()
    {
        Tolva_AI_Navigation_System::Initialise();
        Tolva_TestWaypointGrid::Build(kuSide, kuSide);
        Tolva_TestWaypointGrid::BlockLinks(kuSide, kuSide, 5);
        std::mt19937 xHeavy(71u);
        for (unsigned int u = 0; u < kuSide * kuSide; ++u)
            if (xHeavy() % 100u < 5u)
                Tolva_AI_Navigation_System::AddWaypointWeight(u, 25);
        std::mt19937 xRandom(67u);
        std::uniform_int_distribution<unsigned int> xCell(0, kuSide * kuSide - 1);
        for (unsigned int u = 0; u < kuPairs; ++u)
            xPairs.emplace_back(static_cast<uint16_t>(xCell(xRandom)), static_cast<uint16_t>(xCell(xRandom)));
    }
    static Tolva_Vector_3 Position(uint16_t usWaypoint)
    {
        return Tolva_AI_Navigation_System::GetWaypointStorage()[usWaypoint].GetPosition();
    }
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

// Every pair through fnRun(functor), which answers the search's status.
template <class Functor = Tolva_Navigation::FromToPathFindFunctor, class Run>
void RunPairs(benchmark::State& rxState, Run&& fnRun, Tolva_Navigation::TestParams* pxParams = nullptr)
{
    Scene& rxScene = GetScene();
    Tolva_Navigation::Path xPath;
    Functor xSearch;
    xSearch.SetTestParams(pxParams);
    xSearch.SetOutputPath(&xPath);
    uint64_t uPoints = 0;
    for (auto _ : rxState)
    {
        uPoints = 0;
        for (auto const& [usFrom, usTo] : rxScene.xPairs)
        {
            xSearch.SetFromToPosAndWPID(Scene::Position(usFrom), usFrom, Scene::Position(usTo), usTo);
            if (fnRun(xSearch) == Tolva_Navigation::kiStatusDone)
                uPoints += xPath.GetCount(); // one point per waypoint of the route
        }
        benchmark::DoNotOptimize(uPoints);
    }
    rxState.counters["points"] = static_cast<double>(uPoints);
}

void BM_OneShot(benchmark::State& rxState)
{
    RunPairs(rxState, [](Tolva_Navigation::FromToPathFindFunctor& rxSearch) { return rxSearch.Search(); });
}
BENCHMARK(BM_OneShot)->Unit(benchmark::kMillisecond);

void BM_Sliced(benchmark::State& rxState)
{
    RunPairs(rxState, [](Tolva_Navigation::FromToPathFindFunctor& rxSearch) {
        int iStatus = Tolva_AI_Navigation_System::AsynchSearchWaypoints(&rxSearch);
        while (iStatus == Tolva_Navigation::kiStatusWorking)
        {
            Tolva_AI_Navigation_System::Update();
            iStatus = rxSearch.GetStatus();
        }
        return iStatus;
    });
}
BENCHMARK(BM_Sliced)->Unit(benchmark::kMillisecond);

void BM_Game(benchmark::State& rxState)
{
    GetScene();
    auto* pxParams = new Tolva_Navigation::ZT_TestParams(ZT_Navigation_System::GetTestParams());
    pxParams->m_bWeightsAsCost = true;
    RunPairs<Tolva_Navigation::ZT_FromToPathFindFunctor>(
        rxState, [](Tolva_Navigation::FromToPathFindFunctor& rxSearch) { return rxSearch.Search(); }, pxParams);
}
BENCHMARK(BM_Game)->Unit(benchmark::kMillisecond);

// Functor 10 with the same weight terms as Game (the engine's factor 5 on
// the grid's only weights, all heavy): the same routes, the engine's rules.
void BM_OneShotWeighted(benchmark::State& rxState)
{
    GetScene();
    float const fFactor = Tolva_AI_Navigation_System::GetWaypointWeightFactor();
    Tolva_AI_Navigation_System::SetWaypointWeightFactor(5.0f);
    RunPairs(rxState, [](Tolva_Navigation::FromToPathFindFunctor& rxSearch) { return rxSearch.Search(); });
    Tolva_AI_Navigation_System::SetWaypointWeightFactor(fFactor);
}
BENCHMARK(BM_OneShotWeighted)->Unit(benchmark::kMillisecond);

#if TOLVA_BENCH_HAVE_DETOUR
struct DetourScene
{
    dtNavMesh* pxMesh = nullptr;
    dtNavMeshQuery* pxQuery = nullptr;
    dtPolyRef uBase = 0;
    DetourScene()
    {
        Scene& rxScene = GetScene();
        (void)rxScene;
        unsigned int const uVertsSide = kuSide + 1;
        std::vector<unsigned short> xVerts;
        for (unsigned int z = 0; z < uVertsSide; ++z)
            for (unsigned int x = 0; x < uVertsSide; ++x)
                xVerts.insert(xVerts.end(), {static_cast<unsigned short>(x), 0, static_cast<unsigned short>(z)});
        int const nvp = 4;
        std::vector<unsigned short> xPolys;
        std::vector<unsigned short> xFlags(kuSide * kuSide, 1);
        std::vector<unsigned char> xAreas(kuSide * kuSide, 0);
        auto const Open = [](unsigned int uA, unsigned int uB) {
            return Tolva_AI_Navigation_System::GetWaypointLink(uA, uB) &&
                   !(Tolva_AI_Navigation_System::GetWaypointLink(uA, uB)->m_usFlags & Tolva_Navigation::kusLinkBlocked);
        };
        for (unsigned int z = 0; z < kuSide; ++z)
            for (unsigned int x = 0; x < kuSide; ++x)
            {
                unsigned int const u = x + kuSide * z;
                unsigned short const v0 = static_cast<unsigned short>(x + uVertsSide * z);
                xPolys.insert(xPolys.end(), {v0, static_cast<unsigned short>(v0 + 1), static_cast<unsigned short>(v0 + 1 + uVertsSide),
                                             static_cast<unsigned short>(v0 + uVertsSide)});
                // Edge j runs from vertex j to j + 1: -z, +x, +z, -x.
                auto const Neighbour = [&](bool bExists, unsigned int uTo) {
                    return bExists && Open(u, uTo) ? static_cast<unsigned short>(uTo) : static_cast<unsigned short>(0xFFFF);
                };
                xPolys.push_back(Neighbour(z > 0, u - kuSide));
                xPolys.push_back(Neighbour(x + 1 < kuSide, u + 1));
                xPolys.push_back(Neighbour(z + 1 < kuSide, u + kuSide));
                xPolys.push_back(Neighbour(x > 0, u - 1));
            }
        dtNavMeshCreateParams xParams = {};
        xParams.verts = xVerts.data();
        xParams.vertCount = static_cast<int>(xVerts.size() / 3);
        xParams.polys = xPolys.data();
        xParams.polyFlags = xFlags.data();
        xParams.polyAreas = xAreas.data();
        xParams.polyCount = static_cast<int>(kuSide * kuSide);
        xParams.nvp = nvp;
        xParams.walkableHeight = 2.0f;
        xParams.walkableRadius = 0.3f;
        xParams.walkableClimb = 0.5f;
        float const afMin[3] = {-0.5f, -1.0f, -0.5f};
        float const afMax[3] = {static_cast<float>(kuSide) - 0.5f, 1.0f, static_cast<float>(kuSide) - 0.5f};
        for (int i = 0; i < 3; ++i)
        {
            xParams.bmin[i] = afMin[i];
            xParams.bmax[i] = afMax[i];
        }
        xParams.cs = 1.0f;
        xParams.ch = 1.0f;
        xParams.buildBvTree = true;
        unsigned char* pucData = nullptr;
        int iSize = 0;
        if (!dtCreateNavMeshData(&xParams, &pucData, &iSize))
            return;
        pxMesh = dtAllocNavMesh();
        if (dtStatusFailed(pxMesh->init(pucData, iSize, DT_TILE_FREE_DATA)))
            return;
        pxQuery = dtAllocNavMeshQuery();
        pxQuery->init(pxMesh, 8192);
        uBase = pxMesh->getPolyRefBase(pxMesh->getTileAt(0, 0, 0));
    }
};

void BM_Detour(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    static DetourScene s_xDetour;
    if (!s_xDetour.pxQuery)
    {
        rxState.SkipWithError("navigation mesh not built");
        return;
    }
    dtQueryFilter const xFilter;
    std::vector<dtPolyRef> xPath(kuSide * kuSide);
    uint64_t uPolys = 0;
    for (auto _ : rxState)
    {
        uPolys = 0;
        for (auto const& [usFrom, usTo] : rxScene.xPairs)
        {
            Tolva_Vector_3 const xFrom = Scene::Position(usFrom), xTo = Scene::Position(usTo);
            float const afFrom[3] = {xFrom.x, 0.0f, xFrom.z}, afTo[3] = {xTo.x, 0.0f, xTo.z};
            int iCount = 0;
            dtStatus const uStatus = s_xDetour.pxQuery->findPath(s_xDetour.uBase | usFrom, s_xDetour.uBase | usTo, afFrom, afTo,
                                                               &xFilter, xPath.data(), &iCount, static_cast<int>(xPath.size()));
            if (dtStatusSucceed(uStatus) && !(uStatus & DT_PARTIAL_RESULT))
                uPolys += static_cast<uint64_t>(iCount);

        }
        benchmark::DoNotOptimize(uPolys);
    }
    rxState.counters["points"] = static_cast<double>(uPolys);
}
BENCHMARK(BM_Detour)->Unit(benchmark::kMillisecond);
#endif
} // namespace bench_navigation

BENCHMARK_MAIN();
