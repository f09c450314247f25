/*
 * Writes a turret and a search light into the level's stream as server halves, and reads the built
 * level back to compare their record versions. Both classes write a version word, then the shared
 * game object record, then a few fields of their own. ReadRecord stores the version it finds for
 * each of the two, and Check, run once the file is on disk, accepts the level if both match the
 * constants used for writing.
 */
#include "Tools/ContentBuilder/tamber4_turret_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_TurretSamples
{
namespace
{
constexpr uint32_t kuNoGuid = 999;

class Turret : public Tamber4_ObjectSamples::PlacedObject
{
public:
    Turret() : PlacedObject(kusTurretClass, kuTurretGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(kuTurretRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // The turret's own part is these three fields, in this order: the 3 s release delay, a
        // zero and a guid field holding the no-guid value.
        rxStream << kfReleaseDelay << 0.0f << kuNoGuid;
    }
};

class SearchLight : public Tamber4_ObjectSamples::PlacedObject
{
public:
    SearchLight() : PlacedObject(kusSearchLightClass, kuSearchLightGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<uint32_t>(kuSearchLightRecordVersion);
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // Not destroyed, no designer guid, unmanned, releases its operator.
        rxStream << false << kuNoGuid << kuNoGuid << true;
    }
};

// What the check found: the version word of each record.
uint32_t s_uTurretVersion = 0;
uint32_t s_uLightVersion = 0;
// Keeps the version found instead of counting matches, so Check can print what the level really
// holds. Other entities are passed over with true; false is returned when the record cannot be
// read.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    // Stays 0 for a record shorter than four bytes. As the expected versions are 2 and 3, a record
    // that is too short fails the check just as a missing one does.
    uint32_t uVersion = 0;
    if (acRecord.size() >= sizeof uVersion)
        std::memcpy(&uVersion, acRecord.data(), sizeof uVersion);
    if (uGuid == kuTurretGuid && usClass == kusTurretClass)
        s_uTurretVersion = uVersion;
    if (uGuid == kuSearchLightGuid && usClass == kusSearchLightClass)
        s_uLightVersion = uVersion;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Turret xTurret;
    // Set before the write, since the position is part of the record. It comes from a shared
    // constant because the gunner's place is derived from it: z 4 + 1.5 = 5.5.
    xTurret.SetPosition(Tolva_Vector_3(kafTurretAt[0], kafTurretAt[1], kafTurretAt[2]));
    Tamber4_WorldSamples::WriteServerHalf(out, xTurret);
    SearchLight xLight;
    xLight.SetPosition(Tolva_Vector_3(-6.0f, -2.0f, 2.0f));
    Tamber4_WorldSamples::WriteServerHalf(out, xLight);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    // Both versions go back to 0 so that values from an earlier call cannot pass for a level that
    // lacks the records.
    s_uTurretVersion = 0;
    s_uLightVersion = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uTurretVersion == kuTurretRecordVersion && s_uLightVersion == kuSearchLightRecordVersion;
    // A v0 in this line means the record was absent or too short; another wrong number is the
    // version actually stored.
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (turret record v%u, search light record v%u)",
                                 bOk ? "holds the turret and the search light" : "DOES NOT hold the turret and the search light",
                                 s_uTurretVersion, s_uLightVersion);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_TurretSamples
