// What a blast asks of the bird flocks.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_ServerEntity_Flock.h"

#include <vector>

// Copies plain facts out of the flock list into pxOut. The walk stops when pxOut is full, so a
// result equal to uCapacity can mean that further flocks were left out.
unsigned int ZT_EntityDamage_AreaNeighbours::GetServerFlocks(ZT_EntityDamage_FlockFacts* pxOut, unsigned int uCapacity)
{
    unsigned int uCount = 0;
    Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_Flock> xIt(ZT_ServerEntity_Flock::GetList(), true);
    for (; xIt.GetCurrent() && uCount < uCapacity; xIt.Next())
    {
        ZT_ServerEntity_Flock* const pxFlock = ZT_ServerEntity_Flock::Find(xIt.GetCurrent()->GetGuid());
        // A guid that finds no flock uses no slot, so the filled part of pxOut has no gaps.
        if (!pxFlock)
            continue;
        pxOut[uCount++] = ZT_EntityDamage_FlockFacts{pxFlock->GetGuid(), pxFlock->IsEntityActive(), pxFlock->AllBirdsDead(), pxFlock->GetCentre()};
    }
    return uCount;
}

Tolva_Vector_3 ZT_EntityDamage_AreaNeighbours::GetClosestBird(unsigned int uGuid, Tolva_Vector_3 const& xPoint)
{
    ZT_ServerEntity_Flock const* const pxFlock = ZT_ServerEntity_Flock::Find(uGuid);
    // An unknown guid gives a default vector rather than an error, so the caller has to know that
    // the flock exists before it uses the point.
    return pxFlock ? pxFlock->GetClosestBirdToPosition(xPoint) : Tolva_Vector_3();
}

unsigned int ZT_EntityDamage_AreaNeighbours::GetRadialDamageBirds(unsigned int uGuid, Tolva_Vector_3 const& xCentre, float fRadius,
                                                                 ZT_EntityDamage_RadialElement* pxOut, unsigned int uCapacity)
{
    ZT_ServerEntity_Flock const* const pxFlock = ZT_ServerEntity_Flock::Find(uGuid);
    if (!pxFlock)
        return 0;
    std::vector<unsigned int> auBirds;
    std::vector<float> afSquaredDistances;
    // The radius goes in squared and the distances come back squared: a radius of 5 is asked as
    // 25, and a bird 3 units away is reported as 9. Both lists are read below by the same index.
    pxFlock->GetRadialDamageBirds(xCentre, fRadius * fRadius, auBirds, afSquaredDistances);
    unsigned int uCount = 0;
    for (; uCount < auBirds.size() && uCount < uCapacity; ++uCount)
        pxOut[uCount] = ZT_EntityDamage_RadialElement{static_cast<int>(auBirds[uCount]), afSquaredDistances[uCount]};
    return uCount;
}
