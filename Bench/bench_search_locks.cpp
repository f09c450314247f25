// The searchers' cover-point locks: 200 searchers scattered over a 200 x 20
// x 200 m block each lock the cover points within 10 m of them (5,000 cover
// points over the block, one in seven occupied, those facing a searcher
// giving it cover) that are free, unlocked, ahead of it and give it no
// cover, as ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints does
// through its world's cover-point visit (an engine k-d tree over the points
// here). The baseline asks Debian's nanoflann (libnanoflann-dev, installed
// by scripts/bench.sh) radiusSearch for the same points, unsorted, and runs
// the same filter and the same lock registration. Argument 0: the lock space
// is emptied at the start of every pass (every point found is locked anew);
// 1: the steady frames of a moving search, where the points are locked
// already and every pass only asks. Items are searchers.
//
// One thread. Target: within 1.2x of the baseline. Measured (cores 6-9,
// medians of 3): locking anew 783 us against 765 us (1.02x), steady 240 us
// against 240 us (1.00x). Before, 14,878 us against 14,467 us and 505 us
// against 228 us (2.2x): the lock space rebuilt its tree after each of the
// 415 registrations (now locks registered since the last build are asked
// one by one until there are more than 32), and the engine's k-d tree
// walked one point a slot down every level (now its lowest six levels are
// tested a bucket at a time).
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_AggressiveSearch_World.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Aggressive_Search.h"
#include "Tolva/Independent/AI/Tolva_KDTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#if TOLVA_BENCH_HAVE_NANOFLANN
#include <nanoflann.hpp>
#endif

namespace bench_search_locks
{
constexpr unsigned int kuPoints = 5000;
constexpr unsigned int kuSearchers = 200;
constexpr unsigned int kuFirstSearcher = 1;

// The cover points, the searchers and the world that shows them.
class Scene final : public ZT_AggressiveSearch_World
{
public:
    Scene()
    {
        uint32_t uState = 2468u;
        auto const Next = [&uState](float fScale) {
            uState = uState * 1664525u + 1013904223u;
            return static_cast<float>(uState >> 8) * (fScale / 16777216.0f);
        };
        for (unsigned int u = 0; u < kuPoints; ++u)
        {
            m_axEntries.push_back({{Next(200.0f), Next(20.0f), Next(200.0f)}, 100u + u, 56});
            float const fAngle = Next(6.2831853f);
            m_axFacing.push_back({std::cos(fAngle), 0.0f, std::sin(fAngle)});
        }
        for (unsigned int u = 0; u < kuSearchers; ++u)
        {
            m_axAt.push_back({Next(200.0f), Next(20.0f), Next(200.0f)});
            float const fAngle = Next(6.2831853f);
            m_axForward.push_back({std::cos(fAngle), 0.0f, std::sin(fAngle)});
        }
        m_xTree.Build(m_axEntries);
    }
    // The cover point at entry uIndex as a searcher at rxFrom sees it.
    CoverPoint PointFor(unsigned int uIndex, Tolva_Vector_3 const& rxFrom) const
    {
        Tolva_Vector_3 const& rxAt = m_axEntries[uIndex].m_xPosition;
        return CoverPoint{rxAt, true, uIndex % 7 == 0, m_axFacing[uIndex].Dot(rxFrom - rxAt) > 0.0f};
    }
    Tolva_Vector_3 GetPosition(unsigned int uOwner) const override { return m_axAt[uOwner - kuFirstSearcher]; }
    Tolva_Vector_3 GetForward(unsigned int uOwner) const override { return m_axForward[uOwner - kuFirstSearcher]; }
    void LockAttractors(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float) override {}
    bool IsAttractorNear(Tolva_Vector_3 const&, float) const override { return false; }
    void VisitCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, void* pContext,
                          bool (*pfVisit)(void*, CoverPoint const&)) const override
    {
        m_xTree.FindAllInRange(rxPosition, fRadius, [&](Tolva_KDTree::Entry const& rxEntry) {
            pfVisit(pContext, PointFor(rxEntry.m_uGuid - 100u, rxPosition));
        });
    }

    std::vector<Tolva_KDTree::Entry> m_axEntries;
    std::vector<Tolva_Vector_3> m_axFacing;
    std::vector<Tolva_Vector_3> m_axAt;
    std::vector<Tolva_Vector_3> m_axForward;
    Tolva_KDTree m_xTree;
};

