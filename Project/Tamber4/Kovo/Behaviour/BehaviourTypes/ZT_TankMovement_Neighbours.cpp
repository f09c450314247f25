/*
 * Answers the tank movement's questions and carries out its requests through the brain, the server
 * vehicle and the network. The object keeps no state of its own: each call starts from the brain's
 * owner guid and looks the entity up again, so no entity pointer outlives a call. The one shared
 * value is the installed pointer, which decides which object answers.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_TankMovement_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/Tank/ZT_ServerEntity_Tank.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_TankMovement_Neighbours_Local
{
namespace
{
ZT_TankMovement_Neighbours s_xDefault;
}
}  // namespace ZT_TankMovement_Neighbours_Local

// Starts at the built-in object and Install never stores null, so Get can dereference it without a
// check.
ZT_TankMovement_Neighbours* ZT_TankMovement_Neighbours::s_pxInstalled = &ZT_TankMovement_Neighbours_Local::s_xDefault;

void ZT_TankMovement_Neighbours::Install(ZT_TankMovement_Neighbours* pxNeighbours)
{
    // Only the address is kept, so an installed object must outlive its use; install null before
    // destroying it.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_TankMovement_Neighbours_Local::s_xDefault;
}

// True means the brain has an owner, not that a server vehicle was found: in that case only guid,
// position and orientation are filled in.
bool ZT_TankMovement_Neighbours::GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const
{
    // Clears what a reused struct held from an earlier call, since both early returns leave the
    // remaining fields untouched.
    rxOut = Vehicle();
    rxOut.uGuid = rxBrain.GetOwnerGuid();
    if (rxOut.uGuid == kuNoGuid)
        return false;
    rxBrain.GetPosition(rxOut.xPosition);
    rxBrain.GetOrientation(rxOut.xOrientation);
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxOut.uGuid);
    if (!pxVehicle)
        return true;
    ZT_ServerEntity_Vehicle::Saved const& rxSaved = pxVehicle->GetSaved();
    rxOut.bDriverDead = pxVehicle->IsDriverDead();
    rxOut.bDestroyed = rxSaved.bDestroyed;
    rxOut.bDisabled = rxSaved.bDestructionPending;
    rxOut.bIdleBehaviour = pxVehicle->IsUsingIdleBehaviour();
    rxOut.bHold = rxSaved.bHeldByStopMessage;
    rxOut.fMaxSpeed = rxSaved.fMaxSpeed;
    if (ZT_ServerVehicle_Tank const* const pxTank = ZT_ServerVehicle_Tank::Find(rxOut.uGuid))
    {
        rxOut.bTurnToThreat = pxTank->GetTurnToThreat();
        rxOut.fThreatStopTime = pxTank->GetThreatReactionDelay();
    }
    return true;
}

void ZT_TankMovement_Neighbours::SetMovementAnimation(Kovo_Brain& rxBrain, int iAnimation)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid()))
        pxVehicle->SetMovementState(iAnimation);
}

void ZT_TankMovement_Neighbours::SetSpeedValue(Kovo_Brain& rxBrain, float fSpeed)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid()))
        pxVehicle->SetCurrentSpeed(fSpeed);
}

void ZT_TankMovement_Neighbours::TeleportTo(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation)
{
    rxBrain.TeleportTo(rxAt, rxOrientation, false);
}

void ZT_TankMovement_Neighbours::SendToClients(Kovo_Brain& rxBrain, unsigned short usMsgID)
{
    unsigned int const uGuid = rxBrain.GetOwnerGuid();
    if (uGuid == kuNoGuid)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    // The addressing has to be complete before Send below.
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

float ZT_TankMovement_Neighbours::GetSplineFollowDistance(Kovo_Brain const& rxBrain) const
{
    // Goes through the virtual GetTuning, so an override of that changes this distance too.
    return GetTuning(rxBrain, kuParamSplineFollowDistance, kfDefaultSplineFollowDistance);
}

void ZT_TankMovement_Neighbours::SetVelocity(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxVelocity)
{
    rxBrain.SetVelocity(rxVelocity, Kovo_Brain::s_xStandardSetParams);
}

void ZT_TankMovement_Neighbours::SetOrientation(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxFacing)
{
    Tolva_Vector_3 xForward = rxFacing.GetNormalised();
    // Written as a negated comparison because NaN fails every comparison; a plain "<= 0.5f" would
    // let it through.
    if (!(xForward.MagnitudeSqd() > 0.5f))
        return;  // no direction (or not a number)
    // World up crossed with forward gives a level right vector, and forward crossed with right
    // then gives the up column. A facing of (0, 0, 2) becomes forward (0, 0, 1), right (1, 0, 0)
    // and up (0, 1, 0).
    Tolva_Vector_3 xRight = Tolva_Vector_3(0.0f, 1.0f, 0.0f).Cross(xForward);
    if (!(xRight.Normalise() > 0.0f))
        return;  // straight up or down: no upright orientation looks that way
    rxBrain.SetOrientation(Tolva_Matrix_3x3::FromColumns(xRight, xForward.Cross(xRight), xForward), Kovo_Brain::s_xStandardSetParams);
}

float ZT_TankMovement_Neighbours::GetTuning(Kovo_Brain const& rxBrain, unsigned int uParam, float fDefault) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid());
    Tolva_Blueprint const* const pxBlueprint = pxVehicle ? pxVehicle->GetBlueprint() : nullptr;
    // The default covers a missing vehicle and a missing blueprint, and is also handed to the
    // blueprint's own lookup.
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uParam, fDefault) : fDefault;
}
