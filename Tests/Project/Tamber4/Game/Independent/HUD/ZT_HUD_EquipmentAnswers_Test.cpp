// The HUD's and the actor handlers' default equipment answers: a player
// actor whose inventory holds a rifle and a pistol (a grenade added where
// the off hand is tested), its hands its master copy. The radial menu, the
// heart rate, the HUD handler's emerge permission, the player feed's
// ammunition and the gauges read the hands and the inventory.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Game/Independent/Animation/BodyRig/ZT_Animation_BodyRig.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_PickupWorld.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_Neighbours.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

namespace zt_hud_equipmentanswers_test
{
using Actor = ZT_ClientEntity_Actor;
using tolva_testblueprints::Set;

constexpr unsigned int kuRifle = 0xAC000001u, kuPistol = 0xAC000003u, kuRounds = 0xAC000010u, kuQuiet = 0xAC000011u,
                       kuGrenade = 0xAC000020u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuOffHandHash = 0xA3B01E5Eu, kuSubsonicHash = 0x8B8689E2u;
constexpr unsigned int kuTextPageHash = 0x5966E98Eu, kuLongNameHash = 0x573CCDEDu, kuItemPage = 0xAC0000A0u, kuRifleName = 0xAC0000A1u;

// The pressed controls are none; the player's world lets everything through.
struct NoControls final : ZT_Equipment_InputNeighbours
{
    bool HasActor(ZT_ClientEntity_PhysicalObject const*) const override { return true; }
    float ControlValue(unsigned int, unsigned int) const override { return 0.0f; }
    float ActionValue(unsigned int, unsigned int) const override { return 0.0f; }
    bool IsInputBlocked(unsigned int) const override { return false; }
    unsigned int TraversalState(unsigned int) const override { return 0; }
    bool IsIncapacitated(unsigned int) const override { return false; }
    bool IsBulletCamActive() const override { return false; }
    void TriggerAction(unsigned int) const override {}
    void ReportItemChoice(unsigned int) const override {}
};

struct Owner final : ZT_Equipment_Neighbours
{
    bool IsOwnerInTraversal(ZT_Equipment_System const&) const override { return false; }
    bool IsOwnerIncapacitated(ZT_Equipment_System const&) const override { return false; }
    float OwnerHealth(ZT_Equipment_System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const&) const override { return nullptr; }
};

// The radial menu's defaults with the fixture's actor as the local player's.
struct RadialDefaults final : ZT_Actor_RadialMenu_Neighbours
{
    ZT_ClientEntity_Actor* GetPlayerActor() override { return m_pxActor; }
    Actor* m_pxActor = nullptr;
};

class ZTHUDEquipmentAnswers : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::SetUp();
        Tolva_TimersTestAccess::SetGameTime(0.05f);
        Set(zt_equipment_testtypes::ItemType(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 200);
        Tolva_Blueprint& rxQuiet = zt_equipment_testtypes::ItemType(kuQuiet, 7, 0, ZT_ITEMMETATYPE_AMMO);
        Set(rxQuiet, kuMaxQuantityHash, 200);
        Set(rxQuiet, kuSubsonicHash, true);
        Tolva_Blueprint& rxRifle = Firearm(kuRifle, 0, ZT_ITEMCATEGORY_RIFLE);
        Set(rxRifle, kuTextPageHash, kuItemPage);
        Set(rxRifle, kuLongNameHash, kuRifleName);
        Firearm(kuPistol, 2, ZT_ITEMCATEGORY_PISTOL);
        Tolva_Blueprint& rxGrenade = zt_equipment_testtypes::ItemType(kuGrenade, 8, ZT_ITEMCOMPONENT_THROWABLE, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxGrenade, kuMaxQuantityHash, 3);
        Set(rxGrenade, kuOffHandHash, true);
        ZT_ItemTypeStore::InitialiseStatic();
        ZT_Equipment_InputNeighbours::Set(&m_xControls);
        ZT_Equipment_System::SetNeighbours(&m_xOwnerWorld);
        ZT_Actor_RadialMenu_Neighbours::Set(&m_xRadial);
    }
    void TearDown() override
    {
        ZT_Actor_RadialMenu_Neighbours::Set(nullptr);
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
        Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics::TearDown();
    }
    static Tolva_Blueprint& Firearm(unsigned int uHash, int iSlot, int iCategory)
    {
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uHash, iSlot, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMMETATYPE_ACTIVE);
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        Set(rxBP, kuMagazineHash, 5);
        Set(rxBP, kuDefaultAmmoHash, kuRounds);
        Set(rxBP, kuSemiHash, true);
        return rxBP;
    }
    // The local player holding the rifle and the pistol, the rifle drawn,
    // and the grenade too when asked.
    Actor& Player(unsigned int uGuid, bool bGrenade = false)
    {
        m_axActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        Actor& rxActor = *m_axActors.back();
        rxActor.InitialiseHealth(100.0f);
        rxActor.SetLocalPlayer(true);
        rxActor.MakePlayer(1000 + uGuid);
        rxActor.GetInventory().CreateNew(rxActor, true);
        rxActor.GetInventory().Get()->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        for (unsigned int uType : {kuRifle, kuPistol})
            rxActor.GetInventory().Get()->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        if (bGrenade)
            rxActor.GetInventory().Get()->DoAddItem(kuGrenade, 2, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
        rxHands.CreateNew(rxActor, rxActor.GetInventory(), 0);
        EXPECT_TRUE(rxHands.Initialise(true));
        rxHands.SwapOnHandToTypeID(kuRifle);
        Settle(rxHands, [&] { return rxHands.CurrentTypeID() == kuRifle && rxHands.CurrentState() == ZT_ITEMSTATE_HOLD; });
        EXPECT_EQ(kuRifle, rxHands.CurrentTypeID());
        m_xRadial.m_pxActor = &rxActor;
        return rxActor;
    }
    // The item page with the rifle's name.
    static bool RifleNamePage()
    {
        auto* pxPage = new Tolva_HashedLocalisedText_Page(4, 64);
        wchar_t* pwcName = pxPage->AllocateChars(static_cast<unsigned int>(std::wcslen(L"Long rifle") + 1));
        std::wcscpy(pwcName, L"Long rifle");
        pxPage->AddString(kuRifleName, pwcName);
        return Tolva_HashedLocalisedText::StorePage(kuItemPage, pxPage, true);
    }
    // Runs the hands' updates until the test holds (at most 40 frames).
    template <typename Test>
    static bool Settle(ZT_Equipment_Interface& rxHands, Test const& rxTest)
    {
        for (unsigned int u = 0; u < 40 && !rxTest(); ++u)
        {
            rxHands.ThreadedUpdate();
            rxHands.Update();
        }
        return rxTest();
    }

    NoControls m_xControls;
    Owner m_xOwnerWorld;
    RadialDefaults m_xRadial;
    std::vector<std::unique_ptr<Actor>> m_axActors;
};

