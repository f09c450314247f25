/*
 * Loads and writes a level's start positions and its maximum waypoint radius. A start position
 * arrives in two parts: orientation and position sit in the header's extra words, while the index
 * and extra value are read through a stream built on the file handle. Both handlers read the
 * stored fields into locals first and change the environment or the navigation system only after
 * those reads succeed. LayoutOf describes the settings layouts for reader and writer alike, which
 * keeps the two in step.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StartPosition.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"

#include <cstring>

namespace Tolva_Chunk_StartPosition_Local
{
namespace
{
// The stored layout of the settings: bools, floats, and which float (from 0)
// is the maximum waypoint radius.
struct SettingsLayout
{
    unsigned int uBools;
    unsigned int uFloats;
    unsigned int uRadius;
};

// Versions 0 and 3 take the last return, as would any number outside 0 to 4, so callers must keep
// to that range. uRadius counts floats only: at version 1 one bool and one float precede the
// radius, putting it at byte 5; at version 4 two bools and eight floats put it at byte 34.
SettingsLayout LayoutOf(int iVersion)
{
    if (iVersion == 1 || iVersion == 2)
        return {1, 7, 1};
    if (iVersion == 4)
        return {2, 9, 8};
    return {2, 7, 1};
}
} // namespace
} // namespace Tolva_Chunk_StartPosition_Local

void Tolva_Chunk_StartPosition::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_WaypointingSettings::kuID, &Tolva_Chunk_WaypointingSettings::Process);
}

bool Tolva_Chunk_StartPosition::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Environment* pxEnvironment = Tolva_Environment_System::s_pxCurrentEnvironment;
    if (!pxEnvironment)
    {
        Tolva_CommandConsole::Printf("Chunk \"STPS\": no current environment; the start position is dropped");
        return false;
    }
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    // Versions without a stored index fill entry 0.
    unsigned int uIndex = 0;
    if (rxHeader.m_iVersion >= 2)
        xIn.Read(uIndex);
    unsigned int uExtra = 0;
    bool const bHasExtra = rxHeader.m_iVersion >= 3;
    if (bHasExtra)
        xIn.Read(uExtra);
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"STPS\" (version %d): cut short; the start positions are unchanged", rxHeader.m_iVersion);
        return false;
    }
    // Tested before the resize, so a damaged index cannot grow the table beyond
    // kuMaxStartPositions entries.
    if (uIndex >= Tolva_Environment::kuMaxStartPositions)
    {
        Tolva_CommandConsole::Printf("Chunk \"STPS\": start position %u is beyond the last one (%u); the start positions are unchanged",
                                     uIndex, Tolva_Environment::kuMaxStartPositions - 1);
        return false;
    }
    std::vector<Tolva_Environment::StartPosition>& rxTable = pxEnvironment->m_xStartPositions;
    // Growing keeps the entries earlier chunks filled; the new ones take the defaults.
    if (rxTable.size() <= uIndex)
        rxTable.resize(uIndex + 1);
    // Taken after the resize, which may move the entries. With two entries and index 5 the table
    // grows to six, and entries 2 to 4 stay at their defaults.
    Tolva_Environment::StartPosition& rxEntry = rxTable[uIndex];
    // The words hold float bit patterns, so they are copied as bytes: nine words of orientation,
    // then three of position from word 9.
    std::memcpy(rxEntry.m_afOrientation, &rxHeader.m_auExtraWords[0], sizeof rxEntry.m_afOrientation);
    std::memcpy(rxEntry.m_afPosition, &rxHeader.m_auExtraWords[9], sizeof rxEntry.m_afPosition);
    // Below version 3 an entry that already exists keeps its m_uExtra while its orientation and
    // position are replaced.
    if (bHasExtra)
        rxEntry.m_uExtra = uExtra;
    return true;
}

void Tolva_Chunk_StartPosition::Create(Tolva_Chunk_Stream& rxStream, unsigned int uIndex, float const (&afOrientation)[9],
                                       float const (&afPosition)[3], unsigned int uExtra)
{
    // The twelve floats must come first, since Process takes them from the header's extra words
    // and reads only the index and extra value as the body.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiVersion, 0);
    for (float const f : afOrientation)
        rxStream << f;
    for (float const f : afPosition)
        rxStream << f;
    rxStream << uIndex << uExtra;
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_WaypointingSettings::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > kiVersion)
        return false;
    Tolva_Chunk_StartPosition_Local::SettingsLayout const xLayout = Tolva_Chunk_StartPosition_Local::LayoutOf(rxHeader.m_iVersion);
    Tolva_RecordReader xIn(rxStream);
    xIn.Skip(xLayout.uBools);
    float fRadius = 0.0f;
    // The loop runs on past the radius, so a chunk that lacks a later float is refused even though
    // the radius itself was read.
    for (unsigned int u = 0; u < xLayout.uFloats; ++u)
    {
        float f = 0.0f;
        xIn.Read(f);
        if (u == xLayout.uRadius)
            fRadius = f;
    }
    if (!xIn.IsOk())
    {
        Tolva_CommandConsole::Printf("Chunk \"WPSG\" (version %d): cut short; the waypointing settings are unchanged",
                                     rxHeader.m_iVersion);
        return false;
    }
    Tolva_AI_Navigation_System::SetMaxWaypointRadius(fRadius);
    return true;
}

void Tolva_Chunk_WaypointingSettings::Create(Tolva_Chunk_Stream& rxStream, int iVersion, float fMaxWaypointRadius)
{
    Tolva_Chunk_StartPosition_Local::SettingsLayout const xLayout = Tolva_Chunk_StartPosition_Local::LayoutOf(iVersion);
    rxStream.WriteChunk_Start(static_cast<int>(kuID), iVersion, 0);
    // One zero byte for each bool, matching the Skip in Process.
    rxStream.WritePadding(xLayout.uBools, 0);
    for (unsigned int u = 0; u < xLayout.uFloats; ++u)
        rxStream << (u == xLayout.uRadius ? fMaxWaypointRadius : 0.0f);
    rxStream.WriteChunk_End();
}

// Hands RegisterHandlers to the catalogue; this single entry covers both chunk kinds.
TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_StartPosition::RegisterHandlers);
