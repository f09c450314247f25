#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

void Tolva_Chunk_MetaTaggedResource::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuMetaTagLibraryID, &ProcessMetaTagLibrary);
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuQueryCacheHierarchyAnimID, &ProcessQueryCacheHierarchyAnim);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuAnimationTableID, &ProcessAnimationTable);
}

bool Tolva_Chunk_MetaTaggedResource::ProcessMetaTagLibrary(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiMetaTagLibraryVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"META\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiMetaTagLibraryVersion);
        return false;
    }
    Tolva_Animation_System::s_xMetaTagLibrary.Clear();
    bool const bRead = Tolva_Animation_System::s_xMetaTagLibrary.ReadFromChunkStream(rxStream);
    if (!bRead)
        Tolva_CommandConsole::Printf("Chunk \"META\": the tag library is damaged; %u tags kept",
                                     Tolva_Animation_System::s_xMetaTagLibrary.GetNumTags());
    return bRead;
}

void Tolva_Chunk_MetaTaggedResource::CreateMetaTagLibrary(Tolva_Chunk_Stream& rxStream, Tolva_MetaTag_Library const& rxLibrary)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuMetaTagLibraryID), kiMetaTagLibraryVersion, 0);
    rxLibrary.WriteToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_MetaTaggedResource::ProcessQueryCacheHierarchyAnim(Tolva_Chunk_Header const& rxHeader,
                                                                    Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiQueryCacheVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"QCHA\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiQueryCacheVersion);
        return false;
    }
    unsigned int uVersion = 0, uEntries = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion) || (uVersion != 1 && uVersion != 2))
            return false;
        if (!xIn.Read(uEntries) || !xIn.HasRoomFor(uEntries, 20))
        {
            Tolva_CommandConsole::Printf("Chunk \"QCHA\": entry count larger than the chunk");
            return false;
        }
    }
    Tolva_MetaTaggedResource_QueryCache<Tolva_Hierarchy_Anim>& rxCache = Tolva_Animation_System::s_xQueryCache;
    for (unsigned int u = 0; u < uEntries; ++u)
    {
        Tolva_MetaTag_QueryCacheKey xKey;
        if (!xKey.m_xQuery.ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"QCHA\": entry %u has a damaged query", u);
            return false;
        }
        Tolva_RecordReader xIn(rxStream);
        unsigned int uCount = 0;
        if (uVersion == 1)
            xIn.Skip(4);
        if (!xIn.Read(xKey.m_uExtra) || !xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 4))
        {
            Tolva_CommandConsole::Printf("Chunk \"QCHA\": entry %u is damaged", u);
            return false;
        }
        if (rxCache.Find(xKey))
        {
            xIn.Skip(uCount * 4);
            continue;
        }
        Tolva_Collection_Vector<Tolva_Hierarchy_Anim const*>* pxAnswer =
            new (std::nothrow) Tolva_Collection_Vector<Tolva_Hierarchy_Anim const*>();
        if (!pxAnswer || !pxAnswer->Reserve(uCount ? uCount : 1))
        {
            delete pxAnswer;
            return false;
        }
        for (unsigned int k = 0; k < uCount; ++k)
        {
            unsigned int uHash = 0;
            if (xIn.Read(uHash))
                if (Tolva_Hierarchy_Anim const* pxAnim = Tolva_Animation_System::GetAnim(uHash))
                    pxAnswer->PushBack(pxAnim);
        }
        if (!xIn.IsOk())
        {
            delete pxAnswer;
            Tolva_CommandConsole::Printf("Chunk \"QCHA\": entry %u is cut short", u);
            return false;
        }
        rxCache.Insert(xKey, pxAnswer);
    }
    return true;
}

void Tolva_Chunk_MetaTaggedResource::CreateQueryCacheHierarchyAnim(Tolva_Chunk_Stream& rxStream, CacheEntry const* pxEntries,
                                                                   unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuQueryCacheHierarchyAnimID), kiQueryCacheVersion, 0);
    rxStream << kuCacheVersion << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        pxEntries[u].pxKey->m_xQuery.WriteToChunkStream(rxStream);
        rxStream << pxEntries[u].pxKey->m_uExtra << pxEntries[u].uNumResources;
        for (unsigned int k = 0; k < pxEntries[u].uNumResources; ++k)
            rxStream << pxEntries[u].puResourceHashes[k];
    }
    rxStream.WriteChunk_End();
}
