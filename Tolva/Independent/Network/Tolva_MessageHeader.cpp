/*
 * Copies the header field by field between memory and its 20 wire bytes; both directions must use
 * the same offsets and widths, since nothing in the bytes describes the layout.
 */
#include "Tolva/Independent/Network/Tolva_MessageHeader.h"

#include "Tolva/Independent/Network/Tolva_NetWire.h"

#include <cstring>

void Tolva_MessageHeader::ToBytes(unsigned char* pDest) const
{
    using namespace Tolva_NetWire;
    // The float crosses as its bit pattern, so 1.0f travels as 0x3F800000 and returns exactly.
    uint32_t uTime = 0;
    std::memcpy(&uTime, &fTime, 4);
    Put16(pDest, usMsgID);
    Put16(pDest + 2, usEntityClassification);
    Put32(pDest + 4, uTargetGuid);
    Put32(pDest + 8, uEntityGuid);
    Put32(pDest + 12, uTime);
    Put32(pDest + 16, uSizeAndFlags);
}

Tolva_MessageHeader Tolva_MessageHeader::FromBytes(unsigned char const* pSrc)
{
    using namespace Tolva_NetWire;
    Tolva_MessageHeader xHeader;
    xHeader.usMsgID = Get16(pSrc);
    xHeader.usEntityClassification = Get16(pSrc + 2);
    xHeader.uTargetGuid = Get32(pSrc + 4);
    xHeader.uEntityGuid = Get32(pSrc + 8);
    uint32_t const uTime = Get32(pSrc + 12);
    std::memcpy(&xHeader.fTime, &uTime, 4);
    xHeader.uSizeAndFlags = Get32(pSrc + 16);
    return xHeader;
}
