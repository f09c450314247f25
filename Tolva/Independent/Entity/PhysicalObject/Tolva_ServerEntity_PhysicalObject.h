#pragma once
// Tolva_ServerEntity_PhysicalObject: the server half of every animated or
// physics-driven world object (class 2): its body, health and health-percent
// events, animation state, render switches, parent link, trigger events,
// the navigation links its body blocks and an optional brain. Its client
// half shares the guid. Derived classes (physics objects, pickups, the
// game's characters) create the body and send the client updates.
//
// Record, version 37 (older versions back to 16 read; see the page of the
// physical objects): u32 37, the server-entity record, position, orientation
// (unit quaternion), linear and angular velocity, asleep, health, maximum
// health, i32 6 and six skin identifiers, animation hash, animation flags,
// collision-object index, state flags, physical flags, animation time, i16
// texture-animation speed x 100, u8 sequence, u32 blocked-link count,
// animation end time, the links (u16 waypoint, u16 link), the brain's record
// when it has one, i32 trigger-event count with (u32 id, block) each, u32 0,
// bool false, u8 skybox order, u32 current waypoint, then (version 36) the
// orientation's rows (nine floats: the matrix the quaternion stands for,
// whose last digits it cannot keep; taken when they agree with it to 1e-4),
// the body's own linear and angular velocity per step (the per-second
// ones above come back a unit in the last place off, and an actor's are
// its velocity change) and the sleep check's still time (float) and still
// mark (bool), so that a restored body moves, settles and wakes its
// neighbours as the saved one did; then (version 37) the body's axis
// constraint (i32, 0 to 3; 0 without a body): a body made anew with its
// saved type (an actor's body that a scene holds is externally controlled)
// would otherwise turn itself to an orientation the saved one only held.
//
// Threads: main thread; ThreadedUpdate on the entity system's workers (it
// only asks navigation and writes the current waypoint).
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <memory>

class ApplyForceMsg_ImpulseData;
class Tolva_Bounding_Box;
class Tolva_Quat;
class Kovo_Brain;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;
class Tolva_Physics_Object;
class Tolva_PhysicalObject_BrainInterface;

