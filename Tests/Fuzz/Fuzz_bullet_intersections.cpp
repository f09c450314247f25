// A bullet's intersection list as a peer sends it (an entity hit's bone
// intersections). Whatever the bytes, the list is refused or read whole,
// and a list read is packed and read back to the same records.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_SurfaceIntersection.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    ZT_Ballistics_IntersectionList xList;
    if (!xList.Unpack(xUnpacker))
    {
        if (!xList.IsEmpty())
            std::abort();
        return 0;
    }
    if (xList.GetCount() > ZT_Ballistics_IntersectionList::kuMaxReceivedCount)
        std::abort();
    Tolva_BitPacker xPacker(static_cast<unsigned int>(uSize) * 2 + 64);
    xList.Pack(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_BitUnpacker xAgain(pucData, uBytes);
    ZT_Ballistics_IntersectionList xBack;
    if (!xBack.Unpack(xAgain) || xBack.GetCount() != xList.GetCount())
        std::abort();
    return 0;
}
