/*
 * Writes three linked entities into a level and can read the finished level back to confirm them.
 * Write gives the state trigger a block index, and MakeMessageBlock fills the block that must sit
 * at that index with an activate message for the overwatch marker. Check loads the level with
 * ReadRecord as the entity handler, which counts matches in a file-level counter. Check also
 * clears every registered chunk handler before and after its run, so a caller that needs handlers
 * must register them again.
 */
#include "Tools/ContentBuilder/tamber4_scripting_samples.h"

#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_ScriptingSamples
{
namespace
{
constexpr uint32_t kuStateTriggerVersion = 1, kuCameraVolumeVersion = 1, kuOverwatchVersion = 3;
constexpr uint32_t kuObjectiveMarkerGuid = 5001u;

// The game's state trigger record: version, the trigger record, the control
// word (0: no condition).
class StateTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    StateTrigger() : Tolva_ServerEntity_Trigger(kusStateTriggerClass, kuStateTriggerGuid) {}
    bool ShouldTrigger() override { return false; }
    bool HasClientEntities() const override { return false; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version goes first because ReadRecord takes a record's first four bytes as its
        // version.
        rxStream << static_cast<int>(kuStateTriggerVersion);
        Tolva_ServerEntity_Trigger::WriteToChunkStream(rxStream);
        rxStream << 0u;
    }
};

// The game's camera volume record: the engine's (version, activatable
// record, the box as a volume group, priority), then the camera data
// (version 2, kind 1, a point behind the start, looking at the objective
// marker, no interpolate-from list).
class CameraVolume final : public Tolva_ServerEntity_Activatable
{
public:
    CameraVolume() : Tolva_ServerEntity_Activatable(kusCameraVolumeClass, kuCameraVolumeGuid)
    {
        // With y growing downward, -4 to 0 is the space from the floor to four units above it.
        m_xGroup.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-4.0f, 4.0f, -4.0f, 0.0f, -18.0f, -10.0f), Tolva_Quat()));
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << static_cast<int>(kuCameraVolumeVersion);
        Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
        m_xGroup.WriteToChunkStream(rxStream);
        rxStream << kiCameraPriority;
        // The type of each literal selects the stream operator, so the suffixes are part of the
        // record's layout and not a matter of style.
        rxStream << 2u << 1 << 0u << 1.0f << 1.0471976f << kuObjectiveMarkerGuid << 0;
        // The point is three units above the floor, at the lowest z of the volume's own box.
        rxStream << 0u << 0.0f << -3.0f << -18.0f;
    }

private:
    Tolva_VolumeGroup m_xGroup;
};

// The game's overwatch marker record: version 3, the server record, the
// position, kind flags 0 to 8 (4 set) and the fallback flag.
class OverwatchMarker final : public Tolva_Entity_Server
{
public:
    // It starts inactive so that the activate message from MakeMessageBlock has a state to change.
    OverwatchMarker() : Tolva_Entity_Server(kusOverwatchMarkerClass, kuOverwatchMarkerGuid) { SetEntityActive(false); }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuOverwatchVersion;
        Tolva_Entity_Server::WriteToChunkStream(rxStream);
        rxStream << 0.0f << -5.0f << 6.0f;
        for (unsigned int u = 0; u < 9; ++u)
            rxStream << (u == 4);
        rxStream << false;
    }
};

struct Expected
{
    unsigned int uGuid;
    unsigned short usClass;
    uint32_t uVersion;
};
// One row for each entity that Write emits. The array is sized by kuEntities, so raising that
// count without adding a row leaves a zero-filled entry that matches none of them, and Check
// fails.
constexpr Expected kaxExpected[kuEntities] = {{kuStateTriggerGuid, kusStateTriggerClass, kuStateTriggerVersion},
                                              {kuCameraVolumeGuid, kusCameraVolumeClass, kuCameraVolumeVersion},
                                              {kuOverwatchMarkerGuid, kusOverwatchMarkerClass, kuOverwatchVersion}};
// Kept at file level because ReadRecord is registered as a plain function and has no other way to
// hand back its count. Check resets it before each load.
unsigned int s_uScriptingFound = 0;

bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    uint32_t uVersion = 0;
    // A record too short to hold a version is treated as read but not counted, so it shows up as a
    // lower total in Check.
    if (acRecord.size() < sizeof uVersion)
        return true;
    std::memcpy(&uVersion, acRecord.data(), sizeof uVersion);
    // The guid is the first extra word and the class is the low 16 bits of the second; the mask
    // drops the upper bits. All three values must agree, so a record with the right guid but an
    // old version is not counted.
    for (Expected const& rxExpected : kaxExpected)
        if (rxHeader.m_auExtraWords[0] == rxExpected.uGuid && (rxHeader.m_auExtraWords[1] & 0xFFFFu) == rxExpected.usClass &&
            uVersion == rxExpected.uVersion)
            ++s_uScriptingFound;
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    StateTrigger xTrigger;
    Tolva_EventAndMessage xFired;
    xFired.usEventID = static_cast<unsigned short>(Tolva_ServerEntity_Trigger::kiEventTriggered);
    xFired.xBlock.SetIndex(usBlock);
    xTrigger.SetEvents(1, &xFired);
    Tamber4_WorldSamples::WriteServerHalf(out, xTrigger);
    // The volume goes through Tolva_Chunk_Entity::Create because it is written with both halves,
    // while the trigger and the marker use the server-half writer.
    CameraVolume const xVolume;
    Tolva_Chunk_Entity::Create(&xVolume, out);
    OverwatchMarker const xMarker;
    Tamber4_WorldSamples::WriteServerHalf(out, xMarker);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xOn;
    xOn.m_usMessageID = Tolva_Entity::kusMsgActivate;
    xOn.m_uTargetGuid = kuOverwatchMarkerGuid;
    rxBlock.AddMessage(xOn);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uScriptingFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // The test is for equality, so a duplicated entity fails as a missing one does: 4 of 3 is as
    // wrong as 2 of 3.
    bool const bOk = bLoaded && s_uScriptingFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u: state trigger, camera volume, overwatch marker)",
                                 bOk ? "holds the scripting samples" : "DOES NOT hold the scripting samples", s_uScriptingFound,
                                 kuEntities);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ScriptingSamples
