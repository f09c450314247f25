// Seeds of the spawning_records harness (part of tolva_fuzz_seeds): each
// game spawning record as written, its older versions and the engine's
// record alone, and spawn and attack-score payloads whole and short. The
// first byte of a seed picks the harness's reader.
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SpawnPointContainer.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SpawnPoint.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_VehicleSpawnController.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Sphere.h"

#include <memory>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Produces spawning-record seeds and passes them to Put under one harness name. SpawningRecords
// fills each object, Record serialises it behind a reader byte, and WithVersion makes older
// variants by restamping the version word, in most cases after the caller has cut trailing bytes.
// The reader bytes run from 0 to 5 in the order of the blocks. The cut lengths are tied to how
// each record ends now, so a field appended to a writer also means new lengths here.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Spawning_Local
{
namespace
{
constexpr char const* kszHarness = "spawning_records";

// Callers spell out T because a lambda cannot turn into a function pointer while T is still being
// deduced. The lambda decides which writer runs, so one object can give both its full record and
// its base-class record.
template <class T>
Bytes Record(unsigned char ucReader, T const& rx, void (*fnWrite)(T const&, Tolva_Chunk_Stream&))
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    xOut << ucReader;
    fnWrite(rx, xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// The record with its version word replaced.
Bytes WithVersion(Bytes xBytes, unsigned int uVersion)
{
    // Starts at index 1, since byte 0 is the reader. The argument is a copy, so the caller's
    // record stays as it was; it must hold at least 5 bytes. 1000 is 0x3E8 and is stored as E8 03
    // 00 00.
    for (unsigned int u = 0; u < 4; ++u)
        xBytes[1 + u] = static_cast<unsigned char>(uVersion >> (8 * u));
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Spawning_Local

void SpawningRecords()
{
    using namespace Tolva_FuzzSeeds_Spawning_Local;
    ZT_SpawnTypeBlueprintAndWeight xEntry;
    xEntry.m_uBlueprintHash = 0x51u;
    xEntry.m_xStartAlertState = ZT_Spawning::MakeAlertState(2);
    Bytes const xEntryBytes = Record<ZT_SpawnTypeBlueprintAndWeight>(0, xEntry, [](auto const& r, Tolva_Chunk_Stream& s) { r.WriteToChunkStream(s); });
    Put(kszHarness, "seed_entry", xEntryBytes);
    Put(kszHarness, "seed_entry_version1000", WithVersion(Bytes(xEntryBytes.begin(), xEntryBytes.end() - 1), 1000u));
    // The qualified call names the base class's writer directly, so the fields added by the game's
    // type are left out.
    Put(kszHarness, "seed_entry_engine",
        Record<ZT_SpawnTypeBlueprintAndWeight>(0, xEntry, [](auto const& r, Tolva_Chunk_Stream& s) { r.Tolva_SpawnTypeBlueprintAndWeight::WriteToChunkStream(s); }));

    ZT_ServerNode_SpawnPoint xPoint(900u);
    xPoint.SetSquadGuid(300u);
    xPoint.SetAnchorPointGuid(700u);
    xPoint.AddEntry().m_uBlueprintHash = 0x51u;
    Bytes const xPointBytes = Record<ZT_ServerNode_SpawnPoint>(1, xPoint, [](auto const& r, Tolva_Chunk_Stream& s) { r.WriteToChunkStream(s); });
    Put(kszHarness, "seed_spawn_point", xPointBytes);
    Put(kszHarness, "seed_spawn_point_version1002", WithVersion(Bytes(xPointBytes.begin(), xPointBytes.end() - 4), 1002u));
    Put(kszHarness, "seed_spawn_point_engine",
        Record<ZT_ServerNode_SpawnPoint>(1, xPoint, [](auto const& r, Tolva_Chunk_Stream& s) { r.Tolva_ServerNode_SpawnPoint::WriteToChunkStream(s); }));

    ZT_ServerNode_SpawnController xInfantry(901u);
    xInfantry.SetSquadGuid(301u);
    xInfantry.SetRespawnDelays(2.0f, 4.0f);
    xInfantry.AddEntry().m_uBlueprintHash = 0x52u;
    // Refers to the spawn point by the guid 900 given to xPoint above.
    xInfantry.SetSpawnPoints({900u});
    Bytes const xInfantryBytes = Record<ZT_ServerNode_SpawnController>(2, xInfantry, [](auto const& r, Tolva_Chunk_Stream& s) { r.WriteToChunkStream(s); });
    Put(kszHarness, "seed_infantry_controller", xInfantryBytes);
    Put(kszHarness, "seed_infantry_controller_version1003", WithVersion(Bytes(xInfantryBytes.begin(), xInfantryBytes.end() - 17), 1003u));

    ZT_ServerNode_VehicleSpawnController xVehicles(902u);
    xVehicles.GetPassenger(3).uBlueprintHash = 0x53u;
    Bytes const xVehicleBytes = Record<ZT_ServerNode_VehicleSpawnController>(3, xVehicles, [](auto const& r, Tolva_Chunk_Stream& s) { r.WriteToChunkStream(s); });
    Put(kszHarness, "seed_vehicle_controller", xVehicleBytes);
    // Nothing is cut here: only the version word differs from the current record.
    Put(kszHarness, "seed_vehicle_controller_version9", WithVersion(xVehicleBytes, 9u));

    ZT_ServerEntity_SpawnPointContainer xContainer(903u);
    auto pxGroup = std::make_unique<Tolva_VolumeGroup>();
    pxGroup->AddVolume(new Tolva_Volume_Sphere());
    // The group is moved into the container and pxGroup is given up, so its volumes have to be
    // added first.
    xContainer.SetVolumes(std::move(pxGroup));
    xContainer.SetRules(true, true, 12.0f, true);
    Bytes const xContainerBytes =
        Record<ZT_ServerEntity_SpawnPointContainer>(4, xContainer, [](auto const& r, Tolva_Chunk_Stream& s) { r.WriteToChunkStream(s); });
    Put(kszHarness, "seed_container", xContainerBytes);
    Put(kszHarness, "seed_container_version1001", WithVersion(Bytes(xContainerBytes.begin(), xContainerBytes.end() - 6), 1001u));

    // A zero-filled vector of reader byte plus payload. Index i is payload offset i - 1, so the
    // writes below land at offsets 0, 4, 20 and 24, and the payload must be at least 25 bytes
    // long.
    Bytes xSpawn(1 + ZT_Spawning::kuSpawnPayloadSize, 0);
    xSpawn[0] = 5;
    xSpawn[1] = 0x51;
    xSpawn[5] = 0xF5;
    xSpawn[21] = 2;
    xSpawn[25] = 1;
    Put(kszHarness, "seed_spawn_payload", xSpawn);
    Put(kszHarness, "seed_spawn_payload_short", Bytes(xSpawn.begin(), xSpawn.end() - 1));
    Put(kszHarness, "seed_attack_scores_short", Bytes{5, 1, 0});
}
} // namespace Tolva_FuzzSeeds
