#pragma once
// ZT_Actor_Neighbours: what the server actor asks of systems that are not
// built yet, behind one installable object. With none installed (or the
// default) every call is neutral, except the physics-object handler, which
// is the actor's own: no brain made,
// no client half, no inventory slot, nothing registered or sent, and every
// resting place acceptable. Tests install a recording object; each system
// takes its calls over when it is built (docs/ARCHITECTURE.md, the
// placeholder table).
//
//   ZT_Actor_Neighbours::Install(&xRecorder);
//   ...
//   ZT_Actor_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread only.
class Kovo_Brain;
class Kovo_Project_Brain;
class Tolva_Animation_Layer_Handler;
class Tolva_Vector_3;
class Tolva_Matrix_3x3;
class Tolva_Message;
class Tolva_Physics_Object;
class ZT_Actor_BrainInterface;
class ZT_ServerEntity_Actor;

class ZT_Actor_Neighbours
{
public:
    // What an AI's brain knows, as the client update carries it (the
    // alert-icon and combat-reaction flags come with the brain's properties,
    // the investigation bits with the investigation manager).
    struct BrainView
    {
        struct PlayerView
        {
            unsigned int uPlayerGuid = 999;
            int iSlot = 8;                  // the player's awareness slot; 8 none
            bool bVisionRecord = false;     // the player's actor has a vision-target record
            bool bCouldSee = false;         // this AI could see it
            bool bTimerRecord = false;      // this AI's acquiring timer record of it
            unsigned int uTimerKind = 0;
            float fTimerValue = 0.0f;
        };
        bool bAlertIcon = false;
        bool bCombatReaction = false;
        bool bBrainFlag1 = false;
        bool bAwareOfAnyone = false;
        bool bCombatOrPropagating = false;
        bool bInvestigating = false;
        bool bThreatSightTargetIsActor = false;
        bool bHoldsCoverPoint = false;
        bool bAtCoverPoint = false;
        unsigned int uAlertState = 0;
        unsigned int uBestThreatGuid = 999;
        unsigned int uLastKnownPositionState = 0;
        unsigned int uInvestigationIcon = 0;   // bit 0: heard or excluded, bit 1: assigned investigator
        float fLookPitch = 0.0f;
        unsigned int uPlayers = 0;
        PlayerView axPlayers[4];
    };

    virtual ~ZT_Actor_Neighbours() = default;

