#pragma once
// ZT_Animation_BodyRig: where a human actor's upper body aims and its head
// looks, the parametrics the aim and head animations blend with, and when
// its legs play a turn on the spot. The NPC rig (ZT_Animation_NPCBodyRig)
// and the player rig (ZT_Animation_PlayerBodyRig) derive from it.
//
//   std::unique_ptr<ZT_Animation_BodyRig> pxRig = ZT_Animation_BodyRig::Create(rxActor);
//   pxRig->SetAimDirection(xAim, 0.0f);     // each frame, the desired aim
//   pxRig->Update(fGameTimeStep);           // apparent aim and parametrics
//   pxRig->UpdateTurning(fGameTimeStep);    // turn-on-the-spot choice
//   pxRig->UpdateTurning(fStep, pxRig->GetPublishedFacts());   // on another worker
//
// Directions other than the local player's are smoothed (aim over 0.15 s,
// head over 0.65 s). Angles are radians; the up axis is -Y, so a positive
// aim pitch points down. What the rig reads of the actor comes as one
// ZT_BodyRig_Facts from ZT_BodyRig_Neighbours (the actor's own state, with
// unbuilt systems neutral; see docs/ARCHITECTURE.md).
//
// Threads: main thread, but for the turning a worker may run on the facts
// the main thread published (the server half's threaded movement).
#include "Tolva/Independent/Core/Maths/Tolva_Interpolator.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>
#include <optional>

class ZT_ClientEntity_Actor;
class ZT_Equipment_Interface;
struct ZT_BodyRig_State;

// The actor's situation as the rig reads it.
struct ZT_BodyRig_Facts
{
    bool bPlayer = false;
    bool bAI = false;
    bool bLocalPlayer = false;
    bool bReducedAnimation = false;
    bool bIncapacitated = false;
    bool bAimingOverLedge = false;
    bool bInVehicle = false;
    bool bMountingVehicle = false;
    unsigned int uStance = 2;                  // ZT_ActorStance
    unsigned int uMovementSpeed = 0;
    unsigned int uPreviousMovementSpeed = 0;
    unsigned int uServerMovementSpeed = 0;     // the server half's, else the client's
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xVelocity;
    Tolva_Vector_3 xMoveDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 xCoverNormal;
    unsigned int uCoverState = 0;
    float fRecoilBounce = 0.0f;
    bool bAimingDownSights = false;
    bool bItemAimingVisible = false;
    bool bUsingItem = false;                   // firing, reloading or throwing
    bool bBinoculars = false;
    bool bScope = false;
    bool bThrowReady = false;
    bool bEmergingFromCover = false;
    int iAimDirectionUsage = 0;
    bool bSequenceRunning = false;             // on the full-body layer
    bool bMoveInProgress = false;
    bool bTurnBlocked = false;                 // NPC: busy sub-objects or a blocking sequence
    bool bFlinching = false;
    bool bForcedTurn = false;
    float fPhysicsCountdown = 0.0f;
    bool bFalling = false;
    bool bItemInterruptsTurns = false;
    bool bLayerTurnDone = false;               // the turn layer's animation reached its end
    bool bAnimationTurning = false;            // the animation reports an angular velocity
};

class ZT_BodyRig_Neighbours
{
public:
    virtual ~ZT_BodyRig_Neighbours() = default;
    static void Set(ZT_BodyRig_Neighbours* pxNeighbours);   // null: the defaults
    static ZT_BodyRig_Neighbours& Get();
    // The actor's own state, its flinch handler's, its full-body layer's
    // sequence, its physics-object handler's floor countdown, its
    // animation's angular velocity, its layer handler's turn reaching its
    // end and its hands' item facts; busy sub-objects and turn blockers are
    // neutral.
    virtual ZT_BodyRig_Facts GatherFacts(ZT_ClientEntity_Actor const& rxActor);
    // The same facts written over rxFacts (no copy between them); without
    // bPlayerFacts those only the player rig reads (GatherPlayerFacts, and
    // the optic, the throw and the turn interruption of the item) stay
    // neutral.
    static void GatherFactsInto(ZT_ClientEntity_Actor const& rxActor, ZT_BodyRig_Facts& rxFacts, bool bPlayerFacts = true);
    static void GatherPlayerFacts(ZT_ClientEntity_Actor const& rxActor, ZT_BodyRig_Facts& rxFacts);
    // True when no neighbours were set: the facts are the actor's own.
    static bool AreDefault();
    static void GatherItemFacts(ZT_Equipment_Interface const& rxHands, ZT_BodyRig_Facts& rxFacts, bool bPlayerFacts = true);
};

struct ZT_BodyRig_Clamps
{
    float fPitch;   // degrees, both ways
    float fYaw;
};