// The radial menu's facts follow the hands: without a player actor the
// neutral ones; with the rifle ready its slot, its hold and no off-hand
// item; the loaded ammunition is the rifle's.
TEST_F(ZTHUDEquipmentAnswers, TheRadialMenusFactsAreThePlayersHands)
{
    ZT_Actor_RadialMenu_Neighbours& rxN = ZT_Actor_RadialMenu_Neighbours::Get();
    ZT_Actor_RadialMenu_Neighbours::EquipmentFacts const xNeutral = rxN.GetEquipmentFacts();
    EXPECT_TRUE(xNeutral.bEmptyHands);
    EXPECT_EQ(0u, xNeutral.uOffHandState);
    EXPECT_EQ(ZT_Equipment_Interface::kuNoSlot, rxN.GetOnHandInventorySlot());
    EXPECT_EQ(0u, rxN.GetOnHandAmmoType());

    Actor& rxActor = Player(5300);
    ZT_Equipment_Interface const& rxHands = rxActor.GetEquipment(0);
    ZT_Actor_RadialMenu_Neighbours::EquipmentFacts const xFacts = rxN.GetEquipmentFacts();
    EXPECT_FALSE(xFacts.bEmptyHands);
    EXPECT_FALSE(xFacts.bHeldForThrow || xFacts.bThrowing || xFacts.bPlacing || xFacts.bTripMineHeld);
    EXPECT_EQ(static_cast<unsigned int>(ZT_Equipment_Interface::kiHoldVisible), xFacts.uOnHandVisibleState);
    EXPECT_EQ(0u, xFacts.uOffHandState);
    EXPECT_EQ(rxHands.CurrentTimeInState(), xFacts.fTimeInState);
    EXPECT_EQ(0u, rxN.GetOnHandInventorySlot());
    EXPECT_EQ(rxHands.OnHandAmmoTypeID(), rxN.GetOnHandAmmoType());
    EXPECT_EQ(rxHands.OnHandAmmoQuantity(), rxN.GetOnHandAmmoQuantity());
    EXPECT_EQ(rxHands.CurrentAmmoTypeID(), rxN.GetCurrentAmmoTypeID());
    EXPECT_EQ(kuRounds, rxN.GetCurrentAmmoTypeID());
    // A held rifle, not aimed through its optic, lets the menu open.
    ZT_Actor_RadialMenu_Neighbours::CanOpenFacts const xCanOpen = rxN.GetCanOpenFacts(rxActor);
    EXPECT_FALSE(xCanOpen.bBusyUninterruptible || xCanOpen.bAimingThroughOptic);
}

