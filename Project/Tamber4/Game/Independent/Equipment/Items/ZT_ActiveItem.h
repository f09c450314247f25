#pragma once
// ZT_ActiveItem: one usable item an entity carries (a rifle, a grenade, a
// medical kit, binoculars). It is an inventory entry that also runs the state
// machine of what the item does in its owner's hands: stowed, drawn, held,
// firing, reloading, thrown, placed, used. The equipment that holds it in hand
// (a ZT_ActiveItem_Holder) feeds it requests and animation flags and updates
// it once a frame; the item decides when a requested state may be entered and
// left.
//
//   ZT_ActiveItem xRifle(xInventory, uType, pxType, 1);
//   xRifle.RequestState(ZT_ITEMSTATE_HOLD, 0.0f);
//   while (xRifle.Update()) ...;          // stowed -> equip -> hold
//
// Parts (firearm, optical, placeable, throwable, usable) are made from the
// root type's components through ZT_ActiveItem_Neighbours::CreatePart; the
// presentation (ZT_ActiveItem_Percept) exists only when the inventory is not
// the server's.
//
// Chunk record (after the inventory entry's, little-endian): u32 version 3,
// u32 current usage mode, u32 requested mode, u32 saved mode, s32 state, s32
// requested state, f32 time in state, f32 last update time, f32 state entry
// time, then the firearm, usable and optical parts' records. Versions 1
// (no requested or saved mode) and 2 (no saved mode) read too. A record
// whose states lie outside 0-17, whose usage mode is past the count, or that
// is cut short is refused with a console line and the item stays as it was.
// Client-create data (after the entry's): version 32 bits, the three modes
// 4 bits each, state and requested state as 6-bit signed fields, the three
// times as full floats, then the parts' data.
//
// Threads: main thread; ThreadedUpdate on an entity worker (firearm hold
// work and spread only; the hand-over is flag FLAG_THREADED_HOLD_DUE).
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Item.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cstdint>
#include <memory>

class Tolva_Animation;
class ZT_ActiveItem;
class ZT_ActiveItem_Part;
class ZT_ActiveItem_Firearm;
class ZT_ActiveType;
class ZT_AmmoType;
class ZT_Ballistics_Model;
class ZT_ActiveItem_Optical;
class ZT_Ballistics_NodeHandler;
class ZT_ItemInstance;
class ZT_EffectiveType;
class ZT_ItemTypeGroup;
class Tolva_Euler_3;
class Tolva_Matrix_3x3;
class Tolva_Vector_3;
class Tolva_Quat;

enum ZT_EITEMSTATE : int
{
    ZT_ITEMSTATE_STOWED = 0,
    ZT_ITEMSTATE_STOW = 1,
    ZT_ITEMSTATE_EQUIP = 2,
    ZT_ITEMSTATE_HOLD = 3,
    ZT_ITEMSTATE_FIRE_ENTER = 4,
    ZT_ITEMSTATE_FIRE = 5,
    ZT_ITEMSTATE_FIRE_ADJUSTED = 6,
    ZT_ITEMSTATE_FIRE_EXIT = 7,
    ZT_ITEMSTATE_RELOAD_ENTER = 8,
    ZT_ITEMSTATE_RELOAD = 9,
    ZT_ITEMSTATE_RELOAD_EXIT = 10,
    ZT_ITEMSTATE_THROW = 11,
    ZT_ITEMSTATE_THROW_QUICK = 12,
    ZT_ITEMSTATE_PLACE = 13,
    ZT_ITEMSTATE_USE = 14,
    ZT_ITEMSTATE_USE_QUICK = 15,
    ZT_ITEMSTATE_NONE = 16,
    ZT_ITEMSTATE_NO_REQUEST = 17,
};

