#pragma once
// ZT_Knowledge_Vision: what the AI knows from sight, kept per target. Every
// entity the AI looks for is registered (counted: two registrations need two
// releases) and gets one of 256 static records holding, per observer, its
// sighting of the target and its detection timer, and the squared distance
// at which each observer started detecting it.
//
//   ZT_Knowledge_Vision::RegisterTarget(uPlayerActor);
//   ZT_Knowledge_Vision* pxRecord = ZT_Knowledge_Vision::Find(uPlayerActor);
//   pxRecord->UpdateSighting(uObserver, xSeenAt, false, false, false, 0.0f);
//   ZT_Knowledge_Vision::UnregisterTarget(uPlayerActor);
//
// The vision test of one observer and one vision type (GatherVisionData)
// works on a plain view of the observer, the target and the observer's
// line-of-sight job, so the worker pass and the tests feed it alike.
//
// The main pass runs each observer's detection timer (rousing, acquiring,
// reacquiring, propagating): it runs down in view by the frame's game-time
// step over a length read at the normalised distance, refills out of view
// after a cool-down, and each stage end is told to the neighbours.
//
// Detections for the target's last known position, propagation to others
// and what the stages tell brains, dialogue and the HUD go through
// ZT_Knowledge_VisionNeighbours until those systems are built
// (docs/ARCHITECTURE.md, the placeholder table).
//
// Save record version 26 (see the .cpp); older versions read.
//
// Threads: the collection is walked under a reader gate (main thread and
// brains' worker updates) and changed behind it on the main thread;
// sightings and timers are written on the main thread only.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>

class Tolva_Chunk_Stream;
class Tolva_ReaderGate;
class Tolva_RecordReader;
class ZT_Knowledge_RelocationData;
class ZT_Knowledge_Vision;
struct ZT_ProxyEntityData;