// The radial menu's changes reach the hands: a slot swap asks for the
// pistol, an off-hand swap for the grenade (and its facts then name it),
// and without a player actor nothing is asked.
TEST_F(ZTHUDEquipmentAnswers, TheRadialMenusChangesReachTheHands)
{
    ZT_Actor_RadialMenu_Neighbours& rxN = ZT_Actor_RadialMenu_Neighbours::Get();
    rxN.SwapOnHandToSlot(2);
    rxN.SwapOffHandToTypeID(kuGrenade);
    rxN.CancelEquipmentUse();
    EXPECT_EQ(0u, rxN.GetOffHandEffectiveType());

    Actor& rxActor = Player(5301, true);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxN.SwapOnHandToSlot(2);
    EXPECT_TRUE(rxHands.IsSwappingOnHandTo(kuPistol));
    rxHands.CancelRequestedSwaps();

    rxN.SwapOffHandToTypeID(kuGrenade);
    EXPECT_TRUE(rxHands.IsSwappingOffHandTo(kuGrenade) || rxHands.OffHandTypeID() == kuGrenade);
    EXPECT_TRUE(Settle(rxHands, [&] { return rxHands.OffHandTypeID() == kuGrenade; }));
    EXPECT_EQ(kuGrenade, rxN.GetEquipmentFacts().uOffHandItem);
    EXPECT_EQ(rxHands.OffHandEffectiveTypeID(), rxN.GetOffHandEffectiveType());
    // The console's off-hand question names the grenade's inventory slot.
    ZT_ClientActor_Neighbours& rxActorN = ZT_ClientActor_Neighbours::Get();
    unsigned int const uSlot = rxHands.OffHandInventorySlot();
    EXPECT_FALSE(rxActorN.IsOffHandItemInUse(rxActor, static_cast<int>(uSlot))) << "chosen, not drawn";
    ZT_ActiveItem& rxGrenade = *rxHands.GetSystem()->GetOffHandItem();
    rxGrenade.ForceRequestState(ZT_ITEMSTATE_EQUIP);
    for (unsigned int u = 0; u < 4 && rxGrenade.GetState() == ZT_ITEMSTATE_STOWED; ++u)
        rxGrenade.Update();
    ASSERT_GT(rxHands.OffHandState(), static_cast<int>(ZT_ITEMSTATE_STOW));
    EXPECT_TRUE(rxActorN.IsOffHandItemInUse(rxActor, static_cast<int>(uSlot)));
    EXPECT_FALSE(rxActorN.IsOffHandItemInUse(rxActor, static_cast<int>(uSlot) + 1));
    EXPECT_FALSE(rxActorN.IsOffHandItemInUse(rxActor, -1));
}

// Opening the pause page cancels the local player's use of his hands: the
// grenade in the off hand goes back to its stowed state at once; without a
// local player nothing is asked.
TEST_F(ZTHUDEquipmentAnswers, ThePausePagesCancellationStowsTheLocalPlayersOffHandItem)
{
    ZT_FrontEnd_InGame_Neighbours xGame;
    xGame.RequestEquipmentUseCancellation();
    Actor& rxActor = Player(5306, true);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxHands.SwapOffHandToTypeID(kuGrenade);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.OffHandTypeID() == kuGrenade; }));
    ZT_ActiveItem& rxGrenade = *rxHands.GetSystem()->GetOffHandItem();
    rxGrenade.ForceRequestState(ZT_ITEMSTATE_EQUIP);
    for (unsigned int u = 0; u < 4 && rxGrenade.GetState() == ZT_ITEMSTATE_STOWED; ++u)
        rxGrenade.Update();
    ASSERT_GT(rxGrenade.GetState(), static_cast<int>(ZT_ITEMSTATE_STOW));
    ZT_Player xPlayer(1);
    xPlayer.SetActor(5306, &rxActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xGame.RequestEquipmentUseCancellation();
    EXPECT_EQ(static_cast<int>(ZT_ITEMSTATE_STOWED), rxHands.OffHandState());
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The heart rate counts the hands' use: a held rifle is not in use, a
// firing one is; an actor without hands uses nothing.
TEST_F(ZTHUDEquipmentAnswers, TheHeartRateCountsTheHandsUse)
{
    ZT_Actor_HeartRateHandler_Neighbours& rxN = ZT_Actor_HeartRateHandler_Neighbours::Get();
    Actor& rxActor = Player(5302);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    ZT_Actor_HeartRateFacts xFacts;
    ASSERT_TRUE(rxN.GetFacts(5302, xFacts));
    EXPECT_FALSE(xFacts.bUsingEquipment);

    rxHands.RequestWeaponFire();
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.IsCurrentFiring(false); }));
    ASSERT_TRUE(rxN.GetFacts(5302, xFacts));
    EXPECT_TRUE(xFacts.bUsingEquipment);

    Actor xBare(Actor::kusClassID, 5309);
    xBare.InitialiseHealth(100.0f);
    ZT_Actor_HeartRateFacts xBareFacts;
    ASSERT_TRUE(rxN.GetFacts(5309, xBareFacts));
    EXPECT_FALSE(xBareFacts.bUsingEquipment);
}

// The HUD handler's emerge permission is the current item's.
TEST_F(ZTHUDEquipmentAnswers, TheEmergePermissionIsTheCurrentItems)
{
    Actor& rxActor = Player(5303);
    EXPECT_EQ(rxActor.GetEquipment(0).CurrentAllowsEmerge(), ZT_Actor_HUDHandler_Neighbours::Get().GetActorFacts(rxActor).bEmergeMoveAllowed);
}