enum ZT_EITEMSTATE_VISIBLE : int
{
    ZT_ITEMVISIBLE_STOW = 0,
    ZT_ITEMVISIBLE_EQUIP = 1,
    ZT_ITEMVISIBLE_HOLD = 2,
    ZT_ITEMVISIBLE_FIRE_ENTER = 3,
    ZT_ITEMVISIBLE_FIRE = 4,
    ZT_ITEMVISIBLE_FIRE_ALTERNATE = 5,
    ZT_ITEMVISIBLE_FIRE_LAST = 6,
    ZT_ITEMVISIBLE_FIRE_EXIT = 7,
    ZT_ITEMVISIBLE_RELOAD_ENTER = 8,
    ZT_ITEMVISIBLE_RELOAD = 9,
    ZT_ITEMVISIBLE_RELOAD_ROUND = 10,
    ZT_ITEMVISIBLE_RELOAD_EMPTY = 11,
    ZT_ITEMVISIBLE_RELOAD_EXIT = 12,
    ZT_ITEMVISIBLE_THROW = 13,
    ZT_ITEMVISIBLE_THROW_QUICK = 14,
    ZT_ITEMVISIBLE_PLACE = 15,
    ZT_ITEMVISIBLE_USE = 16,
    ZT_ITEMVISIBLE_USE_QUICK = 17,
    ZT_ITEMVISIBLE_NONE = 18,
};

enum ZT_EUSAGEINPUTTYPE : unsigned int
{
    ZT_USAGEINPUT_TAPPED = 0,
    ZT_USAGEINPUT_HELD = 1,
    ZT_USAGEINPUT_RELEASED = 2,
    ZT_USAGEINPUT_NONE = 3,
};

// What the item reads from the equipment holding it in hand.
// The local player's state the scope sway follows.
struct ZT_ActiveItem_SwayFacts
{
    float m_fHeartRate = 0.0f;
    float m_fRestingRate = 0.0f;
    float m_fHealth = 0.0f;
    bool m_bBreathHeld = false; // empty lung is active
    bool m_bBreathFlag = false; // the heart-rate handler's breath flag
    bool m_bStanding = false;   // stance 2
};

// How a scope sways and recoils (see ZT_ActiveItem_Firearm::UpdateWobble).
// Yaw limits and base sways are percentages.
struct ZT_ActiveItem_SwayTuning
{
    struct Axis
    {
        float m_afSpeed[2] = {};
        float m_fStanding = 0.0f;
        float m_fHeartRate = 0.0f;
        float m_fBase = 0.0f;
    };
    float m_afKickYaw[2] = {};
    float m_fKickHeartRate = 0.0f;
    float m_fKickFactor = 0.0f;
    float m_fKickStanding = 0.0f;
    float m_afHit[2] = {};
    float m_fStiffness = 0.0f;
    float m_fDamping = 0.0f;
    float m_fBumpDuration = 0.0f;
    float m_fBumpDelay = 0.0f;
    float m_fBumpScale = 1.0f;
    float m_fBreathRecovery = 0.0f;
    float m_fBreathStrength = 0.0f;
    float m_fAmplitude = 0.0f;
    Axis m_xYaw;
    Axis m_xPitch;
};

