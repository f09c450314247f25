#pragma once
// Tolva_ContainerInterface_ClientInstance: what a client container entity
// (or any other owner) holds its instance tree through: the root, the mesh
// instances that registered themselves (by unique id), the collections with
// events waiting, and the owner's event contexts.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <utility>
#include <vector>

class Tolva_ClientContainerInstance;
class Tolva_ClientContainerInstance_Collection;
class Tolva_ClientEntity_Container;
class Tolva_Container_ClientFunctor_Const;
class Tolva_Container_ClientFunctor_NonConst;
class Tolva_EventContextCollection;
class Tolva_LOS_InputData;
class Tolva_LOS_OutputData;

class Tolva_ContainerInterface_ClientInstance
{
public:
    explicit Tolva_ContainerInterface_ClientInstance(Tolva_ClientEntity_Container* pxOwner = nullptr);
    Tolva_ContainerInterface_ClientInstance(Tolva_ContainerInterface_ClientInstance const&) = delete;
    Tolva_ContainerInterface_ClientInstance& operator=(Tolva_ContainerInterface_ClientInstance const&) = delete;
    ~Tolva_ContainerInterface_ClientInstance();

    Tolva_ClientContainerInstance* GetRoot() const { return m_pxRoot; }
    void SetRoot(Tolva_ClientContainerInstance* pxRoot) { m_pxRoot = pxRoot; }
    Tolva_ClientEntity_Container* GetOwner() const { return m_pxOwner; }
    Tolva_EventContextCollection* GetEventContexts() const { return m_pxEventContexts; }
    void SetEventContexts(Tolva_EventContextCollection* pxContexts) { m_pxEventContexts = pxContexts; }
    unsigned int GetHandle() const { return m_uHandle; }
    unsigned int GetEntityGuid() const;
    bool IsExternallyControlled() const { return m_bExternallyControlled; }
    bool IsBeingCreated() const { return m_bBeingCreated; }
    void SetBeingCreated(bool bOn) { m_bBeingCreated = bOn; }

    // An absolute id (left-aligned first); null without a root.
    Tolva_ClientContainerInstance* FindFromUniqueID(unsigned int uID) const;
    Tolva_ClientContainerInstance* FindFromRigidBodyHandle(int iHandle) const;
    // Visits the mesh set with a functor switching external control, once
    // per change.
    void SetExternallyControlled(bool bOn);

    // Mesh instances by unique id; collections and parts without an id are
    // refused. Registering costs O(1) (every rebuild registers each mesh
    // again); the walks below go in id order, sorting first when needed.
    bool RegisterMesh(Tolva_ClientContainerInstance* pxInstance);
    void UnregisterMesh(Tolva_ClientContainerInstance const* pxInstance);
    unsigned int GetNumMeshes() const { return static_cast<unsigned int>(m_xMeshes.size()); }
    void TraverseMeshes(Tolva_Container_ClientFunctor_Const& rxFunctor) const;
    void TraverseMeshes(Tolva_Container_ClientFunctor_NonConst& rxFunctor);
    void SetTexturePriority();
    bool GetMarkerLocation(unsigned int uMarker, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    bool GetMarkerPosition(unsigned int uMarker, Tolva_Vector_3& rxPosition);
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput);

    // Collections with events to handle, by unique id.
    bool AddPendingEvents(Tolva_ClientContainerInstance_Collection* pxCollection);
    void UnregisterForHandleEvents(Tolva_ClientContainerInstance_Collection const* pxCollection);
    unsigned int GetNumPendingEvents() const { return static_cast<unsigned int>(m_xPendingEvents.size()); }
    // Every pending collection in id order handles its events; the set is
    // emptied.
    void HandleEvents(Tolva_EventContextCollection& rxContexts);
    void InitialiseEventContext();

private:
    Tolva_ClientContainerInstance* m_pxRoot = nullptr;
    Tolva_EventContextCollection* m_pxEventContexts = nullptr;
    Tolva_ClientEntity_Container* m_pxOwner = nullptr;
    unsigned int m_uHandle = 0;
    std::map<unsigned int, Tolva_ClientContainerInstance_Collection*> m_xPendingEvents;
    void SortMeshes() const;

    // Each member knows its slot; sorted by unique id when m_bMeshesSorted.
    mutable std::vector<Tolva_ClientContainerInstance*> m_xMeshes;
    mutable bool m_bMeshesSorted = true;
    bool m_bExternallyControlled = false;
    bool m_bBeingCreated = false;
};
