/*
 * Connects the volume-texture chunk to its system. RegisterHandlers is handed to the catalogue on
 * the last line and enters Process as the stream handler; Process passes the stream on with the
 * header's version, which it does not check itself. Create writes version 0: the entry count, then
 * entry after entry.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_VolumeTexture.h"

#include <cstdint>

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/RUVO/Tolva_VolumeTexture_System.h"

void Tolva_Chunk_VolumeTextureData::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Tolva_Chunk_VolumeTextureData::Process);
}

bool Tolva_Chunk_VolumeTextureData::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_VolumeTexture_System::Load(rxStream, rxHeader.m_iVersion);
}

void Tolva_Chunk_VolumeTextureData::Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << static_cast<int>(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Entry const& rxEntry = pxEntries[u];
        rxStream << rxEntry.uHash << rxEntry.uWidth << rxEntry.uHeight << rxEntry.uDepth;
        // The product is formed in 64 bits because three 32-bit factors can overflow: 16 x 16 x 16
        // gives 16384 bytes. With null texels or a zero dimension, just the four words are
        // written.
        uint64_t const uBytes = uint64_t(rxEntry.uWidth) * rxEntry.uHeight * rxEntry.uDepth * 4u;
        if (rxEntry.pucTexels && uBytes)
            rxStream.Write(static_cast<unsigned int>(uBytes), rxEntry.pucTexels);
    }
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_VolumeTextureData::RegisterHandlers);