class ZT_ActiveItem_Holder
{
public:
    virtual ~ZT_ActiveItem_Holder() = default;
    virtual bool IsLayerReady() const = 0;
    virtual bool IsLayerDone() const = 0;
    virtual float GetMinLayerProgress() const = 0;
    virtual void ResetLayerState() = 0;
    // 3: scoped.
    virtual unsigned int GetRequestedAimingState() const = 0;
    virtual bool IsClientSide() const = 0;
    // Where a shot leaves for the muzzle marker (and the path marker; from
    // the camera when asked); the outputs stay as passed when not known.
    virtual void GetShotAndPathOriginsAndOrientations(unsigned int, unsigned int, Tolva_Vector_3&, Tolva_Vector_3&,
                                                      Tolva_Vector_3&, bool) const
    {
    }
    // The guid of the entity holding the item (999: none).
    virtual unsigned int GetOwnerGuid() const { return 999u; }
    // The handler a fired bullet's path nodes go to (none: the shot is only
    // modelled).
    virtual ZT_Ballistics_NodeHandler* GetBulletNodeHandler() const { return nullptr; }
    // The owner's stance (0-3) and movement speed (0-3) for the spread;
    // false when they cannot be read.
    virtual bool GetOwnerStanceAndSpeed(unsigned int&, unsigned int&) const { return false; }
    // The owner's heart rate, its resting rate and the rate of the largest
    // heart-rate spread; false without a heart rate.
    virtual bool GetOwnerHeartRate(float&, float&, float&) const { return false; }
    // Whether the owner is this machine's local player (its view recoils).
    virtual bool IsOwnerLocalPlayer() const { return false; }
    // Whether the owning actor aims through binoculars (the optics' zoom
    // then follows the binocular curve).
    virtual bool IsOwnerAimingThroughBinoculars() const { return false; }
    // The owner client entity's aim direction; false without one.
    virtual bool GetOwnerAimDirection(Tolva_Vector_3&) const { return false; }
    // The owner's current position and orientation; false without an owner.
    virtual bool GetOwnerPose(Tolva_Vector_3&, Tolva_Matrix_3x3&) const { return false; }
    // The target a thrown projectile is aimed at (SetProjectileTarget);
    // false when none is set.
    virtual bool GetProjectileTarget(Tolva_Vector_3&) const { return false; }
    // A marker on the item's presentation in hand: its position and
    // orientation; false when it is not found (the outputs stay).
    virtual bool GetMarkerPositionFromPercept(ZT_ActiveItem const&, unsigned int, Tolva_Vector_3&, Tolva_Matrix_3x3&) const
    {
        return false;
    }
    // The local player's facts the scope sway reads; false without a local
    // player actor with a heart-rate handler.
    virtual bool GetOwnerSwayFacts(ZT_ActiveItem_SwayFacts&) const { return false; }
    // Ends the owner's held breath (empty lung).
    virtual void EndEmptyLung() const {}
    // Whether fire is held (a type that fires only while held needs it),
    // and whether the owner is in cover without emerging (no firing).
    virtual bool IsFireHeld() const { return true; }
    virtual bool IsOwnerInCoverWithoutEmerging() const { return false; }
    // Item instances exchanged through the holder: the next incoming one
    // (null: none) and taking it; the action-completion callbacks (false:
    // one refused); queuing one for the other side (false: refused, the
    // caller still owns it).
    virtual ZT_ItemInstance* PeekIncomingInstance() const { return nullptr; }
    virtual ZT_ItemInstance* TakeIncomingInstance() { return nullptr; }
    virtual bool CallActionCompletionCallbacks(ZT_ItemInstance*) { return true; }
    virtual bool QueueOutgoingInstance(ZT_ItemInstance*) { return false; }
    // The owner's position and orientation; false (outputs untouched)
    // without an owner.
    virtual bool GetOwnerLocation(Tolva_Vector_3&, Tolva_Matrix_3x3&) const { return false; }
    // A throw's direction is fixed: the adjusted aim direction becomes the
    // current aim direction of category 0 (not pitch-adjusted).
    virtual void FixThrowDirection() {}
    // The entity the last placement or launch created (999: none), and
    // its setting when a launch made one.
    virtual unsigned int GetLastCreatedEntityGuid() const { return 999u; }
    virtual void SetLastCreatedEntityGuid(unsigned int) {}
    // The aim direction cached for an adjusted shot or a fixed throw;
    // false (output untouched) without an equipment system.
    virtual bool ReadAdjustedAimDirection(Tolva_Vector_3&) const { return false; }
};

