/*
 * Stores, sends and restores one inventory entry, and finds its place in the world through the
 * inventory's owner. Both readers step over the written type identifier, and both take the new
 * quantity only once the whole record has been read, so a failed read changes nothing. Health is
 * in neither format.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

ZT_Inventory_Item::ZT_Inventory_Item(ZT_Inventory& rxInventory, unsigned int uTypeID, ZT_ItemType const* pxType,
                                     unsigned int uQuantity)
    : m_rxInventory(rxInventory), m_uTypeID(uTypeID), m_pxType(pxType), m_uQuantity(uQuantity),
      m_fHealth(pxType ? pxType->GetMaxHealth() : -1.0f)
{
}

void ZT_Inventory_Item::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuWriteVersion << false << m_uTypeID << m_uQuantity;
}

bool ZT_Inventory_Item::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuWriteVersion)
        return false;
    bool bExtension = false;
    unsigned int uSkipped = 0, uQuantity = 0;
    // Version 0 goes straight to the type identifier, so reading a flag there would shift the
    // fields after it. A read that fails here or below is caught once, by IsOk().
    if (uVersion >= 1 && rxIn.ReadBool(bExtension) && bExtension)
        rxIn.Read(uSkipped);
    rxIn.Read(uSkipped);
    rxIn.Read(uQuantity);
    if (!rxIn.IsOk())
        return false;
    m_uQuantity = uQuantity;
    return true;
}

void ZT_Inventory_Item::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    rxPacker.Pack(m_uTypeID, 32);
    rxPacker.Pack(m_uQuantity, kuQuantityBits);
}

bool ZT_Inventory_Item::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    // Unpacked only to move past the type bits and reach the quantity.
    rxUnpacker.Unpack(32);
    unsigned int const uQuantity = rxUnpacker.Unpack(kuQuantityBits);
    if (rxUnpacker.HasOverrun())
        return false;
    m_uQuantity = uQuantity;
    return true;
}

void ZT_Inventory_Item::ChangeType(ZT_ItemType const* pxType)
{
    // Null clears the type but leaves the old identifier in place. Quantity and health carry over
    // either way.
    m_pxType = pxType;
    if (pxType)
        m_uTypeID = pxType->GetTypeID();
}

void ZT_Inventory_Item::GetPosition(Tolva_Vector_3& rxOut) const
{
    m_rxInventory.GetOwnerPosition(rxOut);
}

bool ZT_Inventory_Item::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const
{
    // Found by guid on each call, so the entry keeps no pointer that could outlive the owner.
    ZT_ClientEntity_PhysicalObject const* pxOwner = ZT_ClientEntity_PhysicalObject::Find(m_rxInventory.GetOwnerGuid());
    return pxOwner && pxOwner->GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}
