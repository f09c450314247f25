// ZT_Inventory: the chunk record and the client-create data.
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

// A record's contents, read whole before the inventory takes them.
struct ZT_Inventory::Staged
{
    // The chunk record does not hold the owner, so ReadFromChunkStream fills this from the
    // inventory itself; the create data brings its own.
    unsigned int m_uOwnerGuid = 0;
    unsigned char m_ucFlags = 0;
    std::vector<InventoryEntry> m_xEntries;
    // Neither slot array has an initial value. ReadFromChunkStream fills both before reading,
    // since older records hold fewer slots, and the create path unpacks every element before
    // TakeStaged copies them.
    signed char m_acUnique[kuNumUniqueSlots];
    signed char m_acGeneral[kuMaxGeneralSlots];
    unsigned char m_ucGeneralCount = 0;
    int m_iPlayerSlot = 0;
    float m_fAmmoMultiplier = 1.0f;
    unsigned char m_ucCapacityBonus = 0;
};

namespace ZT_Inventory_Records_Local
{
namespace
{
// The smallest entry in a record: type, metatype and an entry version.
constexpr unsigned int kuMinEntryBytes = 12;
// The smallest entry in create data: a hash, a metatype, the base item's data.
constexpr unsigned int kuMinEntryBits = 1 + 5 + 42;

// The type an entry names, when the store holds it with the metatype the
// record gives (1 to 4); an entry that fails cannot be stepped over.
ZT_ItemType const* EntryType(unsigned int uType, int iMetaType)
{
    ZT_ItemType const* pxType = ZT_ItemTypeStore::GetItemType(uType);
    // The range is tested before the cast to unsigned, so a negative metatype is turned down as it
    // stands and never compared as a huge number.
    if (iMetaType < static_cast<int>(ZT_ITEMMETATYPE_ACTIVE) || iMetaType > static_cast<int>(ZT_ITEMMETATYPE_CLOTHING) || !pxType ||
        pxType->GetMetaType() != static_cast<unsigned int>(iMetaType))
        return nullptr;
    return pxType;
}

bool Refuse(char const* szWhat, unsigned int uValue)
{
    // Prints the reason and answers false, so a reader can return the call directly.
    Tolva_CommandConsole::Printf("Inventory: record refused (%s %u)\n", szWhat, uValue);
    return false;
}
} // namespace
} // namespace ZT_Inventory_Records_Local

// ---------------------------------------------------------------------------
// Chunk record

void ZT_Inventory::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order and widths here must match ReadRecord. The false is the extension flag, which says
    // that no extra word follows it.
    rxStream << kuWriteVersion << false << m_ucFlags << GetItemCount();
    for (InventoryEntry const& rxEntry : m_xEntries)
    {
        ZT_ItemType const* pxType = rxEntry.m_pxItem->GetItemType();
        // Type and metatype come before the item's own data because the reader needs them to
        // create the right item, which then reads the rest. Metatype 0 marks an item whose type
        // was not found and is outside the range EntryType accepts.
        rxStream << rxEntry.m_pxItem->GetTypeID() << (pxType ? static_cast<int>(pxType->GetMetaType()) : 0);
        rxEntry.m_pxItem->WriteToChunkStream(rxStream);
    }
    // Both slot arrays are written in full, without a length; the version tells the reader how
    // many to expect.
    for (signed char cSlot : m_acUnique)
        rxStream << cSlot;
    for (signed char cSlot : m_acGeneral)
        rxStream << cSlot;
    rxStream << m_ucGeneralCount << m_iPlayerSlot << m_fAmmoMultiplier << m_ucCapacityBonus;
}

