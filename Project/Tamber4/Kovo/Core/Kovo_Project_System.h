#pragma once
// Kovo_Project_System: the game's AI system on the behaviour framework.
// Placeholder until the AI system is built: its save record (a checkpoint's
// "aisd" chunk, version 0) is empty; reading one takes nothing.
//
// Threads: main thread only.
class Tolva_Chunk_Stream;

class Kovo_Project_System
{
public:
    static void WriteToChunkStream(Tolva_Chunk_Stream&) {}
    static bool ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
};
