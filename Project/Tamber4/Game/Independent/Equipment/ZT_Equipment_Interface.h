#pragma once
// ZT_Equipment_Interface: the way every other part of the game reaches one
// of an object's equipment systems (ZT_Equipment_System, the items in its
// hands). Each operation is a guarded forwarder: while the object has no
// system (a prop, a vehicle without weapons, before creation) each query
// answers a fixed neutral value (stowed, slot 7, empty hands 0xC15510B7,
// zoom 45, requested state 16, visible state 18, ...) and each command does
// nothing; most queries answer the same value when the hand item they read
// is missing.
//
//   xEquipment.CreateNew(rxOwner, rxOwner.GetInventory(), 0);
//   xEquipment.Initialise(true);
//   if (xEquipment.IsCurrentStowed()) xEquipment.UnstowWeapon();
//
// Its create-stream data and save record are the system's records
// (ZT_Equipment_Records; without a system the create data is the neutral
// record and a read one is read past, so the owner's stream stays framed).
// The messages routed to it are counted; the system's own answer true (an
// inventory message the inventory's answer), any other false; without a
// system every message answers true.
//
// Threads: main thread; ThreadedUpdate on the entity system's workers (it
// touches only this interface, its system and the system's items).
#include <cstdint>
#include <memory>

class Tolva_Animation;
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_Euler_3;
class Tolva_Matrix_3x3;
class Tolva_Message;
class Tolva_Vector_3;
class ZT_ActiveItem;
class ZT_ActiveItem_Firearm;
class ZT_ActiveItem_Part;
class ZT_ActiveType;
class ZT_AmmoType;
class ZT_Ballistics_NodeHandler;
class ZT_ClientEntity_PhysicalObject;
class ZT_Equipment_InputHandlerAdapter;
class ZT_Equipment_System;
class ZT_Inventory_Interface;
class ZT_ServerEntity_PhysicalObject;
struct ZT_Equipment_SyncData;
enum ZT_EAIMINGSTATE : int;
enum ZT_EINSTANCETYPE : unsigned int;
enum ZT_EITEMSTATE : int;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;

class ZT_Equipment_Interface
{
public:
    static constexpr unsigned int kuEmptyHands = 0xC15510B7u;
    static constexpr unsigned int kuNoSlot = 7;
    static constexpr int kiNoState = 16;
    static constexpr int kiNoVisibleState = 18;
    static constexpr int kiHoldVisible = 2;
    static constexpr float kfNeutralZoom = 45.0f;
    static constexpr unsigned int kuNoEntity = 999;
    // As ZT_Equipment_System::ActionCompletionCallback.
    using ActionCompletionCallback = bool (*)(unsigned int, float, ZT_EINSTANCETYPE, unsigned int, int, ZT_EAIMINGSTATE,
                                              unsigned int, unsigned int, unsigned int, ZT_EITEMSTATE, bool, bool, bool,
                                              bool, bool, bool, bool, bool, bool);

    ZT_Equipment_Interface();
    ZT_Equipment_Interface(ZT_Equipment_Interface const&) = delete;
    ZT_Equipment_Interface& operator=(ZT_Equipment_Interface const&) = delete;
    ~ZT_Equipment_Interface();

    // Lifetime: builds the system when none exists and the inventory facade
    // holds an inventory.
    void CreateNew(ZT_ServerEntity_PhysicalObject& rxOwner, ZT_Inventory_Interface& rxInventory, unsigned int uIndex);
    void CreateNew(ZT_ClientEntity_PhysicalObject& rxOwner, ZT_Inventory_Interface& rxInventory, unsigned int uIndex);
    void Shutdown();
    bool Exists() const { return m_pxSystem != nullptr; }
    bool IsMaster() const;
    bool IsServer() const;
    ZT_Equipment_System* GetSystem() const { return m_pxSystem.get(); }

