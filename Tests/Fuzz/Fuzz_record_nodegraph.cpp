// Node-graph records (Tolva_NodeGraph with the default factory), bare and
// framed in a chunk. A graph that reads is queried link by link, and its
// written form must read back and write the same bytes again.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_LinkIterator.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NodeGraph.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_RecordNodeGraph
{
bool Read(Tolva_Chunk_Stream& rxStream)
{
    Tolva_NodeGraph xGraph;
    if (!xGraph.ReadFromChunkStream(rxStream))
        return false;
    for (auto xNode = xGraph.GetNodes().Begin(); xNode.IsValid(); xNode.Next())
        for (Tolva_NG_LinkConstIterator xIt(*xNode.GetValue(), true); xIt.IsIterating(); xIt.Next())
            if (Tolva_NG_Node const* pxTarget = xGraph.GetNode(xIt.GetData()->m_iTargetNode))
                pxTarget->GetInputLinks(xIt.GetData()->m_uTargetConnector);
    Tolva_Chunk_Memory_Stream xFirst(256u);
    xGraph.WriteToChunkStream(xFirst);
    Tolva_NodeGraph xReread;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFirst.GetBuffer()), xFirst.GetPosition());
    if (!xReread.ReadFromChunkStream(xIn))
    {
        std::fprintf(stderr, "fuzz: a written node graph does not read back\n");
        std::abort();
    }
    Tolva_Chunk_Memory_Stream xSecond(256u);
    xReread.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() ||
        std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()))
    {
        std::fprintf(stderr, "fuzz: a node graph changes on a second save\n");
        std::abort();
    }
    return true;
}
} // namespace Tolva_Fuzz_RecordNodeGraph

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData, uSize, &Tolva_Fuzz_RecordNodeGraph::Read);
    return 0;
}
