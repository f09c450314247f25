#pragma once
// The event conditions and actions of container collections: a collection,
// its parent or a child reached a state; a mesh's animation finished; damage
// a collection, its parent or listed children; restore health; change an
// input state; send the entity's placed messages for an event; play a
// one-shot particle effect at an attachment.
//
// Each class is registered (with its cache class) in the event factories
// under the class hash below; the hashes appear in level data.
//
//   class                      hash        cache       runs on
//   StateChangedTo             0x54D9BA0C  0x12F250B6  both halves
//   ParentStateChangedTo       0x8CD41EB6  0xBEC738CC  both
//   ChildStateChangedTo        0xC0E2404C  0x0032AD21  both
//   MeshAnimFinished           0x4E114120  0x7A1C6B22  both
//   ApplyDamageTo              0x6DABF855  0xF1F41E4D  server
//   ApplyDamageToParent        0xA3353973  0x58D1EE23  server
//   ApplyDamageToChild         0x2DBEE9E7  0x2A8850FC  server
//   AttachmentPlayOneshotPFX   0xFFA9F5BE  0xBE0AE8C4  client
//   EntitySendMessages         0xCA7B34BC  0xF0627006  server
//   ChangeInputState           0x89F594DA  0x50DF5228  server
//   RestoreHealth              0xFFA17B27  0xC1DF2B3B  server
//   RestoreHealthForChild      0x621B621A  0x3E541CE8  server
//
// Records (inside the factory object record), all words little-endian, each
// starting with a u32 version; any other version reads nothing more and the
// read answers false:
//   StateChangedTo 1: target hash (unused), state hash
//   ParentStateChangedTo 1: state hash, second word (unused)
//   ChildStateChangedTo 1: child container hash, state hash
//   MeshAnimFinished 1: mesh container hash
//   ApplyDamageTo 1: target hash (unused), f32 minimum, f32 maximum
//   ApplyDamageToParent 1: minimum, maximum
//   ApplyDamageToChild 1: one child hash, minimum, maximum;
//                      2: child hashes (encoded vector), minimum, maximum
//   PlayOneshotPFX 1: attachment hash, effect hash, u8 fixed downward
//   SendMessages 1: i32 event index
//   ChangeInputState 1: input state record; 2: the same, u32 (bit 0 override)
//   RestoreHealth 1: target hash (unused), u8 option 1, u8 option 2
//   RestoreHealthForChild 1: child hashes (encoded vector), u8, u8
// Writers write the newest version.
//
// Caches resolve what they watch or act on lazily, at the first test or
// execution, and keep it. A state test compares, per input of the watched
// collection, the damage-overridden state with the one seen last; the first
// change to the target state meets the condition (the last states start at
// 0, so a collection already in the target state meets it at once). A
// watched collection with more inputs than the last states hold (its
// machine changed, or it was missing when the cache resolved) grows them,
// the new entries starting at 0.
//
// The server half is reached through Tolva_ContainerServerSeam.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventAction.h"
#include "Tolva/Independent/Core/Events/Tolva_EventCondition.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"

#include <vector>

namespace Tolva_ContainerEvents
{
// Keeps this unit (and its factory registrations) in every program that
// builds container trees.
void EnsureRegistered();
} // namespace Tolva_ContainerEvents

class Tolva_ContainerEvent_Helper
{
public:
    static bool HasStateChangedOnClient(Tolva_EventContextCollection const& xContexts, unsigned int uUniqueID, unsigned int uStateHash,
                                        std::vector<unsigned int>& rxLastStates);
    static bool HasStateChangedOnServer(Tolva_EventContextCollection const& xContexts, unsigned int uUniqueID, unsigned int uStateHash,
                                        std::vector<unsigned int>& rxLastStates);
    // The comparison both halves share, over the current states per input.
    static bool CompareStates(std::vector<unsigned int> const& rxCurrent, unsigned int uStateHash, std::vector<unsigned int>& rxLastStates);
    // Which halves a class runs on: both, server only or client only.
    enum class Halves
    {
        Both,
        Server,
        Client,
    };
    static bool RunsOn(Tolva_EventContextCollection const& xContexts, Halves eHalves);
};

