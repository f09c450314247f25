#pragma once
// ZT_Equipment_System: the items one entity holds in its hands. Two hands:
// the on-hand item (a weapon or binoculars, from the weapon slots) and the
// off-hand item (a throwable, placeable, medical or other usable item). One
// of them, or neither, is the current item: the one that takes fire, reload,
// aim and use requests. The system sequences the swaps between items
// (update modes: 0 on-hand, 1 swapping on-hand, 2 off-hand, 3 swapping
// off-hand), tracks the requested and the visible aiming state, feeds the
// item animation layers, computes shot origins and relays give and drop
// requests to the inventory. Every item in hand is an inventory item: the
// system only points at the items, the inventory owns them.
//
//   ZT_Equipment_System xHands(rxServerOwner, rxInventory, 0);
//   xHands.Initialise(true);
//   xHands.SwapOnHandToItem(uRifle, false, false);
//   each frame: xHands.ThreadedUpdate(); xHands.Update();
//
// Exactly one copy of an entity's equipment is the master (the inventory's
// master flag); only it decides. Other parts of the game reach the system
// through its facade, ZT_Equipment_Interface.
//
// Queued item instances are bound to their item by the item's type hash
// when they are taken out (BindQueuedInstance), never by a pointer kept
// while queued: the inventory may delete an exhausted item in between.
// NotifyDeletion unbinds the queued instances of a deleted item.
//
// What the system asks of systems built elsewhere (the owner's traversal and
// camera, line of sight, the item's percept markers, the random drop
// ammunition) goes through ZT_Equipment_Neighbours.
//
// Threads: ThreadedUpdate on an entity worker (it touches only this system,
// its items and its owner, and never changes which items are in hand: other
// entities' workers may read the hands meanwhile); everything else on the
// main thread.
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncData.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <memory>
#include <cstdint>
#include <vector>

class Tolva_Blueprint;
class Tolva_Entity;
class ZT_Ballistics_BulletNodeHandler;
class ZT_ClientEntity_PhysicalObject;
class ZT_Equipment_System;
class ZT_Inventory;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;
class ZT_ItemInstance;
class Tolva_Message;
struct ZT_Equipment_SyncData_OnhandOnly;
namespace ZT_Equipment_Sync
{
struct HandFields;
}
namespace ZT_Equipment_Records
{
struct CreateData;
struct Hands;
struct SaveRecord;
struct SwapTypes;
}
class ZT_ServerEntity_PhysicalObject;
enum ZT_EAIMINGSTATE : int;  // ZT_Actor_Enums.h: 0 none, 1 from the hip, 2 down the sights, 3 through the scope
enum ZT_EINSTANCETYPE : unsigned int;
enum ZT_EINVENTORYSLOT : unsigned int;
enum ZT_EITEMCATEGORY : unsigned int;

enum ZT_EEQUIPMENTUPDATEMODE : unsigned int
{
    ZT_EQUIPMENTUPDATE_ONHAND = 0,
    ZT_EQUIPMENTUPDATE_SWAP_ONHAND = 1,
    ZT_EQUIPMENTUPDATE_OFFHAND = 2,
    ZT_EQUIPMENTUPDATE_SWAP_OFFHAND = 3,
};

