#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_AmmoItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_ClothingItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Placement_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance_Projectile_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Messages.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_EffectiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_PartNeighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Placeable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Throwable.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Usable.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <string>
#include <vector>

namespace zt_activeitem_parts_test
{
using tolva_testblueprints::Set;
using Store = ZT_ItemTypeStore;
using Item = ZT_ActiveItem;

constexpr unsigned int kuGrenade = 0xB6000001u, kuRock = 0xB6000002u, kuMedkit = 0xB6000003u, kuWhistle = 0xB6000004u;
constexpr unsigned int kuTripmine = 0xB6000005u, kuLandmine = 0xB6000006u, kuEndless = 0xB6000007u, kuJacket = 0xB6000008u;
constexpr unsigned int kuRounds = 0xB6000009u, kuEndlessTrip = 0xB600000Au;
// Traps of their categories (landmine 10, tripwire mine 11), for the
// placement's processing.
constexpr unsigned int kuFieldMine = 0xB600000Bu, kuFieldTripmine = 0xB600000Cu;
constexpr unsigned int kuMaxQuantityHash = 0xBCE50C5Du, kuOffHandHash = 0xA3B01E5Eu, kuInfiniteHash = 0x2381A8F1u;
constexpr unsigned int kuFullHealthHash = 0x9BD8193Cu, kuWiredHash = 0x3A2F9EB5u, kuMaxWireHash = 0xC3CF9BC2u;
constexpr unsigned int kuMarkerPointHash = 0x0E875596u;
// Part slots of the item (firearm, optical, placeable, throwable, usable).
constexpr unsigned int kuPlaceableSlot = 2, kuThrowableSlot = 3, kuUsableSlot = 4;
constexpr float kfStep = 0.25f;

// The equipment as the parts see it: instance queues, callbacks, the owner.
struct Holder final : ZT_ActiveItem_Holder
{
    ~Holder() override { Clear(); }
    // Ready unless a test holds the item layer back.
    bool IsLayerReady() const override { return m_bLayerReady; }
    bool IsLayerDone() const override { return m_bLayerReady; }
    float GetMinLayerProgress() const override { return m_fProgress; }
    void ResetLayerState() override {}
    unsigned int GetRequestedAimingState() const override { return 0; }
    bool IsClientSide() const override { return true; }
    ZT_ItemInstance* PeekIncomingInstance() const override { return m_xIncoming.empty() ? nullptr : m_xIncoming.front(); }
    ZT_ItemInstance* TakeIncomingInstance() override
    {
        ZT_ItemInstance* pxFront = PeekIncomingInstance();
        if (pxFront)
            m_xIncoming.pop_front();
        return pxFront;
    }
    bool CallActionCompletionCallbacks(ZT_ItemInstance* pxInstance) override
    {
        m_xReported.push_back(pxInstance->InstanceType());
        if (m_pxUseUp)
            m_pxUseUp->SetQuantity(m_pxUseUp->GetQuantity() - 1); // as the placement's processing uses one up
        return true;
    }
    bool QueueOutgoingInstance(ZT_ItemInstance* pxInstance) override
    {
        if (!m_bAccept)
            return false;
        m_xQueued.push_back(pxInstance);
        return true;
    }
    bool GetOwnerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
    {
        rxPosition = m_xOwner;
        rxOrientation = Tolva_Matrix_3x3();
        return true;
    }
    void FixThrowDirection() override { ++m_uFixes; }
    unsigned int GetOwnerGuid() const override { return m_uOwnerGuid; }
    bool GetProjectileTarget(Tolva_Vector_3& rxTarget) const override
    {
        rxTarget = m_xTarget;
        return m_bTarget;
    }
    unsigned int GetLastCreatedEntityGuid() const override { return m_uLastCreated; }
    void SetLastCreatedEntityGuid(unsigned int uGuid) override { m_uLastCreated = uGuid; }
    // An instance of kind uKind for item uHash arrives.
    void Receive(unsigned int uKind, unsigned int uHash)
    {
        ZT_ItemInstance* pxInstance = ZT_ItemInstanceFactory::CreateInstance(uKind);
        ASSERT_NE(pxInstance, nullptr);
        pxInstance->GetMessage().m_uItemHash = uHash;
        m_xIncoming.push_back(pxInstance);
    }
    void Clear()
    {
        for (ZT_ItemInstance* pxInstance : m_xQueued)
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        for (ZT_ItemInstance* pxInstance : m_xIncoming)
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        m_xQueued.clear();
        m_xIncoming.clear();
        m_xReported.clear();
    }
    std::deque<ZT_ItemInstance*> m_xIncoming;
    std::vector<ZT_ItemInstance*> m_xQueued;
    std::vector<unsigned int> m_xReported;
    bool m_bAccept = true;
    unsigned int m_uFixes = 0;
    unsigned int m_uLastCreated = 999;
    unsigned int m_uOwnerGuid = 999;
    bool m_bTarget = false;
    Tolva_Vector_3 m_xTarget;
    Tolva_Vector_3 m_xOwner{10.0f, 0.0f, 0.0f};
    bool m_bLayerReady = true;
    float m_fProgress = 0.0f; // the hands' layer progress
    ZT_Inventory_Item* m_pxUseUp = nullptr;
};

// Records what the parts ask of the presentation.
struct Percept final : ZT_ActiveItem_Percept
{
    explicit Percept(std::vector<std::string>& rxLog) : m_rxLog(rxLog) {}
    bool GetCurrentMarkerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override
    {
        rxPosition = m_xMarker;
        rxOrientation = Tolva_Matrix_3x3();
        return true;
    }
    void StartIndicatingAction(unsigned int, float, float) override { m_rxLog.push_back("indicate"); }
    void EndIndicatingCurrentAction() override { m_rxLog.push_back("end indication"); }
    void RequestTripmineAttachment() override { m_rxLog.push_back("mine"); }
    void RequestTripmineSpikeAttachment() override { m_rxLog.push_back("spike"); }
    void CreateGhostTrap() override { m_rxLog.push_back("trap ghost"); }
    void CreateGhostTripmine() override { m_rxLog.push_back("tripmine ghost"); }
    void DestroyGhostTripmine() override { m_rxLog.push_back("no tripmine ghost"); }
    void SetPlacementValid(bool bValid) override { m_rxLog.push_back(bValid ? "valid" : "invalid"); }
    std::vector<std::string>& m_rxLog;
    Tolva_Vector_3 m_xMarker{0.0f, 0.0f, 0.0f};
};

struct Neighbours final : ZT_ActiveItem_Neighbours
{
    std::unique_ptr<ZT_ActiveItem_Percept> CreatePercept(ZT_ActiveItem&) const override { return std::make_unique<Percept>(m_xLog); }
    mutable std::vector<std::string> m_xLog;
};

// The world the parts query: the owner's actor, the rays, the traps.
struct World final : ZT_ActiveItem_PartNeighbours
{
    bool OwnerHealth(unsigned int, ZT_ActiveItem_OwnerHealth& rxOut) const override
    {
        rxOut = m_xActor;
        return m_bActor;
    }
    bool IsSinglePlayer() const override { return m_bSinglePlayer; }
    bool ProbeEnvAndContainers(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, unsigned int,
                               float& rfDistance, Tolva_Vector_3& rxNormal) const override
    {
        m_xProbes.push_back({xFrom, xDirection, fLength});
        if (m_fGround < 0.0f)
            return false;
        rfDistance = m_fGround;
        rxNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
        return true;
    }
    bool RayHitsAnything(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, unsigned int) const override
    {
        m_xWires.push_back({xFrom, xDirection, fLength});
        return m_bBlocked;
    }
    void SetTrapNotChained(unsigned int uGuid) const override { m_xUnchained.push_back(uGuid); }
    struct Ray
    {
        Tolva_Vector_3 m_xFrom, m_xDirection;
        float m_fLength;
    };
    ZT_ActiveItem_OwnerHealth m_xActor;
    bool m_bActor = false;
    bool m_bSinglePlayer = true;
    float m_fGround = -1.0f; // no hit
    bool m_bBlocked = false;
    mutable std::vector<Ray> m_xProbes, m_xWires;
    mutable std::vector<unsigned int> m_xUnchained;
};

class ZT_ActiveItemPartsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_TimersTestAccess::SetGameTime(kfStep);
        Set(Type(kuGrenade, ZT_ITEMCOMPONENT_THROWABLE), kuOffHandHash, true);
        Type(kuRock, ZT_ITEMCOMPONENT_THROWABLE);
        Type(kuMedkit, ZT_ITEMCOMPONENT_MEDICAL);
        Set(Type(kuEndless, ZT_ITEMCOMPONENT_MEDICAL), kuFullHealthHash, true);
        Type(kuWhistle, ZT_ITEMCOMPONENT_SOUNDABLE);
        Tolva_Blueprint& rxTripmine = Type(kuTripmine, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(rxTripmine, kuWiredHash, true);
        Set(rxTripmine, kuMaxWireHash, 20.0f);
        Tolva_Blueprint& rxEndless = Type(kuEndlessTrip, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(rxEndless, kuWiredHash, true);
        Set(rxEndless, kuMaxWireHash, 20.0f);
        Set(rxEndless, kuInfiniteHash, true);
        Type(kuLandmine, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(Type(kuFieldMine, ZT_ITEMCOMPONENT_PLACEABLE), ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_LANDMINE));
        Tolva_Blueprint& rxFieldTripmine = Type(kuFieldTripmine, ZT_ITEMCOMPONENT_PLACEABLE);
        Set(rxFieldTripmine, ZT_ItemType::kuCategoryHash, static_cast<int>(ZT_ITEMCATEGORY_TRIPWIRE_MINE));
        Set(rxFieldTripmine, kuWiredHash, true);
        Set(Type(kuJacket, 0, ZT_ITEMMETATYPE_CLOTHING), kuMarkerPointHash, 0x1234u);
        Type(kuRounds, 0, ZT_ITEMMETATYPE_AMMO);
        Store::InitialiseStatic();
        ZT_ItemInstanceFactory::CreateMempool();
        ZT_ActiveItem::SetNeighbours(&m_xNeighbours);
        ZT_ActiveItem_PartNeighbours::Install(&m_xWorld);
        m_uBaseline = ZT_ItemInstanceFactory::GetFactoryMempoolCount();
    }
    void TearDown() override
    {
        // The projectiles a server's throw made.
        std::vector<ZT_ServerProjectile_GenericProjectile*> axMade;
        ZT_ServerProjectile_GenericProjectile::GetGenericList().ForEach([&](ZT_ServerProjectile_GenericProjectile* pxMade) { axMade.push_back(pxMade); });
        for (ZT_ServerProjectile_GenericProjectile* pxMade : axMade)
            delete pxMade;
        ZT_GenericProjectileData::EmptyCache();
        m_xHolder.Clear();
        m_xInventories.clear();
        ZT_ActiveItem_PartNeighbours::Install(nullptr);
        ZT_ActiveItem::SetNeighbours(nullptr);
        ZT_ItemInstanceFactory::DestroyMempool();
        Store::ShutdownStatic();
        Tolva_Blueprint_System::Reset();
        Tolva_TimersTestAccess::SetGameTime(0.0f);
    }
    static Tolva_Blueprint& Type(unsigned int uHash, int iComponents, int iMetaType = ZT_ITEMMETATYPE_ACTIVE)
    {
        Tolva_Blueprint& rxBP = tolva_testblueprints::Add(Store::kuItemBlueprintType, uHash);
        Set(rxBP, Store::kuPublishedHash, true);
        Set(rxBP, ZT_ItemType::kuMetaTypeHash, iMetaType);
        Set(rxBP, ZT_ItemType::kuSlotHash, 8);
        Set(rxBP, ZT_ItemType::kuComponentsHash, iComponents);
        Set(rxBP, kuMaxQuantityHash, 9);
        return rxBP;
    }
    enum Side
    {
        SERVER_MASTER,
        SERVER_SLAVE,
        CLIENT_MASTER,
        CLIENT_SLAVE,
    };
    ZT_Inventory& Inventory(Side eSide)
    {
        bool const bMaster = eSide == SERVER_MASTER || eSide == CLIENT_MASTER;
        if (eSide == SERVER_MASTER || eSide == SERVER_SLAVE)
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xServerOwner, bMaster, false));
        else
            m_xInventories.push_back(std::make_unique<ZT_Inventory>(m_xClientOwner, bMaster));
        m_xInventories.back()->Initialise(nullptr, 1.0f);
        return *m_xInventories.back();
    }
    // uQuantity of uType on that side, held by m_xHolder.
    Item& Make(unsigned int uType, Side eSide, unsigned int uQuantity = 1)
    {
        ZT_Inventory& rxInventory = Inventory(eSide);
        rxInventory.DoAddItem(uType, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        auto* pxItem = dynamic_cast<Item*>(rxInventory.GetActiveItem(uType, false));
        EXPECT_NE(pxItem, nullptr);
        pxItem->SetQuantity(uQuantity);
        pxItem->SetHolder(&m_xHolder);
        return *pxItem;
    }
    static void Run(Item& rxItem, unsigned int uFrames)
    {
        for (unsigned int u = 0; u < uFrames; ++u)
            rxItem.Update();
    }
    // From stowed into iState (through equip and hold where the rules ask).
    static void Enter(Item& rxItem, int iState)
    {
        rxItem.Update();
        rxItem.ForceRequestState(ZT_ITEMSTATE_HOLD);
        Run(rxItem, 3);
        ASSERT_EQ(rxItem.GetState(), ZT_ITEMSTATE_HOLD);
        rxItem.ForceRequestState(iState);
        rxItem.Update();
        ASSERT_EQ(rxItem.GetState(), iState);
    }
    static ZT_ActiveItem_Throwable& Throwable(Item& rxItem) { return *static_cast<ZT_ActiveItem_Throwable*>(rxItem.GetPart(kuThrowableSlot)); }
    static ZT_ActiveItem_Medical& Medical(Item& rxItem) { return *static_cast<ZT_ActiveItem_Medical*>(rxItem.GetPart(kuUsableSlot)); }
    static ZT_ActiveItem_Placeable& Placeable(Item& rxItem) { return *static_cast<ZT_ActiveItem_Placeable*>(rxItem.GetPart(kuPlaceableSlot)); }
    unsigned int LiveInstances() const { return ZT_ItemInstanceFactory::GetFactoryMempoolCount() - m_uBaseline; }
    unsigned int Reported(unsigned int uKind) const
    {
        return static_cast<unsigned int>(std::count(m_xHolder.m_xReported.begin(), m_xHolder.m_xReported.end(), uKind));
    }

    Neighbours m_xNeighbours;
    World m_xWorld;
    Holder m_xHolder;
    ZT_ServerEntity_PhysicalObject m_xServerOwner{ZT_ServerEntity_PhysicalObject::kusClassID, 4500u};
    ZT_ClientEntity_PhysicalObject m_xClientOwner{ZT_ClientEntity_PhysicalObject::kusClassID, 4501u};
    std::vector<std::unique_ptr<ZT_Inventory>> m_xInventories;
    unsigned int m_uBaseline = 0;
};

