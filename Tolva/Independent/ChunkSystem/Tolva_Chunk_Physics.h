#pragma once
// Physics chunks of a level archive:
//
//   "PHEN" physics environment (v8; file handle): the static collision mesh
//          (Tolva_Physics_Environment::ReadFromChunkStream).
//   "RAGD" ragdoll description (v0-20): a name, then, when the ragdoll
//          system makes a description of that name (a name already taken
//          declines the chunk), the description's record of the chunk's
//          version (Tolva_Physics_Ragdoll_Description).
//
// A damaged chunk is refused with a console line and changes nothing.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Physics_Ragdoll_Description;

class Tolva_Chunk_PhysicsEnvironment
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("PHEN");
    // Registers "PHEN" and "RAGD".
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
