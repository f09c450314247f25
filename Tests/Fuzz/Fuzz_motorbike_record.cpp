// The motorbike's save record (its version, the vehicle's record, its seats).
// A record read whole is written again and reads back to the same bytes;
// whatever the bytes, nothing reads past them.
// Seeds: corpus/motorbike_record (versions 3, 2 and 1 whole and one byte
// short, a seat count past the end, an unknown version).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Motorbike.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_MotorbikeRecord
{
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    ZT_ServerVehicle_Motorbike xBike(4730u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xBike.ReadFromChunkStream(xIn))
        return;
    if (xIn.GetPosition() > uBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xBike.WriteToChunkStream(xFirst);
    ZT_ServerVehicle_Motorbike xCopy(4731u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack) || xCopy.GetPassengerGuid(0) != xBike.GetPassengerGuid(0))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_MotorbikeRecord

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char, unsigned char const* pucCopy, unsigned int uBytes) {
        Tolva_Fuzz_MotorbikeRecord::Record(pucCopy, uBytes);
    });
}