class Tolva_ServerEntity_PhysicalObject : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 2;
    static constexpr char const* kszClassName = "TolvaEntityClass_PhysicalObject";
    static constexpr unsigned int kuRecordVersion = 43;
    // From this version an object whose client half holds its body (a local
    // player's actor) saves that body's fields after the waypoint, and says so.
    static constexpr unsigned int kuClientHalfBodyVersion = 42;
    // From this version the body's centre of mass follows, as its offset
    // from where the pose puts it.
    static constexpr unsigned int kuCentreOfMassVersion = 43;
    static constexpr unsigned int kuOldestRecordVersion = 16;
    static constexpr unsigned int kuSkinCount = 6;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;

    // Physical flags.
    static constexpr unsigned int kuShadowFlagA = 0x0001;
    static constexpr unsigned int kuStaticBody = 0x0002;
    static constexpr unsigned int kuIgnoreForPhysics = 0x0004;
    static constexpr unsigned int kuExcludeFromLinkBlocking = 0x0008;
    static constexpr unsigned int kuKeepBodyIgnored = 0x0010;
    static constexpr unsigned int kuShadowFlagB = 0x0020;
    static constexpr unsigned int kuInvisible = 0x0040;
    static constexpr unsigned int kuSkyboxObject = 0x0080;
    static constexpr unsigned int kuFlatGreyColour = 0x0100;
    static constexpr unsigned int kuBlockWaypointLinks = 0x0200;
    static constexpr unsigned int kuNoLOSOrLinkBlocking = 0x0400;
    static constexpr unsigned int kuIgnoreForLOS = 0x1000;
    static constexpr unsigned int kuBlockNavDataGeneration = 0x2000;
    static constexpr unsigned int kuAttachedWithPhysics = 0x4000;

    // State flags.
    static constexpr unsigned int kuDestructible = 0x1;
    static constexpr unsigned int kuLinksBlocked = 0x2;
    static constexpr unsigned int kuIgnoredWhileInactive = 0x4;
    static constexpr unsigned int kuHasBrain = 0x8;

    // Events: death, destruction, and the health-percent range (event
    // 15 + p stands for a fall of health to p percent).
    static constexpr int kiEventDeath = 3;
    static constexpr int kiEventDestruction = 119;
    static constexpr int kiEventFirstHealthPercent = 15;
    static constexpr int kiEventLastHealthPercent = 114;

    struct BlockedLink
    {
        unsigned short usWaypoint;
        unsigned short usLink;
        constexpr bool operator==(BlockedLink const& o) const { return usWaypoint == o.usWaypoint && usLink == o.usLink; }
    };
    struct TriggerEvent
    {
        unsigned int uID = 0;
        Tolva_Entity_StaticMessageBlock xBlock;
    };

    Tolva_ServerEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_PhysicalObject() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    // ---------------------------------------------------------------------
    // Virtual operations.
    virtual float GetHealth() const { return m_fHealth; }
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool SetProperty(unsigned int uNameHash, Tolva_Any_Type const& xValue, Tolva_Any_Type const& xArgument) override;
    virtual bool CalculateWaypointLinkBlocks();
    virtual bool GetLinkBlockingBoundingBox(Tolva_Bounding_Box& rxBox, bool bBroadPhase) const;
    virtual void UpdateWaypointLinkBlocks(bool bForceUnblock);
    virtual Tolva_Vector_3 GetPosition() const;
    virtual Tolva_Matrix_3x3 GetOrientation() const;
    virtual Tolva_Vector_3 GetLinImpulse() const;
    virtual void SetLinImpulse(Tolva_Vector_3 const& xImpulse);
    virtual Tolva_Vector_3 GetVelocity() const;
    virtual void SetLinVelocity(Tolva_Vector_3 const& xVelocity);
    virtual void GetAngVelocity(Tolva_Vector_3& rxOut) const;
    virtual void SetAngVelocity(Tolva_Vector_3 const& xVelocity);
    virtual void SetPosition(Tolva_Vector_3 const& xPosition);
    virtual void SetOrientation(Tolva_Matrix_3x3 const& xOrientation);
    virtual void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient);
    virtual void CreateAndInitialiseBrain();
    virtual void ShutdownAndDestroyBrain();
    virtual bool ShouldUpdateCurrentWaypoint() const { return false; }
    void PostLoadInitialise() override;
    virtual void PostSpawnInitialise(unsigned int, unsigned int) {}
    void PreDestructionShutdown() override;
    void Update() override;
    void ThreadedUpdate() override;
    // Stage 0 the body's handle, stage 1 its rigid body's flags and position.
    void PrefetchForUpdate(unsigned int uStage) const override;
    virtual void UpdateCurrentWaypoint();
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    virtual bool CanBeSavedToChunk() const { return true; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    virtual void MakeDead();
    virtual bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const;
    virtual void ForceUpdateMessage() {}
    virtual void OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& xOrigin, Tolva_Vector_3 const& xOffset,
                                             ApplyForceMsg_ImpulseData const& rxData, unsigned int uSenderGuid);
    virtual void ApplyImpulse(Tolva_Vector_3 const& xImpulse, bool bFlag);
    virtual void ApplyImpulse(Tolva_Vector_3 const& xImpulse, Tolva_Vector_3 const& xWorldPoint, bool bFlag);
    virtual bool IsPhysicalQuery() const { return true; }
    virtual void SendOnDestructionMessages() { SendMessagesForEvent(kiEventDestruction); }
    virtual void SendOnDeathMessages() { SendMessagesForEvent(kiEventDeath); }
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void OnStatusInitialsed(Status eStatus) override;
    void OnStatusChanged(Status eOld, Status eNew) override;
    virtual void OnHideForCutscene(bool) {}
    // A cutscene that stands in for this object hides or shows it: message
    // 182 (one byte) to the client half, then OnHideForCutscene.
    void HideForCutscene(bool bHide);
    virtual Kovo_Brain* CreateBrain();
    virtual void DestroyBrain(Kovo_Brain* pxBrain);
    virtual bool CanActivateBrain() const { return m_fHealth > 0.0f; }
    virtual void ProcessMessage_ApplyLinearImpulse(Tolva_Message const* pxMessage);

    // ---------------------------------------------------------------------
    // Flags, health, damage.
    void SetPhysicalObjectFlags(unsigned int uNewFlags);
    unsigned int GetPhysicalObjectFlags() const { return m_uPhysicalFlags; }
    void SetIgnoreForPhysicsFlag(bool b) { SetPhysicalObjectFlags(Switched(kuIgnoreForPhysics, b)); }
    void SetBlockWaypointLinksFlag(bool b) { SetPhysicalObjectFlags(Switched(kuBlockWaypointLinks, b)); }
    void SetBlockNavDataGenerationFlag(bool b) { SetPhysicalObjectFlags(Switched(kuBlockNavDataGeneration, b)); }
    void SetAttachedWithPhysicsFlag(bool b) { SetPhysicalObjectFlags(Switched(kuAttachedWithPhysics, b)); }
    unsigned int GetStateFlags() const { return m_uStateFlags; }
    void SetDestructible(bool b) { m_uStateFlags = b ? m_uStateFlags | kuDestructible : m_uStateFlags & ~kuDestructible; }
    void SetHealth(float fHealth) { m_fHealth = fHealth; }
    float GetMaxHealth() const { return m_fMaxHealth; }
    void SetMaxHealth(float fHealth) { m_fMaxHealth = fHealth; }
    void TakeDamage(float fAmount);

    // ---------------------------------------------------------------------
    // Parent links.
    bool LinkToParent(unsigned int uParentGuid, unsigned int uMarkerHash, bool bPhysical);
    bool LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset, Tolva_Quat const& xRotation, unsigned int uMarkerHash,
                      unsigned int uExtra);
    bool UnlinkFromParent();
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    unsigned int GetParentMarkerHash() const { return m_uParentMarkerHash; }
    // Whether following parents from uParentGuid reaches this object (a
    // link there would close a loop).
    bool WouldLoop(unsigned int uParentGuid) const;

    // ---------------------------------------------------------------------
    // Markers: the client half's animation answers; a client half without
    // one gives its skin's rest-pose marker carried by this object's place.
    // False for hash 0, without a client half, or for a missing marker.
    // Main thread: the client animation's bones are read as they stand.
    bool GetMarkerLocation(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    bool GetMarkerPosition(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition) const;

    // ---------------------------------------------------------------------
    // Brain.
    void SetBrainActive(bool bActive);
    void SetBrainPaused(bool bPaused);
    Kovo_Brain* GetBrain() const { return m_pxBrain; }
    // After a checkpoint load: the brain of an object whose record made it
    // active (its status is read before the brain exists, so no status
    // change reached the brain) resumes its read trees as they were, paused
    // for a frozen object; a brain switched off or saved inactive, an
    // object that may not activate its brain and an inactive one are left
    // alone. The whole
    // list in guid order through ResumeLoadedBrains.
    void ResumeLoadedBrain();
    static void ResumeLoadedBrains();

    // ---------------------------------------------------------------------
    // Body.
    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxPhysicsObject; }
    // Takes the body over (the object owns and destroys it); derived classes
    // and tests give the body this way. Every change of the body (here, and
    // its destruction at shutdown) is told to OnPhysicsObjectChanged.
    void SetPhysicsObject(Tolva_Physics_Object* pxBody);
    // Gives the body up without destroying it: the caller owns it (null
    // when there is none).
    Tolva_Physics_Object* ReleasePhysicsObject();
    void ChangePhysicsObjectType(int iBodyType, bool bKeepVelocity);
    void SetBBIndex(int iIndex);
    void ResetCollisionObject();
    void InitialisePosition(Tolva_Vector_3 const& xPosition);
    void SetOnlyCollideWithEnvironmentAndStaticObjects(bool b);
    void ForceClientUpdate();
    static bool GetEntityPositionFromPhysics(unsigned int uGuid, Tolva_Vector_3& rxOut);

    // ---------------------------------------------------------------------
    // Waypoint links.
    static void CalculateWaypointLinkBlocksForAllPhysicalObjects();
    static void InitialiseWaypointLinkBlockCalculations();
    static void ShutdownWaypointLinkBlockCalculations();
    static void AddWaypointToTest(unsigned int uWaypoint);
    static void AddLinkToBlock(unsigned int uWaypoint, unsigned int uLink);
    void TestForBlockedLinks(Tolva_Physics_Object const* pxBody);
    void BlockLinks(bool bBlock);
    bool DiscardWaypointLinkBlockInformation();
    unsigned int GetNumBlockedLinks() const { return m_uNumBlockedLinks; }
    BlockedLink const* GetBlockedLinks() const { return m_pxBlockedLinks.get(); }
    void SetBlockedLinks(unsigned int uCount, BlockedLink const* pxLinks);

    // ---------------------------------------------------------------------
    // Animation and presentation state.
    void ChangeAnim(void const* pPayload, unsigned int uSize);
    void ConvertOldAnimFlags() { m_uAnimFlags = ConvertOldAnimFlags(m_uAnimFlags); }
    static unsigned int ConvertOldAnimFlags(unsigned int uOld);
    unsigned int GetSkinID(unsigned int uIndex) const { return uIndex < kuSkinCount ? m_auSkinIDs[uIndex] : 0u; }
    void SetSkinID(unsigned int uIndex, unsigned int uSkin)
    {
        if (uIndex < kuSkinCount)
            m_auSkinIDs[uIndex] = uSkin;
    }
    unsigned int GetAnimHash() const { return m_uAnimHash; }
    void SetAnimHash(unsigned int uHash) { m_uAnimHash = uHash; }
    void SetAnimTime(float fTime) { m_fAnimTime = fTime; }
    unsigned int GetAnimFlags() const { return m_uAnimFlags; }
    float GetAnimTime() const { return m_fAnimTime; }
    float GetAnimEndTime() const { return m_fAnimEndTime; }
    int GetCollisionObjectIndex() const { return m_iCollisionObjectIndex; }
    short GetTextureAnimSpeed() const { return m_sTextureAnimSpeed; }
    unsigned char GetTextureAnimSequence() const { return m_ucTextureAnimSequence; }
    unsigned char GetSkyboxOrder() const { return m_ucSkyboxOrder; }
    void SetSkyboxOrder(unsigned char uc) { m_ucSkyboxOrder = uc; }
    unsigned int GetCurrentWaypoint() const { return m_uCurrentWaypoint; }
    void SetCurrentWaypoint(unsigned int uWaypoint) { m_uCurrentWaypoint = uWaypoint; }
    int GetNumTriggerEvents() const { return m_iNumTriggerEvents; }
    TriggerEvent const* GetTriggerEvents() const { return m_pxTriggerEvents.get(); }
    void SetTriggerEvents(int iCount, TriggerEvent const* pxEvents);
    Tolva_Message const* GetStoredMessage() const { return m_pxStoredMessage; }

    // The body's fields a record carries after the waypoint.
    struct SavedBodyTail
    {
        Tolva_Matrix_3x3 xRows;
        Tolva_Vector_3 xStepLinear;
        Tolva_Vector_3 xStepAngular;
        float fStillTime = 0.0f;
        bool bStill = false;
        int iAxis = -1;
        unsigned int uContactFlags = 0;
        unsigned int uIgnoreSettings = 0;
        int iOrderNumber = -1;
        int iListPlace = -1;
        Tolva_Vector_3 xPreviousCentre;
        Tolva_Matrix_3x3 xWorldInvInertia;
        int iBodyType = -1;
        bool bClientHalfBody = false;
        bool bCentre = false;
        Tolva_Vector_3 xCentreOffset;
        // The record's position, which the centre is taken with.
        Tolva_Vector_3 xPosition;
    };
    // The body a record was saved with when it was its client half's: given
    // once to the body that half makes (its stillness,
    // contact flags, ignore settings, order and list place, step history),
    // after its pose is set. False when there is none to give.
    bool GiveSavedBodyTo(Tolva_Physics_Object& rxBody);
    bool HasSavedBodyForClientHalf() const { return m_pxBodyTailForClientHalf != nullptr; }
    // The read record's centre of mass and step history once more, for an owner that sets its body up
    // again after the read (an actor's handler configures its body anew as
    // the actor finishes loading, which puts the centre back from the
    // position and starts the step history afresh). Once; false when the
    // record carried none for the object's own body.
    bool TakeReadBodyAgain();

    static Tolva_EntityHashTable<Tolva_ServerEntity_PhysicalObject> s_xList;

    // The seams through which the entity system and the look-at triggers
    // reach physical objects (position, health, orientation, a trigger's
    // parent pose); installed when the class registers.
    static void InstallEntitySystemAnswers();

