#include "Tools/ContentBuilder/tamber4_vehicle_spawn_samples.h"

#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_SpawnPoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_StatePayloads.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"

#include <cstdint>
#include <cstring>

namespace Tamber4_VehicleSpawnSamples
{
namespace
{
constexpr unsigned int kuVehicleSpawnNoGuid = 999u;
constexpr unsigned int kuVehicleSpawnPointVersion = 1004u;
// The game's spawn record version (its part after the engine's).
constexpr uint32_t kuGameSpawnRecordVersion = 1004u;
// One place on from the row's last vehicle (6 m apart).
constexpr float kfVehicleSpawnX = 39.0f;

// The spawn point as the game stores it: no squad or anchor of its own,
// attack scores allowed.
class VehicleSpawnPoint final : public Tolva_ServerNode_SpawnPoint
{
public:
    explicit VehicleSpawnPoint(unsigned int uGuid) : Tolva_ServerNode_SpawnPoint(kusClassID, uGuid) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& out) const override
    {
        out << kuVehicleSpawnPointVersion;
        Tolva_ServerNode_SpawnPoint::WriteToChunkStream(out);
        out << kuVehicleSpawnNoGuid << kuVehicleSpawnNoGuid << 1u;
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    VehicleSpawnPoint xPoint(kuPointGuid);
    xPoint.SetPosition(Tolva_Vector_3(kfVehicleSpawnX, 0.0f, Tamber4_VehicleSamples::kfRowZ));
    xPoint.SetLimits(1, 1);
    Tolva_SpawnTypeBlueprintAndWeight& rxEntry = xPoint.AddEntry();
    rxEntry.m_uBlueprintTypeHash = kuVehicleBlueprintType;
    rxEntry.m_uBlueprintHash = Tolva_GetHashID(kszVehicleBlueprint);
    Tamber4_WorldSamples::WriteServerHalf(out, xPoint);

    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("Sample.SpawnVehicle");
    xEntry.fTime = kfSpawnTime;
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    // The stored record: the engine's part naming no blueprint, then the
    // game's version, no alert state and the flag byte set.
    Tolva_Message_Spawn xEngine;
    Tolva_Message_Spawn::Initialise(xEngine);
    Tolva_Chunk_Memory_Stream xRecord(64u);
    Tolva_Message_Spawn::WriteToChunkStream(xRecord, xEngine);
    xRecord << kuGameSpawnRecordVersion << static_cast<int32_t>(0) << static_cast<unsigned char>(1);
    Tolva_StaticMessage xSpawn;
    xSpawn.m_usMessageID = kusMsgSpawn;
    xSpawn.m_uTargetGuid = kuPointGuid;
    xSpawn.AllocateMessageData(xRecord.GetPosition(), true);
    std::memcpy(xSpawn.GetData(), xRecord.GetBuffer(), xRecord.GetPosition());
    rxBlock.AddMessage(xSpawn);
}
} // namespace Tamber4_VehicleSpawnSamples
