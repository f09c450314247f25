#pragma once
// Kovo_Project_Brain: the brain of every AI-run human character (and the
// brain object a player actor keeps). Beside the framework's tree stack it
// runs four static behaviours (movement 5, look handler 1073, fire weapon
// 1002, change weapon 1006), owns an actor knowledge system, keeps the
// actor's alert state and a table of the last-known-position states it
// knows per target, and handles the actor's AI messages.
//
//   Kovo_Project_Brain* pxBrain = new Kovo_Project_Brain(pxOwnerInterface);
//   pxBrain->Initialise();                  // joins the storage, makes the knowledge system
//   pxBrain->InitialiseFromBlueprint(rxBP); // knowledge settings
//   ... message 3 activates it: static behaviours, callbacks ...
//
// Alert state (UpdateAlertState, each threaded update): 2 when this brain
// knows a last-known-position state for its target, a vision record
// predicts one, or a propagating timer runs for it; else 1 when its
// investigation started or an acquiring timer runs; else 4 once it has been
// in 2; else 0. A sticky alert turns 0 and 1 into 4. A change first runs the
// knowledge system's update.
//
// Messages: 0x8036 (u32 reaction, u8 force) triggers a reaction; 0x8083 (u8)
// sets or clears the knowledge override 0x002EFC66; 0x8009 whose first word
// is 0 marks the attacker acquired; short payloads do nothing.
//
// What the brain asks of the senses, investigations, squads and
// vehicles goes through Kovo_Project_BrainNeighbours until they are built.
// Its reactions run in its own reaction map (ZT_AIReactionMap), started
// from the AI system's registry (Kovo_Project_Brain_Reactions.cpp, with the
// properties and the blackboard).
//
// Threads: main thread, except ThreadedUpdate (a worker, one brain at a
// time), which writes only this brain's alert state and flags.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_TacticalRoute_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

class Tolva_Vector_3;
struct ZT_ProxyEntityData;
class Tolva_Blackboard;
class Tolva_String;
class ZT_AIReactionMap;
class ZT_Equipment_Interface;
class ZT_Inventory_Interface;
class ZT_Knowledge_System_Actor;
class ZT_ServerEntity_Actor;
class ZT_ServerNode_GS2Node;
class ZT_Behaviour_Movement;
class ZT_Behaviour_Helper_CoverPeek;
class Tolva_RecordReader;
class Tolva_Physics_EnvironmentCache;

// The weapon the range test reads: whether it has a range limit and its
// reach. By default a weapon with firearm data and a positive range
// (Firearm.Range.Max) has one; the item type flags keep the category in
// bits 6-13, so a single flag bit there cannot mark ranged weapons.
struct Kovo_Project_Brain_WeaponReach
{
    bool bRanged = false;
    float fRange = 0.0f;
};
// What the aimed-at test reads of the target's client half and this
// brain's equipment.
struct Kovo_Project_Brain_AimedAtFacts
{
    bool bTargetClient = false;
    bool bOwnEquipment = false;      // master equipment with item component 1
    bool bBinoculars = false;        // aiming state 3 with item category 1
    bool bSightsOrScope = false;     // aiming state 3 with another category
    Tolva_Vector_3 xCamera;
    Tolva_Vector_3 xCameraForward;
    bool bImpact = false;            // this brain's equipment aims (state 3) with a first impact
    Tolva_Vector_3 xImpact;
    float fEquipmentRange = 0.0f;
    Tolva_Vector_3 xOwnPosition;
};
// What the actor brain asks of systems not built yet (docs/ARCHITECTURE.md,
// the placeholder table); neutral by default: no timers, investigations,
// records or reactions.
class ZT_Behaviour_BTA_FireWeapon;
class Kovo_Project_BrainNeighbours
{
public:
    // What the combat checks read of the brain's actor and its target.
    struct CombatFacts
    {
        unsigned int uEnemyType = 0;
        bool bSighting = false;            // the target's vision record holds this brain's sighting
        bool bRecentSighting = false;      // could see it (a sniper) / was aware of it (others) within 3 s
        bool bAwareWithin10s = false;
        float afOwnPosition[3] = {};
        float afSightingPosition[3] = {};  // also the target's known position
        unsigned int uValidationState = 0; // the target's last known position
        bool bClientBlocks = false;        // the client actor's animation or movement state blocks
        bool bHasCategory5Item = false;
        bool bTargetInSlot7Range = false;  // a sniper's weapon slot 7 reaches the target
        bool bCanFireAtTarget = false;
        bool bArtilleryActionBusy = false; // the call-artillery action (1068) in its states 4 to 8
        bool bOwnIndoors = false;          // a ray 50 m straight up hits the environment
        bool bTargetIndoors = false;
        bool bReactionRunning = false;
        bool bHoldsCategory2Weapon = false;
        bool bDressingAnimation = false;
        float fLastSightingTime = 0.0f;    // local scaled time of the record's last sighting
    };
    // The target's last-known-position record as one observer sees it.
    struct LKPFacts
    {
        unsigned int uState = 0;         // the record's current validation state
        bool bEscalationRunning = false;
        bool bSawSinceLastSighting = false;
    };

    virtual ~Kovo_Project_BrainNeighbours() = default;
    // The combat facts of the observer against a target: by default its
    // server actor, the target's vision record, the brain's own answers,
    // equipment and reactions (Kovo_Project_Brain_CombatFacts.cpp); false
    // without an actor brain. The client actor's blocking states and the
    // call-artillery action's state are not read (both clear).
    virtual bool GetCombatFacts(unsigned int uObserver, unsigned int uTarget, CombatFacts& rxFacts) const;
    // Learning (vision, hearing, the actor frame): whether the observer's
    // actor lives and takes knowledge; the target's active
    // last-known-position record (false: none); whether a due sound from the
    // target whose detection cause is one it hides from (any due sound with
    // bAny) is in the observer's hearing list; the hearing knowledge's
    // propagation of the observer's sound data; vision's radial propagation
    // to nearby squads.
    // By default the observer learns while its server actor lives, and the
    // target's record is vision's own (its relocation data while active).
    virtual bool CanLearn(unsigned int uObserver) const;
    virtual bool GetLKPFacts(unsigned int uTarget, unsigned int uObserver, LKPFacts& rxOut) const;
    // By default the observer's (or its squad's) hearing list: a sound from
    // the target made before now whose cause is one the target hides from.
    virtual bool HasDueSoundFrom(unsigned int uObserver, unsigned int uTarget, bool bAny) const;
    // By default hearing's own (ZT_Knowledge_Hearing::PropagateNPCSoundData).
    virtual void PropagateHearing(unsigned int uObserver);
    // By default vision's own records (PropagateVisionToNearbySquadsAsRadial
    // of the target's record).
    virtual void PropagateVisionRadial(unsigned int uObserver, unsigned int uTarget, float fRadiusSq);
    // Vision after the observer's shot at the target: the target's record,
    // when it holds the observer's sighting, counts as propagated by it and
    // spreads the sighting to the squads inside the shot's box (by default
    // vision's own records, ZT_Knowledge_Vision::PropagateShot).
    virtual void PropagateVisionAfterShot(unsigned int uObserver, unsigned int uTarget);
    // Whether the observer's equipment is firing and has fired (by default
    // its server actor's first equipment: in fire with a shot fired in it).
    virtual bool HasEquipmentFired(unsigned int uObserver) const;
    // Whether the observer is aware of anything: by default its actor
    // brain's own answer (IsAwareOf(999, 0)).
    virtual bool IsAware(unsigned int uObserver) const;
    // The relay tower holding a position (by default the game's towers,
    // ZT_ServerEntity_RelayTower.cpp): its count of calls, whether it is on
    // and whether it holds a second position; false when no active tower
    // holds the first.
    virtual bool FindRelayTower(Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxOther, unsigned int& ruOperators, bool& rbActive,
                                bool& rbHoldsOther) const;
    // Whether the observer's actor is incapacitated (by default its server
    // actor's stance 3).
    virtual bool IsIncapacitated(unsigned int uObserver) const;
    // Whether the observer's actor may not start a reaction now: it rides a
    // vehicle (its seat), its movement is on a ladder (the ladder
    // traverser's flag; both ZT_LinkTraverser_ReactionBlock.cpp) or it
    // carries or is carried in a rescue (the rescue manager's).
    virtual bool IsReactionBlocked(unsigned int uObserver) const;
    // In a game of several players: whether a living, standing, tracked
    // player could be seen by the observer within that player's visibility
    // time (vision's).
    virtual bool CouldSeeTrackedPlayer(unsigned int /*uObserver*/) const { return false; }
    // Whether the observer's client half plays a flinch (by default its
    // flinch handler's answer, ZT_ClientEntity_Actor_Flinch.cpp).
    virtual bool IsFlinching(unsigned int uObserver) const;
    // Vision: the predicted validation state of the target's last known
    // position for this observer (false: no vision record) and whether the
    // observer runs a propagating (type 3) or acquiring (type 1) timer on any
    // target, by default from vision's own records (ZT_Knowledge_Vision);
    // an attacker's record marked acquired (vision's).
    virtual bool GetPredictedValidationState(unsigned int uTarget, unsigned int uObserver, unsigned int& ruState) const;
    virtual bool HasPropagatingTimer(unsigned int uObserver) const;
    virtual bool HasAcquiringTimer(unsigned int uObserver) const;
    virtual void MarkAcquired(unsigned int uAttacker, unsigned int uObserver);
    // Investigations: started, and failed (the AI system's investigation
    // manager's, Kovo_Project_Brain_Investigations.cpp).
    virtual bool HasStartedInvestigation(unsigned int uObserver) const;
    virtual void InvestigationFailed(unsigned int uObserver);
    // Reactions: by default the observer's brain's own reaction map
    // (Kovo_Project_Brain::StartReaction, StopRunningReaction; false or
    // nothing without a brain).
    virtual bool TriggerAIReaction(unsigned int uObserver, unsigned int uEvent, bool bForce);
    virtual void StopCurrentReaction(unsigned int uObserver, bool bOnlyImportant);
    // The best threat of the observer's actor's squad (999 none; by default
    // the squad's own, ZT_ServerEntity_Squad.cpp).
    virtual unsigned int GetSquadBestThreat(unsigned int uObserver) const;
    // Actors: whether a guid is an AI-run actor (by default a server actor
    // without the player flag); whether the observer's actor is alive and
    // accepts a damage message (not yet); a passenger's vehicle alert state:
    // the alert state of the server vehicle the observer's actor rides
    // (false when it rides none, ZT_ServerEntity_Vehicle_AI.cpp).
    virtual bool IsAIActor(unsigned int uGuid) const;
    virtual bool AcceptsDamageMessage(unsigned int /*uObserver*/) const { return false; }
    virtual bool GetPassengerVehicleAlertState(unsigned int uObserver, unsigned int& ruState) const;
    // A delayed visual event registered with the target's vision record.
    virtual void RegisterDelayedVisualEvent(unsigned int /*uObserver*/, unsigned int /*uTarget*/, Tolva_Vector_3 const&) {}
    // Whether the observer is in combat (by default its actor brain's own
    // answer, IsInCombat(999): its best threat is an AI actor or known in
    // combat); whether its running reaction belongs to an event (by default
    // its brain's reaction map).
    virtual bool IsInCombat(unsigned int uObserver) const;
    virtual bool IsRunningReactionOfEvent(unsigned int uObserver, unsigned int uEvent) const;

