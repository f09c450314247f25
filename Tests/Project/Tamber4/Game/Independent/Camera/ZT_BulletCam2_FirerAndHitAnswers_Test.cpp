// The bullet camera's default answers about the firer and what was hit:
// the firer is a client actor whose hands hold a drawn rifle, and its shot
// is quiet when the rifle's loaded rounds are silenced or the rifle itself
// makes no gunshot noise (nothing is known without a client actor of that
// guid), and so do a player's shots' quiet marks; a hit client object gives
// its own preferred camera direction.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_bulletcam2_firerandhit_test
{
using Actor = ZT_ClientEntity_Actor;
using tolva_testblueprints::Set;

// The three rifles separate the two reasons for a quiet shot. The loud one takes kuRounds and has
// loudness 1, the silenced one takes kuSilencedRounds at the same loudness, and the quiet one
// takes kuRounds with no loudness set. A change that breaks one reason therefore fails in one row
// of a case table and not in both.
constexpr unsigned int kuLoudRifle = 0xAD000001u, kuSilencedRifle = 0xAD000002u, kuQuietRifle = 0xAD000003u;
constexpr unsigned int kuRounds = 0xAD000010u, kuSilencedRounds = 0xAD000011u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuSilencedHash = 0x8B8689E2u, kuLoudnessHash = 0xE3B4B5D6u;

// Fixed answers about whoever owns the hands: never in traversal, never incapacitated, health
// always 100, so nothing about the owner holds up drawing or firing in these tests.
struct Owner final : ZT_Equipment_Neighbours
{
    bool IsOwnerInTraversal(ZT_Equipment_System const&) const override { return false; }
    bool IsOwnerIncapacitated(ZT_Equipment_System const&) const override { return false; }
    float OwnerHealth(ZT_Equipment_System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const&) const override { return m_pxBlueprint; }
    // Borrowed and null by default. One test points it at a local blueprint around a single
    // Initialise call and clears it again, since that blueprint dies before the fixture does.
    Tolva_Blueprint const* m_pxBlueprint = nullptr; // the hands' item layers
};

// Builds client actors with a drawn rifle on top of a local server with physics. SetUp writes the
// item types, Firer makes an actor and runs its hands until the rifle is held, and the tests then
// ask the camera's or the ballistics' default neighbours about that actor by guid or by its
// equipment system. TearDown takes the actors down before the stores they were built on.
class ZTBulletCam2FirerAndHit : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    // The item blueprints are complete before ZT_ItemTypeStore::InitialiseStatic runs, so a new
    // item type belongs above that call. The owner answers are in place before any test creates
    // hands.
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_TimersTestAccess::SetGameTime(0.05f);
        Set(zt_equipment_testtypes::ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 200);
        Tolva_Blueprint& rxSilenced = zt_equipment_testtypes::ItemType(kuSilencedRounds, 7, 0, ZT_ITEMMETATYPE_AMMO);
        Set(rxSilenced, kuMaxQuantityHash, 200);
        Set(rxSilenced, kuSilencedHash, true);
        Set(Rifle(kuLoudRifle, kuRounds), kuLoudnessHash, 1.0f);
        Set(Rifle(kuSilencedRifle, kuSilencedRounds), kuLoudnessHash, 1.0f);
        // No loudness is set here, and the shooter's facts later read it as 0. That absence is the
        // whole difference from the loud rifle.
        Rifle(kuQuietRifle, kuRounds);
        ZT_ItemTypeStore::InitialiseStatic();
        ZT_Equipment_System::SetNeighbours(&m_xOwnerWorld);
    }
    void TearDown() override
    {
        // Each actor's hands are shut down before its inventory, because they were created on that
        // inventory, and both go before the actor they were created for is deleted by the clear
        // below.
        for (std::unique_ptr<Actor>& rxActor : m_axActors)
        {
            rxActor->GetEquipment(0).Shutdown();
            rxActor->GetInventory().Shutdown();
        }
        m_axActors.clear();
        // The installed pointer leads to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed.
        ZT_Equipment_System::SetNeighbours(nullptr);
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_Timers::Test_Reset();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    // A firearm of the rifle category with a magazine of 5 and the given rounds as its default
    // ammo. The blueprint is returned so that the caller can add what differs, such as the
    // loudness.
    static Tolva_Blueprint& Rifle(unsigned int uHash, unsigned int uAmmo)
    {
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uHash, 0, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxBP, ZT_ItemType::kuCategoryHash, int(ZT_ITEMCATEGORY_RIFLE));
        Set(rxBP, kuMagazineHash, 5);
        Set(rxBP, kuDefaultAmmoHash, uAmmo);
        Set(rxBP, kuSemiHash, true);
        return rxBP;
    }
    // A client actor with the rifle drawn (its hands the master copy).
    Actor& Firer(unsigned int uGuid, unsigned int uRifle)
    {
        // The vector owns the actor. It holds pointers, so the returned reference stays valid when
        // a later Firer call makes the vector grow.
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        // The order matters: the inventory is created and given the rifle first, then the hands
        // are created on that inventory, and only then can they be asked to swap to the rifle.
        rxActor.GetInventory().CreateNew(rxActor, true);
        rxActor.GetInventory().Get()->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        rxActor.GetInventory().Get()->DoAddItem(uRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
        rxHands.CreateNew(rxActor, rxActor.GetInventory(), 0);
        EXPECT_TRUE(rxHands.Initialise(true));
        rxHands.SwapOnHandToTypeID(uRifle);
        // The swap is only a request, and the hands reach the hold state over several updates. The
        // limit of 40 rounds ends the loop when the draw never completes, so a broken draw shows
        // as a failed expectation and not as a hang.
        for (unsigned int u = 0; u < 40 && !(rxHands.CurrentTypeID() == uRifle && rxHands.CurrentState() == ZT_ITEMSTATE_HOLD); ++u)
        {
            rxHands.ThreadedUpdate();
            rxHands.Update();
        }
        EXPECT_EQ(uRifle, rxHands.CurrentTypeID());
        return rxActor;
    }

    Owner m_xOwnerWorld;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

TEST_F(ZTBulletCam2FirerAndHit, TheFirersHandsSayWhetherTheShotIsQuiet)
{
    ZT_BulletCam2_Neighbours& rxN = ZT_BulletCam2_Neighbours::Get();
    bool bQuiet = true;
    // bQuiet goes in as true, so an answer that wrote a default false for an unknown guid would be
    // noticed.
    EXPECT_FALSE(rxN.FindQuietShot(5400, bQuiet));
    EXPECT_TRUE(bQuiet) << "left alone when the firer is not found";

    struct Case
    {
        unsigned int uGuid;
        unsigned int uRifle;
        bool bQuiet;
    };
    // Every case has its own guid because the earlier actors live on until TearDown.
    for (Case const c : {Case{5401, kuLoudRifle, false}, Case{5402, kuSilencedRifle, true}, Case{5403, kuQuietRifle, true}})
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uRifle);
        Firer(c.uGuid, c.uRifle);
        // The flag is preset to the opposite of the expected answer, so a call that returns true
        // without writing it fails the check.
        bQuiet = !c.bQuiet;
        ASSERT_TRUE(rxN.FindQuietShot(c.uGuid, bQuiet));
        EXPECT_EQ(c.bQuiet, bQuiet);
    }
}
// The firer's firing animation is run out only while its hands fire, on
// the active item layers of its full-body set: a guid no actor has, a rifle
// held, a firer without layers, an inactive layer or a finished shot moves
// nothing.
TEST_F(ZTBulletCam2FirerAndHit, OnlyAFiringFirersLayersAreRunOut)
{
    ZT_BulletCam2_Neighbours& rxN = ZT_BulletCam2_Neighbours::Get();
    EXPECT_FALSE(rxN.RunFiringAnimationToEnd(5430));
    Actor& rxFirer = Firer(5431, kuLoudRifle);
    EXPECT_FALSE(rxN.RunFiringAnimationToEnd(5431)) << "held, not firing";
    ZT_Equipment_Interface& rxHands = rxFirer.GetEquipment(0);
    // Firing is requested, not immediate. The loop updates the hands until they report it, again
    // with a limit so that it cannot run for ever.
    rxHands.RequestWeaponFire();
    for (unsigned int u = 0; u < 40 && !rxHands.IsCurrentFiring(false); ++u)
    {
        rxHands.ThreadedUpdate();
        rxHands.Update();
    }
    ASSERT_TRUE(rxHands.IsCurrentFiring(false));
    EXPECT_FALSE(rxN.RunFiringAnimationToEnd(5431)) << "firing without layers";

    // The hands name one item layer, "Layer1", of the actor's full-body set
    // ("Body" and "Layer1"), which plays a controller half way through.
    Tolva_Blueprint xOwner;
    Set(xOwner, ZT_Equipment_System::kuParamLayerCount, 1);
    Set(xOwner, ZT_Equipment_System::kuParamLayer0, Tolva_GetHashID("Layer1"));
    // Firer initialised the hands while the owner had no blueprint, so they have no layers yet.
    // Initialising the system again with the blueprint in place gives it one, and the pointer is
    // dropped at once because xOwner is local.
    m_xOwnerWorld.m_pxBlueprint = &xOwner;
    ASSERT_TRUE(rxHands.GetSystem()->Initialise(true));
    m_xOwnerWorld.m_pxBlueprint = nullptr;
    ASSERT_EQ(1u, rxHands.GetSystem()->GetLayerCount());
    ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(1, 2, 0));
    for (char const* szGraph : {"Body", "Layer1"})
    {
        Tolva_Animation_Layer_Graph xGraph;
        xGraph.m_xName = szGraph;
        xGraph.m_uNameHash = Tolva_GetHashID(szGraph);
        Tolva_TestLayerGraphs::AddStates(xGraph, 1);
        xGraph.m_xLookupTable.m_xKeys.PushBack({100u, 0, 1});
        Tolva_Animation_Layer_System::s_xLayerList.PushBack(std::move(xGraph));
    }
    Tolva_Animation_Layer_SharedData xShared;
    xShared.m_uActiveMask = 0xFFFFFFFFu;
    // Push order counts here: "Body" went in first and is entry 0 of the list, the one that
    // receives the shared data and the secondary entry before PostLoadInitialise runs.
    Tolva_Animation_Layer_System::s_xLayerList[0].m_xSharedData.PushBack(xShared);
    Tolva_Animation_Layer_System::s_xLayerList[0].m_xSecondaries.PushBack({1, 0});
    Tolva_Animation_Layer_System::PostLoadInitialise();
    Tolva_TestSkin xSkin(2);
    Tolva_Animation xBody(&xSkin);
    Tolva_Animation_Layer_Handler xPrimary;
    xPrimary.SetAnimation(&xBody, 0);
    xPrimary.Initialise();
    // The handler is looked up by the same hash the hands' blueprint names as layer 0. That shared
    // name is what ties the hands to this layer.
    Tolva_Animation_Layer_Handler* const pxLayer = xPrimary.GetFullBodyData().FindHandler(Tolva_GetHashID("Layer1"));
    ASSERT_NE(nullptr, pxLayer);
    Tolva_AnimationController_Animation* const pxFiring =
        xBody.GetControllerData().CreateControllerAnimation(0x7E57u, 0u, 0u, 0u, new Tolva_AnimationBlend(1.0f), nullptr, &xBody);
    ASSERT_NE(nullptr, pxFiring);
    // Half way is a useful start: both being left alone (0.5) and being run out (1.0) can be told
    // apart from it. The layer is then set to play the controller under the same identifier,
    // 0x7E57.
    pxFiring->SetParametricTimer(0.5f, false);
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*pxLayer, &xBody, 0x7E57u);
    rxFirer.SetLayerHandler(&xPrimary);
    // An inactive layer is left; an active one runs to its end; a firer no
    // longer firing is left.
    Tolva_Animation_Layer_HandlerTestAccess::SetFlags(*pxLayer, pxLayer->GetFlags() & ~Tolva_Animation_Layer_Handler::FLAG_ACTIVE);
    EXPECT_FALSE(rxN.RunFiringAnimationToEnd(5431));
    EXPECT_FLOAT_EQ(0.5f, pxFiring->GetParametricTimer());
    Tolva_Animation_Layer_HandlerTestAccess::SetFlags(*pxLayer, pxLayer->GetFlags() | Tolva_Animation_Layer_Handler::FLAG_ACTIVE);
    EXPECT_TRUE(rxN.RunFiringAnimationToEnd(5431));
    EXPECT_FLOAT_EQ(1.0f, pxFiring->GetParametricTimer());
    // The timer goes back to half way. Left at 1.0, it could not show whether the last call, made
    // when the firing is over, moved it again.
    pxFiring->SetParametricTimer(0.5f, false);
    // The single shot ends.
    for (unsigned int u = 0; u < 40 && rxHands.IsCurrentFiring(false); ++u)
    {
        rxHands.ThreadedUpdate();
        rxHands.Update();
    }
    ASSERT_FALSE(rxHands.IsCurrentFiring(false));
    EXPECT_FALSE(rxN.RunFiringAnimationToEnd(5431));
    EXPECT_FLOAT_EQ(0.5f, pxFiring->GetParametricTimer());
    // The handler, the animation and the skin are locals while the firer lives until TearDown, so
    // the links to them are cut here. The layer list is static and is shut down for the next test.
    rxFirer.SetLayerHandler(nullptr);
    Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*pxLayer, nullptr, 0);
    Tolva_Animation_Layer_System::Shutdown();
}

