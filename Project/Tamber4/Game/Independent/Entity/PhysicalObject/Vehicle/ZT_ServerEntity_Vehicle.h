#pragma once
// ZT_ServerEntity_Vehicle: the authoritative half of every vehicle (trucks,
// tanks, half-tracks, armoured and passenger cars, motorbikes, Goliaths,
// anti-grav craft, gun emplacements); each kind derives from it. It owns the
// vehicle's body (an actor-type body moved by the brain's movement
// behaviours: the body is the collision proxy), its movement state and
// speeds, horn, backfire and auto-destruct, and the persistent and message
// side (save record, client create stream, message table).
//
// Life: constructed (joins the vehicles' list and the threaded entities; a
// body of type 1 with the shared default box) -> InitialiseFromBlueprint ->
// PostLoadInitialise (after level data, spawning or a save) -> Update on the
// main thread and ThreadedUpdate on a worker each frame -> destruction
// pending -> destroyed (messages also go to the wreck; Update only advances
// the wreck) -> removed by CleanupAllDestroyedVehicles or the engine's
// destroy message.
//
// Statistics: while active, not static and not destroyed a vehicle counts
// once among the enemy vehicles, its crew among the enemy actors.
//
// Save record, version 49 (1 to 49 read; others leave the vehicle as it is):
// see ZT_ServerEntity_Vehicle_Record.cpp. A record cut short or whose counts
// pass the bytes left changes none of the vehicle's own fields.
//
// What the crew, the damage and wreck, the AI link and the animation
// handlers do goes through ZT_Vehicle_Neighbours (neutral until they are
// built).
//
// Threads: main thread; ThreadedUpdate on the entity system's workers: it
// writes only the vehicle's own fields and records what the main thread's
// Update carries out (start and stop requests, the movement effect, the
// body's new pose); FillThreadedClientUpdateMessage on the client-update
// workers reads the vehicle and its neighbours' brain facts only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <vector>

template <class T>
class Tolva_DynamicBVH;
template <class T>
class Tolva_EntityHashTable;
template <class T>
class Tolva_Concurrent_Queue;
class Tolva_Blueprint;
class Tolva_Collision_Object;
class Kovo_Brain;
class Tolva_Bounding_Box;
struct ZT_Message_Vehicle_Facts;
struct ZT_Message_Vehicle_KindFacts;
struct ZT_Vehicle_ClientCreateData;

class ZT_ServerEntity_Vehicle : public ZT_ServerEntity_PhysicalObject
{
public:
    // Classes of the kinds.
    static constexpr unsigned short kusClassTruck = 0x8016;
    static constexpr unsigned short kusClassTank = 0x8017;
    static constexpr unsigned short kusClassPassengerCar = 0x801D;
    static constexpr unsigned short kusClassArmouredCar = 0x801E;
    static constexpr unsigned short kusClassMotorbike = 0x8028;
    static constexpr unsigned short kusClassHalfTrack = 0x802B;
    static constexpr unsigned short kusClassGoliath = 0x8037;
    static constexpr unsigned short kusClassAntiGrav = 0x8042;
    static constexpr unsigned short kusClassGunEmplacement = 0x8043;

    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 49;
    static constexpr unsigned int kuMaxPassengerSlots = 10;
    static constexpr unsigned int kuNumViewPoints = 3;
    static constexpr unsigned int kuNumVehicleTypes = 14;
    static constexpr unsigned int kuBlueprintTypeHash = 0x14638F2Cu; // vehicle blueprints
    static constexpr unsigned int kuIdleBehaviourType = 0x0CA15900u;
    static constexpr unsigned int kuRunTimeGuidStart = 10000000u;
    static constexpr unsigned int kuClientsGuid = 2;

    // Body.
    static constexpr unsigned int kuCollisionGroup = 1024;
    static constexpr unsigned int kuCollidesWith = 0xFFFFFF5Fu;
    static constexpr float kfInverseMass = 1e-5f;
    static constexpr unsigned short kusIgnoredPolyFlags = 260;
    static constexpr int kiCompoundProxy = 5;
    static constexpr int kiBodyType = 1;
    static constexpr int kiParkedBodyType = 3;
    static constexpr float kfStationarySpeedSqd = 1e-6f;

    // Weak spots and container states the vehicle itself reads.
    static constexpr unsigned int kuWeakSpotDriver = 0xF9C500C7u;
    static constexpr unsigned int kuWeakSpotMainGunner = 0xFF0FF8FAu;
    static constexpr unsigned int kuWeakSpotSatchel = 0x21338DFDu;
    static constexpr unsigned int kuStateOn = 0x201C7DA4u;
    static constexpr unsigned int kuStateSatchelFired = 0x05DC6A8Fu;

