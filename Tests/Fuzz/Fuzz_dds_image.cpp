// Texture resources through the loader, on the stand-in device: the first
// byte chooses sRGB (bit 0), the streamed table (bit 1), a zstd-compressed
// resource (bit 2) and the texture detail (bits 4-5); the rest is the
// resource (a DDS image, or one frame holding it). A texture comes only from
// an image the device can hold; a plain resource leaves the stream at its
// end; once the entries are dropped and flushed every block is back and the
// device never saw a copy it would refuse.
#include <cstring>
#include <memory>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_MemoryManager.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureLoader.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    static int s_iIndex = -1;
    if (s_iIndex < 0)
    {
        Tolva_FuzzSupport::StartRenderer();
        Tolva_Texture_Management::Reset();
        s_iIndex = Tolva_Texture_Management::AddTextureWithResetGroup("textures\\fuzz", 1);
    }
    if (uSize == 0 || s_iIndex < 0)
        return 0;
    uint8_t const ucOptions = pData[0];
    bool const bCompressed = (ucOptions & 4) != 0;
    Tolva_GraphicsOptions::s_xCurrentOptions.m_uTextureDetail = (ucOptions >> 4) & 3;
    TextureLoadType const eType = (ucOptions & 2) ? TextureLoadType::Streamed : TextureLoadType::Resident;

    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    uint32_t const uLive = rxManager.GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    {
        Tolva_Chunk_Memory_Stream xStream(pData + 1, unsigned(uSize - 1));
        uint32_t uDeviceSize = 0;
        std::shared_ptr<Tolva_RUVO_Resource_Texture> const pxTexture = Tolva_RUVO_LoadTextureFromResource(
            xStream, uint32_t(uSize - 1), s_iIndex, (ucOptions & 1) ? 0x2u : 0u, eType, uDeviceSize, bCompressed);
        if (pxTexture && uDeviceSize == 0)
            __builtin_trap();
        if (!pxTexture && uDeviceSize != 0)
            __builtin_trap();
        if (xStream.GetBytesLeft() != 0)  // plain or compressed: the whole resource is consumed
            __builtin_trap();
        Tolva_RUVO_DestroyTexture(s_iIndex, eType == TextureLoadType::Streamed);
        if (Tolva_RUVO::GetRawTextureIndex(s_iIndex, eType == TextureLoadType::Streamed))
            __builtin_trap();
        Tolva_RUVO::FlushAllAndWaitForGPUs();  // records the upload, if any
    }
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