// What the system asks of systems built elsewhere (installable; the defaults
// read the owner halves, the engine's current camera, the world's line of
// sight and the current item's percept where they answer, and the engine's
// shared random generator).
class ZT_Equipment_Neighbours
{
public:
    virtual ~ZT_Equipment_Neighbours() = default;
    virtual bool IsOwnerInTraversal(ZT_Equipment_System const& rxSystem) const;
    virtual bool IsOwnerInTraversalType(ZT_Equipment_System const& rxSystem, unsigned int uType) const;
    virtual bool IsOwnerIncapacitated(ZT_Equipment_System const& rxSystem) const;
    // The owner hides the weapons it carries on its body (no actor keeps
    // that flag yet: false).
    virtual bool OwnerHidesCarriedWeapons(ZT_Equipment_System const&) const { return false; }
    virtual bool OwnerIgnoresUnstow(ZT_Equipment_System const& rxSystem) const;
    virtual float OwnerHealth(ZT_Equipment_System const& rxSystem) const;
    virtual Tolva_Blueprint const* OwnerBlueprint(ZT_Equipment_System const& rxSystem) const;
    // The owner's position and forward axis; false without an owner.
    virtual bool OwnerPose(ZT_Equipment_System const& rxSystem, Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const;
    virtual Tolva_Vector_3 OwnerAimDirection(ZT_Equipment_System const& rxSystem, unsigned int uCategory) const;
    // The current camera's position and forward axis (the engine's current
    // camera, which the local player's camera handler places); false before
    // a camera is selected.
    virtual bool CameraPose(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxForward) const;
    // A line of sight from xFrom along xDirection, fLength long, that ignores
    // the owner: true with the hit's distance when it hits something (the
    // environment or an entity, kuShotProbeFlags).
    static constexpr unsigned int kuShotProbeFlags = 0x8000u;
    virtual bool ProbeLineOfSight(ZT_Equipment_System const& rxSystem, Tolva_Vector_3 const& rxFrom,
                                  Tolva_Vector_3 const& rxDirection, float fLength, float& rfDistance) const;
    // Where a shot of the server's copy leaves: by default the owner's
    // client half's equipment of the same index answers (its
    // GetShotAndPathOriginsAndOrientations for the same markers; only a
    // master copy aims from this machine's camera); without a client half
    // here (a dedicated server) an actor owner's approximate eyes along its
    // aim direction; false, the outputs untouched, for any other owner or a
    // zero aim.
    virtual bool ServerShotPose(ZT_Equipment_System const& rxSystem, unsigned int uMarker, unsigned int uMarker2, bool bFromCamera,
                                Tolva_Vector_3& rxShotOrigin, Tolva_Vector_3& rxPathOrigin, Tolva_Vector_3& rxDirection) const;
    // A marker on the item's percept: its location and orientation (the
    // percept's model, else the owner's model; false without a percept or
    // when neither carries the marker).
    virtual bool MarkerOnPercept(ZT_ActiveItem const& rxItem, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                 Tolva_Quat& rxOrientation) const;
    virtual unsigned int DifficultyHash() const;
    // The next draw of the shared random generator.
    virtual uint32_t NextRandom() const;
    // The owner's client half re-evaluates its animation layers' blueprint
    // property uHash (the full-body data's entry for it; nothing when the
    // owner has no layer handler or its graph no such property).
    virtual void RefreshLayerBlueprint(ZT_Equipment_System const& rxSystem, unsigned int uHash) const;
    // The owner's full-body layer uLayerHash (the client owner's; for the
    // server form its client half's, found by the owner's guid, looked up
    // at each ask as that half may go first): whether its current state
    // lists iVisible for the hands' visible-state property
    // (kuVisibleStateProperty), and the blend weight of its current state:
    // that of the blend bringing the state's controller in (1.0 while none
    // plays or it came in unblended). False without such a layer.
    virtual bool LayerStateInfo(ZT_Equipment_System const& rxSystem, unsigned int uLayerHash, int iVisible, bool& rbListsVisible,
                                float& rfWeight) const;
    // The forward axis of the owner's client actor; rxForward untouched
    // without one.
    virtual void OwnerClientForward(ZT_Equipment_System const& rxSystem, Tolva_Vector_3& rxForward) const;
    // ZT_Inventory::DoRemoveItem into a pickup.
    virtual void RemoveIntoPickup(ZT_Equipment_System const& rxSystem, unsigned int uType, unsigned int uAmmo,
                                  Tolva_Vector_3 const& xVelocity, float fSpin) const;
};

class ZT_Equipment_System final : public ZT_ActiveItem_Holder
{
public:
    static constexpr unsigned int kuEmptyHands = 0xC15510B7u;
    static constexpr unsigned int kuEmptyHandsAI = 0x4A2590B0u;
    static constexpr unsigned int kuParamEmptyHands = 0x8838B353u;
    static constexpr unsigned int kuParamLayerCount = 0x29985C3Du;  // EquipmentAnimLayerCount
    static constexpr unsigned int kuParamLayer0 = 0xCAA1D25Eu;      // EquipmentAnimLayer0, + i
    // The owner's property its item layers' states list visible states
    // under (the hands' visible state).
    static constexpr unsigned int kuVisibleStateProperty = 0x6E77CC1Du;
    static constexpr unsigned int kuMaxLayers = 4;
    static constexpr unsigned int kuQueueEntries = 64;
    static constexpr unsigned int kuNoEntity = 999;
    static constexpr unsigned int kuNoSlot = 7;
    static constexpr unsigned int kuDefaultMuzzleMarker = 0x0001A7D2u;
    static constexpr float kfShotProbeLength = 50.0f;
    static constexpr float kfBlendNear = 3.0f;
    static constexpr float kfBlendFar = 10.0f;
    static constexpr unsigned int kuGameModeShootingRange = 14;
    static constexpr unsigned int kuMaxCallbacks = 2;
    // Animation flag bits the system reads.
    static constexpr uint64_t kuAnimSwapToEmpty = 1ull << 7;
    static constexpr uint64_t kuAnimDraw = 1ull << 8;
    static constexpr uint64_t kuAnimStowAtOnce = 1ull << 13;
    static constexpr uint64_t kuAnimLayerReady = 1ull << 15;
    static constexpr uint64_t kuAnimHoldFire = 1ull << 33;
    static constexpr uint64_t kuAnimTraversalSwap = 1ull << 38;
    // Hand flags of an active type the system tests (the item data names
    // them only by bit).
    static constexpr unsigned int kuHandNoAim = 0x002;
    static constexpr unsigned int kuHandPutsWeaponAway = 0x004;
    static constexpr unsigned int kuHandInstantSwap = 0x008;

