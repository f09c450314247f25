// The equipment's client-create data reader. Data that reads is packed
// again and must unpack to the same fields (the version word is written as
// 7 whatever was read); data that is refused leaves the record as it was.
// Seeds: both hands held with a swap pending, empty hands, a version word
// other than 7, data cut short.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace ZT_Equipment_Records;
    Tolva_FuzzSupport::Start();
    Tolva_BitUnpacker xIn(pData, static_cast<unsigned int>(uSize));
    CreateData xData;
    if (!ReadCreateData(xIn, xData))
    {
        if (!(xData == CreateData()))
            std::abort();
        return 0;
    }
    Tolva_BitPacker xPacker(256u);
    WriteCreateData(xPacker, xData);
    unsigned int uBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xBack(pucPacked, uBytes);
    CreateData xAgain;
    if (xPacker.HasOverflowed() || !ReadCreateData(xBack, xAgain))
        std::abort();
    xData.m_uVersion = kuVersion;
    if (!(xAgain == xData))
        std::abort();
    return 0;
}
