// Shadow parameters as a light carries them: the input is read first as the
// stored record (any version word) from a memory stream, then as the
// network form from the same bytes. Seeds: versions 0, 1 and 2, a newer
// version, a record cut short, a network record.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Shadows/Tolva_ShadowParameters.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_ShadowParameters xParameters;
    while (xParameters.ReadFromChunkStream(xIn) && xIn.GetBytesLeft())
    {
    }
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    while (xParameters.ReadFromNetworkChunkStream(xUnpacker))
    {
    }
    return 0;
}