// The item's presentation on the presenting side.
class ZT_ActiveItem_Percept
{
public:
    virtual ~ZT_ActiveItem_Percept() = default;
    virtual bool Initialise(ZT_ActiveType const&) { return true; }
    virtual void PostCreateInitialise() {}
    virtual void EnterState(int) {}
    virtual void ExitState(int) {}
    virtual void ExecuteState(int) {}
    virtual void HandleAnimFlags(uint64_t, int) {}
    virtual uint64_t GetItemAnimFlags() const { return 0; }
    // The animation the item is shown on (null: none).
    virtual Tolva_Animation* AcquireAnimation() const { return nullptr; }
    virtual void PlayDryFireSound() {}
    virtual void SetRagdollAttachmentEnabled(bool) {}
    // The aiming arc: started at the launch point with its orientation and
    // direction, moved while tracked, set (frozen) while released, faded
    // and destroyed.
    virtual void StartAimingArc(ZT_Projectile_Arc_Data const&, Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&,
                                Tolva_Vector_3 const&)
    {
    }
    virtual void UpdateAimingArcPosition(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&) {}
    virtual void SetAimingArc(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, Tolva_Vector_3 const&) {}
    virtual void FadeAimingArc() {}
    virtual void DestroyAimingArc() {}
    // A marker on the item's own model; false when it is not found.
    virtual bool GetMarkerLocation(unsigned int, Tolva_Vector_3&) const { return false; }
    // Flag bit 0: the item is master and not on the server (set by the
    // item when it makes its percept). Only such a percept shows an arc.
    bool IsMasterClient() const { return m_bMasterClient; }
    void SetMasterClient(bool bMasterClient) { m_bMasterClient = bMasterClient; }
    virtual void ChangeType(ZT_ActiveType const&) {}
    virtual void HandleInstanceProcessedOnServer(int) {}
    // A shot this side modelled (bLastRound: it emptied the magazine).
    virtual void DisplayShot(ZT_Ballistics_Model const&, ZT_AmmoType const*, bool /*bLastRound*/) {}
    // A replayed shot: its hit positions (at most 31) and the shot speed.
    virtual void DisplayReplayedShot(Tolva_Vector_3 const*, unsigned int, bool /*bLastRound*/, float /*fSpeed*/) {}
    // A replayed launch: muzzle flash and fire sound.
    virtual void PlayLaunchEffects() {}
    // The muzzle flash (0: the firearm's own, or its suppressed one while the
    // suppressor is shown), and whether the suppressor is shown.
    virtual void PlayMuzzleFlashEffect(unsigned int /*uEffect*/) {}
    virtual bool IsSuppressorShown() const { return false; }
    // The scope glint: started (uEffect 0: the firearm's own; true when an
    // effect was made), grown or faded while it is kept, its marker (0
    // without one) and its stop.
    virtual bool PlayGlintEffect(float /*fStrength*/, float /*fSpread*/, float /*fLifetime*/, unsigned int /*uEffect*/)
    {
        return false;
    }
    virtual void UpdateGlintEffect(float /*fLimit*/, float /*fValue*/, bool /*bFading*/) {}
    virtual bool IsGlintValidForUpdate() const { return false; }
    virtual unsigned int GetGlintMarkerID() const { return 0; }
    virtual void StopGlintEffect() {}
    // The item's model shown or hidden where it hangs (the weapon carried on
    // the body while another is in hand).
    virtual void ShowAttachment() {}
    virtual void HideAttachment() {}
    // The item's current marker in the world; false without one.
    virtual bool GetCurrentMarkerLocation(Tolva_Vector_3&, Tolva_Matrix_3x3&) const { return false; }
    // The on-screen indication of an action in progress (a placement being
    // readied, a medical use); finished while none runs.
    virtual void StartIndicatingAction(unsigned int /*uCategory*/, float, float) {}
    virtual bool HasActionIndicationFinished() const { return true; }
    virtual void EndIndicatingCurrentAction() {}
    // Placement: ghosts of the trap or of the next tripwire-mine part, the
    // model in hand (mine or spike), the wire's validity effects.
    virtual void CreateGhostTrap() {}
    virtual void DestroyGhostTrap(bool /*bStow*/) {}
    virtual void CreateGhostTripmine() {}
    virtual void DestroyGhostTripmine() {}
    virtual void UpdateCurrentTrap(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&) {}
    // Outputs untouched without a tripwire-mine ghost.
    virtual void GetCurrentWireStartPosition(Tolva_Vector_3&, Tolva_Matrix_3x3&) const {}
    virtual void RequestTripmineAttachment() {}
    virtual void RequestTripmineSpikeAttachment() {}
    virtual void StowAttachment(bool /*bHidden*/) {}
    virtual void CreatePlacementValidityPFX() {}
    virtual void StopPlacementValidityPFX() {}
    // Percept flag bit 4: the current placement is valid.
    virtual void SetPlacementValid(bool) {}
    // Draws what the percept shows beside the item's models (ghosts, the
    // wire) while the item is in hand.
    virtual void Render(bool /*bInHand*/) {}

