#pragma once
// Kovo_Brain: the AI brain of an entity. A brain runs a stack of runtime
// behaviour trees for its owner: the top tree is the one that updates; a
// tree pushed over it pauses it, and when the top tree finishes it is popped
// and destroyed and the one below resumes. Nodes live in the brain's own
// size-class pools (128, 256 and 1024 bytes); a brain kind says which node
// types it builds through GetBehaviourSize (0: unknown) and
// CreateBehaviourHere (placement construction into a block). A node larger
// than the large block comes from the general heap, and a brain kind may hold
// a node of its own (HoldsBehaviourType: storage it keeps, one node at a
// time); DestroyBehaviour gives each back the way it came.
//
//   Kovo_Behaviour* pxNode = rxBrain.CreateBehaviour(uType);   // null: unknown type or no block
//   rxBrain.DestroyBehaviour(pxNode);                         // pxNode is null afterwards
//   rxBrain.CreateAndPushBehaviourTree(uTreeHash, true);      // the tree asset's runtime tree on top
//
// Life: constructed over its owner's interface (kept, not owned);
// Initialise joins the brain storage (threaded updates); messages 3 and 4
// activate and deactivate it (OnActivate registers its behaviour update with
// the framework's scheduler, every 0.1 s); Shutdown destroys its trees and
// leaves the storage.
//
// Messages: DoHandleMessage runs HandleMessage at once, unless the brain is
// already handling a message or updating its trees: then a copy is kept and
// delivered afterwards, in arrival order. A handler that keeps sending to
// its own brain is cut off after kuMaxMessageFlushRounds rounds; the rest
// waits for the next delivery or update.
//
// Requests that set the owner's velocity or orientation carry SetParams
// {override, context}: without override a request applies only when
// IsPosAndOriContextHigherPriority(current context, request context) allows
// it, and the brain then keeps the request's context.
//
// Record (WriteToChunkStream), version 2: u32 version, u32 brain flags, u32
// position-and-orientation context, u32 look context, u32 gamescene actor
// count, u32 physics-type stack depth and the types (i32), u32 initial
// gamescene guid, u32 initial tree hash, i32 busy count, the animation
// template played (version 3: u32 template id, f32 seconds since it
// started, vector end position, quaternion end orientation, u32 flags), u32
// tree count, then each stacked tree's runtime record (Kovo_Behaviour tree
// record), top of the stack first. Version 1 has no initial gamescene,
// initial tree or busy count (they read as 999, 0 and 0); versions 1 and 2
// no template (none is played). The template's start is kept as the time
// it has played: the template clock of the run that reads the record is
// another, and the read template ends as long after the read as it would
// have after the write. Version 4 adds, after the template, where the
// behaviour update stands in its period (f32 time since it last ran, bool
// update requested) and the brain's generator (u32 x, u32 y): a resumed
// brain updates its trees on the saved one's frames and draws on where it
// left off (older versions start both again). A time negative, past 1e6 s
// or not finite, or a requested byte other than 0 and 1, is refused with a
// console line. Version 5 adds after them the behaviour update's slot in
// the scheduler (i32, -1 when the brain had no registration; another value
// below -1 or past the scheduler's slots is refused with a console line):
// a resumed brain takes its saved slot again when it is free, so the
// resumed brains update in the saved run's order within a frame whatever
// order they resume in. Counts beyond the brain's limits,
// other versions and a tree that fails to read are refused with a console
// line; the brain is then left without trees.
//
// Start: CreateInitialBehaviours (run when the brain first activates with an
// empty stack) pushes the initial tree, then, for an initial gamescene guid
// other than 999, a gamescene actor (type 6) on top that is told to use that
// gamescene (message 105). An initial tree hash that names no tree is
// refused with a console line and nothing is pushed for it.
//
// Random numbers: every node of a brain draws from the brain's own generator
// (GetRandomGenerator), never from the engine's shared one. Brains update on
// the worker pool side by side; on one shared generator their draws would
// race and which brain got which value would follow thread timing, so the
// same level would play differently on one worker and on four. A brain's
// generator is seeded from its owner's guid (SeedRandomGenerator) when the
// brain is built, when it joins the brain storage and when its record is
// read; a record of version 4 or later then gives back the saved state, so a
// loaded brain draws on where the saved one stood (an older record's brain
// draws its sequence from the start again).
//
// Threads: a brain belongs to the main thread, except ThreadedUpdate, which
// the brain storage's worker task runs (one worker per brain at a time).
// Nodes are created on the main thread and in a brain's threaded update;
// the node identifier counter and the active-brain count are shared by every
// brain and therefore atomic.
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <vector>

class Kovo_Behaviour;
class Kovo_BehaviourParams;
class Kovo_GS2_AnimTemplateData_Handler;
class Tolva_Any_Type;
class Tolva_Blackboard;
class Tolva_Blueprint;
class Tolva_Bounding_Box;
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Message;
class Tolva_NetMsg;
struct Tolva_Blackboard_Var_Ref;
struct Tolva_GuidAndUserData;
struct Tolva_MetaTag_Query;
namespace Tolva_Navigation
{
class NavigationFunctor;
}