class ZT_Knowledge_Vision
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxTargets = 256;
    static constexpr unsigned int kuMaxSightings = 256;
    static constexpr unsigned int kuMaxVisionData = 128;
    static constexpr unsigned int kuRecordVersion = 26;
    static constexpr float kfMeleeReach = 1.5f;
    static constexpr float kfLedgeDrop = 0.5f;
    static constexpr float kfBushLKPRadius = 10.0f;
    static constexpr unsigned int kuDetectionCauseSight = 1;
    static constexpr unsigned int kuDetectionCauseAcquiring = 15;

    enum ZT_VISION_TIMER_TYPE : int
    {
        TIMER_ROUSING,
        TIMER_ACQUIRING,
        TIMER_REACQUIRING,
        TIMER_PROPAGATING,
        TIMER_ANY
    };

    struct SightingKnowledge
    {
        unsigned int uPoolIndex = 0;
        Tolva_Vector_3 xPosition;
        float fLastSightingTime = 0.0f;
        float fLastUnaidedSightingTime = 0.0f;
        float fLastHandledTime = 0.0f;
        float fBufferedDueTime = 0.0f;
        float fBufferedSightingTime = 0.0f;
        Tolva_Vector_3 xBufferedPosition;

        bool WasAwareOfTarget(float fWindow) const;
        bool CouldSeeTarget(float fWindow) const;
        void SetBufferedData(Tolva_Vector_3 const& rxPosition, float fSightingTime, float fDueTime);
        bool UpdateBufferedData();
    };

    struct VisionTimer
    {
        float fProgress = 1.0f;
        float fCannotSeeCooldown = 0.0f;
        ZT_VISION_TIMER_TYPE eType = TIMER_ROUSING;
    };

    struct ZT_Vision_Data
    {
        unsigned int uObserverGuid = kuNoGuid;
        bool bRequestAgent = false;
        bool bHasAgent = false;
        bool bCanSee = false;
        bool bViewEnabled = false;
        bool bAutomatic = false;
        bool bReacquireData = false;
        bool bAutomaticPropagates = false;
        float fFacingThreshold = 0.0f;
        float fCombatFacingThreshold = 0.0f;
        float fBearingToLastKnownPosition = 1.0f;
        float fLastKnownPositionDistance = 0.0f;
        float fReacquireMinRange = 0.0f;
        float fReacquireMaxRange = 0.0f;
        float fDistance = 0.0f;
        float fAutomaticRange = 0.0f;
        float fMaxRange = 300.0f;
        float fScaledMaxRange = 300.0f;
        float fVerticalThreshold = 0.0f;
    };

    // What the vision test reads of one observer for one vision type.
    struct ObserverView
    {
        bool bActor = true;          // class 0x8001
        bool bOccupied = false;      // a non-actor observer with its operator in place
        bool bInCombat = false;
        bool bBrainAlert = false;    // alert state 1 or 2 (always for search lights)
        bool bHasTimer = false;      // a vision timer on this target
        unsigned char ucLKPState = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xViewpoint;   // of this type
        Tolva_Vector_3 xViewAxis;    // the viewpoint orientation's z axis
        Tolva_Vector_3 xFirstViewpoint;   // the first active viewpoint, for the height test
        Tolva_Vector_3 xFirstViewAxis;
        // From the settings, for this type.
        float fFacingThreshold = 0.0f;
        float fCombatFacingThreshold = 0.0f;
        float fAutomaticFacingThreshold = 0.0f;
        float fVerticalThreshold = 0.0f;
        float fAutomaticRange = 0.0f;
        float fMaxRange = 300.0f;
        float fAlertAutomaticRange = 0.0f;
        float fAlertMaxRange = 300.0f;
        float fReacquireMinRange = 0.0f;
        float fReacquireMaxRange = 0.0f;
        float fHeightAngleDegrees = 12.5f;
        // The observer's sighting of this target.
        SightingKnowledge const* pxSighting = nullptr;
    };

    struct TargetView
    {
        bool bHidden = false;        // proxy flag bit 2
        bool bOnLedgeState = false;  // its obstacle-traversal state counts as a ledge
        unsigned char ucLKPState = 0;
        bool bTriangulatedLKP = false;   // triangulation ratio 1 with a relocated triangulation above 0
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xChestPosition;
        Tolva_Vector_3 xLastKnownPosition;
    };

    struct AgentView
    {
        bool bLOSPassed = false;     // for this type
        float fDistance = 0.0f;      // for this type
        bool bVisionRestricted = false;
    };

    struct GlobalView
    {
        bool bSurvival = false;
        bool bBushesHideTargets = false;
        float fRecentSightingWindow = 2.0f;
        float fRecentSightingRadius = 2.0f;
        float fNow = 0.0f;
    };

    // The vision test of one observer and type into a fresh entry.
    static void GatherVisionData(ObserverView const& rxObserver, TargetView const& rxTarget, AgentView const& rxAgent,
                                 GlobalView const& rxGlobal, float fScale, ZT_Vision_Data& rxEntry);
    // Merges a type's result into the observer's entry.
    static void SelectBestVisionData(ZT_Vision_Data const& rxNew, ZT_Vision_Data& rxKept);
    // melee x movement x max(vision scale x visibility, floor) capped at 1,
    // x 2.5 (capped at 1) for a sniper in combat holding a category-2 item.
    static float GetDistanceScaleFactor(float fMeleeScale, float fMovementScale, float fAgentVisionScale,
                                        float fTargetVisibility, float fVisibilityFloor, bool bSniperAiming);

    // The frame's passes: the worker pass (one task instance per target
    // fills its record's entries from the proxy snapshot) and the main pass
    // (dead observers' data removed, agents requested, entries handled and
    // cleared). ThreadedUpdateThis is one target's worker share.
    static void ThreadedUpdate();
    static void Update();
    void ThreadedUpdateThis();
    // The proxy build's gate: whether a finished record is a vision observer.
    // It only reads the record (it runs on the workers); the main pass
    // removes what dead observers held.
    static bool ShouldUpdateProxyEntity(ZT_ProxyEntityData const& rxRecord);
    // 3 (the "Vision" blueprint's melee scale) for a target in melee, else 1.
    static float GetMeleeScaleDistance(ZT_ProxyEntityData const& rxTarget);

    // The store.
    // Visual events (ZT_Knowledge_VisualEvents.cpp): something seen happen
    // (a comrade hit, a bullet striking, an explosion, a grenade, TNT)
    // becomes a sound heard by each AI that faces it within its distance and
    // has a clear view, one AI a frame. Kinds: 0 and 1 enemy hit, 2 bullet
    // impact, 3 explosion, 4 large explosion, 5 grenade, 6 TNT. Newest
    // first; not saved.
    struct VisualEventTest;
    static void RegisterVisualEventTest(unsigned int uEventGuid, unsigned int uInstigatorGuid, Tolva_Vector_3 const& rxPosition,
                                        unsigned int uKind);
    static void UpdateVisualEventTests();
    static void ClearVisualEventTests();
    static unsigned int GetNumVisualEventTests();
    static VisualEventTest const* GetVisualEventTest(unsigned int uIndex);
    // Vision queries over the registered player targets.
    static bool CanAISeePlayer(unsigned int uObserverGuid, bool bIgnoreRousingAndAcquiring);
    static bool CanAnyAISeePlayer();
    static bool IsAnyAIAwareOfPlayer();
    static bool IsAnyPlayerLKPStateEqualOrAbove(unsigned int uState);
    static bool AreAllLKPsValidated();
    // Whether any observer's sighting of the target holds both a sighting
    // and an unaided sighting (the collection read-locked); false for a
    // guid that is no vision target.
    static bool IsTargetSeenByAnyObserver(unsigned int uTargetGuid);

    static void RegisterTarget(unsigned int uGuid);
    static void UnregisterTarget(unsigned int uGuid);
    static ZT_Knowledge_Vision* Find(unsigned int uGuid);
    static unsigned int GetNumTargets();
    // Detection timers over all targets (the world report's second).
    static unsigned int GetNumTimersInUse();
    // The i-th registered target, in collection order; null past the count.
    static ZT_Knowledge_Vision* GetTarget(unsigned int uIndex);
    // The collection's gate: walks from other threads read behind it.
    static Tolva_ReaderGate& GetCollectionGate();
    static void Reset();
    static void Shutdown();
    static void RemoveNPCVisionData(unsigned int uObserverGuid);
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False (with a console line) for a record cut short or holding counts
    // past its bytes or its pools; the store is then left reset.
    static bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    // The main pass's handling of one observer's entry: buffered sightings,
    // the detection timers and their stage ends, the vision prediction.
    void HandleVisionData(ZT_Vision_Data const& rxEntry);
    // Timer lengths at a normalised distance (0 when unset, m = a gives r 0).
    static float NormalisedDistance(float fDistance, float fAutomaticRange, float fScaledMaxRange);
    // The reacquire span's normalised input (zero-width spans give term 0).
    static float ReacquireInput(ZT_Vision_Data const& rxEntry);

    // One record.
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    unsigned int GetReferenceCount() const { return m_uReferenceCount; }
    // The target's last-known-position record (reset when the record is
    // taken for a target; folded in by the worker pass, its notices handed
    // out by the main pass in target order).
    ZT_Knowledge_RelocationData& GetRelocationData();

    // Propagation of this target's sightings to others. A squad's members get
    // the sighting buffered until fDue (the sighting time: at their next
    // handled entry); nearby squads by the squared radius R with a delay that
    // grows with the nearest member's distance; a search light's operator and
    // a vehicle's passengers as aided sightings.
    static constexpr unsigned int kuMaxPropagationMembers = 64;
    void PropagateVisionToSquad(unsigned int uSquadGuid, float fSightingTime, float fDueTime, Tolva_Vector_3 const& rxPosition);
    void PropagateVisionToOperator(unsigned int uOperatorGuid, float fTime, Tolva_Vector_3 const& rxPosition);
    void PropagateVisionToPassengers(unsigned int uVehicleGuid);
    void PropagateVisionToNearbySquadsAsRadial(unsigned int uObserverGuid, float fSquaredRadius);
    // After the observer's shot: the squads of other actors and the vehicles
    // in the line-of-sight tree within the box round the line from the
    // observer to its sighting (half extents by default 25 m across, 20 m
    // up and half the line plus 15 m along it; the walk takes the box's
    // enclosing axis-aligned box) get the sighting at once, the vehicles as
    // aided sightings.
    void PropagateVisionToNearbySquadsAsBoundingVolume(unsigned int uObserverGuid);
    // The observer's shot at this target: with the observer's sighting the
    // record counts as propagated by it and the sighting goes to the squads
    // inside the shot's box. False (nothing done) without a sighting.
    bool PropagateShot(unsigned int uObserverGuid);
    // A damaged AI (or a fully triangulated LKP) tells the observer's squad
    // where the target is: promoted sightings, no detection registered.
    static void PromoteKnowledgeToVision(Tolva_Vector_3 const& rxPosition, unsigned int uTargetGuid, unsigned int uObserverGuid);
    // The traversal states that count as a ledge for the vision test.
    static bool IsLedgeTraversalState(int iState);
    SightingKnowledge* GetSighting(unsigned int uObserverGuid) const { return m_xSightings.Find(uObserverGuid); }
    unsigned int GetNumSightings() const { return m_uSightingsInUse; }
    SightingKnowledge* AllocateSightingKnowledge(unsigned int uObserverGuid);
    void DeallocateSightingKnowledge(SightingKnowledge* pxSighting);
    void ClearLastSighting();
    // The one writer of sighting positions and times; a time of 0 or less is now.
    void UpdateSighting(unsigned int uObserverGuid, Tolva_Vector_3 const& rxPosition, bool bAided, bool bPredicted,
                        bool bPromoted, float fTime);
    VisionTimer* GetVisionTimer(unsigned int uObserverGuid);
    VisionTimer& AddVisionTimer(unsigned int uObserverGuid, ZT_VISION_TIMER_TYPE eType);
    // The observer has acquired this target at once: its timer on it ends
    // and the acquired event goes out.
    void MarkAcquired(unsigned int uObserverGuid) { Acquired(uObserverGuid); }
    void RemoveVisionTimer(unsigned int uObserverGuid) { m_xTimers.erase(uObserverGuid); }
    unsigned int GetNumVisionTimers() const { return static_cast<unsigned int>(m_xTimers.size()); }
    // Whether some observer runs a timer of that type on this target (4: any type).
    static constexpr unsigned int kuAnyTimerType = 4;
    bool AnyNPCHasTimer(unsigned int uType) const;
    // Whether the observer runs a timer of that type (4: any type) on any
    // target; brains ask it from their worker update (behind the gate).
    static bool ObserverHasTimer(unsigned int uObserverGuid, unsigned int uType);
    // Every record in which the observer runs a timer of that type counts
    // the observer as acquired (main thread); the number of records.
    static unsigned int AcquireObserverTimers(unsigned int uObserverGuid, unsigned int uType);
    void SetStartDistance(unsigned int uObserverGuid, float fSquaredDistance) { m_xStartDistances[uObserverGuid] = fSquaredDistance; }
    bool GetStartDistance(unsigned int uObserverGuid, float& rfSquaredDistance) const;
    // The frame's entries of one kind: 0 actors, 1 vehicles, 2 search lights.
    unsigned int GetNumVisionData(unsigned int uKind) const { return uKind < 3 ? m_auNumData[uKind] : 0; }
    ZT_Vision_Data const* GetVisionData(unsigned int uKind, unsigned int uIndex) const;
    // False when that list already holds 128 entries (the entry is dropped).
    bool AddVisionData(unsigned int uKind, ZT_Vision_Data const& rxEntry);
    void ClearVisionData() { m_auNumData[0] = m_auNumData[1] = m_auNumData[2] = 0; }

    ZT_Knowledge_Vision();
    ZT_Knowledge_Vision(ZT_Knowledge_Vision const&) = delete;
    ZT_Knowledge_Vision& operator=(ZT_Knowledge_Vision const&) = delete;

