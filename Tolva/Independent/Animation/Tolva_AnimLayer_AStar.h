#pragma once
// Tolva_AnimLayer_AStar: the transition search of the layer system. Finds
// the cheapest chain of links from a layer's current state to the state it
// should be in (or to any state of a sequence's target array).
//
// The search is uniform-cost (no estimate). Its order is fixed, because two
// machines must plan the same path: the cheapest open node is expanded
// first and, among open nodes of equal cost, the one (re)inserted last; a
// node takes a new parent only for a strictly lower cost. The open list is a
// binary heap keyed on (cost, insertion number), which gives exactly that
// order; a re-inserted node leaves its stale entry behind, skipped when it
// surfaces.
//
// Link costs come from data: negative and NaN costs are taken as 0 (they
// would otherwise let the search lower costs round a cycle for ever).
//
// Threads: one search object per thread; the graph is only read. The node
// and heap arrays are kept between searches, so a warm searcher does not
// allocate.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"

#include <cstdint>
#include <vector>

// The path of one layer: index 0 the state blending out (0xFFFF when none),
// 1 the current state, 2 to 18 the next states nearest first, 19 the
// desired state.
struct Tolva_Animation_Layer_Data
{
    static constexpr unsigned int kuNumStates = 20;
    static constexpr unsigned int kuDesired = 19;
    uint16_t m_auStates[kuNumStates] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                        0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    unsigned int m_uGraphIndex = 0;

    void Reset() { *this = Tolva_Animation_Layer_Data(); }
    uint16_t GetCurrent() const { return m_auStates[1]; }
    uint16_t GetNext() const { return m_auStates[2]; }
    uint16_t GetDesired() const { return m_auStates[kuDesired]; }
    // Indices 2 to 19 (the planned path and the desired state).
    void SetPath(uint16_t uState)
    {
        for (unsigned int u = 2; u < kuNumStates; ++u)
            m_auStates[u] = uState;
    }
};

class Tolva_AnimLayer_AStar
{
public:
    static constexpr unsigned int kuMaxPath = 32;

    // What the search sees of the handler: its property values (one per
    // lookup key, null when it has none) and the sequence manager's exit hash.
    struct Context
    {
        int16_t const* m_piPropertyValues = nullptr;
        unsigned int m_uNumPropertyValues = 0;
        unsigned int m_uSequenceExitHash = 0;
    };

    // From uStart to uGoal. False when the goal cannot be reached (or either
    // state lies outside the graph).
    bool Search(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart, uint16_t uGoal, Context const& rxContext);
    // From uStart to any state of rxTargets.
    bool SearchMultiple(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart, Tolva_AnimLayer_TargetArray const& rxTargets,
                        Context const& rxContext);

    // The path found, from the start end: when the chain is longer than 32
    // states the 32 nearest the start are kept (the layer then re-plans as
    // it goes, and never jumps to a state it has no link to).
    unsigned int GetPathLength() const { return m_uPathLength; }
    uint16_t GetPathNode(unsigned int u) const { return m_auPath[u]; }
    uint16_t GetGoalReached() const { return m_uGoalReached; }
    bool StartIsSequence() const { return m_uStartSequenceHash != 0; }

    // Writes the path into the layer data: index 1 onward the path from the
    // start, the rest the goal reached.
    void WritePath(Tolva_Animation_Layer_Data& rxData) const;

    // Link costs as the search uses them.
    static float ClampCost(float fCost) { return fCost > 0.0f ? fCost : 0.0f; }

private:
    struct Node
    {
        float m_fCost;
        uint32_t m_uStamp; // insertion number of the node's live heap entry
        uint16_t m_uParent;
    };
    struct Entry
    {
        float m_fCost;
        uint32_t m_uStamp;
        uint16_t m_uNode;
    };

    bool Run(Tolva_Animation_Layer_BaseGraph const& rxGraph, uint16_t uStart, uint16_t const* puGoals, unsigned int uNumGoals,
             Context const& rxContext);
    void Push(uint16_t uNode, float fCost);

    std::vector<Node> m_axNodes;
    std::vector<Entry> m_axHeap;
    uint32_t m_uStamp = 0;
    uint16_t m_auPath[kuMaxPath] = {};
    unsigned int m_uPathLength = 0;
    uint16_t m_uGoalReached = 0xFFFF;
    unsigned int m_uStartSequenceHash = 0;
};
