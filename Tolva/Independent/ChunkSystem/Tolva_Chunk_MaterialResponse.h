#pragma once
// Tolva_Chunk_MaterialResponse: a level's materials (Tolva_MaterialResponse).
//
//   "MARE" (file handle; versions 36 and 37): i32 material count, u32
//          texture-line format, u32 texture-line count, the texture lines
//          (u32 hash and 4096 bytes each; passed over on a platform without
//          texture lines), then per material u32 name hash and its record,
//          which begins with its size in bytes (the size word not counted).
//          A material that exists already is passed over by that size; a new
//          one's fields are read within it (a size too small for them is
//          damage) and any bytes after the fields are passed over.
//          Version 37 records hold thirteen texture references, 36 eleven.
//   "AMRO" (file handle; versions 0 and 1): u32 map count, per map u32 map
//          hash, u32 entry count and (material, replacement) pairs; a
//          material's first replacement in a map stays.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"

struct Tolva_MaterialResponse;

class Tolva_Chunk_MaterialResponse
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("MARE");
    static constexpr TOLVA_CHUNKID kuOverridesID = Tolva_ChunkID("AMRO");
    static constexpr unsigned int kuTextureLineSize = 4096;
    // This material always takes the surface type below, whatever it stores.
    static constexpr unsigned int kuFixedSurfaceMaterial = 0x0F3B1AAAu;
    static constexpr unsigned int kuFixedSurfaceType = 0x068AF865u;

    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The materials of those hashes (no texture lines) at version 36 or 37.
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion, Tolva_MaterialResponse const* const* ppxMaterials,
                       unsigned int uCount);
};

class Tolva_Chunk_MaterialResponseOverrides
{
public:
    typedef Tolva_OverrideMaps::Entry Entry;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // One map per entry.
    static void Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount);
};
