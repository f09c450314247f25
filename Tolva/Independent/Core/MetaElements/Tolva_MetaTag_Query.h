#pragma once
// Tolva_MetaTag_Query: up to 16 terms (tag hash, match mode); a fresh query
// has no terms and every slot (0, 4). The match mode says how far up a tag's
// ancestry a term matches (interpreted by the resource libraries).
//
// Record: u32 version (must be 1), u32 term count n, n × (u32 tag, u32 mode).
// The reader keeps the first 16 terms and consumes the rest.
//
// Tolva_MetaTag_QueryCacheKey: a query and an extra word (0 for queries built
// at run time), the key of cached query answers.
//
// Threads: any; one object per thread.
#include "Tolva/Independent/Collections/Tolva_Collection_HashTable.h"

class Tolva_Chunk_Stream;

struct Tolva_MetaTag_Query
{
    static constexpr unsigned int kuMaxTerms = 16;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuDefaultMode = 4;

    struct Term
    {
        unsigned int m_uTag = 0;
        unsigned int m_uMode = kuDefaultMode;
    };

    bool AddTerm(unsigned int uTag, unsigned int uMode);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    unsigned int m_uCount = 0;
    Term m_axTerms[kuMaxTerms];
};

struct Tolva_MetaTag_QueryCacheKey
{
    Tolva_MetaTag_Query m_xQuery;
    unsigned int m_uExtra = 0;

    bool operator==(Tolva_MetaTag_QueryCacheKey const& rxOther) const;
};

template <>
struct Tolva_Default_Hash<Tolva_MetaTag_QueryCacheKey>
{
    static unsigned Hash(Tolva_MetaTag_QueryCacheKey const& rxKey);
};
