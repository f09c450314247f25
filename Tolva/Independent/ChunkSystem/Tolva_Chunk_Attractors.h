#pragma once
// The attractor chunks.
//
//   "ATRT" attractors (file handle, versions 3 to 7): u32 link count and
//          the link words; i32 count of world-fixed attractors and their
//          records; from version 4 an i32 count of entity-relative
//          attractors and their records; in versions 4 to 6 an old bounds
//          tree (u32 node count, six floats, (count + 1) / 2 x 12 bytes) that
//          is passed over. A record: u32 type word, f32 radius, two points,
//          u32 second word, u32 link count and, when it is not 0, the u32
//          index of its first link; a relative record then has the entity's
//          guid and the two points in the entity's space; from version 5 a
//          normal (in the entity's space for relative ones), from version 6
//          a u32 state, kept as current and initial state; from version 7
//          the environment-hook data: u32 byte count, 0 (none) or 8, and
//          then u32 hook version (0) and u32 ladder type (0 "Cylinder",
//          1 "Tilted"). Older versions read without hook data. The whole
//          chunk is read before anything is kept (a version above 7, counts
//          or hook data past the chunk, a hook version or ladder type not
//          known: refused with a console line, the attractors unchanged);
//          then the attractor bounds are built.
//   "ATIG" attractor states of a save (version 0): i32 count and a u32 state
//          per world-fixed attractor, the same for the relative ones. A count
//          that differs from the loaded attractors changes nothing.
//
// Threads: the thread that loads archives; saves on the main thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_SaveBlock_Base;

class Tolva_Chunk_Attractors
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ATRT");
    static constexpr int kiVersion = 7;
    static constexpr unsigned int kuEnvHookVersion = 0;
    static constexpr unsigned int kuEnvHookBytes = 8;
    static constexpr int kiMinVersion = 3;
    // Registers "ATRT" (saves read "ATIG" themselves).
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The loaded attractors at iVersion (3 to 7; 4 to 6 carry an empty old
    // tree, 7 the hook data of the attractors that have it).
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion = kiVersion);
};

class Tolva_Chunk_Attractors_InGame
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("ATIG");
    static constexpr unsigned int kuHeaderSize = 16;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The same over a whole chunk in memory, header first (uSize bytes).
    static bool Process(char const* pcChunk, unsigned int uSize);
    static void Create(Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_SaveBlock_Base* pxBlock);
};
