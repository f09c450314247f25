/*
 * Checks the default weapon hands against a real server actor whose inventory is filled from
 * blueprints made by the test. The blueprints are added first, then the item type store is
 * initialised, then the soldier and his inventory are created and given the items. The hands are
 * asked by guid at each stage, so the answers change from nothing to held slots and range bands as
 * the pieces appear. The last questions concern equipment, which the test does not create.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_WeaponHands.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

namespace zt_weaponhands_default_test
{
constexpr unsigned int kuSoldier = 8062;
constexpr unsigned int kuRifle = 0xA4450001u, kuPistol = 0xA4450002u, kuKnife = 0xA4450003u;

class ZT_WeaponHandsTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        // The blueprints were added to a system shared by the whole process, so they are dropped
        // here before the next test adds its own.
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
};

// The default hands read the soldier's own master inventory: a rifle's
// engagement band from its AI range parameters (maximum 0x5A7FCC2A,
// minimum 0x5A7FCD18), a type without firearm data held but out of the
// choice; without a soldier or equipment every answer is neutral.
TEST_F(ZT_WeaponHandsTest, SlotsAndBandsComeFromTheSoldiersMasterInventory)
{
    struct Item
    {
        unsigned int uHash;
        int iSlot;
        bool bFirearm;
    };
    // One item for each of the slots 0, 1 and 2, so the loop over slots below finds all of them
    // held. The knife is the one without the firearm component.
    constexpr Item kaxItems[] = {{kuRifle, 0, true}, {kuPistol, 2, true}, {kuKnife, 1, false}};
    for (Item const& rxItem : kaxItems)
    {
        Tolva_Blueprint& rxBlueprint = tolva_testblueprints::Add(ZT_ItemTypeStore::kuItemBlueprintType, rxItem.uHash);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemTypeStore::kuPublishedHash, true);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuSlotHash, rxItem.iSlot);
        tolva_testblueprints::Set(rxBlueprint, ZT_ItemType::kuComponentsHash,
                                  rxItem.bFirearm ? static_cast<int>(ZT_ITEMCOMPONENT_FIREARM) : 0);
        // Only the rifle gets range parameters, and 100 and 10 differ, so a swapped minimum and
        // maximum would show in the checks on slot 0.
        if (rxItem.uHash == kuRifle)
        {
            tolva_testblueprints::Set(rxBlueprint, 0x5A7FCC2Au, 100.0f);
            tolva_testblueprints::Set(rxBlueprint, 0x5A7FCD18u, 10.0f);
        }
    }
    // Comes after the blueprints are complete, since the store takes its item types from them.
    // ShutdownStatic at the end pairs with it.
    ZT_ItemTypeStore::InitialiseStatic();

    ZT_WeaponHands& rxHands = ZT_WeaponHands::Get();
    ZT_WeaponHands::Ranges xRanges;
    EXPECT_FALSE(rxHands.HasMasterInventory(kuSoldier)) << "no soldier";
    // From here the guid leads to an actor, but its inventory has not been created yet, so the
    // next check covers a different reason for the same false.
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    EXPECT_FALSE(rxHands.HasMasterInventory(kuSoldier)) << "no inventory";
    ZT_Inventory_Interface& rxInventory = xSoldier.GetInventory();
    rxInventory.CreateNew(xSoldier, true, false);
    rxInventory.InitialiseFromLoadout(0u, 1.0f, 1.0f, 0);
    for (Item const& rxItem : kaxItems)
        rxInventory.GiveQuantity(rxItem.uHash, 1);
    ASSERT_TRUE(rxHands.HasMasterInventory(kuSoldier));
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
        EXPECT_TRUE(rxHands.HasUniqueItem(kuSoldier, uSlot)) << uSlot;
    ASSERT_TRUE(rxHands.GetSlotRanges(kuSoldier, 0, xRanges));
    EXPECT_TRUE(xRanges.bFirearm);
    EXPECT_FLOAT_EQ(xRanges.fMin, 10.0f);
    EXPECT_FLOAT_EQ(xRanges.fMax, 100.0f);
    // The call succeeds for the knife although it has no band: an occupied slot answers true, and
    // bFirearm false is what marks it as no candidate. xRanges still held the rifle's true, so the
    // call must overwrite it.
    ASSERT_TRUE(rxHands.GetSlotRanges(kuSoldier, 1, xRanges));
    EXPECT_FALSE(xRanges.bFirearm);
    EXPECT_FALSE(rxHands.GetSlotRanges(kuSoldier, 3, xRanges)) << "nothing in the slot";
    // Slot 1000 is far past the slots in use and must be refused like an empty one.
    EXPECT_FALSE(rxHands.GetSlotRanges(kuSoldier, 1000, xRanges));

    EXPECT_FALSE(rxHands.HasMasterEquipment(kuSoldier));
    EXPECT_EQ(rxHands.CurrentInventorySlot(kuSoldier), ZT_WeaponHands::kuNoSlot);
    EXPECT_TRUE(rxHands.IsCurrentIdle(kuSoldier));
    EXPECT_FALSE(rxHands.IsCurrentSwapping(kuSoldier));
    // An age of -1 cannot be mistaken for a real time since the last equip, which would be zero or
    // more.
    EXPECT_EQ(rxHands.OnHandLastEquipTime(kuSoldier), -1.0f);
    EXPECT_EQ(rxHands.RequestedAimingState(kuSoldier), 0u);
    // Neither order has equipment to act on; the test only requires that both return.
    rxHands.SwapOnHandToSlot(kuSoldier, 2);
    rxHands.RequestWeaponReload(kuSoldier);
    // The inventory is shut down while the store still holds the types of its items, and before
    // the soldier leaves scope.
    rxInventory.Shutdown();
    ZT_ItemTypeStore::ShutdownStatic();
}
} // namespace zt_weaponhands_default_test