// A body's collision proxy kind and handle; the physical objects define it.
struct Kovo_PhysicsObjectData;

// The record a brain sends to its owner's clients as engine message 61 to
// start (or stop) a gamescene animation template: 40 bytes, little-endian:
// f32 start time, u32 template id, vector end position, quaternion end
// orientation (x, y, z, w), u32 flags.
// Flags: bit 0 the end pose is the owner's own (the template's offset is
// undefined), bit 1 the caller's switch, bit 2 the owner's physics object
// type is 3 (externally controlled). A start time of -1e30 and id
// 0xFFFFFFFF stop the template.
struct Kovo_Gamescene_AnimTemplateData
{
    static constexpr unsigned int kuNone = 0xFFFFFFFFu;
    float m_fStartTime = -1.0e30f;
    unsigned int m_uTemplateID = kuNone;
    Tolva_Vector_3 m_xPosition{};
    Tolva_Quat m_xOrientation{};
    unsigned int m_uFlags = 0;

    // Declares the record's fields on a replicated message type at the base
    // offset (reset to 0 afterwards); false when the type refuses one.
    static bool RegisterFields(Tolva_NetMsg& rxNetMsg, unsigned int uBaseOffset);
};
static_assert(sizeof(Kovo_Gamescene_AnimTemplateData) == 40);

// Message 162: a sequence hash and a word the owner keeps.
struct Kovo_Gamescene_AnimSequenceData
{
    unsigned int m_uSequenceHash = 0;
    unsigned int m_uWord = 0;
};
static_assert(sizeof(Kovo_Gamescene_AnimSequenceData) == 8);

// What a brain reads of, and asks of, the entity that owns it. The owners'
// interfaces derive from this; every answer here is the neutral one of an
// owner that has nothing to say (no body, no animation, no client).
// A line-of-sight question of the line-of-sight condition.
struct Kovo_LineOfSightQuery
{
    Tolva_Vector_3 m_xFrom;
    Tolva_Vector_3 m_xTo; // already cut to the maximum distance
    unsigned int m_uQueryGuid = 0;
    unsigned int m_uFlagsToIgnore = 0;
    unsigned int m_uFlagsToTestFor = 0;
    unsigned int m_uProjectFlags = 0;
    unsigned int m_uTestAgainst = 0; // 0 environment, 1 entities, else everything
    bool m_bBoundingBoxOnly = true;
};

struct Kovo_LineOfSightHit
{
    bool m_bHit = false;
    float m_fDistance = 0.0f;
    unsigned int m_uGuid = 999u;
};

// A movement sweep of the physics check: shape 0 the owner's bounding box,
// 1 the shape entity's physics object's box, 2 a sphere of the radius.
struct Kovo_MovementSweep
{
    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xEnd;
    int m_iShape = 0;
    unsigned int m_uShapeGuid = 999u;
    float m_fRadius = 1.0f;
    bool m_abSwitches[5] = {false, false, false, true, false};
    unsigned int m_uIgnoredGuid = 999u;
};

class Kovo_Brain_OwnerInterface
{
public:
    virtual ~Kovo_Brain_OwnerInterface() = default;
    virtual void GetGuid(unsigned int& ruGuid) const { ruGuid = GetOwnerGuid(); }
    virtual void CanUpdateBehaviours(bool& rbCan) const { rbCan = true; }
    virtual void GetBlueprintRef(Tolva_Blueprint_Reference& rxRef) const { rxRef = xTOLVA_BP_REF_UNSET; }
    virtual void GetPosition(Tolva_Vector_3& rxPosition, unsigned int /*uMarkerHash*/) const { rxPosition = {}; }
    virtual bool SetPosition(Tolva_Vector_3 const& /*rxTarget*/, bool /*bForce*/) { return false; }
    virtual void GetLookDirection(Tolva_Vector_3& rxDirection) const { rxDirection = {}; }
    virtual void SetLookDirection(Tolva_Vector_3 const&) {}
    virtual void SetLookPosition(Tolva_Vector_3 const&) {}
    virtual void GetVelocity(Tolva_Vector_3& rxVelocity) const { rxVelocity = {}; }
    virtual void SetVelocity(Tolva_Vector_3 const& /*rxLinear*/, Tolva_Vector_3 const& /*rxAngular*/) {}
    virtual void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const { rxOrientation = Tolva_Matrix_3x3(); }
    virtual void SetOrientation(Tolva_Matrix_3x3 const&) {}
    virtual void TeleportTo(Tolva_Vector_3 const&, Tolva_Matrix_3x3 const&, bool) {}
    virtual void FetchCurrentMetaTagContext(Tolva_MetaTag_Query&) const {}
    virtual bool GetAnimLinearVelocity(Tolva_Vector_3&) const { return false; }
    virtual bool GetAnimAngularVelocity(Tolva_Vector_3&, float&) const { return false; }
    virtual bool GetAnimMovementOffset(Tolva_Vector_3&, Tolva_Quat&) const { return false; }
    virtual Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const { return nullptr; }
    virtual bool ShouldReactToEnvironmentCollisions() const { return false; }
    virtual void SetShouldReactToEnvironmentCollisions(bool) {}
    virtual bool ShouldReactToObjectCollisions() const { return false; }
    virtual void SetShouldReactToObjectCollisions(bool) {}
    virtual void GetPhysicsObjectType(int& riType) const { riType = 4; }
    virtual void SetPhysicsObjectType(int) {}
    virtual void EnablePhysicsCollisions(bool) {}
    virtual bool GetBoundingBox(Tolva_Bounding_Box&) const { return false; }
    virtual bool GetPhysicsObjectData(Kovo_PhysicsObjectData&) const { return false; }
    virtual void GetClassification(unsigned short& rusClass) const { rusClass = 0; }
    // The owner's health and its maximum; false for an owner without health.
    virtual bool GetHealth(float& /*rfHealth*/, float& /*rfMaxHealth*/) const { return false; }
    virtual void PlayDialogueEvent(unsigned int) {}
    virtual bool IsPlayingDialogueEvent(unsigned int) const { return false; }
    virtual void PlaySoundEvent(unsigned int) {}
    virtual bool IsPlayingSoundEvent(unsigned int) const { return false; }
    virtual void UpdateClient() const {}
    // The owner's guid as a plain answer (999 none); GetGuid gives it unless
    // an owner answers GetGuid itself.
    virtual unsigned int GetOwnerGuid() const { return 999u; }

