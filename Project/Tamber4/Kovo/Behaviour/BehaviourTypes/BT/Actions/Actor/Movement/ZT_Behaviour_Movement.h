#pragma once
// ZT_Behaviour_Movement (type 5): the movement behaviour of every actor
// brain, made once as its static movement behaviour
// (Kovo_Project_Brain::GetMovementBehaviour). Every action that moves a
// soldier does it through this object: a path find (at once or on the
// navigation worker), start and stop, the wanted speed, the arrival range,
// the stance and speed to take at the end and the orientation to take on
// arrival; then it polls IsFullyIdle or the finished flag.
//
//   ZT_Behaviour_Movement* pxMove = pxBrain->GetMovementBehaviour();
//   pxMove->AsynchFindPathToWithOri(xTarget, xFacing, true);
//   ... once GetAsyncState() is 0 ...
//   pxMove->SetSpeed(1.0f);              // run (below 0.05: walk)
//   pxMove->SetEndStance(0);             // crouch for the last stretch
//   pxMove->StartPathTraversal();        // carried out by the threaded update
//   ... IsFinished() or IsFullyIdle() ...
//
// On top of the framework's movement:
// - traversers, asked in this order: flinch, look-ahead, ladder,
//   environment hook, standard (a cheap AI actor has the standard one only);
// - starts and stops are requests, carried out by the threaded update when
//   no AI-blocking sequence plays, no unpausable traverser runs and (for a
//   start) no path search is running; a request is never dropped, except a
//   start by a new path search or a stop;
// - turn-then-go: a new path whose next point lies more than 90 degrees off
//   the actor's facing while it walks makes it stop for one update and set
//   off again, keeping the stop orientation and the end stance and speed;
// - the stop orientation (its third column is the facing on arrival);
// - a position lock at the actor (or at the destination while it walks) and
//   a destination lock at the found path's end, so others keep away;
// - arrival asks more than range: the actor must be still and, while the
//   stop orientation is the look context's, face it within 5 degrees and be
//   in its wanted animation state (follow mode and cheap AI skip this);
// - an asynchronous destination is moved onto the first environment surface
//   along +y within 2.4 m of it (a 2.5 m probe from 0.1 m before it).
//
// Record (WriteToChunkStream): u32 version 1012, the framework's record,
// i32 traversal state, bool start pending, bool (obsolete, false), bool
// has stop orientation, 3x3 f32 stop orientation, f32 start variation, bool
// follow mode, bool ladder active, f32 wanted speed, bool start, stop and
// stop-with-animation requests, u32 position and destination lock, bool
// lock follow suspended, i32 end stance, [ladder record while the ladder is
// active], i32 end speed, bool restart after stop. A first word up to 999
// is a bare framework record; versions 1000 to 1011 read their own fields;
// other versions are passed over; a saved end stance or speed outside 0..4
// reads as 4 (none). A record cut short is refused with a console line.
//
// Threads: ThreadedUpdate on an AI worker (one brain at a time); the other
// operations from the brain's own updates on the main thread. The lock
// space guards itself; the start variation is drawn from the brain's own
// generator.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_EnvHook.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Flinch.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Ladder.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_LookAhead.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Standard.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Kovo_Project_Brain;

class ZT_Behaviour_Movement : public Kovo_Behaviour_Movement_Traversal<ZT_LinkTraverser_Standard, Kovo_LinkTraverser_GS2>
{
    using Base = Kovo_Behaviour_Movement_Traversal<ZT_LinkTraverser_Standard, Kovo_LinkTraverser_GS2>;

public:
    static constexpr unsigned int kuSaveVersion = 1012;
    static constexpr unsigned int kuFirstVersion = 1000;
    static constexpr unsigned int kuLastFrameworkVersion = 999;
    static constexpr float kfArrivalRange = 0.25f;
    // 0.9 pi radians per second.
    static constexpr float kfMovementTurnRate = 2.8274333f;
    // cos 5 degrees.
    static constexpr float kfFacingCos = 0.9961947f;
    static constexpr int kiNone = 4;                  // end stance or speed: none
    static constexpr unsigned int kuStopOrientationContext = 1001;
    static constexpr float kfLiftProbeLength = 2.5f;
    static constexpr float kfLiftProbeStart = 0.1f;
    static constexpr float kfFinalDirectionMinSq = 0.1f;
    static constexpr float kfCoverAtDestinationSq = 0.1f;

