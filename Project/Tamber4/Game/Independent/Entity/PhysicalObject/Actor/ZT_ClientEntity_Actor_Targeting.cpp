// The client actors' targeting spheres: the ray test aim assistance and
// targeting use.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

#include <algorithm>

// Gives 0 up to the inner radius and 1 from the outer one, rising evenly between: offset 1.0 with
// radii 0.5 and 1.5 gives 0.5.
float ZT_ClientEntity_Actor::GetInnerTargetingFactor(float fOffset, float fInner, float fOuter)
{
    // Equal radii leave no band between the spheres.
    if (!(fOuter - fInner > 0.0f))
        return 0.0f;
    return std::clamp((fOffset - fInner) / (fOuter - fInner), 0.0f, 1.0f);
}

// Finds the hostile actor whose chest lies nearest along the ray. On a miss ruGuid is kuNoGuid,
// while rfDistance and rfInnerFactor keep what the caller put there.
bool ZT_ClientEntity_Actor::TestRayAgainstTargetingSpheres(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxDirection,
                                                           float fMaxDistance, unsigned int uIgnoredGuid, unsigned int& ruGuid,
                                                           float& rfDistance, float& rfInnerFactor)
{
    ruGuid = kuNoGuid;
    float const fLength = rxDirection.Magnitude();
    if (!(fLength > 0.0f))
        return false;
    // Unit length makes the dot products below distances.
    Tolva_Vector_3 const xDirection = rxDirection * (1.0f / fLength);
    float fBest = fMaxDistance;
    bool bHit = false;
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Actor> xIt(GetList(), true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_Actor const& rxActor = *xIt.GetCurrent();
        if (rxActor.GetGuid() == uIgnoredGuid || rxActor.GetHealth() <= 0.0f || !rxActor.IsHostileToPlayer(true) ||
            rxActor.IsIncapacitated() || rxActor.GetStance() == ZT_ACTORSTANCE_INCAPACITATED)
            continue;
        float const fOuter = rxActor.GetTargetingRadius(true);
        Tolva_Vector_3 const xToActor = rxActor.GetCurrentPosition() - rxOrigin;
        // Cheap test on the actor's position, before the chest is asked for; the outer radius
        // widens the reach.
        if (xToActor.Magnitude() > fMaxDistance + fOuter || xToActor.Dot(xDirection) <= 0.0f)
            continue;
        Tolva_Vector_3 xCentre;
        rxActor.GetChestPosition(xCentre);
        Tolva_Vector_3 const xToCentre = xCentre - rxOrigin;
        float const fAlong = xToCentre.Dot(xDirection);
        // Distance from the chest to the ray's line: chest at (3, 0, 4) and direction (0, 0, 1)
        // give 4 along and 3 off.
        float const fOffset = (xToCentre - xDirection * fAlong).Magnitude();
        // Negated so that a NaN is rejected too. At equal distance the actor found first stays.
        if (!(fOffset < fOuter) || !(fAlong < fBest))
            continue;
        ruGuid = rxActor.GetGuid();
        rfDistance = fAlong;
        rfInnerFactor = GetInnerTargetingFactor(fOffset, rxActor.GetTargetingRadius(false), fOuter);
        fBest = fAlong;
        bHit = true;
    }
    return bHit;
}
