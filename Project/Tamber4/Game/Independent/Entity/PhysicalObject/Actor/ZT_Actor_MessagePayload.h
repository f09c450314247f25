#pragma once
// ZT_Actor_MessagePayload: reading the actors' message payloads: 32-bit
// words and floats at byte offsets, and the payload itself only when it
// holds the bytes a message needs (null otherwise, for the caller to refuse;
// RequiredPayload refuses with the console line itself).
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace ZT_Actor_MessagePayload
{
inline unsigned int ReadU32(unsigned char const* puc, unsigned int uOffset)
{
    unsigned int u = 0;
    std::memcpy(&u, puc + uOffset, 4);
    return u;
}

inline float ReadF32(unsigned char const* puc, unsigned int uOffset)
{
    float f = 0.0f;
    std::memcpy(&f, puc + uOffset, 4);
    return f;
}

inline unsigned char const* Payload(Tolva_Message const* pxMessage, unsigned int uBytes)
{
    if (!pxMessage->pData || pxMessage->uDataSize < uBytes)
        return nullptr;
    return static_cast<unsigned char const*>(pxMessage->pData);
}

// The console line for a message an actor refuses: too short, out of range
// or not from its own side.
inline void Refuse(unsigned int uGuid, Tolva_Message const* pxMessage, unsigned int uNeeded)
{
    Tolva_CommandConsole::Printf("Actor %u: message %u refused (%u bytes of %u needed, from %u; short, out of range or not from its own side)\n",
                                 uGuid, pxMessage->usMsgID, pxMessage->pData ? pxMessage->uDataSize : 0u, uNeeded, pxMessage->uEntityGuid);
}

inline unsigned char const* RequiredPayload(unsigned int uGuid, Tolva_Message const* pxMessage, unsigned int uBytes)
{
    if (unsigned char const* const puc = Payload(pxMessage, uBytes))
        return puc;
    Refuse(uGuid, pxMessage, uBytes);
    return nullptr;
}
} // namespace ZT_Actor_MessagePayload