// ---------------------------------------------------------------------------
// Throw and use

// A throw releases exactly one projectile: at the release flag, or when the
// state is left before it; never without quantity. A client queues it, the
// server returns it to the pool; both report it first.
TEST_F(ZT_ActiveItemPartsTest, ThrowReleasesOnce)
{
    struct Case
    {
        Side m_eSide;
        unsigned int m_uQuantity;
        bool m_bFlag; // the release flag comes before the state is left
        unsigned int m_uReported, m_uQueued;
    } const axCases[] = {
        {CLIENT_MASTER, 1, true, 1, 1},
        {CLIENT_MASTER, 1, false, 1, 1},
        {SERVER_MASTER, 1, false, 1, 0},
        {CLIENT_MASTER, 0, false, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        m_xHolder.Clear();
        Item& rxRock = Make(kuRock, rxCase.m_eSide, rxCase.m_uQuantity);
        Enter(rxRock, ZT_ITEMSTATE_THROW);
        EXPECT_EQ(m_xHolder.m_uFixes, 1u);
        // Only a client's master copy shows an arc, so only it asks the fade.
        EXPECT_EQ(rxRock.GetRequestedArcState(), rxCase.m_eSide == CLIENT_MASTER ? Item::ZT_ARCSTATE_FADE : Item::ZT_ARCSTATE_NONE);
        if (rxCase.m_bFlag)
        {
            rxRock.HandleAnimFlags(ZT_ActiveItem_Throwable::kuReleaseFlag);
            rxRock.Update();
            EXPECT_TRUE(Throwable(rxRock).IsThrown());
        }
        Throwable(rxRock).ExitStateThrow();
        EXPECT_EQ(Reported(ZT_INSTANCETYPE_PROJECTILE), rxCase.m_uReported) << rxCase.m_eSide << rxCase.m_bFlag;
        EXPECT_EQ(m_xHolder.m_xQueued.size(), rxCase.m_uQueued);
        EXPECT_EQ(LiveInstances(), rxCase.m_uQueued); // the rest went back to the pool
        m_xHolder.m_uFixes = 0;
    }
    // Only the server's release made a projectile of its own.
    EXPECT_EQ(ZT_ServerProjectile_GenericProjectile::GetNumLive(), 1u);
}

// A throw's launch is read from the owner's client actor. A player's leaves
// where the actor stands with no velocity of its own; an AI's leaves from its
// position with no spawn offset, aims at its brain's target and reaches the
// equipment's projectile target over the apex the distance scales (10 m from
// a 10 m apex: 6.25 m, so it climbs at sqrt(2 x 10 x 6.25)). Without a client
// actor nothing is read. The server's copy uses the thrown item up.
TEST_F(ZT_ActiveItemPartsTest, ThrowLaunchIsReadFromTheOwner)
{
    struct LaunchWorld final : ZT_ItemInstance_Projectile_Neighbours
    {
        bool OwnerClientActor(unsigned int, Tolva_Vector_3& rxAt, bool& rbAI) const override
        {
            rxAt = Tolva_Vector_3(3.0f, 0.0f, 4.0f);
            rbAI = m_bAI;
            return m_bActor;
        }
        bool AITargetPosition(unsigned int, Tolva_Vector_3& rxAt) const override
        {
            rxAt = Tolva_Vector_3(3.0f, 0.0f, 14.0f);
            return true;
        }
        float GravityScalar() const override { return 10.0f; }
        bool m_bActor = true, m_bAI = false;
    } xWorld;
    ZT_ItemInstance_Projectile::SetNeighbours(&xWorld);
    m_xHolder.m_uOwnerGuid = 4501u;
    m_xHolder.m_xTarget = Tolva_Vector_3(3.0f, 0.0f, 14.0f);
    struct Case
    {
        bool m_bActor, m_bAI;
        Tolva_Vector_3 m_xLaunch, m_xAim;
        float m_fClimb; // -y of the launch velocity
    } const axCases[] = {
        {true, false, {3.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
        {true, true, {3.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 1.0f}, std::sqrt(125.0f)},
        {false, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        xWorld.m_bActor = rxCase.m_bActor;
        xWorld.m_bAI = rxCase.m_bAI;
        m_xHolder.m_bTarget = rxCase.m_bAI;
        Item& rxRock = Make(kuRock, CLIENT_MASTER);
        ZT_ItemInstance_Projectile* pxLaunch = ZT_ItemInstance_Projectile::Create();
        ASSERT_NE(pxLaunch, nullptr);
        pxLaunch->ReadFromActiveItem(rxRock, true);
        ZT_ItemInstance_Projectile::Data const& d = pxLaunch->m_xData;
        EXPECT_EQ(d.m_xLaunchPosition, rxCase.m_xLaunch) << rxCase.m_bActor << rxCase.m_bAI;
        EXPECT_NEAR(-d.m_xLaunchVelocity.y, rxCase.m_fClimb, 1e-4f);
        EXPECT_EQ(d.m_uProjectileType, rxCase.m_bActor ? kuRock : 0u);
        if (rxCase.m_bAI)
        {
            EXPECT_EQ(d.m_xSpawnPosition, rxCase.m_xLaunch);
            EXPECT_NEAR(d.m_xAimDirection.z, 1.0f, 1e-6f);
            Tolva_Quat const xIdentity;
            EXPECT_EQ(d.m_xSpawnOrientation.w, xIdentity.w);
        }
        ZT_ItemInstanceFactory::DestroyInstance(pxLaunch);
    }
    xWorld.m_bActor = true;
    xWorld.m_bAI = false;
    m_xHolder.m_bTarget = false;
    Item& rxServerRock = Make(kuRock, SERVER_MASTER, 2);
    Enter(rxServerRock, ZT_ITEMSTATE_THROW);
    Throwable(rxServerRock).ExitStateThrow();
    EXPECT_EQ(rxServerRock.GetQuantity(), 1u);
    EXPECT_NE(m_xHolder.m_uLastCreated, 999u);
    ZT_ItemInstance_Projectile::SetNeighbours(nullptr);
}

// An exhausted pool keeps the release pending; the next frame with room
// throws. A slave replays what arrives for its item only.
TEST_F(ZT_ActiveItemPartsTest, ThrowRetriesAndSlaveReplays)
{
    Item& rxRock = Make(kuRock, CLIENT_MASTER);
    Enter(rxRock, ZT_ITEMSTATE_THROW);
    std::vector<ZT_ItemInstance*> xFill;
    while (ZT_ItemInstance* pxInstance = ZT_ItemInstanceFactory::CreateInstance(ZT_INSTANCETYPE_RELOAD))
        xFill.push_back(pxInstance);
    rxRock.HandleAnimFlags(ZT_ActiveItem_Throwable::kuReleaseFlag);
    Throwable(rxRock).ExecuteStateThrow();
    EXPECT_TRUE(Throwable(rxRock).IsThrowEvent());
    EXPECT_FALSE(Throwable(rxRock).IsThrown());
    ZT_ItemInstanceFactory::DestroyInstance(xFill.back());
    xFill.pop_back();
    Throwable(rxRock).ExecuteStateThrow();
    EXPECT_TRUE(Throwable(rxRock).IsThrown());
    EXPECT_EQ(m_xHolder.m_xQueued.size(), 1u);
    for (ZT_ItemInstance* pxInstance : xFill)
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);

    m_xHolder.Clear();
    Item& rxSlave = Make(kuRock, CLIENT_SLAVE);
    Enter(rxSlave, ZT_ITEMSTATE_THROW);
    m_xHolder.Receive(ZT_INSTANCETYPE_PROJECTILE, kuRock);
    m_xHolder.Receive(ZT_INSTANCETYPE_SOUND, kuRock);
    m_xHolder.Receive(ZT_INSTANCETYPE_PROJECTILE, kuGrenade); // another item's: left at the front
    rxSlave.Update();
    EXPECT_TRUE(Throwable(rxSlave).IsThrown());
    EXPECT_EQ(m_xHolder.m_xReported, (std::vector<unsigned int>{ZT_INSTANCETYPE_PROJECTILE, ZT_INSTANCETYPE_SOUND}));
    ASSERT_EQ(m_xHolder.m_xIncoming.size(), 1u);
    EXPECT_EQ(m_xHolder.m_xIncoming.front()->GetMessage().m_uItemHash, kuGrenade);
}

// Entering equip starts the aiming arc unless a quick throw or quick use is
// asked for; a throw of an off-hand type ends stowed, any other in hold.
TEST_F(ZT_ActiveItemPartsTest, EquipArcAndThrowEnd)
{
    struct Case
    {
        int m_iRequest;
        int m_iArc;
    } const axCases[] = {{ZT_ITEMSTATE_HOLD, Item::ZT_ARCSTATE_START},
                         {ZT_ITEMSTATE_THROW_QUICK, Item::ZT_ARCSTATE_NONE},
                         {ZT_ITEMSTATE_USE_QUICK, Item::ZT_ARCSTATE_NONE}};
    for (Case const& rxCase : axCases)
    {
        Item& rxRock = Make(kuRock, CLIENT_MASTER);
        rxRock.ForceRequestState(rxCase.m_iRequest);
        Throwable(rxRock).EnterState(ZT_ITEMSTATE_EQUIP);
        EXPECT_EQ(rxRock.GetRequestedArcState(), rxCase.m_iArc) << rxCase.m_iRequest;
    }
    int iExit = -1;
    EXPECT_EQ(Throwable(Make(kuGrenade, CLIENT_MASTER)).NextStateFromThrow(iExit), ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(Throwable(Make(kuRock, CLIENT_MASTER)).NextStateFromThrow(iExit), ZT_ITEMSTATE_HOLD);
    EXPECT_EQ(iExit, Item::ZT_ITEMEXIT_ANIMATION);
}

// A sound item in quick use stays there at exactly 1 s and leaves for
// stowed just after, with one sound made for the use.
TEST_F(ZT_ActiveItemPartsTest, QuickSoundLeavesAfterOneSecond)
{
    Item& rxWhistle = Make(kuWhistle, CLIENT_MASTER);
    rxWhistle.Update();
    rxWhistle.ForceRequestState(ZT_ITEMSTATE_USE_QUICK);
    rxWhistle.Update();
    ASSERT_EQ(rxWhistle.GetState(), ZT_ITEMSTATE_USE_QUICK);
    while (rxWhistle.GetTimeInState() < 1.0f)
        rxWhistle.Update();
    EXPECT_EQ(rxWhistle.GetTimeInState(), 1.0f); // 0.25 steps land on 1 s exactly
    EXPECT_EQ(rxWhistle.GetState(), ZT_ITEMSTATE_USE_QUICK);
    rxWhistle.Update();
    EXPECT_EQ(rxWhistle.GetState(), ZT_ITEMSTATE_STOWED);
    EXPECT_EQ(Reported(ZT_INSTANCETYPE_SOUND), 1u);
    EXPECT_EQ(m_xHolder.m_xQueued.size(), 1u);
}

// Whether a medical item may be used, and which inputs the use parts take.
TEST_F(ZT_ActiveItemPartsTest, MedicalCanHealAndInputs)
{
    struct Case
    {
        unsigned int m_uType;
        bool m_bActor, m_bSingle, m_bPlayer, m_bLocal;
        Side m_eSide;
        float m_fHealth;
        bool m_bExpected;
    } const axCases[] = {
        {kuMedkit, true, true, true, true, CLIENT_MASTER, 100.0f, false},  // full health
        {kuEndless, true, true, true, true, CLIENT_MASTER, 100.0f, true},  // allowed at full health
        {kuMedkit, true, true, true, true, CLIENT_MASTER, 60.0f, true},    // hurt
        {kuMedkit, false, true, false, false, CLIENT_MASTER, 0.0f, false}, // no actor: the switch
        {kuEndless, false, false, false, false, CLIENT_MASTER, 0.0f, true},
        {kuMedkit, true, false, true, false, CLIENT_SLAVE, 100.0f, true},  // a remote player's copy
        {kuMedkit, true, false, true, false, CLIENT_MASTER, 100.0f, false},
        {kuMedkit, true, false, true, true, CLIENT_SLAVE, 100.0f, false},  // the local player's
        {kuMedkit, true, true, true, false, CLIENT_SLAVE, 100.0f, false},  // single player
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_bActor = rxCase.m_bActor;
        m_xWorld.m_bSinglePlayer = rxCase.m_bSingle;
        m_xWorld.m_xActor = {rxCase.m_bPlayer, rxCase.m_bLocal, rxCase.m_fHealth, 100.0f};
        Item& rxKit = Make(rxCase.m_uType, rxCase.m_eSide);
        EXPECT_EQ(rxKit.CanUse(), rxCase.m_bExpected) << (&rxCase - axCases);
    }
    auto& rxWhistle = *static_cast<ZT_ActiveItem_Usable*>(Make(kuWhistle, CLIENT_MASTER).GetPart(kuUsableSlot));
    auto& rxKit = Medical(Make(kuMedkit, CLIENT_MASTER));
    for (unsigned int uInput = 0; uInput < 4; ++uInput)
    {
        EXPECT_TRUE(rxWhistle.ShouldHandleInput(uInput));
        EXPECT_EQ(rxKit.ShouldHandleInput(uInput), uInput != ZT_USAGEINPUT_RELEASED) << uInput;
    }
}

// The master heals at the use's first animation report: a refused instance
// is tried again next frame; a server master's use is done once processed.
// A slave replays health instances for its item and leaves the rest.
TEST_F(ZT_ActiveItemPartsTest, HealOncePerUse)
{
    m_xWorld.m_bActor = true;
    m_xWorld.m_xActor = {true, true, 50.0f, 100.0f};
    Item& rxKit = Make(kuMedkit, CLIENT_MASTER);
    Enter(rxKit, ZT_ITEMSTATE_USE);
    Medical(rxKit).ExecuteStateUse();
    EXPECT_EQ(Reported(ZT_INSTANCETYPE_HEALTH), 0u); // no animation report yet
    rxKit.HandleAnimFlags(1);
    m_xHolder.m_bAccept = false;
    Medical(rxKit).ExecuteStateUse();
    EXPECT_FALSE(Medical(rxKit).IsHealed());
    EXPECT_EQ(LiveInstances(), 0u);
    m_xHolder.m_bAccept = true;
    Medical(rxKit).ExecuteStateUse();
    Medical(rxKit).ExecuteStateUse();
    EXPECT_TRUE(Medical(rxKit).IsHealed());
    EXPECT_EQ(m_xHolder.m_xQueued.size(), 1u);

    m_xHolder.Clear();
    Item& rxServerKit = Make(kuMedkit, SERVER_MASTER);
    Enter(rxServerKit, ZT_ITEMSTATE_USE);
    rxServerKit.HandleAnimFlags(1);
    for (int i = 0; i < 3; ++i)
        Medical(rxServerKit).ExecuteStateUse();
    EXPECT_EQ(Reported(ZT_INSTANCETYPE_HEALTH), 1u);
    EXPECT_EQ(LiveInstances(), 0u);

    m_xHolder.Clear();
    Item& rxSlave = Make(kuMedkit, CLIENT_SLAVE);
    Enter(rxSlave, ZT_ITEMSTATE_USE);
    m_xHolder.Receive(ZT_INSTANCETYPE_HEALTH, kuMedkit);
    m_xHolder.Receive(ZT_INSTANCETYPE_SOUND, kuMedkit);
    Medical(rxSlave).ExecuteStateUse();
    EXPECT_TRUE(Medical(rxSlave).IsHealed());
    EXPECT_EQ(m_xHolder.m_xReported, std::vector<unsigned int>{ZT_INSTANCETYPE_HEALTH});
    EXPECT_EQ(m_xHolder.m_xIncoming.size(), 1u);
}

// The selector over a type group: one type without a group or with an
// empty one; a group of three wraps both ways.
TEST_F(ZT_ActiveItemPartsTest, EffectiveType)
{
    ZT_ItemType const* pxRock = Store::GetItemType(kuRock);
    ASSERT_NE(pxRock, nullptr);
    ZT_ItemTypeGroup xEmpty;
    for (ZT_ItemTypeGroup const* pxGroup : {static_cast<ZT_ItemTypeGroup const*>(nullptr), static_cast<ZT_ItemTypeGroup const*>(&xEmpty)})
    {
        ZT_EffectiveType xType;
        xType.Initialise(pxRock, pxGroup);
        xType.ChangeType(4);
        EXPECT_EQ(xType.TypeCount(), 1u);
        EXPECT_EQ(xType.GetNextIndex(), 0u);
        EXPECT_EQ(xType.GetPrevIndex(), 0u);
        EXPECT_EQ(xType.GetTypeIDForIndex(0), kuRock);
        EXPECT_EQ(xType.GetTypeIDForIndex(1), 0u);
        EXPECT_EQ(xType.GetIndex(), 0u);
    }
    unsigned int const auHashes[] = {kuRock, kuGrenade, kuMedkit};
    ZT_ItemTypeGroup xThree;
    xThree.InitialiseFromBlueprintParameters(3, auHashes, 0);
    ZT_EffectiveType xType;
    xType.Initialise(pxRock, &xThree);
    EXPECT_EQ(xType.GetIndex(), 0u);
    EXPECT_EQ(xType.GetTypeID(), kuRock);
    EXPECT_EQ(xType.TypeCount(), 3u);
    EXPECT_EQ(xType.GetPrevIndex(), 2u);
    xType.ChangeType(2);
    EXPECT_EQ(xType.GetNextIndex(), 0u);
    xType.ChangeType(4);
    EXPECT_EQ(xType.GetIndex(), 1u);
    EXPECT_EQ(xType.GetTypeID(), kuGrenade);
    EXPECT_EQ(xType.GetTypeIDForIndex(2), kuMedkit);
}

// Ammunition and clothing get entries of their own; a clothing item on the
// server's inventory has no percept and initialises after creation; a
// client's percept needs the wearer's attachment manager to hang its model.
TEST_F(ZT_ActiveItemPartsTest, AmmunitionAndClothingEntries)
{
    {
        ZT_Inventory& rxInventory = Inventory(CLIENT_MASTER);
        rxInventory.DoAddItem(kuJacket, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        auto* pxJacket = dynamic_cast<ZT_ClothingItem*>(rxInventory.GetItem(kuJacket));
        ASSERT_NE(pxJacket, nullptr);
        EXPECT_FALSE(pxJacket->Initialise(true)) << "no attachment manager";
        EXPECT_EQ(pxJacket->GetPercept()->GetCurrentMarker(), 0x1234u);
        EXPECT_EQ(pxJacket->GetPercept()->GetOwnerGUID(), 4501u);
        m_xInventories.clear();
    }
    ASSERT_NE(m_xClientOwner.CreateAttachmentManager(), nullptr);
    for (Side eSide : {SERVER_MASTER, CLIENT_MASTER})
    {
        ZT_Inventory& rxInventory = Inventory(eSide);
        rxInventory.DoAddItem(kuJacket, 1, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        rxInventory.DoAddItem(kuRounds, 5, false, ZT_INVENTORY_DROP_PICKUP, 0, 0, false, 0.0f, true);
        auto* pxJacket = dynamic_cast<ZT_ClothingItem*>(rxInventory.GetItem(kuJacket));
        ASSERT_NE(pxJacket, nullptr);
        EXPECT_EQ(pxJacket->GetPercept() == nullptr, eSide == SERVER_MASTER);
        EXPECT_TRUE(pxJacket->Initialise(true));
        Tolva_Vector_3 xAt(1.0f, 2.0f, 3.0f);
        pxJacket->GetPosition(xAt); // no owner marker: the owner's position
        Tolva_Vector_3 xOwner;
        rxInventory.GetOwnerPosition(xOwner);
        EXPECT_EQ(xAt, xOwner);
        EXPECT_NE(dynamic_cast<ZT_AmmoItem*>(rxInventory.GetItem(kuRounds)), nullptr);
    }
}

// ---------------------------------------------------------------------------
// Placing

// The anchor sits 0.07 below the hand's marker; the ghost is probed 10 down
// from 0.5 above the owner; the wire ray runs between both raised 0.15. A
// ghost over 10 from the anchor with a blocked or over-long wire cancels.
TEST_F(ZT_ActiveItemPartsTest, TripmineWireChecks)
{
    struct Case
    {
        float m_fGhostX; // the owner (and so the ghost) along x; the anchor is at 0
        bool m_bBlocked;
        bool m_bValid, m_bCancelled;
    } const axCases[] = {
        {5.0f, false, true, false},  {5.0f, true, false, false},   {12.0f, true, false, true},
        {25.0f, false, false, true}, {12.0f, false, true, false},
    };
    for (Case const& rxCase : axCases)
    {
        Item& rxMine = Make(kuTripmine, CLIENT_MASTER);
        ZT_ActiveItem_Placeable& rxPart = Placeable(rxMine);
        rxPart.CalculatePlacementPosAndOri();
        m_xHolder.m_xOwner = Tolva_Vector_3(rxCase.m_fGhostX, 0.0f, 0.0f);
        m_xWorld.m_fGround = 0.5f;
        m_xWorld.m_bBlocked = rxCase.m_bBlocked;
        m_xWorld.m_xWires.clear();
        rxMine.ForceRequestState(ZT_ITEMSTATE_HOLD);
        rxPart.UpdateTripmine();
        EXPECT_EQ(rxPart.IsWireValid(), rxCase.m_bValid) << rxCase.m_fGhostX << rxCase.m_bBlocked;
        EXPECT_EQ(rxPart.IsCancelled(), rxCase.m_bCancelled) << rxCase.m_fGhostX << rxCase.m_bBlocked;
        EXPECT_EQ(rxMine.GetRequestedState() == ZT_ITEMSTATE_STOWED, rxCase.m_bCancelled);
        EXPECT_EQ(m_xNeighbours.m_xLog.back(), rxCase.m_bValid ? "valid" : "invalid");
    }
    World::Ray const& rxProbe = m_xWorld.m_xProbes.back();
    EXPECT_EQ(rxProbe.m_xFrom, Tolva_Vector_3(12.0f, -0.5f, 0.0f));
    EXPECT_EQ(rxProbe.m_xDirection, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(rxProbe.m_fLength, ZT_ActiveItem_Placeable::kfGhostProbe);
    ASSERT_EQ(m_xWorld.m_xWires.size(), 1u); // the last case's: anchor (0, -0.07, 0), ghost (12, 0, 0)
    World::Ray const& rxWire = m_xWorld.m_xWires.back();
    EXPECT_FLOAT_EQ(rxWire.m_xFrom.y, -ZT_ActiveItem_Placeable::kfMarkerDrop - ZT_ActiveItem_Placeable::kfWireRise);
    EXPECT_FLOAT_EQ(rxWire.m_fLength, std::sqrt(144.0f + 0.07f * 0.07f));
}

// A tripmine in placing mode: mine, then spike, each step through the
// place state. With one mine left the spike ends it stowed; with an
// unlimited supply it goes back to hold for the next wire.
TEST_F(ZT_ActiveItemPartsTest, TripmineChainEnds)
{
    struct Case
    {
        unsigned int m_uQuantity;
        bool m_bInfinite;
        int m_iAfterSpike;
    } const axCases[] = {{1, false, ZT_ITEMSTATE_STOWED}, {1, true, ZT_ITEMSTATE_HOLD}};
    for (Case const& rxCase : axCases)
    {
        m_xHolder.Clear();
        m_xNeighbours.m_xLog.clear();
        Item& rxMine = Make(rxCase.m_bInfinite ? kuEndlessTrip : kuTripmine, CLIENT_MASTER, rxCase.m_uQuantity);
        m_xHolder.m_pxUseUp = rxCase.m_bInfinite ? nullptr : &rxMine;
        rxMine.RequestUsageInput(ZT_USAGEINPUT_HELD);
        rxMine.Update();
        rxMine.ForceRequestState(ZT_ITEMSTATE_PLACE);
        Run(rxMine, 3); // equip (the indication is over at once), then place
        ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_PLACE);
        EXPECT_EQ(Placeable(rxMine).ForcedStance(), ZT_ActiveItem_Placeable::kiStanceCrouch);
        EXPECT_FALSE(Placeable(rxMine).ShouldHandleInput(ZT_USAGEINPUT_TAPPED)); // a tap needs an anchor
        rxMine.HandleAnimFlags(ZT_ActiveItem_Placeable::kuPlaceFlag);
        Run(rxMine, 3);
        ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_HOLD); // the mine is down
        EXPECT_TRUE(m_xHolder.m_xQueued.empty());        // nothing is sent before the spike
        // The laid mine gets its ghost, then the spike's ghost and the wire
        // between them follow.
        EXPECT_EQ(std::count(m_xNeighbours.m_xLog.begin(), m_xNeighbours.m_xLog.end(), "tripmine ghost"), 2) << rxCase.m_bInfinite;
        EXPECT_TRUE(Placeable(rxMine).HasAnchor());
        EXPECT_TRUE(Placeable(rxMine).ShouldHandleInput(ZT_USAGEINPUT_TAPPED));
        rxMine.ForceRequestState(ZT_ITEMSTATE_PLACE);
        Run(rxMine, 2);
        ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_PLACE); // the spike's step waits for its event
        // While its item layer is not ready yet the placed spike stays in
        // place, where a second moment (the clip's flag after the layer's
        // progress, say) places nothing more.
        m_xHolder.m_bLayerReady = false;
        for (unsigned int u = 0; u < 2; ++u)
        {
            rxMine.HandleAnimFlags(ZT_ActiveItem_Placeable::kuPlaceFlag);
            Run(rxMine, 1);
            ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_PLACE);
        }
        m_xHolder.m_bLayerReady = true;
        Run(rxMine, 2);
        EXPECT_EQ(m_xHolder.m_xQueued.size(), 1u);
        EXPECT_EQ(rxMine.GetState(), rxCase.m_iAfterSpike) << rxCase.m_bInfinite;
        m_xHolder.m_pxUseUp = nullptr;
    }
}

// The hands' layer progress is the placement moment on the frame it reaches
// 1 within the place state; progress that entered the state at 1 and stays
// there (hands without item layers) is no moment, which then comes from the
// placement flag.
TEST_F(ZT_ActiveItemPartsTest, LayerProgressReachingOnePlacesOnce)
{
    struct Case
    {
        float fAtEntry;
        std::vector<float> afProgress;
        uint64_t uFlags;
        int iPlacedAt; // the step whose update places (-1: none)
    };
    Case const axCases[] = {
        {0.0f, {0.0f, 0.5f, 1.0f, 1.0f}, 0, 2},
        {1.0f, {0.0f, 1.0f}, 0, 1},
        {1.0f, {1.0f, 1.0f, 1.0f}, 0, -1},
        {1.0f, {1.0f, 1.0f}, ZT_ActiveItem_Placeable::kuPlaceFlag, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << rxCase.fAtEntry << " " << rxCase.afProgress.size() << " " << rxCase.uFlags);
        m_xHolder.Clear();
        Item& rxMine = Make(kuLandmine, CLIENT_MASTER);
        rxMine.Update();
        rxMine.ForceRequestState(ZT_ITEMSTATE_HOLD);
        m_xHolder.m_fProgress = rxCase.fAtEntry;
        Run(rxMine, 2);
        ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_PLACE);
        int iPlacedAt = -1;
        for (size_t u = 0; u < rxCase.afProgress.size() && iPlacedAt < 0; ++u)
        {
            m_xHolder.m_fProgress = rxCase.afProgress[u];
            rxMine.HandleAnimFlags(rxCase.uFlags);
            rxMine.Update();
            if (!m_xHolder.m_xQueued.empty())
                iPlacedAt = static_cast<int>(u);
        }
        EXPECT_EQ(iPlacedAt, rxCase.iPlacedAt);
        EXPECT_LE(m_xHolder.m_xQueued.size(), 1u);
    }
    m_xHolder.m_fProgress = 0.0f;
}

// Leaving the place state before the animation event still places; a plain
// trap with usage input 0 is asked back to stowed as soon as it is drawn.
TEST_F(ZT_ActiveItemPartsTest, PlainTrapPlacing)
{
    Item& rxMine = Make(kuLandmine, CLIENT_MASTER);
    rxMine.Update();
    rxMine.ForceRequestState(ZT_ITEMSTATE_HOLD);
    Run(rxMine, 2); // equip forces place once the indication is over (at once here)
    ASSERT_EQ(rxMine.GetState(), ZT_ITEMSTATE_PLACE);
    EXPECT_EQ(Placeable(rxMine).ForcedStance(), ZT_ActiveItem_Placeable::kiStanceNone);
    EXPECT_TRUE(Placeable(rxMine).ShouldHandleInput(ZT_USAGEINPUT_TAPPED));
    rxMine.Update();
    ASSERT_TRUE(m_xHolder.m_xQueued.empty()); // no animation event yet
    Placeable(rxMine).ExitStatePlace();
    ASSERT_EQ(m_xHolder.m_xQueued.size(), 1u);
    auto const* pxPlacement = static_cast<ZT_ItemInstance_Placement const*>(m_xHolder.m_xQueued.front());
    EXPECT_FLOAT_EQ(pxPlacement->m_xData.m_xPosition.y, -ZT_ActiveItem_Placeable::kfMarkerDrop);
    EXPECT_EQ(pxPlacement->m_xData.m_ucChainedTripwire, 0);

    Item& rxTapped = Make(kuLandmine, CLIENT_MASTER);
    rxTapped.RequestUsageInput(ZT_USAGEINPUT_TAPPED);
    rxTapped.Update();
    rxTapped.ForceRequestState(ZT_ITEMSTATE_HOLD);
    rxTapped.Update();
    ASSERT_EQ(rxTapped.GetState(), ZT_ITEMSTATE_EQUIP);
    EXPECT_EQ(rxTapped.GetRequestedState(), ZT_ITEMSTATE_STOWED);
}

// The server's copy marks the last trap of a replayed chain as not chained
// when it is stowed, and only then.
TEST_F(ZT_ActiveItemPartsTest, ServerFinishesChain)
{
    struct Case
    {
        unsigned int m_uType;
        bool m_bReplayed;
        unsigned int m_uLast;
        std::vector<unsigned int> m_xUnchained;
    } const axCases[] = {
        {kuTripmine, true, 77, {77}},
        {kuTripmine, false, 77, {}},
        {kuLandmine, true, 77, {}},
        {kuTripmine, true, 999, {}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xWorld.m_xUnchained.clear();
        m_xHolder.m_uLastCreated = rxCase.m_uLast;
        Item& rxCopy = Make(rxCase.m_uType, SERVER_SLAVE);
        if (rxCase.m_bReplayed)
        {
            m_xHolder.Receive(ZT_INSTANCETYPE_PLACEMENT, rxCase.m_uType);
            Placeable(rxCopy).ExecutePlaceSlave();
            EXPECT_TRUE(m_xHolder.m_xIncoming.empty());
        }
        Placeable(rxCopy).EnterStateStowed();
        EXPECT_EQ(m_xWorld.m_xUnchained, rxCase.m_xUnchained);
        EXPECT_FALSE(Placeable(rxCopy).IsChainPending());
    }
}
// The server places the trap: each end set down on the ground below it
// (the wire end only when it has an orientation), the type's blueprint,
// chained to the owner's last trap only while that one waits for its next
// part; the trap becomes the last created entity and the item is used up.
// A tripwire mine whose ends meet or that sits at the origin places nothing
// and keeps its item; a master client only reports the use.
TEST_F(ZT_ActiveItemPartsTest, TheServerPlacesTheTrapOnTheGround)
{
    struct Field final : ZT_ItemInstance_Placement_Neighbours
    {
        // Flat ground at y = 2 (up is -y).
        bool ProbeGround(unsigned int, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection, float fLength,
                         float& rfDistance, Tolva_Vector_3& rxNormal) const override
        {
            rfDistance = (2.0f - rxFrom.y) / rxDirection.y;
            rxNormal = Tolva_Vector_3(0.0f, -1.0f, 0.0f);
            return m_bGround && rfDistance >= 0.0f && rfDistance <= fLength;
        }
        bool IsWaitingChainedTrap(unsigned int uGuid) const override { return uGuid == 77u; }
        unsigned int CreateTrap(ZT_Message_CreateTrap const& rxMessage, unsigned int) const override
        {
            m_xMade.push_back(rxMessage);
            return 500u + static_cast<unsigned int>(m_xMade.size());
        }
        void ReportItemUsed(unsigned int uType) const override { m_auReported.push_back(uType); }
        bool m_bGround = true;
        mutable std::vector<ZT_Message_CreateTrap> m_xMade;
        mutable std::vector<unsigned int> m_auReported;
    } xField;
    ZT_ItemInstance_Placement::SetNeighbours(&xField);
    Tolva_Quat const xTurned = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 0.5f);
    struct Case
    {
        unsigned int m_uType;
        Side m_eSide;
        Tolva_Vector_3 m_xAt, m_xWireEnd;
        bool m_bWireTurned, m_bGround;
        unsigned int m_uLast;
        bool m_bResult, m_bMade;
        float m_fY, m_fWireY;
        unsigned int m_uPartner;
    } const axCases[] = {
        {kuFieldMine, SERVER_MASTER, {1.0f, 0.0f, 2.0f}, {}, false, true, 999u, true, true, 2.0f, 0.0f, 999u},
        {kuFieldMine, SERVER_MASTER, {1.0f, 0.0f, 2.0f}, {}, false, false, 999u, true, true, 0.0f, 0.0f, 999u},
        {kuFieldTripmine, SERVER_MASTER, {1.0f, 0.0f, 2.0f}, {4.0f, 0.5f, 2.0f}, true, true, 77u, true, true, 2.0f, 2.0f, 77u},
        {kuFieldTripmine, SERVER_MASTER, {1.0f, 0.0f, 2.0f}, {4.0f, 0.5f, 2.0f}, false, true, 78u, true, true, 2.0f, 0.5f, 999u},
        {kuFieldTripmine, SERVER_MASTER, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 2.0005f}, true, true, 999u, false, false, 0.0f, 0.0f, 0u},
        {kuFieldTripmine, SERVER_MASTER, {0.0f, 0.0f, 0.0005f}, {4.0f, 0.5f, 2.0f}, true, true, 999u, false, false, 0.0f, 0.0f, 0u},
        {kuFieldMine, CLIENT_MASTER, {1.0f, 0.0f, 2.0f}, {}, false, true, 999u, true, false, 0.0f, 0.0f, 0u},
    };
    for (Case const& rxCase : axCases)
    {
        xField.m_xMade.clear();
        xField.m_auReported.clear();
        xField.m_bGround = rxCase.m_bGround;
        m_xHolder.m_uLastCreated = rxCase.m_uLast;
        Item& rxMine = Make(rxCase.m_uType, rxCase.m_eSide, 2);
        ZT_ItemInstance_Placement* pxPlacement = ZT_ItemInstance_Placement::Create();
        ASSERT_NE(pxPlacement, nullptr);
        pxPlacement->ReadFromActiveItem(rxMine, false);
        pxPlacement->m_xData.m_xPosition = rxCase.m_xAt;
        pxPlacement->m_xData.m_xOrientation = xTurned;
        pxPlacement->m_xData.m_xWireEndPosition = rxCase.m_xWireEnd;
        if (rxCase.m_bWireTurned)
            pxPlacement->m_xData.m_xWireEndOrientation = xTurned;
        pxPlacement->m_xData.m_ucChainedTripwire = 1;
        EXPECT_EQ(pxPlacement->Process(), rxCase.m_bResult) << rxCase.m_uType << " " << rxCase.m_xAt.z;
        ASSERT_EQ(xField.m_xMade.size(), rxCase.m_bMade ? 1u : 0u) << rxCase.m_uType << " " << rxCase.m_xAt.z;
        bool const bServer = rxCase.m_eSide == SERVER_MASTER;
        EXPECT_EQ(rxMine.GetQuantity(), bServer && rxCase.m_bResult ? 1u : 2u);
        EXPECT_EQ(xField.m_auReported.size(), bServer ? 0u : 1u);
        if (rxCase.m_bMade)
        {
            ZT_Message_CreateTrap const& rxTrap = xField.m_xMade[0];
            EXPECT_EQ(rxTrap.uBlueprintHash, rxCase.m_uType);
            EXPECT_FLOAT_EQ(rxTrap.xPosition.x, rxCase.m_xAt.x);
            EXPECT_FLOAT_EQ(rxTrap.xPosition.y, rxCase.m_fY);
            EXPECT_FLOAT_EQ(rxTrap.xWireEndPosition.y, rxCase.m_fWireY);
            EXPECT_EQ(rxTrap.uChainedPartnerGuid, rxCase.m_uPartner);
            EXPECT_TRUE(rxTrap.bChained);
            EXPECT_EQ(m_xHolder.m_uLastCreated, 501u);
            // Set down on flat ground the mine stands upright, facing as it did.
            Tolva_Matrix_3x3 xStanding, xAsPlaced;
            rxTrap.xOrientation.ToMatrix(xStanding);
            xTurned.ToMatrix(xAsPlaced);
            EXPECT_NEAR(xStanding.GetColumn(2).Dot(xAsPlaced.GetColumn(2)), 1.0f, 1e-4f);
            EXPECT_NEAR(xStanding.GetColumn(1).y, 1.0f, 1e-4f);
        }
        ZT_ItemInstanceFactory::DestroyInstance(pxPlacement);
    }
    // A client's instance whose place or turn is not finite places nothing
    // and keeps the item.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    for (unsigned int uField = 0; uField < 4; ++uField)
    {
        xField.m_xMade.clear();
        Item& rxMine = Make(kuFieldTripmine, SERVER_MASTER, 2);
        ZT_ItemInstance_Placement* pxPlacement = ZT_ItemInstance_Placement::Create();
        ASSERT_NE(pxPlacement, nullptr);
        pxPlacement->ReadFromActiveItem(rxMine, false);
        ZT_ItemInstance_Placement::Data& rxData = pxPlacement->m_xData;
        rxData.m_xPosition = Tolva_Vector_3(1.0f, 0.0f, 2.0f);
        rxData.m_xOrientation = xTurned;
        rxData.m_xWireEndPosition = Tolva_Vector_3(4.0f, 0.5f, 2.0f);
        rxData.m_xWireEndOrientation = xTurned;
        if (uField == 0)
            rxData.m_xPosition.x = fNaN;
        else if (uField == 1)
            rxData.m_xOrientation.w = fInf;
        else if (uField == 2)
            rxData.m_xWireEndPosition.y = -fInf;
        else
            rxData.m_xWireEndOrientation.x = fNaN;
        EXPECT_FALSE(pxPlacement->Process()) << uField;
        EXPECT_TRUE(xField.m_xMade.empty()) << uField;
        EXPECT_EQ(rxMine.GetQuantity(), 2u) << uField;
        ZT_ItemInstanceFactory::DestroyInstance(pxPlacement);
    }
    ZT_ItemInstance_Placement::SetNeighbours(nullptr);
}

// The server sets a trap only within 5 m of its owner's place (a wire end
// too, when there is one); farther off the placement is refused with a
// console line and the item kept.
TEST_F(ZT_ActiveItemPartsTest, ATrapFartherThanItsOwnerCanReachIsRefused)
{
    struct Field final : ZT_ItemInstance_Placement_Neighbours
    {
        bool ProbeGround(unsigned int, Tolva_Vector_3 const&, Tolva_Vector_3 const&, float, float&, Tolva_Vector_3&) const override
        {
            return false;
        }
        bool OwnerPosition(unsigned int, Tolva_Vector_3& rxAt) const override
        {
            rxAt = Tolva_Vector_3(10.0f, 0.0f, 10.0f);
            return true;
        }
        bool IsWaitingChainedTrap(unsigned int) const override { return false; }
        unsigned int CreateTrap(ZT_Message_CreateTrap const&, unsigned int) const override { return ++m_uMade + 500u; }
        void ReportItemUsed(unsigned int) const override {}
        mutable unsigned int m_uMade = 0;
    } xField;
    // A live console of its own, to read the refusals back.
    if (Tolva_CommandConsole::IsInitialised())
        Tolva_CommandConsole::Shutdown();
    Tolva_CommandConsole::EarlyInitialise();
    ZT_ItemInstance_Placement::SetNeighbours(&xField);
    struct Case
    {
        unsigned int m_uType;
        Tolva_Vector_3 m_xAt, m_xWireEnd;
        bool m_bMade;
    } const axCases[] = {
        {kuFieldMine, {10.0f, 0.0f, 14.9f}, {}, true},
        {kuFieldMine, {10.0f, 0.0f, 15.1f}, {}, false},
        {kuFieldTripmine, {10.0f, 0.0f, 11.0f}, {10.0f, 0.0f, 14.0f}, true},
        {kuFieldTripmine, {10.0f, 0.0f, 11.0f}, {10.0f, 0.0f, 16.0f}, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.m_uType == kuFieldMine ? rxCase.m_xAt.z : rxCase.m_xWireEnd.z);
        xField.m_uMade = 0;
        Tolva_CommandConsole_TestSupport::TakeLines();
        Item& rxMine = Make(rxCase.m_uType, SERVER_MASTER, 2);
        ZT_ItemInstance_Placement* pxPlacement = ZT_ItemInstance_Placement::Create();
        ASSERT_NE(pxPlacement, nullptr);
        pxPlacement->ReadFromActiveItem(rxMine, false);
        pxPlacement->m_xData.m_xPosition = rxCase.m_xAt;
        pxPlacement->m_xData.m_xWireEndPosition = rxCase.m_xWireEnd;
        EXPECT_EQ(pxPlacement->Process(), rxCase.m_bMade);
        EXPECT_EQ(xField.m_uMade, rxCase.m_bMade ? 1u : 0u);
        EXPECT_EQ(rxMine.GetQuantity(), rxCase.m_bMade ? 1u : 2u);
        bool bRefusedLine = false;
        for (std::wstring const& rxLine : Tolva_CommandConsole_TestSupport::TakeLines())
            bRefusedLine = bRefusedLine || rxLine.find(L"refused") != std::wstring::npos;
        EXPECT_EQ(bRefusedLine, !rxCase.m_bMade);
        ZT_ItemInstanceFactory::DestroyInstance(pxPlacement);
    }
    Tolva_CommandConsole::Shutdown();
    ZT_ItemInstance_Placement::SetNeighbours(nullptr);
}
} // namespace zt_activeitem_parts_test
