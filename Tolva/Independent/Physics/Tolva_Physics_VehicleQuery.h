#pragma once
// Tolva_Physics_VehicleQuery: a one-pass movement query for settling a
// vehicle on the ground. It sweeps the vehicle's box a short way (along
// gravity) against the faces of the vehicle body's own environment cache and
// the static bodies inside that cache's box, without sliding, and reports
// how far it got. The box can be turned about a pivot of its own frame
// (AdjustOrientation) and the start moved to follow (Recentre), so the caller
// can try small rotations and keep the one with the most clearance:
//
//   Tolva_Physics_VehicleQuery xQuery(xPosition, xDown, xBox, Tolva_Physics_MovementQuery::PMQ_PROXY_OBB,
//                                     rxBody.GetEnvironmentCache(), uGroups, uGroupsToCollideWith);
//   xQuery.SetRotationPivot(xPivot);
//   Tolva_AMatrix3x3 xTrial = xOrientation;
//   const Tolva_AVector3 xOffset = xQuery.AdjustOrientation(xTrial, xAngles);
//   if (Tolva_Physics_VehicleQuery_Results(xQuery).m_fDistance > fBest) ...
//   xQuery.Recentre(xAdopted, xAdoptedOffset);
//
// Constructor switches: stop at the first collision, static bodies and the
// environment only. The cache is the owner's, filled with the owner's flags;
// the query's flags to ignore play no part.
//
// Refused, as a query that does not move and finds nothing (with a console
// line): a start, displacement or box that is not finite, a displacement
// whose squared length overflows, and a run while the physics step is
// running. Angles that are not finite turn nothing;
// Recentre ignores an orientation or offset that is not finite.
//
// Threads: as the movement query; the owner's cache must not be refilled
// while the query runs.

#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

class Tolva_AMatrix3x3;
class Tolva_Euler_3;

class Tolva_Physics_VehicleQuery : public Tolva_Physics_MovementQuery
{
public:
    Tolva_Physics_VehicleQuery(const Tolva_AVector3& rxStartPosition, const Tolva_AVector3& rxDisplacement,
                               const Tolva_OBB& rxOBB, TOLVA_PMQ_COLLISION_PROXY eCollisionProxy,
                               const Tolva_Physics_EnvironmentCache& rxEnvironmentCache, uint32_t uCollisionGroups,
                               uint32_t uCollisionGroupsToCollideWith);

    // Turns rxOrientation in place by the angles about its own axes, makes it
    // the box's orientation and moves the box's centre offset so that the
    // pivot stays where it was; returns the new centre offset.
    const Tolva_AVector3& AdjustOrientation(Tolva_AMatrix3x3& rxOrientation, const Tolva_Euler_3& rxAngles);
    // The box takes the orientation with a zero centre offset, and the start
    // moves by the offset.
    void Recentre(const Tolva_AMatrix3x3& rxOrientation, const Tolva_AVector3& rxOffset);

    const Tolva_Physics_EnvironmentCache& GetEnvironmentCache() const { return *m_pxEnvironmentCache; }
    // A point of the box's local frame that AdjustOrientation keeps in place.
    void SetRotationPivot(const Tolva_AVector3& rxPivot) { m_xRotationPivot = rxPivot; }
    const Tolva_AVector3& GetRotationPivot() const { return m_xRotationPivot; }

private:
    const Tolva_Physics_EnvironmentCache* m_pxEnvironmentCache;
    Tolva_AVector3 m_xRotationPivot;
};

class Tolva_Physics_VehicleQuery_Results
{
public:
    Tolva_Physics_VehicleQuery_Results() = default;
    // Runs the query.
    explicit Tolva_Physics_VehicleQuery_Results(const Tolva_Physics_VehicleQuery& rxQuery);
    // The same run for the physics step's own vehicle settling, which runs
    // while the step does, on the moving vehicle's task (the refusal of
    // queries during the step is for game code).
    struct FromPhysicsStep
    {
    };
    Tolva_Physics_VehicleQuery_Results(const Tolva_Physics_VehicleQuery& rxQuery, FromPhysicsStep);

    // How far the query position moved along the displacement.
    float m_fDistance = 0.0f;
    Tolva_AVector3 m_xFinalPosition;
    // Of the hit that limited the move; zero when nothing was hit.
    Tolva_AVector3 m_xCollisionNormal;

private:
    void Run(const Tolva_Physics_VehicleQuery& rxQuery);
};
