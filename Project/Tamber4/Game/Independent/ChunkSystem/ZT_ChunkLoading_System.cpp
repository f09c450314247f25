/*
 * Routes two level chunk types from the engine's loader to readers that other systems install as
 * function pointers. ParseChunk is the installed entry point and hands its file stream to
 * ParseChunkFromStream, which picks the record class by identifier and passes on the version from
 * the header. The navigation record is then read part by part from one stream, so each reader must
 * leave it exactly where the next part begins.
 */
#include "Project/Tamber4/Game/Independent/ChunkSystem/ZT_ChunkLoading_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_ChunkLoading_System_Local
{
namespace
{
constexpr TOLVA_CHUNKID kuAIReactionsID = Tolva_ChunkID("aire");
constexpr TOLVA_CHUNKID kuNavigationID = Tolva_ChunkID("navn");
} // namespace
} // namespace ZT_ChunkLoading_System_Local

void ZT_ChunkLoading_System::Initialise()
{
    Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(&ZT_ChunkLoading_System::ParseChunk);
}

void ZT_ChunkLoading_System::Shutdown()
{
    // A parser that someone else has installed since is left in place.
    if (Tolva_ChunkLoading_System::GetProjectSpecificChunkParser() == &ZT_ChunkLoading_System::ParseChunk)
        Tolva_ChunkLoading_System::SetProjectSpecificChunkParser(nullptr);
}

bool ZT_ChunkLoading_System::ParseChunk(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream)
{
    return ParseChunkFromStream(pxHeader, rxStream);
}

bool ZT_ChunkLoading_System::ParseChunkFromStream(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_ChunkLoading_System_Local;
    if (!pxHeader)
        return false;
    TOLVA_CHUNKID const uID = pxHeader->m_uID;
    if (uID != kuAIReactionsID && uID != kuNavigationID)
        return false;
    // The version is used only once this read has succeeded.
    if (!rxStream.ReadChunk_GetNextHeader(*pxHeader, Tolva_Chunk_Header::kuBaseSize))
        return false;
    if (uID == kuAIReactionsID)
        return ZT_Chunk_AIReactions::ReadFromChunkStream(rxStream, pxHeader->m_iVersion);
    return ZT_Chunk_Navigation::ReadFromChunkStream(rxStream, pxHeader->m_iVersion);
}

bool ZT_Chunk_AIReactions::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    return s_pfnReader ? s_pfnReader(rxStream, iVersion) : true;
}

bool ZT_Chunk_Navigation::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, int iVersion)
{
    if (iVersion < kiOldestVersion || iVersion > kiNewestVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"navn\": version %d refused (%d to %d are read)\n", iVersion,
                                     kiOldestVersion, kiNewestVersion);
        return false;
    }
    struct Part
    {
        int iFromVersion;
        PartReader pfnReader;
    };
    // Must stay in ascending version order, because the loop stops at the first entry newer than
    // the record. Version 5 runs the first two readers, then 5 < 6 ends the loop and the chunk
    // counts as handled.
    Part const axParts[] = {
        {4, s_xReaders.pfnAttractorWaypointData},
        {5, s_xReaders.pfnMarkupVolumeData},
        {6, s_xReaders.pfnWaypointLOFData},
    };
    for (Part const& rxPart : axParts)
    {
        if (iVersion < rxPart.iFromVersion)
            break;
        // Going on to the next part instead would start its reader on this part's bytes.
        if (!rxPart.pfnReader)
            break;
        if (!rxPart.pfnReader(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"navn\": a part of the version %d record did not read\n", iVersion);
            return false;
        }
    }
    return true;
}
