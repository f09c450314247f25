#pragma once
// The server's tree of container parts: the authoritative state of one
// container. Only six kinds have server behaviour (collections, meshes,
// health, two- and one-body constraints, waypoint blockers); every other
// kind leaves its collection slot empty.
//
// The tree runs every collection's state machine and passes on/off status
// down; keeps what must be saved and sent to joining clients (stored
// rigid-body poses, health, constraint health and joint frames, mesh
// animation times, overrides, forced-off marks); blocks waypoint links while
// parts are on; and gathers the collections whose events run this frame.
// All instances of one entity share one Tolva_ServerContainerInstance_Interface.
//
// Unique ids (Tolva_ContainerUID): root 0; slot i of collection p is
// p * 256 + i + 1 (empty slots count), none past the fourth level.
//
// Save record (Tolva_Chunk_Stream, little-endian): i32 1 (a tree follows) or
// 0; the records of the root (a collection writes its children's first);
// i32 -1. Each record: u16 payload size, u16 version, u32 unique id, u32
// container hash, u32 kind, then the payload:
//   collection v2: u32 content flags (1 physics: pose and velocities, 52;
//     2 overrides: flags word and input state, 8 + 4 n; 4 shared mesh, 40);
//     written only when something is present. v0 pose, v1 pose and velocities.
//   mesh v(physics ? 1 : 0) + (time ? 2 : 0): physics (v0 pose only), f32 time.
//   health v0: f32. Two-body constraint v1: f32 health, u32 frames flag,
//     (flag bit 0) two poses (v0: health alone). One-body constraint v0: f32.
//   waypoint blockers: nothing.
// A record for a part that no longer exists (or whose hash or kind
// changed), and a version its kind does not know, is skipped by its size;
// a record whose size runs past the stream ends the reading.
//
// Threads: main thread, but for StorePhysicsParam, which the owning entity
// runs on its own tree from its threaded update.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Events/Tolva_Event.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"

#include <map>
#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_ClientContainerInstance_BaseConstraint;
class Tolva_Container;
class Tolva_EventContextCollection;
class Tolva_Physics_Object;
class Tolva_ServerContainerInstance;
class Tolva_ServerContainerInstance_BaseConstraint;
class Tolva_ServerContainerInstance_Collection;
class Tolva_ServerContainerInstance_Health;
class Tolva_ServerContainerInstance_Interface;
class Tolva_ServerContainerInstance_Mesh;

// What a server tree needs of the entity that owns it (the server container
// entity implements it).
class Tolva_ServerContainerInstance_Owner
{
public:
    virtual ~Tolva_ServerContainerInstance_Owner() = default;
    virtual unsigned int GetOwnerGuid() const = 0;
    // Links are blocked only while the owner is active.
    virtual bool IsOwnerActive() const = 0;
    virtual void BlockLinkForInstance(unsigned int uUniqueID, Tolva_Container const& rxDefinition, bool bBlock) = 0;
    virtual void CalculateLinkToBlock(unsigned int uUniqueID, Tolva_Container const& rxDefinition) = 0;
    // Fills the owner's event context collection (called while it is empty).
    virtual void InitialiseEventContext() = 0;

    // What a save record brought in.
    unsigned int GetNumStoredPhysics() const { return m_uNumStoredPhysics; }
    unsigned int GetNumOverriddenCollections() const { return m_uNumOverriddenCollections; }
    unsigned int GetNumSharedMeshData() const { return m_uNumSharedMeshData; }
    void AddStoredPhysics() { ++m_uNumStoredPhysics; }
    void AddOverriddenCollection() { ++m_uNumOverriddenCollections; }
    void AddSharedMeshData() { ++m_uNumSharedMeshData; }
    void ResetReadCounts() { m_uNumStoredPhysics = m_uNumOverriddenCollections = m_uNumSharedMeshData = 0; }
    void SetNumStoredPhysics(unsigned int uCount) { m_uNumStoredPhysics = uCount; }
    void SetNumOverriddenCollections(unsigned int uCount) { m_uNumOverriddenCollections = uCount; }

private:
    unsigned int m_uNumStoredPhysics = 0;
    unsigned int m_uNumOverriddenCollections = 0;
    unsigned int m_uNumSharedMeshData = 0;
};

