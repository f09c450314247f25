#pragma once
// ZT_Vehicle_Crew: a vehicle's crew. The crew are ordinary server actors
// linked to the vehicle at their slot's marker; the kinds keep the guid of
// each slot (999 empty). This seats them once the vehicle's client half and
// theirs exist, counts them, orders and carries through the dismount slot by
// slot, and settles their fate when the vehicle is wrecked.
//
// Dismount state per slot (the vehicle's saved array, slots 0 to 9):
//   0 seated -> 1 ordered -> 2 exit animation (still linked) -> 3 unlinked,
//   finishing its exit move -> 4 dismounted (also a passenger that died in
//   its seat).
// A dismount only ever advances while the vehicle stands still.
//
// Blueprints: the vehicle blueprint's hash 0x8C67E927 names the crew
// blueprint; its hash "Passenger%02d" (slot + 1) names the slot's passenger
// blueprint, whose hash 0x25071620 is the marker the passenger is linked
// at. Any missing step skips that passenger.
//
// Threads: main thread.
class Tolva_Blueprint;
class ZT_EntityDamage_RequestVictim;
class ZT_ServerEntity_Actor;
class ZT_ServerEntity_Vehicle;

class ZT_Vehicle_Crew
{
public:
    static constexpr unsigned int kuParamCrewBlueprint = 0x8C67E927u;
    static constexpr unsigned int kuParamPassengerMarker = 0x25071620u;
    static constexpr unsigned int kuParamRestartDelay = 0x2D7219ACu;
    static constexpr unsigned int kuDismountAnimationPrefix = 0x782E5388u;
    static constexpr float kfDefaultRestartDelay = 6.0f;
    // The bark category a passenger calls as it starts to leave ("Dismount").
    static constexpr unsigned int kuBarkDismount = 47;
    static constexpr unsigned int kuDismountingGroups = 0xFFFFFE4Fu;
    static constexpr unsigned int kuSeatedGroups = 256;
    static constexpr unsigned int kuPlayerGroups = 2;
    static constexpr unsigned int kuActorGroups = 4;
    static constexpr unsigned int kuEnemyStatisticsFlag = 0x40000u;
    static constexpr unsigned int kuEmergedFlag = 1u << 25;
    static constexpr unsigned int kuCrewDeathDamageType = 0x41B0F569u;
    static constexpr float kfCrewDeathDamage = 1000.0f;
    static constexpr unsigned short kusMsgUnlinkFromParent = 152;
    static constexpr unsigned short kusMsgDismountNotice = 0x80CE;
    static constexpr unsigned short kusMsgLeftWreck = 0x80D7;
    static constexpr unsigned int kuDismountNoticeBytes = 8;
    static constexpr unsigned short kusMsgPauseBehaviours = 42;
    // The layers' sequence a seated passenger rides in.
    static constexpr unsigned int kuRideSequence = 0x14638F2Cu;
    // What the crew hears of a death: a scream, or a silent sound.
    static constexpr unsigned int kuSoundScream = 0x10006u;
    static constexpr unsigned int kuSoundSilent = 4u;
    static constexpr float kfDefaultScreamAlertRatio = 0.2f;
    static constexpr float kfScreamTriangulationAt = 0.1f;

    enum DismountState : int
    {
        kiSeated = 0,
        kiOrdered = 1,
        kiExiting = 2,
        kiUnlinked = 3,
        kiDismounted = 4,
    };

    // The name hash of "Passenger%02d" for slot + 1.
    static unsigned int GetPassengerHashID(unsigned int uSlot);
    // The slot's passenger blueprint, null at any missing step.
    static Tolva_Blueprint const* GetPassengerBP(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uSlot);
    // The dismount animation of an alert state (0 "Passive" to 4
    // "Cautious") and exit: the vehicle blueprint's hash under the prefix
    // continued with ".<state>.<exit>"; 0 without one.
    static unsigned int GetDismountAnimation(ZT_ServerEntity_Vehicle const& rxVehicle, int iAlertState, bool bSecondaryFirst,
                                             bool bPrimary);

