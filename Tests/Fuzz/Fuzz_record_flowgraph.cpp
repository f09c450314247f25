// First-generation flow-graph records (Tolva_FlowGraph with the default node
// factory), bare and framed in a chunk. A graph that reads is also run (a
// few updates, a pause, a stop, a reset), copied and written again.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Dummy_Stream.h"
#include "Tolva/Independent/Core/Tolva_FlowGraph.h"

namespace Tolva_Fuzz_RecordFlowGraph
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_FlowGraph xGraph(nullptr);
    if (!xGraph.ReadFromChunkStream(rxStream))
        return false;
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
