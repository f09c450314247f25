// Seeds of game_volume_triggers (part of tolva_fuzz_seeds): a game volume
// trigger record (version 4, one byte short, version 0 and 5), its client
// create data whole and one byte short, an airlock record (version 3, one
// byte short, version 0 and 4), the airlock's create data whole and one byte
// short, and a volume timelapse record (version 0, one byte short, 1).
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Gives each of three trigger entities a box volume, writes its record, and lets PutRecord derive
// four seeds from it: whole, one byte short, old and new. The trigger and the airlock are also
// written as client create data, whole and short. Kinds 0 to 4 tell the reader which form follows.
// Volumes and setters come before the writes, as a record shows the entity at that moment.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// The flag selects between two formats of the same entity, so T must offer both writers even where
// just one is used.
template <class T>
Bytes Written(T const& rxEntity, bool bCreate)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    if (bCreate)
        rxEntity.WriteToClientCreateStream(xOut);
    else
        rxEntity.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The version bytes are patched on the bare record, before Picked adds the kind, so index 0 is the
// version and not the kind. The record must not be empty, and uOldCut must not exceed its size, or
// the unsigned subtraction wraps to a huge length.
void PutRecord(unsigned char ucKind, char const* szName, Bytes const& axRecord, unsigned char ucOld, unsigned int uOldCut,
               unsigned char ucNew)
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    std::string const xName(szName);
    Put("game_volume_triggers", ("seed_" + xName).c_str(), Picked(ucKind, axRecord));
    Put("game_volume_triggers", ("seed_" + xName + "_short").c_str(), Short(Picked(ucKind, axRecord)));
    Bytes axOld = axRecord;
    axOld[0] = ucOld;
    axOld.resize(axOld.size() - uOldCut);
    Put("game_volume_triggers", ("seed_" + xName + "_old").c_str(), Picked(ucKind, axOld));
    Bytes axNew = axRecord;
    axNew[0] = ucNew;
    Put("game_volume_triggers", ("seed_" + xName + "_new").c_str(), Picked(ucKind, axNew));
}
} // namespace

void GameVolumeTriggerSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    // Shared by all three entities, though each gets a cuboid of its own.
    Tolva_Bounding_Box const xBox(Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(4.0f, 3.0f, 2.0f));
    ZT_ServerEntity_VolumeTrigger xTrigger(4900u);
    xTrigger.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(xBox, Tolva_Quat()));
    // Bits 1 and 10 give 2 + 1024 = 1026.
    xTrigger.SetOccupierMask((1u << 1) | (1u << 10));
    xTrigger.SetVehicleGuid(4910u);
    xTrigger.SetCountDead(true);
    // The old form is version 0 with the last 13 bytes removed; the new one only changes the
    // version to 5.
    PutRecord(0, "trigger", Written(xTrigger, false), 0, 13, 5);
    Bytes const axCreate = Written(xTrigger, true);
    Put("game_volume_triggers", "seed_trigger_create", Picked(1, axCreate));
    Put("game_volume_triggers", "seed_trigger_create_short", Short(Picked(1, axCreate)));

    ZT_ServerEntity_Airlock xAirlock(4901u);
    xAirlock.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(xBox, Tolva_Quat()));
    xAirlock.SetSecondPlayerExempt(true);
    // Here the old form loses 3 bytes, and 4 is the version past the current one.
    PutRecord(2, "airlock", Written(xAirlock, false), 0, 3, 4);
    Bytes const axAirlockCreate = Written(xAirlock, true);
    Put("game_volume_triggers", "seed_airlock_create", Picked(3, axAirlockCreate));
    Put("game_volume_triggers", "seed_airlock_create_short", Short(Picked(3, axAirlockCreate)));

    ZT_ServerEntity_VolumeTimelapse xTimelapse(4902u);
    xTimelapse.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(xBox, Tolva_Quat()));
    // The current version is already 0, so the old seed differs only by its missing last 4 bytes.
    PutRecord(4, "timelapse", Written(xTimelapse, false), 0, 4, 1);
}
} // namespace Tolva_FuzzSeeds
