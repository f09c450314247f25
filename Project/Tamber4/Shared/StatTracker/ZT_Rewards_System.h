#pragma once
// ZT_Rewards_System: rewards and unlocks. Placeholder until rewards are
// built: late initialisation's set-up does nothing yet. Its profile block
// (one word) is the profile's "RWDS" extra; a checkpoint's rewards-state
// chunk ("rwrd") holds the same body: one 32-bit word written as 0 and
// ignored when read.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;

class ZT_Rewards_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}

    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False when the word is not there.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
};
