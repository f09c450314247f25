#pragma once
// The event contexts container events see: the client container entity,
// the client root collection, the server entity and its root collection,
// the unique id of the collection handling its
// events, and the hash of the mesh whose animation just finished (0 none).
// Each kind's class hash is the name hash of its class name; every kind is
// registered with the event-context factory (value 0 when made there), and
// copies are made through it.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Events/Tolva_EventContext.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

class Tolva_ClientEntity_Container;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ServerContainerInstance_Collection;
class Tolva_ServerEntity_Container;

template <class T, unsigned int uHash>
class Tolva_ContainerEventContext : public Tolva_EventContext
{
public:
    static constexpr unsigned int kuClassHash = uHash;

    explicit Tolva_ContainerEventContext(T xValue = T()) : m_xValue(xValue) {}
    unsigned int GetClassHash() const override { return kuClassHash; }

    T GetValue() const { return m_xValue; }
    void SetValue(T xValue) { m_xValue = xValue; }

private:
    T m_xValue;
};

class Tolva_ClientContainerInstance;

// Holds the entity's guid, not the entity: a context copied into an event
// outlives nothing it points at, and a destroyed entity is not found.
class Tolva_EventContext_ClientEntityContainer
    : public Tolva_ContainerEventContext<unsigned int, Tolva_GetHashID("Tolva_EventContext_ClientEntityContainer")>
{
public:
    Tolva_EventContext_ClientEntityContainer() = default;
    explicit Tolva_EventContext_ClientEntityContainer(Tolva_ClientEntity_Container const* pxEntity) { SetEntity(pxEntity); }

    // Stores the entity's guid (0 for none).
    void SetEntity(Tolva_ClientEntity_Container const* pxEntity);
    // The client container entity with the guid, destroyed ones skipped.
    Tolva_ClientEntity_Container* GetEntity();
    Tolva_ClientEntity_Container const* GetEntity() const;
    // That entity's part with the id; null without the entity.
    Tolva_ClientContainerInstance* FindInstanceFromUniqueID(unsigned int uUniqueID) const;
};

using Tolva_EventContext_ClientContainerInstance =
    Tolva_ContainerEventContext<Tolva_ClientContainerInstance*, Tolva_GetHashID("Tolva_EventContext_ClientContainerInstance")>;

class Tolva_EventContext_ClientContainerInstance_Collection
    : public Tolva_ContainerEventContext<Tolva_ClientContainerInstance_Collection*,
                                         Tolva_GetHashID("Tolva_EventContext_ClientContainerInstance_Collection")>
{
public:
    using Tolva_ContainerEventContext::Tolva_ContainerEventContext;
    // The part of that hash at or below the collection; null without one.
    Tolva_ClientContainerInstance* FindInstanceFromHash(unsigned int uContainerHash) const;
};
using Tolva_EventContext_ContainerInstance_UniqueID =
    Tolva_ContainerEventContext<unsigned int, Tolva_GetHashID("Tolva_EventContext_ContainerInstance_UniqueID")>;
using Tolva_EventContext_Container_MeshAnimFinished =
    Tolva_ContainerEventContext<unsigned int, Tolva_GetHashID("Tolva_EventContext_Container_MeshAnimFinished")>;

// The server side's contexts: a server part, a server collection (with
// look-ups below it) and a collection definition by hash.
class Tolva_Container;
class Tolva_Container_Collection;
class Tolva_ServerContainerInstance;
class Tolva_ServerContainerInstance_Collection;

using Tolva_EventContext_ServerContainerInstance =
    Tolva_ContainerEventContext<Tolva_ServerContainerInstance*, Tolva_GetHashID("Tolva_EventContext_ServerContainerInstance")>;

class Tolva_EventContext_ServerContainerInstance_Collection
    : public Tolva_ContainerEventContext<Tolva_ServerContainerInstance_Collection*,
                                         Tolva_GetHashID("Tolva_EventContext_ServerContainerInstance_Collection")>
{
public:
    using Tolva_ContainerEventContext::Tolva_ContainerEventContext;
    // The part of that hash at or below the collection (depth first).
    Tolva_ServerContainerInstance* FindInstanceFromHash(unsigned int uContainerHash) const;
    // The id resolved below the collection as if it were the root.
    Tolva_ServerContainerInstance* FindInstanceFromUniqueID(unsigned int uUniqueID) const;
};

class Tolva_EventContext_ContainerCollection
    : public Tolva_ContainerEventContext<unsigned int, Tolva_GetHashID("Tolva_EventContext_ContainerCollection")>
{
public:
    using Tolva_ContainerEventContext::Tolva_ContainerEventContext;
    // The definition of the hash when it is a collection, else null.
    Tolva_Container_Collection const* GetTolvaContainerCollection() const;
};

// The server container entity (the entity sets itself; it outlives its
// event passes).
using Tolva_EventContext_ServerEntityContainer =
    Tolva_ContainerEventContext<Tolva_ServerEntity_Container*, Tolva_GetHashID("Tolva_EventContext_ServerEntityContainer")>;
