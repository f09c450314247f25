#pragma once
// ZT_ClientEntity_PhysicalObject: the presenting half of every game physical
// object (class 0x0002 and the kinds derived from it). It is made from its
// server half's create message (169; later ones are ignored), kept in step
// by the game's client updates (ZT_Message_PhysicalObject_ClientUpdate.h)
// and the engine's (168), and adds to the engine's client object the game's
// per-object state: equipment count, enemy type, the collision-effect,
// surface type, allegiance and bullet-camera hashes, the tag seen here, a
// smoothed velocity, the interpolated pose, properties and the sequence
// queries the AI asks.
//
//   message 169 -> ReadFromClientCreateStream (byte count, then the bits in
//                  the server's order) -> PostCreateInitialise (once)
//   168 / game updates -> ProcessClientUpdate
//   0x80AE / 0x80AF with health 0 -> OnDeath (once per death)
//
// The create stream is outside bytes: a stream cut short, or naming more
// bytes than it holds, is refused with a console line and the object keeps
// every value it had. The equipment count it carries (2 bits) is held to 2.
// Messages with a payload shorter than their fields are refused likewise;
// a teleport to a pose that is not finite is refused.
//
// Pose: an object with an own physics object and a movement system asks the
// engine's interpolator at most once a frame (the frame number stamps the
// cache); linked objects and objects without an own physics object answer
// as the engine object does.
//
// What the object asks of systems not built yet (inventory, equipment,
// tagging, player info, damage records, effects) goes through
// ZT_ClientPhysicalObject_Neighbours.
//
// Threads: main thread, except ThreadedUpdate (workers: the engine object
// and the equipment only). The pose caches assume main-thread callers.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientPhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include <cstdint>

class Tolva_Any_Type;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Physics_Object;
class Tolva_Animation_Layer_SequenceManager;
struct ZT_Message_PhysicalObject_ClientUpdate;
struct ZT_Message_ActorPhysicalObject_ClientUpdate;
struct ZT_Message_VehiclePhysicalObject_ClientUpdate;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;
template <class T>
class Tolva_Classified_List;

class ZT_ClientEntity_PhysicalObject : public virtual Tolva_ClientEntity_PhysicalObject
{
public:
    using DamageResult = ZT_ClientPhysicalObject_Neighbours::DamageResult;

    static constexpr unsigned short kusClassID = 0x0002;
    static constexpr unsigned short kusActorClassID = 0x8001;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned char kucNoEnemyType = 255;
    static constexpr unsigned int kuMaxEquipment = 2;
    static constexpr unsigned int kuNoSample = 2;
    static constexpr float kfSampleInterval = 0.2f;
    static constexpr float kfSampleWeight = 0.33333334f;
    static constexpr float kfCos45 = 0.70710677f;

    // State bits.
    static constexpr uint16_t kusStateCreateRead = 1u << 1;
    static constexpr uint16_t kusStateDamageEnabled = 1u << 2;
    static constexpr uint16_t kusStatePostCreateDone = 1u << 3;
    static constexpr uint16_t kusStateTagged = 1u << 4;
    static constexpr uint16_t kusStateAutoTagged = 1u << 5;
    static constexpr uint16_t kusStateSkipLOS = 1u << 6;
    static constexpr uint16_t kusStateDead = 1u << 7;
    static constexpr uint16_t kusStateDesignerFlag = 1u << 8;
    static constexpr uint16_t kusStateOnGamescene = 1u << 10;
    static constexpr uint16_t kusStateShootTagged = 1u << 11;
    static constexpr uint16_t kusStateFromSaveBuffer = 1u << 12;
    static constexpr uint16_t kusStateKeepSkinAndAnim = 1u << 13;
    static constexpr uint16_t kusStateFocused = 1u << 14;

    // Messages.
    static constexpr unsigned short kusMsgPhysicsOn = 29;
    static constexpr unsigned short kusMsgPhysicsOff = 30;
    static constexpr unsigned short kusMsgClientUpdate = 168;
    static constexpr unsigned short kusMsgCreate = 169;
    static constexpr unsigned short kusMsgBulletCamOverride = 0x8032;
    static constexpr unsigned short kusMsgTagByLocalPlayer = 0x8068;
    static constexpr unsigned short kusMsgDamageResult = 0x80AE;
    static constexpr unsigned short kusMsgDamageResultPacked = 0x80AF;
    static constexpr unsigned short kusMsgTag = 0x80C3;
    static constexpr unsigned short kusMsgFocusReply = 0x80C5;
    static constexpr unsigned short kusMsgFocusComplete = 0x80C6;
    static constexpr unsigned short kusMsgTeleport = 0x80E2;
    static constexpr unsigned int kuTagMessageBytes = 36;
    static constexpr unsigned int kuFocusReplyBytes = 16;
    static constexpr unsigned int kuTeleportBytes = 28;