    // Designer events.
    static constexpr int kiEventCommanderKilled = 10058;
    static constexpr int kiEventAllDismounted = 10062;
    static constexpr int kiEventStopped = 10071;

    // Messages.
    static constexpr unsigned short kusMsgEngineDestroy = 2;
    static constexpr unsigned short kusMsgEngineActivate = 3;
    static constexpr unsigned short kusMsgEngineDeactivate = 4;
    static constexpr unsigned short kusMsgSetDamageable = 38;
    static constexpr unsigned short kusMsgPresentationA = 199;
    static constexpr unsigned short kusMsgPresentationB = 200;
    static constexpr unsigned short kusMsgStartVehicle = 0x8017;
    static constexpr unsigned short kusMsgStopVehicle = 0x8018;
    static constexpr unsigned short kusMsgDismountPassengers = 0x8019;
    static constexpr unsigned short kusMsgShootAtTarget = 0x801F;
    static constexpr unsigned short kusMsgFireTankGun = 0x8020;
    static constexpr unsigned short kusMsgCommanderEmerge = 0x8021;
    static constexpr unsigned short kusMsgCommanderUnemerge = 0x8022;
    static constexpr unsigned short kusMsgStopAtNode = 0x8023;
    static constexpr unsigned short kusMsgSetMaxSpeed = 0x8026;
    static constexpr unsigned short kusMsgForceLinkToTake = 0x802E;
    static constexpr unsigned short kusMsgCanStop = 0x802F;
    static constexpr unsigned short kusMsgCantStop = 0x8030;
    static constexpr unsigned short kusMsgBrain8036 = 0x8036;
    static constexpr unsigned short kusMsgDestroyVehicle = 0x8040;
    static constexpr unsigned short kusMsgGoToNode = 0x8044;
    static constexpr unsigned short kusMsgChangeContainerState = 0x8048;
    static constexpr unsigned short kusMsgAdjustRollAngle = 0x806B;
    static constexpr unsigned short kusMsgBrain8074 = 0x8074;
    static constexpr unsigned short kusMsgBrain8075 = 0x8075;
    static constexpr unsigned short kusMsgHoldPassengers = 0x8076;
    static constexpr unsigned short kusMsgReleasePassengers = 0x8077;
    static constexpr unsigned short kusMsgNoEffectA = 0x8087;
    static constexpr unsigned short kusMsgNoEffectB = 0x8088;
    static constexpr unsigned short kusMsgHorn = 0x80F1;
    static constexpr unsigned short kusMsgOpenViewSlot = 0x80F3;
    static constexpr unsigned short kusMsgCloseViewSlot = 0x80F4;
    static constexpr unsigned short kusMsgStartBackfire = 0x80F7;
    static constexpr unsigned short kusMsgStopBackfire = 0x80F8;
    static constexpr unsigned int kuEmergedFlag = 1u << 25;
    static constexpr float kfDestroyDamage = 1000.0f;

    // Blueprint parameters.
    static constexpr unsigned int kuParamDamageable = 0xA0D3F1F3u;
    static constexpr unsigned int kuParamEnemyType = 0xC1765AC2u;
    static constexpr unsigned int kuParamVehicleType = 0x0CA6A866u;
    static constexpr unsigned int kuParamStatic = 0x553E11A7u;
    static constexpr unsigned int kuParamMaxSpeed = 0xF47E3E41u;
    static constexpr unsigned int kuParamReinforcementMaxSpeed = 0x6E343644u;
    static constexpr unsigned int kauParamViewPoints[kuNumViewPoints] = {0xD8984E33u, 0x3A71785Fu, 0x3A717860u};
    static constexpr unsigned int kuParamValue0151A630 = 0x0151A630u;
    static constexpr unsigned int kuParamValueC8A52EAA = 0xC8A52EAAu;
    static constexpr unsigned int kuParamValueBAF0BD78 = 0xBAF0BD78u;
    static constexpr unsigned int kuParamWheelLimit = 0x17655FE0u;
    static constexpr unsigned int kuParamWheelSpeedLoss = 0x1B6FA7C9u;
    static constexpr unsigned int kuParamTruckSpeedFactor = 0xB84D3779u;
    static constexpr unsigned int kuParamAlertSpeed = 0xA97BBA4Eu;
    static constexpr unsigned int kuParamSlowSpeedCap = 0x33FF2DE3u;
    static constexpr unsigned int kuParamMGFirstSet = 0x229A20F6u;
    static constexpr unsigned int kuParamSatchelAtNode = 0x7D51FDD7u;
    static constexpr unsigned int kuParamThreatDistance = 0x1B0AE410u;
    static constexpr unsigned int kuParamThreatHoldTime = 0x90D26F4Bu;
    static constexpr unsigned int kuParamKnowledgePropagation = 0x2E3FBC7Eu;
    static constexpr unsigned int kuParamCompound = 0x073691D5u;
    static constexpr unsigned int kuParamCompoundAlways = 0x1C442083u;
    static constexpr unsigned int kuParamUnblockAfterCleanUp = 0x360EEB81u;
    static constexpr unsigned int kuParamRequiredPassengers = 0x429609D0u;
    static constexpr unsigned int kuParamHornMin = 0xF87692BAu;
    static constexpr unsigned int kuParamHornMax = 0xFA8A2DCCu;
    static constexpr unsigned int kuParamGravityScale = 0xB65BD7BCu;
    static constexpr unsigned int kuParamDeceleration = 0x7C0FBCC2u;
    static constexpr unsigned int kuParamViewSlotOnThreat = 0xC93A1F45u;
    static constexpr unsigned int kuParamThreatProximity = 0xDE025AB9u;
    static constexpr unsigned int kuParamLinkBlockMargin = 0xB843D2D1u;
    static constexpr unsigned int kuParamBlockedArcFirst = 0xE406ABE2u;
    static constexpr unsigned int kuParamBlockedArcSecond = 0x4DE54810u;
    static constexpr unsigned int kuParamAutoDestructMin = 0x72990F17u;
    static constexpr unsigned int kuParamAutoDestructMax = 0xDC77AB45u;
    static constexpr unsigned int kuParamBackfireContainer = 0x6479AF70u;
    static constexpr unsigned int kuParamBackfireMarker = 0x9A203553u;
    static constexpr unsigned int kuParamMaskerRadius = 0xB0F98CE9u;
    static constexpr unsigned int kuParamCollisionDescriptor = 0xFCB85BA1u;
    static constexpr float kfDefaultMaxSpeed = 10.0f;
    static constexpr float kfDefaultAutoDestructDelay = 4.0f;
    static constexpr float kfDefaultMaskerRadius = 15.0f;

