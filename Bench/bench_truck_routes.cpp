// The truck movement's walks over a gamescene spline network of 1,000 nodes
// (a 25 x 40 grid of live game nodes, each joined to its grid neighbours by
// a spline each way, 3,870 splines, a few of them and a few nodes flagged
// disabled): the go-to route (the first spline of the breadth-first route
// to a node, ZT_Behaviour_Truck_Movement::GetNextLinkToTakeToGOTONode) and
// the nearest reached node to a point (GetNearestGS2NodeOnSplineNetworkToPosition),
// 64 queries a run.
//   Baseline (when the Boost Graph headers are found): boost::breadth_first_search
//   over the same usable adjacency as a vector adjacency list with its colour
//   map and queue made once: for a route, the whole search with each reached
//   vertex's first edge recorded, read at the goal; for the nearest node the
//   distance test at each discovered vertex. The baseline's graph is the
//   usable network already resolved to indices, so it does no look-ups.
// Run pinned (taskset -c 2-5); other workers share the machine.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Node.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_GS2Spline.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"

#include <benchmark/benchmark.h>

#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/breadth_first_search.hpp>
#include <boost/graph/visitors.hpp>
#include <boost/pending/queue.hpp>
#endif

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// One fixed grid is built as live game nodes and splines, and a fixed set of 64 queries is run
// over it by the truck movement and, where available, by Boost. Network builds the entities and
// notes which splines the truck movement itself calls usable, and BoostSide turns that list into
// its graph. Both are function-local statics, created on first use and shared by all the
// benchmarks. With Boost present, main compares the route answers first and refuses to time sides
// that differ.
constexpr unsigned int kuColumns = 25;
constexpr unsigned int kuRows = 40;
constexpr unsigned int kuNodes = kuColumns * kuRows;
// A guid is a base plus an index, so indices and guids convert by adding or subtracting. Nodes
// take 100000 to 100999 and splines 200000 to 203869, so the two ranges do not meet.
constexpr unsigned int kuFirstNode = 100000;
constexpr unsigned int kuFirstSpline = 200000;
constexpr unsigned int kuQueries = 64;

struct Network
{
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Node>> axNodes;
    std::vector<std::unique_ptr<ZT_ServerNode_GS2Spline>> axSplines;
    // The usable splines as (from, to) node indices, in each node's link order.
    std::vector<std::vector<std::pair<unsigned int, unsigned int>>> axUsable;
    std::vector<std::pair<unsigned int, unsigned int>> axQueries;  // (from, to) indices
    std::vector<Tolva_Vector_3> axPoints;

    // Two passes are needed: a spline reads the positions of both its end nodes, and those to the
    // right and above have higher indices, so every node must exist before the first spline is
    // made.
    Network()
    {
        axUsable.resize(kuNodes);
        for (unsigned int u = 0; u < kuNodes; ++u)
        {
            auto& rxNode = axNodes.emplace_back(std::make_unique<ZT_ServerNode_GS2Node>(ZT_ServerNode_GS2Node::kusClassID, kuFirstNode + u));
            rxNode->SetEntityActive(true);
            // The index runs along a row first. Node 60 is in column 10 of row 2 and stands at
            // (100, 0, 20).
            rxNode->SetPosition({10.0f * static_cast<float>(u % kuColumns), 0.0f, 10.0f * static_cast<float>(u / kuColumns)});
            // Picks nodes 50, 147, 244 and so on up to 923, ten in all.
            if (u % 97 == 50)
                rxNode->SetIsOccupied(true);  // flagged disabled
        }
        for (unsigned int u = 0; u < kuNodes; ++u)
        {
            unsigned int const uColumn = u % kuColumns;
            unsigned int const uRow = u / kuColumns;
            std::vector<unsigned int> auLinks;
            std::vector<unsigned int> auTo;
            // The order right, up, left, down becomes the link order. Between equally short routes
            // a breadth-first search takes the one it meets first, so this order decides which
            // spline is the answer.
            if (uColumn + 1 < kuColumns)
                auTo.push_back(u + 1);
            if (uRow + 1 < kuRows)
                auTo.push_back(u + kuColumns);
            if (uColumn > 0)
                auTo.push_back(u - 1);
            if (uRow > 0)
                auTo.push_back(u - kuColumns);
            for (unsigned int const uTo : auTo)
            {
                // The size is read before the new spline is added, so the guid offset equals the
                // spline's index in axSplines.
                unsigned int const uGuid = kuFirstSpline + static_cast<unsigned int>(axSplines.size());
                auto& rxSpline = axSplines.emplace_back(std::make_unique<ZT_ServerNode_GS2Spline>(ZT_ServerNode_GS2Spline::kusClassID, uGuid));
                rxSpline->SetStartNodeGuid(kuFirstNode + u);
                rxSpline->SetEndNodeGuid(kuFirstNode + uTo);
                Tolva_Vector_3 const axEnds[2] = {axNodes[u]->GetPosition(), axNodes[uTo]->GetPosition()};
                rxSpline->GetSpline().SetPointPositions(2, axEnds);
                rxSpline->SetEntityActive(true);
                if (uGuid % 41 == 7)
                    rxSpline->SetIsOccupied(true);
                auLinks.push_back(uGuid);
                // Asked only after the ends, the active state and the occupied flag are set, since
                // the answer has to reflect the finished spline. Each pair stores the index of the
                // end node and the spline's guid, and the outer index is the start node.
                if (ZT_Behaviour_Truck_Movement::IsUsableSpline(uGuid))
                    axUsable[u].push_back({uTo, uGuid});
            }
            // The node gets all its links, the unusable ones too, so the truck movement has to
            // pass over those during its own search.
            axNodes[u]->SetLinks(auLinks.data(), static_cast<unsigned int>(auLinks.size()));
        }
        unsigned int uSeed = 12345u;
        // A fixed seed gives the same queries in every run. The shift drops the low 8 bits, which
        // repeat with short periods in a generator that wraps at a power of two.
        auto Next = [&uSeed] { return (uSeed = uSeed * 1664525u + 1013904223u) >> 8; };
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            // Braces evaluate their parts from left to right, unlike function arguments, so the
            // start is drawn before the goal with any compiler.
            axQueries.push_back({Next() % kuNodes, Next() % kuNodes});
            // Points reach 249 by 399 while the grid ends at 240 by 390, so a few lie just outside
            // it.
            axPoints.push_back({static_cast<float>(Next() % 250), 0.0f, static_cast<float>(Next() % 400)});
        }
    }
};

