// The inventory's message readers. The bytes are a run of messages, each a
// u8 choice (low three bits: add 0x80AB, remove 0x80A9, quantity sync
// 0x8163, change 0x8156, change 0x8082; bit 3: the sender is not the
// owner; bit 4: the client copy receives it instead of the server copy),
// a u8 payload size and the payload (cut to what is left). The store holds
// rounds (0xB2000001, at most 30) and a grenade (0xB2000002, at most 3).
// Neither copy may ever hold more than its limit, and both tear down
// cleanly. Seeds: each message whole, each cut short, a foreign sender, a
// NaN speed and a drop type out of range.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstdlib>
#include <vector>

namespace Fuzz_inventory_messages_Local
{
constexpr unsigned int kuOwner = 4700u;
constexpr unsigned short kausIDs[] = {0x80AB, 0x80A9, 0x8163, 0x8156, 0x8082};

void Item(unsigned int uHash, int iMetaType, int iMax)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, uHash);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, 7);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, 0);
    tolva_testblueprints::Set(rxBP, 0xBCE50C5Du, iMax); // "Inventory.MaxQuantity"
}

void Check(ZT_Inventory const& rxInventory)
{
    if (rxInventory.GetItemQuantity(0xB2000001u) > 30 || rxInventory.GetItemQuantity(0xB2000002u) > 3)
        std::abort();
}

void Run(ZT_Inventory& rxServer, ZT_Inventory& rxClient, uint8_t const* pData, size_t uSize)
{
    size_t uAt = 0;
    std::vector<unsigned char> xPayload;
    while (uSize - uAt >= 2)
    {
        unsigned char const ucChoice = pData[uAt];
        size_t const uWant = pData[uAt + 1];
        uAt += 2;
        size_t const uTake = uWant < uSize - uAt ? uWant : uSize - uAt;
        xPayload.assign(pData + uAt, pData + uAt + uTake);
        uAt += uTake;
        Tolva_Message xMessage;
        xMessage.usMsgID = kausIDs[(ucChoice & 7u) % 5u];
        xMessage.uEntityGuid = (ucChoice & 8u) ? kuOwner + 1 : kuOwner;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        xMessage.uDataSize = static_cast<unsigned int>(xPayload.size());
        ZT_Inventory& rxTarget = (ucChoice & 16u) ? rxClient : rxServer;
        if (!rxTarget.HandleMessage(&xMessage))
            std::abort();
        Check(rxTarget);
    }
}
} // namespace Fuzz_inventory_messages_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_inventory_messages_Local;
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    Item(0xB2000001u, ZT_ITEMMETATYPE_AMMO, 30);
    Item(0xB2000002u, ZT_ITEMMETATYPE_AMMO, 3);
    ZT_ItemTypeStore::InitialiseStatic();
    {
        ZT_ServerEntity_PhysicalObject xServerOwner(ZT_ServerEntity_PhysicalObject::kusClassID, kuOwner);
        ZT_ClientEntity_PhysicalObject xClientOwner(ZT_ClientEntity_PhysicalObject::kusClassID, kuOwner);
        ZT_Inventory xServer(xServerOwner, true, true);
        ZT_Inventory xClient(xClientOwner, false);
        xServer.Initialise(nullptr, 1.0f);
        xClient.Initialise(nullptr, 1.0f);
        Run(xServer, xClient, pData, uSize);
    }
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
    return 0;
}
