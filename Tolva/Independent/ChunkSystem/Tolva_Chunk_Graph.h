#pragma once
// Tolva_Chunk_Graph: the "DLCR" archive chunk (version 0), extra value
// curves for one blueprint type: u32 type hash, then the type's graph-store
// record (Tolva_Graph_Store; a curve whose hash is present keeps the first
// one). A type that does not exist declines the chunk. The blueprint system
// registers the handler when it initialises.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Graph
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DLCR");
    static bool ReadFromChunkStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Every curve of the type's graph store as one chunk.
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uTypeHash);
};
