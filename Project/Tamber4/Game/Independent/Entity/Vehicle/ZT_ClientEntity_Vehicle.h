#pragma once
// ZT_ClientEntity_Vehicle: the presenting half of every vehicle. It is made
// from the server vehicle's create stream (ZT_Vehicle_ClientCreateData after
// the physical-object part), kept in step by the vehicle client update
// (message 168, ZT_Message_Vehicle_ClientUpdate; each kind hands its larger
// record's common part to ProcessClientUpdate) and by the small vehicle
// messages, and turns that state into the player-awareness timers the HUD
// reads, the weak-spot table, the hatch and view-slot requests, the eight
// sound slots, the driving shake and the movement effect.
//
//   pxVehicle->HandleMessage(pxUpdate);     // 168: speed, flags, timers
//   pxVehicle->ThreadedUpdate();            // timers follow their samples
//   pxVehicle->Update();                    // shake and sounds
//
// Payloads cut short, a weak-spot health or state that is not a number or
// below 0, and create streams cut short are refused with a console line and
// change nothing. Sounds, shake, effects, the HUD and the kinds' animation
// handlers are asked through ZT_ClientVehicle_Neighbours.
//
// Threads: main thread, except ThreadedUpdate (workers; touches only this
// vehicle, its interpolators and the blueprint).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Interpolator.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Message_Vehicle_ClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_Vehicle_ClientCreateData.h"
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_AnimationKindState.h"

#include <memory>
#include <vector>

class Tolva_AnimationAttachment;
template <class T>
class Tolva_EntityHashTable;
class Tolva_Recon_Report;
class ZT_Vehicle_AnimationHandler;

