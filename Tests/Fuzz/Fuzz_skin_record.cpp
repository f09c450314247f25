// A skin record of a resource file, read into device buffers on the stand-in
// device. An accepted record must have buffers of exactly its counts, strips
// that stay inside its indices and indices that stay inside its vertices; a
// refused one must leave no record. Nothing reaches the device that it
// would refuse.
#include <cstdint>
#include <cstring>

#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Skin_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartRenderer();
    using Skin = Tolva_RUVO_Skin;
    constexpr uint32_t kuHash = 0x5E1Fu;
    uint32_t const uLive = Tolva_RUVO::GetMemoryMgr()->GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    Tolva_Chunk_Memory_Stream xStream(pData, static_cast<unsigned>(uSize));
    bool const bAccepted = Skin::CreateSkinFromChunkStream(kuHash, xStream, Skin::kuVersion);
    Skin const* const pxSkin = Skin::Get(kuHash);
    if (bAccepted != (pxSkin != nullptr))
        __builtin_trap();
    if (pxSkin)
    {
        mtl::Buffer const* const pxVertices = pxSkin->GetVertexBuffer();
        mtl::Buffer const* const pxIndices = pxSkin->GetIndexBuffer();
        uint32_t const uVertices = pxSkin->GetVertexCount();
        uint32_t const uIndices = pxSkin->GetIndexCount();
        if ((pxVertices ? pxVertices->GetLength() : 0) != uint64_t(uVertices) * Skin::kuVertexBytes ||
            (pxIndices ? pxIndices->GetLength() : 0) != uint64_t(uIndices) * Skin::kuIndexBytes)
            __builtin_trap();
        for (uint32_t u = 0; u < pxSkin->GetStripCount(); ++u)
        {
            Tolva_RUVO_Skin_Strip const& rxStrip = pxSkin->GetStrip(u);
            if (uint64_t(rxStrip.m_uFirstIndex) + rxStrip.m_uIndexCount > uIndices)
                __builtin_trap();
        }
        for (uint32_t u = 0; u < uIndices; ++u)
        {
            uint16_t usIndex = 0;
            std::memcpy(&usIndex, static_cast<unsigned char const*>(pxIndices->MapUnsafe()) + size_t(u) * 2, 2);
            if (usIndex >= uVertices)
                __builtin_trap();
        }
    }
    Skin::Reset();
    Tolva_RUVO::GetDevice()->HandleOutOfMemory();   // the released buffers go at once
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
