// The layer transition search: 10,000 searches between seeded pairs of
// states of a 200-state, 800-link layer graph (a ring through every state
// and random links, costs 0.5 to 4.5). Against a plain Dijkstra with
// std::priority_queue over the same state and link arrays, in the same run,
// on one thread. Target: within 1.5x.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <queue>
#include <utility>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

namespace bench_animation_layers
{
constexpr unsigned int kuStates = 200;
constexpr unsigned int kuLinks = 800;
constexpr unsigned int kuSearches = 10000;

struct Scene
{
    Tolva_Animation_Layer_Graph m_xGraph;
    std::vector<std::pair<uint16_t, uint16_t>> m_axPairs;
    Scene()
    {
        Tolva_TestLayerGraphs::MakeRandomGraph(m_xGraph, kuStates, kuLinks, 12345u);
        uint32_t uState = 99u;
        for (unsigned int u = 0; u < kuSearches; ++u)
        {
            uState = uState * 1664525u + 1013904223u;
            uint16_t const uStart = static_cast<uint16_t>((uState >> 8) % kuStates);
            uState = uState * 1664525u + 1013904223u;
            m_axPairs.push_back({uStart, static_cast<uint16_t>((uState >> 8) % kuStates)});
        }
    }
};

Scene const& GetScene()
{
    static Scene const s_xScene;
    return s_xScene;
}

void BM_TransitionSearch(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    Tolva_AnimLayer_AStar xSearch;
    for (auto _ : rxState)
    {
        unsigned int uTotal = 0;
        for (auto const& [uStart, uGoal] : rxScene.m_axPairs)
            uTotal += xSearch.Search(rxScene.m_xGraph, uStart, uGoal, {}) ? xSearch.GetPathLength() : 0;
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearches);
}
BENCHMARK(BM_TransitionSearch)->Unit(benchmark::kMillisecond);

// The baseline: textbook Dijkstra, stopping at the goal, with lazy deletion.
void BM_PlainDijkstra(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    Tolva_Animation_Layer_Graph const& rxGraph = rxScene.m_xGraph;
    std::vector<float> afCost(kuStates);
    std::vector<uint16_t> auParent(kuStates);
    using Entry = std::pair<float, uint16_t>;
    for (auto _ : rxState)
    {
        unsigned int uTotal = 0;
        for (auto const& [uStart, uGoal] : rxScene.m_axPairs)
        {
            std::fill(afCost.begin(), afCost.end(), 1e30f);
            std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> xOpen;
            afCost[uStart] = 0.0f;
            auParent[uStart] = 0xFFFF;
            xOpen.push({0.0f, uStart});
            while (!xOpen.empty())
            {
                auto const [fCost, uNode] = xOpen.top();
                xOpen.pop();
                if (fCost != afCost[uNode])
                    continue;
                if (uNode == uGoal)
                {
                    for (uint16_t uAt = uNode; uAt != 0xFFFF; uAt = auParent[uAt])
                        ++uTotal;
                    break;
                }
                Tolva_Animation_Layer_State const& rxNode = rxGraph.m_xStates[uNode];
                if (rxNode.m_uFirstLink == 0xFFFF)
                    continue;
                for (unsigned int uLink = rxNode.m_uFirstLink; uLink <= rxNode.m_uLastLink; ++uLink)
                {
                    Tolva_Animation_Layer_Link const& rxLink = rxGraph.m_xLinks[uLink];
                    float const fNew = fCost + rxLink.m_fCost;
                    uint16_t const uTarget = static_cast<uint16_t>(rxLink.m_iTarget);
                    if (fNew < afCost[uTarget])
                    {
                        afCost[uTarget] = fNew;
                        auParent[uTarget] = uNode;
                        xOpen.push({fNew, uTarget});
                    }
                }
            }
        }
        benchmark::DoNotOptimize(uTotal);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearches);
}
BENCHMARK(BM_PlainDijkstra)->Unit(benchmark::kMillisecond);
} // namespace bench_animation_layers

BENCHMARK_MAIN();
