// The volume-texture chunk ("VTEX") into the volume-texture store: the input
// is the chunk's data. However damaged, the store never holds more volumes
// than the chunk declares, and it empties again.
#include <cstdint>
#include <cstring>

#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_VolumeTexture_SystemTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize < 4 || uSize > 0x100000)
        return 0;
    int32_t iDeclared = 0;
    std::memcpy(&iDeclared, pData, 4);
    Tolva_Chunk_Header xHeader;
    xHeader.m_uID = Tolva_Chunk_VolumeTextureData::kuID;
    Tolva_VolumeTexture_System::Platform_Initialise();
    Tolva_Chunk_Memory_Stream xStream(pData, static_cast<unsigned>(uSize));
    Tolva_Chunk_VolumeTextureData::Process(xHeader, xStream);
    unsigned int const uStored = Tolva_VolumeTexture_SystemTestAccess::StoredCount();
    if (uStored && (iDeclared < 0 || uStored > static_cast<uint32_t>(iDeclared)))
        __builtin_trap();
    Tolva_VolumeTexture_System::Platform_Shutdown();
    if (Tolva_VolumeTexture_SystemTestAccess::StoredCount() != 0)
        __builtin_trap();
    return 0;
}
