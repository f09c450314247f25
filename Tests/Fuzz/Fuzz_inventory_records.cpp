// The inventory's readers. The first byte picks one: 0 the chunk record,
// 1 the client-create data; the rest is the data. The store holds a rifle
// (0xB1000001, slot 0), its rounds (0xB1000002, at most 30), a grenade
// (0xB1000003, general slot) and a medkit (0xB1000004). Contents that read
// whole are saved (or packed) again and must read back to the same record.
// Seeds: a full record and the older layouts, a record cut short, a count
// past the bytes, an unknown entry type, and create data whole and cut.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_inventory_records_Local
{
void Item(unsigned int uHash, int iMetaType, int iSlot, int iComponents, int iMax)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    tolva_testblueprints::Set(rxBP, 0xBCE50C5Du, iMax); // "Inventory.MaxQuantity"
}

void BuildStore()
{
    Item(0xB1000001u, ZT_ITEMMETATYPE_ACTIVE, 0, ZT_ITEMCOMPONENT_FIREARM, 1);
    Item(0xB1000002u, ZT_ITEMMETATYPE_AMMO, 7, 0, 30);
    Item(0xB1000003u, ZT_ITEMMETATYPE_ACTIVE, 8, ZT_ITEMCOMPONENT_THROWABLE, 3);
    Item(0xB1000004u, ZT_ITEMMETATYPE_PLAIN, 7, 0, 1);
    ZT_ItemTypeStore::InitialiseStatic();
}

bool SameSave(ZT_Inventory const& rxA, ZT_Inventory const& rxB)
{
    Tolva_Chunk_Memory_Stream xA(1024u), xB(1024u);
    rxA.WriteToChunkStream(xA);
    rxB.WriteToChunkStream(xB);
    return xA.GetPosition() == xB.GetPosition() && std::memcmp(xA.GetBuffer(), xB.GetBuffer(), xA.GetPosition()) == 0;
}

void ReadRecord(ZT_ServerEntity_PhysicalObject& rxOwner, uint8_t const* pData, size_t uSize)
{
    ZT_Inventory xInventory(rxOwner, true, false);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xInventory.ReadFromChunkStream(xIn))
        return;
    if (xIn.GetPosition() > uSize)
        std::abort();
    Tolva_Chunk_Memory_Stream xSave(1024u);
    xInventory.WriteToChunkStream(xSave);
    ZT_Inventory xCopy(rxOwner, true, false);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xSave.GetBuffer()), xSave.GetPosition());
    if (!xCopy.ReadFromChunkStream(xBack) || !SameSave(xInventory, xCopy))
        std::abort();
    xInventory.GetItemMaxAddableQuantity(0xB1000002u);
    xInventory.GetNextActiveItemHash(0xB1000003u, false, true, true);
}

void ReadCreateData(ZT_ServerEntity_PhysicalObject& rxOwner, uint8_t const* pData, size_t uSize)
{
    ZT_Inventory xInventory(rxOwner, false, false);
    Tolva_BitUnpacker xIn(pData, static_cast<unsigned int>(uSize));
    if (!xInventory.UnpackFromClientCreateStream(xIn))
        return;
    Tolva_BitPacker xPacker(1024u);
    xInventory.PackToClientCreateStream(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uBytes);
    ZT_Inventory xCopy(rxOwner, false, false);
    Tolva_BitUnpacker xBack(pucPacked, uBytes);
    if (xPacker.HasOverflowed() || !xCopy.UnpackFromClientCreateStream(xBack))
        std::abort();
    // Packed again, the copy gives the same bits (a float's sign of zero
    // is not kept, so the saves may differ there).
    Tolva_BitPacker xAgain(1024u);
    xCopy.PackToClientCreateStream(xAgain);
    unsigned int uAgain = 0;
    unsigned char const* pucAgain = xAgain.GetResult(uAgain);
    if (uAgain != uBytes || std::memcmp(pucAgain, pucPacked, uBytes) != 0)
        std::abort();
}
} // namespace Fuzz_inventory_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_inventory_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 65536)
        return 0;
    BuildStore();
    {
        ZT_ServerEntity_PhysicalObject xOwner(ZT_ServerEntity_PhysicalObject::kusClassID, 4400u);
        if (pData[0] % 2 == 0)
            ReadRecord(xOwner, pData + 1, uSize - 1);
        else
            ReadCreateData(xOwner, pData + 1, uSize - 1);
    }
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
    return 0;
}
