// The dismount notice (message 0x80CE) as a client reads it: a payload of
// any length; only a whole 8-byte one is read, and what is read written
// again must give the same first six bytes.
// Seeds: a primary and a secondary notice, a short one, a long one.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 64)
        return 0;
    // A copy, so a read past the payload is caught.
    std::vector<unsigned char> aucPayload(pData, pData + uSize);
    ZT_Vehicle_Crew::DismountNotice xNotice;
    bool const bRead = ZT_Vehicle_Crew::ReadDismountNotice(aucPayload.empty() ? nullptr : aucPayload.data(),
                                                           static_cast<unsigned int>(aucPayload.size()), xNotice);
    if (bRead != (uSize >= ZT_Vehicle_Crew::kuDismountNoticeBytes))
        std::abort();
    if (!bRead)
        return 0;
    unsigned char aucAgain[6] = {};
    std::memcpy(aucAgain, &xNotice.uAnimation, 4);
    aucAgain[4] = xNotice.bSecondaryFirst ? 1 : 0;
    aucAgain[5] = xNotice.bPrimary ? 1 : 0;
    if (std::memcmp(aucAgain, pData, 4) != 0 || (aucAgain[4] != 0) != (pData[4] != 0) || (aucAgain[5] != 0) != (pData[5] != 0))
        std::abort();
    return 0;
}