// Filled while a tree initialises.
struct Tolva_ServerContainerInstance_Properties
{
    // Meshes that keep an animation time, health parts and constraints.
    unsigned int uPerPartValues = 0;
    unsigned int uHealthParts = 0;
    unsigned int uOwnerGuid = 999;
};

class Tolva_Container_ServerFunctor_Const
{
public:
    virtual ~Tolva_Container_ServerFunctor_Const() = default;
    virtual void Process(Tolva_ServerContainerInstance const& rxInstance) = 0;
    bool m_bStop = false;
};

class Tolva_Container_ServerFunctor_NonConst
{
public:
    virtual ~Tolva_Container_ServerFunctor_NonConst() = default;
    virtual void Process(Tolva_ServerContainerInstance& rxInstance) = 0;
    bool m_bStop = false;
};

// Gathers pose records for a client update: records stored on the
// reference frame (write-if-equal) or on any other (write-if-different).
class Tolva_Container_PhysicsParamWriter
{
public:
    Tolva_Container_PhysicsParamWriter(Tolva_Container_PhysicsParam* pxOut, unsigned int uCapacity, unsigned int uFrame, bool bIfEqual,
                                       bool bIfDifferent)
        : m_pxCursor(pxOut), m_uCapacity(uCapacity), m_uFrame(uFrame), m_bIfEqual(bIfEqual), m_bIfDifferent(bIfDifferent)
    {
    }
    void WriteData(Tolva_Container_PosOrientVel const* pxData, unsigned int uUniqueID);
    bool IsFull() const { return m_uCapacity == 0; }
    unsigned int GetCapacity() const { return m_uCapacity; }

private:
    Tolva_Container_PhysicsParam* m_pxCursor;
    unsigned int m_uCapacity;
    unsigned int m_uFrame;
    bool m_bIfEqual;
    bool m_bIfDifferent;
};

// One per entity: the collections with events to handle and the
// constraints, each by unique id (ascending order is the handling order).
class Tolva_ServerContainerInstance_Interface
{
public:
    explicit Tolva_ServerContainerInstance_Interface(Tolva_ServerContainerInstance_Owner* pxOwner = nullptr) : m_pxOwner(pxOwner) {}

    bool RegisterForHandleEvents(Tolva_ServerContainerInstance_Collection& rxCollection, bool bWithParents, bool bWithChildren);
    void UnregisterForHandleEvents(Tolva_ServerContainerInstance_Collection const& rxCollection);
    // Runs every registered collection's events and empties the list.
    void HandleEvents(Tolva_EventContextCollection& rxContexts);
    void InitialiseEventContext();
    bool RegisterConstraint(Tolva_ServerContainerInstance_BaseConstraint& rxConstraint);
    void UnregisterConstraint(Tolva_ServerContainerInstance_BaseConstraint const& rxConstraint);
    void TraverseConstraints(Tolva_Container_ServerFunctor_Const& rxFunctor) const;
    void TraverseConstraints(Tolva_Container_ServerFunctor_NonConst& rxFunctor);

    Tolva_ServerContainerInstance_Owner* GetOwner() const { return m_pxOwner; }
    void SetOwner(Tolva_ServerContainerInstance_Owner* pxOwner) { m_pxOwner = pxOwner; }
    Tolva_EventContextCollection* GetEventContexts() const { return m_pxEventContexts; }
    void SetEventContexts(Tolva_EventContextCollection* pxContexts) { m_pxEventContexts = pxContexts; }
    unsigned int GetNumPendingEvents() const { return static_cast<unsigned int>(m_xHandleEvents.size()); }
    unsigned int GetNumConstraints() const { return static_cast<unsigned int>(m_xConstraints.size()); }

private:
    std::map<unsigned int, Tolva_ServerContainerInstance_Collection*> m_xHandleEvents;
    std::map<unsigned int, Tolva_ServerContainerInstance_BaseConstraint*> m_xConstraints;
    Tolva_EventContextCollection* m_pxEventContexts = nullptr;
    Tolva_ServerContainerInstance_Owner* m_pxOwner = nullptr;
};

