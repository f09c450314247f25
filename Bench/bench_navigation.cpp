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
#include "Bench/bench_DetourGrid.h"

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
        GetScene();
        pxMesh = bench_DetourGrid::BuildGridMesh(kuSide, [](unsigned int uA, unsigned int uB) {
            return Tolva_AI_Navigation_System::GetWaypointLink(uA, uB) &&
                   !(Tolva_AI_Navigation_System::GetWaypointLink(uA, uB)->m_usFlags & Tolva_Navigation::kusLinkBlocked);
        });
        if (!pxMesh)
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
