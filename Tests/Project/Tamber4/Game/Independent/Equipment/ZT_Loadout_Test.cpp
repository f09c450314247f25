#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_SubstitutionContext.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt_loadout_test
{
unsigned int ListHash(unsigned int uBase, char const* szIndex)
{
    return Tolva_ConcatenateHashID(uBase, szIndex);
}

// The unslotted list takes entries only while it has room; without a list
// the first call makes an empty one and adds nothing.
TEST(ZT_Loadout, AddUnslottedID)
{
    ZT_Loadout xLoadout;
    EXPECT_FALSE(xLoadout.HasUnslottedList());
    EXPECT_FALSE(xLoadout.AddUnslottedID(0x1u, 1));
    EXPECT_TRUE(xLoadout.HasUnslottedList());
    EXPECT_EQ(xLoadout.GetUnslottedCapacity(), 0u);
    EXPECT_FALSE(xLoadout.AddUnslottedID(0x1u, 1));
    xLoadout.InitialiseUnslottedEntries(2);
    EXPECT_TRUE(xLoadout.AddUnslottedID(0x1u, 5));
    EXPECT_TRUE(xLoadout.AddUnslottedID(0x2u, 6));
    EXPECT_FALSE(xLoadout.AddUnslottedID(0x3u, 7));
    ASSERT_EQ(xLoadout.GetUnslottedCount(), 2u);
    EXPECT_EQ(xLoadout.GetUnslottedEntries()[1].m_uType, 0x2u);
    EXPECT_EQ(xLoadout.GetUnslottedEntries()[1].m_uQuantity, 6u);
    EXPECT_EQ(xLoadout.GetEntryCount(), 2u);
}

// A blueprint with 3 unique items leaves slots 3 and 4 empty; general
// quantities default to 1; entries 5 and 6 go to a player loadout only.
TEST(ZT_Loadout, InitialiseFromBlueprint)
{
    Tolva_Blueprint& rxBP = tolva_testblueprints::Add(ZT_Loadout::kuBlueprintType, 0x600u);
    char const* const aszIndex[] = {"00", "01", "02", "03", "04", "05", "06"};
    unsigned int const uUniqueCount = 7;
    for (unsigned int u = 0; u < uUniqueCount; ++u)
        if (u < 3 || u >= 5)
            tolva_testblueprints::Set(rxBP, ListHash(ZT_Loadout::kuUniqueSlotHash, aszIndex[u]), 0x10u + u);
    tolva_testblueprints::Set(rxBP, ListHash(ZT_Loadout::kuGeneralSlotHash, "00"), 0x20u);
    tolva_testblueprints::Set(rxBP, ListHash(ZT_Loadout::kuGeneralSlotHash, "01"), 0x20u);
    tolva_testblueprints::Set(rxBP, ZT_Loadout::kuGeneralQuantityHash + 1, 4);
    tolva_testblueprints::Set(rxBP, ListHash(ZT_Loadout::kuUnslottedHash, "00"), 0x30u);

    ZT_Loadout const xLoadout(&rxBP);
    EXPECT_EQ(xLoadout.GetHashID(), 0x600u);
    unsigned int const auExpected[] = {0x10u, 0x11u, 0x12u, 0, 0, 0, 0};
    for (unsigned int u = 0; u < 7; ++u)
        EXPECT_EQ(xLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(u)), auExpected[u]) << u;
    EXPECT_EQ(xLoadout.GetGeneralEntry(0).m_uQuantity, 1u);
    EXPECT_EQ(xLoadout.GetGeneralEntry(1).m_uQuantity, 4u);
    EXPECT_EQ(xLoadout.GetItemQuantityInLoadout(0x20u), 2u);
    EXPECT_EQ(xLoadout.GetItemQuantityInLoadout(0), 0u);
    EXPECT_EQ(xLoadout.GetUnslottedCount(), 1u);

    // The list stops at its first missing number: entries 5 and 6 follow
    // the gap at 3, so a player loadout finds no slot 5 or 6 items either.
    ZT_PlayerLoadout const xPlayer(&rxBP);
    EXPECT_EQ(xPlayer.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(5)), 0u);
    EXPECT_EQ(xPlayer.GetEntryCount(), 3u + 2u + 1u);
    Tolva_Blueprint_System::Reset();
}

