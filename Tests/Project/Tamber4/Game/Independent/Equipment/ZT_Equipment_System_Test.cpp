#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerBulletNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeInitialiser.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_ItemPercept.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tests/Tolva/Independent/Core/Tolva_LOS_TestWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tests/Tolva/Independent/Animation/Tolva_Animation_Layer_HandlerTestAccess.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestControllers.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerGraphs.h"
#include "Tests/Tolva/Independent/Animation/Tolva_TestLayerOwner.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zt_equipment_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using System = ZT_Equipment_System;

constexpr unsigned int kuRifle = 0xA6000001u, kuPistol = 0xA6000002u, kuGrenade = 0xA6000003u, kuSmoke = 0xA6000004u;
constexpr unsigned int kuLoadedRifle = 0xA6000005u, kuRounds = 0xA6000006u;
constexpr unsigned int kuDefaultAmmoHash = 0xDA90BA63u, kuRangeHash = 0xB32DBDABu, kuVelocityHash = 0x7FEBC0C6u;
constexpr unsigned int kuMaxQuantityHash = 0xBCE50C5Du, kuOffHandHash = 0xA3B01E5Eu, kuMagazineHash = 0xA3476A93u;
// Rifles that are heard or not: loudness 1 with plain rounds (automatic),
// silenced rounds or rounds whose noise multiplier is 0.
constexpr unsigned int kuLoudRifle = 0xA6000C01u, kuSilencedRifle = 0xA6000C02u, kuMutedRifle = 0xA6000C03u;
constexpr unsigned int kuSilencedRounds = 0xA6000C04u, kuMutedRounds = 0xA6000C05u;
constexpr unsigned int kuLoudnessHash = 0xE3B4B5D6u, kuSilencedHash = 0x8B8689E2u, kuNoiseHash = 0xAE7A4305u;
constexpr unsigned int kuFullAutoHash = 0x8FE95429u, kuRateHash = 0xCC2717F5u;
// A coat worn at its marker point.
constexpr unsigned int kuCoat = 0xA6000D01u, kuCoatMarker = 0xA6000D02u, kuMarkerPointHash = 0x0E875596u;
constexpr float kfStep = 0.1f;

// The owner's world as a test sets it.
struct Neighbours final : ZT_Equipment_Neighbours
{
    bool IsOwnerInTraversal(System const&) const override { return m_bTraversal; }
    bool IsOwnerIncapacitated(System const&) const override { return m_bIncapacitated; }
    float OwnerHealth(System const&) const override { return 100.0f; }
    Tolva_Blueprint const* OwnerBlueprint(System const&) const override { return m_pxOwnerBlueprint; }
    void RefreshLayerBlueprint(System const& rxSystem, unsigned int uHash) const override
    {
        m_axRefreshed.emplace_back(rxSystem.IsServer(), uHash);
    }
    bool OwnerPose(System const&, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const override
    {
        rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool CameraPose(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const override
    {
        rxPosition = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        rxForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        return m_bCamera;
    }
    bool ProbeLineOfSight(System const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float fLength, float& rfDistance) const override
    {
        rfDistance = m_fHit;
        return m_fHit > 0.0f && m_fHit <= fLength;
    }
    // The muzzle sits 1 m to the right of the camera, looking straight ahead.
    bool MarkerOnPercept(ZT_ActiveItem const&, unsigned int, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const override
    {
        rxPosition = Tolva_Vector_3(1.0f, 0.0f, 0.0f);
        rxOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        return true;
    }
    unsigned int DifficultyHash() const override { return m_uDifficulty; }
    // The owner's layers by hash: the visible states their current states
    // list (bit n for state n) and their clips' weight.
    struct LayerState
    {
        unsigned int uListed = 0;
        float fWeight = 1.0f;
    };
    bool LayerStateInfo(System const& rxSystem, unsigned int uLayerHash, int iVisible, bool& rbListsVisible, float& rfWeight) const override
    {
        if (m_bOwnersLayers)
            return ZT_Equipment_Neighbours::LayerStateInfo(rxSystem, uLayerHash, iVisible, rbListsVisible, rfWeight);
        auto const xIt = m_axLayerStates.find(uLayerHash);
        if (xIt == m_axLayerStates.end())
            return false;
        rbListsVisible = iVisible >= 0 && iVisible < 32 && (xIt->second.uListed & (1u << iVisible)) != 0;
        rfWeight = xIt->second.fWeight;
        return true;
    }
    std::map<unsigned int, LayerState> m_axLayerStates;
    // The owner's own layer handler answers instead of the table.
    bool m_bOwnersLayers = false;
    Tolva_Blueprint const* m_pxOwnerBlueprint = nullptr;
    mutable std::vector<std::pair<bool, unsigned int>> m_axRefreshed;
    bool m_bTraversal = false;
    bool m_bIncapacitated = false;
    float m_fHit = 0.0f;
    bool m_bCamera = true;
    unsigned int m_uDifficulty = ZT_Difficulty::kuMedium;
};

// The equipment's own rules are tested here: from hold the firearm grants
// every request (the firearm's rules are ZT_ActiveItem_Firearm_Test's).
struct GrantingFirearm final : ZT_ActiveItem_Firearm
{
    using ZT_ActiveItem_Firearm::ZT_ActiveItem_Firearm;
    int GetNextState(int iState, int iRequested, int& riExit) const override
    {
        if (iState == ZT_ITEMSTATE_HOLD)
            return ZT_ActiveItem_Part::GetNextState(iState, iRequested, riExit);
        return ZT_ActiveItem_Firearm::GetNextState(iState, iRequested, riExit);
    }
};

struct ItemNeighbours final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Part> CreatePart(ZT_ActiveItem& rxItem, unsigned int uKind) const override
    {
        if (uKind == ZT_ActiveItem_Part::KIND_FIREARM)
            return std::make_unique<GrantingFirearm>(rxItem);
        return ZT_ActiveItem_Neighbours::CreatePart(rxItem, uKind);
    }
};

// A player's own copy on a client, over a client inventory holding one of
// each of the types.
struct ClientMaster
{
    ClientMaster(unsigned int uGuid, std::initializer_list<unsigned int> auTypes)
        : m_xOwner{ZT_ClientEntity_PhysicalObject::kusClassID, uGuid}, m_xInventory(m_xOwner, true),
          m_bFilled(Fill(m_xInventory, auTypes)), m_xSystem(m_xOwner, m_xInventory, 0)
    {
        m_xSystem.Initialise(true);
    }
    static bool Fill(ZT_Inventory& rxInventory, std::initializer_list<unsigned int> auTypes)
    {
        rxInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
        for (unsigned int uType : auTypes)
            rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, false);
        return true;
    }
    ZT_ClientEntity_PhysicalObject m_xOwner;
    ZT_Inventory m_xInventory;
    bool m_bFilled;
    System m_xSystem;
};

class ZT_EquipmentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        Set(Type(kuRifle, 0, ZT_ITEMCOMPONENT_FIREARM, 2), kuMagazineHash, 2);
        Set(Type(kuPistol, 2, ZT_ITEMCOMPONENT_FIREARM, 4), kuMagazineHash, 2);
        // A rifle with its rounds, range and muzzle velocity: one that shoots.
        Tolva_Blueprint& rxLoaded = Type(kuLoadedRifle, 1, ZT_ITEMCOMPONENT_FIREARM, 2);
        Set(rxLoaded, kuMagazineHash, 5);
        Set(rxLoaded, kuDefaultAmmoHash, kuRounds);
        Set(rxLoaded, kuRangeHash, 250.0f);
        Set(rxLoaded, kuVelocityHash, 800.0f);
        Tolva_Blueprint& rxRounds = tolva_testblueprints::Add(Store::kuItemBlueprintType, kuRounds);
        Set(rxRounds, Store::kuPublishedHash, true);
        Set(rxRounds, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_AMMO));
        Set(rxRounds, ZT_ItemType::kuSlotHash, 7);
        for (auto [uRifle, uAmmo] : {std::pair{kuLoudRifle, kuRounds}, std::pair{kuSilencedRifle, kuSilencedRounds},
                                     std::pair{kuMutedRifle, kuMutedRounds}})
        {
            Tolva_Blueprint& rxRifle = Type(uRifle, 1, ZT_ITEMCOMPONENT_FIREARM, 2);
            Set(rxRifle, kuMagazineHash, 5);
            Set(rxRifle, kuDefaultAmmoHash, uAmmo);
            Set(rxRifle, kuLoudnessHash, 1.0f);
            Set(rxRifle, kuFullAutoHash, true);
            Set(rxRifle, kuRateHash, 600.0f);
            if (uAmmo == kuRounds)
                continue;
            Tolva_Blueprint& rxAmmo = tolva_testblueprints::Add(Store::kuItemBlueprintType, uAmmo);
            Set(rxAmmo, Store::kuPublishedHash, true);
            Set(rxAmmo, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_AMMO));
            Set(rxAmmo, ZT_ItemType::kuSlotHash, 7);
            if (uAmmo == kuSilencedRounds)
                Set(rxAmmo, kuSilencedHash, true);
            else
                Set(rxAmmo, kuNoiseHash, 0.0f);
        }
        Tolva_Blueprint& rxCoat = tolva_testblueprints::Add(Store::kuItemBlueprintType, kuCoat);
        Set(rxCoat, Store::kuPublishedHash, true);
        Set(rxCoat, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_CLOTHING));
        Set(rxCoat, ZT_ItemType::kuSlotHash, 5);
        Set(rxCoat, kuMarkerPointHash, kuCoatMarker);
        for (unsigned int uType : {kuGrenade, kuSmoke})
        {
            Tolva_Blueprint& rxBP = Type(uType, 8, ZT_ITEMCOMPONENT_THROWABLE, 15);
            Set(rxBP, kuMaxQuantityHash, 3);
            Set(rxBP, kuOffHandHash, true);
        }
        Store::InitialiseStatic();
        System::SetNeighbours(&m_xNeighbours);
        ZT_ActiveItem::SetNeighbours(&m_xItemNeighbours);
    }
    void TearDown() override
    {
        // The inventory stops its effects as it goes, through the default
        // neighbours: a test's own may be gone by now.
        ZT_Inventory::SetNeighbours(nullptr);
        m_pxSystem.reset();
        m_pxInventory.reset();
        System::SetNeighbours(nullptr);
        ZT_ActiveItem::SetNeighbours(nullptr);
        // A test's own percept fake goes even when it stops early.
        ZT_ItemPercept_Neighbours::Set(nullptr);
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iSlot, int iComponents, int iCategory)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_ACTIVE));
        Set(rxBP, ZT_ItemType::kuSlotHash, iSlot);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        Set(rxBP, ZT_ItemType::kuCategoryHash, iCategory);
        return rxBP;
    }
    // A master server system (player equipment when asked) over an inventory
    // holding a rifle, a pistol, grenades and smoke.
    System& Make(bool bPlayer = false)
    {
        m_pxSystem.reset();
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, true, bPlayer);
        m_pxInventory->Initialise(nullptr, 1.0f);
        for (unsigned int uType : {kuRifle, kuPistol, kuGrenade, kuSmoke})
            m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        m_pxSystem = std::make_unique<System>(m_xOwner, *m_pxInventory, 0);
        m_pxSystem->Initialise(true);
        return *m_pxSystem;
    }
    // The server's copy of a player's equipment (not the master) over an
    // inventory holding the given types.
    System& MakeServerCopy(std::initializer_list<unsigned int> auTypes)
    {
        m_pxSystem.reset();
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, false, true);
        m_pxInventory->Initialise(nullptr, 1.0f);
        for (unsigned int uType : auTypes)
            m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        m_pxSystem = std::make_unique<System>(m_xOwner, *m_pxInventory, 0);
        m_pxSystem->Initialise(true);
        return *m_pxSystem;
    }
    ZT_ActiveItem& Item(unsigned int uType) const
    {
        return *dynamic_cast<ZT_ActiveItem*>(m_pxInventory->GetActiveItem(uType, false));
    }
    static void Run(System& rxSystem, unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
        {
            rxSystem.ThreadedUpdate();
            rxSystem.Update();
        }
    }
    // The item in hand and held.
    static void Draw(System& rxSystem, unsigned int uType)
    {
        rxSystem.SwapOnHandToItem(uType, false, false);
        Run(rxSystem, 8);
        ASSERT_NE(rxSystem.GetCurrentItem(), nullptr);
        ASSERT_EQ(rxSystem.GetCurrentItem()->GetTypeID(), uType);
        ASSERT_EQ(rxSystem.GetCurrentItem()->GetState(), ZT_ITEMSTATE_HOLD);
    }
    // A server facade over an inventory of uQuantity of uType, held in hand.
    void HoldWithFacade(ZT_Inventory_Interface& rxInventory, ZT_Equipment_Interface& rxFacade, unsigned int uType,
                        unsigned int uQuantity)
    {
        rxInventory.CreateNew(m_xOwner, true, false);
        rxInventory.Get()->DoAddItem(uType, uQuantity, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        rxFacade.CreateNew(m_xOwner, rxInventory, 0);
        ASSERT_TRUE(rxFacade.Initialise(true));
        rxFacade.SwapOnHandToTypeID(uType);
        for (unsigned int u = 0; u < 8 && rxFacade.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
            rxFacade.Update();
        ASSERT_EQ(rxFacade.CurrentState(), ZT_ITEMSTATE_HOLD);
    }
    // The current item moved to a state its part grants from hold.
    static void Enter(System& rxSystem, int iState)
    {
        rxSystem.GetCurrentItem()->ForceRequestState(iState);
        rxSystem.GetCurrentItem()->Update();
        ASSERT_EQ(rxSystem.GetCurrentItem()->GetState(), iState);
    }

    Neighbours m_xNeighbours;
    ItemNeighbours m_xItemNeighbours;
    ZT_ServerEntity_PhysicalObject m_xOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4500u};
    std::unique_ptr<ZT_Inventory> m_pxInventory;
    std::unique_ptr<System> m_pxSystem;
};

// A swap asked for while the weapon fires waits; from hold, fire exit or a
// reload it starts at once.
TEST_F(ZT_EquipmentTest, SwapStartsOnlyFromReplaceableStates)
{
    struct Case
    {
        int m_iState;
        bool m_bStarts;
    } const axCases[] = {{ZT_ITEMSTATE_FIRE, false}, {ZT_ITEMSTATE_RELOAD, true}, {ZT_ITEMSTATE_HOLD, true}, {ZT_ITEMSTATE_FIRE_EXIT, true}};
    for (Case const& rxCase : axCases)
    {
        System& rxSystem = Make();
        Draw(rxSystem, kuRifle);
        if (rxCase.m_iState != ZT_ITEMSTATE_HOLD)
            Enter(rxSystem, rxCase.m_iState);
        rxSystem.SwapOnHandToItem(kuPistol, false, false);
        rxSystem.CheckForItemSwitching();
        EXPECT_EQ(rxSystem.GetUpdateMode() == ZT_EQUIPMENTUPDATE_SWAP_ONHAND, rxCase.m_bStarts) << rxCase.m_iState;
        EXPECT_EQ(rxSystem.GetSwappingOnHandType(), rxCase.m_bStarts ? kuPistol : 0u) << rxCase.m_iState;
    }
}

