#pragma once
// The event contexts container events see: the client container entity,
// the client root collection, the server entity and its root collection,
// the unique id of the collection handling its
// events, and the hash of the mesh whose animation just finished (0 none).
// Each kind's class hash is the name hash of its class name.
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
    Tolva_EventContext* Duplicate() const override { return new Tolva_ContainerEventContext(m_xValue); }

    T GetValue() const { return m_xValue; }
    void SetValue(T xValue) { m_xValue = xValue; }

private:
    T m_xValue;
};

using Tolva_EventContext_ClientEntityContainer =
    Tolva_ContainerEventContext<Tolva_ClientEntity_Container*, Tolva_GetHashID("Tolva_EventContext_ClientEntityContainer")>;
using Tolva_EventContext_ClientContainerInstance_Collection =
    Tolva_ContainerEventContext<Tolva_ClientContainerInstance_Collection*,
                                Tolva_GetHashID("Tolva_EventContext_ClientContainerInstance_Collection")>;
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
    Tolva_EventContext* Duplicate() const override { return new Tolva_EventContext_ServerContainerInstance_Collection(GetValue()); }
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
    Tolva_EventContext* Duplicate() const override { return new Tolva_EventContext_ContainerCollection(GetValue()); }
    // The definition of the hash when it is a collection, else null.
    Tolva_Container_Collection const* GetTolvaContainerCollection() const;
};

using Tolva_EventContext_ServerEntityContainer =
    Tolva_ContainerEventContext<Tolva_ServerEntity_Container*, Tolva_GetHashID("Tolva_EventContext_ServerEntityContainer")>;
