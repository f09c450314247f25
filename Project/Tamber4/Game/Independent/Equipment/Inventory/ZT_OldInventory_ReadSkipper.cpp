/*
 * Moves a reader past inventory and loadout records in the older ZT2 and ZT3 layouts without
 * storing their contents. The stream overloads wrap the stream in a Tolva_RecordReader, call the
 * reader overload of the same name and report a failure on the console. From there each record
 * reads only the versions, kinds, flags and counts that decide its length, skips the rest, and
 * calls the function for any record nested in it. The reader's position is the only state they
 * share, so the order of the skips is the layout itself, and the first false ends the whole walk.
 */
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_OldInventory_ReadSkipper.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_OldInventory_ReadSkipper_Local
{
using Skipper = ZT_OldInventory_ReadSkipper;

// Indexed by the ammo type's version; the number counts the words after the version word. Version
// 3 gives 13 words, which is 52 bytes.
unsigned int const kauZT2AmmoWords[15] = {5, 5, 8, 13, 14, 14, 15, 16, 11, 13, 13, 15, 32, 33, 3};

static bool Word(Tolva_RecordReader& rxIn, unsigned int& ruValue) { return rxIn.Read(ruValue); }
static bool Words(Tolva_RecordReader& rxIn, unsigned int uCount)
{
    // This is the largest count whose size in bytes fits 32 bits: times 4 it gives 0xFFFFFFFC,
    // while one more would wrap to 0 and skip nothing.
    if (uCount <= 0x3FFFFFFFu)
        return rxIn.Skip(uCount * 4);
    rxIn.Fail();
    return false;
}
static bool Flag(Tolva_RecordReader& rxIn, bool& rbValue) { return rxIn.ReadBool(rbValue); }

// A count read and checked against the bytes left (each entry at least uMinBytes).
static bool Count(Tolva_RecordReader& rxIn, unsigned int& ruCount, unsigned int uMinBytes)
{
    if (!rxIn.Read(ruCount))
        return false;
    // The check keeps a damaged count from driving a long loop: 100 entries of at least 4 bytes
    // need 400 bytes left. A count that is too large marks the reader as failed, and the caller
    // gets false as for a short read.
    if (rxIn.HasRoomFor(ruCount, uMinBytes))
        return true;
    rxIn.Fail();
    return false;
}

static bool Report(bool bOk, char const* szRecord)
{
    // The result is passed through so that an entry point can return it directly.
    if (!bOk)
        Tolva_CommandConsole::Printf("Old inventory: %s record cut short or damaged; refused\n", szRecord);
    return bOk;
}

// The part of a ZT3 item that versions 3 and later add.
static bool SkipZT3ItemTail(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    bool bSet = false;
    if (!Flag(rxIn, bSet))
        return false;
    if (bSet)
    {
        bool bInner = false;
        // The inner flag exists only when the outer one is set. When both are set, version 3 has 4
        // more bytes and versions from 4 on have 6.
        if (!Flag(rxIn, bInner) || (bInner && !(Words(rxIn, 1) && (uVersion < 4 || rxIn.Skip(2)))))
            return false;
    }
    unsigned int uCount = 0;
    if (!Count(rxIn, uCount, 4) || !Words(rxIn, uCount))
        return false;
    if (uVersion < 6)
        return true;
    // The flag variable is used again here for a separate flag, which tells whether an item type
    // follows.
    return Flag(rxIn, bSet) && (!bSet || Skipper::SkipZT3_InventoryItemType(rxIn));
}

// The words of a ZT3 loadout between its three words and its count.
static bool SkipZT3LoadoutHead(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int& ruCount)
{
    if (uVersion == 1)
        return Count(rxIn, ruCount, 4);
    // The byte after the count belongs to version 2 alone; SkipZT3_Loadout skips another one that
    // all versions from 1 on have.
    if (uVersion == 2)
        return Words(rxIn, 1) && Count(rxIn, ruCount, 4) && rxIn.Skip(1);
    // Gives 2 words for version 3, 3 for versions 4 to 6 and 4 from version 7. The count is
    // checked here at one word for each entry; the caller checks again with the real entry size.
    unsigned int const uWords = 2 + (uVersion >= 4 ? 1 : 0) + (uVersion >= 7 ? 1 : 0);
    return Words(rxIn, uWords) && Count(rxIn, ruCount, 4);
}
} // namespace ZT_OldInventory_ReadSkipper_Local

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventorySystem(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // The argument's type selects the reader overload, so this is not a call to itself.
    return ZT_OldInventory_ReadSkipper_Local::Report(SkipZT2_InventorySystem(xIn), "ZT2 inventory");
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventorySystem(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ZT_OldInventory_ReadSkipper_Local::Report(SkipZT3_InventorySystem(xIn), "ZT3 inventory");
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_Loadout(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    return ZT_OldInventory_ReadSkipper_Local::Report(SkipZT3_Loadout(xIn), "ZT3 loadout");
}

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventorySystem(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion))
        return false;
    if (uVersion < 1 || uVersion > 3)
        return true;
    if (!SkipZT2_InventoryAmmoStore(rxIn))
        return false;
    if (uVersion == 1)
        return true;
    unsigned int uCount = 0;
    // Version 3 has one more word before the count. An entry may be a single flag byte, so 1 is
    // the most that can be demanded for each.
    if ((uVersion == 3 && !ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 1)) || !ZT_OldInventory_ReadSkipper_Local::Count(rxIn, uCount, 1))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        bool bEmpty = false;
        // The flag works in reverse: when set, the entry is empty and nothing follows it.
        if (!ZT_OldInventory_ReadSkipper_Local::Flag(rxIn, bEmpty) || (!bEmpty && !(ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 2) && SkipZT2_InventoryGroup(rxIn))))
            return false;
    }
    return true;
}

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventoryAmmoStore(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    // The store's first word is skipped unread, as the layout does not depend on it. Each ammo
    // type has at least its version word, hence the minimum of 4 bytes.
    if (!ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 1) || !ZT_OldInventory_ReadSkipper_Local::Count(rxIn, uCount, 4))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        if (!SkipZT2_InventoryAmmoType(rxIn))
            return false;
    return true;
}

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventoryGroup(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion))
        return false;
    if (uVersion != 8)
        return true;
    // The minimum of 12 is the 8 bytes before each item plus the item's kind word. The 8 bytes
    // skipped here come once, after the count, and belong to the group.
    if (!ZT_OldInventory_ReadSkipper_Local::Count(rxIn, uCount, 12) || !rxIn.Skip(8))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Skip(8) || !SkipZT2_InventoryItem(rxIn))
            return false;
    return true;
}

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventoryItem(Tolva_RecordReader& rxIn)
{
    unsigned int uKind = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uKind))
        return false;
    // The sizes leave out the kind word, which has already been read; a kind not listed has
    // nothing after it.
    switch (uKind)
    {
    case 3: return rxIn.Skip(16);
    case 4:
    case 5: return rxIn.Skip(12);
    case 6: return rxIn.Skip(13);
    default: return true;
    }
}