    // Frame, messages, persistence, callbacks.
    bool Initialise(bool bFresh);
    void Update();
    void ThreadedUpdate();
    bool HandleMessage(Tolva_Message const* pxMessage);
    void HandleAnimFlags(uint64_t uFlags);
    uint64_t GetItemAnimFlags() const;
    // The client form's current item's animation as its percept shows it
    // (its model's own, else the owner's); null on the server, without a
    // current item or without a percept.
    Tolva_Animation* GetCurrentAnimation() const;
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    ZT_Equipment_SyncData const* GetSyncDataOutgoing() const;
    void SetSyncDataIncoming(ZT_Equipment_SyncData const& rxData);
    // The system's action-completion callbacks (true without a system).
    bool RegisterActionCompletionCallback(ActionCompletionCallback pfnCallback);
    bool DeregisterActionCompletionCallback(ActionCompletionCallback pfnCallback);
    void DeregisterAllActionCompletionCallbacks();
    void GiveWeapon(unsigned int uTypeHash, unsigned int uExtra, unsigned int uQuantity);
    void GiveItem(unsigned int uTypeHash, unsigned int uQuantity);
    void NotifyDeletion(ZT_ActiveItem const* pxItem);
    // A hit on the owner's carried items (the system's inventory takes it);
    // true when the hit was consumed, false without a system.
    bool TakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, ZT_ComputeDamageResults const& rxResults);
    unsigned int GetLastCreatedEntityGUID() const;
    void SetProjectileTarget(Tolva_Vector_3 const& xPosition);
    void ClearProjectileTarget();
    void SetCameraOffsetSwapped(bool bSwapped);
    void GetShotAndPathOriginsAndOrientations(unsigned int uMarker, unsigned int uMarker2, Tolva_Vector_3& rxShotOrigin,
                                              Tolva_Vector_3& rxPathOrigin, Tolva_Vector_3& rxDirection, bool bFromCamera) const;

    // Current item.
    bool HasCurrentItem() const;
    unsigned int CurrentTypeID() const;
    ZT_ActiveType const* CurrentType() const;
    unsigned int CurrentComponents() const;
    bool CurrentHasComponent(unsigned int uComponents) const { return (CurrentComponents() & uComponents) != 0; }
    unsigned int CurrentCategory() const;
    unsigned int CurrentInventorySlot() const;
    int CurrentState() const;
    int RequestedState() const;
    int CurrentStateVisible() const;
    float CurrentTimeInState() const;
    float CurrentRequestTimer() const;
    int CurrentForcedStance() const { return 4; }
    unsigned int CurrentAimingState() const;
    unsigned int CurrentAimingStateForOverlay() const;
    unsigned int CurrentAimingStateVisible(bool bScopeAsScope) const;
    unsigned int CurrentAimingStateForAnimLayer(bool bNext) const;
    Tolva_Vector_3 CurrentAimDirection() const;
    int CurrentMovementSpeedLimit() const;
    unsigned int CurrentQuantity() const;
    unsigned int CurrentAmmoQuantity() const;
    unsigned int CurrentAttachmentID() const { return 0; }
    bool CurrentInteruptsTurns() const;
    bool CurrentAllowsEmerge() const { return true; }
    bool CurrentAllowsStance(unsigned int) const { return true; }
    bool CanChangeStance() const;
    bool CyclicAlternative() const;
    bool IsCurrentAutomatic() const;
    bool IsCurrentFull() const;
    // The current item's optics (ZT_Equipment_Interface_Optical.cpp): zoom
    // and range steps and what the camera and HUD read. Without an optical
    // part: nothing, and the neutral values (view 45, magnification 1, range
    // 0, widest 45, narrowest 5, indices 0).
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    void ScopeRangeAdjustmentIncrease();
    void ScopeRangeAdjustmentDecrease();
    float ScopeRangeAdjustment() const;
    float ScopeRangeHUDParametric() const;
    unsigned int ScopeTypeIndex() const;
    unsigned int CurrentZoomIndex() const;
    float CurrentZoomScale() const;
    float CurrentZoom() const;
    float CurrentZoomMagnification() const;
    float CurrentMaxZoom() const;
    float CurrentMinZoom() const;
    float CurrentHUDZoomParametric() const;
    unsigned int CurrentScopeIndex() const { return 0; }
    float CurrentScopeWobbleScale() const;
    bool CurrentSupportsReticle() const;
    bool CurrentHasFirstImpact() const { return false; }
    bool IsHoldingFlareGun() const;
    // The local player's controls (ZT_Equipment_InputHandlerAdapter.h):
    // made for equipment index 0 of a client's master copy; without it
    // nothing is processed and nothing was cancelled.
    void ProcessInput();
    bool CanProcessInput() const;
    bool IsCancellationRequested() const;
    ZT_Equipment_InputHandlerAdapter* GetInputAdapter() const { return m_pxInput.get(); }
    // Percept type ids: an item that is not stowed gives its percept's (0
    // without one); a stowed or missing one the empty-hands type. A medical
    // or soundable current item used without its own equip (its current
    // type's usable part does not play it) shows the other hand's instead:
    // an off-hand one the on-hand item's, else the off-hand item's, stowed
    // or not (0 without a percept, empty hands without the item).
    unsigned int CurrentPerceptTypeID() const;
    unsigned int OnHandPerceptTypeID() const;
    unsigned int OffHandPerceptTypeID() const;
    unsigned int WeaponPerceptTypeID() const;
    // The active type the hand item's percept presents, stowed or not (null
    // without the item or its percept).
    ZT_ActiveType const* CurrentPerceptType() const;
    ZT_ActiveType const* OnHandPerceptType() const;
    ZT_ActiveType const* OffHandPerceptType() const;
    void StopAllItemAimingArcs();
    // A marker of the current item's shown model (false without a percept
    // or the marker).
    bool GetMarkerPositionFromPercept(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    // The current firearm's muzzle (its type's muzzle marker) on its shown
    // model; false without a firearm, a percept or the marker.
    bool GetMuzzlePositionFromPercept(Tolva_Vector_3& rxPosition) const;
    // The current item's percept shows its suppressor (false without one),
    // and plays the muzzle flash (uEffect 0: the firearm's own; nothing
    // without a percept).
    bool CurrentHasSuppressorAttached() const;
    // The current item's percept hangs its model at the off-hand marker
    // (false without a percept).
    bool ItemPerceptHandsSwapped() const;
    void PlayMuzzleFlashEffect(unsigned int uEffect) const;
    // The current item's scope glint (ZT_ItemPercept::PlayGlintEffect and
    // the rest): false, 0 or nothing without a percept.
    bool PlayGlintEffect(float fStrength, float fSpread, float fLifetime, unsigned int uEffect) const;
    bool IsGlintValidForUpdate() const;
    void UpdateGlintEffect(float fLimit, float fValue, bool bFading) const;
    unsigned int GetGlintMarkerID() const;
    void StopGlintEffect() const;

    // On-hand and off-hand items.
    unsigned int OnHandTypeID() const;
    unsigned int OffHandTypeID() const;
    unsigned int OnHandEffectiveTypeID() const;
    unsigned int OffHandEffectiveTypeID() const;
    ZT_ActiveType const* OnHandType() const;
    ZT_ActiveType const* OffHandType() const;
    unsigned int OnHandCategory() const;
    unsigned int OffHandCategory() const;
    unsigned int OnHandInventorySlot() const;
    unsigned int OffHandInventorySlot() const;
    int OnHandState() const;
    int OffHandState() const;
    int OnHandStateVisible() const;
    int OffHandStateVisible() const;
    unsigned int OnHandAmmoQuantity() const;
    unsigned int OffHandAmmoQuantity() const;
    bool OnHandHasComponent(unsigned int uComponents) const;
    // Seconds (local scaled time) since the on-hand item last left its
    // equip state; -1 without one.
    float OnHandLastEquipTime() const;
    bool IsOffHandBeingUsed(unsigned int uMode) const;
    bool IsOffHandUsageMode(unsigned int uMode) const;
    unsigned int LastUsedOnHandSlot() const;
    ZT_ActiveItem* LastUsedWeapon() const;
    ZT_ActiveType const* LastUsedOnHandEffectiveType() const;
    unsigned int LastUsedWeaponAmmoQuantity() const;

    // State tests on the current item.
    bool IsCurrentStowed() const;
    bool IsCurrentUnstowed() const;
    bool IsCurrentUnstowing() const;
    bool IsCurrentStowing() const;
    bool IsCurrentIdle(bool bRequireRequest) const;
    bool IsCurrentBeingUsed() const;
    bool IsCurrentFiring(bool bWithExit) const;
    bool IsCurrentReloading(bool bWithExit) const;
    bool IsCurrentHeldForThrow() const;
    bool IsCurrentBeingThrown(bool bEquip, bool bStow, bool bThrown, bool bHold) const;
    bool IsCurrentBeingPlaced() const;
    bool IsCurrentSwapping() const;
    bool IsHoldingTripmine() const;
    bool IsPlantingTripmine() const;
    bool IsUsingMedkit() const;
    bool IsUsingMedicalItem() const;
    bool HasCurrentRequestedState(int iA, int iB, int iC) const;
    bool CanStowCurrent() const;
    bool CanInterruptCurrent() const;
    bool CanFire() const;
    bool CanReload() const;

    // Commands.
    void DropCurrent(bool bAnySlot, Tolva_Vector_3 const& xVelocity, float fSpin);
    void DropWeaponInSlot(unsigned int uSlot, Tolva_Vector_3 const& xVelocity, float fSpin);
    void StowCurrent(bool bAtOnce);
    void UnstowWeapon();
    void SwapToNextWeapon();
    void SwapToPreviousWeapon();
    void SwapToLastUsedWeapon();
    void SwapOnHandToTypeID(unsigned int uTypeHash);
    void SwapOnHandToSlot(unsigned int uSlot);
    void SwapOnHandToCategory(unsigned int uCategory);
    void SwapOffHandToTypeID(unsigned int uTypeHash);
    void SwapOffHandToSlot(unsigned int uSlot);
    void CancelRequestedSwaps();
    bool IsSwappingOnHandTo(unsigned int uTypeHash) const;
    bool IsSwappingOffHandTo(unsigned int uTypeHash) const;
    void NextOnHandUsageMode();
    void NextOffHandUsageMode();
    void NextOnHandSlotUsageMode(unsigned int uSlot);
    void TakeAim(unsigned int uState);
    void RequestWeaponStowed();
    void RequestWeaponIdle();
    void RequestWeaponFire();
    void RequestWeaponReload();
    void RequestItemThrow();
    void RequestItemPlace();
    void RequestEquipmentUseTapped(bool bFlag);
    void RequestEquipmentUseHeld(bool bFlag);
    void RequestEquipmentUseReleased(bool bFlag);
    void RequestEquipmentUseCancellation();
    void QuickReplenishCurrent();
    void ResetDryFire();

    // Firearm queries and commands (ZT_Equipment_Interface_Firearm.cpp): the
    // current item's firearm part (the on-hand one's where named), 0, null,
    // false or nothing without one.
    unsigned int CurrentAmmoTypeID() const;
    ZT_AmmoType const* CurrentAmmoType() const; // the on-hand firearm's
    unsigned int OnHandAmmoTypeID() const;
    ZT_AmmoType const* LastUsedWeaponAmmoType() const;
    float CurrentSpread() const;
    float CurrentRange() const;
    // Shots fired in the current fire state.
    bool HasCurrentFired() const;
    void SetCurrentItemSpreadEnabled(bool bEnabled);
    void SetCurrentItemSpreadAIAccuracyBoost(float fBoost);
    // Models a shot of the current firearm through pxHandler (false without
    // one to model).
    bool ModelShot(ZT_Ballistics_NodeHandler* pxHandler, float fRangeOverride);
    // The camera owner's view (pitch, heading, roll) through the current
    // item's sway and recoil; the reset takes the sway out and settles it.
    void UpdateWobbleAndRecoil(Tolva_Euler_3& rxView);
    void ResetWobbleAndRecoil();
    void UpdateTurnSize(float fTurn);
    float CurrentRecoilBounce() const;
    // Ends the current firearm's running burst (ZT_ActiveItem_Firearm::CancelBurst).
    void CancelBurst();
    // Firing (fire enter, fire or fire exit) with a gun that is heard: the
    // firearm type's gunshot loudness positive and its loaded ammunition
    // (there must be one) neither silenced nor with a noise multiplier of 0
    // or less.
    bool IsCurrentFiringLoudly() const;
    // The current firearm's shots are quiet: its loaded ammunition is
    // silenced or its firearm type's gunshot loudness is 0 or less (false
    // without a firearm).
    bool IsCurrentShotQuiet() const;

    // What reached the interface: its index and inventory, the updates and
    // the messages routed to it.
    unsigned int GetIndex() const { return m_uIndex; }
    ZT_Inventory_Interface* GetInventory() const { return m_pxInventory; }
    unsigned int GetNumUpdates() const { return m_uUpdates; }
    unsigned int GetNumThreadedUpdates() const { return m_uThreadedUpdates; }
    unsigned int GetNumMessages() const { return m_uMessages; }
    unsigned short GetLastMessageID() const { return m_usLastMessageID; }

private:
    ZT_ActiveItem* Current() const;
    ZT_ActiveItem* OnHand() const;
    ZT_ActiveItem* OffHand() const;
    unsigned int PerceptTypeIDOf(ZT_ActiveItem const* pxItem) const;
    ZT_ActiveItem const* CurrentBorrowingPercept() const;

    std::unique_ptr<ZT_Equipment_System> m_pxSystem;
    std::unique_ptr<ZT_Equipment_InputHandlerAdapter> m_pxInput;
    ZT_Inventory_Interface* m_pxInventory = nullptr;
    unsigned int m_uIndex = 0;
    unsigned int m_uUpdates = 0;
    unsigned int m_uThreadedUpdates = 0;
    unsigned int m_uMessages = 0;
    unsigned short m_usLastMessageID = 0;
};
