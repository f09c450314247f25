#pragma once
// Tolva_ProjectorTextureLUT_System: the projector look-up tables of a level's
// "PLUT" chunk, by the name hash of the projected texture (plain data).
//
// Stored form (version 0): i32 count, then per table u32 key and 192 bytes
// (8 rows x 8 columns x blue, green, red).
//
// Threads: filled by the thread that loads archives (one at a time) and read
// by the main thread between loads; not locked.
#include <vector>

class Tolva_Chunk_Stream;

class Tolva_ProjectorTextureLUT_System
{
public:
    static constexpr unsigned int kuTableSize = 192;
    struct Table
    {
        unsigned int m_uKey = 0;
        unsigned char m_aucTexels[kuTableSize] = {};
    };

    static void Initialise() {}
    static void Reset() { Shutdown(); }
    static void Shutdown();

    // Adds the tables; false (none of them kept) when the record is cut short.
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);
    static void Write(Tolva_Chunk_Stream& rxStream);
    static Table const* Find(unsigned int uKey);

    static std::vector<Table> s_xTables;
};
