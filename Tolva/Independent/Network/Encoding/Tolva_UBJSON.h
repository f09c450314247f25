#pragma once
// Tolva_UBJSON: the compact binary item format the engine speaks with its
// backend service (analytics batches and commands, and the replies). Each item
// is a one-byte type marker followed by a fixed-size or length-prefixed
// little-endian value; arrays and objects open with a marker and close with an
// end marker. The marker values below are a wire format: never renumber them.
//
// A buffer starts with a 16-byte header: eight zero bytes, then the 64-bit
// little-endian magic kuMagic (its bytes in memory: "JBUavloT").
//
// Threads: constants only.

#include <cstdint>

struct Tolva_UBJSON
{
    // The type of an item is its marker.
    enum TYPE : uint8_t
    {
        TYPE_FALSE = 55,              // '7', no value
        TYPE_TRUE = 117,              // 'u', no value
        TYPE_INT8 = 210,              // 1 byte
        TYPE_UINT8 = 81,              // 'Q', 1 byte
        TYPE_INT16 = 214,             // 2 bytes
        TYPE_UINT16 = 85,             // 'U', 2 bytes
        TYPE_INT32 = 114,             // 'r', 4 bytes
        TYPE_UINT32 = 49,             // '1', 4 bytes
        TYPE_INT64 = 118,             // 'v', 8 bytes
        TYPE_UINT64 = 53,             // '5', 8 bytes
        TYPE_FLOAT = 115,             // 's', 4 bytes
        TYPE_DOUBLE = 119,            // 'w', 8 bytes
        TYPE_VECTOR2 = 227,           // two floats
        TYPE_VECTOR3 = 191,           // three floats
        TYPE_HASH = 155,              // 32-bit name hash (decoded as TYPE_UINT32)
        TYPE_STRING = 149,            // length item, then the bytes (no terminator)
        TYPE_ARRAY = 148,             // items until TYPE_ARRAY_END
        TYPE_OBJECT = 144,            // key/value pairs until TYPE_OBJECT_END
        TYPE_HASHED_OBJECT = 250,     // an object whose keys are hashes
        TYPE_ARRAY_END = 84,          // 'T'
        TYPE_OBJECT_END = 80,         // 'P'
        TYPE_MARKER = 54,             // '6', value-less marker
        TYPE_EMPTY = 180,             // no value; the type of an empty item
        TYPE_NONE = 255,              // GetNextItemType at the end of the data
    };

    static constexpr uint64_t kuMagic = 0x546F6C766155424AULL;
    static constexpr unsigned int kuHeaderSize = 16;
    // Longest string a reader takes (its item buffer holds one more byte).
    static constexpr unsigned int kuMaxDecodedString = 127;
    // Longest narrow string a writer takes; wide strings stay below kuMaxWideBytes bytes.
    static constexpr unsigned int kuMaxEncodedString = 254;
    static constexpr unsigned int kuMaxWideBytes = 253;
    // Arrays and objects nested deeper than this are refused by the reader.
    static constexpr unsigned int kuMaxDepth = 32;
};