class Tolva_ServerContainerInstance
{
public:
    enum : unsigned int
    {
        kuFlagOff = 1u << 0,
        kuFlagForcedOff = 1u << 1,
        kuFlagLinksBlocked = 1u << 2,
        kuFlagLinksCalculated = 1u << 3,
        kuFlagAnimFinishedEvents = 1u << 19,
    };
    static constexpr unsigned int kuHeaderSize = 16;

    Tolva_ServerContainerInstance(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface);
    Tolva_ServerContainerInstance(Tolva_ServerContainerInstance const&) = delete;
    Tolva_ServerContainerInstance& operator=(Tolva_ServerContainerInstance const&) = delete;
    // Unblocks the instance's links when they are blocked.
    virtual ~Tolva_ServerContainerInstance();

    virtual void Initialise(Tolva_ServerContainerInstance_Collection* pxParent, Tolva_ServerContainerInstance_Properties& rxProperties);
    virtual void FillPhysicsParam(Tolva_Container_PhysicsParamWriter&) const {}
    virtual void FillPhysicsParam(Tolva_Container_Create_Stream&) const {}
    virtual void FillFloatParam(Tolva_Container_Create_Stream&) const {}
    virtual void FillForcedOffInstanceParam(Tolva_Container_Create_Stream& rxStream) const;
    virtual void FillOverrideStates(Tolva_Container_Create_Stream&) const {}
    virtual void FillSharedMeshCachedData(Tolva_Container_Create_Stream&) const {}
    // True only when the stored record was made by this call.
    virtual bool StorePhysicsParam(Tolva_Physics_Object const*) { return false; }
    virtual void ClampPosition(Tolva_Bounding_Box const&) {}
    virtual void ResetPhysicsParam() {}
    virtual bool GetPhysicsVelocity(Tolva_Vector_3&, Tolva_Vector_3&) const { return false; }
    virtual bool GetPhysicsPosition(Tolva_Vector_3&) const { return false; }
    virtual Tolva_Container_PosOrientVel const* GetStoredPhysicsData() const { return nullptr; }
    virtual bool GetCachedAABB(Tolva_Bounding_Box&) { return false; }
    virtual Tolva_ServerContainerInstance* FindFromUniqueID_Internal(unsigned int uRelativeID)
    {
        return uRelativeID == 0 ? this : nullptr;
    }
    // True when the instance was not forced off before.
    virtual bool ForceOff();
    // Pre and post: the functor visits every part (a collection, then its
    // children); without one nothing happens.
    virtual void PreStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor);
    // True when the off bit (for a collection: anything below) changed.
    // Only collections override this and FindFromUniqueID_Internal (they
    // set m_bCollection): a collection switches and finds its other
    // children directly, with no call through the table.
    virtual bool ChangeState(Tolva_Container_InputState const& rxState, Tolva_Container_ServerFunctor_NonConst* pxFunctor);
    virtual void PostStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor);
    virtual Tolva_Container_InputState const& GetInputState() const;
    // The payload of this instance's save record (the header already read);
    // false when the stream ran short.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream&, unsigned short, Tolva_ServerContainerInstance_Owner*) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    virtual void Traverse(Tolva_Container_ServerFunctor_Const& rxFunctor, Tolva_ContainerTraversalFlags const&) const
    {
        rxFunctor.Process(*this);
    }
    virtual void Traverse(Tolva_Container_ServerFunctor_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const&)
    {
        rxFunctor.Process(*this);
    }
    virtual bool HasOnParentStateChangeEvent() const { return false; }

    unsigned int GetContainerHash() const;
    unsigned int GetClassification() const;
    Tolva_Container const& GetDefinition() const { return m_rxDefinition; }
    Tolva_ServerContainerInstance_Collection* FindFromUniqueID_Collection(unsigned int uUniqueID);
    Tolva_ServerContainerInstance_Mesh* FindFromUniqueID_Mesh(unsigned int uUniqueID);
    Tolva_ServerContainerInstance* FindFromUniqueID(unsigned int uUniqueID);
    Tolva_ServerContainerInstance* FindFromUniqueID_Safe(unsigned int uUniqueID, unsigned int uContainerHash, unsigned int uClassification);
    Tolva_ServerContainerInstance_Collection* FindFromUniqueID_CollectionOrParent(unsigned int uUniqueID);
    void BlockLink(bool bBlock, bool bRecalculate);
    void BlockLinkAtRuntime(bool bBlock);

    bool IsOff() const { return (m_uFlags & kuFlagOff) != 0; }
    bool IsForcedOff() const { return (m_uFlags & kuFlagForcedOff) != 0; }
    unsigned int GetFlags() const { return m_uFlags; }
    unsigned int GetUniqueID() const { return m_uUniqueID; }
    void SetUniqueID(unsigned int uID) { m_uUniqueID = uID; }
    Tolva_ContainerTraversalFlags const& GetTraversalFlags() const { return m_xTraversal; }
    Tolva_ServerContainerInstance_Collection* GetParent() const { return m_pxParent; }
    Tolva_ServerContainerInstance_Interface* GetInterface() const { return m_pxInterface; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    float GetSwitchedOnTime() const { return m_fSwitchedOnTime; }
    unsigned int GetNumInputs() const { return m_uNumInputs; }

    // The save record of a tree.
    void WriteHeader(Tolva_Chunk_Stream& rxStream, unsigned short usSize, unsigned short usVersion) const;
    // Reads a header and skips its payload; the payload size, or -1 when the
    // stream ran short.
    static int SkipHeader(Tolva_Chunk_Stream& rxStream);
    // False when the stream was cut short (what was read stays applied).
    static bool ReadAllData(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance* pxRoot, Tolva_ServerContainerInstance_Owner* pxOwner);
    static bool SkipAllData(Tolva_Chunk_Stream& rxStream) { return ReadAllData(rxStream, nullptr, nullptr); }
    static void WriteAllData(Tolva_Chunk_Stream& rxStream, Tolva_ServerContainerInstance const* pxRoot);

protected:
    friend class Tolva_ServerContainerInstance_Collection;

    void SetFlag(unsigned int uFlag, bool bSet) { m_uFlags = bSet ? (m_uFlags | uFlag) : (m_uFlags & ~uFlag); }
    // What the base ChangeState does once it knows whether every input is
    // off: kept inline, as a collection runs it for each of its plain
    // children on every change.
    bool SwitchOnOff(bool bAllOff, Tolva_Container_ServerFunctor_NonConst* pxFunctor)
    {
        if (m_bBlocksLinks)
            UpdateLinkBlock(bAllOff);
        bool const bWasOff = IsOff();
        if (bAllOff)
            m_uFlags |= kuFlagOff;
        else
        {
            m_uFlags &= ~kuFlagOff;
            if (bWasOff)
                MarkSwitchedOn();
        }
        if (pxFunctor)
            pxFunctor->Process(*this);
        return bWasOff != IsOff();
    }
    void UpdateLinkBlock(bool bAllOff);
    void MarkSwitchedOn();

    // What a state change reads and writes of every part comes first, so
    // that it shares one cache line with the vtable pointer: a frame's state
    // changes visit tens of thousands of parts and are bound by their misses.
    Tolva_Container const& m_rxDefinition;
    unsigned int m_uFlags = 0;
    unsigned int m_uUniqueID = Tolva_ContainerUID::kuNone;
    Tolva_ContainerTraversalFlags m_xTraversal;
    // Definitions never change under their instances: the input count and
    // whether this part blocks waypoint links are asked once.
    unsigned int m_uNumInputs = 1;
    float m_fSwitchedOnTime = 0.0f;
    bool m_bBlocksLinks = false;
    bool m_bCollection = false;
    unsigned int m_uOwnerGuid = 999;
    Tolva_ServerContainerInstance_Collection* m_pxParent = nullptr;
    Tolva_ServerContainerInstance_Interface* m_pxInterface = nullptr;
};

