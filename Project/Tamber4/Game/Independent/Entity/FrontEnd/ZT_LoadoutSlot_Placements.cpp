/*
 * Stores and loads the values that both halves of a slot exchange, and keeps the placement records
 * in a table that owns them. Each Write has a Read taking the same values in the same order, with
 * no tags between them, so the two must change together. Reads report short data by returning
 * false and may leave their target partly filled, which is why callers read into temporaries and
 * insert into the table afterwards.
 */
#include "Project/Tamber4/Game/Independent/Entity/FrontEnd/ZT_LoadoutSlot_Placements.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <new>

// Writes 4 + 12 + 16 + 12 + 16 = 60 bytes; kuStoredSize must keep to this sum, as the count check
// in ZT_LoadoutSlot_ReadPlacements relies on it.
void ZT_LoadoutSlot_Placement::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << uItemHash << xBaseOffset << xBaseRotation << xCameraOffset << xCameraRotation;
}

bool ZT_LoadoutSlot_Placement::Read(Tolva_RecordReader& rxIn)
{
    return rxIn.Read(uItemHash) && rxIn.Read(xBaseOffset) && rxIn.Read(xBaseRotation) && rxIn.Read(xCameraOffset) &&
           rxIn.Read(xCameraRotation);
}

bool ZT_LoadoutSlot_PlacementTable::Insert(ZT_LoadoutSlot_Placement const& rxRecord)
{
    if (rxRecord.uItemHash == Tolva_HashTable<ZT_LoadoutSlot_Placement>::kNoEntityKey)
        return false;
    // Overwrites the held record in place, so pointers obtained from Find stay valid and show the
    // new values.
    if (ZT_LoadoutSlot_Placement* pxHeld = m_xTable.Find(rxRecord.uItemHash))
    {
        *pxHeld = rxRecord;
        return true;
    }
    ZT_LoadoutSlot_Placement* const pxRecord = new (std::nothrow) ZT_LoadoutSlot_Placement(rxRecord);
    if (!pxRecord)
        return false;
    // The table did not take the copy, so it has no owner and is freed here.
    if (!m_xTable.Insert(rxRecord.uItemHash, pxRecord))
    {
        delete pxRecord;
        return false;
    }
    return true;
}

ZT_LoadoutSlot_Placement* ZT_LoadoutSlot_PlacementTable::Find(unsigned int uItemHash) const
{
    if (uItemHash == Tolva_HashTable<ZT_LoadoutSlot_Placement>::kNoEntityKey)
        return nullptr;
    return m_xTable.Find(uItemHash);
}

// The pointers still belong to the table and end with Clear.
std::vector<ZT_LoadoutSlot_Placement const*> ZT_LoadoutSlot_PlacementTable::GetRecords() const
{
    std::vector<ZT_LoadoutSlot_Placement const*> xRecords;
    xRecords.reserve(GetCount());
    for (Tolva_HashTable_ConstIt<ZT_LoadoutSlot_Placement> xIt(m_xTable); xIt.IsValid(); xIt.Next())
        xRecords.push_back(xIt.GetCurrent());
    return xRecords;
}

// Collects the pointers first, so the table is not walked while its records are being freed. The
// table must be emptied afterwards: the destructor runs Clear again and would otherwise delete the
// same records twice.
void ZT_LoadoutSlot_PlacementTable::Clear()
{
    for (ZT_LoadoutSlot_Placement const* pxRecord : GetRecords())
        delete pxRecord;
    m_xTable.AcquireExclusive();
    m_xTable.Internal_Reset();
    m_xTable.ReleaseExclusive();
}

void ZT_LoadoutSlot_PlacementTable::Write(Tolva_Chunk_Stream& rxStream) const
{
    std::vector<ZT_LoadoutSlot_Placement const*> const xRecords = GetRecords();
    rxStream << static_cast<unsigned int>(xRecords.size());
    for (ZT_LoadoutSlot_Placement const* pxRecord : xRecords)
        pxRecord->Write(rxStream);
}

void ZT_LoadoutSlot_Fields::Write(Tolva_Chunk_Stream& rxStream, int iIndexToWrite) const
{
    rxStream << xCameraOffset << xCameraRotation << xPopupOffset << xPopupRotation;
    rxStream << fPopupTime << xDirection << fDirectionScalar << iIndexToWrite;
}

bool ZT_LoadoutSlot_Fields::Read(Tolva_RecordReader& rxIn)
{
    return rxIn.Read(xCameraOffset) && rxIn.Read(xCameraRotation) && rxIn.Read(xPopupOffset) && rxIn.Read(xPopupRotation) &&
           rxIn.Read(fPopupTime) && rxIn.Read(xDirection) && rxIn.Read(fDirectionScalar) && rxIn.Read(iIndex);
}

bool ZT_LoadoutSlot_ReadPlacements(Tolva_RecordReader& rxIn, std::vector<ZT_LoadoutSlot_Placement>& rxOut)
{
    unsigned int uCount = 0;
    // Two records need 120 bytes, so a count of 2 with 100 bytes left is refused before rxOut is
    // sized.
    if (!rxIn.Read(uCount) || uCount > kuMaxLoadoutSlotPlacements ||
        !rxIn.HasRoomFor(uCount, ZT_LoadoutSlot_Placement::kuStoredSize))
        return false;
    rxOut.resize(uCount);
    for (ZT_LoadoutSlot_Placement& rxRecord : rxOut)
        if (!rxRecord.Read(rxIn))
            return false;
    return true;
}
