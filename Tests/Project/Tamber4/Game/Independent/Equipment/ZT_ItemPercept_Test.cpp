/*
 * Checks how a client-side item percept turns animation flags, item states and displayed shots
 * into models, sounds, effects, trails and impacts. The fixture registers blueprints, builds the
 * item type store from them, and installs a recording world that the percept calls in place of the
 * game. A test makes an item through an inventory, drives the item's percept directly and then
 * reads what the world recorded. Blueprints must exist before the store is initialised, and the
 * inventory must go before the world is uninstalled, because a dying percept still reports the
 * models it destroys. The last two tests call the default world directly instead of the recording
 * one.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_AttachmentManager.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Project/Tamber4/Game/Independent/Equipment/ZT_ItemType_TestBlueprint.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace zt_itempercept_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using P = ZT_ItemPercept;

// Item types share the 0xA9 prefix, the resources a blueprint names (markers, shakes, flashes,
// trails) use 0xC0 and fire sounds use 0xB0, so a failed comparison shows at once which kind of
// value turned up in the wrong place.
constexpr unsigned int kuRifle = 0xA9000001u, kuAuto = 0xA9000002u, kuRevolver = 0xA9000003u;
constexpr unsigned int kuRounds = 0xA9000010u, kuMagazine = 0xA9000011u;
constexpr unsigned int kuMagazineHash = 0xA3476A93u, kuDefaultAmmoHash = 0xDA90BA63u, kuMagazineTypeHash = 0xA34819CCu;
constexpr unsigned int kuSemiHash = 0x2E8CBEF5u, kuFullHash = 0x8FE95429u, kuRevolverHash = 0x3A10FA6Bu;
constexpr unsigned int kuModelHash = 0x3D3DF33Du, kuCasingsAtReloadHash = 0xF70981BCu;
constexpr unsigned int kuCasingMarkerHash = 0x8C8FC51Au, kuCasingMarker = 0xC0000001u;
constexpr unsigned int kuShakeHash = 0x88575979u, kuShake = 0xC0000002u, kuFlashHash = 0xD1880B7Bu, kuFlash = 0xC0000003u;
constexpr unsigned int kuWhizzSoundHash = 0xBE0CC6EAu, kuWhizzRadiusHash = 0xAC63D7EBu, kuWhizzSound = 0xC0000004u;
constexpr unsigned int kuTrailHash = 0x35BA195Au, kuTrail = 0xC0000005u, kuMarkerPointHash = 0x0E875596u;
// The eight fire sound parameters (index master x 4 + silenced x 2 + dry).
constexpr unsigned int kauFireSoundHashes[8] = {0x0A4D6A3Du, 0xE6DF964Eu, 0x7DE54126u, 0xE6DF964Eu,
                                                 0x644F48BAu, 0x39279789u, 0xD04C89B1u, 0x39279789u};
// kuOwner is the GUID of the fixture's item owner. kuOther plays the local player in the whizz
// test, so the shooter and the listener differ.
constexpr unsigned int kuOwner = 4700u, kuOther = 4800u, kuStowMarker = 0x4119F093u;
constexpr unsigned int kuSkinHash = 0x0035E57Du;
constexpr unsigned int kuLayered = 0xA9000004u, kuAnimationLayerHash = 0x8560E71Fu, kuLayer = 0xC0000030u;
// Usable items: a medkit in the main hand and a whistle in the off-hand,
// each used from the hold pose (its equip not played) or with its equip.
constexpr unsigned int kuMedkit = 0xA9000060u, kuMedkitShown = 0xA9000061u, kuWhistle = 0xA9000062u, kuWhistleShown = 0xA9000063u;
constexpr unsigned int kuPlaysEquipHash = 0x7C7FE0B9u, kuOffHandHash = 0xA3B01E5Eu;

// The world as the percept sees it: every marker is found; what it makes
// and plays is recorded.
struct World final : ZT_ItemPercept_Neighbours
{
    // Answers true although the fixture's owner has no manager of its own, so the percept goes on
    // to make its models and the calls below get something to record.
    bool HasAttachmentManager(ZT_ItemPercept const&) const override { return true; }
    // Hands back the requested identifier unchanged, which is why tests can compare attachment
    // identifiers with type hashes. The default world differs here: it moves on to another
    // identifier when the requested one is taken.
    unsigned int AddAttachment(ZT_ItemPercept const&, unsigned int, unsigned int uID, unsigned int uMarker,
                               unsigned int uParent) override
    {
        m_xMarkers[uID] = uMarker;
        m_xParents[uID] = uParent;
        m_xShown[uID] = true;
        return uID;
    }
    // Only the order of destruction is kept. The marker, parent and visibility maps still hold the
    // entry afterwards, so an entry there does not show that the model still exists.
    void DestroyAttachment(ZT_ItemPercept const&, unsigned int uID) override { m_auDestroyed.push_back(uID); }
    void ReskinAttachment(ZT_ItemPercept const&, unsigned int uID, unsigned int uSkin) override
    {
        m_axReskins.emplace_back(uID, uSkin);
    }
    std::map<unsigned int, unsigned int> m_xParents;
    std::vector<unsigned int> m_auDestroyed;
    std::vector<std::pair<unsigned int, unsigned int>> m_axReskins;
    void MoveAttachment(ZT_ItemPercept const&, unsigned int uID, unsigned int uMarker) override { m_xMarkers[uID] = uMarker; }
    void ShowAttachment(ZT_ItemPercept const&, unsigned int uID, bool bShow) override { m_xShown[uID] = bShow; }
    bool CreateLayerHandler(ZT_ItemPercept const&, unsigned int uID, unsigned int uLayer) override
    {
        // The request is recorded before the answer is given, so a refused handler still leaves an
        // entry here. Tests of a refusal must look at HasLayerHandler or the switches, not at this
        // map.
        m_xLayers[uID] = uLayer;
        return m_bLayerMade;
    }
    void SetLayerHandlerActive(ZT_ItemPercept const&, unsigned int uID, bool bActive, float fBlend) override
    {
        m_axLayerSwitches.push_back({uID, bActive, fBlend});
    }
    Tolva_Animation* ModelAnimation(ZT_ItemPercept const&, unsigned int uAttachment) const override
    {
        // Attachment 0 stands for the owner itself. The member starts at 0xFFFFFFFF so that a
        // question about the owner can be told from no question at all, and it is mutable because
        // this query is const.
        m_uAnimationAsked = uAttachment;
        return nullptr;
    }
    uint64_t ModelAnimFlags(ZT_ItemPercept const&, unsigned int uAttachment) const override
    {
        // Looks up with find because operator[] would insert and cannot be used in a const method.
        // An attachment without an entry has no flags.
        auto const it = m_xModelFlags.find(uAttachment);
        return it != m_xModelFlags.end() ? it->second : 0u;
    }
    struct LayerSwitch
    {
        unsigned int m_uID;
        bool m_bActive;
        float m_fBlend;
        // Lets whole vectors of switches be compared in one EXPECT_EQ, which checks count, order
        // and content together. Comparing the floats exactly is fine because the expected blend is
        // the percept's own constant.
        bool operator==(LayerSwitch const& rxOther) const
        {
            return m_uID == rxOther.m_uID && m_bActive == rxOther.m_bActive && m_fBlend == rxOther.m_fBlend;
        }
    };
    std::map<unsigned int, unsigned int> m_xLayers;
    std::vector<LayerSwitch> m_axLayerSwitches;
    std::map<unsigned int, uint64_t> m_xModelFlags;
    mutable unsigned int m_uAnimationAsked = 0xFFFFFFFFu;
    bool m_bLayerMade = true;
    bool MarkerLocation(ZT_ItemPercept const&, unsigned int, unsigned int, Tolva_Vector_3& rxPosition,
                        Tolva_Matrix_3x3&) const override
    {
        // Every marker sits at (0, 1, 0), whichever attachment or marker is asked for. The
        // orientation is left as the caller passed it.
        rxPosition = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
        return true;
    }
    int PlaySound(unsigned int uEvent, Tolva_Vector_3 const&, unsigned int, float) override
    {
        m_auSounds.push_back(uEvent);
        // Handles run 1, 2, 3 and so on, so each sound has its own and none is negative. The tests
        // rely on that when they read a handle of 0 or more as playing and -1 as no sound.
        return ++m_iLastHandle;
    }
    void StopSound(int iHandle) override { m_aiStopped.push_back(iHandle); }
    unsigned int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, unsigned int) override
    {
        // Every effect gets handle 1, the value the flash test expects to see passed on to
        // HangEffect.
        m_auEffects.push_back(uEffect);
        return 1;
    }
    void HangEffect(ZT_ItemPercept const&, unsigned int uHandle, unsigned int uAttachment, unsigned int uMarker) override
    {
        m_axHung.push_back({uHandle, uAttachment, uMarker});
    }
    int StartShake(unsigned int uShake, unsigned int) override
    {
        m_auShakes.push_back(uShake);
        return 7;
    }
    void CreateEphemeron(unsigned int uType, Tolva_Vector_3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, bool) override
    {
        m_auEphemerons.push_back(uType);
    }
    bool IsBulletCamActive() const override { return m_bBulletCam; }
    bool IsLocalPlayer(unsigned int uGuid) const override { return uGuid == m_uLocal; }
    bool LocalPlayerEyes(unsigned int& ruGuid, Tolva_Vector_3& rxEyes) const override
    {
        // A GUID of 0 means there is no local player, which is the default. Otherwise the eyes are
        // at the origin, so the path built by Shoot passes them at a distance of 1, inside the
        // radius of 2 that SetUp gives the rounds.
        ruGuid = m_uLocal;
        rxEyes = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        return m_uLocal != 0;
    }
    bool IsSinglePlayer() const override { return true; }
    bool UseTracerEffects() const override { return false; }
    void AddTrail(ZT_BulletTrail_Data const& rxTrail) override { m_axAdded.push_back(rxTrail); }
    void SendTrail(ZT_BulletTrail_Data const& rxTrail, unsigned int) override { m_axSent.push_back(rxTrail); }
    // Returning the lower bound takes chance out of the results, so repeated runs record the same
    // values.
    float Random(float fLow, float) override { return fLow; }
    // A thin wall across x = 0.
    bool CastEnvironment(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength, float& rfDistance,
                         Tolva_Vector_3& rxNormal, unsigned int& ruMaterial) const override
    {
        // Rejects a start beyond the wall, a ray not heading towards positive x and a ray that
        // ends short of it. The first leg of Shoot runs from x = -50 for 100 units and hits; the
        // second starts at x = 50 and is turned away, so one shot gives one impact.
        if (rxFrom.x > 0.0f || rxDirection.x <= 0.0f || rxFrom.x + rxDirection.x * fLength < 0.0f)
            return false;
        // The direction's x is above zero by now, so the divisor cannot be zero. From x = -50 with
        // a direction x of 1 the distance is 50.
        rfDistance = -rxFrom.x / rxDirection.x;
        rxNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
        ruMaterial = 0xC0000020u;
        return true;
    }
    void SendEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord, unsigned int, float fDelay,
                               unsigned int uPathIndex) override
    {
        // The last field separates impacts sent with a delay from those applied at once. The
        // method below has no delay or path index to record and fills in zeros, so those two
        // fields mean something only when m_bSent is true.
        m_axImpacts.push_back({rxRecord.m_xPosition.x, fDelay, uPathIndex, true});
    }
    void ApplyEnvironmentDamage(ZT_EntityDamage_ApplyToEnvironment const& rxRecord) override
    {
        m_axImpacts.push_back({rxRecord.m_xPosition.x, 0.0f, 0, false});
    }
    struct Impact
    {
        // Both recording methods fill this by position, so reordering the members would silently
        // swap values or break the braces.
        float m_fX, m_fDelay;
        unsigned int m_uPathIndex;
        bool m_bSent;
    };
    std::vector<Impact> m_axImpacts;

    std::map<unsigned int, unsigned int> m_xMarkers;
    std::map<unsigned int, bool> m_xShown;
    std::vector<unsigned int> m_auSounds;
    std::vector<int> m_aiStopped;
    std::vector<unsigned int> m_auEffects;
    struct Hung
    {
        unsigned int m_uHandle, m_uAttachment, m_uMarker;
    };
    std::vector<Hung> m_axHung;
    std::vector<unsigned int> m_auShakes;
    std::vector<unsigned int> m_auEphemerons;
    std::vector<ZT_BulletTrail_Data> m_axAdded;
    std::vector<ZT_BulletTrail_Data> m_axSent;
    int m_iLastHandle = 0;
    bool m_bBulletCam = false;
    unsigned int m_uLocal = 0;
};

// Holds the world, one owner and at most one inventory for each test. Make replaces the inventory,
// so only the percept from the latest call is alive.
class ZT_ItemPerceptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint& rxRounds = Type(kuRounds, 7, 0, ZT_ITEMMETATYPE_AMMO);
        // The whizz and trail parameters sit on the ammunition, not on the firearm. Shoot passes
        // this type along with the path, and that is where the expected trail hash comes from.
        Set(rxRounds, kuWhizzSoundHash, kuWhizzSound);
        Set(rxRounds, kuWhizzRadiusHash, 2.0f);
        Set(rxRounds, kuTrailHash, kuTrail);
        Set(Type(kuMagazine, 7, 0, ZT_ITEMMETATYPE_PLAIN), kuMarkerPointHash, 0xC0000010u);
        Firearm(kuRifle, kuSemiHash, 10);
        Firearm(kuAuto, kuFullHash, 30);
        // The revolver is the one type here that throws its casings at the reload. The other
        // firearms leave that parameter unset and throw one for each displayed shot.
        Set(Firearm(kuRevolver, kuRevolverHash, 6), kuCasingsAtReloadHash, true);
        Set(Firearm(kuLayered, kuSemiHash, 10), kuAnimationLayerHash, kuLayer);
        // Each pair of usable types differs only in whether the equip is played. That isolates the
        // parameter that decides whether the other hand's percept is shown.
        for (unsigned int uType : {kuMedkit, kuMedkitShown})
            Set(Type(uType, 7, ZT_ITEMCOMPONENT_MEDICAL), kuPlaysEquipHash, uType == kuMedkitShown);
        for (unsigned int uType : {kuWhistle, kuWhistleShown})
        {
            Tolva_Blueprint& rxWhistle = Type(uType, 8, ZT_ITEMCOMPONENT_SOUNDABLE);
            Set(rxWhistle, kuPlaysEquipHash, uType == kuWhistleShown);
            Set(rxWhistle, kuOffHandHash, true);
        }
        // The store must come after the blueprints above. A type added later is not picked up
        // until the store is shut down and initialised again, as the upgrade test does.
        Store::InitialiseStatic();
        // Installed before any item is made, because a percept asks for its models while it is
        // being set up and those calls have to land in m_xWorld.
        ZT_ItemPercept_Neighbours::Set(&m_xWorld);
        // Half a second a frame keeps long timings short: 20 frames make the 10 s that the
        // automatic fire sound test needs. The whizz test sets a much smaller step.
        Tolva_TimersTestAccess::SetFrameTime(0.5f);
        // An owner without health counts as dead to the default world, so the owner starts with
        // some.
        m_xOwner.InitialiseHealth(100.0f);
    }
    void TearDown() override
    {
        // Destroying the inventory destroys the percept, which still calls DestroyAttachment. It
        // therefore goes first, while the world is installed and the types and blueprints still
        // exist.
        m_pxInventory.reset();
        ZT_ItemPercept_Neighbours::Set(nullptr);
        // A test's own local player goes even when it stops early.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetFrameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iSlot, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
    {
        return zt_equipment_testtypes::ItemType(uHash, iSlot, iComponents, iMetaType);
    }
    static Tolva_Blueprint& Firearm(unsigned int uHash, unsigned int uActionHash, int iCapacity)
    {
        // The reference returned at the end lets a caller add parameters to the same blueprint, as
        // SetUp does for the revolver and the layered type. uActionHash names the one action
        // parameter to switch on.
        Tolva_Blueprint& rxBP = Type(uHash, 0, ZT_ITEMCOMPONENT_FIREARM);
        Set(rxBP, kuMagazineHash, iCapacity);
        Set(rxBP, kuDefaultAmmoHash, kuRounds);
        Set(rxBP, uActionHash, true);
        Set(rxBP, kuModelHash, true);
        Set(rxBP, kuMagazineTypeHash, kuMagazine);
        Set(rxBP, kuCasingMarkerHash, kuCasingMarker);
        Set(rxBP, kuShakeHash, kuShake);
        Set(rxBP, kuFlashHash, kuFlash);
        // The table names the same hash at 1 and 3, and again at 5 and 7, so the later write
        // replaces the earlier. Writing the lower index's value both times keeps them equal: index
        // 3 stores 0xB0000001 and index 7 stores 0xB0000005.
        for (unsigned int u = 0; u < 8; ++u)
            Set(rxBP, kauFireSoundHashes[u], 0xB0000000u + (u == 3 ? 1u : (u == 7 ? 5u : u)));
        return rxBP;
    }
    // A client copy's item: the master copy of a player's when asked, else an
    // AI's client copy.
    ZT_ActiveItem& Make(unsigned int uType, bool bPlayerMaster)
    {
        // The new inventory is built before the assignment destroys the old one, so both share
        // m_xOwner for a moment. References to an item or percept from an earlier Make dangle from
        // here on.
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, bPlayerMaster);
        if (bPlayerMaster)
            m_pxInventory->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        else
            m_pxInventory->Initialise(nullptr, 1.0f);
        m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        // The result is dereferenced unchecked, so uType must be an active item type that the line
        // above really added.
        ZT_ActiveItem& rxItem = *dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(uType, false));
        rxItem.Initialise(false);
        return rxItem;
    }
    // Needs an item made on a client. A server item's GetPercept is null, and dereferencing it
    // here would be undefined behaviour.
    static P& Percept(ZT_ActiveItem& rxItem) { return *dynamic_cast<P*>(rxItem.GetPercept()); }
    // A straight shot past the origin at one unit, ricocheting at its
    // second node.
    static void Shoot(P& rxPercept)
    {
        // The first leg is 100 units long at y = 1 and is nearest to the origin exactly half way,
        // at (0, 1, 0). The wall at x = 0 crosses it at that same point. The impact and whizz
        // tests take their numbers from this symmetry.
        ZT_Ballistics_PathNode axNodes[3];
        axNodes[0].m_xPosition = Tolva_Vector_3(-50.0f, 1.0f, 0.0f);
        axNodes[0].m_usType = ZT_PATHNODE_MUZZLE;
        axNodes[0].m_xDirection = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        axNodes[1].m_xPosition = Tolva_Vector_3(50.0f, 1.0f, 0.0f);
        axNodes[1].m_usType = ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENVIRONMENT;
        // With the muzzle at time 0, a point half way along the first leg is reached after 0.05,
        // the delay expected of the wall impact.
        axNodes[1].m_fTime = 0.1f;
        axNodes[2].m_xPosition = Tolva_Vector_3(60.0f, 10.0f, 0.0f);
        axNodes[2].m_usType = ZT_PATHNODE_END;
        ZT_AmmoType const* pxAmmo = static_cast<ZT_AmmoType const*>(Store::GetItemType(kuRounds));
        rxPercept.DisplayShot(800.0f, Tolva_Vector_3(1.0f, 0.0f, 0.0f), 3, axNodes, pxAmmo, false, false);
    }

    // Members are destroyed in reverse order, so declaring the inventory last means it goes before
    // the owner and the world it refers to.
    World m_xWorld;
    ZT_ClientEntity_PhysicalObject m_xOwner{ZT_ClientEntity_PhysicalObject::kusClassID, kuOwner};
    std::unique_ptr<ZT_Inventory> m_pxInventory;
};

// An item on a client builds its percept; the server's does not.
TEST_F(ZT_ItemPerceptTest, OnlyClientItemsHaveAPercept)
{
    // The second Make destroys the percept checked by the first, so each check finishes with its
    // percept before the next one is made.
    EXPECT_TRUE(Percept(Make(kuRifle, true)).HasFlag(P::FLAG_MASTER_CLIENT));
    EXPECT_FALSE(Percept(Make(kuRifle, false)).HasFlag(P::FLAG_MASTER_CLIENT));
    // The server side needs its own owner and a local inventory, because Make builds on the
    // fixture's client owner.
    ZT_ServerEntity_PhysicalObject xServerOwner(ZT_ServerEntity_PhysicalObject::kusClassID, 4701u);
    ZT_Inventory xServer(xServerOwner, true, true);
    xServer.Initialise(nullptr, 1.0f);
    xServer.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    EXPECT_EQ(dynamic_cast<ZT_ActiveItem*>(xServer.GetActiveItem(kuRifle, false))->GetPercept(), nullptr);
}

// The weapon's percept type is the held firearm's percept's, stowed or not;
// hands holding nothing show the empty-hands type. The hands are swapped
// while the held model hangs at the off-hand marker.
TEST_F(ZT_ItemPerceptTest, TheWeaponPerceptTypeIsTheHeldItemsPercepts)
{
    ZT_Inventory_Interface xInventory;
    xInventory.CreateNew(m_xOwner, true);
    ZT_Equipment_Interface xFacade;
    xFacade.CreateNew(m_xOwner, xInventory, 0);
    ASSERT_TRUE(xFacade.Initialise(true));
    // Read before any item is added, so this is what bare hands show. It is compared with the
    // on-hand type below rather than with a fixed value.
    unsigned int const uEmpty = xFacade.WeaponPerceptTypeID();
    EXPECT_NE(uEmpty, 0u);
    EXPECT_EQ(uEmpty, xFacade.OnHandPerceptTypeID());
    xInventory.Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    // This only asks for the swap; the current item changes during later updates. The loop allows
    // up to 8 frames and stops early, and the ASSERT after it reports a swap that did not finish.
    xFacade.SwapOnHandToTypeID(kuRifle);
    for (unsigned int u = 0; u < 8 && xFacade.CurrentTypeID() != kuRifle; ++u)
        xFacade.Update();
    ASSERT_EQ(xFacade.CurrentTypeID(), kuRifle);
    EXPECT_EQ(xFacade.WeaponPerceptTypeID(), kuRifle);
    // The hands swap while the animation holds the model at the off-hand.
    P& rxPercept = Percept(*dynamic_cast<ZT_ActiveItem*>(xInventory.Get()->GetActiveItem(kuRifle, false)));
    EXPECT_FALSE(xFacade.ItemPerceptHandsSwapped());
    rxPercept.HandleAnimFlags(P::kuAnimOffHand, ZT_ITEMSTATE_HOLD);
    EXPECT_TRUE(xFacade.ItemPerceptHandsSwapped());
    // Passing no flags takes the model back, so the swapped state follows the flags of the latest
    // call and is not a toggle.
    rxPercept.HandleAnimFlags(0, ZT_ITEMSTATE_HOLD);
    EXPECT_FALSE(xFacade.ItemPerceptHandsSwapped());
}

// The current item's percept type: its own (empty hands while it is
// stowed), but a medical or soundable item used from the hold pose shows
// the other hand's percept, stowed or not (an off-hand one the main hand's,
// a main-hand one the off-hand's; empty hands without it). The percept
// types are the hand items' presented types, stowed or not.
TEST_F(ZT_ItemPerceptTest, AUsableItemUsedFromTheHoldPoseShowsTheOtherHandsPercept)
{
    // The real empty-hands type is known only once a system exists, so the table uses 1 in its
    // place and the comparison below translates it. 0 means that the hand gets no item.
    constexpr unsigned int kuNone = 0u, kuEmpty = 1u; // the system's empty-hands type
    struct Case
    {
        unsigned int uOnHand, uOffHand;
        bool bOffHandCurrent;
        unsigned int uExpected;
    };
    // With the medkit current and a whistle in the other hand the whistle shows, but the medkit
    // that plays its equip falls back to empty hands because it is still stowed. The last row does
    // the same with a rifle, which is neither medical nor soundable, so the other hand is not
    // considered.
    Case const axCases[] = {
        {kuMedkit, kuNone, false, kuEmpty},           {kuMedkit, kuWhistle, false, kuWhistle},
        {kuMedkitShown, kuWhistle, false, kuEmpty},   {kuRifle, kuWhistle, true, kuRifle},
        {kuNone, kuWhistle, true, kuEmpty},           {kuRifle, kuWhistleShown, true, kuEmpty},
        {kuRifle, kuWhistle, false, kuEmpty},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << rxCase.uOnHand << " " << rxCase.uOffHand << " " << rxCase.bOffHandCurrent);
        // Inventory and system are made afresh for each case, so no item or current hand carries
        // over from the row before.
        ZT_Inventory_Interface xInventory;
        xInventory.CreateNew(m_xOwner, true);
        ZT_Equipment_Interface xFacade;
        xFacade.CreateNew(m_xOwner, xInventory, 0);
        ASSERT_TRUE(xFacade.Initialise(true));
        ZT_Equipment_System& rxSystem = *xFacade.GetSystem();
        auto const Take = [&](unsigned int uType) -> ZT_ActiveItem* {
            if (uType == kuNone)
                return nullptr;
            xInventory.Get()->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
            return dynamic_cast<ZT_ActiveItem*>(xInventory.Get()->GetActiveItem(uType, false));
        };
        ZT_ActiveItem* const pxOnHand = Take(rxCase.uOnHand);
        ZT_ActiveItem* const pxOffHand = Take(rxCase.uOffHand);
        // The items are put into the hands directly and no update is run, so they stay stowed. The
        // cases that expect empty hands depend on that.
        rxSystem.SetOnHandItem(pxOnHand);
        rxSystem.SetOffHandItem(pxOffHand);
        if (rxCase.bOffHandCurrent)
            ASSERT_TRUE(rxSystem.MakeOffHandCurrent());
        else
            rxSystem.MakeOnHandCurrent();
        EXPECT_EQ(xFacade.CurrentPerceptTypeID(), rxCase.uExpected == kuEmpty ? rxSystem.GetEmptyHandsType() : rxCase.uExpected);
        ZT_ActiveItem const* const pxCurrent = rxCase.bOffHandCurrent ? pxOffHand : pxOnHand;
        // The percept types come from the items themselves. They stay set while
        // CurrentPerceptTypeID reports empty hands for the same stowed item, and are null only for
        // a hand without an item.
        EXPECT_EQ(xFacade.CurrentPerceptType(), pxCurrent ? pxCurrent->CurrentActiveType() : nullptr);
        EXPECT_EQ(xFacade.OnHandPerceptType(), pxOnHand ? pxOnHand->CurrentActiveType() : nullptr);
        EXPECT_EQ(xFacade.OffHandPerceptType(), pxOffHand ? pxOffHand->CurrentActiveType() : nullptr);
    }
}

// The model hangs in hand, goes to the stow marker, follows the off-hand
// flag while drawn, and the magazine is thrown out at the fire flag.
TEST_F(ZT_ItemPerceptTest, ModelFollowsStatesAndFlags)
{
    ZT_ActiveItem& rxItem = Make(kuRifle, true);
    P& rxPercept = Percept(rxItem);
    // An ASSERT, because the marker checks below use kuRifle as a map key and would say nothing
    // useful if the model had another identifier.
    ASSERT_EQ(rxPercept.GetAttachmentID(), kuRifle);
    EXPECT_EQ(rxPercept.GetMagazineAttachment(), kuMagazine);
    EXPECT_TRUE(rxPercept.HasFlag(P::FLAG_STOWED)) << "a stowed item's model starts stowed";
    EXPECT_EQ(m_xWorld.m_xMarkers[kuRifle], kuStowMarker);

    // The model leaves the stow marker at the animation's flag, so it changes place at the right
    // moment of the movement rather than when the state begins.
    rxPercept.HandleAnimFlags(P::kuAnimUnstow, ZT_ITEMSTATE_EQUIP);
    EXPECT_FALSE(rxPercept.HasFlag(P::FLAG_STOWED));
    EXPECT_EQ(m_xWorld.m_xMarkers[kuRifle], rxItem.GetActiveType()->GetHandMarker());
    rxPercept.HandleAnimFlags(P::kuAnimOffHand, ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(m_xWorld.m_xMarkers[kuRifle], rxItem.GetActiveType()->GetOffHandMarker());
    rxPercept.HandleAnimFlags(0, ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(m_xWorld.m_xMarkers[kuRifle], rxItem.GetActiveType()->GetHandMarker());

    // Throwing the magazine is two separate things: the attached model is hidden, not destroyed,
    // and a loose one of the same type is created. Keeping the attachment is what lets the reload
    // show it again.
    rxPercept.HandleAnimFlags(P::kuAnimMagazine, ZT_ITEMSTATE_FIRE);
    EXPECT_FALSE(m_xWorld.m_xShown[kuMagazine]);
    EXPECT_EQ(m_xWorld.m_auEphemerons, std::vector<unsigned int>{kuMagazine});
    // The stow flag depends on the state it arrives in. During a reload it brings the magazine
    // back, and during the stow state below it moves the whole model to the stow marker.
    rxPercept.HandleAnimFlags(P::kuAnimStow, ZT_ITEMSTATE_RELOAD);
    EXPECT_TRUE(m_xWorld.m_xShown[kuMagazine]) << "the reload's stow flag puts the magazine back";

    rxPercept.HandleAnimFlags(P::kuAnimStow, ZT_ITEMSTATE_STOW);
    EXPECT_TRUE(rxPercept.HasFlag(P::FLAG_STOWED));
    EXPECT_EQ(m_xWorld.m_xMarkers[kuRifle], kuStowMarker);
    rxPercept.HandleInstanceProcessedOnServer(4);
    // No unstow flag is given here, so entering the hold state must be enough by itself to take
    // the model out of the stowed position.
    rxPercept.EnterState(ZT_ITEMSTATE_HOLD);
    EXPECT_FALSE(rxPercept.HasFlag(P::FLAG_STOWED)) << "entering hold while stowed unstows";
}

// A type naming an animation layer gives its main model a layer handler of
// its own: off while the item is stowed, switched on as it leaves the
// stowed state and off again as it returns; the item's animation flags are
// that model's and its animation the model's. Without a layer (or when no
// handler can be made) the item has no flags of its own and its animation
// is the owner's.
TEST_F(ZT_ItemPerceptTest, ALayeredModelHasItsOwnLayerHandler)
{
    using Switch = World::LayerSwitch;
    // The plain rifle gets flags too, and so does the owner under 0. The zero expected from the
    // rifle's percept thus shows that it does not ask, rather than that there was nothing to find.
    m_xWorld.m_xModelFlags = {{kuRifle, 0x8000u}, {kuLayered, 0x8000u | P::kuAnimCasing}, {0u, 0x4000u}};
    P& rxPlain = Percept(Make(kuRifle, true));
    EXPECT_FALSE(rxPlain.HasLayerHandler());
    EXPECT_TRUE(m_xWorld.m_xLayers.empty()) << "no layer named, none asked for";
    EXPECT_EQ(rxPlain.GetItemAnimFlags(), 0u);
    rxPlain.AcquireAnimation();
    EXPECT_EQ(m_xWorld.m_uAnimationAsked, 0u) << "the owner's animation";

    ZT_ActiveItem& rxItem = Make(kuLayered, true);
    P& rxPercept = Percept(rxItem);
    ASSERT_TRUE(rxPercept.HasLayerHandler());
    EXPECT_EQ(m_xWorld.m_xLayers[kuLayered], kuLayer);
    ASSERT_EQ(m_xWorld.m_axLayerSwitches, (std::vector<Switch>{{kuLayered, false, P::kfLayerBlend}})) << "made stowed: off";
    EXPECT_EQ(rxPercept.GetItemAnimFlags(), 0x8000u | P::kuAnimCasing);
    rxPercept.AcquireAnimation();
    EXPECT_EQ(m_xWorld.m_uAnimationAsked, kuLayered);
    // Leaving the stowed state switches the handler on, and entering hold adds nothing. With the
    // switch recorded at making, the three calls leave three entries and not four.
    rxPercept.ExitState(ZT_ITEMSTATE_STOWED);
    rxPercept.EnterState(ZT_ITEMSTATE_HOLD);
    rxPercept.EnterState(ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(m_xWorld.m_axLayerSwitches, (std::vector<Switch>{{kuLayered, false, P::kfLayerBlend},
                                                                {kuLayered, true, P::kfLayerBlend},
                                                                {kuLayered, false, P::kfLayerBlend}}));

    // Cleared before the next Make, which also destroys the earlier layered percept. The empty
    // list expected below therefore covers that destruction as well as the refused handler.
    m_xWorld.m_axLayerSwitches.clear();
    m_xWorld.m_bLayerMade = false;
    P& rxRefused = Percept(Make(kuLayered, true));
    EXPECT_FALSE(rxRefused.HasLayerHandler());
    EXPECT_TRUE(m_xWorld.m_axLayerSwitches.empty());
    EXPECT_EQ(rxRefused.GetItemAnimFlags(), 0u);
    // Without a handler, leaving the stowed state must not switch anything, because there is
    // nothing for the call to act on.
    rxRefused.ExitState(ZT_ITEMSTATE_STOWED);
    EXPECT_TRUE(m_xWorld.m_axLayerSwitches.empty());
}

// The type's upgrades that name a skin show: one with a marker point hangs
// on the main model there (with its layer), one without reskins the main
// model; one naming no skin shows nothing. They go with the percept, before
// the model they hang on.
TEST_F(ZT_ItemPerceptTest, UpgradesHangOnTheMainModelOrReskinIt)
{
    constexpr unsigned int kuUpgraded = 0xA9000020u, kuScope = 0xA9000121u, kuCamo = 0xA9000242u, kuBare = 0xA9000483u;
    constexpr unsigned int kuScopeMarker = 0xC0000040u, kuScopeSkin = 0xC0000041u, kuCamoSkin = 0xC0000042u;
    // The variant's identifier is the base type combined with its upgrades by exclusive or. The
    // four 0xA9 prefixes cancel and the low parts leave 0x7C0. The order of the upgrades does not
    // matter, but naming the same one twice would cancel it out.
    constexpr unsigned int kuSlot = 0xA9000050u, kuVariant = kuUpgraded ^ kuScope ^ kuCamo ^ kuBare;
    using tolva_testblueprints::Add;
    Firearm(kuUpgraded, kuSemiHash, 10);
    Tolva_Blueprint& rxScope = Type(kuScope, 7, 0, ZT_ITEMMETATYPE_PLAIN);
    Set(rxScope, kuSkinHash, kuScopeSkin);
    Set(rxScope, kuMarkerPointHash, kuScopeMarker);
    Set(rxScope, kuAnimationLayerHash, kuLayer);
    Set(Type(kuCamo, 7, 0, ZT_ITEMMETATYPE_PLAIN), kuSkinHash, kuCamoSkin);
    Set(Type(kuBare, 7, 0, ZT_ITEMMETATYPE_PLAIN), kuMarkerPointHash, kuScopeMarker);
    Add(Store::kuUpgradeSlotBlueprintType, kuUpgraded);
    unsigned int const auUpgrades[] = {kuScope, kuCamo, kuBare};
    for (unsigned int u = 0; u < 3; ++u)
    {
        // Each slot takes two identifiers, an even offset for the slot under the weapon and the
        // next one for the upgrade under that slot. For u = 1 these are kuSlot + 2 and kuSlot + 3.
        Set(Add(Store::kuUpgradeSlotBlueprintType, kuSlot + 2 * u, kuUpgraded), Store::kuUpgradeSlotHash, static_cast<int>(u));
        Set(Add(Store::kuUpgradeSlotBlueprintType, kuSlot + 2 * u + 1, kuSlot + 2 * u), Store::kuUpgradeHash, auUpgrades[u]);
    }
    // The parent links have to be in place before the store reads the tree. SetUp already built
    // the store without these blueprints, so it is taken down and built again.
    Tolva_Blueprint_System::EstablishAllLinkage(Store::kuUpgradeSlotBlueprintType);
    Store::ShutdownStatic();
    Store::InitialiseStatic();
    // Checked before the count is read, as the next line would otherwise dereference a null type.
    ASSERT_NE(Store::GetItemType(kuVariant), nullptr);
    ASSERT_EQ(Store::GetItemType(kuVariant)->GetUpgradeCount(), 3u);

    P& rxPercept = Percept(Make(kuVariant, false));
    unsigned int const uMain = rxPercept.GetAttachmentID();
    ASSERT_EQ(uMain, kuVariant);
    EXPECT_EQ(rxPercept.GetUpgradeAttachment(0), kuScope);
    EXPECT_EQ(m_xWorld.m_xMarkers[kuScope], kuScopeMarker);
    EXPECT_EQ(m_xWorld.m_xParents[kuScope], uMain);
    // Comparing the whole map also shows that the main model asked for no layer: only the scope's
    // blueprint names one.
    EXPECT_EQ(m_xWorld.m_xLayers, (std::map<unsigned int, unsigned int>{{kuScope, kuLayer}}));
    EXPECT_EQ(rxPercept.GetUpgradeAttachment(1), 0u) << "a skin upgrade makes no model";
    EXPECT_EQ(rxPercept.GetUpgradeAttachment(2), 0u) << "no skin named, nothing shown";
    EXPECT_EQ(m_xWorld.m_xMarkers.count(kuBare), 0u);
    EXPECT_EQ(m_xWorld.m_axReskins, (std::vector<std::pair<unsigned int, unsigned int>>{{uMain, kuCamoSkin}}));
    // The first index past the end is answered with 0 instead of being read out of the array.
    EXPECT_EQ(rxPercept.GetUpgradeAttachment(P::kuMaxUpgradeModels), 0u);

    // Dropping the inventory destroys the percept, which fills the destruction list examined
    // below.
    m_pxInventory.reset();
    auto const itScope = std::find(m_xWorld.m_auDestroyed.begin(), m_xWorld.m_auDestroyed.end(), kuScope);
    auto const itMain = std::find(m_xWorld.m_auDestroyed.begin(), m_xWorld.m_auDestroyed.end(), uMain);
    // Both must be found before their positions are compared. A main model that was not destroyed
    // would give the end iterator, and the scope would still seem to come before it.
    ASSERT_NE(itScope, m_xWorld.m_auDestroyed.end());
    ASSERT_NE(itMain, m_xWorld.m_auDestroyed.end());
    EXPECT_LT(itScope, itMain) << "the upgrade goes before the model it hangs on";
}

// Casings at the casing flag: one a displayed shot; a type that throws its
// casings at the reload throws the rounds missing from a full magazine,
// one when it is full or one short.
TEST_F(ZT_ItemPerceptTest, CasingsThrownOut)
{
    struct Case
    {
        unsigned int m_uRounds;
        // The revolver holds 6, so 2 rounds left gives 6 - 2 = 4 casings and an empty one gives 6.
        // A full one would give 0 but still throws 1, the same as with 5 left.
        unsigned int m_uCasings;
    } const axCases[] = {{2, 4}, {5, 1}, {6, 1}, {0, 6}};
    for (Case const& rxCase : axCases)
    {
        ZT_ActiveItem& rxRevolver = Make(kuRevolver, true);
        rxRevolver.GetFirearm()->SetMagazineRounds(-1, rxCase.m_uRounds);
        // Cleared after the setup so that only what the flag throws is counted.
        m_xWorld.m_auEphemerons.clear();
        Percept(rxRevolver).HandleAnimFlags(P::kuAnimCasing, ZT_ITEMSTATE_RELOAD);
        EXPECT_EQ(m_xWorld.m_auEphemerons.size(), rxCase.m_uCasings) << rxCase.m_uRounds << " rounds left";
        EXPECT_TRUE(std::all_of(m_xWorld.m_auEphemerons.begin(), m_xWorld.m_auEphemerons.end(),
                                [](unsigned int uType) { return uType == kuRounds; }));
    }

    // A rifle's casing is due only once a shot was displayed: without the
    // flag the first casing comes out at the second shot.
    P& rxRifle = Percept(Make(kuRifle, true));
    m_xWorld.m_auEphemerons.clear();
    // The flag comes before any shot has been shown, so no casing is owed and none appears.
    rxRifle.EnterState(ZT_ITEMSTATE_FIRE);
    rxRifle.HandleAnimFlags(P::kuAnimCasing, ZT_ITEMSTATE_FIRE);
    EXPECT_TRUE(m_xWorld.m_auEphemerons.empty());
    Shoot(rxRifle);
    EXPECT_TRUE(m_xWorld.m_auEphemerons.empty());
    Shoot(rxRifle);
    EXPECT_EQ(m_xWorld.m_auEphemerons.size(), 1u);
    EXPECT_EQ(rxRifle.GetShotsDisplayed(), 2u);
    // The shot is still displayed under the bullet camera, so the casing from the shot before
    // would be due here. The unchanged count shows that it is held back.
    m_xWorld.m_bBulletCam = true;
    Shoot(rxRifle);
    EXPECT_EQ(m_xWorld.m_auEphemerons.size(), 1u) << "no casings under the bullet camera";
}

// Where a displayed shot's trail goes, and what it shows and plays (the
// flash hung on the model's muzzle).
TEST_F(ZT_ItemPerceptTest, ShotTrailsFlashAndShake)
{
    struct Case
    {
        char const* m_szWhat;
        bool m_bPlayerMaster;
        bool m_bBulletCam;
        bool m_bAdded, m_bSent, m_bFlash, m_bShake;
    } const axCases[] = {
        {"an AI's shot on a client copy", false, false, true, false, true, false},
        {"the master client's shot", true, false, true, true, true, true},
        {"the master client's shot under the bullet camera", true, true, false, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Assigning in place keeps the installed pointer valid while emptying every record and
        // resetting the switches. The percept of the previous case is still alive here and goes at
        // the next Make, so its destruction lands in the fresh world.
        m_xWorld = World();
        m_xWorld.m_bBulletCam = rxCase.m_bBulletCam;
        Shoot(Percept(Make(kuRifle, rxCase.m_bPlayerMaster)));
        EXPECT_EQ(m_xWorld.m_axAdded.size(), rxCase.m_bAdded ? 1u : 0u) << rxCase.m_szWhat;
        EXPECT_EQ(m_xWorld.m_axSent.size(), rxCase.m_bSent ? 1u : 0u) << rxCase.m_szWhat;
        EXPECT_EQ(m_xWorld.m_auEffects.size(), rxCase.m_bFlash ? 1u : 0u) << rxCase.m_szWhat;
        ASSERT_EQ(m_xWorld.m_axHung.size(), rxCase.m_bFlash ? 1u : 0u) << rxCase.m_szWhat;
        if (rxCase.m_bFlash)
        {
            EXPECT_EQ(m_xWorld.m_axHung[0].m_uHandle, 1u) << "the flash rides on the rifle's muzzle";
            EXPECT_EQ(m_xWorld.m_axHung[0].m_uAttachment, kuRifle);
            EXPECT_EQ(m_xWorld.m_axHung[0].m_uMarker, P::kuDefaultMuzzleMarker);
        }
        EXPECT_EQ(m_xWorld.m_auShakes.size(), rxCase.m_bShake ? 1u : 0u) << rxCase.m_szWhat;
        // There is no local player in these cases, so no whizz can add to the count.
        EXPECT_EQ(m_xWorld.m_auSounds.size(), 1u) << rxCase.m_szWhat << ": the fire sound plays in every case";
    }
    // This is the trail of the last case, the master's shot under the bullet camera. Its contents
    // must be complete even though it was only sent and not added here.
    ZT_BulletTrail_Data const& rxTrail = m_xWorld.m_axSent.back();
    EXPECT_EQ(rxTrail.m_uPointCount, 3u);
    // Index 1 is the node that Shoot marks as a ricochet.
    EXPECT_EQ(rxTrail.m_uRicochetIndex, 1u);
    EXPECT_EQ(rxTrail.m_uTracerEffectHash, kuTrail);
    EXPECT_EQ(rxTrail.m_fMuzzleVelocity, 800.0f);
    EXPECT_EQ(rxTrail.m_uShooterGuid, kuOwner);
}

// A thin wall the path crosses is marked once: a player's shot sends it to
// land when the bullet gets there, an AI's is applied here.
TEST_F(ZT_ItemPerceptTest, ThinSurfaceImpacts)
{
    for (bool bPlayer : {true, false})
    {
        // The world is kept between the two rounds, so the impacts of the player's shot have to be
        // removed before the AI's shot is counted.
        m_xWorld.m_axImpacts.clear();
        Shoot(Percept(Make(kuRifle, bPlayer)));
        ASSERT_EQ(m_xWorld.m_axImpacts.size(), 1u) << bPlayer;
        World::Impact const& rxImpact = m_xWorld.m_axImpacts[0];
        EXPECT_FLOAT_EQ(rxImpact.m_fX, 0.0f);
        EXPECT_EQ(rxImpact.m_bSent, bPlayer);
        if (bPlayer)
        {
            // The wall is 50 units along a leg of 100 and the leg ends at time 0.1, so the delay
            // is 0.1 x 50 / 100 = 0.05.
            EXPECT_FLOAT_EQ(rxImpact.m_fDelay, 0.05f) << "half way between the nodes' times";
            EXPECT_EQ(rxImpact.m_uPathIndex, 1u);
        }
    }
}

// The fire sound: one of eight by master x 4 + silenced x 2 + dry; a
// playing one is restarted only when asked, and a dry one plays beside it.
TEST_F(ZT_ItemPerceptTest, FireSoundChoice)
{
    P& rxPercept = Percept(Make(kuRifle, true));
    for (unsigned int u = 0; u < 8; ++u)
    {
        m_xWorld.m_auSounds.clear();
        // Bit 0 of u is dry, bit 1 silenced and bit 2 master, the same weights as the index. For u
        // = 6 that is a silenced master shot, expecting 0xB0000006. Restart is asked for so that a
        // sound left from the round before does not suppress this one.
        rxPercept.PlayFireSound(u & 1, u & 2, u & 4, true, nullptr, 1.0f);
        unsigned int const uExpected = 0xB0000000u + (u == 3 ? 1u : (u == 7 ? 5u : u));
        EXPECT_EQ(m_xWorld.m_auSounds, std::vector<unsigned int>{uExpected}) << "index " << u;
    }
    rxPercept.PlayFireSound(false, false, true, true, nullptr, 1.0f);
    // The handle of a playing, non-dry sound is kept to show that neither the refused repeat nor
    // the dry sound replaces it.
    int const iPlaying = rxPercept.GetFireSound();
    m_xWorld.m_auSounds.clear();
    rxPercept.PlayFireSound(false, false, true, false, nullptr, 1.0f);
    EXPECT_TRUE(m_xWorld.m_auSounds.empty()) << "no second sound without a restart";
    rxPercept.PlayDryFireSound();
    EXPECT_EQ(m_xWorld.m_auSounds.size(), 1u);
    EXPECT_EQ(rxPercept.GetFireSound(), iPlaying) << "a dry sound keeps no handle";
}

// An automatic weapon's fire sound is cut after 10 s even while it fires,
// and stops once fire is no longer asked for.
TEST_F(ZT_ItemPerceptTest, AutomaticFireSoundCut)
{
    ZT_ActiveItem& rxItem = Make(kuAuto, true);
    P& rxPercept = Percept(rxItem);
    rxItem.GetFirearm()->SetMagazineRounds(-1, 30);
    // Fire has to be requested throughout the first part. Otherwise the sound would stop because
    // fire is no longer asked for, and the time limit would not be tested.
    rxItem.ForceRequestState(ZT_ITEMSTATE_FIRE);
    rxPercept.PlayFireSound(false, false, true, true, nullptr, 1.0f);
    // Twenty frames of 0.5 s reach exactly 10 s, where the sound must still play. The cut comes
    // only once the limit is exceeded, at the 21st frame.
    for (unsigned int u = 0; u < 20; ++u)
        rxPercept.ExecuteState(ZT_ITEMSTATE_FIRE);
    EXPECT_GE(rxPercept.GetFireSound(), 0) << "10 s";
    rxPercept.ExecuteState(ZT_ITEMSTATE_FIRE);
    EXPECT_EQ(rxPercept.GetFireSound(), -1) << "10.5 s";

    // Playing it again starts a new count, so the stop below comes from the changed request in the
    // very first frame and not from the time limit.
    rxPercept.PlayFireSound(false, false, true, true, nullptr, 1.0f);
    rxItem.ForceRequestState(ZT_ITEMSTATE_HOLD);
    rxPercept.ExecuteState(ZT_ITEMSTATE_FIRE);
    EXPECT_EQ(rxPercept.GetFireSound(), -1);
}

// Bullets passing the local player: a shot within the trigger radius plays
// its whizz; eight play at once and a ninth replaces the one furthest on;
// the local player's own shots and far ones play none.
TEST_F(ZT_ItemPerceptTest, WhizzBySlots)
{
    // A short step keeps the early whizzes from finishing while the later slots are still being
    // filled.
    Tolva_TimersTestAccess::SetFrameTime(0.001f);
    m_xWorld.m_uLocal = kuOther;
    P& rxPercept = Percept(Make(kuRifle, false));
    for (unsigned int u = 0; u < P::kuNumWhizzSlots; ++u)
    {
        Shoot(rxPercept);
        // Each update moves every whizz already playing, so the first one has been advanced 8
        // times when the loop ends and the last one once. That makes slot 0 the one furthest on.
        rxPercept.UpdateWhizzByPlayerSFX();
    }
    for (unsigned int u = 0; u < P::kuNumWhizzSlots; ++u)
        EXPECT_GE(rxPercept.GetWhizzSlot(u).m_iSound, 0);
    int const iFirst = rxPercept.GetWhizzSlot(0).m_iSound;
    EXPECT_GT(rxPercept.GetWhizzSlot(0).m_fProgress, rxPercept.GetWhizzSlot(1).m_fProgress);
    // No update follows this ninth shot, so the progress read below is still the 0 that the
    // replacement starts with.
    Shoot(rxPercept);
    EXPECT_NE(std::find(m_xWorld.m_aiStopped.begin(), m_xWorld.m_aiStopped.end(), iFirst), m_xWorld.m_aiStopped.end());
    EXPECT_EQ(rxPercept.GetWhizzSlot(0).m_fProgress, 0.0f);
    EXPECT_NE(rxPercept.GetWhizzSlot(0).m_iSound, iFirst);
    // Back off 5 units along the segment from the nearest point (0, 1, 0).
    EXPECT_FLOAT_EQ(rxPercept.GetWhizzSlot(0).m_xPosition.x, -5.0f);

    // Making the shooter the local player changes nothing else about the shot or its distance, so
    // the missing whizz can only come from the shot being one's own.
    m_xWorld.m_uLocal = kuOwner;
    std::size_t const uSounds = m_xWorld.m_auSounds.size();
    Shoot(rxPercept);
    EXPECT_EQ(m_xWorld.m_auSounds.size(), uSounds + 1) << "only the fire sound for one's own shot";
}

// The default world's local player eyes are its client actor's, as its
// marker step placed them: none without a local player or its actor.
TEST_F(ZT_ItemPerceptTest, TheDefaultWorldKnowsTheLocalPlayersEyes)
{
    constexpr unsigned int kuActor = 4901u;
    // Asked directly. The recording world stays installed for percepts but plays no part in these
    // answers.
    ZT_ItemPercept_Neighbours const xDefault;
    unsigned int uGuid = 0;
    Tolva_Vector_3 xEyes;
    EXPECT_FALSE(xDefault.LocalPlayerEyes(uGuid, xEyes)) << "no local player";
    ZT_Player xPlayer(4900u);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    {
        // The inner scope ends the actor's life while the player is still the local one, so the
        // last check can show that a vanished actor is noticed instead of being reached through an
        // old pointer.
        ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, kuActor);
        xPlayer.SetActor(kuActor, &xActor);
        xActor.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 3.0f), Tolva_Vector_3(1.0f, -1.3f, 3.0f));
        ASSERT_TRUE(xDefault.LocalPlayerEyes(uGuid, xEyes));
        // The GUID reported is the actor's, 4901, and not the player's, 4900. This is the identity
        // that a shooter's GUID is compared with.
        EXPECT_EQ(uGuid, kuActor);
        EXPECT_EQ(xEyes, Tolva_Vector_3(1.0f, -1.7f, 3.0f));
    }
    EXPECT_FALSE(xDefault.LocalPlayerEyes(uGuid, xEyes)) << "its actor has gone";
    // The player is a local variable, so it is taken out of the game core before it is destroyed.
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The default world hangs the models on the owner's attachment manager,
// from each type's item blueprint: an identifier already taken moves on, a
// type without a blueprint makes nothing; a model goes with its percept.
// An owner without health is dead to the percept.
TEST_F(ZT_ItemPerceptTest, TheDefaultWorldHangsModelsOnTheOwnersAttachmentManager)
{
    ZT_ActiveItem& rxItem = Make(kuRifle, true);
    P& rxPercept = Percept(rxItem);
    // The percept was made against the recording world and serves here only to name the owner and
    // its item. The calls below go to this default world by hand.
    ZT_ItemPercept_Neighbours xDefault;
    EXPECT_FALSE(xDefault.HasAttachmentManager(rxPercept)) << "the owner has no manager yet";
    EXPECT_EQ(xDefault.AddAttachment(rxPercept, kuRifle, kuRifle, 0, 0), 0u);
    Tolva_PhysicalObject_AttachmentManager* const pxManager = m_xOwner.CreateAttachmentManager();
    ASSERT_NE(pxManager, nullptr);
    // A manager alone does not make this true, yet AddAttachment works below without an animation.
    // Code that needs a model must therefore not treat the two answers as the same.
    EXPECT_FALSE(xDefault.HasAttachmentManager(rxPercept)) << "nor an animation to hang them on";

    // A blueprint naming an effect is a model the game's manager can make.
    Set(*const_cast<Tolva_Blueprint*>(Store::GetItemType(kuRifle)->GetBlueprint()), ZT_PhysicalObject_AttachmentManager::kuParamPFX, 0u);
    // The store gives out its blueprints as const, hence the cast. The change takes effect without
    // rebuilding the store because the parameter is looked for on the blueprint when the
    // attachment is made.
    Set(*const_cast<Tolva_Blueprint*>(Store::GetItemType(kuMagazine)->GetBlueprint()), ZT_PhysicalObject_AttachmentManager::kuParamPFX, 0u);
    struct Case
    {
        char const* szName;
        unsigned int uType;
        unsigned int uID;
        unsigned int uParent;
        unsigned int uMade;
    };
    // The rows build on each other and must stay in order. The second needs the first to hold
    // kuRifle so that it moves on to kuRifle + 1, and the third hangs on the model made by the
    // first.
    Case const axCases[] = {
        {"the main model under its type", kuRifle, kuRifle, 0, kuRifle},
        {"the same identifier again moves on", kuRifle, kuRifle, 0, kuRifle + 1},
        {"the magazine on the main model", kuMagazine, kuMagazine, kuRifle, kuMagazine},
        {"a type without a blueprint", 0xA90000FFu, 0xA90000FFu, 0, 0},
        {"no identifier", kuRifle, 0, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        unsigned int const uMade = xDefault.AddAttachment(rxPercept, rxCase.uType, rxCase.uID, 0, rxCase.uParent);
        EXPECT_EQ(uMade, rxCase.uMade);
        if (uMade)
        {
            EXPECT_TRUE(pxManager->DoesAttachmentExist(uMade));
            EXPECT_TRUE(pxManager->IsAttachmentInGroup(uMade, uMade)) << "its own group";
        }
    }
    // Three of the five rows make an attachment. The two that return 0 must not leave anything
    // behind on the manager.
    EXPECT_EQ(pxManager->GetNumAttachments(), 3u);
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_FALSE(xDefault.MarkerLocation(rxPercept, kuRifle, kuCasingMarker, xPosition, xOrientation)) << "an effect has no markers";
    EXPECT_FALSE(xDefault.MarkerLocation(rxPercept, 0, kuCasingMarker, xPosition, xOrientation)) << "nor has an owner without a model";
    xDefault.DestroyAttachment(rxPercept, kuRifle + 1);
    EXPECT_FALSE(pxManager->DoesAttachmentExist(kuRifle + 1));

    EXPECT_FALSE(xDefault.IsOwnerDead(rxPercept));
    m_xOwner.InitialiseHealth(0.0f);
    EXPECT_TRUE(xDefault.IsOwnerDead(rxPercept));
    // The percept's own destruction reports to the recording world and does not reach this
    // manager, so the two models still on it are removed here, before TearDown resets the
    // blueprints.
    pxManager->DestroyAllAttachments();
}
} // namespace zt_itempercept_test
