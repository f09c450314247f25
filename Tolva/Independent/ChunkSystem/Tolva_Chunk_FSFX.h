#pragma once
// The full-screen effect chunks.
//
//   "FSX2" one template (file handle, any version): a Tolva_FSFX_Template
//          record read with the chunk's version and added to the effect
//          system; up to version 4 the stream then moves on to a multiple of
//          4 of its position.
//   "AFSO" template overrides (file handle, version 0): u32 map count; per
//          map u32 key, u32 pair count and (source, replacement) pairs. A
//          source hash of 0 is ignored; the first replacement given for a
//          source stays (a replacement that maps a hash to itself counts as
//          none). Refused at the first map that does not fit.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_FSFX_Template;

class Tolva_Chunk_FSFX
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("FSX2");
    static constexpr int kiVersion = 5;
    // Registers "FSX2" and "AFSO".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_FSFX_Template const& rxTemplate, int iVersion = kiVersion);
};

class Tolva_Chunk_FSFXOverrides
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("AFSO");
    struct Entry
    {
        unsigned int uKey;
        unsigned int uSource;
        unsigned int uReplacement;
    };
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // One map of one pair per entry.
    static void Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount);
};
