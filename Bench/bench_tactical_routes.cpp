// The direct tactical route (ZT_TacticalAStarSearch, ROUTE_DIRECT: one per
// link, the route of fewest links) over a 500-node tactical graph: a 20 x 25
// grid of live tactical nodes 8 m apart, each linked both ways to its grid
// neighbours, plus 60 long links both ways between fixed pseudo-random
// pairs; 1,000 routes a run between fixed pseudo-random pairs.
//   Baseline (when the Boost Graph headers are found):
//   boost::dijkstra_shortest_paths with unit weights over the same links as a
//   vector adjacency list, its distance and predecessor maps made once, the
//   route read back from the predecessors. Dijkstra settles the whole graph
//   for every query; the game's search stops at the goal.
// Run pinned (taskset -c N); other workers share the machine.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_TacticalNode.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalAStarSearch.h"

#include <benchmark/benchmark.h>

#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#endif

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace
{
constexpr unsigned int kuColumns = 20;
constexpr unsigned int kuRows = 25;
constexpr unsigned int kuNodes = kuColumns * kuRows;
constexpr unsigned int kuFirstNode = 300000;
constexpr unsigned int kuLongLinks = 60;
constexpr unsigned int kuQueries = 1000;

// A fixed linear congruential sequence, so both sides see the same graph.
struct Sequence
{
    unsigned int uState = 12345u;
    unsigned int Next(unsigned int uBelow)
    {
        uState = uState * 1664525u + 1013904223u;
        return (uState >> 8) % uBelow;
    }
};

struct Graph
{
    std::vector<std::unique_ptr<ZT_ServerEntity_TacticalNode>> axNodes;
    std::vector<std::vector<unsigned int>> aauLinks;   // node index to linked indices
    std::vector<std::pair<unsigned int, unsigned int>> axQueries;

    Graph()
    {
        aauLinks.resize(kuNodes);
        auto Link = [this](unsigned int uA, unsigned int uB) {
            aauLinks[uA].push_back(uB);
            aauLinks[uB].push_back(uA);
        };
        for (unsigned int u = 0; u < kuNodes; ++u)
        {
            if (u % kuColumns + 1 < kuColumns)
                Link(u, u + 1);
            if (u + kuColumns < kuNodes)
                Link(u, u + kuColumns);
        }
        Sequence xSequence;
        for (unsigned int u = 0; u < kuLongLinks; ++u)
        {
            unsigned int const uA = xSequence.Next(kuNodes), uB = xSequence.Next(kuNodes);
            if (uA != uB)
                Link(uA, uB);
        }
        for (unsigned int u = 0; u < kuNodes; ++u)
        {
            auto& rxNode = axNodes.emplace_back(
                std::make_unique<ZT_ServerEntity_TacticalNode>(ZT_ServerEntity_TacticalNode::kusClassID, kuFirstNode + u));
            rxNode->SetEntityActive(true);
            rxNode->SetPosition({8.0f * static_cast<float>(u % kuColumns), 0.0f, 8.0f * static_cast<float>(u / kuColumns)});
            std::vector<unsigned int> auGuids;
            for (unsigned int const uLinked : aauLinks[u])
                auGuids.push_back(kuFirstNode + uLinked);
            rxNode->SetLinkedNodeGuids(auGuids);
        }
        for (unsigned int u = 0; u < kuQueries; ++u)
            axQueries.emplace_back(xSequence.Next(kuNodes), xSequence.Next(kuNodes));
    }
};

Graph& GetGraph()
{
    static Graph s_xGraph;
    return s_xGraph;
}

// The game's direct route; the number of nodes on it.
size_t GameRoute(Graph const& rxGraph, unsigned int uFrom, unsigned int uTo, std::vector<unsigned int>& rxRoute)
{
    rxRoute.clear();
    ZT_TacticalAStarSearch xSearch(ZT_TacticalAStarSearch::ROUTE_DIRECT, rxGraph.axNodes[uFrom]->GetPosition());
    xSearch.FindRoute(kuFirstNode + uFrom, kuFirstNode + uTo, rxRoute);
    return rxRoute.size();
}

void BM_DirectRoutes(benchmark::State& rxState)
{
    Graph const& rxGraph = GetGraph();
    std::vector<unsigned int> xRoute;
    for (auto _ : rxState)
    {
        size_t uTotal = 0;
        for (auto const& [uFrom, uTo] : rxGraph.axQueries)
            uTotal += GameRoute(rxGraph, uFrom, uTo, xRoute);
        benchmark::DoNotOptimize(uTotal);
    }
}

#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, int>>;

struct BoostSide
{
    BoostGraph xGraph{kuNodes};
    std::vector<int> aiDistance = std::vector<int>(kuNodes);
    std::vector<BoostGraph::vertex_descriptor> axPredecessor = std::vector<BoostGraph::vertex_descriptor>(kuNodes);

    explicit BoostSide(Graph const& rxGraph)
    {
        for (unsigned int u = 0; u < kuNodes; ++u)
            for (unsigned int const uLinked : rxGraph.aauLinks[u])
                boost::add_edge(u, uLinked, 1, xGraph);
    }
    // The number of nodes on the route (0 when none).
    size_t Route(unsigned int uFrom, unsigned int uTo, std::vector<unsigned int>& rxRoute)
    {
        boost::dijkstra_shortest_paths(xGraph, uFrom,
                                       boost::predecessor_map(axPredecessor.data()).distance_map(aiDistance.data()));
        rxRoute.clear();
        if (uFrom != uTo && axPredecessor[uTo] == uTo)
            return 0;
        for (BoostGraph::vertex_descriptor v = uTo;; v = axPredecessor[v])
        {
            rxRoute.push_back(static_cast<unsigned int>(v));
            if (v == uFrom)
                break;
        }
        return rxRoute.size();
    }
};

void BM_DirectRoutes_BoostDijkstra(benchmark::State& rxState)
{
    Graph const& rxGraph = GetGraph();
    BoostSide xBoost(rxGraph);
    std::vector<unsigned int> xRoute;
    for (auto _ : rxState)
    {
        size_t uTotal = 0;
        for (auto const& [uFrom, uTo] : rxGraph.axQueries)
            uTotal += xBoost.Route(uFrom, uTo, xRoute);
        benchmark::DoNotOptimize(uTotal);
    }
}

// Both sides find routes of the same number of links for every query.
bool SidesAgree()
{
    Graph const& rxGraph = GetGraph();
    BoostSide xBoost(rxGraph);
    std::vector<unsigned int> xGame, xOther;
    for (auto const& [uFrom, uTo] : rxGraph.axQueries)
        if (GameRoute(rxGraph, uFrom, uTo, xGame) != xBoost.Route(uFrom, uTo, xOther))
            return false;
    return true;
}
#endif
} // namespace

BENCHMARK(BM_DirectRoutes)->Unit(benchmark::kMillisecond);
#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
BENCHMARK(BM_DirectRoutes_BoostDijkstra)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv)
{
#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
    if (!SidesAgree())
    {
        std::fprintf(stderr, "bench_tactical_routes: the direct routes and the Boost search disagree\n");
        return 1;
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
