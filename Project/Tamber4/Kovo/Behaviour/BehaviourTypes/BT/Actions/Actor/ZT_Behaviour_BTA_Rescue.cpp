/*
 * Runs a rescue as a state machine: SwitchToState stores a state and runs its entry, and Update
 * then polls the work that entry started until a condition switches state or ends the node. The
 * world is reached through ZT_Rescue_Neighbours, whose event state is also polled, so a cancelled
 * rescue stops the node from outside. Activate fetches the casualty's guid, on which the later
 * steps depend, and Deactivate undoes what was set up. The body link runs beside the states in
 * PerFrameUpdate, led by sequence events. Finish(true) ends the node as failed, Finish(false)
 * without failing.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_Rescue.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

using RescueWorld = ZT_Rescue_Neighbours;

namespace ZT_Behaviour_BTA_Rescue_Local
{
namespace
{
// The drop space: a box (own frame: right, down, forward) 2 m behind the
// cover point and 0.4 m lower, turned by the cover point's forward axis.
Tolva_Vector_3 const kxDropSpaceMin(-1.5f, -0.575f, -1.5f);
// With y down, the box reaches 0.575 m up from its own origin and not below it. Its origin lies
// 0.4 m under the cover point, so it spans heights from 0.175 m above that point to 0.4 m below
// it.
Tolva_Vector_3 const kxDropSpaceMax(0.95f, 0.0f, 0.95f);
constexpr float kfDropSpaceLower = 0.4f;
// Where the casualty is put down, in the rescuer's frame, and its facing
// (his right axis turned by 10 degrees).
constexpr float kfDropRight = 0.445f;
// The two offsets put the body about 0.71 m from the rescuer (0.445 and 0.552 at right angles),
// under the 1 m that IsWithinReach allows when the revive state is entered.
constexpr float kfDropForward = 0.552f;
// These are -cos 10 and -sin 10 degrees, so the facing points to the rescuer's left and slightly
// back. Their squares add up to 1, which keeps the result a unit vector; change both together.
constexpr float kfDropFacingRight = -0.9848077f;
constexpr float kfDropFacingForward = -0.1736482f;

Tolva_Vector_3 RightOf(Tolva_Matrix_3x3 const& rxOrientation) { return rxOrientation.GetColumn(0); }
Tolva_Vector_3 ForwardOf(Tolva_Matrix_3x3 const& rxOrientation) { return rxOrientation.GetColumn(2); }

// Gives the fallback for a vector too short to have a direction and for one that is infinite or
// NaN (a NaN length fails the first comparison). The fallback is returned as it is, so the caller
// must pass a unit vector.
Tolva_Vector_3 UnitOr(Tolva_Vector_3 const& rxVector, Tolva_Vector_3 const& rxFallback)
{
    float const fLength = rxVector.Magnitude();
    return fLength > 1e-4f && std::isfinite(fLength) ? rxVector * (1.0f / fLength) : rxFallback;
}

// The horizontal part of a direction, made unit (the fallback when none).
Tolva_Vector_3 Across(Tolva_Vector_3 const& rxVector, Tolva_Vector_3 const& rxFallback)
{
    // A vertical direction such as (0, 1, 0) flattens to zero length and so takes the fallback.
    return UnitOr(Tolva_Vector_3(rxVector.x, 0.0f, rxVector.z), rxFallback);
}

// The rotation by its forward axis alone: that axis, the world's down and
// the right axis across them.
Tolva_Matrix_3x3 TurnedByForward(Tolva_Vector_3 const& rxForward)
{
    Tolva_Vector_3 const xForward = Across(rxForward, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    Tolva_Matrix_3x3 xOut;
    // Right is (z, 0, -x) of the forward axis: forward (1, 0, 0) gives right (0, 0, -1). Elements
    // 0, 3, 6 hold right, 1, 4, 7 down and 2, 5, 8 forward, the columns RightOf and ForwardOf
    // read.
    xOut.m[0] = xForward.z;
    xOut.m[3] = 0.0f;
    xOut.m[6] = -xForward.x;
    xOut.m[1] = 0.0f;
    xOut.m[4] = 1.0f;
    xOut.m[7] = 0.0f;
    xOut.m[2] = xForward.x;
    xOut.m[5] = 0.0f;
    xOut.m[8] = xForward.z;
    return xOut;
}

// The rescuer and the casualty, both with their client halves.
bool GetRescuePair(Kovo_Project_Brain const* pxBrain, unsigned int uWounded, unsigned int& ruOwn, RescueWorld::Actor& rxOwn,
                   RescueWorld::Actor& rxWounded)
{
    if (!pxBrain)
        return false;
    RescueWorld const& rxWorld = RescueWorld::Get();
    ruOwn = pxBrain->GetOwnerGuid();
    // The outputs may be partly filled when this gives false, so callers use them only after true.
    return rxWorld.GetActor(ruOwn, rxOwn) && rxWorld.GetActor(uWounded, rxWounded) && rxOwn.bClient && rxWounded.bClient;
}

bool IsKnownRescueState(int iState)
{
    // The range test relies on the enum having no gaps from 0 to 8; a state added past
    // RESCUE_REVIVE must move the upper bound, or saved records holding it are refused.
    return iState >= ZT_Behaviour_BTA_Rescue::RESCUE_NONE && iState <= ZT_Behaviour_BTA_Rescue::RESCUE_REVIVE;
}
} // namespace
} // namespace ZT_Behaviour_BTA_Rescue_Local

// The pointer form of the cast gives null for a brain of another type, which is why callers test
// the result.
Kovo_Project_Brain* ZT_Behaviour_BTA_Rescue::ProjectBrain() const { return dynamic_cast<Kovo_Project_Brain*>(&GetBrain()); }

// ---- Saved state ---------------------------------------------------------------------------

bool ZT_Behaviour_BTA_Rescue::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    ReadStart const eStart = StartActionRecord(rxStream, kuStateVersion, uVersion);
    if (eStart == READ_CUT)
        return false;
    // A skipped record still counts as read: the members keep the values they had and the load
    // goes on. Only a cut or damaged record gives false.
    if (eStart == READ_SKIP || uVersion == 0)
    {
        Tolva_CommandConsole::Printf("Rescue state of version %u: not read\n", uVersion);
        return true;
    }
    return ReadState(rxStream, uVersion);
}

// Reads into locals and copies them to the members only after every check, so a failed read leaves
// the node unchanged. The entry of the loaded state is not run; the next Update goes on polling
// from it.
bool ZT_Behaviour_BTA_Rescue::ReadState(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    int iState = RESCUE_NONE;
    unsigned int uDropped = 0;
    float fDropWait = 0.0f, fCarryPause = kfCarryPause;
    bool bAttached = false, bReleased = false, bAborted = false;
    unsigned int uWounded = kuNoGuid;
    // Each read moves the stream on, so the order of these conditions is the record's layout.
    // Fields an older version lacks keep the defaults above: version 3 reads the state and the
    // drop wait, leaving both body flags false, the carry pause at 0.7 s and no casualty.
    if (!xIn.Read(iState) || (uVersion == 1 && !xIn.Read(uDropped)) || (uVersion >= 3 && !xIn.Read(fDropWait)) ||
        (uVersion >= 4 && (!xIn.ReadBool(bAttached) || !xIn.ReadBool(bReleased))) ||
        (uVersion >= 5 && (!xIn.ReadBool(bAborted) || !xIn.Read(fCarryPause) || !xIn.Read(uWounded))))
        return false;
    if (uVersion == 6)
    {
        // These bytes are read only to move the stream past them.
        unsigned char aucDropped[12];
        if (!xIn.ReadBytes(aucDropped, sizeof(aucDropped)))
            return false;
    }
    // A NaN carry pause would never pass the "<= 0" test in the carry state, so the rescuer would
    // stand there holding the casualty; such a record is refused here.
    if (!ZT_Behaviour_BTA_Rescue_Local::IsKnownRescueState(iState) || !std::isfinite(fDropWait) || !std::isfinite(fCarryPause))
    {
        Tolva_CommandConsole::Printf("Rescue state %d: unknown or damaged, not read\n", iState);
        return false;
    }
    m_iRescueState = iState;
    m_fDropWaitTimer = fDropWait;
    m_bBodyAttached = bAttached;
    m_bBodyReleased = bReleased;
    m_bRescueAborted = bAborted;
    m_fCarryPauseTimer = fCarryPause;
    m_uWoundedGuid = uWounded;
    return true;
}

void ZT_Behaviour_BTA_Rescue::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuStateVersion);
    // The order must match ReadState. A changed layout needs a higher kuStateVersion and a branch
    // there, so that older records can still be read.
    rxStream << m_iRescueState << m_fDropWaitTimer << m_bBodyAttached << m_bBodyReleased << m_bRescueAborted << m_fCarryPauseTimer
             << m_uWoundedGuid;
}

// ---- Lifecycle -----------------------------------------------------------------------------

bool ZT_Behaviour_BTA_Rescue::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    // Without a project brain the node still activates, but Update and PerFrameUpdate then leave
    // the rescue alone.
    if (!pxBrain)
        return true;
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int const uOwn = pxBrain->GetOwnerGuid();
    m_uWoundedGuid = rxWorld.GetWoundedGuid(uOwn);
    // No casualty ends the node as failed, while the activation itself is still reported as done.
    if (m_uWoundedGuid == kuNoGuid)
    {
        Finish(true);
        return true;
    }
    rxWorld.SetRescueState(uOwn, kiEventOnTheWay);
    if (rxWorld.IsTraversing(*pxBrain))
        rxWorld.StopWithAnimation(*pxBrain);
    RescueWorld::Actor xOwn, xWounded;
    bool const bOwn = rxWorld.GetActor(uOwn, xOwn);
    if (rxWorld.GetActor(m_uWoundedGuid, xWounded))
    {
        // Deactivate makes the matching call with false, under the same physics test.
        if (bOwn && xOwn.bPhysics && xWounded.bPhysics)
            rxWorld.IgnoreEachOther(uOwn, m_uWoundedGuid, true);
        if (xWounded.bTagged && !xOwn.bTagged)
            rxWorld.SendTagRequest(uOwn);
    }
    rxWorld.ResetCover(*pxBrain);
    // Comes last because the entry runs at once and may already finish the node, for example when
    // there is no movement or no rescue position.
    SwitchToState(RESCUE_TO_WOUNDED);
    return true;
}

// Runs for every kind of ending, so it may not assume that a sequence, a walk or a body link
// exists.
void ZT_Behaviour_BTA_Rescue::Deactivate()
{
    Kovo_Behaviour_BTA_Base::Deactivate();
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    if (!pxBrain)
        return;
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int const uOwn = pxBrain->GetOwnerGuid();
    ResetFunctors(*pxBrain);
    RescueWorld::Actor xOwn, xWounded;
    bool const bOwn = rxWorld.GetActor(uOwn, xOwn);
    if (bOwn && rxWorld.GetActor(m_uWoundedGuid, xWounded) && xOwn.bPhysics && xWounded.bPhysics)
        rxWorld.IgnoreEachOther(uOwn, m_uWoundedGuid, false);
    rxWorld.StopWithAnimation(*pxBrain);
    rxWorld.UnstowWeapon(*pxBrain);
    DetachBody();
    rxWorld.CancelSequences(uOwn);
    // "Left" is reported only for a living rescuer whose event was not closed by EndWithEvent;
    // after that the flag keeps a finished event from being set back to 8.
    if (!m_bRescueAborted && bOwn && xOwn.fHealth > 0.0f)
        rxWorld.SetRescueState(uOwn, kiEventLeft);
}

// The casualty is out of reach: the event is told so (11) and the node
// ends without failing; the event, not the tree, owns the rescue's outcome.
void ZT_Behaviour_BTA_Rescue::ExitOutOfReach()
{
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        RescueWorld::Get().SetRescueState(pxBrain->GetOwnerGuid(), kiEventFailed);
    Finish(false);
}

// The event ended (cancelled or revived): the node closes it (finished, so
// the manager removes it with its flags) and ends without failing; "left"
// is not reported at the deactivation.
void ZT_Behaviour_BTA_Rescue::EndWithEvent()
{
    // Has to be set before Deactivate runs, since that reads it. It is saved too, so it holds
    // across a load.
    m_bRescueAborted = true;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        RescueWorld::Get().SetRescueState(pxBrain->GetOwnerGuid(), kiEventFinished);
    Finish(false);
}

void ZT_Behaviour_BTA_Rescue::ResetFunctors(Kovo_Project_Brain& rxBrain) { RescueWorld::Get().StopWork(rxBrain); }

// ---- States --------------------------------------------------------------------------------

void ZT_Behaviour_BTA_Rescue::SwitchToState(int iState)
{
    // Stored before the entry runs because an entry can switch again. Carry without a path calls
    // SwitchToState(RESCUE_DROP) from inside; storing afterwards would put 6 back over 7.
    m_iRescueState = iState;
    if (Kovo_Project_Brain* const pxBrain = ProjectBrain())
        EnterState(*pxBrain, iState);
}

// Starts the work of a state once; UpdateState waits for its result. An entry that cannot start
// its work ends the node or moves on to another state.
void ZT_Behaviour_BTA_Rescue::EnterState(Kovo_Project_Brain& rxBrain, int iState)
{
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int const uOwn = rxBrain.GetOwnerGuid();
    switch (iState)
    {
    case RESCUE_TO_WOUNDED:
    {
        if (!rxWorld.HasMovement(rxBrain))
        {
            Finish(true);
            break;
        }
        ResetFunctors(rxBrain);
        Tolva_Vector_3 const xTarget = rxWorld.GetRescuePosition(uOwn);
        // A position of exactly zero stands for "no rescue position" and fails the node, so a real
        // one at the world's origin could not be used.
        if (xTarget.MagnitudeSqd() == 0.0f)
            Finish(true);
        else
            rxWorld.StartRoute(rxBrain, xTarget, false);
        break;
    }
    case RESCUE_APPROACH:
    {
        ResetFunctors(rxBrain);
        rxWorld.CancelAimMove(rxBrain);
        RescueWorld::Actor xWounded;
        if (!rxWorld.GetActor(m_uWoundedGuid, xWounded))
        {
            Finish(true);
            break;
        }
        if (!rxWorld.HasMovement(rxBrain))
            break;
        // He faces from the rescue position to the casualty, heights ignored: from (5, 0, 1) to
        // (5, 1, 3) gives (0, 0, 1). If one lies straight above the other, the casualty's own
        // forward axis serves.
        Tolva_Vector_3 const xFacing = ZT_Behaviour_BTA_Rescue_Local::Across(xWounded.xPosition - rxWorld.GetRescuePosition(uOwn),
                                                                             ZT_Behaviour_BTA_Rescue_Local::ForwardOf(xWounded.xOrientation));
        rxWorld.StartApproach(rxBrain, xFacing);
        break;
    }
    case RESCUE_PICKUP:
        // Checked again here because time has passed since the approach, with a cover search and a
        // route search in between.
        if (!IsWithinReach())
        {
            ExitOutOfReach();
            break;
        }
        rxWorld.SetRescueState(uOwn, kiEventPickingUp);
        if (!TriggerPickupSequence())
            Finish(true);
        break;
    case RESCUE_FIND_COVER:
        ChooseCover(rxBrain);
        break;
    case RESCUE_ROUTE_TO_COVER:
        FindRouteToCover(rxBrain);
        break;
    case RESCUE_CARRY:
        // The path is the one found in the route state, before the pickup. If it is no longer
        // there, he puts the casualty down where he stands instead of failing.
        if (!rxWorld.HasMovement(rxBrain))
            Finish(true);
        else if (rxWorld.GetSearchStatus(rxBrain) == 1)
            rxWorld.StartCarry(rxBrain);
        else
        {
            rxWorld.StopWork(rxBrain);
            SwitchToState(RESCUE_DROP);
        }
        break;
    case RESCUE_DROP:
        rxWorld.SetRescueState(uOwn, kiEventDropping);
        if (!TriggerDropSequence())
            Finish(true);
        break;
    case RESCUE_REVIVE:
    {
        // This state is reached both after a drop and straight from the cover states, so the
        // distance is tested here for either way in.
        if (!IsWithinReach())
        {
            ExitOutOfReach();
            break;
        }
        rxWorld.SetRescueState(uOwn, kiEventReviving);
        RescueWorld::Actor xOwn;
        if (rxWorld.GetActor(uOwn, xOwn) && xOwn.bClient)
        {
            RescueWorld::Sequences xOwnSequences;
            rxWorld.GetSequences(uOwn, xOwnSequences);
            RescueWorld::Placement xAt;
            // The position comes from the sequence data, while the direction comes from the
            // actor's orientation.
            xAt.xPosition = xOwnSequences.xPosition;
            xAt.xDirection = ZT_Behaviour_BTA_Rescue_Local::ForwardOf(xOwn.xOrientation);
            rxWorld.StartRevive(uOwn, xAt);
            rxWorld.Bark(rxBrain, kuReviveBark);
        }
        break;
    }
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Rescue::Update(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::Update(fTimeStep);
    Kovo_Project_Brain* const pxBrain = ProjectBrain();
    // The base update runs first and the node may be finished already; no step may follow that.
    if (!pxBrain || IsFinished())
        return;
    // Tested before the state's step, so a cancelled event stops the rescue in any state and
    // nothing new starts in the same update. "Revived" is looked for only in the revive state.
    if (RescueWorld::Get().GetRescueState(pxBrain->GetOwnerGuid()) == kiEventCancelled)
    {
        EndWithEvent();
        return;
    }
    UpdateState(*pxBrain, fTimeStep);
}

void ZT_Behaviour_BTA_Rescue::UpdateState(Kovo_Project_Brain& rxBrain, float fTimeStep)
{
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int const uOwn = rxBrain.GetOwnerGuid();
    switch (m_iRescueState)
    {
    case RESCUE_TO_WOUNDED:
    {
        // 1 means a route was found and 0 that none was. With any other value the node stays in
        // this state and asks again at the next update.
        int const iSearch = rxWorld.GetSearchStatus(rxBrain);
        if (rxWorld.HasMovement(rxBrain) && !rxWorld.IsTraversing(rxBrain) && iSearch == 1)
            SwitchToState(RESCUE_APPROACH);
        else if (!rxWorld.HasMovement(rxBrain) || iSearch == 0)
            Finish(true);
        break;
    }
    case RESCUE_APPROACH:
        // A walk that was asked for but has not begun is not traversing yet, so the pending start
        // is tested too; otherwise the approach would count as over at once.
        if (!rxWorld.IsTraversing(rxBrain) && !rxWorld.IsStartPending(rxBrain))
        {
            rxWorld.StowCurrent(rxBrain);
            if (rxWorld.GetSearchStatus(rxBrain) == 1)
                SwitchToState(RESCUE_FIND_COVER);
        }
        break;
    case RESCUE_PICKUP:
    {
        RescueWorld::Sequences xSequences;
        rxWorld.GetSequences(uOwn, xSequences);
        if (xSequences.bAISequence)
            rxWorld.Look(rxBrain, xSequences.xForward);
        RescueWorld::Actor xOwn;
        // The pickup is over when neither the sequence nor the actor's move is running. An actor
        // that cannot be found counts as not moving.
        if (!xSequences.bAISequence && (!rxWorld.GetActor(uOwn, xOwn) || !xOwn.bMoveInProgress))
            SwitchToState(RESCUE_CARRY);
        break;
    }
    case RESCUE_FIND_COVER:
        UpdateFindCover(rxBrain);
        break;
    case RESCUE_ROUTE_TO_COVER:
    {
        RescueWorld::Actor xOwn;
        if (!rxWorld.HasMovement(rxBrain) || !rxWorld.GetActor(uOwn, xOwn) || !xOwn.bClient)
        {
            Finish(true);
            break;
        }
        // A flinch only holds the decision back; the search result is looked at again at the next
        // update.
        if (xOwn.bFlinching)
            break;
        // The casualty is lifted only once a route to the drop point is known. With no route he is
        // revived on the spot.
        if (int const iSearch = rxWorld.GetSearchStatus(rxBrain); iSearch == 0)
            SwitchToState(RESCUE_REVIVE);
        else if (iSearch == 1)
            SwitchToState(RESCUE_PICKUP);
        break;
    }
    case RESCUE_CARRY:
        if (!rxWorld.HasMovement(rxBrain))
        {
            Finish(true);
            break;
        }
        if (rxWorld.IsTraversing(rxBrain) || rxWorld.IsStartPending(rxBrain))
            break;
        // Counts only while he stands at the end of the walk. With steps of 0.25 s the pause goes
        // 0.45, 0.2, -0.05, so the third update starts the drop. The timer is saved, so a load
        // resumes it.
        m_fCarryPauseTimer -= fTimeStep;
        if (m_fCarryPauseTimer <= 0.0f)
            SwitchToState(RESCUE_DROP);
        break;
    case RESCUE_DROP:
    {
        // The timer starts at 0 unless a saved record gave another value, so normally the end of
        // the sequence decides.
        m_fDropWaitTimer -= fTimeStep;
        RescueWorld::Actor xOwn, xWounded;
        RescueWorld::Sequences xSequences;
        rxWorld.GetSequences(uOwn, xSequences);
        if (!rxWorld.GetActor(uOwn, xOwn) || !xOwn.bClient || xSequences.bAISequence || m_fDropWaitTimer > 0.0f)
            break;
        // A casualty that can no longer be found is not taken for dead: the switch to revive then
        // fails IsWithinReach, which reports 11 and ends the node without failing.
        if (rxWorld.GetActor(m_uWoundedGuid, xWounded) && xWounded.fHealth <= 0.0f)
        {
            rxWorld.Bark(rxBrain, kuDeadBark);
            Finish(true);
        }
        else
            SwitchToState(RESCUE_REVIVE);
        break;
    }
    case RESCUE_REVIVE:
        if (rxWorld.GetRescueState(uOwn) == kiEventRevived)
            EndWithEvent();
        break;
    default:
        break;
    }
}

void ZT_Behaviour_BTA_Rescue::UpdateFindCover(Kovo_Project_Brain& rxBrain)
{
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int uCover = kuNoGuid;
    RescueWorld::CoverPoint xCover;
    // The order matters: GetCoverPoint fills xCover, which the tests after it read, and the volume
    // test runs only for a point that passed all the others.
    if (rxWorld.GetCoverSearch(rxBrain, uCover) == 1 && uCover != kuNoGuid && rxWorld.GetCoverPoint(uCover, xCover) && xCover.bValid &&
        !rxWorld.IsLocked(xCover.xPosition) && IsRescueSpaceFree(uCover))
    {
        rxWorld.RegisterCover(rxBrain, uCover);
        // Must be set before the switch, because FindRouteToCover runs inside it and fails the
        // node when no cover guid is stored.
        m_uCoverGuid = uCover;
        SwitchToState(RESCUE_ROUTE_TO_COVER);
        return;
    }
    SwitchToState(RESCUE_REVIVE);
}

// ---- Steps ---------------------------------------------------------------------------------

void ZT_Behaviour_BTA_Rescue::ChooseCover(Kovo_Project_Brain& rxBrain)
{
    RescueWorld& rxWorld = RescueWorld::Get();
    ResetFunctors(rxBrain);
    // Drops the cover point of an earlier search, so only a newly accepted one can be routed to.
    m_uCoverGuid = kuNoGuid;
    RescueWorld::Actor xOwn;
    rxWorld.GetActor(rxBrain.GetOwnerGuid(), xOwn);
    // The search's band: at least 8 m from where the rescuer stands and at
    // least 30 m from the threat, within 40 m.
    ZT_SoldierSearches::CoverStart xStart;
    xStart.xCentre = xOwn.xPosition;
    xStart.xThreat = rxWorld.GetBestThreatPosition(rxBrain);
    xStart.fRadius = kfCoverRadius;
    // These two limits are squared distances (64 is 8 m, 900 is 30 m), while the radius is in
    // plain metres.
    xStart.fMinCoverDistanceSq = kfMinFromStartSq;
    xStart.fMinThreatDistanceSq = kfMinFromThreatSq;
    rxWorld.StartCoverSearch(rxBrain, xStart);
}

void ZT_Behaviour_BTA_Rescue::FindRouteToCover(Kovo_Project_Brain& rxBrain)
{
    RescueWorld& rxWorld = RescueWorld::Get();
    RescueWorld::CoverPoint xCover;
    if (!rxWorld.HasMovement(rxBrain) || m_uCoverGuid == kuNoGuid || !rxWorld.GetCoverPoint(m_uCoverGuid, xCover))
    {
        Finish(true);
        return;
    }
    ResetFunctors(rxBrain);
    // Made unit so that the step back is 2 m whatever the axis's length: cover at (10, 0, 10)
    // facing (0, 0, 1) gives (10, 0, 8) before ResolveDropPoint.
    Tolva_Vector_3 const xForward =
        ZT_Behaviour_BTA_Rescue_Local::UnitOr(ZT_Behaviour_BTA_Rescue_Local::ForwardOf(xCover.xOrientation), Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    Tolva_Vector_3 const xDrop = rxWorld.ResolveDropPoint(xCover.xPosition - xForward * kfDropBehind, rxBrain.GetOwnerGuid());
    rxWorld.SetDropWalk(rxBrain, xCover.xOrientation);
    // Only looks for the path. The walk along it starts on entering the carry state, after the
    // pickup.
    rxWorld.StartRoute(rxBrain, xDrop, true);
}

// Gives false as well when either actor cannot be found, so callers treat a vanished casualty like
// one out of reach. The distance includes height, and exactly 1 m still counts.
bool ZT_Behaviour_BTA_Rescue::IsWithinReach() const
{
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    RescueWorld const& rxWorld = RescueWorld::Get();
    RescueWorld::Actor xOwn, xWounded;
    return pxBrain && rxWorld.GetActor(pxBrain->GetOwnerGuid(), xOwn) && rxWorld.GetActor(m_uWoundedGuid, xWounded) &&
           (xOwn.xPosition - xWounded.xPosition).MagnitudeSqd() <= kfReach * kfReach;
}

bool ZT_Behaviour_BTA_Rescue::IsRescueSpaceFree(unsigned int uCover) const
{
    using namespace ZT_Behaviour_BTA_Rescue_Local;
    RescueWorld const& rxWorld = RescueWorld::Get();
    RescueWorld::CoverPoint xCover;
    RescueWorld::Actor xWounded;
    if (!rxWorld.GetCoverPoint(uCover, xCover) || !rxWorld.GetActor(m_uWoundedGuid, xWounded))
        return false;
    Tolva_Vector_3 const xForward = ForwardOf(xCover.xOrientation);
    // Heights are y down: lower is a larger y.
    Tolva_Vector_3 const xAt = xCover.xPosition - xForward * kfDropBehind + Tolva_Vector_3(0.0f, kfDropSpaceLower, 0.0f);
    // The box is turned about the vertical only, so it stays level even if the cover point's
    // forward axis is tilted.
    return rxWorld.IsVolumeFree(kxDropSpaceMin, kxDropSpaceMax, xAt, TurnedByForward(xForward), m_uWoundedGuid);
}

bool ZT_Behaviour_BTA_Rescue::TriggerPickupSequence()
{
    using namespace ZT_Behaviour_BTA_Rescue_Local;
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int uOwn = kuNoGuid;
    RescueWorld::Actor xOwn, xWounded;
    // Written as "not above zero" so that a NaN health is refused too. Both must be alive for the
    // pickup.
    if (!GetRescuePair(ProjectBrain(), m_uWoundedGuid, uOwn, xOwn, xWounded) || !(xOwn.fHealth > 0.0f) || !(xWounded.fHealth > 0.0f))
        return false;
    int const iSide = rxWorld.GetPickupSide(uOwn);
    if (iSide != 0 && iSide != 1)
        return false;
    Tolva_Vector_3 xOffset;
    float fDegrees = 0.0f;
    rxWorld.GetPickupOffset(iSide, xOffset, fDegrees);
    RescueWorld::Sequences xWoundedSequences;
    rxWorld.GetSequences(m_uWoundedGuid, xWoundedSequences);
    Tolva_Matrix_3x3 const& rxTurn = xWounded.xOrientation;
    // Turns the offset from the casualty's frame into the world's. With his forward at (1, 0, 0)
    // and right at (0, 0, -1), an offset of (1, 0, 2) becomes (2, 0, -1).
    Tolva_Vector_3 const xTurned = RightOf(rxTurn) * xOffset.x + rxTurn.GetColumn(1) * xOffset.y + ForwardOf(rxTurn) * xOffset.z;
    float const fRadians = fDegrees * 0.017453292f;
    // Turns the casualty's forward axis towards his right: 0 degrees gives his forward, 90 his
    // right, 180 his back.
    Tolva_Vector_3 const xForward = ForwardOf(rxTurn) * std::cos(fRadians) + RightOf(rxTurn) * std::sin(fRadians);
    RescueWorld::Placement xRescuer;
    xRescuer.xPosition = ValidateBodyPickupPosition(xWoundedSequences.xPosition + xTurned);
    xRescuer.xDirection = xForward;
    xRescuer.iSide = iSide;
    rxWorld.SetPickupFlags(uOwn, m_uWoundedGuid);
    rxWorld.StartPickup(uOwn, m_uWoundedGuid, xRescuer);
    // True means that the sequence was asked for, not that it is over; UpdateState watches for its
    // end.
    return true;
}

Tolva_Vector_3 ZT_Behaviour_BTA_Rescue::ValidateBodyPickupPosition(Tolva_Vector_3 const& rxFrom) const
{
    return RescueWorld::Get().SweepBody(m_uWoundedGuid, rxFrom);
}

bool ZT_Behaviour_BTA_Rescue::TriggerDropSequence()
{
    using namespace ZT_Behaviour_BTA_Rescue_Local;
    RescueWorld& rxWorld = RescueWorld::Get();
    unsigned int uOwn = kuNoGuid;
    RescueWorld::Actor xOwn, xWounded;
    // Health is not tested, unlike at the pickup: a casualty who died on the way must still be put
    // down, and the drop state's update then ends the node as failed.
    if (!GetRescuePair(ProjectBrain(), m_uWoundedGuid, uOwn, xOwn, xWounded))
        return false;
    rxWorld.SetDropFlags(uOwn, m_uWoundedGuid);
    Tolva_Vector_3 const xRight = RightOf(xOwn.xOrientation), xForward = ForwardOf(xOwn.xOrientation);
    RescueWorld::Placement xBody;
    xBody.xPosition = xOwn.xPosition + xRight * kfDropRight + xForward * kfDropForward;
    xBody.xDirection = xRight * kfDropFacingRight + xForward * kfDropFacingForward;
    rxWorld.StartDrop(uOwn, m_uWoundedGuid, xBody);
    return true;
}

// ---- The carried body ------------------------------------------------------------------------

void ZT_Behaviour_BTA_Rescue::PerFrameUpdate(float fTimeStep)
{
    Kovo_Behaviour_BTA_Base::PerFrameUpdate(fTimeStep);
    // One attach and one release make up a full carry; after both there is nothing left to follow.
    if (m_bBodyAttached && m_bBodyReleased)
        return;
    Kovo_Project_Brain const* const pxBrain = ProjectBrain();
    if (!pxBrain || m_uWoundedGuid == kuNoGuid)
        return;
    RescueWorld::Sequences xSequences;
    RescueWorld::Get().GetSequences(pxBrain->GetOwnerGuid(), xSequences);
    if (xSequences.bCarryPlaying)
    {
        // Release is handled before attach, so a body let go in this frame is not linked again
        // below.
        if (xSequences.bReleaseEvent)
        {
            DetachBody();
            m_bBodyReleased = true;
            if (!m_bBodyAttached)
                return;
        }
        if (xSequences.bAttachEvent && !m_bBodyAttached)
        {
            AttachBody();
            m_bBodyAttached = true;
        }
    }
    // Relinks in each frame between attach and release. Both flags are saved, so after a load in
    // mid-carry the link returns without another attach event.
    if (m_bBodyAttached && !m_bBodyReleased)
        AttachBody();
}

void ZT_Behaviour_BTA_Rescue::AttachBody()
{
    if (Kovo_Project_Brain const* const pxBrain = ProjectBrain())
        RescueWorld::Get().LinkBody(m_uWoundedGuid, pxBrain->GetOwnerGuid());
}

void ZT_Behaviour_BTA_Rescue::DetachBody()
{
    // Called at the release event and again from Deactivate, so it can run for a body that is
    // already unlinked.
    if (m_uWoundedGuid != kuNoGuid)
        RescueWorld::Get().UnlinkBody(m_uWoundedGuid);
}