    // Properties.
    static constexpr unsigned int kuPropAutoTagged = 0x4714A576u;
    static constexpr unsigned int kuPropTagged = 0x5AB34A87u;
    static constexpr unsigned int kuPropTagMarker = 0x6FAF69AEu;
    static constexpr unsigned int kuPropDesignerFlag = 0xC477F51Bu;
    static constexpr unsigned int kuPropShootTagged = 0xEDED0F81u;
    static constexpr unsigned int kuPropSupportsTagging = 0xFEEEEFA7u;
    // Blueprint hashes of the bullet camera.
    static constexpr unsigned int kuParamBulletCam = 0x3C3875A6u;
    static constexpr unsigned int kuParamBulletCamSelector = 0xB9D354CEu;
    static constexpr unsigned int kuParamMPBulletCam = 0xC5A17F49u;
    static constexpr unsigned int kuParamMPBulletCamSelector = 0xB7DA8AC3u;

    ZT_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_PhysicalObject() override;

    // The class registry's creation from the create message (class 0x0002).
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    // Every object, by guid and by class (created at start-up, parameter 5).
    static Tolva_Classified_List<ZT_ClientEntity_PhysicalObject>& GetList();
    static ZT_ClientEntity_PhysicalObject* Find(unsigned int uGuid);
    static void CreateConsoleVars() {}

