#pragma once
// Tolva_Chunk_StaticMessages_InGame: "SMGM" (version 2), the pending delayed
// static messages of a save: i32 count, then that many
// Tolva_DelayedStaticMessage records. Writing puts the first pending list and
// then the second; reading appends them all to the first. Saves write and
// read it themselves; level archives do not carry it.
//
//   Tolva_Chunk_StaticMessages_InGame::Create(xSaveBlock);   // nothing when none are pending
//
// Threads: main thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;

class Tolva_Chunk_StaticMessages_InGame
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SMGM");
    static constexpr int kiVersion = 2;
    static constexpr unsigned int kuHeaderSize = 16;
    // Smallest stored message: the fixed fields without data.
    static constexpr unsigned int kuMinMessageSize = 28;

    // False (console line, no message kept) for another version, a count
    // beyond the bytes or a damaged message.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The same over a whole chunk in memory, header first (uSize bytes).
    static bool Process(char const* pcChunk, unsigned int uSize);
    static void Create(Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_SaveBlock_Base& rxBlock);
};
