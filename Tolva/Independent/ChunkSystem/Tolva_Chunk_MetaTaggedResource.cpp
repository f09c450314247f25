/*
 * Loads the tag library and the cached tag-query answers of the animation archives, and writes the
 * same chunks. The two query-cache handlers share ProcessQueryCache and differ only in the cache
 * they fill and the lookup that turns a name hash into a loaded resource. Answers hold pointers to
 * resources found at load time, so the clips and compound animations have to be loaded before
 * their cache chunk is processed.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

void Tolva_Chunk_MetaTaggedResource::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuMetaTagLibraryID, &Tolva_Chunk_MetaTag_Library_Animation::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuQueryCacheHierarchyAnimID,
                                                     &Tolva_Chunk_MetaTaggedResource_QueryCache_HierarchyAnim::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuQueryCacheCompoundAnimationID,
                                                     &Tolva_Chunk_MetaTaggedResource_QueryCache_CompoundAnimation::Process);
}

bool Tolva_Chunk_MetaTag_Library_Animation::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiMetaTagLibraryVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"META\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiMetaTagLibraryVersion);
        return false;
    }
    // The clear comes after the version test, so a refused version leaves the present library
    // alone. A damaged library is not rolled back: the tags read before the damage stay.
    Tolva_Animation_System::s_xMetaTagLibrary.Clear();
    bool const bRead = Tolva_Animation_System::s_xMetaTagLibrary.ReadFromChunkStream(rxStream);
    if (!bRead)
        Tolva_CommandConsole::Printf("Chunk \"META\": the tag library is damaged; %u tags kept",
                                     Tolva_Animation_System::s_xMetaTagLibrary.GetNumTags());
    return bRead;
}

void Tolva_Chunk_MetaTag_Library_Animation::Create(Tolva_Chunk_Stream& rxStream, Tolva_MetaTag_Library const& rxLibrary)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuMetaTagLibraryID), kiMetaTagLibraryVersion, 0);
    rxLibrary.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

namespace Tolva_Chunk_MetaTaggedResource_Local
{
namespace
{
// Both query-cache chunks: each entry's resources are looked up by name hash
// with pfnFind; those not loaded are left out of the answer.
template <class T>
bool ProcessQueryCache(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream,
                       Tolva_MetaTaggedResource_QueryCache<T>& rxCache, T const* (*pfnFind)(unsigned int))
{
    // The identifier's text is held in a named object because szID points into it until the
    // function returns.
    Tolva_ChunkIDText const xID(rxHeader.m_uID);
    char const* szID = xID.acText;
    // Two versions are checked: this one is in the chunk header and must be 1, while the one read
    // below is the first word of the data and decides the layout of the entries.
    if (rxHeader.m_iVersion != Tolva_Chunk_MetaTaggedResource::kiQueryCacheVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": version %d is not read (only %d)", szID, rxHeader.m_iVersion,
                                     Tolva_Chunk_MetaTaggedResource::kiQueryCacheVersion);
        return false;
    }
    unsigned int uVersion = 0, uEntries = 0;
    {
        // This reader covers just the two leading words. Each query then reads from the stream
        // itself, and a new reader takes over behind it for the rest of the entry.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || (uVersion != 1 && uVersion != 2))
            return false;
        // An entry takes at least 16 bytes (an empty query, its extra word, no resources).
        if (!xIn.Read(uEntries) || !xIn.HasRoomFor(uEntries, 16))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": entry count larger than the chunk", szID);
            return false;
        }
    }
    // Entries go into the cache one by one, so when a later entry is damaged the handler answers
    // false but the earlier ones stay cached.
    for (unsigned int u = 0; u < uEntries; ++u)
    {
        Tolva_MetaTag_QueryCacheKey xKey;
        if (!xKey.m_xQuery.ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": entry %u has a damaged query", szID, u);
            return false;
        }
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        if (uVersion == 1)
            xIn.Skip(4);
        // The room test comes before uCount is used, so a damaged count can neither cause a huge
        // reservation nor make uCount * 4 wrap.
        if (!xIn.Read(xKey.m_uExtra) || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
        {
            Tolva_CommandConsole::Printf("Chunk \"%s\": entry %u is damaged", szID, u);
            return false;
        }
        if (rxCache.Find(xKey))
        {
            // The hashes of an entry that is already cached still have to be passed over, or the
            // next query would be read from the middle of them. The same happens to a key that is
            // repeated within one chunk.
            xIn.Skip(uCount * 4);
            continue;
        }
        typename Tolva_MetaTaggedResource_QueryCache<T>::Answer* pxAnswer =
            new (std::nothrow) typename Tolva_MetaTaggedResource_QueryCache<T>::Answer();
        // Room for the full count is reserved up front, and the loop below adds at most that many.
        // With three hashes of which one is not loaded, the answer holds two resources.
        if (!pxAnswer || !pxAnswer->Reserve(uCount ? uCount : 1))
        {
            delete pxAnswer;
            return false;
        }
        for (unsigned int k = 0; k < uCount; ++k)
        {
            unsigned int uHash = 0;
            if (xIn.Read(uHash))
                if (T const* pxResource = pfnFind(uHash))
                    pxAnswer->PushBack(pxResource);
        }
        // Reads that fail in the loop merely add nothing; the failure is noticed here, before the
        // incomplete answer can reach the cache.
        if (!xIn.IsOk())
        {
            delete pxAnswer;
            Tolva_CommandConsole::Printf("Chunk \"%s\": entry %u is cut short", szID, u);
            return false;
        }
        // From here on the answer is left to the cache and is not deleted by this function. An
        // answer for which no resource was found is inserted as well, as an empty one.
        rxCache.Insert(xKey, pxAnswer);
    }
    return true;
}

// These wrappers give both lookups the one signature that pfnFind has, with a pointer to const as
// the result.
Tolva_Hierarchy_Anim const* FindAnim(unsigned int uHash) { return Tolva_Animation_System::GetAnim(uHash); }
Tolva_CompoundAnimation const* FindCompound(unsigned int uHash)
{
    return Tolva_CompoundAnimation_System::GetCompoundAnimation(uHash);
}
} // namespace
} // namespace Tolva_Chunk_MetaTaggedResource_Local

bool Tolva_Chunk_MetaTaggedResource_QueryCache_HierarchyAnim::Process(Tolva_Chunk_Header const& rxHeader,
                                                                    Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Chunk_MetaTaggedResource_Local::ProcessQueryCache(rxHeader, rxStream, Tolva_Animation_System::s_xQueryCache,
                                                                   &Tolva_Chunk_MetaTaggedResource_Local::FindAnim);
}

bool Tolva_Chunk_MetaTaggedResource_QueryCache_CompoundAnimation::Process(Tolva_Chunk_Header const& rxHeader,
                                                                        Tolva_Chunk_Stream& rxStream)
{
    return Tolva_Chunk_MetaTaggedResource_Local::ProcessQueryCache(rxHeader, rxStream,
                                                                   Tolva_CompoundAnimation_System::s_xQueryCache,
                                                                   &Tolva_Chunk_MetaTaggedResource_Local::FindCompound);
}

void Tolva_Chunk_MetaTaggedResource::CreateQueryCache(Tolva_Chunk_Stream& rxStream, TOLVA_CHUNKID uID, CacheEntry const* pxEntries,
                                                      unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(uID), kiQueryCacheVersion, 0);
    // Cache version 2 is written, so the entries carry no dropped word between the query and the
    // extra word. The order of the fields must match ProcessQueryCache.
    rxStream << kuCacheVersion << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        pxEntries[u].pxKey->m_xQuery.WriteToChunkStream(rxStream);
        // The count goes ahead of the hashes because the reader checks the room for them with it.
        // Three resources take 4 bytes of count and 12 of hashes.
        rxStream << pxEntries[u].pxKey->m_uExtra << pxEntries[u].uNumResources;
        for (unsigned int k = 0; k < pxEntries[u].uNumResources; ++k)
            rxStream << pxEntries[u].puResourceHashes[k];
    }
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_MetaTaggedResource::RegisterHandlers);
