// What the vehicle, its movement behaviours and its weapon actions read of
// and ask of the vehicle brain: the default answers of their neighbours'
// brain slots. A brain that is not a vehicle brain answers as before (no
// threat, no knowledge, timers run out, guids none).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_TankMovement_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/ZT_Truck_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System_Vehicle.h"

namespace ZT_Brain_Vehicle_Links_Local
{
namespace
{
// The cast is made on a pointer because a failed reference cast would throw. A brain of another
// type becomes null here, and each caller turns that null into its own default answer.
ZT_Brain_Vehicle const* AsVehicleBrain(Kovo_Brain const& rxBrain) { return dynamic_cast<ZT_Brain_Vehicle const*>(&rxBrain); }
// The mutable twin serves the calls that change the brain. Overload choice follows the constness
// of the argument, so a const brain cannot reach a setter by accident.
ZT_Brain_Vehicle* AsVehicleBrain(Kovo_Brain& rxBrain) { return dynamic_cast<ZT_Brain_Vehicle*>(&rxBrain); }
// Null stands for two cases, a vehicle that has no brain yet and one whose brain is of another
// type. The callers below treat both alike.
ZT_Brain_Vehicle const* BrainOf(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    return rxVehicle.GetBrain() ? dynamic_cast<ZT_Brain_Vehicle const*>(rxVehicle.GetBrain()) : nullptr;
}
ZT_Brain_Vehicle* BrainOf(ZT_ServerEntity_Vehicle& rxVehicle)
{
    return rxVehicle.GetBrain() ? dynamic_cast<ZT_Brain_Vehicle*>(rxVehicle.GetBrain()) : nullptr;
}

// Flattens a knowledge record into the weapons' own struct, so the weapon actions need not hold a
// pointer into the knowledge system. A null record returns the struct as constructed; bExists is
// set here only for a real record, so it has to be tested before the other fields are used.
ZT_VehicleWeapons_Neighbours::Knowledge AsWeaponsKnowledge(ZT_Knowledge const* pxRecord)
{
    ZT_VehicleWeapons_Neighbours::Knowledge xOut;
    if (!pxRecord)
        return xOut;
    xOut.bExists = true;
    xOut.uTarget = pxRecord->m_uTargetGuid;
    xOut.xLastKnown = pxRecord->m_xPosition;
    xOut.iState = static_cast<int>(pxRecord->m_uKnowledgeState);
    return xOut;
}
} // namespace
} // namespace ZT_Brain_Vehicle_Links_Local

using namespace ZT_Brain_Vehicle_Links_Local;

// -- The vehicle's AI link --------------------------------------------------------------

Kovo_Brain* ZT_Vehicle_Neighbours::CreateVehicleBrain(ZT_ServerEntity_Vehicle&, ZT_Vehicle_BrainInterface& rxInterface)
{
    // Create can return null when memory runs out, and that null is passed on unchanged, so the
    // vehicle's link has to cope with having no brain.
    return ZT_Brain_Vehicle::Create(rxInterface);
}

void ZT_Vehicle_Neighbours::BrainResetSuspiciousTimer(ZT_ServerEntity_Vehicle& rxVehicle)
{
    if (ZT_Brain_Vehicle* const pxBrain = BrainOf(rxVehicle))
        pxBrain->ResetSuspiciousTimer();
}

// Gives up whatever node or spline the brain holds as occupied. Without a vehicle brain there is
// nothing recorded to release, so the call does nothing.
void ZT_Vehicle_Neighbours::BrainReleaseOccupiedNode(ZT_ServerEntity_Vehicle& rxVehicle)
{
    if (ZT_Brain_Vehicle* const pxBrain = BrainOf(rxVehicle))
        pxBrain->ReleaseCurrentOccupiedNodeOrSpline();
}

bool ZT_Vehicle_Neighbours::BrainIsNoStopSet(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->GetTruckMovementFlag();
}

