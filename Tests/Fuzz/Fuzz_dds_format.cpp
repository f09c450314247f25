// DDS formats: the input is a DX10 header's DXGI value (four bytes) and a
// legacy pixel-format record (32 bytes), as they stand in a file; every
// answer must be a format of the table or format 0, with sizes that compute.
#include <cstring>

#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DDS.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    uint8_t abRecord[4 + sizeof(Tolva_DDS_PixelFormat)] = {};
    std::memcpy(abRecord, pData, uSize < sizeof abRecord ? uSize : sizeof abRecord);
    uint32_t uDxgi = 0;
    std::memcpy(&uDxgi, abRecord, 4);
    Tolva_DDS_PixelFormat xPixelFormat;
    std::memcpy(&xPixelFormat, abRecord + 4, sizeof xPixelFormat);
    Tolva_RUVO_Format const axFormats[] = {Tolva_RUVO_DDS::GetFormatFromDXGI(uDxgi),
                                           Tolva_RUVO_DDS::GetFormatFromDDS(xPixelFormat)};
    for (Tolva_RUVO_Format const& xFormat : axFormats)
    {
        if (xFormat.m_uChannelFormat > 39 || xFormat.m_uNumericFormat > 7)
            __builtin_trap();
        if (xFormat.m_uChannelFormat != 0 && xFormat.GetBitsPerElement() == 0)
            __builtin_trap();
        (void)xFormat.GetTextureSurfaceSize(uDxgi & 0xFFFF, uDxgi >> 16);
    }
    return 0;
}
