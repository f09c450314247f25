/*
 * Loads static coronas into the slots of the static corona handler and writes them back as a
 * chunk. Reading fills a local vector first and claims slots only when the last corona has been
 * read, so a chunk cut short leaves the handler as it was. Fields that came with later versions
 * are read and written under the same version tests, and the two sides must stay in step.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Corona.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona_System.h"

#include <vector>

void Tolva_Chunk_Corona::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
}

bool Tolva_Chunk_Corona::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_Corona::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    int const iVersion = rxHeader.m_iVersion;
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    if (uCount == 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The least a corona can take: 20 bytes for colour, radius and texture index, 24 for position
    // and direction, 4 for flags. That is 48 bytes, or 60 from version 1, so 100 coronas of
    // version 1 need at least 6,000. The test comes before the vector is sized, so a wild count
    // cannot cause a huge allocation.
    unsigned int const uMinBytes = (iVersion >= 1 ? 12u : 0u) + 20u + 24u + 4u;
    if ((iVersion >= 1 && !xIn.Skip(4)) || !xIn.HasRoomFor(uCount, uMinBytes))
    {
        Tolva_CommandConsole::Printf("Chunk \"CRNA\": %u coronas cannot fit the chunk; no coronas added", uCount);
        return false;
    }
    std::vector<Tolva_StaticCorona> xRead(uCount);
    for (Tolva_StaticCorona& rx : xRead)
    {
        if (iVersion >= 1)
            xIn.Skip(12);
        for (float& rf : rx.m_afColour)
            xIn.Read(rf);
        xIn.Read(rx.m_fRadius);
        xIn.Read(rx.m_iTextureIndex);
        xIn.Read(rx.m_xPosition);
        xIn.Read(rx.m_xDirection);
        xIn.Read(rx.m_uFlags);
        // A flags word from the archive must not mark the slot it is copied into as unclaimed.
        rx.m_uFlags &= ~Tolva_StaticCorona::kuFlagUnclaimed;
        if (iVersion >= 2)
            xIn.SkipString();
        if (iVersion >= 3)
            xIn.Skip(4);
        if (iVersion >= 4)
            xIn.Read(rx.m_fVolumetricDepthScale);
        if (iVersion >= 5)
            xIn.Read(rx.m_fMaxAngle);
        // The reads above are not checked singly; this one test per corona answers for them.
        if (!xIn.IsOk())
        {
            Tolva_CommandConsole::Printf("Chunk \"CRNA\" (version %d): cut short; no coronas added", iVersion);
            return false;
        }
        if (rx.m_iTextureIndex != -1)
            rx.m_iTextureIndex = Tolva_Texture_Management::ConvertIndex(static_cast<unsigned int>(rx.m_iTextureIndex));
    }
    Tolva_StaticCorona_Handler& rxHandler = Tolva_StaticCorona_System::s_xHandler;
    // The coronas take consecutive slots from iFirst on. A slot that cannot be had ends the
    // copying with false, and those already placed stay.
    int const iFirst = rxHandler.AllocateOnLoad(static_cast<int>(uCount));
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_StaticCorona* pxSlot = rxHandler.GetCorona(iFirst + static_cast<int>(u));
        if (!pxSlot)
            return false;
        *pxSlot = xRead[u];
        pxSlot->UpdateCorona();
    }
    return true;
}

void Tolva_Chunk_Corona::Create(Tolva_Chunk_Stream& rxStream, Tolva_StaticCorona const* pxCoronas, unsigned int uCount, int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    // Process takes the count from the first extra header word, so it must directly follow the
    // chunk start.
    rxStream << uCount;
    if (iVersion >= 1)
        rxStream << 0u;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_StaticCorona const& rx = pxCoronas[u];
        if (iVersion >= 1)
            rxStream.WritePadding(12, 0);
        for (float const f : rx.m_afColour)
            rxStream << f;
        rxStream << rx.m_fRadius << rx.m_iTextureIndex << rx.m_xPosition << rx.m_xDirection << rx.m_uFlags;
        // The reader drops the name, so one fixed text serves every corona.
        if (iVersion >= 2)
            rxStream.WriteString(Tolva_String("corona"));
        if (iVersion >= 3)
            rxStream << 0u;
        if (iVersion >= 4)
            rxStream << rx.m_fVolumetricDepthScale;
        if (iVersion >= 5)
            rxStream << rx.m_fMaxAngle;
    }
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_Corona::RegisterHandlers);