    // Services the query conditions ask through the owner. Each answers
    // false when the owner cannot ask the service, and the condition then
    // fails: an owner without a world sees nothing and reaches nothing.
    // A line-of-sight cast: false without the service; otherwise rbHit and,
    // for a hit, its distance along the line and the entity hit (999 none).
    virtual bool CastLineOfSight(Kovo_LineOfSightQuery const&, Kovo_LineOfSightHit&) const { return false; }
    // The current move of an entity; false when it plays none.
    virtual bool GetCurrentMove(unsigned int /*uGuid*/, unsigned int& /*ruMoveID*/) const { return false; }
    // The can-play answer of an entity's movement system for a move.
    virtual bool CanPlayMove(unsigned int /*uGuid*/, unsigned int /*uMoveID*/, unsigned char& /*ruAnswer*/) const
    {
        return false;
    }
    // The observer entity's brain's answer whether it sees the target.
    virtual bool CanSee(unsigned int /*uObserverGuid*/, Tolva_GuidAndUserData const&, float /*fThreshold*/) const
    {
        return false;
    }
    // Whether a cover point entity covers against a threat at a position,
    // by its first or its alternative test.
    virtual bool ProvidesCoverFrom(unsigned int /*uCoverGuid*/, Tolva_Vector_3 const&, bool /*bAlternative*/) const
    {
        return false;
    }
    // The navigation graph's line-of-fire answer between two positions.
    virtual bool HasLineOfFire(Tolva_Vector_3 const&, Tolva_Vector_3 const&, bool /*bOption*/) const { return false; }
    // A shape swept from the start toward the end; false without the
    // service, otherwise the position reached.
    virtual bool SweepMovement(Kovo_MovementSweep const&, Tolva_Vector_3& /*rxReached*/) const { return false; }
    // The nearest navigation waypoint to a position, and whether two
    // waypoints share a navigation zone.
    virtual bool GetNearestWaypoint(Tolva_Vector_3 const&, unsigned short& /*rusWaypoint*/) const { return false; }
    virtual bool AreWaypointsInSameZone(unsigned short, unsigned short) const { return false; }
};

class Kovo_Brain
{
public:
    // The size classes of node blocks: small, medium and large.
    static constexpr unsigned int kuSmallBlock = 128;
    static constexpr unsigned int kuMediumBlock = 256;
    static constexpr unsigned int kuLargeBlock = 1024;
    static constexpr unsigned int kuNumPools = 3;
    // Blocks a pool may hold at most, unless the brain kind sets its own
    // (SetPoolCapacity): by default a pool grows until memory runs out.
    static constexpr unsigned int kuUnlimitedBlocks = 0xFFFFFFFFu;

    // Brain flags.
    static constexpr unsigned int kuFlagActive = 0x01;
    static constexpr unsigned int kuFlagPaused = 0x02;
    static constexpr unsigned int kuFlagSwitchedOff = 0x04;
    // The owner's gamescene option (level data and the spawners set and
    // clear it; saved with the flags).
    static constexpr unsigned int kuFlagGamesceneOption = 0x10;
    static constexpr unsigned int kuNoGamescene = 999u;

    static constexpr unsigned int kuRecordVersion = 5;
    static constexpr unsigned int kuMaxStackedTrees = 16;
    static constexpr unsigned int kuMaxPhysicsTypes = 8;
    static constexpr unsigned int kuMaxBufferedMessages = 64;
    static constexpr unsigned int kuMaxMessageFlushRounds = 4;
    static constexpr float kfBehaviourUpdatePeriod = 0.1f;

