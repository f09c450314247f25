// Seeds of the client pickup harness (part of tolva_fuzz_seeds).
// client_pickup: a client create stream (engine state, no game physical
// object bytes, a collectible's data) whole and one byte short, the 76-byte
// client update whole and one byte short, the pouch contents whole, one
// byte short and with a count past 20, the quantity message whole and one
// byte short.
#include "Tests/Fuzz/Support/Tolva_FuzzSeeds_Records.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_Pickup_Messages.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void ClientPickupSeeds()
{
    using Tolva_FuzzSeeds_Records::Picked;
    using Tolva_FuzzSeeds_Records::Short;
    ZT_Pickup_CreateData xData;
    xData.uKind = 5;
    xData.iCollectibleType = 2;
    xData.iCollectibleIndex = 3;
    Tolva_Chunk_Memory_Stream xCreate(512u);
    xCreate << 0u << 0u;
    xData.Write(xCreate);
    Bytes const axCreate(xCreate.GetBuffer(), xCreate.GetBuffer() + xCreate.GetPosition());
    Put("client_pickup", "seed_create", Picked(0, axCreate));
    Put("client_pickup", "seed_create_short", Short(Picked(0, axCreate)));
    Bytes const axUpdate(ZT_Message_Pickup_ClientUpdate::kuBytes, 0);
    Put("client_pickup", "seed_update", Picked(1, axUpdate));
    Put("client_pickup", "seed_update_short", Short(Picked(1, axUpdate)));
    Bytes axPayload;
    ZT_Pickup_PouchContents xPouch;
    xPouch.axEntries = {{7u, -1.0f, 3}, {8u, -1.0f, 1}};
    xPouch.Write(axPayload);
    Put("client_pickup", "seed_pouch", Picked(2, axPayload));
    Put("client_pickup", "seed_pouch_short", Short(Picked(2, axPayload)));
    axPayload[0] = 21;
    Put("client_pickup", "seed_pouch_count", Picked(2, axPayload));
    ZT_Pickup_ZeroQuantity{0, 5}.Write(axPayload);
    Put("client_pickup", "seed_quantity", Picked(3, axPayload));
    Put("client_pickup", "seed_quantity_short", Short(Picked(3, axPayload)));
}
} // namespace Tolva_FuzzSeeds