    // Positions the look, dressing and threat answers fall back on (false:
    // none): the observer's investigation, the first player AI
    // can see and, in a game of several, the sighting of the nearest
    // tracked, living, standing player the observer could see (vision),
    // the last sound the observer heard (hearing), the squad's best-threat
    // position and the survival target's (the squads and goals).
    virtual bool GetInvestigationPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const;
    // By default the first player (the player infos' order) whose actor an
    // observer of any kind could see in the last vision frame: its position.
    virtual bool GetFirstPlayerSeenByAI(Tolva_Vector_3& rxAt) const;
    virtual bool GetTrackedPlayerSighting(unsigned int /*uObserver*/, Tolva_Vector_3& /*rxAt*/) const { return false; }
    // By default hearing's most recent sound the observer heard (where it
    // perceived it).
    virtual bool GetLastHeardSoundPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const;
    // By default the observer's squad's best-threat position (its threat's
    // last known position, zero without one), and in survival the position
    // of the actor its squad keeps as survival target (false without one).
    virtual bool GetSquadBestThreatPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const;
    virtual bool GetSurvivalTargetPosition(unsigned int uObserver, Tolva_Vector_3& rxAt) const;
    // The weapon in the observer's inventory slot (7: the current item of
    // its master equipment, else the unique slot's item; false: no server
    // actor or no weapon there) and whether it has a range limit; the
    // aimed-at facts of a target and observer (by default the target's
    // client half and the observer's server actor's master equipment,
    // Kovo_Project_Brain_AimedAt.cpp; false without either); the user of a
    // turret of that guid.
    virtual bool GetWeaponReach(unsigned int uObserver, int iSlot, Kovo_Project_Brain_WeaponReach& rxReach) const;
    virtual bool GetAimedAtFacts(unsigned int uTarget, unsigned int uObserver, Kovo_Project_Brain_AimedAtFacts& rxFacts) const;
    // By default the server turret's occupier; the guid itself for anything
    // else or a turret nobody uses.
    virtual unsigned int GetTurretUser(unsigned int uGuid) const;
    // A turret of that guid: its user (999 unmanned), the actor mounting it
    // (999 none), position, facing and traverse (radians). By default the
    // server turret's occupier, place, forward axis and horizontal field of
    // fire; a turret records no actor mounting it apart from its occupier.
    struct TurretFacts
    {
        unsigned int uUser = 999;
        unsigned int uMountedBy = 999;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xForward{0.0f, 0.0f, 1.0f};
        float fTraverse = 0.0f;
    };
    virtual bool GetTurret(unsigned int uGuid, TurretFacts& rxFacts) const;
    // For the throw's safety: an active objective marker within the squared
    // distance of a position (by default the live server markers',
    // ZT_ObjectiveMarker.cpp) and the apex height of the observer's
    // throwable grenade (category 15) for the distance: by default its item
    // type's throwable part's apex scaled for the distance (false without a
    // grenade with a throwable part, so the default 50 m).
    virtual bool IsObjectiveMarkerNear(Tolva_Vector_3 const& rxAt, float fDistanceSq) const;
    virtual bool GetGrenadeApexHeight(unsigned int uObserver, float fDistance, float& rfHeight) const;
    // A sound the observer hears from a source: by default remembered in
    // its hearing list with a new unique identifier (ZT_Knowledge_Hearing).
    virtual void RegisterHeardSound(unsigned int uObserver, unsigned int uSource, unsigned int uSoundType, Tolva_Vector_3 const& rxAt);
    // The observer's physics object for its collision avoider: its
    // collision groups and its handle to ignore; false without one (by
    // default its server actor's physics object, Kovo_Project_Brain_Avoider.cpp).
    virtual bool GetAvoiderPhysicsObject(unsigned int uObserver, unsigned int& ruGroups, int& riHandleToIgnore) const;

    static void Install(Kovo_Project_BrainNeighbours* pxNeighbours);
    static Kovo_Project_BrainNeighbours& Get();
};

class Kovo_Project_Brain : public Kovo_Brain
{
public:
    static constexpr unsigned int kuNumStaticBehaviours = 4;
    static constexpr float kfKnowledgeUpdatePeriod = 0.3f;
    static constexpr unsigned int kuMessageTriggerAIReaction = 0x8036;
    static constexpr unsigned int kuMessageKnowledgeOverride = 0x8083;
    static constexpr unsigned int kuMessageDamage = 0x8009;
    static constexpr unsigned int kuKnowledgeOverride = 0x002EFC66u;
    static constexpr unsigned int kuMessageTopTree = 206;
    static constexpr unsigned int kuCombatAgainstAIEvent = 0x89A9BC2Cu;
    // The reaction-map blueprint parameter, and the kind hash behaviour-tree
    // hash values carry.
    static constexpr unsigned int kuReactionMapParameter = 0x8555F5CDu;
    // The actor blueprint's conversation role: the role identifier the
    // dialogue manager pairs the soldier by (a hash; 0 none).
    static constexpr unsigned int kuConversationRoleParameter = 0x0526107Fu; // "AI.ConversationRole"
    static constexpr unsigned int kuBehaviourTreeKind = 0x14D965DBu;
    static constexpr float kfMinArtilleryRangeSq = 1225.0f;
    // Alert states.
    static constexpr unsigned int kuAlertPassive = 0;
    static constexpr unsigned int kuAlertSuspicious = 1;
    static constexpr unsigned int kuAlertAlerted = 2;
    static constexpr unsigned int kuAlertWasAlerted = 4;
    // Brain flags (the byte of this class).
    static constexpr unsigned char kucFlagConstructed = 0x01;
    static constexpr unsigned char kucFlagAlert = 0x02;

    explicit Kovo_Project_Brain(Kovo_Brain_OwnerInterface* pxOwner = nullptr);
    ~Kovo_Project_Brain() override;

    // Life cycle.
    void Initialise() override;
    void Shutdown() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void PostLoadInitialise() override;
    void CreateInitialBehaviours() override;
    // Activation and unpausing join the actor's squad (when it exists, takes
    // the actor and does not hold it yet); deactivation and pausing leave it
    // (Kovo_Project_Brain_Activation.cpp). A deactivated sniper (enemy type
    // 1) also leaves every player info's sniper warning table.
    void OnActivate() override;
    void ResumeAfterLoad() override;
    void OnDeactivate() override;
    void OnPause() override;
    void OnUnpause() override;
    void AddToSquad();
    void RemoveFromSquad();
    void ForgetSniperWarnings();
    // A player actor's brain updates its behaviours every scheduler update.
    float GetBehaviourUpdatePeriod() const override;
    void RegisterCallbacks() override;
    void UnregisterCallbacks() override;
    void ThreadedUpdate(float fTimeStep) override;
    void BeforeThreadedUpdate() override;
    void DoPerFrameUpdate(float fTimeStep) override;
    // The static behaviours' updates, the framework's, then a pending tree.
    void UpdateBehaviours(float fTimeStep) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;