    // The type id shown (0: none), and a marker of the shown model (the
    // fallback marker when the first is missing; false when neither is found).
    virtual unsigned int PerceptTypeID() const { return 0; }
    // The active type the percept presents (its item's current usage mode
    // once it follows a type change; null before it is initialised).
    virtual ZT_ActiveType const* GetPresentedType() const { return nullptr; }
    // The model hangs at the off-hand marker (the animation swapped its
    // hands).
    virtual bool HandsSwapped() const { return false; }
    virtual bool GetMarkerLocationFromAttachment(unsigned int /*uMarker*/, unsigned int /*uFallback*/, Tolva_Vector_3&,
                                                 Tolva_Matrix_3x3&) const
    {
        return false;
    }

private:
    bool m_bMasterClient = false;
};

// What the item asks of systems built elsewhere (installable; the defaults
// make the neutral parts, a ZT_ItemPercept, raise the HUD's warning
// notifications, answer that no local player actor exists, and read the
// automatic-reload option from the player profile's controls).
class ZT_ActiveItem_Neighbours
{
public:
    virtual ~ZT_ActiveItem_Neighbours() = default;
    virtual std::unique_ptr<ZT_ActiveItem_Part> CreatePart(ZT_ActiveItem& rxItem, unsigned int uKind) const;
    virtual std::unique_ptr<ZT_ActiveItem_Percept> CreatePercept(ZT_ActiveItem& rxItem) const;
    // A warning of that identifier (kept once while already queued).
    virtual void RaiseHudNotification(ZT_ActiveItem const& rxItem, unsigned int uWarning) const;
    // False without a local player actor; else whether it may reload now
    // (not in traversal, client interaction state not 2). By default the
    // local player's client actor (ZT_Equipment_OwnerActorAnswers.cpp).
    virtual bool LocalPlayerMayReload(bool& rbMay) const;
    virtual bool AutomaticReloadOn() const;
    // The optical part's range adjustment angle (radians) a scoped rifle's
    // shot is raised by (0 without an optical part).
    virtual float RangeAdjustmentAngle(ZT_ActiveItem const& rxItem) const;
    // The scope sway's tuning of the item's type; false (no sway) when the
    // type has none.
    virtual bool ScopeSwayTuning(ZT_ActiveItem const&, ZT_ActiveItem_SwayTuning&) const { return false; }
    // Plays a sound event of the item once: no position, full volume.
    virtual void PlaySound(ZT_ActiveItem const& rxItem, unsigned int uEvent) const;
};

class ZT_ActiveItem : public ZT_Inventory_Item
{
public:
    static constexpr unsigned int kuWriteVersion = 3;
    static constexpr unsigned int kuMaxInstantRounds = 16;
    static constexpr unsigned int kuMaxBinkStowPasses = 11;
    static constexpr float kfThrowTimeout = 5.0f;
    static constexpr float kfStateTimeout = 20.0f;
    static constexpr float kfLayerProgressDone = 0.99f;
    static constexpr float kfSlaveFireKeep = 0.2f;
    static constexpr unsigned int kuOutOfAmmoNotification = 0xFC255BE6u;
    static constexpr unsigned int kuDrillingA = 0x5534E643u;
    static constexpr unsigned int kuDrillingB = 0xEF8A1EC6u;
    static constexpr unsigned int kuThrowClipType = 0x9FF7CA6Bu;
    static constexpr unsigned int kuUsageModeBits = 4;
    static constexpr unsigned int kuStateBits = 6;