// The player feed's subsonic flag is the ammunition type's: the quiet
// rounds have it, the plain rounds and a weapon not; an unknown hash
// names no item.
TEST_F(ZTHUDEquipmentAnswers, ThePlayerFeedsSubsonicFlagIsTheAmmunitionTypes)
{
    struct Case
    {
        unsigned int uHash;
        bool bFound;
        bool bSubsonic;
    } const axCases[] = {{kuQuiet, true, true}, {kuRounds, true, false}, {kuRifle, true, false}, {0xAC0000FFu, false, false}};
    for (Case const& c : axCases)
    {
        ZT_HUD_PlayerFeedNeighbours::ItemFacts xFacts;
        EXPECT_EQ(c.bFound, ZT_HUD_PlayerFeedNeighbours::Get().GetItemFacts(c.uHash, xFacts)) << std::hex << c.uHash;
        EXPECT_EQ(c.bSubsonic, xFacts.bSubsonicAmmo) << std::hex << c.uHash;
    }
}

// The gauges read the actor's hands: its aiming state, whether the rifle
// is aimed through its scope (and the optic's figures then), and the
// reticule's item facts; an actor without hands gives no reticule facts
// and the idle optics.
TEST_F(ZTHUDEquipmentAnswers, TheGaugesReadTheActorsHands)
{
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    Actor& rxActor = Player(5304);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    struct Case
    {
        unsigned int uAim;
        bool bScoped;
    } const axCases[] = {{0, false}, {2, false}, {3, true}};
    for (Case const& c : axCases)
    {
        rxHands.TakeAim(c.uAim);
        ZT_HUD_GaugeNeighbours::ActorFacts xActor;
        ASSERT_TRUE(rxN.GetActorFacts(5304, xActor));
        EXPECT_EQ(c.uAim, xActor.uAimingState);
        ZT_HUD_GaugeNeighbours::AimingFacts const xAim = rxN.GetAimingFacts(5304);
        EXPECT_EQ(c.bScoped, xAim.bScopedRifle) << c.uAim;
        EXPECT_FALSE(xAim.bBinocularsShown);
        EXPECT_EQ(rxHands.CurrentZoomScale(), xAim.fZoomScale);
        EXPECT_EQ(rxHands.ScopeTypeIndex(), xAim.uScopeTypeIndex);
    }
    ZT_HUD_GaugeNeighbours::ReticuleFacts xReticule;
    ASSERT_TRUE(rxN.GetReticuleFacts(5304, xReticule));
    EXPECT_TRUE(xReticule.bHoldsItem);
    EXPECT_FALSE(xReticule.bOnTurret);
    EXPECT_EQ(100.0f, xReticule.fHealth);
    EXPECT_EQ(rxHands.CurrentSupportsReticle(), xReticule.bItemSupportsReticle);
    EXPECT_EQ(rxHands.CurrentSpread(), xReticule.fSpread);
    EXPECT_EQ(rxHands.CurrentRange(), xReticule.fFirearmRange);

    Actor xBare(Actor::kusClassID, 5308);
    xBare.InitialiseHealth(100.0f);
    EXPECT_FALSE(rxN.GetReticuleFacts(5308, xReticule));
    EXPECT_FALSE(rxN.GetReticuleFacts(5399, xReticule));
    EXPECT_FALSE(rxN.GetAimingFacts(5308).bScopedRifle);
    EXPECT_EQ(0.3f, rxN.GetAimingFacts(5399).fZoomScale);
}

// The weapon readouts' facts: the drawn rifle's clip, the inventory's store
// of its rounds, its clip size and default ammunition; with the grenade in
// the off hand its count; with the rifle put away the last used rifle
// still shows, out of hand (no hand readouts).
TEST_F(ZTHUDEquipmentAnswers, TheWeaponReadoutsReadTheHandsAndInventory)
{
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    ZT_HUD_GaugeNeighbours::WeaponFacts xFacts;
    EXPECT_FALSE(rxN.GetWeaponFacts(5399, xFacts));
    Actor& rxActor = Player(5307, true);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxActor.GetInventory().Get()->DoAddItem(kuRounds, 12, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ASSERT_TRUE(rxN.GetWeaponFacts(5307, xFacts));
    EXPECT_TRUE(xFacts.bInHand);
    EXPECT_TRUE(xFacts.bHasAmmoType);
    EXPECT_EQ(rxHands.CurrentAmmoQuantity(), xFacts.uClip);
    EXPECT_EQ(rxActor.GetInventory().GetItemQuantity(kuRounds), xFacts.uStore);
    EXPECT_LT(0u, xFacts.uStore);
    EXPECT_EQ(5u, xFacts.uMaxClip);
    EXPECT_EQ(kuRifle, xFacts.uWeaponType);
    EXPECT_TRUE(xFacts.bDefaultAmmoType);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMCATEGORY_RIFLE), xFacts.uItemCategory);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMSTATE_HOLD), xFacts.uHandState);
    EXPECT_FALSE(xFacts.bHasOffhand);
    EXPECT_TRUE(xFacts.bHasCurrentType);

    rxHands.SwapOffHandToTypeID(kuGrenade);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.OffHandTypeID() == kuGrenade; }));
    ZT_HUD_GaugeNeighbours::WeaponFacts xOffHand;
    ASSERT_TRUE(rxN.GetWeaponFacts(5307, xOffHand));
    EXPECT_TRUE(xOffHand.bHasOffhand);
    EXPECT_FALSE(xOffHand.bOffhandIsWeapon);
    EXPECT_EQ(2u, xOffHand.uOffhandItems);

    rxHands.StowCurrent(true);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.CurrentType() == nullptr || !rxHands.CurrentType()->GetFirearm(); }));
    ZT_HUD_GaugeNeighbours::WeaponFacts xStowed;
    ASSERT_TRUE(rxN.GetWeaponFacts(5307, xStowed));
    EXPECT_FALSE(xStowed.bInHand);
    EXPECT_EQ(kuRifle, xStowed.uWeaponType);
    EXPECT_EQ(0u, xStowed.uHandState);
}

