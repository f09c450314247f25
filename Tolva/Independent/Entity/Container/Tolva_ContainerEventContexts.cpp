/*
 * Registers the container event contexts with the event-context factory during static
 * initialisation and resolves the client-side contexts to live objects. An entity context carries
 * a guid, so each access searches the client entity list again, and a part look-up goes through
 * that search first. A collection context carries a plain pointer and asks the collection
 * directly. Both part look-ups answer null when there is nothing to search.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"

#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"

namespace Tolva_ContainerEventContexts_Local
{
namespace
{
// Binds the base class once, so an entry below gives just the concrete context, the factory and
// the class hash that serves as its key.
template <class T>
using Functor = Tolva_AbstractClassFactory_CreationFunctor<T, Tolva_EventContext>;

// Static objects: the factory knows every container context before any
// start-up code creates or copies one.
Functor<Tolva_EventContext_ContainerCollection> const s_xContainerCollection(Tolva_EventContext::GetClassFactory(),
                                                                             Tolva_EventContext_ContainerCollection::kuClassHash);
Functor<Tolva_EventContext_ClientEntityContainer> const s_xClientEntity(Tolva_EventContext::GetClassFactory(),
                                                                        Tolva_EventContext_ClientEntityContainer::kuClassHash);
Functor<Tolva_EventContext_ServerEntityContainer> const s_xServerEntity(Tolva_EventContext::GetClassFactory(),
                                                                        Tolva_EventContext_ServerEntityContainer::kuClassHash);
Functor<Tolva_EventContext_ClientContainerInstance> const s_xClientInstance(Tolva_EventContext::GetClassFactory(),
                                                                            Tolva_EventContext_ClientContainerInstance::kuClassHash);
Functor<Tolva_EventContext_ServerContainerInstance> const s_xServerInstance(Tolva_EventContext::GetClassFactory(),
                                                                            Tolva_EventContext_ServerContainerInstance::kuClassHash);
// The functor has to name the derived class: kuClassHash is inherited from the template base, so
// the key would look the same for either, but the base has no FindInstanceFromHash.
Functor<Tolva_EventContext_ClientContainerInstance_Collection> const
    s_xClientCollection(Tolva_EventContext::GetClassFactory(), Tolva_EventContext_ClientContainerInstance_Collection::kuClassHash);
Functor<Tolva_EventContext_ServerContainerInstance_Collection> const
    s_xServerCollection(Tolva_EventContext::GetClassFactory(), Tolva_EventContext_ServerContainerInstance_Collection::kuClassHash);
// This context and the next both wrap an unsigned int; their hash argument alone makes them
// distinct types with distinct keys.
Functor<Tolva_EventContext_ContainerInstance_UniqueID> const s_xUniqueID(Tolva_EventContext::GetClassFactory(),
                                                                         Tolva_EventContext_ContainerInstance_UniqueID::kuClassHash);
Functor<Tolva_EventContext_Container_MeshAnimFinished> const s_xAnimFinished(Tolva_EventContext::GetClassFactory(),
                                                                             Tolva_EventContext_Container_MeshAnimFinished::kuClassHash);
} // namespace
} // namespace Tolva_ContainerEventContexts_Local

void Tolva_EventContext_ClientEntityContainer::SetEntity(Tolva_ClientEntity_Container const* pxEntity)
{
    // Null stores 0, the same value a default-constructed context holds.
    SetValue(pxEntity ? pxEntity->GetGuid() : 0u);
}

Tolva_ClientEntity_Container* Tolva_EventContext_ClientEntityContainer::GetEntity()
{
    // The result can change between calls, so test it for null each time rather than keeping it
    // across frames.
    return Tolva_ClientEntity_Container::s_xList.FindEntity(GetValue(), true);
}

Tolva_ClientEntity_Container const* Tolva_EventContext_ClientEntityContainer::GetEntity() const
{
    return Tolva_ClientEntity_Container::s_xList.FindEntity(GetValue(), true);
}

Tolva_ClientContainerInstance* Tolva_EventContext_ClientEntityContainer::FindInstanceFromUniqueID(unsigned int uUniqueID) const
{
    // Looked up once and held, so the test and the call use the same entity.
    Tolva_ClientEntity_Container const* const pxEntity = GetEntity();
    return pxEntity ? pxEntity->FindFromUniqueID(uUniqueID) : nullptr;
}

Tolva_ClientContainerInstance* Tolva_EventContext_ClientContainerInstance_Collection::FindInstanceFromHash(unsigned int uContainerHash) const
{
    // The pointer is followed as stored, with no guid check, so the collection must outlive the
    // context's use.
    return GetValue() ? GetValue()->FindFromHash(uContainerHash) : nullptr;
}
