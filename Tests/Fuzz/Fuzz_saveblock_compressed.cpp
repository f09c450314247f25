// Compressed save blocks: the first byte picks zlib (bit 0) or Huffman
// pieces; the rest is written into a block in pieces of changing size, read
// back (it must come back unchanged), then read as a save's chunks.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_CompressedSaveBlock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (!uSize || uSize > 0x40000)
        return 0;
    bool const bZlib = (pData[0] & 1) != 0;
    uint8_t const* pBody = pData + 1;
    unsigned int const uBody = static_cast<unsigned int>(uSize - 1);
    Tolva_CompressedSaveBlock xBlock(uBody * 2 + 65536, bZlib);
    xBlock.Clear(false);
    unsigned int uAt = 0, uPiece = 1;
    bool bWritten = true;
    while (bWritten && uAt < uBody)
    {
        unsigned int const uTake = uPiece < uBody - uAt ? uPiece : uBody - uAt;
        bWritten = xBlock.AddData(pBody + uAt, uTake);
        uAt += uTake;
        uPiece = uPiece * 5 + 3;
        if (uPiece > 40000)
            uPiece = 1;
    }
    if (!bWritten || !xBlock.AddTolvaTerminator())
        return 0;

    std::vector<uint8_t> axBack(uBody + 16);
    xBlock.RestartRead();
    unsigned int const uGot = xBlock.ReadData(axBack.data(), static_cast<unsigned int>(axBack.size()));
    if (uGot != uBody + 16 || (uBody && std::memcmp(axBack.data(), pBody, uBody)))
    {
        std::fprintf(stderr, "fuzz: a compressed save block did not give back what was written (%u of %u bytes)\n", uGot,
                     uBody + 16);
        std::abort();
    }
    Tolva_FuzzSupport::ReadSaveBlockChunks(xBlock);
    return 0;
}
