/*
 * Seats a vehicle's crew, carries its alerts, and takes it out again, alive or dead. The vehicle's
 * seat guids and the saved aiDismountStates are the shared state: CreateAndAddPassenger reads both
 * when seating, SetPassengersToDismount turns seated into ordered, and repeated calls of
 * DismountPassengers move each passenger on through exiting and unlinked to dismounted. That last
 * part waits on the passenger's client half, read through GetClientExit, so one call is not enough
 * to empty a vehicle. The classes named Neighbours at the end give other systems access to the
 * same functions and connect them to sound, dialogue, animation and spawning.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Crew.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Dialogue_Manager.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_Spawning_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/HalfTrack/ZT_ServerEntity_HalfTrack.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_ServerVehicle_Truck.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Vehicle/ZT_Vehicle_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Hearing.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace ZT_Vehicle_Crew_Local
{
namespace
{
using Vehicle = ZT_ServerEntity_Vehicle;
// Indexed by the alert state's number and used as text in the dismount animation's hashed key, so
// both the order and the spelling matter.
constexpr char const* kaszAlertStates[] = {"Passive", "Suspicious", "Alert", "Cover", "Cautious"};
constexpr unsigned int kuNumAlertStates = sizeof(kaszAlertStates) / sizeof(kaszAlertStates[0]);
// The highest value a six-bit field of the seat word can hold, used for the vehicle type and the
// slot alike when an actor has left its seat.
constexpr unsigned int kuNoSeat = 63;
// A layer handler's sequence state while it has none.
constexpr uint16_t kuNoSequenceState = 0xFFFF;
// An animation flag that keeps a passenger in the ride.
constexpr uint64_t kullHoldsInRideFlag = 0x40000000u;

// The vehicle's seat count, capped at the size the dismount states are kept for; use it where the
// slot indexes aiDismountStates.
unsigned int NumSlots(Vehicle const& rxVehicle)
{
    unsigned int const uMax = rxVehicle.GetMaxNumPassengers();
    return uMax < Vehicle::kuMaxPassengerSlots ? uMax : Vehicle::kuMaxPassengerSlots;
}

int VehiclePhysicsHandle(Vehicle const& rxVehicle)
{
    Tolva_Physics_Object const* const pxBody = rxVehicle.GetPhysicsObject();
    // A vehicle without a body gives -1, the same value that is passed to SetHandleToIgnore when
    // an actor should ignore nothing.
    return pxBody ? pxBody->GetInstanceHandle() : -1;
}

// Sends a guaranteed message to the clients in the name of uSender. A size of 0 with null data is
// fine, as the copy is then skipped; if no message can be created, nothing is sent and the caller
// is not told.
void SendToClients(unsigned short usMsgID, unsigned int uSender, void const* pData, unsigned int uSize)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uSize, 0, nullptr);
    if (!pxMessage)
        return;
    if (uSize && pxMessage->pData)
        std::memcpy(pxMessage->pData, pData, uSize);
    pxMessage->uTargetGuid = Vehicle::kuClientsGuid;
    pxMessage->uEntityGuid = uSender;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}
} // namespace
} // namespace ZT_Vehicle_Crew_Local

using ZT_Vehicle_Crew_Local::NumSlots;

// -- Blueprints ---------------------------------------------------------------------

unsigned int ZT_Vehicle_Crew::GetPassengerHashID(unsigned int uSlot)
{
    char acName[24];
    // Slots count from 0 and the parameter names from 1: slot 0 gives "Passenger01", slot 9
    // "Passenger10".
    std::snprintf(acName, sizeof(acName), "Passenger%02u", uSlot + 1);
    return Tolva_GetHashID(acName);
}

// Finds the passenger's blueprint in two steps: the vehicle's blueprint names a crew blueprint,
// and that one names a passenger for the slot. A missing link at either step gives null, and
// CreateAndAddPassenger then leaves the actor unseated.
Tolva_Blueprint const* ZT_Vehicle_Crew::GetPassengerBP(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uSlot)
{
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    if (!pxBlueprint)
        return nullptr;
    unsigned int const uCrew = pxBlueprint->GetParameterAsHash(kuParamCrewBlueprint, 0);
    Tolva_Blueprint const* const pxCrew = uCrew ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, uCrew) : nullptr;
    if (!pxCrew)
        return nullptr;
    unsigned int const uPassenger = pxCrew->GetParameterAsHash(GetPassengerHashID(uSlot), 0);
    return uPassenger ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Vehicle::kuBlueprintTypeHash, uPassenger) : nullptr;
}

// Builds a key from the alert state and the exit and looks it up in the vehicle's blueprint. State
// 2 with bPrimary false and bSecondaryFirst true gives ".Alert.Secondary.01"; with bPrimary true
// it is ".Alert.Primary", whatever bSecondaryFirst says. The result is 0 for a state outside the
// table, a vehicle without a blueprint or a key the blueprint lacks.
unsigned int ZT_Vehicle_Crew::GetDismountAnimation(ZT_ServerEntity_Vehicle const& rxVehicle, int iAlertState, bool bSecondaryFirst,
                                                   bool bPrimary)
{
    using namespace ZT_Vehicle_Crew_Local;
    Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
    if (!pxBlueprint || iAlertState < 0 || static_cast<unsigned int>(iAlertState) >= kuNumAlertStates)
        return 0;
    char const* const szExit = bPrimary ? "Primary" : (bSecondaryFirst ? "Secondary.01" : "Secondary.02");
    char acKey[48];
    std::snprintf(acKey, sizeof(acKey), ".%s.%s", kaszAlertStates[iAlertState], szExit);
    return pxBlueprint->GetParameterAsHash(Tolva_ConcatenateHashID(kuDismountAnimationPrefix, acKey), 0);
}

// -- Seating ------------------------------------------------------------------------

ZT_ServerEntity_Actor* ZT_Vehicle_Crew::FindLiveActor(unsigned int uGuid)
{
    // Health is not looked at here: the actor returned may be dead, and callers to whom that
    // matters test GetHealth themselves.
    return uGuid == ZT_ServerEntity_Vehicle::kuNoGuid ? nullptr : ZT_ServerEntity_Actor::FindActor(uGuid);
}

bool ZT_Vehicle_Crew::ReadyToAddPassengers(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // The delay has to drop below zero; at exactly 0.0 the vehicle still waits.
    if (rxVehicle.GetPassengerDelay() >= 0.0f || !ZT_Vehicle_Neighbours::Get().HasClientHalf(rxVehicle))
        return false;
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
    {
        unsigned int const uGuid = rxVehicle.GetPassengerGuid(u);
        // One named passenger whose client half does not exist yet holds back the whole crew,
        // while empty seats hold back nobody.
        if (uGuid != ZT_ServerEntity_Vehicle::kuNoGuid && !ZT_ClientEntity_Actor::FindActor(uGuid))
            return false;
    }
    return true;
}

// Seats everyone the vehicle names, then settles whether it can drive. The second part comes after
// the seating because IsDriverDead looks at the driver's actor. An idle vehicle, or one of a class
// that is not driven, keeps its physics type.
void ZT_Vehicle_Crew::AddPassengers(ZT_ServerEntity_Vehicle& rxVehicle)
{
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
        if (unsigned int const uGuid = rxVehicle.GetPassengerGuid(u); uGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
            CreateAndAddPassenger(rxVehicle, uGuid, u, rxVehicle.GetVehicleType());
    if (rxVehicle.IsUsingIdleBehaviour() || !ZT_ServerEntity_Vehicle::IsDrivenClass(rxVehicle.GetClassID()))
        return;
    // A driven vehicle without a living seated driver does not move.
    if (!rxVehicle.DriverHasDismounted() && !rxVehicle.IsDriverDead())
        return;
    rxVehicle.ChangePhysicsObjectTypeToStatic();
}

// Links the actor to the vehicle's marker and writes its seat. Returns whether it already sat in
// this very seat, from which CreateAndAddPassenger decides whether to start the ride.
bool ZT_Vehicle_Crew::LinkAndSeat(ZT_ServerEntity_Vehicle& rxVehicle, ZT_ServerEntity_Actor& rxActor, unsigned int uMarker, unsigned int uSlot,
                                  int iVehicleType)
{
    // The vehicle seats its crew again after a saved game is loaded: a
    // passenger the save brought back in this very seat keeps the hands it
    // was saved with. A seated actor's server half takes its vehicle guid
    // from its client half, which names none for a driver, so a seat the
    // vehicle holds for the actor is its own too.
    unsigned short const usSeat = static_cast<unsigned short>((static_cast<unsigned int>(iVehicleType) & 63u) | ((uSlot & 63u) << 6));
    // Has to be read before the calls below write the vehicle's guid and the seat; afterwards
    // every actor would look as if it had been seated here already.
    unsigned int const uSavedVehicle = rxActor.GetVehicleGuid();
    bool const bHeldForIt = uSavedVehicle == ZT_ServerEntity_Vehicle::kuNoGuid && rxVehicle.GetPassengerGuid(uSlot) == rxActor.GetGuid();
    bool const bThisVehicle = uSavedVehicle == rxVehicle.GetGuid() || bHeldForIt;
    // The low six bits hold the vehicle type and the next six the slot, so type 3 in slot 1 is 3 +
    // 64 = 67. The mask leaves the word's upper four bits out of the comparison.
    bool const bSeatedHere = bThisVehicle && rxActor.IsInVehicleSeat() && (rxActor.GetVehicleSeatWord() & 0x0FFFu) == usSeat;
    rxActor.LinkToParent(rxVehicle.GetGuid(), uMarker, true);
    rxActor.SetVehicleGuid(rxVehicle.GetGuid());
    rxActor.SetVehicleSeat(static_cast<unsigned int>(iVehicleType), uSlot);
    // A seated passenger carries nothing in its hands.
    if (!bSeatedHere)
        rxActor.GetEquipment(0).StowCurrent(true);
    return bSeatedHere;
}

// Puts one actor in its slot, by its health and by how far its dismount had got. The dead are
// linked and left at that; those up to the ordered state are seated and paused; one already
// exiting is linked again without being seated. Without a passenger blueprint or an actor nothing
// happens.
void ZT_Vehicle_Crew::CreateAndAddPassenger(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uGuid, unsigned int uSlot, int iVehicleType)
{
    using namespace ZT_Vehicle_Crew_Local;
    Tolva_Blueprint const* const pxPassenger = GetPassengerBP(rxVehicle, uSlot);
    ZT_ServerEntity_Actor* const pxActor = FindLiveActor(uGuid);
    if (!pxPassenger || !pxActor)
        return;
    unsigned int const uMarker = pxPassenger->GetParameterAsHash(kuParamPassengerMarker, 0);
    // The vehicle counts its crew among the enemies itself.
    if (uSlot <= 1 && iVehicleType == 3 && (pxActor->GetFlags() & kuEnemyStatisticsFlag))
    {
        // The flag goes together with the count, so seating the same actor again, as after a load,
        // does not reduce the number twice.
        ZT_StatTracker::ReduceNumberOfEnemyActors();
        pxActor->SetFlags(pxActor->GetFlags() & ~kuEnemyStatisticsFlag);
    }
    if (pxActor->GetHealth() <= 0.0f)
    {
        // A dead passenger still gets its link and seat, so that it stays with the vehicle, but no
        // ride sequence and no pause message.
        if (pxActor->GetPhysicsObject())
            pxActor->ChangePhysicsObjectType(ZT_ServerEntity_Vehicle::kiParkedBodyType, false);
        LinkAndSeat(rxVehicle, *pxActor, uMarker, uSlot, iVehicleType);
        // With a dead driver, vehicles of types 0, 1 and 3 are told to stop as soon as the driver
        // is seated.
        if (uSlot == 0 && (iVehicleType == 0 || iVehicleType == 1 || iVehicleType == 3))
            ZT_Vehicle_Neighbours::Get().SendStopVehicleMessage(rxVehicle);
        return;
    }
    if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
        pxBody->SetCollisionGroups(kuSeatedGroups);
    // A slot past the saved table has no state and counts as seated; without the check the read
    // would run past the array.
    int const iState = uSlot < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots ? rxVehicle.GetSaved().aiDismountStates[uSlot] : kiSeated;
    if (iState <= kiOrdered)
    {
        if (pxActor->GetPhysicsObject())
            pxActor->ChangePhysicsObjectType(ZT_ServerEntity_Vehicle::kiParkedBodyType, false);
        bool const bSeatedHere = LinkAndSeat(rxVehicle, *pxActor, uMarker, uSlot, iVehicleType);
        PauseBehaviours(rxVehicle, pxActor);
        // One the save brought back in this seat rides on: its ride started
        // as it was seated, and started again it would draw a new seed from
        // the shared generator, which the saved game did not.
        if (!bSeatedHere)
            ZT_Vehicle_Neighbours::Get().OnPassengerSeated(rxVehicle, uGuid);
    }
    else if (iState == kiExiting)
    {
        // The seat word and the hands are left alone here, as this passenger is on the way out;
        // DismountPassengers carries on from the exiting state.
        pxActor->LinkToParent(rxVehicle.GetGuid(), uMarker, true);
        if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
            pxBody->SetHandleToIgnore(VehiclePhysicsHandle(rxVehicle));
    }
    // Repeats what DismountPassengers did when this passenger set out, so that a dismount resumed
    // from saved states has an awake brain again and, for a type 0 driver, a vehicle that stands
    // still.
    if (iState >= kiExiting)
    {
        pxActor->WakeBrain();
        if (uSlot == 0 && iVehicleType == 0)
            rxVehicle.ChangePhysicsObjectTypeToStatic();
    }
}

// Tells an actor, in the vehicle's name, to pause its behaviours. The message goes straight into
// HandleMessage instead of over the network, so it takes effect before this returns and has to be
// destroyed here. Null is accepted and ignored.
void ZT_Vehicle_Crew::PauseBehaviours(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_ServerEntity_Actor* pxActor)
{
    if (!pxActor)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgPauseBehaviours, 8, pxActor->GetClassID(), nullptr);
    if (!pxMessage)
        return;
    std::memset(pxMessage->pData, 0, 8);
    // The payload is eight bytes, all zero but for the one at offset 4.
    static_cast<unsigned char*>(pxMessage->pData)[4] = 1;
    pxMessage->uTargetGuid = pxActor->GetGuid();
    pxMessage->uEntityGuid = rxVehicle.GetGuid();
    pxActor->HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
}

// -- Alerts -------------------------------------------------------------------------

void ZT_Vehicle_Crew::SetPassengerKilled(ZT_ServerEntity_Vehicle& rxVehicle)
{
    rxVehicle.GetSavedForChange().bPassengerKilled = true;
    ZT_Vehicle_Neighbours::Get().BrainResetSuspiciousTimer(rxVehicle);
}

void ZT_Vehicle_Crew::AlertAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle)
{
    // There is no health test, so dead passengers whose actors still exist are passed on too.
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
        if (ZT_ServerEntity_Actor* const pxActor = FindLiveActor(rxVehicle.GetPassengerGuid(u)))
            ZT_Vehicle_Neighbours::Get().AlertPassenger(*pxActor);
}

// Lets everyone aboard hear a death. Nothing is sent when the driver is dead, no seat is taken or
// the source actor cannot be found, since the sound needs that actor's guid and position.
void ZT_Vehicle_Crew::AlertPassengersToDeath(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest)
{
    ZT_ServerEntity_Actor const* const pxSource = FindLiveActor(rxRequest.m_uSourceGuid);
    if (rxVehicle.IsDriverDead() || rxVehicle.CountPassengers(false) == 0 || !pxSource)
        return;
    ZT_Vehicle_Neighbours::DeathHeard xHeard;
    xHeard.uSource = pxSource->GetGuid();
    // Two places are kept apart: where the damage struck, and where its source stood.
    // PassengerHearsDeath registers the sound at the first and gives the second as relocation
    // data.
    xHeard.xAt = rxRequest.m_xPosition;
    xHeard.xSourceAt = pxSource->GetPosition();
    xHeard.uType = rxRequest.m_bSilent ? kuSoundSilent : kuSoundScream;
    xHeard.bSilent = rxRequest.m_bSilent;
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
        if (unsigned int const uGuid = rxVehicle.GetPassengerGuid(u); uGuid != ZT_ServerEntity_Vehicle::kuNoGuid)
            ZT_Vehicle_Neighbours::Get().PassengerHearsDeath(uGuid, xHeard);
}

// -- Counts -------------------------------------------------------------------------

bool ZT_Vehicle_Crew::IsAPassenger(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid)
{
    // Empty seats hold this same value, so without the test asking for "no guid" would find a
    // passenger in any vehicle with a free seat.
    if (uGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
        return false;
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
        if (rxVehicle.GetPassengerGuid(u) == uGuid)
            return true;
    return false;
}

// Counts taken seats, or with bAliveOnly those whose actor exists and has health left. With three
// seats taken and one passenger dead, the answers are 3 and 2. The plain count does not look the
// actors up, so a guid whose actor is gone still counts.
unsigned int ZT_Vehicle_Crew::CountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle, bool bAliveOnly)
{
    unsigned int uCount = 0;
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
    {
        unsigned int const uGuid = rxVehicle.GetPassengerGuid(u);
        if (uGuid == ZT_ServerEntity_Vehicle::kuNoGuid)
            continue;
        ZT_ServerEntity_Actor const* const pxActor = bAliveOnly ? FindLiveActor(uGuid) : nullptr;
        if (!bAliveOnly || (pxActor && pxActor->GetHealth() > 0.0f))
            ++uCount;
    }
    return uCount;
}

bool ZT_Vehicle_Crew::HasAnyPassengers(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // An idle vehicle reports none even when living actors sit in it.
    return !rxVehicle.IsUsingIdleBehaviour() && rxVehicle.CountPassengers(true) > 0;
}

bool ZT_Vehicle_Crew::VehicleCanDismountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    unsigned short const usClass = rxVehicle.GetClassID();
    return usClass == ZT_ServerEntity_Vehicle::kusClassTruck || usClass == ZT_ServerEntity_Vehicle::kusClassPassengerCar || usClass == ZT_ServerEntity_Vehicle::kusClassHalfTrack;
}

bool ZT_Vehicle_Crew::IsDriverDead(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // The saved flag answers first, so the driver stays dead once the seat is empty or the actor
    // is gone. Without the flag, an empty seat or a missing actor does not count as a dead driver.
    if (rxVehicle.GetSaved().bDriverKilled)
        return true;
    ZT_ServerEntity_Actor const* const pxDriver = FindLiveActor(rxVehicle.GetPassengerGuid(0));
    return pxDriver && pxDriver->GetHealth() <= 0.0f;
}

bool ZT_Vehicle_Crew::DriverHasDismounted(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    // An empty driver's seat says something only where the driver is able to leave; elsewhere the
    // answer is false even with nobody in slot 0.
    return rxVehicle.HasDismountableDriver() && rxVehicle.GetPassengerGuid(0) == ZT_ServerEntity_Vehicle::kuNoGuid;
}

float ZT_Vehicle_Crew::GetSlotZeroActorHealth(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    ZT_ServerEntity_Actor const* const pxActor = FindLiveActor(rxVehicle.GetPassengerGuid(0));
    // 0 stands for an empty seat, a missing actor and a dead one alike; use IsDriverDead or
    // DriverHasDismounted to tell them apart.
    return pxActor ? pxActor->GetHealth() : 0.0f;
}

void ZT_Vehicle_Crew::SetSlotZeroActorEmerged(ZT_ServerEntity_Vehicle& rxVehicle, bool bEmerged)
{
    if (ZT_ServerEntity_Actor* const pxActor = FindLiveActor(rxVehicle.GetPassengerGuid(0)))
        pxActor->SetFlags(bEmerged ? pxActor->GetFlags() | kuEmergedFlag : pxActor->GetFlags() & ~kuEmergedFlag);
}

// -- Dismount -----------------------------------------------------------------------

void ZT_Vehicle_Crew::SetPassengersToDismount(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uSlotBits)
{
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    for (unsigned int u = 0; u < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots; ++u)
        if ((uSlotBits & (1u << u)) && rxVehicle.GetPassengerGuid(u) != ZT_ServerEntity_Vehicle::kuNoGuid && rxSaved.aiDismountStates[u] == kiSeated)
            rxSaved.aiDismountStates[u] = kiOrdered;
}

// Stops the vehicle and, unless it unloads by message alone, orders everyone out. It takes effect
// once: bStopAndDismountRequested turns later calls away, forced ones included. bForce overrides
// just the hold on the passengers, not the vehicle's own
// ShouldStopAndDismountPassengersOnTakingDamage.
void ZT_Vehicle_Crew::RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle, bool bForce)
{
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    if ((rxSaved.bHoldPassengers && !bForce) || rxSaved.bStopAndDismountRequested)
        return;
    if (!rxVehicle.ShouldStopAndDismountPassengersOnTakingDamage())
        return;
    ZT_Vehicle_Neighbours::Get().SendStopVehicleMessage(rxVehicle);
    if (!rxVehicle.GetDismountOnlyViaMessage())
    {
        rxVehicle.DismountAllPassengers();
        // GetAllPassengersDismounted answers false until this is set, so a vehicle nobody was
        // ordered out of does not pass for an unloaded one.
        rxSaved.bDismountOrdered = true;
    }
    // A vehicle already standing has no stop to wait for.
    rxSaved.bStopInProgress = !rxVehicle.IsVehicleStationary();
    // Set even when the dismount itself was left to a message, because the stop has been sent
    // either way. The truck's answer on stopping for damage reads this flag and is false from here
    // on.
    rxSaved.bStopAndDismountRequested = true;
}

// True once a dismount was ordered and no seat holds a living actor. Dead or missing passengers do
// not delay it, and the dismount states are not consulted, unlike in GetDismountComplete.
bool ZT_Vehicle_Crew::GetAllPassengersDismounted(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    if (!rxVehicle.GetSaved().bDismountOrdered)
        return false;
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
    {
        ZT_ServerEntity_Actor const* const pxActor = FindLiveActor(rxVehicle.GetPassengerGuid(u));
        if (pxActor && pxActor->GetHealth() > 0.0f)
            return false;
    }
    return true;
}

// True when nobody is between the order and the ground. Those still seated without an order count
// as settled, so this is also true before any dismount has begun.
bool ZT_Vehicle_Crew::GetDismountComplete(ZT_ServerEntity_Vehicle const& rxVehicle)
{
    for (unsigned int u = 0, n = NumSlots(rxVehicle); u < n; ++u)
    {
        int const iState = rxVehicle.GetSaved().aiDismountStates[u];
        if (iState != kiSeated && iState != kiDismounted)
            return false;
    }
    return true;
}

void ZT_Vehicle_Crew::PassengerHasDismounted(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uGuid)
{
    for (unsigned int u = 0, n = rxVehicle.GetMaxNumPassengers(); u < n; ++u)
        if (rxVehicle.GetPassengerGuid(u) == uGuid)
            rxVehicle.SetPassengerGuid(u, ZT_ServerEntity_Vehicle::kuNoGuid);
}

// Moves the dismount on and has to be called repeatedly, as a passenger takes at most one step per
// call. Ordered: the brain wakes, the clients get the notice, and the state becomes exiting.
// Exiting: it waits for the client half to let go of its parent, then becomes unlinked. Unlinked:
// it waits for the ride sequence to end or release the passenger, then frees the seat and becomes
// dismounted. Passengers move independently, so one may be out while another still sits.
void ZT_Vehicle_Crew::DismountPassengers(ZT_ServerEntity_Vehicle& rxVehicle)
{
    using namespace ZT_Vehicle_Crew_Local;
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    ZT_ServerEntity_Vehicle::Saved& rxSaved = rxVehicle.GetSavedForChange();
    // A notice still owed goes out before any passenger is handled, as a primary one; sending it
    // sets bPassengerDismounting, so passengers using the primary exit in this pass add no second
    // one.
    if (rxVehicle.IsDismountNoticePending() && !rxSaved.bPassengerDismounting)
    {
        PassengerIsDismounting(rxVehicle, static_cast<int>(rxVehicle.GetCurrentAlertState()), false, true);
        rxVehicle.ClearDismountNoticePending();
    }
    if (Tolva_Physics_Object* const pxBody = rxVehicle.GetPhysicsObject())
        pxBody->SetCollisionGroupsToCollideWith(kuDismountingGroups);
    int const iVehicleHandle = VehiclePhysicsHandle(rxVehicle);
    for (unsigned int u = 0, n = NumSlots(rxVehicle); u < n; ++u)
    {
        // A reference into the saved state, so each assignment below is what the next call, or a
        // saved game, goes on from.
        int& riState = rxSaved.aiDismountStates[u];
        if (riState < kiOrdered || riState > kiUnlinked)
            continue;
        unsigned int const uGuid = rxVehicle.GetPassengerGuid(u);
        ZT_ServerEntity_Actor* const pxActor = FindLiveActor(uGuid);
        // Dead or missing actors are passed over and their state stays as it is;
        // UnlinkAndKillOrWeakenRemainingPassengers deals with those left aboard a wreck.
        if (!pxActor || pxActor->GetHealth() <= 0.0f)
            continue;
        if (riState == kiOrdered)
        {
            Tolva_Blueprint const* const pxBlueprint = rxVehicle.GetBlueprint();
            // Written afresh for each passenger who sets out, so the delay counts from the last
            // one to leave.
            rxSaved.fRestartTimer = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamRestartDelay, kfDefaultRestartDelay) : kfDefaultRestartDelay;
            pxActor->WakeBrain();
            pxActor->SetDismountingVehicleGuid(rxVehicle.GetGuid());
            // The body would otherwise be stopped by the vehicle it is climbing out of.
            if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
                pxBody->SetHandleToIgnore(iVehicleHandle);
            rxNeighbours.OnPassengerLeaving(rxVehicle, uGuid);
            // Bits 6 to 11 of the seat word are the slot, and 0 is the driver's; a leaving driver
            // ends the backfire.
            if (((pxActor->GetVehicleSeatWord() >> 6) & 63u) == 0 && rxSaved.bBackfiring)
                rxVehicle.StopBackfiring();
            // The vehicle is fixed in place from the first passenger who sets out.
            rxVehicle.ChangePhysicsObjectTypeToStatic();
            bool bSecondaryFirst = false;
            bool bPrimary = false;
            // Both answers start as false, which selects "Secondary.02" if the vehicle leaves them
            // alone. A truck's driver gets "Secondary.01", its front passenger "Secondary.02" and
            // those in the back "Primary".
            rxVehicle.GetPassengerExitDoorLocation(u, bSecondaryFirst, bPrimary);
            PassengerIsDismounting(rxVehicle, static_cast<int>(rxVehicle.GetCurrentAlertState()), bSecondaryFirst, bPrimary);
            riState = kiExiting;
            continue;
        }
        ZT_Vehicle_Neighbours::ClientExit xExit;
        // Without a client half there is nothing to read the exit from, so the passenger waits in
        // its present state.
        if (!rxNeighbours.GetClientExit(uGuid, xExit))
            continue;
        if (riState == kiExiting)
        {
            if (xExit.bLinked)
            {
                // Released from the ride: the passenger's client half lets go.
                if (!xExit.bInVehicleSequence)
                    SendToClients(kusMsgUnlinkFromParent, uGuid, nullptr, 0);
                continue;
            }
            if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
                pxBody->SetHandleToIgnore(iVehicleHandle);
            // The parked body type given at seating ends here, after the link is gone and the
            // vehicle has been set as the body to ignore.
            if (pxActor->GetPhysicsObject())
                pxActor->ChangePhysicsObjectType(1, false);
            riState = kiUnlinked;
            continue;
        }
        // Either sign is enough to go on: the ride sequence is over, or its animation flags no
        // longer hold the passenger.
        if (xExit.bInVehicleSequence && !xExit.bExitDone)
            continue;
        pxActor->HandleDismountFinished(rxSaved.bSpawnedReinforcement);
        if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
            pxBody->SetCollisionGroups(pxActor->IsPlayer() ? kuPlayerGroups : kuActorGroups);
        // The guid is cleared before the state is set, so the seat is already free when the
        // passenger counts as dismounted.
        PassengerHasDismounted(rxVehicle, uGuid);
        riState = kiDismounted;
    }
}

// Sends the clients the animation for one exit. The primary exit is announced once, as
// bPassengerDismounting then blocks further primary notices; secondary ones go out for each
// passenger. If the blueprint names no animation, nothing is sent and the flag stays clear.
void ZT_Vehicle_Crew::PassengerIsDismounting(ZT_ServerEntity_Vehicle& rxVehicle, int iAlertState, bool bSecondaryFirst, bool bPrimary)
{
    if (!rxVehicle.GetBlueprint() || (rxVehicle.GetSaved().bPassengerDismounting && bPrimary))
        return;
    unsigned int const uAnimation = GetDismountAnimation(rxVehicle, iAlertState, bSecondaryFirst, bPrimary);
    if (uAnimation == 0)
        return;
    unsigned char aucPayload[kuDismountNoticeBytes] = {};
    // Bytes 0 to 3 hold the animation hash, 4 and 5 the two exit flags, and any after that stay
    // zero. ReadDismountNotice reads the same offsets, so the two must change together.
    std::memcpy(aucPayload, &uAnimation, sizeof(uAnimation));
    aucPayload[4] = bSecondaryFirst ? 1 : 0;
    aucPayload[5] = bPrimary ? 1 : 0;
    ZT_Vehicle_Crew_Local::SendToClients(kusMsgDismountNotice, rxVehicle.GetGuid(), aucPayload, kuDismountNoticeBytes);
    if (bPrimary)
        rxVehicle.GetSavedForChange().bPassengerDismounting = true;
}

bool ZT_Vehicle_Crew::ReadDismountNotice(void const* pData, unsigned int uSize, DismountNotice& rxOut)
{
    // A payload that is too short is refused and rxOut keeps its values; a longer one is accepted
    // and its extra bytes are ignored.
    if (!pData || uSize < kuDismountNoticeBytes)
        return false;
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    DismountNotice xRead;
    std::memcpy(&xRead.uAnimation, puc, sizeof(xRead.uAnimation));
    xRead.bSecondaryFirst = puc[4] != 0;
    xRead.bPrimary = puc[5] != 0;
    rxOut = xRead;
    return true;
}

// -- The crew's fate ----------------------------------------------------------------

void ZT_Vehicle_Crew::UnlinkAndKillOrWeakenRemainingPassengers(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uAttacker, unsigned int uItem,
                                                               unsigned int uAttack)
{
    using namespace ZT_Vehicle_Crew_Local;
    for (unsigned int u = 0; u < ZT_ServerEntity_Vehicle::kuMaxPassengerSlots; ++u)
    {
        ZT_ServerEntity_Actor* const pxActor = FindLiveActor(rxVehicle.GetPassengerGuid(u));
        if (!pxActor)
            continue;
        if (pxActor->GetHealth() <= 0.0f)
        {
            pxActor->SetThisAndClientsAsDestroyed();
            continue;
        }
        // Read before SetVehicleSeat overwrites it with 63. Read later, it would make a truck,
        // which kills seats 0 and 1, spare its whole crew.
        unsigned int const uRole = (pxActor->GetVehicleSeatWord() >> 6) & 63u;
        pxActor->UnlinkFromParent();
        pxActor->SetVehicleSeat(kuNoSeat, kuNoSeat);
        // Ends the ignoring of the vehicle's body; -1 is no handle.
        if (Tolva_Physics_Object* const pxBody = pxActor->GetPhysicsObject())
            pxBody->SetHandleToIgnore(-1);
        pxActor->SetVehicleGuid(ZT_ServerEntity_Vehicle::kuNoGuid);
        unsigned char ucDamageable = 1;
        Tolva_Message xDamageable;
        xDamageable.usMsgID = ZT_ServerEntity_Vehicle::kusMsgSetDamageable;
        xDamageable.uTargetGuid = pxActor->GetGuid();
        xDamageable.uEntityGuid = rxVehicle.GetGuid();
        xDamageable.pData = &ucDamageable;
        xDamageable.uDataSize = 1;
        // Delivered directly, so it is handled before the damage request below is sent. The
        // message and its one byte live on the stack and are valid just for this call.
        pxActor->HandleMessage(&xDamageable);
        pxActor->MakeClientUpdateMessage();
        SendToClients(kusMsgLeftWreck, pxActor->GetGuid(), nullptr, 0);
        bool const bKill = rxVehicle.ShouldKillThisPassengerOnVehicleDestruction(uRole);
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uDamageTypeHash = kuCrewDeathDamageType;
        xRequest.m_uSourceGuid = rxVehicle.GetGuid();
        // The vehicle is named as the source, but whoever destroyed it as the instigator, with
        // that attacker's item and attack.
        xRequest.m_uInstigatorGuid = uAttacker;
        xRequest.m_uItemHash = uItem;
        xRequest.m_uAttackID = uAttack;
        xRequest.m_uVictimGuid = pxActor->GetGuid();
        // A spared passenger takes one point less than it has: at a health of 80 the request asks
        // for 79.
        xRequest.m_fDamage = bKill ? kfCrewDeathDamage : pxActor->GetHealth() - 1.0f;
        ZT_Message_EntityDamage_RequestVictim::Send(xRequest, rxVehicle.GetGuid(), pxActor->GetGuid(), 0.0f, true, 0, false);
        if (bKill)
            pxActor->SetThisAndClientsAsDestroyed();
    }
}

// -- The neighbours' crew slots -----------------------------------------------------

bool ZT_Vehicle_Neighbours::ReadyToAddPassengers(ZT_ServerEntity_Vehicle const& rxVehicle) const { return ZT_Vehicle_Crew::ReadyToAddPassengers(rxVehicle); }
// Like its fellows down to SetSlotZeroActorEmerged, this hands its arguments on unchanged; changes
// to the rules belong in ZT_Vehicle_Crew.
void ZT_Vehicle_Neighbours::AddPassengers(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Vehicle_Crew::AddPassengers(rxVehicle); }
bool ZT_Vehicle_Neighbours::GetAllPassengersDismounted(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    return ZT_Vehicle_Crew::GetAllPassengersDismounted(rxVehicle);
}
bool ZT_Vehicle_Neighbours::GetDismountComplete(ZT_ServerEntity_Vehicle const& rxVehicle) const { return ZT_Vehicle_Crew::GetDismountComplete(rxVehicle); }
bool ZT_Vehicle_Neighbours::VehicleCanDismountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    return ZT_Vehicle_Crew::VehicleCanDismountPassengers(rxVehicle);
}
void ZT_Vehicle_Neighbours::DismountPassengers(ZT_ServerEntity_Vehicle& rxVehicle) { ZT_Vehicle_Crew::DismountPassengers(rxVehicle); }
void ZT_Vehicle_Neighbours::SetPassengersToDismount(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uSlotBits)
{
    ZT_Vehicle_Crew::SetPassengersToDismount(rxVehicle, uSlotBits);
}
void ZT_Vehicle_Neighbours::RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle, bool bForce)
{
    ZT_Vehicle_Crew::RequestStopAndDismountAllPassengers(rxVehicle, bForce);
}
bool ZT_Vehicle_Neighbours::IsDriverDead(ZT_ServerEntity_Vehicle const& rxVehicle) const { return ZT_Vehicle_Crew::IsDriverDead(rxVehicle); }
bool ZT_Vehicle_Neighbours::DriverHasDismounted(ZT_ServerEntity_Vehicle const& rxVehicle) const { return ZT_Vehicle_Crew::DriverHasDismounted(rxVehicle); }
float ZT_Vehicle_Neighbours::GetSlotZeroActorHealth(ZT_ServerEntity_Vehicle const& rxVehicle) const
{
    return ZT_Vehicle_Crew::GetSlotZeroActorHealth(rxVehicle);
}
void ZT_Vehicle_Neighbours::SetSlotZeroActorEmerged(ZT_ServerEntity_Vehicle& rxVehicle, bool bEmerged)
{
    ZT_Vehicle_Crew::SetSlotZeroActorEmerged(rxVehicle, bEmerged);
}

// Reads from the actor's client half how far it has got out of the ride. False means there is no
// client half, and rxOut is then untouched.
bool ZT_Vehicle_Neighbours::GetClientExit(unsigned int uActorGuid, ClientExit& rxOut) const
{
    using namespace ZT_Vehicle_Crew_Local;
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    if (!pxClient)
        return false;
    // Any parent counts, not the vehicle in particular.
    rxOut.bLinked = pxClient->GetParentGuid() != ZT_ServerEntity_Vehicle::kuNoGuid;
    Tolva_Animation_Layer_Handler const* const pxLayers = pxClient->GetLayerHandler();
    // All must hold: the handler is in a sequence, the sequence is the ride, and it has a state.
    // Another sequence playing does not keep the passenger in the vehicle.
    rxOut.bInVehicleSequence = pxLayers && (pxLayers->GetFlags() & Tolva_Animation_Layer_Handler::FLAG_IN_SEQUENCE) != 0 &&
                               pxLayers->GetSequenceHash() == ZT_Vehicle_Crew::kuRideSequence && pxLayers->GetSequenceState() != kuNoSequenceState;
    uint64_t const uFlags = pxClient->GetAnimationFlags();
    // Flags of 0 count as not done, so a passenger without any flags is not taken for one that is
    // out. 0x1 means done; 0x40000001 means still held.
    rxOut.bExitDone = uFlags != 0 && (uFlags & kullHoldsInRideFlag) == 0;
    return true;
}

// Starts the ride sequence on the clients. The seat word must be written first, as LinkAndSeat
// does, because type and slot are taken from it: 67 splits into 67 & 63 = 3 and 67 >> 6 = 1.
void ZT_Vehicle_Neighbours::OnPassengerSeated(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uActorGuid)
{
    ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uActorGuid);
    if (!pxActor)
        return;
    unsigned short const usSeat = pxActor->GetVehicleSeatWord();
    ZT_AnimLayer_SequenceData_VehiclePassenger xRide;
    xRide.m_uFirstField = static_cast<uint8_t>(usSeat & 63u);
    xRide.m_uSecondField = static_cast<uint8_t>((usSeat >> 6) & 63u);
    xRide.m_uVehicleGuid = rxVehicle.GetGuid();
    ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(uActorGuid, ZT_Vehicle_Crew::kuRideSequence, true, &xRide, false,
                                                                 ZT_ServerEntity_Vehicle::kuNoGuid);
}

void ZT_Vehicle_Neighbours::OnPassengerLeaving(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uActorGuid)
{
    ZT_Dialogue_Manager::PlayDialogue(ZT_Vehicle_Crew::kuBarkDismount, uActorGuid);
    // The vehicle is given as the first guid and the leaving passenger as the second.
    ZT_Knowledge_Hearing::Get().PropagateSound(rxVehicle.GetGuid(), uActorGuid);
}

void ZT_Vehicle_Neighbours::AlertPassenger(ZT_ServerEntity_Actor& rxActor)
{
    // An actor without a project brain is passed over.
    if (Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain())
        pxBrain->MarkWasAlerted();
}

// Registers a death with one passenger's hearing, first as a sound at the place of death, then
// with the position of its source. The passenger's own knowledge settings shape the second step.
void ZT_Vehicle_Neighbours::PassengerHearsDeath(unsigned int uPassengerGuid, DeathHeard const& rxHeard)
{
    // These values stay for a silent death, and for a passenger without a proxy record or
    // knowledge system.
    float fRatio = ZT_Vehicle_Crew::kfDefaultScreamAlertRatio;
    float fTriangulation = 0.0f;
    ZT_ProxyEntityData const* const pxRecord = ZT_Collection_ProxyEntityTable::Get().Find(uPassengerGuid);
    if (!rxHeard.bSilent && pxRecord && pxRecord->m_pxKnowledgeSystem)
    {
        ZT_Knowledge_Settings const& rxSettings = pxRecord->m_pxKnowledgeSystem->GetSettings();
        fRatio = rxSettings.GetScreamAlertRatio();
        fTriangulation = rxSettings.GetScreamTriangulation(ZT_Vehicle_Crew::kfScreamTriangulationAt);
    }
    ZT_Knowledge_Hearing& rxHearing = ZT_Knowledge_Hearing::Get();
    // Each passenger's sound takes an ID of its own, even when several hear the same death.
    rxHearing.RegisterSoundInternally(rxHeard.uSource, rxHeard.uSource, uPassengerGuid, rxHeard.xAt, rxHeard.xAt, rxHeard.uType,
                                      Kovo_Project_System::TakeUniqueSoundID(), 0.0f, 0.0f);
    rxHearing.RegisterSoundWithRelocationData(uPassengerGuid, rxHeard.uSource, rxHeard.xSourceAt, rxHeard.uType, fRatio, fTriangulation);
}

// A passenger was lost: the vehicle remembers it and is asked to unload. A vehicle that ignores
// casualties does neither, so its suspicious timer is not reset.
void ZT_Actor_Neighbours::ReportPassengerCasualty(unsigned int uVehicleGuid)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    if (!pxVehicle || pxVehicle->GetIgnorePassengerCasualties())
        return;
    ZT_Vehicle_Crew::SetPassengerKilled(*pxVehicle);
    // Not forced, so a vehicle told to hold its passengers keeps them aboard.
    ZT_Vehicle_Neighbours::Get().RequestStopAndDismountAllPassengers(*pxVehicle, false);
}

// A driver's death: the backfire stops; a vehicle still in the fight stops,
// one that unloads its passengers by asking them to stop and dismount.
void ZT_ServerActor_DeathNeighbours::OnDriverDeath(ZT_ServerEntity_Actor&, unsigned int uVehicleGuid)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = ZT_ServerEntity_Vehicle::Find(uVehicleGuid);
    if (!pxVehicle)
        return;
    // Comes before the test for destruction, so the backfire ends on a wreck as well.
    if (pxVehicle->GetSaved().bBackfiring)
        pxVehicle->StopBackfiring();
    if (pxVehicle->IsDestroyedVehicle() || pxVehicle->IsDestructionPending())
        return;
    ZT_Vehicle_Neighbours& rxNeighbours = ZT_Vehicle_Neighbours::Get();
    // The request sends the stop message itself when it goes through, so the plain stop is left to
    // vehicles that cannot unload.
    if (pxVehicle->VehicleCanDismountPassengers())
        rxNeighbours.RequestStopAndDismountAllPassengers(*pxVehicle, false);
    else
        rxNeighbours.SendStopVehicleMessage(*pxVehicle);
}

// -- What the spawn controllers ask of the vehicles they spawn ---------------------

bool ZT_Spawning_Neighbours::IsVehicle(Tolva_Entity_Server const& rxEntity) const
{
    return dynamic_cast<ZT_ServerEntity_Vehicle const*>(&rxEntity) != nullptr;
}

unsigned int ZT_Spawning_Neighbours::GetNumPassengerSeats(Tolva_Entity_Server const& rxEntity) const
{
    ZT_ServerEntity_Vehicle const* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle const*>(&rxEntity);
    // An entity that is not a vehicle has 0 seats, which leaves a caller looping over them with
    // nothing to do.
    return pxVehicle ? ZT_Vehicle_Crew_Local::NumSlots(*pxVehicle) : 0u;
}

void ZT_Spawning_Neighbours::SetPassengerGuid(Tolva_Entity_Server& rxEntity, unsigned int uSeat, unsigned int uActorGuid)
{
    // A seat past the vehicle's slots, or an entity that is no vehicle, is ignored without notice;
    // with four slots, seats 0 to 3 are accepted.
    if (ZT_ServerEntity_Vehicle* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle*>(&rxEntity))
        if (uSeat < ZT_Vehicle_Crew_Local::NumSlots(*pxVehicle))
            pxVehicle->SetPassengerGuid(uSeat, uActorGuid);
}

void ZT_Spawning_Neighbours::ApplyVehicleOptions(Tolva_Entity_Server& rxEntity, VehicleOptions const& rxOptions)
{
    ZT_ServerEntity_Vehicle* const pxVehicle = dynamic_cast<ZT_ServerEntity_Vehicle*>(&rxEntity);
    if (!pxVehicle)
        return;
    pxVehicle->SetStopForThreat(rxOptions.bStopForThreat);
    // The crew is not ready to board until this has fallen below zero, so even a delay of 0 does
    // not count as elapsed.
    pxVehicle->SetPassengerDelay(rxOptions.fPassengerBoardingDelay);
    // The truck takes all three unloading options and the half-track one; other vehicles keep just
    // the two set above.
    if (ZT_ServerVehicle_Truck* const pxTruck = dynamic_cast<ZT_ServerVehicle_Truck*>(pxVehicle))
    {
        pxTruck->SetShouldDismountPassengersOnPlayerAcquired(rxOptions.bDismountOnPlayerAcquired);
        pxTruck->SetDontStopForBulletDamage(rxOptions.bDontStopForBulletDamage);
        pxTruck->SetIgnorePassengerCasualties(rxOptions.bIgnorePassengerCasualties);
    }
    else if (ZT_ServerVehicle_HalfTrack* const pxHalfTrack = dynamic_cast<ZT_ServerVehicle_HalfTrack*>(pxVehicle))
        pxHalfTrack->SetShouldDismountPassengersOnPlayerAcquired(rxOptions.bDismountOnPlayerAcquired);
}