    enum ZT_EITEMSTATE_EXIT : int
    {
        ZT_ITEMEXIT_IMMEDIATE = 0,
        ZT_ITEMEXIT_ANIMATION = 1,
        ZT_ITEMEXIT_UNCONDITIONAL = 2,
    };
    enum ZT_ARCSTATE : int
    {
        ZT_ARCSTATE_START = 0,
        ZT_ARCSTATE_TRACK = 1,
        ZT_ARCSTATE_RELEASE = 2,
        ZT_ARCSTATE_FADE = 3,
        ZT_ARCSTATE_NONE = 4,
    };
    enum Flag : unsigned char
    {
        FLAG_CYCLIC_ALTERNATIVE = 0x01,
        FLAG_DRY_FIRE_ARMED = 0x02,
        FLAG_DRY_FIRE = 0x04,
        FLAG_INSTANT_MASTER = 0x08,
        FLAG_INSTANT_ANIMATION = 0x10,
        FLAG_INSTANT_SWAP = 0x20,
        FLAG_THREADED_HOLD_DUE = 0x40,
    };

    static void SetNeighbours(ZT_ActiveItem_Neighbours const* pxNeighbours);
    static ZT_ActiveItem_Neighbours const& Neighbours();

    // pxType is the item's root type; its components choose the parts.
    ZT_ActiveItem(ZT_Inventory& rxInventory, unsigned int uTypeID, ZT_ActiveType const* pxType, unsigned int uQuantity);
    ~ZT_ActiveItem() override;

