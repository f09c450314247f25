// server_vehicle: a vehicle's save record (version 49, and as versions 40,
// 24 and 9) whole and one byte short; its create stream whole and one byte
// short; each message with a payload whole and one byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Sets up one vehicle, changes some of its state and takes a save record and a create stream from
// it. The record is also stored under older version numbers, and message payloads are given as
// plain bytes. Pick 0 marks the record, 1 the create stream and 2 to 6 the messages. The state
// must be set before either stream is written, as both are copies of that moment.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// A concrete vehicle with a fixed pair of weak spots, so the indices 0 and 1 used below exist.
class SeedVehicle final : public ZT_ServerEntity_Vehicle
{
public:
    // The physical object is a virtual base, so the most derived class has to construct it; the
    // vehicle's own initialiser for it is skipped. Both get the same class and guid and must be
    // kept alike.
    SeedVehicle() : Tolva_ServerEntity_PhysicalObject(kusClassTank, 4720u), ZT_ServerEntity_Vehicle(kusClassTank, 4720u) {}
    unsigned int GetNumWeakSpots() const override { return 2; }
    // Index 0 gives 0xA000 and 1 gives 0xA001; anything higher gives 0.
    unsigned int GetWeakSpotHashID(unsigned int u) const override { return u < 2 ? 0xA000u + u : 0u; }
};
} // namespace

void ServerVehicleSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    SeedVehicle xVehicle;
    // Called on the finished object, so virtual calls made in it reach the overrides above, which
    // they would not from a base constructor.
    xVehicle.PostLoadInitialise();
    xVehicle.SetWeakSpotState(0, 0x201C7DA4u);
    xVehicle.SetWeakSpotHealth(1, 25.0f);
    xVehicle.GetLOFNodesForChange() = {{9931u, 0.5f, true}};
    xVehicle.GetSavedForChange().bSavedTurretTimesPresent = true;
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    xVehicle.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("server_vehicle", "seed_record", Picked(0, axRecord));
    Put("server_vehicle", "seed_record_short", Short(Picked(0, axRecord)));
    for (unsigned int uVersion : {40u, 24u, 9u})
    {
        char szName[32];
        std::snprintf(szName, sizeof szName, "seed_record_v%u", uVersion);
        // Only the version number changes; the body keeps its full length.
        Put("server_vehicle", szName, WithVersion(Picked(0, axRecord), uVersion));
    }

    Tolva_Chunk_Memory_Stream xCreate(4096u);
    xVehicle.MakeClientCreateData().Write(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put("server_vehicle", "seed_create", Picked(1, axCreate));
    Put("server_vehicle", "seed_create_short", Short(Picked(1, axCreate)));

    // Paired by index with aszNames and with pick 2 + uc, so the order of both arrays matters. A
    // new message needs an entry in each and a higher loop bound.
    Bytes const aaxPayloads[] = {{1}, {1}, {2, 0, 0, 0}, {0, 0, 0x48, 0x42}, {0xFD, 0x8D, 0x33, 0x21, 0xA4, 0x7D, 0x1C, 0x20}};
    char const* const aszNames[] = {"seed_damageable", "seed_stop", "seed_dismount", "seed_max_speed", "seed_container_state"};
    for (unsigned char uc = 0; uc < 5; ++uc)
    {
        Put("server_vehicle", aszNames[uc], Picked(static_cast<unsigned char>(2 + uc), aaxPayloads[uc]));
        std::string const xShort = std::string(aszNames[uc]) + "_short";
        // For the two one-byte payloads the short form is the pick byte alone.
        Put("server_vehicle", xShort.c_str(), Short(Picked(static_cast<unsigned char>(2 + uc), aaxPayloads[uc])));
    }
}
} // namespace Tolva_FuzzSeeds