// A whole swap: the rifle stows, the pistol is drawn to hold and becomes
// current, its slot the last used one; in a traversal the swap waits for
// animation flag bit 38.
TEST_F(ZT_EquipmentTest, SwapRunsToTheNewItemAndWaitsInTraversal)
{
    System& rxSystem = Make();
    Draw(rxSystem, kuRifle);
    EXPECT_EQ(rxSystem.GetLastUsedWeaponSlot(), 0u);
    m_xNeighbours.m_bTraversal = true;
    rxSystem.SwapOnHandToItem(kuPistol, false, false);
    rxSystem.CheckForItemSwitching();
    EXPECT_EQ(rxSystem.GetUpdateMode(), ZT_EQUIPMENTUPDATE_ONHAND);
    rxSystem.HandleAnimFlags(System::kuAnimTraversalSwap | System::kuAnimLayerReady);
    rxSystem.CheckForItemSwitching();
    EXPECT_EQ(rxSystem.GetUpdateMode(), ZT_EQUIPMENTUPDATE_SWAP_ONHAND);
    m_xNeighbours.m_bTraversal = false;
    Run(rxSystem, 12);
    EXPECT_EQ(rxSystem.GetUpdateMode(), ZT_EQUIPMENTUPDATE_ONHAND);
    EXPECT_EQ(Item(kuRifle).GetState(), ZT_ITEMSTATE_STOWED);
    ASSERT_EQ(rxSystem.GetCurrentItem(), &Item(kuPistol));
    EXPECT_EQ(rxSystem.GetOnHandItem(), &Item(kuPistol));
    EXPECT_EQ(Item(kuPistol).GetState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(rxSystem.GetLastUsedWeaponSlot(), 2u);
    // Every item the system took in hand forgets it when it goes.
    m_pxSystem.reset();
    EXPECT_EQ(Item(kuRifle).GetHolder(), nullptr);
    EXPECT_EQ(Item(kuPistol).GetHolder(), nullptr);
}

// The flags handed over become the animation flags. Without animation
// layers the layer-ready bit stays raised, so a swap runs through with
// flags that never carry it; with layers only the flags raise it.
TEST_F(ZT_EquipmentTest, HandedFlagsKeepTheLayerReadyBitOnlyWithoutLayers)
{
    System& rxPlain = Make();
    Draw(rxPlain, kuRifle);
    rxPlain.SwapOnHandToItem(kuPistol, false, false);
    for (unsigned int u = 0; u < 12; ++u)
    {
        rxPlain.HandleAnimFlags(System::kuAnimTraversalSwap);
        Run(rxPlain, 1);
    }
    EXPECT_EQ(rxPlain.GetAnimFlags(), System::kuAnimTraversalSwap | System::kuAnimLayerReady);
    EXPECT_TRUE(rxPlain.IsLayerReady());
    EXPECT_EQ(rxPlain.GetCurrentItem(), &Item(kuPistol));
    EXPECT_EQ(Item(kuPistol).GetState(), ZT_ITEMSTATE_HOLD) << "no item layer to wait on";

    Tolva_Blueprint& rxOwner = tolva_testblueprints::Add(0xA60000C0u, 0xA60000C1u);
    Set(rxOwner, System::kuParamLayerCount, 1);
    Set(rxOwner, System::kuParamLayer0, 0xA60000C2u);
    m_xNeighbours.m_pxOwnerBlueprint = &rxOwner;
    System& rxLayered = Make();
    ASSERT_EQ(rxLayered.GetLayerCount(), 1u);
    rxLayered.HandleAnimFlags(System::kuAnimLayerReady);
    EXPECT_EQ(rxLayered.GetAnimFlags(), System::kuAnimLayerReady);
    rxLayered.HandleAnimFlags(System::kuAnimTraversalSwap);
    EXPECT_EQ(rxLayered.GetAnimFlags(), System::kuAnimTraversalSwap) << "the animation data lowered it";
    EXPECT_FALSE(rxLayered.IsLayerReady());
}

// The hands' layer entries follow the owner's layers each threaded update:
// a missing layer is inactive; in hold every layer shows the item, in other
// states only those whose current state lists the visible state. The items
// wait until some layer shows them, then on the smallest active weight.
TEST_F(ZT_EquipmentTest, LayerEntriesFollowTheOwnersItemLayers)
{
    constexpr unsigned int kuLayerA = 0xA60000D2u, kuLayerB = 0xA60000D3u, kuMissing = 0xA60000D4u;
    Tolva_Blueprint& rxOwner = tolva_testblueprints::Add(0xA60000D0u, 0xA60000D1u);
    Set(rxOwner, System::kuParamLayerCount, 3);
    Set(rxOwner, System::kuParamLayer0, kuLayerA);
    Set(rxOwner, System::kuParamLayer0 + 1, kuLayerB);
    Set(rxOwner, System::kuParamLayer0 + 2, kuMissing);
    m_xNeighbours.m_pxOwnerBlueprint = &rxOwner;
    System& rxSystem = Make();
    ASSERT_EQ(rxSystem.GetLayerCount(), 3u);

    struct Case
    {
        int iVisible;
        unsigned int uListedA, uListedB;
        bool bActiveA, bActiveB;
    };
    constexpr unsigned int kuEquip = 1u << ZT_ITEMVISIBLE_EQUIP;
    for (Case const c : {Case{ZT_ITEMVISIBLE_EQUIP, kuEquip, 0u, true, false}, Case{ZT_ITEMVISIBLE_EQUIP, 0u, 0u, false, false},
                         Case{ZT_ITEMVISIBLE_HOLD, 0u, 0u, true, true}, Case{ZT_ITEMVISIBLE_FIRE, kuEquip, kuEquip, false, false}})
    {
        m_xNeighbours.m_axLayerStates = {{kuLayerA, {c.uListedA, 0.5f}}, {kuLayerB, {c.uListedB, 0.25f}}};
        rxSystem.SetLayer(2, 1.0f, true);
        for (unsigned int u = 0; u < 3; ++u)
            rxSystem.FetchLayerInfo(u, c.iVisible);
        SCOPED_TRACE(c.iVisible);
        EXPECT_EQ(rxSystem.GetLayer(0).m_bActive, c.bActiveA);
        EXPECT_EQ(rxSystem.GetLayer(0).m_fWeight, c.bActiveA ? 0.5f : 0.0f);
        EXPECT_EQ(rxSystem.GetLayer(1).m_bActive, c.bActiveB);
        EXPECT_EQ(rxSystem.GetLayer(1).m_fWeight, c.bActiveB ? 0.25f : 0.0f);
        EXPECT_FALSE(rxSystem.GetLayer(2).m_bActive) << "the owner has no such layer";
        EXPECT_EQ(rxSystem.GetLayer(2).m_fWeight, 0.0f);
    }

    // No layer shows the drawn rifle yet: it stays in its state.
    m_xNeighbours.m_axLayerStates = {{kuLayerA, {0u, 1.0f}}, {kuLayerB, {0u, 1.0f}}};
    rxSystem.SwapOnHandToItem(kuRifle, false, false);
    for (unsigned int u = 0; u < 12; ++u)
    {
        rxSystem.HandleAnimFlags(System::kuAnimLayerReady);
        Run(rxSystem, 1);
    }
    ASSERT_EQ(rxSystem.GetCurrentItem(), &Item(kuRifle));
    EXPECT_FALSE(rxSystem.AreLayersReady());
    EXPECT_EQ(rxSystem.GetLayerWeight(), 0.0f);
    EXPECT_EQ(Item(kuRifle).GetState(), ZT_ITEMSTATE_EQUIP);
    // Layer A shows the draw, half blended in; B joins at a quarter.
    m_xNeighbours.m_axLayerStates[kuLayerA] = {kuEquip, 0.5f};
    rxSystem.ThreadedUpdate();
    EXPECT_TRUE(rxSystem.AreLayersReady());
    EXPECT_EQ(rxSystem.GetLayerWeight(), 0.5f);
    m_xNeighbours.m_axLayerStates[kuLayerB] = {kuEquip, 0.25f};
    rxSystem.ThreadedUpdate();
    EXPECT_EQ(rxSystem.GetLayerWeight(), 0.25f) << "the smallest active weight";
    // Ready once shown: with no layer active any more the weight is 1.
    m_xNeighbours.m_axLayerStates.clear();
    rxSystem.ThreadedUpdate();
    EXPECT_TRUE(rxSystem.AreLayersReady());
    EXPECT_EQ(rxSystem.GetLayerWeight(), 1.0f);
    // The rifle goes on to hold, whose entry waits for the layers again.
    rxSystem.Update();
    EXPECT_EQ(Item(kuRifle).GetState(), ZT_ITEMSTATE_HOLD);
    EXPECT_FALSE(rxSystem.AreLayersReady());
}

// By default the hands ask their owner's own full-body layers: a layer of
// its graph answers whether its current state lists the visible state under
// the hands' visible-state property, at full weight while no clip plays; a
// layer the graph does not hold, or an owner without layers, answers
// nothing.
TEST_F(ZT_EquipmentTest, TheDefaultLayerAnswersAreTheOwnersItemLayers)
{
    using LayerSystem = Tolva_Animation_Layer_System;
    ASSERT_TRUE(LayerSystem::InitialiseArrays(1, 2, 0));
    Tolva_Animation_Layer_Graph xBody;
    xBody.m_xName = "Body";
    xBody.m_uNameHash = Tolva_GetHashID("Body");
    Tolva_TestLayerGraphs::AddStates(xBody, 1);
    xBody.m_xSecondaries.PushBack({1, 0});
    LayerSystem::s_xLayerList.PushBack(std::move(xBody));
    Tolva_Animation_Layer_Graph xItems;
    xItems.m_xName = "Items";
    xItems.m_uNameHash = Tolva_GetHashID("Items");
    Tolva_TestLayerGraphs::AddStates(xItems, 2);
    xItems.m_xLookupTable.m_xKeys.PushBack({System::kuVisibleStateProperty, 0, 10});
    xItems.m_xStates[0].m_auSpecifiedKeys[0] = 0;
    xItems.m_xStates[0].m_auSpecifiedValues[0] = ZT_ITEMVISIBLE_EQUIP;
    LayerSystem::s_xLayerList.PushBack(std::move(xItems));
    LayerSystem::PostLoadInitialise();

    Tolva_TestSkin xSkin{4};
    Tolva_Animation xAnimation{&xSkin};
    Tolva_Animation_Layer_Handler xPrimary;
    xPrimary.SetAnimation(&xAnimation, 0);
    xPrimary.Initialise();
    Tolva_Animation_Layer_Handler* pxItems = xPrimary.GetFullBodyData().FindHandler(Tolva_GetHashID("Items"));
    ASSERT_NE(pxItems, nullptr);
    ClientMaster xMaster(4502u, {kuRifle});
    ZT_Equipment_Neighbours const xDefault;
    bool bListed = true;
    float fWeight = 0.0f;
    EXPECT_FALSE(xDefault.LayerStateInfo(xMaster.m_xSystem, Tolva_GetHashID("Items"), ZT_ITEMVISIBLE_EQUIP, bListed, fWeight))
        << "an owner without layers";
    xMaster.m_xOwner.SetLayerHandler(&xPrimary);
    struct Case
    {
        uint16_t uState;
        int iVisible;
        bool bListed;
    };
    for (Case const c : {Case{0, ZT_ITEMVISIBLE_EQUIP, true}, Case{0, ZT_ITEMVISIBLE_FIRE, false}, Case{1, ZT_ITEMVISIBLE_EQUIP, false}})
    {
        pxItems->GetLayerData().m_auStates[1] = c.uState;
        bListed = !c.bListed;
        fWeight = 0.0f;
        SCOPED_TRACE(testing::Message() << c.uState << " " << c.iVisible);
        ASSERT_TRUE(xDefault.LayerStateInfo(xMaster.m_xSystem, Tolva_GetHashID("Items"), c.iVisible, bListed, fWeight));
        EXPECT_EQ(bListed, c.bListed);
        EXPECT_EQ(fWeight, 1.0f);
    }
    EXPECT_FALSE(xDefault.LayerStateInfo(xMaster.m_xSystem, Tolva_GetHashID("Other"), ZT_ITEMVISIBLE_EQUIP, bListed, fWeight));

    // A blend between two states: the new state's clip tweens in at 0.3
    // over the old one. Its mixing weight is the group's (here 0.9); the
    // state's weight is its blend's. A compound state's is its group's (a
    // group no longer held leaves the best controller's).
    Tolva_Animation_ControllerData& rxControllers = xAnimation.GetControllerData();
    Tolva_AnimationController_Group* const pxGroup = rxControllers.CreateControllerGroup(0x600u, 0u, 0u, nullptr, nullptr, &xAnimation);
    ASSERT_NE(pxGroup, nullptr);
    Tolva_AnimationController_Animation* const pxOld = rxControllers.CreateControllerAnimation(0x601u, 0u, 0u, 0u, nullptr, pxGroup, &xAnimation);
    Tolva_AnimationController_Animation* const pxNew =
        rxControllers.CreateControllerAnimation(0x602u, 0u, 0u, 0u, new Tolva_AnimationBlend(0.3f), pxGroup, &xAnimation);
    Tolva_AnimationController_Group* const pxCompound =
        rxControllers.CreateControllerGroup(0x603u, 0u, 0u, new Tolva_AnimationBlend(0.4f), pxGroup, &xAnimation);
    ASSERT_NE(pxCompound, nullptr);
    Tolva_AnimationController_Animation* const pxPair =
        rxControllers.CreateControllerAnimation(0x604u, 0u, 0u, 0u, nullptr, pxCompound, &xAnimation);
    ASSERT_TRUE(pxOld && pxNew && pxPair);
    pxOld->SetWeight(0.6f);
    pxNew->SetWeight(0.9f);
    pxPair->SetWeight(0.8f);
    struct Blended
    {
        unsigned int uBest, uCompound;
        float fWeight;
    };
    for (Blended const c : {Blended{0x602u, 0u, 0.3f}, Blended{0x601u, 0u, 1.0f}, Blended{0x604u, 0x603u, 0.4f}, Blended{0x602u, 0x6FFu, 0.3f},
                            Blended{0x6FEu, 0u, 1.0f}})
    {
        Tolva_Animation_Layer_HandlerTestAccess::SetPlaying(*pxItems, &xAnimation, c.uBest);
        Tolva_Animation_Layer_HandlerTestAccess::SetCompoundGroup(*pxItems, c.uCompound);
        SCOPED_TRACE(testing::Message() << std::hex << c.uBest << " " << c.uCompound);
        ASSERT_TRUE(xDefault.LayerStateInfo(xMaster.m_xSystem, Tolva_GetHashID("Items"), ZT_ITEMVISIBLE_EQUIP, bListed, fWeight));
        EXPECT_FLOAT_EQ(fWeight, c.fWeight);
    }
    xMaster.m_xOwner.SetLayerHandler(nullptr);
    LayerSystem::Shutdown();
}

// Swapping to 0xC15510B7 empties the on-hand: the weapon stows and nothing
// is current.
TEST_F(ZT_EquipmentTest, SwapToEmptyHands)
{
    System& rxSystem = Make();
    Draw(rxSystem, kuRifle);
    rxSystem.SwapOnHandToItem(System::kuEmptyHands, false, false);
    Run(rxSystem, 12);
    EXPECT_EQ(rxSystem.GetOnHandItem(), nullptr);
    EXPECT_EQ(rxSystem.GetCurrentItem(), nullptr);
    EXPECT_EQ(Item(kuRifle).GetState(), ZT_ITEMSTATE_STOWED);
    EXPECT_FALSE(rxSystem.IsSwappingOnHandTo(System::kuEmptyHands));
}

// An exhausted grenade in the off-hand is deleted; below Authentic the next
// equipment item is asked for, at Authentic or higher the off-hand stays
// empty. The system lets go of the deleted item first.
TEST_F(ZT_EquipmentTest, ExhaustedGrenade)
{
    struct Case
    {
        unsigned int m_uDifficulty;
        unsigned int m_uNext;
    } const axCases[] = {{ZT_Difficulty::kuHard, kuSmoke}, {ZT_Difficulty::kuAuthentic, 0u}, {ZT_Difficulty::kuAuthenticPlus, 0u}};
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_uDifficulty = rxCase.m_uDifficulty;
        System& rxSystem = Make();
        rxSystem.SetOffHandItem(&Item(kuGrenade));
        ASSERT_EQ(rxSystem.GetOffHandItem(), &Item(kuGrenade));
        Item(kuGrenade).SetQuantity(0);
        rxSystem.Update();
        EXPECT_FALSE(m_pxInventory->HasItem(kuGrenade));
        EXPECT_EQ(rxSystem.GetOffHandItem(), nullptr);
        EXPECT_EQ(rxSystem.GetRequestedOffHandType(), rxCase.m_uNext) << std::hex << rxCase.m_uDifficulty;
    }
}

// Authentic and the one difficulty above it count as Authentic or higher.
TEST_F(ZT_EquipmentTest, AuthenticOrHigher)
{
    System::SetNeighbours(nullptr);
    System& rxSystem = Make();
    struct Case
    {
        unsigned int m_uHash;
        bool m_bAuthentic;
    } const axCases[] = {{ZT_Difficulty::kuEasy, false},
                         {ZT_Difficulty::kuMedium, false},
                         {ZT_Difficulty::kuHard, false},
                         {ZT_Difficulty::kuAuthentic, true},
                         {ZT_Difficulty::kuAuthenticPlus, true}};
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::GetDifficulty().SetDifficulty(rxCase.m_uHash);
        EXPECT_EQ(rxSystem.DifficultyIsAuthenticOrHigher(), rxCase.m_bAuthentic) << std::hex << rxCase.m_uHash;
    }
    ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuMedium);
}

// Items of the wrong hand are refused; the hand keeps its item.
TEST_F(ZT_EquipmentTest, WrongHandRefused)
{
    System& rxSystem = Make();
    rxSystem.SetOnHandItem(&Item(kuRifle));
    rxSystem.SetOnHandItem(&Item(kuGrenade));
    rxSystem.SetOffHandItem(&Item(kuPistol));
    EXPECT_EQ(rxSystem.GetOnHandItem(), &Item(kuRifle));
    EXPECT_EQ(rxSystem.GetOffHandItem(), nullptr);
}

// A reloading player weapon cannot be aimed unless the owner is
// incapacitated; without a current item nothing is shown aimed.
TEST_F(ZT_EquipmentTest, AimingWhileReloading)
{
    System& rxSystem = Make(true);
    rxSystem.TakeAim(ZT_AIMINGSTATE_WITHOUT_OPTICAL);
    EXPECT_EQ(rxSystem.GetNextVisibleAimingState(), 0u);
    Draw(rxSystem, kuRifle);
    Enter(rxSystem, ZT_ITEMSTATE_RELOAD);
    rxSystem.TakeAim(ZT_AIMINGSTATE_WITHOUT_OPTICAL);
    EXPECT_EQ(rxSystem.GetRequestedAimingState(), 0u);
    m_xNeighbours.m_bIncapacitated = true;
    rxSystem.TakeAim(ZT_AIMINGSTATE_WITHOUT_OPTICAL);
    EXPECT_EQ(rxSystem.GetRequestedAimingState(), 2u);
}

// The visible aiming a player's items show: a firing weapon from the hip,
// a grenade held ready down the sights; fire is held back on the frame the
// visible state changed and while nothing is shown aimed.
TEST_F(ZT_EquipmentTest, VisibleAimingAndHoldFire)
{
    System& rxSystem = Make(true);
    Draw(rxSystem, kuRifle);
    EXPECT_EQ(rxSystem.GetNextVisibleAimingState(), 0u);
    EXPECT_FALSE(rxSystem.HoldFire());
    Enter(rxSystem, ZT_ITEMSTATE_FIRE);
    EXPECT_EQ(rxSystem.GetNextVisibleAimingState(), 1u);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(4.0f);
    rxSystem.UpdateVisibleAimingState();
    EXPECT_EQ(rxSystem.GetVisibleAimingState(true), 1u);
    EXPECT_FALSE(rxSystem.HoldFire()); // changed this very moment
    Tolva_TimersTestAccess::SetServerAbsoluteTime(4.1f);
    EXPECT_TRUE(rxSystem.HoldFire());
    rxSystem.TakeAim(ZT_AIMINGSTATE_WITHOUT_OPTICAL);
    EXPECT_TRUE(rxSystem.HoldFire());
    rxSystem.TakeAim(ZT_AIMINGSTATE_NONE);
    rxSystem.SetOffHandItem(&Item(kuGrenade));
    ASSERT_TRUE(rxSystem.MakeOffHandCurrent());
    EXPECT_EQ(rxSystem.GetNextVisibleAimingState(), 2u);
    Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
}

