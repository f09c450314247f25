// "TolvaZlb" (one zlib stream): the input is the file after the magic, read
// through the file layer, and the same bytes decoded from memory.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Zlib.h"


extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadThroughFileLayer("TolvaZlb", pData, uSize, 16u << 20);

    // From memory: the caller holds the whole stream its header names.
    if (uSize < sizeof(Tolva_Zlib_Header) || Tolva_FuzzSupport::Word(pData + 4) > uSize - sizeof(Tolva_Zlib_Header))
        return 0;
    Tolva_Zlib_Decoder xDecoder;
    if (xDecoder.Begin(pData))
        Tolva_FuzzSupport::Drain(xDecoder, 16u << 20);
    xDecoder.End();
    return 0;
}
