// The irradiance solution's six-nearest search over a baked solution of
// 100,000 samples (a level-sized volume, 200 x 40 x 200 m, samples denser
// near the ground), against a scan of every sample keeping the six nearest.
// Both answer the same queries; each reports the sum of the distances found
// as a counter, so the two can be checked to agree.
//   KdTree:   Tolva_GI_Solution_Handler::FindNearest;
//   Scan:     every node's squared distance, the six smallest kept.
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_GI_Solution_Handler.h"
#include "Tools/GISolution/Tolva_GI_SolutionBuilder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace bench_gi_nearest
{
constexpr size_t kuSamples = 100000;
constexpr size_t kuQueries = 1024;

struct Solution
{
    Tolva_GI_Solution_Handler xHandler;
    std::vector<Tolva_GI_SampleNode> axNodes;
    std::vector<Tolva_Vector_3> axQueries;

    Solution()
    {
        std::mt19937 xRandom(2026u);
        std::uniform_real_distribution<float> xAcross(-100.0f, 100.0f);
        std::exponential_distribution<float> xHeight(0.15f);
        std::vector<Tolva_GI_SampleNode> axSamples(kuSamples, Tolva_GI_SampleNode{});
        for (Tolva_GI_SampleNode& rx : axSamples)
        {
            rx.m_afPosition[0] = xAcross(xRandom);
            rx.m_afPosition[1] = std::min(xHeight(xRandom), 40.0f);
            rx.m_afPosition[2] = xAcross(xRandom);
        }
        axNodes = Tolva_GI_SolutionBuilder::Build(axSamples);
        xHandler.SetNodes(std::vector<Tolva_GI_SampleNode>(axNodes));
        for (size_t u = 0; u < kuQueries; ++u)
            axQueries.emplace_back(xAcross(xRandom), std::min(xHeight(xRandom), 40.0f) + 1.0f, xAcross(xRandom));
    }
};

Solution const& Get()
{
    static Solution const s_xSolution;
    return s_xSolution;
}

void KdTree(benchmark::State& rxState)
{
    Solution const& rx = Get();
    double dSum = 0.0;
    size_t uQuery = 0;
    for (auto _ : rxState)
    {
        uint32_t auNodes[6];
        float afDistance[6];
        unsigned int const uHeld = rx.xHandler.FindNearest(rx.axQueries[uQuery], auNodes, afDistance);
        for (unsigned int u = 0; u < uHeld; ++u)
            dSum += afDistance[u];
        benchmark::DoNotOptimize(auNodes);
        uQuery = (uQuery + 1) % kuQueries;
    }
    rxState.counters["distance_sum_per_query"] = dSum / double(rxState.iterations());
}
BENCHMARK(KdTree);

void Scan(benchmark::State& rxState)
{
    Solution const& rx = Get();
    double dSum = 0.0;
    size_t uQuery = 0;
    for (auto _ : rxState)
    {
        Tolva_Vector_3 const& xPoint = rx.axQueries[uQuery];
        float afBest[6] = {1e30f, 1e30f, 1e30f, 1e30f, 1e30f, 1e30f};
        for (size_t u = 1; u < rx.axNodes.size(); ++u)
        {
            float const* const pf = rx.axNodes[u].m_afPosition;
            float const fX = pf[0] - xPoint.x, fY = pf[1] - xPoint.y, fZ = pf[2] - xPoint.z;
            float const fDistance = fX * fX + fY * fY + fZ * fZ;
            if (fDistance < afBest[5])
            {
                int i = 5;
                for (; i > 0 && afBest[i - 1] > fDistance; --i)
                    afBest[i] = afBest[i - 1];
                afBest[i] = fDistance;
            }
        }
        for (float f : afBest)
            dSum += f;
        benchmark::DoNotOptimize(afBest);
        uQuery = (uQuery + 1) % kuQueries;
    }
    rxState.counters["distance_sum_per_query"] = dSum / double(rxState.iterations());
}
BENCHMARK(Scan);
}  // namespace bench_gi_nearest

BENCHMARK_MAIN();
