/*
 * Implements the conditions and actions that container events run: conditions report an input
 * state change or a finished mesh animation, while actions damage or heal parts, change input
 * states, send entity messages or play a one-shot effect. Static functor objects register each
 * class and its cache with a factory, and instances then load from and save to versioned records.
 * At event time the code looks up contexts by class hash in the passed collection, resolves a
 * unique id from them and keeps it in the cache or target object for later calls. Server effects
 * go through function pointers of Tolva_ContainerServerSeam, tested before use, while the particle
 * effect is created from the client's container tree.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEvents.h"

#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Attachment.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

namespace K = Tolva_ContainerClass;

namespace Tolva_ContainerEvents_Local
{
namespace
{
// Stands both for a missing collection and, in the caches and targets below, for an id that has
// not been resolved yet. Resetting a cached id to this value therefore makes the next call look it
// up again.
constexpr unsigned int kuNone = Tolva_ContainerUID::kuNone;

// Looks a context up by the class hash of T and returns null when the collection has none. The
// cast is unchecked, so it relies on a hash being used by one context class only.
template <class T>
T* FindContext(Tolva_EventContextCollection const& xCollection)
{
    return static_cast<T*>(xCollection.Find(T::kuClassHash));
}

// The unique id of the collection handling events; none without the context.
unsigned int GetHandlingID(Tolva_EventContextCollection const& xCollection)
{
    auto const* const pxID = FindContext<Tolva_EventContext_ContainerInstance_UniqueID>(xCollection);
    return pxID ? pxID->GetValue() : kuNone;
}

// Null when the context is absent or when it holds a null root. Callers treat both cases alike and
// simply do nothing.
Tolva_ClientContainerInstance_Collection* GetClientRoot(Tolva_EventContextCollection const& xCollection)
{
    auto const* const pxRoot = FindContext<Tolva_EventContext_ClientContainerInstance_Collection>(xCollection);
    return pxRoot ? pxRoot->GetValue() : nullptr;
}

Tolva_ServerContainerInstance_Collection* GetServerRoot(Tolva_EventContextCollection const& xCollection)
{
    auto const* const pxRoot = FindContext<Tolva_EventContext_ServerContainerInstance_Collection>(xCollection);
    return pxRoot ? pxRoot->GetValue() : nullptr;
}

// Gives the entity that the seam functions act on. The server actions take null here as the sign
// to leave without any effect.
Tolva_ServerEntity_Container* GetServerEntity(Tolva_EventContextCollection const& xCollection)
{
    auto const* const pxEntity = FindContext<Tolva_EventContext_ServerEntityContainer>(xCollection);
    return pxEntity ? pxEntity->GetValue() : nullptr;
}

// Accepts a null root, so the result of GetServerRoot can be passed straight in. The
// classification is tested before the downcast because static_cast checks nothing itself: an id
// that belongs to another kind of part gives null, just like an unknown id.
Tolva_ServerContainerInstance_Collection* FindServerCollection(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uUniqueID)
{
    Tolva_ServerContainerInstance* const pxInstance = pxRoot ? pxRoot->FindFromUniqueID(uUniqueID) : nullptr;
    return pxInstance && pxInstance->GetClassification() == K::kuCollection ? static_cast<Tolva_ServerContainerInstance_Collection*>(pxInstance)
                                                                             : nullptr;
}

// The unique id of the part of that hash under the collection of the
// unique id, and its classification; false when either is missing.
bool FindServerFromHash(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uCollectionID, unsigned int uHash,
                        unsigned int& ruUniqueID, unsigned int& ruClassification)
{
    Tolva_ServerContainerInstance_Collection* const pxCollection = FindServerCollection(pxRoot, uCollectionID);
    Tolva_ServerContainerInstance* const pxFound = pxCollection ? pxCollection->FindFromHash(uHash) : nullptr;
    if (!pxFound)
        return false;
    // The outputs are written only on success, so callers keep their own starting values when
    // nothing was found.
    ruUniqueID = pxFound->GetUniqueID();
    ruClassification = pxFound->GetClassification();
    return true;
}

// A unique id holds the path to a part, one byte per level, with the part's own place in the
// lowest byte. Dropping that byte gives the collection above it: 0x010203 becomes 0x0102. kuNone
// is passed through unshifted so that callers can go on comparing the result with it.
unsigned int ParentOf(unsigned int uUniqueID)
{
    return uUniqueID == kuNone ? kuNone : uUniqueID >> 8;
}

// Both bounds are inclusive. Passing kuVersion twice accepts the current layout alone, while a
// lower first bound lets older records in, and the caller must then branch on ruVersion. On a
// refused version ruVersion may already have been overwritten.
bool ReadVersion(Tolva_RecordReader& rxIn, unsigned int uLowest, unsigned int uHighest, unsigned int& ruVersion)
{
    return rxIn.Read(ruVersion) && ruVersion >= uLowest && ruVersion <= uHighest;
}

// Writes one byte that is exactly 0 or 1, the counterpart of the ReadBool calls in the readers.
// Streaming a wider type here would shift every field that follows it in the record.
void WriteBool(Tolva_Chunk_Stream& rxStream, bool bValue)
{
    rxStream << static_cast<unsigned char>(bValue ? 1 : 0);
}

// Both damage values; false when cut short.
bool ReadDamage(Tolva_RecordReader& rxIn, Tolva_ContainerEvent_DamageRange& rxDamage)
{
    // Reads into a local first, so a record that ends after the minimum leaves the caller's old
    // pair whole instead of mixing new and old values.
    Tolva_ContainerEvent_DamageRange xRead;
    if (!rxIn.Read(xRead.m_fMinimum) || !rxIn.Read(xRead.m_fMaximum))
        return false;
    rxDamage = xRead;
    return true;
}

// Common end of the three damage actions: draws one amount, asks the seam for the position of the
// part and hands both over. Each call draws anew, so several children hit by one event can take
// different amounts.
void Damage(Tolva_EventContextCollection const& xCollection, Tolva_ContainerEvent_DamageRange const& rxDamage, unsigned int uUniqueID)
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = GetServerEntity(xCollection);
    // Drawn before the tests, so the shared random generator advances once per call even when no
    // damage function is set. Moving the draw below the return would change the numbers that later
    // users of the generator receive.
    float const fDamage = rxDamage.Draw();
    if (!pxEntity || !rxSeam.m_pfnApplyDamage)
        return;
    // The position function is optional. Without it the damage is still applied, with a
    // default-constructed position.
    Tolva_Vector_3 const xPosition = rxSeam.m_pfnGetPosition ? rxSeam.m_pfnGetPosition(pxEntity, uUniqueID) : Tolva_Vector_3();
    rxSeam.m_pfnApplyDamage(pxEntity, fDamage, xPosition, uUniqueID, true);
}

// Registration, in the order of the table in the header: each cache class,
// then its class.
template <class T, class TBase>
using Functor = Tolva_AbstractClassFactory_CreationFunctor<T, TBase>;
using CondBase = Tolva_EventCondition;
using CondCache = Tolva_EventCondition::Cache;
using ActBase = Tolva_EventAction;
using ActCache = Tolva_EventAction::Cache;

// Defines two static objects per condition, named after the class, whose constructors enter the
// cache and the condition into their separate factories under their class hashes. The last line
// has no semicolon because the place of use supplies it. Pasting NAME into an identifier means
// that it must be a plain, unqualified class name.
#define TOLVA_REGISTER_CONDITION(NAME)                                                                                            \
    Functor<NAME::Cache, CondCache> const s_x##NAME##Cache(CondCache::GetClassFactory(), NAME::Cache::kuClassHash);                 \
    Functor<NAME, CondBase> const s_x##NAME(CondBase::GetClassFactory(), NAME::kuClassHash)
// Same pattern as for conditions, but with the action factories. Using the wrong macro for a class
// would fail to compile or enter it into the wrong family.
#define TOLVA_REGISTER_ACTION(NAME)                                                                                               \
    Functor<NAME::Cache, ActCache> const s_x##NAME##Cache(ActCache::GetClassFactory(), NAME::Cache::kuClassHash);                   \
    Functor<NAME, ActBase> const s_x##NAME(ActBase::GetClassFactory(), NAME::kuClassHash)

// A new condition or action needs a line here, otherwise its class hash is not entered into the
// factories by this code.
TOLVA_REGISTER_CONDITION(Tolva_EventCondition_ContainerCollectionStateChangedTo);
TOLVA_REGISTER_CONDITION(Tolva_EventCondition_ContainerCollectionParentStateChangedTo);
TOLVA_REGISTER_CONDITION(Tolva_EventCondition_ContainerCollectionChildStateChangedTo);
TOLVA_REGISTER_CONDITION(Tolva_EventCondition_ContainerMeshAnimFinished);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionApplyDamageTo);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionApplyDamageToParent);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionApplyDamageToChild);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerAttachmentPlayOneshotPFX);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerEntitySendMessages);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionChangeInputState);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionRestoreHealth);
TOLVA_REGISTER_ACTION(Tolva_EventAction_ContainerCollectionRestoreHealthForChild);
#undef TOLVA_REGISTER_CONDITION
#undef TOLVA_REGISTER_ACTION
} // namespace
} // namespace Tolva_ContainerEvents_Local

using namespace Tolva_ContainerEvents_Local;

// Empty on purpose: the registration is done by the constructors of the static objects above. A
// call from elsewhere gives the linker a reference into this object file, which keeps it, and so
// those objects, from being left out when it comes from a static library.
void Tolva_ContainerEvents::EnsureRegistered() {}

// ---------------------------------------------------------------- helper

bool Tolva_ContainerEvent_Helper::RunsOn(Tolva_EventContextCollection const& xContexts, Halves eHalves)
{
    // The flags tell on which half the event is being handled. Both is satisfied by either flag
    // and does not ask for the two together.
    unsigned char const ucFlags = xContexts.GetFlags();
    switch (eHalves)
    {
    case Halves::Both:
        return (ucFlags & (Tolva_EventContextCollection::kucFlagServerHalf | Tolva_EventContextCollection::kucFlagClientHalf)) != 0;
    case Halves::Server:
        return (ucFlags & Tolva_EventContextCollection::kucFlagServerHalf) != 0;
    case Halves::Client:
        return (ucFlags & Tolva_EventContextCollection::kucFlagClientHalf) != 0;
    }
    // Reached only for a value that none of the cases names, and such a value runs nowhere.
    return false;
}

// Reports whether an input has newly entered uStateHash since the last call and records what it
// has seen. It stops at the first match, leaving later inputs unrecorded, so their changes are
// reported by later calls. With last {0, 0}, current {A, A} and uStateHash A, the first call
// returns true for input 0, the second returns true for input 1 and the third returns false.
bool Tolva_ContainerEvent_Helper::CompareStates(std::vector<unsigned int> const& rxCurrent, unsigned int uStateHash,
                                                std::vector<unsigned int>& rxLastStates)
{
    // The watched collection may have more inputs than the cache saw when it
    // resolved: the new inputs start unseen, like the first ones did.
    if (rxLastStates.size() < rxCurrent.size())
        rxLastStates.resize(rxCurrent.size(), 0u);
    // Runs over the current inputs only. The stored list is never shortened, so it may be longer
    // than rxCurrent, and the surplus entries are left alone.
    for (size_t u = 0; u < rxCurrent.size(); ++u)
    {
        if (rxCurrent[u] == rxLastStates[u])
            continue;
        // Recorded before the comparison with uStateHash, so that a change to some other state is
        // remembered too. Without this, leaving the state and coming back to it would not count as
        // a new change.
        rxLastStates[u] = rxCurrent[u];
        if (rxCurrent[u] == uStateHash)
            return true;
    }
    return false;
}

// Finds the collection through the client entity, works out the effective state of each input and
// compares these with the remembered ones. When the entity or the collection is missing it returns
// false and leaves rxLastStates untouched, so a later call continues from the last states seen.
bool Tolva_ContainerEvent_Helper::HasStateChangedOnClient(Tolva_EventContextCollection const& xContexts, unsigned int uUniqueID,
                                                          unsigned int uStateHash, std::vector<unsigned int>& rxLastStates)
{
    auto const* const pxEntityContext = FindContext<Tolva_EventContext_ClientEntityContainer>(xContexts);
    Tolva_ClientEntity_Container const* const pxEntity = pxEntityContext ? pxEntityContext->GetEntity() : nullptr;
    if (!pxEntity)
        return false;
    Tolva_ClientContainerInstance* const pxInstance = pxEntity->FindFromUniqueID(uUniqueID);
    if (!pxInstance || pxInstance->GetClassification() != K::kuCollection)
        return false;
    auto const* const pxCollection = static_cast<Tolva_ClientContainerInstance_Collection const*>(pxInstance);
    Tolva_Container_InputState const& rxState = pxCollection->GetInputState().m_xState;
    Tolva_ClientContainerInstance const* const pxHealth = pxCollection->FindHealth(false);
    // A collection without a health part counts as undamaged, at 100 percent.
    float const fHealthPercent = pxHealth ? static_cast<Tolva_ClientContainerInstance_Health const*>(pxHealth)->GetHealthPercent() : 100.0f;
    Tolva_ContainerStateMachine const& rxMachine = pxCollection->GetCollectionDefinition().GetStateMachine();
    // Holds the states after the damage override, not the raw input states. As health is one of
    // the inputs to that calculation, a loss of health can count as a state change even when no
    // input state was altered.
    std::vector<unsigned int> xCurrent(rxState.GetCount());
    for (unsigned int u = 0; u < rxState.GetCount(); ++u)
        xCurrent[u] = rxMachine.GetDamageOverrideState(rxState, fHealthPercent, u);
    return CompareStates(xCurrent, uStateHash, rxLastStates);
}

// Server counterpart of the client check, with the same rules for missing parts and health. It
// searches from the root collection context instead of the entity, so an event without that
// context never meets the condition on the server.
bool Tolva_ContainerEvent_Helper::HasStateChangedOnServer(Tolva_EventContextCollection const& xContexts, unsigned int uUniqueID,
                                                          unsigned int uStateHash, std::vector<unsigned int>& rxLastStates)
{
    Tolva_ServerContainerInstance_Collection const* const pxCollection = FindServerCollection(GetServerRoot(xContexts), uUniqueID);
    if (!pxCollection)
        return false;
    Tolva_Container_InputState const& rxState = pxCollection->GetInputState();
    Tolva_ServerContainerInstance_Health const* const pxHealth = pxCollection->FindHealth(false);
    float const fHealthPercent = pxHealth ? pxHealth->GetHealthPercent() : 100.0f;
    Tolva_ContainerStateMachine const& rxMachine =
        static_cast<Tolva_Container_Collection const&>(pxCollection->GetDefinition()).GetStateMachine();
    std::vector<unsigned int> xCurrent(rxState.GetCount());
    for (unsigned int u = 0; u < rxState.GetCount(); ++u)
        xCurrent[u] = rxMachine.GetDamageOverrideState(rxState, fHealthPercent, u);
    // Must be given the same kind of values as on the client, the states after the damage
    // override, for a condition to react alike on both halves.
    return CompareStates(xCurrent, uStateHash, rxLastStates);
}

// ---------------------------------------------------------------- state conditions

bool Tolva_EventCondition_ContainerState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    // Locals take the values until the whole record has been read, so a failed read leaves the
    // condition as it was. The other readers keep the same rule.
    unsigned int uVersion = 0, uFirst = 0, uSecond = 0;
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(uFirst) || !xIn.Read(uSecond))
        return false;
    m_uFirstWord = uFirst;
    m_uSecondWord = uSecond;
    return true;
}

bool Tolva_EventCondition_ContainerState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Order and types must mirror ReadFromChunkStream: version, first word, second word. A change
    // of layout needs a new kuVersion, since the reader refuses any other number.
    rxStream << kuVersion << m_uFirstWord << m_uSecondWord;
    return true;
}

bool Tolva_EventCondition_ContainerState::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    return Tolva_ContainerEvent_Helper::RunsOn(xCollection, Tolva_ContainerEvent_Helper::Halves::Both);
}

// The state hash is copied once, so the cache does not follow a condition that is loaded again
// later. The condition pointer is kept as well, without ownership being taken here, and must stay
// valid for as long as the cache is used.
Tolva_EventCondition_ContainerState::Cache::Cache(Tolva_EventCondition_ContainerState const* pxCondition)
    : m_pxCondition(pxCondition), m_uStateHash(pxCondition ? pxCondition->GetStateHash() : 0u)
{
}

// Works out which collection to watch and stores its id. It is const but assigns members, which
// therefore have to be mutable. Without a root it returns with the id still kuNone, and the next
// check tries again.
void Tolva_EventCondition_ContainerState::Cache::ResolveOnClient(Tolva_EventContextCollection const& xCollection) const
{
    Tolva_ClientContainerInstance_Collection* const pxRoot = GetClientRoot(xCollection);
    if (!m_pxCondition || !pxRoot)
        return;
    Tolva_ClientContainerInstance_Collection* pxWatched = nullptr;
    // A child is named by hash and must be looked up, so its id is stored only once a collection
    // of that hash is found. Until then each check repeats the search.
    if (m_pxCondition->GetWatch() == Watch::Child)
    {
        Tolva_ClientContainerInstance_Collection* const pxHandling = pxRoot->FindFromUniqueID_Collection(GetHandlingID(xCollection));
        Tolva_ClientContainerInstance* const pxChild = pxHandling ? pxHandling->FindFromHash(m_pxCondition->GetOtherWord()) : nullptr;
        if (!pxChild || pxChild->GetClassification() != K::kuCollection)
            return;
        pxWatched = static_cast<Tolva_ClientContainerInstance_Collection*>(pxChild);
        m_uUniqueID = pxWatched->GetUniqueID();
    }
    else
    {
        unsigned int const uHandling = GetHandlingID(xCollection);
        // Parent and own collection need no search, as the id follows from the handling id by
        // arithmetic. With a handling id of 0x0203, watching the parent gives 0x02, and otherwise
        // the id stays 0x0203.
        m_uUniqueID = m_pxCondition->GetWatch() == Watch::Parent ? ParentOf(uHandling) : uHandling;
        if (m_uUniqueID == kuNone)
            return;
        pxWatched = pxRoot->FindFromUniqueID_Collection(m_uUniqueID);
    }
    // The list starts with zeros, not with the present states, so a collection that is already in
    // the wanted non-zero state at the first check meets the condition at once. If the collection
    // is not found here, the list stays as it is and CompareStates enlarges it later.
    if (pxWatched)
        m_xLastStates.assign(pxWatched->GetInputState().m_xState.GetCount(), 0u);
}

// Follows the same steps as ResolveOnClient but searches the server's tree. The two must choose
// the same collection for the same condition, or the halves would watch different parts.
void Tolva_EventCondition_ContainerState::Cache::ResolveOnServer(Tolva_EventContextCollection const& xCollection) const
{
    Tolva_ServerContainerInstance_Collection* const pxRoot = GetServerRoot(xCollection);
    if (!m_pxCondition || !pxRoot)
        return;
    if (m_pxCondition->GetWatch() == Watch::Child)
    {
        unsigned int uChild = kuNone, uClassification = 0;
        // The hash may name a part of another kind, which has no input states to watch, so only a
        // collection is accepted as the child.
        if (!FindServerFromHash(pxRoot, GetHandlingID(xCollection), m_pxCondition->GetOtherWord(), uChild, uClassification) ||
            uClassification != K::kuCollection)
            return;
        m_uUniqueID = uChild;
    }
    else
    {
        unsigned int const uHandling = GetHandlingID(xCollection);
        m_uUniqueID = m_pxCondition->GetWatch() == Watch::Parent ? ParentOf(uHandling) : uHandling;
        if (m_uUniqueID == kuNone)
            return;
    }
    if (Tolva_ServerContainerInstance_Collection const* const pxWatched = FindServerCollection(pxRoot, m_uUniqueID))
        m_xLastStates.assign(pxWatched->GetInputState().GetCount(), 0u);
}

// Resolves the watched id on first use, then compares states. The call has a side effect: it
// updates the remembered states, so asking twice in a row can give true and then false.
bool Tolva_EventCondition_ContainerState::Cache::IsConditionMet(Tolva_EventContextCollection const& xCollection) const
{
    unsigned char const ucFlags = xCollection.GetFlags();
    // The server flag is tested first, so an event carrying both flags is judged by the server's
    // state alone. One cache holds a single id and a single list of states, shared by whichever
    // half runs.
    if (ucFlags & Tolva_EventContextCollection::kucFlagServerHalf)
    {
        if (m_uUniqueID == kuNone)
            ResolveOnServer(xCollection);
        return IsConditionMetOnServer(xCollection);
    }
    if (ucFlags & Tolva_EventContextCollection::kucFlagClientHalf)
    {
        if (m_uUniqueID == kuNone)
            ResolveOnClient(xCollection);
        return IsConditionMetOnClient(xCollection);
    }
    return false;
}

bool Tolva_EventCondition_ContainerState::Cache::IsConditionMetOnServer(Tolva_EventContextCollection const& xCollection) const
{
    return Tolva_ContainerEvent_Helper::HasStateChangedOnServer(xCollection, m_uUniqueID, m_uStateHash, m_xLastStates);
}

bool Tolva_EventCondition_ContainerState::Cache::IsConditionMetOnClient(Tolva_EventContextCollection const& xCollection) const
{
    return Tolva_ContainerEvent_Helper::HasStateChangedOnClient(xCollection, m_uUniqueID, m_uStateHash, m_xLastStates);
}

// ---------------------------------------------------------------- mesh animation finished

bool Tolva_EventCondition_ContainerMeshAnimFinished::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uHash = 0;
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(uHash))
        return false;
    m_uMeshHash = uHash;
    return true;
}

bool Tolva_EventCondition_ContainerMeshAnimFinished::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uMeshHash;
    return true;
}

bool Tolva_EventCondition_ContainerMeshAnimFinished::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    return Tolva_ContainerEvent_Helper::RunsOn(xCollection, Tolva_ContainerEvent_Helper::Halves::Both);
}

// Met when the event carries the hash of a finished mesh animation equal to the loaded one. Zero
// in the context counts as no mesh, so a condition whose own hash is 0 is never met. Nothing is
// remembered between calls, unlike in the state conditions.
bool Tolva_EventCondition_ContainerMeshAnimFinished::Cache::IsConditionMet(Tolva_EventContextCollection const& xCollection) const
{
    auto const* const pxFinished = FindContext<Tolva_EventContext_Container_MeshAnimFinished>(xCollection);
    return m_pxCondition && pxFinished && pxFinished->GetValue() != 0 && pxFinished->GetValue() == m_pxCondition->m_uMeshHash;
}

// ---------------------------------------------------------------- actions

bool Tolva_EventAction_Container::CanCreateCache(Tolva_EventContextCollection const& xCollection) const
{
    // Each action names its halves through GetHalves, so this one test serves them all.
    return Tolva_ContainerEvent_Helper::RunsOn(xCollection, GetHalves());
}

// Scales a random step to a fraction and interpolates between the two bounds. Dropping the lowest
// bit leaves 31 bits, matching the divisor 2147483648. With bounds 10 and 20, a step of 0x40000000
// becomes 0x20000000, a fraction of 0.25 and a damage of 12.5. Equal bounds give that fixed
// amount, though the generator still advances.
float Tolva_ContainerEvent_DamageRange::Draw() const
{
    float const fUnit = static_cast<float>(Tolva_Random::s_xSharedGenerator.Step() >> 1) * (1.0f / 2147483648.0f);
    return m_fMinimum + fUnit * (m_fMaximum - m_fMinimum);
}

// Keeps the first valid handling id and returns it from then on, even if a later event names
// another collection. While there is no such context the result is kuNone, and the next call looks
// again.
unsigned int Tolva_ContainerEvent_HandlingTarget::Resolve(Tolva_EventContextCollection const& xCollection) const
{
    if (m_uUniqueID == kuNone)
        m_uUniqueID = GetHandlingID(xCollection);
    return m_uUniqueID;
}

// Turns the child hashes into unique ids once and then reuses the list. Hashes that are not found
// are skipped, and an empty result is not treated as final, so the search is repeated until at
// least one child is found. After that rxHashes is no longer looked at.
std::vector<unsigned int> const& Tolva_ContainerEvent_ChildTargets::Resolve(Tolva_EventContextCollection const& xCollection,
                                                                            std::vector<unsigned int> const& rxHashes) const
{
    if (!m_xUniqueIDs.empty())
        return m_xUniqueIDs;
    Tolva_ServerContainerInstance_Collection* const pxRoot = GetServerRoot(xCollection);
    if (!pxRoot)
        return m_xUniqueIDs;
    unsigned int const uHandling = GetHandlingID(xCollection);
    for (unsigned int const uHash : rxHashes)
    {
        unsigned int uChild = kuNone, uClassification = 0;
        // The classification is not tested, so parts of any kind are accepted. A hash listed twice
        // adds its id twice, and the action is then carried out twice on that part.
        if (FindServerFromHash(pxRoot, uHandling, uHash, uChild, uClassification))
            m_xUniqueIDs.push_back(uChild);
    }
    return m_xUniqueIDs;
}

// ApplyDamageTo

bool Tolva_EventAction_ContainerCollectionApplyDamageTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uTarget = 0;
    // The damage is read last in this chain, and ReadDamage changes m_xDamage only when complete.
    // A record cut short at any field thus leaves both members unchanged.
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(uTarget) || !ReadDamage(xIn, m_xDamage))
        return false;
    m_uTargetHash = uTarget;
    return true;
}

bool Tolva_EventAction_ContainerCollectionApplyDamageTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uTargetHash << m_xDamage.m_fMinimum << m_xDamage.m_fMaximum;
    return true;
}

void Tolva_EventAction_ContainerCollectionApplyDamageTo::Execute(Tolva_EventContextCollection const& xCollection,
                                                                 Target const& rxTarget) const
{
    // Without the entity the target is not resolved and no random number is drawn, since Damage
    // would draw before making its own test.
    if (GetServerEntity(xCollection))
        Damage(xCollection, m_xDamage, rxTarget.Resolve(xCollection));
}

// ApplyDamageToParent

bool Tolva_EventAction_ContainerCollectionApplyDamageToParent::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    return ReadVersion(xIn, kuVersion, kuVersion, uVersion) && ReadDamage(xIn, m_xDamage);
}

bool Tolva_EventAction_ContainerCollectionApplyDamageToParent::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_xDamage.m_fMinimum << m_xDamage.m_fMaximum;
    return true;
}

void Tolva_EventAction_ContainerCollectionApplyDamageToParent::Execute(Tolva_EventContextCollection const& xCollection, Target const&) const
{
    unsigned int const uHandling = GetHandlingID(xCollection);
    // A missing handling id is caught before ParentOf, so no damage is sent to kuNone.
    if (!GetServerEntity(xCollection) || uHandling == kuNone)
        return;
    Damage(xCollection, m_xDamage, ParentOf(uHandling));
}

// ApplyDamageToChild

bool Tolva_EventAction_ContainerCollectionApplyDamageToChild::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    // Older records are still accepted from version 1 on, and the branch below has to know the
    // layout of each of them.
    if (!ReadVersion(xIn, 1, kuVersion, uVersion))
        return false;
    std::vector<unsigned int> xHashes;
    // Version 1 holds a single hash. It is put in a list of one, so that Execute needs to know
    // only the newer form.
    if (uVersion == 1)
    {
        unsigned int uHash = 0;
        if (!xIn.Read(uHash))
            return false;
        xHashes.push_back(uHash);
    }
    else
    {
        bool bEnded = false;
        // bEnded is an extra result of the vector read. When it is set the record is refused even
        // though the call itself succeeded, because the damage values still have to follow.
        if (!Tolva_ContainerRecord::ReadWordVector(xIn, xHashes, bEnded) || bEnded)
            return false;
    }
    if (!ReadDamage(xIn, m_xDamage))
        return false;
    m_xChildHashes = std::move(xHashes);
    return true;
}

bool Tolva_EventAction_ContainerCollectionApplyDamageToChild::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // Saves in the current layout whatever version was loaded, so a version 1 record comes back as
    // a list with one hash.
    rxStream << kuVersion;
    Tolva_ContainerRecord::WriteWordVector(rxStream, m_xChildHashes);
    rxStream << m_xDamage.m_fMinimum << m_xDamage.m_fMaximum;
    return true;
}

void Tolva_EventAction_ContainerCollectionApplyDamageToChild::Execute(Tolva_EventContextCollection const& xCollection,
                                                                      Target const& rxTarget) const
{
    if (!GetServerEntity(xCollection))
        return;
    // Each child gets its own call and so its own random amount and position. An empty list does
    // nothing.
    for (unsigned int const uChild : rxTarget.Resolve(xCollection, m_xChildHashes))
        Damage(xCollection, m_xDamage, uChild);
}

// PlayOneshotPFX

bool Tolva_EventAction_ContainerAttachmentPlayOneshotPFX::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uAttachment = 0, uEffect = 0;
    bool bDownward = false;
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(uAttachment) || !xIn.Read(uEffect) || !xIn.ReadBool(bDownward))
        return false;
    m_uAttachmentHash = uAttachment;
    m_uEffectHash = uEffect;
    m_bFixedDownward = bDownward;
    return true;
}

bool Tolva_EventAction_ContainerAttachmentPlayOneshotPFX::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uAttachmentHash << m_uEffectHash;
    WriteBool(rxStream, m_bFixedDownward);
    return true;
}

// Plays the effect at the place of an attachment under the handling collection. The first run
// finds the attachment by hash and stores its collection id and child index, and later runs go
// straight to it by these two values.
void Tolva_EventAction_ContainerAttachmentPlayOneshotPFX::Execute(Tolva_EventContextCollection const& xCollection,
                                                                  Target const& rxTarget) const
{
    Tolva_ClientContainerInstance_Collection* const pxRoot = GetClientRoot(xCollection);
    if (!pxRoot)
        return;
    if (rxTarget.m_uCollectionID == kuNone)
    {
        Tolva_ClientContainerInstance_Collection* const pxHandling = pxRoot->FindFromUniqueID_Collection(GetHandlingID(xCollection));
        Tolva_ClientContainerInstance* const pxFound = pxHandling ? pxHandling->FindFromHash(m_uAttachmentHash) : nullptr;
        // A low byte of 0 is refused because the index below is that byte minus 1, which would
        // wrap round to a huge unsigned number.
        if (!pxFound || pxFound->GetClassification() != K::kuAttachment || pxFound->GetUniqueID() == kuNone ||
            (pxFound->GetUniqueID() & 0xFFu) == 0)
            return;
        // Splits the id into the collection above and a zero-based child index. For 0x0203 the
        // collection is 0x02 and the index is 3 - 1 = 2.
        rxTarget.m_uCollectionID = pxFound->GetUniqueID() >> 8;
        rxTarget.m_uChildIndex = (pxFound->GetUniqueID() & 0xFFu) - 1u;
    }
    Tolva_ClientContainerInstance_Collection* const pxCollection = pxRoot->FindFromUniqueID_Collection(rxTarget.m_uCollectionID);
    if (!pxCollection)
    {
        // The stored collection has gone, so the cached id is dropped and the next run searches by
        // hash again. This run plays nothing.
        rxTarget.m_uCollectionID = kuNone;
        return;
    }
    Tolva_ClientContainerInstance const* const pxChild = pxCollection->GetChild(rxTarget.m_uChildIndex);
    // Tested again on every run, because the cached index says only where the child sits, not that
    // it is still an attachment. The cast below depends on it.
    if (!pxChild || pxChild->GetClassification() != K::kuAttachment)
        return;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xRotation;
    // GetCachedData can fail, and then no effect is created, since there is no position to put it
    // at.
    if (!static_cast<Tolva_ClientContainerInstance_Attachment const*>(pxChild)->GetCachedData(xPosition, xRotation))
        return;
    // Forward (the third axis) straight down, the first axis unchanged.
    if (m_bFixedDownward)
        xRotation = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f),
                                                  Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    Tolva_PFX_EffectHost::Get().Create(xPosition, xRotation, m_uEffectHash, nullptr, kusEffectFlags, kuNoOwner, nullptr);
}

// SendMessages

bool Tolva_EventAction_ContainerEntitySendMessages::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    int iIndex = -1;
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(iIndex))
        return false;
    m_iEventIndex = iIndex;
    return true;
}

bool Tolva_EventAction_ContainerEntitySendMessages::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_iEventIndex;
    return true;
}

// Passes the loaded event index on unchanged. Nothing is resolved or cached, as the message
// concerns the whole entity and not one collection, so the target is ignored.
void Tolva_EventAction_ContainerEntitySendMessages::Execute(Tolva_EventContextCollection const& xCollection, Target const&) const
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = GetServerEntity(xCollection);
    if (pxEntity && rxSeam.m_pfnSendMessagesForEvent)
        rxSeam.m_pfnSendMessagesForEvent(pxEntity, m_iEventIndex);
}

// ChangeInputState

bool Tolva_EventAction_ContainerCollectionChangeInputState::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    Tolva_Container_InputState xState;
    if (!ReadVersion(xIn, 1, kuVersion, uVersion) || !xState.ReadFromChunkStream(xIn))
        return false;
    // Version 1 has no flags word and always meant an override. From version 2 on the word is read
    // and only its lowest bit counts: 3 gives true and 2 gives false.
    unsigned int uFlags = 1;
    if (uVersion >= 2 && !xIn.Read(uFlags))
        return false;
    m_xInputState = xState;
    m_bOverride = uVersion >= 2 ? (uFlags & 1u) != 0 : true;
    return true;
}

bool Tolva_EventAction_ContainerCollectionChangeInputState::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    m_xInputState.WriteToChunkStream(rxStream);
    // Written as a full unsigned word and not through WriteBool, because the reader takes it as an
    // unsigned int of flags. Other bits of a loaded word are not kept.
    rxStream << (m_bOverride ? 1u : 0u);
    return true;
}

void Tolva_EventAction_ContainerCollectionChangeInputState::Execute(Tolva_EventContextCollection const& xCollection,
                                                                    Target const& rxTarget) const
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = GetServerEntity(xCollection);
    if (!pxEntity)
        return;
    // Resolved before the function pointer is tested, so the target id is fixed by the first run
    // with an entity even when no override function is set.
    unsigned int const uUniqueID = rxTarget.Resolve(xCollection);
    if (rxSeam.m_pfnOverrideInputState)
        rxSeam.m_pfnOverrideInputState(pxEntity, uUniqueID, m_xInputState, m_bOverride);
}

// RestoreHealth

bool Tolva_EventAction_ContainerCollectionRestoreHealth::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0, uTarget = 0;
    bool bOption1 = true, bOption2 = true;
    // The two options are single bytes and must be read in the order in which they are written.
    // The starting values of true do not reach the members if the read fails.
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !xIn.Read(uTarget) || !xIn.ReadBool(bOption1) || !xIn.ReadBool(bOption2))
        return false;
    m_uTargetHash = uTarget;
    m_bRestoreOption1 = bOption1;
    m_bRestoreOption2 = bOption2;
    return true;
}

bool Tolva_EventAction_ContainerCollectionRestoreHealth::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uTargetHash;
    WriteBool(rxStream, m_bRestoreOption1);
    WriteBool(rxStream, m_bRestoreOption2);
    return true;
}

// Heals the collection that handled the event. The order differs from the damage action, where the
// target is resolved only once an entity is there.
void Tolva_EventAction_ContainerCollectionRestoreHealth::Execute(Tolva_EventContextCollection const& xCollection,
                                                                 Target const& rxTarget) const
{
    // Taken even while the entity is missing.
    unsigned int const uUniqueID = rxTarget.Resolve(xCollection);
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = GetServerEntity(xCollection);
    if (pxEntity && rxSeam.m_pfnRestoreHealth)
        rxSeam.m_pfnRestoreHealth(pxEntity, uUniqueID, m_bRestoreOption1, m_bRestoreOption2);
}

// RestoreHealthForChild

bool Tolva_EventAction_ContainerCollectionRestoreHealthForChild::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    std::vector<unsigned int> xHashes;
    bool bEnded = false, bOption1 = true, bOption2 = true;
    // As with the child damage action, a vector that sets bEnded is refused, since two option
    // bytes must still follow it.
    if (!ReadVersion(xIn, kuVersion, kuVersion, uVersion) || !Tolva_ContainerRecord::ReadWordVector(xIn, xHashes, bEnded) || bEnded ||
        !xIn.ReadBool(bOption1) || !xIn.ReadBool(bOption2))
        return false;
    m_xChildHashes = std::move(xHashes);
    m_bRestoreOption1 = bOption1;
    m_bRestoreOption2 = bOption2;
    return true;
}

bool Tolva_EventAction_ContainerCollectionRestoreHealthForChild::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_ContainerRecord::WriteWordVector(rxStream, m_xChildHashes);
    WriteBool(rxStream, m_bRestoreOption1);
    WriteBool(rxStream, m_bRestoreOption2);
    return true;
}

void Tolva_EventAction_ContainerCollectionRestoreHealthForChild::Execute(Tolva_EventContextCollection const& xCollection,
                                                                         Target const& rxTarget) const
{
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    Tolva_ServerEntity_Container* const pxEntity = GetServerEntity(xCollection);
    if (!pxEntity)
        return;
    // The list is resolved once before the loop, whether or not a restore function is set. The
    // pointer is tested inside the loop, so without it the children are found and remembered but
    // not healed.
    for (unsigned int const uChild : rxTarget.Resolve(xCollection, m_xChildHashes))
        if (rxSeam.m_pfnRestoreHealth)
            rxSeam.m_pfnRestoreHealth(pxEntity, uChild, m_bRestoreOption1, m_bRestoreOption2);
}