class ZT_Animation_BodyRig
{
public:
    enum TURNTYPE : int
    {
        TURN_NONE = 0,
        TURN_TO_AIM = 1,
        TURN_TO_MOVEMENT = 2,
        TURN_TO_MOVEMENT_MOVING_ON = 3,
        TURN_REQUESTED_STILL = 4,
        TURN_REQUESTED_MOVING = 5,
        TURN_REQUESTED_MOVING_BEFORE = 6,
        TURN_AWAY_FROM_COVER = 7,
        TURN_COVER = 8,
    };
    enum YawState : int
    {
        YAW_HELD_LEFT = 0,
        YAW_HELD_RIGHT = 1,
        YAW_FREE = 2,
        YAW_FLIP_TO_LEFT = 4,
        YAW_FLIP_TO_RIGHT = 5,
    };

    static constexpr ZT_BodyRig_Clamps s_xDefaultAimClamps{50.0f, 45.0f};
    static constexpr ZT_BodyRig_Clamps s_xIncapacitatedAimClamps{50.0f, 170.0f};
    static constexpr ZT_BodyRig_Clamps s_xAimOverLedgeClamps{50.0f, 65.0f};
    static constexpr ZT_BodyRig_Clamps s_xHeadClamps{30.0f, 75.0f};
    static constexpr float kfPi = 3.14159265f;
    static constexpr float kfDegrees = kfPi / 180.0f;   // radians per degree
    static constexpr float kfAimSmoothTime = 0.15f;
    static constexpr float kfHeadSmoothTime = 0.65f;
    static constexpr float kfMaxTurnAngle = 3.1414928f;
    static constexpr unsigned int kuTurnEndPropertyHash = 0x1E709A8Au;

    explicit ZT_Animation_BodyRig(ZT_ClientEntity_Actor& rxActor);
    virtual ~ZT_Animation_BodyRig();
    ZT_Animation_BodyRig(ZT_Animation_BodyRig const&) = delete;
    ZT_Animation_BodyRig& operator=(ZT_Animation_BodyRig const&) = delete;

    // The player rig for a player, the NPC rig otherwise.
    static std::unique_ptr<ZT_Animation_BodyRig> Create(ZT_ClientEntity_Actor& rxActor);
    static void AddConsoleCmdsAndVars() {}
    static float GetNPCAimSmoothSpeed() { return 15.0f; }

    virtual void Update(float fTimeStep);
    virtual ZT_BodyRig_Clamps GetAimClamps() const;
    static ZT_BodyRig_Clamps GetHeadClamps() { return s_xHeadClamps; }

    // -- Directions. A direction with a not-a-number component, or of no
    // length, is ignored.
    void SetAimDirection(Tolva_Vector_3 const& rxDirection, float fUnused);
    void ResetAimDirection(Tolva_Vector_3 const& rxDirection, bool bInstant);
    Tolva_Vector_3 const& GetAimDirection() const { return m_xDesiredAim; }
    Tolva_Vector_3 const& GetCurrentAimDirection() const;
    void SetHeadDirection(Tolva_Vector_3& rxDirection, float fUnused);
    void ResetHeadDirection(Tolva_Vector_3 const& rxDirection, bool bInstant);
    Tolva_Vector_3 GetHeadDirection() const;
    Tolva_Vector_3 GetCurrentHeadDirection() const;
    Tolva_Matrix_3x3 GetOrientation() const { return m_xFacts.xOrientation; }
    static void GetPitchAndYawFromVector(Tolva_Vector_3 const& rxV, Tolva_Matrix_3x3 const& rxM, float& rfPitch, float& rfYaw);
    // clamp(0.5 - a / (2 limit), 0, 1), the limit in degrees.
    static float GetParametric(float fAngle, float fLimitDegrees);

    // -- Turning: on the actor's facts gathered now, or on given ones (a
    // worker other than the actor's own turns on the published facts, as
    // it may not read the actor while the actor's threaded update runs).
    void UpdateTurning(float fGameTimeStep);
    void UpdateTurning(float fGameTimeStep, ZT_BodyRig_Facts const& rxFacts);
    // The facts the construction and the last Update (main thread) gathered,
    // for a turning on another worker.
    ZT_BodyRig_Facts const& GetPublishedFacts() const { return m_xPublishedFacts; }
    void RequestTurn(float fAngle);
    void StopTurnAnim() { m_bTurnFinished = true; }
    void SetFakeTweenTimer(float fTimer) { m_fFlipTimer = fTimer; }
    void ReverseFakeTweenTimer(float fTotal) { m_fFlipTimer = fTotal - m_fFlipTimer; }
    bool IsYawFlipping() const { return m_fFlipTimer > 0.0f; }

