#pragma once
// ZT_Actor_PhysicsObjectHandler: the actor's own physics body and how it is
// set up for its role. Type 1 drives the local player's body, type 2 the
// body of every other actor; a handler is reset to another type when the
// actor changes role. The handler owns its physics object (destroyed with
// it). Held by the client actor (ZT_ClientEntity_Actor.h); a gamescene may
// borrow it (AcquirePhysicsHandler).
//
// Only the frame the actor needs is here: the body, its type, collision
// proxy and descriptor, the orientation handed to physics and the external
// control of a gamescene. The proxy's per-bone shapes and the handler's
// per-frame work belong to the physics proxy (see docs/ARCHITECTURE.md).
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Quat.h"

class Tolva_Matrix_3x3;
class Tolva_Physics_Object;

class ZT_Actor_PhysicsObjectHandler
{
public:
    static constexpr int kiTypeLocalPlayer = 1;
    static constexpr int kiTypeOther = 2;

    // Makes the body (an actor body associated with the guid); GetPhysicsObject
    // answers null when the physics pool is exhausted.
    ZT_Actor_PhysicsObjectHandler(unsigned int uGuid, int iType, unsigned int uCollisionProxy, unsigned short usCollisionFlags);
    ~ZT_Actor_PhysicsObjectHandler();
    ZT_Actor_PhysicsObjectHandler(ZT_Actor_PhysicsObjectHandler const&) = delete;
    ZT_Actor_PhysicsObjectHandler& operator=(ZT_Actor_PhysicsObjectHandler const&) = delete;

    // Another role: type, collision descriptor and proxy; the collision
    // flags become the polygons the body ignores.
    void Reset(int iType, unsigned int uDescriptorHash, unsigned int uCollisionProxy, unsigned short usCollisionFlags);
    void SetCollisionDescriptor(unsigned int uDescriptorHash) { m_uDescriptorHash = uDescriptorHash; }

    // Stores the rotation as the quaternion (x, y, z, w) handed to the body.
    void SetOrientationPassedIntoPhysics(Tolva_Matrix_3x3 const& rxOrientation);
    Tolva_Quat const& GetOrientationPassedIntoPhysics() const { return m_xOrientation; }

    // A gamescene's external control of the body.
    void SetExternalControl(bool bOn) { m_bExternalControl = bOn; }
    bool IsExternallyControlled() const { return m_bExternalControl; }

    Tolva_Physics_Object* GetPhysicsObject() const { return m_pxObject; }
    int GetType() const { return m_iType; }
    unsigned int GetCollisionProxy() const { return m_uCollisionProxy; }
    unsigned int GetCollisionDescriptor() const { return m_uDescriptorHash; }

private:
    Tolva_Physics_Object* m_pxObject = nullptr;
    Tolva_Quat m_xOrientation;
    int m_iType = kiTypeOther;
    unsigned int m_uCollisionProxy = 0;
    unsigned int m_uDescriptorHash = 0;
    bool m_bExternalControl = false;
};
