#pragma once
// ZT_Vehicle_Neighbours: what a server vehicle asks of the systems around
// it. Built ones answer from themselves: the game mode (survival, the mode's
// auto-destruct rule), the bullet camera, the game's server containers (the
// wreck, the backfire container) and sound maskers, the relay towers, the
// hearing and vision knowledge, the crew (ZT_Vehicle_Crew) and the damage
// side (ZT_Vehicle_Damage); the AI link's steps are the vehicle's own; the
// brain slots are the vehicle brain's (ZT_Brain_Vehicle). What is not built
// yet answers neutrally: the line-of-fire node.
// Installable (tests install recorders).
//
//   ZT_Vehicle_Neighbours::Install(&xRecorder);   // tests
//   ZT_Vehicle_Neighbours::Install(nullptr);      // back to the default
//
// Threads: main thread, except the Threaded* slots (a worker: they touch
// only the vehicle they are given) and the Gather* slots (read only; also
// on the client-update workers).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ServerEntity_Actor;
class ZT_ServerEntity_Vehicle;
class ZT_EntityDamage_RequestVictim;
class ZT_Vehicle_BrainInterface;
class Kovo_Brain;
struct ZT_Message_Vehicle_Facts;
struct ZT_Message_Vehicle_KindFacts;

class ZT_Vehicle_Neighbours
{
public:
    virtual ~ZT_Vehicle_Neighbours() = default;
    static ZT_Vehicle_Neighbours& Get();
    static void Install(ZT_Vehicle_Neighbours* pxNeighbours);

    // -- Crew (ZT_Vehicle_Crew) ------------------------------------------------
    virtual bool ReadyToAddPassengers(ZT_ServerEntity_Vehicle const&) const;
    virtual void AddPassengers(ZT_ServerEntity_Vehicle&);
    virtual bool GetAllPassengersDismounted(ZT_ServerEntity_Vehicle const&) const;
    virtual bool GetDismountComplete(ZT_ServerEntity_Vehicle const&) const;
    virtual bool VehicleCanDismountPassengers(ZT_ServerEntity_Vehicle const&) const;
    virtual void DismountPassengers(ZT_ServerEntity_Vehicle&);
    // The slots a dismount message told to dismount (bit i: slot i).
    virtual void SetPassengersToDismount(ZT_ServerEntity_Vehicle&, unsigned int uSlotBits);
    virtual void RequestStopAndDismountAllPassengers(ZT_ServerEntity_Vehicle&, bool bForce);
    virtual unsigned int GetPassengerGuid(ZT_ServerEntity_Vehicle const&, unsigned int) const;
    // The seats holding a guid (alive only: a live actor with health).
    virtual unsigned int CountPassengers(ZT_ServerEntity_Vehicle const&, bool bAliveOnly) const;
    virtual bool IsDriverDead(ZT_ServerEntity_Vehicle const&) const;
    virtual bool DriverHasDismounted(ZT_ServerEntity_Vehicle const&) const;
    // Health of the actor in slot 0 (0 without one); its flags word's
    // emerged bit takes the value.
    virtual float GetSlotZeroActorHealth(ZT_ServerEntity_Vehicle const&) const;
    virtual void SetSlotZeroActorEmerged(ZT_ServerEntity_Vehicle&, bool);
    // The vehicle's vision data leaves the vision knowledge.
    virtual void RemoveNPCVisionData(ZT_ServerEntity_Vehicle&);
    // Where a passenger's client half stands in its exit: false without a
    // client actor; linked while it hangs on a parent; in the vehicle
    // sequence while its layer handler is in the ride sequence at a valid
    // state; exit done once its animation's flags are set without 0x40000000.
    struct ClientExit
    {
        bool bLinked = false;
        bool bInVehicleSequence = false;
        bool bExitDone = true;
    };
    virtual bool GetClientExit(unsigned int uActorGuid, ClientExit& rxOut) const;
    // What a passenger does as it starts to leave (it barks through the
    // dialogue manager and the vehicle's sound reaches it through the
    // hearing knowledge) and what a seated one does beyond its paused behaviours:
    // its layers start the ride sequence (the vehicle blueprint type's hash)
    // with its seat word's type and role and the vehicle's guid.
    virtual void OnPassengerLeaving(ZT_ServerEntity_Vehicle&, unsigned int uActorGuid);
    virtual void OnPassengerSeated(ZT_ServerEntity_Vehicle& rxVehicle, unsigned int uActorGuid);
    // The passenger's brain is marked alerted (its project brain's flag).
    virtual void AlertPassenger(ZT_ServerEntity_Actor& rxActor);
    // A death a passenger hears: registered in the hearing knowledge under
    // a fresh sound id from the source to the passenger at the place of
    // the death, then with relocation data from the source's place (the
    // scream ratios of the passenger's knowledge settings, or 0.2 and 0
    // without them or for a silent one).
    struct DeathHeard
    {
        unsigned int uSource = 999;
        Tolva_Vector_3 xAt{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xSourceAt{0.0f, 0.0f, 0.0f};
        unsigned int uType = 0;
        bool bSilent = false;
    };
    virtual void PassengerHearsDeath(unsigned int uPassengerGuid, DeathHeard const& rxHeard);

