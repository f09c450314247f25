#pragma once
// Tolva_Physics_BodyState: the state block of every rigid-body instance (and
// inside every ragdoll collision object) that the island solver integrates. Velocities are per physics step (distance per step, radians per
// step, world axes). The orientation's rows are the world directions of the
// body's local x, y and z axes.
//
// Threads: a block belongs to its body; see Tolva_Physics_RigidBodyInstance.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

struct Tolva_Physics_BodyState
{
    // First, one cache line together: what a query reads of a body's pose.
    Tolva_AMatrix3x3 m_xOrientation;       // identity
    Tolva_AVector3 m_xCentreOfMass;
    Tolva_AMatrix3x3 m_xWorldInvInertiaTensor{Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3()};
    Tolva_AVector3 m_xPreviousCentreOfMass;
    Tolva_AVector3 m_xLinearVelocity;
    Tolva_AVector3 m_xAngularVelocity;

    // Moves the position by the displacement and turns the y and z axes by
    // the small rotation (a first-order step), then makes the axes
    // orthonormal again from y: y normalised, z made square to y and
    // normalised, x = y x z. The inverse inertia tensor is left as it is.
    void Integrate(const Tolva_AVector3& rxDisplacement, const Tolva_AVector3& rxRotation)
    {
        m_xCentreOfMass += rxDisplacement;
        Tolva_AVector3 xY = m_xOrientation.row[1] + rxRotation.Cross(m_xOrientation.row[1]);
        Tolva_AVector3 xZ = m_xOrientation.row[2] + rxRotation.Cross(m_xOrientation.row[2]);
        xY.Normalise();
        xZ -= xY * xZ.Dot(xY);
        xZ.Normalise();
        m_xOrientation.row[0] = xY.Cross(xZ);
        m_xOrientation.row[1] = xY;
        m_xOrientation.row[2] = xZ;
    }
};
