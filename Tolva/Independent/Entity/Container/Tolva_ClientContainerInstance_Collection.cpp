/*
 * Keeps a tree of client container parts, where each slot of a collection matches the child at the
 * same index in its definition and is null while that part does not exist. ChangeState turns the
 * input state and health into one state per child, then creates, disables or destroys parts to
 * fit. Initialise hands out ids, picks the mesh that the others follow and builds the event
 * caches. Placement, rendering, searches and events then pass down the tree, helped by cached
 * masks and child indices. Slots must keep their order and number, since ids, cached indices and
 * definition look-ups rest on them.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"

#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Kinds.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"

#include <cmath>

namespace K = Tolva_ContainerClass;

// Builds the slots straight from the definition's child list, in the same order. No ids are given
// and no events are built here; both wait for Initialise.
Tolva_ClientContainerInstance_Collection::Tolva_ClientContainerInstance_Collection(Tolva_Container const& rxDefinition,
                                                                                   Tolva_ContainerInterface_ClientInstance* pxInterface)
    : Tolva_ClientContainerInstance(rxDefinition, pxInterface)
{
    std::vector<unsigned int> const& rxChildren = GetCollectionDefinition().GetChildren();
    m_xChildren.reserve(rxChildren.size());
    for (unsigned int const uChild : rxChildren)
    {
        Tolva_ClientContainerInstance* const pxChild = Tolva_Container_System::CreateClientInstanceBase(uChild, pxInterface, this);
        // Known before initialisation, so that parts created later can see
        // their ancestors.
        if (pxChild)
            pxChild->m_pxParent = this;
        // A null result is stored too. Skipping it would shift the later children down by one and
        // break the match between slot index and definition index.
        m_xChildren.push_back(pxChild);
    }
}

Tolva_ClientContainerInstance_Collection::~Tolva_ClientContainerInstance_Collection()
{
    DestroyChildren();
}

// Empties the collection from the last slot to the first, then resets what was derived from the
// children. The slot list itself is cleared last, so the refresh calls still run over a list of
// full length whose entries are all null.
void Tolva_ClientContainerInstance_Collection::DestroyChildren()
{
    for (size_t u = m_xChildren.size(); u-- > 0;)
    {
        Tolva_ClientContainerInstance* const pxChild = m_xChildren[u];
        if (!pxChild)
            continue;
        // The slot is emptied before the part is destroyed, so a look-up through this collection
        // during destruction cannot reach the dying child.
        m_xChildren[u] = nullptr;
        // Registries keyed by id find the child by the id its slot gives.
        if (pxChild->GetUniqueID() == Tolva_ContainerUID::kuNone)
            pxChild->SetUniqueID(Tolva_ContainerUID::MakeChild(GetUniqueID(), static_cast<unsigned int>(u)));
        Tolva_Container_System::DestroyClientInstance(pxChild);
    }
    // With each slot now null, the refreshes drop the cached indices and the kinds and features
    // that came from children. DeleteAllEvents then refreshes the masks once more, after the event
    // caches have gone.
    RefreshCachedChildData();
    RefreshTraversalFlags();
    DeleteAllEvents();
    m_xAnimTimers.clear();
    m_xChildren.clear();
}

// ---------------------------------------------------------------- state

bool Tolva_ClientContainerInstance_Collection::ChangeState(Tolva_Container_InputState const& rxState)
{
    // The result says whether the stored state differs after the merge. Changes among the children
    // are added to it below, so the caller gets true for either.
    bool bChanged = Tolva_Container_InputStateWithOverride::ChangeState(m_xInputState.m_xState, m_xInputState.m_uOverrideFlags, rxState);
    // A disabled or forced-off collection feeds kuOff into the state machine for each entry,
    // whatever the caller asked for. The stored state is overwritten, so the requested hashes do
    // not survive in it.
    if (HasFlag(kuFlagDisabled) || HasFlag(kuFlagForcedOff))
        for (unsigned int u = 0; u < m_xInputState.m_xState.GetCount(); ++u)
            m_xInputState.m_xState.SetHash(u, Tolva_ContainerStateHash::kuOff);
    // Without slots there is nothing to convert, but the collection's own events may still depend
    // on the state, so OnStateChange runs here as well.
    if (m_xChildren.empty())
    {
        if (bChanged)
            OnStateChange();
        return bChanged;
    }
    // A collection with no health part is treated as undamaged, at 100 per cent. Passing false to
    // FindHealth lets a disabled health part still supply its value.
    float fHealth = 100.0f;
    if (Tolva_ClientContainerInstance* const pxHealth = FindHealth(false))
        fHealth = static_cast<Tolva_ClientContainerInstance_Health*>(pxHealth)->GetHealthPercent();
    Tolva_Container_Collection const& rxDefinition = GetCollectionDefinition();
    Tolva_Container_OutputState xOutput;
    rxDefinition.GetStateMachine().ConvertState(m_xInputState.m_xState, fHealth, xOutput);
    std::vector<unsigned int> const& rxHashes = rxDefinition.GetChildren();
    for (size_t u = m_xChildren.size(); u-- > 0;)
    {
        // The hash is the key by which the state machine's output is read for this slot, and also
        // the definition to create from if the slot is empty. A slot beyond the definition's list
        // uses 0.
        unsigned int const uChildHash = u < rxHashes.size() ? rxHashes[u] : 0u;
        Tolva_ClientContainerInstance*& rpxChild = m_xChildren[u];
        Tolva_Container_InputState xChildState;
        xOutput.GetChildInputState(uChildHash, xChildState, rpxChild ? &rpxChild->GetDefinition() : nullptr);
        bool const bOff = xChildState.IsOff();
        if (!rpxChild)
        {
            // An empty slot is filled only when its new state is not off. The new part then
            // receives that state further down in the same pass.
            if (!bOff)
            {
                rpxChild = Tolva_Container_System::CreateClientInstance(uChildHash, GetInterface(), this);
                if (rpxChild)
                    rpxChild->m_pxParent = this;
                bChanged = true;
            }
        }
        else if (Tolva_Container_System::IsBaseClassification(rpxChild->GetClassificationSkipAttachment(), GetInterface()))
        {
            // Base parts stay in memory when switched off: they are disabled and keep their slot,
            // while other parts are destroyed. The IsDisabled test stops OnDisableInstance from
            // running again on a part that is already disabled.
            if (bOff)
            {
                if (!rpxChild->IsDisabled())
                {
                    rpxChild->SetFlag(kuFlagDisabled, true);
                    rpxChild->OnDisableInstance();
                }
                bChanged = true;
            }
            else if (rpxChild->IsDisabled())
            {
                // The flag must be cleared before the child gets its state below. A nested
                // collection that still carried kuFlagDisabled would replace the whole of that
                // state with kuOff.
                rpxChild->SetFlag(kuFlagDisabled, false);
                rpxChild->OnEnableInstance();
            }
        }
        else if (bOff)
        {
            Tolva_ClientContainerInstance* const pxChild = rpxChild;
            // Clearing the slot first also makes the ChangeState call at the end of the loop body
            // skip this part.
            rpxChild = nullptr;
            // A part can be switched off before Initialise has given it an id, so it gets the id
            // of its slot here, as in DestroyChildren.
            if (pxChild->GetUniqueID() == Tolva_ContainerUID::kuNone)
                pxChild->SetUniqueID(Tolva_ContainerUID::MakeChild(GetUniqueID(), static_cast<unsigned int>(u)));
            Tolva_Container_System::DestroyClientInstance(pxChild);
            bChanged = true;
        }
        // Runs for new, kept and disabled children alike, which is how a state reaches nested
        // collections. A change deep in the tree comes back up through bChanged.
        if (rpxChild && rpxChild->ChangeState(xChildState))
            bChanged = true;
    }
    // Slots may have been filled or emptied above, so the cached indices are rebuilt before
    // OnStateChange can lead to anything that reads them.
    RefreshCachedChildData();
    if (bChanged)
        OnStateChange();
    return bChanged;
}

// Queues this collection and the child collections that react to a parent's state. Before
// Initialise has given an id there is nothing to register under, so early state changes pass
// without events.
void Tolva_ClientContainerInstance_Collection::OnStateChange()
{
    if (GetUniqueID() != Tolva_ContainerUID::kuNone)
        RegisterForHandleEvents(false, true);
}

// Rebuilds the indices of the strobe, physics and graph colour children from the current slots.
// The driver and attachment base indices are only cleared; Initialise finds them again, and until
// then GetSharedMeshIndex returns -1.
void Tolva_ClientContainerInstance_Collection::RefreshCachedChildData()
{
    for (unsigned char& rucIndex : m_aucGraphColourChildren)
        rucIndex = kucNone;
    m_ucGraphColourCount = kucNone;
    m_ucPhysicsChild = m_ucDriverChild = m_ucAttachmentBaseChild = kucNone;
    SetFlag(kuFlagKind16, false);
    if (!IsOn())
    {
        // A collection that is off reports zero graph colours, so GetGraphColour asks no child.
        m_ucGraphColourCount = 0;
        return;
    }
    unsigned int uRecorded = 0;
    bool bScanAll = false;
    // The index kept is that of the slot, while the kind is read from the instance that
    // GetRelevantInstance returns. Readers of these indices therefore have to call
    // GetRelevantInstance again, as GetGraphColour does.
    for (size_t u = 0; u < m_xChildren.size(); ++u)
    {
        if (!m_xChildren[u])
            continue;
        Tolva_ClientContainerInstance* const pxRelevant = m_xChildren[u]->GetRelevantInstance();
        if (!pxRelevant)
            continue;
        switch (pxRelevant->GetClassification())
        {
        case K::kuStrobe:
            SetFlag(kuFlagKind16, true);
            break;
        case K::kuPhysics:
            // Indices are stored in an unsigned char, so slots from 255 up are not recorded. If
            // several physics children exist, the last one below that limit wins.
            if (u < 255)
                m_ucPhysicsChild = static_cast<unsigned char>(u);
            break;
        case K::kuGraphColour:
            // One graph colour child that does not fit, either by slot index or because the array
            // is full, switches the whole collection to scanning. The partly filled array is then
            // ignored.
            if (u >= 255 || uRecorded >= kuMaxGraphColours)
                bScanAll = true;
            else
                m_aucGraphColourChildren[uRecorded++] = static_cast<unsigned char>(u);
            break;
        default:
            break;
        }
    }
    m_ucGraphColourCount = bScanAll ? kucScanAll : static_cast<unsigned char>(uRecorded);
}

// Merges the children's masks into this collection's own, so that Prunes can judge a whole subtree
// from its top. A collection holding one mesh, for example, carries the kind bits of both
// collection and mesh. The children's masks must be up to date first, which is why Initialise
// calls this after its loop.
void Tolva_ClientContainerInstance_Collection::RefreshTraversalFlags()
{
    // The events bit depends on the event caches, so whoever fills or clears m_xEventCaches has to
    // refresh the masks afterwards.
    m_uFeatureMask = m_xEventCaches.empty() ? 0u : kuFeatureEvents;
    m_uKindMask = K::Bit(K::kuCollection);
    m_uPruningFlags = kuPruneFeatures | kuPruneKinds;
    for (Tolva_ClientContainerInstance const* pxChild : m_xChildren)
        if (pxChild)
        {
            m_uFeatureMask |= pxChild->GetFeatureMask();
            m_uKindMask |= pxChild->GetKindMask();
            m_uPruningFlags |= pxChild->GetPruningFlags();
        }
}

// ---------------------------------------------------------------- initialise

void Tolva_ClientContainerInstance_Collection::Initialise(Tolva_ClientContainerInstance_Collection* pxParent,
                                                          Tolva_ContainerInstance_Properties& rxProperties)
{
    BeginInitialisation(pxParent, rxProperties);
    SetFlag(kuFlagDriver, false);
    Tolva_Container_Collection const& rxDefinition = GetCollectionDefinition();
    // The flag is inherited: it is set if this collection or one above it lists meshes whose
    // animation end matters. It has to be set before the children are initialised, because they
    // read it from this collection.
    SetFlag(kuFlagKind19, !rxDefinition.GetAnimFinishedNotifyList().empty() || (pxParent && pxParent->HasFlag(kuFlagKind19)));
    // Only a collection without a parent names itself the root. The others were given an id by
    // their parent just before this call.
    if (!pxParent)
        SetUniqueID(Tolva_ContainerUID::kuRoot);
    for (size_t u = 0; u < m_xChildren.size(); ++u)
    {
        Tolva_ClientContainerInstance* const pxChild = m_xChildren[u];
        if (!pxChild)
            continue;
        // The id comes before the child's Initialise, because a nested collection derives the ids
        // of its own children from it.
        pxChild->SetUniqueID(Tolva_ContainerUID::MakeChild(GetUniqueID(), static_cast<unsigned int>(u)));
        pxChild->Initialise(this, rxProperties);
        // A driver inside a nested collection does not count as the driver here, since its slot
        // belongs to that collection. Among direct children the last driver wins.
        if (pxChild->GetClassification() != K::kuCollection && pxChild->HasFlag(kuFlagDriver))
        {
            SetFlag(kuFlagDriver, true);
            if (u <= 254)
                m_ucDriverChild = m_ucAttachmentBaseChild = static_cast<unsigned char>(u);
        }
        // The first attachment base is taken, and only while no index is set. A driver outranks it
        // in either order: with a base in slot 0 and a driver in slot 2, both indices end as 2;
        // with a driver in slot 1 and a base in slot 3, both stay 1.
        if (pxChild->HasFlag(kuFlagAttachmentBase) && m_ucAttachmentBaseChild == kucNone && u <= 254)
            m_ucAttachmentBaseChild = static_cast<unsigned char>(u);
    }
    // Caches are built once. A later Initialise finds them in place and keeps them, until
    // DeleteAllEvents clears them.
    if (!rxDefinition.GetEvents().empty() && m_xEventCaches.empty())
    {
        Tolva_EventContextCollection xContexts;
        // The contexts are marked as the client half and offer this collection, so CanCreateCache
        // turns down events that cannot work with these contexts.
        xContexts.SetFlags(Tolva_EventContextCollection::kucFlagClientHalf);
        xContexts.Add(new Tolva_EventContext_ClientContainerInstance_Collection(this));
        for (Tolva_Event const& rxEvent : rxDefinition.GetEvents())
            if (rxEvent.CanCreateCache(xContexts))
                m_xEventCaches.push_back(std::make_unique<Tolva_Event::Cache>(rxEvent, xContexts));
    }
    // The event caches and the children's masks are both final at this point, so the merged masks
    // include them.
    RefreshTraversalFlags();
    EndInitialisation();
}

// ---------------------------------------------------------------- traversal

bool Tolva_ClientContainerInstance_Collection::Prunes(Tolva_ClientContainerInstance const& rxChild,
                                                      Tolva_ContainerTraversalFlags const& rxFilter)
{
    // A test applies only if the filter asks for it and the child supports it. The two sets of
    // flags are combined directly, so the kuPrune and kuTest constants must use the same bits. A
    // child without the matching pruning flag is never skipped by that test.
    unsigned int const uPrune = rxChild.GetPruningFlags() & rxFilter.m_uTests;
    if ((uPrune & Tolva_ContainerTraversalFlags::kuTestFeatures) && (rxChild.GetFeatureMask() & rxFilter.m_uFeatureMask) == 0)
        return true;
    return (uPrune & Tolva_ContainerTraversalFlags::kuTestKinds) && (rxChild.GetKindMask() & rxFilter.m_uKindMask) == 0;
}

namespace Tolva_ClientContainerInstance_Collection_Local
{
namespace
{
// Decides whether one part is itself shown to the functor. Prunes asks about a whole subtree
// instead: a collection can be refused here and still be entered for the sake of its children.
bool AdmitsKind(Tolva_ContainerTraversalFlags const& rxFilter, unsigned int uClassification)
{
    return (rxFilter.m_uTests & Tolva_ContainerTraversalFlags::kuTestKinds) == 0 || (rxFilter.m_uKindMask & K::Bit(uClassification)) != 0;
}

// Walks the children of a collection, visiting the parts that are not
// instantiated through their definitions.
template <class Collection, class Functor>
void TraverseExtended(Collection& rxCollection, Functor& rxFunctor, Tolva_ContainerTraversalFlags const& rxFilter,
                      bool (*pfnPrunes)(Collection&, Tolva_ClientContainerInstance const&, Tolva_ContainerTraversalFlags const&))
{
    if (AdmitsKind(rxFilter, K::kuCollection))
        rxFunctor.Process(&rxCollection, rxCollection.GetParentCollection(), rxCollection.GetDefinition(), rxCollection.GetUniqueID());
    std::vector<unsigned int> const& rxHashes = rxCollection.GetCollectionDefinition().GetChildren();
    // Empty slots are described through the hash at the same index, so lists of different length
    // cannot be paired. The collection itself has been visited by then, but none of its children
    // are.
    if (rxHashes.size() != rxCollection.GetNumChildren())
        return;
    for (unsigned int u = 0; u < rxCollection.GetNumChildren() && !rxFunctor.HasStopped(); ++u)
    {
        auto* const pxChild = rxCollection.GetChild(u);
        if (pxChild)
        {
            if (!pfnPrunes(rxCollection, *pxChild, rxFilter))
                pxChild->Traverse(rxFunctor, rxFilter);
            // An existing child does its own visiting, including whatever lies below it. The rest
            // of the loop body is for empty slots only.
            continue;
        }
        Tolva_Container const* const pxDefinition = Tolva_Container_System::FindContainer(rxHashes[u]);
        if (!pxDefinition)
            continue;
        // The id the part would have if it existed, so the functor can tell the empty slots apart.
        unsigned int const uID = Tolva_ContainerUID::MakeChild(rxCollection.GetUniqueID(), u);
        if (AdmitsKind(rxFilter, pxDefinition->GetClassification()))
            rxFunctor.Process(nullptr, &rxCollection, *pxDefinition, uID);
        // The part carried by an uncreated attachment is reported as well, with the attachment's
        // own id, so the functor may see the same id twice with different definitions. HasStopped
        // is asked again because the attachment's visit may have ended the walk.
        if (pxDefinition->GetClassification() == K::kuAttachment && !rxFunctor.HasStopped())
        {
            Tolva_Container const* const pxCarried =
                Tolva_Container_System::FindContainer(static_cast<Tolva_Container_Attachment const*>(pxDefinition)->GetChildHash());
            if (pxCarried && AdmitsKind(rxFilter, pxCarried->GetClassification()))
                rxFunctor.Process(nullptr, &rxCollection, *pxCarried, uID);
        }
    }
}
} // namespace
} // namespace Tolva_ClientContainerInstance_Collection_Local

void Tolva_ClientContainerInstance_Collection::Traverse(Tolva_Container_ClientFunctor_Const& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter) const
{
    if (Tolva_ClientContainerInstance_Collection_Local::AdmitsKind(rxFilter, K::kuCollection))
        rxFunctor.Process(*this);
    // The functor can stop the walk at any visit, so it is asked again before each child. Empty
    // slots are passed over here; the extended traversals report them.
    for (size_t u = 0; u < m_xChildren.size() && !rxFunctor.HasStopped(); ++u)
        if (m_xChildren[u] && !Prunes(*m_xChildren[u], rxFilter))
            static_cast<Tolva_ClientContainerInstance const*>(m_xChildren[u])->Traverse(rxFunctor, rxFilter);
}

void Tolva_ClientContainerInstance_Collection::Traverse(Tolva_Container_ClientFunctor_NonConst& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter)
{
    if (Tolva_ClientContainerInstance_Collection_Local::AdmitsKind(rxFilter, K::kuCollection))
        rxFunctor.Process(*this);
    for (size_t u = 0; u < m_xChildren.size() && !rxFunctor.HasStopped(); ++u)
        if (m_xChildren[u] && !Prunes(*m_xChildren[u], rxFilter))
            m_xChildren[u]->Traverse(rxFunctor, rxFilter);
}

void Tolva_ClientContainerInstance_Collection::Traverse(Tolva_Container_ClientFunctor_Extended_Const& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter) const
{
    // The const and non-const extended walks share one template. Prunes is handed in as a plain
    // function pointer, which works because the lambda captures nothing.
    Tolva_ClientContainerInstance_Collection_Local::TraverseExtended<Tolva_ClientContainerInstance_Collection const>(
        *this, rxFunctor, rxFilter,
        [](Tolva_ClientContainerInstance_Collection const& rxSelf, Tolva_ClientContainerInstance const& rxChild,
           Tolva_ContainerTraversalFlags const& rxFlags) { return rxSelf.Prunes(rxChild, rxFlags); });
}

void Tolva_ClientContainerInstance_Collection::Traverse(Tolva_Container_ClientFunctor_Extended_NonConst& rxFunctor,
                                                        Tolva_ContainerTraversalFlags const& rxFilter)
{
    Tolva_ClientContainerInstance_Collection_Local::TraverseExtended<Tolva_ClientContainerInstance_Collection>(
        *this, rxFunctor, rxFilter,
        [](Tolva_ClientContainerInstance_Collection& rxSelf, Tolva_ClientContainerInstance const& rxChild,
           Tolva_ContainerTraversalFlags const& rxFlags) { return rxSelf.Prunes(rxChild, rxFlags); });
}

// ---------------------------------------------------------------- look-ups

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindFromUniqueID_Internal(unsigned int uRelativeID)
{
    // The id is a path of bytes, read from the top, each holding a slot index plus one. For
    // 0x02030000 the top byte 2 selects slot 1, which receives 0x03000000; there 3 selects slot 2,
    // which receives 0 and returns itself.
    if (uRelativeID == Tolva_ContainerUID::kuNone)
        return nullptr;
    if (uRelativeID == 0)
        return this;
    unsigned int const uTop = uRelativeID >> 24;
    // A top byte of 0 with lower bytes still set is not a valid path. Without the test,
    // subtracting one would wrap round to a huge slot index.
    Tolva_ClientContainerInstance* const pxChild = uTop == 0 ? nullptr : GetChild(uTop - 1);
    return pxChild ? pxChild->FindFromUniqueID_Internal(uRelativeID << 8) : nullptr;
}

// Searches depth first in slot order, so the first match wins if a definition appears more than
// once. Unlike the two searches below, it also looks inside collections that are off.
Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindFromHash(unsigned int uHash)
{
    if (GetContainerHash() == uHash)
        return this;
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            if (Tolva_ClientContainerInstance* const pxFound = pxChild->FindFromHash(uHash))
                return pxFound;
    return nullptr;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindFromRigidBodyHandle(int iHandle)
{
    // The handle -1 means no body, so it is refused before it could match a part that has none.
    if (iHandle == -1 || !IsOn())
        return nullptr;
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            if (Tolva_ClientContainerInstance* const pxFound = pxChild->FindFromRigidBodyHandle(iHandle))
                return pxFound;
    return nullptr;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindByMarker(unsigned int uMarker)
{
    if (!IsOn())
        return nullptr;
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            if (Tolva_ClientContainerInstance* const pxFound = pxChild->FindByMarker(uMarker))
                return pxFound;
    return nullptr;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindHealth(bool bSkipDisabled) const
{
    // The index comes from the definition and is valid for the slots because both lists have the
    // same order.
    short const iIndex = GetCollectionDefinition().FindHealthIndex();
    if (iIndex < 0)
        return nullptr;
    Tolva_ClientContainerInstance* const pxChild = GetChild(static_cast<unsigned int>(iIndex));
    // The slot may be empty, so that is checked first. The classification test is what allows
    // ChangeState to cast the result to the health type.
    if (!pxChild || pxChild->GetClassification() != K::kuHealth || (bSkipDisabled && pxChild->IsDisabled()))
        return nullptr;
    return pxChild;
}

// Returns the driver only if it is a mesh. Any other kind of driver, or none, gives null.
Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::FindSharedPhysicsMesh() const
{
    Tolva_ClientContainerInstance* const pxDriver = m_ucDriverChild == kucNone ? nullptr : GetChild(m_ucDriverChild);
    Tolva_ClientContainerInstance* const pxRelevant = pxDriver ? pxDriver->GetRelevantInstance() : nullptr;
    return pxRelevant && pxRelevant->GetClassification() == K::kuMesh ? pxRelevant : nullptr;
}

// The driver comes before the attachment base, and -1 means that neither is known.
// GetInstanceAttachedTo turns the index into the part itself.
int Tolva_ClientContainerInstance_Collection::GetSharedMeshIndex() const
{
    if (m_ucDriverChild != kucNone)
        return m_ucDriverChild;
    return m_ucAttachmentBaseChild != kucNone ? m_ucAttachmentBaseChild : -1;
}

Tolva_ClientContainerInstance* Tolva_ClientContainerInstance_Collection::GetInstanceAttachedTo() const
{
    int const iIndex = GetSharedMeshIndex();
    return iIndex < 0 ? nullptr : GetChild(static_cast<unsigned int>(iIndex));
}

// Looks either at the definition alone, whatever currently exists, or at the blueprint parts that
// are present and enabled. The result is a definition in both cases, never an instance.
Tolva_Container const* Tolva_ClientContainerInstance_Collection::FindBlueprint(unsigned int uTypeHash, bool bFromDefinition) const
{
    Tolva_Container_Collection const& rxDefinition = GetCollectionDefinition();
    if (bFromDefinition)
        return rxDefinition.FindBlueprintContainer(uTypeHash);
    short iFirst = 0, iLast = -1;
    if (!rxDefinition.FindBlueprintIndices(iFirst, iLast))
        return nullptr;
    // The range includes iLast. Each slot is still checked for its kind, and a type hash of 0
    // accepts the first enabled blueprint.
    for (short i = iFirst; i <= iLast; ++i)
    {
        Tolva_ClientContainerInstance const* const pxChild = GetChild(static_cast<unsigned int>(i));
        if (pxChild && !pxChild->IsDisabled() && pxChild->GetClassification() == K::kuBlueprint &&
            (uTypeHash == 0 || pxChild->GetDefinition().GetBlueprintTypeHash() == uTypeHash))
            return &pxChild->GetDefinition();
    }
    return nullptr;
}

bool Tolva_ClientContainerInstance_Collection::HasDamageOverrideChanged(float fOldPercent, float fNewPercent) const
{
    return GetCollectionDefinition().GetStateMachine().HasDamageOverrideChanged(m_xInputState.m_xState, fOldPercent, fNewPercent);
}

bool Tolva_ClientContainerInstance_Collection::HasOnParentStateChangeEvent() const
{
    return GetCollectionDefinition().HasOnParentStateChangeEvent();
}

// ---------------------------------------------------------------- placing, moving, boxes

void Tolva_ClientContainerInstance_Collection::RebuildRenderBox()
{
    m_xRenderBox.SetEmpty();
    m_bRenderBoxValid = false;
    for (Tolva_ClientContainerInstance const* pxChild : m_xChildren)
    {
        Tolva_Bounding_Box xChildBox;
        if (pxChild && pxChild->GetRenderAABB(xChildBox))
        {
            m_xRenderBox.Expand(xChildBox);
            m_bRenderBoxValid = true;
        }
    }
}

void Tolva_ClientContainerInstance_Collection::TeleportAndInitialise(Tolva_Vector_3 const& rxPosition,
                                                                     Tolva_Matrix_3x3 const& rxOrientation)
{
    // While inactive, the children are left where they are and only the collection's own position
    // is set. The old box is marked invalid because it belongs to the former place.
    if (!IsActive())
    {
        m_bRenderBoxValid = false;
        Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
        return;
    }
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->TeleportAndInitialise(rxPosition, rxOrientation);
    // A separate pass, so that the cached boxes are updated only once all the children are in
    // place. RebuildRenderBox needs them after that.
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->UpdateCachedBoundingBox();
    RebuildRenderBox();
    Tolva_ClientContainerInstance::TeleportAndInitialise(rxPosition, rxOrientation);
}

void Tolva_ClientContainerInstance_Collection::OnPositionChange(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                                                bool bNotifyParent)
{
    if (!HasPositionChanged(rxPosition, rxOrientation))
        return;
    m_bRenderBoxValid = false;
    if (IsActive())
    {
        // The shared mesh moves before the others, so parts that follow it find it already in its
        // new place. The loop below leaves it out so that it is not moved twice.
        Tolva_ClientContainerInstance* const pxFirst = GetInstanceAttachedTo();
        if (pxFirst)
            pxFirst->OnPositionChange(rxPosition, rxOrientation, false);
        // The children are told not to notify their parent, since the box is rebuilt once for all
        // of them after the loop.
        for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
            if (pxChild && pxChild != pxFirst)
                pxChild->OnPositionChange(rxPosition, rxOrientation, false);
        RebuildRenderBox();
    }
    Tolva_ClientContainerInstance::OnPositionChange(rxPosition, rxOrientation, bNotifyParent);
}

// Children are teleported first, then the ordinary position change updates this collection, its
// box and its parent. An inactive collection skips the first step but still takes on the new
// position.
void Tolva_ClientContainerInstance_Collection::TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    if (IsActive())
        for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
            if (pxChild)
                pxChild->TeleportTo(rxPosition, rxOrientation);
    OnPositionChange(rxPosition, rxOrientation, true);
}

void Tolva_ClientContainerInstance_Collection::OnChildSpatialPropertiesChange()
{
    // Works from this collection up to the root. The order matters: a parent's box is built from
    // the boxes of its child collections, so the inner one must be current first. Inactive
    // collections are only marked invalid.
    for (Tolva_ClientContainerInstance_Collection* pxCollection = this; pxCollection; pxCollection = pxCollection->GetParentCollection())
    {
        pxCollection->m_bRenderBoxValid = false;
        if (pxCollection->IsActive())
            pxCollection->RebuildRenderBox();
    }
}

bool Tolva_ClientContainerInstance_Collection::GetRenderAABB(Tolva_Bounding_Box& rxBox) const
{
    // On false the caller's box is left untouched.
    if (!m_bRenderBoxValid || !IsActive())
        return false;
    rxBox = m_xRenderBox;
    return true;
}

bool Tolva_ClientContainerInstance_Collection::GetCoarseBoundingSphere(float& rfRadius, Tolva_Vector_3& rxCentre) const
{
    if (!IsOn())
        return false;
    bool bAny = false;
    for (Tolva_ClientContainerInstance const* pxChild : m_xChildren)
    {
        float fRadius = 0.0f;
        Tolva_Vector_3 xCentre;
        if (!pxChild || !pxChild->GetCoarseBoundingSphere(fRadius, xCentre))
            continue;
        // The first sphere found is copied as it is, since the output arguments hold nothing
        // meaningful before that. If no child answers, they stay as the caller left them.
        if (!bAny)
        {
            rfRadius = fRadius;
            rxCentre = xCentre;
            bAny = true;
            continue;
        }
        Tolva_Vector_3 const xDelta = xCentre - rxCentre;
        float const fLengthSqd = xDelta.Dot(xDelta);
        float const fDistance = fLengthSqd < 1e-6f ? 0.0f : std::sqrt(fLengthSqd);
        if (rfRadius < fDistance + fRadius)
        {
            float const fGrow = (fDistance + fRadius - rfRadius) * 0.5f;
            rfRadius += fGrow;
            // The test avoids a division by zero when both centres coincide; the centre then stays
            // where it is.
            if (fDistance > 0.0f)
                rxCentre += xDelta * (fGrow / fDistance);
        }
    }
    return bAny;
}

// ---------------------------------------------------------------- rendering

void Tolva_ClientContainerInstance_Collection::Render(unsigned int uRenderFlags, Tolva_ContainerTraversalFlags const& rxFilter)
{
    if (!IsActive() || !CanRender())
        return;
    // The same filter goes down with the call, so nested collections prune their own children by
    // it too.
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild && !Prunes(*pxChild, rxFilter))
            pxChild->Render(uRenderFlags, rxFilter);
}

void Tolva_ClientContainerInstance_Collection::RegisterShadow(bool bDisableShadows, bool bDisableCascaded)
{
    if (!IsActive())
        return;
    // Applies the feature rule of Prunes with a fixed request for kuFeatureRender. A child that
    // does not support feature pruning is called in any case.
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild && ((pxChild->GetPruningFlags() & kuPruneFeatures) == 0 || (pxChild->GetFeatureMask() & kuFeatureRender) != 0))
            pxChild->RegisterShadow(bDisableShadows, bDisableCascaded);
}

void Tolva_ClientContainerInstance_Collection::RenderWithCallback(Tolva_AnimationAttachment_RenderCB& rxCallback, bool bShadowPass,
                                                                  unsigned int uRenderFlags)
{
    if (!IsActive())
        return;
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->RenderWithCallback(rxCallback, bShadowPass, uRenderFlags);
}

void Tolva_ClientContainerInstance_Collection::SetTexturePriority()
{
    if (GetInterface())
        GetInterface()->SetTexturePriority();
}

bool Tolva_ClientContainerInstance_Collection::GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                                                 Tolva_Matrix_3x3& rxOrientation)
{
    // The question goes to the interface for the whole container, not to the children of this
    // collection. Without an interface the answer is false and the outputs are not written.
    return GetInterface() && GetInterface()->GetMarkerLocation(uMarker, rxPosition, rxOrientation);
}

bool Tolva_ClientContainerInstance_Collection::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput)
{
    return GetInterface() && GetInterface()->LOSTest(pxInput, pxOutput);
}

void Tolva_ClientContainerInstance_Collection::SetAttachedToMarkerPoint()
{
    Tolva_ClientContainerInstance::SetAttachedToMarkerPoint();
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            pxChild->SetAttachedToMarkerPoint();
}

bool Tolva_ClientContainerInstance_Collection::FindMarkerPoint(Tolva_ClientContainerInstance_Attachment& rxAttachment)
{
    // Only direct children that are meshes are asked, in slot order, and the first to accept the
    // attachment ends the search.
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild && pxChild->GetClassification() == K::kuMesh && pxChild->FindMarkerPoint(rxAttachment))
            return true;
    return false;
}

void Tolva_ClientContainerInstance_Collection::SetStrobe(bool bOn)
{
    // The flag is stored even when the collection is off, so the request is remembered although no
    // child hears of it.
    SetFlag(kuFlagStrobeOn, bOn);
    if (!IsOn())
        return;
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild)
            if (Tolva_ClientContainerInstance* const pxRelevant = pxChild->GetRelevantInstance())
                pxRelevant->SetStrobe(bOn);
}

// Lets each graph colour child add to the same output and returns true if at least one did. It
// does not stop at the first success, so later slots are applied after earlier ones.
bool Tolva_ClientContainerInstance_Collection::GetGraphColour(Tolva_Container_GraphColour_Output& rxOutput)
{
    bool bAny = false;
    auto const fnAsk = [&](Tolva_ClientContainerInstance* pxChild) {
        Tolva_ClientContainerInstance* const pxRelevant = pxChild ? pxChild->GetRelevantInstance() : nullptr;
        if (pxRelevant && pxRelevant->GetClassification() == K::kuGraphColour && pxRelevant->GetGraphColour(rxOutput))
            bAny = true;
    };
    // In scan mode the index array is incomplete, so all slots are asked and fnAsk sorts out the
    // other kinds.
    if (m_ucGraphColourCount == kucScanAll)
        for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
            fnAsk(pxChild);
    else
        for (unsigned int u = 0; u < m_ucGraphColourCount && u < kuMaxGraphColours; ++u)
            fnAsk(GetChild(m_aucGraphColourChildren[u]));
    return bAny;
}

void Tolva_ClientContainerInstance_Collection::OnDisableInstance()
{
    // Children that are already disabled are passed over, so OnDisableInstance does not run twice
    // for them. The flag is set before the call, so the child already counts as disabled inside
    // it.
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild && !pxChild->IsDisabled())
        {
            pxChild->SetFlag(kuFlagDisabled, true);
            pxChild->OnDisableInstance();
        }
}

// Wakes each disabled child, whatever had disabled it. When ChangeState makes this call, it passes
// the new state on straight afterwards, and that turns the slots that should be off back off.
void Tolva_ClientContainerInstance_Collection::OnEnableInstance()
{
    Tolva_ClientContainerInstance::OnEnableInstance();
    for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        if (pxChild && pxChild->IsDisabled())
        {
            pxChild->SetFlag(kuFlagDisabled, false);
            pxChild->OnEnableInstance();
        }
}

// ---------------------------------------------------------------- events

bool Tolva_ClientContainerInstance_Collection::RegisterForHandleEvents(bool bIncludeParents, bool bIncludeChildren)
{
    // Each ancestor registers only itself. Passing true here would make every step climb the whole
    // chain again.
    if (bIncludeParents)
        for (Tolva_ClientContainerInstance_Collection* pxParent = GetParentCollection(); pxParent; pxParent = pxParent->GetParentCollection())
            pxParent->RegisterForHandleEvents(false, false);
    // Goes one level down, to child collections with events that react to their parent's state.
    // HasChildCollectionEvents spares the loop when the definition has none.
    if (bIncludeChildren && GetCollectionDefinition().HasChildCollectionEvents())
        for (Tolva_ClientContainerInstance* const pxChild : m_xChildren)
        {
            Tolva_ClientContainerInstance* const pxRelevant = pxChild ? pxChild->GetRelevantInstance() : nullptr;
            if (pxRelevant && pxRelevant->GetClassification() == K::kuCollection && pxRelevant->HasOnParentStateChangeEvent())
                static_cast<Tolva_ClientContainerInstance_Collection*>(pxRelevant)->RegisterForHandleEvents(false, false);
        }
    // Parents and children have been served by now, so a collection without events of its own can
    // still register others. The return value speaks only for this collection.
    if (m_xEventCaches.empty() || !GetInterface() || GetUniqueID() == Tolva_ContainerUID::kuNone)
        return false;
    // The interface records which collection is waiting, and the container system records which
    // entity to call. The second is done even if AddPendingEvents returned false.
    bool const bEntered = GetInterface()->AddPendingEvents(this);
    Tolva_Container_System::RegisterClientEntityForHandleEvents(GetOwnerGuid());
    return bEntered;
}

void Tolva_ClientContainerInstance_Collection::HandleEvents(Tolva_EventContextCollection& rxContexts)
{
    // The contexts are shared between collections, so the id is written before each handling to
    // tell the events which part they run for. It is skipped if the collection holds no such
    // context.
    if (auto* const pxID = static_cast<Tolva_EventContext_ContainerInstance_UniqueID*>(
            rxContexts.Find(Tolva_EventContext_ContainerInstance_UniqueID::kuClassHash)))
        pxID->SetValue(GetUniqueID());
    for (std::unique_ptr<Tolva_Event::Cache> const& rxCache : m_xEventCaches)
        rxCache->Handle(rxContexts);
}

void Tolva_ClientContainerInstance_Collection::DeleteAllEvents()
{
    // The interface has to forget this collection before its caches are cleared, so that no
    // pending entry is left for events that no longer exist.
    if (GetInterface())
        GetInterface()->UnregisterForHandleEvents(this);
    m_xEventCaches.clear();
    RefreshTraversalFlags();
}

bool Tolva_ClientContainerInstance_Collection::ShouldNotifyOnAnimFinished(unsigned int uMeshHash) const
{
    // Climbing can stop at the first collection without the flag: Initialise passes it down from
    // parent to child, so nothing above has it either.
    for (Tolva_ClientContainerInstance_Collection const* pxCollection = this; pxCollection && pxCollection->HasFlag(kuFlagKind19);
         pxCollection = pxCollection->GetParentCollection())
        if (pxCollection->GetCollectionDefinition().ListsAnimFinishedMesh(uMeshHash))
            return true;
    return false;
}

// Runs the events of each collection on the way up that lists the mesh, not just the nearest.
// Those that do not list it, or have no event caches, are stepped over without ending the climb.
void Tolva_ClientContainerInstance_Collection::OnAnimFinished(unsigned int uMeshHash)
{
    for (Tolva_ClientContainerInstance_Collection* pxCollection = this; pxCollection && pxCollection->HasFlag(kuFlagKind19);
         pxCollection = pxCollection->GetParentCollection())
    {
        if (!pxCollection->GetCollectionDefinition().ListsAnimFinishedMesh(uMeshHash) || pxCollection->m_xEventCaches.empty())
            continue;
        Tolva_ContainerInterface_ClientInstance* const pxInterface = pxCollection->GetInterface();
        Tolva_EventContextCollection* const pxContexts = pxInterface ? pxInterface->GetEventContexts() : nullptr;
        if (!pxContexts)
            continue;
        // The shared contexts are set up afresh for each collection, and only then is the mesh
        // hash filled in for the events to read.
        pxInterface->InitialiseEventContext();
        auto* const pxFinished = static_cast<Tolva_EventContext_Container_MeshAnimFinished*>(
            pxContexts->Find(Tolva_EventContext_Container_MeshAnimFinished::kuClassHash));
        if (pxFinished)
            pxFinished->SetValue(uMeshHash);
        pxCollection->HandleEvents(*pxContexts);
        // The hash is put back to 0 because the contexts outlive this call. Otherwise events
        // handled later for another reason would still see this animation as just finished.
        if (pxFinished)
            pxFinished->SetValue(0);
    }
}

// ---------------------------------------------------------------- mesh-group timers

void Tolva_ClientContainerInstance_Collection::StoreAnimTimer(unsigned int uAnimationHash, unsigned int uMeshGroup, float fTime,
                                                              unsigned int uControllerFlags)
{
    if (uAnimationHash == 0 || uMeshGroup == 0)
        return;
    for (MeshGroupAnimData& rxData : m_xAnimTimers)
        if (rxData.m_uMeshGroup == uMeshGroup)
        {
            rxData = {uAnimationHash, uMeshGroup, fTime, uControllerFlags};
            return;
        }
    m_xAnimTimers.insert(m_xAnimTimers.begin(), MeshGroupAnimData{uAnimationHash, uMeshGroup, fTime, uControllerFlags});
}

// The pointer leads into m_xAnimTimers and must not be kept across a call to StoreAnimTimer, which
// may move the entries.
Tolva_ClientContainerInstance_Collection::MeshGroupAnimData const* Tolva_ClientContainerInstance_Collection::GetMeshGroup(
    unsigned int uMeshGroup) const
{
    for (MeshGroupAnimData const& rxData : m_xAnimTimers)
        if (rxData.m_uMeshGroup == uMeshGroup)
            return &rxData;
    return nullptr;
}

// Picks a start time in a fixed order: stored time, fallback, random, zero. If group 7 holds
// animation A at 1.5, asking for A in group 7 with the cache on gives 1.5; asking for animation B
// there goes on to the fallback. A stored time of 0 counts as found, while a fallback of 0 means
// there is none.
float Tolva_ClientContainerInstance_Collection::RestoreAnimTimer(unsigned int uAnimationHash, unsigned int uMeshGroup, bool bUseCache,
                                                                 bool bRandomStart, float fFallback) const
{
    if (uAnimationHash == 0)
        return 0.0f;
    if (uMeshGroup != 0 && bUseCache)
        if (MeshGroupAnimData const* const pxData = GetMeshGroup(uMeshGroup); pxData && pxData->m_uAnimationHash == uAnimationHash)
            return pxData->m_fTime;
    if (fFallback != 0.0f)
        return fFallback;
    return bRandomStart ? Tolva_Random::s_xSharedGenerator.GetUnitFloat() : 0.0f;
}

// The counterpart of RestoreAnimTimer: it succeeds only if the group last stored a different
// animation, and gives that one's hash, time and flags as the starting point for a tween. If the
// same animation is stored, or none, it returns false and leaves the outputs alone.
bool Tolva_ClientContainerInstance_Collection::GetTweenData(unsigned int uAnimationHash, unsigned int uMeshGroup, unsigned int& ruStoredHash,
                                                            float& rfTime, unsigned int& ruFlags) const
{
    MeshGroupAnimData const* const pxData = GetMeshGroup(uMeshGroup);
    if (!pxData || pxData->m_uAnimationHash == uAnimationHash)
        return false;
    ruStoredHash = pxData->m_uAnimationHash;
    rfTime = pxData->m_fTime;
    ruFlags = pxData->m_uControllerFlags;
    return true;
}
