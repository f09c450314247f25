#pragma once
// ZT_Brain_Vehicle: the brain of an AI-driven vehicle. Over the framework
// brain it keeps the vehicle's knowledge (ZT_Knowledge_System_Vehicle), the
// choice of the threat its turret and machine guns aim at, where the turret
// aims or sweeps without a target, its own last-known-position states per
// target, the gamescene node or spline it occupies, and the blueprint tuning
// the movement and weapon behaviours read. The vehicle makes it through its
// AI link; the brain storage updates it.
//
//   ZT_Brain_Vehicle* pxBrain = ZT_Brain_Vehicle::Create(rxInterface);
//   pxBrain->Initialise();
//   pxBrain->InitialiseFromBlueprint(rxBlueprint);
//   unsigned int uThreat = pxBrain->GetBestThreatGuid();   // 999: none
//
// Best knowledge by class: trucks, cars and goliaths use the truck record,
// tanks, armoured cars, half-tracks, anti-grav craft and gun emplacements the
// turret, then machine-gun, then enemy-sound record; other classes none.
//
// Sight windows (s = fire-at-LKP time, w = search window, 6 the constant):
// fire while seen within s, aim at the last known position within 6 + s,
// search within 6 + s + w. A lost sight draws s (2 to 4 s, its own range in
// survival) and a sweep coin once, and starts the aim-lowering fade.
//
// Turret: seen -> aim on the target (lowered over the fade); acquiring -> the
// acquired player; searching -> sweeps alternating -35 and +35 degrees about
// the up axis 100 m out, every 8 s; heard -> towards the threat. Random
// search: up to 13 facings turned by a drawn angle, refused inside the
// excluded arc or into scenery; a new wait is drawn either way.
//
// Knowledge: updated every 0.5 s through the framework's knowledge-update
// scheduler. Messages: 0x801F shoot at target, 0x8036, 0x8044 go to node,
// 0x806B roll factor, 0x8074 and 0x8075 the random-search gate.
//
// Collision avoider: the brain owns its vehicle's avoider and updates it at
// the end of each per-frame update with the vehicle's facts of that frame.
//
// Record, version 17 (older versions read, see the .cpp); a newer version is
// refused with a console line and the brain left as it was.
//
// Threads: ThreadedUpdate on a brain-storage worker (own members, vision and
// proxy tables read behind their gates); everything else on the main thread.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Vehicle_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/ZT_CollisionAvoider.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <utility>
#include <vector>

class ZT_Knowledge_System_Vehicle;
class ZT_Vehicle_BrainInterface;
struct ZT_Knowledge;

