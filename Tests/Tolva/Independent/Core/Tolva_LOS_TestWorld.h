#pragma once
// A line-of-sight fixture world for tests: walls square to +x at given
// distances from the origin (polygon i has reference 2i, surface number
// 100 + i, face flags from the table), and sphere-less "entities" hit at a
// fixed distance along +x; floors square to +y at given heights, met by
// rays along y only. Install() puts it in Tolva_LOS::s_xPopulations;
// Uninstall() restores the engine's populations.
#include "Tolva/Independent/Core/Tolva_LOS.h"

#include <cstdint>
#include <vector>

namespace Tolva_LOS_TestWorld
{
struct Wall
{
    float fDistance;
    uint16_t uFlags;
};
struct Body
{
    unsigned int uGuid;
    float fDistance;
    unsigned short uClass;
    bool bActive;
};
inline std::vector<Wall> s_axWalls;
inline std::vector<Body> s_axBodies;
inline std::vector<float> s_afFloors;
inline int s_iInstanceCalls = 0;

inline bool Environment(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    bool bHit = false;
    for (size_t i = 0; i < s_axWalls.size(); ++i)
    {
        const float t = (s_axWalls[i].fDistance - pxQuery->origin.x) / pxQuery->direction.x;
        if (t >= 0.0f && t < pxAnswer->fHitDistance)
        {
            pxAnswer->fHitDistance = t;
            pxAnswer->uSurfaceID = 100 + static_cast<unsigned int>(i);
            bHit = true;
        }
    }
    for (float fFloor : s_afFloors)
    {
        if (pxQuery->direction.y == 0.0f)
            break;
        const float t = (fFloor - pxQuery->origin.y) / pxQuery->direction.y;
        if (t >= 0.0f && t < pxAnswer->fHitDistance)
        {
            pxAnswer->fHitDistance = t;
            bHit = true;
        }
    }
    return bHit;
}

inline bool NoInstances(const Tolva_LOS_InputData*, Tolva_LOS_OutputData*)
{
    ++s_iInstanceCalls;
    return false;
}

inline bool BodyLOSTest(const void* pEntity, const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    const Body& rxBody = *static_cast<const Body*>(pEntity);
    const float t = (rxBody.fDistance - pxQuery->origin.x) / pxQuery->direction.x;
    if (t < 0.0f || t >= pxAnswer->fHitDistance)
        return false;
    pxAnswer->fHitDistance = t;
    pxAnswer->uHitGuid = rxBody.uGuid;
    return true;
}

inline Tolva_LOS_Entity View(const Body& rxBody)
{
    Tolva_LOS_Entity xEntity;
    xEntity.uGuid = rxBody.uGuid;
    xEntity.uClassId = rxBody.uClass;
    xEntity.bActive = rxBody.bActive;
    xEntity.pEntity = &rxBody;
    xEntity.pfnLOSTest = &BodyLOSTest;
    return xEntity;
}

inline bool Entities(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_OutputData* pxAnswer)
{
    bool bHit = false;
    for (const Body& rxBody : s_axBodies)
    {
        if (rxBody.bActive && rxBody.uGuid != pxQuery->uIgnoreGuid)
            bHit |= BodyLOSTest(&rxBody, pxQuery, pxAnswer);
    }
    return bHit;
}

inline unsigned int AllWalls(const Tolva_LOS_InputData* pxQuery, Tolva_LOS_PolyCrossing* pxOut, unsigned int uCapacity)
{
    unsigned int n = 0;
    for (size_t i = 0; i < s_axWalls.size() && n < uCapacity; ++i)
    {
        if (s_axWalls[i].fDistance < pxQuery->fReach)
            pxOut[n++] = {s_axWalls[i].fDistance, 2u * static_cast<unsigned int>(i)};
    }
    return n; // the table is kept in distance order
}

inline void WallSurface(unsigned int uPolyRef, Tolva_Vector_3& rxNormal, uint16_t& ruFlags, unsigned int& ruSurface)
{
    rxNormal = Tolva_Vector_3(1, 0, 0); // faces along the ray: two-sided walls turn it round
    ruFlags = s_axWalls[uPolyRef / 2].uFlags;
    ruSurface = 100 + uPolyRef / 2;
}

inline void ForEachBody(Tolva_LOS::EntityVisitor pfnVisit, void* pContext)
{
    for (const Body& rxBody : s_axBodies)
    {
        if (!pfnVisit(pContext, View(rxBody)))
            return;
    }
}

// The walk of chosen classes: the bodies of the others are passed over, and
// s_iClassWalkVisits counts the bodies it visits.
inline int s_iClassWalkVisits = 0;
inline void ForEachBodyOfClasses(Tolva_LOS::EntityVisitor pfnVisit, Tolva_LOS::ClassFilter pfnWanted, void* pContext)
{
    for (const Body& rxBody : s_axBodies)
    {
        if (!pfnWanted(pContext, rxBody.uClass))
            continue;
        ++s_iClassWalkVisits;
        if (!pfnVisit(pContext, View(rxBody)))
            return;
    }
}

// Whether the installed world offers its walk of chosen classes (Install()
// leaves it out: the walkers filter every body themselves).
inline void OfferClassWalk(bool bOffer)
{
    Tolva_LOS::s_xPopulations.pfnForEachEntityOfClasses = bOffer ? &ForEachBodyOfClasses : nullptr;
    s_iClassWalkVisits = 0;
}

inline void Install()
{
    s_axWalls.clear();
    s_axBodies.clear();
    s_afFloors.clear();
    s_iInstanceCalls = 0;
    Tolva_LOS::s_xPopulations = {&Environment, &NoInstances, &Entities, &AllWalls, &WallSurface, &ForEachBody, nullptr};
}

inline void Uninstall() { Tolva_LOS::s_xPopulations = Tolva_LOS::kxEnginePopulations; }
} // namespace Tolva_LOS_TestWorld
