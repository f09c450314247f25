#pragma once
// The decal chunks.
//
//   "DCAL" decal materials and sets (file handle, any version): i32 material
//          count; per material a name and a dropped string, v0-3 two more
//          dropped strings, v2-3 one more, u32 hash, v4+ u32 response hash,
//          i32 count, a dropped i32, v5+ bool flag A, bool flag B, fade in,
//          fade out and lifetime (floats), v1+ three switches (else true),
//          v3+ four floats (else 0); then i32 set count; per set a name, u32
//          hash, u32 material hash, bool random rotation, i32 decal count and
//          per decal a rectangle (4 floats), i32 flags and two sizes (floats).
//          Read whole, then it replaces the decal manager's materials and
//          sets and the templates are rebuilt.
//   "SDDC" static deferred decals (version 0): u32 count and that many
//          Tolva_DeferredDecal records; read whole, then they replace the
//          static decals.
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_DeferredDecal;

class Tolva_Chunk_Decals
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("DCAL");
    static constexpr int kiVersion = 5;
    // Registers "DCAL" and "SDDC".
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The decal manager's materials and sets at iVersion.
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion = kiVersion);
};

class Tolva_Chunk_StaticDeferredDecals
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("SDDC");
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, Tolva_DeferredDecal const* pxDecals, unsigned int uCount);
};
