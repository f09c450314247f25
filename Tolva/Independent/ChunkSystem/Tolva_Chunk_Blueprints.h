#pragma once
// Tolva_Chunk_Blueprints: the "BLUE" archive chunk, which carries the
// blueprint system's record (Tolva_Blueprint_System). Only chunk version 0
// is read; bit 0 of the header's flags word says the record carries names.
// The blueprint system registers the handler when it initialises.
//
//   Tolva_Chunk_Blueprints::Create(xStream);   // writes every blueprint type as one chunk
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Blueprints
{
public:
    static constexpr TOLVA_CHUNKID kuChunkID = Tolva_ChunkID("BLUE");
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuFlagNames = 1u;

    // The handler: false for another chunk version or a damaged record
    // (what was read before it stays).
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Writes one whole chunk with every type (or the one type named), without names.
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash = 0);

    // The archive's file handle while a chunk is read; -1 otherwise.
    static int s_iCurrentFileHandle;
};