bool ZT_Inventory::ReadEntries(Tolva_RecordReader& rxIn, Staged& rxStaged)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The count is checked before memory is reserved for it. Ten entries, for example, need at
    // least 120 bytes still unread, so a damaged count cannot cause a large allocation.
    if (uCount > 127 || !rxIn.HasRoomFor(uCount, ZT_Inventory_Records_Local::kuMinEntryBytes))
        return ZT_Inventory_Records_Local::Refuse("entry count", uCount);
    rxStaged.m_xEntries.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uType = 0;
        int iMetaType = 0;
        // A short read returns without a message here; ReadFromChunkStream sees that the reader
        // failed and prints one.
        if (!rxIn.Read(uType) || !rxIn.Read(iMetaType))
            return false;
        ZT_ItemType const* pxType = ZT_Inventory_Records_Local::EntryType(uType, iMetaType);
        if (!pxType)
            return ZT_Inventory_Records_Local::Refuse("entry type", uType);
        // The entry is made through this inventory but stored in the staged list, so the
        // inventory's own entries stay as they were if a later one is refused.
        rxStaged.m_xEntries.push_back(InventoryEntry{Neighbours().CreateEntry(*this, *pxType, 0)});
        if (!rxStaged.m_xEntries.back().m_pxItem->ReadFromChunkStream(rxIn))
            return ZT_Inventory_Records_Local::Refuse("entry", uType);
    }
    return true;
}

bool ZT_Inventory::ReadRecord(Tolva_RecordReader& rxIn, Staged& rxStaged)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // A later version may have a layout this reader does not know. Every version from 0 up to the
    // written one is accepted, and the tests below choose its fields.
    if (uVersion > kuWriteVersion)
        return ZT_Inventory_Records_Local::Refuse("version", uVersion);
    bool bExtension = false;
    unsigned int uWord = 0;
    // The extension word is read only to step past it. Failed reads here are not tested one by
    // one; the IsOk check before the entries catches them.
    if (uVersion >= 2 && rxIn.ReadBool(bExtension) && bExtension)
        rxIn.Read(uWord);
    // Up to version 4 the flags are a whole word of which only the low five bits count, and the
    // other bits keep their staged value: staged 0x60 with word 0x03 gives 0x63. From version 5
    // one byte replaces all the flags.
    if (uVersion <= 4 && rxIn.Read(uWord))
        rxStaged.m_ucFlags = static_cast<unsigned char>((rxStaged.m_ucFlags & ~0x1Fu) | (uWord & 0x1Fu));
    else if (uVersion >= 5)
        rxIn.Read(rxStaged.m_ucFlags);
    // The reader is checked before ReadEntries so that entries are not read after a failed header.
    if (!rxIn.IsOk() || !ReadEntries(rxIn, rxStaged))
        return false;
    // Records up to version 6 hold six unique slots; any beyond them keep the value
    // ReadFromChunkStream staged.
    for (unsigned int u = 0; u < (uVersion <= 6 ? 6u : kuNumUniqueSlots); ++u)
        rxIn.Read(rxStaged.m_acUnique[u]);
    // Versions up to 5 have 40 bytes between the two slot lists. They must be stepped over or the
    // general slots would be read from the wrong place.
    if (uVersion <= 5)
        rxIn.Skip(40);
    unsigned int const uGeneral = uVersion <= 7 ? 6u : kuMaxGeneralSlots;
    for (unsigned int u = 0; u < uGeneral; ++u)
        rxIn.Read(rxStaged.m_acGeneral[u]);
    // The limit is the number of slots this version stores, so a version 7 record with a count of
    // 7 is refused. A failed read skips the comparison and is caught by the final IsOk.
    if (rxIn.Read(rxStaged.m_ucGeneralCount) && rxStaged.m_ucGeneralCount > uGeneral)
        return ZT_Inventory_Records_Local::Refuse("general slot count", rxStaged.m_ucGeneralCount);
    // Fields added by later versions follow. A version 0 record leaves the player slot at 0, while
    // a missing multiplier or capacity bonus keeps the inventory's current value.
    rxStaged.m_iPlayerSlot = 0;
    if (uVersion >= 1)
        rxIn.Read(rxStaged.m_iPlayerSlot);
    if (uVersion >= 3)
        rxIn.Read(rxStaged.m_fAmmoMultiplier);
    if (uVersion >= 4)
        rxIn.Read(rxStaged.m_ucCapacityBonus);
    return rxIn.IsOk();
}

