#pragma once
// Tolva_Physics_BodyState: the state block at the start of every rigid-body
// instance (and inside every ragdoll collision object) that the island solver
// integrates. Velocities are per physics step (distance per step, radians per
// step, world axes). The orientation's rows are the world directions of the
// body's local x, y and z axes.
//
// Threads: a block belongs to its body; see Tolva_Physics_RigidBodyInstance.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_Physics_BodyState
{
    Tolva_AMatrix3x3 m_xWorldInvInertiaTensor{Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3()};
    Tolva_AMatrix3x3 m_xOrientation;       // identity
    Tolva_AVector3 m_xCentreOfMass;
    Tolva_AVector3 m_xPreviousCentreOfMass;
    Tolva_AVector3 m_xLinearVelocity;
    Tolva_AVector3 m_xAngularVelocity;
};