class ZT_Brain_Vehicle : public Kovo_Brain
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuRecordVersion = 17;
    static constexpr float kfSearchAfterSight = 6.0f;
    static constexpr float kfHeardRecently = 6.0f;
    static constexpr float kfKnowledgeUpdatePeriod = 0.5f;
    static constexpr float kfSweepAngleDegrees = 35.0f;
    static constexpr unsigned int kuSearchAttempts = 13;
    static constexpr float kfSweepDistance = 100.0f;
    static constexpr float kfSweepWait = 8.0f;
    static constexpr unsigned short kusClassShootAt = 0x801C;
    static constexpr unsigned short kusClassActor = 0x8001;
    static constexpr unsigned short kusClassTurret = 0x8018;
    static constexpr unsigned char kucCombatState = 4;

    // Behaviour types this brain makes itself.
    static constexpr unsigned int kuTypeMovement = 5;
    static constexpr unsigned int kuTypeVehicleMovement = 1018;
    static constexpr unsigned int kuTypeTankTurret = 1022;
    static constexpr unsigned int kuTypeTankMachineGun = 1024;
    static constexpr unsigned int kuTypeCarTurret = 1033;
    static constexpr unsigned int kuTypeHalfTrackMachineGun = 1049;

    // Messages.
    static constexpr unsigned short kusMsgShootAtTarget = 0x801F;
    static constexpr unsigned short kusMsgTriggerAIReaction = 0x8036;
    static constexpr unsigned short kusMsgGoToNode = 0x8044;
    static constexpr unsigned short kusMsgAdjustRollAngle = 0x806B;
    static constexpr unsigned short kusMsgRandomSearchOn = 0x8074;
    static constexpr unsigned short kusMsgRandomSearchOff = 0x8075;

    enum ZT_VEHICLE_ALERT_STATE : int
    {
        VEHICLE_ALERT_NONE = 0,
        VEHICLE_ALERT_SUSPICIOUS = 1,
        VEHICLE_ALERT_ALERTED = 2,
    };

    // The blueprint tuning (angles in radians).
    struct Tuning
    {
        float fBurstMin = 1.0f;
        float fBurstMax = 2.0f;
        float fSearchWindow = 20.0f;
        float fFriendlyGunfireRadiusSqd = 25.0f;
        float fFollowDistance = 5.0f;
        float fChooseAhead = 10.0f;
        bool bTruckRoll = false;
        float fRollFactor = 1.0f;
        float fMaxRollAngle = 0.785398163f;
        float fRollRate = 1.0f;
        float fAimLowerMetres = 3.0f;
        float fAimLowerFadeTime = 3.0f;
        float fSweepMinAngle = 1.04719755f;
        float fSweepMaxAngle = 2.09439510f;
        float fSearchWaitMin = 7.0f;
        float fSearchWaitMax = 14.0f;
        float fExcludedArcStart = 0.0f;
        float fExcludedArcEnd = 0.0f;
        float fEnvironmentTestLength = 20.0f;
        float fTruckSteeringRate = 1.0f;
        float fTurretDelayedShot = 0.0f;
        float fTurretShot = 0.0f;
        float fSuspiciousTime = 15.0f;
        bool bCategory7AsCategory6 = false;
        float fFireAtLKPMin = 2.0f;
        float fFireAtLKPMax = 4.0f;
        float fSurvivalFireAtLKPMin = 2.0f;
        float fSurvivalFireAtLKPMax = 4.0f;
        float fRadialPropagationRadiusSqd = 2500.0f;
    };

    explicit ZT_Brain_Vehicle(Kovo_Brain_OwnerInterface* pxOwner = nullptr);
    ~ZT_Brain_Vehicle() override;
    // The brain of a vehicle on its interface (null when memory runs out).
    static ZT_Brain_Vehicle* Create(ZT_Vehicle_BrainInterface& rxInterface);

    // Framework slots.
    void Initialise() override;
    void PostLoadInitialise() override;
    void Shutdown() override;
    void ThreadedUpdate(float fTimeStep) override;
    void DoPerFrameUpdate(float fTimeStep) override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Tolva_Blackboard* GetBlackboard(unsigned int) const override { return nullptr; }
    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type&) const override { return false; }
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const&, Tolva_Any_Type const&) override { return false; }
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxValue, Tolva_Any_Type const& rxArgument) const override;
    bool SetProperty(unsigned int, Tolva_Any_Type const&, Tolva_Any_Type const&) override { return false; }
    bool CanSee(Tolva_GuidAndUserData const& rxTarget, float fThreshold) const override;
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int) override { return nullptr; }
    void OnDeactivate() override;
    void RegisterCallbacks() override;
    void UnregisterCallbacks() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    void InitialiseTestParams() {}
    virtual ZT_Knowledge_System_Vehicle* CreateKnowledgeSystem();
    virtual void UpdateKnowledge(float fTimeStep);

    // Threat choice.
    ZT_Knowledge const* GetBestKnowledge() const;
    ZT_Knowledge const* GetBestTurretOrMGThreatKnowledge() const;
    ZT_Knowledge const* GetBestTruckKnowledge() const;
    ZT_Knowledge const* GetBestMGKnowledge() const;
    ZT_Knowledge const* GetBestTurretKnowledge() const;
    ZT_Knowledge const* GetBestEnemySoundKnowledge() const;
    ZT_Knowledge const* GetNearestAlliedGunfireKnowledge() const;
    unsigned int GetBestThreatGuid() const;
    Tolva_Vector_3 GetBestThreatPosition() const;

    // Vision.
    bool CanSee(unsigned int uTarget, float fWindow) const;
    bool IsAwareOf(unsigned int uTarget, float fWindow) const;
    bool CheckVisionSystemHasTimer(unsigned int uTarget, unsigned int uTimerType) const;
    bool IsRousing(unsigned int uTarget) const { return CheckVisionSystemHasTimer(uTarget, 0); }
    bool IsAcquiring(unsigned int uTarget) const { return CheckVisionSystemHasTimer(uTarget, 1); }
    bool IsPropagating(unsigned int uTarget) const { return CheckVisionSystemHasTimer(uTarget, 3); }
    bool GetPositionOfTargetAcquiring(Tolva_Vector_3& rxPosition) const;

    // Hearing.
    bool HasHeardEnemyGunfire() const;
    bool HasHeardEnemyExplosion() const;
    bool HasHeardNearbyFriendlyGunfire() const;
    bool HasHeardGunfireOrExplosion() const;

    // Targeting.
    unsigned int GetTurretShootAtGuid() const { return ResolveShootAt(m_uTurretShootAt); }
    unsigned int GetMGBodyShootAtGuid() const { return ResolveShootAt(m_uMGShootAt); }
    unsigned int GetStoredTurretShootAtGuid() const { return m_uTurretShootAt; }
    unsigned int GetStoredMGShootAtGuid() const { return m_uMGShootAt; }
    bool CurrentTargetIsShootAtEntity() const { return IsTargetAShootAtEntity(m_uTurretShootAt); }
    bool IsTargetAShootAtEntity(unsigned int uGuid) const;
    Tolva_Vector_3 GetAimAtPositionOnTarget(unsigned int uTarget, bool bAimLow) const;
    // The ammunition's aim-low flag is passed in (false without ammunition);
    // the equipment's spread switch comes back in rbSpread.
    Tolva_Vector_3 GetAimAtPositionForTargetAndSetBulletSpread(unsigned int uTarget, bool bAmmoAimsLow, bool& rbSpread) const;
    bool GetTurretAimAtPosition(unsigned int uTarget, Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxAimPoint);
    bool GetRandomSearchDirectionForTurret(Tolva_Vector_3& rxDirection);
    bool IsSearchDirectionWithinValidAngleRange(Tolva_Vector_3 const& rxDirection) const;
    bool IsSearchDirectionPointingAtNearbyEnvironment(Tolva_Vector_3 const& rxDirection) const;
    bool ShouldFireAtThreat() const;
    bool HasVisionKnowledgeOfThreat() const;
    bool ShouldContinueToAimAtLKPBeforeStartSearch() const;
    bool ShouldSearchForThreat() const;
    bool HasThreatKnowledgeForTurretToAimAt() const;
    float GetTimeToSearchForThreatAfterLosingSightOf() const { return kfSearchAfterSight + m_fFireAtLKPTime + m_xTuning.fSearchWindow; }
    float GetLastSeenThreatTimeBeforeTurretSearch() const { return kfSearchAfterSight + m_fFireAtLKPTime; }
    void GenerateFireAtLKPTime();
    void RandomiseShouldDoTurretSweepSearchForThreat();
    bool IsSuspicious() const;
    void ResetSuspiciousTimer() { m_fSuspiciousTimer = m_xTuning.fSuspiciousTime; }

    // Known last-known-position states.
    void SetKnownLKPState(unsigned int uTarget, unsigned char ucState);
    unsigned char GetKnownLKPState(unsigned int uTarget) const;
    bool IsInCombat(unsigned int uTarget) const;
    unsigned int GetNumKnownLKPStates() const { return static_cast<unsigned int>(m_axKnownLKPStates.size()); }
    // Every target with its known state, in the order they were first set.
    std::vector<std::pair<unsigned int, unsigned char>> const& GetKnownLKPStates() const { return m_axKnownLKPStates; }

    // Movement support.
    void SetCurrentOccupiedNodeOrSplineGuid(unsigned int uGuid);
    void ReleaseCurrentOccupiedNodeOrSpline();
    // After a checkpoint's load: the node or spline the read record names as
    // occupied knows the vehicle as its user again, with no event, so the
    // vehicle's leaving it frees it.
    void TakeUpOccupiedNodeOrSplineAfterLoad() const;
    unsigned int GetCurrentOccupiedNodeOrSplineGuid() const { return m_uOccupiedGuid; }
    Kovo_Behaviour* GetMovementBehaviour() const { return GetBehaviour(kuTypeVehicleMovement); }
    Kovo_Behaviour* GetBehaviour(unsigned int uType) const;
    // The movement behaviour's next spline (999 without one).
    unsigned int GetNextSplineGuid() const;
    ZT_CollisionAvoider_Vehicle const& GetCollisionAvoider() const { return m_xAvoider; }
    unsigned int GetMovementNodeGuid() const { return m_uMovementNodeGuid; }
    void SetMovementNodeGuid(unsigned int uGuid) { m_uMovementNodeGuid = uGuid; }
    unsigned int GetGoToNodeGuid() const { return m_uGoToNodeGuid; }
    void SetGoToNodeGuid(unsigned int uGuid) { m_uGoToNodeGuid = uGuid; }
    // A spawn manager's vehicle: the gamescene its blueprint named, kept
    // back from the framework (its initial gamescene moves here), and the
    // node its spawn point reported as its target (999 none for both).
    unsigned int GetDeferredGamesceneGuid() const { return m_uDeferredGamescene; }
    void SetDeferredGamesceneGuid(unsigned int uGuid) { m_uDeferredGamescene = uGuid; }
    unsigned int GetTargetGamesceneGuid() const { return m_uTargetGamescene; }
    void SetTargetGamesceneGuid(unsigned int uGuid) { m_uTargetGamescene = uGuid; }
    // A spawned vehicle's initial gamescene moves into the deferred slot
    // (the framework pushes none) and its gamescene flag is cleared.
    void DeferInitialGamescene()
    {
        m_uDeferredGamescene = GetInitialGamesceneGuid();
        SetInitialGamesceneGuid(kuNoGamescene);
        SetGamesceneOption(false);
    }
    float GetThreatStatusTimer() const { return m_fThreatStatusTimer; }
    void SetThreatStatusTimer(float fSeconds) { m_fThreatStatusTimer = fSeconds; }
    bool GetTruckMovementFlag() const { return m_bTruckMovementFlag; }
    void SetTruckMovementFlag(bool bSet) { m_bTruckMovementFlag = bSet; }

    // Other.
    void RegisterDamage(unsigned int uAttacker, float fDamage, int iKind, bool bFlag);
    void DeescalateVehicle();
    void PerformPropagation();
    void UpdateAlertState();
    void HandleVehicleDestroyedBark();

    // Read by the behaviours, the vehicle and tests.
    Tuning const& GetTuning() const { return m_xTuning; }
    ZT_Knowledge_System_Vehicle* GetKnowledgeSystem() const { return m_pxKnowledge; }
    int GetAlertState() const { return m_iAlertState; }
    float GetSuspiciousTimer() const { return m_fSuspiciousTimer; }
    float GetAimLoweringTimer() const { return m_fAimLoweringTimer; }
    float GetTurretSearchTimer() const { return m_fTurretSearchTimer; }
    void SetTurretSearchTimer(float fSeconds) { m_fTurretSearchTimer = fSeconds; }
    float GetFireAtLKPTime() const { return m_fFireAtLKPTime; }
    bool GetSweepSide() const { return m_bSweepSide; }
    bool GetSweepSearchCoin() const { return m_bSweepSearchCoin; }
    bool GetLossValuesDrawn() const { return m_bLossValuesDrawn; }
    bool GetRandomSearchGate() const { return m_bRandomSearchGate; }
    int GetKnowledgeCallback() const { return m_iKnowledgeCallback; }
    unsigned short GetOwnerVehicleClass() const;

