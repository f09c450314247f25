#pragma once
// Tolva_MetaTag: one designer-defined label. Tags form a hierarchy: each may
// name a parent tag (by name hash; 0 for none). Animation resources carry
// lists of tags, and game code picks resources with tag queries
// (Tolva_MetaTag_Query, Tolva_MetaTaggedResource_Library).
//
// Record: u32 version (1 or 2; the writer writes 2), name (chunk string),
// u32 parent hash, u32 order value (version 2; version 1 reads 0xFFFFFFFF).
// The name hash is computed from the name on reading.
//
// Threads: any; one object per thread.
#include "Tolva/Independent/Core/Tolva_String.h"

class Tolva_Chunk_Stream;

class Tolva_MetaTag
{
public:
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuNoOrder = 0xFFFFFFFFu;

    Tolva_MetaTag() = default;
    Tolva_MetaTag(char const* szName, unsigned int uParentHash, unsigned int uOrder = kuNoOrder);

    // False for an unknown version (nothing after it is read) or a cut record.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Tolva_String m_xName;
    unsigned int m_uNameHash = 0;
    unsigned int m_uParentHash = 0;
    unsigned int m_uOrder = kuNoOrder;
};