// ---------------------------------------------------------------- conditions

// The three state conditions: two words, one of which is the state hash.
class Tolva_EventCondition_ContainerState : public Tolva_EventCondition
{
public:
    static constexpr unsigned int kuVersion = 1;

    // Which collection the cache watches.
    enum class Watch
    {
        Self,
        Parent,
        Child,
    };

    class Cache : public Tolva_EventCondition::Cache
    {
    public:
        explicit Cache(Tolva_EventCondition_ContainerState const* pxCondition = nullptr);
        bool IsConditionMet(Tolva_EventContextCollection const& xCollection) const override;
        bool IsConditionMetOnServer(Tolva_EventContextCollection const& xCollection) const;
        bool IsConditionMetOnClient(Tolva_EventContextCollection const& xCollection) const;

        unsigned int GetUniqueID() const { return m_uUniqueID; }
        unsigned int GetStateHash() const { return m_uStateHash; }
        std::vector<unsigned int> const& GetLastStates() const { return m_xLastStates; }

    private:
        void ResolveOnClient(Tolva_EventContextCollection const& xCollection) const;
        void ResolveOnServer(Tolva_EventContextCollection const& xCollection) const;

        Tolva_EventCondition_ContainerState const* m_pxCondition;
        unsigned int m_uStateHash;
        // Resolved at the first test, kept for the life of the cache.
        mutable unsigned int m_uUniqueID = 0xFFFFFFFFu;
        mutable std::vector<unsigned int> m_xLastStates;
    };

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override;

    virtual Watch GetWatch() const = 0;
    unsigned int GetStateHash() const { return GetWatch() == Watch::Parent ? m_uFirstWord : m_uSecondWord; }
    // The target hash (self), the second word (parent) or the child
    // container hash (child).
    unsigned int GetOtherWord() const { return GetWatch() == Watch::Parent ? m_uSecondWord : m_uFirstWord; }

    unsigned int m_uFirstWord = 0;
    unsigned int m_uSecondWord = 0;
};

#define TOLVA_CONTAINER_STATE_CONDITION(NAME, HASH, CACHEHASH, WATCH)                                                             \
    class NAME final : public Tolva_EventCondition_ContainerState                                                                  \
    {                                                                                                                              \
    public:                                                                                                                        \
        static constexpr unsigned int kuClassHash = HASH;                                                                          \
        class Cache final : public Tolva_EventCondition_ContainerState::Cache                                                      \
        {                                                                                                                          \
        public:                                                                                                                    \
            static constexpr unsigned int kuClassHash = CACHEHASH;                                                                 \
            using Tolva_EventCondition_ContainerState::Cache::Cache;                                                               \
            unsigned int GetClassHash() const override { return kuClassHash; }                                                     \
        };                                                                                                                         \
        unsigned int GetClassHash() const override { return kuClassHash; }                                                         \
        Watch GetWatch() const override { return Watch::WATCH; }                                                                   \
        Tolva_EventCondition::Cache* CreateCache(Tolva_EventContextCollection const&) const override { return new Cache(this); }   \
    }

TOLVA_CONTAINER_STATE_CONDITION(Tolva_EventCondition_ContainerCollectionStateChangedTo, 0x54D9BA0Cu, 0x12F250B6u, Self);
TOLVA_CONTAINER_STATE_CONDITION(Tolva_EventCondition_ContainerCollectionParentStateChangedTo, 0x8CD41EB6u, 0xBEC738CCu, Parent);
TOLVA_CONTAINER_STATE_CONDITION(Tolva_EventCondition_ContainerCollectionChildStateChangedTo, 0xC0E2404Cu, 0x0032AD21u, Child);
#undef TOLVA_CONTAINER_STATE_CONDITION

