/*
 * Runs a sniper as a state machine that chooses a point, finds a path, walks there, scans its
 * sectors and goes on alert when it knows of a threat. Update counts the timers and makes most
 * changes of state, while ThreadedUpdate steers the look, tracks the threat's position and turns a
 * scan into an alert. Both change state through SwitchToState, which undoes the old state before
 * setting up the new one. The two updates share the chosen point, the sector, the look direction
 * and the threat position, and they reach the world through ZT_SnipingWorld.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_PassiveSniping.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_PassiveSniping_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace ZT_PassiveSniping_Local
{
namespace
{
// The report's counts (the edges and aims are counted on the brains' workers).
std::atomic<unsigned int> s_uSnipingScans{0};
std::atomic<unsigned int> s_uSnipingSweepEdges{0};
std::atomic<unsigned int> s_uSnipingAlerts{0};
std::atomic<unsigned int> s_uSnipingOffTargetAims{0};

// Relaxed order is enough: the counts are only printed, and no other data depends on when they
// become visible.
void CountSniping(std::atomic<unsigned int>& rxCount) { rxCount.fetch_add(1, std::memory_order_relaxed); }

// The comparison is exact because a zero vector is the mark for "no threat position", written as
// such by ThreadedUpdate during a scan.
bool IsZero(Tolva_Vector_3 const& rxV) { return rxV.x == 0.0f && rxV.y == 0.0f && rxV.z == 0.0f; }

// The fallback comes back unchanged, not normalised, when the vector is too short or its length is
// infinite or not a number. Callers use this to keep an old direction, or to add nothing by
// passing a zero vector.
Tolva_Vector_3 UnitOr(Tolva_Vector_3 const& rxV, Tolva_Vector_3 const& rxFallback)
{
    float const fLength = rxV.Magnitude();
    return fLength > 1e-6f && std::isfinite(fLength) ? rxV * (1.0f / fLength) : rxFallback;
}

// The horizontal turn from rxFrom toward rxTo, at most fMax radians, the
// way bPositive gives (a larger heading, heading h being (sin h, 0, cos h)).
Tolva_Vector_3 TurnToward(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float fMax, bool bPositive)
{
    constexpr float kfTwoPi = 6.2831853f;
    float const fFrom = std::atan2(rxFrom.x, rxFrom.z);
    float fDelta = std::atan2(rxTo.x, rxTo.z) - fFrom;
    // The difference of two headings can be almost a full turn, so it is wrapped to the sign asked
    // for. From heading 3.0 to -3.0 the difference is -6.0: the positive way makes it about 0.28,
    // the short way round, while the negative way keeps -6.0. With fMax 0.1 the new heading is 3.1
    // or 2.9.
    fDelta = std::fmod(fDelta, kfTwoPi);
    if (bPositive && fDelta < 0.0f)
        fDelta += kfTwoPi;
    if (!bPositive && fDelta > 0.0f)
        fDelta -= kfTwoPi;
    float const fTurn = bPositive ? std::min(fDelta, fMax) : std::max(fDelta, -fMax);
    float const fHeading = fFrom + fTurn;
    return Tolva_Vector_3(std::sin(fHeading), 0.0f, std::cos(fHeading));
}

// Picks one of the list with the brain's generator.
unsigned int Pick(std::vector<unsigned int> const& rxList, Tolva_RandomGenerator& rxRandom)
{
    // The list must not be empty, as the remainder would divide by zero; SelectNewSniperPoint
    // tests each list before calling.
    return rxList[(rxRandom.Step() >> 1) % rxList.size()];
}
} // namespace
} // namespace ZT_PassiveSniping_Local

using ZT_SnipingWorld = ZT_PassiveSniping_Neighbours;

void ZT_Behaviour_BTA_PassiveSniping::PrintRunLine()
{
    using namespace ZT_PassiveSniping_Local;
    Tolva_CommandConsole::Printf("Sniping: %u scans, %u sweep edges, %u alerts, %u off-target aims",
                                 s_uSnipingScans.load(std::memory_order_relaxed), s_uSnipingSweepEdges.load(std::memory_order_relaxed),
                                 s_uSnipingAlerts.load(std::memory_order_relaxed), s_uSnipingOffTargetAims.load(std::memory_order_relaxed));
}

// Null under another kind of brain, so each caller tests the result before using it.
Kovo_Project_Brain* ZT_Behaviour_BTA_PassiveSniping::ProjectBrain() const
{
    return dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
}

// Gives a fraction from 0 to 1. The largest draws round up to 2147483648 as a float, so exactly 1
// can come out, and a range scaled by it includes its upper end.
float ZT_Behaviour_BTA_PassiveSniping::Draw() const
{
    return static_cast<float>(GetBrain().GetRandomGenerator().Step() >> 1) * (1.0f / 2147483648.0f);
}

// ---- Saved state ----------------------------------------------------------------------------

bool ZT_Behaviour_BTA_PassiveSniping::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
            return false;
    }
    // A newer version is not an error: the answer is true, nothing more is read and the members
    // keep their values.
    if (uVersion > kuStateVersion)
    {
        Tolva_CommandConsole::Printf("Passive sniping state of version %u: not read\n", uVersion);
        return true;
    }
    if (!Kovo_Behaviour_BTA_Base::ReadFromChunkStream(rxStream))
        return false;
    float const fNow = ZT_SnipingWorld::Get().GetTime();
    if (uVersion < 2)
    {
        // These versions hold no sniper state. Starting the alert time at the present keeps
        // CheckAlertRelocation from counting the whole level's time as time unseen.
        m_fLastAlertTime = fNow;
        return true;
    }
    return ReadState(rxStream, uVersion);
}

// Reads the fields in the order they were written, leaving out those a version did not have yet. A
// version 4 record, for instance, has the guid's flag, the threat position and the relocating
// flag, but no waypoint and no hold time, which stay at kuNoWaypoint and 0. Members are set only
// after the whole record has been read and checked.
bool ZT_Behaviour_BTA_PassiveSniping::ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    int iState = 0, iSector = 0;
    unsigned int uGuid = kuNoGuid, uWaypoint = kuNoWaypoint;
    if (!xIn.Read(iState) || !xIn.Read(iSector))
        return false;
    if (uVersion == 2)
    {
        unsigned int uDropped = 0;
        if (!xIn.Read(uDropped))
            return false;
    }
    bool bHasGuid = true;
    if (uVersion < 6 && !xIn.Read(bHasGuid))
        return false;
    if (bHasGuid && !xIn.Read(uGuid))
        return false;
    float fTimer = 0.0f, fSinceAlert = 0.0f, fAcquire = 0.0f, fHold = 0.0f;
    Tolva_Vector_3 xThreat, xLook;
    bool bEdge = false, bSweep = false, bRelocating = false;
    // The order of these tests is the record's layout, since each Read moves the stream on;
    // reordering them would put values in the wrong fields.
    if (!xIn.Read(fTimer) || (uVersion >= 3 && !xIn.Read(xThreat)) || (uVersion >= 7 && !xIn.Read(uWaypoint)) ||
        !xIn.Read(xLook) || !xIn.Read(bEdge) || !xIn.Read(bSweep) || (uVersion >= 4 && !xIn.Read(bRelocating)) ||
        !xIn.Read(fSinceAlert) || !xIn.Read(fAcquire) || (uVersion >= 5 && !xIn.Read(fHold)))
        return false;
    // SNIPER_NONE and kiNoSector are accepted here as saved values, although SwitchToState refuses
    // to enter SNIPER_NONE.
    if (iState < SNIPER_SELECT_POINT || iState > SNIPER_NONE || iSector < 0 || iSector > kiNoSector)
    {
        Tolva_CommandConsole::Printf("Passive sniping state %d, sector %d: unknown, not read\n", iState, iSector);
        return false;
    }
    m_iSniperState = iState;
    m_iSector = iSector;
    m_uSniperPointGuid = uGuid;
    m_fStateTimer = fTimer;
    m_xThreatPosition = xThreat;
    m_uThreatWaypoint = uWaypoint;
    m_xLookDirection = xLook;
    m_bEdgeReached = bEdge;
    m_bSweepDirection = bSweep;
    m_bRelocating = bRelocating;
    // The record holds the time since the alert, not the clock, because the clock may differ after
    // loading. Saved 12 seconds after an alert and loaded at time 5, this gives -7, and the
    // difference is still 12.
    m_fLastAlertTime = ZT_SnipingWorld::Get().GetTime() - fSinceAlert;
    m_fAcquireTime = fAcquire;
    m_fAlertHoldTimer = fHold;
    return true;
}

void ZT_Behaviour_BTA_PassiveSniping::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuStateVersion);
    float const fSinceAlert = ZT_SnipingWorld::Get().GetTime() - m_fLastAlertTime;
    // The field order has to stay the one ReadState expects of the newest version. The guid is
    // written even when it is kuNoGuid, with no flag before it.
    rxStream << m_iSniperState << m_iSector << m_uSniperPointGuid << m_fStateTimer << m_xThreatPosition.x << m_xThreatPosition.y
             << m_xThreatPosition.z << m_uThreatWaypoint << m_xLookDirection.x << m_xLookDirection.y << m_xLookDirection.z
             << m_bEdgeReached << m_bSweepDirection << m_bRelocating << fSinceAlert << m_fAcquireTime << m_fAlertHoldTimer;
}

void ZT_Behaviour_BTA_PassiveSniping::PostLoadInitialise()
{
    Kovo_Behaviour_BTA_Base::PostLoadInitialise();
    // The record keeps the point's guid but not its occupied mark, so the mark is set again here.
    if (m_uSniperPointGuid != kuNoGuid)
        ZT_SnipingWorld::Get().SetPointOccupied(m_uSniperPointGuid, true);
}

// ---- Activation -----------------------------------------------------------------------------

bool ZT_Behaviour_BTA_PassiveSniping::Activate()
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!Kovo_Behaviour_BTA_Base::Activate() || !pxBrain)
    {
        Finish(true);
        return false;
    }
    m_bRelocating = false;
    m_iSector = kiNoSector;
    m_fLastAlertTime = m_fAcquireTime = m_fAlertHoldTimer = 0.0f;
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    // The current point is verified before it is read, so that a sniper already at a point starts
    // scanning there instead of walking to one.
    rxWorld.VerifyAtCurrentPoint(*pxBrain);
    m_uSniperPointGuid = rxWorld.GetCurrentPoint(*pxBrain);
    ZT_SnipingWorld::Point xPoint;
    if (rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
    {
        ResetScanningBehaviour();
        // The state is set directly because SwitchToState would first run LeaveState for whatever
        // state an earlier activation ended in, such as closing an alert that no longer exists.
        m_iSniperState = SNIPER_SCAN;
        EnterState(*pxBrain);
    }
    else
    {
        m_iSniperState = SNIPER_SELECT_POINT;
        EnterState(*pxBrain);
    }
    return true;
}

void ZT_Behaviour_BTA_PassiveSniping::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    rxWorld.ClearPath(*pxBrain);
    rxWorld.StopFiring(*pxBrain, true);
    ZT_SnipingWorld::Self xSelf;
    rxWorld.GetSelf(*pxBrain, xSelf);
    // A sniper that is dead or incapacitated does not report its investigation as failed; the
    // point and the sniping mark are given up either way.
    if (xSelf.bAlive && !xSelf.bIncapacitated)
        rxWorld.InvestigationFailed(*pxBrain);
    if (m_uSniperPointGuid != kuNoGuid)
        rxWorld.SetPointOccupied(m_uSniperPointGuid, false);
    rxWorld.SetSniping(*pxBrain, false);
}

// ---- States ---------------------------------------------------------------------------------

void ZT_Behaviour_BTA_PassiveSniping::SwitchToState(int iState)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain || iState < SNIPER_SELECT_POINT || iState > SNIPER_ALERT)
        return;
    // LeaveState and EnterState both switch on m_iSniperState, so the assignment has to stay
    // between them. Setting the member alone would skip the clean-up of aim, path and weapon.
    LeaveState(*pxBrain, iState);
    m_iSniperState = iState;
    EnterState(*pxBrain);
}

void ZT_Behaviour_BTA_PassiveSniping::LeaveState(Kovo_Project_Brain& rxBrain, int iNewState)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    switch (m_iSniperState)
    {
    case SNIPER_FIND_PATH: rxWorld.ClearPath(rxBrain); break;
    case SNIPER_MOVE: ResetScanningBehaviour(); break;
    case SNIPER_SCAN: rxWorld.StopAiming(rxBrain); break;
    case SNIPER_ALERT:
        rxWorld.InvestigationFinished(rxBrain);
        rxWorld.StopAiming(rxBrain);
        // The sweep is reset only on the way to a scan. Doing it on the way to SNIPER_FIND_PATH
        // would clear m_bRelocating, which EnterFindPath still needs in order to face the threat.
        if (iNewState == SNIPER_SCAN)
        {
            m_fAlertHoldTimer = 0.0f;
            ResetScanningBehaviour();
        }
        rxWorld.SwapToSlot(rxBrain, 0);
        break;
    default: break;
    }
}

void ZT_Behaviour_BTA_PassiveSniping::EnterState(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    switch (m_iSniperState)
    {
    case SNIPER_SELECT_POINT: SelectNewSniperPoint(false); break;
    case SNIPER_FIND_PATH:
        // Without a movement, a point or a path that starts, the whole action ends rather than
        // trying another point.
        if (!EnterFindPath(rxBrain))
            Finish(true);
        break;
    case SNIPER_MOVE: EnterMove(rxBrain); break;
    case SNIPER_SCAN:
    {
        // A scan begun without a sector (its walk failed, or the point was
        // taken without one) would look nowhere: it sets up its sweep first.
        if (m_iSector == kiNoSector)
            ResetScanningBehaviour();
        ZT_SnipingWorld::Tuning const xTuning = rxWorld.GetTuning(rxBrain);
        // The scan lasts a random time between the two tunings: with 4 and 10 seconds, a draw of
        // 0.5 gives 7.
        m_fStateTimer = xTuning.fScanMin + Draw() * (xTuning.fScanMax - xTuning.fScanMin);
        ZT_PassiveSniping_Local::CountSniping(ZT_PassiveSniping_Local::s_uSnipingScans);
        rxWorld.SetSniping(rxBrain, true);
        rxWorld.AttemptDeescalation(rxBrain);
        break;
    }
    case SNIPER_ALERT:
        m_fAlertHoldTimer = kfAlertHold;
        // In an alert the state timer is the delay before acquire time starts to count, not the
        // length of the state as in a scan. The hold timer set above is what keeps the alert going
        // while awareness is lost.
        m_fStateTimer = kfAcquireDelay;
        m_fLastAlertTime = rxWorld.GetTime();
        ZT_PassiveSniping_Local::CountSniping(ZT_PassiveSniping_Local::s_uSnipingAlerts);
        rxWorld.SetSniping(rxBrain, true);
        rxWorld.ResetMisses(rxBrain);
        break;
    default: break;
    }
}

bool ZT_Behaviour_BTA_PassiveSniping::EnterFindPath(Kovo_Project_Brain& rxBrain)
{
    // The new point is claimed before the path is asked for, so the brain already holds it while
    // the search runs.
    SetNewSniperPoint(rxBrain);
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    ZT_SnipingWorld::Point xPoint;
    if (!rxWorld.HasMovement(rxBrain) || !rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
        return false;
    rxWorld.ClearPath(rxBrain);
    Tolva_Vector_3 xFacing = xPoint.xForward;
    // When relocating, the sniper arrives facing the threat instead of along the point's own
    // forward, which remains the fallback if the threat stands on the point.
    if (m_bRelocating)
        xFacing = ZT_PassiveSniping_Local::UnitOr(m_xThreatPosition - xPoint.xPosition, xPoint.xForward);
    return rxWorld.StartPath(rxBrain, xPoint.xPosition, xFacing, xPoint.iStance);
}

void ZT_Behaviour_BTA_PassiveSniping::EnterMove(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    float fSpeed = 0.5f;
    int iStance = 0;
    // Paths shorter than 3 are walked at speed 0 in stance 0. Longer ones also use speed 0 while
    // the animation alert state is 0, in stance 2 if the brain walks standing; in other alert
    // states the speed is 0.5.
    if (rxWorld.GetPathLength(rxBrain) < 3.0f)
        fSpeed = 0.0f;
    else if (rxWorld.GetAnimationAlertState(rxBrain) == 0)
    {
        fSpeed = 0.0f;
        iStance = rxWorld.WalksInStanding(rxBrain) ? 2 : 0;
    }
    rxWorld.StartWalk(rxBrain, fSpeed);
    rxWorld.SetStance(rxBrain, iStance);
    rxWorld.SetSniping(rxBrain, false);
    rxWorld.AttemptDeescalation(rxBrain);
}

void ZT_Behaviour_BTA_PassiveSniping::Update(float fTimeStep)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (IsFinished() || !pxBrain)
        return;
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    ZT_SnipingWorld::Point xPoint;
    bool const bPoint = rxWorld.GetPoint(m_uSniperPointGuid, xPoint);
    switch (m_iSniperState)
    {
    case SNIPER_SELECT_POINT:
        // bPoint was read before this choice, so a point picked here is acted on in the next
        // update. Until one is found the choice is tried again on each update. Picking the point
        // the sniper already holds leads back to a scan without a walk.
        if (!bPoint)
            SelectNewSniperPoint(false);
        else
            SwitchToState(m_uSniperPointGuid == rxWorld.GetCurrentPoint(*pxBrain) ? SNIPER_SCAN : SNIPER_FIND_PATH);
        break;
    case SNIPER_FIND_PATH:
        // An investigation goes before the search result. Search status 1 starts the walk, 0 gives
        // it up and scans or goes on alert from where the sniper is, and other values wait.
        if (rxWorld.IsInvestigating(*pxBrain))
            SwitchToState(SNIPER_ALERT);
        else if (int const iStatus = rxWorld.GetSearchStatus(*pxBrain); iStatus == 1)
            SwitchToState(SNIPER_MOVE);
        else if (iStatus == 0)
            SwitchToState(IsAwareOfThreat() ? SNIPER_ALERT : SNIPER_SCAN);
        break;
    case SNIPER_MOVE: UpdateMove(*pxBrain); break;
    case SNIPER_SCAN:
        m_fStateTimer -= fTimeStep;
        // A point that no longer exists ends the scan at once, whatever time is left.
        if (m_fStateTimer <= 0.0f || !bPoint)
            SwitchToState(SNIPER_SELECT_POINT);
        break;
    case SNIPER_ALERT: UpdateAlert(*pxBrain, fTimeStep); break;
    default: break;
    }
}

void ZT_Behaviour_BTA_PassiveSniping::UpdateMove(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    // The walk may have ended by arriving or by being stopped below; both come here. A hold time
    // still running leads back to the alert even without awareness.
    if (!rxWorld.IsWalking(rxBrain))
    {
        m_bRelocating = false;
        SwitchToState(IsAwareOfThreat() || m_fAlertHoldTimer > 0.0f ? SNIPER_ALERT : SNIPER_SCAN);
        return;
    }
    // Dropping the guid makes this run once per walk. The sniper stops facing the threat, and when
    // the walk is over the test above takes it into the alert.
    if (m_uSniperPointGuid != kuNoGuid && rxWorld.IsInvestigating(rxBrain) && IsAwareOfThreat())
    {
        rxWorld.StopWalkFacing(rxBrain, rxWorld.GetBestThreatPosition(rxBrain));
        m_uSniperPointGuid = kuNoGuid;
    }
}

void ZT_Behaviour_BTA_PassiveSniping::UpdateAlert(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    if (m_fAlertHoldTimer > 0.0f)
        m_fAlertHoldTimer -= fTimeStep;
    unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
    // The hold time bridges a loss of awareness, but not the loss of the best threat, which ends
    // the alert at once.
    if ((!IsAwareOfThreat() && m_fAlertHoldTimer <= 0.0f) || uThreat == kuNoGuid)
    {
        m_bRelocating = false;
        ZT_SnipingWorld::Point xPoint;
        SwitchToState(rxWorld.GetPoint(m_uSniperPointGuid, xPoint) ? SNIPER_SCAN : SNIPER_SELECT_POINT);
        return;
    }
    bool const bSees = rxWorld.CanSee(rxBrain, kuNoGuid, 0.0f);
    // After the delay, the acquire time grows while the threat is in view and seen or being
    // acquired, and drains at the same rate otherwise, down to 0. Three seconds in view followed
    // by one out of view leave 2.
    if (m_fStateTimer > 0.0f)
        m_fStateTimer -= fTimeStep;
    else if (((rxWorld.GetVisionFlags(rxBrain) & ZT_SnipingWorld::kuAcquiringBest) != 0 || bSees) &&
             rxWorld.IsTargetInView(rxBrain, uThreat))
        m_fAcquireTime += fTimeStep;
    else
        m_fAcquireTime = std::max(m_fAcquireTime - fTimeStep, 0.0f);
    // Once relocation has begun the alert has been left, so the firing and weapon choices below
    // must not run.
    if (CheckAlertRelocation(rxBrain))
        return;
    if (!bSees || (rxWorld.GetVisionFlags(rxBrain) & ZT_SnipingWorld::kuPropagatingBest) != 0)
        rxWorld.StopFiring(rxBrain, false);
    else
        rxWorld.StartFiring(rxBrain);
    ZT_SnipingWorld::Self xSelf;
    rxWorld.GetSelf(rxBrain, xSelf);
    float const fDistanceSq = (m_xThreatPosition - xSelf.xPosition).MagnitudeSqd();
    // Both limits are squared, like the distance. Between them neither swap is asked for, so the
    // weapon in hand stays and does not flicker at a single boundary.
    if (fDistanceSq < kfCloseWeaponRangeSq)
        rxWorld.SwapToSlot(rxBrain, 1);
    else if (fDistanceSq > kfLongWeaponRangeSq)
        rxWorld.SwapToSlot(rxBrain, 0);
}

bool ZT_Behaviour_BTA_PassiveSniping::CheckAlertRelocation(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    float const fNow = rxWorld.GetTime();
    // This is refreshed before the hold test returns, so a sighting during the hold still restarts
    // the unseen time.
    if ((rxWorld.GetVisionFlags(rxBrain) &
         (ZT_SnipingWorld::kuAcquiring | ZT_SnipingWorld::kuRousing | ZT_SnipingWorld::kuPropagating)) != 0 ||
        rxWorld.CanSee(rxBrain, kuNoGuid, 0.0f))
        m_fLastAlertTime = fNow;
    if (m_fAlertHoldTimer > 0.0f)
        return false;
    ZT_SnipingWorld::Point xPoint;
    // There are two reasons to move: the threat's position has been out of this point's view for
    // longer than kfRelocateUnseen, or the acquire time has passed the tuning's limit.
    bool const bUnseen = rxWorld.GetPoint(m_uSniperPointGuid, xPoint) &&
                         !rxWorld.IsPositionVisibleFrom(m_uSniperPointGuid, m_xThreatPosition) &&
                         fNow - m_fLastAlertTime > kfRelocateUnseen;
    if (!bUnseen && !(m_fAcquireTime > rxWorld.GetTuning(rxBrain).fRelocationAcquireTime))
        return false;
    // The choice must come before the switch, because SelectNewSniperPoint weighs points against
    // the threat only while the state is SNIPER_ALERT. Finding none keeps the sniper at its point
    // and in the alert.
    if (!SelectNewSniperPoint(true))
        return false;
    m_bRelocating = true;
    SwitchToState(SNIPER_FIND_PATH);
    return true;
}

bool ZT_Behaviour_BTA_PassiveSniping::SelectNewSniperPoint(bool bFromAlert)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    std::vector<unsigned int> axPoints;
    if (!pxBrain || !rxWorld.GetGoalPoints(*pxBrain, axPoints))
        return false;
    ZT_SnipingWorld::Point xPoint;
    bool bSeenHere = false, bInSectorHere = false;
    // From an alert the present point is judged by its own view and sectors. Otherwise, or when
    // that point is gone, one sight test on the best threat stands for both answers.
    if (bFromAlert && rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
    {
        bSeenHere = rxWorld.IsPositionVisibleFrom(m_uSniperPointGuid, m_xThreatPosition);
        bInSectorHere = rxWorld.IsPositionInASector(m_uSniperPointGuid, m_xThreatPosition);
    }
    else
        bSeenHere = bInSectorHere = rxWorld.CanSee(*pxBrain, rxWorld.GetBestThreat(*pxBrain), 1.0f);
    std::vector<unsigned int> axSees, axInSector, axOthers;
    for (unsigned int const uGuid : axPoints)
    {
        // Outside an alert there is no threat to weigh, so every goal point lands in axSees and
        // the pick is random among them all.
        if (m_iSniperState != SNIPER_ALERT || rxWorld.IsPositionVisibleFrom(uGuid, m_xThreatPosition))
            axSees.push_back(uGuid);
        else if (rxWorld.IsPositionInASector(uGuid, m_xThreatPosition))
            axInSector.push_back(uGuid);
        else
            axOthers.push_back(uGuid);
    }
    Tolva_RandomGenerator& rxRandom = GetBrain().GetRandomGenerator();
    // Points that see the threat come first. Points with it merely in a sector are taken only if
    // it is not seen from here, and the rest only if it is in no sector here. On false the old
    // guid is kept.
    if (!axSees.empty())
        m_uSniperPointGuid = ZT_PassiveSniping_Local::Pick(axSees, rxRandom);
    else if (!bSeenHere && !axInSector.empty())
        m_uSniperPointGuid = ZT_PassiveSniping_Local::Pick(axInSector, rxRandom);
    else if (!bInSectorHere && !axOthers.empty())
        m_uSniperPointGuid = ZT_PassiveSniping_Local::Pick(axOthers, rxRandom);
    else
        return false;
    return true;
}

void ZT_Behaviour_BTA_PassiveSniping::SetNewSniperPoint(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    // The old point is released before the new one is claimed; in the other order, choosing the
    // same point again would leave it marked free.
    if (unsigned int const uOld = rxWorld.GetCurrentPoint(rxBrain); uOld != kuNoGuid)
        rxWorld.SetPointOccupied(uOld, false);
    ZT_SnipingWorld::Point xPoint;
    if (rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
    {
        rxWorld.SetCurrentPoint(rxBrain, m_uSniperPointGuid);
        rxWorld.SetPointOccupied(m_uSniperPointGuid, true);
    }
}

bool ZT_Behaviour_BTA_PassiveSniping::IsAwareOfThreat() const
{
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    float fSighting = 0.0f;
    ZT_SnipingWorld const& rxWorld = ZT_SnipingWorld::Get();
    // Without a threat the knowledge's sighting time is 0, which would read as
    // a fresh sighting early in a level.
    if (!pxBrain || rxWorld.GetBestThreat(*pxBrain) == kuNoGuid || !rxWorld.GetLastSightingTime(*pxBrain, fSighting))
        return false;
    float const fAge = rxWorld.GetTime() - fSighting;
    // A known threat position keeps awareness for 20 seconds after a sighting; without one the
    // limit is 6, or 20 if the remembered waypoint sees. As scanning clears both, a sighting 10
    // seconds old keeps an alert going but does not start one from a settled scan.
    if (!ZT_PassiveSniping_Local::IsZero(m_xThreatPosition))
        return fAge < 20.0f;
    if (m_uThreatWaypoint == kuNoWaypoint)
        return fAge < 6.0f;
    return fAge < (rxWorld.WaypointSees(*pxBrain, m_uThreatWaypoint) ? 20.0f : 6.0f);
}

// ---- Looking --------------------------------------------------------------------------------

void ZT_Behaviour_BTA_PassiveSniping::ResetScanningBehaviour()
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    ZT_SnipingWorld::Point xPoint;
    if (!pxBrain || !rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
        return;
    rxWorld.SetStance(*pxBrain, xPoint.iStance);
    // While relocating, the look direction already held is kept. The flag is used up here, so the
    // next reset starts from the point's forward again.
    if (!m_bRelocating)
        m_xLookDirection = xPoint.xForward;
    m_bRelocating = false;
    Tolva_RandomGenerator& rxRandom = GetBrain().GetRandomGenerator();
    // The call hands back the sector through m_iSector. If no sector covers the direction, a
    // random active one is taken and the look direction is drawn inside it, so the two always
    // belong together.
    if (!rxWorld.HasSectorForDirection(m_uSniperPointGuid, m_xLookDirection, m_iSector))
    {
        m_iSector = rxWorld.GetRandomActiveSector(m_uSniperPointGuid, rxRandom);
        rxWorld.GetRandomDirectionInSector(m_uSniperPointGuid, m_iSector, rxRandom, m_xLookDirection);
    }
    m_bEdgeReached = false;
    m_bSweepDirection = (rxRandom.Step() & 1u) != 0;
    m_fAcquireTime = 0.0f;
}

void ZT_Behaviour_BTA_PassiveSniping::UpdateScanningLookAt(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    ZT_SnipingWorld::Point xPoint;
    if (!rxWorld.GetPoint(m_uSniperPointGuid, xPoint))
        return;
    Tolva_Vector_3 const xCurrent = rxWorld.GetLookDirection(rxBrain);
    // Each sweep has two steps. With m_bEdgeReached false the look goes straight to
    // m_xLookDirection; on arrival the target becomes a sector edge and the flag turns true, which
    // limits the turn to the sweep rate. Arriving there clears the flag and reverses the sweep,
    // and the next call, still on target, takes the opposite edge.
    if (xCurrent.Dot(m_xLookDirection) > kfEdgeCosine)
    {
        if (!m_bEdgeReached)
        {
            rxWorld.GetSectorEdgeDirection(m_uSniperPointGuid, m_iSector, m_bSweepDirection, m_xLookDirection);
            m_bEdgeReached = true;
            return;
        }
        m_bEdgeReached = false;
        ZT_PassiveSniping_Local::CountSniping(ZT_PassiveSniping_Local::s_uSnipingSweepEdges);
        Tolva_RandomGenerator& rxRandom = GetBrain().GetRandomGenerator();
        int const iOther = xPoint.iActiveSweeps > 1 ? rxWorld.GetRandomActiveSector(m_uSniperPointGuid, rxRandom) : m_iSector;
        if (iOther != m_iSector && iOther != kiNoSector)
        {
            m_iSector = iOther;
            m_bSweepDirection = ((rxRandom.Step() >> 1) & 1u) != 0;
            // In a new sector the look first goes to the edge behind the sweep, so that the sweep
            // then crosses the whole sector.
            rxWorld.GetSectorEdgeDirection(m_uSniperPointGuid, m_iSector, !m_bSweepDirection, m_xLookDirection);
        }
        else
            m_bSweepDirection = !m_bSweepDirection;
        return;
    }
    // While something is being noticed no new look is asked for, and the sweep goes on from the
    // same target afterwards.
    if ((rxWorld.GetVisionFlags(rxBrain) & (ZT_SnipingWorld::kuRousing | ZT_SnipingWorld::kuAcquiring)) != 0)
        return;
    if (m_bEdgeReached)
        rxWorld.Look(rxBrain,
                     ZT_PassiveSniping_Local::TurnToward(xCurrent, m_xLookDirection, kfSweepRate * rxWorld.GetGameStep(),
                                                         m_bSweepDirection),
                     false);
    else
        rxWorld.Look(rxBrain, m_xLookDirection, false);
}

void ZT_Behaviour_BTA_PassiveSniping::UpdateAlertLookAt(Kovo_Project_Brain& rxBrain)
{
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    ZT_SnipingWorld::Self xSelf;
    rxWorld.GetSelf(rxBrain, xSelf);
    if (rxWorld.CanSee(rxBrain, kuNoGuid, 0.0f))
    {
        unsigned int const uThreat = rxWorld.GetBestThreat(rxBrain);
        ZT_SnipingWorld::Threat xThreat;
        // While misses remain, a proxy's distant shot at a server actor is aimed beside the
        // target, shifted along the threat's forward and up. A zero forward or up adds no shift.
        if (rxWorld.GetRemainingMisses(rxBrain) > 0 && xSelf.bProxy &&
            (m_xThreatPosition - xSelf.xMuzzle).MagnitudeSqd() > kfOffTargetRangeSq && rxWorld.GetThreat(uThreat, xThreat) &&
            xThreat.bServerActor)
        {
            Tolva_Vector_3 const xAim = m_xThreatPosition +
                                        ZT_PassiveSniping_Local::UnitOr(xThreat.xForward, Tolva_Vector_3()) * kfOffTargetOffset +
                                        ZT_PassiveSniping_Local::UnitOr(xThreat.xUp, Tolva_Vector_3()) * kfOffTargetOffset;
            m_xLookDirection = ZT_PassiveSniping_Local::UnitOr(xAim - xSelf.xMuzzle, m_xLookDirection);
            ZT_PassiveSniping_Local::CountSniping(ZT_PassiveSniping_Local::s_uSnipingOffTargetAims);
        }
        else
            rxWorld.GetLookDirectionForTarget(rxBrain, uThreat, m_xLookDirection);
    }
    else
    {
        Tolva_Vector_3 xAlong = m_xThreatPosition - xSelf.xEye;
        float const fX = m_xThreatPosition.x - xSelf.xPosition.x, fZ = m_xThreatPosition.z - xSelf.xPosition.z;
        // Within 0.6 of the threat's position on the ground (0.36 is the square) the line to it
        // may be almost vertical, so the record's forward is used. Offsets of 0.3 and 0.4 give
        // 0.25 and take it; 0.6 and 0.3 give 0.45 and do not.
        if (fX * fX + fZ * fZ < 0.36f)
            xAlong = xSelf.xRecordForward;
        m_xLookDirection = ZT_PassiveSniping_Local::UnitOr(xAlong, m_xLookDirection);
    }
    rxWorld.Look(rxBrain, m_xLookDirection, true);
}

void ZT_Behaviour_BTA_PassiveSniping::ThreadedUpdate(float /*fTimeStep*/)
{
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (IsFinished() || !pxBrain)
        return;
    ZT_SnipingWorld& rxWorld = ZT_SnipingWorld::Get();
    // An alert without awareness matches neither branch: the threat position and look direction
    // stay as they were while the hold time runs.
    if (m_iSniperState == SNIPER_ALERT && IsAwareOfThreat())
    {
        Tolva_Vector_3 const xAt = rxWorld.GetBestThreatPosition(*pxBrain);
        if (!ZT_PassiveSniping_Local::IsZero(xAt))
        {
            // A position raised by a metre below differs from xAt on the next pass, so it is set
            // back before being raised again and the metre never adds up: y 0 is stored as -1,
            // returns to 0, then becomes -1 again.
            if ((xAt - m_xThreatPosition).MagnitudeSqd() >= 0.000001f)
            {
                m_xThreatPosition = xAt;
                m_uThreatWaypoint = rxWorld.GetNearestWaypoint(xAt);
            }
            ZT_SnipingWorld::Threat xThreat;
            ZT_SnipingWorld::Self xSelf;
            rxWorld.GetSelf(*pxBrain, xSelf);
            // Up is -y: a threat under 0.75 m above the sniper is aimed a metre higher.
            if (!rxWorld.GetThreat(rxWorld.GetBestThreat(*pxBrain), xThreat) || !xThreat.bServerActor ||
                xSelf.xPosition.y - xThreat.xPosition.y < 0.75f)
                m_xThreatPosition.y -= 1.0f;
        }
        UpdateAlertLookAt(*pxBrain);
    }
    else if (m_iSniperState == SNIPER_SCAN)
    {
        if (IsAwareOfThreat())
            SwitchToState(SNIPER_ALERT);
        else
        {
            // Forgetting the old position and waypoint brings IsAwareOfThreat down to its shorter
            // limit, so an old sighting does not restart the alert.
            m_xThreatPosition = Tolva_Vector_3();
            m_uThreatWaypoint = kuNoWaypoint;
            UpdateScanningLookAt(*pxBrain);
        }
    }
    // The state is read afresh because the switch above may have changed it; leaving the scan
    // stopped the aim, and this starts it again for the alert in the same call.
    if (m_iSniperState == SNIPER_SCAN || m_iSniperState == SNIPER_ALERT)
        rxWorld.StartAiming(*pxBrain);
}
static_assert(sizeof(ZT_Behaviour_BTA_PassiveSniping) <= 1024, "a node fits one pool block");
