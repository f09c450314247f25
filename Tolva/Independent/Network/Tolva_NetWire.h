#pragma once
// Little-endian reads and writes of the transport's wire fields. The caller
// has checked that the bytes are there.
//
// Threads: pure functions.
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"

#include <cstdint>

namespace Tolva_NetWire
{
inline uint16_t Get16(unsigned char const* p) { return static_cast<uint16_t>(Tolva_ByteOrder::LoadLittleEndian(p, 2)); }
inline uint32_t Get32(unsigned char const* p) { return static_cast<uint32_t>(Tolva_ByteOrder::LoadLittleEndian(p, 4)); }
inline void Put16(unsigned char* p, uint16_t v) { Tolva_ByteOrder::StoreLittleEndian(p, v, 2); }
inline void Put32(unsigned char* p, uint32_t v) { Tolva_ByteOrder::StoreLittleEndian(p, v, 4); }
} // namespace Tolva_NetWire
