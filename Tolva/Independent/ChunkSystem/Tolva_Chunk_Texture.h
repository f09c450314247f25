#pragma once
// Tolva_Chunk_Texture: the texture-table chunks (Tolva_Texture_Management,
// Tolva_TextureAnimation_System). Texture data itself arrives in resource-file
// chunks (Tolva_Chunk_ResourceFile.h).
//
//   "TEXT" texture names (extra word: count n): n strings; local number i
//          becomes the slot of name i.
//   "TXFL" texture flags (extra word: count n): n i32 words ORed into the
//          slots of local numbers 0..n-1 (zero words skipped; versions 0 and
//          1 keep only the bits of 0xFB9D8DAF).
//   "TXAN" texture animation: name, (v3+) a second string, u32 sequence
//          count, per sequence f32 duration, u32 flags, u32 frame count, per
//          frame f32 u, v, start and (v1+) u32 set and clear flags (used from
//          v2). An animation whose name is known is left as it is.
//   "TXST" streaming-texture index (file handle): (v2+) u32 file count (at
//          most 96), u32 texture count, the file names, per texture u32 hash,
//          offset, size, (v1+) load flags, (v2+) file number, (v3+) second
//          hash, (v4+) u32 word and a bool. Refused once streaming started.
//   "TTXT" atlas tiles (extra word: count n): atlas name, (v2+) u32 atlas
//          hash, n tiles of six f32 (rectangle, atlas size) and the tile's
//          name (v0, v1) or a skipped string and u32 hash (v2+). Versions
//          below 3 move the rectangle back by half a texel.
//   "PLUT" projector look-up tables (version 0): Tolva_ProjectorTextureLUT_System.
// Counts are checked against the chunk's bytes before anything is read.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_Texture
{
public:
    static constexpr TOLVA_CHUNKID kuTextureNamesID = Tolva_ChunkID("TEXT");
    static constexpr TOLVA_CHUNKID kuTextureFlagsID = Tolva_ChunkID("TXFL");
    static constexpr TOLVA_CHUNKID kuTextureAnimationID = Tolva_ChunkID("TXAN");
    static constexpr TOLVA_CHUNKID kuTextureStreamingID = Tolva_ChunkID("TXST");
    static constexpr TOLVA_CHUNKID kuTiledTextureID = Tolva_ChunkID("TTXT");
    static constexpr TOLVA_CHUNKID kuProjectorLUTID = Tolva_ChunkID("PLUT");
    static constexpr unsigned int kuOldFlagsMask = 0xFB9D8DAFu;

    static void RegisterHandlers();
};

class Tolva_Chunk_TextureNames : public Tolva_Chunk_Texture
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, unsigned int uCount);
};

class Tolva_Chunk_TextureFlags : public Tolva_Chunk_Texture
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    static void Create(Tolva_Chunk_Stream& rxStream, int iVersion, int const* piFlags, unsigned int uCount);
};

class Tolva_Chunk_TextureAnimation : public Tolva_Chunk_Texture
{
public:
    static constexpr int kiVersion = 3;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The named animation as it is stored (any hash: the name is written).
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szName, unsigned int uAnimationHash);
};

class Tolva_Chunk_Texture_Streaming : public Tolva_Chunk_Texture
{
public:
    static constexpr int kiVersion = 4;
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // Writes the current index (files and records) at version 4.
    static void Create(Tolva_Chunk_Stream& rxStream);
};

class Tolva_Chunk_TiledTexture : public Tolva_Chunk_Texture
{
public:
    static constexpr int kiVersion = 3;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The file-handle form: the chunk's payload read from the handle.
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The tiles of one atlas at version 3.
    static void Create(Tolva_Chunk_Stream& rxStream, char const* szAtlas, unsigned int uAtlasHash,
                       float const (*pafTiles)[6], unsigned int const* puTileHashes, unsigned int uCount);
};

class Tolva_Chunk_ProjectorLookUpTexture : public Tolva_Chunk_Texture
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The system's tables.
    static void Create(Tolva_Chunk_Stream& rxStream);
};
