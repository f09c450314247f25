#pragma once
// ZT_LinkTraverser_Standard (kind 1): the game's traverser of ordinary
// links, the actor movement behaviour's last and default traverser. On top
// of the framework's walk (nearest point, follow point, direction, stuck
// timer) it keeps:
//   - a look-ahead distance for the brain: 1.0, and for a running actor
//     (animation faster than 3 m/s) one that steps 0.1 per update toward
//     0.75 while the next 3 m of path bend by more than 0.12 (the sum of
//     1 - cos of each corner) and back toward 2.0 on straighter path;
//     a cheap AI actor uses 0.25 near the follow point, else 2.0;
//   - a look-ahead point at max(2 x the brain's look-ahead, 1.5) along the
//     path, which an aiming actor turns its look toward;
//   - an update state: waiting (turn on the spot or play a start
//     transition), playing start, moving, playing stop, stopping, arrived;
//   - walk below a speed fraction of 0.05 (always on a path under 1.5 m),
//     run otherwise, written to the actor every update;
//   - a stuck rule that counts time only while the actor plays no
//     animation sequence and has left the waiting state.
// Zero-length path segments are stepped over wherever segment directions
// are compared, so a doubled path point bends nothing and breaks no run.
//
// What it reads of the actor and its client half is gathered once per
// update into ActorFacts; what it asks of the actor goes out through
// ApplyActorRequests: the movement speed at once, a stance kept for the
// brain's main-thread update (ApplyDeferredRequests).
//
// Threads: inside the owning movement behaviour's update (an AI worker);
// start and stop transitions are queued through the brain's message queue.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

class ZT_LinkTraverser_Standard : public Kovo_LinkTraverser_Standard
{
public:
    enum EUpdateState : int
    {
        UPDATE_STATE_WAITING = 0,
        UPDATE_STATE_PLAYING_START = 1,
        UPDATE_STATE_MOVING = 2,
        UPDATE_STATE_PLAYING_STOP = 3,
        UPDATE_STATE_STOPPING = 4,
        UPDATE_STATE_ARRIVED = 5,
    };
    // The actor's speeds and stances as the traverser compares them.
    static constexpr int kiSpeedIdle = 0;
    static constexpr int kiSpeedWalk = 1;
    static constexpr int kiSpeedRun = 2;
    static constexpr int kiNone = 4;
    static constexpr int kiStanceIncapacitated = 3;

    static constexpr float kfMinLookAhead = 0.75f;
    static constexpr float kfMaxLookAhead = 2.0f;
    static constexpr float kfWalkLookAhead = 1.0f;
    static constexpr float kfLookAheadStep = 0.1f;
    static constexpr float kfBendLimit = 0.12f;
    static constexpr float kfBendWalk = 3.0f;           // path length the bend is summed over
    static constexpr float kfFastAnimSpeedSqd = 9.0f;   // running: faster than 3 m/s
    static constexpr float kfWalkFraction = 0.05f;
    static constexpr float kfShortPath = 1.5f;          // always walked; end stance and speed taken within it
    static constexpr float kfMinLookAheadPoint = 1.5f;
    static constexpr float kfCheapNearLookAhead = 0.25f;
    static constexpr float kfStartRoomWalk = 0.6f;
    static constexpr float kfStartRoomRun = 2.0f;
    static constexpr float kfStraightCosine = 0.9848077f; // cos 10 degrees
    static constexpr float kfFacingCosine = 0.707f;
    static constexpr float kfTurnPerMetre = 1.5707964f; // radians turned per metre covered
    static constexpr float kfProgressStep = 0.02f;
    static constexpr float kfNearPathSqd = 1.0f;
    static constexpr unsigned int kuMoveContext = 1;
    static constexpr unsigned int kuStopOrientationContext = 1001;
    // Link flags a start transition may not run across (0x200 also rules
    // out a stop transition).
    static constexpr uint16_t kusNoTransitionLink = 0x200;
    static constexpr uint16_t kusNoStartLink = 0x400;

    // The shortest walk and run (path and what is left of it) for which a
    // start transition plays.
    static constexpr float kfWalkDistToNotPlayStart = 1.5f;
    static constexpr float kfRunDistToNotPlayStart = 4.0f;

    // What one update reads of the actor and its client half.
    struct ActorFacts
    {
        bool bActor = false;          // the server actor exists
        int iSpeed = kiSpeedIdle;
        int iStance = 2;
        int iAimingState = 0;
        bool bCarriesWounded = false;
        bool bCheapAI = false;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        bool bClient = false;         // the client half exists
        bool bLayerHandler = false;   // and has an animation layer handler
        bool bPlaysSequence = false;  // which plays a sequence
        bool bSequenceInProgress = false;
        bool bCanPlayStart = false;   // its layer graph holds the start sequence
        Tolva_Vector_3 xClientForward; // the client half's forward axis
    };
    // What one update asks of the actor.
    struct ActorRequests
    {
        int iSpeed = -1;              // the movement speed to take; -1 leaves it
        int iStance = -1;             // a stance to request; -1 none
    };