    // The physics-object handler: made by the constructor (false: none),
    // reset with a collision descriptor, its external-control requests, its
    // settings for a stance (descriptor 0: not found; mode 2 crouching and
    // standing, 0 prone and incapacitated), external-control physics on or
    // off, and its release. By default the actor's own handler
    // (ZT_ServerEntity_Actor_PhysicsHandler.cpp).
    virtual bool CreatePhysicsHandler(ZT_ServerEntity_Actor& rxActor);
    virtual void ResetPhysicsHandler(ZT_ServerEntity_Actor& rxActor, unsigned int uDescriptorHash);
    virtual unsigned int GetExtCtrlRequests(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void SetExtCtrlRequests(ZT_ServerEntity_Actor& rxActor, unsigned int uMask);
    virtual void SetSettingsForStance(ZT_ServerEntity_Actor& rxActor, int iNew, int iOld, unsigned int uDescriptor, int iMode);
    virtual void SetExternalControlPhysics(ZT_ServerEntity_Actor& rxActor, bool bOn);
    virtual bool IsUnderExternalControl(ZT_ServerEntity_Actor const& rxActor) const;
    virtual int GetHandlerPhysicsType(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void DeletePhysicsHandler(ZT_ServerEntity_Actor& rxActor);
    // A change of control (MakePlayer, MakeAI): the handler set up for its
    // kind with the actor collision proxy of the entity class,
    // and the handler's body (null without one), whose collision groups the
    // actor sets itself.
    struct HandlerSetup
    {
        bool bPlayerKind = false;
        unsigned int uDescriptorHash = 0;
        unsigned short usCreationWord = 0;   // bit 0x800: the player kind
        float fGravityScale = 2.0f;
        float fInverseMass = 0.0f;           // 0: the body's own
        bool bPushableByActors = false;
        bool bPushesActors = false;
        bool bReportsEnvironmentCollisions = false;
        bool bTeleportToActor = false;       // to the actor's position and orientation
        bool bKindOnly = false;              // an existing handler: only the kind changes
    };
    virtual void SetUpPhysicsHandler(ZT_ServerEntity_Actor& rxActor, HandlerSetup const& rxSetup);
    virtual Tolva_Physics_Object* GetPhysicsHandlerBody(ZT_ServerEntity_Actor const& rxActor) const;
    // The placement test of a dead body at its resting place: the physics
    // world's box test of a body-sized box (0.6 wide, 0.3 high, 1.2 long)
    // against static bodies and the environment, ignoring the actor's own
    // body.
    virtual bool CanPlaceBodyAt(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxPosition,
                                Tolva_Matrix_3x3 const& rxOrientation) const;

    // The actor's brain on its interface (the AI system's): null makes none.
    virtual Kovo_Brain* CreateBrain(ZT_ServerEntity_Actor&, ZT_Actor_BrainInterface&) { return nullptr; }

    // The client half of the same guid (the animation handler's): its animation
    // sequence (0 without one) and whether it reports itself an AI actor;
    // false without a client half (ZT_ClientEntity_Actor_Stance.cpp).
    virtual bool GetClientSequence(unsigned int uGuid, unsigned int& ruSequence, bool& rbClientIsAI) const;
    // An AI's client half in a stance transition (its IsStanceTransitioning
    // answer) stands at once; true when it did (ZT_ClientEntity_Actor_Stance.cpp;
    // false without a client half).
    virtual bool StandClientIfTransitioning(unsigned int uGuid);
    // The client half is in cover (ZT_ClientEntity_Actor_Stance.cpp; false
    // without one).
    virtual bool ClientReportsCover(unsigned int uGuid) const;
    // The client half's body-rig aim (its current, apparent direction;
    // ZT_ClientEntity_Actor_BodyRig.cpp), animation root velocity and flinch
    // (false: no client half, body rig, animation or flinch handler).
    virtual bool GetClientBodyRigAim(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    virtual bool GetClientAnimLinearVelocity(unsigned int uGuid, Tolva_Vector_3& rxOut) const;
    // The client half's flinch handler answers (ZT_ClientEntity_Actor_Flinch.cpp).
    virtual bool IsClientFlinching(unsigned int uGuid, bool bAny) const;

    // Melee requests (the move tests, the animation layer, the brain and the
    // rescue manager answer them): the client half's current
    // attractor kind, its type hash (ZT_ClientEntity_Actor_Traversal.cpp;
    // false without a client half or attractor), the
    // over-cover test and its cover state (failed without a client half),
    // the safe-animation test (true without one), the desired height
    // adjustment of the attacker's position (0), the rescue manager's
    // wounded carrier or pick-up (the manager's) and whether an alerted AI victim
    // turns the attack into a fail by the game settings (never).
    virtual bool GetClientAttractorKind(unsigned int uGuid, unsigned int& ruKind) const;
    // The over-cover test is the move tests' opposing test over the two
    // positions (ZT_ServerEntity_Actor_Melee.cpp; failed without the
    // attacker's client half).
    virtual bool TestOverCoverMelee(ZT_ServerEntity_Actor const& rxAttacker, ZT_ServerEntity_Actor const& rxVictim, bool bWindowSpace,
                                    float fWindowDistance, Tolva_Vector_3 const& rxCoverNormal, int& riCoverState) const;
    // The safe-animation test and the height adjustment are the move
    // tests' (ZT_ServerEntity_Actor_Melee.cpp; safe without a client half).
    virtual bool MeleeShouldUseSafeAnim(ZT_ServerEntity_Actor const& rxAttacker, Tolva_Vector_3 const& rxPosition,
                                        Tolva_Vector_3 const& rxDirection) const;
    virtual float GetMeleeHeightAdjustment(ZT_ServerEntity_Actor const& rxAttacker, ZT_ServerEntity_Actor const& rxVictim, int iType,
                                           bool& rbSafe) const;
    // The rescue manager's carrier or wounded in the pickup (ZT_Rescue_Manager_Callers.cpp).
    virtual bool IsInWoundedRescue(ZT_ServerEntity_Actor const& rxActor) const;
    virtual bool AlertedVictimFailsMelee(ZT_ServerEntity_Actor const&) const { return false; }

    // The items a searcher finds on the body: the corpse-item enumerator's
    // draw over the corpse-item blueprint with the request's loot multiplier
    // and empty-weight override (ZT_Blueprint_ParameterEnumerator_CorpseItems.cpp).
    virtual void GenerateCorpseItems(ZT_ServerEntity_Actor const&, unsigned int uSearcherGuid, unsigned int uCorpseItemBlueprint,
                                     float fFirst, float fSecond, unsigned int (&rauHashes)[20], float (&rafReveal)[20],
                                     unsigned int (&rauQuantities)[20]) const;

    // Going down: the rescue manager's registration
    // (ZT_Rescue_Manager_Callers.cpp), the AI reaction message 32822, the
    // dressing animation; the held item is stowed by the actor's first
    // equipment (not at once; nothing when already stowed).
    virtual void RegisterIncapacitated(ZT_ServerEntity_Actor& rxActor);
    // By default the reaction event goes to the actor's brain (message
    // 32822, queued to itself: Kovo_Project_Brain::TriggerReaction).
    virtual void TriggerAIReaction(ZT_ServerEntity_Actor& rxActor, unsigned int uReactionHash);
    // By default the actor's own unforced cancel.
    virtual void CancelDressingAnimation(ZT_ServerEntity_Actor& rxActor);
    virtual void StowCurrentItem(ZT_ServerEntity_Actor& rxActor);
    // Aiming (the aim arbitration and the brain's aim): a player's equipment
    // takes aim; an AI's brain plays a sequence (by default: its owner's
    // layer handler has the sequence on its way in, playing or pending), its
    // item reloads, its movement behaviour's mode.
    virtual void TakeAim(ZT_ServerEntity_Actor&, int /*iState*/) {}
    virtual bool BrainPlaysSequence(ZT_ServerEntity_Actor const& rxActor, unsigned int uSequence) const;
    virtual bool IsReloading(ZT_ServerEntity_Actor const&) const { return false; }
    virtual int GetMovementBehaviourMode(ZT_ServerEntity_Actor const&) const { return 0; }
    // The brain asks to dismount the turret it uses: by default the actor
    // brain's dismount request (ZT_Turret_ActorAnswers.cpp; nothing
    // without a brain).
    virtual void RequestTurretDismount(ZT_ServerEntity_Actor& rxActor);
    // The client half's animation layer handler (null without one): by
    // default that of the client actor of the guid on this machine
    // (ZT_ServerEntity_Actor_ClientData.cpp).
    virtual Tolva_Animation_Layer_Handler const* GetClientAnimLayerHandler(unsigned int uGuid) const;
    // A new shot ticket: by default the next of this machine's shot
    // tickets (ZT_MessageBuffer::TakeShotTicket, ZT_Actor_Neighbours_ShotTickets.cpp).
    virtual unsigned int TakeShotTicket();

    // The inventory's slots: the last on-hand slot of the actor's first
    // equipment (7 when none was used; -1 without equipment), the slots
    // (bits 0-2) holding a unique item in the actor's own inventory, and the
    // swap of that equipment's on-hand item.
    virtual int GetLastOnHandSlot(ZT_ServerEntity_Actor const& rxActor) const;
    virtual unsigned int GetUniqueItemSlots(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void SwapOnHandToSlot(ZT_ServerEntity_Actor& rxActor, int iSlot);

    // A lobby (ZT_Actor_Neighbours_Lobby.cpp): whether the engine lobby
    // runs, and whether it lists a player of that guid.
    virtual bool HasLobby() const;
    virtual bool IsLobbyPlayerPresent(unsigned int uPlayerGuid) const;
    // The player's index among the engine lobby's players: 8 when it lists
    // no such player, 0 without a lobby.
    virtual int GetLobbyIndex(unsigned int uPlayerGuid) const;

    // The AI brain's knowledge (false: no project brain or no knowledge;
    // by default the actor brain's answers, over the first four player
    // infos in table order); the highest animation alert state of the
    // living active AI actors' actor brains (by default read from them; 0
    // without any).
    virtual bool GetBrainView(ZT_ServerEntity_Actor const& rxActor, BrainView& rxView) const;
    // One player the view looks at: its player info, that player's actor
    // and its awareness slot (the lobby index, 8 when not found; 0 without
    // a lobby).
    struct BrainViewPlayer
    {
        unsigned int uPlayerGuid = 999;
        unsigned int uActorGuid = 999;
        int iSlot = 0;
    };
    // The view from an actor brain's answers (at most four players taken).
    static void FillBrainView(Kovo_Project_Brain const& rxBrain, BrainViewPlayer const* pxPlayers, unsigned int uNumPlayers,
                              BrainView& rxView);
    virtual unsigned int GetHighestAIAlertState() const;
    // The downward ray of a moving player's slope (the line-of-sight
    // system's ray test, ignoring the actor): false when nothing is hit.
    virtual bool CastSlopeRay(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& /*rxFrom*/, Tolva_Vector_3& /*rxHit*/) const { return false; }

    // Completion after loading (a player's relocation-bonus handler in
    // adversarial play is the actor's own): a lock-space lock at a position for a guid and kind (the game navigation's lock space;
    // 0: none held), the statistics callback on a player's equipment (the
    // default registers it), the actor brain's animation alert state (-1
    // without one) and the refresh of its best knowledge (nothing without a
    // knowledge object).
    // By default the lock space's: a body lock of no owner (kind 2, guid
    // 999, the dead body's) lives 120 s, every other lock until removed.
    virtual unsigned int RegisterLockSpaceLock(ZT_ServerEntity_Actor const&, Tolva_Vector_3 const& rxPosition, unsigned int uGuid, int iKind);
    // By default the statistics tracker's equipment-action callback, once on
    // each of the actor's equipment systems.
    virtual void RegisterEquipmentActionCallback(ZT_ServerEntity_Actor& rxActor);
    virtual int GetBrainAnimAlertState(ZT_ServerEntity_Actor const& rxActor) const;
    virtual void UpdateBestKnowledge(ZT_ServerEntity_Actor& rxActor);
    // A target-focus perk: the player info's focus skill from the perk's
    // value (the tagging system's focus information); the default sets the
    // server player info's (ZT_Tagging_ActorAnswers.cpp).
    virtual void SetTargetFocusSkillFromPerk(unsigned int uPlayerInfoGuid, float fValue);
    // Shutdown: the carried flag is dropped (the interactions' flags); the
    // anchor point of that guid, when it exists, forgets the actor.
    // By default the actor drops it (DropFlag(false, false)).
    virtual void DropFlag(ZT_ServerEntity_Actor& rxActor);
    virtual void ClearAnchorPointActor(unsigned int uAnchorGuid, ZT_ServerEntity_Actor& rxActor);
    // Messages 32795 and 32796: the anchor point of that guid takes the
    // actor (false when there is none) or tells whether it exists (the
    // anchor points' own answers, ZT_AnchorPoint_ActorAnswers.cpp).
    virtual bool AddAnchorPointActor(unsigned int uAnchorGuid, ZT_ServerEntity_Actor& rxActor);
    virtual bool AnchorPointExists(unsigned int uAnchorGuid) const;
    // A downed player's reaction: by default the actor's own
    // OnPlayerIncapacitated (incapacitated health and invulnerability, control
    // back to the player).
    virtual void RunPlayerIncapacitatedReaction(ZT_ServerEntity_Actor& rxActor);
    // Whether the client half of that guid is a ragdoll (its own answer,
    // ZT_ClientEntity_Actor_Stance.cpp; false without one).
    virtual bool IsClientRagdoll(unsigned int uGuid) const;
    // The frame stamp of the client half's animation when last rendered (0:
    // never); false without a client half or animation.
    virtual bool GetClientAnimRenderedFrame(unsigned int uGuid, unsigned int& ruFrame) const;
    // The position of the engine object's aim marker 0x0001A7D2 (false
    // without one).
    virtual bool GetAimMarkerPosition(ZT_ServerEntity_Actor const&, Tolva_Vector_3& /*rxOut*/) const { return false; }
    // Every body of that client half's physics ragdoll takes the impulse
    // (nothing without one; ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual void PushClientRagdollBodies(unsigned int uGuid, Tolva_Vector_3 const& rxImpulse);
    // Damage intake: a priority bark (the dialogue manager); the flag a
    // killed carrier drops, at its base or where it stands (the
    // interactions' flags); the trap on a body set off with the hit's shot
    // ticket (false: no such trap; the server traps,
    // ZT_Trap_ActorRequests.cpp) and the type of the game container of that
    // guid (false: not a container; the game's server containers,
    // ZT_Actor_Neighbours_Containers.cpp).
    virtual void PlayPriorityBark(ZT_ServerEntity_Actor& rxActor, int iBark); // the dialogue manager's
    // By default the actor drops it (DropFlag(false, bToBase)).
    virtual void DropFlagOnDeath(ZT_ServerEntity_Actor& rxActor, bool bToBase);
    virtual bool ExplodeBoobyTrap(unsigned int uTrapGuid, unsigned int uShotTicket);
    virtual bool GetContainerType(unsigned int uGuid, unsigned int& ruType) const;
    // AI knowledge of a hit: the vision system's visual event test, a sound
    // AI can hear, the brain's damage memory (by default the actor brain's
    // RegisterDamage while it is active; nothing without one) and its
    // secondary threat (by default the actor brain's knowledge keeps it).
    // By default the vision knowledge's test (the value is the instigator,
    // a loud hit kind 1, else 0) and the AI system's sound registration.
    virtual void RegisterVisualEventTest(ZT_ServerEntity_Actor& rxActor, unsigned int uValue, Tolva_Vector_3 const& rxEyes, bool bLoud);
    virtual void RegisterSound(ZT_ServerEntity_Actor& rxActor, Tolva_Vector_3 const& rxPosition, unsigned int uKind);
    virtual void BrainRegistersDamage(ZT_ServerEntity_Actor& rxActor, unsigned int uSourceGuid);
    virtual void SetSecondaryThreat(ZT_ServerEntity_Actor& rxActor, unsigned int uSourceGuid);
    // A hit AI passenger: the vehicle of that guid, unless it ignores
    // passenger casualties, marks a passenger killed and asks every
    // passenger to stop and dismount (nothing without the vehicle).
    virtual void ReportPassengerCasualty(unsigned int uVehicleGuid);
    // Whether the server vehicle of that guid moves, and whether it is
    // backfiring (false: no such vehicle; ZT_Actor_Neighbours_Vehicles.cpp).
    virtual bool GetVehicleMotion(unsigned int uVehicleGuid, bool& rbMoving, bool& rbBackfiring) const;

    // -- The rest of the message table (ZT_ServerEntity_Actor_Interactions.cpp).
    // Turrets and squads: whether they exist (the turret also active), the
    // brain's turret to mount (with the mount order), the squad's message
    // 32776 with (1, actor guid). By default the server turret's and the
    // actor brain's (ZT_Turret_ActorAnswers.cpp) and the squads'
    // (ZT_ServerEntity_Squad.cpp).
    virtual bool TurretIsActive(unsigned int uTurretGuid) const;
    virtual bool SquadExists(unsigned int uSquadGuid) const;
    virtual void SetTurretToMount(ZT_ServerEntity_Actor& rxActor, unsigned int uTurretGuid);
    virtual void TellSquadOfTurret(unsigned int uSquadGuid, unsigned int uActorGuid);
    // Hearing: a player heard by this actor with relocation data (by default
    // the hearing knowledge's: a sound of kind 0x10009 from the player's
    // actor at its position, a new unique identifier, and its relocation
    // data; with bOnlySeen only a player whose actor has a vision-target
    // record); a near miss's sound from the shooter, registered with the
    // value 5 (false when masked); a whizz-by past this actor (by default
    // the AI system's).
    static constexpr unsigned int kuHeardPlayerSoundKind = 0x10009u;
    virtual void RegisterHeardPlayer(ZT_ServerEntity_Actor& rxActor, unsigned int uPlayerInfoGuid, unsigned int uRelocation1,
                                     unsigned int uRelocation2, bool bOnlySeen);
    virtual bool RegisterNearMissSound(ZT_ServerEntity_Actor&, unsigned int uShooterGuid, Tolva_Vector_3 const& rxPosition,
                                       unsigned int uKind);
    virtual void RegisterWhizzBy(ZT_ServerEntity_Actor& rxActor, unsigned int uSenderGuid);
    // Projectiles and traps: made from a message (a
    // projectile request makes the real projectile,
    // ZT_ServerProjectile_GenericProjectile's Create); the throw of a held
    // projectile (the whole, finite 0x809E payload; by default the real
    // projectile's Launch, ZT_Projectile_ActorRequests.cpp, ignoring
    // uIgnoreGuid; false: none of that guid, one the thrower does not own or
    // one already launched); a booby trap of a kind at the actor, owned by the claimant
    // (its guid, 999 when none was made) and linked to the actor's marker.
    virtual void CreateProjectile(Tolva_Message const* pxMessage);
    virtual bool LaunchProjectile(unsigned int uProjectileGuid, unsigned char const* pucPayload, unsigned int uThrowerGuid,
                                  unsigned int uIgnoreGuid);
    // Traps by default are the server traps (ZT_Trap_ActorRequests.cpp).
    virtual void CreateTrap(Tolva_Message const* pxMessage);
    virtual unsigned int CreateBoobyTrap(ZT_ServerEntity_Actor& rxActor, unsigned int uKind, unsigned int uOwnerGuid);
    // Pickups: what the actor touched (false: no such pickup) and taking it
    // (its Pickup()), by default the game's server pickups
    // (ZT_Actor_Neighbours_Pickups.cpp).
    struct PickupFacts
    {
        bool bHidden = false;
        bool bVisible = true;
        int iKind = 0;
        unsigned char ucFlagByte = 0;   // bits 4-6 team, bit 3 at base
        unsigned int uItemType = 0;
    };
    virtual bool GetPickup(unsigned int uPickupGuid, PickupFacts& rxFacts) const;
    virtual void TakePickup(unsigned int uPickupGuid);
    // The pouch's items not yet taken (value -1) that the actor's inventory
    // can collect (false: none); a master inventory is given each one's
    // quantity and the item marked taken (value 1). An item type's category (-1: no such type). By
    // default the server pickup's pouch and the item type store.
    virtual bool CollectItemBundle(ZT_ServerEntity_Actor& rxActor, unsigned int uPickupGuid);
    virtual int GetItemCategory(unsigned int uItemType) const;
    // Flag modes: a capture scored for a player (nothing done: no score is
    // named for it), the lobby's capture and return counts (bytes 326 and
    // 327 of the player's server data, held at 255; ZT_Actor_Neighbours_Lobby.cpp);
    // the respawn timer of a team's
    // flag and its base position (the played game mode's), a flag pickup
    // sent back to its team's base (at base, held by the player), its at-base
    // bit cleared, and the flag pickup made where a carrier dropped it (a
    // "Flag" pickup of that team dropped by the actor, at base and held by
    // no one when it goes back to base): by default the game's server
    // pickups, ZT_Actor_Neighbours_Pickups.cpp.
    virtual void AddFlagCaptureScore(unsigned int /*uPlayerInfoGuid*/) {}
    virtual void StartFlagRespawn(unsigned int uTeam);
    virtual void CountFlagCapture(unsigned int uPlayerInfoGuid);
    virtual void CountFlagReturn(unsigned int uPlayerInfoGuid);
    virtual void ReturnFlagPickupToBase(unsigned int uPickupGuid, unsigned int uTeam, unsigned int uHolderGuid);
    virtual void ClearFlagAtBase(unsigned int uPickupGuid);
    virtual void CreateFlagPickup(ZT_ServerEntity_Actor& rxActor, unsigned int uTeam, Tolva_Vector_3 const& rxPosition,
                                  Tolva_Matrix_3x3 const& rxOrientation, bool bAtBase);
    virtual bool GetFlagBasePosition(unsigned int uTeam, Tolva_Vector_3& rxPosition) const;
    // Ammunition crates: when both halves of the crate exist (false: not),
    // the actor's ammunition of slots 0-2 (each slot's alternate too) is
    // filled to its maximum unless the crate excludes it.
    virtual bool FillFromAmmoCrate(ZT_ServerEntity_Actor& rxActor, unsigned int uCrateGuid);
    // Interactions: the container's state (its first input's:
    // the game's server containers), its offering trigger and its markers
    // (ZT_Actor_Neighbours_Containers.cpp); a vehicle's satchel weak spot's
    // state and the client vehicle's charge marker (false: no such container,
    // server and client vehicle or marker; ZT_Actor_Neighbours_Vehicles.cpp).
    // The container's last damager is the actor under a new shot ticket.
    virtual bool GetContainerState(unsigned int uContainerGuid, unsigned int& ruStateHash) const;
    // The offering trigger (a game interaction trigger) deactivated and
    // destroyed with its clients.
    virtual void RemoveInteractionTrigger(unsigned int uTriggerGuid);
    // The marker on the game client container, in world space.
    virtual bool GetContainerMarker(unsigned int uContainerGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                    Tolva_Matrix_3x3& rxOrientation) const;
    virtual bool GetVehicleChargeSpot(unsigned int uVehicleGuid, unsigned int& ruStateHash, Tolva_Vector_3& rxPosition,
                                      Tolva_Matrix_3x3& rxOrientation) const;
    virtual void SetContainerLastDamage(unsigned int uContainerGuid, unsigned int uActorGuid);
    // The static environment's ray straight down (+y) from a point for a
    // length (false: no hit), ignoring the actor.
    // By default the engine's line of sight (ZT_ServerEntity_Actor_Interactions.cpp).
    virtual bool CastDownRay(ZT_ServerEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength, float& rfDistance) const;
    // The interaction sequence 0x0D9946E4 started on the actor with its
    // object-interaction record (the game's layer sequences), and
    // the traversal record of message 33060 (false: none made).
    // By default the start-sequence message to the actor carries the record
    // (the blueprint, state, target, facing and marker); the message's
    // record is read whole and only a traversal record gives a state
    // (ZT_ServerEntity_Actor_Interactions.cpp).
    virtual void StartInteractionSequence(ZT_ServerEntity_Actor& rxActor, unsigned int uBlueprint, int iState, unsigned int uTarget,
                                          Tolva_Vector_3 const& rxFacing, Tolva_Vector_3 const& rxMarker);
    virtual bool ReadTraversalSequenceData(Tolva_Message const* pxMessage, int& riTraversalState) const;
    // A marker of the engine physical object (by default its own answer:
    // the client half's animation, else its skin's rest pose; false: none).
    virtual bool GetEngineMarker(ZT_ServerEntity_Actor const& rxActor, unsigned int uMarker, Tolva_Vector_3& rxPosition,
                                 Tolva_Matrix_3x3& rxOrientation) const;
    // The end of a vehicle dismount (the animation layer and the vehicle
    // brain): the brain's vehicle component told (the actor itself makes
    // its body simulated and ignore no handle); whether the brain's best
    // threat lies outside the look
    // direction by that dot product (by default the actor brain's best
    // threat and look direction; false without a threat, or with either
    // direction of no length), and its dismount alert.
    virtual void FinishVehicleDismount(ZT_ServerEntity_Actor&) {}
    virtual bool IsBestThreatOutsideLook(ZT_ServerEntity_Actor const& rxActor, float fDot) const;
    virtual void SetBrainDismountAlert(ZT_ServerEntity_Actor&) {}
    // A player's conversion: the client half hands its physics-object
    // handler and object to the server half, or takes them back (by default
    // the actor's TakeClientPhysicsHandler and ReturnClientPhysicsHandler;
    // nothing without a client half).
    virtual void HandOverClientPhysics(ZT_ServerEntity_Actor& rxActor, bool bToServer);

    // Null installs the neutral default.
    static void Install(ZT_Actor_Neighbours* pxNeighbours);
    static ZT_Actor_Neighbours& Get();
};
