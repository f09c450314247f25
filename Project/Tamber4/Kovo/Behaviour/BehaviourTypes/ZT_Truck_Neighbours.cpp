/*
 * Connects truck movement to the server vehicle that a brain owns, looking the vehicle up under
 * the brain's owner guid on each call that needs it instead of holding a pointer. GetVehicle fills
 * one snapshot for the caller, and the setters push single values back to the vehicle. When the
 * lookup finds nothing, facts stay at their defaults and the calls that need the vehicle do
 * nothing. The class is also its own default world: Install swaps the object behind Get, and the
 * file-local instance answers until then.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Truck_Neighbours.h"

#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_AntiGrav.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

namespace ZT_Truck_Neighbours_Local
{
namespace
{
ZT_Truck_Neighbours s_xNeutralTruckWorld;

// The brain's vehicle: the server vehicle under its owner's guid.
ZT_ServerEntity_Vehicle* VehicleOf(Kovo_Brain const& rxBrain) { return ZT_ServerEntity_Vehicle::Find(rxBrain.GetOwnerGuid()); }
}
} // namespace ZT_Truck_Neighbours_Local

// Points at the file-local instance from the start, so Get can dereference it without a null check
// before the first Install.
ZT_Truck_Neighbours* ZT_Truck_Neighbours::s_pxInstalled = &ZT_Truck_Neighbours_Local::s_xNeutralTruckWorld;

void ZT_Truck_Neighbours::Install(ZT_Truck_Neighbours* pxNeighbours)
{
    // The pointer is borrowed, so an installed object has to stay alive until another Install
    // replaces it.
    s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Truck_Neighbours_Local::s_xNeutralTruckWorld;
}

void ZT_Truck_Neighbours::GetVehicle(Kovo_Brain const& rxBrain, Vehicle& rxOut) const
{
    // Start from the defaults so that a reused struct keeps nothing from an earlier call. If no
    // vehicle is found below, just the guid, position and orientation are filled in and fMaxSpeed
    // stays 0.
    rxOut = Vehicle();
    rxOut.uGuid = rxBrain.GetOwnerGuid();
    rxBrain.GetPosition(rxOut.xPosition, 0);
    rxBrain.GetOrientation(rxOut.xOrientation);
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain);
    if (!pxVehicle)
        return;
    ZT_ServerEntity_Vehicle::Saved const& rxSaved = pxVehicle->GetSaved();
    rxOut.uClass = pxVehicle->GetClassID();
    rxOut.xVelocity = pxVehicle->GetVelocity();
    rxOut.fMaxSpeed = rxSaved.fMaxSpeed;
    rxOut.fBlueprintMaxSpeed = pxVehicle->GetMaxSpeedFromBlueprint();
    rxOut.fDecelerationMultiplier = pxVehicle->GetDecelerationMultiplier();
    rxOut.fGravityScale = pxVehicle->GetGravityScale();
    // The zero vector marks "no normal": if it is still zero after the call, its squared length is
    // 0 and the snapshot keeps its default up, (0, -1, 0), so readers do not get a zero-length
    // normal from here.
    Tolva_Vector_3 xNormal(0.0f, 0.0f, 0.0f);
    pxVehicle->GetSurfaceNormalOurPosition(xNormal);
    if (xNormal.MagnitudeSqd() > 0.0f)
        rxOut.xSurfaceNormal = xNormal;
    rxOut.bDestroyed = rxSaved.bDestroyed;
    // Disabled means that destruction is pending, a separate saved flag from the destroyed one
    // above.
    rxOut.bDisabled = rxSaved.bDestructionPending;
    rxOut.bIncapacitated = rxSaved.bIncapacitated;
    rxOut.bSpawned = rxSaved.bSpawnedReinforcement;
    rxOut.bPassengersDelivered = rxSaved.bReinforcementArrived;
    // Needs uClass, set above: the answer comes from the vehicle's class, not from whether a
    // driver is present now.
    rxOut.bHasDriver = ZT_ServerEntity_Vehicle::IsDrivenClass(rxOut.uClass);
    rxOut.bDriverKilled = rxSaved.bDriverKilled;
    rxOut.bDriverDead = pxVehicle->IsDriverDead();
    Tolva_Physics_Object const* const pxBody = pxVehicle->GetPhysicsObject();
    rxOut.bHasPhysics = pxBody != nullptr;
    // Without a body iPhysicsType keeps its default of dynamic, so bHasPhysics has to be read
    // first.
    if (pxBody)
        rxOut.iPhysicsType = pxBody->GetType() == Tolva_Physics_Object::TYPE_STATIC ? kiPhysicsStatic : kiPhysicsDynamic;
    ZT_ServerVehicle_AntiGrav const* const pxCraft = ZT_ServerVehicle_AntiGrav::Find(rxOut.uGuid);
    rxOut.bCanFly = pxCraft && pxCraft->CanFly();
    rxOut.bIdleBehaviour = pxVehicle->IsUsingIdleBehaviour();
    rxOut.bCanDismountPassengers = pxVehicle->VehicleCanDismountPassengers();
    // No vehicle kind faces threats the truck's way.
    rxOut.bFacesThreats = false;
    rxOut.bHasBlueprint = pxVehicle->GetBlueprint() != nullptr;
}

bool ZT_Truck_Neighbours::IsOffTheGround(Kovo_Brain const& /*rxBrain*/, Vehicle const& rxVehicle, float fHeight) const
{
    float const fReach = fHeight + 0.1f;
    Tolva_LOS_InputData xQuery;
    // With y pointing down, the ray starts 0.1 above the position and runs downwards, so the extra
    // 0.1 in fReach ends it exactly fHeight below the position. For y = 10 and fHeight = 0.5 it
    // starts at 9.9, is 0.6 long and ends at 10.5.
    xQuery.Initialise(rxVehicle.xPosition - Tolva_Vector_3(0.0f, 0.1f, 0.0f), Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxVehicle.uGuid, fReach);
    Tolva_LOS_OutputData xAnswer;
    xAnswer.Reset(fReach);
    Tolva_LOS::TestAgainstEnvironment(&xQuery, &xAnswer);
    // A hit nearer than fReach is ground: with a reach of 0.6, a hit at 0.3 gives false. A
    // distance of exactly fReach, the value passed to Reset, counts as off the ground.
    return !(xAnswer.fHitDistance < fReach);
}

