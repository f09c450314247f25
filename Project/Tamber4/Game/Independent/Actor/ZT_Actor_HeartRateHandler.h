#pragma once
// ZT_Actor_HeartRateHandler: the player character's heart rate and the
// empty-lung breath hold. One per local player actor: the client actor makes
// it with the player role, updates it once a frame from its serial update and
// deletes it with the role or the actor.
//
// The rate (beats per minute) rises toward targets set by movement speed,
// stance, traversal, sequences and damage, and falls back toward the resting
// rate. While it beats, heartbeat sounds and two camera shakes a beat play;
// above the effect limit a full-screen effect and a mixer preset run. Empty
// lung holds the breath while aiming through an optic: the rate climbs at
// the empty-lung rise rate until it reaches the end rate, and while it
// started below the slow-time limit the game slows down (single player only)
// to at least the minimum time scale, and optics may zoom further.
//
//   ZT_Actor_HeartRateHandler xHandler(uActorGuid);   // reads the tuning
//   xHandler.Update();                                 // once a frame
//   xHandler.SetIsEmptyLung(true);                     // the input's toggle
//
// Guards: a rate of 0 or below beats as 1 beat per minute; a reduction over
// 0 s or less takes effect at once; a maximum health of 0 or below gives no
// damage boost.
//
// What it asks of the actor and of systems not built yet goes through
// ZT_Actor_HeartRateHandler_Neighbours (installable; tests install a fake).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"

#include <utility>
#include <vector>

class Tolva_Blueprint;

// What the handler reads of its actor each frame.
struct ZT_Actor_HeartRateFacts
{
    float fHealth = 100.0f;
    float fMaximumHealth = 100.0f;
    unsigned int uStance = 2;           // ZT_ActorStance
    unsigned int uMovementSpeed = 0;    // ZT_MovementSpeed
    unsigned int uTraversalState = 0;   // ZT_ACTOR_OBSTACLETRAVERSAL_MOVEMENTSTATE
    bool bSequence = false;             // an animation sequence runs on the actor
    bool bClimbing = false;             // ... and it climbs
    bool bCarryingBody = false;
    bool bMeleeTarget = false;          // it has a melee victim
    bool bUsingEquipment = false;       // an equipment item is in use
    bool bAimingThroughScope = false;
    bool bFiring = false;
    bool bLocalPlayer = true;
};

class ZT_Actor_HeartRateHandler_Neighbours
{
public:
    virtual ~ZT_Actor_HeartRateHandler_Neighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_Actor_HeartRateHandler_Neighbours* pxNeighbours);
    static ZT_Actor_HeartRateHandler_Neighbours& Get();

    // The actor's facts (false: no such actor; the handler then does
    // nothing this frame). By default from the client actor of that guid;
    // its sequences are the animation layer's, climbing its climb sequence
    // running (`IsClimbing`), its equipment use its hands' (an item past
    // holding).
    virtual bool GetFacts(unsigned int uGuid, ZT_Actor_HeartRateFacts& rxFacts);
    // The skill perks' threshold (A), fall (B) and rise (C) multipliers.
    virtual void GetMultipliers(unsigned int uGuid, float& rfA, float& rfB, float& rfC);
    // The actor's heart-rate value the rate starts from (by default the
    // server half's; without one, fDefault).
    virtual float GetActorHeartRate(unsigned int uGuid, float fDefault);
    virtual bool IsCutsceneControllingCamera();

    // Sounds: on the actor with a pitch scale, or without a position.
    virtual void PlaySoundEvent(unsigned int uGuid, unsigned int uEvent, float fPitch, bool bOnActor);
    virtual void PlayShake(unsigned int uGuid, unsigned int uShake);
    // The level's action triggers of that key.
    virtual void FireActionTrigger(unsigned int uTrigger);
    virtual void TriggerVocalEvent(unsigned int uGuid, unsigned int uEvent);
    virtual void RequestTutorial(unsigned int uTutorial);
    virtual bool IsMixerPresetQueued(unsigned int uPreset);
    virtual void QueueMixerPreset(unsigned int uPreset);
    virtual void UnqueueMixerPreset(unsigned int uPreset);
    // The preset's fade time (s) as it leaves.
    virtual float GetMixerPresetFadeTime(unsigned int uPreset);
    virtual void SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime);
    // Message 0x815B to the actor's server half: the rate as 4 bytes.
    virtual void SendHeartRate(unsigned int uGuid, float fRate);
};

