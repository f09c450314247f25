/*
 * Checks how the item type store turns item, upgrade slot and group blueprints into item types,
 * variants and groups. Each test adds blueprints through the fixture's helpers, links the slot
 * blueprints if it has any, and then calls InitialiseStatic, so the blueprints must be complete by
 * then. Queries follow through the store instance or its static lookups. The store and the
 * blueprint system are both shared static state, so TearDown clears them between tests.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

namespace zt_itemtypestore_test
{
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;

constexpr unsigned int kuRifle = 0xD531DF0Du;
constexpr unsigned int kuAmmoA = 0x7398D996u, kuAmmoB = 0xA1110002u;
constexpr unsigned int kuScopeA = 0xA1110010u, kuScopeB = 0xA1110011u, kuBarrel = 0xA1110012u;

class ZT_ItemTypeStoreTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The store goes first, while the blueprints its types look up still exist. Without this
        // call the next test's InitialiseStatic would keep the old store and ignore the new
        // blueprints.
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
    }
    // The returned reference lets a test add further parameters, such as the default mark on a
    // scope.
    static Tolva_Blueprint& Item(unsigned int uHash, int iMetaType, int iComponents = 0, bool bPublished = true)
    {
        Tolva_Blueprint& rxBP = Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, bPublished);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        return rxBP;
    }
    // An upgrade slot of the item with its options (slot blueprints are
    // children of the item's hash, options children of the slot).
    static void Slot(unsigned int uItem, unsigned int uSlot, int iIndex, std::initializer_list<unsigned int> xOptions)
    {
        // The root carries the item's own hash and is added once, so a second slot of the same
        // item joins the root already there.
        if (!Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuUpgradeSlotBlueprintType, uItem))
            Add(Store::kuUpgradeSlotBlueprintType, uItem);
        Set(Add(Store::kuUpgradeSlotBlueprintType, uSlot, uItem), Store::kuUpgradeSlotHash, iIndex);
        // Option hashes derive from the slot hash: slot 0x51 gives 0x511 and 0x512, slot 0x52
        // gives 0x521. A seventeenth option on 0x51 would reach 0x521 and collide.
        unsigned int uOption = uSlot << 4;
        for (unsigned int uUpgrade : xOptions)
            Set(Add(Store::kuUpgradeSlotBlueprintType, ++uOption, uSlot), Store::kuUpgradeHash, uUpgrade);
    }
    static void List(unsigned int uItem, unsigned int uList, std::initializer_list<unsigned int> xHashes)
    {
        Tolva_Blueprint& rxGroup = Add(Store::kuGroupBlueprintType, uItem);
        unsigned int u = 0;
        for (unsigned int uHash : xHashes)
        {
            // The key is the list hash joined with a two-digit index, "00", "01" and so on. The
            // first digit is fixed, so a list holds ten entries at most.
            char const acDigits[3] = {'0', static_cast<char>('0' + u++), 0};
            Set(rxGroup, Tolva_ConcatenateHashID(uList, acDigits), uHash);
        }
    }
    // Call this after the last Slot and before InitialiseStatic, since slots name their parents by
    // hash; tests without slots skip it.
    static void Link()
    {
        Tolva_Blueprint_System::EstablishAllLinkage(Store::kuUpgradeSlotBlueprintType);
    }
};

// Every combination of upgrades is a type; default upgrades keep the base
// identifier; ammunition groups link every variant; the checksum XORs the
// identifiers; the store is built once.
TEST_F(ZT_ItemTypeStoreTest, BuildsVariantsAndGroups)
{
    Item(kuRifle, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_FIREARM);
    Item(kuAmmoA, ZT_ITEMMETATYPE_AMMO);
    Item(kuAmmoB, ZT_ITEMMETATYPE_AMMO);
    Item(0xA1110099u, ZT_ITEMMETATYPE_AMMO, 0, false); // unpublished
    // The default mark keeps scope A out of the identifier, so the variant with scope A and the
    // barrel is named kuRifle ^ kuBarrel.
    Set(Item(kuScopeA, ZT_ITEMMETATYPE_PLAIN), ZT_ItemTypeInitialiser::kuIsDefaultHash, true);
    Item(kuScopeB, ZT_ITEMMETATYPE_PLAIN);
    Item(kuBarrel, ZT_ITEMMETATYPE_PLAIN);
    Slot(kuRifle, 0x51u, 3, {kuScopeA, kuScopeB});
    Slot(kuRifle, 0x52u, 1, {kuBarrel});
    Link();
    List(kuRifle, Store::kuAmmoGroupListHash, {kuAmmoA, kuAmmoB});

    Store::InitialiseStatic();
    Store const* pxStore = Store::Instance();
    ASSERT_NE(pxStore, nullptr);
    // Ammo 2, plain 3, rifle with (default scope | scope B) x barrel: 2.
    EXPECT_EQ(pxStore->GetCount(), 7u);
    // The barrel is the sole option of its slot and not a default, so it is part of both rifle
    // identifiers. That is why kuRifle alone finds nothing further down.
    ZT_ActiveType const* pxBase = pxStore->GetActiveType(kuRifle ^ kuBarrel);
    ZT_ActiveType const* pxScoped = pxStore->GetActiveType(kuRifle ^ kuBarrel ^ kuScopeB);
    ASSERT_NE(pxBase, nullptr);
    ASSERT_NE(pxScoped, nullptr);
    // Slot numbers are the indices stored in the slot blueprints, 3 for the scopes and 1 for the
    // barrel, not the order of adding. A default upgrade counts as not applied.
    EXPECT_FALSE(pxBase->IsUpgradeAppliedForSlot(3));
    EXPECT_EQ(pxScoped->GetUpgradeAppliedForSlot(3), kuScopeB);
    EXPECT_TRUE(pxStore->DoesItemHaveUpgradeEquipped(kuRifle ^ kuBarrel ^ kuScopeB, 1));
    EXPECT_FALSE(pxStore->DoesItemHaveUpgradeEquipped(0, 1));
    EXPECT_EQ(pxStore->GetActiveType(kuRifle), nullptr);
    EXPECT_EQ(pxStore->GetItemTypeGroup(kuRifle, true), nullptr); // the base identifier names no active type
    EXPECT_EQ(pxStore->GetAmmoType(kuAmmoA), Store::GetItemType(kuAmmoA));
    // Scope B does exist in the store, but as a plain type, so the ammunition lookup gives null.
    EXPECT_EQ(pxStore->GetAmmoType(kuScopeB), nullptr);
    EXPECT_EQ(pxStore->GetDefaultItemType(ZT_ITEMCATEGORY_AMMUNITION), Store::GetItemType(kuAmmoA));
    EXPECT_EQ(pxStore->GetDefaultItemType(static_cast<ZT_EITEMCATEGORY>(29)), nullptr);
    EXPECT_EQ(pxStore->GetDefaultItemType(ZT_INVENTORYSLOT_NONE), nullptr);
    // The two rifle terms reduce to kuScopeB, which then cancels the scope's own term. What
    // remains is kuAmmoA ^ kuAmmoB ^ kuScopeA ^ kuBarrel, or 0xD289D996; the unpublished item has
    // no part in it.
    unsigned int const uExpected = kuAmmoA ^ kuAmmoB ^ kuScopeA ^ kuScopeB ^ kuBarrel ^ (kuRifle ^ kuBarrel) ^
                                   (kuRifle ^ kuBarrel ^ kuScopeB);
    EXPECT_EQ(Store::GetContentsChecksum(), uExpected);
    Store::InitialiseStatic();
    EXPECT_EQ(Store::Instance(), pxStore);
}

// The ammunition group of a rifle with no upgrades links to its firearm;
// a one-entry list builds no group; usage groups XOR each variant's upgrades.
TEST_F(ZT_ItemTypeStoreTest, Groups)
{
    Item(kuRifle, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_FIREARM);
    Item(0xB0000001u, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_THROWABLE);
    Item(0xB0000002u, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_THROWABLE);
    Item(kuAmmoA, ZT_ITEMMETATYPE_AMMO);
    Item(kuAmmoB, ZT_ITEMMETATYPE_AMMO);
    List(kuRifle, Store::kuAmmoGroupListHash, {kuAmmoA, kuAmmoB});
    // The second throwable gets its usage group by being an entry in this list, not from its own
    // list, which is too short to build one.
    List(0xB0000001u, Store::kuUsageGroupListHash, {0xB0000001u, 0xB0000002u});
    List(0xB0000002u, Store::kuUsageGroupListHash, {0xB0000001u});
    Store::InitialiseStatic();
    Store const* pxStore = Store::Instance();
    ZT_ActiveType const* pxRifle = pxStore->GetActiveType(kuRifle);
    ASSERT_NE(pxRifle, nullptr);
    // With no upgrades the rifle's identifier equals its blueprint hash, so here the group is
    // found under kuRifle.
    ASSERT_EQ(pxRifle->GetFirearm()->GetAmmoGroup(), pxStore->GetItemTypeGroup(kuRifle, true));
    EXPECT_EQ(pxRifle->GetFirearm()->AmmoTypeID(1), kuAmmoB);
    EXPECT_EQ(pxRifle->GetFirearm()->AmmoType(1), pxStore->GetAmmoType(kuAmmoB));
    ZT_ItemTypeGroup const* pxModes = pxStore->GetItemTypeGroup(0xB0000001u, false);
    ASSERT_NE(pxModes, nullptr);
    EXPECT_EQ(pxStore->GetActiveType(0xB0000002u)->GetUsageModeGroup(), pxModes);
    EXPECT_EQ(pxStore->GetItemTypeGroup(0xB0000002u, false), nullptr);
}

// Two items whose variants share an identifier: the first built (plain
// items before ammunition) keeps it and the other builds nothing.
TEST_F(ZT_ItemTypeStoreTest, ClashingIdentifiersKeepTheFirst)
{
    // The ammunition is added first on purpose: the order of building decides a clash, not the
    // order of adding.
    Item(0x00000003u, ZT_ITEMMETATYPE_AMMO);
    Item(0xC0000001u, ZT_ITEMMETATYPE_PLAIN);
    Item(0xC0000002u, ZT_ITEMMETATYPE_PLAIN);
    Slot(0xC0000001u, 0x61u, 0, {0xC0000002u}); // 0xC0000001 ^ 0xC0000002 = 3
    Link();
    Store::InitialiseStatic();
    // Three items give two types: the plain variant named 3 and the plain item 0xC0000002.
    EXPECT_EQ(Store::Instance()->GetCount(), 2u);
    ASSERT_NE(Store::GetItemType(3u), nullptr);
    EXPECT_EQ(Store::GetItemType(3u)->GetBaseTypeID(), 0xC0000001u);
    EXPECT_EQ(Store::Instance()->GetAmmoType(3u), nullptr);
}
} // namespace zt_itemtypestore_test

namespace zt_itemtypestore_test
{
// A level archive that brings the item blueprint type again replaces it
// whole: the types built before still reach their blueprint (looked up, not
// kept), now the new one.
TEST_F(ZT_ItemTypeStoreTest, TypesOutliveAReReadOfTheirBlueprints)
{
    Set(Item(kuRifle, ZT_ITEMMETATYPE_ACTIVE, ZT_ITEMCOMPONENT_FIREARM), ZT_ItemType::kuSlotHash, 0);
    Item(kuAmmoA, ZT_ITEMMETATYPE_AMMO);
    Store::InitialiseStatic();
    ZT_ActiveType const* pxRifle = Store::Instance()->GetActiveType(kuRifle);
    ASSERT_NE(pxRifle, nullptr);
    ASSERT_EQ(pxRifle->GetBlueprint(), Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuItemBlueprintType, kuRifle));

    Tolva_Chunk_Memory_Stream xOut(4096u);
    Tolva_Blueprint_System::WriteToChunkStream(xOut, Store::kuItemBlueprintType);
    // The input length is the number of bytes written, not the 4096 the output stream was created
    // with.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(Tolva_Blueprint_System::ReadFromChunkStream(xIn, false));

    // Looked up afresh, because the read replaced the blueprints. The null check matters: two null
    // pointers would also pass the comparison below.
    Tolva_Blueprint const* pxNow = Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuItemBlueprintType, kuRifle);
    ASSERT_NE(pxNow, nullptr);
    EXPECT_EQ(pxRifle->GetBlueprint(), pxNow);
    // The fallback is 0, so a result of 1 shows that the metatype came through the write and read.
    EXPECT_EQ(pxRifle->GetBlueprint()->GetParameterAsInt(ZT_ItemType::kuMetaTypeHash, 0), 1);
    EXPECT_EQ(pxRifle->GetAnimationBlueprint(0), nullptr);
    EXPECT_EQ(pxRifle->GetFirearm()->GetCurve(0), nullptr);
}
} // namespace zt_itemtypestore_test
