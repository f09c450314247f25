// motorbike_record: a motorbike's save record (version 3, and as versions 2
// and 1) whole and one byte short, one whose seat count passes its end, and
// one of an unknown version. truck_record: a truck's save record (version 8)
// whole and one byte short, one whose seat count passes its end, one with
// more seats than the truck's eight, and one of an unknown version.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void MotorbikeSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    ZT_ServerVehicle_Motorbike xBike(4730u);
    xBike.SetPassengerGuid(0, 9931u);
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    xBike.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("motorbike_record", "seed_v3", Picked(0, axRecord));
    Put("motorbike_record", "seed_v3_short", Short(Picked(0, axRecord)));
    // Version 2: one guid, no count; version 1: neither.
    Bytes axTwo(axRecord.begin(), axRecord.end() - 8);
    axTwo.insert(axTwo.end(), axRecord.end() - 4, axRecord.end());
    Put("motorbike_record", "seed_v2", WithVersion(Picked(0, axTwo), 2));
    Put("motorbike_record", "seed_v2_short", Short(WithVersion(Picked(0, axTwo), 2)));
    Bytes const axOne(axRecord.begin(), axRecord.end() - 8);
    Put("motorbike_record", "seed_v1", WithVersion(Picked(0, axOne), 1));
    Bytes axCount = axRecord;
    axCount[axCount.size() - 5] = 0x40;
    Put("motorbike_record", "seed_count_past_end", Picked(0, axCount));
    Put("motorbike_record", "seed_v4", WithVersion(Picked(0, axRecord), 4));

    ZT_ServerVehicle_Truck xTruck(4732u);
    xTruck.SetPassengerGuid(0, 9995u);
    xTruck.SetPassengerGuid(2, 9996u);
    Tolva_Chunk_Memory_Stream xTruckRecord(4096u);
    xTruck.WriteToChunkStream(xTruckRecord);
    Bytes const axTruck(xTruckRecord.GetBuffer(), xTruckRecord.GetBuffer() + xTruckRecord.GetPosition());
    Put("truck_record", "seed_v8", Picked(0, axTruck));
    Put("truck_record", "seed_v8_short", Short(Picked(0, axTruck)));
    // The count sits before the eight guids and the three flags.
    unsigned int const uCountAt = static_cast<unsigned int>(axTruck.size()) - 3 - 8 * 4 - 4;
    Bytes axPast = axTruck;
    axPast[uCountAt + 3] = 0x40;
    Put("truck_record", "seed_count_past_end", Picked(0, axPast));
    Bytes axNine(axTruck.begin(), axTruck.end() - 3);
    axNine[uCountAt] = 9;
    axNine.insert(axNine.end(), {0x11, 0x27, 0, 0, 1, 0, 0});
    Put("truck_record", "seed_nine_seats", Picked(0, axNine));
    Put("truck_record", "seed_v9", WithVersion(Picked(0, axTruck), 9));
}
} // namespace Tolva_FuzzSeeds
