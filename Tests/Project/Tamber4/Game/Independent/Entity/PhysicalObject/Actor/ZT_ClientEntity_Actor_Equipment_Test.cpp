// The client actor and the hands' equipment copy (index 0): the local
// player's update hands the controls to it, a downed player draws the
// pistol, and the properties, the cover emerge and the bullet trails read
// the item in hand from it.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_BulletTrail_Manager.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PresentationNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Moves/ZT_Move_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Graph.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Memory/Tolva_Allocator.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include "Project/Tamber4/Game/Independent/Actor/Vertebrates/ZT_Vertebrate_AnimationHandler.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"

#include <gtest/gtest.h>

#include <string>

#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace zt_cliententity_actor_equipment_test
{
using Actor = ZT_ClientEntity_Actor;
using Step = ZT_ClientActor_FrameNeighbours::Step;
using tolva_testblueprints::Set;

constexpr unsigned int kuRifle = 0xAB000001u, kuPistol = 0xAB000003u, kuRounds = 0xAB000010u, kuGrenade = 0xAB000020u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuOffHandHash = 0xA3B01E5Eu;
// A scoped rifle: three zoom levels, drawn at level 1 (25 degrees).
constexpr unsigned int kuScoped = 0xAB000005u;
constexpr unsigned int kuLevelsHash = 0x3967CEF4u, kuDefaultLevelHash = 0xAE6707EAu, kuZoomSpeedHash = 0x787A071Cu;
constexpr unsigned int kuLevelViewHash = 0x3967CEB2u;

// The pressed controls; the player's world lets everything through.
struct Controls final : ZT_Equipment_InputNeighbours
{
    bool HasActor(ZT_ClientEntity_PhysicalObject const*) const override { return true; }
    float ControlValue(unsigned int, unsigned int uAction) const override { return m_xPressed.count(uAction) ? 1.0f : 0.0f; }
    float ActionValue(unsigned int, unsigned int) const override { return 0.0f; }
    bool IsInputBlocked(unsigned int) const override { return false; }
    unsigned int TraversalState(unsigned int) const override { return 0; }
    bool IsIncapacitated(unsigned int) const override { return false; }
    bool IsBulletCamActive() const override { return false; }
    void TriggerAction(unsigned int) const override {}
    void ReportItemChoice(unsigned int) const override {}
    std::set<unsigned int> m_xPressed;
};

struct Owner final : ZT_Equipment_Neighbours
{
    bool IsOwnerInTraversal(ZT_Equipment_System const&) const override { return false; }
    bool IsOwnerIncapacitated(ZT_Equipment_System const&) const override { return false; }
    float OwnerHealth(ZT_Equipment_System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const&) const override { return nullptr; }
};

class ZTClientActorEquipment : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_TimersTestAccess::SetGameTime(0.05f);
        Set(zt_equipment_testtypes::ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 200);
        Firearm(kuRifle, 0, ZT_ITEMCATEGORY_RIFLE);
        Firearm(kuPistol, 2, ZT_ITEMCATEGORY_PISTOL);
        Tolva_Blueprint& rxGrenade = zt_equipment_testtypes::ItemType(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxGrenade, kuMaxQuantityHash, 3);
        Set(rxGrenade, kuOffHandHash, true);
        Tolva_Blueprint& rxScoped =
            zt_equipment_testtypes::ItemType(kuScoped, 1, ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxScoped, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_RIFLE));
        Set(rxScoped, kuMagazineHash, 5);
        Set(rxScoped, kuDefaultAmmoHash, kuRounds);
        Set(rxScoped, kuLevelsHash, 3);
        Set(rxScoped, kuDefaultLevelHash, 1);
        Set(rxScoped, kuZoomSpeedHash, 1000.0f);
        Set(rxScoped, kuLevelViewHash, 25.0f);
        Set(rxScoped, kuLevelViewHash + 1, 15.0f);
        ZT_ItemTypeStore::InitialiseStatic();
        ZT_Equipment_InputNeighbours::Set(&m_xControls);
        ZT_Equipment_System::SetNeighbours(&m_xOwnerWorld);
    }
    void TearDown() override
    {
        for (std::unique_ptr<Actor>& rxActor : m_axActors)
        {
            rxActor->GetEquipment(0).Shutdown();
            rxActor->GetInventory().Shutdown();
        }
        m_axActors.clear();
        ZT_Equipment_InputNeighbours::Set(nullptr);
        ZT_Equipment_System::SetNeighbours(nullptr);
        ZT_ItemTypeStore::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_Timers::Test_Reset();
        // A local player's update may ask for a menu page.
        ZT_FrontEnd_InGame::ClearPageRequests();
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static void Firearm(unsigned int uHash, int iSlot, int iCategory)
    {
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uHash, iSlot, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        Set(rxBP, kuMagazineHash, 5);
        Set(rxBP, kuDefaultAmmoHash, kuRounds);
        Set(rxBP, kuSemiHash, true);
    }
    // A player whose hands are its master copy (the local player's) or a
    // follower copy, holding the rifle and the pistol, uHeld drawn.
    Actor& Player(unsigned int uGuid, bool bLocal, unsigned int uHeld)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.SetLocalPlayer(bLocal);
        rxActor.MakePlayer(1000 + uGuid);
        rxActor.GetInventory().CreateNew(rxActor, true);
        rxActor.GetInventory().Get()->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        for (unsigned int uType : {kuRifle, kuPistol})
            rxActor.GetInventory().Get()->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
        rxHands.CreateNew(rxActor, rxActor.GetInventory(), 0);
        EXPECT_TRUE(rxHands.Initialise(true));
        Draw(rxHands, uHeld);
        return rxActor;
    }
    static void Draw(ZT_Equipment_Interface& rxHands, unsigned int uType)
    {
        rxHands.SwapOnHandToTypeID(uType);
        for (unsigned int u = 0; u < 12 && !(rxHands.CurrentTypeID() == uType && rxHands.CurrentState() == ZT_ITEMSTATE_HOLD); ++u)
        {
            rxHands.ThreadedUpdate();
            rxHands.Update();
        }
        EXPECT_EQ(uType, rxHands.CurrentTypeID());
        EXPECT_EQ(ZT_ITEMSTATE_HOLD, rxHands.CurrentState());
    }
    static Tolva_Value Read(Actor const& rxActor, unsigned int uHash)
    {
        Tolva_Value xValue;
        EXPECT_TRUE(rxActor.GetPropertyValue(uHash, xValue)) << std::hex << uHash;
        return xValue;
    }

    Controls m_xControls;
    Owner m_xOwnerWorld;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// The local player's update hands the frame's controls to its hands: the