    bool Initialise(ZT_ActiveType const* pxRoot, ZT_ActiveType const* pxVisible = nullptr);
    bool Initialise(bool) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override;
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const override;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker) override;
    // The state machine step; false once the state is ZT_ITEMSTATE_NONE.
    bool Update() override;
    ZT_ActiveItem const* AsActiveItem() const override { return this; }
    // Replaces the type only when both have the same components.
    void ChangeType(ZT_ItemType const* pxType) override;
    void QuickReplenishCurrent() override;

    void ExecuteState();
    void ThreadedUpdate();
    void HandleAnimFlags(uint64_t uFlags);
    uint64_t GetItemAnimFlags() const;
    // The percept draws, in hand unless stowed.
    void Render() const;

    // Requests (master only for RequestState).
    void RequestState(int iState, float fHoldTime);
    void ForceRequestState(int iState) { m_iRequestedState = iState; }
    int RequestUsageInput(unsigned int uInput);
    // The last usage input (0 tapped, 1 held, 2 released, 3 none).
    unsigned int GetUsageInput() const { return m_uUsageInput; }
    void BinkStow();
    int ValidateRequest(int iState) const;

    // Usage modes.
    bool RequestUsageMode(unsigned int uIndex, bool bChangeNowIfIdle, bool bAlsoSave);
    void ChangeUsageMode(unsigned int uIndex);
    void HandleUsageModeSwitch();
    unsigned int CurrentUsageModeIndex() const { return m_uUsageMode; }
    unsigned int NumUsageModeIndices() const;
    unsigned int NextUsageModeIndex() const;
    unsigned int PrevUsageModeIndex() const;
    // The current usage mode's active type, else the root type; kept as the
    // root type and the mode change.
    ZT_ActiveType const* CurrentActiveType() const { return m_pxCurrentType; }

    // Queries.
    bool IsStateAbortable() const;
    bool IsReloading() const { return m_iState >= ZT_ITEMSTATE_RELOAD_ENTER && m_iState <= ZT_ITEMSTATE_RELOAD_EXIT; }
    bool IsZoomed() const;
    // The camera owner's view through a firearm of the local player: the
    // scope sway while zoomed (else an optical type's held breath ends and
    // its scoped recoil settles), then the recoil.
    void HandleWobbleAndRecoil(Tolva_Euler_3& rxView);
    bool InterruptsTurns() const { return m_iState == ZT_ITEMSTATE_THROW; }
    bool CanFire() const;
    bool ReadyToFire() const;
    bool CanReload(bool bOnlyIfAutomatic) const;
    bool CanUse() const;
    bool StateProcessesInstances() const;
    int MovementSpeedLimit() const { return 3; }
    unsigned int AmmoQuantity(int iMagazine) const;
    int GetStateVisible() const;
    void UseUpItem();
    void HandleInstanceProcessedOnServer(int iInstanceType);
    void SetRagdollAttachmentEnabled(bool bEnabled);

    int GetState() const { return m_iState; }
    int GetRequestedState() const { return m_iRequestedState; }
    int GetTimedRequestState() const { return m_iTimedRequestState; }
    float GetTimedRequestTime() const { return m_fTimedRequestTime; }
    float GetTimeInState() const { return m_fTimeInState; }
    float GetStateEntryTime() const { return m_fStateEntryTime; }
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }
    unsigned int GetRequestedUsageMode() const { return m_uRequestedUsageMode; }
    unsigned int GetSavedUsageMode() const { return m_uSavedUsageMode; }
    unsigned char GetFlags() const { return m_ucFlags; }
    void SetFlag(Flag eFlag, bool bOn) { m_ucFlags = bOn ? (m_ucFlags | eFlag) : (m_ucFlags & ~eFlag); }
    bool HasFlag(Flag eFlag) const { return (m_ucFlags & eFlag) != 0; }
    ZT_ActiveItem_Holder* GetHolder() const { return m_pxHolder; }
    void SetHolder(ZT_ActiveItem_Holder* pxHolder) { m_pxHolder = pxHolder; }
    ZT_ActiveType const* GetActiveType() const { return m_pxRootType; }
    ZT_ActiveItem_Firearm* GetFirearm() const;
    ZT_ActiveItem_Optical* GetOptical() const;
    // The optical slot as a part (its zoom and range commands are virtual).
    ZT_ActiveItem_Part* GetOpticalPart() const { return m_apxParts[SLOT_OPTICAL].get(); }
    ZT_ActiveItem_Part* GetPart(unsigned int uSlot) const { return uSlot < kuNumParts ? m_apxParts[uSlot].get() : nullptr; }
    ZT_ActiveItem_Percept* GetPercept() const { return m_pxPercept.get(); }
    bool IsMaster() const;
    bool IsServer() const;
    bool IsPlayerOwned() const;
    float GetEquipExitTime() const { return m_fEquipExitTime; }
    // The aiming arc and projectile launch (presenting side only: nothing on
    // the server, without a percept, for a percept not the master client's,
    // or without a current active type).
    int GetArcState() const { return m_iArcState; }
    // The root type is an off-hand type (it leaves the hand after use).
    bool IsOffHandType() const;
    int GetRequestedArcState() const { return m_iRequestedArcState; }
    float GetArcFadeTime() const { return m_fArcFadeTime; }
    float GetArcControlPitch() const { return m_fArcControlPitch; }
    Tolva_Vector_3 const& GetArcLaunchPosition() const { return m_xArcLaunchPosition; }
    Tolva_Vector_3 const& GetArcLaunchDirection() const { return m_xArcLaunchDirection; }
    void HandleArcUpdate();
    void RequestArcState(int iArcState);
    void ForceArcStop();
    void GeneratePreviewArc(bool bFirst, ZT_Projectile_Arc_Data const& rxArc, unsigned int uLaunchMarker);
    void ApplyProjectileArcLimits(Tolva_Vector_3 const& rxAim, Tolva_Vector_3& rxDirection, Tolva_Matrix_3x3& rxOrientation,
                                  bool bQuick, bool bPreview);
    void AdjustProjectileArcControlMultiplier(Tolva_Matrix_3x3& rxOrientation, ZT_ActiveType_Throwable const& rxThrowable,
                                              ZT_ActiveType const& rxType, bool bPreview);
    void ResetArcControlAdjustment();
    void GetArcAimOrientation(Tolva_Matrix_3x3& rxOut) const { rxOut = m_xArcControl; }
    void ProjectileSpawnValues(float fGravity, float fApexHeight, Tolva_Vector_3& rxLaunchPosition, Tolva_Matrix_3x3& rxOrientation,
                               Tolva_Vector_3& rxSpawnPosition, Tolva_Quat& rxSpawnOrientation, Tolva_Vector_3& rxVelocity,
                               bool bFromCamera);
    void LaunchPositionFromStance(ZT_Projectile_Arc_Data const& rxArc, Tolva_Vector_3& rxOffset) const;
    // A marker on the item's model (through its percept); false without one.
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition) const;