void ZT_Truck_Neighbours::TeleportTo(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxAt, Tolva_Matrix_3x3 const& rxOrientation)
{
    rxBrain.TeleportTo(rxAt, rxOrientation, false);
}

void ZT_Truck_Neighbours::SetMovementAnimation(Kovo_Brain& rxBrain, int iAnimation)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->SetMovementState(iAnimation);
}

void ZT_Truck_Neighbours::SetSteeringAngle(Kovo_Brain& rxBrain, float fAngle)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->SetMovementAngle(fAngle);
}

void ZT_Truck_Neighbours::SetTargetTurnDirection(Kovo_Brain& rxBrain, Tolva_Vector_3 const& rxDirection)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->SetTargetTurnDirection(rxDirection);
}

void ZT_Truck_Neighbours::SetIsOffTheGround(Kovo_Brain& rxBrain, bool bOff)
{
    // Looked up among the anti-grav vehicles, so for other vehicles the state is dropped.
    if (ZT_ServerVehicle_AntiGrav* const pxCraft = ZT_ServerVehicle_AntiGrav::Find(rxBrain.GetOwnerGuid()))
        pxCraft->SetIsOffTheGround(bOff);
}

void ZT_Truck_Neighbours::SetMotionValues(Kovo_Brain& rxBrain, float fSpeed, Tolva_Vector_3 const& /*rxLastPosition*/)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->SetCurrentSpeed(fSpeed);
}

void ZT_Truck_Neighbours::AlertAllPassengers(Kovo_Brain& rxBrain)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        ZT_Vehicle_Crew::AlertAllPassengers(*pxVehicle);
}

void ZT_Truck_Neighbours::DismountAllPassengers(Kovo_Brain& rxBrain)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->DismountAllPassengers();
}

void ZT_Truck_Neighbours::SetPassengersDelivered(Kovo_Brain& rxBrain)
{
    // GetVehicle reads this same saved flag back as bPassengersDelivered.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->GetSavedForChange().bReinforcementArrived = true;
}

void ZT_Truck_Neighbours::ChangePhysicsObjectTypeToStatic(Kovo_Brain& rxBrain)
{
    if (ZT_ServerEntity_Vehicle* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain))
        pxVehicle->ChangePhysicsObjectTypeToStatic();
}

void ZT_Truck_Neighbours::SendClientAnimation(Kovo_Brain& rxBrain, unsigned short usMsgID)
{
    unsigned int const uGuid = rxBrain.GetOwnerGuid();
    // Checked before a message is created, so none is made for an owner that has no vehicle.
    if (uGuid == kuNoGuid || !ZT_ServerEntity_Vehicle::Find(uGuid))
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, 0, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->uTargetGuid = TOLVA_MSGTARGET_CLIENT_ENTITY;
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

float ZT_Truck_Neighbours::GetBlueprintFloat(Kovo_Brain const& rxBrain, unsigned int uParam, float fDefault) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = ZT_Truck_Neighbours_Local::VehicleOf(rxBrain);
    Tolva_Blueprint const* const pxBlueprint = pxVehicle ? pxVehicle->GetBlueprint() : nullptr;
    // The default is returned both when there is no vehicle and when the vehicle has no blueprint;
    // otherwise it is handed on to the parameter lookup.
    return pxBlueprint ? pxBlueprint->GetParameterAsFloat(uParam, fDefault) : fDefault;
}