    // ---- the game's operations, in table order -------------------------
    // The byte count, then that many bytes of bits; false (console line,
    // nothing changed) when the stream is cut short.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime);
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void ThreadedUpdate() override;
    void Render() override;
    // Whether the request would kill the object (false when it does not
    // handle the request at all).
    virtual bool IsDamageFatal(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass);
    // What the request does to the object; false when it takes no damage at
    // all (inactive, or ShouldTakeDamage refuses). Bypass skips immunity.
    virtual bool ComputeDamage(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bBypass,
                               ZT_ComputeDamageResults& rxResults);
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    virtual bool UnnamedSlot9() const { return false; }
    virtual int GetPhysicsObjectHandle() const;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation) override;
    // A pose from the server (the engine's, which also sets the frame pass's
    // answer aside).
    void ProcessNewPositionAndOrientationData(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation, float fServerTime);
    Tolva_Vector_3 const& GetCurrentPosition() const override;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override;
    void GetCurrentVelocity(Tolva_Vector_3& rxVelocity) const override;
    Tolva_Vector_3 const& GetCurrentVelocity() const;
    virtual Tolva_Vector_3 GetCachedPosition() const { return GetLastReportedPosition(); }
    virtual Tolva_Matrix_3x3 GetCachedOrientation() const;
    virtual void GetTagMarkerPosition(Tolva_Vector_3& rxPosition) const;
    virtual bool DoesntUpdateRemotePositionWhenDeadAndIsDead() const { return false; }
    virtual bool IsLocalPlayer() const { return false; }
    void PostCreateInitialise() override;
    void PreDestructionShutdown() override;
    virtual bool IsADeadBody() const { return false; }
    virtual bool IsRagDollAsleep() const { return false; }
    virtual void UnnamedSlot25() {}
    virtual bool ShouldTakeDamage(ZT_EntityDamage_RequestVictim const&) const { return true; }
    virtual bool ShouldHandleDamage(ZT_EntityDamage_RequestVictim const&, bool) const { return true; }
    virtual unsigned int GetPlayerInfoGuid() const { return kuNoGuid; }
    // The objective marker that follows this object (999 none).
    unsigned int GetObjectiveMarkerGuid() const { return m_uObjectiveMarkerGuid; }
    void SetObjectiveMarkerGuid(unsigned int uGuid) { m_uObjectiveMarkerGuid = uGuid; }
    virtual unsigned int GetSurfaceTypeHash() const { return m_uSurfaceTypeHash; }
    virtual unsigned int GetCFXHash() const { return m_uCFXHash; }
    virtual void SetSurfaceTypeHash(unsigned int uHash) { m_uSurfaceTypeHash = uHash; }
    virtual void SetCFXHash(unsigned int uHash) { m_uCFXHash = uHash; }
    virtual unsigned int GetAllegianceID() const { return m_uAllegiance; }
    // CreateAttachmentManager makes the game's manager on first use.
    Tolva_PhysicalObject_AttachmentManager* NewAttachmentManager() override;
    virtual void GetBulletImpactCamPreferredInitialDirection(Tolva_Vector_3& rxDirection, Tolva_Vector_3 const& rxTarget) const;
    virtual bool ShouldUpdateEquipment() const { return GetHealth() > 0.0f; }
    virtual bool IsInTraversal() const { return false; }
    virtual bool IsInTraversalType(unsigned int) const { return false; }
    virtual bool UnnamedSlot39() const { return false; }
    virtual bool IsPlayer() const { return false; }
    virtual bool IsAIActor() const { return false; }
    virtual void* GetAIActor() const { return nullptr; }
    virtual float GetCurrentAcquiringTimer(unsigned int) const { return 0.0f; }
    virtual bool GetCurrentAlertState() const { return false; }
    virtual bool IsRoused() const { return false; }
    virtual bool IsInCombat() const { return false; }
    virtual bool IsIncapacitated() const { return false; }
    virtual bool CanSeePlayer(unsigned int) const { return false; }
    virtual bool IsOnGamescene() const { return HasState(kusStateOnGamescene); }
    virtual bool UnnamedSlot50() const { return false; }
    virtual void* GetAnimationHandler() const { return nullptr; }
    virtual Tolva_Animation* GetGameAnimation() const { return GetAnimation(); }
    virtual Tolva_Vector_3 GetAimDirection() const { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    virtual bool UnnamedSlot55() const { return false; }
    virtual void* GetEntryWoundFromBoneID(unsigned int) const { return nullptr; }
    virtual void* GetExitWoundFromBoneID(unsigned int) const { return nullptr; }
    virtual bool UnnamedSlot58() const { return true; }
    virtual void RegisterControlledByBulletCam(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool bFirst, bool, bool, bool);
    virtual void UnregisterControlledByBulletCam() { m_bBulletCamControl = false; }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    virtual bool IsHostileToPlayer(bool) const { return false; }
    virtual bool AlliegenceAllowsDamage(ZT_ClientEntity_PhysicalObject const*) const { return true; }
    virtual int GetWeaponAttachmentID() const { return -1; }
    virtual bool UnnamedSlot66() const { return false; }
    virtual bool SupportsTagging() const { return false; }
    // Whether a kill camera may draw the object through an x-ray (actors and
    // vehicles).
    virtual bool IsXRaySupported() const { return false; }
    virtual unsigned int GetDamageResistanceID(unsigned int) const { return 0; }
    virtual int SetDetailedLOSSkin() { return 6; }
    virtual void UnsetDetailedLOSSkin() {}
    virtual bool UseInterpolationInExternalControl() const { return false; }
    virtual void OnApplyDamage(DamageResult const& rxResult, bool bKilled);
    virtual void OnDeath(DamageResult const& rxResult);
    virtual void ApplyExitEffect(DamageResult const& rxResult);
    virtual void OnCreateStreamRead(unsigned int) {}
    virtual bool ShouldCreateDamageEffect(DamageResult const&) const { return true; }
    bool InitialiseMovementSystem() override;
    Kovo_GS2_AnimTemplateData_Handler* CreateAnimTemplateHandler() override;
    virtual bool ShouldDisableMovementInterpolation() const { return false; }
    virtual void UnnamedSlot82() {}

    // ---- other operations ---------------------------------------------
    // The bit-packed create data, in the server's field order; false (and
    // nothing changed) when the bits run out first.
    bool ReadFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker, float fTime);
    void ProcessClientUpdate(ZT_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime, bool bApplyPosition);
    void ProcessClientUpdate(ZT_Message_ActorPhysicalObject_ClientUpdate const& rxUpdate, float fTime, bool bApplyPosition);
    void ProcessClientUpdate(ZT_Message_VehiclePhysicalObject_ClientUpdate const& rxUpdate, float fTime, bool bApplyPosition);
    using Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate;
    void UpdateSmoothedVelocity();

    bool IsSequenceActive() const;
    bool IsSequenceActive(unsigned int uSequence) const;
    bool IsSequenceInProgress() const;
    bool IsSequenceInProgress(unsigned int uSequence) const;
    bool IsSequenceQueued() const;
    bool IsSequenceQueued(unsigned int uSequence) const;
    bool IsSequenceActiveForAI(bool bFlag) const;
    bool IsSequenceActiveForAI(unsigned int uSequence, bool bFlag) const;
    // The game's sequence managers raise the AI-event flag; the engine's has none.
    bool HasAIEventFlagBeenHit() const { return false; }
    Tolva_Animation_Layer_SequenceManager* GetActiveSequenceManager() const;

    bool HasBeenTaggedByMyTeam(unsigned int uGuid) const;
    void ValidateTag();
    static void ReportToPlayerTaggingSystem(ZT_ClientEntity_PhysicalObject* pxObject, unsigned int uTagger, bool bTagNow);
    bool GetWorldSpaceMarkerPoint(unsigned int uMarker, Tolva_Vector_3* pxPosition, Tolva_Matrix_3x3* pxOrientation) const;
    Tolva_Physics_Object* GetControllingPhysicsObject() const;
    // Plays the sound event at the position (null: the object's own) for this
    // object; false without such an event. With a handle pointer the held
    // instance's handle goes there (-1 when nothing started) for the caller
    // to move and stop; StopSoundEvent stops it and sets it to -1.
    bool PlaySoundEvent(unsigned int uHash, float fVolume, int* piHandle, Tolva_Vector_3 const* pxPosition);
    void StopSoundEvent(int* piHandle);
    bool CreatePhysicsObject(int iType);
    unsigned int GetBulletCamBlueprintHash() const;
    unsigned int GetBulletCamSelectorBlueprintHash() const;
    unsigned int GetMultiPlayerBulletCamBlueprintHash() const;
    unsigned int GetMultiPlayerBulletCamSelectorBlueprintHash() const;
    bool GetDoBulletCam() const { return GetBulletCamBlueprintHash() != 0; }
    static bool HasAnimationUpdatedRecently(unsigned int uGuid);

    // ---- state ----------------------------------------------------------
    uint16_t GetStateBits() const { return m_usState; }
    bool HasState(uint16_t usBit) const { return (m_usState & usBit) != 0; }
    unsigned int GetTagger() const { return m_uTagger; }
    unsigned int GetEquipmentCount() const { return m_uEquipmentCount; }
    ZT_Inventory_Interface& GetInventory() { return m_xInventory; }
    ZT_Inventory_Interface const& GetInventory() const { return m_xInventory; }
    // The equipment copies the create stream names (interfaces past the
    // count stay empty); an index past the two reads interface 0.
    ZT_Equipment_Interface& GetEquipment(unsigned int uIndex) { return m_axEquipment[uIndex < kuMaxEquipment ? uIndex : 0]; }
    ZT_Equipment_Interface const& GetEquipment(unsigned int uIndex) const { return m_axEquipment[uIndex < kuMaxEquipment ? uIndex : 0]; }
    // The inventory is about to delete the item: every copy lets go of it.
    void NotifyEquipmentOfDeletion(ZT_ActiveItem const* pxItem);
    unsigned char GetEnemyType() const { return m_ucEnemyType; }
    unsigned int GetBulletCamOverride() const { return m_uBulletCamOverride; }
    unsigned int GetCarriedHash(unsigned int uIndex) const { return uIndex < 5 ? m_auCarriedHashes[uIndex] : 0u; }
    bool GetCarriedFlag(unsigned int uIndex) const { return uIndex < 2 && m_abCarriedFlags[uIndex]; }
    // The two carried flags are the server's bullet-camera pair: a hit on
    // this object shares the bullet camera (first) and forces it (second).
    bool GetBulletCamSync() const { return m_abCarriedFlags[0]; }
    bool GetBulletCamForce() const { return m_abCarriedFlags[1]; }
    bool IsBulletCamControlled() const { return m_bBulletCamControl; }
    bool GetBulletCamControlOption() const { return m_bBulletCamControlOption; }
    Tolva_Vector_3 const& GetSmoothedVelocity() const { return m_xSmoothedVelocity; }
    // Starts the smoothed velocity's sampling over (after a long teleport).
    void ResetSmoothedVelocity()
    {
        m_uSampleIndex = kuNoSample;
        m_xSmoothedVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    }
    bool IsVelocitySamplingReset() const { return m_uSampleIndex == kuNoSample; }
    // How often the engine's interpolator was asked for the pose.
    unsigned int GetInterpolatorQueries() const { return m_uInterpolatorQueries; }
    // The object's own body (null for none): made by CreatePhysicsObject and
    // destroyed with the object, so it is held by pointer (a handle look-up
    // walks the pool's blocks).
    Tolva_Physics_Object* GetOwnPhysicsObject() const { return m_pxOwnPhysicsObject; }
    // The animation's rendering hook (the x-ray of the kill cameras): the
    // object's animation draws through it while it is the animation's custom
    // renderer; it goes with the object.
    ZT_Animation_ProjectData& GetProjectData() { return m_xProjectData; }
    ZT_Animation_ProjectData const& GetProjectData() const { return m_xProjectData; }

