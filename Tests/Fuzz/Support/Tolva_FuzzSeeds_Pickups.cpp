// Seeds of the pickup harness (part of tolva_fuzz_seeds). pickup: a pickup
// record (version 14, and 11, 8 and 0 forms of it), the version-14 record one
// byte short and with version 15, create data whole and one byte short, the
// pouch contents whole, one byte short and with a count past 20, and the
// zero-quantity message whole and one byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstdio>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void PickupSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    ZT_ServerEntity_Pickup xPickup(4800u);
    Tolva_Chunk_Memory_Stream xRecord(2048u);
    xPickup.WriteToChunkStream(xRecord);
    Bytes const axRecord(xRecord.GetBuffer(), xRecord.GetBuffer() + xRecord.GetPosition());
    Put("pickup", "seed_record", Picked(0, axRecord));
    Put("pickup", "seed_record_short", Short(Picked(0, axRecord)));
    for (unsigned char ucVersion : {0, 8, 11, 15})
    {
        Bytes axOther = axRecord;
        axOther[0] = ucVersion;
        char acName[32];
        std::snprintf(acName, sizeof acName, "seed_record_v%u", ucVersion);
        Put("pickup", acName, Picked(0, axOther));
    }
    ZT_Pickup_CreateData xData;
    xData.uKind = ZT_ServerEntity_Pickup::KIND_FLAG;
    xData.bFlagAtHome = true;
    Tolva_Chunk_Memory_Stream xCreate(512u);
    xData.Write(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put("pickup", "seed_create", Picked(1, axCreate));
    Put("pickup", "seed_create_short", Short(Picked(1, axCreate)));
    Bytes axPayload;
    ZT_Pickup_PouchContents xPouch;
    xPouch.axEntries = {{0xA770001u, -1.0f, 30}, {0xA770002u, 2.5f, 1}};
    xPouch.Write(axPayload);
    Put("pickup", "seed_pouch", Picked(2, axPayload));
    Put("pickup", "seed_pouch_short", Short(Picked(2, axPayload)));
    axPayload[0] = 21;
    Put("pickup", "seed_pouch_count", Picked(2, axPayload));
    ZT_Pickup_ZeroQuantity{0, 0}.Write(axPayload);
    Put("pickup", "seed_zero", Picked(3, axPayload));
    Put("pickup", "seed_zero_short", Short(Picked(3, axPayload)));
}
} // namespace Tolva_FuzzSeeds
