/*
 * Stores and restores the platform fields of the display record. Writer and reader share one order
 * (width, height, index, full screen), so a change to either needs the other and a new
 * kuPlatformVersion.
 */
#include "Project/Tamber4/Game/Apple/FrontEnd/Options/ZT_Platform_DisplaySettings.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

void ZT_Platform_DisplaySettings::WritePlatformToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uResolutionWidth << m_uResolutionHeight << m_uResolutionIndex << m_bFullScreen;
}

bool ZT_Platform_DisplaySettings::ReadPlatformFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion != kuPlatformVersion)
        return false;
    // Locals take the values until IsOk has passed for all four reads.
    unsigned int uWidth = 0, uHeight = 0, uIndex = 0;
    bool bFullScreen = true;
    rxIn.Read(uWidth);
    rxIn.Read(uHeight);
    rxIn.Read(uIndex);
    rxIn.ReadBool(bFullScreen);
    if (!rxIn.IsOk())
        return false;
    // An index of 51 is stored as 0 here, with width and height kept.
    SetResolution(uWidth, uHeight, uIndex);
    m_bFullScreen = bFullScreen;
    return true;
}
