#pragma once
// Tolva_ServerEntity_Container (class 83): the authoritative half of a
// container. It owns which container it is, where it is, its input state
// (1 to 8 hashes), the server tree of parts (Tolva_ServerContainerInstance),
// the waypoint links its parts block, its damage and health handling, the
// physics constraints attached to it and a lifetime. The client half
// (Tolva_ClientEntity_Container, same guid) is looked up by guid.
//
// The game derives its own container entity from this class and registers
// its factory with the container registry in place of this one.
//
// Record (version 12; older versions 0-11 read, newer ones left unread):
// i32 version; the server record; u32 container hash; position; quaternion
// (x, y, z, w); u32 n and n input hashes (v6+; v1-5 one hash); (v2-3 i32 m
// and m dropped pose pairs); (v10+) the waypoint-link list; (v3+) the tree;
// (v5+) u32 k and k dropped u16 pairs; (v7+) effect collision plane normal
// and point; (v8+) bool has brain and the brain's record; (v9+) bool
// externally controlled; (v11+) bools shadows off, cascaded shadows off;
// (v12+) light-volume plane normal and point, box, i32 kind. Counts are
// checked against the bytes left.
//
// Flags (u16): 0 create message sent, 1 always updates its clients, 2
// physics awake, 3 pending velocity consumed, 4 damageable (cached), 5 the
// cached answer is valid, 6 has a brain, 7 externally controlled, 8 the tree
// holds health parts, 9 shadows off, 10 cascaded shadows off, 11 / 12
// requests to switch server updates on / off.
//
// Damage: damage on a part goes to the health of its collection (or the
// nearest collection above with one); when the new percentage crosses a
// damage-override threshold, the collection changes state at once, its
// events run this frame and, for breakable parts that absorb less than all
// of it, the damage passes on to the child nearest the damage position.
// Non-finite damage is refused.
//
// Messages to the client half: the create message (169, header and the
// shared 16 KiB create stream; a tree whose records do not fit sends none)
// and the client updates sized by the parts holding stored poses: 168 (no
// pose), 209 (one), 210 (up to twelve, the newest first). Without heartbeats
// a container sent in the periodic list's slow mode leaves it after three
// updates following a state change.
//
// Brain: a container driven by behaviour trees or gamescenes owns a
// Kovo_Brain on its own Tolva_Container_BrainInterface. The brain follows
// the entity's activation (messages 3 / 4), is asked for properties first,
// takes the behaviour-framework messages and reads and writes its record
// inside the entity's; while it keeps the container on a gamescene the
// client update is 211 (the container's own pose), whatever parts hold
// stored poses.
//
// Physics: ThreadedUpdate gathers the client half's bodies every frame (in
// block-id order, so any worker gives the same records and cull list); a
// pending velocity waits for the client's first bodies and is freed by the
// Update after they took it.
//
// Threads: main thread, but for ThreadedUpdate (any thread of the threaded
// entity update). It writes only this entity's counters, flags and stored
// poses; a change of the shared server update list it finds needed is
// queued with the container system, which applies the queue on the main
// thread in guid order.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainer_WaypointLinks.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"

#include <memory>
#include <set>

class Kovo_Brain;
class Tolva_Container_BrainInterface;
class Tolva_ContainerStateMachine;

struct Tolva_Container_ApplyDamageInput
{
    float m_fDamage = 0.0f;
    Tolva_Vector_3 m_xPosition;
};

struct Tolva_Container_ApplyDamageOutput
{
    float m_fHealthBefore = 0.0f;
    float m_fHealthAfter = 0.0f;
    float m_fHealthPercentBefore = 0.0f;
    float m_fHealthPercentAfter = 0.0f;
    bool m_bFoundHealth = false;
    bool m_bHealthChanged = false;
    bool m_bStateChanged = false;
};

// Message 208: a health part's new value for the client half.
struct Tolva_Message_Container_Health
{
    unsigned int uUniqueID = 0;
    float fHealth = 0.0f;
    unsigned char ucResetPhysics = 0;
    unsigned char ucClearOverrides = 0;
};