Network& TheNetwork()
{
    static Network s_xNetwork;
    return s_xNetwork;
}

void BM_GoToRoutes(benchmark::State& rxState)
{
    // Fetched before the loop, so building the network on first use is not timed. One iteration
    // covers all 64 queries, and the reported time is for the whole set.
    Network& rxNet = TheNetwork();
    for (auto _ : rxState)
        for (auto const& rxQuery : rxNet.axQueries)
            benchmark::DoNotOptimize(
                ZT_Behaviour_Truck_Movement::GetNextLinkToTakeToGOTONode(kuFirstNode + rxQuery.first, kuFirstNode + rxQuery.second));
}

void BM_NearestNodes(benchmark::State& rxState)
{
    Network& rxNet = TheNetwork();
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            // Reset for each query, so a result cannot be left over from the one before.
            unsigned int uNearest = 0;
            ZT_Behaviour_Truck_Movement::GetNearestGS2NodeOnSplineNetworkToPosition(kuFirstNode + rxNet.axQueries[u].first,
                                                                                   rxNet.axPoints[u], uNearest);
            benchmark::DoNotOptimize(uNearest);
        }
}

#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property, boost::property<boost::edge_name_t, unsigned int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

// Holds what a search needs between runs. The search paints all colours white when it starts and
// drains the queue before it ends, so both can be used again without clearing.
struct BoostSide
{
    Graph xGraph{kuNodes};
    std::vector<boost::default_color_type> axColours = std::vector<boost::default_color_type>(kuNodes);
    std::vector<unsigned int> auFirst = std::vector<unsigned int>(kuNodes);
    boost::queue<Vertex> xQueue;

    BoostSide()
    {
        // Edges go in by the order of axUsable and the vector edge list keeps it, so Boost breaks
        // ties between equal routes as the link order does. The edge's name is the spline guid.
        for (unsigned int u = 0; u < kuNodes; ++u)
            for (auto const& rxEdge : TheNetwork().axUsable[u])
                boost::add_edge(u, rxEdge.first, rxEdge.second, xGraph);
    }
    // Gives a light view that finds a vertex's colour by its index in axColours. The colours are
    // not copied.
    auto Colours() { return boost::make_iterator_property_map(axColours.begin(), boost::get(boost::vertex_index, xGraph)); }
};

BoostSide& TheBoostSide()
{
    static BoostSide s_xSide;
    return s_xSide;
}

// Records the first spline of each reached vertex's route.
struct FirstEdgeVisitor : boost::default_bfs_visitor
{
    // Both fields must be set before the search. Boost passes visitors by value, so results go out
    // through the pointer and not through the visitor.
    Vertex uStart;
    std::vector<unsigned int>* pauFirst;
    void tree_edge(boost::graph_traits<Graph>::edge_descriptor xEdge, Graph const& rxGraph) const
    {
        // An edge out of the start is its own answer, and a later vertex copies the entry of the
        // vertex it was reached from, which is already written. From node 0 to node 2 the route
        // goes through node 1, so node 2 takes over 200000, the spline from 0 to 1.
        Vertex const uFrom = boost::source(xEdge, rxGraph);
        (*pauFirst)[boost::target(xEdge, rxGraph)] = uFrom == uStart ? boost::get(boost::edge_name, rxGraph, xEdge) : (*pauFirst)[uFrom];
    }
};

