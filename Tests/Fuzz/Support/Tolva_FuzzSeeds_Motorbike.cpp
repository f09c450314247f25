// motorbike_record: a motorbike's save record (version 3, and as versions 2
// and 1) whole and one byte short, one whose seat count passes its end, and
// one of an unknown version. truck_record: a truck's save record (version 8)
// whole and one byte short, one whose seat count passes its end, one with
// more seats than the truck's eight, and one of an unknown version.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Builds the seeds of the motorbike_record, truck_record and vehicle_kind_records harnesses and
// hands them to Put under a harness and a seed name. MotorbikeSeeds is the entry: it fills real
// vehicles, writes them to memory streams and derives the broken and older records by cutting and
// patching those bytes, then calls VehicleKindSeeds. That one joins a base vehicle record to a
// tail spelled out by hand. Patch offsets are counted from the end of a record, so a change to
// what a vehicle writes last must be followed here.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
// The kind's version, the vehicle's record, then the tail's bytes.
template <class V>
Bytes KindRecord(unsigned int uVersion, Bytes const& axTail)
{
    // A freshly constructed vehicle: nothing is set on it, so the kind's own data comes from
    // axTail alone.
    V xVehicle(4742u);
    Tolva_Chunk_Memory_Stream xBase(4096u);
    // The qualified name calls the base class writer whatever V itself defines, so the stream
    // stops before the kind's own fields and axTail can take their place.
    xVehicle.ZT_ServerEntity_Vehicle::WriteToChunkStream(xBase);
    Bytes axOut(4);
    // Copied in the machine's byte order: on a little-endian one version 7 becomes 07 00 00 00.
    std::memcpy(axOut.data(), &uVersion, 4);
    // GetPosition bounds the copy to what was written; the 4096 given to the stream is no part of
    // the record.
    axOut.insert(axOut.end(), xBase.GetBuffer(), xBase.GetBuffer() + xBase.GetPosition());
    axOut.insert(axOut.end(), axTail.begin(), axTail.end());
    return axOut;
}

// Words first, loose bytes straight after them, so flags follow the count and guids: Le({1, 9940},
// {0, 1}) is a count of one, one guid and two flag bytes.
Bytes Le(std::initializer_list<unsigned int> auWords, std::initializer_list<unsigned char> aucBytes = {})
{
    Bytes axOut;
    Tolva_FuzzSeeds_Records::Words(axOut, auWords);
    axOut.insert(axOut.end(), aucBytes.begin(), aucBytes.end());
    return axOut;
}

// axFirst is taken by value, so the caller's bytes stay as they were and calls can be nested to
// chain three or more pieces.
Bytes Then(Bytes axFirst, Bytes const& axSecond)
{
    axFirst.insert(axFirst.end(), axSecond.begin(), axSecond.end());
    return axFirst;
}

void VehicleKindSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using GE = ZT_ServerVehicle_GunEmplacement;
    using AG = ZT_ServerVehicle_AntiGrav;
    using PC = ZT_ServerVehicle_PassengerCar;
    char const* const szH = "vehicle_kind_records";
    // Kept in a variable because the whole seed and the short one must come from the same bytes.
    Bytes const axGE7 = KindRecord<GE>(7, Le({1, 9940}, {0, 1}));
    Put(szH, "seed_emplacement_v7", Picked(0, axGE7));
    Put(szH, "seed_emplacement_v7_short", Short(Picked(0, axGE7)));
    // The older tails keep the count and the guid but differ after them: 16 zero bytes behind one
    // flag here, 36 in version 3, 12 in version 6. Each tail must go with its own version number.
    Put(szH, "seed_emplacement_v0", Picked(0, KindRecord<GE>(0, Then(Le({1, 9940}, {1}), Bytes(16, 0)))));
    Put(szH, "seed_emplacement_v1", Picked(0, KindRecord<GE>(1, Then(Le({1, 9940}, {0}), Bytes{0, 0, 0, 0, 1}))));
    Put(szH, "seed_emplacement_v3", Picked(0, KindRecord<GE>(3, Then(Le({1, 9940}, {0, 1}), Bytes(36, 0)))));
    Put(szH, "seed_emplacement_v5", Picked(0, KindRecord<GE>(5, Then(Then(Le({1, 9940}, {1}), Bytes(36, 0)), Bytes{0}))));
    Put(szH, "seed_emplacement_v6", Picked(0, KindRecord<GE>(6, Then(Le({1, 9940}, {1, 0}), Bytes(12, 0)))));
    // Four bytes for each of 0x40000000 guids make 0x100000000, which is 0 in 32 bits, so a reader
    // has to compare the count with the bytes left without multiplying in 32 bits.
    Put(szH, "seed_emplacement_count_past_end", Picked(0, KindRecord<GE>(7, Le({0x40000000u, 9940}, {0, 1}))));
    // Count and guids agree here, so the record is whole and only the number of seats is unusual.
    Put(szH, "seed_emplacement_three_seats", Picked(0, KindRecord<GE>(7, Le({3, 9940, 9941, 9942}, {0, 1}))));
    Put(szH, "seed_emplacement_v8", Picked(0, KindRecord<GE>(8, Le({1, 9940}, {0, 1}))));
    // A count of three, three guids, then two more words.
    Bytes const axAG1 = KindRecord<AG>(1, Le({3, 9950, 9951, 999, 0x14, 0x3FC00000u}));
    Put(szH, "seed_antigrav_v1", Picked(1, axAG1));
    Put(szH, "seed_antigrav_v1_short", Short(Picked(1, axAG1)));
    // Version 0 ends one word earlier than version 1: five words in place of six.
    Put(szH, "seed_antigrav_v0", Picked(1, KindRecord<AG>(0, Le({3, 9950, 9951, 999, 0x4}))));
    Put(szH, "seed_antigrav_count_past_end", Picked(1, KindRecord<AG>(1, Le({0x40000000u, 9950, 0, 0}))));
    Put(szH, "seed_antigrav_five_seats", Picked(1, KindRecord<AG>(1, Le({5, 1, 2, 3, 4, 5, 0x8, 0}))));
    Put(szH, "seed_antigrav_v2", Picked(1, KindRecord<AG>(2, Le({3, 9950, 9951, 999, 0x4, 0}))));
    // A count of four, four guids and one closing word; the older car versions below lack some of
    // these.
    Bytes const axPC4 = KindRecord<PC>(4, Le({4, 9960, 9961, 999, 999, 0x201C7DA4u}));
    Put(szH, "seed_car_v4", Picked(2, axPC4));
    Put(szH, "seed_car_v4_short", Short(Picked(2, axPC4)));
    // An empty tail: the record ends with the base vehicle's bytes. Version 2 adds four guids
    // without a count, version 3 a word after them, version 4 the count in front.
    Put(szH, "seed_car_v1", Picked(2, KindRecord<PC>(1, {})));
    Put(szH, "seed_car_v2", Picked(2, KindRecord<PC>(2, Le({9960, 9961, 999, 999}))));
    Put(szH, "seed_car_v3", Picked(2, KindRecord<PC>(3, Le({9960, 9961, 999, 999, 0x55A2E2D5u}))));
    Put(szH, "seed_car_count_past_end", Picked(2, KindRecord<PC>(4, Le({0x40000000u, 0x201C7DA4u}))));
    Put(szH, "seed_car_six_seats", Picked(2, KindRecord<PC>(4, Le({6, 1, 2, 3, 4, 5, 6, 0x201C7DA4u}))));
    // A count of zero, so the closing word follows at once.
    Put(szH, "seed_car_v5", Picked(2, KindRecord<PC>(5, Le({0, 0x201C7DA4u}))));
}
} // namespace

void MotorbikeSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    using Tolva_FuzzSeeds_Records::WithVersion;
    ZT_ServerVehicle_Motorbike xBike(4730u);
    xBike.SetPassengerGuid(0, 9931u);
    Tolva_Chunk_Memory_Stream xRecord(4096u);
    xBike.WriteToChunkStream(xRecord);
    // A copy apart from the stream; the variants below are cut from it and leave it unchanged.
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("motorbike_record", "seed_v3", Picked(0, axRecord));
    Put("motorbike_record", "seed_v3_short", Short(Picked(0, axRecord)));
    // Version 2: one guid, no count; version 1: neither.
    Bytes axTwo(axRecord.begin(), axRecord.end() - 8);
    // The record ends with the count and then the guid, four bytes each. Dropping eight and
    // putting the last four back takes out the count alone.
    axTwo.insert(axTwo.end(), axRecord.end() - 4, axRecord.end());
    Put("motorbike_record", "seed_v2", WithVersion(Picked(0, axTwo), 2));
    Put("motorbike_record", "seed_v2_short", Short(WithVersion(Picked(0, axTwo), 2)));
    Bytes const axOne(axRecord.begin(), axRecord.end() - 8);
    Put("motorbike_record", "seed_v1", WithVersion(Picked(0, axOne), 1));
    Bytes axCount = axRecord;
    // The count fills the bytes from size - 8 to size - 5, low byte first, so this is its top
    // byte: a count of 1 turns into 0x40000001.
    axCount[axCount.size() - 5] = 0x40;
    Put("motorbike_record", "seed_count_past_end", Picked(0, axCount));
    Put("motorbike_record", "seed_v4", WithVersion(Picked(0, axRecord), 4));

    ZT_ServerVehicle_Truck xTruck(4732u);
    xTruck.SetPassengerGuid(0, 9995u);
    // Seat 1 is skipped, so the record has a seat nobody was put in between two that are set.
    xTruck.SetPassengerGuid(2, 9996u);
    Tolva_Chunk_Memory_Stream xTruckRecord(4096u);
    xTruck.WriteToChunkStream(xTruckRecord);
    Bytes const axTruck(xTruckRecord.GetBuffer(), xTruckRecord.GetBuffer() + xTruckRecord.GetPosition());
    Put("truck_record", "seed_v8", Picked(0, axTruck));
    Put("truck_record", "seed_v8_short", Short(Picked(0, axTruck)));
    // The count sits before the eight guids and the three flags.
    unsigned int const uCountAt = static_cast<unsigned int>(axTruck.size()) - 3 - 8 * 4 - 4;
    Bytes axPast = axTruck;
    // The top byte of the little-endian count: 8 becomes 0x40000008 while the bytes behind it stay
    // the same.
    axPast[uCountAt + 3] = 0x40;
    Put("truck_record", "seed_count_past_end", Picked(0, axPast));
    // The three flags come off first, because the ninth guid has to stand before them.
    Bytes axNine(axTruck.begin(), axTruck.end() - 3);
    axNine[uCountAt] = 9;
    // 0x11, 0x27, 0, 0 is guid 0x2711, or 10001, low byte first; 1, 0, 0 are the three flags
    // again. The count of nine is thus backed by nine guids.
    axNine.insert(axNine.end(), {0x11, 0x27, 0, 0, 1, 0, 0});
    Put("truck_record", "seed_nine_seats", Picked(0, axNine));
    Put("truck_record", "seed_v9", WithVersion(Picked(0, axTruck), 9));
    // Older trucks: up to 4 without the count, the flags growing from 2 on.
    Bytes const axTruckBase(axTruck.begin(), axTruck.begin() + uCountAt);
    // Starts four bytes past the count's offset, so it holds the 32 bytes of the eight guids
    // without the count.
    Bytes const axGuids(axTruck.begin() + uCountAt + 4, axTruck.begin() + uCountAt + 4 + 8 * 4);
    // Indexed by version - 1: version 1 has no flags, version 2 one, version 3 two, versions 4 and
    // 5 three, versions 6 and 7 four.
    Bytes const axTailBytes[8] = {{}, {0}, {0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 0}, {}};
    for (unsigned int v = 1; v <= 7; ++v)
    {
        Bytes axOld = axTruckBase;
        // The count must go in between base and guids. Version 6, for example, is the base, 4
        // bytes of count, 32 of guids and 4 flags.
        if (v >= 5)
            axOld.insert(axOld.end(), axTruck.begin() + uCountAt, axTruck.begin() + uCountAt + 4);
        axOld.insert(axOld.end(), axGuids.begin(), axGuids.end());
        axOld.insert(axOld.end(), axTailBytes[v - 1].begin(), axTailBytes[v - 1].end());
        // The temporary name lives until the end of the full statement, so the pointer from c_str
        // is good for the length of the Put call but not beyond it.
        Put("truck_record", ("seed_v" + std::to_string(v)).c_str(), WithVersion(Picked(0, axOld), v));
    }
    VehicleKindSeeds();
}
} // namespace Tolva_FuzzSeeds