private:
    // The avoider's view of this brain: the vehicle's facts gathered once per update.
    class AvoiderOwner final : public ZT_CollisionAvoider_Vehicle::Owner
    {
    public:
        unsigned int GetVehicleGuid() const override { return m_xFacts.uGuid; }
        Tolva_Vector_3 GetPosition() const override { return m_xFacts.xPosition; }
        Tolva_Bounding_Box GetBoundingBox() const override { return m_xFacts.xBox; }
        int GetMovementState() const override { return m_xFacts.iMovementState; }
        bool GetPhysicsObject(unsigned int& ruGroups, int& riHandleToIgnore) const override;
        Tolva_Vector_3 GetVelocity() const override { return m_xFacts.xVelocity; }

        ZT_Brain_Vehicle_Neighbours::AvoiderFacts m_xFacts;
    };
    void UpdateCollisionAvoider(float fTimeStep);

    unsigned int ResolveShootAt(unsigned int uStored) const;
    // The best threat, else the target of the strictly highest known state.
    unsigned int GetThreatOrHighestKnownState() const;
    void DrawLossValues();
    void HandleShootAtTarget(Tolva_Message const& rxMessage);
    bool SweepTowardsKnowledge(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3& rxAimPoint);
    void UpdatePlayerThreatKnowledge(unsigned int uThreat, unsigned char& rucOwn, unsigned char ucShared);
    static void DoKnowledgeUpdate(void* pBrain, float fTimeStep);
    bool ReadVersionedFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    float RandomUniform(float fLow, float fHigh);

    ZT_Knowledge_System_Vehicle* m_pxKnowledge = nullptr; // owned
    int m_iKnowledgeCallback = -1;
    unsigned int m_uMovementNodeGuid = kuNoGuid;
    unsigned int m_uOccupiedGuid = kuNoGuid;
    unsigned int m_uTurretShootAt = kuNoGuid;
    unsigned int m_uMGShootAt = kuNoGuid;
    Tuning m_xTuning;
    float m_fThreatStatusTimer = 0.0f;
    float m_fSuspiciousTimer = 0.0f;
    unsigned int m_uGoToNodeGuid = kuNoGuid;
    unsigned int m_uDeferredGamescene = kuNoGuid;
    unsigned int m_uTargetGamescene = kuNoGuid;
    int m_iAlertState = VEHICLE_ALERT_NONE;
    float m_fAimLoweringTimer = 0.0f;
    bool m_bRandomSearchGate = true;
    // In insertion order (the record's table order).
    std::vector<std::pair<unsigned int, unsigned char>> m_axKnownLKPStates;
    bool m_bTruckMovementFlag = false;
    bool m_bSweepSide = true;
    float m_fTurretSearchTimer = 0.0f;
    float m_fFireAtLKPTime = 3.0f;
    bool m_bSweepSearchCoin = true;
    bool m_bLossValuesDrawn = false;
    AvoiderOwner m_xAvoiderOwner;
    ZT_CollisionAvoider_Vehicle m_xAvoider{&m_xAvoiderOwner};
};