struct NearestVisitor : boost::default_bfs_visitor
{
    Tolva_Vector_3 xPoint;
    float* pfBest;
    unsigned int* puBest;
    void discover_vertex(Vertex uVertex, Graph const&) const
    {
        // The start vertex is discovered too, so it is a candidate itself. The strict comparison
        // below keeps the vertex found first when two are equally near.
        float const fDistance = (TheNetwork().axNodes[uVertex]->GetPosition() - xPoint).MagnitudeSqd();
        if (fDistance < *pfBest)
        {
            *pfBest = fDistance;
            *puBest = static_cast<unsigned int>(uVertex);
        }
    }
};

void BM_GoToRoutes_BoostBFS(benchmark::State& rxState)
{
    Network& rxNet = TheNetwork();
    BoostSide& rxSide = TheBoostSide();
    for (auto _ : rxState)
        for (auto const& rxQuery : rxNet.axQueries)
        {
            // Clearing the goal's entry is enough. If the goal is not reached it still reads 999,
            // and any other entry that gets copied belongs to a vertex this same search has
            // already rewritten.
            rxSide.auFirst[rxQuery.second] = 999;
            FirstEdgeVisitor xVisitor;
            xVisitor.uStart = rxQuery.first;
            xVisitor.pauFirst = &rxSide.auFirst;
            boost::breadth_first_search(rxSide.xGraph, rxQuery.first, rxSide.xQueue, xVisitor, rxSide.Colours());
            benchmark::DoNotOptimize(rxQuery.first == rxQuery.second ? 999u : rxSide.auFirst[rxQuery.second]);
        }
}

void BM_NearestNodes_BoostBFS(benchmark::State& rxState)
{
    Network& rxNet = TheNetwork();
    BoostSide& rxSide = TheBoostSide();
    for (auto _ : rxState)
        for (unsigned int u = 0; u < kuQueries; ++u)
        {
            // Larger than any squared distance on this grid, so the first discovered vertex is
            // taken at once.
            float fBest = 1e30f;
            unsigned int uBest = 0;
            NearestVisitor xVisitor;
            xVisitor.xPoint = rxNet.axPoints[u];
            xVisitor.pfBest = &fBest;
            xVisitor.puBest = &uBest;
            boost::breadth_first_search(rxSide.xGraph, rxNet.axQueries[u].first, rxSide.xQueue, xVisitor, rxSide.Colours());
            benchmark::DoNotOptimize(uBest);
        }
}

// Both sides answer alike before anything is timed.
bool SidesAgree()
{
    Network& rxNet = TheNetwork();
    BoostSide& rxSide = TheBoostSide();
    for (auto const& rxQuery : rxNet.axQueries)
    {
        // The whole array is reset here, so no entry from an earlier query can take part in the
        // comparison.
        rxSide.auFirst.assign(kuNodes, 999u);
        FirstEdgeVisitor xVisitor;
        xVisitor.uStart = rxQuery.first;
        xVisitor.pauFirst = &rxSide.auFirst;
        boost::breadth_first_search(rxSide.xGraph, rxQuery.first, rxSide.xQueue, xVisitor, rxSide.Colours());
        unsigned int const uBoost = rxQuery.first == rxQuery.second ? 999u : rxSide.auFirst[rxQuery.second];
        // The spline guids must be equal, not just the route lengths, so the check also covers how
        // ties are broken.
        if (uBoost != ZT_Behaviour_Truck_Movement::GetNextLinkToTakeToGOTONode(kuFirstNode + rxQuery.first, kuFirstNode + rxQuery.second))
            return false;
    }
    return true;
}
#endif
} // namespace

BENCHMARK(BM_GoToRoutes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestNodes)->Unit(benchmark::kMicrosecond);
#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
BENCHMARK(BM_GoToRoutes_BoostBFS)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestNodes_BoostBFS)->Unit(benchmark::kMicrosecond);
#endif

int main(int argc, char** argv)
{
#if defined(TOLVA_BENCH_HAVE_BOOST_GRAPH)
    // Runs ahead of the library's start-up, so a mismatch ends the program with code 1 and no
    // figures. It also builds both statics before any timing.
    if (!SidesAgree())
    {
        std::fprintf(stderr, "bench_truck_routes: the go-to routes and the Boost search disagree\n");
        return 1;
    }
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
