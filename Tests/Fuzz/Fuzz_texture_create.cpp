// Texture creation from a description and its data, on the stand-in device:
// the input is a 12-byte description (channel, numeric, width and height as
// 16-bit little-endian words, depth, mips, faces, array size, dimension, a
// flags byte whose bit 0 asks for streamed memory) followed by the data. A
// texture must come only from a description memory can be found for, and
// once dropped and flushed every block it took must be back; the device never
// sees a copy it would refuse.
#include <cstring>
#include <memory>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_TextureManager.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartRenderer();
    uint8_t aucHeader[12] = {};
    std::memcpy(aucHeader, pData, uSize < sizeof aucHeader ? uSize : sizeof aucHeader);
    size_t const uDataSize = uSize > sizeof aucHeader ? uSize - sizeof aucHeader : 0;

    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat = Tolva_RUVO_Format::Make(aucHeader[0], aucHeader[1]);
    xInfo.m_uWidth = uint32_t(aucHeader[2] | aucHeader[3] << 8);
    xInfo.m_uHeight = uint32_t(aucHeader[4] | aucHeader[5] << 8);
    xInfo.m_uDepth = aucHeader[6];
    xInfo.m_uMipCount = aucHeader[7];
    xInfo.m_uFaces = aucHeader[8];
    xInfo.m_uArraySize = aucHeader[9];
    xInfo.m_uDimension = aucHeader[10];
    bool const bStreamed = (aucHeader[11] & 1) != 0;

    Tolva_RUVO_MemoryManager& rxManager = *Tolva_RUVO::GetMemoryMgr();
    uint32_t const uLive = rxManager.GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    {
        Tolva_Chunk_Memory_Stream xStream(pData + (uSize - uDataSize), unsigned(uDataSize));
        uint32_t uDeviceSize = 0;
        std::shared_ptr<Tolva_RUVO_Resource_Texture> const pxTexture =
            Tolva_RUVO_TextureManager::CreateTexture(xInfo, uDataSize ? &xStream : nullptr, bStreamed, uDeviceSize);
        bool const bAllocatable = xInfo.m_uWidth && xInfo.m_uHeight && xInfo.m_uDepth && xInfo.m_uMipCount >= 1 &&
                                  xInfo.m_uMipCount <= 15 && xInfo.m_uArraySize &&
                                  xInfo.m_xFormat.GetBitsPerElement() != 0;
        if (pxTexture && (!bAllocatable || uDeviceSize == 0))
            __builtin_trap();
        Tolva_RUVO::FlushAllAndWaitForGPUs();  // records the upload, if any
    }
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