// Gathers the client meshes within reach of a radial push that can take
// damage: one entry per collection (the nearest of its meshes), at most 32.
class Tolva_Container_ClientFunctor_FindDamageableMeshes : public Tolva_Container_ClientFunctor_Const
{
public:
    static constexpr unsigned int kuMaxEntries = 32;

    Tolva_Container_ClientFunctor_FindDamageableMeshes(Tolva_Vector_3 const& rxOrigin, int iBodyHandle, float fRadius)
        : m_rxOrigin(rxOrigin), m_iBodyHandle(iBodyHandle), m_fRadius(fRadius)
    {
    }
    void GetTraversalFlags(Tolva_ContainerTraversalFlags& rxFlags) const override;
    void Process(Tolva_ClientContainerInstance const& rxInstance) override;

    unsigned int GetCount() const { return m_uCount; }
    float GetDistance(unsigned int uIndex) const { return m_afDistances[uIndex]; }
    unsigned int GetUniqueID(unsigned int uIndex) const { return m_auUniqueIDs[uIndex]; }

private:
    Tolva_Vector_3 const& m_rxOrigin;
    int m_iBodyHandle;
    float m_fRadius;
    unsigned int m_uCount = 0;
    float m_afDistances[kuMaxEntries] = {};
    unsigned int m_auUniqueIDs[kuMaxEntries] = {};
};

class ApplyForceMsg_ImpulseData;
class Tolva_Bounding_Box;
class Tolva_ClientEntity_Container;
class Tolva_Physics_Object;

