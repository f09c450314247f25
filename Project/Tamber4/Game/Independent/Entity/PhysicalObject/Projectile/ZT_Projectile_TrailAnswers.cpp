// A client projectile's trail is the effect host's: made at the
// projectile's pose, moved with it each frame and stopped gently.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"

// Returns the effect handle that MoveTrail and DestroyTrail work on, where 0 stands for no trail.
// The effect is created under the owner's guid, not the projectile's. The scale functor lives on
// this stack frame, so its pointer holds only during the Create call.
unsigned int ZT_Projectile_Neighbours::CreateTrail(ZT_ClientProjectile_GenericProjectile& rxProjectile, unsigned int uEffectHash)
{
    constexpr uint16_t kusPriority = 15;
    Tolva_PFX_Effect_PostCreateFunctor_Scale xScale(rxProjectile.GetEffectScale());
    return Tolva_PFX_EffectHost::Get().Create(rxProjectile.GetCurrentPosition(), rxProjectile.GetCurrentOrientation(), uEffectHash, nullptr,
                                              kusPriority, rxProjectile.GetOwnerGuid(), &xScale);
}

void ZT_Projectile_Neighbours::MoveTrail(ZT_ClientProjectile_GenericProjectile& rxProjectile, unsigned int& ruHandle)
{
    if (ruHandle != 0)
        Tolva_PFX_EffectHost::Get().SetEffectPosition(ruHandle, rxProjectile.GetCurrentPosition(), rxProjectile.GetCurrentOrientation(),
                                                      false);
}

// The handle comes by value and is not cleared here, so the caller must drop its own copy, or
// MoveTrail would go on using it.
void ZT_Projectile_Neighbours::DestroyTrail(ZT_ClientProjectile_GenericProjectile&, unsigned int uHandle)
{
    if (uHandle != 0)
        Tolva_PFX_EffectHost::Get().StopEffect(uHandle, false);
}