    // Node factory: the game's actor nodes, then the framework's. The
    // movement behaviour lives in the brain's own storage, one at a time.
    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    bool HoldsBehaviourType(unsigned int uType) const override;
    void* TakeHeldBehaviourStorage(unsigned int uType) override;
    void GiveHeldBehaviourStorage(void* pStorage) override;

    // Creates, each only when missing, movement, look handler, fire weapon
    // and change weapon, activating each after it is made.
    void CreateStaticBehaviours();
    // The movement behaviour (null until made); slot 0 holds only what
    // type 5 makes here.
    ZT_Behaviour_Movement* GetMovementBehaviour() const;
    // Stops a walk in progress; then, waiting for idle, the movement's
    // IsFullyIdle, else whether it neither walks nor has a start pending
    // (true without a movement behaviour).
    bool StopMovementBehaviour(bool bWaitForIdle);
    // Two flags the movement sets around a path find made on a gamescene
    // (index 0 and 1).
    void SetGamescenePathFindFlag(unsigned int uIndex, bool bSet)
    {
        if (uIndex < 2)
            m_abGamescenePathFind[uIndex] = bSet;
    }
    bool GetGamescenePathFindFlag(unsigned int uIndex) const { return uIndex < 2 && m_abGamescenePathFind[uIndex]; }
    // The cover peek helper (made with the brain for its owner's guid,
    // drawing from the brain's generator; reset on deactivation).
    ZT_Behaviour_Helper_CoverPeek& GetCoverPeekHelper() const { return *m_pxCoverPeek; }
    // The tactical route the route nodes make and walk (none at first).
    ZT_TacticalNavData& GetTacticalNavData() { return m_xTacticalNavData; }
    ZT_TacticalNavData const& GetTacticalNavData() const { return m_xTacticalNavData; }
    Kovo_Behaviour* GetLookHandler() const { return m_apxStatic[1]; }
    Kovo_Behaviour* GetAimingAndFiringBehaviour() const { return m_apxStatic[2]; }
    // The same node as the game's fire-weapon node (null when it is another kind).
    ZT_Behaviour_BTA_FireWeapon* GetFireWeaponBehaviour() const;
    Kovo_Behaviour* GetChangeWeaponBehaviour() const { return m_apxStatic[3]; }
    // The soldier dropped its weapon: the weapon-change behaviour swaps to
    // what it still holds (false without one, or when nothing is swapped).
    bool DroppedWeapon();

    // A tree to run next (the brain's properties set it): without the pause
    // flag the top tree is destroyed when it may be terminated (else asked to
    // end), with it the top is paused when it may be; then the tree is
    // pushed. A top that is the override tree is never replaced. A tree not
    // pushed yet is kept as the last pending tree.
    void SetPendingTree(unsigned int uTreeHash, bool bPause);
    void SetTreeOverride(unsigned int uTreeHash) { m_uTreeOverride = uTreeHash; }
    unsigned int GetPendingTree() const { return m_uPendingTree; }
    unsigned int GetLastPendingTree() const { return m_uLastPendingTree; }

    // Knowledge.
    virtual void CreateKnowledgeSystem();
    virtual void UpdateKnowledge(float fTimeStep);
    void RequestKnowledgeUpdate();
    ZT_Knowledge_System_Actor* GetKnowledgeSystem() const { return m_pxKnowledge; }
    int GetKnowledgeUpdateHandle() const { return m_iKnowledgeHandle; }
    // Where the knowledge update stands in its period (the time since it
    // last ran, whether one is asked for); false while not registered. A
    // read brain's resume takes up the record's, so its knowledge updates
    // run on the saved brain's frames.
    bool GetKnowledgeUpdatePhase(float& rfSinceLast, bool& rbRequested) const;
    // The knowledge update's slot in its scheduler; -1 while not registered.
    int GetKnowledgeUpdateSlot() const;
    // The target the alert state and combat checks look at: the squad's
    // best threat, else the best knowledge (999 without knowledge).
    unsigned int GetAlertTarget() const;
    // 4 for an AI actor (no record); with several players and guid 999, 4
    // while a tracked player could be seen; else the stored state (0 none).
    unsigned int GetKnownLKPState(unsigned int uGuid) const;
    // Propagates vision of the best target to nearby squads; a sniper with a
    // category-2 weapon only after it has fired.
    void PerformPropagation();
    // The actor fired: a sniper's rifle shot tells the squads inside the
    // shot's box of its threat and uses up one of its misses.
    void RegisterShotFired();
    bool HasShotFired() const { return m_bShotFired; }
    void DecrementNumCurrentMisses();
    // Set by the per-frame update while the actor's equipment fires and has
    // fired; cleared by the knowledge update.
    bool HasFiredThisFrame() const { return m_bFiredThisFrame; }
    // The look context the last frame ended with (its last accepted look
    // request's); each per-frame update ranks requests afresh.
    unsigned int GetLookContextPriority() const { return m_uLookContextPriority; }
    void SetKnownLKPState(unsigned int uGuid, unsigned int uState);

    // Alert state.
    void UpdateAlertState();
    unsigned int GetAlertState() const { return m_uAlertState; }
    unsigned int GetAnimAlertState() const;
    bool WasAlerted() const { return m_bWasAlerted; }
    void ClearWasAlerted() { m_bWasAlerted = false; }
    // The squad's alerted flag mirrored into a brain that joins it.
    void MarkWasAlerted() { m_bWasAlerted = true; }
    // Sticky alert: while set (an explosive reaction holds it from the
    // soldier's commitment to its end) the alert state stays 4 unless the
    // brain is in combat (2). Not saved: the reaction sets it again.
    void SetStickyAlert(bool bSticky) { m_bStickyAlert = bSticky; }
    bool HasStickyAlert() const { return m_bStickyAlert; }
    unsigned char GetBrainFlags() const { return m_ucBrainFlags; }

    // Reactions (the reaction map comes with reactions: neighbours).
    // False while the actor may not react, or when the reaction map starts nothing.
    bool TriggerAIReaction(unsigned int uReaction, bool bForce);
    // Whether a next reaction may stop the running one: a lower priority
    // number, or an equal one with force; else only the charge reaction
    // 0xAC16D01B over 0xCC3F363D or 0xA04866E9 while the best threat's last
    // known position (iThreatValidationState, -1 without a vision record) is
    // not validated past 2.
    static bool CanOverrideReaction(unsigned int uCurrentID, unsigned int uCurrentPriority, unsigned int uNextID,
                                    unsigned int uNextPriority, bool bForce, int iThreatValidationState);
    // The reaction map's side (Kovo_Project_Brain_Reactions.cpp). Start: the
    // event's reaction from the AI system's registry; true at once when it
    // is the current one; a running one is stopped first when
    // CanOverrideReaction allows, else false. Stop: the current reaction's
    // graph, with bOnlyImportant only when its priority is at least 100.
    bool StartReaction(unsigned int uEvent, bool bForce);
    void StopRunningReaction(bool bOnlyImportant);
    bool IsRunningReactionOf(unsigned int uEvent) const;
    ZT_AIReactionMap& GetReactionMap() const { return *m_pxReactionMap; }
    // Pauses the top tree when it may be paused (false otherwise, and
    // without a tree) or unpauses it. The second switch is the reaction
    // node's own and changes nothing here.
    bool PauseBT(bool bPause, bool bSecondSwitch);

    // Properties (Kovo_Project_Brain_Properties.cpp): the keys the brain
    // answers; any other key answers false and leaves the output alone.
    bool GetProperty(unsigned int uKey, Tolva_Any_Type& rxValue, Tolva_Any_Type const& rxDefault) const override;
    bool SetProperty(unsigned int uKey, Tolva_Any_Type const& rxValue, Tolva_Any_Type const& rxDefault) override;
    // The brain's blackboard, a copy of template 0x1AE5194C made with the
    // brain (none without the template). A variable is found by a reference
    // naming this board; a write must keep the variable's kind (two empty
    // values count as one kind).
    static constexpr unsigned int kuBlackboardTemplate = 0x1AE5194Cu;
    Tolva_Blackboard* GetBlackboard(unsigned int uHash) const override;
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override;
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override;
    bool GetBlackboardVarName(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_String& rxName) const;
    void OverrideAIHearing(unsigned int uHash);

