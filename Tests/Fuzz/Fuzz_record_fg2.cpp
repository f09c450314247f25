// Second-generation flow-graph records (Tolva_FG2 with the engine's node
// types), bare and framed in a chunk. A graph that reads is run (executed,
// updated, paused, stopped, reset) and every output of every node is asked
// for a number, a position and a position array.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2.h"

namespace Tolva_Fuzz_RecordFG2
{
void PullEverything(Tolva_FG2 const& xGraph)
{
    for (auto xNode = xGraph.GetNodes().Begin(); xNode.IsValid(); xNode.Next())
    {
        auto* pxNode = static_cast<Tolva_FG2_Node*>(xNode.GetValue());
        for (auto xOut = pxNode->GetOutputConnectors().Begin(); xOut.IsValid(); xOut.Next())
        {
            float fNumber = 0.0f;
            Tolva_Vector_3 xPosition;
            Tolva_FG2_PositionArray xArray;
            Tolva_FG2_DataWrapper<float> xNumber(&fNumber);
            Tolva_FG2_DataWrapper<Tolva_Vector_3> xVector(&xPosition);
            Tolva_FG2_DataWrapper<Tolva_FG2_PositionArray> xPositions(&xArray);
            pxNode->FulfillContractForOutputConnector(xOut.GetKey(), &xNumber);
            pxNode->FulfillContractForOutputConnector(xOut.GetKey(), &xVector);
            pxNode->FulfillContractForOutputConnector(xOut.GetKey(), &xPositions);
            pxNode->GetOutputContract(xOut.GetKey());
        }
    }
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_FG2 xGraph;
    bool const bRead = xGraph.ReadFromChunkStream(rxStream);
    xGraph.SetOwnerGuid(5);
    xGraph.Execute();
    for (int i = 0; i < 4; ++i)
        xGraph.Update();
    PullEverything(xGraph);
    xGraph.Pause();
    xGraph.Resume();
    xGraph.Stop();
    xGraph.Restart();
    xGraph.Update();
    xGraph.Reset();
    return bRead;
}
} // namespace Tolva_Fuzz_RecordFG2

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordFG2::Read);
    return 0;
}
