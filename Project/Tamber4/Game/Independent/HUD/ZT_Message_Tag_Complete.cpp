/*
 * Packs a tag message into a fixed byte layout and unpacks a received one after checking it.
 * Encode and Read use the same offsets (target 0, owner 4, position 8, normal 20, flags 32), so a
 * change to one needs the same change in the other. Both decoders run Read and differ only in
 * whether a refusal prints a line.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Message_Tag_Complete.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstring>

namespace
{
void PutFloats(unsigned char* pucOut, Tolva_Vector_3 const& rxV)
{
    // Going through an array fixes the byte order as x, y, z whatever the vector's own layout, and
    // memcpy needs no alignment of the buffer.
    float const af[3] = {rxV.x, rxV.y, rxV.z};
    std::memcpy(pucOut, af, sizeof(af));
}

Tolva_Vector_3 GetFloats(unsigned char const* pucIn)
{
    float af[3];
    std::memcpy(af, pucIn, sizeof(af));
    return Tolva_Vector_3(af[0], af[1], af[2]);
}

bool IsFinite(Tolva_Vector_3 const& rxV) { return std::isfinite(rxV.x) && std::isfinite(rxV.y) && std::isfinite(rxV.z); }
} // namespace

void ZT_Message_Tag_Complete::Encode(unsigned char (&aucOut)[kuSize]) const
{
    // Bytes 33 to 35 are not written below, so this is what makes them zero.
    std::memset(aucOut, 0, kuSize);
    std::memcpy(aucOut, &uTarget, 4);
    std::memcpy(aucOut + 4, &uOwner, 4);
    PutFloats(aucOut + 8, xPosition);
    PutFloats(aucOut + 20, xNormal);
    aucOut[32] = ucFlags;
}

bool ZT_Message_Tag_Complete::Decode(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer)
{
    return Read(pData, uSize, uSender, bFromServer, true);
}

bool ZT_Message_Tag_Complete::DecodeQuietly(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer)
{
    return Read(pData, uSize, uSender, bFromServer, false);
}

bool ZT_Message_Tag_Complete::Read(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer, bool bReport)
{
    // Must come first: the reads below use fixed offsets up to byte 32 and do no length check of
    // their own.
    if (!pData || uSize != kuSize)
    {
        if (bReport)
            Tolva_CommandConsole::Printf("Tag message: %u bytes, %u expected; dropped\n", uSize, kuSize);
        return false;
    }
    unsigned char const* const pucData = static_cast<unsigned char const*>(pData);
    // Read into locals so that a refusal further down leaves the object as it was.
    unsigned int uNewTarget = 0;
    unsigned int uNewOwner = 0;
    std::memcpy(&uNewTarget, pucData, 4);
    std::memcpy(&uNewOwner, pucData + 4, 4);
    Tolva_Vector_3 const xNewPosition = GetFloats(pucData + 8);
    Tolva_Vector_3 const xNewNormal = GetFloats(pucData + 20);
    unsigned char const ucNewFlags = pucData[32];
    if (!IsFinite(xNewPosition) || !IsFinite(xNewNormal))
    {
        if (bReport)
            Tolva_CommandConsole::Printf("Tag message: position or normal not finite; dropped\n");
        return false;
    }
    if (ucNewFlags & kucReserved)
    {
        if (bReport)
            Tolva_CommandConsole::Printf("Tag message: reserved flag bit set; dropped\n");
        return false;
    }
    // For example, client 3 naming owner 5 is refused, while the same bytes from the server pass.
    if (!bFromServer && uNewOwner != uSender)
    {
        if (bReport)
            Tolva_CommandConsole::Printf("Tag message: owner %u claimed by player %u; dropped\n", uNewOwner, uSender);
        return false;
    }
    uTarget = uNewTarget;
    uOwner = uNewOwner;
    xPosition = xNewPosition;
    xNormal = xNewNormal;
    ucFlags = ucNewFlags;
    return true;
}