    using ActionCompletionCallback = bool (*)(unsigned int, float, ZT_EINSTANCETYPE, unsigned int, int, ZT_EAIMINGSTATE,
                                              unsigned int, unsigned int, unsigned int, ZT_EITEMSTATE, bool, bool, bool,
                                              bool, bool, bool, bool, bool, bool);

    struct Layer
    {
        unsigned int m_uHash = 0;
        float m_fWeight = 0.0f;
        bool m_bActive = false;
    };

    // A fixed ring of item instances (the reserved room; none: refuses all).
    class InstanceQueue
    {
    public:
        void Reserve(unsigned int uEntries) { m_apxEntries.assign(uEntries, nullptr); }
        unsigned int Capacity() const { return static_cast<unsigned int>(m_apxEntries.size()); }
        unsigned int Size() const { return m_uCount; }
        // False (the caller keeps the instance) when full.
        bool Push(ZT_ItemInstance* pxInstance);
        ZT_ItemInstance* Pop();
        ZT_ItemInstance* At(unsigned int uIndex) const { return m_apxEntries[Wrapped(m_uHead + uIndex)]; }
        // Destroys every queued instance.
        void Clear();

    private:
        // A position taken round the ring: one short of the end, as most
        // are, needs no division.
        unsigned int Wrapped(unsigned int uPosition) const
        {
            unsigned int const uCapacity = Capacity();
            return uPosition < uCapacity ? uPosition : uPosition % uCapacity;
        }

        std::vector<ZT_ItemInstance*> m_apxEntries;
        unsigned int m_uHead = 0;
        unsigned int m_uCount = 0;
    };

    static void SetNeighbours(ZT_Equipment_Neighbours const* pxNeighbours);
    static ZT_Equipment_Neighbours const& Neighbours();

    ZT_Equipment_System(ZT_ClientEntity_PhysicalObject& rxOwner, ZT_Inventory& rxInventory, unsigned int uIndex);
    ZT_Equipment_System(ZT_ServerEntity_PhysicalObject& rxOwner, ZT_Inventory& rxInventory, unsigned int uIndex);
    ZT_Equipment_System(ZT_Equipment_System const&) = delete;
    ZT_Equipment_System& operator=(ZT_Equipment_System const&) = delete;
    ~ZT_Equipment_System() override;

    bool Initialise(bool bFresh);
    void Update();
    void ThreadedUpdate();
    void AddConsoleCmdsAndVars() {}

