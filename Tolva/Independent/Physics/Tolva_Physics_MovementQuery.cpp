#include "Tolva/Independent/Physics/Tolva_Physics_MovementQuery.h"

#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>

namespace Tolva_Physics_MovementQuery_Local
{
namespace
{
bool IsFiniteVector(const Tolva_AVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace
} // namespace Tolva_Physics_MovementQuery_Local

Tolva_Physics_MovementQuery::Tolva_Physics_MovementQuery(
    const Tolva_AVector3& rxStartPosition, const Tolva_AVector3& rxDisplacement, const Tolva_OBB& rxOBB,
    TOLVA_PMQ_COLLISION_PROXY eCollisionProxy, uint16_t usFlagsToIgnore, bool bStopAtFirstCollision,
    bool bCollideWithStaticObjects, bool bCollideWithExternalControlObjects, bool bCollideWithActorObjects,
    bool bCollideWithEnvironment, bool bCollideWithDynamicObjects, uint32_t uCollisionGroups,
    uint32_t uCollisionGroupsToCollideWith)
    : m_xStartPosition(rxStartPosition), m_xDisplacement(rxDisplacement), m_xOBB(rxOBB),
      m_eCollisionProxy(eCollisionProxy), m_usFlagsToIgnore(usFlagsToIgnore), m_uCollisionGroups(uCollisionGroups),
      m_uCollisionGroupsToCollideWith(uCollisionGroupsToCollideWith)
{
    SetStopAtFirstCollision(bStopAtFirstCollision);
    SetCollideWithStaticObjects(bCollideWithStaticObjects);
    SetCollideWithExternalControlObjects(bCollideWithExternalControlObjects);
    SetCollideWithActorObjects(bCollideWithActorObjects);
    SetCollideWithEnvironment(bCollideWithEnvironment);
    SetCollideWithDynamicObjects(bCollideWithDynamicObjects);
}

bool Tolva_Physics_MovementQuery::IsFinite() const
{
    using namespace Tolva_Physics_MovementQuery_Local;
    return IsFiniteVector(m_xStartPosition) && IsFiniteVector(m_xDisplacement) && IsFiniteVector(m_xOBB.halfExtents) &&
           IsFiniteVector(m_xOBB.centre) && IsFiniteVector(m_xOBB.axes[0]) && IsFiniteVector(m_xOBB.axes[1]) &&
           IsFiniteVector(m_xOBB.axes[2]);
}

bool Tolva_Physics_MovementQuery::ShouldTestBody(const Tolva_Physics_RigidBodyInstance& rxBody) const
{
    if ((m_uCollisionGroupsToCollideWith & rxBody.GetCollisionGroups()) == 0)
        return false;
    if ((m_uCollisionGroups & rxBody.GetCollisionGroupsToCollideWith()) == 0)
        return false;
    if (rxBody.GetHandle() == m_iHandleToIgnore || rxBody.GetHandle() == m_iSecondHandleToIgnore)
        return false;
    return rxBody.GetDefinition() != nullptr;
}

Tolva_Bounding_Box Tolva_Physics_MovementQuery::GetSweepBounds(const Tolva_AVector3&, const Tolva_AVector3&) const
{
    return {};
}

Tolva_Physics_MovementQuery_Results::Tolva_Physics_MovementQuery_Results(const Tolva_Physics_MovementQuery& rxQuery)
    : m_xFinalPosition(rxQuery.GetStartPosition())
{
    if (!rxQuery.IsFinite())
        return;
    m_xMovement = rxQuery.GetDisplacement();
    m_xFinalPosition = rxQuery.GetStartPosition() + m_xMovement;
}

void Tolva_Physics_CandidateHit::Clear()
{
    m_uFlags = 0;
    m_fDepth = 0.0f;
    m_fBackOff = 0.0f;
    m_bHit = false;
    m_bTriangleHit = false;
}