// pistol's slot control asks for the pistol. Another player's update does
// not read the controls.
TEST_F(ZTClientActorEquipment, TheLocalPlayersUpdateHandsTheControlsToItsHands)
{
    m_xControls.m_xPressed = {ZT_Equipment_InputHandlerAdapter::kSlot2};
    Actor& rxLocal = Player(5200, true, kuRifle);
    ASSERT_NE(nullptr, rxLocal.GetEquipment(0).GetInputAdapter());
    rxLocal.Update();
    EXPECT_TRUE(rxLocal.GetEquipment(0).IsSwappingOnHandTo(kuPistol));

    Actor& rxOther = Player(5201, false, kuRifle);
    rxOther.Update();
    EXPECT_FALSE(rxOther.GetEquipment(0).IsSwappingOnHandTo(kuPistol));
}

// The frame's "just fired" answer follows the hands: false while the rifle
// is held, true once it fires, false again after the shot (fire exit or
// back to hold).
TEST_F(ZTClientActorEquipment, JustFiredFollowsTheHandsFireState)
{
    Actor& rxLocal = Player(5202, true, kuRifle);
    ZT_ClientActor_FrameNeighbours xFrame;
    ZT_Equipment_Interface& rxHands = rxLocal.GetEquipment(0);
    EXPECT_FALSE(xFrame.HasJustFired(rxLocal));
    rxHands.RequestWeaponFire();
    bool bFired = false, bAfter = false;
    for (unsigned int u = 0; u < 40 && !bAfter; ++u)
    {
        rxHands.ThreadedUpdate();
        rxHands.Update();
        bool const bFiring = rxHands.CurrentState() == ZT_ITEMSTATE_FIRE;
        EXPECT_EQ(xFrame.HasJustFired(rxLocal), bFiring) << rxHands.CurrentState();
        bFired = bFired || bFiring;
        bAfter = bFired && !bFiring;
    }
    EXPECT_TRUE(bFired);
    EXPECT_TRUE(bAfter);
}

// A downed local player draws the pistol unless it holds one already; the
// step does nothing without hands.
TEST_F(ZTClientActorEquipment, ADownedPlayerDrawsThePistol)
{
    struct Case
    {
        unsigned int uHeld;
        bool bSwaps;
    } const axCases[] = {{kuRifle, true}, {kuPistol, false}};
    unsigned int uGuid = 5210;
    for (Case const& c : axCases)
    {
        Actor& rxActor = Player(++uGuid, true, c.uHeld);
        ZT_ClientActor_FrameNeighbours::Get().RunStep(rxActor, Step::IncapacitatedWeaponSwap);
        EXPECT_EQ(c.bSwaps, rxActor.GetEquipment(0).IsSwappingOnHandTo(kuPistol)) << std::hex << c.uHeld;
    }
    Actor xBare(Actor::kusClassID, 5219);
    ZT_ClientActor_FrameNeighbours::Get().RunStep(xBare, Step::IncapacitatedWeaponSwap);
    EXPECT_FALSE(xBare.GetEquipment(0).Exists());
}

// The animation handler's "no item" is the hands': an armed actor holds a
// current item, one whose hands are empty or absent does not.
TEST_F(ZTClientActorEquipment, TheAnimationHandlerAsksTheHandsForACurrentItem)
{
    ZT_Vertebrate_AnimationNeighbours& rxDefault = ZT_Vertebrate_AnimationNeighbours::Get();
    Actor& rxArmed = Player(5230, false, kuRifle);
    EXPECT_TRUE(rxDefault.HasCurrentItem(rxArmed));
    rxArmed.GetEquipment(0).StowCurrent(true);
    for (unsigned int u = 0; u < 12 && rxArmed.GetEquipment(0).HasCurrentItem(); ++u)
    {
        rxArmed.GetEquipment(0).ThreadedUpdate();
        rxArmed.GetEquipment(0).Update();
    }
    EXPECT_FALSE(rxDefault.HasCurrentItem(rxArmed)) << "stowed";
    Actor xBare(Actor::kusClassID, 5231);
    EXPECT_FALSE(rxDefault.HasCurrentItem(xBare));
}

// The hands ask their owner actor: whether it is the local player, the
// scope sway's facts from its heart-rate handler (a remote player has none),
// the end of its held breath, and whether it sits in cover not emerging.
TEST_F(ZTClientActorEquipment, TheHandsAskTheOwnerActorForSwayBreathAndCover)
{
    Actor& rxLocal = Player(5280, true, kuRifle);
    Actor& rxRemote = Player(5281, false, kuRifle);
    ZT_Equipment_System const& rxHands = *rxLocal.GetEquipment(0).GetSystem();
    ZT_Equipment_System const& rxRemoteHands = *rxRemote.GetEquipment(0).GetSystem();
    EXPECT_TRUE(rxHands.IsOwnerLocalPlayer());
    EXPECT_FALSE(rxRemoteHands.IsOwnerLocalPlayer());

    ZT_Actor_HeartRateHandler* const pxHeart = rxLocal.GetHeartRateHandler();
    ASSERT_NE(nullptr, pxHeart);
    pxHeart->SetHeartRate(55.0f); // below the breath-hold limit
    pxHeart->SetIsEmptyLung(true);
    ASSERT_TRUE(pxHeart->IsEmptyLung());
    rxLocal.SetStance(ZT_ACTORSTANCE_STANDING);
    ZT_ActiveItem_SwayFacts xFacts;
    ASSERT_TRUE(rxHands.GetOwnerSwayFacts(xFacts));
    EXPECT_FLOAT_EQ(55.0f, xFacts.m_fHeartRate);
    EXPECT_FLOAT_EQ(pxHeart->GetRestingRate(), xFacts.m_fRestingRate);
    EXPECT_FLOAT_EQ(100.0f, xFacts.m_fHealth);
    EXPECT_TRUE(xFacts.m_bBreathHeld);
    EXPECT_EQ(pxHeart->IsEmptyLungRequested(), xFacts.m_bBreathFlag);
    EXPECT_TRUE(xFacts.m_bStanding);
    rxHands.EndEmptyLung();
    EXPECT_FALSE(pxHeart->IsEmptyLung());
    rxLocal.SetStance(ZT_ACTORSTANCE_PRONE);
    ASSERT_TRUE(rxHands.GetOwnerSwayFacts(xFacts));
    EXPECT_FALSE(xFacts.m_bBreathHeld);
    EXPECT_FALSE(xFacts.m_bStanding);
    EXPECT_FALSE(rxRemoteHands.GetOwnerSwayFacts(xFacts)) << "no heart-rate handler";

    EXPECT_FALSE(rxHands.IsOwnerInCoverWithoutEmerging());
    rxLocal.SetCoverState(2);
    EXPECT_TRUE(rxHands.IsOwnerInCoverWithoutEmerging());
    rxLocal.SetCoverState(0);
    EXPECT_FALSE(rxHands.IsOwnerInCoverWithoutEmerging());
}

