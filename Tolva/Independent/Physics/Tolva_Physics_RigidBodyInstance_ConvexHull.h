#pragma once
// The shape dispatch of a rigid body: Tolva_Physics_RigidBodyInstance::
// ProcessConvexHull builds the convex shape its collision proxy kind names
// and hands it to a functor, whose Execute is overloaded (or a template) on
// the shape types of Tolva_ConvexHull_Shapes.h:
//
//   struct CountHits { int iHits = 0; template <class S> void Execute(const S& xShape) { ... } };
//   CountHits xFunctor;
//   pxBody->ProcessConvexHull(xFunctor, Tolva_AVector3());
//
//   kind                    shape
//   0 and above 5, box      Tolva_ConvexHull_OBB: centre, rows scaled by the half extents
//   1 sphere                Tolva_ConvexHull_Sphere: radius the largest half extent
//   2 capsule               Tolva_ConvexHull_Capsule: sphere-stack axis and radius,
//                           core half length = axis length - radius
//   3 collision mesh        Tolva_ConvexHullUnion_CollisionMesh (nothing without a mesh)
//   4 cylinder              Tolva_ConvexHull_Cylinder: half height = axis length
//   5 compound proxy        Tolva_ConvexHullUnion_CompoundProxy (a box without a proxy)
//
// Every shape stands at the centre of mass plus the offset; the unions are
// placed by the rendering position plus the offset. A body without a
// definition is a zero-size shape.
//
// Threads: as the body; nothing of the body is written here (an out-of-date
// rendering position is worked out, not stored), so queries on several
// threads may share bodies.
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull_Shapes.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

namespace Tolva_Physics_RigidBodyInstance_Shapes
{
// The largest of x, y and z: a sphere body's radius.
inline float Largest(const Tolva_AVector3& rxHalf)
{
    return rxHalf.x > rxHalf.y ? (rxHalf.x > rxHalf.z ? rxHalf.x : rxHalf.z) : (rxHalf.y > rxHalf.z ? rxHalf.y : rxHalf.z);
}

inline Tolva_ConvexHull_OBB MakeBox(const Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AVector3& rxCentre)
{
    const Tolva_AVector3 xHalf = rxBody.GetHalfExtents();
    const Tolva_AMatrix3x3& rxOrientation = rxBody.GetOrientation();
    Tolva_ConvexHull_OBB xBox;
    xBox.centre = Tolva_Vector_3(rxCentre);
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_Vector_3(rxOrientation.row[i] * xHalf[i]);
    return xBox;
}

// The sphere-stack axis in world space as a unit vector (zero for a zero
// axis) and its length.
inline void WorldStackAxis(const Tolva_Physics_RigidBodyInstance& rxBody, Tolva_Vector_3& rxUnitAxis, float& rfLength,
                           float& rfRadius)
{
    Tolva_AVector3 xAxis;
    rxBody.GetWorldSphereStackInfo(xAxis, rfRadius);
    rfLength = xAxis.Normalise();
    rxUnitAxis = Tolva_Vector_3(xAxis);
}

// Where the shape ProcessConvexHull hands over (with a zero offset) stands
// and its reach along the world axes (Tolva_ConvexHull::GetReach of that
// shape, bit for bit), for box, sphere and capsule bodies, without building
// the capsule's unit axis: its reach reads the axis's magnitudes alone. False
// for the other kinds. A capsule whose orientation is not finite may give a
// reach where its shape gives none; every test of such a shape answers no
// overlap, as a reach apart does.
inline bool GetReach(const Tolva_Physics_RigidBodyInstance& rxBody, Tolva_Vector_3& rxCentre,
                     Tolva_ConvexHull::Reach& rxReach)
{
    const Tolva_AVector3 xCentre = rxBody.GetCentreOfMass() + Tolva_AVector3();
    switch (rxBody.GetCollisionProxy())
    {
    case COLLISION_PROXY_COLLISION_MESH:
    case COLLISION_PROXY_CYLINDER:
    case COLLISION_PROXY_COMPOUND_PROXY:
        return false;
    case COLLISION_PROXY_SPHERE:
    {
        Tolva_ConvexHull_Sphere xSphere;
        xSphere.fRadius = Largest(rxBody.GetHalfExtents());
        rxReach = Tolva_ConvexHull::GetReach(xSphere);
        break;
    }
    case COLLISION_PROXY_CAPSULE:
    {
        Tolva_AVector3 xAxis;
        Tolva_ConvexHull_Capsule xCapsule;
        rxBody.GetWorldSphereStackRow(xAxis, xCapsule.fRadius);
        xCapsule.fHalfLength = xAxis.Normalise() - xCapsule.fRadius;
        xCapsule.axis = Tolva_Vector_3(xAxis);
        rxReach = Tolva_ConvexHull::GetReach(xCapsule);
        break;
    }
    default: // the box, as every kind above the compound proxy
        rxReach = Tolva_ConvexHull::GetReach(MakeBox(rxBody, xCentre));
        break;
    }
    rxCentre = Tolva_Vector_3(xCentre);
    return true;
}

template <class Union>
Union MakeUnion(const Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AVector3& rxOffset)
{
    Union xUnion;
    xUnion.origin = rxBody.GetUpToDateRenderingPosition() + rxOffset;
    xUnion.halfExtents = rxBody.GetHalfExtents();
    xUnion.centre = Tolva_Vector_3(rxBody.GetCentreOfMass() + rxOffset);
    xUnion.pxOrientation = &rxBody.GetOrientation();
    return xUnion;
}
} // namespace Tolva_Physics_RigidBodyInstance_Shapes