bool ZT_OldInventory_ReadSkipper::SkipZT2_InventoryAmmoType(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion))
        return false;
    // The version is tested first, which keeps the table index within 0 to 14.
    return uVersion > 14 || ZT_OldInventory_ReadSkipper_Local::Words(rxIn, ZT_OldInventory_ReadSkipper_Local::kauZT2AmmoWords[uVersion]);
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventorySystem(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    return ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion);
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventoryGroup(Tolva_RecordReader& rxIn, bool bCompact)
{
    unsigned int uVersion = 0, uCount = 0;
    // A compact group has no version word, so uVersion stays 0 and the bCompact tests below decide
    // the layout.
    if ((!bCompact && !ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion)) || !ZT_OldInventory_ReadSkipper_Local::Count(rxIn, uCount, 12))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        // An entry has 10 bytes before its item in a full group of version 3 or later, and 8 in
        // other groups.
        if (!ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 2) || (!bCompact && uVersion >= 3 && !rxIn.Skip(2)) || !SkipZT3_InventoryItem(rxIn))
            return false;
    }
    return bCompact || ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 3);
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventoryItem(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion))
        return false;
    // Version 0 and versions from 6 on do not have these two words.
    if (uVersion >= 1 && uVersion <= 5 && !ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 2))
        return false;
    if (uVersion < 2)
        return true;
    // The three bytes and the flags are skipped together because none of them changes what
    // follows: 5 bytes, or 6 from version 5.
    if (!rxIn.Skip(3 + 2 + (uVersion >= 5 ? 1 : 0)))
        return false;
    return uVersion < 3 || ZT_OldInventory_ReadSkipper_Local::SkipZT3ItemTail(rxIn, uVersion);
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventoryItemType(Tolva_RecordReader& rxIn)
{
    unsigned int uCount = 0;
    // An entry without an ammo type is just its flag, so only 1 byte can be required for each.
    if (!ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 1) || !ZT_OldInventory_ReadSkipper_Local::Count(rxIn, uCount, 1))
        return false;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        bool bSet = false;
        if (!ZT_OldInventory_ReadSkipper_Local::Flag(rxIn, bSet) || (bSet && !SkipZT3_InventoryAmmoType(rxIn)))
            return false;
    }
    return true;
}

bool ZT_OldInventory_ReadSkipper::SkipZT3_InventoryAmmoType(Tolva_RecordReader& rxIn) { return ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 4); }

bool ZT_OldInventory_ReadSkipper::SkipZT3_Loadout(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uCount = 0;
    if (!ZT_OldInventory_ReadSkipper_Local::Word(rxIn, uVersion))
        return false;
    if (uVersion > 9)
        return true;
    if (!ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 3))
        return false;
    if (uVersion == 0)
        return true;
    if (!ZT_OldInventory_ReadSkipper_Local::SkipZT3LoadoutHead(rxIn, uVersion, uCount))
        return false;
    unsigned int const uEntryWords = uVersion <= 5 ? 2u : 1u;
    // The first test protects the multiplications: 0x1FFFFFFF entries of 8 bytes make 0xFFFFFFF8,
    // which still fits 32 bits. The single byte comes before the entries, so version 5 with 3
    // entries skips 1 + 24 bytes.
    if (uCount > 0x1FFFFFFFu || !rxIn.HasRoomFor(uCount, uEntryWords * 4) || !rxIn.Skip(1) || !ZT_OldInventory_ReadSkipper_Local::Words(rxIn, uCount * uEntryWords))
        return false;
    // The tails add up by version: 20 bytes for versions 5 to 7, 24 for version 8 and 26 for
    // version 9.
    if (uVersion >= 5 && !ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 5))
        return false;
    if (uVersion >= 8 && !ZT_OldInventory_ReadSkipper_Local::Words(rxIn, 1))
        return false;
    return uVersion != 9 || rxIn.Skip(2);
}