// The chamber and unlimited-clip readouts are the firearm type's: a bolt
// action chambers after each shot, the infinite-magazine switch is the
// unlimited clip; the fixture's semi-automatic rifle has neither.
TEST_F(ZTHUDEquipmentAnswers, TheChamberAndUnlimitedClipAreTheFirearmTypes)
{
    constexpr unsigned int kuBolt = 0xAC000005u, kuBoltHash = 0x65BA6793u, kuInfiniteMagazineHash = 0xB6010176u;
    Tolva_Blueprint& rxBolt = Firearm(kuBolt, 0, ZT_ITEMCATEGORY_RIFLE);
    Set(rxBolt, kuSemiHash, false);
    Set(rxBolt, kuBoltHash, true);
    Set(rxBolt, kuInfiniteMagazineHash, true);
    ZT_ItemTypeStore::ShutdownStatic();
    ZT_ItemTypeStore::InitialiseStatic();
    Actor& rxActor = Player(5311);
    ZT_HUD_GaugeNeighbours::WeaponFacts xSemi;
    ASSERT_TRUE(ZT_HUD_GaugeNeighbours::Get().GetWeaponFacts(5311, xSemi));
    EXPECT_FALSE(xSemi.bReloadsIntoChamber);
    EXPECT_FALSE(xSemi.bUnlimitedClip);
    EXPECT_FALSE(xSemi.bLaunchCancellable);
    EXPECT_FALSE(xSemi.bPlacementCancellable);

    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    rxActor.GetInventory().Get()->DoAddItem(kuBolt, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    rxHands.SwapOnHandToTypeID(kuBolt);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.CurrentTypeID() == kuBolt && rxHands.CurrentState() == ZT_ITEMSTATE_HOLD; }));
    ZT_HUD_GaugeNeighbours::WeaponFacts xBolt;
    ASSERT_TRUE(ZT_HUD_GaugeNeighbours::Get().GetWeaponFacts(5311, xBolt));
    EXPECT_EQ(kuBolt, xBolt.uWeaponType);
    EXPECT_TRUE(xBolt.bReloadsIntoChamber);
    EXPECT_TRUE(xBolt.bUnlimitedClip);
}

// The killer's weapon is the item type store's type of the hash: its small
// image, long name and whether its inventory slot is above 2 (the pistol's
// slot 2 is not); an unknown or zero hash gives no weapon facts.
TEST_F(ZTHUDEquipmentAnswers, TheKillersWeaponIsTheItemTypeStores)
{
    constexpr unsigned int kuSmallImageHash = 0xD6AA2122u, kuImage = 0xAC0000B1u, kuLantern = 0xAC000030u, kuCarbine = 0xAC000006u;
    Tolva_Blueprint& rxCarbine = Firearm(kuCarbine, 0, ZT_ITEMCATEGORY_RIFLE);
    Set(rxCarbine, kuSmallImageHash, kuImage);
    Set(rxCarbine, kuLongNameHash, kuRifleName);
    Set(zt_equipment_testtypes::ItemType(kuLantern, 9, 0, ZT_ITEMMETATYPE_ACTIVE), kuSmallImageHash, kuImage + 1);
    ZT_ItemTypeStore::ShutdownStatic();
    ZT_ItemTypeStore::InitialiseStatic();
    struct Row
    {
        unsigned int uWeapon;
        bool bKnown;
        unsigned int uImage, uName;
        bool bClassFlag;
    } const axRows[] = {
        {kuCarbine, true, kuImage, kuRifleName, false},
        {kuPistol, true, 0, 0, false},
        {kuLantern, true, kuImage + 1, 0, true},
        {0xAC0000FFu, false, 0, 0, false},
        {0, false, 0, 0, false},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.uWeapon);
        ZT_HUD_EventNeighbours::KillerFacts const xFacts = ZT_HUD_EventNeighbours::Get().GetKillerFacts(12, rxRow.uWeapon);
        EXPECT_EQ(rxRow.bKnown, xFacts.bWeaponKnown);
        EXPECT_EQ(rxRow.uImage, xFacts.uWeaponImageHash);
        EXPECT_EQ(rxRow.uName, xFacts.uWeaponNameStringHash);
        ZT_Actor_HUDEventDisplays::SetKillerInfo(12, rxRow.uWeapon);
        EXPECT_EQ(rxRow.uImage, ZT_Actor_HUDEventDisplays::GetKillerInfo().uWeaponImageHash);
        EXPECT_EQ(rxRow.bClassFlag, ZT_Actor_HUDEventDisplays::GetKillerInfo().bWeaponClass);
    }
    ZT_Actor_HUDEventDisplays::SetKillerInfo(999, 0);
}