// The line-of-fire node has no slot of its own. It is the brain's go-to node, the same field the
// truck movement reads and writes through GetGoToNode and SetGoToNode, so a change made on either
// side shows on the other.
unsigned int ZT_Vehicle_Neighbours::BrainGetLOFNodeGuid(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain ? pxBrain->GetGoToNodeGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

// Overwrites the go-to node shared with the truck movement; a guid stored there earlier is lost.
void ZT_Vehicle_Neighbours::BrainSetLOFNodeGuid(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uGuid)
{
    if (ZT_Brain_Vehicle* const pxBrain = BrainOf(rxVehicle))
        pxBrain->SetGoToNodeGuid(uGuid);
}

bool ZT_Vehicle_Neighbours::BrainHasHeardGunfireOrExplosion(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->HasHeardGunfireOrExplosion();
}

// Awareness is asked with a window of zero seconds, while BrainCanSee below lets the caller choose
// how far back a sighting may lie.
bool ZT_Vehicle_Neighbours::BrainIsAwareOf(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->IsAwareOf(uGuid, 0.0f);
}

bool ZT_Vehicle_Neighbours::BrainCanSee(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid, float fTime) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->CanSee(uGuid, fTime);
}

// Acquiring and rousing are separate vision timers, type 1 here and type 0 in BrainIsRousing, so
// one answer says nothing about the other.
bool ZT_Vehicle_Neighbours::BrainIsAcquiring(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->IsAcquiring(uGuid);
}

bool ZT_Vehicle_Neighbours::BrainIsRousing(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->IsRousing(uGuid);
}

// The enum's values go out as plain numbers: 0 none, 1 suspicious, 2 alerted. A missing vehicle
// brain also answers 0, so the caller cannot tell it from a calm vehicle.
unsigned int ZT_Vehicle_Neighbours::BrainGetAlertState(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain ? static_cast<unsigned int>(pxBrain->GetAlertState()) : 0u;
}

// Two misses end in the same answer: no vehicle brain, or a brain whose turret and machine gun
// have no threat record. The record pointer is used only within this call.
unsigned int ZT_Vehicle_Neighbours::BrainGetBestTurretOrMGThreat(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    ZT_Knowledge const* const pxBest = pxBrain ? pxBrain->GetBestTurretOrMGThreatKnowledge() : nullptr;
    return pxBest ? pxBest->m_uTargetGuid : ZT_ServerEntity_Vehicle::kuNoGuid;
}

unsigned int ZT_Vehicle_Neighbours::BrainGetBestThreatGuid(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain ? pxBrain->GetBestThreatGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

bool ZT_Vehicle_Neighbours::BrainHasVisionKnowledgeOfThreat(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->HasVisionKnowledgeOfThreat();
}

bool ZT_Vehicle_Neighbours::BrainShouldSearchForThreat(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->ShouldSearchForThreat();
}

bool ZT_Vehicle_Neighbours::BrainCurrentTargetIsShootAtEntity(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain && pxBrain->CurrentTargetIsShootAtEntity();
}

// GetBestThreatPosition returns a bare vector and has no way to say "none", so the best knowledge
// is tested first. On false rxOut keeps the caller's value; a maintainer who drops the test would
// hand out a position with no threat behind it.
bool ZT_Vehicle_Neighbours::GetBestThreatPosition(ZT_ServerEntity_Vehicle const& rxVehicle, Tolva_Vector_3& rxOut) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    if (!pxBrain || !pxBrain->GetBestKnowledge())
        return false;
    rxOut = pxBrain->GetBestThreatPosition();
    return true;
}

// The guid may name a spline as well as a node, since the brain keeps both kinds in one occupied
// slot.
unsigned int ZT_Vehicle_Neighbours::GetBrainGamesceneNode(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    ZT_Brain_Vehicle const* const pxBrain = BrainOf(rxVehicle);
    return pxBrain ? pxBrain->GetCurrentOccupiedNodeOrSplineGuid() : ZT_ServerEntity_Vehicle::kuNoGuid;
}