// The shot direction of a player's weapon: a hit past 10 m aims at the hit,
// one between 3 and 10 m blends (d - 3) / 7 of the way from the muzzle, a
// nearer one keeps the muzzle's direction.
TEST_F(ZT_EquipmentTest, ShotDirectionBlend)
{
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4501u};
    ZT_Inventory xInventory(xClientOwner, true);
    xInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    xInventory.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    System xSystem(xClientOwner, xInventory, 0);
    xSystem.SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(xInventory.GetActiveItem(kuRifle, false)));
    xSystem.MakeOnHandCurrent();
    struct Case
    {
        float m_fHit;
        float m_fShare; // of the angle between the muzzle and the hit
    } const axCases[] = {{5.0f, 2.0f / 7.0f}, {2.0f, 0.0f}, {12.0f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xNeighbours.m_fHit = rxCase.m_fHit;
        Tolva_Vector_3 xShot, xPath, xDirection;
        xSystem.GetShotAndPathOriginsAndOrientations(0, 0, xShot, xPath, xDirection, false);
        EXPECT_FLOAT_EQ(xPath.x, 1.0f);
        EXPECT_FLOAT_EQ(xShot.x, 1.0f);
        float const fToHit = std::atan2(1.0f, rxCase.m_fHit);
        float const fAngle = std::atan2(-xDirection.x, xDirection.z);
        EXPECT_NEAR(fAngle, fToHit * rxCase.m_fShare, 1e-4f) << rxCase.m_fHit;
    }
}

// An aimed player's shot leaves from the camera along its forward axis (the
// owner's plane); without a camera it leaves from the muzzle, along the
// muzzle's direction, never from the caller's placeholder origin.
TEST_F(ZT_EquipmentTest, AimedShotWithoutACameraLeavesFromTheMuzzle)
{
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4502u};
    ZT_Inventory xInventory(xClientOwner, true);
    xInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    xInventory.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    System xSystem(xClientOwner, xInventory, 0);
    xSystem.SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(xInventory.GetActiveItem(kuRifle, false)));
    xSystem.MakeOnHandCurrent();
    for (bool bCamera : {true, false})
    {
        m_xNeighbours.m_bCamera = bCamera;
        Tolva_Vector_3 xShot(0.0f, 10000.0f, 0.0f), xPath, xDirection(0.0f, 1.0f, 0.0f);
        xSystem.GetShotAndPathOriginsAndOrientations(0, 0, xShot, xPath, xDirection, true);
        EXPECT_FLOAT_EQ(xShot.x, bCamera ? 0.0f : 1.0f) << bCamera;
        EXPECT_FLOAT_EQ(xShot.y, 0.0f) << bCamera;
        EXPECT_NEAR(xDirection.z, 1.0f, 1e-5f) << bCamera;
    }
    m_xNeighbours.m_bCamera = true;
}

// A drop request on the server drops the named item as a pickup of its
// type's pickup blueprint (the quantity and ammunition type asked; the
// type itself only for a player's), thrown at 1 along the owner's facing
// ((0, 0, 1) without a client actor) and spinning at 5; nothing for an
// off-hand item; a short request is refused.
TEST_F(ZT_EquipmentTest, ADropRequestDropsThePickup)
{
    struct Ground final : ZT_Inventory_Neighbours
    {
        bool CreatePickup(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const& rxVelocity, Tolva_Vector_3 const& rxSpin,
                          unsigned int uBlueprint, unsigned int uQuantity, unsigned int uAmmoType, unsigned int uItemType) const override
        {
            m_axMade.push_back({uBlueprint, uQuantity, uAmmoType, uItemType, rxVelocity.z, rxSpin.z});
            return true;
        }
        struct Made
        {
            unsigned int uBlueprint, uQuantity, uAmmoType, uItemType;
            float fSpeed, fSpin;
        };
        mutable std::vector<Made> m_axMade;
    } xGround;
    ZT_Inventory::SetNeighbours(&xGround);
    constexpr unsigned int kuPickup = 0xC0FFEE01u;
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuItemBlueprintType, kuRifle), Tolva_GetHashID("Inventory.Pickup"), kuPickup);
    Set(*Tolva_Blueprint_System::GetBlueprintByHashID(Store::kuItemBlueprintType, kuGrenade), Tolva_GetHashID("Inventory.Pickup"), kuPickup);
    struct Case
    {
        bool m_bPlayer;
        unsigned int m_uType, m_uBytes;
        bool m_bMade;
    } const axCases[] = {{true, kuRifle, 16, true}, {false, kuRifle, 16, true}, {true, kuRifle, 12, false}, {true, kuGrenade, 16, false}};
    for (Case const& rxCase : axCases)
    {
        xGround.m_axMade.clear();
        System& rxSystem = Make(rxCase.m_bPlayer);
        uint32_t auWords[4] = {0u, rxCase.m_uType, 0xABu, 3u};
        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Equipment_Sync::MSG_DROP_REQUEST;
        xMessage.pData = reinterpret_cast<unsigned char*>(auWords);
        xMessage.uDataSize = rxCase.m_uBytes;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(rxSystem.HandleMessage(xMessage));
        std::string const xPrinted = testing::internal::GetCapturedStdout();
        EXPECT_EQ(xPrinted.find("drop request of 12 bytes refused") != std::string::npos, rxCase.m_uBytes < 16);
        ASSERT_EQ(xGround.m_axMade.size(), rxCase.m_bMade ? 1u : 0u) << rxCase.m_bPlayer << rxCase.m_uType << rxCase.m_uBytes;
        if (!rxCase.m_bMade)
            continue;
        EXPECT_EQ(xGround.m_axMade[0].uBlueprint, kuPickup);
        EXPECT_EQ(xGround.m_axMade[0].uQuantity, 3u);
        EXPECT_EQ(xGround.m_axMade[0].uAmmoType, 0xABu);
        EXPECT_EQ(xGround.m_axMade[0].uItemType, rxCase.m_bPlayer ? kuRifle : 0u);
        EXPECT_FLOAT_EQ(xGround.m_axMade[0].fSpeed, 1.0f);
        EXPECT_FLOAT_EQ(xGround.m_axMade[0].fSpin, 5.0f);
    }
    ZT_Inventory::SetNeighbours(nullptr);
}

// A drawn item's pickup leaves its type's right-hand marker, or its
// left-hand one while the owner's percepts have swapped hands; a stowed one
// leaves its stowed marker.
TEST_F(ZT_EquipmentTest, ADrawnItemsPickupLeavesTheHandItHangsIn)
{
    struct Ground final : ZT_Inventory_Neighbours
    {
        bool OwnerMarkerPosition(ZT_Inventory const&, unsigned int uMarker, Tolva_Vector_3&) const override
        {
            m_uMarker = uMarker;
            return true;
        }
        bool OwnerPerceptsSwapHands(ZT_Inventory const&) const override { return m_bSwapped; }
        bool CreatePickup(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&, Tolva_Vector_3 const&, unsigned int,
                          unsigned int, unsigned int, unsigned int) const override
        {
            return true;
        }
        mutable unsigned int m_uMarker = 0;
        bool m_bSwapped = false;
    } xGround;
    ZT_Inventory::SetNeighbours(&xGround);
    System& rxSystem = Make();
    Draw(rxSystem, kuRifle);
    ZT_ActiveType const& rxRifle = *Item(kuRifle).GetActiveType();
    struct Case
    {
        unsigned int uType;
        bool bSwapped;
        unsigned int uMarker;
    } const axCases[] = {{kuRifle, false, rxRifle.GetRightHandMarker()},
                         {kuRifle, true, rxRifle.GetLeftHandMarker()},
                         {kuPistol, true, Item(kuPistol).GetActiveType()->GetStowedMarker()}};
    EXPECT_NE(rxRifle.GetRightHandMarker(), rxRifle.GetLeftHandMarker());
    for (Case const& rxCase : axCases)
    {
        xGround.m_bSwapped = rxCase.bSwapped;
        xGround.m_uMarker = 0;
        m_pxInventory->DropPickup(rxCase.uType, 1, 0, Tolva_Vector_3(0.0f, 0.0f, 1.0f), 1.0f, 0.0f);
        EXPECT_EQ(xGround.m_uMarker, rxCase.uMarker) << std::hex << rxCase.uType << " " << rxCase.bSwapped;
    }
    ZT_Inventory::SetNeighbours(nullptr);
}

// The server's copy shoots from where its owner's client half's equipment
// of the same index would (its muzzle, not the eyes); without a client half
// here nothing is moved; a copy that is not the master never aims from this
// machine's camera.
TEST_F(ZT_EquipmentTest, TheServersShotLeavesFromTheClientHalfsMuzzle)
{
    System& rxServer = Make();
    Draw(rxServer, kuRifle);
    struct Case
    {
        bool m_bClientHalf, m_bFromCamera;
        float m_fX;
    } const axCases[] = {{false, false, 7.0f}, {true, false, 1.0f}, {true, true, 1.0f}};
    // The client half must be found by its guid: the entity lists' pools.
    Tolva_ClassifiedList_System::Initialise();
    for (Case const& rxCase : axCases)
    {
        ZT_Inventory_Interface xInventory;
        std::unique_ptr<ZT_ClientEntity_PhysicalObject> pxClient;
        if (rxCase.m_bClientHalf)
        {
            pxClient = std::make_unique<ZT_ClientEntity_PhysicalObject>(ZT_ClientEntity_PhysicalObject::kusClassID, m_xOwner.GetGuid());
            xInventory.CreateNew(*pxClient, false);
            xInventory.Get()->Initialise(nullptr, 1.0f);
            xInventory.Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
            ZT_Equipment_Interface& xHands = pxClient->GetEquipment(0);
            xHands.CreateNew(*pxClient, xInventory, 0);
            ASSERT_TRUE(xHands.Initialise(true));
            // A copy that is not the master takes what it holds from the
            // master's syncs; here it is handed the rifle.
            xHands.GetSystem()->SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(xInventory.Get()->GetActiveItem(kuRifle, false)));
            xHands.GetSystem()->MakeOnHandCurrent();
            ASSERT_NE(xHands.GetSystem()->GetCurrentItem(), nullptr);
        }
        Tolva_Vector_3 xShot(7.0f, 7.0f, 7.0f), xPath(7.0f, 7.0f, 7.0f), xDirection(0.0f, -1.0f, 0.0f);
        rxServer.GetShotAndPathOriginsAndOrientations(0, 0, xShot, xPath, xDirection, rxCase.m_bFromCamera);
        EXPECT_FLOAT_EQ(xShot.x, rxCase.m_fX) << rxCase.m_bClientHalf << rxCase.m_bFromCamera;
        EXPECT_FLOAT_EQ(xPath.x, rxCase.m_fX) << rxCase.m_bClientHalf << rxCase.m_bFromCamera;
        EXPECT_NEAR(xDirection.z, rxCase.m_bClientHalf ? 1.0f : 0.0f, 1e-5f) << rxCase.m_bClientHalf;
    }
    Tolva_ClassifiedList_System::Shutdown();
}

// The muzzle is asked of the item's percept by default, which finds it on
// the item's model or else on the holder's (the sample's firearms have no
// model of their own, so theirs is on the character). A shot from the hip
// leaves from it along its forward axis; a holder without one shoots from
// its position and leaves the caller's direction (straight up), never the
// floor at its feet along whatever it was given.
TEST_F(ZT_EquipmentTest, AnUnaimedShotLeavesFromTheMuzzleOnTheHoldersModel)
{
    struct HoldersModel final : ZT_ItemPercept_Neighbours
    {
        bool MarkerLocation(ZT_ItemPercept const&, unsigned int uAttachment, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                            Tolva_Matrix_3x3& rxOrientation) const override
        {
            if (uAttachment != 0 || uMarker != m_uCarried)
                return false;
            rxPosition = Tolva_Vector_3(0.2f, -1.15f, 5.7f);
            rxOrientation = m_xTurn.GetMatrix();
            return true;
        }
        unsigned int m_uCarried = 0;
        Tolva_Quat m_xTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    } xModel;
    // The holder stands at (0, 0, 5); there is no camera to probe from.
    struct Holder final : ZT_Equipment_Neighbours
    {
        bool OwnerPose(System const&, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const override
        {
            rxPosition = Tolva_Vector_3(0.0f, 0.0f, 5.0f);
            rxForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
            return true;
        }
        bool CameraPose(Tolva_Vector_3&, Tolva_Vector_3&) const override { return false; }
    } xHolder;
    System::SetNeighbours(&xHolder);
    ZT_ItemPercept_Neighbours::Set(&xModel);
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4503u};
    ZT_Inventory xInventory(xClientOwner, true);
    xInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    xInventory.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    System xSystem(xClientOwner, xInventory, 0);
    ZT_ActiveItem* const pxRifle = dynamic_cast<ZT_ActiveItem*>(xInventory.GetActiveItem(kuRifle, false));
    ASSERT_NE(pxRifle, nullptr);
    ASSERT_NE(pxRifle->GetPercept(), nullptr);
    xSystem.SetOnHandItem(pxRifle);
    xSystem.MakeOnHandCurrent();
    constexpr unsigned int kuMuzzle = 0x5A3E11C7u;
    Tolva_Vector_3 const xAhead = xModel.m_xTurn.Rotate(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    struct Case
    {
        unsigned int m_uCarried;
        Tolva_Vector_3 m_xOrigin, m_xDirection;
    } const axCases[] = {{kuMuzzle, Tolva_Vector_3(0.2f, -1.15f, 5.7f), xAhead},
                         {0x1234u, Tolva_Vector_3(0.0f, 0.0f, 5.0f), Tolva_Vector_3(0.0f, -1.0f, 0.0f)}};
    for (Case const& rxCase : axCases)
    {
        xModel.m_uCarried = rxCase.m_uCarried;
        Tolva_Vector_3 xShot(0.0f, 10000.0f, 0.0f), xPath(0.0f, 10000.0f, 0.0f), xDirection(0.0f, -1.0f, 0.0f);
        xSystem.GetShotAndPathOriginsAndOrientations(kuMuzzle, 0, xShot, xPath, xDirection, false);
        for (Tolva_Vector_3 const* pxOrigin : {&xShot, &xPath})
        {
            EXPECT_NEAR(pxOrigin->x, rxCase.m_xOrigin.x, 1e-5f) << rxCase.m_uCarried;
            EXPECT_NEAR(pxOrigin->y, rxCase.m_xOrigin.y, 1e-5f) << rxCase.m_uCarried;
            EXPECT_NEAR(pxOrigin->z, rxCase.m_xOrigin.z, 1e-5f) << rxCase.m_uCarried;
        }
        EXPECT_NEAR(xDirection.x, rxCase.m_xDirection.x, 1e-5f) << rxCase.m_uCarried;
        EXPECT_NEAR(xDirection.y, rxCase.m_xDirection.y, 1e-5f) << rxCase.m_uCarried;
        EXPECT_NEAR(xDirection.z, rxCase.m_xDirection.z, 1e-5f) << rxCase.m_uCarried;
    }
    // An item without a percept (the server's) has no muzzle to give.
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    Make();
    EXPECT_EQ(Item(kuRifle).GetPercept(), nullptr);
    EXPECT_FALSE(xHolder.MarkerOnPercept(Item(kuRifle), kuMuzzle, xPosition, xOrientation));
    ZT_ItemPercept_Neighbours::Set(nullptr);
    System::SetNeighbours(&m_xNeighbours);
}

// What others ask of the hands' percept (the bullet camera's startup: the
// muzzle, the suppressor, the flash; a turret's gun animation): the current
// firearm's muzzle marker on the shown model, the suppressor shown, and the
// flash played there (the type names none of its own, so only a given
// effect plays); nothing without the marker. The current item's animation
// is the owner's (its model has no layer of its own); none without an item.
TEST_F(ZT_EquipmentTest, TheHandsPerceptGivesTheMuzzleAndPlaysItsFlash)
{
    struct Effects final : ZT_ItemPercept_Neighbours
    {
        Tolva_Animation* ModelAnimation(ZT_ItemPercept const&, unsigned int uAttachment) const override
        {
            return uAttachment == 0 ? &m_xOwnerAnimation : nullptr;
        }
        mutable Tolva_Animation m_xOwnerAnimation;
        bool MarkerLocation(ZT_ItemPercept const&, unsigned int uAttachment, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                            Tolva_Matrix_3x3& rxOrientation) const override
        {
            if (!m_bMuzzle || uAttachment != 0 || uMarker != ZT_ItemPercept::kuDefaultMuzzleMarker)
                return false;
            rxPosition = Tolva_Vector_3(3.0f, -1.2f, 4.0f);
            rxOrientation = Tolva_Matrix_3x3();
            return true;
        }
        unsigned int CreateEffect(unsigned int uEffect, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const&,
                                  unsigned int) override
        {
            m_axEffects.emplace_back(uEffect, rxPosition.x);
            return 1u;
        }
        bool m_bMuzzle = true;
        std::vector<std::pair<unsigned int, float>> m_axEffects;
    } xEffects;
    ZT_ItemPercept_Neighbours::Set(&xEffects);
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4504u};
    ZT_Inventory_Interface xInventory;
    xInventory.CreateNew(xClientOwner, true)->InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    xInventory.Get()->DoAddItem(kuLoadedRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ZT_Equipment_Interface xFacade;
    Tolva_Vector_3 xMuzzle;
    EXPECT_FALSE(xFacade.GetMuzzlePositionFromPercept(xMuzzle));
    EXPECT_FALSE(xFacade.CurrentHasSuppressorAttached());
    xFacade.PlayMuzzleFlashEffect(0x77u);
    xFacade.CreateNew(xClientOwner, xInventory, 0);
    EXPECT_EQ(xFacade.GetCurrentAnimation(), nullptr) << "no current item";
    System& rxSystem = *xFacade.GetSystem();
    rxSystem.SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(xInventory.Get()->GetActiveItem(kuLoadedRifle, false)));
    rxSystem.MakeOnHandCurrent();
    EXPECT_EQ(xFacade.GetCurrentAnimation(), &xEffects.m_xOwnerAnimation);
    ASSERT_TRUE(xFacade.GetMuzzlePositionFromPercept(xMuzzle));
    EXPECT_FLOAT_EQ(xMuzzle.x, 3.0f);
    EXPECT_FLOAT_EQ(xMuzzle.y, -1.2f);
    EXPECT_FALSE(xFacade.CurrentHasSuppressorAttached());
    xFacade.PlayMuzzleFlashEffect(0u);
    xFacade.PlayMuzzleFlashEffect(0x77u);
    xEffects.m_bMuzzle = false;
    EXPECT_FALSE(xFacade.GetMuzzlePositionFromPercept(xMuzzle));
    xFacade.PlayMuzzleFlashEffect(0x78u);
    EXPECT_EQ(xEffects.m_axEffects, (std::vector<std::pair<unsigned int, float>>{{0x77u, 3.0f}}));
    ZT_ItemPercept_Neighbours::Set(nullptr);
}

