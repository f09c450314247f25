// The trap's trigger test: the trees of the kinds it reacts to, the entities
// it contains, its trigger box, its line-of-sight answer and the defuse reach.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ServerEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_Trap_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_ServerTrap_Trigger_Local
{
namespace
{
// Lengths used below: how far a wire's trigger box is raised, and the heights of the two sight
// rays above the entity's position. kfDefuseSlack is a factor on a squared distance, not on a
// length.
constexpr float kfWireLift = 0.3f;
constexpr float kfDefuseSlack = 1.25f;
constexpr float kfLowRay = 0.1f, kfHighRay = 1.0f;
// The engine's up (y grows downwards).
Tolva_Vector_3 const kxUp(0.0f, -1.0f, 0.0f);

// The half extents run along the columns of xOrientation, which become the box's axes.
Tolva_OBB Placed(Tolva_Vector_3 const& xHalfExtents, Tolva_Vector_3 const& xCentre, Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_OBB xBox;
    xBox.halfExtents = Tolva_AVector3(xHalfExtents);
    xBox.centre = Tolva_AVector3(xCentre);
    for (int i = 0; i < 3; ++i)
        xBox.axes[i] = Tolva_AVector3(xOrientation.GetColumn(i));
    return xBox;
}

// A body's shape bounds placed where it stands.
Tolva_OBB ShapeBox(Tolva_Physics_Object const& rxBody, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_Bounding_Box const& rxBounds = rxBody.GetCollisionObject()->GetBoundingBox();
    Tolva_Vector_3 const xHalf = (rxBounds.GetMax() - rxBounds.GetMin()) * 0.5f;
    // The bounds need not be centred on the body's origin, so their centre is turned with the body
    // before its position is added. Bounds from 0 to 2 on one axis give a half extent of 1 and a
    // centre 1 along the turned axis.
    return Placed(xHalf, xPosition + xOrientation * rxBounds.GetCentre(), xOrientation);
}

// The entity's body with a shape: its server half's, else its client
// half's (both halves live in this process).
Tolva_Physics_Object const* ShapedBody(ZT_ServerEntity_PhysicalObject const& rxEntity)
{
    Tolva_Physics_Object const* pxBody = rxEntity.GetPhysicsObject();
    if (!pxBody)
        if (ZT_ClientEntity_PhysicalObject const* pxClient = ZT_ClientEntity_PhysicalObject::Find(rxEntity.GetGuid()))
            pxBody = pxClient->GetOwnPhysicsObject();
    // Callers read null as "cannot be touched": ContainsEntity and CanDefuse both answer false
    // then. The shape is checked here, so ShapeBox can use the collision object without a test.
    return pxBody && pxBody->GetCollisionObject() ? pxBody : nullptr;
}
} // namespace
} // namespace ZT_ServerTrap_Trigger_Local

void ZT_EntityBVH_TrapTest_Callback::operator()(ZT_ServerEntity_PhysicalObject& rxEntity)
{
    // The first entity found is kept. Later ones in the same query return at once, which spares
    // them the box and ray tests of ContainsEntity.
    if (uFoundGuid != ZT_ServerEntity_Trap::kuNoGuid)
        return;
    // Stationary entities never trigger a trap.
    if (rxEntity.GetVelocity().MagnitudeSqd() > 0.0f && pxTrap->ContainsEntity(&rxEntity))
        uFoundGuid = rxEntity.GetGuid();
}