bool ZT_Inventory::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Staged xStaged;
    xStaged.m_uOwnerGuid = m_uOwnerGuid;
    xStaged.m_ucFlags = m_ucFlags;
    // TakeStaged resets an inventory that is already initialised, so its old slots must not show
    // through where a short, older record gives none; they are staged as -1. Otherwise the present
    // slot values are kept.
    bool const bClear = HasFlag(FLAG_INITIALISED);
    for (unsigned int u = 0; u < kuNumUniqueSlots; ++u)
        xStaged.m_acUnique[u] = bClear ? -1 : m_acUnique[u];
    for (unsigned int u = 0; u < kuMaxGeneralSlots; ++u)
        xStaged.m_acGeneral[u] = bClear ? -1 : m_acGeneral[u];
    xStaged.m_fAmmoMultiplier = m_fAmmoMultiplier;
    xStaged.m_ucCapacityBonus = m_ucCapacityBonus;
    Tolva_RecordReader xIn(rxStream);
    // Up to this point only the staged copy has been changed, so a refused record leaves the
    // inventory's own members as they were.
    if (!ReadRecord(xIn, xStaged))
    {
        // Refused values have printed their own message; this one covers a reader that ran out of
        // data.
        if (!xIn.IsOk())
            Tolva_CommandConsole::Printf("Inventory: record cut short\n");
        return false;
    }
    TakeStaged(xStaged);
    return true;
}

void ZT_Inventory::TakeStaged(Staged& rxStaged)
{
    // This must test the old flags, before they are replaced below. Effects are stopped before
    // Reset, and all the assignments come after it so that it cannot undo them.
    if (HasFlag(FLAG_INITIALISED))
    {
        StopAllEffects();
        Reset();
    }
    m_uOwnerGuid = rxStaged.m_uOwnerGuid;
    // The flag is set whatever the record says, so the next record taken will clear this one
    // first.
    m_ucFlags = static_cast<unsigned char>(rxStaged.m_ucFlags | FLAG_INITIALISED);
    // The entries are moved, not copied, so the staged record is spent after this call.
    m_xEntries = std::move(rxStaged.m_xEntries);
    for (unsigned int u = 0; u < kuNumUniqueSlots; ++u)
        m_acUnique[u] = rxStaged.m_acUnique[u];
    for (unsigned int u = 0; u < kuMaxGeneralSlots; ++u)
        m_acGeneral[u] = rxStaged.m_acGeneral[u];
    m_ucGeneralCount = rxStaged.m_ucGeneralCount;
    m_iPlayerSlot = rxStaged.m_iPlayerSlot;
    m_fAmmoMultiplier = rxStaged.m_fAmmoMultiplier;
    m_ucCapacityBonus = rxStaged.m_ucCapacityBonus;
}

// ---------------------------------------------------------------------------
// Client-create data

void ZT_Inventory::PackToClientCreateStream(Tolva_BitPacker& rxPacker) const
{
    rxPacker.Pack(kuWriteVersion, 8);
    ZT_Compression::PackGuid(rxPacker, m_uOwnerGuid);
    // Only these three flags are sent. The receiver keeps its own value for the others, so a new
    // flag that clients need must be added both here and in UnpackFromClientCreateStream.
    ZT_Compression::PackBool(rxPacker, HasFlag(FLAG_PLAYER_OWNED));
    ZT_Compression::PackBool(rxPacker, HasFlag(FLAG_INITIALISED));
    ZT_Compression::PackBool(rxPacker, HasFlag(FLAG_UPDATED));
    rxPacker.Pack(GetItemCount(), 8);
    for (InventoryEntry const& rxEntry : m_xEntries)
    {
        ZT_ItemType const* pxType = rxEntry.m_pxItem->GetItemType();
        ZT_Compression::PackHashID(rxPacker, rxEntry.m_pxItem->GetTypeID());
        ZT_Compression::PackIntBits(rxPacker, pxType ? static_cast<int>(pxType->GetMetaType()) : 0, 5);
        rxEntry.m_pxItem->PackToClientCreateStream(rxPacker);
    }
    for (signed char cSlot : m_acUnique)
        ZT_Compression::PackIntBits(rxPacker, cSlot, 8);
    for (signed char cSlot : m_acGeneral)
        ZT_Compression::PackIntBits(rxPacker, cSlot, 8);
    rxPacker.Pack(m_ucGeneralCount, 8);
    ZT_Compression::PackIntBits(rxPacker, m_iPlayerSlot, 3);
    ZT_Compression::PackFloat(rxPacker, m_fAmmoMultiplier);
    // Three bits carry a bonus of 0 to 7.
    rxPacker.Pack(m_ucCapacityBonus, 3);
}

