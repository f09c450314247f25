#pragma once
// Program tests that read the sample level's entity records themselves: one
// "ENTI" chunk's record becomes a server entity of the registered class when
// the test wants its guid; every other record is passed over.
//
//   std::vector<Tolva_Entity_Server*> g_apxMade;
//   bool MakeMine(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
//   {
//       return Tolva_Program_LevelRecords::MakeIfWanted(rxHeader, rxStream, &IsMine, g_apxMade);
//   }
//   Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &MakeMine);
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"

#include <vector>

namespace Tolva_Program_LevelRecords
{
// False when the chunk is cut short; the made entity (if any) is appended.
inline bool MakeIfWanted(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream, bool (*pfnWanted)(unsigned int uGuid),
                         std::vector<Tolva_Entity_Server*>& rapxMade)
{
    unsigned int const uSize = rxHeader.m_uSize - Tolva_Chunk_Entity::kuHeaderSize;
    std::vector<char> acRecord(uSize);
    if (rxStream.Read(uSize, acRecord.data()) != uSize)
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    if (!pfnWanted(uGuid))
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), uSize);
    if (Tolva_Entity_Server* pxMade = Tolva_EntityClass_Registry::CreateServerEntityFromChunkStream(
            static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu), uGuid, xRecord))
        rapxMade.push_back(pxMade);
    return true;
}
} // namespace Tolva_Program_LevelRecords