void ZT_ServerEntity_Trap::CheckIfTriggered()
{
    using Kind = ZT_Trap_Neighbours::Kind;
    // A trap already set off keeps its first triggering entity, and one being defused does not
    // react until HandleDefuseEnd clears the defuser.
    if (!m_bProximityTriggerEnabled || m_uTriggeringGuid != kuNoGuid || m_uDefusingActorGuid != kuNoGuid)
        return;
    Tolva_OBB xTrigger;
    GetTriggerOBB(xTrigger);
    Tolva_Bounding_Box xBox;
    // The trees are queried with an upright box around the turned trigger box. It can take in
    // entities that are outside the trigger, so the callback repeats the test exactly with
    // ContainsEntity.
    xTrigger.CalculateEnclosingAABB(xBox);
    ZT_Trap_Neighbours const& rxWorld = ZT_Trap_Neighbours::Get();
    bool const abEnabled[3] = {m_bTriggeredByVehicles, m_bTriggeredByActors, m_bTriggeredByAnimals};
    Kind const aeKinds[3] = {Kind::kVehicles, Kind::kActors, Kind::kAnimals};
    for (int i = 0; i < 3; ++i)
    {
        // The timer is tested for each kind because absorbing one below sets it to zero, which
        // also holds back the kinds after it in this pass. While it runs no query is made, so
        // m_abClear cannot become true either.
        if (!abEnabled[i] || m_fRearmTimer < m_fRearmDelay)
            continue;
        ZT_EntityBVH_TrapTest_Callback xCallback(this);
        rxWorld.Query(aeKinds[i], xBox, xCallback);
        if (xCallback.uFoundGuid == kuNoGuid)
        {
            // Clear means that a query found nothing of this kind in the trigger. An entity that
            // stays inside after being absorbed therefore does not count again.
            m_abClear[i] = true;
            continue;
        }
        if (!m_abClear[i] || !rxWorld.IsLive(aeKinds[i], xCallback.uFoundGuid))
            continue;
        // With a count of 2, the first two entries are absorbed and the third sets the trap off.
        if (m_uIgnoreCount > 0)
        {
            // Absorbed: the next needs the entity to leave, come back and
            // the re-arm delay to pass.
            --m_uIgnoreCount;
            m_abClear[i] = false;
            m_fRearmTimer = 0.0f;
            continue;
        }
        m_uTriggeringGuid = xCallback.uFoundGuid;
        m_fFuseRemaining = m_fTotalFuse;
    }
}

float ZT_ServerEntity_Trap::TriggerRadiusFor(ZT_ServerEntity_PhysicalObject const& rxEntity) const
{
    // A body trap has its own radius, and the player scale applies to either. ContainsEntity and
    // the ray cast both take the radius from here, so they agree for the same entity.
    float const fRadius = m_bBodyTrap ? m_fBodyTriggerRadius : m_fTriggerRadius;
    return rxEntity.IsPlayer() ? fRadius * ZT_Trap_Neighbours::Get().GetPlayerTriggerRadiusScale() : fRadius;
}

bool ZT_ServerEntity_Trap::ContainsEntity(ZT_ServerEntity_PhysicalObject const* pxEntity) const
{
    using namespace ZT_ServerTrap_Trigger_Local;
    // Written as !(health > 0) so that a health that is not a number is turned away too. Entities
    // of the trap's own allegiance do not set it off.
    if (!pxEntity || !pxEntity->IsEntityActive() || !(pxEntity->GetHealth() > 0.0f) || pxEntity->GetAllegianceID() == GetAllegianceID())
        return false;
    Tolva_Physics_Object const* const pxBody = ShapedBody(*pxEntity);
    if (!pxBody)
        return false;
    // A wire is a plain box against box test, with no distance or sight check.
    if (m_bHasWire)
    {
        Tolva_OBB xTrigger;
        GetTriggerOBB(xTrigger);
        return xTrigger.Intersects(ShapeBox(*pxBody, pxEntity->GetPosition(), pxEntity->GetOrientation()));
    }
    // A vehicle is tested by its whole shape, as its position may lie well away from the part that
    // touches the trap. A trap without a shape uses its trigger box.
    if (ZT_Trap_Neighbours::Get().IsVehicle(*pxEntity))
    {
        Tolva_OBB xOwn;
        Tolva_Physics_Object const* const pxOwnBody = GetPhysicsObject();
        if (pxOwnBody && pxOwnBody->GetCollisionObject())
            xOwn = ShapeBox(*pxOwnBody, GetPosition(), GetOrientation());
        else
            GetTriggerOBB(xOwn);
        return ShapeBox(*pxBody, pxEntity->GetPosition(), pxEntity->GetOrientation()).Intersects(xOwn);
    }
    float const fRadius = TriggerRadiusFor(*pxEntity);
    if ((pxBody->GetPosition() - GetPosition()).MagnitudeSqd() > fRadius * fRadius)
        return false;
    // One open ray is enough, so a low obstacle that stops the first does not hide the entity if
    // the higher one passes. The rays come last, after the cheaper distance test.
    return RayCastFromObjectWithHeightOffset(pxEntity, kfLowRay) || RayCastFromObjectWithHeightOffset(pxEntity, kfHighRay);
}