// -- The weapon actions ----------------------------------------------------------------

unsigned int ZT_VehicleWeapons_Neighbours::GetBestTurretTarget(Kovo_Brain const& rxBrain) const
{
    // Asks for the turret's record alone; GetBestTurretOrMGTarget below also accepts a machine-gun
    // threat. The two can therefore name different targets at the same moment.
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    ZT_Knowledge const* const pxBest = pxBrain ? pxBrain->GetBestTurretKnowledge() : nullptr;
    return pxBest ? pxBest->m_uTargetGuid : kuNoGuid;
}

unsigned int ZT_VehicleWeapons_Neighbours::GetBestTurretOrMGTarget(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    ZT_Knowledge const* const pxBest = pxBrain ? pxBrain->GetBestTurretOrMGThreatKnowledge() : nullptr;
    return pxBest ? pxBest->m_uTargetGuid : kuNoGuid;
}

bool ZT_VehicleWeapons_Neighbours::HasThreatKnowledgeForTurretToAimAt(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->HasThreatKnowledgeForTurretToAimAt();
}

bool ZT_VehicleWeapons_Neighbours::ShouldFireAtThreat(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->ShouldFireAtThreat();
}

bool ZT_VehicleWeapons_Neighbours::GetTurretAimAtPosition(Kovo_Brain const& rxBrain, unsigned int uTarget, Tolva_Vector_3 const& rxPivot,
                                                          Tolva_Vector_3& rxOut) const
{
    // The running brain asks for its own aim: its sweep and search timer move.
    ZT_Brain_Vehicle* const pxBrain = const_cast<ZT_Brain_Vehicle*>(AsVehicleBrain(rxBrain));
    // The aim call is not const on the brain, so the cast above is valid only while the brain
    // object itself was not created const. Without a vehicle brain the short circuit returns false
    // and rxOut is not written.
    return pxBrain && pxBrain->GetTurretAimAtPosition(uTarget, rxPivot, rxOut);
}

// Unlike the turret aim above, this takes the brain as mutable, so the signature itself shows that
// asking for a search direction changes its state.
bool ZT_VehicleWeapons_Neighbours::GetRandomSearchDirectionForTurret(Kovo_Brain& rxBrain, Tolva_Vector_3& rxOut) const
{
    ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->GetRandomSearchDirectionForTurret(rxOut);
}

// A brain of another type gives a value-initialised vector with no separate sign of failure, so a
// caller should know it has a vehicle brain before it aims at the result.
Tolva_Vector_3 ZT_VehicleWeapons_Neighbours::GetAimAtPositionForTargetAndSetBulletSpread(Kovo_Brain& rxBrain, unsigned int uTarget) const
{
    ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain);
    if (!pxBrain)
        return {};
    bool bSpread = false;
    return pxBrain->GetAimAtPositionForTargetAndSetBulletSpread(uTarget, false, bSpread);
}

// Asking does not clear the mark; ClearTargetChanged does that as a second step, so a caller that
// needs the change must read it before clearing. The knowledge system is tested as well because
// the brain's pointer starts out null, and a brain without one reports no change.
bool ZT_VehicleWeapons_Neighbours::IsTargetChanged(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->GetKnowledgeSystem() && pxBrain->GetKnowledgeSystem()->IsNewTurretThreat();
}

// Does nothing while the brain has no knowledge system.
void ZT_VehicleWeapons_Neighbours::ClearTargetChanged(Kovo_Brain& rxBrain)
{
    ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain);
    if (pxBrain && pxBrain->GetKnowledgeSystem())
        pxBrain->GetKnowledgeSystem()->ClearNewTurretThreat();
}

// Read from the blueprint tuning, where the switch is off unless the blueprint turns it on.
bool ZT_VehicleWeapons_Neighbours::IsCategory7On(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->GetTuning().bCategory7AsCategory6;
}

