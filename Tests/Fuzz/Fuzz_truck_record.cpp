// The truck's save record (its version, the vehicle's record, its seats and
// flags). A record read whole is written again and reads back to the same
// bytes; whatever the bytes, nothing reads past them.
// Seeds: corpus/truck_record (version 8 whole and one byte short, versions
// 1 to 7, a seat count past the end, more seats than the truck has, an
// unknown version).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Kinds.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_TruckRecord
{
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ServerVehicle_Truck xTruck(4730u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xTruck.ReadFromChunkStream(xIn))
        return;
    if (xIn.GetPosition() > uBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xTruck.WriteToChunkStream(xFirst);
    ZT_ServerVehicle_Truck xCopy(4731u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack) || xCopy.GetPassengerGuid(0) != xTruck.GetPassengerGuid(0) || xCopy.GetPassengerGuid(7) != xTruck.GetPassengerGuid(7))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_TruckRecord

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char, unsigned char const* pucCopy, unsigned int uBytes) {
        Tolva_Fuzz_TruckRecord::Record(pucCopy, uBytes);
    });
}