template <class Functor>
void Tolva_Physics_RigidBodyInstance::ProcessConvexHull(Functor& rxFunctor, const Tolva_AVector3& rxOffset) const
{
    namespace Shapes = Tolva_Physics_RigidBodyInstance_Shapes;
    const Tolva_AVector3 xCentre = GetCentreOfMass() + rxOffset;
    switch (m_eCollisionProxy)
    {
    case COLLISION_PROXY_SPHERE:
    {
        Tolva_ConvexHull_Sphere xSphere;
        xSphere.centre = Tolva_Vector_3(xCentre);
        xSphere.fRadius = Shapes::Largest(GetHalfExtents());
        rxFunctor.Execute(xSphere);
        return;
    }
    case COLLISION_PROXY_CAPSULE:
    {
        Tolva_ConvexHull_Capsule xCapsule;
        float fLength = 0.0f;
        Shapes::WorldStackAxis(*this, xCapsule.axis, fLength, xCapsule.fRadius);
        xCapsule.centre = Tolva_Vector_3(xCentre);
        xCapsule.fHalfLength = fLength - xCapsule.fRadius;
        rxFunctor.Execute(xCapsule);
        return;
    }
    case COLLISION_PROXY_COLLISION_MESH:
    {
        const Tolva_CollisionMesh* const pxMesh = m_pxDefinition ? m_pxDefinition->GetCollisionMesh() : nullptr;
        if (!pxMesh)
            return;
        Tolva_ConvexHullUnion_CollisionMesh xUnion = Shapes::MakeUnion<Tolva_ConvexHullUnion_CollisionMesh>(*this, rxOffset);
        xUnion.pxMesh = pxMesh;
        rxFunctor.Execute(xUnion);
        return;
    }
    case COLLISION_PROXY_CYLINDER:
    {
        Tolva_ConvexHull_Cylinder xCylinder;
        Shapes::WorldStackAxis(*this, xCylinder.axis, xCylinder.fHalfHeight, xCylinder.fRadius);
        xCylinder.centre = Tolva_Vector_3(xCentre);
        rxFunctor.Execute(xCylinder);
        return;
    }
    case COLLISION_PROXY_COMPOUND_PROXY:
        if (const Tolva_Collision_CompoundProxy* const pxProxy = m_pxDefinition ? m_pxDefinition->GetCompoundProxy() : nullptr)
        {
            Tolva_ConvexHullUnion_CompoundProxy xUnion =
                Shapes::MakeUnion<Tolva_ConvexHullUnion_CompoundProxy>(*this, rxOffset);
            xUnion.pxProxy = pxProxy;
            rxFunctor.Execute(xUnion);
            return;
        }
        break;
    default:
        break;
    }
    const Tolva_ConvexHull_OBB xBox = Shapes::MakeBox(*this, xCentre);
    rxFunctor.Execute(xBox);
}
