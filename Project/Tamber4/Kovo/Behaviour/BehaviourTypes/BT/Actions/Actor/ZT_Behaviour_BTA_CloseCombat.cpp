/*
 * Drives a soldier's fight at short range with two state machines that run side by side: the
 * behaviour state is what he does now, the evaluation state is the search for where to go next.
 * The threaded update refreshes the threat and the look and raises flags; the main update acts on
 * those flags, then advances the behaviour and then the evaluation. A finished search parks in a
 * "ready" evaluation state, which the behaviour update picks up to start the walk, and the walk's
 * entry sets the evaluation back to idle. Actors, weapons, cover and routes are reached through
 * the ZT_CloseCombat_Neighbours singleton, and much of the timing hangs on three clock fields for
 * settling, state change and weapon idling.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_CloseCombat.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Maths.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_CloseCombat.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CloseCombat_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_Behaviour_BTA_CloseCombat_Local
{
namespace
{
constexpr unsigned int kuReloadType = 1003;
// TryToFinish does nothing until more than this many seconds have passed since m_fSettleTime, so
// the behaviour cannot end right after it has settled into a state.
constexpr float kfSettleBeforeFinish = 3.0f;
// How long the weapon may stay idle while holding before the soldier counts as due to move.
constexpr float kfWeaponIdleGrace = 2.0f;
constexpr float kfBehindPlayerCosine = 0.5f;  // 60 degrees

using CloseWorld = ZT_CloseCombat_Neighbours;
using CloseCombatNode = ZT_Behaviour_BTA_CloseCombat;

// Vectors shorter than a millionth give zero. A dot product with that result is 0, so the test for
// standing behind the player, which needs more than 0.5, then fails.
Tolva_Vector_3 CloseCombatUnit(Tolva_Vector_3 const& rxV)
{
    float const fLength = std::sqrt(rxV.MagnitudeSqd());
    return fLength > 1e-6f ? rxV * (1.0f / fLength) : Tolva_Vector_3();
}

float CloseCombatDot(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB) { return rxA.x * rxB.x + rxA.y * rxB.y + rxA.z * rxB.z; }

// These walks are stopped by LeaveStateBehaviour, and cannot be left while the movement refuses to
// terminate. AdvanceOnThreat is not among them: leaving it neither waits for the walk nor stops it
// there.
bool IsCloseCombatWalk(CloseCombatNode::UpdateStateBehaviour eState)
{
    return eState == CloseCombatNode::RunToCover || eState == CloseCombatNode::FallBack || eState == CloseCombatNode::MoveToAttractor;
}
} // namespace
} // namespace ZT_Behaviour_BTA_CloseCombat_Local

using namespace ZT_Behaviour_BTA_CloseCombat_Local;

ZT_Behaviour_BTA_CloseCombat::ZT_Behaviour_BTA_CloseCombat(Kovo_Brain& rxBrain)
    : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain), m_pxProjectBrain(dynamic_cast<Kovo_Project_Brain*>(&rxBrain))
{
}

ZT_Behaviour_BTA_CloseCombat::~ZT_Behaviour_BTA_CloseCombat()
{
    // The cast is made again because a brain inside its own destructor has already lost its
    // derived type. The result is then null, and ClearNavigationFunctors returns without touching
    // it.
    m_pxProjectBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    ClearNavigationFunctors();
    // A brain going away is no longer a project brain: its functors go straight.
    GetBrain().DestroyNavigationFunctor(m_xFunctors.pxSearch);
    GetBrain().DestroyNavigationFunctor(m_xFunctors.pxRefine);
}

// ---------------------------------------------------------------------------
// Facts.

bool ZT_Behaviour_BTA_CloseCombat::ReadOwnActor(CloseWorld::Actor& rxOut) const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (pxBrain)
        return CloseWorld::Get().GetActor(*pxBrain, pxBrain->GetOwnerGuid(), rxOut);
    // Without a project brain the caller still gets a freshly defaulted actor, never one left over
    // from an earlier read.
    rxOut = CloseWorld::Actor();
    return false;
}

float ZT_Behaviour_BTA_CloseCombat::ThreatDistanceSq(Tolva_Vector_3* pxDirection) const
{
    CloseWorld::Actor xOwn;
    ReadOwnActor(xOwn);
    return ThreatDistanceSq(xOwn, pxDirection);
}

// Works on squares to spare the root, so the limits it is compared with are squares too: 144 means
// 12 m. The distance is to the last stored threat position, which stays in place when the threat
// is lost. pxDirection may be null and otherwise receives the unit vector toward the threat.
float ZT_Behaviour_BTA_CloseCombat::ThreatDistanceSq(CloseWorld::Actor const& rxOwn, Tolva_Vector_3* pxDirection) const
{
    Tolva_Vector_3 const xTo = m_xThreatPosition - rxOwn.xPosition;
    if (pxDirection)
        *pxDirection = CloseCombatUnit(xTo);
    return xTo.MagnitudeSqd();
}

float ZT_Behaviour_BTA_CloseCombat::SignedAngleToThreat() const
{
    CloseWorld::Actor xOwn;
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (pxBrain)
        CloseWorld::Get().GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    return ZT_Maths::Find2DSignedAngleBetweenTwoVectors(xOwn.xForward, m_xThreatPosition - xOwn.xPosition);
}

// True just when the threat was read successfully and is not a player. UpdateThreatTimers then
// tries to finish whatever the aware timer says.
bool ZT_Behaviour_BTA_CloseCombat::IsThreatAIActor(UpdateFacts const& rxFacts) const
{
    return m_uThreatGuid != kuNoGuid && rxFacts.bThreat && !rxFacts.xThreat.bPlayer;
}

void ZT_Behaviour_BTA_CloseCombat::ReadUpdateFacts(UpdateFacts& rxOut) const
{
    rxOut.bOwn = ReadOwnActor(rxOut.xOwn);
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    rxOut.bThreat = pxBrain && CloseWorld::Get().GetActor(*pxBrain, m_uThreatGuid, rxOut.xThreat);
}

// Categories are bits of one mask: category 3 tests the value 8, category 5 the value 32. The
// brain is dereferenced unchecked, so callers must have made sure that there is a project brain.
bool ZT_Behaviour_BTA_CloseCombat::HasCategory(int iCategory) const
{
    CloseWorld::Weapon xWeapon;
    CloseWorld::Get().GetWeapon(*GetProjectBrain(), xWeapon);
    return (xWeapon.uCategories & (1u << iCategory)) != 0;
}

bool ZT_Behaviour_BTA_CloseCombat::HasCloseRangeItem() const { return HasCategory(5); }

// Follows the path from the soldier's own position and asks whether the threat lies near it and
// ahead, within a limited length. Modes below 2 look 5 m ahead with a radius of 3 m; others look
// 15 m ahead, or 5.5 m with a close-range item, with a radius of 5 m. bWholePath just chooses
// which path is fetched; the length limit holds either way.
bool ZT_Behaviour_BTA_CloseCombat::ThreatIsInPath(bool bWholePath) const
{
    Kovo_Project_Brain const* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return false;
    CloseWorld const& rxWorld = CloseWorld::Get();
    CloseWorld::Actor xOwn;
    rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn);
    bool const bWalking = xOwn.iLocomotionMode < 2;
    float fRemaining = bWalking ? 5.0f : (HasCloseRangeItem() ? 5.5f : 15.0f);
    float const fRadiusSq = bWalking ? 9.0f : 25.0f;
    CloseWorld::Path xPath;
    rxWorld.GetPath(*pxBrain, bWholePath, xPath);
    Tolva_Vector_3 xStart = xOwn.xPosition;
    for (unsigned int u = 0; u < xPath.uCount && fRemaining > 0.0f; ++u)
    {
        Tolva_Vector_3 xSegment = xPath.axPoints[u] - xStart;
        float fLength = std::sqrt(xSegment.MagnitudeSqd());
        // A segment this short would make the division below blow up. The start point is not
        // advanced, so the tiny step is taken up by the next segment.
        if (fLength < 1e-4f)
            continue;
        if (fLength > fRemaining)
        {
            // The last segment is cut to the length still left. With 5 m to look ahead and legs of
            // 3 m and 4 m, the second leg is tested for its first 2 m.
            xSegment = xSegment * (fRemaining / fLength);
            fLength = fRemaining;
        }
        Tolva_Vector_3 const xToThreat = m_xThreatPosition - xStart;
        // Projects the threat onto the segment and clamps to its ends. For a segment (4, 0, 0) and
        // a threat at (1, 0, 2) from its start this is 4 / 16 = 0.25, so the nearest point is (1,
        // 0, 0), 2 m away. The threat's direction must also pass the angle test against the
        // segment.
        float const fAlong = std::clamp(CloseCombatDot(xToThreat, xSegment) / (fLength * fLength), 0.0f, 1.0f);
        Tolva_Vector_3 const xNearest = xStart + xSegment * fAlong;
        if ((m_xThreatPosition - xNearest).MagnitudeSqd() <= fRadiusSq &&
            CloseCombatDot(CloseCombatUnit(xToThreat), xSegment * (1.0f / fLength)) > kfInPathCosine)
            return true;
        fRemaining -= fLength;
        xStart = xStart + xSegment;
    }
    return false;
}

bool ZT_Behaviour_BTA_CloseCombat::IsRightBehindPlayer() const
{
    CloseWorld::Actor xOwn;
    bool const bOwn = ReadOwnActor(xOwn);
    return IsRightBehindPlayer(xOwn, bOwn);
}

// Inline: every main-thread update asks it.
inline bool ZT_Behaviour_BTA_CloseCombat::IsRightBehindPlayer(CloseWorld::Actor const& xOwn, bool bOwn) const
{
    // Needs the soldier within 2 m of the player's height, within 10 m of him and inside a cone
    // around the player's back. A failed read of either actor answers false.
    CloseWorld::Actor xPlayer;
    if (!bOwn || !CloseWorld::Get().GetPlayer(xPlayer))
        return false;
    Tolva_Vector_3 const xToActor = xOwn.xPosition - xPlayer.xPosition;
    if (std::fabs(xToActor.y) >= 2.0f || xToActor.MagnitudeSqd() >= 100.0f)
        return false;
    // With the player at the origin facing (0, 0, 1), a soldier at (1, 0, -5) gives 0.98 and
    // counts as behind; one at (5, 0, -2) gives 0.37 and does not.
    return CloseCombatDot(CloseCombatUnit(xPlayer.xForward * -1.0f), CloseCombatUnit(xToActor)) > kfBehindPlayerCosine;
}

// ---------------------------------------------------------------------------
// Lifecycle.

bool ZT_Behaviour_BTA_CloseCombat::Activate()
{
    // A failed base activation marks the behaviour as failed but does not cut the setup short, and
    // the method returns true on each of its paths.
    if (!Kovo_Behaviour_BTA_Base::Activate())
        SetFailed(true);
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
    {
        Finish(true);
        return true;
    }
    if (auto const* const pxParams = GetParamsAs<ZT_BehaviourParams_BTA_CloseCombat>())
    {
        float fDistance = 0.0f;
        // A parameter that does not resolve leaves the distance at its present value.
        if (Resolve(pxParams->m_xCoverMinThreatDistance, fDistance))
            m_fCoverMinThreatDistance = fDistance;
    }
    // Zero switches TryToFinish off until a state starts the settle clock. UpdateThreat below
    // calls it when there is no threat, and an old time could end the behaviour during its own
    // activation.
    m_fSettleTime = 0.0f;
    m_bNeedsReposition = true;
    m_bAssessPending = false;
    SwitchToStateBehaviour(Assess);
    UpdateThreat();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Actor xOwn;
    if (rxWorld.GetActor(*pxBrain, pxBrain->GetOwnerGuid(), xOwn) && xOwn.iLocomotionMode < 2)
        rxWorld.StopMovement(*pxBrain, true);
    return true;
}

void ZT_Behaviour_BTA_CloseCombat::Deactivate()
{
    // A brain being torn down is no longer a project brain: nothing to undo.
    m_pxProjectBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    if (Kovo_Project_Brain* const pxBrain = GetProjectBrain())
    {
        CloseWorld& rxWorld = CloseWorld::Get();
        rxWorld.StopOnLeaving(*pxBrain, m_xThreatPosition);
        StopFiringAtThreat();
        ClearNavigationFunctors();
        if (m_bCoverSearch)
            rxWorld.StopCoverSearch(*pxBrain);
        m_bCoverSearch = false;
        DestroyAllChildren();
        rxWorld.ExitCover(*pxBrain);
    }
    // The flags are cleared with or without a project brain; left set, they would carry a finish
    // request or an assessment into the next activation.
    m_bFinishRequested = false;
    m_bAssessPending = false;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_CloseCombat::Unpause()
{
    // Whatever was under way before the pause is judged anew from the assessment. If a walk cannot
    // be terminated yet, the first switch is refused and the old behaviour state stays, while the
    // evaluation still goes idle.
    Kovo_Behaviour_BTA_Base::Unpause();
    SwitchToStateBehaviour(Assess);
    SwitchToStateEvaluation(EvalIdle);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateThreat()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    // The position is overwritten just when there is a threat. After it is lost, the distance and
    // path tests go on with the last place it was at.
    m_uThreatGuid = CloseWorld::Get().GetBestThreat(*pxBrain);
    if (m_uThreatGuid != kuNoGuid)
        m_xThreatPosition = CloseWorld::Get().GetBestThreatPosition(*pxBrain);
    else
        TryToFinish();
}

// Ends the behaviour when it may end, or else notes the wish. With the settle clock at 10.0 a call
// at 13.0 does nothing and one at 13.1 goes ahead. Finishing outright needs HoldAndFire or
// InCover; in other states the request stays set, and both updates try again until it goes
// through.
void ZT_Behaviour_BTA_CloseCombat::TryToFinish()
{
    float const fNow = CloseWorld::Get().GetTime();
    if (m_fSettleTime <= 0.0f || fNow - m_fSettleTime <= kfSettleBeforeFinish)
        return;
    if ((m_eBehaviour == HoldAndFire || m_eBehaviour == InCover) && DoCanBeTerminated())
        SetFinished(true);
    else
        m_bFinishRequested = true;
}

// Marks the failure at once, but the end still obeys TryToFinish, so a failed behaviour can go on
// running until it has settled.
void ZT_Behaviour_BTA_CloseCombat::FailState()
{
    SetFailed(true);
    TryToFinish();
}

void ZT_Behaviour_BTA_CloseCombat::ThreadedUpdate(float /*fTimeStep*/)
{
    if (!GetProjectBrain())
        return;
    // Only reads and the look happen here: the actor read once serves them all.
    CloseWorld::Actor xOwn;
    ReadOwnActor(xOwn);
    if (m_bFinishRequested || ThreatDistanceSq(xOwn) > kfFinishDistanceSq)
        TryToFinish();
    // The assessment stops the movement, barks, plays dressings and swaps
    // weapons: the next main-thread update makes it.
    if (m_eBehaviour == Assess)
        m_bAssessPending = true;
    UpdateThreat();
    UpdateLook(xOwn);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateLook(CloseWorld::Actor const& rxOwn)
{
    // The states listed here either walk without facing the threat or, as the surprise turn does,
    // steer the look themselves. FallBack is left out on purpose of the list's rule: it keeps
    // looking at the threat while it walks.
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (m_eBehaviour == RunToCover || m_eBehaviour == SurpriseTurn || m_eBehaviour == MoveToAttractor ||
        m_eBehaviour == AdvanceOnThreat || m_uThreatGuid == kuNoGuid)
        return;
    CloseWorld& rxWorld = CloseWorld::Get();
    if (m_eBehaviour == Assess)
    {
        CloseWorld::Movement xMove;
        rxWorld.GetMovement(*pxBrain, xMove);
        if (xMove.bMovingOnPath)
            return;
    }
    CloseWorld::Actor xThreat;
    rxWorld.GetActor(*pxBrain, m_uThreatGuid, xThreat);
    Tolva_Vector_3 xDirection;
    // Nearer than 4 m the direction is taken from the soldier's eye point to the threat's entity
    // position. Farther away, or without those data, the world supplies it, and if it has none the
    // look is left as it was.
    if (ThreatDistanceSq(rxOwn) < 16.0f && rxOwn.bEyePoint && xThreat.bEntityData)
        xDirection = CloseCombatUnit(xThreat.xEntityPosition - rxOwn.xEyePoint);
    else if (!rxWorld.GetLookDirection(*pxBrain, m_uThreatGuid, xDirection))
        return;
    rxWorld.Look(*pxBrain, xDirection, false);
}

void ZT_Behaviour_BTA_CloseCombat::Update(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    // A request made on the worker thread or in an earlier update is tried again first, so that no
    // further step is taken once it succeeds.
    if (m_bFinishRequested)
        TryToFinish();
    if (IsFinished())
        return;
    // Assess advances just through this flag, since the call to UpdateBehaviour below leaves that
    // state out. The state is tested again because it may have changed after the flag was raised.
    if (m_bAssessPending)
    {
        m_bAssessPending = false;
        if (m_eBehaviour == Assess)
            UpdateAssess();
    }
    // Holding with nothing to evaluate (the common case): one function.
    if (m_eBehaviour == HoldAndFire && m_eEvaluation == EvalIdle)
    {
        UpdateHoldingSteady(fTimeStep, *pxBrain);
        return;
    }
    // The requests of one update (stops, firing, walks) leave the actor and
    // its threat where they stand: one read serves the update. A state
    // entered in this update may have swapped weapons or stance: it reads
    // the actor again.
    CloseWorld::Actor xOwn, xThreat;
    UpdateFacts xFacts{xOwn, xThreat};
    ReadUpdateFacts(xFacts);
    // Remembered because UpdateBehaviourForThreat can itself switch the state. A changed state
    // gets null instead of the facts, which makes UpdateHoldAndFire read them anew.
    UpdateStateBehaviour const eAtStart = m_eBehaviour;
    UpdateBehaviourForThreat(fTimeStep, xFacts);
    if (m_eBehaviour != Assess)
        UpdateBehaviour(fTimeStep, m_eBehaviour == eAtStart ? &xFacts : nullptr);
    CloseWorld::Get().Bark(*pxBrain, IsRightBehindPlayer(xFacts.xOwn, xFacts.bOwn) ? kuBarkBehindPlayer : kuBarkCombat);
    // Nothing is evaluated while idle: no call for it.
    if (m_eEvaluation != EvalIdle)
        UpdateEvaluation(fTimeStep);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateBehaviourForThreat(float fTimeStep, UpdateFacts const& rxFacts)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    if (m_eBehaviour == RunToCover)
    {
        CloseWorld::Cover xCover;
        rxWorld.GetCover(*pxBrain, xCover);
        // The threat keeps moving during the run, so the chosen cover is tested in each update.
        // Once it no longer shields from the threat's position, the walk is stopped facing the
        // threat, the cover is released and the soldier holds instead.
        if (xCover.bRegistered && !rxWorld.CoverGivesCoverFrom(*pxBrain, m_xThreatPosition))
        {
            Tolva_Vector_3 xDirection;
            ThreatDistanceSq(&xDirection);
            rxWorld.StopWalkWithAnimation(*pxBrain, xDirection);
            rxWorld.ResetCover(*pxBrain);
            SwitchToStateBehaviour(HoldAndFire);
        }
    }
    UpdateThreatAwareness(*pxBrain, rxFacts.xOwn);
    UpdateThreatTimers(fTimeStep, rxFacts);
}

// Inline, as UpdateThreatTimers: the general and the steady updates share them.
inline void ZT_Behaviour_BTA_CloseCombat::UpdateThreatAwareness(Kovo_Project_Brain& rxBrain, CloseWorld::Actor const& rxOwn)
{
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::ThreatVision xVision;
    m_bThreatOnLedge = rxWorld.GetThreatVision(rxBrain, m_uThreatGuid, xVision) && rxWorld.IsThreatOnLedge(xVision);
    // An aware soldier who can fire refills the timer, to 15 s for enemy type 1 and 4 s for
    // others. One who is aware but cannot fire is marked for a new position instead, and his timer
    // goes on running down.
    if (rxWorld.IsAwareOf(rxBrain, m_uThreatGuid, 2.0f))
    {
        if (rxWorld.CanFireAt(rxBrain, m_uThreatGuid))
            m_fAwareTimer = rxOwn.iEnemyType == 1 ? 15.0f : 4.0f;
        else
            m_bNeedsReposition = true;
    }
}

// Returns true whenever the weapon has category 3 or 4, even if no search is started, and the
// caller then skips the aware timer for this update. False means that the ledge cannot be dealt
// with this way and the timer runs as usual.
bool ZT_Behaviour_BTA_CloseCombat::UpdateLedgeReposition(bool bBusy)
{
    if (!HasCategory(3) && !HasCategory(4))
        return false;
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    // The search starts from a complete standstill and with the threat out of sight. The mark is
    // cleared first, so that one request leads to one search.
    if (!bBusy && xMove.bExists && xMove.bFullyIdle && !rxWorld.CanSee(rxBrain, m_uThreatGuid, 0.0f))
    {
        m_bNeedsReposition = false;
        SwitchToStateEvaluation(FindAttractor);
    }
    return true;
}

inline void ZT_Behaviour_BTA_CloseCombat::UpdateThreatTimers(float fTimeStep, UpdateFacts const& rxFacts)
{
    // While the soldier looks for, walks to or fires from an attractor, the aware timer stands
    // still, so a long walk does not use up the time left to fight.
    bool const bBusy = m_eEvaluation == FindAttractor || m_eEvaluation == RouteToAttractor || m_eEvaluation == AttractorRouteReady ||
                       m_eBehaviour == MoveToAttractor || m_eBehaviour == FireFromPosition;
    if (m_bNeedsReposition && m_bThreatOnLedge && UpdateLedgeReposition(bBusy))
        return;
    if (bBusy)
        return;
    // Without a refill, 4 s at steps of 0.5 s reach zero in the eighth update, and from then on
    // each update that gets here tries to finish.
    m_fAwareTimer = std::max(0.0f, m_fAwareTimer - fTimeStep);
    if (IsThreatAIActor(rxFacts) || m_fAwareTimer <= 0.0f)
        TryToFinish();
}

void ZT_Behaviour_BTA_CloseCombat::UpdateHoldingSteady(float fTimeStep, Kovo_Project_Brain& rxBrain)
{
    // The general update's calls, in its order, for a state it would not
    // leave before holding: the facts, the threat, holding, the bark.
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Actor xOwn, xThreat;
    UpdateFacts xFacts{xOwn, xThreat};
    xFacts.bOwn = rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    xFacts.bThreat = rxWorld.GetActor(rxBrain, m_uThreatGuid, xThreat);
    UpdateThreatAwareness(rxBrain, xOwn);
    UpdateThreatTimers(fTimeStep, xFacts);
    bool bShouldMove = false, bCloseRange = false;
    // The ledge reposition may have started an evaluation: holding then only fires.
    if (HoldAndFireFiring(rxBrain, xFacts, bShouldMove, bCloseRange) && m_eEvaluation == EvalIdle)
    {
        // Neither on a ledge nor due to move, idle holding only keeps its range.
        if (m_bThreatOnLedge || bShouldMove)
            UpdateHoldAndFireIdle(bShouldMove, xFacts, bCloseRange);
        else
            UpdateHoldAndFireRange(rxBrain, xFacts, bCloseRange);
    }
    rxWorld.Bark(rxBrain, IsRightBehindPlayer(xOwn, xFacts.bOwn) ? kuBarkBehindPlayer : kuBarkCombat);
    // The evaluation may have been started a few lines above, so it is tested afresh and gets its
    // first step in this same update.
    if (m_eEvaluation != EvalIdle)
        UpdateEvaluation(fTimeStep);
}

// ---------------------------------------------------------------------------
// The behaviour state.

void ZT_Behaviour_BTA_CloseCombat::SwitchToStateBehaviour(UpdateStateBehaviour eNew)
{
    // The old state is left before the new one is entered, and a refusal by either keeps the old
    // state and its clock. Leaving has then already had its effects, as when PeekOut is refused
    // and the soldier stays InCover with his reload stopped.
    if (!GetProjectBrain() || !LeaveStateBehaviour(eNew) || !EnterStateBehaviour(eNew))
        return;
    m_fStateChangeTime = CloseWorld::Get().GetTime();
    // Assigned after the entry action, which therefore still sees the old state. An entry action
    // must not switch the behaviour state itself, because this line would overwrite its choice.
    m_eBehaviour = eNew;
}

bool ZT_Behaviour_BTA_CloseCombat::LeaveStateBehaviour(UpdateStateBehaviour /*eNew*/)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    if (IsCloseCombatWalk(m_eBehaviour))
    {
        CloseWorld::Movement xMove;
        rxWorld.GetMovement(rxBrain, xMove);
        // A movement that cannot be terminated yet vetoes the change, and the caller simply tries
        // again in a later update. The stop is requested just once the veto is gone.
        if (xMove.bExists && !xMove.bCanTerminate)
            return false;
        rxWorld.StopTraversal(rxBrain);
        return true;
    }
    switch (m_eBehaviour)
    {
    case HoldAndFire: rxWorld.CancelDressing(rxBrain); break;
    case InCover:
        // The reload belongs to standing in cover, so its child is destroyed before the soldier
        // peeks out or gives the cover up.
        StopReload();
        rxWorld.ChangeWeapon(rxBrain, false);
        break;
    case PeekIn:
    case FireFromPosition: StopFiringAtThreat(); break;
    case SurpriseTurn:
        SwitchWeaponIfRequired();
        // The settle clock starts when the turn ends, so its 3 s are not used up by the turn
        // itself.
        m_fSettleTime = rxWorld.GetTime();
        break;
    default: break;
    }
    return true;
}

