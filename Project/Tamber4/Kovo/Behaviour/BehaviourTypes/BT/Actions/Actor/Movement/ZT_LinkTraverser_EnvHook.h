#pragma once
// ZT_LinkTraverser_EnvHook (kind 3): takes a soldier over an environment
// hook on its path (a vault, mantle or climb): a special link (waypoint
// flag 0x100, link flag 0x200) whose attractor move type the look-ahead
// traverser recorded ahead, one of 1, 2, 3, 31 and 35. It turns the actor
// along the hook, walks it to the hook's start, asks its move tests for the
// context move once and waits while the obstacle sequence plays; then the
// path goes on from the hook's end. Move types 27 (ladders: the ladder
// traverser's) and 30 are never taken. It cannot be interrupted or paused;
// deactivation force-terminates it (the actor is put at the hook's end when
// a move was asked for). It has no saved state.
//
// Detection distances: a walking and a running one for each move type
// (tuning blueprint of ZT_LinkTraverser_Neighbours, 1.0 each without it),
// never below 0.45. The look-ahead that decides the start is the brain's
// animation speed x 0.4 within [1, 4], or 2 without an animation velocity.
//
// Threads: inside the owning movement behaviour's update (an AI worker);
// forced termination's stow and teleport wait for the main thread
// (ApplyDeferredRequests).
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <array>

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

class ZT_LinkTraverser_EnvHook final : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 3;
    static constexpr unsigned short kusHookLinkFlag = 0x200;
    static constexpr unsigned int kuNumMoveTypes = 5;
    static constexpr std::array<int, kuNumMoveTypes> kaiMoveTypes{1, 2, 3, 31, 35};
    // Walking and other-speed parameters of each move type, in that order.
    static constexpr std::array<unsigned int, 2 * kuNumMoveTypes> kauDistanceParameters{
        0x6289B0D8u, 0x2C77FD9Cu, 0x56AB1FF9u, 0x02CBA65Bu, 0x7D97F95Bu,
        0x040D18B9u, 0x4C9D460Eu, 0xA7A1E9A6u, 0x4A8506B7u, 0xD0DAEFDDu};
    static constexpr float kfDefaultDistance = 1.0f;
    static constexpr float kfMinDistance = 0.45f;
    static constexpr float kfNoVelocityLookAhead = 2.0f;
    static constexpr float kfLookAheadPerSpeed = 0.4f;
    static constexpr float kfMinLookAhead = 1.0f;
    static constexpr float kfMaxLookAhead = 4.0f;
    static constexpr float kfWalkToStartRange = 1.0f;
    static constexpr int kiMoveTypeLadder = 27;
    static constexpr int kiMoveTypeRefused = 30;

    ZT_LinkTraverser_EnvHook() : Kovo_LinkTraverser(kiKind) {}

    // The run's hooks taken on (a start that did not fail) and passed (the
    // context move's sequence over and the path handed on), over every
    // actor.
    static unsigned int GetNumStarts();
    static unsigned int GetNumPassed();
    static void Test_Reset();

    bool ShouldStart() override;
    bool CanBeInterrupted() const override { return false; }
    bool CanBePaused() const override { return false; }
    void Start() override;
    void PerFrameUpdate(float fTimeStep) override;
    bool IsValidLinkToTraverse(Tolva_AI_NavConnection const* pxLink) const override;
    bool IsValidPathPointToTraverse(Tolva_Navigation::PathElt const* pxElement) const override;

    // Reads the detection distances from the tuning blueprint.
    void Initialise();
    void ForceTermination();
    // Main thread: what forced termination asked of the actor.
    void ApplyDeferredRequests();

    // The look-ahead for an animation speed (bMoving false: no velocity).
    static float CalculateLookAheadDistance(bool bMoving, float fSpeed);
    // The slot of a detected move type in kaiMoveTypes; -1 for another.
    static int GetMoveTypeSlot(int iMoveType);
    float GetDistance(int iMoveType, bool bWalking) const;
    bool IsMoveRequested() const { return m_bMoveRequested; }
    Tolva_Navigation::PathElt const* GetHookStartPoint() const { return m_pxStart; }
    Tolva_Navigation::PathElt const* GetHookEndPoint() const { return m_pxEnd; }

private:
    ZT_Behaviour_Movement* GetSEMovement() const { return m_xGameOwner.Get(GetOwner()); }
    mutable ZT_LinkTraverser_Links::GameOwner m_xGameOwner;
    // ShouldStart past its first checks: a hook move type lies ahead.
    bool ShouldStartAtHook(ZT_Behaviour_Movement& rxMovement, int iMove);
    bool TestFollowPointForEnvHook(Tolva_Navigation::PathElt const* pxElement, bool bMoving);
    float CalculateLookAheadDistance() const;
    // False when no move could be asked for.
    bool ExecuteMove(unsigned int uFrom, unsigned int uTo);
    void OrientAlongHook(Kovo_Project_Brain& rxBrain) const;

    bool m_bMoveRequested = false;
    Tolva_Navigation::PathElt* m_pxStart = nullptr;
    Tolva_Navigation::PathElt* m_pxEnd = nullptr;
    Tolva_Vector_3 m_xFollowPoint{};
    std::array<float, 2 * kuNumMoveTypes> m_afDistances{kfDefaultDistance, kfDefaultDistance, kfDefaultDistance, kfDefaultDistance,
                                                        kfDefaultDistance, kfDefaultDistance, kfDefaultDistance, kfDefaultDistance,
                                                        kfDefaultDistance, kfDefaultDistance};
    // Kept for the main thread.
    bool m_bDeferredStow = false;
    bool m_bDeferredTeleport = false;
    Tolva_Vector_3 m_xDeferredTeleportTo{};
};