    // Difficulty: the sniper misses (misses plus their adjustment, the
    // plain misses when the sum is negative) and values (the first at least 2).
    void UpdateDifficultySettings();
    unsigned int GetNumMisses() const { return m_uNumMisses; }
    unsigned int GetCurrentMisses() const { return m_uCurrentMisses; }
    float GetSniperDifficultyValue(unsigned int uIndex) const { return uIndex < 3 ? m_afSniperValues[uIndex] : 0.0f; }
    // The acquisition time after which an alert sniper relocates (the fourth value).
    unsigned int GetSniperRelocationValue() const { return m_uSniperValueWord; }
    // An alert sniper starts again with the configured off-target shots.
    void ResetCurrentMisses() { m_uCurrentMisses = m_uNumMisses; }
    // Blueprint tuning.
    float GetBurstPauseMin() const { return m_fBurstPauseMin; }
    float GetBurstPauseMax() const { return m_fBurstPauseMax; }
    float GetPauseGraphDistanceScale() const { return m_fPauseGraphDistanceScale; }
    unsigned int GetPauseGraph() const { return m_uPauseGraph; }
    float GetPropagationRadiusSq(bool bAfterShot) const { return bAfterShot ? m_fPropagationRadiusShotSq : m_fPropagationRadiusSq; }
    float GetStopTuning(unsigned int uIndex) const { return uIndex < 5 ? m_afStopTuning[uIndex] : 0.0f; }
    bool GetFollowSwitch() const { return m_bFollowSwitch; }
    // Set by a follow-VIP action while it escorts its squad's VIP (the
    // VIP is the mate whose follow switch is set).
    void SetVIPFollower(bool bFollowing) { m_bVIPFollower = bFollowing; }
    bool IsVIPFollower() const { return m_bVIPFollower; }
    static float GetFriendlyFireRange();
    // The sines of half the friendly-fire cone's horizontal and vertical
    // angles (10 degrees each by default).
    static float GetFriendlyFireSineHalfHorizontalConeAngle();
    static float GetFriendlyFireSineHalfVerticalConeAngle();
    // The time aimed at a still threat that gives a weapon its full
    // accuracy boost (blueprint 0x10635AA8).
    float GetAimTimeForFullBoost() const { return m_fFurtherValue; }

    // One pending visual event (a second is ignored), due after the delay;
    // when due and the brain is not in combat it goes to the target's
    // vision record, then it is gone either way.
    void RegisterDelayedVisualEvent(unsigned int uTarget, Tolva_Vector_3 const& rxPosition, float fDelay);
    bool HasDelayedVisualEvent() const { return m_bDelayedVisualEvent; }
    // Within artillery range: at most the alert maximum vision acquire
    // range, and at least 35 m.
    bool IsWithinArtilleryRange(float fDistanceSq) const;
    // A target that is an AI actor starts the combat-against-AI reaction; a
    // player target stops it.
    void CheckCombatAgainstOtherAI();

    // Sends reaction event uEvent to the brain's own owner (message 0x8036
    // through the brains' queue, so it arrives through HandleMessage).
    bool TriggerReaction(unsigned int uEvent);
    // Message 0x8036 {event, no force} queued to that guid from itself
    // (any thread); false when the queue is full.
    static bool QueueTriggerReaction(unsigned int uGuid, unsigned int uEvent);
    // The same record for a rousing that may move an investigation: sent by
    // uInvestigator (its sender word), the target in its third word and
    // its flag set. The flush does not send it: it hands it to vision's
    // neighbours on the main thread (ZT_Knowledge_VisionNeighbours::
    // DeliverRousing), which see whether the brain took the reaction.
    static bool QueueRousingReaction(unsigned int uGuid, unsigned int uInvestigator, unsigned int uEvent, unsigned int uTargetGuid);
    // The close-combat and artillery checks of the per-frame update.
    void CheckCloseCombatReaction();
    void CheckArtillery();
    // Whether the facts make the brain react to close combat, given its
    // known last-known-position state of the target and a propagating timer.
    static bool ShouldReactToCloseCombat(Kovo_Project_BrainNeighbours::CombatFacts const& rxFacts, unsigned int uKnownState,
                                         bool bPropagating);
    static constexpr unsigned int kuCloseCombatEvent = 0x255482ECu;
    static constexpr unsigned int kuRadioEvent = 0x9A7E20FFu;
    static constexpr unsigned int kuVehicleThreatReaction = 0xE634FA98u;
    void CheckRadio();
    // The vehicle-actor collision job's threat: guids, position, distance
    // along the vehicle's path; a pending one starts its reaction next frame.
    void SetVehicleThreat(unsigned int uVehicle, unsigned int uSpline, Tolva_Vector_3 const& rxAt, float fDistance, bool bPending);
    bool IsVehicleThreatPending() const { return m_bVehicleThreatPending; }
    unsigned int GetVehicleThreatGuid() const { return m_auVehicleThreat[0]; }
    unsigned int GetVehicleThreatSpline() const { return m_auVehicleThreat[1]; }
    Tolva_Vector_3 GetVehicleThreatPosition() const
    {
        return Tolva_Vector_3(m_afVehicleThreatPosition[0], m_afVehicleThreatPosition[1], m_afVehicleThreatPosition[2]);
    }
    float GetVehicleThreatDistance() const { return m_fVehicleThreatDistance; }
    static constexpr unsigned int kuArtilleryEvent = 0x7DE4DA5Au;

    // Whether a threat in that obstacle-traversal state counts as on a
    // ledge: states 1, 2, 3 and 5, and every state above 12.
    static bool IsThreatOnLedge(int iTraversalState);
    // Close-combat reach, squared metres: 625 sniper (enemy type 1), 225
    // enemy type 4, else 2500 with a category-5 item and 1225 without.
    static float GetCloseCombatDistanceSq(unsigned int uEnemyType, bool bHasCategory5Item);

    // ---- Aim, look and movement (Kovo_Project_Brain_Directions.cpp) ----
    // Which request wins: nothing over context 1000, only 1000 over 1001,
    // 1000 and 1001 over every other; 5 and 6 only over 0, 1, 5 and 6; the
    // rest as the framework ranks them.
    static bool IsPosAndOriContextHigherPriority(unsigned int uCurrent, unsigned int uNew);
    // Near-zero vectors are ignored; a non-finite one too. While the proxy
    // record has the look-override flag (as the per-frame update last read
    // it) a request is stored as given, unranked.
    void SetLookDirection(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams) override;
    Tolva_Vector_3 const& GetBrainLookDirection() const { return m_xLookDirection; }
    Tolva_Vector_3 const& GetBrainAimDirection() const { return m_xAimDirection; }
    // The desired movement direction, normalised unless already unit
    // length within 1e-5; a zero or non-finite one keeps the last.
    void SetMovementDirection(Tolva_Vector_3 const& rxDirection);
    Tolva_Vector_3 const& GetDesiredMovementDirection() const { return m_xDesiredMovementDirection; }
    Tolva_Vector_3 const& GetCurrentMovementDirection() const { return m_xMovementDirection; }
    // Both movement directions at once (a forced one, or a reset to the
    // actor's forward); zero or non-finite keeps the last.
    void ForceMovementDirection(Tolva_Vector_3 const& rxDirection);
    float GetTurnRate() const { return m_fTurnRate; }
    void SetTurnRate(float fRadiansPerSecond) { m_fTurnRate = fRadiansPerSecond; }
    unsigned int GetVelocityContextPriority() const { return m_uVelocityContext; }
    static constexpr float kfDefaultTurnRate = 125.66f;
    static constexpr float kfAcceptableAimOffset = 0.9781476f; // cos 12 degrees
    static float GetAcceptableAimOffset() { return kfAcceptableAimOffset; }

    // What the aim update reads of the actor's client half.
    struct AimFacts
    {
        bool bClient = false;            // a client actor exists
        int iAimUsage = 0;               // its deciding aim usage
        Tolva_Vector_3 xBodyForward;     // its current orientation's forward axis
        float fAimAngularVelocity = 0.0f; // radians per second
    };
    // Aim usage 1: the look direction turns with the body, then toward the
    // body forward by at most the angular velocity times the step, and that
    // is the aim; otherwise the aim is the look direction.
    void UpdateAimDirection(AimFacts const& rxFacts, float fTimeStep);
    // The direction turned toward another by at most fMaxAngle radians
    // (the other itself when it is within reach).
    static Tolva_Vector_3 TurnTowards(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fMaxAngle);