// A player's weapon may reload only through the local player's actor: not
// while it traverses or searches a corpse (interaction state 2); without a
// local player's actor nothing is answered.
TEST_F(ZTClientActorEquipment, TheLocalPlayersActorDecidesWhetherItMayReload)
{
    Actor& rxLocal = Player(5285, true, kuRifle);
    ZT_ActiveItem_Neighbours const xDefault;
    bool bMay = true;
    EXPECT_FALSE(xDefault.LocalPlayerMayReload(bMay));
    EXPECT_FALSE(bMay);
    ZT_Player xPlayer(1000);
    xPlayer.SetActor(5285, &rxLocal);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    struct Case
    {
        char const* szWhat;
        unsigned int uTraversal;
        unsigned int uInteract;
        bool bMay;
    } const axCases[] = {{"free", 0, 0, true}, {"hanging from a ledge", 2, 0, false}, {"searching a corpse", 0, 2, false}, {"defuse interrupted", 0, 5, true}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szWhat);
        rxLocal.SetTraversalState(c.uTraversal);
        rxLocal.SetInteractState(c.uInteract);
        EXPECT_TRUE(xDefault.LocalPlayerMayReload(bMay));
        EXPECT_EQ(c.bMay, bMay);
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The actor's slot and message requests go to its hands and inventory: the
// slots that hold a unique item (none past the unique slots), the choice of
// a slot, the aiming state, the stow and the unstow.
TEST_F(ZTClientActorEquipment, TheActorsSlotRequestsReachTheHands)
{
    ZT_ClientActor_Neighbours& rxN = ZT_ClientActor_Neighbours::Get();
    Actor& rxActor = Player(5270, true, kuRifle);
    struct Case
    {
        unsigned int uSlot;
        bool bHolds;
    } const axCases[] = {{0, true}, {1, false}, {2, true}, {7, false}, {40, false}};
    for (Case const& c : axCases)
        EXPECT_EQ(c.bHolds, rxN.SlotHoldsUniqueItem(rxActor, c.uSlot)) << c.uSlot;
    EXPECT_EQ(rxActor.GetEquipment(0).LastUsedOnHandSlot(), rxN.GetLastOnHandSlot(rxActor));
    rxActor.GetEquipment(0).TakeAim(2);
    EXPECT_EQ(2u, rxN.GetAimingState(rxActor));
    rxN.SelectSlot(rxActor, 2);
    EXPECT_TRUE(rxActor.GetEquipment(0).IsSwappingOnHandTo(kuPistol));

    // The messages' aiming state (2 or 0; a negative one is none).
    ZT_ClientActor_MessageNeighbours& rxM = ZT_ClientActor_MessageNeighbours::Get();
    for (int iState : {2, 0, -3})
    {
        rxM.SetAimingState(rxActor, iState);
        EXPECT_EQ(iState > 0 ? 2u : 0u, rxActor.GetEquipment(0).CurrentAimingState()) << iState;
    }

    Actor& rxOther = Player(5271, true, kuRifle);
    EXPECT_NE(static_cast<int>(ZT_ITEMSTATE_STOWED), rxOther.GetEquipment(0).RequestedState());
    rxN.StowCurrentItem(rxOther);
    EXPECT_EQ(static_cast<int>(ZT_ITEMSTATE_STOWED), rxOther.GetEquipment(0).RequestedState());
    rxM.UnstowWeapon(rxOther);
    EXPECT_NE(static_cast<int>(ZT_ITEMSTATE_STOWED), rxOther.GetEquipment(0).RequestedState());
}

// The loadout page's hand switches reach the hands: the range's player
// actor is the local player's puppet, a preview actor the client actor of
// its guid; without either nothing happens.
TEST_F(ZTClientActorEquipment, TheLoadoutPagesHandSwitchesReachTheHands)
{
    ZT_FrontEnd_Loadout_Neighbours xLoadout;
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    xLoadout.SwapRangePlayerHandToSlot(2);
    xLoadout.SwapActorHandToSlot(5289, 2);

    Actor& rxPuppet = Player(5280, true, kuRifle);
    Actor& rxPreview = Player(5281, true, kuRifle);
    ZT_Player xPlayer(5282);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xLoadout.SwapRangePlayerHandToSlot(2);
    EXPECT_FALSE(rxPuppet.GetEquipment(0).IsSwappingOnHandTo(kuPistol)) << "no puppet yet";
    xPlayer.SetPuppetGuid(5280);
    xLoadout.SwapRangePlayerHandToSlot(2);
    EXPECT_TRUE(rxPuppet.GetEquipment(0).IsSwappingOnHandTo(kuPistol));
    EXPECT_FALSE(rxPreview.GetEquipment(0).IsSwappingOnHandTo(kuPistol));
    xLoadout.SwapActorHandToSlot(5281, 2);
    EXPECT_TRUE(rxPreview.GetEquipment(0).IsSwappingOnHandTo(kuPistol));
    ZT_Game_Core::SetLocalPlayer(pxWas);
}

// The item properties answer the hands: category, its class, slot, visible
// state (0 for a downed player with the weapon stowed), the empty magazine,
// the percept type and the aiming state; without hands the neutral answers.
TEST_F(ZTClientActorEquipment, ThePropertiesReadTheItemInHand)
{
    Actor& rxActor = Player(5220, true, kuPistol);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    EXPECT_EQ(static_cast<int>(ZT_ITEMCATEGORY_PISTOL), Read(rxActor, 0x0FEAE12Fu).GetInt());
    EXPECT_EQ(0, Read(rxActor, 0x30F4E5D2u).GetInt());
    EXPECT_EQ(2, Read(rxActor, 0x2B4DC7C9u).GetInt());
    EXPECT_EQ(rxHands.CurrentStateVisible(), Read(rxActor, 0x6E77CC1Du).GetInt());
    EXPECT_NE(0, Read(rxActor, 0x6E77CC1Du).GetInt());
    EXPECT_EQ(rxHands.CurrentAmmoQuantity() == 0, Read(rxActor, 0xF6F9B08Du).GetBool());
    for (unsigned int uHash : {0x15BEA84Fu, 0x2B915E0Du, 0x413AB19Cu, 0xCBECA5BFu})
        EXPECT_EQ(kuPistol, Read(rxActor, uHash).GetHash()) << std::hex << uHash;
    rxHands.TakeAim(2);
    EXPECT_EQ(static_cast<int>(rxHands.CurrentAimingStateForAnimLayer(false)), Read(rxActor, 0x17A2FCFCu).GetInt());

    rxActor.SetStance(Actor::kuStanceIncapacitated);
    rxActor.SetStateFlags(Actor::kuStateWeaponStowed);
    EXPECT_EQ(0, Read(rxActor, 0x6E77CC1Du).GetInt());

    Actor xBare(Actor::kusClassID, 5229);
    EXPECT_EQ(3, Read(xBare, 0x30F4E5D2u).GetInt());
    EXPECT_EQ(static_cast<int>(ZT_Equipment_Interface::kuNoSlot), Read(xBare, 0x2B4DC7C9u).GetInt());
    EXPECT_EQ(ZT_Equipment_Interface::kiNoVisibleState, Read(xBare, 0x6E77CC1Du).GetInt());
    EXPECT_TRUE(Read(xBare, 0xF6F9B08Du).GetBool());
}

// The layers' aiming state leads with the hands' next one only for a remote
// player whose cover emerge has entered a state of a sequence graph with
// flag bit 7; otherwise it is the current one.
TEST_F(ZTClientActorEquipment, ARemoteCoverEmergeLeadsTheLayersAimingState)
{
    constexpr unsigned int kuLeadingAim = 1u << 7;
    ASSERT_TRUE(Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 1));
    Tolva_Animation_Layer_SequenceGraph xEmerge;
    xEmerge.m_uNameHash = Actor::kuSequenceCoverEmerge;
    Tolva_Animation_Layer_System::s_xSequenceList.PushBack(std::move(xEmerge));
    Tolva_Animation_Layer_SequenceGraph& rxEmerge = Tolva_Animation_Layer_System::s_xSequenceList[0];
    Actor& rxRemote = Player(5240, false, kuRifle);
    Actor& rxLocal = Player(5241, true, kuRifle);
    for (Actor* pxActor : {&rxRemote, &rxLocal})
        pxActor->GetEquipment(0).TakeAim(2);
    ZT_Equipment_Interface const& rxHands = rxRemote.GetEquipment(0);
    int const iCurrent = static_cast<int>(rxHands.CurrentAimingStateForAnimLayer(false));
    int const iNext = static_cast<int>(rxHands.CurrentAimingStateForAnimLayer(true));
    ASSERT_NE(iCurrent, iNext) << "the hands are on their way to aim";
    struct Case
    {
        char const* szName;
        Actor* pxActor;
        unsigned int uSequence;
        uint16_t uState;
        unsigned int uFlags;
        bool bNext;
    } const axCases[] = {
        {"remote, emerging, flagged", &rxRemote, Actor::kuSequenceCoverEmerge, 1, kuLeadingAim, true},
        {"the local player", &rxLocal, Actor::kuSequenceCoverEmerge, 1, kuLeadingAim, false},
        {"no flag", &rxRemote, Actor::kuSequenceCoverEmerge, 1, 1u, false},
        {"waiting for the emerge", &rxRemote, Actor::kuSequenceCoverEmerge, 0xFFFF, kuLeadingAim, false},
        {"another sequence", &rxRemote, Actor::kuSequenceBehaviourDressing, 1, kuLeadingAim, false},
    };
    for (Case const& rxCase : axCases)
    {
        rxEmerge.m_uSequenceFlags = rxCase.uFlags;
        Tolva_Animation_Layer_Handler xLayers;
        Tolva_Animation_Layer_HandlerTestAccess::SetSequence(xLayers, rxCase.uSequence, rxCase.uState);
        rxCase.pxActor->SetLayerHandler(&xLayers);
        int const iExpected = static_cast<int>(rxCase.pxActor->GetEquipment(0).CurrentAimingStateForAnimLayer(rxCase.bNext));
        EXPECT_EQ(iExpected, Read(*rxCase.pxActor, 0x17A2FCFCu).GetInt()) << rxCase.szName;
        rxCase.pxActor->SetLayerHandler(nullptr);
    }
    Tolva_Animation_Layer_System::Shutdown();
}

