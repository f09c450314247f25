// The k-d tree's radius query: 20,000 points scattered over a 200 x 20 x 200
// m block (the spread of a level's AI nodes), 1,000 queries of 8 m around
// points of the same block, each answer counted. The baseline is Debian's
// nanoflann (libnanoflann-dev, installed by scripts/bench.sh) over the same
// points, its default leaf size, asked through a result set that only counts
// (no list of answers, no sort), so both do the same work: every point within
// the range, inclusive on both sides. Items are queries.
//
// One thread. Kept: Tolva_KDTree within 1.5x of nanoflann. Measured (cores
// 6-9, medians of 3): 1,594 us against 1,800 us (0.89x), 44,090 points found
// by each (before the buckets, 2,358 us against 1,808 us). nanoflann's leaves
// hold ten points and its cells prune by their whole box; the engine's tree
// holds one point a slot, walks in the order its callers keep, prunes far
// cells by their whole box too and tests its lowest six levels a bucket of
// 63 slots at a time.
#include "Tolva/Independent/AI/Tolva_KDTree.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#if TOLVA_BENCH_HAVE_NANOFLANN
#include <nanoflann.hpp>
#endif

namespace bench_kdtree
{
constexpr unsigned int kuPoints = 20000;
constexpr unsigned int kuQueries = 1000;
constexpr float kfRange = 8.0f;

struct Scene
{
    std::vector<Tolva_KDTree::Entry> xPoints;
    std::vector<Tolva_Vector_3> xCentres;
    Scene()
    {
        uint32_t uState = 12345u;
        auto const Next = [&uState](float fScale) {
            uState = uState * 1664525u + 1013904223u;
            return static_cast<float>(uState >> 8) * (fScale / 16777216.0f);
        };
        for (unsigned int u = 0; u < kuPoints; ++u)
            xPoints.push_back({{Next(200.0f), Next(20.0f), Next(200.0f)}, 100u + u, 0});
        for (unsigned int u = 0; u < kuQueries; ++u)
            xCentres.push_back({Next(200.0f), Next(20.0f), Next(200.0f)});
    }
};

Scene const& GetScene()
{
    static Scene const s_xScene;
    return s_xScene;
}

void BM_TolvaKDTree(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    Tolva_KDTree xTree;
    xTree.Build(rxScene.xPoints);
    uint64_t uFound = 0;
    for (auto _ : rxState)
    {
        uFound = 0;
        for (Tolva_Vector_3 const& rxCentre : rxScene.xCentres)
            xTree.FindAllInRange(rxCentre, kfRange, [&uFound](Tolva_KDTree::Entry const&) { ++uFound; });
        benchmark::DoNotOptimize(uFound);
    }
    rxState.counters["found"] = static_cast<double>(uFound);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuQueries);
}
BENCHMARK(BM_TolvaKDTree)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_NANOFLANN
// nanoflann's adaptor over the same points.
struct Cloud
{
    std::vector<Tolva_KDTree::Entry> const& rxPoints;
    size_t kdtree_get_point_count() const { return rxPoints.size(); }
    float kdtree_get_pt(size_t uIndex, size_t uDim) const
    {
        return rxPoints[uIndex].m_xPosition[static_cast<int>(uDim)];
    }
    template <class TBox>
    bool kdtree_get_bbox(TBox&) const
    {
        return false;
    }
};

// Counts every point within the squared range (inclusive, as the engine's).
struct CountingResultSet
{
    using DistanceType = float;
    using IndexType = uint32_t;
    float fRadiusSqd;
    uint64_t& ruCount;
    bool full() const { return true; }
    float worstDist() const { return fRadiusSqd; }
    bool addPoint(float fDistanceSqd, uint32_t)
    {
        if (fDistanceSqd <= fRadiusSqd)
            ++ruCount;
        return true;
    }
};

void BM_Nanoflann(benchmark::State& rxState)
{
    Scene const& rxScene = GetScene();
    Cloud const xCloud{rxScene.xPoints};
    using Index = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3, uint32_t>;
    Index xIndex(3, xCloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    xIndex.buildIndex();
    uint64_t uFound = 0;
    for (auto _ : rxState)
    {
        uFound = 0;
        for (Tolva_Vector_3 const& rxCentre : rxScene.xCentres)
        {
            float const afCentre[3] = {rxCentre.x, rxCentre.y, rxCentre.z};
            CountingResultSet xResult{kfRange * kfRange, uFound};
            xIndex.findNeighbors(xResult, afCentre, nanoflann::SearchParams());
        }
        benchmark::DoNotOptimize(uFound);
    }
    rxState.counters["found"] = static_cast<double>(uFound);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuQueries);
}
BENCHMARK(BM_Nanoflann)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_kdtree

BENCHMARK_MAIN();
