// "TolvaCmp" (the engine's Huffman coder): the input is the file after the
// magic, read through the file layer, and a package decoded from memory.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Huffman.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadThroughFileLayer("TolvaCmp", pData, uSize, 16u << 20);

    // From memory: a caller holds the whole package and sizes the output by
    // its header, so it checks both against what it has.
    Tolva_Huffman_Package xPackage;
    if (uSize < sizeof xPackage)
        return 0;
    std::memcpy(&xPackage, pData, sizeof xPackage);
    if (xPackage.m_uCompressedSize > uSize - sizeof xPackage || xPackage.m_uUncompressedSize > (16u << 20))
        return 0;
    // The package needs 4-byte alignment in memory.
    unsigned int* puCopy = static_cast<unsigned int*>(std::malloc((uSize + 3) & ~size_t(3)));
    void* pOut = std::malloc(xPackage.m_uUncompressedSize ? xPackage.m_uUncompressedSize : 1);
    if (puCopy && pOut)
    {
        std::memcpy(puCopy, pData, uSize);
        Tolva_Huffman_Decoder::DecompressAll(reinterpret_cast<Tolva_Huffman_Package const*>(puCopy), pOut);
    }
    std::free(pOut);
    std::free(puCopy);
    return 0;
}