    // A request's override flag and context (see the top of this file).
    struct SetParams
    {
        bool m_bOverride = false;
        unsigned int m_uContext = 0;
    };
    static SetParams const s_xStandardSetParams;

    explicit Kovo_Brain(Kovo_Brain_OwnerInterface* pxOwner = nullptr);
    virtual ~Kovo_Brain();
    Kovo_Brain(Kovo_Brain const&) = delete;
    Kovo_Brain& operator=(Kovo_Brain const&) = delete;

    // The next node identifier: the counter is raised and its new value
    // given out, so the first node ever made gets 1. Never reset or saved.
    static unsigned int TakeNextBehaviourID()
    {
        return s_uCurrentBehaviourID.fetch_add(1u, std::memory_order_relaxed) + 1u;
    }
    static unsigned int GetCurrentBehaviourID() { return s_uCurrentBehaviourID.load(std::memory_order_relaxed); }
    // Brains that are active now.
    static unsigned int GetNumActiveBrains() { return s_uActiveBrains.load(std::memory_order_relaxed); }

    // ---------------------------------------------------------------------
    // Nodes.
    // A new inactive, unlinked node of the type; null when the type is not
    // known, its pool is full, the heap has no room for a node above the
    // large size class, or the brain's own node of a held type is in use.
    Kovo_Behaviour* CreateBehaviour(unsigned int uType);
    // Runs the node's destructor (which destroys its children), gives its
    // memory back the way it came (block, heap or the brain's own storage)
    // and nulls the pointer. Null is allowed.
    void DestroyBehaviour(Kovo_Behaviour*& rpxBehaviour);
    // The runtime tree of a record tree, for the tree asset of hash uTreeHash:
    // disabled records are left out with their subtrees, debug-only records
    // give way to their first child, children are linked and given their
    // records before their parent. rbOk is cleared when a node cannot be
    // created; the caller then destroys what was returned.
    Kovo_Behaviour* CreateAndInitialiseBehaviourTree(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk);
    // Node kinds this brain builds: the block size of a type (0 when the
    // type is unknown) and the placement construction into a block.
    virtual unsigned int GetBehaviourSize(unsigned int uType) const;
    virtual Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory);
    // Node types the brain keeps storage for itself (the actor brain's one
    // movement behaviour): CreateBehaviour constructs them there through
    // CreateBehaviourHere instead of taking a block. Take answers null while
    // the storage holds a node; Give gets it back after the node's destructor
    // has run.
    virtual bool HoldsBehaviourType(unsigned int /*uType*/) const { return false; }
    virtual void* TakeHeldBehaviourStorage(unsigned int /*uType*/) { return nullptr; }
    virtual void GiveHeldBehaviourStorage(void* /*pStorage*/) {}
    // Nodes of this brain now on the general heap.
    unsigned int GetNumHeapBehaviours() const { return m_uHeapNodes; }
    // The most blocks pool uPool (0 small, 1 medium, 2 large) may hold; blocks
    // already taken stay taken.
    void SetPoolCapacity(unsigned int uPool, unsigned int uBlocks);
    unsigned int GetNumBlocksInUse(unsigned int uPool) const;

    // ---------------------------------------------------------------------
    // The tree stack.
    // Instantiates the tree asset of the hash, pauses the current top tree,
    // optionally activates the new root (on failure the old top resumes and
    // the new tree is destroyed) and pushes it. Null when no tree was pushed.
    Kovo_Behaviour* CreateAndPushBehaviourTree(unsigned int uTreeHash, bool bActivate);
    // Pushes a root made elsewhere (pausing the top, as above).
    bool PushBehaviour(Kovo_Behaviour* pxRoot, bool bActivate);
    void PopDeactivateAndDestroyTopBehaviour();
    void DestroyAllBehaviours();
    // Activates an inactive top (a top that refuses is popped and destroyed),
    // unpauses a paused one, and pops finished tops, until an active top that
    // has not finished remains or the stack is empty.
    void ActivateBehavioursIfNecessary();
    Kovo_Behaviour* GetTopBehaviour() const { return m_pxTopBehaviour; }
    unsigned int GetNumStackedBehaviours() const;

    // ---------------------------------------------------------------------
    // Updates.
    // The behaviour update (the scheduler's callback): activation, the top
    // root's DoUpdate, popping what finished; messages meanwhile are buffered.
    virtual void UpdateBehaviours(float fTimeStep);
    // The same with DoPerFrameUpdate, only while the brain is active and not paused.
    virtual void DoPerFrameUpdate(float fTimeStep);
    // The top root's DoThreadedUpdate while the brain is active and not paused.
    virtual void ThreadedUpdate(float fTimeStep);
    // Called for every brain on the main thread before any brain's threaded
    // update of the frame starts: a brain sets aside there what other
    // brains' threaded updates read of it while its own rewrites it.
    virtual void BeforeThreadedUpdate() {}
    // Registers (or withdraws) the behaviour update with the framework's
    // scheduler, every GetBehaviourUpdatePeriod() seconds.
    virtual void RegisterCallbacks();
    virtual void UnregisterCallbacks();
    // Asks the scheduler to run the behaviour update soon (nothing while not registered).
    virtual void RequestBehaviourUpdate();
    // The period the behaviour update registers with: kfBehaviourUpdatePeriod
    // unless a brain kind updates more often (0: every scheduler update).
    virtual float GetBehaviourUpdatePeriod() const { return kfBehaviourUpdatePeriod; }
    int GetBehaviourUpdateHandle() const { return m_iBehaviourUpdateHandle; }
    // Where the registered behaviour update stands in its period (the time
    // since it last ran, whether an update is requested); false while it is
    // not registered. Setting it is how a resumed brain takes up its read
    // phase again after something of the load asked it for an update.
    bool GetBehaviourUpdatePhase(float& rfSinceLast, bool& rbRequested) const;
    void SetBehaviourUpdatePhase(float fSinceLast, bool bRequested);
    // The behaviour update's slot in the scheduler (slots update in
    // increasing order within a frame); -1 while the brain has none.
    int GetBehaviourUpdateSlot() const;
    // Sets the generator to the state the last record read carried (nothing
    // after an older record, or once forgotten): a brain kind whose own
    // reading or resuming draws as it makes its parts calls it after them,
    // so its draws go on where the saved brain's stood.
    void TakeReadGeneratorState(bool bForget = false);

    // ---------------------------------------------------------------------
    // Messages.
    // Handles the message, or keeps a copy while the brain is busy; the
    // caller keeps its message.
    virtual bool DoHandleMessage(Tolva_Message const* pxMessage);
    // The brain's own handling: 3 and 4 activate and deactivate, 42 pauses
    // or resumes (its switch is the byte at offset 4 of the owners' 8-byte
    // payload, or a lone byte), 122 replaces (mode 1) or pushes (mode 0)
    // a tree, 99 to 101 reach the top tree only on a gamescene, 105 pushes a
    // gamescene actor behaviour first when its sixth byte is set or the owner
    // is not on a gamescene; the rest go to the top tree.
    virtual bool HandleMessage(Tolva_Message const* pxMessage);
    // While set, every message is buffered (and delivered once cleared).
    void SetShouldBufferMessages(bool bBuffer);
    unsigned int GetNumBufferedMessages() const { return static_cast<unsigned int>(m_axBuffered.size()); }

    // ---------------------------------------------------------------------
    // State.
    virtual void OnActivate();
    // A brain read from a checkpoint whose owner is active: made active as
    // it was when the checkpoint was taken, its trees as they were read.
    // Running nodes are not entered again (their activation would restart
    // what they had under way: a gamescene node left, a patrol's next node
    // chosen); only a brain that read no tree starts its initial ones. A
    // brain paused when the checkpoint was taken (a seated passenger's)
    // goes back to paused through OnPause, as its owner's message had left
    // it: the owner does not send it again.
    virtual void ResumeAfterLoad();
    // The last record read had the brain inactive (a level's idle animal's,
    // which its owner never switched on): its owner does not resume it.
    bool WasReadInactive() const { return m_xReadPhase.bInactive; }
    virtual void OnDeactivate();
    virtual void OnPause();
    virtual void OnUnpause();
    bool IsActive() const { return (m_uFlags & kuFlagActive) != 0; }
    bool IsPaused() const { return (m_uFlags & kuFlagPaused) != 0; }
    unsigned int GetFlags() const { return m_uFlags; }
    // Whether the brain reports itself switched off (not to be activated
    // when its owner becomes active again).
    virtual bool IsSwitchedOff() const { return (m_uFlags & kuFlagSwitchedOff) != 0; }

    // ---------------------------------------------------------------------
    // Gamescenes.
    void RegisterGS2ActorBehaviour();
    void DeregisterGS2ActorBehaviour();
    unsigned int GetNumGS2ActorBehaviours() const { return m_uGS2ActorCount; }
    virtual bool IsOnGamescene() const { return m_uGS2ActorCount != 0u; }
    // Whether the owner already uses the gamescene node or spline of the
    // guid: on a gamescene, some gamescene actor behaviour (type 6, a root
    // of the stack or below one) answers that it uses it. The actor kind
    // installs its answer (SetGS2ActorUsesObject); without one, false.
    static constexpr unsigned int kuGS2ActorType = 6;
    typedef bool (*GS2ActorUsesObjectFn)(Kovo_Behaviour const& rxActor, unsigned int uGuid);
    virtual bool IsOnThisGS2Object(unsigned int uGuid) const;
    static void SetGS2ActorUsesObject(GS2ActorUsesObjectFn pfnUses) { s_pfnGS2ActorUsesObject = pfnUses; }

    // ---------------------------------------------------------------------
    // The owner.
    static bool IsPosAndOriContextHigherPriority(unsigned int uCurrent, unsigned int uNew);
    void GetPosition(Tolva_Vector_3& rxPosition, unsigned int uMarkerHash = 0) const;
    bool SetPosition(Tolva_Vector_3 const& rxPosition, bool bForce);
    // The game's brains keep orientations and velocities of their own; the
    // framework brain asks and tells its owner.
    virtual void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const;
    virtual void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation, SetParams const& rxParams);
    virtual void SetVelocity(Tolva_Vector_3 const& rxVelocity, SetParams const& rxParams);
    void GetLookDirection(Tolva_Vector_3& rxDirection) const;
    // The game's brains aim their owners; the framework brain does nothing.
    virtual void SetLookDirection(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams);
    virtual void SetLookPosition(Tolva_Vector_3 const& rxPosition, SetParams const& rxParams);
    virtual void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFlag);
    bool GetAnimVelocity(Tolva_Vector_3& rxVelocity) const;
    // 2 m without an animation velocity, else 0.4 s of it, within [2, 4] m.
    float GetLookAheadDistance() const;
    void EnableOwnerPhysicsCollisions(bool bEnable);
    bool ShouldReactToEnvironmentCollisions() const;
    void PlayDialogueEvent(unsigned int uHash);
    bool IsPlayingDialogueEvent(unsigned int uHash) const;
    void PlaySoundEvent(unsigned int uHash);
    bool IsPlayingSoundEvent(unsigned int uHash) const;
    Kovo_GS2_AnimTemplateData_Handler* GetAnimTemplateHander() const;
    unsigned short GetOwnerClassification() const;
    unsigned int GetPosAndOriContext() const { return m_uPosAndOriContext; }
    unsigned int GetLookContext() const { return m_uLookContext; }

    // The owner's physics-object type, kept on a stack so nested behaviours
    // restore what they changed. False when the stack is full.
    bool PushOwnerPhysicsObjectType(int iType);
    void PopOwnerPhysicsObjectType();
    virtual void SetOwnerPhysicsObjectType(int iType);
    unsigned int GetNumPushedPhysicsObjectTypes() const { return m_uNumPhysicsTypes; }

    // ---------------------------------------------------------------------
    // Gamescene animation templates. The template system answers through
    // these (none installed: no template exists): the template of an id for
    // the owner's meta-tag context, its duration, and its whole movement
    // offset (false when a looping entry makes it undefined); and the
    // template clock.
    struct AnimTemplateInfo
    {
        float m_fDuration = 0.0f;
        bool m_bOffsetDefined = false;
        Tolva_Vector_3 m_xOffset{};
        Tolva_Quat m_xRotation{};
    };
    typedef bool (*FindAnimTemplateFn)(unsigned int uTemplateID, Tolva_MetaTag_Query const& rxContext, AnimTemplateInfo& rxInfo);
    typedef float (*TemplateClockFn)();
    // No template source: what a test installed goes.
    static void Test_Reset()
    {
        SetAnimTemplateSource(nullptr, nullptr);
        s_pfnGS2ActorUsesObject = nullptr;
    }
    static void SetAnimTemplateSource(FindAnimTemplateFn pfnFind, TemplateClockFn pfnClock)
    {
        s_pfnFindAnimTemplate = pfnFind;
        s_pfnTemplateClock = pfnClock;
    }
    static constexpr float kfUnsetPosition = 1.0e30f;
    // Sends the template's start record (message 61) to the owner: the end
    // pose is the given one, or for a position of (1e30, 1e30, 1e30) the
    // owner's pose moved by the template's whole offset (the owner's own pose,
    // flag bit 0, when the offset is undefined). An unknown template sends the
    // stop record.
    void PlayAnimTemplate(unsigned int uTemplateID, bool bFlag, Tolva_Vector_3 const& rxPosition,
                          Tolva_Matrix_3x3 const& rxOrientation);
    void StopCurrentAnimTemplate();
    // 0 for an unknown template.
    float GetAnimTemplateDuration(unsigned int uTemplateID) const;
    bool AnimTemplateIsFinished(unsigned int uTemplateID) const;
    // Queue messages 61 and 162 to the owner (delivered on the main thread).
    void SendAnimationTemplateData(Kovo_Gamescene_AnimTemplateData const& rxData);
    void SendAnimationSequenceData(Kovo_Gamescene_AnimSequenceData const& rxData);
    Kovo_Gamescene_AnimTemplateData const& GetAnimTemplateData() const { return m_xAnimTemplateData; }
    // Animation sequences: play sends the sequence and its option to the
    // owner (message 162), stop sends sequence 0. A sequence is over unless
    // the owner's animation layer handler is entering or playing it, or holds
    // it pending behind the one it runs; an owner without a client physical
    // object or layer handler has every sequence finished.
    virtual void PlayAnimSequence(unsigned int uSequenceHash, int iOption);
    virtual void StopCurrentAnimSequence();
    // Stops the owner's scripted sequence (the stop record, sequence 0);
    // game brains clear what they keep for the sequence first.
    virtual void StopAnimSequence() { StopCurrentAnimSequence(); }
    virtual bool AnimSequenceIsFinished(unsigned int uSequenceHash) const;
    // Whether the owner's animation layer handler plays a sequence, or holds
    // one pending (false without a client physical object or handler).
    bool IsPlayingAnimSequence() const;

    // ---------------------------------------------------------------------
    // Blackboards and navigation parameters.
    // The last step of a node's blackboard lookups.
    virtual Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const;
    virtual bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const;
    virtual bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue);
    // The brain's own board, then each stacked tree from the top down.
    Tolva_Blackboard* GetBlackboardDown(unsigned int uNameHash) const;
    // The speed fraction of the nearest speed decorator (812) above the node; 0 for none.
    virtual float GetDesiredMovementSpeedFraction(Kovo_Behaviour const* pxBehaviour) const;
    // The record of the nearest modify-path-find decorator (type 811) above the node.
    virtual Kovo_BehaviourParams const* GetModifyPathFindParams(Kovo_Behaviour const* pxBehaviour) const;

    // Navigation search functors of a type from the navigation system's pool
    // (null when it has none of that type or is not running), and back.
    virtual Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType);
    virtual void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor);
    // A functor of the type made as above and of the family iFamily (a base
    // type it is or derives from), given clones of the test parameters (the
    // brain's own unless named) and of its at-position parameters; null,
    // keeping nothing, when none is made or it is of another family.
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctorWithParams(int iType, int iFamily,
                                                                         Tolva_Navigation::TestParams const* pxTest = nullptr);
    // The test and at-position parameters this brain's searches run with;
    // nodes hand copies to the functors they make.
    virtual Tolva_Navigation::TestParams const& GetTestParams() const { return m_xTestParams; }
    virtual Tolva_Navigation::APParams const& GetAPParams() const { return m_xAPParams; }

    // ---------------------------------------------------------------------
    // The owner's entry points.
    virtual void Initialise();
    virtual void Shutdown();
    virtual void PostLoadInitialise();
    virtual void InitialiseFromBlueprint(Tolva_Blueprint const&) {}
    // Pushes the initial tree and the initial gamescene (see the top of this
    // file).
    virtual void CreateInitialBehaviours();
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    virtual bool GetProperty(unsigned int, Tolva_Any_Type&, Tolva_Any_Type const&) const { return false; }
    virtual bool SetProperty(unsigned int, Tolva_Any_Type const&, Tolva_Any_Type const&) { return false; }
    // Whether this brain, as an observer, sees the target within the
    // threshold; the framework brain has no senses and sees nothing.
    virtual bool CanSee(Tolva_GuidAndUserData const& /*rxTarget*/, float /*fThreshold*/) const { return false; }

    Kovo_Brain_OwnerInterface* GetOwnerInterface() const { return m_pxOwner; }
    unsigned int GetOwnerGuid() const;

    // ---------------------------------------------------------------------
    // What the spawners and squads set and read (saved with the record).
    // The gamescene the brain starts on (999 none) and the tree it starts
    // with (0 none).
    unsigned int GetInitialGamesceneGuid() const { return m_uInitialGamesceneGuid; }
    void SetInitialGamesceneGuid(unsigned int uGuid) { m_uInitialGamesceneGuid = uGuid; }
    unsigned int GetInitialTreeHash() const { return m_uInitialTreeHash; }
    void SetInitialTreeHash(unsigned int uHash) { m_uInitialTreeHash = uHash; }
    bool GetGamesceneOption() const { return (m_uFlags & kuFlagGamesceneOption) != 0; }
    void SetGamesceneOption(bool bSet) { SetFlag(kuFlagGamesceneOption, bSet); }
    // A brain whose busy count is above 0 is not handed a pending tree by
    // its squad.
    int GetBusyCount() const { return m_iBusyCount; }
    void SetBusyCount(int iCount) { m_iBusyCount = iCount; }
    bool IsBusy() const { return m_iBusyCount > 0; }

    // ---------------------------------------------------------------------
    // Random numbers (see the top of this file).
    // The generator the brain's nodes draw from; one worker at a time.
    Tolva_RandomGenerator& GetRandomGenerator() { return m_xRandom; }
    // Restarts the generator from the owner's guid.
    void SeedRandomGenerator();
    // The generator state of a guid: the guid's bits spread over both words,
    // so owners with neighbouring guids draw unrelated sequences. Never the
    // all-zero state, which steps to itself for ever.
    static void MakeRandomSeed(unsigned int uGuid, uint32_t& ruX, uint32_t& ruY);

