#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"

namespace ZT_Projectile_Neighbours_Local
{
ZT_Projectile_Neighbours g_xDefault;
ZT_Projectile_Neighbours* g_pxInstalled = nullptr;
} // namespace ZT_Projectile_Neighbours_Local

ZT_Projectile_Neighbours& ZT_Projectile_Neighbours::Get()
{
    using namespace ZT_Projectile_Neighbours_Local;
    return g_pxInstalled ? *g_pxInstalled : g_xDefault;
}

void ZT_Projectile_Neighbours::Install(ZT_Projectile_Neighbours* pxNeighbours) { ZT_Projectile_Neighbours_Local::g_pxInstalled = pxNeighbours; }