private:
    // Whether a player target has any vision timer running, or an observer's
    // sighting of it passes the test (the collection read-locked).
    template <class TSightingTest>
    static bool AnyPlayerTargetTimedOrSighted(TSightingTest const& rxTest);
    void ResetThis();
    void HandleAutomaticAcquireTimers(ZT_ProxyEntityData const& rxObserver, ZT_Vision_Data const& rxEntry, float fStep);
    void HandleCanSeeTimers(ZT_ProxyEntityData const& rxObserver, ZT_ProxyEntityData const& rxTarget,
                            ZT_Vision_Data const& rxEntry, float fStep);
    void HandleCannotSeeTimers(ZT_ProxyEntityData const& rxObserver, float fStep);
    void StartTimer(ZT_ProxyEntityData const& rxObserver, ZT_VISION_TIMER_TYPE eType);
    bool RunPropagating(ZT_ProxyEntityData const& rxObserver, VisionTimer& rxTimer, float fStep);
    void Roused(unsigned int uObserver);
    void Acquired(unsigned int uObserver);
    void Propagated(unsigned int uObserver);
    void LostSight(unsigned int uObserver);
    void EraseTimer(ZT_ProxyEntityData const* pxObserver, unsigned int uObserver);
    // A vehicle observer's passengers (999 seats left out); none for others.
    unsigned int GetVehiclePassengers(ZT_ProxyEntityData const* pxObserver, unsigned int* puOut) const;
    void UpdateSightingFromLOSAgent(unsigned int uObserver, float fTime);
    void SendSniperTimer(ZT_ProxyEntityData const& rxObserver, float fProgress);
    void UpdateActorVisionForTarget(ZT_ProxyEntityData const& rxObserver, ZT_ProxyEntityData const& rxTarget,
                                    void const* pxAgent, ZT_Vision_Data& rxEntry, unsigned int uType) const;
    bool ReadThis(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void PropagateSighting(unsigned int uObserverGuid, SightingKnowledge const& rxSighting);

    unsigned int m_uTargetGuid = kuNoGuid;
    std::map<unsigned int, VisionTimer> m_xTimers;
    std::map<unsigned int, float> m_xStartDistances;
    unsigned int m_uReferenceCount = 0;
    Tolva_HashTable<SightingKnowledge> m_xSightings;
    SightingKnowledge m_axSightingPool[kuMaxSightings];
    unsigned int m_auSightingObservers[kuMaxSightings];   // kuNoGuid: the entry is free
    unsigned int m_uSightingFreeHead = 0;
    unsigned int m_auSightingNext[kuMaxSightings];
    unsigned int m_uSightingsInUse = 0;
    unsigned int m_uIndex = 0;   // own index; in a free record the next free one
    unsigned int m_auNumData[3] = {0, 0, 0};
    ZT_Vision_Data m_axData[3][kuMaxVisionData];
};