private:
    enum Slot : unsigned int
    {
        SLOT_FIREARM,
        SLOT_OPTICAL,
        SLOT_PLACEABLE,
        SLOT_THROWABLE,
        SLOT_USABLE,
        kuNumParts
    };

    // The fields a record and a create stream carry besides the parts'
    // own: checked whole, then applied.
    struct Stored;
    bool CheckStored(Stored const& rxStored, char const* szWhat) const;
    void ApplyStored(Stored const& rxStored);

    bool HasComponent(unsigned int uComponent) const;
    // Whether the arc operations run here (see GetArcState).
    bool PresentsArc() const;
    bool HasStowState() const;
    bool HasReserveAmmo() const;
    bool StateReverts(int iState) const;
    int RevertTarget() const { return IsOffHandType() ? ZT_ITEMSTATE_STOWED : ZT_ITEMSTATE_HOLD; }
    ZT_ActiveItem_Part* PartForState(int iState) const;
    int GetNextState(bool bForced);
    int GetNextStateMaster(bool bForced);
    int GetNextStateSlave() const;
    int ProposeNextState(int& riExit) const;
    void EnterState();
    void ExitState();
    void SwitchTo(int iState);
    bool TryDryFire();
    void InitialiseUsageModes();
    void RefreshCurrentType();
    // The usage modes as an effective type over the root type's group,
    // selecting the current mode.
    ZT_EffectiveType UsageModes() const;

    ZT_ActiveType const* m_pxRootType;
    ZT_ActiveType const* m_pxCurrentType = nullptr;
    ZT_ActiveType const* m_pxVisibleType = nullptr;
    ZT_ActiveItem_Holder* m_pxHolder = nullptr;
    std::unique_ptr<ZT_ActiveItem_Part> m_apxParts[kuNumParts];
    std::unique_ptr<ZT_ActiveItem_Percept> m_pxPercept;
    unsigned int m_uUsageMode = 0;
    unsigned int m_uRequestedUsageMode = 0;
    unsigned int m_uSavedUsageMode = 0;
    unsigned int m_uUsageInput = ZT_USAGEINPUT_NONE;
    int m_iState = ZT_ITEMSTATE_STOWED;
    int m_iRequestedState = ZT_ITEMSTATE_STOWED;
    int m_iTimedRequestState = ZT_ITEMSTATE_STOWED;
    float m_fTimedRequestTime = 0.0f;
    float m_fTimeInState = 0.0f;
    float m_fLastUpdateTime = 0.0f;
    float m_fStateEntryTime = 0.0f;
    float m_fEquipExitTime = 0.0f;
    unsigned int m_uLastShotId = 0;
    int m_iArcState = ZT_ARCSTATE_NONE;
    int m_iRequestedArcState = ZT_ARCSTATE_NONE;
    float m_fArcFadeTime = 0.0f;
    float m_fArcControlPitch = 0.0f;
    Tolva_Vector_3 m_xArcLaunchPosition;
    Tolva_Vector_3 m_xArcLaunchDirection;
    Tolva_Matrix_3x3 m_xArcOrientation;
    Tolva_Matrix_3x3 m_xArcControl;
    unsigned char m_ucFlags = FLAG_DRY_FIRE_ARMED;
};
