// The game's choose-node evaluation over 2,000 placed oriented nodes: the
// game's object type gathers the location nodes within 30 m through the node
// k-d tree, then four score items grade them (a range band, a direction,
// the game's faces-towards item on each node's stored orientation, and a
// random rejection of one in five) before a top-5 pick.
//
// The baseline is the same choice written by hand over nanoflann's radius
// search (Debian's header-only libnanoflann-dev, installed by
// scripts/bench.sh): a std::vector of plain structs (guid, position,
// availability, the compressed orientation the node stores), the same
// tests and grades item by item in the same order, the same draws from a
// generator of the same kind, the same top-5 pick. Without nanoflann only
// the game's row runs. Items are placed nodes.
#include "Bench/bench_ChooseNodeItems.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/ChooseNode/ZT_ChooseNode_ScoreItems.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_OrientedNode.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <benchmark/benchmark.h>

#if TOLVA_BENCH_HAVE_NANOFLANN
#include <nanoflann.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuNodes = 2000;
constexpr unsigned int kuFirstGuid = 30000;
constexpr float kfGather = 30.0f;
constexpr float kfBandMinimum = 2.0f;
constexpr float kfBandMaximum = 30.0f;
constexpr float kfRejection = 0.2f;
constexpr unsigned int kuTopX = 5;
constexpr float kfPi = 3.14159265f;
Tolva_Vector_3 const kxCentre(50.0f, 0.0f, 50.0f);
Tolva_Vector_3 const kxTarget(80.0f, 0.0f, 20.0f);
// The direction item's way (bench_ChooseNodeItems).
Tolva_Vector_3 const kxDirection(0.0f, 0.0f, 1.0f);

using namespace bench_ChooseNodeItems;

Tolva_Quat NodeFacing(unsigned int u)
{
    // Turned about the vertical by a different angle each.
    float const fHalf = 0.5f * static_cast<float>((u * 73u) % 360u) * (kfPi / 180.0f);
    return Tolva_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
}

struct Scene
{
    PlacedNodes<Tolva_ServerNode_OrientedNode> xPlaced{
        kuNodes, kuFirstGuid, [](Tolva_ServerNode_OrientedNode& rxNode, unsigned int u) { rxNode.SetOrientation(NodeFacing(u)); }};
    Kovo_BehaviourParams_BTA_ChooseNode xRecord;
    Kovo_Brain xBrain{nullptr};
    Kovo_Behaviour_BTA_ChooseNode xNode{xBrain};

    Scene()
    {
        Kovo_ChooseNode_Settings& rxSettings = xRecord.m_xSettings;
        rxSettings.m_xRange = Kovo_MetaValue::MakeLiteral(kfGather);
        rxSettings.m_xCentre = Literal(Tolva_Any_Type(kxCentre));
        // The game's own object type (its location nodes), as its factory
        // makes it for a record.
        auto* pxObjectType = static_cast<ZT_ChooseNode_ScoreItem_ObjectType*>(
            ZT_ChooseNode_CreateScoreItem(Kovo_ChooseNode_ScoreItem::TYPE_OBJECT_TYPE));
        pxObjectType->m_uObjectType = Kovo_ChooseNode_ScoreItem_ObjectType::kuLocationNodes;
        rxSettings.SetObjectTypeItem(pxObjectType);
        AddRangeAndDirection(rxSettings, kfBandMinimum, kfBandMaximum);
        auto* pxFaces = new ZT_ChooseNode_ScoreItem_FacesTowards();
        pxFaces->m_xTarget = Literal(Tolva_Any_Type(kxTarget));
        rxSettings.AddScoreItem(pxFaces);
        AddRejection(rxSettings, kfRejection);
        SetTopX(rxSettings, kuTopX);
        xNode.HandleParams(&xRecord);
    }
};

void BM_GameChooseNode(benchmark::State& rxState)
{
    Scene xScene;
    xScene.xBrain.GetRandomGenerator().Seed(1u, 2u);
    unsigned int uChosen = 0;
    int64_t iPicks = 0;
    for (auto _ : rxState)
    {
        Kovo_ChooseNode_Choice xChoice;
        if (Kovo_ChooseNode_Evaluate(xScene.xNode, xScene.xRecord.m_xSettings, xChoice))
        {
            uChosen += xChoice.m_uGuid;
            ++iPicks;
        }
        benchmark::DoNotOptimize(uChosen);
    }
    // Both sides pick on every pass.
    rxState.counters["picks"] = benchmark::Counter(static_cast<double>(iPicks), benchmark::Counter::kAvgIterations);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuNodes);
}
BENCHMARK(BM_GameChooseNode);

#if TOLVA_BENCH_HAVE_NANOFLANN
struct PlainNode
{
    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
    unsigned int m_uOrientation;
    bool m_bAvailable;
};

struct PlainCandidate
{
    unsigned int m_uIndex;
    Tolva_Vector_3 m_xPosition;
    float m_fTotal;
};