bool ZT_Inventory::UnpackEntries(Tolva_BitUnpacker& rxUnpacker, Staged& rxStaged)
{
    unsigned int const uCount = rxUnpacker.Unpack(8);
    // Dividing the bits left by the smallest entry, 48 bits, gives the most entries that could
    // follow: with 100 bits left, 2 pass and 3 are refused.
    if (uCount > 127 || rxUnpacker.GetBitsRemaining() / ZT_Inventory_Records_Local::kuMinEntryBits < uCount)
        return ZT_Inventory_Records_Local::Refuse("entry count", uCount);
    rxStaged.m_xEntries.reserve(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int const uType = ZT_Compression::UnpackHashID(rxUnpacker);
        int iMetaType = 0;
        ZT_Compression::UnpackIntBits(rxUnpacker, iMetaType, 5);
        ZT_ItemType const* pxType = ZT_Inventory_Records_Local::EntryType(uType, iMetaType);
        if (!pxType)
            return ZT_Inventory_Records_Local::Refuse("entry type", uType);
        rxStaged.m_xEntries.push_back(InventoryEntry{Neighbours().CreateEntry(*this, *pxType, 0)});
        // The bits of a failed item cannot be stepped over, so the whole unpack ends here, with no
        // message from this function.
        if (!rxStaged.m_xEntries.back().m_pxItem->UnpackFromClientCreateStream(rxUnpacker))
            return false;
    }
    return true;
}

bool ZT_Inventory::UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker)
{
    unsigned int const uVersion = rxUnpacker.Unpack(8);
    // The version only keeps out newer writers; no field below depends on it, so all accepted
    // versions are read with one layout.
    if (uVersion > kuWriteVersion)
        return ZT_Inventory_Records_Local::Refuse("version", uVersion);
    Staged xStaged;
    xStaged.m_uOwnerGuid = ZT_Compression::UnpackGuid(rxUnpacker);
    // The three sent flags are cleared first so that a false bit can turn one off; the remaining
    // bits stay as the receiver has them.
    unsigned char ucFlags = static_cast<unsigned char>(m_ucFlags & ~(FLAG_PLAYER_OWNED | FLAG_INITIALISED | FLAG_UPDATED));
    ucFlags |= ZT_Compression::UnpackBool(rxUnpacker) ? FLAG_PLAYER_OWNED : 0;
    ucFlags |= ZT_Compression::UnpackBool(rxUnpacker) ? FLAG_INITIALISED : 0;
    ucFlags |= ZT_Compression::UnpackBool(rxUnpacker) ? FLAG_UPDATED : 0;
    xStaged.m_ucFlags = ucFlags;
    if (!UnpackEntries(rxUnpacker, xStaged))
        return false;
    int iValue = 0;
    // A slot value that does not unpack becomes -1 instead of repeating the previous slot's
    // iValue.
    for (signed char& rcSlot : xStaged.m_acUnique)
        rcSlot = static_cast<signed char>(ZT_Compression::UnpackIntBits(rxUnpacker, iValue, 8) ? iValue : -1);
    for (signed char& rcSlot : xStaged.m_acGeneral)
        rcSlot = static_cast<signed char>(ZT_Compression::UnpackIntBits(rxUnpacker, iValue, 8) ? iValue : -1);
    xStaged.m_ucGeneralCount = static_cast<unsigned char>(rxUnpacker.Unpack(8));
    ZT_Compression::UnpackIntBits(rxUnpacker, xStaged.m_iPlayerSlot, 3);
    xStaged.m_fAmmoMultiplier = ZT_Compression::UnpackFloat(rxUnpacker);
    xStaged.m_ucCapacityBonus = static_cast<unsigned char>(rxUnpacker.Unpack(3));
    // The fields after the entries have a fixed size, so one check after the last of them covers
    // them all. It comes before the slot count test, so that short data is reported as short and
    // not as a bad count.
    if (rxUnpacker.HasOverrun())
        return ZT_Inventory_Records_Local::Refuse("create data cut short, bits left", rxUnpacker.GetBitsRemaining());
    if (xStaged.m_ucGeneralCount > kuMaxGeneralSlots)
        return ZT_Inventory_Records_Local::Refuse("general slot count", xStaged.m_ucGeneralCount);
    TakeStaged(xStaged);
    return true;
}
