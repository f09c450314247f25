// combat_vehicle_records: the tank's, Goliath's, half-track's and armoured
// car's save records (each picked by its kind byte) whole and one byte
// short, as an older version, with a seat count past the end, and of an
// unknown version. combat_vehicle_create_streams: the tank's, half-track's
// and armoured car's create streams as their server halves write them,
// whole and one byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
template <class K>
Bytes Written(K const& rxKind)
{
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    rxKind.WriteToChunkStream(xRecord);
    unsigned char const* puc = static_cast<unsigned char const*>(xRecord.GetBuffer());
    return Bytes(puc, puc + xRecord.GetPosition());
}

template <class K>
Bytes Created(K const& rxKind)
{
    Tolva_Chunk_Memory_Stream xStream(4096u);
    rxKind.WriteToClientCreateStream(xStream);
    unsigned char const* puc = static_cast<unsigned char const*>(xStream.GetBuffer());
    return Bytes(puc, puc + xStream.GetPosition());
}

// The kind's record whole, short, with its version changed (older and
// unknown), and with the seat count at uCountFromEnd bytes from the end
// made huge (0: none).
void Seeds(unsigned char ucKind, char const* szName, Bytes const& axRecord, unsigned int uOlder, unsigned int uUnknown,
           unsigned int uCountFromEnd)
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    std::string const xName(szName);
    Put("combat_vehicle_records", (xName + "_current").c_str(), Picked(ucKind, axRecord));
    Put("combat_vehicle_records", (xName + "_short").c_str(), Short(Picked(ucKind, axRecord)));
    Put("combat_vehicle_records", (xName + "_older").c_str(), WithVersion(Picked(ucKind, axRecord), uOlder));
    Put("combat_vehicle_records", (xName + "_unknown").c_str(), WithVersion(Picked(ucKind, axRecord), uUnknown));
    if (uCountFromEnd != 0)
    {
        Bytes axCount = axRecord;
        axCount[axCount.size() - uCountFromEnd + 3] = 0x40;
        Put("combat_vehicle_records", (xName + "_count_past_end").c_str(), Picked(ucKind, axCount));
    }
}
} // namespace

void CombatVehicleSeeds()
{
    ZT_ServerVehicle_Tank xTank(4740u);
    xTank.SetPassengerGuid(0, 11070u);
    xTank.SetIsHatchOpen(true);
    // Tank: the count sits before the guid and eight flags (16 bytes from the end).
    Seeds(0, "tank", Written(xTank), 14, 20, 16);
    ZT_ServerVehicle_Goliath xGoliath(4740u);
    xGoliath.SetOperatorGuid(11071u);
    Seeds(1, "goliath", Written(xGoliath), 2, 4, 0);
    ZT_ServerVehicle_HalfTrack xHalfTrack(4740u);
    xHalfTrack.SetPassengerGuid(0, 11072u);
    xHalfTrack.SetPassengerGuid(3, 11073u);
    // Half-track: count, six guids, then 2 + 4 + 4 bytes of flags and timer.
    Seeds(2, "halftrack", Written(xHalfTrack), 8, 11, 4 + 24 + 10);
    ZT_ServerVehicle_ArmouredCar xCar(4740u);
    xCar.SetIsHatchOpen(true);
    // Armoured car: count, guid, flag word.
    Seeds(3, "armouredcar", Written(xCar), 5, 7, 12);

    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    xTank.SetTimeToPlayTurretAnimUntil(0.5f);
    xTank.SetTurretAnimDirectionIsLeft(true);
    xHalfTrack.SetTimeToPlayTurretAnimUntil(0.25f);
    struct Row
    {
        unsigned char ucKind;
        char const* szName;
        Bytes axStream;
    } const axRows[] = {{0, "tank", Created(xTank)}, {1, "halftrack", Created(xHalfTrack)}, {2, "armouredcar", Created(xCar)}};
    for (Row const& rxRow : axRows)
    {
        std::string const xName(rxRow.szName);
        Put("combat_vehicle_create_streams", (xName + "_stream").c_str(), Picked(rxRow.ucKind, rxRow.axStream));
        Put("combat_vehicle_create_streams", (xName + "_short").c_str(), Short(Picked(rxRow.ucKind, rxRow.axStream)));
    }
}
} // namespace Tolva_FuzzSeeds