protected:
    // A game brain that runs its own behaviours before the tree: the start
    // of the frame's requests (the look and the position and orientation
    // contexts ranked afresh), and the tree's per-frame update alone.
    void BeginFrameContexts()
    {
        m_uPosAndOriContext = 0;
        m_uLookContext = 0;
    }
    void RunTopTreePerFrame(float fTimeStep) { RunTopTree(fTimeStep, true); }
    // A game brain's own look request took the look context.
    void SetLookContext(unsigned int uContext) { m_uLookContext = uContext; }

    Tolva_Navigation::TestParams m_xTestParams;
    Tolva_Navigation::APParams m_xAPParams;

private:
    struct BufferedMessage
    {
        unsigned int m_uTargetGuid = 999;
        unsigned int m_uEntityGuid = 999;
        unsigned short m_usMsgID = 0;
        unsigned short m_usEntityClassification = 0;
        float m_fTime = 0.0f;
        bool m_bGuaranteed = false;
        std::vector<unsigned char> m_aucData;
    };
    // A pool of equal blocks, grown page by page up to its capacity. A
    // request larger than the block is refused (null, with a console line):
    // a pool never hands out less memory than it is asked for.
    class BlockPool
    {
    public:
        ~BlockPool();
        void* Take(unsigned int uSize);
        void Give(void* pBlock);
        unsigned int m_uBlockSize = 0;
        unsigned int m_uCapacity = 0;
        unsigned int m_uAllocated = 0;
        unsigned int m_uInUse = 0;

    private:
        struct Page
        {
            Page* m_pxNext;
        };
        void* m_pFree = nullptr;
        Page* m_pxPages = nullptr;
    };

    Kovo_Behaviour* InstantiateRecord(Kovo_BehaviourParams const* pxParams, unsigned int uTreeHash, bool& rbOk);
    // Where a node's memory comes from, and back.
    void* TakeNodeMemory(unsigned int uType, unsigned char& rucOrigin);
    void GiveNodeMemory(void* pMemory, unsigned char ucOrigin);
    bool PushInitialGamescene();
    // Activation, the top root's update (or per-frame update), popping what
    // finished, with messages buffered meanwhile.
    void RunTopTree(float fTimeStep, bool bPerFrame);
    bool Buffer(Tolva_Message const* pxMessage);
    void FlushBufferedMessages();
    bool SendToTop(Tolva_Message const* pxMessage);
    void SetFlag(unsigned int uFlag, bool bSet) { m_uFlags = bSet ? (m_uFlags | uFlag) : (m_uFlags & ~uFlag); }
    static void BehaviourUpdateCallback(void* pBrain, float fTimeStep);

    static inline std::atomic<unsigned int> s_uCurrentBehaviourID{0u};
    static inline GS2ActorUsesObjectFn s_pfnGS2ActorUsesObject = nullptr;
    static inline std::atomic<unsigned int> s_uActiveBrains{0u};
    static inline FindAnimTemplateFn s_pfnFindAnimTemplate = nullptr;
    static inline TemplateClockFn s_pfnTemplateClock = nullptr;
    bool FindAnimTemplate(unsigned int uTemplateID, AnimTemplateInfo& rxInfo) const;
    static void ReadAnimTemplateRecord(Tolva_RecordReader& rxReader, Kovo_Gamescene_AnimTemplateData& rxTemplate, float& rfPlayed);
    // The record's update phase and generator (version 4); false when cut
    // short or out of range (with a console line for the range).
    struct ReadPhase
    {
        float fSinceLast = 0.0f;
        bool bRequested = false;
        bool bRead = false;
        bool bGenerator = false;
        uint32_t uRandomX = 0;
        uint32_t uRandomY = 0;
        // The record's flags had the brain paused, or not active.
        bool bPaused = false;
        bool bInactive = false;
        int iSlot = -1;   // version 5: the behaviour update's scheduler slot
    };
    static bool ReadPhaseRecord(Tolva_RecordReader& rxReader, ReadPhase& rxPhase);
    static bool ReadSlotRecord(Tolva_RecordReader& rxReader, ReadPhase& rxPhase);
    // Lets go of the scheduler slot held for the read brain.
    void ReleaseReadSlot();
    Kovo_Gamescene_AnimTemplateData m_xAnimTemplateData;

    Kovo_Brain_OwnerInterface* m_pxOwner; // not owned
    Kovo_Behaviour* m_pxTopBehaviour = nullptr;
    unsigned int m_uFlags = 0;
    unsigned int m_uPosAndOriContext = 0;
    unsigned int m_uLookContext = 0;
    unsigned int m_uGS2ActorCount = 0;
    unsigned int m_uInitialGamesceneGuid = kuNoGamescene;
    unsigned int m_uInitialTreeHash = 0;
    int m_iBusyCount = 0;
    unsigned int m_uHeapNodes = 0;
    int m_iBehaviourUpdateHandle = -1;
    // The read record's update phase and generator state, taken up as the
    // brain resumes.
    ReadPhase m_xReadPhase;
    bool m_bInStorage = false;
    // Buffering: while handling a message, while updating, or on request.
    bool m_bHandlingMessage = false;
    unsigned int m_uUpdating = 0;
    bool m_bShouldBufferMessages = false;
    std::vector<BufferedMessage> m_axBuffered;
    int m_aiPhysicsTypes[kuMaxPhysicsTypes] = {};
    unsigned int m_uNumPhysicsTypes = 0;
    BlockPool m_axPools[kuNumPools];
    Tolva_RandomGenerator m_xRandom;
};