// A worn coat's marker is placed by its wearer's client actor's hands: the
// first axis of the marker as the current item's percept finds it. None
// before the hands hold an item, once the percept no longer finds the
// marker, or for a type without a marker point.
TEST_F(ZT_EquipmentTest, AWornCoatsMarkerIsFoundThroughTheWearersHands)
{
    struct Markers final : ZT_ItemPercept_Neighbours
    {
        bool MarkerLocation(ZT_ItemPercept const&, unsigned int uAttachment, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                            Tolva_Matrix_3x3& rxOrientation) const override
        {
            if (!m_bFound || uAttachment != 0 || uMarker != kuCoatMarker)
                return false;
            rxPosition = Tolva_Vector_3(1.0f, -1.4f, 2.0f);
            rxOrientation = Tolva_Matrix_3x3(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
            return true;
        }
        bool m_bFound = true;
    } xMarkers;
    ZT_ItemPercept_Neighbours::Set(&xMarkers);
    ZT_ClientEntity_Actor xWearer(ZT_ClientEntity_Actor::kusClassID, 4510u);
    ZT_Inventory& rxInventory = *xWearer.GetInventory().CreateNew(xWearer, true);
    rxInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    rxInventory.DoAddItem(kuCoat, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
    rxInventory.DoAddItem(kuLoadedRifle, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
    ASSERT_NE(rxInventory.GetItem(kuCoat), nullptr);
    ZT_Inventory_Item const& rxCoat = *rxInventory.GetItem(kuCoat);
    ZT_Inventory_Neighbours const xDefault;
    Tolva_Vector_3 xAxis;
    EXPECT_FALSE(xDefault.GetClothingMarkerAxis(rxInventory, rxCoat, xAxis)) << "no hands yet";
    ZT_Equipment_Interface& rxHands = xWearer.GetEquipment(0);
    rxHands.CreateNew(xWearer, xWearer.GetInventory(), 0);
    System& rxSystem = *rxHands.GetSystem();
    rxSystem.SetOnHandItem(dynamic_cast<ZT_ActiveItem*>(rxInventory.GetActiveItem(kuLoadedRifle, false)));
    rxSystem.MakeOnHandCurrent();
    ASSERT_TRUE(xDefault.GetClothingMarkerAxis(rxInventory, rxCoat, xAxis));
    Tolva_Matrix_3x3 const xPlaced(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f);
    EXPECT_EQ(xAxis, xPlaced.GetColumn(0));
    EXPECT_FALSE(xDefault.GetClothingMarkerAxis(rxInventory, *rxInventory.GetItem(kuLoadedRifle), xAxis)) << "no marker point";
    xMarkers.m_bFound = false;
    EXPECT_FALSE(xDefault.GetClothingMarkerAxis(rxInventory, rxCoat, xAxis)) << "the percept does not find it";
    ZT_ItemPercept_Neighbours::Set(nullptr);
}

// The probe that turns a player's unaimed shot onto what the camera looks at
// is the world's line of sight: the nearest of the environment and the
// entities within its length, the holder itself passed through.
TEST_F(ZT_EquipmentTest, TheShotProbeIsTheWorldsLineOfSightPastTheHolder)
{
    namespace World = Tolva_LOS_TestWorld;
    World::Install();
    System& rxSystem = Make(true);
    World::s_axWalls = {{20.0f, 0}};
    struct Case
    {
        std::vector<World::Body> m_axBodies;
        float m_fLength;
        bool m_bHit;
        float m_fDistance;
    } const axCases[] = {
        {{}, 50.0f, true, 20.0f},
        {{{rxSystem.GetOwnerGuid(), 2.0f, 1, true}}, 50.0f, true, 20.0f},
        {{{rxSystem.GetOwnerGuid(), 2.0f, 1, true}, {4800u, 8.0f, 1, true}}, 50.0f, true, 8.0f},
        {{}, 10.0f, false, 0.0f},
    };
    ZT_Equipment_Neighbours const xDefaults;
    for (Case const& rxCase : axCases)
    {
        World::s_axBodies = rxCase.m_axBodies;
        float fDistance = 0.0f;
        EXPECT_EQ(xDefaults.ProbeLineOfSight(rxSystem, Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(1.0f, 0.0f, 0.0f),
                                             rxCase.m_fLength, fDistance),
                  rxCase.m_bHit)
            << rxCase.m_axBodies.size() << " " << rxCase.m_fLength;
        if (rxCase.m_bHit)
            EXPECT_NEAR(fDistance, rxCase.m_fDistance, 1e-4f);
    }
    World::Uninstall();
}

// The drop ammunition: minimum plus a draw over the range, the range counted
// in 64 bits (the full word's range does not wrap to nothing).
TEST_F(ZT_EquipmentTest, DropAmmoRange)
{
    struct Case
    {
        unsigned int m_uMin, m_uMax;
        uint32_t m_uDraw;
        unsigned int m_uAmmo;
    } const axCases[] = {{0u, 0xFFFFFFFFu, 0xFFFFFFFFu, 0x7FFFFFFFu},
                         {10u, 20u, 0xFFFFFFFFu, 10u + 0x7FFFFFFFu % 11u},
                         {5u, 3u, 12345u, 5u},
                         {7u, 7u, 99u, 7u}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(System::DrawDropAmmo(rxCase.m_uMin, rxCase.m_uMax, rxCase.m_uDraw), rxCase.m_uAmmo) << rxCase.m_uMax;
}

namespace
{
bool Accept(unsigned int, float, ZT_EINSTANCETYPE, unsigned int, int, ZT_EAIMINGSTATE, unsigned int, unsigned int, unsigned int,
            ZT_EITEMSTATE, bool, bool, bool, bool, bool, bool, bool, bool, bool)
{
    return true;
}
bool Refuse(unsigned int, float, ZT_EINSTANCETYPE, unsigned int, int, ZT_EAIMINGSTATE, unsigned int, unsigned int, unsigned int,
            ZT_EITEMSTATE, bool, bool, bool, bool, bool, bool, bool, bool, bool)
{
    return false;
}
}  // namespace

// Two callbacks at most; after all are removed two are accepted again. A
// refusing one makes the call false for the kinds that report.
TEST_F(ZT_EquipmentTest, ActionCompletionCallbacks)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxSystem = Make();
    EXPECT_FALSE(rxSystem.RegisterActionCompletionCallback(nullptr));
    EXPECT_TRUE(rxSystem.RegisterActionCompletionCallback(&Accept));
    EXPECT_TRUE(rxSystem.RegisterActionCompletionCallback(&Refuse));
    EXPECT_FALSE(rxSystem.RegisterActionCompletionCallback(&Accept));
    ZT_ItemInstance* pxBullet = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_BULLET);
    ZT_ItemInstance* pxSound = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_SOUND);
    ASSERT_TRUE(pxBullet && pxSound);
    EXPECT_FALSE(rxSystem.CallActionCompletionCallbacks(pxBullet));
    EXPECT_TRUE(rxSystem.CallActionCompletionCallbacks(pxSound));
    EXPECT_TRUE(rxSystem.DeregisterActionCompletionCallback(&Refuse));
    EXPECT_FALSE(rxSystem.DeregisterActionCompletionCallback(&Refuse));
    EXPECT_TRUE(rxSystem.CallActionCompletionCallbacks(pxBullet));
    rxSystem.DeregisterAllActionCompletionCallbacks();
    EXPECT_TRUE(rxSystem.RegisterActionCompletionCallback(&Refuse));
    EXPECT_TRUE(rxSystem.RegisterActionCompletionCallback(&Accept));
    ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
    ZT_ItemInstanceFactory::DestroyInstance(pxSound);
    ZT_ItemInstanceFactory::DestroyMempool();
}

namespace
{
// What the last call of Record was given.
struct Reported
{
    ZT_EAIMINGSTATE m_eAiming = ZT_AIMINGSTATE_NONE;
    bool m_abFlags[9] = {};
};
Reported s_xReported;
bool Record(unsigned int, float, ZT_EINSTANCETYPE, unsigned int, int, ZT_EAIMINGSTATE eAiming, unsigned int, unsigned int,
            unsigned int, ZT_EITEMSTATE, bool b0, bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8)
{
    s_xReported = {eAiming, {b0, b1, b2, b3, b4, b5, b6, b7, b8}};
    return true;
}
}  // namespace

// A bullet reports the aiming state its flags recorded (bits 21-23) and its
// flag bits 14, 15, 16, 17, 19 and 20 in the first, second, third, fifth,
// sixth and eighth bool; other kinds report none.
TEST_F(ZT_EquipmentTest, BulletReportsItsFlags)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxSystem = Make();
    ASSERT_TRUE(rxSystem.RegisterActionCompletionCallback(&Record));
    struct Case
    {
        unsigned int m_uFlags;
        ZT_EAIMINGSTATE m_eAiming;
        bool m_abFlags[9];
    } const axCases[] = {
        {2u << 21 | 1u << 14 | 1u << 16 | 1u << 20, ZT_EAIMINGSTATE(2), {true, false, true, false, false, false, false, true, false}},
        {1u << 15 | 1u << 17 | 1u << 19 | 1u << 18, ZT_EAIMINGSTATE(0), {false, true, false, false, true, true, false, false, false}},
    };
    for (Case const& rxCase : axCases)
    {
        auto* pxBullet = static_cast<ZT_ItemInstance_Bullet*>(ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_BULLET));
        ASSERT_NE(pxBullet, nullptr);
        pxBullet->m_xData.m_uNodeFlags = rxCase.m_uFlags;
        EXPECT_TRUE(rxSystem.CallActionCompletionCallbacks(pxBullet));
        EXPECT_EQ(s_xReported.m_eAiming, rxCase.m_eAiming);
        for (unsigned int u = 0; u < 9; ++u)
            EXPECT_EQ(s_xReported.m_abFlags[u], rxCase.m_abFlags[u]) << rxCase.m_uFlags << " bool " << u;
        ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
    }
    rxSystem.DeregisterAllActionCompletionCallbacks();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// The ninth bool: a bullet's silent bit (14) set while its firearm type's
// gunshot loudness is positive, so the ammunition silenced it; a quiet gun
// or a bullet without the bit reports false.
TEST_F(ZT_EquipmentTest, BulletReportsSilenceByItsAmmunition)
{
    ZT_ItemInstanceFactory::CreateMempool();
    struct Case
    {
        unsigned int m_uType;
        unsigned int m_uFlags;
        bool m_bReported;
    } const axCases[] = {{kuSilencedRifle, 1u << 14, true}, {kuSilencedRifle, 0u, false}, {kuLoadedRifle, 1u << 14, false}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << rxCase.m_uType << " flags " << rxCase.m_uFlags);
        ZT_Inventory_Interface xInventory;
        ZT_Equipment_Interface xFacade;
        HoldWithFacade(xInventory, xFacade, rxCase.m_uType, 5);
        if (HasFatalFailure())
            break;
        System& rxSystem = *xFacade.GetSystem();
        ASSERT_TRUE(rxSystem.RegisterActionCompletionCallback(&Record));
        auto* pxBullet = static_cast<ZT_ItemInstance_Bullet*>(ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_BULLET));
        ASSERT_NE(pxBullet, nullptr);
        pxBullet->ReadFromActiveItem(*rxSystem.GetCurrentItem(), true);
        ASSERT_NE(pxBullet->GetActiveType(), nullptr);
        pxBullet->m_xData.m_uNodeFlags = rxCase.m_uFlags;
        s_xReported = Reported();
        EXPECT_TRUE(rxSystem.CallActionCompletionCallbacks(pxBullet));
        EXPECT_EQ(s_xReported.m_abFlags[8], rxCase.m_bReported);
        ZT_ItemInstanceFactory::DestroyInstance(pxBullet);
        rxSystem.DeregisterAllActionCompletionCallbacks();
        xFacade.Shutdown();
    }
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Queues hold 64 instances (the 65th stays the caller's); a queued
// instance of an item that is deleted is unbound, and binding by the item's
// hash finds nothing once the inventory no longer holds it.
TEST_F(ZT_EquipmentTest, QueuedInstancesUnboundOnDeletion)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxSystem = Make();
    System::InstanceQueue& rxQueue = rxSystem.GetOutgoingInstances();
    ASSERT_EQ(rxQueue.Capacity(), System::kuQueueEntries);
    EXPECT_EQ(rxSystem.GetIncomingInstances().Capacity(), 0u);
    ZT_ItemInstance* pxReload = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_RELOAD);
    pxReload->ReadFromActiveItem(Item(kuGrenade), true);
    ASSERT_EQ(pxReload->GetItem(), &Item(kuGrenade));
    ASSERT_TRUE(rxQueue.Push(pxReload));
    for (unsigned int u = 1; u < System::kuQueueEntries; ++u)
        ASSERT_TRUE(rxQueue.Push(ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_SOUND)));
    ZT_ItemInstance* pxRefused = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_SOUND);
    EXPECT_FALSE(rxQueue.Push(pxRefused));
    ZT_ItemInstanceFactory::DestroyInstance(pxRefused);

    rxSystem.SetOffHandItem(&Item(kuGrenade));
    ZT_ActiveItem const* pxGrenade = &Item(kuGrenade);
    rxSystem.NotifyDeletion(pxGrenade);
    Item(kuGrenade).SetQuantity(0);
    m_pxInventory->DeleteItemIfExhausted(kuGrenade);
    EXPECT_EQ(rxQueue.At(0)->GetItem(), nullptr);
    EXPECT_EQ(rxSystem.BindQueuedInstance(*rxQueue.At(0)), nullptr);
    EXPECT_EQ(rxSystem.GetOffHandItem(), nullptr);
    rxQueue.Clear();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// The queue is a ring: taken in the order given across its end, At counts
// from the head, and a full ring refuses until one is taken.
TEST_F(ZT_EquipmentTest, QueuedInstancesGoRoundTheRingInOrder)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System::InstanceQueue xQueue;
    xQueue.Reserve(3);
    std::vector<ZT_ItemInstance*> apxMade;
    for (unsigned int u = 0; u < 7; ++u)
        apxMade.push_back(ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_SOUND));
    unsigned int uNext = 0, uTaken = 0;
    for (unsigned int uRound = 0; uRound < 3; ++uRound)
    {
        while (uNext < apxMade.size() && xQueue.Push(apxMade[uNext]))
            ++uNext;
        ASSERT_EQ(xQueue.Size(), std::min(3u, uNext - uTaken)) << uRound;
        for (unsigned int u = 0; u < xQueue.Size(); ++u)
            EXPECT_EQ(xQueue.At(u), apxMade[uTaken + u]) << uRound << " " << u;
        // Two of three taken each round, so the head walks round the end.
        for (unsigned int u = 0; u < 2 && xQueue.Size(); ++u)
            EXPECT_EQ(xQueue.Pop(), apxMade[uTaken++]) << uRound;
    }
    while (ZT_ItemInstance* pxLeft = xQueue.Pop())
        EXPECT_EQ(pxLeft, apxMade[uTaken++]);
    EXPECT_EQ(uTaken, uNext);
    for (ZT_ItemInstance* pxMade : apxMade)
        ZT_ItemInstanceFactory::DestroyInstance(pxMade);
    ZT_ItemInstanceFactory::DestroyMempool();
}

// ---------------------------------------------------------------------------
// The facade.

// Without a system every query answers its neutral value; a facade over an
// empty inventory makes none.
TEST_F(ZT_EquipmentTest, FacadeWithoutSystem)
{
    ZT_Equipment_Interface xFacade;
    ZT_Inventory_Interface xNoInventory;
    xFacade.CreateNew(m_xOwner, xNoInventory, 0);
    EXPECT_FALSE(xFacade.Exists());
    EXPECT_TRUE(xFacade.IsCurrentStowed());
    EXPECT_TRUE(xFacade.CanStowCurrent());
    EXPECT_EQ(xFacade.CurrentInventorySlot(), 7u);
    EXPECT_EQ(xFacade.CurrentTypeID(), 0xC15510B7u);
    EXPECT_EQ(xFacade.CurrentZoom(), 45.0f);
    EXPECT_EQ(xFacade.RequestedState(), 16);
    EXPECT_EQ(xFacade.CurrentState(), 0);
    EXPECT_EQ(xFacade.CurrentStateVisible(), 18);
    EXPECT_EQ(xFacade.OnHandStateVisible(), 2);
    EXPECT_TRUE(xFacade.IsOffHandBeingUsed(0));
    EXPECT_FALSE(xFacade.IsOffHandBeingUsed(1));
    EXPECT_EQ(xFacade.GetLastCreatedEntityGUID(), 999u);
    EXPECT_EQ(xFacade.CurrentPerceptTypeID(), 0u);
    EXPECT_EQ(xFacade.OnHandPerceptTypeID(), 0xC15510B7u);
    EXPECT_EQ(xFacade.WeaponPerceptTypeID(), 0xC15510B7u);
    EXPECT_EQ(xFacade.OnHandEffectiveTypeID(), 0xC15510B7u);
    EXPECT_EQ(xFacade.CurrentScopeWobbleScale(), 1.0f);
    EXPECT_EQ(xFacade.GetSyncDataOutgoing(), nullptr);
    EXPECT_TRUE(xFacade.HandleMessage(nullptr));
    EXPECT_FALSE(xFacade.Initialise(true));
    EXPECT_TRUE(xFacade.RegisterActionCompletionCallback(nullptr));
    EXPECT_EQ(xFacade.CurrentForcedStance(), 4);
    EXPECT_EQ(xFacade.OnHandLastEquipTime(), -1.0f);
}

