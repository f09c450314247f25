// What an actor does with a projectile request it receives (0x809D): the
// generic projectile's Create, which checks the request.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"

void ZT_Actor_Neighbours::CreateProjectile(Tolva_Message const* pxMessage) { ZT_ServerProjectile_GenericProjectile::Create(pxMessage); }