bool ZT_Behaviour_BTA_CloseCombat::EnterStateBehaviour(UpdateStateBehaviour eNew)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    float const fNow = rxWorld.GetTime();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    switch (eNew)
    {
    case HoldAndFire:
        // Entered at 20 s, the weapon has until 22 s to do something before its idleness makes the
        // soldier due to move. Holding also gives up any cover he had.
        m_fWeaponIdleDeadline = fNow + kfWeaponIdleGrace;
        rxWorld.ResetCover(rxBrain);
        SwitchWeaponIfRequired();
        m_fSettleTime = fNow;
        break;
    case RunToCover:
    case AdvanceOnThreat:
        if (eNew == RunToCover)
        {
            StopFiringAtThreat();
            rxWorld.SetStance(rxBrain, 0);
        }
        if (xMove.bExists)
        {
            rxWorld.SetWalk(rxBrain, -1.0f, 0.5f, false);
            // The assessment can enter RunToCover with the walk already going, so a traversal is
            // started just when none is moving or about to.
            if (!xMove.bMovingOnPath && !xMove.bStartPending)
                rxWorld.StartTraversal(rxBrain);
        }
        SwitchToStateEvaluation(EvalIdle);
        break;
    case InCover:
    {
        StopFiringAtThreat();
        m_fSettleTime = fNow;
        CloseWorld::Weapon xWeapon;
        rxWorld.GetWeapon(rxBrain, xWeapon);
        // A reload child is made for a weapon that is not full, and not if one is there already.
        // UpdateInCover waits for it and destroys it when it is done.
        if (!xWeapon.bFull && !GetChildWithType(this, kuReloadType, false))
            CreateChildWithType(kuReloadType, nullptr, true);
        SwitchWeaponIfRequired();
        break;
    }
    // The result decides whether the state is entered at all. On false the soldier stays in his
    // old state, and that state's update can ask again.
    case PeekOut: return rxWorld.PeekOut(rxBrain);
    case PeekIn: StopFiringAtThreat(); break;
    case FallBack:
        // Falling back is a walk under fire: shooting starts before the traversal, unlike the run
        // to cover, which stops it first.
        UpdateFiringAtThreat();
        rxWorld.SetWalk(rxBrain, 0.5f, 0.0f, true);
        rxWorld.StartTraversal(rxBrain);
        rxWorld.ResetCover(rxBrain);
        // The route has been handed to the walk, so the evaluation goes idle. Leaving
        // AwayRouteReady also releases the navigation functors.
        SwitchToStateEvaluation(EvalIdle);
        break;
    case SurpriseTurn: EnterSurpriseTurn(); break;
    case MoveToAttractor: EnterMoveToAttractor(); break;
    default: break;
    }
    return true;
}