// What the sighting updates ask of systems not built yet: a copy of each
// detection the target's last-known-position record takes, the sighting's
// propagation to squads, operators and brains, and the actor brain's ledge
// rule. Neutral by default (nothing registered, nothing propagated), but
// for the observers' actor brains, which answer for themselves, and the
// actor brain's ledge rule (ZT_Knowledge_VisionNeighbours.cpp).
class ZT_Knowledge_VisionNeighbours
{
public:
    virtual ~ZT_Knowledge_VisionNeighbours() = default;
    virtual void RegisterDetection(unsigned int /*uTargetGuid*/, float /*fAlertRatio*/, float /*fTriangulation*/,
                                   Tolva_Vector_3 const& /*rxPosition*/, unsigned int /*uObserverGuid*/,
                                   unsigned int /*uCause*/, float /*fTime*/)
    {
    }
    // The brain of an observer (or of a search light's operator) performing
    // its own propagation of a sighting: an actor brain's PerformPropagation
    // (nothing for other owners).
    virtual void PerformPropagation(unsigned int uTargetGuid, unsigned int uBrainOwnerGuid, Tolva_Vector_3 const& rxPosition,
                                    float fTime);
    // Squads as propagation sees them, in guid order; members by guid (by
    // default the built squads, ZT_ServerEntity_Squad.cpp; main thread).
    struct SquadView
    {
        unsigned int uGuid = 999;
        bool bActive = false;
        unsigned int uAllegiance = 0;
        Tolva_Vector_3 xCentre;
        unsigned char ucHighestKnownState = 0;   // its members' highest known LKP state of the target
    };
    virtual unsigned int GetNumSquads() const;
    virtual bool GetSquad(unsigned int uIndex, unsigned int uTargetGuid, SquadView& rxView) const;
    virtual unsigned int GetSquadMembers(unsigned int uSquadGuid, unsigned int* puOut, unsigned int uMax) const;
    // The observer's actor brain: its known LKP state of the target (4
    // without an actor brain), its shot-fired flag, and whether its best
    // threat is another target than this one (false without one).
    virtual unsigned char GetBrainKnownLKPState(unsigned int uObserverGuid, unsigned int uTargetGuid) const;
    virtual bool HasBrainFiredShot(unsigned int uObserverGuid) const;
    virtual bool IsBrainBestThreatOther(unsigned int uObserverGuid, unsigned int uTargetGuid) const;
    // Whether the waypoint line-of-fire data lets a member see the observer
    // (by default ZT_WaypointLOFData on the two objects' current waypoints;
    // false without the data or either object).
    virtual bool CanSeeByLineOfFire(unsigned int uMemberGuid, unsigned int uObserverGuid) const;
    // Vehicles; usable: active, living, not destroyed, its brain active and
    // accepting knowledge propagation.
    struct VehicleView
    {
        unsigned int uGuid = 999;
        unsigned int uAllegiance = 0;
        bool bUsable = false;
        Tolva_Vector_3 xPosition;
    };
    // By default the server vehicles in guid order and their occupied seats
    // (ZT_Vehicle_VisionAnswers.cpp).
    virtual unsigned int GetNumVehicles() const;
    virtual bool GetVehicle(unsigned int uIndex, VehicleView& rxView) const;
    virtual unsigned int GetPassengers(unsigned int uVehicleGuid, unsigned int* puOut, unsigned int uMax) const;
    // A search light's operator actor (999: none); by default the server
    // search light's.
    virtual unsigned int GetSearchLightOperator(unsigned int uSearchLightGuid) const;
    // Whether the actor brain counts a target's obstacle-traversal state as
    // a ledge (its rule, Kovo_Project_Brain::IsThreatOnLedge; states 3, 6, 8
    // and 11 always do).
    virtual bool IsThreatOnLedge(int iTraversalState);
    // Whether the observer's proxy record lists the target among the (up to
    // four) players aiming at it (by default the AI's snapshot, read by the
    // vision workers while the build that filled it stands).
    virtual bool IsAimingAtObserver(unsigned int uObserverGuid, unsigned int uTargetGuid) const;
    // The actors' floor of a target's visibility factor (the server actor's,
    // ZT_ServerEntity_Actor::GetPlayerVisibilityMinimumMultiplier).
    virtual float GetPlayerVisibilityMinimumMultiplier();
    // What a detection stage tells the observer's brain, the dialogue
    // manager, vehicles and the player's HUD: stage starts (fValue the timer
    // type), stage ends, barks (fValue the category) and the sniper warning
    // timer (fValue the progress).
    enum VisionEvent : unsigned char
    {
        EVENT_STARTED,
        EVENT_ROUSED,
        EVENT_ACQUIRED,
        EVENT_PROPAGATED,
        EVENT_LOST_SIGHT,
        EVENT_BARK,
        EVENT_SNIPER_TIMER,
        EVENT_PASSIVE   // a vehicle observer's rousing ran out: it is passive again
    };
    // By default (main pass) the observer is sent its reaction to an
    // acquisition and a propagation (message 0x8036 through the brains'
    // queue: kuAcquiredReaction, kuPropagatedReaction); a rousing sends it
    // the rousing reaction (kuRousedReaction) as a queued rousing
    // (Kovo_Project_Brain::QueueRousingReaction), so that its investigation
    // follows the brain's answer (DeliverRousing). An actor observer that
    // starts rousing runs its start-rousing event and, holding no cover
    // point, is sent the rousing reaction; one that acquires runs its
    // acquired event. When acquiring starts, the acting actor (the
    // observer, or a search light's operator, the light being sent
    // kuAcquiringReaction) whose brain knows the target as none or
    // validated is sent a queued rousing for the observer's investigation.
    // Barks go to the dialogue manager, and a vehicle observer's server
    // vehicle is told its stage: suspicious when roused, alert when it
    // acquires, passive when its rousing runs out
    // (ZT_ServerEntity_Vehicle::OnVehicleSuspicious, OnVehicleAlert,
    // OnVehiclePassive); the sniper warning timer goes to the target
    // actor's player info (SetSniperAcquiringTimer with the observer; at 0
    // or below also its message 0x8103); the other events tell nothing.
    static constexpr unsigned int kuRousedReaction = 0xE7F68DBAu;
    static constexpr unsigned int kuAcquiredReaction = 0x98D0BA4Eu;
    static constexpr unsigned int kuPropagatedReaction = 0xC156AE5Bu;
    static constexpr unsigned int kuAcquiringReaction = 0x8146A013u;
    virtual void OnVisionEvent(VisionEvent eEvent, unsigned int uTargetGuid, unsigned int uObserverGuid, float fValue);
    // A queued rousing, on the main thread (the brains' flush): the actor
    // brain of uGuid is asked for the reaction (not forced); when it takes
    // it, or the investigation manager lets uGuid's investigation move
    // without reacting, uInvestigator's investigation moves to the target.
    // An owner that is no actor is sent the reaction as message 0x8036 and
    // the investigation moves.
    virtual void DeliverRousing(unsigned int uGuid, unsigned int uInvestigator, unsigned int uReaction, unsigned int uTargetGuid);
    // The investigation manager takes the target's first active viewpoint
    // (0, else 1, else 2; viewpoint 0 when none is active) as the
    // investigator's investigation position, cause 14 while the target is
    // in melee and 15 otherwise; nothing without the target's proxy record,
    // nor, with bOnlyWhileInvestigating, unless the investigator runs an
    // investigation (main thread).
    virtual void UpdateInvestigationPosition(unsigned int uInvestigator, unsigned int uTargetGuid, bool bOnlyWhileInvestigating);
    static constexpr unsigned int kuCauseVision = 15;
    static constexpr unsigned int kuCauseVisionInMelee = 14;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusSearchLightClass = 0x8029;

    static void Install(ZT_Knowledge_VisionNeighbours* pxNeighbours);
    static ZT_Knowledge_VisionNeighbours& Get();
};