Scene& GetScene()
{
    static Scene s_xScene;
    return s_xScene;
}

void BM_LockNearbySearchPoints(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    ZT_AggressiveSearch_World::Install(&rxScene);
    ZT_LockSpace::Initialise();
    unsigned int uLocks = 0;
    bool const bSteady = rxState.range(0) != 0;
    for (unsigned int u = 0; bSteady && u < kuSearchers; ++u)
        ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(kuFirstSearcher + u);
    for (auto _ : rxState)
    {
        if (!bSteady)
            ZT_LockSpace::Reset();
        for (unsigned int u = 0; u < kuSearchers; ++u)
            ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(kuFirstSearcher + u);
        uLocks = ZT_LockSpace::GetNumLocks();
        benchmark::DoNotOptimize(uLocks);
    }
    rxState.counters["locks"] = static_cast<double>(uLocks);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearchers);
    ZT_LockSpace::Shutdown();
    ZT_AggressiveSearch_World::Install(nullptr);
}
BENCHMARK(BM_LockNearbySearchPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

#if TOLVA_BENCH_HAVE_NANOFLANN
struct Cloud
{
    std::vector<Tolva_KDTree::Entry> const& rxPoints;
    size_t kdtree_get_point_count() const { return rxPoints.size(); }
    float kdtree_get_pt(size_t uIndex, size_t uDim) const { return rxPoints[uIndex].m_xPosition[static_cast<int>(uDim)]; }
    template <class TBox>
    bool kdtree_get_bbox(TBox&) const
    {
        return false;
    }
};

void BM_NanoflannRadiusSearch(benchmark::State& rxState)
{
    Scene& rxScene = GetScene();
    Cloud const xCloud{rxScene.m_axEntries};
    using Index = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3, uint32_t>;
    Index xIndex(3, xCloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    xIndex.buildIndex();
    ZT_LockSpace::Initialise();
    std::vector<std::pair<uint32_t, float>> axFound;
    float const fRange = ZT_Behaviour_BTA_Aggressive_Search::kfLockRadius;
    unsigned int uLocks = 0;
    bool const bSteady = rxState.range(0) != 0;
    ZT_AggressiveSearch_World::Install(&rxScene);
    for (unsigned int u = 0; bSteady && u < kuSearchers; ++u)
        ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints(kuFirstSearcher + u);
    ZT_AggressiveSearch_World::Install(nullptr);
    for (auto _ : rxState)
    {
        if (!bSteady)
            ZT_LockSpace::Reset();
        for (unsigned int u = 0; u < kuSearchers; ++u)
        {
            unsigned int const uOwner = kuFirstSearcher + u;
            Tolva_Vector_3 const xAt = rxScene.GetPosition(uOwner);
            ZT_Behaviour_BTA_Aggressive_CoverLockingFunctor const xFunctor(uOwner, xAt, rxScene.GetForward(uOwner));
            float const afCentre[3] = {xAt.x, xAt.y, xAt.z};
            xIndex.radiusSearch(afCentre, fRange * fRange, axFound, nanoflann::SearchParams(32, 0.0f, false));
            for (std::pair<uint32_t, float> const& rxFound : axFound)
            {
                ZT_AggressiveSearch_World::CoverPoint const xPoint = rxScene.PointFor(rxFound.first, xAt);
                if (xFunctor.ShouldLock(xPoint.xPosition, xPoint.bCoverPointClass, xPoint.bOccupied, xPoint.bCoversSearcher, rxScene))
                    ZT_LockSpace::RegisterLockWithLifetime(xPoint.xPosition, uOwner, 1, ZT_Behaviour_BTA_Aggressive_Search::kfLockLifetime,
                                                           ZT_LockSpace::GetLockSizeStandard());
            }
        }
        uLocks = ZT_LockSpace::GetNumLocks();
        benchmark::DoNotOptimize(uLocks);
    }
    rxState.counters["locks"] = static_cast<double>(uLocks);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuSearchers);
    ZT_LockSpace::Shutdown();
}
BENCHMARK(BM_NanoflannRadiusSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
#endif
} // namespace bench_search_locks

BENCHMARK_MAIN();