    void Start() override;
    // On top of the framework's: the update state, the look-ahead distance
    // and point, and the route's length as taken at the start.
    void WriteState(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadState(Tolva_RecordReader& rxIn) override;
    void PerFrameUpdate(float fTimeStep) override;
    void Update(float /*fTimeStep*/) override {}
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;
    void UpdateStuckDetection(float fTimeStep) override;
    void UpdateFollowPoint() override;
    void ApplyVelocity() override;

    int GetUpdateState() const { return m_iUpdateState; }
    float GetLookAheadDistance() const { return m_fLookAheadDistance; }
    Tolva_Vector_3 const& GetLookAheadPoint() const { return m_xLookAheadPoint; }
    ActorFacts const& GetActorFacts() const { return m_xActor; }
    // Main thread: the stance the last worker update asked for, to the actor.
    void ApplyDeferredRequests();
    int GetDeferredStance() const { return m_iDeferredStance; }

    // The bend of the path ahead: from pxFrom, 1 - cos of each corner
    // between consecutive segments, until more than fWalk metres were
    // walked. Zero-length segments are stepped over.
    static float SumBendAhead(Tolva_Navigation::PathElt const* pxFrom, float fWalk);
    // One update's look-ahead: a step of +0.1 (bend at most 0.12) or -0.1,
    // scaled by the game time scale (0 while paused), clamped to 0.75..2.0.
    static float StepLookAhead(float fLookAhead, float fBend, float fTimeScale);
    // Walk below the speed fraction 0.05, else run.
    static int SpeedForFraction(float fFraction) { return fFraction < kfWalkFraction ? kiSpeedWalk : kiSpeedRun; }
    // Whether the path from pxFrom runs straight (within 10 degrees of its
    // direction past fLookAhead metres) for fNeed metres without a link
    // that forbids transitions. False when fRemaining is short of fNeed.
    static bool HasStraightRoom(Tolva_Navigation::PathElt const* pxFrom, float fRemaining, float fNeed, float fLookAhead);
    // Whether no link from pxFrom to the path's end forbids a stop transition.
    static bool HasNoStopBarrier(Tolva_Navigation::PathElt const* pxFrom);
    // Whether a stop transition may play. Off a gamescene: unless the
    // movement follows. On one, the spline the brain's running gamescene
    // actor is on decides (the top tree's root, or its first gamescene actor
    // below, active, with a gamescene spline behaviour under it): a spline of
    // fewer than two points or shorter than 0.5 m never stops with one; a
    // spline ending at a node with a tree's parameters stops with one unless
    // the movement follows; one ending at a node without them never does.
    // Without such an actor, spline or end node it plays. The gamescene
    // entities are read only (their tables change on the main thread alone,
    // which waits while the brains' workers run).
    static bool IsValidToPlayStop(Kovo_Project_Brain const& rxBrain, ZT_Behaviour_Movement const& rxMovement);
    static constexpr float kfShortestStopSpline = 0.5f;

protected:
    // The actor and its client half as they are now (nothing without them).
    virtual void ReadActorFacts(ActorFacts& rxFacts) const;
    virtual void ApplyActorRequests(ActorRequests const& rxRequests);

    // The actor brain, and the game's movement behaviour that owns this
    // traverser (null under another owner: then only the walk itself runs);
    // found at Start.
    void ResolveOwners();
    Kovo_Project_Brain* GetProjectBrain() const { return m_pxGameBrain; }
    ZT_Behaviour_Movement* GetMovement() const { return m_pxGameMovement; }
    // The look-ahead distance the actor brain answers now (2.0 while waiting).
    float GetBrainLookAhead() const;
    void UpdateLookAheadPoint();
    int GetDesiredMovementSpeed(Kovo_Project_Brain const& rxBrain, ZT_Behaviour_Movement const& rxMovement) const;
    int SetDesiredMovementSpeedForCheapAI(ZT_Behaviour_Movement const& rxMovement) const;
    bool ShouldPlayStartAnim(int iSpeed) const;
    void SwitchToState(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iState);
    // The update state's step of ApplyVelocity; the speed the actor takes
    // (-1: left as it is).
    int UpdateState(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed);
    int UpdateWaiting(ZT_Behaviour_Movement& rxMovement, int iSpeed);
    void UpdateMoving(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int& riSpeed);
    int UpdateArrived(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed);
    void HandleExpectedEndStanceAndSpeed(ZT_Behaviour_Movement const& rxMovement, int& riSpeed, float fRemaining);
    void CheckForStop(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, float fRemaining);
    void PlayStart(Kovo_Project_Brain& rxBrain, int iSpeed);
    // The stop transition; a quick stop (or one without a stop orientation)
    // stops a stopping distance ahead, facing as the actor does.
    void PlayStop(Kovo_Project_Brain& rxBrain, ZT_Behaviour_Movement& rxMovement, int iSpeed, bool bQuick);
    // Zero velocity, forced in the movement's context.
    static void Halt(Kovo_Project_Brain& rxBrain);
    // The stop orientation's facing while it is to be kept, else the actor's.
    Tolva_Vector_3 GetStopDirection(ZT_Behaviour_Movement const& rxMovement) const;
    bool IsPlayingSequence() const { return m_xActor.bPlaysSequence; }
    // The turn toward the direction of travel; false when the brain refuses
    // the movement's look context.
    bool UpdateMovement(bool bImmediate);
    // The rotation from one direction to another, its angle limited to the
    // step's distance times fRate radians per metre.
    Tolva_Quat CalculateInterpolationQuat(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fRate) const;
    bool HasSufficientRoomForStart(float fNeed) const;
    bool HasSufficientRoomForStop(float fDistance) const;
    // The path left from the nearest point on it (kept fresh each update).
    float GetRemainingLength() const;

    int m_iUpdateState = UPDATE_STATE_WAITING;
    float m_fLookAheadDistance = kfMaxLookAhead;
    Tolva_Vector_3 m_xLookAheadPoint{};
    ActorFacts m_xActor;
    ActorRequests m_xRequests;
    int m_iDeferredStance = -1;
    float m_fPathLength = 0.0f;
    Kovo_Project_Brain* m_pxGameBrain = nullptr;
    ZT_Behaviour_Movement* m_pxGameMovement = nullptr;
};