    // What the movement update reads of the actor.
    struct MovementFacts
    {
        int iSpeedValue = 0;
        bool bPlaysSequence = false;
        bool bCarriesWounded = false;
        Tolva_Matrix_3x3 xOrientation;   // the actor's (its forward axis is column 2)
        float fLookAhead = 2.0f;
    };
    // At speed value 2 without a sequence the heading turns toward the
    // desired one by at most E x turn rate x step; else it takes it at once.
    void UpdateMovementDirection(MovementFacts const& rxFacts, float fTimeStep);
    // E: 2 for a carrier of a wounded actor, else max(1, 2 / look-ahead);
    // a look-ahead of 0 or less gives 2.
    static float MovementTurnFactor(bool bCarriesWounded, float fLookAhead);
    // The look-ahead distance: 2.0 with a path compare mode of 0; 1.0 when
    // the animation alert state is 0 or 4 at speed value 1; else the stored
    // value when the owner reports an animation velocity, else 2.0.
    using Kovo_Brain::GetLookAheadDistance;
    float GetLookAheadDistance(int iCompareMode, int iSpeedValue) const;
    void SetLookAheadValue(float fValue) { m_fLookAheadValue = fValue; }
    // Whether a position lies in one of the two turning circles beside the
    // actor (radius speed / turn rate; never with a zero turn rate).
    static bool WillOrbitPosition(Tolva_Vector_3 const& rxActor, Tolva_Vector_3 const& rxMovement, float fSpeed, float fTurnRate,
                                  Tolva_Vector_3 const& rxPosition);
    // The pitch of the path ahead (radians; 0 on the flat or without a path).
    float GetPitchLookAhead() const { return m_fPitchLookAhead; }
    void SetPitchLookAhead(float fAngle) { m_fPitchLookAhead = std::isfinite(fAngle) ? fAngle : 0.0f; }
    // The point ahead on the path the pitch is taken at: 0.3 m up to speed
    // value 1, 1.2 m faster.
    static float PitchLookAheadDistance(int iSpeedValue) { return iSpeedValue <= 1 ? 0.3f : 1.2f; }
    // Each threaded update of an AI actor: while the movement behaviour
    // follows a path, the pitch from the actor to the walkable surface
    // (face flag 0x10) nearest the point that far along the path; else 0.
    void UpdateLookAheadForPitch(ZT_ServerEntity_Actor const& rxActor);
    // The pitch from rxFrom to the surface nearest rxAhead, searched in the
    // box of the test params' query half size around rxAhead (this brain's
    // environment cache refilled over it); 0 with no surface in it.
    void UpdatePitchOverSurface(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxAhead);
    // The point of a cached face carrying a flag of uFlags nearest rxPoint
    // (false: none nearer than 1e30).
    static bool FindNearestFlaggedSurfacePoint(Tolva_Physics_EnvironmentCache const& rxCache, Tolva_Vector_3 const& rxPoint,
                                               unsigned int uFlags, Tolva_Vector_3& rxNearest);
    // The angle between the horizontal and the direction to the point:
    // positive up the slope, negative down it (the world's up is -y); 0
    // straight above or below, or for a non-finite point.
    static float PitchToPoint(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxPoint);
    static constexpr unsigned int kuPitchSurfaceFlag = 0x10u;
    static unsigned int GetNumPitchUpdates();
    static void Test_ResetPitchUpdates();

    // Stops and starts. The path the stop may slide along: its points from
    // the actor on (null or fewer than two: no path).
    struct StopPath
    {
        Tolva_Vector_3 const* pxPoints = nullptr;
        unsigned int uNumPoints = 0;
        float fPathLength = 0.0f;     // the whole path's length
        float fPathLeft = 0.0f;       // what is left of it
        bool bCoverPoint = false;     // the cover peek state has a cover point
    };
    // Speed 2 toward a cover point within the slide distance + 0.5 that
    // can slide: the slide distance (and the slide request is set). Else
    // stance 0: 1.5 / 1.0, stance 2: 2.0 / 0.385 for speeds 2 / 1; else 1.0.
    float GetStoppingDistance(int iMovementSpeed, int iStance, StopPath const* pxPath);
    // A path of at least 10 whose first segment, and each later one nearly
    // parallel to it (dot at least 0.95), add up to the distance.
    static bool CanSlideStop(StopPath const& rxPath, float fDistance);
    bool IsSlideStopRequested() const { return m_bSlideStopRequested; }
    // Queue the movement transition (message 230, kind 129) to the owner;
    // false (nothing queued) while it grabs something (grab guid not 999)
    // or when the queue is full.
    static constexpr unsigned int kuStartSequence = 0x96625E49u;
    static constexpr unsigned int kuStopSequence = 0x1DA0153Bu;
    bool SendStartMessage(float fSpeedValue, int iMovementSpeed, unsigned int uGrabGuid, Tolva_Vector_3 const& rxPosition,
                          Tolva_Matrix_3x3 const& rxOrientation);
    bool SendStopMessage(float fSpeedValue, int iMovementSpeed, unsigned int uGrabGuid, Tolva_Vector_3 const& rxActorPosition,
                         Tolva_Vector_3 const& rxPosition, Tolva_Quat const& rxOrientation);
    bool HasMovementTransitionStarted() const { return m_bMovementTransitionStarted; }
    // The start transition began playing (or will not): no longer pending.
    void ClearMovementTransitionStarted() { m_bMovementTransitionStarted = false; }
    static unsigned int GetNumMovementMessagesQueued();
    // The queued-message flush notes each layer request it sends; the start
    // and stop transitions among them are counted.
    static void NoteLayerRequestSent(unsigned int uSequence);
    static unsigned int GetNumMovementTransitionsSent();
    static void Test_ResetMovementTransitionsSent();

    // The actor's aim from its client half, then the movement direction,
    // both sent to the actor: each threaded update of an AI actor's brain.
    void UpdateActorAim(ZT_ServerEntity_Actor& rxActor, float fTimeStep);
    static unsigned int GetNumActorAimUpdates();
    // The movement and look directions back to the actor's forward.
    void ResetMovementToActor(ZT_ServerEntity_Actor& rxActor);

    // ---- Look position, orientation and velocity forms, dressing
    // (Kovo_Project_Brain_Look.cpp) ----
    // The eye a look position is seen from: the record's primary marker
    // while the actor aims (aiming states 1 to 3), else its eyes viewpoint
    // when active, else the first active of the other two (the eyes
    // viewpoint's position when none is); without a record the owner's
    // position.
    static Tolva_Vector_3 ChooseEyePoint(ZT_ProxyEntityData const* pxRecord, bool bAiming, Tolva_Vector_3 const& rxOwnerPosition);
    // Whether the look starts from the aim marker: the actor's equipment in
    // aiming states 1 to 3 while the binoculars bit of its second flag word
    // is clear (through binoculars it looks from its eyes).
    static bool IsAimingForLook(unsigned int uAimingState, unsigned int uActorFlags2);
    // The direction from the eye to the position, accepted as a look
    // direction is; a position at the eye changes nothing.
    void SetLookPosition(Tolva_Vector_3 const& rxPosition, SetParams const& rxParams) override;
    // An upright orientation facing the aim direction.
    void GetOrientation(Tolva_Matrix_3x3& rxOrientation) const override;
    // Context 2 flattens the forward axis first (a vertical one is dropped);
    // the framework's set follows.
    void SetOrientation(Tolva_Matrix_3x3 const& rxOrientation, SetParams const& rxParams) override;
    // A facing request: the look direction (and, forced, the aim) takes it.
    void SetOrientation(Tolva_Vector_3 const& rxDirection, SetParams const& rxParams);
    void TeleportTo(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, bool bFlag) override;
    // The actor's orientation forced on the brain; look and aim face its forward.
    void ResetOrientationToActorOrientation();
    // The owner's animation velocity turned by the brain's orientation
    // (zero without one).
    void GetVelocity(Tolva_Vector_3& rxVelocity) const;
    // Ranked on the velocity context; forced, the direction is the movement
    // direction at once, else the desired one.
    void SetVelocity(Tolva_Vector_3 const& rxVelocity, SetParams const& rxParams) override;
    // Straight to the owner.
    void ForceVelocity(Tolva_Vector_3 const& rxVelocity);
    // Looking steeply up (the view's horizontal part below cos 0.656059 of
    // it) with the horizontal look direction within the acceptable aim
    // offset of the view's: the aim can go no higher.
    static bool HaveHitMaxAimingAngle(Tolva_Matrix_3x3 const& rxEyes, Tolva_Vector_3 const& rxLookDirection);
    bool HaveHitMaxAimingAngle() const;
    // The signed horizontal angle (radians, -pi..pi) from a facing to a
    // direction: positive turning from forward (+z) toward right (+x).
    static float SignedHorizontalAngle(Tolva_Vector_3 const& rxFacing, Tolva_Vector_3 const& rxDirection);
    // The behaviour-dressing angle toward what the actor attends to (its
    // investigation, a player AI sees, its best threat, else the last sound
    // it heard; 0 with none), kept and sent to the client half (0x813E).
    void SetSequenceSpecificData();
    static constexpr unsigned int kuMessageDressingAngle = 0x813E;
    // A sequence played is remembered and overrides the knowledge settings;
    // a stop clears the overrides and sends the dressing angle first.
    void PlayAnimSequence(unsigned int uSequenceHash, int iOption) override;
    void StopAnimSequence() override;
    unsigned int GetLastAnimSequence() const { return m_uLastAnimSequence; }
    bool SetAndSendAIBehaviourDressingAngleToClient(float fAngle);
    float GetDressingAngle() const { return m_fDressingAngle; }
    // What the dressing flinch reads of the actor.
    struct FlinchFacts
    {
        bool bBlocked = false;           // carried, carrying a wounded actor, flinching, dead or on a ladder
        bool bMovingOffState1 = false;   // moving along a path in a state other than 1
        bool bPlaysStopSequence = false; // playing the stop sequence 0x1DA0153B
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing;
    };
    static constexpr float kfFlinchRange = 4.0f;
    static constexpr int kiFlinchDressing = 22;
    // Whether a source that near makes the actor flinch; the angle the
    // flinch turns (toward the direction) when it does.
    static bool ShouldFlinch(FlinchFacts const& rxFacts, Tolva_Vector_3 const& rxSource, Tolva_Vector_3 const& rxDirection, float& rfAngle);
    // Plays dressing animation 22 on the actor when it should flinch.
    bool AttemptBehaviourDressingFlinchReaction(Tolva_Vector_3 const& rxSource, Tolva_Vector_3 const& rxDirection);

