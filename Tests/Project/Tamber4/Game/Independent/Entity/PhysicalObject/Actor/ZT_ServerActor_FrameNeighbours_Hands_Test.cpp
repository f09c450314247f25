// The server actor's default hold and drop answers on a real soldier: the
// on-hand slot and the held slots are its server hands' and inventory's,
// and its drops take the weapons out of that inventory.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ArmedServerSoldierTest.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

namespace zt_serveractor_drops_test
{
namespace
{
constexpr unsigned int kuSoldier = 8201;
constexpr unsigned int kuRifle = 0xA4460001u, kuPistol = 0xA4460002u;

// Arms one soldier with a rifle in slot 0 and a pistol in slot 1, then puts questions to
// m_xDefaults and compares the answers with the soldier's own hands and inventory.
class ServerActorDropsTest : public ZT_ArmedServerSoldierTest
{
protected:
    void SetUp() override
    {
        // The world comes first and the item types before the soldier who is armed with them. The
        // categories set here are what the carriage facts later report.
        SetUpWorld();
        Tolva_Blueprint& rxRifle = zt_equipment_testtypes::ItemType(kuRifle, 0, ZT_ITEMCOMPONENT_FIREARM);
        tolva_testblueprints::Set(rxRifle, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_RIFLE));
        Tolva_Blueprint& rxPistol = zt_equipment_testtypes::ItemType(kuPistol, 1, ZT_ITEMCOMPONENT_FIREARM);
        tolva_testblueprints::Set(rxPistol, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_PISTOL));
        ArmSoldier(kuSoldier, 0x105u, 0x56u, {kuRifle, kuPistol});
    }
    // Runs the hands until the facts meet the test (at most 60 frames).
    template <typename Test>
    bool RunHandsUntil(Test const& rxTest)
    {
        ZT_Equipment_Interface& rxHands = m_pxActor->GetEquipment(0);
        // The test runs before each frame, so a condition that already holds costs no frames.
        for (unsigned int u = 0; u < 60 && !rxTest(); ++u)
        {
            // One frame of the hands is the threaded half followed by the main one; changes to the
            // hands show up only as these run.
            rxHands.ThreadedUpdate();
            rxHands.Update();
        }
        // Asked once more, because the sixtieth frame may be the one that meets the condition.
        return rxTest();
    }
    // Draws the slot's weapon into the hands; false when it never arrives.
    bool DrawSlot(unsigned int uSlot)
    {
        ZT_Equipment_Interface& rxHands = m_pxActor->GetEquipment(0);
        rxHands.SwapOnHandToSlot(uSlot);
        // Both halves are needed: the slot has to be the one in hand, and its item has to be out
        // rather than stowed.
        return RunHandsUntil([&] { return rxHands.OnHandInventorySlot() == uSlot && rxHands.IsCurrentUnstowed(); });
    }
    ZT_ServerActor_FrameNeighbours::CarriageFacts Facts()
    {
        ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
        // Set beforehand to a known value so that any write to the brain's field by the call would
        // show.
        xFacts.iAlertState = 4;
        EXPECT_TRUE(m_xDefaults.GetItemCarriageFacts(*m_pxActor, xFacts));
        EXPECT_EQ(xFacts.iAlertState, 4) << "the brain's half is left alone";
        return xFacts;
    }
    ZT_Inventory const& Inventory() const { return *m_pxActor->GetInventory().Get(); }

    ZT_ServerActor_FrameNeighbours m_xDefaults;
};

TEST_F(ServerActorDropsTest, TheHeldSlotsAndTheOnHandSlotAreTheServerHalfs)
{
    struct Case
    {
        unsigned int uSlot;
        bool bHolds;
    };
    // Slots 2 and 3 are empty and 40 is far out of range; all three simply hold nothing.
    for (Case const& rxCase : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}, Case{40, false}})
        EXPECT_EQ(m_xDefaults.SlotHoldsItem(*m_pxActor, rxCase.uSlot), rxCase.bHolds) << rxCase.uSlot;

    // Going from slot 1 to slot 0 makes the second draw a real swap, whichever weapon the hands
    // began with.
    for (unsigned int uSlot : {1u, 0u})
    {
        ASSERT_TRUE(DrawSlot(uSlot)) << uSlot;
        // 99 is no slot in use, so a call that succeeded without writing the slot would be caught.
        unsigned int uOnHand = 99;
        ASSERT_TRUE(m_xDefaults.GetOnHandSlot(*m_pxActor, uOnHand)) << uSlot;
        EXPECT_EQ(uOnHand, uSlot);
    }
}

TEST_F(ServerActorDropsTest, DroppingASlotTakesOnlyItsWeaponOutOfTheInventory)
{
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    // Slot 2 is empty and 9 is beyond the slots in use; both calls must leave the two weapons
    // where they are.
    m_xDefaults.DropSlot(*m_pxActor, 2, xDown, 1.0f);
    m_xDefaults.DropSlot(*m_pxActor, 9, xDown, 1.0f);
    EXPECT_NE(Inventory().GetItem(kuRifle), nullptr) << "empty and unknown slots drop nothing";
    EXPECT_NE(Inventory().GetItem(kuPistol), nullptr);

    m_xDefaults.DropSlot(*m_pxActor, 0, xDown, 1.0f);
    EXPECT_EQ(Inventory().GetItem(kuRifle), nullptr);
    EXPECT_FALSE(m_xDefaults.SlotHoldsItem(*m_pxActor, 0));
    EXPECT_NE(Inventory().GetItem(kuPistol), nullptr) << "the other slot keeps its weapon";
}

