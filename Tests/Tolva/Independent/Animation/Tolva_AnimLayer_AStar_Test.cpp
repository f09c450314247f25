/*
 * Builds small layer graphs with AddStates and SetLinks, runs a search over them and compares the
 * nodes found, either directly through Path or after WritePath has copied them into layer data.
 * What a search needs beyond the graph comes in through a Context: property values for selector
 * states and an exit hash for sequence states. Some tests reuse one search object, so a result has
 * to be read before the next search.
 */
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"

#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tolva_animlayer_astar_test
{
using namespace Tolva_TestLayerGraphs;
using State = Tolva_Animation_Layer_State;

// Copies the nodes out start first, so a whole path can be compared in one check.
std::vector<uint16_t> Path(Tolva_AnimLayer_AStar const& rxSearch)
{
    std::vector<uint16_t> auPath;
    for (unsigned int u = 0; u < rxSearch.GetPathLength(); ++u)
        auPath.push_back(rxSearch.GetPathNode(u));
    return auPath;
}

// Links each state only to the next, so there is a single path from state 0 and its node u is
// state u.
Tolva_Animation_Layer_Graph Chain(unsigned int uStates)
{
    Tolva_Animation_Layer_Graph xGraph;
    AddStates(xGraph, uStates);
    std::vector<LinkSpec> axLinks;
    // Written as u + 1 < uStates because uStates - 1 would wrap round for a count of 0. The last
    // state gets no link.
    for (unsigned int u = 0; u + 1 < uStates; ++u)
        axLinks.push_back({u, static_cast<int>(u + 1)});
    SetLinks(xGraph, axLinks);
    return xGraph;
}

TEST(Tolva_AnimLayer_AStarTest, TheCheapestPathWinsAndTiesKeepTheFirstParentOfTheLastInserted)
{
    struct Case
    {
        char const* m_szName;
        std::vector<LinkSpec> m_axLinks;
        std::vector<uint16_t> m_auPath;
    };
    // Comparisons with NaN are false, so such costs cannot be ordered. The search must still end
    // and find the way.
    float const fNaN = std::nanf("");
    // In the first case the direct link costs 5 and the three links together cost 3, so the longer
    // way wins.
    Case const axCases[] = {
        {"cheaper over more links", {{0, 3, 5.0f}, {0, 1, 1.0f}, {1, 2, 1.0f}, {2, 3, 1.0f}}, {0, 1, 2, 3}},
        // 1 and 2 reach 3 at the same cost: 2, inserted last, is expanded
        // first and keeps 3 (1's equal cost is not lower).
        {"equal cost", {{0, 1}, {0, 2}, {1, 3}, {2, 3}}, {0, 2, 3}},
        // A negative cost round a cycle would lower costs for ever.
        {"negative cycle", {{0, 1, -5.0f}, {1, 0, -5.0f}, {1, 2, 1.0f}, {2, 3, 1.0f}}, {0, 1, 2, 3}},
        {"NaN costs", {{0, 1, fNaN}, {1, 0, fNaN}, {1, 3, fNaN}}, {0, 1, 3}},
        {"the link to none", {{0, -1}, {0, 3}}, {0, 3}},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Animation_Layer_Graph xGraph;
        AddStates(xGraph, 4);
        SetLinks(xGraph, rxCase.m_axLinks);
        Tolva_AnimLayer_AStar xSearch;
        ASSERT_TRUE(xSearch.Search(xGraph, 0, 3, {})) << rxCase.m_szName;
        EXPECT_EQ(Path(xSearch), rxCase.m_auPath) << rxCase.m_szName;
    }
    // State 2 has no link leading to it and state 5 is outside the three states, so both searches
    // fail. A start that is also the goal gives a path of that one node.
    Tolva_Animation_Layer_Graph xGraph;
    AddStates(xGraph, 3);
    SetLinks(xGraph, {{0, 1}, {1, 0}});
    Tolva_AnimLayer_AStar xSearch;
    EXPECT_FALSE(xSearch.Search(xGraph, 0, 2, {}));
    EXPECT_FALSE(xSearch.Search(xGraph, 5, 0, {}));
    ASSERT_TRUE(xSearch.Search(xGraph, 1, 1, {}));
    EXPECT_EQ(Path(xSearch), std::vector<uint16_t>{1});
}

TEST(Tolva_AnimLayer_AStarTest, SelectorsAndSequenceExitsRestrictTheLinks)
{
    // State 1 selects its link by property 2: link 0 to state 2, link 1 to state 3.
    Tolva_Animation_Layer_Graph xGraph;
    AddStates(xGraph, 4);
    xGraph.m_xStates[1].m_uStateFlags = State::FLAG_SELECTOR;
    xGraph.m_xStates[1].m_iSelectorKey = 2;
    SetLinks(xGraph, {{0, 1}, {1, 2}, {1, 3}});
    int16_t aiValues[] = {0, 0, 1};
    Tolva_AnimLayer_AStar::Context xContext;
    // The context points at the array, so the later writes to aiValues[2] reach the next search
    // without setting it again.
    xContext.m_piPropertyValues = aiValues;
    xContext.m_uNumPropertyValues = 3;
    Tolva_AnimLayer_AStar xSearch;
    EXPECT_TRUE(xSearch.Search(xGraph, 0, 3, xContext));
    EXPECT_FALSE(xSearch.Search(xGraph, 0, 2, xContext));
    aiValues[2] = 0;
    EXPECT_TRUE(xSearch.Search(xGraph, 0, 2, xContext));
    EXPECT_FALSE(xSearch.Search(xGraph, 0, 3, xContext));
    EXPECT_TRUE(xSearch.Search(xGraph, 0, 2, {})) << "no property values: link 0";
    // State 1 has two links, so 7 selects neither. It must not fall back to link 0 as the search
    // without values does.
    aiValues[2] = 7;
    EXPECT_FALSE(xSearch.Search(xGraph, 0, 2, xContext)) << "a value past the links";

    // From a sequence state only the links of the manager's exit are taken.
    Tolva_Animation_Layer_Graph xSequence;
    AddStates(xSequence, 3);
    xSequence.m_xStates[0].m_uKind = State::KIND_SEQUENCE;
    // The fourth value is the exit hash of the link. 0xB2 matches only the second link, so state 2
    // is reached and state 1 is not.
    SetLinks(xSequence, {{0, 1, 1.0f, 0xA1u}, {0, 2, 1.0f, 0xB2u}});
    Tolva_AnimLayer_AStar::Context xExit;
    xExit.m_uSequenceExitHash = 0xB2u;
    EXPECT_TRUE(xSearch.Search(xSequence, 0, 2, xExit));
    EXPECT_TRUE(xSearch.StartIsSequence());
    EXPECT_FALSE(xSearch.Search(xSequence, 0, 1, xExit));
}

TEST(Tolva_AnimLayer_AStarTest, SequenceStartsAndTargetArraysAreEquivalentEnds)
{
    // States 0 and 3 stand for one sequence; only 3 has a way out, to 4.
    Tolva_Collection_Vector<Tolva_Animation_Layer_Graph> xRegistry;
    xRegistry.PushBack(Tolva_Animation_Layer_Graph());
    // Taken after the only PushBack, so no later growth of the registry can leave the reference
    // dangling.
    Tolva_Animation_Layer_Graph& rxGraph = xRegistry[0];
    AddStates(rxGraph, 5);
    rxGraph.m_xStates[0].m_uKind = rxGraph.m_xStates[3].m_uKind = State::KIND_SEQUENCE;
    rxGraph.m_xStates[0].m_uContentHash = rxGraph.m_xStates[3].m_uContentHash = 0x5Eu;
    SetLinks(rxGraph, {{3, 4}, {4, 1}, {4, 2}, {1, 2}});
    // Runs once kinds, hashes and links are set, so it sees the finished graph.
    rxGraph.PostLoadInitialise(xRegistry);
    Tolva_AnimLayer_AStar xSearch;
    ASSERT_TRUE(xSearch.Search(rxGraph, 0, 2, {}));
    // The path begins at 3 although 0 was asked for, since 0 has no links of its own. From 4 the
    // direct link to 2 beats the way through 1.
    EXPECT_EQ(Path(xSearch), (std::vector<uint16_t>{3, 4, 2}));

    Tolva_AnimLayer_TargetArray xTargets;
    xTargets.m_uCount = 2;
    // Both targets are one link away from 4. State 2 comes first in this array but last among the
    // links of 4, and it is the one reached.
    xTargets.m_auStates[0] = 2;
    xTargets.m_auStates[1] = 1;
    ASSERT_TRUE(xSearch.SearchMultiple(rxGraph, 4, xTargets, {}));
    EXPECT_EQ(xSearch.GetGoalReached(), 2) << "equal costs: the target inserted last";
    Tolva_Animation_Layer_Data xData;
    xSearch.WritePath(xData);
    EXPECT_EQ(xData.m_auStates[1], 4);
    EXPECT_EQ(xData.m_auStates[2], 2);
    EXPECT_EQ(xData.GetDesired(), 2);
    EXPECT_FALSE(xSearch.SearchMultiple(rxGraph, 4, Tolva_AnimLayer_TargetArray(), {}));
}

TEST(Tolva_AnimLayer_AStarTest, LongPathsKeepTheirStartEnd)
{
    struct Case
    {
        unsigned int m_uStates;
        unsigned int m_uPathLength;
    };
    // A path holds at most 32 nodes here. The chain of 40 still succeeds but keeps only states 0
    // to 31, so its goal 39 is not in the path.
    for (Case const& rxCase : {Case{25, 25}, Case{40, 32}})
    {
        Tolva_Animation_Layer_Graph const xGraph = Chain(rxCase.m_uStates);
        Tolva_AnimLayer_AStar xSearch;
        uint16_t const uGoal = static_cast<uint16_t>(rxCase.m_uStates - 1);
        ASSERT_TRUE(xSearch.Search(xGraph, 0, uGoal, {}));
        ASSERT_EQ(xSearch.GetPathLength(), rxCase.m_uPathLength);
        for (unsigned int u = 0; u < xSearch.GetPathLength(); ++u)
            EXPECT_EQ(xSearch.GetPathNode(u), u) << rxCase.m_uStates;
        Tolva_Animation_Layer_Data xData;
        xSearch.WritePath(xData);
        // Indices 1 to 19 take the first 19 states: the layer never jumps.
        for (unsigned int u = 1; u < Tolva_Animation_Layer_Data::kuNumStates; ++u)
            EXPECT_EQ(xData.m_auStates[u], u - 1) << rxCase.m_uStates;
    }
    Tolva_Animation_Layer_Graph const xShort = Chain(3);
    Tolva_AnimLayer_AStar xSearch;
    ASSERT_TRUE(xSearch.Search(xShort, 0, 2, {}));
    Tolva_Animation_Layer_Data xData;
    xSearch.WritePath(xData);
    // Index 0 is not filled from the path. States 0, 1 and 2 go to indices 1 to 3, and the goal 2
    // is repeated up to the end.
    EXPECT_EQ(xData.m_auStates[0], 0xFFFF);
    EXPECT_EQ(xData.m_auStates[2], 1);
    for (unsigned int u = 3; u < Tolva_Animation_Layer_Data::kuNumStates; ++u)
        EXPECT_EQ(xData.m_auStates[u], 2);
}
} // namespace tolva_animlayer_astar_test
