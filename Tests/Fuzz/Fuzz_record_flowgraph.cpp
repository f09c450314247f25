// First-generation flow-graph records (Tolva_FlowGraph with the default node
// factory), bare and framed in a chunk. A graph that reads must write, read
// and write again to the same bytes, and each node's copy (but a nested
// graph's) must write as the node does; the graph is then run (a few updates, a pause, a stop, a
// reset), copied and written again.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph_Nodes.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace Tolva_Fuzz_RecordFlowGraph
{
template <class T>
std::vector<unsigned char> Written(T const& xRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xRecord.WriteToChunkStream(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_FlowGraph xGraph(nullptr);
    if (!xGraph.ReadFromChunkStream(rxStream))
        return false;
    // The saved form is stable: written, read and written again it is the
    // same; and every node's copy saves as the node does.
    std::vector<unsigned char> const xFirst = Written(xGraph);
    {
        Tolva_FlowGraph xReread(nullptr);
        Tolva_Chunk_Memory_Stream xIn(xFirst.data(), static_cast<unsigned int>(xFirst.size()));
        if (!xReread.ReadFromChunkStream(xIn) || Written(xReread) != xFirst)
            std::abort();
    }
    for (unsigned int u = 0; u < xGraph.GetNumNodes(); ++u)
    {
        // (A nested graph's copy gives its nodes new handles.)
        Tolva_FlowGraph_Node const* pxNode = xGraph.GetNodeByIndex(u);
        if (pxNode->GetTypeHash() == Tolva_FlowGraph_FlowGraphNode::kuTypeHash)
            continue;
        std::unique_ptr<Tolva_FlowGraph_Node> const pxCopy(pxNode->Clone());
        if (pxCopy && Written(*pxCopy) != Written(*pxNode))
            std::abort();
    }
    xGraph.SetOwnerGuid(1234);
    xGraph.Execute();
    for (int i = 0; i < 4; ++i)
        xGraph.Update();
    xGraph.Pause();
    xGraph.Resume();
    xGraph.HandleMessage(nullptr);
    xGraph.Stop();
    xGraph.Reset();
    Tolva_FlowGraph xCopy(nullptr);
    xCopy = xGraph;
    xCopy.Restart();
    Tolva_Chunk_Dummy_Stream xCounter;
    xCopy.WriteToChunkStream(xCounter);
    return true;
}
} // namespace Tolva_Fuzz_RecordFlowGraph

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordFlowGraph::Read);
    return 0;
}
