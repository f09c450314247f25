// The save records of the gun emplacement, the anti-grav craft and the
// passenger car (the first byte picks the kind: 0, 1 or 2, modulo 3; the
// rest is the record). A record read whole is written again and reads back
// to the same bytes; whatever the bytes, nothing reads past them.
// Seeds: corpus/vehicle_kind_records (each kind's current version whole
// and one byte short, each older version, a seat count past the end, more
// seats than the kind has, an unknown version).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_GunEmplacement.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_PassengerCar.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_VehicleKindRecords
{
template <class V>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    V xVehicle(4740u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xVehicle.ReadFromChunkStream(xIn))
        return;
    if (xIn.GetPosition() > uBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xVehicle.WriteToChunkStream(xFirst);
    V xCopy(4741u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    for (unsigned int u = 0; u < xVehicle.GetMaxNumPassengers(); ++u)
        if (xCopy.GetPassengerGuid(u) != xVehicle.GetPassengerGuid(u))
            std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_VehicleKindRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_VehicleKindRecords;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucSelector, unsigned char const* pucCopy, unsigned int uBytes) {
        switch (ucSelector % 3)
        {
        case 0:
            return Record<ZT_ServerVehicle_GunEmplacement>(pucCopy, uBytes);
        case 1:
            return Record<ZT_ServerVehicle_AntiGrav>(pucCopy, uBytes);
        default:
            return Record<ZT_ServerVehicle_PassengerCar>(pucCopy, uBytes);
        }
    });
}