// The shooting range reads the local player's inventory slots (the rifle in
// slot 0, the empty hands in the empty slot 1; no local player: no answer) and prints the item
// types' long names (none for a type without one or an unknown hash).
TEST_F(ZTHUDEquipmentAnswers, TheShootingRangeReadsTheSlotsAndNames)
{
    ZT_HUD_ShootingRangeNeighbours& rxN = ZT_HUD_ShootingRangeNeighbours::Get();
    unsigned int uItem = 0xFFu;
    EXPECT_FALSE(rxN.GetPlayerItemInSlot(0, uItem));
    Actor& rxActor = Player(5305);
    ZT_Player xPlayer(1);
    xPlayer.SetActor(5305, &rxActor);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    struct SlotCase
    {
        unsigned int uSlot, uItem;
    } const axSlots[] = {{0, kuRifle}, {1, ZT_Equipment_Interface::kuEmptyHands}, {2, kuPistol}};
    for (SlotCase const& c : axSlots)
    {
        EXPECT_TRUE(rxN.GetPlayerItemInSlot(c.uSlot, uItem)) << c.uSlot;
        EXPECT_EQ(c.uItem, uItem) << c.uSlot;
    }
    ZT_Game_Core::SetLocalPlayer(nullptr);

    ASSERT_TRUE(RifleNamePage());
    wchar_t const* pwcRifle = rxN.GetItemName(kuRifle);
    ASSERT_NE(nullptr, pwcRifle);
    EXPECT_STREQ(L"Long rifle", pwcRifle);
    EXPECT_EQ(nullptr, rxN.GetItemName(kuPistol));
    EXPECT_EQ(nullptr, rxN.GetItemName(0xAC0000FFu));
    EXPECT_EQ(nullptr, rxN.GetItemName(0));
    Tolva_HashedLocalisedText::Shutdown();
}

// The HUD console's item facts and names are the local player's hands: the
// drawn rifle (its category, firearm part, slot and name), then the grenade
// in the off hand (one usage: index 0 is the grenade, index 1 none), then
// empty hands (the last used rifle's slot and name); without a player actor
// no item and no slot.
TEST_F(ZTHUDEquipmentAnswers, TheConsoleReadsThePlayersHands)
{
    ZT_HUD_ConsoleNeighbours& rxN = ZT_HUD_ConsoleNeighbours::Get();
    ZT_HUD_ConsoleNeighbours::ItemFacts xFacts = rxN.GetItemFacts();
    EXPECT_FALSE(xFacts.bHasItem);
    EXPECT_EQ(-1, xFacts.iCurrentOnHandSlot);
    EXPECT_EQ(nullptr, rxN.GetEquippedWeaponName());
    EXPECT_FALSE(rxN.ShowOffHandLargeImage(0));

    ASSERT_TRUE(RifleNamePage());
    Actor& rxActor = Player(5306, true);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    xFacts = rxN.GetItemFacts();
    EXPECT_TRUE(xFacts.bHasItem);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMCATEGORY_RIFLE), xFacts.uCategory);
    EXPECT_TRUE(xFacts.bHasFirearm);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMSTATE_HOLD), xFacts.uOnHandState);
    EXPECT_EQ(0, xFacts.iCurrentOnHandSlot);
    EXPECT_FALSE(xFacts.bHasOffHandType);
    ASSERT_NE(nullptr, rxN.GetEquippedWeaponName());
    EXPECT_STREQ(L"Long rifle", rxN.GetEquippedWeaponName());
    ASSERT_NE(nullptr, rxN.GetOffHandItemName());
    EXPECT_STREQ(L"Long rifle", rxN.GetOffHandItemName());

    rxHands.SwapOffHandToTypeID(kuGrenade);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.OffHandTypeID() == kuGrenade; }));
    xFacts = rxN.GetItemFacts();
    EXPECT_TRUE(xFacts.bHasOffHandType);
    EXPECT_FALSE(xFacts.bOffHandInfinite);
    EXPECT_EQ(1u, xFacts.uOffHandUsageCount);
    EXPECT_FALSE(rxN.ShowOffHandLargeImage(1));

    // Empty hands present no on-hand type: the last used rifle's slot and
    // name stand in.
    rxHands.SwapOnHandToTypeID(ZT_Equipment_Interface::kuEmptyHands);
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.OnHandPerceptType() == nullptr; }));
    EXPECT_EQ(0, rxN.GetItemFacts().iCurrentOnHandSlot);
    ASSERT_NE(nullptr, rxN.GetEquippedWeaponName());
    EXPECT_STREQ(L"Long rifle", rxN.GetEquippedWeaponName());
    Tolva_HashedLocalisedText::Shutdown();
}

