#pragma once
// Physics chunks of a level archive:
//
//   "PHEN" physics environment (v8; file handle): the static collision mesh
//          (Tolva_Physics_Environment::ReadFromChunkStream).
//   "RAGD" ragdoll description (v0-20): a name, then, when the ragdoll
//          system makes a description of that name (a name already taken
//          declines the chunk), the description's record of the chunk's
//          version (Tolva_Physics_Ragdoll_Description).
//   "PHBD" placed box bodies (v1): u32 count (at most 4,096, and no more
//          than the chunk holds), then that many 68-byte body records
//          (Tolva_Physics_PlacedBodies::Record). A record the bodies refuse
//          is skipped with a console line naming it and the fault; the rest
//          are placed.
//
// A damaged "PHEN" or "RAGD" chunk is refused with a console line and
// changes nothing; a "PHBD" count that the chunk cannot hold refuses the
// whole chunk before any body is placed.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"

class Tolva_Physics_Ragdoll_Description;

class Tolva_Chunk_PhysicsEnvironment
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("PHEN");
    // Registers "PHEN", "RAGD" and "PHBD".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The current mesh, its polygon tree built afresh over the polygons.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_RagdollDescription
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("RAGD");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_Physics_Ragdoll_Description const& rxDescription);
};

class Tolva_Chunk_PhysicsBodies
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("PHBD");
    static constexpr int kiVersion = 1;
    // False for another version or a count the chunk cannot hold; true
    // otherwise, even when some records were skipped.
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_Physics_PlacedBodies::Record const* pxRecords, unsigned int uCount);
};
