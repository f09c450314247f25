// The item in hand's readers. The first byte picks one: even the chunk
// record (the entry's, then the item's), odd the client-create data. The
// store holds a firearm (0xB2000001) and an off-hand throwable (0xB2000002);
// the second byte's low bit picks which one reads. A record that reads whole
// is saved again and must read back to the same bytes; one that is refused
// leaves the item stowed.
// Seeds: version 3, 2 and 1 records, a state past 17, a record cut short,
// create data whole and cut, a held firearm with its part's version 5 and
// version 2 records and a part record cut short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cstdlib>
#include <cstring>

namespace Fuzz_active_item_records_Local
{
void Item(unsigned int uHash, int iSlot, int iComponents, bool bOffHand)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, int(ZT_ITEMMETATYPE_ACTIVE));
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
    tolva_testblueprints::Set(rxBP, 0xA3476A93u, 5);     // magazine size
    tolva_testblueprints::Set(rxBP, 0xA3B01E5Eu, bOffHand); // off-hand
}

void Check(ZT_ActiveItem const& rxItem, bool bRead)
{
    if (!bRead && (rxItem.GetState() != ZT_ITEMSTATE_STOWED || rxItem.GetRequestedState() != ZT_ITEMSTATE_STOWED))
        std::abort();
    if (rxItem.GetState() < 0 || rxItem.GetState() > ZT_ITEMSTATE_NO_REQUEST)
        std::abort();
}

void ReadRecord(ZT_Inventory& rxInventory, ZT_ActiveType const* pxType, uint8_t const* pData, size_t uSize)
{
    ZT_ActiveItem xItem(rxInventory, pxType->GetTypeID(), pxType, 1);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    bool const bRead = xItem.ReadFromChunkStream(xReader);
    Check(xItem, bRead);
    if (!bRead)
        return;
    xItem.Update();
    Tolva_Chunk_Memory_Stream xSave(256u);
    xItem.WriteToChunkStream(xSave);
    ZT_ActiveItem xCopy(rxInventory, pxType->GetTypeID(), pxType, 1);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xSave.GetBuffer()), xSave.GetPosition());
    Tolva_RecordReader xBackReader(xBack);
    if (!xCopy.ReadFromChunkStream(xBackReader))
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(256u);
    xCopy.WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xSave.GetPosition() || std::memcmp(xAgain.GetBuffer(), xSave.GetBuffer(), xSave.GetPosition()) != 0)
        std::abort();
}

void ReadCreateData(ZT_Inventory& rxInventory, ZT_ActiveType const* pxType, uint8_t const* pData, size_t uSize)
{
    ZT_ActiveItem xItem(rxInventory, pxType->GetTypeID(), pxType, 1);
    Tolva_BitUnpacker xIn(pData, static_cast<unsigned int>(uSize));
    bool const bRead = xItem.UnpackFromClientCreateStream(xIn);
    Check(xItem, bRead);
    if (!bRead)
        return;
    xItem.Update();
    Tolva_BitPacker xPacker(256u);
    xItem.PackToClientCreateStream(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucPacked = xPacker.GetResult(uBytes);
    ZT_ActiveItem xCopy(rxInventory, pxType->GetTypeID(), pxType, 1);
    Tolva_BitUnpacker xBack(pucPacked, uBytes);
    if (xPacker.HasOverflowed() || !xCopy.UnpackFromClientCreateStream(xBack))
        std::abort();
}
} // namespace Fuzz_active_item_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_active_item_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 4096)
        return 0;
    Item(0xB2000001u, 0, ZT_ITEMCOMPONENT_FIREARM, false);
    Item(0xB2000002u, 8, ZT_ITEMCOMPONENT_THROWABLE, true);
    ZT_ItemTypeStore::InitialiseStatic();
    {
        unsigned int const uType = (pData[1] & 1) ? 0xB2000002u : 0xB2000001u;
        auto const* pxType = static_cast<ZT_ActiveType const*>(ZT_ItemTypeStore::GetItemType(uType));
        ZT_ServerEntity_PhysicalObject xOwner(ZT_ServerEntity_PhysicalObject::kusClassID, 4400u);
        ZT_Inventory xInventory(xOwner, true, (pData[1] & 2) != 0);
        if (pxType && pData[0] % 2 == 0)
            ReadRecord(xInventory, pxType, pData + 2, uSize - 2);
        else if (pxType)
            ReadCreateData(xInventory, pxType, pData + 2, uSize - 2);
    }
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
    return 0;
}
