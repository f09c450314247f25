// The level's instance geometry entry of a resource file, read into the
// shared instance buffers on the stand-in device: the first byte is the
// entry's version, the rest its body (no instances are loaded, so only an
// entry for none is accepted). An accepted entry's geometry fits the shared
// buffers; a refused one leaves them and the loaded counts as they were.
// Nothing reaches the device that it would refuse.
#include <cstdint>
#include <cstring>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using RI = Tolva_RUVO_Instance;
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartRenderer();
    if (!RI::GetVertexBuffer())
        RI::Initialise();
    if (uSize == 0 || !RI::GetVertexBuffer() || !RI::GetIndexBuffer())
        return 0;
    uint32_t const uLive = Tolva_RUVO::GetMemoryMgr()->GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    unsigned char aucBefore[64];
    std::memcpy(aucBefore, RI::GetVertexBuffer()->MapUnsafe(), sizeof aucBefore);
    uint32_t const uVerticesBefore = RI::GetLoadedVertexCount();
    uint32_t const uIndicesBefore = RI::GetLoadedIndexCount();

    Tolva_Chunk_Memory_Stream xStream(pData + 1, static_cast<unsigned>(uSize - 1));
    bool const bAccepted = Tolva_Chunk_ResourceFile_PC_Instance::Process(pData[0], "fuzz", xStream);
    if (bAccepted)
    {
        if (uint64_t(RI::GetLoadedVertexCount()) * RI::kuVertexBytes > RI::GetVertexBuffer()->GetLength() ||
            uint64_t(RI::GetLoadedIndexCount()) * RI::kuIndexBytes > RI::GetIndexBuffer()->GetLength() ||
            !RI::GetDynamicBuffer(0))
            __builtin_trap();
    }
    else if (RI::GetLoadedVertexCount() != uVerticesBefore || RI::GetLoadedIndexCount() != uIndicesBefore ||
             std::memcmp(aucBefore, RI::GetVertexBuffer()->MapUnsafe(), sizeof aucBefore) != 0)
        __builtin_trap();
    RI::Reset();
    Tolva_RUVO::GetDevice()->HandleOutOfMemory();   // the released buffers go at once
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