    // Movement states the behaviours write.
    static constexpr int kiMovementNone = 0;
    static constexpr int kiMovementReversing = 1;
    static constexpr int kiMovementForward = 4;

    // Start/stop request bits (set by the threaded update, carried out by Update).
    static constexpr unsigned char kucRequestStart = 1u << 0;
    static constexpr unsigned char kucRequestStop = 1u << 1;

    struct LOFNode
    {
        unsigned int uGuid = kuNoGuid;
        float fScore = 0.0f;
        bool bClearLine = false;
    };
    struct ViewPointMarker
    {
        unsigned int uHash = 0;
        bool bActive = false;
    };
    // One run-over victim queued by the threaded collision test.
    struct CollisionCache
    {
        Tolva_Vector_3 xChest{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xDirection{0.0f, 0.0f, 0.0f};
        float fDamage = 0.0f;
        unsigned int uVictimGuid = kuNoGuid;
        bool bFrontHit = false;
    };

    // The saved fields of the vehicle (a record read fills a copy and puts
    // it back whole).
    struct Saved
    {
        bool bDestroyed = false;
        bool bDismountOrdered = false;
        unsigned int uSpareWord = 0;
        unsigned int uDestroyedContainerGuid = kuNoGuid;
        bool bMayStop = true;
        bool bDriverKilled = false;
        bool bAllDismountedLastFrame = false;
        bool bDestroyedStateChangePending = false;
        bool bCleanUpPending = false;
        float fDestructionTimer = 0.0f;
        bool bDestructionPending = false;
        bool bStopAndDismountRequested = false;
        bool bSpareFlag = false;
        bool bHeldByStopMessage = false;
        bool bStopInProgress = false;
        float fHornTimer = 0.0f;
        bool bMoving = true;
        bool bSpareFlag2 = true;
        bool bDamaged = false;
        bool bLastDamageWasBullet = false;
        float fLastDamageAmount = 0.0f;
        bool bAwarenessIndicatorDisabled = false;
        float fRestartTimer = 0.0f;
        float fStartPending = 0.0f;
        bool bSpawnedReinforcement = false;
        bool bReinforcementArrived = false;
        float fMaxSpeed = kfDefaultMaxSpeed;
        bool bPassengerKilled = false;
        bool bRadioFlag = false;
        bool bPassengerDismounting = false;
        unsigned int uThreatTarget = kuNoGuid;
        bool bIncapacitated = false;
        float fMaxSpeedPercentage = 100.0f;
        float fThreatTimer = 0.0f;
        int aiDismountStates[kuMaxPassengerSlots] = {};
        unsigned int uSatchelTriggerGuid = kuNoGuid;
        bool bDismountFinished = false;
        bool bSavedTurretTimesPresent = false;
        float afSavedTurretTimes[3] = {0.0f, 0.0f, 0.0f};
        bool bHoldPassengers = false;
        bool bAutoDestructArmed = false;
        float fAutoDestructTimer = 0.0f;
        unsigned int uBackfireContainerGuid = kuNoGuid;
        unsigned int uSoundMaskerGuid = kuNoGuid;
        bool bBackfiring = false;
        bool bAvoiding = false;
        bool bVehicleCollisionAhead = false;
        Tolva_Vector_3 xTurretAimDirection{0.0f, 0.0f, 0.0f};
        bool bDynamicWhileIdle = true;
        float fDestructionTime = 0.0f;
    };

