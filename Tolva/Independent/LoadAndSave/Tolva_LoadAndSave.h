#pragma once
// Tolva_LoadAndSave: the save-game core. SaveToBuffer writes the dynamic
// state of the running level into a save block as a plain archive: the
// game's header chunk, the pending static messages ("SMGM"), one "ENTI" per
// saved server entity (written in parallel on the worker pool, in no set
// order, each chunk whole), the music ("DYMG"), dialogue ("DLIG"), mixer
// ("SMXG") and attractor ("ATIG") state where their systems exist, then the
// game's own chunks and the terminator. LoadFromBuffer reads such a block
// back and hands each chunk to the system that owns it; a chunk neither the
// engine nor the game knows ends the load there.
//
//   Tolva_StaticSaveBlock xBlock(256 * 1024);
//   if (!Tolva_LoadAndSave::SaveToBuffer(xBlock)) ...the save did not fit or the game refused...;
//   ...
//   Tolva_LoadAndSave::LoadFromBuffer(xBlock, true);   // reset, then restore
//
// A save that does not fit (the block refused bytes) answers false and
// leaves the block empty, so it can never be loaded as a whole save; the
// running game is untouched. A load first walks the whole block's chunk
// framing: a damaged block is refused with a console line before anything
// is reset or read.
//
// Threads: the main thread; the entity chunks of a save are written by the
// worker pool meanwhile.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;

class Tolva_LoadAndSave
{
public:
    static constexpr TOLVA_CHUNKID kuMusicID = Tolva_ChunkID("DYMG");
    static constexpr TOLVA_CHUNKID kuDialogueID = Tolva_ChunkID("DLIG");
    static constexpr TOLVA_CHUNKID kuAttractorsID = Tolva_ChunkID("ATIG");
    // CPU profile of the parallel entity save.
    static constexpr unsigned int kuSaveProfileIndex = 54;
    // Each worker's entity buffer starts at this size and grows.
    static constexpr unsigned int kuWorkerBufferSize = 0x4000;

    // The game's result (false also when the block ran full).
    static bool SaveToBuffer(Tolva_SaveBlock_Base& rxBlock);
    // Whether the block's header and framing were sound (then every chunk up
    // to the terminator, or to the first one nobody knows, was handed on).
    static bool LoadFromBuffer(Tolva_SaveBlock_Base const& rxBlock, bool bResetFirst);
    // Reads 8 bytes; true when the first five are "Tolva" in any case.
    static bool ProcessTolvaFileHeader(Tolva_Chunk_Stream& rxStream);
    // One chunk; false at the terminator, on damage or at an unknown chunk.
    static bool ProcessChunk(Tolva_Chunk_Stream& rxStream);
    // Resets the systems whose state a save restores.
    static void ResetBeforeLoad();

    // Game hooks (neutral: nothing, true, not recognised, nothing).
    static void Project_AddHeader(Tolva_SaveBlock_Base& rxBlock);
    static bool Project_SaveToBuffer(Tolva_SaveBlock_Base& rxBlock);
    static bool Project_LoadFromBuffer(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_Stream& rxStream, bool& rbResult);
    static void Project_ResetBeforeLoad();

    // True while a save is being loaded (chunk readers tell a save load
    // from a level load by it).
    static inline bool s_bLoadingFromBuffer = false;
};
