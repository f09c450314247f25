#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"

#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"

#include <atomic>

namespace Tolva_VolumeEntity_Neighbours_Local
{
namespace
{
Tolva_VolumeEntity_Neighbours g_xDefault;
std::atomic<Tolva_VolumeEntity_Neighbours*> g_pxInstalled{nullptr};
} // namespace
} // namespace Tolva_VolumeEntity_Neighbours_Local

bool Tolva_VolumeEntity_Neighbours::GetPhysicalObjectPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    float fHealth = 0.0f;
    bool bUsesDistanceLOD = false;
    if (!Tolva_Entity_System::GetServerPhysicalObject(uGuid, rxPosition, fHealth, bUsesDistanceLOD))
        return false;
    // An object whose orientation is not known stands unturned.
    if (!Tolva_Entity_System::GetServerPhysicalObjectOrientation(uGuid, rxOrientation))
        rxOrientation = Tolva_Matrix_3x3();
    return true;
}

void Tolva_VolumeEntity_Neighbours::CollectAttractors(Tolva_Bounding_Box const& rxBox, AttractorCallback const& rxCallback)
{
    Tolva_Attractor_System::CollectAttractors(rxBox, rxCallback, false);
}

void Tolva_VolumeEntity_Neighbours::Set(Tolva_VolumeEntity_Neighbours* pxNeighbours)
{
    Tolva_VolumeEntity_Neighbours_Local::g_pxInstalled.store(pxNeighbours);
}

Tolva_VolumeEntity_Neighbours& Tolva_VolumeEntity_Neighbours::Get()
{
    using namespace Tolva_VolumeEntity_Neighbours_Local;
    Tolva_VolumeEntity_Neighbours* const pxInstalled = g_pxInstalled.load();
    return pxInstalled ? *pxInstalled : g_xDefault;
}