// The cover emerge, the interaction block and the bullet trails take the
// hands' facts: aiming and the item's state; an actor without hands gives
// the neutral facts.
TEST_F(ZTClientActorEquipment, CoverEmergeAndTrailsTakeTheHandsFacts)
{
    Actor& rxActor = Player(5230, false, kuRifle);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxHands.TakeAim(3);
    ZT_Actor_MoveTestsHandler_Neighbours::EmergeItemFacts const xFacts =
        ZT_Actor_MoveTestsHandler_Neighbours::Get().GetEmergeItemFacts(rxActor);
    EXPECT_EQ(3, xFacts.iAimingState);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMSTATE_HOLD), xFacts.uItemState);
    EXPECT_FALSE(xFacts.bReloading);

    ZT_BulletTrail_Shooter const xShooter = ZT_BulletTrail_Neighbours::Get().GetShooter(5230);
    EXPECT_TRUE(xShooter.m_bExists);
    EXPECT_TRUE(xShooter.m_bHasEquipment);
    EXPECT_EQ(static_cast<int>(ZT_ITEMSTATE_HOLD), xShooter.m_iItemState);
    EXPECT_EQ(rxHands.CurrentTimeInState(), xShooter.m_fTimeInState);

    ZT_Actor_MoveTestsHandler_Neighbours::InteractionBlockFacts const xBlock =
        ZT_Actor_MoveTestsHandler_Neighbours::Get().GetInteractionBlockFacts(rxActor);
    EXPECT_TRUE(xBlock.bHasItem);
    EXPECT_FALSE(xBlock.bOnHandItemStowed);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMSTATE_HOLD), xBlock.uItemState);

    m_axActors.emplace_back(new Actor(Actor::kusClassID, 5239));
    EXPECT_FALSE(ZT_BulletTrail_Neighbours::Get().GetShooter(5239).m_bHasEquipment);
    ZT_Actor_MoveTestsHandler_Neighbours::EmergeItemFacts const xNone =
        ZT_Actor_MoveTestsHandler_Neighbours::Get().GetEmergeItemFacts(*m_axActors.back());
    EXPECT_EQ(0, xNone.iAimingState);
    EXPECT_EQ(0u, xNone.uItemState);
    EXPECT_TRUE(xNone.bAllowsEmerge);
    EXPECT_FALSE(ZT_Actor_MoveTestsHandler_Neighbours::Get().GetInteractionBlockFacts(*m_axActors.back()).bHasItem);
}
// The presentation's item facts: the item in hand with its component masks
// and state, and optic aiming only in aiming state 3 (a pistol's is a
// scope's, never the binoculars').
TEST_F(ZTClientActorEquipment, PresentationReadsTheItemAndItsOpticAiming)
{
    using N = ZT_ClientActor_PresentationNeighbours;
    Actor& rxActor = Player(5250, true, kuPistol);
    N::ItemFacts xItem;
    ASSERT_TRUE(N::Get().GetCurrentItem(rxActor, xItem));
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMCATEGORY_PISTOL), xItem.uCategory);
    EXPECT_TRUE(xItem.abComponents[ZT_ITEMCOMPONENT_FIREARM]);
    EXPECT_FALSE(xItem.abComponents[ZT_ITEMCOMPONENT_PLACEABLE]);
    EXPECT_EQ(static_cast<int>(ZT_ITEMSTATE_HOLD), xItem.iState);
    EXPECT_EQ(-1, N::Get().GetForcedStance(rxActor));
    struct Case
    {
        unsigned int uAim;
        bool bScope;
    } const axCases[] = {{0, false}, {2, false}, {3, true}};
    for (Case const& c : axCases)
    {
        rxActor.GetEquipment(0).TakeAim(c.uAim);
        EXPECT_EQ(c.bScope, N::Get().IsAimingThroughOptic(rxActor, false)) << c.uAim;
        EXPECT_FALSE(N::Get().IsAimingThroughOptic(rxActor, true)) << c.uAim;
    }
    Actor xBare(Actor::kusClassID, 5259);
    EXPECT_FALSE(N::Get().GetCurrentItem(xBare, xItem));
}

