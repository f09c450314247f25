// The save records of the tank, Goliath, half-track and armoured car (the
// first byte picks the kind: 0 tank, 1 Goliath, 2 half-track, 3 armoured
// car, others wrap). A record read whole is written again and reads back to
// the same bytes; whatever the bytes, nothing reads past them.
// Seeds: corpus/combat_vehicle_records (each kind's current version whole
// and one byte short, an older version, a seat count past the end, an
// unknown version).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ArmouredCar/ZT_ServerEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Goliath/ZT_ServerEntity_Goliath.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Fuzz_CombatVehicleRecords
{
template <class K>
void Record(unsigned char const* pucData, unsigned int uBytes)
{
    K xKind(4740u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xKind.ReadFromChunkStream(xIn))
        return;
    if (xIn.GetPosition() > uBytes)
        std::abort();
    Tolva_Chunk_Memory_Stream xFirst(4096u);
    xKind.WriteToChunkStream(xFirst);
    K xCopy(4741u);
    Tolva_Chunk_Memory_Stream xBack(xFirst.GetBuffer(), xFirst.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack))
        std::abort();
    Tolva_Chunk_Memory_Stream xSecond(4096u);
    xCopy.WriteToChunkStream(xSecond);
    if (xFirst.GetPosition() != xSecond.GetPosition() || std::memcmp(xFirst.GetBuffer(), xSecond.GetBuffer(), xFirst.GetPosition()) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_CombatVehicleRecords

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_CombatVehicleRecords;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        switch (ucKind % 4)
        {
        case 0:
            Record<ZT_ServerVehicle_Tank>(pucCopy, uBytes);
            break;
        case 1:
            Record<ZT_ServerVehicle_Goliath>(pucCopy, uBytes);
            break;
        case 2:
            Record<ZT_ServerVehicle_HalfTrack>(pucCopy, uBytes);
            break;
        default:
            Record<ZT_ServerVehicle_ArmouredCar>(pucCopy, uBytes);
            break;
        }
    });
}
