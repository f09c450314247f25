// The create streams of the tank's, half-track's and armoured car's client
// halves (the vehicle's stream, then their turret pair; the tank's adds its
// kind flag). The first byte picks the kind: 0 tank, 1 half-track, 2
// armoured car, others wrap. Whatever the bytes, nothing reads past them; a
// vehicle made from them updates.
// Seeds: corpus/combat_vehicle_create_streams (each kind's stream as its
// server half writes it, whole and one byte short).
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_ArmouredCar.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Tank.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdlib>

namespace Tolva_Fuzz_CombatVehicleCreateStreams
{
template <class K>
void Stream(unsigned char const* pucData, unsigned int uBytes)
{
    K xVehicle(77010u);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucData), uBytes);
    if (!xVehicle.ReadFromClientCreateStream(xIn, 0.0f))
        return;
    if (xIn.GetPosition() > uBytes)
        std::abort();
    xVehicle.ThreadedUpdate();
    xVehicle.Update();
}
} // namespace Tolva_Fuzz_CombatVehicleCreateStreams

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_CombatVehicleCreateStreams;
    return Tolva_FuzzSupport::RunOnExactCopy(pData, uSize, 4096, [](unsigned char ucKind, unsigned char const* pucCopy, unsigned int uBytes) {
        switch (ucKind % 3)
        {
        case 0:
            Stream<ZT_ClientVehicle_Tank>(pucCopy, uBytes);
            break;
        case 1:
            Stream<ZT_ClientVehicle_HalfTrack>(pucCopy, uBytes);
            break;
        default:
            Stream<ZT_ClientVehicle_ArmouredCar>(pucCopy, uBytes);
            break;
        }
    });
}
