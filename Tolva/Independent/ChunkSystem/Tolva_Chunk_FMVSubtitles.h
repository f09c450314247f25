#pragma once
// Tolva_Chunk_FMVSubtitles: the "SUBT" chunk (file handle, any version), every
// movie's subtitles: u32 movie count; per movie an i32 (dropped), the u32
// movie hash and a u32 subtitle count; per subtitle an i32 (dropped), the
// u32 text hash and the start and end times (floats). The chunk replaces the
// whole store (Tolva_FMVSubtitles); a damaged one leaves it as it was.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_FMVSubtitles
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SUBT");
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The chunk's data from any stream; false (a console line, the store
    // unchanged) when it is damaged or cut short.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The whole store as one chunk.
    static void Create(Tolva_Chunk_Stream& rxStream);
};