// The input handler and the camera requests read the hands' aiming: down
// the sights in states 2 and 3, through a scope in 3 (a pistol is no pair
// of binoculars); without hands the equipment is idle.
TEST_F(ZTClientActorEquipment, InputAndCameraFactsFollowTheHandsAiming)
{
    using N = ZT_Actor_InputHandler_Neighbours;
    Actor& rxActor = Player(5260, true, kuPistol);
    struct Case
    {
        unsigned int uAim;
        bool bSights, bScope;
    } const axCases[] = {{0, false, false}, {2, true, false}, {3, true, true}};
    for (Case const& c : axCases)
    {
        rxActor.GetEquipment(0).TakeAim(c.uAim);
        EXPECT_EQ(c.uAim, N::Get().GetAimingState(&rxActor));
        EXPECT_EQ(c.bSights, N::Get().IsAimingDownSights(&rxActor)) << c.uAim;
        EXPECT_EQ(c.bScope, N::Get().IsAimingThroughScope(&rxActor)) << c.uAim;
        EXPECT_FALSE(N::Get().IsAimingThroughBinoculars(&rxActor)) << c.uAim;
        EXPECT_EQ(c.bSights, rxActor.IsAimingDownSights(false)) << c.uAim;
    }
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMCATEGORY_PISTOL), N::Get().GetCurrentItemCategory(&rxActor));
    EXPECT_FALSE(N::Get().IsFiring(&rxActor));
    ZT_ClientActor_FrameNeighbours::ItemCameraFacts xFacts;
    ASSERT_TRUE(ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(rxActor, xFacts));
    EXPECT_EQ(kuPistol, xFacts.uItemTypeID);
    EXPECT_EQ(3, xFacts.iAimingState);

    // An emerged actor stays out while its hands aim (an actor without hands
    // counts as aiming); a move's interrupt of a held weapon idles it.
    rxActor.GetEquipment(0).TakeAim(0);
    EXPECT_FALSE(ZT_Move_Neighbours::Get().IsAimingOrSwapping(rxActor));
    rxActor.GetEquipment(0).TakeAim(2);
    EXPECT_TRUE(ZT_Move_Neighbours::Get().IsAimingOrSwapping(rxActor));
    ZT_Move_Neighbours::Get().InterruptStateIfAbortable(rxActor);
    EXPECT_NE(static_cast<int>(ZT_ITEMSTATE_STOWED), rxActor.GetEquipment(0).RequestedState());

    Actor xBare(Actor::kusClassID, 5269);
    EXPECT_EQ(0u, N::Get().GetAimingState(&xBare));
    EXPECT_EQ(3.0f, N::Get().GetMovementSpeedLimit(&xBare));
    EXPECT_EQ(0u, N::Get().GetAimingState(nullptr));
    EXPECT_FALSE(ZT_ClientActor_FrameNeighbours::Get().GetItemCameraFacts(xBare, xFacts));
    EXPECT_TRUE(ZT_Move_Neighbours::Get().IsAimingOrSwapping(xBare));
}

