#pragma once
// Stored records of the light GUI layer for the tests and the fuzz seeds: an
// animation state of any version and a GUI flow graph of the five GUI nodes.
//
// Threads: test thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/FlowGraph/Nodes/Tolva_FG2_Node_Start.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/GUI/Tolva_GUI_AnimationGraph.h"
#include "Tolva/Independent/GUI/Tolva_GUI_FlowGraph.h"
#include "Tests/Tolva/Independent/Core/FlowGraph/Tolva_FG2_TestRecords.h"

#include <vector>

namespace Tolva_TestGUIRecords
{
using Bytes = std::vector<unsigned char>;

// An animation state of that version: base, name "Hi", the overrides (each
// kind 4, integer 0x55), then the version's tail (version 2: the transitions,
// all towards state 7, the first of 0.5 s; older: a two-entry legacy table).
// The counts written may be other than the records that follow.
inline Bytes StateRecord(unsigned int uVersion, unsigned int uOverrides = 1, unsigned int uTransitions = 1)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << uVersion;
    Tolva_GUI_AnimationNode xBase;
    xBase.Tolva_NG_Node::WriteToChunkStream(xOut);
    if (uVersion == 0)
        xOut << 0xDEADBEEFu;
    xOut.WriteString(Tolva_String("Hi"));
    xOut << uOverrides;
    Tolva_GUI_PropertyOverride xOverride;
    xOverride.m_iKind = Tolva_GUI_PropertyOverride::KIND_COLOUR;
    xOverride.m_xValue = 0x55;
    xOverride.WriteToChunkStream(xOut);
    if (uVersion >= 2)
    {
        xOut << uTransitions << 7u;
        Tolva_GUI_AnimationTimeline xTimeline;
        xTimeline.m_fDuration = 0.5f;
        xTimeline.WriteToChunkStream(xOut);
    }
    else
        xOut << 1u << 2u << 1 << 1.0f << 2 << 2.0f;
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Start (0) -> SetParameter "Out" (10), its number from ReadParameter "In"
// (11) -> ActivateElement (12), its element from the Element node (13: id
// 0x44 under root 0x99); the graph is named "Intro".
inline Bytes FlowGraphRecord(unsigned int uVersion = 0)
{
    using tolva_fg2_records::Node;
    using tolva_fg2_records::Output;
    using namespace Tolva_GUI_FG2_Connector;
    constexpr unsigned int kuNumberOut = 0x1111u, kuElementOut = 0x2222u, kuFlowOut = 0x3333u;
    auto const Word = [](unsigned int u) { return [u](Tolva_Chunk_Stream& rx) { rx << u; }; };
    std::vector<Node> const xNodes = {
        {Tolva_FG2_Node_Start::kuTypeHash, 0, {}, {Output{Tolva_FG2_Node_Start::kuFlowStart, {{10, kuFlowIn}}}}},
        {Tolva_GUI_FG2_Node_SetParameter::kuTypeHash, 10, {kuFlowIn, kuNumberIn}, {Output{kuFlowOut, {{12, kuFlowIn}}}},
         0, nullptr, Word(Tolva_GetHashID("Out"))},
        {Tolva_GUI_FG2_Node_ReadParameter::kuTypeHash, 11, {}, {Output{kuNumberOut, {{10, kuNumberIn}}}}, 0, nullptr,
         Word(Tolva_GetHashID("In"))},
        {Tolva_GUI_FG2_Node_ActivateElement::kuTypeHash, 12, {kuFlowIn, kuElementIn}, {}, 0, nullptr,
         [](Tolva_Chunk_Stream& rx) { rx << true; }},
        {Tolva_GUI_FG2_Node_Element::kuTypeHash, 13, {}, {Output{kuElementOut, {{12, kuElementIn}}}}, 0, nullptr,
         [](Tolva_Chunk_Stream& rx) { rx << 0x44u << 0x99u; }},
        {Tolva_GUI_FG2_Node_ChangeElementStates::kuTypeHash, 14, {kuFlowIn}, {}},
    };
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << uVersion;
    tolva_fg2_records::WriteFG2(xOut, xNodes);
    xOut.WriteString(Tolva_String("Intro"));
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}
} // namespace Tolva_TestGUIRecords
