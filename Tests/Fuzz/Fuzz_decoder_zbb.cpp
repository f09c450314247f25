// "TolvaZbb" (zlib blocks): the input is the file after the magic, read
// through the file layer (the threaded block reader), and the whole file's
// block index walked from memory as a patch's block lookup does.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Archive_Compressor.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    Tolva_FuzzSupport::ReadThroughFileLayer("TolvaZbb", pData, uSize, 16u << 20);

    std::vector<unsigned char> axFile(8 + uSize);
    std::copy(reinterpret_cast<unsigned char const*>("TolvaZbb"), reinterpret_cast<unsigned char const*>("TolvaZbb") + 8,
              axFile.begin());
    std::copy(pData, pData + uSize, axFile.begin() + 8);
    unsigned int const auPositions[] = { 0u, 1u, 4096u, 65535u, 0x7FFFFFFFu };
    for (unsigned int uPosition : auPositions)
    {
        unsigned int uCompressedOffset = 0, uBlockOffset = 0;
        Tolva_Archive_Compressor::FindZlibBlock(axFile.data(), static_cast<unsigned int>(axFile.size()), uPosition,
                                                &uCompressedOffset, &uBlockOffset);
    }
    return 0;
}
