// The game's part of the engine's save blocks: the checkpoint chunk goes
// first in every save; after the engine's chunks come the game's input
// state ("inpt"), rewards state ("rwrd"), AI system data ("aisd") and the
// ragdolls ("rgdl", versioned inside), each at version 0. Loading hands each back to its reader; any other game chunk
// makes the save foreign (error 5).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_CheckpointRagdolls.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_Rewards_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

namespace ZT_SaveGame_Hooks_Local
{
namespace
{
constexpr int kiGameChunkVersion = 0;

// One game chunk: its identifier and the record's writer and reader (the
// reader is given the chunk's version).
struct GameChunk
{
    TOLVA_CHUNKID m_uID;
    void (*m_pfnWrite)(Tolva_Chunk_Stream&);
    bool (*m_pfnRead)(Tolva_Chunk_Stream&, int);
};

bool ReadInputState(Tolva_Chunk_Stream& rxStream, int iVersion) { return ZT_Actor_InputHandler::ReadFromChunkStream(rxStream, iVersion); }
bool ReadRewards(Tolva_Chunk_Stream& rxStream, int) { return ZT_Rewards_System::ReadFromChunkStream(rxStream); }
// Only the version the AI writes is read; another is passed over.
bool ReadAISystemData(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    return iVersion != kiGameChunkVersion || Kovo_Project_System::ReadFromChunkStream(rxStream);
}

constexpr GameChunk kaxGameChunks[] = {
    {Tolva_ChunkID("inpt"), &ZT_Actor_InputHandler::WriteToChunkStream, &ReadInputState},
    {Tolva_ChunkID("rwrd"), &ZT_Rewards_System::WriteToChunkStream, &ReadRewards},
    {Tolva_ChunkID("aisd"), &Kovo_Project_System::WriteToChunkStream, &ReadAISystemData},
    {Tolva_ChunkID("rgdl"), &ZT_CheckpointRagdolls::WriteToChunkStream, &ZT_CheckpointRagdolls::ReadFromChunkStream},
};

GameChunk const* FindGameChunk(unsigned int uID)
{
    for (GameChunk const& rxChunk : kaxGameChunks)
        if (rxChunk.m_uID == uID)
            return &rxChunk;
    return nullptr;
}
}  // namespace
}  // namespace ZT_SaveGame_Hooks_Local

using namespace ZT_SaveGame_Hooks_Local;

void Tolva_LoadAndSave::Project_AddHeader(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xOut(&rxBlock);
    ZT_SaveGame_System::WriteCheckpointChunkToStream(xOut);
}

bool Tolva_LoadAndSave::Project_SaveToBuffer(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xOut(&rxBlock);
    for (GameChunk const& rxChunk : kaxGameChunks)
    {
        xOut.WriteChunk_Start(static_cast<int>(rxChunk.m_uID), kiGameChunkVersion, 0);
        rxChunk.m_pfnWrite(xOut);
        xOut.WriteChunk_End();
    }
    // A chunk that did not fit leaves the save unfinished: the engine refuses it.
    return !xOut.HasFailed();
}

bool Tolva_LoadAndSave::Project_LoadFromBuffer(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_Stream& rxStream, bool& rbResult)
{
    rbResult = false;
    if (GameChunk const* pxChunk = pxHeader ? FindGameChunk(pxHeader->m_uID) : nullptr)
    {
        if (!rxStream.ReadChunk_GetNextHeader(*pxHeader, static_cast<int>(Tolva_Chunk_Header::kuBaseSize)))
            return false;
        rbResult = pxChunk->m_pfnRead(rxStream, pxHeader->m_iVersion);
        return true;
    }
    if (pxHeader && pxHeader->m_uID == ZT_SaveGame_System::kuCheckpointChunkID)
    {
        // The loader ends the chunk (skipping what was left) with the result.
        if (ZT_SaveGame_System::ReadCheckpointChunkFromStream(*pxHeader, rxStream, rbResult, true))
            return true;
    }
    // A chunk the game does not know, or a checkpoint chunk that failed: the
    // save is not this game's to use.
    rbResult = false;
    ZT_SaveGame_System::SetLastError(ZT_LOADSAVE_ERROR_INCOMPATIBLE, ZT_SaveGame_System::kuNoSlot);
    return false;
}

// A checkpoint comes back to the pause menu's first page and no teleport
// half-way through. The brains of the world the load replaced queued
// messages as they went (a gamescene node's stop of its template, among
// others): they would reach the loaded entities of the same guids after the
// load, so they go unsent.
void Tolva_LoadAndSave::Project_ResetBeforeLoad()
{
    ZT_FrontEnd_InGame::SetPauseMenuPage(ZT_FrontEnd_InGame::kiDefaultPauseMenuPage);
    Tolva_Teleport_System::Reset();
    Kovo_Brain_StorageSystem::DiscardQueuedMessages();
    ZT_CheckpointRagdolls::Discard();
}
