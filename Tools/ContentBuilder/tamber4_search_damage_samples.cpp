#include "Tools/ContentBuilder/tamber4_search_damage_samples.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_MultiDamageVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace Tamber4_SearchDamageSamples
{
namespace
{
constexpr unsigned short kusSearchTriggerClass = 0x8020;
constexpr unsigned short kusDamageVolumeClass = 32;
constexpr uint32_t kuSearchRecordVersion = 2;
constexpr uint32_t kuInteractionRecordVersion = 11;
// The first search prompt, and the interaction type of a crate's search.
constexpr uint32_t kuSearchTextPage = 0x0033155Fu;
constexpr uint32_t kuSearchText = 0x659AA2A2u;
constexpr int32_t kiSearchCrate = 10;
constexpr int kiDamageGameVersion = 7;
constexpr unsigned int kuBaseDamageType = 0x002E06D1u;
// The container prop stands at (4, 0, 6) on the floor (y grows downward).
constexpr float kfPropX = 4.0f, kfPropZ = 6.0f;

// The search trigger's record: version, the interaction trigger's record
// (version, the volume trigger record, the interaction fields: a search of
// the prop), the duration and options 1 to 3.
class SearchTrigger final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    SearchTrigger() : Tolva_ServerEntity_VolumeTrigger(kusSearchTriggerClass, kuSearchTriggerGuid)
    {
        GetVolumeGroup().AddVolume(
            new Tolva_Volume_Cuboid(Tolva_Bounding_Box(kfPropX - 1.0f, kfPropX + 1.0f, -2.0f, 0.0f, kfPropZ - 1.0f, kfPropZ + 1.0f), Tolva_Quat()));
        // With its client half, which runs the search.
        SetFlags(kuFlagClientSide);
        SetEntityActive(true);
    }
    unsigned int GetOccupierGuid() const override { return TOLVA_GUID_NONE; }
    int GetNumOccupiers() const override { return 0; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSearchRecordVersion << kuInteractionRecordVersion;
        Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
        // Facing test, player slots, angle, direction.
        rxStream << false << false << false << 0.0f << 0.0f << 0.0f << 0.0f;
        // The first interaction (page, string, target, run time, type),
        // the second (page, string, target, type).
        rxStream << kuSearchTextPage << kuSearchText << Tamber4_ContainerSamples::kuPropGuid << false << kiSearchCrate;
        rxStream << 0u << 0u << TOLVA_GUID_NONE << 0;
        // Done flags, host only, control actions, queue unvalidated,
        // allowed in stance 1.
        rxStream << false << false << false << 45 << 107 << false << false << true << false;
        rxStream << kfSearchDuration << false << true << true;
    }
};

// The damage volume's record: the engine's (version 2: damage enabled, no
// kill flag, the amount, no parent, the group), then the game's.
class DamageVolume final : public Tolva_ServerEntity_MultiDamageVolume
{
public:
    DamageVolume() : Tolva_ServerEntity_MultiDamageVolume(kusDamageVolumeClass, kuDamageVolumeGuid)
    {
        GetVolumeGroup().AddVolume(
            new Tolva_Volume_Cuboid(Tolva_Bounding_Box(kfPropX - 0.5f, kfPropX + 0.5f, -1.0f, 0.0f, kfPropZ - 0.5f, kfPropZ + 0.5f), Tolva_Quat()));
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
        rxStream << kiRecordVersion << (1 << 1) << 0u << kfDamageAmount << TOLVA_GUID_NONE << Tolva_Vector_3();
        Tolva_Volume::WriteQuat(rxStream, Tolva_Quat());
        GetVolumeGroup().WriteToChunkStream(rxStream);
        rxStream << kiDamageGameVersion << 1.0f << false << kuBaseDamageType << true;
    }
};

unsigned int s_uFound = 0;
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned int const uGuid = rxHeader.m_auExtraWords[0];
    unsigned int const uClass = rxHeader.m_auExtraWords[1] & 0xFFFFu;
    uint32_t uVersion = 0;
    if (acRecord.size() >= sizeof uVersion)
        std::memcpy(&uVersion, acRecord.data(), sizeof uVersion);
    if (uGuid == kuSearchTriggerGuid && uClass == kusSearchTriggerClass && uVersion == kuSearchRecordVersion)
        ++s_uFound;
    if (uGuid == kuDamageVolumeGuid && uClass == kusDamageVolumeClass && acRecord.size() > 14)
    {
        int iGame = 0;
        std::memcpy(&iGame, acRecord.data() + acRecord.size() - 14, sizeof iGame);
        s_uFound += iGame == kiDamageGameVersion ? 1u : 0u;
    }
    return true;
}
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tamber4_WorldSamples::WriteServerHalf(out, SearchTrigger());
    Tamber4_WorldSamples::WriteServerHalf(out, DamageVolume());
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    s_uFound = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    bool const bOk = bLoaded && s_uFound == kuEntities;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u of %u)",
                                 bOk ? "holds the search trigger and the damage volume" : "DOES NOT hold the search trigger and the damage volume",
                                 s_uFound, kuEntities);
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SearchDamageSamples
