#pragma once
// Tolva_Physics_Ragdoll_Constraint: one collision object of a ragdoll held to
// a frame fixed in the world (an anchor and an orientation), with the limits,
// slack and breaking of a one-body constraint. Attachments hang a ragdoll
// from what it is attached to: by a given object, or by the object that
// drives the skeleton's root bone.
//
//   Tolva_Physics_Ragdoll_Constraint xHold(xAnchor, xOrientation, pxRagdoll, 3u);
//   auto* pxNode = pxRagdoll->AddConstraint(xHold);   // the handle; null: refused
//   pxRagdoll->RemoveConstraint(pxNode);
//
// The body side's handle stays -1: the body is the ragdoll's object, found
// by index; the frame and anchor are in that object's axes.
//
// Threads: as the ragdoll (its owner's thread outside the step; the island
// solver reads the list during the solve).
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"

#include <cstdint>

class Tolva_Physics_Ragdoll;

class Tolva_Physics_Ragdoll_Constraint : public Tolva_Physics_Constraint_OneBody
{
public:
    // Holds object uObjectIndex. An index past the ragdoll's objects takes
    // the identity frame at the origin as the object's (such a constraint is
    // refused when added).
    Tolva_Physics_Ragdoll_Constraint(const Tolva_AVector3& rxAnchor, const Tolva_AMatrix3x3& rxOrientation,
                                     const Tolva_Physics_Ragdoll* pxRagdoll, unsigned int uObjectIndex);
    // Holds the object that drives the first hierarchy node (object 0 when
    // that node has no driving object).
    Tolva_Physics_Ragdoll_Constraint(const Tolva_AVector3& rxAnchor, const Tolva_AMatrix3x3& rxOrientation,
                                     const Tolva_Physics_Ragdoll* pxRagdoll);

    unsigned int GetObjectIndex() const { return m_uObjectIndex; }
    int32_t GetSecondIndex() const { return m_iSecondIndex; }

    void DebugRender() const {}

private:
    unsigned int m_uObjectIndex = 0;
    int32_t m_iSecondIndex = -1;
};