// With a system the facade reads its hands: a scoped weapon still being
// drawn shows no scope on the overlay.
TEST_F(ZT_EquipmentTest, FacadeReadsTheHands)
{
    ZT_Inventory_Interface xInventory;
    xInventory.CreateNew(m_xOwner, true, false);
    xInventory.Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ZT_Equipment_Interface xFacade;
    xFacade.CreateNew(m_xOwner, xInventory, 1);
    ASSERT_TRUE(xFacade.Exists());
    EXPECT_TRUE(xFacade.Initialise(true));
    EXPECT_TRUE(xFacade.IsMaster() && xFacade.IsServer());
    EXPECT_EQ(xFacade.RequestedState(), 16);
    // Empty hands of a soldier, not a player.
    EXPECT_EQ(xFacade.OnHandPerceptTypeID(), System::kuEmptyHandsAI);
    EXPECT_EQ(xFacade.CurrentPerceptTypeID(), System::kuEmptyHandsAI);
    Tolva_TimersTestAccess::SetLocalScaledTime(40.0f);
    xFacade.SwapOnHandToTypeID(kuRifle);
    xFacade.TakeAim(3);
    xFacade.Update();
    ASSERT_TRUE(xFacade.HasCurrentItem());
    EXPECT_EQ(xFacade.CurrentTypeID(), kuRifle);
    EXPECT_EQ(xFacade.CurrentInventorySlot(), 0u);
    EXPECT_LE(xFacade.CurrentState(), ZT_ITEMSTATE_EQUIP);
    EXPECT_EQ(xFacade.CurrentAimingStateForOverlay(), 0u);
    for (unsigned int u = 0; u < 8 && xFacade.CurrentState() != ZT_ITEMSTATE_HOLD; ++u)
        xFacade.Update();
    EXPECT_EQ(xFacade.CurrentState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(xFacade.CurrentAimingStateForOverlay(), 3u);
    EXPECT_FALSE(xFacade.IsCurrentStowed());
    // The rifle left its equip state at 40 s.
    Tolva_TimersTestAccess::SetLocalScaledTime(52.5f);
    EXPECT_FLOAT_EQ(xFacade.OnHandLastEquipTime(), 12.5f);
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
    xFacade.Shutdown();
    EXPECT_FALSE(xFacade.Exists());
}

// The server's facade takes stow and hold requests only from the machine
// the owner plays on: from another the item stays as it is.
TEST_F(ZT_EquipmentTest, FacadeTakesRequestsOnlyFromTheOwnersMachine)
{
    struct OnMachine final : ZT_Inventory_Neighbours
    {
        int GetOwnerMachine(ZT_Inventory const&) const override { return m_iMachine; }
        int m_iMachine = 0;
    } xOwnerMachine;
    ZT_Inventory::SetNeighbours(&xOwnerMachine);
    ZT_Inventory_Interface xInventory;
    ZT_Equipment_Interface xFacade;
    HoldWithFacade(xInventory, xFacade, kuRifle, 1);
    if (HasFatalFailure())
        return;
    ZT_ActiveItem& rxRifle = *dynamic_cast<ZT_ActiveItem*>(xInventory.Get()->GetActiveItem(kuRifle, false));
    struct Case
    {
        int iOwner;
        short sFrom;
        bool bApplied;
    };
    for (Case const c : {Case{0, 0, true}, Case{0, 1, false}, Case{2, 2, true}, Case{2, 1, false}, Case{2, 0, false}})
    {
        SCOPED_TRACE(testing::Message() << "owner on " << c.iOwner << " from " << c.sFrom);
        xOwnerMachine.m_iMachine = c.iOwner;
        rxRifle.ForceRequestState(ZT_ITEMSTATE_HOLD);
        Tolva_Message xStow;
        xStow.usMsgID = ZT_Equipment_Sync::MSG_STOW_CURRENT;
        xStow.sFromMachine = c.sFrom;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(xFacade.HandleMessage(&xStow));
        std::string const xOutput = testing::internal::GetCapturedStdout();
        EXPECT_EQ(rxRifle.GetRequestedState(), c.bApplied ? ZT_ITEMSTATE_STOWED : ZT_ITEMSTATE_HOLD);
        EXPECT_EQ(xOutput.find("refused: sent by machine") != std::string::npos, !c.bApplied) << xOutput;
    }
    xFacade.Shutdown();
}

// The facade's firearm queries read the current firearm part (its
// ammunition, range, spread, shots this state) and its commands reach the
// part; without a system or a firearm each is neutral.
TEST_F(ZT_EquipmentTest, FacadeFirearmQueriesAndCommands)
{
    struct Counter final : ZT_Ballistics_NodeHandler
    {
        void HandleNode(ZT_Ballistics_PathNode const&, bool, unsigned int, Tolva_Vector_3 const&,
                        ZT_Ballistics_DetailedLOSTest const&) override
        {
            ++m_uNodes;
        }
        unsigned int m_uNodes = 0;
    } xCounter;
    ZT_Equipment_Interface xNone;
    Tolva_Euler_3 xView(0.1f, 0.2f, 0.0f);
    xNone.UpdateWobbleAndRecoil(xView);
    xNone.ResetWobbleAndRecoil();
    xNone.UpdateTurnSize(1.0f);
    xNone.SetCurrentItemSpreadEnabled(false);
    xNone.SetCurrentItemSpreadAIAccuracyBoost(1.0f);
    EXPECT_EQ(xView.x, 0.1f);
    EXPECT_EQ(xView.y, 0.2f);
    EXPECT_EQ(xNone.CurrentAmmoTypeID(), 0u);
    EXPECT_EQ(xNone.CurrentAmmoType(), nullptr);
    EXPECT_EQ(xNone.OnHandAmmoTypeID(), 0u);
    EXPECT_EQ(xNone.LastUsedWeaponAmmoType(), nullptr);
    EXPECT_EQ(xNone.CurrentRange(), 0.0f);
    EXPECT_EQ(xNone.CurrentSpread(), 0.0f);
    EXPECT_EQ(xNone.CurrentRecoilBounce(), 0.0f);
    EXPECT_FALSE(xNone.HasCurrentFired());
    EXPECT_FALSE(xNone.ModelShot(&xCounter, 10.0f));

    ZT_Inventory_Interface xInventory;
    ZT_Equipment_Interface xFacade;
    HoldWithFacade(xInventory, xFacade, kuLoadedRifle, 5);
    if (HasFatalFailure())
        return;
    ZT_ActiveItem_Firearm& rxGun = *xFacade.GetSystem()->GetCurrentItem()->GetFirearm();
    EXPECT_EQ(xFacade.CurrentAmmoTypeID(), kuRounds);
    EXPECT_EQ(xFacade.OnHandAmmoTypeID(), kuRounds);
    ASSERT_NE(xFacade.CurrentAmmoType(), nullptr);
    EXPECT_EQ(xFacade.CurrentAmmoType()->GetTypeID(), kuRounds);
    EXPECT_EQ(xFacade.CurrentRange(), 250.0f);
    EXPECT_EQ(xFacade.CurrentSpread(), rxGun.GetCurrentSpread());
    EXPECT_FALSE(xFacade.HasCurrentFired());
    rxGun.UseUpAmmo(1);
    EXPECT_TRUE(xFacade.HasCurrentFired());
    xFacade.SetCurrentItemSpreadEnabled(false);
    EXPECT_FALSE(rxGun.IsSpreadEnabled());
    xFacade.SetCurrentItemSpreadAIAccuracyBoost(0.5f);
    EXPECT_EQ(rxGun.GetAISpreadAccuracyBoost(), 0.5f);
    EXPECT_TRUE(xFacade.ModelShot(&xCounter, 10.0f));
    EXPECT_GE(xCounter.m_uNodes, 1u);
    xFacade.Shutdown();
}

// Firing loudly: only while firing, with a loud gun and rounds that are
// neither silenced nor muted (a rifle without loudness is quiet too). A
// burst cancel reaches the current firearm part; without one both are
// neutral.
TEST_F(ZT_EquipmentTest, FacadeLoudFiringAndBurstCancel)
{
    ZT_Equipment_Interface xNone;
    xNone.CancelBurst();
    EXPECT_FALSE(xNone.IsCurrentFiringLoudly());
    struct Case
    {
        unsigned int uType;
        bool bLoud;
    };
    for (Case const c : {Case{kuLoudRifle, true}, Case{kuSilencedRifle, false}, Case{kuMutedRifle, false}, Case{kuLoadedRifle, false}})
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.uType);
        ZT_Inventory_Interface xInventory;
        ZT_Equipment_Interface xFacade;
        HoldWithFacade(xInventory, xFacade, c.uType, 5);
        if (HasFatalFailure())
            return;
        EXPECT_FALSE(xFacade.IsCurrentFiringLoudly());
        ZT_ActiveItem& rxItem = *xFacade.GetSystem()->GetCurrentItem();
        rxItem.ForceRequestState(ZT_ITEMSTATE_FIRE);
        rxItem.Update();
        ASSERT_TRUE(xFacade.IsCurrentFiring(true));
        EXPECT_EQ(xFacade.IsCurrentFiringLoudly(), c.bLoud);
        if (c.uType == kuLoudRifle)
        {
            EXPECT_FALSE(rxItem.GetFirearm()->IsBurstCancelled());
            xFacade.CancelBurst();
            EXPECT_TRUE(rxItem.GetFirearm()->IsBurstCancelled());
        }
        xFacade.Shutdown();
    }
}

// ---------------------------------------------------------------------------
// The bullet node handler.

// A server system of a non-player owner makes the handler the firearm's
// shots go to; a player's server copy and any client copy make none.
TEST_F(ZT_EquipmentTest, BulletHandlerOnlyOnNonPlayerServers)
{
    System& rxAI = Make(false);
    ASSERT_NE(rxAI.GetBulletHandler(), nullptr);
    EXPECT_EQ(rxAI.GetBulletNodeHandler(), rxAI.GetBulletHandler());
    EXPECT_TRUE(rxAI.GetBulletHandler()->IsServer());
    EXPECT_EQ(rxAI.GetBulletHandler()->GetOwnerGuid(), rxAI.GetOwnerGuid());
    EXPECT_EQ(Make(true).GetBulletNodeHandler(), nullptr);
    ZT_ClientEntity_PhysicalObject xClientOwner(ZT_ClientEntity_PhysicalObject::kusClassID, 4501u);
    ZT_Inventory xInventory(xClientOwner, false);
    xInventory.Initialise(nullptr, 1.0f);
    System xClient(xClientOwner, xInventory, 0);
    EXPECT_EQ(xClient.GetBulletNodeHandler(), nullptr);
}

// A player's client copy (its inventory's create stream says player-owned)
// makes the player's handler, on the shooting range the range's; its
// handler sends what it makes from the client.
TEST_F(ZT_EquipmentTest, PlayerClientMakesThePlayerHandler)
{
    Make(true);
    unsigned char aucBuffer[512] = {};
    Tolva_BitPacker xPacker(aucBuffer, sizeof(aucBuffer));
    m_pxInventory->PackToClientCreateStream(xPacker);
    unsigned int const uSavedMode = ZT_Settings::s_xGame.m_uGameMode;
    for (unsigned int uMode : {0u, static_cast<unsigned int>(System::kuGameModeShootingRange)})
    {
        ZT_Settings::s_xGame.m_uGameMode = uMode;
        ZT_ClientEntity_PhysicalObject xClientOwner(ZT_ClientEntity_PhysicalObject::kusClassID, 4500u);
        ZT_Inventory xInventory(xClientOwner, true);
        Tolva_BitUnpacker xUnpacker(aucBuffer, xPacker.GetBytesUsed());
        ASSERT_TRUE(xInventory.UnpackFromClientCreateStream(xUnpacker));
        System xClient(xClientOwner, xInventory, 0);
        ASSERT_TRUE(xClient.IsPlayer());
        ZT_Ballistics_BulletNodeHandler* const pxHandler = xClient.GetBulletHandler();
        ASSERT_NE(pxHandler, nullptr);
        EXPECT_FALSE(pxHandler->IsServer());
        EXPECT_NE(dynamic_cast<ZT_Ballistics_PlayerBulletNodeHandler*>(pxHandler), nullptr);
        EXPECT_EQ(dynamic_cast<ZT_Ballistics_ShootingRangeNodeHandler*>(pxHandler) != nullptr,
                  uMode == System::kuGameModeShootingRange);
    }
    ZT_Settings::s_xGame.m_uGameMode = uSavedMode;
}

// Which nodes of a path become instances, and what each carries: the muzzle
// and segment ends only as the last node; only the shot's first instance is
// the gunshot (0x200); plain impacts are processed, everything else is
// flagged not to be; the first bullet's instances spend the round; every
// instance carries the shot's ticket and is queued.
TEST_F(ZT_EquipmentTest, BulletHandlerTurnsNodesIntoInstances)
{
    ZT_ItemInstanceFactory::CreateMempool();
    ZT_MessageBuffer::Test_Reset();
    System& rxSystem = Make();
    Draw(rxSystem, kuRifle);
    ZT_Ballistics_BulletNodeHandler& rxHandler = *rxSystem.GetBulletHandler();
    rxHandler.SetupShot(*rxSystem.GetCurrentItem(), false, false, true, static_cast<ZT_EAIMINGSTATE>(0));
    EXPECT_EQ(rxHandler.GetItem(), rxSystem.GetCurrentItem());
    EXPECT_NE(rxHandler.GetFirearm(), nullptr);
    unsigned int const uTicket = rxHandler.GetShotTicket();
    EXPECT_EQ(uTicket, 1u << 8);
    using B = ZT_ItemInstance_Bullet;
    struct Case
    {
        unsigned short m_usType;
        bool m_bLast;
        bool m_bMade;
        bool m_bPlain;
    } const axCases[] = {
        {ZT_PATHNODE_MUZZLE, false, false, false},
        {ZT_PATHNODE_END, false, false, false},
        {ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT, false, true, true},
        {ZT_PATHNODE_EXIT | ZT_PATHNODE_ATTACHMENT, false, true, false},
        {ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY, false, true, true},
        {ZT_PATHNODE_EXIT | ZT_PATHNODE_ENTITY, false, true, false},
        {ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENVIRONMENT, false, true, true},
        {ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENTITY, false, true, false},
        {ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT, false, true, true},
        {ZT_PATHNODE_END, true, true, false},
    };
    ZT_Ballistics_DetailedLOSTest const xTest;
    System::InstanceQueue& rxQueue = rxSystem.GetOutgoingInstances();
    unsigned int uMade = 0;
    for (unsigned int u = 0; u < sizeof(axCases) / sizeof(axCases[0]); ++u)
    {
        Case const& rxCase = axCases[u];
        SCOPED_TRACE(u);
        ZT_Ballistics_PathNode xNode;
        xNode.m_usType = rxCase.m_usType;
        xNode.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f * u);
        xNode.m_iBoneIndex = 7;
        xNode.m_ucLookAheadIndex = static_cast<unsigned char>(u);
        EXPECT_EQ(rxHandler.HandleBulletNode(xNode, rxCase.m_bLast, u, xNode.m_xPosition, xTest), rxCase.m_bMade);
        ASSERT_EQ(rxQueue.Size(), uMade + rxCase.m_bMade);
        if (!rxCase.m_bMade)
            continue;
        B const& rxBullet = *static_cast<B const*>(rxQueue.At(uMade));
        unsigned int const uFlags = rxBullet.m_xData.m_uNodeFlags;
        EXPECT_EQ((uFlags & B::kuFlagGunshot) != 0, uMade == 0);
        EXPECT_EQ((uFlags & B::kuFlagNotProcessed) == 0, rxCase.m_bPlain);
        EXPECT_NE(uFlags & B::kuFlagSpendRound, 0u);
        EXPECT_EQ(uFlags & 0xFFu, 7u);
        EXPECT_EQ(rxBullet.m_xData.m_uShotTicket, uTicket);
        EXPECT_EQ(rxBullet.m_xData.m_uPathIndex, u);
        EXPECT_EQ(rxBullet.m_xData.m_xPosition.z, 10.0f * u);
        EXPECT_EQ(rxBullet.GetItem(), rxSystem.GetCurrentItem());
        ++uMade;
    }
    EXPECT_TRUE(rxHandler.IsFirstInstanceSent());

    // A further bullet of the shot: a path under the same shot, no gunshot
    // flag on its first instance, no round spent.
    rxHandler.SetupShot(*rxSystem.GetCurrentItem(), false, false, false, static_cast<ZT_EAIMINGSTATE>(0));
    EXPECT_EQ(rxHandler.GetShotTicket(), uTicket | (1u << 24));
    EXPECT_FALSE(rxHandler.IsFirstInstanceSent());
    ZT_Ballistics_PathNode xImpact;
    xImpact.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT;
    ASSERT_TRUE(rxHandler.HandleBulletNode(xImpact, true, 1, xImpact.m_xPosition, xTest));
    B const& rxPellet = *static_cast<B const*>(rxQueue.At(uMade));
    EXPECT_NE(rxPellet.m_xData.m_uNodeFlags & B::kuFlagGunshot, 0u); // the path's first instance
    EXPECT_EQ(rxPellet.m_xData.m_uNodeFlags & B::kuFlagSpendRound, 0u);
    rxQueue.Clear();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Without a current item the instance is made unfilled and still queued; a
// full queue gives the instance back to the pool, none left unowned.
TEST_F(ZT_EquipmentTest, BulletHandlerWithoutItemOrRoom)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxSystem = Make();
    ZT_Ballistics_BulletNodeHandler& rxHandler = *rxSystem.GetBulletHandler();
    ZT_Ballistics_DetailedLOSTest const xTest;
    ZT_Ballistics_PathNode xImpact;
    xImpact.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT;
    xImpact.m_fDistance = 12.0f;
    ASSERT_EQ(rxSystem.GetCurrentItem(), nullptr);
    System::InstanceQueue& rxQueue = rxSystem.GetOutgoingInstances();
    ASSERT_TRUE(rxHandler.HandleBulletNode(xImpact, false, 1, xImpact.m_xPosition, xTest));
    ASSERT_EQ(rxQueue.Size(), 1u);
    EXPECT_EQ(rxQueue.At(0)->GetItem(), nullptr);
    EXPECT_EQ(static_cast<ZT_ItemInstance_Bullet const*>(rxQueue.At(0))->m_xData.m_fDistance, 0.0f);

    while (rxQueue.Size() < rxQueue.Capacity())
        ASSERT_TRUE(rxHandler.HandleBulletNode(xImpact, false, 1, xImpact.m_xPosition, xTest));
    unsigned int const uLive = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
    EXPECT_TRUE(rxHandler.HandleBulletNode(xImpact, false, 1, xImpact.m_xPosition, xTest));
    EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), uLive);
    EXPECT_EQ(rxQueue.Size(), rxQueue.Capacity());
    rxQueue.Clear();
    ZT_ItemInstanceFactory::DestroyMempool();
}

