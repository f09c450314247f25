#pragma once
// "VTEX" volume-texture data (stream, any version): the whole chunk goes to
// Tolva_VolumeTexture_System::Load (layout there).
//
// Threads: the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_VolumeTextureData
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("VTEX");
    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    struct Entry
    {
        unsigned int uHash;
        unsigned int uWidth;
        unsigned int uHeight;
        unsigned int uDepth;
        unsigned char const* pucTexels; // width x height x depth x 4 bytes
    };
    static void Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount);
};