// The pickup search's own facts: an actor without hands or a defuse system
// is neutral; the player's hands stop the search and the body check while
// firing; its turret and prone stance are its own.
TEST_F(ZTHUDEquipmentAnswers, ThePickupSearchReadsTheActorAndItsHands)
{
    using Facts = ZT_Actor_Pickups_Neighbours::Facts;
    Actor xBare(Actor::kusClassID, 5319);
    xBare.InitialiseHealth(100.0f);
    Facts xFacts;
    ZT_ClientActor_PickupWorld::ReadOwnFacts(xBare, xFacts);
    EXPECT_FALSE(xFacts.bHasDefuseSystem || xFacts.bOnTurret || xFacts.bProne || xFacts.bReloading || xFacts.bFiring);
    EXPECT_EQ(0u, xFacts.uAimingState);

    Actor& rxActor = Player(5318);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    xFacts = Facts();
    ZT_ClientActor_PickupWorld::ReadOwnFacts(rxActor, xFacts);
    EXPECT_TRUE(xFacts.bHasDefuseSystem);
    EXPECT_FALSE(xFacts.bFiring || xFacts.bReloading || xFacts.bThrowing || xFacts.bScopeOrBinoculars || xFacts.bUsingMedkit);
    EXPECT_EQ(0u, xFacts.uOffHandState);
    ZT_Actor_MoveTestsHandler const xTests;
    EXPECT_FALSE(ZT_ClientActor_PickupWorld::GetBodyCheckFacts(rxActor, xTests).bFiring);

    rxHands.RequestWeaponFire();
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.IsCurrentFiring(false); }));
    ZT_ClientActor_PickupWorld::ReadOwnFacts(rxActor, xFacts);
    EXPECT_TRUE(xFacts.bFiring);
    EXPECT_TRUE(ZT_ClientActor_PickupWorld::GetBodyCheckFacts(rxActor, xTests).bFiring);
    rxActor.SetMountedTurret(7700);
    rxActor.SetStance(static_cast<unsigned int>(ZT_ACTORSTANCE_PRONE));
    ZT_ClientActor_PickupWorld::ReadOwnFacts(rxActor, xFacts);
    EXPECT_TRUE(xFacts.bOnTurret);
    EXPECT_TRUE(xFacts.bProne);
    rxActor.SetMountedTurret(999);
}

// The body rig's item facts: neutral without hands; a held rifle is not in
// use and aims through no optic; a firing one is in use.
TEST_F(ZTHUDEquipmentAnswers, TheBodyRigReadsTheCurrentItem)
{
    Actor& rxActor = Player(5317);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    ZT_BodyRig_Facts xFacts;
    ZT_BodyRig_Neighbours::GatherItemFacts(Actor(Actor::kusClassID, 5316).GetEquipment(0), xFacts);
    EXPECT_FALSE(xFacts.bUsingItem || xFacts.bItemAimingVisible || xFacts.bThrowReady || xFacts.bItemInterruptsTurns);
    ZT_BodyRig_Neighbours::GatherItemFacts(rxHands, xFacts);
    EXPECT_FALSE(xFacts.bUsingItem || xFacts.bScope || xFacts.bBinoculars || xFacts.bThrowReady);
    EXPECT_EQ(rxHands.CurrentInteruptsTurns(), xFacts.bItemInterruptsTurns);
    rxHands.RequestWeaponFire();
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.IsCurrentFiring(false); }));
    ZT_BodyRig_Neighbours::GatherItemFacts(rxHands, xFacts);
    EXPECT_TRUE(xFacts.bUsingItem);
    EXPECT_EQ(rxHands.CurrentRecoilBounce(), xFacts.fRecoilBounce);
}

// The AI's snapshot of an actor takes the item in hand's category and
// shows it aiming visibly once its aim shows; without hands neither.
TEST_F(ZTHUDEquipmentAnswers, TheAISnapshotTakesTheItemInHand)
{
    using Table = ZT_Collection_ProxyEntityTable;
    Actor xBare(Actor::kusClassID, 5315);
    EXPECT_EQ(0u, Table::ItemCategoryInHand(xBare));
    EXPECT_FALSE(Table::IsAimingVisibly(xBare));

    Actor& rxActor = Player(5314);
    ZT_Equipment_Interface& rxHands = rxActor.GetEquipment(0);
    EXPECT_EQ(static_cast<unsigned int>(ZT_ITEMCATEGORY_RIFLE), Table::ItemCategoryInHand(rxActor));
    EXPECT_FALSE(Table::IsAimingVisibly(rxActor)) << "held, not aimed";
    rxHands.TakeAim(static_cast<unsigned int>(ZT_AIMINGSTATE_FROM_HIP));
    ASSERT_TRUE(Settle(rxHands, [&] { return rxHands.CurrentAimingStateVisible(false) != 0; }));
    EXPECT_TRUE(Table::IsAimingVisibly(rxActor));
}