protected:
    // The actor and vehicle kinds set it from their blueprints.
    void SetEnemyType(unsigned char ucType) { m_ucEnemyType = ucType; }
    // The kind's own create data after the object's, read before anything
    // is applied; false refuses the whole stream.
    virtual bool UnpackCreateTail(Tolva_BitUnpacker&) { return true; }
    // The engine's, keeping the frame pass away from the interpolator it deletes.
    void SetInterpolator(Tolva_PosAndOriInterpolator* pxInterpolator);
    void SetState(uint16_t usBit, bool bOn) { m_usState = bOn ? m_usState | usBit : m_usState & static_cast<uint16_t>(~usBit); }

private:
    struct CreateData;
    bool UnpackCreateData(Tolva_BitUnpacker& rxUnpacker, CreateData& rxData);
    void ApplyCreateData(CreateData const& rxData, float fTime);
    bool HandleGameMessage(Tolva_Message const* pxMessage, bool& rbHandled);
    bool HandleEquipmentRoute(Tolva_Message const* pxMessage);
    void HandleDamageResult(Tolva_Message const* pxMessage);
    void DestroyHitAttachment(DamageResult const& rxResult);
    // An exit wound's record (0x80C0 / 0x80C1) to ApplyExitEffect; a console
    // line for a damaged one.
    void HandleExitResult(Tolva_Message const* pxMessage);
    void HandleTagMessage(Tolva_Message const* pxMessage);
    void HandleFocusMessage(Tolva_Message const* pxMessage);
    void HandleTeleportMessage(Tolva_Message const* pxMessage);
    void ApplyBlueprintHash(unsigned int uBlueprintHash);
    void ApplyParentLink(unsigned int uParentGuid, unsigned int uMarker, bool bPhysical, float fTime);
    void ApplyBlueprintPoseAndLink(unsigned int uBlueprintHash, Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation,
                                   unsigned int uParentGuid, unsigned int uMarker, unsigned int uPhysicalFlags, float fTime, bool bApplyPosition);
    bool IsInterpolating() const;
    void RefreshInterpolation() const;
    bool SequenceSetsPositionDirectly() const;

    Tolva_Physics_Object* m_pxOwnPhysicsObject = nullptr;
    unsigned int m_uEquipmentCount = 0;
    unsigned char m_ucEnemyType = kucNoEnemyType;
    Tolva_Vector_3 m_xSmoothedVelocity;
    Tolva_Vector_3 m_xLastSampledPosition;
    Tolva_Vector_3 m_axVelocitySamples[2];
    unsigned int m_uSampleIndex = kuNoSample;
    float m_fSampleTimer = 0.0f;
    unsigned int m_uCFXHash = 0;
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned int m_uAllegiance = 0;
    unsigned int m_uBulletCamOverride = 0;
    bool m_abCarriedFlags[2] = {};
    ZT_Animation_ProjectData m_xProjectData;
    unsigned int m_auCarriedHashes[5] = {};
    bool m_bBulletCamControl = false;
    bool m_bBulletCamControlOption = false;
    uint16_t m_usState = 0;
    unsigned int m_uTagger = kuNoGuid;
    unsigned int m_uObjectiveMarkerGuid = kuNoGuid;
    // The interpolated pose, refreshed once per frame number.
    mutable Tolva_Vector_3 m_xCachedPosition;
    mutable Tolva_Vector_3 m_xCachedVelocity;
    mutable Tolva_Matrix_3x3 m_xCachedOrientation;
    mutable uint32_t m_uInterpolatedFrame = 0;
    mutable bool m_bInterpolatedOnce = false;
    mutable unsigned int m_uInterpolatorQueries = 0;
    // The object's slot among the frame's interpolated poses
    // (ZT_PhysicalObject_PoseSlots), asked once a frame in one pass.
    unsigned int const m_uPoseSlot;
    ZT_Inventory_Interface m_xInventory;
    // After the inventory: the equipment's items are the inventory's, so the
    // equipment goes first.
    ZT_Equipment_Interface m_axEquipment[kuMaxEquipment];
};