    // The brain is an actor brain (Kovo_Project_Brain): only its node
    // factory makes this class.
    explicit ZT_Behaviour_Movement(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_Movement() override;

    // ---------------------------------------------------------------------
    // Kovo_Behaviour.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;
    void Pause() override;
    void ThreadedUpdate(float fTimeStep) override;

    // ---------------------------------------------------------------------
    // Kovo_Behaviour_Movement.
    // With a path found: the orientation becomes the stop orientation.
    bool FindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip) override;
    int AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip) override;
    int AsynchFindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip) override;
    // Requests the start of the path last found (always true; clears
    // finished). While walking, a path that turns back restarts from a stop.
    bool StartPathTraversal() override;
    // Requests a stop and carries it out at once when it can.
    bool StopPathTraversal() override;
    void SetSpeed(float fFraction) override { m_fWantedSpeed = fFraction; }
    void OnPathChanged() override;
    void OnPathfindStarted() override { m_bStartRequested = false; }
    void CalculateIsAtFinalDestination() override;
    void GetPathfindStartPosition(Tolva_Vector_3& rxPosition) const override;
    Kovo_LinkTraverser* FindNextTraverser() override;

    // ---------------------------------------------------------------------
    // Requests and the stop orientation.
    // Records a stop for the next threaded update.
    void StopPathTraversalDelayed();
    // The standard traverser stops now with a stop animation, facing the
    // best threat when there is one (else with no stop orientation).
    void StopPathTraversalWithAnim();
    // The deferred start and stop (the threaded update runs them).
    void AttemptStartPathTraversal();
    void AttemptStopPathTraversal();
    void SetStopDirection(Tolva_Vector_3 const& rxDirection);
    void SetStopOrientation(Tolva_Matrix_3x3 const& rxOrientation);
    void ResetStopOrientation() { m_bHasStopOrientation = false; }
    // While a path is walked: face the point from the path's last point.
    void SetStopLookPosition(Tolva_Vector_3 const& rxPoint);
    // Face the found path's direction of arrival, or the given one, turned
    // to the most open view within the distance from the found path's end.
    void SetStopOrientationWithViewDistance(float fViewDistance);
    void SetStopOrientationWithViewDistance(Tolva_Vector_3 const& rxDirection, float fViewDistance);

    // ---------------------------------------------------------------------
    // Path facts.
    // The direction of arrival of the found (bRefined) or walked path: from
    // the last earlier point more than sqrt 0.1 from the end to the end.
    bool GetFinalPathDirection(Tolva_Vector_3& rxDirection, bool bRefined) const;
    // Where the actor will stop: while stopping with an animation, a
    // stopping distance + 0.1 ahead on the mesh; else the found (bRefined)
    // or walked path's last point; zero without one.
    void GetDestinationPosition(Tolva_Vector_3& rxPosition, bool bRefined);
    // The current traverser's nearest point on the path (zero without one).
    Tolva_Vector_3 GetNearestPointOnPath() const;
    // Still (zero velocity), not walking, no start pending and no stop
    // sequence playing.
    bool IsFullyIdle() const;
    // What the arrival test decides on, and its decision: within range, or
    // the standard traverser stopping (update state 3 to 5), or a stop with
    // an animation asked for; then no gamescene, ladder or hook traverser
    // and no sequence; then follow mode or cheap AI arrive, others must be
    // still; a standard traverser stopping or arrived (4, 5) with a stop
    // orientation, while the look context is the stop orientation's, must
    // face it and be in its wanted animation state.
    struct ArrivalFacts
    {
        bool bWithinRange = false;
        bool bStopWithAnim = false;
        int iStandardState = -1;          // -1: the standard traverser is not current
        bool bSpecialTraverser = false;   // gamescene, ladder or environment hook current
        bool bPlaysSequence = false;
        bool bCheapOrFollow = false;
        bool bStill = false;              // no velocity, movement speed idle
        bool bHasStopOrientation = false;
        bool bStopContext = false;        // this frame's look context is 1001, or the last one outranks it
        bool bFacing = false;
        bool bDesiredAnimationState = false;
    };
    static bool HasArrived(ArrivalFacts const& rxFacts);
    // Facing within 5 degrees across (vertical parts dropped).
    bool IsFacingIntendedDir(Tolva_Vector_3 const& rxDirection) const;
    bool IsInDesiredAnimationState() const;

    // ---------------------------------------------------------------------
    // Locks.
    void ClearBufferedLocks();
    // The cover lock size when the brain's cover point is the destination
    // (or there is no found path), else the standard one.
    float DetermineLockSize() const;
    unsigned int GetPositionLock() const { return m_uPositionLock; }
    unsigned int GetDestinationLock() const { return m_uDestinationLock; }
    void SetLockFollowSuspended(bool bSuspended) { m_bLockFollowSuspended = bSuspended; }
    bool IsLockFollowSuspended() const { return m_bLockFollowSuspended; }

    // ---------------------------------------------------------------------
    // State the traversers and actions read and write.
    Kovo_Project_Brain& GetActorBrain() const;
    int GetTraversalState() const { return m_iTraversalState; }
    bool IsTraversing() const { return m_iTraversalState == 1; }
    bool IsStartPendingAnimation() const { return m_bStartPendingAnimation; }
    void SetStartPendingAnimation(bool bPending) { m_bStartPendingAnimation = bPending; }
    bool HasStopOrientation() const { return m_bHasStopOrientation; }
    Tolva_Matrix_3x3 const& GetStopOrientation() const { return m_xStopOrientation; }
    float GetStartVariation() const { return m_fStartVariation; }
    float GetWantedSpeed() const { return m_fWantedSpeed; }
    int GetEndStance() const { return m_iEndStance; }
    void SetEndStance(int iStance) { m_iEndStance = iStance; }
    int GetEndSpeed() const { return m_iEndSpeed; }
    void SetEndSpeed(int iSpeed) { m_iEndSpeed = iSpeed; }
    bool IsFollowMode() const { return m_bFollowMode; }
    void SetFollowMode(bool bFollow) { m_bFollowMode = bFollow; }
    bool IsLadderActive() const { return m_bLadderActive; }
    void SetLadderActive(bool bActive) { m_bLadderActive = bActive; }
    bool IsStartRequested() const { return m_bStartRequested; }
    bool IsStopRequested() const { return m_bStopRequested; }
    bool IsStopWithAnimRequested() const { return m_bStopWithAnimRequested; }
    // The standard traverser's stop without a transition takes the request.
    void ClearStopWithAnimRequest() { m_bStopWithAnimRequested = false; }
    bool IsRestartAfterStop() const { return m_bRestartAfterStop; }
    bool HasStoppedOnce() const { return m_bStoppedOnce; }
    // Set by the standard traverser while the arrived actor turns to the
    // stop orientation; cleared by every stop and by deactivation.
    bool IsTurningToStopOrientation() const { return m_bTurningToStopOrientation; }
    void SetTurningToStopOrientation(bool bTurning) { m_bTurningToStopOrientation = bTurning; }
    // The standard traverser's update state (0 waiting .. 5 arrived) while
    // it is current; -1 otherwise.
    int GetStandardUpdateState() const;

    // Main thread: what the traversers' worker updates asked of the actor
    // (the standard one's stance, the ladder's and hook's terminations).
    void ApplyTraverserRequests();

    ZT_LinkTraverser_Flinch& GetFlinchTraverser() { return m_xFlinchTraverser; }
    ZT_LinkTraverser_LookAhead& GetLookAheadTraverser() { return m_xLookAheadTraverser; }
    ZT_LinkTraverser_Ladder& GetLadderTraverser() { return m_xLadderTraverser; }
    ZT_LinkTraverser_EnvHook& GetEnvHookTraverser() { return m_xEnvHookTraverser; }

    // An asynchronous destination moved onto the first environment surface
    // along +y within 2.4 m of it.
    static Tolva_Vector_3 LiftDestination(Tolva_Vector_3 const& rxTarget);
    // How many traversal starts every actor movement has made (the
    // per-second status line).
    static unsigned int GetNumPathsStarted();

