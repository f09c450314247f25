/*
 * Answers the volume entities' questions about the world by passing them to the entity system, the
 * container and physics-object tables and the attractor system. Callers fetch the current answerer
 * through Get, which returns the one given to Set or else a built-in default. The class keeps no
 * state between calls beyond that single installed pointer.
 */
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"

#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <atomic>

namespace Tolva_VolumeEntity_Neighbours_Local
{
namespace
{
Tolva_VolumeEntity_Neighbours g_xDefault;
// Not owned: the installed object must outlive its use, including references already handed out by
// Get. Atomic because more than one thread asks.
std::atomic<Tolva_VolumeEntity_Neighbours*> g_pxInstalled{nullptr};

// Every server part, in the tree's own order: no pruning.
class VisitInstances : public Tolva_Container_ServerFunctor_Const
{
public:
    explicit VisitInstances(Tolva_VolumeEntity_Neighbours::InstanceCallback const& rxCallback) : m_rxCallback(rxCallback) {}
    void Process(Tolva_ServerContainerInstance const& rxInstance) override { m_rxCallback.Execute(rxInstance.GetUniqueID()); }

private:
    // Held by reference, so the callback must outlive the visitor; ForEachContainerInstance keeps
    // the visitor on its stack for one walk.
    Tolva_VolumeEntity_Neighbours::InstanceCallback const& m_rxCallback;
};
} // namespace
} // namespace Tolva_VolumeEntity_Neighbours_Local

bool Tolva_VolumeEntity_Neighbours::GetPhysicalObjectPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    // The lookup insists on these two outputs; nothing here uses them.
    float fHealth = 0.0f;
    bool bUsesDistanceLOD = false;
    if (!Tolva_Entity_System::GetServerPhysicalObject(uGuid, rxPosition, fHealth, bUsesDistanceLOD))
        return false;
    // An object whose orientation is not known stands unturned.
    if (!Tolva_Entity_System::GetServerPhysicalObjectOrientation(uGuid, rxOrientation))
        rxOrientation = Tolva_Matrix_3x3();
    return true;
}

bool Tolva_VolumeEntity_Neighbours::GetContainerPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation)
{
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    if (!pxContainer)
        return false;
    rxPosition = pxContainer->GetPosition();
    rxOrientation = pxContainer->GetOrientation();
    return true;
}

bool Tolva_VolumeEntity_Neighbours::ForEachContainerInstance(unsigned int uGuid, InstanceCallback const& rxCallback)
{
    using namespace Tolva_VolumeEntity_Neighbours_Local;
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    // A missing container and a container without a tree both end up as a null root and give
    // false.
    Tolva_ServerContainerInstance const* const pxRoot = pxContainer ? pxContainer->GetRoot() : nullptr;
    if (!pxRoot)
        return false;
    // With a null callback the call still tells whether the container has a tree, but skips the
    // walk.
    if (rxCallback.IsNull())
        return true;
    VisitInstances xVisit(rxCallback);
    pxRoot->Traverse(xVisit, Tolva_ContainerTraversalFlags());
    return true;
}

bool Tolva_VolumeEntity_Neighbours::GetContainerInstancePosition(unsigned int uGuid, unsigned int uInstance, Tolva_Vector_3& rxPosition)
{
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    // The container is tested first, so an unknown guid gives false without asking for the
    // instance.
    return pxContainer && pxContainer->GetPosition(uInstance, rxPosition);
}

bool Tolva_VolumeEntity_Neighbours::IsPhysicsObjectRelayable(unsigned int uGuid)
{
    return Tolva_ServerEntity_PhysicsObject::s_xList.FindEntity(uGuid, true) != nullptr;
}

void Tolva_VolumeEntity_Neighbours::CollectAttractors(Tolva_Bounding_Box const& rxBox, AttractorCallback const& rxCallback)
{
    Tolva_Attractor_System::CollectAttractors(rxBox, rxCallback, false);
}

void Tolva_VolumeEntity_Neighbours::Set(Tolva_VolumeEntity_Neighbours* pxNeighbours)
{
    // Replaces the previous answerer without deleting it; null brings the default back for later
    // Get calls.
    Tolva_VolumeEntity_Neighbours_Local::g_pxInstalled.store(pxNeighbours);
}

Tolva_VolumeEntity_Neighbours& Tolva_VolumeEntity_Neighbours::Get()
{
    using namespace Tolva_VolumeEntity_Neighbours_Local;
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // Set runs in between.
    Tolva_VolumeEntity_Neighbours* const pxInstalled = g_pxInstalled.load();
    return pxInstalled ? *pxInstalled : g_xDefault;
}
