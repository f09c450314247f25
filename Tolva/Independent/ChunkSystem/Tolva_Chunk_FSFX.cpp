/*
 * Loads and writes full-screen effect templates and the override maps that replace one hash by
 * another. Each handle-based Process wraps the file in a stream and passes it to the overload that
 * does the work. Templates are built completely before the effect system gets them, while
 * overrides go one by one into that system's shared container. Both Create methods produce what
 * the matching Process reads.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_FSFX.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_OverrideMaps.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_System.h"

#include <memory>
#include <new>

void Tolva_Chunk_FSFX::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_Chunk_FSFXOverrides::kuID, &Tolva_Chunk_FSFXOverrides::Process);
}

bool Tolva_Chunk_FSFX::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_FSFX::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // The non-throwing new turns a lack of memory into a failed chunk instead of an exception.
    std::unique_ptr<Tolva_FSFX_Template> pxTemplate(new (std::nothrow) Tolva_FSFX_Template);
    if (!pxTemplate)
        return false;
    if (!pxTemplate->ReadFromChunkStream(xIn, rxHeader.m_iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"FSX2\" (version %d): the template is cut short or a component does not fit; not added",
                                     rxHeader.m_iVersion);
        return false;
    }
    // Older records are padded at the end. The padding depends on the stream position, not the
    // record length: a record ending at position 30 is followed by 2 bytes to skip.
    if (rxHeader.m_iVersion <= 4)
        xIn.SkipToAlignment4();
    // The template is given up with the call, so nothing here deletes it, whatever AddTemplate
    // answers.
    return Tolva_FSFX_System::AddTemplate(pxTemplate.release());
}

void Tolva_Chunk_FSFX::Create(Tolva_Chunk_Stream& rxStream, Tolva_FSFX_Template const& rxTemplate, int iVersion)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    rxTemplate.WriteToChunkStream(rxStream, iVersion);
    // Writes the padding that Process skips for these versions, one zero byte at a time until the
    // position is a multiple of 4.
    if (iVersion <= 4)
        while (rxStream.GetPosition() & 3u)
            rxStream << static_cast<unsigned char>(0);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_FSFXOverrides::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_FSFXOverrides::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"AFSO\": version %d not known; the overrides are unchanged", rxHeader.m_iVersion);
        return false;
    }
    Tolva_RecordReader xIn(rxStream);
    unsigned int uMaps = 0;
    // 8 bytes is the least a map takes: its key and its pair count, with no pairs.
    if (!xIn.Read(uMaps) || !xIn.HasRoomFor(uMaps, 8))
    {
        Tolva_CommandConsole::Printf("Chunk \"AFSO\": the map count cannot be right; the overrides are unchanged");
        return false;
    }
    // This is the live container, not a copy. When map 2 turns out damaged, the overrides from
    // maps 0 and 1 stay in force although the chunk fails.
    Tolva_OverrideMaps& rxMaps = Tolva_FSFX_System::s_xTemplateContainer;
    for (unsigned int u = 0; u < uMaps; ++u)
    {
        unsigned int uKey = 0, uPairs = 0;
        // Here 8 is the size of one pair, source and replacement.
        if (!xIn.Read(uKey) || !xIn.Read(uPairs) || !xIn.HasRoomFor(uPairs, 8))
        {
            Tolva_CommandConsole::Printf("Chunk \"AFSO\": override map %u does not fit; the rest is refused", u);
            return false;
        }
        for (unsigned int p = 0; p < uPairs; ++p)
        {
            unsigned int uSource = 0, uReplacement = 0;
            xIn.Read(uSource);
            xIn.Read(uReplacement);
            // Mapping a hash to itself is the same as not mapping it, and must
            // not hold a later replacement back.
            if (xIn.IsOk() && uSource != uReplacement)
                rxMaps.AddOverride(uKey, uSource, uReplacement);
        }
        if (!xIn.IsOk())
            return false;
    }
    return true;
}

void Tolva_Chunk_FSFXOverrides::Create(Tolva_Chunk_Stream& rxStream, Entry const* pxEntries, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    // The constant 1 is the pair count, so an entry takes 16 bytes. Entries sharing a key are
    // written as separate maps with that key.
    for (unsigned int u = 0; u < uCount; ++u)
        rxStream << pxEntries[u].uKey << 1u << pxEntries[u].uSource << pxEntries[u].uReplacement;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_FSFX::RegisterHandlers);
