#pragma once
// Kovo_Chunk_Blackboards: the "KVBB" archive chunk, which carries blackboard
// templates. Only chunk version 0 is read. With bit 0 of the header's flags
// word the payload is the blackboard system's import record (read by the
// system instance); without it, an i32 count and that many blackboard
// records, added as templates one by one.
//
// The handler reads through the archive's file handle. Register() hands it
// to the chunk dispatch; the behaviour framework calls it when it starts.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Kovo_Chunk_Blackboards
{
public:
    static constexpr TOLVA_CHUNKID kuChunkID = Tolva_ChunkID("KVBB");
    static constexpr int kiVersion = 0;
    static constexpr unsigned int kuFlagImport = 1u;

    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The same on any stream positioned after the header.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Writes one whole chunk holding every template (import form).
    static void Create(Tolva_Chunk_Stream& rxStream);
    static bool Register();
};