void ZT_Behaviour_BTA_CloseCombat::EnterSurpriseTurn()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    float const fDistanceSq = ThreatDistanceSq();
    if (fDistanceSq < 144.0f)
    {
        CloseWorld::ThreatVision xVision;
        // A near threat whose observer value exceeds the squared distance by more than 225 gets no
        // turn animation: at 10 m, a value of 400 leaves 300 and returns here. The state is
        // entered all the same.
        if (rxWorld.GetThreatVision(rxBrain, m_uThreatGuid, xVision) && xVision.bObserverEntry &&
            xVision.fObserverValue - fDistanceSq > 225.0f)
            return;
    }
    // The animation depends on the distance: under 4 m it comes with the surprised bark, up to 25
    // m a second kind is used, and a third beyond that. All three take the signed angle to the
    // threat.
    float const fAngle = SignedAngleToThreat();
    if (fDistanceSq < 16.0f)
    {
        rxWorld.Bark(rxBrain, kuBarkSurprised);
        rxWorld.PlayDressing(rxBrain, 25, fAngle);
    }
    else
        rxWorld.PlayDressing(rxBrain, fDistanceSq < 625.0f ? 12 : 7, fAngle);
}

void ZT_Behaviour_BTA_CloseCombat::EnterMoveToAttractor()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (xMove.bExists)
    {
        StopFiringAtThreat();
        rxWorld.SetStance(rxBrain, 2);
        rxWorld.SetWalk(rxBrain, -1.0f, 0.5f, false);
        // The soldier is to stop facing against the attractor's normal.
        rxWorld.SetStopDirection(rxBrain, m_xAttractor.m_xNormal * -1.0f);
        rxWorld.StartTraversal(rxBrain);
    }
    SwitchToStateEvaluation(EvalIdle);
    CloseWorld::Actor xOwn, xThreat;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    rxWorld.GetActor(rxBrain, m_uThreatGuid, xThreat);
    if (!xOwn.bEntityData || !xThreat.bEntityData)
        return;
    // Category 3 is preferred and 4 is the fallback. The test below asks again because the weapon
    // may have neither, in which case nothing is swapped.
    int const iCategory = HasCategory(3) ? 3 : 4;
    CloseWorld::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, xWeapon);
    if (HasCategory(iCategory) && xWeapon.iCurrentCategory != iCategory)
        rxWorld.SwapOnHandToCategory(rxBrain, iCategory);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateBehaviour(float fTimeStep, UpdateFacts const* pxFacts)
{
    switch (m_eBehaviour)
    {
    case Assess: UpdateAssess(); break;
    case HoldAndFire: UpdateHoldAndFire(pxFacts); break;
    case InCover: UpdateInCover(fTimeStep); break;
    case PeekOut: UpdatePeekOut(fTimeStep); break;
    case PeekIn:
        // PeekIn is asked in each update until it reports that the move back is complete; just
        // then does the state change.
        if (CloseWorld::Get().PeekIn(*GetProjectBrain()))
            SwitchToStateBehaviour(InCover);
        break;
    case SurpriseTurn: UpdateSurpriseTurn(); break;
    case FireFromPosition: UpdateFireFromPosition(); break;
    default: UpdateMovingStates(); break;
    }
}