// Shot tickets: a new shot steps the shot counter (65535 wraps to 1, never
// 0) and clears the path counter; a sub-shot steps the path counter within
// its byte.
TEST(ZT_MessageBufferTicketTest, ShotAndPathCounters)
{
    ZT_MessageBuffer::Test_Reset();
    EXPECT_EQ(ZT_MessageBuffer::TakeShotTicket(false), 1u << 8);
    EXPECT_EQ(ZT_MessageBuffer::TakeShotTicket(true), (1u << 8) | (1u << 24));
    EXPECT_EQ(ZT_MessageBuffer::TakeShotTicket(false), 2u << 8);
    for (unsigned int u = 0; u < 256; ++u)
        ZT_MessageBuffer::TakeShotTicket(true);
    EXPECT_EQ(ZT_MessageBuffer::GetCurrentShotTicket(), 2u << 8); // the path byte wrapped
    while (((ZT_MessageBuffer::GetCurrentShotTicket() >> 8) & 0xFFFFu) != 0xFFFFu)
        ZT_MessageBuffer::TakeShotTicket(false);
    EXPECT_EQ(ZT_MessageBuffer::TakeShotTicket(false), 1u << 8);
    ZT_MessageBuffer::Test_Reset();
}
}  // namespace zt_equipment_test

namespace zt_equipment_test
{
// A player's server copy (not the master) applies what its client sent:
// a same-state instance waits for the item, another state is requested
// first, state 17 is processed at the next update, and an instance 2.5 s
// old is dropped unless it is an ammunition change for an item still held.
TEST_F(ZT_EquipmentTest, ReceivedInstancesAreAppliedByClass)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxSystem = MakeServerCopy({kuRifle, kuGrenade});
    ASSERT_FALSE(rxSystem.IsMaster());
    ASSERT_GT(rxSystem.GetIncomingInstances().Capacity(), 0u);
    rxSystem.SetOnHandItem(&Item(kuRifle));
    rxSystem.MakeOnHandCurrent();
    ASSERT_EQ(rxSystem.GetCurrentItem(), &Item(kuRifle));
    int const iHeldState = Item(kuRifle).GetState();
    Tolva_TimersTestAccess::SetServerAbsoluteTime(10.0f);

    struct Case
    {
        char const* szWhat;
        unsigned int uType, uItem;
        int iState;
        float fAge;
        unsigned int uClass;
        bool bStaysQueued;
    };
    Case const aCases[] = {
        {"same state waits", ZT_INSTANCETYPE_RELOAD, kuRifle, iHeldState, 0.0f, 1, true},
        {"other state is requested", ZT_INSTANCETYPE_RELOAD, kuRifle, ZT_ITEMSTATE_RELOAD, 0.0f, 2, true},
        {"state 17 is processed", ZT_INSTANCETYPE_RELOAD, kuRifle, 17, 0.0f, 4, false},
        {"2.5 s old is dropped", ZT_INSTANCETYPE_RELOAD, kuRifle, iHeldState, 2.5f, 5, false},
        {"2.5 s old ammunition change held", ZT_INSTANCETYPE_AMMOCHANGE, kuGrenade, 3, 2.5f, 4, false},
        {"2.5 s old ammunition change gone", ZT_INSTANCETYPE_AMMOCHANGE, kuPistol, 3, 2.5f, 5, false},
    };
    for (Case const& c : aCases)
    {
        ZT_ItemInstance* pxInstance = ZT_ItemInstanceFactory::CreateInstance(c.uType);
        pxInstance->GetMessage() = {10.0f - c.fAge, c.uItem, c.iState, 0};
        ASSERT_TRUE(rxSystem.GetIncomingInstances().Push(pxInstance));
        unsigned int const uPool = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
        bool const bRelays = (pxInstance->SyncType() & ZT_ItemInstance::SYNC_SERVER_RELAY) != 0;
        rxSystem.PreProcessInstances();
        EXPECT_EQ(rxSystem.GetIncomingClass(), c.uClass) << c.szWhat;
        EXPECT_EQ(rxSystem.PeekIncomingInstance() == pxInstance, c.bStaysQueued) << c.szWhat;
        // Taken off the queue: destroyed, or relayed to the other clients.
        unsigned int const uRelayed = rxSystem.GetOutgoingInstances().Size();
        EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), c.bStaysQueued ? uPool : uPool - 1 + uRelayed) << c.szWhat;
        EXPECT_EQ(uRelayed != 0, c.uClass == 4 && bRelays) << c.szWhat;
        rxSystem.GetOutgoingInstances().Clear();
        if (c.uClass == 2)
        {
            EXPECT_EQ(Item(kuRifle).GetRequestedState(), ZT_ITEMSTATE_RELOAD);
        }
        rxSystem.GetIncomingInstances().Clear();
        Item(kuRifle).ForceRequestState(iHeldState);
    }

    // The outgoing record carries the hands in their fields.
    rxSystem.WriteSyncUpdate(false);
    ZT_Equipment_Sync::SyncFields xFields;
    ASSERT_TRUE(ZT_Equipment_Sync::DecodeSyncRecord(rxSystem.GetSyncDataOutgoing(), xFields));
    EXPECT_EQ(xFields.m_xOnHand.m_uTypeHash, kuRifle);
    EXPECT_TRUE(xFields.m_xOnHand.m_bCurrent);
    EXPECT_EQ(xFields.m_xOnHand.m_iState, iHeldState);
    EXPECT_FALSE(xFields.m_xOnHand.m_bManyMagazines);
    EXPECT_EQ(xFields.m_xOffHand.m_uTypeHash, ZT_Equipment_Sync::kuNoItemHash);
    m_pxSystem.reset();
    Tolva_TimersTestAccess::SetServerAbsoluteTime(0.0f);
    ZT_ItemInstanceFactory::DestroyMempool();
}
bool IgnoreMessage(Tolva_Message const*) { return true; }