    // Hands.
    void SwapOnHandToItem(unsigned int uTypeHash, bool bImmediate, bool bReloadAtOnce);
    void SwapOnHandToSlotItem(unsigned int uSlot);
    void SwapOnHandToCategory(unsigned int uCategory);
    void SwapOnHandToNextSlot();
    void SwapOnHandToPreviousSlot();
    void SwapOnHandToLastUsedSlot();
    void SwapOffHandToItem(unsigned int uTypeHash);
    void SwapOffHandToSlotItem(unsigned int uSlot);
    void CancelRequestedSwaps();
    void UnstowWeapon(bool bEquipOnly, bool bFromAnimation);
    void BinkStowCurrent();
    void BinkStowOnHand();
    void BinkStowOffHand();
    void MakeOnHandCurrent();
    bool MakeOffHandCurrent();
    void MakeEmptyHandsCurrent();
    void SetOnHandItem(ZT_ActiveItem* pxItem);
    void SetOffHandItem(ZT_ActiveItem* pxItem);
    void NotifyDeletion(ZT_ActiveItem const* pxItem);
    // A hit on the owner's carried items: the inventory's TakeDamage.
    bool TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults);
    bool IsSwapping() const { return m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_ONHAND || m_eUpdateMode == ZT_EQUIPMENTUPDATE_SWAP_OFFHAND; }
    bool IsSwappingOnHandTo(unsigned int uTypeHash) const;
    bool IsSwappingOffHandTo(unsigned int uTypeHash) const;
    void SetLastUsedWeaponSlot(unsigned int uSlot);
    ZT_ActiveItem* GetLastUsedWeapon() const;
    void CheckForItemSwitching();

    // Use.
    void RequestOffHandUse(unsigned int uType, bool bFlag);
    void RequestUseCancellation();
    void NextOnHandUsageMode();
    void NextOffHandUsageMode();
    void NextOnHandUsageModeForSlot(unsigned int uSlot);
    void QuickReplenishCurrent();
    // The AI's accuracy boost for the current firearm (not the off-hand's,
    // not a player's).
    void SetSpreadAIAccuracyBoost(float fBoost);
    // The current firearm's spread switch (not the off-hand item's).
    void SetSpreadEnabledForCurrentWeapon(bool bEnabled);