    // ---- Threats and combat queries (Kovo_Project_Brain_Threats.cpp) ----
    // 999 stands for the brain's own threat in these: the squad's, else
    // the knowledge system's best target (999 without knowledge).
    unsigned int GetSquadBestThreatGuid() const;
    unsigned int GetBestThreatGuid(bool bPreferOwn) const;
    unsigned int ResolveThreat(unsigned int uGuid) const;
    bool TargetIsAIActor(unsigned int uGuid) const;
    bool CanSee(unsigned int uGuid, float fTime) const;
    bool CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override;
    bool IsAwareOf(unsigned int uGuid, float fTime) const;
    bool HasSeenThreatRecently(unsigned int uGuid, float fTime) const;
    // Timer types: 0 rousing, 1 acquiring, 2 re-acquiring, 3 propagating;
    // 999 asks every target's record.
    bool CheckVisionSystemHasTimer(unsigned int uGuid, unsigned int uTimerType) const;
    bool IsRousing(unsigned int uGuid) const { return CheckVisionSystemHasTimer(uGuid, 0); }
    bool IsAcquiring(unsigned int uGuid) const { return CheckVisionSystemHasTimer(uGuid, 1); }
    bool IsReAcquiring(unsigned int uGuid) const { return CheckVisionSystemHasTimer(uGuid, 2); }
    bool IsPropagating(unsigned int uGuid) const { return CheckVisionSystemHasTimer(uGuid, 3); }
    bool IsInCombat(unsigned int uGuid) const;
    // No other living, active actor's actor brain is in combat.
    bool IsLastAIInCombat() const;
    bool ShouldSniperReactToLastThreat() const;
    // What the grenade checks read of the brain's inventory and equipment.
    struct GrenadeFacts
    {
        bool bInventoryAndEquipment = false;
        bool bHasCategory15Item = false;
        bool bThrowing = false;
        Tolva_Vector_3 xOwnPosition;
    };
    static constexpr float kfGrenadeAwareWindow = 35.0f;
    static constexpr float kfGrenadeRangeSq = 400.0f;
    static constexpr float kfGrenadeSafetySq = 144.0f;
    bool CanThrowGrenade(GrenadeFacts const& rxFacts) const;
    // The same over the owner's master equipment and inventory.
    bool CanThrowGrenade() const;
    // The owner actor's equipment and inventory where the owner is
    // authoritative; null otherwise.
    ZT_Equipment_Interface* GetMasterEquipment() const;
    ZT_Inventory_Interface* GetMasterInventory() const;
    // Set while a grenade reaction runs: the throw and the reload may then
    // be cut short, and a throw does not draw the weapon again.
    void SetReactingToGrenade(bool bReacting) { m_bReactingToGrenade = bReacting; }
    bool IsReactingToGrenade() const { return m_bReactingToGrenade; }
    // Step 1 of the throw's safety: a friend (living, the thrower's
    // allegiance; not an idle vehicle) within 12 m of the target.
    static bool IsFriendTooCloseToThrow(Tolva_Vector_3 const& rxTarget, Tolva_Vector_3 const* pxFriends, unsigned int uNumFriends);
    // Step 3: the throw starts half a right and half a forward from the
    // chest, 0.5 m lower; the apex is midway, raised by the apex height. A
    // blocked rise is unsafe; a clear fall safe; a blocked fall safe only
    // with the target below 2 m over the hit and within 3 m of it across.
    static Tolva_Vector_3 GetThrowStart(Tolva_Vector_3 const& rxChest, Tolva_Matrix_3x3 const& rxOrientation);
    static constexpr float kfDefaultApexHeight = 50.0f;
    static bool IsThrowArcSafe(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxTarget, float fApexHeight);
    // The three steps from the brain's proxy record: living friends of its
    // allegiance in the proxy table (no vehicle is collected yet), active
    // objective markers near the target and the arc with the throwable's
    // apex height (both through the neighbours). Unsafe without a record.
    bool IsThrowSafe(Tolva_Vector_3 const& rxTarget) const;
    // A gamescene node kind the actor may use: 0x179D2E51 never,
    // 0xCD466BCE only officers (enemy type 2).
    static bool IsNodeKindAllowed(unsigned int uKind, unsigned int uEnemyType);
    // A gamescene node's conditions, in two passes: the required ones, then
    // the others. Type 1 matches the animation alert state, 4 the client
    // actor's item-category property (0x30F4E5D2), 5 the node-matching hash,
    // 6 the owner's guid; within a pass each type present needs one matching
    // entry. The required pass must hold; the other decides only with
    // bGuidOnly clear or a guid condition met.
    bool MatchesConditionAndCriteria(ZT_ServerNode_GS2Node const& rxNode, bool bGuidOnly, bool bUnused) const;
    // Whether the actor may use a gamescene node: it must be available to
    // the actor and the actor's squad must have a goal; its kind must be
    // allowed for the actor's enemy type and a plain node (class 80) must be
    // flagged usable by the AI. Once the goal's volume holds the node and
    // has as many active entry patrol nodes as the squad's strength, a node
    // not so flagged is refused. Then its conditions decide.
    bool CanUseGS2Node(ZT_ServerNode_GS2Node const* pxNode, bool bGuidOnly) const;
    // While on a gamescene: the gamescene-node behaviour (type 7) below the
    // top tree's gamescene-actor behaviour (type 6, the root or below it);
    // null otherwise.
    Kovo_Behaviour* FindGamesceneNodeBehaviour() const;
    // Set while the character is busy on a gamescene: attractors pass it by.
    unsigned char GetGamesceneBusy() const { return m_ucGamesceneBusy; }
    void SetGamesceneBusy(unsigned char ucBusy) { m_ucGamesceneBusy = ucBusy; }
    unsigned int GetNodeMatchingHash() const { return m_uNodeMatchingHash; }
    void SetNodeMatchingHash(unsigned int uHash) { m_uNodeMatchingHash = uHash; }
    // Where a patrol was when a reaction interrupted it, the attractor the
    // patrol uses, and the officer being saluted (999 none) with the times
    // of the recent salutes (officer guid, local scaled time).
    struct PatrolMemory
    {
        int iSavedState = 0;
        unsigned int uSavedNode = 999;
        bool bSavedOnSpline = false;
        bool bUsingAttractor = false;
        unsigned int uSalutePartner = 999;
        std::vector<std::pair<unsigned int, float>> axSalutes;
    };
    PatrolMemory& GetPatrolMemory() { return m_xPatrolMemory; }
    PatrolMemory const& GetPatrolMemory() const { return m_xPatrolMemory; }
    // The officer was saluted by this brain less than fSeconds ago.
    bool HasSalutedRecently(unsigned int uOfficer, float fNow, float fSeconds) const;
    // Forgets the partner; bRecord notes the salute's time for HasSalutedRecently.
    void ClearSalutePartner(bool bRecord, float fNow);
    // The danger zone the actor was told to leave (999 none): written by the
    // zone while it clears its area, read by the clear-area action.
    void SetDangerZoneGuid(unsigned int uGuid) { m_uDangerZoneGuid = uGuid; }
    unsigned int GetDangerZoneGuid() const { return m_uDangerZoneGuid; }
    static bool ShouldStandToFire(unsigned int uEnemyType, int iSlot);
    static bool RequiresReloadSoon(unsigned int uEnemyType, int iAmmunition);
    // The master equipment's current item is nearly empty (the rule above
    // over the actor's enemy type and the item's ammunition); false without
    // an actor or a current item.
    bool RequiresReloadSoon() const;
    static constexpr float kfIndoorsRayLength = 50.0f;
    // A ray straight up from the position hits the environment within 50 m.
    static bool IsPositionIndoors(Tolva_Vector_3 const& rxPosition);
    // The knowledge's line-of-sight agent for the target: its shooting
    // target when valid, else whether the brain sees the target now; false
    // without knowledge or an agent.
    bool HasValidFiringLOSTo(unsigned int uGuid) const;
    // The squad's best-threat position under the squad-threat conditions
    // (zero otherwise). The best-threat position: with bPreferOwn the
    // knowledge's best position, else the squad's, each falling back on the
    // other; while still zero, the survival target's, the knowledge's after
    // a recompute, then (several players) the nearest tracked player's
    // sighting.
    Tolva_Vector_3 GetSquadBestThreatPosition() const;
    Tolva_Vector_3 GetBestThreatPosition(bool bPreferOwn);
    // The best-threat position another brain's threaded update reads (a
    // search light's of its operator): the squad's, else the knowledge's
    // best position as it stood before the brains' threaded update (this
    // brain's own rewrites it meanwhile), then the survival target's and
    // the tracked player's sighting; it never recomputes the knowledge.
    Tolva_Vector_3 GetBestThreatPositionForOtherBrains() const;
    using WeaponReach = Kovo_Project_Brain_WeaponReach;
    static bool IsWithinReach(WeaponReach const& rxReach, Tolva_Vector_3 const& rxOwn, Tolva_Vector_3 const& rxTarget);
    // False for 999; true for an AI actor target or a weapon without a
    // range limit; else whether the target (the best-threat position for
    // the brain's own threat, else this brain's sighting of it: false
    // without one) is within reach.
    bool TargetIsInRange(unsigned int uGuid, int iSlot);
    // A known state, an AI actor target or a propagating timer on it; then
    // in range of slot 7 and a valid firing line.
    bool CanFireAtTarget(unsigned int uGuid);
    using AimedAtFacts = Kovo_Project_Brain_AimedAtFacts;
    // The line from the camera (toward the impact when there is one) of
    // twice the camera's distance to the lowered own position; within the
    // range, aimed at when it passes within 3 m of that position.
    static bool IsAimedAt(AimedAtFacts const& rxFacts);
    bool IsBeingAimedAtByThreat(unsigned int uGuid) const;
    // Where to look for a target, from the eye (the primary marker while
    // aiming at a target more than 2 m away): toward the line-of-sight
    // agent's shooting target when it has one; with no known state and no
    // propagating timer the actor's forward (false); else the cover point's
    // forward when at one facing the best threat, toward this
    // brain's sighting within 15 m, else toward the best-threat position.
    bool GetAppropriateLookDirectionForTarget(unsigned int uGuid, Tolva_Vector_3& rxDirection);
    // The pause between bursts at a distance: the pause graph at distance /
    // scale (clamped to 0..1) when set, else the blueprint's minimum and maximum.
    void GetBurstFireMinAndMaxPause(float& rfMin, float& rfMax, float fDistance) const;
    // Damage from an attacker (a turret stands for its user): the
    // attacker's knowledge is promoted to vision for this brain at its
    // position (nothing for an attacker without a proxy record).
    void RegisterDamage(unsigned int uAttackerGuid);
    // The full form, with the number of hits the damage made: the
    // attacker's last-known-position record takes a damage detection (the
    // settings' damage-taken alert ratio; their triangulation at
    // (distance + 0.1) / damage-taken range, 0 for more than one hit; due
    // after the hit propagation time) and this actor hears the attacker
    // (sound 0x10006). False, nothing done, without the attacker's vision
    // record, proxy record or a knowledge system.
    static constexpr unsigned int kuDamageSoundType = 0x10006;
    bool RegisterDamage(unsigned int uAttackerGuid, unsigned int uHitCount);
    // The turret to mount: setting one clears both dismount requests; a
    // dismount request (with a turret set) forgets it and sets both.
    void SetTurretToMountGuid(unsigned int uGuid, bool bMount);
    void RequestDismountTurret();
    bool ShouldDismountTurret() const { return m_abDismountRequests[0] || m_abDismountRequests[1]; }
    // The two dismount flags: requested (raised by RequestDismountTurret)
    // and under way (the dismount action's move runs).
    void SetDismountRequested(bool bRequested) { m_abDismountRequests[0] = bRequested; }
    void SetDismountUnderWay(bool bUnderWay) { m_abDismountRequests[1] = bUnderWay; }
    bool IsDismountRequested() const { return m_abDismountRequests[0]; }
    bool IsDismountUnderWay() const { return m_abDismountRequests[1]; }
    unsigned int GetTurretToMountGuid() const { return m_uTurretToMount; }
    bool IsMountingTurret() const { return m_bMountTurret; }
    bool UseTurretBehaviour() const { return m_bUseTurretBehaviour; }
    // The turret behaviour is used while the turret exists and is free,
    // mounted or manned by this actor; a turret that is none of these is
    // forgotten (and 999 clears the flag).
    void UpdateShouldUseTurretBehaviour();
    // The turret's position (zero without one); 1.5 m behind it; where its
    // idle aim rests: 25 m out along its facing turned by a yaw within half
    // its traverse (at most 45 degrees) from the brain's own generator,
    // 1.2 m lower (without a turret, 25 m along the look from the brain).
    Tolva_Vector_3 GetTurretToMountPosition() const;
    Tolva_Vector_3 GetTurretToMountApproachPosition() const;
    Tolva_Vector_3 GetTurretIdleAimPosition();
    // The sniper point this brain holds (999 none): a change frees the old
    // point and occupies the new one. The check forgets (and frees) the
    // point once the owner is more than 1 m from it. At a sniper point while
    // both the current and the previous point are set.
    void SetCurrentSniperPointGuid(unsigned int uGuid);
    void VerifyAtCurrentSniperPoint();
    bool IsAtSniperPoint() const { return m_uCurrentSniperPoint != 999u && m_uPreviousSniperPoint != 999u; }
    unsigned int GetCurrentSniperPointGuid() const { return m_uCurrentSniperPoint; }
    unsigned int GetPreviousSniperPointGuid() const { return m_uPreviousSniperPoint; }
    // Gamescene nodes this brain holds locked: set only while on a
    // gamescene (newest first); a clear drops the first of that guid.
    void SetLockedNode(unsigned int uGuid);
    void ClearLockedNode(unsigned int uGuid);
    bool HoldsLockedNode(unsigned int uGuid) const;
    unsigned int GetNumLockedNodes() const { return static_cast<unsigned int>(m_auLockedNodes.size()); }
    std::vector<unsigned int> const& GetLockedNodes() const { return m_auLockedNodes; }