// A player's shot takes the quiet mark (bit 9, each instance's silent
// flag) from the same hands: silenced rounds or a rifle without gunshot
// noise; its player slot comes from the actor's player info.
TEST_F(ZTBulletCam2FirerAndHit, TheShootersHandsGiveItsShotsQuietMarkAndSlot)
{
    ZT_Ballistics_PlayerHit_Neighbours& rxN = ZT_Ballistics_PlayerHit_Neighbours::Get();
    struct Case
    {
        unsigned int uGuid;
        unsigned int uRifle;
        bool bSilenced;
        float fLoudness;
        bool bQuiet;
    };
    // One cause per row: the second is quiet through its rounds with loudness still 1, the third
    // through loudness 0 with ordinary rounds. The facts must keep the two apart, while the bullet
    // handler's state flag joins them into one mark.
    for (Case const c : {Case{5421, kuLoudRifle, false, 1.0f, false}, Case{5422, kuSilencedRifle, true, 1.0f, true},
                         Case{5423, kuQuietRifle, false, 0.0f, true}})
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uRifle);
        Actor& rxFirer = Firer(c.uGuid, c.uRifle);
        ZT_Equipment_System* const pxSystem = rxFirer.GetEquipment(0).GetSystem();
        ASSERT_NE(nullptr, pxSystem);
        ZT_Ballistics_ShooterFacts const xFacts = rxN.GetShooterFacts(*pxSystem);
        EXPECT_TRUE(xFacts.m_bActor);
        EXPECT_EQ(c.bSilenced, xFacts.m_bAmmoBit9);
        EXPECT_EQ(c.fLoudness, xFacts.m_fWeaponBit9Setting);
        EXPECT_EQ(0u, xFacts.m_uPlayerSlot);
        ZT_Ballistics_PlayerBulletNodeHandler xHandler(*pxSystem);
        xHandler.SetupShot(*pxSystem->GetCurrentItem(), true, false, true, static_cast<ZT_EAIMINGSTATE>(0));
        EXPECT_EQ(c.bQuiet, (xHandler.GetStateFlags() & ZT_Ballistics_PlayerBulletNodeHandler::STATE_AMMO_SETTING) != 0);
    }
    // Slots keep their low seven bits; without a player info the slot is 0.
    Actor& rxPlayer = Firer(5424, kuLoudRifle);
    std::unique_ptr<ZT_ClientEntity_PlayerInfo> pxInfo = std::make_unique<ZT_ClientEntity_PlayerInfo>(5425);
    // 0x83 is 131, or 1000 0011 in binary. Its low seven bits are 3, which is the slot expected
    // below.
    pxInfo->SetPlayerSlot(0x83);
    rxPlayer.MakePlayer(5425);
    EXPECT_EQ(3u, rxN.GetShooterFacts(*rxPlayer.GetEquipment(0).GetSystem()).m_uPlayerSlot);
    // The actor still names player info 5425 after the info is destroyed, so this covers a lookup
    // that finds nothing, not an actor that never was a player.
    pxInfo.reset();
    EXPECT_EQ(0u, rxN.GetShooterFacts(*rxPlayer.GetEquipment(0).GetSystem()).m_uPlayerSlot);
}
// The hit entity's preferred direction is the client object's own answer
// for the hit point; an unknown guid prefers none (NaN).
TEST_F(ZTBulletCam2FirerAndHit, AHitObjectGivesItsPreferredDirection)
{
    ZT_BulletCam2_Neighbours& rxN = ZT_BulletCam2_Neighbours::Get();
    // NaN differs from every number including itself, so the "no preference" answer has to be
    // tested with isnan and not by comparison.
    EXPECT_TRUE(std::isnan(rxN.GetPreferredBulletCamDirection(5499, Tolva_Vector_3(0.0f, 0.0f, 5.0f)).x));
    Actor& rxVictim = Firer(5410, kuLoudRifle);
    for (Tolva_Vector_3 const& rxHit : {Tolva_Vector_3(0.0f, 1.0f, 5.0f), Tolva_Vector_3(3.0f, 1.0f, -4.0f)})
    {
        Tolva_Vector_3 xOwn;
        // The expected value comes from the victim's own method, so the test pins that the
        // neighbour passes on the hit point and the answer unchanged, not how the direction is
        // worked out.
        rxVictim.GetBulletImpactCamPreferredInitialDirection(xOwn, rxHit);
        Tolva_Vector_3 const xAnswer = rxN.GetPreferredBulletCamDirection(5410, rxHit);
        EXPECT_FLOAT_EQ(xOwn.x, xAnswer.x);
        EXPECT_FLOAT_EQ(xOwn.y, xAnswer.y);
        EXPECT_FLOAT_EQ(xOwn.z, xAnswer.z);
        // The direction has unit length in the ground plane: x squared plus z squared is 1.
        EXPECT_NEAR(1.0f, xAnswer.x * xAnswer.x + xAnswer.z * xAnswer.z, 1e-4f);
    }
}
} // namespace zt_bulletcam2_firerandhit_test