void ZT_Behaviour_BTA_CloseCombat::UpdateAssessPropagating()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    // Nothing else happens until the movement has stopped. The state stays Assess, so the next
    // assessment asks again.
    if (!rxWorld.StopMovement(rxBrain, false))
        return;
    rxWorld.CancelAimMove(rxBrain);
    // If a surprise sequence is already playing, it is marked with the present angle rather than
    // followed by a second turn. The hold sequence below merely delays the turn.
    if (rxWorld.IsPlayingSequence(rxBrain, kuSurpriseSequenceA) || rxWorld.IsPlayingSequence(rxBrain, kuSurpriseSequenceB))
    {
        rxWorld.Bark(rxBrain, kuBarkSurprised);
        rxWorld.MarkDressing(rxBrain, 25, SignedAngleToThreat());
        return;
    }
    if (!rxWorld.IsPlayingSequence(rxBrain, kuHoldSequence))
        SwitchToStateBehaviour(SurpriseTurn);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateAssess()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    if (rxWorld.IsPropagating(rxBrain))
    {
        UpdateAssessPropagating();
        return;
    }
    SwitchWeaponIfRequired();
    rxWorld.CancelDressing(rxBrain);
    // The alert sequence is allowed to play out. The state is still Assess, so the threaded update
    // raises the flag again and the assessment is repeated.
    if (rxWorld.IsPlayingSequence(rxBrain, kuAlertSequence))
        return;
    m_fSettleTime = rxWorld.GetTime();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    // Earlier cover is taken up again if it can be resumed, the threat is not on the way and less
    // than 20 m of path remain. The soldier then continues where he was: still running, peeking,
    // or standing behind it.
    if (rxWorld.ResumeCover(rxBrain) && !ThreatIsInPath(false) && xMove.bExists && xMove.fPathRemaining < 20.0f)
    {
        CloseWorld::Cover xCover;
        rxWorld.GetCover(rxBrain, xCover);
        if (xMove.bMovingOnPath)
            SwitchToStateBehaviour(RunToCover);
        else if (xCover.bAtCover && xCover.bPeeking)
            SwitchToStateBehaviour(PeekOut);
        else
        {
            rxWorld.ZeroPeekTimer(rxBrain);
            SwitchToStateBehaviour(InCover);
        }
        return;
    }
    if (xMove.bMovingOnPath)
    {
        CloseWorld::Actor xOwn;
        rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
        // He does not stop on a spot that another has locked but walks on, and the next assessment
        // tries again. The same return covers a stop that has been asked for but is not complete.
        if (rxWorld.IsLockedByOther(rxBrain, xOwn.xPosition, false) || !rxWorld.StopMovement(rxBrain, true))
            return;
    }
    rxWorld.CancelAimMove(rxBrain);
    SwitchToStateBehaviour(HoldAndFire);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateHoldAndFire(UpdateFacts const* pxFacts)
{
    // The method calls itself once with fresh facts, which are then not null, so it goes no
    // deeper.
    if (!pxFacts)
    {
        // Entered in this update: the facts are read afresh (only here, so
        // the common path builds no second set).
        CloseWorld::Actor xOwn, xThreat;
        UpdateFacts xEntered{xOwn, xThreat};
        ReadUpdateFacts(xEntered);
        UpdateHoldAndFire(&xEntered);
        return;
    }
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    bool bShouldMove = false, bCloseRange = false;
    if (!HoldAndFireFiring(rxBrain, *pxFacts, bShouldMove, bCloseRange))
        return;
    switch (m_eEvaluation)
    {
    case EvalIdle: UpdateHoldAndFireIdle(bShouldMove, *pxFacts, bCloseRange); break;
    case CoverRouteReady:
    case AwayRouteReady:
    case ThreatRouteReady:
        // A finished route is dropped if the threat stands along it, or if it leads to cover and
        // the reason to move has gone meanwhile. Routes away from or toward the threat do not need
        // bShouldMove, since distance was what called for them.
        if (ThreatIsInPath(true) || (m_eEvaluation == CoverRouteReady && !bShouldMove))
        {
            rxWorld.ResetCover(rxBrain);
            SwitchToStateEvaluation(EvalIdle);
        }
        else
            SwitchToStateBehaviour(m_eEvaluation == CoverRouteReady ? RunToCover
                                   : m_eEvaluation == AwayRouteReady ? FallBack
                                                                     : AdvanceOnThreat);
        break;
    case AttractorRouteReady: SwitchToStateBehaviour(MoveToAttractor); break;
    default: break;
    }
}

