// One choose-node evaluation over 2,000 location nodes: gathering through
// the node k-d tree (every node in range), a range grade, a direction grade
// and a random rejection of one in five, then a top-5 pick. The baseline is
// the hand-written loop a programmer would write for the same choice: a
// std::vector of plain structs (guid, position, availability), the same
// tests on each, the same draws from the shared generator, the same sort
// and pick. Items are candidates evaluated.
#include "Bench/bench_ChooseNodeItems.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_ChooseNode.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_ChooseNode.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr unsigned int kuNodes = 2000;
constexpr unsigned int kuFirstGuid = 20000;
constexpr float kfRange = 200.0f;
constexpr float kfBandMinimum = 0.0f;
// Smaller than kfRange, so in the plain loop a node 180 away passes the range test and is then
// dropped by the band.
constexpr float kfBandMaximum = 150.0f;
constexpr float kfRejection = 0.2f;
constexpr unsigned int kuTopX = 5;

using namespace bench_ChooseNodeItems;

// Member order matters: xNode is built from xBrain, and members are destroyed in reverse, so the
// record and brain outlive the node that was given them.
struct Scene
{
    PlacedNodes<Tolva_ServerEntity_Node> xPlaced{kuNodes, kuFirstGuid, [](Tolva_ServerEntity_Node&, unsigned int) {}};
    Kovo_BehaviourParams_BTA_ChooseNode xRecord;
    Kovo_Brain xBrain{nullptr};
    Kovo_Behaviour_BTA_ChooseNode xNode{xBrain};

    Scene()
    {
        Kovo_ChooseNode_Settings& rxSettings = xRecord.m_xSettings;
        rxSettings.m_xRange = Kovo_MetaValue::MakeLiteral(kfRange);
        rxSettings.m_xCentre = Literal(Tolva_Any_Type(Tolva_Vector_3(50.0f, 0.0f, 50.0f)));
        AddRangeAndDirection(rxSettings, kfBandMinimum, kfBandMaximum);
        AddRejection(rxSettings, kfRejection);
        SetTopX(rxSettings, kuTopX);
        // Comes last because it receives the address of the record, whose settings the lines above
        // fill in.
        xNode.HandleParams(&xRecord);
    }
};

void BM_ChooseNodeEvaluation(benchmark::State& rxState)
{
    Scene xScene;
    // Seeded after the scene is built, so draws made during construction could not shift the
    // sequence. The baseline uses the same seeds. Neither side reseeds between iterations, so the
    // random rejections vary from pass to pass.
    Tolva_Random::s_xSharedGenerator.Seed(1u, 2u);
    unsigned int uChosen = 0;
    for (auto _ : rxState)
    {
        Kovo_ChooseNode_Choice xChoice;
        if (Kovo_ChooseNode_Evaluate(xScene.xNode, xScene.xRecord.m_xSettings, xChoice))
            uChosen += xChoice.m_uGuid;
        benchmark::DoNotOptimize(uChosen);
    }
    // Counts all placed nodes, including those dropped early, so both rows' rates share one unit.
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuNodes);
}
BENCHMARK(BM_ChooseNodeEvaluation);

// The baseline.
struct PlainNode
{
    unsigned int m_uGuid;
    Tolva_Vector_3 m_xPosition;
    bool m_bAvailable;
};

struct PlainCandidate
{
    unsigned int m_uGuid;
    float m_fTotal;
};

void BM_PlainLoop(benchmark::State& rxState)
{
    std::vector<PlainNode> xNodes;
    xNodes.reserve(kuNodes);
    for (unsigned int u = 0; u < kuNodes; ++u)
        xNodes.push_back({kuFirstGuid + u, NodePosition(u), true});
    // Has to equal the centre set in Scene, as the two are written out separately.
    Tolva_Vector_3 const xCentre(50.0f, 0.0f, 50.0f);
    Tolva_Vector_3 const xDirection(0.0f, 0.0f, 1.0f);
    float const fSpread = 3.1415927f;
    Tolva_Random::s_xSharedGenerator.Seed(1u, 2u);
    std::vector<PlainCandidate> xCandidates;
    xCandidates.reserve(kuNodes);
    unsigned int uChosen = 0;
    for (auto _ : rxState)
    {
        // Clearing keeps the capacity reserved above, so the timed loop does not allocate for
        // candidates.
        xCandidates.clear();
        for (PlainNode const& rxNode : xNodes)
        {
            Tolva_Vector_3 const xOffset = rxNode.m_xPosition - xCentre;
            float const fDistanceSqd = xOffset.MagnitudeSqd();
            if (!rxNode.m_bAvailable || fDistanceSqd > kfRange * kfRange)
                continue;
            float const fDistance = std::sqrt(fDistanceSqd);
            // A distance of 37.5 gives 0.25 and so a grade of 0.75; one of exactly 150 gives 1 and
            // stays in with a grade of 0.
            float const fT = (fDistance - kfBandMinimum) / (kfBandMaximum - kfBandMinimum);
            if (fT < 0.0f || fT > 1.0f)
                continue;
            float fTotal = 1.0f - fT;
            // A node at the centre has no direction to grade and would divide by zero, so it keeps
            // its range grade alone.
            if (fDistance >= 1.0e-4f)
            {
                // Rounding can push the cosine just past 1, where acos returns NaN, and a NaN
                // total would break the ordering std::sort relies on. Straight ahead adds 1, a
                // right angle 0.5, directly behind 0.
                float const fAngle = std::acos(std::clamp(xOffset.Dot(xDirection) / fDistance, -1.0f, 1.0f));
                fTotal += 1.0f - fAngle / fSpread;
            }
            // Drawn after the other tests, so only nodes that passed them use up a random number;
            // moving this up would change the sequence of draws.
            if (Tolva_Random::s_xSharedGenerator.GetUnitFloat() <= kfRejection)
                continue;
            xCandidates.push_back({rxNode.m_uGuid, fTotal});
        }
        std::sort(xCandidates.begin(), xCandidates.end(),
                  [](PlainCandidate const& a, PlainCandidate const& b) { return a.m_fTotal > b.m_fTotal; });
        // Fewer than five survivors shrink the pick to what is there, and with none both the draw
        // and the indexing are skipped.
        unsigned int const uTop = std::min<unsigned int>(kuTopX, static_cast<unsigned int>(xCandidates.size()));
        if (uTop > 0)
            uChosen += xCandidates[Tolva_Random::s_xSharedGenerator.GetIntBelow(uTop)].m_uGuid;
        benchmark::DoNotOptimize(uChosen);
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuNodes);
}
BENCHMARK(BM_PlainLoop);
} // namespace

BENCHMARK_MAIN();
