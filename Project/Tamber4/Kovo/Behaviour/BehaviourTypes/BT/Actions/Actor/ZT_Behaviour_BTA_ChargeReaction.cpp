/*
 * Sends a soldier charging at his best threat and then has him hold near it. Two linked state
 * machines share the work: the behaviour state waits, charges or holds, while the evaluation state
 * searches for a route and sets off the charge when one is found. Update refreshes the threat,
 * steps the behaviour and then the evaluation; ThreadedUpdate turns the soldier's look. Endings
 * after activation go through TryToFinish, which depends on m_fStartTime and may leave
 * m_bFinishPending for a later tick.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_ChargeReaction.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_CombatReaction_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

using ChargeWorld = ZT_CombatReaction_Neighbours;

namespace ZT_Behaviour_BTA_ChargeReaction_Local
{
namespace
{
// Look-ahead is a length along the path, while the near bounds are squares: 9 means within 3 when
// running, 1 within 1 when walking.
constexpr float kfRunningLookAhead = 15.0f;
constexpr float kfWalkingLookAhead = 5.0f;
constexpr float kfRunningNearSq = 9.0f;
constexpr float kfWalkingNearSq = 1.0f;
// Compared with a cosine, so the threat must lie within about 58 degrees of the leg's direction.
constexpr float kfAheadDot = 0.52532196f;
constexpr float kfAwareBound = 50.0f;
constexpr float kfFireAwareBound = 5.0f;
constexpr float kfChargeSpeed = 0.5f;
constexpr float kfChargeArrival = 0.5f;
constexpr int kiStanding = 2;

bool ReadChargeVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxOut)
{
    // A NaN or an infinity is refused here, before it can reach the distance tests, where a NaN
    // would make each comparison false.
    return rxIn.Read(rxOut.x) && rxIn.Read(rxOut.y) && rxIn.Read(rxOut.z) && std::isfinite(rxOut.x) && std::isfinite(rxOut.y) &&
           std::isfinite(rxOut.z);
}

Tolva_Vector_3 NearestOnChargeSegment(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, Tolva_Vector_3 const& rxTo)
{
    Tolva_Vector_3 const xAlong = rxB - rxA;
    float const fLengthSq = xAlong.MagnitudeSqd();
    // Two equal ends would divide by zero below; the negated test also catches a NaN length.
    if (!(fLengthSq > 0.0f))
        return rxA;
    // The clamp keeps the point on the segment. For a segment from 0 to 10 and a target at 14, the
    // ratio 1.4 becomes 1 and the far end is returned.
    float const fT = std::clamp((rxTo - rxA).Dot(xAlong) / fLengthSq, 0.0f, 1.0f);
    return rxA + xAlong * fT;
}
} // namespace
} // namespace ZT_Behaviour_BTA_ChargeReaction_Local

using namespace ZT_Behaviour_BTA_ChargeReaction_Local;

Kovo_Project_Brain* ZT_Behaviour_BTA_ChargeReaction::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

bool ZT_Behaviour_BTA_ChargeReaction::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion);
    if (eStart == READ_SKIP)
        Tolva_CommandConsole::Printf("Charge reaction state of version %u: newer than %u, not read\n", uVersion, kuRecordVersion);
    // A newer version is passed over as success with this class's own members unchanged; a cut
    // stream fails.
    if (eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    bool bPending = false;
    float fEngage = 0.0f;
    int iBehaviour = 0, iEvaluation = 0;
    Tolva_Vector_3 xThreat, xOrigin;
    // Read into locals, so that neither a short record nor a refused one leaves the reaction half
    // loaded.
    if (!xIn.ReadBool(bPending) || !xIn.Read(fEngage) || !xIn.Read(iBehaviour) || !xIn.Read(iEvaluation) ||
        !ReadChargeVector(xIn, xThreat) || !ReadChargeVector(xIn, xOrigin))
        return false;
    // The states are checked as int, before they are narrowed to short. A NaN timer must be
    // refused too, since it would never count down to zero.
    if (iBehaviour < kWaiting || iBehaviour > kHolding || iEvaluation < kIdle || iEvaluation > kPathFound || !std::isfinite(fEngage))
    {
        Tolva_CommandConsole::Printf("Charge reaction state %d/%d: unknown, not read\n", iBehaviour, iEvaluation);
        return false;
    }
    m_bFinishPending = bPending;
    m_fEngageTimer = fEngage;
    m_sBehaviourState = static_cast<short>(iBehaviour);
    m_sEvaluationState = static_cast<short>(iEvaluation);
    m_xThreatPosition = xThreat;
    m_xChargeOrigin = xOrigin;
    return true;
}

void ZT_Behaviour_BTA_ChargeReaction::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    // The states are widened to int because the reader takes them as int; writing the shorts
    // themselves would shift what follows.
    rxStream << m_bFinishPending << m_fEngageTimer << static_cast<int>(m_sBehaviourState) << static_cast<int>(m_sEvaluationState)
             << m_xThreatPosition.x << m_xThreatPosition.y << m_xThreatPosition.z << m_xChargeOrigin.x << m_xChargeOrigin.y
             << m_xChargeOrigin.z;
}

bool ZT_Behaviour_BTA_ChargeReaction::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return true;
    ChargeWorld& rxWorld = ChargeWorld::Get();
    ChargeWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    float fRange = 0.0f;
    bool const bHasWeapon = rxWorld.GetWeaponRange(*pxBrain, fRange);
    float const fThreatDistance = (rxWorld.GetBestThreatPosition(*pxBrain) - xOwn.xPosition).Magnitude();
    // The negated distance test refuses a NaN as well as a threat beyond weapon range. The node
    // then activates and ends at once as failed.
    if (!rxWorld.HasSquad(*pxBrain) || rxWorld.IsSquadNearAnother(*pxBrain, kfSquadRange) || !bHasWeapon || !(fThreatDistance <= fRange))
    {
        Finish(true);
        return true;
    }
    // Zero means the clock has not started, and TryToFinish does nothing until it has.
    // BehaviourStep sets it once the soldier is ready.
    m_fStartTime = 0.0f;
    rxWorld.CancelDressing(*pxBrain);
    SwitchBehaviourState(*pxBrain, kWaiting);
    // The charge origin still belongs to an earlier run here, so the moved test may ask for a
    // finish. The zero start time above makes that request do nothing. The zero step leaves the
    // engage timer uncharged.
    RefreshThreat(*pxBrain, 0.0f);
    // Fixed for the whole run: RefreshThreat measures how far the threat has moved from here, not
    // from its last position.
    m_xChargeOrigin = m_xThreatPosition;
    rxWorld.ClearChargePermitted(*pxBrain);
    return true;
}

void ZT_Behaviour_BTA_ChargeReaction::Deactivate()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        ChargeWorld& rxWorld = ChargeWorld::Get();
        rxWorld.StopFiring(*pxBrain);
        DestroyAllChildren();
        rxWorld.LeaveReaction(*pxBrain, m_xThreatPosition);
    }
    // Cleared so that the next activation does not start with a finish left over from this one.
    m_bFinishPending = false;
    Kovo_Behaviour_BTA_Base::Deactivate();
}

void ZT_Behaviour_BTA_ChargeReaction::Unpause()
{
    Kovo_Behaviour_BTA_Base::Unpause();
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
    {
        // After a pause the reaction starts over and looks for a new route. The switch can be
        // refused when the soldier was holding, as SwitchBehaviourState explains; going idle also
        // releases a search still running.
        SwitchBehaviourState(*pxBrain, kWaiting);
        SwitchEvaluationState(*pxBrain, kIdle);
    }
}

void ZT_Behaviour_BTA_ChargeReaction::TryToFinish()
{
    float const fNow = ChargeWorld::Get().GetTime();
    // A request made too early is dropped, not remembered, so callers ask again while their reason
    // lasts. Started at 100 with a minimum of 5, a request at 105 is dropped and one at 106 goes
    // on.
    if (!(m_fStartTime > 0.0f) || !(fNow - m_fStartTime > kfMinimumTime))
        return;
    if (DoCanBeTerminated() && (m_sBehaviourState == kCharging || m_sBehaviourState == kHolding))
    {
        m_bFinishPending = false;
        Finish(HasFailed());
        return;
    }
    // The time is up but the soldier is still waiting or cannot be interrupted. Update and
    // ThreadedUpdate repeat the request while this is set.
    m_bFinishPending = true;
}

void ZT_Behaviour_BTA_ChargeReaction::RefreshThreat(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ChargeWorld& rxWorld = ChargeWorld::Get();
    m_xThreatPosition = rxWorld.GetBestThreatPosition(rxBrain);
    if ((m_xThreatPosition - m_xChargeOrigin).MagnitudeSqd() > kfThreatMovedSq)
        TryToFinish();
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    // Any moment when the soldier can fire at an enemy he is aware of refills the timer. Without
    // one it runs down, and from zero on each update asks for the finish.
    if (rxWorld.IsAwareOf(rxBrain, uThreat, kfFireAwareBound) && rxWorld.CanFireAt(rxBrain, uThreat))
        m_fEngageTimer = kfEngageTime;
    else
    {
        m_fEngageTimer -= fTimeStep;
        if (m_fEngageTimer <= 0.0f)
            TryToFinish();
    }
}

void ZT_Behaviour_BTA_ChargeReaction::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    if (m_bFinishPending)
    {
        // The finished state is tested again after each stage that can end the node, so that no
        // later stage moves or fires a soldier whose reaction is over.
        TryToFinish();
        if (IsFinished())
            return;
    }
    RefreshThreat(*pxBrain, fTimeStep);
    if (IsFinished())
        return;
    BehaviourStep(*pxBrain);
    if (!IsFinished())
        EvaluationStep(*pxBrain);
}

void ZT_Behaviour_BTA_ChargeReaction::BehaviourStep(Kovo_Project_Brain& rxBrain)
{
    ChargeWorld& rxWorld = ChargeWorld::Get();
    switch (m_sBehaviourState)
    {
    case kWaiting:
        if (!rxWorld.IsAwareOf(rxBrain, rxWorld.GetBestThreat(rxBrain), kfAwareBound))
            return;
        rxWorld.CancelDressing(rxBrain);
        rxWorld.CancelAimMove(rxBrain);
        // Dressing and aim move are cancelled first, but a sequence may take time to end. The
        // charge waits for it.
        if (rxWorld.IsPlayingSequence(rxBrain))
            return;
        // The state remains kWaiting during a route search, so this is written again on each ready
        // update and the minimum time runs from the last of them.
        m_fStartTime = rxWorld.GetTime();
        // A threat already close along the present path needs no new route, and without movement
        // none can be followed; both lead to holding. Repeated switches to kSearching do nothing,
        // so the search is not restarted each update.
        if (!IsThreatOnCurrentPath(rxBrain) && rxWorld.HasMovement(rxBrain))
            SwitchEvaluationState(rxBrain, kSearching);
        else
            SwitchBehaviourState(rxBrain, kHolding);
        return;
    case kCharging:
    {
        if (!rxWorld.HasMovement(rxBrain))
        {
            // The failure is kept in the node, and TryToFinish passes it on when it may finish.
            // Until then each update comes back here.
            SetFailed(true);
            TryToFinish();
            return;
        }
        rxWorld.StartFiring(rxBrain, true, ChargeWorld::kuNoGuid);
        ChargeWorld::Soldier xOwn;
        rxWorld.GetSoldier(rxBrain, xOwn);
        // Arrival alone is not enough: the soldier must also be within hold range, so a route that
        // ends short of the threat keeps him in kCharging.
        bool const bArrived = rxWorld.IsMovementFinished(rxBrain) || (IsThreatOnCurrentPath(rxBrain) && rxWorld.CanTerminateMovement(rxBrain));
        if (bArrived && (xOwn.xPosition - m_xThreatPosition).MagnitudeSqd() < kfHoldRangeSq)
        {
            // From here the five-second minimum no longer holds the finish back.
            m_fStartTime = kfMinimumTime;
            SwitchBehaviourState(rxBrain, kHolding);
        }
        return;
    }
    case kHolding:
        // Asked again on each update until the movement really stops; the firing mode changes only
        // after that.
        if (!rxWorld.StopMovement(rxBrain))
            return;
        rxWorld.StartFiring(rxBrain, false, ChargeWorld::kuNoGuid);
        SwitchEvaluationState(rxBrain, kIdle);
        return;
    default:
        return;
    }
}

void ZT_Behaviour_BTA_ChargeReaction::EvaluationStep(Kovo_Project_Brain& rxBrain)
{
    if (m_sEvaluationState != kSearching)
        return;
    ChargeWorld& rxWorld = ChargeWorld::Get();
    if (!rxWorld.HasMovement(rxBrain))
    {
        SetFailed(true);
        TryToFinish();
        return;
    }
    int iPoints = 0;
    // 0 means no route and 1 a finished one; any other status leaves the search running until the
    // next update.
    int const iStatus = rxWorld.GetRouteStatus(rxBrain, iPoints);
    if (iStatus == 0)
    {
        // No way to the threat: hold and fire from here, so that the finish
        // can come (waiting, the reaction would search for ever).
        SwitchEvaluationState(rxBrain, kIdle);
        SwitchBehaviourState(rxBrain, kHolding);
        TryToFinish();
    }
    else if (iStatus == 1)
    {
        // A route of fewer than two points gives no leg to run. Going idle while the behaviour
        // still waits lets BehaviourStep start a new search.
        if (iPoints >= 2)
            SwitchEvaluationState(rxBrain, kPathFound);
        else
            SwitchEvaluationState(rxBrain, kIdle);
    }
}

void ZT_Behaviour_BTA_ChargeReaction::SwitchBehaviourState(Kovo_Project_Brain& rxBrain, short sState)
{
    ChargeWorld& rxWorld = ChargeWorld::Get();
    if (m_sBehaviourState == kHolding)
    {
        // Holding can only be left when the movement can be interrupted. Otherwise the old state
        // stays and the caller is not told, so code after a switch must not assume that it took
        // place.
        if (!rxWorld.HasMovement(rxBrain) || !rxWorld.CanTerminateMovement(rxBrain))
            return;
        rxWorld.StopTraversal(rxBrain);
    }
    else if (m_sBehaviourState == kCharging)
        rxWorld.StopMovement(rxBrain);
    m_sBehaviourState = sState;
    if (sState != kCharging)
        return;
    rxWorld.SetStance(rxBrain, kiStanding);
    rxWorld.StartWalk(rxBrain, kiStanding, kfChargeArrival, kfChargeSpeed);
    // Ends the brief kPathFound state that led here, so the evaluation is ready for another
    // search.
    SwitchEvaluationState(rxBrain, kIdle);
}

void ZT_Behaviour_BTA_ChargeReaction::SwitchEvaluationState(Kovo_Project_Brain& rxBrain, short sState)
{
    // Keeps the repeated kSearching requests of the waiting state from releasing and restarting
    // the same route.
    if (sState == m_sEvaluationState)
        return;
    ChargeWorld& rxWorld = ChargeWorld::Get();
    if (m_sEvaluationState == kSearching)
        rxWorld.ReleaseSearches(rxBrain);
    // Stored before the charge is started, because SwitchBehaviourState calls back into this
    // method to go idle. Stored afterwards, it would overwrite that idle with kPathFound.
    m_sEvaluationState = sState;
    if (sState == kPathFound)
        SwitchBehaviourState(rxBrain, kCharging);
    else if (sState == kSearching)
    {
        if (!rxWorld.HasMovement(rxBrain))
        {
            SetFailed(true);
            TryToFinish();
            return;
        }
        rxWorld.StartRouteTo(rxBrain, m_xThreatPosition);
    }
}

void ZT_Behaviour_BTA_ChargeReaction::ThreadedUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || IsFinished())
        return;
    if (m_bFinishPending)
        TryToFinish();
    // While waiting, the look direction is left alone.
    if (IsFinished() || m_sBehaviourState == kWaiting)
        return;
    ChargeWorld& rxWorld = ChargeWorld::Get();
    ChargeWorld::Soldier xOwn;
    rxWorld.GetSoldier(*pxBrain, xOwn);
    unsigned int const uThreat = rxWorld.GetBestThreat(*pxBrain);
    Tolva_Vector_3 const xToThreat = m_xThreatPosition - xOwn.xPosition;
    // Near the threat the soldier looks at it directly. Farther off a proposed direction is used,
    // with the straight line to the threat as the fallback.
    if (xToThreat.MagnitudeSqd() < kfCloseLookRange * kfCloseLookRange)
    {
        rxWorld.LookTowardThreat(*pxBrain, uThreat, m_xThreatPosition);
        return;
    }
    Tolva_Vector_3 xDirection;
    if (!rxWorld.GetLookDirectionFor(*pxBrain, uThreat, xDirection))
        xDirection = xToThreat;
    rxWorld.LookAlong(*pxBrain, xDirection);
}

bool ZT_Behaviour_BTA_ChargeReaction::IsThreatOnCurrentPath(Kovo_Project_Brain const& rxBrain) const
{
    ChargeWorld& rxWorld = ChargeWorld::Get();
    std::vector<Tolva_Vector_3> axPoints;
    rxWorld.GetPathPoints(rxBrain, axPoints);
    if (axPoints.empty())
        return false;
    ChargeWorld::Soldier xOwn;
    rxWorld.GetSoldier(rxBrain, xOwn);
    // A speed above 1 selects the longer running look-ahead and the wider near bound.
    return IsThreatOnPath(axPoints, xOwn.xPosition, m_xThreatPosition, rxWorld.GetMovementSpeed(rxBrain) > 1.0f);
}

bool ZT_Behaviour_BTA_ChargeReaction::IsThreatOnPath(std::vector<Tolva_Vector_3> const& raxPoints, Tolva_Vector_3 const& rxFrom,
                                                     Tolva_Vector_3 const& rxThreat, bool bRunning)
{
    float fLeft = bRunning ? kfRunningLookAhead : kfWalkingLookAhead;
    float const fNearSq = bRunning ? kfRunningNearSq : kfWalkingNearSq;
    Tolva_Vector_3 xStart = rxFrom;
    for (Tolva_Vector_3 const& rxPoint : raxPoints)
    {
        // Legs are taken in order until the look-ahead is used up. With 15 to spend, a leg of 10
        // counts in full, a following leg of 8 is cut to 5, and the remainder of -3 ends the loop.
        if (!(fLeft > 0.0f))
            break;
        Tolva_Vector_3 xEnd = rxPoint;
        Tolva_Vector_3 const xAlong = xEnd - xStart;
        float const fLength = xAlong.Magnitude();
        // Too short to give a direction. xStart stays where it is, so the next leg is measured
        // from the same point.
        if (!(fLength > 1e-4f))
            continue;
        Tolva_Vector_3 const xDirection = xAlong * (1.0f / fLength);
        if (fLength > fLeft)
            xEnd = xStart + xDirection * fLeft;
        fLeft -= fLength;
        Tolva_Vector_3 const xToThreat = rxThreat - xStart;
        float const fToThreat = xToThreat.Magnitude();
        // A threat right at the leg's start has no usable direction and does not count as ahead;
        // the length test also prevents a division by zero.
        bool const bAhead = fToThreat > 1e-4f && xToThreat.Dot(xDirection) / fToThreat > kfAheadDot;
        // For a first leg from the origin to 10 along x and a threat at x 12, z 2, the runner's
        // nearest point is 10 and the square 4 + 4 = 8 is below 9, so it is on the path. Walking
        // cuts the leg to 5 and gives 49 + 4 = 53, far above 1.
        if (bAhead && (NearestOnChargeSegment(xStart, xEnd, rxThreat) - rxThreat).MagnitudeSqd() < fNearSq)
            return true;
        xStart = xEnd;
    }
    return false;
}