// Inline: the general and the steady holding share it.
inline bool ZT_Behaviour_BTA_CloseCombat::HoldAndFireFiring(Kovo_Project_Brain& rxBrain, UpdateFacts const& rxFacts, bool& rbShouldMove,
                                                            bool& rbCloseRange)
{
    CloseWorld& rxWorld = CloseWorld::Get();
    float const fNow = rxWorld.GetTime();
    CloseWorld::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, xWeapon);
    // Until the soldier stands still with his master equipment, holding does nothing more. The
    // deadline is pushed on each time, so this wait does not count as idling.
    if (!rxWorld.StopMovement(rxBrain, true) || !xWeapon.bMasterEquipment)
    {
        m_fWeaponIdleDeadline = fNow + kfWeaponIdleGrace;
        return false;
    }
    // The requests below (fire, stance) leave the facts as they are.
    CloseWorld::Actor const& xOwn = rxFacts.xOwn;
    UpdateFiringAtThreat(xOwn);
    if (!xWeapon.bIdle)
        m_fWeaponIdleDeadline = fNow + kfWeaponIdleGrace;
    // Crouched already (holding's steady state): no call for it.
    if (!m_bThreatOnLedge && !xOwn.bSpecialistWeaponry && !xOwn.bCrouched)
        AttemptCrouch(xOwn);
    // Two conditions must meet: more than 2 s in the state, and a weapon idle past its deadline or
    // a threat that cannot be seen or fired at. Entered at 10 s with the last weapon activity at
    // 11 s, the deadline is 13 s; by idleness alone he is due to move just after that.
    rbShouldMove = fNow - m_fStateChangeTime > 2.0f &&
                   (fNow > m_fWeaponIdleDeadline || !rxWorld.CanSee(rxBrain, m_uThreatGuid, 2.0f) || !rxWorld.CanFireAt(rxBrain, m_uThreatGuid));
    rbCloseRange = (xWeapon.uCategories & (1u << 5)) != 0;
    return true;
}

inline bool ZT_Behaviour_BTA_CloseCombat::UpdateHoldAndFireRange(Kovo_Project_Brain& rxBrain, UpdateFacts const& rxFacts, bool bCloseRange)
{
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Actor const& xOwn = rxFacts.xOwn;
    bool const bAbove = rxFacts.bThreat && xOwn.xPosition.y - rxFacts.xThreat.xPosition.y > 0.75f;
    // Stored in a member because EnterRouteAway later picks its distances by this value. Standing
    // more than 0.75 m above the threat, or having it on a ledge, selects the first constant
    // whatever the weapon.
    m_fAwayDistanceSq = bAbove || m_bThreatOnLedge ? kfAwayDistanceAboveSq : bCloseRange ? kfAwayDistanceCloseRangeSq : kfAwayDistanceSq;
    // Too near the threat, or on a spot locked by another, he looks for a way out. True tells the
    // caller that this update's decision is made and no cover search should follow.
    if (ThreatDistanceSq(xOwn) < m_fAwayDistanceSq || rxWorld.IsLockedByOther(rxBrain, xOwn.xPosition, false))
    {
        SwitchToStateEvaluation(RouteAway);
        return true;
    }
    if (!rxWorld.HasHitMaxAimingAngle(rxBrain) || m_bThreatOnLedge)
        return false;
    UpdateHoldAndFireAtMaxAim(xOwn);
    return true;
}

void ZT_Behaviour_BTA_CloseCombat::UpdateHoldAndFireAtMaxAim(CloseWorld::Actor const& xOwn)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, xWeapon);
    // Height is left out: the test is for a threat within 1.5 m horizontally, almost straight
    // above or below.
    float const fDx = m_xThreatPosition.x - xOwn.xPosition.x, fDz = m_xThreatPosition.z - xOwn.xPosition.z;
    if (xWeapon.bItemType3 && fDx * fDx + fDz * fDz <= 2.25f)
    {
        if (xWeapon.iCurrentCategory != 3)
            rxWorld.SwapOnHandToCategory(rxBrain, 3);
        SwitchToStateBehaviour(FireFromPosition);
    }
    else
    {
        // Set to the ordinary distance because the value for standing above would make
        // EnterRouteAway settle for 1.5 m.
        m_fAwayDistanceSq = kfAwayDistanceSq;
        SwitchToStateEvaluation(RouteAway);
    }
}

void ZT_Behaviour_BTA_CloseCombat::UpdateHoldAndFireIdle(bool bShouldMove, UpdateFacts const& rxFacts, bool bCloseRange)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    if (m_bThreatOnLedge && !rxWorld.CanSee(rxBrain, kuNoGuid, 0.0f) && (HasCategory(3) || HasCategory(4)))
    {
        m_bNeedsReposition = false;
        SwitchToStateEvaluation(FindAttractor);
        return;
    }
    // Keeping the range goes first; just when it asks for nothing can being due to move start a
    // search.
    if (UpdateHoldAndFireRange(rxBrain, rxFacts, bCloseRange) || !bShouldMove || rxWorld.IsPropagating(rxBrain))
        return;
    if (bCloseRange)
    {
        // With a close-range weapon he never looks for cover here: beyond 12 m he plans an
        // advance, and nearer he stays.
        if (ThreatDistanceSq(rxFacts.xOwn) > 144.0f)
            SwitchToStateEvaluation(RouteToThreat);
        return;
    }
    CloseWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    // Cover that both shields him and lets him see the threat is kept; a new search would only
    // take him out of it.
    if (!(xCover.bAtCover && rxWorld.CoverGivesCoverAndSight(rxBrain, m_xThreatPosition)))
        SwitchToStateEvaluation(SearchCover);
}

bool ZT_Behaviour_BTA_CloseCombat::IsCoverMoveUnderWay(ZT_CloseCombat_Neighbours::Cover& rxCover,
                                                       ZT_CloseCombat_Neighbours::Weapon& rxWeapon) const
{
    Kovo_Project_Brain const& rxBrain = *GetProjectBrain();
    // Both outputs are filled before the answer is formed, so callers go on using them when it is
    // false. True means a sidestep or a weapon change is still going on and the update should
    // wait.
    CloseWorld::Get().GetCover(rxBrain, rxCover);
    CloseWorld::Get().GetWeapon(rxBrain, rxWeapon);
    return rxCover.bSidestepPending || !rxWeapon.bInDesiredState;
}

void ZT_Behaviour_BTA_CloseCombat::UpdateInCover(float fTimeStep)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Cover xCover;
    CloseWorld::Weapon xWeapon;
    if (IsCoverMoveUnderWay(xCover, xWeapon))
        return;
    if (xCover.bAtCover)
        if (Kovo_Behaviour* const pxReload = GetChildWithType(this, kuReloadType, false))
        {
            // He neither peeks nor leaves while the reload runs. Once it has finished, its child
            // is destroyed, so the next entry can create a new one.
            if (!pxReload->IsFinished())
                return;
            DestroyChildWithType(kuReloadType, true, false);
        }
    // After 2 s in cover a soldier with a close-range item plans an advance if the threat is
    // beyond 12 m. While that route is being searched he stays put, and when it is ready he goes.
    if (HasCloseRangeItem() && rxWorld.GetTime() - m_fStateChangeTime > 2.0f)
    {
        if (m_eEvaluation == EvalIdle && ThreatDistanceSq() > 144.0f)
        {
            SwitchToStateEvaluation(RouteToThreat);
            return;
        }
        if (m_eEvaluation == RouteToThreat)
            return;
        if (m_eEvaluation == ThreatRouteReady)
        {
            SwitchToStateBehaviour(AdvanceOnThreat);
            return;
        }
    }
    // Losing the cover, or a threat that has moved round it, ends this state before any thought of
    // peeking.
    if (!xCover.bAtCover || !rxWorld.CoverGivesCoverFrom(rxBrain, m_xThreatPosition))
    {
        SwitchToStateBehaviour(HoldAndFire);
        return;
    }
    if (m_eEvaluation == AttractorRouteReady)
    {
        SwitchToStateBehaviour(MoveToAttractor);
        return;
    }
    if (!rxWorld.CanFireAt(rxBrain, m_uThreatGuid))
        return;
    // The or short-circuits: a threat seen recently brings him out at once, and the peek timer
    // advances just when it was not.
    if (rxWorld.HasSeenRecently(rxBrain, m_uThreatGuid, -1.0f) || rxWorld.UpdatePeekTime(rxBrain, fTimeStep))
        SwitchToStateBehaviour(PeekOut);
}

