#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

ZT_Actor_PhysicsObjectHandler::ZT_Actor_PhysicsObjectHandler(unsigned int uGuid, int iType, unsigned int uCollisionProxy,
                                                             unsigned short usCollisionFlags)
    : m_pxObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_ACTOR)), m_iType(iType), m_uCollisionProxy(uCollisionProxy)
{
    if (!m_pxObject)
        return;
    m_pxObject->SetAssociatedEntityGuid(uGuid);
    m_pxObject->SetFlagsOfPolysToIgnore(usCollisionFlags);
}

ZT_Actor_PhysicsObjectHandler::~ZT_Actor_PhysicsObjectHandler() { Tolva_Physics_Object::Destroy(m_pxObject); }

void ZT_Actor_PhysicsObjectHandler::Reset(int iType, unsigned int uDescriptorHash, unsigned int uCollisionProxy, unsigned short usCollisionFlags)
{
    m_iType = iType;
    m_uDescriptorHash = uDescriptorHash;
    m_uCollisionProxy = uCollisionProxy;
    if (m_pxObject)
        m_pxObject->SetFlagsOfPolysToIgnore(usCollisionFlags);
}

void ZT_Actor_PhysicsObjectHandler::SetOrientationPassedIntoPhysics(Tolva_Matrix_3x3 const& m) { m_xOrientation = Tolva_Quat(m); }