    static bool ReadyToAddPassengers(ZT_ServerEntity_Vehicle const& rxVehicle);
    static void AddPassengers(ZT_ServerEntity_Vehicle& rxVehicle);
    static void CreateAndAddPassenger(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uGuid, unsigned int uSlot, int iVehicleType);

    static bool IsAPassenger(ZT_ServerEntity_Vehicle const& rxVehicle, unsigned int uGuid);
    static unsigned int CountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle, bool bAliveOnly);
    static bool HasAnyPassengers(ZT_ServerEntity_Vehicle const& rxVehicle);
    static bool VehicleCanDismountPassengers(ZT_ServerEntity_Vehicle const& rxVehicle);
    // Slots (bit i: slot i) that hold someone and are seated go to ordered.
    static void SetPassengersToDismount(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uSlotBits);
    static void RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle, bool bForce);
    static bool GetAllPassengersDismounted(ZT_ServerEntity_Vehicle const& rxVehicle);
    static bool GetDismountComplete(ZT_ServerEntity_Vehicle const& rxVehicle);
    static void DismountPassengers(ZT_ServerEntity_Vehicle& rxVehicle);
    static void PassengerHasDismounted(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uGuid);
    // Message 0x80CE to the clients: {animation hash, secondary first,
    // primary, 2 spare bytes}; nothing without an animation.
    static void PassengerIsDismounting(ZT_ServerEntity_Vehicle& rxVehicle, int iAlertState, bool bSecondaryFirst, bool bPrimary);

    static bool IsDriverDead(ZT_ServerEntity_Vehicle const& rxVehicle);
    static bool DriverHasDismounted(ZT_ServerEntity_Vehicle const& rxVehicle);
    static float GetSlotZeroActorHealth(ZT_ServerEntity_Vehicle const& rxVehicle);
    static void SetSlotZeroActorEmerged(ZT_ServerEntity_Vehicle& rxVehicle, bool bEmerged);

    // Message 42 (byte 4 set) from the vehicle to the actor, handled at
    // once: its behaviours pause while it rides. Nothing for null.
    static void PauseBehaviours(ZT_ServerEntity_Vehicle const& rxVehicle, ZT_ServerEntity_Actor* pxActor);
    // A passenger was hit: the flag, and the brain's suspicion starts over.
    static void SetPassengerKilled(ZT_ServerEntity_Vehicle& rxVehicle);
    // Every passenger with a brain is marked alerted.
    static void AlertAllPassengers(ZT_ServerEntity_Vehicle& rxVehicle);
    // The crew hears a death the request's source caused (a scream at the
    // request's position, or a silent sound for a silent request); nothing
    // once the driver is dead, without passengers or when the source is not
    // a server actor.
    static void AlertPassengersToDeath(ZT_ServerEntity_Vehicle& rxVehicle, ZT_EntityDamage_RequestVictim const& rxRequest);

    // The crew's fate when the wreck takes over: corpses go; the living are
    // unlinked and handed a damage request (1000, or their health - 1 for a
    // slot the kind spares) from the attacker.
    static void UnlinkAndKillOrWeakenRemainingPassengers(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uAttacker, unsigned int uItem,
                                                         unsigned int uAttack);

    // A received dismount notice: false (nothing read) unless the payload
    // holds the whole 8 bytes.
    struct DismountNotice
    {
        unsigned int uAnimation = 0;
        bool bSecondaryFirst = false;
        bool bPrimary = false;
    };
    static bool ReadDismountNotice(void const* pData, unsigned int uSize, DismountNotice& rxOut);

private:
    static ZT_ServerEntity_Actor* FindLiveActor(unsigned int uGuid);
    // True when the actor was seated in this very seat already (a saved
    // game's passenger, seated again as the load's vehicle takes its crew).
    static bool LinkAndSeat(ZT_ServerEntity_Vehicle& rxVehicle, ZT_ServerEntity_Actor& rxActor, unsigned int uMarker, unsigned int uSlot,
                            int iVehicleType);
};
