// Full-screen effect template records read straight from the bytes: the
// first byte is the chunk version (0 to 7), the rest the record with its
// component records (every engine kind and the game's). A template read is
// copied and blended with its copy. Seeds: templates of every kind as
// written, old lens and bloom records, unknown types and versions, cut ends
// (tolva_fuzz_seeds).
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Template.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 0x100000)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData + 1), static_cast<unsigned int>(uSize - 1));
    Tolva_RecordReader xReader(xIn);
    Tolva_FSFX_Template xTemplate;
    if (!xTemplate.ReadFromChunkStream(xReader, pData[0] & 7))
        return 0;
    Tolva_FSFX_Template xCopy = xTemplate;
    xCopy.Interpolate(xTemplate, xCopy, 0.5f, true);
    return 0;
}