class Tolva_ServerContainerInstance_Collection : public Tolva_ServerContainerInstance
{
public:
    enum : unsigned int
    {
        kuContentPhysics = 1u << 0,
        kuContentOverrides = 1u << 1,
        kuContentSharedMesh = 1u << 2,
    };
    static constexpr unsigned short kusVersion = 2;

    // Builds the child slots from the definition (through the container
    // system; kinds without server instances leave their slot empty).
    Tolva_ServerContainerInstance_Collection(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface,
                                             void* pInstance);
    ~Tolva_ServerContainerInstance_Collection() override;

    void Initialise(Tolva_ServerContainerInstance_Collection* pxParent, Tolva_ServerContainerInstance_Properties& rxProperties) override;
    void FillPhysicsParam(Tolva_Container_PhysicsParamWriter& rxWriter) const override;
    void FillPhysicsParam(Tolva_Container_Create_Stream& rxStream) const override;
    void FillFloatParam(Tolva_Container_Create_Stream& rxStream) const override;
    void FillForcedOffInstanceParam(Tolva_Container_Create_Stream& rxStream) const override;
    void FillOverrideStates(Tolva_Container_Create_Stream& rxStream) const override;
    void FillSharedMeshCachedData(Tolva_Container_Create_Stream& rxStream) const override;
    bool StorePhysicsParam(Tolva_Physics_Object const* pxBody) override;
    void ClampPosition(Tolva_Bounding_Box const& rxBox) override;
    void ResetPhysicsParam() override;
    bool GetPhysicsVelocity(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const override;
    Tolva_Container_PosOrientVel const* GetStoredPhysicsData() const override { return m_pxPhysics.get(); }
    Tolva_ServerContainerInstance* FindFromUniqueID_Internal(unsigned int uRelativeID) override;
    bool ForceOff() override;
    void PreStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor) override;
    bool ChangeState(Tolva_Container_InputState const& rxState, Tolva_Container_ServerFunctor_NonConst* pxFunctor) override;
    void PostStateChange(Tolva_Container_ServerFunctor_NonConst* pxFunctor) override;
    Tolva_Container_InputState const& GetInputState() const override { return m_xInputState.m_xState; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, Tolva_ServerContainerInstance_Owner* pxOwner) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Traverse(Tolva_Container_ServerFunctor_Const& rxFunctor, Tolva_ContainerTraversalFlags const& rxFlags) const override;
    void Traverse(Tolva_Container_ServerFunctor_NonConst& rxFunctor, Tolva_ContainerTraversalFlags const& rxFlags) override;
    bool HasOnParentStateChangeEvent() const override;

