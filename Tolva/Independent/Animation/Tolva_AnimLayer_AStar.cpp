/*
 * Finds the cheapest route through a graph of animation states by expanding the cheapest open node
 * first, with no estimate of the remaining distance. Search and SearchMultiple both go through
 * Run, which leaves the path and the goal reached in members; WritePath then copies them into the
 * layer data. Nodes, heap and results are reused between runs, so one object serves one search at
 * a time, and a result lasts until the next run.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"

#include <algorithm>

namespace Tolva_AnimLayer_AStar_Local
{
namespace
{
constexpr float kfUnreached = 1e30f;

struct EntryOrder
{
    // std heap functions keep the greatest element on top: "greater" here is
    // the node to expand first: lower cost, then later insertion.
    template <class E>
    bool operator()(E const& rxA, E const& rxB) const
    {
        if (rxA.m_fCost != rxB.m_fCost)
            return rxA.m_fCost > rxB.m_fCost;
        return rxA.m_uStamp < rxB.m_uStamp;
    }
};
} // namespace
} // namespace Tolva_AnimLayer_AStar_Local

using namespace Tolva_AnimLayer_AStar_Local;

// Entries already in the heap are never updated. A node that gets cheaper is pushed again under a
// new stamp, and the stamp kept in the node marks which entry is current.
void Tolva_AnimLayer_AStar::Push(uint16_t uNode, float fCost)
{
    Node& rxNode = m_axNodes[uNode];
    rxNode.m_fCost = fCost;
    rxNode.m_uStamp = ++m_uStamp;
    m_axHeap.push_back(Entry{fCost, m_uStamp, uNode});
    std::push_heap(m_axHeap.begin(), m_axHeap.end(), EntryOrder());
}

bool Tolva_AnimLayer_AStar::Search(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart, uint16_t uGoal,
                                   Context const& rxContext)
{
    return Run(rxGraph, uStart, &uGoal, 1, rxContext);
}

// With no targets it returns false before Run, so the previous path and goal remain in the
// members.
bool Tolva_AnimLayer_AStar::SearchMultiple(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart,
                                           Tolva_AnimLayer_TargetArray const& rxTargets, Context const& rxContext)
{
    unsigned int const uCount = std::min(rxTargets.m_uCount, Tolva_AnimLayer_TargetArray::kuMax);
    return uCount && Run(rxGraph, uStart, rxTargets.m_auStates, uCount, rxContext);
}

bool Tolva_AnimLayer_AStar::Run(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart, uint16_t const* puGoals,
                                unsigned int uNumGoals, Context const& rxContext)
{
    // Results are reset before the first check, so a failed run leaves an empty path and 0xFFFF as
    // the goal. The same value marks a node without a parent.
    m_uPathLength = 0;
    m_uGoalReached = 0xFFFF;
    m_uStartSequenceHash = 0;
    unsigned int const uNumStates = rxGraph.m_xStates.GetCount();
    if (uNumStates == 0 || uStart >= uNumStates)
        return false;
    Tolva_Animation_Layer_State const* const pxStates = &rxGraph.m_xStates[0];
    // Null for a graph without links; the uLastLink test below then skips each state before
    // pxLinks is used.
    Tolva_Animation_Layer_Link const* const pxLinks = rxGraph.m_xLinks.GetCount() ? &rxGraph.m_xLinks[0] : nullptr;
    unsigned int const uNumLinks = rxGraph.m_xLinks.GetCount();

    m_axNodes.assign(uNumStates, Node{kfUnreached, 0, 0xFFFF});
    m_axHeap.clear();
    m_axHeap.reserve(uNumLinks + Tolva_AnimLayer_TargetArray::kuMax + 1);
    m_uStamp = 0;

    // From a sequence state every state standing for that sequence is an
    // equivalent start.
    Tolva_Animation_Layer_State const& rxStart = pxStates[uStart];
    Tolva_AnimLayer_TargetArray const* pxStartTargets = nullptr;
    if (rxStart.m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE && rxStart.m_uContentHash != 0)
    {
        m_uStartSequenceHash = rxStart.m_uContentHash;
        // Only a Tolva_Animation_Layer_Graph can list the states of a sequence. For other graphs
        // the cast gives null and the search starts from uStart alone.
        if (auto const* pxLayerGraph = dynamic_cast<Tolva_Animation_Layer_Graph const*>(&rxGraph))
            pxStartTargets = pxLayerGraph->FindSequence(m_uStartSequenceHash);
    }
    if (pxStartTargets && pxStartTargets->m_uCount)
    {
        unsigned int const uCount = std::min(pxStartTargets->m_uCount, Tolva_AnimLayer_TargetArray::kuMax);
        for (unsigned int u = 0; u < uCount; ++u)
            if (pxStartTargets->m_auStates[u] < uNumStates)
                Push(pxStartTargets->m_auStates[u], 0.0f);
    }
    else
        Push(uStart, 0.0f);

    while (!m_axHeap.empty())
    {
        std::pop_heap(m_axHeap.begin(), m_axHeap.end(), EntryOrder());
        // Copied, because pop_back destroys the heap's element.
        Entry const xEntry = m_axHeap.back();
        m_axHeap.pop_back();
        Node const& rxNode = m_axNodes[xEntry.m_uNode];
        // A node pushed at cost 5 and again at 3 has two entries; the one at 5 surfaces later with
        // an outdated stamp and is dropped here.
        if (xEntry.m_uStamp != rxNode.m_uStamp)
            continue; // superseded by a cheaper insertion
        uint16_t const uNode = xEntry.m_uNode;
        // Goals are tested when a node is taken out, not when it is first reached, so a cheaper
        // route can still replace the first one found. Among several goals the cheapest wins,
        // whatever its place in the list. A start that is also a goal gives a path of one state.
        for (unsigned int u = 0; u < uNumGoals; ++u)
        {
            if (puGoals[u] != uNode)
                continue;
            m_uGoalReached = uNode;
            // The chain from the goal back to the start; keep the start end.
            unsigned int uLength = 0;
            for (uint16_t uAt = uNode; uAt != 0xFFFF && uLength <= uNumStates; uAt = m_axNodes[uAt].m_uParent)
                ++uLength;
            // A route longer than kuMaxPath loses the states nearest the goal. If the limit were
            // 8, a route of 10 would skip 2; m_uGoalReached still names the real goal.
            unsigned int uSkip = uLength > kuMaxPath ? uLength - kuMaxPath : 0;
            m_uPathLength = uLength - uSkip;
            unsigned int uWrite = m_uPathLength;
            for (uint16_t uAt = uNode; uAt != 0xFFFF && uWrite; uAt = m_axNodes[uAt].m_uParent)
            {
                if (uSkip)
                {
                    --uSkip;
                    continue;
                }
                // Filled from the back because parents lead from goal to start, which puts the
                // start at index 0.
                m_auPath[--uWrite] = uAt;
            }
            return true;
        }

        Tolva_Animation_Layer_State const& rxState = pxStates[uNode];
        if (!rxState.HasLinks() || rxState.m_uLastLink >= uNumLinks)
            continue;
        bool const bSequence = rxState.m_uKind == Tolva_Animation_Layer_State::KIND_SEQUENCE;
        // A sequence other than the starting one can be a goal, tested above, but the search does
        // not pass through it.
        if (bSequence && rxState.m_uContentHash != m_uStartSequenceHash)
            continue;
        unsigned int uFirst = rxState.m_uFirstLink, uLast = rxState.m_uLastLink;
        if (rxState.m_uStateFlags & Tolva_Animation_Layer_State::FLAG_SELECTOR)
        {
            // Only the link the selector property names.
            int iValue = 0;
            if (rxContext.m_piPropertyValues && rxState.m_iSelectorKey >= 0 &&
                static_cast<unsigned int>(rxState.m_iSelectorKey) < rxContext.m_uNumPropertyValues)
                iValue = rxContext.m_piPropertyValues[rxState.m_iSelectorKey];
            // The value counts from the first link. With links 4 to 6, value 2 picks link 6, while
            // 3 or a negative value makes the state a dead end. Without a usable property the
            // value stays 0 and picks the first link.
            if (iValue < 0 || static_cast<unsigned int>(iValue) > uLast - uFirst)
                continue;
            uFirst = uLast = uFirst + static_cast<unsigned int>(iValue);
        }
        float const fCost = rxNode.m_fCost;
        for (unsigned int uLink = uFirst; uLink <= uLast; ++uLink)
        {
            Tolva_Animation_Layer_Link const& rxLink = pxLinks[uLink];
            // A sequence is left only by links whose exit hash matches the one in the context.
            if (bSequence && rxLink.m_uExitHash != rxContext.m_uSequenceExitHash)
                continue;
            int const iTarget = rxLink.m_iTarget;
            if (iTarget < 0 || static_cast<unsigned int>(iTarget) >= uNumStates)
                continue;
            float const fNew = fCost + ClampCost(rxLink.m_fCost);
            Node& rxTarget = m_axNodes[static_cast<unsigned int>(iTarget)];
            // Strictly less, so among routes of equal cost the one found first keeps its parent.
            if (fNew < rxTarget.m_fCost)
            {
                rxTarget.m_uParent = uNode;
                Push(static_cast<uint16_t>(iTarget), fNew);
            }
        }
    }
    return false;
}

// Slot 0 is left untouched and the path begins at slot 1, cut off if it exceeds the slots. The
// rest repeat the goal: with 6 slots and a path of 3, slots 1 to 3 hold the path and 4 and 5 the
// goal.
void Tolva_AnimLayer_AStar::WritePath(Tolva_Animation_Layer_Data& rxData) const
{
    unsigned int uIndex = 1;
    for (unsigned int u = 0; u < m_uPathLength && uIndex < Tolva_Animation_Layer_Data::kuNumStates; ++u)
        rxData.m_auStates[uIndex++] = m_auPath[u];
    while (uIndex < Tolva_Animation_Layer_Data::kuNumStates)
        rxData.m_auStates[uIndex++] = m_uGoalReached;
}