    ZT_ServerEntity_Vehicle(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_Vehicle() override;

    // -- Statics --------------------------------------------------------------
    // A vehicle of that class with no kind of its own (null without memory).
    static Tolva_Entity_Server* Create(unsigned short usClassID, unsigned int uGuid);
    // The class registry's factory of that class until its kind is built.
    template <unsigned short usClassID>
    static Tolva_Entity_Server* CreateOfClass(unsigned int uGuid)
    {
        return Create(usClassID, uGuid);
    }
    static bool IsAVehicle(unsigned short usClassID);
    static bool IsDrivenClass(unsigned short usClassID);
    static bool IsLineOfFireClass(unsigned short usClassID);
    // The behaviour tree of a vehicle type (0 above 13).
    static unsigned int GetBTNameHashForVehicleType(int iType);
    // Types whose crews count among the enemy actors.
    static bool IsCrewedCombatType(int iType);
    static ZT_ServerEntity_Vehicle* Find(unsigned int uGuid);
    static Tolva_EntityHashTable<ZT_ServerEntity_Vehicle> const& GetList();
    static Tolva_DynamicBVH<ZT_ServerEntity_Vehicle> const& GetBVH();
    static void ResetBVH();
    static bool IsBVHRefreshRequired() { return s_bBVHRefreshRequired.load(std::memory_order_relaxed); }
    struct BVHResultsNode
    {
        ZT_ServerEntity_Vehicle* pxVehicle = nullptr;
        BVHResultsNode* pxNext = nullptr;
        float fDistance = 0.0f;
    };
    static BVHResultsNode* AllocateBVHResultsNode();
    static void DeallocateBVHResultsNode(BVHResultsNode* pxNode);
    // Every vehicle whose destroyed flag is set goes with its client halves.
    static void CleanupAllDestroyedVehicles();

    // -- Overrides ------------------------------------------------------------
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void ThreadedUpdate() override;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient) override;
    bool ShouldUpdateEquipment() const override { return !m_xSaved.bDestroyed; }
    // Message 168: the class's record (ZT_ServerEntity_Vehicle_ClientUpdate.cpp).
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void PostLoadInitialise() override;
    // A vehicle read from a checkpoint, whose load runs no post-load pass
    // and reports no first status: its body as that pass and its
    // activation leave it (an active vehicle's body is not ignored, and it
    // has its kind's settings; the record brings back its type).
    void ResumeAfterCheckpointLoad();
    void PreDestructionShutdown() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // The base box grown by the link-block margin on every side.
    bool GetLinkBlockingBoundingBox(Tolva_Bounding_Box& rxBox, bool bBroadPhase) const override;

