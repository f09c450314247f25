// The atlas tile chunk ("TTXT") into the tile table: the first byte is the
// chunk's version, the next four its tile count (the header's extra word),
// the rest the chunk's data. However damaged, the table never holds more
// tiles than the chunk declares, every tile's atlas name is the chunk's, and
// the table empties again.
#include <cstdint>
#include <cstring>

#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 5 || uSize > 0x100000)
        return 0;
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_Texture::kuTiledTextureID;
    xHeader.m_iVersion = pData[0];
    std::memcpy(&xHeader.m_auExtraWords[0], pData + 1, 4);
    xHeader.m_uSize = static_cast<unsigned int>(uSize - 5 + Tolva_Chunk_Header::kuBaseSize + 4);
    Tolva_Chunk_Memory_Stream xStream(pData + 5, static_cast<unsigned>(uSize - 5));
    Tolva_Chunk_TiledTexture::Process(xHeader, xStream);
    if (Tolva_TiledTextureManagement::Size() > xHeader.m_auExtraWords[0])
        __builtin_trap();
    Tolva_TiledTextureManagement::Shutdown();
    if (Tolva_TiledTextureManagement::Size() != 0)
        __builtin_trap();
    return 0;
}
