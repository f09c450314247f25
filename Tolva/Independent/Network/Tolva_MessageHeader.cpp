#include "Tolva/Independent/Network/Tolva_MessageHeader.h"

#include <cstring>

namespace Tolva_MessageHeader_Local
{
namespace
{
void Put16(unsigned char* p, uint16_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void Put32(unsigned char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint16_t Get16(unsigned char const* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(unsigned char const* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
} // namespace
} // namespace Tolva_MessageHeader_Local

void Tolva_MessageHeader::ToBytes(unsigned char* pDest) const
{
    using namespace Tolva_MessageHeader_Local;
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
    using namespace Tolva_MessageHeader_Local;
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