    // -- The vehicle's own slots (the kinds override many) ----------------------
    virtual void AddPassengers();
    virtual void SetMovementAngle(float) {}
    virtual float GetMovementAngle() const { return 0.0f; }
    // Where the movement turns the vehicle (kept by the kinds that show it).
    virtual void SetTargetTurnDirection(Tolva_Vector_3 const&) {}
    virtual bool HasDismountableDriver() const { return false; }
    // Whether a hit passenger leaves the crew seated (the truck's spawn option).
    virtual bool GetIgnorePassengerCasualties() const { return false; }
    virtual bool DriverHasDismounted() const;
    virtual bool VehicleHasCommander() const { return false; }
    virtual bool IsDriverDead() const;
    virtual bool IsCommanderDead() const { return false; }
    virtual unsigned int GetMaxNumPassengers() const { return kuMaxPassengerSlots; }
    virtual unsigned int GetPassengerGuid(unsigned int uSlot) const;
    virtual void SetPassengerGuid(unsigned int, unsigned int) {}
    // Seats holding a guid; with bAliveOnly only those of a live actor with
    // health (the crew's count by default; the tank, armoured car, Goliath
    // and gun emplacement count their own crews).
    virtual unsigned int CountPassengers(bool bAliveOnly) const;
    // Every seat is told to dismount (the half-track keeps its driver).
    virtual void DismountAllPassengers();
    // The driver is killed by the request's attacker (the half-track's; the
    // others have no driver to kill this way).
    virtual void KillDriver(ZT_EntityDamage_RequestVictim const&) {}
    virtual bool GetStopForThreat() const { return false; }
    virtual void SetStopForThreat(bool) {}
    virtual bool HasMGGunner() const { return false; }
    virtual bool IsMGGunnerActive() const { return false; }
    virtual bool GetShouldDismountPassengersOnPlayerAcquired() const { return false; }
    virtual bool HasAcquiredPlayer() const;
    virtual bool ShouldStopAndDismountPassengersOnTakingDamage() const { return false; }
    virtual bool GetDontStopForBulletDamage() const { return false; }
    virtual int GetVehicleType() const { return m_cVehicleType; }
    virtual void SetAwarenessIndicatorDisabled(bool b) { m_xSaved.bAwarenessIndicatorDisabled = b; }
    virtual bool IsAwarenessIndicatorDisabled() const { return m_xSaved.bAwarenessIndicatorDisabled; }
    virtual void SetTurretAimDirection(Tolva_Vector_3 const& x) { m_xSaved.xTurretAimDirection = x; }
    // What the weapon actions give the kinds with guns for their clients
    // (the gun's and machine gun's aim, the turret animation's end and side).
    virtual void SetAimDirection(Tolva_Vector_3 const&) {}
    virtual void SetMGAimDirection(Tolva_Vector_3 const&) {}
    virtual void SetTimeToPlayTurretAnimUntil(float) {}
    virtual void SetTurretAnimDirectionIsLeft(bool) {}
    virtual bool VehicleCanDismountPassengers() const;
    virtual void SetCommanderKilled(bool) {}
    virtual bool IsCommanderKilled() const { return false; }
    virtual bool HasMainGunner() const { return false; }
    virtual bool IsMainGunnerKilled() const { return false; }
    virtual void SetIsHatchOpen(bool) {}
    virtual bool IsHatchOpen() const { return false; }
    virtual void SetIsMainGunnerViewSlotOpen(bool) {}
    virtual bool IsMainGunnerViewSlotOpen() const { return false; }
    virtual unsigned int GetNumWeakSpots() const { return 0; }
    virtual unsigned int GetWeakSpotHashID(unsigned int) const { return 0; }
    // Whether the weak-spot state and health arrays exist (sized to the list).
    virtual bool OwnsWeakSpotArrays() const { return true; }
    virtual float GetGravityScale() const { return m_fGravityScale; }
    virtual bool ReceivesKnowledgePropagation() const { return m_bReceivesKnowledgePropagation; }
    // True while a body exists whose type is not 1.
    virtual bool CanUseCompoundPhysics() const;
    virtual bool ShouldAutoDestruct() const;
    virtual void UpdateNumViewCones();
    virtual int GetPhysicsObjectTypeToUse() const;
    virtual bool HasHorn() const { return true; }

    // -- Queries ----------------------------------------------------------------
    bool IsVehicleStationary() const;
    float GetVelocityAsProportionOfMaxVelocity() const;
    float GetMaxSpeedFromBlueprint() const;
    float GetDecelerationMultiplier() const;
    // The environment's normal under the vehicle (zero when nothing is within 1 m below it).
    void GetSurfaceNormalOurPosition(Tolva_Vector_3& rxNormal) const;
    unsigned int GetNumRequiredPassengers() const;
    bool IsUsingIdleBehaviour() const;
    bool IsUsingCompoundProxyForCollision() const;
    Tolva_Collision_Object const* GetDefaultCollisionObject() const;
    unsigned int GetViewpointMarkerHash(unsigned int uVisionType) const;
    bool GetViewpointMarkerActive(unsigned int uVisionType) const;
    void RemoveVisionMarker(unsigned int uVisionType);
    unsigned int GetNumViewCones() const;
    ZT_Equipment_Interface& GetMGEquipment() { return GetEquipment(m_bMGOnFirstEquipmentSet ? 0 : 1); }

    // What the client create stream carries after the physical-object part.
    ZT_Vehicle_ClientCreateData MakeClientCreateData() const;
    // What the client update (message 168) is filled from.
    void GatherClientUpdateFacts(ZT_Message_Vehicle_Facts& rxFacts) const;
    // What the tank's and the truck's records add (movement angle, turret
    // aim, the truck's dismounted bit, the equipment sets' sync halves, and
    // with a brain its velocity).
    void GatherClientUpdateKindFacts(ZT_Message_Vehicle_KindFacts& rxKind) const;
    // What a kind adds of its own after the gathered kind facts (its turret
    // animation, machine-gun aim and kind flag).
    virtual void GatherOwnClientUpdateFacts(ZT_Message_Vehicle_KindFacts&) const {}