class Tolva_EventCondition_ContainerMeshAnimFinished final : public Tolva_EventCondition
{
public:
    static constexpr unsigned int kuClassHash = 0x4E114120u;
    static constexpr unsigned int kuVersion = 1;

    class Cache final : public Tolva_EventCondition::Cache
    {
    public:
        static constexpr unsigned int kuClassHash = 0x7A1C6B22u;
        explicit Cache(Tolva_EventCondition_ContainerMeshAnimFinished const* pxCondition = nullptr) : m_pxCondition(pxCondition) {}
        unsigned int GetClassHash() const override { return kuClassHash; }
        bool IsConditionMet(Tolva_EventContextCollection const& xCollection) const override;

    private:
        Tolva_EventCondition_ContainerMeshAnimFinished const* m_pxCondition;
    };

    unsigned int GetClassHash() const override { return kuClassHash; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override;
    Tolva_EventCondition::Cache* CreateCache(Tolva_EventContextCollection const&) const override { return new Cache(this); }

    unsigned int m_uMeshHash = 0;
};

// ---------------------------------------------------------------- actions

// Shared by the actions: which halves they run on, and the cache's do-nothing
// timer hook.
class Tolva_EventAction_Container : public Tolva_EventAction
{
public:
    class Cache : public Tolva_EventAction::Cache
    {
    public:
        void OnTimerExpired(Tolva_EventContextCollection const&) const override {}
    };
    bool CanCreateCache(Tolva_EventContextCollection const& xCollection) const override;
    virtual Tolva_ContainerEvent_Helper::Halves GetHalves() const { return Tolva_ContainerEvent_Helper::Halves::Server; }
};

// What an action's cache keeps between executions: nothing, the collection
// handling events, the listed children, or the attachment it plays at.
struct Tolva_ContainerEvent_NoTarget
{
};

// The unique id of the collection handling events, taken at the first
// execution and kept.
struct Tolva_ContainerEvent_HandlingTarget
{
    unsigned int Resolve(Tolva_EventContextCollection const& xCollection) const;
    mutable unsigned int m_uUniqueID = 0xFFFFFFFFu;
};

// Resolves the unique ids of the listed children of the collection handling
// events (on the server half); tried again while none was found.
class Tolva_ContainerEvent_ChildTargets
{
public:
    std::vector<unsigned int> const& Resolve(Tolva_EventContextCollection const& xCollection, std::vector<unsigned int> const& rxHashes) const;
    std::vector<unsigned int> const& GetUniqueIDs() const { return m_xUniqueIDs; }

private:
    mutable std::vector<unsigned int> m_xUniqueIDs;
};

// The attachment a one-shot effect plays at: its collection and its index
// there, found at the first execution that finds it.
struct Tolva_ContainerEvent_AttachmentTarget
{
    bool IsResolved() const { return m_uCollectionID != 0xFFFFFFFFu; }
    mutable unsigned int m_uCollectionID = 0xFFFFFFFFu;
    mutable unsigned int m_uChildIndex = 0;
};

// One container action class: its class hash, its cache's and its record
// version. The cache holds the action it was made from and what it resolved
// (TTarget); it executes through the action's Execute(collection, target).
template <class TAction, unsigned int uClassHash, unsigned int uCacheHash, unsigned int uVersion,
          class TTarget = Tolva_ContainerEvent_NoTarget>
class Tolva_EventAction_ContainerKind : public Tolva_EventAction_Container
{
public:
    static constexpr unsigned int kuClassHash = uClassHash;
    static constexpr unsigned int kuVersion = uVersion;
    using Target = TTarget;