    // ---- The brain's record (Kovo_Project_Brain_Record.cpp) ----
    // Version 52: the running reactions, the framework's record, the
    // blackboard, the sniper, alert and known-state data, the turret to
    // mount, the current tree, the knowledge, the locked nodes, the static
    // behaviours, the delayed visual event, the cover peek helper, the
    // patrol, vehicle-threat and salute memories, the follow flags and the
    // tactical route, (version 53) where the knowledge update stands in its
    // period and (version 54) its slot in the knowledge scheduler (i32, -1
    // for none), which the resumed brain takes again when it is free, so the
    // knowledge updates run in the saved order, and (version 55) the look
    // direction its behaviours last asked for (three floats), which the
    // actor's aim takes up at its next update, and the body forward its
    // aim's turn back to the body last followed (a byte, 1 when there is
    // one, then three floats), so a resumed brain aims on where the saved
    // one was going to. Versions 1 to 54 read the fields each had (a brain
    // of one before 55 looks along its actor's aim); a version of 0 or above
    // 55 reads nothing past its version word. A record cut short, holding
    // counts past its bytes, a knowledge update time or a slot out of range,
    // a look or body forward not of unit length or not finite, or a flag
    // other than 0 or 1 is refused with a console line.
    static constexpr unsigned int kuBrainRecordVersion = 55;
    // Set, the record keeps no tree: the current tree is written as 0.
    static constexpr unsigned char kucFlagNoTreeInRecord = 0x40;
    void SetNoTreeInRecord(bool bSet)
    {
        m_ucBrainFlags = static_cast<unsigned char>(bSet ? (m_ucBrainFlags | kucFlagNoTreeInRecord) : (m_ucBrainFlags & ~kucFlagNoTreeInRecord));
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    // The record's own fields: the mode value (2 after blueprint
    // initialisation), the physics object type re-applied after loading
    // (-1 none), the four stored values and the charge switch.
    unsigned int GetModeValue() const { return m_uModeValue; }
    int GetPendingPhysicsObjectType() const { return m_iPendingPhysicsObjectType; }
    // Every push and pop of the owner's physics type comes through here: the
    // type now on top is kept for saving (-1 once the stack is empty).
    void SetOwnerPhysicsObjectType(int iType) override;
    struct StoredValues
    {
        unsigned int uFirst = 0;
        unsigned int uSecond = 0;
        float fThird = 0.0f;
        float fFourth = 0.0f;
    };
    StoredValues& GetStoredValues() { return m_xStoredValues; }
    StoredValues const& GetStoredValues() const { return m_xStoredValues; }
    void SetChargeAllowed(bool bAllowed) { m_bChargeAllowed = bAllowed; }
    bool IsChargeAllowed() const { return m_bChargeAllowed; }
    std::map<unsigned int, unsigned int> const& GetKnownLKPStates() const { return m_xKnownLKPStates; }
    void SetAlertState(unsigned int uState) { m_uAlertState = uState; }
    float GetDelayedVisualEventDue() const { return m_fDelayedVisualDue; }
    unsigned int GetDelayedVisualEventTarget() const { return m_uDelayedVisualTarget; }
    // The decorators whose records the brain answers with while they run:
    // each slot holds the one activated last, and any deactivation empties
    // it (a node that dies still named empties it too). Speed falls back on
    // the nearest speed decorator above the asking node, path finding on the
    // nearest modify-path-find one, traversal on the nearest 3002 ancestor.
    enum DecoratorSlot : unsigned int
    {
        kuSlotPathFind,
        kuSlotTraversal,
        kuSlotSpeed,
        kuNumDecoratorSlots
    };
    void SetDecoratorSlot(DecoratorSlot eSlot, Kovo_Behaviour const* pxNode) { m_apxDecoratorSlots[eSlot] = pxNode; }
    Kovo_Behaviour const* GetDecoratorSlot(DecoratorSlot eSlot) const { return m_apxDecoratorSlots[eSlot]; }
    void ForgetDecorator(Kovo_Behaviour const* pxNode)
    {
        for (Kovo_Behaviour const*& rpxSlot : m_apxDecoratorSlots)
            if (rpxSlot == pxNode)
                rpxSlot = nullptr;
    }
    float GetDesiredMovementSpeedFraction(Kovo_Behaviour const* pxBehaviour) const override;
    Kovo_BehaviourParams const* GetModifyPathFindParams(Kovo_Behaviour const* pxBehaviour) const override;
    Kovo_BehaviourParams const* GetModifyTraversalParams(Kovo_Behaviour const* pxBehaviour) const;
    // The fidget override the decorators set (0xFFFFFFFF: none).
    static constexpr unsigned int kuNoFidgetOverride = 0xFFFFFFFFu;
    void SetFidgetOverride(unsigned int uHash) { m_uFidgetOverride = uHash; }
    unsigned int GetFidgetOverride() const { return m_uFidgetOverride; }
    // What the soldier says: its bark voice (14: none chosen yet), the local
    // scaled time an unforced voice swap counts from, and its conversation
    // role identifier (0: none).
    unsigned int GetVoice() const { return m_uVoice; }
    void SetVoice(unsigned int uVoice) { m_uVoice = uVoice; }
    float GetVoiceTime() const { return m_fVoiceTime; }
    void SetVoiceTime(float fTime) { m_fVoiceTime = fTime; }
    unsigned int GetConversationRole() const { return m_uConversationRole; }
    void SetConversationRole(unsigned int uRole) { m_uConversationRole = uRole; }
    // The collision avoider: kept current by the per-frame update (the
    // bodies within 8 m); a vehicle's request to step aside is kept there,
    // one per vehicle.
    void RequestActiveCollisionAvoidance(ZT_CollisionAvoider::AvoidanceData const& rxData);
    ZT_CollisionAvoider_Actor const& GetCollisionAvoider() const { return m_xCollisionAvoider; }


private:
    // The record's reading steps, each for the fields of its versions.
    bool ReadRecordHead(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadRecordSniperAndAlert(Tolva_RecordReader& rxIn, unsigned int v, bool& rbStop);
    bool ReadRecordKnownStates(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadRecordTurretTreeAndKnowledge(Tolva_RecordReader& rxIn);
    bool ReadRecordLockedAndStatic(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadRecordDelayedVisualEvent(Tolva_RecordReader& rxIn);
    bool ReadRecordTail(Tolva_RecordReader& rxIn, unsigned int v);
    bool ReadRecordMemories(Tolva_RecordReader& rxIn, unsigned int v);
    void WriteRecordTail(Tolva_Chunk_Stream& rxStream) const;
    bool ReadRecordKnowledgePhase(Tolva_RecordReader& rxIn);
    bool ReadRecordKnowledgeSlot(Tolva_RecordReader& rxIn);
    bool ReadRecordLook(Tolva_RecordReader& rxIn);
    // Lets go of the knowledge scheduler's slot held for the read brain.
    void ReleaseReadKnowledgeSlot();
    static void KnowledgeUpdateCallback(void* pBrain, float fTimeStep);
    // The owner interface's answer (true without an owner).
    bool OwnerAllowsBehaviourUpdates() const;
    void ApplyPendingTree();
    // What the collision avoider reads of this brain: its place and its
    // actor's physics object.
    class AvoiderOwner final : public ZT_CollisionAvoider_Actor::Owner
    {
    public:
        explicit AvoiderOwner(Kovo_Project_Brain const* pxBrain) : m_pxBrain(pxBrain) {}
        Tolva_Vector_3 GetPosition() const override;
        bool GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const override;

    private:
        Kovo_Project_Brain const* m_pxBrain;
    };
    void UpdateCollisionAvoider(float fTimeStep);

    ZT_Knowledge_System_Actor* m_pxKnowledge = nullptr;
    // The knowledge's best position set aside before the threaded update.
    Tolva_Vector_3 m_xBestPositionBeforeThreadedUpdate;
    int m_iKnowledgeHandle = -1;
    // The knowledge update's phase a record brought, taken up on resuming.
    struct ReadKnowledgePhase
    {
        float fSinceLast = 0.0f;
        bool bRequested = false;
        bool bRead = false;
        int iSlot = -1;   // version 54: the knowledge update's scheduler slot
    };
    ReadKnowledgePhase m_xReadKnowledgePhase;
    // The look direction a record brought (version 55), taken up on resuming.
    struct ReadLook
    {
        Tolva_Vector_3 xLook{0.0f, 0.0f, 1.0f};
        bool bRead = false;
    };
    ReadLook m_xReadLook;
    unsigned int m_uAlertState = kuAlertPassive;
    bool m_bWasAlerted = false;
    bool m_bStickyAlert = false;
    unsigned char m_ucBrainFlags = kucFlagConstructed;
    std::map<unsigned int, unsigned int> m_xKnownLKPStates;
    Kovo_Behaviour* m_apxStatic[kuNumStaticBehaviours] = {};
    unsigned int m_uNumMisses = 2;
    unsigned int m_uCurrentMisses = 2;
    float m_afSniperValues[3] = {2.0f, 0.0f, 0.0f};
    unsigned int m_uSniperValueWord = 0;
    float m_fBurstPauseMin = 1.0f;
    float m_fBurstPauseMax = 2.0f;
    float m_fPauseGraphDistanceScale = 100.0f;
    unsigned int m_uPauseGraph = 0;
    float m_fFurtherValue = 40.0f;
    unsigned int m_uNodeMatchingHash = 0;
    unsigned char m_ucGamesceneBusy = 0;
    PatrolMemory m_xPatrolMemory;
    bool m_bFollowSwitch = false;
    bool m_bVIPFollower = false;
    float m_fPropagationRadiusShotSq = 6400.0f;
    float m_fPropagationRadiusSq = 1600.0f;
    float m_afStopTuning[5] = {2.0f, 0.385f, 1.5f, 1.0f, 3.0f};
    unsigned int m_uModeValue = 1;
    int m_iPendingPhysicsObjectType = -1;
    StoredValues m_xStoredValues;
    bool m_bChargeAllowed = false;
    unsigned int m_uPendingTree = 0;
    bool m_bPendingPause = false;
    unsigned int m_uTreeOverride = 0;
    unsigned int m_uLastPendingTree = 0;
    unsigned int m_auVehicleThreat[2] = {999, 999};
    float m_afVehicleThreatPosition[3] = {};
    float m_fVehicleThreatDistance = 0.0f;
    bool m_bVehicleThreatPending = false;
    bool m_bShotFired = false;
    bool m_bReactingToGrenade = false;
    bool m_bFiredThisFrame = false;
    unsigned int m_uLookContextPriority = 0;
    bool m_bDelayedVisualEvent = false;
    unsigned int m_uDelayedVisualTarget = 999;
    float m_afDelayedVisualPosition[3] = {};
    float m_fDelayedVisualDue = 0.0f;
    // Directions.
    Tolva_Vector_3 m_xAimDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xLookDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xMovementDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xDesiredMovementDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xPreviousBodyForward{0.0f, 0.0f, 1.0f};
    bool m_bPreviousBodyForwardValid = false;
    float m_fTurnRate = kfDefaultTurnRate;
    unsigned int m_uVelocityContext = 0;
    float m_fDressingAngle = 0.0f;
    bool m_bLookOverride = false;   // the proxy record's look-override flag, read each frame
    unsigned int m_uLastAnimSequence = 0;
    float m_fPitchLookAhead = 0.0f;
    std::unique_ptr<Tolva_Physics_EnvironmentCache> m_pxPitchCache;   // made at the first pitch update
    float m_fLookAheadValue = 2.0f;
    bool m_bSlideStopRequested = false;
    bool m_bMovementTransitionStarted = false;
    std::vector<unsigned int> m_auLockedNodes;
    Kovo_Behaviour const* m_apxDecoratorSlots[kuNumDecoratorSlots] = {};
    unsigned int m_uFidgetOverride = kuNoFidgetOverride;
    unsigned int m_uVoice = 14;
    float m_fVoiceTime = 0.0f;
    unsigned int m_uConversationRole = 0;
    unsigned int m_uDangerZoneGuid = 999;
    unsigned int m_uTurretToMount = 999;
    unsigned int m_uCurrentSniperPoint = 999;
    unsigned int m_uPreviousSniperPoint = 999;
    bool m_bMountTurret = false;
    bool m_abDismountRequests[2] = {false, false};
    bool m_bUseTurretBehaviour = false;
    ZT_AIReactionMap* m_pxReactionMap; // owned; made with the brain
    Tolva_Blackboard* m_pxBlackboard;  // owned; null without the template
    ZT_Behaviour_Helper_CoverPeek* m_pxCoverPeek; // owned; made with the brain
    ZT_TacticalNavData m_xTacticalNavData;
    // The guid slots (guid, user data) and the hash slot (hash, kind)
    // authored trees keep on the brain.
    unsigned int m_auGuidSlots[2] = {999, 999};
    int m_aiGuidSlotData[2] = {};
    unsigned int m_auHashSlot[2] = {};
    // The movement behaviour's own storage (made when first needed).
    void* m_pMovementStorage = nullptr;
    bool m_bMovementStorageInUse = false;
    bool m_abGamescenePathFind[2] = {true, false};
    AvoiderOwner m_xAvoiderOwner{this};
    ZT_CollisionAvoider_Actor m_xCollisionAvoider{&m_xAvoiderOwner};
};
