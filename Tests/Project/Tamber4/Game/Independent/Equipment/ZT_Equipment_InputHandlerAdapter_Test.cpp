/*
 * Drives the player's equipment through its input adapter and checks what the adapter asks for.
 * Press puts a set of controls into the fake Controls and calls ProcessInput; the adapter reads
 * them back through ControlValue and turns them into swaps, aiming, zoom, firing, reloads and
 * off-hand use on the equipment. Tests then look at the requested state, the pending swaps, the
 * adapter's own flags and the triggers that Controls recorded. The fakes are installed through
 * static setters, so they must be in place before Hold creates an inventory and equipment, and
 * removed before the fixture dies. Swaps take further updates to finish, which Draw runs.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Input/Tolva_Input.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace zt_equipment_input_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using A = ZT_Equipment_InputHandlerAdapter;

constexpr unsigned int kuRifle = 0xAA000001u, kuSmg = 0xAA000002u, kuPistol = 0xAA000003u, kuScoped = 0xAA000004u;
constexpr unsigned int kuBinoculars = 0xAA000005u, kuAuto = 0xAA000006u, kuGrenade = 0xAA000007u, kuRounds = 0xAA000010u;
constexpr unsigned int kuSmoke = 0xAA000008u, kuOffHandHash = 0xA3B01E5Eu;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMaxQuantityHash = 0xBCE50C5Du;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuFullHash = 0x8FE95429u;

// The controls pressed and what the player's world answers.
struct Controls final : ZT_Equipment_InputNeighbours
{
    // Answers true for every entity, so the plain owner object made by the fixture counts as
    // having an actor.
    bool HasActor(ZT_ClientEntity_PhysicalObject const*) const override { return true; }
    // A control is either fully pressed or at rest. The player number is ignored, which is enough
    // for the single owner used here.
    float ControlValue(unsigned int, unsigned int uAction) const override { return m_xPressed.count(uAction) ? 1.0f : 0.0f; }
    float ActionValue(unsigned int, unsigned int) const override { return 0.0f; }
    bool IsInputBlocked(unsigned int) const override { return m_bBlocked; }
    unsigned int TraversalState(unsigned int) const override { return 0; }
    bool IsIncapacitated(unsigned int) const override { return false; }
    bool SkipsSlotOne() const override { return m_bSkipSlotOne; }
    bool BulletDropOn() const override { return true; }
    bool IsBulletCamActive() const override { return false; }
    bool ReloadPromptShown() const override { return m_bPrompt; }
    void TriggerAction(unsigned int uHash) const override { m_auTriggers.push_back(uHash); }
    void ReportItemChoice(unsigned int uCategory) const override { m_auChoices.push_back(uCategory); }
    std::set<unsigned int> m_xPressed;
    bool m_bBlocked = false;
    bool m_bSkipSlotOne = false;
    bool m_bPrompt = false;
    // The reporting calls are const in the interface, so the records they append to have to be
    // mutable. They are never cleared by Press; a test that repeats a scenario clears them itself.
    mutable std::vector<unsigned int> m_auTriggers;
    mutable std::vector<unsigned int> m_auChoices;
};

// An owner in full health who is neither climbing nor down, so a refused request in these tests
// comes from the input rules and not from the owner.
struct Owner final : ZT_Equipment_Neighbours
{
    bool IsOwnerInTraversal(ZT_Equipment_System const&) const override { return false; }
    bool IsOwnerIncapacitated(ZT_Equipment_System const&) const override { return false; }
    float OwnerHealth(ZT_Equipment_System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const&) const override { return nullptr; }
};

// Counts what reaches a scope.
struct Optics
{
    unsigned int m_uZoomIn = 0, m_uZoomOut = 0, m_uRangeUp = 0, m_uRangeDown = 0;
};

// Stands in for the scope part of an item. The counts are kept outside it, by reference, so they
// can be read without reaching into the item and outlive it.
struct Optical final : ZT_ActiveItem_Part
{
    Optical(ZT_ActiveItem& rxItem, Optics& rxOptics) : ZT_ActiveItem_Part(rxItem, KIND_OPTICAL), m_rxOptics(rxOptics) {}
    void ZoomIn() override { ++m_rxOptics.m_uZoomIn; }
    void ZoomOut() override { ++m_rxOptics.m_uZoomOut; }
    void IncreaseRangeAdjustment() override { ++m_rxOptics.m_uRangeUp; }
    void DecreaseRangeAdjustment() override { ++m_rxOptics.m_uRangeDown; }
    Optics& m_rxOptics;
};

// The local player may reload; scopes count what reaches them.
struct ItemWorld final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Part> CreatePart(ZT_ActiveItem& rxItem, unsigned int uKind) const override
    {
        // Only the optical part is replaced; other kinds come from the base class, so firearms
        // behave as real ones.
        if (uKind == ZT_ActiveItem_Part::KIND_OPTICAL)
            return std::make_unique<Optical>(rxItem, m_xOptics);
        return ZT_ActiveItem_Neighbours::CreatePart(rxItem, uKind);
    }
    // CreatePart is const but the parts it makes write to these counts, hence mutable.
    mutable Optics m_xOptics;
    bool LocalPlayerMayReload(bool& rbMay) const override
    {
        rbMay = true;
        return true;
    }
    // With automatic reloading off, a reload request can only come from the reload control, which
    // ReloadCooldown relies on after emptying the magazine.
    bool AutomaticReloadOn() const override { return false; }
};

class ZT_EquipmentInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This is the time step a frame sees: a cooldown drops by 0.05 seconds with every Press.
        Tolva_TimersTestAccess::SetGameTime(0.05f);
        // The ammunition that Firearm names as the default for every weapon. The limit of 200
        // leaves room for the 50 spare rounds ReloadCooldown adds.
        Set(Type(kuRounds, 7, 0, 0, ZT_ITEMMETATYPE_AMMO), kuMaxQuantityHash, 200);
        Firearm(kuRifle, 0, kuSemiHash, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMCATEGORY_RIFLE);
        Firearm(kuSmg, 1, kuFullHash, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMCATEGORY_SMG);
        Firearm(kuPistol, 2, kuSemiHash, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMCATEGORY_PISTOL);
        Firearm(kuScoped, 0, kuSemiHash, ZT_ITEMCOMPONENT_FIREARM | ZT_ITEMCOMPONENT_OPTICAL, ZT_ITEMCATEGORY_RIFLE);
        Firearm(kuAuto, 0, kuFullHash, ZT_ITEMCOMPONENT_FIREARM, ZT_ITEMCATEGORY_RIFLE);
        Type(kuBinoculars, 4, ZT_ITEMCOMPONENT_OPTICAL, ZT_ITEMCATEGORY_BINOCULARS);
        // Both share slot 8 and the grenade category, so stepping from one to the other changes
        // the item but not the category reported.
        for (unsigned int uType : {kuGrenade, kuSmoke})
        {
            Tolva_Blueprint& rxThrown = Type(uType, 8, ZT_ITEMCOMPONENT_THROWABLE, ZT_ITEMCATEGORY_GRENADE);
            Set(rxThrown, kuMaxQuantityHash, 3);
            Set(rxThrown, kuOffHandHash, true);
        }
        // The blueprints are all registered by now. Tests choose among these types and add none of
        // their own once the store has started.
        Store::InitialiseStatic();
        ZT_Equipment_InputNeighbours::Set(&m_xControls);
        ZT_Equipment_System::SetNeighbours(&m_xOwnerWorld);
        ZT_ActiveItem::SetNeighbours(&m_xItemWorld);
    }
    void TearDown() override
    {
        // Equipment goes before the inventory it was created from. Tests that loop over cases have
        // already shut both down, so these calls must also work a second time.
        m_xEquipment.Shutdown();
        m_xInventory.Shutdown();
        // The static pointers refer to members of this fixture and would dangle once it is
        // destroyed.
        ZT_Equipment_InputNeighbours::Set(nullptr);
        ZT_Equipment_System::SetNeighbours(nullptr);
        ZT_ActiveItem::SetNeighbours(nullptr);
        // The store is shut down while the blueprints its types were built from still exist.
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iSlot, int iComponents, int iCategory,
                                 int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
    {
        // Slot, components and meta type go through the shared helper; the category is added here
        // because the adapter's choices and the weapon defaults depend on it.
        Tolva_Blueprint& rxBP = zt_equipment_testtypes::ItemType(uHash, iSlot, iComponents, iMetaType);
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        return rxBP;
    }
    static void Firearm(unsigned int uHash, int iSlot, unsigned int uAction, int iComponents, int iCategory)
    {
        Tolva_Blueprint& rxBP = Type(uHash, iSlot, iComponents, iCategory);
        // uAction is the hash of the fire-mode property to switch on, kuSemiHash or kuFullHash.
        // Every firearm gets a magazine of 5 and the shared rounds.
        Set(rxBP, kuMagazineHash, 5);
        Set(rxBP, kuDefaultAmmoHash, kuRounds);
        Set(rxBP, uAction, true);
    }
    // A player's client master copy holding the given weapons, uHeld in hand.
    void Hold(std::initializer_list<unsigned int> auTypes, unsigned int uHeld)
    {
        // The order matters: the inventory is filled before the equipment is created on it, and
        // the equipment is initialised before anything is drawn. Passing true makes this the
        // master copy, without which there would be no input adapter.
        m_xInventory.CreateNew(m_xOwner, true);
        m_xInventory.Get()->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        for (unsigned int uType : auTypes)
            m_xInventory.Get()->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        m_xEquipment.CreateNew(m_xOwner, m_xInventory, 0);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(m_xEquipment.GetInputAdapter(), nullptr);
        ASSERT_TRUE(m_xEquipment.Initialise(true));
        Draw(uHeld);
    }
    void Draw(unsigned int uType)
    {
        m_xEquipment.SwapOnHandToTypeID(uType);
        // A swap runs over several updates, so frames are run until the item is in hand and at
        // rest. The limit of 12 keeps a swap that never ends from hanging the test; the checks
        // below then report it.
        for (unsigned int u = 0; u < 12 && !(m_xEquipment.CurrentTypeID() == uType && m_xEquipment.CurrentState() == ZT_ITEMSTATE_HOLD); ++u)
        {
            m_xEquipment.ThreadedUpdate();
            m_xEquipment.Update();
        }
        ASSERT_EQ(m_xEquipment.CurrentTypeID(), uType);
        ASSERT_EQ(m_xEquipment.CurrentState(), ZT_ITEMSTATE_HOLD);
    }
    // One frame with these controls pressed.
    void Press(std::initializer_list<unsigned int> auActions)
    {
        // The set is replaced, not added to, so a control left out of the list counts as released
        // in this frame. To keep one held, name it again in the next Press.
        m_xControls.m_xPressed = auActions;
        m_xEquipment.ProcessInput();
    }
    // Valid only after Hold and until the equipment is shut down.
    A& Adapter() { return *m_xEquipment.GetInputAdapter(); }

    // Members are destroyed in reverse order: equipment first, then inventory and owner, and the
    // fakes they call last.
    Controls m_xControls;
    Owner m_xOwnerWorld;
    ItemWorld m_xItemWorld;
    ZT_ClientEntity_PhysicalObject m_xOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4900u};
    ZT_Inventory_Interface m_xInventory;
    ZT_Equipment_Interface m_xEquipment;
};

// The hold control sets the switch while it changes; otherwise the toggle
// control flips it.
TEST(ZT_EquipmentHoldAndToggle, Steps)
{
    // The steps share one helper, so their order matters. In step 2 the toggle switches the state
    // off although the hold control is still down, because the hold did not change. In step 7 both
    // arrive at once; the hold has just changed, so it decides and the toggle is ignored.
    struct Step
    {
        bool m_bHeld, m_bToggle, m_bState;
    } const axSteps[] = {
        {false, false, false}, {true, false, true}, {true, true, false},  {false, false, false},
        {false, true, true},   {false, false, true}, {false, true, false}, {true, true, true},
    };
    ZT_Equipment_HoldAndToggleHelper xSwitch;
    for (unsigned int u = 0; u < sizeof(axSteps) / sizeof(axSteps[0]); ++u)
    {
        xSwitch.Update(axSteps[u].m_bHeld, axSteps[u].m_bToggle);
        EXPECT_EQ(xSwitch.m_bState, axSteps[u].m_bState) << "step " << u;
    }
}

// By default the device kind is the engine's last input device type
// (0 keyboard and mouse, 1 and 3 touch, 2 a pad); the scope-switch flag of
// an owner without an input handler stays clear.
TEST(ZT_EquipmentInputDevice, TheLastInputDeviceTypeDecidesTouchOrKeyboardAndMouse)
{
    struct Case
    {
        unsigned int uDevice;
        bool bTouch, bKeyboardAndMouse;
    } const axCases[] = {{0, false, true}, {1, true, false}, {2, false, false}, {3, true, false}};
    // No fixture has installed a fake here, so this is the default implementation.
    ZT_Equipment_InputNeighbours const& rxN = ZT_Equipment_InputNeighbours::Get();
    for (Case const& c : axCases)
    {
        Tolva_Input::SetLastInputDeviceType(c.uDevice);
        EXPECT_EQ(c.bTouch, rxN.IsTouchDevice()) << c.uDevice;
        EXPECT_EQ(c.bKeyboardAndMouse, rxN.IsKeyboardAndMouse()) << c.uDevice;
    }
    // The device type is global to the input system and is put back for later tests.
    Tolva_Input::Test_Reset();
    rxN.SetScopeSwitchFlag(7777, true);
    EXPECT_FALSE(rxN.GetScopeSwitchFlag(7777));
}

// Only a client's master copy gets the adapter, and blocked input does
// nothing.
TEST_F(ZT_EquipmentInputTest, MadeForTheClientMasterOnly)
{
    // Made with false, so this is not a master copy; its equipment has no adapter and refuses
    // input.
    ZT_Inventory_Interface xCopyInventory;
    xCopyInventory.CreateNew(m_xOwner, false);
    ZT_Equipment_Interface xCopy;
    xCopy.CreateNew(m_xOwner, xCopyInventory, 0);
    EXPECT_EQ(xCopy.GetInputAdapter(), nullptr);
    EXPECT_FALSE(xCopy.CanProcessInput());

    Hold({kuRifle, kuPistol}, kuRifle);
    EXPECT_TRUE(m_xEquipment.CanProcessInput());
    m_xControls.m_bBlocked = true;
    EXPECT_FALSE(m_xEquipment.CanProcessInput());
    // Press calls ProcessInput without asking CanProcessInput first, so the block has to hold
    // inside ProcessInput too.
    Press({A::kSlot2});
    EXPECT_FALSE(m_xEquipment.IsSwappingOnHandTo(kuPistol));
}

// Slot controls choose the weapon of a slot; next and previous stop at the
// ends and pass over slot 1 when the game has no sub-machine guns.
TEST_F(ZT_EquipmentInputTest, WeaponSlots)
{
    struct Case
    {
        unsigned int m_uHeld;
        unsigned int m_uAction;
        bool m_bSkipOne;
        unsigned int m_uTarget; // 0: no swap
    } const axCases[] = {
        {kuRifle, A::kSlot2, false, kuPistol},      {kuRifle, A::kSlot1, false, kuSmg},
        {kuPistol, A::kWeaponNext, false, 0},       {kuRifle, A::kWeaponPrev, false, 0},
        {kuRifle, A::kWeaponNext, false, kuSmg},    {kuRifle, A::kWeaponNext, true, kuPistol},
        {kuPistol, A::kWeaponPrev, true, kuRifle},  {kuPistol, A::kWeaponPrev, false, kuSmg},
    };
    for (Case const& rxCase : axCases)
    {
        // Everything is made anew for each case, since a swap still pending from the last one
        // would spoil the next.
        Hold({kuRifle, kuSmg, kuPistol}, rxCase.m_uHeld);
        m_xControls.m_bSkipSlotOne = rxCase.m_bSkipOne;
        Press({rxCase.m_uAction});
        // All three types are checked, so a swap to the wrong weapon fails as well. A target of 0
        // matches none of them and so demands that no swap is pending.
        for (unsigned int uType : {kuRifle, kuSmg, kuPistol})
            EXPECT_EQ(m_xEquipment.IsSwappingOnHandTo(uType), uType == rxCase.m_uTarget)
                << std::hex << rxCase.m_uHeld << " action " << std::dec << rxCase.m_uAction;
        m_xEquipment.Shutdown();
        m_xInventory.Shutdown();
    }
}

// Scoped in with an optical weapon the slot controls do nothing; released
// from the scope they swap. Zoom works only while scoped in.
TEST_F(ZT_EquipmentInputTest, ScopeLocksSlotsAndEnablesZoom)
{
    Hold({kuScoped, kuPistol}, kuScoped);
    Press({A::kZoomInTap});
    EXPECT_TRUE(m_xControls.m_auTriggers.empty()) << "no zoom outside the scope";
    // Scope and slot arrive in the same frame, and the slot must already be refused: aiming has to
    // be settled before the slot controls are looked at.
    Press({A::kScopeHold, A::kSlot2});
    EXPECT_TRUE(Adapter().IsScoped());
    EXPECT_FALSE(m_xEquipment.IsSwappingOnHandTo(kuPistol));
    // Aiming state 3 is the view through optics; the pistol in the restored-aim test uses 2 for
    // its sights, and 0 is no aim.
    EXPECT_EQ(m_xEquipment.CurrentAimingState(), 3u);
    Press({A::kScopeHold, A::kZoomInTap});
    EXPECT_EQ(m_xControls.m_auTriggers, std::vector<unsigned int>{A::kuTriggerZoomIn});
    // Zoom and range are independent, so both must get through in a single frame.
    Press({A::kScopeHold, A::kZoomOutTap, A::kRangeUp});
    Press({A::kScopeHold, A::kRangeDown});
    Optics const& rxOptics = m_xItemWorld.m_xOptics;
    EXPECT_EQ(rxOptics.m_uZoomIn, 1u);
    EXPECT_EQ(rxOptics.m_uZoomOut, 1u);
    EXPECT_EQ(rxOptics.m_uRangeUp, 1u);
    EXPECT_EQ(rxOptics.m_uRangeDown, 1u);
    // Leaving the scope control out releases it, and the swap is accepted in that same frame.
    Press({A::kSlot2});
    EXPECT_FALSE(Adapter().IsScoped());
    EXPECT_TRUE(m_xEquipment.IsSwappingOnHandTo(kuPistol));
}

// A copy that already aims when its input starts (a player restored from a
// checkpoint looking through the scope or down the sights) goes on aiming
// with no control pressed; the next toggle ends the aim rather than
// starting it.
TEST_F(ZT_EquipmentInputTest, ARestoredAimGoesOnUntilToggledOff)
{
    struct Case
    {
        unsigned int uType;
        unsigned int uAim;
        unsigned int uToggle;
    } const axCases[] = {{kuPistol, 2u, A::kScopeToggle}, {kuScoped, 3u, A::kScopeToggle}};
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.uAim);
        Hold({kuScoped, kuPistol}, c.uType);
        // Hold may have stopped early on a failed ASSERT, leaving no adapter to use below.
        if (HasFatalFailure())
            return;
        // Aims the equipment directly, without the adapter, as a restored player would be.
        m_xEquipment.TakeAim(c.uAim);
        // On this first frame the adapter must take over the aim it finds. If its switches started
        // off, the aim would drop here, and the toggle below would turn it on instead of off.
        Press({});
        EXPECT_EQ(m_xEquipment.CurrentAimingState(), c.uAim);
        EXPECT_EQ(Adapter().IsScoped() || Adapter().IsAiming(), true);
        Press({c.uToggle});
        Press({});
        EXPECT_EQ(m_xEquipment.CurrentAimingState(), 0u);
        m_xEquipment.Shutdown();
        m_xInventory.Shutdown();
    }
}

// With binoculars in hand the scope control goes back to the last weapon.
TEST_F(ZT_EquipmentInputTest, BinocularsScopeReturnsToTheWeapon)
{
    Hold({kuRifle, kuBinoculars}, kuRifle);
    Press({A::kBinoculars});
    ASSERT_TRUE(m_xEquipment.IsSwappingOnHandTo(kuBinoculars));
    // Press only started the swap; this runs it to the end so that the binoculars are really in
    // hand.
    Draw(kuBinoculars);
    Press({});
    EXPECT_EQ(m_xEquipment.CurrentAimingState(), 3u) << "binoculars in hand look through their optics";
    // With a scoped weapon this control would aim. Here it starts a swap back to the rifle, which
    // the adapter must have remembered.
    Press({A::kScopeHold});
    EXPECT_TRUE(m_xEquipment.IsSwappingOnHandTo(kuRifle));
}

// A single-shot weapon fires once a press; an automatic one asks again while
// held; releasing the trigger clears the latch.
TEST_F(ZT_EquipmentInputTest, FireLatch)
{
    for (unsigned int uType : {kuRifle, kuAuto})
    {
        Hold({uType}, uType);
        bool const bAutomatic = uType == kuAuto;
        Press({A::kFireA});
        EXPECT_EQ(m_xEquipment.RequestedState(), ZT_ITEMSTATE_FIRE);
        EXPECT_TRUE(Adapter().GetFireLatch());
        EXPECT_EQ(m_xControls.m_auTriggers, std::vector<unsigned int>{A::kuTriggerFire}) << "once a press";
        // Withdraws the fire request while the trigger stays pressed, so the next frame shows
        // whether the adapter asks again.
        m_xEquipment.RequestWeaponIdle();
        Press({A::kFireA});
        // The rifle's latch is still set and blocks a second request, leaving HOLD; the automatic
        // weapon goes back to FIRE.
        EXPECT_EQ(m_xEquipment.RequestedState(), bAutomatic ? ZT_ITEMSTATE_FIRE : ZT_ITEMSTATE_HOLD) << std::hex << uType;
        Press({});
        EXPECT_FALSE(Adapter().GetFireLatch());
        m_xEquipment.RequestWeaponIdle();
        // Uses the second fire control, which must work just like the first once the latch is
        // clear.
        Press({A::kFireB});
        EXPECT_EQ(m_xEquipment.RequestedState(), ZT_ITEMSTATE_FIRE) << "a new press fires again";
        // Controls outlives the weapon; without this the second weapon would find two fire
        // triggers where one is expected.
        m_xControls.m_auTriggers.clear();
        m_xEquipment.Shutdown();
        m_xInventory.Shutdown();
    }
}

// Reload waits out the cooldown a HUD prompt on the reload button sets
// (0.3 s, 0.1 s after a cancelled off-hand use); the game time counts it
// down.
TEST_F(ZT_EquipmentInputTest, ReloadCooldown)
{
    Hold({kuRifle, kuGrenade}, kuRifle);
    m_xInventory.Get()->DoAddItem(kuRounds, 50, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    // A full magazine would leave nothing to reload. Emptying it, with the spare rounds above,
    // makes CanReload true, so a refusal below can only be due to the cooldown.
    dynamic_cast<ZT_ActiveItem*>(m_xInventory.Get()->GetActiveItem(kuRifle, false))->GetFirearm()->SetMagazineRounds(-1, 0);
    m_xEquipment.SwapOffHandToTypeID(kuGrenade);
    m_xEquipment.Update();
    ASSERT_EQ(m_xEquipment.OffHandTypeID(), kuGrenade);
    ASSERT_TRUE(m_xEquipment.CanReload());
    m_xControls.m_bPrompt = true;
    Press({});
    // The prompt frame both sets the cooldown and counts it down once: 0.3 - 0.05 = 0.25.
    EXPECT_FLOAT_EQ(Adapter().GetCooldown(), A::kfPromptCooldown - 0.05f);
    m_xControls.m_bPrompt = false;
    // Starts at 1 because the prompt frame has already passed. About five more frames bring 0.25
    // down to zero; the limit of 10 allows for rounding and stops the loop if the cooldown never
    // ends.
    unsigned int uFrames = 1;
    for (; uFrames < 10 && Adapter().GetCooldown() > 0.0f; ++uFrames)
    {
        Press({A::kReload});
        // This holds even in the frame that brings the cooldown to zero; the reload is accepted
        // one frame later.
        EXPECT_EQ(m_xEquipment.RequestedState(), ZT_ITEMSTATE_HOLD) << "refused while cooling down";
    }
    EXPECT_GE(uFrames * 0.05f, A::kfPromptCooldown - 1e-4f);
    // The control has been down since the loop began, so a held reload control works once the
    // cooldown is over, with no fresh press.
    Press({A::kReload});
    EXPECT_EQ(m_xEquipment.RequestedState(), ZT_ITEMSTATE_RELOAD);
}

// The next-item control takes the next off-hand item and reports its
// category; a new off-hand item is taken up while the use control rests;
// scoped in, the use control does nothing.
TEST_F(ZT_EquipmentInputTest, OffHandChoiceAndUse)
{
    Hold({kuScoped, kuGrenade, kuSmoke}, kuScoped);
    m_xEquipment.SwapOffHandToTypeID(kuGrenade);
    m_xEquipment.Update();
    ASSERT_EQ(m_xEquipment.OffHandTypeID(), kuGrenade);
    Press({A::kItemNext});
    // The adapter only asks for the swap; this update carries it out.
    m_xEquipment.Update();
    EXPECT_EQ(m_xEquipment.OffHandTypeID(), kuSmoke);
    EXPECT_EQ(m_xControls.m_auChoices, std::vector<unsigned int>{ZT_ITEMCATEGORY_GRENADE});
    // A frame with the use control at rest, in which the adapter takes up the new off-hand item
    // before it can be used.
    Press({});
    Press({A::kScopeHold, A::kUseHold});
    EXPECT_FALSE(Adapter().IsUseHeld());
    // The use control was already down in the scoped frame. Letting go of the scope is enough for
    // it to count, without pressing it again.
    Press({A::kUseHold});
    EXPECT_TRUE(Adapter().IsUseHeld());
    Press({});
    EXPECT_FALSE(Adapter().IsUseHeld());
}
} // namespace zt_equipment_input_test