    Tolva_ServerContainerInstance_Health* FindHealth(bool bExcludeOff) const;
    Tolva_ServerContainerInstance* FindFromHash(unsigned int uContainerHash);
    void SetInputStateOverride(Tolva_Container_InputStateWithOverride const& rxState) { m_xInputState = rxState; }
    Tolva_Container_InputStateWithOverride const& GetInputStateWithOverride() const { return m_xInputState; }
    Tolva_Container_InputStateWithOverride& GetInputStateWithOverride() { return m_xInputState; }
    bool HasDamageOverrideChanged(float fA, float fB) const;
    void HandleEvents(Tolva_EventContextCollection& rxContexts);
    void OnAnimFinished(unsigned int uAnimHash);
    void RefreshTraversalFlags();
    void DeleteAllChildren();
    void DeleteAllEvents();

    std::vector<Tolva_ServerContainerInstance*> const& GetChildren() const { return m_xChildren; }
    unsigned int GetNumEventCaches() const { return static_cast<unsigned int>(m_xEventCaches.size()); }
    Tolva_Container_SharedMeshCachedData const* GetSharedMeshCachedData() const { return m_pxSharedMesh.get(); }

private:
    std::vector<Tolva_ServerContainerInstance*> m_xChildren;
    std::vector<std::unique_ptr<Tolva_Event::Cache>> m_xEventCaches;
    std::unique_ptr<Tolva_Container_PosOrientVel> m_pxPhysics;
    std::unique_ptr<Tolva_Container_SharedMeshCachedData> m_pxSharedMesh;
    Tolva_Container_InputStateWithOverride m_xInputState;
};

