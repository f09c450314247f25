/*
 * Turns, shifts and sweeps a vehicle's box to find how far it can travel before a cached face or a
 * body stops it. AdjustOrientation and Recentre change the query; a run only reads it and writes
 * its own result. The constructors that take a query begin with the start position and a zero
 * distance, so an early exit from Run mostly needs no clean-up to report no movement. Run sweeps
 * the faces first and gives the body pass only the length that is left, so the nearer stop decides
 * the distance.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_VehicleQuery.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_EnvironmentCache.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>

namespace Tolva_Physics_VehicleQuery_Local
{
namespace
{

// The point p of a frame's local space, turned by its rows (no origin).
Tolva_AVector3 Turn(const Tolva_AVector3 (&axRows)[3], const Tolva_AVector3& p)
{
    Tolva_AVector3 xTurned = axRows[0] * p.x + axRows[1] * p.y + axRows[2] * p.z;
    xTurned.w = 0.0f;
    return xTurned;
}
} // namespace
} // namespace Tolva_Physics_VehicleQuery_Local

// The cache is held by address, not copied, so it must outlive the query.
Tolva_Physics_VehicleQuery::Tolva_Physics_VehicleQuery(const Tolva_AVector3& rxStartPosition,
                                                       const Tolva_AVector3& rxDisplacement, const Tolva_OBB& rxOBB,
                                                       TOLVA_PMQ_COLLISION_PROXY eCollisionProxy,
                                                       const Tolva_Physics_EnvironmentCache& rxEnvironmentCache,
                                                       uint32_t uCollisionGroups, uint32_t uCollisionGroupsToCollideWith)
    : Tolva_Physics_MovementQuery(rxStartPosition, rxDisplacement, rxOBB, eCollisionProxy, kusFACE_RENDER_MESH, true,
                                  true, false, false, true, false, uCollisionGroups, uCollisionGroupsToCollideWith),
      m_pxEnvironmentCache(&rxEnvironmentCache)
{
}

const Tolva_AVector3& Tolva_Physics_VehicleQuery::AdjustOrientation(Tolva_AMatrix3x3& rxOrientation,
                                                                    const Tolva_Euler_3& rxAngles)
{
    using namespace Tolva_Physics_VehicleQuery_Local;
    Tolva_Euler_3 xAngles = rxAngles;
    if (!std::isfinite(xAngles.x) || !std::isfinite(xAngles.y) || !std::isfinite(xAngles.z))
    {
        // One bad angle drops all three. The method still runs to its end, so the box takes
        // rxOrientation as it came and its centre offset becomes zero.
        Tolva_CommandConsole::Printf("Physics: vehicle query angles that are not finite turn nothing\n");
        xAngles = Tolva_Euler_3();
    }
    const float sx = std::sin(xAngles.x), cx = std::cos(xAngles.x);
    const float sy = std::sin(xAngles.y), cy = std::cos(xAngles.y);
    const float sz = std::sin(xAngles.z), cz = std::cos(xAngles.z);
    const Tolva_AVector3(&r)[3] = rxOrientation.row;
    // Taken before the loop below, because r refers to rxOrientation itself and the loop
    // overwrites it. The new rows are gathered in axNew for the same reason: each one needs all
    // three old rows.
    const Tolva_AVector3 xOld = Turn(r, m_xRotationPivot);

    // A local point is turned about z first, then x, then y, in the old frame. With z alone at 90
    // degrees the first new row is the old second row, and the second is the old first row
    // negated.
    Tolva_AVector3 axNew[3] = {
        r[0] * (cy * cz + sx * sy * sz) + r[1] * (cx * sz) + r[2] * (sx * cy * sz - sy * cz),
        r[0] * (sx * sy * cz - cy * sz) + r[1] * (cx * cz) + r[2] * (sx * cy * cz + sy * sz),
        r[0] * (cx * sy) - r[1] * sx + r[2] * (cx * cy),
    };
    for (int i = 0; i < 3; ++i)
    {
        axNew[i].w = 0.0f;
        rxOrientation.row[i] = axNew[i];
        m_xOBB.axes[i] = axNew[i];
    }
    // Solves centre + turned pivot = old pivot; the previous centre offset plays no part. From an
    // identity frame with pivot (0, 0, 2) and x at 90 degrees, the pivot turns to (0, -2, 0), so
    // the centre becomes (0, 2, 2) and their sum is (0, 0, 2) again.
    m_xOBB.centre = xOld - Turn(axNew, m_xRotationPivot);
    m_xOBB.centre.w = 0.0f;
    // A reference to the query's own centre, which the next AdjustOrientation or Recentre writes
    // over; copy it to keep a trial's offset.
    return m_xOBB.centre;
}

void Tolva_Physics_VehicleQuery::Recentre(const Tolva_AMatrix3x3& rxOrientation, const Tolva_AVector3& rxOffset)
{
    using namespace Tolva_Physics_VehicleQuery_Local;
    // Checked before anything is written, so the query changes as a whole or not at all.
    if (!Tolva_IsFinite(rxOffset) || !Tolva_IsFinite(rxOrientation.row[0]) || !Tolva_IsFinite(rxOrientation.row[1]) ||
        !Tolva_IsFinite(rxOrientation.row[2]))
    {
        Tolva_CommandConsole::Printf("Physics: a vehicle query recentred by an orientation or offset that is not "
                                     "finite is left as it was\n");
        return;
    }
    for (int i = 0; i < 3; ++i)
        m_xOBB.axes[i] = rxOrientation.row[i];
    // The offset passes from the box to the start, so start plus centre, where Run places the box,
    // is unchanged for an adopted trial: start (0, 0, 10) with offset (0, 2, 2) becomes start (0,
    // 2, 12) with offset zero.
    m_xOBB.centre = Tolva_AVector3();
    m_xStartPosition = m_xStartPosition + rxOffset;
}

Tolva_Physics_VehicleQuery_Results::Tolva_Physics_VehicleQuery_Results(const Tolva_Physics_VehicleQuery& rxQuery)
    : m_xFinalPosition(rxQuery.GetStartPosition())
{
    if (Tolva_Physics_System::IsMainTaskStarted())
    {
        Tolva_CommandConsole::Printf("Physics: a vehicle query made while the physics step runs is refused\n");
        return;
    }
    Run(rxQuery);
}

Tolva_Physics_VehicleQuery_Results::Tolva_Physics_VehicleQuery_Results(const Tolva_Physics_VehicleQuery& rxQuery,
                                                                       FromPhysicsStep)
    : m_xFinalPosition(rxQuery.GetStartPosition())
{
    Run(rxQuery);
}

void Tolva_Physics_VehicleQuery_Results::Run(const Tolva_Physics_VehicleQuery& rxQuery)
{
    // A push whose square overflows would sweep with a zero direction and an
    // infinite length; nothing of a vehicle settles that far.
    if (!rxQuery.IsFinite() || !std::isfinite(rxQuery.GetDisplacement().MagnitudeSqd()))
    {
        Tolva_CommandConsole::Printf("Physics: a vehicle query with a start, displacement or box that is not finite "
                                     "is refused\n");
        return;
    }
    const Tolva_AVector3& rxQ = rxQuery.GetDisplacement();
    // A push shorter than 0.001 counts as no move, which also keeps the division below away from a
    // zero length.
    if (rxQ.MagnitudeSqd() < 1e-6f)
        return;
    const float fLength = rxQ.Magnitude();
    const Tolva_AVector3 xDirection = rxQ / fLength;
    const Tolva_AVector3 xCentre = rxQuery.GetStartPosition() + rxQuery.GetOBB().centre;
    const Tolva_Physics_EnvironmentCache& rxCache = rxQuery.GetEnvironmentCache();
    const bool bCulling = rxQuery.GetBackFaceCulling();
    float fAllowed = fLength;
    Tolva_Physics_SweepHit xHit;

    if (rxQuery.GetCollideWithEnvironment() && rxCache.GetFirstFace())
    {
        const Tolva_AVector3 xMove = xDirection * fLength;
        rxQuery.ProcessConvexHull(
            Tolva_Physics_Functor_MovementEnvCollision(&rxCache, bCulling, Tolva_Vector_3(xMove), &xHit),
            xCentre + xMove);
        if (xHit.m_fTravelledFraction < 1.0f)
        {
            // The fraction is of the full length: 0.25 of a push of 2 allows 0.5, less the skin. A
            // contact closer than the skin gives zero, not a step backwards.
            fAllowed = std::max(xHit.m_fTravelledFraction * fLength - Tolva_Physics_MovementQuery_Results::kfSKIN, 0.0f);
            m_xCollisionNormal = xHit.m_xContactNormal;
        }
    }

    // When the faces leave no room the bodies are not swept, and the normal stays that of the
    // face.
    if (rxQuery.HasObjectPass() && fAllowed > 0.0f)
    {
        Tolva_Physics_Broadphase_Query xBroadphaseQuery;
        // Bodies are looked up in the cache's box, not in a box fitted to this sweep.
        xBroadphaseQuery.MakeQuery(rxCache.GetBox(), rxQuery.GetCollideWithStaticObjects(),
                                   rxQuery.GetCollideWithExternalControlObjects(), rxQuery.GetCollideWithActorObjects(),
                                   rxQuery.GetCollideWithDynamicObjects());
        // The same hit record served the face pass, so it is reset before its fraction is read as
        // the body pass's own.
        xHit.Reset();
        // Only the shortened move is swept, so a body found here lies before the face stop and its
        // normal rightly replaces the face's.
        const Tolva_AVector3 xMove = xDirection * fAllowed;
        rxQuery.ProcessConvexHull(Tolva_Physics_Functor_MovementObjectCollision(&rxQuery, &xBroadphaseQuery, bCulling,
                                                                                Tolva_Vector_3(xMove), &xHit),
                                  xCentre + xMove);
        if (xHit.m_pxHitBody)
            m_xCollisionNormal = xHit.m_xContactNormal;
        // A negative fraction leaves the distance at zero and the position at the start, but the
        // normal of a hit body has already been stored.
        if (xHit.m_fTravelledFraction < 0.0f)
            return;
        // This fraction is of the shortened move: if the faces left 0.5, a fraction of 0.5 allows
        // 0.25, less the skin once more.
        if (xHit.m_fTravelledFraction < 1.0f)
            fAllowed = std::max(xHit.m_fTravelledFraction * fAllowed - Tolva_Physics_MovementQuery_Results::kfSKIN, 0.0f);
    }

    if (fAllowed > 0.0f)
        m_xFinalPosition = rxQuery.GetStartPosition() + xDirection * fAllowed;
    m_fDistance = fAllowed;
}