protected:
    // A derived class's own brain interface, owned from here on (the one
    // held before is deleted); ShutdownAndDestroyBrain deletes it.
    void SetBrainInterface(Tolva_PhysicalObject_BrainInterface* pxInterface);
    Tolva_PhysicalObject_BrainInterface* GetBrainInterface() const { return m_pxBrainInterface; }
    unsigned int Switched(unsigned int uFlag, bool bOn) const { return bOn ? m_uPhysicalFlags | uFlag : m_uPhysicalFlags & ~uFlag; }
    void SetPhysicalFlagsDirect(unsigned int uFlags) { m_uPhysicalFlags = uFlags; }
    void SendHealthPercentEvents(float fBefore, float fAfter);
    void SendToClient(unsigned short usMsgID, void const* pPayload, unsigned int uSize, bool bFlagged) const;
    void ForwardToClient(Tolva_Message const* pxMessage, bool bFlagged) const;
    void SpawnOutOfPlay(bool bDead) const;
    // The body whose fields a save writes after the waypoint: the object's
    // own, or (a derived class's answer) the one its client half holds.
    virtual Tolva_Physics_Object const* GetBodyToSave() const { return m_pxPhysicsObject; }

private:
    bool ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    // The steps of ReadRecordFields: the brain's record, the trigger events.
    bool ReadRecordBrain(Tolva_RecordReader& rxIn);
    bool ReadRecordTriggerEvents(Tolva_RecordReader& rxIn, unsigned int uVersion);
    // The messages HandleMessage answers in more than a line.
    void ProcessMessage_TextureAnimation(Tolva_Message const* pxMessage);
    void ProcessMessage_TemplateData(Tolva_Message const* pxMessage);
    void ProcessMessage_TriggerEvent(Tolva_Message const* pxMessage);
    void ProcessMessage_LinkWithOffset(Tolva_Message const* pxMessage);
    void ProcessMessage_Teleport(Tolva_Message const* pxMessage);

    // After the body was replaced or destroyed (GetPhysicsObject is the new
    // one, or null): a derived class that keeps the body's address follows.
    virtual void OnPhysicsObjectChanged() {}

    // The fields every frame's Update reads come first, right after the
    // entity's own 64 bytes: one cache line of a line-aligned object.
    Tolva_Physics_Object* m_pxPhysicsObject = nullptr;
    unsigned int m_uPhysicalFlags = 0;
    unsigned int m_uAnimHash = 0;
    float m_fAnimTime = 0.0f;
    float m_fHealth = 1.0f;
    unsigned int m_uParentGuid = 999;
    int m_iNumTriggerEvents = 0;
    std::unique_ptr<TriggerEvent[]> m_pxTriggerEvents;
    unsigned int m_auSkinIDs[kuSkinCount] = {};
    unsigned int m_uAnimFlags = 0x10000;
    float m_fAnimEndTime = 1.0f;
    float m_fMaxHealth = 1.0f;
    int m_iCollisionObjectIndex = -1;
    unsigned int m_uParentMarkerHash = 0;
    int m_iSavedBodyType = 2;
    short m_sTextureAnimSpeed = 100;
    unsigned char m_ucTextureAnimSequence = 0;
    unsigned char m_ucSkyboxOrder = 0;
    unsigned int m_uNumBlockedLinks = 0;
    std::unique_ptr<BlockedLink[]> m_pxBlockedLinks;
    unsigned int m_uStateFlags = 0;
    Tolva_PhysicalObject_BrainInterface* m_pxBrainInterface = nullptr;
    Kovo_Brain* m_pxBrain = nullptr;
    Tolva_Message* m_pxStoredMessage = nullptr;
    unsigned int m_uCurrentWaypoint = kuNoWaypoint;

    // The orientation and velocities the last record read gave the body, as
    // stored, and the body's own right after. While the body keeps them a
    // save writes them as stored: a quaternion turned into a matrix and back,
    // or a velocity per second turned into one per step and back, comes out
    // a unit in the last place off, so a restored save would drift at every
    // save.
    struct RestoredMotion
    {
        bool bValid = false;
        Tolva_Quat xStoredRotation;
        Tolva_Vector_3 xStoredLinVelocity;
        Tolva_Vector_3 xStoredAngVelocity;
        Tolva_Matrix_3x3 xBodyOrientation;
        Tolva_Vector_3 xBodyLinVelocity;
        Tolva_Vector_3 xBodyAngVelocity;
    };
    void RememberRestoredMotion(Tolva_Quat const& xStoredRotation, Tolva_Vector_3 const& xStoredLinVelocity,
                                Tolva_Vector_3 const& xStoredAngVelocity);
    // The orientation (unit quaternion) and the body's velocities a save
    // writes.
    void GetMotionToSave(Tolva_Quat& rxRotation, Tolva_Vector_3& rxLinVelocity, Tolva_Vector_3& rxAngVelocity) const;
    RestoredMotion m_xRestoredMotion;
    std::unique_ptr<SavedBodyTail> m_pxBodyTailForClientHalf;
    std::unique_ptr<SavedBodyTail> m_pxReadBodyTail;
    // The orientation a version-36 record restores from its rows and quaternion.
    Tolva_Matrix_3x3 ExactOrientation(Tolva_Matrix_3x3 const& rxRows, Tolva_Quat const& rxRotation) const;
};