struct Cloud
{
    std::vector<PlainNode> const* m_pxNodes;
    size_t kdtree_get_point_count() const { return m_pxNodes->size(); }
    float kdtree_get_pt(size_t uIndex, size_t uDim) const
    {
        Tolva_Vector_3 const& rxPosition = (*m_pxNodes)[uIndex].m_xPosition;
        return uDim == 0 ? rxPosition.x : (uDim == 1 ? rxPosition.y : rxPosition.z);
    }
    template <class Box> bool kdtree_get_bbox(Box&) const { return false; }
};

// The item-by-item pass of the evaluation: a grade below 0 drops the
// candidate (the last one takes its place).
template <class Grade> void ScorePass(std::vector<PlainCandidate>& rxCandidates, Grade const& fnGrade)
{
    size_t uCount = rxCandidates.size();
    for (size_t i = 0; i < uCount;)
    {
        float const fScore = fnGrade(rxCandidates[i]);
        if (fScore >= 0.0f)
        {
            rxCandidates[i].m_fTotal += fScore;
            ++i;
        }
        else
            rxCandidates[i] = rxCandidates[--uCount];
    }
    rxCandidates.resize(uCount);
}

void BM_NanoflannLoop(benchmark::State& rxState)
{
    std::vector<PlainNode> xNodes;
    xNodes.reserve(kuNodes);
    for (unsigned int u = 0; u < kuNodes; ++u)
        xNodes.push_back({kuFirstGuid + u, NodePosition(u), Tolva_ServerNode_OrientedNode::Compress(NodeFacing(u)), true});
    Cloud xCloud{&xNodes};
    using Index = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud>, Cloud, 3, uint32_t>;
    Index xIndex(3, xCloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
    xIndex.buildIndex();
    Tolva_RandomGenerator xRandom(1u, 2u);
    std::vector<std::pair<uint32_t, float>> xMatches;
    std::vector<PlainCandidate> xCandidates;
    xCandidates.reserve(kuNodes);
    float const afCentre[3] = {kxCentre.x, kxCentre.y, kxCentre.z};
    unsigned int uChosen = 0;
    int64_t iPicks = 0, iGathered = 0, iKept = 0;
    for (auto _ : rxState)
    {
        xMatches.clear();
        xIndex.radiusSearch(afCentre, kfGather * kfGather, xMatches, nanoflann::SearchParams(32, 0.0f, false));
        xCandidates.clear();
        for (auto const& rxMatch : xMatches)
            if (xNodes[rxMatch.first].m_bAvailable)
                xCandidates.push_back({rxMatch.first, xNodes[rxMatch.first].m_xPosition, 0.0f});
        ScorePass(xCandidates, [](PlainCandidate const& rxCandidate) {
            float const fT = ((rxCandidate.m_xPosition - kxCentre).Magnitude() - kfBandMinimum) / (kfBandMaximum - kfBandMinimum);
            return fT >= 0.0f && fT <= 1.0f ? 1.0f - fT : -1.0f;
        });
        ScorePass(xCandidates, [](PlainCandidate const& rxCandidate) {
            Tolva_Vector_3 const xOffset = rxCandidate.m_xPosition - kxCentre;
            float const fLength = xOffset.Magnitude();
            if (fLength < 1.0e-4f)
                return 0.0f;
            return 1.0f - std::acos(std::clamp(xOffset.Dot(kxDirection) / fLength, -1.0f, 1.0f)) / kfPi;
        });
        ScorePass(xCandidates, [&xNodes](PlainCandidate const& rxCandidate) {
            Tolva_Matrix_3x3 xAxes;
            Tolva_ServerNode_OrientedNode::Decompress(xNodes[rxCandidate.m_uIndex].m_uOrientation).ToMatrix(xAxes);
            Tolva_Vector_3 xWay = kxTarget - rxCandidate.m_xPosition;
            xWay.y = 0.0f;
            xWay.Normalise();
            return std::max(xWay.Dot(xAxes.GetColumn(2)), 0.0f);
        });
        ScorePass(xCandidates, [&xRandom](PlainCandidate const&) { return xRandom.GetUnitFloat() <= kfRejection ? -1.0f : 1.0f; });
        unsigned int const uTop = std::min<unsigned int>(kuTopX, static_cast<unsigned int>(xCandidates.size()));
        std::sort(xCandidates.begin(), xCandidates.end(),
                  [](PlainCandidate const& a, PlainCandidate const& b) { return a.m_fTotal > b.m_fTotal; });
        if (uTop > 0)
        {
            uChosen += xNodes[xCandidates[xRandom.GetIntBelow(uTop)].m_uIndex].m_uGuid;
            ++iPicks;
        }
        iKept += static_cast<int64_t>(xCandidates.size());
        iGathered += static_cast<int64_t>(xMatches.size());
        benchmark::DoNotOptimize(uChosen);
    }
    rxState.counters["picks"] = benchmark::Counter(static_cast<double>(iPicks), benchmark::Counter::kAvgIterations);
    rxState.counters["gathered"] = benchmark::Counter(static_cast<double>(iGathered), benchmark::Counter::kAvgIterations);
    rxState.counters["kept"] = benchmark::Counter(static_cast<double>(iKept), benchmark::Counter::kAvgIterations);
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuNodes);
}
BENCHMARK(BM_NanoflannLoop);
#endif
} // namespace

BENCHMARK_MAIN();