class Tolva_ServerEntity_Container : public Tolva_Entity_Server,
                                     public Tolva_ServerContainerInstance_Owner,
                                     public Tolva_ServerContainer_WaypointLinks
{
public:
    static constexpr unsigned short kusClassID = 83;
    static constexpr int kiRecordVersion = 12;
    static constexpr int kiEventOnDestruction = 119;
    static constexpr int kiEventHealthPercent0 = 15;
    static constexpr int kiEventHealthPercent100 = 114;
    // The name hash of "collisioneffect": the blueprint type of collision
    // effects, and the parameter by which a mesh's blueprint names one.
    static constexpr unsigned int kuCollisionEffectHash = 0xA3D05343u;

    enum : unsigned short
    {
        kusMsgDestroy = 2,
        kusMsgNothing = 61,
        kusMsgRestoreHealth = 104,
        kusMsgChangeState = 106,
        kusMsgChangeStateExtended = 110,
        kusMsgChangeStateMultiple = 120,
        kusMsgWakeUpPhysics = 161,
        kusMsgHealth = 208,
        kusMsgExternalOn = 213,
        kusMsgExternalOff = 214,
        kusMsgForceOff = 226,
        kusMsgRequestCreate = 173,
        kusMsgTeleport = 197,
        kusMsgApplyForceLinear = 116,
    };
    enum : unsigned short
    {
        kuFlagCreateSent = 1u << 0,
        kuFlagAlwaysUpdateClient = 1u << 1,
        kuFlagPhysicsAwake = 1u << 2,
        kuFlagPendingVelocityUsed = 1u << 3,
        kuFlagDamageable = 1u << 4,
        kuFlagDamageableValid = 1u << 5,
        kuFlagHasBrain = 1u << 6,
        kuFlagExternallyControlled = 1u << 7,
        kuFlagHasHealth = 1u << 8,
        kuFlagNoShadows = 1u << 9,
        kuFlagNoCSMShadows = 1u << 10,
        kuFlagRequestUpdates = 1u << 11,
        kuFlagRequestNoUpdates = 1u << 12,
        // A wake-up still owed to bodies the client half makes later.
        kuFlagWakeWaiting = 1u << 13,
    };

    explicit Tolva_ServerEntity_Container(unsigned int uGuid = 999);
    ~Tolva_ServerEntity_Container() override;

    // Through the container registry (the registered class is built).
    static Tolva_ServerEntity_Container* Create(unsigned int uGuid);
    static Tolva_ServerEntity_Container* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // A container spawned at run time (server only: null without a server
    // message handler or when the registry makes none): a run-time guid,
    // initialised at once, its create message sent to every client.
    static Tolva_ServerEntity_Container* Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    // The same from a part's pose and velocities (an attachment set loose
    // as a container of its own): the velocities wait, as the pending
    // velocity, for the client half's first bodies.
    static Tolva_ServerEntity_Container* Create(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                Tolva_Container_PosOrientVel const& rxPosOrientVel);
    // Both halves of class 83 go by one name.
    static constexpr char const* kszClassName = "TolvaEntityClass_Container";
    // Registers class 83's server half with the entity class registry (the
    // container registry's default factory is this class's, which a game's
    // registration replaces).
    static void RegisterClass();
    // What container parts and events ask of server containers
    // (Tolva_ContainerServerSeam): finding one by guid, a part's position,
    // damage, restores, overrides, events, a two-body part's joint frames
    // and a force part's push on one of the container's bodies; and the
    // container system's calls (registered events, culled parts forced off,
    // queued update-list requests).
    static void InstallServerSeam();
    static Tolva_ServerEntity_Container* CreateThis(unsigned int uGuid) { return new Tolva_ServerEntity_Container(uGuid); }

    void PostLoadInitialise() override;
    // The brain goes first (its trees may still reach the tree), then the tree.
    void PreDestructionShutdown() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    // Passed on to the brain; a container without one takes nothing from it.
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // The brain is activated after the entity and deactivated before it.
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void OnEntityActivateMessage() override;
    void OnEntityDeactivateMessage() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Nothing while the entity is not active; a create stream that cannot
    // hold the tree's records sends nothing (a short one would put the
    // client's parts in the wrong states).
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    // The 52-byte header, then the records (refused: the position goes back
    // to where it was).
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    // The shared container create stream, rewound.
    Tolva_Chunk_Memory_Stream& AcquireCreateStream() const override;
    // The game's own create-message data, written between the shared-mesh
    // and the override records.
    virtual void FillCreateMessageProjectData(Tolva_Container_Create_Stream& rxStream) const { (void)rxStream; }
    // The client update this entity sends now: 211 while its brain keeps it
    // on a gamescene, else 168, 209 or 210.
    unsigned short GetClientUpdateMessageID(unsigned int& ruSize) const;
    unsigned int GetGatheringFrame() const { return m_uGatheringFrame; }
    // A record's gathering not yet placed on a frame (see ReadRecord).
    bool IsRecordGatheringUnplaced() const { return m_bGatheringFromRecord; }

    // Tolva_ServerContainerInstance_Owner.
    unsigned int GetOwnerGuid() const override { return GetGuid(); }
    bool IsOwnerActive() const override { return IsEntityActive(); }
    void BlockLinkForInstance(unsigned int uUniqueID, Tolva_Container const& rxDefinition, bool bBlock) override
    {
        Tolva_ServerContainer_WaypointLinks::BlockLinkForInstance(uUniqueID, rxDefinition, bBlock);
    }
    void CalculateLinkToBlock(unsigned int uUniqueID, Tolva_Container const& rxDefinition) override
    {
        Tolva_ServerContainer_WaypointLinks::CalculateLinkToBlock(GetGuid(), uUniqueID, rxDefinition);
    }
    // The entity, its root collection, a unique id and a finished mesh
    // animation, made once while the collection is empty.
    void InitialiseEventContext() override;
    // The events the tree's collections registered for this update (the
    // container system calls it for active containers).
    void HandleEvents();
    // Event 119's messages alone (message 2 and the lifetime send them
    // before destroying the container).
    void SendOnDestructionMessages() { SendMessagesForEvent(kiEventOnDestruction); }
    Tolva_EventContextCollection const& GetEventContexts() const { return m_xEventContexts; }

    // Brain. CreateBrain makes the brain interface (kept by the entity) and
    // a framework brain on it; a game's container makes its own brain kind.
    // DestroyBrain deletes what CreateBrain made.
    virtual Kovo_Brain* CreateBrain();
    virtual void DestroyBrain(Kovo_Brain* pxBrain);
    // A brain that exists is kept (flag bit 6 set again).
    virtual void CreateAndInitialiseBrain();
    // A class with its own DestroyBrain releases its brain here (normally
    // from PreDestructionShutdown) or in its own destructor: by the time
    // this class's destructor runs, only its own plain delete is left.
    virtual void ShutdownAndDestroyBrain();
    // Messages 3 / 4 and 42 (8 bytes, byte 4 the switch), delivered at once.
    void SetBrainActive(bool bActive);
    void SetBrainPaused(bool bPaused);
    Kovo_Brain* GetBrain() const { return m_pxBrain; }
    Tolva_Container_BrainInterface* GetBrainInterface() const { return m_pxBrainInterface.get(); }

    // Called before and after every change of the tree's state (the base
    // re-initialises the attached constraints afterwards).
    virtual void PreStateChange() {}
    virtual void PostStateChange() { InitialiseConstraints(); }
    virtual bool ApplyDamageFromMsg(unsigned int uUniqueID, float fDamage, Tolva_Vector_3 const& rxOrigin, unsigned int uSourceGuid,
                                    bool bSendMessage);

    // A radial push: damage by distance on every damageable mesh within the
    // impulse's outer reach, then the impulse on the client half's dynamic
    // bodies (only the body of that rigid-body instance handle, or all for
    // -1). A damage call that fails stops it before the push.
    virtual void OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection,
                                             Tolva_Vector_3 const& rxOffset, ApplyForceMsg_ImpulseData const& rxData, unsigned int uSourceGuid,
                                             int iBodyHandle);

    // Message 116 (offset, source guid, impulse blueprint, yaw, pitch; 28
    // bytes): from source 999 a push along yaw and pitch from one unit
    // behind the container, else from the source's position (or the
    // sender's). A short payload or non-finite fields push nothing.
    virtual void ProcessMessage_ApplyLinearImpulse(Tolva_Message const* pxMessage);

    // State.
    void ChangeState(Tolva_Container_InputState const& rxState, bool bSendImmediately);
    void OverrideInputState(unsigned int uUniqueID, Tolva_Container_InputState const& rxOverride, bool bHeld);
    bool ForceOff(unsigned int uUniqueID, bool bSendMessage);
    void SetExternallyControlled(bool bOn);
    // Clears bits of the flag word (a prop its owner keeps out of damage).
    void ClearFlags(unsigned short usMask) { m_usFlags = static_cast<unsigned short>(m_usFlags & ~usMask); }
    // On: an input count above 0 with a hash that is neither 0 nor "off".
    bool IsOn() const;
    void SetLifetime(float fSeconds);
    float GetLifetime() const { return m_fLifetime; }

    // The tree.
    void CreateInstance(bool bApplyState);
    void DestroyInstance();
    void AdjustNumberOfInputStates();
    Tolva_ServerContainerInstance* FindFromUniqueID(unsigned int uUniqueID) const;
    Tolva_ServerContainerInstance* GetRoot() const { return m_pxRoot; }
    Tolva_ContainerStateMachine const* GetContainerStateMachine() const;

    // Damage and health.
    bool ApplyDamage(Tolva_Container_ApplyDamageOutput& rxOutput, Tolva_Container_ApplyDamageInput const& rxInput, unsigned int uUniqueID,
                     bool bSendMessage, Tolva_Container_ServerFunctor_NonConst* pxPre = nullptr,
                     Tolva_Container_ServerFunctor_NonConst* pxChange = nullptr, Tolva_Container_ServerFunctor_NonConst* pxPost = nullptr);
    void RestoreHealth(Tolva_Message const* pxMessage);
    void RestoreHealth(unsigned int uUniqueID, bool bResetPhysics, bool bClearOverrides);
    bool IsDamageable();
    bool IsDamageable(unsigned int uUniqueID);
    Tolva_ServerContainerInstance_Health* GetHealthInstance(unsigned int uUniqueID, bool* pbDamageable);
    float GetHealth(unsigned int uUniqueID);
    float GetMaxHealth(unsigned int uUniqueID);
    float GetHealthPercent(unsigned int uUniqueID);
    void SendOnHealthPercentMessages(float fPercentBefore, float fPercentAfter);

    // Physics constraint entities attached to the container.
    void AddConstraint(unsigned int uGuid);
    void InitialiseConstraints();
    // Physics gathering: the client half's bodies, in block order, stored
    // into the server parts (once a frame unless forced); bodies below the
    // kill plane go to the system's cull list.
    void UpdateDynamicPhysicsData(bool bForce);
    // The animation times the server meshes keep, taken from the client
    // half's models (run before the record is written). Only the stored
    // copies change, so the entity itself does not.
    void UpdateStoredAnimTimerData() const;
    // The constraint parts' health and joint frames, taken from the client
    // half's parts (run before the record is written and before the client
    // half goes with a deactivation).
    void UpdateStoredConstraintData() const;
    // Every dynamic body not ignored. The request also stays with the
    // container for bodies the client half makes later (a container just
    // spawned has none yet), until physics gathering finds registered ones.
    void WakeUpPhysics();
    // The bodies of one collection of the client half (and those below it);
    // the awake flag says whether one woke.
    void WakeUpPhysics(unsigned int uUniqueID);
    // Gathers physics. The server update list is never changed here, on
    // whichever thread the slice runs: a change is only requested.
    void ThreadedUpdate() override;
    // Whether the entity needs the server update list. A class that decides
    // otherwise changes it through ChangeUpdateableStatus too.
    virtual void RefreshUpdateableStatus();
    // Asks for the change, to be applied on the main thread: by the
    // container's own Update when it is on the list, and in any case by the
    // next container system update (Tolva_Container_System, by guid).
    void SetNeverUpdatesRequest(bool bNeverUpdate);
    unsigned int GetNumLiveBodies() const { return m_uNumLiveBodies; }

    // A velocity for the client's bodies when they are next made.
    void SetPendingVelocity(Tolva_Vector_3 const& rxLinear, Tolva_Vector_3 const& rxAngular);
    bool HasPendingVelocity() const { return m_pxPendingVelocity != nullptr; }
    // The client half took the pending velocity: freed at the next Update.
    void OnPendingVelocityUsed() { SetFlag(kuFlagPendingVelocityUsed, true); }
    bool GetStoredPhysicsVelocity(unsigned int uUniqueID, Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular, bool bUsePending) const;
    // The pose and velocities the server keeps for a part; a dynamic mesh
    // that moves with its collection's body (no physics block of its own)
    // answers its collection's. Null when neither holds any.
    Tolva_Container_PosOrientVel const* GetStoredPhysicsData(unsigned int uUniqueID) const;

    // Part physics, by unique id. The live body is the client half's body
    // for the part (none for the id 0xFFFFFFFF, while the container is off
    // or without a client half); without one the part's stored data
    // answers, and without that the container's own placement or a neutral
    // value. Handles are rigid-body instance handles (-1: none).
    Tolva_Physics_Object* GetPhysicsObject(unsigned int uUniqueID) const;
    Tolva_Vector_3 GetPosition(unsigned int uUniqueID) const;
    // False only when neither a body nor stored data exists.
    bool GetPosition(unsigned int uUniqueID, Tolva_Vector_3& rxPosition) const;
    Tolva_Quat GetOrientationQuat(unsigned int uUniqueID) const;
    // Identity without a body.
    Tolva_Matrix_3x3 GetOrientation(unsigned int uUniqueID) const;
    Tolva_Vector_3 GetCentreOfMass(unsigned int uUniqueID) const;
    // The body's velocity over its last move; zero without a body.
    Tolva_Vector_3 GetImpulse(unsigned int uUniqueID) const;
    // As the impulse, else the stored linear velocity.
    Tolva_Vector_3 GetVelocity(unsigned int uUniqueID) const;
    void GetAngVelocity(unsigned int uUniqueID, Tolva_Vector_3& rxAngular) const;
    // True without a body.
    bool IsPhysicsObjectIgnored(unsigned int uUniqueID) const;
    int GetPhysicsObjectHandle(unsigned int uUniqueID) const;
    // Without a body 0 when bZeroForUnmoved, else 1.
    float GetInvMass(unsigned int uUniqueID, bool bZeroForUnmoved) const;
    // The body's broadphase box; a box of zeros without one.
    void GetBoundingBox(unsigned int uUniqueID, Tolva_Bounding_Box& rxBox) const;
    // A marker of the part in world space: the client half's model first,
    // else the marker of the rest pose of the part's skin placed at the
    // part's pose. False for the id 0xFFFFFFFF, marker 0, or when neither
    // finds it.
    bool GetMarkerLocation(unsigned int uUniqueID, unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    // A world pose in the frame of the part's model on the client half;
    // false without that model.
    bool ConvertToObjectSpace(unsigned int uUniqueID, Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                              Tolva_Vector_3& rxLocalPosition, Tolva_Quat& rxLocalOrientation) const;
    // Every body of the client half's physics blocks stops colliding with
    // the body of that handle (a container let go by its carrier); the
    // handle is kept, so bodies made later ignore it too.
    void SetPhysicsHandleToIgnore(int iHandle);
    int GetPhysicsHandleToIgnore() const { return m_iPhysicsHandleToIgnore; }
    // The client half has registered a new body with a physics block: it
    // takes the kept ignore handle and a wake-up still owed (main thread).
    void OnClientBodyRegistered(Tolva_Physics_Object& rxBody);
    // The first or the last dynamic, not ignored body of a mesh group in
    // mesh order; -1 without a client half or such a body.
    int GetDynamicPhysicsObjectHandleForMeshGroup(unsigned int uMeshGroup, bool bFirst) const;
    // The container's position (the stored part poses are not averaged).
    Tolva_Vector_3 const& GetAveragePhysicsPosition() const { return m_xPosition; }
    // The client half's root while the container is on, else null.
    Tolva_ClientContainerInstance* GetClientInstance() const;
    // A blueprint part of that type: from the definition, else from the
    // client half's root collection. Null when there is none.
    Tolva_Container const* FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const;
    // The collision-effect blueprint for a hit on the body of that handle:
    // the one the hit mesh names, else the container's collision-effect
    // blueprint part's; 0 when neither names one.
    unsigned int FindCFXBlueprintHash(int iBodyHandle, bool bFromDefinition) const;

    // The brain answers first when it has one. Then position 0x02A6AF24,
    // orientation 0x359CD9F5, minus the second column
    // 0x288598AB, first column 0x8EECF456, third column 0xEDF9833F; the rest
    // as any entity.
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;

    // Moving the container. A teleport does not move the client half by
    // itself (the message does); the gamescene setters move it at once and
    // ignore moves too small to matter.
    virtual void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bSend);
    virtual void SetPositionFromGS2(Tolva_Vector_3 const& rxPosition);
    virtual void SetOrientationFromGS2(Tolva_Matrix_3x3 const& rxOrientation);
    // Message 197: position and quaternion (28 bytes).
    void SendTeleportMessage(bool bSendWhole) const;

    unsigned int GetContainerHash() const { return m_uContainerHash; }
    void SetContainerHash(unsigned int uHash) { m_uContainerHash = uHash; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Quat const& GetOrientation() const { return m_xOrientation; }
    void SetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation)
    {
        m_xPosition = rxPosition;
        m_xOrientation = rxOrientation;
    }
    Tolva_Container_InputState const& GetInputState() const { return m_xInputState; }
    unsigned short GetFlags() const { return m_usFlags; }
    unsigned int GetNumForcedOff() const { return m_uNumForcedOff; }
    // The parts of the whole tree now forced off (the count above only
    // grows; a rebuilt tree starts with none forced off).
    unsigned int CalculateNumForcedOffInstanceParam() const;
    int GetClientUpdateCountdown() const { return m_iClientUpdateCountdown; }
    unsigned int GetNumFloatParams() const { return m_uNumFloatParams; }
    std::set<unsigned int> const& GetConstraints() const { return m_xConstraints; }
    Tolva_ServerContainerInstance_Interface& GetInstanceInterface() { return m_xInterface; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_Container> s_xList;

protected:
    // On the list when needed, off it when not: at once on the activity
    // thread outside the threaded update, otherwise as a request.
    void ChangeUpdateableStatus(bool bNeedsUpdate);

private:
    void SetFlag(unsigned short usFlag, bool bSet) { m_usFlags = bSet ? (m_usFlags | usFlag) : (m_usFlags & ~usFlag); }
    // The requested update-list change, if any (main thread).
    void ApplyUpdateableRequest();
    // The brain's release in the destructor, without virtual calls (they
    // would reach this class's versions anyway).
    void ReleaseBrainOnDestruction();
    void SendToClient(unsigned short usMsgID, void const* pPayload, unsigned int uSize, bool bWhole) const;
    void SendHealth(unsigned int uUniqueID, float fHealth, bool bResetPhysics, bool bClearOverrides, bool bWhole) const;
    void PassDamageOn(Tolva_ServerContainerInstance_Collection& rxCollection, Tolva_Container_ApplyDamageInput const& rxInput,
                      bool bSendMessage, Tolva_Container_ServerFunctor_NonConst* pxPre, Tolva_Container_ServerFunctor_NonConst* pxChange,
                      Tolva_Container_ServerFunctor_NonConst* pxPost);
    static Tolva_ServerEntity_Container* CreateAtRunTime(unsigned int uContainerHash, Tolva_Container_InputState const& rxState,
                                                         Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation,
                                                         Tolva_Container_PosOrientVel const* pxVelocities);
    bool ReadRecord(Tolva_Chunk_Stream& rxStream, int iVersion);
    // What a record brought back counts as the gathering of the frame the
    // container enters the world in: placed at the post-load step (the
    // loader's thread may read the record, and the frame number is the main
    // thread's), or as it is read in a restore (main thread, no post-load
    // step). KeepRecordGathering marks it for placing (and places it in a
    // restore).
    void KeepRecordGathering();
    void PlaceRecordGathering();
    void RefreshRootEventContext();
    bool WriteCreateMessage(Tolva_Container_Create_Stream& rxStream) const;
    void FillClientUpdate(Tolva_Message& rxMessage) const;
    void CountDownClientUpdates();

    unsigned int m_uContainerHash = 0;
    Tolva_Vector_3 m_xPosition;
    Tolva_Quat m_xOrientation;
    std::unique_ptr<Tolva_Container_BrainInterface> m_pxBrainInterface;
    Kovo_Brain* m_pxBrain = nullptr;
    unsigned short m_usFlags = 0;
    Tolva_Container_InputState m_xInputState;
    int m_iClientUpdateCountdown = 0;
    unsigned int m_uGatheringFrame = 0;
    // The record's gathering waits for its frame (ReadRecord).
    bool m_bGatheringFromRecord = false;
    unsigned int m_uNumLiveBodies = 0;
    // Set while this entity's ThreadedUpdate runs, by the thread running it.
    bool m_bInThreadedUpdate = false;
    // The rigid-body instance handle every body of the client half ignores
    // (-1: none); bodies made later take it when they are registered.
    int m_iPhysicsHandleToIgnore = -1;
    struct PendingVelocity
    {
        Tolva_Vector_3 xLinear;
        Tolva_Vector_3 xAngular;
    };
    std::unique_ptr<PendingVelocity> m_pxPendingVelocity;
    Tolva_ServerContainerInstance_Interface m_xInterface;
    Tolva_ServerContainerInstance* m_pxRoot = nullptr;
    unsigned int m_uNumFloatParams = 0;
    unsigned int m_uNumForcedOff = 0;
    float m_fLifetime = -1.0f;
    Tolva_Vector_3 m_xEffectPlaneNormal{0.0f, -1.0f, 0.0f};
    Tolva_Vector_3 m_xEffectPlanePoint;
    Tolva_Vector_3 m_xLightPlaneNormal{0.0f, -1.0f, 0.0f};
    Tolva_Vector_3 m_xLightPlanePoint;
    Tolva_Volume_Cuboid m_xLightBox;
    int m_iLightVolumeKind = 0;
    Tolva_EventContextCollection m_xEventContexts;
    std::set<unsigned int> m_xConstraints;
};