class ZT_Actor_HeartRateHandler : public ZT_ClientActor_Handler
{
public:
    static constexpr unsigned int kuTuningAdversarial = 0xD037B7DAu;
    static constexpr unsigned int kuTuning = 0x0C00AA26u;
    static constexpr unsigned int kuMixerPreset = 0xE3CFE15Eu;
    static constexpr unsigned short kusMsgHeartRate = 0x815B;
    static constexpr float kfUpdateMessageInterval = 2.0f;
    static constexpr float kfBeatFlagTime = 0.25f;
    static constexpr unsigned int kuTutorial = 101;
    static constexpr float kfTutorialRate = 90.0f;
    static constexpr unsigned int kuShakeFirst = 0xE2697603u;
    static constexpr unsigned int kuShakeSecond = 0xEDE40CF6u;
    static constexpr unsigned int kuSoundEmptyLung = 0xE02241EEu;
    static constexpr unsigned int kuSoundBreathing = 0x7EA30289u;
    static constexpr unsigned int kuSoundEffect = 0xE02EB928u;
    static constexpr unsigned int kuTriggerEmptyLungOn = 0xC0DB58B4u;
    static constexpr unsigned int kuTriggerEmptyLungOff = 0xF312ED7Fu;

    explicit ZT_Actor_HeartRateHandler(unsigned int uActorGuid);

    // Reads the tuning again (with the actor's perk multipliers) and starts
    // from the actor's heart-rate value.
    void Initialise();
    void Update();

    float GetHeartRate() const { return m_fHeartRate; }
    float GetTargetHeartRate() const { return m_fTargetRate; }
    void SetHeartRate(float fRate) { m_fHeartRate = fRate; }
    void ModifyHeartRate(float fDelta) { m_fHeartRate += fDelta; }
    void ResetHeartRate() { m_fHeartRate = m_fTargetRate = m_xTuning.fRestingRate; }
    // Brings the rate down to max(resting, rate - amount) over fDuration s,
    // then keeps it there for fHold s.
    void ReduceHeartRate(float fAmount, float fDuration, float fHold);
    void BoostHeartRate(unsigned int uTraversalState);
    float GetTargetHeartRateFromTraversalMovementState() const;

    void SetIsEmptyLung(bool bOn);
    bool IsEmptyLung() const { return m_bEmptyLung; }
    bool IsEmptyLungRequested() const { return m_bEmptyLungRequest; }
    bool IsSlowTime() const { return m_bSlowTime; }
    bool WasForcedOutOfEmptyLung() const { return m_bForcedOut; }
    float GetTimeInEmptyLung() const { return m_fTimeInEmptyLung; }
    bool CanEmptyLung() const { return m_fHeartRate < m_xTuning.fEmptyLungLimit; }
    bool CanTargetAssist() const { return CanEmptyLung(); }
    bool CanFocusTime() const { return CanEmptyLung() && m_fHeartRate < m_xTuning.fSlowTimeLimit; }
    bool CanBeginSprint() const { return m_fHeartRate < m_xTuning.fSprintStartLimit; }
    bool ShouldEndSprint() const { return false; }
    bool IsBeat() const { return m_bBeat; }
    bool IsEffectActive() const { return m_bEffectActive; }
    float GetSpreadRate() const { return m_xTuning.fSpreadRate; }
    float GetRestingRate() const { return m_xTuning.fRestingRate; }

    void StartFSFX();
    void StopFSFX();
    void SendUpdateMessage();

    // The game time scale empty lung asks for: the eased scale in single
    // player, else 1.
    static float GetEmptyLungTimeScale();
    static float GetEmptyLungZoomBoost() { return s_fEmptyLungCurrentZoomBoost; }
    // Positive while the refusal of an empty-lung attempt shows.
    static float GetEmptyLungUnavailableTimer() { return s_fEmptyLungUnavailableTimer; }
    // "Player.HeartRate.EmptyLungUnavailableTimer".
    static void AddConsoleVars();
    static void RemoveConsoleVars();
    static void Test_Reset();