// No vehicle brain and no machine-gun record both reach AsWeaponsKnowledge as null, so the caller
// sees one "no record" form for either.
ZT_VehicleWeapons_Neighbours::Knowledge ZT_VehicleWeapons_Neighbours::GetBestMGKnowledge(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return AsWeaponsKnowledge(pxBrain ? pxBrain->GetBestMGKnowledge() : nullptr);
}

ZT_VehicleWeapons_Neighbours::Knowledge ZT_VehicleWeapons_Neighbours::GetBestTurretKnowledge(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return AsWeaponsKnowledge(pxBrain ? pxBrain->GetBestTurretKnowledge() : nullptr);
}

bool ZT_VehicleWeapons_Neighbours::HasVisionKnowledgeOfThreat(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->HasVisionKnowledgeOfThreat();
}

bool ZT_VehicleWeapons_Neighbours::CanSee(Kovo_Brain const& rxBrain, unsigned int uTarget, float fWithin) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->CanSee(uTarget, fWithin);
}

bool ZT_VehicleWeapons_Neighbours::ShouldSearchForThreat(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->ShouldSearchForThreat();
}

// The limit is 6 seconds plus the brain's current fire-at-LKP time: with the initial 3 seconds it
// is 9. That time is drawn anew as sights are lost, so the result should be asked for again and
// not stored. Without a vehicle brain the limit is 0.
float ZT_VehicleWeapons_Neighbours::GetLastSeenThreatTimeBeforeTurretSearch(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetLastSeenThreatTimeBeforeTurretSearch() : 0.0f;
}

// Returns the shoot-at guid after the brain has resolved it, which may differ from the raw value
// kept in GetStoredMGShootAtGuid. The turret version below works the same way on its own slot.
unsigned int ZT_VehicleWeapons_Neighbours::GetMGBodyShootAtGuid(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetMGBodyShootAtGuid() : kuNoGuid;
}

unsigned int ZT_VehicleWeapons_Neighbours::GetTurretShootAtGuid(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetTurretShootAtGuid() : kuNoGuid;
}

// The pause limits come straight from the tuning, 1 and 2 seconds by default, with no check here
// that the minimum is the smaller. Without a vehicle brain both ends are 0, which leaves no pause
// at all.
float ZT_VehicleWeapons_Neighbours::GetMinBurstPause(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetTuning().fBurstMin : 0.0f;
}

float ZT_VehicleWeapons_Neighbours::GetMaxBurstPause(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetTuning().fBurstMax : 0.0f;
}

// -- The tank movement -----------------------------------------------------------------

unsigned int ZT_TankMovement_Neighbours::GetStartNode(Kovo_Brain const& rxBrain) const
{
    // The start node is the brain's movement node, the same slot the truck's GetStartNode and
    // SetStartNode use.
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetMovementNodeGuid() : kuNoGuid;
}

bool ZT_TankMovement_Neighbours::HasVisionKnowledgeOfThreat(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->HasVisionKnowledgeOfThreat();
}

// Guid and position are taken from one record, so they belong to the same threat. rxOut is written
// only when the answer is true.
bool ZT_TankMovement_Neighbours::GetBestTurretOrMGThreat(Kovo_Brain const& rxBrain, Threat& rxOut) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    ZT_Knowledge const* const pxBest = pxBrain ? pxBrain->GetBestTurretOrMGThreatKnowledge() : nullptr;
    if (!pxBest)
        return false;
    rxOut.uGuid = pxBest->m_uTargetGuid;
    rxOut.xPosition = pxBest->m_xPosition;
    return true;
}

// The -1 marks a brain that is not a vehicle brain; a new vehicle brain starts at 0, so the two
// remain distinct.
float ZT_TankMovement_Neighbours::GetThreatStopTimer(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetThreatStatusTimer() : -1.0f;
}

// Stores the seconds as given. Nothing here counts them down, so the caller that owns the timer
// has to write each new value back.
void ZT_TankMovement_Neighbours::SetThreatStopTimer(Kovo_Brain& rxBrain, float fSeconds)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetThreatStatusTimer(fSeconds);
}

