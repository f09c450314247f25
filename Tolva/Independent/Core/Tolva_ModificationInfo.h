#pragma once
// Tolva_ModificationInfo: an optional modification record inside chunk data
// (the sound-event and dynamic-music readers carry one). Stored form: a u32;
// when it is non-zero, two strings in the chunk-stream string form and 16
// further bytes follow. The engine only writes the empty form and skips
// the full one.
//
// Threads: no shared state; any thread may use its own values.

class Tolva_Chunk_Stream;

class Tolva_ModificationInfo
{
public:
    // Writes the u32 value 0.
    static void WriteBlankDataToChunkStream(Tolva_Chunk_Stream& stream);
    // Reads the u32 and, when it is non-zero, steps over the two strings and
    // the 16 bytes. False when the record does not arrive whole.
    static bool SkipInChunkStream(Tolva_Chunk_Stream& stream);
};