// The first-person camera sees the held item's zoom (the optical part's
// field of view; 45 degrees for an item without one and an actor without
// hands), and the local player's scope as the input handler tells it for
// the local player's actor.
TEST_F(ZTClientActorEquipment, TheFirstPersonCameraReadsTheHeldOpticAndTheLocalPlayersScope)
{
    ZT_Camera_Neighbours& rxCamera = ZT_Camera_Neighbours::Get();
    Actor& rxActor = Player(5270, true, kuPistol);
    EXPECT_EQ(45.0f, rxCamera.GetHeldItemZoom(rxActor));
    Actor xBare(Actor::kusClassID, 5279);
    EXPECT_EQ(45.0f, rxCamera.GetHeldItemZoom(xBare));

    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxActor.GetInventory().Get()->DoAddItem(kuScoped, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    Draw(rxHands, kuScoped);
    rxHands.TakeAim(3);
    rxHands.ZoomIn();
    for (unsigned int u = 0; u < 30; ++u)
    {
        rxHands.ThreadedUpdate();
        rxHands.Update();
    }
    EXPECT_LT(rxHands.CurrentZoom(), 45.0f);
    EXPECT_EQ(rxHands.CurrentZoom(), rxCamera.GetHeldItemZoom(rxActor));

    // Through the scope only as the local player's actor.
    EXPECT_FALSE(rxCamera.IsLocalPlayerAimingThroughScope());
    ZT_Player xPlayer(1000 + 5270);
    xPlayer.SetActor(rxActor.GetGuid(), &rxActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_TRUE(rxCamera.IsLocalPlayerAimingThroughScope());
    rxHands.TakeAim(2);
    EXPECT_FALSE(rxCamera.IsLocalPlayerAimingThroughScope());
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// A spectated actor aiming through its scope opens the HUD's scope overlay;
// lowering it, or no actor at all, closes the scope's and the binoculars'.
TEST_F(ZTClientActorEquipment, ASpectatedActorsScopeOpensItsHUDOverlay)
{
    using HUD = ZT_Actor_HUDHandler;
    ZT_Camera_Neighbours& rxCamera = ZT_Camera_Neighbours::Get();
    Actor& rxActor = Player(5272, false, kuPistol);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxActor.GetInventory().Get()->DoAddItem(kuScoped, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    Draw(rxHands, kuScoped);
    struct Step
    {
        unsigned int uAiming;
        bool bPassNoActor, bBinocularsBefore, bScope;
    };
    constexpr Step kaxSteps[] = {
        {3, false, false, true},
        {2, false, true, false},
        {3, true, true, false},
        {3, false, false, true},
        {0, false, false, false},
    };
    for (Step const& rxStep : kaxSteps)
    {
        SCOPED_TRACE("aiming " + std::to_string(rxStep.uAiming) + (rxStep.bPassNoActor ? ", no actor" : ""));
        if (rxStep.bBinocularsBefore)
            HUD::OpenOverlay(HUD::OVERLAY_BINOCULARS);
        rxHands.TakeAim(rxStep.uAiming);
        rxCamera.UpdateSpectatorOverlays(rxStep.bPassNoActor ? nullptr : &rxActor);
        EXPECT_EQ(HUD::IsOverlayOpen(HUD::OVERLAY_SCOPE), rxStep.bScope);
        EXPECT_FALSE(HUD::IsOverlayOpen(HUD::OVERLAY_BINOCULARS));
    }
}

// The body faces its look while the item in hand asks for it: a firearm
// firing (not while a move in progress forbids weapons, not an automatic
// whose magazine ran dry), a dynamite asked to hold or being thrown, an
// off-hand launcher held beside a firearm; a moving body also while the
// item aims. Other items and a firearm at rest leave it to the movement.
TEST_F(ZTClientActorEquipment, TheItemInHandDecidesWhetherTheBodyFacesItsLook)
{
    constexpr unsigned int kuAutomatic = 0xAB000030u, kuDynamite = 0xAB000031u, kuLauncher = 0xAB000032u;
    ZT_ItemTypeStore::ShutdownStatic();
    Tolva_Blueprint& rxAutomatic = zt_equipment_testtypes::ItemType(kuAutomatic, 1, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMMETATYPE_ACTIVE);
    Set(rxAutomatic, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_SMG));
    Set(rxAutomatic, kuMagazineHash, 5);
    Set(rxAutomatic, kuDefaultAmmoHash, kuRounds);
    Set(rxAutomatic, 0x8FE95429u, true);   // fully automatic
    Set(rxAutomatic, 0xCC2717F5u, 600.0f); // rounds a minute
    for (unsigned int uOffHand : {kuDynamite, kuLauncher})
    {
        bool const bDynamite = uOffHand == kuDynamite;
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(
            uOffHand, 8, bDynamite ? ZT_ITEMCOMPONENT_THROWABLE : ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxBP, ZT_ItemType::kuCategoryHash, static_cast<int>(bDynamite ? ZT_ITEMCATEGORY_DYNAMITE : ZT_ITEMCATEGORY_PROJECTILE_LAUNCHER));
        Set(rxBP, kuMaxQuantityHash, 3);
        Set(rxBP, kuOffHandHash, true);
    }
    ZT_ItemTypeStore::InitialiseStatic();
    struct MoveInProgress final : ZT_ClientActor_FrameNeighbours
    {
        bool IsMoveInProgress(ZT_ClientEntity_Actor const&) override { return true; }
    };
    struct NoWeaponSequence final : ZT_ClientActor_PresentationNeighbours
    {
        bool DoesSequenceAllow(ZT_ClientEntity_Actor const&, unsigned int) override { return false; }
    };
    ZT_ClientActor_FrameNeighbours& rxRules = ZT_ClientActor_FrameNeighbours::Get();
    MoveInProgress xMoving;
    NoWeaponSequence xNoWeapons;

    Actor& rxActor = Player(5290, true, kuRifle);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    ZT_Equipment_System& rxSystem = *rxHands.GetSystem();
    EXPECT_FALSE(rxRules.ItemWantsLookDirection(rxActor)) << "a rifle held";
    EXPECT_FALSE(rxRules.IsAimingItemWhileMoving(rxActor)) << "a rifle held";
    EXPECT_FALSE(rxActor.GetOrientToLookDirection());
    rxHands.RequestWeaponFire();
    rxHands.Update();
    ASSERT_TRUE(rxHands.IsCurrentFiring(false));
    // A player's firing shows the aiming from the hip (visible state 1).
    rxHands.ThreadedUpdate();
    ASSERT_EQ(1u, rxHands.CurrentAimingStateVisible(false));
    EXPECT_TRUE(rxRules.IsAimingItemWhileMoving(rxActor)) << "aiming from the hip";
    EXPECT_TRUE(rxRules.ItemWantsLookDirection(rxActor)) << "a rifle firing";
    EXPECT_TRUE(rxActor.GetOrientToLookDirection());
    EXPECT_TRUE(xMoving.ItemWantsLookDirection(rxActor)) << "a move that allows weapons";
    ZT_ClientActor_PresentationNeighbours::Set(&xNoWeapons);
    EXPECT_FALSE(xMoving.ItemWantsLookDirection(rxActor)) << "a move that forbids weapons";
    EXPECT_TRUE(rxRules.ItemWantsLookDirection(rxActor)) << "no move in progress";
    ZT_ClientActor_PresentationNeighbours::Set(nullptr);

    // The launcher held in the off-hand beside the rifle at rest.
    rxActor.GetInventory().Get()->DoAddItem(kuAutomatic, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    Draw(rxHands, kuAutomatic);
    EXPECT_FALSE(rxRules.ItemWantsLookDirection(rxActor)) << "an automatic held";
    rxHands.RequestWeaponFire();
    rxHands.Update();
    ASSERT_TRUE(rxHands.IsCurrentFiring(false));
    ZT_ActiveItem_Firearm* const pxFirearm = rxSystem.GetCurrentItem()->GetFirearm();
    ASSERT_NE(nullptr, pxFirearm);
    pxFirearm->SetMagazineRounds(-1, 1);
    EXPECT_TRUE(rxRules.ItemWantsLookDirection(rxActor)) << "an automatic firing";
    pxFirearm->SetMagazineRounds(-1, 0);
    EXPECT_FALSE(rxRules.ItemWantsLookDirection(rxActor)) << "an automatic run dry";

    for (unsigned int uOffHand : {kuLauncher, kuDynamite})
    {
        rxActor.GetInventory().Get()->DoAddItem(uOffHand, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        rxHands.SwapOffHandToTypeID(uOffHand);
        for (unsigned int u = 0; u < 12 && rxHands.OffHandTypeID() != uOffHand; ++u)
        {
            rxHands.ThreadedUpdate();
            rxHands.Update();
        }
        ASSERT_EQ(uOffHand, rxHands.OffHandTypeID());
        if (uOffHand != kuLauncher)
            continue;
        // Beside the dry automatic: the launcher stowed, then held.
        ZT_ActiveItem& rxLauncher = *rxSystem.GetOffHandItem();
        EXPECT_FALSE(rxRules.ItemWantsLookDirection(rxActor)) << "the launcher stowed";
        rxLauncher.ForceRequestState(ZT_ITEMSTATE_EQUIP);
        for (unsigned int u = 0; u < 8 && rxLauncher.GetState() != ZT_ITEMSTATE_HOLD; ++u)
            rxLauncher.Update();
        ASSERT_EQ(static_cast<int>(ZT_ITEMSTATE_HOLD), rxLauncher.GetState());
        EXPECT_TRUE(rxRules.ItemWantsLookDirection(rxActor)) << "the launcher held";
    }
    ZT_ActiveItem& rxDynamite = *rxSystem.GetOffHandItem();
    ASSERT_TRUE(rxSystem.MakeOffHandCurrent());
    ASSERT_EQ(&rxDynamite, rxSystem.GetCurrentItem());
    struct Request
    {
        int iRequested;
        bool bFaces;
    };
    for (Request const r : {Request{ZT_ITEMSTATE_NO_REQUEST, false}, Request{ZT_ITEMSTATE_HOLD, true}, Request{ZT_ITEMSTATE_THROW, true},
                            Request{ZT_ITEMSTATE_EQUIP, false}})
    {
        rxDynamite.ForceRequestState(r.iRequested);
        EXPECT_EQ(r.bFaces, rxRules.ItemWantsLookDirection(rxActor)) << "dynamite asked for " << r.iRequested;
    }
}

// The input handler's off-hand questions read the hands: in use once the
// off-hand item leaves its stowed state, being used in a mode by the hands'
// own rule (mode 0 without an off-hand item); the touch icons' item types
// and the off-hand item's usage mode are the hands' too; without hands,
// none of them.
TEST_F(ZTClientActorEquipment, TheInputHandlersOffHandQuestionsReadTheHands)
{
    using N = ZT_Actor_InputHandler_Neighbours;
    Actor& rxActor = Player(5270, true, kuRifle);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    struct Case
    {
        char const* szName;
        bool bInUse, bMode0, bMode1;
        unsigned int uOffHandType;
        bool bUsageMode0;
    };
    auto const Check = [&rxActor](Case const& c) {
        SCOPED_TRACE(c.szName);
        EXPECT_EQ(c.bInUse, N::Get().IsOffHandInUse(&rxActor));
        EXPECT_EQ(c.bMode0, N::Get().IsOffHandBeingUsed(&rxActor, 0));
        EXPECT_EQ(c.bMode1, N::Get().IsOffHandBeingUsed(&rxActor, 1));
        EXPECT_EQ(kuRifle, N::Get().GetCurrentTypeID(&rxActor));
        EXPECT_EQ(c.uOffHandType, N::Get().GetOffHandTypeID(&rxActor));
        EXPECT_EQ(c.bUsageMode0, N::Get().IsOffHandUsageMode(&rxActor, 0));
        EXPECT_FALSE(N::Get().IsOffHandUsageMode(&rxActor, 1));
    };
    Check({"no off-hand item", false, true, false, ZT_Equipment_Interface::kuEmptyHands, false});
    rxActor.GetInventory().Get()->DoAddItem(kuGrenade, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    rxHands.SwapOffHandToTypeID(kuGrenade);
    for (unsigned int u = 0; u < 12 && rxHands.OffHandTypeID() != kuGrenade; ++u)
    {
        rxHands.ThreadedUpdate();
        rxHands.Update();
    }
    ASSERT_EQ(kuGrenade, rxHands.OffHandTypeID());
    ASSERT_EQ(static_cast<int>(ZT_ITEMSTATE_STOWED), rxHands.OffHandState());
    Check({"the grenade stowed", false, false, false, kuGrenade, true});
    ZT_ActiveItem& rxGrenade = *rxHands.GetSystem()->GetOffHandItem();
    rxGrenade.ForceRequestState(ZT_ITEMSTATE_EQUIP);
    for (unsigned int u = 0; u < 4 && rxGrenade.GetState() == ZT_ITEMSTATE_STOWED; ++u)
        rxGrenade.Update();
    ASSERT_GT(rxGrenade.GetState(), static_cast<int>(ZT_ITEMSTATE_STOW));
    Check({"the grenade drawn in mode 0", true, true, false, kuGrenade, true});

    Actor xBare(Actor::kusClassID, 5279);
    EXPECT_FALSE(N::Get().IsOffHandInUse(&xBare));
    EXPECT_FALSE(N::Get().IsOffHandBeingUsed(&xBare, 0));
    EXPECT_FALSE(N::Get().IsOffHandBeingUsed(nullptr, 0));
    EXPECT_EQ(0u, N::Get().GetCurrentTypeID(&xBare));
    EXPECT_EQ(0u, N::Get().GetOffHandTypeID(nullptr));
    EXPECT_FALSE(N::Get().IsOffHandUsageMode(&xBare, 0));
}

// The actor's flag step reads the hands' item flags: none while the current
// item's model has no layer of its own, none without hands. It hands the
// frame's flags to the hands, which keep their layer-ready bit (the sample
// owner names no equipment layers) and act on them.
TEST_F(ZTClientActorEquipment, TheFlagStepReadsTheHandsItemFlags)
{
    using N = ZT_ClientActor_AnimFlagNeighbours;
    using System = ZT_Equipment_System;
    Actor& rxActor = Player(5275, true, kuRifle);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    EXPECT_EQ(0u, N::Get().GetItemAnimFlags(rxActor));
    N::Get().HandleEquipmentAnimFlags(rxActor, System::kuAnimHoldFire);
    EXPECT_EQ(System::kuAnimHoldFire | System::kuAnimLayerReady, rxHands.GetSystem()->GetAnimFlags());
    EXPECT_TRUE(rxHands.GetSystem()->IsLayerReady());
    N::Get().HandleEquipmentAnimFlags(rxActor, System::kuAnimStowAtOnce);
    EXPECT_EQ(nullptr, rxHands.GetSystem()->GetCurrentItem()) << "the rifle is put away at once";

    Actor xBare(Actor::kusClassID, 5276);
    EXPECT_EQ(0u, N::Get().GetItemAnimFlags(xBare));
    N::Get().HandleEquipmentAnimFlags(xBare, System::kuAnimStowAtOnce);
}

// At death the hands stop aiming; only the local player's weapon is asked
// to idle (from a fire request); an actor without hands is left alone.
TEST_F(ZTClientActorEquipment, AtDeathTheHandsStopAimingAndTheLocalPlayersWeaponIdles)
{
    struct Case
    {
        char const* szName;
        unsigned int uGuid;
        bool bLocal;
        int iRequested;
    };
    Case const axCases[] = {
        {"the local player", 5280, true, ZT_ITEMSTATE_HOLD},
        {"another player", 5281, false, ZT_ITEMSTATE_FIRE},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Actor& rxActor = Player(c.uGuid, c.bLocal, kuRifle);
        ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
        rxHands.TakeAim(2);
        ASSERT_EQ(2u, rxHands.CurrentAimingState());
        rxHands.GetSystem()->GetCurrentItem()->ForceRequestState(ZT_ITEMSTATE_FIRE);
        ZT_ClientActor_DamageNeighbours::Get().StopEquipmentOnDeath(rxActor);
        EXPECT_EQ(0u, rxHands.CurrentAimingState());
        EXPECT_EQ(c.iRequested, rxHands.RequestedState());
    }
    Actor xBare(Actor::kusClassID, 5289);
    ZT_ClientActor_DamageNeighbours::Get().StopEquipmentOnDeath(xBare);
    EXPECT_FALSE(xBare.GetEquipment(0).Exists());
}

// The analytics record names what the hands hold: no binoculars, the pistol,
// its rounds (carried and loaded) by name, and no off-hand item; the mask's
// bits 1, 2 and 15 leave them out.
TEST_F(ZTClientActorEquipment, TheAnalyticsRecordNamesTheItemsInHand)
{
    Actor& rxActor = Player(5240, true, kuPistol);
    auto Write = [&rxActor](unsigned int uMask) {
        Tolva_Data_Buffer xBuffer(1024, Tolva_Allocator::DefaultAllocator());
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        rxActor.RecordReconData(xReport, false, uMask);
        auto const* p = reinterpret_cast<unsigned char const*>(xBuffer.GetStart());
        return std::vector<unsigned char>(p, p + xBuffer.GetNumBytesWritten());
    };
    auto Has = [](std::vector<unsigned char> const& rauc, unsigned int uValue) {
        for (size_t i = 0; i + 4 <= rauc.size(); ++i)
            if (std::memcmp(rauc.data() + i, &uValue, 4) == 0)
                return true;
        return false;
    };
    using P = ZT_Recon_Param;
    std::vector<unsigned char> const aucAll = Write(0x10000u);
    for (unsigned int uValue : {P::xBINOS.uValue, P::xWEAPON_NAME.uValue, kuPistol, P::xAMMO_COUNT.uValue, P::xAMMO_NAME.uValue, kuRounds})
        EXPECT_TRUE(Has(aucAll, uValue)) << std::hex << uValue;
    EXPECT_FALSE(Has(aucAll, P::xITEM_NAME.uValue));
    std::vector<unsigned char> const aucMasked = Write((1u << 1) | (1u << 2) | (1u << 15));
    for (unsigned int uValue : {P::xBINOS.uValue, P::xWEAPON_NAME.uValue, P::xAMMO_COUNT.uValue, P::xAMMO_NAME.uValue})
        EXPECT_FALSE(Has(aucMasked, uValue)) << std::hex << uValue;
}
} // namespace zt_cliententity_actor_equipment_test

namespace zt_cliententity_actor_equipment_test
{
// The hands' input is held while a melee kill is filmed: a melee type set
// and not played as script only; no melee, or a script-only one, holds
// nothing; a dead or missing actor always holds.
TEST_F(ZTClientActorEquipment, AFilmedMeleeKillHoldsTheHandsInput)
{
    Actor xActor(Actor::kusClassID, 5289);
    xActor.InitialiseHealth(100.0f);
    ZT_Equipment_InputNeighbours const xDefaults;
    struct Case
    {
        int iType;
        bool bScriptOnly;
        bool bBlocked;
    };
    for (Case const& c : {Case{ZT_Melee_Kill_Camera::kiTypeNone, false, false}, Case{3, false, true}, Case{3, true, false},
                          Case{0, false, true}})
    {
        SCOPED_TRACE(testing::Message() << c.iType << " " << c.bScriptOnly);
        ZT_Melee_Kill_Camera::Test_SetInitialMeleeType(c.iType);
        ZT_Melee_Kill_Camera::Test_SetRunScriptOnly(c.bScriptOnly);
        EXPECT_EQ(c.bBlocked, xDefaults.IsInputBlocked(5289));
        EXPECT_TRUE(xDefaults.IsInputBlocked(5290));
    }
    ZT_Melee_Kill_Camera::Test_Reset();
    EXPECT_FALSE(xDefaults.IsInputBlocked(5289));
    xActor.InitialiseHealth(0.0f);
    EXPECT_TRUE(xDefaults.IsInputBlocked(5289));
}
} // namespace zt_cliententity_actor_equipment_test
