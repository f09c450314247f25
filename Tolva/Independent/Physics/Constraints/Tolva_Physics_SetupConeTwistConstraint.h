#pragma once
// Tolva_Physics_SetupConeTwistConstraint: fills one cone-twist row of the
// island solver for a joint between two bodies, from the joint's frames and
// anchors in each body's axes and the bodies' current states:
//
//   - the point row: both anchors in world space, and the linear error, the
//     anchor separation beyond the joint's slack;
//   - the swing rows: the swing angles of B's twist axis in A's frame, held
//     inside either one elliptical cone or two separate limits;
//   - the twist row: B's twist about its own axis against A's frame.
//
// Angular errors are shaped (Tolva_Physics_JointLimit::ShapeError). A row
// that enters without the set-up's bit (flag 3; ragdoll joints that were
// never in range) leaves with it once all three errors are below the range
// threshold (0.08), and until then with its errors scaled by 0.4, so that a
// ragdoll starting far out of its limits eases in instead of snapping.
//
// One template member per joint kind; each joint kind and each body kind
// says how it is read through two overloads:
//
//   Tolva_Physics_ConeTwistJoint Tolva_Physics_GetConeTwistJoint(const D& rxJoint);
//   Tolva_Physics_BodyState* Tolva_Physics_Solver_GetBodyState(B* pxBody);   // the solver's
//
// Two-body constraints are one kind (their limit flags and slack); ragdoll
// joints will be another (every limit on, the cone whenever the swing limits
// are within a factor of two, slack 0.001).
//
// Threads: any island task, on its own island's bodies and rows.
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"

#include <cstdint>

// The joint as the fill reads it: both sides' local frames and anchors, the
// slack, the limits as stored and the limit flags in force.
struct Tolva_Physics_ConeTwistJoint
{
    const Tolva_AMatrix3x3* pxFrameA;
    const Tolva_AVector3* pxAnchorA;
    const Tolva_AMatrix3x3* pxFrameB;
    const Tolva_AVector3* pxAnchorB;
    float fSlack;
    float fSwingLimit1;
    float fSwingLimit2;
    float fTwistLimit;
    uint32_t uLimitFlags;
};

// The fill itself, for body states A and B and their solver bodies.
void Tolva_Physics_FillConeTwistRow(Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                    const Tolva_Physics_ConeTwistJoint& rxJoint, const Tolva_Physics_BodyState& rxStateA,
                                    Tolva_Physics_Solver_Body* pxSolverA, const Tolva_Physics_BodyState& rxStateB,
                                    Tolva_Physics_Solver_Body* pxSolverB);

class Tolva_Physics_Constraint_TwoBody;
Tolva_Physics_ConeTwistJoint Tolva_Physics_GetConeTwistJoint(const Tolva_Physics_Constraint_TwoBody& rxJoint);

template <class D, class B>
void Tolva_Physics_SetupConeTwistConstraint(Tolva_Physics_Solver_ConeTwistConstraint& rxRow, const D& rxJoint,
                                            B* pxBodyA, Tolva_Physics_Solver_Body* pxSolverA, B* pxBodyB,
                                            Tolva_Physics_Solver_Body* pxSolverB)
{
    Tolva_Physics_FillConeTwistRow(rxRow, Tolva_Physics_GetConeTwistJoint(rxJoint),
                                   *Tolva_Physics_Solver_GetBodyState(pxBodyA), pxSolverA,
                                   *Tolva_Physics_Solver_GetBodyState(pxBodyB), pxSolverB);
}
