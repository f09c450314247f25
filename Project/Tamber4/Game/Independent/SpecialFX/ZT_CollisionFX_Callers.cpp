// Where game systems hand their contacts to the collision effects.
#include "Project/Tamber4/Game/Independent/Animation/ZT_AnimationEvent_System.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"

void ZT_AnimationEvent_Neighbours::RegisterAnimationEventCollision(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection,
                                                                   Tolva_Vector_3 const& rxNormal, unsigned int uEffect,
                                                                   unsigned int uMaterial, bool bAlternativeSound, unsigned int uGuid)
{
    ZT_CollisionFX_System::RegisterAnimationEventCollision(rxPosition, rxDirection, rxNormal, uEffect, uMaterial, bAlternativeSound,
                                                           uGuid);
}