    // -- Damage, weak spots, wreck (ZT_Vehicle_Damage) ---------------------------
    virtual void ProcessCollisions(ZT_ServerEntity_Vehicle&);
    virtual void ThreadedProcessCollisions(ZT_ServerEntity_Vehicle&);
    virtual void UpdateDestroyedContainerState(ZT_ServerEntity_Vehicle&);
    virtual void FillWeakSpotHealth(ZT_ServerEntity_Vehicle&);
    // Whether the weak spot (by index) is in a destroyed state.
    virtual bool IsWeakSpotDestroyed(ZT_ServerEntity_Vehicle const&, unsigned int uIndex) const;
    virtual bool TakeDamageExtended(ZT_ServerEntity_Vehicle&, ZT_EntityDamage_RequestVictim const&, bool /*bForceFatal*/);
    virtual void CalculateWaypointLinksToBlockAndBlockThem(ZT_ServerEntity_Vehicle&);
    virtual void ChangeSatchelChargeContainerToNewState(ZT_ServerEntity_Vehicle&, unsigned int uState, unsigned int uSender);
    virtual void ChangeWeakSpotContainerState(ZT_ServerEntity_Vehicle&, unsigned int uWeakSpot, unsigned int uState);
    virtual void OnIncapacitated(ZT_ServerEntity_Vehicle&);
    // Whether the wreck container exists (looked up by guid among the
    // game's live server containers).
    virtual bool WreckExists(unsigned int uGuid) const;
    // The wreck: a container of that blueprint starting in uState (0: its
    // own), with the fatal hit as its last damage; its guid or 999.
    virtual unsigned int CreateWreck(ZT_ServerEntity_Vehicle&, unsigned int uBlueprint, unsigned int uState,
                                     ZT_EntityDamage_RequestVictim const& rxRequest);
    virtual void MoveWreck(unsigned int uGuid, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    virtual void ChangeWreckState(unsigned int uGuid, unsigned int uState);
    // A wreck that is replaced: its on-destruction messages go out and it
    // is marked destroyed with its client halves.
    virtual void FinishWreck(unsigned int uGuid);
    // The game mode's count of enemies left moves by iDelta (survival).
    virtual void AdjustEnemiesRemaining(int iDelta);
    // The relay tower holding the position (999 none).
    virtual unsigned int FindRelayTowerAt(Tolva_Vector_3 const& xPosition) const;
    // A message without payload from the vehicle to the relay tower.
    virtual void TellRelayTower(ZT_ServerEntity_Vehicle&, unsigned int uTowerGuid, unsigned short usMsgID);
    // The vehicle's brain stops thinking for good (the wreck's): it is
    // made inactive.
    virtual void SwitchOffBrain(ZT_ServerEntity_Vehicle&);
    // The vehicle brain's suspicion timer starts over.
    virtual void BrainResetSuspiciousTimer(ZT_ServerEntity_Vehicle&);
    // The brain lets go of the gamescene node or spline it occupies.
    virtual void BrainReleaseOccupiedNode(ZT_ServerEntity_Vehicle&);
    // The satchel charge's interaction trigger for the vehicle at that place
    // (identity orientation); its guid, or 999.
    virtual unsigned int CreateSatchelTrigger(ZT_ServerEntity_Vehicle&, Tolva_Vector_3 const& xPosition);
    // Whether the client half takes the damage (false without one).
    virtual bool ClientHandlesDamage(ZT_ServerEntity_Vehicle const&, ZT_EntityDamage_RequestVictim const&) const;
    // Whether the guid is a kill volume (its damage is always fatal).
    virtual bool IsFatalDamageVolume(unsigned int uGuid) const;
    // Outside single player: every player's actor inside the vehicle's
    // box (its feet 0.5 m lower) is killed, credited to the instigator.
    virtual void KillPlayersWithinVehicleBox(ZT_ServerEntity_Vehicle&, unsigned int uInstigator);

    // -- AI link -------------------------------------------------------------
    // The vehicle's own steps (ZT_ServerEntity_Vehicle_AI.cpp) by default;
    // tests install recorders.
    virtual void ThreadedUpdateMaxSpeed(ZT_ServerEntity_Vehicle&);
    virtual bool ThreadedHasAwarenessOfPlayer(ZT_ServerEntity_Vehicle const&) const;
    virtual bool ThreadedHasAcquiredPlayer(ZT_ServerEntity_Vehicle const&) const;
    virtual void ThreadedUpdateLOFList(ZT_ServerEntity_Vehicle&);
    // May set the start and stop request bits again; true when the movement
    // effect should play (the main thread plays it). The AI link asks for none.
    virtual bool ThreadedHandleStoppingForThreat(ZT_ServerEntity_Vehicle&);
    virtual void SendStartVehicleMessage(ZT_ServerEntity_Vehicle&);
    virtual void SendStopVehicleMessage(ZT_ServerEntity_Vehicle&);
    virtual void PlayMovementEffect(ZT_ServerEntity_Vehicle&) {}
    virtual void UpdateMovementSoundsForAI(ZT_ServerEntity_Vehicle&);
    virtual void UpdateMainGunnerViewSlot(ZT_ServerEntity_Vehicle&);
    // The vehicle brain (ZT_Brain_Vehicle) on the vehicle's interface.
    virtual Kovo_Brain* CreateVehicleBrain(ZT_ServerEntity_Vehicle&, ZT_Vehicle_BrainInterface& rxInterface);
    // What the vehicle's brain knows (only asked when the vehicle has a
    // brain): the vehicle brain's answers; another brain has heard nothing,
    // sees and knows no one, has no threat (999), alert state 0. No brain
    // keeps a line-of-fire node (999).
    virtual bool BrainHasHeardGunfireOrExplosion(ZT_ServerEntity_Vehicle const&) const;
    virtual bool BrainIsAwareOf(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const;
    virtual bool BrainCanSee(ZT_ServerEntity_Vehicle const&, unsigned int uGuid, float fTime) const;
    virtual bool BrainIsAcquiring(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const;
    virtual bool BrainIsRousing(ZT_ServerEntity_Vehicle const&, unsigned int uGuid) const;
    virtual unsigned int BrainGetAlertState(ZT_ServerEntity_Vehicle const&) const;
    // The actor the turret or machine gun aims at (999 none).
    virtual unsigned int BrainGetBestTurretOrMGThreat(ZT_ServerEntity_Vehicle const&) const;
    virtual unsigned int BrainGetBestThreatGuid(ZT_ServerEntity_Vehicle const&) const;
    virtual bool BrainHasVisionKnowledgeOfThreat(ZT_ServerEntity_Vehicle const&) const;
    virtual bool BrainShouldSearchForThreat(ZT_ServerEntity_Vehicle const&) const;
    // Raised by the truck movement while it must not stop: by default the
    // vehicle brain's halted flag, which the truck raises in its halt.
    virtual bool BrainIsNoStopSet(ZT_ServerEntity_Vehicle const&) const;
    // The node the brain's movement drives to for a line of fire: by default
    // the vehicle brain's go-to node (999 without a brain; the vehicle sets
    // it to its best line-of-fire node, the go-to message to its own).
    virtual unsigned int BrainGetLOFNodeGuid(ZT_ServerEntity_Vehicle const&) const;
    virtual void BrainSetLOFNodeGuid(ZT_ServerEntity_Vehicle&, unsigned int uGuid);
    virtual bool BrainCurrentTargetIsShootAtEntity(ZT_ServerEntity_Vehicle const&) const;
    // The brain's best threat position; false without one.
    virtual bool GetBestThreatPosition(ZT_ServerEntity_Vehicle const&, Tolva_Vector_3&) const;
    // Whether any passenger is aboard (the crew's answer).
    virtual bool HasAnyPassengers(ZT_ServerEntity_Vehicle const&) const;
    // A stimulus birds and animals react to.
    virtual void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& xPosition, float fStrength);
    // The brain's gamescene node (999 without a brain or node) and its
    // position (false when the node does not exist).
    virtual unsigned int GetBrainGamesceneNode(ZT_ServerEntity_Vehicle const&) const;
    virtual bool GetEntityPosition(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // The client half's position (false without a client half).
    virtual bool GetClientPosition(ZT_ServerEntity_Vehicle const&, Tolva_Vector_3& rxOut) const;
    virtual bool HasClientHalf(ZT_ServerEntity_Vehicle const&) const;
    // The client half's turret and machine-gun parametric times (false
    // without a client half).
    virtual bool GetTurretParametricTimes(ZT_ServerEntity_Vehicle const&, float (&afOut)[3]) const;
    virtual void OverrideIKSmoothing(ZT_ServerEntity_Vehicle&, bool) {}
    // What the brain knows for the client update: its movement velocity's
    // length, alert state, best threat (999 none) and the players'
    // acquiring facts (the vehicle counts its passengers itself) (by default the speed from the
    // brain's owner, the awareness meter, alert state, best threat and shoot-at answer). Without a brain
    // nothing is set.
    virtual void GatherBrainFacts(ZT_ServerEntity_Vehicle const&, ZT_Message_Vehicle_Facts&) const;
    // What the brain adds to a kind's record: its current movement velocity
    // (by default its owner's velocity; the kinds set their own target turn
    // direction). Without a brain nothing is set.
    virtual void GatherBrainKindFacts(ZT_ServerEntity_Vehicle const&, ZT_Message_Vehicle_KindFacts&) const;

    // -- Game -------------------------------------------------------------------
    virtual bool IsSurvival() const;
    virtual bool ModeWantsVehiclesToAutoDestruct() const;
    virtual bool IsBulletCamActive() const;
    // The marker's place on the vehicle's model (false when not found).
    virtual bool GetMarkerLocation(ZT_ServerEntity_Vehicle const&, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                   Tolva_Matrix_3x3& rxOrientation) const;
    // A backfire container of that blueprint with its first state value
    // replaced by uState; its guid, or 999 when none was made.
    virtual unsigned int CreateBackfireContainer(ZT_ServerEntity_Vehicle&, unsigned int uBlueprint, unsigned int uState,
                                                 Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation);
    // A switched-on sound masker of that radius under a fresh run-time guid;
    // its guid, or 999.
    virtual unsigned int CreateSoundMasker(Tolva_Vector_3 const& xPosition, float fRadius);
    // The entity of that guid is marked destroyed when it exists.
    virtual void DestroyEntity(unsigned int uGuid);
};