// Goes through the brain's setter for the occupied node or spline, whose value
// GetBrainGamesceneNode and the truck's GetOccupiedGuid report.
void ZT_TankMovement_Neighbours::SetOccupiedGuid(Kovo_Brain& rxBrain, unsigned int uGuid)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetCurrentOccupiedNodeOrSplineGuid(uGuid);
}

// -- The truck movement ----------------------------------------------------------------

void ZT_Truck_Neighbours::GetBrainValues(Kovo_Brain const& rxBrain, BrainValues& rxOut) const
{
    // Reset before the type test, so a brain of another type leaves the struct's defaults and not
    // values from an earlier call.
    rxOut = BrainValues();
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    if (!pxBrain)
        return;
    // Only the names change on the way: the tuning's roll values become the truck's banking
    // values. Angles stay in radians, so the default maximum of 0.785398163 is 45 degrees.
    ZT_Brain_Vehicle::Tuning const& rxTuning = pxBrain->GetTuning();
    rxOut.fFollowDistance = rxTuning.fFollowDistance;
    rxOut.fChooseAheadDistance = rxTuning.fChooseAhead;
    rxOut.bBanking = rxTuning.bTruckRoll;
    rxOut.fBankingFactor = rxTuning.fRollFactor;
    rxOut.fMaxBankAngle = rxTuning.fMaxRollAngle;
    rxOut.fBankingRate = rxTuning.fRollRate;
    rxOut.fSteeringRate = rxTuning.fTruckSteeringRate;
}

bool ZT_Truck_Neighbours::HasVisionKnowledgeOfThreat(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain && pxBrain->HasVisionKnowledgeOfThreat();
}

// The position is written for every vehicle brain, even when the guid comes back as none, so the
// guid is what decides whether the position means anything. With another type of brain rxPosition
// is left alone.
unsigned int ZT_Truck_Neighbours::GetBestThreat(Kovo_Brain const& rxBrain, Tolva_Vector_3& rxPosition) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    if (!pxBrain)
        return kuNoGuid;
    rxPosition = pxBrain->GetBestThreatPosition();
    return pxBrain->GetBestThreatGuid();
}

unsigned int ZT_Truck_Neighbours::GetGoToNode(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetGoToNodeGuid() : kuNoGuid;
}

// Also changes what the vehicle reads as its line-of-fire node, because both use the brain's one
// go-to slot.
void ZT_Truck_Neighbours::SetGoToNode(Kovo_Brain& rxBrain, unsigned int uGuid)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetGoToNodeGuid(uGuid);
}

unsigned int ZT_Truck_Neighbours::GetStartNode(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetMovementNodeGuid() : kuNoGuid;
}

// The truck may move its start node, whereas the tank's link only reads it.
void ZT_Truck_Neighbours::SetStartNode(Kovo_Brain& rxBrain, unsigned int uGuid)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetMovementNodeGuid(uGuid);
}

unsigned int ZT_Truck_Neighbours::GetOccupiedGuid(Kovo_Brain const& rxBrain) const
{
    ZT_Brain_Vehicle const* const pxBrain = AsVehicleBrain(rxBrain);
    return pxBrain ? pxBrain->GetCurrentOccupiedNodeOrSplineGuid() : kuNoGuid;
}

void ZT_Truck_Neighbours::SetOccupiedGuid(Kovo_Brain& rxBrain, unsigned int uGuid)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetCurrentOccupiedNodeOrSplineGuid(uGuid);
}

// The value lands in the brain's truck movement flag, the one BrainIsNoStopSet reads for the
// vehicle, so both sides depend on this one field.
void ZT_Truck_Neighbours::SetHalted(Kovo_Brain& rxBrain, bool bHalted)
{
    if (ZT_Brain_Vehicle* const pxBrain = AsVehicleBrain(rxBrain))
        pxBrain->SetTruckMovementFlag(bHalted);
}
