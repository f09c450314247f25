/*
 * Each writer appends its fields to a stream in a fixed order, and byte vectors are made by
 * copying what was written. WriteFG2 puts a short header before WriteNodeGraph, which hands one
 * link counter down through the nodes to WriteConnector, so link handles stay distinct across the
 * graph. Read and Written go through a graph's own stream methods instead. Nothing names a field
 * in the bytes, so a changed order or width shifts what follows it.
 */
#pragma once
// Builds stored node-graph and FG2 records for the tests: nodes with their
// connectors and links, and the node types' own fields around the base record.
//
// Threads: test thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <functional>
#include <utility>
#include <vector>

namespace tolva_fg2_records
{
typedef std::vector<unsigned char> Bytes;
typedef std::function<void(Tolva_Chunk_Stream&)> Writer;

struct Output
{
    unsigned int m_uId;
    std::vector<std::pair<int, unsigned int>> m_xTargets; // node handle, input connector
};

// Tests fill this by position, as in Node{type, 20, {5, 6}, {}}, so a new field belongs at the end
// with a default. The last three fields take effect in FG2 graphs and are ignored in plain ones.
struct Node
{
    unsigned int m_uType;
    int m_iHandle;
    std::vector<unsigned int> m_xInputs;
    std::vector<Output> m_xOutputs;
    int m_iTypeVersion = 0;
    Writer m_fnBefore = nullptr; // after the type's version, before the FG2 node record
    Writer m_fnAfter = nullptr;  // after the FG2 node record
};

// The link counter is a reference so that numbering runs on between connectors: two links stored
// as 100 and 101 make the next connector's first link 102.
inline void WriteConnector(Tolva_Chunk_Stream& rxOut, unsigned int uId, int iSource,
                           std::vector<std::pair<int, unsigned int>> const& xTargets, int& riLinkHandle)
{
    rxOut << 1u << uId << false << static_cast<unsigned int>(xTargets.size());
    for (auto const& xTarget : xTargets)
    {
        rxOut << 0u << riLinkHandle++ << iSource << uId << xTarget.first << xTarget.second;
        rxOut.WriteString(Tolva_String());
        rxOut << false << 0.0f << 0.0f << 0.0f << 0.0f << 0u;
    }
    rxOut.WriteString(Tolva_String());
    rxOut << -1;
}

// The node-graph node record.
inline void WriteNodeGraphNode(Tolva_Chunk_Stream& rxOut, Node const& xNode, int& riLinkHandle)
{
    rxOut << 2u << xNode.m_iHandle << static_cast<unsigned int>(xNode.m_xInputs.size());
    // Inputs are written without links, because a link is stored once, with the output it leaves
    // from.
    for (unsigned int uId : xNode.m_xInputs)
        WriteConnector(rxOut, uId, xNode.m_iHandle, {}, riLinkHandle);
    rxOut << static_cast<unsigned int>(xNode.m_xOutputs.size());
    for (Output const& xOutput : xNode.m_xOutputs)
        WriteConnector(rxOut, xOutput.m_uId, xNode.m_iHandle, xOutput.m_xTargets, riLinkHandle);
    rxOut << 0.0f << 0.0f << 0.0f << 0.0f;
}

// A node-graph record whose nodes are FG2 nodes (bFG2) or plain ones.
inline void WriteNodeGraph(Tolva_Chunk_Stream& rxOut, std::vector<Node> const& xNodes, bool bFG2)
{
    int iLinkHandle = 100;
    rxOut << 1u << static_cast<unsigned int>(xNodes.size());
    for (Node const& xNode : xNodes)
    {
        rxOut << xNode.m_uType;
        if (bFG2)
        {
            rxOut << xNode.m_iTypeVersion;
            if (xNode.m_fnBefore)
                xNode.m_fnBefore(rxOut);
            rxOut << 1;
            rxOut.WriteString(Tolva_String());
        }
        WriteNodeGraphNode(rxOut, xNode, iLinkHandle);
        if (bFG2 && xNode.m_fnAfter)
            xNode.m_fnAfter(rxOut);
    }
    // Five bytes: an empty comment-group list and the closing bool. A node-graph test cuts off
    // exactly these to append its own list.
    rxOut << 0u << false;
}

inline void WriteFG2(Tolva_Chunk_Stream& rxOut, std::vector<Node> const& xNodes, int iVersion = 1)
{
    rxOut << iVersion << false << 0;
    WriteNodeGraph(rxOut, xNodes, true);
}

inline Bytes FG2Bytes(std::vector<Node> const& xNodes, int iVersion = 1)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    WriteFG2(xOut, xNodes, iVersion);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class TGraph>
bool Read(Bytes const& xBytes, TGraph& rxGraph)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    // False does not mean an empty graph: nodes read before the failure stay in rxGraph.
    return rxGraph.ReadFromChunkStream(xIn);
}

template <class TGraph>
Bytes Written(TGraph const& xGraph)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xGraph.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace tolva_fg2_records
