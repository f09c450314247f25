#pragma once
// Reading the payloads of the messages physical objects take: fields at
// byte offsets (payloads are unaligned), the size check before them, and the
// finiteness test poses and offsets from a message must pass.
//
// Threads: any.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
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

inline bool Finite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Tolva_Quat const& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
} // namespace Tolva_PhysicalObject_MessagePayload
