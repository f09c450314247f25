// Dialogue flow graph records (the graph's own fields, its line and nested
// dialogue graph nodes, the base graph) bare and framed in a chunk, read
// into a graph that is then run: executed, told of every completion reason
// for each of its nodes, updated past the retry delay, written and stopped.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_FlowGraph.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

#include <cstdint>

namespace Fuzz_dialogue_flow_graph_records_Local
{
namespace
{
void Notify(Tolva_Dialogue_FlowGraph& rxGraph, int iHandle, unsigned int uReason)
{
    unsigned int auPayload[2] = {static_cast<unsigned int>(iHandle), uReason};
    Tolva_Message xMessage;
    xMessage.usMsgID = Tolva_Dialogue_System::kusMsgFinished;
    xMessage.uTargetGuid = 770u;
    xMessage.pData = auPayload;
    xMessage.uDataSize = sizeof auPayload;
    rxGraph.HandleMessage(&xMessage);
    xMessage.pData = nullptr;
}

bool ReadGraph(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Dialogue_FlowGraph xGraph;
    xGraph.SetOwnerGuid(770u);
    bool const bRead = xGraph.ReadFromChunkStream(rxStream);
    xGraph.Execute();
    for (unsigned int uReason = 0; uReason < 5; ++uReason)
    {
        for (unsigned int u = 0; u < xGraph.GetNumNodes(); ++u)
            if (Tolva_FlowGraph_Node const* pxNode = xGraph.GetNodeByIndex(u))
                Notify(xGraph, pxNode->GetHandle(), uReason);
        xGraph.Update();
    }
    Tolva_Chunk_Memory_Stream xOut(4096u);
    xGraph.WriteToChunkStream(xOut);
    xGraph.Stop();
    return bRead;
}
} // namespace
} // namespace Fuzz_dialogue_flow_graph_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_dialogue_flow_graph_records_Local;
    Tolva_FuzzSupport::Start();
    static bool const s_bReady = [] {
        bool bExists = false;
        Tolva_Dialogue_Storage::CreateLine("FUZZ_LINE", bExists);
        return true;
    }();
    (void)s_bReady;
    if (uSize > 0x10000)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &ReadGraph);
    return 0;
}
