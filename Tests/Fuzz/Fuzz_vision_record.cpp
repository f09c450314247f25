// Vision's save record (ZT_Knowledge_Vision::ReadFromChunkStream) with its
// targets' last-known-position sub-records: a record that
// reads is written back, and that record must read again to its last byte
// with the same targets and counts. Seeds: a version 26 record with a
// sighting, a timer and a start distance; versions 24 (four extra bytes)
// and 16; a newer version; too many targets; a sighting count past the
// bytes left; a timer of no known type; a record cut in a sighting.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 16384)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    bool const bRead = ZT_Knowledge_Vision::ReadFromChunkStream(xReader);
    if (!bRead)
    {
        if (ZT_Knowledge_Vision::GetNumTargets() != 0)
            std::abort();   // a refused record leaves the store reset
        return 0;
    }
    if (ZT_Knowledge_Vision::GetNumTargets() > ZT_Knowledge_Vision::kuMaxTargets)
        std::abort();
    unsigned int const uTargets = ZT_Knowledge_Vision::GetNumTargets();
    unsigned int uSightings = 0;
    for (unsigned int u = 0; u < uTargets; ++u)
        uSightings += ZT_Knowledge_Vision::GetTarget(u)->GetNumSightings();
    Tolva_Chunk_Memory_Stream xOut(256u);
    ZT_Knowledge_Vision::WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xAgainReader(xAgain);
    if (!ZT_Knowledge_Vision::ReadFromChunkStream(xAgainReader) || xAgain.GetPosition() != xOut.GetPosition() ||
        ZT_Knowledge_Vision::GetNumTargets() != uTargets)
        std::abort();
    unsigned int uAgain = 0;
    for (unsigned int u = 0; u < uTargets; ++u)
        uAgain += ZT_Knowledge_Vision::GetTarget(u)->GetNumSightings();
    if (uAgain != uSightings)
        std::abort();
    ZT_Knowledge_Vision::Reset();
    return 0;
}
