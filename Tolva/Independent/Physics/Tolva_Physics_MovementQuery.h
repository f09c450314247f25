#pragma once
// Tolva_Physics_MovementQuery: sweeps a box from a start along a
// displacement, sliding along what it hits; Tolva_Physics_MovementQuery_Results
// runs the query and holds the position the box reached.
//
//   Tolva_Physics_MovementQuery xQuery(xStart, xMove, xBox, 0, 4, false, false, false, false, true, false,
//                                      0xFFFFFFFFu, 0xFFFFFFFFu);
//   Tolva_Physics_MovementQuery_Results xResults(xQuery);
//   Tolva_Vector_3 xReached = xResults.GetReachedPosition();
//
// The sweep itself is not built yet: until it is, the results ask the
// installed placeholder (SetPlaceholderSweep; tests install a recording fake)
// and, with none installed, report the box as having moved freely to
// start + displacement.
//
// Threads: main thread (the placeholder hook is a plain static).
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Physics_MovementQuery
{
public:
    // xBox's centre is relative to xStart; its axes are its orientation.
    Tolva_Physics_MovementQuery(const Tolva_Vector_3& xStart, const Tolva_Vector_3& xDisplacement, const Tolva_OBB& xBox,
                                int iCollisionProxyKind, uint16_t usPolygonFlagsToIgnore, bool bStopAtFirstCollision,
                                bool bCollideWithStatic, bool bCollideWithExternallyControlled, bool bCollideWithActors,
                                bool bCollideWithEnvironment, bool bCollideWithDynamic, uint32_t uCollisionGroups,
                                uint32_t uGroupsToCollideWith)
        : m_xStart(xStart), m_xDisplacement(xDisplacement), m_xBox(xBox), m_iCollisionProxyKind(iCollisionProxyKind),
          m_usPolygonFlagsToIgnore(usPolygonFlagsToIgnore), m_bStopAtFirstCollision(bStopAtFirstCollision),
          m_bCollideWithStatic(bCollideWithStatic), m_bCollideWithExternallyControlled(bCollideWithExternallyControlled),
          m_bCollideWithActors(bCollideWithActors), m_bCollideWithEnvironment(bCollideWithEnvironment),
          m_bCollideWithDynamic(bCollideWithDynamic), m_uCollisionGroups(uCollisionGroups),
          m_uGroupsToCollideWith(uGroupsToCollideWith)
    {
    }

    Tolva_Vector_3 m_xStart;
    Tolva_Vector_3 m_xDisplacement;
    Tolva_OBB m_xBox;
    int m_iCollisionProxyKind;
    uint16_t m_usPolygonFlagsToIgnore;
    bool m_bStopAtFirstCollision;
    bool m_bCollideWithStatic;
    bool m_bCollideWithExternallyControlled;
    bool m_bCollideWithActors;
    bool m_bCollideWithEnvironment;
    bool m_bCollideWithDynamic;
    uint32_t m_uCollisionGroups;
    uint32_t m_uGroupsToCollideWith;
};

class Tolva_Physics_MovementQuery_Results
{
public:
    // Answers the reached position for a query.
    using PlaceholderSweep = Tolva_Vector_3 (*)(const Tolva_Physics_MovementQuery&);

    explicit Tolva_Physics_MovementQuery_Results(const Tolva_Physics_MovementQuery& rxQuery)
        : m_xReachedPosition(s_pfnPlaceholderSweep ? s_pfnPlaceholderSweep(rxQuery)
                                                   : rxQuery.m_xStart + rxQuery.m_xDisplacement)
    {
    }
    const Tolva_Vector_3& GetReachedPosition() const { return m_xReachedPosition; }

    // Null puts back the free-movement answer.
    static void SetPlaceholderSweep(PlaceholderSweep pfnSweep) { s_pfnPlaceholderSweep = pfnSweep; }

private:
    Tolva_Vector_3 m_xReachedPosition;
    static inline PlaceholderSweep s_pfnPlaceholderSweep = nullptr;
};
