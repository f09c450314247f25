/*
 * Filters entity chunks by guid and keeps the server entities built from them. Want fills one
 * shared list, Make consults it for each chunk and stores what it builds in a second, and Made
 * looks entities up there. Want has to run before the chunks stream in, since Make drops unlisted
 * records for good.
 */
#pragma once
// Program tests that read a sample level's entity chunks themselves: the
// server halves of the guids a test asks for are made from their records,
// every other entity chunk is passed over.
//
//   Tolva_Program_LevelEntities::Want({kuTurretGuid});
//   Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &Tolva_Program_LevelEntities::Make);
//   ... Made<ZT_ServerEntity_Turret>(kuTurretGuid) ...
//   Tolva_Program_LevelEntities::Clear();
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Tolva_Program_LevelEntities
{
inline std::vector<unsigned int> g_auWanted;
inline std::vector<std::unique_ptr<Tolva_Entity_Server>> g_axMade;

// Replaces the earlier list rather than adding to it; entities already made stay.
inline void Want(std::initializer_list<unsigned int> xGuids) { g_auWanted.assign(xGuids); }

inline bool Make(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uSize = rxHeader.m_uSize - Tolva_Chunk_Entity::kuHeaderSize;
    std::vector<char> acRecord(uSize);
    // Read before the guid is checked, so an unwanted record is still consumed from the stream. A
    // short read returns false.
    if (rxStream.Read(uSize, acRecord.data()) != uSize)
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    if (std::find(g_auWanted.begin(), g_auWanted.end(), uGuid) == g_auWanted.end())
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), uSize);
    // The class is the low 16 bits of the second extra word: 0x00030012 gives 0x0012. A null
    // result would be stored too, hence the null test in Made.
    g_axMade.emplace_back(Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(
        static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu), uGuid, xRecord));
    return true;
}

// The pointer is borrowed and dangles after Clear. The first entity with the guid decides: if it
// is not a T, the result is null.
template <class T>
T* Made(unsigned int uGuid)
{
    for (std::unique_ptr<Tolva_Entity_Server> const& rxMade : g_axMade)
        if (rxMade && rxMade->GetGuid() == uGuid)
            return dynamic_cast<T*>(rxMade.get());
    return nullptr;
}

inline bool AnyMessage(Tolva_Message const*) { return true; }

inline void Clear()
{
    g_axMade.clear();
    g_auWanted.clear();
}
} // namespace Tolva_Program_LevelEntities
