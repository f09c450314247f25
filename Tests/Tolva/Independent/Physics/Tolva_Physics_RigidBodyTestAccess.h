#pragma once
// Test-only access to rigid-body definitions and instances: a definition from
// the collision box of a bounding box, and setters that place a body's state
// directly, without the motion code.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

struct Tolva_Physics_RigidBodyDefinitionTestAccess
{
    // The definition a collision object of this bounding box would give
    // (no collision mesh, no compound proxy).
    static Tolva_Physics_RigidBodyDefinition* CreateFromBox(const Tolva_Bounding_Box& rxBox)
    {
        const Tolva_Collision_Box xObject(rxBox);
        return new Tolva_Physics_RigidBodyDefinition(&xObject);
    }
};

struct Tolva_Physics_RigidBodyInstanceTestAccess
{
    static void SetOrientation(Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AMatrix3x3& rxOrientation)
    {
        rxBody.m_xState.m_xOrientation = rxOrientation;
    }
    static void SetCentresOfMass(Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AVector3& rxNow,
                                 const Tolva_AVector3& rxBefore)
    {
        rxBody.m_xState.m_xCentreOfMass = rxNow;
        rxBody.m_xState.m_xPreviousCentreOfMass = rxBefore;
    }
    static void SetPosition(Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_AVector3& rxPosition)
    {
        rxBody.m_xPosition = rxPosition;
    }
    static void SetRenderingPositionValid(Tolva_Physics_RigidBodyInstance& rxBody, bool bValid)
    {
        rxBody.m_bRenderingPositionValid = bValid;
    }
    static void SetCollisionTestAABB(Tolva_Physics_RigidBodyInstance& rxBody, const Tolva_Bounding_Box& rxBox)
    {
        rxBody.m_xCollisionTestAABB = rxBox;
        rxBody.NoteCollisionTestAABBWritten();
    }
    static void SetContactClusters(Tolva_Physics_RigidBodyInstance& rxBody, Tolva_Physics_ContactCluster* pxFirst)
    {
        rxBody.m_xContactClusters.m_pxHead = pxFirst;
    }
    // The vehicle settling by the older way, which the physics system no
    // longer chooses.
    static void UpdateVehicleOrientationByTheOldMethod(Tolva_Physics_RigidBodyInstance& rxBody)
    {
        rxBody.UpdateVehicleOrientationBy(false);
    }
    static void SetRestFrame(Tolva_Physics_RigidBodyInstance& rxBody, Tolva_Physics_RestFrame* pxFrame, bool bProvides)
    {
        rxBody.m_pxRestFrame = pxFrame;
        if (bProvides)
            rxBody.m_uFlags |= Tolva_Physics_RigidBodyInstance::uFLAG_PROVIDES_REST_FRAME;
    }
};
