// The grenade world's built answers on a real soldier: its master
// equipment and inventory take the grenade into the off hand for the throw
// node, and the reaction reads the actor and its projectiles.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Grenade_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ThrowGrenade.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ArmedServerSoldierTest.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

namespace zt_grenade_neighbours_test
{
namespace
{
constexpr unsigned int kuSoldier = 8101;
constexpr unsigned int kuRifle = 0xA4450001u, kuGrenade = 0xA4450002u;
constexpr unsigned int kuOffHandHash = 0xA3B01E5Eu, kuMaxQuantityHash = 0xBCE50C5Du, kuApexHash = 0xFA4AB1EEu;

// The brain finds its soldier through this guid, so it has to equal the one passed to ArmSoldier;
// with another guid the world would be asked about a soldier that isn't there.
struct Owner final : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return kuSoldier; }
};

class GrenadeWorldTest : public ZT_ArmedServerSoldierTest
{
protected:
    // Both item types are registered before ArmSoldier, which hands them to the soldier by hash.
    // The rifle is there so that the grenade has to be picked out of a mixed inventory.
    void SetUp() override
    {
        SetUpWorld();
        zt_equipment_testtypes::ItemType(kuRifle, 0, ZT_ITEMCOMPONENT_FIREARM);
        Tolva_Blueprint& rxGrenade = zt_equipment_testtypes::ItemType(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE);
        tolva_testblueprints::Set(rxGrenade, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_GRENADE));
        tolva_testblueprints::Set(rxGrenade, kuMaxQuantityHash, 3);
        tolva_testblueprints::Set(rxGrenade, kuOffHandHash, true);
        // The expected heights of the apex test are worked out from this 12.5, so the two change
        // together.
        tolva_testblueprints::Set(rxGrenade, kuApexHash, 12.5f);
        ArmSoldier(kuSoldier, 0x104u, 0x55u, {kuRifle, kuGrenade});
    }
    // Runs twelve rounds of the master equipment, the threaded half before the main one in each,
    // so that a requested change of hands can progress. One call need not complete a swap, so
    // callers that wait for one repeat it.
    void UpdateHands()
    {
        for (unsigned int u = 0; u < 12; ++u)
        {
            m_pxActor->GetEquipment(0).ThreadedUpdate();
            m_pxActor->GetEquipment(0).Update();
        }
    }

    Owner m_xOwner;
};

TEST_F(GrenadeWorldTest, TheMasterHandsTakeTheGrenadeIntoTheOffHandForTheThrow)
{
    Kovo_Project_Brain xBrain(&m_xOwner);
    ZT_Grenade_Neighbours& rxWorld = ZT_Grenade_Neighbours::Get();
    // Fixes the precondition for the rest of the test: the brain's master equipment is slot 0 of
    // this very actor, the one UpdateHands drives.
    ASSERT_EQ(xBrain.GetMasterEquipment(), &m_pxActor->GetEquipment(0));
    ASSERT_EQ(xBrain.GetMasterInventory(), &m_pxActor->GetInventory());
    EXPECT_TRUE(rxWorld.HasMasterEquipmentAndInventory(xBrain));
    ASSERT_EQ(rxWorld.GetGrenadeItem(xBrain), kuGrenade);
    // Carrying a grenade is not enough for the brain to throw; with no threat known it still
    // refuses.
    EXPECT_FALSE(xBrain.CanThrowGrenade()) << "no threat it is aware of";

    rxWorld.SwapOffHandTo(xBrain, kuGrenade);
    // The swap is a request that completes over later updates, so the hand is polled. The loop
    // ends as soon as the grenade arrives and gives up after 12 x 12 = 144 update rounds, leaving
    // the check below to fail instead of hanging.
    for (unsigned int u = 0; u < 12 && rxWorld.GetOffHandItem(xBrain) != kuGrenade; ++u)
        UpdateHands();
    EXPECT_EQ(rxWorld.GetOffHandItem(xBrain), kuGrenade);
    EXPECT_FALSE(rxWorld.IsSwappingOffHandTo(xBrain, kuGrenade));

    ZT_Grenade_Neighbours::Actor xActor;
    ASSERT_TRUE(rxWorld.GetActor(xBrain, xActor));
    EXPECT_EQ(xActor.iStance, m_pxActor->GetCurrentStance());
    EXPECT_FALSE(xActor.bClient) << "no client half here";
    ZT_Grenade_Neighbours::Projectile xProjectile;
    EXPECT_FALSE(rxWorld.FindProjectile(rxWorld.GetLastCreatedEntity(xBrain), xProjectile)) << "nothing thrown yet";
}

// The throw's apex is the soldier's grenade's, scaled for the distance
// (2.5 m at the hand, the type's 12.5 m at 20 m); an unknown soldier has none.
TEST_F(GrenadeWorldTest, TheThrowsApexIsTheGrenadeTypesScaledForTheDistance)
{
    Kovo_Project_BrainNeighbours const& rxBrainWorld = Kovo_Project_BrainNeighbours::Get();
    struct Case
    {
        float fDistance;
        float fApex;
    };
    // The height grows linearly from 2.5 m: 2.5 + (12.5 - 2.5) x distance / 20. At 10 m that is
    // 2.5 + 5 = 7.5, and at 40 m it is 2.5 + 20 = 22.5, so the scale is not capped at the type's
    // own 12.5.
    for (Case const& rxCase : {Case{0.0f, 2.5f}, Case{10.0f, 7.5f}, Case{20.0f, 12.5f}, Case{40.0f, 22.5f}})
    {
        float fApex = -1.0f;
        ASSERT_TRUE(rxBrainWorld.GetGrenadeApexHeight(kuSoldier, rxCase.fDistance, fApex)) << rxCase.fDistance;
        EXPECT_FLOAT_EQ(fApex, rxCase.fApex) << rxCase.fDistance;
    }
    // No real apex is negative here, so -1 shows that a refused query leaves the caller's value as
    // it was.
    float fApex = -1.0f;
    EXPECT_FALSE(rxBrainWorld.GetGrenadeApexHeight(kuSoldier + 1, 10.0f, fApex)) << "no such soldier";
    EXPECT_EQ(fApex, -1.0f);
}

TEST_F(GrenadeWorldTest, AThrowNodeWithoutAThreatLeavesTheHandsAlone)
{
    Kovo_Project_Brain xBrain(&m_xOwner);
    ZT_Behaviour_BTA_ThrowGrenade xThrow(xBrain);
    xThrow.Activate();
    EXPECT_TRUE(xThrow.IsFinished() && xThrow.HasFailed());
    // Gives a swap the node might have requested time to show up; without these updates the check
    // below could pass merely because the hands had not moved yet.
    UpdateHands();
    EXPECT_NE(ZT_Grenade_Neighbours::Get().GetOffHandItem(xBrain), kuGrenade);
    xThrow.Deactivate();
}
} // namespace
} // namespace zt_grenade_neighbours_test