// The input adapter's slot skipping and bullet drop are the current game's
// settings: without sub-machine guns slot 1 is passed over, except in the
// overwatch mode; bullet drop follows its setting.
TEST(ZTEquipmentInputSettings, SlotSkippingAndBulletDropAreTheGamesSettings)
{
    NoControls const xInput;
    ZT_Game_Settings const xSaved = ZT_Settings::s_xGame;
    struct Case
    {
        unsigned int uMode;
        bool bSMGs, bBulletDrop, bSkips;
    } const axCases[] = {{0, true, true, false}, {0, false, false, true}, {3, false, true, false}, {16, false, true, true}};
    for (Case const& c : axCases)
    {
        ZT_Settings::s_xGame.m_uGameMode = c.uMode;
        ZT_Settings::s_xGame.m_bSMGs = c.bSMGs;
        ZT_Settings::s_xGame.m_bBulletDrop = c.bBulletDrop;
        EXPECT_EQ(c.bSkips, xInput.SkipsSlotOne()) << c.uMode << c.bSMGs;
        EXPECT_EQ(c.bBulletDrop, xInput.BulletDropOn()) << c.uMode;
    }
    ZT_Settings::s_xGame = xSaved;
}

// In overwatch the local player's player-info slot decides: the player in
// slot 0 passes slot 1 over; the radial menu reads the same slot.
// The HUD console's player information is the local player's client info:
// its player triangulation (not the last known position's), its special
// items by their item types' names (none for a type without one or past the
// list), and the mission-complete page reads its team; nothing without it.
TEST_F(ZTHUDEquipmentAnswers, TheConsoleReadsTheLocalPlayerInfosTriangulationAndSpecialItems)
{
    ZT_HUD_ConsoleNeighbours& rxN = ZT_HUD_ConsoleNeighbours::Get();
    ZT_FrontEnd_SPMenus_Neighbours const xMenus;
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Player xPlayer(14091);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    unsigned int uTeam = 7;
    EXPECT_EQ(0, rxN.GetTriangulationPercentage());
    EXPECT_EQ(0u, rxN.GetSpecialItemCount());
    EXPECT_EQ(nullptr, rxN.GetSpecialItemName(0));
    EXPECT_FALSE(xMenus.GetLocalPlayerInfoTeam(uTeam));

    ASSERT_TRUE(RifleNamePage());
    auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(xPlayer.GetPlayerGuid());
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_iDetectionFirst = 90;
    xUpdate.m_iDetectionLevel = 40;
    pxInfo->ProcessClientUpdate(xUpdate, 0.0f);
    pxInfo->AddSpecialItem(kuRifle, false);
    pxInfo->AddSpecialItem(kuPistol, false);
    pxInfo->SetMultiplayerTeam(1);
    EXPECT_EQ(40, rxN.GetTriangulationPercentage());
    EXPECT_EQ(2u, rxN.GetSpecialItemCount());
    ASSERT_NE(nullptr, rxN.GetSpecialItemName(0));
    EXPECT_STREQ(L"Long rifle", rxN.GetSpecialItemName(0));
    EXPECT_EQ(nullptr, rxN.GetSpecialItemName(1)); // the pistol has no name
    EXPECT_EQ(nullptr, rxN.GetSpecialItemName(2));
    EXPECT_TRUE(xMenus.GetLocalPlayerInfoTeam(uTeam));
    EXPECT_EQ(1u, uTeam);
    delete pxInfo;
    ZT_Game_Core::SetLocalPlayer(pxWas);
    Tolva_HashedLocalisedText::Shutdown();
}

TEST(ZTEquipmentInputSettings, OverwatchSlotSkippingAndTheRadialMenusSlotAreTheLocalPlayerInfos)
{
    NoControls const xInput;
    ZT_Actor_RadialMenu_Neighbours xRadial;
    ZT_Game_Settings const xSaved = ZT_Settings::s_xGame;
    ZT_Settings::s_xGame.m_uGameMode = 3;
    ZT_Player* const pxWas = ZT_Game_Core::GetLocalPlayer();
    ZT_Player xPlayer(14090);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_FALSE(xInput.SkipsSlotOne()) << "no player info";
    EXPECT_EQ(0u, xRadial.GetLocalPlayerSlot());
    auto* const pxInfo = new ZT_ClientEntity_PlayerInfo(xPlayer.GetPlayerGuid());
    for (unsigned int const uSlot : {0u, 1u})
    {
        pxInfo->SetPlayerSlot(uSlot);
        EXPECT_EQ(uSlot == 0, xInput.SkipsSlotOne()) << uSlot;
        EXPECT_EQ(uSlot, xRadial.GetLocalPlayerSlot());
    }
    delete pxInfo;
    ZT_Game_Core::SetLocalPlayer(pxWas);
    ZT_Settings::s_xGame = xSaved;
}
} // namespace zt_hud_equipmentanswers_test
