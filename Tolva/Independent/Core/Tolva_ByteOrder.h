#pragma once
// Tolva_ByteOrder: little-endian values of 1 to 8 bytes in byte buffers,
// whatever the host's byte order (wire and file formats).
//
// Threads: pure functions.

#include <cstdint>

struct Tolva_ByteOrder
{
    static void StoreLittleEndian(unsigned char* destination, uint64_t value, unsigned int size)
    {
        for (unsigned int i = 0; i < size; ++i)
            destination[i] = static_cast<unsigned char>(value >> (8 * i));
    }

    static uint64_t LoadLittleEndian(unsigned char const* source, unsigned int size)
    {
        uint64_t uValue = 0;
        for (unsigned int i = 0; i < size; ++i)
            uValue |= static_cast<uint64_t>(source[i]) << (8 * i);
        return uValue;
    }
};
