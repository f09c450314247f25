// The optical part's readers. The first byte picks one: 0 the raw sync
// (0x8113), 1 the packed sync (0x8114), 2 the chunk record, 3 the create
// data; the rest is the payload. The store holds a scoped rifle (0xB3000001,
// slot 0, 3 zoom levels, 5 ranges). Whatever is taken must fit the type's
// tables and be finite; a refused payload leaves the part as it was; a
// record that reads is saved again and must read back to the same bytes.
// Seeds: a raw sync whole, one of 31 bytes and one with a level past the
// table; a packed sync whole and cut; records of versions 3, 2 and 1 and one
// cut short; create data whole and cut.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Optical.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Fuzz_optical_sync_Local
{
constexpr unsigned int kuScoped = 0xB3000001u;

void Scoped()
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, kuScoped);
    tolva_testblueprints::Set(rxBP, ZT_ItemTypeStore::kuPublishedHash, true);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuMetaTypeHash, int(ZT_ITEMMETATYPE_ACTIVE));
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuSlotHash, 0);
    tolva_testblueprints::Set(rxBP, ZT_ItemType::kuComponentsHash, int(ZT_ITEMCOMPONENT_OPTICAL));
    tolva_testblueprints::Set(rxBP, 0x3967CEF4u, 3); // zoom levels
    for (unsigned int u = 0; u < 5; ++u)
        tolva_testblueprints::Set(rxBP, 0x967A29BAu + u, int(100 * (u + 1)));
}

void Check(ZT_Equipment_OpticalData const& rxData)
{
    if (rxData.m_uZoomLevel > 3 || rxData.m_uRangeIndex > ZT_ActiveType_Optical::kuNumRanges || !std::isfinite(rxData.m_fZoomSync) ||
        !std::isfinite(rxData.m_fZoomPosition) || !(std::fabs(rxData.m_fRangeAdjustment) <= 1.5707964f) || rxData.m_iInventorySlot != 0)
        std::abort();
}

void Unchanged(ZT_ActiveItem_Optical const& rxOptical, ZT_Equipment_OpticalData const& rxBefore, bool bTaken)
{
    if (!bTaken && std::memcmp(&rxOptical.GetData(), &rxBefore, sizeof(rxBefore)) != 0)
        std::abort();
    Check(rxOptical.GetData());
}

void ReadRecord(ZT_ActiveItem_Optical& rxOptical, uint8_t const* pData, size_t uSize)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    ZT_Equipment_OpticalData const xBefore = rxOptical.GetData();
    bool const bRead = rxOptical.ReadFromChunkStream(xReader);
    Unchanged(rxOptical, xBefore, bRead);
    if (!bRead)
        return;
    Tolva_Chunk_Memory_Stream xSave(64u);
    rxOptical.WriteToChunkStream(xSave);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xSave.GetBuffer()), xSave.GetPosition());
    Tolva_RecordReader xBackReader(xBack);
    if (!rxOptical.ReadFromChunkStream(xBackReader))
        std::abort();
    Tolva_Chunk_Memory_Stream xAgain(64u);
    rxOptical.WriteToChunkStream(xAgain);
    if (xAgain.GetPosition() != xSave.GetPosition() || std::memcmp(xAgain.GetBuffer(), xSave.GetBuffer(), xSave.GetPosition()) != 0)
        std::abort();
}

void Read(ZT_ActiveItem_Optical& rxOptical, unsigned int uKind, uint8_t const* pData, size_t uSize)
{
    ZT_Equipment_OpticalData const xBefore = rxOptical.GetData();
    Tolva_Message xMessage;
    xMessage.pData = const_cast<unsigned char*>(pData);
    xMessage.uDataSize = static_cast<unsigned int>(uSize);
    if (uKind == 0)
        Unchanged(rxOptical, xBefore, rxOptical.ReceiveSyncMessageUncompressed(xMessage));
    else if (uKind == 1)
        Unchanged(rxOptical, xBefore, rxOptical.ReceiveSyncMessageCompressed(xMessage));
    else if (uKind == 2)
        ReadRecord(rxOptical, pData, uSize);
    else
    {
        Tolva_BitUnpacker xIn(pData, static_cast<unsigned int>(uSize));
        Unchanged(rxOptical, xBefore, rxOptical.UnpackFromClientCreateStream(xIn));
    }
    rxOptical.UpdateZoom();
    Check(rxOptical.GetData());
}
} // namespace Fuzz_optical_sync_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_optical_sync_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 1 || uSize > 1024)
        return 0;
    Scoped();
    ZT_ItemTypeStore::InitialiseStatic();
    {
        auto const* pxType = static_cast<ZT_ActiveType const*>(ZT_ItemTypeStore::GetItemType(kuScoped));
        ZT_ServerEntity_PhysicalObject xOwner(ZT_ServerEntity_PhysicalObject::kusClassID, 4600u);
        ZT_Inventory xInventory(xOwner, false, true);
        if (pxType)
        {
            ZT_ActiveItem xItem(xInventory, kuScoped, pxType, 1);
            if (ZT_ActiveItem_Optical* pxOptical = xItem.GetOptical())
                Read(*pxOptical, pData[0] % 4, pData + 1, uSize - 1);
        }
    }
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint_System::Reset();
    return 0;
}
