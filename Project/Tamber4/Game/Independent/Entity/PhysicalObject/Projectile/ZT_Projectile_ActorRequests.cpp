// What an actor does with the projectile messages it receives: a request
// (0x809D) is the generic projectile's Create, which checks it; a throw
// (0x809E) launches the held projectile it names.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ServerProjectile_Launch.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_Actor_Neighbours::CreateProjectile(Tolva_Message const* pxMessage) { ZT_ServerProjectile_GenericProjectile::Create(pxMessage); }

bool ZT_Actor_Neighbours::LaunchProjectile(unsigned int uProjectileGuid, unsigned char const* pucPayload, unsigned int uThrowerGuid,
                                           unsigned int uIgnoreGuid)
{
    ZT_ServerProjectile_GenericProjectile* const pxProjectile = ZT_ServerProjectile_GenericProjectile::Find(uProjectileGuid);
    if (!pxProjectile)
        return false;
    // Only the thrower's own projectile, still held, is thrown.
    if (pxProjectile->GetOwnerGuid() != uThrowerGuid || pxProjectile->IsLaunched())
    {
        Tolva_CommandConsole::Printf("Projectile %u: throw by %u, not its held projectile; refused\n", uProjectileGuid, uThrowerGuid);
        return false;
    }
    ZT_ServerProjectile_Launch::Arguments xThrow;
    if (!ZT_ServerProjectile_Launch::FromThrow(pucPayload, ZT_ServerProjectile_Launch::kuThrowBytes, xThrow))
    {
        Tolva_CommandConsole::Printf("Projectile %u: throw without an orientation; refused\n", uProjectileGuid);
        return false;
    }
    pxProjectile->Launch(xThrow.xPosition, xThrow.xOrientation, xThrow.xVisualStartPosition, xThrow.xVisualStartOrientation,
                         xThrow.xVelocity, uIgnoreGuid, xThrow.fDamageMultiplier, xThrow.fClientFuse);
    return true;
}
