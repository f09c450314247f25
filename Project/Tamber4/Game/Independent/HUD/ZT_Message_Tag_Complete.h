#pragma once
// ZT_Message_Tag_Complete: the tag message's payload (game message 0x80C3,
// 36 bytes, little-endian): target (999 for an environment tag), owner,
// environment position and normal, a flag byte and three reserved bytes.
//
//   ZT_Message_Tag_Complete xTag;
//   if (xTag.Decode(pData, uSize, uSender, bFromServer)) ...;   // checked
//
// Threads: any (plain data).
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct ZT_Message_Tag_Complete
{
    static constexpr unsigned short kusMessage = 0x80C3;
    static constexpr unsigned int kuSize = 36;
    static constexpr unsigned char kucAdd = 1u << 0;
    static constexpr unsigned char kucByPlayer = 1u << 1;
    static constexpr unsigned char kucEnvironment = 1u << 2;
    static constexpr unsigned char kucRelayed = 1u << 3;
    static constexpr unsigned char kucShot = 1u << 4;
    static constexpr unsigned char kucAuto = 1u << 5;
    static constexpr unsigned char kucExpired = 1u << 6;
    static constexpr unsigned char kucReserved = 1u << 7;
    static constexpr unsigned int kuServerGuid = 999;

    unsigned int uTarget = 999;
    unsigned int uOwner = 999;
    Tolva_Vector_3 xPosition;
    Tolva_Vector_3 xNormal;
    unsigned char ucFlags = 0;

    bool Has(unsigned char ucFlag) const { return (ucFlags & ucFlag) != 0; }
    void Encode(unsigned char (&aucOut)[kuSize]) const;
    // False, with a console line and the fields untouched, for a payload
    // that is not 36 bytes, a non-finite position or normal, the reserved
    // bit set, or, from a client, an owner other than the sender: the owner
    // is the sender's claim (uSender: the sending peer's player guid;
    // bFromServer: the server sent or relayed it and may name any owner).
    bool Decode(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer);
    // Decode's checks without its console line: for a second look at a
    // message whose own reader reports what it refuses.
    bool DecodeQuietly(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer);

private:
    bool Read(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer, bool bReport);
};