class ZT_ClientEntity_Vehicle : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned int kuBlueprintType = 0x14638F2Cu;
    static constexpr unsigned int kuNumSoundSlots = 8;
    static constexpr unsigned int kauVehicleSoundHashIDs[kuNumSoundSlots] = {0xF1660B3Du, 0x6A7E715Bu, 0x9149A2FBu, 0x69A1EA78u,
                                                                             0xEA42BF58u, 0x3EA547DDu, 0xE03801DEu, 0x71A870ACu};
    // Blueprint parameters.
    static constexpr unsigned int kuParamVehicleType = 0x0CA6A866u;
    static constexpr unsigned int kuParamEnemyTitle = 0x6D4DC7D0u;
    static constexpr unsigned int kuParamShake = 0x06854F06u;
    static constexpr unsigned int kuParamEnemyType = 0xC1765AC2u;
    static constexpr unsigned int kuParamMaxVelocity = 0xF47E3E41u;
    static constexpr unsigned int kuParamMaxAngularVelocity = 0x79316EDBu;
    static constexpr unsigned int kuParamFullLoadTurnRate = 0x140C4DFDu;
    static constexpr unsigned int kuParamEngineSoundOffset = 0x77FE61BFu;
    static constexpr unsigned int kuParamEB170619 = 0xEB170619u;
    static constexpr unsigned int kuParamUseCompoundPhysics = 0x073691D5u;
    static constexpr unsigned int kuParamCompoundPhysicsAllowed = 0x1C442083u;
    static constexpr unsigned int kuParamHasActorDriver = 0xF2E2DF83u;
    static constexpr unsigned int kuParamHasActorMainGunner = 0x1A30C92Fu;
    static constexpr unsigned int kuParamHornSound = 0xE8DEB702u;
    static constexpr unsigned int kuParamDriverKilledSound = 0x19940602u;
    static constexpr unsigned int kuParamMovementEffect = 0x2CF1008Cu;
    static constexpr unsigned int kuParamMovementEffectMarker = 0xD67FBAE0u;
    static constexpr unsigned int kuParamDamageEffectMarker = 0x79CCC137u;
    static constexpr unsigned int kuParamDamageEffect = 0xD957ED65u;
    static constexpr unsigned int kuTurretPivotMarker = 0x11147152u;
    static constexpr unsigned int kuMGPivotMarker = 0x2BFA215Du;
    static constexpr unsigned int kuParamDamageResistance = 0x81D8F709u;
    static constexpr unsigned int kuParamAttachmentSet = 0xA62FAC5Fu;
    static constexpr unsigned int kuParamAttachments = 0xA62FABFEu;
    static constexpr unsigned int kuParamNumberPlateSkins = 0x8EB3BA3Du;
    // Attachments: the standard set's type and its entries' type, the number
    // plate, the wheels by destroyed-wheels bit, their destroyed state.
    static constexpr unsigned int kuAttachmentSetType = 0x877D7B72u;
    static constexpr unsigned int kuAttachmentType = 0x843A3731u;
    static constexpr unsigned int kuNumberPlate = 0xD2545DAFu;
    static constexpr unsigned int kauWheelAttachHashes[4] = {0x8EEE4832u, 0x4F311F51u, 0xE9D961A8u, 0x51A9349Bu};
    static constexpr unsigned int kuStateDestroyed = 0x766B9619u;
    static constexpr unsigned int kuClientContainerAttachmentClass = 0x61391646u;
    static constexpr unsigned int kuParamIsViewport = 0x14313BD0u;
    // Messages.
    static constexpr unsigned short kusMsgOpenHatch = 0x8021;
    static constexpr unsigned short kusMsgCloseHatch = 0x8022;
    static constexpr unsigned short kusMsgChangeContainerState = 0x8048;
    static constexpr unsigned short kusMsgTag = 0x80C3;
    static constexpr unsigned short kusMsgVehicleDestroyed = 0x80D3;
    static constexpr unsigned short kusMsgDestroyTracks = 0x80EE;
    static constexpr unsigned short kusMsgSoundHorn = 0x80F1;
    static constexpr unsigned short kusMsgOpenHatch2 = 0x80F2;
    static constexpr unsigned short kusMsgOpenViewSlot = 0x80F3;
    static constexpr unsigned short kusMsgCloseViewSlot = 0x80F4;
    static constexpr unsigned short kusMsgWeakSpotHealth = 0x80F5;
    static constexpr unsigned short kusMsgBodyDamagedEffect = 0x80F6;
    static constexpr unsigned int kuTagFlagsOffset = 32;
    // Movement states.
    static constexpr unsigned int kuStateStationary = 0;
    static constexpr unsigned int kuStateTurning = 1;
    static constexpr unsigned int kuStateDriving = 4;

    typedef ZT_Message_Vehicle_ClientUpdate::AcquiringTimer AcquiringTimer;

    ZT_ClientEntity_Vehicle(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_Vehicle() override;
    static ZT_ClientEntity_Vehicle* Find(unsigned int uGuid);
    // The client vehicles' guids, in guid order.
    static void ListGuids(std::vector<unsigned int>& rauOut);
    // The client vehicles, read-only, in the table's order.
    static Tolva_EntityHashTable<ZT_ClientEntity_Vehicle> const& GetList();
    // The class registry's creation from the create message (169 with its
    // payload) for a vehicle class whose kind is not built yet; null for
    // any other message.
    static Tolva_Entity* Create(unsigned short usClassID, Tolva_Message const* pxMessage);
    template <unsigned short usClassID>
    static Tolva_Entity* CreateOfClass(Tolva_Message const* pxMessage)
    {
        return Create(usClassID, pxMessage);
    }

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void ThreadedUpdate() override;
    void Render() override;
    void PostCreateInitialise() override;
    void PreDestructionShutdown() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass) override;
    bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bUnused) const override;
    bool ShouldUpdateEquipment() const override { return !m_bDestroyed; }
    float GetCurrentAcquiringTimer(unsigned int uGuid) const override { return GetCurrentAcquiringTimerPair(uGuid).fTimer; }
    bool GetCurrentAlertState() const override { return m_uAlertState != 0; }
    unsigned int GetAlertState() const { return m_uAlertState; }
    bool IsRoused() const override { return m_bRoused; }
    bool IsInCombat() const override { return m_bInCombat; }
    bool CanSeePlayer(unsigned int uGuid) const override;
    bool AlliegenceAllowsDamage(ZT_ClientEntity_PhysicalObject const* pxOther) const override;
    bool SupportsTagging() const override { return true; }
    bool IsXRaySupported() const override { return true; }
    // The damage resistance (0x81D8F709) of the blueprint the vehicle's
    // parameter uPart names, else the vehicle blueprint's own.
    unsigned int GetDamageResistanceID(unsigned int uPart) const override;
    // A hit by the local player's actor asks for the vehicle's tutorial.
    void OnApplyDamage(DamageResult const& rxResult, bool bKilled) override;
    bool InitialiseMovementSystem() override { return false; }
    bool CanCurrentlyUseMoves() const override { return false; }
    void UpdateAnimation() override;
    void RegisterControlledByBulletCam(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bOption, bool,
                                       bool bForce, bool) override;
    void UnregisterControlledByBulletCam() override;
    void OnEntityDeactivate() override;

    // ---- the vehicle's own operations (kinds override) ----------------------
    virtual bool GetCanGenerateShake() const { return false; }
    virtual float GetGravityScale() const { return 5.0f; }
    virtual Tolva_Vector_3 GetVelocityVector() const { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    virtual float GetLeftSideVelocity() const { return m_fSpeed; }
    virtual float GetRightSideVelocity() const { return m_fSpeed; }
    virtual float GetMovementAngle() const { return 0.0f; }
    virtual unsigned int GetNumFrontWheels() const { return 2; }
    virtual unsigned int GetNumBackWheels() const { return 2; }
    unsigned int GetNumWheels() const { return GetNumFrontWheels() + GetNumBackWheels(); }
    virtual bool IsTurretRotating() const;
    virtual bool IsTurretElevating() const;
    virtual bool IsMGPivoting() const;
    // The kind's four turret parametric times (0 without an animation handler).
    virtual void GetTurretParametricTimes(float& rfA, float& rfB, float& rfC, float& rfD) const;
    bool IsVehicle() const { return true; }

    // Message 168's common part (nothing for a null record); fTime < 0 means now.
    void ProcessClientUpdate(ZT_Message_Vehicle_ClientUpdate const* pxUpdate, float fTime, bool bApplyMotion);
    void HandleVehicleDestructionFromMessage(Tolva_Message const* pxMessage);
    void SetDestroyed();

    // Guid 999: the slot with the largest timer above 0 (ties: the lower
    // slot), else (0, 4); otherwise the guid's player slot, (0, 4) past slot 3.
    AcquiringTimer GetCurrentAcquiringTimerPair(unsigned int uGuid) const;
    bool IsCurrentlyRousing() const;
    // Guid, blueprint, position and health into an analytics report, under
    // the enemy's names when bAsEnemy.
    void RecordReconData(Tolva_Recon_Report& rxReport, bool bAsEnemy) const;
    bool HasActorDriver() const { return m_bHasActorDriver && m_auPassengerGuids[0] != 999u; }
    bool HasActorMainGunner() const { return m_bHasActorMainGunner; }

    // Attachments (nothing when destroyed, without a blueprint or a manager).
    void AddStandardVehicleAttachments();
    void AddVehicleAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uHash);
    void SetRandomNumberPlateVariant();
    Tolva_AnimationAttachment* GetClientContainerAttachment(unsigned int uHash) const;
    Tolva_AnimationAttachment* GetAnimationAttachment(unsigned int uHash) const;
    bool HasThisAttachment(unsigned int uHash) const;

    // Weak spots. A state change is recorded on every entry of the hash and
    // handed to the attachment (true when it already holds the state).
    bool ChangeVehicleAttachmentContainerState(unsigned int uAttachment, unsigned int uState);
    // Whether a weak spot's container state is a destroyed one: every state
    // but "Attached", "Damaged", "Ghost", "InRange" and the satchel's and
    // radio's own (0xC5969DC5, 0xF9864D9E, 0x4D48E03D).
    static bool IsDestroyedWeakSpotState(unsigned int uState);
    // The first weak spot of the hash judged by its state; false without one.
    bool IsWeakSpotDestroyed(unsigned int uHash) const;
    // An attachment whose blueprint is a viewport (0x14313BD0) takes its
    // damage when its node does.
    bool ShouldDelayDamageNode(unsigned int uAttachment) const;
    float GetWeakSpotHealth(unsigned int uHash) const;
    unsigned int GetWeakSpotContainerState(unsigned int uIndex) const;
    bool HasThisWeakSpot(unsigned int uHash) const;
    bool WasWheelAlreadyDestroyedOnCreation(unsigned int uWeakSpotHash) const;
    unsigned int GetNumWeakSpots() const { return static_cast<unsigned int>(m_axWeakSpots.size()); }
    // The description text of weak spot uIndex: the vehicle blueprint's
    // parameter named by its hash names a vehicle-type blueprint whose
    // description hash (0x993583FC) it is; 0 without one.
    unsigned int GetWeakSpotDescriptionHash(unsigned int uIndex) const;
    static constexpr unsigned int kuParamWeakSpotDescription = 0x993583FCu;

    // State read by the HUD, the kinds and tests.
    bool IsDestroyed() const { return m_bDestroyed; }
    bool IsDriverKilled() const { return m_bDriverKilled; }
    bool IsMainGunnerKilled() const { return m_bMainGunnerKilled; }
    bool IsStatic() const { return m_bStatic; }
    bool IsUsingIdleBehaviour() const { return m_bUsingIdleBehaviour; }
    bool GetRenderHUDAwarenessMeter() const { return m_bRenderHUDAwarenessMeter; }
    bool GetFlagsBit9() const { return m_bFlagsBit9; }
    bool GetDefaultCollision() const { return m_bDefaultCollision; }
    bool IsDriverKilledSoundPending() const { return m_bDriverKilledSoundPending; }
    float GetSpeed() const { return m_fSpeed; }
    float GetTurnRate() const { return m_fTurnRate; }
    float GetMaxVelocity() const { return m_fMaxVelocity; }
    float GetEngineLoad() const { return m_fEngineLoad; }
    unsigned int GetMovementState() const { return m_uMovementState; }
    unsigned int GetDestroyedWheelsMask() const { return m_uDestroyedWheels; }
    unsigned int GetPassengerWord() const { return m_uPassengerWord; }
    unsigned int GetSeenByPlayersMask() const { return m_uSeenByPlayers; }
    unsigned int GetBestThreatGuid() const { return m_uBestThreatGuid; }
    // Client updates (168) taken whole from the server so far.
    unsigned int GetNumClientUpdatesTaken() const { return m_uClientUpdatesTaken; }
    unsigned int GetVehicleType() const { return m_ucVehicleType; }
    unsigned int GetPassengerGuid(unsigned int uSlot) const { return uSlot < 10 ? m_auPassengerGuids[uSlot] : 999u; }
    AcquiringTimer const& GetTimerRecord(unsigned int uSlot) const { return m_axTimers[uSlot & 3u]; }
    bool IsHatchOpen() const { return m_bHatchOpen; }
    bool IsOpenHatchRequested() const { return m_bOpenHatchRequested; }
    bool IsCloseHatchRequested() const { return m_bCloseHatchRequested; }
    bool IsViewSlotOpen() const { return m_bViewSlotOpen; }
    bool IsOpenViewSlotRequested() const { return m_bOpenViewSlotRequested; }
    bool IsCloseViewSlotRequested() const { return m_bCloseViewSlotRequested; }
    int GetSoundInstance(unsigned int uSlot) const { return uSlot < kuNumSoundSlots ? m_aiSounds[uSlot] : -1; }
    int GetShake() const { return m_iShake; }
    unsigned int GetBulletCamRegistrations() const { return m_uBulletCamRegistrations; }

    // ---- Animation handler ----------------------------------------------------
    // The kind's handler (ZT_Vehicle_KindAnimationHandlers.h), chosen by the
    // entity class; made at PostCreateInitialise, updated from ThreadedUpdate
    // (its effects from Update), gone at destruction.
    virtual ZT_Vehicle_AnimationHandler* CreateVehicleAnimationHandler();
    ZT_Vehicle_AnimationHandler* GetVehicleAnimationHandler() const { return m_pxAnimationHandler.get(); }
    virtual unsigned int GetNumLeftWheels() const { return 2; }
    virtual unsigned int GetNumRightWheels() const { return 2; }
    void GetMGParametricTimes(float& rfA, float& rfB) const;
    void OverrideIKSmoothing(bool bOn);
    ZT_Vehicle_AnimationKindState& GetAnimationKindState() { return m_xAnimationKindState; }
    ZT_Vehicle_AnimationKindState const& GetAnimationKindState() const { return m_xAnimationKindState; }
    // The handler's hatch and view-slot state machines report back here.
    void SetHatchState(bool bOpen, bool bOpenRequested, bool bCloseRequested);
    void SetViewSlotState(bool bOpen, bool bOpenRequested, bool bCloseRequested);

    // Sounds (CreateSounds at creation; the threaded part computes, Update plays).
    void CreateSounds();
    void StopAllSounds();
    void UpdateVehicleSounds_ThreadedPart();
    void UpdateVehicleSounds();
    void UpdateShake();
    void UpdateMovementPFX();
    // The blueprint's numbered damage effects (.01, .02, ...) at their
    // markers, up to the first number without a marker or an effect.
    void PlayVehicleBodyDamagedPFX();

