#pragma once
// Tolva_Chunk_MetaTaggedResource: the animation archives' meta-tag chunks.
//
//   "META" the animation system's tag library (Tolva_MetaTag_Library record);
//          the library is cleared and read, and the run-time table rebuilt.
//   "QCHA" / "QCCA" cached answers to tag queries over clips / compound
//          animations (version 1): u32 cache version v (1 or 2), u32 entry
//          count, per entry a query record, a dropped word (v 1), the key's
//          extra word, u32 k and k resource name hashes. An entry whose key
//          is cached keeps the cached answer; resources that are not loaded
//          are left out of an answer.
//
// Threads: handlers on the thread that loads archives; writers on any one
// thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_MetaTag_Library;
struct Tolva_MetaTag_QueryCacheKey;

class Tolva_Chunk_MetaTaggedResource
{
public:
    static constexpr TOLVA_CHUNKID kuMetaTagLibraryID = Tolva_ChunkID("META");
    static constexpr TOLVA_CHUNKID kuQueryCacheHierarchyAnimID = Tolva_ChunkID("QCHA");
    static constexpr TOLVA_CHUNKID kuQueryCacheCompoundAnimationID = Tolva_ChunkID("QCCA");
    static constexpr int kiMetaTagLibraryVersion = 1;
    static constexpr int kiQueryCacheVersion = 1;
    static constexpr unsigned int kuCacheVersion = 2;

    static void RegisterHandlers();

    struct CacheEntry
    {
        Tolva_MetaTag_QueryCacheKey const* pxKey;
        unsigned int const* puResourceHashes;
        unsigned int uNumResources;
    };
    // uID: the "QCHA" or "QCCA" identifier.
    static void CreateQueryCache(Tolva_Chunk_Stream& rxStream, TOLVA_CHUNKID uID, CacheEntry const* pxEntries, unsigned int uCount);
};

// "META": the animation system's tag library.
class Tolva_Chunk_MetaTag_Library_Animation : public Tolva_Chunk_MetaTaggedResource
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_MetaTag_Library const& rxLibrary);
};

class Tolva_Chunk_MetaTaggedResource_QueryCache_HierarchyAnim : public Tolva_Chunk_MetaTaggedResource
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_MetaTaggedResource_QueryCache_CompoundAnimation : public Tolva_Chunk_MetaTaggedResource
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
};
