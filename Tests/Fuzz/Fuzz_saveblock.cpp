// Plain save blocks: the input as a saved block's bytes, read back as a save
// is read (magic, then chunks), with the chunks the program reads from saves
// and archives ("BLUE", "KVBB") going to their handlers.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x100000)
        return 0;
    std::vector<char> acBytes(pData, pData + uSize);
    Tolva_ExternalStaticSaveBlock xBlock(nullptr, 0, 0);
    xBlock.SetBuffer(acBytes.empty() ? nullptr : acBytes.data(), static_cast<int>(uSize), static_cast<int>(uSize));
    Tolva_FuzzSupport::ReadSaveBlockChunks(xBlock);
    return 0;
}
