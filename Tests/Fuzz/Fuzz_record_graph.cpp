// Value-curve records (Tolva_Graph of each value type, and curve stores),
// bare and framed in a chunk, and through the constructor that reads from a
// caller's buffer. The first byte picks the value type (bits 0-1) and the
// curve store (bit 2). A curve that reads back is written editable and read
// again: a second save must give the same bytes as the first.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_RecordGraph
{
unsigned int g_uMode = 0;

template <class T>
void Exercise(Tolva_Graph<T> const& xGraph)
{
    xGraph.GetValueAtTime(0.5f);
    xGraph.GetValueAtTime_Discrete(0.25f);
    xGraph.GetAverageValue();
    xGraph.GetAreaUnderGraph(0.75f);
    xGraph.IsConstant();
}

template <class T>
bool ReadCurve(Tolva_Chunk_Stream& rxStream)
{
    Tolva_Graph<T> xGraph;
    if (!xGraph.ReadFromChunkStream(rxStream))
        return false;
    Exercise(xGraph);
    if (!xGraph.GetControlPoints())
        return true;
    // Editable curves keep their points across a save and a reload.
    Tolva_Chunk_Memory_Stream xFirst(256u);
    xGraph.WriteToChunkStream(xFirst, false, false);
    Tolva_Graph<T> xReread;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFirst.GetBuffer()), xFirst.GetPosition());
    if (!xReread.ReadFromChunkStream(xIn))
    {
        std::fprintf(stderr, "fuzz: an editable curve does not read back\n");
        std::abort();
    }
    Tolva_Chunk_Memory_Stream xSecond(256u);
    xReread.WriteToChunkStream(xSecond, false, false);
    if (xFirst.GetPosition() != xSecond.GetPosition() ||
        std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()))
    {
        std::fprintf(stderr, "fuzz: an editable curve changes on a second save\n");
        std::abort();
    }
    return true;
}

bool Read(Tolva_Chunk_Stream& rxStream)
{
    if (g_uMode & 4)
    {
        Tolva_Graph_Store xStore;
        return xStore.ReadFromChunkStream(rxStream);
    }
    switch (g_uMode & 3)
    {
    case 0:
        return ReadCurve<float>(rxStream);
    case 1:
        return ReadCurve<Tolva_Vector_2>(rxStream);
    case 2:
        return ReadCurve<Tolva_Vector_3>(rxStream);
    default:
        return ReadCurve<Tolva_RGBA>(rxStream);
    }
}

template <class T>
void ReadFromBuffer(uint8_t const* pData, size_t uSize)
{
    char const* pcCursor = reinterpret_cast<char const*>(pData);
    Tolva_Graph<T> xGraph(pcCursor, static_cast<unsigned int>(uSize));
    if (pcCursor < reinterpret_cast<char const*>(pData) || pcCursor > reinterpret_cast<char const*>(pData) + uSize)
        std::abort();
    Exercise(xGraph);
}
} // namespace Tolva_Fuzz_RecordGraph

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_RecordGraph;
    Tolva_FuzzSupport::Start();
    if (!uSize || uSize > 0x100000)
        return 0;
    g_uMode = pData[0];
    Tolva_FuzzSupport::ReadRecordBareAndFramed(pData + 1, uSize - 1, &Read);
    switch (g_uMode & 3)
    {
    case 0:
        ReadFromBuffer<float>(pData + 1, uSize - 1);
        break;
    case 1:
        ReadFromBuffer<Tolva_Vector_2>(pData + 1, uSize - 1);
        break;
    case 2:
        ReadFromBuffer<Tolva_Vector_3>(pData + 1, uSize - 1);
        break;
    default:
        ReadFromBuffer<Tolva_RGBA>(pData + 1, uSize - 1);
        break;
    }
    return 0;
}
