// Layer graph and sequence graph records. The first byte picks the record
// (even: a layer graph, odd: a sequence graph), the rest is the record. An
// accepted graph must write back to bytes that read again to the same bytes,
// and the look-ups and the transition search must answer on it.
// Seeds: graphs written with the records' own writers, older versions, and
// the refused shapes (Tolva_FuzzSeeds_Animation.cpp).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_AStar.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Fuzz_layer_graph_records_Local
{
namespace
{
template <class TGraph>
void Check(uint8_t const* pData, unsigned int uSize)
{
    TGraph xGraph;
    Tolva_Chunk_Memory_Stream xIn(pData, uSize);
    if (!xGraph.ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(64u);
    xGraph.WriteToChunkStream(xOut);
    std::vector<char> const acFirst(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    TGraph xAgain;
    Tolva_Chunk_Memory_Stream xReread(acFirst.data(), static_cast<unsigned int>(acFirst.size()));
    if (!xAgain.ReadFromChunkStream(xReread))
        __builtin_trap();
    Tolva_Chunk_Memory_Stream xSecond(64u);
    xAgain.WriteToChunkStream(xSecond);
    if (xSecond.GetPosition() != acFirst.size() || std::memcmp(xSecond.GetBuffer(), acFirst.data(), acFirst.size()) != 0)
        __builtin_trap();
    unsigned int const uStates = xGraph.GetNumStates();
    if (uStates == 0)
        return;
    std::vector<int16_t> aiValues(8, 1);
    Tolva_AnimLayer_AStar::Context xContext;
    xContext.m_piPropertyValues = aiValues.data();
    xContext.m_uNumPropertyValues = static_cast<unsigned int>(aiValues.size());
    Tolva_AnimLayer_AStar xSearch;
    if (xSearch.Search(xGraph, 0, static_cast<uint16_t>(uStates - 1), xContext))
    {
        if (xSearch.GetPathLength() == 0 || xSearch.GetPathLength() > Tolva_AnimLayer_AStar::kuMaxPath)
            __builtin_trap();
        for (unsigned int u = 0; u < xSearch.GetPathLength(); ++u)
            if (xSearch.GetPathNode(u) >= uStates)
                __builtin_trap();
        Tolva_Animation_Layer_Data xData;
        xSearch.WritePath(xData);
    }
}
} // namespace
} // namespace Fuzz_layer_graph_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_layer_graph_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x100000)
        return 0;
    if (pData[0] & 1)
        Check<Tolva_Animation_Layer_SequenceGraph>(pData + 1, static_cast<unsigned int>(uSize - 1));
    else
    {
        Check<Tolva_Animation_Layer_Graph>(pData + 1, static_cast<unsigned int>(uSize - 1));
        Tolva_Animation_Layer_Graph xGraph;
        Tolva_Chunk_Memory_Stream xIn(pData + 1, static_cast<unsigned int>(uSize - 1));
        if (xGraph.ReadFromChunkStream(xIn))
        {
            std::vector<int16_t> aiValues(xGraph.m_xLookupTable.m_xKeys.GetCount() + 1, 3);
            if (xGraph.m_xLookupTable.GetCellIndex(aiValues.data()) >= xGraph.m_xLookupTable.m_xStorage.GetCellCount() &&
                xGraph.m_xLookupTable.m_xStorage.GetCellCount())
                __builtin_trap();
        }
    }
    return 0;
}