bool ZT_ServerEntity_Trap::RayCastFromObjectWithHeightOffset(ZT_ServerEntity_PhysicalObject const* pxEntity, float fHeightOffset) const
{
    if (!pxEntity)
        return false;
    // Up is negative y, so an offset of 1.0 takes 1.0 from y.
    Tolva_Vector_3 const xStart = pxEntity->GetPosition() + ZT_ServerTrap_Trigger_Local::kxUp * fHeightOffset;
    Tolva_Vector_3 xDirection = GetPosition() - xStart;
    float const fLength = xDirection.Magnitude();
    // An entity exactly at the trap leaves a zero direction instead of a division by zero.
    if (fLength > 0.0f)
        xDirection = xDirection * (1.0f / fLength);
    unsigned int const uHit =
        ZT_Trap_Neighbours::Get().CastRay(xStart, xDirection, TriggerRadiusFor(*pxEntity), pxEntity->GetGuid(), m_bBodyTrap);
    // Hitting nothing counts as open, as does hitting the trap itself. Any other guid is something
    // in between.
    return uHit == kuNoGuid || uHit == GetGuid();
}

void ZT_ServerEntity_Trap::GetTriggerOBB(Tolva_OBB& rxOut) const
{
    using namespace ZT_ServerTrap_Trigger_Local;
    if (!m_bHasWire)
    {
        rxOut = Placed(Tolva_Vector_3(m_fDefuseRadius, m_fDefuseRadius, m_fDefuseRadius), GetPosition(), GetOrientation());
        return;
    }
    float const r = m_fTriggerRadius;
    Tolva_Vector_3 const xAlong = m_xWireEndPosition - GetPosition();
    float const fLength = xAlong.Magnitude();
    // A wire of no length has no direction: the box takes the trap's own.
    Tolva_Matrix_3x3 xFrame = GetOrientation();
    if (fLength > 0.0f)
        Tolva_Maths::OrientationFromDirection(xFrame, xAlong * (1.0f / fLength));
    Tolva_Vector_3 xCentre = GetPosition() + xFrame * Tolva_Vector_3(0.0f, 0.0f, fLength * 0.5f);
    xCentre.y -= kfWireLift;
    // The box runs along the frame's z axis and reaches r past both ends. A wire of length 4 with
    // r 0.5 gives a half length of 2.5 around a centre 2 along the wire, so it spans -0.5 to 4.5.
    rxOut = Placed(Tolva_Vector_3(r, r, (fLength + 2.0f * r) * 0.5f), xCentre, xFrame);
}

bool ZT_ServerEntity_Trap::LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const
{
    if (!m_bBlocksLineOfSight || !pxInput || !pxOutput)
        return false;
    float const r = m_fTriggerRadius;
    Tolva_Collision_Box const xBox(-r, r, -r, r, -r, r);
    return xBox.LOSTestRotatedBB(GetPosition(), GetOrientation(), *pxInput, *pxOutput);
}

bool ZT_ServerEntity_Trap::CanDefuse(ZT_ServerEntity_Actor const* pxActor) const
{
    if (!pxActor || !pxActor->IsEntityActive() || !(pxActor->GetHealth() > 0.0f))
        return false;
    Tolva_Physics_Object const* const pxBody = ZT_ServerTrap_Trigger_Local::ShapedBody(*pxActor);
    if (!pxBody)
        return false;
    float const fScale = pxActor->IsPlayer() ? ZT_Trap_Neighbours::Get().GetPlayerDefuseScale() : 1.0f;
    float const fReach = m_fDefuseRadius * fScale;
    // Both sides are squared, so the slack lengthens the reach by its square root, about 1.118. A
    // radius of 2 at scale 1 allows 4 * 1.25 = 5, or about 2.24 units.
    return (pxBody->GetPosition() - GetPosition()).MagnitudeSqd() <= fReach * fReach * ZT_ServerTrap_Trigger_Local::kfDefuseSlack;
}
