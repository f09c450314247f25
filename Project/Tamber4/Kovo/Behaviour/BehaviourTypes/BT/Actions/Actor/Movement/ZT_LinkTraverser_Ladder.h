#pragma once
// ZT_LinkTraverser_Ladder (kind 4): takes a soldier up or down a ladder on
// its path, a special link (waypoint flag 0x100, link flag 0x200 or 0x400)
// whose attractor move type is 27. It walks the actor to the foot, asks
// its move tests for the ladder's context move, waits while the climb
// plays, holds the actor still for a settle time (2.1 s after climbing up,
// 1.35 s after climbing down, none when it is alert) and gives the path
// back. It is noticed only once the look-ahead traverser has recorded move
// type 27 ahead; it cannot be interrupted or paused, and forced
// termination puts the actor at the ladder's end waypoint.
//
// States: 0 idle, 1 using the ladder, 3 settling, 4 leaving. The waypoint
// list holds four entries (0xFFFF unset): [0] start, [1] end, [2] unused,
// [3] end (where path finds restart and termination teleports to).
//
// Detection distances (the tuning blueprint of ZT_LinkTraverser_Neighbours,
// 0.6 down and 0.45 up, walking and running alike, when it is missing).
//
// Record (inside the movement's while the ladder is active): u32 version
// 2, i32 state, bool move requested, bool termination pending (v1+), i32
// direction, u32 1, u32 count, count x u32 waypoints, f32 settle timer and
// bool timer started (v2+). Refused with a console line, nothing changed:
// a later version, a record cut short, a list other than four entries each
// a waypoint in range or 0xFFFF, a state other than 0, 1, 3 or 4, a settle
// timer that is not finite.
//
// The ladder is remembered by its waypoints, never by points of the
// movement's route: the movement frees its route when it stops, deactivates
// or finds a new path (a ladder it dropped half way keeps its state), so
// each point is looked up again on the route it walks now.
//
// Threads: inside the owning movement behaviour's update (an AI worker);
// the stance, teleport and weapon requests of forced termination wait for
// the main thread (ApplyDeferredRequests).
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <array>
#include <cstdint>

class Kovo_Project_Brain;
class Tolva_Chunk_Stream;
class ZT_Behaviour_Movement;

class ZT_LinkTraverser_Ladder final : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 4;
    static constexpr unsigned int kuSaveVersion = 2;
    static constexpr unsigned int kuListFormat = 1;
    static constexpr unsigned int kuNumWaypoints = 4;
    static constexpr unsigned int kuNoWaypoint = 0xFFFF;
    static constexpr int kiMoveTypeLadder = 27;
    static constexpr int kiStateIdle = 0;
    static constexpr int kiStateUsing = 1;
    static constexpr int kiStateSettling = 3;
    static constexpr int kiStateLeaving = 4;
    static constexpr int kiDirectionUp = 0;
    static constexpr int kiDirectionDown = 1;
    static constexpr int kiDirectionNone = 2;
    static constexpr float kfDownDistance = 0.6f;
    static constexpr float kfUpDistance = 0.45f;
    static constexpr float kfSettleUp = 2.1f;
    static constexpr float kfSettleDown = 1.35f;
    static constexpr float kfWalkToFootRange = 1.0f;
    // Detection distances, by index: down walking, down running, up
    // walking, up running; their tuning parameters.
    enum EDistance : unsigned int
    {
        DOWN_WALKING = 0,
        DOWN_RUNNING = 1,
        UP_WALKING = 2,
        UP_RUNNING = 3,
    };
    static constexpr std::array<unsigned int, 4> kauDistanceParameters{0x53C9568Du, 0x3C824D47u, 0x9BB06D94u, 0x9168B960u};

    ZT_LinkTraverser_Ladder();

    // The run's ladders taken on (state 1 entered from a start) and climbs
    // ended (the climb's sequence over), over every actor.
    static unsigned int GetNumStarts();
    static unsigned int GetNumClimbs();

    bool ShouldStart() override;
    bool CanBeInterrupted() const override { return false; }
    bool CanBePaused() const override { return false; }
    void Start() override;
    void PerFrameUpdate(float fTimeStep) override;
    void Stop() override;
    bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const override;
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;

    // Reads the detection distances from the tuning blueprint.
    void Initialise();
    // Finishes the ladder at once, leaving the actor at the end waypoint
    // (retried each update until its animation can be placed).
    void ForceTermination();
    // The position of list entry [3]; zero while it is unset.
    Tolva_Vector_3 GetEndOfLadderPoint() const;
    void ClearLadderWaypointList();
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Main thread: what forced termination asked of the actor.
    void ApplyDeferredRequests();

    int GetState() const { return m_iState; }
    int GetDirection() const { return m_iDirection; }
    bool IsMoveRequested() const { return m_bMoveRequested; }
    bool IsForceTerminatePending() const { return m_bForceTerminatePending; }
    float GetSettleTimer() const { return m_fSettleTimer; }
    float GetDistance(EDistance eWhich) const { return m_afDistances[eWhich]; }
    std::array<unsigned int, kuNumWaypoints> const& GetWaypointList() const { return m_auWaypoints; }
    // The ladder's two waypoints (kuNoWaypoint unset) and their points on
    // the movement's current route (null when it has none there).
    unsigned int GetLadderStartWaypoint() const { return m_uStart; }
    unsigned int GetLadderEndWaypoint() const { return m_uEnd; }
    Tolva_Navigation::PathElt const* GetLadderStartPoint() const;
    Tolva_Navigation::PathElt const* GetLadderEndPoint() const;

private:
    ZT_Behaviour_Movement* GetSEMovement() const { return m_xGameOwner.Get(GetOwner()); }
    mutable ZT_LinkTraverser_Links::GameOwner m_xGameOwner;
    Kovo_Project_Brain* GetActorBrain() const;
    // ShouldStart past its first checks: a ladder lies ahead.
    bool ShouldStartAtLadder(ZT_Behaviour_Movement& rxMovement);
    bool UpdateFollowPoint(Tolva_Navigation::PathElt*& rpxElement, bool bWalking);
    bool TestFollowPointForEnvHook(Tolva_Navigation::PathElt* pxElement);
    void UseHook();
    void ExecuteMove(unsigned int uFrom, unsigned int uTo);
    void UpdateUsing();
    void UpdateSettling(float fTimeStep);
    void Leave();
    void Finish();

    int m_iState = kiStateIdle;
    bool m_bMoveRequested = false;
    bool m_bForceTerminatePending = false;
    bool m_bTeleported = false;
    unsigned int m_uStart = kuNoWaypoint;
    unsigned int m_uEnd = kuNoWaypoint;
    int m_iDirection = kiDirectionNone;
    Tolva_Vector_3 m_xFollowPoint{};
    float m_fSettleTimer = 0.0f;
    bool m_bSettleTimerStarted = false;
    std::array<unsigned int, kuNumWaypoints> m_auWaypoints{kuNoWaypoint, kuNoWaypoint, kuNoWaypoint, kuNoWaypoint};
    std::array<float, 4> m_afDistances{kfDownDistance, kfDownDistance, kfUpDistance, kfUpDistance};
    // Kept for the main thread.
    bool m_bDeferredUnstow = false;
    bool m_bDeferredStand = false;
    bool m_bDeferredTeleport = false;
    Tolva_Vector_3 m_xDeferredTeleportTo{};
};
