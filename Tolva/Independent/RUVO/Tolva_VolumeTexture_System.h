#pragma once
// Tolva_VolumeTexture_System: the store of volume textures (colour lookup
// tables) that full-screen effects read, filled from "VTEX" chunks.
//
// Chunk data: int32 count, then per entry uint32 hash, width, height, depth
// and width x height x depth x 4 bytes of blue-green-red-alpha texels. An
// entry whose hash is already stored is skipped (its bytes consumed). A count
// or a size that runs past the chunk's bytes refuses the rest with a console
// line; the entries before it stay.
//
// Threads: main thread only (the engine's life cycle and loading).

class Tolva_Chunk_Stream;
class Tolva_RUVO_Resource_Texture;
class Tolva_VolumeTexture_SystemTestAccess;

class Tolva_VolumeTexture_System
{
public:
    static constexpr unsigned int kuBuckets = 16;

    static void Platform_Initialise();
    // Drops every stored texture.
    static void Platform_Reset();
    // Only after a successful Platform_Initialise: resets and frees the table.
    static void Platform_Shutdown();
    // Empties the store, then reads one chunk's entries. False (with a
    // console line) when the data is damaged or cut short.
    static bool Load(Tolva_Chunk_Stream& rxStream, int iVersion);

private:
    friend class Tolva_VolumeTexture_SystemTestAccess;
    static unsigned int Test_StoredCount();
    static bool Test_StoredSize(unsigned int uHash, unsigned int& ruWidth, unsigned int& ruHeight, unsigned int& ruDepth);
};

class Tolva_RUVO_FSFX_VolumeTexture_System
{
public:
    // The texture stored under uHash, or null; the sizes are not used.
    static Tolva_RUVO_Resource_Texture* GetVolumeTextureByHash(unsigned int uHash, unsigned int uWidth,
                                                               unsigned int uHeight, unsigned int uDepth);
};
