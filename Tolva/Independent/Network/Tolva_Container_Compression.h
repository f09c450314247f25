#pragma once
// Tolva_Container_Compression: a container unique id in a bit stream, a
// 2-bit code then the id's bits:
//   0 no id (0xFFFFFFFF), nothing more          2 bits
//   1 an id below 64, 6 bits                    8 bits
//   2 an id within 0x3F3F, low byte and second byte, 6 bits each   14 bits
//   3 any other id, 32 bits                     34 bits
//
// Threads: no shared state.
class Tolva_BitPacker;
class Tolva_BitUnpacker;

class Tolva_Container_Compression
{
public:
    static constexpr unsigned int kuMaxBits = 34;
    static void PackUniqueID(unsigned int uID, Tolva_BitPacker& rxPacker);
    static unsigned int UnpackUniqueID(Tolva_BitUnpacker& rxUnpacker);
};
