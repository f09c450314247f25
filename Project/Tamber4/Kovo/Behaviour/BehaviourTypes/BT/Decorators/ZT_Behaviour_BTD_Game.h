#pragma once
// The game's decorators, and its forms of three framework decorators that
// register themselves with the actor brain (Kovo_Project_Brain's decorator
// slots) so the brain's answers follow them.
//
// The game's own decorators end by the child's result: without a child
// they succeed; a child that fails to activate fails them at once; a child
// that finishes (also during the decorator's own activation) ends them with
// its result.
//
//   3001 attach: links the owner physical object to the record's parent at
//        its marker (physically) on activation, unlinks whatever it is
//        linked to on deactivation. An owner linked already, or missing,
//        fails the node; so does a link the object refuses (to itself or
//        to its own chain). Active again after a load: links again.
//   3002 modify traversal: the brain's traversal modifier while active (set
//        before activating, so a refused activation leaves it until the
//        deactivation); its three switches must resolve to bools.
//   3003 set fidget override: on each event (activation, deactivation, child
//        success, child failure) the record may set the brain's fidget
//        override to that event's hash.
//   806  lock node: holds the record's gamescene node locked in the brain
//        while active.
//   811, 812 modify path find, speed: the brain's path-find modifier or
//        speed decorator while active, registered again after a load.
//
// A node that dies while it still names a brain slot empties the slot.
//
// Saved state: 3001 u32 version 0, the decorator base, u32 parent guid, u32
// marker hash; 3002 and 3003 u32 version 1, the decorator base; 811 and 812
// u32 version 1, then the framework's (0 and 1 read). Other versions read
// nothing more (named on the console).
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Variables.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"

// The child-result rule of the game's own decorators.
class ZT_Behaviour_BTD_GameBase : public Kovo_Behaviour_BTD_Base
{
public:
    ZT_Behaviour_BTD_GameBase(unsigned int uTypeID, unsigned int uSavedVersion, Kovo_Brain& rxBrain);
    void DoUpdate(float fTimeStep) override;
    // The saved state's version word, then the decorator base.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

protected:
    // After a successful own activation: the child's start and, when it
    // finished at once, its result. False when the child refused.
    bool StartChild();
    // The actor brain (null under any other brain).
    Kovo_Project_Brain* GetProjectBrain() const { return m_pxProjectBrain; }
    // The read above; rbOn false for a version that is not read (named on
    // the console, nothing more read).
    bool ReadVersioned(Tolva_Chunk_Stream& rxStream, bool& rbOn);

private:
    Kovo_Project_Brain* m_pxProjectBrain;
    unsigned int m_uSavedVersion;
};

class ZT_Behaviour_BTD_Attach final : public ZT_Behaviour_BTD_GameBase
{
public:
    static constexpr unsigned int kuTypeID = 3001;
    static constexpr unsigned int kuSavedVersion = 0;
    explicit ZT_Behaviour_BTD_Attach(Kovo_Brain& rxBrain) : ZT_Behaviour_BTD_GameBase(kuTypeID, kuSavedVersion, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;
    void PostLoadInitialise() override;
    // The parent guid and marker from the record into the node.
    bool GetAttachData();
    bool Attach();
    bool Detach();
    unsigned int GetParentGuid() const { return m_uParentGuid; }
    unsigned int GetMarkerHash() const { return m_uMarkerHash; }

private:
    unsigned int m_uParentGuid = 999;
    unsigned int m_uMarkerHash = 0;
};

class ZT_Behaviour_BTD_ModifyTraversal final : public ZT_Behaviour_BTD_GameBase
{
public:
    static constexpr unsigned int kuTypeID = 3002;
    static constexpr unsigned int kuSavedVersion = 1;
    explicit ZT_Behaviour_BTD_ModifyTraversal(Kovo_Brain& rxBrain) : ZT_Behaviour_BTD_GameBase(kuTypeID, kuSavedVersion, rxBrain) {}
    ~ZT_Behaviour_BTD_ModifyTraversal() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool Activate() override;
    void Deactivate() override;
};

class ZT_Behaviour_BTD_SetFidgetOverride final : public ZT_Behaviour_BTD_GameBase
{
public:
    static constexpr unsigned int kuTypeID = 3003;
    static constexpr unsigned int kuSavedVersion = 1;
    explicit ZT_Behaviour_BTD_SetFidgetOverride(Kovo_Brain& rxBrain) : ZT_Behaviour_BTD_GameBase(kuTypeID, kuSavedVersion, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    // Event of ZT_BehaviourParams_BTD_SetFidgetOverride::Event.
    void TriggerEvent(unsigned int uEvent);

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;
};

class ZT_Behaviour_BTD_LockNode final : public Kovo_Behaviour_BTD_LockNode
{
public:
    explicit ZT_Behaviour_BTD_LockNode(Kovo_Brain& rxBrain);
    bool Activate() override;
    void Deactivate() override;

private:
    Kovo_Project_Brain* m_pxProjectBrain;
};

// 811 and 812: a framework decorator held in a brain slot while active.
template <class TBase, Kovo_Project_Brain::DecoratorSlot SLOT>
class ZT_Behaviour_BTD_Registered final : public TBase
{
public:
    static constexpr unsigned int kuSavedVersion = 1;
    explicit ZT_Behaviour_BTD_Registered(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTD_Registered() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;

private:
    Kovo_Project_Brain* m_pxProjectBrain;
};
using ZT_Behaviour_BTD_ModifyPathFind = ZT_Behaviour_BTD_Registered<Kovo_Behaviour_BTD_ModifyPathFind, Kovo_Project_Brain::kuSlotPathFind>;
using ZT_Behaviour_BTD_Speed = ZT_Behaviour_BTD_Registered<Kovo_Behaviour_BTD_Speed, Kovo_Project_Brain::kuSlotSpeed>;