    // -- Read back.
    float GetApparentAimYaw() const { return m_fApparentAimYaw; }
    float GetApparentAimPitch() const { return m_fApparentAimPitch; }
    float GetAimYawParametric() const { return m_fAimYawParametric; }
    float GetAimPitchParametric() const { return m_fAimPitchParametric; }
    Tolva_Vector_3 const& GetApparentAimDirection() const { return m_xApparentAim; }
    float GetHeadYaw() const { return m_fHeadYaw; }
    float GetHeadPitch() const { return m_fHeadPitch; }
    float GetHeadYawParametric() const { return m_fHeadYawParametric; }
    float GetHeadPitchParametric() const { return m_fHeadPitchParametric; }
    int GetTurnType() const { return m_iTurnType; }
    bool IsTurnActive() const { return m_bTurnActive; }
    bool IsTurnFinished() const { return m_bTurnFinished; }
    bool IsTurningPositive() const { return m_bTurningPositive; }
    bool IsTurnRequested() const { return m_bTurnRequested; }
    float GetRequestedTurnAngle() const { return m_fRequestedTurnAngle; }
    int GetTurnAngleClass() const { return m_iTurnAngleClass; }
    float GetIntendedTurnAngle() const { return m_fIntendedTurnAngle; }
    float GetLerpedTurnAngle() const { return m_fLerpedTurnAngle; }
    float GetTurnWaitTime() const { return m_fTurnWaitTime; }
    float GetTurnStartSpeed() const { return m_fTurnStartSpeed; }
    int GetYawState() const { return m_iYawState; }
    float GetFlipTimer() const { return m_fFlipTimer; }
    bool HasInterpolators() const { return m_pxAimInterpolator.has_value(); }
    ZT_BodyRig_Facts const& GetFacts() const { return m_xFacts; }

    // -- Where the smoothing stands, for a rig made anew to go on from (a
    // saved game's client half): the state taken, and the state put back,
    // the apparent directions and parametrics worked out again from it. A
    // rig that smooths nothing takes no smoothing from a state.
    void GetState(ZT_BodyRig_State& rxOut) const;
    virtual void RestoreState(ZT_BodyRig_State const& rxState);

protected:
    virtual void UpdateAimAnims(float fTimeStep) = 0;
    virtual void UpdateHead() {}
    virtual int GetPossibleTurnType() const = 0;
    virtual void CalculateIntendedTurnAngleLerped(float fGameTimeStep) { m_fLerpedTurnAngle = m_fIntendedTurnAngle; }
    virtual bool ShouldInterruptTurns() const { return false; }

    void UpdateApparentAimParametrics();
    void UpdateApparentHeadParametrics();
    float CalculateIntendedTurnAngle(int iType);
    void PlayTurnAnim(int iType);
    void RefreshFacts();
    bool IsMoving() const { return m_xFacts.uMovementSpeed != 0; }
    // The rig's body yaw: atan2 of the orientation's third column's x and z.
    float GetBodyYaw() const;

    ZT_ClientEntity_Actor* m_pxActor;
    // Whether the actor's own facts include those only the player rig reads
    // (the NPC rig goes without them).
    bool m_bPlayerFacts = true;
    ZT_BodyRig_Facts m_xFacts;
    ZT_BodyRig_Facts m_xPublishedFacts;
    Tolva_Vector_3 m_xDesiredAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xCurrentAim{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xApparentAim{0.0f, 0.0f, 1.0f};
    // The smoothing of directions other than the local player's; kept in
    // the rig (not on the heap), as they are stepped every frame.
    std::optional<Tolva_Interpolator_RotateVector<Tolva_Vector_3>> m_pxAimInterpolator;
    std::optional<Tolva_Interpolator_Lerp<float>> m_pxAimHeightInterpolator;
    float m_fFlipTimer = 0.0f;
    int m_iYawState = YAW_FREE;
    float m_fApparentAimYaw = 0.0f;
    float m_fApparentAimPitch = 0.0f;
    float m_fAimYawParametric = 0.5f;
    float m_fAimPitchParametric = 0.5f;
    float m_fTurnStartSpeed = 0.0f;
    Tolva_Matrix_3x3 m_xTurnStartOrientation;
    Tolva_Vector_3 m_xTurnTargetDirection{0.0f, 0.0f, 1.0f};
    int m_iTurnType = TURN_NONE;
    float m_fTurnTime = 0.0f;
    float m_fIntendedTurnAngle = 0.0f;
    float m_fLerpedTurnAngle = 0.0f;
    int m_iTurnAngleClass = 0;
    float m_fTurnWaitTime = 0.0f;
    float m_fTurnValue = 0.0f;
    float m_fRequestedTurnAngle = 0.0f;
    bool m_bTurnRequested = false;
    bool m_bTurningPositive = false;
    bool m_bTurnActive = false;
    bool m_bTurnFinished = false;
    bool m_bIntendedAnglePositive = false;
    Tolva_Vector_3 m_xHeadDirection{0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xApparentHead{0.0f, 0.0f, 1.0f};
    std::optional<Tolva_Interpolator_RotateVector<Tolva_Vector_3>> m_pxHeadInterpolator;
    float m_fHeadYaw = 0.0f;
    float m_fHeadPitch = 0.0f;
    float m_fHeadYawParametric = 0.0f;
    float m_fHeadPitchParametric = 0.0f;

private:
    void Turn(float fGameTimeStep);
    void StartTurnIfDue(int iType, float fGameTimeStep);
    void ContinueTurn(float fGameTimeStep);
};
