// A procedural-sky star resource read into the star vertex buffer on the
// stand-in device: the first byte is the resource's version, the rest its
// body. An accepted resource holds as many stars as its count says and its
// bytes back; a refused one leaves the stars loaded before (two here).
#include <cstdint>

#include "StandIn/Metal/MTL_CommandBuffer.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using PS = Tolva_ProceduralSky;
    Tolva_FuzzSupport::Start();
    Tolva_FuzzSupport::StartRenderer();
    if (uSize == 0 || !Tolva_RUVO::GetDevice())
        return 0;
    uint32_t const uLive = Tolva_RUVO::GetMemoryMgr()->GetLiveRecords();
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount();
    uint8_t const aucTwoStars[4 + 24] = {2};
    Tolva_Chunk_Memory_Stream xBefore(static_cast<void const*>(aucTwoStars), sizeof aucTwoStars);
    if (!PS::Platform_LoadStars(xBefore, 0))
        __builtin_trap();

    Tolva_Chunk_Memory_Stream xStream(pData + 1, static_cast<unsigned>(uSize - 1));
    bool const bAccepted = PS::Platform_LoadStars(xStream, static_cast<int8_t>(pData[0]));
    if (bAccepted)
    {
        if (!PS::HasStars() || pData[0] != 0 || uSize < 5 ||
            uint64_t(PS::GetNumberOfStars()) * PS::kuStarBytes + 4 > uSize - 1 ||
            PS::GetNumberOfStars() != Tolva_FuzzSupport::Word(pData + 1))
            __builtin_trap();
    }
    else if (!PS::HasStars() || PS::GetNumberOfStars() != 2)
        __builtin_trap();
    PS::Platform_Reset();
    Tolva_RUVO::GetDevice()->HandleOutOfMemory();   // the released buffer goes at once
    Tolva_FuzzSupport::ExpectRendererBack(uLive, uDeviceErrors);
    return 0;
}
