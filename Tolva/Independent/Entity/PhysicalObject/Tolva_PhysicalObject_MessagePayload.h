#pragma once
// Reading the payloads of the messages physical objects take: fields at
// byte offsets (payloads are unaligned) and the size check before them. Poses
// and offsets from a message must pass Tolva_IsFinite (Tolva_Vector.h,
// Tolva_Quat.h) before use.
//
// Threads: any.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>

namespace Tolva_PhysicalObject_MessagePayload
{
inline constexpr unsigned int kuNoGuid = 999;

template <class T>
T ReadPayload(Tolva_Message const* pxMessage, unsigned int uOffset)
{
    T x;
    std::memcpy(&x, static_cast<unsigned char const*>(pxMessage->pData) + uOffset, sizeof(T));
    return x;
}

inline bool HasPayload(Tolva_Message const* pxMessage, unsigned int uBytes) { return pxMessage->pData && pxMessage->uDataSize >= uBytes; }
} // namespace Tolva_PhysicalObject_MessagePayload