class Tolva_ServerContainerInstance_Mesh : public Tolva_ServerContainerInstance
{
public:
    Tolva_ServerContainerInstance_Mesh(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface, void*)
        : Tolva_ServerContainerInstance(rxDefinition, pxInterface)
    {
    }

    void Initialise(Tolva_ServerContainerInstance_Collection* pxParent, Tolva_ServerContainerInstance_Properties& rxProperties) override;
    void FillPhysicsParam(Tolva_Container_PhysicsParamWriter& rxWriter) const override;
    void FillPhysicsParam(Tolva_Container_Create_Stream& rxStream) const override;
    void FillFloatParam(Tolva_Container_Create_Stream& rxStream) const override;
    bool StorePhysicsParam(Tolva_Physics_Object const* pxBody) override;
    void ClampPosition(Tolva_Bounding_Box const& rxBox) override;
    void ResetPhysicsParam() override { m_pxPhysics.reset(); }
    bool GetPhysicsVelocity(Tolva_Vector_3& rxLinear, Tolva_Vector_3& rxAngular) const override;
    bool GetPhysicsPosition(Tolva_Vector_3& rxPosition) const override;
    Tolva_Container_PosOrientVel const* GetStoredPhysicsData() const override { return m_pxPhysics.get(); }
    bool GetCachedAABB(Tolva_Bounding_Box& rxBox) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, Tolva_ServerContainerInstance_Owner* pxOwner) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    bool IsIgnoreForDamage() const;
    // Whether the definition asks for the animation time to be kept.
    bool KeepsAnimationTime() const;
    float GetAnimationTime() const { return m_fAnimationTime; }
    void SetAnimationTime(float fTime) { m_fAnimationTime = fTime; }

private:
    std::unique_ptr<Tolva_Container_PosOrientVel> m_pxPhysics;
    float m_fAnimationTime = 0.0f;
    Tolva_Bounding_Box m_xCachedBox;
};

class Tolva_ServerContainerInstance_Health : public Tolva_ServerContainerInstance
{
public:
    Tolva_ServerContainerInstance_Health(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface, void*);

    void Initialise(Tolva_ServerContainerInstance_Collection* pxParent, Tolva_ServerContainerInstance_Properties& rxProperties) override;
    void FillFloatParam(Tolva_Container_Create_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, Tolva_ServerContainerInstance_Owner* pxOwner) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    float GetHealth() const { return m_fHealth; }
    // 100 with no maximum or at the maximum; else clamped to 0..100.
    float GetHealthPercent() const;
    float GetInitialHealth() const;
    float GetMaxHealth() const;
    void SetHealth(float fHealth);
    // True when the health changed; a non-finite amount is refused.
    bool ApplyDamage(float fDamage);
    void ClampToRange() { SetHealth(m_fHealth); }

private:
    float m_fHealth = 0.0f;
};

class Tolva_ServerContainerInstance_BaseConstraint : public Tolva_ServerContainerInstance
{
public:
    Tolva_ServerContainerInstance_BaseConstraint(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface);
    ~Tolva_ServerContainerInstance_BaseConstraint() override;