// A loadout keeps hash, unique items and unslotted entries but not its
// general entries; a player loadout keeps all of it.
TEST(ZT_Loadout, RecordsRoundTrip)
{
    ZT_PlayerLoadout xPlayer;
    xPlayer.SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_3, 0x33u);
    xPlayer.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(4), 0x44u);
    xPlayer.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(6), 0x66u);
    xPlayer.SetGeneralEntry(5, 0x55u, 9);
    xPlayer.SetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, 2, 0x2222u);
    xPlayer.SetExtraByte(5, 0xEEu);
    xPlayer.InitialiseUnslottedEntries(1);
    xPlayer.AddUnslottedID(0x77u, 2);

    Tolva_Chunk_Memory_Stream xOut(256u);
    xPlayer.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ZT_PlayerLoadout xRead;
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    EXPECT_EQ(xRead.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(4)), 0x44u);
    EXPECT_EQ(xRead.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(6)), 0x66u);
    EXPECT_EQ(xRead.GetGeneralEntry(5).m_uQuantity, 9u);
    unsigned int uSkin = 0;
    EXPECT_EQ(xRead.GetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, uSkin), 2);
    EXPECT_EQ(uSkin, 0x2222u);
    EXPECT_EQ(xRead.GetExtraByte(5), 0xEEu);
    ASSERT_EQ(xRead.GetUnslottedCount(), 1u);
    EXPECT_EQ(xRead.GetUnslottedEntries()[0].m_uType, 0x77u);

    ZT_Loadout xPlain;
    xPlain.SetGeneralEntry(0, 0x55u, 1);
    xPlain.SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, 0x11u);
    Tolva_Chunk_Memory_Stream xPlainOut(64u);
    xPlain.WriteToChunkStream(xPlainOut);
    Tolva_Chunk_Memory_Stream xPlainIn(static_cast<void const*>(xPlainOut.GetBuffer()), xPlainOut.GetPosition());
    ZT_Loadout xPlainRead;
    ASSERT_TRUE(xPlainRead.ReadFromChunkStream(xPlainIn));
    EXPECT_EQ(xPlainRead.GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1), 0x11u);
    EXPECT_EQ(xPlainRead.GetGeneralEntry(0).m_uType, 0u);
    EXPECT_FALSE(xPlainRead.HasUnslottedList());
}

// Older player-loadout versions; version 9 is read and kept out; versions
// out of range, counts past the record and cut records are refused.
TEST(ZT_Loadout, OldAndBadRecords)
{
    struct Case
    {
        std::vector<unsigned int> xWords;
        unsigned int uTrailingBytes;
        bool bRead;
    };
    Case const axCases[] = {
        // count 1, a flag byte, the word, 6 words, a byte and a flag
        {{9, 1, 2, 3, 4, 5, 6, 7, 1}, 1 + 4 + 24 + 2, true},
        {{9, 1, 2, 3, 4, 5, 6, 7, 0x40000000u}, 1, false},
        // version 11 base record with 2 unslotted entries claimed, none stored
        {{16, 11, 0x600u, 1, 2, 3, 4, 5, 2}, 0, false},
        {{17}, 0, false},
        {{8}, 0, false},
        {{16, 12}, 0, false}, // a base record version not known
        // a whole base record, then the player part cut short
        {{16, 11, 0x600u, 1, 2, 3, 4, 5, 0, 7}, 0, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        for (unsigned int uWord : rxCase.xWords)
            xOut << uWord;
        for (unsigned int u = 0; u < rxCase.uTrailingBytes; ++u)
            xOut << static_cast<unsigned char>(0);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        ZT_PlayerLoadout xRead;
        xRead.SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1, 0xABu);
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), rxCase.bRead) << rxCase.xWords[0];
        EXPECT_EQ(xRead.GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_1), 0xABu) << rxCase.xWords[0];
    }
}

TEST(ZT_Loadout, WeaponSkinsOutsideTheWeaponSlots)
{
    ZT_PlayerLoadout xPlayer;
    unsigned int uHash = 0x99u;
    EXPECT_EQ(xPlayer.GetWeaponSkin(static_cast<ZT_EINVENTORYSLOT>(4), uHash), 0);
    EXPECT_EQ(uHash, 0u);
    ZT_Loadout xPlain;
    uHash = 0x99u;
    EXPECT_EQ(xPlain.GetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, uHash), 0);
    EXPECT_EQ(uHash, 0x99u);
}

// Without an inventory: no unique items and seed 0; the rest is the owner's.
TEST(ZT_SubstitutionContext_NoInventory, Answers)
{
    Tolva_Blueprint xOwner;
    ZT_SubstitutionContext_NoInventory const xContext(0x11u, 0x22u, &xOwner, true, 77u, 88u);
    ZT_SubstitutionContext const& rxContext = xContext;
    EXPECT_EQ(rxContext.GetUniqueItemType(ZT_INVENTORYSLOT_WEAPON_1), 0u);
    EXPECT_EQ(rxContext.GetOwnerSkinSeed(), 0u);
    EXPECT_EQ(rxContext.GetOwnerSkinID(TAMBER_SKIN_SLOT_HEAD), 0x11u);
    EXPECT_EQ(rxContext.GetOwnerSkinID(TAMBER_SKIN_SLOT_BODY), 0x22u);
    EXPECT_EQ(rxContext.GetOwnerSkinID(static_cast<TAMBER_SKIN_SLOT>(5)), 0u);
    EXPECT_EQ(rxContext.GetOwnerBlueprint(), &xOwner);
    EXPECT_TRUE(rxContext.IsPlayer());
    EXPECT_EQ(rxContext.GetPlayerInfoGuid(), 77u);
    EXPECT_EQ(rxContext.GetOwnerGUID(), 88u);
}
} // namespace zt_loadout_test
