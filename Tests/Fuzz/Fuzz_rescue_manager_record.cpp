// The rescue manager's save record (ZT_Rescue_Manager): any bytes are read;
// a record that reads holds at most 10 events, is written back, and that
// record reads again to its last byte with the same events. Seeds: a record
// of three events, a version 0 record, a newer version, a count past the
// bytes left, a state out of range and a record cut inside an event.
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    ZT_Rescue_Manager::Reset();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    bool const bRead = ZT_Rescue_Manager::ReadFromChunkStream(xReader);
    unsigned int const uEvents = ZT_Rescue_Manager::GetNumEvents();
    if (uEvents > ZT_Rescue_Manager::kuMaxEvents || (!bRead && uEvents != 0))
        std::abort();
    if (!bRead)
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    ZT_Rescue_Manager::WriteToChunkStream(xOut);
    ZT_Rescue_Manager::Reset();
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xAgainReader(xAgain);
    if (!ZT_Rescue_Manager::ReadFromChunkStream(xAgainReader) || xAgain.GetPosition() != xOut.GetPosition() ||
        ZT_Rescue_Manager::GetNumEvents() != uEvents)
        std::abort();
    ZT_Rescue_Manager::Reset();
    return 0;
}