TEST_F(ServerActorDropsTest, DroppingTheCurrentItemEmptiesTheHandsAndItsSlot)
{
    // The pistol has to be in the hands first, since DropCurrentItem is given no slot and acts on
    // what is held.
    ASSERT_TRUE(DrawSlot(1));
    m_xDefaults.DropCurrentItem(*m_pxActor, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 2.0f);
    EXPECT_EQ(Inventory().GetItem(kuPistol), nullptr);
    EXPECT_FALSE(m_xDefaults.SlotHoldsItem(*m_pxActor, 1));
    unsigned int uOnHand = 99;
    // Fails rather than reporting a slot, and leaves the output at 99; callers must check the
    // result before using the slot.
    EXPECT_FALSE(m_xDefaults.GetOnHandSlot(*m_pxActor, uOnHand)) << "empty hands";
    EXPECT_EQ(uOnHand, 99u) << "left as it was";
    EXPECT_NE(Inventory().GetItem(kuRifle), nullptr);
}
// The carriage's item half: the held categories as bits, the on-hand
// category, and the item out or stowed as the hands' stow, unstow and
// category switch leave it.
TEST_F(ServerActorDropsTest, TheCarriageFactsFollowTheHandsStowUnstowAndSwitch)
{
    // One bit per category, so the two weapons give two set bits. Dropping the rifle at the end
    // must clear its bit and leave the pistol's.
    unsigned int const uBothHeld = (1u << ZT_ITEMCATEGORY_RIFLE) | (1u << ZT_ITEMCATEGORY_PISTOL);
    EXPECT_EQ(Facts().uHeldCategories, uBothHeld);

    ASSERT_TRUE(DrawSlot(0));
    EXPECT_EQ(Facts().uOnHandCategory, static_cast<unsigned int>(ZT_ITEMCATEGORY_RIFLE));
    EXPECT_TRUE(Facts().bItemOut);

    // Stowing and drawing take effect over later frames, so the facts are polled while the hands
    // run instead of being read straight after the call.
    m_xDefaults.StowItem(*m_pxActor);
    EXPECT_TRUE(RunHandsUntil([&] { return !Facts().bItemOut; })) << "stowed";
    m_xDefaults.UnstowItem(*m_pxActor);
    EXPECT_TRUE(RunHandsUntil([&] { return Facts().bItemOut; })) << "drawn again";

    // Switches by category, not slot: the rifle is in hand, and the pistol is found as the held
    // item of the requested category.
    m_xDefaults.SwitchOnHandToCategory(*m_pxActor, ZT_ITEMCATEGORY_PISTOL);
    EXPECT_TRUE(RunHandsUntil([&] { return Facts().uOnHandCategory == ZT_ITEMCATEGORY_PISTOL; })) << "switched";

    m_xDefaults.DropSlot(*m_pxActor, 0, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f);
    EXPECT_EQ(Facts().uHeldCategories, 1u << ZT_ITEMCATEGORY_PISTOL) << "a dropped weapon's category is no longer held";
}

TEST_F(ServerActorDropsTest, WithoutAnInventoryTheCarriageIsNotKnown)
{
    // This actor is built without ArmSoldier, so it has no inventory to read and the call reports
    // failure instead of empty facts.
    ZT_ServerEntity_Actor xBare(ZT_ServerEntity_Actor::kusClassID, kuSoldier + 1);
    ZT_ServerActor_FrameNeighbours::CarriageFacts xFacts;
    EXPECT_FALSE(m_xDefaults.GetItemCarriageFacts(xBare, xFacts));
}
// A sequence's holster and draw reach the server half's master hands; an
// actor without a client half has no client master.
TEST_F(ServerActorDropsTest, ASequencesHolsterAndDrawUseTheMasterHands)
{
    ZT_AnimLayer_SequenceNeighbours xSequences;
    EXPECT_TRUE(xSequences.IsServerEquipmentMaster(kuSoldier));
    EXPECT_FALSE(xSequences.IsServerEquipmentMaster(kuSoldier + 1)) << "no such actor";
    EXPECT_FALSE(xSequences.IsClientEquipmentMaster(kuSoldier)) << "no client half";
    // Neither call has anything to act on, the first for want of a client half and the second for
    // want of an actor. Both must simply return.
    xSequences.StowClient(kuSoldier, true);
    xSequences.UnstowServer(kuSoldier + 1);

    // The rifle must be out first, or the wait for it to be holstered would pass without
    // StowServer doing anything.
    ASSERT_TRUE(DrawSlot(0));
    xSequences.StowServer(kuSoldier, false);
    EXPECT_TRUE(RunHandsUntil([&] { return !Facts().bItemOut; })) << "holstered";
    xSequences.UnstowServer(kuSoldier);
    EXPECT_TRUE(RunHandsUntil([&] { return Facts().bItemOut; })) << "drawn";
}

// The client's animation flags reach the server hands: the stow bit puts
// the weapon away at once, the draw bit brings it out again.
TEST_F(ServerActorDropsTest, TheAnimationFlagsReachTheServerHands)
{
    ASSERT_TRUE(DrawSlot(0));
    m_xDefaults.HandleAnimFlags(*m_pxActor, ZT_Equipment_System::kuAnimStowAtOnce);
    // No frame runs between the flag and this check, so the stow has to happen inside
    // HandleAnimFlags. The draw below may take several frames.
    EXPECT_FALSE(Facts().bItemOut) << "put away at once";
    m_xDefaults.HandleAnimFlags(*m_pxActor, ZT_Equipment_System::kuAnimDraw);
    EXPECT_TRUE(RunHandsUntil([&] { return Facts().bItemOut; })) << "drawn";
}
} // namespace
} // namespace zt_serveractor_drops_test
