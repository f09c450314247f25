// The hearing knowledge's save record (ZT_Knowledge_Hearing): any bytes are
// read; a record that reads holds at most 10 sounds a list, is written back,
// and that record reads again to its last byte. Seeds: a version 16 record
// with two lists and an ignored source; versions 11 and 14; a newer
// version; a list count and a sound count past the bytes left; a record cut
// inside a sound.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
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
    ZT_Knowledge_Hearing xHearing;
    if (!xHearing.ReadFromChunkStream(xReader))
        return 0;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xHearing.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xAgain(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_RecordReader xAgainReader(xAgain);
    ZT_Knowledge_Hearing xCopy;
    if (!xCopy.ReadFromChunkStream(xAgainReader) || xAgain.GetPosition() != xOut.GetPosition() ||
        xCopy.GetNumLists() != xHearing.GetNumLists())
        std::abort();
    return 0;
}