    void Initialise(Tolva_ServerContainerInstance_Collection* pxParent, Tolva_ServerContainerInstance_Properties& rxProperties) override;
    void FillFloatParam(Tolva_Container_Create_Stream& rxStream) const override;

    float GetConstraintHealth() const { return m_fConstraintHealth; }
    void SetConstraintHealth(float fHealth) { m_fConstraintHealth = fHealth; }
    float GetDefaultConstraintHealth() const;
    // The client part's live values (it owns the simulated constraint): its
    // health (-1 once broken, so a broken joint stays broken when read
    // back), and for two bodies the joint frames once the constraint is
    // bound. Null: nothing changes.
    virtual void CopyDataFromClientInstance(Tolva_ClientContainerInstance_BaseConstraint const* pxClient);

protected:
    float m_fConstraintHealth = 0.0f;
};

class Tolva_ServerContainerInstance_TwoBodyConstraint : public Tolva_ServerContainerInstance_BaseConstraint
{
public:
    Tolva_ServerContainerInstance_TwoBodyConstraint(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface,
                                                    void*)
        : Tolva_ServerContainerInstance_BaseConstraint(rxDefinition, pxInterface)
    {
    }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, Tolva_ServerContainerInstance_Owner* pxOwner) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void CopyDataFromClientInstance(Tolva_ClientContainerInstance_BaseConstraint const* pxClient) override;
    // False while the joint frames are not known.
    bool GetRelativePosOri(Tolva_Container_PosOrient& rxBodyA, Tolva_Container_PosOrient& rxBodyB) const;
    void SetRelativePosOri(Tolva_Container_PosOrient const& rxBodyA, Tolva_Container_PosOrient const& rxBodyB);

private:
    std::unique_ptr<Tolva_Container_PosOrient[]> m_pxFrames;
};

class Tolva_ServerContainerInstance_OneBodyConstraint : public Tolva_ServerContainerInstance_BaseConstraint
{
public:
    Tolva_ServerContainerInstance_OneBodyConstraint(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface,
                                                    void*)
        : Tolva_ServerContainerInstance_BaseConstraint(rxDefinition, pxInterface)
    {
    }

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned short usVersion, Tolva_ServerContainerInstance_Owner* pxOwner) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

class Tolva_ServerContainerInstance_WaypointBlocker : public Tolva_ServerContainerInstance
{
public:
    // Starts off: its links are blocked only once a state turns it on.
    Tolva_ServerContainerInstance_WaypointBlocker(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface,
                                                  void*)
        : Tolva_ServerContainerInstance(rxDefinition, pxInterface)
    {
        m_uFlags |= kuFlagOff;
    }
};

// The mesh a carrier uses for its collision: the shallowest switched-on
// mesh; among equally deep ones the later in traversal order replaces the
// best unless the best is dynamic (flag 0x40) and the later one is not, or
// both are dynamic and only the later one has its own physics block (0x100).
class Tolva_Container_ServerFunctor_FindMesh : public Tolva_Container_ServerFunctor_Const
{
public:
    void Process(Tolva_ServerContainerInstance const& rxInstance) override;
    // Traversal flags that reach meshes only.
    static Tolva_ContainerTraversalFlags GetMeshFlags();
    Tolva_Container const* GetBest() const { return m_pxBest; }
    unsigned int GetBestDepth() const { return m_uBestDepth; }

private:
    Tolva_Container const* m_pxBest = nullptr;
    unsigned int m_uBestDepth = 0;
};

// The server creator of one kind, for the container registry.
template <class T>
struct Tolva_ContainerRegisterServerInstance
{
    static Tolva_ServerContainerInstance* CreateInstance(Tolva_Container const& rxDefinition, Tolva_ServerContainerInstance_Interface* pxInterface,
                                                         void* pInstance)
    {
        return new T(rxDefinition, pxInterface, pInstance);
    }
};
