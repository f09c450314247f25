#pragma once
// Layer graphs for tests, fuzz seeds and benchmarks: states of a kind and a
// content hash, links given as (source, target, cost) in any order and
// gathered into each state's contiguous range, and a seeded random graph.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tolva_TestLayerGraphs
{
struct LinkSpec
{
    unsigned int m_uSource;
    int m_iTarget;
    float m_fCost = 1.0f;
    unsigned int m_uExitHash = 0;
};

inline void AddStates(Tolva_Animation_Layer_BaseGraph& rxGraph, unsigned int uCount, uint8_t uKind = 0, unsigned int uFirstHash = 1000)
{
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Animation_Layer_State xState;
        xState.m_uKind = uKind;
        xState.m_uContentHash = uFirstHash + rxGraph.m_xStates.GetCount();
        rxGraph.m_xStates.PushBack(xState);
    }
}

// Replaces the graph's links; each state's range covers its links in the
// order given.
inline void SetLinks(Tolva_Animation_Layer_BaseGraph& rxGraph, std::vector<LinkSpec> axLinks)
{
    std::stable_sort(axLinks.begin(), axLinks.end(), [](LinkSpec const& a, LinkSpec const& b) { return a.m_uSource < b.m_uSource; });
    rxGraph.m_xLinks.Clear();
    for (Tolva_Animation_Layer_State& rxState : rxGraph.m_xStates)
        rxState.m_uFirstLink = rxState.m_uLastLink = 0xFFFF;
    for (LinkSpec const& rxSpec : axLinks)
    {
        Tolva_Animation_Layer_Link xLink;
        xLink.m_uSource = static_cast<uint16_t>(rxSpec.m_uSource);
        xLink.m_iTarget = static_cast<int16_t>(rxSpec.m_iTarget);
        xLink.m_fCost = rxSpec.m_fCost;
        xLink.m_uExitHash = rxSpec.m_uExitHash;
        uint16_t const uIndex = static_cast<uint16_t>(rxGraph.m_xLinks.GetCount());
        rxGraph.m_xLinks.PushBack(xLink);
        Tolva_Animation_Layer_State& rxState = rxGraph.m_xStates[rxSpec.m_uSource];
        if (rxState.m_uFirstLink == 0xFFFF)
            rxState.m_uFirstLink = uIndex;
        rxState.m_uLastLink = uIndex;
    }
}

// The layer system's registry holding one full-body graph of that name with
// the states and nothing else; the caller shuts the layer system down.
inline bool RegisterFullBodyGraph(char const* pcName, unsigned int uStates)
{
    if (!Tolva_Animation_Layer_System::InitialiseArrays(1, 1, 0))
        return false;
    Tolva_Animation_Layer_Graph xBody;
    xBody.m_xName = pcName;
    xBody.m_uNameHash = Tolva_GetHashID(pcName);
    AddStates(xBody, uStates);
    Tolva_Animation_Layer_System::s_xLayerList.PushBack(std::move(xBody));
    Tolva_Animation_Layer_System::PostLoadInitialise();
    return true;
}

// A strongly connected graph: a ring through every state, then random links
// with costs in [0.5, 4.5).
inline void MakeRandomGraph(Tolva_Animation_Layer_BaseGraph& rxGraph, unsigned int uStates, unsigned int uLinks, uint32_t uSeed)
{
    AddStates(rxGraph, uStates);
    std::vector<LinkSpec> axLinks;
    uint32_t uState = uSeed ? uSeed : 1;
    auto Next = [&uState]() {
        uState ^= uState << 13;
        uState ^= uState >> 17;
        uState ^= uState << 5;
        return uState;
    };
    for (unsigned int u = 0; u < uStates && axLinks.size() < uLinks; ++u)
        axLinks.push_back({u, static_cast<int>((u + 1) % uStates), 0.5f + static_cast<float>(Next() % 400) / 100.0f});
    while (axLinks.size() < uLinks)
        axLinks.push_back({Next() % uStates, static_cast<int>(Next() % uStates), 0.5f + static_cast<float>(Next() % 400) / 100.0f});
    SetLinks(rxGraph, axLinks);
}

template <class TGraph>
std::vector<uint8_t> GraphBytes(TGraph const& rxGraph)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxGraph.WriteToChunkStream(xOut);
    auto const* puData = reinterpret_cast<uint8_t const*>(xOut.GetBuffer());
    return std::vector<uint8_t>(puData, puData + xOut.GetPosition());
}
} // namespace Tolva_TestLayerGraphs
