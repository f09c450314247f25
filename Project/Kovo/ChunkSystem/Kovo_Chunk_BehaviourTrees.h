#pragma once
// Kovo_Chunk_BehaviourTrees: the "KVBT" archive chunk, which carries the
// level's authored behaviour trees. Only chunk version 0 is read. With bit 0
// of the header's flags word the payload is the tree system's import record
// (Kovo_BehaviourTree_System::ImportFromChunkStream); without it, an i32
// count (not negative) and that many tree records (Kovo_BehaviourTree),
// each added to the tree system. The chunk fails at the first tree that
// does not read or is refused (its hash held already); the trees before it
// stay.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Kovo_Chunk_BehaviourTrees
{
public:
    static constexpr TOLVA_CHUNKID kuChunkID = Tolva_ChunkID("KVBT");
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuFlagImport = 1u;

    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The same on any stream positioned after the header.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static bool Register();
};
