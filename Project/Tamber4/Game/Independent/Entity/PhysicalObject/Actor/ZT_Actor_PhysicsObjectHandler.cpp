#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>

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

void ZT_Actor_PhysicsObjectHandler::SetOrientationPassedIntoPhysics(Tolva_Matrix_3x3 const& m)
{
    float const fTrace = m(0, 0) + m(1, 1) + m(2, 2);
    float q[3] = {};
    float fW = 0.0f;
    if (fTrace > 0.0f)
    {
        float const fRoot = std::sqrt(fTrace + 1.0f);
        float const s = 0.5f / fRoot;
        fW = fRoot * 0.5f;
        q[0] = (m(2, 1) - m(1, 2)) * s;
        q[1] = (m(0, 2) - m(2, 0)) * s;
        q[2] = (m(1, 0) - m(0, 1)) * s;
    }
    else
    {
        int i = 0;
        if (m(1, 1) > m(0, 0))
            i = 1;
        if (m(2, 2) > m(i, i))
            i = 2;
        int const j = (i + 1) % 3;
        int const k = (i + 2) % 3;
        float const r = std::sqrt(m(i, i) - m(j, j) - m(k, k) + 1.0f);
        float const s = 0.5f / r;
        q[i] = r * 0.5f;
        q[j] = (m(i, j) + m(j, i)) * s;
        q[k] = (m(i, k) + m(k, i)) * s;
        fW = (m(k, j) - m(j, k)) * s;
    }
    m_xOrientation = Tolva_Quat(q[0], q[1], q[2], fW);
}