    // The tuning, from the "Player" blueprint (construction defaults when
    // it is missing).
    struct Tuning
    {
        float fRestingRate = 60.0f;
        float fCalmFloor = 55.0f;
        float fSlowTimeLimit = 60.0f;
        float fSlowTimeEnd = 60.0f;
        float fEmptyLungLimit = 60.0f;
        float fEmptyLungEnd = 60.0f;
        float fRunTarget = 60.0f;
        float fSprintTarget = 60.0f;
        float fRunRise = 3.0f;
        float afSprintRise[3] = {3.0f, 3.0f, 3.0f};
        float fStandingFall = 2.5f;
        float fCrouchingFall = 2.5f;
        float fProneFall = 2.5f;
        float fTraversalRise = 3.0f;
        float fClimbBoost = 10.0f;
        float fCarryBoost = 9.0f;
        float fClimbTarget = 60.0f;
        float fCarryTarget = 60.0f;
        float fMeleeTarget = 60.0f;
        float fMeleeRise = 3.0f;
        float fEmptyLungRise = 1.0f;
        float fCalmFall = 0.5f;
        float fDamageBoostScale = 1.0f;
        float fDamageBoostCap = 5.0f;
        float fDamageBoostCooldown = 1.0f;
        float fMaximumRate = 180.0f;
        float fSprintBandLimit = 120.0f;
        float fMinimumTimeScale = 0.75f;
        float fTimeScaleFall = 0.5f;
        float fTimeScaleRecovery = 1.0f;
        float fSpreadRate = 120.0f;
        float fSprintStartLimit = 100.0f;
        float fMinimumZoomBoost = 1.0f;
        float fZoomBoostRate = 1.0f;
        unsigned int uEffect = 0;
        float fEffectFadeIn = 3.0f;
        float fEffectFadeOut = 3.0f;
        float fEffectValue = 1.0f;
        float fEffectLimit = 110.0f;
        float fShakeLimit = 85.0f;
        float fRefusalTime = 2.0f;
    };
    Tuning const& GetTuning() const { return m_xTuning; }
    // Reads a tuning blueprint with the multipliers (C <= 0 divides by 1).
    static Tuning ReadTuning(Tolva_Blueprint const& rxBlueprint, float fA, float fB, float fC);

private:
    typedef std::vector<std::pair<int, float>> StateTable;   // sorted by state
    static float Find(StateTable const& rxTable, int iState, bool& rbFound);
    void FillTables(Tolva_Blueprint const& rxBlueprint, float fRiseDivisor);
    void UpdateDamageBoost(ZT_Actor_HeartRateFacts const& rxFacts, float fStep);
    void UpdateTargets(ZT_Actor_HeartRateFacts const& rxFacts);
    void UpdateEmptyLung(ZT_Actor_HeartRateFacts const& rxFacts, float fStep, float fFrame);
    void UpdateTimeScale(float fFrame);
    void UpdateHeartRate(ZT_Actor_HeartRateFacts const& rxFacts, float fStep);
    void UpdateBeats(ZT_Actor_HeartRateFacts const& rxFacts, float fStep);
    void UpdateEffect(ZT_Actor_HeartRateFacts const& rxFacts, float fFrame);
    void PlayHeartBeat(ZT_Actor_HeartRateFacts const& rxFacts);
    void PlayHeartBeatShake(ZT_Actor_HeartRateFacts const& rxFacts, unsigned int uShake);

    Tuning m_xTuning;
    StateTable m_axBoosts;
    StateTable m_axTargets;
    float m_fHeartRate = 60.0f;
    float m_fTargetRate = 60.0f;
    float m_fRiseRate = 3.0f;
    float m_fFrameBoost = 0.0f;
    float m_fTimeToBeat = 0.0f;
    float m_fFirstShakeTime = -1.0f;
    float m_fSecondShakeTime = -1.0f;
    float m_fBeatFlagTimer = 0.0f;
    bool m_bBeat = false;
    bool m_bEmptyLung = false;
    bool m_bEmptyLungRequest = false;
    bool m_bSlowTime = false;
    bool m_bSequenceBoostGiven = false;
    bool m_bForcedOut = false;
    bool m_bEffectActive = false;
    float m_fTimeInEmptyLung = 0.0f;
    float m_fLastHealth = 0.0f;
    float m_fDamageCooldown = 0.0f;
    float m_fReductionTarget = 0.0f;
    float m_fReductionTimer = 0.0f;
    float m_fReductionDuration = 0.0f;
    float m_fReductionHold = 0.0f;
    float m_fUpdateMessageTimer = kfUpdateMessageInterval;
    float m_fPresetFadeTimer = 0.0f;

    static float s_fEmptyLungCurrentTimeScale;
    static float s_fEmptyLungCurrentZoomBoost;
    static float s_fEmptyLungUnavailableTimer;
};