void ZT_Behaviour_BTA_CloseCombat::UpdatePeekOut(float fTimeStep)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Cover xCover;
    CloseWorld::Weapon xWeapon;
    if (IsCoverMoveUnderWay(xCover, xWeapon))
        return;
    UpdateFiringAtThreat();
    if (!xCover.bRegistered || !rxWorld.CoverGivesCoverFrom(rxBrain, m_xThreatPosition))
        SwitchToStateBehaviour(HoldAndFire);
    else if (rxWorld.UpdatePeekTime(rxBrain, fTimeStep) || xWeapon.bReloadSoon)
        SwitchToStateBehaviour(PeekIn);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateMovingStates()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (!xMove.bExists)
    {
        // All the states handled here walk; without a movement they could never end by arriving.
        FailState();
        return;
    }
    Tolva_Vector_3 xToThreat;
    float const fDistanceSq = ThreatDistanceSq(&xToThreat);
    switch (m_eBehaviour)
    {
    case RunToCover:
        // Arrival is tested first, so a threat near the last metres does not turn a completed run
        // into holding. Until then the direction he will stop in follows the threat.
        if (xMove.bFinished)
            SwitchToStateBehaviour(InCover);
        else if (xMove.bCanTerminate && ThreatIsInPath(false))
            SwitchToStateBehaviour(HoldAndFire);
        else if (Tolva_Vector_3 xLook; rxWorld.GetLookDirection(rxBrain, m_uThreatGuid, xLook))
            rxWorld.SetStopDirection(rxBrain, xLook);
        break;
    case FallBack:
    {
        UpdateFiringAtThreat();
        if (xMove.bFinished || (xMove.bCanTerminate && ThreatIsInPath(false)))
            SwitchToStateBehaviour(HoldAndFire);
        CloseWorld::Actor xOwn;
        rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
        // This also runs after the switch above. The state is then brand new, and AttemptCrouch
        // does nothing in its first 5 s.
        if (!xOwn.bSpecialistWeaponry)
            AttemptCrouch();
        break;
    }
    case MoveToAttractor:
        // The walk is given up if the threat has been seen within the last 2 s and is no longer on
        // a ledge. Otherwise he fires from the attractor once the movement is both finished and
        // fully idle.
        if (rxWorld.HasSeenRecently(rxBrain, m_uThreatGuid, 2.0f) && xMove.bCanTerminate && !m_bThreatOnLedge)
            SwitchToStateBehaviour(HoldAndFire);
        else if (xMove.bFinished && xMove.bFullyIdle)
            SwitchToStateBehaviour(FireFromPosition);
        break;
    case AdvanceOnThreat:
    {
        if (!xMove.bMovingOnPath && !xMove.bStartPending)
            SwitchToStateBehaviour(HoldAndFire);
        else if (xMove.bCanTerminate && !xMove.bStopRequested &&
                 (rxWorld.CanSee(rxBrain, kuNoGuid, 0.0f) || ThreatIsInPath(false)))
            rxWorld.StopWalkWithAnimation(rxBrain, xToThreat);
        CloseWorld::Weapon xWeapon;
        rxWorld.GetWeapon(rxBrain, xWeapon);
        // The close-range weapon is brought out below 15 m, unless it is in hand already.
        if (xWeapon.iCurrentCategory != 5 && fDistanceSq < 225.0f)
            rxWorld.ChangeWeapon(rxBrain, true);
        break;
    }
    default: break;
    }
}

void ZT_Behaviour_BTA_CloseCombat::UpdateSurpriseTurn()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Weapon xWeapon;
    rxWorld.GetWeapon(rxBrain, xWeapon);
    // The turn is over as soon as the weapon reports one of the aiming states 1 to 3; the
    // animation itself is not waited for.
    if (xWeapon.iAimingState >= 1 && xWeapon.iAimingState <= 3)
    {
        SwitchToStateBehaviour(HoldAndFire);
        return;
    }
    Tolva_Vector_3 xDirection;
    float const fDistanceSq = ThreatDistanceSq(&xDirection);
    // Within 10 m aiming starts even during the alert sequence; farther off it waits until that
    // has ended.
    if (xWeapon.bLayerHandler && !xWeapon.bLayerHandlerBlocked &&
        (fDistanceSq < 100.0f || !rxWorld.IsPlayingSequence(rxBrain, kuAlertSequence)))
        rxWorld.StartAiming(rxBrain);
    // The threat may move during the turn, so the animation's angle and the look are renewed in
    // each update.
    rxWorld.SetDressingAngle(rxBrain, SignedAngleToThreat());
    rxWorld.Look(rxBrain, xDirection, true);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateFireFromPosition()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    if (!m_bThreatOnLedge)
    {
        SwitchToStateBehaviour(HoldAndFire);
        return;
    }
    // He fires for the first 3 s whatever he sees, and afterwards for as long as the threat has
    // been seen within 3 s. Past that he looks for another attractor.
    if (rxWorld.GetTime() - m_fStateChangeTime < 3.0f || rxWorld.HasSeenRecently(rxBrain, m_uThreatGuid, 3.0f))
    {
        rxWorld.StartFiring(rxBrain, true);
        return;
    }
    CloseWorld::ThreatVision xVision;
    if (rxWorld.GetThreatVision(rxBrain, m_uThreatGuid, xVision))
    {
        if (m_eEvaluation == AttractorRouteReady)
            SwitchToStateBehaviour(MoveToAttractor);
        else if (m_eEvaluation == EvalIdle)
            SwitchToStateEvaluation(FindAttractor);
    }
    // In this state the call can do no more than leave a request, which is honoured once he holds
    // or is in cover.
    TryToFinish();
}

// ---------------------------------------------------------------------------
// The evaluation state.

void ZT_Behaviour_BTA_CloseCombat::SwitchToStateEvaluation(UpdateStateEvaluation eNew)
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain || !LeaveStateEvaluation(eNew))
        return;
    // Stored before the entry action, because that action may switch again: FindAttractor can go
    // on to RouteToAttractor or back to idle within this call, and the inner choice must stand.
    m_eEvaluation = eNew;
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(*pxBrain, xMove);
    switch (eNew)
    {
    case SearchCover: ChooseCoverPoint(); break;
    case RouteToCoverPoint:
    {
        CloseWorld::Cover xCover;
        rxWorld.GetCover(*pxBrain, xCover);
        // The target is the registered cover's position, so UpdateSearchCover has to register the
        // cover before it switches to this state.
        if (!xCover.bRegistered || !xMove.bExists)
        {
            FailState();
            break;
        }
        rxWorld.StartRouteTo(*pxBrain, xCover.xPosition, false);
        m_bRouteSearch = true;
        break;
    }
    case RouteAway: EnterRouteAway(); break;
    case FindAttractor: EnterFindAttractor(); break;
    case RouteToAttractor:
    case RouteToThreat:
    {
        bool const bAttractor = eNew == RouteToAttractor;
        if (!xMove.bExists || (bAttractor && !m_xAttractor.HasFoundAttractor(false)))
        {
            FailState();
            break;
        }
        // Must come before the new route: it would otherwise stop the search just started and
        // clear m_bRouteSearch.
        ClearNavigationFunctors();
        Tolva_Vector_3 const xTo = bAttractor ? m_xAttractor.m_xPosition : rxWorld.ResolveApproach(*pxBrain, m_xThreatPosition);
        rxWorld.StartRouteTo(*pxBrain, xTo, bAttractor);
        m_bRouteSearch = true;
        break;
    }
    default: break;
    }
}

bool ZT_Behaviour_BTA_CloseCombat::LeaveStateEvaluation(UpdateStateEvaluation eNew)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    switch (m_eEvaluation)
    {
    case SearchCover:
        if (m_bCoverSearch)
            rxWorld.StopCoverSearch(rxBrain);
        m_bCoverSearch = false;
        break;
    case AwayRouteReady:
    case ThreatRouteReady: ClearNavigationFunctors(); break;
    case RouteToAttractor:
        rxWorld.StopAsynchWork(rxBrain);
        ClearNavigationFunctors();
        if (eNew == EvalIdle)
        {
            rxWorld.ClearBufferedLocks(rxBrain);
            // On giving up the attractor, the idle state is set here and false returned, so the
            // caller does no more. Going on to AttractorRouteReady takes the other way and keeps
            // the buffered locks.
            m_eEvaluation = EvalIdle;
            return false;
        }
        break;
    default: break;
    }
    return true;
}

