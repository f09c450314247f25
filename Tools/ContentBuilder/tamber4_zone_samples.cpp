/*
 * Writes a kill zone and two controlled zones as entity chunks and later reads the level file back
 * to confirm them. StartRecord writes the part that the records share, and Write adds each zone's
 * own words and closes the chunk. Check loads the file with ReadZoneRecord as the entity handler,
 * which compares each matching record and counts the good ones in s_uZonesFound. Write and
 * CheckZoneWords spell out the same field order separately, so they have to change together.
 */
#include "Tools/ContentBuilder/tamber4_zone_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_ZoneSamples
{
namespace
{
constexpr unsigned int kuNone = 999;
// Each record carries two versions: the first stands before the server entity's part and the
// second before the zone's own words. Reading compares both.
constexpr unsigned int kuKillZoneVersion = 0, kuKillZoneParamsVersion = 9;
constexpr unsigned int kuControlledZoneVersion = 5, kuControlledZoneParamsVersion = 8;
constexpr float kfKillZoneTime = 60.0f, kfKillZoneRadius = 3.0f;
constexpr int kiNoTeam = 2;

// Leaves the chunk open: the caller appends the zone's words and calls WriteChunk_End. The guid,
// the class and a zero short make up two 32-bit words, which the reader meets as the header's
// extra words and not as part of the record.
void StartRecord(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned short usClass, unsigned int uVersion)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << uGuid << usClass << static_cast<unsigned short>(0);
    out << uVersion;
    Tolva_Entity_Server xServer(usClass, uGuid);
    xServer.SetEntityActive(true);
    // The qualified name fixes the call to this class's own version, without virtual dispatch; the
    // reading side does the same, so both agree on the layout.
    xServer.Tolva_Entity_Server::WriteToChunkStream(out);
}

// Shared between Check and the stream handler, which has no parameter for passing a count. Check
// sets it to zero before each load.
unsigned int s_uZonesFound = 0;
// The zone's own words after the server entity's record, as written.
bool CheckZoneWords(Tolva_RecordReader& rxIn, unsigned short usClass)
{
    // The chained reads follow the order in the record and stop at the first that fails. Several
    // compared values start out wrong on purpose, such as bInfinite as true where false is
    // expected. The id, the position and fParam are read only to move past them.
    unsigned int uParamsVersion = 0, uId = 1;
    float afAt[3] = {};
    if (usClass == kusKillZoneClass)
    {
        float fTime = 0.0f, fParam = 1.0f, fRadius = 0.0f;
        bool bInfinite = true, bOverride = false;
        return rxIn.Read(uParamsVersion) && rxIn.Read(uId) && rxIn.Read(afAt) && rxIn.Read(fTime) && rxIn.Read(fParam) &&
               rxIn.ReadBool(bInfinite) && rxIn.ReadBool(bOverride) && rxIn.Read(fRadius) && uParamsVersion == kuKillZoneParamsVersion &&
               fTime == kfKillZoneTime && !bInfinite && bOverride && fRadius == kfKillZoneRadius;
    }
    float fParam = 1.0f;
    int iTeam = 0;
    bool bStart = false, bSecond = false, bThird = true;
    unsigned int uBase = 0, uContainer = 0;
    return rxIn.Read(uParamsVersion) && rxIn.Read(uId) && rxIn.Read(afAt) && rxIn.Read(fParam) && rxIn.Read(iTeam) && rxIn.ReadBool(bStart) &&
           rxIn.ReadBool(bSecond) && rxIn.ReadBool(bThird) && rxIn.Read(uBase) && rxIn.Read(uContainer) &&
           uParamsVersion == kuControlledZoneParamsVersion && iTeam == kiNoTeam && bStart && uBase == kuFlagBaseGuid && uContainer == kuNone;
}

bool ReadZoneRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // The class is the low half of the second extra word; the mask drops the zero short written
    // after it.
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    bool const bKill = rxHeader.m_auExtraWords[0] == kuKillZoneGuid && usClass == kusKillZoneClass;
    bool const bControlled = rxHeader.m_auExtraWords[0] == kuControlledZoneGuid || rxHeader.m_auExtraWords[0] == kuSecondControlledZoneGuid;
    // Other entities of the level also pass through this handler. Answering true lets the load go
    // on without counting them.
    if (!bKill && !(bControlled && usClass == kusControlledZoneClass))
        return true;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_Entity_Server xServer(usClass, rxHeader.m_auExtraWords[0]);
    // Starts at a value that is neither of the two record versions, 0 and 5.
    unsigned int uVersion = 99;
    Tolva_RecordReader xHead(xIn);
    bool bOk = xHead.Read(uVersion) && uVersion == (bKill ? kuKillZoneVersion : kuControlledZoneVersion) &&
               xServer.Tolva_Entity_Server::ReadFromChunkStream(xIn);
    // The server entity has read straight from xIn in between, so a new reader takes up the stream
    // at the zone's own words.
    Tolva_RecordReader xRest(xIn);
    bOk = bOk && CheckZoneWords(xRest, usClass);
    // A zone that differs is left out of the count but does not stop the load; it shows up in
    // Check as a total below three.
    s_uZonesFound += bOk ? 1u : 0u;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    // By the far wall, away from the start and the other samples.
    StartRecord(out, kuKillZoneGuid, kusKillZoneClass, kuKillZoneVersion);
    out << kuKillZoneParamsVersion << 1u << -12.0f << 0.0f << 12.0f << kfKillZoneTime << 0.0f << false << true << kfKillZoneRadius;
    out.WriteChunk_End();
    StartRecord(out, kuControlledZoneGuid, kusControlledZoneClass, kuControlledZoneVersion);
    out << kuControlledZoneParamsVersion << 2u << -12.0f << 0.0f << -12.0f << 0.0f << kiNoTeam;
    out << true << true << false << kuFlagBaseGuid << kuNone;
    out.WriteChunk_End();
    // The second along the same wall: a match with two zones to hold.
    StartRecord(out, kuSecondControlledZoneGuid, kusControlledZoneClass, kuControlledZoneVersion);
    out << kuControlledZoneParamsVersion << 3u << -12.0f << 0.0f << -6.0f << 0.0f << kiNoTeam;
    out << true << true << false << kuFlagBaseGuid << kuNone;
    out.WriteChunk_End();
}

int Check()
{
    // Leaves the entity handler as the only one registered during the load. None is registered
    // afterwards, so code that loads next has to register its own.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadZoneRecord);
    s_uZonesFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The count must match exactly, so a zone that appears twice fails as well as a missing one.
    // The answer is 1 at most, however many zones are wrong.
    bool const bOk = bLoaded && s_uZonesFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u)",
                                 bOk ? "holds the kill and controlled zones" : "DOES NOT hold the kill and controlled zones", s_uZonesFound,
                                 kuEntities);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ZoneSamples
