// The game's part of the engine's save blocks: the checkpoint chunk goes
// first in every save and is read back while a save block loads.
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

void Tolva_LoadAndSave::Project_AddHeader(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xOut(&rxBlock);
    ZT_SaveGame_System::WriteCheckpointChunkToStream(xOut);
}

bool Tolva_LoadAndSave::Project_LoadFromBuffer(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_Stream& rxStream, bool& rbResult)
{
    rbResult = false;
    if (pxHeader && pxHeader->m_uID == ZT_SaveGame_System::kuCheckpointChunkID)
    {
        // The loader ends the chunk (skipping what was left) with the result.
        if (ZT_SaveGame_System::ReadCheckpointChunkFromStream(*pxHeader, rxStream, rbResult, true))
            return true;
    }
    // A chunk the game does not know, or a checkpoint chunk that failed: the
    // save is not this game's to use.
    ZT_SaveGame_System::SetLastError(ZT_LOADSAVE_ERROR_INCOMPATIBLE, ZT_SaveGame_System::kuNoSlot);
    return false;
}
