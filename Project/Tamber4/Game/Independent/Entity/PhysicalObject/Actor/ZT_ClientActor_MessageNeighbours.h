#pragma once
// ZT_ClientActor_MessageNeighbours: what the client actor's message handling
// (ZT_ClientEntity_Actor_Messages.cpp) asks of systems that are not built
// yet, behind one installable object. The layer sequences' answers are the
// actor's own layer handler's and sequence manager's. The other defaults
// answer as the absence of those systems would: no carried-body
// attachment exists, so that step does nothing; the equipment's asks go to
// the actor's hands (equipment copy 0); the ragdoll's sleep counter is its wrapper's; a turret dismount is the client turret's and
// a turn request goes to the actor's body rig.
// Each system replaces its part when it is built (docs/ARCHITECTURE.md,
// placeholders; on the right, the system that will answer):
//
//   melee sequences                                the animation layer
//   stance moves and the incapacitated prone test  the move tests
//   the body's stance settings: the actor's own physics-object handler
//   (ZT_Actor_PhysicsObjectHandler.cpp)
//   equipment idle, stow, unstow, aiming arcs,
//   scope glint                                    the equipment sync
//   weapon-upgrade information                     the radial menu
//   carried-body attachment                        the interactions
//   HUD notifications, relocation, near misses     the HUD
//   focus information                              the tagging system
//   (the positional sounds play through the sound events)
//   (the dialogue stopped is the actor's own)
//   the collectible catalogue, the front end's
//   new-collectibles mark                          the front end
//   pickup and collectible notifications           the HUD
//   weapon and item gifts through the equipment,
//   weapon idle, equipment-use cancel              the equipment sync
//   the animation message: the actor's own layer handler
// The touch-the-flag camera is the local player's camera handler's, at the
// client controlled zone of the flag's team (ZT_ClientActor_PickupWorld_Pickups.cpp).
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread.
class ZT_ClientEntity_Actor;
class Tolva_AnimLayer_SequenceData_Base;
class Tolva_Message;
class Tolva_Vector_3;
struct ZT_PickupCandidate;