    class Cache final : public Tolva_EventAction_Container::Cache, public TTarget
    {
    public:
        static constexpr unsigned int kuClassHash = uCacheHash;
        explicit Cache(TAction const* pxAction = nullptr) : m_pxAction(pxAction) {}
        unsigned int GetClassHash() const override { return kuClassHash; }
        void Execute(Tolva_EventContextCollection const& xCollection) const override
        {
            if (m_pxAction)
                m_pxAction->Execute(xCollection, static_cast<TTarget const&>(*this));
        }

    private:
        TAction const* m_pxAction;
    };

    unsigned int GetClassHash() const override { return kuClassHash; }
    Tolva_EventAction::Cache* CreateCache(Tolva_EventContextCollection const&) const override
    {
        return new Cache(static_cast<TAction const*>(this));
    }
};

// The damage range of the three damage actions.
struct Tolva_ContainerEvent_DamageRange
{
    float m_fMinimum = 50.0f;
    float m_fMaximum = 50.0f;
    // One draw of the shared generator.
    float Draw() const;
};

// Each action below: its record's fields, then its record's reader and
// writer and what its cache runs.

class Tolva_EventAction_ContainerCollectionApplyDamageTo final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionApplyDamageTo, 0x6DABF855u, 0xF1F41E4Du, 1,
                                             Tolva_ContainerEvent_HandlingTarget>
{
public:
    unsigned int m_uTargetHash = 0;
    Tolva_ContainerEvent_DamageRange m_xDamage;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerCollectionApplyDamageToParent final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionApplyDamageToParent, 0xA3353973u, 0x58D1EE23u, 1>
{
public:
    Tolva_ContainerEvent_DamageRange m_xDamage;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerCollectionApplyDamageToChild final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionApplyDamageToChild, 0x2DBEE9E7u, 0x2A8850FCu, 2,
                                             Tolva_ContainerEvent_ChildTargets>
{
public:
    std::vector<unsigned int> m_xChildHashes;
    Tolva_ContainerEvent_DamageRange m_xDamage;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerAttachmentPlayOneshotPFX final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerAttachmentPlayOneshotPFX, 0xFFA9F5BEu, 0xBE0AE8C4u, 1,
                                             Tolva_ContainerEvent_AttachmentTarget>
{
public:
    // The particle effect's 16-bit value and owner of a one-shot effect.
    static constexpr unsigned short kusEffectFlags = 15;
    static constexpr unsigned int kuNoOwner = 999;

    unsigned int m_uAttachmentHash = 0;
    unsigned int m_uEffectHash = 0;
    bool m_bFixedDownward = false;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_ContainerEvent_Helper::Halves GetHalves() const override { return Tolva_ContainerEvent_Helper::Halves::Client; }
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerEntitySendMessages final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerEntitySendMessages, 0xCA7B34BCu, 0xF0627006u, 1>
{
public:
    int m_iEventIndex = -1;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerCollectionChangeInputState final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionChangeInputState, 0x89F594DAu, 0x50DF5228u, 2,
                                             Tolva_ContainerEvent_HandlingTarget>
{
public:
    Tolva_Container_InputState m_xInputState;
    bool m_bOverride = true;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerCollectionRestoreHealth final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionRestoreHealth, 0xFFA17B27u, 0xC1DF2B3Bu, 1,
                                             Tolva_ContainerEvent_HandlingTarget>
{
public:
    unsigned int m_uTargetHash = 0;
    bool m_bRestoreOption1 = true;
    bool m_bRestoreOption2 = true;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};

class Tolva_EventAction_ContainerCollectionRestoreHealthForChild final
    : public Tolva_EventAction_ContainerKind<Tolva_EventAction_ContainerCollectionRestoreHealthForChild, 0x621B621Au, 0x3E541CE8u, 1,
                                             Tolva_ContainerEvent_ChildTargets>
{
public:
    std::vector<unsigned int> m_xChildHashes;
    bool m_bRestoreOption1 = true;
    bool m_bRestoreOption2 = true;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    bool WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Execute(Tolva_EventContextCollection const& xCollection, Target const& rxTarget) const;
};
