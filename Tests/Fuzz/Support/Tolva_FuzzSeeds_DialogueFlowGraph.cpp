// Seeds of the dialogue_flow_graph_records harness (part of
// tolva_fuzz_seeds): a dialogue graph as it writes itself (a cast entry, a
// gamescene link, a line node with overrides and a nested dialogue graph),
// a graph of the oldest layout and a line node of the oldest layout.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_DialogueFlowGraph_Local
{
namespace
{
constexpr char const* kszHarness = "dialogue_flow_graph_records";

Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

void WriteCurrent()
{
    Tolva_Dialogue_FlowGraph xGraph;
    Tolva_Dialogue_CharacterMappingList::Entry xEntry;
    xEntry.m_bGamesceneFilled = true;
    xEntry.m_bAnyCharacter = true;
    xGraph.GetCharacterMappings().m_xEntries.push_back(xEntry);
    xGraph.GetGS2Links().PushBack(600u);
    xGraph.SetPriority(50, 1, 0);
    int const iLine = xGraph.CreateNode(Tolva_FlowGraph_DialogueLineNode::kuTypeHash);
    auto* const pxLine = static_cast<Tolva_FlowGraph_DialogueLineNode*>(xGraph.GetNode(iLine));
    pxLine->SetDialogueLine(Tolva_GetHashID("FUZZ_LINE"));
    pxLine->SetTemplateOverride(Tolva_GetHashID("Default"));
    pxLine->SetSpeakerOverride(0);
    Tolva_FlowGraph_Node* const pxNested = xGraph.GetNode(xGraph.CreateNode(Tolva_FlowGraph_DialogueFlowGraphNode::kuDialogueTypeHash));
    Tolva_FlowGraph_Node* const pxStart = xGraph.GetNode(Tolva_FlowGraph::kiStartHandle);
    pxStart->ClearOutputs();
    pxStart->AddOutput(pxLine);
    pxLine->AddOutput(pxNested);
    pxNested->AddOutput(xGraph.GetNode(Tolva_FlowGraph::kiEndHandle));
    Tolva_Chunk_Memory_Stream xOut(8192u);
    xGraph.WriteToChunkStream(xOut);
    Put(kszHarness, "seed_graph", Written(xOut));
}

void WriteOldest()
{
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xOut << 0;
    Tolva_Dialogue_CharacterMappingList().WriteToChunkStream(xOut);
    xOut << Tolva_GetHashID("Default");
    Tolva_Dialogue_FlowGraph().Tolva_FlowGraph::WriteToChunkStream(xOut);
    Put(kszHarness, "seed_graph_version0", Written(xOut));
}
} // namespace
} // namespace Tolva_FuzzSeeds_DialogueFlowGraph_Local

void DialogueFlowGraphRecords();
void DialogueFlowGraphRecords()
{
    using namespace Tolva_FuzzSeeds_DialogueFlowGraph_Local;
    WriteCurrent();
    WriteOldest();
}
} // namespace Tolva_FuzzSeeds