class ZT_ClientActor_MessageNeighbours
{
public:
    virtual ~ZT_ClientActor_MessageNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_MessageNeighbours* pxNeighbours);
    static ZT_ClientActor_MessageNeighbours& Get();

    // -- Layer sequences: the sequence the layer handler waits for and the
    // server time its running sequence started (false: none;
    // ZT_ClientEntity_Actor_Sequences.cpp).
    virtual bool GetWaitingSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence);
    virtual bool GetRunningSequenceStartTime(ZT_ClientEntity_Actor const& rxActor, float& rfTime);
    // A context sequence started on the actor with a partner (999: none).
    virtual void StartContextSequence(ZT_ClientEntity_Actor&, unsigned int /*uSequence*/, unsigned int /*uPartner*/) {}
    // Context-sequence data: a traversal record chains into the running
    // context sequence through the actor's sequence manager (false: not
    // taken), or a copy is kept as the actor's pending continuation.
    virtual bool UpdateRunningSequence(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base& rxData);
    virtual void KeepPendingSequenceData(ZT_ClientEntity_Actor& rxActor, Tolva_AnimLayer_SequenceData_Base const& rxData);
    // The body rig's turn request by the angle (radians): by default the
    // rig of the actor's vertebrate animation handler, when it has one
    // (ZT_ClientEntity_Actor_BodyRig.cpp).
    virtual void RequestRigTurn(ZT_ClientEntity_Actor& rxActor, float fAngle);
    // The ragdoll's sleep counter: by default its wrapper's rest allowance
    // in seconds (ZT_ClientEntity_Actor_Ragdoll.cpp).
    virtual void SetRagdollSleepCounter(ZT_ClientEntity_Actor& rxActor, int iCount);
    // The melee sequences of attacker and victim from the melee response's
    // record (37 bytes): by default both layers let their sequences go and
    // each starts the melee sequence with its melee record, naming the
    // other as partner, the victim placed by the melee type; an attacker
    // on a ledge or ladder traversal continues it with the traversal melee
    // record instead (ZT_ClientEntity_Actor_MeleeSequences.cpp).
    virtual void StartMeleeSequences(ZT_ClientEntity_Actor& rxAttacker, ZT_ClientEntity_Actor& rxVictim, unsigned char const* pucResponse);

    // -- Stances: the move tests' last stance move, the prone test of an
    // incapacitated actor, the body's settings and collision object kind
    // for a stance change, a move's cover-state override (0: none). By
    // default the actor's move-tests handler and current move
    // (ZT_ClientEntity_Actor_Stance.cpp).
    virtual void SetMoveTestsStanceMove(ZT_ClientEntity_Actor& rxActor, unsigned int uMove);
    // The move tests' prone-to-crouch-or-stand test (false: no room, or no
    // move-tests handler).
    virtual bool CanDoProneToCrouchOrStand(ZT_ClientEntity_Actor const& rxActor, bool bToStand);
    virtual bool CanProneIncapacitated(ZT_ClientEntity_Actor const& rxActor);
    virtual void ApplyStancePhysics(ZT_ClientEntity_Actor& rxActor, unsigned int uNew, unsigned int uOld, unsigned int /*uDescriptor*/,
                                    unsigned int /*uKind*/);
    virtual unsigned int GetMoveCoverStateOverride(ZT_ClientEntity_Actor const& rxActor);
    // The local player stops its items' aiming arcs and equipment use (by
    // default its hands', equipment copy 0, as every equipment request here).
    virtual void StopAimingAndEquipmentUse(ZT_ClientEntity_Actor& rxActor);

    // The move tests start the resuscitate-ally move (by default the
    // actor's move tests' ResuscitateAlly, turned away from its revive
    // target when that exists).
    virtual void StartResuscitateAllyMove(ZT_ClientEntity_Actor& rxActor);
    // The carrier's animation lets go of its attachment of that ID (by
    // default the first one found, through attached animations too).
    virtual void DetachCarrierAttachment(ZT_ClientEntity_Actor& rxCarrier, unsigned int uAttachment);

    // -- Turrets and equipment.
    // By default the client turret with that guid is asked to let the
    // actor go (ZT_Turret_ActorAnswers.cpp).
    virtual void DismountTurret(ZT_ClientEntity_Actor& rxActor, unsigned int uTurretGuid);
    virtual void SetEquipmentIdle(ZT_ClientEntity_Actor& rxActor);
    virtual void UnstowWeapon(ZT_ClientEntity_Actor& rxActor);
    // The equipment takes aiming state 2 (aim) or 0.
    virtual void SetAimingState(ZT_ClientEntity_Actor& rxActor, int iState);

    // The equipment's glint effect (by default the hands' plain glint of the
    // current firearm, kept until stopped; false: the held item has no
    // percept or nothing was shown); the weapon-upgrade information of an
    // item type brought up to date.
    virtual bool PlayScopeGlint(ZT_ClientEntity_Actor& rxActor);
    virtual void UpdateWeaponUpgradeInfo(ZT_ClientEntity_Actor& rxActor, unsigned int uItemType);

    // -- Carrying: the body is detached from its carrier (by default its
    // server half unlinked, ZT_ClientEntity_Actor::DetachBody).
    virtual void DetachCarriedBody(ZT_ClientEntity_Actor& rxCarrier, ZT_ClientEntity_Actor& rxBody);

    // -- HUD, sounds, dialogue and tagging: the relocation notifications
    // (by message type, with kind and value) and state, a near miss at the
    // shooter's position, a sound (at a position when given), the dialogue
    // stopped, a full-body layer aborted over that time, the tagging
    // system's focus information prepared again.
    // By default the HUD's relocation notices for the actor's player
    // (0x8109 relocate, 0x810A successful, 0x810B bonus lost, 0x810C no return).
    virtual void ShowRelocationNotification(ZT_ClientEntity_Actor& rxActor, unsigned short usMessage, unsigned int uKind, unsigned int uValue);
    // By default the HUD's relocation state and near-miss indicator.
    virtual void ShowRelocationState(ZT_ClientEntity_Actor&, bool bRequired);
    virtual void RegisterNearMiss(ZT_ClientEntity_Actor&, Tolva_Vector_3 const& rxPosition);
    // For the actor; unpositioned without a position.
    virtual void PlaySoundAt(ZT_ClientEntity_Actor& rxActor, unsigned int uSound, Tolva_Vector_3 const* pxPosition);
    // By default the actor's own dialogue stops.
    virtual void StopDialogue(ZT_ClientEntity_Actor& rxActor);
    virtual void AbortFullBodyLayer(ZT_ClientEntity_Actor&, unsigned int /*uLayer*/, float /*fSeconds*/) {}
    // A discovered actor's focus information is prepared again by the local
    // player's tagging system (the live one, ZT_Tagging_ActorAnswers.cpp).
    virtual void PrepareFocusInformation(ZT_ClientEntity_Actor& rxActor);
    // -- HUD and cameras: the local player's HUD stops indicating an action.
    virtual void StopHUDAction(ZT_ClientEntity_Actor&, unsigned int) {}

    // -- Pickups (0x80CB): the client pickup of the guid (false: none; by
    // default the game's client pickup, ZT_ClientActor_PickupWorld), the
    // flag pickup told it was picked up (by default the client pickup's
    // OnFlagPickedUp(false)), a bundle's availability cleared (no client
    // pickup keeps an availability byte, so by default nothing is cleared).
    virtual bool FindClientPickup(unsigned int uGuid, ZT_PickupCandidate& rxOut);
    virtual void TellFlagPickedUp(ZT_ClientEntity_Actor& rxActor, unsigned int uPickup);
    virtual void ClearPickupAvailability(unsigned int /*uPickup*/) {}
    // The equipment gives a weapon (type, slot, count) or an item quantity;
    // the local player's player-feed notice (141: item and quantity).
    virtual void GiveWeapon(ZT_ClientEntity_Actor& rxActor, unsigned int uType, unsigned int uSlot, unsigned int uCount);
    virtual void GiveItem(ZT_ClientEntity_Actor& rxActor, unsigned int uItem, unsigned int uQuantity);
    // By default a line of the HUD's player feed (ZT_ClientActor_NoticeAnswers.cpp).
    virtual void ShowPickupNotice(ZT_ClientEntity_Actor& rxActor, unsigned int uNotice, unsigned int uItem, unsigned int uQuantity);
    // Touch the flag: the local player's camera attaches to the first
    // client controlled zone the flag's team controls (false: no such zone,
    // or no local camera handler).
    virtual bool AttachCameraToFlagZone(ZT_ClientEntity_Actor& rxActor, unsigned int uTeam);

    // -- Collectibles (0x8038): the catalogue's blueprint of (type, id) (0:
    // none; by default the front end's collectible details' name of it),
    // the front end's catalogue told of a new find (its blueprint, type and
    // level), the HUD's notifications (suppressed: none for type 0's found
    // sound and notice; nothing suppresses them by default).
    virtual unsigned int FindCollectibleBlueprint(unsigned int uType, int iId);
    virtual void NewCollectiblesFound(unsigned int uCollectible, unsigned int uType, unsigned int uLevel);
    // By default the HUD's collectible notice of (type, id), and a
    // notification by blueprint the HUD's central message of that blueprint
    // (ZT_ClientActor_NoticeAnswers.cpp).
    virtual void QueueCollectibleNotification(unsigned int uType, int iId);
    virtual bool AreNotificationsSuppressed() { return false; }
    virtual void QueueNotification(unsigned int uNotification);

    // -- The equipment: the weapon asked to idle and equipment use cancelled
    // (the all-controls lock's swap back from binoculars).
    virtual void CancelEquipmentUse(ZT_ClientEntity_Actor& rxActor);

    // -- The animation message (0x80D2) given to the actor's animation: its
    // layer data (the actor's own layer handler) takes what it knows of it.
    virtual void PassAnimationMessage(ZT_ClientEntity_Actor& rxActor, Tolva_Message const* pxMessage);
};
