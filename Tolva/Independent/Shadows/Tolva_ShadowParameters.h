#pragma once
// Tolva_ShadowParameters: the shadow settings a light carries in level data
// and network messages: its shadow flags (Tolva_Photon::ShadowFlags, 5 bits;
// bits 2 and 3 ride along unchanged) and its shadow strength.
//
// Stored form: version (2), flags, strength, each 32 bits. Versions 0 and 1
// carried one and two further words, and took instance shadows from the
// environment flag (bit 0 follows bit 4). A version above 2 is refused with
// a console line and the parameters are left as they were.
// Network form: the flags in 5 bits, then the strength as a self-sized
// packed float.
//
// Threads: values only.
#include <cstdint>

class Tolva_Chunk_Stream;
class Tolva_BitPacker;
class Tolva_BitUnpacker;

struct Tolva_ShadowParameters
{
    static constexpr uint32_t kuVersion = 2;
    static constexpr uint32_t kuNetworkFlagBits = 5;

    uint32_t m_uFlags = 0;
    float m_fStrength = 1.0f;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False, nothing changed, for a record cut short or a newer version.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToNetworkChunkStream(Tolva_BitPacker& rxPacker) const;
    // False, nothing changed, when the bits run out or the strength is not a number.
    bool ReadFromNetworkChunkStream(Tolva_BitUnpacker& rxUnpacker);
};
