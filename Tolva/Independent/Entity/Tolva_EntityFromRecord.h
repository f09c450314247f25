#pragma once
// Tolva_EntityFromRecord: the body of the classes' create-from-record
// factories: construct the entity, let it read its record, and give up the
// entity (null) when the record is damaged.
//
//   static Tolva_Entity_Server* CreateFromChunkStream(unsigned int g, Tolva_Chunk_Stream& s)
//   {
//       return Tolva_EntityFromRecord<MyTrigger>(s, kusClassID, g);
//   }
//
// Threads: as the entity's constructor (main thread).
#include <new>
#include <utility>

class Tolva_Chunk_Stream;

template <class T, class... Args>
T* Tolva_EntityFromRecord(Tolva_Chunk_Stream& rxStream, Args&&... xArgs)
{
    T* const pxEntity = new (std::nothrow) T(std::forward<Args>(xArgs)...);
    if (pxEntity && !pxEntity->ReadFromChunkStream(rxStream))
    {
        delete pxEntity;
        return nullptr;
    }
    return pxEntity;
}
