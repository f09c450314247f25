// The blood decals of a hit on a client actor: the default placement of
// ZT_ClientActor_DamageNeighbours, a ray from the hit along the (tilted) hit
// direction onto the environment (a box decal) or onto a struck entity's
// skin (an object decal).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_ObjectDecal_System.h"

#include <cmath>

namespace
{
// A direction the ray and the decal's orientation can be built from.
bool ActorDamageDecals_IsUsableRay(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, float fLength)
{
    float const fSqd = rxDirection.MagnitudeSqd();
    return std::isfinite(rxPosition.x) && std::isfinite(rxPosition.y) && std::isfinite(rxPosition.z) && std::isfinite(fSqd) &&
           fSqd > 1e-12f && std::isfinite(fLength) && fLength > 0.0f;
}
}  // namespace

bool ZT_ClientActor_DamageNeighbours::CastDecalRay(ZT_ClientEntity_Actor&, Tolva_LOS_InputData const& rxInput, Tolva_LOS_OutputData& rxOutput)
{
    return ZT_LOS::TestAgainstAlmostEverything(&rxInput, &rxOutput);
}

void ZT_ClientActor_DamageNeighbours::PlaceDecal(ZT_ClientEntity_Actor& rxActor, unsigned int uDecalSetHash, Tolva_Vector_3 const& rxPosition,
                                                 Tolva_Vector_3 const& rxDirection, float fLength)
{
    // A zero or broken direction, or no reach, has nowhere to cast to.
    if (uDecalSetHash == 0 || !ActorDamageDecals_IsUsableRay(rxPosition, rxDirection, fLength))
        return;
    Tolva_Vector_3 xDirection = rxDirection;
    xDirection.Normalise();
    Tolva_LOS_InputData xInput;
    xInput.Initialise(rxPosition, xDirection, rxActor.GetGuid(), fLength);
    Tolva_LOS_OutputData xOutput;
    xOutput.Reset(fLength);
    if (!CastDecalRay(rxActor, xInput, xOutput))
        return;
    Tolva_Vector_3 const xHit = rxPosition + xDirection * xOutput.fHitDistance;
    if (xOutput.ucEnvironmentHit || xOutput.uHitGuid == 0)
    {
        // Facing the ray when the surface gave no normal.
        Tolva_Vector_3 const xNormal = xOutput.normal.MagnitudeSqd() > 0.0f ? xOutput.normal : xDirection * -1.0f;
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(xHit, xNormal, Tolva_DecalSet_Properties(uDecalSetHash, -1, 1.0f, 0.0f, xOutput.uSurfaceID)));
        return;
    }
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(xOutput.uHitGuid);
    if (Tolva_Animation* const pxAnimation = pxObject ? pxObject->GetAnimation() : nullptr)
        Tolva_ObjectDecal_System::AddDecalFromSet(xHit, xDirection, Tolva_DecalSet_Properties(uDecalSetHash, -1, 1.0f, 0.0f, 0u), *pxAnimation);
}