    // -- Steps (public for the kinds and the neighbours) --------------------------
    void SetupPhysics();
    void ShutDownPhysics();
    void SwitchToCompoundPhysics();
    void SwitchBackFromCompoundPhysics();
    void ChangePhysicsObjectTypeToStatic();
    void UpdateBlockedLinks();
    void SetDriverKilled();
    void SetAutoDestruct();
    void StartBackfire();
    void StopBackfiring();
    // The horn's re-arm: uniform in [minimum, maximum) of the shared generator.
    void RearmHorn();
    // Queued by the threaded collision test (false when the queue is full).
    bool QueueCollision(CollisionCache const& rxCollision);
    bool TakeQueuedCollision(CollisionCache& rxOut);

    // -- AI link (ZT_ServerEntity_Vehicle_AI.cpp) ------------------------------------
    // The brain-owner interface and the brain (null when either is not made).
    Kovo_Brain* CreateBrain() override;
    // Worker thread: the maximum speed under alert, damage and avoidance.
    void UpdateMaxSpeedBasedOnVehicleStatus();
    virtual bool ShouldSlowToHalfSpeedOnAlerts(bool bHeardGunfire) const;
    virtual bool ShouldSpeedUp(bool /*bHeardGunfire*/) const { return false; }
    // The brain's alert state (0 without a brain).
    unsigned int GetCurrentAlertState() const;
    bool HasAwarenessOfPlayer() const;
    bool IsRousedByOrAcquiringPlayer() const;
    static bool VehicleUsesLOFData(unsigned short usClassID) { return IsLineOfFireClass(usClassID); }
    virtual Tolva_Vector_3 GetLOFOffset() const { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    // Worker thread: re-tests the line-of-fire item at the cursor.
    void UpdateLOFList();
    // The nearest free node with a clear line (kuNoGuid for none).
    unsigned int GetBestLOFNodeGuid() const;
    LOFNode const* GetLofData(unsigned int uIndex) const { return uIndex < m_axLOFNodes.size() ? &m_axLOFNodes[uIndex] : nullptr; }
    unsigned int GetLOFCursor() const { return m_uLOFCursor; }
    void SetLOFCursor(unsigned int u) { m_uLOFCursor = u; }
    // Worker thread: may set the start or stop request bit.
    void HandleStoppingForThreatAndMovingAgain();
    virtual bool HasCoreHandlingOfStoppingForThreatAndMovingAgain() const { return false; }
    virtual bool ShouldStopToEngageThreat() const { return true; }
    virtual bool CanResumeMovingAfterStoppingForThreat() const;
    virtual bool CantTargetThreat() const;
    // Main thread: the vehicle starts or stops now (its own handler takes the message).
    void SendStartVehicleMessage();
    void SendStopVehicleMessage();
    struct CollisionAvoidanceBox
    {
        Tolva_Vector_3 xHalfExtents{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xCentre{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 axAxes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    };
    void FillCollisionAvoidanceData();
    CollisionAvoidanceBox const& GetCollisionAvoidanceBox() const { return m_xAvoidanceBox; }
    bool GetCollisionAvoidanceEnclosingAABB(Tolva_Bounding_Box& rxOut) const;
    virtual bool IsMainWeaponFiringDisabledInCurrentAimingAngle() const;
    // Main thread: the main gunner's view slot by the threat's distance.
    void UpdateCheckOpenOrCloseMainGunnerViewSlotOnThreatProximity();
    void SendOpenMainGunnerViewSlotMessage() const;
    void SendCloseMainGunnerViewSlotMessage() const;
    virtual bool GetRenderHUDAwarenessMeter() const;
    // Main thread, while moving: the engine noise that birds and animals hear.
    void UpdateMovementSoundsForAI();
    float GetMovementSoundTimer() const { return m_fMovementSoundTimer; }
    // The vision knowledge's events for the vehicle of that guid.
    static void OnVehiclePassive(unsigned int uGuid);
    static void OnVehicleAlert(unsigned int uGuid);
    static void OnVehicleSuspicious(unsigned int uGuid);
    static void OnCommanderDead(unsigned int uGuid);
    static void OnStopMovement(unsigned int uGuid);

    // -- Fields -------------------------------------------------------------------
    Saved const& GetSaved() const { return m_xSaved; }
    Saved& GetSavedForChange() { return m_xSaved; }
    int GetMovementState() const { return m_iMovementState; }
    void SetMovementState(int i) { m_iMovementState = i; }
    float GetCurrentSpeed() const { return m_fCurrentSpeed; }
    void SetCurrentSpeed(float f) { m_fCurrentSpeed = f; }
    bool IsStatic() const { return m_bStatic; }
    bool IsDestroyedVehicle() const { return m_xSaved.bDestroyed; }
    bool IsDestructionPending() const { return m_xSaved.bDestructionPending; }
    bool AreLinksBlocked() const { return m_bLinksBlocked; }
    bool ArePassengersAdded() const { return m_bPassengersAdded; }
    unsigned char GetStartStopRequests() const { return m_ucStartStopRequests; }
    void SetStartStopRequests(unsigned char uc) { m_ucStartStopRequests = uc; }
    float GetPassengerDelay() const { return m_fPassengerDelay; }
    void SetPassengerDelay(float fDelay) { m_fPassengerDelay = fDelay; }
    float GetHornMinimum() const { return m_fHornMin; }
    float GetHornMaximum() const { return m_fHornMax; }
    float GetTruckSpeedFactor() const { return m_fTruckSpeedFactor; }
    float GetThreatDistanceSqd() const { return m_fThreatDistanceSqd; }
    float GetBlockedArcFirst() const { return m_afBlockedArc[0]; }
    float GetBlockedArcSecond() const { return m_afBlockedArc[1]; }
    float GetLinkBlockMargin() const { return m_fLinkBlockMargin; }
    bool IsAwareOfPlayer() const { return m_bAwareOfPlayer; }
    bool HasAcquiredPlayerFlag() const { return m_bAcquiredPlayer; }
    std::vector<LOFNode> const& GetLOFNodes() const { return m_axLOFNodes; }
    std::vector<LOFNode>& GetLOFNodesForChange() { return m_axLOFNodes; }
    float const* GetWeakSpotHealth() const { return m_afWeakSpotHealth.empty() ? nullptr : m_afWeakSpotHealth.data(); }
    unsigned int const* GetWeakSpotStates() const { return m_auWeakSpotStates.empty() ? nullptr : m_auWeakSpotStates.data(); }
    void SetWeakSpotState(unsigned int uIndex, unsigned int uState);
    void SetWeakSpotHealth(unsigned int uIndex, float fHealth);
    // Whether the main thread still owes the movement effect asked for by
    // the last threaded update.
    bool IsMovementEffectPending() const { return m_bMovementEffectPending; }
    bool IsBodyPosePending() const { return m_bBodyPosePending; }
    void RequestMovementEffect() { m_bMovementEffectPending = true; }
    bool IsDismountNoticePending() const { return m_bDismountNoticePending; }
    bool IsCountedForStatistics() const { return m_bCountedForStatistics; }
    // The view cones are counted again on the next UpdateNumViewCones.
    void SetViewConesDirty() { m_bViewConesDirty = true; }
    bool AreViewConesDirty() const { return m_bViewConesDirty; }

    // -- Crew and damage (ZT_Vehicle_Crew, ZT_Vehicle_Damage) ------------------
    // What the wreck still owes: the state chosen for it and the fatal hit
    // whose attacker the crew's fate is credited to.
    struct WreckPending
    {
        unsigned int uDestroyedState = 0;
        bool bFatalRecord = false;
        unsigned int uFatalInstigator = kuNoGuid;
        unsigned int uFatalItem = 0;
        unsigned int uFatalAttack = 0;
    };
    WreckPending const& GetWreckPending() const { return m_xWreckPending; }
    // The relay tower the radio last found itself in (999 none; not saved).
    unsigned int GetNearestRelayTowerGuid() const { return m_uNearestRelayTowerGuid; }
    void SetNearestRelayTowerGuid(unsigned int uGuid) { m_uNearestRelayTowerGuid = uGuid; }
    WreckPending& GetWreckPendingForChange() { return m_xWreckPending; }
    void ClearDismountNoticePending() { m_bDismountNoticePending = false; }
    unsigned int GetWheelLimit() const { return m_uWheelLimit; }
    bool ShouldUnblockLinksAfterCleanUp() const { return m_bUnblockLinksAfterCleanUp; }
    // The weak spot's index in the kind's list, -1 when not listed.
    int FindWeakSpot(unsigned int uHash) const;
    // The kinds' answers the crew and the damage side ask for.
    virtual bool GetDismountOnlyViaMessage() const { return false; }
    virtual bool GetPassengerExitDoorLocation(unsigned int, bool& rbSecondaryFirst, bool& rbPrimary) const
    {
        rbSecondaryFirst = false;
        rbPrimary = false;
        return false;
    }
    virtual bool ShouldKillThisPassengerOnVehicleDestruction(unsigned int) const { return true; }
    virtual bool ShouldOpenMainGunnerViewSlotOnIncapacitated() const { return false; }
    virtual void SetMainGunnerKilled() {}
    virtual void HandleSpecificAttachmentDestroyedResponse(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest);
    // A destroyed viewport's crew member (ZT_Vehicle_Damage's by default).
    virtual void HandleViewportDestroyed(unsigned int uWeakSpot, ZT_EntityDamage_RequestVictim const& rxRequest);
    // The designer events of a destroyed (a wheel: 10008) or damaged (none)
    // weak spot.
    virtual void CheckForAnyOnEventMessagesForWeakSpotDestroyed(unsigned int uWeakSpot);
    virtual void CheckForAnyOnEventMessagesForWeakSpotDamaged(unsigned int) {}
    // The crew's fate when the wreck takes over (ZT_Vehicle_Crew's by default).
    virtual void UnlinkAndKillOrWeakenRemainingPassengers(unsigned int uAttacker, unsigned int uItem, unsigned int uAttack);

protected:
    void AllocateWeakSpotArrays();
    // The kind's own settings of the body, after the post-load pass (or a
    // checkpoint load) has set the vehicle's.
    virtual void SetUpKindBodyAfterLoad() {}

private:
    friend struct ZT_ServerVehicle_Record;
    static std::atomic<bool> s_bBVHRefreshRequired;

    void CountForStatistics(bool bIncrease) const;
    void UpdatePassengersStep(bool bStationary);
    void UpdateSatchelStep(bool bStationary);
    void UpdateDamageAndPlayerReactions(bool bStationary);
    void UpdateAutoDestruct();
    void UpdateSoundHorn();
    void SendToSelf(unsigned short usMsgID) const;
    bool HandleBrainMessage(Tolva_Message const* pxMessage);
    void HandleDismountMessage(Tolva_Message const* pxMessage);
    void HandleCommanderEmerge(Tolva_Message const* pxMessage, bool bEmerge);
    void HandleContainerStateMessage(Tolva_Message const* pxMessage);
    void ForwardToClients(Tolva_Message const* pxMessage) const;
    void DestroyBackfireEntities();
    // The pose the last threaded update recorded, given to the body.
    void ApplyPendingBodyPose();

    Saved m_xSaved;
    int m_iMovementState = 0;
    float m_fCurrentSpeed = 0.0f;
    bool m_bViewConesDirty = false;
    bool m_bLinksBlocked = false;
    bool m_bStatic = false;
    bool m_bPassengersAdded = false;
    bool m_bAwareOfPlayer = false;
    bool m_bAcquiredPlayer = false;
    bool m_bReceivesKnowledgePropagation = true;
    bool m_bCompoundWhenAllowed = false;
    bool m_bCompoundAlways = false;
    bool m_bUnblockLinksAfterCleanUp = true;
    bool m_bMGOnFirstEquipmentSet = false;
    bool m_bSatchelTriggerAtNode = false;
    bool m_bViewSlotOnThreatProximity = false;
    bool m_bMovementEffectPending = false;
    bool m_bDismountNoticePending = false;
    // The last record read held the weak spots' health: the next post-load
    // set-up keeps it instead of the blueprints'.
    bool m_bWeakSpotHealthFromSave = false;
    // Whether the statistics' enemy counts hold this vehicle now (each
    // increase is matched by one reduction).
    mutable bool m_bCountedForStatistics = false;
    signed char m_cVehicleType = 0;
    unsigned char m_ucStartStopRequests = 0;
    float m_fPassengerDelay = 0.0f;
    float m_fHornMin = 3.0f;
    float m_fHornMax = 6.0f;
    float m_fThreatDistanceSqd = 100.0f;
    float m_fThreatHoldTime = 5.0f;
    float m_fBlueprintMaxSpeed = kfDefaultMaxSpeed;
    float m_fValue0151A630 = 50.0f;
    float m_afValuesC8BA[2] = {100.0f, 100.0f};
    unsigned int m_uWheelLimit = 6;
    float m_fWheelSpeedLoss = 20.0f;
    float m_fTruckSpeedFactor = 0.8f;
    float m_fAlertSpeedPercentage = 50.0f;
    unsigned int m_uNearestRelayTowerGuid = kuNoGuid;
    float m_fSlowSpeedCap = 4.0f;
    unsigned int m_uRequiredPassengers = 0;
    float m_fGravityScale = 2.5f;
    float m_fDecelerationMultiplier = 1.0f;
    float m_fThreatProximity = 6.0f;
    float m_fLinkBlockMargin = 0.0f;
    float m_afBlockedArc[2] = {0.0f, 0.0f};
    ViewPointMarker m_axViewPoints[kuNumViewPoints];
    std::vector<LOFNode> m_axLOFNodes;
    std::vector<unsigned int> m_auWeakSpotStates;
    std::vector<float> m_afWeakSpotHealth;
    Tolva_Concurrent_Queue<CollisionCache>* m_pxCollisionQueue = nullptr;
    Tolva_Vector_3 m_xBodyPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xBodyOrientation;
    bool m_bBodyPosePending = false;
    // AI link.
    unsigned int m_uLOFCursor = 0;
    float m_fMovementSoundTimer = 0.0f;
    CollisionAvoidanceBox m_xAvoidanceBox;
    // Crew and damage
    WreckPending m_xWreckPending;
};