void ZT_Behaviour_BTA_CloseCombat::ChooseCoverPoint()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    // A search already running is stopped first; UpdateSearchCover comes here again when the cover
    // it was given turns out to be taken.
    if (m_bCoverSearch)
        rxWorld.StopCoverSearch(rxBrain);
    CloseWorld::Actor xOwn;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    CloseWorld::CoverSearch xSearch;
    xSearch.xCentre = xOwn.xPosition;
    xSearch.xThreat = m_xThreatPosition;
    xSearch.fRadius = 15.0f;
    // Squared here to match the field; the 15 m radius is measured around the soldier, not the
    // threat.
    xSearch.fMinThreatDistanceSq = m_fCoverMinThreatDistance * m_fCoverMinThreatDistance;
    m_bCoverSearch = rxWorld.StartCoverSearch(rxBrain, xSearch);
}

void ZT_Behaviour_BTA_CloseCombat::EnterRouteAway()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (!xMove.bExists)
    {
        FailState();
        return;
    }
    if (xMove.bAsynchWorking)
        rxWorld.StopAsynchWork(rxBrain);
    ClearNavigationFunctors();
    Tolva_Vector_3 xDirection;
    float const fDistance = std::sqrt(ThreatDistanceSq(&xDirection));
    // These short distances serve for a threat below or on a ledge, where 1.5 m is enough.
    // Otherwise a close-range weapon asks for 9 m and accepts 5.5 m, and others ask for at least
    // 13.5 m and accept 7.5 m. With the threat 10 m away the squared target is 182.25; at 20 m it
    // is 400.
    float fTarget = 1.5f, fMinimum = 1.5f;
    CloseWorld::AwaySearch xSearch;
    xSearch.xFlee = m_xThreatPosition;
    xSearch.fSpread = 2.25f;
    if (m_fAwayDistanceSq != kfAwayDistanceAboveSq)
    {
        bool const bCloseRange = HasCloseRangeItem();
        fTarget = bCloseRange ? 9.0f : std::max(13.5f, fDistance);
        fMinimum = bCloseRange ? 5.5f : 7.5f;
        xSearch.fSpread = 6.0f;
    }
    xSearch.fTargetDistanceSq = fTarget * fTarget;
    xSearch.fMinDistanceSq = fMinimum * fMinimum;
    CloseWorld::Actor xOwn;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    // The threat's direction turned by a quarter in the horizontal plane: (0, 0, 1) gives (1, 0,
    // 0). A soldier facing that way gets side 2, so the way out starts on the side he already
    // faces.
    Tolva_Vector_3 const xSide{xDirection.z, xDirection.y, -xDirection.x};
    xSearch.iSide = CloseCombatDot(xOwn.xForward, xSide) > 0.0f ? 2 : 1;
    xSearch.xFrom = xOwn.xPosition;
    rxWorld.StartRouteAway(rxBrain, xSearch, m_xFunctors);
    m_bRouteSearch = true;
}

void ZT_Behaviour_BTA_CloseCombat::EnterFindAttractor()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::ThreatVision xVision;
    if (!rxWorld.GetThreatVision(rxBrain, m_uThreatGuid, xVision))
    {
        SwitchToStateEvaluation(EvalIdle);
        return;
    }
    CloseWorld::Attractor xFound;
    rxWorld.FindAttractor(rxBrain, xVision, xFound);
    if (!xFound.bEngineAttractor)
        return;
    // While he fires from an attractor, a result within 1 m of it counts as the same one, so he
    // does not set off for the place where he stands.
    bool const bSame = m_xAttractor.HasFoundAttractor(false) && m_eBehaviour == FireFromPosition &&
                       (xFound.xPosition - m_xAttractor.m_xPosition).MagnitudeSqd() <= 1.0f;
    if (!xFound.bFound || bSame)
    {
        SwitchToStateEvaluation(EvalIdle);
        return;
    }
    m_xAttractor.Reset();
    m_xAttractor.m_uFoundType = 1;
    m_xAttractor.m_xPosition = xFound.xPosition;
    m_xAttractor.m_xNormal = xFound.xDirection;
    SwitchToStateEvaluation(RouteToAttractor);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateEvaluation(float /*fTimeStep*/)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    switch (m_eEvaluation)
    {
    case SearchCover: UpdateSearchCover(); break;
    case RouteToCoverPoint:
    case RouteAway:
    case RouteToThreat: UpdateRouteEvaluation(); break;
    case RouteToAttractor:
        // A threat seen again that is not on a ledge makes the new position needless, and the
        // search is dropped.
        if (rxWorld.HasSeenRecently(rxBrain, m_uThreatGuid, 2.0f) && !m_bThreatOnLedge)
            SwitchToStateEvaluation(EvalIdle);
        else
            UpdateRouteToAttractor();
        break;
    default: break;
    }
}

void ZT_Behaviour_BTA_CloseCombat::UpdateSearchCover()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::CoverResult xResult;
    if (m_bCoverSearch)
        rxWorld.GetCoverResult(rxBrain, xResult);
    // Status 2 means the search is still running. Anything but a success with a valid cover ends
    // the evaluation, and holding may ask again later.
    if (xResult.iStatus == 2)
        return;
    if (xResult.iStatus != 1 || xResult.uCover == kuNoGuid)
    {
        SwitchToStateEvaluation(EvalIdle);
        return;
    }
    // The cover can be taken by another while the search runs, so it is checked before it is
    // registered, and a new search is started if it is gone.
    if (xResult.bOccupied || xResult.bLocked)
    {
        ChooseCoverPoint();
        return;
    }
    rxWorld.RegisterCover(rxBrain, xResult.uCover);
    SwitchToStateEvaluation(RouteToCoverPoint);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateRouteEvaluation()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    CloseWorld::Cover xCover;
    rxWorld.GetCover(rxBrain, xCover);
    if (!xMove.bExists || (m_eEvaluation == RouteToCoverPoint && !xCover.bRegistered))
    {
        FailState();
        return;
    }
    CloseWorld::Route xRoute;
    rxWorld.GetRoute(rxBrain, xRoute);
    if (xRoute.iStatus == 2)
        return;
    bool const bFound = xRoute.iStatus == 1;
    switch (m_eEvaluation)
    {
    case RouteToCoverPoint: SwitchToStateEvaluation(bFound ? CoverRouteReady : EvalIdle); break;
    case RouteAway:
        ClearNavigationFunctors();
        // A route away with a single point leads nowhere and counts as not found.
        SwitchToStateEvaluation(bFound && xRoute.uPoints > 1 ? AwayRouteReady : EvalIdle);
        break;
    default:
        ClearNavigationFunctors();
        SwitchToStateEvaluation(bFound ? ThreatRouteReady : EvalIdle);
        break;
    }
}

void ZT_Behaviour_BTA_CloseCombat::UpdateRouteToAttractor()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Movement xMove;
    rxWorld.GetMovement(rxBrain, xMove);
    if (!xMove.bExists)
    {
        FailState();
        return;
    }
    CloseWorld::Route xRoute;
    rxWorld.GetRoute(rxBrain, xRoute);
    if (xRoute.iStatus == 2)
        return;
    // The search has ended one way or the other, so its functors are released before the result is
    // judged.
    ClearNavigationFunctors();
    // Routes of 25 m or more are turned down. If the route is short enough but another holds the
    // spot, the soldier is marked for repositioning, so a later update can search again.
    if (xRoute.iStatus == 1 && xRoute.fLength < 25.0f)
    {
        if (!rxWorld.IsLockedByOther(rxBrain, m_xAttractor.m_xPosition, false))
        {
            SwitchToStateEvaluation(AttractorRouteReady);
            return;
        }
        m_bNeedsReposition = true;
    }
    SwitchToStateEvaluation(EvalIdle);
}

// ---------------------------------------------------------------------------
// Requests.

void ZT_Behaviour_BTA_CloseCombat::ClearNavigationFunctors()
{
    Kovo_Project_Brain* const pxBrain = GetProjectBrain();
    if (!pxBrain)
        return;
    // The functors are released on each call, but asynchronous work is stopped just if this
    // behaviour started a route search. Otherwise it could cut off work that belongs to something
    // else.
    CloseWorld::Get().ReleaseFunctors(*pxBrain, m_xFunctors);
    if (!m_bRouteSearch)
        return;
    m_bRouteSearch = false;
    CloseWorld::Movement xMove;
    CloseWorld::Get().GetMovement(*pxBrain, xMove);
    if (xMove.bAsynchWorking)
        CloseWorld::Get().StopAsynchWork(*pxBrain);
}

