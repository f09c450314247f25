// Seeds of the truck_movement_record harness (part of tolva_fuzz_seeds): the
// saved state as it is written, the layouts of versions 1, 3, 5, 7, 8 and 9
// (8 with a deceleration that is not below 0, 9 with a facing that is not a
// direction), an unknown version, a used-event count past the bytes left and a cut record.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Behaviour_Truck_Movement.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_TruckMovement_Local
{
namespace
{
constexpr char const* kszHarness = "truck_movement_record";

Bytes BytesOf(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

// A hand-made saved state of a version, with uCount used events of which
// uWritten are present.
Bytes Layout(unsigned int uVersion, unsigned int uCount, unsigned int uWritten, float fDeceleration = -4.0f, float fFacingZ = 1.0f)
{
    Tolva_Chunk_Memory_Stream xBytes(256u);
    xBytes << uVersion << 3u << 0u << 2 << 100u << 200u;
    if (uVersion <= 4)
        xBytes << 0u;
    xBytes << 3.0f << 12.0f << -5.0f << false << 999u << 0.2f << true << 1.5f << 4 << 0u << true;
    for (float const f : {1.0f, 0.0f, 11.0f, 0.0f, 0.0f, 1.0f})
        xBytes << f;
    if (uVersion >= 2)
        xBytes << 1.5f;
    if (uVersion >= 3)
    {
        xBytes << true << false << uCount;
        for (unsigned int u = 0; u < uWritten; ++u)
            xBytes << u;
    }
    if (uVersion >= 4)
        xBytes << 0.4f;
    if (uVersion >= 6)
        xBytes << 0.1f;
    if (uVersion >= 7)
        xBytes << 1.0f;
    if (uVersion >= 8)
        xBytes << fDeceleration << 1.0f;
    if (uVersion >= 9)
        xBytes << 0.0f << 0.0f << fFacingZ;
    return BytesOf(xBytes);
}
} // namespace
} // namespace Tolva_FuzzSeeds_TruckMovement_Local

void TruckMovementRecords()
{
    using namespace Tolva_FuzzSeeds_TruckMovement_Local;
    Kovo_Brain xBrain;
    ZT_Behaviour_Truck_Movement const xTruck(xBrain);
    Tolva_Chunk_Memory_Stream xWritten(256u);
    xTruck.WriteToChunkStream(xWritten);
    Put(kszHarness, "seed_written", BytesOf(xWritten));
    Put(kszHarness, "seed_v1", Layout(1, 0, 0));
    Put(kszHarness, "seed_v3_events", Layout(3, 3, 3));
    Put(kszHarness, "seed_v5", Layout(5, 1, 1));
    Put(kszHarness, "seed_v7_events", Layout(7, 2, 2));
    Put(kszHarness, "seed_v8", Layout(8, 1, 1));
    Put(kszHarness, "seed_v8_deceleration_not_below_0", Layout(8, 0, 0, 0.0f));
    Put(kszHarness, "seed_v9_brain_facing", Layout(9, 1, 1));
    Put(kszHarness, "seed_v9_facing_not_a_direction", Layout(9, 0, 0, -4.0f, 0.0f));
    Put(kszHarness, "seed_v10", Layout(10, 0, 0));
    Put(kszHarness, "seed_count_past_bytes", Layout(7, 0x40000000u, 1));
    Bytes xCut = Layout(7, 2, 2);
    xCut.resize(xCut.size() - 3);
    Put(kszHarness, "seed_cut", xCut);
}
} // namespace Tolva_FuzzSeeds
