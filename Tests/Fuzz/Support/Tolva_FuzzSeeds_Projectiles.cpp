// Seeds of the projectile_create_request harness (part of tolva_fuzz_seeds):
// a thrown request, a held one and a request one byte short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_CreateGenericProjectile.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

void ProjectileCreateRequests()
{
    ZT_Message_CreateGenericProjectile xThrown;
    xThrown.m_xPosition = Tolva_Vector_3(1.0f, -1.5f, 2.0f);
    xThrown.m_xVisualStartPosition = Tolva_Vector_3(1.0f, -1.6f, 2.1f);
    xThrown.m_xVelocity = Tolva_Vector_3(0.0f, -4.0f, 8.0f);
    xThrown.m_uBlueprintHash = 0xC0DE0001u;
    xThrown.m_uLauncherItemHash = 0xC0DE0002u;
    xThrown.m_bLaunchNow = true;
    unsigned char aucBytes[ZT_Message_CreateGenericProjectile::kuBytes];
    xThrown.Write(aucBytes);
    Put("projectile_create_request", "seed_thrown", Bytes(aucBytes, aucBytes + sizeof(aucBytes)));
    Put("projectile_create_request", "seed_short", Bytes(aucBytes, aucBytes + sizeof(aucBytes) - 1));
    ZT_Message_CreateGenericProjectile xHeld = xThrown;
    xHeld.m_xVelocity = Tolva_Vector_3();
    xHeld.m_bLaunchNow = false;
    xHeld.m_bNoClientFuse = true;
    xHeld.Write(aucBytes);
    Put("projectile_create_request", "seed_held", Bytes(aucBytes, aucBytes + sizeof(aucBytes)));
}
} // namespace Tolva_FuzzSeeds
