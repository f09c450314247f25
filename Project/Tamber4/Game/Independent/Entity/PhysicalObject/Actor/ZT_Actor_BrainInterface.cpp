/*
 * Answers a brain's questions about its actor by passing them to the server actor or to the shared
 * ZT_Actor_Neighbours object, and keeps no state of its own beyond the actor reference. Questions
 * for the client half go by guid, those about the physics handler by the actor itself. Changing
 * the physics type first reads the current one through the getter, so both share one idea of when
 * external control holds.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

ZT_Actor_BrainInterface::ZT_Actor_BrainInterface(ZT_ServerEntity_Actor& rxActor) : Tolva_PhysicalObject_BrainInterface(rxActor), m_rxActor(rxActor) {}

void ZT_Actor_BrainInterface::GetLookDirection(Tolva_Vector_3& rxOut) const
{
    // A false answer means rxOut is overwritten with the server's aim, so the caller gets a
    // direction either way.
    if (!ZT_Actor_Neighbours::Get().GetClientBodyRigAim(m_rxActor.GetGuid(), rxOut))
        rxOut = m_rxActor.GetAimDirection(0);
}

void ZT_Actor_BrainInterface::SetLookDirection(Tolva_Vector_3 const& xDirection) { m_rxActor.SetAimDirection(xDirection); }

void ZT_Actor_BrainInterface::SetLookPosition(Tolva_Vector_3 const& xPosition)
{
    Tolva_Vector_3 const xFrom = m_rxActor.GetPosition();
    Tolva_Vector_3 xDirection(xPosition.x - xFrom.x, xPosition.y - xFrom.y, xPosition.z - xFrom.z);
    float const fSquare = xDirection.x * xDirection.x + xDirection.y * xDirection.y + xDirection.z * xDirection.z;
    // Guards the division below. From (0, 0, 0) to (3, 0, 4) the square is 25 and the scale 0.2,
    // which gives (0.6, 0, 0.8).
    if (fSquare > 0.0f)
    {
        float const fScale = 1.0f / __builtin_sqrtf(fSquare);
        xDirection = Tolva_Vector_3(xDirection.x * fScale, xDirection.y * fScale, xDirection.z * fScale);
    }
    m_rxActor.SetAimDirection(xDirection);
}

bool ZT_Actor_BrainInterface::GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const
{
    return ZT_Actor_Neighbours::Get().GetClientAnimLinearVelocity(m_rxActor.GetGuid(), rxOut);
}

void ZT_Actor_BrainInterface::GetPhysicsObjectType(int& riType) const
{
    // Without a handler there is no handler type to ask for, so the base class answers.
    if (!m_rxActor.HasPhysicsHandler())
    {
        Tolva_PhysicalObject_BrainInterface::GetPhysicsObjectType(riType);
        return;
    }
    ZT_Actor_Neighbours const& rxNeighbours = ZT_Actor_Neighbours::Get();
    // External control hides the handler's own type for as long as it lasts.
    riType = rxNeighbours.IsUnderExternalControl(m_rxActor) ? kiExternalControl : rxNeighbours.GetHandlerPhysicsType(m_rxActor);
}

void ZT_Actor_BrainInterface::SetPhysicsObjectType(int iType)
{
    int iCurrent = 0;
    GetPhysicsObjectType(iCurrent);
    // From 1 to 2 nothing happens, nor from 3 to 3. From 1 to 3 external control goes on, and from
    // 3 to 1 it goes off; the 1 itself is not passed on.
    if (iType == iCurrent || (iType != kiExternalControl && iCurrent != kiExternalControl))
        return;
    if (iType == kiExternalControl)
        ZT_Actor_Neighbours::Get().SetExternalControlPhysics(m_rxActor, true);
    else if (m_rxActor.GetHealth() > 0.0f)
        ZT_Actor_Neighbours::Get().SetExternalControlPhysics(m_rxActor, false);
}

bool ZT_Actor_BrainInterface::IsFlinching(bool bAny) const { return ZT_Actor_Neighbours::Get().IsClientFlinching(m_rxActor.GetGuid(), bAny); }

ZT_ServerEntity_Squad* ZT_Actor_BrainInterface::GetSquad() const { return ZT_ServerEntity_Squad::FindSquad(m_rxActor.GetSquadGuid()); }
