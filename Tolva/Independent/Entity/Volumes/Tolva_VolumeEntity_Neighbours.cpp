#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeEntity_Neighbours.h"

#include <atomic>

namespace Tolva_VolumeEntity_Neighbours_Local
{
namespace
{
Tolva_VolumeEntity_Neighbours g_xDefault;
std::atomic<Tolva_VolumeEntity_Neighbours*> g_pxInstalled{nullptr};
} // namespace
} // namespace Tolva_VolumeEntity_Neighbours_Local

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