// 20 queued instances leave as 16 in this batch and 4 in the next; a
// batch received by a non-master copy lands in its incoming queue, bound
// to the inventory's item, and the master ignores it.
TEST_F(ZT_EquipmentTest, InstanceBatchesLeaveAndArrive)
{
    ZT_ItemInstanceFactory::CreateMempool();
    System& rxMaster = Make();
    ZT_ItemInstance* pxReload = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_RELOAD);
    EXPECT_FALSE(rxMaster.QueueOutgoingInstance(pxReload)) << "only a client's master sends its reloads";
    ZT_ItemInstanceFactory::DestroyInstance(pxReload);
    for (unsigned int u = 0; u < 20; ++u)
    {
        ZT_ItemInstance* pxChange = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_AMMOCHANGE);
        pxChange->ReadFromActiveItem(Item(kuRifle), true);
        ASSERT_TRUE(rxMaster.QueueOutgoingInstance(pxChange));
    }
    EXPECT_FALSE(rxMaster.SendInstanceMessages(true));
    EXPECT_EQ(rxMaster.GetOutgoingInstances().Size(), 20u) << "without a message the batch stays queued";
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    EXPECT_TRUE(rxMaster.SendInstanceMessages(true));
    EXPECT_EQ(rxMaster.GetOutgoingInstances().Size(), 4u);
    EXPECT_TRUE(rxMaster.SendInstanceMessages(true));
    EXPECT_EQ(rxMaster.GetOutgoingInstances().Size(), 0u);
    EXPECT_FALSE(rxMaster.SendInstanceMessages(true)) << "an empty queue sends nothing";
    Tolva_Network::Shutdown();
    EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), 0u);

    ZT_ItemInstance* apx[2] = {ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_RELOAD),
                               ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_SOUND)};
    apx[0]->GetMessage().m_uItemHash = kuRifle;
    apx[1]->GetMessage().m_uItemHash = kuGrenade;
    Tolva_BitPacker xPacker(ZT_Equipment_Sync::kuCompressedBytes);
    ZT_Equipment_Sync::WriteCompressedBatch(xPacker, 0, apx, 2);
    for (ZT_ItemInstance* px : apx)
        ZT_ItemInstanceFactory::DestroyInstance(px);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Equipment_Sync::MSG_INSTANCES_COMPRESSED;
    xMessage.pData = const_cast<unsigned char*>(pucData);
    xMessage.uDataSize = uBytes;
    EXPECT_FALSE(rxMaster.ReceiveInstanceMessages(xMessage));
    EXPECT_EQ(ZT_ItemInstanceFactory::GetFactoryMempoolCount(), 0u);

    System& rxCopy = MakeServerCopy({kuRifle});
    EXPECT_TRUE(rxCopy.ReceiveInstanceMessages(xMessage));
    ASSERT_EQ(rxCopy.GetIncomingInstances().Size(), 2u);
    EXPECT_EQ(rxCopy.GetIncomingInstances().At(0)->GetItem(), &Item(kuRifle));
    EXPECT_EQ(rxCopy.GetIncomingInstances().At(1)->GetItem(), nullptr) << "no grenade in this inventory";
    xMessage.uDataSize = 1;
    EXPECT_FALSE(rxCopy.ReceiveInstanceMessages(xMessage)) << "a cut batch is refused";
    EXPECT_EQ(rxCopy.GetIncomingInstances().Size(), 2u);
    m_pxSystem.reset();
    ZT_ItemInstanceFactory::DestroyMempool();
}
// A non-master copy follows the master's record: the held type's state is
// requested, a type its inventory lacks asks for empty hands and stows the
// held item, no on-hand item puts the weapon away at once; a record with a
// state past 17 is refused and the last one stays.
TEST_F(ZT_EquipmentTest, NonMasterFollowsTheSyncRecord)
{
    System& rxSystem = MakeServerCopy({kuRifle});
    ASSERT_FALSE(rxSystem.IsMaster());
    rxSystem.SetOnHandItem(&Item(kuRifle));
    rxSystem.MakeOnHandCurrent();

    auto const Record = [](unsigned int uOnHand, int iState, unsigned int uSlot) {
        ZT_Equipment_Sync::SyncFields x;
        x.m_xOnHand.m_uTypeHash = uOnHand;
        x.m_xOnHand.m_iState = iState;
        x.m_iAimingState = 2;
        x.m_uLastUsedSlot = uSlot;
        ZT_Equipment_SyncData xWords = ZT_Equipment_Sync::DefaultSyncRecord();
        ZT_Equipment_Sync::EncodeSyncRecord(x, xWords);
        return xWords;
    };
    ASSERT_TRUE(rxSystem.SetSyncDataIncoming(Record(kuRifle, ZT_ITEMSTATE_HOLD, 2)));
    rxSystem.ReadSyncUpdate();
    EXPECT_EQ(Item(kuRifle).GetRequestedState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(rxSystem.GetRequestedOnHandType(), kuRifle);
    EXPECT_EQ(rxSystem.GetRequestedAimingState(), 2u);
    EXPECT_EQ(rxSystem.GetLastUsedWeaponSlot(), 2u);

    ZT_Equipment_SyncData xBad = Record(kuRifle, ZT_ITEMSTATE_HOLD, 5);
    xBad.m_uOnHandState |= 20u << 1;
    EXPECT_FALSE(rxSystem.SetSyncDataIncoming(xBad));
    EXPECT_EQ(rxSystem.GetSyncDataIncoming(), Record(kuRifle, ZT_ITEMSTATE_HOLD, 2));
    ASSERT_TRUE(rxSystem.SetSyncDataIncoming(Record(kuRifle, ZT_ITEMSTATE_HOLD, 5)));
    rxSystem.ReadSyncUpdate();
    EXPECT_EQ(rxSystem.GetLastUsedWeaponSlot(), 2u) << "slot 5 is not a weapon slot";

    ASSERT_TRUE(rxSystem.SetSyncDataIncoming(Record(kuPistol, ZT_ITEMSTATE_HOLD, 2)));
    rxSystem.ReadSyncUpdate();
    EXPECT_EQ(rxSystem.GetRequestedOnHandType(), ZT_Equipment_Sync::kuNoItemHash) << "no pistol in this inventory";
    EXPECT_EQ(Item(kuRifle).GetRequestedState(), ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(rxSystem.GetOnHandItem(), &Item(kuRifle));

    ASSERT_TRUE(rxSystem.SetSyncDataIncoming(Record(ZT_Equipment_Sync::kuNoItemHash, 0, 2)));
    rxSystem.ReadSyncUpdate();
    EXPECT_EQ(rxSystem.GetOnHandItem(), nullptr) << "put away at once";
    EXPECT_EQ(rxSystem.GetCurrentItem(), nullptr);
}
// The threaded update never changes a copy's hands (other entities' workers
// read them meanwhile): a record putting the weapon away is taken by the
// serial update that follows.
TEST_F(ZT_EquipmentTest, TheRecordChangesTheHandsOnlyInTheSerialUpdate)
{
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4505u};
    ZT_Inventory xInventory(xClientOwner, false);
    xInventory.Initialise(nullptr, 1.0f);
    xInventory.DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    System xSystem(xClientOwner, xInventory, 0);
    System& rxSystem = xSystem;
    rxSystem.Initialise(true);
    ASSERT_FALSE(rxSystem.IsMaster());
    ZT_ActiveItem* const pxRifle = dynamic_cast<ZT_ActiveItem*>(xInventory.GetActiveItem(kuRifle, false));
    rxSystem.SetOnHandItem(pxRifle);
    rxSystem.MakeOnHandCurrent();
    ZT_Equipment_Sync::SyncFields x;
    x.m_xOnHand.m_uTypeHash = ZT_Equipment_Sync::kuNoItemHash;
    ZT_Equipment_SyncData xWords = ZT_Equipment_Sync::DefaultSyncRecord();
    ZT_Equipment_Sync::EncodeSyncRecord(x, xWords);
    ASSERT_TRUE(rxSystem.SetSyncDataIncoming(xWords));
    rxSystem.ThreadedUpdate();
    EXPECT_EQ(rxSystem.GetCurrentItem(), pxRifle);
    EXPECT_EQ(rxSystem.GetOnHandItem(), pxRifle);
    rxSystem.Update();
    EXPECT_EQ(rxSystem.GetOnHandItem(), nullptr);
    EXPECT_EQ(rxSystem.GetCurrentItem(), nullptr);
}
// A player's copy keeps its weapon in hand when the master names another
// variant of it (same base type, other upgrades); any other type, and any
// type for an AI's copy, stows it so that the swap can run.
TEST_F(ZT_EquipmentTest, APlayersCopyKeepsItsWeaponForAVariantOfIt)
{
    constexpr unsigned int kuScopeDefault = 0xA6000010u, kuScope = 0xA6000011u, kuSlot = 0xA6000051u;
    constexpr unsigned int kuScopedRifle = kuRifle ^ kuScope;
    using tolva_testblueprints::Add;
    Tolva_Blueprint& rxDefault = Type(kuScopeDefault, 7, 0, 0);
    Set(rxDefault, ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    Set(rxDefault, ZT_ItemTypeInitialiser::kuIsDefaultHash, true);
    Set(Type(kuScope, 7, 0, 0), ZT_ItemType::kuMetaTypeHash, static_cast<int>(ZT_ITEMMETATYPE_PLAIN));
    Add(Store::kuUpgradeSlotBlueprintType, kuRifle);
    Set(Add(Store::kuUpgradeSlotBlueprintType, kuSlot, kuRifle), Store::kuUpgradeSlotHash, 3);
    Set(Add(Store::kuUpgradeSlotBlueprintType, kuSlot + 1, kuSlot), Store::kuUpgradeHash, kuScopeDefault);
    Set(Add(Store::kuUpgradeSlotBlueprintType, kuSlot + 2, kuSlot), Store::kuUpgradeHash, kuScope);
    Tolva_Blueprint_System::EstablishAllLinkage(Store::kuUpgradeSlotBlueprintType);
    Store::ShutdownStatic();
    Store::InitialiseStatic();
    ASSERT_NE(Store::GetItemType(kuScopedRifle), nullptr);
    ASSERT_EQ(Store::GetItemType(kuScopedRifle)->GetBaseTypeID(), kuRifle);

    struct Case
    {
        char const* szName;
        bool bPlayer;
        unsigned int uNamed;
        bool bStowed;
    };
    Case const axCases[] = {
        {"a player's copy, the scoped variant", true, kuScopedRifle, false},
        {"an AI's copy, the scoped variant", false, kuScopedRifle, true},
        {"a player's copy, another weapon", true, kuPistol, true},
        {"a player's copy, an unknown type", true, 0xA60000FFu, true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        m_pxSystem.reset();
        m_pxInventory = std::make_unique<ZT_Inventory>(m_xOwner, false, rxCase.bPlayer);
        m_pxInventory->Initialise(nullptr, 1.0f);
        for (unsigned int uType : {kuRifle, kuPistol})
            m_pxInventory->DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_NONE, 0, 0, false, 0.0f, true);
        m_pxSystem = std::make_unique<System>(m_xOwner, *m_pxInventory, 0);
        m_pxSystem->Initialise(true);
        m_pxSystem->SetOnHandItem(&Item(kuRifle));
        m_pxSystem->MakeOnHandCurrent();
        Item(kuRifle).ForceRequestState(ZT_ITEMSTATE_HOLD);

        ZT_Equipment_Sync::SyncFields x;
        x.m_xOnHand.m_uTypeHash = rxCase.uNamed;
        x.m_xOnHand.m_iState = ZT_ITEMSTATE_HOLD;
        ZT_Equipment_SyncData xWords = ZT_Equipment_Sync::DefaultSyncRecord();
        ZT_Equipment_Sync::EncodeSyncRecord(x, xWords);
        ASSERT_TRUE(m_pxSystem->SetSyncDataIncoming(xWords));
        m_pxSystem->ReadSyncUpdate();
        EXPECT_EQ(Item(kuRifle).GetRequestedState() == ZT_ITEMSTATE_STOWED, rxCase.bStowed);
        EXPECT_EQ(m_pxSystem->GetOnHandItem(), &Item(kuRifle));
    }
}
// A client copy with animation layers re-evaluates the owner's item layer
// blueprints whenever the current item's percept type changes: each update,
// and at once on an inventory change message; a server copy never does.
TEST_F(ZT_EquipmentTest, TheClientsLayersFollowTheCurrentItemsPercept)
{
    Tolva_Blueprint& rxOwner = tolva_testblueprints::Add(0xA60000B0u, 0xA60000B1u);
    Set(rxOwner, System::kuParamLayerCount, 1);
    Set(rxOwner, System::kuParamLayer0, 0xA60000B2u);
    m_xNeighbours.m_pxOwnerBlueprint = &rxOwner;
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    ClientMaster xMaster(4501u, {kuRifle});
    System& xClient = xMaster.m_xSystem;
    auto const Refreshes = [this] {
        size_t const u = m_xNeighbours.m_axRefreshed.size();
        for (auto const& rx : m_xNeighbours.m_axRefreshed)
            EXPECT_FALSE(rx.first) << "a server copy refreshes nothing";
        m_xNeighbours.m_axRefreshed.clear();
        return u;
    };
    Run(xClient, 2);
    EXPECT_EQ(Refreshes(), 3u) << "empty hands, once";
    EXPECT_EQ(xClient.GetLastPerceptType(), xClient.GetEmptyHandsType());
    // The layer handler's part: the item's layer runs and reports ready.
    m_xNeighbours.m_axLayerStates[0xA60000B2u] = {~0u, 1.0f};
    auto const DrawWithLayers = [](System& rxSystem) {
        rxSystem.SwapOnHandToItem(kuRifle, false, false);
        for (unsigned int u = 0; u < 8; ++u)
        {
            rxSystem.HandleAnimFlags(System::kuAnimLayerReady);
            Run(rxSystem, 1);
        }
    };
    DrawWithLayers(xClient);
    ASSERT_NE(xClient.GetCurrentItem(), nullptr);
    ASSERT_EQ(xClient.GetCurrentItem()->GetState(), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(Refreshes(), 3u) << "the rifle's percept, once it leaves the stowed state";
    auto const* pxRifle = dynamic_cast<ZT_ActiveItem const*>(xMaster.m_xInventory.GetActiveItem(kuRifle, false));
    ASSERT_TRUE(pxRifle && pxRifle->GetPercept());
    EXPECT_EQ(xClient.GetLastPerceptType(), pxRifle->GetPercept()->PerceptTypeID());

    // Put away at once, then an inventory change message: the layers follow
    // before the next update.
    Tolva_Message xMessage;
    xMessage.usMsgID = ZT_Equipment_Sync::MSG_STOW_AT_ONCE;
    EXPECT_TRUE(xClient.HandleMessage(xMessage));
    EXPECT_EQ(Refreshes(), 0u);
    xMessage.usMsgID = ZT_Equipment_Sync::MSG_INVENTORY_B;
    testing::internal::CaptureStdout();
    xClient.HandleMessage(xMessage);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Refreshes(), 3u);
    EXPECT_EQ(xClient.GetLastPerceptType(), xClient.GetEmptyHandsType());

    System& rxServer = Make();
    DrawWithLayers(rxServer);
    ASSERT_EQ(rxServer.GetCurrentItem(), &Item(kuRifle));
    EXPECT_EQ(Refreshes(), 0u);
    Tolva_Network::Shutdown();
}

// The registry and clips of the owner's animation in the item layer test
// below: "Body", with the item layer "Items" as its secondary.
void MakeItemLayerGraphs()
{
    using LayerSystem = Tolva_Animation_Layer_System;
    using State = Tolva_Animation_Layer_State;
    constexpr unsigned int kuVisible = System::kuVisibleStateProperty;
    Tolva_Resource_System::Initialise();
    Tolva_Animation_System::Initialise();
    Tolva_Animation_System::Test_Reset();
    struct ClipSpec
    {
        char const* szName;
        float fFrom, fTo; // the ready flag's shares of the clip; none when equal
    };
    ClipSpec const axClips[3] = {{"ItemsRest", 0.0f, 0.0f}, {"ItemsDraw", 0.8f, 1.0f}, {"ItemsHold", 0.0f, 1.0f}};
    for (ClipSpec const& rxSpec : axClips)
    {
        Tolva_TestClip xBuilder;
        for (int b = 0; b < 2; ++b)
            xBuilder.AddTrack({{0, Tolva_TestClip::Turn(1, 0.0f)}, {65535, Tolva_TestClip::Turn(1, 0.1f)}}, {{0, {0.0f, 0.0f, 0.0f}}});
        Tolva_Hierarchy_Anim* pxClip = nullptr;
        EXPECT_TRUE(Tolva_Animation_System::NewAnimation(rxSpec.szName, pxClip));
        xBuilder.BuildInto(*pxClip, false, 1.0f);
        if (rxSpec.fFrom == rxSpec.fTo)
            continue;
        pxClip->m_uNumFlagRanges = 1;
        pxClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[1]{{System::kuAnimLayerReady, rxSpec.fFrom, rxSpec.fTo, 2}};
    }
    EXPECT_TRUE(LayerSystem::InitialiseArrays(1, 2, 0));
    Tolva_Animation_Layer_Graph xBody;
    xBody.m_xName = "Body";
    xBody.m_uNameHash = Tolva_GetHashID("Body");
    Tolva_TestLayerGraphs::AddStates(xBody, 1);
    xBody.m_xSecondaries.PushBack({1, 0});
    xBody.m_xLookupTable.m_xIndices.PushBack({kuVisible, 0, 0});
    LayerSystem::s_xLayerList.PushBack(std::move(xBody));
    Tolva_Animation_Layer_Graph xItems;
    xItems.m_xName = "Items";
    xItems.m_uNameHash = Tolva_GetHashID("Items");
    Tolva_TestLayerGraphs::AddStates(xItems, 3);
    Tolva_TestLayerGraphs::SetLinks(xItems, {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}});
    for (uint16_t u = 0; u < 3; ++u)
    {
        State& rxState = xItems.m_xStates[u];
        rxState.m_uKind = State::KIND_ANIMATION;
        rxState.m_uContentHash = Tolva_GetHashID(axClips[u].szName);
        rxState.m_auSpecifiedKeys[0] = 0;
        rxState.m_auSpecifiedValues[0] = static_cast<uint8_t>(u == 0 ? ZT_Equipment_Interface::kiNoVisibleState : u);
    }
    xItems.m_xStates[2].m_uAnimationFlags = 0x10000u; // the hold loops
    for (Tolva_Animation_Layer_Link& rxLink : xItems.m_xLinks)
        rxLink.m_fBlendTime = 0.0f;
    Tolva_Animation_Layer_LookupTable& rxTable = xItems.m_xLookupTable;
    rxTable.m_xKeys.PushBack({kuVisible, 0, ZT_Equipment_Interface::kiNoVisibleState});
    rxTable.m_xStorage.CreateTable(ZT_Equipment_Interface::kiNoVisibleState + 1, false);
    for (int i = 0; i <= ZT_Equipment_Interface::kiNoVisibleState; ++i)
        rxTable.m_xStorage.SetTableState(static_cast<unsigned int>(i), i == ZT_ITEMVISIBLE_EQUIP ? 1 : i == ZT_ITEMVISIBLE_HOLD ? 2 : 0);
    LayerSystem::s_xLayerList.PushBack(std::move(xItems));
    LayerSystem::PostLoadInitialise();
}

// An item layer as the owner's animation plays it: a secondary of its graph
// keyed on the hands' visible state, whose draw state plays a clip raising
// the layer-ready flag over its last fifth and whose hold state raises it
// throughout; empty hands rest in a state whose clip raises nothing.
// Each frame runs as the actor's does: the layer update and the clips' time,
// the flags they raised handed to the hands, then the hands' updates.
TEST_F(ZT_EquipmentTest, ADrawWaitsForItsLayerClipsReadyFlag)
{
    using LayerSystem = Tolva_Animation_Layer_System;
    constexpr unsigned int kuVisible = System::kuVisibleStateProperty;
    constexpr float kfFrame = 0.1f;
    MakeItemLayerGraphs();
    Tolva_Blueprint& rxOwner = tolva_testblueprints::Add(0xA60000E0u, 0xA60000E1u);
    Set(rxOwner, System::kuParamLayerCount, 1);
    Set(rxOwner, System::kuParamLayer0, Tolva_GetHashID("Items"));
    m_xNeighbours.m_pxOwnerBlueprint = &rxOwner;
    m_xNeighbours.m_bOwnersLayers = true;
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    {
        ClientMaster xMaster(4503u, {kuRifle});
        System& rxHands = xMaster.m_xSystem;
        ASSERT_EQ(rxHands.GetLayerCount(), 1u);
        Tolva_TestLayerOwner::PropertyOwner xAnswers(4504u);
        Tolva_TestSkin xSkin{2};
        Tolva_Animation xAnimation{&xSkin};
        Tolva_Animation_Layer_Handler xPrimary;
        xPrimary.GetFullBodyData().SetOwner(&xAnswers);
        xPrimary.SetAnimation(&xAnimation, 0);
        xPrimary.Initialise();
        xMaster.m_xOwner.SetLayerHandler(&xPrimary);
        // The frame's order: the layers choose by what the hands show, the
        // clips play a frame on, and the hands read what they raised.
        auto const Frame = [&] {
            ZT_ActiveItem const* pxCurrent = rxHands.GetCurrentItem();
            xAnswers.m_xValues[kuVisible] =
                static_cast<unsigned int>(pxCurrent ? pxCurrent->GetStateVisible() : ZT_Equipment_Interface::kiNoVisibleState);
            xPrimary.Update();
            xAnimation.UpdateTimers(kfFrame, true);
            rxHands.HandleAnimFlags(xAnimation.GetControllerData().GetFlagsForLastFrame());
            Run(rxHands, 1);
        };
        for (unsigned int u = 0; u < 3; ++u)
            Frame();
        EXPECT_FALSE(rxHands.GetAnimFlags() & System::kuAnimLayerReady) << "empty hands' rest raises nothing";

        rxHands.SwapOnHandToItem(kuRifle, false, false);
        ZT_ActiveItem const& rxRifle = *dynamic_cast<ZT_ActiveItem const*>(xMaster.m_xInventory.GetActiveItem(kuRifle, false));
        unsigned int uDrawFrames = 0;
        for (unsigned int u = 0; u < 30 && rxRifle.GetState() != ZT_ITEMSTATE_HOLD; ++u)
        {
            bool const bReady = (rxHands.GetAnimFlags() & System::kuAnimLayerReady) != 0;
            Frame();
            if (rxRifle.GetState() != ZT_ITEMSTATE_EQUIP)
                continue;
            ++uDrawFrames;
            EXPECT_FALSE(bReady) << "a draw seen ready goes on to hold";
        }
        ASSERT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_HOLD) << "the draw clip's flag lets the rifle go on";
        // The draw waited for its clip's last fifth: about eight of its ten
        // frames, not the frame or two a draw without layers takes.
        EXPECT_GE(uDrawFrames, 6u);
        // In hold the layer shows the hold, whose clip keeps the flag raised.
        for (unsigned int u = 0; u < 12; ++u)
        {
            Frame();
            EXPECT_TRUE(rxHands.AreLayersReady()) << u;
            EXPECT_TRUE(rxHands.GetAnimFlags() & System::kuAnimLayerReady) << u;
        }
        EXPECT_EQ(rxRifle.GetState(), ZT_ITEMSTATE_HOLD);
        xMaster.m_xOwner.SetLayerHandler(nullptr);
        xPrimary.Shutdown();
    }
    Tolva_Network::Shutdown();
    LayerSystem::Shutdown();
    Tolva_Animation_System::Test_Reset();
    Tolva_Animation_System::Shutdown();
    Tolva_Resource_System::Shutdown();
}
// A player's own copy takes the server's count of rounds once its firearm
// has been more than 0.1 s in a state other than firing.
TEST_F(ZT_EquipmentTest, ClientMasterConfirmsRoundsAfterATenthOfASecond)
{
    ZT_Equipment_Sync::SyncFields x;
    x.m_xOnHand.m_uTypeHash = kuRifle;
    x.m_xOnHand.m_auRounds[0] = 1;
    ZT_Equipment_SyncData xWords = ZT_Equipment_Sync::DefaultSyncRecord();
    ZT_Equipment_Sync::EncodeSyncRecord(x, xWords);
    struct Case
    {
        int iState;
        float fStep; // the frame that enters the state (its time in state)
        bool bConfirmed;
    };
    // Drawn, the rifle has held for several frames.
    for (Case const c : {Case{ZT_ITEMSTATE_HOLD, 0.0f, true}, Case{ZT_ITEMSTATE_FIRE_EXIT, 0.05f, false},
                         Case{ZT_ITEMSTATE_FIRE_EXIT, 0.15f, true}, Case{ZT_ITEMSTATE_FIRE, 0.5f, false}})
    {
        ClientMaster xMaster(4501u, {kuRifle});
        System& xSystem = xMaster.m_xSystem;
        ASSERT_TRUE(xSystem.IsMaster());
        Draw(xSystem, kuRifle);
        ASSERT_TRUE(xSystem.SetSyncDataIncoming(xWords));
        ZT_ActiveItem& rxRifle = *xSystem.GetCurrentItem();
        ZT_ActiveItem_Firearm& rxGun = *rxRifle.GetFirearm();
        rxGun.SetMagazineRounds(0, 2);
        if (c.iState != ZT_ITEMSTATE_HOLD)
        {
            Tolva_TimersTestAccess::SetGameTime(c.fStep);
            Enter(xSystem, c.iState);
            Tolva_TimersTestAccess::SetGameTime(kfStep);
        }
        xSystem.ReadSyncUpdate();
        EXPECT_EQ(rxGun.GetMagazineRounds(0), c.bConfirmed ? 1u : 2u) << c.iState << " entered in " << c.fStep;
    }
}
// A copy built from create data holding the rifle (the local player's new
// client half after a load) sends that rifle from the start: its outgoing
// record names it before its first update, so the server's copy, which
// follows that record, does not put its rifle away for a frame.
TEST_F(ZT_EquipmentTest, AMasterBuiltFromCreateDataSendsWhatItHolds)
{
    ClientMaster xMaster(4501u, {kuRifle});
    System& rxSystem = xMaster.m_xSystem;
    ASSERT_TRUE(rxSystem.IsMaster());
    ZT_Equipment_Records::CreateData xData;
    xData.m_uOwnerGuid = 4501u;
    xData.m_bPlayer = true;
    xData.m_xHands.m_bHasOnHand = true;
    xData.m_xHands.m_uOnHandType = kuRifle;
    xData.m_xHands.m_bCurrentIsOnHand = true;
    rxSystem.ApplyCreateData(xData);
    ASSERT_NE(rxSystem.GetCurrentItem(), nullptr);
    ZT_Equipment_Sync::SyncFields xSent;
    ASSERT_TRUE(ZT_Equipment_Sync::DecodeSyncRecord(rxSystem.GetSyncDataOutgoing(), xSent));
    EXPECT_EQ(xSent.m_xOnHand.m_uTypeHash, kuRifle);
    EXPECT_TRUE(xSent.m_xOnHand.m_bCurrent);
}

// The control messages: stow and hold requests for the current item, stow
// at once, start updates on a non-master copy; other ids are not theirs.
TEST_F(ZT_EquipmentTest, ControlMessages)
{
    System& rxSystem = Make();
    Draw(rxSystem, kuRifle);
    EXPECT_TRUE(rxSystem.HandleControlMessage(ZT_Equipment_Sync::MSG_STOW_CURRENT));
    EXPECT_EQ(Item(kuRifle).GetRequestedState(), ZT_ITEMSTATE_STOWED);
    EXPECT_TRUE(rxSystem.HandleControlMessage(ZT_Equipment_Sync::MSG_HOLD_CURRENT));
    EXPECT_EQ(Item(kuRifle).GetRequestedState(), ZT_ITEMSTATE_HOLD);
    EXPECT_FALSE(rxSystem.HandleControlMessage(0x8015));
    EXPECT_TRUE(rxSystem.HandleControlMessage(ZT_Equipment_Sync::MSG_STOW_AT_ONCE));
    EXPECT_EQ(rxSystem.GetCurrentItem(), nullptr);
    bool const bEnabled = rxSystem.UpdatesEnabled();
    rxSystem.HandleControlMessage(ZT_Equipment_Sync::MSG_START_UPDATES);
    EXPECT_EQ(rxSystem.UpdatesEnabled(), bEnabled) << "the master starts itself";

    MakeServerCopy({});
    ASSERT_FALSE(m_pxSystem->UpdatesEnabled()) << "a player's server copy waits for its client";
    EXPECT_TRUE(m_pxSystem->HandleControlMessage(ZT_Equipment_Sync::MSG_START_UPDATES));
    EXPECT_TRUE(m_pxSystem->UpdatesEnabled());
}
// ---------------------------------------------------------------------------
// The create data and the save record.

// The server's create data builds the client copy: the same hands, the held
// type no longer requested, an incoming record that the next sync read finds
// consistent. A facade without a system reads its record whole, so the
// stream stays in step.
TEST_F(ZT_EquipmentTest, CreateDataBuildsTheClientCopy)
{
    ZT_Inventory_Interface xServerInventory;
    ZT_Equipment_Interface xServer;
    HoldWithFacade(xServerInventory, xServer, kuRifle, 1);
    if (HasFatalFailure())
        return;
    xServer.TakeAim(2);
    Tolva_BitPacker xPacker(256u);
    ZT_Equipment_Interface xNone;
    xNone.PackToClientCreateStream(xPacker);
    xServer.PackToClientCreateStream(xPacker);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);

    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4502u};
    ZT_Inventory_Interface& xClientInventory = xClientOwner.GetInventory();
    xClientInventory.CreateNew(xClientOwner, false);
    xClientInventory.Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
    ZT_Equipment_Interface& xCopy = xClientOwner.GetEquipment(0);
    xCopy.CreateNew(xClientOwner, xClientInventory, 0);
    ASSERT_TRUE(xCopy.Exists());
    Tolva_BitUnpacker xUnpacker(pucData, uBytes);
    ZT_Equipment_Interface xAlsoNone;
    ASSERT_TRUE(xAlsoNone.UnpackFromClientCreateStream(xUnpacker));
    ASSERT_TRUE(xCopy.UnpackFromClientCreateStream(xUnpacker));
    System& rxCopy = *xCopy.GetSystem();
    EXPECT_FALSE(rxCopy.IsMaster());
    EXPECT_EQ(rxCopy.GetOwnerGuid(), 4500u) << "the owner's guid as sent";
    EXPECT_EQ(xCopy.OnHandTypeID(), kuRifle);
    EXPECT_EQ(xCopy.CurrentTypeID(), kuRifle);
    EXPECT_EQ(rxCopy.GetOnHandItem()->GetHolder(), &rxCopy);
    EXPECT_EQ(rxCopy.GetRequestedAimingState(), 2u);
    EXPECT_EQ(rxCopy.GetLastUsedWeaponSlot(), 0u);
    EXPECT_EQ(rxCopy.GetRequestedOnHandType(), 0u) << "the held type is not requested";
    EXPECT_EQ(rxCopy.GetEmptyHandsType(), System::kuEmptyHandsAI);
    ZT_Equipment_SyncData const xWritten = rxCopy.GetSyncDataIncoming();
    rxCopy.ReadSyncUpdate();
    EXPECT_EQ(xCopy.OnHandTypeID(), kuRifle) << "the written record keeps the hands";
    EXPECT_EQ(rxCopy.GetOnHandItem()->GetRequestedState(), static_cast<int>((xWritten.m_uOnHandState >> 1) & 31u));
    // Cut short: refused, the copy as it was.
    Tolva_BitUnpacker xCut(pucData, 4);
    EXPECT_FALSE(xCopy.UnpackFromClientCreateStream(xCut));
    EXPECT_EQ(xCopy.OnHandTypeID(), kuRifle);
    // The client inventory deletes the rifle: the copy lets go of it first.
    xClientInventory.Get()->DoRemoveItem(false, kuRifle, 1, ZT_INVENTORY_DROP_NONE, 0, 0, Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.0f,
                                         false, false);
    EXPECT_FALSE(xCopy.HasCurrentItem());
    EXPECT_EQ(xCopy.OnHandTypeID(), ZT_Equipment_Interface::kuEmptyHands);
    xClientOwner.PreDestructionShutdown();
    xServer.Shutdown();
}

