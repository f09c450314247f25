#pragma once
// Tolva_ProcessChunkTimingList: how long chunk handlers take, per chunk kind.
//
// The chunk dispatch brackets each handler with BeginTiming and
// EndTiming(id); the list keeps, for every identifier, the longest time one
// chunk of that kind took (seconds). Brackets may nest (a handler that loads
// another archive), up to kuMaxNesting levels; deeper ones are not timed.
// Threads: the loading thread only.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_ProcessChunkTimingList
{
public:
    static constexpr unsigned int kuMaxNesting = 64;

    static void BeginTiming();
    static void EndTiming(TOLVA_CHUNKID uID);
    // Keeps fSeconds for the identifier when it is longer than the time held.
    static void RecordTiming(TOLVA_CHUNKID uID, float fSeconds);
    // The longest time held for the identifier; false when it has none.
    static bool GetLongestTiming(TOLVA_CHUNKID uID, float& rfSeconds);
    static unsigned int GetNumChunkKinds();
    static void Clear();
    // Nothing on this platform.
    static void OutputToDebugger(char const*) {}
};