void ZT_Behaviour_BTA_CloseCombat::SwitchWeaponIfRequired()
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    CloseWorld::Actor xOwn;
    rxWorld.GetActor(rxBrain, rxBrain.GetOwnerGuid(), xOwn);
    // Enemy type 1 is tied to the weapon in slot 1; for others the world chooses.
    if (xOwn.iEnemyType == 1)
        rxWorld.SwapOnHandToSlot(rxBrain, 1);
    else
        rxWorld.ChangeWeapon(rxBrain, false);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateFiringAtThreat()
{
    CloseWorld::Actor xOwn;
    ReadOwnActor(xOwn);
    UpdateFiringAtThreat(xOwn);
}

void ZT_Behaviour_BTA_CloseCombat::UpdateFiringAtThreat(CloseWorld::Actor const& xOwn)
{
    // Called again and again while a state fires, so it repeats its request in each update. While
    // he is still crouched with specialist weaponry, just the stance is asked for.
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    // Specialist weaponry fires standing: stand now, fire once up.
    if (xOwn.bSpecialistWeaponry && xOwn.bCrouched)
        rxWorld.SetStance(rxBrain, 2);
    else
        rxWorld.StartFiring(rxBrain, false);
}

void ZT_Behaviour_BTA_CloseCombat::StopFiringAtThreat() { CloseWorld::Get().StopFiring(*GetProjectBrain()); }

void ZT_Behaviour_BTA_CloseCombat::StopReload() { DestroyChildWithType(kuReloadType, true, false); }

void ZT_Behaviour_BTA_CloseCombat::AttemptCrouch()
{
    CloseWorld::Actor xOwn;
    ReadOwnActor(xOwn);
    AttemptCrouch(xOwn);
}

void ZT_Behaviour_BTA_CloseCombat::AttemptCrouch(CloseWorld::Actor const& xOwn)
{
    Kovo_Project_Brain& rxBrain = *GetProjectBrain();
    CloseWorld& rxWorld = CloseWorld::Get();
    // Stance changes wait until the state is more than 5 s old, so short states do not make him
    // bob up and down.
    if (xOwn.bCrouched || rxWorld.GetTime() - m_fStateChangeTime <= 5.0f)
        return;
    float const fDistanceSq = ThreatDistanceSq(xOwn);
    // He crouches beyond 8 m or nearer than 2 m; between the two no request is made and he keeps
    // his stance.
    if (fDistanceSq > 64.0f || fDistanceSq < 4.0f)
        rxWorld.SetStance(rxBrain, 0);
}

// ---------------------------------------------------------------------------
// Records.

void ZT_Behaviour_BTA_CloseCombat::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    float const fNow = CloseWorld::Get().GetTime();
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_bFinishRequested << m_bNeedsReposition << m_fAwareTimer << m_fCoverMinThreatDistance;
    rxStream << static_cast<int>(m_eBehaviour) << static_cast<int>(m_eEvaluation) << m_uThreatGuid;
    rxStream << m_xThreatPosition.x << m_xThreatPosition.y << m_xThreatPosition.z;
    rxStream << m_xAttractor;
    // Clocks are saved as ages, because the game time may differ at loading. A deadline of 52 s
    // saved at 50 s is written as -2, and loaded at 10 s it becomes 12 s.
    rxStream << fNow - m_fSettleTime << fNow - m_fStateChangeTime << fNow - m_fWeaponIdleDeadline;
    rxStream << m_bThreatOnLedge << m_fAwayDistanceSq;
}

bool ZT_Behaviour_BTA_CloseCombat::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uV = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uV);
    // A newer record is skipped and counts as read, with this class's fields left as they were;
    // one that is cut short fails.
    if (eStart != READ_ON)
    {
        Tolva_CommandConsole::Printf(eStart == READ_SKIP ? "Close combat state of version %u: newer than %u, not read\n"
                                                         : "Close combat state of version %u: cut short, not read\n",
                                     uV, kuRecordVersion);
        return eStart == READ_SKIP;
    }
    Tolva_RecordReader xIn(rxStream);
    // The values go into locals that start from the present members. A field absent from an older
    // version keeps its value, and a record that fails halfway changes none of these members.
    bool bFinish = m_bFinishRequested, bReposition = m_bNeedsReposition, bLedge = m_bThreatOnLedge, bDropped = false;
    float fAware = m_fAwareTimer, fCoverMin = m_fCoverMinThreatDistance, fAwaySq = m_fAwayDistanceSq, fDropped = 0.0f;
    int iBehaviour = m_eBehaviour, iEvaluation = m_eEvaluation;
    unsigned int uThreat = m_uThreatGuid;
    Tolva_Vector_3 xThreat = m_xThreatPosition;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAttractor = m_xAttractor;
    bool const bMid = uV >= 3 && uV <= 7;
    // The order of these reads is the layout of the record. Each field is guarded by the versions
    // that hold it, and the chain of ands stops reading at the first failure. A new field needs
    // its own version guard at its place in the order.
    bool bOk = (uV < 1 || xIn.ReadBool(bFinish)) && (uV < 10 || xIn.ReadBool(bReposition)) && (uV < 2 || xIn.Read(fAware));
    bOk = bOk && (!bMid || (xIn.Skip(4) && xIn.Read(fCoverMin) && xIn.Skip(12))) && (uV < 8 || xIn.Read(fCoverMin));
    bOk = bOk && (uV < 3 || xIn.Read(iBehaviour)) && (uV < 9 || xIn.Read(iEvaluation)) && (uV < 18 || xIn.Read(uThreat));
    bOk = bOk && (uV < 3 || ((uV > 5 || xIn.Skip(4)) && xIn.Read(xThreat) && (!bMid || xIn.Skip(12))));
    bOk = bOk && (uV != 3 || (xIn.Read(fDropped) && xIn.ReadBool(bDropped)));
    bOk = bOk && (!bMid || xIn.Skip(uV >= 5 ? 8 : 4));
    if (bOk && uV >= 4 && uV <= 6)
    {
        Kovo_Project_Brain* const pxBrain = GetProjectBrain();
        // Versions 4 to 6 carry a helper record at this point. It is read into a temporary and
        // thrown away, just to get past its bytes.
        ZT_Behaviour_Helper_CoverPeek xOld(pxBrain ? pxBrain->GetOwnerGuid() : kuNoGuid, &GetBrain().GetRandomGenerator());
        bOk = xOld.ReadFromChunkStream(rxStream);
        // The helper read from the stream directly, past xIn, so the reader must pick up the
        // stream's new position before it goes on.
        xIn.Resynchronise();
    }
    if (bOk && uV >= 11)
    {
        bOk = xAttractor.Read(rxStream);
        xIn.Resynchronise();
    }
    // Versions without a clock leave its age at zero, so that clock starts at the time of loading.
    float afAges[3] = {};
    bOk = bOk && (uV < 12 || xIn.Read(afAges[0])) && (uV < 14 || xIn.Read(afAges[1])) && (uV < 19 || xIn.Read(afAges[2]));
    bOk = bOk && (uV < 13 || uV > 16 || xIn.Skip(1)) && (uV < 15 || xIn.ReadBool(bLedge)) && (uV < 16 || xIn.Read(fAwaySq));
    bOk = bOk && xIn.IsOk();
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Close combat state of version %u: cut short, not read\n", uV);
        return false;
    }
    // Checked before the casts below, so no number outside the enumerations ever becomes a state.
    if (iBehaviour < 0 || iBehaviour >= kiBehaviourCount || iEvaluation < 0 || iEvaluation >= kiEvaluationCount)
    {
        Tolva_CommandConsole::Printf("Close combat state: behaviour %d or evaluation %d out of range, not read\n", iBehaviour,
                                     iEvaluation);
        return false;
    }
    float const fNow = CloseWorld::Get().GetTime();
    m_bFinishRequested = bFinish;
    m_bNeedsReposition = bReposition;
    m_fAwareTimer = fAware;
    m_fCoverMinThreatDistance = fCoverMin;
    // The states are set directly, not through the switch methods, so loading runs no leave or
    // entry action.
    m_eBehaviour = static_cast<UpdateStateBehaviour>(iBehaviour);
    m_eEvaluation = static_cast<UpdateStateEvaluation>(iEvaluation);
    m_uThreatGuid = uThreat;
    m_xThreatPosition = xThreat;
    m_xAttractor = xAttractor;
    m_fSettleTime = fNow - afAges[0];
    m_fStateChangeTime = fNow - afAges[1];
    m_fWeaponIdleDeadline = fNow - afAges[2];
    m_bThreatOnLedge = bLedge;
    m_fAwayDistanceSq = fAwaySq;
    return true;
}
static_assert(sizeof(ZT_Behaviour_BTA_CloseCombat) <= Kovo_Brain::kuLargeBlock, "a node fits one pool block");