private:
    struct WeakSpot
    {
        unsigned int uHash;
        unsigned int uContainerState;
        float fHealth;
    };
    void ApplyCreateData(ZT_Vehicle_ClientCreateData const& rxData);
    bool HandleVehicleMessage(Tolva_Message const& rxMessage);
    bool HandlePayloadMessage(Tolva_Message const& rxMessage);
    void StopShake();

    unsigned char m_ucVehicleType = 0;
    unsigned int m_uEnemyTitle = 0;
    bool m_bDestroyed = false;
    bool m_bRoused = false;
    bool m_bInCombat = false;
    bool m_bFlagsBit9 = false;
    bool m_bRenderHUDAwarenessMeter = false;
    bool m_bDriverKilled = false;
    bool m_bMainGunnerKilled = false;
    unsigned int m_uSeenByPlayers = 0;
    AcquiringTimer m_axTimers[4] = {{1e30f, 4}, {1e30f, 4}, {1e30f, 4}, {1e30f, 4}};
    // The four players' acquiring timers, smoothed together: every update
    // samples all four at one time, so one interpolator (one lock) serves.
    struct TimerSet
    {
        float afTimers[4];
        TimerSet operator*(float f) const { return {{afTimers[0] * f, afTimers[1] * f, afTimers[2] * f, afTimers[3] * f}}; }
        TimerSet operator+(TimerSet const& x) const
        {
            return {{afTimers[0] + x.afTimers[0], afTimers[1] + x.afTimers[1], afTimers[2] + x.afTimers[2], afTimers[3] + x.afTimers[3]}};
        }
        bool IsFinite() const;
    };
    ZT_Interpolator<TimerSet> m_xTimerInterpolator;
    unsigned int m_uAlertState = 0;
    float m_fSpeed = 0.0f;
    float m_fMaxVelocity = 10.0f;
    float m_fTurnRate = 0.0f;
    float m_fMaxAngularVelocity = 1.0f;
    float m_fFullLoadTurnRate = 1.0f;
    unsigned int m_uMovementState = 0;
    unsigned int m_uDestroyedWheels = 0;
    unsigned int m_uPassengerWord = 0;
    int m_iShake = -1;
    unsigned int m_uShakeHash = 0;
    bool m_bDriverKilledSoundPending = false;
    bool m_bStatic = false;
    unsigned int m_uMovementEffectHash = 0;
    unsigned int m_uMovementEffectMarker = 0;
    int m_iMovementEffect = -1;
    bool m_bMovementEffectRunning = false;
    bool m_bDefaultCollision = true;
    float m_fEngineSoundOffset = 0.0f;
    bool m_bOpenHatchRequested = false;
    bool m_bHatchOpen = false;
    bool m_bCloseHatchRequested = false;
    bool m_bOpenViewSlotRequested = false;
    bool m_bViewSlotOpen = false;
    bool m_bCloseViewSlotRequested = false;
    std::vector<WeakSpot> m_axWeakSpots;
    unsigned int m_uEB170619 = 0;
    bool m_abWheelDestroyedOnCreation[ZT_Vehicle_ClientCreateData::kuNumWheelFlags] = {};
    bool m_bAlwaysCompoundPhysics = false;
    bool m_bCompoundPhysicsAllowed = false;
    bool m_bUsingIdleBehaviour = false;
    bool m_bForcedTurret = false;
    float m_afForcedTurretTimes[3] = {0.0f, 0.0f, 0.0f};
    bool m_bHasActorDriver = false;
    bool m_bHasActorMainGunner = false;
    bool m_bHeavyUnitMarkerAdded = false;
    unsigned int m_uBestThreatGuid = 999;
    unsigned int m_uClientUpdatesTaken = 0;
    unsigned int m_auPassengerGuids[10] = {999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    int m_aiSounds[kuNumSoundSlots] = {-1, -1, -1, -1, -1, -1, -1, -1};
    unsigned int m_uPendingSoundEvent = 0;
    // Blueprint sound events: the eight slots, the horn, the driver's death.
    unsigned int m_auSoundEvents[kuNumSoundSlots] = {};
    unsigned int m_uHornSound = 0;
    unsigned int m_uDriverKilledSound = 0;
    Tolva_Vector_3 m_xSoundPosition;
    float m_fEngineLoad = 1e30f;
    unsigned int m_uBulletCamRegistrations = 0;
    // Animation handler.
    bool HandleAnimationHandlerMessage(Tolva_Message const& rxMessage);
    void UpdateAnimationHandler();
    void FlushAnimationHandlerEffects();
    void DestroyTrackAnimation(bool bLeft);
    void DestroyAnimationHandler(Tolva_Message const* pxMessage);
    std::unique_ptr<ZT_Vehicle_AnimationHandler> m_pxAnimationHandler;
    ZT_Vehicle_AnimationKindState m_xAnimationKindState;

    // Client physics ---------------------------------------------------------
    // Where this process runs no server (no server message handler), the
    // vehicle has a body of its own, made at PostCreateInitialise and placed
    // by an actor physics-object handler (handler type 2: the body is
    // externally controlled, physics type 3) at the vehicle's pose from
    // ThreadedUpdate; on a host the server half's body is the vehicle's.
    // The body may switch to the compound collision proxy of the vehicle's
    // skin (proxy 5) as the blueprint's two switches and the server's
    // default-collision bit say. The weak spots' attachments follow the
    // material-response overrides (the tag, binoculars, destroyed spots).
    //
    // Threads: the body is placed and switched from ThreadedUpdate; those
    // setters touch only this vehicle's body (the handler serialises its
    // pose writes with the other handlers'), never another body or the
    // static broad phase.
public:
    static constexpr unsigned int kuParamCollisionDescriptor = 0xFCB85BA1u;
    static constexpr unsigned int kuCompoundProxy = 5;
    static constexpr unsigned short kusIgnoredPolyFlags = 0x104;
    static constexpr unsigned int kuCollisionGroups = 0x400;
    static constexpr unsigned int kuCollidesWith = 0xFFFFFF5Fu;   // all but 0x20 and 0x80
    static constexpr float kfInverseMass = 1e-5f;
    // The body before the blueprint's collision descriptor (if any) replaces
    // its shape: x -4.3 to 4.3, y -4.8 to 0, z -4.3 to 4.3.
    // (The physics types are named here as they are first used.)
    static class Tolva_Collision_Object const& GetDefaultVehicleBox();

    // Whether this process leaves the vehicle's physics to a server here.
    static bool IsClientOnlyProcess();
    // The handler and its body (a client-only process's own; null otherwise).
    void SetupPhysics();
    class ZT_Actor_PhysicsObjectHandler* GetPhysicsObjectHandler() const { return m_pxPhysicsHandler.get(); }
    class Tolva_Physics_Object* GetClientPhysicsObject() const;
    int GetPhysicsObjectHandle() const override;
    // A body whose type is not 1 (kinds may answer otherwise).
    virtual bool CanUseCompoundPhysics() const;
    bool IsUsingCompoundProxyForCollision() const;
    // The compound collision proxy of the vehicle's skin (null: none); the
    // server half's switch takes it too.
    Tolva_Collision_Object const* GetCompoundCollisionObject() const;
    // The blueprint's collision descriptor's box (null: none loaded). Main
    // thread: the descriptor table is; the switch back on the workers takes
    // the box the vehicle kept at creation.
    Tolva_Collision_Object const* GetDefaultCollisionObject() const;
    void SwitchToCompoundPhysics();
    void SwitchBackFromCompoundPhysics();

    // The weak spots' container meshes (binoculars look) and models follow
    // bOn, except a destroyed spot's, which are off. Needs the manager.
    void SetRespectMaterialOverridesOnVehicleAndWeakSpotAttachments(bool bOn);
    // This vehicle's overrides as the settings give them for its tag (with
    // an animation only).
    void RefreshMaterialResponseOverrides();
    // Every live client vehicle's.
    static void UpdateMaterialResponseOverrides();

private:
    // Threaded steps: the body to the vehicle's pose, the compound switches.
    void UpdateClientPhysics();
    void DeletePhysicsHandler();
    std::unique_ptr<ZT_Actor_PhysicsObjectHandler> m_pxPhysicsHandler;
    Tolva_Collision_Object const* m_pxDefaultCollision = nullptr;
};