    // Aiming.
    void TakeAim(unsigned int uState);
    unsigned int GetRequestedAimingState() const override { return m_uRequestedAiming; }
    unsigned int GetVisibleAimingState(bool bScopeAsScope) const;
    unsigned int GetNextVisibleAimingState() const;
    void SetVisibleAimingState(unsigned int uState);
    void UpdateVisibleAimingState() { SetVisibleAimingState(GetNextVisibleAimingState()); }
    void SetCameraOffsetSwap(bool bSwapped) { m_bCameraOffsetSwapped = bSwapped; }
    // A player's client copy shows or hides the weapons carried on the body
    // as its visible aiming state changes (ZT_Equipment_System_Weapons.cpp):
    // hidden while the owner hides its carried weapons, else, with the
    // camera offset swapped, hidden going from 0 or 3 to 2 and shown going
    // from 2 to 0 or from 1; shown with it not swapped. Nothing while a
    // projectile launcher is on hand.
    void HandleAimstateChange(unsigned int uOld, unsigned int uNew);
    // The weapons of slots 0 and 1, other than uSlot's, shown or hidden on
    // the body (their firearms' SetWeaponAttachmentVisibility).
    void ChangeWeaponVisibilityState(unsigned int uSlot, bool bVisible);
    void SetPerceptWeaponAttachmentVisibility(unsigned int uTypeHash, bool bVisible);
    // The on-hand item's inventory slot as the visibility rules read it: 9
    // with no on-hand item, 7 when it has no type.
    unsigned int OnHandSlotForVisibility() const;
    bool HoldFire() const;
    Tolva_Vector_3 CurrentAimDirection(unsigned int uCategory) const;
    Tolva_Vector_3 CacheAdjustedAimDirection(float fPitch);
    void FixThrowDirection() override { m_xAdjustedAim = CurrentAimDirection(0); }
    bool GetOwnerLocation(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override;
    void GetShotAndPathOriginsAndOrientations(unsigned int uMarker, unsigned int uMarker2, Tolva_Vector_3& rxShotOrigin,
                                              Tolva_Vector_3& rxPathOrigin, Tolva_Vector_3& rxDirection, bool bFromCamera) const override;

    // Animation.
    // The flags become the animation flags and go to the current item. The
    // layer-ready bit 15 comes from the animation data only for a system
    // with animation layers; one without keeps it raised (the state the
    // layer reset gives it), as its owner has no item layer to wait on.
    void HandleAnimFlags(uint64_t uFlags);
    uint64_t GetItemAnimFlags() const;
    void CheckAnimationLayers();
    // Entry uIndex from the owner's layer of its hash (nothing without
    // layers): inactive with weight 0 unless that layer exists; active in
    // visible state 2, or when its current state lists iVisible, taking
    // the state's blend weight.
    void FetchLayerInfo(unsigned int uIndex, int iVisible);
    // The client form with layers: when the current item's percept type
    // (empty hands when none is current or it is stowed, 0 without a
    // percept) changes, the owner's layer blueprint properties 0xCBECA5BF,
    // 0x413AB19C and 0x2B915E0D are re-evaluated; bAll re-evaluates
    // 0x42710BEC, 0x4425E48B and 0x45DABD2A too. Run each update and
    // after an inventory change or quantity change message.
    void UpdateActorAnimationProperties(bool bAll);
    unsigned int GetLastPerceptType() const { return m_uLastPerceptType; }
    void ResetLayerState() override;
    bool OwnerCanSwapWeapons() const;
    // Stops the aiming arcs of both hands.
    void DestroyAllAimingArcs();

    // Inventory.
    void GiveItem(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra);
    // The server copy gives the item and tells its client copies; a client
    // copy told of a give only clears its hands for it (the inventory's
    // quantity messages bring the item).
    void DoGiveItem(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra);
    void DropCurrent(bool bAnySlot, Tolva_Vector_3 const& xVelocity, float fSpin);
    void DropWeaponInSlot(unsigned int uSlot, Tolva_Vector_3 const& xVelocity, float fSpin);
    // Rounds a dropped firearm of the type leaves in its pickup: minimum plus
    // a draw over [minimum, max(maximum, minimum)], counted in 64 bits so
    // that the full range of an unsigned word does not wrap to nothing.
    static unsigned int DrawDropAmmo(unsigned int uMinimum, unsigned int uMaximum, uint32_t uDraw);

    // Callbacks.
    bool RegisterActionCompletionCallback(ActionCompletionCallback pfnCallback);
    bool DeregisterActionCompletionCallback(ActionCompletionCallback pfnCallback);
    void DeregisterAllActionCompletionCallbacks();
    bool CallActionCompletionCallbacks(ZT_ItemInstance* pxInstance) override;

    // Item instances waiting to be applied or sent.
    InstanceQueue& GetIncomingInstances() { return m_xIncoming; }
    InstanceQueue& GetOutgoingInstances() { return m_xOutgoing; }
    // Queues an instance for sending; false (the caller keeps it) when the
    // queue is full or reserves no room.
    bool QueueOutgoingInstance(ZT_ItemInstance* pxInstance) override;
    ZT_ItemInstance* PeekIncomingInstance() const override { return m_xIncoming.Size() ? m_xIncoming.At(0) : nullptr; }
    ZT_ItemInstance* TakeIncomingInstance() override { return m_xIncoming.Pop(); }
    // The bullet node handler: a server copy of a non-player owner's, or a
    // player's client copy (the player or shooting-range handler); else none.
    ZT_Ballistics_BulletNodeHandler* GetBulletHandler() const { return m_pxBulletHandler.get(); }
    // The inventory's active item of the instance's item hash (null when it
    // holds none), looked up when the instance is taken out of a queue.
    ZT_ActiveItem* BindQueuedInstance(ZT_ItemInstance const& rxInstance) const;

    // Owner queries.
    bool OwnerIsDead() const { return Neighbours().OwnerHealth(*this) <= 0.0f; }
    bool IsPlayerInTraversal() const { return m_bPlayer && Neighbours().IsOwnerInTraversal(*this); }
    bool IsPlayerHangingOffLedgeOrLadder() const;
    bool DifficultyIsAuthenticOrHigher() const;

    // ZT_ActiveItem_Holder.
    bool IsLayerReady() const override { return m_bLayersReady && (m_uAnimFlags & kuAnimLayerReady) != 0; }
    bool IsLayerDone() const override { return m_bLayersReady; }
    float GetMinLayerProgress() const override { return m_fLayerWeight; }
    bool IsClientSide() const override { return !m_bServer; }
    ZT_Ballistics_NodeHandler* GetBulletNodeHandler() const override;
    // The owner actor's stance and movement speed (false for other owners).
    bool GetOwnerStanceAndSpeed(unsigned int& ruStance, unsigned int& ruSpeed) const override;
    bool GetOwnerHeartRate(float& rfRate, float& rfResting, float& rfLargest) const override;
    bool IsFireHeld() const override { return HoldFire(); }
    // The client owner actor's facts (ZT_Equipment_OwnerActorAnswers.cpp):
    // whether it is this machine's local player, its scope-sway facts (its
    // heart-rate handler is needed), the end of its held breath, and whether
    // it is in cover without emerging.
    bool IsOwnerLocalPlayer() const override;
    bool GetOwnerSwayFacts(ZT_ActiveItem_SwayFacts& rxFacts) const override;
    void EndEmptyLung() const override;
    bool IsOwnerInCoverWithoutEmerging() const override;
    // The aiming arc's facts: the client owner's aim (else the server
    // owner's), the owner's pose, the projectile target, a percept marker.
    bool GetOwnerAimDirection(Tolva_Vector_3& rxAim) const override;
    // The client owner actor aims through binoculars (ZT_Equipment_Interface_Optical.cpp).
    bool IsOwnerAimingThroughBinoculars() const override;
    bool GetOwnerPose(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const override;
    bool GetProjectileTarget(Tolva_Vector_3& rxTarget) const override;
    bool GetMarkerPositionFromPercept(ZT_ActiveItem const& rxItem, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                      Tolva_Matrix_3x3& rxOrientation) const override;

    // Accessors.
    void SetUpdateMode(ZT_EEQUIPMENTUPDATEMODE eMode) { m_eUpdateMode = eMode; }
    ZT_EEQUIPMENTUPDATEMODE GetUpdateMode() const { return m_eUpdateMode; }
    float CurrentTimeInState() const { return m_pxCurrent ? m_pxCurrent->GetTimeInState() : 0.0f; }
    ZT_ActiveItem* GetCurrentItem() const { return m_pxCurrent; }
    ZT_ActiveItem* GetOnHandItem() const { return m_pxOnHand; }
    ZT_ActiveItem* GetOffHandItem() const { return m_pxOffHand; }
    ZT_Inventory& GetInventory() const { return m_rxInventory; }
    Tolva_Entity* GetOwner() const { return m_pxOwner; }
    ZT_ServerEntity_PhysicalObject* GetServerOwner() const { return m_pxServerOwner; }
    ZT_ClientEntity_PhysicalObject* GetClientOwner() const { return m_pxClientOwner; }
    unsigned int GetOwnerGuid() const override { return m_uOwnerGuid; }
    unsigned int GetIndex() const { return m_uIndex; }
    bool IsMaster() const { return m_bMaster; }
    bool IsServer() const { return m_bServer; }
    bool IsPlayer() const { return m_bPlayer; }
    bool UpdatesEnabled() const { return m_bUpdatesEnabled; }
    void EnableUpdates() { m_bUpdatesEnabled = true; }
    unsigned int GetEmptyHandsType() const { return m_uEmptyHandsType; }
    unsigned int GetLastUsedWeaponSlot() const { return m_uLastUsedSlot; }
    unsigned int GetRequestedOnHandType() const { return m_uRequestedOnHand; }
    unsigned int GetSwappingOnHandType() const { return m_uSwappingOnHand; }
    unsigned int GetRequestedOffHandType() const { return m_uRequestedOffHand; }
    unsigned int GetSwappingOffHandType() const { return m_uSwappingOffHand; }
    unsigned int GetOffHandUsageRequest() const { return m_uOffHandUsage; }
    bool DrawRequestedByAnimation() const { return m_bDrawByAnimation; }
    unsigned int GetLayerCount() const { return m_uLayerCount; }
    Layer const& GetLayer(unsigned int uIndex) const { return m_axLayers[uIndex < kuMaxLayers ? uIndex : 0]; }
    void SetLayer(unsigned int uIndex, float fWeight, bool bActive);
    uint64_t GetAnimFlags() const { return m_uAnimFlags; }
    bool AreLayersReady() const { return m_bLayersReady; }
    float GetLayerWeight() const { return m_fLayerWeight; }
    float GetVisibleAimingChangeTime() const { return m_fVisibleAimingTime; }
    unsigned int GetLastCreatedEntityGuid() const override { return m_uLastCreatedEntity; }
    void SetLastCreatedEntityGuid(unsigned int uGuid) override { m_uLastCreatedEntity = uGuid; }
    bool ReadAdjustedAimDirection(Tolva_Vector_3& rxAim) const override
    {
        rxAim = m_xAdjustedAim;
        return true;
    }
    void SetProjectileTarget(Tolva_Vector_3 const& xTarget)
    {
        m_xProjectileTarget = xTarget;
        m_bProjectileTarget = true;
    }
    void ClearProjectileTarget() { m_bProjectileTarget = false; }
    bool HasProjectileTarget() const { return m_bProjectileTarget; }
    Tolva_Vector_3 const& GetAdjustedAimDirection() const { return m_xAdjustedAim; }
    ZT_Equipment_SyncData const& GetSyncDataOutgoing() const { return m_xSyncOut; }
    // False (a console line; the last sound record stays) for a record
    // whose item states are past 17. The half form replaces words 0 and 1.
    bool SetSyncDataIncoming(ZT_Equipment_SyncData const& rxData);
    bool SetSyncDataIncoming(ZT_Equipment_SyncData_OnhandOnly const& rxHalf);
    ZT_Equipment_SyncData const& GetSyncDataIncoming() const { return m_xSyncIn; }
    // Fills the outgoing record (or the incoming one) from the hands.
    void WriteSyncUpdate(bool bIntoIncoming);
    // A non-master copy's first step each update: classes the oldest
    // received instance (ZT_Equipment_Sync::IncomingClass) and acts on it.
    void PreProcessInstances();
    // Applies the incoming record (first in each Update while updates run):
    // a client master confirms its firearms' rounds, a non-master copy
    // follows the master's hands; the server's master ignores it.
    void ReadSyncUpdate();
    static constexpr float kfAmmoConfirmSeconds = 0.1f;
    unsigned int GetIncomingClass() const { return m_uIncomingClass; }
    // The instances this copy has taken from received batches so far.
    unsigned int GetNumInstancesReceived() const { return m_uInstancesReceived; }
    // Sends up to 16 (compressed) or 32 queued instances in one batch; the
    // sent ones go back to the pool. False when nothing was sent.
    bool SendInstanceMessages(bool bCompressed);
    // A non-master copy queues a received batch's instances (processing at
    // once what a full queue cannot take). False when the batch was refused
    // or cut, or this copy is the master.
    bool ReceiveInstanceMessages(Tolva_Message const& rxMessage);
    // The on-hand item's optical sync: sent for player equipment on the
    // server or the master copy (each Update), taken by other copies
    // (0x8113 raw, 0x8114 packed). False when nothing was sent or taken.
    bool SendOpticalMessage();
    bool ReceiveOpticalMessage(Tolva_Message const& rxMessage);
    // Stow (0x8013), hold (0x8014), stow at once (0x80DB) and, on a
    // non-master copy, start updates (0x8155); false for any other id.
    bool HandleControlMessage(unsigned int uMessageId);
    // A client's master asks its server copy to start updating.
    void SendStartUpdates() const;
    // Every message of the system (ZT_Equipment_Sync::IsEquipmentMessage)
    // answers true, an inventory message the inventory's answer; any other
    // id false, nothing changed.
    bool HandleMessage(Tolva_Message const& rxMessage);
    // 0x802B through the inventory: from a client master to its server copy
    // (a give asked for), from the server copy to the client copies (a give
    // made); a received one (20 bytes, else refused with a console line)
    // goes to DoGiveItem.
    void SendGiveItemMessage(unsigned int uTypeHash, unsigned int uQuantity, bool bFlag, unsigned int uExtra) const;
    // 0x80AA (four words: unread, type, ammunition type, quantity): the
    // server drops that pickup from the inventory along the owner's facing
    // (a short payload refused with a console line); a client passes it on
    // to the owner's server half.
    void ReceiveDropRequest(Tolva_Message const& rxMessage);
    void ReceiveGiveItemMessage(Tolva_Message const& rxMessage);
    unsigned int GetCallbackCount() const { return m_uCallbackCount; }

    // The client-create data and the save record (ZT_Equipment_System_Records.cpp):
    // this copy's state, and a read record taken back. Taking one back finds
    // the hands in the inventory by type, writes the incoming sync record
    // from them and clears a requested type equal to the one held; the copy's
    // master and server flags stay its own.
    ZT_Equipment_Records::CreateData MakeCreateData() const;
    ZT_Equipment_Records::SaveRecord MakeSaveRecord() const;
    void ApplyCreateData(ZT_Equipment_Records::CreateData const& rxData);
    void ApplySaveRecord(ZT_Equipment_Records::SaveRecord const& rxRecord);

private:
    // A give's hands: the hand holding the item the type replaces (none for
    // a slotless type, general item 11 for the general slot, else the
    // unique item of its slot) puts it away at once when current and forgets
    // its swap types. True when that was the current on-hand item.
    bool PutAwayItemReplacedBy(ZT_ItemType const& rxType);
    ZT_Equipment_Records::Hands RecordHands() const;
    void ApplyRecordHands(ZT_Equipment_Records::Hands const& rxHands, ZT_Equipment_Records::SwapTypes const& rxSwap);
    void ReadOffHandSync(ZT_Equipment_Sync::HandFields const& rxHand);
    ZT_Equipment_System(Tolva_Entity* pxOwner, ZT_Inventory& rxInventory, unsigned int uIndex, bool bServer);
    ZT_ActiveItem* ActiveItemOf(unsigned int uTypeHash) const;
    unsigned int HeldTypeOf(ZT_ActiveItem const* pxItem) const { return pxItem ? pxItem->GetTypeID() : kuEmptyHands; }
    void RecordSlotOf(ZT_ActiveItem const* pxItem);
    void ChooseDefaultOffHand();
    void UpdateOnHand();
    void UpdateOffHand();
    void UpdateSwapOnHand();
    void UpdateSwapOffHand();
    void CheckExhaustedItems();
    void DeleteExhausted(ZT_ActiveItem* pxItem);
    unsigned int NextEquipmentAfter(unsigned int uTypeHash) const;
    void RemoveWeapon(unsigned int uTypeHash, unsigned int uAmmo, Tolva_Vector_3 const& xVelocity, float fSpin);
    unsigned int FirearmDropAmmo(ZT_ActiveType const& rxType) const;

    unsigned int m_uOwnerGuid = 0;
    unsigned int m_uIndex = 0;
    Tolva_Entity* m_pxOwner = nullptr;
    ZT_ServerEntity_PhysicalObject* m_pxServerOwner = nullptr;
    ZT_ClientEntity_PhysicalObject* m_pxClientOwner = nullptr;
    ZT_Equipment_SyncData m_xSyncIn;
    ZT_Equipment_SyncData m_xSyncOut;
    InstanceQueue m_xIncoming;
    InstanceQueue m_xOutgoing;
    std::unique_ptr<ZT_Ballistics_BulletNodeHandler> m_pxBulletHandler;
    ZT_Inventory& m_rxInventory;
    bool m_bMaster = false;
    bool m_bServer = false;
    bool m_bPlayer = false;
    bool m_bUpdatesEnabled = false;
    bool m_bHasLayers = false;
    unsigned int m_uLastPerceptType = 0;
    bool m_bDrawByAnimation = false;
    bool m_bOffHandDefaultPending = false;
    ZT_EEQUIPMENTUPDATEMODE m_eUpdateMode = ZT_EQUIPMENTUPDATE_ONHAND;
    unsigned int m_uRequestedAiming = 0;
    unsigned int m_uVisibleAiming = 0;
    float m_fVisibleAimingTime = 0.0f;
    ZT_ActiveItem* m_pxCurrent = nullptr;
    ZT_ActiveItem* m_pxOnHand = nullptr;
    ZT_ActiveItem* m_pxOffHand = nullptr;
    unsigned int m_uEmptyHandsType = kuEmptyHands;
    unsigned int m_uLastUsedSlot = kuNoSlot;
    unsigned int m_uIncomingClass = 0;
    unsigned int m_uInstancesReceived = 0;
    unsigned int m_uRequestedOnHand = 0;
    unsigned int m_uSwappingOnHand = 0;
    unsigned int m_uRequestedOffHand = 0;
    unsigned int m_uSwappingOffHand = 0;
    bool m_bOffHandMismatch = false;
    unsigned int m_uOffHandUsage = ZT_USAGEINPUT_NONE;
    bool m_bCameraOffsetSwapped = false;
    Layer m_axLayers[kuMaxLayers];
    unsigned int m_uLayerCount = 0;
    uint64_t m_uAnimFlags = 0;
    bool m_bLayersReady = true;
    float m_fLayerWeight = 0.0f;
    Tolva_Vector_3 m_xAdjustedAim;
    bool m_bProjectileTarget = false;
    Tolva_Vector_3 m_xProjectileTarget;
    unsigned int m_uLastCreatedEntity = kuNoEntity;
    unsigned int m_uCallbackCount = 0;
    std::atomic<ActionCompletionCallback> m_apfnCallbacks[kuMaxCallbacks] = {};
};