// The save record restores the hands, the update mode, the projectile
// target and the aiming state (a player restored looking through the scope
// still looks through it: a toggle then takes the scope away, not up); an
// out-of-range slot gives way to none with a console line, a record from a
// later version changes nothing.
TEST_F(ZT_EquipmentTest, SaveRecordRestoresTheHands)
{
    ZT_Inventory_Interface xInventory;
    ZT_Equipment_Interface xSaved;
    HoldWithFacade(xInventory, xSaved, kuRifle, 1);
    if (HasFatalFailure())
        return;
    xSaved.SetProjectileTarget(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xSaved.GetSystem()->TakeAim(3);
    ASSERT_EQ(xSaved.CurrentAimingState(), 3u);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xSaved.WriteToChunkStream(xOut);
    std::vector<unsigned char> aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    xSaved.Shutdown();

    struct Case
    {
        char const* szName;
        unsigned int uAt;     // a word of the record replaced (0: none)
        unsigned int uWord;
        bool bRead;
        unsigned int uSlot;
        char const* szSaid;
    };
    // Words after the version: legacy flag and five flags are bytes.
    unsigned int const uSlotAt = 4 + 1 + 4 + 5 + 1 + 4 + 1 + 1 + 1 + 4 + 4;
    for (Case const c : {Case{"whole", 0, 0, true, 0, nullptr}, Case{"slot 5", uSlotAt, 5, true, 7, "last used slot 5"},
                         Case{"version 9", 0, 9, false, 7, "unknown version 9"}})
    {
        SCOPED_TRACE(c.szName);
        std::vector<unsigned char> auc = aucRecord;
        std::memcpy(auc.data() + c.uAt, &c.uWord, 4 * (c.uAt || c.uWord));
        ZT_Inventory_Interface xOther;
        ZT_Equipment_Interface xRead;
        xOther.CreateNew(m_xOwner, true, false);
        xOther.Get()->DoAddItem(kuRifle, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        xRead.CreateNew(m_xOwner, xOther, 0);
        Tolva_Chunk_Memory_Stream xIn(auc.data(), static_cast<unsigned int>(auc.size()));
        testing::internal::CaptureStdout();
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), c.bRead);
        std::string const xSaid = testing::internal::GetCapturedStdout();
        EXPECT_EQ(xRead.CurrentTypeID(), c.bRead ? kuRifle : ZT_Equipment_Interface::kuEmptyHands);
        EXPECT_EQ(xRead.LastUsedOnHandSlot(), c.uSlot);
        EXPECT_EQ(xRead.GetSystem()->HasProjectileTarget(), c.bRead);
        EXPECT_EQ(xRead.CurrentAimingState(), c.bRead ? 3u : 0u);
        EXPECT_EQ(xRead.GetSystem()->GetUpdateMode(), ZT_EQUIPMENTUPDATE_ONHAND);
        if (c.szSaid)
        {
            EXPECT_NE(xSaid.find(c.szSaid), std::string::npos) << xSaid;
        }
        xRead.Shutdown();
    }
}

// The facade answers true for each of the system's messages (an inventory
// message the inventory's answer) and false for any other id; without a
// system, true.
TEST_F(ZT_EquipmentTest, FacadeAnswersItsOwnMessagesOnly)
{
    ZT_Inventory_Interface xInventory;
    ZT_Equipment_Interface xFacade;
    HoldWithFacade(xInventory, xFacade, kuRifle, 1);
    if (HasFatalFailure())
        return;
    struct Case
    {
        unsigned short usId;
        bool bAnswer;
    };
    for (Case const c : {Case{0x8013, true}, Case{0x8014, true}, Case{0x80DB, true}, Case{0x8155, true}, Case{0x8111, true},
                         Case{0x8113, true}, Case{0x80AA, true}, Case{0x802B, true}, Case{0x80AB, true}, Case{0x8015, false},
                         Case{0x1234, false}, Case{168, false}})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = c.usId;
        testing::internal::CaptureStdout();
        EXPECT_EQ(xFacade.HandleMessage(&xMessage), c.bAnswer) << std::hex << c.usId;
        testing::internal::GetCapturedStdout();
    }
    EXPECT_FALSE(xFacade.HandleMessage(nullptr));
    xFacade.Shutdown();
    Tolva_Message xOther;
    xOther.usMsgID = 0x1234;
    EXPECT_TRUE(xFacade.HandleMessage(&xOther));
}

// A client master's give goes to the server as 0x802B (20 bytes, through the
// inventory); the server copy gives the item it names. A short one is refused.
TEST_F(ZT_EquipmentTest, GiveItemTravelsFromTheClientMasterToTheServer)
{
    struct Sent final : ZT_Inventory_Neighbours
    {
        void Transmit(Tolva_Message* pxMessage) const override
        {
            auto const* puc = static_cast<unsigned char const*>(pxMessage->pData);
            m_axSent.emplace_back(pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + pxMessage->uDataSize));
            m_uTarget = pxMessage->uTargetGuid;
            Tolva_Network::DestroyMessage(pxMessage);
        }
        mutable std::vector<std::pair<unsigned short, std::vector<unsigned char>>> m_axSent;
        mutable unsigned int m_uTarget = 0;
    } xSent;
    ZT_Inventory::SetNeighbours(&xSent);
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    ZT_ClientEntity_PhysicalObject xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4503u};
    ZT_Inventory xClientInventory(xClientOwner, true);
    xClientInventory.InitialisePlayer(nullptr, 1.0f, 1.0f, 0);
    System xClient(xClientOwner, xClientInventory, 1);
    xSent.m_axSent.clear(); // the start-updates message goes to the network
    xClient.GiveItem(kuPistol, 1, true, 9);
    ASSERT_EQ(xSent.m_axSent.size(), 1u);
    EXPECT_EQ(xSent.m_axSent[0].first, ZT_Equipment_Sync::MSG_GIVE_ITEM);
    EXPECT_EQ(xSent.m_uTarget, 4503u) << "to the owner's server entity";
    std::vector<unsigned char> const rxPayload = xSent.m_axSent[0].second;
    ASSERT_EQ(rxPayload.size(), 20u);
    unsigned int auWords[5] = {};
    std::memcpy(auWords, rxPayload.data(), 20);
    EXPECT_EQ(auWords[0], 1u);
    EXPECT_EQ(auWords[1], kuPistol);
    EXPECT_EQ(auWords[2], 1u);
    EXPECT_EQ(auWords[3], 1u);
    EXPECT_EQ(auWords[4], 9u);

    System& rxServer = MakeServerCopy({kuRifle});
    Tolva_Message xGive;
    xGive.usMsgID = ZT_Equipment_Sync::MSG_GIVE_ITEM;
    xGive.pData = const_cast<unsigned char*>(rxPayload.data());
    xGive.uDataSize = 19;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(rxServer.HandleMessage(xGive));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("give-item message with 19 bytes refused"), std::string::npos);
    EXPECT_FALSE(m_pxInventory->HasUniqueItem(ZT_INVENTORYSLOT_WEAPON_3));
    xGive.uDataSize = 20;
    EXPECT_TRUE(rxServer.HandleMessage(xGive));
    EXPECT_NE(m_pxInventory->GetActiveItem(kuPistol, false), nullptr);
    Tolva_Network::Shutdown();
}
// A give made on the server reaches a client copy as the give (its hands)
// followed by the inventory's quantity messages (its items): the copy holds
// what the server holds, never the item twice, and a client master whose
// weapon in hand was replaced by a firearm asks for the new one.
TEST_F(ZT_EquipmentTest, AGiveOnTheServerReachesTheClientCopyOnce)
{
    constexpr unsigned int kuNewRifle = 0xA6000007u;
    Set(Type(kuNewRifle, 0, ZT_ITEMCOMPONENT_FIREARM, 2), kuMagazineHash, 2);
    Store::ShutdownStatic();
    Store::InitialiseStatic();
    struct Wire final : ZT_Inventory_Neighbours
    {
        void Transmit(Tolva_Message* pxMessage) const override
        {
            auto const* puc = static_cast<unsigned char const*>(pxMessage->pData);
            m_axSent.emplace_back(pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + pxMessage->uDataSize));
            Tolva_Network::DestroyMessage(pxMessage);
        }
        void NotifyEquipmentOfDeletion(ZT_Inventory&, ZT_Inventory_Item& rxItem) const override
        {
            if (m_pxClient)
                m_pxClient->NotifyDeletion(dynamic_cast<ZT_ActiveItem const*>(&rxItem));
        }
        mutable std::vector<std::pair<unsigned short, std::vector<unsigned char>>> m_axSent;
        System* m_pxClient = nullptr;
    } xWire;
    struct Case
    {
        char const* szName;
        unsigned int uGiven;
        unsigned int uHeldAfter;
        bool bRifleDrawn;
        unsigned int uRequested;
    };
    Case const axCases[] = {
        {"a second grenade", kuGrenade, 2, false, 0},
        {"a rifle for the rifle in hand", kuNewRifle, 1, true, kuNewRifle},
        {"a rifle for the stowed rifle", kuNewRifle, 1, false, 0},
    };
    ZT_Inventory::SetNeighbours(&xWire);
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        System& rxServer = Make(true);
        ClientMaster xMaster(4500u, {kuRifle, kuPistol, kuGrenade, kuSmoke});
        System& xClient = xMaster.m_xSystem;
        ZT_Inventory& xClientInventory = xMaster.m_xInventory;
        xWire.m_pxClient = &xClient;
        if (rxCase.bRifleDrawn)
            Draw(xClient, kuRifle);
        xWire.m_axSent.clear();

        rxServer.DoGiveItem(rxCase.uGiven, 1, true, 0);
        ASSERT_FALSE(xWire.m_axSent.empty());
        EXPECT_EQ(xWire.m_axSent.front().first, ZT_Equipment_Sync::MSG_GIVE_ITEM) << "the hands before the items";
        auto axSent = std::move(xWire.m_axSent);
        for (auto& rxSent : axSent)
        {
            Tolva_Message xMessage;
            xMessage.usMsgID = rxSent.first;
            xMessage.uEntityGuid = 4500u;
            xMessage.pData = rxSent.second.data();
            xMessage.uDataSize = static_cast<unsigned int>(rxSent.second.size());
            EXPECT_TRUE(xClient.HandleMessage(xMessage)) << std::hex << rxSent.first;
        }
        EXPECT_EQ(m_pxInventory->GetItemQuantity(rxCase.uGiven), rxCase.uHeldAfter);
        EXPECT_EQ(xClientInventory.GetItemQuantity(rxCase.uGiven), rxCase.uHeldAfter);
        EXPECT_EQ(xClientInventory.HasItem(kuRifle), m_pxInventory->HasItem(kuRifle));
        EXPECT_EQ(xClient.GetRequestedOnHandType(), rxCase.uRequested);
        if (rxCase.bRifleDrawn)
        {
            EXPECT_EQ(xClient.GetLastUsedWeaponSlot(), 7u);
            Run(xClient, 12);
            ASSERT_NE(xClient.GetCurrentItem(), nullptr);
            EXPECT_EQ(xClient.GetCurrentItem()->GetTypeID(), kuNewRifle);
        }
        xWire.m_pxClient = nullptr;
    }
    Tolva_Network::Shutdown();
}

// A give without the flag sends no quantity messages after the give: the
// client copy adds the item itself, once, and a client master whose weapon
// in hand it replaced draws the new one (what a menu's preview character is
// given).
TEST_F(ZT_EquipmentTest, AGiveWithoutTheFlagIsAddedByTheClientCopyItself)
{
    constexpr unsigned int kuNewRifle = 0xA6000008u;
    Set(Type(kuNewRifle, 0, ZT_ITEMCOMPONENT_FIREARM, 2), kuMagazineHash, 2);
    Store::ShutdownStatic();
    Store::InitialiseStatic();
    struct GiveWire final : ZT_Inventory_Neighbours
    {
        void Transmit(Tolva_Message* pxMessage) const override
        {
            auto const* puc = static_cast<unsigned char const*>(pxMessage->pData);
            m_axSent.emplace_back(pxMessage->usMsgID, std::vector<unsigned char>(puc, puc + pxMessage->uDataSize));
            Tolva_Network::DestroyMessage(pxMessage);
        }
        mutable std::vector<std::pair<unsigned short, std::vector<unsigned char>>> m_axSent;
    } xWire;
    struct GiveCase
    {
        char const* szName;
        unsigned int uGiven;
        unsigned int uHeldAfter;
        bool bRifleDrawn;
    };
    GiveCase const axCases[] = {
        {"a second grenade", kuGrenade, 2, false},
        {"a rifle for the rifle in hand", kuNewRifle, 1, true},
        {"a rifle for the stowed rifle", kuNewRifle, 1, false},
    };
    ZT_Inventory::SetNeighbours(&xWire);
    Tolva_Network::Initialise(false, true, &IgnoreMessage, &IgnoreMessage, 1, 1, 1, nullptr);
    for (GiveCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        System& rxServer = Make(true);
        ClientMaster xMaster(4500u, {kuRifle, kuPistol, kuGrenade, kuSmoke});
        System& xClient = xMaster.m_xSystem;
        if (rxCase.bRifleDrawn)
            Draw(xClient, kuRifle);
        xWire.m_axSent.clear();

        rxServer.DoGiveItem(rxCase.uGiven, 1, false, 0);
        ASSERT_EQ(xWire.m_axSent.size(), 1u) << "the give alone";
        ASSERT_EQ(xWire.m_axSent[0].first, ZT_Equipment_Sync::MSG_GIVE_ITEM);
        Tolva_Message xMessage;
        xMessage.usMsgID = xWire.m_axSent[0].first;
        xMessage.uEntityGuid = 4500u;
        xMessage.pData = xWire.m_axSent[0].second.data();
        xMessage.uDataSize = static_cast<unsigned int>(xWire.m_axSent[0].second.size());
        EXPECT_TRUE(xClient.HandleMessage(xMessage));
        EXPECT_EQ(m_pxInventory->GetItemQuantity(rxCase.uGiven), rxCase.uHeldAfter);
        EXPECT_EQ(xMaster.m_xInventory.GetItemQuantity(rxCase.uGiven), rxCase.uHeldAfter);
        EXPECT_EQ(xMaster.m_xInventory.HasItem(kuRifle), m_pxInventory->HasItem(kuRifle));
        if (rxCase.bRifleDrawn)
        {
            Run(xClient, 12);
            ASSERT_NE(xClient.GetCurrentItem(), nullptr);
            EXPECT_EQ(xClient.GetCurrentItem()->GetTypeID(), kuNewRifle);
            EXPECT_EQ(xClient.GetCurrentItem()->GetState(), ZT_ITEMSTATE_HOLD);
        }
    }
    Tolva_Network::Shutdown();
}

// The default neighbours give the owner's forward as its local z axis (the
// orientation's third column), not the matrix's third row: an owner turned to
// face +x reports +x.
TEST_F(ZT_EquipmentTest, OwnerPoseForwardIsTheOwnersLocalZAxis)
{
    System& rxSystem = Make();
    Tolva_Vector_3 const xRight(0.0f, 0.0f, -1.0f), xDown(0.0f, -1.0f, 0.0f), xFacing(1.0f, 0.0f, 0.0f);
    m_xOwner.SetPosition(Tolva_Vector_3(3.0f, 0.0f, -2.0f));
    m_xOwner.SetOrientation(Tolva_Matrix_3x3::FromColumns(xRight, xDown, xFacing));
    ZT_Equipment_Neighbours const xDefaults;
    Tolva_Vector_3 xPosition, xForward;
    ASSERT_TRUE(xDefaults.OwnerPose(rxSystem, xPosition, xForward));
    EXPECT_FLOAT_EQ(xPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(xPosition.z, -2.0f);
    EXPECT_NEAR(xForward.x, 1.0f, 1e-6f);
    EXPECT_NEAR(xForward.y, 0.0f, 1e-6f);
    EXPECT_NEAR(xForward.z, 0.0f, 1e-6f);
}
// A player's aim comes from the engine's current camera: none before a
// camera is selected, then its position and forward axis (the
// orientation's third column).
TEST_F(ZT_EquipmentTest, CameraPoseIsTheCurrentCamera)
{
    ZT_Equipment_Neighbours const xDefaults;
    Tolva_Vector_3 xPosition, xForward;
    Tolva_Camera::Test_Reset();
    EXPECT_FALSE(xDefaults.CameraPose(xPosition, xForward));
    ASSERT_TRUE(Tolva_Camera::SelectCamera(0));
    Tolva_Camera::SetPosition(Tolva_Vector_3(1.0f, -1.6f, -8.0f));
    Tolva_Camera::SetOrientationFromForwardVector(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    ASSERT_TRUE(xDefaults.CameraPose(xPosition, xForward));
    EXPECT_FLOAT_EQ(xPosition.y, -1.6f);
    EXPECT_FLOAT_EQ(xPosition.z, -8.0f);
    EXPECT_NEAR(xForward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(xForward.z, 0.0f, 1e-5f);
    Tolva_Camera::Test_Reset();
}
} // namespace zt_equipment_test
