// The environment chunk of a level's resource file, read into GPU buffers on
// the stand-in device: the first byte is the chunk's flags word (version 10),
// the rest the chunk. An accepted chunk must have made every buffer it
// declares at its size and only strips whose buffers and ranges exist; a
// refused one must leave the level as it was (here: empty), and no accepted
// strip may draw an index past its vertex buffer; the front's strip tree and
// render groups stay within the accepted strips. Nothing reaches
// the device that it would refuse.
#include <cstdint>
#include <cstring>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "StandIn/Metal/MTL_Device.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartRenderer();
    if (uSize == 0)
        return 0;
    using Renderer = Tolva_RUVO_Environment_Renderer;
    uint32_t const uLive = Tolva_RUVO::GetMemoryMgr()->GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    Tolva_Chunk_Memory_Stream xStream(pData + 1, static_cast<unsigned>(uSize - 1));
    bool const bAccepted = Renderer::ReadFromChunkStream(Renderer::kuVersion, pData[0], xStream);
    if (!bAccepted && (Renderer::GetNumVertexBuffers() || Renderer::GetNumIndexBuffers() ||
                       !Tolva_Environment_Renderer::s_axStrips.empty()))
        __builtin_trap();
    for (Tolva_EnvironmentRenderer_Strip const& rxStrip : Tolva_Environment_Renderer::s_axStrips)
    {
        if (rxStrip.m_uVertexBuffer >= Renderer::GetNumVertexBuffers() ||
            rxStrip.m_uIndexBuffer >= Renderer::GetNumIndexBuffers())
            __builtin_trap();
        mtl::Buffer const* pxVertices = Renderer::GetVertexBuffer(rxStrip.m_uVertexBuffer);
        mtl::Buffer const* pxIndices = Renderer::GetIndexBuffer(rxStrip.m_uIndexBuffer);
        uint64_t const uVertexEnd = (uint64_t(rxStrip.m_uFirstVertex) + rxStrip.m_uVertexCount) * Renderer::kuVertexBytes;
        uint64_t const uIndexEnd = (uint64_t(rxStrip.m_uFirstIndex) + rxStrip.m_uIndexCount) * Renderer::kuIndexBytes;
        if (uVertexEnd > (pxVertices ? pxVertices->GetLength() : 0) || uIndexEnd > (pxIndices ? pxIndices->GetLength() : 0))
            __builtin_trap();
        // Every index drawn names a vertex of the strip's vertex buffer.
        for (uint32_t u = 0; u < rxStrip.m_uIndexCount; ++u)
        {
            uint16_t usIndex = 0;
            std::memcpy(&usIndex, static_cast<unsigned char const*>(pxIndices->MapUnsafe()) +
                                      (size_t(rxStrip.m_uFirstIndex) + u) * Renderer::kuIndexBytes, sizeof usIndex);
            if ((uint64_t(rxStrip.m_uFirstVertex) + usIndex) * Renderer::kuVertexBytes >= pxVertices->GetLength())
                __builtin_trap();
        }
    }
    // The front's tree names only its strips, and every render group lies
    // within them.
    using Front = Tolva_Environment_Renderer;
    if (bAccepted)
    {
        uint32_t const uStrips = Front::GetNumberOfStrips();
        if (uStrips != Front::s_axStrips.size() || Front::GetPrimitivesBVH().GetItemEnd() > uStrips)
            __builtin_trap();
        Front::GetStripOrderInformation();
        for (uint32_t const uEnd : {Front::GetEndSolidAlphaStrips(), Front::GetEndDecalStrips(),
                                    Front::GetEndTransparentStrips(), Front::GetEndWaterStrips()})
            if (uEnd != Front::kuNoStrip && uEnd > uStrips)
                __builtin_trap();
    }
    Renderer::Reset();
    Tolva_RUVO::GetDevice()->HandleOutOfMemory();   // the released buffers go at once
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
