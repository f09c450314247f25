// "TolvaZsb" (zstd): the input is the file after the magic, read through the
// file layer (the threaded decoder), and the same bytes decoded from memory
// in both buffer modes.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_ZSTD.h"


extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadThroughFileLayer("TolvaZsb", pData, uSize, 16u << 20);

    // A size of 0 would ask the decoder to take the header's compressed size
    // on trust: a caller holding nothing after the header has nothing to decode.
    if (uSize <= sizeof(Tolva_ZSTD_Header))
        return 0;
    for (int iMode = 0; iMode < 2; ++iMode)
    {
        Tolva_ZSTD_Decoder xDecoder;
        if (xDecoder.Begin(pData, static_cast<unsigned int>(uSize - sizeof(Tolva_ZSTD_Header)), iMode == 1, iMode == 0))
            Tolva_FuzzSupport::Drain(xDecoder, 16u << 20);
        xDecoder.End();
    }
    return 0;
}