private:
    void DrawStartVariation();
    // The turn-then-go test of StartPathTraversal.
    bool NextTargetIsBehind() const;
    bool ReadFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    int m_iTraversalState = 0;
    float m_fStartVariation = 0.0f;
    bool m_bStartPendingAnimation = true;
    bool m_bHasStopOrientation = false;
    Tolva_Matrix_3x3 m_xStopOrientation;
    float m_fWantedSpeed = 0.0f;
    int m_iEndStance = kiNone;
    int m_iEndSpeed = kiNone;
    bool m_bFollowMode = false;
    bool m_bStartRequested = false;
    bool m_bStopWithAnimRequested = false;
    bool m_bRestartAfterStop = false;
    unsigned int m_uPositionLock = 0;
    unsigned int m_uDestinationLock = 0;
    bool m_bLockFollowSuspended = false;
    bool m_bStoppedOnce = true;
    bool m_bTurningToStopOrientation = false;
    // The flags the detection reads, then the traversers in the order it
    // asks them, from a cache line's start: one walk's checks share lines.
    alignas(64) bool m_bLadderActive = false;
    bool m_bStopRequested = false;
    ZT_LinkTraverser_Flinch m_xFlinchTraverser;
    ZT_LinkTraverser_LookAhead m_xLookAheadTraverser;
    ZT_LinkTraverser_EnvHook m_xEnvHookTraverser;
    ZT_LinkTraverser_Ladder m_xLadderTraverser;
};
